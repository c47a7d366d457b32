#pragma once

#include <QComboBox>
#include <QPointer>

#include "widgets/RoleMenu.h"

#include <functional>

class OutputChannel;

// A drop-down list whose pop-up becomes an output channel's speaker-role menu once a channel
// is set. The menu opens one free pixel row below the combo; its choice sets the current index.
class ComboBox : public QComboBox
{
    Q_OBJECT

public:
    // Builds the role menu for a channel; registered by the page that owns the role menu.
    using RoleMenuFactory = std::function<RoleMenu*(OutputChannel*, QWidget*)>;
    static void setRoleMenuFactory(RoleMenuFactory factory);

    explicit ComboBox(QWidget* parent = nullptr);

    void setChannel(OutputChannel* channel) { m_channel = channel; }
    OutputChannel* channel() const { return m_channel; }
    // The role menu on screen, if any.
    RoleMenu* roleMenu() const { return m_menu; }

    void showPopup() override;
    void hidePopup() override;

public slots:
    void doMenuClosed(QObject* menu);

private:
    OutputChannel* m_channel = nullptr;
    QPointer<RoleMenu> m_menu;
};
