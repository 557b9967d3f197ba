#pragma once
// The computer pilot: flies one ship from what a player sees (the ships,
// the shots in flight, the gauges, the clock) and answers each frame with
// what a player's hands could do: rotation keys held and at most one
// keystroke of its ship's fire or thrust key. It never reads the game's
// generator nor the keyboard buffer (the other player's coming keys); its
// own randomness comes from a generator of its own.
//
//   Pilot pilot;
//   start_pilot(pilot, 2, PilotLevel::normal, match_seed);
//   each frame: const PilotMove move = pilot_move(pilot);  // before the frame runs
//   each round: new_round(pilot);
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace vm {

struct GameSnapshot;

// random presses play keys at random: the baseline every level must beat.
enum class PilotLevel : std::uint8_t { random, easy, normal, hard };

// "random", "easy", "normal", "hard".
const char* pilot_level_name(PilotLevel level);
std::optional<PilotLevel> pilot_level_from_name(std::string_view name);

// What one level may do: how soon it reacts, how well it aims, how far
// ahead it looks.
struct PilotSkill {
    int start_delay;        // frames a round runs before the pilot takes it in
    int replan_frames;      // frames between fresh looks at the scene
    int key_gap;            // least frames between two keystrokes
    int aim_jitter;         // heading error drawn at each look, 0..n steps either way
    float near_tolerance;   // pixels the predicted miss may be, for a shot
    float fire_tolerance;   // arriving at once, and for one flying 60 frames
    int fire_gap;           // least frames between two shots
    int fire_range;         // frames a shot may fly to its target
    int star_horizon;       // frames of drift checked for the star
    int dodge_horizon;      // frames an incoming shot is watched for (0: never dodges)
    int lookahead;          // frames simulated for each candidate (0: none)
};
const PilotSkill& pilot_skill(PilotLevel level);

// One frame's input for the pilot's ship.
struct PilotMove {
    std::uint16_t held = 0;  // its side's rotation bits
    std::uint16_t key = 0;   // its fire or thrust keystroke, or 0
};

struct Pilot {
    int ship = 2;
    PilotLevel level = PilotLevel::normal;
    std::uint32_t random = 1;  // the pilot's own generator
    // Memory within a round.
    long long frame = 0;       // frames flown this round
    long long last_key = -100, last_shot = -100, next_look = 0;
    int aim_error = 0;
    int target_dir = -1;       // heading it turns to (-1: none)
    std::uint16_t planned_key = 0;
    int random_held = 0, random_hold_left = 0;  // the random pilot's turn
    // The hard pilot's copy of the state for its lookahead; made once.
    std::shared_ptr<GameSnapshot> snapshot;
};

// A draw from the pilot's own generator, 0 to 32767: the game's recurrence
// on a state of its own.
inline int pilot_draw(Pilot& pilot) {
    pilot.random = pilot.random * 214013u + 2531011u;
    return static_cast<int>((pilot.random >> 16) & 0x7FFF);
}

// A pilot for `ship` (1 or 2), its generator seeded from the match seed.
void start_pilot(Pilot& pilot, int ship, PilotLevel level, std::uint32_t match_seed);
// Forgets the round before (a new round has been set up).
void new_round(Pilot& pilot);
// The input for the frame about to run, from the state as it stands.
PilotMove pilot_move(Pilot& pilot);

// The keystroke codes of a ship's fire and thrust keys with `held` (any
// side bits) held, as the keyboard types them.
std::uint16_t fire_code(int ship, unsigned held);
std::uint16_t thrust_code(int ship, unsigned held);
// A ship's rotate-left and rotate-right bits.
unsigned rotate_left_bit(int ship);
unsigned rotate_right_bit(int ship);

}  // namespace vm
