#pragma once

#include "random.h"

#include <array>

namespace vodash::sim {

// The 10-bit reading of the controller's temperature inputs (an NTC divider: the warmer, the
// lower) and its inverse. A temperature table for the program can be made from ntcCelsius().
int ntcReading(double celsius);
double ntcCelsius(int reading);

// A diesel engine in a vehicle driven around town and country, in engine time. Each step moves
// it on by a number of milliseconds: the driver picks a target speed for a while (stop, pull
// away, cruise, coast), the pedal and engine speed follow, the coolant and the controller warm
// up, and on gas the injectors open in proportion to pedal and speed. Everything random comes
// from the seed, so the same seed and the same steps give the same engine.
class EngineModel {
public:
    explicit EngineModel(quint64 seed);

    void step(int ms, bool onGas);

    bool running() const { return m_rpm > 0; }
    double rpm() const { return m_rpm; }
    double pedal() const { return m_pedal; } // 0 released .. 1 floored
    double speedKmh() const { return m_speed; }
    double vaporizerC() const { return m_vaporizer; }
    double gasC() const { return m_gas; }
    double ecuC() const { return m_ecu; }
    double exhaustC() const { return m_exhaust; }
    double manifoldBar() const { return m_manifold; }
    double vaporizerBar() const { return m_vaporizerPressure; }
    double batteryV() const { return m_battery; }
    double detonationV() const { return m_detonation; }
    // Gas injection time per injector in microseconds; 0 on diesel and while cut off.
    const std::array<int, 4>& injectorUs() const { return m_injector; }
    // Summed open time of all gas injectors during the last step, in seconds.
    double injectorOpenSeconds() const { return m_openSeconds; }
    double gasLitresPerHour() const { return m_gasFlow; }
    // Diesel still burnt: all of it on diesel, a pilot share on gas.
    double dieselLitresPerHour() const { return m_dieselFlow; }
    bool cutOff() const { return m_cutOff; }
    bool cruising() const { return m_cruising; }
    // Injectors are warmed for a few seconds after every change to gas.
    bool preheating() const { return m_preheatMs > 0; }
    qint64 msOnGas() const { return m_msOnGas; }
    qint64 msOnDiesel() const { return m_msOnDiesel; }

private:
    void pickTarget();

    Random m_random;
    qint64 m_phaseLeftMs = 0;
    double m_targetSpeed = 0;
    bool m_cruising = false;

    double m_rpm = 750;
    double m_pedal = 0;
    double m_speed = 0;
    double m_vaporizer;
    double m_gas;
    double m_ecu;
    double m_exhaust;
    double m_manifold = 1.0;
    double m_vaporizerPressure = 2.2;
    double m_battery = 14.1;
    double m_detonation = 0.3;
    std::array<int, 4> m_injector{};
    double m_openSeconds = 0;
    double m_gasFlow = 0;
    double m_dieselFlow = 0;
    bool m_cutOff = false;
    bool m_wasOnGas = false;
    int m_preheatMs = 0;
    qint64 m_msOnGas = 0;
    qint64 m_msOnDiesel = 0;
};

} // namespace vodash::sim
