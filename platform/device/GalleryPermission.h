/*
 * Names the three states of gallery access and pairs each with its text.
 */
#pragma once

#include <string_view>
#include <utility>

#include "platform/core/EnumNames.h"

// Whether the program may read the player's pictures.
enum class GalleryPermission {
    Denied = 0,
    Granted = 1,
    ShouldAsk = 2
};

// Written by hand, so a new enumerator needs its own pair here.
template <>
struct EnumNames<GalleryPermission> {
    static constexpr std::pair<GalleryPermission, std::string_view> Members[] = {
        {GalleryPermission::Denied, "Denied"},
        {GalleryPermission::Granted, "Granted"},
        {GalleryPermission::ShouldAsk, "ShouldAsk"},
    };
};
