#pragma once

#include "core/scheduler.h"
#include "oscilloscope/osc_file.h"
#include "oscilloscope/osc_markers.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <array>
#include <memory>

namespace vodash {

class DisplayModel;
struct DisplayContext;

// When the first sample of a recording was taken: the time in an oscilloscope recording's name
// ("… yyyy.MM.dd hh_mm_ss.osc", to the second), else the date and time of its header (a
// recorder file's header is written with its first sample). Invalid when neither says.
QDateTime Replay_StartTime(const QString& path, const OSC_Header& header);

// Whether a recorded sample was taken on gas: the fuel-mix channel reads 100 only on diesel, as
// the fuel-mix boxes read a recording.
bool Replay_OnGas(qint32 fuelMix);

// A recording played back through the whole dashboard: each sample in turn stands in the live
// table, as a decoded answer's values do, and the switch unit's lamps, every box and the
// oscilloscopes showing that recording follow. The file's period is the clock: sample n is due
// n × period / speed after the start, computed from where the clock was last set (a start, a
// seek, a speed change), never by adding up intervals, so no error builds up. The file is read
// a block of samples at a time, whatever its size. A paused replay runs no timer. Samples due
// faster than a screen frame are all shown (every refresh rule sees each of them), and the
// screen is drawn once per frame.
class Replay : public QObject {
    Q_OBJECT
public:
    // The speeds offered, in quarters: 0.25×, 0.5×, 1×, 2×, 4×, 8×.
    static constexpr std::array<int, 6> kSpeedQuarters{1, 2, 4, 8, 16, 32};
    static constexpr int kNormalSpeed = 2; // 1×
    // The shortest time between two screen updates while playing.
    static constexpr int kFrameMs = 40;
    // Samples read from the file at once.
    static constexpr qint64 kBlock = 256;

    explicit Replay(DisplayModel& model);
    ~Replay() override;

    // Opens the recording at `path` (any file an oscilloscope shows) and plays it from its first
    // sample at the speed chosen last. False, with why, while the link is up (live data wins) or
    // when the file holds no samples over time.
    bool replay(const QString& path, QString* why = nullptr);
    // The replay ends: the boxes keep the last sample, muted, as a closed recording leaves them.
    void close();
    bool isOpen() const { return bool(m_file); }
    bool playing() const { return m_playing; }
    // The boxes show the replay's sample: data flows.
    bool feedsBoxes() const { return isOpen(); }

    void play();
    void pause();
    void togglePlay();
    int speedIndex() const { return m_speed; }
    void setSpeedIndex(int index);
    void faster() { setSpeedIndex(m_speed + 1); }
    void slower() { setSpeedIndex(m_speed - 1); }
    static QString speedText(int index); // "0.25×" … "8×"
    // One sample on (or back, negative) from the one shown; playing goes on from there.
    void step(qint64 samples);
    void seek(qint64 sample);
    void toStart() { seek(0); }
    void toEnd() { seek(sampleCount() - 1); }

    // The sample shown (from 0) and how many the file holds.
    qint64 position() const { return m_position; }
    qint64 sampleCount() const { return m_file ? m_file->sampleCount() : 0; }
    QString path() const { return m_file ? m_file->path() : QString(); }
    int periodMs() const { return m_period; }
    // The sample's time in the drive, "hh:mm:ss" from the first sample; the whole drive's.
    QString positionText() const;
    QString durationText() const;
    // When the sample was taken (invalid when the file does not say), and as "hh:mm:ss".
    QDateTime sampleTime() const;
    QString clockText() const;
    // The sample shown was taken on gas (the switch unit shows the level) or on diesel.
    bool onGas() const { return m_onGas; }
    // The markers of the recording played (read from beside it when it opened), in the order of
    // their samples; jumping to the next or previous one from the sample shown. False when there
    // is none that way.
    const std::vector<OscMarker>& markers() const { return m_markers; }
    bool toMarker(bool forward);
    // Whether `path` names the recording played.
    bool plays(const QString& path) const;

    // Live data wins: the link came up (or an answer arrived), and the replay ends, saying so.
    void stopForLink();

signals:
    void opened();
    void closed();
    // Another sample is shown (the bar's position and texts).
    void positionChanged();
    // Playing or paused, or another speed.
    void stateChanged();
    // A sample stands in the live table; the switch unit's lamps take it (the boxes are
    // refreshed right after, in the order a live answer takes).
    void decoded();
    // The replay ended because the link is up.
    void stoppedForLink();

private:
    const DisplayContext& ctx() const;
    void end(bool refresh);
    // The clock: file time in quarter milliseconds at monotonic `now`.
    qint64 fileQuarters(qint64 now) const;
    qint64 dueSample(qint64 now) const;
    // The clock set to the start of sample n (or kept where it is) from now on.
    void setClock(qint64 fileQuarters);
    void schedule();
    void tick();
    // Sample n into the live table and through the lamps and the boxes.
    void showSample(qint64 n);
    // The oscilloscopes showing the recording and the bar follow the sample shown.
    void follow();

    DisplayModel& m_model;
    std::unique_ptr<OscFile> m_file;
    QString m_canonical; // the recording's canonical path, to know its diagrams
    OscWindow m_block;   // the samples read last
    std::unique_ptr<Timer> m_timer;
    int m_period = 0;
    int m_speed = kNormalSpeed;
    bool m_playing = false;
    bool m_onGas = false;
    qint64 m_position = 0;
    qint64 m_anchorMs = 0;       // monotonic time the clock was set at
    qint64 m_anchorQuarters = 0; // file time then, in quarter milliseconds
    QDateTime m_start;
    std::vector<OscMarker> m_markers;
};

} // namespace vodash
