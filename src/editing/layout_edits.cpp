#include "editing/layout_edits.h"

#include <QUndoCommand>

namespace vodash {

namespace {

// One change of one box: done already when pushed, so the first redo does nothing.
class PlacementChange final : public QUndoCommand {
public:
    PlacementChange(DisplayModel& model, BoxPlacement before, BoxPlacement after,
                    const QString& text)
        : QUndoCommand(text), m_model(model), m_before(before), m_after(after) {}
    void undo() override { m_model.place(m_before); }
    void redo() override {
        if (m_done)
            m_model.place(m_after);
        m_done = true;
    }

private:
    DisplayModel& m_model;
    BoxPlacement m_before;
    BoxPlacement m_after;
    bool m_done = false;
};

} // namespace

LayoutEdits::LayoutEdits(DisplayModel& model, QObject* parent) : QObject(parent), m_model(model) {}

void LayoutEdits::record(const BoxPlacement& before, const QString& text) {
    const BoxPlacement after = m_model.placement(before.number);
    if (before.number < 0 || after == before)
        return; // nothing changed: nothing to undo
    m_stack.push(new PlacementChange(m_model, before, after, text));
}

void LayoutEdits::drop(int number, QPoint at) {
    const BoxPlacement before = m_model.placement(number);
    m_model.dropBox(number, at);
    record(before, tr("Move"));
}

void LayoutEdits::carry(int number, int page, QRect frame) {
    const BoxPlacement before = m_model.placement(number);
    m_model.moveBoxToPage(number, page, frame);
    m_model.SaveBox(number);
    record(before, tr("Move to another page"));
}

void LayoutEdits::resize(int number, QSize size) {
    const BoxPlacement before = m_model.placement(number);
    m_model.BoxRelayout(number, size);
    record(before, tr("Resize"));
}

} // namespace vodash
