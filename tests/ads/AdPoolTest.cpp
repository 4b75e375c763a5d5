/*
 * Checks how the ad pool stores and finds ads, using ads that count their requests. The first ad
 * under a key holds, a key without an ad gives null, and asking for the wrong type throws. Both
 * tests use the one shared pool and neither clears it.
 */
#include <memory>
#include <string>
#include <typeinfo>

#include <gtest/gtest.h>

#include "ads/AdPool.h"

namespace {

// Empty types that serve only to make two different kinds of ad.
struct Strip {};
struct Cover {};

// An ad that only counts what it is asked.
template <typename T>
class CountingAd : public IAdBase<T> {
public:
    explicit CountingAd(int* requests) : _requests(requests) {}
    const typename IAdBase<T>::CompleteAction& OnComplete() const override { return _onComplete; }
    void SetOnComplete(typename IAdBase<T>::CompleteAction a) override { _onComplete = std::move(a); }
    std::shared_ptr<T> Ad() const override { return nullptr; }
    void RequestAd() override { ++*_requests; }
    void ShowAd() override {}
    void HideAd() override {}
    void DestAd() override {}
    void SetConfiguration() override {}

private:
    // Points at a local of the test, so requests may be made only while that test runs.
    int* _requests;
    typename IAdBase<T>::CompleteAction _onComplete;
};

TEST(AdPool, TheFirstAdUnderAKeyStaysAndTheLaterOneIsNeverRequested)
{
    auto& pool = AdPool::instance();
    int first = 0;
    int second = 0;
    pool.SetAd<Strip>("ad_setting", std::make_unique<CountingAd<Strip>>(&first));
    // The address is remembered to show that the second registration does not replace the ad.
    IAdBase<>* kept = pool["ad_setting"];
    pool.SetAd<Strip>("ad_setting", std::make_unique<CountingAd<Strip>>(&second));
    EXPECT_EQ(pool["ad_setting"], kept);
    pool["ad_setting"]->RequestAd();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(&AdPool::instance(), &pool);
}

TEST(AdPool, LookUps)
{
    auto& pool = AdPool::instance();
    int requests = 0;
    pool.SetAd<Strip>("ad_help", std::make_unique<CountingAd<Strip>>(&requests));
    pool.SetAd<Cover>(AdPool::RESULT_AD, nullptr);

    EXPECT_EQ(pool["never_registered"], nullptr);
    EXPECT_EQ(pool.GetAd<Strip>("never_registered"), nullptr);
    EXPECT_EQ(pool.GetAd<Cover>(AdPool::RESULT_AD), nullptr) << "a key that holds nothing";
    EXPECT_NE(pool.GetAd<Strip>("ad_help"), nullptr);
    // The key holds a Strip ad, so asking for a Cover throws, where a missing ad would give null.
    EXPECT_THROW(pool.GetAd<Cover>("ad_help"), std::bad_cast);
}

} // namespace
