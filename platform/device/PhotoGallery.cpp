/*
 * Lets the player pick a picture from a folder of the desktop and keeps the permission for it,
 * both drawn as dialogs inside the program. GalleryState holds at most one open grid and one open
 * question. GetImageFromGallery checks the permission, builds the grid and queues its thumbnails,
 * which a worker decodes and the main thread displays; a pick, a cancel or a failure ends in
 * Finish. RequestPermission takes its answer from the configuration or the stored record, or else
 * asks through AskPlayer and AnswerPlayer. Results reach callers through DeviceAnswer::Later.
 */
#include "platform/device/PhotoGallery.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/AppConfig.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/BackgroundQueue.h"
#include "platform/core/JsonText.h"
#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Paths.h"
#include "platform/core/Resources.h"
#include "platform/device/DeviceAnswer.h"
#include "platform/device/DeviceLog.h"
#include "platform/device/DeviceModal.h"
#include "platform/device/GalleryPermissionView.h"
#include "platform/device/ImageFiles.h"
#include "platform/device/PhotoGalleryView.h"
#include "platform/render/SdlRuntime.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"

namespace {

struct Thumbnail {
    std::filesystem::path path;
    Handle<RawImage> image;
};

// One open picker. Decoding jobs can outlive it, so they carry its id and the shared closed flag
// instead of a pointer to it.
struct Grid {
    std::uint64_t id = 0;
    std::unique_ptr<DeviceModal> modal;
    PhotoGallery::PickCallback callback;
    std::vector<Thumbnail> thumbnails;
    // Shared with the queued jobs and atomic, because Finish sets it on the main thread while the
    // decoder thread reads it.
    std::shared_ptr<std::atomic<bool>> closed = std::make_shared<std::atomic<bool>>(false);
};

struct PermissionDialog {
    std::unique_ptr<DeviceModal> modal;
    // Callers who ask while the question is open join this list and get the same answer.
    std::vector<PhotoGallery::PermissionCallback> waiting;
};

struct GalleryState {
    std::uint64_t nextId = 1;
    std::unique_ptr<Grid> grid;
    std::unique_ptr<PermissionDialog> dialog;
};

GalleryState& State()
{
    static GalleryState* state = new GalleryState(); // outlives the scene's last objects
    return *state;
}

// Gives nothing when the key is not set, so callers can go on to the next source. A value that
// names no permission throws.
std::optional<GalleryPermission> ConfiguredPermission(const std::string& key)
{
    const std::string text = AppConfig::GetString(key, "");
    if (text.empty()) {
        return std::nullopt;
    }
    auto p = EnumFromName<GalleryPermission>(text);
    if (!p) {
        throw std::runtime_error(
            "the configuration value " + key + " should be Granted, Denied or ShouldAsk, not \"" + text + "\"");
    }
    return p;
}

std::filesystem::path PermissionFile() { return Paths::PersistentDataPath() / "device" / "permissions.json"; }

std::optional<GalleryPermission> StoredPermission()
{
    std::error_code ec;
    if (!std::filesystem::exists(PermissionFile(), ec)) {
        return std::nullopt;
    }
    try {
        return EnumFromName<GalleryPermission>(
            JsonText::Parse(Resources::ReadFile(PermissionFile(), JsonText::MAX_FILE_BYTES)).value("photos", ""));
    } catch (const std::exception&) {
        return std::nullopt; // a damaged record asks again
    }
}

// A failed write is only a warning: the caller still gets the answer, but later checks go on
// reading the old record.
void StorePermission(GalleryPermission p)
{
    try {
        std::filesystem::create_directories(PermissionFile().parent_path());
        AtomicFile::Write(PermissionFile(), nlohmann::json{{"photos", EnumToName(p)}}.dump());
    } catch (const std::exception& e) {
        Log::Warning(std::string("The gallery permission cannot be kept: ") + e.what());
    }
}

// The desktop's Pictures folder, as the user-dirs file names it.
std::filesystem::path PicturesFolder()
{
    const char* home = std::getenv("HOME");
    const std::filesystem::path homeDir = home ? home : "";
    // The environment comes first, then the user-dirs file, then a Pictures folder in the home
    // directory.
    if (const char* xdg = std::getenv("XDG_PICTURES_DIR"); xdg && *xdg) {
        return xdg;
    }
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    const std::filesystem::path config = configHome && *configHome ? configHome : homeDir / ".config";
    std::ifstream in(config / "user-dirs.dirs");
    std::string line;
    while (std::getline(in, line)) {
        const std::string key = "XDG_PICTURES_DIR=\"";
        // The key ends in a quote itself, so the length test makes sure that the closing quote is
        // a second one. Without it, a line that stops right after the key would make the length
        // below wrap around.
        if (line.starts_with(key) && line.size() > key.size() && line.back() == '"') {
            // For XDG_PICTURES_DIR="$HOME/Pics" the line has 29 characters and the key 18, so 29 -
            // 18 - 1 = 10 are taken, "$HOME/Pics". Dropping the first five then leaves "/Pics" to
            // go behind the home directory.
            std::string value = line.substr(key.size(), line.size() - key.size() - 1);
            if (value.starts_with("$HOME")) {
                return homeDir.string() + value.substr(5);
            }
            return value;
        }
    }
    return homeDir / "Pictures";
}

// Newest first, with the path deciding between equal times so that the order does not depend on
// how the folder is read. A folder that cannot be opened gives an empty list, which the grid shows
// as having no pictures.
std::vector<std::filesystem::path> ListPictures(const std::filesystem::path& folder)
{
    struct Entry {
        std::filesystem::path path;
        std::filesystem::file_time_type time;
    };
    std::vector<Entry> entries;
    std::error_code ec;
    // Both the opening and the step use the error code, so a folder that fails midway ends the
    // loop without throwing and keeps what was found.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (ImageFiles::IsImageFile(it->path())) {
            std::error_code timeError;
            // A file whose time cannot be read gets the smallest time value and sorts to the end.
            entries.push_back({it->path(), std::filesystem::last_write_time(it->path(), timeError)});
        }
    }
    std::sort(entries.begin(), entries.end(),
        [](const Entry& a, const Entry& b) { return a.time != b.time ? a.time > b.time : a.path < b.path; });
    std::vector<std::filesystem::path> out;
    // The cap applies after sorting, so it is the oldest pictures that are left out.
    for (std::size_t i = 0; i < entries.size() && i < static_cast<std::size_t>(PhotoGallery::MAX_ITEMS); ++i) {
        out.push_back(entries[i].path);
    }
    return out;
}

