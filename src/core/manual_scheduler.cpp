/*
 * Runs timers on a virtual clock that moves when runNext() or advance() is called. Callers own the
 * timers; the scheduler keeps plain pointers to them, which a timer removes in its destructor.
 * Starting a timer sets its due time and takes a sequence number, and nextDue() picks by these
 * two.
 */
#include "core/manual_scheduler.h"

#include <algorithm>

namespace vodash {

class ManualScheduler::ManualTimer final : public Timer {
public:
    ManualTimer(ManualScheduler* owner, std::function<void()> cb, bool singleShot)
        : m_owner(owner), m_callback(std::move(cb)), m_singleShot(singleShot) {}
    ~ManualTimer() override {
        if (m_owner)
            m_owner->forget(this);
    }
    void start(int intervalMs) override {
        m_interval = std::max(0, intervalMs);
        start();
    }
    void start() override {
        // The scheduler is gone: starting has no effect.
        if (!m_owner)
            return;
        m_active = true;
        m_due = m_owner->m_now + m_interval;
        m_owner->arm(this);
    }
    // A stopped timer stays registered; nextDue() passes over it.
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }
    void setInterval(int intervalMs) override {
        m_interval = std::max(0, intervalMs);
        if (m_active)
            start(); // QTimer restarts an active timer on a new interval
    }
    int interval() const override { return m_interval; }

    ManualScheduler* m_owner;
    std::function<void()> m_callback;
    bool m_singleShot;
    bool m_active = false;
    int m_interval = 0;
    qint64 m_due = 0;
    quint64 m_order = 0;
};

ManualScheduler::ManualScheduler() = default;

ManualScheduler::~ManualScheduler() {
    // Timers may outlive the scheduler, so they are cut loose and will not call forget() on it.
    for (ManualTimer* t : m_timers)
        t->m_owner = nullptr;
}

std::unique_ptr<Timer> ManualScheduler::createTimer(std::function<void()> onTimeout,
                                                    bool singleShot) {
    auto t = std::make_unique<ManualTimer>(this, std::move(onTimeout), singleShot);
    m_timers.push_back(t.get());
    return t;
}

void ManualScheduler::arm(ManualTimer* t) {
    // Restarting takes a new number, so the timer moves behind others due at the same moment.
    t->m_order = ++m_sequence;
}

void ManualScheduler::forget(ManualTimer* t) {
    m_timers.erase(std::remove(m_timers.begin(), m_timers.end(), t), m_timers.end());
}

ManualScheduler::ManualTimer* ManualScheduler::nextDue(qint64 limit) const {
    ManualTimer* best = nullptr;
    for (ManualTimer* t : m_timers) {
        if (!t->m_active || t->m_due > limit)
            continue;
        // Of two timers due at 100 with orders 3 and 5, the one with 3 wins.
        if (!best || t->m_due < best->m_due ||
            (t->m_due == best->m_due && t->m_order < best->m_order))
            best = t;
    }
    return best;
}

bool ManualScheduler::runNext(qint64 maxMs) {
    ManualTimer* t = nextDue(m_now + maxMs);
    if (!t)
        return false;
    m_now = std::max(m_now, t->m_due);
    // The timer's state is settled before its handler runs, so a stop() or start() made inside the
    // handler is what counts.
    if (t->m_singleShot) {
        t->m_active = false;
    } else {
        // A zero interval must still let virtual time move on, or a repeating 0 ms timer
        // would spin forever inside one advance().
        t->m_due = m_now + std::max(1, t->m_interval);
        t->m_order = ++m_sequence;
    }
    auto cb = t->m_callback; // the handler may destroy its own timer
    cb();
    return true;
}

void ManualScheduler::advance(qint64 ms) {
    const qint64 end = m_now + std::max<qint64>(0, ms);
    // The limit stays at end while m_now moves. From 0, advance(100) fires a repeating 30 ms timer
    // at 30, 60 and 90, then leaves the clock at 100 with the next firing due at 120.
    while (runNext(end - m_now)) {
    }
    m_now = end;
}

int ManualScheduler::activeTimerCount() const {
    return int(std::count_if(m_timers.begin(), m_timers.end(),
                             [](const ManualTimer* t) { return t->m_active; }));
}

} // namespace vodash
