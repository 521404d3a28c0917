#pragma once

#include "oscilloscope/osc_file.h"
#include "oscilloscope/osc_markers.h"
#include "oscilloscope/osc_window.h"

#include <QPointF>
#include <QString>

#include <array>
#include <memory>
#include <vector>

namespace vodash {

// One per oscilloscope box: which of its elements play which part, and what the layout file
// keeps for it (samples across the diagram, the channels drawn, the scales' full values).
// Element numbers are positions in the registries of their kind; -1 while there is none.
struct OSC_Record {
    int Exp = 100;
    int Box = -1;
    int Start = -1;
    int Load = -1;
    int Show = -1;
    int Track = -1;
    int Osc = -1;
    QString Name;
    std::vector<int> Num;           // per scale position: the scale shown (1 to 11)
    std::vector<int> Img;           // per scale position: the scale image
    std::vector<int> Btn;           // per scale position: the scale's switch button
    std::array<qint32, 12> Range{}; // [1..11]
    std::array<bool, 25> View{};    // [1..24]
    int Meter = -1;
    int meterColumn = 0; // the sample column the measurer stands in
    int Line_1 = -1;
    int Line_2 = -1;
    QString lineText; // the yardstick's reading
    QString timeText; // the time label, on the oscilloscope that read a window last
    QString hoverName;
    QString hoverValue;
    QPointF hoverAt;
    // The latest samples while recording, or the window of the file shown.
    OscLiveWindow window;
    // For an old file, the window as its positions hold it: two positions may stand for one
    // channel, and each is drawn.
    OscLiveWindow positions;
    // The recording shown (Load), and the first sample of its window.
    std::shared_ptr<OscFile> file;
    qint64 first = 0;
    // The markers of the recording shown, in the order of their samples.
    std::vector<OscMarker> markers;
};

} // namespace vodash
