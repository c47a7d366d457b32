/*
 * Frames one content panel with a title strip and decides when the window may close. The close
 * button, Escape and the content's closeRequest() all lead to closeDialog(int), which asks
 * closable() before it calls done(). The content's stateChanged() only refreshes the close button.
 * Mouse handlers move the window, since it has no system frame to drag.
 */
#include "widgets/Dialog.h"

#include "widgets/DialogContent.h"
#include "widgets/UiScale.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

Dialog::Dialog(DialogContent* content, const QString& title, QWidget* parent)
    : QDialog(parent)
    , m_content(content)
{
    // The default suits dialogs created with new; one on the stack must switch this off before it
    // closes.
    setAttribute(Qt::WA_DeleteOnClose);
    // A parentless sub-window is made a top-level window by the toolkit; with a parent it would
    // be embedded in the parent instead, so a parented dialog stays a dialog window.
    setWindowFlags(Qt::FramelessWindowHint | (parent ? Qt::Dialog : Qt::SubWindow));
    setWindowModality(Qt::ApplicationModal);

    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("DialogTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setFixedHeight(UiScale::h(32));
    m_title->setFont(UiScale::font(14));

    m_closeBtn = new QPushButton(this);
    m_closeBtn->setObjectName(QStringLiteral("DialogClose"));
    m_closeBtn->setFixedSize(UiScale::w(20), UiScale::h(20));
    m_closeBtn->setIcon(QIcon(QStringLiteral("://images/window-close.png")));
    m_closeBtn->setIconSize(QSize(UiScale::w(24), UiScale::h(24)));
    m_closeBtn->setFocusPolicy(Qt::NoFocus);

    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(0, 0, UiScale::w(10), 0);
    titleRow->addWidget(m_title, 1);
    titleRow->addWidget(m_closeBtn, 0);

    auto* mainLayout = new QVBoxLayout(this);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->addLayout(titleRow);
    // Adding the content to the layout makes it a child of the dialog, which then deletes it.
    mainLayout->addWidget(m_content, 1);

    m_closeBtn->setVisible(m_content->closable());
    const QSize design = m_content->dialogSize();
    // The size is read once, here, so the content must already know its dialogSize() when it is
    // passed in.
    setFixedSize(UiScale::w(design.width()), UiScale::h(design.height()));

    // The click takes the overload without arguments and ends with 1, while a close request
    // carries its own result.
    connect(m_closeBtn, &QPushButton::clicked, this, qOverload<>(&Dialog::closeDialog));
    connect(m_content, &DialogContent::closeRequest, this, qOverload<int>(&Dialog::closeDialog));
    connect(m_content, &DialogContent::stateChanged, this, &Dialog::syncState);
}

void Dialog::setTitle(const QString& title)
{
    m_title->setText(title);
}

QString Dialog::title() const
{
    return m_title->text();
}

int Dialog::run()
{
    // Without this the dialog would be deleted on closing, while the caller still holds it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    int result = 1;
    connect(this, &QDialog::finished, this, [&result](int r) { result = r; });
    exec();
    return result;
}

void Dialog::closeDialog(int r)
{
    // A request made while the content is not closable is dropped, not kept for later.
    if (m_content->closable())
        done(r);
}

void Dialog::closeDialog()
{
    closeDialog(1);
}

void Dialog::syncState()
{
    m_closeBtn->setVisible(m_content->closable());
}

void Dialog::reject()
{
    // Replaces the base behaviour, which would end the dialog without asking the content.
    closeDialog(1);
}

void Dialog::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);

    const QRect label = m_title->geometry();
    QLinearGradient gradient(0, label.top(), 0, label.bottom());
    gradient.setColorAt(0.0, QColor(69, 69, 69));
    gradient.setColorAt(0.62, QColor(43, 42, 42));
    gradient.setColorAt(0.67, QColor(33, 33, 33));
    gradient.setColorAt(1.0, QColor(0, 0, 0));
    QPainter painter(this);
    // Painted over the full width, because the title label ends before the close button.
    painter.fillRect(QRect(0, 0, width(), label.height()), gradient);
    // A thin accent line closes the strip off from the content.
    painter.fillRect(QRect(0, label.height() - 1, width(), 1), QColor(135, 4, 229));
}

void Dialog::mousePressEvent(QMouseEvent* event)
{
    m_pressPos = event->position().toPoint();
    QDialog::mousePressEvent(event);
}

void Dialog::mouseMoveEvent(QMouseEvent* event)
{
    // Only a press on the title strip drags the dialog.
    if (m_pressPos.isNull() || !m_title->geometry().contains(m_pressPos))
        return;
    // Keeps the grabbed point under the cursor: pressed at (40, 10) with the cursor now at (500,
    // 300), the window goes to (460, 290).
    move(event->globalPosition().toPoint() - m_pressPos);
}

void Dialog::mouseReleaseEvent(QMouseEvent* event)
{
    // A null point means that no drag is under way.
    m_pressPos = QPoint();
    QDialog::mouseReleaseEvent(event);
}
