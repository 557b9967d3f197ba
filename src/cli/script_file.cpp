#include "cli/script_file.h"

#include <fstream>
#include <sstream>

namespace vm {

std::string load_script_file(const std::string& path, std::vector<ScriptCommand>& commands) {
    std::ifstream in(path);
    if (!in) return "cannot read script " + path;
    std::stringstream source;
    source << in.rdbuf();
    ParsedScript script = parse_script(source.str());
    if (!script.error.empty()) return path + ":" + script.error;
    commands = std::move(script.commands);
    return "";
}

}  // namespace vm
