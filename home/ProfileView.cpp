/*
 * Fills the profile popup once in Start from the settings, user, session and score tables, then
 * reacts to picture picks, nickname edits and back. Figures that count up run through CountUp,
 * which links their tweens to the view's lifetime. Gallery and nickname answers can arrive late,
 * so those callbacks hold a handle and do nothing once the view is gone. The banner belongs to the
 * ad pool and outlives the popup, which only requests it on opening and hides it on destruction.
 */
#include "home/ProfileView.h"

#include <cmath>
#include <memory>

#include "ads/AdBanner.h"
#include "ads/AdPool.h"
#include "data/SQLiteDefault.h"
#include "data/TableScore.h"
#include "data/TableSession.h"
#include "data/TableSessionStreak.h"
#include "data/TableSetting.h"
#include "data/TableUser.h"
#include "data/ValueText.h"
#include "frame/ImageExtensions.h"
#include "frame/PopupManager.h"
#include "home/NicknameEditor.h"
#include "home/ProfilePicture.h"
#include "home/TopPopup.h"
#include "online/NServerTime.h"
#include "platform/core/Log.h"
#include "platform/device/ImageFiles.h"
#include "platform/device/PhotoGallery.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"

namespace {

std::string Number(int value) { return std::to_string(value); }

} // namespace

// Halves go to the even side: 82.5 gives 82 and 83.5 gives 84.
int ProfileView::RoundScore(float score)
{
    // The default rounding mode rounds halves to the even neighbour.
    return static_cast<int>(std::nearbyint(score));
}

void ProfileView::Awake()
{
    PopupManager::SetBackAction(*this, [this] { OnBack(); });
}

void ProfileView::Start()
{
    ShowPicture();
    if (selectImageBtn) {
        selectImageBtn->OnClick().AddListener([this] { SelectPicture(); });
    }
    if (onBackBtn) {
        onBackBtn->OnClick().AddListener([this] { OnBack(); });
    }
    ShowNickname();
    if (nicknameEditBtn) {
        nicknameEditBtn->OnClick().AddListener([this] { EditNickname(); });
    }
    if (nlevel) {
        // The raw stored text, not a parsed number, so a value that no integer holds cannot throw
        // here.
        nlevel->SetText(TableSetting::Read(TableSetting::NLEVEL, "").Value);
    }
    FillStatistics();
    ShowBanner();
}

void ProfileView::OnDestroy()
{
    // Only hidden, not removed: the pool still has the banner for the next profile.
    if (auto* banner = AdPool::instance()[AD_NAME]) {
        banner->HideAd();
    }
    Log::Write("ProfileView: OnDestroy");
}

void ProfileView::ShowNickname()
{
    if (nickname) {
        nickname->SetPlayerText(TableUser::Read().Nickname);
    }
}

void ProfileView::FillStatistics()
{
    SQLiteConnection* db = SQLiteDefault::db();

    // The longest streak sorts first; an empty table yields no row and is shown as 0.
    const auto streak =
        db->QueryFirst<TableSessionStreak>("SELECT * FROM SessionStreakTable ORDER BY Streak DESC LIMIT 1");
    if (bestStreak) {
        bestStreak->SetText(Number(streak ? streak->Streak : 0));
    }
    if (totalSession) {
        totalSession->SetText(Number(TableSession::ReadAll().Session));
    }
    if (todaySession) {
        // The server's date, not the device's, decides which day counts as today.
        const auto today = TableSession::ReadDaily(NServerTime::GetServerDateTime());
        todaySession->SetText(Number(today ? today->Session : 0));
    }

    // Runs one query and starts two count-ups from it, one for the label and one for the gauge.
    // The label and the gauge are captured by value because the tweens go on after this function
    // has returned.
    const auto average = [&](Handle<Text> label, Handle<Image> gauge, const char* sql) {
        const int value = static_cast<int>(db->ExecuteScalar(sql));
        ShowScoreAnim(
            0,
            [label](int v) {
                if (label) {
                    label->SetText(Number(v));
                }
            },
            value);
        // Counted separately as a float, so the gauge moves smoothly while the label steps through
        // whole numbers.
        ShowScoreAnim(
            0.0f,
            [gauge](float v) {
                // A full average fills half of the gauge's picture.
                if (gauge) {
                    // An average of 80 gives 80 * 0.5 / 100 = 0.4, and 100 gives 0.5.
                    gauge->SetFillAmount(v * 0.5f / 100);
                }
            },
            static_cast<float>(value));
    };
    average(soundPercentage, soundFillPercentage, "SELECT ROUND(AVG(SoundPercentage), 0) FROM ScoreTable");
    average(positionPercentage, positionFillPercentage, "SELECT ROUND(AVG(PositionPercentage), 0) FROM ScoreTable");

    // With no score stored, a default TableScore stands in, so the labels below need no case of
    // their own for an empty history.
    const TableScore best =
        db->QueryFirst<TableScore>("SELECT * FROM ScoreTable ORDER BY Score DESC LIMIT 1").value_or(TableScore{});
    if (duration) {
        duration->SetText(ValueText::FromFloat(best.Duration));
    }
    if (interval) {
        interval->SetText(ValueText::FromFloat(best.Interval));
    }
    if (scoreNLevel) {
        scoreNLevel->SetText("N    =    " + Number(best.NLevel));
    }
    // Copied to a local so that the callback captures the handle itself and not the view.
    Handle<Text> scoreLabel = score;
    ShowScoreAnim(
        0,
        [scoreLabel](int v) {
            if (scoreLabel) {
                scoreLabel->SetText(Number(v));
            }
        },
        RoundScore(best.Score));
}

