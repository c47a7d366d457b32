#pragma once

#include <QPushButton>

// One scene position of the scene box. Besides the normal button it outlines itself in red
// while its position is the processor's current scene, or else in green while it is the
// position last saved or loaded. A position whose content is not known for sure (a write that
// did not get through) is hatched and says so in its tool tip.
class ScenePosButton : public QPushButton
{
    Q_OBJECT

public:
    explicit ScenePosButton(const QString& text, QWidget* parent = nullptr);

    bool isSelectedPos() const { return m_selectedPos; }
    void setSelectedPos(bool selected);
    bool isCurrentScene() const { return m_currentScene; }
    void setCurrentScene(bool current);
    bool isDoubtful() const { return m_doubtful; }
    void setDoubtful(bool doubtful);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_selectedPos = false;
    bool m_currentScene = false;
    bool m_doubtful = false;
};
