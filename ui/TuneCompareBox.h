#pragma once

#include "widgets/DialogContent.h"

#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The lines that tell a tune file from the live tune, as tuvo-cli diff prints them, above an OK
// button: one line per setting that differs, or a sentence saying there is none.
class TuneCompareBox : public DialogContent
{
    Q_OBJECT

public:
    // The heading names both tunes; lines empty: the tunes are the same.
    TuneCompareBox(const QString& heading, const QStringList& lines, QWidget* parent = nullptr);

    QSize dialogSize() const override;
    QStringList lines() const { return m_lines; }
    QString heading() const;
    QPushButton* okButton() const { return m_okBtn; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QStringList m_lines;
    QLabel* m_heading = nullptr;
    QPlainTextEdit* m_text = nullptr;
    QPushButton* m_okBtn = nullptr;
};
