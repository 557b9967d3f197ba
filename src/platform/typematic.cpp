#include "platform/typematic.h"

#include "platform/key_layout.h"
#include "platform/keyboard.h"

namespace vm {

namespace {
std::size_t index(PhysicalKey key) { return static_cast<std::size_t>(key); }
bool valid(PhysicalKey key) { return key != PhysicalKey::None && key < PhysicalKey::Count; }

constexpr unsigned kSideBits = kLeftCtrl | kLeftAlt | kRightCtrl | kRightAlt;

// What a held key adds to the shift-state word. The side bits come from
// the layout's rotation keys only; a bound key keeps nothing of its own but
// the shared Ctrl or Alt bit (so the standard layout's Ctrl and Alt still
// make the Ctrl and Alt forms of keystrokes, as they always did).
unsigned held_bits(PhysicalKey key) {
    const unsigned own = held_modifier_bits(key);
    const PlayAction action = key_layout().of(key);
    if (action == PlayAction::None) return own & ~kSideBits;
    return rotation_bit(action) | (own & (kCtrl | kAlt));
}

// A bound fire or thrust key types its action's keystroke; a rotation key
// types nothing.
std::uint16_t code_for(PhysicalKey key, unsigned shift_state) {
    const PlayAction action = key_layout().of(key);
    if (action == PlayAction::None) return keystroke_code(key, shift_state);
    const PhysicalKey typed = typed_key(action);
    return typed == PhysicalKey::None ? 0 : keystroke_code(typed, shift_state);
}
}  // namespace

unsigned TypematicKeyboard::shift_state() const {
    unsigned state = locks_ | device_bits_;
    for (std::size_t i = 0; i < held_.size(); ++i)
        if (held_[i]) state |= held_bits(static_cast<PhysicalKey>(i));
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
    if (const std::uint16_t code = code_for(key, shift_state())) push_key(code);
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
        if (const std::uint16_t code = code_for(repeating_, shift_state())) push_key(code);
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

void TypematicKeyboard::set_device_bits(unsigned bits) {
    device_bits_ = bits & kSideBits;
    publish();
}

std::optional<KeyClock::time_point> TypematicKeyboard::next_repeat() const {
    if (repeating_ == PhysicalKey::None) return std::nullopt;
    return next_repeat_;
}

}  // namespace vm
