/*
 * Console line input, plus the bell and the farewell. read_console_line first serves whole lines
 * queued by push_console_line, then reads keys one at a time and echoes each one at the text
 * cursor. The queue is shared by push, discard and the pending check: the oldest line is read
 * first and the newest is discarded.
 */
#include "platform/console.h"

#include <cstdio>
#include <deque>

#include "platform/backend.h"
#include "platform/keyboard.h"
#include "platform/text.h"

namespace vm {

namespace {
std::deque<std::string> pending_lines;

void echo(const std::string& s) { print_text(s.c_str()); }

// Steps the cursor back one column, blanks that cell and steps back again, so the next character
// lands where the erased one was. At the first column nothing moves.
void erase_last_echoed() {
    const TextPosition at = text_position();
    if (at.column <= 1) return;
    set_text_position(at.row, at.column - 1);
    print_text(" ");
    set_text_position(at.row, at.column - 1);
}
}  // namespace

void ring_bell() {
    std::printf("%c", 7);
    std::fflush(stdout);
    backend().beep();
}

void print_farewell() {
    std::printf("\n\n\n     %c[1;33mThank you for playing. . .\n\n", 27);
    std::printf("     %c[1;34m     VELMORAN\n\n", 27);
    std::printf("%c[0m", 27);
    std::fflush(stdout);
}

std::string read_console_line() {
    std::string line;
    for (;;) {
        // A queued line is taken only before anything has been typed, and it is echoed whole, so
        // typed and queued text never mix.
        if (line.empty() && !pending_lines.empty()) {
            std::string typed = pending_lines.front();
            pending_lines.pop_front();
            echo(typed);
            return typed;
        }
        if (!key_waiting()) {
            wait_for_input();
            continue;
        }
        const int ch = read_key() & 0xFF;
        // Enter ends the line without adding itself; Backspace on an empty line does nothing.
        if (ch == '\r') return line;
        if (ch == '\b') {
            if (!line.empty()) {
                line.pop_back();
                erase_last_echoed();
            }
        } else if (ch >= 32 && ch != 127 && text_position().column <= kTextColumns) {
            // The line ends at the row's end, so typing never spills onto rows below.
            line.push_back(static_cast<char>(ch));
            echo(std::string(1, static_cast<char>(ch)));
        }
    }
}

void push_console_line(const std::string& text) {
    pending_lines.push_back(text);
    if (InputObserver* observer = input_observer()) observer->line_entered(text);
}

void discard_newest_console_line() {
    if (!pending_lines.empty()) pending_lines.pop_back();
}

bool console_line_pending() { return !pending_lines.empty(); }


}  // namespace vm
