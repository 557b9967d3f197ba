/*
 * Writes and reads a byte log of a match. A frame is a frame tag followed by both ships' encoded
 * input; a batch of the host's input outside play is its keys (tag, then the code low byte first)
 * and lines (tag, length, printable text), closed by a batch-end tag. read_log_event reads one
 * event from a buffer that may still be growing, telling a short tail (More) from bytes that can
 * never be an event (Bad).
 */
#include "net/watch_log.h"

#include <cstring>

namespace vm::net {

void log_frame(std::vector<std::uint8_t>& log, const ShipInput& left, const ShipInput& right) {
    // One tag byte plus at most kMaxShipBytes for each ship.
    std::uint8_t bytes[1 + 2 * kMaxShipBytes];
    bytes[0] = LogEvent::kFrame;
    std::size_t n = 1;
    for (const ShipInput* ship : {&left, &right}) {
        const std::size_t used = encode_ship(*ship, bytes + n);
        if (used == 0) {  // never made by the session; an empty frame keeps the count
            bytes[n++] = 0;
            continue;
        }
        n += used;
    }
    log.insert(log.end(), bytes, bytes + n);
}

void log_batch(std::vector<std::uint8_t>& log, const std::vector<MenuItem>& batch) {
    for (const MenuItem& item : batch) {
        if (item.kind == MenuItem::Key) {
            log.push_back(LogEvent::kKey);
            log.push_back(static_cast<std::uint8_t>(item.code));
            log.push_back(static_cast<std::uint8_t>(item.code >> 8));
        } else {
            // Longer lines are cut to kMaxLine characters.
            const std::size_t length = item.length <= kMaxLine ? item.length : kMaxLine;
            log.push_back(LogEvent::kLine);
            log.push_back(static_cast<std::uint8_t>(length));
            for (std::size_t i = 0; i < length; ++i) {
                const char c = item.text[i];
                // Anything not printable ASCII becomes '?', since the reader rejects such bytes as
                // Bad.
                log.push_back(static_cast<std::uint8_t>(c >= 0x20 && c <= 0x7E ? c : '?'));
            }
        }
    }
    log.push_back(LogEvent::kBatchEnd);
}

LogRead read_log_event(const std::uint8_t* log, std::size_t size, std::size_t& at, LogEvent& event) {
    // At the end of what has arrived: nothing is read and `at` is unchanged.
    if (at >= size) return LogRead::More;
    const std::uint8_t* p = log + at;
    const std::size_t left = size - at;
    std::size_t used = 1;
    switch (p[0]) {
    case LogEvent::kFrame: {
        event.kind = LogEvent::kFrame;
        for (ShipInput* ship : {&event.left, &event.right}) {
            if (used >= left) return LogRead::More;
            const std::size_t n = decode_ship(p + used, left - used, *ship);
            if (n == 0) {
                // Short, or wrong: a frame's head byte says how long it is.
                const std::uint8_t head = p[used];
                // The head's key count k, head >> 2, needs 1 + ceil(k / 4) bytes; with k = 5 the
                // ship takes 1 + 2 = 3 bytes.
                const std::size_t whole = 1 + (static_cast<std::size_t>(head >> 2) + 3) / 4;
                // More only when the head is plausible (top bit clear, count within
                // kMaxKeysPerFrame) and fewer bytes are present than it needs; anything else is
                // Bad.
                if ((head >> 7) == 0 && (head >> 2) <= kMaxKeysPerFrame && whole > left - used) return LogRead::More;
                return LogRead::Bad;
            }
            used += n;
        }
        break;
    }
    case LogEvent::kKey:
        if (left < 3) return LogRead::More;
        event.kind = LogEvent::kKey;
        event.item = MenuItem{};
        event.item.kind = MenuItem::Key;
        event.item.code = static_cast<std::uint16_t>(p[1] | p[2] << 8);
        // A zero code is never a key.
        if (event.item.code == 0) return LogRead::Bad;
        used = 3;
        break;
    case LogEvent::kLine: {
        if (left < 2) return LogRead::More;
        const std::size_t length = p[1];
        // Too long is Bad before the text has arrived, so a reader never waits on bytes that
        // cannot be valid.
        if (length > kMaxLine) return LogRead::Bad;
        if (left < 2 + length) return LogRead::More;
        event.kind = LogEvent::kLine;
        event.item = MenuItem{};
        event.item.kind = MenuItem::Line;
        event.item.length = static_cast<std::uint8_t>(length);
        for (std::size_t i = 0; i < length; ++i) {
            if (p[2 + i] < 0x20 || p[2 + i] > 0x7E) return LogRead::Bad;
            event.item.text[i] = static_cast<char>(p[2 + i]);
        }
        event.item.text[length] = '\0';
        used = 2 + length;
        break;
    }
    case LogEvent::kBatchEnd:
        event.kind = LogEvent::kBatchEnd;
        break;
    default:
        return LogRead::Bad;
    }
    // `at` moves only for a whole event; after More or Bad it still points at the event's tag, so
    // a retry with more bytes starts there again.
    at += used;
    return LogRead::Event;
}

}  // namespace vm::net
