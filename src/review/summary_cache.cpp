#include "review/summary_cache.h"

#include "review/review_log.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>

namespace vodash {

namespace {

// Raised whenever a rule of the summaries changes, so that no cache outlives its rules.
constexpr int kRulesVersion = 2;
const QString kFormat = QStringLiteral("vodash-summaries");

template <size_t N> QJsonArray numbers(const std::array<double, N>& a) {
    QJsonArray out;
    for (double v : a)
        out.append(v);
    return out;
}

template <typename T, size_t N> bool readNumbers(const QJsonValue& v, std::array<T, N>& a) {
    const QJsonArray arr = v.toArray();
    if (arr.size() != qsizetype(N))
        return false;
    for (size_t i = 0; i < N; ++i)
        a[i] = T(arr[qsizetype(i)].toDouble());
    return true;
}

QJsonObject toJson(const Summary& s) {
    const DriveFigures& f = s.figures;
    QJsonObject o;
    o["error"] = s.error;
    o["kind"] = int(s.kind);
    o["period"] = s.periodMs;
    o["start"] = s.start.isValid() ? s.start.toString(Qt::ISODate) : QString();
    o["basis"] = int(s.basis);
    o["samples"] = double(f.samples);
    o["blank"] = double(f.blankSamples);
    const std::pair<const char*, double> sums[] = {
        {"duration", f.durationS},
        {"distance", f.distanceKm},
        {"gas", f.onGasS},
        {"diesel", f.onDieselS},
        {"off", f.engineOffS},
        {"unknownMode", f.modeUnknownS},
        {"rpmSum", f.rpmSum},
        {"rpmSamples", double(f.rpmSamples)},
        {"rpmTimeSum", f.rpmTimeSum},
        {"running", f.runningS},
        {"rpmMax", f.rpmMax},
        {"fuelGas", f.fuelGas},
        {"fuelDD", f.fuelDieselOnDiesel},
        {"fuelDG", f.fuelDieselOnGas},
        {"costD", f.costOnDiesel},
        {"costG", f.costOnGas},
    };
    for (const auto& [key, value] : sums)
        o[QLatin1String(key)] = value;
    o["optimal"] = numbers(f.optimalS);
    o["judged"] = numbers(f.judgedS);
    o["rpmBands"] = numbers(f.rpmBandS);
    o["tpsBands"] = numbers(f.tpsBandS);
    QJsonArray judged, mins, maxs;
    for (size_t c = 0; c < 15; ++c) {
        judged.append(s.optimalJudged[c]);
        mins.append(s.optimalMin[c]);
        maxs.append(s.optimalMax[c]);
    }
    o["judgedChannels"] = judged;
    o["min"] = mins;
    o["max"] = maxs;
    o["unknown"] = QString::fromStdString(s.unknown.to_string());
    o["untrusted"] = QString::fromStdString(s.untrusted.to_string());
    QJsonArray problems;
    for (const SummaryProblem& p : s.problems)
        problems.append(QJsonObject{{"kind", int(p.kind)}, {"text", p.text}});
    o["problems"] = problems;
    return o;
}

std::optional<Summary> fromJson(const QJsonObject& o, const QString& path) {
    Summary s;
    s.path = path;
    s.error = o["error"].toString();
    const int kind = o["kind"].toInt(-1);
    const int basis = o["basis"].toInt(-1);
    if (kind < 0 || kind > int(RecordingKind::OldFormat) || basis < 0 ||
        basis > int(ConsumptionBasis::Per100Km))
        return std::nullopt;
    s.kind = RecordingKind(kind);
    s.basis = ConsumptionBasis(basis);
    s.periodMs = o["period"].toInt();
    s.start = QDateTime::fromString(o["start"].toString(), Qt::ISODate);
    DriveFigures& f = s.figures;
    f.samples = qint64(o["samples"].toDouble());
    f.blankSamples = qint64(o["blank"].toDouble());
    const std::pair<const char*, double*> sums[] = {
        {"duration", &f.durationS},
        {"distance", &f.distanceKm},
        {"gas", &f.onGasS},
        {"diesel", &f.onDieselS},
        {"off", &f.engineOffS},
        {"unknownMode", &f.modeUnknownS},
        {"rpmSum", &f.rpmSum},
        {"rpmTimeSum", &f.rpmTimeSum},
        {"running", &f.runningS},
        {"fuelGas", &f.fuelGas},
        {"fuelDD", &f.fuelDieselOnDiesel},
        {"fuelDG", &f.fuelDieselOnGas},
        {"costD", &f.costOnDiesel},
        {"costG", &f.costOnGas},
    };
    for (const auto& [key, value] : sums) {
        const QJsonValue v = o[QLatin1String(key)];
        if (!v.isDouble())
            return std::nullopt;
        *value = v.toDouble();
    }
    f.rpmSamples = qint64(o["rpmSamples"].toDouble());
    f.rpmMax = o["rpmMax"].toInt();
    std::array<double, 15> judged{}, mins{}, maxs{};
    if (!readNumbers(o["optimal"], f.optimalS) || !readNumbers(o["judged"], f.judgedS) ||
        !readNumbers(o["rpmBands"], f.rpmBandS) || !readNumbers(o["tpsBands"], f.tpsBandS) ||
        !readNumbers(o["judgedChannels"], judged) || !readNumbers(o["min"], mins) ||
        !readNumbers(o["max"], maxs))
        return std::nullopt;
    for (size_t c = 0; c < 15; ++c) {
        s.optimalJudged[c] = o["judgedChannels"].toArray()[qsizetype(c)].toBool();
        s.optimalMin[c] = qint32(mins[c]);
        s.optimalMax[c] = qint32(maxs[c]);
    }
    const QString unknown = o["unknown"].toString();
    const QString untrusted = o["untrusted"].toString();
    // Only a string of 0 and 1 of the right length makes a set (anything else would throw).
    static const QRegularExpression bits(QStringLiteral("^[01]+$"));
    if (unknown.size() != kFigureCount || untrusted.size() != kFigureCount ||
        !bits.match(unknown).hasMatch() || !bits.match(untrusted).hasMatch())
        return std::nullopt;
    s.unknown = FigureSet(unknown.toStdString());
    s.untrusted = FigureSet(untrusted.toStdString());
    for (const QJsonValue& p : o["problems"].toArray()) {
        const int k = p["kind"].toInt(-1);
        if (k < 0 || k > int(SummaryProblemKind::ShortRead))
            return std::nullopt;
        s.problems.push_back({SummaryProblemKind(k), p["text"].toString()});
    }
    return s;
}

} // namespace

SummaryCache::SummaryCache(QString folder) : m_folder(std::move(folder)) {}

QString SummaryCache::fileName() {
    return QStringLiteral("vodash summaries.cache");
}

void SummaryCache::load() {
    m_entries.clear();
    QFile f(QDir(m_folder).filePath(fileName()));
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QJsonObject root = QJsonDocument::fromJson(f.readAll()).object();
    if (root["format"].toString() != kFormat || root["rules"].toInt() != kRulesVersion) {
        m_changed = true; // of other rules: written anew
        return;
    }
    for (const QJsonValue& v : root["files"].toArray()) {
        const QString name = v["name"].toString();
        // A name that would lead out of the folder is no entry of this cache.
        if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
            continue;
        auto s = fromJson(v["summary"].toObject(), QDir(m_folder).filePath(name));
        if (!s)
            continue;
        m_entries.insert(name,
                         Entry{qint64(v["size"].toDouble(-1)), qint64(v["modified"].toDouble(-1)),
                               v["options"].toString(), std::move(*s)});
    }
}

std::optional<Summary> SummaryCache::find(const QFileInfo& recording, const QString& optionsKey) {
    const QString name = recording.fileName();
    m_asked.insert(name);
    const auto it = m_entries.constFind(name);
    if (it == m_entries.constEnd() || it->size != recording.size() ||
        it->modified != recording.lastModified().toMSecsSinceEpoch() || it->options != optionsKey)
        return std::nullopt;
    ++m_hits;
    Summary s = it->summary;
    s.path = recording.filePath();
    return s;
}

void SummaryCache::put(const QFileInfo& recording, const QString& optionsKey,
                       const Summary& summary) {
    const QString name = recording.fileName();
    m_asked.insert(name);
    m_entries.insert(name, Entry{recording.size(), recording.lastModified().toMSecsSinceEpoch(),
                                 optionsKey, summary});
    m_changed = true;
}

bool SummaryCache::save(QString* error) {
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (!m_asked.contains(it.key())) {
            it = m_entries.erase(it);
            m_changed = true;
        } else {
            ++it;
        }
    }
    if (!m_changed)
        return true;
    QJsonArray files;
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it)
        files.append(QJsonObject{{"name", it.key()},
                                 {"size", double(it->size)},
                                 {"modified", double(it->modified)},
                                 {"options", it->options},
                                 {"summary", toJson(it->summary)}});
    const QJsonObject root{{"format", kFormat}, {"rules", kRulesVersion}, {"files", files}};
    QSaveFile f(QDir(m_folder).filePath(fileName()));
    if (!f.open(QIODevice::WriteOnly) ||
        f.write(QJsonDocument(root).toJson(QJsonDocument::Compact)) < 0 || !f.commit()) {
        if (error)
            *error = QStringLiteral("The summaries could not be kept in ") +
                     QDir::toNativeSeparators(f.fileName()) + QStringLiteral(": ") +
                     f.errorString();
        qCDebug(lcReview) << "cache not written" << f.fileName() << f.errorString();
        return false;
    }
    m_changed = false;
    return true;
}

QString summaryOptionsKey(const SummaryOptions& o) {
    QStringList parts{QString::number(kRulesVersion), QString::number(int(o.basis))};
    for (int c = 1; c <= 14; ++c)
        parts << QString::number(o.omrMin[size_t(c)]) + QLatin1Char(':') +
                     QString::number(o.omrMax[size_t(c)]);
    return parts.join(QLatin1Char(' '));
}

} // namespace vodash
