/*
 * Counts seconds from its own construction on the steady clock, which changes to the system time
 * never move.
 */
#pragma once

#include <chrono>

#include "platform/core/IClock.h"

class RealClock final : public IClock {
public:
    double Now() override { return std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count(); }
    bool IsVirtual() const override { return false; }

private:
    std::chrono::steady_clock::time_point _start = std::chrono::steady_clock::now();
};
