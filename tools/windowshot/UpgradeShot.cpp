/*
 * Saves pictures of the screen, and stands between a firmware upgrade and the real message boxes
 * to catch one step of it. Each call is passed on to the real boxes, except the file choice, which
 * is answered directly. The step is recognised by comparing the message with the translated source
 * texts, and reaching it ends the process.
 */
#include "UpgradeShot.h"

#include "widgets/MsgBoxDeviceUi.h"

#include <QApplication>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include <cstdlib>

bool savePicture(const QString& path)
{
    // Window 0 means the whole screen, so dialogs above the main window are included.
    const QPixmap shot = QApplication::primaryScreen()->grabWindow(0);
    const bool ok = shot.save(path);
    QTextStream(ok ? stdout : stderr) << (ok ? "wrote " : "cannot write ") << path << '\n';
    return ok;
}

namespace {

QString deviceText(const char* source)
{
    return QCoreApplication::translate("DSPDevice", source);
}

// A notice's text up to its first placeholder, in the language shown.
QString leadOf(const char* source)
{
    return deviceText(source).section(QLatin1Char('%'), 0, 0);
}

// The percentage at the end of a progress text ("... 42%").
int percentOf(const QString& text)
{
    // "Sending app ... 42%" gives 42; a last word that is no number gives 0.
    QString last = text.section(QLatin1Char(' '), -1);
    last.remove(QLatin1Char('%'));
    return last.toInt();
}

} // namespace

UpgradeShotUi::UpgradeShotUi(QString step, QString image, QString shot)
    : m_step(std::move(step)), m_image(std::move(image)), m_shot(std::move(shot))
{
}

void UpgradeShotUi::showMsg(const QString& text, const QString& title, bool showOk)
{
    // Passed on first, so that the message is up before its picture is taken.
    MsgBoxDeviceUi::instance()->showMsg(text, title, showOk);
    // The image's progress carries the "Upgrading" title; the first OK after it closes.
    const bool progress = !title.isEmpty() && text.startsWith(leadOf("Sending app ... %1%"));
    const bool wanted = (m_step == QLatin1String("backup") && text.startsWith(leadOf("Backup saved in %1")))
        || (m_step == QLatin1String("waiting") && text == deviceText("Waiting device ready to upgrade ..."))
        || (m_step == QLatin1String("sending") && progress && percentOf(text) >= 33)
        || (m_step == QLatin1String("done") && m_sent && showOk);
    // Updated after the check, so "done" needs progress from an earlier message; an OK notice
    // before the sending does not count.
    m_sent = m_sent || progress;
    if (wanted)
        finish(progress ? 0 : 400);   // the progress moves on quickly: paint it now
}

void UpgradeShotUi::closeAfter(int ms)
{
    MsgBoxDeviceUi::instance()->closeAfter(ms);
}

void UpgradeShotUi::closeMsg()
{
    MsgBoxDeviceUi::instance()->closeMsg();
}

bool UpgradeShotUi::confirm(const QString& question)
{
    // Both timers are armed before the confirm below, which blocks, and fire while its dialog is
    // open.
    if (m_step == QLatin1String("question") || m_step == QLatin1String("loader"))
        QTimer::singleShot(800, [this] { finish(0); });
    else
        QTimer::singleShot(800, [] {
            // OK, as the user would press it.
            QWidget* dialog = QApplication::activeModalWidget();
            const QString ok = QCoreApplication::translate("OptionDialog", "OK");
            // The button is found by its translated label; with no dialog the list is empty and
            // nothing is pressed.
            for (QPushButton* b : dialog ? dialog->findChildren<QPushButton*>() : QList<QPushButton*>()) {
                if (b->text() == ok) {
                    b->click();
                    return;
                }
            }
        });
    return MsgBoxDeviceUi::instance()->confirm(question);
}

QString UpgradeShotUi::askOpenFile(const QString&)
{
    return m_image;
}

void UpgradeShotUi::finish(int settleMs)
{
    // Keeps events running during the wait, so the message can still be painted.
    QTest::qWait(settleMs);
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible())
            w->repaint();
    }
    // Leaves in the middle of the upgrade without returning to it.
    std::_Exit(savePicture(m_shot) ? 0 : 1);
}
