#include "review/ui/drives_browser.h"

#include "data/channels.h"
#include "oscilloscope/osc_csv.h"
#include "oscilloscope/osc_markers.h"
#include "review/recording_vehicle.h"
#include "review/ui/monthly_report.h"
#include "settings/contrast.h"
#include "settings/ui/style.h"
#include "shell/program.h"
#include "shell/ui/work_progress.h"

#include <QCloseEvent>
#include <QDir>
#include <QFontInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace vodash {

namespace {

constexpr int kMargin = 8;

const char* const kActionKeys[DrivesBrowser::ActionCount] = {
    "Replay", "DRV_Oscilloscope", "DRV_Export_Csv", "DRV_Summary", "DRV_Report", "DRV_Refresh"};

bool playable(const DriveItem* d) {
    return d && d->status != DriveStatus::Unreadable && d->status != DriveStatus::Missing;
}

} // namespace

DrivesBrowser::DrivesBrowser(Program& program, QWidget* mainWindow)
    : QFrame(mainWindow), m_program(program), m_main(mainWindow), m_header(new QLabel),
      m_close(new QToolButton), m_tree(new QTreeView), m_notice(new QLabel), m_summary(new QLabel),
      m_markersHeader(new QLabel), m_markers(new QListWidget) {
    setObjectName(QStringLiteral("Form_DRV"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    auto* head = new QHBoxLayout;
    m_header->setObjectName(QStringLiteral("Label_Header"));
    m_close->setObjectName(QStringLiteral("Button_Close"));
    m_close->setText(QStringLiteral("X"));
    m_close->setFixedSize(40, 40);
    head->addWidget(m_header, 1);
    head->addWidget(m_close);
    outer->addLayout(head);

    m_tree->setObjectName(QStringLiteral("Tree_Drives"));
    m_tree->setModel(&m_model);
    m_tree->setUniformRowHeights(true);
    m_tree->setAlternatingRowColors(true);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->header()->setStretchLastSection(true);
    auto* body = new QHBoxLayout;
    body->addWidget(m_tree, 3);
    m_summary->setObjectName(QStringLiteral("Label_Summary"));
    m_summary->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_summary->setWordWrap(true);
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* summaryScroll = new QScrollArea;
    summaryScroll->setFrameShape(QFrame::NoFrame);
    summaryScroll->viewport()->setAutoFillBackground(false);
    summaryScroll->setWidget(m_summary);
    summaryScroll->setWidgetResizable(true);
    summaryScroll->setMinimumWidth(260);
    auto* side = new QVBoxLayout;
    side->addWidget(summaryScroll, 2);
    m_markersHeader->setObjectName(QStringLiteral("Label_Markers"));
    m_markersHeader->setWordWrap(true);
    m_markers->setObjectName(QStringLiteral("List_Markers"));
    side->addWidget(m_markersHeader);
    side->addWidget(m_markers, 1);
    m_markersHeader->hide();
    m_markers->hide();
    body->addLayout(side, 1);
    outer->addLayout(body, 1);

    // The drive's actions on one row, the month's report and the listing again on the next.
    auto* actions = new QGridLayout;
    for (int a = 0; a < ActionCount; ++a) {
        m_buttons[a] = new QPushButton;
        m_buttons[a]->setObjectName(QStringLiteral("Button_") + QLatin1String(kActionKeys[a]));
        m_buttons[a]->setMinimumHeight(40);
        actions->addWidget(m_buttons[a], a / 4, a % 4);
    }
    outer->addLayout(actions);
    m_notice->setObjectName(QStringLiteral("Label_Notice"));
    m_notice->setWordWrap(true);
    m_notice->setTextInteractionFlags(Qt::TextSelectableByMouse);
    outer->addWidget(m_notice);
    // The window gives its font to every label and button it holds; the browser sets its own
    // (the program font in its header, the tree's size elsewhere, to leave room for the tree).
    for (QWidget* w : std::initializer_list<QWidget*>{m_header, m_notice, m_summary, m_close,
                                                      m_markersHeader, m_markers})
        w->setProperty("vodashOwnFont", true);
    for (QPushButton* b : m_buttons)
        b->setProperty("vodashOwnFont", true);

    connect(m_close, &QToolButton::clicked, this, &QWidget::close);
    connect(m_buttons[ActReplay], &QPushButton::clicked, this, &DrivesBrowser::replay);
    connect(m_buttons[ActOscilloscope], &QPushButton::clicked, this,
            &DrivesBrowser::showInOscilloscope);
    connect(m_buttons[ActExportCsv], &QPushButton::clicked, this, &DrivesBrowser::exportCsv);
    connect(m_buttons[ActSummary], &QPushButton::clicked, this, &DrivesBrowser::showSummary);
    connect(m_buttons[ActReport], &QPushButton::clicked, this, &DrivesBrowser::writeMonthReport);
    connect(m_buttons[ActRefresh], &QPushButton::clicked, this, &DrivesBrowser::list);
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        updateActions();
        showMarkers();
    });
    connect(m_markers, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { replayFrom(item->data(Qt::UserRole).toLongLong()); });
    connect(m_tree, &QTreeView::activated, this, [this] {
        if (m_buttons[ActSummary]->isEnabled())
            showSummary();
    });
    connect(&program, &Program::textsChanged, this, [this] {
        if (isVisible())
            refreshTexts();
    });
    mainWindow->installEventFilter(this);
    hide();
}

