#pragma once

#include <memory>

#include "platform/core/CancellationTokenSource.h"
#include "platform/core/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

class Button;
class FieldReader;
class Graphic;
class Text;

// One answer button and its feedback: a background flash in the verdict's colour, a
// sound, and a small movement of the icon.
class AnswerButton : public Component {
public:
    void ReadFields(FieldReader& fields);

    Handle<Button> answerBtn;
    // The button's own picture, in the resting colour.
    Handle<Graphic> answerImg;
    Handle<Graphic> answerBgImg;
    Handle<Graphic> answerIconImg;
    Handle<Text> answerTxt;
    Color originalColor = Color::White();
    Color correctColor = Color::FromBytes(34, 160, 107);
    Color wrongColor = Color::FromBytes(229, 72, 77);
    Color timeOverColor = Color::FromBytes(233, 162, 59);
    std::unique_ptr<CancellationTokenSource> tokenSource;

    void InitState();
    void InitShow();
    void ShowCorrect();
    void ShowMiss();
    void ShowTimeOver();
    void SetEnabled(bool enable);

private:
    // The background takes a colour's hue and keeps its own alpha, so a flash that is
    // fading goes on fading in the new colour.
    void SetBackgroundHue(const Color& color);
};
