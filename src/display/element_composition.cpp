// The element editor's composition: the frames of one box and the rules that place, arrange and
// store them. The editor's widgets only show these frames and pass the user's gestures on.
#include "display/element_composition.h"

#include "data/channels.h"
#include "display/element_kinds.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>
#include <numeric>

namespace vodash {

namespace {

constexpr int kFuelMixChannel = 16;
// What tidy leaves between the elements and the edge of the box.
constexpr int kTidyMargin = 4;
// The layout file counts a box's elements in one byte; a channel-16 button brings its timer.
constexpr int kMaxStoredElements = 255;

// Whole pixels from a share of a size, cut as the arrangements and the reduction want them.
int percentOf(int value, int percent) {
    return value * percent / 100;
}

// A stored coordinate times a reduction factor, cut towards zero. The small nudge keeps a
// product that is whole in exact arithmetic (450 of 800 at 0.5625) from landing one below it.
int reduced(int value, double factor) {
    const double v = value * factor;
    return int(std::trunc(v + (v >= 0 ? 1e-6 : -1e-6)));
}

// No frame is empty (a stored "0" would read back as a default size) and none reaches beyond
// what a layout file holds.
QRect held(QRect r) {
    const int w = std::clamp(r.width(), 1, kMaxLayoutExtent);
    const int h = std::clamp(r.height(), 1, kMaxLayoutExtent);
    const int x = std::clamp(r.x(), -kMaxLayoutExtent, kMaxLayoutExtent);
    const int y = std::clamp(r.y(), -kMaxLayoutExtent, kMaxLayoutExtent);
    return QRect(x, y, w, h);
}

int right(const QRect& r) {
    return r.x() + r.width();
}

int bottom(const QRect& r) {
    return r.y() + r.height();
}

// The smallest left and top and the largest right and bottom of the element frames (frame 0, the
// box, is not one of them); only asked with at least one element frame.
struct Bounds {
    int left = INT_MAX;
    int top = INT_MAX;
    int right = INT_MIN;
    int bottom = INT_MIN;
};
Bounds elementBounds(const std::vector<ComposedFrame>& frames) {
    Bounds b;
    for (size_t i = 1; i < frames.size(); ++i) {
        const QRect& r = frames[i].rect;
        b.left = std::min(b.left, r.x());
        b.top = std::min(b.top, r.y());
        b.right = std::max(b.right, right(r));
        b.bottom = std::max(b.bottom, bottom(r));
    }
    return b;
}

Geometry geometryOf(const QRect& r, QPoint at) {
    return {r.width(), r.height(), at.x(), at.y()};
}

// The fuel mix box: caption, title, shares, picture, consumptions and the averaging button, one
// under the other across the whole width.
void fuelMixArrangement(std::vector<ComposedFrame>& frames, QSize box, Argb color) {
    const int a = percentOf(box.height(), 25); // the picture
    const int e = percentOf(box.height(), 15); // the button
    const int l = (box.height() - a - e) / 4;  // each text
    const struct {
        ElementType type;
        int y;
        int height;
    } rows[] = {
        {ElementType::LongName, 0, l},
        {ElementType::FuelTitle, l, l},
        {ElementType::FuelShares, 2 * l, l},
        {ElementType::FuelPicture, 3 * l, a},
        {ElementType::FuelConsumption, 3 * l + a, l},
        {ElementType::FuelAveraging, 4 * l + a, e},
    };
    for (const auto& row : rows)
        frames.push_back({int(row.type), QRect(0, row.y, box.width(), row.height), color, 0});
}

// The oscilloscope box: two scales with their pointer on the left, the diagram with its scroll
// bar and its button row, two scales with their pointer on the right.
void scopeArrangement(std::vector<ComposedFrame>& frames, QSize box, Argb color) {
    const int r = percentOf(box.height(), 10);     // the button row
    const int s = percentOf(box.width(), 7);       // a scale
    const int d = percentOf(box.height() - 2, 90); // the diagram's height
    const int p = percentOf(box.width(), 2);       // a pointer
    const int g = percentOf(box.width() - 2, 68);  // the diagram's width
    const int t = percentOf(box.height(), 5);      // the scroll bar
    const int z = g - 6;                           // what the buttons share
    auto add = [&](ElementType type, int x, int y, int w, int h, int scale = 0) {
        frames.push_back({int(type), QRect(x, y, w, h), color, scale});
        return frames.back().rect;
    };
    add(ElementType::OscScale, 1, 1, s, d, 1);
    add(ElementType::OscScaleButton, 1, d + 1, s, r);
    add(ElementType::OscLine, 1 + s, 1, p, d);
    add(ElementType::OscScale, 1 + s + p, 1, s, d, 2);
    add(ElementType::OscScaleButton, 1 + s + p, d + 1, s, r);
    const QRect diagram = add(ElementType::OscDiagram, 1 + 2 * s + p, 1, g, d);
    add(ElementType::OscTrack, diagram.x(), diagram.y(), g, t);
    const int edge = right(diagram);
    const QRect expand = add(ElementType::OscExpand, diagram.x() + 1, d + 1, percentOf(z, 15), r);
    const QRect load = add(ElementType::OscLoad, right(expand) + 1, d + 1, percentOf(z, 25), r);
    const int squeezeWidth = percentOf(z, 15);
    const QRect squeeze =
        add(ElementType::OscSqueeze, edge - squeezeWidth - 1, d + 1, squeezeWidth, r);
    const int showWidth = percentOf(z, 25);
    const QRect show = add(ElementType::OscShow, squeeze.x() - showWidth - 1, d + 1, showWidth, r);
    const int startX = right(load) + 1;
    add(ElementType::OscStart, startX, d + 1, show.x() - startX, r);
    add(ElementType::OscScale, edge, 1, s, d, 3);
    add(ElementType::OscScaleButton, edge, d + 1, s, r);
    add(ElementType::OscLine, edge + s, 1, p, d);
    add(ElementType::OscScale, edge + s + p, 1, s, d, 5);
    add(ElementType::OscScaleButton, edge + s + p, d + 1, s, r);
}

// What a new oscilloscope box records and shows until the user changes it.
ComposedScope readyScope() {
    ComposedScope scope;
    scope.expand = 100;
    const qint32 ranges[] = {8000, 3200, 400, 1500, 2000, 100, 5000, 5000, 1000, 250, 60000};
    for (size_t j = 0; j < std::size(ranges); ++j)
        scope.range[j + 1] = ranges[j];
    for (int i : {1, 2, 5, 6, 7, 8, 10, 11, 12, 13, 14})
        scope.view[size_t(i)] = true;
    return scope;
}

// An element's stored place in its box (geometry set 1), if it has one.
bool storedRect(const PropertyList& props, QRect* rect) {
    const int base = Prop::Set(1);
    const qint64 w = props.readInt(base + Prop::Width);
    const qint64 h = props.readInt(base + Prop::Height);
    if (w < 0 || h < 0 || !props.has(base + Prop::X) || !props.has(base + Prop::Y))
        return false;
    *rect = QRect(int(props.readInt(base + Prop::X)), int(props.readInt(base + Prop::Y)), int(w),
                  int(h));
    return true;
}

double reduction(int size, int work) {
    // Only a box larger than a known work area is reduced; an empty one never divides.
    return work > 0 && size > work ? 0.9 * work / size : 1.0;
}

} // namespace

ElementComposition ElementComposition::forChannel(int channel, int page, Argb fontColor,
                                                  QSize area) {
    ElementComposition c;
    c.m_page = page;
    c.m_frames.push_back({channel, QRect(QPoint(0, 0), kBoxFrame), fontColor, 0});
    if (channel == kFuelMixChannel) {
        fuelMixArrangement(c.m_frames, kBoxFrame, fontColor);
    } else if (channel == kOscilloscopeChannel) {
        c.m_scope = readyScope();
        scopeArrangement(c.m_frames, kBoxFrame, fontColor);
    }
    c.centre(area);
    return c;
}

ElementComposition ElementComposition::forBox(const BoxItem& box,
                                              const std::vector<const ElementItem*>& elements,
                                              const ComposedScope& scope, QSize work, QSize area) {
    ElementComposition c;
    c.m_page = box.page();
    c.m_editedBox = box.number;
    c.m_scope = scope;
    const QSize size = box.geometry.size();
    const double fx = reduction(size.width(), work.width());
    const double fy = reduction(size.height(), work.height());
    c.m_factors = QPointF(fx, fy);
    c.m_frames.push_back({box.channel,
                          held(QRect(0, 0, reduced(size.width(), fx), reduced(size.height(), fy))),
                          0, 0});
    // The elements come from their stored places while the box stands at its stored size. A
    // box the window's fit has scaled shows its elements scaled with it: the editor then takes
    // them where they are shown, so that they still fit the box they are composed in.
    QRect boxStored;
    const bool atStoredSize = storedRect(box.props, &boxStored) && boxStored.size() == size;
    for (const ElementItem* e : elements) {
        if (!e || isType(e->type, ElementType::FuelTimer))
            continue; // a timer comes back with its button
        QRect place = e->geometry;
        if (atStoredSize)
            storedRect(e->props, &place);
        ComposedFrame f;
        f.type = e->type;
        f.rect = held(QRect(reduced(place.x(), fx), reduced(place.y(), fy),
                            reduced(place.width(), fx), reduced(place.height(), fy)));
        f.color = e->props.has(Prop::Colour) ? e->color() : colors::White;
        if (isType(e->type, ElementType::OscScale))
            f.scale = int(e->props.readInt(Prop::Held));
        c.m_frames.push_back(f);
    }
    c.centre(area);
    return c;
}

void ElementComposition::select(int n) {
    m_selected = n >= 0 && size_t(n) < m_frames.size() ? n : -1;
}

int ElementComposition::create(int type, Argb color) {
    // A channel-16 button is stored with its timer: both count towards what the file can hold.
    auto weight = [this](int t) {
        return channel() == kFuelMixChannel && elementIsButton(t) ? 2 : 1;
    };
    const int stored =
        std::accumulate(m_frames.begin() + 1, m_frames.end(), 0,
                        [&](int sum, const ComposedFrame& f) { return sum + weight(f.type); });
    if (stored + weight(type) > kMaxStoredElements)
        return -1;
    m_selected = -1;
    m_frames.push_back({type, QRect(QPoint(0, 0), kElementFrame), color, 0});
    return int(m_frames.size()) - 1;
}

void ElementComposition::remove(int n) {
    if (n < 1 || size_t(n) >= m_frames.size())
        return; // frame 0 is the box itself
    m_frames.erase(m_frames.begin() + n);
    m_selected = -1;
}

void ElementComposition::clear() {
    m_frames.resize(1);
    m_selected = -1;
}

void ElementComposition::setColor(int n, Argb color) {
    if (n >= 1 && size_t(n) < m_frames.size())
        m_frames[size_t(n)].color = color;
}

void ElementComposition::setRect(int n, QRect rect, QSize area) {
    if (n < 0 || size_t(n) >= m_frames.size())
        return;
    if (n == 0) {
        // The box's frame keeps its place in the middle; only its size is the user's.
        m_frames.front().rect = held(QRect(QPoint(0, 0), rect.size()));
        centre(area);
        return;
    }
    m_frames[size_t(n)].rect = held(rect);
}

void ElementComposition::align(QSize area) {
    if (m_frames.size() < 2)
        return;
    const Bounds b = elementBounds(m_frames);
    const QRect& box = m_frames.front().rect;
    const int dy = (box.height() - (b.bottom - b.top)) / 2 - b.top;
    const int dx = (box.width() - (b.right - b.left)) / 2 - b.left;
    for (size_t i = 1; i < m_frames.size(); ++i)
        m_frames[i].rect.translate(dx, dy);
    tidy(area);
}

void ElementComposition::stack(QSize area) {
    if (m_frames.size() < 2)
        return;
    // By their tops, frames above the box (negative tops) first; equal tops keep their order.
    // The frames keep their numbers: only their places change.
    std::vector<size_t> order(m_frames.size() - 1);
    std::iota(order.begin(), order.end(), size_t(1));
    std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) {
        return m_frames[a].rect.y() < m_frames[b].rect.y();
    });
    const int width = m_frames.front().rect.width();
    int y = 0;
    for (size_t i : order) {
        QRect& r = m_frames[i].rect;
        r.moveTo((width - r.width()) / 2, y);
        y += r.height();
    }
    tidy(area);
}

