// A summary as a JSON line: one object on one line, the figures under keys that carry their
// units, null for what the file does not give, the marks and their reasons.

#include "review/summary_json.h"

#include "review_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vodash;
using test::sample;

namespace {

QJsonObject parsed(const QByteArray& line) {
    EXPECT_FALSE(line.contains('\n'));
    QJsonParseError e;
    const QJsonDocument doc = QJsonDocument::fromJson(line, &e);
    EXPECT_EQ(e.error, QJsonParseError::NoError) << line.toStdString();
    return doc.object();
}

TEST(SummaryJson, ADriveWithItsFiguresUnitsAndMarks) {
    // Numbers keep "." whatever the user's locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QTemporaryDir dir;
    const QString path = dir.filePath("KA \"1\" 2026.12.14 10_05.osc");
    test::writeRecorderFile(path, 5,
                            {sample({{1, 2000}, {22, 36}, {18, 800}, {20, 880}}),
                             sample({{1, 1500}, {22, 72}, {16, 30}, {17, 50}, {19, 300}}),
                             sample({{1, 1500}, {22, 72}, {16, 30}, {17, 50}, {23, 103}})});
    SummaryOptions o;
    o.omrMin[2] = 150; // TPS 1 between 1.50 and 2.50 V
    o.omrMax[2] = 250;
    const QByteArray line = summaryJsonLine(summarizeRecording(path, o));
    QLocale::setDefault(QLocale::c());
    EXPECT_FALSE(line.contains("1,5")) << line.toStdString();
    const QJsonObject j = parsed(line);
    EXPECT_EQ(j["file"].toString(), path);
    EXPECT_EQ(j["kind"].toString(), "recorder");
    EXPECT_EQ(j["start"].toString(), "2026-12-14T10:05:00");
    EXPECT_EQ(j["period_ms"].toInt(), 5000);
    EXPECT_EQ(j["samples"].toInt(), 3);
    EXPECT_EQ(j["duration_s"].toDouble(), 15);
    EXPECT_DOUBLE_EQ(j["distance_km"].toDouble(), 0.25); // 180 km/h × 5 s, to the metre
    EXPECT_EQ(j["time_on_gas_s"].toDouble(), 10);
    EXPECT_EQ(j["time_on_diesel_s"].toDouble(), 5);
    EXPECT_DOUBLE_EQ(j["share_on_gas"].toDouble(), 0.6667);
    EXPECT_DOUBLE_EQ(j["rpm_average"].toDouble(), 1666.7);
    EXPECT_EQ(j["rpm_max"].toInt(), 2000);
    EXPECT_DOUBLE_EQ(j["fuel_gas_l_m3"].toDouble(), 0.0139); // 5.0 L/h for 10 s
    EXPECT_EQ(j["consumption_per"].toString(), "unknown");
    const QJsonArray optimal = j["optimal"].toArray();
    ASSERT_EQ(optimal.size(), 1);
    EXPECT_EQ(optimal[0]["channel"].toInt(), 2);
    EXPECT_DOUBLE_EQ(optimal[0]["min"].toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(optimal[0]["max"].toDouble(), 2.5);
    EXPECT_EQ(optimal[0]["share"].toDouble(), 0); // the throttle stood at 0 V
    // Three hours more on gas within 10 s: a gap; the unit of consumption unknown.
    EXPECT_FALSE(j["trusted"].toBool());
    const QJsonArray untrusted = j["untrusted"].toArray();
    EXPECT_TRUE(untrusted.contains("duration_s"));
    EXPECT_TRUE(untrusted.contains("fuel_gas_l_m3"));
    EXPECT_FALSE(untrusted.contains("rpm_max"));
    const QJsonArray problems = j["problems"].toArray();
    ASSERT_EQ(problems.size(), 2);
    EXPECT_EQ(problems[0]["kind"].toString(), "consumption_unit_unknown");
    EXPECT_EQ(problems[1]["kind"].toString(), "gaps");
    EXPECT_TRUE(problems[1]["text"].toString().contains("sample 3")) << line.toStdString();
}

TEST(SummaryJson, WhatTheFileDoesNotGiveIsNull) {
    QTemporaryDir dir;
    const QString path = dir.filePath("p.osc");
    test::writeRecorderFile(path, 0, {sample({{1, 900}})});
    SummaryOptions o;
    o.basis = ConsumptionBasis::PerHour;
    const QJsonObject j = parsed(summaryJsonLine(summarizeRecording(path, o)));
    EXPECT_TRUE(j["duration_s"].isNull());
    EXPECT_TRUE(j["fuel_gas_l_m3"].isNull());
    EXPECT_TRUE(j["optimal"].isNull());
    EXPECT_TRUE(j["start"].isString()); // from the header
    EXPECT_EQ(j["rpm_average"].toDouble(), 900);
    EXPECT_TRUE(j["untrusted"].toArray().isEmpty());
    EXPECT_EQ(j["problems"].toArray().first().toObject()["kind"].toString(), "period_zero");
}

TEST(SummaryJson, AFileThatCannotBeReadGivesItsError) {
    const QJsonObject j = parsed(summaryJsonLine(summarizeRecording("/no/such.osc", {})));
    EXPECT_EQ(j.keys(), QStringList({"error", "file"}));
    EXPECT_TRUE(j["error"].toString().contains("could not be read"));
}

} // namespace
