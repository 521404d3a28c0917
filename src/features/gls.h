#pragma once

#include <QString>

namespace vodash {

struct DeviceState;
struct STS_Record;
class Language;

// Averaging window (readings averaged: w + 1) of a gas level sensitivity; an unknown
// sensitivity is set to 1 on the way.
int GLS_WindowLength(STS_Record& sts);
QString GLS_SensitivityKey(int sensitivity);

// After each general-data answer: the software level sensor's state and level, or the
// physical sensor's smoothed reading and, in bar mode, its level.
void GLS_Evaluate(DeviceState& d, STS_Record& sts, const quint8* answer, int length,
                  bool rcStripExists);
// False while the software level sensor has no level to show (states 16, 32, 64).
bool GLS_Usable(const DeviceState& d);
// The text shown for channel 15 while the level is not usable; moves channel 15 as it goes.
QString SWL_StateText(DeviceState& d, Language& lang);
// After a configuration answer: the gas level channel's full scale (200 bar or 100 %).
void GLS_ConfigChanged(DeviceState& d, const STS_Record& sts);

} // namespace vodash