// The type of the arguments picks the overload: whole numbers for labels, floats for gauges. Both
// share CountUp.
void ProfileView::ShowScoreAnim(int currentValue, std::function<void(int)> setValue, int newValue)
{
    CountUp(currentValue, std::move(setValue), newValue);
}

void ProfileView::ShowScoreAnim(float currentValue, std::function<void(float)> setValue, float newValue)
{
    CountUp(currentValue, std::move(setValue), newValue);
}

// Calls the setter at once with the start value, then with each tweened value until the target.
// From 0 to 80 the label reads 0 immediately and arrives at 80 after ANIM_SCORE, half a second.
template <typename T>
void ProfileView::CountUp(T currentValue, std::function<void(T)> setValue, T newValue)
{
    // Shared by the tween's getter and setter, which both outlive this call; a plain local would
    // be gone by the first step.
    auto value = std::make_shared<T>(currentValue);
    setValue(currentValue);
    Tweens::To<T>([value] { return *value; },
        [value, setValue](T v) {
            *value = v;
            setValue(v);
        },
        newValue, ANIM_SCORE)
        .SetLink(Lifetime());
}

void ProfileView::ShowBanner()
{
    // The pool keeps the first banner under the key for the process: later profiles
    // show the same one again.
    AdPool::instance().SetAd<BannerView>(AD_NAME, std::make_unique<AdBanner>());
    // Looked up again because the banner in the pool may be an earlier one and not the one just
    // offered.
    if (auto* banner = AdPool::instance()[AD_NAME]) {
        banner->RequestAd();
    }
}

void ProfileView::ShowPicture()
{
    const Texture picture = ProfilePicture().GetProfilePicture();
    // A null texture leaves the template's own picture in place.
    if (picture) {
        ShowTexture(picture);
    }
}

void ProfileView::ShowTexture(const Texture& texture)
{
    if (!rawImage) {
        return;
    }
    // Full white leaves the photo untinted, whatever colour the template gave the placeholder.
    rawImage->SetColor({1, 1, 1, 1});
    rawImage->SetTexture(texture);
    ImageExtensions::SizeToParent(rawImage.Get(), 0);
}

void ProfileView::SelectPicture()
{
    // Without permission the tap only asks for it and opens no gallery.
    if (PhotoGallery::CheckPermission() != GalleryPermission::Granted) {
        // The answer is not awaited: the player taps again once it is granted.
        PhotoGallery::RequestPermission([](GalleryPermission) {});
        return;
    }
    Handle<ProfileView> self(this);
    PhotoGallery::GetImageFromGallery(
        [self](const std::string& path) {
            // A pick that arrives after the profile closed changes nothing, not even the file.
            if (self) {
                self->OnPicked(path);
            }
        },
        "", "image/*");
}

void ProfileView::OnPicked(const std::string& path)
{
    // An empty path means that no picture was chosen, so the current one stays.
    if (path.empty()) {
        return;
    }
    // The size limit applies while loading: a 4000 by 3000 photo comes in at about 1024 by 768,
    // and that smaller picture is what gets stored.
    const Texture texture = PhotoGallery::LoadImageAtPath(path, MAX_PICTURE_SIDE);
    if (!texture) {
        return;
    }
    try {
        // Stored before it is shown, and encoded anew as PNG whatever format the photo had, since
        // the file is always named as a PNG.
        ProfilePicture().SetProfilePicture(ImageFiles::EncodePng(texture.GetPixels()));
    } catch (const std::exception& e) {
        // Showing a picture that was not kept would promise what the next opening breaks.
        Log::Warning(std::string("The profile picture cannot be stored: ") + e.what());
        return;
    }
    ShowTexture(texture);
}

void ProfileView::EditNickname()
{
    Handle<ProfileView> self(this);
    // The label is filled from the user table again and not from the popup, so it shows what was
    // really stored.
    NicknameEditor::Open([self] {
        if (self) {
            self->ShowNickname();
        }
    });
}

void ProfileView::OnBack()
{
    // A tap on back and the back key close the profile once: a second Hide would
    // close what lies below it. Over it, back closes the nickname popup first.
    if (_closed) {
        return;
    }
    // Must be asked before Hide, which changes what is on top. With the nickname popup above, this
    // stays false and Hide closes that popup; the next back finds the profile on top, sets the
    // flag and closes it.
    _closed = TopPopup::Is(GameObject());
    PopupManager::Hide();
}

void ProfileView::ReadFields(FieldReader& fields)
{
    BRIMVALE_FIELDS(fields, rawImage, selectImageBtn, onBackBtn, nickname, nicknameEditBtn, nlevel, bestStreak,
        totalSession, todaySession, soundPercentage, soundFillPercentage, positionPercentage, positionFillPercentage,
        score, duration, interval, scoreNLevel);
}
