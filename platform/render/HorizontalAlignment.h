/*
 * Lists the horizontal placements that other code can choose between.
 */
#pragma once

enum class HorizontalAlignment {
    Left,
    Center,
    Right
};
