/*
 * Puts the undo and redo steps of an EditHistory on two buttons. Clicks go straight to the
 * history, and its changed() signal comes back to syncDisplay(), so the buttons hold no state of
 * their own about what can be undone. The history is kept by reference and must outlive this
 * widget.
 */
#include "ui/UndoButtons.h"

#include "model/history/EditHistory.h"
#include "widgets/UiScale.h"

#include <QBoxLayout>
#include <QEvent>
#include <QIcon>
#include <QPushButton>

UndoButtons::UndoButtons(EditHistory& history, QWidget* parent)
    : QWidget(parent)
    , m_history(history)
{
    m_undo = new QPushButton(this);
    m_redo = new QPushButton(this);
    m_undo->setObjectName(QStringLiteral("Undo"));
    m_redo->setObjectName(QStringLiteral("Redo"));
    m_undo->setIcon(QIcon(QStringLiteral(":/images/edit-undo.png")));
    m_redo->setIcon(QIcon(QStringLiteral(":/images/edit-redo.png")));
    for (QPushButton* button : {m_undo, m_redo}) {
        // A click must not take the focus from the value field being edited.
        button->setFocusPolicy(Qt::NoFocus);
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_undo);
    layout->addWidget(m_redo);

    connect(m_undo, &QPushButton::clicked, &history, &EditHistory::undo);
    connect(m_redo, &QPushButton::clicked, &history, &EditHistory::redo);
    connect(&history, &EditHistory::changed, this, &UndoButtons::syncDisplay);
    resizeContents();
    // The signal reports only later changes, so the first state has to be read here; the tooltips
    // are also empty until then.
    syncDisplay();
}

// Sizes are worked out from the scale at the time of the call, so a new scale shows only after
// this runs again.
void UndoButtons::resizeContents()
{
    const int icon = UiScale::m(18);
    for (QPushButton* button : {m_undo, m_redo}) {
        button->setIconSize(QSize(icon, icon));
        button->setMinimumWidth(UiScale::w(38));
    }
}

void UndoButtons::syncDisplay()
{
    const QString undo = m_history.undoText();
    const QString redo = m_history.redoText();
    m_undo->setEnabled(m_history.canUndo());
    m_redo->setEnabled(m_history.canRedo());
    m_undo->setToolTip(undo.isEmpty() ? tr("Nothing to undo") : tr("Undo: %1").arg(undo));
    m_redo->setToolTip(redo.isEmpty() ? tr("Nothing to redo") : tr("Redo: %1").arg(redo));
}

void UndoButtons::changeEvent(QEvent* event)
{
    // The tooltips are translated when they are set, so a language change needs them built anew
    // from the history.
    if (event->type() == QEvent::LanguageChange)
        syncDisplay();
    QWidget::changeEvent(event);
}
