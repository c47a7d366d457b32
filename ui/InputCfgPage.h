#pragma once

#include <QFrame>
#include <QList>

class DataManager;
class InputCfgBox;
class InputCfgTitle;
class MementoManager;
class QGridLayout;

// The mixing matrix between the processor's inputs and its outputs, shown over the home page
// for the input page: one row per input with its title, one cell per output. An analogue
// source shows every input of the model; a digital source only its left and right rows.
class InputCfgPage : public QFrame
{
    Q_OBJECT

public:
    InputCfgPage(DataManager& dm, MementoManager& mementos, QWidget* parent = nullptr);

    int rowCount() const { return m_titles.size(); }
    int columnCount() const { return m_columns; }
    const QList<InputCfgTitle*>& titles() const { return m_titles; }
    // The cell of an input row and output, null outside the matrix.
    InputCfgBox* box(int row, int output) const;

    // Sets every title's width and every cell's sizes.
    void placeRows();

public slots:
    void syncDisplay();
    void doVolumeChanged(qreal level);
    void doMuteStateChanged();
    void doSourceChanged();

private:
    // The switches of one output's column as the switch command's bit mask.
    int columnMask(int output) const;
    bool isRowShown(int row, int source) const;

    DataManager& m_dm;
    MementoManager& m_mementos;
    QGridLayout* m_grid = nullptr;
    QList<InputCfgTitle*> m_titles;
    QList<InputCfgBox*> m_boxes;   // row by row
    int m_columns = 0;
    int m_inputs = 0;
};
