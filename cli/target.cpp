#include "target.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace vindecode {

namespace {

// The temporary file of the run, removed when the run is ended by a signal. One at a time.
char g_temp[PATH_MAX + 1];
volatile std::sig_atomic_t g_has_temp = 0;

// The signals whose default action ends the program and that a handler can catch. SIGPIPE and
// SIGXFSZ are ignored instead (main); SIGKILL and SIGSTOP cannot be caught.
constexpr int kEndingSignals[] = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT,   SIGBUS,  SIGFPE,  SIGUSR1,
    SIGSEGV,   SIGUSR2, SIGALRM, SIGTERM, SIGXCPU, SIGVTALRM, SIGPROF, SIGPOLL, SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};

// Only what is safe in a signal handler: unlink, sigaction, raise. The signal is blocked while
// the handler runs, so the raised one ends the program as soon as the handler returns.
void RemoveTempAndEnd(int signal) {
    if (g_has_temp != 0) {
        ::unlink(g_temp);
    }
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
    ::raise(signal);
}

void Catch(int signal, const sigset_t& mask) {
    struct sigaction current {};
    if (::sigaction(signal, nullptr, &current) != 0 || (current.sa_flags & SA_SIGINFO) != 0 ||
        current.sa_handler != SIG_DFL) {
        return;  // ignored by whoever started the program (nohup), or handled by someone else
    }
    struct sigaction action {};
    action.sa_handler = RemoveTempAndEnd;
    action.sa_mask = mask;
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, nullptr);
}

// Creates the temporary file from a template ending in XXXXXX; the descriptor, or -1.
int CreateTemp(std::string& path) {
    if (path.size() > PATH_MAX) {
        errno = ENAMETOOLONG;
        return -1;
    }
    g_has_temp = 0;
    const int fd = ::mkostemp(path.data(), O_CLOEXEC);
    if (fd >= 0) {
        std::memcpy(g_temp, path.c_str(), path.size() + 1);
        g_has_temp = 1;
    }
    return fd;
}

void ForgetTemp() {
    g_has_temp = 0;
}

std::string Reason(int error) {
    return std::strerror(error);
}

bool WriteAll(int fd, const char* data, std::size_t size, int& error) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = errno;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool IsUnder(std::string_view path, std::string_view folder) {
    return path == folder || (path.starts_with(folder) && path[folder.size()] == '/');
}

// What a path names, its symbolic links followed one by one: `path` the file's full path (of
// the last link's target, which may not exist yet), `proc` when the way goes into /proc (its
// entries are not followed: they stand for open descriptors and the like).
struct Place {
    std::string path;
    bool proc = false;
};

bool Locate(std::string path, Place& place, int& error) {
    for (int hops = 0; hops < 40; ++hops) {
        const std::size_t slash = path.rfind('/');
        const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
        if (base.empty() || base == "." || base == "..") {
            place.path = path;  // a folder: opening it for writing fails
            return true;
        }
        std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
        if (folder.empty()) {
            folder = "/";
        }
        char* real = ::realpath(folder.c_str(), nullptr);
        if (real == nullptr) {
            error = errno;
            return false;
        }
        std::string full = real;
        std::free(real);
        place.proc = IsUnder(full, "/proc");
        full.append(full == "/" ? "" : "/").append(base);
        place.path = full;
        if (place.proc) {
            return true;
        }
        struct stat st {};
        if (::lstat(full.c_str(), &st) != 0) {
            if (errno == ENOENT) {
                return true;  // created
            }
            error = errno;
            return false;
        }
        if (!S_ISLNK(st.st_mode)) {
            return true;
        }
        std::vector<char> target(PATH_MAX + 1);
        const ssize_t n = ::readlink(full.c_str(), target.data(), target.size());
        if (n < 0 || static_cast<std::size_t>(n) >= target.size()) {
            error = n < 0 ? errno : ENAMETOOLONG;
            return false;
        }
        const std::string link(target.data(), static_cast<std::size_t>(n));
        path = link.starts_with('/') ? link : full.substr(0, full.rfind('/') + 1) + link;
    }
    error = ELOOP;
    return false;
}

// The descriptor of this process that a path under /proc names (/proc/PID/fd/N or
// /proc/PID/task/TID/fd/N with this PID), or -1.
int OwnDescriptor(std::string_view path) {
    const std::string own = "/proc/" + std::to_string(::getpid()) + "/";
    if (!path.starts_with(own)) {
        return -1;
    }
    path.remove_prefix(own.size());
    if (path.starts_with("task/")) {
        const std::size_t slash = path.find('/', 5);
        if (slash == std::string_view::npos) {
            return -1;
        }
        path.remove_prefix(slash + 1);
    }
    if (!path.starts_with("fd/") || path.size() == 3 || path.size() > 12) {
        return -1;
    }
    long fd = 0;
    for (char c : path.substr(3)) {
        if (c < '0' || c > '9') {
            return -1;
        }
        fd = fd * 10 + (c - '0');
    }
    return fd <= INT_MAX ? static_cast<int>(fd) : -1;
}

}  // namespace