void Finish(const std::string& path)
{
    // Taking the grid out of the state first makes a second call find nothing, so one pick is
    // answered only once.
    auto grid = std::move(State().grid);
    if (!grid) {
        return;
    }
    *grid->closed = true;
    DeviceLog::Write("gallery", "picked", {{"path", path}, {"result", path.empty() ? "cancelled" : "picked"}});
    auto callback = std::move(grid->callback);
    grid.reset();
    if (callback) {
        DeviceAnswer::Later(0, [callback, path] { callback(path); });
    }
}

// Large photos decode one at a time off the main thread, so the grid never stalls
// the program; a closed grid stops the rest.
BackgroundQueue& Decoder()
{
    static BackgroundQueue* queue = new BackgroundQueue(1); // outlives the scene's last objects
    return *queue;
}

void ShowThumbnail(std::uint64_t gridId, std::size_t index, Pixels pixels)
{
    auto& grid = State().grid;
    // The result may arrive after its grid was closed or replaced by another; the id tells them
    // apart. Empty pixels mean the file could not be decoded, and returning here also keeps the
    // divisions below from a zero size.
    if (!grid || grid->id != gridId || index >= grid->thumbnails.size() || pixels.IsEmpty()) {
        return;
    }
    RawImage* image = grid->thumbnails[index].image.Get();
    if (!image) {
        return;
    }
    // Cropped to the middle square, as galleries show their pictures.
    const float w = static_cast<float>(pixels.Width());
    const float h = static_cast<float>(pixels.Height());
    const float side = std::min(w, h);
    // The rectangle is in fractions of the picture. For 400 by 300, side is 300, so x starts at 50
    // / 400 = 0.125 and the width is 0.75, while the full height is used.
    image->SetUvRect({(w - side) / 2 / w, (h - side) / 2 / h, side / w, side / h});
    image->SetTexture(Texture::FromPixels(std::move(pixels)));
    image->SetColor(Color::White()); // no longer the tile's colour while it waited
}

