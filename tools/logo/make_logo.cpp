// Draws VoDash's logo: a dual-fuel gauge (gas on the cool half of the dial, diesel on the warm
// half) around a fuel drop split the same way, and the name below, on a dark ground. The name is
// drawn from strokes rather than a font, so the picture is the same on every build machine.
// The picture is 4:3 like the main window's first size, which it is stretched to fill.

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include <cstdio>

namespace {

constexpr int kWidth = 1200;
constexpr int kHeight = 900;

const QColor kGround(0x0B, 0x11, 0x1B);
const QColor kGroundLight(0x1B, 0x2A, 0x3E);
const QColor kGasDeep(0x2E, 0x86, 0xF0);
const QColor kGas(0x6B, 0xD2, 0xEE);
const QColor kDiesel(0xFF, 0xC2, 0x4B);
const QColor kDieselDeep(0xFF, 0x6A, 0x2B);
const QColor kInk(0xF2, 0xF6, 0xFA);
const QColor kTrack(0x23, 0x31, 0x45);

const QPointF kDial(600, 370);
constexpr qreal kRadius = 250;

// A point on the dial at an angle in degrees, counter-clockwise from three o'clock.
QPointF onDial(qreal degrees, qreal radius) {
    const qreal a = qDegreesToRadians(degrees);
    return kDial + QPointF(radius * qCos(a), -radius * qSin(a));
}

QRectF dialRect(qreal radius) {
    return QRectF(kDial.x() - radius, kDial.y() - radius, 2 * radius, 2 * radius);
}

void drawGround(QPainter& p) {
    QRadialGradient g(kDial, 760);
    g.setColorAt(0, kGroundLight);
    g.setColorAt(1, kGround);
    p.fillRect(QRect(0, 0, kWidth, kHeight), g);
}

// An arc of the dial from `from` degrees clockwise over `span` degrees.
void arc(QPainter& p, qreal radius, qreal from, qreal span, const QBrush& brush, qreal width,
         Qt::PenCapStyle cap) {
    QPen pen(brush, width, Qt::SolidLine, cap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawArc(dialRect(radius), qRound(from * 16), qRound(-span * 16));
}

// The dial runs 270 degrees from lower left (225) clockwise to lower right (-45): the gas half
// up to just left of the top, the diesel half from just right of it.
void drawDial(QPainter& p) {
    arc(p, kRadius + 34, 225, 270, kTrack, 4, Qt::RoundCap);
    arc(p, kRadius, 225, 270, kTrack, 30, Qt::FlatCap);

    QLinearGradient gas(onDial(225, kRadius), onDial(95, kRadius));
    gas.setColorAt(0, kGasDeep);
    gas.setColorAt(1, kGas);
    arc(p, kRadius, 225, 130, gas, 30, Qt::FlatCap);
    QLinearGradient diesel(onDial(85, kRadius), onDial(-45, kRadius));
    diesel.setColorAt(0, kDiesel);
    diesel.setColorAt(1, kDieselDeep);
    arc(p, kRadius, 85, 130, diesel, 30, Qt::FlatCap);

    // Ticks inside the ring: long every 27 degrees, short between.
    for (int i = 0; i <= 20; ++i) {
        const qreal a = 225 - i * 13.5;
        const bool major = i % 2 == 0;
        QColor c = kInk;
        c.setAlphaF(major ? 0.85 : 0.4);
        p.setPen(QPen(c, major ? 6 : 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(onDial(a, kRadius - 30), onDial(a, kRadius - (major ? 62 : 48)));
    }

    // The reading: a bright knob on the diesel half with a soft glow.
    const QPointF knob = onDial(40, kRadius);
    QRadialGradient glow(knob, 46);
    QColor halo = kDiesel;
    halo.setAlphaF(0.55);
    glow.setColorAt(0, halo);
    halo.setAlphaF(0);
    glow.setColorAt(1, halo);
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(knob, 46, 46);
    p.setBrush(kInk);
    p.drawEllipse(knob, 19, 19);
    p.setBrush(kDieselDeep);
    p.drawEllipse(knob, 8, 8);
}

// A fuel drop in the dial's centre, gas on its left half and diesel on its right.
void drawDrop(QPainter& p) {
    const qreal cx = kDial.x();
    const qreal cy = kDial.y() + 20;
    const qreal r = 78;
    QPainterPath drop;
    drop.moveTo(cx, cy - 150);
    drop.cubicTo(cx + 22, cy - 105, cx + r, cy - 60, cx + r, cy);
    drop.arcTo(QRectF(cx - r, cy - r, 2 * r, 2 * r), 0, -180);
    drop.cubicTo(cx - r, cy - 60, cx - 22, cy - 105, cx, cy - 150);
    drop.closeSubpath();

    p.save();
    p.setPen(Qt::NoPen);
    p.setClipRect(QRectF(0, 0, cx, kHeight));
    QLinearGradient gas(cx - r, cy - 150, cx, cy + r);
    gas.setColorAt(0, kGas);
    gas.setColorAt(1, kGasDeep);
    p.fillPath(drop, gas);
    p.setClipRect(QRectF(cx, 0, kWidth - cx, kHeight));
    QLinearGradient diesel(cx, cy - 150, cx + r, cy + r);
    diesel.setColorAt(0, kDiesel);
    diesel.setColorAt(1, kDieselDeep);
    p.fillPath(drop, diesel);
    p.restore();

    // A highlight along the left flank, and the seam between the two fuels.
    QColor shine = kInk;
    shine.setAlphaF(0.5);
    p.setPen(QPen(shine, 9, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(cx - r + 18, cy - r + 18, 2 * r - 36, 2 * r - 36), 195 * 16, 50 * 16);
    p.save();
    p.setClipPath(drop);
    p.setPen(QPen(kGround, 4));
    p.drawLine(QPointF(cx, cy - 150), QPointF(cx, cy + r));
    p.restore();
}

// The letters of "VoDash" as stroke centre lines: x-height 1, capitals 1.4, the pen's origin on
// the baseline at the letter's left. Each returns its advance.
qreal letterV(QPainterPath& path, qreal x) {
    path.moveTo(x, -1.4);
    path.lineTo(x + 0.52, 0);
    path.lineTo(x + 1.04, -1.4);
    return 1.04;
}

qreal letterO(QPainterPath& path, qreal x) {
    path.addEllipse(QPointF(x + 0.5, -0.5), 0.5, 0.5);
    return 1.0;
}

qreal letterD(QPainterPath& path, qreal x) {
    path.moveTo(x + 0.42, 0);
    path.lineTo(x, 0);
    path.lineTo(x, -1.4);
    path.lineTo(x + 0.42, -1.4);
    path.arcTo(QRectF(x + 0.42 - 0.7, -1.4, 1.4, 1.4), 90, -180);
    return 1.12;
}

qreal letterA(QPainterPath& path, qreal x) {
    path.addEllipse(QPointF(x + 0.5, -0.5), 0.5, 0.5);
    path.moveTo(x + 1.0, -1.0);
    path.lineTo(x + 1.0, 0);
    return 1.0;
}

qreal letterS(QPainterPath& path, qreal x) {
    path.moveTo(x + 0.76, -0.86);
    path.cubicTo(x + 0.68, -0.97, x + 0.55, -1.0, x + 0.40, -1.0);
    path.cubicTo(x + 0.18, -1.0, x + 0.04, -0.9, x + 0.04, -0.75);
    path.cubicTo(x + 0.04, -0.57, x + 0.22, -0.53, x + 0.41, -0.5);
    path.cubicTo(x + 0.62, -0.47, x + 0.8, -0.41, x + 0.8, -0.25);
    path.cubicTo(x + 0.8, -0.08, x + 0.63, 0, x + 0.41, 0);
    path.cubicTo(x + 0.22, 0, x + 0.08, -0.05, x, -0.15);
    return 0.8;
}

qreal letterH(QPainterPath& path, qreal x) {
    path.moveTo(x, -1.4);
    path.lineTo(x, 0);
    path.moveTo(x, -0.62);
    path.cubicTo(x + 0.05, -0.88, x + 0.25, -1.0, x + 0.47, -1.0);
    path.cubicTo(x + 0.76, -1.0, x + 0.92, -0.84, x + 0.92, -0.55);
    path.lineTo(x + 0.92, 0);
    return 0.92;
}

void drawName(QPainter& p) {
    constexpr qreal gap = 0.36;
    QPainterPath vo;
    QPainterPath dash;
    qreal x = 0;
    x += letterV(vo, x) + gap - 0.1;
    x += letterO(vo, x) + gap + 0.12;
    x += letterD(dash, x) + gap;
    x += letterA(dash, x) + gap;
    x += letterS(dash, x) + gap;
    x += letterH(dash, x);

    constexpr qreal unit = 92; // pixels per x-height
    constexpr qreal stroke = 0.21;
    const qreal left = (kWidth - x * unit) / 2;
    const qreal baseline = 812;
    p.save();
    p.translate(left, baseline);
    p.scale(unit, unit);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kInk, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(vo);
    QLinearGradient accent(0, -1.4, 0, 0);
    accent.setColorAt(0, kGas);
    accent.setColorAt(1, kGasDeep.lighter(115));
    p.setPen(QPen(QBrush(accent), stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(dash);
    p.restore();
}

QImage drawLogo() {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawGround(p);
    drawDial(p);
    drawDrop(p);
    drawName(p);
    return image;
}

} // namespace

// The application icon: the dial and its drop, without the name, on a rounded square.
QImage drawIcon(int size) {
    QImage scene(kWidth, kHeight, QImage::Format_RGB32);
    {
        QPainter p(&scene);
        p.setRenderHint(QPainter::Antialiasing);
        drawGround(p);
        drawDial(p);
        drawDrop(p);
    }
    const QImage dial = scene.copy(QRect(290, 40, 620, 620))
                            .scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage icon(size, size, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath round;
    round.addRoundedRect(QRectF(0, 0, size, size), size * 0.18, size * 0.18);
    p.setClipPath(round);
    p.drawImage(0, 0, dial);
    return icon;
}

int main(int argc, char** argv) {
    const bool icon = argc == 3 && QByteArray(argv[1]) == "--icon";
    if (argc != 2 && !icon) {
        std::fprintf(stderr, "usage: make_logo [--icon] <picture file, e.g. bin/vodash.jpg>\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "minimal");
    QGuiApplication app(argc, argv);
    const QString file = QString::fromLocal8Bit(argv[argc - 1]);
    const QImage picture = icon ? drawIcon(256) : drawLogo();
    if (!QDir().mkpath(QFileInfo(file).absolutePath()) ||
        !picture.save(file, nullptr, icon ? -1 : 92)) {
        std::fprintf(stderr, "make_logo: cannot write %s\n", argv[argc - 1]);
        return 1;
    }
    return 0;
}
