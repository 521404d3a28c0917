#pragma once

#include "core/scheduler.h"
#include "display/property_list.h"
#include "settings/colors.h"

#include <QFrame>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QSlider>
#include <QToolButton>
#include <QWidget>

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace vodash {

class GenBox;

// Text fitting with the font's own metrics.
// The size at which a one-line text fits a rectangle.
int fitFontSize(QFont font, const QString& text, QSize box, int startSize);
// The size at which a text, wrapped at the rectangle's width, fills its height; a word wider
// than the rectangle counts as too tall, so no word sticks out at the sides.
int bestFontSize(QFont font, const QString& text, QSize box, int startSize);

// What every element of a box carries: its type, the box's channel, its number in the
// registry of its kind and its property list (owning box, colour, held values, geometry).
struct GenElement {
    virtual ~GenElement() = default;
    int type = 0;
    int channel = 0;
    int number = -1;
    GenBox* box = nullptr;
    PropertyList props;
    Argb color() const { return Argb(props.readInt(1)); }
};

// Mouse and wheel events of boxes and elements: the pages decide what they mean (swipes, the
// editor's selection); a long press is reported separately.
struct BoxEvents {
    std::function<void(GenBox*)> longPress;
};

// A box: a panel on a page or on the bottom strip holding elements. Its element list and
// property list are those of the layout it was built from.
class GenBox : public QFrame {
    Q_OBJECT
public:
    GenBox(int number, int channel, QWidget* container);
    int number() const { return m_number; }
    int channel() const { return m_channel; }
    int page() const { return int(props.readInt(0)); }

    PropertyList props;
    std::vector<ElementRef> elements;

private:
    int m_number;
    int m_channel;
};

// Text elements (captions, values, held values, fuel-mix texts): centred text in the element's
// own font size and colour, drawn by the element so that no style sheet overrides either.
class GenText : public QWidget, public GenElement {
    Q_OBJECT
public:
    GenText(GenBox* box, int type, int number, const QFont& base);
    void setText(const QString& text);
    QString text() const { return m_text; }
    void setWordWrap(bool wrap);
    bool wordWrap() const { return m_wrap; }
    void setPointSize(int size);
    int pointSize() const { return m_font.pointSize(); }
    void setBaseFont(const QFont& base);
    QFont textFont() const { return m_font; }
    void setTextColor(Argb c);
    // A reading that is not live (no data flowing) is drawn in the muted colour.
    void setMuted(bool muted, Argb mutedColor);
    bool muted() const { return m_muted; }
    // fitFontSize of the text in the element's own font and size. The fit measures the text at
    // size after size; it is measured again only when the text, the size or the font changed.
    int fittedPointSize(int startSize);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    struct Fit {
        QString text;
        QSize size;
        int startSize = 0;
        int result = 0;
        bool valid = false;
    };

    QString m_text;
    QFont m_font;
    Fit m_fit;
    QColor m_color;
    QColor m_mutedColor;
    bool m_wrap = false;
    bool m_muted = false;
};

// Plain bars (types 7 horizontal, 8 vertical): a progress bar whose maximum is the channel's
// full scale; values beyond the range are held at its ends.
class GenBar : public QProgressBar, public GenElement {
    Q_OBJECT
public:
    GenBar(GenBox* box, int type, int number, qint32 max);
    void setPosition(qint32 v);
    void setMuted(bool muted, Argb mutedColor);
    bool muted() const { return m_muted; }

private:
    bool m_muted = false;
};

// The numbers a drawing draws, as bytes: two drawings with the same key draw the same picture.
template <class... T> QByteArray pictureKey(const T&... parts) {
    static_assert((std::is_arithmetic_v<T> && ...), "plain numbers only, so no padding enters");
    QByteArray key;
    (key.append(reinterpret_cast<const char*>(&parts), qsizetype(sizeof(parts))), ...);
    return key;
}

// Drawn elements (pictures, peak bars, trends, range bars, the fuel-mix picture, the
// oscilloscope's parts): each refresh leaves what to draw, and the element draws it over its
// whole size whenever it is shown, so hidden pages cost no painting.
class GenImage : public QWidget, public GenElement {
    Q_OBJECT
public:
    using Drawing = std::function<void(QPainter&, QSize)>;
    GenImage(GenBox* box, int type, int number);
    // idle: the picture of an element without data (no link), not a live reading.
    void setDrawing(Drawing drawing, bool idle = false);
    // The same, with the picture the drawing draws (pictureKey of its numbers): when it is the
    // picture already shown, nothing is painted again.
    void setDrawing(Drawing drawing, bool idle, QByteArray picture);
    bool idleDrawing() const { return m_idle; }
    // Not live: the picture is drawn faded.
    void setMuted(bool muted);
    bool muted() const { return m_muted; }
    void setPicture(QPixmap picture); // a picture file, stretched to the element
    bool hasDrawing() const { return bool(m_drawing); }
    QString hint; // the trend's history

protected:
    void paintEvent(QPaintEvent*) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    bool m_idle = false;
    bool m_muted = false;
    Drawing m_drawing;
    QByteArray m_picture; // empty: not known
};

// Buttons: the averaging toggles (types 6 and 18) stay pressed until clicked again; the
// oscilloscope's buttons come with their own kinds.
class GenButton : public QToolButton, public GenElement {
    Q_OBJECT
public:
    GenButton(GenBox* box, int type, int number, const QFont& base);
    void setTextColor(Argb c);
    void setPointSize(int size);
    int pointSize() const { return m_font.pointSize(); }
    PropertyList hintList; // the averages of types 6 and 18

private:
    void applySheet();
    QFont m_font;
    QColor m_color;
};

// The oscilloscope's scroll bar (type 36), hidden until a recording is shown.
class GenTrack : public QSlider, public GenElement {
    Q_OBJECT
public:
    GenTrack(GenBox* box, int type, int number);
};

// The seconds counter that belongs to a button of a fuel-mix box (type 13).
class GenTimer : public QObject, public GenElement {
    Q_OBJECT
public:
    GenTimer(GenBox* box, int number, Scheduler& scheduler);
    Timer& timer() { return *m_timer; }
    qint64 tag = 0;

private:
    std::unique_ptr<Timer> m_timer;
};

} // namespace vodash