int OpenStandardDescriptors() {
    int closed = 0;
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        // The lowest free descriptor: this one, as the lower ones are open.
        const int null = ::open("/dev/null", fd == STDERR_FILENO ? O_WRONLY : O_RDONLY);
        if (null != fd) {
            return -1;
        }
        closed |= 1 << fd;
    }
    return closed;
}

void RemoveTempOnSignals() {
    sigset_t mask;
    sigemptyset(&mask);
    for (int signal : kEndingSignals) {
        sigaddset(&mask, signal);
    }
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) {
        sigaddset(&mask, signal);
    }
    for (int signal : kEndingSignals) {
        Catch(signal, mask);
    }
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) {
        Catch(signal, mask);
    }
}

Target::Target(std::string path) : path_(std::move(path)) {
    if (path_ == "-") {
        path_.clear();
    }
    name_ = path_.empty() ? "стандартный вывод" : path_;
}

Target::~Target() {
    Discard();
}

void Target::Discard() {
    if (own_fd_ && fd_ >= 0) {
        ::close(fd_);
    }
    fd_ = -1;
    own_fd_ = false;
    if (!temp_.empty()) {
        ::unlink(temp_.c_str());
        temp_.clear();
        ForgetTemp();
    }
}

// A descriptor that is open already is written to itself; anything else is opened as the
// shell's `>` opens it.
bool Target::OpenThrough(const std::string& path, std::string& error) {
    kind_ = Kind::Descriptor;
    const int own = OwnDescriptor(path);
    fd_ = own >= 0 ? ::fcntl(own, F_DUPFD_CLOEXEC, 3)
                   : ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0) {
        error = "не удалось открыть " + name_ + ": " + Reason(errno);
        return false;
    }
    own_fd_ = true;
    return true;
}

// Decides how the output reaches its place, and opens what is written.
bool Target::Prepare(std::string& error) {
    if (path_.empty()) {
        kind_ = Kind::Descriptor;
        fd_ = STDOUT_FILENO;
        return true;
    }
    Place place;
    int locate_error = 0;
    if (!Locate(path_, place, locate_error)) {
        error = "не удалось создать " + name_ + ": " + Reason(locate_error);
        return false;
    }
    if (place.proc) {
        return OpenThrough(place.path, error);
    }
    struct stat st {};
    const bool exists = ::stat(place.path.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        // A device, a pipe or a folder: written to as it is (a folder fails to open).
        return OpenThrough(place.path, error);
    }
    final_ = place.path;
    kind_ = Kind::Rename;
    if (exists) {
        if (::access(final_.c_str(), W_OK) != 0) {
            error = "не удалось записать " + name_ + ": " + Reason(errno);
            return false;
        }
        mode_ = st.st_mode & 07777;
        uid_ = st.st_uid;
        gid_ = st.st_gid;
        if (st.st_nlink > 1) {
            kind_ = Kind::InPlace;
        }
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode_ = 0666 & ~mask;
    }
    const std::size_t slash = final_.rfind('/');
    const std::string folder = final_.substr(0, slash + 1);
    const std::string base = final_.substr(slash + 1);
    temp_ = folder + "." + (base.size() <= 200 ? base : std::string("vindecode")) + ".XXXXXX";
    fd_ = CreateTemp(temp_);
    if (fd_ < 0) {
        temp_.clear();
        error = "не удалось создать " + name_ + ": " + Reason(errno);
        return false;
    }
    own_fd_ = true;
    return true;
}

bool Target::terminal() const {
    return kind_ == Kind::Descriptor && fd_ >= 0 && ::isatty(fd_) == 1;
}

int Target::OpenStream(std::string& error) {
    stream_ = true;
    return Prepare(error) ? fd_ : -1;
}

std::string Target::OpenFile(std::string& error) {
    stream_ = false;
    if (!Prepare(error)) {
        return {};
    }
    if (kind_ != Kind::Descriptor) {
        // The library opens the file by its name.
        ::close(fd_);
        fd_ = -1;
        own_fd_ = false;
        return temp_;
    }
    // The descriptor is no file to seek in: the output is made in a temporary folder and
    // copied to it when complete.
    const char* tmpdir = std::getenv("TMPDIR");
    temp_ =
        std::string(tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp") + "/vindecode-XXXXXX";
    const int fd = CreateTemp(temp_);
    if (fd < 0) {
        error = "не удалось создать временный файл " + temp_ + ": " + Reason(errno);
        temp_.clear();
        return {};
    }
    ::close(fd);
    return temp_;
}

bool Target::Copy(std::string& error, bool& closed) {
    const int in = ::open(temp_.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        error = "не удалось прочитать временный файл " + temp_ + ": " + Reason(errno);
        return false;
    }
    ::unlink(temp_.c_str());
    temp_.clear();
    ForgetTemp();
    std::vector<char> buffer(1 << 18);
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            error = "не удалось прочитать временный файл: " + Reason(errno);
            ok = false;
            break;
        }
        if (n == 0) {
            break;
        }
        int write_error = 0;
        if (!WriteAll(fd_, buffer.data(), static_cast<std::size_t>(n), write_error)) {
            if (write_error == EPIPE) {
                closed = true;
            } else {
                error = "ошибка записи в " + name_ + ": " + Reason(write_error);
                ok = false;
            }
            break;
        }
    }
    ::close(in);
    return ok;
}

