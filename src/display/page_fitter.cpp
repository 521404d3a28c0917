// Fitting the boxes to the room the window gives: the one-time fit of a layout, the refit and
// the rescale after size changes, and the relayout of one box's elements.
#include "display/page_fitter.h"

#include "display/display_model.h"

#include "align/align.h"
#include "display/page_handover.h"

#include <algorithm>
#include <cmath>

namespace vodash {

namespace {

QRect setRect(const PropertyList& p, int set) {
    const int base = Prop::Set(set);
    return QRect(int(p.readInt(base + Prop::X)), int(p.readInt(base + Prop::Y)),
                 int(p.readInt(base + Prop::Width)), int(p.readInt(base + Prop::Height)));
}

// Where a box on a page or on the strip must stay, in the room the window gives.
PlaceBounds placeBounds(const DisplayAreas& a, bool onStrip) {
    PlaceBounds bounds;
    bounds.onStrip = onStrip;
    bounds.stripRight = a.strip.width() - a.rcStripWidth;
    bounds.stripHeight = a.strip.height();
    bounds.pageWidth = a.pages.width();
    return bounds;
}

} // namespace

PageFitter::PageFitter(DisplayModel& model) : m_model(model) {}

const DisplayContext& PageFitter::ctx() const {
    return m_model.context();
}

void PageFitter::moveBox(BoxItem& box, QPoint to) {
    if (box.geometry.topLeft() == to)
        return;
    box.geometry.moveTopLeft(to);
    emit m_model.boxGeometryChanged(box.number, false);
}

void PageFitter::BoxRelayout(int number, QSize size, bool save) {
    BoxItem* b = m_model.box(number);
    if (!b)
        return;
    const QRect stored = setRect(b->props, 1);
    std::vector<ElementItem*> items;
    std::vector<QRect> storedElements;
    for (const ElementRef& r : b->elements) {
        ElementItem* e = m_model.element(r);
        if (!e || e->timer)
            continue; // a timer has no place
        items.push_back(e);
        storedElements.push_back(setRect(e->props, 1));
    }
    const std::vector<QRect> scaled = vodash::BoxRelayout(size, stored.size(), storedElements);
    for (size_t i = 0; i < items.size() && i < scaled.size(); ++i)
        items[i]->geometry = scaled[i];
    b->geometry.setSize(size);
    for (ElementItem* e : items)
        if (elementKind(e->type).registry == Registry::Images &&
            !isType(e->type, ElementType::Picture) && !m_model.refresher().dataFlow())
            m_model.refresher().drawIdle(
                *e); // with data flowing the live picture stays: it scales with the element
                     // until the next answer draws it anew
    emit m_model.boxGeometryChanged(number, true);
    if (save)
        m_model.layouts().SaveBox(number);
}

QSizeF PageFitter::stripSize() const {
    const DisplayAreas a = m_model.areas();
    return QSizeF(a.strip.width() - a.rcStripWidth, a.strip.height());
}

void PageFitter::keepStripBoxesClear() {
    // A layout fitted for a wider window would put strip boxes under the switch unit, where
    // they would cover it: they move left of it, and shrink only when they must.
    const int room = int(stripSize().width());
    if (room <= 0)
        return;
    for (const auto& b : m_model.boxes()) {
        if (!b || b->page() != 0 || b->geometry.right() < room)
            continue;
        const int width = std::min(b->geometry.width(), room);
        moveBox(*b, QPoint(std::max(0, room - width), b->geometry.y()));
        if (width != b->geometry.width())
            BoxRelayout(b->number, QSize(width, b->geometry.height()), false);
    }
}

void PageFitter::storeReferenceSizes() {
    m_refPage = QSizeF(m_model.areas().pages);
    m_refStrip = stripSize();
    m_refBoxes.assign(m_model.boxes().size(), QRectF());
    for (size_t i = 0; i < m_model.boxes().size(); ++i)
        if (m_model.boxes()[i])
            m_refBoxes[i] = QRectF(m_model.boxes()[i]->geometry);
}

LayoutMadeFor PageFitter::madeForNow() const {
    LayoutMadeFor m;
    m.page = m_model.areas().pages;
    m.strip = stripSize().toSize();
    return m.valid() ? m : LayoutMadeFor{};
}

void PageFitter::adoptMadeFor(const LayoutMadeFor& madeFor) {
    if (!madeFor.valid()) {
        // Nobody measured the room these boxes were written for: they are taken as made for
        // this one.
        keepStripBoxesClear();
        storeReferenceSizes();
        return;
    }
    // The boxes as the file has them are the reference, in the room the file names: a window of
    // another size (another screen, a window closed maximised) shows them scaled, as after a
    // resize, and later sizes scale from the same boxes.
    storeReferenceSizes();
    m_refPage = QSizeF(madeFor.page);
    m_refStrip = QSizeF(madeFor.strip);
    Align_Rescale();
    keepStripBoxesClear();
}

void PageFitter::Align_Rescale() {
    if (m_model.boxes().empty() || m_refPage.isEmpty() || m_refStrip.isEmpty() ||
        m_refBoxes.size() != m_model.boxes().size()) {
        storeReferenceSizes();
        return;
    }
    const QSizeF page(m_model.areas().pages);
    const QSizeF strip = stripSize();
    if (page.isEmpty() || strip.isEmpty())
        return; // nothing to scale to (a window being built or hidden)
    const double sxP = page.width() / m_refPage.width();
    const double syP = page.height() / m_refPage.height();
    const double sxS = strip.width() / m_refStrip.width();
    const double syS = strip.height() / m_refStrip.height();
    std::vector<BoxItem*> changed;
    for (size_t i = 0; i < m_model.boxes().size(); ++i) {
        BoxItem* b = m_model.boxes()[i].get();
        if (!b)
            continue;
        const bool onStrip = b->page() == 0;
        const QRectF r = Align_RescaleBox(m_refBoxes[i], onStrip ? sxS : sxP, onStrip ? syS : syP);
        // Never below one pixel: a box of no size could not be scaled back.
        const QRect target(r.topLeft().toPoint(), QSize(std::max(1, int(std::lround(r.width()))),
                                                        std::max(1, int(std::lround(r.height())))));
        if (target == b->geometry)
            continue;
        moveBox(*b, target.topLeft());
        BoxRelayout(b->number, target.size(), false);
        changed.push_back(b);
    }
    m_model.layouts().saveBoxes(changed);
    updatePageHeights();
}

void PageFitter::Align_CenterOne() {
    const DisplayAreas a = m_model.areas();
    for (const auto& b : m_model.boxes())
        if (b) {
            const QRectF r =
                vodash::Align_CenterOne(QRectF(b->geometry), a.pages.width(), a.pages.height(), 44);
            moveBox(*b, r.topLeft().toPoint());
            return;
        }
}

void PageFitter::Align_Command(int command) {
    const int count = m_model.boxCount();
    if (count == 0)
        return;
    const DisplayAreas a = m_model.areas();
    if (count == 1) {
        Align_CenterOne();
    } else {
        const int page = (m_model.host() ? m_model.host()->shownPage() : 0) + 1;
        std::vector<BoxItem*> group;
        std::vector<QRectF> rects;
        for (const auto& b : m_model.boxes())
            if (b && b->page() == page) {
                group.push_back(b.get());
                rects.push_back(QRectF(b->geometry));
            }
        // The strip's remembered height counts with the page: the editor's toolbars take it.
        const double H = a.pages.height() + 44;
        const double W = a.pages.width();
        if (command == 0)
            Align_Center(rects, H, W);
        else
            Align_LineUp(rects, H, W, Align_Gap(ctx().sts().GEN_Offset, ctx().sts().GEN_OffsetD));
        for (size_t k = 0; k < group.size(); ++k)
            moveBox(*group[k], rects[k].topLeft().toPoint());
    }
    Align_FitPage(0);
    updatePageHeights();
    storeReferenceSizes();
    m_model.layouts().SaveLayout();
}

void PageFitter::Align_FitPage(int page) {
    std::vector<BoxItem*> group;
    for (const auto& b : m_model.boxes())
        if (b && b->page() == page)
            group.push_back(b.get());
    if (group.empty())
        return;
    std::vector<QRectF> rects;
    for (BoxItem* b : group)
        rects.push_back(QRectF(b->geometry));
    const STS_Record& s = ctx().sts();
    const int gap = Align_Gap(s.GEN_Offset, s.GEN_OffsetD);
    const DisplayAreas a = m_model.areas();
    const QSizeF area =
        page == 0
            ? Align_StripArea(a.strip.width(), a.rcStripWidth, a.strip.height())
            : Align_PageArea(a.pages.width(), a.pages.height(), a.tabBarHeight, s.GEN_OffsetD);
    const bool fitted = Align_Fit(rects, area.width(), area.height(), gap, [&](int k) {
        BoxItem* b = group[size_t(k)];
        const QRect r = rects[size_t(k)].toRect();
        moveBox(*b, r.topLeft());
        BoxRelayout(b->number, r.size(), false);
    });
    if (!fitted)
        return;
    if (page == 0)
        Align_Center(rects, a.strip.height(), stripSize().width());
    else
        Align_Center(rects, a.firstScroll.height() - 40, a.firstScroll.width());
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
        moveBox(*group[k], r.topLeft());
        if (r.size() != group[k]->geometry.size())
            BoxRelayout(group[k]->number, r.size(), false);
    }
}

