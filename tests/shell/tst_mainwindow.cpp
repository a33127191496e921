/*
 * Runs end-to-end Qt tests of the main window against a throwaway application folder. init()
 * copies the English course and a media.ini with renamed sounds into a temporary directory, then
 * creates the global Settings and DataMod, a layout agent over a fake provider and a hidden logon
 * window; cleanup() frees them in reverse. openMain builds a profile from key=value lines, makes
 * its OnSave write to zqc.ini, and shows a main window owned by applicationOwner. Modal drills are
 * driven through whenDrillShows, and each test checks the dialog texts recorded by its
 * ScriptedDialogsGuard together with the ini files the save wrote.
 */
#include "drills/ui/DrillInputEdit.h"
#include "drills/ui/TFmCoursePrac.h"
#include "drills/ui/TFmLinePractice.h"
#include "drills/ui/TFmSentencePrac.h"
#include "keyboard/ui/TKbFm.h"
#include "keyboard/ui/TPalmForm.h"
#include "keyboard/ui/TVKeyboard.h"
#include "platform/DataPacketWriter.h"
#include "platform/FakeKeyboardLayoutProvider.h"
#include "platform/IniFile.h"
#include "platform/ScriptedDialogs.h"
#include "platform/ZipReader.h"
#include "platform/ui/QtDialogs.h"
#include "platform/ui/SoundPlayer.h"
#include "settings/DataMod.h"
#include "settings/KeyboardLayoutAgent.h"
#include "settings/Profile.h"
#include "settings/Settings.h"
#include "shell/ApplicationOwner.h"
#include "shell/ui/ProfileFm.h"
#include "shell/ui/QuorvelApplication.h"
#include "shell/ui/SessionEnd.h"
#include "shell/ui/TFmLogon.h"
#include "shell/ui/TZQMainFm.h"
#include "support/UnusualFiles.h"
#include "support/TestPaths.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QPushButton>
#include <QMessageBox>
#include <QScreen>
#include <QSessionManager>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <functional>
#include <zip.h>

namespace {

// Recursively copies a folder, stopping with false at the first directory that cannot be made or
// file that cannot be copied; QFile::copy refuses an existing target, so copying onto a populated
// folder fails and leaves a partial tree.
bool copyTree(const QString& from, const QString& to) {
    QDir source(from);
    if (!QDir().mkpath(to)) return false;
    // NoDotAndDotDot keeps the recursion off "." and "..", and since QDir::Hidden is not in the
    // filter, hidden entries are not copied.
    for (const QFileInfo& entry : source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = to + '/' + entry.fileName();
        if (entry.isDir() ? !copyTree(entry.filePath(), target) : !QFile::copy(entry.filePath(), target))
            return false;
    }
    return true;
}

// Runs `typist` on the modal drill as soon as it is shown; the drill is left with Esc after it.
// The watch ends with `owner` if no drill comes.
void whenDrillShows(QObject* owner, std::function<void(TFmLinePractice*)> typist) {
    // Parenting the poll timer to `owner` ends the watch with it; every 20 ms it looks for a
    // visible modal drill.
    auto* timer = new QTimer(owner);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, typist] {
        // Any other modal widget, such as a message box, is ignored, so the watch waits for the
        // drill itself.
        auto* drill = qobject_cast<TFmLinePractice*>(QApplication::activeModalWidget());
        if (!drill || !drill->isVisible()) return;
        // Stopped before `typist` runs, because typing and the QTRY macros spin the event loop and
        // would otherwise fire this slot again on the same drill; deleteLater is used since this
        // is the timer's own slot.
        timer->stop();
        timer->deleteLater();
        typist(drill);
        // Esc is sent even if a check inside `typist` failed and returned early, so the drill's
        // modal loop ends and the click that opened it returns.
        QTest::keyClick(drill->InputEdit, Qt::Key_Escape);
    });
    timer->start();
}

// Replaces (or with an empty name removes) one member of a zip archive in place.
bool changeMember(const QString& path, const char* name, const QByteArray& data) {
    int error = 0;
    // Flags 0 open only an existing archive; libzip writes the changes at zip_close.
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), 0, &error);
    if (!archive) return false;
    const zip_int64_t index = zip_name_locate(archive, name, 0);
    // A member that is not there fails the call, yet the archive is still closed below.
    bool ok = index >= 0;
    // A null QByteArray deletes the member; any other array, even an empty one, replaces its
    // contents.
    if (ok && data.isNull()) {
        ok = zip_delete(archive, zip_uint64_t(index)) == 0;
    } else if (ok) {
        // With freep 0 libzip does not take ownership of the buffer, which `data` keeps alive
        // until zip_close has read it.
        zip_source_t* source = zip_source_buffer(archive, data.constData(), zip_uint64_t(data.size()), 0);
        ok = source && zip_file_replace(archive, zip_uint64_t(index), source, 0) == 0;
    }
    // zip_close comes first in the condition so it runs even when the change failed.
    return zip_close(archive) == 0 && ok;
}

// Sends each byte as its own key click into the drill's input, so a line plus ' ' is typed as
// separate keystrokes.
void typeLine(TFmLinePractice* drill, const QByteArray& text) {
    for (char c : text)
        QTest::keyClick(drill->InputEdit, c);
}

} // namespace

// Collects the URLs that QDesktopServices hands to it; `open` is looked up by name from
// setUrlHandler, so it must stay a slot with this name.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

