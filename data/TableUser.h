#pragma once

#include <string>

#include "data/DateTime.h"
#include "data/SQLiteTable.h"

// The single row (Id 1) of "UserTable": the player's document id and nickname.
class TableUser {
public:
    int Id = 0;
    std::string DocumentId;
    std::string Nickname;
    DateTime CreatedAt;
    DateTime UpdatedAt;

    static const SQLiteTable<TableUser>& Layout();

    // The row with Id 1; an empty nickname reads as the anonymous label in the
    // current interface language, while the row keeps "". Throws when the row is
    // missing.
    static TableUser Read();
};
