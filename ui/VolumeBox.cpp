/*
 * Shows one of the DataManager's two volumes and lets the user change it. The percentage field is
 * the hub: a drag or a wheel turn on the box only sets its value, and its valueChanged signal
 * leads through doEditValueChanged() to apply(), which passes on the percentage and the mute
 * state. The way back is syncDisplay(), which fills the field and the button when parameters are
 * loaded. The level bar is not a widget but is painted, using the geometry that resizeEvent()
 * computes.
 */
#include "ui/VolumeBox.h"

#include "model/DataManager.h"
#include "widgets/DoubleSpinBox.h"
#include "widgets/UiScale.h"
#include "widgets/ScaleService.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

VolumeBox::VolumeBox(DataManager& dm, QWidget* parent)
    : QFrame(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("VolumeBox"));
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("VolumeCaption"));
    m_edit = new DoubleSpinBox(this);
    m_edit->setObjectName(QStringLiteral("VolumeEdit"));
    m_edit->setKiloMode(false);
    m_edit->setRange(0, 100);
    m_edit->setSingleStep(1);
    m_edit->setDecimals(0);
    m_edit->setSuffix(QStringLiteral("%"));
    m_edit->setAlignment(Qt::AlignCenter);
    m_edit->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_button = new QPushButton(this);
    m_button->setObjectName(QStringLiteral("VolumeSwitch"));
    m_button->setCheckable(true);
    m_button->setFocusPolicy(Qt::NoFocus);

    resizeContents();
    setCaption();
    syncDisplay();
    // Bound to clicked, which setChecked() does not emit, so syncDisplay() can set the button
    // without sending the volume back.
    connect(m_button, &QPushButton::clicked, this, &VolumeBox::doSwBtnClicked);
    connect(m_edit, &QDoubleSpinBox::valueChanged, this, &VolumeBox::doEditValueChanged);
    connect(&dm, &DataManager::dspParamLoaded, this, &VolumeBox::syncDisplay);
    connect(ScaleService::instance(), &ScaleService::windowRatioChanged, this, &VolumeBox::resizeContents);
}

void VolumeBox::setKind(int kind)
{
    if (kind == m_kind)
        return;
    m_kind = kind;
    syncDisplay();
}

void VolumeBox::syncDisplay()
{
    if (m_kind != InVolume && m_kind != OutVolume)
        return;
    const int percent = m_kind == InVolume ? m_dm.inVolume() : m_dm.outVolume();
    const bool on = m_kind == InVolume ? m_dm.isInVolumeOn() : m_dm.isOutVolumeOn();
    if (percent < 0)
        return;   // no data
    {
        // Without the blocker, setting the field would run apply() and send the value just read,
        // together with a mute state not yet updated.
        const QSignalBlocker block(m_edit);
        m_edit->setValue(percent);
        // A checked button means muted, the opposite of the facade's "on"; apply() turns it round
        // again.
        m_button->setChecked(!on);
    }
    setCaption();
    update();
}

void VolumeBox::setCaption()
{
    if (m_kind == InVolume)
        m_caption->setText(tr("IN VOL"));
    else if (m_kind == OutVolume)
        m_caption->setText(tr("OUT VOL"));
    else
        m_caption->clear();
}

void VolumeBox::apply(double percent)
{
    if (m_kind == InVolume)
        m_dm.setInVolume(int(percent), !m_button->isChecked());
    else if (m_kind == OutVolume)
        m_dm.setOutVolume(int(percent), !m_button->isChecked());
    // The field repaints itself, but the bar belongs to this widget and would keep its old level.
    update();
}

void VolumeBox::doEditValueChanged(double value)
{
    apply(value);
}

void VolumeBox::doSwBtnClicked()
{
    // The button has already changed its checked state when clicked arrives, so apply() sends the
    // new one with an unchanged percentage.
    apply(m_edit->value());
    setCaption();
}

void VolumeBox::resizeContents()
{
    setMinimumSize(UiScale::w(158), UiScale::h(53));
    m_caption->setFont(UiScale::font(11));
    m_button->setFont(UiScale::font(11));
}

void VolumeBox::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    const QRect r = rect();
    const int x = r.left() + UiScale::w(6);
    m_caption->setGeometry(x, r.top(), r.width(), UiScale::h(18));
    m_edit->setGeometry(x, m_caption->geometry().bottom() + 1, UiScale::w(40), UiScale::h(18));
    m_button->setGeometry(x, m_edit->geometry().bottom() + 1 + UiScale::h(2), UiScale::w(16), UiScale::h(16));
    m_edit->setFont(UiScale::font(11));
    m_barX1 = UiScale::w(29);
    // The right edge is inclusive, hence the 1 taken off: if UiScale gives 29 and 122, the bar
    // runs from 29 to 150 with 1.22 pixels to a percent.
    m_barX2 = m_barX1 + UiScale::w(122) - 1;
    m_barY1 = 0;
    m_barY2 = r.bottom() - r.top();
    m_pixelsPerPercent = UiScale::w(122) / 100.0;
}

double VolumeBox::percentAt(int x) const
{
    const int width = m_barX2 - m_barX1;
    // Clamping keeps a drag that leaves the bar at its nearer end. With the bar from 29 to 150, x
    // = 90 gives 61 / 1.22 = 50 percent, and x = 10 gives 0.
    return std::clamp(x - m_barX1, 0, width) / m_pixelsPerPercent;
}

void VolumeBox::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    // The second test protects the division in percentAt(). Before the first resize the bar
    // rectangle is empty, so no press can start a drag.
    if (barRect().contains(p) && m_pixelsPerPercent != 0.0) {
        m_dragging = true;
        m_edit->setValue(percentAt(p.x()));
    }
    QFrame::mousePressEvent(event);
}

void VolumeBox::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging)
        m_edit->setValue(percentAt(event->position().toPoint().x()));
    QFrame::mouseMoveEvent(event);
}

void VolumeBox::mouseReleaseEvent(QMouseEvent* event)
{
    m_dragging = false;
    QFrame::mouseReleaseEvent(event);
}

void VolumeBox::wheelEvent(QWheelEvent* event)
{
    // One wheel notch is 120 units: a delta of 240 moves the field up two steps, and -120 moves it
    // down one.
    const int notches = event->angleDelta().y() / 120;
    if (notches != 0)
        m_edit->stepBy(notches);
    event->accept();
}

void VolumeBox::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const int from = m_barX1 + int(m_edit->value() * m_pixelsPerPercent);
    // Covers the part above the current level. With the bar from 29 to 150, 50 percent fills from
    // 90 to the right edge; 100 percent gives 151, past the edge, so nothing is filled.
    if (from <= m_barX2)
        painter.fillRect(QRect(QPoint(from, m_barY1), QPoint(m_barX2, m_barY2)), QColor(244, 244, 244));
    // Loaded at the first paint and shared by all boxes. It is drawn after the fill, stretched
    // over the whole widget.
    static const QImage backdrop(QStringLiteral("://images/main-volume-bg.png"));
    painter.drawImage(rect(), backdrop);
}

void VolumeBox::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        setCaption();
}
