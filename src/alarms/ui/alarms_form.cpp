#include "alarms/ui/alarms_form.h"

#include "alarms/alarm_texts.h"
#include "alarms/ui/alarm_service.h"
#include "settings/ui/style.h"
#include "shell/program.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include <cmath>

namespace vodash {

namespace {

const char* const kSuggestionKeys[] = {"ALM_Sugg_Gas", "ALM_Sugg_Vaporizer", "ALM_Sugg_Battery",
                                       "ALM_Sugg_Detonation"};

double power10(int decimals) {
    return std::pow(10.0, decimals);
}

// A number typed in the form: "." or "," as decimal point, blanks around it ignored.
std::optional<double> typedNumber(QString t) {
    t = t.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QString secondsText(qint32 ms) {
    return QString::number(ms / 1000.0, 'f', ms % 1000 == 0 ? 0 : ms % 100 == 0 ? 1 : 3);
}

// The same alarm as a suggestion, whether on or off.
bool sameAlarm(AlarmDefinition a, AlarmDefinition b) {
    a.enabled = b.enabled = true;
    return a == b;
}

} // namespace

AlarmsForm::AlarmsForm(Program& program, AlarmService& alarms, QWidget* mainWindow)
    : SideForm(program, kNumber, mainWindow), m_alarms(alarms) {
    setObjectName(QStringLiteral("Form_ALM"));
    // A refused value is said in the form, under its header, where the user is typing.
    m_refusal = new QLabel(this);
    m_refusal->setObjectName(QStringLiteral("Refusal"));
    m_refusal->setWordWrap(true);
    m_refusal->setContentsMargins(6, 4, 6, 4);
    m_refusal->hide();
    setBanner(m_refusal);
    connect(this, &SideForm::rowClicked, this, &AlarmsForm::clicked);
    // The list and the rows' details follow the alarms; a channel's page keeps what is typed.
    connect(&alarms, &AlarmService::alarmsChanged, this, [this] {
        if (isVisible() && m_page != Page::Channel)
            refresh();
    });
    connect(&program, &Program::textsChanged, this, [this] {
        if (isVisible())
            refresh();
    });
}

AlarmsForm::~AlarmsForm() = default;

QString AlarmsForm::text(const char* key) const {
    return m_program.lang().Lang_Text(QString::fromLatin1(key));
}

void AlarmsForm::open(const QString& header) {
    setHeader(header);
    m_page = Page::Menu;
    clearRefusal();
    show();
    refresh();
    raise();
}

void AlarmsForm::openChannel(int channel) {
    if (!GEN_Channels::valid(channel))
        return;
    m_channel = channel;
    m_page = Page::Channel;
    clearRefusal();
    if (!isVisible())
        show();
    refresh();
    raise();
}

void AlarmsForm::openList() {
    m_page = Page::List;
    clearRefusal();
    if (!isVisible())
        show();
    refresh();
    raise();
}

void AlarmsForm::refresh() {
    m_filling = true;
    switch (m_page) {
    case Page::Menu:
        showMenu();
        break;
    case Page::List:
        showList();
        break;
    case Page::Channel:
        showChannel();
        break;
    }
    m_filling = false;
}

void AlarmsForm::finishFit(int rows, int minWidth) {
    Font_ApplyTree(this, m_program.settings().sts());
    if (m_refusal->isVisible())
        styleNotice(*m_refusal, m_program.color(Msg_Warning));
    Forms_Fit(std::max(300, minWidth), rows, 20);
    followMainWindow();
}

QString AlarmsForm::summary(const AlarmDefinition& d) const {
    const ChannelTextContext ctx{m_program.lang(), m_program.flags().Link_Active,
                                 m_program.Device.Config.Cut_Off_Flags};
    QStringList parts;
    if (!d.enabled)
        parts << text("ALM_Off");
    if (d.low)
        parts << text("ALM_Low_Limit") + QLatin1Char(' ') + alarmValueText(d.channel, *d.low, ctx);
    if (d.high)
        parts << text("ALM_High_Limit") + QLatin1Char(' ') +
                     alarmValueText(d.channel, *d.high, ctx);
    parts << secondsText(d.delayMs) + QStringLiteral(" s");
    if (d.onlyOnGas)
        parts << text("ALM_Only_Gas");
    return parts.join(QStringLiteral("; "));
}

void AlarmsForm::showMenu() {
    list()->clear();
    const ChannelTextContext ctx{m_program.lang(), m_program.flags().Link_Active,
                                 m_program.Device.Config.Cut_Off_Flags};
    const std::vector<AlarmStatus> current = m_alarms.current();
    int waiting = 0;
    for (const AlarmStatus& s : current)
        if (s.state == AlarmState::ActiveUnacknowledged ||
            s.state == AlarmState::ReturnedUnacknowledged)
            ++waiting;
    const QString waitingText = waiting == 0
                                    ? text("ALM_None")
                                    : text("ALM_Waiting").replace("%1", QString::number(waiting));
    const int rows = RowFirstChannel + kChannelCount;
    setRowCount(rows);
    setRow(RowList, text("ALM_List"),
           current.empty() ? text("ALM_None") : QString::number(current.size()), MoreAccessory);
    setRow(RowAcknowledgeAll, text("ALM_Acknowledge_All"), waitingText, NoAccessory);
    setRowEnabled(RowAcknowledgeAll, waiting > 0);
    setRow(RowSound, text("ALM_Mute"),
           m_alarms.muted() ? text("ALM_Sound_Off") : text("ALM_Sound_On"),
           m_alarms.muted() ? NoAccessory : CheckAccessory);
    const std::vector<AlarmDefinition> suggestions = alarmSuggestions();
    for (size_t i = 0; i < suggestions.size() && i < std::size(kSuggestionKeys); ++i) {
        const AlarmDefinition& s = suggestions[i];
        const auto& stored = m_program.Alarms.definition(s.channel);
        const bool on = stored && stored->enabled && sameAlarm(*stored, s);
        AlarmDefinition shown = s;
        shown.enabled = true;
        setRow(RowFirstSuggestion + int(i),
               text("ALM_Suggestion") + QStringLiteral(": ") + text(kSuggestionKeys[i]),
               summary(shown), on ? CheckAccessory : NoAccessory);
    }
    for (int ch = 1; ch <= kChannelCount; ++ch) {
        const auto& d = m_program.Alarms.definition(ch);
        setRow(RowFirstChannel + ch - 1, GEN_LongName(ch, ctx), d ? summary(*d) : text("ALM_Off"),
               MoreAccessory);
    }
    finishFit(rows);
}

void AlarmsForm::showList() {
    list()->clear();
    const ChannelTextContext ctx{m_program.lang(), m_program.flags().Link_Active,
                                 m_program.Device.Config.Cut_Off_Flags};
    const std::vector<AlarmStatus> current = m_alarms.current();
    std::vector<AlarmChange> history;
    for (AlarmMonitor* m : m_alarms.monitors())
        history.insert(history.end(), m->history().begin(), m->history().end());
    // Newest first: what just happened is at the top.
    std::stable_sort(history.begin(), history.end(),
                     [](const AlarmChange& a, const AlarmChange& b) { return a.time > b.time; });
    if (history.size() > size_t(AlarmMonitor::kHistorySize))
        history.resize(size_t(AlarmMonitor::kHistorySize));

    int row = 0;
    setRow(row++, text("ALM_Back"), {}, NoAccessory);
    setRow(row++, text("ALM_Acknowledge_All"), {}, NoAccessory);
    setRow(row++, text("ALM_Current"), current.empty() ? text("ALM_None") : QString(), NoAccessory);
    setRowEnabled(ListCurrent, false);
    for (const AlarmStatus& s : current) {
        QString state = text(alarmStateKey(s.state).toLatin1().constData());
        if (s.state == AlarmState::ActiveUnacknowledged ||
            s.state == AlarmState::ReturnedUnacknowledged)
            state += QStringLiteral(" — ") + text("ALM_Acknowledge");
        setRow(row++, alarmText(s, ctx), state, NoAccessory);
    }
    const int historyRow = row;
    setRow(row++, text("ALM_History"), history.empty() ? text("ALM_None") : QString(), NoAccessory);
    setRowEnabled(historyRow, false);
    for (const AlarmChange& c : history) {
        setRow(row, alarmChangeText(c, ctx), {}, NoAccessory);
        setRowEnabled(row, false);
        ++row;
    }
    setRowCount(row);
    finishFit(row);
}

AlarmDefinition AlarmsForm::edited() const {
    const auto& stored = m_program.Alarms.definition(m_channel);
    return stored ? *stored : AlarmDefinition::forChannel(m_channel);
}

void AlarmsForm::showChannel() {
    list()->clear();
    m_fields.assign(ChannelRowCount, nullptr);
    const ChannelTextContext ctx{m_program.lang(), m_program.flags().Link_Active,
                                 m_program.Device.Config.Cut_Off_Flags};
    const QString unit = GEN_UnitText(m_channel, ctx);
    setHeader(GEN_LongName(m_channel, ctx));
    setRowCount(ChannelRowCount);
    const AlarmDefinition d = edited();
    const bool stored = m_program.Alarms.definition(m_channel).has_value();
    setRow(RowBack, text("ALM_Back"), {}, NoAccessory);
    setRow(RowEnabled, text("ALM_Enabled"), {}, stored && d.enabled ? CheckAccessory : NoAccessory);
    setRow(RowOnlyOnGas, text("ALM_Only_Gas"), {}, d.onlyOnGas ? CheckAccessory : NoAccessory);
    setRow(RowRemove, text("ALM_Remove"), {}, NoAccessory);
    setRowEnabled(RowRemove, stored);
    // The fields: a caption and a box to type in, one row each.
    const struct {
        int row;
        QString caption;
    } fields[] = {
        {RowLow,
         text("ALM_Low_Limit") + (unit.isEmpty() ? QString() : QStringLiteral(", ") + unit)},
        {RowHigh,
         text("ALM_High_Limit") + (unit.isEmpty() ? QString() : QStringLiteral(", ") + unit)},
        {RowDelay, text("ALM_Delay")},
        {RowHysteresis,
         text("ALM_Hysteresis") + (unit.isEmpty() ? QString() : QStringLiteral(", ") + unit)},
    };
    for (const auto& f : fields) {
        auto* w = new QFrame;
        w->setObjectName(QStringLiteral("Row"));
        auto* line = new QHBoxLayout(w);
        line->setContentsMargins(6, 2, 6, 2);
        auto* label = new QLabel(f.caption, w);
        label->setObjectName(QStringLiteral("Caption"));
        line->addWidget(label, 1);
        auto* edit = new QLineEdit(w);
        edit->setObjectName(QStringLiteral("Field_%1").arg(f.row));
        edit->setMinimumWidth(110);
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (f.row == RowLow || f.row == RowHigh)
            edit->setPlaceholderText(text("ALM_Empty_None"));
        line->addWidget(edit);
        const int row = f.row;
        connect(edit, &QLineEdit::editingFinished, this, [this, row] {
            if (!m_filling)
                commit(row);
        });
        list()->setItemWidget(list()->item(f.row), w);
        m_fields[size_t(f.row)] = edit;
    }
    fillFields();
    // Room for the longest caption beside its field.
    const QFontMetrics fm(programFont(m_program.settings().sts()));
    int widest = 0;
    for (const auto& f : fields)
        widest = std::max(widest, fm.horizontalAdvance(f.caption));
    finishFit(ChannelRowCount, widest + 50 + 130);
}

void AlarmsForm::fillFields() {
    const bool filling = m_filling;
    m_filling = true;
    const AlarmDefinition d = edited();
    auto put = [&](int row, const QString& t) {
        if (QLineEdit* e = field(row); e && e->text() != t)
            e->setText(t);
    };
    put(RowLow, d.low ? GEN_ValueText(m_channel, *d.low) : QString());
    put(RowHigh, d.high ? GEN_ValueText(m_channel, *d.high) : QString());
    put(RowDelay, secondsText(d.delayMs));
    put(RowHysteresis, GEN_ValueText(m_channel, d.hysteresis));
    m_filling = filling;
}

QLineEdit* AlarmsForm::field(int row) const {
    return m_page == Page::Channel && row >= 0 && size_t(row) < m_fields.size()
               ? m_fields[size_t(row)]
               : nullptr;
}

void AlarmsForm::commit(int row) {
    QLineEdit* e = field(row);
    if (!e)
        return;
    AlarmDefinition d = edited();
    const AlarmDefinition before = d;
    const bool stored = m_program.Alarms.definition(m_channel).has_value();
    const QString typed = e->text().trimmed();
    const std::optional<double> v = typedNumber(typed);
    const double scale = power10(GEN_Decimals(m_channel));
    auto refuseNumber = [&](AlarmRefusal allowedFor) {
        refuse(text("ALM_Not_Number") + QLatin1Char(' ') + alarmAllowedText(allowedFor, m_channel));
        fillFields();
    };
    switch (row) {
    case RowLow:
    case RowHigh: {
        std::optional<qint32>& limit = row == RowLow ? d.low : d.high;
        if (typed.isEmpty()) {
            limit.reset();
        } else if (!v || std::abs(*v * scale) > 2e9) {
            refuseNumber(AlarmRefusal::LimitOutsideRange);
            return;
        } else {
            limit = qint32(std::lround(*v * scale));
        }
        break;
    }
    case RowDelay:
        if (!v || std::abs(*v) > 1e7) {
            refuseNumber(AlarmRefusal::DelayOutOfRange);
            return;
        }
        d.delayMs = qint32(std::lround(*v * 1000));
        break;
    case RowHysteresis:
        if (!v || std::abs(*v * scale) > 2e9) {
            refuseNumber(AlarmRefusal::HysteresisOutOfRange);
            return;
        }
        d.hysteresis = qint32(std::lround(*v * scale));
        break;
    default:
        return;
    }
    if (d == before && stored) {
        clearRefusal();
        fillFields(); // "15" shows as "15.00"
        return;
    }
    // A channel without an alarm yet waits for a limit: its other fields keep their defaults.
    if (!stored && !d.low && !d.high) {
        if (typed.isEmpty() || row == RowLow || row == RowHigh) {
            fillFields();
            return;
        }
    }
    const AlarmRefusal r = m_program.Alarms.set(d);
    if (r != AlarmRefusal::None) {
        refuse(m_program.lang().Lang_Text(alarmRefusalKey(r)) + QLatin1Char(' ') +
               alarmAllowedText(r, m_channel));
        fillFields();
        return;
    }
    clearRefusal();
    changed();
    fillFields();
}

void AlarmsForm::changed() {
    m_alarms.definitionsChanged();
    if (m_page == Page::Channel) {
        const AlarmDefinition d = edited();
        const bool stored = m_program.Alarms.definition(m_channel).has_value();
        setRow(RowEnabled, text("ALM_Enabled"), {},
               stored && d.enabled ? CheckAccessory : NoAccessory);
        setRow(RowOnlyOnGas, text("ALM_Only_Gas"), {}, d.onlyOnGas ? CheckAccessory : NoAccessory);
        setRowEnabled(RowRemove, stored);
    }
}

void AlarmsForm::refuse(const QString& t) {
    styleNotice(*m_refusal, m_program.color(Msg_Warning));
    m_refusal->setText(t);
    m_refusal->show();
}

void AlarmsForm::clearRefusal() {
    m_refusal->hide();
    m_refusal->clear();
}

QString AlarmsForm::refusalText() const {
    return m_refusal->isVisible() ? m_refusal->text() : QString();
}

QString AlarmsForm::caption(int row) const {
    const QWidget* w = rowWidget(row);
    const QLabel* l = w ? w->findChild<QLabel*>(QStringLiteral("Caption")) : nullptr;
    return l ? l->text() : QString();
}

QString AlarmsForm::detail(int row) const {
    const QWidget* w = rowWidget(row);
    const QLabel* l = w ? w->findChild<QLabel*>(QStringLiteral("Detail")) : nullptr;
    return l ? l->text() : QString();
}

void AlarmsForm::toggleSuggestion(int index) {
    const std::vector<AlarmDefinition> suggestions = alarmSuggestions();
    if (index < 0 || size_t(index) >= suggestions.size())
        return;
    AlarmDefinition s = suggestions[size_t(index)];
    const auto& stored = m_program.Alarms.definition(s.channel);
    if (stored && stored->enabled && sameAlarm(*stored, s)) {
        m_program.Alarms.setEnabled(s.channel, false);
    } else {
        s.enabled = true;
        m_program.Alarms.set(s);
    }
    changed();
    refresh();
}

void AlarmsForm::clicked(int row) {
    if (m_filling)
        return;
    switch (m_page) {
    case Page::Menu:
        if (row == RowList) {
            openList();
        } else if (row == RowAcknowledgeAll) {
            m_alarms.acknowledgeAll();
        } else if (row == RowSound) {
            m_alarms.setMuted(!m_alarms.muted());
            refresh();
        } else if (row >= RowFirstSuggestion && row < RowFirstChannel) {
            toggleSuggestion(row - RowFirstSuggestion);
        } else if (row >= RowFirstChannel && row < RowFirstChannel + kChannelCount) {
            openChannel(row - RowFirstChannel + 1);
        }
        break;
    case Page::List:
        if (row == ListBack) {
            open(text("Alarms"));
        } else if (row == ListAcknowledgeAll) {
            m_alarms.acknowledgeAll();
        } else if (row >= ListFirstAlarm) {
            const std::vector<AlarmStatus> current = m_alarms.current();
            if (size_t(row - ListFirstAlarm) < current.size())
                m_alarms.acknowledge(current[size_t(row - ListFirstAlarm)]);
        }
        break;
    case Page::Channel: {
        auto& defs = m_program.Alarms;
        const auto& stored = defs.definition(m_channel);
        if (row == RowBack) {
            open(text("Alarms"));
        } else if (row == RowEnabled) {
            if (stored) {
                defs.setEnabled(m_channel, !stored->enabled);
                changed();
            } else {
                refuse(m_program.lang().Lang_Text(alarmRefusalKey(AlarmRefusal::NoLimit)));
            }
        } else if (row == RowOnlyOnGas) {
            if (stored) {
                AlarmDefinition d = *stored;
                d.onlyOnGas = !d.onlyOnGas;
                defs.set(d);
                changed();
            } else {
                refuse(m_program.lang().Lang_Text(alarmRefusalKey(AlarmRefusal::NoLimit)));
            }
        } else if (row == RowRemove && stored) {
            defs.remove(m_channel);
            changed();
            fillFields();
        }
        break;
    }
    }
}

} // namespace vodash
