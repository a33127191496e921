/*
 * Tests TIniFile, the settings-file reader and writer, against real files in a temporary folder.
 * The tests cover reading that tolerates any line ends, case and junk, and the parsing of numbers
 * and booleans. They check that writes change only the bytes they must and that refused writes
 * leave both the file and the object's view untouched. They also cover the choice between
 * replacing the file and writing it in place, and what each keeps of owner, mode, links and
 * attributes. Helpers fork children without privileges, cap the file size and read extended
 * attributes; init gives each test an empty folder.
 */
#include "platform/Errors.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <map>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// A file that cannot be opened reads as empty, so a missing file compares like an empty one.
QByteArray readBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QByteArray();
    return file.readAll();
}

// QVERIFY and QCOMPARE return from this helper only. A failure is recorded, but the calling test
// goes on with whatever was written.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Raises the file size limit back when a test ends, however it ends.
class FileSizeLimit {
public:
    // The old limit and the SIGXFSZ handler are kept first. With the signal ignored, a write past
    // the limit fails with an error instead of killing the test process. Only the soft limit is
    // lowered, so it can be raised back. active() is false when setrlimit refused.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        m_active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    // Both are restored even when the lower limit never took effect.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    bool active() const { return m_active; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_active = false;
};

// Starts body in a forked child, as the user "nobody" when this process is root; the child's
// exit code is the body's result.
pid_t startChildWithoutPrivileges(const std::function<int()>& body) {
    // The child drops its supplementary groups, then its group, then its user. Setting the user
    // comes last because, without root, the groups could no longer be changed. Any failure ends
    // the child with code 1 before body runs.
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(1);
        // An exception out of body also gives 1. _exit ends the child without running exit
        // handlers or the test framework's cleanup, which belong to the parent.
        int code = 1;
        try {
            code = body();
        } catch (...) {
            code = 1;
        }
        ::_exit(code);
    }
    return child;
}

// The child's exit code, or -1 when it did not end normally.
int exitCodeOf(pid_t child) {
    // A failed fork (-1) counts as abnormal without waiting. waitpid is retried only while a
    // signal interrupts it.
    if (child < 0) return -1;
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal gives -1. That value matches none of the codes the bodies return,
    // so it always fails a comparison with them.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int inChildWithoutPrivileges(const std::function<int()>& body) {
    return exitCodeOf(startChildWithoutPrivileges(body));
}

// Whether bytes are text followed by nothing but line ends (blank lines).
bool isTextWithBlankLines(const QByteArray& bytes, const QByteArray& text) {
    // Example: with text "[A]\n", the bytes "[A]\n\r\n" give true and "[A]\nx" gives false.
    return bytes.startsWith(text) &&
           std::all_of(bytes.begin() + text.size(), bytes.end(), [](char c) { return c == '\r' || c == '\n'; });
}

// An access ACL as the system stores it: version 2, then (tag, permissions, id) entries in
// order of tag and id.
QByteArray aclValue(const std::vector<std::array<uint32_t, 3>>& entries) {
    // Each number is appended in the host's byte order: a 4-byte header, then 8 bytes per entry (2
    // for the tag, 2 for the permissions, 4 for the id). Seven entries make 60 bytes.
    QByteArray value;
    const auto put = [&value](auto number) { value.append(reinterpret_cast<const char*>(&number), sizeof number); };
    put(uint32_t(2));
    for (const auto& [tag, permissions, id] : entries) {
        put(uint16_t(tag));
        put(uint16_t(permissions));
        put(uint32_t(id));
    }
    return value;
}

// Every extended attribute of a file by name, ACLs among them.
std::map<QByteArray, QByteArray> attributesOf(const QString& path) {
    std::map<QByteArray, QByteArray> attributes;
    const QByteArray name = QFile::encodeName(path);
    // Names and values are read into fixed 4096-byte buffers. A failing call returns -1, which max
    // turns into an empty list or value instead of a negative length.
    QByteArray list(4096, '\0');
    const ssize_t n = ::listxattr(name.constData(), list.data(), size_t(list.size()));
    // Names come back as NUL-terminated pieces. Splitting leaves an empty piece after the last
    // one, which is skipped.
    for (const QByteArray& attribute : list.left(qsizetype(std::max<ssize_t>(n, 0))).split('\0')) {
        if (attribute.isEmpty()) continue;
        QByteArray value(4096, '\0');
        const ssize_t size = ::getxattr(name.constData(), attribute.constData(), value.data(), size_t(value.size()));
        attributes[attribute] = value.left(qsizetype(std::max<ssize_t>(size, 0)));
    }
    return attributes;
}

} // namespace

// Each private slot is one QtTest case. A slot ending in _data gives the rows that the slot of the
// same name runs once each.
class TestIniFile : public QObject {
    Q_OBJECT
private slots:
    void init();
    void missingFile();
    void reading_data();
    void reading();
    void integers_data();
    void integers();
    void listings();
    void writesKeepEverythingElse_data();
    void writesKeepEverythingElse();
    void writeCreatesFile();
    void writeRepairsLineBreaksAndCodePage();
    void eraseSection();
    void binaryJunk();
    void longLines();
    void twoObjectsOnOneFile();
    void sectionValuesInOneWriteAsKeyByKey();
    void refusedSectionValuesWriteNothing();
    void refusedWrite_data();
    void refusedWrite();
    void refusedWriteOnFullDisk();
    void pathThatIsAFolder();
    void pathThatIsNotARegularFile_data();
    void pathThatIsNotARegularFile();
    void replacementKeepsModeAndLinks();
    void writableFileInClosedFolderIsWrittenInPlace_data();
    void writableFileInClosedFolderIsWrittenInPlace();
    void staleTemporariesOfTheFileGo_data();
    void staleTemporariesOfTheFileGo();
    void concurrentWritersLoseNothing_data();
    void concurrentWritersLoseNothing();
    void writeOverTheCapIsRefused_data();
    void writeOverTheCapIsRefused();
    void saveKeepsAccess_data();
    void saveKeepsAccess();
    void killedInPlaceSaveLeavesOldOrNew_data();
    void killedInPlaceSaveLeavesOldOrNew();
    void randomKillsDuringSameLengthSaves_data();
    void randomKillsDuringSameLengthSaves();
    void closeErrorIsAFailedSave();

private:
    QString path() const { return m_dir->filePath(QStringLiteral("test.ini")); }
    // Made anew by init before each test and deleted with the object, so every test starts in an
    // empty folder of its own.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Runs before every test, so a test never sees the files of another.
void TestIniFile::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Every read gives its default and the erase does nothing visible. The last check shows that none
// of these calls created the file.
void TestIniFile::missingFile() {
    TIniFile ini(path());
    QCOMPARE(ini.ReadString("General", "User", "Default"), QString("Default"));
    QCOMPARE(ini.ReadInteger("General", "FontCharset", 1), 1);
    QCOMPARE(ini.ReadBool("General", "ToRestoreLayout", true), true);
    QVERIFY(ini.ReadSections().isEmpty());
    QVERIFY(ini.ReadSectionValues("General").isEmpty());
    QVERIFY(!ini.SectionExists("General"));
    QVERIFY(!ini.ValueExists("General", "User"));
    ini.EraseSection("General");
    QVERIFY2(!QFile::exists(path()), "reading or erasing must not create the file");
}

void TestIniFile::reading_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected"); // "<default>" when the default must come back

