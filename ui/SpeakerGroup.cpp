#include "ui/SpeakerGroup.h"

#include "ui/Speaker.h"
#include "widgets/UiScale.h"

#include <QPainter>

#include <iterator>

namespace {

constexpr int AnchorSide = 12;    // design pixels, both ways
constexpr int SpeakerWidth = 10;
constexpr int SpeakerHeight = 12;
constexpr int Gap = 5;            // between the anchor and the first member
constexpr int BelowGap = 3;

// Role code -> group; -1 where a role has no place.
constexpr int RoleGroups[21] = {
    -1,          // 0 NOTUSED
    1, 4,        // 1 FL FULL, 2 FR FULL
    0, 3,        // 3 FL TW, 4 FR TW
    1, 4,        // 5 FL MR, 6 FR MR
    2, 5,        // 7 FL WF, 8 FR WF
    16, 17,      // 9 CENTER2, 10 CENTER1
    6, 9,        // 11 RL TW, 12 RR TW
    7, 10,       // 13 RL MR, 14 RR MR
    8, 11,       // 15 RL WF, 16 RR WF
    12, 14,      // 17 SUB1, 18 SUB2
    7, 10,       // 19 RL FULL, 20 RR FULL
};

// Anchors' top-left corners: front left and right doors, rear left and right, the rear shelf,
// and the dashboard's centre from the top (15 above 17 above 16).
constexpr QPoint Anchors[SpeakerGroup::Count] = {
    {50, 50}, {50, 62}, {50, 74}, {158, 50}, {158, 62}, {158, 74},
    {50, 150}, {50, 162}, {50, 174}, {158, 150}, {158, 162}, {158, 174},
    {65, 230}, {105, 230}, {143, 230},
    {105, 0}, {105, 24}, {105, 12},
};

} // namespace

SpeakerGroup::SpeakerGroup(int index, QWidget* parent)
    : QWidget(parent)
    , m_index(index)
{
    setObjectName(QStringLiteral("SpeakerGroup"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

int SpeakerGroup::groupOfRole(int role)
{
    return role >= 0 && role < int(std::size(RoleGroups)) ? RoleGroups[role] : -1;
}

QPoint SpeakerGroup::designAnchor(int index)
{
    return index >= 0 && index < Count ? Anchors[index] : QPoint();
}

SpeakerGroup::Direction SpeakerGroup::direction() const
{
    if ((m_index >= 0 && m_index <= 2) || (m_index >= 6 && m_index <= 8) || m_index == 12)
        return Leftwards;
    return m_index == 13 ? Below : Rightwards;
}

void SpeakerGroup::addMember(Speaker* speaker)
{
    if (!speaker)
        return;
    if (!m_members.contains(speaker))
        m_members.append(speaker);
    speaker->setGroup(this);
    show();
}

void SpeakerGroup::removeMember(Speaker* speaker)
{
    m_members.removeAll(speaker);
    if (speaker && speaker->group() == this)
        speaker->setGroup(nullptr);
    if (m_members.isEmpty())
        hide();
}

void SpeakerGroup::layoutMembers()
{
    const QPoint design = designAnchor(m_index);
    const QRect anchor(UiScale::w(design.x()), UiScale::h(design.y()), UiScale::w(AnchorSide),
                       UiScale::h(AnchorSide));
    setGeometry(anchor);

    const int width = UiScale::w(SpeakerWidth);
    const int height = UiScale::h(SpeakerHeight);
    const int gap = UiScale::w(Gap);
    const int count = m_members.size();
    for (int i = 0; i < count; ++i) {
        QRect r(0, anchor.top(), width, height);
        switch (direction()) {
        case Leftwards:
            r.moveRight(anchor.left() - gap - i * width - 1);
            break;
        case Rightwards:
            r.moveLeft(anchor.right() + 1 + gap + i * width);
            break;
        case Below:
            r.moveLeft(anchor.center().x() + 1 - count * width / 2 + i * width);
            r.moveTop(anchor.bottom() + 1 + UiScale::h(BelowGap));
            break;
        }
        m_members.at(i)->setGeometry(r);
    }
}

void SpeakerGroup::paintEvent(QPaintEvent*)
{
    static const QString pictures[] = {QStringLiteral("://images/speaker-left.png"),
                                       QStringLiteral("://images/speaker-down.png"),
                                       QStringLiteral("://images/speaker-right.png")};
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), QImage(pictures[direction()]));
}
