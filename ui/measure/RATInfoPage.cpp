/*
 * Stacks the speaker test and the scan panel, and makes room between them for a band editor it
 * borrows. The editor counts as held while this page is its parent, so moving it to another parent
 * is enough to end the loan, with no call back to this page.
 */
#include "ui/measure/RATInfoPage.h"

#include "eq/EQConfigPanel.h"
#include "ui/measure/FrequencyScanPanel.h"
#include "ui/measure/SpeakerTestPanel.h"

#include <QCoreApplication>
#include <QEvent>
#include <QVBoxLayout>

RATInfoPage::RATInfoPage(DataManager& dm, ConfigManger& config, QWidget* parent)
    : QFrame(parent)
{
    buildForm(dm, config);
    resizeContents();
}

void RATInfoPage::buildForm(DataManager& dm, ConfigManger& config)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("RATInfoPage_Style20"));
    resize(1073, 640);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);

    verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(2);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    auto framed = [](QFrame* f, const char* name) {
        f->setObjectName(QLatin1String(name));
        f->setFrameShape(QFrame::StyledPanel);
        f->setFrameShadow(QFrame::Raised);
    };
    m_pSpkTestPanel = new SpeakerTestPanel(dm, this);
    framed(m_pSpkTestPanel, "m_pSpkTestPanel");
    m_pFreqScanPanel = new FrequencyScanPanel(dm, config, this);
    framed(m_pFreqScanPanel, "m_pFreqScanPanel");
    // The heights are shared 7 to 10. With the editor in between at 6, the panels get 7 and 10
    // parts of 23.
    verticalLayout->addWidget(m_pSpkTestPanel, 7);
    verticalLayout->addWidget(m_pFreqScanPanel, 10);
    retranslateUi();
}

void RATInfoPage::retranslateUi()
{
    setWindowTitle(QCoreApplication::translate("RATInfoPage_Style20", "Frame"));
}

void RATInfoPage::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QFrame::changeEvent(event);
}

EQConfigPanel* RATInfoPage::eqConfig() const
{
    // The pointer may outlast the loan, so the current parent decides; an editor that has been
    // destroyed reads as null.
    return m_pEQCfgPanel && m_pEQCfgPanel->parentWidget() == this ? m_pEQCfgPanel.data() : nullptr;
}

void RATInfoPage::holdEqConfig(EQConfigPanel* editor)
{
    // An editor already in place is left alone rather than inserted a second time.
    if (!editor || eqConfig() == editor)
        return;
    m_pEQCfgPanel = editor;
    // Inserting into the layout makes this page the editor's parent, which is what eqConfig tests.
    verticalLayout->insertWidget(1, editor, 6);
    // A change of parent hides a widget, so it has to be shown again.
    editor->show();
}

void RATInfoPage::resizeContents()
{
    // The band editor is scaled by the home page, whose it is.
    m_pSpkTestPanel->resizeContents();
    m_pFreqScanPanel->resizeContents();
}
