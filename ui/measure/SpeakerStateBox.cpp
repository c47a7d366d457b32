/*
 * Shows one channel's speaker test readings in a row of four cells, mirrored for channels with an
 * odd index. setChannel settles the side and whether anything is visible, syncDisplay copies the
 * readings into the widgets, and layoutCells places them. The box does not listen to the channel,
 * so syncDisplay has to be called again whenever the readings change.
 */
#include "ui/measure/SpeakerStateBox.h"

#include "model/OutputChannel.h"
#include "widgets/UiScale.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

namespace {

// The buttons and fields only show values: clicks fall through to the box.
template <typename W>
W* displayOnly(W* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Keeps the keyboard focus away as well, so tabbing skips these widgets.
    widget->setFocusPolicy(Qt::NoFocus);
    return widget;
}

// A unit wider than its cell ("毫秒" in 20 pixels) gets a smaller font rather than being cut.
void fitUnit(QLabel* unit)
{
    QFont font = UiScale::font(12);
    // Measures against the label's present width, so the geometry must be set first. Each call
    // starts again from size 12, which lets the text grow back in a wider cell; 6 pixels is the
    // floor.
    while (font.pixelSize() > 6 && QFontMetrics(font).horizontalAdvance(unit->text()) > unit->width())
        font.setPixelSize(font.pixelSize() - 1);
    unit->setFont(font);
}

QLineEdit* valueField(QWidget* parent, const char* name)
{
    auto* field = displayOnly(new QLineEdit(parent), name);
    field->setReadOnly(true);
    field->setAlignment(Qt::AlignCenter);
    return field;
}

} // namespace

SpeakerStateBox::SpeakerStateBox(QWidget* parent)
    : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);

    m_chButton = displayOnly(new QPushButton(QStringLiteral("CH"), this), "CHButton");
    m_delay = valueField(this, "Delay");
    m_distance = valueField(this, "Distance");
    m_phase = displayOnly(new QPushButton(this), "Phase");
    m_phase->setCheckable(true);
    m_number = new QLabel(this);
    m_number->setObjectName(QStringLiteral("Number"));
    m_number->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_msUnit = new QLabel(this);
    m_mUnit = new QLabel(this);
    // The unit texts must be there before the first layout, which fits their font to the cell.
    retranslate();
    for (QLabel* unit : {m_msUnit, m_mUnit}) {
        unit->setObjectName(QStringLiteral("Unit"));
        unit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    resizeContents();
    // Starts as an empty frame with its parts hidden until a channel is given.
    setChannel(nullptr);
}

void SpeakerStateBox::setChannel(OutputChannel* channel)
{
    m_channel = channel;
    // Even indexes, shown as odd numbers such as 01 and 03, belong to the left column. Without a
    // channel the last side is kept.
    if (channel)
        m_left = channel->index() % 2 == 0;
    // A box past the model's outputs stays an empty frame: an unchecked phase button there
    // would read as an inverted speaker.
    for (QWidget* part : {static_cast<QWidget*>(m_chButton), static_cast<QWidget*>(m_delay),
                          static_cast<QWidget*>(m_distance), static_cast<QWidget*>(m_phase),
                          static_cast<QWidget*>(m_number), static_cast<QWidget*>(m_msUnit),
                          static_cast<QWidget*>(m_mUnit)})
        part->setVisible(channel != nullptr);
    layoutCells();
    syncDisplay();
}

void SpeakerStateBox::syncDisplay()
{
    // The old texts may stay, since setChannel hides the parts when there is no channel.
    if (!m_channel)
        return;
    const SpeakerReading r = m_channel->testResults();
    const QLocale locale;
    // Counted from one and padded to two digits: index 4 shows as 05.
    m_number->setText(QString::asprintf("%02d", m_channel->index() + 1));
    // The locale supplies the decimal sign, so 12.34 shows as 12.3 or 12,3.
    m_delay->setText(locale.toString(r.delayMs, 'f', 1));
    m_distance->setText(locale.toString(r.distanceM, 'f', 1));
    // An exact test: a phase of 0 shows N with the button checked, any other value shows R
    // unchecked.
    const bool inPhase = r.phaseDeg == 0.0;
    m_phase->setText(inPhase ? QStringLiteral("N") : QStringLiteral("R"));
    m_phase->setChecked(inPhase);
}

