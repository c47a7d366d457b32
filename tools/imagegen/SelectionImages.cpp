// The model selection backdrop and the close button of the frameless windows.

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

// Paints an opaque backdrop and a small transparent cross, and writes both below the resources
// folder. The backdrop is built from back to front with one painter: paintBackdrop covers the
// whole area, paintTitle adds the lettering and paintAmplifier runs once for each picture region.
// The helpers leave their pen, brush and font set on that painter, so each step must set what it
// needs. The constants here tie the layers together, and a moved region or label band shifts the
// artwork with it.
constexpr int kWidth = 1012;
constexpr int kHeight = 760;
// The four picture regions the selection panel reacts to; the labels sit at y 490..524.
constexpr int kPictureLeft[] = {38, 282, 525, 770};
// The regions cover y 554 to 676, below the floor's upper edge at 536.
constexpr int kPictureTop = 554;
constexpr int kPictureWidth = 210;
constexpr int kPictureHeight = 122;
// The band leaves 4 pixels above and below the labels. The brushing stops at its top and the floor
// starts 8 pixels under its bottom, so the labels lie on the plain gradient and glow.
constexpr int kLabelBandTop = 486;
constexpr int kLabelBandBottom = 528;
// Output channels of the model shown at each position.
constexpr int kOutputs[] = {6, 8, 10, 8};

const QColor kPurple(135, 4, 229);
const QColor kAccent(125, 54, 180);

