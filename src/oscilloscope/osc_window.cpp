/*
 * Keeps the samples in one flat array, oldest first, with m_seek as both fill mark and next write
 * place. Positions follow from the channel count, so it must stay the same until clear().
 */
#include "oscilloscope/osc_window.h"

#include <algorithm>
#include <cstring>

namespace vodash {

void OscLiveWindow::clear() {
    m_data.fill(0);
    m_seek = 0;
}

void OscLiveWindow::push(const qint16* sample, int channels, int samplesAcross) {
    if (channels <= 0 || channels > 24)
        return;
    // The window is a whole number of samples that fits the array: with 14 channels at most 171.
    const int cap = std::clamp(samplesAcross, 1, kCapacity / channels) * channels;
    if (m_seek >= cap) {
        // The oldest sample leaves; whatever lay beyond the window goes with it.
        std::memmove(m_data.data(), m_data.data() + channels,
                     size_t(cap - channels) * sizeof(qint16));
        m_seek = cap - channels;
    }
    std::copy(sample, sample + channels, m_data.begin() + m_seek);
    m_seek += channels;
}

qint16 OscLiveWindow::value(int index, int channel, int channels) const {
    const int at = index * channels + channel;
    return at >= 0 && at < kCapacity ? m_data[size_t(at)] : 0;
}

} // namespace vodash
