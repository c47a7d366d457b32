// Applying the style sheet again after a property change keeps the font the widget was given.

#include "widgets/Repolish.h"

#include <QApplication>
#include <QPushButton>
#include <QStyle>
#include <QTest>

class TestRepolish : public QObject
{
    Q_OBJECT

private slots:
    void keepsTheGivenFont()
    {
        qApp->setStyleSheet(QStringLiteral("QPushButton { font-weight: bold; } "
                                           "QPushButton[lit=\"true\"] { color: yellow; }"));
        QPushButton button(QStringLiteral("1"));
        QFont first = button.font();
        first.setPixelSize(12);
        button.setFont(first);
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));

        // The window doubled: the owner gives the button its new size, then a property the
        // sheet keys on changes.
        QFont scaled = button.font();
        scaled.setPixelSize(24);
        button.setFont(scaled);
        button.setProperty("lit", true);
        repolish(&button);

        QCOMPARE(button.font().pixelSize(), 24);
        QVERIFY(button.font().bold());
        QCOMPARE(button.palette().color(QPalette::ButtonText), QColor(Qt::yellow));
        qApp->setStyleSheet(QString());
    }

    // Before its first show a widget is not polished: its rules are worked out when it shows,
    // even when its size was asked for (which makes the sheet look at it) before the change.
    void aWidgetNotYetShownTakesTheRuleWhenItShows()
    {
        qApp->setStyleSheet(QStringLiteral("QPushButton[lit=\"true\"] { color: yellow; }"));
        QPushButton button(QStringLiteral("1"));
        button.sizeHint();
        button.setProperty("lit", true);
        repolish(&button);
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        QCOMPARE(button.palette().color(QPalette::ButtonText), QColor(Qt::yellow));

        // And once shown, a change back is applied at once.
        button.setProperty("lit", false);
        repolish(&button);
        QVERIFY(button.palette().color(QPalette::ButtonText) != QColor(Qt::yellow));
        qApp->setStyleSheet(QString());
    }
};

QTEST_MAIN(TestRepolish)
#include "tst_repolish.moc"
