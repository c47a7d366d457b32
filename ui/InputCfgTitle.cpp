/*
 * Paints a row's head from its row number and the DataManager's current source, which is read at
 * each paint and not stored, so a source change needs only an update(). numberText() and
 * nameText() supply the two texts, and paintEvent() stacks them for a digital source or sets them
 * side by side for an analogue one.
 */
#include "ui/InputCfgTitle.h"

#include "model/DataManager.h"
#include "widgets/UiScale.h"

#include <QEvent>
#include <QPainter>

InputCfgTitle::InputCfgTitle(const DataManager& dm, QWidget* parent)
    : QFrame(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("InputCfgTitle"));
    resizeContents();
}

void InputCfgTitle::setRow(int row)
{
    m_row = row;
    update();
}

void InputCfgTitle::resizeContents()
{
    setFixedWidth(UiScale::w(98));
}

QString InputCfgTitle::numberText(int row, int source)
{
    if (DataManager::isStereoSource(source)) {
        // The macro marks the texts for the translation tools, which cannot see them through the
        // variable passed to tr().
        static const char* const names[] = {QT_TRANSLATE_NOOP("InputCfgTitle", "BT IN"),
                                            QT_TRANSLATE_NOOP("InputCfgTitle", "SPDIF IN"),
                                            QT_TRANSLATE_NOOP("InputCfgTitle", "DSD IN")};
        // The name follows the row alone: rows 2 and 3 both give pair 1, "SPDIF IN", and row 6
        // gives pair 3, which has no name and stays empty.
        const int pair = row / 2;
        return pair >= 0 && pair < 3 ? tr(names[pair]) : QString();
    }
    return QString::number(row + 1);
}

QString InputCfgTitle::nameText(int row, int source)
{
    if (DataManager::isStereoSource(source))
        return row % 2 == 0 ? tr("L") : tr("R");
    return source == DataManager::HighIn ? tr("HIGH IN") : tr("LOW IN");
}

void InputCfgTitle::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    // Until setRow() is called the row is -1 and only the frame is drawn.
    if (m_row < 0)
        return;
    const int source = m_dm.inputSource();
    QPainter painter(this);
    painter.setPen(Qt::black);
    const QRect r = contentsRect();
    if (DataManager::isStereoSource(source)) {
        const QFont font = UiScale::font(14, true);
        painter.setFont(font);
        const QRect upper(r.left(), r.top(), r.width(), r.height() / 2);
        // QRect::bottom() is the last row inside the rectangle, hence the + 1. The lower half
        // takes the odd pixel: a height of 41 splits into 20 and 21.
        const QRect lower(r.left(), upper.bottom() + 1, r.width(), r.bottom() - upper.bottom());
        painter.drawText(upper, Qt::AlignCenter, numberText(m_row, source));
        painter.drawText(lower, Qt::AlignCenter, nameText(m_row, source));
        return;
    }
    // The input number at a fixed size, the source's name scaled.
    QFont numberFont = UiScale::font(16, true);
    numberFont.setPixelSize(32);
    painter.setFont(numberFont);
    const QRect left(r.left(), r.top(), r.width() / 3, r.height());
    painter.drawText(left, Qt::AlignCenter, numberText(m_row, source));
    painter.setFont(UiScale::font(16, true));
    // The name takes what the integer division leaves: a width of 98 gives 32 to the number and 66
    // to the name.
    const QRect rest(left.right() + 1, r.top(), r.right() - left.right(), r.height());
    painter.drawText(rest, Qt::AlignCenter | Qt::TextWordWrap, nameText(m_row, source));
}

void InputCfgTitle::changeEvent(QEvent* event)
{
    // The texts are painted: a new language only needs a repaint.
    if (event->type() == QEvent::LanguageChange)
        update();
    QFrame::changeEvent(event);
}
