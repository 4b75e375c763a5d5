/*
 * Compares a rendered picture with a stored PNG and turns the outcome into a test result. Compare
 * measures the difference pixel by pixel, and MatchesReference decides whether it is small enough,
 * or rewrites the reference when asked to. On a failure the actual picture is saved in the working
 * directory for a look by eye.
 */
#include <gtest/gtest.h>

#include "tests/support/ImageCompare.h"

#include <cstdlib>
#include <sstream>

std::string ImageComparison::Describe() const
{
    std::ostringstream out;
    // After a size mismatch no pixels were compared, so the share and the largest difference would
    // mean nothing.
    if (!sameSize) {
        return "the sizes differ";
    }
    out << differingShare * 100 << "% of pixels differ, by up to " << largestDifference;
    return out.str();
}

ImageComparison ImageCompare::Compare(const Pixels& actual, const Pixels& expected, int channelTolerance)
{
    ImageComparison result;
    result.sameSize = actual.Width() == expected.Width() && actual.Height() == expected.Height();
    if (!result.sameSize) {
        return result;
    }
    std::size_t differing = 0;
    const std::uint8_t* a = actual.Data();
    const std::uint8_t* e = expected.Data();
    std::size_t count = static_cast<std::size_t>(actual.Width()) * actual.Height();
    for (std::size_t i = 0; i < count; ++i) {
        int worst = 0;
        for (int c = 0; c < 4; ++c) {
            // A pixel is judged by its worst channel: differences of 0, 3, 1 and 0 give 3, which
            // counts as one differing pixel under a tolerance of 2. The casts to int let the
            // subtraction go below zero.
            worst = std::max(worst, std::abs(int(a[i * 4 + c]) - int(e[i * 4 + c])));
        }
        // Kept for pixels within the tolerance too, so it can be above zero while the share is 0.
        result.largestDifference = std::max(result.largestDifference, worst);
        if (worst > channelTolerance) {
            ++differing;
        }
    }
    // Two empty pictures of the same size have a share of 0, which avoids dividing by zero.
    result.differingShare = count ? static_cast<double>(differing) / count : 0;
    return result;
}

::testing::AssertionResult ImageCompare::MatchesReference(const Pixels& actual, const std::string& referenceName,
    int channelTolerance, double allowedShare, const std::string& testFolder)
{
    const char* source = std::getenv("BRIMVALE_TEST_SOURCE_DIR");
    // Run by hand, the test finds the source tree the build was configured from; the compiler's
    // own file name may be relative (a compiler cache rewrites it).
    std::filesystem::path root =
        source ? std::filesystem::path(source) : std::filesystem::path(BRIMVALE_TEST_SOURCE_DIR);
    std::filesystem::path folder = root / testFolder;
    std::filesystem::path reference = folder / (referenceName + ".png");
    std::filesystem::path written = std::filesystem::current_path() / (referenceName + ".actual.png");

    // The variable merely has to be set, whatever its value. Nothing is compared then, and the
    // test passes.
    if (std::getenv("BRIMVALE_UPDATE_REFERENCE")) {
        actual.SavePng(reference);
        return ::testing::AssertionSuccess() << "wrote " << reference;
    }
    if (!std::filesystem::exists(reference)) {
        actual.SavePng(written);
        return ::testing::AssertionFailure() << "no reference " << reference << "; the picture is in " << written;
    }
    ImageComparison result = Compare(actual, Pixels::Load(reference), channelTolerance);
    // Both limits are inclusive: with an allowed share of 0.01, 100 differing pixels in 10000
    // still pass.
    if (result.sameSize && result.differingShare <= allowedShare) {
        return ::testing::AssertionSuccess();
    }
    actual.SavePng(written);
    return ::testing::AssertionFailure() << referenceName << ": " << result.Describe() << "; the picture is in "
                                         << written;
}
