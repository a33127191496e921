#include "platform/PrivateFolder.h"
#include "platform/ui/SoundPlayer.h"
#include "support/UnusualFiles.h"

#include <QApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QSoundEffect>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>
#include <QtTest>
#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <pwd.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A short mono 16-bit silent WAV, enough for the effect to load.
void writeWav(const QString& path) {
    const quint32 samples = 800;
    QByteArray data(samples * 2, '\0');
    QByteArray out;
    auto put32 = [&out](quint32 v) {
        out.append(reinterpret_cast<const char*>(&(v = qToLittleEndian(v))), 4);
    };
    auto put16 = [&out](quint16 v) {
        out.append(reinterpret_cast<const char*>(&(v = qToLittleEndian(v))), 2);
    };
    out += "RIFF";
    put32(36 + data.size());
    out += "WAVEfmt ";
    put32(16);
    put16(1);
    put16(1);
    put32(8000);
    put32(16000);
    put16(2);
    put16(16);
    out += "data";
    put32(data.size());
    out += data;
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(out);
}

} // namespace

class TestSound : public QObject {
    Q_OBJECT

private slots:
    void playsWhatItIsGiven_data();
    void playsWhatItIsGiven();
    void callsFromAnotherThreadReachThePlayer();
    void preparedSoundsLoadAheadAndStillSound();
    void copiesOfARunEndedBySignalAreRemoved_data();
    void copiesOfARunEndedBySignalAreRemoved();
    void aFolderSwappedForALinkIsRemovedAsChecked();
};

void TestSound::playsWhatItIsGiven_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("loaded");
    QTest::newRow("a wav") << "ok.wav"
                           << "wav" << true;
    // No private copy can be made, and none is made anywhere else: the sound stays silent.
    QTest::newRow("a wav, no temporary folder") << "ok.wav"
                                                << "wav, no temporary folder" << false;
    QTest::newRow("missing file") << "nothing.wav"
                                  << "" << false;
    QTest::newRow("empty name: the folder itself") << ""
                                                   << "" << false;
    // Neither may hold up the player: a pipe would make the reader wait for a writer.
    QTest::newRow("named pipe") << "pipe.wav"
                                << "pipe" << false;
    QTest::newRow("over the limit") << "huge.wav"
                                    << "huge" << false;
}