void PageFitter::Align_FitBoth() {
    Align_FitPage((m_model.host() ? m_model.host()->shownPage() : 0) + 1);
    Align_FitPage(0);
    storeReferenceSizes();
}

void PageFitter::Align_FitAll(bool keepPage) {
    fitEveryPage(keepPage);
    m_model.layouts().SaveLayout();
    m_model.layouts().rebuild();
}

void PageFitter::fitEveryPage(bool keepPage) {
    ctx().settings.edit()->Run_Loc[1] = true;
    const int count = m_model.boxCount();
    if (count == 1) {
        Align_CenterOne();
    } else if (count > 1) {
        const int shown = m_model.host() ? m_model.host()->shownPage() : 0;
        for (int tab = 0; tab < 5; ++tab) {
            if (m_model.host())
                m_model.host()->showPage(tab, true);
            Align_FitPage(tab + 1);
        }
        const int page = keepPage && shown >= 0 ? shown : 1;
        if (m_model.host())
            m_model.host()->showPage(page, false);
        ctx().settings.edit()->Page_Index = page;
    }
    if (count > 0)
        Align_FitPage(0);
}

void PageFitter::Align_Refit() {
    if (m_model.boxes().empty())
        return;
    // Back at the size the boxes were made for, they already stand where they were (the
    // rescale put them there): a fit would only drift them a little further each time.
    const QSizeF page(m_model.areas().pages);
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
    std::vector<BoxItem*> all;
    for (const auto& b : m_model.boxes())
        if (b)
            all.push_back(b.get());
    m_model.layouts().saveBoxes(all);
    updatePageHeights();
}

