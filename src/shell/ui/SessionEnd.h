#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;
class TZQMainFm;

// Ends the run together with the desktop session. At logout the session manager asks the
// program to commit its data and then to quit, logind sends SIGTERM (SIGHUP when the terminal
// goes, SIGINT for Ctrl+C), and the display connection breaks. Each saves what closing the main
// window saves, without a message or a question, since nobody is there to answer:
// - a commit request saves and the run goes on (the logout may still be cancelled);
// - a termination signal, or the session manager's quit, saves and ends the run: every event
//   loop returns, so open dialogs and the drill are left, and main frees the windows as after Exit;
// - exit() called by a library during the run (Qt's X11 plugin calls it when the connection
//   breaks) saves and ends the process at once: no window is freed and no Qt teardown runs
//   against the dead display, from static destructors or exit handlers.
// Before logon there is nothing to save and the run just ends.
class SessionEnd : public QObject {
    Q_OBJECT
public:
    // How a signal or a quit request ends the run; by default every event loop returns.
    using EndRun = std::function<void()>;
    // Catches the signals and the session manager's requests, for as long as it lives (one at a
    // time). Signals ignored when the program started (nohup, a background job) stay ignored.
    explicit SessionEnd(EndRun endRun = {});
    ~SessionEnd() override;
    SessionEnd(const SessionEnd&) = delete;
    SessionEnd& operator=(const SessionEnd&) = delete;

    // From arming until disarming, exit() saves and ends the process with exit()'s status, before
    // the statics made until the arming (or the latest renewal) are destroyed. Armed before the
    // event loop runs; disarmed when it has returned, so that a normal end runs every exit handler.
    static void armExitHook();
    static void disarmExitHook();
    // Moves an armed hook ahead of the statics made since: called once a profile is loaded, so
    // that nothing its save uses is gone when the hook runs.
    static void renewExitHook();

    // A signal or a quit request has ended the run.
    bool ended() const { return m_ended; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void signalArrived();
    void end();
    static void commitData();
    static TZQMainFm* mainWindowInUse();
    static void onExit(int status, void*);

    EndRun m_endRun;
    QSocketNotifier* m_notifier = nullptr;
    bool m_ended = false;
};
