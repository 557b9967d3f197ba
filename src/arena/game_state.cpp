/*
 * Gathers the game's mutable state (global parameters, both players, flags, the clock, frame
 * count, random state, key buffer, picture sets, shots in flight, drawing state and screen pixels)
 * into a GameSnapshot and writes it back. state_matches and operator== compare those same parts,
 * and the two checksum functions hash them in one fixed order. live_fields, restore_state,
 * same_fields and checksum each list the fields separately, so a new field has to be added to all
 * four.
 */
#include "arena/game_state.h"

#include <cstring>

#include "arena/random.h"
#include "platform/pictures.h"

namespace vm {

namespace {

// A float's bits (std::bit_cast is not in every library we build with).
std::uint32_t bits_of(float v) {
    // Floats are compared and hashed by their bits, so 0.0 and -0.0 differ, while a NaN equals a
    // NaN with the same bits.
    std::uint32_t u;
    std::memcpy(&u, &v, sizeof u);
    return u;
}

// All three player slots are copied, including slot 0, but comparison and hashing look only at
// players 1 and 2.
StateFields live_fields() {
    StateFields f;
    f.params = params;
    f.ammo_scale = ammo_scale;
    f.fuel_scale = fuel_scale;
    for (int p = 0; p < 3; ++p) f.players[p] = players[p];
    f.keep_playing = keep_playing;
    f.open_editor = open_editor;
    f.round_over = round_over;
    f.reload_pictures = reload_pictures;
    f.time_left = time_left;
    f.tick_countdown = tick_countdown;
    f.frame_count = frame_count;
    f.random_state = random_state();
    f.keys = key_buffer();
    for (int p = 1; p <= 2; ++p) f.ship_sets[p] = ship_picture_set(p);
    return f;
}

// Compared member by member rather than by memcmp, so padding bytes in the struct never count.
bool same_params(const GameParams& a, const GameParams& b) {
    return a.game_time == b.game_time && a.ammo == b.ammo && a.fuel == b.fuel && a.acceleration == b.acceleration &&
           a.max_speed == b.max_speed && a.shot_speed == b.shot_speed && a.shot_duration == b.shot_duration &&
           a.game_speed == b.game_speed && a.cpu_speed == b.cpu_speed &&
           bits_of(a.shot_power) == bits_of(b.shot_power);
}

bool same_player(const PlayerState& a, const PlayerState& b) {
    return a.pos_x.raw() == b.pos_x.raw() && a.pos_y.raw() == b.pos_y.raw() && a.vx == b.vx && a.vy == b.vy &&
           a.dir == b.dir && a.fuel_left == b.fuel_left && a.ammo_left == b.ammo_left && a.drawn_x == b.drawn_x &&
           a.drawn_y == b.drawn_y && a.drawn_dir == b.drawn_dir && a.score == b.score;
}

bool same_shot(const Shot& a, const Shot& b) {
    return a.pos_x.raw() == b.pos_x.raw() && a.pos_y.raw() == b.pos_y.raw() && a.vx == b.vx && a.vy == b.vy &&
           a.life == b.life;
}

// Only the first count key codes are compared, so leftover codes past the count never make two
// states differ.
bool same_fields(const StateFields& a, const StateFields& b) {
    if (!same_params(a.params, b.params)) return false;
    if (bits_of(a.ammo_scale) != bits_of(b.ammo_scale) ||
        bits_of(a.fuel_scale) != bits_of(b.fuel_scale))
        return false;
    for (int p = 1; p <= 2; ++p)
        if (!same_player(a.players[p], b.players[p]) || a.ship_sets[p] != b.ship_sets[p]) return false;
    if (a.keys.count != b.keys.count) return false;
    for (int i = 0; i < a.keys.count; ++i)
        if (a.keys.codes[i] != b.keys.codes[i]) return false;
    return a.keep_playing == b.keep_playing && a.open_editor == b.open_editor && a.round_over == b.round_over &&
           a.reload_pictures == b.reload_pictures && a.time_left == b.time_left &&
           a.tick_countdown == b.tick_countdown && a.frame_count == b.frame_count &&
           a.random_state == b.random_state;
}

// Order matters: the same shots held in a different order do not match.
bool same_shots(std::span<const Shot> a, std::span<const Shot> b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!same_shot(a[i], b[i])) return false;
    return true;
}

class Hasher {
public:
    // Each byte is XORed in, then the hash is multiplied by the FNV-1a 64-bit prime. Wider values
    // are fed low byte first, so the result does not depend on the host's byte order.
    void u8(std::uint8_t v) { h_ = (h_ ^ v) * kPrime; }
    void u16(std::uint16_t v) { u8(static_cast<std::uint8_t>(v)), u8(static_cast<std::uint8_t>(v >> 8)); }
    void u32(std::uint32_t v) { u16(static_cast<std::uint16_t>(v)), u16(static_cast<std::uint16_t>(v >> 16)); }
    void u64(std::uint64_t v) { u32(static_cast<std::uint32_t>(v)), u32(static_cast<std::uint32_t>(v >> 32)); }
    void i16(int16 v) { u16(static_cast<std::uint16_t>(v)); }
    void i32(int v) { u32(static_cast<std::uint32_t>(v)); }
    void f32(float v) { u32(bits_of(v)); }
    // Eight pixels a step, as one little-endian word.
    void screen(const std::uint8_t* pixels) {
        for (std::size_t i = 0; i < std::size_t{kScreenWidth} * kScreenHeight; i += 8) {
            std::uint64_t word;
            std::memcpy(&word, pixels + i, 8);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
            word = __builtin_bswap64(word);
#endif
            h_ = (h_ ^ word) * kPrime;
        }
    }
    std::uint64_t value() const { return h_; }

private:
    static constexpr std::uint64_t kPrime = 0x100000001B3ull;
    std::uint64_t h_ = 0xCBF29CE484222325ull;
};

// Any change to this order, or to the width a field is hashed at, changes every checksum. The shot
// count goes in before the shots, so differing counts also change the hash.
std::uint64_t checksum(const StateFields& f, std::span<const Shot> shots, const DrawingState& d,
                       const std::uint8_t* pixels) {
    Hasher h;
    const GameParams& p = f.params;
    for (const int16 v : {p.game_time, p.ammo, p.fuel, p.acceleration, p.max_speed, p.shot_speed, p.shot_duration,
                          p.game_speed, p.cpu_speed})
        h.i16(v);
    h.f32(p.shot_power);
    h.f32(f.ammo_scale);
    h.f32(f.fuel_scale);
    for (int n = 1; n <= 2; ++n) {
        const PlayerState& s = f.players[n];
        h.u32(s.pos_x.raw());
        h.u32(s.pos_y.raw());
        for (const int16 v : {s.vx, s.vy, s.dir, s.fuel_left, s.ammo_left, s.drawn_x, s.drawn_y, s.drawn_dir, s.score})
            h.i16(v);
        h.u8(f.ship_sets[n]);
    }
    h.i32(f.keep_playing);
    h.i32(f.open_editor);
    h.u8(f.round_over);
    h.i32(f.reload_pictures);
    h.i16(f.time_left);
    h.i16(f.tick_countdown);
    h.u64(static_cast<std::uint64_t>(f.frame_count));
    h.u32(f.random_state);
    h.u8(f.keys.count);
    for (int i = 0; i < f.keys.count; ++i) h.u16(f.keys.codes[i]);
    h.u32(static_cast<std::uint32_t>(shots.size()));
    for (const Shot& s : shots) {
        h.u32(s.pos_x.raw());
        h.u32(s.pos_y.raw());
        h.i16(s.vx);
        h.i16(s.vy);
        h.i16(s.life);
    }
    for (const int v : {d.clip_x1, d.clip_y1, d.clip_x2, d.clip_y2, d.origin_x, d.origin_y, d.position_x, d.position_y,
                        d.colour})
        h.i32(v);
    h.screen(pixels);
    return h.value();
}

}  // namespace

