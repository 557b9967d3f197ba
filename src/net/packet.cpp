/*
 * Turns Message values into the byte layout packet.h describes and back, with a bounded Writer and
 * a checking Reader doing all the byte work. encode writes the type byte and then the fields that
 * type uses, returning 0 when any field is out of bounds. decode reads the same order and accepts
 * only when every field passes and no byte is left over. Ship frames use one bit-packed form,
 * shared by Inputs messages and by encode_ship/decode_ship, so both paths produce the same bytes.
 */
#include "net/packet.h"

#include <cstring>

namespace vm::net {

namespace {

// Sent after the type byte of every hello and welcome; decode drops those messages when these four
// bytes differ.
constexpr std::uint8_t kMagic[4] = {'V', 'M', 'R', 'N'};

// Accepts only bytes 0x20 through 0x7E, so a reason or line with a control byte, a NUL or any
// non-ASCII byte is refused on both the writing and the reading side.
bool printable(const char* text, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i)
        if (static_cast<unsigned char>(text[i]) < 0x20 || static_cast<unsigned char>(text[i]) > 0x7E) return false;
    return true;
}

// Appends little-endian fields to a caller's buffer of at least kMaxMessage bytes.
class Writer {
public:
    explicit Writer(std::uint8_t* out) : out_(out) {}
    void u8(std::uint8_t v) {
        // Past the buffer's end, bytes are dropped but still counted, so size() can report the
        // overrun instead of the writer stopping partway.
        if (at_ < kMaxMessage) out_[at_] = v;
        ++at_;
    }
    // Low byte first: 0x1234 goes out as 0x34 then 0x12, and wider fields split into halves the
    // same way.
    void u16(std::uint16_t v) { u8(static_cast<std::uint8_t>(v)), u8(static_cast<std::uint8_t>(v >> 8)); }
    void u32(std::uint32_t v) { u16(static_cast<std::uint16_t>(v)), u16(static_cast<std::uint16_t>(v >> 16)); }
    void u64(std::uint64_t v) { u32(static_cast<std::uint32_t>(v)), u32(static_cast<std::uint32_t>(v >> 32)); }
    void bytes(const void* p, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) u8(static_cast<const std::uint8_t*>(p)[i]);
    }
    // Returns 0 once anything was written past kMaxMessage, which is how encode returns 0 for an
    // oversize message; exactly kMaxMessage bytes still count.
    std::size_t size() const { return at_ <= kMaxMessage ? at_ : 0; }

private:
    std::uint8_t* out_;
    std::size_t at_ = 0;
};

// Reads the same little-endian fields; a read that would run past `size` fails instead, leaving
// its field unspecified.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool u8(std::uint8_t& v) {
        if (at_ >= size_) return false;
        v = data_[at_++];
        return true;
    }
    bool u16(std::uint16_t& v) {
        std::uint8_t a, b;
        if (!u8(a) || !u8(b)) return false;
        v = static_cast<std::uint16_t>(a | b << 8);
        return true;
    }
    bool u32(std::uint32_t& v) {
        std::uint16_t a, b;
        if (!u16(a) || !u16(b)) return false;
        v = a | std::uint32_t{b} << 16;
        return true;
    }
    bool u64(std::uint64_t& v) {
        std::uint32_t a, b;
        if (!u32(a) || !u32(b)) return false;
        v = a | std::uint64_t{b} << 32;
        return true;
    }
    bool bytes(void* p, std::size_t n) {
        // at_ never passes size_, so this subtraction cannot wrap.
        if (n > size_ - at_) return false;
        std::memcpy(p, data_ + at_, n);
        at_ += n;
        return true;
    }
    bool done() const { return at_ == size_; }
    std::size_t at() const { return at_; }

private:
    const std::uint8_t* data_;
    std::size_t size_, at_ = 0;
};

// A frame in one byte when no key was typed: the turn bits, then the
// number of actions, then the actions four to a byte.
void write_frame(Writer& w, const ShipInput& f) {
    // The turn sits in bits 0-1 and the count in bits 2-6; with at most 16 actions, bit 7 stays
    // clear. Example: turn 2 with 5 actions gives head 0x16 (2 | 5<<2 = 22) and two packed bytes,
    // three in all, while 16 actions take five bytes, kMaxShipBytes.
    w.u8(static_cast<std::uint8_t>(f.turn | f.action_count << 2));
    for (int i = 0; i < f.action_count; i += 4) {
        std::uint8_t packed = 0;
        for (int j = 0; j < 4 && i + j < f.action_count; ++j)
            packed = static_cast<std::uint8_t>(packed | static_cast<std::uint8_t>(f.actions[i + j]) << (2 * j));
        w.u8(packed);
    }
}