void TestSound::playsWhatItIsGiven() {
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(bool, loaded);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(name);
    QTemporaryDir current;
    const QByteArray oldTemp = qgetenv("TMPDIR");
    const QString oldCurrent = QDir::currentPath();
    const auto restore = qScopeGuard([&] {
        qputenv("TMPDIR", oldTemp);
        QDir::setCurrent(oldCurrent);
    });
    if (kind.endsWith(QStringLiteral("no temporary folder")))
        qputenv("TMPDIR", QFile::encodeName(dir.filePath(QStringLiteral("missing"))));
    QVERIFY(QDir::setCurrent(current.path()));
    if (kind.startsWith(QStringLiteral("wav")))
        writeWav(path);
    else if (kind == QStringLiteral("pipe"))
        QCOMPARE(UnusualFiles::fifo(dir.path(), name), path);
    else if (kind == QStringLiteral("huge"))
        QCOMPARE(UnusualFiles::sparse(dir.path(), name, SoundPlayer::MaxSoundFileSize + 1), path);
    SoundPlayer player;
    player.setFileName(path);
    QCOMPARE(player.fileName(), path);
    player.play();
    player.play(); // the second replaces the first, without complaint
    QCOMPARE(player.playCount(), 2);
    QCOMPARE(player.lastPlayed(), path);
    QCOMPARE(player.loadedFiles(), loaded ? QStringList{path} : QStringList{});
    QCOMPARE(
        QDir(current.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
        QStringList());
}

void TestSound::callsFromAnotherThreadReachThePlayer() {
    QTemporaryDir dir;
    const QString path = dir.filePath("hit.wav");
    writeWav(path);
    SoundPlayer player;
    std::unique_ptr<QThread> worker(QThread::create([&player, path] {
        for (int i = 0; i < 5; ++i) {
            player.setFileName(path);
            player.play();
        }
    }));
    worker->start();
    QVERIFY(worker->wait(5000));
    QTRY_COMPARE(player.playCount(), 5);
    QCOMPARE(player.lastPlayed(), path);
}

void TestSound::preparedSoundsLoadAheadAndStillSound() {
    QTemporaryDir dir;
    const QString ok = dir.filePath("ok.wav");
    const QString err = dir.filePath("err.wav");
    writeWav(ok);
    writeWav(err);
    SoundPlayer player;
    player.prepare({ok, dir.filePath("missing.wav"), QString(), err});
    QCOMPARE(player.loadedFiles(), QStringList({err, ok}));
    QCOMPARE(player.playCount(), 0); // the opening of the output is not a play
    const QList<QSoundEffect*> effects = player.findChildren<QSoundEffect*>();
    QCOMPARE(effects.size(), 2);
    for (QSoundEffect* effect : effects)
        QTRY_COMPARE(effect->status(), QSoundEffect::Ready);

    // Whichever effect opened the output silently, every play of either is heard.
    for (const QString& path : {ok, err, ok}) {
        player.setFileName(path);
        player.play();
        for (QSoundEffect* effect : effects) {
            if (effect->source().toLocalFile() == path) QVERIFY(!effect->isMuted());
        }
    }
    QCOMPARE(player.findChildren<QSoundEffect*>().size(), 2); // no file is read twice
    player.prepare({ok});
    QCOMPARE(player.loadedFiles(), QStringList({err, ok}));
}

// Another run of the program, with its own player and copy: the test binary started again with
// "--hold-sound <wav>", holding it until killed.
void TestSound::copiesOfARunEndedBySignalAreRemoved_data() {
    QTest::addColumn<int>("signal"); // 0: the other run goes on
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
    QTest::newRow("SIGKILL") << SIGKILL;
    QTest::newRow("still running") << 0;
}

void TestSound::copiesOfARunEndedBySignalAreRemoved() {
    QFETCH(int, signal);
    QTemporaryDir sounds;
    QTemporaryDir temp;
    const QString wav = sounds.filePath("ok.wav");
    writeWav(wav);
    const QByteArray oldTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    const auto restore = qScopeGuard([&oldTemp] { qputenv("TMPDIR", oldTemp); });
    // Look-alikes that are not a run's folder: never touched.
    const QDir folder(temp.path());
    QVERIFY(folder.mkpath("quorvel-abc123/locale") && folder.mkpath("quorvel-abc1234") && folder.mkpath("other-abc123"));
    QVERIFY(QFile(folder.filePath("quorvel-abc1234/.quorvel-run")).open(QIODevice::WriteOnly));
    // A run's folder that another user's run has left is theirs to remove.
    QStringList lookAlikes{"other-abc123", "quorvel-abc123", "quorvel-abc1234"};
    if (const passwd* nobody = ::getpwnam("nobody"); nobody && ::geteuid() == 0) {
        QVERIFY(folder.mkpath("quorvel-nobody"));
        QVERIFY(QFile(folder.filePath("quorvel-nobody/.quorvel-run")).open(QIODevice::WriteOnly));
        for (const char* name : {"quorvel-nobody/.quorvel-run", "quorvel-nobody"})
            QCOMPARE(
                ::chown(QFile::encodeName(folder.filePath(name)).constData(), nobody->pw_uid, nobody->pw_gid),
                0);
        lookAlikes << "quorvel-nobody";
    }
    const auto runFolders = [&folder] {
        return folder.entryList({"quorvel-??????"}, QDir::Dirs | QDir::Hidden)
            .filter(QRegularExpression("^quorvel-(?!abc123$|nobody$)"));
    };

    QProcess other;
    other.start(QCoreApplication::applicationFilePath(), {"--hold-sound", wav});
    QVERIFY(other.waitForStarted(30000));
    QByteArray said;
    QTRY_VERIFY_WITH_TIMEOUT((said += other.readAllStandardOutput()).contains("ready") || other.state() != QProcess::Running, 30000);
    QVERIFY2(said.contains("ready"), other.readAllStandardError().constData());
    const auto stop = qScopeGuard([&other] {
        other.kill();
        other.waitForFinished(30000);
    });
    QCOMPARE(runFolders().size(), 1);
    const QString othersFolder = runFolders().front();
    QVERIFY(QFile::exists(folder.filePath(othersFolder + "/0.wav")));
    // Folders inside are emptied too, and a link inside is removed, not followed.
    QVERIFY(folder.mkpath(othersFolder + "/locale/de"));
    QVERIFY(QFile::link(sounds.path(), folder.filePath(othersFolder + "/locale/de/sounds")));
    if (signal != 0) {
        QCOMPARE(::kill(pid_t(other.processId()), signal), 0);
        QVERIFY(other.waitForFinished(30000));
    }
    {
        SoundPlayer player;
        player.prepare({wav});
        QCOMPARE(player.loadedFiles(), QStringList{wav});
        QCOMPARE(runFolders().contains(othersFolder), signal == 0);
        QCOMPARE(runFolders().size(), signal == 0 ? 2 : 1);
    }
    QCOMPARE(runFolders(), signal == 0 ? QStringList{othersFolder} : QStringList{});
    QVERIFY(QFile::exists(wav));
    QStringList kept = lookAlikes + runFolders();
    kept.sort();
    // (Qt itself may make a runtime folder of its own there.)
    QCOMPARE(folder.entryList({"quorvel*", "other*"}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name), kept);
}

// In a temporary folder that anyone may write, without the sticky bit, another user keeps swapping
// a dead run's folder with a link to a folder of the cleaning user's while the cleanup runs.
void TestSound::aFolderSwappedForALinkIsRemovedAsChecked() {
    const passwd* nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || !nobody) QSKIP("another user is needed: run as root");
    QTemporaryDir base;
    const QString shared = base.filePath("shared");
    const QDir victim(base.filePath("victim"));
    QVERIFY(QDir().mkpath(shared) && QDir().mkpath(victim.path()));
    QCOMPARE(::chmod(QFile::encodeName(base.path()).constData(), 0755), 0);
    QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 0777), 0);
    QVERIFY(QFile::link(victim.path(), shared + "/link"));
    const int sharedFd = ::open(QFile::encodeName(shared).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QVERIFY(sharedFd >= 0);
    auto* swaps = static_cast<std::atomic<long>*>(::mmap(
        nullptr, sizeof(std::atomic<long>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    QVERIFY(swaps != MAP_FAILED);
    const pid_t swapper = ::fork();
    if (swapper == 0) {
        if (::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0) ::_exit(1);
        for (;;)
            if (::renameat2(sharedFd, "quorvel-race01", sharedFd, "link", RENAME_EXCHANGE) == 0) ++*swaps;
    }
    const auto stop = qScopeGuard([&] {
        if (swapper > 0 && ::kill(swapper, SIGKILL) == 0) ::waitpid(swapper, nullptr, 0);
        ::munmap(swaps, sizeof(std::atomic<long>));
        ::close(sharedFd);
    });
    QVERIFY(swapper > 0);
    const char* files[] = {"a", "b", "c"};
    int removedFolders = 0;
    int cleanupsRemovingForeignFiles = 0;
    QElapsedTimer clock;
    clock.start();
    // A thousand cleanups (removal by path lost some 4 in 100 of them to the swaps), and more
    // until a hundred have removed the dead folder despite the swaps: the race is lost during removal.
    int cleanups = 0;
    for (; cleanups < 1000 || (removedFolders < 100 && clock.elapsed() < 30000); ++cleanups) {
        // The dead run's folder, under whichever name it has now, holding its marker and a copy;
        // made anew once removed. Planted through descriptors: never into the victim.
        if (::mkdirat(sharedFd, "quorvel-race01", 0700) != 0) QCOMPARE(errno, EEXIST);
        for (const char* name : {"quorvel-race01", "link"}) {
            const int dead = ::openat(sharedFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (dead < 0) continue;
            for (const char* file : {".quorvel-run", "0.wav"})
                ::close(::openat(dead, file, O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
            ::close(dead);
            break;
        }
        for (const char* file : files)
            QVERIFY(QFile(victim.filePath(file)).open(QIODevice::Append));
        removedFolders += PrivateFolder::removeLeftovers(shared);
        if (!std::all_of(std::begin(files), std::end(files),
                         [&victim](const char* file) { return victim.exists(file); }))
            ++cleanupsRemovingForeignFiles;
    }
    qInfo("%d cleanups: %d dead folders removed, %ld swaps, %d cleanups removed foreign files", cleanups,
          removedFolders, swaps->load(), cleanupsRemovingForeignFiles);
    QVERIFY(removedFolders > 0 && swaps->load() > 0); // the race was run
    QCOMPARE(cleanupsRemovingForeignFiles, 0);
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--hold-sound") == 0) {
        SoundPlayer player;
        player.prepare({QString::fromLocal8Bit(argv[2])});
        std::fputs("ready\n", stdout);
        std::fflush(stdout);
        return QApplication::exec();
    }
    TestSound test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_sound.moc"
