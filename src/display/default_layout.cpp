#include "display/default_layout.h"

#include "settings/ini_file.h"

#include <vector>

namespace vodash {

namespace {

// Geometry values in the rows read width, height, x, y, with x and y counted from the box's
// corner. In the first box {77, 15, 2, 12} spans x 2 to 79, which leaves room for the neighbour
// that starts at 81. Keep such sums in mind when changing a size, since nothing here checks for
// overlap.
struct DefaultElement {
    int type;
    int scale;         // type 32 in an oscilloscope box
    const char* color; // "" for White
    Geometry g;
};

// The geometry is relative to the page, that of the elements to this box. A type may occur more
// than once: each oscilloscope box has four elements of type 32, with scales 1, 2, 3 and 5, each
// followed by one of type 33. The order of the elements is carried over unchanged into the Layout.
struct DefaultBox {
    int channel;
    int page;
    Geometry g;
    std::vector<DefaultElement> elements;
};

// Section by section: channel, page, box geometry (set 1), elements.
const DefaultBox kDefaultLayout[] = {
    {15,
     0,
     {100, 28, 1, 2},
     {{1, 0, "Olive", {77, 12, 2, 2}},
      {3, 0, "Olive", {77, 15, 2, 12}},
      {8, 0, "Olive", {15, 26, 81, 2}}}},
    {0, 0, {100, 20, 1, 31}, {{0, 0, "White", {96, 16, 2, 2}}}},
    {16,
     0,
     {100, 51, 104, 2},
     {{1, 0, "White", {96, 7, 2, 2}},
      {14, 0, "Deeppink", {96, 7, 2, 9}},
      {15, 0, "Hotpink", {96, 7, 2, 16}},
      {16, 0, "White", {96, 12, 2, 23}},
      {17, 0, "Hotpink", {96, 7, 2, 35}},
      {18, 0, "White", {96, 7, 2, 42}},
      {13, 0, "White", {0, 0, 0, 0}}}},
    {17,
     0,
     {104, 51, 206, 2},
     {{1, 0, "Red", {55, 23, 2, 2}},
      {3, 0, "Red", {45, 23, 57, 2}},
      {11, 0, "Red", {100, 24, 2, 25}}}},
    {6, 1, {130, 96, 4, 4}, {{1, 0, "Peru", {122, 40, 4, 4}}, {3, 0, "Peru", {122, 55, 4, 40}}}},
    {8,
     1,
     {150, 136, 138, 4},
     {{1, 0, "Orange", {142, 40, 4, 4}},
      {3, 0, "Orange", {142, 55, 4, 40}},
      {11, 0, "Orangered", {142, 52, 4, 85}}}},
    {5,
     1,
     {130, 136, 4, 104},
     {{1, 0, "Springgreen", {122, 30, 4, 4}},
      {3, 0, "Springgreen", {122, 55, 4, 30}},
      {4, 0, "Limegreen", {61, 35, 4, 75}},
      {5, 0, "Limegreen", {61, 35, 65, 75}},
      {9, 0, "Seagreen", {122, 22, 4, 110}}}},
    {13,
     1,
     {150, 96, 138, 144},
     {{1, 0, "Salmon", {122, 40, 4, 4}},
      {3, 0, "Salmon", {122, 55, 4, 40}},
      {8, 0, "Salmon", {20, 88, 126, 4}}}},
    {12,
     1,
     {130, 116, 292, 4},
     {{1, 0, "Lightskyblue", {122, 40, 4, 4}},
      {3, 0, "Lightskyblue", {122, 55, 4, 40}},
      {4, 0, "Lightsteelblue", {61, 35, 4, 82}},
      {5, 0, "Lightsteelblue", {61, 35, 65, 82}}}},
    {11,
     1,
     {130, 116, 291, 124},
     {{1, 0, "Paleturquoise", {122, 40, 4, 4}},
      {3, 0, "Paleturquoise", {122, 55, 4, 40}},
      {4, 0, "Palegreen", {61, 35, 4, 82}},
      {5, 0, "Palegreen", {61, 35, 75, 82}}}},
    {1,
     2,
     {170, 96, 4, 4},
     {{1, 0, "Lightblue", {162, 30, 4, 4}},
      {3, 0, "Lightblue", {162, 45, 4, 25}},
      {9, 0, "Indigo", {162, 27, 4, 65}}}},
    {2,
     2,
     {170, 96, 178, 4},
     {{1, 0, "Fuchsia", {162, 30, 4, 4}},
      {3, 0, "Fuchsia", {162, 45, 4, 25}},
      {11, 0, "Fuchsia", {162, 27, 4, 65}}}},
    {16,
     2,
     {344, 164, 4, 104},
     {{1, 0, "White", {336, 25, 4, 4}},
      {14, 0, "Deeppink", {336, 25, 4, 25}},
      {15, 0, "Hotpink", {336, 25, 4, 50}},
      {16, 0, "White", {336, 35, 4, 75}},
      {17, 0, "Hotpink", {336, 25, 4, 110}},
      {18, 0, "White", {336, 25, 4, 135}},
      {13, 0, "White", {0, 0, 0, 0}}}},
    {2,
     2,
     {80, 264, 352, 4},
     {{1, 0, "Fuchsia", {72, 45, 4, 4}}, {12, 0, "Fuchsia", {72, 211, 4, 49}}}},
    {24,
     3,
     {140, 106, 4, 4},
     {{1, 0, "Yellow", {132, 50, 4, 4}}, {3, 0, "Yellow", {132, 60, 4, 48}}}},
    {23,
     3,
     {140, 106, 148, 4},
     {{1, 0, "Lime", {132, 50, 4, 4}}, {3, 0, "Lime", {132, 60, 4, 48}}}},
    {18,
     3,
     {140, 126, 4, 114},
     {{1, 0, "Yellow", {132, 50, 4, 4}},
      {3, 0, "Yellow", {132, 60, 4, 48}},
      {6, 0, "White", {132, 22, 4, 100}}}},
    {19,
     3,
     {140, 126, 148, 114},
     {{1, 0, "Yellowgreen", {132, 50, 4, 4}},
      {3, 0, "Yellowgreen", {132, 60, 4, 48}},
      {6, 0, "White", {132, 22, 4, 100}}}},
    {17,
     3,
     {140, 236, 292, 4},
     {{1, 0, "Red", {132, 88, 4, 4}},
      {3, 0, "Red", {132, 100, 4, 75}},
      {6, 0, "White", {132, 40, 4, 192}}}},
    {25,
     4,
     {430, 260, 2, 2},
     {{32, 1, "", {25, 220, 2, 2}},
      {33, 0, "", {25, 40, 2, 220}},
      {31, 0, "", {5, 220, 27, 2}},
      {32, 2, "", {25, 220, 32, 2}},
      {33, 0, "", {25, 40, 32, 220}},
      {30, 0, "", {316, 220, 57, 2}},
      {36, 0, "", {316, 20, 57, 2}},
      {34, 0, "", {40, 40, 61, 220}},
      {38, 0, "", {75, 40, 105, 220}},
      {35, 0, "", {40, 40, 329, 220}},
      {39, 0, "", {75, 40, 250, 220}},
      {37, 0, "", {62, 40, 184, 220}},
      {32, 3, "", {25, 220, 373, 2}},
      {33, 0, "", {25, 40, 373, 220}},
      {31, 0, "", {5, 220, 398, 2}},
      {32, 5, "", {25, 220, 403, 2}},
      {33, 0, "", {25, 40, 403, 220}}}},
    {25,
     5,
     {344, 215, 4, 4},
     {{32, 1, "", {20, 176, 2, 2}},
      {33, 0, "", {20, 33, 2, 178}},
      {31, 0, "", {4, 176, 22, 2}},
      {32, 2, "", {20, 176, 26, 2}},
      {33, 0, "", {20, 33, 26, 178}},
      {30, 0, "", {252, 176, 46, 2}},
      {36, 0, "", {252, 15, 46, 2}},
      {34, 0, "", {32, 33, 50, 178}},
      {38, 0, "", {55, 33, 86, 178}},
      {35, 0, "", {32, 33, 262, 178}},
      {39, 0, "", {55, 33, 203, 178}},
      {37, 0, "", {54, 33, 145, 178}},
      {32, 3, "", {20, 176, 298, 2}},
      {33, 0, "", {20, 33, 298, 178}},
      {31, 0, "", {4, 176, 318, 2}},
      {32, 5, "", {20, 176, 322, 2}},
      {33, 0, "", {20, 33, 322, 178}}}},
    {1,
     5,
     {83, 45, 4, 223},
     {{1, 0, "Lightblue", {42, 41, 2, 2}}, {3, 0, "Lightblue", {37, 41, 42, 2}}}},
    {13,
     5,
     {83, 45, 91, 223},
     {{1, 0, "Orangered", {42, 41, 2, 2}}, {3, 0, "Orangered", {37, 41, 42, 2}}}},
    {6, 5, {83, 45, 178, 223}, {{1, 0, "Peru", {42, 41, 2, 2}}, {3, 0, "Peru", {37, 41, 42, 2}}}},
    {11,
     5,
     {83, 45, 265, 223},
     {{1, 0, "Paleturquoise", {42, 41, 2, 2}}, {3, 0, "Paleturquoise", {37, 41, 42, 2}}}},
    {2,
     5,
     {86, 60, 352, 4},
     {{1, 0, "Fuchsia", {82, 20, 2, 2}},
      {3, 0, "Fuchsia", {82, 20, 2, 20}},
      {12, 0, "Fuchsia", {82, 20, 2, 38}}}},
    {8,
     5,
     {86, 66, 352, 68},
     {{1, 0, "Orange", {82, 25, 2, 2}},
      {3, 0, "Orange", {82, 20, 2, 25}},
      {12, 0, "Orange", {82, 20, 2, 44}}}},
    {12,
     5,
     {86, 66, 352, 138},
     {{1, 0, "Lightskyblue", {82, 25, 2, 2}},
      {3, 0, "Lightskyblue", {82, 20, 2, 25}},
      {12, 0, "Lightskyblue", {82, 20, 2, 44}}}},
    {5,
     5,
     {86, 60, 352, 208},
     {{1, 0, "Springgreen", {82, 20, 2, 2}},
      {3, 0, "Springgreen", {82, 20, 2, 20}},
      {12, 0, "Springgreen", {82, 20, 2, 38}}}},
};

// Slot 0 is a filler so that the index matches box.range, which is filled from 1. The figures are
// in raw units, as the catalogue's maxima are: 8000 is also the full scale of channel 1.
constexpr qint32 kOscRanges[] = {0, 8000, 3200, 400, 1500, 2000, 100, 5000, 5000, 1000, 250, 60000};
// These are indexes into box.view, not a list of flags. 3, 4 and 9 are left out and keep whatever
// a fresh LayoutBox holds.
constexpr int kOscViews[] = {1, 2, 5, 6, 7, 8, 10, 11, 12, 13, 14};

} // namespace

// Builds a new Layout on every call, so a caller may change its copy freely. Inserting a row in
// the middle of the table shifts the number of every box after it.
Layout Default_Layout() {
    Layout layout;
    for (const DefaultBox& d : kDefaultLayout) {
        LayoutBox box;
        box.channel = d.channel;
        box.page = d.page;
        // The index is the number of the geometry set, so set 1 is filled and set 2 keeps the
        // defaults of the struct.
        box.set[1] = d.g;
        // 25 is the oscilloscope channel. Boxes of other channels skip this block and keep the
        // initial expand, view and range of LayoutBox.
        if (d.channel == 25) {
            box.expand = 100;
            for (int v : kOscViews)
                box.view[size_t(v)] = true;
            // The bound is written out, so it has to follow the length of kOscRanges: a value
            // added at index 12 would not be copied, and a shorter array would be read past its
            // end.
            for (int j = 1; j <= 11; ++j)
                box.range[size_t(j)] = kOscRanges[j];
        }
        for (const DefaultElement& e : d.elements) {
            LayoutElement el;
            el.type = e.type;
            el.scale = e.scale;
            // White comes from two paths: an empty name, as in the oscilloscope rows, and a name
            // that textToColor() does not know. A misspelt colour in the table therefore shows up
            // as a white element and not as an error.
            el.color = *e.color ? textToColor(QString::fromLatin1(e.color)).value_or(colors::White)
                                : colors::White;
            el.set[1] = e.g;
            box.elements.push_back(el);
        }
        layout.boxes.push_back(box);
    }
    return layout;
}

// The file is emptied first, because the boxes are written by number: if it already held more
// boxes than the default layout, the surplus ones would stay behind the new ones. What the caller
// had in ini is lost.
void Default_Write(IniFile& ini) {
    ini.clear();
    const Layout layout = Default_Layout();
    // The table position becomes the box number in the file, counted from 0, so the 29 boxes take
    // 0 to 28.
    for (size_t b = 0; b < layout.boxes.size(); ++b)
        Layout_WriteBox(layout.boxes[b], int(b), ini, LayoutForm::Default);
}

bool WriteDefaultLayout(const QString& path, SettingsStore& settings, QString* error) {
    IniFile ini;
    Default_Write(ini);
    {
        auto e = settings.edit();
        e->Run_Loc[1] = false;
        e->Run_Loc[2] = false;
    }
    if (ini.save(path))
        return true;
    if (error)
        *error = ini.errorString();
    return false;
}

} // namespace vodash
