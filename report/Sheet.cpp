/*
 * Draws the basic pieces of a page, taking positions in millimetres and converting them to device
 * units only at the painter call. heading() and field() are built from text() and hline() and
 * return the y where the next piece starts, so a page is laid out by passing y along. text() and
 * hline() save and restore the painter, so no font or pen carries over from one piece to the next.
 */
#include "report/Sheet.h"

#include <QPainter>

namespace report {

// The painter is kept by reference and must outlive the sheet. An inch is 25.4 mm, so 300 dots per
// inch give about 11.8 units per millimetre.
Sheet::Sheet(QPainter& painter, double dotsPerInch)
    : m_painter(painter)
    , m_unit(dotsPerInch / 25.4)
{
}

QFont Sheet::font(double points, bool bold)
{
    QFont f;
    // The first family present wins for each character; the PDF embeds what was used.
    f.setFamilies({QString::fromUtf8("微软雅黑"), QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans CJK SC")});
    f.setPointSizeF(points);
    f.setBold(bold);
    // No ligatures: "fi" stays two letters for a reader that copies or searches the text.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

double Sheet::text(double x, double y, double w, double h, int flags, const QString& text, const QFont& font,
                   const QColor& color) const
{
    m_painter.save();
    m_painter.setFont(font);
    m_painter.setPen(color);
    QRectF used;
    m_painter.drawText(rect(x, y, w, h), flags, text, &used);
    m_painter.restore();
    // Qt reports the text's bounding rectangle in device units; dividing by the unit returns
    // millimetres, which callers can add to their y.
    return used.height() / m_unit;
}

double Sheet::heading(double y, const QString& title) const
{
    text(Margin, y, ContentWidth, 7, Qt::AlignLeft | Qt::AlignBottom, title, font(12, true));
    hline(Margin, y + 7.8, ContentWidth, 0.3, QColor(125, 54, 180));
    // The 7 mm title box and the rule at 7.8 mm leave about 3 mm of space before the content.
    return y + 11.0;
}

double Sheet::field(double y, const QString& label, const QString& value, double labelWidth) const
{
    text(Margin, y, labelWidth, 5.5, Qt::AlignLeft | Qt::AlignVCenter, label, font(9.5), QColor(90, 90, 90));
    text(Margin + labelWidth, y, ContentWidth - labelWidth, 5.5, Qt::AlignLeft | Qt::AlignVCenter, value, font(9.5, true));
    return y + 5.8;
}

void Sheet::swatch(double x, double y, double size, const QColor& color) const
{
    m_painter.fillRect(rect(x, y, size, size), color);
}

void Sheet::hline(double x, double y, double w, double widthMm, const QColor& color) const
{
    m_painter.save();
    m_painter.setPen(QPen(color, mm(widthMm)));
    m_painter.drawLine(QPointF(mm(x), mm(y)), QPointF(mm(x + w), mm(y)));
    m_painter.restore();
}

} // namespace report
