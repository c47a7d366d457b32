#include "ui/FilterImportBox.h"

#include "model/FilterFiles.h"
#include "model/TuneText.h"
#include "widgets/Dialog.h"
#include "widgets/UiScale.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace {

QColor kindColour(filterlist::LineKind kind)
{
    switch (kind) {
    case filterlist::LineKind::Taken:
        return QColor(0x1b, 0x7a, 0x2e);
    case filterlist::LineKind::Changed:
        return QColor(0xb0, 0x6a, 0x00);
    case filterlist::LineKind::Crossover:
        return QColor(0x2a, 0x5d, 0xb0);
    case filterlist::LineKind::Refused:
        return QColor(0xc0, 0x1c, 0x1c);
    case filterlist::LineKind::Ignored:
        break;
    }
    return QColor(0x80, 0x80, 0x80);
}

} // namespace

FilterImportBox::FilterImportBox(const QString& fileName, const filterlist::Result& list, int selected,
                                 const QVector<int>& linked, QWidget* parent)
    : DialogContent(parent)
    , m_fileName(fileName)
    , m_list(list)
    , m_selected(selected)
    , m_linkedChannels(linked)
{
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("Summary"));
    m_summary->setWordWrap(true);
    m_summary->setFont(UiScale::font(12));

    m_lines = new QTreeWidget(this);
    m_lines->setObjectName(QStringLiteral("Lines"));
    m_lines->setColumnCount(4);
    m_lines->setRootIsDecorated(false);
    m_lines->setFont(UiScale::font(11));
    m_lines->setSelectionMode(QAbstractItemView::NoSelection);
    m_lines->setFocusPolicy(Qt::NoFocus);
    for (const filterlist::Line& line : m_list.lines) {
        auto* item = new QTreeWidgetItem(m_lines);
        item->setText(0, QString::number(line.number));
        item->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(2, line.text.simplified());
        item->setText(3, line.reason);
        item->setToolTip(3, line.reason);   // long reasons are cut at the column's edge
        item->setForeground(1, kindColour(line.kind));
        item->setData(1, Qt::UserRole, int(line.kind));
    }

    m_target = new QLabel(this);
    m_target->setObjectName(QStringLiteral("Target"));
    m_target->setFont(UiScale::font(12));
    m_linked = new QCheckBox(this);
    m_linked->setObjectName(QStringLiteral("Linked"));
    m_linked->setFont(UiScale::font(12));
    m_linked->setVisible(m_linkedChannels.size() > 1);
    m_preamp = new QCheckBox(this);
    m_preamp->setObjectName(QStringLiteral("Preamp"));
    m_preamp->setFont(UiScale::font(12));
    m_preamp->setVisible(bool(m_list.preamp));
    connect(m_linked, &QCheckBox::toggled, this, &FilterImportBox::syncOk);

    auto* options = new QVBoxLayout();
    options->setSpacing(UiScale::h(2));
    options->addWidget(m_target);
    options->addWidget(m_linked);
    options->addWidget(m_preamp);
    for (int i = 0; i < m_list.crossovers.size(); ++i) {
        auto* box = new QCheckBox(this);
        box->setObjectName(QStringLiteral("Crossover"));
        box->setFont(UiScale::font(12));
        options->addWidget(box);
        m_crossovers << box;
        // One high-pass and one low-pass at most: ticking one unticks the other of its kind.
        connect(box, &QCheckBox::toggled, this, [this, i](bool on) {
            if (!on)
                return;
            for (int j = 0; j < m_crossovers.size(); ++j) {
                if (j != i && m_list.crossovers[j].highPass == m_list.crossovers[i].highPass)
                    m_crossovers[j]->setChecked(false);
            }
        });
    }

    m_okBtn = new QPushButton(this);
    m_cancelBtn = new QPushButton(this);
    QHBoxLayout* buttons = okCancelRow(m_okBtn, m_cancelBtn);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(UiScale::w(16), UiScale::h(6), UiScale::w(16), UiScale::h(12));
    layout->setSpacing(UiScale::h(8));
    layout->addWidget(m_summary);
    layout->addWidget(m_lines, 1);
    layout->addLayout(options);
    layout->addLayout(buttons);

    retranslate();
    syncOk();
    connect(m_okBtn, &QPushButton::clicked, this, [this] { emit closeRequest(0); });
    connect(m_cancelBtn, &QPushButton::clicked, this, [this] { emit closeRequest(1); });
}

FilterImportBox::Choice FilterImportBox::ask(const QString& fileName, const filterlist::Result& list, int selected,
                                             const QVector<int>& linked)
{
    auto* content = new FilterImportBox(fileName, list, selected, linked);
    Dialog dialog(content, content->title());
    return dialog.run() == 0 ? content->choice() : Choice();
}

