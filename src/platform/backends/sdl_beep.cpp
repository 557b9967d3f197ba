#include "platform/backends/sdl_beep.h"

#include <dlfcn.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace vm {

namespace {
constexpr int kToneHz = 880;
constexpr int kLengthMs = 90;
constexpr std::int16_t kAmplitude = 3000;

void ignore_alsa_error(const char*, int, const char*, int, const char*, ...) {}

// Without a sound card ALSA's library reports the failed open in eight
// lines on standard error; the game just stays silent, so it says nothing.
void quiet_alsa() {
    const char* driver = SDL_GetCurrentAudioDriver();
    if (!driver || std::strcmp(driver, "alsa") != 0) return;
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(ignore_alsa_error);
    dlclose(alsa);  // SDL still holds it
}
}  // namespace

void SdlBeeper::open() {
    if (device_) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    quiet_alsa();
    SDL_AudioSpec want{}, have{};
    want.freq = 22050;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    rate_ = have.freq;
    SDL_PauseAudioDevice(device_, 0);
}

void SdlBeeper::close() {
    if (!device_) return;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlBeeper::beep() {
    if (!device_) return;
    // Blows come in bursts; a beep still sounding is enough for them all.
    if (SDL_GetQueuedAudioSize(device_) > 0) return;
    const int samples = rate_ * kLengthMs / 1000;
    const int half_wave = rate_ / (2 * kToneHz);
    std::vector<std::int16_t> wave(static_cast<std::size_t>(samples));
    for (int i = 0; i < samples; ++i) wave[i] = (i / half_wave) % 2 ? -kAmplitude : kAmplitude;
    SDL_QueueAudio(device_, wave.data(), static_cast<Uint32>(wave.size() * sizeof(std::int16_t)));
}

}  // namespace vm
