/*
 * Maps SessionAnimTable to records, looks one up by day and level, and turns its stored texts back
 * into a flag and a level.
 */
#include "data/TableSessionAnim.h"

#include <stdexcept>

#include "data/SQLiteDefault.h"
#include "data/ValueText.h"

const SQLiteTable<TableSessionAnim>& TableSessionAnim::Layout()
{
    static const SQLiteTable<TableSessionAnim> table{"SessionAnimTable",
        {
            MakeColumn("Id", &TableSessionAnim::Id, SQLITE_COLUMN_PRIMARY_KEY),
            MakeColumn("Place", &TableSessionAnim::Place),
            MakeColumn("Anim", &TableSessionAnim::Anim),
        }};
    return table;
}

TableSessionAnim TableSessionAnim::Read(const DateTime& dateTime, SessionLevel place)
{
    const std::string name = EnumToName(place);
    // Place is stored as text, so the level is matched by its member name, the same form
    // PlaceCasted reads back: Good is looked up as "Good".
    if (auto row = SQLiteDefault::db()->FindFirst<TableSessionAnim>({{"Id", dateTime.Date()}, {"Place", name}})) {
        return *row;
    }
    // Nothing is inserted here; the record exists only in memory.
    return TableSessionAnim{dateTime.Date(), name, "False"};
}

bool TableSessionAnim::AnimCasted() const
{
    bool value = false;
    if (!ValueText::TryParseBool(Anim, value)) {
        throw std::invalid_argument("\"" + Anim + "\" is no flag");
    }
    return value;
}

SessionLevel TableSessionAnim::PlaceCasted() const { return ValueText::CastEnum<SessionLevel>(Place); }
