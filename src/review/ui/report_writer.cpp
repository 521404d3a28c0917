#include "review/ui/report_writer.h"

#include "core/file_writes.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QBuffer>
#include <QCategoryAxis>
#include <QChart>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QLegend>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QScreen>
#include <QTextDocument>
#include <QUrl>
#include <QValueAxis>

#include <algorithm>
#include <functional>

namespace vodash {

namespace {

// Charts in the page, in pixels of the page: as wide as an A4 page's text in the PDF, which
// draws them at three times that for print.
constexpr QSize kChartSize(600, 260);
constexpr qreal kPrintScale = 3.0;

QString esc(const QString& text) {
    return text.toHtmlEscaped();
}

QString tableHtml(const ReportTable& t) {
    auto isNumeric = [&](int column) {
        return std::find(t.numeric.begin(), t.numeric.end(), column) != t.numeric.end();
    };
    QString html = QStringLiteral("<table class=\"data\" border=\"1\" cellspacing=\"0\" "
                                  "cellpadding=\"3\" width=\"100%\"><thead><tr>");
    for (int c = 0; c < t.header.size(); ++c)
        html += QStringLiteral("<th%1>%2</th>")
                    .arg(isNumeric(c) ? QStringLiteral(" align=\"right\"") : QString(),
                         esc(t.header[c]));
    html += QStringLiteral("</tr></thead><tbody>");
    for (size_t r = 0; r < t.rows.size(); ++r) {
        const bool total = t.totalRow && r + 1 == t.rows.size();
        html += total ? QStringLiteral("<tr class=\"total\">") : QStringLiteral("<tr>");
        const QStringList& row = t.rows[r];
        for (int c = 0; c < row.size(); ++c) {
            const QString cell = total ? QStringLiteral("<b>%1</b>").arg(esc(row[c])) : esc(row[c]);
            html +=
                QStringLiteral("<td%1>%2</td>")
                    .arg(isNumeric(c) ? QStringLiteral(" align=\"right\" class=\"n\"") : QString(),
                         cell);
        }
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</tbody></table>");
}

const char* kStyle = "body { font-family: 'DejaVu Sans', sans-serif; font-size: 10pt; "
                     "color: #202020; }\n"
                     "h1 { font-size: 18pt; margin-bottom: 0.2em; }\n"
                     "h2 { font-size: 13pt; margin-top: 1.2em; }\n"
                     "table.data { border-collapse: collapse; border-color: #b0b0b0; }\n"
                     "table.data th { background: #e8eef4; font-size: 8pt; }\n"
                     "table.data td { white-space: nowrap; font-size: 8pt; }\n"
                     "table.data td.n { font-variant-numeric: tabular-nums; }\n"
                     "table.facts td { padding-right: 1.5em; }\n"
                     "tr.total td { border-top: 2px solid #404040; }\n"
                     "p.footer { color: #808080; font-size: 8pt; margin-top: 2em; }\n";

} // namespace

ReportFormat reportFormatFor(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QStringLiteral("html") || suffix == QStringLiteral("htm") ? ReportFormat::Html
                                                                               : ReportFormat::Pdf;
}

QImage renderReportChart(const ReportChart& c, QSize size, qreal scale) {
    QGraphicsScene scene; // owns the chart and, through it, its series and axes
    auto* chart = new QChart;
    scene.addItem(chart);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setTheme(QChart::ChartThemeLight);
    chart->setBackgroundBrush(Qt::white);
    chart->setTitle(c.title);
    QFont titleFont = chart->titleFont();
    titleFont.setBold(true);
    chart->setTitleFont(titleFont);
    auto* bars = new QBarSeries;
    double top = 0;
    for (const ReportChart::Series& s : c.series) {
        auto* set = new QBarSet(s.name);
        for (double v : s.values) {
            *set << v;
            top = std::max(top, v);
        }
        set->setColor(QColor::fromRgba(s.color));
        set->setBorderColor(QColor::fromRgba(s.color).darker(130));
        bars->append(set);
    }
    chart->addSeries(bars);
    // Qt Charts cuts short a category label wider than its bar's room, and a month's 31 days
    // leave no room for "31": there, every few bars is labelled on a value axis instead.
    if (c.categories.size() > 20) {
        auto* x = new QCategoryAxis;
        x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        x->setRange(-0.5, double(c.categories.size()) - 0.5);
        x->setGridLineVisible(false);
        const int every = 5;
        for (int i = 0; i < c.categories.size(); ++i)
            if (i == 0 || (i + 1) % every == 0)
                x->append(c.categories[i], i);
        chart->addAxis(x, Qt::AlignBottom);
        bars->attachAxis(x);
    } else {
        auto* x = new QBarCategoryAxis;
        x->append(c.categories);
        // Many labels or long ones stand on end, where each has the chart's height.
        qsizetype longest = 0;
        for (const QString& label : c.categories)
            longest = std::max(longest, label.size());
        if (c.categories.size() > 12 || longest > 4)
            x->setLabelsAngle(-90);
        chart->addAxis(x, Qt::AlignBottom);
        bars->attachAxis(x);
    }
    auto* y = new QValueAxis;
    y->setTitleText(c.valueTitle);
    y->setRange(0, top > 0 ? top * 1.1 : 1.0);
    y->applyNiceNumbers();
    y->setLabelFormat(QStringLiteral("%g"));
    chart->addAxis(y, Qt::AlignLeft);
    bars->attachAxis(y);
    chart->legend()->setVisible(c.series.size() > 1);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setGeometry(QRectF(QPointF(0, 0), QSizeF(size)));

    QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    scene.render(&painter, QRectF(image.rect()), QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

QString reportHtml(const ReportDocument& report,
                   const std::function<QString(int chart, const QImage&)>& chartSource) {
    QString html = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
                                  "<title>%1</title><style>\n%2</style></head><body>\n")
                       .arg(esc(report.title), QString::fromLatin1(kStyle));
    html += QStringLiteral("<h1>%1</h1>\n").arg(esc(report.title));
    if (!report.facts.empty()) {
        html += QStringLiteral("<table class=\"facts\" cellpadding=\"1\">");
        for (const auto& [label, value] : report.facts)
            html += QStringLiteral("<tr><td>%1</td><td><b>%2</b></td></tr>")
                        .arg(esc(label), esc(value));
        html += QStringLiteral("</table>\n");
    }
    int chartNumber = 0;
    for (const ReportBlock& b : report.blocks) {
        switch (b.kind) {
        case ReportBlock::Kind::Heading:
            html += QStringLiteral("<h2>%1</h2>\n").arg(esc(b.text));
            break;
        case ReportBlock::Kind::Paragraph:
            html += QStringLiteral("<p>%1</p>\n").arg(esc(b.text));
            break;
        case ReportBlock::Kind::Table:
            html += tableHtml(b.table) + u'\n';
            break;
        case ReportBlock::Kind::Chart: {
            const QImage image = renderReportChart(b.chart, kChartSize, kPrintScale);
            html +=
                QStringLiteral("<p><img src=\"%1\" width=\"%2\" height=\"%3\" alt=\"%4\"></p>\n")
                    .arg(chartSource(chartNumber++, image))
                    .arg(kChartSize.width())
                    .arg(kChartSize.height())
                    .arg(esc(b.chart.title));
            break;
        }
        }
    }
    if (!report.footer.isEmpty())
        html += QStringLiteral("<p class=\"footer\">%1</p>\n").arg(esc(report.footer));
    return html + QStringLiteral("</body></html>\n");
}

bool writeReport(const ReportDocument& report, const QString& path, QString* why) {
    auto fail = [&](const QString& reason) {
        if (why)
            *why = QDir::toNativeSeparators(path) + QStringLiteral(": ") + reason;
        return false;
    };
    if (reportFormatFor(path) == ReportFormat::Html) {
        QString html = reportHtml(report, [](int, const QImage& image) {
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
        });
        // In a browser the page keeps a margin and a readable width.
        html.replace(QStringLiteral("</style>"),
                     QStringLiteral("body { margin: 1.5em auto; max-width: 48em; }\n</style>"));
        QString error;
        if (!saveWholeFile(path, html.toUtf8(), &error))
            return fail(error);
        return true;
    }
    QTextDocument doc;
    const QString html = reportHtml(report, [&doc](int chart, const QImage& image) {
        const QString name = QStringLiteral("chart%1.png").arg(chart);
        doc.addResource(QTextDocument::ImageResource, QUrl(name), image);
        return name;
    });
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(9);
    doc.setDefaultFont(font);
    doc.setDefaultStyleSheet(QString::fromLatin1(kStyle));
    doc.setHtml(html);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(fileErrorText(file));
    {
        QPdfWriter pdf(&file);
        pdf.setTitle(report.title);
        pdf.setCreator(QStringLiteral("VoDash"));
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
        // Laid out on the page's own text area: a document without a page size would be
        // printed with margins of its own inside the page's, narrowing every table.
        const QScreen* screen = QGuiApplication::primaryScreen();
        const qreal dpiX = screen ? screen->logicalDotsPerInchX() : 96.0;
        const qreal dpiY = screen ? screen->logicalDotsPerInchY() : 96.0;
        doc.setPageSize(QSizeF(pdf.width() * dpiX / pdf.logicalDpiX(),
                               pdf.height() * dpiY / pdf.logicalDpiY()));
        doc.print(&pdf);
    }
    if (!file.commit())
        return fail(fileErrorText(file));
    return true;
}

} // namespace vodash
