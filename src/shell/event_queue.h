#pragma once

#include "core/scheduler.h"

#include <QtGlobal>

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace vodash {

// The event stage queue: up to ten numbered stages, each with a delay counted from the moment
// the stage before it ran (or from adding, when the queue was empty). One timer serves the
// head; stages run strictly one after another in the order they were added.
class EventQueue {
public:
    struct Entry {
        quint8 stage;
        qint32 delay;
    };
    static constexpr int kCapacity = 10;

    EventQueue(Scheduler& scheduler, std::function<void(int stage)> runStage);

    void Event_Add(int stage, qint32 delayMs);
    void Event_Run();
    void Event_Next();
    // Takes the given stages out of the queue, wherever they wait (the program is closing and
    // a queued reconnection must not delay or undo it).
    void Event_Drop(std::initializer_list<int> stages);

    const std::vector<Entry>& entries() const { return m_queue; }
    bool timerActive() const { return m_timer->isActive(); }
    // The side-form number stage 10 works on (kept in the event timer's tag).
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    // Stops the timer for good: queued stages never run (the main window is going away).
    void shutdown();

private:
    std::function<void(int)> m_runStage;
    std::unique_ptr<Timer> m_timer;
    std::vector<Entry> m_queue;
    int m_tag = 0;
    bool m_shutdown = false;
};

} // namespace vodash
