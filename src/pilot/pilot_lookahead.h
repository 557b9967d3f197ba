#pragma once
// The hard pilot's foresight: candidate inputs tried a few frames ahead
// with the real frame function on the state as it stands, which is then
// restored exactly. The tries draw from the pilot's generator, not the
// game's, and start with an empty keyboard buffer, so they learn nothing
// a player could not know; their bells are never rung, their exhaust never
// shown, and the tiles waiting to be presented are put back as they were.
#include <memory>

#include "pilot/pilot.h"

namespace vm {

std::shared_ptr<GameSnapshot> make_lookahead_snapshot();

// `move` as the rules chose it, or a better one the tries found: another
// when it leads to the pilot's death within the lookahead, a shot when
// one fired now destroys the other ship within it.
PilotMove checked_by_lookahead(Pilot& pilot, PilotMove move);

}  // namespace vm
