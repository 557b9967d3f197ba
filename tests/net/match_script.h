#pragma once
// A long match for the runner, made from a fixed pseudo-random sequence:
// both players turn, fire and thrust at random, Enter answers each round's
// result and S the final score, so several rounds and matches go by, with
// shots, damage and explosions.
#include <cstdint>
#include <string>

namespace vt {

struct MatchScriptOptions {
    std::uint32_t seed = 1;
    int frames = 3000;           // roughly, of play
    bool player1 = true;         // keys of the left ship
    bool player2 = true;         // keys of the right ship
    bool answer_menus = true;    // Enter and S now and then
};

inline std::string random_match_script(const MatchScriptOptions& o) {
    std::uint32_t x = o.seed * 2654435761u + 12345u;
    auto next = [&x](std::uint32_t n) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        return x % n;
    };
    // More ammunition, longer-lived shots and short matches: more hits,
    // more rounds and more matches in a few thousand frames.
    std::string s = o.answer_menus ? "key c\nkey b\nline 400\nkey g\nline 1500\nkey a\nline 8\nkey enter\n" : "";
    const char* p1_keys[] = {"d", "d", "d", "f"};
    const char* p2_keys[] = {"F11", "F11", "F11", "F12"};
    const char* p1_turns[] = {"lctrl", "lalt"};
    const char* p2_turns[] = {"ralt", "rctrl"};
    bool held1[2] = {}, held2[2] = {};
    for (int f = 0; f < o.frames;) {
        const int step = 1 + static_cast<int>(next(6));
        s += "frames " + std::to_string(step) + "\n";
        f += step;
        if (o.player1 && next(5) == 0) s += std::string("key ") + p1_keys[next(4)] + "\n";
        if (o.player2 && next(5) == 0) s += std::string("key ") + p2_keys[next(4)] + "\n";
        if (o.player1 && next(5) == 0) {
            const int k = static_cast<int>(next(2));
            s += std::string(held1[k] ? "release " : "hold ") + p1_turns[k] + "\n";
            held1[k] = !held1[k];
        }
        if (o.player2 && next(5) == 0) {
            const int k = static_cast<int>(next(2));
            s += std::string(held2[k] ? "release " : "hold ") + p2_turns[k] + "\n";
            held2[k] = !held2[k];
        }
        if (o.answer_menus && next(40) == 0) s += "key enter\n";
        if (o.answer_menus && next(200) == 0) s += "key s\n";
    }
    return s;
}

}  // namespace vt
