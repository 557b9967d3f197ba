/*
 * Opens files read-only without blocking and refuses anything that is not a regular file. It then
 * reads them either whole, up to a size cap, or one line at a time through a fixed buffer. Both
 * read_small_file and LineReader read through InputFile::read, which retries reads cut short by a
 * signal.
 */
#include "platform/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vm {

InputFile::~InputFile() {
    if (fd_ >= 0) ::close(fd_);
}

std::string InputFile::open(const std::string& path) {
    if (path.empty()) return "a file needs a name";
    // O_NONBLOCK keeps the open from waiting on a FIFO with no writer; the type check then uses
    // fstat on this same descriptor.
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) return std::strerror(errno);
    struct stat st{};
    std::string problem;
    if (::fstat(fd_, &st) != 0)
        problem = std::strerror(errno);
    else if (S_ISDIR(st.st_mode))
        problem = "is a directory";
    else if (!S_ISREG(st.st_mode))
        problem = "is not a regular file";
    if (!problem.empty()) {
        ::close(fd_);
        // Reset after closing, so the destructor does not close it again and fd() shows that
        // nothing is open.
        fd_ = -1;
    }
    return problem;
}

long InputFile::read(char* into, std::size_t size) {
    for (;;) {
        const ssize_t n = ::read(fd_, into, size);
        // A read interrupted by a signal (EINTR) is retried; any other error returns -1 with errno
        // as the caller needs it.
        if (n >= 0 || errno != EINTR) return static_cast<long>(n);
    }
}

std::string read_small_file(const std::string& path, std::size_t limit, std::string& out) {
    InputFile file;
    if (std::string problem = file.open(path); !problem.empty()) return problem;
    out.clear();
    char chunk[65536];
    for (;;) {
        const long n = file.read(chunk, sizeof chunk);
        if (n < 0) return std::strerror(errno);
        if (n == 0) return "";
        out.append(chunk, static_cast<std::size_t>(n));
        // The size is checked after appending, so on this error `out` holds everything read so
        // far, which can be up to one chunk more than limit.
        if (out.size() > limit) return "larger than " + std::to_string(limit) + " bytes";
    }
}

LineReader::Result LineReader::next(std::string& line) {
    line.clear();
    for (;;) {
        const char* from = buffer_ + start_;
        if (const void* newline = std::memchr(from, '\n', end_ - start_)) {
            const std::size_t n = static_cast<std::size_t>(static_cast<const char*>(newline) - from);
            if (line.size() + n > longest_) return TooLong;
            line.append(from, n);
            start_ += n + 1;
            return Line;
        }
        // TooLong comes as soon as the bytes held would pass longest_, without reading on to the
        // newline.
        if (line.size() + (end_ - start_) > longest_) return TooLong;
        line.append(from, end_ - start_);
        start_ = end_ = 0;
        // At end of file, leftover bytes with no final newline are still a Line; End comes only
        // when nothing is left.
        if (at_end_) return line.empty() ? End : Line;
        const long n = file_.read(buffer_, sizeof buffer_);
        if (n < 0) return Failed;
        if (n == 0) at_end_ = true;
        end_ = static_cast<std::size_t>(n);
    }
}

}  // namespace vm
