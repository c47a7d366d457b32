#pragma once

#include "widgets/DialogContent.h"

#include <QPointer>

class DataManager;
class Dialog;
class QLabel;
class QPushButton;

// The about box: logo, the connected device's version, the fingerprint of the tune it carries,
// this program's version and build, and the brand. At most one exists; it keeps the device version current while it is open.
class AboutDialog : public DialogContent
{
    Q_OBJECT

public:
    // Shows the processor the facade is connected to, while the facade lives.
    explicit AboutDialog(const DataManager& dm, QWidget* parent = nullptr);
    ~AboutDialog() override;

    // The open about box, or null.
    static AboutDialog* instance();

    // The dialog that shows this box; once it closes, a new box may be opened.
    void setDialog(Dialog* dialog);

    QSize dialogSize() const override;

public slots:
    void doOkBtnClicked();
    void updateVersion();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QPointer<const DataManager> m_dm;
    QLabel* m_logo = nullptr;
    QLabel* m_version = nullptr;
    QLabel* m_fingerprint = nullptr;
    QLabel* m_programVersion = nullptr;
    QLabel* m_build = nullptr;
    QLabel* m_brand = nullptr;
    QPushButton* m_okBtn = nullptr;
};