FilterImportBox::Choice FilterImportBox::choice() const
{
    Choice out;
    if (m_list.isRefused())
        return out;
    // The crossovers ticked, in the order the file gives them.
    filterlist::Result ticked = m_list;
    ticked.crossovers.clear();
    for (int i = 0; i < m_crossovers.size(); ++i) {
        if (m_crossovers[i]->isChecked())
            ticked.crossovers << m_list.crossovers[i];
    }
    out.import = filterfiles::importOf(ticked, true, m_preamp->isChecked());
    const DataManager::FilterImport& i = out.import;
    if (i.bands.isEmpty() && !i.highPass && !i.lowPass && i.outputGainChange == 0.0)
        return out;
    out.channels = m_linked->isChecked() && m_linkedChannels.size() > 1 ? m_linkedChannels : QVector<int>{m_selected};
    return out;
}

QSize FilterImportBox::dialogSize() const
{
    return QSize(720, 460);
}

QString FilterImportBox::title() const
{
    return tr("Import Filters");
}

QString FilterImportBox::kindText(filterlist::LineKind kind)
{
    switch (kind) {
    case filterlist::LineKind::Taken:
        return tr("taken");
    case filterlist::LineKind::Changed:
        return tr("changed");
    case filterlist::LineKind::Crossover:
        return tr("crossover");
    case filterlist::LineKind::Refused:
        return tr("refused");
    case filterlist::LineKind::Ignored:
        break;
    }
    return tr("ignored");
}

void FilterImportBox::syncOk()
{
    // Enabled while there is something to write, whatever is ticked: the bands alone are enough.
    const bool bands = !m_list.bands.isEmpty() || !m_list.graphic.isEmpty();
    m_okBtn->setEnabled(!m_list.isRefused() && (bands || m_list.preamp || !m_list.crossovers.isEmpty()));
}

void FilterImportBox::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    DialogContent::changeEvent(event);
}

void FilterImportBox::retranslate()
{
    const auto count = [this](filterlist::LineKind kind) {
        return int(std::count_if(m_list.lines.cbegin(), m_list.lines.cend(),
                                 [kind](const filterlist::Line& l) { return l.kind == kind; }));
    };
    QString summary = tr("%1: %2 taken, %3 changed, %4 crossover, %5 refused, %6 ignored.")
                          .arg(m_fileName)
                          .arg(count(filterlist::LineKind::Taken))
                          .arg(count(filterlist::LineKind::Changed))
                          .arg(count(filterlist::LineKind::Crossover))
                          .arg(count(filterlist::LineKind::Refused))
                          .arg(count(filterlist::LineKind::Ignored));
    if (m_list.isRefused())
        summary += QLatin1Char(' ') + m_list.refusal + QLatin1Char(' ') + tr("Nothing can be written.");
    else
        summary += QLatin1Char(' ') + tr("The bands take the filters in file order; the bands left over go to 0 dB.");
    m_summary->setText(summary);
    m_lines->setHeaderLabels({tr("Line"), tr("Result"), tr("Text"), tr("Reason")});
    for (int i = 0; i < m_lines->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_lines->topLevelItem(i);
        item->setText(1, kindText(filterlist::LineKind(item->data(1, Qt::UserRole).toInt())));
    }
    m_lines->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_lines->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_lines->setColumnWidth(2, UiScale::w(300));
    m_target->setText(tr("Into %1").arg(tunetext::channelName(m_selected)));
    m_linked->setText(tr("All linked channels (%1)").arg(tunetext::channelList(m_linkedChannels)));
    if (m_list.preamp)
        m_preamp->setText(tr("Preamp %1 dB as an output gain change").arg(QString::number(*m_list.preamp, 'f', 1)));
    static const char* const families[] = {QT_TR_NOOP("Butterworth"), QT_TR_NOOP("Bessel"), QT_TR_NOOP("Linkwitz-Riley")};
    for (int i = 0; i < m_crossovers.size(); ++i) {
        const filterlist::Crossover& x = m_list.crossovers[i];
        const QString text = x.highPass ? tr("High-pass %1 Hz %2 dB/oct %3 as the crossover (line %4)")
                                        : tr("Low-pass %1 Hz %2 dB/oct %3 as the crossover (line %4)");
        m_crossovers[i]->setText(text.arg(x.frequency).arg(6 * x.order).arg(tr(families[x.family])).arg(x.line));
    }
    m_okBtn->setText(tr("OK"));
    m_cancelBtn->setText(tr("Cancel"));
    if (auto* dialog = qobject_cast<Dialog*>(window()))
        dialog->setTitle(title());
}
