/*
 * Maps UserTable to records and reads the player's row, filling in a label for an empty nickname.
 * Nothing is cached, so each call queries the table.
 */
#include "data/TableUser.h"

#include <stdexcept>

#include "data/SQLiteDefault.h"
#include "localisation/LocalizeManager.h"

const SQLiteTable<TableUser>& TableUser::Layout()
{
    static const SQLiteTable<TableUser> table{"UserTable",
        {
            MakeColumn("Id", &TableUser::Id, SQLITE_COLUMN_PRIMARY_KEY | SQLITE_COLUMN_AUTO_INCREMENT),
            MakeColumn("DocumentId", &TableUser::DocumentId),
            MakeColumn("Nickname", &TableUser::Nickname),
            MakeColumn("CreatedAt", &TableUser::CreatedAt),
            MakeColumn("UpdatedAt", &TableUser::UpdatedAt),
        }};
    return table;
}

TableUser TableUser::Read()
{
    auto row = SQLiteDefault::db()->FindFirst<TableUser>({{"Id", 1}});
    if (!row) {
        throw std::runtime_error("the user row is missing from UserTable");
    }
    // The label is set on the record in memory only, so a caller cannot tell from Nickname whether
    // one was ever chosen.
    if (row->Nickname.empty()) {
        row->Nickname = LocalizeManager::GetText(EnumLocalizeName::LABEL_NICKNAME_ANONYMOUS);
    }
    return *row;
}
