/*
 * Loads and stores the player's picture at one fixed path under the persistent data folder.
 * Reading treats a missing or damaged file as no picture, while writing reports failure by
 * throwing, so only callers that store need to handle errors.
 */
#include "home/ProfilePicture.h"

#include <string>
#include <system_error>

#include "platform/core/AtomicFile.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/device/ImageFiles.h"

std::filesystem::path ProfilePicture::DirectoryPath() { return Paths::PersistentDataPath() / DIRECTORY; }

std::filesystem::path ProfilePicture::FilePath() { return DirectoryPath() / FILE_NAME; }

bool ProfilePicture::IsProfilePictureExist() const
{
    // The overload with an error code does not throw on a file system error; such a file simply
    // counts as absent.
    std::error_code ec;
    return std::filesystem::is_regular_file(FilePath(), ec);
}

bool ProfilePicture::IsProfileDirectoryExist() const
{
    std::error_code ec;
    return std::filesystem::is_directory(DirectoryPath(), ec);
}

Texture ProfilePicture::GetProfilePicture() const
{
    if (!IsProfilePictureExist()) {
        return {};
    }
    // Within the picture limits, as any picture from outside the program.
    Pixels pixels = ImageFiles::Load(FilePath());
    if (pixels.IsEmpty()) {
        // A damaged file must not take the profile with it: the template's picture stays.
        Log::Warning("The profile picture " + FilePath().string() + " does not decode");
        return {};
    }
    return Texture::FromPixels(std::move(pixels));
}

void ProfilePicture::SetProfilePicture(std::string_view bytes) const
{
    // On the first save the folder does not exist yet, and the write below needs it.
    if (!IsProfileDirectoryExist()) {
        std::error_code ec;
        std::filesystem::create_directories(DirectoryPath(), ec);
        if (ec) {
            throw std::runtime_error("cannot create the folder " + DirectoryPath().string() + ": " + ec.message());
        }
    }
    // The bytes are stored as they come, with no check here; the caller has to encode them as PNG
    // first.
    AtomicFile::Write(FilePath(), bytes);
}
