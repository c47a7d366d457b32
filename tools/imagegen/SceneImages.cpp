// The scene box's picture: the Delete button's bin, light strokes on transparent.

#include "ImageWriter.h"

#include <QPainter>
#include <QPainterPath>

namespace {

QImage paintDeleteBin()
{
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor stroke(235, 235, 240);
    p.setPen(QPen(stroke, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // Lid with its handle.
    p.drawLine(QPointF(10, 15), QPointF(54, 15));
    p.drawPolyline(QPolygonF({QPointF(24, 15), QPointF(26, 8), QPointF(38, 8), QPointF(40, 15)}));
    // Body, narrowing towards the bottom.
    QPainterPath body;
    body.moveTo(15, 21);
    body.lineTo(19, 56);
    body.lineTo(45, 56);
    body.lineTo(49, 21);
    p.drawPath(body);
    // Ribs.
    p.setPen(QPen(stroke, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(26, 27), QPointF(27, 49));
    p.drawLine(QPointF(32, 27), QPointF(32, 49));
    p.drawLine(QPointF(38, 27), QPointF(37, 49));
    return image;
}

} // namespace

bool writeSceneImages(const QDir& resources)
{
    return saveImage(paintDeleteBin(), resources.filePath(QStringLiteral("images/scene-delete.png")));
}
