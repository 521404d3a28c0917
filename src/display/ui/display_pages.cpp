#include "display/ui/display_pages.h"

#include "display/channels.h"
#include "display/default_layout.h"
#include "display/page_handover.h"
#include "display/rendering.h"
#include "display/ui/element_paint.h"
#include "editor/align.h"
#include "features/fuel_calculator.h"
#include "features/gls.h"
#include "settings/contrast.h"
#include "settings/ini_file.h"
#include "settings/ui/style.h"
#include "shell/program.h"

#include <QFile>
#include <QFontMetrics>
#include <QLoggingCategory>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>

Q_LOGGING_CATEGORY(lcDisplay, "vodash.display", QtWarningMsg)

namespace vodash {

namespace {

// The language texts stay open while many of them are read (each read would load them anew).
class LangOpen {
public:
    explicit LangOpen(Language& lang) : m_lang(lang), m_opened(!lang.isLoaded()) {
        if (m_opened)
            m_lang.Lang_Load();
    }
    ~LangOpen() {
        if (m_opened)
            m_lang.Lang_Free();
    }
    LangOpen(const LangOpen&) = delete;
    LangOpen& operator=(const LangOpen&) = delete;

private:
    Language& m_lang;
    bool m_opened;
};

template <typename T> T* entry(const std::vector<T*>& list, int index) {
    return index >= 0 && size_t(index) < list.size() ? list[size_t(index)] : nullptr;
}

QRect setRect(const PropertyList& p, int set) {
    const int base = 10 * set;
    return QRect(int(p.readInt(base + 3)), int(p.readInt(base + 4)), int(p.readInt(base + 1)),
                 int(p.readInt(base + 2)));
}

} // namespace

DisplayPages::DisplayPages(Program& program, DisplayPlaces places)
    : m_program(program), m_places(std::move(places)) {
    ProgramHooks& h = program.Hooks;
    h.RefreshValues = [this] { RefreshValues(); };
    h.Layout_Startup = [this] { Layout_Startup(); };
    h.Align_Rescale = [this] { Align_Rescale(); };
    h.Align_FitAll = [this] { Align_Refit(); };
    h.FuelMix_Reset = [this] { FuelMix_Reset(); };
    h.ResetToDefault = [this] { ResetToDefault(); };
    h.ClearLayoutFile = [this] {
        QFile::remove(m_program.paths().layoutFile);
        ClearLayout();
    };
    h.Align_FitBoth = [this] {
        Align_FitPage(m_places.tabs->currentIndex() + 1);
        Align_FitPage(0);
        storeReferenceSizes();
    };
}

DisplayPages::~DisplayPages() {
    ProgramHooks& h = m_program.Hooks;
    h.RefreshValues = nullptr;
    h.Layout_Startup = nullptr;
    h.Align_Rescale = nullptr;
    h.Align_FitAll = nullptr;
    h.FuelMix_Reset = nullptr;
    h.ResetToDefault = nullptr;
    h.ClearLayoutFile = nullptr;
    h.Align_FitBoth = nullptr;
}

QWidget* DisplayPages::container(int page) const {
    if (page == 0)
        return m_places.bottom;
    return m_places.scroll[size_t(containerPage(page) - 1)]->widget();
}

int DisplayPages::boxCount() const {
    return int(std::count_if(GEN_Boxes.begin(), GEN_Boxes.end(), [](GenBox* b) { return b; }));
}

// ---------------------------------------------------------------------------------------------
// Creation

void DisplayPages::LoadLayout() {
    const QString path = m_program.paths().layoutFile;
    if (!QFile::exists(path))
        return;
    cacheTexts();
    Layout layout;
    if (!Layout_Load(path, &layout, m_program.STS.FNT_Color)) {
        qCWarning(lcDisplay) << "layout file could not be read:" << path;
        return;
    }
    for (const LayoutBox& lb : layout.boxes)
        buildBox(lb);
    if (boxCount() > 0) {
        RefreshValues();
        SetCaptions();
        FitFonts();
    }
    keepStripBoxesClear();
    m_live = dataFlow();
    markLive(); // the new elements
    updatePageHeights();
    storeReferenceSizes();
    emit layoutChanged();
}

void DisplayPages::applyGeometry(QWidget* w, PropertyList& props,
                                 const std::array<Geometry, 3>& set, int owner) {
    const Geometry& g = set[1];
    w->setGeometry(g.x, g.y, g.width, g.height);
    props.writeInt(0, owner);
    for (int s = 1; s <= 2; ++s) {
        const Geometry& gs = set[size_t(s)];
        props.writeInt(10 * s + 1, gs.width);
        props.writeInt(10 * s + 2, gs.height);
        props.writeInt(10 * s + 3, gs.x);
        props.writeInt(10 * s + 4, gs.y);
    }
}

void DisplayPages::buildBox(const LayoutBox& lb) {
    const int b = int(GEN_Boxes.size());
    const int page = containerPage(lb.page);
    auto* box = new GenBox(b, lb.channel, container(page));
    GEN_Boxes.push_back(box);
    applyGeometry(box, box->props, lb.set, b);
    box->props.writeInt(0, page);
    if (lb.channel == kOscilloscopeChannel) {
        OSC_Record osc;
        osc.Exp = lb.expand;
        osc.Box = b;
        osc.View = lb.view;
        osc.Range = lb.range;
        OSC_Records.push_back(osc);
    }
    for (const LayoutElement& le : lb.elements)
        buildElement(box, le);
    box->show();
}

void DisplayPages::buildElement(GenBox* box, const LayoutElement& le) {
    const int type = le.type;
    const int b = box->number();
    const QFont font = programFont(m_program.STS);
    QWidget* w = nullptr;
    GenElement* e = nullptr;
    int index = -1;
    if (elementIsText(type)) {
        index = int(GEN_Texts.size());
        auto* t = new GenText(box, type, index, font);
        GEN_Texts.push_back(t);
        t->props.writeInt(1, le.color);
        t->setTextColor(readableOn(le.color, Style_Background(m_program.STS.Style)));
        if (type == 1)
            t->setWordWrap(true);
        w = t;
        e = t;
    } else if (elementIsBar(type)) {
        index = int(GEN_Bars.size());
        const qint32 max =
            GEN_Channels::valid(box->channel()) ? m_program.Device.Channels[box->channel()].Max : 1;
        auto* bar = new GenBar(box, type, index, max);
        GEN_Bars.push_back(bar);
        w = bar;
        e = bar;
    } else if (type == 13) {
        index = int(GEN_Timers.size());
        auto* timer = new GenTimer(box, index, m_program.scheduler());
        GEN_Timers.push_back(timer);
        box->elements.push_back({13, index});
        return;
    } else if (elementIsButton(type)) {
        index = int(GEN_Buttons.size());
        auto* button = new GenButton(box, type, index, font);
        GEN_Buttons.push_back(button);
        button->props.writeInt(1, le.color);
        button->setTextColor(readableOn(le.color, Style_Background(m_program.STS.Style)));
        w = button;
        e = button;
    } else if (type == 36) {
        index = int(GEN_TrackBars.size());
        auto* track = new GenTrack(box, type, index);
        GEN_TrackBars.push_back(track);
        w = track;
        e = track;
    } else if (elementIsImage(type)) {
        index = int(GEN_Images.size());
        auto* image = new GenImage(box, type, index);
        GEN_Images.push_back(image);
        if (type == 32)
            image->props.writeInt(5, le.scale);
        else if (type != 0)
            image->props.writeInt(1, le.color != 0 ? le.color : m_program.STS.FNT_Color);
        w = image;
        e = image;
    } else {
        return; // nothing is built for this type
    }
    applyGeometry(w, e->props, le.set, b);
    if (type == 4)
        e->props.writeInt(5, kFreshMinimum);
    if (box->channel() == kOscilloscopeChannel && !OSC_Records.empty())
        bindOscilloscope(OSC_Records.back(), int(OSC_Records.size()) - 1, type, index, le, *e);
    if (auto* image = dynamic_cast<GenImage*>(w)) {
        if (type == 0)
            image->setPicture(loadPicture(image->size(), m_program.paths().logoPicture));
        else
            drawIdle(image);
    }
    box->elements.push_back({type, index});
    if (type != 36)
        w->show();
}

void DisplayPages::bindOscilloscope(OSC_Record& osc, int number, int type, int index,
                                    const LayoutElement& le, GenElement& e) {
    // Buttons, pictures and the scroll bar of an oscilloscope box know their oscilloscope.
    if (!elementIsButton(type) && !elementIsImage(type) && type != 36)
        return;
    e.props.writeInt(6, number);
    switch (type) {
    case 30:
        osc.Osc = index;
        break;
    case 32:
        osc.Img.push_back(index);
        osc.Num.push_back(le.scale);
        e.props.writeInt(7, qint64(osc.Img.size()) - 1);
        break;
    case 33:
        osc.Btn.push_back(index);
        e.props.writeInt(7, qint64(osc.Btn.size()) - 1);
        break;
    case 36:
        osc.Track = index;
        break;
    case 37:
        osc.Start = index;
        break;
    case 38:
        osc.Load = index;
        break;
    case 39:
        osc.Show = index;
        break;
    default:
        break;
    }
}

void DisplayPages::ClearLayout() {
    for (GenTimer* t : GEN_Timers)
        if (t)
            t->timer().stop();
    for (GenBox* b : GEN_Boxes)
        delete b; // its elements go with it
    GEN_Texts.clear();
    GEN_Bars.clear();
    GEN_Images.clear();
    GEN_Buttons.clear();
    GEN_TrackBars.clear();
    GEN_Timers.clear();
    GEN_Boxes.clear();
    OSC_Records.clear();
    updatePageHeights();
    emit layoutChanged();
}

void DisplayPages::DeleteBox(int number) {
    GenBox* box = entry(GEN_Boxes, number);
    if (!box)
        return;
    for (const ElementRef& r : box->elements) {
        switch (r.type) {
        case 13:
            if (GenTimer* t = entry(GEN_Timers, r.index)) {
                t->timer().stop();
                GEN_Timers[size_t(r.index)] = nullptr;
            }
            break;
        default:
            if (elementIsText(r.type) && entry(GEN_Texts, r.index))
                GEN_Texts[size_t(r.index)] = nullptr;
            else if (elementIsBar(r.type) && entry(GEN_Bars, r.index))
                GEN_Bars[size_t(r.index)] = nullptr;
            else if (elementIsButton(r.type) && entry(GEN_Buttons, r.index))
                GEN_Buttons[size_t(r.index)] = nullptr;
            else if (r.type == 36 && entry(GEN_TrackBars, r.index))
                GEN_TrackBars[size_t(r.index)] = nullptr;
            else if (elementIsImage(r.type) && entry(GEN_Images, r.index))
                GEN_Images[size_t(r.index)] = nullptr;
            break;
        }
    }
    GEN_Boxes[size_t(number)] = nullptr;
    delete box;
    emit layoutChanged();
}

void DisplayPages::ReloadLayout() {
    ClearLayout();
    LoadLayout();
    m_program.Event_Add(14, 200);
}

void DisplayPages::ResetToDefault() {
    if (!GEN_Boxes.empty())
        ClearLayout();
    QString error;
    if (!WriteDefaultLayout(m_program.paths().layoutFile, m_program.STS, &error)) {
        qCWarning(lcDisplay) << "default layout not written:" << error;
        showSaveError();
    }
    LoadLayout();
    Align_FitAll();
}

void DisplayPages::Layout_Startup() {
    const Paths& paths = m_program.paths();
    // A layout file that is there yet gives not one box is the user's, damaged: it is kept aside
    // (never written over with an empty layout) and the default layout takes its place.
    QString kept;
    if (Layout_FileState(paths.layoutFile) == LayoutFileState::Unreadable) {
        QString error;
        kept = Layout_SetAside(paths.layoutFile, m_program.clock().now(), &error);
        if (kept.isEmpty()) {
            qCWarning(lcDisplay) << "unreadable layout file left as it is:" << error;
            return; // nothing loaded, so nothing is written over it at close
        }
    }
    if (!QFile::exists(paths.settingsFile) || !QFile::exists(paths.layoutFile)) {
        QString error;
        if (!WriteDefaultLayout(paths.layoutFile, m_program.STS, &error)) {
            qCWarning(lcDisplay) << "default layout not written:" << error;
            showSaveError();
        }
    }
    LoadLayout();
    storeReferenceSizes();
    if (!m_program.STS.Run_Loc[1])
        Align_FitAll();
    m_startupDone = true;
    if (!kept.isEmpty())
        showWhenFree(Layout_SetAsideText(kept));
}

void DisplayPages::showWhenFree(const QString& text) {
    // A message already up (the connecting message of an automatic connection) is not cut
    // short: the notice follows once the overlay is free.
    m_notice = text;
    auto show = [this] {
        if (m_program.messages().visible())
            return;
        if (m_noticeTimer)
            m_noticeTimer->stop();
        m_program.MSG_Show(false, 5, m_notice, m_program.color(Msg_Warning));
    };
    if (!m_program.messages().visible()) {
        show();
        return;
    }
    m_noticeTimer = m_program.scheduler().createTimer(show);
    m_noticeTimer->start(500);
}

GenElement* DisplayPages::element(const ElementRef& r) const {
    if (elementIsText(r.type))
        return entry(GEN_Texts, r.index);
    if (elementIsBar(r.type))
        return entry(GEN_Bars, r.index);
    if (r.type == 13)
        return entry(GEN_Timers, r.index);
    if (elementIsButton(r.type))
        return entry(GEN_Buttons, r.index);
    if (r.type == 36)
        return entry(GEN_TrackBars, r.index);
    if (elementIsImage(r.type))
        return entry(GEN_Images, r.index);
    return nullptr;
}

QWidget* DisplayPages::elementWidget(const ElementRef& r) const {
    return r.type == 13 ? nullptr : dynamic_cast<QWidget*>(element(r));
}

// ---------------------------------------------------------------------------------------------
// Captions and fonts

void DisplayPages::cacheTexts() {
    Language& lang = m_program.lang();
    const LangOpen open(lang);
    m_texts.diesel = lang.Lang_Text(QStringLiteral("Diesel"));
    m_texts.gas = lang.Lang_Text(QStringLiteral("Gas"));
    m_texts.litre = lang.Lang_Text(QStringLiteral("DIM_L"));
    m_texts.averaging = {lang.Lang_Text(QStringLiteral("Averaging")),
                         lang.Lang_Text(QStringLiteral("Averaging_Short"))};
}

void DisplayPages::SetCaptions() {
    Language& lang = m_program.lang();
    const LangOpen open(lang);
    cacheTexts();
    const ChannelTextContext ctx{lang, m_program.Flags.Link_Active,
                                 m_program.Device.Config.Cut_Off_Flags};
    for (GenBox* box : GEN_Boxes) {
        if (!box)
            continue;
        const int c = box->channel();
        for (const ElementRef& r : box->elements) {
            if (r.type == 1 || r.type == 2) {
                if (GenText* t = entry(GEN_Texts, r.index))
                    t->setText(r.type == 1 ? GEN_LongCaption(c, ctx) : GEN_ShortCaption(c, ctx));
            } else if (elementIsButton(r.type)) {
                GenButton* b = entry(GEN_Buttons, r.index);
                if (!b)
                    continue;
                switch (r.type) {
                case 6:
                case 18:
                    b->setText(lang.Lang_Text(QStringLiteral("Averaging")));
                    break;
                case 33:
                    b->setText(lang.Lang_Text(QStringLiteral("Scale")));
                    break;
                case 34:
                    b->setText(QStringLiteral("< >"));
                    break;
                case 35:
                    b->setText(QStringLiteral("> <"));
                    break;
                case 37:
                    b->setText(lang.Lang_Text(QStringLiteral("Start")));
                    break;
                case 38:
                    b->setText(lang.Lang_Text(QStringLiteral("Load")));
                    break;
                case 39:
                    b->setText(lang.Lang_Text(QStringLiteral("Show")));
                    break;
                default:
                    break;
                }
                fitButton(b);
            }
        }
    }
}

void DisplayPages::fitText(GenText* t) {
    if (t->type == 1 || t->type == 2)
        t->setPointSize(bestFontSize(t->textFont(), t->text(), t->size(), t->pointSize()));
    else
        t->setPointSize(
            fitFontSize(t->textFont(), QStringLiteral("00000"), t->size(), m_program.STS.FNT_Size));
}

void DisplayPages::fitButton(GenButton* b) {
    // A caption is fitted to the room inside the button's frame and padding, starting from the
    // program's font size, so it is never cut off.
    const QSize room(std::max(1, b->width() - 8), std::max(1, b->height() - 2));
    QFont f = programFont(m_program.STS);
    int size = fitFontSize(f, b->text(), room, m_program.STS.FNT_Size);
    // Small buttons go below the usual smallest size, as text elements do, rather than cut
    // their caption.
    for (; size > 3; --size) {
        f.setPointSize(size);
        const QSize text = QFontMetrics(f).size(Qt::TextSingleLine, b->text());
        if (text.width() <= room.width() && text.height() <= room.height())
            break;
    }
    b->setPointSize(size);
}

void DisplayPages::FitFonts() {
    const QFont font = programFont(m_program.STS);
    for (GenText* t : GEN_Texts)
        if (t) {
            t->setBaseFont(font);
            fitText(t);
        }
    for (GenImage* i : GEN_Images)
        if (i && i->type == 0)
            i->setPicture(loadPicture(i->size(), m_program.paths().logoPicture));
    for (GenButton* b : GEN_Buttons)
        if (b)
            fitButton(b);
}

void DisplayPages::GLS_Captions() {
    Language& lang = m_program.lang();
    const LangOpen open(lang);
    const ChannelTextContext ctx{lang, m_program.Flags.Link_Active,
                                 m_program.Device.Config.Cut_Off_Flags};
    const QString suffix =
        GLS_CaptionSuffix(m_program.Device.Config.GLS_Type, m_program.STS.GLS_Dim,
                          lang.Lang_Text(QStringLiteral("DIM_Bar")));
    const qint32 max = m_program.Device.Channels[15].Max;
    for (GenBox* box : GEN_Boxes) {
        if (!box || box->channel() != 15)
            continue;
        for (const ElementRef& r : box->elements) {
            if (r.type == 1 || r.type == 2) {
                if (GenText* t = entry(GEN_Texts, r.index)) {
                    t->setText((r.type == 1 ? GEN_LongName(15, ctx) : GEN_ShortName(15, ctx)) +
                               suffix);
                    fitText(t);
                }
            } else if (elementIsBar(r.type)) {
                if (GenBar* b = entry(GEN_Bars, r.index))
                    b->setRange(0, max > 0 ? max : 1);
            }
        }
    }
}

void DisplayPages::FCC_Captions() {
    Language& lang = m_program.lang();
    const LangOpen open(lang);
    const ChannelTextContext ctx{lang, m_program.Flags.Link_Active,
                                 m_program.Device.Config.Cut_Off_Flags};
    const QString unit = lang.Lang_Text((m_program.Device.Config.Cut_Off_Flags & 32)
                                            ? QStringLiteral("DIM_L_m3_100km")
                                            : QStringLiteral("DIM_L_m3_H"));
    for (GenBox* box : GEN_Boxes) {
        if (!box || box->channel() < 17 || box->channel() > 19)
            continue;
        for (const ElementRef& r : box->elements)
            if (r.type == 1 || r.type == 2)
                if (GenText* t = entry(GEN_Texts, r.index)) {
                    const int c = box->channel();
                    t->setText((r.type == 1 ? GEN_LongName(c, ctx) : GEN_ShortName(c, ctx)) +
                               QStringLiteral(", ") + unit);
                    fitText(t);
                }
    }
}

void DisplayPages::FuelMix_Reset() {
    for (GenBox* box : GEN_Boxes) {
        if (!box || box->channel() != 16)
            continue;
        for (const ElementRef& r : box->elements)
            if (r.type == 16)
                if (GenImage* i = entry(GEN_Images, r.index))
                    i->props.writeInt(6, 0);
    }
}

// ---------------------------------------------------------------------------------------------
// Refresh

bool DisplayPages::dataFlow() const {
    return m_program.Flags.Link_Active;
}

void DisplayPages::setLive(bool live) {
    if (live == m_live)
        return;
    m_live = live;
    markLive();
}

void DisplayPages::markLive() {
    const bool live = m_live;
    // Readings without data flowing (before the first answer, after a lost line) are drawn
    // muted so that nobody takes them for live values; captions and buttons stay as they are.
    const Argb muted = Style_Muted(m_program.STS.Style);
    for (GenText* t : GEN_Texts)
        if (t)
            t->setMuted(!live && t->type != 1 && t->type != 2, muted);
    for (GenBar* b : GEN_Bars)
        if (b)
            b->setMuted(!live, muted);
    for (GenImage* i : GEN_Images)
        if (i)
            i->setMuted(!live && ((i->type >= 9 && i->type <= 12) || i->type == 16));
}

void DisplayPages::RefreshValues() {
    setLive(dataFlow());
    for (GenBox* box : GEN_Boxes)
        if (box)
            refreshBox(box);
}

void DisplayPages::refreshBox(GenBox* box) {
    DeviceState& dev = m_program.Device;
    const int c = box->channel();
    const bool valid = GEN_Channels::valid(c);
    const qint32 v = valid ? dev.Channels[c].Value : 0;
    const qint32 max = valid ? dev.Channels[c].Max : 0;
    const bool flow = dataFlow();
    const bool level = c == 15;
    const bool usable = !level || GLS_Usable(dev);
    const bool gasMode = (dev.ECU_Mode & 4) != 0;
    const Argb accent = Style_Accent(m_program.STS.Style);
    Language& lang = m_program.lang();
    auto valueText = [&](qint32 raw) {
        return ValueText(c, raw, usable, usable ? QString() : SWL_StateText(dev, lang));
    };
    const FuelSource source = m_program.Flags.Link_Active ? FuelSource::Link : FuelSource::None;
    auto fuelFigures = [&] {
        FuelFigures f =
            Fuel_Figures(source, gasMode, dev.Channels[16].Value, dev.Channels[17].Value,
                         dev.Channels[18].Value, dev.Channels[19].Value);
        if (source == FuelSource::Link) {
            const int at = findElement(box->elements, 18);
            GenButton* b = at >= 0 ? entry(GEN_Buttons, at) : nullptr;
            if (b && FCC_AveragingStarted(b->hintList))
                FCC_AveragedFigures(b->hintList, gasMode, &f.gas, &f.diesel);
        }
        return f;
    };

    for (size_t k = 0; k < box->elements.size(); ++k) {
        const ElementRef r = box->elements[k];
        switch (r.type) {
        case 3: {
            GenText* t = entry(GEN_Texts, r.index);
            if (!t)
                break;
            qint32 shown = v;
            const int at = findElement(box->elements, 6);
            GenButton* avg = at >= 0 ? entry(GEN_Buttons, at) : nullptr;
            if (avg)
                shown = Average_Step(avg->hintList, avg->isChecked(), flow, v);
            t->setText(valueText(shown));
            if (level) {
                t->setWordWrap(!usable);
                t->setPointSize(t->fittedPointSize(m_program.STS.FNT_Size) + 4);
            }
            break;
        }
        case 4:
        case 5: {
            GenText* t = entry(GEN_Texts, r.index);
            if (!t)
                break;
            if (!flow) {
                t->setText(r.type == 4 ? QStringLiteral("Min") : QStringLiteral("Max"));
                break;
            }
            if (level) {
                t->setVisible(usable);
                if (!usable)
                    break;
            }
            const qint32 shown = r.type == 4 ? Min_Step(t->props, v) : Max_Step(t->props, v);
            t->setText(valueText(shown));
            break;
        }
        case 7:
        case 8:
            if (GenBar* b = entry(GEN_Bars, r.index))
                b->setPosition(v);
            break;
        case 9:
        case 10: {
            GenImage* i = entry(GEN_Images, r.index);
            if (!i)
                break;
            if (!flow) {
                drawIdle(i);
                break;
            }
            const int size = r.type == 9 ? i->width() : i->height();
            const PeakBar bar = PeakBar_Step(i->props, v, max, size, usable);
            const Argb held = m_program.color(Max_CurrData);
            i->setDrawing(
                [=, this](QPainter& p, QSize sz) {
                    paintPeakBar(p, sz, r.type, i->color(), bar, m_program.color(Max_CurrData),
                                 accent);
                },
                false,
                pictureKey(r.type, i->color(), bar.length, bar.marker.has_value(),
                           bar.marker.value_or(0.0), held, accent));
            break;
        }
        case 11: {
            GenImage* i = entry(GEN_Images, r.index);
            if (!i)
                break;
            if (!flow) {
                drawIdle(i);
                break;
            }
            Trend_Step(i->hint, c, v, max);
            const TrendHistory h = Trend_Parse(i->hint);
            i->setDrawing([=, this](QPainter& p, QSize sz) {
                paintTrend(p, sz, &h, i->color(), false, accent);
            });
            break;
        }
        case 12: {
            GenImage* i = entry(GEN_Images, r.index);
            if (!i)
                break;
            drawRangeBar(i, v, flow);
            break;
        }
        case 14:
        case 15:
        case 17: {
            GenText* t = entry(GEN_Texts, r.index);
            if (!t)
                break;
            const qint32 ch16 = dev.Channels[16].Value;
            const FuelFigures f = fuelFigures();
            if (r.type == 14)
                t->setText(Fuel_Title(source, gasMode, ch16, m_texts.diesel, m_texts.gas));
            else if (r.type == 15)
                t->setText(Fuel_Shares(source, gasMode, ch16, f));
            else
                t->setText(Fuel_Consumption(source, gasMode, ch16, f, m_texts.litre));
            break;
        }
        case 16: {
            GenImage* i = entry(GEN_Images, r.index);
            if (!i)
                break;
            const FuelColumns cols = Fuel_Picture(i->props, fuelFigures(), i->size());
            const Argb diesel = m_program.color(RC_Petrol);
            const Argb gas = m_program.color(RC_Gas);
            i->setDrawing(
                [=, this](QPainter& p, QSize sz) {
                    paintFuelMix(p, sz, cols, m_program.color(RC_Petrol), m_program.color(RC_Gas),
                                 accent);
                },
                false,
                pictureKey(cols.diesel.x(), cols.diesel.y(), cols.diesel.width(),
                           cols.diesel.height(), cols.gas.x(), cols.gas.y(), cols.gas.width(),
                           cols.gas.height(), diesel, gas, accent));
            break;
        }
        case 18: {
            if (!m_program.Flags.Link_Active)
                break;
            // Only the first averaging button of the box counts, with the timer built for it.
            const auto first = std::find_if(box->elements.begin(), box->elements.end(),
                                            [](const ElementRef& e) { return e.type == 18; });
            if (first - box->elements.begin() != std::ptrdiff_t(k))
                break;
            GenButton* b = entry(GEN_Buttons, r.index);
            GenTimer* timer = nullptr;
            if (k + 1 < box->elements.size() && box->elements[k + 1].type == 13)
                timer = entry(GEN_Timers, box->elements[k + 1].index);
            if (!b)
                break;
            const bool fresh = b->hintList.toText().isEmpty();
            const QString caption =
                FCC_AveragingStep(b->hintList, b->isChecked(), gasMode, dev.Channels[17].Value,
                                  dev.Channels[18].Value, dev.Channels[19].Value,
                                  timer ? timer->tag : 0, m_texts.averaging);
            if (timer) {
                if (!b->isChecked()) {
                    timer->timer().stop();
                } else if (fresh) {
                    timer->tag = 0;
                    timer->timer().start(1000);
                }
            }
            if (caption != b->text()) {
                b->setText(caption);
                fitButton(b);
            }
            break;
        }
        default:
            break;
        }
    }
}

void DisplayPages::drawRangeBar(GenImage* i, qint32 v, bool flow) {
    const int c = i->channel;
    const bool inTable = c >= 1 && c <= 14;
    const STS_Record& s = m_program.STS;
    const qint32 max = GEN_Channels::valid(c) ? m_program.Device.Channels[c].Max : 0;
    const auto bar = RangeBar_Layout(c, v, max, inTable ? s.OMR_Min[size_t(c)] : 0,
                                     inTable ? s.OMR_Max[size_t(c)] : 0, i->size(), flow);
    const RangeColours colours{m_program.color(OMR_Optimal), m_program.color(OMR_Over),
                               m_program.color(OMR_CurrOptim), m_program.color(OMR_CurrOver)};
    const Argb accent = Style_Accent(s.Style);
    QByteArray picture = pictureKey(bar.has_value(), colours.optimal, colours.over,
                                    colours.currentOptimal, colours.currentOver, accent);
    if (bar)
        picture += pictureKey(bar->vertical, bar->inside, bar->range.x(), bar->range.y(),
                              bar->range.width(), bar->range.height(), bar->marker.x(),
                              bar->marker.y(), bar->marker.width(), bar->marker.height());
    i->setDrawing([=](QPainter& p, QSize size) { paintRangeBar(p, size, bar, colours, accent); },
                  !flow, picture);
}

void DisplayPages::drawIdle(GenImage* i) {
    const Argb accent = Style_Accent(m_program.STS.Style);
    switch (i->type) {
    case 9:
    case 10: {
        PropertyList scratch;
        const int size = i->type == 9 ? i->width() : i->height();
        const PeakBar bar = PeakBar_Step(scratch, 50, 100, size, false);
        i->setDrawing(
            [=, this](QPainter& p, QSize sz) {
                paintPeakBar(p, sz, i->type, i->color(), bar, 0, accent);
            },
            true);
        break;
    }
    case 11:
        i->setDrawing(
            [=, this](QPainter& p, QSize sz) {
                paintTrend(p, sz, nullptr, i->color(), false, accent);
            },
            true);
        break;
    case 12:
        drawRangeBar(i, 0, false);
        break;
    case 16: {
        PropertyList scratch;
        const FuelColumns cols = Fuel_Picture(scratch, FuelFigures{}, i->size());
        i->setDrawing(
            [=, this](QPainter& p, QSize sz) {
                paintFuelMix(p, sz, cols, m_program.color(RC_Petrol), m_program.color(RC_Gas),
                             accent);
            },
            true);
        break;
    }
    default: {
        // Oscilloscope parts are drawn by the oscilloscope; until then they stay empty.
        i->setDrawing(nullptr);
        break;
    }
    }
}

// ---------------------------------------------------------------------------------------------
// Writing

LayoutBox DisplayPages::toLayoutBox(GenBox* box, bool storeBack) {
    auto geometryOf = [storeBack](QWidget* w, PropertyList& p) {
        std::array<Geometry, 3> set{};
        const QRect g = w->geometry();
        set[1] = {g.width(), g.height(), g.x(), g.y()};
        Geometry two;
        two.width = p.readInt(21) >= 0 ? int(p.readInt(21)) : g.width();
        two.height = p.readInt(22) >= 0 ? int(p.readInt(22)) : g.height();
        two.x = p.readInt(23) >= 0 ? int(p.readInt(23)) : g.x();
        two.y = p.readInt(24) >= 0 ? int(p.readInt(24)) : g.y();
        set[2] = two;
        if (storeBack)
            for (int s = 1; s <= 2; ++s) {
                p.writeInt(10 * s + 1, set[size_t(s)].width);
                p.writeInt(10 * s + 2, set[size_t(s)].height);
                p.writeInt(10 * s + 3, set[size_t(s)].x);
                p.writeInt(10 * s + 4, set[size_t(s)].y);
            }
        return set;
    };
    LayoutBox lb;
    lb.channel = box->channel();
    lb.page = box->page();
    lb.set = geometryOf(box, box->props);
    for (const OSC_Record& o : OSC_Records)
        if (o.Box == box->number()) {
            lb.expand = o.Exp;
            lb.view = o.View;
            lb.range = o.Range;
        }
    for (const ElementRef& r : box->elements) {
        LayoutElement le;
        le.type = r.type;
        if (r.type == 13) {
            lb.elements.push_back(le);
            continue;
        }
        GenElement* e = element(r);
        QWidget* w = elementWidget(r);
        if (!e || !w)
            continue;
        le.color = Argb(e->props.readInt(1));
        if (r.type == 32)
            le.scale = int(e->props.readInt(5));
        le.set = geometryOf(w, e->props);
        lb.elements.push_back(le);
    }
    return lb;
}

bool DisplayPages::SaveLayout() {
    Layout layout;
    for (GenBox* box : GEN_Boxes)
        if (box)
            layout.boxes.push_back(toLayoutBox(box, true));
    QString error;
    if (Layout_Save(m_program.paths().layoutFile, layout, &error))
        return true;
    qCWarning(lcDisplay) << "layout not saved:" << error;
    showSaveError();
    return false;
}

bool DisplayPages::SaveBox(int number) {
    GenBox* box = entry(GEN_Boxes, number);
    if (!box)
        return false;
    QString error;
    if (Layout_SaveBox(m_program.paths().layoutFile, toLayoutBox(box, false), number, &error))
        return true;
    qCWarning(lcDisplay) << "box not saved:" << error;
    showSaveError();
    return false;
}

void DisplayPages::showSaveError() {
    m_program.MSG_Show(true, 5, QStringLiteral("MSG_Cannot_Save_File"), m_program.color(Msg_Error));
}

// ---------------------------------------------------------------------------------------------
// Fitting

void DisplayPages::BoxRelayout(GenBox* box, QSize size, bool save) {
    const QRect stored = setRect(box->props, 1);
    std::vector<QRect> storedElements;
    std::vector<QWidget*> widgets;
    for (const ElementRef& r : box->elements) {
        QWidget* w = elementWidget(r);
        GenElement* e = element(r);
        if (!w || !e)
            continue;
        widgets.push_back(w);
        storedElements.push_back(setRect(e->props, 1));
    }
    const std::vector<QRect> scaled = vodash::BoxRelayout(size, stored.size(), storedElements);
    for (size_t i = 0; i < widgets.size() && i < scaled.size(); ++i)
        widgets[i]->setGeometry(scaled[i]);
    box->resize(size);
    for (QWidget* w : widgets) {
        if (auto* i = dynamic_cast<GenImage*>(w)) {
            if (i->type == 0)
                i->setPicture(loadPicture(i->size(), m_program.paths().logoPicture));
            else if (!dataFlow())
                drawIdle(i); // with data flowing the live picture stays: it scales with the
                             // element until the next answer draws it anew
        } else if (auto* t = dynamic_cast<GenText*>(w)) {
            t->setPointSize(bestFontSize(t->textFont(), t->text(), t->size(), t->pointSize()));
        } else if (auto* b = dynamic_cast<GenButton*>(w)) {
            fitButton(b);
        }
    }
    if (save)
        SaveBox(box->number());
}

QSizeF DisplayPages::stripSize() const {
    const int rc = m_places.rcStripWidth ? m_places.rcStripWidth() : 0;
    return QSizeF(m_places.bottom->width() - rc, m_places.bottom->height());
}

void DisplayPages::keepStripBoxesClear() {
    // A layout fitted for a wider window would put strip boxes under the switch unit, where
    // they would cover it: they move left of it, and shrink only when they must.
    const int room = int(stripSize().width());
    if (room <= 0)
        return;
    for (GenBox* box : GEN_Boxes) {
        if (!box || box->page() != 0 || box->geometry().right() < room)
            continue;
        const int width = std::min(box->width(), room);
        box->move(std::max(0, room - width), box->y());
        if (width != box->width())
            BoxRelayout(box, QSize(width, box->height()), false);
    }
}

void DisplayPages::storeReferenceSizes() {
    m_refPage = QSizeF(m_places.tabs->size());
    m_refStrip = stripSize();
    m_refBoxes.assign(GEN_Boxes.size(), QRectF());
    for (size_t i = 0; i < GEN_Boxes.size(); ++i)
        if (GEN_Boxes[i])
            m_refBoxes[i] = QRectF(GEN_Boxes[i]->geometry());
}

void DisplayPages::Align_Rescale() {
    if (GEN_Boxes.empty() || m_refPage.isEmpty() || m_refStrip.isEmpty() ||
        m_refBoxes.size() != GEN_Boxes.size()) {
        storeReferenceSizes();
        return;
    }
    const QSizeF page(m_places.tabs->size());
    const QSizeF strip = stripSize();
    if (page.isEmpty() || strip.isEmpty())
        return; // nothing to scale to (a window being built or hidden)
    const double sxP = page.width() / m_refPage.width();
    const double syP = page.height() / m_refPage.height();
    const double sxS = strip.width() / m_refStrip.width();
    const double syS = strip.height() / m_refStrip.height();
    std::vector<GenBox*> changed;
    for (size_t i = 0; i < GEN_Boxes.size(); ++i) {
        GenBox* box = GEN_Boxes[i];
        if (!box)
            continue;
        const bool onStrip = box->page() == 0;
        const QRectF r = Align_RescaleBox(m_refBoxes[i], onStrip ? sxS : sxP, onStrip ? syS : syP);
        // Never below one pixel: a box of no size could not be scaled back.
        const QRect target(r.topLeft().toPoint(), QSize(std::max(1, int(std::lround(r.width()))),
                                                        std::max(1, int(std::lround(r.height())))));
        if (target == box->geometry())
            continue;
        box->move(target.topLeft());
        BoxRelayout(box, target.size(), false);
        changed.push_back(box);
    }
    saveBoxes(changed);
    updatePageHeights();
}

void DisplayPages::saveBoxes(const std::vector<GenBox*>& boxes) {
    // One write for every box given, as each box's own section update would give.
    if (boxes.empty())
        return;
    IniFile ini;
    ini.load(m_program.paths().layoutFile);
    for (GenBox* box : boxes)
        Layout_WriteBox(toLayoutBox(box, false), box->number(), ini);
    if (!ini.save(m_program.paths().layoutFile))
        showSaveError();
}

void DisplayPages::Align_CenterOne() {
    for (GenBox* box : GEN_Boxes)
        if (box) {
            const QRectF r = vodash::Align_CenterOne(
                QRectF(box->geometry()), m_places.tabs->width(), m_places.tabs->height(), 44);
            box->move(r.topLeft().toPoint());
            return;
        }
}

void DisplayPages::Align_FitPage(int page) {
    std::vector<GenBox*> group;
    for (GenBox* box : GEN_Boxes)
        if (box && box->page() == page)
            group.push_back(box);
    if (group.empty())
        return;
    std::vector<QRectF> rects;
    for (GenBox* b : group)
        rects.push_back(QRectF(b->geometry()));
    const STS_Record& s = m_program.STS;
    const int gap = Align_Gap(s.GEN_Offset, s.GEN_OffsetD);
    QSizeF area;
    if (page == 0) {
        area = Align_StripArea(m_places.bottom->width(),
                               m_places.rcStripWidth ? m_places.rcStripWidth() : 0,
                               m_places.bottom->height());
    } else {
        area = Align_PageArea(m_places.tabs->width(), m_places.tabs->height(),
                              m_places.tabs->tabBar()->height(), s.GEN_OffsetD);
    }
    const bool fitted = Align_Fit(rects, area.width(), area.height(), gap, [&](int k) {
        GenBox* b = group[size_t(k)];
        const QRect r = rects[size_t(k)].toRect();
        b->move(r.topLeft());
        BoxRelayout(b, r.size(), false);
    });
    if (!fitted)
        return;
    if (page == 0) {
        Align_Center(rects, m_places.bottom->height(), stripSize().width());
    } else {
        const QScrollArea* first = m_places.scroll[0];
        Align_Center(rects, first->height() - 40, first->width());
    }
    // A group taller or wider than its place after the fit starts at the place's top or left
    // edge: centred, part of it would lie above or left of the page, where no scrolling
    // reaches it.
    double minLeft = 0;
    double minTop = 0;
    for (const QRectF& r : rects) {
        minLeft = std::min(minLeft, r.left());
        minTop = std::min(minTop, r.top());
    }
    for (QRectF& r : rects)
        r.translate(-minLeft, -minTop);
    for (size_t k = 0; k < group.size(); ++k) {
        const QRect r = rects[k].toRect();
        group[k]->move(r.topLeft());
        if (r.size() != group[k]->size())
            BoxRelayout(group[k], r.size(), false);
    }
}

void DisplayPages::Align_FitAll(bool keepPage) {
    fitEveryPage(keepPage);
    SaveLayout();
    ClearLayout();
    LoadLayout();
}

void DisplayPages::fitEveryPage(bool keepPage) {
    m_program.STS.Run_Loc[1] = true;
    const int count = boxCount();
    if (count == 1) {
        Align_CenterOne();
    } else if (count > 1) {
        const int shown = m_places.tabs->currentIndex();
        {
            // The visits are not page changes the user made.
            const QSignalBlocker quiet(m_places.tabs);
            for (int tab = 0; tab < 5; ++tab) {
                m_places.tabs->setCurrentIndex(tab);
                Align_FitPage(tab + 1);
            }
        }
        const int page = keepPage && shown >= 0 ? shown : 1;
        m_places.tabs->setCurrentIndex(page);
        m_program.STS.Page_Index = page;
    }
    if (count > 0)
        Align_FitPage(0);
}

void DisplayPages::Align_Refit() {
    if (GEN_Boxes.empty())
        return;
    // Back at the size the boxes were made for, they already stand where they were (the
    // rescale put them there): a fit would only drift them a little further each time.
    const QSizeF page(m_places.tabs->size());
    const QSizeF strip = stripSize();
    auto same = [](QSizeF a, QSizeF b) {
        return std::abs(a.width() - b.width()) < 0.5 && std::abs(a.height() - b.height()) < 0.5;
    };
    if (same(page, m_refPage) && same(strip, m_refStrip))
        return;
    // The fit is a view of the reference at this size: the boxes are fitted where they stand
    // and written, but neither their stored element geometry nor the reference changes, so the
    // next size change, or coming back, scales from the same boxes. (Reloading the layout just
    // written would round every element to the pixels of this size, which a small window
    // would make coarse for good.)
    fitEveryPage(true);
    std::vector<GenBox*> all;
    for (GenBox* box : GEN_Boxes)
        if (box)
            all.push_back(box);
    saveBoxes(all);
    updatePageHeights();
}

QPoint DisplayPages::stripExtents() const {
    int right = 0;
    int bottom = 0;
    for (GenBox* box : GEN_Boxes)
        if (box && box->page() == 0) {
            right = std::max(right, box->geometry().right() + 1);
            bottom = std::max(bottom, box->geometry().bottom() + 1);
        }
    return QPoint(right, bottom);
}

void DisplayPages::updatePageHeights() {
    // The scroll boxes scroll down to their lowest box.
    for (int p = 1; p <= 5; ++p) {
        QWidget* page = container(p);
        int bottom = 0;
        for (GenBox* box : GEN_Boxes)
            if (box && box->parentWidget() == page)
                bottom = std::max(bottom, box->geometry().bottom() + 5);
        page->setMinimumHeight(bottom);
    }
}

} // namespace vodash
