#pragma once

#include "ui/PageId.h"
#include "ui/PageModel.h"

#include <QFrame>
#include <QPointer>

class QButtonGroup;
class QLabel;
class QMenu;
class QPushButton;
class EditHistory;
class UndoButtons;
class WindowShell;

// The page bar of the window title: the File menu, the about box, undo and redo, the page
// buttons and the connection indicator, with the mark of the demo or of an open tune file. While the model check keeps the interface locked, the File menu offers
// only the language and the firmware upgrade.
class TitleBar : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(int pageType READ currentPage NOTIFY currentPageChanged)

public:
    // The File menu edits the model and asks the shell for the language and the tune files
    // (without a shell those entries do nothing); undo and redo go to the history.
    TitleBar(const PageModel& model, EditHistory& history, WindowShell* shell, QWidget* parent = nullptr);

    // The checked page button's id, or the home page when none is checked.
    int currentPage() const;
    // Unlocks (true) or locks the interface: the indicator, Help and the page buttons follow;
    // the File button stays usable.
    void setMenusEnabled(bool enabled);
    bool isLocked() const { return m_locked; }

signals:
    void currentPageChanged(int pageType);

public slots:
    void resizeContents();
    void doBtnClicked();
    void switchToEnglish();
    void switchToChinese();
    // The response display's curves: exact or classic (stored as a setting).
    void showExactCurves();
    void showClassicCurves();
    void firmwareUpgrade();
    void factoryReset();
    void loadDefaultScene();
    void saveAsDefaultScene();
    void delDefaultScene();
    void importScene();
    void exportScene();
    void importAllScene();
    void exportAllScene();
    void speakerProtection();
    void openTuneFile();
    void saveTuneFile();
    void saveTuneFileAs();
    void closeTuneFile();
    void compareTuneFile();
    void tuneReport();
    void importFilters();
    void exportFilters();
    void importMeasurement();
    void exportMeasurement();
    void micCalibration();
    void updateConnectState();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void setIndicator(bool connected);
    void showFileMenu();
    void showAbout();

    PageModel m_model;
    QPointer<WindowShell> m_shell;
    QPushButton* m_fileBtn = nullptr;
    QPushButton* m_helpBtn = nullptr;
    QPushButton* m_homeBtn = nullptr;
    QPushButton* m_inputBtn = nullptr;
    QPushButton* m_rtaBtn = nullptr;
    QPushButton* m_deviceState = nullptr;
    QLabel* m_demoMark = nullptr;
    UndoButtons* m_undoButtons = nullptr;
    QButtonGroup* m_pageGroup = nullptr;
    bool m_locked = false;
    bool m_silent = false;   // connected, but the processor does not answer
    bool m_loader = false;   // connected, and the processor waits in its firmware loader
};
