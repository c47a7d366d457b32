/*
 * Plots measured speaker distances around a centre pad and runs the test that yields them.
 * Geometry flows one way: layoutPlot() turns the widget's size into edges, pad rectangle and row
 * height, placeMarkers() combines these with the distances held by the DataManager, and
 * paintEvent() derives each bar from where its marker ended up. A change of results or size
 * therefore has to move the markers before the repaint. The m_testing flag links the two button
 * slots with syncButtons() and blocks both actions while a test runs.
 */
#include "ui/measure/SpeakerTestBox.h"

#include "model/DataManager.h"
#include "model/DelayAlignment.h"
#include "model/OutputChannel.h"
#include "ui/measure/DelayProposalBox.h"
#include "widgets/ResourceImage.h"
#include "widgets/Slider.h"
#include "widgets/UiScale.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QColor kBarColour(147, 21, 246);

} // namespace

// The children are created first because retranslate() and resizeContents() use them unchecked.
// The closing syncButtons() settles from results already held whether delays can be applied
// straight away.
SpeakerTestBox::SpeakerTestBox(DataManager& dm, QWidget* parent)
    : QFrame(parent)
    , m_dm(dm)
{
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);

    // The position in m_markers later serves as the index into the test results and decides side
    // and row, so the list order must stay that of the channels.
    for (OutputChannel* channel : dm.outputChannels()) {
        auto* marker = new QPushButton(QString::number(channel->index() + 1), this);
        marker->setObjectName(QStringLiteral("Speaker"));
        marker->setFocusPolicy(Qt::NoFocus);
        m_markers << marker;
    }

    m_pad = new QFrame(this);
    m_pad->setObjectName(QStringLiteral("GainVolumePad"));
    auto* padLayout = new QVBoxLayout(m_pad);
    m_caption = new QLabel(m_pad);
    m_caption->setObjectName(QStringLiteral("GainLabel"));
    m_caption->setAlignment(Qt::AlignCenter);
    m_valueLabel = new QLabel(m_pad);
    m_valueLabel->setObjectName(QStringLiteral("GainValue"));
    m_valueLabel->setAlignment(Qt::AlignCenter);
    m_slider = new Slider(m_pad);
    m_slider->setObjectName(QStringLiteral("GainSlider"));
    m_startButton = new QPushButton(m_pad);
    m_startButton->setObjectName(QStringLiteral("StartButton"));
    m_applyButton = new QPushButton(m_pad);
    m_applyButton->setObjectName(QStringLiteral("ApplyDelaysButton"));
    padLayout->addWidget(m_caption);
    padLayout->addWidget(m_valueLabel);
    padLayout->addWidget(m_slider, 1);
    // This spacer is item 3 of the layout, after caption, value and slider. resizeContents()
    // fetches it by that number, so a widget inserted above it must change the number there too.
    padLayout->addItem(new QSpacerItem(20, 3, QSizePolicy::Minimum, QSizePolicy::Fixed));
    padLayout->addWidget(m_startButton);
    padLayout->addWidget(m_applyButton);

    m_slider->setTicksVisible(false);
    m_slider->setGrooveImage(resourceImage(QStringLiteral("://images/gain-slider-backgrund.png")));
    m_slider->setHandleImage(resourceImage(QStringLiteral("://images/gain-slider-handle.png")));
    m_slider->setPageImages(QImage(), resourceImage(QStringLiteral("://images/gain-slider-subpage.png")));
    retranslate();
    resizeContents();
    // Set before the slot is connected, so the label has to be filled by hand in the next line.
    m_slider->setValue(50);
    m_valueLabel->setText(QString::number(qRound(m_slider->value())));
    connect(m_slider, &Slider::valueChanged, this, &SpeakerTestBox::doSliderValueChanged);
    connect(m_startButton, &QPushButton::clicked, this, &SpeakerTestBox::startTest);
    connect(m_applyButton, &QPushButton::clicked, this, &SpeakerTestBox::applyDelays);
    syncButtons();
}

void SpeakerTestBox::doSliderValueChanged(qreal v)
{
    // The level goes out in whole steps, so the figure shown is the one the test uses.
    const double whole = std::round(v);
    // A value of 49.6 goes back into the slider as 50 and this call ends; the label is written
    // only for a v that is already whole. A whole value is not set again, so the correction cannot
    // go round in circles.
    if (whole != v) {
        m_slider->setValue(whole);
        return;
    }
    m_valueLabel->setText(QString::number(whole));
}

