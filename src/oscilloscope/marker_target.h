#pragma once

#include <QString>

#include <optional>

namespace vodash {

// Something that records samples now and can mark the one it took last: the oscilloscope's
// recording and the recorder each are one. The marker dropper (display) reaches them through
// this, so that it needs to know neither.
class MarkerTarget {
public:
    virtual ~MarkerTarget() = default;
    // Samples are being recorded: a marker dropped now has a sample to stand at.
    virtual bool markerRecording() const = 0;
    // Marks the sample taken last with `note`. The marker's number, to give it its note later,
    // or nothing, with why, when it could not be kept.
    virtual std::optional<int> markSample(const QString& note, QString* why) = 0;
    // The note of marker `number`, typed after it was dropped.
    virtual bool noteMarker(int number, const QString& note, QString* why) = 0;
};

} // namespace vodash
