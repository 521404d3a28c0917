#pragma once

#include <QRgb>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace vodash {

// A bar chart of a report: one bar group per category (a day, a speed band), one bar per series.
struct ReportChart {
    QString title;
    QString valueTitle; // the value axis' title, with its unit
    QStringList categories;
    struct Series {
        QString name;
        std::vector<double> values; // one per category
        QRgb color = 0xff4080c0;
    };
    std::vector<Series> series;
};

// A table of a report; the columns named in `numeric` are set flush right.
struct ReportTable {
    QStringList header;
    std::vector<QStringList> rows;
    std::vector<int> numeric;
    // The last row is a total: set apart and in bold.
    bool totalRow = false;
};

// What a report says, in order, whatever it is written as (PDF or HTML).
struct ReportBlock {
    enum class Kind { Heading, Paragraph, Table, Chart };
    Kind kind = Kind::Paragraph;
    QString text;      // a heading or a paragraph
    ReportTable table; // Kind::Table
    ReportChart chart; // Kind::Chart
};

struct ReportDocument {
    QString title;
    // Facts under the title ("Vehicle", "KA 1234"), each on a line of its own.
    std::vector<std::pair<QString, QString>> facts;
    std::vector<ReportBlock> blocks;
    // The smallest print at the foot of the report: what made it and when.
    QString footer;

    void heading(const QString& text) {
        blocks.push_back({ReportBlock::Kind::Heading, text, {}, {}});
    }
    void paragraph(const QString& text) {
        blocks.push_back({ReportBlock::Kind::Paragraph, text, {}, {}});
    }
    void table(ReportTable t) {
        blocks.push_back({ReportBlock::Kind::Table, {}, std::move(t), {}});
    }
    void chart(ReportChart c) {
        blocks.push_back({ReportBlock::Kind::Chart, {}, {}, std::move(c)});
    }
};

} // namespace vodash
