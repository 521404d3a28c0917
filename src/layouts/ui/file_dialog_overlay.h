#pragma once

#include <QFrame>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

namespace vodash {

class FileDialogModel;
class Program;

// Paints the file dialog inside the main window: close and up buttons, the folder's name and
// path, its entries (each shortened to the panel's width), the name box and the action button.
class FileDialogOverlay : public QFrame {
    Q_OBJECT
public:
    FileDialogOverlay(Program& program, FileDialogModel& model, QWidget* mainWindow);

    // 90 % of the main window's width and 80 % of its height, centred.
    void place();
    // The dialog as the model has it just opened: shown over the window with its folder.
    void showOpened();

    QToolButton* closeButton() const { return m_close; }
    QToolButton* upButton() const { return m_up; }
    QLabel* folderLabel() const { return m_folderName; }
    QLabel* pathLabel() const { return m_folderPath; }
    QListWidget* list() const { return m_list; }
    QLabel* nameLabel() const { return m_nameLabel; }
    QLineEdit* nameEdit() const { return m_name; }
    QPushButton* actionButton() const { return m_action; }
    QPushButton* replayButton() const { return m_replay; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void showFolder();
    void showName();
    void shortenEntries();
    void fitLabels();
    void applyLook();

    Program& m_program;
    FileDialogModel& m_model;
    QFrame* m_inner;
    QToolButton* m_close;
    QToolButton* m_up;
    QLabel* m_folderName;
    QLabel* m_folderPath;
    QListWidget* m_list;
    QLabel* m_nameLabel;
    QLineEdit* m_name;
    QPushButton* m_action;
    QPushButton* m_replay;
};

} // namespace vodash
