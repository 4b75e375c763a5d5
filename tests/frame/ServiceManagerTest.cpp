/*
 * Registers counters with the service registry and checks which object Resolve then returns.
 * Register either constructs the implementation or takes a finished instance, and a later
 * registration changes only what is resolved from then on.
 */
#include <gtest/gtest.h>

#include <memory>

#include "frame/RepositoryImpl.h"
#include "frame/ServiceManager.h"

namespace {

class ICounter : public virtual IRepository {
public:
    virtual int Next() = 0;
};

// Never registered here, so resolving it shows that an unknown service gives null.
class IOther : public virtual IRepository {};

// Never reset, so the test that expects exactly 1 has to be the first in the process to construct
// a Counter.
int g_constructed = 0;

class Counter : public RepositoryImpl, public ICounter {
public:
    Counter() { ++g_constructed; }
    int Next() override { return ++_value; }

private:
    int _value = 0;
};

} // namespace

TEST(ServiceManager, RegisterCreatesAtOnceAndResolveReturnsThatInstance)
{
    ServiceManager::Register<ICounter, Counter>();
    EXPECT_EQ(g_constructed, 1);
    auto a = ServiceManager::Resolve<ICounter>();
    auto b = ServiceManager::Resolve<ICounter>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(g_constructed, 1);
    EXPECT_EQ(ServiceManager::Resolve<IOther>(), nullptr);
}

TEST(ServiceManager, ASecondRegistrationReplacesButEarlierHoldersKeepTheirs)
{
    ServiceManager::Register<ICounter, Counter>();
    auto first = ServiceManager::Resolve<ICounter>();
    first->Next();
    ServiceManager::Register<ICounter, Counter>();
    auto second = ServiceManager::Resolve<ICounter>();
    EXPECT_NE(first, second);
    // This one had counted to 1 before it was replaced, so 2 shows that it kept its state, while
    // the new one starts afresh.
    EXPECT_EQ(first->Next(), 2); // still alive and usable
    EXPECT_EQ(second->Next(), 1);
}

TEST(ServiceManager, AGivenInstanceStandsInForTheService)
{
    auto mock = std::make_shared<Counter>();
    ServiceManager::Register<ICounter>(std::static_pointer_cast<ICounter>(mock));
    // ICounter is not the first base of Counter, so the two addresses can differ, and the pointer
    // is converted before it is compared.
    EXPECT_EQ(ServiceManager::Resolve<ICounter>().get(), static_cast<ICounter*>(mock.get()));
}
