/*
 * Translates one number, the floor in hertz, into a check box and a number field and back again,
 * with 0 standing for protection off. edit() makes the round trip: it reads the setting, runs the
 * dialog and writes the result back only when the dialog ends with 0, the code OK sends. Cancel
 * sends 1 and leaves the setting as it was.
 */
#include "ui/SpeakerProtectionBox.h"

#include "model/ConfigManger.h"
#include "model/TweeterGuard.h"
#include "widgets/Dialog.h"
#include "widgets/DoubleSpinBox.h"
#include "widgets/UiScale.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr double LowestFloorHz = 200.0;
constexpr double HighestFloorHz = 10000.0;

} // namespace

SpeakerProtectionBox::SpeakerProtectionBox(int floorHz, QWidget* parent)
    : DialogContent(parent)
{
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("Question"));
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setFont(UiScale::font(12));

    m_protect = new QCheckBox(this);
    m_protect->setObjectName(QStringLiteral("Protect"));
    m_protect->setFont(UiScale::font(12));
    m_protect->setChecked(floorHz > 0);

    m_floor = new DoubleSpinBox(this);
    m_floor->setObjectName(QStringLiteral("FloorEdit"));
    m_floor->setKiloMode(false);
    m_floor->setDecimals(0);
    // The range comes before the value because a spin box holds its value within its range; a
    // stored floor of 150 would therefore appear as 200.
    m_floor->setRange(LowestFloorHz, HighestFloorHz);
    m_floor->setSingleStep(100.0);
    m_floor->setAlignment(Qt::AlignCenter);
    m_floor->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_floor->setFont(UiScale::font(12));
    m_floor->setFixedSize(UiScale::w(70), UiScale::h(22));
    // With protection off the field still gets the default floor, so ticking the box starts from a
    // usable number and not from 0.
    m_floor->setValue(floorHz > 0 ? floorHz : tweeterguard::DefaultFloorHz);
    // Set by hand because the box was ticked before the connection below existed, so its toggled()
    // signal did not reach the field.
    m_floor->setEnabled(floorHz > 0);
    m_unit = new QLabel(this);
    m_unit->setFont(UiScale::font(12));
    connect(m_protect, &QCheckBox::toggled, m_floor, &QWidget::setEnabled);

    auto* row = new QHBoxLayout();
    row->setSpacing(UiScale::w(6));
    row->addStretch(1);
    row->addWidget(m_protect);
    row->addWidget(m_floor);
    row->addWidget(m_unit);
    row->addStretch(1);

    m_okBtn = new QPushButton(this);
    m_cancelBtn = new QPushButton(this);
    QHBoxLayout* buttons = okCancelRow(m_okBtn, m_cancelBtn);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(UiScale::w(16), UiScale::h(6), UiScale::w(16), UiScale::h(12));
    layout->setSpacing(UiScale::h(10));
    layout->addWidget(m_text);
    layout->addLayout(row);
    layout->addStretch(1);
    layout->addLayout(buttons);

    retranslate();
    connect(m_okBtn, &QPushButton::clicked, this, [this] { emit closeRequest(0); });
    connect(m_cancelBtn, &QPushButton::clicked, this, [this] { emit closeRequest(1); });
}

void SpeakerProtectionBox::edit(ConfigManger& config)
{
    auto* content = new SpeakerProtectionBox(config.tweeterFloorSetting());
    Dialog dialog(content, tr("Speaker Protection"));
    // The content is read while the dialog is still in scope, before anything belonging to it can
    // go away.
    if (dialog.run() == 0)
        config.setTweeterFloorSetting(content->floorHz());
}

int SpeakerProtectionBox::floorHz() const
{
    // A disabled field keeps its number, so the box decides: 2500 in the field with the box
    // unticked gives 0. The field shows no decimals, so the conversion to int drops nothing the
    // user sees.
    return m_protect->isChecked() ? int(m_floor->value()) : 0;
}

QSize SpeakerProtectionBox::dialogSize() const
{
    return QSize(400, 200);
}

void SpeakerProtectionBox::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    DialogContent::changeEvent(event);
}

void SpeakerProtectionBox::retranslate()
{
    m_text->setText(tr("Ask before an edit, a role, a scene or an undo leaves a tweeter (FL, FR, RL or RR TW) "
                       "with its high-pass off or set below:"));
    m_protect->setText(tr("Protect tweeters below"));
    m_unit->setText(tr("Hz"));
    m_okBtn->setText(tr("OK"));
    m_cancelBtn->setText(tr("Cancel"));
    // During construction in edit() there is no dialog around the content yet, so the cast gives
    // null and the title comes from edit(). On a later language change the window is the dialog
    // and its title is reworded here.
    if (auto* dialog = qobject_cast<Dialog*>(window()))
        dialog->setTitle(tr("Speaker Protection"));
}
