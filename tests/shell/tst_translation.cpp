/*
 * Tests how the program picks a language from its arguments, the environment and the system
 * locale, how locale codes are cut down to catalogue codes and checked, and how gettext serves
 * German text to Qt widgets and to program messages. Each _data slot fills rows that the test of
 * the same name reads with QFETCH. Tests that switch the language switch back with
 * Language::apply(QString()), and the catalogue test also rebinds the domains to appDir() so that
 * later tests start from English. The catalogue test restores TMPDIR, the current folder and the
 * effective user through a scope guard.
 */
#include "platform/Errors.h"
#include "platform/Gettext.h"
#include "platform/Language.h"
#include "platform/PrivateFolder.h"
#include "platform/Translation.h"
#include "platform/ui/QtCatalogTranslator.h"
#include "support/TestPaths.h"
#include "support/UnusualFiles.h"

#include <QFileIconProvider>
#include <QMap>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

// Each private slot is run by QtTest as a test function, and a slot ending in _data supplies the
// rows for its partner.
class TestTranslation : public QObject {
    Q_OBJECT

private slots:
    void choosesLanguage_data();
    void choosesLanguage();
    void reducesToCatalogueCode_data();
    void reducesToCatalogueCode();
    void refusesCodesThatAreNoLanguage_data();
    void refusesCodesThatAreNoLanguage();
    void germanAnswersQtButtonsAndProgramMessages();
    void unknownLanguageFallsBackToEnglish();
    void cataloguesAreReadThroughTheReader_data();
    void cataloguesAreReadThroughTheReader();
};

void TestTranslation::choosesLanguage_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("environment"); // NAME=value;NAME=value
    QTest::addColumn<QString>("system");
    QTest::addColumn<QString>("expected");

    // An argument after the program name beats LANG and the system locale: {"quorvel","de"} with
    // LANG=fr_FR.UTF-8 and system it_IT gives "de".
    QTest::newRow("argument wins") << QStringList{"quorvel", "de"} << "LANG=fr_FR.UTF-8"
                                   << "it_IT"
                                   << "de";
    QTest::newRow("only the first argument counts") << QStringList{"quorvel", "fr", "de"} << ""
                                                    << "it_IT"
                                                    << "fr";
    QTest::newRow("LANGUAGE before LANG") << QStringList{"quorvel"} << "LANGUAGE=de:en;LANG=fr_FR.UTF-8"
                                          << "it_IT"
                                          << "de";
    // LC_ALL=nl_NL.UTF-8 wins over LC_MESSAGES and LANG, and its codeset is dropped, giving
    // "nl_NL".
    QTest::newRow("LC_ALL before LC_MESSAGES")
        << QStringList{"quorvel"} << "LC_ALL=nl_NL.UTF-8;LC_MESSAGES=fr_FR;LANG=de_DE"
        << "it_IT"
        << "nl_NL";
    // LC_ALL=C is passed over, so the next variable, LANG=de_DE.UTF-8, is used and reduced to
    // "de_DE".
    QTest::newRow("C in LC_ALL is skipped") << QStringList{"quorvel"} << "LC_ALL=C;LANG=de_DE.UTF-8"
                                            << "it_IT"
                                            << "de_DE";
    QTest::newRow("nothing set: the system") << QStringList{"quorvel"} << ""
                                             << "pt_BR"
                                             << "pt_BR";
    // C.UTF-8 in the environment and C from the system both reduce to nothing, so the result is
    // empty.
    QTest::newRow("C.UTF-8 everywhere") << QStringList{"quorvel"} << "LANG=C.UTF-8"
                                        << "C"
                                        << "";
    // A path given as the argument yields an empty result even though LANG=de_DE is set, so an
    // invalid argument does not fall through to the environment.
    QTest::newRow("an argument that is a path is ignored")
        << QStringList{"quorvel", "../../etc"} << "LANG=de_DE"
        << "it_IT"
        << "";
    // An option in the argument's place also yields an empty result, and the system locale it_IT
    // is not used.
    QTest::newRow("an option is no language") << QStringList{"quorvel", "--help"} << ""
                                              << "it_IT"
                                              << "";
}

void TestTranslation::choosesLanguage() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, environment);
    QFETCH(QString, system);
    QFETCH(QString, expected);
    QMap<QString, QString> env;
    // Each pair is split at its first '=', and section(1) keeps the rest, so a value may itself
    // contain '='.
    for (const QString& pair : environment.split(u';', Qt::SkipEmptyParts))
        env.insert(pair.section(u'=', 0, 0), pair.section(u'=', 1));
    // An unset name gives a null QString from env.value, which is how the test leaves a variable
    // unset.
    const auto lookup = [&env](const char* name) { return env.value(QString::fromLatin1(name)); };
    QCOMPARE(Language::choose(arguments, lookup, system), expected);
}

