/*
 * Runner scripts are read in two passes over one open file: check() opens the file, parses every
 * line through read_command, notes the first seed and rewinds, and next() then hands out one
 * command per call. Both passes share the LineReader, the line counter, the line buffer and
 * parsed_, so check() must come first. A failure during play is printed once, latched in gone_bad_
 * and reported by error(); load_script_file runs both passes and collects every command into a
 * vector.
 */
#include "cli/script_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/quoted_text.h"

namespace vm {

ScriptFile::ScriptFile() = default;
ScriptFile::~ScriptFile() = default;

int ScriptFile::read_command(ScriptCommand& out) {
    for (;;) {
        const LineReader::Result got = lines_->next(line_);
        if (got == LineReader::End) return 0;
        if (got == LineReader::Failed) {
            parsed_.error = "cannot read script " + shown_ + ": " + std::strerror(errno);
            return -1;
        }
        // Too long: the parser says so, with the line's number.
        if (got == LineReader::TooLong) line_.assign(kLongestScriptLine + 1, ' ');
        parsed_.commands.clear();
        // number_ counts every line read, including blank ones that yield no command, so the
        // numbers in messages match the file's lines.
        if (!parse_script_line(line_, ++number_, parsed_)) {
            parsed_.error = shown_ + ":" + parsed_.error;
            return -1;
        }
        if (!parsed_.commands.empty()) {
            out = std::move(parsed_.commands.back());
            return 1;
        }
    }
}

std::string ScriptFile::check(const std::string& path) {
    shown_ = shown_path(path);
    if (const std::string problem = file_.open(path); !problem.empty())
        return "cannot read script " + shown_ + ": " + problem;
    lines_ = std::make_unique<LineReader>(file_, kLongestScriptLine);
    ScriptCommand c{};
    int got;
    while ((got = read_command(c)) > 0)
        if (c.kind == ScriptCommand::Seed && !seed_) seed_ = static_cast<std::uint32_t>(c.count);
    if (got < 0) return parsed_.error;
    // From the start again, for playing.
    if (::lseek(file_.fd(), 0, SEEK_SET) != 0) return "cannot read script " + shown_ + ": " + std::strerror(errno);
    lines_ = std::make_unique<LineReader>(file_, kLongestScriptLine);
    number_ = 0;
    return "";
}

bool ScriptFile::next(ScriptCommand& out) {
    if (gone_bad_ || !lines_) return false;
    const int got = read_command(out);
    if (got < 0) {
        // The file was changed while it played: the rest is not run.
        std::fprintf(stderr, "velmoran: %s (the script changed while it ran)\n", parsed_.error.c_str());
        // Latched: every later next() returns false at once, and error() now returns this message.
        gone_bad_ = true;
    }
    return got > 0;
}

std::string load_script_file(const std::string& path, std::vector<ScriptCommand>& commands) {
    ScriptFile file;
    if (std::string error = file.check(path); !error.empty()) return error;
    commands.clear();
    for (ScriptCommand c{}; file.next(c);) commands.push_back(std::move(c));
    // The result is "" unless the file failed while being read the second time.
    return file.error();
}

}  // namespace vm
