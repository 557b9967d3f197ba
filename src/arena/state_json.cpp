/*
 * Writes the match state as one JSON object: the frame count, the ten parameters, the gauge
 * scales, the clock and flags, players 1 and 2 (index 0 is left out), then the shots newest first.
 * Floats go through json_float so that they read back exactly. Positions are written as pixel and
 * fraction through write_position, which ships and shots share.
 */
#include "arena/state_json.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "arena/match_state.h"
#include "arena/shots.h"

namespace vm {

namespace {

// Shortest text that reads back as the same float, as JSON wants it.
std::string json_float(float v) {
    char buf[32];
    // Tries 1 to 9 significant digits and keeps the first that reads back equal; nine always
    // suffice for a float. For 0.1f, one digit gives 0.1, which already reads back as 0.1f.
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(v));
        if (std::strtof(buf, nullptr) == v) break;
    }
    std::string s = buf;
    // A whole value such as 1.0f prints as 1; adding .0 keeps it a JSON number read as floating
    // point. Text that has an exponent is left alone.
    if (s.find_first_of(".e") == std::string::npos) s += ".0";
    return s;
}

void write_position(std::ostringstream& out, const FixedPos& x, const FixedPos& y) {
    out << "\"x\": " << x.pixel() << ", \"y\": " << y.pixel() << ", \"x_fraction\": " << x.fraction()
        << ", \"y_fraction\": " << y.fraction();
}

}  // namespace

std::string match_state_json() {
    std::ostringstream out;
    const GameParams& p = params;
    // round_over is widened to int so that the stream writes a number, not a character.
    out << "{\"frame\": " << frame_count << ",\n \"params\": {\"game_time\": " << p.game_time
        << ", \"ammo\": " << p.ammo << ", \"fuel\": " << p.fuel << ", \"acceleration\": " << p.acceleration
        << ", \"max_speed\": " << p.max_speed << ", \"shot_speed\": " << p.shot_speed
        << ", \"shot_duration\": " << p.shot_duration << ", \"game_speed\": " << p.game_speed
        << ", \"cpu_speed\": " << p.cpu_speed << ", \"shot_power\": " << json_float(p.shot_power) << "},\n"
        << " \"ammo_scale\": " << json_float(ammo_scale) << ", \"fuel_scale\": " << json_float(fuel_scale) << ",\n"
        << " \"time_left\": " << time_left << ", \"tick_countdown\": " << tick_countdown
        << ", \"round_over\": " << int{round_over} << ", \"reload_pictures\": " << reload_pictures
        << ", \"keep_playing\": " << keep_playing << ", \"open_editor\": " << open_editor << ",\n \"players\": [";
    for (int n = 1; n <= 2; ++n) {
        const PlayerState& s = players[n];
        out << (n == 1 ? "" : ",\n             ") << "{";
        write_position(out, s.pos_x, s.pos_y);
        out << ", \"vx\": " << s.vx << ", \"vy\": " << s.vy << ", \"dir\": " << s.dir
            << ", \"fuel_left\": " << s.fuel_left << ", \"ammo_left\": " << s.ammo_left
            << ", \"drawn_x\": " << s.drawn_x << ", \"drawn_y\": " << s.drawn_y << ", \"drawn_dir\": " << s.drawn_dir
            << ", \"score\": " << s.score << "}";
    }
    out << "],\n \"shots\": [";
    bool first = true;
    for (const Shot& shot : shots_in_flight()) {
        out << (first ? "" : ",\n           ") << "{";
        first = false;
        write_position(out, shot.pos_x, shot.pos_y);
        out << ", \"vx\": " << shot.vx << ", \"vy\": " << shot.vy << ", \"life\": " << shot.life << "}";
    }
    out << "]}";
    return out.str();
}

}  // namespace vm
