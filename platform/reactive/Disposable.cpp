#include "platform/reactive/Disposable.h"

namespace {

class ActionDisposable final : public IDisposable {
public:
    explicit ActionDisposable(std::function<void()> dispose) : _dispose(std::move(dispose)) {}

    void Dispose() override
    {
        // Moved out first so that a dispose action that disposes again finds nothing.
        auto dispose = std::move(_dispose);
        _dispose = nullptr;
        if (dispose) {
            dispose();
        }
    }

private:
    std::function<void()> _dispose;
};

} // namespace

std::shared_ptr<IDisposable> Disposable::Create(std::function<void()> dispose)
{
    return std::make_shared<ActionDisposable>(std::move(dispose));
}

std::shared_ptr<IDisposable> Disposable::Empty() { return std::make_shared<ActionDisposable>(nullptr); }
