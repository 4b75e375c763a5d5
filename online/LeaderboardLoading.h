#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/tween/Tween.h"

class CanvasGroup;
class FieldReader;
class RectTransform;
class Text;

// The leaderboard's loading indicator and its notice (no players, no connection).
class LeaderboardLoading : public Component {
public:
    static constexpr float FADE_SECONDS = 0.25f;
    // Degrees a second the indicator turns while it shows.
    static constexpr float SPIN_SPEED = 360;

    Handle<CanvasGroup> canvasLoading;
    Handle<CanvasGroup> canvasNotice;
    Handle<Text> noticeTxt;
    // Turned while the indicator shows; may be absent.
    Handle<RectTransform> spinner;

    void ShowLoading();
    void HideLoading(bool shouldShowNotice, const std::string& noticeMessage);

    void ReadFields(FieldReader& fields);

protected:
    void Awake() override;
    void Update() override;

private:
    Tween _fade;
};
