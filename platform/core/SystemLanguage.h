#pragma once

// The phone-style system language values the platform reports. Plain Chinese is kept
// apart from the explicitly simplified and traditional values.
enum class SystemLanguage {
    Unknown,
    English,
    Japanese,
    Chinese,
    ChineseSimplified,
    ChineseTraditional,
    Other,
};
