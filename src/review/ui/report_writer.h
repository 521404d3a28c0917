#pragma once

#include "review/ui/report_document.h"

#include <QImage>
#include <QSize>
#include <QString>

namespace vodash {

enum class ReportFormat { Pdf, Html };
// The format a report's file name asks for: ".html" or ".htm" is HTML, anything else PDF.
ReportFormat reportFormatFor(const QString& path);

// A chart drawn by Qt Charts on a white ground, `scale` times the size in pixels for print.
QImage renderReportChart(const ReportChart& chart, QSize size, qreal scale = 1.0);

// The report as a self-contained HTML page (its charts inside it as pictures) or as an A4 PDF.
// The file takes its name only once it is whole, so a failure leaves an earlier report as it
// was. False with the reason in `why`.
bool writeReport(const ReportDocument& report, const QString& path, QString* why = nullptr);

// The page's text as the HTML file has it; `chartSource` names each chart's picture.
QString reportHtml(const ReportDocument& report,
                   const std::function<QString(int chart, const QImage&)>& chartSource);

} // namespace vodash
