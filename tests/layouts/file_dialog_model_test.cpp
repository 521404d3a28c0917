// The file dialog without its overlay: where a typed name is saved or loaded from, what the
// buttons lead to in each mode, the notes in the name box and the folders shown.

#include "core/manual_scheduler.h"
#include "display/display_model.h"
#include "display/layout_file.h"
#include "fakes/recording_roles.h"
#include "layouts/file_dialog_model.h"
#include "shell/program.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace vodash;

namespace {

// The program with its display model and the dialog, reached through the program's forms the
// way the window's forms reach it; every other capability only records what it was asked.
struct DialogFixture : ::testing::Test, DisplayHost, FormsRole {
    // Declared first because the program's paths are built from it; being destroyed last, the
    // folder outlives everything that uses files in it.
    QTemporaryDir dir;
    ManualScheduler clock;
    ManualClock wall;
    Program program{clock, wall,
                    Paths_Resolve(dir.path() + "/opt/V/P/vodash", dir.path() + "/docs"),
                    [] { return QStringLiteral("en"); }};
    std::vector<QString> calls;
    std::unique_ptr<test::RecordingRoles> roles;
    std::unique_ptr<DisplayModel> layouts;
    std::unique_ptr<FileDialogModel> dialog;
    // Declared last, so the provision is released before the dialog that the form calls lead to.
    RoleSlot<FormsRole>::Provision forms;

    DisplayAreas displayAreas() const override {
        return {QSize(1280, 700), 30, QSize(1280, 70), 72, QSize(1276, 664)};
    }
    int shownPage() const override { return 0; }
    void showPage(int, bool) override {}
    void DLG_Open(DialogMode mode) override { dialog->DLG_Open(mode); }
    // Goes to the queued close: the dialog is still open on return and closes when the clock
    // advances.
    void DLG_Close() override { dialog->DLG_CloseQueued(); }
    void OMR_Refresh() override {}

    void SetUp() override {
        const Paths& p = program.paths();
        QDir().mkpath(p.locationFolder);
        QDir().mkpath(p.oscilloscopeFolder);
        program.Settings_Default(QRect(0, 0, 1280, 800));
        roles = std::make_unique<test::RecordingRoles>(
            program, [this](const QString& c) { calls.push_back(c); },
            QStringList{"window", "session", "layout", "editor", "oscilloscope"});
        layouts = std::make_unique<DisplayModel>(DisplayContext{
            clock, wall, p, program.settings(), program.Device, program.flags(), program.lang()});
        layouts->setHost(this);
        layouts->layouts().Layout_Startup();
        dialog = std::make_unique<FileDialogModel>(program, *layouts);
        forms = program.Roles.forms.provide(*this);
    }

    QString location() const { return program.paths().locationFolder; }
    QString text(const char* key) { return program.lang().Lang_Text(QString::fromLatin1(key)); }
    void press(int button) { dialog->OnClick_DLG_Btn(button); }
    void typeAndPress(const QString& name, int button) {
        dialog->setName(name);
        press(button);
    }
    void write(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        // A failed assertion leaves only this helper; the test goes on with the failure recorded.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A layout file of one box on channel 1.
    void writeLayout(const QString& path) {
        Layout layout;
        LayoutBox box;
        box.channel = 1;
        box.page = 1;
        box.set[1] = {300, 200, 10, 10};
        layout.boxes.push_back(box);
        ASSERT_TRUE(Layout_Save(path, layout));
    }
};

} // namespace

// Saves one name twice: the first creates the file and closes the dialog with a delay, the second
// must leave both the file and the open dialog as they are.
TEST_F(DialogFixture, ASavedNameBecomesAFileInTheFolderShownAndTheDialogClosesAMomentLater) {
    dialog->DLG_Open(DialogMode::SaveLayout);
    ASSERT_TRUE(dialog->isOpen());
    EXPECT_EQ(dialog->folder(), QDir::cleanPath(location()));
    EXPECT_EQ(dialog->actionButton(), FileDialogModel::BtnSave);

    typeAndPress("truck", FileDialogModel::BtnSave);
    const QString saved = location() + "/truck.loc";
    EXPECT_TRUE(QFileInfo::exists(saved));
    EXPECT_EQ(program.messages().MSG_Kind(), MsgKind::Saved);
    EXPECT_TRUE(dialog->isOpen());
    clock.advance(100);
    EXPECT_FALSE(dialog->isOpen());

    // The same name again is refused with a note, and the note is no name to save under.
    QFile f(saved);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Kept to compare with the file at the end, as a name check alone would not notice an
    // overwrite.
    const QByteArray first = f.readAll();
    f.close();
    dialog->DLG_Open(DialogMode::SaveLayout);
    typeAndPress("truck", FileDialogModel::BtnSave);
    EXPECT_TRUE(dialog->nameIsNote());
    EXPECT_EQ(dialog->name(), text("File_Exists"));
    // The box now holds the note's text. Pressing Save again must not take it for a typed name,
    // and the folder listing shows that no second file appeared.
    press(FileDialogModel::BtnSave);
    EXPECT_EQ(dialog->name(), text("File_Exists"));
    EXPECT_EQ(QDir(location()).entryList(QDir::Files), QStringList{"truck.loc"});
    // Well past the 100 after which a successful save closed the dialog, so a delayed close would
    // have happened by now.
    clock.advance(1000);
    EXPECT_TRUE(dialog->isOpen());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), first);
}