void SpeakerTestBox::startTest()
{
    // The test waits in a nested event loop: a second press meanwhile must not start another.
    if (m_testing)
        return;
    m_testing = true;
    syncButtons();
    // Events handled during the wait can delete this box, so members may be touched after the call
    // only while the guarded pointer is still set.
    const QPointer<SpeakerTestBox> self(this);
    m_dm.startSpeakerTest(m_slider->value());
    if (!self)
        return;
    m_testing = false;
    syncButtons();
    syncDisplay();
}

void SpeakerTestBox::applyDelays()
{
    // The disabled button stops only clicks; this check also covers a direct call of the slot
    // during a test.
    if (m_testing)
        return;
    QList<DelayAlignment::Proposal> proposals = DelayAlignment::propose(m_dm);
    if (proposals.isEmpty())
        return;
    const QPointer<SpeakerTestBox> self(this);
    const bool agreed = DelayProposalBox::confirm(proposals);
    // The test's results may have changed while the question was open; set what was shown. A
    // box still there still has its facade: the window goes before the facade does.
    if (agreed && self)
        DelayAlignment::apply(m_dm, proposals);
}

// The bars are painted by this widget from the marker positions, so moving the markers needs an
// explicit update(). The buttons follow because new distances can add or remove proposals.
void SpeakerTestBox::syncDisplay()
{
    placeMarkers();
    syncButtons();
    update();
}

void SpeakerTestBox::syncButtons()
{
    m_startButton->setEnabled(!m_testing);
    // An empty list is the case in which applyDelays() would return without asking, so the button
    // is off then.
    m_applyButton->setEnabled(!m_testing && !DelayAlignment::propose(m_dm).isEmpty());
}

// Fonts are set before retranslate(), which measures the Apply text with the button's font, and
// marker sizes before layoutPlot(), whose placeMarkers() reads them back.
void SpeakerTestBox::resizeContents()
{
    const int marker = UiScale::h(16);
    for (QPushButton* m : std::as_const(m_markers)) {
        m->setFixedSize(marker, marker);
        m->setFont(UiScale::font(9, true));
    }
    m_startButton->setFixedHeight(UiScale::h(20));
    auto* padLayout = static_cast<QVBoxLayout*>(m_pad->layout());
    padLayout->setContentsMargins(UiScale::w(5), UiScale::h(6), UiScale::h(5), UiScale::h(8));
    padLayout->setSpacing(UiScale::h(5));
    if (QSpacerItem* spacer = padLayout->itemAt(3)->spacerItem())
        spacer->changeSize(20, UiScale::h(3), QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_slider->setHandleMargins(QMargins(-UiScale::h(6), -UiScale::h(4), -UiScale::h(6), -UiScale::h(4)));
    m_slider->setGrooveMargins(QMargins(-UiScale::w(8), 0, -UiScale::w(8), 0));
    for (QWidget* w : {static_cast<QWidget*>(m_caption), static_cast<QWidget*>(m_valueLabel),
                       static_cast<QWidget*>(m_startButton)})
        w->setFont(UiScale::font(12));
    m_applyButton->setFont(UiScale::font(9));
    retranslate();
    // A spacer resized after it was added to a layout takes effect only once the layout is
    // invalidated.
    padLayout->invalidate();
    layoutPlot();
}

void SpeakerTestBox::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    layoutPlot();
}

void SpeakerTestBox::layoutPlot()
{
    m_left = UiScale::w(10);
    m_top = UiScale::h(10);
    m_right = width() - UiScale::w(10);
    m_bottom = height() - UiScale::h(10);
    const int padWidth = UiScale::w(58);
    m_padRect = QRect((width() - padWidth) / 2, 0, padWidth, height());
    // The pad is in no layout of this widget, so it is centred by hand here.
    m_pad->setGeometry(m_padRect);
    m_columnWidth = (m_right - m_left + 1) / double(Columns);
    // With edges at 10 and 208 the plot is 199 pixels high and a row about 33.2; the fraction is
    // kept so that rounding does not add up from row to row.
    m_rowHeight = (m_bottom - m_top + 1) / double(Rows);
    placeMarkers();
    update();
}

