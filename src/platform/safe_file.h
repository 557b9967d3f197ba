#pragma once
// Files the game writes (states, screenshots, recordings, settings):
// every write checked through the close, and a file written whole is
// never found part-written under its own name.
#include <string>
#include <string_view>

namespace vm {

// Writes `bytes` as the whole of `path`: into a new file in the same
// folder, renamed over `path` once it is complete, so `path` holds either
// its old contents or the new ones. A device or FIFO (/dev/null,
// /dev/full) is written directly. Returns "" or one line naming the file
// and the reason: "cannot write PATH: No space left on device".
std::string write_file(const std::string& path, std::string_view bytes);

// As write_file, but `path` must not exist yet (a symbolic link there,
// even a dangling one, counts as existing): "PATH exists; not overwritten".
std::string create_file(const std::string& path, std::string_view bytes);

// A file written as it goes (a recording), so whatever ends the program
// leaves what was written so far. Opened at once (a regular file is
// created or emptied; a device or FIFO is written directly); after the
// first failed write nothing more is written and close() reports it.
class StreamFile {
public:
    StreamFile() = default;
    StreamFile(const StreamFile&) = delete;
    StreamFile& operator=(const StreamFile&) = delete;
    ~StreamFile();

    // "" or "cannot write PATH: REASON".
    std::string open(const std::string& path);
    bool is_open() const { return fd_ >= 0; }
    // False once any write has failed.
    bool write(std::string_view bytes);
    // Closes the file: "" or the first failure.
    std::string close();
    // The first failure so far, or "".
    std::string error() const;

private:
    int fd_ = -1;
    int error_ = 0;
    std::string path_;
};

}  // namespace vm
