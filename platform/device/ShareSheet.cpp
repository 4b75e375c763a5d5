#include "platform/device/ShareSheet.h"

#include <cstdint>
#include <memory>

#include "platform/core/AppConfig.h"
#include "platform/core/Log.h"
#include "platform/device/Desktop.h"
#include "platform/device/DeviceAnswer.h"
#include "platform/device/DeviceLog.h"
#include "platform/device/DeviceModal.h"
#include "platform/device/ShareSheetView.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"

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

Texture LoadPicture(const std::filesystem::path& picture)
{
    try {
        return Texture::Load(picture);
    } catch (const std::exception& e) {
        Log::Warning(std::string("The share sheet shows no picture: ") + e.what());
        return {};
    }
}

void CopyText()
{
    auto& s = State();
    if (s.current) {
        Desktop::SetClipboardText(s.current->text);
        DeviceLog::Write("share", "copy", {{"text", s.current->text}});
    }
    Finish(ShareResult::Copied);
}

void OpenFolder()
{
    auto& s = State();
    if (s.current) {
        const auto folder = s.current->picture.parent_path();
        const bool opened = Desktop::OpenFolder(folder);
        DeviceLog::Write("share", "open_folder",
            {{"folder", folder.string()},
                {"result", Desktop::IsHeadless() ? "recorded" : (opened ? "opened" : "failed")}});
    }
    Finish(ShareResult::OpenedFolder);
}

void Show(Sheet& sheet)
{
    sheet.modal = std::make_unique<DeviceModal>(
        ShareSheet::LAYER_NAME, ShareSheetView::TEMPLATE, [] { Finish(ShareResult::Dismissed); });
    auto& view = sheet.modal->View<ShareSheetView>();
    view.Fill(sheet.text, LoadPicture(sheet.picture));
    // A touch on the dimmed part outside the card dismisses, as on a phone.
    view.backdrop->OnClick().AddListener([] { Finish(ShareResult::Dismissed); });
    view.copyButton->OnClick().AddListener(CopyText);
    view.folderButton->OnClick().AddListener(OpenFolder);
    view.cancelButton->OnClick().AddListener([] { Finish(ShareResult::Dismissed); });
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
        try {
            Show(*state.current);
        } catch (const std::exception& e) {
            // The caller hears of it rather than wait for a sheet nobody can see.
            Log::Error(std::string("The share sheet cannot be shown: ") + e.what());
            Finish(ShareResult::Failed);
            return;
        }
        DeviceLog::Write("share", "shown", nlohmann::json::object());
    });
}

bool ShareSheet::IsShowing() { return State().current != nullptr; }

void ShareSheet::Close() { Finish(ShareResult::Dismissed); }