// Decoded no larger than a tile, in reference units.
void LoadThumbnails(const Grid& grid, int side)
{
    SdlRuntime::EnsureImage(); // on the main thread, before any worker decodes
    for (std::size_t i = 0; i < grid.thumbnails.size(); ++i) {
        Decoder().Post([id = grid.id, i, path = grid.thumbnails[i].path, closed = grid.closed, side] {
            // Tested before the costly decode, so closing the grid empties the queue quickly. A
            // job already past this point finishes, and ShowThumbnail drops its result.
            if (*closed) {
                return;
            }
            Pixels pixels = ImageFiles::Load(path, side);
            // The image component and its texture are touched on the main thread only, so the
            // worker hands over nothing but the pixels.
            MainThreadQueue::Post(
                [id, i, pixels = std::move(pixels)]() mutable { ShowThumbnail(id, i, std::move(pixels)); });
        });
    }
}

// Fills a grid that is already in State, because the listeners set here end in Finish, which looks
// for it there. It may throw; GetImageFromGallery then closes the grid.
void Build(Grid& grid, const std::string& title, const std::filesystem::path& folder)
{
    grid.modal =
        std::make_unique<DeviceModal>(PhotoGallery::LAYER_NAME, PhotoGalleryView::TEMPLATE, [] { Finish(""); });
    auto& view = grid.modal->View<PhotoGalleryView>();
    if (!title.empty()) {
        view.title->SetText(title);
    }
    view.cancelButton->OnClick().AddListener([] { Finish(""); });

    const auto pictures = ListPictures(folder);
    DeviceLog::Write("gallery", "listed", {{"folder", folder.string()}, {"count", pictures.size()}});
    if (pictures.empty()) {
        view.ShowEmpty(folder.string());
        // The grid stays open with its message, and the pick goes on until the player leaves it.
        return;
    }
    int side = 0;
    for (const auto& picture : pictures) {
        RawImage& image = view.AddItem();
        const Vector2 size = image.Transform()->SizeDelta();
        // The longest edge of any tile, rounded up, becomes the size limit for all thumbnails; an
        // edge of 180.5 gives 181.
        side = std::max(side, static_cast<int>(std::ceil(std::max(size.x, size.y))));
        const std::string path = picture.string();
        image.GetComponent<Button>()->OnClick().AddListener([path] { Finish(path); });
        grid.thumbnails.push_back({picture, &image});
    }
    // Comes after the loop, as side and the list of thumbnails are complete only then.
    LoadThumbnails(grid, side);
}

// A permission forced by the configuration hides the stored one without changing it. With neither,
// the player has yet to be asked.
GalleryPermission CurrentPermission()
{
    if (auto forced = ConfiguredPermission("device.gallery.permission")) {
        return *forced;
    }
    return StoredPermission().value_or(GalleryPermission::ShouldAsk);
}

// The system's own question, drawn in the program. Leaving it with back decides nothing.
void AnswerPlayer(GalleryPermission answer)
{
    // Moved out of the state so that a further press or a back finds no dialog and the callers are
    // answered once.
    auto dialog = std::move(State().dialog);
    if (!dialog) {
        return;
    }
    if (answer != GalleryPermission::ShouldAsk) {
        StorePermission(answer);
    }
    DeviceLog::Write("gallery", "permission_answered", {{"result", EnumToName(answer)}});
    auto waiting = std::move(dialog->waiting);
    dialog.reset();
    for (auto& callback : waiting) {
        if (callback) {
            DeviceAnswer::Later(0, [callback, answer] { callback(answer); });
        }
    }
}

void AskPlayer(PhotoGallery::PermissionCallback callback)
{
    auto& s = State();
    if (s.dialog) {
        s.dialog->waiting.push_back(std::move(callback));
        return;
    }
    // Stored, with its first caller, before the modal is built. If building throws, AnswerPlayer
    // below can then find the dialog and release whoever is waiting.
    s.dialog = std::make_unique<PermissionDialog>();
    s.dialog->waiting.push_back(std::move(callback));
    try {
        s.dialog->modal = std::make_unique<DeviceModal>(PhotoGallery::PERMISSION_LAYER_NAME,
            GalleryPermissionView::TEMPLATE, [] { AnswerPlayer(GalleryPermission::ShouldAsk); });
        auto& view = s.dialog->modal->View<GalleryPermissionView>();
        view.denyButton->OnClick().AddListener([] { AnswerPlayer(GalleryPermission::Denied); });
        view.allowButton->OnClick().AddListener([] { AnswerPlayer(GalleryPermission::Granted); });
    } catch (const std::exception& e) {
        // A question nobody can see decides nothing, and nobody waits for it.
        Log::Error(std::string("The gallery's question cannot be shown: ") + e.what());
        AnswerPlayer(GalleryPermission::ShouldAsk);
    }
}

} // namespace

