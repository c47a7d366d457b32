#pragma once

#include "ui/PageId.h"
#include "ui/PageModel.h"

#include <QFrame>

class DevSourceSelector;
class EQConfigPanel;
class EQDisplayPanel;
class EQWaveControler;
class WaveSwitchBox;
class HomePage;
class MainWindow;
class OutputConfigPanel;
class QStackedWidget;
class RATInfoPage;

// The content of the main window: the source selector and the output channel strip above a
// stack of pages (home, measurement). One exists.
class MainPanel : public QFrame
{
    Q_OBJECT

public:
    explicit MainPanel(const PageModel& model, QWidget* parent = nullptr);
    ~MainPanel() override;

    MainWindow* mainWindow() const { return m_mainWindow; }
    void setMainWindow(MainWindow* window) { m_mainWindow = window; }

    // The page on display: 4 the measurement page, any other the home page.
    QWidget* currentPage() const;
    QWidget* homePage() const;
    HomePage* home() const { return m_homePage; }
    OutputConfigPanel* outputPanel() const { return m_outputPanel; }
    DevSourceSelector* sourceSelector() const { return m_sourceSelector; }
    // The measurement page; none until page type 4 is first shown.
    RATInfoPage* measurePage() const { return m_measurePage; }
    // The response display inside the home page.
    EQDisplayPanel* eqDisplay() const;
    // The band editor, bypass buttons and display switches around it, inside the home page.
    EQConfigPanel* eqConfig() const;
    EQWaveControler* eqWaveControler() const;
    WaveSwitchBox* waveSwitcher() const;
    // The page type last handed to doCurrentPageChanged().
    int pageType() const { return m_pageType; }

public slots:
    void resizeContents();
    void syncDisplay();
    void doCurrentPageChanged(int pageType);

private:
    RATInfoPage* measurePageBuilt();

    PageModel m_model;
    DevSourceSelector* m_sourceSelector = nullptr;
    OutputConfigPanel* m_outputPanel = nullptr;
    HomePage* m_homePage = nullptr;
    RATInfoPage* m_measurePage = nullptr;
    QStackedWidget* m_stack = nullptr;
    MainWindow* m_mainWindow = nullptr;
    int m_pageType = pages::Home;
};
