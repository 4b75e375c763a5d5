#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/tween/TweenBody.h"

// A time line of tweens and callbacks. Its children are placed at fixed times and
// driven by it; a child's delay and loops are part of the room it takes. The sequence's
// own time line runs at an even pace: eases belong to its tweens.
class SequenceBody : public TweenBody {
public:
    SequenceBody() { SetEase(Ease::Linear); }

    void Append(std::shared_ptr<TweenBody> child);
    void Join(std::shared_ptr<TweenBody> child);
    void Insert(double at, std::shared_ptr<TweenBody> child);
    void AppendInterval(double seconds);
    void AppendCallback(std::function<void()> callback);

    int KillTarget(const void* target, bool complete) override;
    void Release() override;
    void Lock() override;

protected:
    void RenderAt(int loop, double local, bool backward, bool fire) override;
    void Apply(double) override {}
    void OnDeath() override;

private:
    struct Item {
        double start = 0;
        double span = 0;
        std::shared_ptr<TweenBody> tween; // null for a callback
        std::function<void()> callback;
        bool fired = false;
    };

    void Add(double at, std::shared_ptr<TweenBody> child);
    void CheckOpen() const;
    void BeginForwardPass(int loop);
    // Moves the play head, stopping at every child's start and end on the way so that
    // callbacks run in time order.
    void MoveTo(double to, bool fire);
    void ApplyAt(double at, bool forward, bool fire);

    std::vector<Item> _items;
    double _end = 0;
    double _lastStart = 0;
    int _loop = -1;
    bool _loopBackward = false;
    double _head = -1; // before the start
};
