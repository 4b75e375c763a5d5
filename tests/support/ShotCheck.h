#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/render/Pixels.h"

class GameObject;
class HeadlessApp;

// What a picture for review must show, checked without a reference picture, so that a
// change of look does not break it: that something is drawn, that the objects a test
// names are drawn in their colours, and that the labels read in the language in use.
class ShotCheck {
public:
    // Writes the picture into the build's screenshots folder and reads it back.
    static Pixels Take(HeadlessApp& app, const std::filesystem::path& name);

    // More than a plain fill.
    static ::testing::AssertionResult NotBlank(const Pixels& picture);
    // Somewhere inside the object's box the picture has its label's or image's colour, a
    // translucent one over anything.
    static ::testing::AssertionResult ShowsColourOf(const Pixels& picture, const GameObject& object);
    // No visible label under the root reads a text of another language, and at least one
    // reads a text that only the language in use writes that way.
    static ::testing::AssertionResult ReadsInLanguage(const GameObject& root);
};
