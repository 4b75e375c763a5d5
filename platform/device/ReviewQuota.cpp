/*
 * Decides from past show times and a rating whether another card may appear, and keeps both in a
 * JSON file. A caller loads the record, asks Allows, then records the show and saves. Save writes
 * the whole record, so without a Load first the earlier shows would be lost. The limits come from
 * the configuration and are not part of the file.
 */
#include "platform/device/ReviewQuota.h"

#include <chrono>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/core/AppConfig.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/JsonText.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Resources.h"
#include "platform/core/WallClock.h"

ReviewQuota ReviewQuota::FromConfig()
{
    // Bounded, so that the count converts to an int and no limit is a nonsense of days.
    constexpr double MOST_SHOWS = 1e6;
    constexpr double MOST_DAYS = 1e5;
    ReviewQuota q;
    q.maxShows = static_cast<int>(AppConfig::GetDouble("device.review.maxShows", q.maxShows, 0, MOST_SHOWS));
    q.periodDays = AppConfig::GetDouble("device.review.periodDays", q.periodDays, 0, MOST_DAYS);
    q.minDaysBetween = AppConfig::GetDouble("device.review.minDaysBetween", q.minDaysBetween, 0, MOST_DAYS);
    return q;
}

bool ReviewQuota::Allows(std::int64_t nowSeconds) const
{
    if (_rating > 0) {
        return false;
    }
    constexpr double DAY = 86400;
    int inPeriod = 0;
    for (std::int64_t at : _shown) {
        // With 3 shows in 365 days, shows 400, 200 and 10 days ago count as 2, so another is
        // allowed; a minDaysBetween of 30 would refuse it because of the last one. A time ahead of
        // the clock has a negative age and refuses even when minDaysBetween is 0.
        const double age = static_cast<double>(nowSeconds - at);
        if (age < periodDays * DAY) {
            ++inPeriod;
        }
        if (age < minDaysBetween * DAY) {
            return false;
        }
    }
    return inPeriod < maxShows;
}

void ReviewQuota::RecordShown(std::int64_t nowSeconds) { _shown.push_back(nowSeconds); }
void ReviewQuota::RecordRated(int stars) { _rating = stars; }

void ReviewQuota::Load(const std::filesystem::path& file)
{
    _shown.clear();
    _rating = 0;
    std::error_code ec;
    // With an error_code a failed check gives false instead of throwing, so it counts as no
    // record.
    if (!std::filesystem::exists(file, ec)) {
        return;
    }
    try {
        const auto j = JsonText::Parse(Resources::ReadFile(file, JsonText::MAX_FILE_BYTES));
        // On a const json, [] with a missing key is undefined, so contains is asked first.
        if (!j.is_object() || !j.contains("shown") || !j["shown"].is_array()) {
            throw std::runtime_error("\"shown\" should be a list of times");
        }
        // Only what a clock can have said: the quota's arithmetic then never overflows.
        for (const auto& at : j["shown"]) {
            auto seconds = JsonText::Integer(at, 0, LATEST_SECONDS);
            if (!seconds) {
                throw std::runtime_error("shown: " + at.dump().substr(0, 40) + " is no time between 1970 and 2200");
            }
            _shown.push_back(*seconds);
        }
        if (j.contains("rating")) {
            auto stars = JsonText::Integer(j["rating"], 0, MAX_STARS);
            if (!stars) {
                throw std::runtime_error("rating: " + j["rating"].dump().substr(0, 40) + " is not 0 to 5 stars");
            }
            _rating = static_cast<int>(*stars);
        }
    } catch (const std::exception& e) {
        // Times read before the bad entry go too, so the record is never half loaded.
        _shown.clear();
        _rating = 0;
        Log::Warning("The review record " + file.string() + " is damaged and starts afresh: " + e.what());
    }
}

void ReviewQuota::Save(const std::filesystem::path& file) const
{
    nlohmann::json j;
    j["shown"] = _shown;
    j["rating"] = _rating;
    try {
        std::filesystem::create_directories(file.parent_path());
        AtomicFile::Write(file, j.dump());
    } catch (const std::exception& e) {
        // The failure ends here, so a launch whose card is already up is not reported as failed.
        Log::Warning(std::string("The review record cannot be kept: ") + e.what());
    }
}

std::filesystem::path ReviewQuota::FilePath() { return Paths::PersistentDataPath() / "device" / "review.json"; }

std::int64_t ReviewQuota::NowSeconds()
{
    // The device's clock, which a headless run stands where it needs and runs on the engine's.
    return std::chrono::duration_cast<std::chrono::seconds>(WallClock::Now().time_since_epoch()).count();
}
