#pragma once

#include "engine/DataPath.h"
#include "engine/RegularFile.h"

#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <string>

// Sound effects and one looping music track through the mixer, each file
// loaded on first use and kept for the life of the device.
class Audio {
public:
    struct Config {
        int frequency = 22050;
        int channels = 2;
        int chunk_size = 1024;
        Uint16 format = AUDIO_S16LSB;
        int fade_time = 500;
        // 0 (silent) to 100 (the mixer's full volume).
        int music_volume = 100;
        int effects_volume = 100;
        // The folder samples and music are read from, ending in '/'.
        std::string content = DataPath::kFallback;
        // False for a game nobody hears: no device is opened, nothing is
        // loaded and nothing is said about either.
        bool sound = true;
    };

    // Without an audio device the game says so once and plays on in silence.
    explicit Audio(Config const& config);
    ~Audio();
    Audio(Audio const&) = delete;
    Audio& operator=(Audio const&) = delete;

    Mix_Chunk* load_chunk(std::string const& name);
    Mix_Music* load_music(std::string const& name);

    void play_sample(std::string const& name);
    void play_random_sample(std::string name, int n);
    void play_music(std::string const& name, bool loop);
    void stop_music();
    void stop_samples();
    void music_volume(int volume);
    bool music_playing() const;

    // The track last started, empty when none.
    std::string const& current_track() const;
    // How often a sample was asked for, by the name the caller passed
    // ("bonk.wav" for every variant of that set); lets tests hear the game.
    unsigned int times_played(std::string const& name) const;

private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };
    struct MusicDeleter {
        void operator()(Mix_Music* music) const;
    };

    // The mixer streams a track from its file's bytes while it plays, so they
    // live beside it; the track goes first.
    struct Track {
        RegularFile file;
        std::unique_ptr<Mix_Music, MusicDeleter> music;
    };

    Config config;
    // Without a device nothing is loaded, so nothing is reported missing.
    bool device = false;
    std::map<std::string, std::unique_ptr<Mix_Chunk, ChunkDeleter>> samples;
    std::map<std::string, Track> tracks;
    std::string track;
    std::map<std::string, unsigned int> play_counts;
};
