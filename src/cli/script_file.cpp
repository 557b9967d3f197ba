#include "cli/script_file.h"

#include <cerrno>
#include <cstring>

#include "platform/input_file.h"
#include "platform/quoted_text.h"

namespace vm {

// A line at a time, so a line without end is an error, not a buffer; only
// a regular file, opened without blocking.
std::string load_script_file(const std::string& path, std::vector<ScriptCommand>& commands) {
    const std::string shown = shown_path(path);
    InputFile in;
    if (const std::string problem = in.open(path); !problem.empty()) return "cannot read script " + shown + ": " + problem;
    LineReader lines(in, kLongestScriptLine);
    ParsedScript script;
    std::string line;
    for (int number = 1;; ++number) {
        const auto got = lines.next(line);
        if (got == LineReader::End) break;
        if (got == LineReader::Failed) return "cannot read script " + shown + ": " + std::strerror(errno);
        // Too long: the parser says so, with the line's number.
        if (got == LineReader::TooLong) line.assign(kLongestScriptLine + 1, ' ');
        if (!parse_script_line(line, number, script)) return shown + ":" + script.error;
    }
    commands = std::move(script.commands);
    return "";
}

}  // namespace vm