void paintBackdrop(QPainter& p)
{
    QLinearGradient base(0, 0, 0, kHeight);
    base.setColorAt(0.0, QColor(36, 36, 42));
    base.setColorAt(0.55, QColor(18, 18, 22));
    base.setColorAt(1.0, QColor(6, 6, 8));
    p.fillRect(0, 0, kWidth, kHeight, base);

    // A soft purple glow behind the name.
    QRadialGradient glow(QPointF(kWidth / 2.0, 230), 520);
    // The last stop is fully transparent at the circle's radius, so the glow ends without a
    // visible rim.
    glow.setColorAt(0.0, QColor(135, 4, 229, 70));
    glow.setColorAt(0.5, QColor(90, 20, 160, 25));
    glow.setColorAt(1.0, QColor(0, 0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(QPointF(kWidth / 2.0, 230), 520, 520);

    // Fine diagonal brushing over the upper part, fading out well above the labels.
    QImage brushing(kWidth, kLabelBandTop, QImage::Format_ARGB32_Premultiplied);
    brushing.fill(Qt::transparent);
    {
        // The inner scope ends this painter before the finished image is drawn onto the backdrop.
        QPainter b(&brushing);
        // Each stroke leans right by the image's full height, so strokes have to start far left of
        // the picture to cover its upper left corner.
        for (int x = -kHeight; x < kWidth; x += 6) {
            // The remainder takes the sign of x, so alpha cycles through 2, 4 and 6 left of zero
            // and 6, 8 and 10 right of it. For example x = -754 gives -125, remainder -2 and alpha
            // 2, while x = 14 gives 2 and alpha 10.
            const int alpha = 6 + (x / 6) % 3 * 2;
            b.setPen(QPen(QColor(255, 255, 255, alpha), 1));
            b.drawLine(x, kLabelBandTop, x + kLabelBandTop, 0);
        }
        // DestinationIn keeps the strokes but multiplies them by the gradient's alpha, whose
        // colour plays no part. This is why the brushing has its own image: used directly on the
        // backdrop, the mode would fade that as well.
        b.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        QLinearGradient fade(0, 0, 0, kLabelBandTop);
        fade.setColorAt(0.0, QColor(0, 0, 0, 255));
        fade.setColorAt(0.6, QColor(0, 0, 0, 160));
        fade.setColorAt(0.9, QColor(0, 0, 0, 0));
        b.fillRect(brushing.rect(), fade);
    }
    p.drawImage(0, 0, brushing);

    // The polished floor the models stand on, below the labels.
    QLinearGradient floor(0, kLabelBandBottom + 8, 0, kHeight);
    floor.setColorAt(0.0, QColor(28, 28, 34));
    floor.setColorAt(0.25, QColor(14, 14, 18));
    floor.setColorAt(1.0, QColor(4, 4, 6));
    // Starts at y 536 and is 224 pixels high, which reaches the bottom of the picture exactly.
    p.fillRect(0, kLabelBandBottom + 8, kWidth, kHeight - kLabelBandBottom - 8, floor);
    QLinearGradient edge(0, 0, kWidth, 0);
    edge.setColorAt(0.0, QColor(135, 4, 229, 0));
    edge.setColorAt(0.5, QColor(170, 90, 255, 200));
    edge.setColorAt(1.0, QColor(135, 4, 229, 0));
    p.fillRect(0, kLabelBandBottom + 8, kWidth, 2, edge);
}

void paintTitle(QPainter& p)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    // Font sizes are given in pixels, so the lettering does not grow or shrink with the screen's
    // resolution setting.
    font.setPixelSize(132);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 18);
    const QString name = QStringLiteral("TUVO");

    QPainterPath path;
    // As a path the name can be measured by its real outlines, filled with a gradient and stroked,
    // which plain text drawing does not offer.
    path.addText(0, 0, font, name);
    const QRectF bounds = path.boundingRect();
    // Centres the outlines across the picture and puts their lowest point at y 250. It uses
    // measured bounds, so the name stays centred even if another font is substituted.
    path.translate(kWidth / 2.0 - bounds.center().x(), 250 - bounds.bottom());
    const QRectF placed = path.boundingRect();

    // Shadow, then a brushed-silver fill with a thin bright rim.
    p.save();
    p.translate(0, 6);
    p.fillPath(path, QColor(0, 0, 0, 150));
    p.restore();
    QLinearGradient silver(0, placed.top(), 0, placed.bottom());
    silver.setColorAt(0.0, QColor(250, 250, 252));
    silver.setColorAt(0.45, QColor(190, 190, 198));
    // The quick drop in brightness between 0.45 and 0.5 makes the hard horizon line of polished
    // metal.
    silver.setColorAt(0.5, QColor(140, 140, 150));
    silver.setColorAt(1.0, QColor(215, 215, 222));
    p.fillPath(path, silver);
    p.strokePath(path, QPen(QColor(255, 255, 255, 90), 1.2));

    // A faint mirror image below the name.
    QImage mirror(kWidth, int(placed.height()), QImage::Format_ARGB32_Premultiplied);
    mirror.fill(Qt::transparent);
    {
        QPainter m(&mirror);
        m.setRenderHint(QPainter::Antialiasing);
        m.translate(0, placed.bottom());
        m.scale(1, -1);
        m.translate(0, -placed.bottom());
        m.translate(0, -placed.top());
        m.fillPath(path, QColor(200, 200, 215));
        m.resetTransform();
        m.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        QLinearGradient fade(0, 0, 0, mirror.height() * 0.6);
        fade.setColorAt(0.0, QColor(0, 0, 0, 55));
        fade.setColorAt(1.0, QColor(0, 0, 0, 0));
        m.fillRect(mirror.rect(), fade);
    }
    p.drawImage(QPointF(0, placed.bottom() + 4), mirror);

    // Accent line and subtitle.
    QLinearGradient line(kWidth / 2.0 - 260, 0, kWidth / 2.0 + 260, 0);
    // The ends are the same purple at zero alpha, so the line fades out towards both sides.
    line.setColorAt(0.0, QColor(135, 4, 229, 0));
    line.setColorAt(0.5, kPurple);
    line.setColorAt(1.0, QColor(135, 4, 229, 0));
    p.fillRect(QRectF(kWidth / 2.0 - 260, 318, 520, 2), line);

    QFont sub(QStringLiteral("DejaVu Sans"));
    sub.setPixelSize(17);
    sub.setLetterSpacing(QFont::AbsoluteSpacing, 6);
    p.setFont(sub);
    p.setPen(QColor(205, 205, 215));
    p.drawText(QRect(0, 332, kWidth, 28), Qt::AlignCenter, QStringLiteral("DSP AMPLIFIER TUNING"));
    QFont hint(QStringLiteral("DejaVu Sans"));
    hint.setPixelSize(15);
    p.setFont(hint);
    p.setPen(QColor(150, 150, 162));
    p.drawText(QRect(0, 410, kWidth, 26), Qt::AlignCenter,
               QStringLiteral("Select the processor model that is connected"));
}

