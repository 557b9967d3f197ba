#pragma once
// The messages two machines exchange, as bytes: a fixed little-endian
// layout, every count bounded, every field checked when read. A message
// that does not read exactly (unknown type, a count past its bound, a
// character that is not printable, bytes left over) is dropped whole.
#include <cstddef>
#include <cstdint>

namespace vm::net {

// Changes whenever a message's layout or meaning changes.
inline constexpr std::uint16_t kProtocolVersion = 2;  // 2: watchers
inline constexpr std::size_t kMaxMessage = 1024;
inline constexpr int kMaxKeysPerFrame = 16;    // as a frame's input holds
inline constexpr int kMaxFramesPerMessage = 48;
inline constexpr int kMaxMenuItems = 16;
inline constexpr std::size_t kMaxLine = 80;    // a typed line, as the console takes
inline constexpr std::size_t kMaxReason = 100;
inline constexpr std::size_t kMaxLogChunk = 960;

// A watcher says WatchHello where a joiner says Hello (the same fields),
// is answered with Welcome or Refuse, and is then sent the match's log
// (Log, net/watch_log.h), whose receipt it acknowledges (LogAck).
enum class MessageType : std::uint8_t {
    Hello = 1, Welcome, Refuse, Inputs, Menu, Checksum, Bye, WatchHello, Log, LogAck
};

// What one player asks of their own ship in one frame: the rotation keys
// held and the play keystrokes typed, whichever key layout gave them.
enum class Action : std::uint8_t { Fire = 1, Thrust = 2, Escape = 3 };
inline constexpr std::uint8_t kTurnLeft = 1, kTurnRight = 2;
struct ShipInput {
    std::uint8_t turn = 0;  // kTurnLeft | kTurnRight
    std::uint8_t action_count = 0;
    Action actions[kMaxKeysPerFrame] = {};
    friend bool operator==(const ShipInput& a, const ShipInput& b) {
        if (a.turn != b.turn || a.action_count != b.action_count) return false;
        for (int i = 0; i < a.action_count; ++i)
            if (a.actions[i] != b.actions[i]) return false;
        return true;
    }
};

// Outside play: what the host typed at one wait for input.
struct MenuItem {
    enum Kind : std::uint8_t { Key = 1, Line = 2 } kind = Key;
    std::uint16_t code = 0;         // Key
    std::uint8_t length = 0;        // Line
    char text[kMaxLine + 1] = {};   // Line, NUL-terminated
};

struct Message {
    MessageType type = MessageType::Bye;
    // Hello, Welcome
    std::uint16_t version = 0;
    std::uint64_t rules = 0;
    // Welcome
    std::uint32_t seed = 0;
    std::uint8_t input_delay = 0;
    // Inputs: the sender has every frame of ours before `ack`, is about
    // to run `running`, and sends its own frames first .. first+count-1.
    std::uint32_t ack = 0, running = 0, first = 0;
    std::uint8_t count = 0;
    ShipInput frames[kMaxFramesPerMessage];
    // Menu: one batch of the host's input outside play, in one message or
    // more (all but the last with batch_continues set).
    std::uint8_t item_count = 0;
    std::uint8_t batch_continues = 0;
    MenuItem items[kMaxMenuItems];
    // Checksum: the state after frame `frame`.
    std::uint32_t frame = 0;
    std::uint64_t sum = 0;
    // Refuse: why, printable ASCII
    std::uint8_t reason_length = 0;
    char reason[kMaxReason + 1] = {};
    // Bye: why the sender leaves (and with kStatesDiffer, `frame` says
    // after which frame).
    enum ByeReason : std::uint8_t { kFromWait = 0, kFromPlay = 1, kStatesDiffer = 2 };
    std::uint8_t bye = kFromWait;
    // Log: the match's log from byte `offset` on (`log_length` bytes), and
    // the host's frame now in `frame`. LogAck: the watcher has the log
    // before `offset`.
    std::uint32_t offset = 0;
    std::uint16_t log_length = 0;
    std::uint8_t log[kMaxLogChunk] = {};
};

// Writes `m` into `out` (at least kMaxMessage bytes); returns its length,
// or 0 when a field is out of bounds (nothing is sent then).
std::size_t encode(const Message& m, std::uint8_t* out);
// Reads exactly `size` bytes into `m`; false, with `m` unspecified, when
// they are not one well-formed message.
bool decode(const std::uint8_t* data, std::size_t size, Message& m);

// One ship's frame as Inputs messages carry it (1 to 5 bytes): writes it
// into `out` (at least kMaxShipBytes) and returns its length, 0 when it is
// out of bounds; reads one from the front of `data`, returning the bytes
// it took, 0 when they do not begin with one.
inline constexpr std::size_t kMaxShipBytes = 5;
std::size_t encode_ship(const ShipInput& f, std::uint8_t* out);
std::size_t decode_ship(const std::uint8_t* data, std::size_t size, ShipInput& f);

}  // namespace vm::net