    // Empty= shows that a key with nothing after the equals sign exists and reads as an empty
    // string, not as the default.
    const QByteArray basic = "[General]\r\nUser=Bob\r\nEmpty=\r\n[Other]\r\nUser=Ann\r\n";
    QTest::newRow("plain") << basic << "General"
                           << "User"
                           << "Bob";
    QTest::newRow("other section") << basic << "Other"
                                   << "User"
                                   << "Ann";
    // Section and key names both match without regard to case.
    QTest::newRow("section any case") << basic << "gEnErAl"
                                      << "USER"
                                      << "Bob";
    QTest::newRow("empty value is not the default") << basic << "General"
                                                    << "Empty"
                                                    << "";
    QTest::newRow("missing key") << basic << "General"
                                 << "Nope"
                                 << "<default>";
    QTest::newRow("missing section") << basic << "Third"
                                     << "User"
                                     << "<default>";
    QTest::newRow("LF only") << QByteArray("[A]\nk=1\n[B]\nk=2\n") << "B"
                             << "k"
                             << "2";
    QTest::newRow("CR only") << QByteArray("[A]\rk=1\r[B]\rk=2") << "B"
                             << "k"
                             << "2";
    QTest::newRow("mixed ends") << QByteArray("[A]\r\nk=1\r[B]\nk=2\r\n") << "A"
                                << "k"
                                << "1";
    // Blanks and tabs around the brackets, the section name, the key and the value are dropped.
    // Those inside the value stay.
    QTest::newRow("blanks around") << QByteArray("  [ A ]  \n \t key \t= \t v a l \t\n") << "A"
                                   << "key"
                                   << "v a l";
    // Only the first equals sign splits key from value.
    QTest::newRow("equals in value") << QByteArray("[A]\nk=a=b\n") << "A"
                                     << "k"
                                     << "a=b";
    // Keys compare without case, so K repeats k and the first one read wins.
    QTest::newRow("duplicate key: first counts") << QByteArray("[A]\nk=1\nK=2\n") << "A"
                                                 << "k"
                                                 << "1";
    // [a] repeats [A]. Reading looks only in the first one, which has no k, so the default comes
    // back though [a] holds k=2.
    QTest::newRow("duplicate section: first counts") << QByteArray("[A]\nx=0\n[B]\nk=1\n[a]\nk=2\n") << "A"
                                                     << "k"
                                                     << "<default>";
    // A key before any header belongs to no section.
    QTest::newRow("key before any section") << QByteArray("k=0\n[A]\nj=1\n") << "A"
                                            << "k"
                                            << "<default>";
    QTest::newRow("comment line") << QByteArray("[A]\n;k=1\nk=2\n") << "A"
                                  << "k"
                                  << "2";
    // A line without an equals sign is skipped, and the k=3 after it is found.
    QTest::newRow("line without equals") << QByteArray("[A]\nk\nk=3\n") << "A"
                                         << "k"
                                         << "3";
    // A header without a closing bracket still names section A.
    QTest::newRow("header without bracket") << QByteArray("[A\nk=4\n") << "A"
                                            << "k"
                                            << "4";
    // The bytes are read in a single-byte code page, as the expected strings show. MÜLLER finds
    // the section spelled with a lower-case ü because names compare without case.
    QTest::newRow("code page") << QByteArray("[M\xFC"
                                             "ller]\nName=J\xE9r\xF4me \x80\n")
                               << QString::fromUtf8("MÜLLER") << "name" << QString::fromUtf8("Jérôme €");
    // A value longer than the limit is cut: 3000 z's read back as 2047.
    QTest::newRow("2047 characters at most") << QByteArray("[A]\nk=") + QByteArray(3000, 'z') + "\n"
                                             << "A"
                                             << "k" << QString(2047, u'z');
    // A lone header with no line end parses, but has no keys.
    QTest::newRow("no line end at all") << QByteArray("[A]") << "A"
                                        << "k"
                                        << "<default>";
}

// ValueExists must agree with ReadString: true exactly where the row expects a value, an empty one
// included.
void TestIniFile::reading() {
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    writeBytes(path(), content);
    TIniFile ini(path());
    const bool wantDefault = expected == "<default>";
    QCOMPARE(ini.ReadString(section, key, "<default>"), expected);
    QCOMPARE(ini.ValueExists(section, key), !wantDefault);
}

void TestIniFile::integers_data() {
    QTest::addColumn<QByteArray>("value");
    // Rows give the text after v= and the integer and boolean it must read as.
    QTest::addColumn<int>("integer");  // with default 77
    QTest::addColumn<bool>("boolean"); // with default true

    QTest::newRow("decimal") << QByteArray("204") << 204 << true;
    // Only zero reads as false. Any other number, negative ones included, reads as true.
    QTest::newRow("zero") << QByteArray("0") << 0 << false;
    QTest::newRow("negative") << QByteArray("-2147483640") << -2147483640 << true;
    // 0x, 0X and $ each start a hexadecimal number, with digits in either case.
    QTest::newRow("0x") << QByteArray("0xCC") << 204 << true;
    QTest::newRow("0X lower digits") << QByteArray("0Xcc") << 204 << true;
    QTest::newRow("dollar") << QByteArray("$CC") << 204 << true;
    // A prefix without digits, a sign after the prefix, a word, an empty value and digits followed
    // by letters all give the default 77, and then the boolean its default as well.
    QTest::newRow("0x alone") << QByteArray("0x") << 77 << true;
    QTest::newRow("0x then sign") << QByteArray("0x-5") << 77 << true;
    QTest::newRow("word") << QByteArray("yes") << 77 << true;
    QTest::newRow("empty") << QByteArray("") << 77 << true;
    QTest::newRow("trailing junk") << QByteArray("12abc") << 77 << true;
    // The blanks around the value are stripped when the line is read, before the number is parsed.
    QTest::newRow("blanks are the file's") << QByteArray("  12  ") << 12 << true;
    // 4294967296 is past the range of int, so the default comes back rather than a wrapped number.
    QTest::newRow("overflow") << QByteArray("4294967296") << 77 << true;
}

void TestIniFile::integers() {
    QFETCH(QByteArray, value);
    QFETCH(int, integer);
    QFETCH(bool, boolean);
    // Each value is written as the whole file, so nothing else can match S or v.
    writeBytes(path(), "[S]\nv=" + value + "\n");
    TIniFile ini(path());
    QCOMPARE(ini.ReadInteger("S", "v", 77), integer);
    QCOMPARE(ini.ReadBool("S", "v", true), boolean);
    // A false default comes back false only where the text is not a number.
    QCOMPARE(ini.ReadBool("S", "v", false), integer == 77 ? false : integer != 0);
}

void TestIniFile::listings() {
    // The file starts with a line outside any section, repeats Zeta as ZETA, has a blank line, and
    // ends with the empty section Mid.
    writeBytes(path(), "junk\n[Zeta]\nb=2\na=1\nB=3\n\n[alpha]\nx=\n[ZETA]\nc=4\n[Mid]\n");
    TIniFile ini(path());
    // Each section is listed once, in order of first appearance, with the spelling of its first
    // header.
    QCOMPARE(ini.ReadSections(), QStringList({"Zeta", "alpha", "Mid"}));
    // Only the first [Zeta] is read: B repeats b and is left out, and c=4 in the later ZETA is
    // never seen.
    QCOMPARE(ini.ReadSection("zeta"), QStringList({"b", "a"}));
    QCOMPARE(ini.ReadSectionValues("ZETA"), QStringList({"b=2", "a=1"}));
    // An empty value is still listed with its equals sign.
    QCOMPARE(ini.ReadSectionValues("Alpha"), QStringList({"x="}));
    // Of named keys only: in file order, the first of each, none that is missing.
    QCOMPARE(ini.ReadSectionValues("zeta", {"c", "A", "b"}), QStringList({"b=2", "a=1"}));
    QVERIFY(ini.SectionExists("mid"));
    QVERIFY(ini.ReadSection("mid").isEmpty());
    // c is only in the repeated section, so it counts as missing.
    QVERIFY(!ini.ValueExists("zeta", "c"));
}

