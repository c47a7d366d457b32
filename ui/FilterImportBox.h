#pragma once

#include "dsp/FilterList.h"
#include "model/DataManager.h"
#include "widgets/DialogContent.h"

#include <QList>
#include <QVector>

class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidget;

// The preview of a filter list before anything is sent: every line of the file with what
// became of it (taken, changed, crossover, refused, ignored) and why, the channel it goes to
// (the selected one, or all linked ones when ticked), the preamp as an output gain change and
// the crossovers the model offers, each unticked until the installer ticks it.
class FilterImportBox : public DialogContent
{
    Q_OBJECT

public:
    struct Choice {
        QVector<int> channels;   // empty when declined
        DataManager::FilterImport import;
    };

    FilterImportBox(const QString& fileName, const filterlist::Result& list, int selected, const QVector<int>& linked,
                    QWidget* parent = nullptr);

    // Asks in an application-modal dialog and waits: what to write at OK, nothing otherwise.
    static Choice ask(const QString& fileName, const filterlist::Result& list, int selected, const QVector<int>& linked);

    Choice choice() const;
    QSize dialogSize() const override;
    QString title() const;

    QTreeWidget* lines() const { return m_lines; }
    QLabel* summary() const { return m_summary; }
    QCheckBox* linkedBox() const { return m_linked; }
    QCheckBox* preampBox() const { return m_preamp; }
    const QList<QCheckBox*>& crossoverBoxes() const { return m_crossovers; }
    QPushButton* okButton() const { return m_okBtn; }
    QPushButton* cancelButton() const { return m_cancelBtn; }

    // What the preview calls a line's class.
    static QString kindText(filterlist::LineKind kind);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void syncOk();

    QString m_fileName;
    filterlist::Result m_list;
    int m_selected;
    QVector<int> m_linkedChannels;
    QLabel* m_summary = nullptr;
    QTreeWidget* m_lines = nullptr;
    QLabel* m_target = nullptr;
    QCheckBox* m_linked = nullptr;
    QCheckBox* m_preamp = nullptr;
    QList<QCheckBox*> m_crossovers;
    QPushButton* m_okBtn = nullptr;
    QPushButton* m_cancelBtn = nullptr;
};
