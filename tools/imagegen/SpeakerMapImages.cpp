// Pictures of the speaker map: the car seen from above with its roof cut away (dashboard at
// the top, the seats, the rear shelf and boot at the bottom) on a dark panel, and the small
// speaker marks drawn at each place, facing left, down or right.

#include "ImageWriter.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

const QColor kPurple(135, 4, 229);
const QColor kPurpleLight(190, 110, 255);

// The map's design size; the picture is drawn at twice that so it stays sharp when scaled.
constexpr int MapWidth = 218;
constexpr int MapHeight = 266;
constexpr int Scale = 2;

QImage blank(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A seat from above: a cushion with the backrest behind it (towards the bottom).
void paintSeat(QPainter& p, const QRectF& r)
{
    QLinearGradient cushion(r.left(), 0, r.right(), 0);
    cushion.setColorAt(0.0, QColor(58, 58, 64));
    cushion.setColorAt(0.5, QColor(92, 92, 100));
    cushion.setColorAt(1.0, QColor(58, 58, 64));
    p.setPen(QPen(QColor(30, 30, 34), 0.8));
    p.setBrush(cushion);
    const QRectF seat(r.left(), r.top(), r.width(), r.height() * 0.68);
    p.drawRoundedRect(seat, 4, 4);
    const QRectF back(r.left() - 1, seat.bottom() + 1.5, r.width() + 2, r.height() * 0.26);
    p.setBrush(QColor(74, 74, 82));
    p.drawRoundedRect(back, 3, 3);
    // Stitching lines along the cushion.
    p.setPen(QPen(QColor(44, 44, 50), 0.7));
    p.drawLine(QPointF(seat.left() + seat.width() / 3, seat.top() + 3), QPointF(seat.left() + seat.width() / 3, seat.bottom() - 3));
    p.drawLine(QPointF(seat.left() + 2 * seat.width() / 3, seat.top() + 3),
               QPointF(seat.left() + 2 * seat.width() / 3, seat.bottom() - 3));
}

void paintWheel(QPainter& p, const QRectF& r)
{
    p.setPen(QPen(QColor(10, 10, 12), 0.8));
    QLinearGradient tyre(r.left(), 0, r.right(), 0);
    tyre.setColorAt(0.0, QColor(22, 22, 24));
    tyre.setColorAt(0.5, QColor(48, 48, 52));
    tyre.setColorAt(1.0, QColor(22, 22, 24));
    p.setBrush(tyre);
    p.drawRoundedRect(r, 2.5, 2.5);
    p.setPen(QPen(QColor(64, 64, 70), 0.6));
    for (double y = r.top() + 3; y < r.bottom() - 1; y += 3)
        p.drawLine(QPointF(r.left() + 1, y), QPointF(r.right() - 1, y));
}

QImage paintCarMap()
{
    QImage image = blank(MapWidth * Scale, MapHeight * Scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(Scale, Scale);

    // The panel: dark grey with a faint purple glow behind the car.
    const QRectF panel(0.5, 0.5, MapWidth - 1, MapHeight - 1);
    QLinearGradient back(0, 0, 0, MapHeight);
    back.setColorAt(0.0, QColor(44, 44, 48));
    back.setColorAt(1.0, QColor(22, 22, 24));
    p.setPen(QPen(QColor(70, 70, 76), 1));
    p.setBrush(back);
    p.drawRoundedRect(panel, 5, 5);
    QRadialGradient glow(QPointF(110, 133), 120);
    glow.setColorAt(0.0, QColor(135, 4, 229, 60));
    glow.setColorAt(1.0, QColor(135, 4, 229, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawRoundedRect(panel, 5, 5);

    // Wheels, peeking out beside the body ahead of the front doors and behind the rear ones.
    for (double y : {16.0, 198.0}) {
        paintWheel(p, QRectF(45, y, 9, 26));
        paintWheel(p, QRectF(166, y, 9, 26));
    }

    // The body: a rounded outline, narrower at the nose and the tail.
    QPainterPath body;
    body.moveTo(110, 2);
    body.cubicTo(150, 2, 163, 6, 165, 22);
    body.lineTo(167, 60);
    body.lineTo(167, 215);
    body.cubicTo(167, 250, 160, 263, 110, 264);
    body.cubicTo(60, 263, 53, 250, 53, 215);
    body.lineTo(53, 60);
    body.lineTo(55, 22);
    body.cubicTo(57, 6, 70, 2, 110, 2);
    body.closeSubpath();
    QLinearGradient paint(53, 0, 167, 0);
    paint.setColorAt(0.0, QColor(60, 60, 66));
    paint.setColorAt(0.12, QColor(118, 118, 128));
    paint.setColorAt(0.5, QColor(84, 84, 92));
    paint.setColorAt(0.88, QColor(118, 118, 128));
    paint.setColorAt(1.0, QColor(60, 60, 66));
    p.setPen(QPen(kPurpleLight, 1.2));
    p.setBrush(paint);
    p.drawPath(body);

    // The cabin floor, with the roof cut away.
    QPainterPath cabin;
    cabin.addRoundedRect(QRectF(62, 8, 96, 246), 14, 14);
    p.setPen(QPen(QColor(34, 34, 38), 1));
    p.setBrush(QColor(38, 38, 42));
    p.drawPath(cabin);

    // Dashboard across the top with its centre stack, a purple trim line below it.
    QPainterPath dash;
    dash.moveTo(64, 40);
    dash.cubicTo(64, 14, 78, 10, 110, 10);
    dash.cubicTo(142, 10, 156, 14, 156, 40);
    dash.cubicTo(140, 34, 80, 34, 64, 40);
    dash.closeSubpath();
    QLinearGradient dashFill(0, 10, 0, 40);
    dashFill.setColorAt(0.0, QColor(28, 28, 30));
    dashFill.setColorAt(1.0, QColor(50, 50, 56));
    p.setPen(Qt::NoPen);
    p.setBrush(dashFill);
    p.drawPath(dash);
    p.setPen(QPen(kPurple, 1.2));
    p.setBrush(Qt::NoBrush);
    QPainterPath trim;
    trim.moveTo(66, 39);
    trim.cubicTo(80, 33.5, 140, 33.5, 154, 39);
    p.drawPath(trim);
    // The steering wheel in front of the driver's seat.
    p.setPen(QPen(QColor(20, 20, 22), 2.4));
    p.drawEllipse(QRectF(72, 36, 22, 9));

    // Front seats and the console between them.
    paintSeat(p, QRectF(70, 54, 28, 52));
    paintSeat(p, QRectF(122, 54, 28, 52));
    p.setPen(QPen(QColor(24, 24, 28), 0.8));
    p.setBrush(QColor(30, 30, 34));
    p.drawRoundedRect(QRectF(102, 48, 16, 64), 4, 4);
    p.setBrush(QColor(70, 70, 78));
    p.drawEllipse(QRectF(106, 58, 8, 8));

    // The rear bench: three places side by side.
    paintSeat(p, QRectF(68, 140, 26, 46));
    paintSeat(p, QRectF(97, 140, 26, 46));
    paintSeat(p, QRectF(126, 140, 26, 46));

    // Rear shelf and boot.
    p.setPen(QPen(QColor(24, 24, 28), 0.8));
    p.setBrush(QColor(28, 28, 32));
    p.drawRoundedRect(QRectF(64, 204, 92, 14), 3, 3);
    p.setPen(QPen(QColor(60, 60, 68), 0.8, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(68, 222, 84, 28), 6, 6);

    // Door seams on both sides.
    p.setPen(QPen(QColor(40, 40, 46), 1));
    for (double y : {46.0, 118.0, 196.0}) {
        p.drawLine(QPointF(53.5, y), QPointF(61, y));
        p.drawLine(QPointF(159, y), QPointF(166.5, y));
    }
    // Mirrors just ahead of the front doors.
    p.setPen(QPen(QColor(30, 30, 34), 0.8));
    p.setBrush(QColor(96, 96, 106));
    p.drawRoundedRect(QRectF(46, 42, 8, 6), 2, 2);
    p.drawRoundedRect(QRectF(166, 42, 8, 6), 2, 2);
    return image;
}

// A speaker mark on a transparent square: the magnet and a purple cone opening towards
// `direction` (0 left, 1 down, 2 right), with one sound arc in front of it.
QImage paintSpeakerMark(int direction)
{
    constexpr int S = 48;
    QImage image = blank(S, S);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn facing left, then turned.
    p.translate(S / 2.0, S / 2.0);
    p.rotate(direction == 0 ? 0 : direction == 1 ? -90 : 180);
    p.translate(-S / 2.0, -S / 2.0);

    QPainterPath cone;
    cone.moveTo(30, 17);
    cone.lineTo(16, 6);
    cone.lineTo(16, 42);
    cone.lineTo(30, 31);
    cone.closeSubpath();
    QLinearGradient coneFill(16, 0, 30, 0);
    coneFill.setColorAt(0.0, kPurpleLight);
    coneFill.setColorAt(1.0, kPurple.darker(130));
    p.setPen(QPen(QColor(235, 220, 255), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(coneFill);
    p.drawPath(cone);
    QLinearGradient magnet(0, 15, 0, 33);
    magnet.setColorAt(0.0, QColor(230, 230, 236));
    magnet.setColorAt(1.0, QColor(130, 130, 140));
    p.setBrush(magnet);
    p.drawRoundedRect(QRectF(30, 15, 14, 18), 3, 3);
    p.setPen(QPen(QColor(235, 220, 255), 3.0, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(1, 10, 16, 28), 110 * 16, 140 * 16);
    return image;
}

} // namespace

bool writeSpeakerMapImages(const QDir& resources)
{
    const QString images = resources.filePath(QStringLiteral("images"));
    bool ok = saveImage(paintCarMap(), images + QStringLiteral("/car-speaker.png"));
    ok = saveImage(paintSpeakerMark(0), images + QStringLiteral("/speaker-left.png")) && ok;
    ok = saveImage(paintSpeakerMark(1), images + QStringLiteral("/speaker-down.png")) && ok;
    ok = saveImage(paintSpeakerMark(2), images + QStringLiteral("/speaker-right.png")) && ok;
    return ok;
}
