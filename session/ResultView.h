#pragma once

#include <memory>
#include <vector>

#include "engine/ExamResult.h"
#include "localisation/ILocalizeObserver.h"
#include "platform/core/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "session/ResultAnal.h"
#include "session/ShareMobile.h"

class Button;
class FieldReader;
class GameObject;
class Image;
class RadialFill;
class RankChecker;
class ResultAdGate;
class Sprite;
class Text;

// The result screen: one finished session's figures and gauge, the level change that
// play again applies, the rank check and the store review at fixed counts. The player
// leaves it once, by play again, the second play button or home. Its worded texts follow
// a change of language made over it.
class ResultView : public Component, public ILocalizeObserver {
public:
    void ReadFields(FieldReader& fields);

    static constexpr int REVIEW_EVERY = 20;
    static constexpr int REVIEW_AT = 3;

    Handle<Text> achievementTxt;
    Handle<Text> scoreTxt;
    Handle<Text> scorePercentTxt;
    Handle<Text> soundPercentageTxt;
    Handle<Text> soundCorrectTxt;
    Handle<Text> soundIncorrectTxt;
    Handle<Text> soundMissTxt;
    Handle<Text> positionPercentageTxt;
    Handle<Text> positionCorrectTxt;
    Handle<Text> positionIncorrectTxt;
    Handle<Text> positionMissTxt;
    Handle<Text> nLevelTxt;
    Handle<Text> durationTxt;
    Handle<Text> intervalTxt;
    Handle<RadialFill> scoreFill;
    Handle<Button> playBtn;
    Handle<Button> playBtnIfLevelChange;
    Handle<Button> shareBtn;
    Handle<Button> homeBtn;
    Handle<Button> settingBtn;
    Handle<RankChecker> rankChecker;
    Handle<::GameObject> effectPerfect;
    // Neutral, level up, level down.
    std::vector<std::shared_ptr<Sprite>> state;
    // The play button's picture and label, which follow the result.
    Handle<Image> playImg;
    Handle<Text> playTxt;
    // The title's colour by the pass decision.
    ::Color passedColor{0.13f, 0.63f, 0.42f, 1};
    ::Color failedColor{0.9f, 0.28f, 0.3f, 1};
    // The total's unit, hidden when the total is no number.
    Handle<::GameObject> percentUnit;

    ResultView();
    ~ResultView() override;

    void Show(std::shared_ptr<ExamResult> result);
    const std::shared_ptr<ExamResult>& Result() const { return examResult; }

    void OnClickPlay();
    void OnClickPlayIfLevelChange();
    void OnClickShare();
    void OnClickHome();
    void OnClickSetting();

    // "85" for a figure, "-" for one that is no number.
    static std::string WholeText(float value);

    void OnUpdateLanguageSetting() override;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // The title and the play button's label, in the interface language.
    void ShowWording();
    void OnRankChecked();
    // The first exit wins; later taps on any exit do nothing.
    bool Leave();

    std::shared_ptr<ExamResult> examResult;
    ResultAnal resultAnal;
    std::unique_ptr<ResultAdGate> _gate;
    ShareMobile _shareMobile;
    int _resultCount = 0;
    bool _left = false;
};
