// The font registry and the three font operations the game calls.
#include "platform/fonts.h"

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>
#include <system_error>

#include "platform/fon_draw.h"
#include "platform/fon_match.h"
#include "platform/fon_read.h"
#include "platform/graphics.h"
#include "platform/input_file.h"
#include "platform/quoted_text.h"

namespace vm {

namespace {

namespace fs = std::filesystem;

// No real font file comes near this; a bigger one is not read at all.
constexpr std::uintmax_t kMaxFontFile = 16u << 20;

// Every registered face, in registration order. Both choice.index and the number set_font returns
// index into this vector, so it only grows by appending, or is emptied entirely by
// unregister_fonts.
std::vector<FontFace> faces;
FontRequest request;  // the last one asked for: re-resolved when fonts arrive
// What choose_font gave for request over faces. It is recomputed after each registration and each
// set_font, and draw_font_text reads it.
FontChoice choice;

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Wildcard match ignoring case: * any run, ? any one character.
bool matches(const std::string& name, const std::string& pattern) {
    // star keeps the last '*' seen and resume keeps the name position it started at; on a mismatch
    // the star swallows one more character. For "a.fon" against "*.FON", 'a' fails against '.', so
    // n moves to 1 and the rest matches case-blind.
    std::size_t n = 0, p = 0, star = std::string::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || lower(pattern[p]) == lower(name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (star != std::string::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // Trailing stars match an empty run, so "x" matches "x*".
    return p == pattern.size();
}

void warn(const std::string& file, const std::string& why) {
    std::fprintf(stderr, "velmoran: font file %s skipped: %s\n", shown_path(file).c_str(), why.c_str());
}

// The fonts of one file, or none with a warning. Only a regular file is
// read, opened without blocking.
std::vector<FontFace> load_file(const fs::path& path, const std::string& shown) {
    std::string bytes;
    // A non-empty problem means nothing was read. The problem is sorted by its first words: a size
    // refusal gets a fixed message, one starting "is " is shown unchanged, and anything else is
    // reported as a read failure.
    if (const std::string problem = read_small_file(path.string(), kMaxFontFile, bytes); !problem.empty()) {
        if (problem.rfind("larger", 0) == 0) warn(shown, "larger than any font file");
        else if (problem.rfind("is ", 0) == 0) warn(shown, problem);
        else warn(shown, "cannot be read (" + problem + ")");
        return {};
    }
    // Faces are returned even when read_fon also reports an error, so what it recovered from a
    // partly broken file is kept alongside the warning.
    FonFile file = read_fon(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), shown);
    if (!file.error.empty()) warn(shown, file.error);
    return std::move(file.faces);
}

}  // namespace

int register_fonts(const char* pattern) {
    const std::string text = pattern ? pattern : "";
    const std::size_t slash = text.find_last_of('/');
    const std::string directory = slash == std::string::npos ? "" : text.substr(0, slash + 1);
    const std::string name_pattern = slash == std::string::npos ? text : text.substr(slash + 1);

    std::vector<std::string> names;
    std::error_code error;
    // A listing error ends the loop without a warning, so a missing directory simply registers
    // nothing.
    for (fs::directory_iterator it(directory.empty() ? fs::path(".") : fs::path(directory), error), end;
         !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (matches(name, name_pattern)) names.push_back(name);
    }
    // Sorting makes registration order, and so font numbers, independent of the directory's
    // listing order.
    std::sort(names.begin(), names.end());

    int added = 0;
    for (const std::string& name : names) {
        // Anything else under a font file's name is said, once, and left.
        const fs::path path = fs::path(directory.empty() ? "." : directory) / name;
        std::error_code status_error;
        // fs::status follows links, so a dangling link fails here with ENOENT.
        const fs::file_status status = fs::status(path, status_error);
        if (status_error) {
            warn(directory + name, status_error.value() == ENOENT ? "a link to nothing" : status_error.message());
            continue;
        }
        if (fs::is_directory(status)) {
            warn(directory + name, "is a directory");
            continue;
        }
        std::vector<FontFace> found = load_file(path, directory + name);
        added += static_cast<int>(found.size());
        std::move(found.begin(), found.end(), std::back_inserter(faces));
    }
    // Re-resolves the stored request, so a set_font issued before any fonts were registered now
    // chooses among them.
    choice = choose_font(faces, request);
    return added;
}

int set_font(const char* options) {
    request = parse_font_options(options);
    choice = choose_font(faces, request);
    return choice.matched ? choice.index : -1;
}

void draw_font_text(const char* s) {
    if (!s) return;
    const Point at = current_position();
    // A negative index passes a null face to draw_text_in_font.
    const FontFace* face = choice.index >= 0 ? &faces[static_cast<std::size_t>(choice.index)] : nullptr;
    const int advance = draw_text_in_font(face, choice.height, choice.width, at.x, at.y, s, current_color());
    // The sum is clamped to half the int range so repeated drawing cannot overflow x. For example,
    // at.x = INT_MAX/2 - 10 with an advance of 100 stays at INT_MAX/2.
    move_to(static_cast<int>(std::clamp<long long>(static_cast<long long>(at.x) + advance, INT_MIN / 2, INT_MAX / 2)), at.y);
}

void unregister_fonts() {
    faces.clear();
    // The request is cleared too, so a later registration does not re-apply an old request.
    request = {};
    choice = {};
}

const std::vector<FontFace>& registered_fonts() { return faces; }

}  // namespace vm
