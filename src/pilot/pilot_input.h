#pragma once
// The computer at the controls: an input source that wraps the people's
// (the window's devices, or a script) and adds, each frame, the pilots'
// held rotation keys and keystrokes for the ships they fly. The people's
// keys for those ships reach nothing (platform/keyboard.h), and the
// pilots' keys are typed as a person's are, so a recording holds them and
// replays without the computer.
#include <cstdint>
#include <functional>

#include "pilot/pilot.h"
#include "platform/input_source.h"

namespace vm {

class PilotInput : public InputSource {
public:
    // `ships`: bit 1 ship 1, bit 2 ship 2. `match_seed` is asked for at
    // the first frame of play, once start-up has seeded the game.
    PilotInput(InputSource& people, unsigned ships, PilotLevel level, std::function<std::uint32_t()> match_seed);
    ~PilotInput() override;

    void frame_done() override;
    FrameInput next_frame() override;
    bool supply_input() override;
    bool uses(const InputSource& other) const override { return this == &other || people_.uses(other); }

private:
    InputSource& people_;
    unsigned ships_;
    PilotLevel level_;
    std::function<std::uint32_t()> match_seed_;
    Pilot pilots_[3];
    bool started_ = false;
    bool round_ended_ = false;
    long long frames_ = 0;
};

}  // namespace vm
