#pragma once

#include "oscilloscope/marker_target.h"
#include "recording/log_files.h"

#include <QDateTime>
#include <QObject>

#include <memory>

namespace vodash {

class Clock;
class Language;
class Scheduler;
class Timer;
struct DeviceState;
struct STS_Record;

// The recorder. While the link is up, each decoded general-data answer calls LOG_Step; once
// the period has passed since the last sample, the answer's values are written as one sample.
// A restart within the range continues the last data file; a new month or another period
// begins a new one.
class Recorder final : public QObject, public MarkerTarget {
    Q_OBJECT
public:
    Recorder(Scheduler& scheduler, Clock& clock, const STS_Record& sts, DeviceState& device,
             Language& lang, LogPaths paths);
    ~Recorder() override;

    // Called once per general-data answer while the link is up.
    void LOG_Step();
    void LOG_Stop();
    bool running() const { return bool(m_timer); }
    // The data file samples go to now (empty while stopped).
    const QString& dataFile() const { return m_path; }
    // Marks the sample written last in the data file, to find it again (beside the file, in its
    // markers). False while the recorder writes nothing, or when the marker could not be kept
    // (with the reason in `why`).
    bool dropMarker(const QString& note, QString* why = nullptr);

    // MarkerTarget: the marker dropper reaches the recorder through these.
    bool markerRecording() const override { return running() && !m_path.isEmpty(); }
    std::optional<int> markSample(const QString& note, QString* why) override;
    bool noteMarker(int number, const QString& note, QString* why) override;

signals:
    // The recording marks of the remote-control strip.
    void recordingChanged(bool on);
    // A file could not be written: said once until the recorder writes again. The recorder
    // tries again at the next answer.
    void problem(const QString& text);

private:
    void LOG_Run();
    bool start();
    bool LOG_Write();
    bool report(const QString& what);
    // Brings the vehicle file's time of the last check up to the recorder's own.
    void storeLastCheck();

    Scheduler& m_scheduler;
    Clock& m_clock;
    const STS_Record& m_sts;
    DeviceState& m_device;
    Language& m_lang;
    LogPaths m_paths;
    std::unique_ptr<Timer> m_timer; // runs for one period after each sample
    int m_tag = 0;                  // the period the timer was made with
    QString m_path;
    QString m_markedFile; // the data file the last marker was dropped beside
    QString m_vehicle;
    bool m_failing = false;
    QDateTime m_lastCheck;   // the last sample check
    QDateTime m_storedCheck; // the last check as the vehicle file holds it
};

} // namespace vodash
