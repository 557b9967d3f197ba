#pragma once
// One online match seen from one machine. In play each machine runs its
// own player's input at once (after a small input delay) and predicts the
// other's (their rotation keys still held, nothing typed); when the real
// input arrives and differs, the state of the first wrong frame is
// restored and the frames since run again (FramePass::rerun) before the
// next frame is shown. A frame ending the round ends it only once both
// players' inputs for it are known. Outside play the host's keystrokes and
// typed lines decide for both machines: the host sends what it typed at
// each wait for input, and the joiner's game takes exactly that at its
// wait. Every 60 confirmed frames the machines compare state checksums.
//
// The session is the input source the game reads (wrapping this machine's
// own: the window's devices or a script) and runs each frame of play for
// the match loop. The frames it confirms, and the host's input outside
// play, make the recording: a runner script of both players' input.
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "arena/game_state.h"
#include "arena/round_loop.h"
#include "net/packet.h"
#include "net/transport.h"
#include "platform/input_source.h"
#include "platform/keyboard.h"

namespace vm::net {

inline constexpr int kMaxRollback = 8;      // frames predicted at most
inline constexpr int kDefaultInputDelay = 2;
inline constexpr int kChecksumPeriod = 60;  // frames between state comparisons
inline constexpr int kSilenceLimitMs = 3000;
inline constexpr int kGoodbyeLingerMs = 2500;  // at most, for the goodbye to be acknowledged

// Who else follows the match (the watchers, net/watchers.h), on the host:
// told each confirmed frame (and the frame the host runs now) and each
// batch of the host's input outside play as the joiner is sent it, and
// given a moment whenever the session looks at the link. Never waited for.
class MatchFollowers {
public:
    virtual ~MatchFollowers() = default;
    virtual void frame(const ShipInput& left, const ShipInput& right, long long running) = 0;
    virtual void batch(const std::vector<MenuItem>& items) = 0;
    virtual void tick() = 0;
};

// Both ships' input of one frame as the frame's input record.
FrameInput both_ships(const ShipInput& left, const ShipInput& right);

struct SessionOptions {
    bool hosting = true;
    int input_delay = 2;  // 1 to kMaxRollback
    // A window is shown: keep it answering while the session waits, and
    // drop the joiner's own keys outside play (a headless joiner's script
    // is not read outside play at all).
    bool window = false;
    // Headless, run at 60 frames a second as a window does (for measuring:
    // VELMORAN_ONLINE_PACE); otherwise as fast as the inputs allow.
    bool paced = false;
    MatchFollowers* followers = nullptr;  // hosting
};

struct SessionStats {
    long long frames = 0;        // frames of play run live
    long long rollbacks = 0;     // times earlier frames were run again
    long long frames_rerun = 0;
    long long longest_rollback = 0;
    long long waits = 0;         // frames that waited for the other machine
    double waited_ms = 0;
    double play_seconds = 0;     // time spent in play
    long long held_frames = 0;   // frames held back to keep in step
};

class Session : public InputSource, public InputObserver {
public:
    Session(Transport& link, InputSource& local, const SessionOptions& options, std::uint32_t seed);
    ~Session() override;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // InputSource: this machine's own input, as the game reads it.
    void frame_done() override;
    FrameInput next_frame() override { return {}; }  // run_frame makes each frame's input
    bool supply_input() override;
    bool uses(const InputSource& source) const override { return &source == this || own_source_.uses(source); }

    // InputObserver: what the host types outside play.
    void key_entered(std::uint16_t code) override;
    void line_entered(const std::string& text) override;
    void shift_changed(unsigned) override {}

    // The match loop's frame runner.
    void round_begins();
    FrameEffects run_frame();

    // Leaving (the farewell, a closed window, a script run out): lets the
    // other machine have our remaining input, then says goodbye. Bounded
    // to about a second.
    void leave();

    // Both players' input so far as a runner script.
    const std::string& recording() const { return recording_; }
    const SessionStats& stats() const { return stats_; }
    Transport& link() { return link_; }

private:
    static constexpr int kRing = 256;  // frames of input kept
    static constexpr int kSnapshots = kMaxRollback + 2;
    using Clock = std::chrono::steady_clock;

    static int slot(long long frame) { return static_cast<int>(frame % kRing); }
    ShipInput remote_for(long long frame) const;  // known, or predicted
    FrameInput merged(long long frame) const;
    bool forced_empty(long long frame) const { return frame < round_start_ + delay_; }

    void take_local_keys();
    void sample_local();
    void send_inputs(bool force);
    // Handles what has arrived, waiting at most `wait_ms` for the first.
    void service(int wait_ms);
    void handle(const Message& m);
    void take_inputs(const Message& m);
    void take_checksum(long long frame, std::uint64_t sum, bool mine);
    // While the session waits: the window keeps answering, silence and a
    // vanished peer end the match.
    void while_waiting(const char* status);
    void check_peer(bool waiting);
    void drop_typed_keys();
    [[noreturn]] void end(int status, const std::string& message);

    // Runs again from the first wrongly predicted frame; false when a
    // frame run again ended the round (the frames after it are dropped).
    bool catch_up();
    void confirm();
    void record_frame(const FrameInput& input);
    void record_wait();
    void flush_batch();
    void record_batch(const std::vector<MenuItem>& batch);
    void show_status(bool waiting);
    void keep_in_step();

    Transport& link_;
    InputSource& own_source_;
    SessionOptions options_;
    int delay_;

    long long frame_ = 0;        // the next frame to run
    long long round_start_ = 0;
    long long confirmed_ = 0;    // frames before this ran with both real inputs
    long long local_next_ = 0;   // the next frame our input is for
    long long remote_next_ = 0;  // the other machine's input is known before this
    long long remote_acked_ = 0; // the other machine has our input before this
    long long remote_running_ = 0;
    long long first_wrong_;      // the first frame run with a wrong prediction
    ShipInput local_[kRing], remote_[kRing], used_[kRing];
    std::unique_ptr<GameSnapshot> snapshots_[kSnapshots];

    ShipInput typed_;  // our play keys since the last frame
    bool in_play_ = false;
    bool in_frame_done_ = false;
    bool applying_ = false;  // the joiner types the host's batch
    std::vector<MenuItem> batch_;     // the host's, not yet sent
    std::vector<MenuItem> incoming_;  // the joiner's, not yet whole
    std::deque<std::vector<MenuItem>> batches_in_;
    Message menu_out_;

    struct Sum { long long frame = -1; std::uint64_t sum = 0; };
    Sum mine_[16], theirs_[16];

    bool peer_left_ = false;
    std::uint8_t peer_bye_ = 0;
    long long peer_bye_frame_ = 0;
    Clock::time_point last_heard_, last_sent_, status_shown_, play_began_, next_frame_at_;
    long long rollbacks_at_status_ = 0;
    long long in_step_checked_ = 0;

    std::string recording_;
    std::uint16_t recorded_held_ = 0;
    long long recorded_since_ = 0;
    bool recorded_wait_ = false;

    SessionStats stats_;
    Message out_, in_;  // kept, not made per frame
};

}  // namespace vm::net
