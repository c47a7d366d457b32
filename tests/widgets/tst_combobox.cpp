/*
 * Opens the pop-up of a ComboBox with and without a channel and checks which window appears.
 * init() installs a static factory that counts the menus it builds and records the channel it was
 * given, then shows a box with three items. Without a channel the box's own list is expected and a
 * count of zero; with one, a RoleMenu from that factory. cleanup() destroys the box first and
 * removes the factory after it.
 */
#include "model/OutputChannel.h"
#include "widgets/ComboBox.h"
#include "widgets/RoleMenu.h"

#include <QAbstractItemView>
#include <QSignalSpy>
#include <QtTest>

// The drop-down list that opens a channel's role menu instead of its own list.
class TestComboBox : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void withoutChannelTheListOpens();
    void roleMenuOpensOnePixelBelow();
    void secondPopupWhileOpenDoesNothing();
    void menuChoiceSetsTheIndex();
    void closingTheMenuForgetsIt();

private:
    std::unique_ptr<ComboBox> m_combo;
    // Only handed to the menu factory, which asks it nothing.
    OutputChannel m_channel{2, nullptr};
    OutputChannel* m_builtFor = nullptr;
    int m_menusBuilt = 0;
};

void TestComboBox::init()
{
    m_menusBuilt = 0;
    // The factory is static and captures this test object, so it stays in force until cleanup()
    // replaces it with null.
    ComboBox::setRoleMenuFactory([this](OutputChannel* channel, QWidget* parent) {
        ++m_menusBuilt;
        m_builtFor = channel;
        auto* menu = new RoleMenu(parent);
        menu->addAction(QStringLiteral("FRONT LEFT"));
        menu->addAction(QStringLiteral("FRONT RIGHT"));
        return menu;
    });
    m_combo = std::make_unique<ComboBox>();
    m_combo->addItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    m_combo->setGeometry(100, 100, 120, 24);
    m_combo->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_combo.get()));
}

void TestComboBox::cleanup()
{
    m_combo.reset();
    ComboBox::setRoleMenuFactory(nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestComboBox::withoutChannelTheListOpens()
{
    m_combo->showPopup();
    QTRY_VERIFY(m_combo->view()->isVisible());
    QCOMPARE(m_menusBuilt, 0);
    QVERIFY(!m_combo->roleMenu());
    m_combo->hidePopup();
    QTRY_VERIFY(!m_combo->view()->isVisible());
}

void TestComboBox::roleMenuOpensOnePixelBelow()
{
    m_combo->setChannel(&m_channel);
    m_combo->showPopup();
    RoleMenu* menu = m_combo->roleMenu();
    QVERIFY(menu);
    QCOMPARE(m_builtFor, &m_channel);
    QTRY_VERIFY(menu->isVisible());
    // The box is 24 pixels high, so the menu's top left corner belongs at (0, 25) in the box's own
    // coordinates.
    QCOMPARE(menu->pos(), m_combo->mapToGlobal(QPoint(0, m_combo->height() + 1)));
    QVERIFY(!m_combo->view()->isVisible());
    // Hiding the pop-up leaves the menu alone while a channel is set.
    m_combo->hidePopup();
    QVERIFY(menu->isVisible());
}

void TestComboBox::secondPopupWhileOpenDoesNothing()
{
    m_combo->setChannel(&m_channel);
    m_combo->showPopup();
    RoleMenu* first = m_combo->roleMenu();
    m_combo->showPopup();
    QCOMPARE(m_combo->roleMenu(), first);
    QCOMPARE(m_menusBuilt, 1);
}

void TestComboBox::menuChoiceSetsTheIndex()
{
    m_combo->setChannel(&m_channel);
    m_combo->showPopup();
    QSignalSpy spy(m_combo.get(), &QComboBox::currentIndexChanged);
    // The menu has only two actions, so index 2 matches none of them: the box takes the number
    // from the signal and selects its third item, C.
    emit m_combo->roleMenu()->optionChanged(2);
    QCOMPARE(m_combo->currentIndex(), 2);
    QCOMPARE(m_combo->currentText(), QStringLiteral("C"));
    QCOMPARE(spy.count(), 1);
}

void TestComboBox::closingTheMenuForgetsIt()
{
    m_combo->setChannel(&m_channel);
    m_combo->showPopup();
    QPointer<RoleMenu> menu = m_combo->roleMenu();
    QSignalSpy gone(menu.data(), &QObject::destroyed);
    menu->close();   // deletes itself
    // A deferred delete waits for an event loop and this test enters none, so it is sent by hand;
    // otherwise the spy would still count 0.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(gone.count(), 1);
    QVERIFY(!m_combo->roleMenu());
    // The next pop-up builds a fresh menu.
    m_combo->showPopup();
    QVERIFY(m_combo->roleMenu());
    QCOMPARE(m_menusBuilt, 2);
}

QTEST_MAIN(TestComboBox)
#include "tst_combobox.moc"
