/*
 * Parses an option string into a FontRequest and chooses one registered face for it, then works
 * out the size to draw at. choose_font runs pick twice at most: first with the filters and the
 * request's own best-fit flag, then over every face with best fit. Only vector faces are rescaled;
 * a raster face keeps its stored height and average width.
 */
#include "platform/fon_match.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>

namespace vm {

namespace {

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool same_name(const std::string& a, const std::string& b) {
    // Names must have equal length and match letter by letter, ignoring case.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

bool passes_filters(const FontFace& face, const FontRequest& request) {
    if (request.type == 'v' && !face.vector) return false;
    if (request.type == 'r' && face.vector) return false;
    if (request.pitch == 'f' && !face.fixed_pitch) return false;
    if (request.pitch == 'p' && face.fixed_pitch) return false;
    if (request.has_name && !same_name(face.name, request.name)) return false;
    return true;
}

bool raster_fits(const FontFace& face, const FontRequest& request) {
    // A height or width of 0 matches anything. The width is compared with the average width, not
    // pix_width.
    return (!request.height || face.height == request.height) && (!request.width || face.avg_width == request.width);
}

// The choice among the faces the filter lets through, or none.
std::optional<int> pick(const std::vector<FontFace>& faces, const FontRequest& request, bool filtered, bool best_fit) {
    // Only the first vector face is remembered. The loop goes on, because a later raster face that
    // fits still wins.
    std::optional<int> vector, nearest;
    for (int i = 0; i < static_cast<int>(faces.size()); ++i) {
        const FontFace& face = faces[i];
        if (filtered && !passes_filters(face, request)) continue;
        if (face.vector) {
            if (!vector) vector = i;
            continue;
        }
        if (raster_fits(face, request)) return i;
        if (!best_fit) continue;
        auto distance = [&](const FontFace& f) {
            // Pairs compare height difference first, then width difference. Because of the strict
            // <, ties keep the earlier face: for h12, faces of height 10 and 14 are both 2 away
            // and the first stays.
            return std::pair{request.height ? std::abs(f.height - request.height) : 0,
                             request.width ? std::abs(f.avg_width - request.width) : 0};
        };
        if (!nearest || distance(face) < distance(faces[*nearest])) nearest = i;
    }
    return vector ? vector : nearest;
}

int read_number(const char*& p) {
    int value = 0;
    while (std::isdigit(static_cast<unsigned char>(*p))) {
        // Clamped at every digit, so a long run cannot overflow: "h99999" gives 1000.
        value = std::min(kMaxFontSize, value * 10 + (*p - '0'));
        ++p;
    }
    return value;
}

}  // namespace

FontRequest parse_font_options(const char* options) {
    FontRequest request;
    if (!options) return request;
    for (const char* p = options; *p;) {
        const char c = lower(*p++);
        switch (c) {
        case 't':
            // A 't' without a quote is ignored. An unclosed quote takes the rest of the string as
            // the name.
            if (*p == '\'') {
                const char* start = ++p;
                while (*p && *p != '\'') ++p;
                request.name.assign(start, p);
                request.has_name = true;
                if (*p) ++p;
            }
            break;
        case 'h':
            // An 'h' or 'w' with no digits leaves that size at 0, meaning not asked.
            if (std::isdigit(static_cast<unsigned char>(*p))) request.height = read_number(p);
            break;
        case 'w':
            if (std::isdigit(static_cast<unsigned char>(*p))) request.width = read_number(p);
            break;
        case 'f':
        case 'p':
            // A later pitch or type letter replaces an earlier one.
            request.pitch = c;
            break;
        case 'v':
        case 'r':
            request.type = c;
            break;
        case 'b':
            request.best_fit = true;
            break;
        default:
            break;
        }
    }
    return request;
}

FontChoice choose_font(const std::vector<FontFace>& faces, const FontRequest& request) {
    FontChoice choice;
    if (faces.empty()) return choice;
    if (auto found = pick(faces, request, true, request.best_fit)) {
        choice.index = *found;
        choice.matched = true;
    } else {
        // This cannot come back empty. Unfiltered and with best fit, the first face either sets
        // vector, fits, or sets nearest.
        choice.index = *pick(faces, request, false, true);
    }
    const FontFace& face = faces[choice.index];
    choice.height = face.height;
    choice.width = face.avg_width;
    if (face.vector) {
        // Scaled to what was asked; a lone height or width keeps the
        // font's proportions.
        const double aspect = face.height ? static_cast<double>(face.avg_width) / face.height : 1.0;
        if (request.height) choice.height = request.height;
        if (request.width) choice.width = request.width;
        if (request.height && !request.width) choice.width = std::max(1, static_cast<int>(request.height * aspect + 0.5));
        // With an average width of 0 the aspect is 0, so a lone width keeps the face's own height.
        if (request.width && !request.height && aspect > 0)
            choice.height = std::clamp(static_cast<int>(request.width / aspect + 0.5), 1, kMaxFontSize);
    }
    return choice;
}

}  // namespace vm
