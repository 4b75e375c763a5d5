#pragma once

#include <string>

#include "data/DateTime.h"
#include "data/SQLiteTable.h"
#include "data/SessionLevel.h"

// A row of "SessionAnimTable": whether a day's goal bubble has played for a level.
class TableSessionAnim {
public:
    DateTime Id;
    std::string Place;
    std::string Anim;

    static const SQLiteTable<TableSessionAnim>& Layout();

    // The day's row for that level, or an unsaved one with Anim "False".
    static TableSessionAnim Read(const DateTime& dateTime, SessionLevel place);

    // "True"/"False" in any letter case; other text throws std::invalid_argument.
    bool AnimCasted() const;
    // The member named by Place; a bad name throws std::invalid_argument.
    SessionLevel PlaceCasted() const;
};