// QtTest runs the private slots in declaration order, calling init before and cleanup after each
// one and feeding each test the rows of its _data slot.
class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void drillSoundsFollowTheProfileOption_data();
    void drillSoundsFollowTheProfileOption();
    void courseDrillKeepsPositionAndAddsItsTime();
    void everyRoadOutSavesExactlyOnce_data();
    void everyRoadOutSavesExactlyOnce();
    void failedSaveIsShownAndRetriedWithoutCountingTimeTwice();
    void sessionEndSavesWhatExitWouldOnce_data();
    void sessionEndSavesWhatExitWouldOnce();
    void signalWhileTheSummaryIsOpenCountsTheTimeOnce();
    void coursePathsAreCachedAtFirstRequest();
    void fullScreenHidesTheButtonsAroundDrills_data();
    void fullScreenHidesTheButtonsAroundDrills();
    void helpOpensTheFileOrSaysItCannot();
    void enterPressesTheFocusedButton();
    void layoutThatCannotBeActivatedIsReported();
    void focusedButtonShowsBlueText();
    void missingCourseIsReportedAndTheRunGoesOn();
    void damagedLayoutNeverLocksOut_data();
    void damagedLayoutNeverLocksOut();
    void keyboardAndHandsStayAboveTheMainWindow_data();
    void keyboardAndHandsStayAboveTheMainWindow();
    void gameSoundsAreReadyWhenTheGameOpens_data();
    void gameSoundsAreReadyWhenTheGameOpens();
    void mainWindowComesBackWhereItWas();

private:
    // Creates the profile and a shown main window; see the definition for how the record is
    // merged.
    TZQMainFm* openMain(const QStringList& record = {});

    // The application folder for one test; it is removed at cleanup together with the ini files
    // the save wrote.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Replaced by every openMain and reset in cleanup only after the windows that use it have been
    // freed.
    std::unique_ptr<TProfile> m_profile;
    std::unique_ptr<TKeyboardLayoutAgent> m_agent;
    // Shared with the fake provider, so the installed and accepted layout lists set in init are
    // what the agent sees.
    std::shared_ptr<FakeKeyboardLayoutProvider::State> m_layouts;
    // Kept here so FmLogon has an owner; the pointer is cleared in cleanup once the window is
    // gone.
    std::unique_ptr<TFmLogon> m_logon;
    // The first course line, trimmed, read once from the application's own course and typed by the
    // drill tests.
    QByteArray m_firstLine;
};

void TestMainWindow::initTestCase() {
    QFile course(appDir() + "/Courses/English/course.txt");
    QVERIFY(course.open(QIODevice::ReadOnly));
    m_firstLine = course.readLine().trimmed();
    // More than ten characters, so a changed first character and a split after it still leave a
    // real line to finish.
    QVERIFY(m_firstLine.size() > 10);
}

void TestMainWindow::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(copyTree(appDir() + "/Courses/English", m_dir->path() + "/Courses/English"));
    QVERIFY(QDir(m_dir->path()).mkdir("media"));
    QFile media(m_dir->path() + "/media/media.ini");
    QVERIFY(media.open(QIODevice::WriteOnly));
    // The sounds are mapped to renamed copies, so a loaded or played "ok.wav" or "err.wav" shows
    // the mapping in this media.ini was followed.
    media.write("[wav]\r\nword_ok=ok.wav\r\nword_err=err.wav\r\n");
    media.close();
    QVERIFY(QFile::copy(appDir() + "/media/word_ok.wav", m_dir->path() + "/media/ok.wav"));
    QVERIFY(QFile::copy(appDir() + "/media/word_err.wav", m_dir->path() + "/media/err.wav"));
    // Settings points at the temporary folder; the tests build paths as AppDir + "zqc.ini", so
    // AppDir ends in a separator.
    Settings = new TSettings(nullptr, m_dir->path());
    Settings->Load();
    DataMod = new TDataMod;
    m_layouts = std::make_shared<FakeKeyboardLayoutProvider::State>();
    // One installed layout, id 0x409, accepted as "00000409"; any other layout name, such as
    // 00000407, cannot be activated.
    m_layouts->installed = {{0x409, "US", 0}};
    m_layouts->accepted = {"00000409"};
    m_agent = std::make_unique<TKeyboardLayoutAgent>(std::make_unique<FakeKeyboardLayoutProvider>(m_layouts));
    // Refresh reads the fake provider's lists into the agent before any window asks for them.
    m_agent->Refresh();
    // The hidden logon window, which the main window closes at the end.
    m_logon = std::make_unique<TFmLogon>();
    FmLogon = m_logon.get();
}

void TestMainWindow::cleanup() {
    // Windows go first because they use the profile, agent, DataMod and Settings deleted after
    // them; the folder is removed last, once nothing has files open in it.
    applicationOwner().freeAll();
    m_logon.reset();
    FmLogon = nullptr;
    m_agent.reset();
    m_profile.reset();
    delete DataMod;
    DataMod = nullptr;
    delete Settings;
    Settings = nullptr;
    m_dir.reset();
}

