/*
 * Checks what the file dialog lists for a folder and how it shortens an entry too wide for its
 * row. Folders come first with their full path, then the bare names of files with the wanted
 * ending, both sorted without regard to case.
 */
#include "shell/file_dialog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vodash;

TEST(FileDialog, AFolderListsItsFoldersThenItsFilesOfTheKind) {
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("Winter");
    QDir(dir.path()).mkpath("autumn");
    for (const char* name : {"b.loc", "A.loc", "notes.txt", "c.osc"}) {
        QFile f(dir.path() + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(DLG_Entries(dir.path(), ".loc"),
              (QStringList{dir.path() + "/autumn", dir.path() + "/Winter", "A.loc", "b.loc"}));
    EXPECT_EQ(DLG_Entries(dir.path(), ".osc").last(), "c.osc");
}

TEST(FileDialog, ALongEntryIsCutInTheMiddleUntilItFits) {
    // Ten units for each character keeps the results independent of any installed font.
    const auto tenPerChar = [](const QString& t) { return int(t.size()) * 10; };
    struct Case {
        QString text;
        int room;
        QString shown;
    };
    // A text fits when its width plus 50 is within the room. The path is cut to 8 characters on
    // each side of the 4-character join: 20 characters, 200 + 50 = 250.
    const std::vector<Case> cases{
        {"short.loc", 140, "short.loc"}, // 90 + 50 fits exactly
        {"abcdefghij", 140, "ab .. ij"}, // at most 9 characters: 2, " .. ", 2
        {"/home/driver/Documents/VoDash/Location", 250, "/home/dr .. Location"},
        {"abcdef", 10, " .. "}, // never fits: nothing is left but the join
    };
    for (const Case& c : cases)
        EXPECT_EQ(DLG_Shorten(c.text, c.room, tenPerChar), c.shown) << c.text.toStdString();
}
