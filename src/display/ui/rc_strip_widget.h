#pragma once

#include "protocol/rc_strip.h"
#include "settings/colors.h"

#include <QPixmap>
#include <QWidget>

#include <functional>

namespace vodash {

// The drawing of the switch unit at the right end of the bottom strip: five gas level lamps,
// the diesel and low-level lamps, the mode button and the recorder's red marks. A press
// anywhere on it asks for the next mode.
class RcStripWidget : public QWidget {
    Q_OBJECT
public:
    RcStripWidget(const RcLamps& lamps, Argb fill, Argb line, QWidget* parent);
    void setColours(Argb fill, Argb line);
    // On colours of lamps 0 (diesel), 1..5 (gas) and 6 (low level), and the off colour.
    void setLampColours(Argb diesel, Argb gas, Argb lowLevel, Argb off);
    void setRecording(bool on);
    bool recording() const { return m_recording; }
    std::function<void()> onPress;

    // Whether the unit is drawn from its two pictures (see below) rather than piece by piece.
    bool drawnFromPictures() const { return !m_lampsOff.isNull(); }

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void changeEvent(QEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void lampsChanged();
    void drawWhole(QPainter& p, const RcGeometry& g, const QRectF& exposed, const LampPattern& on);
    void drawUnit(QPainter& p, const RcGeometry& g);
    void drawLamps(QPainter& p, const RcGeometry& g, const QRectF& exposed, const LampPattern& on);
    static QRect lampSquare(const RcGeometry& g, size_t lamp);
    void makePictures();
    void dropPictures();
    const RcLamps& m_lamps;
    LampPattern m_drawn{}; // what each lamp showed when last drawn
    // The idle chase changes two lamps ten times a second for as long as no controller
    // answers. Drawn piece by piece, every step repaints the panels behind the lamps and
    // strokes ellipses; drawn from two finished pictures of the whole unit (every lamp off,
    // every lamp on, over what lies behind the unit), a step copies two small squares.
    // The pictures are made again after anything that changes the look.
    QPixmap m_lampsOff;
    QPixmap m_lampsOn;
    bool m_noPictures = false; // what lies behind shows through: drawn piece by piece
    QColor m_fill;
    QColor m_line;
    QColor m_diesel;
    QColor m_gas;
    QColor m_low;
    QColor m_off;
    bool m_recording = false;
};

// The 10-pixel handle left of the strip while it may be resized: dragging it right narrows
// the strip by a pixel per move, dragging it left widens it.
class RcSplitter : public QWidget {
    Q_OBJECT
public:
    explicit RcSplitter(QWidget* parent);
    bool dragging() const { return m_dragging; }
    std::function<void()> onDown;     // the drag starts
    std::function<void(bool)> onMove; // true: narrower (the mouse is right of the handle)
    std::function<void(bool)> onUp;   // the drag ends

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    bool m_dragging = false;
};

} // namespace vodash
