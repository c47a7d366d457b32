/*
 * Shows delay proposals as a table and hands back the same list with each phase change set as
 * ticked. The constructor creates the widgets, and retranslate() fills in the translated texts and
 * the figures, then and after each language change. m_proposals, m_cells and m_phaseBoxes share
 * one index, the table row without its header, so they must stay equally long and in the same
 * order. confirm() wraps it all in a dialog and reads the ticks back only after OK.
 */
#include "ui/measure/DelayProposalBox.h"

#include "model/Acoustics.h"
#include "model/DataManager.h"
#include "widgets/Dialog.h"
#include "widgets/UiScale.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr int Columns = 5;   // channel, distance, delay now, proposed delay, polarity
// The last column. Those before it hold labels kept in m_cells; this one holds a check box or
// nothing.
constexpr int PhaseColumn = 4;

QLabel* cell(QWidget* parent, const char* name, Qt::Alignment align)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(align | Qt::AlignVCenter);
    return label;
}

} // namespace

DelayProposalBox::DelayProposalBox(const QList<DelayAlignment::Proposal>& proposals, QWidget* parent)
    : DialogContent(parent)
    , m_proposals(proposals)
{
    m_question = new QLabel(this);
    m_question->setObjectName(QStringLiteral("Question"));
    m_question->setWordWrap(true);
    m_question->setAlignment(Qt::AlignCenter);
    m_question->setFont(UiScale::font(12));

    auto* tableFrame = new QFrame(this);
    tableFrame->setObjectName(QStringLiteral("ProposalTable"));
    m_table = new QGridLayout(tableFrame);
    m_table->setContentsMargins(UiScale::w(10), UiScale::h(4), UiScale::w(10), UiScale::h(4));
    m_table->setHorizontalSpacing(UiScale::w(14));
    m_table->setVerticalSpacing(UiScale::h(2));
    for (int c = 0; c < Columns; ++c) {
        // Headers are aligned like the cells below them: channel and polarity to the left, the
        // three figures to the right.
        QLabel* header = cell(tableFrame, "Header", c == 0 || c == PhaseColumn ? Qt::AlignLeft : Qt::AlignRight);
        header->setFont(UiScale::font(11, true));
        m_table->addWidget(header, 0, c);
        m_headers << header;
    }
    // The header takes grid row 0, so proposal r sits in grid row r + 1.
    for (int r = 0; r < m_proposals.size(); ++r) {
        QList<QLabel*> row;
        // Only the empty labels are made here; retranslate() writes their texts, as the figures
        // depend on the locale.
        for (int c = 0; c < PhaseColumn; ++c) {
            QLabel* label = cell(tableFrame, c == 3 ? "Proposed" : "Cell", c == 0 ? Qt::AlignLeft : Qt::AlignRight);
            label->setFont(UiScale::font(12, c == 3));
            m_table->addWidget(label, r + 1, c);
            row << label;
        }
        m_cells << row;
        QCheckBox* phase = nullptr;
        const DelayAlignment::Proposal& p = m_proposals.at(r);
        if (p.changesPhase()) {
            phase = new QCheckBox(tableFrame);
            phase->setObjectName(QStringLiteral("Phase"));
            phase->setFont(UiScale::font(12, true));
            phase->setChecked(p.setPhase);
            // Holds figures and signs only, nothing to translate, so it is set once here and not
            // in retranslate().
            phase->setText(QStringLiteral("%1° → %2°").arg(p.currentPhase, 0, 'f', 0).arg(p.proposedPhase, 0, 'f', 0));
            m_table->addWidget(phase, r + 1, PhaseColumn);
        }
        // Null is appended too for a row without a phase change, so that the index stays the row:
        // if only the first and third of three proposals change it, the list is box, null, box.
        m_phaseBoxes << phase;
    }

    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("Note"));
    m_note->setWordWrap(true);
    m_note->setAlignment(Qt::AlignCenter);
    m_note->setFont(UiScale::font(10));

    m_okBtn = new QPushButton(this);
    m_cancelBtn = new QPushButton(this);
    QHBoxLayout* buttons = okCancelRow(m_okBtn, m_cancelBtn);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(UiScale::w(16), UiScale::h(6), UiScale::w(16), UiScale::h(12));
    layout->setSpacing(UiScale::h(8));
    layout->addWidget(m_question);
    layout->addWidget(tableFrame, 0, Qt::AlignHCenter);
    layout->addWidget(m_note);
    layout->addStretch(1);
    layout->addLayout(buttons);

    // Writes into the header, cell, note and button widgets, so all of them must exist by now.
    retranslate();
    // confirm() takes 0 for a yes and any other number for a no, so Cancel sends 1.
    connect(m_okBtn, &QPushButton::clicked, this, [this] { emit closeRequest(0); });
    connect(m_cancelBtn, &QPushButton::clicked, this, [this] { emit closeRequest(1); });
}

