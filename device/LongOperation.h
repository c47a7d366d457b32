#pragma once

#include <QObject>
#include <QString>

#include <functional>

// One operation that keeps the user waiting behind a notice: a configuration load, a scene
// transfer, a scene action, a backup, a factory reset, an upgrade, a measurement. While one
// runs, the notice offers Cancel (Escape does the same). An operation ends early when the user
// cancels it or when the processor stops answering; then
// - the engine is halted at once (every outstanding request ends, queued commands fail),
// - nothing more goes out until the operation has unwound (the engine refuses new requests),
// - every pause it is in returns at once, so the code behind it returns promptly,
// - the notice tells why ("Cancelled.", closing after a second, or "The processor stopped
//   answering." with OK), and the operation's own later messages are held back until it ends.
// Operations nest (a scene read inside a backup inside an upgrade): stopping one stops the
// whole chain, the user's action as a whole. GUI thread only.
class LongOperation : public QObject
{
    Q_OBJECT

public:
    enum class Stop { None, Cancelled, Silent };

    LongOperation();
    ~LongOperation() override;

    LongOperation(const LongOperation&) = delete;
    LongOperation& operator=(const LongOperation&) = delete;

    // The innermost operation still running, or null.
    static LongOperation* current();
    // An operation runs.
    static bool isRunning() { return current() != nullptr; }
    // An operation runs that another device-wide one must not interleave with: any but a
    // configuration load, which a later operation may simply end.
    static bool isBusy();
    // An operation was stopped and has not unwound yet: nothing may be sent meanwhile.
    static bool isStopping();
    // The user's Cancel: asks the current question first, then stops every running operation.
    static void cancelCurrent();
    // Stops every running operation because the processor stopped answering.
    static void stopSilent();

    // What halts the engine; installed by the device link.
    static void setHalt(std::function<void()> halt);

    bool isStopped() const { return m_stop != Stop::None; }
    Stop stopReason() const { return m_stop; }

    // While set, Cancel first asks this question and stops only when the user agrees.
    void setCancelQuestion(const QString& question) { m_question = question; }
    // Put before the reason in the notice when the operation is stopped (the sweep says that it
    // did not reach the end).
    void setStoppedHeadline(const QString& headline) { m_headline = headline; }
    // The operation keeps its own time limit (the upgrade's watchdog): the general one for a
    // silent processor leaves it alone.
    void setOwnTimeLimit(bool own) { m_ownTimeLimit = own; }
    bool hasOwnTimeLimit() const { return m_ownTimeLimit; }
    // A configuration load: it does not make the device busy (see isBusy()).
    void setBackground(bool background) { m_background = background; }

    // The texts of the two endings.
    static QString cancelledText();
    static QString silentText();
    // Said when a device-wide operation is asked for while another runs.
    static QString busyText();

signals:
    // The operation was stopped: pauses end, callers stop.
    void stopped();

private:
    static void stopAll(Stop why);

    Stop m_stop = Stop::None;
    QString m_question;
    QString m_headline;
    bool m_ownTimeLimit = false;
    bool m_background = false;
};
