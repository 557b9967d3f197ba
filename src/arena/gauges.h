#pragma once
// The four status-bar gauges: a row of 200 pixels each, red at the outer
// end, yellow, then green toward the middle of the screen.

namespace vm {

inline constexpr int kGaugePixels = 200;
inline constexpr int kAmmoGaugeRow = 461;
inline constexpr int kFuelGaugeRow = 473;

// Screen x of gauge pixel i: player 1's run right from 80, player 2's left from 540.
inline int gauge_x(int player, int i) { return player == 1 ? 80 + i : 540 - i; }

// Colour of gauge pixel i when lit.
int gauge_colour(int i);

// All four gauges as round setup lights them: pixel i is lit when
// i <= (int)scale * amount.
void draw_gauges();

// Blacks out gauge pixels `last` down to `first` (inclusive, possibly an empty
// range), in the drawing colour and clip the caller has set.
void erase_gauge_span(int player, int row, int first, int last);

// Blacks out the whole gauge, pixel 0 to 199 in order.
void clear_gauge(int player, int row);

}  // namespace vm
