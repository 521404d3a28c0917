#include "display/display_model.h"

#include "core/file_writes.h"
#include "display/default_layout.h"
#include "settings/contrast.h"
#include "settings/ini_file.h"

#include <QFile>
#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcDisplay, "vodash.display", QtWarningMsg)

namespace vodash {

DisplayModel::DisplayModel(DisplayContext ctx) : m_ctx(ctx) {}

DisplayModel::~DisplayModel() = default;

BoxItem* DisplayModel::box(int number) const {
    return number >= 0 && size_t(number) < m_boxes.size() ? m_boxes[size_t(number)].get() : nullptr;
}

ElementItem* DisplayModel::element(const ElementRef& r) const {
    const Registry reg = elementKind(r.type).registry;
    if (reg == Registry::None)
        return nullptr;
    const auto& list = m_registries[size_t(reg)];
    return r.index >= 0 && size_t(r.index) < list.size() ? list[size_t(r.index)].get() : nullptr;
}

int DisplayModel::boxCount() const {
    return int(
        std::count_if(m_boxes.begin(), m_boxes.end(), [](const auto& b) { return bool(b); }));
}

DisplayAreas DisplayModel::areas() const {
    return m_host ? m_host->displayAreas() : DisplayAreas{};
}

// ---------------------------------------------------------------------------------------------
// Building

void DisplayModel::LoadLayout() {
    const QString path = m_ctx.paths.layoutFile;
    if (!QFile::exists(path))
        return;
    cacheTexts();
    Layout layout;
    if (!Layout_Load(path, &layout, m_ctx.sts.FNT_Color)) {
        qCWarning(lcDisplay) << "layout file could not be read:" << path;
        return;
    }
    for (const LayoutBox& lb : layout.boxes)
        buildBox(lb);
    // The oscilloscopes' scales show their numbers from the start; a recording goes on in the
    // new boxes.
    for (size_t i = 0; i < OSC_Records.size(); ++i) {
        OSC_DrawScales(int(i));
        OSC_Draw(int(i));
    }
    emit built();
    if (boxCount() > 0) {
        RefreshValues();
        SetCaptions();
        emit fontsWanted();
    }
    adoptMadeFor(layout.madeFor);
    m_live = dataFlow();
    markLive(); // the new elements
    updatePageHeights();
    emit layoutChanged();
}

namespace {

void writeGeometry(PropertyList& props, const std::array<Geometry, 3>& set) {
    for (int s = 1; s <= 2; ++s) {
        const Geometry& g = set[size_t(s)];
        props.writeInt(Prop::Set(s) + Prop::Width, g.width);
        props.writeInt(Prop::Set(s) + Prop::Height, g.height);
        props.writeInt(Prop::Set(s) + Prop::X, g.x);
        props.writeInt(Prop::Set(s) + Prop::Y, g.y);
    }
}

QRect shownGeometry(const std::array<Geometry, 3>& set) {
    const Geometry& g = set[1];
    return QRect(g.x, g.y, g.width, g.height);
}

} // namespace

void DisplayModel::buildBox(const LayoutBox& lb) {
    const int b = int(m_boxes.size());
    auto box = std::make_unique<BoxItem>();
    box->number = b;
    box->channel = lb.channel;
    box->geometry = shownGeometry(lb.set);
    box->props.writeInt(Prop::Owner, b);
    writeGeometry(box->props, lb.set);
    box->props.writeInt(Prop::Owner, containerPage(lb.page));
    if (lb.channel == kOscilloscopeChannel) {
        OSC_Record osc;
        osc.Exp = lb.expand;
        osc.Box = b;
        osc.View = lb.view;
        osc.Range = lb.range;
        OSC_Records.push_back(osc);
    }
    BoxItem& ref = *box;
    m_boxes.push_back(std::move(box));
    for (const LayoutElement& le : lb.elements)
        buildElement(ref, le);
}

void DisplayModel::buildElement(BoxItem& box, const LayoutElement& le) {
    const int type = le.type;
    const ElementKind& kind = elementKind(type);
    if (kind.registry == Registry::None)
        return; // nothing is built for this type
    auto& list = m_registries[size_t(kind.registry)];
    auto item = std::make_unique<ElementItem>();
    ElementItem& e = *item;
    e.type = type;
    e.channel = box.channel;
    e.number = int(list.size());
    e.box = box.number;
    list.push_back(std::move(item));
    if (kind.registry == Registry::Timers) {
        e.timer = m_ctx.scheduler.createTimer([&e] { ++e.tag; });
        box.elements.push_back({type, e.number});
        return;
    }
    const Argb background = Style_Background(m_ctx.sts.Style);
    switch (kind.registry) {
    case Registry::Texts:
        e.props.writeInt(Prop::Colour, le.color);
        e.textColor = readableOn(le.color, background);
        e.wordWrap = isType(type, ElementType::LongName);
        break;
    case Registry::Buttons:
        e.props.writeInt(Prop::Colour, le.color);
        e.textColor = readableOn(le.color, background);
        break;
    case Registry::Bars:
        e.barMax = GEN_Channels::valid(box.channel) ? m_ctx.device.Channels[box.channel].Max : 1;
        if (e.barMax <= 0)
            e.barMax = 1;
        break;
    case Registry::Images:
        if (isType(type, ElementType::OscScale))
            e.props.writeInt(Prop::Held, le.scale);
        else if (!isType(type, ElementType::Picture))
            e.props.writeInt(Prop::Colour, le.color != 0 ? le.color : m_ctx.sts.FNT_Color);
        break;
    default:
        break;
    }
    e.geometry = shownGeometry(le.set);
    e.props.writeInt(Prop::Owner, box.number);
    writeGeometry(e.props, le.set);
    if (isType(type, ElementType::MinData))
        e.props.writeInt(Prop::Held, kFreshMinimum);
    if (box.channel == kOscilloscopeChannel && !OSC_Records.empty())
        bindOscilloscope(OSC_Records.back(), int(OSC_Records.size()) - 1, type, e.number, le, e);
    if (kind.registry == Registry::Images) {
        if (isType(type, ElementType::Picture))
            e.scene = PictureScene{m_ctx.paths.logoPicture};
        else
            drawIdle(e);
    }
    e.visible = !isType(type, ElementType::OscTrack); // the scroll bar waits for a recording
    box.elements.push_back({type, e.number});
}

void DisplayModel::bindOscilloscope(OSC_Record& osc, int number, int type, int index,
                                    const LayoutElement& le, ElementItem& e) {
    // Buttons, pictures and the scroll bar of an oscilloscope box know their oscilloscope.
    const Registry reg = elementKind(type).registry;
    if (reg != Registry::Buttons && reg != Registry::Images && reg != Registry::TrackBars)
        return;
    e.props.writeInt(Prop::Counter, number);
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

void DisplayModel::ClearLayout() {
    for (const auto& t : m_registries[size_t(Registry::Timers)])
        if (t && t->timer)
            t->timer->stop();
    emit cleared(); // the views go before the items they show
    m_boxes.clear();
    for (auto& list : m_registries)
        list.clear();
    OSC_Records.clear();
    m_oscFeed = -1;
    updatePageHeights();
    emit layoutChanged();
}

void DisplayModel::DeleteBox(int number) {
    BoxItem* b = box(number);
    if (!b)
        return;
    emit boxDeleted(number);
    for (const ElementRef& r : b->elements) {
        const Registry reg = elementKind(r.type).registry;
        if (reg == Registry::None)
            continue;
        auto& list = m_registries[size_t(reg)];
        if (r.index >= 0 && size_t(r.index) < list.size() && list[size_t(r.index)]) {
            if (list[size_t(r.index)]->timer)
                list[size_t(r.index)]->timer->stop();
            list[size_t(r.index)].reset();
        }
    }
    m_boxes[size_t(number)].reset();
    emit layoutChanged();
}

bool DisplayModel::DeleteSelectedBox(int number) {
    if (!box(number))
        return false;
    DeleteBox(number);
    const bool saved = SaveLayout();
    ClearLayout();
    LoadLayout();
    return saved;
}

void DisplayModel::ReloadLayout() {
    ClearLayout();
    LoadLayout();
    emit configurationReadWanted();
}

void DisplayModel::ResetToDefault() {
    const QByteArray before = layoutBytes();
    if (!m_boxes.empty())
        ClearLayout();
    QString error;
    if (!WriteDefaultLayout(m_ctx.paths.layoutFile, m_ctx.sts, &error)) {
        qCWarning(lcDisplay) << "default layout not written:" << error;
        emit saveFailed();
    }
    LoadLayout();
    Align_FitAll();
    emit layoutReplaced(before);
}

void DisplayModel::ClearLayoutFile() {
    const QByteArray before = layoutBytes();
    QFile::remove(m_ctx.paths.layoutFile);
    ClearLayout();
    emit layoutReplaced(before);
}

void DisplayModel::Layout_Startup() {
    const Paths& paths = m_ctx.paths;
    // A layout file that is there yet gives not one box is the user's, damaged: it is kept aside
    // (never written over with an empty layout) and the default layout takes its place.
    QString kept;
    if (Layout_FileState(paths.layoutFile) == LayoutFileState::Unreadable) {
        QString error;
        kept = Layout_SetAside(paths.layoutFile, m_ctx.clock.now(), &error);
        if (kept.isEmpty()) {
            qCWarning(lcDisplay) << "unreadable layout file left as it is:" << error;
            return; // nothing loaded, so nothing is written over it at close
        }
    }
    if (!QFile::exists(paths.settingsFile) || !QFile::exists(paths.layoutFile)) {
        QString error;
        if (!WriteDefaultLayout(paths.layoutFile, m_ctx.sts, &error)) {
            qCWarning(lcDisplay) << "default layout not written:" << error;
            emit saveFailed();
        }
    }
    LoadLayout();
    if (!m_ctx.sts.Run_Loc[1])
        Align_FitAll();
    m_startupDone = true;
    if (!kept.isEmpty())
        emit notice(Layout_SetAsideText(kept));
}

// ---------------------------------------------------------------------------------------------
// Writing

LayoutBox DisplayModel::toLayoutBox(BoxItem& box, bool storeBack) {
    auto geometryOf = [storeBack](const QRect& g, PropertyList& p) {
        std::array<Geometry, 3> set{};
        set[1] = {g.width(), g.height(), g.x(), g.y()};
        Geometry two;
        // Set 2 is carried through: what was read, or set 1 where nothing was.
        auto second = [&p](int field, int fallback) {
            const qint64 v = p.readInt(Prop::Set(2) + field);
            return v >= 0 ? int(v) : fallback;
        };
        two.width = second(Prop::Width, g.width());
        two.height = second(Prop::Height, g.height());
        two.x = second(Prop::X, g.x());
        two.y = second(Prop::Y, g.y());
        set[2] = two;
        if (storeBack)
            writeGeometry(p, set);
        return set;
    };
    LayoutBox lb;
    lb.channel = box.channel;
    lb.page = box.page();
    lb.set = geometryOf(box.geometry, box.props);
    for (const OSC_Record& o : OSC_Records)
        if (o.Box == box.number) {
            lb.expand = o.Exp;
            lb.view = o.View;
            lb.range = o.Range;
        }
    for (const ElementRef& r : box.elements) {
        LayoutElement le;
        le.type = r.type;
        if (isType(r.type, ElementType::FuelTimer)) {
            lb.elements.push_back(le);
            continue;
        }
        ElementItem* e = element(r);
        if (!e)
            continue;
        le.color = Argb(e->props.readInt(Prop::Colour));
        if (isType(r.type, ElementType::OscScale))
            le.scale = int(e->props.readInt(Prop::Held));
        le.set = geometryOf(e->geometry, e->props);
        lb.elements.push_back(le);
    }
    return lb;
}

bool DisplayModel::SaveLayout() {
    return SaveLayoutAs(m_ctx.paths.layoutFile);
}

bool DisplayModel::SaveLayoutAs(const QString& path) {
    Layout layout;
    for (const auto& box : m_boxes)
        if (box)
            layout.boxes.push_back(toLayoutBox(*box, true));
    layout.madeFor = madeForNow();
    QString error;
    if (Layout_Save(path, layout, &error))
        return true;
    qCWarning(lcDisplay) << "layout not saved:" << path << error;
    emit saveFailed();
    return false;
}

bool DisplayModel::AddLogoBox(QString* why) {
    LayoutBox logo;
    logo.channel = 0;
    logo.page = 2;
    logo.set[1] = logo.set[2] = {160, 100, 10, 10};
    LayoutElement picture;
    picture.type = int(ElementType::Picture);
    picture.color = colors::White;
    picture.set[1] = picture.set[2] = {156, 96, 2, 2};
    logo.elements.push_back(picture);
    QString error;
    if (!Layout_AppendBox(m_ctx.paths.layoutFile, logo, &error, madeForNow())) {
        qCWarning(lcDisplay) << "logo box not added:" << error;
        if (why)
            *why = appendFailure(true);
        return false;
    }
    ClearLayout();
    LoadLayout();
    return true;
}

QString DisplayModel::appendFailure(bool appended) {
    // The user is told in words of the program's language, the file system's reason goes to
    // the log: the layout is full, or the file could not be written.
    bool full = false;
    if (appended) {
        IniFile ini;
        full = ini.load(m_ctx.paths.layoutFile) &&
               ini.hasSection(QStringLiteral("GEN_%1").arg(kMaxLayoutSections));
    }
    return m_ctx.lang.Lang_Text(full ? QStringLiteral("MSG_Layout_Full")
                                     : QStringLiteral("MSG_Cannot_Save_File"));
}

bool DisplayModel::SaveComposition(const ElementComposition& composition, QPoint at, QString* why) {
    const LayoutBox composed = composition.toLayoutBox(at);
    // The edited box is replaced only while it is still the box the editor was opened for; were
    // it gone (or its number taken by another box after a reload), the composition is kept as a
    // new box rather than written over someone else's.
    const BoxItem* edited = box(composition.editedBox());
    const bool replacing = edited && edited->channel == composition.channel();
    QString error;
    bool saved = false;
    if (replacing) {
        // The old box and the new one in one write: the file holds either the old layout or the
        // whole new one, never the old box gone without its successor. The live boxes keep what
        // they stored until the rebuild, so a failed write leaves them as they were.
        Layout layout;
        for (const auto& b : m_boxes)
            if (b && b.get() != edited)
                layout.boxes.push_back(toLayoutBox(*b, false));
        layout.boxes.push_back(composed);
        layout.madeFor = madeForNow();
        saved = Layout_Save(m_ctx.paths.layoutFile, layout, &error);
    } else {
        saved = Layout_AppendBox(m_ctx.paths.layoutFile, composed, &error, madeForNow());
    }
    if (!saved) {
        qCWarning(lcDisplay) << "composed box not saved:" << error;
        if (why)
            *why = appendFailure(!replacing);
        return false;
    }
    ClearLayout();
    LoadLayout();
    return true;
}

NamedLoadProblem DisplayModel::LoadNamedLayout(const QString& path) {
    QFile named(path);
    if (!named.exists())
        return NamedLoadProblem::Missing;
    if (Layout_FileState(path) != LayoutFileState::Readable || !named.open(QIODevice::ReadOnly))
        return NamedLoadProblem::Damaged;
    const QByteArray bytes = named.readAll();
    const QByteArray before = layoutBytes();
    // One step: the active file is either the old one or the whole named one, never a part.
    QString error;
    if (!saveWholeFile(m_ctx.paths.layoutFile, bytes, &error)) {
        qCWarning(lcDisplay) << "named layout not copied:" << path << error;
        return NamedLoadProblem::NotCopied;
    }
    ClearLayout();
    LoadLayout();
    emit configurationReadWanted();
    emit layoutReplaced(before);
    return NamedLoadProblem::None;
}

QByteArray DisplayModel::layoutBytes() const {
    QFile f(m_ctx.paths.layoutFile);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool DisplayModel::restoreLayout(const QByteArray& bytes) {
    if (bytes.isEmpty()) {
        // There was no file (a cleared layout): there is none again.
        const QString path = m_ctx.paths.layoutFile;
        if (QFile::exists(path) && !QFile::remove(path)) {
            qCWarning(lcDisplay) << "layout not removed:" << path;
            emit saveFailed();
            return false;
        }
        ClearLayout();
        return true;
    }
    QString error;
    if (!saveWholeFile(m_ctx.paths.layoutFile, bytes, &error)) {
        qCWarning(lcDisplay) << "layout not put back:" << error;
        emit saveFailed();
        return false;
    }
    ClearLayout();
    LoadLayout();
    return true;
}

bool DisplayModel::SaveBox(int number) {
    BoxItem* b = box(number);
    return b && saveBoxes({b});
}

bool DisplayModel::saveBoxes(const std::vector<BoxItem*>& boxes) {
    // One write for every box given, as each box's own section update would give.
    if (boxes.empty())
        return true;
    std::vector<std::pair<LayoutBox, int>> sections;
    for (BoxItem* b : boxes)
        sections.emplace_back(toLayoutBox(*b, false), b->number);
    QString error;
    if (Layout_SaveBoxes(m_ctx.paths.layoutFile, sections, &error, madeForNow()))
        return true;
    qCWarning(lcDisplay) << "boxes not saved:" << error;
    emit saveFailed();
    return false;
}

} // namespace vodash
