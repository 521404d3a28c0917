// Named layouts through the file dialog, the page menu and the general-data chooser, as the user
// clicks and types them in the installed program.

#include "app/main_window.h"
#include "display/ui/dashboard.h"
#include "layouts/file_dialog_model.h"
#include "layouts/ui/data_chooser.h"
#include "layouts/ui/file_dialog_overlay.h"
#include "layouts/ui/layout_forms.h"
#include "layouts/ui/page_menu.h"
#include "settings/ini_file.h"
#include "shell/ui/message_overlay.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "installed_window.h"
#include "list_clicks.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace vodash;

namespace {

// One box of a test layout: the caption's channel, written as Tag, and the page it lies on. Page 0
// is the bottom strip, as the chooser test shows for channel 13.
struct Box {
    int channel;
    int page;
};

// A layout of boxes with a caption each, side by side on their pages.
QByteArray layoutOf(const std::vector<Box>& boxes) {
    QByteArray out;
    int n = 0;
    for (const Box& b : boxes) {
        // Counted before use, so sections start at GEN_1. The count runs on over all pages and
        // does not restart on each one.
        ++n;
        // Each box is 100 wide and steps 104 to the right, so a gap of 4 stays between neighbours:
        // the first lies at 4, the second at 4 + 104 = 108. Each arg call fills the lowest
        // placeholder still open, so the order of the calls must follow %1 to %4.
        out += QStringLiteral("[GEN_%1]\nTag=%2\nPage=%3\nWidth_1=100\nHeight_1=60\nPos_X_1=%4\n"
                              "Pos_Y_1=4\nObj=1\nObj1_Type=1\nObj1_Color=Peru\nObj1_Width_1=90\n"
                              "Obj1_Height_1=30\nObj1_Pos_X_1=4\nObj1_Pos_Y_1=4\n")
                   .arg(n)
                   .arg(b.channel)
                   .arg(b.page)
                   .arg(4 + 104 * (n - 1))
                   .toUtf8();
    }
    return out;
}

// Chosen for the chooser test: channel 6 has two boxes, 13 has one on page 0 and 5 has one on page
// 2. The other tests rely on the total of four, so a change here touches their counts as well.
const std::vector<Box> kStartLayout{{6, 1}, {6, 3}, {13, 0}, {5, 2}};

// Writes the start layout to disk and starts the program on it, then offers helpers that work the
// menu, the dialog and the message overlay with mouse and keys. An ASSERT inside a void helper
// leaves that helper alone; the test that called it goes on.
struct LayoutFormsFixture : test::InstalledWindow {
    void SetUp() override {
        InstalledWindow::SetUp();
        // Settings and layout must be on disk before start, which is expected to come up with
        // these four boxes. If it does not, the assertion here keeps the test body from running.
        writeSettings();
        writeLayout(layoutOf(kStartLayout));
        start();
        ASSERT_EQ(boxes(), 4);
    }

    int boxes() { return window->dashboard()->pages().model().boxCount(); }
    QString location() const { return paths().locationFolder; }
    // Looks the expected wording up by its key, so tests compare against the program's own
    // language table and not against a copy of the sentence.
    QString text(const char* key) { return program->lang().Lang_Text(QString::fromLatin1(key)); }
    FileDialogOverlay* dialog() { return window->layoutForms()->dialogOverlay(); }
    FileDialogModel& dialogModel() { return window->layoutForms()->dialog(); }
    const MessageModel& message() { return program->messages(); }

    static void click(QWidget* w) {
        // A hidden widget fails here, because a click the user could not make would prove nothing.
        ASSERT_TRUE(w->isVisible());
        QTest::mouseClick(w, Qt::LeftButton);
        // Lets events posted by the click run, so the caller sees their effect at once. Work the
        // program puts off for longer still needs an advance call.
        QCoreApplication::processEvents();
    }
    // The row of the list whose entry is `detail`.
    static int rowOf(QListWidget* list, const QString& detail) {
        // Compares the data kept under UserRole and not the shown text, which may be shortened to
        // fit the panel. For a folder that data is its full path, for a layout its file name.
        // Gives -1 when no entry matches.
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->data(Qt::UserRole).toString() == detail)
                return i;
        return -1;
    }
    void typeName(const QString& name) {
        QLineEdit* edit = dialog()->nameEdit();
        // Selects the old content so that the typing replaces it. Typing an empty string would
        // press no key and leave the old text standing, hence the Backspace for an empty name.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        if (name.isEmpty())
            QTest::keyClick(edit, Qt::Key_Backspace);
        else
            QTest::keyClicks(edit, name);
    }
    void menuRow(int row) {
        window->openPageMenu();
        advance(100);
        test::clickRow(window->pageMenu()->list(), row);
    }
    // The dialog opened for saving, through the page menu's Save.
    void openSaveDialog() {
        menuRow(PageMenu::RowSave);
        ASSERT_TRUE(dialog()->isVisible());
    }
    // The dialog opened for loading: Load, and No to saving the present layout first.
    void openLoadDialog() {
        menuRow(PageMenu::RowLoad);
        ASSERT_EQ(message().MSG_Kind(), MsgKind::SaveBeforeLoad);
        // Button 0 is Yes or OK in these questions, button 1 is No.
        click(window->messageOverlay()->button(1)); // No
        advance(100);
        ASSERT_TRUE(dialog()->isVisible());
        ASSERT_EQ(dialog()->actionButton()->text(), "Load");
    }
    QStringList locationFiles() const {
        // Folders are listed too, so one made by mistake shows up as well as a file. QDir sorts by
        // name when no order is given.
        return QDir(location()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    }
};

} // namespace

