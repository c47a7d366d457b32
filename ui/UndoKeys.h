#pragma once

#include <QObject>
#include <QPointer>

class EditHistory;
class QWidget;

// The edit history's keys and run breaks for one window. Ctrl+Z undoes, Ctrl+Shift+Z and
// Ctrl+Y redo, wherever the focus is in the window, number fields included: they apply each
// value as it is typed, so their own text undo would only make one more edit. A mouse press
// anywhere in the window ends the run of merging edits, so that two drags of the same band are
// two steps while a drag, a wheel burst or a run of arrow keys stays one.
class UndoKeys : public QObject
{
    Q_OBJECT

public:
    // Watches the application's events for this window; a child of the window.
    UndoKeys(EditHistory& history, QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<EditHistory> m_history;
    QPointer<QWidget> m_window;
};
