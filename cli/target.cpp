#include "target.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace vindecode {

namespace {

// The temporary file of the run, removed when the run is ended by a signal. One at a time.
char g_temp[PATH_MAX + 1];
volatile std::sig_atomic_t g_has_temp = 0;

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

void RemoveTempAndEnd(int signal) {
    if (g_has_temp != 0) {
        ::unlink(g_temp);
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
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
        for (int signal : kEndingSignals) {
            std::signal(signal, RemoveTempAndEnd);
        }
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

}  // namespace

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

// Decides how the output reaches its place, and opens what is written.
bool Target::Prepare(std::string& error) {
    if (path_.empty()) {
        kind_ = Kind::Descriptor;
        fd_ = STDOUT_FILENO;
        return true;
    }
    struct stat st {};
    const bool exists = ::stat(path_.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        // A device, a pipe or a folder: written to as it is (a folder fails to open).
        kind_ = Kind::Descriptor;
        fd_ = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd_ < 0) {
            error = "не удалось открыть " + name_ + ": " + Reason(errno);
            return false;
        }
        own_fd_ = true;
        return true;
    }
    kind_ = Kind::Rename;
    final_ = path_;
    if (exists) {
        // The file that a link names is replaced, not the link.
        if (char* real = ::realpath(path_.c_str(), nullptr)) {
            final_ = real;
            std::free(real);
        }
        if (::access(final_.c_str(), W_OK) != 0) {
            error = "не удалось записать " + name_ + ": " + Reason(errno);
            return false;
        }
        mode_ = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode_ = 0666 & ~mask;
    }
    const std::size_t slash = final_.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : final_.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? final_ : final_.substr(slash + 1);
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

int Target::OpenStream(std::string& error) {
    stream_ = true;
    return Prepare(error) ? fd_ : -1;
}

std::string Target::OpenFile(std::string& error) {
    stream_ = false;
    if (!Prepare(error)) {
        return {};
    }
    if (kind_ == Kind::Rename) {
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
        const bool moded = ::fchmod(fd, mode_) == 0;
        const int mode_error = errno;
        if (::close(fd) != 0 || !moded) {
            error = "ошибка записи в " + name_ + ": " + Reason(moded ? errno : mode_error);
            return false;
        }
    } else if (::chmod(temp_.c_str(), mode_) != 0) {
        error = "ошибка записи в " + name_ + ": " + Reason(errno);
        return false;
    }
    if (::rename(temp_.c_str(), final_.c_str()) != 0) {
        error = "не удалось записать " + name_ + ": " + Reason(errno);
        return false;
    }
    temp_.clear();
    ForgetTemp();
    return true;
}

}  // namespace vindecode
