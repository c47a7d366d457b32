#include "widgets/MsgBox.h"

#include "widgets/Dialog.h"
#include "widgets/UiScale.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {
MsgBox* g_msgBox = nullptr;
std::function<void()> g_cancelAction;
}

MsgBox::MsgBox()
{
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);

    m_label = new QLabel(this);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    m_label->setFont(UiScale::font(12));

    m_okBtn = new QPushButton(this);
    m_okBtn->setFont(UiScale::font(13));
    m_okBtn->setFixedSize(UiScale::w(90), UiScale::h(25));

    m_cancelBtn = new QPushButton(this);
    m_cancelBtn->setObjectName(QStringLiteral("CancelButton"));
    m_cancelBtn->setFont(UiScale::font(13));
    m_cancelBtn->setFixedSize(UiScale::w(90), UiScale::h(25));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_okBtn);
    buttons->addWidget(m_cancelBtn);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(UiScale::w(9), 0, UiScale::w(9), UiScale::h(16));
    layout->addWidget(m_label, 1);
    layout->addLayout(buttons);

    retranslate();
    connect(m_okBtn, &QPushButton::clicked, this, &MsgBox::closeBox);
    connect(m_timer, &QTimer::timeout, this, &MsgBox::doAutoClose);
    connect(m_cancelBtn, &QPushButton::clicked, this, &MsgBox::doCancel);
    syncCancel();
}

MsgBox::~MsgBox()
{
    if (g_msgBox == this)
        g_msgBox = nullptr;
}

MsgBox* MsgBox::instance()
{
    return g_msgBox;
}

void MsgBox::showMsg(const QString& text, const QString& title, bool showOk)
{
    if (!g_msgBox) {
        auto* box = new MsgBox;
        box->m_dialog = new Dialog(box, title);
        // Once closed, the box is on its way out: the next message gets a new one at once
        // instead of being shown by a box that is about to be deleted.
        connect(box->m_dialog, &QDialog::finished, box, [box] {
            if (g_msgBox == box)
                g_msgBox = nullptr;
        });
        g_msgBox = box;
    }
    MsgBox* box = g_msgBox;
    if (box->m_lasting)
        return;
    box->m_defaultTitle = title.isEmpty();
    box->m_dialog->setTitle(box->m_defaultTitle ? tr("Notice") : title);
    box->m_label->setText(text);
    box->m_okBtn->setVisible(showOk);
    box->syncCancel();
    emit box->stateChanged();
    box->m_timer->stop();
    box->m_dialog->show();
}

void MsgBox::closeAfter(int ms)
{
    if (g_msgBox && !g_msgBox->m_lasting)
        g_msgBox->m_timer->start(qMax(0, ms));
}

void MsgBox::closeMsg()
{
    if (g_msgBox && !g_msgBox->m_lasting)
        g_msgBox->closeBox();
}

void MsgBox::showResult(const QString& text)
{
    showMsg(text, QString(), true);
    if (g_msgBox)
        g_msgBox->m_lasting = true;
}

void MsgBox::setCancelAction(std::function<void()> action)
{
    g_cancelAction = std::move(action);
    if (g_msgBox) {
        g_msgBox->syncCancel();
        emit g_msgBox->stateChanged();
    }
}

bool MsgBox::isCancelShown() const
{
    return !m_cancelBtn->isHidden();
}

void MsgBox::syncCancel()
{
    m_cancelBtn->setVisible(bool(g_cancelAction) && !m_lasting);
}

void MsgBox::doCancel()
{
    // The action may show a question and replace this box's text: take a copy first.
    const std::function<void()> action = g_cancelAction;
    if (action)
        action();
}

bool MsgBox::cancelRequested()
{
    if (m_cancelBtn->isHidden())
        return false;
    doCancel();
    return true;
}

bool MsgBox::closable() const
{
    return !m_okBtn->isHidden();
}

QSize MsgBox::dialogSize() const
{
    return QSize(360, 190);
}

QString MsgBox::text() const
{
    return m_label->text();
}

bool MsgBox::isOkShown() const
{
    return !m_okBtn->isHidden();
}

void MsgBox::closeBox()
{
    emit closeRequest(1);
}

void MsgBox::doAutoClose()
{
    // The program asked for this close after its last message (any newer message stops the
    // timer), so it also ends a box the user cannot close: nothing is left on screen for good.
    if (m_dialog)
        m_dialog->done(1);
}

void MsgBox::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    DialogContent::changeEvent(event);
}

void MsgBox::retranslate()
{
    m_okBtn->setText(tr("OK"));
    m_cancelBtn->setText(tr("Cancel"));
    if (m_defaultTitle && m_dialog)
        m_dialog->setTitle(tr("Notice"));
}
