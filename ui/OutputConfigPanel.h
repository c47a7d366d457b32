#pragma once

#include <QFrame>
#include <QList>

class DataManager;
class MementoManager;
class OutputChannel;
class OutputConfigBox;
class QAbstractButton;
class QButtonGroup;

// The output channel strip along the top of the main window: one box per output of the chosen
// model. Clicking a box selects its channel for editing; the link squares add channels to the
// set edited together. Mirrors the facade's selection and edit set after each change.
class OutputConfigPanel : public QFrame
{
    Q_OBJECT

public:
    OutputConfigPanel(DataManager& dm, MementoManager& mementos, QWidget* parent = nullptr);

    // The boxes in strip order (channel index order).
    const QList<OutputConfigBox*>& boxes() const { return m_boxes; }
    OutputConfigBox* box(int index) const { return m_boxes.value(index); }

public slots:
    void resizeContents();
    void doBoxClicked(QAbstractButton* button);
    void doLinkStateChanged();
    void syncDisplay();

private:
    DataManager& m_dm;
    QButtonGroup* m_group = nullptr;
    QList<OutputConfigBox*> m_boxes;
};
