// The desktop icon: the brand's mark on a dark rounded tile with a purple rim, drawn at every
// size of the hicolor theme so small sizes stay crisp instead of being scaled down.

#include "ImageWriter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

namespace {

constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};

QImage paintIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    const double s = size;
    const double rim = qMax(1.0, s / 32.0);
    const QRectF tile(rim / 2 + s * 0.03, rim / 2 + s * 0.03, s - rim - s * 0.06, s - rim - s * 0.06);
    QRadialGradient face(tile.center() - QPointF(0, s * 0.2), s * 0.75);
    face.setColorAt(0.0, QColor(64, 64, 72));
    face.setColorAt(1.0, QColor(12, 12, 14));
    QLinearGradient edge(0, tile.top(), 0, tile.bottom());
    edge.setColorAt(0.0, QColor(190, 110, 255));
    edge.setColorAt(1.0, QColor(125, 54, 180).darker(140));
    p.setPen(QPen(QBrush(edge), rim));
    p.setBrush(face);
    p.drawRoundedRect(tile, s * 0.2, s * 0.2);

    const double inset = s * 0.22;
    paintMark(p, tile.adjusted(inset, inset * 1.1, -inset, -inset * 0.9));
    return image;
}

} // namespace

bool writeAppIcons(const QDir& resources)
{
    bool ok = true;
    for (int size : kSizes) {
        const QString path = resources.filePath(
            QStringLiteral("icons/hicolor/%1x%1/apps/io.tuvo.Tuvo.png").arg(size));
        ok = saveImage(paintIcon(size), path) && ok;
    }
    return ok;
}
