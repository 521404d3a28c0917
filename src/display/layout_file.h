#pragma once

#include "settings/colors.h"

#include <QDateTime>
#include <QSize>
#include <QString>

#include <array>
#include <utility>
#include <vector>

namespace vodash {

class IniFile;

// Width, height, x and y in whole pixels: a box in its page, an element in its box.
struct Geometry {
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
    bool operator==(const Geometry&) const = default;
};

struct LayoutElement {
    int type = 0;
    Argb color = colors::White;
    int scale = 0;                 // type 32: the oscilloscope scale it shows
    std::array<Geometry, 3> set{}; // [1] and [2]
    bool operator==(const LayoutElement&) const = default;
};

struct LayoutBox {
    int channel = 0; // the file's "Tag"
    int page = 1;    // as stored; see containerPage()
    std::array<Geometry, 3> set{};
    int expand = 100;               // oscilloscope boxes
    std::array<bool, 25> view{};    // [1..24]
    std::array<qint32, 12> range{}; // [1..11]
    std::vector<LayoutElement> elements;
    bool operator==(const LayoutBox&) const = default;
};

// The room the boxes' geometry was written for: the pages and the bottom strip left of the
// switch unit. A layout opened in a window of another size scales from it, as after a resize.
// An empty size means not known (a file from before this was kept, or written with no window).
struct LayoutMadeFor {
    QSize page;
    QSize strip;
    bool valid() const { return !page.isEmpty() && !strip.isEmpty(); }
    bool operator==(const LayoutMadeFor&) const = default;
};

// The arrangement of all boxes, as a layout file holds it.
struct Layout {
    std::vector<LayoutBox> boxes;
    LayoutMadeFor madeFor;
    bool operator==(const Layout&) const = default;
};

inline constexpr int kMaxLayoutSections = 50;

// No box or element reaches beyond the largest window a desktop could hold: geometry read from a
// file is held to a width and height of 0 to this and a position within plus or minus this, so
// that neither the controls nor the arithmetic on their edges can overflow.
inline constexpr int kMaxLayoutExtent = 8192;

// The largest layout file read: the writers never make one of more than about 3 MB (50 boxes of
// 255 elements with every key); a larger file is damaged and is not read at all.
inline constexpr qint64 kMaxLayoutFileBytes = 8 * 1024 * 1024;

// Samples across an oscilloscope diagram ("Expand"), as its zoom allows.
inline constexpr int kMinLayoutExpand = 5;
inline constexpr int kMaxLayoutExpand = 100;

// The page container a stored page puts a box in: 0 to 5, anything else page 2.
int containerPage(int page);
// Element types that build something when read (the others are skipped).
bool elementBuilt(int type);
// Element types whose colour the file carries.
bool elementHasColor(int type);
bool elementIsImage(int type);
bool elementIsText(int type);
bool elementIsButton(int type);
bool elementIsBar(int type);

// Reads boxes as the program builds them: sections GEN_1 to GEN_50 in order (gaps skipped),
// element counts and types modulo 256, "Expand" held to 5 to 100, unreadable colours as
// fontColor, "0" geometry as 30 % / 20 % of the box (newBoxSize for a box: the size a new box has)
// and 4 for positions. A button of a channel-16 box is followed by its companion timer (type 13).
Layout Layout_Read(const IniFile& ini, Argb fontColor, QSize newBoxSize = QSize(100, 30));
bool Layout_Load(const QString& path, Layout* layout, Argb fontColor);

// The full writer: sections GEN_1.. numbered densely, every key in the file's order, then the
// room they were made for ("Made_For") when it is known.
void Layout_Write(const Layout& layout, IniFile& ini);
// The room section alone: written when known, taken out when not (the boxes beside it were
// written for a room nobody measured).
LayoutMadeFor Layout_ReadMadeFor(const IniFile& ini);
void Layout_WriteMadeFor(const LayoutMadeFor& madeFor, IniFile& ini);
// How a box section is written: in full (both geometry sets; colours and geometry only for the
// elements that carry them), or in the default layout's short form (set 1 only; a colour and
// set 1 for every element).
enum class LayoutForm { Full, Default };
// The single-box update: section GEN_<index+1>, keys not written again stay as they were.
void Layout_WriteBox(const LayoutBox& box, int index, IniFile& ini,
                     LayoutForm form = LayoutForm::Full);
// Whole-file saves; false (with the reason) when the file could not be written.
bool Layout_Save(const QString& path, const Layout& layout, QString* error = nullptr);
bool Layout_SaveBox(const QString& path, const LayoutBox& box, int index, QString* error = nullptr,
                    const LayoutMadeFor& madeFor = {});
// A new box's section after the file's last one (GEN_1 to GEN_50); false when all 50 are taken
// or the file cannot be written, and the file is then as it was.
// The other boxes stay as they are; the room they are made for is given (madeFor) for all.
bool Layout_AppendBox(const QString& path, const LayoutBox& box, QString* error = nullptr,
                      const LayoutMadeFor& madeFor = {});
// Several boxes' sections (box, section index) in one write, with the room the whole file's
// boxes now stand in.
bool Layout_SaveBoxes(const QString& path, const std::vector<std::pair<LayoutBox, int>>& boxes,
                      QString* error = nullptr, const LayoutMadeFor& madeFor = {});

// What the active layout file holds when the program starts.
enum class LayoutFileState {
    Missing,    // no file: the default layout takes its place
    Cleared,    // empty (or blank): the user cleared the layout, which loads as empty
    Readable,   // at least one box
    Unreadable, // there and not empty, yet not one box can be read from it (or it cannot be
                // opened): the user's file, damaged
};
LayoutFileState Layout_FileState(const QString& path);

// Moves an unreadable layout file aside, into the same folder, under a name that says so and
// names no existing file: <base>.unreadable-<yyyy.mm.dd>-<hh_nn_ss>.loc, with "-2", "-3", ...
// before the extension when that name is taken. Returns the new path, or an empty string (with
// the reason in *error) when the file could not be moved.
QString Layout_SetAside(const QString& path, const QDateTime& now, QString* error = nullptr);
// The one message that says so, naming the kept file.
QString Layout_SetAsideText(const QString& keptPath);

// Colours in layout files: a keyword, or "#AARRGGBB" (also for fully transparent black).
QString layoutColorText(Argb color);

} // namespace vodash
