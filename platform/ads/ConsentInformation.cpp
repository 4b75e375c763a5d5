/*
 * Keeps the consent status, the privacy requirement and the player's answer in one mutex-guarded
 * state backed by a JSON file. Readers go through LoadLocked, which reads the file at first use;
 * Update derives the status from the configuration and the stored answer, and RecordAnswer sets it
 * from a form. Both save through SaveLocked, which needs LoadLocked to have run first, since it
 * writes to the path found there. The privacy requirement is not saved and comes from Update
 * alone.
 */
#include "platform/ads/ConsentInformation.h"

#include <mutex>

#include <nlohmann/json.hpp>

#include "platform/ads/AdsFaults.h"
#include "platform/ads/KitCanvas.h"
#include "platform/ads/KitLog.h"
#include "platform/ads/KitThread.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/JsonText.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Resources.h"

namespace {

struct ConsentState {
    std::mutex mutex;
    std::filesystem::path loadedFrom;
    bool loaded = false;
    ConsentStatus status = ConsentStatus::Unknown;
    PrivacyOptionsRequirementStatus privacy = PrivacyOptionsRequirementStatus::Unknown;
    std::optional<bool> consented; // the player's last answer, if any
};

ConsentState& S()
{
    static ConsentState* s = new ConsentState();
    return *s;
}

// Caller holds the lock. A missing or unreadable file is a first start.
void LoadLocked(ConsentState& s)
{
    const auto path = ConsentInformation::FilePath();
    // The path is part of the cache key, so a changed data folder is read afresh.
    if (s.loaded && s.loadedFrom == path) {
        return;
    }
    // Marked before reading, so a broken file warns once instead of at each query.
    s.loaded = true;
    s.loadedFrom = path;
    s.status = ConsentStatus::Unknown;
    s.privacy = PrivacyOptionsRequirementStatus::Unknown;
    s.consented.reset();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        return;
    }
    try {
        auto j = JsonText::Parse(Resources::ReadFile(path, JsonText::MAX_FILE_BYTES));
        if (auto status = EnumFromName<ConsentStatus>(j.value("status", ""))) {
            s.status = *status;
        }
        if (j.contains("consented") && j["consented"].is_boolean()) {
            s.consented = j["consented"].get<bool>();
        }
    } catch (const std::exception& e) {
        Log::Warning("The stored consent in " + path.string() + " is unreadable and is asked for again: " + e.what());
    }
}

// A failed write is logged and swallowed: the answer still holds in memory for this run, but a
// later start will not know it.
void SaveLocked(const ConsentState& s)
{
    nlohmann::json j{{"status", EnumToName(s.status)}};
    if (s.consented) {
        j["consented"] = *s.consented;
    }
    try {
        std::filesystem::create_directories(s.loadedFrom.parent_path());
        AtomicFile::Write(s.loadedFrom, j.dump(2) + "\n");
    } catch (const std::exception& e) {
        Log::Warning(std::string("The consent answer could not be stored: ") + e.what());
    }
}

} // namespace

std::filesystem::path ConsentInformation::FilePath() { return Paths::PersistentDataPath() / "ads" / "consent.json"; }

// Drops just the flag; the old values stay in place until the next LoadLocked resets them, the
// privacy requirement included.
void ConsentInformation::Reload()
{
    std::lock_guard lock(S().mutex);
    S().loaded = false;
}

ConsentStatus ConsentInformation::GetConsentStatus()
{
    auto& s = S();
    std::lock_guard lock(s.mutex);
    LoadLocked(s);
    return s.status;
}

PrivacyOptionsRequirementStatus ConsentInformation::GetPrivacyOptionsRequirementStatus()
{
    auto& s = S();
    std::lock_guard lock(s.mutex);
    LoadLocked(s);
    return s.privacy;
}

bool ConsentInformation::CanRequestAds()
{
    auto& s = S();
    std::lock_guard lock(s.mutex);
    LoadLocked(s);
    // Obtained with a stored refusal gives false. Obtained without a stored answer, which a
    // configured status can produce, counts as consent.
    return s.status == ConsentStatus::NotRequired ||
        (s.status == ConsentStatus::Obtained && s.consented.value_or(true));
}

void ConsentInformation::Update(const ConsentRequestParameters& parameters, UpdateCallback onUpdated)
{
    KitLog::Call("consent", "Update", {{"tagForUnderAgeOfConsent", parameters.tagForUnderAgeOfConsent}});
    KitCanvas::Install();
    const auto faults = AdsFaults::FromConfig();
    KitThread::Post(faults.consentLatencySeconds, [faults, onUpdated = std::move(onUpdated)] {
        std::optional<FormError> error;
        auto& s = S();
        if (faults.consentUpdateFails) {
            error = FormError("the consent information could not be updated");
        } else {
            std::lock_guard lock(s.mutex);
            LoadLocked(s);
            // A configured status wins over the rules below it. Otherwise, with consent required,
            // a stored answer of false still gives Obtained, and CanRequestAds then returns false;
            // with no stored answer the status becomes Required.
            if (!faults.consentStatus.empty()) {
                s.status = *EnumFromName<ConsentStatus>(faults.consentStatus);
            } else if (!faults.consentRequired) {
                s.status = ConsentStatus::NotRequired;
            } else {
                s.status = s.consented ? ConsentStatus::Obtained : ConsentStatus::Required;
            }
            s.privacy = faults.consentRequired ? PrivacyOptionsRequirementStatus::Required
                                               : PrivacyOptionsRequirementStatus::NotRequired;
            SaveLocked(s);
        }
        // Reached with the lock released, because GetConsentStatus locks the same non-recursive
        // mutex, and so may the callback when it queries the state.
        nlohmann::json details{{"status", EnumToName(GetConsentStatus())}};
        if (error) {
            details["message"] = error->Message();
        }
        KitLog::Callback("consent", "Updated", details);
        if (onUpdated) {
            onUpdated(error);
        }
    });
}

void ConsentInformation::RecordAnswer(bool consented)
{
    auto& s = S();
    std::lock_guard lock(s.mutex);
    LoadLocked(s);
    s.consented = consented;
    // Obtained means that an answer exists, a refusal too.
    s.status = ConsentStatus::Obtained;
    SaveLocked(s);
}
