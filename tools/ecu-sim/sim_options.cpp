#include "sim_options.h"

#include <algorithm>

namespace vodash::sim {

bool settableChannel(int channel) {
    return channel == 13 || channel == 14;
}

SimOptions normalised(SimOptions o) {
    o.identLength = std::clamp(o.identLength, 39, 252);
    o.generalLength = std::clamp(o.generalLength, 66, 252);
    o.configLength = std::clamp(o.configLength, 139, 252);
    o.softwareLevel = std::clamp(o.softwareLevel, 0, 255);
    o.stepMs = std::max(0, o.stepMs);
    o.fuelUseScale = std::max(1, o.fuelUseScale);
    o.answerDelayMs = std::max(0, o.answerDelayMs);
    // The lower bound is -1, not 0, so the seeded choice survives.
    o.tankPercent = std::clamp(o.tankPercent, -1, 100);
    return o;
}

} // namespace vodash::sim
