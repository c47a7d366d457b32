// Pictures of the value controls: slider grooves, filled pages and handles in both
// orientations, the EQ strip's fill, and the knob cap.

#include "ImageWriter.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace {

const QColor kPurple(135, 4, 229);
const QColor kPurpleLight(190, 110, 255);

QImage blank(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A sunken channel: near-black inside, a dark rim, a faint light line on its lower edge.
QImage paintGroove(bool horizontal)
{
    const int w = horizontal ? 240 : 18, h = horizontal ? 18 : 240;
    QImage image = blank(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF body(1, 1, w - 2, h - 2);
    const double radius = (horizontal ? body.height() : body.width()) / 2.0;
    QLinearGradient fill = horizontal ? QLinearGradient(0, body.top(), 0, body.bottom())
                                      : QLinearGradient(body.left(), 0, body.right(), 0);
    fill.setColorAt(0.0, QColor(6, 6, 8));
    fill.setColorAt(0.6, QColor(22, 22, 26));
    fill.setColorAt(1.0, QColor(44, 44, 50));
    p.setBrush(fill);
    p.setPen(QPen(QColor(78, 78, 86), 1.5));
    p.drawRoundedRect(body, radius, radius);
    return image;
}

// The filled part of a track: a purple bar lit along its middle.
QImage paintFill(bool horizontal, const QColor& edge, const QColor& middle)
{
    const int w = horizontal ? 240 : 18, h = horizontal ? 18 : 240;
    QImage image = blank(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF body(3, 3, w - 6, h - 6);
    const double radius = (horizontal ? body.height() : body.width()) / 2.0;
    QLinearGradient fill = horizontal ? QLinearGradient(0, body.top(), 0, body.bottom())
                                      : QLinearGradient(body.left(), 0, body.right(), 0);
    fill.setColorAt(0.0, edge);
    fill.setColorAt(0.45, middle);
    fill.setColorAt(1.0, edge.darker(130));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(body, radius, radius);
    return image;
}

// A brushed-metal cap with rounded corners, grip lines across the travel and a purple mark
// at its centre line. Horizontal handles are 1.3 times wider than tall, vertical ones taller.
QImage paintHandle(bool horizontal)
{
    const int w = horizontal ? 52 : 40, h = horizontal ? 40 : 52;
    QImage image = blank(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF body(2, 2, w - 4, h - 4);
    QLinearGradient metal = horizontal ? QLinearGradient(body.left(), 0, body.right(), 0)
                                       : QLinearGradient(0, body.top(), 0, body.bottom());
    metal.setColorAt(0.0, QColor(150, 150, 158));
    metal.setColorAt(0.35, QColor(226, 226, 232));
    metal.setColorAt(0.65, QColor(176, 176, 184));
    metal.setColorAt(1.0, QColor(96, 96, 104));
    p.setBrush(metal);
    p.setPen(QPen(QColor(20, 20, 24), 2));
    p.drawRoundedRect(body, 7, 7);

    // Grip lines either side of the centre mark.
    p.setPen(QPen(QColor(70, 70, 78, 200), 2));
    for (double off : {-9.0, -5.0, 5.0, 9.0}) {
        if (horizontal)
            p.drawLine(QPointF(w / 2.0 + off, body.top() + 8), QPointF(w / 2.0 + off, body.bottom() - 8));
        else
            p.drawLine(QPointF(body.left() + 8, h / 2.0 + off), QPointF(body.right() - 8, h / 2.0 + off));
    }
    p.setPen(QPen(kPurple, 4, Qt::SolidLine, Qt::RoundCap));
    if (horizontal)
        p.drawLine(QPointF(w / 2.0, body.top() + 6), QPointF(w / 2.0, body.bottom() - 6));
    else
        p.drawLine(QPointF(body.left() + 6, h / 2.0), QPointF(body.right() - 6, h / 2.0));
    return image;
}

// The knob's cap, drawn inside the ring of the value arc: dark knurled metal with a bright
// pointer towards the lower left, where the arc begins.
QImage paintKnob()
{
    constexpr int size = 256;
    QImage image = blank(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(size / 2.0, size / 2.0);
    const double r = size * 0.40;

    // Soft shadow under the cap.
    QRadialGradient shadow(c + QPointF(0, 6), r + 14);
    shadow.setColorAt(0.75, QColor(0, 0, 0, 150));
    shadow.setColorAt(1.0, QColor(0, 0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shadow);
    p.drawEllipse(c + QPointF(0, 6), r + 14, r + 14);

    // Knurled rim.
    QLinearGradient rim(0, c.y() - r, 0, c.y() + r);
    rim.setColorAt(0.0, QColor(120, 120, 128));
    rim.setColorAt(1.0, QColor(28, 28, 32));
    p.setBrush(rim);
    p.drawEllipse(c, r, r);
    p.setPen(QPen(QColor(16, 16, 18, 170), 2));
    for (int i = 0; i < 48; ++i) {
        const double a = i * 2 * M_PI / 48;
        const QPointF dir(std::cos(a), std::sin(a));
        p.drawLine(c + dir * (r - 9), c + dir * (r - 1));
    }

    // Face.
    const double face = r - 11;
    QRadialGradient top(c - QPointF(face * 0.35, face * 0.45), face * 1.6);
    top.setColorAt(0.0, QColor(96, 96, 104));
    top.setColorAt(0.5, QColor(46, 46, 52));
    top.setColorAt(1.0, QColor(18, 18, 20));
    p.setPen(QPen(QColor(10, 10, 12), 2));
    p.setBrush(top);
    p.drawEllipse(c, face, face);

    // Pointer towards 225 degrees (down and to the left on screen).
    const QPointF dir(-std::sqrt(0.5), std::sqrt(0.5));
    p.setPen(QPen(QColor(120, 40, 200, 120), 12, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + dir * (face * 0.45), c + dir * (face * 0.86));
    p.setPen(QPen(kPurpleLight, 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + dir * (face * 0.45), c + dir * (face * 0.86));
    return image;
}

} // namespace

bool writeControlImages(const QDir& resources)
{
    const QDir images(resources.filePath(QStringLiteral("images")));
    const QColor addEdge(62, 50, 76), addMiddle(96, 82, 114);
    bool ok = true;
    ok = saveImage(paintGroove(true), images.filePath(QStringLiteral("h-slider-groove.png"))) && ok;
    ok = saveImage(paintFill(true, kPurple.darker(140), kPurpleLight), images.filePath(QStringLiteral("h-slider-subpage.png"))) && ok;
    ok = saveImage(paintHandle(true), images.filePath(QStringLiteral("h-slider-handle.png"))) && ok;
    ok = saveImage(paintGroove(false), images.filePath(QStringLiteral("slider-groove.png"))) && ok;
    ok = saveImage(paintFill(false, addEdge, addMiddle), images.filePath(QStringLiteral("slider-addpage.png"))) && ok;
    ok = saveImage(paintHandle(false), images.filePath(QStringLiteral("slider-handle.png"))) && ok;
    ok = saveImage(paintFill(false, kPurple.darker(140), kPurpleLight), images.filePath(QStringLiteral("eqslider-subpage.png"))) && ok;
    ok = saveImage(paintKnob(), images.filePath(QStringLiteral("knob.png"))) && ok;
    return ok;
}