void TestIniFile::writesKeepEverythingElse_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("after");

    // The file has a comment line, blanks around an equals sign and a blank line between sections.
    // Each row's after is the whole expected file, byte for byte.
    const QByteArray file = "; settings\r\n[A]\r\nk1 = old\r\nk2=2\r\n\r\n[B]\r\nx=1\r\n";
    // The key keeps its spelling k1 and the blank before the equals sign. The blank after it goes
    // with the old value.
    QTest::newRow("value in place, spelling kept")
        << file << "a"
        << "K1" << QByteArray("; settings\r\n[A]\r\nk1 =new\r\nk2=2\r\n\r\n[B]\r\nx=1\r\n");
    // A new key goes after the last key of its section, so the blank line still separates the
    // sections.
    QTest::newRow("new key after the last key, before the blank line")
        << file << "A"
        << "k3" << QByteArray("; settings\r\n[A]\r\nk1 = old\r\nk2=2\r\nk3=new\r\n\r\n[B]\r\nx=1\r\n");
    QTest::newRow("new key in the last section")
        << file << "B"
        << "y" << QByteArray("; settings\r\n[A]\r\nk1 = old\r\nk2=2\r\n\r\n[B]\r\nx=1\r\ny=new\r\n");
    // A missing section is appended at the end with the file's CRLF line ends.
    QTest::newRow("new section at the end")
        << file << "C"
        << "z" << QByteArray("; settings\r\n[A]\r\nk1 = old\r\nk2=2\r\n\r\n[B]\r\nx=1\r\n[C]\r\nz=new\r\n");
    // New lines take the line end the file uses. The CR file with no final end gets a CR before
    // the new section.
    QTest::newRow("LF file stays LF") << QByteArray("[A]\nk=1\n") << "A"
                                      << "j" << QByteArray("[A]\nk=1\nj=new\n");
    QTest::newRow("CR file stays CR") << QByteArray("[A]\rk=1") << "B"
                                      << "j" << QByteArray("[A]\rk=1\r[B]\rj=new\r");
    // Here j=new ends with CRLF like k=1 before it, though the first line ends with CR alone. The
    // lone LF blank line stays where it was.
    QTest::newRow("CR file keeps an empty LF line") << QByteArray("[A]\rk=1\r\n\n[B]\r") << "A"
                                                    << "j" << QByteArray("[A]\rk=1\r\nj=new\r\n\n[B]\r");
    // A last line without an end is given one before the new key follows it.
    QTest::newRow("last line without end") << QByteArray("[A]\r\nk=1") << "A"
                                           << "j" << QByteArray("[A]\r\nk=1\r\nj=new\r\n");
    QTest::newRow("duplicate key: the first changes") << QByteArray("[A]\nk=1\nk=2\n") << "A"
                                                      << "k" << QByteArray("[A]\nk=new\nk=2\n");
    // The key goes into the first [A]. The repeated [a] keeps its own m=2.
    QTest::newRow("duplicate section: the first gets the key")
        << QByteArray("[A]\nk=1\n[B]\n[a]\nm=2\n") << "A"
        << "m" << QByteArray("[A]\nk=1\nm=new\n[B]\n[a]\nm=2\n");
    // An empty section gets the new key right under its header.
    QTest::newRow("empty section") << QByteArray("[A]\n[B]\n") << "A"
                                   << "k" << QByteArray("[A]\nk=new\n[B]\n");
}

void TestIniFile::writesKeepEverythingElse() {
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QByteArray, after);
    writeBytes(path(), before);
    TIniFile ini(path());
    QVERIFY(ini.ReadSections().size() > 0); // parsed before the write
    ini.WriteString(section, key, "new");
    QCOMPARE(readBytes(path()), after);
    // Both the writing object and a fresh one must read the new value, so the object's view and
    // the file agree.
    QCOMPARE(ini.ReadString(section, key, "?"), QString("new"));
    QCOMPARE(TIniFile(path()).ReadString(section, key, "?"), QString("new"));
}

void TestIniFile::writeCreatesFile() {
    {
        // The file does not exist yet: the first write creates it.
        TIniFile ini(path());
        ini.WriteString("General", "User", "Bob");
        ini.WriteBool("General", "ToRestoreLayout", false);
        ini.WriteInteger("General", "FontCharset", -204);
        ini.WriteBool("Other", "On", true);
        ini.WriteString("GENERAL", "user", "Ann");
    }
    // The expected bytes use CRLF, write booleans as 1 and 0, and keep the first spelling of
    // General and User. The later write under GENERAL changed User in place.
    QCOMPARE(
        readBytes(path()),
        QByteArray("[General]\r\nUser=Ann\r\nToRestoreLayout=0\r\nFontCharset=-204\r\n[Other]\r\nOn=1\r\n"));
    // No temporary or other file is left, hidden ones included.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList({"test.ini"}));
}

void TestIniFile::writeRepairsLineBreaksAndCodePage() {
    TIniFile ini(path());
    // A line break in a value would otherwise forge a key of its own.
    ini.WriteString("A", "k", "x\r\nforged=1");
    QVERIFY(!ini.ValueExists("A", "forged"));
    // The CR and the LF each become a blank, so the text stays one value: x, two blanks, forged=1.
    QCOMPARE(ini.ReadString("A", "k", "?"), QString("x  forged=1"));
    // A name without a code-page character matches what was written for it, so the second
    // write changes the first section instead of adding another.
    const QString name = QString::fromUtf8("Łukasz");
    // Ł has no character in the code page and is stored as '?', as the section list shows. Reading
    // and writing with the same name still find that one section.
    ini.WriteString(name, "k", "1");
    ini.WriteString(name, "k", "2");
    QCOMPARE(ini.ReadSections(), QStringList({"A", "?ukasz"}));
    QCOMPARE(ini.ReadString(name, "k", "?"), QString("2"));
    ini.WriteString("A", "euro", QString::fromUtf8("5 €"));
    // The euro sign is stored as one byte of the code page.
    QVERIFY(readBytes(path()).contains("euro=5 \x80\r\n"));
}

void TestIniFile::eraseSection() {
    writeBytes(path(), "[A]\nk=1\n[B]\nk=2\n\n[a]\nk=3\n[C]\nk=4");
    TIniFile ini(path());
    // Erasing a removes every section of that name in any case, [A] and [a] both, with their keys.
    // The blank line before [a] stays, since it follows [B]'s key.
    ini.EraseSection("a");
    QCOMPARE(readBytes(path()), QByteArray("[B]\nk=2\n\n[C]\nk=4"));
    QCOMPARE(ini.ReadSections(), QStringList({"B", "C"}));
    QVERIFY(!ini.ValueExists("A", "k"));
    ini.WriteString("A", "k", "back");
    // The last line had no end. It gets an LF, the end the file's other lines use, before the new
    // section.
    QCOMPARE(readBytes(path()), QByteArray("[B]\nk=2\n\n[C]\nk=4\n[A]\nk=back\n"));
}

void TestIniFile::binaryJunk() {
    // A fixed seed makes every run see the same files.
    QRandomGenerator random(20261208);
    for (int round = 0; round < 50; ++round) {
        // Between 1 and 4095 bytes each round.
        QByteArray junk(int(random.bounded(1, 4096)), Qt::Uninitialized);
        for (char& c : junk) {
            // Plenty of the bytes that mean something to the parser.
            static const char special[] = "[]=;\r\n \t\0";
            // About one byte in four comes from the parser's special characters. sizeof also
            // counts the literal's terminating NUL, so a NUL comes up twice as often as the
            // others.
            c = random.bounded(4) == 0 ? special[random.bounded(int(sizeof special))]
                                       : char(random.bounded(256));
        }
        writeBytes(path(), junk);
        TIniFile ini(path());
        // Whatever was parsed, every listed line holds an equals sign.
        for (const QString& section : ini.ReadSections()) {
            for (const QString& line : ini.ReadSectionValues(section))
                QVERIFY(line.contains(u'='));
        }
        QCOMPARE(ini.ReadInteger("Quorvel", "Value", 5), 5);
        // The write must go into the file whatever the junk holds, and read back as 6 afterwards.
        ini.WriteString("Quorvel", "Value", "6");
        QCOMPARE(ini.ReadInteger("Quorvel", "Value", 5), 6);
        QVERIFY2(readBytes(path()).startsWith(junk), "what was not written must stay as it was");
    }
}

void TestIniFile::longLines() {
    // Each big line is a third of the size cap, so the file stays under it. The second big line
    // has no equals sign and is skipped.
    const QByteArray big(TIniFile::MaxFileSize / 3, 'w');
    writeBytes(path(), "[S]\r\nbig=" + big + "\r\n" + big + "\r\nsmall=1\r\n");
    TIniFile ini(path());
    // The value is cut to MaxValueLength when read.
    QCOMPARE(ini.ReadString("S", "big", "?").size(), qsizetype(TIniFile::MaxValueLength));
    QCOMPARE(ini.ReadInteger("S", "small", 0), 1);
    ini.WriteInteger("S", "small", 2);
    // Only small changes: both big lines are written back whole, not cut to the read length.
    QCOMPARE(readBytes(path()), "[S]\r\nbig=" + big + "\r\n" + big + "\r\nsmall=2\r\n");
}

void TestIniFile::twoObjectsOnOneFile() {
    TIniFile first(path());
    TIniFile second(path());
    // Both objects have read the still missing file before either writes.
    QCOMPARE(first.ReadString("A", "k", "none"), QString("none"));
    QCOMPARE(second.ReadString("A", "k", "none"), QString("none"));
    first.WriteString("A", "k", "1");
    second.WriteString("A", "j", "2"); // must not drop the first object's key
    // The second write merged with what the first wrote, and the first object now sees j too.
    QCOMPARE(first.ReadString("A", "j", "?"), QString("2"));
    QCOMPARE(readBytes(path()), QByteArray("[A]\r\nk=1\r\nj=2\r\n"));
}

