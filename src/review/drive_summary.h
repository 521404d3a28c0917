#pragma once

#include <QDateTime>
#include <QString>

#include <array>
#include <bitset>
#include <functional>
#include <optional>
#include <vector>

namespace vodash {

// What a recording says about a drive, read from the file alone: how long it ran, how far,
// how much of the time on gas and on diesel, the engine speed, the time in the optimal ranges
// and the fuel and its cost. A figure the file cannot give is unknown; a figure the file gives
// but a user cannot trust (gaps, a counter going back, a damaged tail) is marked untrusted.

enum class RecordingKind {
    OscilloscopeRecording, // the oscilloscope's: milliseconds per sample
    RecorderFile,          // the recorder's data file: seconds per sample
    OldFormat,             // 8 channels without a header, with its ".cp" companion
};

// The figures of a summary, in the order they are printed.
enum class Figure {
    Duration,
    Distance,
    TimeOnGas,
    TimeOnDiesel,
    TimeEngineOff,
    TimeModeUnknown,
    ShareOnGas,
    RpmAverage,
    RpmMax,
    OptimalTimes,
    FuelGas,
    FuelDieselOnDiesel,
    FuelDieselOnGas,
    FuelDiesel,
    CostOnDiesel,
    CostOnGas,
    Cost,
};
inline constexpr int kFigureCount = int(Figure::Cost) + 1;
using FigureSet = std::bitset<kFigureCount>;

// Why figures are unknown or untrusted. Each kind marks the figures summaryMarks() gives it.
enum class SummaryProblemKind {
    PeriodZero,      // the header states no period: no time can be told
    Gaps,            // time is missing between samples (a counter jumped, blank samples)
    CounterBack,     // an operating-time counter went back: samples may be mixed up
    DamagedTail,     // the file ends in part of a sample or in blank samples
    ConsumptionUnit, // per hour or per 100 km is not known: fuel and cost taken per hour
    CompanionCode,   // an old file's companion lacks a code: that position may be wrong
    ShortRead,       // the file shrank or could not be read to its end while it was read
};

struct SummaryProblem {
    SummaryProblemKind kind;
    QString text; // for the user, with where in the file
    bool operator==(const SummaryProblem&) const = default;
};

// The figures a problem marks untrusted, and those it makes unknown.
FigureSet summaryUntrustedBy(SummaryProblemKind kind);
FigureSet summaryUnknownBy(SummaryProblemKind kind);
// The key and unit of a problem and a figure, as the JSON lines name them.
const char* summaryProblemKey(SummaryProblemKind kind);

// How the consumption channels are stated: per hour, or per 100 km (bit value 32 of the
// controller's Cut_Off_Flags).
enum class ConsumptionBasis { Unknown, PerHour, Per100Km };

// The bands of the engine-speed and throttle histograms: 500 rpm each from 0 (the last holds
// everything above), and 0.5 V of TPS 1 each from 0 V.
inline constexpr int kRpmBands = 16;
inline constexpr int kRpmBandWidth = 500;
inline constexpr int kTpsBands = 10;
inline constexpr int kTpsBandWidth = 50; // raw, hundredths of a volt

// The sums a summary is made of. Every member adds up, so a month's or a vehicle's totals are
// the sums of its drives' (see SummaryTotals).
struct DriveFigures {
    qint64 samples = 0;      // whole samples read, blank ones included
    qint64 blankSamples = 0; // samples whose values are all 0: no data
    double durationS = 0;
    double distanceKm = 0;
    double onGasS = 0;
    double onDieselS = 0;
    double engineOffS = 0;
    double modeUnknownS = 0;
    double rpmSum = 0;     // engine speed summed over samples with the engine turning
    qint64 rpmSamples = 0; // samples with the engine turning
    double rpmTimeSum = 0; // engine speed times seconds, over the same samples
    double runningS = 0;   // seconds with the engine turning
    qint32 rpmMax = 0;
    // Channels 1..14: seconds inside the optimal range and seconds judged (slot 0 unused).
    std::array<double, 15> optimalS{};
    std::array<double, 15> judgedS{};
    // Seconds with the engine turning in each band of engine speed and of TPS 1 (channel 2).
    std::array<double, kRpmBands> rpmBandS{};
    std::array<double, kTpsBands> tpsBandS{};
    double fuelGas = 0;            // L (m³)
    double fuelDieselOnDiesel = 0; // L (m³)
    double fuelDieselOnGas = 0;    // L (m³)
    double costOnDiesel = 0;       // money
    double costOnGas = 0;          // money

    void add(const DriveFigures& other);
};

struct Summary {
    QString path;
    QString error; // not empty: the file could not be read at all, and nothing else holds
    RecordingKind kind = RecordingKind::RecorderFile;
    int periodMs = 0;
    QDateTime start; // from the file name, else the header; invalid when neither tells it
    ConsumptionBasis basis = ConsumptionBasis::Unknown;
    DriveFigures figures;
    // Channels whose optimal range was judged (1..14; slot 0 unused), with the limits.
    std::array<bool, 15> optimalJudged{};
    std::array<qint32, 15> optimalMin{};
    std::array<qint32, 15> optimalMax{};
    FigureSet unknown;   // figures the file does not give (not recorded, no period)
    FigureSet untrusted; // figures given but not to be trusted
    std::vector<SummaryProblem> problems;

    bool failed() const { return !error.isEmpty(); }
    bool trusted() const { return !failed() && untrusted.none(); }
    // A figure in the units the boxes show (seconds, km, rpm, L (m³), money, shares 0..1);
    // nothing when it is unknown.
    std::optional<double> value(Figure f) const;
    // The share of running time (engine turning) channel c spent inside its optimal range.
    std::optional<double> optimalShare(int channel) const;
    void addProblem(SummaryProblemKind kind, const QString& text);
};

struct SummaryOptions {
    // The optimal ranges of channels 1..14 in raw units (the settings' [OMR]); a range whose
    // minimum is not below its maximum is not judged.
    std::array<qint32, 15> omrMin{};
    std::array<qint32, 15> omrMax{};
    ConsumptionBasis basis = ConsumptionBasis::Unknown;
    // Called now and then with the samples read and the samples in the file; false stops.
    std::function<bool(qint64 done, qint64 total)> progress;
};

// Reads the recording once from start to end in blocks, in constant memory.
Summary summarizeRecording(const QString& path, const SummaryOptions& options);

// A drive's, a month's or a vehicle's summaries added up: times, distances, fuel and costs are
// summed, the shares and the average engine speed weighed by time and samples, the maximum is
// the largest; a figure unknown or untrusted in any member, or any member that failed, makes
// the total's figure untrusted.
struct SummaryTotals {
    int files = 0;
    int failedFiles = 0;
    DriveFigures figures;
    std::array<bool, 15> optimalJudged{};
    FigureSet untrusted;
    FigureSet unknown; // known in no member at all

    void add(const Summary& s);
    // The figures to be marked: untrusted and known.
    FigureSet marked() const { return untrusted & ~unknown; }
    std::optional<double> optimalShare(int channel) const;
    std::optional<double> value(Figure f) const;
};

// The value of a figure from sums, shared by drives and totals.
std::optional<double> figureValue(const DriveFigures& f, Figure figure, const FigureSet& unknown);

} // namespace vodash