void DrivesBrowser::place() {
    setGeometry(m_main->rect().adjusted(kMargin, kMargin, -kMargin, -kMargin));
}

bool DrivesBrowser::eventFilter(QObject* watched, QEvent* e) {
    if (watched == m_main && e->type() == QEvent::Resize && isVisible())
        place();
    return QFrame::eventFilter(watched, e);
}

void DrivesBrowser::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QFrame::keyPressEvent(e);
}

void DrivesBrowser::closeEvent(QCloseEvent* e) {
    QFrame::closeEvent(e);
    emit closed();
}

void DrivesBrowser::open() {
    place();
    show();
    raise();
    refreshTexts();
    m_tree->setFocus();
    list();
}

void DrivesBrowser::refreshTexts() {
    Language& lang = m_program.lang();
    const bool bracket = !lang.isLoaded();
    if (bracket)
        lang.Lang_Load();
    m_header->setText(lang.Lang_Text(QStringLiteral("DRV_Browser")));
    m_close->setToolTip(lang.Lang_Text(QStringLiteral("Close")));
    for (int a = 0; a < ActionCount; ++a)
        m_buttons[a]->setText(lang.Lang_Text(QString::fromLatin1(kActionKeys[a])));
    m_model.setTexts([&lang](const QString& key) { return lang.Lang_Text(key); });
    if (bracket)
        lang.Lang_Free();
    // On the style's background like the side forms, the header in the program font; the tree
    // and the buttons keep the toolkit's look, which stays readable on any style.
    const STS_Record& sts = m_program.settings().sts();
    const Argb background = Style_Background(sts.Style);
    const Argb text = readableOn(sts.FNT_Color, background);
    const Argb accent = Style_Accent(sts.Style);
    const qreal small = QFontInfo(m_tree->font()).pointSizeF();
    setStyleSheet(
        QStringLiteral(
            "QFrame#Form_DRV { background-color: %1; }\n"
            "QLabel#Label_Header { color: %2; background: transparent; }\n"
            "QLabel#Label_Notice, QLabel#Label_Summary { color: %2; background: transparent; "
            "font-size: %4pt; }\n"
            "QPushButton { color: %2; background-color: %1; border: 2px solid %3; "
            "border-radius: 4px; padding: 4px 12px; font-size: %4pt; }\n"
            "QPushButton:disabled { color: %5; border-color: %5; }")
            .arg(cssColor(background), cssColor(text), cssColor(accent))
            .arg(small)
            .arg(cssColor(readableOn(0xff808080, background))));
    QFont bold = programFont(sts);
    bold.setBold(true);
    m_header->setFont(bold);
}

void DrivesBrowser::list() {
    if (m_listing)
        return;
    m_listing = true;
    m_notice->clear();
    m_summary->clear();
    const Paths& paths = m_program.paths();
    const CatalogueSources sources{paths.logFolder, paths.oscilloscopeFolder, paths.baseName};
    bool stopped = false;
    DriveCatalogue catalogue;
    {
        WorkProgress progress(m_program, QStringLiteral("DRV_Listing"), m_main);
        catalogue = listDrives(sources, summaryOptionsFrom(m_program.settings().sts()),
                               [&](int done, int total) {
                                   stopped = !progress.step(done, std::max(total, 1));
                                   return !stopped;
                               });
    }
    m_model.setCatalogue(std::move(catalogue));
    // Vehicles open to their months; the newest month of each open to its drives.
    for (int v = 0; v < m_model.rowCount(); ++v) {
        const QModelIndex vehicle = m_model.index(v, 0);
        m_tree->expand(vehicle);
        if (const int months = m_model.rowCount(vehicle); months > 0)
            m_tree->expand(m_model.index(months - 1, 0, vehicle));
    }
    for (int c = 0; c < DriveCatalogueModel::Status; ++c)
        m_tree->resizeColumnToContents(c);
    QStringList notes;
    if (stopped)
        notes << m_program.lang().Lang_Text(QStringLiteral("DRV_Listing_Stopped"));
    notes << m_model.catalogue().problems;
    if (!notes.isEmpty())
        tell(notes.join(QLatin1Char('\n')), true);
    m_listing = false;
    updateActions();
}

