/*
 * Asks which channels should receive one channel's settings and returns the answer as a Choice.
 * The static ask builds the box, runs it in a Dialog and reads choice only when the result is 0.
 * The list of tick boxes is indexed by channel number, with null at the source channel, and the
 * other methods rely on that. Every toggle runs syncOk, so OK is available only while at least one
 * channel is ticked.
 */
#include "ui/CopySettingsBox.h"

#include "model/DataManager.h"
#include "model/SpeakerRoles.h"
#include "widgets/Dialog.h"
#include "widgets/UiScale.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

CopySettingsBox::CopySettingsBox(const DataManager& dm, Kind kind, int from, const QVector<int>& ticked,
                                 QWidget* parent)
    : DialogContent(parent)
    , m_dm(dm)
    , m_kind(kind)
    , m_from(from)
{
    m_question = new QLabel(this);
    m_question->setObjectName(QStringLiteral("Question"));
    m_question->setWordWrap(true);
    m_question->setAlignment(Qt::AlignCenter);
    m_question->setFont(UiScale::font(12));

    auto* grid = new QGridLayout();
    grid->setHorizontalSpacing(UiScale::w(24));
    grid->setVerticalSpacing(UiScale::h(4));
    for (int c = 0; c < dm.outputCount(); ++c) {
        // Stays null for the source channel but is still appended below, so that list index and
        // channel number agree. With source 2, channel 3 sits in row 1, column 1 and the cell to
        // its left stays empty.
        QCheckBox* box = nullptr;
        if (c != from) {
            box = new QCheckBox(this);
            box->setObjectName(QStringLiteral("Channel"));
            box->setFont(UiScale::font(12));
            box->setChecked(ticked.contains(c));
            // Connected after setChecked on purpose: an initial tick would otherwise run syncOk
            // while m_okBtn and m_delay are still null.
            connect(box, &QCheckBox::toggled, this, &CopySettingsBox::syncOk);
            // Left and right of a pair side by side, as the strip numbers them.
            grid->addWidget(box, c / 2, c % 2);
        }
        m_channels << box;
    }
    m_delay = new QCheckBox(this);
    m_delay->setObjectName(QStringLiteral("WithDelay"));
    m_delay->setFont(UiScale::font(12));

    m_okBtn = new QPushButton(this);
    m_cancelBtn = new QPushButton(this);
    QHBoxLayout* buttons = okCancelRow(m_okBtn, m_cancelBtn);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(UiScale::w(16), UiScale::h(6), UiScale::w(16), UiScale::h(12));
    layout->setSpacing(UiScale::h(8));
    layout->addWidget(m_question);
    layout->addLayout(grid);
    layout->addWidget(m_delay, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    layout->addLayout(buttons);

    retranslate();
    // Sets the first state of OK: disabled when nothing was ticked beforehand, enabled when a
    // channel was.
    syncOk();
    connect(m_okBtn, &QPushButton::clicked, this, [this] { emit closeRequest(0); });
    // Any result other than 0 makes ask return an empty Choice.
    connect(m_cancelBtn, &QPushButton::clicked, this, [this] { emit closeRequest(1); });
}

CopySettingsBox::Choice CopySettingsBox::ask(const DataManager& dm, Kind kind, int from, const QVector<int>& ticked)
{
    auto* content = new CopySettingsBox(dm, kind, from, ticked);
    Dialog dialog(content, content->title());
    // 0 means confirmed.
    return dialog.run() == 0 ? content->choice() : Choice();
}

// Walks the channels upwards and skips the null source entry, so ticks on channels 4 and 1 give
// targets 1, 4. The delay flag is filled in even when no channel is ticked.
CopySettingsBox::Choice CopySettingsBox::choice() const
{
    Choice out;
    for (int c = 0; c < m_channels.size(); ++c) {
        if (m_channels.at(c) && m_channels.at(c)->isChecked())
            out.targets << c;
    }
    out.withDelay = m_delay->isChecked();
    return out;
}

QSize CopySettingsBox::dialogSize() const
{
    // Two channels share a row and an odd count rounds up: 7 or 8 channels take 4 rows, giving a
    // height of 190 + 96 = 286. The source counts as well, since it keeps its cell.
    return QSize(400, 190 + 24 * ((int(m_channels.size()) + 1) / 2));
}

QString CopySettingsBox::title() const
{
    return m_kind == Mirror ? tr("Mirror to the other side") : tr("Copy settings to…");
}

QString CopySettingsBox::channelName(int chn) const
{
    // Channel numbers start at 0 inside and at 1 on screen. The role label is translated in the
    // role menu's context, so both places show the same name.
    return tr("CH%1  %2").arg(chn + 1).arg(
        QCoreApplication::translate("ChnTypeCfgMenu", SpeakerRoles::role(m_dm.speakerType(chn)).label));
}

void CopySettingsBox::syncOk()
{
    m_okBtn->setEnabled(!choice().targets.isEmpty());
}

void CopySettingsBox::changeEvent(QEvent* event)
{
    // Only the texts are rewritten, so ticks already made survive a language change.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    DialogContent::changeEvent(event);
}

void CopySettingsBox::retranslate()
{
    m_question->setText(tr("Give the ticked channels the equaliser, crossovers, gain and phase of %1:")
                            .arg(channelName(m_from)));
    for (int c = 0; c < m_channels.size(); ++c) {
        if (m_channels.at(c))
            m_channels.at(c)->setText(channelName(c));
    }
    m_delay->setText(tr("The delay too"));
    m_okBtn->setText(tr("OK"));
    m_cancelBtn->setText(tr("Cancel"));
    // When ask constructs the box it has no parent yet, so the cast gives null and the title comes
    // from ask instead. Once the box is inside the Dialog, a language change updates the title
    // here.
    if (auto* dialog = qobject_cast<Dialog*>(window()))
        dialog->setTitle(title());
}
