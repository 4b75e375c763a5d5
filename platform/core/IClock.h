#pragma once

// A source of seconds for the frame loop; the window uses real time, tests and
// scripted runs a virtual clock that moves one fixed frame at a time.
class IClock {
public:
    virtual ~IClock() = default;
    // Seconds since the clock was made.
    virtual double Now() = 0;
    // Called once at the start of every frame.
    virtual void BeginFrame() {}
    virtual bool IsVirtual() const = 0;
};
