#include "core/scheduler.h"

#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTimer>

#ifdef Q_OS_LINUX
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace vodash {

namespace {

class QtTimer final : public Timer {
public:
    QtTimer(std::function<void()> onTimeout, bool singleShot) {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setSingleShot(singleShot);
        QObject::connect(&m_timer, &QTimer::timeout, std::move(onTimeout));
    }
    void start(int intervalMs) override { m_timer.start(qMax(0, intervalMs)); }
    void start() override { m_timer.start(); }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }
    void setInterval(int intervalMs) override { m_timer.setInterval(qMax(0, intervalMs)); }
    int interval() const override { return m_timer.interval(); }

private:
    QTimer m_timer;
};

#ifdef Q_OS_LINUX
// Qt's precise timers wait for the event loop in whole milliseconds, rounded up: a 60 ms send
// delay then goes out half a millisecond late on average. A timer file descriptor wakes the
// loop at the nanosecond it is due, so the requests keep their pace.
class FdTimer final : public Timer {
public:
    static std::unique_ptr<Timer> make(std::function<void()> onTimeout, bool singleShot) {
        const int fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
        if (fd < 0)
            return nullptr;
        return std::unique_ptr<Timer>(new FdTimer(fd, std::move(onTimeout), singleShot));
    }
    ~FdTimer() override {
        m_notifier.setEnabled(false);
        ::close(m_fd);
    }
    void start(int intervalMs) override {
        m_interval = qMax(0, intervalMs);
        start();
    }
    void start() override { arm(m_interval); }
    void stop() override {
        if (m_active)
            arm(-1);
    }
    bool isActive() const override { return m_active; }
    void setInterval(int intervalMs) override {
        // As a running QTimer does: a new interval starts it anew.
        m_interval = qMax(0, intervalMs);
        if (m_active)
            start();
    }
    int interval() const override { return m_interval; }

private:
    FdTimer(int fd, std::function<void()> onTimeout, bool singleShot)
        : m_fd(fd), m_singleShot(singleShot),
          m_onTimeout(std::make_shared<std::function<void()>>(std::move(onTimeout))),
          m_notifier(fd, QSocketNotifier::Read) {
        m_notifier.setEnabled(false);
        QObject::connect(&m_notifier, &QSocketNotifier::activated, [this] { expired(); });
    }
    // ms < 0: disarmed. Zero is due at once (a nanosecond: a zero value would disarm).
    void arm(int ms) {
        itimerspec due{};
        if (ms >= 0) {
            const qint64 ns = ms > 0 ? qint64(ms) * 1000000 : 1;
            due.it_value = {time_t(ns / 1000000000), long(ns % 1000000000)};
            if (!m_singleShot)
                due.it_interval = due.it_value;
        }
        timerfd_settime(m_fd, 0, &due, nullptr); // also clears expirations not yet read
        m_active = ms >= 0;
        // Only a running timer is watched: every descriptor watched is looked at on every
        // wake-up of the loop, and the serial line wakes it for each byte.
        m_notifier.setEnabled(m_active);
    }
    void expired() {
        quint64 count = 0;
        // A timer stopped or started anew after the loop saw it due has nothing to read.
        if (::read(m_fd, &count, sizeof count) != ssize_t(sizeof count) || count == 0)
            return;
        if (m_singleShot) {
            m_active = false;
            m_notifier.setEnabled(false);
        }
        // Last, and through a reference of its own: the handler may delete this timer, and
        // itself with it, while it runs.
        const std::shared_ptr<std::function<void()>> handler = m_onTimeout;
        (*handler)();
    }

    int m_fd;
    bool m_singleShot;
    bool m_active = false;
    int m_interval = 0;
    std::shared_ptr<std::function<void()>> m_onTimeout;
    QSocketNotifier m_notifier;
};
#endif

} // namespace

struct QtScheduler::Impl {
    QElapsedTimer elapsed;
};

QtScheduler::QtScheduler() : m_impl(std::make_unique<Impl>()) {
    m_impl->elapsed.start();
}
QtScheduler::~QtScheduler() = default;

std::unique_ptr<Timer> QtScheduler::createTimer(std::function<void()> onTimeout, bool singleShot) {
#ifdef Q_OS_LINUX
    if (auto timer = FdTimer::make(onTimeout, singleShot))
        return timer;
#endif
    return std::make_unique<QtTimer>(std::move(onTimeout), singleShot);
}

qint64 QtScheduler::nowMs() const {
    return m_impl->elapsed.elapsed();
}

} // namespace vodash
