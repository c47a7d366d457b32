#pragma once

#include <QFrame>
#include <QList>

class DataManager;
class QGridLayout;
class SpeakerStateBox;
class SpeakerTestBox;

// The top panel of the measurement page: the delay and phase test. Twelve state boxes in two
// columns (odd channel numbers left, even right) around the test box with its markers, level
// slider and Start button. Boxes past the model's outputs stay empty.
class SpeakerTestPanel : public QFrame
{
    Q_OBJECT

public:
    static constexpr int BoxCount = 12;

    explicit SpeakerTestPanel(DataManager& dm, QWidget* parent = nullptr);

    const QList<SpeakerStateBox*>& stateBoxes() const { return m_boxes; }
    SpeakerTestBox* testBox() const { return m_pTestBox; }

public slots:
    // Every state box, then the test box, re-read the test results.
    void syncDisplay();
    void resizeContents();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();

    QGridLayout* top_grid = nullptr;
    SpeakerTestBox* m_pTestBox = nullptr;
    QList<SpeakerStateBox*> m_boxes;
};
