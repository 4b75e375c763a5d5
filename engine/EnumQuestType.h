#pragma once

// The answer channel.
enum class EnumQuestType : int {
    Position = 0,
    Sound = 1,
};
