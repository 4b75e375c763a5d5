#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/render/Pixels.h"

// Compares a drawn picture with a reference, allowing small differences from rounding.
struct ImageComparison {
    bool sameSize = false;
    int largestDifference = 0;
    // Share of pixels where some channel differs by more than the tolerance.
    double differingShare = 0;

    std::string Describe() const;
};

class ImageCompare {
public:
    static ImageComparison Compare(const Pixels& actual, const Pixels& expected, int channelTolerance);

    // Checks the picture against the reference file in a test folder of the source tree.
    // On a mismatch (or a missing reference) the picture is written next to the build as
    // NAME.actual.png; with BRIMVALE_UPDATE_REFERENCE set, the reference is written instead.
    static ::testing::AssertionResult MatchesReference(const Pixels& actual, const std::string& referenceName,
        int channelTolerance = 8, double allowedShare = 0.002, const std::string& testFolder = "tests/platform/render");
};
