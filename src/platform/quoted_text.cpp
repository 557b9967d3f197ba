/*
 * Makes text fit for a message. Each byte is kept as it is, backslash-escaped or written as \xNN,
 * and quoted adds the double quotes.
 */
#include "platform/quoted_text.h"

#include <cstdio>

namespace vm {

std::string escaped(std::string_view text, std::size_t longest) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A text of exactly longest bytes ends the loop first and is shown whole; a longer one is
        // cut here.
        if (i == longest) return out + "...";
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\\' || c == '"') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

std::string quoted(std::string_view text, std::size_t longest) {
    return '"' + escaped(text, longest) + '"';
}

}  // namespace vm