TZQMainFm* TestMainWindow::openMain(const QStringList& record) {
    m_profile = std::make_unique<TProfile>();
    // The first line naming a key counts: the record given overrides the course.
    m_profile->FromStrings(record + QStringList{"Course=English"});
    m_profile->UserName = "Default";
    // Writes each line into the section named `name` of zqc.ini; section(u'=', 1) keeps everything
    // after the first '=', so "HelpFile=a=b" is written as key HelpFile with value a=b.
    m_profile->OnSave = [this](TProfile* sender, const QString& name) {
        TIniFile ini(Settings->AppDir + "zqc.ini");
        for (const QString& line : sender->ToStrings())
            ini.WriteString(name, line.section(u'=', 0, 0), line.section(u'=', 1));
    };
    // applicationOwner holds the window, and cleanup frees it with freeAll.
    auto* main = applicationOwner().adopt(new TZQMainFm);
    main->SetKeyboardAgent(m_agent.get());
    main->SetProfile(m_profile.get());
    main->show();
    // Activated so that the key clicks the tests send reach this window.
    main->activateWindow();
    return main;
}

void TestMainWindow::drillSoundsFollowTheProfileOption_data() {
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("mistake");
    QTest::addColumn<QStringList>("expected");
    // A wrong first key sounds the error, and finishing the line sounds the success, in that
    // order.
    QTest::newRow("sound on, a wrong key and a line") << true << true << QStringList{"err.wav", "ok.wav"};
    QTest::newRow("sound on, a clean line") << true << false << QStringList{"ok.wav"};
    QTest::newRow("sound off") << false << true << QStringList{};
}

void TestMainWindow::drillSoundsFollowTheProfileOption() {
    QFETCH(bool, enabled);
    QFETCH(bool, mistake);
    QFETCH(QStringList, expected);
    ScriptedDialogsGuard dialogs;
    TZQMainFm* main = openMain({enabled ? "DrillSoundEnabled=1" : "DrillSoundEnabled=0"});
    QStringList played;
    QByteArray line = m_firstLine;
    // The first character is always changed: to 'x', or to 'y' when it already is 'x'.
    if (mistake) line[0] = line[0] == 'x' ? 'y' : 'x';
    // What the player was asked to sound by the keys typed.
    const auto typeAndListen = [&](TFmLinePractice* drill, const QByteArray& keys) {
        const int before = main->wavePlayer()->playCount();
        typeLine(drill, keys);
        if (main->wavePlayer()->playCount() > before)
            played << QFileInfo(main->wavePlayer()->lastPlayed()).fileName();
    };
    whenDrillShows(main, [&](TFmLinePractice* drill) {
        // Both drill sounds are ready before the first key, so no key waits for them.
        QStringList loaded;
        for (const QString& path : main->wavePlayer()->loadedFiles()) loaded << QFileInfo(path).fileName();
        // Both sounds must already be loaded before the first key when sound is on, and none may
        // be loaded when it is off.
        QCOMPARE(loaded, (enabled ? QStringList{"err.wav", "ok.wav"} : QStringList{}));
        // The first key alone, so a mistake's sound is heard before the rest of the line is typed.
        typeAndListen(drill, line.left(1));
        typeAndListen(drill, line.mid(1) + ' ');
    });
    // The click opens the modal drill and returns only after whenDrillShows has typed and pressed
    // Esc.
    QTest::mouseClick(main->CourseBn, Qt::LeftButton);
    QCOMPARE(played, expected);
    // One play per recorded name proves no key sounded twice within its group.
    QCOMPARE(main->wavePlayer()->playCount(), int(expected.size()));
}

void TestMainWindow::courseDrillKeepsPositionAndAddsItsTime() {
    ScriptedDialogsGuard dialogs;
    TZQMainFm* main = openMain({"Progress=0"});
    QCOMPARE(main->runPracticeTime(), 0);
    whenDrillShows(main, [&](TFmLinePractice* drill) {
        auto* course = qobject_cast<TFmCoursePrac*>(drill);
        QVERIFY(course);
        QCOMPARE(course->GetCurrentLine(), 0);
        // The on-screen keyboard frame is disabled while the drill runs.
        QVERIFY(!VKeyboard->KbFrame->isEnabled());
        typeLine(drill, m_firstLine + ' ');
    });
    QTest::mouseClick(main->CourseBn, Qt::LeftButton);
    QCOMPARE(m_profile->Progress, 1);
    QVERIFY(main->runPracticeTime() > 0);
    QVERIFY(!QApplication::activeModalWidget());

    // The next course drill of the run starts where the last one stopped.
    int lineAtStart = -1;
    whenDrillShows(main, [&](TFmLinePractice* drill) {
        lineAtStart = qobject_cast<TFmCoursePrac*>(drill)->GetCurrentLine();
    });
    QTest::mouseClick(main->CourseBn, Qt::LeftButton);
    QCOMPARE(lineAtStart, 1);
    QCOMPARE(m_profile->Progress, 1);
}

void TestMainWindow::everyRoadOutSavesExactlyOnce_data() {
    QTest::addColumn<QString>("road");
    QTest::newRow("Esc") << "esc";
    QTest::newRow("Exit button") << "button";
    QTest::newRow("window closed") << "close";
}

