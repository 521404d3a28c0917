#include "core/scheduler.h"

#include <QElapsedTimer>
#include <QTimer>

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

} // namespace

struct QtScheduler::Impl {
    QElapsedTimer elapsed;
};

QtScheduler::QtScheduler() : m_impl(std::make_unique<Impl>()) {
    m_impl->elapsed.start();
}
QtScheduler::~QtScheduler() = default;

std::unique_ptr<Timer> QtScheduler::createTimer(std::function<void()> onTimeout, bool singleShot) {
    return std::make_unique<QtTimer>(std::move(onTimeout), singleShot);
}

qint64 QtScheduler::nowMs() const {
    return m_impl->elapsed.elapsed();
}

} // namespace vodash
