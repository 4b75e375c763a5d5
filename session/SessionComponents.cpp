#include "session/SessionComponents.h"

#include <string>

#include "online/RankChecker.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "session/AnswerButton.h"
#include "session/AnswerKeyInput.h"
#include "session/CellView.h"
#include "session/MainTimerView.h"
#include "session/MainView.h"
#include "session/PauseView.h"
#include "session/QuestionView.h"
#include "session/RadialFill.h"
#include "session/ResultView.h"
#include "session/ShareComponent.h"

namespace {

// A list of packaged clips by path ("Audios/LetterEn0"); a missing one is an error
// naming the field and the path.
std::vector<std::shared_ptr<const AudioClip>> Clips(FieldReader& f, const std::string& key)
{
    std::vector<std::shared_ptr<const AudioClip>> clips;
    for (const auto& path : f.Strings(key)) {
        try {
            clips.push_back(AssetLoader<const AudioClip>::Load(path));
        } catch (const std::exception& e) {
            f.Fail(key, e.what());
        }
    }
    return clips;
}

// A list of packaged pictures by path; a missing one is an error naming the field.
std::vector<std::shared_ptr<Sprite>> Sprites(FieldReader& f, const std::string& key)
{
    std::vector<std::shared_ptr<Sprite>> sprites;
    for (const auto& path : f.Strings(key)) {
        try {
            sprites.push_back(Sprite::Load(path));
        } catch (const std::exception& e) {
            f.Fail(key, e.what());
        }
    }
    return sprites;
}

} // namespace

void SessionComponents::Register()
{
    ComponentRegistry::Register<MainView>("MainView", [](MainView& v, FieldReader& f) {
        f.Ref("pauseBtn", v.pauseBtn);
        f.Ref("levelTxt", v.levelTxt);
        f.Ref("timerView", v.timerView);
        f.Ref("soundBtn", v.soundBtn);
        f.Ref("positionBtn", v.positionBtn);
        f.Ref("questionView", v.questionView);
    });
    ComponentRegistry::Register<QuestionView>("QuestionView", [](QuestionView& v, FieldReader& f) {
        f.RefList("cells", v.cells);
        f.Ref("source", v.source);
        v.enClips = Clips(f, "enClips");
        v.jpClips = Clips(f, "jpClips");
    });
    ComponentRegistry::Register<CellView>("CellView", [](CellView& c, FieldReader& f) {
        c._originColor = f.Color("_originColor", Color::FromColor32(c._originColor)).ToColor32();
        c._targetColor = f.Color("_targetColor", Color::FromColor32(c._targetColor)).ToColor32();
    });
    ComponentRegistry::Register<AnswerButton>("AnswerButton", [](AnswerButton& b, FieldReader& f) {
        f.Ref("answerBtn", b.answerBtn);
        f.Ref("answerImg", b.answerImg);
        f.Ref("answerBgImg", b.answerBgImg);
        f.Ref("answerIconImg", b.answerIconImg);
        f.Ref("answerTxt", b.answerTxt);
        b.originalColor = f.Color("originalColor", b.originalColor);
        b.correctColor = f.Color("correctColor", b.correctColor);
        b.wrongColor = f.Color("wrongColor", b.wrongColor);
        b.timeOverColor = f.Color("timeOverColor", b.timeOverColor);
    });
    ComponentRegistry::Register<MainTimerView>(
        "MainTimerView", [](MainTimerView& t, FieldReader& f) { f.Ref("slider", t.slider); });
    ComponentRegistry::Register<AnswerKeyInput>("AnswerKeyInput", [](AnswerKeyInput& k, FieldReader& f) {
        f.Ref("positionBtn", k.positionBtn);
        f.Ref("soundBtn", k.soundBtn);
    });
    ComponentRegistry::Register<PauseView>("PauseView", [](PauseView& v, FieldReader& f) {
        f.Ref("levelTxt", v.levelTxt);
        f.Ref("continueBtn", v.continueBtn);
        f.Ref("helpBtn", v.helpBtn);
        f.Ref("cancelBtn", v.cancelBtn);
        f.Ref("intervalSlider", v.intervalSlider);
        f.Ref("intervalTxt", v.intervalTxt);
    });
    ComponentRegistry::Register<ResultView>("ResultView", [](ResultView& v, FieldReader& f) {
        for (auto [key, label] : {std::pair{"achievementTxt", &v.achievementTxt}, std::pair{"scoreTxt", &v.scoreTxt},
                 std::pair{"scorePercentTxt", &v.scorePercentTxt},
                 std::pair{"soundPercentageTxt", &v.soundPercentageTxt},
                 std::pair{"soundCorrectTxt", &v.soundCorrectTxt}, std::pair{"soundIncorrectTxt", &v.soundIncorrectTxt},
                 std::pair{"soundMissTxt", &v.soundMissTxt},
                 std::pair{"positionPercentageTxt", &v.positionPercentageTxt},
                 std::pair{"positionCorrectTxt", &v.positionCorrectTxt},
                 std::pair{"positionIncorrectTxt", &v.positionIncorrectTxt},
                 std::pair{"positionMissTxt", &v.positionMissTxt}, std::pair{"nLevelTxt", &v.nLevelTxt},
                 std::pair{"durationTxt", &v.durationTxt}, std::pair{"intervalTxt", &v.intervalTxt},
                 std::pair{"playTxt", &v.playTxt}}) {
            f.Ref(key, *label);
        }
        f.Ref("scoreFill", v.scoreFill);
        for (auto [key, button] : {std::pair{"playBtn", &v.playBtn},
                 std::pair{"playBtnIfLevelChange", &v.playBtnIfLevelChange}, std::pair{"shareBtn", &v.shareBtn},
                 std::pair{"homeBtn", &v.homeBtn}, std::pair{"settingBtn", &v.settingBtn}}) {
            f.Ref(key, *button);
        }
        f.Ref("rankChecker", v.rankChecker);
        f.Object("effectPerfect", v.effectPerfect);
        f.Object("percentUnit", v.percentUnit);
        f.Ref("playImg", v.playImg);
        v.state = Sprites(f, "state");
        v.passedColor = f.Color("passedColor", v.passedColor);
        v.failedColor = f.Color("failedColor", v.failedColor);
    });
    ComponentRegistry::Register<RadialFill>("RadialFill", [](RadialFill& r, FieldReader& f) {
        r.duration = f.Float("duration", r.duration);
        f.Ref("fill", r.fill);
    });
    ComponentRegistry::Register<ShareComponent>("ShareComponent", [](ShareComponent& c, FieldReader& f) {
        f.Ref("shareBtn", c.shareBtn);
        c.shareName = f.String("shareName", c.shareName);
    });
}
