#pragma once

#include "display/display_items.h"
#include "display/layout_file.h"
#include "display/page_handover.h"

#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>

#include <array>
#include <vector>

namespace vodash {

class DisplayModel;
struct DisplayContext;

// Where a box stands: enough to put it back there (the editor's undo).
struct BoxPlacement {
    // The geometry sets as stored, keys 11 to 14 and 21 to 24 (-1 where absent): what a box's
    // elements are laid out from when the box takes another size. Put back with the box, its
    // elements come back to the pixel, whatever sizes it had in between.
    using StoredSets = std::array<qint64, 8>;

    int number = -1;
    int page = 1;
    QRect geometry;
    StoredSets stored{};                 // the box's (set 2 is the other layout variant's)
    std::vector<StoredSets> elementSets; // its elements', in element-list order
    bool operator==(const BoxPlacement&) const = default;
};

// The boxes in the room the window gives: the one-time fit of a layout, the refit and the
// rescale after size changes, the relayout of one box's elements, and the editor's moves of
// boxes within a page and from one place to another.
class PageFitter {
public:
    explicit PageFitter(DisplayModel& model);

    // keepPage: the fit visits every page but leaves the user on the page shown (a refit after
    // a size change); otherwise page 2 is shown afterwards (the first fit of a layout).
    void Align_FitAll(bool keepPage = false);
    void Align_Refit();
    void Align_FitPage(int page); // page 0: the bottom strip
    void Align_FitBoth();         // the page shown and the strip, then the new reference
    void Align_CenterOne();
    // The editor's Center (command 0) and LineUp (command 1) on the page shown, then the strip
    // fitted again; with one box in the whole layout, that box is centred. The layout is saved.
    void Align_Command(int command);
    void Align_Rescale();
    void storeReferenceSizes();
    // The room the boxes stand in now, as a layout file keeps it.
    LayoutMadeFor madeForNow() const;
    // A layout just read takes the room it was made for as its reference.
    void adoptMadeFor(const LayoutMadeFor& madeFor);
    // A box took a new size: its elements follow from their stored geometry.
    void BoxRelayout(int number, QSize size, bool save = true);
    // The editor's moves. A box carried to another place (page 1 to 5, or 0 for the strip)
    // takes that place's container; carried onto the strip, its set-2 position is cleared.
    void moveBoxToPage(int number, int page, QRect frame);
    // A dragged box is let go with its frame's top left at `at`: snapped to its neighbours on
    // its page when snapping is on (never on the strip), kept inside its place, and its section
    // saved.
    void dropBox(int number, QPoint at);
    // A frame dragged or sized for a box, kept inside the box's place (the page's width, or the
    // strip left of the remote-control strip); while the page timer runs a frame on the strip
    // may rise above it, on its way to a page.
    QRect clampFrame(int number, QRect frame, bool pageTimerRunning) const;
    // Whether a frame dragged for a box has left the box's place (the page timer starts).
    bool frameLeftPlace(int number, QRect frame) const;
    // Where a box stands now, and putting it back there (its section saved).
    BoxPlacement placement(int number) const;
    void place(const BoxPlacement& p);
    // One tick of the page timer while a box is dragged outside its place (frame: where the
    // drag has it): past the right or left edge it goes to the next or previous page, which is
    // shown, and is let go there; below the page it goes onto the strip; from the top of the
    // strip it goes to the page shown and is let go there. Returns what happened.
    HandOver::Kind pageHandOver(int number, QRect frame);
    // The right-most right edge and the lowest bottom edge of the strip's boxes.
    QPoint stripExtents() const;
    // The height a page scrolls down to: its lowest box and a margin.
    int pageBottom(int page) const;
    // The pages' heights follow their lowest boxes (the views are told).
    void updatePageHeights();

private:
    void keepStripBoxesClear();
    void fitEveryPage(bool keepPage);
    void moveBox(BoxItem& box, QPoint to);
    QSizeF stripSize() const;

    const DisplayContext& ctx() const;

    DisplayModel& m_model;
    // What window size changes scale from: every box's geometry (by box number) at the page and
    // strip sizes of that moment. Scaling always starts here, never from the last scaled
    // (rounded) geometry, so many small steps equal one big one and a trip through a tiny
    // window comes back to the same boxes.
    std::vector<QRectF> m_refBoxes;
    QSizeF m_refPage;
    QSizeF m_refStrip;
};

} // namespace vodash
