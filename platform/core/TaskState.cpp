/*
 * Takes a step from pending to done or abandoned and settles what becomes of its continuations:
 * Finish runs them in the order they were added, Abandon drops them. Fail records the error before
 * finishing, Rethrow passes it to a reader and marks it observed, and the destructor reports a
 * failure left unobserved.
 */
#include "platform/core/TaskState.h"

#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/core/OperationCanceledException.h"

namespace {

TaskStateBase::UnobservedFailureHandler& Handler()
{
    static TaskStateBase::UnobservedFailureHandler handler;
    return handler;
}

} // namespace

void TaskStateBase::SetUnobservedFailureHandler(UnobservedFailureHandler handler) { Handler() = std::move(handler); }

TaskStateBase::~TaskStateBase()
{
    if (_done && _error && !_canceled && !_observed) {
        try {
            std::rethrow_exception(_error);
        } catch (const std::exception& e) {
            if (Handler() && Handler()(e)) {
                return;
            }
            Log::Error(std::string("An asynchronous step failed: ") + e.what());
        } catch (...) {
            Log::Error("An asynchronous step failed with an unknown error");
        }
    }
}

void TaskStateBase::OnDone(std::function<void()> continuation)
{
    if (_done) {
        continuation();
        return;
    }
    if (_abandoned) {
        return; // dropped here, unrun
    }
    _continuations.push_back(std::move(continuation));
}

void TaskStateBase::Abandon()
{
    if (_done || _abandoned) {
        return;
    }
    // Set before the continuations are freed, so that one added by their destructors is dropped in
    // OnDone instead of stored.
    _abandoned = true;
    // Dropping them may free what holds this step; nothing of it is touched afterwards.
    auto continuations = std::move(_continuations);
    _continuations.clear();
}

void TaskStateBase::Fail(std::exception_ptr error)
{
    _error = error;
    try {
        // An exception_ptr shows its type only when rethrown; a cancellation is told from a
        // failure here.
        std::rethrow_exception(error);
    } catch (const OperationCanceledException&) {
        _canceled = true;
    } catch (...) {}
    Finish();
}

void TaskStateBase::Rethrow()
{
    _observed = true;
    if (!_done) {
        throw std::logic_error("the result of an unfinished step was read");
    }
    if (_error) {
        std::rethrow_exception(_error);
    }
}

void TaskStateBase::Finish()
{
    if (_done) {
        throw std::logic_error("an asynchronous step finished twice");
    }
    // Set before the loop, so a continuation added while it runs is called at once.
    _done = true;
    // The loop uses only this local list, so a continuation may release the step's last owner.
    auto continuations = std::move(_continuations);
    _continuations.clear();
    for (auto& c : continuations) {
        c();
    }
}