void PageFitter::moveBoxToPage(int number, int page, QRect frame) {
    BoxItem* b = m_model.box(number);
    if (!b || page < 0 || page > 5)
        return;
    if (b->page() != page) {
        b->props.writeInt(Prop::Owner, page);
        if (page == 0) {
            // On the strip, the other layout variant's position starts at the strip's corner.
            b->props.writeInt(Prop::Set(2) + Prop::X, 0);
            b->props.writeInt(Prop::Set(2) + Prop::Y, 0);
        }
        b->geometry.moveTopLeft(frame.topLeft());
        emit m_model.boxPageChanged(number);
    }
    moveBox(*b, frame.topLeft());
    if (frame.size() != b->geometry.size())
        BoxRelayout(number, frame.size(), false);
    updatePageHeights();
    // What the user placed is what later window sizes scale from.
    storeReferenceSizes();
}

void PageFitter::dropBox(int number, QPoint at) {
    BoxItem* b = m_model.box(number);
    if (!b)
        return;
    QRectF frame(QPointF(at), QSizeF(b->geometry.size()));
    const STS_Record& s = ctx().sts();
    const bool onStrip = b->page() == 0;
    if (s.GEN_Snap && !onStrip) {
        std::vector<QRectF> others;
        for (const auto& o : m_model.boxes())
            if (o && o.get() != b && o->page() == b->page())
                others.push_back(QRectF(o->geometry));
        frame = Align_Snap(frame, others, s.GEN_SnapG, Align_Gap(s.GEN_Offset, s.GEN_OffsetD));
    }
    const DisplayAreas a = m_model.areas();
    moveBox(*b, BoxClamp(frame.toRect(), placeBounds(a, onStrip)).topLeft());
    updatePageHeights();
    storeReferenceSizes(); // what the user placed is what later window sizes scale from
    m_model.layouts().SaveBox(number);
}

QRect PageFitter::clampFrame(int number, QRect frame, bool pageTimerRunning) const {
    const BoxItem* b = m_model.box(number);
    if (!b)
        return frame;
    PlaceBounds bounds = placeBounds(m_model.areas(), b->page() == 0);
    bounds.pageTimerRunning = pageTimerRunning;
    return BoxClamp(frame, bounds);
}

