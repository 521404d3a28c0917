#pragma once

#include "display/ui/display_pages.h"

#include <QFrame>

class QLabel;
class QMenu;
class QSlider;
class QToolButton;

namespace vodash {

class Program;
class Replay;

// The bar a replay is driven from, in the status band's row while a recording plays back:
// close, start, a sample back, play or pause, a sample on, end, the speed, a position slider
// (dragged, it seeks) and the position as the drive's time and the time of day it was taken.
// The slider shows the recording's markers as ticks, and two buttons jump to them.
// Its keys (Space, Left and Right, Home and End, "[" and "]") work only while a replay is open
// and the main window's column has the keyboard: never while the editor, a form, a question or the
// file dialog has it. Esc closes the replay after everything over it (the window's own Esc).
class ReplayBar : public QFrame {
    Q_OBJECT
public:
    // `band`: the status band's text, which gives the bar its row while the replay is open.
    ReplayBar(Program& program, Replay& replay, const DisplayPlaces& places, QWidget* band,
              QWidget* parent);
    ~ReplayBar() override;

    QToolButton* playButton() const { return m_play; }
    QToolButton* speedButton() const { return m_speed; }
    QToolButton* closeButton() const { return m_close; }
    // There only while the recording played has markers.
    QToolButton* previousMarkerButton() const { return m_previousMarker; }
    QToolButton* nextMarkerButton() const { return m_nextMarker; }
    // The list of the markers (time in the drive and note); choosing one goes there.
    QToolButton* markerListButton() const { return m_markerList; }
    QMenu* markerMenu() const { return m_markerMenu; }
    QSlider* slider() const { return m_slider; }
    QLabel* positionLabel() const { return m_text; }
    // Whether a key would reach the replay now.
    bool keysFree() const;
    // Whether the window's column of header, pages, strip and band has the keyboard, with
    // nothing over it and no text entry in it taking keys (the rule of the replay's keys, and of
    // the markers').
    static bool columnHasKeys(Program& program, const DisplayPlaces& places);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void opened();
    void closed();
    void showPosition();
    void listMarkers();
    void showState();
    void applyLook();
    bool key(int key);

    Program& m_program;
    Replay& m_replay;
    DisplayPlaces m_places;
    QWidget* m_band;
    QToolButton* m_close = nullptr;
    QToolButton* m_start = nullptr;
    QToolButton* m_back = nullptr;
    QToolButton* m_play = nullptr;
    QToolButton* m_on = nullptr;
    QToolButton* m_end = nullptr;
    QToolButton* m_speed = nullptr;
    QToolButton* m_previousMarker = nullptr;
    QToolButton* m_nextMarker = nullptr;
    QToolButton* m_markerList = nullptr;
    QMenu* m_markerMenu = nullptr;
    QSlider* m_slider = nullptr;
    QLabel* m_text = nullptr;
};

} // namespace vodash
