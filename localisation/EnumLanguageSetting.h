#pragma once

// The interface language, stored as its number. 0 means not set and is no member; a
// stored number outside 1 to 3 is kept as it is and reads the English texts.
enum class EnumLanguageSetting : int {
    English = 1,
    Japanese = 2,
    Chinese = 3,
};
