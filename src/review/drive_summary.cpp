#include "review/drive_summary.h"

#include "oscilloscope/osc_file.h"
#include "review/review_log.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace vodash {

namespace {

constexpr qint64 kSamplesPerRead = 4096;
// The longest a live sample can lag behind its period: an answer comes at least this often
// while the link is up (a link quiet for longer is broken and gives no sample).
constexpr qint64 kMostLagMs = 5000;

FigureSet figures(std::initializer_list<Figure> list) {
    FigureSet set;
    for (Figure f : list)
        set.set(size_t(f));
    return set;
}

// Everything that adds up over time.
FigureSet timeFigures() {
    return figures({Figure::Duration, Figure::Distance, Figure::TimeOnGas, Figure::TimeOnDiesel,
                    Figure::TimeEngineOff, Figure::TimeModeUnknown, Figure::ShareOnGas,
                    Figure::OptimalTimes, Figure::FuelGas, Figure::FuelDieselOnDiesel,
                    Figure::FuelDieselOnGas, Figure::FuelDiesel, Figure::CostOnDiesel,
                    Figure::CostOnGas, Figure::Cost});
}

FigureSet fuelFigures() {
    return figures({Figure::FuelGas, Figure::FuelDieselOnDiesel, Figure::FuelDieselOnGas,
                    Figure::FuelDiesel, Figure::CostOnDiesel, Figure::CostOnGas, Figure::Cost});
}

// Figures that need the fuel channels (16..21) and the speed (22), which old files lack.
FigureSet fuelChannelFigures() {
    return fuelFigures() | figures({Figure::Distance, Figure::TimeOnGas, Figure::TimeOnDiesel,
                                    Figure::TimeModeUnknown, Figure::ShareOnGas});
}

FigureSet engineFigures() {
    return figures({Figure::RpmAverage, Figure::RpmMax, Figure::TimeEngineOff});
}

// The start of a recording from its name: the recorder's "… yyyy.MM.dd hh_mm.osc" and the
// oscilloscope's "… yyyy.MM.dd hh_mm_ss.osc".
QDateTime startFromName(const QString& path) {
    static const QRegularExpression re(
        QStringLiteral(R"((\d{4})\.(\d{2})\.(\d{2}) (\d{2})_(\d{2})(?:_(\d{2}))?\.osc$)"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(QFileInfo(path).fileName());
    if (!m.hasMatch())
        return {};
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime t(m.captured(4).toInt(), m.captured(5).toInt(),
                  m.captured(6).isEmpty() ? 0 : m.captured(6).toInt());
    return d.isValid() && t.isValid() ? QDateTime(d, t) : QDateTime();
}

QDateTime startFromHeader(const OSC_Header& h) {
    const QDateTime t = QDateTime::fromString(h.File_Date + QLatin1Char(' ') + h.File_Time,
                                              QStringLiteral("yyyy.MM.dd hh_mm"));
    return t.isValid() ? t : QDateTime();
}

// One operating-time counter (whole hours) followed through the file.
struct CounterWatch {
    int channel = 0;
    qint64 firstAt = -1, lastAt = -1; // sample numbers
    qint32 first = 0, last = 0;

    // What the counter at `value` in sample `at` says: nothing, a gap or a step back. A counter
    // at 0 has not been read from the controller yet and says nothing.
    enum class Verdict { Fine, Gap, Back };
    Verdict take(qint64 at, qint32 value, qint64 periodMs) {
        if (value <= 0)
            return Verdict::Fine;
        Verdict v = Verdict::Fine;
        if (lastAt >= 0 && value < last) {
            v = Verdict::Back;
        } else if (firstAt >= 0 && (impossibleRise(value - first, at - firstAt, periodMs) ||
                                    impossibleRise(value - last, at - lastAt, periodMs))) {
            v = Verdict::Gap;
        }
        if (firstAt < 0) {
            firstAt = at;
            first = value;
        }
        lastAt = at;
        last = value;
        return v;
    }
    // A counter of whole hours that rose by `hours` has run for more than hours - 1; the
    // samples between can have taken at most their periods plus the most an answer lags.
    static bool impossibleRise(qint64 hours, qint64 steps, qint64 periodMs) {
        return hours >= 2 && (hours - 1) * 3600 * 1000 > steps * (periodMs + kMostLagMs);
    }
};

// What each sample adds to a summary, sample after sample.
struct SampleRules {
    Summary& s;
    const std::array<int, 25>& at;         // where each channel is in a sample (-1: not recorded)
    int width;                             // values in a sample
    double hours = s.periodMs / 3600000.0; // one sample's share of an hour
    double seconds = s.periodMs / 1000.0;
    bool per100Km = s.basis == ConsumptionBasis::Per100Km;
    CounterWatch counters[2]{{23}, {24}};
    qint64 blankRun = 0, blankFrom = 0;

    void take(qint64 n, const OscWindow& w, qint64 k) {
        auto v = [&](int channel) -> qint32 {
            return at[size_t(channel)] < 0 ? 0 : w.at(k, at[size_t(channel)]);
        };
        DriveFigures& f = s.figures;
        ++f.samples;
        bool blank = true;
        for (int p = 0; p < width && blank; ++p)
            blank = w.at(k, p) == 0;
        if (blank) {
            if (blankRun++ == 0)
                blankFrom = n;
            ++f.blankSamples;
            return;
        }
        if (blankRun > 0)
            s.addProblem(SummaryProblemKind::Gaps, QStringLiteral("samples %1 to %2 are blank")
                                                       .arg(blankFrom + 1)
                                                       .arg(blankFrom + blankRun));
        blankRun = 0;
        for (CounterWatch& c : counters)
            watch(c, n, v(c.channel));

        f.durationS += seconds;
        const qint32 rpm = v(1);
        const bool turning = rpm > 0;
        if (turning) {
            f.rpmSum += rpm;
            ++f.rpmSamples;
            f.rpmTimeSum += double(rpm) * seconds;
            f.runningS += seconds;
            f.rpmMax = std::max(f.rpmMax, rpm);
            f.rpmBandS[size_t(std::min(rpm / kRpmBandWidth, kRpmBands - 1))] += seconds;
            if (at[2] >= 0)
                f.tpsBandS[size_t(std::clamp(v(2) / kTpsBandWidth, 0, kTpsBands - 1))] += seconds;
        } else {
            f.engineOffS += seconds;
        }
        const double km = std::max(0, v(22)) * hours;
        f.distanceKm += km;
        if (turning) {
            const qint32 dieselShare = v(16), gas = v(17);
            if (dieselShare == 100)
                f.onDieselS += seconds;
            else if (dieselShare >= 0 && dieselShare < 100 && gas > 0)
                f.onGasS += seconds;
            else
                f.modeUnknownS += seconds;
            // A rate per hour over the sample's time, or per 100 km over its distance.
            const double scale = per100Km ? km / 100.0 : hours;
            auto used = [&](int channel, double unit) {
                return std::max(0, v(channel)) / unit * scale;
            };
            f.fuelGas += used(17, 10.0);
            f.fuelDieselOnDiesel += used(18, 100.0);
            f.fuelDieselOnGas += used(19, 100.0);
            f.costOnDiesel += used(20, 100.0);
            f.costOnGas += used(21, 100.0);
        }
        // Judged while the engine turns, or always when the file has no engine speed.
        for (int c = 1; c <= 14; ++c) {
            if (!s.optimalJudged[size_t(c)] || (at[1] >= 0 && !turning))
                continue;
            f.judgedS[size_t(c)] += seconds;
            const qint32 value = v(c);
            if (value > s.optimalMin[size_t(c)] && value < s.optimalMax[size_t(c)])
                f.optimalS[size_t(c)] += seconds;
        }
    }

    void watch(CounterWatch& c, qint64 n, qint32 value) {
        const qint32 before = c.last;
        const QString fuel = c.channel == 23 ? QStringLiteral("gas") : QStringLiteral("diesel");
        switch (c.take(n, value, s.periodMs)) {
        case CounterWatch::Verdict::Fine:
            return;
        case CounterWatch::Verdict::Gap:
            s.addProblem(SummaryProblemKind::Gaps,
                         QStringLiteral("the operating time on %1 rose to %2 h at sample %3, more "
                                        "than the samples before can hold")
                             .arg(fuel)
                             .arg(value)
                             .arg(n + 1));
            return;
        case CounterWatch::Verdict::Back:
            s.addProblem(SummaryProblemKind::CounterBack,
                         QStringLiteral("the operating time on %1 went back from %2 h to %3 h at "
                                        "sample %4")
                             .arg(fuel)
                             .arg(before)
                             .arg(value)
                             .arg(n + 1));
            return;
        }
    }
};

} // namespace

FigureSet summaryUntrustedBy(SummaryProblemKind kind) {
    switch (kind) {
    case SummaryProblemKind::PeriodZero:
        return {};
    case SummaryProblemKind::Gaps:
    case SummaryProblemKind::DamagedTail:
    case SummaryProblemKind::ShortRead:
        return timeFigures();
    case SummaryProblemKind::CounterBack:
        return FigureSet().set();
    case SummaryProblemKind::ConsumptionUnit:
        return fuelFigures();
    case SummaryProblemKind::CompanionCode:
        return engineFigures() | figures({Figure::OptimalTimes});
    }
    return {};
}

FigureSet summaryUnknownBy(SummaryProblemKind kind) {
    return kind == SummaryProblemKind::PeriodZero ? timeFigures() : FigureSet();
}

const char* summaryProblemKey(SummaryProblemKind kind) {
    switch (kind) {
    case SummaryProblemKind::PeriodZero:
        return "period_zero";
    case SummaryProblemKind::Gaps:
        return "gaps";
    case SummaryProblemKind::CounterBack:
        return "counter_back";
    case SummaryProblemKind::DamagedTail:
        return "damaged_tail";
    case SummaryProblemKind::ConsumptionUnit:
        return "consumption_unit_unknown";
    case SummaryProblemKind::CompanionCode:
        return "companion_code_missing";
    case SummaryProblemKind::ShortRead:
        return "short_read";
    }
    return "";
}

void DriveFigures::add(const DriveFigures& o) {
    samples += o.samples;
    blankSamples += o.blankSamples;
    durationS += o.durationS;
    distanceKm += o.distanceKm;
    onGasS += o.onGasS;
    onDieselS += o.onDieselS;
    engineOffS += o.engineOffS;
    modeUnknownS += o.modeUnknownS;
    rpmSum += o.rpmSum;
    rpmSamples += o.rpmSamples;
    rpmTimeSum += o.rpmTimeSum;
    runningS += o.runningS;
    rpmMax = std::max(rpmMax, o.rpmMax);
    for (size_t c = 0; c < optimalS.size(); ++c) {
        optimalS[c] += o.optimalS[c];
        judgedS[c] += o.judgedS[c];
    }
    for (size_t b = 0; b < rpmBandS.size(); ++b)
        rpmBandS[b] += o.rpmBandS[b];
    for (size_t b = 0; b < tpsBandS.size(); ++b)
        tpsBandS[b] += o.tpsBandS[b];
    fuelGas += o.fuelGas;
    fuelDieselOnDiesel += o.fuelDieselOnDiesel;
    fuelDieselOnGas += o.fuelDieselOnGas;
    costOnDiesel += o.costOnDiesel;
    costOnGas += o.costOnGas;
}

std::optional<double> figureValue(const DriveFigures& f, Figure figure, const FigureSet& unknown) {
    if (unknown.test(size_t(figure)))
        return std::nullopt;
    switch (figure) {
    case Figure::Duration:
        return f.durationS;
    case Figure::Distance:
        return f.distanceKm;
    case Figure::TimeOnGas:
        return f.onGasS;
    case Figure::TimeOnDiesel:
        return f.onDieselS;
    case Figure::TimeEngineOff:
        return f.engineOffS;
    case Figure::TimeModeUnknown:
        return f.modeUnknownS;
    case Figure::ShareOnGas:
        if (f.onGasS + f.onDieselS <= 0)
            return std::nullopt;
        return f.onGasS / (f.onGasS + f.onDieselS);
    case Figure::RpmAverage:
        // Weighed by time where the periods are known, so that a month's average does not
        // lean towards its densest files; by samples where no period is.
        if (f.runningS > 0)
            return f.rpmTimeSum / f.runningS;
        if (f.rpmSamples > 0)
            return f.rpmSum / double(f.rpmSamples);
        return std::nullopt;
    case Figure::RpmMax:
        return f.rpmSamples > 0 ? std::optional<double>(f.rpmMax) : std::nullopt;
    case Figure::OptimalTimes:
        return std::nullopt; // per channel: see optimalS
    case Figure::FuelGas:
        return f.fuelGas;
    case Figure::FuelDieselOnDiesel:
        return f.fuelDieselOnDiesel;
    case Figure::FuelDieselOnGas:
        return f.fuelDieselOnGas;
    case Figure::FuelDiesel:
        return f.fuelDieselOnDiesel + f.fuelDieselOnGas;
    case Figure::CostOnDiesel:
        return f.costOnDiesel;
    case Figure::CostOnGas:
        return f.costOnGas;
    case Figure::Cost:
        return f.costOnDiesel + f.costOnGas;
    }
    return std::nullopt;
}

std::optional<double> Summary::value(Figure f) const {
    if (failed())
        return std::nullopt;
    return figureValue(figures, f, unknown);
}

std::optional<double> Summary::optimalShare(int channel) const {
    if (failed() || channel < 1 || channel > 14 || !optimalJudged[size_t(channel)] ||
        unknown.test(size_t(Figure::OptimalTimes)) || figures.judgedS[size_t(channel)] <= 0)
        return std::nullopt;
    return figures.optimalS[size_t(channel)] / figures.judgedS[size_t(channel)];
}

void Summary::addProblem(SummaryProblemKind kind, const QString& text) {
    // The first of each kind is said; the marks are the same for every further one.
    for (const SummaryProblem& p : problems)
        if (p.kind == kind)
            return;
    problems.push_back({kind, text});
    untrusted |= summaryUntrustedBy(kind) & ~unknown;
    unknown |= summaryUnknownBy(kind);
    untrusted &= ~unknown;
    qCDebug(lcReview) << path << summaryProblemKey(kind) << text;
}

Summary summarizeRecording(const QString& path, const SummaryOptions& options) {
    Summary s;
    s.path = path;
    s.basis = options.basis;
    // Even a file that cannot be read is dated by its name, so that it is listed in its place.
    s.start = startFromName(path);
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        s.error = QStringLiteral("The recording is not a file: ") + QDir::toNativeSeparators(path);
        return s;
    }
    OscFile file = OscFile::open(path);
    if (!file.readable() || file.hasProblem(OscProblemKind::ShorterThanHeader)) {
        s.error = QStringLiteral("The recording could not be read: ") +
                  QDir::toNativeSeparators(path) +
                  (file.readable() ? QStringLiteral(" (shorter than its header)") : QString());
        return s;
    }
    if (file.hasProblem(OscProblemKind::PeriodNotNumber)) {
        s.error = QStringLiteral("Not a recording (its header states no period): ") +
                  QDir::toNativeSeparators(path);
        return s;
    }
    s.kind = file.format() == OscFormat::Old ? RecordingKind::OldFormat
             : file.header().Frequency.trimmed().toInt() <= kOscSecondsLimit
                 ? RecordingKind::RecorderFile
                 : RecordingKind::OscilloscopeRecording;
    s.periodMs = file.OSC_Period();
    if (!s.start.isValid() && file.format() == OscFormat::New)
        s.start = startFromHeader(file.header());

    // Where each channel is in a sample (-1: not recorded).
    std::array<int, 25> at{};
    at.fill(-1);
    for (int p = file.OSC_Channels() - 1; p >= 0; --p)
        at[size_t(file.channelAt(p))] = p;
    if (at[22] < 0 || at[16] < 0)
        s.unknown |= fuelChannelFigures();
    if (at[1] < 0)
        s.unknown |= engineFigures();
    bool judgedAny = false;
    for (int c = 1; c <= 14; ++c) {
        const bool judged =
            at[size_t(c)] >= 0 && options.omrMin[size_t(c)] < options.omrMax[size_t(c)];
        s.optimalJudged[size_t(c)] = judged;
        s.optimalMin[size_t(c)] = options.omrMin[size_t(c)];
        s.optimalMax[size_t(c)] = options.omrMax[size_t(c)];
        judgedAny = judgedAny || judged;
    }
    if (!judgedAny)
        s.unknown.set(size_t(Figure::OptimalTimes));

    if (s.periodMs <= 0)
        s.addProblem(SummaryProblemKind::PeriodZero,
                     QStringLiteral("the header states a period of 0: no time can be told"));
    if (file.hasProblem(OscProblemKind::CompanionMissingCode) ||
        file.hasProblem(OscProblemKind::CompanionAbsurdCode) ||
        file.hasProblem(OscProblemKind::CompanionUnreadable))
        s.addProblem(SummaryProblemKind::CompanionCode,
                     QStringLiteral("the companion file lacks a channel code: a position is "
                                    "taken as engine speed"));
    if (s.basis == ConsumptionBasis::Unknown && !s.unknown.test(size_t(Figure::FuelGas)))
        s.addProblem(SummaryProblemKind::ConsumptionUnit,
                     QStringLiteral("no vehicle file tells whether consumption is per hour or "
                                    "per 100 km: taken per hour"));

    SampleRules rules{s, at, file.OSC_Channels()};
    const qint64 total = file.sampleCount();
    qint64 done = 0;
    while (done < total) {
        const OscWindow w = file.readWindow(done, std::min(kSamplesPerRead, total - done));
        if (w.count() == 0 || w.first != done)
            break;
        for (qint64 k = 0; k < w.count(); ++k)
            rules.take(done + k, w, k);
        done += w.count();
        if (options.progress && !options.progress(done, total)) {
            s.error = QStringLiteral("The summary was stopped.");
            return s;
        }
    }
    if (done < total)
        s.addProblem(
            SummaryProblemKind::ShortRead,
            QStringLiteral("the file could be read only to sample %1 of %2").arg(done).arg(total));
    if (rules.blankRun > 0)
        s.addProblem(SummaryProblemKind::DamagedTail,
                     QStringLiteral("the last %1 samples are blank").arg(rules.blankRun));
    if (file.hasProblem(OscProblemKind::PartialSample))
        s.addProblem(SummaryProblemKind::DamagedTail,
                     QStringLiteral("the file ends in part of a sample"));
    return s;
}

void SummaryTotals::add(const Summary& s) {
    ++files;
    if (s.failed()) {
        ++failedFiles;
        untrusted.set(); // a drive is missing from every figure
        return;
    }
    // Each member's figure that is unknown leaves the total short of it: untrusted. A
    // member without a period leaves its engine speed out of the time-weighed average.
    FigureSet memberUntrusted = s.untrusted | s.unknown;
    if (s.periodMs <= 0 && s.figures.rpmSamples > 0)
        memberUntrusted.set(size_t(Figure::RpmAverage));
    if (files - failedFiles == 1) {
        unknown = s.unknown;
    } else {
        unknown &= s.unknown;
    }
    untrusted |= memberUntrusted;
    figures.add(s.figures);
    for (size_t c = 0; c < optimalJudged.size(); ++c)
        optimalJudged[c] = optimalJudged[c] || s.optimalJudged[c];
}

std::optional<double> SummaryTotals::optimalShare(int channel) const {
    if (channel < 1 || channel > 14 || !optimalJudged[size_t(channel)] ||
        figures.judgedS[size_t(channel)] <= 0)
        return std::nullopt;
    return figures.optimalS[size_t(channel)] / figures.judgedS[size_t(channel)];
}

std::optional<double> SummaryTotals::value(Figure f) const {
    if (files == failedFiles)
        return std::nullopt;
    return figureValue(figures, f, unknown);
}

} // namespace vodash
