/*
 * Ties each session component class to the name the registry knows it by, so that a component can
 * be made from a name in a template. Each line pairs one type with one string.
 */
#include "session/SessionComponents.h"

#include "platform/scene/ComponentRegistry.h"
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

void SessionComponents::Register()
{
    // The string stands apart from the C++ class name: renaming a class leaves the registered name
    // as it was.
    ComponentRegistry::Register<MainView>("MainView");
    ComponentRegistry::Register<QuestionView>("QuestionView");
    ComponentRegistry::Register<CellView>("CellView");
    ComponentRegistry::Register<AnswerButton>("AnswerButton");
    ComponentRegistry::Register<MainTimerView>("MainTimerView");
    ComponentRegistry::Register<AnswerKeyInput>("AnswerKeyInput");
    ComponentRegistry::Register<PauseView>("PauseView");
    ComponentRegistry::Register<ResultView>("ResultView");
    ComponentRegistry::Register<RadialFill>("RadialFill");
    ComponentRegistry::Register<ShareComponent>("ShareComponent");
}