// Many keys written at once give the bytes that writing them one by one, each through a file
// object of its own, gives; whatever the file holds before.
void TestIniFile::sectionValuesInOneWriteAsKeyByKey() {
    const QString oneByOne = m_dir->filePath("one-by-one.ini");
    // Names with blanks, brackets, an equals sign, a comment sign, a non-ASCII letter, the empty
    // name, and pairs that differ only in case.
    const QStringList names = {"A", "a", " A ", "B", "[x", "C]", "", "k", "K", "x=y", ";c", "M\u00fc", "[A]"};
    // Pieces of lines: headers in both cases, broken headers, blank lines, comments and junk,
    // joined by mixed line ends.
    const QList<QByteArray> pieces = {"[A]", "[a]", "[B]", " [ b ] ", "k=1", "K = 2 ", "j=", ";k=3", "junk",
                                      "",    " ",   "\t",  "[",       "=",   "x=y=z",  "[C", "[]"};
    const QList<QByteArray> ends = {"\r\n", "\n", "\r", "\r\r\n", "\n\r"};
    // A fixed seed makes every run see the same 200 files.
    QRandomGenerator random(20261209);
    for (int round = 0; round < 200; ++round) {
        QByteArray before;
        // Up to nine pieces. Every piece but the last gets a line end; the last gets one half the
        // time.
        for (int i = 0, n = int(random.bounded(10)); i < n; ++i)
            before += pieces[random.bounded(pieces.size())] +
                      (i + 1 < n || random.bounded(2) ? ends[random.bounded(ends.size())] : "");
        writeBytes(path(), before);
        writeBytes(oneByOne, before);
        const QString section = names[random.bounded(names.size())];
        QStringList lines;
        // One to five key=value lines. Equals signs are taken out of the names so each line splits
        // at its only one, and an empty name gives a line such as =42.
        for (int i = 0, n = int(random.bounded(1, 6)); i < n; ++i)
            lines << QString(names[random.bounded(names.size())]).remove(u'=') + '=' +
                         QString::number(random.bounded(100));
        TIniFile ini(path());
        ini.ReadSections(); // parsed before the write
        ini.WriteSectionValues(section, lines);
        for (const QString& line : lines)
            TIniFile(oneByOne).WriteString(section, line.section(u'=', 0, 0), line.section(u'=', 1));
        QCOMPARE(readBytes(path()), readBytes(oneByOne));
        // What the object holds after the write is what the file holds.
        QCOMPARE(ini.ReadSections(), TIniFile(oneByOne).ReadSections());
        QCOMPARE(ini.ReadSectionValues(section), TIniFile(oneByOne).ReadSectionValues(section));
    }
}

void TestIniFile::refusedSectionValuesWriteNothing() {
    // The file is over 64 KiB, more than the 4096-byte limit lets a save write, so the save fails
    // partway.
    const QByteArray before = "[A]\nk=old\n" + QByteArray(64 * 1024, ';') + "\n";
    writeBytes(path(), before);
    TIniFile ini(path());
    {
        FileSizeLimit limit(4096);
        QVERIFY(limit.active());
        // Two keys in one write: neither may reach the file.
        QVERIFY_THROWS_EXCEPTION(EIniFileError, ini.WriteSectionValues("A", {"k=new", "j=1"}));
    }
    QCOMPARE(readBytes(path()), before);
    // The object's view is unchanged too: the old k and no j.
    QCOMPARE(ini.ReadSectionValues("A"), QStringList({"k=old"}));
}

void TestIniFile::refusedWrite_data() {
    QTest::addColumn<bool>("fileReadOnly");
    QTest::addColumn<bool>("folderReadOnly");
    QTest::addColumn<bool>("lockedElsewhere"); // by another program, for longer than a save waits
    QTest::addColumn<QString>("reason");       // after "Unable to write to <path>"; %1 is the path
    // With the file read-only, neither a writable nor a read-only folder lets the write through,
    // and no reason follows the path.
    QTest::newRow("read-only file in a read-only folder") << true << true << false << "";
    QTest::newRow("read-only file in a writable folder") << true << false << false << "";
    // The lock is held longer than a save waits, so the message names the lock as the reason.
    QTest::newRow("file locked by another program")
        << false << false << true << ". The file \"%1\" is locked by another program; try again later.";
}

// The write runs in a child process under an unprivileged user, so that permissions apply also
// when the tests run as root.
void TestIniFile::refusedWrite() {
    QFETCH(bool, fileReadOnly);
    QFETCH(bool, folderReadOnly);
    QFETCH(bool, lockedElsewhere);
    QFETCH(QString, reason);
    const QByteArray before = "[A]\nk=old\n";
    writeBytes(path(), before);
    // Everything is opened to every class of user, so only the row's missing write bits stop the
    // child.
    const auto readable = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    const auto enterable = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    const auto writable = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    QVERIFY(QFile::setPermissions(path(), readable | (fileReadOnly ? QFile::Permissions() : writable)));
    QVERIFY(QFile::setPermissions(m_dir->path(),
                                  readable | enterable | (folderReadOnly ? QFile::Permissions() : writable)));
    // The folder gets its owner's rights back before QTemporaryDir removes it, however the test
    // ends.
    const auto restore = qScopeGuard([this] {
        QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    });
    const QString expected = "Unable to write to " + path() + reason.arg(path());
    // Codes: 2 the old value was not read, 6 the lock could not be taken, 3 the write went
    // through, 4 a wrong message, 5 the object's view changed. 0 means every check held.
    const int outcome = inChildWithoutPrivileges([&] {
        TIniFile ini(path());
        if (ini.ReadString("A", "k", "?") != "old") return 2;
        // A lock on a descriptor of its own conflicts with the save's as another program's does.
        const int lock = lockedElsewhere ? ::open(QFile::encodeName(path()).constData(), O_RDONLY) : -1;
        if (lockedElsewhere && (lock < 0 || ::flock(lock, LOCK_EX) != 0)) return 6;
        try {
            ini.WriteString("A", "k", "new");
            return 3; // the refused write was not reported
        } catch (const EIniFileError& e) {
            if (e.message() != expected) return 4;
        }
        // Closing the descriptor releases the lock before the old value is read again.
        if (lock >= 0) ::close(lock);
        return ini.ReadString("A", "k", "?") == "old" ? 0 : 5;
    });
    // The child's verdict, then the parent's own checks that the bytes and the folder are
    // unchanged.
    QCOMPARE(outcome, 0);
    QCOMPARE(readBytes(path()), before);
    // No temporary is left, hidden or not.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList({"test.ini"}));
}

void TestIniFile::refusedWriteOnFullDisk() {
    // The old file is larger than what may still be written: the new copy cannot be finished.
    const QByteArray before = "[A]\nk=old\n" + QByteArray(64 * 1024, ';') + "\n";
    writeBytes(path(), before);
    TIniFile ini(path());
    QCOMPARE(ini.ReadString("A", "k", "?"), QString("old"));
    bool refused = false;
    {
        // The 4096-byte limit plays the full disk. With SIGXFSZ ignored, the write fails with an
        // error instead of ending the process.
        FileSizeLimit limit(4096);
        QVERIFY(limit.active());
        try {
            ini.WriteString("A", "k", "new");
        } catch (const EIniFileError& e) {
            // The message must be the path alone, with no reason after it.
            refused = e.message() == "Unable to write to " + path();
        }
    }
    QVERIFY2(refused, "the failed write must raise the ini error with the path");
    QCOMPARE(readBytes(path()), before);
    QCOMPARE(ini.ReadString("A", "k", "?"), QString("old"));
    // The failed copy was removed, not left beside the file.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList({"test.ini"}));
    // With room again the same object writes normally.
    ini.WriteString("A", "k", "new");
    // A fresh object confirms the second write reached the file.
    QCOMPARE(TIniFile(path()).ReadString("A", "k", "?"), QString("new"));
}

void TestIniFile::pathThatIsAFolder() {
    // A folder stands at the file's path.
    QVERIFY(QDir(m_dir->path()).mkdir("test.ini"));
    TIniFile ini(path());
    // The folder reads as a missing file. The write throws, and the folder stays a folder.
    QCOMPARE(ini.ReadString("A", "k", "dflt"), QString("dflt"));
    QVERIFY_THROWS_EXCEPTION(EIniFileError, ini.WriteString("A", "k", "v"));
    QVERIFY(QFileInfo(path()).isDir());
}

void TestIniFile::pathThatIsNotARegularFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason"); // after "Unable to write to <path>. "; %1 is the path
    // A pipe, a socket and a device share one message.
    const QString notRegular = "Cannot open file \"%1\". It is not a regular file.";
    QTest::newRow("pipe") << "pipe" << notRegular;
    QTest::newRow("socket") << "socket" << notRegular;
    QTest::newRow("device") << "device" << notRegular;
    // The file is one byte over MaxFileSize, and the message gives both sizes.
    QTest::newRow("file over the size limit")
        << "large" << "The file \"%1\" is too large: 8388609 bytes (at most 8388608 bytes).";
}

