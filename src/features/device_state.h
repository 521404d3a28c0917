#pragma once

#include "data/channels.h"
#include "features/config_record.h"

#include <vector>

namespace vodash {

// What the program knows of the controller: its configuration record, the live channels and
// the side values the answers carry.
struct DeviceState {
    Config_Record Config;
    GEN_Channels Channels;

    // Answer lengths learned in the connect script.
    quint8 Ident_Length = 0;
    quint8 General_Length = 0;
    quint8 Config_Length = 0;
    quint16 Firmware_Number = 0;

    // Values of the commands the remote-control strip queues.
    quint16 SET_Value = 0;
    quint8 WR_Address = 0;
    quint8 WR_Data1 = 0;
    quint8 WR_Data2 = 0;

    // From the general-data answer.
    quint8 ECU_Mode = 0;     // 1, 2 or 4; bit value 4: running on gas
    qint32 GLS_Raw = 0;      // gas level sensor reading, 0..1023 (smoothed for a physical sensor)
    qint32 Aux_Volt = 0;     // auxiliary input, hundredths of a volt
    qint32 Diesel_Input = 0; // P: diesel consumption from a device on a throttle input

    // Level sensors.
    quint8 GLS_State = 0; // software level sensor state: 0, 16, 32, 64, 128
    quint32 SWL_Raw = 0;  // injector time counter, ticks of 32 us
    double SWL_Hours = 0;
    std::vector<quint16> GLS_Window;
};

} // namespace vodash
