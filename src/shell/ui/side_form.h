#pragma once

#include <QWidget>

class QLabel;
class QListWidget;
class QScrollArea;
class QToolButton;
class QFrame;

namespace vodash {

class Program;

// The frame every side form shares: a header with its caption and a close button, and one list
// of rows (caption, detail line, accessory), opened beside the main window, right edges flush.
class SideForm : public QWidget {
    Q_OBJECT
public:
    enum Accessory { NoAccessory, MoreAccessory, CheckAccessory };
    // No side form grows taller than this by itself.
    static constexpr int kMaxFormHeight = 1080;

    // number: the side form's number (3 connection, 7 selection, ...).
    SideForm(Program& program, int number, QWidget* mainWindow);

    int number() const { return m_number; }
    // When the form was last shown, in the order forms were shown (the last one is on top).
    quint64 openedAt() const { return m_openedAt; }
    void setHeader(const QString& text);
    // Rows: caption, detail (empty: none), accessory.
    void setRowCount(int n);
    void setRow(int row, const QString& caption, const QString& detail, Accessory accessory,
                bool visible = true);
    int rowCount() const;
    // A widget shown between the header and the list (the About window's picture).
    void setBanner(QWidget* banner);
    // A notice under the header (a refused value, a file written): in the program font, framed
    // in `colour`, its text in that colour kept readable on the style's background.
    void styleNotice(QLabel& notice, quint32 colour) const;
    // A row that cannot act yet is greyed and takes no clicks.
    void setRowEnabled(int row, bool enabled);

    // Sizes the form to its rows (minimum width, row height of the program font + extra) and
    // has the event stage fit it against the main window.
    void Forms_Fit(int minWidth, int fittedRows, int extraRowHeight);
    // Takes a size worked out by the form itself and keeps it beside the main window.
    void fitTo(QSize size);
    // Stage 10: grow until the list shows all its rows (up to kMaxFormHeight), keep within the
    // main window, make room for a scroll bar that stays, and place at its right edge.
    void Side_Form_Fit();
    // The main window moved or changed size: follow it.
    void followMainWindow();
    // Right edges flush with the main window's and tops level, at the form's present size.
    void Forms_Place();

    QListWidget* list() const { return m_list; }
    QFrame* panel() const { return m_panel; }
    QLabel* headerLabel() const { return m_header; }

signals:
    void rowClicked(int row);
    void closed();

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    // Esc closes the form that has the keyboard.
    void keyPressEvent(QKeyEvent* e) override;
    // Tab and Shift+Tab go through the rows; Return, Enter and Space choose the row.
    bool eventFilter(QObject* watched, QEvent* e) override;
    QWidget* rowWidget(int row) const;
    // Takes the size a fit gave it, which it keeps while it follows the main window.
    void resizeFitted(int width, int height);
    // Has the event stage fit the form against the main window shortly.
    void fitLater();
    // The form has its size beside the main window (end of Side_Form_Fit).
    virtual void afterFit() {}
    // Pixels of the visible rows that the list cannot show at its present size; above 0 while
    // its scroll bar shows.
    int rowsBeyondList() const;

    Program& m_program;
    QWidget* m_main;

private:
    // Frames the current row: the one the keyboard acts on.
    void markCurrentRow();

    int m_number;
    QFrame* m_panel;
    QLabel* m_header;
    QToolButton* m_close;
    QScrollArea* m_scroll;
    QListWidget* m_list;
    quint64 m_openedAt = 0;
    int m_rememberedWidth = 0;
    int m_rememberedHeight = 0;
};

} // namespace vodash
