/*
 * Fills a combo box once from the mode and the occupied flags, keeping each position as item data
 * apart from its text. The texts are set in a separate step, so a language change rewords the
 * items and leaves the choice alone. OK and Cancel only emit closeRequest() with 0 or 1; the
 * choice itself is read through position().
 */
#include "ui/SceneSelector.h"

#include "widgets/ComboBox.h"
#include "widgets/UiScale.h"

#include <QBoxLayout>
#include <QEvent>
#include <QGridLayout>
#include <QPushButton>

SceneSelector::SceneSelector(int mode, const QVector<bool>& occupied, QWidget* parent)
    : DialogContent(parent)
    , m_mode(mode)
    , m_occupied(occupied)
{
    setObjectName(QStringLiteral("SceneSelector"));
    m_combo = new ComboBox(this);
    m_okBtn = new QPushButton(this);
    m_cancelBtn = new QPushButton(this);
    const QFont font = UiScale::font(12);
    m_combo->setFont(font);
    m_combo->setFixedSize(UiScale::w(110), UiScale::h(20));
    for (QPushButton* button : {m_okBtn, m_cancelBtn}) {
        button->setFont(font);
        button->setFixedSize(UiScale::w(80), UiScale::h(20));
    }

    auto* centre = new QGridLayout;
    centre->addWidget(m_combo, 1, 1);
    centre->setRowStretch(0, 1);
    centre->setRowStretch(2, 1);
    centre->setColumnStretch(0, 1);
    centre->setColumnStretch(2, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_okBtn);
    buttons->addWidget(m_cancelBtn);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(UiScale::w(9), UiScale::h(9), UiScale::w(9), UiScale::h(9));
    layout->addLayout(centre, 1);
    layout->addLayout(buttons);

    // fillItems() adds the items blank and retranslate() words them, so this order matters: the
    // other way round the list would show empty lines.
    fillItems();
    retranslate();
    connect(m_okBtn, &QPushButton::clicked, this, &SceneSelector::doOkBtnClicked);
    connect(m_cancelBtn, &QPushButton::clicked, this, &SceneSelector::doCancelBtnClicked);
}

QSize SceneSelector::dialogSize() const
{
    return QSize(280, 150);
}

void SceneSelector::fillItems()
{
    // value() gives false past the end of the vector, so a short or empty list counts as
    // unoccupied. With positions 2 and 5 occupied, indexes 0 and 1 carry 2 and 5.
    for (int pos = 0; pos < 10; ++pos)
        if (m_mode == AllPositions || m_occupied.value(pos))
            m_combo->addItem(QString(), pos);
    if (m_combo->count() == 0)
        m_combo->addItem(QString(), -1);
}

int SceneSelector::position() const
{
    // The index is not the position once free positions are left out, hence the look-up in the
    // item data.
    const int index = m_combo->currentIndex();
    return index < 0 ? -1 : m_combo->itemData(index).toInt();
}

void SceneSelector::doOkBtnClicked()
{
    emit closeRequest(0);
}

void SceneSelector::doCancelBtnClicked()
{
    emit closeRequest(1);
}

void SceneSelector::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    DialogContent::changeEvent(event);
}

void SceneSelector::retranslate()
{
    m_okBtn->setText(tr("OK"));
    m_cancelBtn->setText(tr("Cancel"));
    for (int i = 0; i < m_combo->count(); ++i) {
        const int pos = m_combo->itemData(i).toInt();
        m_combo->setItemText(i, pos < 0 ? tr("None") : tr("Scene %1").arg(pos + 1));
    }
}
