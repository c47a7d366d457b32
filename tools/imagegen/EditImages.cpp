// The page bar's undo and redo buttons: a hooked arrow in the File icon's purple stroke,
// pointing back (undo) or forward (redo, the mirror image).

#include "ImageWriter.h"

#include <QPainter>
#include <QPainterPath>

namespace {

QImage paintUndoArrow()
{
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(196, 120, 255), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);

    // From the head along the top, round the turn on the right, back along the bottom.
    QPainterPath hook;
    hook.moveTo(12, 24);
    hook.lineTo(39, 24);
    hook.arcTo(QRectF(27, 24, 26, 26), 90, -180);
    hook.lineTo(22, 50);
    p.drawPath(hook);

    QPainterPath head;
    head.moveTo(23, 13);
    head.lineTo(12, 24);
    head.lineTo(23, 35);
    p.drawPath(head);
    return image;
}

} // namespace

bool writeEditImages(const QDir& resources)
{
    const QDir images(resources.filePath(QStringLiteral("images")));
    const QImage undo = paintUndoArrow();
    bool ok = saveImage(undo, images.filePath(QStringLiteral("edit-undo.png")));
    ok = saveImage(undo.mirrored(true, false), images.filePath(QStringLiteral("edit-redo.png"))) && ok;
    return ok;
}