void TestTranslation::reducesToCatalogueCode_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "de"
                           << "de";
    QTest::newRow("territory") << "de_AT"
                               << "de_AT";
    QTest::newRow("codeset dropped") << "de_DE.UTF-8"
                                     << "de_DE";
    // The codeset between '.' and '@' is dropped while the modifier is kept:
    // "de_DE.ISO-8859-15@euro" becomes "de_DE@euro".
    QTest::newRow("modifier kept") << "de_DE.ISO-8859-15@euro"
                                   << "de_DE@euro";
    // C, POSIX and C.UTF-8 all reduce to an empty code, meaning no catalogue.
    QTest::newRow("C") << "C"
                       << "";
    QTest::newRow("POSIX") << "POSIX"
                           << "";
    QTest::newRow("C.UTF-8") << "C.UTF-8"
                             << "";
}

void TestTranslation::reducesToCatalogueCode() {
    QFETCH(QString, code);
    QFETCH(QString, expected);
    QCOMPARE(Language::catalogueCode(code), expected);
}

void TestTranslation::refusesCodesThatAreNoLanguage_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("valid");
    QTest::newRow("de") << "de" << true;
    QTest::newRow("sr@latin") << "sr_RS@latin" << true;
    // Codes with '/' or "..", empty codes, codes with a leading '-', codes with blanks, and a
    // 40-letter code are refused.
    QTest::newRow("slash") << "de/../../x" << false;
    QTest::newRow("dots") << ".." << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("option") << "-de" << false;
    QTest::newRow("blank") << "de DE" << false;
    QTest::newRow("too long") << QString(40, u'a') << false;
}

void TestTranslation::refusesCodesThatAreNoLanguage() {
    QFETCH(QString, code);
    QFETCH(bool, valid);
    QCOMPARE(Language::isValidCode(code), valid);
}

