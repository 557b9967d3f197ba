/*
 * Checks the pilot's chosen input by replaying real frames from a saved copy of the state, judging
 * each try by which player's score rises, then putting the state back. checked_by_lookahead saves
 * the state and the waiting tiles, then tries the rules' move. If that move ends badly, it tries
 * turn-only inputs, then thrusts, then shots. Otherwise it may try a shot in the move's place.
 * Each try_move starts from restore_state(saved), so saved must be filled before the first try.
 */
#include "pilot/pilot_lookahead.h"

#include "arena/game_state.h"
#include "arena/random.h"
#include "arena/round_loop.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/keymap.h"
#include "pilot/pilot_sight.h"

namespace vm {

namespace {

enum class Outcome { none, kill, death, collision };

// Plays `first`, then holds the turn toward the pilot's target for the
// rest of the lookahead; the other ship is given no input at all.
Outcome try_move(Pilot& pilot, const GameSnapshot& saved, PilotMove first) {
    restore_state(saved);
    // Seeds the game's generator from two draws of the pilot's own, the first in the upper half.
    // Each try advances the pilot's generator, so two tries of the same move can see different
    // numbers.
    set_random_state(static_cast<std::uint32_t>(pilot_draw(pilot)) << 16 | static_cast<std::uint32_t>(pilot_draw(pilot)));
    set_key_buffer(KeyBuffer{});
    const int me = pilot.ship, other = 3 - me;
    FrameInput input;
    input.held = first.held;
    input.add_key(first.key);
    const int frames = pilot_skill(pilot.level).lookahead;
    for (int t = 0; t < frames && !round_over; ++t) {
        play_frame(input, FramePass::rerun);
        input = FrameInput{};
        if (pilot.target_dir >= 0 && heading(players[me].dir) != heading(pilot.target_dir)) {
            const int d = ((heading(pilot.target_dir) - heading(players[me].dir)) % 32 + 32) % 32;
            input.held = static_cast<std::uint16_t>(d <= 16 ? rotate_right_bit(me) : rotate_left_bit(me));
        }
    }
    // A rise in this ship's score means the other ship was destroyed. Both rising is read as a
    // collision, which gives a point each.
    const bool mine_up = players[me].score != saved.fields.players[me].score;
    const bool other_up = players[other].score != saved.fields.players[other].score;
    if (mine_up && other_up) return Outcome::collision;
    if (mine_up) return Outcome::kill;
    if (other_up) return Outcome::death;
    return Outcome::none;
}

// A collision counts against the pilot only when ramming does not win, that is, unless this ship
// is out of ammo and the other still has some.
bool bad(Outcome o, bool ram) { return o == Outcome::death || (o == Outcome::collision && !ram); }

}  // namespace

std::shared_ptr<GameSnapshot> make_lookahead_snapshot() { return std::make_shared<GameSnapshot>(); }

PilotMove checked_by_lookahead(Pilot& pilot, PilotMove move) {
    if (!pilot.snapshot || round_over) return move;
    const int me = pilot.ship;
    const PlayerState& mine = players[me];
    // Keys no faster than the pilot types.
    const bool may_type = pilot.frame - pilot.last_key >= pilot_skill(pilot.level).key_gap;
    const bool can_fire = may_type && mine.ammo_left > 0;
    // Every other frame, whenever the rules would press a key, and every
    // frame with the other ship close.
    const bool close = length(wrapped_delta(body(3 - me).p - body(me).p)) < 120;
    // On odd frames with no key planned and no ship within 120 pixels, the move passes unchecked.
    // This halves the number of tries in quiet play.
    if (move.key == 0 && pilot.frame % 2 != 0 && !close) return move;
    GameSnapshot& saved = *pilot.snapshot;
    save_state(saved);
    const PendingTiles unshown = pending_tiles();
    const bool ram = mine.ammo_left == 0 && players[3 - me].ammo_left > 0;
    PilotMove chosen = move;
    const Outcome planned = try_move(pilot, saved, move);
    if (bad(planned, ram)) {
        // Something else that lives, a kill first.
        const std::uint16_t turns[] = {0, static_cast<std::uint16_t>(rotate_left_bit(me)),
                                       static_cast<std::uint16_t>(rotate_right_bit(me))};
        bool found = false;
        for (int k = 0; k < 3 && !found; ++k) {
            for (const std::uint16_t held : turns) {
                PilotMove m{held, 0};
                if (k == 1) m.key = may_type && mine.fuel_left > 0 ? thrust_code(me, held) : 0;
                if (k == 2) m.key = can_fire ? fire_code(me, held) : 0;
                // Skips a thrust or fire round whose key is not allowed now, and skips the move
                // already tried.
                if ((k > 0 && m.key == 0) || (m.held == move.held && m.key == move.key)) continue;
                const Outcome o = try_move(pilot, saved, m);
                if (!bad(o, ram)) {
                    chosen = m;
                    found = true;
                    // A surviving candidate that is not a kill keeps the inner loop going, so a
                    // later survivor in the same round may replace it. A kill stops both loops,
                    // because found is set.
                    if (o == Outcome::kill) break;
                }
            }
        }
    } else if (planned != Outcome::kill && move.key == 0 && can_fire) {
        const PilotMove shot{move.held, fire_code(me, move.held)};
        if (try_move(pilot, saved, shot) == Outcome::kill) chosen = shot;
    }
    // Puts the real state back after the last try, then restores the tiles that were waiting to be
    // presented.
    restore_state(saved);
    set_pending_tiles(unshown);
    return chosen;
}

}  // namespace vm
