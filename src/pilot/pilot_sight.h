#pragma once
// What the pilot sees, in pixels and frames: the ships' centres and
// velocities, the shots in flight, the star, and the playfield's wrap.
#include <cmath>

#include "arena/match_state.h"

namespace vm {

struct Vec {
    float x = 0, y = 0;
};
inline Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
inline Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
inline Vec operator*(Vec a, float k) { return {a.x * k, a.y * k}; }
inline float dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
inline float length(Vec a) { return std::sqrt(dot(a, a)); }

inline constexpr float kFieldWidth = 640, kFieldHeight = 450;
// The centre of the star, and how near a ship's centre may come to it
// (on each axis) or to the other ship's before they touch.
inline constexpr float kStarX = 320, kStarY = 230;
inline constexpr float kStarReach = 10, kShipReach = 12;

// A heading index 0..31 (32 is the same heading as 0).
inline int heading(int dir) { return ((dir % 32) + 32) % 32; }

inline float wrap_coordinate(float v, float period) {
    while (v < 0) v += period;
    while (v >= period) v -= period;
    return v;
}
inline Vec wrapped(Vec p) { return {wrap_coordinate(p.x, kFieldWidth), wrap_coordinate(p.y, kFieldHeight)}; }
// The shortest way between two points across the wrapping edges.
inline Vec wrapped_delta(Vec d) {
    auto fold = [](float v, float period) {
        while (v > period / 2) v -= period;
        while (v < -period / 2) v += period;
        return v;
    };
    return {fold(d.x, kFieldWidth), fold(d.y, kFieldHeight)};
}

// A ship as seen: its centre, its velocity in pixels per frame, its heading.
struct Body {
    Vec p, v;
    int dir = 0;
};
inline Body body(int ship) {
    const PlayerState& s = players[ship];
    return {{s.pos_x.pixel() + s.pos_x.fraction() / 256.0f + 10, s.pos_y.pixel() + s.pos_y.fraction() / 256.0f + 10},
            {s.vx / 256.0f, s.vy / 256.0f},
            heading(s.dir)};
}

inline Vec shot_position(const Shot& s) {
    return {s.pos_x.pixel() + s.pos_x.fraction() / 256.0f, s.pos_y.pixel() + s.pos_y.fraction() / 256.0f};
}
// Five steps a frame.
inline Vec shot_velocity(const Shot& s) { return {s.vx * 5 / 256.0f, s.vy * 5 / 256.0f}; }

// The star's zone is a square: a ship touches it when both axes are near.
inline float star_distance(Vec p) {
    return std::fmax(std::fabs(p.x - kStarX), std::fabs(p.y - kStarY));
}
// Ships touch on plain differences, never across an edge.
inline float ship_distance(Vec a, Vec b) { return std::fmax(std::fabs(a.x - b.x), std::fabs(a.y - b.y)); }

}  // namespace vm
