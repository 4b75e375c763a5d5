#include "session/SessionComponents.h"

#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "session/AnswerButton.h"
#include "session/AnswerKeyInput.h"
#include "session/CellView.h"
#include "session/MainTimerView.h"
#include "session/MainView.h"
#include "session/PauseView.h"
#include "session/QuestionView.h"
#include "session/ResultView.h"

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
    ComponentRegistry::Register<ResultView>("ResultView");
}
