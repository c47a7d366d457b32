/*
 * Drives the message box, the two blocking questions and the Dialog frame around them through real
 * clicks and keys. MsgBox is reached through static calls that share one instance, so cleanup()
 * must finish that box and wait for it to go before the next test. OptionDialog::confirm() and
 * ChoiceDialog::ask() return only once the dialog has ended; a polling timer is therefore started
 * before the call, finds the modal dialog from inside its event loop and answers it. Texts are
 * compared in the source language unless a test installs a translator.
 */
#include "widgets/ChoiceDialog.h"
#include "widgets/Dialog.h"
#include "widgets/DialogContent.h"
#include "widgets/MsgBox.h"
#include "widgets/OptionDialog.h"

#include <QLabel>
#include <QPushButton>
#include <QTranslator>
#include <QtTest>

#include <functional>

namespace {

// Finds the label by object name at any depth below the dialog; the result is null if there is
// none.
QLabel* titleLabel(QWidget* dialog)
{
    return dialog->findChild<QLabel*>(QStringLiteral("DialogTitle"));
}

QPushButton* closeButton(QWidget* dialog)
{
    return dialog->findChild<QPushButton*>(QStringLiteral("DialogClose"));
}

// The push button of a dialog that shows the given text.
QPushButton* buttonWithText(QWidget* dialog, const QString& text)
{
    // The search goes through all levels and includes hidden buttons, which
    // boxWithoutOkCannotBeClosed() needs in order to ask a hidden OK button for its visibility.
    const auto buttons = dialog->findChildren<QPushButton*>();
    for (QPushButton* button : buttons)
        if (button->text() == text)
            return button;
    return nullptr;
}

// Counts only Dialog windows on screen: one that is hidden but not yet deleted adds 0.
int visibleDialogCount()
{
    int count = 0;
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows)
        count += qobject_cast<Dialog*>(window) && window->isVisible();
    return count;
}

// Lets everything already queued run, deferred deletes included.
void settle()
{
    // The order matters: queued events may ask for a deletion, processEvents() alone does not
    // carry out such deletes, and the destructors may post events of their own for the last pass.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Runs `answer` on the question dialog as soon as confirm() has put it on screen.
void whenQuestionShown(std::function<void(Dialog*)> answer)
{
    // On the heap because this function returns before the first timeout; the timer deletes itself
    // once the question has been found.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        // Another modal window, or a dialog not yet visible, leaves the timer running for a
        // further try 10 ms later.
        if (!dialog || !dialog->isVisible() || !qobject_cast<OptionDialog*>(dialog->content()))
            return;
        // Stopped before the answer runs, so that events handled inside it cannot trigger a second
        // answer. The delete is deferred because the running lambda belongs to this timer.
        poll->deleteLater();
        poll->stop();
        answer(dialog);
    });
    poll->start(10);
}

} // namespace