// One amplifier box in oblique view: brushed top with cooling fins, dark front panel with
// status light, output jacks and a purple stripe, and its reflection on the floor.
void paintAmplifier(QPainter& p, const QRect& region, int outputs)
{
    const double x = region.left();
    const double y = region.top();
    const double depth = 20;   // how far the top face recedes
    const double lift = 26;    // its height on screen
    // Only the region's corner is used; the box has a fixed size. For the first region, at 38,
    // 554, the front covers x 48 to 224 and y 592 to 654, and the top face reaches up to 566 and
    // right to 244, inside the region's 248.
    const QRectF front(x + 10, y + 12 + lift, 176, 62);
    // An offset, not a position: added to a front corner it gives the matching rear corner.
    const QPointF back(depth, -lift);

    // Spotlight on the floor behind the box.
    QRadialGradient spot(QPointF(front.center().x() + 8, front.bottom()), 120);
    spot.setColorAt(0.0, QColor(150, 60, 230, 55));
    spot.setColorAt(1.0, QColor(0, 0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(spot);
    p.drawEllipse(QPointF(front.center().x() + 8, front.bottom()), 120, 120);

    // Contact shadow.
    QRadialGradient shadow(QPointF(front.center().x() + 8, front.bottom() + 2), 100);
    shadow.setColorAt(0.0, QColor(0, 0, 0, 200));
    shadow.setColorAt(1.0, QColor(0, 0, 0, 0));
    p.save();
    // Moves the origin to the shadow's centre, flattens there and moves back, so the centre stays
    // put. The circle of radius 100 becomes an ellipse 12 pixels high on each side, and its
    // gradient is flattened with it.
    p.translate(front.center().x() + 8, front.bottom() + 2);
    p.scale(1.0, 0.12);
    p.translate(-(front.center().x() + 8), -(front.bottom() + 2));
    p.setPen(Qt::NoPen);
    p.setBrush(shadow);
    p.drawEllipse(QPointF(front.center().x() + 8, front.bottom() + 2), 100, 100);
    p.restore();

    // Reflection of the front panel on the polished floor.
    QLinearGradient reflect(0, front.bottom(), 0, front.bottom() + 26);
    reflect.setColorAt(0.0, QColor(70, 70, 80, 90));
    reflect.setColorAt(1.0, QColor(0, 0, 0, 0));
    p.fillRect(QRectF(front.left(), front.bottom() + 1, front.width(), 26), reflect);

    // Top face.
    QPolygonF top;
    // The corners go round the outline in order; swapping two would make the polygon cross itself.
    top << front.topLeft() << front.topRight() << front.topRight() + back << front.topLeft() + back;
    QLinearGradient topFill(0, front.top() - lift, 0, front.top());
    topFill.setColorAt(0.0, QColor(95, 95, 105));
    topFill.setColorAt(1.0, QColor(165, 165, 175));
    p.setPen(Qt::NoPen);
    p.setBrush(topFill);
    p.drawPolygon(top);
    // Cooling fins across the top.
    for (int i = 1; i < 22; ++i) {
        // With a width of 176 the fins stand 8 pixels apart, and running i from 1 to 21 keeps them
        // off both side edges.
        const double fx = front.left() + i * front.width() / 22.0;
        p.setPen(QPen(QColor(40, 40, 48, 170), 1.4));
        // Adding back makes the fin follow the slant of the top face; the 1 pixel shifts keep it
        // just inside the front and rear edges.
        p.drawLine(QPointF(fx, front.top() - 1), QPointF(fx, front.top()) + back + QPointF(0, 1));
        // A thin light line beside each dark one makes the fin look raised.
        p.setPen(QPen(QColor(230, 230, 240, 90), 0.8));
        p.drawLine(QPointF(fx + 1.3, front.top() - 1), QPointF(fx + 1.3, front.top()) + back + QPointF(0, 1));
    }

    // Side face.
    QPolygonF side;
    side << front.topRight() << front.topRight() + back << front.bottomRight() + back << front.bottomRight();
    QLinearGradient sideFill(front.right(), 0, front.right() + depth, 0);
    sideFill.setColorAt(0.0, QColor(45, 45, 52));
    sideFill.setColorAt(1.0, QColor(22, 22, 26));
    p.setPen(Qt::NoPen);
    p.setBrush(sideFill);
    p.drawPolygon(side);

    // Front panel.
    QLinearGradient frontFill(0, front.top(), 0, front.bottom());
    frontFill.setColorAt(0.0, QColor(62, 62, 70));
    frontFill.setColorAt(0.08, QColor(38, 38, 44));
    frontFill.setColorAt(0.9, QColor(20, 20, 24));
    frontFill.setColorAt(1.0, QColor(10, 10, 12));
    // The pen is still off from the side face, so the panel gets no outline.
    p.setBrush(frontFill);
    p.drawRect(front);
    p.setPen(QPen(QColor(255, 255, 255, 60), 1));
    p.drawLine(front.topLeft() + QPointF(0, 0.5), front.topRight() + QPointF(0, 0.5));

    // Purple stripe with the channel count.
    const QRectF stripe(front.left() + 8, front.top() + 8, 40, 14);
    QLinearGradient stripeFill(stripe.topLeft(), stripe.bottomLeft());
    stripeFill.setColorAt(0.0, QColor(165, 80, 245));
    stripeFill.setColorAt(1.0, kAccent);
    p.setPen(Qt::NoPen);
    p.setBrush(stripeFill);
    p.drawRoundedRect(stripe, 3, 3);
    QFont small(QStringLiteral("DejaVu Sans"));
    small.setBold(true);
    small.setPixelSize(9);
    p.setFont(small);
    p.setPen(Qt::white);
    p.drawText(stripe, Qt::AlignCenter, QStringLiteral("%1 CH").arg(outputs));

    // Brand and status light.
    QFont brand(QStringLiteral("DejaVu Sans"));
    brand.setBold(true);
    brand.setPixelSize(10);
    brand.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    p.setFont(brand);
    p.setPen(QColor(210, 210, 220));
    p.drawText(QRectF(front.left() + 54, front.top() + 7, 60, 16), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("TUVO"));
    const QPointF led(front.right() - 14, front.top() + 15);
    QRadialGradient ledGlow(led, 7);
    ledGlow.setColorAt(0.0, QColor(120, 255, 150, 255));
    ledGlow.setColorAt(0.4, QColor(40, 200, 90, 200));
    ledGlow.setColorAt(1.0, QColor(0, 0, 0, 0));
    p.setBrush(ledGlow);
    // The brand text needed a pen, so it is turned off again here, for the light and for the jacks
    // below.
    p.setPen(Qt::NoPen);
    p.drawEllipse(led, 7, 7);

    // Output jacks along the bottom of the panel.
    const double jackRow = front.bottom() - 14;
    // Shares the width, less 10 pixels at each end, among the jacks: 26 pixels each for 6 outputs
    // and 15.6 for 10. A jack is 9.2 wide, so up to 16 fit without touching.
    const double spacing = (front.width() - 20) / outputs;
    for (int i = 0; i < outputs; ++i) {
        // The added half puts each jack in the middle of its share; with 6 outputs the first sits
        // 23 pixels from the panel's left edge.
        const QPointF c(front.left() + 10 + spacing * (i + 0.5), jackRow);
        // The gradient's centre is shifted up and left, so the ring looks lit from that side.
        QRadialGradient ring(c - QPointF(1.2, 1.2), 5.5);
        ring.setColorAt(0.0, QColor(250, 235, 170));
        ring.setColorAt(0.6, QColor(190, 160, 80));
        ring.setColorAt(1.0, QColor(90, 70, 30));
        p.setBrush(ring);
        p.drawEllipse(c, 4.6, 4.6);
        p.setBrush(QColor(12, 12, 14));
        p.drawEllipse(c, 1.7, 1.7);
    }
}

QImage paintChooseBackground()
{
    // The format has no alpha, which suits a JPEG, and the new image holds undefined pixels.
    // paintBackdrop must therefore run first, as its base gradient fills the whole area.
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    paintBackdrop(p);
    paintTitle(p);
    for (int i = 0; i < 4; ++i)
        paintAmplifier(p, QRect(kPictureLeft[i], kPictureTop, kPictureWidth, kPictureHeight), kOutputs[i]);
    return image;
}

QImage paintCloseButton()
{
    constexpr int size = 64;
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(235, 235, 240), 6, Qt::SolidLine, Qt::RoundCap));
    // The strokes run from 20 to 44, and their round caps add 3 pixels beyond each end.
    const double m = 20;
    p.drawLine(QPointF(m, m), QPointF(size - m, size - m));
    p.drawLine(QPointF(size - m, m), QPointF(m, size - m));
    return image;
}

} // namespace

// Returns true only if both pictures were saved. The backdrop contains text, so a QGuiApplication
// must exist before this is called.
bool writeSelectionImages(const QDir& resources)
{
    bool ok = saveImage(paintChooseBackground(), resources.filePath(QStringLiteral("src/Qrcs/selDevImg/chooseBg.jpg")), 92);
    // saveImage stands before && ok so that the button is still written when the backdrop failed,
    // while the earlier failure is kept in the result.
    ok = saveImage(paintCloseButton(), resources.filePath(QStringLiteral("images/window-close.png"))) && ok;
    return ok;
}
