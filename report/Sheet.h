#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

namespace report {

// One page being drawn, in millimetres from the sheet's top-left corner: converts to the
// writer's device units, keeps the fonts and draws the text pieces every page uses.
class Sheet
{
public:
    static constexpr double Width = 210.0;    // A4
    static constexpr double Height = 297.0;
    static constexpr double Margin = 15.0;
    static constexpr double ContentWidth = Width - 2 * Margin;
    static constexpr double Bottom = Height - Margin - 8.0;   // above the footer

    Sheet(QPainter& painter, double dotsPerInch);

    QPainter& painter() const { return m_painter; }
    double unit() const { return m_unit; }   // device units per millimetre
    double mm(double v) const { return v * m_unit; }
    QRectF rect(double x, double y, double w, double h) const { return QRectF(mm(x), mm(y), mm(w), mm(h)); }

    // The report's font at a size in points: Latin from DejaVu Sans (Microsoft YaHei where it
    // exists, as the window uses), Chinese from Noto Sans CJK SC.
    static QFont font(double points, bool bold = false);

    // Text in a box (millimetres), with Qt alignment flags; returns the height it took.
    double text(double x, double y, double w, double h, int flags, const QString& text, const QFont& font,
                const QColor& color = Qt::black) const;
    // A heading with a rule under it; returns the y below it.
    double heading(double y, const QString& text) const;
    // A row of "label  value" pairs in two columns; returns the y below it.
    double field(double y, const QString& label, const QString& value, double labelWidth = 38.0) const;
    // A filled square of the colour, for legends and channel headings.
    void swatch(double x, double y, double size, const QColor& color) const;
    // Thin lines for tables.
    void hline(double x, double y, double w, double widthMm = 0.15, const QColor& color = QColor(150, 150, 150)) const;

private:
    QPainter& m_painter;
    double m_unit;
};

} // namespace report