const DriveItem* DrivesBrowser::selectedDrive() const {
    return m_model.drive(m_tree->currentIndex());
}

bool DrivesBrowser::selectedMonth(QString* vehicle, QString* month) const {
    QModelIndex i = m_tree->currentIndex().siblingAtColumn(0);
    if (!i.isValid())
        return false;
    if (m_model.drive(i))
        i = i.parent();
    // A month's row lies under a vehicle's row, which lies at the top.
    const QModelIndex v = i.parent();
    if (!i.isValid() || !v.isValid() || v.parent().isValid())
        return false;
    const QString name = m_model.data(i).toString();
    if (!isReportMonth(name))
        return false;
    *vehicle = m_model.data(v).toString();
    *month = name;
    return true;
}

void DrivesBrowser::updateActions() {
    const DriveItem* d = selectedDrive();
    const bool can = playable(d) && !m_listing;
    // Live data wins: while the controller is connected, no replay is offered.
    m_buttons[ActReplay]->setEnabled(can && !m_program.flags().Link_Active);
    m_buttons[ActOscilloscope]->setEnabled(can);
    m_buttons[ActExportCsv]->setEnabled(can);
    m_buttons[ActSummary]->setEnabled(d != nullptr && !m_listing);
    QString vehicle, month;
    m_buttons[ActReport]->setEnabled(!m_listing && selectedMonth(&vehicle, &month));
    m_buttons[ActRefresh]->setEnabled(!m_listing);
}

void DrivesBrowser::tell(const QString& text, bool error) {
    m_notice->setText(text);
    QFont f = m_notice->font();
    f.setBold(error);
    m_notice->setFont(f);
}

void DrivesBrowser::replay() {
    const DriveItem* d = selectedDrive();
    if (!playable(d))
        return;
    if (m_program.flags().Link_Active) {
        tell(m_program.lang().Lang_Text(QStringLiteral("MSG_Replay_Link_Up")), true);
        updateActions();
        return;
    }
    emit replayRequested(d->path, -1);
}

void DrivesBrowser::replayFrom(qint64 sample) {
    const DriveItem* d = selectedDrive();
    if (!playable(d))
        return;
    if (m_program.flags().Link_Active) {
        tell(m_program.lang().Lang_Text(QStringLiteral("MSG_Replay_Link_Up")), true);
        return;
    }
    emit replayRequested(d->path, sample);
}

void DrivesBrowser::showMarkers() {
    m_markers->clear();
    const DriveItem* d = selectedDrive();
    const std::vector<OscMarker> marks = playable(d)
                                             ? OSC_ReadMarkers(OSC_MarkerPathFor(d->path)).markers
                                             : std::vector<OscMarker>{};
    const qint64 period = d ? d->summary.periodMs : 0;
    for (const OscMarker& m : marks) {
        const qint64 s = m.sample * period / 1000;
        const QString at = QStringLiteral("%1:%2:%3")
                               .arg(s / 3600, 2, 10, QLatin1Char('0'))
                               .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
                               .arg(s % 60, 2, 10, QLatin1Char('0'));
        auto* item =
            new QListWidgetItem(m.note.isEmpty() ? at : at + QStringLiteral("  ") + m.note);
        item->setData(Qt::UserRole, m.sample);
        m_markers->addItem(item);
    }
    const bool any = m_markers->count() > 0;
    Language& lang = m_program.lang();
    const bool bracket = any && !lang.isLoaded();
    if (bracket)
        lang.Lang_Load();
    if (any)
        m_markersHeader->setText(lang.Lang_Text(QStringLiteral("DRV_Markers")));
    if (bracket)
        lang.Lang_Free();
    m_markersHeader->setVisible(any);
    m_markers->setVisible(any);
}

void DrivesBrowser::showInOscilloscope() {
    if (const DriveItem* d = selectedDrive(); playable(d))
        emit oscilloscopeRequested(d->path);
}

void DrivesBrowser::exportCsv() {
    const DriveItem* d = selectedDrive();
    if (!playable(d))
        return;
    Language& lang = m_program.lang();
    const QString source = d->path;
    const QString target = OSC_CsvPathFor(source);
    CsvResult r;
    {
        WorkProgress progress(m_program, QStringLiteral("CSV_Progress"), m_main);
        CsvExport options;
        options.progress = [&progress](qint64 done, qint64 total) {
            return progress.step(done, total);
        };
        const ChannelTextContext ctx{lang, m_program.flags().Link_Active,
                                     m_program.Device.Config.Cut_Off_Flags};
        r = OSC_ExportCsv(source, target, ctx, options);
    }
    if (!r.ok) {
        tell(r.error, true);
        return;
    }
    QString text = lang.Lang_Text(QStringLiteral("MSG_CSV_Saved")) + QLatin1Char(' ') +
                   QDir::toNativeSeparators(target);
    if (!r.damage.isEmpty())
        text += QLatin1Char('\n') + r.damage;
    tell(text, false);
}

