#pragma once

// The keys the interface listens to. Back is Escape on a desktop and the back key on a phone.
enum class Key {
    None,
    Back,
    Backspace,
    Enter,
    Left,
    Right,
    Delete,
    Home,
    End
};
