#pragma once

#include <filesystem>
#include <string_view>

#include "platform/render/Texture.h"

// The player's picture, kept as a PNG file in the persistent data folder. It holds no
// state of its own: make one wherever the picture is needed.
class ProfilePicture {
public:
    static constexpr const char* DIRECTORY = "image";
    static constexpr const char* FILE_NAME = "profile.png";

    // The stored picture, or a null texture when there is none or it does not decode.
    Texture GetProfilePicture() const;
    // Replaces the stored picture; a crash leaves the old file or the new one, never a
    // torn one. Throws std::runtime_error naming the file when it cannot be written.
    void SetProfilePicture(std::string_view bytes) const;
    bool IsProfilePictureExist() const;
    bool IsProfileDirectoryExist() const;

    static std::filesystem::path DirectoryPath();
    static std::filesystem::path FilePath();
};
