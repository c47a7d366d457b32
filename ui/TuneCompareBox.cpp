/*
 * Shows a heading, a block of read-only text and an OK button as the content of a dialog. The
 * constructor builds the widgets and keeps the lines, and retranslate() fills in the text, both at
 * the start and after each language change. The OK button closes nothing itself: it emits
 * closeRequest(0) for the surrounding dialog.
 */
#include "ui/TuneCompareBox.h"

#include "widgets/UiScale.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

TuneCompareBox::TuneCompareBox(const QString& heading, const QStringList& lines, QWidget* parent)
    : DialogContent(parent)
    , m_lines(lines)
{
    m_heading = new QLabel(heading, this);
    m_heading->setObjectName(QStringLiteral("CompareHeading"));
    m_heading->setWordWrap(true);
    m_heading->setFont(UiScale::font(12, true));
    // Read-only text rather than a list: the lines can be selected and copied into a note.
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("CompareLines"));
    m_text->setReadOnly(true);
    m_text->setFont(UiScale::font(12));
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_okBtn = new QPushButton(this);
    m_okBtn->setFont(UiScale::font(12));
    m_okBtn->setFixedSize(UiScale::w(90), UiScale::h(25));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_okBtn);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(UiScale::w(12), UiScale::h(8), UiScale::w(12), UiScale::h(12));
    layout->setSpacing(UiScale::h(8));
    layout->addWidget(m_heading);
    layout->addWidget(m_text, 1);
    layout->addLayout(buttons);

    // Has to follow the creation of the text field and the button, since it writes to both.
    retranslate();
    connect(m_okBtn, &QPushButton::clicked, this, [this] { emit closeRequest(0); });
}

QSize TuneCompareBox::dialogSize() const
{
    return QSize(620, 420);
}

QString TuneCompareBox::heading() const
{
    return m_heading->text();
}

void TuneCompareBox::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    DialogContent::changeEvent(event);
}

void TuneCompareBox::retranslate()
{
    // The whole text is set again because the sentence for an empty list is translated. The lines
    // and the heading stay in the language they were passed in.
    m_text->setPlainText(m_lines.isEmpty() ? tr("The tunes are the same.") : m_lines.join(QLatin1Char('\n')));
    m_okBtn->setText(tr("OK"));
}
