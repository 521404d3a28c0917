#include "oscilloscope/ui/osc_form.h"

#include "data/channels.h"
#include "display/display_model.h"
#include "oscilloscope/osc_csv.h"
#include "oscilloscope/osc_scales.h"
#include "settings/colors.h"
#include "settings/ui/style.h"
#include "shell/program.h"
#include "shell/ui/selection_form.h"
#include "shell/ui/work_progress.h"

#include <QCloseEvent>
#include <QDir>
#include <QLabel>

namespace vodash {

namespace {

constexpr int kTraceColorKind = 17;
constexpr int kScaleColorKind = 18;
// Must not exceed kOscScales: fill uses what OSC_Scale gives for 1 to this number without a test
// for nullptr.
constexpr int kScales = 11;

} // namespace

OscForm::OscForm(Program& program, DisplayModel& model, SelectionForm& selection,
                 QWidget* mainWindow)
    : SideForm(program, kNumber, mainWindow), m_model(model), m_selection(selection) {
    setObjectName(QStringLiteral("Form_OSC"));
    connect(this, &SideForm::rowClicked, this, &OscForm::ListBoxItemClick);
    m_notice = new QLabel(this);
    m_notice->setObjectName(QStringLiteral("Notice"));
    m_notice->setWordWrap(true);
    m_notice->setContentsMargins(6, 4, 6, 4);
    m_notice->setProperty("vodashOwnFont", true);
    m_notice->hide();
    setBanner(m_notice);
}

void OscForm::tell(const QString& text, Argb colour) {
    styleNotice(*m_notice, colour);
    m_notice->setText(text);
    m_notice->show();
    fitLater(); // the rows keep their room under it
}

QString OscForm::onOff(bool on) const {
    return m_program.lang().Lang_Text(on ? QStringLiteral("Turned_On")
                                         : QStringLiteral("Turned_Off"));
}

void OscForm::open(int mode) {
    // close() runs closeEvent, which sets m_mode back to ModeMenu and closes a colour list left
    // open, so the new mode may be stored only after it.
    if (isVisible() && mode != m_mode)
        close();
    // A notice stays only while the form is open in the same mode. The visibility test is needed
    // because after the close above m_mode is ModeMenu, which may equal the mode asked for.
    if (mode != m_mode || !isVisible())
        m_notice->hide();
    m_mode = mode;
    show();
    fill();
    raise();
}

void OscForm::fill() {
    m_filling = true;
    Language& lang = m_program.lang();
    auto text = [&](const char* key) { return lang.Lang_Text(QString::fromLatin1(key)); };
    const QString dash = QStringLiteral(" - ");
    const STS_Record& s = m_program.settings().sts();
    const ColorTables& colors = m_program.settings().colors();
    const ChannelTextContext ctx{lang, m_program.flags().Link_Active,
                                 m_program.Device.Config.Cut_Off_Flags};
    switch (m_mode) {
    case ModeChannels: {
        setHeader(text("GEN_Data") + dash + text("Show"));
        const int current = m_model.oscilloscopes().current();
        const bool valid =
            current >= 0 && size_t(current) < m_model.oscilloscopes().records().size();
        // An old recording holds fewer channels: only those it can show are offered.
        const OSC_Record* osc =
            valid ? &m_model.oscilloscopes().records()[size_t(current)] : nullptr;
        const bool old = osc && osc->file && osc->file->format() == OscFormat::Old;
        const int rows = old ? 14 : kChannelCount;
        // A recording shown can be written as CSV, whole or the window shown.
        const bool file = osc && osc->file;
        setRowCount(rows + (file ? 2 : 0));
        for (int c = 1; c <= rows; ++c) {
            const bool on = osc && osc->View[size_t(c)];
            const QString unit = GEN_UnitText(c, ctx);
            setRow(c - 1, GEN_LongName(c, ctx),
                   unit.isEmpty() ? onOff(on) : unit + QStringLiteral("; ") + onOff(on),
                   on ? CheckAccessory : NoAccessory);
        }
        if (file) {
            setRow(rows, text("CSV_Whole"), osc->file->path(), MoreAccessory);
            setRow(rows + 1, text("CSV_Window"), QString(), MoreAccessory);
        }
        m_channelRows = rows;
        break;
    }
    case ModeTraceColors:
        setHeader(text("Data") + dash + text("Color"));
        setRowCount(kChannelCount + 1);
        setRow(0, text("Measurer"), colorToText(colors.OSC_Colors[0]), MoreAccessory);
        for (int c = 1; c <= kChannelCount; ++c)
            setRow(c, GEN_LongName(c, ctx), colorToText(colors.OSC_Colors[size_t(c)]),
                   MoreAccessory);
        break;
    case ModeScaleColors:
        setHeader(text("Scale") + dash + text("Color"));
        setRowCount(kScales + 1);
        setRow(0, text("Grid"), colorToText(colors.OSC_Scale_Colors[0]), MoreAccessory);
        for (int k = 1; k <= kScales; ++k) {
            const OscScale* scale = OSC_Scale(k);
            const QString unit = scale->unitIsKey ? lang.Lang_Text(QString::fromUtf8(scale->unit))
                                                  : QString::fromUtf8(scale->unit);
            setRow(k, unit, colorToText(colors.OSC_Scale_Colors[size_t(k)]), MoreAccessory);
        }
        break;
    default: {
        setHeader(text("Oscilloscope"));
        setRowCount(RowScroll + 1);
        setRow(RowCreate, text("Create"), QString(), MoreAccessory);
        setRow(RowTraceColors, text("Data") + dash + text("Color"), QString(), MoreAccessory);
        setRow(RowScaleColors, text("Scale") + dash + text("Color"), QString(), MoreAccessory);
        const bool states[3] = {s.OSC_Grid, s.OSC_Meter, s.OSC_Scroll};
        const char* captions[3] = {"Grid", "Measurer", "EDT_Osc_Track"};
        for (int k = 0; k < 3; ++k)
            setRow(RowGrid + k, text(captions[k]), onOff(states[k]),
                   states[k] ? CheckAccessory : NoAccessory);
        break;
    }
    }
    Font_ApplyTree(this, m_program.settings().sts());
    Forms_Fit(300, rowCount(), 20);
    followMainWindow();
    m_filling = false;
}

void OscForm::closeEvent(QCloseEvent* e) {
    // The list is closed only when it shows one of this form's two colour kinds; a list opened
    // under another kind stays.
    if (m_selection.isVisible() &&
        (m_selection.kind() == kTraceColorKind || m_selection.kind() == kScaleColorKind))
        m_selection.close();
    m_mode = ModeMenu;
    SideForm::closeEvent(e);
}

void OscForm::ListBoxItemClick(int row) {
    if (m_filling || row < 0 || row >= rowCount())
        return;
    const STS_Record& s = m_program.settings().sts();
    Language& lang = m_program.lang();
    switch (m_mode) {
    case ModeMenu:
        switch (row) {
        case RowCreate:
            close();
            emit create();
            return;
        case RowTraceColors:
            open(ModeTraceColors);
            return;
        case RowScaleColors:
            open(ModeScaleColors);
            return;
        case RowGrid:
            m_program.settings().edit()->OSC_Grid = !s.OSC_Grid;
            m_model.oscilloscopes().OSC_GridChanged();
            break;
        case RowMeter:
            m_program.settings().edit()->OSC_Meter = !s.OSC_Meter;
            m_model.oscilloscopes().OSC_MeterChanged();
            break;
        case RowScroll:
            m_program.settings().edit()->OSC_Scroll = !s.OSC_Scroll;
            m_model.oscilloscopes().OSC_ScrollChanged();
            break;
        default:
            return;
        }
        fill();
        return;
    case ModeChannels:
        if (row >= m_channelRows) {
            exportCsv(row == m_channelRows);
            return;
        }
        m_model.oscilloscopes().OSC_ToggleView(row + 1);
        fill();
        return;
    case ModeTraceColors:
    case ModeScaleColors: {
        const bool trace = m_mode == ModeTraceColors;
        const QString header =
            lang.Lang_Text(QStringLiteral("Color")) + QStringLiteral(" - ") +
            lang.Lang_Text(trace ? QStringLiteral("GEN_Data") : QStringLiteral("Scale"));
        const ColorTables& colors = m_program.settings().colors();
        const Argb entry =
            trace ? colors.OSC_Colors[size_t(row)] : colors.OSC_Scale_Colors[size_t(row)];
        if (m_selection.isVisible())
            m_selection.close();
        m_selection.openColors(trace ? kTraceColorKind : kScaleColorKind, header, entry,
                               [this, trace, row](Argb chosen, const QString&) {
                                   if (trace)
                                       m_program.settings().setOscColor(row, chosen);
                                   else
                                       m_program.settings().setOscScaleColor(row, chosen);
                                   if (isVisible())
                                       fill();
                                   if (trace)
                                       m_model.oscilloscopes().OSC_RedrawAll();
                                   else
                                       m_model.oscilloscopes().OSC_RedrawScales(row);
                               });
        return;
    }
    default:
        return;
    }
}

void OscForm::exportCsv(bool whole) {
    const int i = m_model.oscilloscopes().current();
    if (i < 0 || size_t(i) >= m_model.oscilloscopes().records().size() ||
        !m_model.oscilloscopes().records()[size_t(i)].file)
        return;
    const OSC_Record& osc = m_model.oscilloscopes().records()[size_t(i)];
    const QString source = osc.file->path();
    CsvExport options;
    QString target = OSC_CsvPathFor(source);
    if (!whole) {
        const QString stem = target.chopped(4);
        options.first = osc.first;
        options.count = osc.window.samples(kChannelCount);
        target =
            stem + QStringLiteral(" %1-%2.csv").arg(osc.first + 1).arg(osc.first + options.count);
    }
    Language& lang = m_program.lang();
    // A long recording takes a while: its progress is shown, and it can be stopped.
    CsvResult r;
    {
        WorkProgress progress(m_program, QStringLiteral("CSV_Progress"), window());
        options.progress = [&progress](qint64 done, qint64 total) {
            return progress.step(done, total);
        };
        const ChannelTextContext ctx{lang, m_program.flags().Link_Active,
                                     m_program.Device.Config.Cut_Off_Flags};
        r = OSC_ExportCsv(source, target, ctx, options);
    }
    if (!r.ok) {
        tell(r.error, m_program.color(Msg_Error));
        return;
    }
    tell(lang.Lang_Text(QStringLiteral("MSG_CSV_Saved")) + QLatin1Char(' ') +
             QDir::toNativeSeparators(target),
         m_program.color(Msg_Complite));
}

} // namespace vodash
