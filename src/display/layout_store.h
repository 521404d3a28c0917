#pragma once

#include "display/element_composition.h"
#include "display/layout_file.h"
#include "display/named_layouts.h"

#include <QByteArray>
#include <QPoint>
#include <QString>

#include <array>
#include <vector>

namespace vodash {

class DisplayModel;
class PropertyList;
struct DisplayContext;

// The geometry sets of a layout file kept in an item's properties (sets 1 and 2).
void storeGeometrySets(PropertyList& props, const std::array<Geometry, 3>& set);

// The layout files of the boxes: the active layout read and built, written whole or box by
// box, named layouts saved and made active, the picture box and composed boxes added, and the
// bytes of the active file kept and put back (the editor's undo). Every writer keeps the file
// whole: a write that fails leaves it, and the boxes, as they were.
class LayoutStore {
public:
    explicit LayoutStore(DisplayModel& model);

    // The active layout read and its boxes built (nothing without a file).
    void LoadLayout();
    // The boxes built anew from the active file.
    void rebuild();
    // Start-up: the default layout when there is none, the load and the one-time fit.
    void Layout_Startup();
    bool layoutLoaded() const { return m_startupDone; }
    // The editor's Del: the box goes, the whole layout is written and the pages are built anew
    // (the sections close up). False, with saveFailed(), when the layout could not be written;
    // the boxes are then rebuilt from the file as it was.
    bool DeleteSelectedBox(int number);
    void ReloadLayout();
    void ResetToDefault();
    void ClearLayoutFile(); // the file goes and the pages empty
    // Writers: the whole layout (geometry stored back into the items) and one box's section.
    // A failure is reported by saveFailed() and leaves the items as they are.
    bool SaveLayout();
    bool SaveBox(int number);
    // One write for every box given, as each box's own section update would give.
    bool saveBoxes(const std::vector<BoxItem*>& boxes);
    // The full writer to another file (a named layout); false, with saveFailed(), on failure.
    bool SaveLayoutAs(const QString& path);
    // Makes a named layout the active one: it is read first, then copied over the active file
    // in one step, then the boxes are built from it. Anything wrong leaves the active file and
    // the boxes as they were.
    NamedLoadProblem LoadNamedLayout(const QString& path);
    // Appends the picture box ("Logo" in the general-data chooser) to the active file and
    // builds the boxes anew; false, with the reason in the user's language, when the layout has
    // no room or the file cannot be written.
    bool AddLogoBox(QString* why = nullptr);
    // The element editor's Save: the composed box is stored as the layout's last section, with
    // frame 0 at `at` on its page (an edited box's old section goes and the sections close
    // up), and the boxes are built anew. False, with the reason, when the layout has no room or
    // cannot be written; the file and the boxes are then as they were.
    bool SaveComposition(const ElementComposition& composition, QPoint at, QString* why = nullptr);
    // The active layout file's bytes, and putting bytes back as the active layout (in one step)
    // with the boxes built anew: how a change that rebuilds the layout is undone. Empty bytes
    // stand for no file at all. False, with saveFailed(), when the file cannot be written or
    // removed; the boxes are then as they were.
    QByteArray layoutBytes() const;
    bool restoreLayout(const QByteArray& bytes);

private:
    LayoutBox toLayoutBox(BoxItem& box, bool storeBack);
    // Why a box could not be added to the layout, for the user (appended: a new section).
    QString appendFailure(bool appended);

    const DisplayContext& ctx() const;

    DisplayModel& m_model;
    bool m_startupDone = false;
};

} // namespace vodash
