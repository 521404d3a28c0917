// The logo picture the build lays beside the program.

#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QCoreApplication& app() {
    static int argc = 1;
    static char name[] = "test_logo";
    static char* argv[] = {name, nullptr};
    static QCoreApplication instance(argc, argv);
    return instance;
}

} // namespace

// A JPEG under the name the program looks for, large enough to fill the start-up window without
// blurring, dark at its edges (it stands in for the window while the program starts) and
// carrying the gas and the diesel colours of its mark.
TEST(LogoPicture, IsADarkJpegLargeEnoughForTheStartUpWindow) {
    app();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("bin/vodash.jpg");
    QProcess tool;
    tool.start(QStringLiteral(VODASH_MAKE_LOGO), {file});
    ASSERT_TRUE(tool.waitForFinished(30000));
    ASSERT_EQ(tool.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();

    QImageReader reader(file);
    EXPECT_EQ(reader.format(), "jpeg");
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull());
    EXPECT_GE(image.width(), 800);
    EXPECT_GE(image.height(), 600);

    const int w = image.width() - 1;
    const int h = image.height() - 1;
    for (const QPoint corner : {QPoint(0, 0), QPoint(w, 0), QPoint(0, h), QPoint(w, h)}) {
        SCOPED_TRACE(corner.x() * 10000 + corner.y());
        EXPECT_LT(qGray(image.pixel(corner)), 40);
    }
    int bluish = 0;
    int orange = 0;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4) {
            const QColor c = image.pixelColor(x, y);
            bluish += c.blue() > 200 && c.red() < 140;
            orange += c.red() > 230 && c.green() > 80 && c.blue() < 90;
        }
    EXPECT_GT(bluish, 500);
    EXPECT_GT(orange, 500);
}