// Something that is not a regular file, or a file too large to be read, gives the defaults at
// once and is never written over.
// Should the reader open a pipe anyway, a helper writes a value into it, so the fault shows as a
// wrong value rather than a hang.
void TestIniFile::pathThatIsNotARegularFile() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QByteArray name = QFile::encodeName(path());
    // The socket stays bound and listening until the test ends, so the path is a live socket while
    // it is read and written.
    int socketFd = -1;
    const auto closeSocket = qScopeGuard([&] {
        if (socketFd >= 0) ::close(socketFd);
    });
    if (kind == "pipe") {
        QVERIFY(::mkfifo(name.constData(), 0600) == 0);
    } else if (kind == "socket") {
        socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The path must leave room for the terminating NUL, which the zeroed address already
        // holds.
        QVERIFY(size_t(name.size()) < sizeof address.sun_path);
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        QVERIFY(::bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0);
        QVERIFY(::listen(socketFd, 1) == 0);
    } else if (kind == "large") {
        writeBytes(path(), "[A]\nk=large\n");
        // Truncating up extends the file with zero bytes past the cap. Its head still holds a
        // readable section, so reading it at all would show k=large.
        QVERIFY(::truncate(name.constData(), TIniFile::MaxFileSize + 1) == 0);
    } else {
        // The device row puts a symbolic link to /dev/zero at the path.
        QVERIFY(QFile::link("/dev/zero", path()));
    }
    std::atomic<bool> done = false;
    std::thread writer([&] {
        // For other kinds the thread ends at once. For the pipe it tries a non-blocking open every
        // 20 ms, which fails until a reader has the pipe open, then writes one line and ends.
        while (kind == "pipe" && !done) {
            const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                const char text[] = "[A]\nk=pipe\n";
                [[maybe_unused]] const ssize_t n = ::write(fd, text, sizeof text - 1);
                ::close(fd);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    // done ends the loop when no reader ever opened the pipe. join waits for the thread before the
    // locals it captured go.
    const auto stop = qScopeGuard([&] {
        done = true;
        writer.join();
    });
    TIniFile ini(path());
    // The default comes back and no section is seen, so the helper's k=pipe was never read.
    QCOMPARE(ini.ReadString("A", "k", "dflt"), QString("dflt"));
    QVERIFY(ini.ReadSections().isEmpty());
    try {
        ini.WriteString("A", "k", "v");
        QFAIL("writing over something that is not a regular file must be refused");
    } catch (const EIniFileError& e) {
        QCOMPARE(e.message(), "Unable to write to " + path() + ". " + reason.arg(path()));
    }
    struct stat st;
    // lstat, not stat, so it is the link to /dev/zero that is checked, not the device behind it.
    QVERIFY(::lstat(name.constData(), &st) == 0);
    if (kind == "large") {
        // The large file keeps its size and head: it was not rewritten.
        QCOMPARE(st.st_size, TIniFile::MaxFileSize + 1);
        QVERIFY(readBytes(path()).startsWith("[A]\nk=large\n"));
    } else {
        QVERIFY2(!S_ISREG(st.st_mode), "the thing in place of the file must stay as it was");
    }
}

void TestIniFile::replacementKeepsModeAndLinks() {
    const QString real = m_dir->filePath("real.ini");
    writeBytes(real, "[A]\nk=1\n");
    // Mode 0640, so a replacement that gave the file default rights would show.
    const auto mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    QVERIFY(QFile::setPermissions(real, mode));
    // test.ini is a symbolic link to real.ini. The save must change real.ini and leave the link as
    // it is.
    QVERIFY(QFile::link(real, path()));
    TIniFile ini(path());
    ini.WriteString("A", "k", "2");
    QVERIFY2(QFileInfo(path()).isSymLink(), "the link must stay a link to the user's file");
    QCOMPARE(readBytes(real), QByteArray("[A]\nk=2\n"));
    QCOMPARE(QFile::permissions(real) & 0xF0FF, mode); // without the "current user" copies
    // Only the two names remain. System is listed too, so a leftover link without a target would
    // show.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList({"real.ini", "test.ini"}));
}

void TestIniFile::writableFileInClosedFolderIsWrittenInPlace_data() {
    QTest::addColumn<int>("folderMode");
    // No one may add or remove entries in the folder; it can only be read and entered.
    QTest::newRow("read-only folder") << 0555;
    // Everyone may add files, but only the owner of a file may replace it.
    QTest::newRow("sticky folder, file of another user") << 01777;
}

// A shared program folder that its users may not change, with data files opened to them: the
// file is written where it is. The write runs as an unprivileged user (see refusedWrite).
void TestIniFile::writableFileInClosedFolderIsWrittenInPlace() {
    QFETCH(int, folderMode);
    writeBytes(path(), "[A]\nk=old\n[B]\nx=1\n");
    const QByteArray name = QFile::encodeName(path());
    // The file is writable by all, so the unprivileged child may change its contents, though not
    // replace it.
    QVERIFY(::chmod(name.constData(), 0666) == 0);
    struct stat before;
    QVERIFY(::stat(name.constData(), &before) == 0);
    QVERIFY(::chmod(QFile::encodeName(m_dir->path()).constData(), mode_t(folderMode)) == 0);
    const auto restore = qScopeGuard([this] { ::chmod(QFile::encodeName(m_dir->path()).constData(), 0700); });
    const int outcome = inChildWithoutPrivileges([&] {
        TIniFile ini(path());
        try {
            // A longer value, then a shorter one, so the file first grows and then shrinks in
            // place. The final bytes must keep no trace of the longer text.
            ini.WriteString("A", "k", "a much longer value than before");
            ini.WriteString("A", "k", "new");
        } catch (const EIniFileError&) {
            return 2;
        }
        // Section B, after the changed one, must come through both writes.
        return TIniFile(path()).ReadString("B", "x", "?") == "1" ? 0 : 3;
    });
    QCOMPARE(outcome, 0);
    QCOMPARE(readBytes(path()), QByteArray("[A]\nk=new\n[B]\nx=1\n"));
    struct stat after;
    QVERIFY(::stat(name.constData(), &after) == 0);
    // The same inode shows the file was written where it stands, not replaced.
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList({"test.ini"}));
}

void TestIniFile::staleTemporariesOfTheFileGo_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind"); // file, folder, link or locked (a save still running)
    QTest::addColumn<bool>("removed");
    // A save's temporary: a dot, the file's name, a fixed word and 16 lower-case hexadecimal
    // digits, then .tmp.
    const QString temporary = ".test.ini.quorvel-0123456789abcdef.tmp";
    QTest::newRow("left by a save") << temporary << "file" << true;
    QTest::newRow("left by a save, other digits") << ".test.ini.quorvel-ffffffff00000000.tmp"
                                                  << "file" << true;
    // A folder, a link or a locked file of that very name stays. Only a plain, unlocked file goes.
    QTest::newRow("folder") << temporary << "folder" << false;
    QTest::newRow("link") << temporary << "link" << false;
    QTest::newRow("save still running") << temporary << "locked" << false;
    // Names people give copies of the file, and near misses of the temporaries' form.
    const QString names = "test.ini.backup.tmp test.ini.old.tmp test.ini.save.tmp test.ini.copy.tmp "
                          "test.ini.bak.tmp test.ini.0.tmp test.ini.1.tmp test.ini.x1c9ab.tmp test.ini.tmp "
                          "test.ini..tmp test.ini~ .test.ini.swp .test.ini.tmp "
                          "test.ini.quorvel-0123456789abcdef.tmp .test.ini.quorvel-0123456789ABCDEF.tmp "
                          ".test.ini.quorvel-0123456789abcde.tmp .test.ini.quorvel-0123456789abcdef0.tmp "
                          ".test.ini.quorvel-0123456789abcdeg.tmp .test.ini.quorvel-0123456789abcdef.tmp~ "
                          ".test.ini.quorvel-0123456789abcdef.bak .test.ini.quorvel-.tmp "
                          ".other.ini.quorvel-0123456789abcdef.tmp .test.ini.Quorvel-0123456789abcdef.tmp";
    // Each near miss is a plain file that must stay with its content: upper case, 15 or 17 digits,
    // a non-hexadecimal letter, another ending, no leading dot, another file's name.
    for (const QString& name : names.split(u' '))
        QTest::newRow(qPrintable(name)) << name << "file" << false;
}

