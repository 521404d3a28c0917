#pragma once

#include <QtGlobal>

namespace vodash {

struct DeviceState;
class SettingsStore;
struct ProgramFlags;
class TemperatureTable;

// Turns a general-data answer into the live channels and side values. The answer is given
// whole (byte 0 is the "i"); bytes a short answer does not carry read as 0.
struct GeneralDecoder {
    DeviceState& d;
    SettingsStore& settings; // read; a zero throttle voltage at 100 km/h is stored as 10
    const ProgramFlags& flags;
    TemperatureTable& temperatures;

    void General_Decode(const quint8* answer, int length);
    // Diesel consumption figure Q from the throttle-input figure P.
    qint32 Diesel_Consumption(qint32 p);
};

} // namespace vodash
