// Pictures of the output channel strip: the link square of a channel box, unlit (a broken
// chain on dark grey) and lit (a closed chain on purple).

#include "ImageWriter.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int Side = 64;

// One chain link: a rounded slot drawn as a thick outline, turned 45 degrees about its centre.
void paintLink(QPainter& p, const QPointF& centre, const QColor& colour)
{
    p.save();
    p.translate(centre);
    p.rotate(-45);
    p.setPen(QPen(colour, 6.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(-13, -7, 26, 14), 7, 7);
    p.restore();
}

QImage paintLinker(bool on)
{
    QImage image(Side, Side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    const QRectF body(2, 2, Side - 4, Side - 4);
    QLinearGradient fill(0, body.top(), 0, body.bottom());
    if (on) {
        fill.setColorAt(0.0, QColor(176, 92, 250));
        fill.setColorAt(1.0, QColor(110, 8, 190));
    } else {
        fill.setColorAt(0.0, QColor(74, 74, 80));
        fill.setColorAt(1.0, QColor(34, 34, 38));
    }
    p.setBrush(fill);
    p.setPen(QPen(on ? QColor(240, 225, 255) : QColor(120, 120, 128), 3.0));
    p.drawRoundedRect(body, 10, 10);

    const QPointF mid(Side / 2.0, Side / 2.0);
    if (on) {
        // Two links closed into each other across the centre.
        paintLink(p, mid + QPointF(-7, 7), Qt::white);
        paintLink(p, mid + QPointF(7, -7), Qt::white);
    } else {
        // The same links pulled apart, with a gap between them.
        const QColor grey(165, 165, 172);
        paintLink(p, mid + QPointF(-12, 12), grey);
        paintLink(p, mid + QPointF(12, -12), grey);
    }
    return image;
}

} // namespace

bool writeStripImages(const QDir& resources)
{
    const QString images = resources.filePath(QStringLiteral("images"));
    bool ok = saveImage(paintLinker(false), images + QStringLiteral("/switch-linker.png"));
    ok = saveImage(paintLinker(true), images + QStringLiteral("/switch-linker-on.png")) && ok;
    return ok;
}
