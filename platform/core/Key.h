#pragma once

#include <string_view>
#include <utility>

#include "platform/core/EnumNames.h"

// The keys the interface listens to. Back is Escape on a desktop and the back key on a phone;
// A and L are the game screen's answer keys on a desktop.
enum class Key {
    None,
    Back,
    Backspace,
    Enter,
    Left,
    Right,
    Delete,
    Home,
    End,
    A,
    L
};

template <>
struct EnumNames<Key> {
    static constexpr std::pair<Key, std::string_view> Members[] = {
        {Key::None, "None"},
        {Key::Back, "Back"},
        {Key::Backspace, "Backspace"},
        {Key::Enter, "Enter"},
        {Key::Left, "Left"},
        {Key::Right, "Right"},
        {Key::Delete, "Delete"},
        {Key::Home, "Home"},
        {Key::End, "End"},
        {Key::A, "A"},
        {Key::L, "L"},
    };
};
