#pragma once

#include "core/scheduler.h"

#include <vector>

namespace vodash {

// Virtual time for tests: nothing fires until advance() moves the clock, and then every due
// timer fires in the order of its due time (ties in the order they were armed). A timer armed
// or re-armed from inside a handler is honoured within the same advance().
class ManualScheduler final : public Scheduler {
public:
    ManualScheduler();
    ~ManualScheduler() override;

    std::unique_ptr<Timer> createTimer(std::function<void()> onTimeout,
                                       bool singleShot = false) override;
    qint64 nowMs() const override { return m_now; }

    void advance(qint64 ms);
    // Advances to the next due timer (if any within maxMs) and fires it; returns whether one fired.
    bool runNext(qint64 maxMs);
    int activeTimerCount() const;

    class ManualTimer;

private:
    friend class ManualTimer;
    void arm(ManualTimer* t);
    void forget(ManualTimer* t);
    ManualTimer* nextDue(qint64 limit) const;

    qint64 m_now = 0;
    quint64 m_sequence = 0;
    std::vector<ManualTimer*> m_timers;
};

} // namespace vodash
