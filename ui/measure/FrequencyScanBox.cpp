/*
 * Lays out one channel's row, with the buttons as child widgets and the number and dot painted
 * straight onto the frame. resizeEvent sets the rectangles that paintEvent uses. The row acts on
 * nothing itself: it passes clicks on as its own signals, and a receiver asks it for the channel.
 */
#include "ui/measure/FrequencyScanBox.h"

#include "eq/ChannelColor.h"
#include "model/OutputChannel.h"
#include "widgets/UiScale.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPushButton>

FrequencyScanBox::FrequencyScanBox(QWidget* parent)
    : QFrame(parent)
{
    m_start = new QPushButton(this);
    m_start->setObjectName(QStringLiteral("StartButton"));
    m_start->setFocusPolicy(Qt::NoFocus);
    // The click is forwarded as a signal of the box, so sender() in the receiver is the box, which
    // knows its channel, and not the button.
    connect(m_start, &QPushButton::clicked, this, &FrequencyScanBox::startClicked);
    m_eq = new QPushButton(this);
    m_eq->setObjectName(QStringLiteral("EqButton"));
    m_eq->setFocusPolicy(Qt::NoFocus);
    connect(m_eq, &QPushButton::clicked, this, &FrequencyScanBox::eqClicked);
    retranslate();
    resizeContents();
}

void FrequencyScanBox::setChannel(OutputChannel* channel)
{
    m_channel = channel;
    update();
}

void FrequencyScanBox::resizeContents()
{
    setFixedWidth(UiScale::w(130));
    const QFont font = UiScale::font(13, true);
    setFont(font);
    fitButtonFont();
}

void FrequencyScanBox::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    const int top = UiScale::h(2);
    const int rowHeight = height() - UiScale::h(4);
    const int gap = UiScale::w(6);
    m_labelRect = QRect(UiScale::w(3), top, UiScale::w(25), rowHeight);
    const int eqWidth = UiScale::w(36);
    // Start takes what the fixed parts leave. The 51 is the left margin 3, the label 25, two gaps
    // of 6, the dot 8 and 3 at the right; unscaled, a width of 130 leaves 130 - 51 - 36 - 4 = 39.
    m_buttonRect = QRect(m_labelRect.right() + 1 + gap, top, width() - UiScale::w(51) - eqWidth - UiScale::w(4), rowHeight);
    const QRect eqRect(m_buttonRect.right() + 1 + UiScale::w(4), top, eqWidth, rowHeight);
    m_dotRect = QRect(eqRect.right() + 1 + gap, top, UiScale::w(8), rowHeight);
    m_start->setGeometry(m_buttonRect);
    m_eq->setGeometry(eqRect);
    // Comes after setGeometry because the fitting measures the button's new width.
    fitButtonFont();
}

void FrequencyScanBox::fitButtonFont()
{
    // The box is narrow: a text wider than the button ("START") gets a smaller font rather
    // than losing its ends.
    QFont font = UiScale::font(13, true);
    const int room = m_start->width() - 2;
    // Starts again from the full size on each call, so the text can grow back, and stops at 6
    // pixels even if it is still too wide.
    while (font.pixelSize() > 6 && QFontMetrics(font).horizontalAdvance(m_start->text()) > room)
        font.setPixelSize(font.pixelSize() - 1);
    m_start->setFont(font);
    m_eq->setFont(UiScale::font(12, true));
}

void FrequencyScanBox::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (!m_channel)
        return;
    QPainter p(this);
    p.setPen(Qt::black);
    p.drawText(m_labelRect, Qt::AlignRight | Qt::AlignVCenter, QString::number(m_channel->index() + 1));
    QPen dot(channelColor(m_channel->index()));
    dot.setWidthF(UiScale::h(5));
    dot.setCapStyle(Qt::SquareCap);
    dot.setJoinStyle(Qt::BevelJoin);
    p.setPen(dot);
    // One point drawn with a wide, square-capped pen comes out as a filled square centred in its
    // cell.
    p.drawPoint(QRectF(m_dotRect).center());
}

void FrequencyScanBox::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QFrame::changeEvent(event);
}

void FrequencyScanBox::retranslate()
{
    m_start->setText(tr("Start"));
    m_eq->setText(tr("EQ"));
    m_eq->setToolTip(tr("Equalise this channel from its measurement"));
    fitButtonFont();
}
