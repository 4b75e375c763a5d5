#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "localisation/EnumLanguageSetting.h"

// Reads the packaged tab-separated text table: one header line, then per row the id,
// the name and the English, Japanese and Chinese texts. Only a well-formed table loads;
// anything else throws, naming the line, and no partial map comes back.
class LocalizeCsvParser {
public:
    static constexpr int CSV_INDEX_ID = 0;
    static constexpr int CSV_INDEX_NAME = 1;
    static constexpr int CSV_INDEX_EN = 2;
    static constexpr int CSV_INDEX_JP = 3;
    static constexpr int CSV_INDEX_CN = 4;

    static constexpr const char* RESOURCE_PATH = "TextAsset/LocalizeTsv";

    using Dictionary = std::unordered_map<std::int32_t, std::string>;

    // The texts of one interface language; English for any value but Japanese and Chinese.
    Dictionary GetTextDictionary(EnumLanguageSetting languageSetting) const;
    Dictionary GetNameDictionary() const;
    Dictionary Parse(int keyIndex, int valueIndex) const;
};
