#pragma once

#include "display/display_items.h"
#include "display/layout_file.h"
#include "settings/colors.h"

#include <QRect>
#include <QSize>

#include <array>
#include <vector>

namespace vodash {

// One frame of the element editor: frame 0 stands for the box, the others for its elements in
// the order they are stored.
struct ComposedFrame {
    int type = 0;   // the element's type; frame 0: the box's channel
    QRect rect;     // frame 0: in the work area; an element: inside frame 0
    Argb color = 0; // the element's colour (key 1)
    int scale = 0;  // type 32: the oscilloscope scale it shows
    bool operator==(const ComposedFrame&) const = default;
};

// The oscilloscope settings a composed oscilloscope box (channel 25) is stored with.
struct ComposedScope {
    int expand = 100;
    std::array<bool, 25> view{};    // [1..24]
    std::array<qint32, 12> range{}; // [1..11]
    bool operator==(const ComposedScope&) const = default;
};

// What the element editor composes: the inside of one box, its elements' frames, sizes and
// colours. It knows nothing of widgets; the editor's frames and previews show it.
class ElementComposition {
public:
    static constexpr QSize kBoxFrame{160, 100};   // a new box's frame
    static constexpr QSize kElementFrame{50, 50}; // a new element's frame

    // A new box for `channel`, meant for `page` (1 to 5, or 0 for the strip), its frame 0
    // centred in `area`. Channel 16 (the fuel mix) and channel 25 (the oscilloscope) start
    // with their ready arrangements, every other channel with frame 0 alone.
    static ElementComposition forChannel(int channel, int page, Argb fontColor, QSize area);
    // An existing box: frame 0 takes the box's size, reduced to 90 % of `work` where the box is
    // larger, centred in `area`; its elements (timers excepted) from their stored set-1
    // geometry times the same factors. `elements` are the box's element items in order;
    // `scope` the box's oscilloscope settings (channel 25).
    static ElementComposition forBox(const BoxItem& box,
                                     const std::vector<const ElementItem*>& elements,
                                     const ComposedScope& scope, QSize work, QSize area);

    int channel() const { return m_frames.front().type; }
    int page() const { return m_page; }
    int editedBox() const { return m_editedBox; } // -1 for a new box
    const std::vector<ComposedFrame>& frames() const { return m_frames; }
    const ComposedScope& scope() const { return m_scope; }
    QPointF factors() const { return m_factors; }

    int selected() const { return m_selected; } // -1: none
    void select(int n);
    // Appends a frame of `type` at the top left of frame 0 with the default size; nothing is
    // selected afterwards. Returns its number, or -1 (nothing changed) when the box already has
    // as many elements as its section can count.
    int create(int type, Argb color);
    // The selected element frame goes and the others close up; frame 0 stays.
    void remove(int n);
    // Every element frame goes; frame 0 stays.
    void clear();
    void setColor(int n, Argb color);
    // A frame moved or resized by the user or the nudge buttons. Frame 0 does not move: it is
    // centred in `area` again.
    void setRect(int n, QRect rect, QSize area);
    // Center: the element frames as a whole centred in frame 0, then tidied.
    void align(QSize area);
    // LineUp: the element frames stacked from the top in the order of their tops, each centred
    // across frame 0, then tidied.
    void stack(QSize area);

    // The box section the composition is stored as: frame 0 at `at` on its page.
    LayoutBox toLayoutBox(QPoint at) const;

private:
    void tidy(QSize area);
    void centre(QSize area);

    std::vector<ComposedFrame> m_frames;
    ComposedScope m_scope;
    int m_page = 1;
    int m_editedBox = -1;
    int m_selected = -1;
    QPointF m_factors{1, 1};
};

} // namespace vodash
