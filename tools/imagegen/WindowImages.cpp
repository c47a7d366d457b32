// The main window's pictures: window buttons, connection indicator, File icon and logos.

#include "ImageWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextStream>

#include <cmath>

namespace {

const QColor kPurple(135, 4, 229);
const QColor kAccent(125, 54, 180);
const QColor kStroke(235, 235, 240);

// QImage's constructor leaves the pixels uninitialised, so the fill must come before any painting;
// without it, memory garbage would show wherever nothing is drawn.
QImage blank(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The round caps and joins reach half the pen width past the given points. The minimise line from
// 20 to 44 therefore covers 17 to 47, the same width as the maximise square's outer edge.
QPen strokePen()
{
    return QPen(kStroke, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QImage paintMinimize()
{
    QImage image = blank(64, 64);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(strokePen());
    p.drawLine(QPointF(20, 42), QPointF(44, 42));
    return image;
}

QImage paintMaximize()
{
    QImage image = blank(64, 64);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(strokePen());
    p.drawRoundedRect(QRectF(20, 20, 24, 24), 2, 2);
    return image;
}

// Neither shape is filled, so the front window can't hide the one behind it. That is why the back
// one is an open path that stops where it meets the front outline.
QImage paintNormalize()
{
    QImage image = blank(64, 64);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen = strokePen();
    // The two outlines run 7 pixels apart (top edges at 17 and 24, right edges at 47 and 40), so a
    // width of 5 leaves 2 clear pixels between them where 6 would leave only 1.
    pen.setWidthF(5);
    p.setPen(pen);
    // The window behind: only its visible corner.
    QPainterPath back;
    back.moveTo(24, 22);
    back.lineTo(24, 17);
    back.lineTo(47, 17);
    back.lineTo(47, 40);
    back.lineTo(42, 40);
    p.drawPath(back);
    p.drawRoundedRect(QRectF(17, 24, 23, 23), 2, 2);
    return image;
}

// A folder outline in the purple accent.
QImage paintFileIcon()
{
    QImage image = blank(64, 64);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(196, 120, 255), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    QPainterPath folder;
    folder.moveTo(10, 50);
    folder.lineTo(10, 16);
    folder.lineTo(26, 16);
    folder.lineTo(31, 22);
    folder.lineTo(54, 22);
    folder.lineTo(54, 50);
    folder.closeSubpath();
    p.drawPath(folder);
    // Ends exactly on the folder's side edges at x 10 and 54, so the caps merge into the outline.
    p.drawLine(QPointF(10, 30), QPointF(54, 30));
    return image;
}

// A dark pill with a lamp on its left; the indicator button draws its text over it.
QImage paintIndicator(const QColor& lamp)
{
    constexpr int w = 340, h = 68;
    QImage image = blank(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    const QRectF body(3, 5, w - 6, h - 10);
    QLinearGradient fill(0, body.top(), 0, body.bottom());
    fill.setColorAt(0.0, QColor(52, 52, 56));
    fill.setColorAt(0.5, QColor(24, 24, 27));
    fill.setColorAt(1.0, QColor(10, 10, 12));
    p.setBrush(fill);
    QColor rim = lamp;
    rim.setAlpha(150);
    p.setPen(QPen(rim, 2.5));
    // A radius of half the height turns both ends into half circles: the body is 58 high, so the
    // radius is 29.
    p.drawRoundedRect(body, body.height() / 2, body.height() / 2);

    // The lamp sits 4 pixels right of the centre of the left half circle: 3 + 29 + 4 = 36, at y
    // 34. Its halo of radius 22 then spans x 14 to 58 and stays inside the pill.
    const QPointF centre(body.left() + body.height() / 2 + 4, body.center().y());
    QRadialGradient glow(centre, 22);
    QColor halo = lamp;
    halo.setAlpha(120);
    glow.setColorAt(0.0, halo);
    glow.setColorAt(1.0, QColor(0, 0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(centre, 22, 22);

    // The highlight is moved up and to the left, so the lower right edge of the bulb lies beyond
    // the gradient's radius of 12 and keeps the darkest shade.
    QRadialGradient bulb(centre - QPointF(3, 3), 12);
    bulb.setColorAt(0.0, lamp.lighter(170));
    bulb.setColorAt(0.6, lamp);
    bulb.setColorAt(1.0, lamp.darker(160));
    p.setBrush(bulb);
    p.drawEllipse(centre, 10, 10);
    return image;
}

QImage paintTitleLogo()
{
    constexpr int w = 352, h = 96;
    QImage image = blank(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // Must come before the text pens are set: paintMark leaves the painter without a pen, and text
    // drawn that way would not appear.
    paintMark(p, QRectF(26, 24, 56, 48));

    // Fonts need the QGuiApplication that main creates first. If this family isn't installed, Qt
    // substitutes another and the lettering changes its width.
    QFont brand(QStringLiteral("DejaVu Sans"));
    brand.setPixelSize(40);
    brand.setBold(true);
    brand.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    p.setFont(brand);
    p.setPen(QColor(245, 245, 248));
    p.drawText(QRectF(96, 14, 240, 50), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("ORVIK"));

    QFont tag(QStringLiteral("DejaVu Sans"));
    tag.setPixelSize(15);
    tag.setLetterSpacing(QFont::AbsoluteSpacing, 5.2);
    p.setFont(tag);
    p.setPen(QColor(176, 120, 230));
    p.drawText(QRectF(98, 60, 240, 22), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("DSP AUDIO"));
    return image;
}

QImage paintAboutLogo()
{
    constexpr int w = 200, h = 240;
    QImage image = blank(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // A round badge with a purple ring around the mark.
    const QPointF centre(w / 2.0, 92);
    // Centred 30 above the badge's middle, so the farthest point of the disc is 78 + 30 = 108
    // away, just within the radius of 110.
    QRadialGradient face(centre - QPointF(0, 30), 110);
    face.setColorAt(0.0, QColor(70, 70, 78));
    face.setColorAt(1.0, QColor(14, 14, 16));
    p.setBrush(face);
    // Spans the ring's outer edge: radius 78 plus half the pen's 7 gives 81.5, so from y 10.5 to
    // 173.5. The brand text starts below that, at 178.
    QLinearGradient ring(0, 10, 0, 174);
    ring.setColorAt(0.0, QColor(190, 110, 255));
    ring.setColorAt(1.0, kAccent.darker(140));
    p.setPen(QPen(QBrush(ring), 7));
    p.drawEllipse(centre, 78, 78);
    paintMark(p, QRectF(centre.x() - 45, centre.y() - 38, 90, 76));

    QFont brand(QStringLiteral("DejaVu Sans"));
    brand.setPixelSize(30);
    brand.setBold(true);
    brand.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    p.setFont(brand);
    p.setPen(QColor(245, 245, 248));
    p.drawText(QRectF(0, 178, w, 38), Qt::AlignCenter, QStringLiteral("ORVIK"));
    QFont tag(QStringLiteral("DejaVu Sans"));
    tag.setPixelSize(13);
    tag.setLetterSpacing(QFont::AbsoluteSpacing, 4);
    p.setFont(tag);
    p.setPen(QColor(176, 120, 230));
    p.drawText(QRectF(0, 212, w, 22), Qt::AlignCenter, QStringLiteral("DSP AUDIO"));
    return image;
}

} // namespace

// Three bars of a level meter rising into a wave: the brand's mark.
void paintMark(QPainter& p, const QRectF& box)
{
    // Widths follow the box's width and heights its height, so the mark fits a box of any
    // proportions. The painter's pen and brush are changed and not restored.
    const double unit = box.width() / 10.0;
    // Fractions of the box height, one per bar from left to right; the loop's count of 5 must
    // match them.
    const double heights[] = {0.45, 0.8, 1.0, 0.62, 0.3};
    for (int i = 0; i < 5; ++i) {
        const double barHeight = box.height() * heights[i];
        // Bars stand on the box's bottom edge, 2 units apart and 1.5 wide. For the title logo's 56
        // x 48 box a unit is 5.6, so the first bar starts at 27.12 and is 21.6 high.
        const QRectF bar(box.left() + (i * 2 + 0.2) * unit, box.bottom() - barHeight, unit * 1.5, barHeight);
        QLinearGradient g(0, bar.top(), 0, bar.bottom());
        g.setColorAt(0.0, QColor(196, 120, 255));
        g.setColorAt(1.0, kPurple.darker(130));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(bar, unit * 0.5, unit * 0.5);
    }
}

bool writeWindowImages(const QDir& resources)
{
    const QDir images(resources.filePath(QStringLiteral("images")));
    bool ok = true;
    // The save stands before && ok, so one failed picture doesn't stop the later ones from being
    // written, yet the result stays false.
    ok = saveImage(paintMinimize(), images.filePath(QStringLiteral("window-minimize.png"))) && ok;
    ok = saveImage(paintMaximize(), images.filePath(QStringLiteral("window-maximize.png"))) && ok;
    ok = saveImage(paintNormalize(), images.filePath(QStringLiteral("window-normalize.png"))) && ok;
    // Only the lamp colour differs between the two states, so text laid over them fits both alike.
    ok = saveImage(paintIndicator(QColor(40, 220, 90)), images.filePath(QStringLiteral("device-connected.png"))) && ok;
    ok = saveImage(paintIndicator(QColor(235, 50, 50)), images.filePath(QStringLiteral("device-disconnected.png"))) && ok;
    ok = saveImage(paintFileIcon(), images.filePath(QStringLiteral("menu-file.png"))) && ok;
    ok = saveImage(paintTitleLogo(), images.filePath(QStringLiteral("title-logo.png"))) && ok;
    ok = saveImage(paintAboutLogo(), images.filePath(QStringLiteral("about-logo.png"))) && ok;
    return ok;
}
