#pragma once
// Files the game reads that must be regular files (scripts, recordings,
// settings, pictures, fonts): opened without blocking, so a FIFO can
// never hold the program, and refused when they are a directory, FIFO or
// device rather than read as if empty.
#include <cstddef>
#include <string>

namespace vm {

// An open regular file's descriptor; closed when it goes.
class InputFile {
public:
    InputFile() = default;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile();

    // "" or why `path` cannot be read: the system's reason ("No such file
    // or directory"), "is a directory" or "is not a regular file".
    std::string open(const std::string& path);
    int fd() const { return fd_; }
    // Reads up to `size` bytes; the count (0 at the end), or -1 with errno.
    long read(char* into, std::size_t size);

private:
    int fd_ = -1;
};

// The whole of a regular file of at most `limit` bytes into `out`: "" or
// why not (as InputFile::open, or "larger than LIMIT bytes").
std::string read_small_file(const std::string& path, std::size_t limit, std::string& out);

// A file read one line at a time, never holding more than `longest`
// bytes of a line.
class LineReader {
public:
    LineReader(InputFile& file, std::size_t longest) : file_(file), longest_(longest) {}
    enum Result { Line, End, TooLong, Failed };
    // The next line without its '\n' (the last line may lack one).
    Result next(std::string& line);

private:
    InputFile& file_;
    std::size_t longest_;
    char buffer_[65536];
    std::size_t start_ = 0, end_ = 0;
    bool at_end_ = false;
};

}  // namespace vm
