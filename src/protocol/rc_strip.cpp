#include "protocol/rc_strip.h"

#include "features/device_state.h"
#include "features/gls.h"

#include <algorithm>
#include <cmath>

namespace vodash {

RcLamps::RcLamps(Scheduler& scheduler, DeviceState& device)
    : m_device(device), m_timer(scheduler.createTimer([this] { tick(); })) {}

RcLamps::~RcLamps() = default;

void RcLamps::RC_Lights(const LampPattern& pattern) {
    // An unchanged pattern emits no signal, so repeated updates cause no needless repaint.
    if (pattern == m_lamps)
        return;
    m_lamps = pattern;
    emit lampsChanged();
}

void RcLamps::stopAnimation() {
    m_timer->stop();
    m_kind = -1;
}

void RcLamps::RC_Animate(int kind, int intervalMs) {
    // Asking again for the current kind must not restart it, or frequent updates would keep
    // resetting the phase and the countdown. A paused animation counts as running.
    if (m_kind == kind && (m_timer->isActive() || m_paused))
        return;
    stopAnimation();
    m_kind = kind;
    m_phase = 0;
    m_fill.clear();
    m_interval = intervalMs;
    // While paused the kind and interval are only recorded; setPaused(false) starts the timer.
    if (!m_paused)
        m_timer->start(intervalMs);
}

void RcLamps::setPaused(bool paused) {
    if (paused == m_paused)
        return;
    m_paused = paused;
    // The kind survives the pause, so resuming knows whether there is anything to restart;
    // stopAnimation during a pause leaves -1 and the timer stays off.
    if (paused)
        m_timer->stop();
    else if (m_kind >= 0)
        m_timer->start(m_interval);
}

void RcLamps::RC_Idle() {
    RC_Animate(0, 100);
}

void RcLamps::tick() {
    if (m_resizing)
        return;
    LampPattern p{};
    switch (m_kind) {
    case 0: {
        static constexpr int chase[] = {0, 5, 4, 3, 2, 1, 6};
        p[size_t(chase[m_phase])] = true;
        m_phase = (m_phase + 1) % 7;
        break;
    }
    case 1:
        p[0] = true;
        p[5] = (m_phase == 0);
        m_phase ^= 1;
        break;
    case 2:
    case 4:
        p.fill(m_phase == 0);
        m_phase ^= 1;
        break;
    case 3: {
        // "p s": the moving lamp and the lowest place it may reach (1..s-1 are stacked).
        int pos = 5, low = 1;
        // The state runs "5 1" to "1 1", then "5 2" to "2 2", and so on up to "5 5", when all five
        // lamps are lit. The dark step then stores "6 1", from which the next tick moves to lamp 5
        // again.
        if (!m_fill.isEmpty()) {
            pos = m_fill.section(u' ', 0, 0).toInt();
            low = m_fill.section(u' ', 1, 1).toInt();
            if (pos - 1 >= low) {
                pos -= 1;
            } else {
                ++low;
                pos = 5;
                if (low > 5) {
                    m_fill = QStringLiteral("6 1");
                    RC_Lights(p); // a step with no lamp before it starts over
                    return;
                }
            }
        }
        if (pos <= 5)
            p[size_t(pos)] = true;
        for (int k = 1; k < low; ++k)
            p[size_t(k)] = true;
        m_fill = QStringLiteral("%1 %2").arg(pos).arg(low);
        break;
    }
    default:
        return;
    }
    RC_Lights(p);
}

void RcLamps::levelLights() {
    stopAnimation();
    LampPattern p{};
    const qint32 level = m_device.Channels[15].Value;
    if (level <= 16) {
        p[6] = true;
    } else {
        // Level 50 lights lamps 1 to 3, since 48 is below 50 and 64 is not. At 16 or less no level
        // lamp would light, so the low lamp is shown instead.
        for (int k = 1; k <= 5; ++k)
            p[size_t(k)] = k * 16 < level;
    }
    RC_Lights(p);
}

void RcLamps::thresholdLevel() {
    // The level channel itself was set with the answer's decoding; the lamps only show it.
    const bool gas = m_device.ECU_Mode == 4;
    if (gas)
        stopAnimation();
    if (m_device.Config.GLS_Type == 1) {
        if (gas)
            RC_Lights({false, true, true, true, true, true, false});
        return;
    }
    const auto steps = GLS_ThresholdSteps(m_device);
    LampPattern p{};
    std::copy(steps.begin() + 1, steps.end(), p.begin() + 1);
    // The low lamp lights only when no threshold step is on.
    p[6] = std::none_of(steps.begin() + 1, steps.end(), [](bool on) { return on; });
    if (gas)
        RC_Lights(p);
}

void RcLamps::RC_Update() {
    switch (m_device.ECU_Mode) {
    case 1:
        stopAnimation();
        RC_Lights({true, false, false, false, false, false, false});
        break;
    case 2:
        RC_Animate(1, 500);
        break;
    case 4:
        if (m_device.Config.GLS_Type == 5) {
            switch (m_device.GLS_State) {
            case 16:
                RC_Animate(2, 500);
                break;
            case 32:
                RC_Animate(3, 300);
                break;
            case 64:
                RC_Animate(4, 500);
                break;
            case 128:
                levelLights();
                break;
            default:
                break;
            }
        }
        break;
    default:
        break;
    }
    // This comes after the mode switch and changes lamps only in mode 4, so the pattern or
    // animation set above for modes 1 and 2 stays.
    if (m_device.Config.GLS_Type != 5)
        thresholdLevel();
}

void RcLamps::RC_Recorded(bool onGas) {
    if (onGas) {
        levelLights();
        return;
    }
    stopAnimation();
    RC_Lights({true, false, false, false, false, false, false});
}

// For w = 200 the gap is 10, the diameter 28 and the margin 10, so lamp 1 starts at x = 162 and
// lamp 5 at x = 10. The margin takes up what rounding the diameter down leaves over.
RcGeometry RC_Geometry(double w) {
    RcGeometry g;
    g.height = w / 1.04;
    g.gap = std::trunc(w * 5 / 100);
    g.diameter = std::floor((w - 6 * g.gap) / 5);
    g.margin = (w - 5 * g.diameter - 4 * g.gap) / 2;
    const double f = g.diameter;
    for (int k = 1; k <= 5; ++k)
        g.lights[size_t(k)] = QRectF(w - f - g.margin - (k - 1) * (f + g.gap), g.margin, f, f);
    const double barTop = g.margin + f + g.margin / 2;
    g.bar = QRectF(g.lights[5].x(), barTop, w - 2 * g.margin, std::trunc(g.height * 4 / 100));
    const double d = std::trunc(w * 40 / 100);
    g.button = QRectF((w - d) / 2, g.bar.bottom() + g.margin / 2, d, d);
    const double lowY = g.height - g.margin - f;
    g.lights[0] = QRectF(g.lights[5].x(), lowY, f, f);
    g.lights[6] = QRectF(g.lights[1].x(), lowY, f, f);
    return g;
}

// The first limit that is broken decides the result, so earlier checks outrank later ones. With w
// = 400, a bottom width of 1000 and a right edge at 700, the result is 300. The factor 1.04 turns
// a height into a width, hence 72.8 for 70 pixels.
double RC_LimitWidth(double w, double bottomWidth, double rightMostEdge, double lowestBottom) {
    if (rightMostEdge > bottomWidth - w)
        return bottomWidth - rightMostEdge;
    if (lowestBottom > w / 1.04)
        return lowestBottom * 1.04;
    if (w / 1.04 < 70)
        return 72.8;
    if (w > bottomWidth * 0.5)
        return bottomWidth * 0.5;
    return w;
}

} // namespace vodash
