#include "recording/recorder.h"

#include "core/clock.h"
#include "core/scheduler.h"
#include "data/channels.h"
#include "features/device_state.h"
#include "oscilloscope/osc_file.h"
#include "oscilloscope/osc_markers.h"
#include "oscilloscope/osc_recording_file.h"
#include "settings/language.h"
#include "settings/settings.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QtEndian>

#include <algorithm>

Q_LOGGING_CATEGORY(lcLog, "vodash.recorder", QtWarningMsg)

namespace vodash {

namespace {

QByteArray sampleBytes(const GEN_Channels& channels) {
    const OscSample sample = OSC_TakeSample(channels);
    QByteArray bytes(int(sample.size() * 2), '\0');
    for (size_t c = 0; c < sample.size(); ++c)
        qToLittleEndian<qint16>(sample[c], bytes.data() + 2 * c);
    return bytes;
}

// A new data file never takes the place of one that exists (a restart in the same minute).
QString freshPath(const QString& path) {
    QString p = path;
    // Nor one whose markers are left over from a file removed without them.
    for (int n = 2; QFileInfo::exists(p) || QFileInfo::exists(OSC_MarkerPathFor(p)); ++n)
        p = path.left(path.size() - 4) + QStringLiteral("-%1.osc").arg(n);
    return p;
}

} // namespace

Recorder::Recorder(Scheduler& scheduler, Clock& clock, const STS_Record& sts, DeviceState& device,
                   Language& lang, LogPaths paths)
    : m_scheduler(scheduler), m_clock(clock), m_sts(sts), m_device(device), m_lang(lang),
      m_paths(std::move(paths)) {}

Recorder::~Recorder() {
    storeLastCheck();
}

void Recorder::LOG_Step() {
    if (m_sts.LOG_Active)
        LOG_Run();
    else
        LOG_Stop();
}

void Recorder::LOG_Stop() {
    // With no recording on, this returns at once, so LOG_Step can call it at every answer without
    // repeating the signal.
    if (!m_timer)
        return;
    storeLastCheck();
    m_timer.reset();
    m_path.clear();
    emit recordingChanged(false);
}

void Recorder::LOG_Run() {
    if (!m_timer) {
        start();
        return;
    }
    if (m_timer->isActive())
        return; // the period has not passed yet
    const QDateTime now = m_clock.now();
    const int frequency = std::clamp(m_sts.LOG_Frequency, 1, 60);
    // While nothing but the time of the check would change, the vehicle file is left alone:
    // the recorder knows its own last check, and the file is brought up to date now and then.
    if (frequency == m_tag && m_lastCheck.isValid() && m_lastCheck.secsTo(now) <= m_sts.LOG_Range &&
        m_storedCheck.secsTo(now) < kLogCheckStoreSeconds && QFileInfo(m_path).isFile()) {
        m_lastCheck = now;
        LOG_Write();
        return;
    }
    // The folder passed is that of the current file, not of the present month, so a running
    // recording carries on past the end of a month.
    const LogContinue c = LOG_Continue(m_paths.vehicleFile(m_vehicle), frequency, m_tag, now,
                                       m_sts.LOG_Range, QFileInfo(m_path).path(), m_lastCheck);
    if (report(c.problem))
        return; // tried again at the next answer
    m_lastCheck = m_storedCheck = now;
    if (c.newFile) {
        LOG_Stop();
        start();
        return;
    }
    m_path = c.path;
    if (report(LOG_RenewIfHeadless(m_path, m_device.Config, frequency, now)))
        return;
    LOG_Write();
}

void Recorder::storeLastCheck() {
    if (!m_lastCheck.isValid() || m_lastCheck == m_storedCheck || m_vehicle.isEmpty())
        return;
    const QString problem = LOG_StoreCheck(m_paths.vehicleFile(m_vehicle), m_lastCheck);
    if (!problem.isEmpty())
        qCWarning(lcLog).noquote() << problem;
    m_storedCheck = m_lastCheck;
}

bool Recorder::start() {
    const QDateTime now = m_clock.now();
    const int frequency = std::clamp(m_sts.LOG_Frequency, 1, 60);
    if (!QDir().mkpath(m_paths.folder))
        return !report(QStringLiteral("The Log folder could not be made: ") +
                       QDir::toNativeSeparators(m_paths.folder));
    const QString descriptor = m_paths.descriptor();
    if (!QFileInfo::exists(descriptor)) {
        // The names follow the language of the moment.
        m_lang.Lang_Load();
        const ChannelTextContext ctx{m_lang, true, m_device.Config.Cut_Off_Flags};
        const QString problem = LOG_WriteDescriptor(descriptor, ctx);
        m_lang.Lang_Free();
        if (report(problem))
            return false;
    }
    Config_Record& config = m_device.Config;
    if (config.CAR_Numder.isEmpty())
        config.CAR_Numder = QStringLiteral("Noname");
    m_vehicle = LOG_VehicleName(config.CAR_Numder);
    const QString month = m_paths.monthFolder(m_vehicle, now);
    if (!QDir().mkpath(month))
        return !report(QStringLiteral("The recorder's folder could not be made: ") +
                       QDir::toNativeSeparators(month));
    // Set before the call so that both periods agree and the one stored in the vehicle file
    // decides.
    m_tag = frequency;
    const LogContinue c =
        LOG_Continue(m_paths.vehicleFile(m_vehicle), frequency, m_tag, now, m_sts.LOG_Range, month);
    if (report(c.problem))
        return false;
    m_lastCheck = m_storedCheck = now;
    QString path = c.path;
    if (c.newFile) {
        path = freshPath(m_paths.dataFile(m_vehicle, now));
        const QString name = QFileInfo(path).fileName();
        // The lists are written before the data file. If that can't be created, the next start()
        // finds the listed file missing and begins anew, and a repeated name isn't listed twice.
        QString problem = LOG_UpdateCatalogue(m_paths.catalogue(), m_vehicle, name);
        if (problem.isEmpty())
            problem =
                LOG_WriteVehicleFile(m_paths.vehicleFile(m_vehicle), config, frequency, now, name);
        if (problem.isEmpty())
            problem = LOG_BeginDataFile(path, config, frequency, now);
        if (report(problem))
            return false;
    } else if (report(LOG_RenewIfHeadless(path, config, frequency, now))) {
        return false;
    }
    m_path = path;
    m_timer = m_scheduler.createTimer([] {}, true); // running out is all it does
    // Only sets the length, 5 giving 5000 ms; LOG_Write starts the timer after a good sample. If
    // the first sample fails, the timer stays inactive and the next LOG_Step goes straight to
    // another try.
    m_timer->setInterval(frequency * 1000);
    emit recordingChanged(true);
    return LOG_Write();
}

bool Recorder::LOG_Write() {
    if (report(LOG_AppendSample(m_path, sampleBytes(m_device.Channels))))
        return false; // the timer stays run out: the next answer tries again
    m_timer->start();
    return true;
}

bool Recorder::dropMarker(const QString& note, QString* why) {
    return markSample(note, why).has_value();
}

std::optional<int> Recorder::markSample(const QString& note, QString* why) {
    if (!m_timer || m_path.isEmpty())
        return std::nullopt;
    const qint64 samples = OscFile::open(m_path).sampleCount();
    if (samples == 0)
        return std::nullopt;
    OscMarker marker;
    marker.sample = samples - 1;
    marker.time = m_clock.now();
    marker.note = note;
    int number = 0;
    if (!OSC_AppendMarker(OSC_MarkerPathFor(m_path), marker, why, &number))
        return std::nullopt;
    m_markedFile = m_path;
    return number;
}

bool Recorder::noteMarker(int number, const QString& note, QString* why) {
    // The note goes beside the file its marker was dropped in, even when a new month has begun
    // another one since.
    if (m_markedFile.isEmpty())
        return false;
    return OSC_AppendMarkerNote(OSC_MarkerPathFor(m_markedFile), number, note, why);
}

// Returns true when there is a problem, so callers can leave on it. The signal goes out for the
// first failure in a row only; an empty text ends the row, while the log gets each failure.
bool Recorder::report(const QString& what) {
    if (what.isEmpty()) {
        m_failing = false;
        return false;
    }
    qCWarning(lcLog).noquote() << what;
    if (!m_failing) {
        m_failing = true;
        emit problem(what);
    }
    return true;
}

} // namespace vodash
