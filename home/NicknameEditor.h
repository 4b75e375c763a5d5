#pragma once

#include <functional>

// Opens the nickname popup over whatever shows; `onOk` runs after the new name is stored.
class NicknameEditor {
public:
    static void Open(std::function<void()> onOk);
};
