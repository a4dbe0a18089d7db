#pragma once

#include "input_audio/Input.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Reads a replay file (see ReplayFormat) and hands its frames out one by one.
// The whole file is checked before the first frame is handed out, so a bad
// file is refused before the game starts; it is held in memory as it is, so
// what a file can make the reader allocate is bounded by its size limit.
class ReplayReader {
public:
    // Loads and checks a file; false with error() set, in one line, when it
    // cannot be read or is no whole replay.
    bool open(std::string const& path);
    // The same for bytes already in memory.
    bool load(std::string bytes);

    std::string const& error() const;
    unsigned int seed() const;
    std::uint32_t frames() const;
    // Whether the file was cut off, as by a crash while it was recorded:
    // frames() then counts its whole part, which is all that is handed out.
    bool cut_off() const;

    // Advances to the next frame; false after the last one.
    bool next();
    // The current frame's input and elapsed time.
    Input::State const& state() const;
    unsigned int elapsed() const;
    // Back to before the first frame.
    void rewind();

private:
    // Decodes the frame at `position`; false with error_text set when the
    // bytes are no frame.
    bool decode();
    // Checks a chunked file's header and chunks, and leaves the payloads of
    // the whole chunks right after its header; false with error_text set.
    bool join_chunks();
    bool byte(unsigned int& value);
    bool varint(std::uint32_t& value);
    bool button_mask(std::uint32_t& mask, char const* what);
    bool fail(std::string const& what);

    std::string data;
    std::string error_text;
    std::size_t position = 0;
    std::size_t first_frame = 0;
    std::size_t end = 0;
    unsigned int game_seed = 0;
    std::uint32_t frame_count = 0;
    bool was_cut_off = false;
    // The file ends inside a chunk.
    bool cut_in_chunk = false;
    Input::State current;
    unsigned int frame_elapsed = 0;
};
