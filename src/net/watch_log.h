#pragma once
// The match as the host tells its watchers: one stream of bytes holding
// every confirmed frame of play (both ships' input) and every batch of the
// host's input outside play, in the order the host's game took them. The
// host keeps all of it (about two bytes a frame), so a watcher arriving
// mid-match is sent it from the start; the watcher's game takes frames in
// play and batches at its waits, as the joiner's does.
//
// Each event is a tag byte, then:
//   kFrame  the left ship's input, the right ship's (packet.h's layout)
//   kKey    a keystroke's code (2 bytes, little-endian, not 0)
//   kLine   a line's length (at most kMaxLine), then its printable bytes
//   kBatchEnd  the keys and lines since the last one were one batch
#include <cstddef>
#include <cstdint>
#include <vector>

#include "net/packet.h"

namespace vm::net {

struct LogEvent {
    enum Kind : std::uint8_t { kFrame = 1, kKey = 2, kLine = 3, kBatchEnd = 4 } kind = kFrame;
    ShipInput left, right;  // kFrame
    MenuItem item;          // kKey, kLine
};

void log_frame(std::vector<std::uint8_t>& log, const ShipInput& left, const ShipInput& right);
void log_batch(std::vector<std::uint8_t>& log, const std::vector<MenuItem>& batch);

enum class LogRead { Event, More, Bad };
// Reads the event at `at` of log[0, size): Event (and `at` moves past it),
// More when the bytes end inside it, Bad when they are not one.
LogRead read_log_event(const std::uint8_t* log, std::size_t size, std::size_t& at, LogEvent& event);

}  // namespace vm::net
