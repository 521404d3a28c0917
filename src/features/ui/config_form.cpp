#include "features/ui/config_form.h"

#include "data/channels.h"
#include "display/rendering.h"
#include "display/ui/element_paint.h"
#include "display/ui/elements.h"
#include "editing/ui/editor_widgets.h"
#include "features/config_writes.h"
#include "features/feature_pages.h"
#include "features/fuel_calculator.h"
#include "features/gls.h"
#include "settings/ui/style.h"
#include "shell/program.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QRadioButton>

#include <cmath>

namespace vodash {

namespace {

constexpr int kFormWidth = 300;
constexpr int kItemHeight = 44;

// The range bar of the channel whose optimal range the page edits, at the value now.
class RangeBarView final : public QWidget {
public:
    RangeBarView(Program& program, int channel, QWidget* parent)
        : QWidget(parent), m_program(program), m_channel(channel) {
        setObjectName(QStringLiteral("OMR_Bar"));
        setMinimumHeight(kItemHeight - 8);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const STS_Record& s = m_program.settings().sts();
        const GEN_Channel& ch = m_program.Device.Channels[m_channel];
        RangeScene scene;
        scene.bar = RangeBar_Layout(m_channel, ch.Value, ch.Max, s.OMR_Min[size_t(m_channel)],
                                    s.OMR_Max[size_t(m_channel)], size(), true);
        scene.optimal = m_program.color(OMR_Optimal);
        scene.over = m_program.color(OMR_Over);
        scene.currentOptimal = m_program.color(OMR_CurrOptim);
        scene.currentOver = m_program.color(OMR_CurrOver);
        scene.accent = Style_Accent(s.Style);
        QPainter p(this);
        paintScene(p, size(), scene);
    }

private:
    Program& m_program;
    int m_channel;
};

// A spin box that says so when a typed value is outside its range, rather than dropping the
// keystroke or taking back the value without a word.
class RangeSpin final : public QDoubleSpinBox {
public:
    RangeSpin(QWidget* parent, std::function<void(const QString&)> refused)
        : QDoubleSpinBox(parent), m_refused(std::move(refused)) {
        // A typed value counts once it is committed (Enter, leaving the field, the arrows):
        // typing 12 never stores 1 on the way.
        setKeyboardTracking(false);
    }