// A save interrupted between writing its temporary file and renaming it leaves the temporary
// behind; the next save of the same file removes it. Nothing else goes, however often the file
// is saved: no file of another name, no link or folder, no temporary of a save still running.
void TestIniFile::staleTemporariesOfTheFileGo() {
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(bool, removed);
    writeBytes(path(), "[A]\nk=1\n");
    QDir dir(m_dir->path());
    // other.ini is a bystander and the link's target; its content must never change.
    const QString other = dir.filePath("other.ini");
    writeBytes(other, "kept");
    if (kind == "folder")
        QVERIFY(dir.mkdir(name));
    else if (kind == "link")
        QVERIFY(QFile::link(other, dir.filePath(name)));
    else
        writeBytes(dir.filePath(name), "left over");
    // Opened for every kind. Only the locked row takes the exclusive lock that a running save
    // would hold.
    const int running = ::open(QFile::encodeName(dir.filePath(name)).constData(), O_RDONLY);
    const auto unlock = qScopeGuard([running] { ::close(running); });
    if (kind == "locked") QVERIFY(running >= 0 && ::flock(running, LOCK_EX) == 0);

    TIniFile ini(path());
    // Three saves, so a later save must not remove what an earlier one left.
    for (int save = 0; save < 3; ++save)
        ini.WriteString("A", "k", QString::number(save));
    QFileInfo after(dir.filePath(name));
    // isSymLink counts the link itself, whatever exists says of its target.
    QCOMPARE(after.exists() || after.isSymLink(), !removed);
    QCOMPARE(readBytes(other), QByteArray("kept"));
    if (kind == "file" && !removed) QCOMPARE(readBytes(after.filePath()), QByteArray("left over"));
    // Besides the entry under test, only test.ini and other.ini remain: no new temporary either.
    QCOMPARE(dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size(),
             removed ? 2 : 3);
}

void TestIniFile::concurrentWritersLoseNothing_data() {
    QTest::addColumn<int>("folderMode");
    // With the folder open to all a save can replace the file. With 0555 it must write in place.
    QTest::newRow("file replaced") << 0777;
    QTest::newRow("file written in place") << 0555;
}

// Two programs save their own sections over and over while a third adds users, each through
// objects of its own, as copies of the program on one shared folder do: every change stays.
void TestIniFile::concurrentWritersLoseNothing() {
    QFETCH(int, folderMode);
    // Each saver's n must end at 300 and all 40 users must be there. A lost update shows as a
    // smaller n or a missing User section.
    constexpr int saves = 300, users = 40;
    writeBytes(path(), "[Saver0]\r\nn=0\r\n[Saver1]\r\nn=0\r\n");
    const QByteArray folder = QFile::encodeName(m_dir->path());
    QVERIFY(::chmod(QFile::encodeName(path()).constData(), 0666) == 0);
    QVERIFY(::chmod(folder.constData(), mode_t(folderMode)) == 0);
    const auto restore = qScopeGuard([&] { ::chmod(folder.constData(), 0700); });
    // A saver keeps one object for all its saves, so its view goes stale as the others write. Each
    // save must still keep their sections.
    const auto saver = [this](int which) {
        TIniFile ini(path());
        const QString section = QStringLiteral("Saver%1").arg(which);
        for (int n = 1; n <= saves; ++n)
            ini.WriteSectionValues(section,
                                   {QStringLiteral("n=%1").arg(n), QStringLiteral("pad=%1").arg(n % 7)});
        return 0;
    };
    // A fresh object per user, with a short pause, so the additions fall among the savers' saves.
    const auto adder = [this] {
        for (int user = 0; user < users; ++user) {
            TIniFile(path()).WriteSectionValues(QStringLiteral("User%1").arg(user), {"Course=English"});
            ::usleep(2000);
        }
        return 0;
    };
    // All three run at once, as unprivileged children, so the folder's mode applies to them.
    const pid_t children[] = {startChildWithoutPrivileges([&] { return saver(0); }),
                              startChildWithoutPrivileges([&] { return saver(1); }),
                              startChildWithoutPrivileges(adder)};
    QList<int> exitCodes;
    for (const pid_t child : children)
        exitCodes << exitCodeOf(child);
    // Each child returns 0 unless a write threw, which ends it with 1.
    QCOMPARE(exitCodes, QList<int>({0, 0, 0}));
    TIniFile ini(path());
    QStringList lost;
    for (int user = 0; user < users; ++user) {
        if (!ini.SectionExists(QStringLiteral("User%1").arg(user))) lost << QString::number(user);
    }
    QVERIFY2(lost.isEmpty(), qPrintable(QStringLiteral("users lost: %1 of %2").arg(lost.size()).arg(users)));
    QCOMPARE(ini.ReadInteger("Saver0", "n", -1), saves);
    QCOMPARE(ini.ReadInteger("Saver1", "n", -1), saves);
}

void TestIniFile::writeOverTheCapIsRefused_data() {
    QTest::addColumn<QString>("section"); // "A" changes a value, another name adds a user
    QTest::addColumn<qint64>("before");   // the file's size
    QTest::addColumn<qint64>("excess");   // the size the write would give, less the cap
    const qint64 cap = TIniFile::MaxFileSize;
    // For changes to A the file starts 100 bytes under the cap. The value's length makes the
    // result one byte under the cap, exactly at it, or one byte over.
    QTest::newRow("just under the cap") << "A" << cap - 100 << qint64(-1);
    QTest::newRow("at the cap") << "A" << cap - 100 << qint64(0);
    QTest::newRow("just over the cap") << "A" << cap - 100 << qint64(1);
    // A file already at the cap, with a new section that would take it 15 bytes over.
    QTest::newRow("a user added to a file at the cap") << "newbie" << cap << qint64(15);
}

// A save whose file the program would then refuse to read is a failed save: the file stays.
void TestIniFile::writeOverTheCapIsRefused() {
    QFETCH(QString, section);
    QFETCH(qint64, before);
    QFETCH(qint64, excess);
    const QByteArray head = "[A]\r\nk=1\r\n;";
    // A comment line of x's pads the file to exactly before bytes: the head, the x's, the final
    // CRLF.
    const QByteArray old = head + QByteArray(before - head.size() - 2, 'x') + "\r\n";
    writeBytes(path(), old);
    // "k=1" becomes "k=<value>"; a new section adds "[newbie]\r\nk=<value>\r\n".
    const qint64 added = section == "A" ? -1 : 14;
    // Example: just over the cap, before is cap minus 100 and added is -1, so the value is 102
    // long and the file would be cap + 1. For newbie: 14 + 1 bytes make cap + 15.
    const qint64 valueLength = TIniFile::MaxFileSize + excess - before - added;
    QVERIFY(valueLength >= 0);
    const QString value(valueLength, u'v');
    TIniFile ini(path());
    QCOMPARE(ini.ReadString("A", "k", "?"), QString("1"));
    try {
        ini.WriteString(section, "k", value);
        QVERIFY2(excess <= 0, "a file over the cap was written");
        // A write at or under the cap gives a file of exactly cap plus excess bytes.
        QCOMPARE(QFileInfo(path()).size(), TIniFile::MaxFileSize + excess);
        QCOMPARE(TIniFile(path()).ReadString(section, "k", "?"), value);
    } catch (const EIniFileError& e) {
        // The message is shown when a write that should have gone through was refused.
        QVERIFY2(excess > 0, qPrintable(e.message()));
        QCOMPARE(e.message(), QStringLiteral("Unable to write to %1. The file \"%1\" is too large: %2 bytes "
                                             "(at most 8388608 bytes).")
                                  .arg(path())
                                  .arg(TIniFile::MaxFileSize + excess));
        // The file keeps its old bytes exactly.
        QVERIFY(readBytes(path()) == old);
        // The object's view is unchanged too: A still reads 1, and newbie is not there.
        QCOMPARE(ini.ReadString(section, "k", "?"), section == "A" ? QString("1") : QString("?"));
    }
}

