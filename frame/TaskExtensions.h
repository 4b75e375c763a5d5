#pragma once

#include <exception>
#include <functional>
#include <string>

#include "platform/core/Async.h"
#include "platform/core/Log.h"
#include "platform/core/Task.h"
#include "platform/core/TimeoutException.h"

class TaskExtensions {
public:
    // Waits for `task` for at most `milliseconds` and reports whether it finished in
    // time. The limit ends only the wait. A task that fails reports false too, so the
    // caller is never left waiting; its error goes to the log.
    template <class T>
    static void AttachTimeout(Task<T> task, int milliseconds, std::function<void(bool)> callback)
    {
        Wait(std::move(task), milliseconds, std::move(callback)).Forget();
    }

private:
    template <class T>
    static Task<void> Wait(Task<T> task, int milliseconds, std::function<void(bool)> callback)
    {
        bool inTime = false;
        try {
            co_await Async::Timeout(std::move(task), milliseconds / 1000.0);
            inTime = true;
        } catch (const TimeoutException&) {
        } catch (const std::exception& e) {
            Log::Error(std::string("A step waited for with a time limit failed: ") + e.what());
        } catch (...) {
            Log::Error("A step waited for with a time limit failed");
        }
        if (callback) {
            callback(inTime);
        }
    }
};