void TestTranslation::germanAnswersQtButtonsAndProgramMessages() {
    // Fails with a clear message when the build has not produced the German Qt catalogue, before
    // any binding is tried.
    QVERIFY2(QFile::exists(appDir() + "/locale/de/LC_MESSAGES/quorvel-qt.mo"),
             "German Qt catalogue not built");
    Gettext::bindDomains(appDir());
    Language::apply(QStringLiteral("de"));
    QtCatalogTranslator translator;
    // Once installed, the translator is consulted by QMessageBox and QFileIconProvider, which the
    // checks below rely on.
    QVERIFY(QCoreApplication::installTranslator(&translator));

    QCOMPARE(translator.translate("QPlatformTheme", "&Yes"), QStringLiteral("&Ja"));
    // Unknown text and an unknown context both give a null string, not an empty one.
    QVERIFY(translator.translate("QPlatformTheme", "no such button").isNull());
    QVERIFY(translator.translate("NoSuchContext", "&Yes").isNull());

    QMessageBox box(QMessageBox::Question, "t", "q", QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(box.button(QMessageBox::No)->text(), QStringLiteral("&Nein"));
    // The file dialog's type column names a folder through the toolkit's icon provider.
    QCOMPARE(QFileIconProvider().type(QFileInfo(appDir())), QStringLiteral("Ordner"));
    // "Information" is spelled the same in German, so an unchanged result is still correct here.
    QCOMPARE(i18n("Information"), QStringLiteral("Information"));
    QCOMPARE(i18n("Error"), QStringLiteral("Fehler"));

    // The translator is removed before the language is reset, so later tests see neither German Qt
    // texts nor German messages.
    QCoreApplication::removeTranslator(&translator);
    Language::apply(QString());
    QCOMPARE(i18n("Error"), QStringLiteral("Error"));
}

void TestTranslation::unknownLanguageFallsBackToEnglish() {
    Gettext::bindDomains(appDir());
    // For a language with no catalogue, program messages keep their English source text and Qt
    // lookups miss.
    Language::apply(QStringLiteral("xx_YY"));
    QCOMPARE(i18n("Error"), QStringLiteral("Error"));
    QVERIFY(Gettext::qtText("QPlatformTheme", "&Yes").isNull());
    Language::apply(QString());
}

// gettext opens its catalogues itself: a pipe in a catalogue's place would stop the program for
// good. The catalogues are read through the reader and gettext is given private copies; one the
// reader refuses is reported, and the program stays in English.
void TestTranslation::cataloguesAreReadThroughTheReader_data() {
    QTest::addColumn<QString>("kind");      // what stands in place of locale/de/LC_MESSAGES/quorvel.mo
    QTest::addColumn<QString>("temporary"); // the temporary folder: "usable", "missing", "unwritable"
    QTest::addColumn<QString>("message");   // %1: its path; empty when it is taken
    QTest::addColumn<QString>("error");     // i18n("Error") afterwards
    // The same report is expected when TMPDIR is missing and when it cannot be written.
    const QString noFolder =
        "No private folder for copies of the catalogues could be made in the temporary folder.";
    QTest::newRow("catalogue") << "copy"
                               << "usable" << QString() << "Fehler";
    QTest::newRow("named pipe") << "pipe"
                                << "usable"
                                << "Cannot open file \"%1\". It is not a regular file."
                                << "Error";
    QTest::newRow("over the limit") << "huge"
                                    << "usable"
                                    << "The file \"%1\" is too large: 8388609 bytes (at most 8388608 bytes)."
                                    << "Error";
    QTest::newRow("temporary folder missing") << "copy"
                                              << "missing" << noFolder << "Error";
    QTest::newRow("temporary folder unwritable") << "copy"
                                                 << "unwritable" << noFolder << "Error";
}

void TestTranslation::cataloguesAreReadThroughTheReader() {
    QFETCH(QString, kind);
    QFETCH(QString, temporary);
    QFETCH(QString, message);
    QFETCH(QString, error);
    QTemporaryDir program;
    QTemporaryDir temp;
    // The copies go to a private folder of the temporary folder, and nowhere else: not to the
    // current folder, which anyone could write, when there is no private folder.
    QTemporaryDir current;
    // Root writes any folder: the unwritable folder is tried as another user.
    const passwd* nobody = ::getpwnam("nobody");
    // The check is made in every row, so the test fails on a system without a "nobody" user even
    // when it would not switch users.
    QVERIFY(nobody);
    const bool asNobody = temporary == "unwritable" && ::geteuid() == 0;
    const QByteArray oldTemp = qgetenv("TMPDIR");
    const QString oldCurrent = QDir::currentPath();
    const auto restore = qScopeGuard([&] {
        // Root is regained first, and the whole run aborts if that fails, since every later test
        // would otherwise run as the other user.
        if (asNobody && ::seteuid(0) != 0) qFatal("cannot become root again");
        qputenv("TMPDIR", oldTemp);
        QDir::setCurrent(oldCurrent);
    });
    // For "missing", TMPDIR names a subfolder that was never made.
    qputenv("TMPDIR", QFile::encodeName(temporary == "missing" ? temp.filePath("missing") : temp.path()));
    QVERIFY(QDir::setCurrent(current.path()));
    // program 0755 lets the other user read the catalogues, temp 0555 refuses new entries, and
    // current 0777 is writable by all, so the empty-folder check below proves that no copy fell
    // back to it.
    if (temporary == "unwritable")
        for (const auto& [path, mode] :
             {std::pair{program.path(), 0755}, {temp.path(), 0555}, {current.path(), 0777}})
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode), 0);
    const QDir folder(program.filePath(QStringLiteral("locale/de/LC_MESSAGES")));
    QVERIFY(QDir().mkpath(folder.path()));
    const QString real = appDir() + QStringLiteral("/locale/de/LC_MESSAGES/");
    QVERIFY(QFile::copy(real + QStringLiteral("quorvel-qt.mo"),
                        folder.filePath(QStringLiteral("quorvel-qt.mo"))));
    // The pipe and sparse cases reassign path to what UnusualFiles returns, and that value is
    // substituted into the expected message.
    QString path = folder.filePath(QStringLiteral("quorvel.mo"));
    if (kind == QStringLiteral("copy"))
        QVERIFY(QFile::copy(real + QStringLiteral("quorvel.mo"), path));
    else if (kind == QStringLiteral("pipe"))
        path = UnusualFiles::fifo(folder, QStringLiteral("quorvel.mo"));
    else
        path = UnusualFiles::sparse(folder, QStringLiteral("quorvel.mo"), Gettext::MaxCatalogueSize + 1);
    QString refused;
    QString language = QStringLiteral("de_DE");
    // The effective user is switched before the PrivateFolder is built, so creating the folder is
    // tried as the other user.
    if (asNobody) QCOMPARE(::seteuid(nobody->pw_uid), 0);
    const PrivateFolder copies; // kept while gettext reads the copies
    QCOMPARE(copies.isValid(), temporary == "usable");
    try {
        // On refusal, the message is kept and the language cleared, so apply below keeps the
        // program in English.
        Gettext::bindPrivateCopies(program.path(), language, copies.path());
    } catch (const EInOutError& e) {
        refused = e.message();
        language.clear();
    }
    // Root is restored before the checks, so a failing QCOMPARE does not leave the process as the
    // other user.
    if (asNobody) QCOMPARE(::seteuid(0), 0);
    QCOMPARE(
        QDir(current.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
        QStringList());
    Language::apply(language);
    // For the "catalogue" row, the expected message is a null QString with nothing to replace, so
    // no refusal must have happened.
    QCOMPARE(refused, QString(message).replace("%1", path));
    QCOMPARE(i18n("Error"), error);
    Language::apply(QString());
    // The domains are bound back to appDir() so that following rows and tests start from the built
    // catalogues.
    Gettext::bindDomains(appDir());
}

// QTEST_MAIN builds the application object and runs every slot of TestTranslation.
QTEST_MAIN(TestTranslation)
#include "tst_translation.moc"