void TestIniFile::saveKeepsAccess_data() {
    QTest::addColumn<bool>("savedByNobody");
    QTest::addColumn<int>("owner");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("acl");       // empty for none
    QTest::addColumn<QByteArray>("attribute"); // a user attribute, empty for none
    QTest::addColumn<bool>("hardLink");
    QTest::addColumn<bool>("replaced"); // by a new file; otherwise written in place
    // Entries with no id of their own carry none.
    constexpr uint32_t userObj = 1, user = 2, groupObj = 4, group = 8, mask = 0x10, other = 0x20, none = ~0u;
    // The classroom share: "setfacl -m u:daemon:rw,g:users:rw" on a file of mode 0640.
    const QByteArray shared = aclValue({{userObj, 6, none}, {user, 6, 1}, {user, 6, 65534}, {groupObj, 4, none},
                                        {group, 6, 100}, {mask, 6, none}, {other, 0, none}});
    // A new file that cannot have the old one's group ("nobody" is not of "users") is no
    // replacement: the file is written in place.
    QTest::newRow("owner and group, saved by root") << false << 65534 << 100 << 0660 << QByteArray() << QByteArray() << false << true;
    QTest::newRow("saved by its owner, who is not of its group") << true << 65534 << 100 << 0660 << QByteArray() << QByteArray() << false << false;
    QTest::newRow("ACL, saved by root") << false << 65534 << 65534 << 0660 << shared << QByteArray() << false << true;
    QTest::newRow("ACL, saved by its owner") << true << 65534 << 65534 << 0660 << shared << QByteArray() << false << true;
    // Owner 0 is root. The child, saving as nobody, may write only through the ACL entry for its
    // id, and the row expects the file written in place.
    QTest::newRow("ACL, saved by a user an entry admits") << true << 0 << 65534 << 0660 << shared << QByteArray() << false << false;
    QTest::newRow("user attribute") << false << 65534 << 65534 << 0640 << QByteArray() << QByteArray("shared") << false << true;
    QTest::newRow("set-id bits, saved by root") << false << 65534 << 65534 << 06770 << QByteArray() << QByteArray() << false << true;
    QTest::newRow("set-id bits, saved by its owner") << true << 65534 << 65534 << 06770 << QByteArray() << QByteArray() << false << true;
    // A hard link is a second name; every row with one expects the file written in place, whoever
    // saves.
    QTest::newRow("hard link") << false << 65534 << 65534 << 0640 << QByteArray() << QByteArray() << true << false;
    QTest::newRow("hard link, saved by its owner") << true << 65534 << 65534 << 0640 << QByteArray() << QByteArray() << true << false;;
}

// Everything that decides who may use the file outlives a save: owner, group, mode with its
// set-id bits, ACL entries, other extended attributes, and its other names.
void TestIniFile::saveKeepsAccess() {
    QFETCH(bool, savedByNobody);
    QFETCH(int, owner);
    QFETCH(int, group);
    QFETCH(int, mode);
    QFETCH(QByteArray, acl);
    QFETCH(QByteArray, attribute);
    QFETCH(bool, hardLink);
    QFETCH(bool, replaced);
    // Handing a file to another owner needs root, so the test is skipped otherwise.
    if (::geteuid() != 0) QSKIP("giving a file to another owner needs root");
    writeBytes(path(), "[A]\nk=1\n");
    const QByteArray name = QFile::encodeName(path());
    QVERIFY(::chown(name.constData(), uid_t(owner), gid_t(group)) == 0);
    QVERIFY(::chmod(name.constData(), mode_t(mode)) == 0);
    // The ACL is set as the raw attribute that aclValue builds. A file system without ACLs skips
    // the test instead of failing it.
    if (!acl.isEmpty() &&
        ::setxattr(name.constData(), "system.posix_acl_access", acl.constData(), size_t(acl.size()), 0) != 0)
        QSKIP(qPrintable("the temporary folder's file system keeps no ACL: " + QString(std::strerror(errno))));
    if (!attribute.isEmpty() &&
        ::setxattr(name.constData(), "user.quorvel", attribute.constData(), size_t(attribute.size()), 0) != 0)
        QSKIP(qPrintable("the temporary folder's file system keeps no user attribute: " +
                         QString(std::strerror(errno))));
    const QString other = m_dir->filePath("other.ini");
    if (hardLink) QVERIFY(::link(name.constData(), QFile::encodeName(other).constData()) == 0);
    struct stat before;
    QVERIFY(::stat(name.constData(), &before) == 0);
    const auto attributes = attributesOf(path());
    // Only the attribute just set may exist, so the later comparison checks exactly what the row
    // put there.
    QCOMPARE(attributes.size(), size_t(acl.isEmpty() && attribute.isEmpty() ? 0 : 1));
    const QByteArray folder = QFile::encodeName(m_dir->path());
    // An open folder lets a save replace the file wherever it can keep everything else.
    QVERIFY(::chmod(folder.constData(), 0777) == 0);
    const auto restore = qScopeGuard([&] { ::chmod(folder.constData(), 0700); });
    const auto save = [this] {
        TIniFile(path()).WriteString("A", "k", "2");
        return 0;
    };
    // Root saves in this process; nobody saves in a child.
    QCOMPARE(savedByNobody ? inChildWithoutPrivileges(save) : save(), 0);
    QCOMPARE(readBytes(path()), QByteArray("[A]\nk=2\n"));
    struct stat after;
    QVERIFY(::stat(name.constData(), &after) == 0);
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(after.st_gid, before.st_gid);
    // Only the permission and set-id bits are compared, not the file type.
    QCOMPARE(after.st_mode & 07777, before.st_mode & 07777);
    // Every attribute, the ACL included, must come back byte for byte.
    QVERIFY(attributesOf(path()) == attributes);
    // A replacement that could not keep all of it falls back to writing in place.
    QCOMPARE(after.st_ino != before.st_ino, replaced);
    if (hardLink) QCOMPARE(readBytes(other), QByteArray("[A]\nk=2\n"));
    // One entry, or two with the hard link: no temporary remains.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden).size(), hardLink ? 2 : 1);
}

void TestIniFile::killedInPlaceSaveLeavesOldOrNew_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value"); // "<erase>" erases the section
    // Three users; carol's 300-byte value makes her record far longer than the others.
    const QByteArray users = "[alice]\r\nk=1\r\n[bob]\r\nk=2\r\n[carol]\r\nk=3\r\nlong=" + QByteArray(300, 'c') +
                             "\r\n";
    // Erasing bob shortens the file from its middle.
    QTest::newRow("shorter: a user erased") << users << "bob" << "" << "<erase>";
    // 300 c's become one x, shorter by 299 bytes.
    QTest::newRow("shorter by an odd count") << users << "carol" << "long" << "x";
    QTest::newRow("longer: a user added") << users << "dave" << "k" << "4";
    QTest::newRow("same length") << users << "alice" << "k" << "9";
    // The last rows repeat the cases with LF and CR line ends and a last line without an end.
    QTest::newRow("LF, longer") << QByteArray("[A]\nk=1\n[B]\nx=2\n") << "A" << "k" << "a longer value";
    QTest::newRow("CR, shorter") << QByteArray("[A]\rk=a long value\r[B]\rx=2\r") << "A" << "k" << "s";
    QTest::newRow("last line without end, longer") << QByteArray("[A]\r\nk=1\r\n[B]\r\nx=2") << "B" << "x"
                                                   << "22222";
}

// A second name makes every save of the file one in place. A child process saves and is killed
// right after its first, second, ... call that changes the file, until it gets through: after
// each kill the file holds the old text or the new one, perhaps with blank lines after it,
// never a mixture.
void TestIniFile::killedInPlaceSaveLeavesOldOrNew() {
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    // The same change runs on a copy and in the child, so after is what a save that ran to its end
    // gives.
    const auto change = [&](const QString& file) {
        TIniFile ini(file);
        if (value == "<erase>")
            ini.EraseSection(section);
        else
            ini.WriteString(section, key, value);
    };
    const QString copy = m_dir->filePath("new.ini");
    writeBytes(copy, before);
    change(copy);
    const QByteArray after = readBytes(copy);
    const QByteArray name = QFile::encodeName(path());
    int kills = 0;
    for (int step = 1;; ++step) {
        // Each round restores the old text and remakes the second name, so every kill starts from
        // the same file.
        writeBytes(path(), before);
        const QString link = m_dir->filePath("link.ini");
        QFile::remove(link);
        QVERIFY(::link(name.constData(), QFile::encodeName(link).constData()) == 0);
        // Static, so the hook, a lambda without captures, can reach it. The child works on its own
        // copy of the value from the fork.
        static int killAt = 0;
        killAt = step;
        const pid_t child = ::fork();
        if (child == 0) {
            // Set in the child only: the hook counts the calls that change the file and kills the
            // process right after call number step.
            RegularFile::afterInPlaceStep = [] {
                if (--killAt == 0) ::raise(SIGKILL);
            };
            // Any exception ends the child with 1, which the parent's check then fails on.
            try {
                change(path());
            } catch (...) {
                ::_exit(1);
            }
            ::_exit(0);
        }
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        const QByteArray now = readBytes(path());
        // A normal exit means the save finished before call number step. The file must then be
        // after, and the loop ends.
        if (WIFEXITED(status)) {
            QCOMPARE(WEXITSTATUS(status), 0);
            QCOMPARE(now, after);
            break;
        }
        QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        ++kills;
        // After a kill the file may hold either text with blank lines after it, never a mixture of
        // both.
        QVERIFY2(isTextWithBlankLines(now, before) || isTextWithBlankLines(now, after),
                 qPrintable(QStringLiteral("killed after call %1: %2").arg(step).arg(QString::fromLatin1(now))));
    }
    // At least one kill happened, so the check above ran at least once.
    QVERIFY(kills >= 1);
}