void SpeakerStateBox::resizeContents()
{
    setFixedWidth(UiScale::w(226));
    m_chButton->setFont(UiScale::font(8));
    m_number->setFont(UiScale::font(18, true));
    m_delay->setFont(UiScale::font(14));
    m_distance->setFont(UiScale::font(14));
    m_phase->setFont(UiScale::font(11));
    // Called directly, because a new scale can change the cells without a resize event arriving.
    layoutCells();
}

void SpeakerStateBox::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        // A translated unit may be wider or narrower, and the layout refits its font.
        layoutCells();
    }
}

void SpeakerStateBox::retranslate()
{
    m_msUnit->setText(tr("ms"));
    m_mUnit->setText(tr("M"));
}

void SpeakerStateBox::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    layoutCells();
}

void SpeakerStateBox::layoutCells()
{
    const int margin = UiScale::w(6);
    const int gap = UiScale::w(5);
    const int top = UiScale::h(3);
    const int cellHeight = height() - 2 * top;
    const int chnWidth = UiScale::w(48);
    const int delayWidth = UiScale::w(66);
    const int phaseWidth = UiScale::w(24);
    // Distance takes the rest: unscaled, 226 less margins 12, cells 48, 66 and 24 and gaps 15
    // leaves 61.
    const int distanceWidth = width() - 2 * margin - chnWidth - delayWidth - phaseWidth - 3 * gap;

    // Cells from the left: channel, delay, distance, phase; the right column mirrors them.
    QRect* order[] = {&m_chnCell, &m_delayCell, &m_distanceCell, &m_phaseCell};
    const int widths[] = {chnWidth, delayWidth, distanceWidth, phaseWidth};
    int x = margin;
    for (int i = 0; i < 4; ++i) {
        // The mirrored box walks the cells backwards. Unscaled, the left column puts channel,
        // delay, distance and phase at 6, 59, 130 and 196; the right column puts phase, distance,
        // delay and channel at 6, 35, 101 and 172. Both end at 220, one margin from the edge.
        const int k = m_left ? i : 3 - i;
        *order[k] = QRect(x, top, widths[k], cellHeight);
        x += widths[k] + gap;
    }

    const QRect chn = m_chnCell;
    m_chButton->setGeometry(chn.left(), chn.top() + UiScale::h(4), UiScale::w(23), UiScale::h(13));
    // QRect::right() is the last pixel inside, hence the + 1. Unscaled, the number starts 27
    // pixels into its cell and has 21 left.
    const int numberLeft = m_chButton->geometry().right() + 1 + UiScale::w(4);
    m_number->setGeometry(numberLeft, chn.top(), chn.right() + 1 - numberLeft, chn.height());

    const int inset = UiScale::h(3);
    auto valueCell = [&](const QRect& cell, QLineEdit* field, QLabel* unit) {
        field->setGeometry(cell.left(), cell.top() + inset, UiScale::w(42), cell.height() - 2 * inset);
        // The unit gets what the field leaves: unscaled, 66 - 42 - 4 = 20 pixels for the delay and
        // 15 for the distance.
        const int unitLeft = field->geometry().right() + 1 + UiScale::w(4);
        unit->setGeometry(unitLeft, cell.top(), cell.right() + 1 - unitLeft, cell.height());
        fitUnit(unit);
    };
    valueCell(m_delayCell, m_delay, m_msUnit);
    valueCell(m_distanceCell, m_distance, m_mUnit);
    // With no unit beside it, the phase button fills its cell's width and is inset like the fields
    // above and below.
    m_phase->setGeometry(m_phaseCell.adjusted(0, inset, 0, -inset));
}