TEST_F(LayoutFormsFixture, SavingUnderANewNameWritesTheLayoutAndNeverOverAnExistingFile) {
    openSaveDialog();
    EXPECT_EQ(dialog()->pathLabel()->text(), QDir::toNativeSeparators(location()));
    EXPECT_EQ(dialog()->actionButton()->text(), "Save");
    typeName("truck");
    click(dialog()->actionButton());
    IniFile saved;
    // Read back through IniFile, so the test looks at the sections that reached the disk and not
    // at the boxes in memory.
    ASSERT_TRUE(saved.load(location() + "/truck.loc"));
    EXPECT_EQ(test::boxSections(saved), QStringList({"GEN_1", "GEN_2", "GEN_3", "GEN_4"}));
    EXPECT_EQ(message().MSG_Kind(), MsgKind::Saved);
    // The dialog closes some time after the save, not within the click.
    advance(100);
    EXPECT_FALSE(dialog()->isVisible());

    // The same name again: the name box says so and the file stays as it is, also when Save
    // is pressed once more on the note.
    const QByteArray mine("[GEN_1]\nTag=24\nPage=1\n");
    QFile f(location() + "/truck.loc");
    // The saved file is replaced by content that Save would not produce from the four boxes, so an
    // overwrite would show in the byte comparison below.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(mine);
    f.close();
    openSaveDialog();
    typeName("truck");
    click(dialog()->actionButton());
    EXPECT_EQ(dialog()->nameEdit()->text(), "File exists");
    // The note now stands where the name was. Taken for a name, it would give a second file, which
    // the listing below would show.
    click(dialog()->actionButton());
    EXPECT_EQ(dialog()->nameEdit()->text(), "File exists");
    EXPECT_TRUE(dialog()->isVisible());
    EXPECT_EQ(bytesOf(location() + "/truck.loc"), mine);
    EXPECT_EQ(locationFiles(), QStringList{"truck.loc"});
    // Typing in the box again starts a new name.
    QTest::keyClicks(dialog()->nameEdit(), "truck 2");
    // Nothing was selected before typing, unlike in typeName, so the box itself must have dropped
    // the note. Otherwise the text would still contain "File exists".
    EXPECT_EQ(dialog()->nameEdit()->text(), "truck 2");
    click(dialog()->actionButton());
    // "truck 2.loc" comes first because a space sorts before a dot.
    EXPECT_EQ(locationFiles(), QStringList({"truck 2.loc", "truck.loc"}));
}

TEST_F(LayoutFormsFixture, ARefusedNameSaysWhyAndWritesNothing) {
    // Each name is paired with the language key of its refusal. "../x" has both dots and a
    // separator, and the separator is what gets reported; ".." alone is refused for its dots. The
    // last name is 147 characters long with no separator and no leading dot, which leaves its
    // length as the reason.
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        {"../x", "File_Name_Separator"},
        {"a/b", "File_Name_Separator"},
        {"..", "File_Name_Dots"},
        {"", "Enter_File_Name"},
        {".truck", "File_Name_Hidden"},
        {"truck, winter and summer layout with everything this fitter ever wanted on it, kept "
         "for the long runs across the country and back again in the cold",
         "File_Name_Too_Long"},
    };
    // A name like "../x" points out of the location folder, so looking there is not enough. The
    // user data folder is listed beforehand and compared at the end.
    const QStringList dataBefore = QDir(paths().userDataFolder).entryList(QDir::AllEntries);
    openSaveDialog();
    for (const auto& c : cases) {
        // The dialog stays open through the loop, so from the second case on the name is typed
        // over the note of the refusal before it.
        typeName(c.name);
        click(dialog()->actionButton());
        EXPECT_EQ(dialog()->nameEdit()->text(), text(c.reason)) << c.name;
        // Guards the comparison above: if a key had no wording and came back unchanged, both sides
        // could match without the user being told anything.
        EXPECT_NE(text(c.reason), QString::fromLatin1(c.reason)) << "said in words";
    }
    EXPECT_TRUE(dialog()->isVisible());
    // A refusal is told in the name box alone; no message is raised.
    EXPECT_EQ(message().MSG_Kind(), MsgKind::None);
    EXPECT_TRUE(locationFiles().isEmpty());
    EXPECT_EQ(QDir(paths().userDataFolder).entryList(QDir::AllEntries), dataBefore);
}