void TestMainWindow::everyRoadOutSavesExactlyOnce() {
    QFETCH(QString, road);
    ScriptedDialogsGuard dialogs;
    // 90061000 ms is 90061 s, which is 25 h 1 m 1 s: the total in the summary below.
    TZQMainFm* main = openMain({"TimeTotal=90061000"});
    QPointer<TZQMainFm> alive(main);
    m_logon->show();
    m_logon->hide();
    if (road == "esc")
        QTest::keyClick(main, Qt::Key_Escape);
    else if (road == "button")
        QTest::mouseClick(main->ExitBn, Qt::LeftButton);
    else
        main->close();
    // Whatever the road out, exactly one summary is shown; the run's time is 0 because no drill
    // was opened.
    QCOMPARE(dialogs->texts(),
             QStringList{"Default: The practice time is 0 h 0 m 0 s, total practice time is 25 h 1 m 1 s."});
    // The total is saved unchanged, since the run added nothing.
    QCOMPARE(TIniFile(Settings->AppDir + "zqc.ini").ReadInteger("Default", "TimeTotal", 0), 90061000);
    QCOMPARE(TIniFile(Settings->AppDir + "zq.ini").ReadString("General", "User", ""),
             QStringLiteral("Default"));
    // The window is deleted after its close returns, so the wait lets the event loop run until the
    // QPointer is null.
    QTRY_VERIFY(alive.isNull()); // freed after its close

    // The program is ending; nothing is shown or saved a second time.
    QFile::remove(Settings->AppDir + "zqc.ini");
    // Closing the logon window as well must neither show a second summary nor save again.
    m_logon->close();
    QCoreApplication::processEvents();
    QCOMPARE(dialogs->texts().size(), 1);
    QVERIFY(!QFile::exists(Settings->AppDir + "zqc.ini"));
}

void TestMainWindow::failedSaveIsShownAndRetriedWithoutCountingTimeTwice() {
    ScriptedDialogsGuard dialogs;
    TZQMainFm* main = openMain({"TimeTotal=1000"});
    whenDrillShows(main, [&](TFmLinePractice* drill) { typeLine(drill, m_firstLine + ' '); });
    QTest::mouseClick(main->CourseBn, Qt::LeftButton);
    const int run = main->runPracticeTime();
    QVERIFY(run > 0);
    dialogs->clear();

    // "zqc.ini" cannot be replaced while a folder stands in its place.
    const QString zqc = Settings->AppDir + "zqc.ini";
    // A folder named zqc.ini makes the profile save fail.
    QVERIFY(QDir().mkdir(zqc));
    // The No answer keeps the window open after the failure, so close() returns false.
    dialogs->answerNo(); // stay, so that the save can be tried again
    QVERIFY(!main->close());
    QVERIFY(main->isVisible());
    QCOMPARE(dialogs->texts(ScriptedDialogs::Kind::Error).size(), 1);
    QVERIFY(dialogs->texts(ScriptedDialogs::Kind::Error).first().contains("Unable to write to"));
    QCOMPARE(dialogs->texts(ScriptedDialogs::Kind::Confirm).size(), 1);
    // The settings were saved although the profile was not.
    QCOMPARE(TIniFile(Settings->AppDir + "zq.ini").ReadString("General", "User", ""),
             QStringLiteral("Default"));
    // The run's time was added to the profile once, before the failed write.
    QCOMPARE(m_profile->TimeTotal, 1000 + run);

    QVERIFY(QDir().rmdir(zqc));
    dialogs->clear();
    // The retry succeeds; the saved total is 1000 + run and not 1000 + 2 × run, so the time was
    // not counted a second time.
    QVERIFY(main->close());
    QCOMPARE(dialogs->texts(ScriptedDialogs::Kind::Error), QStringList{});
    QCOMPARE(TIniFile(zqc).ReadInteger("Default", "TimeTotal", 0), 1000 + run);
}

void TestMainWindow::sessionEndSavesWhatExitWouldOnce_data() {
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<bool>("drillOpen");
    QTest::addColumn<bool>("saveFails");
    QTest::newRow("commit request") << "commit" << false << false;
    QTest::newRow("commit request, drill open") << "commit" << true << false;
    QTest::newRow("SIGTERM") << "SIGTERM" << false << false;
    QTest::newRow("SIGHUP, drill open") << "SIGHUP" << true << false;
    QTest::newRow("session manager's quit, drill open") << "quit" << true << false;
    QTest::newRow("SIGTERM, zqc.ini cannot be written") << "SIGTERM" << false << true;
}

