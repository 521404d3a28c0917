// A drive's summary against figures worked out by hand for small recordings written with the
// recorder's own writers, and the totals of a month of them.

#include "review/drive_summary.h"

#include "core/clock.h"
#include "oscilloscope/osc_recording_file.h"
#include "review/recording_vehicle.h"
#include "review_fixture.h"
#include "settings/ini_file.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using namespace vodash;
using test::sample;
using test::Sample;

namespace {

// Standing on diesel; on diesel at 2000 rpm and 36 km/h burning 8.00 L/h (8.80 an hour); on
// gas at 1500 and 2500 rpm, 72 and 108 km/h, with 5.0 and 8.0 L/h of gas and 3.00 and 2.00
// L/h of diesel (6.30 and 7.00 an hour); at 1800 rpm in gas mode with no gas flowing.
const Sample kStanding = sample({});
const Sample kDiesel = sample({{1, 2000}, {22, 36}, {18, 800}, {20, 880}});
const Sample kGasA = sample({{1, 1500}, {22, 72}, {16, 30}, {17, 50}, {19, 300}, {21, 630}});
const Sample kGasB = sample({{1, 2500}, {22, 108}, {16, 20}, {17, 80}, {19, 200}, {21, 700}});
const Sample kNoGas = sample({{1, 1800}, {16, 50}});
const Sample kBlank{};

Sample with(Sample s, int channel, int value) {
    s[size_t(channel - 1)] = qint16(value);
    return s;
}

SummaryOptions options(ConsumptionBasis basis) {
    SummaryOptions o;
    o.basis = basis;
    o.omrMin[1] = 1000; // engine speed strictly between 1000 and 2000
    o.omrMax[1] = 2000;
    o.omrMin[13] = 1200; // battery strictly between 12.00 and 13.00 V
    o.omrMax[13] = 1300;
    return o;
}

FigureSet set(std::initializer_list<Figure> list) {
    FigureSet s;
    for (Figure f : list)
        s.set(size_t(f));
    return s;
}

const FigureSet kFuel =
    set({Figure::FuelGas, Figure::FuelDieselOnDiesel, Figure::FuelDieselOnGas, Figure::FuelDiesel,
         Figure::CostOnDiesel, Figure::CostOnGas, Figure::Cost});
const FigureSet kTimes =
    kFuel |
    set({Figure::Duration, Figure::Distance, Figure::TimeOnGas, Figure::TimeOnDiesel,
         Figure::TimeEngineOff, Figure::TimeModeUnknown, Figure::ShareOnGas, Figure::OptimalTimes});

struct Case {
    const char* name;
    int seconds;
    std::vector<Sample> samples;
    QByteArray tail;
    ConsumptionBasis basis;
    std::vector<SummaryProblemKind> problems;
    FigureSet untrusted;
    FigureSet unknown;
    std::optional<double> duration;
    std::optional<double> rpmAverage;
};

class DriveSummary : public ::testing::TestWithParam<Case> {};

TEST_P(DriveSummary, FiguresAndMarksAreThoseWorkedOutByHand) {
    const Case& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath("AB123 2026.12.14 10_05.osc");
    test::writeRecorderFile(path, c.seconds, c.samples, c.tail);
    const Summary s = summarizeRecording(path, options(c.basis));
    ASSERT_FALSE(s.failed()) << s.error.toStdString();
    std::vector<SummaryProblemKind> kinds;
    for (const SummaryProblem& p : s.problems)
        kinds.push_back(p.kind);
    EXPECT_EQ(kinds, c.problems);
    EXPECT_EQ(s.untrusted, c.untrusted) << s.untrusted.to_string();
    EXPECT_EQ(s.unknown, c.unknown) << s.unknown.to_string();
    EXPECT_EQ(s.trusted(), c.untrusted.none());
    auto near = [](std::optional<double> got, std::optional<double> want, const char* what) {
        ASSERT_EQ(got.has_value(), want.has_value()) << what;
        if (want) {
            EXPECT_NEAR(*got, *want, 1e-9) << what;
        }
    };
    near(s.value(Figure::Duration), c.duration, "duration");
    near(s.value(Figure::RpmAverage), c.rpmAverage, "average engine speed");
    EXPECT_EQ(s.kind, RecordingKind::RecorderFile);
    EXPECT_EQ(s.start, QDateTime(QDate(2026, 12, 14), QTime(10, 5)));
}

const std::vector<Case> kCases{
    {"Clean",
     5,
     {kStanding, kDiesel, kGasA, kGasB, kNoGas},
     {},
     ConsumptionBasis::PerHour,
     {},
     {},
     {},
     25.0,
     1950.0},
    {"UnitOfConsumptionUnknown",
     5,
     {kDiesel, kGasA},
     {},
     ConsumptionBasis::Unknown,
     {SummaryProblemKind::ConsumptionUnit},
     kFuel,
     {},
     10.0,
     1750.0},
    // Two blank samples (a hole in the file) are no data: left out and marked.
    {"BlankSamplesInTheMiddle",
     5,
     {kStanding, kDiesel, kBlank, kBlank, kGasA},
     {},
     ConsumptionBasis::PerHour,
     {SummaryProblemKind::Gaps},
     kTimes,
     {},
     15.0,
     1750.0},
    // Two more hours on gas between two samples 5 s apart: time is missing.
    {"CounterJumpsMoreThanTheSamplesHold",
     5,
     {kDiesel, with(kGasA, 23, 102)},
     {},
     ConsumptionBasis::PerHour,
     {SummaryProblemKind::Gaps},
     kTimes,
     {},
     10.0,
     1750.0},
    // An hour turning over between two samples is nothing wrong.
    {"CounterStepsOneHour",
     5,
     {kDiesel, with(kGasA, 23, 101)},
     {},
     ConsumptionBasis::PerHour,
     {},
     {},
     {},
     10.0,
     1750.0},
    // Counters at 0 have not been read from the controller yet.
    {"CountersNotYetRead",
     5,
     {with(with(kDiesel, 23, 0), 24, 0), kGasA},
     {},
     ConsumptionBasis::PerHour,
     {},
     {},
     {},
     10.0,
     1750.0},
    {"CounterGoesBack",
     5,
     {kDiesel, with(kGasA, 24, 199), kGasB},
     {},
     ConsumptionBasis::PerHour,
     {SummaryProblemKind::CounterBack},
     FigureSet().set(),
     {},
     15.0,
     2000.0},
    // No period: no time, but the engine speed of the samples.
    {"PeriodZero",
     0,
     {kDiesel, kGasA},
     {},
     ConsumptionBasis::PerHour,
     {SummaryProblemKind::PeriodZero},
     {},
     kTimes,
     std::nullopt,
     1750.0},
    {"PartOfASampleAtTheEnd",
     5,
     {kDiesel, kGasA},
     QByteArray(7, 'x'),
     ConsumptionBasis::PerHour,
     {SummaryProblemKind::DamagedTail},
     kTimes,
     {},
     10.0,
     1750.0},
    {"BlankSamplesAtTheEnd",
     5,
     {kDiesel, kGasA, kBlank},
     {},
     ConsumptionBasis::PerHour,
     {SummaryProblemKind::DamagedTail},
     kTimes,
     {},
     10.0,
     1750.0},
    {"NoSamples", 5, {}, {}, ConsumptionBasis::PerHour, {}, {}, {}, 0.0, std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Recordings, DriveSummary, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DriveSummaryFigures, EveryFigureOfACleanDrivePerHour) {
    QTemporaryDir dir;
    const QString path = dir.filePath("AB123 2026.12.14 10_05.osc");
    test::writeRecorderFile(path, 5, {kStanding, kDiesel, kGasA, kGasB, kNoGas});
    const Summary s = summarizeRecording(path, options(ConsumptionBasis::PerHour));
    const double h = 5.0 / 3600; // one sample's share of an hour
    const std::pair<Figure, double> want[] = {
        {Figure::Duration, 25},
        {Figure::Distance, (36 + 72 + 108) * h},
        {Figure::TimeOnGas, 10},
        {Figure::TimeOnDiesel, 5},
        {Figure::TimeEngineOff, 5},
        {Figure::TimeModeUnknown, 5},
        {Figure::ShareOnGas, 10.0 / 15},
        {Figure::RpmAverage, (2000 + 1500 + 2500 + 1800) / 4.0},
        {Figure::RpmMax, 2500},
        {Figure::FuelGas, (5.0 + 8.0) * h},
        {Figure::FuelDieselOnDiesel, 8.0 * h},
        {Figure::FuelDieselOnGas, (3.0 + 2.0) * h},
        {Figure::FuelDiesel, (8.0 + 3.0 + 2.0) * h},
        {Figure::CostOnDiesel, 8.80 * h},
        {Figure::CostOnGas, (6.30 + 7.00) * h},
        {Figure::Cost, (8.80 + 6.30 + 7.00) * h},
    };
    for (const auto& [figure, value] : want) {
        ASSERT_TRUE(s.value(figure)) << int(figure);
        EXPECT_NEAR(*s.value(figure), value, 1e-9) << int(figure);
    }
    // Judged while the engine turns (20 s): 1500 and 1800 rpm inside, 2000 on the limit is not.
    EXPECT_TRUE(s.optimalJudged[1]);
    EXPECT_DOUBLE_EQ(s.figures.optimalS[1], 10);
    EXPECT_DOUBLE_EQ(*s.optimalShare(1), 0.5);
    EXPECT_DOUBLE_EQ(*s.optimalShare(13), 1.0);
    EXPECT_FALSE(s.optimalJudged[2]); // no range: not judged
    EXPECT_FALSE(s.optimalShare(2));
}

TEST(DriveSummaryFigures, EngineSpeedAndThrottleBandsCountTheTimeWhileTheEngineTurns) {
    QTemporaryDir dir;
    const QString path = dir.filePath("AB123 2026.12.14 10_05.osc");
    // Engine speed on a band's edges (499 below, 500 in the next), far above the last band's
    // start, and standing; TPS 1 at 0.49, 0.50 and 4.99 V and above the 5 V of its scale.
    test::writeRecorderFile(path, 5,
                            {sample({{1, 499}, {2, 49}}), sample({{1, 500}, {2, 50}}),
                             sample({{1, 9000}, {2, 499}}), sample({{1, 7600}, {2, 620}}),
                             sample({{1, 0}, {2, 300}})});
    const Summary s = summarizeRecording(path, options(ConsumptionBasis::PerHour));
    std::array<double, kRpmBands> rpm{};
    rpm[0] = 5;
    rpm[1] = 5;
    rpm[15] = 10;
    std::array<double, kTpsBands> tps{};
    tps[0] = 5;
    tps[1] = 5;
    tps[9] = 10; // the standing engine's 3.00 V is in no band
    EXPECT_EQ(s.figures.rpmBandS, rpm);
    EXPECT_EQ(s.figures.tpsBandS, tps);
    // A month adds its drives' bands up.
    SummaryTotals month;
    month.add(s);
    month.add(s);
    EXPECT_DOUBLE_EQ(month.figures.rpmBandS[15], 20);
    EXPECT_DOUBLE_EQ(month.figures.tpsBandS[0], 10);
}

TEST(DriveSummaryFigures, PerHundredKilometresFuelGoesWithTheDistance) {
    QTemporaryDir dir;
    const QString path = dir.filePath("AB123 2026.12.14 10_05.osc");
    test::writeRecorderFile(path, 5, {kDiesel, kGasA, kGasB});
    const Summary s = summarizeRecording(path, options(ConsumptionBasis::Per100Km));
    const double h = 5.0 / 3600;
    EXPECT_NEAR(*s.value(Figure::FuelGas), (5.0 * 72 * h + 8.0 * 108 * h) / 100, 1e-12);
    EXPECT_NEAR(*s.value(Figure::FuelDieselOnDiesel), 8.0 * 36 * h / 100, 1e-12);
    EXPECT_NEAR(*s.value(Figure::CostOnGas), (6.30 * 72 * h + 7.00 * 108 * h) / 100, 1e-12);
    EXPECT_TRUE(s.trusted());
}

TEST(DriveSummaryFigures, AnOscilloscopeRecordingCountsItsMilliseconds) {
    QTemporaryDir dir;
    const QString path = dir.filePath("KA 1234 2026.12.14 10_05_33.osc");
    ManualClock clock(QDateTime(QDate(2026, 12, 14), QTime(10, 5, 33)));
    OscRecordingFile recording(path, clock, Config_Record{});
    // 200 answers 250 ms apart, the first half on diesel, the second on gas.
    for (int k = 0; k < 200; ++k) {
        clock.addMSecs(250);
        ASSERT_FALSE(recording.OSC_Sample(k < 100 ? kDiesel : kGasA));
    }
    recording.OSC_Stop();
    ASSERT_FALSE(recording.OSC_Flush());
    const Summary s = summarizeRecording(path, options(ConsumptionBasis::PerHour));
    ASSERT_FALSE(s.failed()) << s.error.toStdString();
    EXPECT_EQ(s.kind, RecordingKind::OscilloscopeRecording);
    // The writer states the time to its first block (taken at the 101st answer, 25.25 s) over
    // the hundred samples in it; the period stored is the clock.
    EXPECT_EQ(s.periodMs, 252);
    EXPECT_EQ(s.start, QDateTime(QDate(2026, 12, 14), QTime(10, 5, 33)));
    EXPECT_NEAR(*s.value(Figure::Duration), 200 * 0.252, 1e-9);
    EXPECT_DOUBLE_EQ(*s.value(Figure::ShareOnGas), 0.5);
    EXPECT_NEAR(*s.value(Figure::Distance), (36 + 72) * 100 * 0.252 / 3600, 1e-12);
    EXPECT_TRUE(s.trusted());
}

TEST(DriveSummaryFigures, AnOldFileGivesEngineFiguresAndNoFuel) {
    QTemporaryDir dir;
    const QString path = dir.filePath("old.dat");
    {
        QFile cp(dir.filePath("old.cp"));
        ASSERT_TRUE(cp.open(QIODevice::WriteOnly));
        // Positions 1..8: engine speed, TPS 1, the temperatures, pressures, detonation, battery.
        cp.write("[Tag]\n1=1\n2=3\n3=4\n4=5\n5=6\n6=7\n7=8\n8=17\n");
        QFile data(path);
        ASSERT_TRUE(data.open(QIODevice::WriteOnly));
        for (qint16 rpm : {0, 800, 1200, 1000}) {
            QByteArray s(16, '\0');
            qToLittleEndian<qint16>(rpm, s.data());
            qToLittleEndian<qint16>(1250, s.data() + 14);
            data.write(s);
        }
    }
    const Summary s = summarizeRecording(path, options(ConsumptionBasis::Unknown));
    ASSERT_FALSE(s.failed());
    EXPECT_EQ(s.kind, RecordingKind::OldFormat);
    EXPECT_EQ(s.periodMs, 250);
    EXPECT_TRUE(s.problems.empty()) << s.problems.front().text.toStdString();
    EXPECT_DOUBLE_EQ(*s.value(Figure::Duration), 1.0);
    EXPECT_DOUBLE_EQ(*s.value(Figure::TimeEngineOff), 0.25);
    EXPECT_DOUBLE_EQ(*s.value(Figure::RpmAverage), 1000);
    EXPECT_DOUBLE_EQ(*s.value(Figure::RpmMax), 1200);
    EXPECT_FALSE(s.value(Figure::Distance));
    EXPECT_FALSE(s.value(Figure::ShareOnGas));
    EXPECT_FALSE(s.value(Figure::FuelGas));
    EXPECT_DOUBLE_EQ(*s.optimalShare(1), 1.0 / 3); // 1200 of 800, 1200, 1000
    EXPECT_DOUBLE_EQ(*s.optimalShare(13), 1.0);
}

TEST(DriveSummaryFigures, WhatIsNoRecordingFailsWithTheReason) {
    QTemporaryDir dir;
    QFile foreign(dir.filePath("photo.osc"));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.write(QByteArray("\x89PNG\r\n\x1a\n") + QByteArray(100, 'z'));
    foreign.close();
    QFile shortFile(dir.filePath("short.osc"));
    ASSERT_TRUE(shortFile.open(QIODevice::WriteOnly));
    shortFile.write("  5 2026.12");
    shortFile.close();
    const std::pair<QString, const char*> cases[] = {
        {dir.filePath("missing.osc"), "could not be read"},
        {dir.filePath("photo.osc"), "states no period"},
        {dir.filePath("short.osc"), "shorter than its header"},
        {dir.path(), "not a file"},
    };
    for (const auto& [path, reason] : cases) {
        const Summary s = summarizeRecording(path, options(ConsumptionBasis::PerHour));
        EXPECT_TRUE(s.failed()) << path.toStdString();
        EXPECT_TRUE(s.error.contains(QString::fromLatin1(reason))) << s.error.toStdString();
        EXPECT_FALSE(s.value(Figure::Duration));
    }
}

TEST(SummaryTotalsOfAMonth, SumWeighAndPassOnWhatCannotBeTrusted) {
    QTemporaryDir dir;
    const QString clean = dir.filePath("a 2026.12.01 08_00.osc");
    const QString fast = dir.filePath("b 2026.12.02 08_00.osc");
    const QString noPeriod = dir.filePath("c 2026.12.03 08_00.osc");
    test::writeRecorderFile(clean, 5, {kStanding, kDiesel, kGasA, kGasB, kNoGas});
    test::writeRecorderFile(fast, 1, {with(kGasB, 1, 3000), with(kGasB, 1, 3000)});
    test::writeRecorderFile(noPeriod, 0, {with(kDiesel, 1, 4000)});
    const SummaryOptions o = options(ConsumptionBasis::PerHour);

    SummaryTotals twoDrives;
    twoDrives.add(summarizeRecording(clean, o));
    twoDrives.add(summarizeRecording(fast, o));
    EXPECT_EQ(twoDrives.files, 2);
    EXPECT_TRUE(twoDrives.marked().none());
    EXPECT_DOUBLE_EQ(*twoDrives.value(Figure::Duration), 27);
    EXPECT_DOUBLE_EQ(*twoDrives.value(Figure::TimeOnGas), 12);
    EXPECT_DOUBLE_EQ(*twoDrives.value(Figure::ShareOnGas), 12.0 / 17);
    // Weighed by time: 20 s averaging 1950 rpm and 2 s at 3000 rpm.
    EXPECT_DOUBLE_EQ(*twoDrives.value(Figure::RpmAverage), (1950.0 * 20 + 3000 * 2) / 22);
    EXPECT_DOUBLE_EQ(*twoDrives.value(Figure::RpmMax), 3000);
    EXPECT_NEAR(*twoDrives.value(Figure::Distance), (216 * 5.0 + 216) / 3600, 1e-12);
    EXPECT_DOUBLE_EQ(*twoDrives.optimalShare(1), 10.0 / 22);

    // A drive without a period leaves the month's times short, and a drive that cannot be
    // read leaves every figure short: both are marked, and the maximum still counts.
    SummaryTotals month = twoDrives;
    month.add(summarizeRecording(noPeriod, o));
    EXPECT_TRUE(month.marked().test(size_t(Figure::Duration)));
    EXPECT_TRUE(month.marked().test(size_t(Figure::RpmAverage)));
    EXPECT_FALSE(month.marked().test(size_t(Figure::RpmMax)));
    EXPECT_DOUBLE_EQ(*month.value(Figure::Duration), 27);
    EXPECT_DOUBLE_EQ(*month.value(Figure::RpmMax), 4000);
    month.add(summarizeRecording(dir.filePath("gone.osc"), o));
    EXPECT_EQ(month.failedFiles, 1);
    EXPECT_TRUE(month.marked().test(size_t(Figure::RpmMax)));

    // A vehicle's totals are its months' drives added the same way: marks carry on up.
    SummaryTotals vehicle;
    vehicle.add(summarizeRecording(clean, o));
    EXPECT_TRUE(vehicle.marked().none());
    vehicle.add(summarizeRecording(noPeriod, o));
    EXPECT_TRUE(vehicle.marked().test(size_t(Figure::Distance)));
}

TEST(RecordingVehicle, TheVehicleFileTellsPerHourOrPer100Km) {
    QTemporaryDir dir;
    const QString log = dir.filePath("Log");
    const QString data = log + "/KA 1234/2026.12/KA 1234 2026.12.14 10_05.osc";
    const QString osc = dir.filePath("Oscilloscope/KA 1234 2026.12.14 10_05_33.osc");
    test::writeRecorderFile(data, 5, {kDiesel});
    test::writeRecorderFile(osc, 5, {kDiesel});
    EXPECT_EQ(consumptionBasisFor(data, log), ConsumptionBasis::Unknown);
    Config_Record c;
    c.Cut_Off_Flags = 32 | 128;
    ASSERT_EQ(LOG_WriteVehicleFile(log + "/KA 1234.log", c, 5, QDateTime::currentDateTime(),
                                   "KA 1234 2026.12.14 10_05.osc"),
              QString());
    EXPECT_EQ(consumptionBasisFor(data, log), ConsumptionBasis::Per100Km);
    EXPECT_EQ(consumptionBasisFor(osc, log), ConsumptionBasis::Per100Km);
    c.Cut_Off_Flags = 128;
    ASSERT_EQ(LOG_WriteVehicleFile(log + "/KA 1234.log", c, 5, QDateTime::currentDateTime(),
                                   "KA 1234 2026.12.14 10_05.osc"),
              QString());
    EXPECT_EQ(consumptionBasisFor(data, log), ConsumptionBasis::PerHour);
    // A recording of another vehicle has no vehicle file to tell.
    EXPECT_EQ(consumptionBasisFor(dir.filePath("Oscilloscope/XY 9 2026.12.14 10_05_33.osc"), log),
              ConsumptionBasis::Unknown);
}

} // namespace

#include <QRandomGenerator>

#include <cmath>

namespace {

// Random samples behind a real header (any value, any counter, any tail): every figure is a
// number, the times add up to the samples that are not blank, and nothing is read past the end.
TEST(DriveSummaryFigures, RandomSamplesGiveFiguresThatAddUp) {
    QTemporaryDir dir;
    QRandomGenerator rng(25);
    for (int round = 0; round < 200; ++round) {
        const QString path = dir.filePath(QStringLiteral("r%1.osc").arg(round));
        std::vector<Sample> samples(size_t(rng.bounded(60)));
        for (Sample& s : samples)
            for (qint16& v : s)
                v = rng.bounded(4) == 0 ? 0 : qint16(rng.bounded(-32768, 32768));
        const QByteArray tail(rng.bounded(48), 'x');
        test::writeRecorderFile(path, int(rng.bounded(61)), samples, tail);
        const Summary s = summarizeRecording(path, options(ConsumptionBasis::Per100Km));
        ASSERT_FALSE(s.failed()) << s.error.toStdString();
        EXPECT_EQ(s.figures.samples, qint64(samples.size()));
        for (int f = 0; f < kFigureCount; ++f) {
            if (const auto v = s.value(Figure(f))) {
                EXPECT_TRUE(std::isfinite(*v)) << f;
            }
        }
        if (const auto d = s.value(Figure::Duration)) {
            const double parts = *s.value(Figure::TimeOnGas) + *s.value(Figure::TimeOnDiesel) +
                                 *s.value(Figure::TimeEngineOff) +
                                 *s.value(Figure::TimeModeUnknown);
            EXPECT_NEAR(parts, *d, 1e-6);
            EXPECT_NEAR(*d, double(s.figures.samples - s.figures.blankSamples) * s.periodMs / 1000,
                        1e-6);
        }
        if (const auto share = s.value(Figure::ShareOnGas)) {
            EXPECT_GE(*share, 0);
            EXPECT_LE(*share, 1);
        }
    }
}

} // namespace
