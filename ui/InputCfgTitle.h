#pragma once

#include <QFrame>

class DataManager;

// The head of one row of the input page: for an analogue source the input number and the
// source's name, for a digital source the source's name over "L" or "R".
class InputCfgTitle : public QFrame
{
    Q_OBJECT

public:
    // Names the row as the facade's current source reads it.
    explicit InputCfgTitle(const DataManager& dm, QWidget* parent = nullptr);

    int row() const { return m_row; }
    void setRow(int row);

    // What the title shows for a row under a source, as painted: the upper (or left) text and
    // the lower (or right) one.
    static QString numberText(int row, int source);
    static QString nameText(int row, int source);

    void resizeContents();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    const DataManager& m_dm;
    int m_row = -1;
};
