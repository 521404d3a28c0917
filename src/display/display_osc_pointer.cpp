// The oscilloscope's pointer tools: the measurer, the yardstick, the value readout, and
// dragging through a recording or a scale's range.

#include "display/display_model.h"
#include "display/display_osc_parts.h"
#include "display/osc_pointer.h"

#include "data/channels.h"
#include "oscilloscope/osc_scales.h"

#include <cmath>

namespace vodash {

using osc_parts::itemAt;
using osc_parts::kChannels;

namespace {

// The diagram's width is shared out over the samples it spans, so 600 pixels give 2.0 for 300
// samples and 0.5 for 1200. The lower bound of 1 keeps a zero count from dividing by zero.
double pixelsPerSample(const ElementItem& diagram, int samplesAcross) {
    return double(diagram.geometry.width()) / std::max(1, samplesAcross);
}

} // namespace

// The index usually comes from an element's Counter property, so it is checked at both ends before
// it touches the vector. Callers rely on a true result to index OSC_Records and to dereference
// file.
bool DisplayModel::OSC_Shows(int i) const {
    return i >= 0 && size_t(i) < OSC_Records.size() && OSC_Records[size_t(i)].file;
}

// An element that no longer exists does not hold a swipe back. A diagram does so only while its
// record has a file, because dragging then moves through the recording.
bool DisplayModel::swipesOver(const ElementRef& ref) const {
    const ElementItem* e = element(ref);
    if (!e)
        return true;
    if (isType(e->type, ElementType::OscTrack))
        return false;
    return !(isType(e->type, ElementType::OscDiagram) &&
             OSC_Shows(int(e->props.readInt(Prop::Counter))));
}

// Turns a pixel position into a sample column and leaves the rest to moveMeterTo. True means the
// diagram has already been redrawn; on false nothing was drawn, and the mouse handlers call
// OSC_Draw themselves.
bool DisplayModel::OSC_MoveMeter(int i, double x) {
    if (!OSC_Shows(i))
        return false;
    const ElementItem* diagram =
        itemAt(m_registries[size_t(Registry::Images)], OSC_Records[size_t(i)].Osc);
    return diagram &&
           moveMeterTo(i, OSC_Column(x, pixelsPerSample(*diagram, OSC_Records[size_t(i)].Exp)));
}

bool DisplayModel::moveMeterTo(int i, int k) {
    // The recorded values are written into the same channel table the live data uses, so the
    // measurer is refused while the link is active.
    if (!m_ctx.sts.OSC_Meter || m_ctx.flags.Link_Active || !OSC_Shows(i))
        return false;
    OSC_Record& osc = OSC_Records[size_t(i)];
    const ElementItem* diagram = itemAt(m_registries[size_t(Registry::Images)], osc.Osc);
    if (!diagram)
        return false;
    const double px = pixelsPerSample(*diagram, osc.Exp);
    // The line stands at the right edge of column k: with 2.5 pixels per sample, column 9 gives (9
    // + 1) * 2.5 = 25.
    osc.Meter = int(std::trunc((k + 1) * px));
    osc.meterColumn = k;
    // The column's values stand in the live table, so every box shows what was recorded
    // there. Only the channels the file holds change (an old file holds eight).
    if (k >= 0 && k < osc.window.samples(kChannels)) {
        GEN_Channels& channels = m_ctx.device.Channels;
        for (int c = 0; c < osc.file->OSC_Channels(); ++c) {
            // The c-th channel of the file is mapped to its number in the live table. Table
            // numbers start at 1 while the window counts channels from 0, hence t - 1 in the read
            // below.
            const int t = osc.file->channelAt(c);
            if (!GEN_Channels::valid(t))
                continue;
            qint32 v = osc.window.value(k, t - 1, kChannels);
            // A recorded 123 goes into the table as 12300.
            if (t == 23 || t == 24)
                v *= 100; // the recording keeps the operating hours in hundreds
            channels[t].Value = v;
        }
        m_oscFeed = i;
        // The link is inactive here, so the refresh puts the recorded values into number texts and
        // bars, while peak bars and trends are drawn idle and the minimum and maximum texts show
        // their labels.
        RefreshValues();
    }
    // Drawn even when k lies outside the window: the line has moved, though the table keeps its
    // earlier values.
    OSC_Draw(i);
    return true;
}

// The press is noted for every oscilloscope part, since a drag on a scale needs the reference
// point too. What follows the type check concerns a diagram with a recording.
void DisplayModel::OSC_MouseDown(const ElementRef& ref, QPointF at) {
    const ElementItem* e = element(ref);
    if (!e || !elementKind(e->type).oscilloscopePart)
        return;
    m_oscMouseDown = true;
    m_oscLast = at;
    const int i = int(e->props.readInt(Prop::Counter));
    if (!isType(e->type, ElementType::OscDiagram) || !OSC_Shows(i))
        return;
    OSC_Record& osc = OSC_Records[size_t(i)];
    const ElementItem* start = itemAt(m_registries[size_t(Registry::Buttons)], osc.Start);
    if (start && start->checked) {
        // The reading is always between the last two clicks.
        const int x = OSC_SnapX(at.x(), pixelsPerSample(*e, osc.Exp));
        // A negative position means the line is not set yet. With snapped clicks at 40, 90 and
        // 120, the first sets Line_1 to 40, the second Line_2 to 90, and the third moves 90 into
        // Line_1 and puts 120 into Line_2.
        if (osc.Line_1 < 0) {
            osc.Line_1 = x;
        } else {
            osc.Line_1 = osc.Line_2 >= 0 ? osc.Line_2 : osc.Line_1;
            osc.Line_2 = x;
            osc.lineText = yardstickText(i);
        }
    }
    // A successful move has already drawn the diagram, new yardstick lines included, so it is
    // drawn here only when the measurer was refused.
    if (!OSC_MoveMeter(i, at.x()))
        OSC_Draw(i);
}

// Empty until both lines are set, which is why OSC_MouseDown asks for the text only after storing
// the second one.
QString DisplayModel::yardstickText(int i) const {
    const OSC_Record& osc = OSC_Records[size_t(i)];
    const ElementItem* diagram = itemAt(m_registries[size_t(Registry::Images)], osc.Osc);
    if (!diagram || !osc.file || osc.Line_1 < 0 || osc.Line_2 < 0)
        return {};
    return OSC_YardstickSeconds(osc.Line_1, osc.Line_2, pixelsPerSample(*diagram, osc.Exp),
                                osc.first, osc.file->OSC_Period()) +
           QLatin1Char(' ') + m_ctx.lang.Lang_Text(QStringLiteral("DIM_sec"));
}

// With the button held this drags a scale's range or the recording; otherwise it reads out the
// trace under the pointer.
void DisplayModel::OSC_MouseMove(const ElementRef& ref, QPointF at, bool held) {
    const ElementItem* e = element(ref);
    if (!e || !elementKind(e->type).oscilloscopePart)
        return;
    const int i = int(e->props.readInt(Prop::Counter));
    if (held) {
        // A held move counts only after OSC_MouseDown has noted a press, as m_oscLast would
        // otherwise be an old point.
        if (!m_oscMouseDown)
            return;
        if (isType(e->type, ElementType::OscScale)) {
            // The press point stays the reference: held above it, every move raises the range.
            OSC_RangeStep(i, int(e->props.readInt(Prop::Held)), m_oscLast.y() > at.y());
            return;
        }
        if (!isType(e->type, ElementType::OscDiagram) || !OSC_Shows(i))
            return;
        OSC_Record& osc = OSC_Records[size_t(i)];
        const ElementItem* start = itemAt(m_registries[size_t(Registry::Buttons)], osc.Start);
        // While the Start button is down the window stays put, so the yardstick lines, kept as
        // pixels, remain over the samples that were clicked.
        if (!(start && start->checked)) {
            // One sample per pixel; dragging to the left shows later samples.
            OSC_ShowWindow(i, osc.first + qint64(std::trunc(m_oscLast.x() - at.x())));
            // The reference follows the pointer, so each move adds just its own distance: from 200
            // to 185 the window advances 15 samples. Without this the whole distance since the
            // press would be added again at each move.
            m_oscLast.setX(at.x());
        }
        // Runs after the scroll, so the measurer reads the column now under the pointer.
        OSC_MoveMeter(i, at.x());
        return;
    }
    if (!isType(e->type, ElementType::OscDiagram) || !OSC_Shows(i))
        return;
    OSC_Record& osc = OSC_Records[size_t(i)];
    const OscDiagramScene scene = oscScene(i);
    const QSizeF size = e->geometry.size();
    const int c = OSC_TraceAt(scene, size, at);
    // Zero stands for no trace at the pointer, and the old readout is emptied.
    if (c == 0) {
        osc.hoverName.clear();
        osc.hoverValue.clear();
    } else {
        const ChannelTextContext ctx{m_ctx.lang, m_ctx.flags.Link_Active,
                                     m_ctx.device.Config.Cut_Off_Flags};
        // The value is worked back from the pointer's height and the range of the trace's scale,
        // not taken from the stored sample.
        const qint32 v =
            OSC_ReadBack(c, osc.Range[size_t(OSC_ChannelScale(c))], size.height(), at.y());
        const QString unit = GEN_UnitText(c, ctx);
        // A temperature below 50 raw units is below the sensor's zero.
        const bool belowZero = c >= 6 && c <= 9 && v < 50;
        osc.hoverName = GEN_ShortName(c, ctx);
        osc.hoverValue = belowZero ? QStringLiteral("< 0 ") + unit
                                   : GEN_ValueText(c, v) + QLatin1Char(' ') + unit;
        osc.hoverAt = at;
    }
    if (!OSC_MoveMeter(i, at.x()))
        OSC_Draw(i);
}

// Held moves are ignored from here until the next press.
void DisplayModel::OSC_MouseUp() {
    m_oscMouseDown = false;
}

// ---------------------------------------------------------------------------------------------
// The oscilloscope form's changes

void DisplayModel::OSC_RedrawAll() {
    for (size_t i = 0; i < OSC_Records.size(); ++i)
        OSC_Draw(int(i));
}

// Kind 0 redraws the whole diagram; any other kind redraws just the scales.
void DisplayModel::OSC_RedrawScales(int kind) {
    for (size_t i = 0; i < OSC_Records.size(); ++i) {
        if (kind == 0)
            OSC_Draw(int(i));
        else
            OSC_DrawScales(int(i));
    }
}

void DisplayModel::OSC_GridChanged() {
    OSC_RedrawAll();
}

void DisplayModel::OSC_MeterChanged() {
    // Switched on, the measurer starts near the left edge of a recording shown.
    for (size_t i = 0; i < OSC_Records.size(); ++i)
        if (OSC_Records[i].file) {
            OSC_Records[i].Meter = 10;
            OSC_Draw(int(i));
        }
}

// Showing the window again from its own first sample applies the changed setting without moving
// the recording.
void DisplayModel::OSC_ScrollChanged() {
    for (size_t i = 0; i < OSC_Records.size(); ++i)
        if (OSC_Records[i].file)
            OSC_ShowWindow(int(i), OSC_Records[i].first);
}

// Flips the channel's visibility in the current record alone. View is indexed by the channel
// number itself, so an invalid number must be turned away before the access.
void DisplayModel::OSC_ToggleView(int channel) {
    if (OSC_Current < 0 || size_t(OSC_Current) >= OSC_Records.size() ||
        !GEN_Channels::valid(channel))
        return;
    OSC_Record& osc = OSC_Records[size_t(OSC_Current)];
    osc.View[size_t(channel)] = !osc.View[size_t(channel)];
    OSC_Draw(OSC_Current);
}

} // namespace vodash