// Copies the complete temporary file over the file with several names. Its room is taken
// before anything of the old text is overwritten, so a full disk leaves the file as it was.
bool Target::CopyInPlace(std::string& error) {
    const int in = ::open(temp_.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (in < 0 || ::fstat(in, &st) != 0) {
        error = "не удалось прочитать временный файл " + temp_ + ": " + Reason(errno);
        if (in >= 0) {
            ::close(in);
        }
        return false;
    }
    const int out = ::open(final_.c_str(), O_WRONLY | O_CLOEXEC);
    if (out < 0) {
        error = "не удалось записать " + name_ + ": " + Reason(errno);
        ::close(in);
        return false;
    }
    bool ok = true;
    int failure = 0;
    if (st.st_size > 0 && ::fallocate(out, FALLOC_FL_KEEP_SIZE, 0, st.st_size) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS) {
        ok = false;
        failure = errno;
    }
    std::vector<char> buffer(1 << 18);
    while (ok) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            if (n < 0) {
                error = "не удалось прочитать временный файл: " + Reason(errno);
                ::close(in);
                ::close(out);
                return false;
            }
            break;
        }
        if (!WriteAll(out, buffer.data(), static_cast<std::size_t>(n), failure)) {
            ok = false;
        }
    }
    ::close(in);
    if (ok && ::ftruncate(out, st.st_size) != 0) {
        ok = false;
        failure = errno;
    }
    if (::close(out) != 0 && ok) {
        ok = false;
        failure = errno;
    }
    if (!ok) {
        error = "ошибка записи в " + name_ + ": " + Reason(failure);
    }
    return ok;
}

// The replaced file's owner and group, as far as the user may give them (the group alone, or
// neither), then its mode; a set-user-ID or set-group-ID bit only with the owner or group kept.
bool Target::Finalize(int fd, std::string& error) {
    unsigned mode = mode_;
    if (uid_ >= 0) {
        const auto uid = static_cast<uid_t>(uid_);
        const auto gid = static_cast<gid_t>(gid_);
        const bool both =
            fd >= 0 ? ::fchown(fd, uid, gid) == 0 : ::chown(temp_.c_str(), uid, gid) == 0;
        if (!both) {
            mode &= ~static_cast<unsigned>(S_ISUID);
            const bool group = fd >= 0 ? ::fchown(fd, static_cast<uid_t>(-1), gid) == 0
                                       : ::chown(temp_.c_str(), static_cast<uid_t>(-1), gid) == 0;
            if (!group) {
                mode &= ~static_cast<unsigned>(S_ISGID);
            }
        }
    }
    const bool moded = fd >= 0 ? ::fchmod(fd, mode) == 0 : ::chmod(temp_.c_str(), mode) == 0;
    if (!moded) {
        error = "ошибка записи в " + name_ + ": " + Reason(errno);
    }
    return moded;
}

bool Target::Commit(std::string& error, bool& closed) {
    closed = false;
    if (kind_ == Kind::Descriptor) {
        bool ok = stream_ || Copy(error, closed);
        if (own_fd_) {
            own_fd_ = false;
            if (::close(fd_) != 0 && ok) {
                error = "ошибка записи в " + name_ + ": " + Reason(errno);
                ok = false;
            }
        }
        fd_ = -1;
        return ok;
    }
    // A file is complete only once it is closed without error (some file systems report a
    // failed write only then).
    if (stream_) {
        own_fd_ = false;
        const int fd = fd_;
        fd_ = -1;
        const bool finalized = kind_ == Kind::InPlace || Finalize(fd, error);
        if (::close(fd) != 0) {
            error = "ошибка записи в " + name_ + ": " + Reason(errno);
            return false;
        }
        if (!finalized) {
            return false;
        }
    } else if (kind_ == Kind::Rename && !Finalize(-1, error)) {
        return false;
    }
    if (kind_ == Kind::InPlace) {
        if (!CopyInPlace(error)) {
            return false;
        }
        ::unlink(temp_.c_str());
    } else if (::rename(temp_.c_str(), final_.c_str()) != 0) {
        error = "не удалось записать " + name_ + ": " + Reason(errno);
        return false;
    }
    temp_.clear();
    ForgetTemp();
    return true;
}

}  // namespace vindecode
