#include "editing/layout_edits.h"

#include <QUndoCommand>

namespace vodash {

namespace {

// One change of one or more boxes: done already when pushed, so the first redo does nothing.
class PlacementChange final : public QUndoCommand {
public:
    static constexpr int kNudgeId = 1;

    PlacementChange(DisplayModel& model, LayoutEdits::Before before,
                    std::vector<BoxPlacement> after, const QString& text, bool nudge)
        : QUndoCommand(text), m_model(model), m_before(std::move(before)),
          m_after(std::move(after)), m_nudge(nudge) {}
    void undo() override {
        for (const BoxPlacement& p : m_before)
            m_model.fitter().place(p);
    }
    void redo() override {
        if (m_done)
            for (const BoxPlacement& p : m_after)
                m_model.fitter().place(p);
        m_done = true;
    }
    int id() const override { return m_nudge ? kNudgeId : -1; }
    // The next nudge of the same box continues this one.
    bool mergeWith(const QUndoCommand* other) override {
        const auto* o = static_cast<const PlacementChange*>(other);
        if (m_after.size() != 1 || o->m_after.size() != 1 ||
            m_after.front().number != o->m_after.front().number)
            return false;
        m_after = o->m_after;
        return true;
    }

private:
    DisplayModel& m_model;
    LayoutEdits::Before m_before;
    std::vector<BoxPlacement> m_after;
    bool m_nudge;
    bool m_done = false;
};

// A change that built the layout anew: the file before and after it.
class RebuildChange final : public QUndoCommand {
public:
    RebuildChange(DisplayModel& model, QByteArray before, QByteArray after, const QString& text)
        : QUndoCommand(text), m_model(model), m_before(std::move(before)),
          m_after(std::move(after)) {}
    void undo() override { m_model.layouts().restoreLayout(m_before); }
    void redo() override {
        if (m_done)
            m_model.layouts().restoreLayout(m_after);
        m_done = true;
    }

private:
    DisplayModel& m_model;
    QByteArray m_before;
    QByteArray m_after;
    bool m_done = false;
};

} // namespace

bool LayoutEdits::rebuild(const QString& text, const std::function<bool()>& change) {
    QByteArray before = m_model.layouts().layoutBytes();
    if (!change())
        return false;
    m_stack.push(
        new RebuildChange(m_model, std::move(before), m_model.layouts().layoutBytes(), text));
    return true;
}

LayoutEdits::LayoutEdits(DisplayModel& model, QObject* parent) : QObject(parent), m_model(model) {
    // Another layout in place of the one shown is one step back to the whole layout before it:
    // the changes made before it stay behind it, on the boxes they were made on.
    connect(&model, &DisplayModel::layoutReplaced, this, [this](const QByteArray& before) {
        QByteArray after = m_model.layouts().layoutBytes();
        if (after != before)
            m_stack.push(
                new RebuildChange(m_model, before, std::move(after), tr("Another layout")));
    });
}

LayoutEdits::Before LayoutEdits::beforeAll() const {
    Before all;
    for (const auto& b : m_model.boxes())
        if (b)
            all.push_back(m_model.fitter().placement(b->number));
    return all;
}

void LayoutEdits::commit(const Before& before, const QString& text, Kind kind) {
    Before was;
    std::vector<BoxPlacement> now;
    for (const BoxPlacement& p : before) {
        const BoxPlacement after = m_model.fitter().placement(p.number);
        if (p.number < 0 || after.number < 0 || after == p)
            continue; // nothing changed here: nothing to undo
        was.push_back(p);
        now.push_back(after);
    }
    if (now.empty())
        return;
    m_stack.push(
        new PlacementChange(m_model, std::move(was), std::move(now), text, kind == Kind::Nudge));
}

void LayoutEdits::drop(int number, QPoint at) {
    const Before was = before(number);
    m_model.fitter().dropBox(number, at);
    commit(was, tr("Move"));
}

void LayoutEdits::carry(int number, int page, QRect frame) {
    const Before was = before(number);
    m_model.fitter().moveBoxToPage(number, page, frame);
    m_model.layouts().SaveBox(number);
    commit(was, tr("Move to another page"));
}

void LayoutEdits::resize(int number, QSize size) {
    const Before was = before(number);
    m_model.fitter().BoxRelayout(number, size);
    commit(was, tr("Resize"));
}

} // namespace vodash
