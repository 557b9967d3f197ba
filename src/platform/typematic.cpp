#include "platform/typematic.h"

#include "platform/keyboard.h"

namespace vm {

namespace {
std::size_t index(PhysicalKey key) { return static_cast<std::size_t>(key); }
bool valid(PhysicalKey key) { return key != PhysicalKey::None && key < PhysicalKey::Count; }
}  // namespace

unsigned TypematicKeyboard::shift_state() const {
    unsigned state = locks_;
    for (std::size_t i = 0; i < held_.size(); ++i)
        if (held_[i]) state |= held_modifier_bits(static_cast<PhysicalKey>(i));
    return state;
}

void TypematicKeyboard::publish() const { set_shift_state(shift_state()); }

void TypematicKeyboard::press(PhysicalKey key, KeyClock::time_point now) {
    if (!valid(key)) return;
    advance(now);
    // A second press without a release (a repeat the system let through)
    // is no new press: the repeat here is ours alone.
    if (held_[index(key)]) return;
    held_[index(key)] = true;
    locks_ ^= toggled_lock_bit(key);
    publish();
    if (const std::uint16_t code = keystroke_code(key, shift_state())) push_key(code);
    // As on a PC keyboard the last key pressed repeats, a modifier too
    // (its repeats give nothing), so pressing Ctrl stops a letter's repeat.
    repeating_ = key;
    next_repeat_ = now + kTypematicDelay;
}

void TypematicKeyboard::release(PhysicalKey key, KeyClock::time_point now) {
    if (!valid(key)) return;
    advance(now);
    held_[index(key)] = false;
    if (repeating_ == key) repeating_ = PhysicalKey::None;
    publish();
}

void TypematicKeyboard::advance(KeyClock::time_point now) {
    if (repeating_ == PhysicalKey::None) return;
    int delivered = 0;
    while (next_repeat_ <= now) {
        if (delivered == kTypematicCatchUp) {
            next_repeat_ = now + kTypematicPeriod;
            break;
        }
        if (const std::uint16_t code = keystroke_code(repeating_, shift_state())) push_key(code);
        next_repeat_ += kTypematicPeriod;
        ++delivered;
    }
}

void TypematicKeyboard::focus_lost() {
    held_.reset();
    repeating_ = PhysicalKey::None;
    clear_keyboard();
    publish();
}

void TypematicKeyboard::set_locks(unsigned locks) {
    locks_ = locks & (kCapsLock | kNumLock | kScrollLock);
    publish();
}

std::optional<KeyClock::time_point> TypematicKeyboard::next_repeat() const {
    if (repeating_ == PhysicalKey::None) return std::nullopt;
    return next_repeat_;
}

}  // namespace vm
