#pragma once
// What a message may repeat of the text it complains about: a short
// excerpt that cannot move the terminal's cursor, change its title or
// flood it.
#include <cstddef>
#include <string>
#include <string_view>

namespace vm {

// How much of a complaint's subject a message shows.
inline constexpr std::size_t kShortExcerpt = 60;
// File names are shown nearly whole.
inline constexpr std::size_t kFileNameExcerpt = 200;

// `text` as a message can show it: printable ASCII as it is, anything else
// (and a backslash or a double quote) as \xNN or \\ and \", cut after
// `longest` characters with "...".
std::string escaped(std::string_view text, std::size_t longest = kShortExcerpt);
// The same between double quotes.
std::string quoted(std::string_view text, std::size_t longest = kShortExcerpt);
// A file name in a message.
inline std::string shown_path(std::string_view path) { return escaped(path, kFileNameExcerpt); }

}  // namespace vm
