/*
 * Passes the editor's questions and moves on to the display model: frames and places go to its
 * fitter, saving and whole-layout changes to its layouts, while the shown page comes from the
 * host. In the other direction the model's signals are sent on as those of BoxMoves, which is how
 * BoxHandling learns that a box moved or went. Nothing is cached, so each answer is the model's
 * present one; model and host are held by reference and must outlive this object.
 */
#include "editing/box_moves.h"

#include "display/display_model.h"

namespace vodash {

DisplayBoxMoves::DisplayBoxMoves(DisplayModel& model, const DisplayHost& host)
    : m_model(model), m_host(host) {
    // Geometry and page changes arrive as the same signal, so a move that raises both is told
    // twice; a receiver has to bear the repeat.
    connect(&model, &DisplayModel::boxGeometryChanged, this,
            [this](int number) { emit boxChanged(number); });
    connect(&model, &DisplayModel::boxPageChanged, this,
            [this](int number) { emit boxChanged(number); });
    connect(&model, &DisplayModel::boxDeleted, this, &BoxMoves::boxGone);
    connect(&model, &DisplayModel::cleared, this, &BoxMoves::cleared);
}

const std::vector<std::unique_ptr<BoxItem>>& DisplayBoxMoves::boxes() const {
    return m_model.boxes();
}

const BoxItem* DisplayBoxMoves::box(int number) const {
    return m_model.box(number);
}

int DisplayBoxMoves::shownPage() const {
    return m_host.shownPage();
}

// BoxHandling passes the timer's state only while dragging; resizing and nudging pass false.
QRect DisplayBoxMoves::clampFrame(int number, QRect frame, bool pageTimerRunning) const {
    return m_model.fitter().clampFrame(number, frame, pageTimerRunning);
}

bool DisplayBoxMoves::frameLeftPlace(int number, QRect frame) const {
    return m_model.fitter().frameLeftPlace(number, frame);
}

HandOver::Kind DisplayBoxMoves::pageHandOver(int number, QRect frame) {
    return m_model.fitter().pageHandOver(number, frame);
}

void DisplayBoxMoves::dropBox(int number, QPoint at) {
    m_model.fitter().dropBox(number, at);
}

// Runs for each pointer step of a resize and for each nudge; BoxHandling follows with saveBox once
// the change ends.
void DisplayBoxMoves::moveBoxToPage(int number, int page, QRect frame) {
    m_model.fitter().moveBoxToPage(number, page, frame);
}

void DisplayBoxMoves::saveBox(int number) {
    m_model.layouts().SaveBox(number);
}

void DisplayBoxMoves::arrange(int command) {
    m_model.fitter().Align_Command(command);
}

bool DisplayBoxMoves::deleteBox(int number) {
    return m_model.layouts().DeleteSelectedBox(number);
}

bool DisplayBoxMoves::addLogoBox(QString* why) {
    return m_model.layouts().AddLogoBox(why);
}

} // namespace vodash
