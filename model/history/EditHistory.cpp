#include "model/history/EditHistory.h"

#include "model/DataManager.h"
#include "model/history/EditNames.h"

#include <QUndoCommand>

namespace {

// One step: the edits of one user action, or of a run of them on the same fields.
class EditStep : public QUndoCommand
{
public:
    EditStep(DataManager* dm, ParamEdit edit, int run)
        : m_dm(dm)
        , m_edit(std::move(edit))
        , m_run(run)
    {
    }

    const ParamEdit& edit() const { return m_edit; }

    int id() const override { return 1; }

    void undo() override
    {
        if (m_dm)
            m_dm->restoreEdit(m_edit, true);
    }

    void redo() override
    {
        // Pushed after the facade has made the edit: only a later redo writes it again.
        if (m_done) {
            m_done = false;
            return;
        }
        if (m_dm)
            m_dm->restoreEdit(m_edit, false);
    }

    bool mergeWith(const QUndoCommand* other) override
    {
        const auto* later = static_cast<const EditStep*>(other);
        if (later->m_run != m_run || !later->m_edit.sameFields(m_edit))
            return false;
        m_edit.absorb(later->m_edit);
        // A drag that came back to where it started leaves nothing to undo.
        setObsolete(m_edit.isEmpty());
        return true;
    }

private:
    QPointer<DataManager> m_dm;
    ParamEdit m_edit;
    int m_run;
    bool m_done = true;
};

const EditStep* stepAt(const QUndoStack& stack, int index)
{
    return index >= 0 && index < stack.count() ? static_cast<const EditStep*>(stack.command(index)) : nullptr;
}

} // namespace

EditHistory::EditHistory(DataManager* dm)
    : QObject(dm)
    , m_dm(dm)
{
    m_stack.setUndoLimit(StepLimit);
    // Edits made before the event loop turns again belong to one user action.
    m_gather.setSingleShot(true);
    m_gather.setInterval(0);
    connect(&m_gather, &QTimer::timeout, this, &EditHistory::flush);
    connect(&m_stack, &QUndoStack::indexChanged, this, &EditHistory::changed);
    if (dm) {
        connect(dm, &DataManager::edited, this, &EditHistory::doEdited, Qt::DirectConnection);
        connect(dm, &DataManager::paramsReplaced, this, &EditHistory::clear);
    }
}

EditHistory::~EditHistory() = default;

void EditHistory::doEdited(const ParamEdit& edit)
{
    m_pending.absorb(edit);
    if (!m_gather.isActive())
        m_gather.start();
}

void EditHistory::flush()
{
    m_gather.stop();
    if (m_pending.isEmpty()) {
        m_pending = ParamEdit();
        return;
    }
    ParamEdit edit = std::move(m_pending);
    m_pending = ParamEdit();
    m_stack.push(new EditStep(m_dm, std::move(edit), m_run));
    // A merge that changes only the step's name moves no index.
    emit changed();
}

bool EditHistory::canUndo() const
{
    return !m_pending.isEmpty() || m_stack.canUndo();
}

bool EditHistory::canRedo() const
{
    return m_pending.isEmpty() && m_stack.canRedo();
}

QString EditHistory::undoText() const
{
    if (!m_pending.isEmpty())
        return editName(m_pending);
    const EditStep* step = stepAt(m_stack, m_stack.index() - 1);
    return step ? editName(step->edit()) : QString();
}

QString EditHistory::redoText() const
{
    if (!m_pending.isEmpty())
        return QString();
    const EditStep* step = stepAt(m_stack, m_stack.index());
    return step ? editName(step->edit()) : QString();
}

int EditHistory::count() const
{
    return m_stack.count() + (m_pending.isEmpty() ? 0 : 1);
}

void EditHistory::undo()
{
    flush();
    // A step that would leave a tweeter unprotected is taken back only with the installer's word.
    const EditStep* step = stepAt(m_stack, m_stack.index() - 1);
    if (step && m_dm && !m_dm->tweetersAllowRestore(step->edit(), true))
        return;
    m_stack.undo();
    ++m_run;
}

void EditHistory::redo()
{
    flush();
    const EditStep* step = stepAt(m_stack, m_stack.index());
    if (step && m_dm && !m_dm->tweetersAllowRestore(step->edit(), false))
        return;
    m_stack.redo();
    ++m_run;
}

void EditHistory::clear()
{
    m_gather.stop();
    m_pending = ParamEdit();
    m_stack.clear();
    ++m_run;
    emit changed();
}

void EditHistory::endRun()
{
    flush();
    ++m_run;
}
