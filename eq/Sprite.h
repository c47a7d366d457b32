#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

#include <functional>

class QPainter;

// A small picture drawn once and then copied wherever it is needed, at whole logical pixels:
// the EQ display's markers look the same at every position, so copying them is exact and far
// cheaper than drawing their antialiased shapes and texts again.
struct Sprite {
    QImage image;     // premultiplied ARGB at the paint device's pixel ratio
    QPoint offset;    // the picture's top-left relative to its anchor, logical pixels

    bool isNull() const { return image.isNull(); }

    // Draws what draw() paints inside bounds (logical coordinates around the anchor) into a
    // transparent picture, antialiased.
    static Sprite make(const QPoint& anchor, const QRect& bounds, double dpr,
                       const std::function<void(QPainter&)>& draw);

    void drawAt(QPainter* p, const QPoint& anchor) const;
};
