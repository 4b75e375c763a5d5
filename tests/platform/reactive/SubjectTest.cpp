/*
 * Pins down how a subject calls its handlers, above all when a handler changes, completes or
 * destroys the subject while a value is being published. Handlers append to a list or raise a
 * counter, so the final comparison shows who was called and, with the list, in what order.
 * Publishing is synchronous, so no frames or waits are needed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/reactive/Subject.h"

TEST(Subject, PublishesSynchronouslyInSubscriptionOrderUntilDisposed)
{
    Subject<int> subject;
    std::vector<std::string> seen;
    auto first = subject.Subscribe([&](const int& v) { seen.push_back("a" + std::to_string(v)); });
    // A handle that is dropped does not end its subscription.
    subject.Subscribe([&](const int& v) { seen.push_back("b" + std::to_string(v)); });

    subject.OnNext(1);
    first->Dispose();
    // A repeated dispose does nothing; in particular it must not remove the other subscription,
    // which still hears 2.
    first->Dispose();
    subject.OnNext(2);

    EXPECT_EQ(seen, (std::vector<std::string>{"a1", "b1", "b2"}));
}

TEST(Subject, HandlersMayChangeTheSubscriptionsDuringAPublish)
{
    Subject<int> subject;
    std::vector<std::string> seen;
    // Declared ahead of the first handler, which captures it by reference, and filled in before
    // the first publish, when that handler dereferences it.
    std::shared_ptr<IDisposable> third;
    subject.Subscribe([&](const int& v) {
        seen.push_back("a" + std::to_string(v));
        // Only the first value changes the subscriptions; otherwise the second publish would add
        // one more late handler.
        if (v == 1) {
            third->Dispose();
            subject.Subscribe([&](const int& w) { seen.push_back("late" + std::to_string(w)); });
        }
    });
    subject.Subscribe([&](const int& v) { seen.push_back("b" + std::to_string(v)); });
    third = subject.Subscribe([&](const int& v) { seen.push_back("c" + std::to_string(v)); });

    subject.OnNext(1);
    subject.OnNext(2);

    // The disposed one hears nothing more; the one added mid-publish starts with the next value.
    EXPECT_EQ(seen, (std::vector<std::string>{"a1", "b1", "a2", "b2", "late2"}));
}

TEST(Subject, SurvivesAHandlerThatDestroysIt)
{
    auto subject = std::make_unique<Subject<int>>();
    int calls = 0;
    subject->Subscribe([&](const int&) {
        ++calls;
        // OnNext is still running when this destroys the subject, and the second handler must be
        // called all the same. The publish therefore cannot lean on the subject's own members
        // after calling a handler.
        subject.reset();
    });
    subject->Subscribe([&](const int&) { ++calls; });
    subject->OnNext(1);
    EXPECT_EQ(calls, 2);
}

TEST(Subject, CompletionEndsTheStream)
{
    Subject<int> subject;
    std::vector<std::string> seen;
    subject.Subscribe([&](const int& v) { seen.push_back(std::to_string(v)); }, [&] { seen.push_back("done"); });
    subject.OnNext(1);
    subject.OnCompleted();
    subject.OnCompleted();
    subject.OnNext(2);
    // Subscribing after the end gives the completion at once and no value.
    subject.Subscribe([&](const int&) { seen.push_back("late value"); }, [&] { seen.push_back("late done"); });

    EXPECT_EQ(seen, (std::vector<std::string>{"1", "done", "late done"}));
    EXPECT_FALSE(subject.HasObservers());
}

TEST(Subject, CompletingFromAHandlerStopsThePublish)
{
    Subject<int> subject;
    std::vector<std::string> seen;
    subject.Subscribe([&](const int&) {
        seen.push_back("a");
        subject.OnCompleted();
    });
    // Completion overtakes the value: this handler never gets the 1 but is told of the end. The
    // first handler passed no completion callback, so it adds nothing more.
    subject.Subscribe([&](const int&) { seen.push_back("b"); }, [&] { seen.push_back("b done"); });
    subject.OnNext(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b done"}));
}