// Shots are copied in flight order, and shot_count records how many entries of s.shots are valid.
void save_state(GameSnapshot& s) {
    s.fields = live_fields();
    const auto shots = shots_in_flight();
    s.shot_count = static_cast<int>(shots.size());
    std::copy(shots.begin(), shots.end(), s.shots);
    save_screen(s.screen);
}

// Mirrors live_fields field by field. The random state, key buffer and picture sets go back
// through their setters rather than by direct assignment.
void restore_state(const GameSnapshot& s) {
    const StateFields& f = s.fields;
    params = f.params;
    ammo_scale = f.ammo_scale;
    fuel_scale = f.fuel_scale;
    for (int p = 0; p < 3; ++p) players[p] = f.players[p];
    keep_playing = f.keep_playing;
    open_editor = f.open_editor;
    round_over = f.round_over;
    reload_pictures = f.reload_pictures;
    time_left = f.time_left;
    tick_countdown = f.tick_countdown;
    frame_count = f.frame_count;
    set_random_state(f.random_state);
    set_key_buffer(f.keys);
    for (int p = 1; p <= 2; ++p) use_ship_picture_set(p, f.ship_sets[p]);
    restore_shots({s.shots, static_cast<std::size_t>(s.shot_count)});
    restore_screen(s.screen);
}

// Compares the live game with a snapshot without changing either, covering the same parts as
// operator== below.
bool state_matches(const GameSnapshot& s) {
    return same_fields(live_fields(), s.fields) &&
           same_shots(shots_in_flight(), {s.shots, static_cast<std::size_t>(s.shot_count)}) &&
           drawing_state() == s.screen.drawing &&
           std::memcmp(screen_pixels(), s.screen.pixels, sizeof s.screen.pixels) == 0;
}

bool operator==(const GameSnapshot& a, const GameSnapshot& b) {
    return same_fields(a.fields, b.fields) &&
           same_shots({a.shots, static_cast<std::size_t>(a.shot_count)},
                      {b.shots, static_cast<std::size_t>(b.shot_count)}) &&
           a.screen.drawing == b.screen.drawing &&
           std::memcmp(a.screen.pixels, b.screen.pixels, sizeof a.screen.pixels) == 0;
}

// Live state and a snapshot pass through the same checksum, so a state and its saved copy hash
// equal whenever state_matches holds.
std::uint64_t state_checksum() {
    return checksum(live_fields(), shots_in_flight(), drawing_state(), screen_pixels());
}

std::uint64_t snapshot_checksum(const GameSnapshot& s) {
    return checksum(s.fields, {s.shots, static_cast<std::size_t>(s.shot_count)}, s.screen.drawing,
                    &s.screen.pixels[0][0]);
}

}  // namespace vm
