#pragma once

#include <QByteArray>

namespace vodash::sim {

class Configuration;
class EngineModel;
class GasTank;
class SoftwareLevelSensor;

// What goes into one general-data answer besides the engine itself.
struct GeneralDataInputs {
    const EngineModel& engine;
    const Configuration& config;
    const SoftwareLevelSensor& levelSensor;
    const GasTank& tank;
    int mode = 1;           // 1, 2 or 4 (gas)
    int firmware = 0;       // 431 for "4.31": decides how pressures are scaled
    int generalLength = 66; // data bytes after the header
    bool dataSaved = false; // a configuration write was stored since the last answer
};

// Status byte (general-data byte 4): 1 engine on, 2 gas pressure normal, 8 data saved,
// 16 preheating injectors, 32 cruise, 64 fuel cut-off on overrun.
quint8 statusByte(const GeneralDataInputs& in);

// The general-data answer with its checksum. Every reading is encoded the way the program
// decodes it with the configuration the controller reports at that moment, so a configuration
// write (another engine speed constant, pressure scaling, speed input) shows at once in the
// decoded values.
QByteArray generalDataAnswer(const GeneralDataInputs& in);

// The gas consumption code of byte 67: bit 7 set carries tenths (up to 12.7), otherwise whole
// units.
quint8 consumptionCode(double litresPerHour);

} // namespace vodash::sim
