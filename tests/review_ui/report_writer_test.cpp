// Reports written as files: a self-contained HTML page and an A4 PDF with the same headings,
// tables and charts; text from the controller stays text; a failed write leaves no file.

#include "review/ui/report_writer.h"

#include "gui_support.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vodash;

namespace {

ReportDocument sample() {
    ReportDocument r;
    r.title = "Drives of KA 1234 in 2026.12";
    r.facts = {{"Vehicle", "KA <1234> & co"}, {"Controller", "VO-4 1.07"}};
    r.heading("Drives");
    ReportTable t;
    t.header = {"Date", "Distance, km", "On gas, %"};
    t.rows = {{"2026.12.14", "41.2", "78"}, {"2026.12.15", "12.0", "0"}, {"Total", "53.2", "60"}};
    t.numeric = {1, 2};
    t.totalRow = true;
    r.table(t);
    ReportChart c;
    c.title = "Distance per day";
    c.valueTitle = "km";
    c.categories = {"14", "15"};
    c.series = {{"Distance", {41.2, 12.0}, 0xff2060d0}};
    r.chart(c);
    r.paragraph("Figures marked * come from files with gaps.");
    r.footer = "VoDash 2.11";
    return r;
}

QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(ReportWriter, TheFormatFollowsTheFileName) {
    EXPECT_EQ(reportFormatFor("/x/r.html"), ReportFormat::Html);
    EXPECT_EQ(reportFormatFor("/x/r.HTM"), ReportFormat::Html);
    EXPECT_EQ(reportFormatFor("/x/r.pdf"), ReportFormat::Pdf);
    EXPECT_EQ(reportFormatFor("/x/report"), ReportFormat::Pdf);
}

TEST(ReportWriter, AChartShowsItsBarsInTheSeriesColour) {
    guiApp();
    ReportChart c = sample().blocks[2].chart;
    const QImage image = renderReportChart(c, QSize(400, 200));
    ASSERT_EQ(image.size(), QSize(400, 200));
    int bar = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            bar += image.pixel(x, y) == 0xff2060d0 ? 1 : 0;
    EXPECT_GT(bar, 400) << "the bars are drawn";
}

TEST(ReportWriter, TheHtmlPageIsSelfContainedAndKeepsTextAsText) {
    guiApp();
    QTemporaryDir dir;
    const QString path = dir.filePath("r.html");
    QString why;
    ASSERT_TRUE(writeReport(sample(), path, &why)) << why.toStdString();
    const QString html = QString::fromUtf8(read(path));
    EXPECT_TRUE(html.contains("KA &lt;1234&gt; &amp; co")) << "controller text is escaped";
    EXPECT_FALSE(html.contains("<1234>"));
    // Nothing is fetched from elsewhere: the one picture is inside the page.
    EXPECT_FALSE(html.contains(QRegularExpression(R"re((src|href)="(?!data:))re")));
    const QRegularExpression png(R"re(src="data:image/png;base64,([A-Za-z0-9+/=]+)")re");
    const QRegularExpressionMatch m = png.match(html);
    ASSERT_TRUE(m.hasMatch());
    EXPECT_FALSE(QImage::fromData(QByteArray::fromBase64(m.captured(1).toLatin1())).isNull());
    EXPECT_EQ(html.count("<tr"), 4 + 2) << "header, three rows and the two facts";
    EXPECT_TRUE(html.contains("<tr class=\"total\">"));
}

TEST(ReportWriter, ThePdfHoldsTheTextsAndTheChart) {
    guiApp();
    QTemporaryDir dir;
    const QString path = dir.filePath("r.pdf");
    QString why;
    ASSERT_TRUE(writeReport(sample(), path, &why)) << why.toStdString();
    EXPECT_TRUE(read(path).startsWith("%PDF"));
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QProcess text;
    text.start("pdftotext", {"-layout", path, "-"});
    ASSERT_TRUE(text.waitForFinished(20000));
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    for (const char* expected : {"Drives of KA 1234 in 2026.12", "KA <1234> & co", "2026.12.14",
                                 "53.2", "Figures marked * come from"})
        EXPECT_TRUE(out.contains(expected)) << expected << "\n" << out.toStdString();
    QProcess images;
    images.start("pdfimages", {"-list", path});
    ASSERT_TRUE(images.waitForFinished(20000));
    EXPECT_GE(QString::fromUtf8(images.readAllStandardOutput()).count("image"), 1);
}

TEST(ReportWriter, AReportThatCannotBeWrittenSaysWhyAndLeavesNothing) {
    guiApp();
    QTemporaryDir dir;
    for (const char* name : {"gone/r.pdf", "gone/r.html"}) {
        QString why;
        EXPECT_FALSE(writeReport(sample(), dir.filePath(name), &why)) << name;
        EXPECT_TRUE(why.contains("gone")) << why.toStdString();
        EXPECT_FALSE(QFile::exists(dir.filePath(name)));
    }
}