QString DrivesBrowser::figuresText(const Summary& s) {
    Language& lang = m_program.lang();
    auto t = [&](const char* key) { return lang.Lang_Text(QString::fromLatin1(key)); };
    QStringList lines;
    if (s.failed()) {
        lines << s.error;
        return lines.join(QLatin1Char('\n'));
    }
    bool anyMarked = false;
    auto line = [&](const QString& label, Figure f, const std::function<QString(double)>& text) {
        const auto v = s.value(f);
        const bool marked = v && s.untrusted.test(size_t(f));
        anyMarked = anyMarked || marked;
        lines << label + QStringLiteral(": ") + (v ? text(*v) : QStringLiteral("-")) +
                     (marked ? QStringLiteral(" *") : QString());
    };
    auto fixed = [](int decimals, const QString& unit) {
        return [decimals, unit](double v) {
            return QString::number(v, 'f', decimals) +
                   (unit.isEmpty() ? QString() : QLatin1Char(' ') + unit);
        };
    };
    auto time = [](double v) { return DriveCatalogueModel::durationText(v); };
    const QString litres = t("DIM_L");
    line(t("DRV_Col_Duration"), Figure::Duration, time);
    line(t("DRV_Col_Distance"), Figure::Distance, fixed(1, QStringLiteral("km")));
    line(t("DRV_Fig_Time_Gas"), Figure::TimeOnGas, time);
    line(t("DRV_Fig_Time_Diesel"), Figure::TimeOnDiesel, time);
    line(t("DRV_Fig_Engine_Off"), Figure::TimeEngineOff, time);
    line(t("DRV_Fig_Mode_Unknown"), Figure::TimeModeUnknown, time);
    line(t("DRV_Col_Gas"), Figure::ShareOnGas,
         [](double v) { return QString::number(v * 100, 'f', 0) + QStringLiteral(" %"); });
    line(t("DRV_Fig_Rpm_Avg"), Figure::RpmAverage, fixed(0, t("DIM_RPM")));
    line(t("DRV_Fig_Rpm_Max"), Figure::RpmMax, fixed(0, t("DIM_RPM")));
    const ChannelTextContext ctx{lang, false, 0};
    for (int c = 1; c <= 14; ++c)
        if (const auto share = s.optimalShare(c)) {
            const bool marked = s.untrusted.test(size_t(Figure::OptimalTimes));
            anyMarked = anyMarked || marked;
            lines << t("DRV_Fig_Optimal") + QStringLiteral(", ") + GEN_ShortName(c, ctx) +
                         QStringLiteral(": ") + QString::number(*share * 100, 'f', 0) +
                         QStringLiteral(" %") + (marked ? QStringLiteral(" *") : QString());
        }
    line(t("DRV_Fig_Fuel_Gas"), Figure::FuelGas, fixed(2, litres));
    line(t("DRV_Fig_Fuel_Diesel"), Figure::FuelDiesel, fixed(2, litres));
    line(t("DRV_Fig_Cost"), Figure::Cost, fixed(2, QString()));
    if (anyMarked)
        lines << QString() << t("DRV_Mark_Note");
    if (!s.problems.empty()) {
        lines << QString() << t("DRV_Problems") + QLatin1Char(':');
        for (const SummaryProblem& p : s.problems)
            lines << QStringLiteral("- ") + p.text;
    }
    return lines.join(QLatin1Char('\n'));
}

void DrivesBrowser::showSummary() {
    const DriveItem* d = selectedDrive();
    if (!d)
        return;
    const bool bracket = !m_program.lang().isLoaded();
    if (bracket)
        m_program.lang().Lang_Load();
    m_summary->setText(d->name + QStringLiteral("\n\n") + figuresText(d->summary));
    if (bracket)
        m_program.lang().Lang_Free();
}

void DrivesBrowser::writeMonthReport() {
    QString vehicle, month;
    if (!selectedMonth(&vehicle, &month))
        return;
    Language& lang = m_program.lang();
    const Paths& paths = m_program.paths();
    const CatalogueSources sources{paths.logFolder, paths.oscilloscopeFolder, paths.baseName};
    const ReportRun run = runMonthlyReport(sources, summaryOptionsFrom(m_program.settings().sts()),
                                           vehicle, month, QString(), m_program.clock().now());
    if (run.status == ReportRun::Written)
        tell(lang.Lang_Text(QStringLiteral("DRV_Report_Saved")) + QLatin1Char(' ') +
                 QDir::toNativeSeparators(run.path),
             false);
    else
        tell(lang.Lang_Text(QStringLiteral("DRV_Report_Failed")) + QLatin1Char(' ') + run.message,
             true);
}

} // namespace vodash