namespace {

// What this process has handed to write calls so far.
qint64 bytesWrittenByThisProcess() {
    // wchar counts the bytes passed to write calls, whether or not they reached the disk. -1 comes
    // back when the file or the line is missing.
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("wchar:")) return line.mid(6).trimmed().toLongLong();
    return -1;
}

// A classroom's zqc.ini: users with full records, pupil5 with the given practice time.
QByteArray classroom(int users, const QByteArray& timeTotal) {
    QByteArray bytes;
    for (int user = 1; user <= users; ++user) {
        // The other users' times are user times 10007, so only pupil5's record differs between two
        // texts.
        const QByteArray time = user == 5 ? timeTotal : QByteArray::number(user * 10007);
        bytes += "[pupil" + QByteArray::number(user) + "]\r\nFullScreen=1\r\nBgColor=16777215\r\n"
                 "Course=English\r\nProgress=" + QByteArray::number(user * 3) + "\r\nTimeTotal=" + time +
                 "\r\nKeyboardLayout=00000409\r\n";
        for (const QByteArray font : {"PracticeFont", "TextFont", "GameFont"})
            bytes += font + "Name=Courier New\r\n" + font + "Size=14\r\n" + font + "Color=0\r\n" + font +
                     "Style=0\r\n" + font + "Charset=1\r\n";
        bytes += "GameBgColor=0\r\nFunSpeed=0\r\nHelpFile=help.htm\r\nHighLight=1\r\nBlinking=1\r\n"
                 "GameEnabled=1\r\nGameSoundEnabled=1\r\nDrillSoundEnabled=1\r\nPopupAtEnd=1\r\n";
        // Five scores per user, each unique to that user.
        for (int score = 1; score <= 5; ++score)
            bytes += "GScore" + QByteArray::number(score) + '=' + QByteArray::number(user * 1000 + score) +
                     "\r\n";
    }
    return bytes;
}

} // namespace

void TestIniFile::randomKillsDuringSameLengthSaves_data() {
    QTest::addColumn<int>("users");
    QTest::addColumn<QByteArray>("time1"); // pupil5's practice time, saved in turn with time2
    QTest::addColumn<QByteArray>("time2");
    // Both times have seven digits, so saving one over the other keeps the file's length. The
    // first row differs in four digits, the second in all seven.
    QTest::newRow("8 users, a few digits of one") << 8 << QByteArray("1203456") << QByteArray("1209987");
    QTest::newRow("12 users, every digit of one") << 12 << QByteArray("1203456") << QByteArray("9876543");
}

// The usual save at Exit changes a few digits of one user and keeps the file's length. A child
// saves that user's record in place, in turn with two practice times, until it is killed at a
// random moment: whatever the moment, the file is one of the two texts, never a mixture.
void TestIniFile::randomKillsDuringSameLengthSaves() {
    QFETCH(int, users);
    QFETCH(QByteArray, time1);
    QFETCH(QByteArray, time2);
    const QByteArray texts[] = {classroom(users, time1), classroom(users, time2)};
    QVERIFY(texts[0].size() > 5000 && texts[0].size() < 10000);
    writeBytes(path(), texts[0]);
    // A second name makes every save one in place.
    QVERIFY(::link(QFile::encodeName(path()).constData(),
                   QFile::encodeName(m_dir->filePath("link.ini")).constData()) == 0);
    // pupil5's record as each text holds it, read from a scratch copy, so saving it turns the file
    // into that text.
    QStringList records[2];
    for (int i = 0; i < 2; ++i) {
        writeBytes(m_dir->filePath("record.ini"), texts[i]);
        records[i] = TIniFile(m_dir->filePath("record.ini")).ReadSectionValues("pupil5");
    }
    // One save writes just the changed digits: the bytes from the first to the last that differ.
    const auto firstDifference = std::mismatch(texts[0].begin(), texts[0].end(), texts[1].begin()).first;
    const auto lastDifference =
        std::mismatch(texts[0].rbegin(), texts[0].rend(), texts[1].rbegin()).first.base();
    const qint64 writtenBefore = bytesWrittenByThisProcess();
    TIniFile(path()).WriteSectionValues("pupil5", records[1]);
    // The save writes exactly that span and nothing more.
    QCOMPARE(bytesWrittenByThisProcess() - writtenBefore, qint64(lastDifference - firstDifference));
    QCOMPARE(readBytes(path()), texts[1]);
    QRandomGenerator random(20261212);
    constexpr int kills = 300;
    int broken = 0;
    for (int round = 0; round < kills; ++round) {
        // The pipe tells the parent that the child's first save is done, so the kill falls among
        // the saves.
        int ready[2];
        QVERIFY(::pipe(ready) == 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(ready[0]);
            TIniFile ini(path());
            // The child saves forever, switching between the two records, until it is killed.
            for (int save = 0;; ++save) {
                try {
                    ini.WriteSectionValues("pupil5", records[save % 2]);
                } catch (...) {
                    ::_exit(1);
                }
                if (save == 0 && ::write(ready[1], "r", 1) != 1) ::_exit(1);
            }
        }
        ::close(ready[1]);
        pollfd started{ready[0], POLLIN, 0};
        // Waits up to 30 seconds for the first save.
        const bool saving = ::poll(&started, 1, 30000) == 1;
        ::close(ready[0]);
        // Not a wait for anything: the moment of the kill, somewhere within the next few saves.
        if (saving) std::this_thread::sleep_for(std::chrono::microseconds(random.bounded(2000)));
        ::kill(child, SIGKILL);
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        QVERIFY2(saving && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL,
                 "the saving child did not run");
        const QByteArray now = readBytes(path());
        // A broken file is counted and restored, so the next round starts from a whole text.
        if (now != texts[0] && now != texts[1]) {
            ++broken;
            writeBytes(path(), texts[0]);
        }
    }
    QVERIFY2(broken == 0,
             qPrintable(QStringLiteral("%1 of %2 kills left a broken file").arg(broken).arg(kills)));
}

// A network file system reports a failed write when the file is closed: that is a failed save,
// with the system's reason. Here the descriptor the save writes with is closed under it, after
// its write, so that closing it fails.
void TestIniFile::closeErrorIsAFailedSave() {
    writeBytes(path(), "[A]\nk=1\n");
    QVERIFY(::link(QFile::encodeName(path()).constData(),
                   QFile::encodeName(m_dir->filePath("link.ini")).constData()) == 0);
    // Static, so the hook without captures can read it. The canonical path matches what the links
    // in /proc/self/fd point to.
    static QByteArray target;
    target = QFileInfo(path()).canonicalFilePath().toLocal8Bit();
    RegularFile::afterInPlaceStep = [] {
        // After an in-place step, every descriptor open write-only on the file is closed under the
        // save, so the save's own close then fails with EBADF.
        for (const QFileInfo& fd : QDir("/proc/self/fd").entryInfoList(QDir::Files | QDir::System)) {
            const int number = fd.fileName().toInt();
            if (fd.symLinkTarget().toLocal8Bit() == target &&
                (::fcntl(number, F_GETFL) & O_ACCMODE) == O_WRONLY)
                ::close(number);
        }
    };
    // The hook is cleared however the test ends, so later tests run without it.
    const auto unhook = qScopeGuard([] { RegularFile::afterInPlaceStep = nullptr; });
    try {
        TIniFile(path()).WriteString("A", "k", "2");
        QFAIL("a save whose file could not be closed was reported as done");
    } catch (const EIniFileError& e) {
        // The reason must be the system's own text for EBADF, after the path.
        QCOMPARE(e.message(),
                 "Unable to write to " + path() + ". " + QString::fromLocal8Bit(std::strerror(EBADF)));
    }
}

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
