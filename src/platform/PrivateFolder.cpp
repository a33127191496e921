#include "platform/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes a descriptor when it goes out of scope.
struct Descriptor {
    int fd = -1;
    explicit Descriptor(int f) : fd(f) {}
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
};

// Closes a listing opened with fdopendir, and with it its descriptor.
struct Listing {
    DIR* dir = nullptr;
    explicit Listing(int fd) : dir(fd >= 0 ? ::fdopendir(fd) : nullptr) {
        if (!dir && fd >= 0) ::close(fd);
    }
    ~Listing() {
        if (dir) ::closedir(dir);
    }
    Listing(const Listing&) = delete;
    Listing& operator=(const Listing&) = delete;
};

constexpr int OpenFolder = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
// A run's folder holds locale/<language>/LC_MESSAGES/*.mo at most; anything deeper is left.
constexpr int MaxDepth = 16;

// "quorvel-" and the six letters or digits that mkdtemp puts in place of "XXXXXX".
bool hasFolderName(const char* name) {
    const size_t prefix = std::strlen(PrivateFolder::Prefix);
    if (std::strncmp(name, PrivateFolder::Prefix, prefix) != 0) return false;
    const char* rest = name + prefix;
    for (int i = 0; i < 6; ++i) {
        const char c = rest[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return rest[6] == '\0';
}

// Whether the folder `name` below `parent` is one of ours whose run is over; it is then open in
// `folder`, and the marker's lock is held in `marker` until the caller has removed the folder.
bool isLeftover(int parent, const char* name, Descriptor& folder, Descriptor& marker) {
    // A link or anything but a folder is not opened; what is checked from here on is what was opened.
    folder.fd = ::openat(parent, name, OpenFolder);
    struct stat info {};
    if (folder.fd < 0 || ::fstat(folder.fd, &info) != 0 || info.st_uid != ::geteuid()) return false;
    marker.fd = ::openat(folder.fd, PrivateFolder::MarkerName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (marker.fd < 0 || ::fstat(marker.fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
    // A run that lives holds the lock: the folder is still in use.
    return ::flock(marker.fd, LOCK_EX | LOCK_NB) == 0;
}

// Removes everything in the open folder `folder`, relative to it: a sub-folder is opened below it
// without following a link and emptied the same way, so a name swapped for a link meanwhile leads
// nowhere else. Another user may rename the folder itself elsewhere; its descriptor still names it.
bool empty(int folder, int depth) {
    const Listing listing(::dup(folder));
    if (!listing.dir) return false;
    bool emptied = true;
    while (const dirent* entry = ::readdir(listing.dir)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        if (::unlinkat(folder, name, 0) == 0) continue;
        if (errno != EISDIR || depth >= MaxDepth) {
            emptied = false;
            continue;
        }
        const Descriptor sub(::openat(folder, name, OpenFolder));
        if (sub.fd < 0 || !empty(sub.fd, depth + 1) || ::unlinkat(folder, name, AT_REMOVEDIR) != 0)
            emptied = false;
    }
    return emptied;
}

// Removes the open folder `folder`, named `name` below `parent`: its contents through its own
// descriptor, then the name, which removes an empty folder only, never a link put in its place.
bool removeFolder(int parent, const char* name, int folder) {
    return empty(folder, 0) && ::unlinkat(parent, name, AT_REMOVEDIR) == 0;
}

int removeLeftoversIn(int parent) {
    const Listing listing(::dup(parent));
    if (!listing.dir) return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(listing.dir)) {
        if (!hasFolderName(entry->d_name)) continue;
        // The lock stays held while the folder goes: another run that starts now leaves it alone.
        Descriptor folder(-1);
        Descriptor marker(-1);
        if (isLeftover(parent, entry->d_name, folder, marker) &&
            removeFolder(parent, entry->d_name, folder.fd))
            ++removed;
    }
    return removed;
}

} // namespace

int PrivateFolder::removeLeftovers(const QString& tempFolder) {
    if (tempFolder.isEmpty()) return 0;
    const Descriptor parent(
        ::open(QFile::encodeName(tempFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return parent.fd < 0 ? 0 : removeLeftoversIn(parent.fd);
}

PrivateFolder::PrivateFolder() {
    // A temporary folder that is missing gives an empty name: the folder would then be made in
    // the current one. No folder is better than one anywhere else.
    const QString temp = QDir::tempPath();
    if (!QDir::isAbsolutePath(temp)) return;
    QByteArray name = QFile::encodeName(QDir(temp).filePath(QLatin1String(Prefix) + QStringLiteral("XXXXXX")));
    m_parent = ::open(QFile::encodeName(temp).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_parent < 0) return;
    removeLeftoversIn(m_parent);
    if (!::mkdtemp(name.data())) return;
    m_name = name.mid(name.lastIndexOf('/') + 1);
    // Held open, to be removed at the end through what it is now, whatever its name then leads to.
    m_folder = ::openat(m_parent, m_name.constData(), OpenFolder);
    if (m_folder < 0) return;
    m_path = QFile::decodeName(name);
    // The marker is locked under another name and then renamed: a run cleaning up meanwhile never
    // sees it unlocked.
    const char* pending = ".quorvel-run.new";
    m_marker = ::openat(m_folder, pending, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (m_marker >= 0 && ::flock(m_marker, LOCK_EX | LOCK_NB) == 0)
        ::renameat(m_folder, pending, m_folder, MarkerName);
}

PrivateFolder::~PrivateFolder() {
    if (m_folder >= 0) {
        removeFolder(m_parent, m_name.constData(), m_folder);
        ::close(m_folder);
    }
    if (m_marker >= 0) ::close(m_marker);
    if (m_parent >= 0) ::close(m_parent);
}

QString PrivateFolder::filePath(const QString& name) const {
    return QDir(m_path).filePath(name);
}
