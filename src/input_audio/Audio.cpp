#include "input_audio/Audio.h"

#include "engine/UniformInt.h"

#include <SDL.h>

#include <cstdio>
#include <random>

void Audio::ChunkDeleter::operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }

void Audio::MusicDeleter::operator()(Mix_Music* music) const { Mix_FreeMusic(music); }

Audio::Audio(Config const& config) : config(config) {
    if (!config.sound) return;
    device =
        Mix_OpenAudio(config.frequency, config.format, config.channels, config.chunk_size) == 0;
    // Without a device the game plays on in silence, and the mixer is left
    // alone: after an earlier device has closed, calls on every channel would
    // walk that device's freed channels.
    if (!device) {
        std::fprintf(stderr, "Cannot open an audio device: %s. Playing on without sound.\n",
                     Mix_GetError());
        return;
    }
    Mix_VolumeMusic(config.music_volume * MIX_MAX_VOLUME / 100);
    Mix_Volume(-1, config.effects_volume * MIX_MAX_VOLUME / 100);
}

Audio::~Audio() {
    if (!device) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    // Chunks and tracks must go before the device closes.
    samples.clear();
    tracks.clear();
    Mix_CloseAudio();
}

Mix_Chunk* Audio::load_chunk(std::string const& name) {
    const std::string path = config.content + name;
    auto const cached = samples.find(path);
    if (cached != samples.end()) return cached->second.get();

    if (!device) return nullptr;
    // The sample is decoded into the chunk, so the file's bytes can go.
    RegularFile const file = DataPath::read_asset(path);
    Mix_Chunk* chunk = file.ok() ? Mix_LoadWAV_RW(file.stream(), 1) : nullptr;
    if (!chunk) {
        std::fprintf(stderr, "Couldn't load sample %s: %s\n", path.c_str(),
                     file.ok() ? Mix_GetError() : file.error().c_str());
    }
    samples.emplace(path, chunk);
    return chunk;
}

Mix_Music* Audio::load_music(std::string const& name) {
    const std::string path = config.content + name;
    auto const cached = tracks.find(path);
    if (cached != tracks.end()) return cached->second.music.get();

    if (!device) return nullptr;
    // Built in place: the bytes must not move once the mixer streams from them.
    Track& track_entry = tracks[path];
    track_entry.file = DataPath::read_asset(path);
    RegularFile const& file = track_entry.file;
    Mix_Music* music = file.ok() ? Mix_LoadMUS_RW(file.stream(), 1) : nullptr;
    if (!music) {
        std::fprintf(stderr, "Couldn't load music %s: %s\n", path.c_str(),
                     file.ok() ? Mix_GetError() : file.error().c_str());
    }
    track_entry.music.reset(music);
    return music;
}

void Audio::play_sample(std::string const& name) {
    ++play_counts[name];
    Mix_PlayChannelTimed(-1, load_chunk(name), 0, -1);
}

void Audio::play_random_sample(std::string name, int n) {
    if (n < 1) return;
    ++play_counts[name];

    // A throwaway engine, so sound effects never disturb the game's own sequence.
    std::random_device device;
    std::mt19937 engine(device());

    auto const dot = name.rfind('.');
    int const variant = UniformInt(0, n - 1)(engine);
    name.insert(dot == std::string::npos ? name.size() : dot, std::to_string(variant));
    Mix_PlayChannelTimed(-1, load_chunk(name), 0, -1);
}

void Audio::play_music(std::string const& name, bool loop) {
    if (name == track) return;
    Mix_Music* music = load_music(name);
    // A track still fading out would make the mixer stall this thread until the
    // fade ends, or, if it is this very track, restart it without a fade-in.
    if (music && Mix_FadingMusic() == MIX_FADING_OUT) Mix_HaltMusic();
    Mix_FadeInMusic(music, loop ? -1 : 0, config.fade_time);
    track = name;
}

void Audio::stop_music() {
    Mix_FadeOutMusic(config.fade_time);
    track.clear();
}

void Audio::stop_samples() {
    if (device) Mix_HaltChannel(-1);
}

void Audio::music_volume(int volume) {
    // Levels 0 to 10 onto the mixer's 0 to MIX_MAX_VOLUME (128).
    Mix_VolumeMusic(volume * MIX_MAX_VOLUME / 10);
}

bool Audio::music_playing() const { return Mix_PlayingMusic() == 1; }

std::string const& Audio::current_track() const { return track; }

unsigned int Audio::times_played(std::string const& name) const {
    auto const found = play_counts.find(name);
    return found == play_counts.end() ? 0 : found->second;
}
