/*
 * Filters the whole application's events but acts only on those for widgets of one window. A
 * matching key press arrives twice, first as a ShortcutOverride that is claimed and then as the
 * KeyPress that performs the step. Mouse presses end the current run and travel on to their
 * widget.
 */
#include "ui/UndoKeys.h"

#include "model/history/EditHistory.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

enum class Step { None, Undo, Redo };

Step stepFor(const QKeyEvent* key)
{
    // The keypad flag is dropped before the exact comparison, while any further modifier spoils
    // the match: Ctrl+Alt+Z gives None.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if (key->key() == Qt::Key_Z && mods == Qt::ControlModifier)
        return Step::Undo;
    if ((key->key() == Qt::Key_Z && mods == (Qt::ControlModifier | Qt::ShiftModifier))
        || (key->key() == Qt::Key_Y && mods == Qt::ControlModifier))
        return Step::Redo;
    return Step::None;
}

} // namespace

UndoKeys::UndoKeys(EditHistory& history, QWidget* window)
    : QObject(window)
    , m_history(&history)
    , m_window(window)
{
    qApp->installEventFilter(this);
}

bool UndoKeys::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride && type != QEvent::MouseButtonPress)
        return QObject::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    EditHistory* history = m_history;
    // Dialogs are windows of their own, so their keys pass through untouched. The window given
    // must itself be top-level, or nothing ever matches.
    if (!widget || !m_window || widget->window() != m_window || !history)
        return QObject::eventFilter(watched, event);

    if (type == QEvent::MouseButtonPress) {
        history->endRun();
        return QObject::eventFilter(watched, event);
    }
    const Step step = stepFor(static_cast<QKeyEvent*>(event));
    if (step == Step::None)
        return QObject::eventFilter(watched, event);
    if (type == QEvent::ShortcutOverride) {
        // Claimed for the key press that follows, which the field would otherwise take.
        event->accept();
        return true;
    }
    if (step == Step::Undo)
        history->undo();
    else
        history->redo();
    // The press is consumed even when the history has no step to take, so the field's own undo
    // never runs instead.
    return true;
}