// The desktop session ends after course line 1 was typed: the run's time, the course position,
// the profile and the settings are saved with no dialog, and only a commit request lets the run
// go on, whose Exit then counts nothing twice.
void TestMainWindow::sessionEndSavesWhatExitWouldOnce() {
    QFETCH(QString, trigger);
    QFETCH(bool, drillOpen);
    QFETCH(bool, saveFails);
    ScriptedDialogsGuard dialogs;
    int ends = 0;
    // Counts how many times the session end runs its callback.
    SessionEnd sessionEnd([&] { ++ends; });
    TZQMainFm* main = openMain({"TimeTotal=1000", "Progress=0"});
    const QString zqc = Settings->AppDir + "zqc.ini";
    // With a folder in the place of zqc.ini, the save at the session end fails, and the end must
    // still finish with no dialog.
    if (saveFails) QVERIFY(QDir().mkdir(zqc)); // a folder cannot be replaced by the save
    size_t shownBefore = 0;
    const auto endSession = [&] {
        // Dialogs shown before the trigger; the session end may add none.
        shownBefore = dialogs->shown().size();
        if (trigger == "commit") {
            // The session manager is taken from the application's children, and its commit request
            // is emitted directly.
            auto* manager = qApp->findChild<QSessionManager*>();
            QVERIFY(manager);
            emit qApp->commitDataRequest(*manager);
        } else if (trigger == "quit") {
            // Sent synchronously, so the quit is handled before sendEvent returns.
            QEvent quit(QEvent::Quit);
            QCoreApplication::sendEvent(qApp, &quit);
        } else {
            // The signal's handling completes in the event loop, so the QTRY waits until the end's
            // callback has run once.
            QCOMPARE(raise(trigger == "SIGTERM" ? SIGTERM : SIGHUP), 0);
            QTRY_COMPARE(ends, 1);
        }
    };
    whenDrillShows(main, [&](TFmLinePractice* drill) {
        typeLine(drill, m_firstLine + ' ');
        // One key into the next line leaves a line under way when the session ends during the
        // drill.
        typeLine(drill, "x"); // the next line under way
        if (drillOpen) endSession();
    });
    QTest::mouseClick(main->CourseBn, Qt::LeftButton);
    if (!drillOpen) endSession();
    QCOMPARE(dialogs->shown().size(), shownBefore);
    // A commit request saves but lets the run go on; every other trigger ends it once.
    QCOMPARE(ends, trigger == "commit" ? 0 : 1);
    QCOMPARE(TIniFile(Settings->AppDir + "zq.ini").ReadString("General", "User", ""),
             QStringLiteral("Default"));
    const int saved = m_profile->TimeTotal;
    QVERIFY(saved > 1000); // the line's time, though the drill was open
    // The saved total lies between the start value and the start plus all of the run's time.
    QVERIFY(saved <= 1000 + main->runPracticeTime());
    if (saveFails) {
        QVERIFY(QFileInfo(zqc).isDir());
    } else {
        QCOMPARE(TIniFile(zqc).ReadInteger("Default", "TimeTotal", 0), saved);
        QCOMPARE(TIniFile(zqc).ReadInteger("Default", "Progress", 0), 1);
    }

    // Exit afterwards: after a commit request it counts only what came after; after the end of the
    // run it neither asks nor saves again.
    QVERIFY(!saveFails || QDir().rmdir(zqc));
    QFile::remove(zqc);
    QVERIFY(main->close());
    if (trigger == "commit") {
        QCOMPARE(dialogs->texts(ScriptedDialogs::Kind::Information).size(), 1);
        // After a commit request, Exit shows its summary once and saves the start total plus the
        // run's time, not that time twice.
        QCOMPARE(TIniFile(zqc).ReadInteger("Default", "TimeTotal", 0), 1000 + main->runPracticeTime());
    } else {
        // After the end of the run, the close shows nothing and writes nothing.
        QCOMPARE(dialogs->shown().size(), shownBefore);
        QVERIFY(!QFile::exists(zqc));
    }
}

// A signal while Exit's practice-time summary is open: the summary already counted the run's
// time, the end saves that once and the close finishes without saving or asking again.
void TestMainWindow::signalWhileTheSummaryIsOpenCountsTheTimeOnce() {
    ScriptedDialogsGuard scripted;
    TZQMainFm* main = openMain({"TimeTotal=1000"});
    whenDrillShows(main, [&](TFmLinePractice* drill) { typeLine(drill, m_firstLine + ' '); });
    QTest::mouseClick(main->CourseBn, Qt::LeftButton);
    const int run = main->runPracticeTime();
    QVERIFY(run > 0);
    // Real Qt dialogs for this test, so the summary is a QMessageBox the timer can find; the
    // scripted service is kept and put back after the close.
    std::unique_ptr<Dialogs> scriptedService = setDialogs(std::make_unique<QtDialogs>());
    int ends = 0;
    SessionEnd sessionEnd([&] { ++ends; });
    const QString zqc = Settings->AppDir + "zqc.ini";
    bool summaryOpen = false;
    // Owns the poll timer, which is destroyed with it when the test returns.
    QObject scope;
    auto* timer = new QTimer(&scope);
    timer->setInterval(20);
    // Runs inside the summary's own modal loop: signals the end, checks that the end saved the
    // total once, deletes the file, then accepts the box.
    connect(timer, &QTimer::timeout, [&, timer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        timer->stop();
        summaryOpen = true;
        QCOMPARE(raise(SIGTERM), 0);
        QTRY_COMPARE(ends, 1);
        QCOMPARE(TIniFile(zqc).ReadInteger("Default", "TimeTotal", 0), 1000 + run);
        QFile::remove(zqc);
        box->accept();
    });
    timer->start();
    // The close returns only after the box was accepted inside the timer slot.
    QVERIFY(main->close());
    setDialogs(std::move(scriptedService));
    QVERIFY(summaryOpen);
    QCOMPARE(m_profile->TimeTotal, 1000 + run);
    // The file removed while the box was open stays absent, so the close did not save again.
    QVERIFY(!QFile::exists(zqc)); // not saved a second time
}

void TestMainWindow::coursePathsAreCachedAtFirstRequest() {
    TZQMainFm* main = openMain();
    const QString base = Settings->AppDir + "Courses/";
    // The first request fixes the layout path to the course named at that moment.
    QCOMPARE(main->GetLayoutFile(), base + "English/layout.zqt");
    m_profile->Course = "Deutsch";
    // Changing the course later does not change the cached layout path.
    QCOMPARE(main->GetLayoutFile(), base + "English/layout.zqt");
    // The course file is taken from the course at its own first request, here Deutsch, and then
    // kept even when the name is emptied.
    QCOMPARE(main->GetCourseFile(), base + "Deutsch/course.txt");
    m_profile->Course = "";
    QCOMPARE(main->GetCourseFile(), base + "Deutsch/course.txt");
    QCOMPARE(main->GetPracticeFile(), base + "/Practice.txt");
    QCOMPARE(main->GetGameFile(), base + "/Game.txt");
}