    QValidator::State validate(QString& input, int& pos) const override {
        const QValidator::State state = QDoubleSpinBox::validate(input, pos);
        bool ok = false;
        const double v = locale().toDouble(input.trimmed(), &ok);
        // Only a number above the maximum is refused while typing, because further digits cannot
        // bring it back into range. A number below the minimum may still be growing, as 1 on the
        // way to 12, and is left to fixup(). Text that is no number at all is rejected without a
        // notice.
        if (state == QValidator::Invalid && ok && v > maximum())
            refuse();
        return state;
    }
    void fixup(QString& input) const override {
        // Left below the minimum (or empty) when the typing ended: the value goes back.
        refuse();
        QDoubleSpinBox::fixup(input);
    }

private:
    // Const because validate() and fixup() are, hence the casts below. The reset is queued with
    // the spin box as its context, so it is dropped if the box is destroyed before the event loop
    // gets to it.
    void refuse() const {
        if (m_refused)
            m_refused(textFromValue(minimum()) + QStringLiteral(" … ") + textFromValue(maximum()));
        // What was typed is not taken: the field shows the value that stays stored, once the
        // editor has finished with the keystroke.
        QMetaObject::invokeMethod(
            const_cast<RangeSpin*>(this),
            [self = const_cast<RangeSpin*>(this)] { self->setValue(self->value()); },
            Qt::QueuedConnection);
    }
    std::function<void(const QString&)> m_refused;
};

} // namespace

// The pointers do not own what they point to: the list and its widget tree do. Dropping an Item
// therefore deletes no control, and the pointers are dead once clearPage() has deleted the list
// entries.
struct ConfigForm::Item {
    QListWidgetItem* entry = nullptr;
    QWidget* widget = nullptr;
    QVBoxLayout* column = nullptr;
    QLabel* label = nullptr; // the item's first label
};

ConfigForm::ConfigForm(Program& program, QWidget* mainWindow)
    : SideForm(program, kNumber, mainWindow) {
    setObjectName(QStringLiteral("Form_CFG"));
    // A refused value is said in the form itself, under its header, where the user is typing:
    // a message in the main window would stand behind the form.
    m_refusal = new QLabel(this);
    m_refusal->setObjectName(QStringLiteral("Refusal"));
    m_refusal->setWordWrap(true);
    m_refusal->setContentsMargins(6, 4, 6, 4);
    m_refusal->hide();
    setBanner(m_refusal);
}

void ConfigForm::refused(const QString& range) {
    styleNotice(*m_refusal, m_program.color(Msg_Warning));
    m_refusal->setText(m_program.lang().Lang_Text(QStringLiteral("MSG_Value_Range")) +
                       QLatin1Char(' ') + range);
    // The form is laid out again only when the notice first appears and needs room. A further
    // refusal while it is showing just replaces its text.
    if (!m_refusal->isVisible()) {
        m_refusal->show();
        layoutPage();
    }
}

QString ConfigForm::refusalText() const {
    return m_refusal->isVisible() ? m_refusal->text() : QString();
}

// Defined here, where Item is a complete type, because destroying the unique_ptrs in m_items needs
// its full definition.
ConfigForm::~ConfigForm() = default;

QString ConfigForm::text(const char* key) const {
    return m_program.lang().Lang_Text(QString::fromLatin1(key));
}

// Each Item is a heap object of its own, so the returned reference stays good while more items are
// added and m_items grows. The builders hold several at once and depend on that.
ConfigForm::Item& ConfigForm::addItem() {
    auto item = std::make_unique<Item>();
    item->entry = new QListWidgetItem(list());
    item->entry->setFlags(Qt::ItemIsEnabled); // not selectable: its controls act
    item->widget = new QWidget;
    item->column = new QVBoxLayout(item->widget);
    item->column->setContentsMargins(6, 2, 6, 2);
    item->column->setSpacing(2);
    list()->setItemWidget(item->entry, item->widget);
    m_items.push_back(std::move(item));
    return *m_items.back();
}

QLabel* ConfigForm::addLabel(Item& item, const QString& t, Qt::Alignment align) {
    auto* l = new QLabel(t, item.widget);
    l->setAlignment(align | Qt::AlignTop);
    l->setWordWrap(true);
    item.column->addWidget(l);
    // The first label added becomes the one that label() and the refresh methods rewrite. Later
    // labels in the same item have to be found another way, as SWL_Current is by its object name.
    if (!item.label)
        item.label = l;
    return l;
}

QDoubleSpinBox* ConfigForm::addSpin(Item& item, int tag, double min, double max, double step,
                                    int decimals, double value) {
    auto* s = new RangeSpin(item.widget, [this](const QString& range) { refused(range); });
    s->setObjectName(QStringLiteral("Spin_%1").arg(tag));
    // Decimals come before range and value, because the spin box rounds both to the decimals it
    // has at that moment. The value is set before the signal is connected, so the starting value
    // never reaches spinChanged().
    s->setDecimals(decimals);
    s->setRange(min, max);
    s->setSingleStep(step);
    s->setValue(value);
    s->setAccelerated(true);
    s->setMinimumWidth(110);
    s->setMinimumHeight(30);
    connect(s, &QDoubleSpinBox::valueChanged, this, [this, tag](double v) {
        if (m_filling)
            return;
        // A value that was accepted ends the notice about an earlier refusal, and the form shrinks
        // back before the value is stored.
        if (m_refusal->isVisible()) {
            m_refusal->hide();
            layoutPage();
        }
        spinChanged(tag, v);
    });
    // Tags are used as indexes; slots skipped on the way are filled with null, which is why loops
    // over m_spins test each pointer.
    if (size_t(tag) >= m_spins.size())
        m_spins.resize(size_t(tag) + 1, nullptr);
    m_spins[size_t(tag)] = s;
    return s;
}

WrapButton* ConfigForm::addButton(Item& item, int tag, const QString& caption) {
    auto* b = new WrapButton(item.widget);
    b->setObjectName(QStringLiteral("Button_%1").arg(tag));
    b->setCaption(caption);
    b->setMinimumHeight(kItemHeight - 8);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Each page numbers its buttons from its own list, so a tag has a meaning only together with
    // m_page, which buttonClicked() looks at first.
    connect(b, &QToolButton::clicked, this, [this, tag] {
        if (!m_filling)
            buttonClicked(tag);
    });
    item.column->addWidget(b);
    if (size_t(tag) >= m_buttons.size())
        m_buttons.resize(size_t(tag) + 1, nullptr);
    m_buttons[size_t(tag)] = b;
    return b;
}

// Null for a tag the present page does not have, so a caller that may run on another page must
// test the result.
QDoubleSpinBox* ConfigForm::spin(int tag) const {
    return tag >= 0 && size_t(tag) < m_spins.size() ? m_spins[size_t(tag)] : nullptr;
}

QAbstractButton* ConfigForm::button(int tag) const {
    return tag >= 0 && size_t(tag) < m_buttons.size() ? m_buttons[size_t(tag)] : nullptr;
}

QRadioButton* ConfigForm::radio(int tag) const {
    return tag >= 0 && size_t(tag) < m_radios.size() ? m_radios[size_t(tag)] : nullptr;
}

QLabel* ConfigForm::label(int item) const {
    return item >= 0 && size_t(item) < m_items.size() ? m_items[size_t(item)]->label : nullptr;
}

// The kept pointers are dropped before the controls they point to are deleted, so none is left
// dangling. Both callers set m_filling first: a control that signals while it is being taken down
// is then not read as user input. takeItem() hands over ownership, so the entry has to be deleted
// by hand.
void ConfigForm::clearPage() {
    m_refusal->hide();
    m_spins.clear();
    m_buttons.clear();
    m_radios.clear();
    m_switch = nullptr;
    m_bar = nullptr;
    m_items.clear();
    // From the last item to the first; their controls go with them.
    while (list()->count() > 0)
        delete list()->takeItem(list()->count() - 1);
}

void ConfigForm::open(int page, int channel) {
    if (isVisible() && (page != m_page || channel != m_channel))
        close();
    m_filling = true;
    clearPage();
    m_page = std::clamp(page, int(PageLog), int(PageGasLevel));
    m_channel = channel;
    Language& lang = m_program.lang();
    lang.Lang_Load();
    switch (m_page) {
    case PageLog:
        buildLog();
        break;
    case PageFuel:
        buildFuel();
        break;
    case PageSoftwareLevel:
        buildSoftwareLevel();
        break;
    case PageOptimal:
        buildOptimal();
        break;
    default:
        buildGasLevel();
        break;
    }
    lang.Lang_Free();
    show();
    Font_ApplyTree(this, m_program.settings().sts());
    decorate();
    layoutPage();
    raise();
    m_filling = false;
    if (m_page == PageOptimal)
        m_program.Event_Add(Stage::OptimalModeRefresh, 100);
}

void ConfigForm::decorate() {
    // After the program font and colour (declarations of the control's own sheet): the
    // controls are drawn the same in every style, a framed button, a switch with a rounded
    // track, round radio marks.
    for (QDoubleSpinBox* sb : m_spins)
        if (sb)
            sb->setStyleSheet(QStringLiteral("QDoubleSpinBox { %1 }")
                                  .arg(fontStyleSheet(m_program.settings().sts(), true)));
    const QString mark =
        QStringLiteral("border: 2px solid palette(highlight); background: palette(base); }");
    const QString on = QStringLiteral(":checked { background: palette(highlight); }");
    for (WrapButton* b : m_buttons)
        if (b)
            b->setStyleSheet(QStringLiteral("QToolButton { %1 border: 1px solid "
                                            "palette(highlight); border-radius: 3px; }")
                                 .arg(b->styleSheet()));
    if (m_switch)
        m_switch->setStyleSheet(
            QStringLiteral("QCheckBox { %1 } QCheckBox::indicator { width: 40px; height: 20px;"
                           " border-radius: 12px; ")
                .arg(m_switch->styleSheet()) +
            mark + QStringLiteral("QCheckBox::indicator") + on);
    for (QRadioButton* r : m_radios)
        r->setStyleSheet(QStringLiteral("QRadioButton { %1 } QRadioButton::indicator { width: "
                                        "14px; height: 14px; border-radius: 9px; ")
                             .arg(r->styleSheet()) +
                         mark + QStringLiteral("QRadioButton::indicator") + on);
}

void ConfigForm::layoutPage() {
    // Each item is as high as its labels wrap at the form's width.
    const int inner = kFormWidth - 12;
    int total = 0;
    for (const auto& item : m_items) {
        // The sheets set on the controls count in their sizes once they are polished.
        for (QWidget* c : item->widget->findChildren<QWidget*>())
            c->ensurePolished();
        QLayout* l = item->widget->layout();
        l->invalidate();
        const int wrapped = l->hasHeightForWidth() ? l->heightForWidth(inner) : 0;
        const int h =
            std::max({kItemHeight, wrapped, l->sizeHint().height(), l->minimumSize().height()});
        item->entry->setSizeHint(QSize(0, h));
        total += h;
    }
    const QFontMetrics fm(programFont(m_program.settings().sts()));
    const int width = std::max(kFormWidth, fm.horizontalAdvance(headerLabel()->text()) + 2 + 52);
    if (m_refusal->isVisible())
        total += m_refusal->heightForWidth(width) + 4;
    fitTo(QSize(width + 12, std::min(total + int(m_items.size()) + 52, kMaxFormHeight)));
}

void ConfigForm::closeEvent(QCloseEvent* e) {
    const bool optimal = m_page == PageOptimal;
    m_filling = true;
    clearPage();
    m_filling = false;
    SideForm::closeEvent(e);
    if (optimal)
        emit optimalClosed();
}

// ---------------------------------------------------------------------------------------------
// Page 1: the recorder

void ConfigForm::buildLog() {
    const STS_Record& s = m_program.settings().sts();
    setHeader(text("CFG_LOG_file"));
    Item& on = addItem();
    auto* row = new QHBoxLayout;
    addLabel(on, QString());
    row->addStretch(1);
    m_switch = new QCheckBox(on.widget);
    m_switch->setObjectName(QStringLiteral("Switch_LOG"));
    m_switch->setCursor(Qt::PointingHandCursor);
    m_switch->setChecked(s.LOG_Active);
    connect(m_switch, &QCheckBox::toggled, this, [this](bool checked) {
        if (m_filling)
            return;
        m_program.settings().edit()->LOG_Active = checked; // taken at the next answer
        logLabel();
    });
    row->addWidget(m_switch, 0, Qt::AlignRight | Qt::AlignVCenter);
    on.column->addLayout(row);
    logLabel();

    Item& rate = addItem();
    addLabel(rate, text("CFG_LOG_Frequency") + QStringLiteral(", ") + text("DIM_sec"));
    auto* spinRow = new QHBoxLayout;
    spinRow->addStretch(1);
    spinRow->addWidget(addSpin(rate, 0, 1, 60, 1, 0, std::clamp(s.LOG_Frequency, 1, 60)));
    rate.column->addLayout(spinRow);
}

void ConfigForm::logLabel() {
    if (m_items.empty())
        return;
    m_items[0]->label->setText(
        text("CFG_LOG_Save") + QStringLiteral(" [") +
        text(m_program.settings().sts().LOG_Active ? "Turned_On" : "Turned_Off") +
        QLatin1Char(']'));
}

// ---------------------------------------------------------------------------------------------
// Page 2: the fuel consumption calculator

void ConfigForm::buildFuel() {
    const bool link = m_program.flags().Link_Active;
    const bool device = m_program.Device.Config.Cut_Off_Flags & 16;
    setHeader(text("CFG_Fuel_Calc"));
    QStringList labels(7);
    labels[0] = text("Diesel");
    if (link && device) {
        labels[1] = text("CFG_FCC_CNP_Diesel_R5_1") + QStringLiteral(" VO-R5,");
        labels[2] = text("CFG_FCC_CNP_Diesel_R5_2") + QStringLiteral(", ") + text("DIM_L_m3_H");
    } else {
        labels[1] = text("Fuel_Consumption") + QStringLiteral(", ") + text("DIM_L_m3_100km");
        labels[2] = text("CFG_FCC_Speed");
        labels[3] = text("CFG_FCC_RPM");
    }
    labels[4] = text("CFG_FCC_Cost");
    labels[5] = text("Gas");
    labels[6] = text("CFG_FCC_Cost");
    for (int k = 0; k < 7; ++k)
        addLabel(addItem(), labels[k]);
    for (int tag = 0; tag < 5; ++tag) {
        const FccSpin& f = kFccSpins[tag];
        Item& item = *m_items[size_t(f.row)];
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        row->addWidget(addSpin(item, tag, f.minimum, f.maximum, f.step, f.decimals, 0));
        item.column->addLayout(row);
        // With the consumption from a device the model's three inputs have no use.
        if (device && tag < 3)
            m_spins[size_t(tag)]->hide();
    }
    if (device) {
        // Where the engine-speed input was, the device's figure is shown live.
        QLabel* live = m_items[3]->label;
        live->setText(QStringLiteral("100.00"));
        live->setAlignment(Qt::AlignCenter);
        QFont big = programFont(m_program.settings().sts());
        big.setPointSize(std::max(6, bestFontSize(big, QStringLiteral("100.00"),
                                                  QSize(kFormWidth - 24, kItemHeight), 48)));
        live->setProperty("vodashOwnFont", true);
        live->setFont(big);
    }
    Item& state = addItem();
    state.column->setContentsMargins(6, 8, 6, 2);
    addButton(state, 0, QString());
    FCC_Refresh();
}

void ConfigForm::FCC_Refresh() {
    DeviceState& d = m_program.Device;
    const STS_Record& s = m_program.settings().sts();
    d.Config.CNP_Fuel_Calc = FCC_Configured(d);
    const qint32 values[5] = {s.FCC_Consump, s.FCC_Speed, s.FCC_RPM, s.FCC_CostD, s.FCC_CostG};
    const bool filling = m_filling;
    m_filling = true;
    for (int tag = 0; tag < 5; ++tag)
        if (QDoubleSpinBox* sb = spin(tag))
            sb->setValue(values[tag] / kFccSpins[tag].scale);
    m_filling = filling;
    if (auto* b = static_cast<WrapButton*>(button(0))) {
        Language& lang = m_program.lang();
        lang.Lang_Load();
        b->setCaption(
            lang.Lang_Text(FCC_StateKey(m_program.flags().Link_Active, d.Config.CNP_Fuel_Calc)));
        lang.Lang_Free();
    }
}

// ---------------------------------------------------------------------------------------------
// Page 3: the software level sensor

void ConfigForm::buildSoftwareLevel() {
    // SWL_Refresh() expects the count in item 0 and the state label in item 3, and the button tags
    // 0 to 3 are the cases SWL_Button() switches on. Moving an item or renumbering a button means
    // changing those too.
    setHeader(text("CFG_SWL_Sensor"));
    Item& current = addItem();
    addLabel(current, text("Current") + QStringLiteral(". ") + text("CFG_SWL_Time"));
    addLabel(current, QStringLiteral("000000"), Qt::AlignRight)->setObjectName("SWL_Current");
    addButton(current, 0, text("Clear"));
    Item& reference = addItem();
    addLabel(reference, text("Reference") + QStringLiteral(". ") + text("CFG_SWL_Time"));
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(addSpin(reference, 0, 0, 1000, 0.1, 1, 0));
    reference.column->addLayout(row);
    addButton(reference, 1, text("Clear"));
    Item& set = addItem();
    addButton(set, 2, text("Set"));
    Item& state = addItem();
    addLabel(state, text("Current") + QLatin1Char(' ') + text("Condition"));
    addButton(state, 3, text("Switch_Mode"));
    SWL_Refresh();
}

void ConfigForm::SWL_Refresh() {
    // The refresh uses items 0 and 3 and button 3 directly, so it leaves at once unless this page
    // is fully built.
    if (m_page != PageSoftwareLevel || m_items.size() < 4)
        return;
    DeviceState& d = m_program.Device;
    const bool installed = d.Config.GLS_Type == 5 && d.GLS_State != 0;
    // Not while the user types in it.
    if (QDoubleSpinBox* sb = spin(0); sb && !sb->hasFocus()) {
        // Showing the reference must not store it. 1000 units are 18.64 h and show as 18.6; taken
        // as input, that would come back through SWL_EtalonFromHours() as 998 units.
        const bool filling = m_filling;
        m_filling = true;
        sb->setValue(installed ? SWL_EtalonHours(d.Config.SWL_Etalon) : 0);
        m_filling = filling;
    }
    auto* current = m_items[0]->widget->findChild<QLabel*>(QStringLiteral("SWL_Current"));
    QLabel* state = m_items[3]->label;
    auto* b3 = static_cast<WrapButton*>(button(3));
    Language& lang = m_program.lang();
    // Zeros are the starting point; the hours replace them further down only in states 32 and 128,
    // so the other states show no count.
    if (current)
        current->setText(QStringLiteral("000000"));
    // With no sensor installed the button offers to install one, which is what SWL_Button() does
    // for tag 3 while GLS_State is 0. In any other state the same button moves on to the next
    // state.
    if (d.GLS_State == 0 || d.Config.GLS_Type != 5) {
        state->setText(lang.Lang_Text(QStringLiteral("CFG_SWL_Off")));
        b3->setCaption(lang.Lang_Text(QStringLiteral("Set")) + QStringLiteral(" ?"));
        return;
    }
    // This call also changes the level channel: in state 32 on gas it moves the level one step at
    // each refresh, so an extra refresh is visible in the level.
    state->setText(SWL_StateText(d, lang));
    if ((d.GLS_State == 32 || d.GLS_State == 128) && current)
        current->setText(QString::number(d.SWL_Hours, 'f', 5));
    b3->setCaption(lang.Lang_Text(QStringLiteral("Switch_Mode")));
}

// ---------------------------------------------------------------------------------------------
// Page 4: one channel's optimal range

void ConfigForm::buildOptimal() {
    const int c = std::clamp(m_channel, 1, 14);
    m_channel = c;
    Language& lang = m_program.lang();
    const ChannelTextContext ctx{lang, m_program.flags().Link_Active,
                                 m_program.Device.Config.Cut_Off_Flags};
    setHeader(GEN_ShortCaption(c, ctx));
    Item& names = addItem();
    auto* row = new QHBoxLayout;
    addLabel(names, QStringLiteral("Min"), Qt::AlignLeft);
    names.column->removeWidget(names.label);
    row->addWidget(names.label, 1);
    auto* max = new QLabel(QStringLiteral("Max"), names.widget);
    max->setAlignment(Qt::AlignRight | Qt::AlignTop);
    row->addWidget(max, 1);
    names.column->addLayout(row);
    Item& bar = addItem();
    m_bar = new RangeBarView(m_program, c, bar.widget);
    bar.column->addWidget(m_bar);
    Item& spins = addItem();
    auto* spinRow = new QHBoxLayout;
    const STS_Record& s = m_program.settings().sts();
    const OmrSpins o = OMR_Spins(c, GEN_Decimals(c), s.OMR_Min[size_t(c)], s.OMR_Max[size_t(c)],
                                 m_program.Device.Channels[c].Max);
    spinRow->addWidget(addSpin(spins, 0, o.minLow, o.minHigh, o.step, o.decimals,
                               s.OMR_Min[size_t(c)] / o.divisor));
    spinRow->addStretch(1);
    spinRow->addWidget(addSpin(spins, 1, o.maxLow, o.maxHigh, o.step, o.decimals,
                               s.OMR_Max[size_t(c)] / o.divisor));
    spins.column->addLayout(spinRow);
    OMR_Limits();
}

void ConfigForm::OMR_Limits() {
    const int c = m_channel;
    const STS_Record& s = m_program.settings().sts();
    const OmrSpins o = OMR_Spins(c, GEN_Decimals(c), s.OMR_Min[size_t(c)], s.OMR_Max[size_t(c)],
                                 m_program.Device.Channels[c].Max);
    const bool filling = m_filling;
    m_filling = true;
    if (QDoubleSpinBox* lo = spin(0))
        lo->setRange(o.minLow, std::max(o.minLow, o.minHigh));
    if (QDoubleSpinBox* hi = spin(1))
        hi->setRange(o.maxLow, std::max(o.maxLow, o.maxHigh));
    m_filling = filling;
}

void ConfigForm::OMR_DrawBar() {
    if (m_bar && m_page == PageOptimal)
        m_bar->update();
}

// ---------------------------------------------------------------------------------------------
// Page 5: the gas level sensor

void ConfigForm::buildGasLevel() {
    const STS_Record& s = m_program.settings().sts();
    setHeader(text("CFG_PHL_Sensor"));
    addLabel(addItem(), text("CFG_PHL_Show_Dim"), Qt::AlignLeft);
    Item& bar = addItem();
    auto* inBar = new QRadioButton(text("DIM_Bar") + QStringLiteral(" 200 = ") + text("DIM_Volt"),
                                   bar.widget);
    inBar->setLayoutDirection(Qt::RightToLeft); // the text on the right, as the page has it
    bar.column->addWidget(inBar);
    // The voltage under its choice: beside it, a large font would cut the choice's text.
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(addSpin(bar, 0, 0, 5, 0.01, 2, s.GLS_BarVolt / 100.0));
    bar.column->addLayout(row);
    Item& percent = addItem();
    auto* inPercent = new QRadioButton(QStringLiteral("%"), percent.widget);
    inPercent->setLayoutDirection(Qt::RightToLeft);
    percent.column->addWidget(inPercent);
    m_radios = {inBar, inPercent};
    // The two choices sit in items of their own: only a group makes choosing one clear the other.
    auto* choice = new QButtonGroup(bar.widget);
    choice->addButton(inBar);
    choice->addButton(inPercent);
    inBar->setObjectName(QStringLiteral("Radio_0"));
    inPercent->setObjectName(QStringLiteral("Radio_1"));
    (s.GLS_Dim ? inBar : inPercent)->setChecked(true);
    for (int tag = 0; tag < 2; ++tag)
        connect(m_radios[size_t(tag)], &QRadioButton::toggled, this, [this, tag](bool on) {
            if (m_filling || !on)
                return;
            m_program.settings().edit()->GLS_Dim = tag == 0;
            // The boxes' captions and the level's full scale follow at once.
            GLS_ConfigChanged(m_program.Device, m_program.settings().sts());
            emit gasLevelCaptions();
        });
    addLabel(addItem(), text("Sensitivity"), Qt::AlignLeft);
    Item& sensitivity = addItem();
    GLS_WindowLength(m_program.settings()); // an unknown sensitivity becomes 1 ("Low")
    addLabel(sensitivity, m_program.lang().Lang_Text(GLS_SensitivityKey(s.GLS_Sensitiv)),
             Qt::AlignRight);
    addButton(sensitivity, 0, text("Change"));
}

// ---------------------------------------------------------------------------------------------
// Events

void ConfigForm::spinChanged(int tag, double value) {
    const STS_Record& s = m_program.settings().sts();
    switch (m_page) {
    case PageLog:
        m_program.settings().edit()->LOG_Frequency = std::clamp(int(std::trunc(value)), 1, 60);
        break;
    case PageFuel: {
        auto e = m_program.settings().edit();
        qint32* settings[5] = {&e->FCC_Consump, &e->FCC_Speed, &e->FCC_RPM, &e->FCC_CostD,
                               &e->FCC_CostG};
        if (tag >= 0 && tag < 5)
            *settings[tag] = FCC_Stored(value, kFccSpins[tag].scale);
        break;
    }
    case PageSoftwareLevel:
        m_program.Device.Config.SWL_Etalon = SWL_EtalonFromHours(value);
        break;
    case PageOptimal: {
        const int c = m_channel;
        const OmrSpins o = OMR_Spins(c, GEN_Decimals(c), s.OMR_Min[size_t(c)], s.OMR_Max[size_t(c)],
                                     m_program.Device.Channels[c].Max);
        {
            auto e = m_program.settings().edit();
            (tag == 0 ? e->OMR_Min : e->OMR_Max)[size_t(c)] = OMR_Stored(value, o.divisor);
        }
        OMR_Limits();
        OMR_DrawBar();
        break;
    }
    case PageGasLevel:
        m_program.settings().edit()->GLS_BarVolt = qint32(std::trunc(value * 100 + 1e-6));
        break;
    default:
        break;
    }
}

void ConfigForm::buttonClicked(int tag) {
    Program& p = m_program;
    ConfigRequest request;
    switch (m_page) {
    case PageFuel:
        request = FCC_Button(p.Device, p.flags().Link_Active);
        break;
    case PageSoftwareLevel:
        request = SWL_Button(p.Device, tag);
        break;
    case PageGasLevel: {
        const STS_Record& s = p.settings().sts();
        p.settings().edit()->GLS_Sensitiv = (std::clamp(s.GLS_Sensitiv, 0, 4) + 1) % 5;
        GLS_WindowLength(p.settings());
        if (QLabel* l = label(4))
            l->setText(p.lang().Lang_Text(GLS_SensitivityKey(s.GLS_Sensitiv)));
        return;
    }
    default:
        return;
    }
    for (const RcCommand c : request.queued)
        p.use(p.Roles.session, [c](SessionRole& s) { s.RC_Queue_Add(c); });
    // The controller's answer shows in the configuration read a moment later.
    if (request.readBack)
        p.Event_Add(Stage::ReadConfiguration, kConfigReadBackMs);
}

void ConfigForm::Config_Changed() {
    if (!isVisible())
        return;
    // The other pages show nothing from the configuration record that needs renewing, so they are
    // left as they are.
    if (m_page == PageFuel)
        FCC_Refresh();
    else if (m_page == PageSoftwareLevel)
        SWL_Refresh();
}

void ConfigForm::General_Decoded() {
    if (!isVisible())
        return;
    // Runs after an answer has been decoded. The level page is refreshed whole, the fuel page
    // changes only the live figure in item 3, where 1234 shows as 12.34, and the optimal-range
    // page just repaints its bar.
    if (m_page == PageSoftwareLevel) {
        SWL_Refresh();
    } else if (m_page == PageFuel && (m_program.Device.Config.Cut_Off_Flags & 16) &&
               m_items.size() > 3) {
        // The device's consumption figure, live.
        m_items[3]->label->setText(QString::number(m_program.Device.Diesel_Input / 100.0, 'f', 2));
    } else if (m_page == PageOptimal) {
        OMR_DrawBar();
    }
}

} // namespace vodash
