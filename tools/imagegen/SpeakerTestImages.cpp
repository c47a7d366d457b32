// Pictures of the speaker test's level slider: the backdrop with its level marks, the purple
// fill below the handle and the round handle.

#include "ImageWriter.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

namespace {

const QColor kPurple(135, 4, 229);
const QColor kPurpleLight(190, 110, 255);

QImage blank(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The control draws the backdrop 8 design pixels wider than the track on each side: a sunken
// channel in the middle third, level marks either side of it (longer every fifth, a purple
// mark at half level).
QImage paintBackdrop()
{
    constexpr int w = 50, h = 240;
    constexpr double channelWidth = 18.0;
    QImage image = blank(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF channel((w - channelWidth) / 2.0, 1, channelWidth, h - 2);
    QLinearGradient fill(channel.left(), 0, channel.right(), 0);
    fill.setColorAt(0.0, QColor(6, 6, 8));
    fill.setColorAt(0.6, QColor(22, 22, 26));
    fill.setColorAt(1.0, QColor(44, 44, 50));
    p.setBrush(fill);
    p.setPen(QPen(QColor(78, 78, 86), 1.5));
    p.drawRoundedRect(channel, channelWidth / 2.0, channelWidth / 2.0);

    p.setRenderHint(QPainter::Antialiasing, false);
    constexpr int marks = 20;
    for (int i = 0; i <= marks; ++i) {
        const int y = 4 + (h - 9) * i / marks;
        const bool major = i % 5 == 0;
        const int length = major ? 12 : 6;
        p.setPen(QPen(i == marks / 2 ? kPurpleLight : QColor(150, 150, 158), major ? 2 : 1));
        p.drawLine(int(channel.left()) - 3 - length, y, int(channel.left()) - 3, y);
        p.drawLine(int(channel.right()) + 3, y, int(channel.right()) + 3 + length, y);
    }
    return image;
}

// The level below the handle: a purple bar lit along its middle, brightest at the top.
QImage paintLevel()
{
    constexpr int w = 18, h = 240;
    QImage image = blank(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF body(3, 0, w - 6, h - 3);
    QLinearGradient across(body.left(), 0, body.right(), 0);
    across.setColorAt(0.0, kPurple.darker(150));
    across.setColorAt(0.45, kPurpleLight);
    across.setColorAt(1.0, kPurple.darker(180));
    p.setPen(Qt::NoPen);
    p.setBrush(across);
    p.drawRoundedRect(body, body.width() / 2.0, body.width() / 2.0);
    // Fades towards the bottom, so the handle end reads as the level.
    QLinearGradient down(0, 0, 0, h);
    down.setColorAt(0.0, QColor(255, 255, 255, 70));
    down.setColorAt(0.3, QColor(255, 255, 255, 0));
    down.setColorAt(1.0, QColor(0, 0, 0, 90));
    p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    p.fillRect(image.rect(), down);
    return image;
}

// A round metal cap with a purple rim and a bright line across at the level.
QImage paintRoundHandle()
{
    constexpr int size = 56;
    QImage image = blank(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(size / 2.0, size / 2.0);
    const double r = size / 2.0 - 3;

    QRadialGradient shadow(c + QPointF(0, 2), r + 3);
    shadow.setColorAt(0.8, QColor(0, 0, 0, 160));
    shadow.setColorAt(1.0, QColor(0, 0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shadow);
    p.drawEllipse(c + QPointF(0, 2), r + 3, r + 3);

    QLinearGradient rim(0, c.y() - r, 0, c.y() + r);
    rim.setColorAt(0.0, kPurpleLight);
    rim.setColorAt(1.0, kPurple.darker(200));
    p.setBrush(rim);
    p.drawEllipse(c, r, r);

    const double face = r - 4;
    QRadialGradient metal(c - QPointF(face * 0.3, face * 0.4), face * 1.5);
    metal.setColorAt(0.0, QColor(236, 236, 242));
    metal.setColorAt(0.5, QColor(170, 170, 178));
    metal.setColorAt(1.0, QColor(80, 80, 88));
    p.setBrush(metal);
    p.drawEllipse(c, face, face);

    p.setPen(QPen(kPurple, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(c.x() - face * 0.6, c.y()), QPointF(c.x() + face * 0.6, c.y()));
    return image;
}

} // namespace

bool writeSpeakerTestImages(const QDir& resources)
{
    const QDir images(resources.filePath(QStringLiteral("images")));
    bool ok = true;
    ok = saveImage(paintBackdrop(), images.filePath(QStringLiteral("gain-slider-backgrund.png"))) && ok;
    ok = saveImage(paintLevel(), images.filePath(QStringLiteral("gain-slider-subpage.png"))) && ok;
    ok = saveImage(paintRoundHandle(), images.filePath(QStringLiteral("gain-slider-handle.png"))) && ok;
    return ok;
}
