#include "review/summary_json.h"

#include "data/channels.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

namespace vodash {

namespace {

struct FigureColumn {
    Figure figure;
    const char* key;
    int decimals;
};

// In the order the line gives them.
constexpr FigureColumn kColumns[] = {
    {Figure::Duration, "duration_s", 3},
    {Figure::Distance, "distance_km", 4},
    {Figure::TimeOnGas, "time_on_gas_s", 3},
    {Figure::TimeOnDiesel, "time_on_diesel_s", 3},
    {Figure::TimeEngineOff, "time_engine_off_s", 3},
    {Figure::TimeModeUnknown, "time_mode_unknown_s", 3},
    {Figure::ShareOnGas, "share_on_gas", 4},
    {Figure::RpmAverage, "rpm_average", 1},
    {Figure::RpmMax, "rpm_max", 0},
    {Figure::OptimalTimes, "optimal", 0},
    {Figure::FuelGas, "fuel_gas_l_m3", 4},
    {Figure::FuelDieselOnDiesel, "fuel_diesel_on_diesel_l_m3", 4},
    {Figure::FuelDieselOnGas, "fuel_diesel_on_gas_l_m3", 4},
    {Figure::FuelDiesel, "fuel_diesel_l_m3", 4},
    {Figure::CostOnDiesel, "cost_on_diesel_money", 4},
    {Figure::CostOnGas, "cost_on_gas_money", 4},
    {Figure::Cost, "cost_money", 4},
};

QByteArray text(const QString& s) {
    // QJsonDocument escapes as JSON must; the array's brackets are taken off again.
    const QByteArray a = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
    return a.mid(1, a.size() - 2);
}

// Fixed decimals without trailing zeros; "." whatever the locale (QString::number is C).
QByteArray number(double v, int decimals) {
    if (!std::isfinite(v))
        return "null";
    QByteArray out = QByteArray::number(v, 'f', decimals);
    if (out.contains('.')) {
        while (out.endsWith('0'))
            out.chop(1);
        if (out.endsWith('.'))
            out.chop(1);
    }
    if (out == "-0")
        out = "0";
    return out;
}

QByteArray field(const char* key, const QByteArray& value) {
    return '"' + QByteArray(key) + "\":" + value;
}

const char* kindKey(RecordingKind k) {
    switch (k) {
    case RecordingKind::OscilloscopeRecording:
        return "oscilloscope";
    case RecordingKind::RecorderFile:
        return "recorder";
    case RecordingKind::OldFormat:
        return "old_format";
    }
    return "";
}

const char* basisKey(ConsumptionBasis b) {
    switch (b) {
    case ConsumptionBasis::Unknown:
        return "unknown";
    case ConsumptionBasis::PerHour:
        return "hour";
    case ConsumptionBasis::Per100Km:
        return "100km";
    }
    return "";
}

QByteArray optimal(const Summary& s) {
    QList<QByteArray> items;
    for (int c = 1; c <= 14; ++c) {
        if (!s.optimalJudged[size_t(c)])
            continue;
        const double scale = std::pow(10.0, GEN_Decimals(c));
        const int dec = GEN_Decimals(c);
        const auto share = s.optimalShare(c);
        items << '{' + field("channel", QByteArray::number(c)) + ',' +
                     field("min", number(s.optimalMin[size_t(c)] / scale, dec)) + ',' +
                     field("max", number(s.optimalMax[size_t(c)] / scale, dec)) + ',' +
                     field("time_s", number(s.figures.optimalS[size_t(c)], 3)) + ',' +
                     field("share", share ? number(*share, 4) : QByteArray("null")) + '}';
    }
    return '[' + items.join(',') + ']';
}

} // namespace

const char* summaryFigureKey(Figure f) {
    for (const FigureColumn& c : kColumns)
        if (c.figure == f)
            return c.key;
    return "";
}

QByteArray summaryJsonLine(const Summary& s) {
    QList<QByteArray> out;
    out << field("file", text(QDir::toNativeSeparators(s.path)));
    if (s.failed()) {
        out << field("error", text(s.error));
        return '{' + out.join(',') + '}';
    }
    out << field("kind", text(QString::fromLatin1(kindKey(s.kind))));
    out << field("start", s.start.isValid()
                              ? text(s.start.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")))
                              : QByteArray("null"));
    out << field("period_ms", QByteArray::number(s.periodMs));
    out << field("samples", QByteArray::number(s.figures.samples));
    out << field("blank_samples", QByteArray::number(s.figures.blankSamples));
    out << field("consumption_per", text(QString::fromLatin1(basisKey(s.basis))));
    for (const FigureColumn& c : kColumns) {
        if (c.figure == Figure::OptimalTimes) {
            out << field(c.key, s.unknown.test(size_t(c.figure)) ? QByteArray("null") : optimal(s));
            continue;
        }
        const auto v = s.value(c.figure);
        out << field(c.key, v ? number(*v, c.decimals) : QByteArray("null"));
    }
    out << field("trusted", s.trusted() ? "true" : "false");
    QList<QByteArray> untrusted;
    for (const FigureColumn& c : kColumns)
        if (s.untrusted.test(size_t(c.figure)))
            untrusted << text(QString::fromLatin1(c.key));
    out << field("untrusted", '[' + untrusted.join(',') + ']');
    QList<QByteArray> problems;
    for (const SummaryProblem& p : s.problems)
        problems << '{' + field("kind", text(QString::fromLatin1(summaryProblemKey(p.kind)))) +
                        ',' + field("text", text(p.text)) + '}';
    out << field("problems", '[' + problems.join(',') + ']');
    return '{' + out.join(',') + '}';
}

} // namespace vodash
