#include "layouts/file_dialog_model.h"

#include "display/display_model.h"
#include "shell/file_dialog.h"
#include "shell/program.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcDialog, "vodash.app.dialog", QtWarningMsg)

namespace vodash {

QString Layout_NameProblemKey(LayoutNameProblem problem) {
    switch (problem) {
    case LayoutNameProblem::Empty:
        return QStringLiteral("Enter_File_Name");
    case LayoutNameProblem::Separator:
        return QStringLiteral("File_Name_Separator");
    case LayoutNameProblem::Dots:
        return QStringLiteral("File_Name_Dots");
    case LayoutNameProblem::Control:
        return QStringLiteral("File_Name_Control");
    case LayoutNameProblem::Hidden:
        return QStringLiteral("File_Name_Hidden");
    case LayoutNameProblem::TooLong:
        return QStringLiteral("File_Name_Too_Long");
    case LayoutNameProblem::None:
        break;
    }
    // Reached for None, which has no message; typedPath rules it out before asking for a key.
    return {};
}

FileDialogModel::FileDialogModel(Program& program, DisplayModel& layouts)
    : m_program(program), m_layouts(layouts) {}

QString FileDialogModel::text(const QString& key) const {
    return m_program.lang().Lang_Text(key);
}

void FileDialogModel::DLG_Open(DialogMode mode) {
    DLG_Close();
    const STS_Record& sts = m_program.settings().sts();
    const Paths& paths = m_program.paths();
    {
        auto e = m_program.settings().edit();
        if (!QFileInfo(sts.GEN_Path).isDir())
            e->GEN_Path = paths.locationFolder;
        if (!QFileInfo(sts.OSC_Path).isDir())
            e->OSC_Path = paths.oscilloscopeFolder;
    }
    ++m_serial;
    m_mode = mode;
    const bool recordings = mode == DialogMode::LoadOscilloscope;
    m_extension = recordings ? QStringLiteral(".osc") : QStringLiteral(".loc");
    m_open = true;
    m_name.clear();
    m_note = false;
    emit opened();
    DLG_Folder(recordings ? sts.OSC_Path : sts.GEN_Path);
    emit nameChanged();
}

void FileDialogModel::DLG_Close() {
    if (!m_open)
        return;
    // The flag drops before the signal, so a slot that calls DLG_Close again returns at once.
    m_open = false;
    emit closed();
}

void FileDialogModel::queueClose() {
    m_closeSerial = m_serial;
    m_program.Event_Add(Stage::DialogClose, 100);
}

void FileDialogModel::DLG_CloseQueued() {
    if (m_closeSerial == m_serial)
        DLG_Close();
}

void FileDialogModel::DLG_Folder(const QString& path) {
    m_entries.clear();
    if (path.isEmpty()) {
        // The top of the tree: the drives, or the root alone where there are none. The folder
        // a name is saved in stays the one shown last.
        m_drives = true;
        for (const QFileInfo& drive : QDir::drives())
            m_entries << drive.absoluteFilePath();
    } else {
        // The program's working folder is left alone: the dialog keeps its folder itself.
        m_drives = false;
        m_folder = QDir::cleanPath(QDir(path).absolutePath());
        auto e = m_program.settings().edit();
        (m_mode == DialogMode::LoadOscilloscope ? e->OSC_Path : e->GEN_Path) = m_folder;
        m_entries = DLG_Entries(m_folder, m_extension);
    }
    emit folderChanged();
}

QString FileDialogModel::folderName() const {
    if (m_drives)
        return text(QStringLiteral("Drives"));
    const QString name = QDir(m_folder).dirName();
    // A root such as "/" has an empty directory name, so its path is shown instead.
    return name.isEmpty() ? m_folder : name;
}

QString FileDialogModel::folderPath() const {
    return m_drives ? text(QStringLiteral("Drives")) : QDir::toNativeSeparators(m_folder);
}

int FileDialogModel::actionButton() const {
    return m_mode == DialogMode::LoadLayout || m_mode == DialogMode::LoadOscilloscope ? BtnLoad
                                                                                      : BtnSave;
}

QString FileDialogModel::actionText() const {
    return m_program.lang().cached(actionButton() == BtnLoad ? QStringLiteral("Load")
                                                             : QStringLiteral("Save"));
}

bool FileDialogModel::replayOffered() const {
    return m_mode == DialogMode::LoadOscilloscope && !m_program.flags().Link_Active;
}

QString FileDialogModel::replayText() const {
    return m_program.lang().Lang_Text(QStringLiteral("Replay"));
}

QString FileDialogModel::nameLabelText() const {
    return m_program.lang().cached(QStringLiteral("File_Name"));
}

void FileDialogModel::setName(const QString& text) {
    // No nameChanged here, since the text comes from the box itself. Typing ends a note, and
    // typedPath accepts the name again.
    m_name = text;
    m_note = false;
}

void FileDialogModel::fillName(const QString& text) {
    m_name = text;
    m_note = false;
    emit nameChanged();
}

void FileDialogModel::showNote(const QString& key) {
    // The note overwrites the typed name, which isn't kept. Until setName or fillName clears
    // m_note, typedPath returns an empty path and both save and load stop there.
    m_name = text(key);
    m_note = true;
    emit nameChanged();
}

void FileDialogModel::OnClick_DLG_List(int index) {
    if (!m_open || index < 0 || index >= m_entries.size())
        return;
    const QString detail = m_entries[index];
    // Folders and drives are listed by their full path, files by their name alone.
    if (QDir::isAbsolutePath(detail)) {
        DLG_Folder(detail);
        return;
    }
    const QString fileName = detail.section(u'/', -1);
    // The extension is cut off because typedPath passes it to Layout_NamedPath separately:
    // "Route.LOC" puts "Route" in the box. A file named just ".loc" would leave an empty name, so
    // it is ignored.
    if (fileName.endsWith(m_extension, Qt::CaseInsensitive) && fileName.size() > m_extension.size())
        fillName(fileName.chopped(m_extension.size()));
}

void FileDialogModel::OnClick_DLG_Btn(int tag) {
    if (!m_open)
        return;
    switch (tag) {
    case BtnClose:
        queueClose();
        break;
    case BtnUp: {
        fillName(QString());
        QDir dir(m_folder);
        DLG_Folder(m_drives || dir.isRoot() || !dir.cdUp() ? QString() : dir.absolutePath());
        break;
    }
    case BtnSave:
        switch (m_mode) {
        case DialogMode::SaveThenDefault:
            if (DLG_Save())
                m_program.use(m_program.Roles.layout, [](LayoutRole& l) { l.ResetToDefault(); });
            break;
        case DialogMode::SaveLayout:
            DLG_Save();
            break;
        case DialogMode::SaveThenLoad:
            if (DLG_Save())
                m_program.Event_Add(Stage::DialogOpenLoad, 100);
            break;
        default:
            break;
        }
        break;
    case BtnLoad:
        DLG_Load();
        break;
    case BtnReplay:
        DLG_Replay();
        break;
    default:
        break;
    }
}

QString FileDialogModel::typedPath() {
    // A note left in the box is no name: the user types one first.
    if (m_note)
        return {};
    QString path;
    const LayoutNameProblem problem = Layout_NamedPath(m_folder, m_name, &path, m_extension);
    if (problem != LayoutNameProblem::None) {
        showNote(Layout_NameProblemKey(problem));
        return {};
    }
    return path;
}

bool FileDialogModel::DLG_Save() {
    const QString path = typedPath();
    if (path.isEmpty())
        return false;
    // An existing file isn't overwritten: the note asks for attention and the dialog stays open
    // for another name.
    if (QFileInfo::exists(path)) {
        showNote(QStringLiteral("File_Exists"));
        return false;
    }
    if (!m_layouts.layouts().SaveLayoutAs(path))
        return false; // the display model has said so ("Cannot save file !")
    m_program.MSG_Show(true, MsgKind::Saved, QStringLiteral("MSG_GEN_Saved_Location"),
                       m_program.color(Msg_Complite));
    queueClose();
    return true;
}

void FileDialogModel::DLG_Load() {
    const QString path = typedPath();
    if (path.isEmpty())
        return;
    if (!QFileInfo::exists(path)) {
        showNote(QStringLiteral("File_Not_Exists"));
        return;
    }
    if (m_mode == DialogMode::LoadOscilloscope) {
        m_program.use(m_program.Roles.oscilloscope,
                      [&path](OscilloscopeRole& o) { o.OSC_LoadFile(path); });
        queueClose();
        return;
    }
    // The layout shown stays as it is unless the named one is read whole and made active.
    switch (m_layouts.layouts().LoadNamedLayout(path)) {
    case NamedLoadProblem::None:
        queueClose();
        break;
    case NamedLoadProblem::Missing:
        showNote(QStringLiteral("File_Not_Exists"));
        break;
    // This case and the next report through a message rather than a note, so the name stays in the
    // box and the dialog stays open for another choice.
    case NamedLoadProblem::Damaged:
        qCWarning(lcDialog) << "named layout not loaded, damaged:" << path;
        m_program.MSG_Show(true, MsgKind::Error, QStringLiteral("MSG_Layout_Damaged"),
                           m_program.color(Msg_Error));
        break;
    case NamedLoadProblem::NotCopied:
        qCWarning(lcDialog) << "named layout not loaded, not copied:" << path;
        m_program.MSG_Show(true, MsgKind::Error, QStringLiteral("MSG_Layout_Not_Copied"),
                           m_program.color(Msg_Error));
        break;
    }
}

void FileDialogModel::DLG_Replay() {
    if (!replayOffered())
        return;
    const QString path = typedPath();
    if (path.isEmpty())
        return;
    if (!QFileInfo::exists(path)) {
        showNote(QStringLiteral("File_Not_Exists"));
        return;
    }
    // Shown on the oscilloscope it was opened from, whose diagram then follows the replay.
    m_program.use(m_program.Roles.oscilloscope,
                  [&path](OscilloscopeRole& o) { o.OSC_LoadFile(path); });
    QString why;
    if (!m_layouts.replay().replay(path, &why)) {
        qCWarning(lcDialog) << "recording not replayed:" << path << why;
        m_program.MSG_Show(false, MsgKind::Error, why, m_program.color(Msg_Error));
    }
    queueClose();
}

} // namespace vodash
