#pragma once

#include <QtGlobal>

namespace vodash::sim {

// The software level sensor: with no sensor in the tank the controller sums the opening time of
// the gas injectors in ticks of 32 µs. Its state is reported in the high nibble of general-data
// byte 59:
//   0 not installed, 16 waiting for a full tank, 32 measuring the reference (counting),
//   64 reference taken, 128 working (counting the part of the reference used).
// Value request 2 moves it one state on (16 → 32 → 64 → 128); value request 4 clears the count.
class SoftwareLevelSensor {
public:
    static constexpr int Off = 0;
    static constexpr int WaitSet = 16;
    static constexpr int Collect = 32;
    static constexpr int WaitJob = 64;
    static constexpr int Working = 128;
    // One unit of the reference time: 0.01864135 h.
    static constexpr double kReferenceUnitHours = 0.01864135;
    static constexpr double kTickSeconds = 32e-6;

    // The configuration's sensor type changed: type 5 installs the sensor (it then waits for a
    // full tank), any other type removes it.
    void setInstalled(bool installed);
    // Value request 2. Returns the reference measured when leaving state 32, in reference units
    // (the controller stores it as its new reference), or -1 when no reference was taken.
    int advance();
    void clearCount();
    // Injector opening time while on gas; counted in states 32 and 128 only.
    void addOpenTime(double seconds);

    int state() const { return m_state; }
    quint32 count() const { return m_count; }

private:
    int m_state = Off;
    quint32 m_count = 0;
    double m_fraction = 0; // ticks below one, carried to the next step
};

// The tank and the physical level sensor in it: a 10-bit reading, rising with the level, or
// falling with it when the sensor is mounted inverted (option bit 1 of the configuration).
class GasTank {
public:
    static constexpr double kLitres = 80;

    explicit GasTank(double fraction) : m_fraction(fraction) {}
    void use(double litres);
    double fraction() const { return m_fraction; }
    int reading(bool inverted) const;

private:
    double m_fraction;
};

} // namespace vodash::sim
