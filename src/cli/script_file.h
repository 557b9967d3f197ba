#pragma once
// A runner script read from a file, for every entry point that takes one
// (--script, --replay, the page's ?script=). The file must be a regular
// file; it is checked whole before anything runs (a bad line stops the
// program with its number), then read again a line at a time as it
// plays, so a long script costs no more memory than a short one.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backends/headless_script.h"
#include "platform/input_file.h"

namespace vm {

class ScriptFile : public ScriptSource {
public:
    ScriptFile();
    ~ScriptFile() override;

    // Opens and checks the whole file: "" or one line, "cannot read
    // script PATH: REASON" or "PATH:LINE: what is wrong".
    std::string check(const std::string& path);
    // The seed the script asks for with `seed N`, if any.
    std::optional<std::uint32_t> seed() const { return seed_; }

    bool next(ScriptCommand& out) override;
    std::string error() const override { return gone_bad_ ? parsed_.error : ""; }

private:
    // The next command from the reader: 1, 0 at the end, -1 with the
    // message in parsed_.error.
    int read_command(ScriptCommand& out);

    std::string shown_;
    InputFile file_;
    std::unique_ptr<LineReader> lines_;
    int number_ = 0;
    ParsedScript parsed_;  // one command at a time
    std::string line_;
    std::optional<std::uint32_t> seed_;
    bool gone_bad_ = false;
};

// The whole script in memory (the page's, whose address bounds it).
// Returns "" with the commands in `commands`, or the line check() gives.
std::string load_script_file(const std::string& path, std::vector<ScriptCommand>& commands);

}  // namespace vm
