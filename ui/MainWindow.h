#pragma once

#include "ui/PageModel.h"

#include <QFrame>
#include <QPoint>
#include <QPointer>
#include <QSize>

class EditHistory;
class MainPanel;
class WindowShell;
class WndTitleBar;

// The frameless main window: its own title bar above the main panel. After every configuration
// load it checks that the connected processor is the model chosen at start and locks the
// interface until a load that matches.
class MainWindow : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(int pageType READ pageType NOTIFY currentPageChanged)

public:
    // The pages show and edit the model, the title bar and the keys undo and redo through the
    // history; the shell answers the window's requests (language, quitting, tune files), none
    // without one. Without a content given, the window builds its main panel inside itself,
    // which is the quick way: a panel built elsewhere and moved in has all its widgets styled
    // twice.
    MainWindow(const PageModel& model, EditHistory& history, WindowShell* shell, MainPanel* content = nullptr,
               QWidget* parent = nullptr);

    // Unlocks (true) or locks the main panel, the page buttons and the File menu's entries.
    void setDeviceMatched(bool matched);
    bool isDeviceMatched() const { return m_matched; }

    // The size the interface is designed around; the window has it unless maximised.
    static constexpr QSize DesignSize{1198, 750};

    // Fills the screen's available area (true) or returns to the design size where it was
    // (false). The window keeps a fixed size either way, so the window ratios follow it.
    void setMaximised(bool maximised);
    bool isMaximised() const { return m_maximised; }

    // Whether the program may end now: an open tune file with changes not saved asks first.
    bool mayClose();

    int pageType() const;
    WndTitleBar* titleBar() const { return m_titleBar; }
    MainPanel* content() const { return m_content; }

signals:
    void currentPageChanged(int pageType);

public slots:
    void updateVersion();
    // The processor entered or left its firmware loader.
    void doLoaderChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    DataManager& m_dm;
    QPointer<WindowShell> m_shell;
    MainPanel* m_content = nullptr;
    WndTitleBar* m_titleBar = nullptr;
    bool m_matched = true;
    bool m_upgrading = false;
    bool m_maximised = false;
    QPoint m_restorePos;
};