bool DelayProposalBox::confirm(QList<DelayAlignment::Proposal>& proposals)
{
    auto* content = new DelayProposalBox(proposals);
    Dialog dialog(content, tr("Apply delays"));
    // 0 means confirmed.
    if (dialog.run() != 0)
        return false;
    // Read while the dialog that was given the content is still alive. On a refusal the caller's
    // list is left as it was.
    proposals = content->proposals();
    return true;
}

QList<DelayAlignment::Proposal> DelayProposalBox::proposals() const
{
    QList<DelayAlignment::Proposal> out = m_proposals;
    for (int r = 0; r < out.size(); ++r) {
        // A row without a box keeps the setPhase its proposal came with.
        if (const QCheckBox* box = m_phaseBoxes.value(r))
            out[r].setPhase = box->isChecked();
    }
    return out;
}

QSize DelayProposalBox::dialogSize() const
{
    // Each proposal adds 20 to a base height of 212, so five make 312. The numbers are not passed
    // through UiScale here.
    return QSize(540, 212 + 20 * int(m_proposals.size()));
}

QList<QStringList> DelayProposalBox::rows() const
{
    QList<QStringList> out;
    QStringList header;
    for (const QLabel* h : m_headers)
        header << h->text();
    out << header;
    for (int r = 0; r < m_cells.size(); ++r) {
        QStringList texts;
        for (const QLabel* c : m_cells.at(r))
            texts << c->text();
        const QCheckBox* phase = m_phaseBoxes.value(r);
        // A row without a box gets an empty text, so that each row has as many entries as the
        // header.
        texts << (phase ? (phase->isChecked() ? QStringLiteral("[x] ") : QStringLiteral("[ ] ")) + phase->text() : QString());
        out << texts;
    }
    return out;
}

void DelayProposalBox::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    DialogContent::changeEvent(event);
}

void DelayProposalBox::retranslate()
{
    // Made anew on each call, so the figures follow the default locale of the moment.
    const QLocale locale;
    m_question->setText(tr("Set these output delays, so that the sound of every speaker found arrives at the "
                           "listening position together?"));
    const QStringList headers = {tr("Channel"), tr("Distance"), tr("Delay now"), tr("Proposed"), tr("Polarity")};
    for (int c = 0; c < Columns; ++c)
        m_headers[c]->setText(headers.at(c));
    bool limited = false;
    for (int r = 0; r < m_proposals.size(); ++r) {
        const DelayAlignment::Proposal& p = m_proposals.at(r);
        // One limited row is enough to bring in the footnote that explains the star.
        limited = limited || p.limited;
        const QList<QLabel*>& row = m_cells.at(r);
        // Channels are counted from 0 inside and from 1 on screen: channel 0 reads CH1.
        row[0]->setText(QStringLiteral("CH%1").arg(p.channel + 1));
        row[1]->setText(tr("%1 m").arg(locale.toString(p.distanceM, 'f', 2)));
        row[2]->setText(tr("%1 ms").arg(locale.toString(p.currentMs, 'f', 2)));
        row[3]->setText(tr("%1 ms").arg(locale.toString(p.proposedMs, 'f', 2)) + (p.limited ? QStringLiteral(" *") : QString()));
    }
    QString note = tr("Each distance was measured through the channel's delay now; the speaker farthest away "
                      "plays at once (sound at %1 m/s). Channels without a speaker found keep their delays.")
                       .arg(locale.toString(acoustics::SpeedOfSoundMps, 'f', 0));
    // The list holds null for rows without a phase change, so its length alone does not tell
    // whether there is a box to explain.
    if (std::any_of(m_phaseBoxes.cbegin(), m_phaseBoxes.cend(), [](const QCheckBox* b) { return b != nullptr; }))
        note += QLatin1Char('\n') + tr("A ticked polarity sets the output phase as the test heard the speaker.");
    if (limited)
        note += QLatin1Char('\n') + tr("* Longer than the longest delay, %1 ms.").arg(locale.toString(DataManager::delayMax, 'f', 0));
    m_note->setText(note);
    m_okBtn->setText(tr("OK"));
    m_cancelBtn->setText(tr("Cancel"));
    // When confirm() constructs the box it is not in a dialog yet, so the cast gives null and
    // confirm() passes the title itself. This line serves later language changes.
    if (auto* dialog = qobject_cast<Dialog*>(window()))
        dialog->setTitle(tr("Apply delays"));
}
