#pragma once

#include "core/scheduler.h"

#include <QWidget>

#include <memory>

namespace vodash {

// The animated activity indicator shown while the program is busy starting or connecting.
class BusyIndicator : public QWidget {
    Q_OBJECT
public:
    BusyIndicator(Scheduler& scheduler, QWidget* parent);
    ~BusyIndicator() override;
    void place(); // 30 % of the smaller side of the parent, centred

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::unique_ptr<Timer> m_timer;
    int m_step = 0;
};

} // namespace vodash
