/*
 * Lets the user assign a scene file to each row, or to one fixed row, and hands the scenes over on
 * request. Files enter a row either by the position in their header, through doSelBtnClicked(), or
 * by the row's own button, through doLookupBtnClicked(). The rows keep paths, not data:
 * sceneFileEntries() reads the files again when it is called. OK and Cancel just emit
 * closeRequest(), so fetching the entries is up to the caller.
 */
#include "ui/SceneFileSelctor.h"

#include "model/Notices.h"
#include "model/ConfigManger.h"
#include "model/SceneUi.h"
#include "widgets/UiScale.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// A target outside the rows means all of them. The cast turns a negative value into a large one,
// so -1 becomes 4294967295, fails the single comparison and leaves m_target at -1.
SceneFileSelctor::SceneFileSelctor(int target, QWidget* parent)
    : DialogContent(parent)
    , m_target(quint32(target) < quint32(RowCount) ? target : -1)
{
    setObjectName(QStringLiteral("SceneFileSelctor"));
    const QFont font = UiScale::font(12);
    m_selBtn = new QPushButton(this);
    m_okBtn = new QPushButton(this);
    m_cancelBtn = new QPushButton(this);
    for (QPushButton* button : {m_selBtn, m_okBtn, m_cancelBtn}) {
        button->setFont(font);
        button->setFixedSize(UiScale::w(90), UiScale::h(23));
    }

    auto* top = new QHBoxLayout;
    top->setSpacing(UiScale::w(10));
    top->addWidget(m_selBtn);
    top->addStretch();

    auto* grid = new QGridLayout;
    grid->setContentsMargins(UiScale::w(12), UiScale::h(20), UiScale::w(12), UiScale::h(9));
    // Every row is built even when just one is shown, so an index into m_rows is always the
    // position itself.
    for (int r = 0; r < RowCount; ++r) {
        Row row;
        row.label = new QLabel(this);
        row.path = new QLineEdit(this);
        row.path->setEnabled(false);   // shows the choice; typed names are not taken
        row.path->setFixedHeight(UiScale::h(23));
        row.lookup = new QPushButton(this);
        for (QWidget* w : {static_cast<QWidget*>(row.label), static_cast<QWidget*>(row.path),
                           static_cast<QWidget*>(row.lookup)})
            w->setFont(font);
        grid->addWidget(row.label, r, 1);
        grid->addWidget(row.path, r, 2);
        grid->addWidget(row.lookup, r, 3);
        connect(row.lookup, &QPushButton::clicked, this, &SceneFileSelctor::doLookupBtnClicked);
        const bool shown = m_target < 0 || m_target == r;
        row.label->setVisible(shown);
        row.path->setVisible(shown);
        row.lookup->setVisible(shown);
        m_rows.append(row);
    }
    m_selBtn->setVisible(m_target < 0);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(m_okBtn);
    bottom->addWidget(m_cancelBtn);
    bottom->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addStretch();
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(bottom);

    retranslate();
    connect(m_selBtn, &QPushButton::clicked, this, &SceneFileSelctor::doSelBtnClicked);
    connect(m_okBtn, &QPushButton::clicked, this, &SceneFileSelctor::doOkBtnClicked);
    connect(m_cancelBtn, &QPushButton::clicked, this, &SceneFileSelctor::doCancelBtnClicked);
}

QSize SceneFileSelctor::dialogSize() const
{
    return m_target < 0 ? QSize(600, 500) : QSize(600, 160);
}

QString SceneFileSelctor::path(int row) const
{
    // Empty both for a row without a choice and for an index out of range.
    return quint32(row) < quint32(RowCount) ? m_rows[row].path->text() : QString();
}

QPushButton* SceneFileSelctor::lookupButton(int row) const
{
    return quint32(row) < quint32(RowCount) ? m_rows[row].lookup : nullptr;
}

void SceneFileSelctor::doSelBtnClicked()
{
    const QStringList files = sceneUi().askOpenFiles(tr("Select scene files ..."));
    for (const QString& file : files) {
        // A backup's live configuration would take POS1 from the scene stored there.
        if (QFileInfo(file).fileName() == scenefile::liveFileName())
            continue;
        // The header decides the row; files that are no scene for this model are passed over.
        const scenefile::Entry entry = ConfigManger::readSceneFile(file);
        // A header position of 2 fills the third row, POS3. If two files name the same position,
        // the later one in the list wins; rows that no file names keep what they had.
        if (entry.isUsable())
            m_rows[entry.position].path->setText(file);
    }
}

void SceneFileSelctor::doOkBtnClicked()
{
    // 0 stands for OK and 1 for Cancel, the reverse of QDialog's Accepted and Rejected values.
    emit closeRequest(0);
}

void SceneFileSelctor::doCancelBtnClicked()
{
    emit closeRequest(1);
}

void SceneFileSelctor::doLookupBtnClicked()
{
    // One slot serves the buttons of all rows; the row stays -1 when the sender is none of them.
    int row = -1;
    for (int r = 0; r < RowCount; ++r)
        if (sender() == m_rows[r].lookup)
            row = r;
    if (row < 0)
        return;
    const QString file = sceneUi().askOpenFile(tr("Select scene file ..."));
    // Without a file the row keeps its earlier choice, as it does after an invalid one.
    if (file.isEmpty())
        return;
    // Any valid scene goes into this row, whatever position its header names.
    if (ConfigManger::readSceneFile(file).isUsable())
        m_rows[row].path->setText(file);
    else
        notices().showMsg(tr("Invalid scene file !"), QString(), true);
}

QList<scenefile::Entry> SceneFileSelctor::sceneFileEntries() const
{
    QList<scenefile::Entry> entries;
    for (int r = 0; r < RowCount; ++r) {
        const QString file = m_rows[r].path->text();
        if (file.isEmpty())
            continue;
        // Read again: the file may have changed since it was chosen.
        const scenefile::Entry entry = ConfigManger::readSceneFile(file);
        // The row replaces the header's position: a file whose header names 4, looked up into row
        // 0, is returned as {0, data}. A file that is no longer usable is left out without a
        // notice, so the list may be shorter than the number of rows filled in.
        if (entry.isUsable())
            entries.append(scenefile::Entry{r, entry.data});
    }
    return entries;
}

void SceneFileSelctor::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    DialogContent::changeEvent(event);
}

void SceneFileSelctor::retranslate()
{
    // Set before the width, because sizeHint() is taken from the new text. The width is worked out
    // anew on each language change, so a shorter translation narrows the button again.
    m_selBtn->setText(tr("Select sence files ..."));
    // At least its design width, and never narrower than its text.
    m_selBtn->setFixedWidth(qMax(UiScale::w(90), m_selBtn->sizeHint().width()));
    m_okBtn->setText(tr("OK"));
    m_cancelBtn->setText(tr("Cancel"));
    for (int r = 0; r < RowCount; ++r) {
        m_rows[r].label->setText(tr("POS%1").arg(r + 1));
        m_rows[r].lookup->setText(tr("Look up ..."));
    }
}
