#pragma once

#include "core/scheduler.h"
#include "data/property_list.h"
#include "display/element_kinds.h"
#include "display/rendering.h"
#include "settings/colors.h"

#include <QPointF>
#include <QRect>
#include <QString>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace vodash {

// What a drawn element shows, as the rendering rules decided it at the last refresh. The view
// paints it over the element's whole size; equal scenes give equal pictures.
struct PeakScene {
    int type = 9;
    Argb fill = 0;
    PeakBar bar;
    Argb marker = 0;
    Argb accent = 0;
    bool operator==(const PeakScene& o) const {
        return type == o.type && fill == o.fill && bar.length == o.bar.length &&
               bar.marker == o.bar.marker && marker == o.marker && accent == o.accent;
    }
};
struct TrendScene {
    std::optional<TrendHistory> history; // none: the empty picture
    Argb line = 0;
    Argb accent = 0;
    bool operator==(const TrendScene& o) const {
        const bool sameHistory = history.has_value() == o.history.has_value() &&
                                 (!history || (history->scale == o.history->scale &&
                                               history->values == o.history->values));
        return sameHistory && line == o.line && accent == o.accent;
    }
};
struct RangeScene {
    std::optional<RangeBar> bar;
    Argb optimal = 0;
    Argb over = 0;
    Argb currentOptimal = 0;
    Argb currentOver = 0;
    Argb accent = 0;
    bool operator==(const RangeScene& o) const {
        auto same = [](const std::optional<RangeBar>& a, const std::optional<RangeBar>& b) {
            return a.has_value() == b.has_value() &&
                   (!a || (a->vertical == b->vertical && a->range == b->range &&
                           a->marker == b->marker && a->inside == b->inside));
        };
        return same(bar, o.bar) && optimal == o.optimal && over == o.over &&
               currentOptimal == o.currentOptimal && currentOver == o.currentOver &&
               accent == o.accent;
    }
};
struct FuelScene {
    FuelColumns columns;
    Argb diesel = 0;
    Argb gas = 0;
    Argb accent = 0;
    bool operator==(const FuelScene& o) const {
        return columns.diesel == o.columns.diesel && columns.gas == o.columns.gas &&
               diesel == o.diesel && gas == o.gas && accent == o.accent;
    }
};
// The program's picture file, stretched to the element.
struct PictureScene {
    QString path;
    bool operator==(const PictureScene&) const = default;
};
// An oscilloscope's diagram: the traces of the channels shown, the grid and the measurer.
struct OscTrace {
    int channel = 0;
    Argb color = 0;
    double perUnit = 0; // the scale's height share of one raw unit (factor / range)
    std::vector<qint16> values;
    bool operator==(const OscTrace&) const = default;
};
// A marker of the recording on a diagram: its line's x, the width its note may take (to the next
// marker's line or the right edge) and the note.
struct OscMarkerLine {
    int x = 0;
    int room = 0;
    QString note;
    bool operator==(const OscMarkerLine&) const = default;
};
struct OscDiagramScene {
    int samplesAcross = 100;
    std::vector<OscTrace> traces;
    bool grid = false;
    Argb gridColor = 0;
    Argb lineColor = 0;
    int meter = -1;
    // The yardstick's lines (-1: none) and its reading, in the bottom right corner.
    int line1 = -1;
    int line2 = -1;
    QString lineText;
    // The time at the window's right edge, top right, clear of a scroll bar laid over the top.
    QString timeText;
    int timeY = 15;
    // The value readout beside the pointer: the channel's short name over the value.
    QString hoverName;
    QString hoverValue;
    QPointF hoverAt;
    Argb textColor = 0;
    // The markers within the window, from the left.
    std::vector<OscMarkerLine> markers;
    bool operator==(const OscDiagramScene&) const = default;
};
// A scale: the numbers of its nine divisions, from the lowest.
struct OscScaleScene {
    std::vector<QString> texts;
    Argb color = 0;
    bool operator==(const OscScaleScene&) const = default;
};
// The scale pointer of an oscilloscope: a ruler of ten divisions in the element's colour.
struct OscPointerScene {
    Argb color = 0;
    bool operator==(const OscPointerScene&) const = default;
};
using Scene = std::variant<std::monostate, PeakScene, TrendScene, RangeScene, FuelScene,
                           PictureScene, OscDiagramScene, OscScaleScene, OscPointerScene>;

// What changed on an element since the view last looked: the view applies only that.
enum ElementChange : int {
    ChangedText = 1,      // text, word wrap, shown or not
    ChangedLook = 2,      // muted, colours
    ChangedScene = 4,     // the picture
    ChangedBar = 8,       // bar range or position
    FitTextWanted = 16,   // the text's font is fitted by its kind's rule
    FitLevelWanted = 32,  // the level value's font: fitted to its text, 4 points larger
    FitButtonWanted = 64, // the button's caption is fitted
};

// One element of a box: its place in the box and everything the rendering rules keep for it.
struct ElementItem {
    int type = 0;
    int channel = 0;
    int number = -1; // in the registry of its kind
    int box = -1;    // the owning box's number
    PropertyList props;
    QRect geometry; // in the box

    // Text elements and buttons.
    QString text;
    Argb textColor = 0; // readable on the style's background
    bool wordWrap = false;
    bool visible = true;
    bool muted = false;
    Argb mutedColor = 0;
    // Bars.
    qint32 barMax = 1;
    qint32 barValue = 0;
    // Images.
    Scene scene;
    bool idle = false; // the picture of an element without data
    QString hint;      // the trend's history
    // Buttons.
    bool checked = false;
    bool enabled = true;
    PropertyList hintList; // the averages of the averaging buttons
    // Timers: seconds counted while running.
    qint64 tag = 0;
    std::unique_ptr<Timer> timer;

    Argb color() const { return Argb(props.readInt(Prop::Colour)); }
    ElementRef ref() const { return {type, number}; }
};

// A box: a panel on a page or on the strip, bound to one channel, with its elements.
struct BoxItem {
    int number = -1;
    int channel = 0;
    PropertyList props;
    QRect geometry; // in its page container
    std::vector<ElementRef> elements;
    int page() const { return int(props.readInt(Prop::Owner)); }
};

} // namespace vodash
