// The layout at start-up, as the user meets it: the main window on virtual time with a user data
// folder of its own, started and closed again the way the user does.

#include "app/main_window.h"
#include "core/manual_scheduler.h"
#include "display/ui/dashboard.h"
#include "settings/ini_file.h"
#include "shell/program.h"
#include "shell/ui/message_overlay.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include "installed_window.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace vodash;

namespace {

// One run of the program after another in the same folder; each run closes with the Close
// button, which writes the settings and the layout.
struct LayoutStartup : test::InstalledWindow {
    void SetUp() override {
        InstalledWindow::SetUp();
        wall.set(QDateTime(QDate(2024, 3, 9), QTime(7, 5, 3)));
        // Settings of an earlier run, so that only the layout file decides what is shown.
        writeSettings();
    }
    QStringList keptFiles() const {
        return QDir(paths().userDataFolder)
            .entryList({"vodash.unreadable-*"}, QDir::Files, QDir::Name);
    }
    int boxes() { return window->dashboard()->pages().model().boxCount(); }
    const MessageModel& message() { return program->messages(); }
};

const QByteArray kRandom("\x8F\x03\xD1=[\x7F\x00\x91]\xC3\x28\n=\n\xFF\xFE", 16);

} // namespace

TEST_F(LayoutStartup, ADamagedLayoutIsKeptAsideSaidOnceAndTheDefaultShown) {
    writeLayout(kRandom);
    start();
    EXPECT_EQ(boxes(), 29);
    const QString kept = "vodash.unreadable-2024.03.09-07_05_03.loc";
    EXPECT_EQ(keptFiles(), QStringList{kept});
    EXPECT_EQ(bytesOf(paths().userDataFolder + kept), kRandom);
    EXPECT_EQ(message().MSG_Kind(), MsgKind::Error);
    EXPECT_EQ(message().color(), program->color(Msg_Warning));
    EXPECT_TRUE(message().text().contains(kept)) << message().text().toStdString();
    EXPECT_EQ(message().buttons(), std::vector<int>{MsgOK});
    EXPECT_TRUE(window->messageOverlay()->isVisible());
    closeByButton();

    // The default layout was written back at close; the next start shows it and says nothing.
    IniFile written;
    ASSERT_TRUE(written.load(paths().layoutFile));
    EXPECT_EQ(test::boxSections(written).size(), 29);
    start();
    EXPECT_EQ(boxes(), 29);
    EXPECT_EQ(message().MSG_Kind(), MsgKind::None);
    EXPECT_EQ(keptFiles().size(), 1);
    closeByButton();

    // Damaged again within the same second: kept beside the first, which stays as it was.
    writeLayout("[SET]\nnot a layout\n");
    start();
    EXPECT_EQ(keptFiles(), QStringList({"vodash.unreadable-2024.03.09-07_05_03-2.loc", kept}));
    EXPECT_EQ(bytesOf(paths().userDataFolder + kept), kRandom);
    EXPECT_EQ(boxes(), 29);
}

TEST_F(LayoutStartup, AClearedLayoutStartsEmptyAndStaysSo) {
    start();
    ASSERT_EQ(boxes(), 29);
    window->dashboard()->ClearLayoutFile();
    closeByButton();
    EXPECT_TRUE(QFile::exists(paths().layoutFile));
    start();
    EXPECT_EQ(boxes(), 0);
    EXPECT_EQ(message().MSG_Kind(), MsgKind::None);
    EXPECT_TRUE(keptFiles().isEmpty());
    closeByButton();
    EXPECT_TRUE(bytesOf(paths().layoutFile).trimmed().isEmpty());
}

TEST_F(LayoutStartup, TheNoticeWaitsForAMessageAlreadyShown) {
    writeLayout(kRandom);
    open();
    // An automatic connection puts up its message before the layout is loaded.
    program->MSG_Show(true, MsgKind::Connecting, "MSG_Connect_Start", program->color(Msg_Action));
    advance(1000);
    EXPECT_EQ(boxes(), 29);
    EXPECT_EQ(message().MSG_Kind(), MsgKind::Connecting);
    advance(1000);
    EXPECT_EQ(message().MSG_Kind(), MsgKind::Connecting);
    program->MSG_Show(true, MsgKind::Connected, "MSG_Connect_Successful",
                      program->color(Msg_Complite));
    program->messages().MSG_Close();
    advance(500);
    EXPECT_EQ(message().MSG_Kind(), MsgKind::Error);
    EXPECT_TRUE(message().text().contains("vodash.unreadable-")) << message().text().toStdString();
    program->messages().MSG_Close();
    advance(5000);
    EXPECT_EQ(message().MSG_Kind(), MsgKind::None); // said once
}

TEST_F(LayoutStartup, ALayoutMadeOnALargerScreenFitsTheSmallerOneItOpensOn) {
    // The fitter's window, closed at 1280 x 800 ...
    IniFile settings;
    ASSERT_TRUE(settings.load(paths().settingsFile));
    for (const auto& [key, value] :
         {std::pair{"Pos_X", 0}, {"Pos_Y", 0}, {"Width", 1280}, {"Height", 800}})
        settings.writeInteger("GEN", key, value);
    ASSERT_TRUE(settings.save(paths().settingsFile));
    start();
    ASSERT_EQ(boxes(), 29);
    const DisplayAreas large = window->dashboard()->pages().displayAreas();
    closeByButton();

    // ... opened on a 1024 x 600 screen: every box within its page and the strip, and the
    // strip's boxes side by side as they were, not over each other.
    work = QRect(0, 0, 1024, 600);
    start();
    const DisplayAreas small = window->dashboard()->pages().displayAreas();
    ASSERT_LT(small.pages.width(), large.pages.width());
    ASSERT_LT(small.pages.height(), large.pages.height());
    std::vector<QRect> strip;
    for (const auto& b : window->dashboard()->pages().model().boxes()) {
        ASSERT_TRUE(b);
        const QRect g = b->geometry;
        if (b->page() == 0) {
            EXPECT_LE(g.right(), small.strip.width() - small.rcStripWidth) << b->number;
            EXPECT_LE(g.bottom(), small.strip.height()) << b->number;
            for (const QRect& other : strip)
                EXPECT_FALSE(g.intersects(other)) << b->number;
            strip.push_back(g);
        } else {
            EXPECT_LE(g.right(), small.pages.width()) << b->number;
            EXPECT_LE(g.bottom(), small.pages.height() - small.tabBarHeight) << b->number;
        }
    }
    EXPECT_FALSE(strip.empty());
}
