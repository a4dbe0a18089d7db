#pragma once

#include "input_audio/Input.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

// Writes a replay file frame by frame while the game is played; see
// ReplayFormat for the layout. The frames reach the file in chunks at least
// once a second of play, so a game that crashes leaves its recording up to
// the last second.
//
// A regular file (or a new one) is written beside itself and takes the
// file's place only when the first frame is recorded, so a game that never
// starts leaves an existing file as it was. Anything else that exists, such
// as a pipe or a device, is written to as it is. A write that fails ends the
// recording there, and the game plays on.
class ReplayWriter {
public:
    ReplayWriter() = default;
    // Ends the file without its end mark, as a crash would, when close() was
    // not called: what was recorded is kept and replays as cut off.
    ~ReplayWriter();
    ReplayWriter(ReplayWriter const&) = delete;
    ReplayWriter& operator=(ReplayWriter const&) = delete;

    // Creates the file (beside `name`) and writes its header; false with
    // error() set when it cannot be created. A header that cannot be written
    // (a full device) ends the recording as a later failed write does: open()
    // is true, error() says why and on_failure() is not called for it.
    bool open(std::string const& name, unsigned int seed);
    // Called once, with error(), when a write fails after open(), so the
    // player hears of it when it happens.
    void on_failure(std::function<void(std::string const&)> report);
    // One frame: the input after its event pass and its elapsed time.
    void add(Input::State const& state, unsigned int elapsed);
    // Ends the file; false with error() set when any write failed. A file
    // in which no frame was recorded is not kept.
    bool close();

    std::string const& error() const;
    std::uint32_t frames() const;

private:
    // Puts the beside-file in the named file's place.
    void commit();
    // Writes the frames gathered so far as one chunk.
    void write_chunk();
    bool write_all(std::string const& bytes);
    void put_varint(std::uint32_t value);
    void fail(std::string const& what);
    // Closes the file, removing the beside-file if it never took its place.
    void release();

    int fd = -1;
    std::string path;
    // Where the frames are written until the first one is recorded; empty
    // when the file is written to as it is.
    std::string beside;
    // The file that `beside` replaces: the named one, or where it links to.
    std::string target;
    bool committed = false;
    std::function<void(std::string const&)> report;
    std::string buffer;
    std::uint64_t buffered_ms = 0;
    std::string error_text;
    std::uint32_t frame_count = 0;
    std::uint32_t held = 0;
    std::array<int, 64> axes{};
    std::string text;
};
