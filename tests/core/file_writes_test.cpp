// Writes that must reach the file whole, and the words for a failure.

#include "core/file_writes.h"

#include "file_size_limit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

using namespace vodash;

// A full disk is said as such; a write cut short says why instead of "Unknown error".
TEST(FileWrites, AFailedWriteSaysWhyAndAFullDiskSaysDiskFull) {
    QFile full("/dev/full"); // the system's device whose every write finds no room
    if (full.open(QIODevice::WriteOnly)) {
        QString why;
        EXPECT_FALSE(writeAllFlushed(full, QByteArray(100, 'x'), &why));
        EXPECT_EQ(why, "disk full");
    }

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const int size : {10, 100000}) { // kept in the buffer, or written straight through
        SCOPED_TRACE(size);
        QFile f(dir.filePath("data"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QString why;
        bool ok = true;
        {
            test::FileSizeLimit limit(5);
            ASSERT_TRUE(limit.active());
            ok = writeAllFlushed(f, QByteArray(size, 'x'), &why);
        }
        EXPECT_FALSE(ok);
        EXPECT_EQ(why, QString::fromLocal8Bit(std::strerror(EFBIG)));
    }
}

// A whole-file save that runs out of room leaves the old file as it was and no stray file.
TEST(FileWrites, ASaveThatRunsOutOfRoomKeepsTheOldFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("vodash.ini");
    const QByteArray old(3000, 'o');
    ASSERT_TRUE(saveWholeFile(path, old));
    for (const rlim_t room : {rlim_t(0), rlim_t(2999), rlim_t(70000)}) {
        SCOPED_TRACE(room);
        QString why;
        bool ok = true;
        {
            test::FileSizeLimit limit(room);
            ok = saveWholeFile(path, QByteArray(80000, 'n'), &why);
        }
        EXPECT_FALSE(ok);
        EXPECT_FALSE(why.isEmpty());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), old);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"vodash.ini"});
    }
}
