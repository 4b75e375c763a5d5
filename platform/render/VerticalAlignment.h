/*
 * Selects where a text's lines sit within their box's height.
 */
#pragma once

enum class VerticalAlignment {
    Top,
    Middle,
    Bottom
};
