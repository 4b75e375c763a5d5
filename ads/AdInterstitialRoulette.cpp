/*
 * Puts a random draw in front of the interstitial. A request draws and remembers the result; the
 * load and the later show both follow it, so a skipped draw costs no load and its show completes
 * at once.
 */
#include "ads/AdInterstitialRoulette.h"

#include <memory>
#include <stdexcept>

#include "platform/core/AppConfig.h"
#include "platform/core/Random.h"
#include "platform/core/SeededRandom.h"

AdInterstitialRoulette::AdInterstitialRoulette() : AdInterstitialRoulette(0, 2) {}

// The generator is shared because std::function copies its target: all copies then advance one
// random sequence.
AdInterstitialRoulette::AdInterstitialRoulette(int min, int max)
    : AdInterstitialRoulette(min, max,
          [random = std::make_shared<SeededRandom>(Random::Entropy())](int lo, int hi) { return random->Next(lo, hi); })
{}

AdInterstitialRoulette::AdInterstitialRoulette(int min, int max, Generator generator)
    : _probabilities(std::move(generator)), _minProbability(min), _maxProbability(max)
{}

void AdInterstitialRoulette::CalculateProbability()
{
    const auto forced = AppConfig::GetString("ads.interstitial.draw", "");
    if (forced == "show") {
        _shouldDisplayAd = true;
    } else if (forced == "skip") {
        _shouldDisplayAd = false;
    } else if (forced.empty()) {
        // Only a drawn 1 shows the ad: (0, 2) yields 0 or 1, one in two, and (0, 5) would give one
        // in five. A range without 1 never shows it.
        _shouldDisplayAd = _probabilities(_minProbability, _maxProbability) == 1;
    } else {
        throw std::runtime_error("the configuration value ads.interstitial.draw (" +
            AppConfig::EnvironmentName("ads.interstitial.draw") + ") is \"" + forced + "\"; use show, skip or nothing");
    }
}

void AdInterstitialRoulette::InternalRequestAd()
{
    CalculateProbability();
    if (_shouldDisplayAd) {
        AdInterstitial::InternalRequestAd();
    }
}

void AdInterstitialRoulette::InternalShowAd()
{
    if (_shouldDisplayAd) {
        AdInterstitial::InternalShowAd();
    } else {
        // A skipped show still completes, since callers such as ResultAdGate wait for the
        // completion before moving on.
        Complete(AdState::Invalid, "");
    }
}

void AdInterstitialRoulette::InternalDestAd() { Complete(AdState::AdClosed, ""); }
