/*
 * Paints a right-aligned column of captions and gain values whose rows follow from the widget's
 * height and font. rows() derives the layout afresh on each call, and both paintEvent and scaleRow
 * use it, so a caller aligning something by scaleRow gets the row the text is painted on. With
 * nothing cached, a new font or language needs only a new size hint and a repaint.
 */
#include "eq/EQdBRule.h"

#include "widgets/UiScale.h"

#include <QEvent>
#include <QPainter>

EQdBRule::EQdBRule(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("EQdBRule"));
}

QSize EQdBRule::minimumSizeHint() const
{
    // Room for the widest label, "Freq" or "-18", in the current language and font.
    const QFontMetrics fm = fontMetrics();
    int widest = 0;
    for (const QString& text : {tr("dB"), tr("Q"), tr("Freq"), QStringLiteral("-18")})
        widest = qMax(widest, fm.horizontalAdvance(text));
    // Zero height leaves the vertical size to the layout.
    return QSize(widest + 4, 0);
}

void EQdBRule::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LanguageChange) {
        // The layout keeps the old width until it is told that the hint changed.
        updateGeometry();
        update();
    }
}

namespace {

struct RuleRows {
    int fontHeight;
    int d;
    int t0;
    int qTop;
    int freqTop;
    int scaleTop;
    int scaleHeight;
};

RuleRows rows(const QWidget* w)
{
    RuleRows r;
    r.fontHeight = w->fontMetrics().height();
    // Q and Freq are placed up from the bottom, and the scale takes what is left below the top
    // row: height 200, font height 16 and d = 6 give qTop 183, freqTop 161, scaleTop 21 and
    // scaleHeight 134.
    const int last = w->height() - 1;
    r.d = UiScale::h(6);
    r.t0 = UiScale::h(2);
    r.qTop = last - r.fontHeight;
    r.freqTop = r.qTop - r.d - r.fontHeight;
    r.scaleTop = r.d + r.fontHeight - 1;
    r.scaleHeight = r.freqTop - r.d - r.scaleTop;
    return r;
}

} // namespace

int EQdBRule::scaleRow(int v) const
{
    const RuleRows r = rows(this);
    // The divisor is the count of whole dB values on the scale, maximum - minimum + 1.
    const double span = m_maximum - m_minimum + 1;
    // With scaleHeight 100, scaleTop 20 and t0 = 2, gain 0 gives 12 / 31 * 100 + 20 = 58.7, cut to
    // 58, so row 60.
    return int((m_maximum - v) / span * r.scaleHeight + r.scaleTop) + r.t0;
}

void EQdBRule::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    // The style's text colour: the rule sits on the editor's dark surface.
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(font());
    const RuleRows r = rows(this);
    const int w = width();
    const Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter;
    painter.drawText(QRect(0, 0, w, r.fontHeight), align, tr("dB"));
    painter.drawText(QRect(0, r.qTop, w, r.fontHeight), align, tr("Q"));
    painter.drawText(QRect(0, r.freqTop, w, r.fontHeight), align, tr("Freq"));
    for (int v = m_minimum; v <= m_maximum; v += m_step) {
        const int centre = scaleRow(v);
        painter.drawText(QRect(0, centre - r.fontHeight / 2, w, r.fontHeight), align, QString::number(v));
    }
}