void TestMainWindow::fullScreenHidesTheButtonsAroundDrills_data() {
    QTest::addColumn<bool>("fullScreen");
    QTest::newRow("window") << false;
    QTest::newRow("full screen") << true;
}

void TestMainWindow::fullScreenHidesTheButtonsAroundDrills() {
    QFETCH(bool, fullScreen);
    ScriptedDialogsGuard dialogs;
    TZQMainFm* main = openMain({fullScreen ? "FullScreen=1" : "FullScreen=0"});
    const QList<QPushButton*> buttons = main->findChildren<QPushButton*>();
    // The main window holds eight push buttons, every one of them checked below.
    QCOMPARE(buttons.size(), 8);
    if (fullScreen) // the whole window, frame included, covers the screen
        QTRY_COMPARE(main->frameGeometry(), main->screen()->geometry());
    else
        QCOMPARE(main->size(), QSize(217, 345));
    QList<bool> shownDuringDrill;
    whenDrillShows(main, [&](TFmLinePractice*) {
        for (QPushButton* b : buttons)
            shownDuringDrill << b->isVisible();
    });
    QTest::mouseClick(main->SentenceBn, Qt::LeftButton);
    // In full screen every button is hidden during the drill; in a window every one stays shown.
    QCOMPARE(shownDuringDrill, QList<bool>(8, !fullScreen));
    // After the drill the buttons are shown and enabled again in either mode.
    for (QPushButton* b : buttons) {
        QVERIFY(b->isVisible());
        QVERIFY(b->isEnabled());
    }
}

void TestMainWindow::helpOpensTheFileOrSaysItCannot() {
    ScriptedDialogsGuard dialogs;
    TZQMainFm* main = openMain({"HelpFile=guide.html"});
    UrlCatcher catcher;
    // file URLs go to the catcher's open slot rather than to the desktop.
    QDesktopServices::setUrlHandler("file", &catcher, "open");
    QTest::mouseClick(main->HelpBn, Qt::LeftButton);
    // With no guide.html in the folder, the help click reports the name and opens nothing.
    QCOMPARE(dialogs->texts(ScriptedDialogs::Kind::Error),
             QStringList{"Can not open the help file: guide.html"});
    QVERIFY(catcher.urls.isEmpty());

    // An empty guide.html is enough for the help to open it.
    QFile help(Settings->AppDir + "guide.html");
    QVERIFY(help.open(QIODevice::WriteOnly));
    help.close();
    dialogs->clear();
    QTest::mouseClick(main->HelpBn, Qt::LeftButton);
    // The handler is removed before the checks, so a failing check leaves no handler that points
    // at the catcher about to be destroyed.
    QDesktopServices::unsetUrlHandler("file");
    QVERIFY(dialogs->shown().empty());
    QCOMPARE(catcher.urls, QList<QUrl>{QUrl::fromLocalFile(Settings->AppDir + "guide.html")});
}

