#include "net/session.h"

#include <algorithm>
#include <cstdio>
#include <thread>

#include "arena/match_state.h"
#include "platform/backend.h"
#include "platform/console.h"
#include "platform/errors.h"
#include "platform/keymap.h"

namespace vm::net {

namespace {

constexpr auto kKeepAlive = std::chrono::milliseconds(16);
constexpr long long kNever = 1LL << 62;

constexpr std::uint16_t kFire1 = key_code(PhysicalKey::D, KeyForm::plain);
constexpr std::uint16_t kThrust1 = key_code(PhysicalKey::F, KeyForm::plain);
constexpr std::uint16_t kFire2 = key_code(PhysicalKey::F11, KeyForm::plain);
constexpr std::uint16_t kThrust2 = key_code(PhysicalKey::F12, KeyForm::plain);

// A keystroke of this machine's keyboard as an action of its own ship:
// both sides' fire and thrust keys fire and thrust; others do nothing in play.
bool action_of(std::uint16_t code, Action& action) {
    if (plain_ctrl_or_alt(code, PhysicalKey::D) || plain_ctrl_or_alt(code, PhysicalKey::F11))
        action = Action::Fire;
    else if (plain_ctrl_or_alt(code, PhysicalKey::F) || plain_ctrl_or_alt(code, PhysicalKey::F12))
        action = Action::Thrust;
    else if (code == kEscKey)
        action = Action::Escape;
    else
        return false;
    return true;
}

std::uint8_t turn_of(unsigned held) {
    std::uint8_t turn = 0;
    if (held & (kLeftCtrl | kRightAlt)) turn |= kTurnLeft;
    if (held & (kLeftAlt | kRightCtrl)) turn |= kTurnRight;
    return turn;
}

void add_ship(FrameInput& in, const ShipInput& ship, int player) {
    for (int i = 0; i < ship.action_count; ++i) {
        const Action a = ship.actions[i];
        in.add_key(a == Action::Escape ? kEscKey
                   : a == Action::Fire ? (player == 1 ? kFire1 : kFire2)
                                       : (player == 1 ? kThrust1 : kThrust2));
    }
    if (player == 1) {
        if (ship.turn & kTurnLeft) in.held |= kLeftCtrl;
        if (ship.turn & kTurnRight) in.held |= kLeftAlt;
    } else {
        if (ship.turn & kTurnLeft) in.held |= kRightAlt;
        if (ship.turn & kTurnRight) in.held |= kRightCtrl;
    }
}

}  // namespace

FrameInput both_ships(const ShipInput& left, const ShipInput& right) {
    FrameInput in;
    add_ship(in, left, 1);
    add_ship(in, right, 2);
    return in;
}

Session::Session(Transport& link, InputSource& local, const SessionOptions& options, std::uint32_t seed)
    : link_(link), own_source_(local), options_(options),
      delay_(std::clamp(options.input_delay, 1, kMaxRollback)), first_wrong_(kNever) {
    for (auto& s : snapshots_) s = std::make_unique<GameSnapshot>();
    // The first frames of every round run with nobody's input: the input
    // delay has not passed yet.
    local_next_ = delay_;
    last_heard_ = last_sent_ = status_shown_ = Clock::now();
    recording_ = "# velmoran online match, both players: replay with velmoran --headless --script FILE or --replay FILE\n";
    recording_ += "seed " + std::to_string(seed) + "\n";
    set_input_observer(this);
}

Session::~Session() { set_input_observer(nullptr); }

// ---- this machine's input ----

void Session::drop_typed_keys() {
    std::uint16_t codes[FrameInput::kMaxKeys];
    while (take_typed_keys(codes, FrameInput::kMaxKeys) > 0) {
    }
}

void Session::take_local_keys() {
    std::uint16_t codes[FrameInput::kMaxKeys];
    const int n = take_typed_keys(codes, FrameInput::kMaxKeys);
    for (int i = 0; i < n; ++i) {
        Action a;
        if (action_of(codes[i], a) && typed_.action_count < kMaxKeysPerFrame) typed_.actions[typed_.action_count++] = a;
    }
}

void Session::frame_done() {
    in_frame_done_ = true;
    try {
        own_source_.frame_done();
    } catch (...) {
        in_frame_done_ = false;
        throw;
    }
    in_frame_done_ = false;
    take_local_keys();
}

void Session::sample_local() {
    take_local_keys();
    typed_.turn = turn_of(read_shift_state());
    if (local_next_ <= frame_ + delay_) local_[slot(local_next_++)] = typed_;
    typed_ = ShipInput{};
}

ShipInput Session::remote_for(long long frame) const {
    if (forced_empty(frame)) return {};
    if (frame < remote_next_) return remote_[slot(frame)];
    ShipInput guess;  // still turning as they were, typing nothing
    if (remote_next_ > 0) guess.turn = remote_[slot(remote_next_ - 1)].turn;
    return guess;
}

FrameInput Session::merged(long long frame) const {
    FrameInput in;
    if (forced_empty(frame)) return in;
    const ShipInput& mine = local_[slot(frame)];
    const ShipInput& theirs = used_[slot(frame)];
    add_ship(in, options_.hosting ? mine : theirs, 1);
    add_ship(in, options_.hosting ? theirs : mine, 2);
    return in;
}

// ---- the network ----

void Session::send_inputs(bool force) {
    const auto now = Clock::now();
    if (!force && now - last_sent_ < kKeepAlive) return;
    last_sent_ = now;
    out_.type = MessageType::Inputs;
    out_.ack = static_cast<std::uint32_t>(remote_next_);
    out_.running = static_cast<std::uint32_t>(frame_);
    out_.first = static_cast<std::uint32_t>(remote_acked_);
    const long long count = std::min<long long>(local_next_ - remote_acked_, kMaxFramesPerMessage);
    out_.count = static_cast<std::uint8_t>(std::max<long long>(count, 0));
    for (int i = 0; i < out_.count; ++i) out_.frames[i] = local_[slot(remote_acked_ + i)];
    link_.send(out_, false);
    link_.flush();
}

void Session::service(int wait_ms) {
    int wait = wait_ms;
    while (link_.receive(in_, wait)) {
        wait = 0;
        last_heard_ = Clock::now();
        handle(in_);
    }
    if (link_.peer_lost()) peer_left_ = true;
    if (options_.followers) options_.followers->tick();
}

void Session::handle(const Message& m) {
    switch (m.type) {
    case MessageType::Inputs:
        take_inputs(m);
        break;
    case MessageType::Menu:
        if (options_.hosting) break;
        for (int i = 0; i < m.item_count && incoming_.size() < 4096; ++i) incoming_.push_back(m.items[i]);
        if (!m.batch_continues) {
            batches_in_.push_back(std::move(incoming_));
            incoming_.clear();
        }
        break;
    case MessageType::Checksum:
        take_checksum(m.frame, m.sum, false);
        break;
    case MessageType::Bye:
        peer_left_ = true;
        peer_bye_ = m.bye;
        peer_bye_frame_ = m.frame;
        break;
    default:
        break;  // the handshake is over
    }
}

void Session::take_inputs(const Message& m) {
    // What the other machine has of ours; never more than we sent.
    remote_acked_ = std::clamp<long long>(m.ack, remote_acked_, local_next_);
    remote_running_ = std::max<long long>(remote_running_, m.running);
    for (int i = 0; i < m.count; ++i) {
        const long long frame = static_cast<long long>(m.first) + i;
        if (frame < remote_next_) continue;  // had it
        // A gap (a lost message) is filled by the next one; a frame too far
        // ahead to be honest is not kept.
        if (frame > remote_next_ || frame >= confirmed_ + kRing - 16) break;
        remote_[slot(frame)] = m.frames[i];
        ++remote_next_;
        if (frame < frame_ && frame >= confirmed_ && !(remote_for(frame) == used_[slot(frame)]))
            first_wrong_ = std::min(first_wrong_, frame);
    }
}

void Session::take_checksum(long long frame, std::uint64_t sum, bool mine) {
    Sum& own = mine_[frame / kChecksumPeriod % 16];
    Sum& other = theirs_[frame / kChecksumPeriod % 16];
    (mine ? own : other) = Sum{frame, sum};
    if (mine) {
        out_.type = MessageType::Checksum;
        out_.frame = static_cast<std::uint32_t>(frame);
        out_.sum = sum;
        link_.send(out_, true);
    }
    if (own.frame == frame && other.frame == frame && own.sum != other.sum) {
        out_.type = MessageType::Bye;
        out_.bye = Message::kStatesDiffer;
        out_.frame = static_cast<std::uint32_t>(frame);
        link_.send(out_, true);
        link_.close(300);
        char text[200];
        std::snprintf(text, sizeof text,
                      "the two machines' games differ after frame %lld of online play (state checksum %016llx "
                      "here, %016llx there)",
                      frame, static_cast<unsigned long long>(own.sum), static_cast<unsigned long long>(other.sum));
        end(kExitStatesDiffer, text);
    }
}

void Session::end(int status, const std::string& message) {
    backend().show_status(message.c_str());
    throw SessionEnded{status, message};
}

void Session::check_peer(bool waiting) {
    if (peer_left_) {
        if (peer_bye_ == Message::kStatesDiffer)
            end(kExitStatesDiffer, "the other machine found that the two games differ after frame " +
                                       std::to_string(peer_bye_frame_) + " of online play");
        // Left from a wait outside play, the other machine sent all we
        // need first: play on to that wait.
        if (waiting || peer_bye_ == Message::kFromPlay) end(kExitConnection, "the other player left the match");
        return;
    }
    if (Clock::now() - last_heard_ > std::chrono::milliseconds(kSilenceLimitMs))
        end(kExitConnection, "the other machine has sent nothing for " + std::to_string(kSilenceLimitMs / 1000) +
                                 " seconds; the match is over");
}

void Session::while_waiting(const char* status) {
    end_if_stopped();  // a signal ends a wait for the other machine too
    send_inputs(false);
    if (options_.window) backend().keep_responsive();
    if (status) {
        const auto now = Clock::now();
        if (now - status_shown_ > std::chrono::milliseconds(250)) {
            backend().show_status(status);
            status_shown_ = now;
        }
    }
    check_peer(true);
}

// ---- play ----

void Session::round_begins() {
    flush_batch();
    in_play_ = true;
    round_start_ = frame_;
    typed_ = ShipInput{};
    drop_typed_keys();
    while (local_next_ < frame_ + delay_) local_[slot(local_next_++)] = ShipInput{};
    first_wrong_ = kNever;
    play_began_ = Clock::now();
}

bool Session::catch_up() {
    if (first_wrong_ >= frame_) {
        first_wrong_ = kNever;
        return true;
    }
    const long long from = first_wrong_;
    first_wrong_ = kNever;
    ++stats_.rollbacks;
    stats_.longest_rollback = std::max(stats_.longest_rollback, frame_ - from);
    restore_state(*snapshots_[from % kSnapshots]);
    for (long long f = from; f < frame_; ++f) {
        if (f != from) save_state(*snapshots_[f % kSnapshots]);
        used_[slot(f)] = remote_for(f);
        play_frame(merged(f), FramePass::rerun);
        ++stats_.frames_rerun;
        if (round_over) {  // the round ended earlier than predicted
            frame_ = f + 1;
            return false;
        }
    }
    return true;
}

void Session::confirm() {
    const long long until = std::min(remote_next_, frame_);
    for (; confirmed_ < until; ++confirmed_) {
        const long long f = confirmed_;
        record_frame(merged(f));
        if (options_.followers) {
            const ShipInput none;
            const bool empty = forced_empty(f);
            options_.followers->frame(empty ? none : local_[slot(f)], empty ? none : used_[slot(f)], frame_);
        }
        if ((f + 1) % kChecksumPeriod == 0) {
            const std::uint64_t sum =
                f + 1 == frame_ ? state_checksum() : snapshot_checksum(*snapshots_[(f + 1) % kSnapshots]);
            take_checksum(f, sum, true);
        }
    }
}

FrameEffects Session::run_frame() {
    if (options_.paced) {
        const auto now = Clock::now();
        if (next_frame_at_ < now - std::chrono::milliseconds(100)) next_frame_at_ = now;
        std::this_thread::sleep_until(next_frame_at_);
        next_frame_at_ += std::chrono::nanoseconds(1'000'000'000 / 60);
    }
    keep_in_step();
    service(0);
    check_peer(false);
    sample_local();
    send_inputs(true);

    // More than kMaxRollback frames of the other's input missing: wait.
    if (frame_ - remote_next_ >= kMaxRollback || local_next_ - remote_acked_ >= kMaxFramesPerMessage) {
        ++stats_.waits;
        const auto began = Clock::now();
        while (frame_ - remote_next_ >= kMaxRollback || local_next_ - remote_acked_ >= kMaxFramesPerMessage) {
            service(2);
            while_waiting("online: waiting for the other player");
        }
        stats_.waited_ms += std::chrono::duration<double, std::milli>(Clock::now() - began).count();
    }

    FrameEffects effects;
    if (catch_up()) {
        save_state(*snapshots_[frame_ % kSnapshots]);
        used_[slot(frame_)] = remote_for(frame_);
        effects = play_frame(merged(frame_), FramePass::live);
        ++frame_;
        ++stats_.frames;
    }
    confirm();
    // The round ends only on a frame both players' input is known for.
    while (round_over && confirmed_ < frame_) {
        service(2);
        while_waiting("online: waiting for the other player");
        catch_up();
        confirm();
    }
    if (round_over) {
        in_play_ = false;
        backend().show_status("online: between rounds");
        stats_.play_seconds += std::chrono::duration<double>(Clock::now() - play_began_).count();
    }
    show_status(false);
    return effects;
}

// Both machines paced at 60 frames a second stay as far apart as they
// started (the host begins a round first): the one ahead would predict
// every frame of the delay alone, and wait. Now and then it holds a frame
// while it is more than a frame ahead of where the other must be by now.
void Session::keep_in_step() {
    if (!options_.paced && !options_.window) return;
    if (frame_ - in_step_checked_ < 20) return;
    in_step_checked_ = frame_;
    const double frame_ms = 1000.0 / 60;
    const double other_now = static_cast<double>(remote_running_) + link_.round_trip_ms() / frame_ms / 2;
    if (static_cast<double>(frame_) - other_now < 1.5) return;
    ++stats_.held_frames;
    const int hold_us = 1'000'000 / 60;
    if (options_.paced)
        next_frame_at_ += std::chrono::microseconds(hold_us);
    else
        backend().hold_pace(hold_us);
}

void Session::show_status(bool) {
    const auto now = Clock::now();
    const double seconds = std::chrono::duration<double>(now - status_shown_).count();
    if (seconds < 1.0) return;
    char text[120];
    std::snprintf(text, sizeof text, "online: RTT %u ms, %.1f rollbacks/s, input delay %d", link_.round_trip_ms(),
                  static_cast<double>(stats_.rollbacks - rollbacks_at_status_) / seconds, delay_);
    backend().show_status(text);
    status_shown_ = now;
    rollbacks_at_status_ = stats_.rollbacks;
}

// ---- outside play ----
// The host's keystrokes and lines typed outside play go to the joiner in
// batches: what was typed since the last batch, sent when the host's game
// waits for input (before and after asking its own input), and when play
// begins. The joiner's game takes one batch at each wait for input it
// cannot answer from its keyboard, so each keystroke is there when the
// host's game read it there, never earlier.

void Session::key_entered(std::uint16_t code) {
    if (applying_ || in_play_ || in_frame_done_) return;  // play's own input is taken at frame ends
    if (!options_.hosting) {
        drop_typed_keys();  // the joiner's keys decide nothing outside play
        return;
    }
    MenuItem item;
    item.kind = MenuItem::Key;
    item.code = code;
    batch_.push_back(item);
}

void Session::line_entered(const std::string& text) {
    if (applying_) return;
    if (!options_.hosting || in_play_ || in_frame_done_) {
        discard_newest_console_line();
        return;
    }
    MenuItem item;
    item.kind = MenuItem::Line;
    item.length = static_cast<std::uint8_t>(std::min(text.size(), kMaxLine));
    text.copy(item.text, item.length);
    for (std::size_t i = 0; i < item.length; ++i)
        if (item.text[i] < 0x20 || item.text[i] > 0x7E) item.text[i] = '?';
    batch_.push_back(item);
}

void Session::flush_batch() {
    if (batch_.empty()) return;
    Message& m = menu_out_;
    m.type = MessageType::Menu;
    for (std::size_t at = 0; at < batch_.size(); at += kMaxMenuItems) {
        const std::size_t n = std::min<std::size_t>(kMaxMenuItems, batch_.size() - at);
        m.item_count = static_cast<std::uint8_t>(n);
        m.batch_continues = at + n < batch_.size() ? 1 : 0;
        for (std::size_t i = 0; i < n; ++i) m.items[i] = batch_[at + i];
        link_.send(m, true);
    }
    link_.flush();
    record_batch(batch_);
    if (options_.followers) options_.followers->batch(batch_);
    batch_.clear();
}

bool Session::supply_input() {
    in_play_ = false;
    if (options_.hosting) {
        flush_batch();
        const bool more = own_source_.supply_input();
        flush_batch();
        service(0);
        send_inputs(false);
        check_peer(true);
        return more;
    }

    // The joiner: the host's next batch, whatever was typed here.
    for (;;) {
        service(options_.window ? 5 : 2);
        if (!batches_in_.empty()) {
            drop_typed_keys();
            applying_ = true;
            for (const MenuItem& item : batches_in_.front()) {
                if (item.kind == MenuItem::Key)
                    push_key(item.code);
                else
                    push_console_line(std::string(item.text, item.length));
            }
            applying_ = false;
            record_batch(batches_in_.front());
            batches_in_.pop_front();
            send_inputs(false);
            return true;
        }
        if (peer_left_ && peer_bye_ == Message::kFromWait) {
            backend().show_status("the host ended the match");
            throw SessionEnded{0, "the host ended the match"};
        }
        while_waiting(nullptr);
    }
}

void Session::leave() {
    if (peer_left_ || !link_.has_peer()) return;
    try {
        flush_batch();
        // What the other machine still lacks of our input, for at most a second.
        const auto until = Clock::now() + std::chrono::seconds(1);
        while (remote_acked_ < local_next_ && Clock::now() < until && !peer_left_) {
            send_inputs(false);
            service(5);
        }
    } catch (const SessionEnded&) {
        return;  // the program is ending anyway; the goodbye is said
    }
    out_.type = MessageType::Bye;
    out_.bye = in_play_ ? Message::kFromPlay : Message::kFromWait;
    out_.frame = static_cast<std::uint32_t>(frame_);
    link_.send(out_, true);
    // Until the goodbye is acknowledged (about a round trip), or for a few
    // of ENet's resends on a lossy link: a goodbye lost to the reset leaves
    // the other machine to find only a silence.
    link_.close(kGoodbyeLingerMs);
}

// ---- the recording ----
// A runner script: each menu wait's input after `wait`, each confirmed
// frame's keystrokes and rotation keys after `frames N` counted from the
// last frame that had any.

void Session::record_wait() {
    if (recorded_wait_) return;
    recording_ += "wait\n";
    recorded_wait_ = true;
    recorded_since_ = 0;
    // The first frames of a round run with no rotation key held.
    static constexpr struct { std::uint16_t bit; const char* name; } kNames[] = {
        {kLeftCtrl, "lctrl"}, {kLeftAlt, "lalt"}, {kRightCtrl, "rctrl"}, {kRightAlt, "ralt"}};
    for (const auto& n : kNames)
        if (recorded_held_ & n.bit) recording_ += std::string("release ") + n.name + "\n";
    recorded_held_ = 0;
}

void Session::record_batch(const std::vector<MenuItem>& batch) {
    recorded_wait_ = false;  // each batch answers a wait of its own
    record_wait();
    char line[32];
    for (const MenuItem& item : batch) {
        if (item.kind == MenuItem::Key) {
            std::snprintf(line, sizeof line, "key 0x%04X\n", item.code);
            recording_ += line;
        } else {
            recording_ += "line " + std::string(item.text, item.length) + "\n";
        }
    }
}

void Session::record_frame(const FrameInput& in) {
    recorded_wait_ = false;
    if (in.key_count == 0 && in.held == recorded_held_) {
        ++recorded_since_;
        return;
    }
    if (recorded_since_ > 0) recording_ += "frames " + std::to_string(recorded_since_) + "\n";
    static constexpr struct { std::uint16_t bit; const char* name; } kNames[] = {
        {kLeftCtrl, "lctrl"}, {kLeftAlt, "lalt"}, {kRightCtrl, "rctrl"}, {kRightAlt, "ralt"}};
    for (const auto& n : kNames) {
        if ((in.held & n.bit) && !(recorded_held_ & n.bit)) recording_ += std::string("hold ") + n.name + "\n";
        if (!(in.held & n.bit) && (recorded_held_ & n.bit)) recording_ += std::string("release ") + n.name + "\n";
    }
    recorded_held_ = in.held;
    char line[32];
    for (int i = 0; i < in.key_count; ++i) {
        std::snprintf(line, sizeof line, "key 0x%04X\n", in.keys[i]);
        recording_ += line;
    }
    recorded_since_ = 1;
}

}  // namespace vm::net
