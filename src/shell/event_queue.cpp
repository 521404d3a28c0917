/*
 * Runs numbered stages one at a time from a single timer. Event_Add appends a stage and starts the
 * timer if it is idle; when it fires, Event_Run hands the head's stage to the callback, then
 * Event_Next removes that head and starts the wait of its successor. The head stays in m_queue
 * while it runs, so index 0 is either waiting or running.
 */
#include "shell/event_queue.h"

#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcEvents, "vodash.app.events", QtWarningMsg)

namespace vodash {

EventQueue::EventQueue(Scheduler& scheduler, std::function<void(int)> runStage)
    : m_runStage(std::move(runStage)), m_timer(scheduler.createTimer([this] { Event_Run(); })) {}

void EventQueue::Event_Add(int stage, qint32 delayMs) {
    if (m_shutdown)
        return;
    const quint8 s = quint8(stage);
    for (size_t i = 0; i < m_queue.size(); ++i) {
        if (m_queue[i].stage != s)
            continue;
        if (i == 0) {
            // The head starts its wait again, from now, with the new delay.
            m_timer->stop();
            m_queue[0].delay = delayMs;
            m_timer->start(delayMs);
        }
        return; // further back: keeps its place and its old delay
    }
    if (int(m_queue.size()) < kCapacity)
        m_queue.push_back({s, delayMs});
    else
        qCDebug(lcEvents) << "event queue full, stage" << stage << "dropped";
    // The queue cannot be empty here. An idle timer means that it was empty before or that a head
    // is running; in the second case Event_Next stops this timer and starts it with the next
    // head's own delay.
    if (!m_timer->isActive())
        m_timer->start(m_queue.back().delay);
}

void EventQueue::Event_Run() {
    m_timer->stop();
    if (m_queue.empty())
        return;
    const int stage = m_queue.front().stage;
    qCDebug(lcEvents) << "stage" << stage;
    if (m_runStage)
        m_runStage(stage);
    Event_Next();
}

void EventQueue::Event_Next() {
    m_timer->stop();
    if (m_shutdown || m_queue.size() < 2) {
        m_queue.clear();
        return;
    }
    m_queue.erase(m_queue.begin());
    m_timer->start(m_queue.front().delay);
}

void EventQueue::Event_Drop(std::initializer_list<int> stages) {
    // The head being run right now (the timer is stopped while it runs) stays for Event_Next.
    const bool headRunning = !m_timer->isActive() && !m_queue.empty();
    bool headGone = false;
    // Walking from the back keeps the indices still to be visited valid after an erase.
    for (size_t i = m_queue.size(); i-- > 0;) {
        if (i == 0 && headRunning)
            continue;
        if (std::find(stages.begin(), stages.end(), int(m_queue[i].stage)) == stages.end())
            continue;
        headGone = headGone || i == 0;
        m_queue.erase(m_queue.begin() + qsizetype(i));
    }
    if (headGone) {
        m_timer->stop();
        if (!m_queue.empty())
            m_timer->start(m_queue.front().delay);
    }
}

void EventQueue::shutdown() {
    m_shutdown = true;
    m_timer->stop();
}

} // namespace vodash