void ElementComposition::tidy(QSize area) {
    m_selected = -1;
    if (m_frames.size() < 2)
        return;
    const Bounds b = elementBounds(m_frames);
    for (size_t i = 1; i < m_frames.size(); ++i)
        m_frames[i].rect =
            held(m_frames[i].rect.translated(kTidyMargin - b.left, kTidyMargin - b.top));
    m_frames.front().rect =
        held(QRect(0, 0, b.right - b.left + 2 * kTidyMargin, b.bottom - b.top + 2 * kTidyMargin));
    centre(area);
}

void ElementComposition::centre(QSize area) {
    QRect& box = m_frames.front().rect;
    box.moveTo((area.width() - box.width()) / 2, (area.height() - box.height()) / 2);
}

LayoutBox ElementComposition::toLayoutBox(QPoint at) const {
    // A new section as the full writer leaves a box that has no other layout variant of its
    // own yet: set 2 is set 1.
    LayoutBox lb;
    lb.channel = channel();
    lb.page = m_page;
    lb.set[1] = lb.set[2] = geometryOf(m_frames.front().rect, at);
    if (channel() == kOscilloscopeChannel) {
        lb.expand = m_scope.expand;
        lb.view = m_scope.view;
        lb.range = m_scope.range;
    }
    for (size_t i = 1; i < m_frames.size(); ++i) {
        const ComposedFrame& f = m_frames[i];
        LayoutElement le;
        le.type = f.type;
        le.color = f.color;
        if (isType(f.type, ElementType::OscScale))
            le.scale = f.scale;
        le.set[1] = le.set[2] = geometryOf(f.rect, f.rect.topLeft());
        lb.elements.push_back(le);
    }
    return lb;
}

} // namespace vodash
