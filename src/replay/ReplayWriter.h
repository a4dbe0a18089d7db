#pragma once

#include "input_audio/Input.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

// Writes a replay file frame by frame while the game is played; see
// ReplayFormat for the layout.
class ReplayWriter {
public:
    ReplayWriter() = default;

    // Creates the file and writes its header; false with error() set when
    // the file cannot be created.
    bool open(std::string const& name, unsigned int seed);
    // One frame: the input after its event pass and its elapsed time.
    void add(Input::State const& state, unsigned int elapsed);
    // Ends the file; false with error() set when any write failed.
    bool close();

    std::string const& error() const;
    std::uint32_t frames() const;

private:
    struct FileCloser {
        void operator()(std::FILE* file) const;
    };

    void put_varint(std::uint32_t value);
    void flush();
    void fail(std::string const& what);

    std::unique_ptr<std::FILE, FileCloser> file;
    std::string path;
    std::string buffer;
    std::string error_text;
    std::uint32_t frame_count = 0;
    std::uint32_t held = 0;
    std::array<int, 64> axes{};
    std::string text;
};
