#pragma once

#include "review/drive_catalogue_model.h"

#include <QFrame>

class QLabel;
class QListWidget;
class QPushButton;
class QTreeView;
class QToolButton;

namespace vodash {

class Program;

// The drives browser: every drive of every vehicle the recorder wrote, month by month, and the
// oscilloscope's recordings, each with its date, start, duration, distance and share on gas.
// From a drive: replay it through the dashboard, show it in the oscilloscope, export it as CSV
// beside it, read its summary; from a month: write its report. Nothing on disk is deleted or
// rewritten from here (but the summary caches beside the files and what an action writes).
//
// It lies over the main window rather than beside it: the tree's seven columns need the
// window's width, which a side form never has.
class DrivesBrowser final : public QFrame {
    Q_OBJECT
public:
    enum Action {
        ActReplay,
        ActOscilloscope,
        ActExportCsv,
        ActSummary,
        ActReport,
        ActRefresh,
        ActionCount
    };

    DrivesBrowser(Program& program, QWidget* mainWindow);

    // Shown over the main window and the folders read (from the caches where they can be).
    void open();
    // The folders read again; a progress dialog shows when it takes long and can stop it.
    void list();
    // Texts in the current language, and the program font.
    void refreshTexts();
    // The link came up or went down: a replay is offered only while it is down.
    void updateActions();

    // What the buttons do, on the selected row.
    void replay();
    void showInOscilloscope();
    void exportCsv();
    void showSummary();
    void writeMonthReport();

    QTreeView* tree() const { return m_tree; }
    QPushButton* button(Action a) const { return m_buttons[a]; }
    QLabel* notice() const { return m_notice; }
    QLabel* summary() const { return m_summary; }
    // The selected drive's markers: the time in the drive and the note; activating one replays
    // the drive from there.
    QListWidget* markers() const { return m_markers; }
    DriveCatalogueModel& model() { return m_model; }
    // The drive of the selected row, or null.
    const DriveItem* selectedDrive() const;
    // The vehicle and the month ("yyyy.MM") of the selected month or drive row, if any.
    bool selectedMonth(QString* vehicle, QString* month) const;

signals:
    // fromSample: where the replay starts (-1: at the first sample).
    void replayRequested(const QString& path, qint64 fromSample);
    void oscilloscopeRequested(const QString& path);
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void place();
    void tell(const QString& text, bool error);
    QString figuresText(const Summary& s);
    void showMarkers();
    void replayFrom(qint64 sample);

    Program& m_program;
    QWidget* m_main;
    DriveCatalogueModel m_model;
    QLabel* m_header;
    QToolButton* m_close;
    QTreeView* m_tree;
    QPushButton* m_buttons[ActionCount]{};
    QLabel* m_notice;
    QLabel* m_summary;
    QLabel* m_markersHeader;
    QListWidget* m_markers;
    bool m_listing = false;
};

} // namespace vodash
