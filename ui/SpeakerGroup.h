#pragma once

#include <QList>
#include <QWidget>

class Speaker;

// One place on the speaker map (a door, the dashboard, the rear shelf): a small speaker
// picture at its anchor and the speakers of the roles that sit there, lined up beside it. It is
// shown only while it has members.
class SpeakerGroup : public QWidget
{
    Q_OBJECT

public:
    // Which way the members line up from the anchor, and the picture that goes with it.
    enum Direction { Leftwards, Below, Rightwards };

    static constexpr int Count = 18;

    SpeakerGroup(int index, QWidget* parent = nullptr);

    int index() const { return m_index; }
    Direction direction() const;
    const QList<Speaker*>& members() const { return m_members; }

    // The group a role code places its speaker in, -1 for none (0 "NOTUSED" and unknown codes).
    static int groupOfRole(int role);
    // The anchor's top-left corner in design pixels of the 218 x 266 map.
    static QPoint designAnchor(int index);

    // Appends a member unless it is one already; the group then shows.
    void addMember(Speaker* speaker);
    // Takes a member out; the group hides when none is left.
    void removeMember(Speaker* speaker);
    // Places the anchor (this widget) and the members, in the map's coordinates.
    void layoutMembers();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_index;
    QList<Speaker*> m_members;
};
