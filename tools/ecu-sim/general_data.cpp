#include "general_data.h"

#include "controller_memory.h"
#include "engine_model.h"
#include "frames.h"
#include "level_sensor.h"

#include <algorithm>
#include <cmath>

namespace vodash::sim {

namespace {
constexpr int kSoftwareSensorType = 5;

int adc(double volts) {
    return std::clamp(int(std::lround(volts / 5.0 * 1023)), 0, 1023);
}

void putWord(QByteArray& a, int at, int value) {
    const quint16 v = quint16(std::clamp(value, 0, 0xFFFF));
    a[at] = char(v & 0xFF);
    a[at + 1] = char(v >> 8);
}

// The engine speed input: a period count against the configured clock, or pulses per
// 100 ms when switch 1 bit 7 chooses the pulse counter. A stopped engine reads 0xFFFF.
int engineSpeedReading(const EngineModel& e, const Configuration& c) {
    if (!e.running())
        return 0xFFFF;
    if (c.byte(Configuration::Switch1) & 0x80)
        return int(std::lround(e.rpm() * c.byte(Configuration::RpmDiv) / 600.0));
    const double source = c.word(Configuration::RpmSource) * 1000.0;
    if (source <= 0)
        return 0xFFFF;
    return std::clamp(int(std::lround(source / e.rpm())), 1, 0xFFFE);
}

// A pressure sensor reading (10 bits) for a pressure in bar, scaled the way the configuration
// says: factor and offset on firmware 4.31 to 4.99, counts per bar before.
int pressureReading(double bar, const Configuration& c, int firmware, int factorAt, int offsetAt) {
    const double hundredths = std::round(bar * 100);
    double v = 0;
    if (firmware >= 431 && firmware <= 499) {
        const int factor = c.word(factorAt);
        if (factor > 0)
            v = (hundredths * 256 - c.signedWord(offsetAt)) / factor;
    } else {
        v = hundredths * c.word(Configuration::PressureFactor) * 0.17348034 / 100;
    }
    return std::clamp(int(std::ceil(v)), 0, 1023);
}

// Throttle input 1, 2 or 3 for a selector 1, 2 or 4; -1 for anything else.
int selectedInput(int selector) {
    switch (selector) {
    case 1:
        return 0;
    case 2:
        return 1;
    case 4:
        return 2;
    default:
        return -1;
    }
}
} // namespace

quint8 consumptionCode(double litresPerHour) {
    const int tenths = std::max(0, int(std::lround(litresPerHour * 10)));
    if (tenths <= 0x7F)
        return quint8(0x80 | tenths);
    return quint8(std::min(0x7F, int(std::lround(litresPerHour))));
}

quint8 statusByte(const GeneralDataInputs& in) {
    const EngineModel& e = in.engine;
    const bool onGas = in.mode == 4;
    quint8 s = 0;
    if (e.running())
        s |= 0x01;
    if (e.vaporizerBar() - e.manifoldBar() >= 0.8)
        s |= 0x02;
    if (in.dataSaved)
        s |= 0x08;
    if (onGas && e.preheating())
        s |= 0x10;
    if (e.cruising())
        s |= 0x20;
    if (e.cutOff())
        s |= 0x40;
    return s;
}

QByteArray generalDataAnswer(const GeneralDataInputs& in) {
    const EngineModel& e = in.engine;
    const Configuration& c = in.config;
    QByteArray a(2 + in.generalLength, '\0');
    a[0] = kFrameStart;
    a[1] = cmd::GeneralData;
    a[2] = char(in.mode);
    a[3] = char(0x0F); // four gas injectors fitted
    a[4] = char(statusByte(in));
    for (int i = 0; i < 4; ++i)
        putWord(a, 8 + 2 * i, e.injectorUs()[size_t(i)]);
    putWord(a, 24, engineSpeedReading(e, c));
    putWord(a, 28, ntcReading(e.vaporizerC()));
    putWord(a, 30, ntcReading(e.gasC()));
    putWord(a, 32, ntcReading(e.ecuC()));
    putWord(a, 34, int(std::lround(e.exhaustC() * 818 / 1000)));
    putWord(a, 36,
            pressureReading(e.vaporizerBar(), c, in.firmware, Configuration::PressureFactor,
                            Configuration::VaporizerOffset));
    putWord(a, 38,
            pressureReading(e.manifoldBar(), c, in.firmware, Configuration::ManifoldFactor,
                            Configuration::ManifoldOffset));
    putWord(a, 40, std::clamp(int(std::lround(e.batteryV() * 50)), 0, 0x3FF));
    putWord(a, 42, adc(e.detonationV()));

    // Throttle inputs: the pedal's two tracks, a third free input; the configuration may route
    // a diesel flow meter or the vehicle speed signal to one of them.
    int inputs[3] = {adc(0.8 + 3.4 * e.pedal()), adc(0.4 + 1.7 * e.pedal()), 0};
    const quint8 flags = c.byte(Configuration::CutOffFlags);
    if (flags & 0x10) {
        const int k = selectedInput(c.byte(Configuration::DieselInput) & 7);
        if (k >= 0) // read back as (reading × 255 / 128 × 5) / 10 tenths of a litre
            inputs[k] =
                std::clamp(int(std::lround(e.dieselLitresPerHour() * 100 / 9.9609375)), 0, 1023);
    }
    if (flags & 0x80) {
        const int k = selectedInput(flags & 7);
        if (k >= 0)
            inputs[k] = std::clamp(int(std::lround(e.speedKmh() * 1023 / 250)), 0, 1023);
    }
    putWord(a, 44, inputs[0]); // the auxiliary input follows the pedal
    for (int i = 0; i < 3; ++i)
        putWord(a, 46 + 2 * i, inputs[i]);

    if (c.byte(Configuration::LevelSensorType) == kSoftwareSensorType) {
        const quint32 n = in.levelSensor.count();
        a[59] = char(in.levelSensor.state() & 0xF0);
        a[60] = char(n >> 16);
        a[61] = char(n >> 24);
        a[62] = char(n);
        a[63] = char(n >> 8);
    } else {
        const int r = in.tank.reading(c.byte(Configuration::LevelSensorOptions) & 1);
        a[58] = char(r & 0xFF);
        a[59] = char((r >> 8) & 0x03);
    }
    a[67] = char(in.mode == 4 ? consumptionCode(e.gasLitresPerHour()) : 0);
    return seal(a);
}

} // namespace vodash::sim
