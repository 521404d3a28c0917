#pragma once

#include <QString>

#include <array>

namespace vodash {

struct DeviceState;
struct STS_Record;
class Language;
class SettingsStore;

// Averaging window (readings averaged: w + 1) of the gas level sensitivity; an unknown
// sensitivity is set to 1 in the settings on the way.
int GLS_WindowLength(SettingsStore& settings);
QString GLS_SensitivityKey(int sensitivity);

// After each general-data answer: the software level sensor's state and level, or the
// physical sensor's smoothed reading and, in bar mode, its level.
void GLS_Evaluate(DeviceState& d, SettingsStore& settings, const quint8* answer, int length,
                  bool rcStripExists);
// The threshold sensor's steps (GLS_Type other than 5): which of the five level steps its
// reading passes, 1 to 5 (index 0 unused).
std::array<bool, 6> GLS_ThresholdSteps(const DeviceState& d);
// The gas level channel after an answer, as the strip's lamps show it: a sensor without steps
// (GLS_Type 1) reads full, a threshold sensor shown in % reads its highest step passed. Runs
// with the level-sensor evaluation, before anything takes the answer's values.
void GLS_ThresholdLevel(DeviceState& d, const STS_Record& sts);
// False while the software level sensor has no level to show (states 16, 32, 64).
bool GLS_Usable(const DeviceState& d);
// The text shown for channel 15 while the level is not usable; moves channel 15 as it goes.
QString SWL_StateText(DeviceState& d, Language& lang);
// After a configuration answer: the gas level channel's full scale (200 bar or 100 %).
void GLS_ConfigChanged(DeviceState& d, const STS_Record& sts);

} // namespace vodash