bool PageFitter::frameLeftPlace(int number, QRect frame) const {
    const BoxItem* b = m_model.box(number);
    if (!b)
        return false;
    const DisplayAreas a = m_model.areas();
    return BoxLeftPlace(frame, b->page() == 0, a.pages.width(), a.pages.height());
}

namespace {

constexpr int storedKey(size_t i) {
    return Prop::Set(1 + int(i) / 4) + Prop::Width + int(i) % 4;
}

BoxPlacement::StoredSets storedSets(const PropertyList& props) {
    BoxPlacement::StoredSets s{};
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = props.readInt(storedKey(i));
    return s;
}

// True when something was put back.
bool restoreSets(PropertyList& props, const BoxPlacement::StoredSets& s) {
    bool changed = false;
    for (size_t i = 0; i < s.size(); ++i)
        if (props.readInt(storedKey(i)) != s[i]) {
            props.writeInt(storedKey(i), s[i]);
            changed = true;
        }
    return changed;
}

} // namespace

BoxPlacement PageFitter::placement(int number) const {
    BoxPlacement p;
    if (const BoxItem* b = m_model.box(number)) {
        p.number = number;
        p.page = b->page();
        p.geometry = b->geometry;
        p.stored = storedSets(b->props);
        for (const ElementRef& r : b->elements) {
            const ElementItem* e = m_model.element(r);
            p.elementSets.push_back(e ? storedSets(e->props) : BoxPlacement::StoredSets{});
        }
    }
    return p;
}

void PageFitter::place(const BoxPlacement& p) {
    BoxItem* b = m_model.box(p.number);
    if (!b)
        return;
    moveBoxToPage(p.number, p.page, p.geometry);
    bool sets = restoreSets(b->props, p.stored);
    for (size_t i = 0; i < b->elements.size() && i < p.elementSets.size(); ++i)
        if (ElementItem* e = m_model.element(b->elements[i]))
            sets = restoreSets(e->props, p.elementSets[i]) || sets;
    if (sets)
        BoxRelayout(p.number, p.geometry.size(), false); // the elements from their sets again
    m_model.layouts().SaveBox(p.number);
}

HandOver::Kind PageFitter::pageHandOver(int number, QRect frame) {
    BoxItem* b = m_model.box(number);
    if (!b)
        return HandOver::None;
    const DisplayAreas a = m_model.areas();
    const bool onStrip = b->page() == 0;
    const qint64 setTwoWidth = b->props.readInt(Prop::Set(2) + Prop::Width);
    const HandOver h = PageHandOver(frame, onStrip, a.pages.width(), a.pages.height(),
                                    a.strip.height(), int(std::max<qint64>(0, setTwoWidth)));
    const int shown = m_model.host() ? m_model.host()->shownPage() : 0;
    int tab = shown;
    switch (h.kind) {
    case HandOver::NextPage:
        tab = shown + 1;
        break;
    case HandOver::PreviousPage:
        tab = shown - 1;
        break;
    case HandOver::ToStrip: {
        moveBoxToPage(number, 0, h.frame);
        moveBox(*b, BoxClamp(b->geometry, placeBounds(a, true)).topLeft());
        return h.kind;
    }
    case HandOver::ToPage:
        break;
    case HandOver::None:
        return h.kind;
    }
    if (tab < 0 || tab > 4)
        return HandOver::None; // no page beyond the first or the last: the box stays
    if (tab != shown && m_model.host())
        m_model.host()->showPage(tab, false);
    moveBoxToPage(number, tab + 1, h.frame);
    if (h.setTwoX >= 0)
        b->props.writeInt(Prop::Set(2) + Prop::X, h.setTwoX);
    dropBox(number, h.frame.topLeft()); // the drag ends; the user takes the box again to go on
    return h.kind;
}

QPoint PageFitter::stripExtents() const {
    int right = 0;
    int bottom = 0;
    for (const auto& b : m_model.boxes())
        if (b && b->page() == 0) {
            right = std::max(right, b->geometry.right() + 1);
            bottom = std::max(bottom, b->geometry.bottom() + 1);
        }
    return QPoint(right, bottom);
}

int PageFitter::pageBottom(int page) const {
    int bottom = 0;
    for (const auto& b : m_model.boxes())
        if (b && b->page() == page)
            bottom = std::max(bottom, b->geometry.bottom() + 5);
    return bottom;
}

void PageFitter::updatePageHeights() {
    emit m_model.pageHeightsChanged();
}

} // namespace vodash
