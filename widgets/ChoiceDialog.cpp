/*
 * Shows a question above a centred row of buttons and turns the click into an index. A click emits
 * closeRequest() with an offset result, the hosting Dialog ends with that result, and ask()
 * converts it back for its caller.
 */
#include "widgets/ChoiceDialog.h"

#include "widgets/Dialog.h"
#include "widgets/UiScale.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// Answers end the dialog with their index above this; the close button and Escape end it with
// 1, which is no answer.
constexpr int FirstAnswer = 100;

} // namespace

ChoiceDialog::ChoiceDialog(const QString& question, const QStringList& answers, QWidget* parent)
    : DialogContent(parent)
{
    m_label = new QLabel(question, this);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    m_label->setFont(UiScale::font(12));

    auto* row = new QHBoxLayout;
    row->addStretch();
    for (int i = 0; i < answers.size(); ++i) {
        auto* button = new QPushButton(answers.at(i), this);
        button->setFont(UiScale::font(12));
        button->setMinimumSize(UiScale::w(90), UiScale::h(25));
        if (i > 0)
            row->addSpacing(UiScale::w(12));
        row->addWidget(button);
        // Answers are told apart by their place in the row.
        connect(button, &QPushButton::clicked, this, [this, i] { emit closeRequest(FirstAnswer + i); });
        m_buttons.append(button);
    }
    row->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(UiScale::w(12), UiScale::h(8), UiScale::w(12), UiScale::h(12));
    layout->addWidget(m_label, 1);
    layout->addLayout(row);
}

int ChoiceDialog::ask(const QString& title, const QString& question, const QStringList& answers)
{
    Dialog dialog(new ChoiceDialog(question, answers), title);
    // The dialog lives on the stack here, so it must not delete itself when it closes.
    dialog.setAttribute(Qt::WA_DeleteOnClose, false);
    int answer = -1;
    connect(&dialog, &QDialog::finished, &dialog, [&answer, &answers](int r) {
        // With three answers, the second button ends the dialog with 101 and gives 1; the close
        // button's 1 lies below the range and gives -1.
        answer = r >= FirstAnswer && r < FirstAnswer + answers.size() ? r - FirstAnswer : -1;
    });
    dialog.exec();
    return answer;
}

QSize ChoiceDialog::dialogSize() const
{
    // Width grows with the buttons: three need 40 + 330 = 370 and get the minimum of 400, four get
    // 480.
    return QSize(qMax(400, 40 + 110 * int(m_buttons.size())), 190);
}

QString ChoiceDialog::question() const
{
    return m_label->text();
}
