#pragma once

#include "online/Score.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

class Button;
class FieldReader;
class Image;
class Text;

// The details of one leaderboard row: points, accuracy of each channel with its ring,
// and the session settings the row was played with.
class PopupScoreInfo : public Component {
public:
    Handle<Text> score;
    Handle<Text> scorePercentage;
    Handle<Text> nLevel;
    Handle<Text> duration;
    Handle<Text> interval;
    Handle<Text> soundPercentage;
    Handle<Text> positionPercentage;
    // Ring gauges: filled images whose fill runs from 0 to the fraction.
    Handle<Image> scoreRadial;
    Handle<Image> soundRadial;
    Handle<Image> positionRadial;
    Handle<Button> okBtn;
    float fillDuration = 1.5f;

    void OnClickOk();
    void Init(const Score& temp);

    void ReadFields(FieldReader& fields);

protected:
    void Awake() override;

private:
    void Fill(const Handle<Image>& gauge, float percent);
};
