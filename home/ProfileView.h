#pragma once

#include <functional>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

class Button;
class FieldReader;
class Image;
class RawImage;
class Text;

// The player's profile popup: the picture, the nickname, N and the figures of the
// history, filled once when it opens; the picture can be picked again and the
// nickname edited while it is open.
class ProfileView : public Component {
public:
    void ReadFields(FieldReader& fields);

    static constexpr const char* TEMPLATE_NAME = "PopupProfileView";
    static constexpr const char* AD_NAME = "profile_view";
    static constexpr float ANIM_SCORE = 0.5f;
    // A picked photo is stored no larger than this on its longer side: a phone photo at
    // full size would make every opening of the profile slow.
    static constexpr int MAX_PICTURE_SIDE = 1024;

    Handle<RawImage> rawImage;
    Handle<Button> selectImageBtn;
    Handle<Button> onBackBtn;
    Handle<Text> nickname;
    Handle<Button> nicknameEditBtn;
    Handle<Text> nlevel;
    Handle<Text> bestStreak;
    Handle<Text> totalSession;
    Handle<Text> todaySession;
    Handle<Text> soundPercentage;
    Handle<Image> soundFillPercentage;
    Handle<Text> positionPercentage;
    Handle<Image> positionFillPercentage;
    Handle<Text> score;
    Handle<Text> duration;
    Handle<Text> interval;
    Handle<Text> scoreNLevel;

    void ShowPicture();
    void SelectPicture();
    void EditNickname();
    void OnBack();
    void ShowScoreAnim(int currentValue, std::function<void(int)> setValue, int newValue);
    void ShowScoreAnim(float currentValue, std::function<void(float)> setValue, float newValue);

    // The best score as shown: rounded to the nearest whole number, halves to even.
    static int RoundScore(float score);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnPicked(const std::string& path);
    void ShowTexture(const class Texture& texture);
    void FillStatistics();
    void ShowNickname();
    void ShowBanner();
    template <typename T>
    void CountUp(T currentValue, std::function<void(T)> setValue, T newValue);

    bool _closed = false;
};
