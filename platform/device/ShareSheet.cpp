#include "platform/device/ShareSheet.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/AppConfig.h"
#include "platform/core/BackgroundQueue.h"
#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/device/Desktop.h"
#include "platform/device/DeviceAnswer.h"
#include "platform/device/DeviceLog.h"
#include "platform/device/DeviceModal.h"
#include "platform/device/ShareSheetView.h"
#include "platform/render/Pixels.h"
#include "platform/render/SdlRuntime.h"
#include "platform/render/Texture.h"
#include "platform/scene/Templates.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Screen.h"

namespace {

struct Sheet {
    std::uint64_t id = 0;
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

// Every request ends with one of these lines, whether its sheet opened or not.
void LogOutcome(ShareResult result) { DeviceLog::Write("share", "closed", {{"result", EnumToName(result)}}); }

void Finish(ShareResult result)
{
    auto sheet = std::move(State().current);
    if (!sheet) {
        return;
    }
    LogOutcome(result);
    auto callback = std::move(sheet->onClosed);
    sheet.reset(); // the view goes before the caller hears of it
    if (callback) {
        DeviceAnswer::Later(0, [callback, result] { callback(result); });
    }
}

// Decoding a screen-sized picture takes longer than a frame, so the preview is read here.
BackgroundQueue& PreviewReader()
{
    static BackgroundQueue* queue = new BackgroundQueue(1); // outlives the scene's last objects
    return *queue;
}

// How much of each source pixel along one side goes into each pixel of the smaller
// side: the part of it the smaller pixel covers.
struct Coverage {
    int first = 0;
    std::vector<float> weights;
};

std::vector<Coverage> Coverages(int from, int to)
{
    const double step = static_cast<double>(from) / to;
    std::vector<Coverage> out(static_cast<std::size_t>(to));
    for (int j = 0; j < to; ++j) {
        const double start = j * step, end = (j + 1) * step;
        auto& c = out[static_cast<std::size_t>(j)];
        c.first = static_cast<int>(start);
        for (int i = c.first; i < from && i < end; ++i) {
            c.weights.push_back(static_cast<float>((std::min(end, i + 1.0) - std::max(start, 1.0 * i)) / step));
        }
    }
    return out;
}

// The picture averaged down to fit `width` x `height` pixels with its own proportions:
// a screen-sized picture would be uploaded whole and scaled down again every frame.
Pixels FitDown(Pixels picture, float width, float height)
{
    const int w = picture.Width(), h = picture.Height();
    if (picture.IsEmpty()) {
        return picture;
    }
    const float k = std::min(width / static_cast<float>(w), height / static_cast<float>(h));
    if (k >= 1) {
        return picture;
    }
    const int fw = std::max(1, static_cast<int>(std::lround(w * k)));
    const int fh = std::max(1, static_cast<int>(std::lround(h * k)));
    // Along the rows first, then down the columns.
    const auto across = Coverages(w, fw), down = Coverages(h, fh);
    std::vector<float> rows(static_cast<std::size_t>(h) * fw * 4);
    const std::uint8_t* from = picture.Data();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < fw; ++x) {
            const auto& c = across[static_cast<std::size_t>(x)];
            float* sum = &rows[(static_cast<std::size_t>(y) * fw + x) * 4];
            const std::uint8_t* p = from + (static_cast<std::size_t>(y) * w + c.first) * 4;
            for (float weight : c.weights) {
                for (int ch = 0; ch < 4; ++ch) {
                    sum[ch] += weight * p[ch];
                }
                p += 4;
            }
        }
    }
    Pixels fitted(fw, fh);
    std::uint8_t* to = fitted.Data();
    for (int y = 0; y < fh; ++y) {
        const auto& c = down[static_cast<std::size_t>(y)];
        for (int x = 0; x < fw; ++x) {
            float sum[4] = {0, 0, 0, 0};
            for (std::size_t i = 0; i < c.weights.size(); ++i) {
                const float* p = &rows[((c.first + i) * fw + x) * 4];
                for (int ch = 0; ch < 4; ++ch) {
                    sum[ch] += c.weights[i] * p[ch];
                }
            }
            std::uint8_t* q = to + (static_cast<std::size_t>(y) * fw + x) * 4;
            for (int ch = 0; ch < 4; ++ch) {
                q[ch] = static_cast<std::uint8_t>(std::clamp(sum[ch] + 0.5f, 0.0f, 255.0f));
            }
        }
    }
    return fitted;
}

// Reads the sheet's picture off the main thread, fitted to the pixels of its box in the
// window, and shows it if the sheet is still up when it arrives: it may have been left
// or replaced meanwhile.
void ReadPicture(const Sheet& sheet, const ShareSheetView& view)
{
    const float scale = Canvas::ScaleFactorFor(Screen::Width(), Screen::Height());
    const Vector2 box = view.picture->Transform()->SizeDelta() * scale;
    std::string failure;
    try {
        SdlRuntime::EnsureImage(); // on the main thread, before the reader decodes
    } catch (const std::exception& e) {
        failure = e.what();
    }
    PreviewReader().Post([id = sheet.id, picture = sheet.picture, box, failure]() mutable {
        Pixels preview;
        try {
            if (failure.empty()) {
                preview = FitDown(Pixels::Load(picture), box.x, box.y);
            }
        } catch (const std::exception& e) {
            failure = e.what();
        }
        MainThreadQueue::Post([id, preview = std::move(preview), failure = std::move(failure)] {
            const auto& current = State().current;
            if (!current || current->id != id || !current->modal->Layer()) {
                return;
            }
            if (!failure.empty()) {
                Log::Warning("The share sheet shows no picture: " + failure);
            }
            current->modal->View<ShareSheetView>().ShowPicture(
                preview.IsEmpty() ? Texture() : Texture::FromPixels(preview));
        });
    });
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
    view.Fill(sheet.text);
    // A touch on the dimmed part outside the card dismisses, as on a phone.
    view.backdrop->OnClick().AddListener([] { Finish(ShareResult::Dismissed); });
    view.copyButton->OnClick().AddListener(CopyText);
    view.folderButton->OnClick().AddListener(OpenFolder);
    view.cancelButton->OnClick().AddListener([] { Finish(ShareResult::Dismissed); });
    ReadPicture(sheet, view);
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
            LogOutcome(ShareResult::Failed);
            if (onClosed) {
                onClosed(ShareResult::Failed);
            }
            return;
        }
        // Only the newest request opens; an older one still waiting is dropped as dismissed.
        auto& state = State();
        if (id + 1 != state.nextId) {
            LogOutcome(ShareResult::Dismissed);
            if (onClosed) {
                onClosed(ShareResult::Dismissed);
            }
            return;
        }
        Finish(ShareResult::Dismissed);
        auto sheet = std::make_unique<Sheet>();
        sheet->id = id;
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

void ShareSheet::Prepare() { Templates::Prepare(ShareSheetView::TEMPLATE); }

bool ShareSheet::IsShowing() { return State().current != nullptr; }

void ShareSheet::Close() { Finish(ShareResult::Dismissed); }