TEST_F(DialogFixture, TheCloseAskedForByOneOpeningLeavesADialogOpenedSinceAlone) {
    dialog->DLG_Open(DialogMode::SaveLayout);
    press(FileDialogModel::BtnClose);
    EXPECT_TRUE(dialog->isOpen()); // closes with the stage, not at once
    // Opened while the close from the first opening is still pending; that close must not hit this
    // dialog when the clock moves.
    dialog->DLG_Open(DialogMode::LoadLayout);
    clock.advance(100);
    EXPECT_TRUE(dialog->isOpen());
    EXPECT_EQ(dialog->mode(), DialogMode::LoadLayout);
    // The second opening still answers to its own close button.
    press(FileDialogModel::BtnClose);
    clock.advance(100);
    EXPECT_FALSE(dialog->isOpen());
}

TEST_F(DialogFixture, WhatASaveOrALoadLeadsToInEachMode) {
    // The two load cases need files that exist; the save cases create theirs.
    writeLayout(location() + "/bus.loc");
    write(program.paths().oscilloscopeFolder + "/run.osc", "recording");
    struct Case {
        DialogMode mode;
        QString name;
        std::vector<QString> calls; // asked of the other capabilities
        DialogMode modeAfter;       // the dialog open afterwards, in this mode
        bool openAfter;
    };
    // Cleaned the same way as the folder the dialog reports, because the recorded call is compared
    // as text.
    const QString osc = QDir::cleanPath(program.paths().oscilloscopeFolder) + "/run.osc";
    const Case cases[] = {
        {DialogMode::SaveThenDefault,
         "one",
         {"ResetToDefault"},
         DialogMode::SaveThenDefault,
         false},
        {DialogMode::SaveLayout, "two", {}, DialogMode::SaveLayout, false},
        // Saved, the load dialog follows for the layout to load.
        {DialogMode::SaveThenLoad, "three", {}, DialogMode::LoadLayout, true},
        {DialogMode::LoadLayout, "bus", {}, DialogMode::LoadLayout, false},
        {DialogMode::LoadOscilloscope,
         "run",
         {"OSC_LoadFile " + osc},
         DialogMode::LoadOscilloscope,
         false},
    };
    // One dialog serves all cases in turn, so the order counts: "bus" is the last layout loaded.
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        // Drops what earlier cases recorded, so each comparison sees its own calls only.
        calls.clear();
        dialog->DLG_Open(c.mode);
        // The action button follows the mode, so the same line saves in one case and loads in
        // another.
        typeAndPress(c.name, dialog->actionButton());
        clock.advance(200);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(dialog->isOpen(), c.openAfter);
        EXPECT_EQ(dialog->mode(), c.modeAfter);
        // The save that leads to a load leaves a dialog open, which is closed here before the next
        // case.
        dialog->DLG_Close();
    }
    EXPECT_TRUE(QFileInfo::exists(location() + "/three.loc"));
    // writeLayout() stores exactly one box, so this count shows that the file's content reached
    // the display model.
    EXPECT_EQ(layouts->boxCount(), 1); // bus.loc is the layout now
}

TEST_F(DialogFixture, ALoadThatFindsNothingOrADamagedLayoutSaysSoAndStaysOpen) {
    // The explicit length of 10 keeps the zero byte and what follows it; read as a plain C string
    // the data would end after six bytes.
    write(location() + "/bad.loc", QByteArray("\x8F\x03\xD1=[\x7F\x00\x91]\xC3", 10));
    // Taken before the attempts, to show that a failed load leaves the current layout alone.
    const int boxes = layouts->boxCount();
    dialog->DLG_Open(DialogMode::LoadLayout);
    // The two failures are told differently: a missing file by a note in the name box, a damaged
    // one by an error message.
    typeAndPress("none", FileDialogModel::BtnLoad);
    EXPECT_EQ(dialog->name(), text("File_Not_Exists"));
    EXPECT_TRUE(dialog->nameIsNote());
    typeAndPress("bad", FileDialogModel::BtnLoad);
    EXPECT_EQ(program.messages().MSG_Kind(), MsgKind::Error);
    EXPECT_EQ(program.messages().text(), text("MSG_Layout_Damaged"));
    clock.advance(200);
    EXPECT_TRUE(dialog->isOpen());
    EXPECT_EQ(layouts->boxCount(), boxes);
}

TEST_F(DialogFixture, FoldersFollowTheEntriesAndUpAndAreKeptPerKindOfFile) {
    ASSERT_TRUE(QDir(location()).mkdir("old trucks"));
    write(location() + "/old trucks/van.loc", "");
    write(location() + "/notes.txt", "");
    // A remembered folder that is gone gives way to the location folder.
    program.settings().edit()->GEN_Path = dir.path() + "/gone";
    dialog->DLG_Open(DialogMode::LoadLayout);
    const QString sub = QDir::cleanPath(location() + "/old trucks");
    EXPECT_EQ(dialog->entries(), QStringList{sub});
    dialog->OnClick_DLG_List(0);
    EXPECT_EQ(dialog->folderName(), "old trucks");
    EXPECT_EQ(program.settings().sts().GEN_Path, sub);
    EXPECT_EQ(dialog->entries(), QStringList{"van.loc"});
    dialog->OnClick_DLG_List(0);
    EXPECT_EQ(dialog->name(), "van");
    EXPECT_FALSE(dialog->nameIsNote());

    press(FileDialogModel::BtnUp);
    EXPECT_EQ(dialog->folder(), QDir::cleanPath(location()));
    EXPECT_EQ(dialog->name(), "");

    // Recordings keep a folder of their own.
    dialog->DLG_Open(DialogMode::LoadOscilloscope);
    EXPECT_EQ(dialog->extension(), ".osc");
    EXPECT_EQ(dialog->folder(), QDir::cleanPath(program.paths().oscilloscopeFolder));
    EXPECT_EQ(program.settings().sts().GEN_Path, QDir::cleanPath(location()));
}
