#pragma once

#include <string>

// The kinds of loading overlay; the name forms the template path.
enum class EnumLoading {
    Type1 = 0,
};

inline std::string EnumLoadingText(EnumLoading kind)
{
    switch (kind) {
    case EnumLoading::Type1: return "Type1";
    }
    return std::to_string(static_cast<int>(kind));
}
