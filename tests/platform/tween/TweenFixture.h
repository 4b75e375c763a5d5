#pragma once

#include <gtest/gtest.h>

#include "platform/core/EngineTime.h"
#include "platform/core/FrameLoop.h"
#include "platform/tween/TweenManager.h"

// Small value types of the kind tweens move: vectors and colours with the usual sums.
struct Vec3 {
    float x = 0, y = 0, z = 0;
    Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float f) const { return {x * f, y * f, z * f}; }
    bool operator==(const Vec3&) const = default;
};

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
    Rgba operator+(const Rgba& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    Rgba operator-(const Rgba& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    Rgba operator*(float f) const { return {r * f, g * f, b * f, a * f}; }
    bool operator==(const Rgba&) const = default;
};

// Virtual time at 60 frames a second, with the first frame (time 0) already run, so a
// tween made in a test counts from time 0.
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FrameLoop::UseVirtualClock(60);
        FrameLoop::RunFrame();
    }

    void TearDown() override { TweenManager::Clear(); }

    static void Frames(int count) { FrameLoop::RunFrames(count); }
    static double Now() { return EngineTime::Time(); }
};
