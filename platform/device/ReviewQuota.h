#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

// How often the store agrees to show its rating card, kept as a store does: at most
// `maxShows` cards in any `periodDays` days, at least `minDaysBetween` days apart, and
// never again once the player has rated. It lives in a file of the data folder, as
// the store's own record of this install. Times are wall-clock seconds.
class ReviewQuota {
public:
    int maxShows = 3;
    double periodDays = 365;
    double minDaysBetween = 0;

    // From "device.review.maxShows", "device.review.periodDays", "device.review.minDaysBetween".
    static ReviewQuota FromConfig();

    bool Allows(std::int64_t nowSeconds) const;
    void RecordShown(std::int64_t nowSeconds);
    void RecordRated(int stars);
    int Rating() const { return _rating; }
    const std::vector<std::int64_t>& Shown() const { return _shown; }

    // A damaged or missing file starts afresh, as does one holding a time no clock
    // gives (before 1970, past 2200) or a rating beyond five stars.
    void Load(const std::filesystem::path& file);
    void Save(const std::filesystem::path& file) const;
    // "device/review.json" in the persistent data folder.
    static std::filesystem::path FilePath();
    static std::int64_t NowSeconds();

    static constexpr std::int64_t LATEST_SECONDS = 7258118400; // 2200-01-01
    static constexpr int MAX_STARS = 5;

private:
    std::vector<std::int64_t> _shown;
    int _rating = 0;
};