TEST_F(LayoutFormsFixture, EntriesFillTheNameOrOpenTheirFolderAndUpGoesToTheParent) {
    ASSERT_TRUE(QDir(location()).mkdir("old trucks"));
    for (const char* name : {"/bus.loc", "/notes.txt", "/old trucks/van.loc"}) {
        QFile f(location() + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    openSaveDialog();
    QListWidget* list = dialog()->list();
    const QString sub = location() + "/old trucks";
    ASSERT_EQ(dialogModel().entries(), QStringList({sub, "bus.loc"})) << "folders, then layouts";

    test::clickRow(list, 1);
    EXPECT_EQ(dialog()->nameEdit()->text(), "bus");
    test::clickRow(list, 0);
    EXPECT_EQ(dialog()->folderLabel()->text(), "old trucks");
    EXPECT_EQ(dialog()->pathLabel()->text(), QDir::toNativeSeparators(sub));
    EXPECT_EQ(dialogModel().entries(), QStringList{"van.loc"});
    EXPECT_EQ(program->settings().sts().GEN_Path, sub);

    click(dialog()->upButton());
    EXPECT_EQ(dialog()->nameEdit()->text(), "");
    EXPECT_EQ(dialog()->pathLabel()->text(), QDir::toNativeSeparators(location()));
    EXPECT_EQ(rowOf(list, sub), 0);

    // Up and up to the root, then the top of the tree: the root alone, under "Drives".
    for (int i = 0; i < 40 && dialog()->pathLabel()->text() != QDir::toNativeSeparators("/"); ++i)
        click(dialog()->upButton());
    click(dialog()->upButton());
    EXPECT_EQ(dialog()->folderLabel()->text(), "Drives");
    EXPECT_EQ(dialog()->pathLabel()->text(), "Drives");
    ASSERT_EQ(dialogModel().entries(), QStringList{QDir::rootPath()});
    test::clickRow(list, 0);
    EXPECT_EQ(dialog()->pathLabel()->text(), QDir::toNativeSeparators(QDir::rootPath()));
    EXPECT_GT(list->count(), 0);
}

TEST_F(LayoutFormsFixture, LongEntriesAreShortenedToThePanelAnewWhenTheWindowChanges) {
    // Ninety wide letters, so the full path cannot fit in the narrow window used below.
    const QString longName(90, u'w');
    ASSERT_TRUE(QDir(location()).mkdir(longName));
    openSaveDialog();
    QListWidget* list = dialog()->list();
    const int row = rowOf(list, location() + '/' + longName);
    ASSERT_GE(row, 0);
    const QFontMetrics fm(list->font());
    // Fetches the item by its row on each call, so the text is current even after the resize has
    // changed it.
    auto shown = [&] { return list->item(row)->text(); };
    // The text needs 50 pixels to spare beside it: in a dialog 400 wide it may take up to 350.
    // Measured with the list's own font, as any other would give different widths.
    auto fitsThePanel = [&] { return fm.horizontalAdvance(shown()) + 50 <= dialog()->width(); };
    const QString wide = shown();
    EXPECT_TRUE(fitsThePanel()) << wide.toStdString();
    window->resize(500, window->height());
    // The resize has to be handled before the new width and texts are read.
    QCoreApplication::processEvents();
    EXPECT_LT(dialog()->width(), 500);
    EXPECT_TRUE(shown().contains(" .. ")) << shown().toStdString();
    EXPECT_LT(shown().size(), wide.size());
    EXPECT_TRUE(fitsThePanel()) << shown().toStdString();
}

TEST_F(LayoutFormsFixture, LoadingANamedLayoutMakesItTheActiveOne) {
    const QByteArray two = layoutOf({{17, 1}, {2, 1}});
    QFile f(location() + "/two.loc");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(two);
    // Closing flushes the buffered bytes; before that the program could read an incomplete layout.
    f.close();
    openLoadDialog();
    typeName("nothing");
    click(dialog()->actionButton());
    // An unknown name is answered in the name box and the present four boxes stay.
    EXPECT_EQ(dialog()->nameEdit()->text(), "File not exists");
    EXPECT_EQ(boxes(), 4);

    test::clickRow(dialog()->list(), rowOf(dialog()->list(), "two.loc"));
    EXPECT_EQ(dialog()->nameEdit()->text(), "two");
    click(dialog()->actionButton());
    // The new boxes are there right after the click, while the dialog closes later, after the
    // advance below.
    EXPECT_EQ(boxes(), 2);
    std::vector<int> channels;
    // The model's list can hold empty places, so they are skipped before the channel is read. The
    // order still has to match the file: 17, then 2.
    for (const auto& b : window->dashboard()->pages().model().boxes())
        if (b)
            channels.push_back(b->channel);
    EXPECT_EQ(channels, std::vector<int>({17, 2}));
    // The active layout file is compared byte for byte: it has to be a plain copy of the named
    // one, not a rewritten form of it.
    EXPECT_EQ(bytesOf(paths().layoutFile), two);
    advance(300); // the configuration is read again, then the dialog closes
    EXPECT_FALSE(dialog()->isVisible());
}

TEST_F(LayoutFormsFixture, ANamedLayoutThatCannotBeMadeActiveLeavesTheLayoutAndSaysWhy) {
    QFile bad(location() + "/bad.loc");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // The length is given because the literal has a zero byte inside. Without it QByteArray would
    // stop there and keep 6 of the 10 bytes.
    bad.write(QByteArray("\x8F\x03\xD1=[\x7F\x00\x91]\xC3", 10));
    bad.close();
    QFile good(location() + "/good.loc");
    ASSERT_TRUE(good.open(QIODevice::WriteOnly));
    good.write(layoutOf({{17, 1}}));
    good.close();
    // Kept to show that the refused load left the active file untouched on disk, beside the box
    // count in memory.
    const QByteArray active = bytesOf(paths().layoutFile);

    openLoadDialog();
    typeName("bad");
    click(dialog()->actionButton());
    EXPECT_EQ(boxes(), 4);
    EXPECT_EQ(bytesOf(paths().layoutFile), active);
    EXPECT_EQ(message().MSG_Kind(), MsgKind::Error);
    EXPECT_EQ(message().text(), text("MSG_Layout_Damaged"));
    EXPECT_TRUE(window->messageOverlay()->isVisible());
    click(window->messageOverlay()->button(0)); // OK
    advance(100);

    // A readable layout that cannot take the active file's place (a folder stands there now).
    ASSERT_TRUE(QFile::remove(paths().layoutFile));
    // The file must go first, as a folder cannot be made under a name already in use. With the
    // folder in place, writing the layout there fails although good.loc itself reads well.
    ASSERT_TRUE(QDir().mkdir(paths().layoutFile));
    // Typed into the dialog that the first load opened; the error did not close it.
    typeName("good");
    click(dialog()->actionButton());
    // Memory and disk stay in step: since the file could not be put in place, its single box is
    // not shown either.
    EXPECT_EQ(boxes(), 4);
    EXPECT_EQ(message().MSG_Kind(), MsgKind::Error);
    EXPECT_EQ(message().text(), text("MSG_Layout_Not_Copied"));
    // The folder in the way is left standing and not removed to make room.
    EXPECT_TRUE(QFileInfo(paths().layoutFile).isDir());
}

TEST_F(LayoutFormsFixture, PageMenuRowsAskTheirQuestionOrOpenTheDialog) {
    // The rows that ask before they act while boxes are present, each with its question.
    const struct {
        int row;
        MsgKind asks;
    } questions[] = {
        {PageMenu::RowFullScreen, MsgKind::FitScreen},
        {PageMenu::RowClear, MsgKind::ClearLayout},
        {PageMenu::RowDefault, MsgKind::SaveBeforeDefault},
        {PageMenu::RowLoad, MsgKind::SaveBeforeLoad},
    };
    for (const auto& q : questions) {
        menuRow(q.row);
        EXPECT_FALSE(window->pageMenu()->isVisible()) << q.row;
        EXPECT_EQ(message().MSG_Kind(), q.asks) << q.row;
        EXPECT_FALSE(dialog()->isVisible()) << q.row;
        // Closes the question unanswered, so nothing is changed and the next row starts with no
        // message open.
        program->messages().MSG_Close();
    }
    EXPECT_EQ(window->pageMenu()->headerLabel()->text(), "Arrangement");

    // Default, Yes: the layout is saved under a name first, then the default replaces it.
    menuRow(PageMenu::RowDefault);
    click(window->messageOverlay()->button(0)); // Yes
    ASSERT_TRUE(dialog()->isVisible());
    EXPECT_EQ(dialogModel().mode(), DialogMode::SaveThenDefault);
    typeName("before default");
    click(dialog()->actionButton());
    // The default layout has 29 boxes. Saving under a name and replacing the layout both happen on
    // this one click.
    EXPECT_EQ(boxes(), 29);
    IniFile kept;
    ASSERT_TRUE(kept.load(location() + "/before default.loc"));
    // Four sections, not 29: the file was written before the default took over.
    EXPECT_EQ(test::boxSections(kept).size(), 4);

    // Load, Yes: saved first, then the dialog opens again to load.
    menuRow(PageMenu::RowLoad);
    click(window->messageOverlay()->button(0)); // Yes
    EXPECT_EQ(dialogModel().mode(), DialogMode::SaveThenLoad);
    advance(200); // the save before asked to close its dialog: that one goes, not this one
    ASSERT_TRUE(dialog()->isVisible());
    typeName("default");
    click(dialog()->actionButton());
    advance(1000); // the stages queued meanwhile run: the dialog closes, and opens again
    ASSERT_TRUE(dialog()->isVisible());
    // The same dialog has moved on from saving to loading, with an empty name box so that the name
    // just saved is not offered for loading.
    EXPECT_EQ(dialogModel().mode(), DialogMode::LoadLayout);
    EXPECT_EQ(dialog()->actionButton()->text(), "Load");
    EXPECT_EQ(dialog()->nameEdit()->text(), "");

    // Clear, Yes, then Default on the empty pages: the default at once, without a question.
    click(dialog()->closeButton());
    advance(100);
    EXPECT_FALSE(dialog()->isVisible());
    menuRow(PageMenu::RowClear);
    click(window->messageOverlay()->button(0));
    ASSERT_EQ(boxes(), 0);
    advance(100);
    menuRow(PageMenu::RowDefault);
    // With no boxes there is nothing to save, so the question seen for this row earlier is left
    // out.
    EXPECT_EQ(message().MSG_Kind(), MsgKind::None);
    EXPECT_EQ(boxes(), 29);
}

TEST_F(LayoutFormsFixture, ChooserCountsTheBoxesOfEachChannelAndHandsOnTheChoice) {
    window->openChooser();
    advance(100);
    DataChooser* chooser = window->chooser();
    ASSERT_TRUE(chooser->isVisible());
    EXPECT_EQ(chooser->headerLabel()->text(), "General data");
    QListWidget* list = chooser->list();
    ASSERT_EQ(list->count(), 25);
    // Finds a label in the row's widget by its object name, Caption or Detail. Rows are custom
    // widgets, so the text is not taken from the list item.
    auto label = [&](int row, const char* name) {
        return list->itemWidget(list->item(row))->findChild<QLabel*>(name)->text();
    };
    EXPECT_EQ(label(0, "Caption"), "Editor");
    // The row number is the channel. Channel 6 has two boxes and shows a count alone, while a
    // single box also names its page, as rows 13 and 5 show. Channels without a box read "Turned
    // off".
    EXPECT_EQ(label(6, "Detail"), "Quantity: 2");
    EXPECT_EQ(label(13, "Detail"), "Quantity: 1; Page: Bottom strip");
    EXPECT_EQ(label(5, "Detail"), "Quantity: 1; Page: 2");
    EXPECT_EQ(label(1, "Detail"), "Turned off");
    EXPECT_EQ(label(24, "Detail"), "Turned off");

    int chosen = -1;
    // Runs inside the click on a row. It refers to locals of this test, and stays set for the
    // second opening below.
    chooser->setChoice([&](int row) {
        EXPECT_FALSE(chooser->isVisible()) << "the chooser closes first";
        chosen = row;
    });
    test::clickRow(list, 13);
    EXPECT_EQ(chosen, 13);

    // While the layout editor is open, row 0 adds the logo box.
    struct OpenEditor final : EditorRole {
        void Editor_Deferred() override {}
        void Editor_Answer() override {}
        bool Editor_IsOpen() const override { return true; }
    } editor;
    // Declared after the editor and so destroyed before it, which keeps the provided object alive
    // for as long as this value is held.
    auto provision = program->Roles.editor.provide(editor);
    window->openChooser();
    advance(100);
    EXPECT_EQ(label(0, "Caption"), "Logo");
    test::clickRow(list, 0);
    // The value was 13 before, so 0 shows that the handler set for the first opening was called
    // again.
    EXPECT_EQ(chosen, 0);
}