void TestMainWindow::enterPressesTheFocusedButton() {
    ScriptedDialogsGuard dialogs;
    TZQMainFm* main = openMain({"HelpFile=missing.html"});
    main->HelpBn->setFocus();
    QTest::keyClick(main->HelpBn, Qt::Key_Return);
    // Return and keypad Enter each press the focused button, so the missing help file is reported
    // twice.
    QTest::keyClick(main->HelpBn, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(dialogs->texts(ScriptedDialogs::Kind::Error),
             QStringList(2, "Can not open the help file: missing.html"));
    // Ctrl+Return presses nothing, so the error count stays at 2.
    QTest::keyClick(main->HelpBn, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(dialogs->texts(ScriptedDialogs::Kind::Error).size(), 2);
}

void TestMainWindow::layoutThatCannotBeActivatedIsReported() {
    ScriptedDialogsGuard dialogs;
    // 00000407 is not in the accepted list set in init.
    TZQMainFm* main = openMain({"KeyboardLayout=00000407"});
    QCOMPARE(dialogs->texts(ScriptedDialogs::Kind::MessageBox),
             QStringList{"00000407 layout could not be activated."});
    QVERIFY(main->isVisible());
    // The failed activation leaves the on-screen keyboard and both hand windows created.
    QVERIFY(VKeyboard && PalmForm && RightPalmForm);
}

void TestMainWindow::focusedButtonShowsBlueText() {
    TZQMainFm* main = openMain();
    // Focus colours need an active window, so the test waits for activation first.
    QVERIFY(QTest::qWaitForWindowActive(main));
    main->CourseBn->setFocus();
    QTRY_COMPARE(main->CourseBn->palette().color(QPalette::ButtonText), QColor(Qt::blue));
    QTest::keyClick(main->CourseBn, Qt::Key_Tab);
    QTRY_VERIFY(main->SentenceBn->hasFocus());
    // The text colour follows focus: blue on the focused button, black on the one that lost it.
    QCOMPARE(main->CourseBn->palette().color(QPalette::ButtonText), QColor(Qt::black));
    QCOMPARE(main->SentenceBn->palette().color(QPalette::ButtonText), QColor(Qt::blue));
}

void TestMainWindow::missingCourseIsReportedAndTheRunGoesOn() {
    ScriptedDialogsGuard dialogs;
    TZQMainFm* main = openMain({"Course=Gone"});
    QVERIFY(main->isVisible());
    const QStringList warnings = dialogs->texts(ScriptedDialogs::Kind::Warning);
    QCOMPARE(warnings.size(), 1);
    // The warning names the course in quotes and the full path of its missing layout.zqt.
    QVERIFY(warnings.first().contains("\"Gone\""));
    QVERIFY(warnings.first().contains(Settings->AppDir + "Courses/Gone/layout.zqt"));
    // The drills still open and close; typing on an empty keyboard harms nothing.
    whenDrillShows(main, [&](TFmLinePractice* drill) { typeLine(drill, "abc"); });
    QTest::mouseClick(main->CourseBn, Qt::LeftButton);
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(main->isVisible());
}

void TestMainWindow::damagedLayoutNeverLocksOut_data() {
    QTest::addColumn<QString>("damage");
    QTest::newRow("without key.cds") << "no key table";
    QTest::newRow("member over the size limit") << "huge member";
    QTest::newRow("truncated") << "truncated";
    QTest::newRow("random bytes") << "random";
    QTest::newRow("named pipe") << "pipe";
    QTest::newRow("key position that is no number") << "bad value";
}

// A course whose layout archive is damaged: the logon completes with one message naming the
// archive; the drills run without keyboard and hands, and another course can be chosen.
void TestMainWindow::damagedLayoutNeverLocksOut() {
    QFETCH(QString, damage);
    // Each row damages a fresh copy of the English course named Broken.
    const QString folder = m_dir->path() + "/Courses/Broken";
    QVERIFY(copyTree(m_dir->path() + "/Courses/English", folder));
    const QString layout = folder + "/layout.zqt";
    if (damage == "no key table") {
        // A null array deletes key.cds from the layout archive.
        QVERIFY(changeMember(layout, "key.cds", QByteArray()));
    } else if (damage == "huge member") {
        // One byte over the reader's member limit.
        QVERIFY(changeMember(layout, "key.cds", QByteArray(ZipReader::maxMemberSize + 1, 'k')));
    } else if (damage == "bad value") {
        // Every field is there, but X is text: the keyboard cannot place the key.
        DataPacket keys;
        keys.fields = TDataMod::keyTableFields();
        for (DataField& field : keys.fields)
            if (field.name == "X") field = DataField::string("X", 10);
        keys.rows.push_back({FieldValue::bytes("A"), FieldValue::integer(65), FieldValue::integer(1),
                             FieldValue::integer(0), FieldValue::integer(3), FieldValue::bytes({}),
                             FieldValue::integer(40), FieldValue::integer(40), FieldValue::bytes("abc"),
                             FieldValue::integer(0), FieldValue::bytes("A")});
        QVERIFY(changeMember(layout, "key.cds", writeDataPacket(keys)));
    } else {
        QFile file(layout);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        file.close();
        QVERIFY(file.remove());
        // The layout file is removed first, then replaced by a named pipe or by rewritten bytes.
        if (damage == "pipe") {
            QVERIFY(!UnusualFiles::fifo(folder, "layout.zqt").isEmpty());
        } else {
            // Truncation keeps the first half; random damage keeps the length and overwrites each
            // byte with a value from 0 to 255.
            if (damage == "truncated") bytes.truncate(bytes.size() / 2);
            for (qsizetype i = 0; damage == "random" && i < bytes.size(); ++i)
                bytes[i] = char(QRandomGenerator::global()->bounded(256));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
            file.close();
        }
    }

    ScriptedDialogsGuard dialogs;
    TZQMainFm* main = openMain({"Course=Broken", "Progress=0"});
    QVERIFY(main->isVisible());
    // Exactly one dialog at logon: a warning that names the archive and says it cannot be shown.
    QCOMPARE(dialogs->shown().size(), size_t(1));
    const QStringList warnings = dialogs->texts(ScriptedDialogs::Kind::Warning);
    QCOMPARE(warnings.size(), 1);
    QVERIFY2(warnings.first().contains(Settings->AppDir + "Courses/Broken/layout.zqt"),
             qPrintable(warnings.first()));
    QVERIFY2(warnings.first().contains("cannot be shown"), qPrintable(warnings.first()));
    // With no usable layout, the keyboard and both hand windows are never created.
    QVERIFY(!VKeyboard && !PalmForm && !RightPalmForm);

    // A course line is typed and counted, with no keyboard or hand window anywhere.
    whenDrillShows(main, [&](TFmLinePractice* drill) {
        typeLine(drill, m_firstLine + ' ');
        // Every visible top-level window must be the drill or the main window.
        for (QWidget* window : QApplication::topLevelWidgets())
            QVERIFY2(!window->isVisible() || window == drill || window == main,
                     window->metaObject()->className());
    });
    QTest::mouseClick(main->CourseBn, Qt::LeftButton);
    // The course line is still counted without the keyboard.
    QCOMPARE(m_profile->Progress, 1);
    whenDrillShows(main, [&](TFmLinePractice* drill) { typeLine(drill, "the"); });
    QTest::mouseClick(main->SentenceBn, Qt::LeftButton);
    QVERIFY(!QApplication::activeModalWidget());

    // The profile editor lists the courses, and Apply takes another one.
    bool edited = false;
    // A zero-delay timer fires once the editor's modal loop is running, inside the click below.
    QTimer::singleShot(0, main, [&] {
        auto* editor = qobject_cast<TProfileFm*>(QApplication::activeModalWidget());
        QVERIFY(editor);
        auto* course = editor->findChild<QComboBox*>("CourseEd");
        auto* apply = editor->findChild<QPushButton*>("BnApply");
        QVERIFY(course && apply);
        QVERIFY(course->findText("English") >= 0);
        // Choosing English in the editable combo box, then Apply, replaces the Broken course in
        // the profile.
        course->setEditText("English");
        edited = true;
        apply->click();
    });
    QTest::mouseClick(main->ProfileBn, Qt::LeftButton);
    QVERIFY(edited);
    QCOMPARE(m_profile->Course, QStringLiteral("English"));
    // The archive was named once, at the logon, and never again.
    QCOMPARE(dialogs->texts().filter("layout.zqt").size(), 1);
}

int main(int argc, char** argv) {
    QuorvelApplication app(argc, argv);
    // Closing windows during the tests must not make the application quit between tests.
    QApplication::setQuitOnLastWindowClosed(false);
    // Lives for the whole run, outliving every test that adopts windows into applicationOwner.
    ApplicationOwner owner;
    TestMainWindow test;
    return QTest::qExec(&test, argc, argv);
}

void TestMainWindow::keyboardAndHandsStayAboveTheMainWindow_data() {
    QTest::addColumn<QString>("drill");
    QTest::newRow("course") << "course";
    QTest::newRow("sentences") << "sentence";
}

void TestMainWindow::keyboardAndHandsStayAboveTheMainWindow() {
    QFETCH(QString, drill);
    ScriptedDialogsGuard dialogs;
    TZQMainFm* main = openMain({});
    // The window manager keeps a transient above its parent: the main window's buttons never
    // cover the keys and fingers a drill lights.
    // Once the drill is in front, the keyboard is a transient of the drill, itself one of the main
    // window: the modal drill then leaves the keyboard its close box.
    QList<QWidget*> shown;
    QList<bool> above;
    whenDrillShows(main, [&](TFmLinePractice* d) {
        // The keyboard becomes a transient of the drill only after the drill is in front, so this
        // waits up to 30 s for it.
        QTRY_VERIFY_WITH_TIMEOUT(VKeyboard->windowHandle()->transientParent() == d->windowHandle(), 30000);
        for (QWidget* companion : {static_cast<QWidget*>(VKeyboard), static_cast<QWidget*>(PalmForm),
                                   static_cast<QWidget*>(RightPalmForm)}) {
            // Only the companion windows shown with the drill are checked, and all three must be.
            if (!companion->isVisible()) continue;
            shown << companion;
            QWindow* parent = companion->windowHandle() ? companion->windowHandle()->transientParent() : nullptr;
            if (companion == VKeyboard)
                above << (parent == d->windowHandle() && parent->transientParent() == main->windowHandle());
            else
                above << (parent == main->windowHandle());
        }
    });
    QTest::mouseClick(drill == "course" ? main->CourseBn : main->SentenceBn, Qt::LeftButton);
    QVERIFY(shown.contains(VKeyboard));
    QCOMPARE(shown.size(), 3);
    QCOMPARE(above, QList<bool>(3, true));
}

void TestMainWindow::gameSoundsAreReadyWhenTheGameOpens_data() {
    QTest::addColumn<bool>("enabled");
    QTest::newRow("game sound on") << true;
    QTest::newRow("game sound off") << false;
}

void TestMainWindow::gameSoundsAreReadyWhenTheGameOpens() {
    QFETCH(bool, enabled);
    QFile media(m_dir->path() + "/media/media.ini");
    QVERIFY(media.open(QIODevice::WriteOnly));
    // Rewrites media.ini so that only the game's two sounds are mapped.
    media.write("[wav]\r\nGame_CityShoot=ok.wav\r\nGame_CityHurt=err.wav\r\n");
    media.close();
    ScriptedDialogsGuard dialogs;
    // A null text answer cancels the difficulty prompt, so RunGame returns at once.
    dialogs->answerText(QString()); // the difficulty prompt, cancelled
    TZQMainFm* main = openMain({enabled ? "GameSoundEnabled=1" : "GameSoundEnabled=0"});
    main->RunGame();
    QStringList loaded;
    for (const QString& path : main->wavePlayer()->loadedFiles()) loaded << QFileInfo(path).fileName();
    // The game's sounds are loaded when the game opens, only when its sound option is on, and none
    // is played.
    QCOMPARE(loaded, (enabled ? QStringList{"err.wav", "ok.wav"} : QStringList{}));
    QCOMPARE(main->wavePlayer()->playCount(), 0);
}

void TestMainWindow::mainWindowComesBackWhereItWas() {
    ScriptedDialogsGuard dialogs;
    TZQMainFm* main = openMain({});
    const QPoint centred = main->pos();
    // Moved away from the centre, then hidden and shown again the way the game does.
    const QPoint moved = centred + QPoint(-37, 23);
    main->move(moved);
    QCOMPARE(main->pos(), moved);
    main->hide();
    main->show();
    // The position is checked only once the shown window is exposed again.
    QVERIFY(QTest::qWaitForWindowExposed(main));
    QCOMPARE(main->pos(), moved);
}

#include "tst_mainwindow.moc"
