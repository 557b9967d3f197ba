#include "pilot/pilot.h"

#include <cmath>

#include "arena/match_state.h"
#include "arena/shots.h"
#include "pilot/pilot_lookahead.h"
#include "pilot/pilot_sight.h"
#include "platform/keyboard.h"
#include "platform/keymap.h"

namespace vm {

namespace {

constexpr PilotSkill kSkills[] = {
    // start replan key_gap jitter tolerances fire_gap range star dodge lookahead
    // Keystrokes come no faster than a held key repeats (10 a second, every
    // 6 frames at 60 a second); the random pilot types every 3 frames at most.
    {0, 1, 3, 0, 0.0f, 0.0f, 0, 0, 0, 0, 0},        // random: only key_gap is used
    {45, 7, 8, 1, 8.0f, 8.0f, 14, 45, 60, 0, 0},    // easy
    {30, 4, 6, 0, 7.0f, 6.0f, 10, 55, 80, 40, 0},   // normal
    {20, 1, 6, 0, 8.5f, 4.5f, 8, 60, 100, 50, 10},  // hard
};

constexpr const char* kNames[] = {"random", "easy", "normal", "hard"};

int draw(Pilot& p) { return pilot_draw(p); }

// Clearance a drift path must keep from the star's zone and the other
// ship (pixels beyond the contact distance).
constexpr float kStarMargin = 14.0f;
// A shot passing closer than this to the ship's centre is taken to hit.
constexpr float kShotDanger = 12.0f;
// Speeds in pixels per frame: above the first the pilot brakes, below the
// second it may set off across the line of sight; fuel kept for escapes.
constexpr float kTopSpeed = 2.2f;
constexpr float kDriftSpeed = 0.5f;
constexpr int kFuelReserve = 25;

// The heading nearest to a direction.
int heading_of(Vec d) {
    return heading(static_cast<int>(std::lround(std::atan2(d.y, d.x) * 16.0 / 3.14159265358979)));
}

// A heading to turn to.
struct Choice {
    int dir = -1;
};

// Frames the turn from heading `from` to `to` takes, the short way round.
int turn_frames(int from, int to) {
    const int d = ((heading(to) - heading(from)) % 32 + 32) % 32;
    return d <= 16 ? d : 32 - d;
}

// Clearance of the path of a ship that turns for `wait` frames at velocity
// v and then flies at velocity v2, from the star and the other ship's path.
float path_clearance(const Body& me, Vec v2, int wait, const Body& other, int horizon, bool avoid_ship) {
    float least = 1e9f;
    Vec p = me.p;
    Vec o = other.p;
    for (int t = 1; t <= horizon; ++t) {
        const Vec v = t <= wait ? me.v : v2;
        p = wrapped(p + v);
        o = wrapped(o + other.v);
        least = std::fmin(least, star_distance(p) - kStarReach);
        if (avoid_ship && t <= 45) least = std::fmin(least, ship_distance(p, o) - kShipReach);
    }
    return least;
}

// The velocity after one thrust along heading h.
Vec thrusted(Vec v, int h) {
    const float a = params.acceleration;
    const float limit = params.max_speed / 256.0f;
    Vec out{v.x + std::trunc(cos_table[h] * a) / 256.0f, v.y + std::trunc(sin_table[h] * a) / 256.0f};
    out.x = std::fmax(-limit, std::fmin(limit, out.x));
    out.y = std::fmax(-limit, std::fmin(limit, out.y));
    return out;
}

// The heading of the 32 that scores highest (the first of equals).
template <class Score>
Choice best_heading(const Score& score) {
    Choice best;
    float best_score = -1e9f;
    for (int h = 0; h < 32; ++h) {
        const float value = score(h);
        if (value > best_score) {
            best_score = value;
            best = {h};
        }
    }
    return best;
}

// The heading whose thrust keeps the path farthest from the star and the
// other ship, turning included.
Choice escape(const Pilot& pilot, const Body& me, const Body& other, bool avoid_ship) {
    const PilotSkill& skill = pilot_skill(pilot.level);
    return best_heading([&](int h) {
        const int wait = turn_frames(me.dir, h);
        const float clear = path_clearance(me, thrusted(me.v, h), wait, other, skill.star_horizon, avoid_ship);
        return std::fmin(clear, 40.0f) - 0.8f * wait;
    });
}

// The closest an incoming shot comes to the ship's path if it drifts at
// velocity v2 after `wait` frames, and when; horizon in frames.
struct Pass {
    float miss = 1e9f;
    int when = 0;
};
Pass shot_pass(const Body& me, Vec v2, int wait, const Shot& s, int horizon) {
    const Vec sv = shot_velocity(s);
    Vec rel = wrapped_delta(shot_position(s) - me.p);
    Vec mv = me.v;
    Pass pass;
    const int life = s.life / 5;
    for (int t = 1; t <= horizon && t <= life; ++t) {
        if (t > wait) mv = v2;
        rel = rel + sv - mv;
        const float d = length(rel);
        if (d < pass.miss) pass = {d, t};
    }
    return pass;
}

// A shot that will pass close by after leaving the ship's neighbourhood:
// the one that arrives first.
const Shot* threat(const Body& me, int horizon, int& when) {
    const Shot* worst = nullptr;
    when = 1 << 30;
    for (const Shot& s : shots_in_flight()) {
        if (s.life <= 0) continue;
        // A shot close by and moving away (one just fired) is no danger.
        const Vec rel = wrapped_delta(shot_position(s) - me.p);
        const Vec w = shot_velocity(s) - me.v;
        if (dot(rel, w) >= 0 && length(rel) < 20) continue;
        const Pass pass = shot_pass(me, me.v, 0, s, horizon);
        if (pass.miss < kShotDanger && pass.when > 1 && pass.when < when) {
            worst = &s;
            when = pass.when;
        }
    }
    return worst;
}

Choice dodge(const Pilot& pilot, const Body& me, const Body& other, const Shot& s, int horizon) {
    const PilotSkill& skill = pilot_skill(pilot.level);
    return best_heading([&](int h) {
        const int wait = turn_frames(me.dir, h);
        const Vec v2 = thrusted(me.v, h);
        const float miss = shot_pass(me, v2, wait, s, horizon).miss;
        const float clear = path_clearance(me, v2, wait, other, skill.star_horizon, true);
        return std::fmin(miss, 20.0f) + std::fmin(clear, 0.0f) * 4 - 0.3f * wait;
    });
}

// Where a shot fired along heading h now passes the target: the miss in
// pixels and the frames it flies to get there.
struct Aim {
    float miss = 1e9f;
    float time = 0;
};
Aim aim_along(const Body& me, const Body& target, int h) {
    const Vec muzzle{me.p.x + std::trunc(cos_table[h] * 11.0f), me.p.y + std::trunc(sin_table[h] * 11.0f)};
    const float per_step = params.shot_speed;
    const Vec sv{5.0f * (std::trunc(cos_table[h] * per_step) + me.v.x * 256.0f / 5.0f) / 256.0f,
                 5.0f * (std::trunc(sin_table[h] * per_step) + me.v.y * 256.0f / 5.0f) / 256.0f};
    const Vec d = wrapped_delta(muzzle - target.p);
    const Vec w = sv - target.v;
    const float ww = dot(w, w);
    if (ww < 1e-6f) return {};
    const float life = params.shot_duration / 5.0f;
    float t = -dot(d, w) / ww;
    if (t < 0) t = 0;
    if (t > life) t = life;
    Aim aim{length(d + w * t), t};
    // The star takes a shot that crosses it on the way.
    const Vec to_star = wrapped_delta(Vec{kStarX, kStarY} - muzzle);
    const float ss = dot(sv, sv);
    const float ts = ss > 0 ? dot(to_star, sv) / ss : 0;
    if (ts > 0 && ts < t && length(to_star - sv * ts) < 11.0f) aim.miss = 1e9f;
    return aim;
}

// How close a shot flying `time` frames must pass: the target can swerve
// the longer it flies.
float tolerance(const PilotSkill& skill, float time) {
    const float k = std::fmin(time / 60.0f, 1.0f);
    return skill.near_tolerance + (skill.fire_tolerance - skill.near_tolerance) * k;
}

Choice attack(Pilot& pilot, const Body& me, const Body& target, float& best_miss) {
    const PilotSkill& skill = pilot_skill(pilot.level);
    Choice best;
    float best_cost = 1e9f;
    best_miss = 1e9f;
    for (int h = 0; h < 32; ++h) {
        // The target moves on while the ship turns.
        const int wait = turn_frames(me.dir, h);
        Body later = target;
        later.p = wrapped(target.p + target.v * static_cast<float>(wait));
        Body me_later = me;
        me_later.p = wrapped(me.p + me.v * static_cast<float>(wait));
        const Aim aim = aim_along(me_later, later, h);
        if (aim.miss > 1e8f) continue;
        const float cost = std::fmax(aim.miss - tolerance(skill, aim.time), 0.0f) * 4 + wait * 1.5f + aim.time * 0.2f;
        best_miss = std::fmin(best_miss, aim.miss);
        if (cost < best_cost) {
            best_cost = cost;
            best = {h};
        }
    }
    if (best.dir < 0) return best;
    best.dir = heading(best.dir + pilot.aim_error);
    return best;
}

PilotMove random_move(Pilot& p) {
    PilotMove move;
    if (p.random_hold_left <= 0) {
        p.random_held = draw(p) % 3;
        p.random_hold_left = 5 + draw(p) % 25;
    }
    --p.random_hold_left;
    if (p.random_held == 1) move.held = static_cast<std::uint16_t>(rotate_left_bit(p.ship));
    if (p.random_held == 2) move.held = static_cast<std::uint16_t>(rotate_right_bit(p.ship));
    if (p.frame - p.last_key >= pilot_skill(PilotLevel::random).key_gap && draw(p) % 10 == 0) {
        move.key = draw(p) % 2 ? fire_code(p.ship, move.held) : thrust_code(p.ship, move.held);
        p.last_key = p.frame;
    }
    return move;
}

// Ramming ends the round with a point each: worth it only for a ship that
// can no longer shoot against one that can.
bool ramming_wins(int ship) {
    const PlayerState& me = players[ship];
    const PlayerState& other = players[3 - ship];
    return me.ammo_left == 0 && other.ammo_left > 0;
}

// A fresh look at the scene: what to turn to and what to press there.
void look(Pilot& pilot) {
    const PilotSkill& skill = pilot_skill(pilot.level);
    const int other_ship = 3 - pilot.ship;
    const Body me = body(pilot.ship);
    const Body other = body(other_ship);
    const PlayerState& mine = players[pilot.ship];
    const bool ram = ramming_wins(pilot.ship);
    pilot.aim_error = skill.aim_jitter ? draw(pilot) % (2 * skill.aim_jitter + 1) - skill.aim_jitter : 0;
    pilot.target_dir = -1;
    pilot.planned_key = 0;

    // The star and the other ship first: a path that meets them is fatal.
    const float clear = path_clearance(me, me.v, 0, other, skill.star_horizon, !ram);
    if (clear < kStarMargin && mine.fuel_left > 0) {
        const Choice c = escape(pilot, me, other, !ram);
        pilot.target_dir = c.dir;
        pilot.planned_key = 't';
        return;
    }
    // An incoming shot seen soon enough to move out of its way.
    if (skill.dodge_horizon > 0 && mine.fuel_left > 0) {
        int when = 0;
        if (const Shot* s = threat(me, skill.dodge_horizon, when); s && when > 6) {
            const Choice c = dodge(pilot, me, other, *s, skill.dodge_horizon);
            pilot.target_dir = c.dir;
            pilot.planned_key = 't';
            return;
        }
    }
    if (ram && mine.fuel_left > 0) {
        // Out of shots: close in on the other ship.
        pilot.target_dir = heading_of(wrapped_delta(other.p - me.p));
        pilot.planned_key = 't';
        return;
    }
    const float speed = length(me.v);
    // Too fast to aim or to steer clear of the star: brake.
    if (speed > kTopSpeed && mine.fuel_left > kFuelReserve) {
        pilot.target_dir = heading_of(me.v * -1.0f);
        pilot.planned_key = 't';
        return;
    }
    if (mine.ammo_left > 0) {
        float best_miss = 0;
        const Choice c = attack(pilot, me, other, best_miss);
        pilot.target_dir = c.dir;
        pilot.planned_key = 'f';
        // No heading lines up with a ship standing still: drift across the
        // line of sight, which also makes this ship harder to hit.
        if (best_miss > skill.fire_tolerance && speed < kDriftSpeed && mine.fuel_left > kFuelReserve) {
            const Vec los = wrapped_delta(other.p - me.p);
            const int across = heading_of(Vec{-los.y, los.x});
            int best_turn = 99;
            for (const int h : {across, heading(across + 16)}) {
                // Only a side whose drift stays clear of the star and the ship.
                const int turn = turn_frames(me.dir, h);
                if (turn < best_turn &&
                    path_clearance(me, thrusted(me.v, h), turn, other, skill.star_horizon, true) >= kStarMargin) {
                    best_turn = turn;
                    pilot.target_dir = h;
                }
            }
            if (best_turn < 99) {
                pilot.planned_key = 't';
            }
        }
    }
}

// Whether the planned key is still worth pressing now.
bool still_worth(Pilot& pilot) {
    const PilotSkill& skill = pilot_skill(pilot.level);
    const PlayerState& mine = players[pilot.ship];
    if (pilot.planned_key == 'f') {
        if (mine.ammo_left <= 0 || pilot.frame - pilot.last_shot < skill.fire_gap) return false;
        const Aim aim = aim_along(body(pilot.ship), body(3 - pilot.ship), heading(mine.dir));
        // The easy pilot trusts its own (jittered) aim more than it should.
        const float slack = pilot.aim_error != 0 ? 6.0f : 0.0f;
        return aim.miss <= tolerance(skill, aim.time) + slack && aim.time <= skill.fire_range;
    }
    if (pilot.planned_key == 't') {
        if (mine.fuel_left <= 0) return false;
        // A thrust cannot be taken back: never one that leads into the star.
        const Body me = body(pilot.ship);
        const float now = path_clearance(me, me.v, 0, body(3 - pilot.ship), skill.star_horizon, false);
        const float after = path_clearance(me, thrusted(me.v, heading(mine.dir)), 0, body(3 - pilot.ship),
                                           skill.star_horizon, false);
        return after >= std::fmin(now, kStarMargin) - 0.01f || after > kStarMargin;
    }
    return false;
}

PilotMove rule_move(Pilot& pilot) {
    const PilotSkill& skill = pilot_skill(pilot.level);
    // A person takes a moment to find the ships when a round begins.
    if (pilot.frame < skill.start_delay) return {};
    if (pilot.frame >= pilot.next_look) {
        look(pilot);
        pilot.next_look = pilot.frame + skill.replan_frames;
    }
    PilotMove move;
    const int dir = players[pilot.ship].dir;
    if (pilot.target_dir >= 0 && heading(dir) != heading(pilot.target_dir)) {
        const int d = ((heading(pilot.target_dir) - heading(dir)) % 32 + 32) % 32;
        move.held = static_cast<std::uint16_t>(d <= 16 ? rotate_right_bit(pilot.ship) : rotate_left_bit(pilot.ship));
    } else if (pilot.planned_key && pilot.frame - pilot.last_key >= skill.key_gap && still_worth(pilot)) {
        move.key = pilot.planned_key == 'f' ? fire_code(pilot.ship, move.held) : thrust_code(pilot.ship, move.held);
    }
    return move;
}

}  // namespace

const char* pilot_level_name(PilotLevel level) { return kNames[static_cast<int>(level)]; }

std::optional<PilotLevel> pilot_level_from_name(std::string_view name) {
    for (int i = 0; i < 4; ++i)
        if (name == kNames[i]) return static_cast<PilotLevel>(i);
    return std::nullopt;
}

const PilotSkill& pilot_skill(PilotLevel level) { return kSkills[static_cast<int>(level)]; }

void start_pilot(Pilot& pilot, int ship, PilotLevel level, std::uint32_t match_seed) {
    pilot = Pilot{};
    pilot.ship = ship;
    pilot.level = level;
    // Its own stream, apart from the game's and from the other pilot's.
    pilot.random = match_seed * 2654435761u + static_cast<std::uint32_t>(ship) * 40503u + 0x5eed;
    if (pilot_skill(level).lookahead > 0) pilot.snapshot = make_lookahead_snapshot();
}

void new_round(Pilot& pilot) {
    pilot.frame = 0;
    pilot.last_key = pilot.last_shot = -100;
    pilot.next_look = 0;
    pilot.target_dir = -1;
    pilot.planned_key = 0;
    pilot.random_hold_left = 0;
}

PilotMove pilot_move(Pilot& pilot) {
    PilotMove move = pilot.level == PilotLevel::random ? random_move(pilot) : rule_move(pilot);
    const PilotSkill& skill = pilot_skill(pilot.level);
    if (skill.lookahead > 0 && pilot.frame >= skill.start_delay) move = checked_by_lookahead(pilot, move);
    if (move.key) {
        pilot.last_key = pilot.frame;
        if (plain_ctrl_or_alt(move.key, pilot.ship == 1 ? PhysicalKey::D : PhysicalKey::F11)) {
            pilot.last_shot = pilot.frame;
            if (pilot.planned_key == 'f') pilot.planned_key = 0;
        }
    }
    ++pilot.frame;
    return move;
}

unsigned rotate_left_bit(int ship) { return ship == 1 ? kLeftCtrl : kRightAlt; }
unsigned rotate_right_bit(int ship) { return ship == 1 ? kLeftAlt : kRightCtrl; }

namespace {
std::uint16_t code_for(PhysicalKey key, unsigned held) {
    unsigned shift = held;
    if (held & (kLeftCtrl | kRightCtrl)) shift |= kCtrl;
    if (held & (kLeftAlt | kRightAlt)) shift |= kAlt;
    const std::uint16_t code = keystroke_code(key, shift);
    return code ? code : key_code(key, KeyForm::plain);
}
}  // namespace

std::uint16_t fire_code(int ship, unsigned held) { return code_for(ship == 1 ? PhysicalKey::D : PhysicalKey::F11, held); }
std::uint16_t thrust_code(int ship, unsigned held) { return code_for(ship == 1 ? PhysicalKey::F : PhysicalKey::F12, held); }

}  // namespace vm
