#pragma once

#include "editing/frame_grip.h"

#include <QFrame>
#include <QToolButton>

#include <vector>

class QLabel;

namespace vodash {

// A row of picture buttons across the window. The buttons are numbered as the editor knows
// them; `order` lists them from the right edge leftwards, each an equal share of the width with
// a 4-pixel margin, and the last one in the order takes what is left at the left end.
class EditorToolbar : public QFrame {
    Q_OBJECT
public:
    EditorToolbar(QWidget* parent, const QString& name, std::vector<int> order, bool autoRepeat);
    QToolButton* button(int number) const;
    const std::vector<int>& order() const { return m_order; }

signals:
    void clicked(int number);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    std::vector<int> m_order;
    std::vector<QToolButton*> m_buttons; // in `order`
};

// A button whose caption wraps onto as many lines as it needs.
class WrapButton : public QToolButton {
    Q_OBJECT
public:
    explicit WrapButton(QWidget* parent);
    void setCaption(const QString& text);
    QString caption() const;

private:
    QLabel* m_label;
};

// The frame around the selected box: a dashed rectangle with grips at its corners and the
// middles of its edges. It lies over the box, which it shows through.
class SelectionFrame : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGrip = 5;
    enum Grip : int {
        NoGrip = FrameGrip::None,
        Left = FrameGrip::Left,
        Right = FrameGrip::Right,
        Top = FrameGrip::Top,
        Bottom = FrameGrip::Bottom,
    };
    SelectionFrame(QWidget* parent, int number);
    int number() const { return m_number; }
    // The edges a press at `at` (in the frame) takes hold of: a grip, or NoGrip for the inside.
    int gripAt(QPoint at) const;
    // The selected frame of the element editor is drawn red.
    void setRed(bool red);
    bool red() const { return m_red; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    std::vector<QRect> grips() const;
    int m_number;
    bool m_red = false;
};

// One dashed guide line along an edge of the selected frame.
class GuideLine : public QWidget {
    Q_OBJECT
public:
    GuideLine(QWidget* parent, const QColor& color);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor m_color;
};

} // namespace vodash
