#pragma once

#include "display/display_model.h"

#include <QObject>
#include <QUndoStack>

namespace vodash {

// The editor's changes to boxes, each one undoable until the editor closes. A change is done
// on the display model (its section saved as any editor change is); undoing puts the box back
// where it stood, page, size and file alike, and redoing puts it where the change had it.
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

    bool canUndo() const { return m_stack.canUndo(); }
    bool canRedo() const { return m_stack.canRedo(); }
    void undo() { m_stack.undo(); }
    void redo() { m_stack.redo(); }
    // The editor closes: what was done stays, and can no longer be undone.
    void clear() { m_stack.clear(); }
    QUndoStack& stack() { return m_stack; }

private:
    void record(const BoxPlacement& before, const QString& text);

    DisplayModel& m_model;
    QUndoStack m_stack;
};

} // namespace vodash