// QtTest runs the slots in the order of their declaration and calls cleanup() after each data row,
// also when a check has failed.
class TestDialogs : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        // A test may leave a box without OK, which ignores closeMsg(), Escape and close(); done()
        // ends that one too.
        if (MsgBox* box = MsgBox::instance())
            if (box->dialog())
                box->dialog()->done(1);
        QTRY_VERIFY(!MsgBox::instance());
        QTRY_COMPARE(visibleDialogCount(), 0);
        // Left installed, the catalogue would change the "OK" and "Notice" that later tests look
        // for.
        if (m_translator) {
            QCoreApplication::removeTranslator(m_translator.get());
            m_translator.reset();
        }
    }

    void emptyTitleShowsNotice_data()
    {
        QTest::addColumn<QString>("catalogue");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("okText");
        QTest::newRow("source texts") << QString() << "Notice" << "OK";
        QTest::newRow("Chinese") << "lang_zh_cn" << QString::fromUtf8("提示") << QString::fromUtf8("确定");
        QTest::newRow("English") << "lang_en_us" << "NOTICE" << "OK";
    }

    void emptyTitleShowsNotice()
    {
        QFETCH(QString, catalogue);
        QFETCH(QString, title);
        QFETCH(QString, okText);
        // An empty catalogue name stands for the source texts. The translator has to be in place
        // before showMsg() creates the box.
        if (!catalogue.isEmpty()) {
            m_translator = std::make_unique<QTranslator>();
            QVERIFY(m_translator->load(QStringLiteral(":/language/%1.qm").arg(catalogue)));
            QCoreApplication::installTranslator(m_translator.get());
        }

        MsgBox::showMsg(QStringLiteral("Loading ... 10%"));
        MsgBox* box = MsgBox::instance();
        QVERIFY(box);
        QCOMPARE(titleLabel(box->dialog())->text(), title);
        QVERIFY(buttonWithText(box->dialog(), okText));
        QVERIFY(box->dialog()->isVisible());
    }

    void givenTitleIsShown()
    {
        MsgBox::showMsg(QStringLiteral("Sending app ... 5%"), QStringLiteral("Upgrading"), false);
        QCOMPARE(titleLabel(MsgBox::instance()->dialog())->text(), QStringLiteral("Upgrading"));
    }

    void boxWithoutOkCannotBeClosed()
    {
        MsgBox::showMsg(QStringLiteral("Factory reseting, please wait ..."), QString(), false);
        Dialog* dialog = MsgBox::instance()->dialog();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QVERIFY(!buttonWithText(dialog, QStringLiteral("OK"))->isVisible());
        QVERIFY(!closeButton(dialog)->isVisible());

        // Tries three ways out in turn, then settles, so that a close that was merely queued would
        // have taken effect before the checks.
        MsgBox::closeMsg();
        QTest::keyClick(dialog, Qt::Key_Escape);
        dialog->close();
        settle();
        QVERIFY(MsgBox::instance());
        QVERIFY(dialog->isVisible());
    }

    void okShownAgainLetsEitherButtonClose_data()
    {
        QTest::addColumn<QString>("closer");
        QTest::newRow("OK button") << "ok";
        QTest::newRow("close button") << "close";
        QTest::newRow("closeMsg") << "closeMsg";
    }

    void okShownAgainLetsEitherButtonClose()
    {
        QFETCH(QString, closer);
        MsgBox::showMsg(QStringLiteral("Factory reseting, please wait ..."), QString(), false);
        // Leaves out the flag that hid the buttons: the same box must show OK and the close button
        // again.
        MsgBox::showMsg(QStringLiteral("Factory reset success !"));
        QPointer<Dialog> dialog = MsgBox::instance()->dialog();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QPushButton* ok = buttonWithText(dialog, QStringLiteral("OK"));
        QVERIFY(ok->isVisible());
        QVERIFY(closeButton(dialog)->isVisible());

        if (closer == "ok")
            QTest::mouseClick(ok, Qt::LeftButton);
        else if (closer == "close")
            QTest::mouseClick(closeButton(dialog), Qt::LeftButton);
        else
            MsgBox::closeMsg();
        // The QPointer turns null only when the dialog is really deleted, so hiding it would not
        // be enough to pass.
        QTRY_VERIFY(!dialog);
        QVERIFY(!MsgBox::instance());
    }

    void secondMessageReusesTheBox()
    {
        MsgBox::showMsg(QStringLiteral("Loading ... 10%"));
        MsgBox* first = MsgBox::instance();
        MsgBox::showMsg(QStringLiteral("Loading ... 20%"), QStringLiteral("Tips"));
        QCOMPARE(MsgBox::instance(), first);
        QCOMPARE(first->text(), QStringLiteral("Loading ... 20%"));
        QCOMPARE(titleLabel(first->dialog())->text(), QStringLiteral("Tips"));
        QCOMPARE(visibleDialogCount(), 1);
    }

    void messageRightAfterCloseIsNotLost()
    {
        MsgBox::showMsg(QStringLiteral("Loading ... 100%"));
        MsgBox::closeMsg();
        // No events run between closeMsg() and this call, so a close may still be pending.
        // settle() then lets it happen, and the new text must survive it.
        MsgBox::showMsg(QStringLiteral("The device is not matched"), QStringLiteral("Tips"));
        settle();
        QVERIFY(MsgBox::instance());
        QCOMPARE(MsgBox::instance()->text(), QStringLiteral("The device is not matched"));
        QVERIFY(MsgBox::instance()->dialog()->isVisible());
        QCOMPARE(visibleDialogCount(), 1);
    }

    void closeAfterClosesTheBox_data()
    {
        QTest::addColumn<bool>("showOk");
        QTest::newRow("with OK") << true;
        QTest::newRow("without OK") << false;
    }

    void closeAfterClosesTheBox()
    {
        QFETCH(bool, showOk);
        MsgBox::showMsg(QStringLiteral("Writing ... 100%"), QString(), showOk);
        MsgBox::closeAfter(20);
        // The box is due to close after 20 ms; the 10 seconds are only the limit for a slow
        // machine. The row without OK shows that closeAfter() also closes a box that closeMsg()
        // leaves open.
        QTRY_VERIFY_WITH_TIMEOUT(!MsgBox::instance(), 10000);
    }

    void newMessageStopsThePendingClose()
    {
        MsgBox::showMsg(QStringLiteral("Loading ... 100%"));
        // A whole second keeps the timer from firing before the next message. The test reads the
        // timer's state instead of waiting for it, and relies on the timer being a child of the
        // box.
        MsgBox::closeAfter(1000);
        auto* timer = MsgBox::instance()->findChild<QTimer*>();
        QVERIFY(timer->isActive());
        MsgBox::showMsg(QStringLiteral("Reading ... 1%"));
        QVERIFY(!timer->isActive());
    }

    void closeOperationsWithoutBoxDoNothing()
    {
        MsgBox::closeAfter(10);
        MsgBox::closeMsg();
        QVERIFY(!MsgBox::instance());
        QCOMPARE(visibleDialogCount(), 0);
    }

    void confirmAnswers_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("result");
        QTest::newRow("OK") << "OK" << true;
        QTest::newRow("Cancel") << "Cancel" << false;
        QTest::newRow("close button") << "close" << false;
        QTest::newRow("Escape") << "escape" << false;
    }

    void confirmAnswers()
    {
        QFETCH(QString, answer);
        QFETCH(bool, result);
        QString shownTitle, shownQuestion;
        // Capturing locals by reference works because confirm() blocks below until the answer has
        // been given, so they are still alive when the lambda runs.
        whenQuestionShown([&](Dialog* dialog) {
            shownTitle = titleLabel(dialog)->text();
            shownQuestion = dialog->content()->findChild<QLabel*>()->text();
            if (answer == "close")
                QTest::mouseClick(closeButton(dialog), Qt::LeftButton);
            else if (answer == "escape")
                QTest::keyClick(dialog, Qt::Key_Escape);
            else
                QTest::mouseClick(buttonWithText(dialog, answer), Qt::LeftButton);
        });
        QCOMPARE(OptionDialog::confirm(QStringLiteral("Do you want to continue?")), result);
        QCOMPARE(shownTitle, QStringLiteral("Notice"));
        QCOMPARE(shownQuestion, QStringLiteral("Do you want to continue?"));
    }

    void confirmInChinese()
    {
        m_translator = std::make_unique<QTranslator>();
        QVERIFY(m_translator->load(QStringLiteral(":/language/lang_zh_cn.qm")));
        QCoreApplication::installTranslator(m_translator.get());
        QString shownTitle;
        bool cancelShown = false;
        whenQuestionShown([&](Dialog* dialog) {
            shownTitle = titleLabel(dialog)->text();
            // Stores whether the button was found: a null pointer becomes false.
            cancelShown = buttonWithText(dialog, QString::fromUtf8("取消"));
            QTest::mouseClick(buttonWithText(dialog, QString::fromUtf8("确定")), Qt::LeftButton);
        });
        QVERIFY(OptionDialog::confirm(QStringLiteral("?")));
        QCOMPARE(shownTitle, QString::fromUtf8("提示"));
        QVERIFY(cancelShown);
    }

    void choiceAnswers_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("result");
        QTest::newRow("first") << "Send" << 0;
        QTest::newRow("second") << "Keep editing offline" << 1;
        QTest::newRow("third") << "Discard the tune" << 2;
        // Places count from 0, so -1 cannot be mistaken for one of the answers.
        QTest::newRow("close button") << "close" << -1;
        QTest::newRow("Escape") << "escape" << -1;
    }

    // Answers are told by their place in the row; leaving the dialog otherwise is no answer,
    // whatever the number the close button ends a dialog with.
    void choiceAnswers()
    {
        QFETCH(QString, answer);
        QFETCH(int, result);
        QString shownTitle;
        QString shownQuestion;
        QStringList buttons;
        // whenQuestionShown() accepts only an OptionDialog as content, so this test polls for a
        // ChoiceDialog itself.
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, poll, [&, poll] {
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            auto* choice = dialog ? qobject_cast<ChoiceDialog*>(dialog->content()) : nullptr;
            if (!choice || !dialog->isVisible())
                return;
            poll->deleteLater();
            poll->stop();
            shownTitle = titleLabel(dialog)->text();
            shownQuestion = choice->question();
            // The texts are collected in row order, and the comparison with the list given to
            // ask() also proves that the order was kept.
            for (QPushButton* b : choice->answerButtons())
                buttons << b->text();
            if (answer == "close")
                QTest::mouseClick(closeButton(dialog), Qt::LeftButton);
            else if (answer == "escape")
                QTest::keyClick(dialog, Qt::Key_Escape);
            else
                QTest::mouseClick(buttonWithText(dialog, answer), Qt::LeftButton);
        });
        poll->start(10);
        const QStringList answers{"Send", "Keep editing offline", "Discard the tune"};
        QCOMPARE(ChoiceDialog::ask(QStringLiteral("Processor connected"),
                                   QStringLiteral("Send the open tune to the processor's current scene?"), answers),
                 result);
        QCOMPARE(shownTitle, QStringLiteral("Processor connected"));
        QCOMPARE(shownQuestion, QStringLiteral("Send the open tune to the processor's current scene?"));
        QCOMPARE(buttons, answers);
    }

    void dragging_data()
    {
        QTest::addColumn<bool>("byTitle");
        QTest::newRow("by the title") << true;
        QTest::newRow("by the content") << false;
    }

    void dragging()
    {
        QFETCH(bool, byTitle);
        auto* content = new DialogContent;
        content->resize(300, 200);
        QPointer<Dialog> dialog = new Dialog(content, QStringLiteral("Drag"));
        dialog->move(100, 100);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        // Read back instead of assuming (100, 100), since the window system may have placed the
        // dialog elsewhere.
        const QPoint before = dialog->pos();

        QWidget* handle = byTitle ? static_cast<QWidget*>(titleLabel(dialog)) : content;
        const QPoint start = handle->rect().center();
        QTest::mousePress(handle, Qt::LeftButton, {}, start);
        QTest::mouseMove(handle, start + QPoint(40, 30));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, start + QPoint(40, 30));

        // A drag by the title moves the window by the same (40, 30) as the mouse; a drag that
        // starts on the content must leave it in place.
        QTRY_COMPARE(dialog->pos(), byTitle ? before + QPoint(40, 30) : before);
        dialog->closeDialog();
        QTRY_VERIFY(!dialog);
    }

    void sizeFollowsTheContent()
    {
        MsgBox::showMsg(QStringLiteral("x"));
        QCOMPARE(MsgBox::instance()->dialog()->size(), QSize(360, 190));
    }

    // Ends every later event loop of this process: keep it last.
    void confirmLeftByQuitIsDeclined()
    {
        // exit() ends the event loop while the question is still unanswered, and confirm() must
        // report that as false.
        whenQuestionShown([](Dialog*) { QCoreApplication::exit(0); });
        QVERIFY(!OptionDialog::confirm(QStringLiteral("Erase everything?")));
    }

private:
    // A member, so the translator outlives the test function and cleanup() can remove it even
    // after a failed check returned early.
    std::unique_ptr<QTranslator> m_translator;
};

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
