#pragma once

#include "display/display_model.h"

#include <QObject>
#include <QUndoStack>

#include <functional>
#include <vector>

namespace vodash {

// The editor's changes to boxes, each one undoable until the editor closes. A change is done
// on the display model (its section saved as any editor change is); undoing puts the boxes back
// where they stood, page, size and file alike, and redoing puts them where the change had them.
// A whole layout put in place of the one shown (loaded, the default, cleared) is a step too,
// undone by putting the layout before it back.
class LayoutEdits : public QObject {
    Q_OBJECT
public:
    explicit LayoutEdits(DisplayModel& model, QObject* parent = nullptr);

    // A box let go after a drag (snapped, kept in its place).
    void drop(int number, QPoint at);
    // A box carried to another place, with the frame it has there.
    void carry(int number, int page, QRect frame);
    // A box given a new size (its elements follow).
    void resize(int number, QSize size);

    // A change made in several steps (a drag, a resize with the pointer, the nudge buttons, a
    // command on a whole page): where the boxes stood before it, taken when it starts, and the
    // change recorded when it ends. Nudges of one box one after another are one change.
    using Before = std::vector<BoxPlacement>;
    Before before(int number) const { return {m_model.fitter().placement(number)}; }
    Before beforeAll() const;
    enum class Kind { Once, Nudge };
    void commit(const Before& before, const QString& text, Kind kind = Kind::Once);

    // A change that writes the layout and builds the boxes anew (a box deleted, added or
    // composed): undone by putting the layout file back as it was. `change` says whether it
    // was made.
    bool rebuild(const QString& text, const std::function<bool()>& change);

    bool canUndo() const { return m_stack.canUndo(); }
    bool canRedo() const { return m_stack.canRedo(); }
    void undo() { m_stack.undo(); }
    void redo() { m_stack.redo(); }
    // The editor opens or closes: what was done stays, and can no longer be undone.
    void clear() { m_stack.clear(); }
    QUndoStack& stack() { return m_stack; }

private:
    DisplayModel& m_model;
    QUndoStack m_stack;
};

} // namespace vodash
