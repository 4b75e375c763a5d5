#pragma once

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
