#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>

namespace vodash {

// A main-thread timer. Repeating by default, like the controls' timers the program is built
// around; a handler that wants one shot stops it or asks for a single-shot timer.
class Timer {
public:
    virtual ~Timer() = default;
    virtual void start(int intervalMs) = 0;
    virtual void start() = 0; // with the current interval
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    virtual void setInterval(int intervalMs) = 0;
    virtual int interval() const = 0;
};

// Every timer of the program comes from here, so that tests can run hours of link timing in
// microseconds (ManualScheduler) while the real program uses precise Qt timers.
class Scheduler {
public:
    virtual ~Scheduler() = default;
    virtual std::unique_ptr<Timer> createTimer(std::function<void()> onTimeout,
                                               bool singleShot = false) = 0;
    // Monotonic milliseconds since an arbitrary start.
    virtual qint64 nowMs() const = 0;
};

// The event loop's timers, to the nanosecond where the system allows (a timer file descriptor
// on Linux), else QTimer with Qt::PreciseTimer: the link's 1, 60, 300 and 500 ms must not drift.
class QtScheduler final : public Scheduler {
public:
    QtScheduler();
    ~QtScheduler() override;
    std::unique_ptr<Timer> createTimer(std::function<void()> onTimeout, bool singleShot) override;
    qint64 nowMs() const override;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace vodash
