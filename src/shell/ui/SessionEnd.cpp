#include "shell/ui/SessionEnd.h"

#include "shell/ui/TZQMainFm.h"

#include <QApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Static storage of plain values only: nothing here is destroyed at exit.
constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};
constexpr int kSignalCount = int(sizeof(kEndSignals) / sizeof(kEndSignals[0]));
struct sigaction previousActions[kSignalCount];
bool caught[kSignalCount] = {};
int wakePipe[2] = {-1, -1};
volatile sig_atomic_t exitHookArmed = 0;

// The signal handler does the one thing that is safe there: wakes the event loop, which saves.
extern "C" void wakeEventLoop(int signal) {
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    if (write(wakePipe[1], &byte, 1) < 0) {
        // A full pipe already holds a wake-up.
    }
    errno = savedErrno;
}

} // namespace

SessionEnd::SessionEnd(EndRun endRun) : m_endRun(std::move(endRun)) {
    if (pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) == 0) {
        m_notifier = new QSocketNotifier(wakePipe[0], QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &SessionEnd::signalArrived);
        struct sigaction action = {};
        action.sa_handler = wakeEventLoop;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (int i = 0; i < kSignalCount; ++i) {
            struct sigaction before = {};
            sigaction(kEndSignals[i], nullptr, &before);
            if (before.sa_handler == SIG_IGN) continue;
            caught[i] = sigaction(kEndSignals[i], &action, &previousActions[i]) == 0;
        }
    } else {
        std::perror("quorvel: no pipe for the end of the session");
    }
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // Direct: the session manager expects the data saved when the signal returns.
        connect(
            app, &QGuiApplication::commitDataRequest, this, [](QSessionManager&) { commitData(); },
            Qt::DirectConnection);
        app->installEventFilter(this);
    }
}

SessionEnd::~SessionEnd() {
    for (int i = 0; i < kSignalCount; ++i) {
        if (caught[i]) sigaction(kEndSignals[i], &previousActions[i], nullptr);
        caught[i] = false;
    }
    delete m_notifier;
    for (int& fd : wakePipe) {
        if (fd >= 0) close(fd);
        fd = -1;
    }
}

TZQMainFm* SessionEnd::mainWindowInUse() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* main = qobject_cast<TZQMainFm*>(window);
        if (main && main->inUse()) return main;
    }
    return nullptr;
}

void SessionEnd::signalArrived() {
    unsigned char bytes[16];
    while (read(wakePipe[0], bytes, sizeof bytes) > 0) {
    }
    end();
}

void SessionEnd::end() {
    if (m_ended) return;
    m_ended = true;
    if (TZQMainFm* main = mainWindowInUse()) main->EndSession();
    if (m_endRun)
        m_endRun();
    else
        QCoreApplication::exit(0);
}

void SessionEnd::commitData() {
    // No interaction is asked for: the saves need no one.
    if (TZQMainFm* main = mainWindowInUse()) main->SaveAtSessionEnd();
}

bool SessionEnd::eventFilter(QObject* watched, QEvent* event) {
    // The session manager's quit at logout. The quit that follows Exit, or the logon window's
    // own end, finds no main window in use and goes its usual way.
    if (event->type() == QEvent::Quit && watched == QCoreApplication::instance() && mainWindowInUse()) {
        end();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void SessionEnd::armExitHook() {
    // exit() runs the newest registration first, before the destructors of the statics made
    // until now. The first run ends the process, so older registrations never run.
    if (on_exit(&SessionEnd::onExit, nullptr) != 0) std::fprintf(stderr, "quorvel: no exit handler\n");
    exitHookArmed = 1;
}

void SessionEnd::renewExitHook() {
    if (exitHookArmed) armExitHook();
}

void SessionEnd::disarmExitHook() {
    exitHookArmed = 0;
}

void SessionEnd::onExit(int status, void*) {
    if (!exitHookArmed) return;
    exitHookArmed = 0;
    // The windows live on the GUI thread; an exit() from another thread only ends the process.
    const QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread()) {
        if (TZQMainFm* main = mainWindowInUse()) main->SaveAtSessionEnd();
    }
    std::fflush(nullptr);
    _exit(status);
}