bool read_frame(Reader& r, ShipInput& f) {
    std::uint8_t head;
    // A head with bit 7 set is never written, so it is refused here.
    if (!r.u8(head) || (head >> 7) != 0) return false;
    f.turn = head & 3;
    f.action_count = head >> 2;
    // The head can carry up to 31 actions, but only kMaxKeysPerFrame fit the actions array.
    if (f.action_count > kMaxKeysPerFrame) return false;
    for (int i = 0; i < f.action_count; i += 4) {
        std::uint8_t packed;
        if (!r.u8(packed)) return false;
        for (int j = 0; j < 4; ++j) {
            const std::uint8_t a = (packed >> (2 * j)) & 3;
            if (i + j < f.action_count) {
                // 0 is no Action, so a zero pair inside the count is refused, and so is any
                // nonzero pair past it; each frame therefore has exactly one accepted byte form.
                if (a == 0) return false;
                f.actions[i + j] = static_cast<Action>(a);
            } else if (a != 0) {
                return false;
            }
        }
    }
    return true;
}

bool valid_frame(const ShipInput& f) {
    // The bounds read_frame enforces, checked before writing so that encode never sends a frame
    // the other side would drop.
    if (f.turn > 3 || f.action_count > kMaxKeysPerFrame) return false;
    for (int i = 0; i < f.action_count; ++i)
        if (f.actions[i] != Action::Fire && f.actions[i] != Action::Thrust && f.actions[i] != Action::Escape)
            return false;
    return true;
}

}  // namespace

std::size_t encode(const Message& m, std::uint8_t* out) {
    Writer w(out);
    // Every message begins with its type byte, and decode chooses the layout from it.
    w.u8(static_cast<std::uint8_t>(m.type));
    switch (m.type) {
    case MessageType::Hello:
    case MessageType::WatchHello:
    case MessageType::Welcome:
        w.bytes(kMagic, sizeof kMagic);
        w.u16(m.version);
        w.u64(m.rules);
        // A hello comes to 15 bytes; a welcome comes to 20 with its seed and input delay.
        if (m.type == MessageType::Welcome) {
            w.u32(m.seed);
            w.u8(m.input_delay);
        }
        break;
    case MessageType::Refuse:
        if (m.reason_length > kMaxReason || !printable(m.reason, m.reason_length)) return 0;
        w.u8(m.reason_length);
        w.bytes(m.reason, m.reason_length);
        break;
    case MessageType::Inputs:
        // Even 48 frames of five bytes plus the 14-byte header, 254 bytes, stay within
        // kMaxMessage.
        if (m.count > kMaxFramesPerMessage) return 0;
        w.u32(m.ack);
        w.u32(m.running);
        w.u32(m.first);
        w.u8(m.count);
        for (int i = 0; i < m.count; ++i) {
            if (!valid_frame(m.frames[i])) return 0;
            write_frame(w, m.frames[i]);
        }
        break;
    case MessageType::Menu:
        // Lines add up: if the items' bytes pass kMaxMessage, Writer::size makes the whole message
        // encode to 0.
        if (m.item_count == 0 || m.item_count > kMaxMenuItems || m.batch_continues > 1) return 0;
        w.u8(m.item_count);
        w.u8(m.batch_continues);
        for (int i = 0; i < m.item_count; ++i) {
            const MenuItem& item = m.items[i];
            w.u8(item.kind);
            if (item.kind == MenuItem::Key) {
                if (item.code == 0) return 0;
                w.u16(item.code);
            } else if (item.kind == MenuItem::Line) {
                if (item.length > kMaxLine || !printable(item.text, item.length)) return 0;
                w.u8(item.length);
                w.bytes(item.text, item.length);
            } else {
                return 0;
            }
        }
        break;
    case MessageType::Checksum:
        w.u32(m.frame);
        w.u64(m.sum);
        break;
    case MessageType::Bye:
        // Bye reasons go up to kStatesDiffer; any higher value is refused.
        if (m.bye > Message::kStatesDiffer) return 0;
        w.u8(m.bye);
        w.u32(m.frame);
        break;
    case MessageType::Log:
        // Log bytes are copied as they stand, with no printable check; a full 960-byte chunk makes
        // a 971-byte message.
        if (m.log_length > kMaxLogChunk) return 0;
        w.u32(m.offset);
        w.u32(m.frame);
        w.u16(m.log_length);
        w.bytes(m.log, m.log_length);
        break;
    case MessageType::LogAck:
        w.u32(m.offset);
        break;
    default:
        return 0;
    }
    return w.size();
}

