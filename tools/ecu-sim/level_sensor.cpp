#include "level_sensor.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vodash::sim {

void SoftwareLevelSensor::setInstalled(bool installed) {
    if (installed && m_state == Off)
        m_state = WaitSet;
    else if (!installed)
        m_state = Off;
}

int SoftwareLevelSensor::advance() {
    switch (m_state) {
    case WaitSet: // the tank is full: start measuring from zero
        clearCount();
        m_state = Collect;
        return -1;
    case Collect: {
        // The tank ran dry: what was counted is the reference of a full tank.
        const double hours = m_count * kTickSeconds / 3600.0;
        m_state = WaitJob;
        return int(std::min(65535.0, std::round(hours / kReferenceUnitHours)));
    }
    case WaitJob: // full again: count what is used from now on
        clearCount();
        m_state = Working;
        return -1;
    default:
        return -1;
    }
}

void SoftwareLevelSensor::clearCount() {
    m_count = 0;
    m_fraction = 0;
}

void SoftwareLevelSensor::addOpenTime(double seconds) {
    if (m_state != Collect && m_state != Working)
        return;
    const double ticks = m_fraction + seconds / kTickSeconds;
    const double whole = std::floor(ticks);
    m_fraction = ticks - whole;
    const double total = double(m_count) + whole;
    m_count = quint32(std::min(total, double(std::numeric_limits<quint32>::max())));
}

void GasTank::use(double litres) {
    m_fraction = std::max(0.0, m_fraction - litres / kLitres);
}

int GasTank::reading(bool inverted) const {
    // The float arm spans 100 .. 900 counts from empty to full.
    const int r = int(std::lround(100 + 800 * m_fraction));
    return inverted ? 1000 - r : r;
}

} // namespace vodash::sim
