#pragma once

#include "core/stages.h"
#include "display/named_layouts.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace vodash {

class DisplayModel;
class Program;

// The file dialog's state and what its buttons and entries do: which folder it shows, what the
// name box holds and where a save or a load goes. Saving and loading named layouts is the
// display model's; the overlay paints this and passes the user's clicks and typing on.
class FileDialogModel : public QObject {
    Q_OBJECT
public:
    // The buttons' tags.
    enum Button : int { BtnClose = 1, BtnUp = 2, BtnSave = 3, BtnLoad = 4, BtnReplay = 5 };

    FileDialogModel(Program& program, DisplayModel& layouts);

    // Opens the dialog for a mode (an open one is closed first).
    void DLG_Open(DialogMode mode);
    void DLG_Close();
    // Stage 16: closes the dialog that asked for it (Close, a save or a load), never one opened
    // since.
    void DLG_CloseQueued();
    // Shows a folder; an empty path shows the drives (on Linux the root "/" alone).
    void DLG_Folder(const QString& path);
    void OnClick_DLG_List(int index);
    void OnClick_DLG_Btn(int tag);
    // True when the layout was written to the named file.
    bool DLG_Save();
    void DLG_Load();
    // The recording named is loaded as Load does and played back through the boxes.
    void DLG_Replay();
    // A recording may be played back from here: the dialog loads recordings and no link is up
    // (live data wins).
    bool replayOffered() const;
    QString replayText() const;

    // The name box as the user typed it.
    void setName(const QString& text);

    bool isOpen() const { return m_open; }
    DialogMode mode() const { return m_mode; }
    QString extension() const { return m_extension; }
    QString folder() const { return m_folder; } // the folder a typed name is saved in
    bool showsDrives() const { return m_drives; }
    QString folderName() const; // the first label
    QString folderPath() const; // the second label
    // Each entry's detail: a folder's full path, a drive's root or a file's name.
    const QStringList& entries() const { return m_entries; }
    QString name() const { return m_name; }
    // The name box holds a note for the user (why nothing was saved or loaded), not a name.
    bool nameIsNote() const { return m_note; }
    int actionButton() const; // BtnSave or BtnLoad
    QString actionText() const;
    QString nameLabelText() const;

signals:
    void opened();
    void closed();
    void folderChanged();
    void nameChanged(); // the program changed the name box (a chosen file, a note, Up)

private:
    void queueClose();
    void showNote(const QString& key);
    void fillName(const QString& text);
    // The path a typed name stands for; empty, with a note in the name box, when the name is
    // refused or the box shows a note.
    QString typedPath();
    QString text(const QString& key) const;

    Program& m_program;
    DisplayModel& m_layouts;
    bool m_open = false;
    DialogMode m_mode = DialogMode::SaveLayout;
    QString m_extension;
    QString m_folder;
    bool m_drives = false;
    QStringList m_entries;
    QString m_name;
    bool m_note = false;
    quint64 m_serial = 0;      // counts the openings
    quint64 m_closeSerial = 0; // the opening stage 16 is queued for
};

// The language key that says in words why a typed name is refused.
QString Layout_NameProblemKey(LayoutNameProblem problem);

} // namespace vodash
