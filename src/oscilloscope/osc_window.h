#pragma once

#include <QtGlobal>

#include <array>

namespace vodash {

// The latest samples an oscilloscope shows while recording: up to `samplesAcross` samples of
// `channels` values each, the oldest leaving as a new one comes. Values beyond the window, left
// from a wider zoom, are dropped at the next sample; a wider zoom lets the window grow.
class OscLiveWindow {
public:
    static constexpr int kCapacity = 2400; // 100 samples of 24 values

    void clear();
    // Appends one sample (`channels` values, at most 24) for a diagram `samplesAcross` wide.
    void push(const qint16* sample, int channels, int samplesAcross);
    // Values held (a multiple of the channels per sample).
    int seek() const { return m_seek; }
    int samples(int channels) const { return channels > 0 ? m_seek / channels : 0; }
    // Value `channel` (0-based) of sample `index` (0 the oldest held).
    qint16 value(int index, int channel, int channels) const;

private:
    std::array<qint16, kCapacity> m_data{};
    int m_seek = 0;
};

} // namespace vodash
