#pragma once

#include "data/property_list.h"
#include "display/display_items.h"
#include "settings/colors.h"

#include <QFrame>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QSlider>
#include <QToolButton>
#include <QWidget>

#include <vector>

namespace vodash {

class GenBox;

// Text fitting with the font's own metrics.
// The size at which a one-line text fits a rectangle.
int fitFontSize(QFont font, const QString& text, QSize box, int startSize);
// The size at which a text, wrapped at the rectangle's width, fills its height; a word wider
// than the rectangle counts as too tall, so no word sticks out at the sides.
int bestFontSize(QFont font, const QString& text, QSize box, int startSize);

// What every element widget carries: the model item it shows, with its type, the box's channel,
// its number in the registry of its kind and its property list.
struct GenElement {
    GenElement(GenBox* owner, ElementItem& item)
        : type(item.type), channel(item.channel), number(item.number), box(owner),
          props(item.props), m_item(&item) {}
    virtual ~GenElement() = default;
    const int type;
    const int channel;
    const int number;
    GenBox* const box;
    PropertyList& props;
    Argb color() const { return Argb(props.readInt(Prop::Colour)); }
    ElementItem& item() const { return *m_item; }

private:
    ElementItem* m_item;
};

// A box: a panel on a page or on the bottom strip holding elements, the view of a box item.
class GenBox : public QFrame {
    Q_OBJECT
public:
    GenBox(BoxItem& item, QWidget* container);
    int number() const { return m_item.number; }
    int channel() const { return m_item.channel; }
    int page() const { return m_item.page(); }
    BoxItem& item() const { return m_item; }

    PropertyList& props;
    const std::vector<ElementRef>& elements;

private:
    BoxItem& m_item;
};

// Text elements (captions, values, held values, fuel-mix texts): centred text in the element's
// own font size and colour, drawn by the element so that no style sheet overrides either.
class GenText : public QWidget, public GenElement {
    Q_OBJECT
public:
    GenText(GenBox* box, ElementItem& item, const QFont& base);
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
    GenBar(GenBox* box, ElementItem& item);
    void setPosition(qint32 v);
    void setMuted(bool muted, Argb mutedColor);
    bool muted() const { return m_muted; }

private:
    bool m_muted = false;
};

// Drawn elements (pictures, peak bars, trends, range bars, the fuel-mix picture, the
// oscilloscope's parts): the element paints its item's scene over its whole size whenever it is
// shown, so hidden pages cost no painting.
class GenImage : public QWidget, public GenElement {
    Q_OBJECT
public:
    GenImage(GenBox* box, ElementItem& item);
    ~GenImage() override;
    // The item's scene changed: painted anew (a picture file is loaded at the element's size).
    void sceneChanged();
    // The picture of an element without data (no link), not a live reading.
    bool idleDrawing() const { return item().idle; }
    // Not live: the picture is drawn faded.
    void setMuted(bool muted);
    bool muted() const { return m_muted; }
    bool hasDrawing() const;
    // The picture file it shows stretched over itself (empty for drawn elements).
    const QPixmap& picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent*) override;
    void wheelEvent(QWheelEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    // The oscilloscope's pictures take the pointer (the measurer, the yardstick, the readout,
    // dragging); every other picture leaves it to its box.
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

signals:
    // The wheel turned on the picture (up: away from the user).
    void wheeled(bool up);
    void pointerPressed(QPointF at);
    void pointerMoved(QPointF at, bool held);
    void pointerReleased();

private:
    void loadPicture();
    bool oscilloscopePart() const;
    bool m_muted = false;
    QPixmap m_picture;
    QString m_pictureKey; // the shared decoded copy it holds
};

// Buttons: the averaging toggles (types 6 and 18) stay pressed until clicked again; the
// oscilloscope's buttons come with their own kinds.
class GenButton : public QToolButton, public GenElement {
    Q_OBJECT
public:
    GenButton(GenBox* box, ElementItem& item, const QFont& base);
    // The program's font chosen anew (family and style); the button keeps its size.
    void setBaseFont(const QFont& base);
    void setTextColor(Argb c);
    void setPointSize(int size);
    int pointSize() const { return m_font.pointSize(); }

private:
    void applySheet();
    QFont m_font;
    QColor m_color;
};

// The oscilloscope's scroll bar (type 36), hidden until a recording is shown.
class GenTrack : public QSlider, public GenElement {
    Q_OBJECT
public:
    GenTrack(GenBox* box, ElementItem& item);
};

} // namespace vodash
