/*
 * Advances a simulated vehicle and its diesel or gas engine in slices of at most 100 ms. Each
 * slice moves the driver's pedal first, then road speed, engine speed, temperatures, pressures and
 * fuel, so later values are worked out from ones already updated in that slice. A target speed is
 * drawn when the current driving phase runs out. All noise comes from one generator, so adding,
 * removing or reordering a draw changes the values that follow for a given seed.
 */
#include "engine_model.h"

#include <algorithm>
#include <cmath>

namespace vodash::sim {

namespace {
constexpr double kIdleRpm = 750;
constexpr double kMaxRpm = 4000;
constexpr int kSubStepMs = 100; // the dynamics below are first-order lags of 0.3 s and more

// Moves value towards target as a first-order lag with time constant tau (seconds).
void follow(double& value, double target, double tau, double dt) {
    // Capping the share at 1 lands a long step on the target instead of overshooting it; 0.1 s
    // with tau 0.3 closes a third of the gap.
    value += (target - value) * std::min(1.0, dt / tau);
}
} // namespace

int ntcReading(double celsius) {
    const double r = 1023.0 / (1.0 + std::exp((celsius - 25.0) / 30.0));
    return std::clamp(int(std::lround(r)), 1, 1022);
}

double ntcCelsius(int reading) {
    // The ends are excluded because 0 would divide by zero and 1023 would take the logarithm of
    // zero.
    const int r = std::clamp(reading, 1, 1022);
    return 25.0 + 30.0 * std::log(1023.0 / r - 1.0);
}

EngineModel::EngineModel(quint64 seed) : m_random(seed) {
    const double ambient = m_random.between(5, 20);
    m_vaporizer = ambient;
    m_gas = ambient;
    m_ecu = ambient + 3;
    m_exhaust = 120;
    m_phaseLeftMs = m_random.range(3000, 8000); // a short idle after the start
}

void EngineModel::pickTarget() {
    if (m_targetSpeed == 0) {
        m_targetSpeed = m_random.between(30, 110); // pull away
    } else {
        const double r = m_random.unit();
        if (r < 0.3)
            m_targetSpeed = 0; // stop at lights
        else if (r < 0.7)
            m_targetSpeed = m_random.between(60, 120);
        else
            m_targetSpeed = m_random.between(20, 50);
    }
    m_phaseLeftMs = m_targetSpeed == 0 ? m_random.range(8000, 20000) : m_random.range(10000, 40000);
}

void EngineModel::step(int ms, bool onGas) {
    // Only the change to gas starts the preheat; staying on gas lets it run out.
    if (onGas && !m_wasOnGas)
        m_preheatMs = 3000;
    m_wasOnGas = onGas;
    m_openSeconds = 0;

    for (int left = std::max(0, ms); left > 0; left -= kSubStepMs) {
        const int sub = std::min(left, kSubStepMs);
        const double dt = sub / 1000.0;
        m_phaseLeftMs -= sub;
        if (m_phaseLeftMs <= 0)
            pickTarget();

        // Driver: hold the target speed; lift off to slow down, brake to stop.
        const double holding = 0.08 + 0.0045 * m_speed;
        // Holding is the pedal at which acceleration is zero, 0.305 at 50 km/h. A target more than
        // 3 km/h below the current speed leaves the pedal released.
        double wanted = 0;
        if (m_targetSpeed >= m_speed - 3 && !(m_targetSpeed == 0 && m_speed < 2))
            wanted = std::clamp(holding + 0.02 * (m_targetSpeed - m_speed), 0.0, 1.0);
        // Full pedal travel takes at least 1/0.6, about 1.7 s.
        const double slew = 0.6 * dt;
        m_pedal = std::clamp(wanted, m_pedal - slew, m_pedal + slew);

        // Released at 50 km/h the vehicle loses 1.6 km/h per second, or 4.6 when stopping.
        const double accel = m_pedal > 0 ? 16 * (m_pedal - holding)
                                         : -(1.0 + 0.012 * m_speed) - (m_targetSpeed == 0 ? 3 : 0);
        m_speed = std::max(0.0, m_speed + accel * dt);
        if (m_targetSpeed == 0 && m_speed < 1)
            m_speed = 0;
        m_cruising = m_speed > 60 && std::abs(m_targetSpeed - m_speed) < 5;

        const double rpmTarget =
            kIdleRpm + 25 * std::pow(m_speed, 0.85) + 900 * m_pedal + m_random.between(-10, 10);
        follow(m_rpm, std::min(rpmTarget, kMaxRpm), 0.3, dt);
        m_cutOff = m_pedal < 0.01 && m_rpm > 1100 && m_speed > 10;

        // Warm-up: coolant (and with it the vaporizer) over minutes, the controller slower.
        const double ambient = 15;
        // The rate grows with the pedal: the time constant is 480 s released and 160 s floored.
        m_vaporizer += (85 - m_vaporizer) / 240 * (0.5 + m_pedal) * dt;
        follow(m_gas, onGas ? 10 + 0.5 * m_vaporizer : ambient + 8, 200, dt);
        follow(m_ecu, ambient + 22, 600, dt);
        follow(m_exhaust, m_cutOff ? 120 : 150 + 420 * m_pedal + 0.08 * (m_rpm - kIdleRpm), 4, dt);

        const double boost = 1.1 * m_pedal * std::clamp((m_rpm - kIdleRpm) / 1500, 0.0, 1.0);
        follow(m_manifold, 1.0 + boost, 0.5, dt);
        follow(m_vaporizerPressure, m_manifold + 1.25 - (onGas ? 0.2 * m_pedal : 0), 0.3, dt);
        m_battery = 14.1 - 0.15 * m_pedal + m_random.between(-0.05, 0.05);
        m_detonation = 0.25 + 0.8 * m_pedal * m_rpm / 3000 + m_random.between(0, 0.05);
        if (onGas && m_random.unit() < 0.005)
            m_detonation += 1.2; // an occasional knock
        m_detonation = std::min(m_detonation, 4.9);

        double openPerSecond = 0;
        for (int i = 0; i < 4; ++i) {
            int us = 0;
            if (onGas && !m_cutOff) {
                const double base = 1800 + 7000 * m_pedal + 0.35 * (m_rpm - kIdleRpm);
                const double spread = 1 + 0.015 * (i - 1.5); // injectors never match exactly
                us = int(std::lround(base * spread * (1 + m_random.between(-0.01, 0.01))));
            }
            m_injector[size_t(i)] = us;
            // A pedal of 0.3 at 2250 rpm gives about 4425 µs, open 0.083 s per second for each
            // injector, so the four make about 8.6 litres an hour.
            openPerSecond += us * 1e-6 * m_rpm / 120; // one injection per two revolutions
        }
        m_openSeconds += openPerSecond * dt;
        m_gasFlow = 26 * openPerSecond;
        const double load = m_pedal * m_rpm / 3000;
        m_dieselFlow = m_cutOff ? 0 : onGas ? 0.4 + 3 * load : 0.8 + 22 * load;

        m_preheatMs = std::max(0, m_preheatMs - sub);
        (onGas ? m_msOnGas : m_msOnDiesel) += sub;
    }
}

} // namespace vodash::sim
