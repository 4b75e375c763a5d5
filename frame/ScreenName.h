#pragma once

#include <string>

// The full screens; each name forms its template path.
enum class ScreenName {
    Splash = 0,
    Home = 1,
    Main = 2,
    Result = 3,
};

inline std::string ScreenNameText(ScreenName name)
{
    switch (name) {
    case ScreenName::Splash: return "Splash";
    case ScreenName::Home: return "Home";
    case ScreenName::Main: return "Main";
    case ScreenName::Result: return "Result";
    }
    return std::to_string(static_cast<int>(name));
}
