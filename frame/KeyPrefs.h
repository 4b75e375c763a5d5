/*
 * Numbers the keys explicitly, so reordering them changes no value.
 */
#pragma once

enum class KeyPrefs {
    None = 0,
    ResultAd = 1,
};
