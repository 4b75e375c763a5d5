#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/reactive/Disposable.h"
#include "platform/reactive/IObservable.h"
#include "platform/reactive/Subscription.h"

// A stream with a publish operation. Values reach the subscribers synchronously, in
// subscription order. Main thread only.
template <class T>
class Subject final : public IObservable<T> {
public:
    Subject() : _state(std::make_shared<State>()) {}
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;

    // Ignored once the subject has completed.
    void OnNext(const T& value)
    {
        auto& s = *_state;
        if (s.completed) {
            return;
        }
        // Subscribers added by a handler wait for the next value.
        const std::size_t count = s.observers.size();
        Dispatch guard(_state);
        // Index, not reference: a handler may subscribe and grow the list.
        for (std::size_t i = 0; i < count && !s.completed; ++i) {
            // Asked first: a subscription whose owner has gone removes itself here.
            if (s.observers[i].active && s.observers[i].subscription->IsLive() && s.observers[i].onNext) {
                s.observers[i].onNext(value);
            }
        }
    }

    void OnCompleted()
    {
        auto& s = *_state;
        if (s.completed) {
            return;
        }
        s.completed = true;
        Dispatch guard(_state);
        // Handlers stay stored until the dispatch ends, since one of them may be running.
        for (std::size_t i = 0; i < s.observers.size(); ++i) {
            if (!s.observers[i].active) {
                continue;
            }
            const bool live = s.observers[i].subscription->IsLive();
            s.observers[i].active = false;
            if (live && s.observers[i].onCompleted) {
                s.observers[i].onCompleted();
            }
        }
    }

    // Subscribing to a completed subject reports completion at once.
    std::shared_ptr<IDisposable> Subscribe(
        std::function<void(const T&)> onNext, std::function<void()> onCompleted = {}) override
    {
        auto& s = *_state;
        if (s.completed) {
            if (onCompleted) {
                onCompleted();
            }
            return Disposable::Empty();
        }
        const std::uint64_t id = s.nextId++;
        std::weak_ptr<State> weak = _state;
        auto subscription = std::make_shared<Subscription>([weak, id] {
            if (auto state = weak.lock()) {
                state->Remove(id);
            }
        });
        s.observers.push_back(Observer{id, true, subscription, std::move(onNext), std::move(onCompleted)});
        return subscription;
    }

    bool HasObservers() const
    {
        for (const auto& observer : _state->observers) {
            if (observer.active && !observer.subscription->IsEnded()) {
                return true;
            }
        }
        return false;
    }

private:
    struct Observer {
        std::uint64_t id;
        bool active;
        std::shared_ptr<Subscription> subscription;
        std::function<void(const T&)> onNext;
        std::function<void()> onCompleted;
    };

    struct State {
        std::vector<Observer> observers;
        std::uint64_t nextId = 1;
        int dispatching = 0;
        bool completed = false;

        void Remove(std::uint64_t id)
        {
            for (std::size_t i = 0; i < observers.size(); ++i) {
                if (observers[i].id != id) {
                    continue;
                }
                if (dispatching > 0) {
                    // Erasing would shift the list under a running dispatch.
                    observers[i].active = false;
                } else {
                    observers.erase(observers.begin() + static_cast<std::ptrdiff_t>(i));
                }
                return;
            }
        }

        void Compact()
        {
            std::erase_if(observers, [](const Observer& o) { return !o.active; });
        }
    };

    // Keeps the state alive through a dispatch, even when a handler destroys the subject.
    struct Dispatch {
        std::shared_ptr<State> state;
        explicit Dispatch(std::shared_ptr<State> s) : state(std::move(s)) { ++state->dispatching; }
        ~Dispatch()
        {
            if (--state->dispatching == 0) {
                state->Compact();
            }
        }
    };

    std::shared_ptr<State> _state;
};
