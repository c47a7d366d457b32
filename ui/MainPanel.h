#pragma once

#include <QFrame>

class EQConfigPanel;
class EQDisplayPanel;
class EQWaveControler;
class MainWindow;
class QStackedWidget;
class WaveSwitchBox;

// The content of the main window: the source selector and the output channel strip above a
// stack of pages (home, measurement). One exists.
class MainPanel : public QFrame
{
    Q_OBJECT

public:
    explicit MainPanel(QWidget* parent = nullptr);
    ~MainPanel() override;

    static MainPanel* instance();

    MainWindow* mainWindow() const { return m_mainWindow; }
    void setMainWindow(MainWindow* window) { m_mainWindow = window; }

    // The page on display: 4 the measurement page, any other the home page.
    QWidget* currentPage() const;
    QWidget* homePage() const { return m_homePage; }
    QWidget* measurePage() const { return m_measurePage; }
    // The response display, in the home page's place until the home page exists.
    EQDisplayPanel* eqDisplay() const { return m_eqDisplay; }
    // The band editor, bypass buttons and display switches around it.
    EQConfigPanel* eqConfig() const { return m_eqConfig; }
    EQWaveControler* eqWaveControler() const { return m_eqWaveCtrler; }
    WaveSwitchBox* waveSwitcher() const { return m_waveSwitcher; }
    // The page type last handed to doCurrentPageChanged().
    int pageType() const { return m_pageType; }

public slots:
    void resizeContents();
    void syncDisplay();
    void doCurrentPageChanged(int pageType);

private:
    void buildEqArea();
    // Hands the display switches' states to the display.
    void doWaveSwitchChanged();

    QFrame* m_sourceSelector = nullptr;
    QFrame* m_outputPanel = nullptr;
    QFrame* m_homePage = nullptr;
    QFrame* m_measurePage = nullptr;
    QStackedWidget* m_stack = nullptr;
    QFrame* m_eqFrame = nullptr;
    EQDisplayPanel* m_eqDisplay = nullptr;
    EQConfigPanel* m_eqConfig = nullptr;
    EQWaveControler* m_eqWaveCtrler = nullptr;
    WaveSwitchBox* m_waveSwitcher = nullptr;
    MainWindow* m_mainWindow = nullptr;
    int m_pageType = 2;
};
