#pragma once

#include <map>
#include <memory>
#include <string>
#include <typeinfo>

#include "ads/IAdBase.h"

// The ads of the run by key: the first ad registered under a key stays for the whole
// process and serves every later visit of its screen. Main thread only.
class AdPool {
public:
    static constexpr const char* RESULT_AD = "result_ad";
    static constexpr const char* AD_LEADERBOARD = "ad_leaderboard";

    static AdPool& instance();

    // The ad under the key, or null.
    IAdBase<>* operator[](const std::string& key) const
    {
        auto it = _ads.find(key);
        return it == _ads.end() ? nullptr : it->second.get();
    }

    // Keeps the ad only when the key is free; a later ad for the same key is dropped.
    template <typename T>
    void SetAd(const std::string& key, std::unique_ptr<IAdBase<T>> ad)
    {
        if (!_ads.count(key)) {
            _ads.emplace(key, std::move(ad));
        }
    }

    // The ad under the key as its own kind; null when absent, std::bad_cast when the
    // key holds another kind.
    template <typename T>
    IAdBase<T>* GetAd(const std::string& key) const
    {
        IAdBase<>* found = (*this)[key];
        if (!found) {
            return nullptr;
        }
        if (auto* typed = dynamic_cast<IAdBase<T>*>(found)) {
            return typed;
        }
        throw std::bad_cast();
    }

private:
    AdPool() = default;

    std::map<std::string, std::unique_ptr<IAdBase<>>> _ads;
};
