// Reads bounded by a limit: what the file holds, never more than the limit.

#include "core/file_reads.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vodash;

TEST(FileReads, AFileIsReadWholeUpToTheLimitAndNoFurther) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        qsizetype size;
        qint64 limit;
        qsizetype expected;
    };
    const Case cases[] = {
        {0, 100, 0},               // an empty file
        {10, 8 * 1024 * 1024, 10}, // a small file under a large limit
        {200000, 200000, 200000},  // exactly the limit, over several chunks
        {200000, 150001, 150001},  // cut at the limit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        QByteArray bytes(c.size, 0);
        for (qsizetype i = 0; i < c.size; ++i)
            bytes[i] = char('a' + i % 26);
        QFile f(dir.filePath("data"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), c.size);
        f.close();
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray read = readAtMost(f, c.limit);
        EXPECT_EQ(read, bytes.left(c.expected));
        // The buffer is the size of what was read, not of the limit.
        EXPECT_LT(read.capacity(), c.expected + 64 * 1024 + 1);
    }
}

TEST(FileReads, ASecondReadGoesOnFromWhereTheFirstStopped) {
    QByteArray data(70000, 'x');
    QBuffer buffer(&data);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    EXPECT_EQ(readAtMost(buffer, 65537).size(), 65537);
    EXPECT_EQ(readAtMost(buffer, 100000).size(), 70000 - 65537);
}
