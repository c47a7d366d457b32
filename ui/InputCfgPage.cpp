/*
 * Builds a grid of titles and cells and carries values both ways between the cells and the
 * DataManager. syncDisplay() loads: it fills the cells without signals, resets their mix memory,
 * chooses the rows to show and ends in placeRows(). In the other direction a cell's signals reach
 * slots that find the cell through sender() and write its level, or the switch mask of its whole
 * output column. Cells are appended row by row, an order that box() depends on.
 */
#include "ui/InputCfgPage.h"

#include "model/DataManager.h"
#include "model/MementoManager.h"
#include "ui/InputCfgBox.h"
#include "ui/InputCfgTitle.h"

#include <QGridLayout>

#include <algorithm>

namespace {

// What a cell that is off at load will come back at when switched on.
constexpr float AnalogueOffMemory = 0.0f;
constexpr float DigitalOffMemory = -15.0f;

// The two rows of a digital source (2..4): 0/1, 2/3, 4/5.
bool isPairRow(int row, int source)
{
    return DataManager::isStereoSource(source) && DataManager::isStereoPairInput(source, row);
}

} // namespace

InputCfgPage::InputCfgPage(DataManager& dm, MementoManager& mementos, QWidget* parent)
    : QFrame(parent)
    , m_dm(dm)
    , m_mementos(mementos)
{
    setObjectName(QStringLiteral("InputCfgPage"));
    m_inputs = dm.inputCount();
    m_columns = dm.outputCount();
    // Digital pairs reach up to row 5, so six rows are built even for a model with fewer inputs.
    const int rows = std::max(6, m_inputs);

    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(2, 0, 2, 2);
    m_grid->setSpacing(2);
    for (int r = 0; r < rows; ++r) {
        auto* title = new InputCfgTitle(dm, this);
        title->setRow(r);
        m_grid->addWidget(title, r, 0);
        m_titles << title;
        for (int c = 0; c < m_columns; ++c) {
            auto* box = new InputCfgBox(mementos, this);
            box->setPosition(r, c);
            m_grid->addWidget(box, r, c + 1);
            connect(box, &InputCfgBox::muteStateChanged, this, &InputCfgPage::doMuteStateChanged);
            connect(box, &InputCfgBox::volumeChanged, this, &InputCfgPage::doVolumeChanged);
            m_boxes << box;
        }
    }
    connect(&dm, &DataManager::dspParamLoaded, this, &InputCfgPage::syncDisplay);
    connect(&dm, &DataManager::sourceChanged, this, &InputCfgPage::doSourceChanged);
    syncDisplay();
}

InputCfgBox* InputCfgPage::box(int row, int output) const
{
    // Both indexes are checked, not just the product: with 4 columns, row 0 and output 4 would
    // otherwise give index 4, the first cell of row 1.
    if (row < 0 || row >= m_titles.size() || output < 0 || output >= m_columns)
        return nullptr;
    return m_boxes.at(row * m_columns + output);
}

void InputCfgPage::placeRows()
{
    for (InputCfgTitle* title : m_titles)
        title->resizeContents();
    for (InputCfgBox* b : m_boxes)
        b->resizeContents();
    // The rows on show share the page's height evenly, title-only rows included; rows of
    // another source take none.
    int shown = 0;
    // isVisible() would be false for every title until the page itself is shown, and this already
    // runs from the constructor. isVisibleTo() asks only whether the title was hidden.
    for (const InputCfgTitle* title : m_titles)
        shown += title->isVisibleTo(this) ? 1 : 0;
    const QMargins margins = m_grid->contentsMargins();
    // A page 312 high with six rows shown has 312 - 0 - 2 - 2 * 5 = 300 left, so 50 for each row.
    const int free = height() - margins.top() - margins.bottom() - m_grid->verticalSpacing() * std::max(0, shown - 1);
    const int rowHeight = shown > 0 ? std::max(0, free / shown) : 0;
    for (int r = 0; r < m_titles.size(); ++r)
        m_grid->setRowMinimumHeight(r, m_titles.at(r)->isVisibleTo(this) ? rowHeight : 0);
}

void InputCfgPage::doVolumeChanged(qreal level)
{
    // The sender is null when the slot is called directly; nothing is written then.
    const auto* b = qobject_cast<InputCfgBox*>(sender());
    if (b)
        m_dm.setMixLevel(b->outputIndex(), b->inputRow(), level);
}

int InputCfgPage::columnMask(int output) const
{
    const int source = m_dm.inputSource();
    int mask = 0;
    if (DataManager::isStereoSource(source)) {
        // Only the pair on show counts, so switches left on in hidden rows add no bits. Source 3
        // reads rows 2 and 3 and sets bits 6 and 7: the bits follow the source number, not the
        // row.
        const int left = 2 * (source - DataManager::Bluetooth);
        if (box(left, output) && box(left, output)->isOn())
            mask |= 1 << (2 * source);
        if (box(left + 1, output) && box(left + 1, output)->isOn())
            mask |= 1 << (2 * source + 1);
        return mask;
    }
    // For an analogue source row i is bit i, so rows 0 and 2 switched on give 5.
    for (int i = 0; i < m_inputs; ++i)
        if (box(i, output) && box(i, output)->isOn())
            mask |= 1 << i;
    return mask;
}

void InputCfgPage::doMuteStateChanged()
{
    const auto* b = qobject_cast<InputCfgBox*>(sender());
    // The mask replaces the whole column, so one click also sends the state of the column's other
    // cells as they are displayed.
    if (b)
        m_dm.setMixMask(b->outputIndex(), columnMask(b->outputIndex()));
}

bool InputCfgPage::isRowShown(int row, int source) const
{
    if (DataManager::isStereoSource(source))
        return isPairRow(row, source);
    return row < m_inputs;
}

void InputCfgPage::syncDisplay()
{
    const int source = m_dm.inputSource();
    const bool digital = DataManager::isStereoSource(source);
    for (InputCfgBox* b : m_boxes) {
        const int r = b->inputRow();
        const int c = b->outputIndex();
        const double level = m_dm.mixLevel(c, r);
        const bool on = m_dm.isMixEnabled(c, r);
        // The setters are silent, so loading does not write the values back to the DataManager.
        // For the same reason the controls have to be enabled or disabled explicitly below.
        b->setLevel(level);
        b->setOn(on);
        b->setLevelEnabled(on);
        // A cell that is on at -6 remembers -6. For a cell that is off, the default replaces
        // whatever was remembered before, on every sync.
        m_mementos.setMixMemory(c, r, on ? float(level) : digital ? DigitalOffMemory : AnalogueOffMemory);
        b->setVisible(isRowShown(r, source));
    }
    // Titles stay for every row of an analogue source, even rows the model lacks.
    for (InputCfgTitle* title : m_titles)
        title->setVisible(!digital || isPairRow(title->row(), source));
    // Has to follow the visibility changes, since the row height depends on how many titles are
    // shown.
    placeRows();
}

void InputCfgPage::doSourceChanged()
{
    // A title's row stays the same when the source changes, but its text does not, and it reads
    // the source only while painting.
    for (InputCfgTitle* title : m_titles)
        title->update();
    syncDisplay();
}
