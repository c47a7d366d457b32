/*
 * Switches a column of buttons between two modes and reports the return to the live spectrum.
 * setMode() is the one place that changes visibility after construction and emits exitScan(); the
 * EXIT button goes through it as well. The checked states live in the buttons themselves, so
 * averaging() and isHolding() still give the earlier choice while the buttons are hidden.
 */
#include "ui/measure/WaveControlBox.h"

#include "widgets/UiScale.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int AveragingButtons = 6;
} // namespace

WaveControlBox::WaveControlBox(QWidget* parent)
    : QFrame(parent)
{
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    m_hold = new QPushButton(tr("HOLD"), this);
    m_hold->setObjectName(QStringLiteral("HoldButton"));
    m_hold->setCheckable(true);
    m_exit = new QPushButton(tr("EXIT"), this);
    m_exit->setObjectName(QStringLiteral("ExitButton"));
    m_readout = new QLabel(this);
    m_readout->setObjectName(QStringLiteral("Readout"));
    m_readout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_readout->setWordWrap(true);

    m_layout = new QVBoxLayout(this);
    m_layout->addWidget(m_hold);
    for (int id = 0; id < AveragingButtons; ++id) {
        auto* button = new QPushButton(QStringLiteral("S%1").arg(id + 1), this);
        button->setObjectName(QStringLiteral("AverageButton"));
        button->setCheckable(true);
        // The id is the value averaging() returns, so S1 gives 0. HOLD stays out of the group and
        // is checked independently.
        m_group->addButton(button, id);
        m_layout->addWidget(button);
    }
    // An exclusive group starts with nothing checked, and checkedId() would then be -1.
    m_group->button(0)->setChecked(true);
    m_layout->addWidget(m_exit);
    m_layout->addWidget(m_readout, 1);
    for (QAbstractButton* b : m_group->buttons() + QList<QAbstractButton*>{m_hold, m_exit})
        b->setFocusPolicy(Qt::NoFocus);

    connect(m_exit, &QPushButton::clicked, this, &WaveControlBox::doExitBtnClicked);
    // Matches neither mode, so the call below counts as a change.
    m_mode = -1;
    setMode(LiveSpectrum);
    resizeContents();
}

// Visibility is set on each call, but the signal needs a real change: a repeated LiveSpectrum
// emits nothing. A value that is neither mode hides all the buttons.
void WaveControlBox::setMode(int mode)
{
    const bool changed = mode != m_mode;
    m_mode = mode;
    m_exit->setVisible(mode == SweepView);
    m_hold->setVisible(mode == LiveSpectrum);
    for (QAbstractButton* b : m_group->buttons())
        b->setVisible(mode == LiveSpectrum);
    if (changed && mode == LiveSpectrum)
        emit exitScan();
}

int WaveControlBox::averaging() const
{
    return m_group->checkedId();
}

bool WaveControlBox::isHolding() const
{
    return m_hold->isChecked();
}

void WaveControlBox::setReadout(const QString& text)
{
    m_readout->setText(text);
}

QString WaveControlBox::readout() const
{
    return m_readout->text();
}

void WaveControlBox::doExitBtnClicked()
{
    setMode(LiveSpectrum);
}

// Needs the buttons, readout and layout to exist, which is why the constructor calls it last.
void WaveControlBox::resizeContents()
{
    const QFont font = UiScale::font(14);
    const QSize buttonSize(UiScale::w(55), UiScale::h(26));
    for (QAbstractButton* b : m_group->buttons() + QList<QAbstractButton*>{m_hold, m_exit}) {
        b->setFont(font);
        b->setFixedSize(buttonSize);
    }
    QFont bold = font;
    bold.setBold(true);
    m_readout->setFont(bold);
    m_readout->setFixedWidth(UiScale::w(70));
    m_layout->setContentsMargins(UiScale::w(6), 0, UiScale::w(6), 0);
}

void WaveControlBox::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    // Sizes are taken again on each show, so a scale that changed while the box was hidden is
    // picked up.
    resizeContents();
}
