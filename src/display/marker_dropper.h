#pragma once

#include "oscilloscope/marker_target.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <vector>

namespace vodash {

// Drops markers into whatever records now: the oscilloscope's recording and the recorder, each a
// `MarkerTarget`. The user drops one with `M` or the band's button and may give it a note
// afterwards; an alarm's change of state drops one with its note at once (`dropMarker`).
class MarkerDropper : public QObject {
    Q_OBJECT
public:
    // `oscilloscopes`: the oscilloscope's recording, which lives as long as the dropper.
    explicit MarkerDropper(MarkerTarget& oscilloscopes);
    ~MarkerDropper() override;

    // The recorder joins; it is left out once `owner` is gone. Its starts and stops reach the
    // dropper through recordingChanged().
    void addRecorder(MarkerTarget& recorder, QObject& owner);

    // Something records now: a marker dropped has a sample to stand at.
    bool recording() const;

    // A marker with `note` in every recording that runs now (the entry for alarms: "alarm:
    // <channel> high"). False, with why, when nothing records or no recording could keep it.
    bool dropMarker(const QString& note, QString* why = nullptr);

    // The user's marker: dropped at once without a note; noteLast() gives it the note typed
    // afterwards (in every recording it went to). A marker dropped by dropMarker() in between
    // does not take the note.
    bool dropForNote(QString* why = nullptr);
    bool noteLast(const QString& note, QString* why = nullptr);
    bool noteWanted() const { return !m_pending.empty(); }
    // The note entry closed without a note.
    void forgetLast() { m_pending.clear(); }

    // A recording started or stopped (its owner says so).
    void recordingChanged();

signals:
    // recording() may have changed.
    void changed();

private:
    struct Joined {
        MarkerTarget* target = nullptr;
        QPointer<QObject> owner; // null for the oscilloscopes, which outlive nothing here
        bool always = false;
    };
    struct Pending {
        MarkerTarget* target = nullptr;
        QPointer<QObject> owner;
        bool always = false;
        int number = 0;
    };
    std::vector<MarkerTarget*> live() const;
    bool drop(const QString& note, QString* why, std::vector<Pending>* dropped);

    std::vector<Joined> m_targets;
    std::vector<Pending> m_pending; // the user's marker waiting for its note
};

} // namespace vodash
