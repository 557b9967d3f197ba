// The messages between two machines: each kind reads back as written, and
// bytes that are not exactly one well-formed message are refused.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "net/packet.h"

namespace vm::net {
namespace {

// Encodes into a kMaxMessage buffer and shrinks it to the length encode returns. Since encode
// returns 0 for a message it will not write, such a message gives an empty vector.
std::vector<std::uint8_t> bytes_of(const Message& m) {
    std::vector<std::uint8_t> out(kMaxMessage);
    out.resize(encode(m, out.data()));
    return out;
}

// The ack, running and first numbers are above 65535, so a field cut to 16 bits would not read
// back equal. The three frames cover turn bits with no keys, both turns with five actions (1, 2,
// 3, 1, 2), and one Escape.
Message inputs_message() {
    Message m;
    m.type = MessageType::Inputs;
    m.ack = 70000;
    m.running = 70003;
    m.first = 69990;
    m.count = 3;
    m.frames[0].turn = kTurnLeft;
    m.frames[1].turn = kTurnLeft | kTurnRight;
    m.frames[1].action_count = 5;
    for (int i = 0; i < 5; ++i) m.frames[1].actions[i] = static_cast<Action>(1 + i % 3);
    m.frames[2].action_count = 1;
    m.frames[2].actions[0] = Action::Escape;
    return m;
}

TEST(Packet, EveryKindReadsBackAsWritten) {
    Message hello;
    hello.type = MessageType::Welcome;
    hello.version = kProtocolVersion;
    // Every byte of this 64-bit value differs, so any swapped or dropped byte shows.
    hello.rules = 0x0123456789ABCDEFull;
    hello.seed = 4242;
    hello.input_delay = 2;
    Message back;
    auto b = bytes_of(hello);
    ASSERT_TRUE(decode(b.data(), b.size(), back));
    EXPECT_EQ(back.rules, hello.rules);
    EXPECT_EQ(back.seed, 4242u);
    EXPECT_EQ(back.input_delay, 2);

    const Message in = inputs_message();
    b = bytes_of(in);
    // MalformedBytesAreRefused relies on this 20-byte layout: the frame count at offset 13, frame
    // 0 alone at 14, frame 1 at 15 to 17, and frame 2 at 18 and 19.
    EXPECT_EQ(b.size(), 14u + 1 + 3 + 2) << "a frame with nothing typed is one byte";
    ASSERT_TRUE(decode(b.data(), b.size(), back));
    EXPECT_EQ(back.ack, in.ack);
    EXPECT_EQ(back.first, in.first);
    ASSERT_EQ(back.count, 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(back.frames[i], in.frames[i]) << i;

    Message menu;
    menu.type = MessageType::Menu;
    menu.item_count = 2;
    // Item 0 keeps the default kind and carries only a code. Item 1 is a line of three characters.
    menu.items[0].code = 0x1970;
    menu.items[1].kind = MenuItem::Line;
    menu.items[1].length = 3;
    std::memcpy(menu.items[1].text, "400", 3);
    b = bytes_of(menu);
    ASSERT_TRUE(decode(b.data(), b.size(), back));
    EXPECT_EQ(back.items[0].code, 0x1970);
    // EXPECT_STREQ passes only if decode ends the three characters with a zero byte. The same
    // holds for the reason below.
    EXPECT_STREQ(back.items[1].text, "400");

    Message refuse;
    refuse.type = MessageType::Refuse;
    refuse.reason_length = 5;
    std::memcpy(refuse.reason, "go on", 5);
    b = bytes_of(refuse);
    ASSERT_TRUE(decode(b.data(), b.size(), back));
    EXPECT_STREQ(back.reason, "go on");
}

TEST(Packet, MalformedBytesAreRefused) {
    const auto good = bytes_of(inputs_message());
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // A copy of the good message with the one byte at `at` replaced.
    auto changed = [&](std::size_t at, std::uint8_t v) {
        auto b = good;
        b[at] = v;
        return b;
    };
    const Case cases[] = {
        {"nothing", {}},
        {"an unknown type", {0x7F, 0, 0}},
        {"cut short", std::vector<std::uint8_t>(good.begin(), good.end() - 1)},
        {"a byte left over", [&] { auto b = good; b.push_back(0); return b; }()},
        {"more frames than a message carries", changed(13, kMaxFramesPerMessage + 1)},
        {"more keys than a frame holds", changed(15, static_cast<std::uint8_t>(17 << 2))},
        {"an action that is none", changed(17, 0x00)},
        {"a hello without its mark", {1, 'X', 'M', 'R', 'N', 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"a line with a control character", {5, 1, 0, 2, 2, 'a', '\n'}},
        {"a line longer than the console's", [] {
             // A line whose length byte says kMaxLine + 1, followed by exactly that many
             // characters, so only the length limit can refuse it.
             std::vector<std::uint8_t> b = {5, 1, 0, 2, kMaxLine + 1};
             b.resize(b.size() + kMaxLine + 1, 'a');
             return b;
         }()},
        {"a key of code 0", {5, 1, 0, 1, 0, 0}},
        {"a batch that both ends and goes on", {5, 1, 2, 1, 0x70, 0x19}},
        {"no menu items", {5, 0, 0}},
        {"a reason longer than allowed", [] {
             // A reason of kMaxReason + 1 characters, with its length byte matching, so only the
             // length limit can refuse it.
             std::vector<std::uint8_t> b = {3, kMaxReason + 1};
             b.resize(b.size() + kMaxReason + 1, 'a');
             return b;
         }()},
        {"a goodbye for no reason known", {7, 9, 0, 0, 0, 0}},
        {"longer than any message", std::vector<std::uint8_t>(kMaxMessage + 1, 4)},
    };
    for (const Case& c : cases) {
        Message m;
        EXPECT_FALSE(decode(c.bytes.data(), c.bytes.size(), m)) << c.what;
    }
    // And random bytes, many times: refused or read, never out of bounds.
    std::mt19937 random(5);
    int read = 0;
    for (int i = 0; i < 20000; ++i) {
        std::vector<std::uint8_t> b(random() % 64);
        for (auto& x : b) x = static_cast<std::uint8_t>(random());
        // Forces the first byte into 1 to 7, the range the hand-made cases take their types from,
        // so most inputs get past the type check to the field checks.
        if (!b.empty()) b[0] = static_cast<std::uint8_t>(1 + random() % 7);
        Message m;
        read += decode(b.data(), b.size(), m);
    }
    // Reading fewer than one input in ten shows the checks refuse most random bytes that carry a
    // plausible type.
    EXPECT_LT(read, 2000);
}

// encode refuses the same limits decode enforces, returning 0 for too many frames, too many keys
// in a frame, or a control character in a line.
TEST(Packet, OutOfBoundsFieldsAreNotWritten) {
    Message m = inputs_message();
    m.count = kMaxFramesPerMessage + 1;
    std::uint8_t out[kMaxMessage];
    EXPECT_EQ(encode(m, out), 0u);
    m = inputs_message();
    m.frames[0].action_count = kMaxKeysPerFrame + 1;
    EXPECT_EQ(encode(m, out), 0u);
    Message line;
    line.type = MessageType::Menu;
    line.item_count = 1;
    line.items[0].kind = MenuItem::Line;
    line.items[0].length = 1;
    line.items[0].text[0] = '\x1b';
    EXPECT_EQ(encode(line, out), 0u);
}

}  // namespace
}  // namespace vm::net
