// The boxes and their elements: building them from a layout read, letting them go, and the
// changes the parts make in them, told to the views.
#include "display/display_model.h"

#include "settings/contrast.h"

#include <algorithm>

namespace vodash {

DisplayModel::DisplayModel(DisplayContext ctx)
    : m_ctx(ctx), m_layouts(std::make_unique<LayoutStore>(*this)),
      m_refresher(std::make_unique<Refresher>(*this)),
      m_fitter(std::make_unique<PageFitter>(*this)),
      m_oscilloscopes(std::make_unique<OscilloscopeModel>(*this)),
      m_replay(std::make_unique<Replay>(*this)) {}

DisplayModel::~DisplayModel() = default;

// Gives null for a number out of range and also for a deleted box, whose slot stays empty. Callers
// have to check.
BoxItem* DisplayModel::box(int number) const {
    return number >= 0 && size_t(number) < m_boxes.size() ? m_boxes[size_t(number)].get() : nullptr;
}

// The index counts within the registry that the type belongs to, not among the elements of that
// type. Like box(), it gives null for an emptied slot.
ElementItem* DisplayModel::element(const ElementRef& r) const {
    const Registry reg = elementKind(r.type).registry;
    if (reg == Registry::None)
        return nullptr;
    const auto& list = m_registries[size_t(reg)];
    return r.index >= 0 && size_t(r.index) < list.size() ? list[size_t(r.index)].get() : nullptr;
}

// The size of m_boxes would count the slots of deleted boxes too.
int DisplayModel::boxCount() const {
    return int(
        std::count_if(m_boxes.begin(), m_boxes.end(), [](const auto& b) { return bool(b); }));
}

DisplayAreas DisplayModel::areas() const {
    return m_host ? m_host->displayAreas() : DisplayAreas{};
}

// ---------------------------------------------------------------------------------------------
// Building

void DisplayModel::build(const Layout& layout) {
    // Boxes are added behind those already there, with numbers going on from the last slot. To
    // replace a layout, ClearLayout() has to run first.
    for (const LayoutBox& lb : layout.boxes)
        buildBox(lb);
    // The oscilloscopes' scales show their numbers from the start; a recording goes on in the
    // new boxes.
    m_oscilloscopes->drawAll();
    emit built();
}

namespace {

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
    storeGeometrySets(box->props, lb.set);
    // Replaces the box number written above: in a box this slot means the page, and
    // BoxItem::page() reads it from here.
    box->props.writeInt(Prop::Owner, containerPage(lb.page));
    if (lb.channel == kOscilloscopeChannel) {
        // Comes before the elements are built, because buildElement() hands each of them to
        // bindElement() of the same oscilloscope model.
        m_oscilloscopes->addBox(b, lb);
    }
    // The item lives on the heap, so this reference stays good after the pointer is moved and when
    // m_boxes grows.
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
    const Argb background = Style_Background(m_ctx.sts().Style);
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
            e.props.writeInt(Prop::Colour, le.color != 0 ? le.color : m_ctx.sts().FNT_Color);
        break;
    default:
        break;
    }
    e.geometry = shownGeometry(le.set);
    e.props.writeInt(Prop::Owner, box.number);
    storeGeometrySets(e.props, le.set);
    if (isType(type, ElementType::MinData))
        e.props.writeInt(Prop::Held, kFreshMinimum);
    if (box.channel == kOscilloscopeChannel)
        m_oscilloscopes->bindElement(type, le, e);
    if (kind.registry == Registry::Images) {
        if (isType(type, ElementType::Picture))
            e.scene = PictureScene{m_ctx.paths.logoPicture};
        else
            m_refresher->drawIdle(e);
    }
    e.visible = !isType(type, ElementType::OscTrack); // the scroll bar waits for a recording
    box.elements.push_back({type, e.number});
}

void DisplayModel::ClearLayout() {
    // Timers stop first, so none counts on in an item about to go. Slots emptied by DeleteBox()
    // are null and are skipped.
    for (const auto& t : m_registries[size_t(Registry::Timers)])
        if (t && t->timer)
            t->timer->stop();
    emit cleared(); // the views go before the items they show
    m_boxes.clear();
    for (auto& list : m_registries)
        list.clear();
    m_oscilloscopes->clear();
    // Runs after the boxes are gone, so that the heights are worked out for the empty pages.
    m_fitter->updatePageHeights();
    emit layoutChanged();
}

void DisplayModel::DeleteBox(int number) {
    BoxItem* b = box(number);
    if (!b)
        return;
    // Sent while the box and its elements still exist, so a view can look them up as it lets go of
    // them.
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
    // Reset after the loop, which walks the box's own element list. The slot stays, so the numbers
    // of all other boxes remain valid.
    m_boxes[size_t(number)].reset();
    emit layoutChanged();
}

// ---------------------------------------------------------------------------------------------
// What the user does with elements

void DisplayModel::setChecked(const ElementRef& ref, bool checked) {
    ElementItem* e = element(ref);
    if (!e)
        return;
    // Stored before the oscilloscope is started or stopped. For the start button, Counter holds
    // the number of its oscilloscope.
    e->checked = checked;
    if (isType(e->type, ElementType::OscStart))
        m_oscilloscopes->OSC_Start(int(e->props.readInt(Prop::Counter)), checked);
}

void DisplayModel::clicked(const ElementRef& ref) {
    m_oscilloscopes->clicked(ref);
}

void DisplayModel::wheel(const ElementRef& ref, bool up) {
    m_oscilloscopes->wheel(ref, up);
}

void DisplayModel::trackMoved(const ElementRef& ref, int value) {
    m_oscilloscopes->trackMoved(ref, value);
}

bool DisplayModel::swipesOver(const ElementRef& ref) const {
    return m_oscilloscopes->swipesOver(ref);
}

// ---------------------------------------------------------------------------------------------
// Changes told to the views

void DisplayModel::setScene(ElementItem& image, Scene scene, bool idle) {
    // An equal picture sends no signal, which spares the view a repaint at each refresh with
    // unchanged data.
    if (scene == image.scene && idle == image.idle)
        return;
    image.scene = std::move(scene);
    image.idle = idle;
    emit elementChanged(image.ref(), ChangedScene);
}

void DisplayModel::setText(ElementItem& e, const QString& text, int extra) {
    // extra carries further ElementChange bits and is sent even when the text is the same. New
    // text with FitTextWanted gives 16 | 1 = 17, the same text with it gives 16, and the same text
    // with 0 sends nothing.
    int changes = extra;
    if (text != e.text) {
        e.text = text;
        changes |= ChangedText;
    }
    if (changes)
        emit elementChanged(e.ref(), changes);
}

} // namespace vodash
