// Stand-in until the screens land: leaves at once with the scales recomputed.
#include "screens/editor.h"

#include "arena/match_state.h"

namespace vm {

void edit_parameters() {
    time_left = params.game_time;
    fuel_scale = static_cast<float>(200.0 / params.fuel);
    ammo_scale = static_cast<float>(200.0 / params.ammo);
}

}  // namespace vm
