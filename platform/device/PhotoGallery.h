#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "platform/device/GalleryPermission.h"
#include "platform/render/Texture.h"

// The phone's photo gallery with its read permission, standing on a folder of the
// desktop: "device.gallery.folder", or the desktop's Pictures folder. The permission
// starts as ShouldAsk and is kept for the install once answered; "device.gallery.permission"
// forces a state. A request, in a later frame after "device.gallery.delaySeconds", shows
// the system's question (drawn in the program) unless the permission is already granted
// or "device.gallery.requestAnswer" answers it. A pick shows a grid of the folder's
// pictures with cancel. Each call is a line of the device log.
class PhotoGallery {
public:
    using PermissionCallback = std::function<void(GalleryPermission)>;
    // The picked file, or an empty path when the player cancelled.
    using PickCallback = std::function<void(const std::string& path)>;

    static GalleryPermission CheckPermission();
    // `callback` runs once, on the main thread; leaving the question with back answers
    // ShouldAsk and stores nothing.
    static void RequestPermission(PermissionCallback callback);
    static bool IsAsking();

    // Without permission the pick ends at once as cancelled. `callback` runs once, on
    // the main thread, in a later frame. A pick while the grid is shown is cancelled.
    static void GetImageFromGallery(
        PickCallback callback, const std::string& title = "", const std::string& mimeType = "image/*");
    static bool IsPicking();
    static void Cancel();

    // The picture at a path as a texture, no side above `maxSize` (0 or less: full
    // size); a null texture when it is not a picture or does not decode.
    static Texture LoadImageAtPath(const std::string& path, int maxSize = 0);

    static std::filesystem::path Folder();

    static constexpr const char* LAYER_NAME = "PhotoGallery";
    static constexpr const char* PERMISSION_LAYER_NAME = "GalleryPermission";
    // The most pictures the grid lists, newest first.
    static constexpr int MAX_ITEMS = 120;
};
