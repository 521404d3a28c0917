#pragma once

#include "core/scheduler.h"

#include <QObject>
#include <QRectF>
#include <QString>

#include <array>
#include <memory>

namespace vodash {

struct DeviceState;

// Seven lamps: 0 diesel (bottom left), 1..5 the gas level (1 at the right), 6 low level.
using LampPattern = std::array<bool, 7>;

// The remote-control strip's lamps: the pattern of the last general-data answer, or one of
// its animations (the idle chase while the link is down, blinking and filling runs for the
// mode and the software level sensor's states).
class RcLamps : public QObject {
    Q_OBJECT
public:
    RcLamps(Scheduler& scheduler, DeviceState& device);
    ~RcLamps() override;

    void RC_Update();
    // A recorded sample: the diesel lamp on diesel, the gas level from channel 15 on gas (the
    // recording keeps the level, not the sensor's state).
    void RC_Recorded(bool onGas);
    void RC_Idle();
    void RC_Animate(int kind, int intervalMs);
    void stopAnimation();
    void RC_Lights(const LampPattern& pattern);
    // While the strip is being resized, animation steps do nothing.
    void setResizing(bool resizing) { m_resizing = resizing; }
    // While nobody can see the lamps (the window minimised), an animation waits without waking
    // the program; it goes on where it was when they can be seen again.
    void setPaused(bool paused);
    bool paused() const { return m_paused; }

    const LampPattern& lamps() const { return m_lamps; }
    int animation() const { return m_kind; } // -1: none
    QString fillState() const { return m_fill; }

signals:
    void lampsChanged();

private:
    void tick();
    void levelLights();
    void thresholdLevel();

    DeviceState& m_device;
    std::unique_ptr<Timer> m_timer;
    int m_kind = -1;
    int m_phase = 0;
    QString m_fill;
    bool m_resizing = false;
    bool m_paused = false;
    int m_interval = 0;
    LampPattern m_lamps{};
};

// Where the strip's parts go for a width w (height w / 1.04).
struct RcGeometry {
    double height = 0;
    double gap = 0;      // e
    double diameter = 0; // f
    double margin = 0;   // g
    std::array<QRectF, 7> lights;
    QRectF bar;
    QRectF button;
};
RcGeometry RC_Geometry(double width);

// A new strip width within its limits: the page-0 boxes stay clear of it, at least 70 pixels
// high, at most half the bottom strip.
double RC_LimitWidth(double w, double bottomWidth, double rightMostEdge, double lowestBottom);

} // namespace vodash
