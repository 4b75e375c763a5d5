/*
 * Lists the full screens and pairs each value with its text, so a new screen has to be added in
 * both places.
 */
#pragma once

#include <string_view>
#include <utility>

#include "platform/core/EnumNames.h"

// The full screens; each name forms its template path.
enum class ScreenName {
    Splash = 0,
    Home = 1,
    Main = 2,
    Result = 3,
};

template <>
struct EnumNames<ScreenName> {
    static constexpr std::pair<ScreenName, std::string_view> Members[] = {
        {ScreenName::Splash, "Splash"},
        {ScreenName::Home, "Home"},
        {ScreenName::Main, "Main"},
        {ScreenName::Result, "Result"},
    };
};
