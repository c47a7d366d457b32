/*
 * Builds the about box and keeps its texts current. The constructor lays out the labels and fills
 * them through retranslate, which calls updateVersion for the two lines that depend on the device.
 * After that, signals from the DataManager refresh those two lines, while a language change
 * rewrites all the text. A file-level pointer records the current box: the constructor sets it,
 * and closing or destroying the box clears it.
 */
#include "ui/AboutDialog.h"

#include "ui/BuildInfo.h"
#include "model/DataManager.h"
#include "widgets/Dialog.h"
#include "widgets/UiScale.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#ifndef TUVO_VERSION
// Used only when the build does not define TUVO_VERSION itself.
#define TUVO_VERSION "V2.0.74"
#endif

namespace {
// Does not own the box. It goes back to null as soon as the dialog finishes, which can be before
// the box is deleted.
AboutDialog* g_about = nullptr;
}

AboutDialog::AboutDialog(const DataManager& dm, QWidget* parent)
    : DialogContent(parent)
    , m_dm(&dm)
{
    g_about = this;

    m_logo = new QLabel(this);
    m_logo->setObjectName(QStringLiteral("AboutLogo"));
    m_logo->setPixmap(QPixmap(QStringLiteral("://images/about-logo.png")));
    m_logo->setScaledContents(true);
    m_logo->setFixedSize(UiScale::w(100), UiScale::w(120));

    m_version = new QLabel(this);
    m_fingerprint = new QLabel(this);
    m_fingerprint->setObjectName(QStringLiteral("AboutFingerprint"));
    // Read out to the customer or copied into a note.
    m_fingerprint->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_programVersion = new QLabel(this);
    m_build = new QLabel(this);
    m_brand = new QLabel(this);
    for (QLabel* label : {m_version, m_fingerprint, m_programVersion, m_build, m_brand})
        label->setFont(UiScale::font(12));

    m_okBtn = new QPushButton(this);
    m_okBtn->setFont(UiScale::font(13));
    m_okBtn->setFixedSize(UiScale::w(90), UiScale::h(25));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_okBtn);
    buttons->addStretch();

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(UiScale::w(9), 0, UiScale::w(9), UiScale::h(16));
    // The logo spans rows 0 to 5 of column 0. Column 1 holds nothing and is only a gap, so the
    // texts start in column 2. Row 5 is empty too and stretches to push the button row down.
    grid->addWidget(m_logo, 0, 0, 6, 1);
    grid->addWidget(m_version, 0, 2);
    grid->addWidget(m_fingerprint, 1, 2);
    grid->addWidget(m_programVersion, 2, 2);
    grid->addWidget(m_build, 3, 2);
    grid->addWidget(m_brand, 4, 2);
    grid->addLayout(buttons, 6, 0, 1, 3);
    grid->setColumnMinimumWidth(1, UiScale::w(20));
    grid->setRowStretch(0, 1);
    grid->setRowStretch(3, 1);
    grid->setRowStretch(5, 1);

    // Needs every label and the button to exist, since it sets text on all of them.
    retranslate();
    connect(m_okBtn, &QPushButton::clicked, this, &AboutDialog::doOkBtnClicked);
    connect(&dm, &DataManager::connectStateChanged, this, &AboutDialog::updateVersion);
    connect(&dm, &DataManager::dspParamLoaded, this, &AboutDialog::updateVersion);
}

AboutDialog::~AboutDialog()
{
    // A closed box can be destroyed after a newer one has registered itself. Without this test the
    // old box would wipe out the pointer to the new one.
    if (g_about == this)
        g_about = nullptr;
}

AboutDialog* AboutDialog::instance()
{
    return g_about;
}

void AboutDialog::setDialog(Dialog* dialog)
{
    // A closed box is only waiting to be deleted: Help may open a new one right away.
    connect(dialog, &QDialog::finished, this, [this] {
        if (g_about == this)
            g_about = nullptr;
    });
}

QSize AboutDialog::dialogSize() const
{
    return QSize(400, 232);
}

void AboutDialog::doOkBtnClicked()
{
    emit closeRequest(0);
}

void AboutDialog::updateVersion()
{
    // The box is a window of its own: the facade may go (the window built for another model)
    // while it is open.
    const DataManager* dm = m_dm;
    // With the facade gone, the version line reads as disconnected and the fingerprint becomes a
    // dash, so no stale device data stays on screen.
    m_version->setText(dm ? dm->versionText()
                          : QCoreApplication::translate("DSPDevice", "DSP Version: ")
                                + QCoreApplication::translate("DSPDevice", "disconnected"));
    m_fingerprint->setText(tr("Tune fingerprint: %1").arg(dm ? dm->fingerprint() : QStringLiteral("-")));
}

void AboutDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    DialogContent::changeEvent(event);
}

void AboutDialog::retranslate()
{
    updateVersion();
    m_programVersion->setText(tr("PC SW Version: %1").arg(QStringLiteral(TUVO_VERSION)));
    m_build->setText(tr("Built in %1").arg(QString::fromLatin1(buildStamp())));
    m_brand->setText(tr("Orvik DSP Audio"));
    m_okBtn->setText(tr("OK"));
    // The cast gives null while the box is not inside a Dialog, and the title is then left alone.
    if (auto* dialog = qobject_cast<Dialog*>(window()))
        dialog->setTitle(tr("About"));
}
