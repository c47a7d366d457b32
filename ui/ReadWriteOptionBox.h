#pragma once

#include <QFrame>

class DataManager;
class QAbstractButton;
class QButtonGroup;
class QHBoxLayout;
class QGridLayout;
class QLabel;
class QPushButton;
class ScenePosButton;

// The scene box: ten position buttons and Write, Read and Delete for the checked position.
// Write stores the processor's live parameters there, Read makes the processor run the
// position and reads its parameters back, Delete empties it (never the last scene).
class ReadWriteOptionBox : public QFrame
{
    Q_OBJECT

public:
    static constexpr int PositionCount = 10;

    explicit ReadWriteOptionBox(DataManager& dm, QWidget* parent = nullptr);

    ScenePosButton* positionButton(int pos) const;
    QPushButton* writeButton() const { return m_pWriteBtn; }
    QPushButton* readButton() const { return m_pReadBtn; }
    QPushButton* deleteButton() const { return m_pDelBtn; }

public slots:
    void doBtnClicked();
    void doPosBtnClicked(QAbstractButton* button);
    // Re-reads occupancy, current scene and selected position from the facade.
    void syncDisplay();
    void resizeContents();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    // Read only for an occupied position; Delete only for one of at least two occupied.
    void applyPositionRule(int pos);
    void writePosition(int pos);
    void readPosition(int pos);
    void deletePosition(int pos);

    DataManager& m_dm;
    QLabel* m_pPosLabel = nullptr;
    QPushButton* m_pWriteBtn = nullptr;
    QPushButton* m_pReadBtn = nullptr;
    QPushButton* m_pDelBtn = nullptr;
    QButtonGroup* m_group = nullptr;
    QGridLayout* m_grid = nullptr;
    QHBoxLayout* m_topRow = nullptr;
    QHBoxLayout* m_posRow = nullptr;
};
