#pragma once

#include "data/property_list.h"

#include <QString>

namespace vodash {

struct DeviceState;

// The calculator is configured in the controller: software level sensor working or measuring,
// and the controller's own calculator switched on.
bool FCC_Configured(const DeviceState& d);
// The key of the calculator's state text for the configuration page.
QString FCC_StateKey(bool linkActive, bool configured);

// One step of the fuel-consumption averaging button (element type 18), while the link is up:
// the running means of the consumption in gas and in diesel mode, in its property list.
// Returns the button's caption: "Averaging" while released, else the short text with the
// time the average has run.
struct AveragingTexts {
    QString averaging;      // the text of "Averaging"
    QString averagingShort; // the text of "Averaging_Short"
};
QString FCC_AveragingStep(PropertyList& button, bool pressed, bool gasMode, qint32 ch17,
                          qint32 ch18, qint32 ch19, qint64 seconds, const AveragingTexts& t);
// Whether the button's averages have started (key 0 at least 1), and the figures they give
// the fuel-mix group in place of the live ones.
bool FCC_AveragingStarted(const PropertyList& button);
void FCC_AveragedFigures(const PropertyList& button, bool gasMode, qint32* gas, qint32* diesel);

} // namespace vodash
