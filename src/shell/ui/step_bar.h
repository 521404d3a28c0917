#pragma once

#include <QProgressBar>
#include <QRegion>

#include <memory>
#include <vector>

namespace vodash {

// A bar that steps often: the messages' countdown (ten times a second) and the header's
// exchange bar (twice for every request to the controller). A bar that lets the panels show
// through it makes every step repaint the whole column under it (window, pages, boxes, message
// panel); this one keeps a picture of what the panels paint under it and paints that itself,
// so that a step repaints the bar alone. Where the panels' rounded corners let the pages show
// through, the bar leaves its few pixels to a see-through patch above it, which draws the
// bar's own drawing there and is repainted only when that changes.
class StepBar final : public QProgressBar {
public:
    explicit StepBar(QWidget* parent);
    ~StepBar() override;

    // After the bar is placed and shown. The pictures outlive a hidden message: the retries of
    // a connection show the same messages in the same places over and over, and taking one
    // means rendering the panels, which walks every widget of the window first.
    void takeBehind();
    // One step. Over its picture the bar is painted at once, alone, rather than on a later
    // turn of the event loop, which would wake the loop twice per step.
    void showValue(int value);
    // One step painted with the window's next paint, merged with whatever else changed: for a
    // bar stepped in the middle of an exchange with the controller, which a paint would delay.
    void showValueLater(int value);
    // What the bar draws of itself (not what lies behind it).
    void drawBar(QPainter& p) const { drawBar(p, value()); }
    // Whether the bar paints over a picture of the panels under it.
    bool paintsBehind() const { return m_inUse != nullptr; }

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    class Corners;
    // Where the bar and the panels under it lie in the window: a picture taken at another
    // place, or under a panel of another size, is not what they paint now.
    struct Place {
        QList<QRect> geometries; // the bar's, then each panel's up to the window
        qreal ratio = 1;
        bool operator==(const Place&) const = default;
    };
    struct Behind {
        Place place;
        QPixmap picture;
        QRegion covered; // the pixels the picture paints wholly
        QRegion open;    // the rest, left to the patch
        bool cornersUsed = false;
        bool cornersFollowValue = false;
        // The whole bar at each value of a short countdown (the one of a failed connection
        // comes back at every attempt), made when first painted: a step then copies one.
        int from = 0, to = -1;
        std::vector<QPixmap> atValue;
    };
    static constexpr size_t kPicturesKept = 4;
    static constexpr int kValuesKept = 11;

    Place placeNow() const;
    void use(const std::shared_ptr<Behind>& behind);
    // The bar at its value over the picture in use, kept for a short countdown.
    const QPixmap* barAtValue();
    bool storesValues() const { return maximum() - minimum() + 1 <= kValuesKept; }
    void dropBehind();
    void drawBar(QPainter& p, int value) const;
    // What the bar draws at a value in the given pixels.
    QList<QRgb> cornerPixels(const QRegion& corners, int value) const;
    void updateCorners();

    Corners* m_corners;
    std::vector<std::shared_ptr<Behind>> m_pictures; // the latest first
    std::shared_ptr<Behind> m_inUse;
    int m_paintedValue = -1; // over the picture in use
    QList<QRgb> m_cornersDrawn;
};

} // namespace vodash
