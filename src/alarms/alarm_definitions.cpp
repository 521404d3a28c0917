#include "alarms/alarm_definitions.h"

#include "settings/ini_file.h"

#include <QLoggingCategory>
#include <QRegularExpression>

#include <cmath>

Q_LOGGING_CATEGORY(lcAlarms, "vodash.alarms", QtWarningMsg)

namespace vodash {

namespace {

const QString kSection = QStringLiteral("ALM");

// Readings that go below 0: temperatures from the sensor table and the difference of two
// pressures.
bool signedReading(int channel) {
    return channel == 6 || channel == 7 || channel == 9 || channel == 12;
}

qint32 fullScale(int channel) {
    return GEN_Channels::valid(channel) ? GEN_Channels()[channel].Max : 0;
}

// The keys of one channel's definition: "<channel>_<field>".
enum class Field { Low, High, Delay, Hysteresis, Enabled, OnlyOnGas };
struct FieldName {
    Field field;
    const char* name;
};
constexpr FieldName kFields[] = {
    {Field::Low, "Low"},         {Field::High, "High"},
    {Field::Delay, "Delay"},     {Field::Hysteresis, "Hysteresis"},
    {Field::Enabled, "Enabled"}, {Field::OnlyOnGas, "On_Gas"},
};

QString keyOf(int channel, const char* field) {
    return QString::number(channel) + QLatin1Char('_') + QLatin1String(field);
}

std::optional<Field> fieldNamed(QStringView name) {
    for (const FieldName& f : kFields)
        if (name.compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0)
            return f.field;
    return std::nullopt;
}

} // namespace

AlarmRange alarmRange(int channel) {
    const qint32 max = fullScale(channel);
    return {signedReading(channel) ? -max : 0, max};
}

qint32 alarmDefaultHysteresis(int channel) {
    return std::max<qint32>(1, qint32(std::lround(fullScale(channel) * 0.02)));
}

AlarmDefinition AlarmDefinition::forChannel(int channel) {
    AlarmDefinition d;
    d.channel = channel;
    d.hysteresis = alarmDefaultHysteresis(channel);
    return d;
}

AlarmRefusal alarmRefusal(const AlarmDefinition& d) {
    if (!GEN_Channels::valid(d.channel))
        return AlarmRefusal::UnknownChannel;
    if (!d.low && !d.high)
        return AlarmRefusal::NoLimit;
    const AlarmRange range = alarmRange(d.channel);
    if ((d.low && !range.contains(*d.low)) || (d.high && !range.contains(*d.high)))
        return AlarmRefusal::LimitOutsideRange;
    if (d.low && d.high && *d.low > *d.high)
        return AlarmRefusal::LowAboveHigh;
    if (d.delayMs < 0 || d.delayMs > kAlarmMaxDelayMs)
        return AlarmRefusal::DelayOutOfRange;
    if (d.hysteresis < 0 || d.hysteresis > fullScale(d.channel))
        return AlarmRefusal::HysteresisOutOfRange;
    return AlarmRefusal::None;
}

QString alarmRefusalKey(AlarmRefusal r) {
    switch (r) {
    case AlarmRefusal::None:
        return {};
    case AlarmRefusal::UnknownChannel:
        return QStringLiteral("ALM_Refused_Channel");
    case AlarmRefusal::NoLimit:
        return QStringLiteral("ALM_Refused_No_Limit");
    case AlarmRefusal::LimitOutsideRange:
        return QStringLiteral("ALM_Refused_Range");
    case AlarmRefusal::LowAboveHigh:
        return QStringLiteral("ALM_Refused_Low_High");
    case AlarmRefusal::DelayOutOfRange:
        return QStringLiteral("ALM_Refused_Delay");
    case AlarmRefusal::HysteresisOutOfRange:
        return QStringLiteral("ALM_Refused_Hysteresis");
    }
    return {};
}

QString alarmAllowedText(AlarmRefusal r, int channel) {
    const QString to = QStringLiteral(" … ");
    switch (r) {
    case AlarmRefusal::LimitOutsideRange: {
        const AlarmRange range = alarmRange(channel);
        return GEN_ValueText(channel, range.low) + to + GEN_ValueText(channel, range.high);
    }
    case AlarmRefusal::DelayOutOfRange:
        return QStringLiteral("0") + to + QString::number(kAlarmMaxDelayMs / 1000);
    case AlarmRefusal::HysteresisOutOfRange:
        return GEN_ValueText(channel, 0) + to + GEN_ValueText(channel, fullScale(channel));
    case AlarmRefusal::UnknownChannel:
        return QStringLiteral("1") + to + QString::number(kChannelCount);
    default:
        return {};
    }
}

std::vector<AlarmDefinition> alarmSuggestions() {
    std::vector<AlarmDefinition> out;
    auto add = [&out](int channel, std::optional<qint32> low, std::optional<qint32> high,
                      qint32 delayMs, bool onlyOnGas) {
        AlarmDefinition d = AlarmDefinition::forChannel(channel);
        d.low = low;
        d.high = high;
        d.delayMs = delayMs;
        d.onlyOnGas = onlyOnGas;
        d.enabled = false;
        out.push_back(d);
    };
    // Gas level below 10 %, held for 10 s so that fuel sloshing on a slope does not raise it.
    add(15, 10, std::nullopt, 10000, false);
    // Vaporizer below 30.0 °C while running on gas: the gas is no longer warmed enough.
    add(6, 300, std::nullopt, kAlarmDefaultDelayMs, true);
    // Battery outside 11.50 … 15.00 V for 5 s: not charging, or overcharging; the dip of a
    // start is shorter.
    add(13, 1150, 1500, 5000, false);
    // Detonation above 3.50 V for 1 s.
    add(14, std::nullopt, 350, 1000, false);
    return out;
}

const std::optional<AlarmDefinition>& AlarmDefinitions::definition(int channel) const {
    static const std::optional<AlarmDefinition> none;
    return GEN_Channels::valid(channel) ? m_defs[size_t(channel)] : none;
}

std::vector<AlarmDefinition> AlarmDefinitions::all() const {
    std::vector<AlarmDefinition> out;
    for (const auto& d : m_defs)
        if (d)
            out.push_back(*d);
    return out;
}

bool AlarmDefinitions::empty() const {
    return std::none_of(m_defs.begin(), m_defs.end(), [](const auto& d) { return d.has_value(); });
}

AlarmRefusal AlarmDefinitions::set(const AlarmDefinition& d) {
    const AlarmRefusal r = alarmRefusal(d);
    if (r != AlarmRefusal::None)
        return r;
    auto& slot = m_defs[size_t(d.channel)];
    if (slot != d) {
        slot = d;
        m_changed = true;
    }
    return r;
}

void AlarmDefinitions::remove(int channel) {
    if (!GEN_Channels::valid(channel) || !m_defs[size_t(channel)])
        return;
    m_defs[size_t(channel)].reset();
    m_changed = true;
}

bool AlarmDefinitions::setEnabled(int channel, bool on) {
    if (!GEN_Channels::valid(channel) || !m_defs[size_t(channel)])
        return false;
    auto& d = *m_defs[size_t(channel)];
    if (d.enabled != on) {
        d.enabled = on;
        m_changed = true;
    }
    return true;
}

int AlarmDefinitions::read(const IniFile& ini) {
    m_defs = {};
    m_changed = false;
    if (!ini.hasSection(kSection))
        return 0;
    static const QRegularExpression keyForm(QStringLiteral("^(\\d{1,2})_(\\w+)$"));
    int ignored = 0;
    QString firstIgnored;
    auto ignore = [&](const QString& what) {
        if (ignored++ == 0)
            firstIgnored = what;
    };

    // Which channels the section speaks of; a key of no channel or field is damage.
    std::array<bool, kChannelCount + 1> named{};
    for (const auto& [key, value] : ini.entries(kSection)) {
        const QRegularExpressionMatch m = keyForm.match(key);
        const int channel = m.hasMatch() ? m.captured(1).toInt() : 0;
        if (!GEN_Channels::valid(channel) || !fieldNamed(m.captured(2)))
            ignore(key + QLatin1Char('=') + value);
        else
            named[size_t(channel)] = true;
    }

    for (int channel = 1; channel <= kChannelCount; ++channel) {
        if (!named[size_t(channel)])
            continue;
        AlarmDefinition d = AlarmDefinition::forChannel(channel);
        const AlarmRange range = alarmRange(channel);
        // A value that is not a number, or that no form would have taken, is left out: a
        // limit is then missing, a delay or hysteresis keeps its default.
        auto number = [&](const char* field, auto accept) -> std::optional<qint32> {
            const std::optional<QString> text = ini.value(kSection, keyOf(channel, field));
            if (!text)
                return std::nullopt;
            const std::optional<qint32> v = IniFile::parseInteger(*text);
            if (v && accept(*v))
                return v;
            ignore(keyOf(channel, field) + QLatin1Char('=') + *text);
            return std::nullopt;
        };
        auto inRange = [&](qint32 v) { return range.contains(v); };
        d.low = number("Low", inRange);
        d.high = number("High", inRange);
        d.delayMs = number("Delay", [](qint32 v) {
                        return v >= 0 && v <= kAlarmMaxDelayMs;
                    }).value_or(d.delayMs);
        d.hysteresis = number("Hysteresis", [&](qint32 v) {
                           return v >= 0 && v <= range.high;
                       }).value_or(d.hysteresis);
        auto flag = [](qint32) { return true; };
        d.enabled = number("Enabled", flag).value_or(1) != 0;
        d.onlyOnGas = number("On_Gas", flag).value_or(0) != 0;
        const AlarmRefusal r = alarmRefusal(d);
        if (r == AlarmRefusal::None)
            m_defs[size_t(channel)] = d;
        else
            ignore(QStringLiteral("the alarm of channel %1 (%2)")
                       .arg(channel)
                       .arg(alarmRefusalKey(r)));
    }
    if (ignored > 0)
        qCWarning(lcAlarms).noquote() << "the settings' [ALM] section is damaged:" << ignored
                                      << "entries ignored, the first:" << firstIgnored;
    return ignored;
}

void AlarmDefinitions::write(IniFile& ini) const {
    if (!m_changed)
        return;
    ini.eraseSection(kSection);
    for (const auto& d : m_defs) {
        if (!d)
            continue;
        if (d->low)
            ini.writeInteger(kSection, keyOf(d->channel, "Low"), *d->low);
        if (d->high)
            ini.writeInteger(kSection, keyOf(d->channel, "High"), *d->high);
        ini.writeInteger(kSection, keyOf(d->channel, "Delay"), d->delayMs);
        ini.writeInteger(kSection, keyOf(d->channel, "Hysteresis"), d->hysteresis);
        ini.writeBool(kSection, keyOf(d->channel, "Enabled"), d->enabled);
        ini.writeBool(kSection, keyOf(d->channel, "On_Gas"), d->onlyOnGas);
    }
}

} // namespace vodash
