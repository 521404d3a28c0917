// The oscilloscope boxes on the display model: recording into the latest-samples windows and a
// file, the save question, zoom, scales and their ranges, and the pictures of diagrams and
// scales.

#include "display/oscilloscope_model.h"

#include "display/display_model.h"
#include "display/display_osc_parts.h"

#include "display/osc_pointer.h"
#include "oscilloscope/osc_file_name.h"
#include "oscilloscope/osc_scales.h"
#include "settings/contrast.h"

#include <QFileInfo>
#include <QLoggingCategory>

#include <climits>

Q_LOGGING_CATEGORY(lcOsc, "vodash.oscilloscope", QtWarningMsg)

namespace vodash {

using osc_parts::itemAt;
using osc_parts::kChannels;

OscilloscopeModel::OscilloscopeModel(DisplayModel& model) : m_model(model) {}

OscilloscopeModel::~OscilloscopeModel() = default;

const DisplayContext& OscilloscopeModel::ctx() const {
    return m_model.context();
}

ElementItem* OscilloscopeModel::itemOf(Registry registry, int index) const {
    return itemAt(m_model.registry(registry), index);
}

void OscilloscopeModel::followFlow() {
    Refresher& refresher = m_model.refresher();
    refresher.setLive(refresher.dataFlow());
}

// ---------------------------------------------------------------------------------------------
// Building

void OscilloscopeModel::addBox(int box, const LayoutBox& lb) {
    OSC_Record osc;
    osc.Exp = lb.expand;
    osc.Box = box;
    osc.View = lb.view;
    osc.Range = lb.range;
    m_records.push_back(osc);
}

void OscilloscopeModel::bindElement(int type, const LayoutElement& le, ElementItem& e) {
    if (m_records.empty())
        return;
    OSC_Record& osc = m_records.back();
    // Buttons, pictures and the scroll bar of an oscilloscope box know their oscilloscope.
    const Registry reg = elementKind(type).registry;
    if (reg != Registry::Buttons && reg != Registry::Images && reg != Registry::TrackBars)
        return;
    e.props.writeInt(Prop::Counter, qint64(m_records.size()) - 1);
    const int index = e.number;
    switch (ElementType(type)) {
    case ElementType::OscDiagram:
        osc.Osc = index;
        break;
    case ElementType::OscScale:
        osc.Img.push_back(index);
        osc.Num.push_back(le.scale);
        e.props.writeInt(Prop::Second, qint64(osc.Img.size()) - 1);
        break;
    case ElementType::OscScaleButton:
        osc.Btn.push_back(index);
        e.props.writeInt(Prop::Second, qint64(osc.Btn.size()) - 1);
        break;
    case ElementType::OscTrack:
        osc.Track = index;
        break;
    case ElementType::OscStart:
        osc.Start = index;
        break;
    case ElementType::OscLoad:
        osc.Load = index;
        break;
    case ElementType::OscShow:
        osc.Show = index;
        break;
    default:
        break;
    }
}

void OscilloscopeModel::clear() {
    m_records.clear();
    m_feed = -1;
}

const OSC_Record* OscilloscopeModel::recordOfBox(int box) const {
    // The last record of the box, as the layout file has always kept it.
    const OSC_Record* found = nullptr;
    for (const OSC_Record& o : m_records)
        if (o.Box == box)
            found = &o;
    return found;
}

void OscilloscopeModel::drawAll() {
    for (size_t i = 0; i < m_records.size(); ++i) {
        OSC_DrawScales(int(i));
        OSC_Draw(int(i));
    }
}

// ---------------------------------------------------------------------------------------------
// Recording

bool OscilloscopeModel::OSC_Busy() const {
    const auto& buttons = m_model.registry(Registry::Buttons);
    for (const OSC_Record& osc : m_records)
        for (int index : {osc.Start, osc.Load})
            if (const ElementItem* b = itemAt(buttons, index); b && b->checked)
                return true;
    return false;
}

QString OscilloscopeModel::OSC_File_Name() const {
    return m_file ? m_file->OSC_File_Name() : m_lastRecording;
}

void OscilloscopeModel::OSC_Start(int i, bool on) {
    // On an oscilloscope showing a recording, Start is the yardstick's switch.
    if (i >= 0 && size_t(i) < m_records.size() && m_records[size_t(i)].file) {
        OSC_Record& osc = m_records[size_t(i)];
        if (!on)
            clearYardstick(osc);
        OSC_Draw(i);
        return;
    }
    // A click that changes nothing (or would start while the last recording still waits for
    // its answer) leaves every Start showing what the next click does.
    if (on == m_recording || (on && m_file)) {
        syncStartButtons(false);
        return;
    }
    m_recording = on;
    syncStartButtons(on);
    emit recordingChanged(on);
    if (on) {
        m_markers.clear();
        Config_Record& identity = ctx().device.Config;
        if (identity.CAR_Numder.isEmpty())
            identity.CAR_Numder = QStringLiteral("Noname");
        // A recording started within the same second as an earlier one never takes its file.
        const QString named =
            OSC_FileName(ctx().paths.oscilloscopeFolder, identity.CAR_Numder, ctx().clock.now());
        QString path = named;
        // Nor a name whose markers are left over from a recording removed without them.
        for (int n = 2; QFileInfo::exists(path) || QFileInfo::exists(OSC_MarkerPathFor(path)); ++n)
            path = named.left(named.size() - 4) + QStringLiteral("-%1.osc").arg(n);
        m_file = std::make_unique<OscRecordingFile>(path, ctx().clock, identity);
        for (size_t i = 0; i < m_records.size(); ++i)
            OSC_Draw(int(i));
        return;
    }
    if (!m_file)
        return;
    m_file->OSC_Stop();
    // A recording that took no sample has nothing to show or keep: it is not offered.
    if (m_file->samplesTaken() == 0) {
        m_file->discard();
        m_file.reset();
        m_markers.clear();
        syncStartButtons(false);
        emit nothingRecorded();
        return;
    }
    emit saveQuestion();
}

void OscilloscopeModel::syncStartButtons(bool started) {
    const QString caption =
        ctx().lang.Lang_Text(m_recording ? QStringLiteral("Stop") : QStringLiteral("Start"));
    auto& buttons = m_model.registry(Registry::Buttons);
    for (OSC_Record& osc : m_records) {
        ElementItem* item = itemAt(buttons, osc.Start);
        // An oscilloscope showing a recording keeps it, and its Start stays the yardstick's.
        if (!item || osc.file)
            continue;
        ElementItem& start = *item;
        start.checked = m_recording;
        start.text = caption;
        // Until the save question is answered, no new recording starts.
        start.enabled = m_recording || !m_file;
        if (started) {
            osc.window.clear();
            osc.Meter = -1;
            osc.timeText.clear();
            osc.hoverName.clear();
            osc.hoverValue.clear();
        }
        emit m_model.elementChanged(start.ref(), ChangedText | ChangedLook | FitButtonWanted);
    }
}

void OscilloscopeModel::OSC_Sample() {
    if (!m_recording)
        return;
    const OscSample sample = OSC_TakeSample(ctx().device.Channels);
    if (m_file && !m_file->stopped()) {
        if (const auto fault = m_file->OSC_Sample(sample)) {
            qCWarning(lcOsc) << "recording not written:" << fault->detail;
            emit problem(fault->detail);
        }
    }
    for (size_t i = 0; i < m_records.size(); ++i) {
        OSC_Record& osc = m_records[i];
        if (osc.Start < 0 || osc.Osc < 0 || osc.file)
            continue;
        osc.window.push(sample.data(), kChannels, osc.Exp);
        OSC_Draw(int(i));
    }
}

bool OscilloscopeModel::OSC_Unsaved() const {
    return m_file && m_file->samplesTaken() > 0;
}

void OscilloscopeModel::OSC_SaveFile() {
    if (!OSC_Unsaved()) {
        emit saveSettled();
        return;
    }
    QString why;
    if (!saveRecording(&why)) {
        emit notSaved(why);
        return;
    }
    emit saved(OSC_File_Name());
    emit saveSettled();
}

bool OscilloscopeModel::saveRecording(QString* why) {
    if (!m_file)
        return false;
    // The answer ends a recording the program's closing interrupted, too.
    if (m_recording) {
        m_file->OSC_Stop();
        m_recording = false;
        syncStartButtons(false);
        emit recordingChanged(false);
    }
    // A write that fails keeps every sample for the next try; the file is reported kept only
    // when it holds the whole recording.
    if (const auto problem = m_file->OSC_Flush()) {
        qCWarning(lcOsc) << "recording not kept:" << problem->detail;
        if (why)
            *why = problem->detail;
        return false;
    }
    // The markers go beside it; a recording whose markers could not be written is not kept
    // yet either, so the question comes again with the reason and nothing is lost.
    QString markerWhy;
    if (!OSC_WriteMarkers(OSC_MarkerPathFor(m_file->OSC_File_Name()), m_markers, &markerWhy)) {
        qCWarning(lcOsc) << "markers not kept:" << markerWhy;
        if (why)
            *why = markerWhy;
        return false;
    }
    m_lastRecording = m_file->OSC_File_Name();
    m_file.reset();
    m_markers.clear();
    syncStartButtons(false);
    // The recording just kept is shown at once on every oscilloscope that can load one.
    for (size_t j = 0; j < m_records.size(); ++j) {
        m_current = int(j);
        loadRecording(m_lastRecording, nullptr);
    }
    return true;
}

void OscilloscopeModel::OSC_DeleteFile() {
    const bool wasRecording = m_recording;
    m_recording = false;
    if (m_file)
        m_file->discard();
    m_file.reset();
    m_markers.clear();
    syncStartButtons(false);
    if (wasRecording)
        emit recordingChanged(false);
    OSC_RedrawAll();
}

std::optional<int> OscilloscopeModel::markSample(const QString& note, QString* why) {
    if (!m_recording || !m_file)
        return std::nullopt;
    if (m_file->samplesTaken() == 0) {
        if (why)
            *why = ctx().lang.Lang_Text(QStringLiteral("MRK_No_Sample"));
        return std::nullopt;
    }
    OscMarker marker;
    marker.sample = m_file->samplesTaken() - 1;
    marker.time = ctx().clock.now();
    marker.note = OSC_MarkerNote(note);
    m_markers.push_back(std::move(marker));
    OSC_RedrawAll();
    return int(m_markers.size());
}

bool OscilloscopeModel::noteMarker(int number, const QString& note, QString* why) {
    Q_UNUSED(why);
    // Held until the recording is kept or dropped; after that the note has no marker to join.
    if (!m_file || number < 1 || size_t(number) > m_markers.size())
        return false;
    m_markers[size_t(number - 1)].note = OSC_MarkerNote(note);
    OSC_RedrawAll();
    return true;
}

void OscilloscopeModel::OSC_EnableButtons() {
    syncStartButtons(false);
}

void OscilloscopeModel::OSC_ZoomBy(int i, int d) {
    if (i < 0 || size_t(i) >= m_records.size())
        return;
    OSC_Record& osc = m_records[size_t(i)];
    osc.Exp = OSC_Zoom(osc.Exp, d);
    if (!osc.file) {
        OSC_Draw(i);
        return;
    }
    // A recording shown is read again at the new width, and scrolls as far as it now can.
    OSC_ShowWindow(i, osc.first);
}

void OscilloscopeModel::OSC_SwitchScale(int i, int position) {
    if (i < 0 || size_t(i) >= m_records.size() || position < 0)
        return;
    OSC_Record& osc = m_records[size_t(i)];
    if (size_t(position) >= osc.Num.size())
        return;
    const int next = OSC_NextScale(osc.Num[size_t(position)]);
    osc.Num[size_t(position)] = next;
    auto& buttons = m_model.registry(Registry::Buttons);
    if (size_t(position) < osc.Btn.size()) {
        if (ElementItem* item = itemAt(buttons, osc.Btn[size_t(position)])) {
            ElementItem& button = *item;
            button.props.writeInt(Prop::Held, next);
            const OscScale* s = OSC_Scale(next);
            button.text = s->unitIsKey ? ctx().lang.Lang_Text(QString::fromUtf8(s->unit))
                                       : QString::fromUtf8(s->unit);
            emit m_model.elementChanged(button.ref(), ChangedText | FitButtonWanted);
        }
    }
    auto& images = m_model.registry(Registry::Images);
    if (ElementItem* image = itemAt(images, osc.Img[size_t(position)]))
        image->props.writeInt(Prop::Held, next);
    OSC_DrawScales(i);
    OSC_Draw(i);
}

void OscilloscopeModel::OSC_RangeStep(int i, int scale, bool up) {
    if (i < 0 || size_t(i) >= m_records.size() || !OSC_Scale(scale))
        return;
    OSC_Record& osc = m_records[size_t(i)];
    osc.Range[size_t(scale)] = OSC_StepRange(scale, osc.Range[size_t(scale)], up);
    OSC_DrawScales(i);
    OSC_Draw(i);
}

void OscilloscopeModel::OSC_Draw(int i) {
    if (i < 0 || size_t(i) >= m_records.size())
        return;
    ElementItem* diagram = itemAt(m_model.registry(Registry::Images), m_records[size_t(i)].Osc);
    if (diagram)
        m_model.setScene(*diagram, oscScene(i), false);
}

OscDiagramScene OscilloscopeModel::oscScene(int i) const {
    const OSC_Record& osc = m_records[size_t(i)];
    const STS_Record& s = ctx().sts();
    OscDiagramScene scene;
    scene.samplesAcross = std::max(1, osc.Exp);
    scene.grid = s.OSC_Grid;
    scene.gridColor = ctx().colors().OSC_Scale_Colors[0];
    scene.lineColor = ctx().colors().OSC_Colors[0];
    scene.meter = s.OSC_Meter ? osc.Meter : -1;
    // The diagram's texts stand on the page: kept readable on the style's background.
    scene.textColor = readableOn(s.FNT_Color, Style_Background(s.Style));
    if (osc.file) {
        // The yardstick is drawn while it is switched on (Start held down on a recording).
        const ElementItem* start = itemAt(m_model.registry(Registry::Buttons), osc.Start);
        if (start && start->checked) {
            scene.line1 = osc.Line_1;
            scene.line2 = osc.Line_2;
            scene.lineText = osc.lineText;
        }
        scene.timeText = osc.timeText;
        const ElementItem* diagram = itemAt(m_model.registry(Registry::Images), osc.Osc);
        const ElementItem* track = itemAt(m_model.registry(Registry::TrackBars), osc.Track);
        const auto top = [](const QRect& r) { return QRect(r.topLeft(), QSize(r.width(), 40)); };
        if (diagram && track && track->visible &&
            track->geometry.intersects(top(diagram->geometry)))
            scene.timeY =
                std::max(scene.timeY, track->geometry.bottom() + 3 - diagram->geometry.top());
        scene.hoverName = osc.hoverName;
        scene.hoverValue = osc.hoverValue;
        scene.hoverAt = osc.hoverAt;
    }
    // One trace per position of a sample: the 24 channels, or an old file's eight positions
    // with the channel each stands for (several may stand for one channel).
    const bool old = osc.file && osc.file->format() == OscFormat::Old;
    const OscLiveWindow& values = old ? osc.positions : osc.window;
    const int positions = old ? osc.file->OSC_Channels() : kChannels;
    const int n = values.samples(positions);
    // The markers of the recording shown, or of the one that runs: its window holds the
    // latest samples taken.
    if (const ElementItem* diagram = itemAt(m_model.registry(Registry::Images), osc.Osc)) {
        const double px = double(diagram->geometry.width()) / scene.samplesAcross;
        const int w = diagram->geometry.width();
        if (osc.file)
            scene.markers = OSC_MarkerLines(osc.markers, osc.first, n, px, w);
        else if (m_file && osc.Start >= 0 && !m_markers.empty())
            scene.markers = OSC_MarkerLines(m_markers, m_file->samplesTaken() - n, n, px, w);
    }
    if (n >= 2)
        for (int c = 1; c <= positions; ++c) {
            const int ch = old ? osc.file->channelAt(c - 1) : c;
            if (ch < 1 || ch > kChannels || !osc.View[size_t(ch)])
                continue;
            const int scale = OSC_ChannelScale(ch);
            OscTrace t;
            t.channel = ch;
            t.color = ctx().colors().OSC_Colors[size_t(ch)];
            t.perUnit =
                OSC_ChannelFactor(ch) / double(OSC_UsableRange(scale, osc.Range[size_t(scale)]));
            t.values.reserve(size_t(n));
            for (int k = 0; k < n; ++k)
                t.values.push_back(values.value(k, c - 1, positions));
            scene.traces.push_back(std::move(t));
        }
    return scene;
}

void OscilloscopeModel::OSC_DrawScales(int i) {
    if (i < 0 || size_t(i) >= m_records.size())
        return;
    const OSC_Record& osc = m_records[size_t(i)];
    auto& images = m_model.registry(Registry::Images);
    for (size_t k = 0; k < osc.Img.size(); ++k) {
        ElementItem* image = itemAt(images, osc.Img[k]);
        if (!image)
            continue;
        const int scale = k < osc.Num.size() ? osc.Num[k] : 0;
        if (!OSC_Scale(scale))
            continue;
        OscScaleScene scene;
        // The user's colour, darkened or lightened just enough to read on the style's page.
        scene.color = readableOn(ctx().colors().OSC_Scale_Colors[size_t(scale)],
                                 Style_Background(ctx().sts().Style));
        const qint32 range = OSC_UsableRange(scale, osc.Range[size_t(scale)]);
        for (int d = 1; d <= 9; ++d)
            scene.texts.push_back(OSC_ScaleText(scale, (range / 10) * d));
        m_model.setScene(*image, std::move(scene), false);
    }
}

void OscilloscopeModel::clicked(const ElementRef& ref) {
    ElementItem* e = m_model.element(ref);
    if (!e || !elementKind(e->type).oscilloscopePart)
        return;
    const int i = int(e->props.readInt(Prop::Counter));
    switch (ElementType(e->type)) {
    case ElementType::OscScaleButton:
        OSC_SwitchScale(i, int(e->props.readInt(Prop::Second)));
        break;
    case ElementType::OscExpand:
        OSC_ZoomBy(i, -5);
        break;
    case ElementType::OscSqueeze:
        OSC_ZoomBy(i, +5);
        break;
    case ElementType::OscShow:
        m_current = i;
        emit channelsWanted();
        break;
    case ElementType::OscLoad:
        if (i >= 0 && size_t(i) < m_records.size() && m_records[size_t(i)].file) {
            OSC_CloseFile(i);
        } else if (!m_recording) {
            m_current = i;
            emit openWanted();
        }
        break;
    default:
        break;
    }
}

void OscilloscopeModel::wheel(const ElementRef& ref, bool up) {
    ElementItem* e = m_model.element(ref);
    if (!e || !elementKind(e->type).oscilloscopePart)
        return;
    const int i = int(e->props.readInt(Prop::Counter));
    if (isType(e->type, ElementType::OscDiagram))
        OSC_ZoomBy(i, up ? -5 : +5);
    else if (isType(e->type, ElementType::OscScale))
        OSC_RangeStep(i, int(e->props.readInt(Prop::Held)), up);
}

// ---------------------------------------------------------------------------------------------
// Recordings shown

bool OscilloscopeModel::OSC_FileShown() const {
    for (const OSC_Record& osc : m_records)
        if (osc.file)
            return true;
    return false;
}

bool OscilloscopeModel::OSC_FeedsBoxes() const {
    return OSC_Shows(m_feed);
}

void OscilloscopeModel::OSC_LoadFile(const QString& path) {
    QString why;
    QString damage;
    if (!loadRecording(path, &why, &damage))
        emit loadProblem(QStringLiteral("MSG_OSC_Not_Loaded"), why);
    else if (!damage.isEmpty())
        emit loadProblem(QStringLiteral("MSG_OSC_Damaged"), damage);
}

bool OscilloscopeModel::loadRecording(const QString& path, QString* why, QString* damage) {
    const int i = m_current;
    if (i < 0 || size_t(i) >= m_records.size())
        return false;
    OSC_Record& osc = m_records[size_t(i)];
    auto& buttons = m_model.registry(Registry::Buttons);
    ElementItem* load = itemAt(buttons, osc.Load);
    if (!load)
        return false;
    auto file = std::make_shared<OscFile>(OscFile::open(path));
    // A file whose header states no period was not written by a recording: nothing in it can
    // be read as samples over time.
    if (file->readable() && file->format() == OscFormat::New && file->OSC_Period() <= 0) {
        if (why)
            *why = ctx().lang.Lang_Text(QStringLiteral("MSG_OSC_Not_Recording")) +
                   QLatin1Char('\n') + path;
        return false;
    }
    if (!file->readable() || file->sampleCount() == 0) {
        if (why)
            *why = file->problems().empty() ? QString() : file->problems().front().detail;
        return false;
    }
    if (damage && !file->problems().empty())
        *damage = file->problems().front().detail;
    osc.file = std::move(file);
    osc.Name = path;
    // A damaged marker file gives what it can; it is said once and left as it is.
    MarkerRead marks = OSC_ReadMarkers(OSC_MarkerPathFor(path));
    if (!marks.problem.isEmpty())
        qCWarning(lcOsc).noquote() << marks.problem;
    osc.markers = std::move(marks.markers);
    clearYardstick(osc);
    load->checked = true; // shows pressed while the file is shown
    emit m_model.elementChanged(load->ref(), ChangedLook);
    if (ElementItem* start = itemAt(buttons, osc.Start)) {
        start->text = ctx().lang.Lang_Text(QStringLiteral("Yardstick"));
        start->checked = false;
        emit m_model.elementChanged(start->ref(), ChangedText | ChangedLook | FitButtonWanted);
    }
    OSC_ShowWindow(i, 0);
    if (m_feed == i) {
        // What the boxes hold came from the file this one replaces: nothing feeds them until
        // the measurer is on the new one.
        m_feed = -1;
        followFlow();
    }
    return true;
}

void OscilloscopeModel::OSC_CloseFile(int i) {
    if (i < 0 || size_t(i) >= m_records.size())
        return;
    OSC_Record& osc = m_records[size_t(i)];
    osc.file.reset();
    osc.markers.clear();
    if (m_feed == i)
        m_feed = -1; // its values stay in the table, but nothing feeds them now
    osc.Name.clear();
    osc.window.clear();
    osc.positions.clear();
    clearYardstick(osc);
    osc.timeText.clear();
    osc.hoverName.clear();
    osc.hoverValue.clear();
    osc.Meter = -1;
    auto& buttons = m_model.registry(Registry::Buttons);
    if (ElementItem* load = itemAt(buttons, osc.Load)) {
        load->checked = false;
        emit m_model.elementChanged(load->ref(), ChangedLook);
    }
    // Its Start shows what a click now does: it stops a recording that runs meanwhile.
    syncStartButtons(false);
    if (ElementItem* track = itemAt(m_model.registry(Registry::TrackBars), osc.Track)) {
        if (ctx().sts().OSC_Scroll)
            track->visible = false;
        emit m_model.elementChanged(track->ref(), ChangedText);
    }
    if (m_current == i)
        m_current = -1;
    OSC_Draw(i);
    followFlow();
    m_model.refresher().RefreshValues();
}

void OscilloscopeModel::OSC_ShowWindow(int i, qint64 first) {
    if (i < 0 || size_t(i) >= m_records.size())
        return;
    OSC_Record& osc = m_records[size_t(i)];
    if (!osc.file)
        return;
    const auto window = osc.file->readWindow(first, osc.Exp);
    osc.first = window.first;
    // The scroll bar goes from the first to the last full window; a file shorter than one
    // window has nothing to scroll.
    if (ElementItem* track = itemAt(m_model.registry(Registry::TrackBars), osc.Track)) {
        track->visible = ctx().sts().OSC_Scroll && osc.file->sampleCount() >= osc.Exp;
        track->barMax =
            int(std::min<qint64>(INT_MAX, std::max<qint64>(0, osc.file->sampleCount() - osc.Exp)));
        track->barValue = int(std::min<qint64>(window.first, track->barMax));
        emit m_model.elementChanged(track->ref(), ChangedText | ChangedBar);
    }
    // The time at the window's right edge; every oscilloscope showing a recording has its own.
    osc.timeText = OSC_TimeText(osc.file->elapsedSeconds(window.first + window.count()));
    osc.window.clear();
    osc.positions.clear();
    // Every window is read as the 24 channels; an old file's positions go to their channels,
    // and are kept as they are too, to be drawn each.
    const bool old = osc.file->format() == OscFormat::Old;
    for (qint64 s = 0; s < window.count(); ++s) {
        OscSample sample{};
        for (int c = 0; c < window.channels; ++c) {
            const int channel = osc.file->channelAt(c);
            if (channel >= 1 && channel <= kChannels)
                sample[size_t(channel - 1)] = window.at(s, c);
        }
        osc.window.push(sample.data(), kChannels, osc.Exp);
        if (old)
            osc.positions.push(&window.values[size_t(s * window.channels)], window.channels,
                               osc.Exp);
    }
    osc.lineText = yardstickText(i); // the width of a sample may have changed
    OSC_Draw(i);
}

void OscilloscopeModel::trackMoved(const ElementRef& ref, int value) {
    ElementItem* e = m_model.element(ref);
    if (!e || !isType(e->type, ElementType::OscTrack))
        return;
    e->barValue = value;
    const int i = int(e->props.readInt(Prop::Counter));
    OSC_ShowWindow(i, value);
    // The measurer stays where it was and shows the column now under it.
    if (OSC_Shows(i) && m_records[size_t(i)].Meter >= 0)
        moveMeterTo(i, m_records[size_t(i)].meterColumn);
}

void OscilloscopeModel::clearYardstick(OSC_Record& osc) {
    osc.Line_1 = -1;
    osc.Line_2 = -1;
    osc.lineText.clear();
}

} // namespace vodash