void SpeakerTestBox::placeMarkers()
{
    if (m_markers.isEmpty())
        return;
    const int markerWidth = m_markers.first()->width();
    const int markerHeight = m_markers.first()->height();
    const int padLeft = m_padRect.left();
    // The pad's outer edge on the right, so that 0 m sits against the pad on both sides.
    const int padRight = m_padRect.left() + m_padRect.width();
    // The marker's width is taken off so that its outer edge, not its inner one, meets the plot's
    // edge at full reach. With padLeft 500, m_left 10 and a marker of 16 this gives 47.4 pixels
    // per metre: 5 m puts a left marker at x = 247, 10 m at x = 10.
    const double perMetre = (padLeft - m_left - markerWidth) / ReachMetres;
    for (int j = 0; j < m_markers.size(); ++j) {
        const double distance = m_dm.testResults(j).distanceM;
        const int x = j % 2 ? int(perMetre * distance + padRight) : int(padLeft - perMetre * distance - markerWidth);
        // Centres the marker in its row; j / 2 drops the remainder, so 4 and 5 share row 2.
        const int y = int((m_rowHeight - markerHeight) / 2 + m_top + m_rowHeight * (j / 2) + 1);
        m_markers[j]->move(x, y);
    }
}

QRectF SpeakerTestBox::rowBand(int index) const
{
    return QRectF(0, m_top + m_rowHeight * (index / 2), width() - 2, m_rowHeight);
}

// Paints in layers: grid, row bands, bars, then the fade over them. Markers and pad are child
// widgets and so appear on top of it all.
void SpeakerTestBox::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter p(this);

    p.setPen(QColor(0, 0, 0, 40));
    // Both loops include the last value because six rows need seven lines and 22 columns need 23.
    for (int r = 0; r <= Rows; ++r) {
        const double y = m_top + r * m_rowHeight;
        p.drawLine(QPointF(m_left, y), QPointF(m_right, y));
    }
    for (int c = 0; c <= Columns; ++c) {
        const double x = m_left + c * m_columnWidth;
        p.drawLine(QPointF(x, m_top), QPointF(x, m_bottom));
    }

    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const double radius = UiScale::h(4);
    const double e = m_padRect.left() + m_padRect.width() / 2.0;
    // Each occupied row darkened once, then the bars above it, so that both sides of a row
    // share one colour.
    for (int t = 0; t < m_markers.size(); t += 2)
        p.fillRect(rowBand(t), QColor(0, 0, 0, 30));
    p.setBrush(kBarColour);
    // Each bar runs from its marker's outer edge to the pad's centre e. A marker 16 high with
    // insets of 4 above and below gives a bar 8 high.
    for (int t = 0; t < m_markers.size(); ++t) {
        const QRect m = m_markers.at(t)->geometry();
        const double top = m.top() + UiScale::h(4);
        const double height = m.height() - UiScale::h(8);
        const QRectF bar = t % 2 ? QRectF(QPointF(e, top), QPointF(m.right(), top + height))
                                 : QRectF(QPointF(m.left(), top), QPointF(e, top + height));
        p.drawRoundedRect(bar, radius, radius);
    }

    // The listening position: a dark band down the middle that the bars run into.
    const double half = UiScale::w(60);
    QLinearGradient fade(e - half, 0, e + half, 0);
    fade.setColorAt(0.0, QColor(0, 0, 0, 0));
    fade.setColorAt(0.5, QColor(0, 0, 0, 255));
    fade.setColorAt(1.0, QColor(0, 0, 0, 0));
    p.fillRect(QRectF(e - half, 1, 2 * half, height() - 2), fade);
}

void SpeakerTestBox::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

// Also called from resizeContents(), since whether the Apply text fits on one line depends on font
// and scale.
void SpeakerTestBox::retranslate()
{
    m_caption->setText(tr("GAIN"));
    m_startButton->setText(tr("Start"));
    // Two lines when one is wider than the pad.
    QString apply = tr("Apply delays");
    // Repeats the pad width from layoutPlot() and the side margins from resizeContents(), less 4
    // pixels: unscaled 58 - 5 - 5 - 4 = 44. A change there must be made here too.
    const int room = UiScale::w(58) - UiScale::w(5) - UiScale::h(5) - 4;
    // Without a space this is -1 and the text stays on one line, however wide.
    const int space = int(apply.indexOf(QLatin1Char(' ')));
    if (space > 0 && QFontMetrics(m_applyButton->font()).horizontalAdvance(apply) > room)
        apply[space] = QLatin1Char('\n');
    m_applyButton->setText(apply);
    m_applyButton->setToolTip(tr("Set the output delays so that every speaker found arrives together"));
}
