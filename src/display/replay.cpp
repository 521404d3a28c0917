// A recording played back through the boxes, the switch unit and the oscilloscopes, on the
// clock its period gives.
#include "display/replay.h"

#include "display/display_model.h"
#include "display/osc_pointer.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>

#include <algorithm>

Q_DECLARE_LOGGING_CATEGORY(lcOsc)

namespace vodash {

QDateTime Replay_StartTime(const QString& path, const OSC_Header& header) {
    // An oscilloscope recording is named for the second it started; its header is written
    // only with its first block, a hundred samples later.
    static const QRegularExpression named(
        QStringLiteral(R"((\d{4}\.\d{2}\.\d{2}) (\d{2}_\d{2}_\d{2})(-\d+)?\.osc$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = named.match(QFileInfo(path).fileName());
    if (m.hasMatch()) {
        const QDateTime t = QDateTime::fromString(m.captured(1) + u' ' + m.captured(2),
                                                  QStringLiteral("yyyy.MM.dd hh_mm_ss"));
        if (t.isValid())
            return t;
    }
    return QDateTime::fromString(header.File_Date + u' ' + header.File_Time,
                                 QStringLiteral("yyyy.MM.dd hh_mm"));
}

bool Replay_OnGas(qint32 fuelMix) {
    return fuelMix != 100;
}

Replay::Replay(DisplayModel& model) : m_model(model) {
    m_timer = model.context().scheduler.createTimer([this] { tick(); }, true);
}

Replay::~Replay() = default;

const DisplayContext& Replay::ctx() const {
    return m_model.context();
}

QString Replay::speedText(int index) {
    const int q = kSpeedQuarters[size_t(std::clamp(index, 0, int(kSpeedQuarters.size()) - 1))];
    return QString::number(q / 4.0) + QChar(0x00D7);
}

bool Replay::plays(const QString& path) const {
    if (!m_file)
        return false;
    if (path == m_file->path())
        return true;
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return !canonical.isEmpty() && canonical == m_canonical;
}

bool Replay::replay(const QString& path, QString* why) {
    Language& lang = ctx().lang;
    if (ctx().flags.Link_Active) {
        if (why)
            *why = lang.Lang_Text(QStringLiteral("MSG_Replay_Link_Up"));
        return false;
    }
    auto file = std::make_unique<OscFile>(OscFile::open(path));
    if (!file->readable() || file->sampleCount() == 0) {
        if (why)
            *why = lang.Lang_Text(QStringLiteral("MSG_OSC_Not_Loaded")) +
                   (file->problems().empty() ? QString()
                                             : QLatin1Char('\n') + file->problems().front().detail);
        return false;
    }
    // Without a period there is no clock to play it on.
    if (file->OSC_Period() <= 0) {
        if (why)
            *why =
                lang.Lang_Text(QStringLiteral("MSG_OSC_Not_Recording")) + QLatin1Char('\n') + path;
        return false;
    }
    if (m_file)
        end(false);
    m_file = std::move(file);
    m_canonical = QFileInfo(path).canonicalFilePath();
    m_period = m_file->OSC_Period();
    m_start = Replay_StartTime(path, m_file->header());
    m_block = {};
    m_anchorQuarters = 0; // the clock starts at the first sample, whatever was played before
    // A damaged marker file gives what it can; it is said once and left as it is.
    MarkerRead marks = OSC_ReadMarkers(OSC_MarkerPathFor(path));
    if (!marks.problem.isEmpty())
        qCWarning(lcOsc).noquote() << marks.problem;
    m_markers = std::move(marks.markers);
    // A measurer's column left in the table is no longer what the boxes show.
    m_model.oscilloscopes().stopFeeding();
    emit opened();
    showSample(0);
    follow();
    play();
    return true;
}

bool Replay::toMarker(bool forward) {
    if (!m_file)
        return false;
    const qint64 target = OSC_MarkerAfter(m_markers, m_position, forward);
    if (target < 0 || target >= sampleCount())
        return false;
    seek(target);
    return true;
}

void Replay::close() {
    end(true);
}

void Replay::end(bool refresh) {
    if (!m_file)
        return;
    m_timer->stop();
    m_playing = false;
    m_file.reset();
    m_block = {};
    m_canonical.clear();
    m_markers.clear();
    m_position = 0;
    // The values stay in the table, but nothing feeds them now.
    m_model.oscilloscopes().stopFeeding();
    m_model.refresher().followFlow();
    if (refresh)
        m_model.refresher().RefreshValues();
    emit closed();
}

void Replay::stopForLink() {
    if (!m_file)
        return;
    end(false);
    emit stoppedForLink();
}

// ---------------------------------------------------------------------------------------------
// The clock

qint64 Replay::fileQuarters(qint64 now) const {
    if (!m_playing)
        return m_anchorQuarters;
    return m_anchorQuarters + qint64(kSpeedQuarters[size_t(m_speed)]) * (now - m_anchorMs);
}

qint64 Replay::dueSample(qint64 now) const {
    return m_period > 0 ? fileQuarters(now) / (4 * qint64(m_period)) : 0;
}

void Replay::setClock(qint64 quarters) {
    m_anchorMs = ctx().scheduler.nowMs();
    m_anchorQuarters = quarters;
}

void Replay::schedule() {
    m_timer->stop();
    if (!m_playing)
        return;
    const qint64 now = ctx().scheduler.nowMs();
    const qint64 next = m_position + 1;
    const qint64 speed = kSpeedQuarters[size_t(m_speed)];
    // The first millisecond at which the next sample is due.
    const qint64 quarters = next * 4 * qint64(m_period) - m_anchorQuarters;
    const qint64 due = m_anchorMs + (quarters + speed - 1) / speed;
    m_timer->start(int(std::clamp<qint64>(due - now, kFrameMs, 24 * 3600 * 1000)));
}

void Replay::play() {
    if (!m_file || m_playing)
        return;
    // At the end, play starts again from the first sample.
    if (m_position >= sampleCount() - 1) {
        showSample(0);
        follow();
        m_anchorQuarters = 0;
    }
    m_playing = true;
    setClock(m_anchorQuarters);
    schedule();
    emit stateChanged();
}

void Replay::pause() {
    if (!m_playing)
        return;
    // The clock keeps its place within the sample shown, so play goes on where it stopped.
    const qint64 span = 4 * qint64(m_period);
    const qint64 q = std::clamp(fileQuarters(ctx().scheduler.nowMs()), m_position * span,
                                (m_position + 1) * span - 1);
    m_playing = false;
    m_anchorQuarters = q;
    m_timer->stop();
    emit stateChanged();
}

void Replay::togglePlay() {
    if (m_playing)
        pause();
    else
        play();
}

void Replay::setSpeedIndex(int index) {
    index = std::clamp(index, 0, int(kSpeedQuarters.size()) - 1);
    if (index == m_speed)
        return;
    if (m_playing) {
        // The file time reached so far is kept; only its pace changes from now on.
        const qint64 now = ctx().scheduler.nowMs();
        const qint64 span = 4 * qint64(m_period);
        const qint64 q = std::min(fileQuarters(now), (m_position + 1) * span - 1);
        m_speed = index;
        m_anchorMs = now;
        m_anchorQuarters = q;
        schedule();
    } else {
        m_speed = index;
    }
    emit stateChanged();
}

void Replay::step(qint64 samples) {
    seek(m_position + samples);
}

void Replay::seek(qint64 sample) {
    if (!m_file)
        return;
    const qint64 n = std::clamp<qint64>(sample, 0, std::max<qint64>(0, sampleCount() - 1));
    if (n != m_position)
        showSample(n);
    follow();
    setClock(n * 4 * qint64(m_period));
    if (m_playing && n >= sampleCount() - 1) {
        m_playing = false;
        m_timer->stop();
        emit stateChanged();
    }
    schedule();
}

void Replay::tick() {
    if (!m_file || !m_playing)
        return;
    if (ctx().flags.Link_Active) {
        stopForLink();
        return;
    }
    const qint64 last = sampleCount() - 1;
    const qint64 due = std::min(dueSample(ctx().scheduler.nowMs()), last);
    // Every sample due is shown in turn, so that held values, trends and averages see each;
    // the screen draws what the last one left.
    for (qint64 n = m_position + 1; n <= due && m_file; ++n)
        showSample(n);
    if (!m_file)
        return;
    follow();
    if (m_position >= last) {
        m_playing = false;
        m_anchorQuarters = m_position * 4 * qint64(m_period);
        emit stateChanged();
        return;
    }
    schedule();
}

// ---------------------------------------------------------------------------------------------
// Samples

void Replay::showSample(qint64 n) {
    if (n < m_block.first || n >= m_block.first + m_block.count()) {
        // Read on from the sample wanted; stepping back reads the block that ends there.
        const qint64 from = n < m_block.first ? n - kBlock + 1 : n;
        m_block = m_file->readWindow(std::max<qint64>(0, from), kBlock);
        if (n < m_block.first || n >= m_block.first + m_block.count())
            return; // the file shrank meanwhile: what is left is shown as it stands
    }
    const qint64 s = n - m_block.first;
    GEN_Channels& channels = ctx().device.Channels;
    // The values as the measurer puts a column of this recording into the table: only the
    // channels the file holds, the operating hours back from hundreds.
    for (int c = 0; c < m_block.channels; ++c) {
        const int t = m_file->channelAt(c);
        if (!GEN_Channels::valid(t))
            continue;
        qint32 v = m_block.at(s, c);
        if (t == 23 || t == 24)
            v *= 100;
        channels[t].Value = v;
    }
    m_position = n;
    m_onGas = Replay_OnGas(channels[16].Value);
    emit decoded();
    m_model.refresher().RefreshValues();
}

void Replay::follow() {
    if (!m_file)
        return;
    m_model.oscilloscopes().OSC_FollowReplay(m_position);
    emit positionChanged();
}

// ---------------------------------------------------------------------------------------------
// Texts

QString Replay::positionText() const {
    return OSC_TimeText(m_position * m_period / 1000);
}

QString Replay::durationText() const {
    return OSC_TimeText(std::max<qint64>(0, sampleCount() - 1) * m_period / 1000);
}

QDateTime Replay::sampleTime() const {
    return m_start.isValid() ? m_start.addMSecs(m_position * m_period) : QDateTime();
}

QString Replay::clockText() const {
    const QDateTime t = sampleTime();
    return t.isValid() ? t.toString(QStringLiteral("hh:mm:ss")) : QString();
}

} // namespace vodash
