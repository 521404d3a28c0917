// The oscilloscope's pointer tools: the measurer, the yardstick, the value readout, and
// dragging through a recording or a scale's range.

#include "display/oscilloscope_model.h"

#include "display/display_model.h"
#include "display/display_osc_parts.h"
#include "display/osc_pointer.h"
#include "display/replay.h"

#include "data/channels.h"
#include "oscilloscope/osc_scales.h"

#include <cmath>

namespace vodash {

using osc_parts::itemAt;
using osc_parts::kChannels;

namespace {

// Fractional when the samples do not divide the width evenly: 600 pixels for 240 samples give 2.5.
// The lower bound of 1 keeps a zero sample count from dividing by zero.
double pixelsPerSample(const ElementItem& diagram, int samplesAcross) {
    return double(diagram.geometry.width()) / std::max(1, samplesAcross);
}

} // namespace

// The range check comes first, so -1 or a stale index simply answers false. The other methods rely
// on this before they index m_records.
bool OscilloscopeModel::OSC_Shows(int i) const {
    return i >= 0 && size_t(i) < m_records.size() && m_records[size_t(i)].file;
}

bool OscilloscopeModel::swipesOver(const ElementRef& ref) const {
    const ElementItem* e = m_model.element(ref);
    if (!e)
        return true;
    if (isType(e->type, ElementType::OscTrack))
        return false;
    return !(isType(e->type, ElementType::OscDiagram) &&
             OSC_Shows(int(e->props.readInt(Prop::Counter))));
}

// Turns the pointer's x into a column of the window and leaves the rest to moveMeterTo(). A true
// result means the diagram was already drawn, so callers draw only on false.
bool OscilloscopeModel::OSC_MoveMeter(int i, double x) {
    if (!OSC_Shows(i))
        return false;
    const ElementItem* diagram =
        itemAt(m_model.registry(Registry::Images), m_records[size_t(i)].Osc);
    return diagram &&
           moveMeterTo(i, OSC_Column(x, pixelsPerSample(*diagram, m_records[size_t(i)].Exp)));
}

bool OscilloscopeModel::moveMeterTo(int i, int k) {
    if (!ctx().sts().OSC_Meter || ctx().flags.Link_Active || !OSC_Shows(i))
        return false;
    OSC_Record& osc = m_records[size_t(i)];
    const ElementItem* diagram = itemAt(m_model.registry(Registry::Images), osc.Osc);
    if (!diagram)
        return false;
    // A replay of this recording is the measurer: the column chosen is where it goes on from.
    // On another recording the replay waits, so that the boxes show the column chosen.
    Replay& replay = m_model.replay();
    if (replay.isOpen()) {
        if (replay.plays(osc.file->path())) {
            replay.seek(osc.first + k);
            return true;
        }
        replay.pause();
    }
    const double px = pixelsPerSample(*diagram, osc.Exp);
    osc.Meter = int(std::trunc((k + 1) * px));
    osc.meterColumn = k;
    // The column's values stand in the live table, so every box shows what was recorded
    // there. Only the channels the file holds change (an old file holds eight).
    if (k >= 0 && k < osc.window.samples(kChannels)) {
        GEN_Channels& channels = ctx().device.Channels;
        for (int c = 0; c < osc.file->OSC_Channels(); ++c) {
            const int t = osc.file->channelAt(c);
            if (!GEN_Channels::valid(t))
                continue;
            qint32 v = osc.window.value(k, t - 1, kChannels);
            if (t == 23 || t == 24)
                v *= 100; // the recording keeps the operating hours in hundreds
            channels[t].Value = v;
        }
        m_feed = i;
        m_model.refresher().RefreshValues();
    }
    OSC_Draw(i);
    return true;
}

void OscilloscopeModel::OSC_MouseDown(const ElementRef& ref, QPointF at) {
    const ElementItem* e = m_model.element(ref);
    if (!e || !elementKind(e->type).oscilloscopePart)
        return;
    // Set before the diagram check, because a drag on a scale also needs the press and its point
    // in OSC_MouseMove().
    m_mouseDown = true;
    m_last = at;
    const int i = int(e->props.readInt(Prop::Counter));
    if (!isType(e->type, ElementType::OscDiagram) || !OSC_Shows(i))
        return;
    OSC_Record& osc = m_records[size_t(i)];
    // While a recording is shown, a checked Start button means the yardstick is on.
    const ElementItem* start = itemAt(m_model.registry(Registry::Buttons), osc.Start);
    if (start && start->checked) {
        // The reading is always between the last two clicks.
        const int x = OSC_SnapX(at.x(), pixelsPerSample(*e, osc.Exp));
        // A negative line is not set yet. Clicks snapping to 40, 100 and 160 give first 40 alone,
        // then the pair 40 and 100, then 100 and 160.
        if (osc.Line_1 < 0) {
            osc.Line_1 = x;
        } else {
            osc.Line_1 = osc.Line_2 >= 0 ? osc.Line_2 : osc.Line_1;
            osc.Line_2 = x;
            osc.lineText = yardstickText(i);
        }
    }
    // The new yardstick lines must appear even when the measurer is off or could not move.
    if (!OSC_MoveMeter(i, at.x()))
        OSC_Draw(i);
}

// Empty until both lines are set. Otherwise the pixel distance is turned into time from the zoom,
// the first sample shown and the file's sampling period.
QString OscilloscopeModel::yardstickText(int i) const {
    const OSC_Record& osc = m_records[size_t(i)];
    const ElementItem* diagram = itemAt(m_model.registry(Registry::Images), osc.Osc);
    if (!diagram || !osc.file || osc.Line_1 < 0 || osc.Line_2 < 0)
        return {};
    return OSC_YardstickSeconds(osc.Line_1, osc.Line_2, pixelsPerSample(*diagram, osc.Exp),
                                osc.first, osc.file->OSC_Period()) +
           QLatin1Char(' ') + ctx().lang.Lang_Text(QStringLiteral("DIM_sec"));
}

void OscilloscopeModel::OSC_MouseMove(const ElementRef& ref, QPointF at, bool held) {
    const ElementItem* e = m_model.element(ref);
    if (!e || !elementKind(e->type).oscilloscopePart)
        return;
    const int i = int(e->props.readInt(Prop::Counter));
    if (held) {
        if (!m_mouseDown)
            return;
        if (isType(e->type, ElementType::OscScale)) {
            // The press point stays the reference: held above it, every move raises the range.
            OSC_RangeStep(i, int(e->props.readInt(Prop::Held)), m_last.y() > at.y());
            return;
        }
        if (!isType(e->type, ElementType::OscDiagram) || !OSC_Shows(i))
            return;
        OSC_Record& osc = m_records[size_t(i)];
        const ElementItem* start = itemAt(m_model.registry(Registry::Buttons), osc.Start);
        if (!(start && start->checked)) {
            // One sample per pixel; dragging to the left shows later samples.
            OSC_ShowWindow(i, osc.first + qint64(std::trunc(m_last.x() - at.x())));
            m_last.setX(at.x());
        }
        OSC_MoveMeter(i, at.x());
        return;
    }
    if (!isType(e->type, ElementType::OscDiagram) || !OSC_Shows(i))
        return;
    OSC_Record& osc = m_records[size_t(i)];
    const OscDiagramScene scene = oscScene(i);
    const QSizeF size = e->geometry.size();
    const int c = OSC_TraceAt(scene, size, at);
    if (c == 0) {
        osc.hoverName.clear();
        osc.hoverValue.clear();
    } else {
        const ChannelTextContext names{ctx().lang, ctx().flags.Link_Active,
                                       ctx().device.Config.Cut_Off_Flags};
        const qint32 v =
            OSC_ReadBack(c, osc.Range[size_t(OSC_ChannelScale(c))], size.height(), at.y());
        const QString unit = GEN_UnitText(c, names);
        // A temperature below 50 raw units is below the sensor's zero.
        const bool belowZero = c >= 6 && c <= 9 && v < 50;
        osc.hoverName = GEN_ShortName(c, names);
        osc.hoverValue = belowZero ? QStringLiteral("< 0 ") + unit
                                   : GEN_ValueText(c, v) + QLatin1Char(' ') + unit;
        osc.hoverAt = at;
    }
    // While a replay plays, the pointer merely passing over a diagram moves no measurer: on the
    // recording played the measurer is the replay's position, on another it would stop the
    // replay. A press or a drag does.
    if (m_model.replay().playing() || !OSC_MoveMeter(i, at.x()))
        OSC_Draw(i);
}

void OscilloscopeModel::OSC_FollowReplay(qint64 sample) {
    const Replay& replay = m_model.replay();
    for (size_t j = 0; j < m_records.size(); ++j) {
        const int i = int(j);
        OSC_Record& osc = m_records[j];
        if (!osc.file || !replay.plays(osc.file->path()))
            continue;
        // The sample stays in the window: scrolled on, it stands at the right edge, as the
        // latest sample does while recording; scrolled back, at the left edge.
        if (sample < osc.first || sample >= osc.first + osc.Exp)
            OSC_ShowWindow(i, sample < osc.first ? sample : sample - osc.Exp + 1);
        const ElementItem* diagram = itemAt(m_model.registry(Registry::Images), osc.Osc);
        if (!diagram)
            continue;
        const qint64 k = std::max<qint64>(0, sample - osc.first);
        osc.meterColumn = int(k);
        osc.Meter = int(std::trunc(double(k + 1) * pixelsPerSample(*diagram, osc.Exp)));
        OSC_Draw(i);
    }
}

bool OscilloscopeModel::OSC_JumpMarker(bool forward) {
    bool jumped = false;
    for (size_t j = 0; j < m_records.size(); ++j) {
        const int i = int(j);
        OSC_Record& osc = m_records[j];
        if (!osc.file || osc.markers.empty())
            continue;
        // From the measurer's sample; without a measurer, from the window's edge.
        const qint64 from = osc.Meter >= 0 ? osc.first + osc.meterColumn
                            : forward      ? osc.first - 1
                                           : osc.first + osc.window.samples(kChannels);
        const qint64 target = OSC_MarkerAfter(osc.markers, from, forward);
        // A marker past the end (a damaged marker file, a recording cut short) has no sample.
        if (target < 0 || target >= osc.file->sampleCount())
            continue;
        jumped = true;
        // A marker outside the window comes to its middle.
        if (target < osc.first || target >= osc.first + osc.window.samples(kChannels))
            OSC_ShowWindow(i, target - osc.Exp / 2);
        const int column = int(target - osc.first);
        if (!moveMeterTo(i, column)) {
            // With the measurer off or the link up, the line still shows where the marker is.
            const ElementItem* diagram = itemAt(m_model.registry(Registry::Images), osc.Osc);
            if (diagram) {
                osc.meterColumn = column;
                osc.Meter = int(std::trunc((column + 1) * pixelsPerSample(*diagram, osc.Exp)));
            }
            OSC_Draw(i);
        }
    }
    return jumped;
}

void OscilloscopeModel::OSC_MouseUp() {
    // Held moves are ignored from here until the next press on an oscilloscope part.
    m_mouseDown = false;
}

// ---------------------------------------------------------------------------------------------
// The oscilloscope form's changes

void OscilloscopeModel::OSC_RedrawAll() {
    for (size_t i = 0; i < m_records.size(); ++i)
        OSC_Draw(int(i));
}

void OscilloscopeModel::OSC_RedrawScales(int kind) {
    for (size_t i = 0; i < m_records.size(); ++i) {
        if (kind == 0)
            OSC_Draw(int(i));
        else
            OSC_DrawScales(int(i));
    }
}

void OscilloscopeModel::OSC_GridChanged() {
    OSC_RedrawAll();
}

void OscilloscopeModel::OSC_MeterChanged() {
    // Switched on, the measurer starts near the left edge of a recording shown.
    for (size_t i = 0; i < m_records.size(); ++i)
        if (m_records[i].file) {
            // A position in pixels. Only the line is placed: meterColumn and the live table stay
            // as they are until moveMeterTo() runs.
            m_records[i].Meter = 10;
            OSC_Draw(int(i));
        }
}

void OscilloscopeModel::OSC_ScrollChanged() {
    // Showing the window again from the same first sample keeps the user's place in the recording.
    for (size_t i = 0; i < m_records.size(); ++i)
        if (m_records[i].file)
            OSC_ShowWindow(int(i), m_records[i].first);
}

void OscilloscopeModel::OSC_ToggleView(int channel) {
    // Both indexes are checked before use: m_current is -1 when no oscilloscope is chosen, and
    // View is indexed by the channel number itself, without the shift by one used for samples.
    if (m_current < 0 || size_t(m_current) >= m_records.size() || !GEN_Channels::valid(channel))
        return;
    OSC_Record& osc = m_records[size_t(m_current)];
    osc.View[size_t(channel)] = !osc.View[size_t(channel)];
    OSC_Draw(m_current);
}

} // namespace vodash
