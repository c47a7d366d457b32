// Pictures of the home page: the family lists' drop-down arrow, the channel on/off switches,
// the volume boxes' speaker buttons and their level bar backdrop, and the pair link switch.

#include "ImageWriter.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kPurple(135, 4, 229);
const QColor kPurpleLight(190, 110, 255);

QImage blank(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A small light chevron pointing down.
QImage paintComboArrow()
{
    QImage image = blank(20, 12);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.moveTo(2, 2);
    path.lineTo(10, 10);
    path.lineTo(18, 2);
    p.setPen(QPen(QColor(225, 225, 230), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    return image;
}

// A round power switch: a lit purple disc with a white power mark when on, a dark disc with a
// grey mark when off.
QImage paintPowerSwitch(bool on)
{
    const int s = 48;
    QImage image = blank(s, s);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF disc(2, 2, s - 4, s - 4);
    QLinearGradient fill(0, disc.top(), 0, disc.bottom());
    if (on) {
        fill.setColorAt(0.0, kPurpleLight);
        fill.setColorAt(1.0, kPurple.darker(140));
    } else {
        fill.setColorAt(0.0, QColor(72, 72, 78));
        fill.setColorAt(1.0, QColor(30, 30, 34));
    }
    p.setBrush(fill);
    p.setPen(QPen(on ? QColor(215, 170, 255) : QColor(96, 96, 104), 2));
    p.drawEllipse(disc);

    const QColor mark = on ? Qt::white : QColor(150, 150, 156);
    p.setPen(QPen(mark, 4.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    const QRectF ring(13, 13, s - 26, s - 26);
    p.drawArc(ring, 120 * 16, 300 * 16);   // open at the top
    p.drawLine(QPointF(s / 2.0, 10), QPointF(s / 2.0, s / 2.0));
    return image;
}

// A loudspeaker; with sound waves when on, with a red cross when muted.
QImage paintSpeaker(bool muted)
{
    const int s = 48;
    QImage image = blank(s, s);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath body;
    body.moveTo(6, 18);
    body.lineTo(14, 18);
    body.lineTo(25, 8);
    body.lineTo(25, 40);
    body.lineTo(14, 30);
    body.lineTo(6, 30);
    body.closeSubpath();
    p.setPen(QPen(QColor(245, 245, 245), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(muted ? QColor(150, 150, 156) : QColor(240, 240, 244));
    p.drawPath(body);
    if (muted) {
        p.setPen(QPen(QColor(235, 60, 70), 4.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(30, 17), QPointF(43, 31));
        p.drawLine(QPointF(43, 17), QPointF(30, 31));
    } else {
        p.setPen(QPen(kPurpleLight, 3.2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(18, 15, 16, 18), -50 * 16, 100 * 16);
        p.drawArc(QRectF(16, 9, 26, 30), -50 * 16, 100 * 16);
    }
    return image;
}

// The volume box backdrop (design 158 x 53): clear on the left, where the caption, the value
// and the button sit, and over the level bar (x 29 .. 150) a glass cover that lets the light
// fill show through, with a purple gradient under it and graduation marks.
QImage paintVolumeBackdrop()
{
    const int w = 632, h = 212;   // four times the design size
    QImage image = blank(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double barLeft = 29 * 4, barRight = (29 + 122) * 4;
    const QRectF bar(barLeft, 0, barRight - barLeft, h);

    // Purple level gradient under the glass: the level reads as the purple part, the light
    // fill right of the value covers the rest.
    QLinearGradient level(bar.left(), 0, bar.right(), 0);
    level.setColorAt(0.0, QColor(70, 10, 130, 200));
    level.setColorAt(1.0, QColor(190, 110, 255, 200));
    p.fillRect(bar, level);

    // Rising wedge mask: outside the wedge, the box colour hides the bar.
    QPainterPath wedge;
    wedge.moveTo(bar.left(), bar.bottom() - 18);
    wedge.lineTo(bar.right(), bar.top() + 18);
    wedge.lineTo(bar.right(), bar.bottom() - 18);
    wedge.closeSubpath();
    QPainterPath outside;
    outside.addRect(bar);
    outside = outside.subtracted(wedge);
    p.fillPath(outside, QColor(36, 36, 38));
    p.setPen(QPen(QColor(120, 120, 128), 3));
    p.setBrush(Qt::NoBrush);
    p.drawPath(wedge);

    // Graduation every 10 %.
    p.setPen(QPen(QColor(90, 90, 96), 3));
    for (int i = 0; i <= 10; ++i) {
        const double x = bar.left() + bar.width() * i / 10.0;
        p.drawLine(QPointF(x, bar.bottom() - 12), QPointF(x, bar.bottom()));
    }
    return image;
}

// Two chain links: joined and purple when linked, apart and grey when not.
QImage paintLink(bool linked)
{
    const int s = 48;
    QImage image = blank(s, s);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour = linked ? kPurpleLight : QColor(150, 150, 156);
    p.setPen(QPen(colour, 4.5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.translate(s / 2.0, s / 2.0);
    p.rotate(-45);
    const double gap = linked ? 0.0 : 5.0;
    p.drawRoundedRect(QRectF(-19 - gap, -7, 22, 14), 7, 7);
    p.drawRoundedRect(QRectF(-3 + gap, -7, 22, 14), 7, 7);
    if (!linked) {
        p.setPen(QPen(QColor(235, 60, 70), 3.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(0, -13), QPointF(0, -8));
        p.drawLine(QPointF(0, 8), QPointF(0, 13));
    }
    return image;
}

} // namespace

bool writeHomeImages(const QDir& resources)
{
    const QString dir = resources.filePath(QStringLiteral("images"));
    bool ok = saveImage(paintComboArrow(), dir + QStringLiteral("/combo-arrow.png"));
    ok = saveImage(paintPowerSwitch(true), dir + QStringLiteral("/gain-volume-on.png")) && ok;
    ok = saveImage(paintPowerSwitch(false), dir + QStringLiteral("/gain-volume-off.png")) && ok;
    ok = saveImage(paintSpeaker(false), dir + QStringLiteral("/volume-on.png")) && ok;
    ok = saveImage(paintSpeaker(true), dir + QStringLiteral("/volume-mute.png")) && ok;
    ok = saveImage(paintVolumeBackdrop(), dir + QStringLiteral("/main-volume-bg.png")) && ok;
    ok = saveImage(paintLink(true), dir + QStringLiteral("/link-on.png")) && ok;
    ok = saveImage(paintLink(false), dir + QStringLiteral("/link-off.png")) && ok;
    return ok;
}
