#include "platform/device/ShareSheet.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "platform/core/AppConfig.h"
#include "platform/core/Log.h"
#include "platform/device/Desktop.h"
#include "platform/device/DeviceAnswer.h"
#include "platform/device/DeviceLog.h"
#include "platform/device/DeviceModal.h"
#include "platform/device/DeviceTexts.h"
#include "platform/device/DeviceWidgets.h"
#include "platform/render/Texture.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"

namespace {

struct Sheet {
    std::unique_ptr<DeviceModal> modal;
    ShareSheet::Callback onClosed;
    std::string text;
    std::filesystem::path picture;
};

struct SheetState {
    std::uint64_t nextId = 1;
    std::unique_ptr<Sheet> current;
};

SheetState& State()
{
    static SheetState* state = new SheetState(); // outlives the scene's last objects
    return *state;
}

void Finish(ShareResult result)
{
    auto sheet = std::move(State().current);
    if (!sheet) {
        return;
    }
    DeviceLog::Write("share", "closed", {{"result", EnumToName(result)}});
    auto callback = std::move(sheet->onClosed);
    sheet.reset(); // the view goes before the caller hears of it
    if (callback) {
        DeviceAnswer::Later(0, [callback, result] { callback(result); });
    }
}

void AddPicture(GameObject* card, const std::filesystem::path& picture)
{
    GameObject* frame = DeviceWidgets::Card(card, "Picture", {0, 180}, {560, 720}, DeviceWidgets::BACKGROUND, 24);
    Texture texture;
    try {
        texture = Texture::Load(picture);
    } catch (const std::exception& e) {
        Log::Warning(std::string("The share sheet shows no picture: ") + e.what());
    }
    if (!texture) {
        DeviceWidgets::Label(
            frame, "Missing", DeviceTexts::Pick("No picture", "画像なし", "没有图片"), 40, DeviceWidgets::INK_SOFT);
        return;
    }
    // Fitted into the frame with its own proportions.
    const float w = static_cast<float>(texture.Width());
    const float h = static_cast<float>(texture.Height());
    const float k = std::min(520 / w, 680 / h);
    GameObject* image = DeviceWidgets::Place(frame, "Image", {0, 0}, {w * k, h * k});
    auto* raw = image->AddComponent<RawImage>();
    raw->SetTexture(texture);
    raw->SetRaycastTarget(false);
}

void Show(Sheet& sheet)
{
    sheet.modal = std::make_unique<DeviceModal>(ShareSheet::LAYER_NAME, [] { Finish(ShareResult::Dismissed); });
    GameObject* layer = sheet.modal->Layer();
    // A touch on the dimmed part outside the card dismisses, as on a phone.
    layer->AddComponent<Button>()->OnClick().AddListener([] { Finish(ShareResult::Dismissed); });

    GameObject* card = DeviceWidgets::Card(layer, "Card", {0, 0}, {1000, 1400});
    card->Transform()->SetAnchorMin({0.5f, 0});
    card->Transform()->SetAnchorMax({0.5f, 0});
    card->Transform()->SetAnchoredPosition({0, 720});
    // The card takes its own touches, so only the backdrop dismisses.
    card->AddComponent<Button>();

    GameObject* title = DeviceWidgets::Place(card, "Title", {0, 610}, {880, 90});
    DeviceWidgets::Label(title, "Text", DeviceTexts::Pick("Share", "共有", "分享"), 60, DeviceWidgets::INK, true);
    AddPicture(card, sheet.picture);

    GameObject* text = DeviceWidgets::Card(card, "SharedText", {0, -260}, {880, 140}, DeviceWidgets::BACKGROUND, 24);
    auto* label = DeviceWidgets::Label(text, "Text", sheet.text, 36, DeviceWidgets::INK);
    label->Transform()->SetSizeDelta({-48, -24});

    DeviceWidgets::PillButton(card, "CopyButton", DeviceTexts::Pick("Copy text", "テキストをコピー", "复制文字"),
        {-225, -430}, {430, 130}, true)
        ->OnClick()
        .AddListener([] {
            auto& s = State();
            if (s.current) {
                Desktop::SetClipboardText(s.current->text);
                DeviceLog::Write("share", "copy", {{"text", s.current->text}});
            }
            Finish(ShareResult::Copied);
        });
    DeviceWidgets::PillButton(card, "FolderButton", DeviceTexts::Pick("Open folder", "フォルダを開く", "打开文件夹"),
        {225, -430}, {430, 130}, false)
        ->OnClick()
        .AddListener([] {
            auto& s = State();
            if (s.current) {
                const auto folder = s.current->picture.parent_path();
                const bool opened = Desktop::OpenFolder(folder);
                DeviceLog::Write("share", "open_folder",
                    {{"folder", folder.string()},
                        {"result", Desktop::IsHeadless() ? "recorded" : (opened ? "opened" : "failed")}});
            }
            Finish(ShareResult::OpenedFolder);
        });
    DeviceWidgets::PillButton(
        card, "CancelButton", DeviceTexts::Pick("Cancel", "キャンセル", "取消"), {0, -585}, {880, 120}, false)
        ->OnClick()
        .AddListener([] { Finish(ShareResult::Dismissed); });
}

} // namespace

void ShareSheet::Share(const std::string& text, const std::filesystem::path& picture, Callback onClosed)
{
    auto& s = State();
    const std::uint64_t id = s.nextId++;
    DeviceLog::Write("share", "share", {{"text", text}, {"picture", picture.string()}});
    const bool fail = AppConfig::GetBool("device.share.fail", false);
    const double delay = AppConfig::GetDouble("device.share.delaySeconds", 0);
    DeviceAnswer::Later(delay, [id, text, picture, fail, onClosed = std::move(onClosed)]() mutable {
        if (fail) {
            DeviceLog::Write("share", "closed", {{"result", "failed"}});
            if (onClosed) {
                onClosed(ShareResult::Failed);
            }
            return;
        }
        // Only the newest request opens; an older one still waiting is dropped as dismissed.
        auto& state = State();
        if (id + 1 != state.nextId) {
            if (onClosed) {
                onClosed(ShareResult::Dismissed);
            }
            return;
        }
        Finish(ShareResult::Dismissed);
        auto sheet = std::make_unique<Sheet>();
        sheet->onClosed = std::move(onClosed);
        sheet->text = std::move(text);
        sheet->picture = std::move(picture);
        state.current = std::move(sheet);
        Show(*state.current);
        DeviceLog::Write("share", "shown", nlohmann::json::object());
    });
}

bool ShareSheet::IsShowing() { return State().current != nullptr; }

void ShareSheet::Close() { Finish(ShareResult::Dismissed); }
