/*
 * Builds the question's label and buttons and turns a click into a result code. confirm() puts the
 * content in a Dialog and runs it; the buttons emit closeRequest() with 0 for OK or 1 for Cancel,
 * and the code that run() returns becomes the answer.
 */
#include "widgets/OptionDialog.h"

#include "widgets/Dialog.h"
#include "widgets/UiScale.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QPushButton>

OptionDialog::OptionDialog(const QString& question, QWidget* parent)
    : DialogContent(parent)
    , m_question(question)
{
    m_label = new QLabel(question, this);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    m_label->setFont(UiScale::font(12));

    m_okBtn = new QPushButton(this);
    m_cancelBtn = new QPushButton(this);
    QHBoxLayout* buttons = okCancelRow(m_okBtn, m_cancelBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label, 1);
    layout->addLayout(buttons);

    // Sets the button texts, so both buttons must exist by now.
    retranslate();
    connect(m_okBtn, &QPushButton::clicked, this, &OptionDialog::doOkBtnClicked);
    connect(m_cancelBtn, &QPushButton::clicked, this, &OptionDialog::doCancelBtnClicked);
}

bool OptionDialog::confirm(const QString& question)
{
    Dialog dialog(new OptionDialog(question), tr("Notice"));
    // 0 means confirmed.
    return dialog.run() == 0;
}

QSize OptionDialog::dialogSize() const
{
    return QSize(360, 190);
}

void OptionDialog::doOkBtnClicked()
{
    emit closeRequest(0);
}

void OptionDialog::doCancelBtnClicked()
{
    emit closeRequest(1);
}

void OptionDialog::changeEvent(QEvent* event)
{
    // The buttons and title follow a language change; the question keeps the text it was given.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    DialogContent::changeEvent(event);
}

void OptionDialog::retranslate()
{
    m_okBtn->setText(tr("OK"));
    m_cancelBtn->setText(tr("Cancel"));
    // Without a Dialog around the content, as during construction in confirm(), the cast gives
    // null and the title is left alone.
    if (auto* dialog = qobject_cast<Dialog*>(window()))
        dialog->setTitle(tr("Notice"));
}
