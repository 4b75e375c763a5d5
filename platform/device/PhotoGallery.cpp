#include "platform/device/PhotoGallery.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/AppConfig.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/BackgroundQueue.h"
#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Paths.h"
#include "platform/device/DeviceAnswer.h"
#include "platform/device/DeviceLog.h"
#include "platform/device/DeviceModal.h"
#include "platform/device/DeviceTexts.h"
#include "platform/device/DeviceWidgets.h"
#include "platform/device/ImageFiles.h"
#include "platform/render/SdlRuntime.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace {

constexpr int COLUMNS = 3;
constexpr float CELL = 320;
constexpr float GAP = 16;
constexpr int THUMBNAIL_SIDE = 320;

struct Thumbnail {
    std::filesystem::path path;
    Handle<RawImage> image;
};

struct Grid {
    std::uint64_t id = 0;
    std::unique_ptr<DeviceModal> modal;
    PhotoGallery::PickCallback callback;
    std::vector<Thumbnail> thumbnails;
    std::shared_ptr<std::atomic<bool>> closed = std::make_shared<std::atomic<bool>>(false);
};

struct PermissionDialog {
    std::unique_ptr<DeviceModal> modal;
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
    std::ifstream in(PermissionFile());
    if (!in) {
        return std::nullopt;
    }
    try {
        return EnumFromName<GalleryPermission>(nlohmann::json::parse(in).value("photos", ""));
    } catch (const std::exception&) {
        return std::nullopt; // a damaged record asks again
    }
}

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
    if (const char* xdg = std::getenv("XDG_PICTURES_DIR"); xdg && *xdg) {
        return xdg;
    }
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    const std::filesystem::path config = configHome && *configHome ? configHome : homeDir / ".config";
    std::ifstream in(config / "user-dirs.dirs");
    std::string line;
    while (std::getline(in, line)) {
        const std::string key = "XDG_PICTURES_DIR=\"";
        if (line.starts_with(key) && line.size() > key.size() && line.back() == '"') {
            std::string value = line.substr(key.size(), line.size() - key.size() - 1);
            if (value.starts_with("$HOME")) {
                return homeDir.string() + value.substr(5);
            }
            return value;
        }
    }
    return homeDir / "Pictures";
}

std::vector<std::filesystem::path> ListPictures(const std::filesystem::path& folder)
{
    struct Entry {
        std::filesystem::path path;
        std::filesystem::file_time_type time;
    };
    std::vector<Entry> entries;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (ImageFiles::IsImageFile(it->path())) {
            std::error_code timeError;
            entries.push_back({it->path(), std::filesystem::last_write_time(it->path(), timeError)});
        }
    }
    std::sort(entries.begin(), entries.end(),
        [](const Entry& a, const Entry& b) { return a.time != b.time ? a.time > b.time : a.path < b.path; });
    std::vector<std::filesystem::path> out;
    for (std::size_t i = 0; i < entries.size() && i < static_cast<std::size_t>(PhotoGallery::MAX_ITEMS); ++i) {
        out.push_back(entries[i].path);
    }
    return out;
}

void Finish(const std::string& path)
{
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
    image->SetUvRect({(w - side) / 2 / w, (h - side) / 2 / h, side / w, side / h});
    image->SetTexture(Texture::FromPixels(std::move(pixels)));
    image->SetColor(DeviceWidgets::SURFACE);
}

void LoadThumbnails(const Grid& grid)
{
    SdlRuntime::EnsureImage(); // on the main thread, before any worker decodes
    for (std::size_t i = 0; i < grid.thumbnails.size(); ++i) {
        Decoder().Post([id = grid.id, i, path = grid.thumbnails[i].path, closed = grid.closed] {
            if (*closed) {
                return;
            }
            Pixels pixels = ImageFiles::Load(path, THUMBNAIL_SIDE);
            MainThreadQueue::Post(
                [id, i, pixels = std::move(pixels)]() mutable { ShowThumbnail(id, i, std::move(pixels)); });
        });
    }
}

