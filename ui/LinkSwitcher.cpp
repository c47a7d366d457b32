/*
 * Keeps the link state in the checkable button alone and derives the look of the whole switch from
 * it in refreshState(). A click goes through doBtnClicked(), which announces the change and then
 * restyles, while setLinked() only restyles. There is no layout: resizeEvent() places the labels
 * and the button as fractions of the frame.
 */
#include "ui/LinkSwitcher.h"

#include "widgets/Repolish.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

LinkSwitcher::LinkSwitcher(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("LinkSwitcher"));
    m_left = new QLabel(this);
    m_left->setObjectName(QStringLiteral("LinkLeft"));
    m_left->setAlignment(Qt::AlignCenter);
    m_right = new QLabel(this);
    m_right->setObjectName(QStringLiteral("LinkRight"));
    m_right->setAlignment(Qt::AlignCenter);
    m_button = new QPushButton(this);
    m_button->setObjectName(QStringLiteral("LinkButton"));
    m_button->setCheckable(true);
    m_button->setFocusPolicy(Qt::NoFocus);
    connect(m_button, &QPushButton::clicked, this, &LinkSwitcher::doBtnClicked);
    refreshState();
}

void LinkSwitcher::setTexts(const QString& left, const QString& right)
{
    m_left->setText(left);
    m_right->setText(right);
}

void LinkSwitcher::setLinked(bool linked)
{
    // setChecked() does not emit clicked(), so doBtnClicked() stays out of it and no
    // stateChanged() follows.
    m_button->setChecked(linked);
    refreshState();
}

bool LinkSwitcher::isLinked() const
{
    return m_button->isChecked();
}

void LinkSwitcher::doBtnClicked()
{
    // The button already holds the new state here. Refreshing afterwards means that a listener
    // which sets the link back is also reflected in the final look.
    emit stateChanged();
    refreshState();
}

void LinkSwitcher::refreshState()
{
    // Linked numbers show as disabled labels, which the style sheet paints white.
    const bool linked = m_button->isChecked();
    m_left->setEnabled(!linked);
    m_right->setEnabled(!linked);
    setProperty("State", linked ? QStringLiteral("1") : QStringLiteral("0"));
    // Qt does not apply style sheet rules again when a property they key on changes, so each
    // widget has to be polished anew.
    for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(m_left),
                       static_cast<QWidget*>(m_right), static_cast<QWidget*>(m_button)})
        repolish(w);
    update();
}

void LinkSwitcher::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    // The numbers are styled labels, which keep the font of their first polish unless given
    // the switch's font (scaled with the window) in so many words.
    if (event->type() == QEvent::FontChange) {
        QFont bold = font();
        bold.setBold(true);
        m_left->setFont(bold);
        m_right->setFont(bold);
    }
}

void LinkSwitcher::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    const QRect r = rect();
    // In a 200 by 55 frame the squares are 41 wide and inset by 11. The left label ends at 52, the
    // right one starts at 148, and the button is centred in the 96 between them, at 52 + 27 = 79.
    const int s = int(0.76 * r.height());
    const int inset = int(0.058 * r.width());
    const int top = int(0.12 * r.height() + r.top());
    m_left->setGeometry(r.left() + inset, top, s, s);
    m_right->setGeometry(r.right() - inset - s + 1, top, s, s);
    const int leftEnd = r.left() + inset + s;
    const int rightStart = r.right() - inset - s + 1;
    m_button->setGeometry(leftEnd + (rightStart - leftEnd - s) / 2, r.top(), s, s);
}

QSize LinkSwitcher::sizeHint() const
{
    const QSize label = m_left->sizeHint();
    // Room for three equal parts: label, button, label.
    return QSize(3 * label.width(), label.height());
}
