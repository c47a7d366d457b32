#pragma once

#include "model/ParamEdit.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUndoStack>

class DataManager;

// The undo and redo history of the parameter edits. Every edit the facade records becomes a
// step; what one user action does (a click, one mouse move, one wheel turn) is one step even
// when it edits several channels, because the edits made before the event loop turns again
// are gathered first. Consecutive steps of the same fields merge, so a drag, a wheel burst or
// a slider move is one step, until endRun() (a mouse press) or an undo or redo ends the run.
// Undo and redo write the pieces back through the facade, which sends them to the processor.
// Whenever the processor's state no longer follows from the edits the history is cleared.
class EditHistory : public QObject
{
    Q_OBJECT

public:
    static constexpr int StepLimit = 200;

    // Listens to the facade's edits for as long as both live; a child of the facade.
    explicit EditHistory(DataManager* dm);
    ~EditHistory() override;

    bool canUndo() const;
    bool canRedo() const;
    // The step undo or redo would take, named for the user ("CH3 band 12 gain") in the
    // current language; empty when there is none.
    QString undoText() const;
    QString redoText() const;
    // The steps kept, gathered edits included.
    int count() const;

public slots:
    void undo();
    void redo();
    void clear();
    // The next edit starts a new step even when it edits the same fields.
    void endRun();
    // Makes the edits gathered so far a step now.
    void flush();

signals:
    // The steps, the position in them or their names changed.
    void changed();

private:
    void doEdited(const ParamEdit& edit);

    QPointer<DataManager> m_dm;
    QUndoStack m_stack;
    ParamEdit m_pending;
    QTimer m_gather;
    int m_run = 0;
};
