#pragma once

// Whether the program may read the player's pictures.
enum class GalleryPermission {
    Denied = 0,
    Granted = 1,
    ShouldAsk = 2
};
