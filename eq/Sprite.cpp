/*
 * Renders a picture once into an image and copies it relative to an anchor, so it can be shown at
 * places other than the one it was drawn for.
 */
#include "eq/Sprite.h"

#include <QPainter>

#include <cmath>

Sprite Sprite::make(const QPoint& anchor, const QRect& bounds, double dpr,
                    const std::function<void(QPainter&)>& draw)
{
    Sprite s;
    if (bounds.isEmpty())
        return s;
    // Rounded up so that no edge is lost: a width of 21 at ratio 1.25 needs 26.25, hence 27
    // pixels.
    s.image = QImage(int(std::ceil(bounds.width() * dpr)), int(std::ceil(bounds.height() * dpr)),
                     QImage::Format_ARGB32_Premultiplied);
    s.image.setDevicePixelRatio(dpr);
    s.image.fill(Qt::transparent);
    // Anchor (100, 50) and top-left (95, 40) give (-5, -10); drawn at anchor (200, 80), the
    // picture starts at (195, 70).
    s.offset = bounds.topLeft() - anchor;
    QPainter p(&s.image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.translate(-bounds.topLeft());
    draw(p);
    return s;
}

void Sprite::drawAt(QPainter* p, const QPoint& anchor) const
{
    if (!image.isNull())
        p->drawImage(anchor + offset, image);
}
