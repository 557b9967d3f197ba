#pragma once
// The console: the bell, the farewell, and the line input the parameter
// editor reads numbers from.
#include <string>

namespace vm {

// The bell character on standard output, and a short beep where sound exists.
void ring_bell();
// Prints the coloured farewell on standard output.
void print_farewell();
// Reads one line typed at the text cursor, echoed in the current text
// colour, with Backspace to correct and Enter to submit (Enter not included).
std::string read_console_line();

// For backends: a whole line typed at once (a script's `line`).
void push_console_line(const std::string& text);
bool console_line_pending();
// Online play: a line the joiner typed decides nothing.
void discard_newest_console_line();

}  // namespace vm