void Build(Grid& grid, const std::string& title, const std::filesystem::path& folder)
{
    grid.modal = std::make_unique<DeviceModal>(
        PhotoGallery::LAYER_NAME, [] { Finish(""); }, 1);
    GameObject* layer = grid.modal->Layer();
    layer->GetComponent<Image>()->SetColor(DeviceWidgets::BACKGROUND);

    GameObject* header = GameObject::Create("Header", layer);
    header->Transform()->SetAnchorMin({0, 1});
    header->Transform()->SetAnchorMax({1, 1});
    header->Transform()->SetPivot({0.5f, 1});
    header->Transform()->SetSizeDelta({0, 200});
    header->AddComponent<Image>()->SetColor(DeviceWidgets::SURFACE);
    GameObject* titleBox = DeviceWidgets::Place(header, "Title", {0, 0}, {560, 110});
    DeviceWidgets::Label(titleBox, "Text", title.empty() ? DeviceTexts::Pick("Photos", "写真", "照片") : title, 60,
        DeviceWidgets::INK, true);
    Button* cancel = DeviceWidgets::PillButton(
        header, "CancelButton", DeviceTexts::Pick("Cancel", "キャンセル", "取消"), {0, 0}, {300, 120}, false);
    cancel->Transform()->SetAnchorMin({0, 0.5f});
    cancel->Transform()->SetAnchorMax({0, 0.5f});
    cancel->Transform()->SetAnchoredPosition({48 + 150, 0});
    cancel->OnClick().AddListener([] { Finish(""); });

    const auto pictures = ListPictures(folder);
    DeviceLog::Write("gallery", "listed", {{"folder", folder.string()}, {"count", pictures.size()}});

    GameObject* view = GameObject::Create("Grid", layer);
    DeviceWidgets::Stretch(view);
    view->Transform()->SetSizeDelta({-2 * 48.0f, -200 - 32});
    view->Transform()->SetAnchoredPosition({0, -100 - 16});
    view->AddComponent<RectMask2D>();
    // The whole view takes drags, between the pictures too.
    view->AddComponent<Image>()->SetColor({1, 1, 1, 0});
    auto* scroll = view->AddComponent<ScrollRect>();

    if (pictures.empty()) {
        GameObject* empty = DeviceWidgets::Place(view, "Empty", {0, 0}, {900, 300});
        DeviceWidgets::Label(empty, "Text",
            DeviceTexts::Pick("No pictures in ", "写真がありません: ", "没有照片: ") + folder.string(), 44,
            DeviceWidgets::INK_SOFT);
        return;
    }

    GameObject* content = GameObject::Create("Content", view);
    const int rows = (static_cast<int>(pictures.size()) + COLUMNS - 1) / COLUMNS;
    content->Transform()->SetAnchorMin({0, 1});
    content->Transform()->SetAnchorMax({1, 1});
    content->Transform()->SetPivot({0.5f, 1});
    content->Transform()->SetSizeDelta({0, rows * (CELL + GAP) - GAP});
    scroll->content = content->Transform();

    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const int row = static_cast<int>(i) / COLUMNS;
        const int column = static_cast<int>(i) % COLUMNS;
        GameObject* cell = GameObject::Create("Item" + std::to_string(i), content);
        cell->Transform()->SetAnchorMin({0.5f, 1});
        cell->Transform()->SetAnchorMax({0.5f, 1});
        cell->Transform()->SetPivot({0.5f, 1});
        cell->Transform()->SetSizeDelta({CELL, CELL});
        cell->Transform()->SetAnchoredPosition({(column - 1) * (CELL + GAP), -row * (CELL + GAP)});
        auto* image = cell->AddComponent<RawImage>();
        image->SetColor(DeviceWidgets::LINE); // until its thumbnail has loaded
        const std::string path = pictures[i].string();
        cell->AddComponent<Button>()->OnClick().AddListener([path] { Finish(path); });
        grid.thumbnails.push_back({pictures[i], image});
    }
    LoadThumbnails(grid);
}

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
    auto dialog = std::make_unique<PermissionDialog>();
    dialog->waiting.push_back(std::move(callback));
    dialog->modal = std::make_unique<DeviceModal>(
        PhotoGallery::PERMISSION_LAYER_NAME, [] { AnswerPlayer(GalleryPermission::ShouldAsk); });
    GameObject* card = DeviceWidgets::Card(dialog->modal->Layer(), "Card", {0, 0}, {920, 560});
    card->AddComponent<Button>(); // touches on the card stay on it
    GameObject* title = DeviceWidgets::Place(card, "Title", {0, 160}, {820, 150});
    // One line, shrunk to fit, rather than a lone word on a second line.
    DeviceWidgets::Label(title, "Text",
        DeviceTexts::Pick("Allow access to your photos?", "写真へのアクセスを許可しますか?", "允许访问你的照片吗?"), 56,
        DeviceWidgets::INK, true)
        ->SetWrap(false);
    GameObject* hint = DeviceWidgets::Place(card, "Hint", {0, 30}, {820, 90});
    DeviceWidgets::Label(hint, "Text",
        DeviceTexts::Pick(
            "Only the picture you choose is used.", "選んだ写真だけが使われます。", "只会使用你选择的照片。"),
        40, DeviceWidgets::INK_SOFT);
    DeviceWidgets::PillButton(
        card, "DenyButton", DeviceTexts::Pick("Don't allow", "許可しない", "不允许"), {-210, -160}, {380, 130}, false)
        ->OnClick()
        .AddListener([] { AnswerPlayer(GalleryPermission::Denied); });
    DeviceWidgets::PillButton(
        card, "AllowButton", DeviceTexts::Pick("Allow", "許可", "允许"), {210, -160}, {380, 130}, true)
        ->OnClick()
        .AddListener([] { AnswerPlayer(GalleryPermission::Granted); });
    s.dialog = std::move(dialog);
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

void PhotoGallery::RequestPermission(PermissionCallback callback)
{
    const double delay = AppConfig::GetDouble("device.gallery.delaySeconds", 0);
    std::optional<GalleryPermission> answer = ConfiguredPermission("device.gallery.permission");
    const bool forced = answer.has_value();
    if (!answer && CurrentPermission() == GalleryPermission::Granted) {
        answer = GalleryPermission::Granted; // a phone asks nothing it was already given
    }
    if (!answer) {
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
    Finish("");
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
    grid->id = s.nextId++;
    s.grid = std::move(grid);
    Build(*s.grid, title, Folder());
}

bool PhotoGallery::IsPicking() { return State().grid != nullptr; }

bool PhotoGallery::IsAsking() { return State().dialog != nullptr; }

void PhotoGallery::Cancel() { Finish(""); }

Texture PhotoGallery::LoadImageAtPath(const std::string& path, int maxSize)
{
    Pixels pixels = ImageFiles::Load(path, maxSize);
    DeviceLog::Write("gallery", "load_image", {{"path", path}, {"result", pixels.IsEmpty() ? "failed" : "loaded"}});
    if (pixels.IsEmpty()) {
        return {};
    }
    return Texture::FromPixels(std::move(pixels));
}
