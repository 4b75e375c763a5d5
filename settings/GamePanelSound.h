#pragma once

#include <functional>

class GamePanelSliderEvents;
class Slider;
struct PointerEventData;

// What the game panel's controls share: their sounds and how a slider is wired.
class GamePanelSound {
public:
    // Letting go of a slider: the swipe once, at pitch 2, over what still sounds.
    static void PlaySlideEnd();

    // Sets the slider to its first value, then listens: opening a panel stores nothing.
    static void BindSlider(Slider* slider, GamePanelSliderEvents* events, float value,
        std::function<void(float)> onChange, std::function<void(PointerEventData&, float)> onRelease);
};