std::filesystem::path PhotoGallery::Folder()
{
    const std::string configured = AppConfig::GetString("device.gallery.folder", "");
    return configured.empty() ? PicturesFolder() : std::filesystem::path(configured);
}

GalleryPermission PhotoGallery::CheckPermission()
{
    const GalleryPermission p = CurrentPermission();
    DeviceLog::Write("gallery", "check_permission", {{"result", EnumToName(p)}});
    return p;
}

// Sources are tried in order: the forced state, a grant already given, the configured reply, and
// last the player. A stored denial does not stop the search, so the question can come up again.
void PhotoGallery::RequestPermission(PermissionCallback callback)
{
    const double delay = AppConfig::GetDouble("device.gallery.delaySeconds", 0);
    std::optional<GalleryPermission> answer = ConfiguredPermission("device.gallery.permission");
    const bool forced = answer.has_value();
    if (!answer && CurrentPermission() == GalleryPermission::Granted) {
        answer = GalleryPermission::Granted; // a phone asks nothing it was already given
    }
    if (!answer) {
        // Unlike the forced state, this reply plays the part of the player, so it is stored like a
        // real answer.
        answer = ConfiguredPermission("device.gallery.requestAnswer");
    }
    if (!answer) {
        DeviceLog::Write("gallery", "request_permission", {{"result", "asked"}});
        DeviceAnswer::Later(delay, [callback = std::move(callback)]() mutable { AskPlayer(std::move(callback)); });
        return;
    }
    DeviceLog::Write("gallery", "request_permission", {{"result", EnumToName(*answer)}});
    DeviceAnswer::Later(delay, [answer = *answer, forced, callback = std::move(callback)] {
        // A forced state belongs to the configuration, not to the install.
        if (!forced) {
            StorePermission(answer);
        }
        if (callback) {
            callback(answer);
        }
    });
}

void PhotoGallery::GetImageFromGallery(PickCallback callback, const std::string& title, const std::string& mimeType)
{
    DeviceLog::Write("gallery", "pick", {{"title", title}, {"mimeType", mimeType}});
    // An earlier pick still open is closed as cancelled, so its caller gets an answer and there is
    // never more than one grid.
    Finish("");
    // Only checks and does not ask; a program has to call RequestPermission beforehand.
    if (CheckPermission() != GalleryPermission::Granted) {
        DeviceLog::Write("gallery", "picked", {{"path", ""}, {"result", "no_permission"}});
        if (callback) {
            DeviceAnswer::Later(0, [callback] { callback(""); });
        }
        return;
    }
    auto grid = std::make_unique<Grid>();
    grid->callback = std::move(callback);
    auto& s = State();
    // A fresh number for each grid lets ShowThumbnail recognise pictures decoded for an earlier
    // one.
    grid->id = s.nextId++;
    s.grid = std::move(grid);
    try {
        Build(*s.grid, title, Folder());
    } catch (const std::exception& e) {
        // The caller hears a cancelled pick rather than wait for a grid nobody can see.
        Log::Error(std::string("The gallery cannot be shown: ") + e.what());
        Finish("");
    }
}

bool PhotoGallery::IsPicking() { return State().grid != nullptr; }

// Stays false during the configured delay of RequestPermission, since the dialog is created only
// when that has passed.
bool PhotoGallery::IsAsking() { return State().dialog != nullptr; }

void PhotoGallery::Cancel() { Finish(""); }

// Decodes within the call, unlike the thumbnails, so a large file holds up the caller. A file that
// cannot be decoded gives a default Texture and a "failed" entry in the log, not an exception from
// here.
Texture PhotoGallery::LoadImageAtPath(const std::string& path, int maxSize)
{
    Pixels pixels = ImageFiles::Load(path, maxSize);
    DeviceLog::Write("gallery", "load_image", {{"path", path}, {"result", pixels.IsEmpty() ? "failed" : "loaded"}});
    if (pixels.IsEmpty()) {
        return {};
    }
    return Texture::FromPixels(std::move(pixels));
}
