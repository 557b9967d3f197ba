#include "platform/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/quoted_text.h"

namespace vm {

namespace {

std::string failure(const std::string& path, int error) {
    return "cannot write " + shown_path(path) + ": " + std::strerror(error);
}

// 0, or the errno of the write that failed.
int write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return EIO;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

// A delayed write error (NFS, a full quota) shows only here. On Linux the
// descriptor is gone even when close is interrupted.
int close_checked(int fd) { return ::close(fd) == 0 || errno == EINTR ? 0 : errno; }

// A device or FIFO: opened without blocking (a FIFO nobody reads fails
// at once), then written as any file.
int open_special(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

int write_special(const std::string& path, std::string_view bytes) {
    const int fd = open_special(path);
    if (fd < 0) return errno;
    const int error = write_all(fd, bytes);
    const int closing = close_checked(fd);
    return error ? error : closing;
}

// A new file beside `path` that nobody else has, named after it; -1 with
// errno when none can be made.
int open_temporary(const std::string& path, std::string& temp) {
    static unsigned counter = 0;
    const auto slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    // Short enough that the suffixes still fit a file name.
    const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1).substr(0, 200);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = folder + "." + name + "." + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Writes `bytes` into a new temporary file beside `path`; 0 or errno.
int write_temporary(const std::string& path, std::string_view bytes, std::string& temp) {
    const int fd = open_temporary(path, temp);
    if (fd < 0) return errno;
    int error = write_all(fd, bytes);
    const int closing = close_checked(fd);
    if (!error) error = closing;
    if (error) ::unlink(temp.c_str());
    return error;
}

}  // namespace

std::string write_file(const std::string& path, std::string_view bytes) {
    if (path.empty()) return "cannot write \"\": a file needs a name";
    std::string target = path;
    struct stat st{};
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return failure(path, EISDIR);
        if (!S_ISREG(st.st_mode)) {
            const int error = write_special(path, bytes);
            return error ? failure(path, error) : "";
        }
        // Through a symbolic link the file it leads to is replaced, not the link.
        if (char* real = ::realpath(path.c_str(), nullptr)) {
            target = real;
            std::free(real);
        }
    }
    std::string temp;
    int error = write_temporary(target, bytes, temp);
    if (!error && ::rename(temp.c_str(), target.c_str()) != 0) {
        error = errno;
        ::unlink(temp.c_str());
    }
    return error ? failure(path, error) : "";
}

std::string create_file(const std::string& path, std::string_view bytes) {
    if (path.empty()) return "cannot write \"\": a file needs a name";
    const std::string exists = shown_path(path) + " exists; not overwritten";
    struct stat st{};
    if (::lstat(path.c_str(), &st) == 0) return exists;
    std::string temp;
    if (const int error = write_temporary(path, bytes, temp)) return failure(path, error);
    // A hard link is made only where nothing is, and never through a
    // symbolic link: creation and the complete contents in one step.
    int error = ::link(temp.c_str(), path.c_str()) == 0 ? 0 : errno;
    ::unlink(temp.c_str());
    if (error == EPERM || error == EOPNOTSUPP || error == ENOSYS) {
        // A file system without hard links: created exclusively, then written.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            error = errno;
        } else {
            error = write_all(fd, bytes);
            const int closing = close_checked(fd);
            if (!error) error = closing;
            if (error) ::unlink(path.c_str());
        }
    }
    if (error == EEXIST) return exists;
    return error ? failure(path, error) : "";
}

StreamFile::~StreamFile() {
    if (fd_ >= 0) ::close(fd_);
}

std::string StreamFile::open(const std::string& path) {
    path_ = path;
    error_ = 0;
    if (path.empty()) return "cannot write \"\": a file needs a name";
    struct stat st{};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
        fd_ = open_special(path);
    } else {
        fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC, 0666);
    }
    if (fd_ < 0) {
        error_ = errno;
        return failure(path, error_);
    }
    return "";
}

bool StreamFile::write(std::string_view bytes) {
    if (fd_ < 0 || error_) return false;
    error_ = write_all(fd_, bytes);
    return error_ == 0;
}

std::string StreamFile::close() {
    if (fd_ >= 0) {
        const int closing = close_checked(fd_);
        fd_ = -1;
        if (!error_) error_ = closing;
    }
    return error();
}

std::string StreamFile::error() const { return error_ ? failure(path_, error_) : ""; }

}  // namespace vm
