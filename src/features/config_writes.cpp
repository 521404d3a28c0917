#include "features/config_writes.h"

namespace vodash {

namespace {

// One setting written: write enable, then the setting's address and its two bytes.
ConfigRequest write(DeviceState& d, quint8 address, quint8 data1, quint8 data2) {
    d.WR_Address = address;
    d.WR_Data1 = data1;
    d.WR_Data2 = data2;
    return {{RcCommand::WriteSetting}, true};
}

} // namespace

ConfigRequest FCC_Button(const DeviceState& d, bool linkActive) {
    if (linkActive && !d.Config.CNP_Fuel_Calc)
        return {{RcCommand::ConfigureCalculator}, false};
    return {};
}

ConfigRequest SWL_Button(DeviceState& d, int tag) {
    switch (tag) {
    case 0: // the current count cleared
        d.SET_Value = 4;
        return {{RcCommand::ReadValue}, false};
    case 1: // the reference cleared
        d.Config.SWL_Etalon = 0;
        return write(d, 94, 0, 0);
    case 2: // the reference set
        return write(d, 94, quint8(d.Config.SWL_Etalon >> 8), quint8(d.Config.SWL_Etalon & 0xFF));
    case 3:
        if (d.GLS_State != 0) { // on to the next state
            d.SET_Value = 2;
            return {{RcCommand::ReadValue}, true};
        }
        // installed
        d.Config.GLS_Type = 5;
        d.GLS_State = 0;
        return write(d, 93, 5, d.Config.GLS_Options);
    default:
        return {};
    }
}

} // namespace vodash