bool decode(const std::uint8_t* data, std::size_t size, Message& m) {
    // Input over kMaxMessage is refused before reading, matching the bound encode keeps.
    if (size == 0 || size > kMaxMessage) return false;
    Reader r(data, size);
    std::uint8_t type;
    if (!r.u8(type)) return false;
    // An unknown value is stored here but falls to default and is refused.
    m.type = static_cast<MessageType>(type);
    switch (m.type) {
    case MessageType::Hello:
    case MessageType::WatchHello:
    case MessageType::Welcome: {
        std::uint8_t magic[4];
        if (!r.bytes(magic, 4) || std::memcmp(magic, kMagic, 4) != 0) return false;
        if (!r.u16(m.version) || !r.u64(m.rules)) return false;
        if (m.type == MessageType::Welcome && (!r.u32(m.seed) || !r.u8(m.input_delay))) return false;
        break;
    }
    case MessageType::Refuse:
        if (!r.u8(m.reason_length) || m.reason_length > kMaxReason) return false;
        if (!r.bytes(m.reason, m.reason_length) || !printable(m.reason, m.reason_length)) return false;
        // reason has one byte past kMaxReason, so this NUL always fits; item.text below likewise
        // has room past kMaxLine.
        m.reason[m.reason_length] = '\0';
        break;
    case MessageType::Inputs:
        if (!r.u32(m.ack) || !r.u32(m.running) || !r.u32(m.first) || !r.u8(m.count)) return false;
        if (m.count > kMaxFramesPerMessage) return false;
        for (int i = 0; i < m.count; ++i)
            if (!read_frame(r, m.frames[i])) return false;
        break;
    case MessageType::Menu:
        if (!r.u8(m.item_count) || m.item_count == 0 || m.item_count > kMaxMenuItems) return false;
        if (!r.u8(m.batch_continues) || m.batch_continues > 1) return false;
        for (int i = 0; i < m.item_count; ++i) {
            MenuItem& item = m.items[i];
            std::uint8_t kind;
            if (!r.u8(kind)) return false;
            if (kind == MenuItem::Key) {
                item.kind = MenuItem::Key;
                if (!r.u16(item.code) || item.code == 0) return false;
            } else if (kind == MenuItem::Line) {
                item.kind = MenuItem::Line;
                if (!r.u8(item.length) || item.length > kMaxLine) return false;
                if (!r.bytes(item.text, item.length) || !printable(item.text, item.length)) return false;
                item.text[item.length] = '\0';
            } else {
                return false;
            }
        }
        break;
    case MessageType::Checksum:
        if (!r.u32(m.frame) || !r.u64(m.sum)) return false;
        break;
    case MessageType::Bye:
        if (!r.u8(m.bye) || m.bye > Message::kStatesDiffer || !r.u32(m.frame)) return false;
        break;
    case MessageType::Log:
        if (!r.u32(m.offset) || !r.u32(m.frame) || !r.u16(m.log_length) || m.log_length > kMaxLogChunk) return false;
        // The log is not NUL-terminated; readers rely on log_length.
        if (!r.bytes(m.log, m.log_length)) return false;
        break;
    case MessageType::LogAck:
        if (!r.u32(m.offset)) return false;
        break;
    default:
        return false;
    }
    // Refuses a message that has bytes left after its last field.
    return r.done();
}

std::size_t encode_ship(const ShipInput& f, std::uint8_t* out) {
    if (!valid_frame(f)) return 0;
    Writer w(out);
    write_frame(w, f);
    return w.size();
}

std::size_t decode_ship(const std::uint8_t* data, std::size_t size, ShipInput& f) {
    Reader r(data, size);
    // Resetting first clears any actions left from an earlier frame; on failure, f may still hold
    // part of the frame.
    f = ShipInput{};
    // Returns the bytes the frame took (1 to 5) and leaves any that follow for the caller.
    return read_frame(r, f) ? r.at() : 0;
}

}  // namespace vm::net
