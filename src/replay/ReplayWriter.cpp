#include "replay/ReplayWriter.h"

#include "replay/ReplayFormat.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <vector>

namespace {

// Frames are a few bytes each; the file is written in pieces of this size.
constexpr std::size_t kFlushSize = 1 << 16;

void put_le(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

void ReplayWriter::FileCloser::operator()(std::FILE* file) const { std::fclose(file); }

bool ReplayWriter::open(std::string const& name, unsigned int seed) {
    path = name;
    error_text.clear();
    frame_count = 0;
    held = 0;
    axes.fill(0);
    text.clear();
    buffer.clear();
    file.reset(std::fopen(path.c_str(), "wb"));
    if (!file) {
        fail(std::strerror(errno));
        return false;
    }
    buffer.append(ReplayFormat::kMagic, sizeof ReplayFormat::kMagic);
    put_le(buffer, ReplayFormat::kVersion, 2);
    put_le(buffer, seed, 4);
    flush();
    return error_text.empty();
}

void ReplayWriter::add(Input::State const& state, unsigned int elapsed) {
    if (!file) return;
    std::uint32_t const now_held = ReplayFormat::mask(state.held);
    std::uint32_t const pressed = ReplayFormat::mask(state.pressed);
    std::uint32_t const released = ReplayFormat::mask(state.released);
    std::vector<std::size_t> changed_axes;
    for (std::size_t i = 0; i < ReplayFormat::kAxes; ++i) {
        if (state.axes[i] != axes[i]) changed_axes.push_back(i);
    }
    // Text past the reader's limit cannot come from SDL; it is cut rather
    // than making the whole recording unreadable.
    std::string const new_text = state.text.substr(0, ReplayFormat::kMaxText);

    unsigned int flags = 0;
    if (now_held != held) flags |= ReplayFormat::kHeldChanged;
    if (pressed != 0) flags |= ReplayFormat::kPressed;
    if (released != 0) flags |= ReplayFormat::kReleased;
    if (!changed_axes.empty()) flags |= ReplayFormat::kAxesChanged;
    if (new_text != text) flags |= ReplayFormat::kTextChanged;
    if (state.editing) flags |= ReplayFormat::kEditing;

    buffer += static_cast<char>(flags);
    put_varint(elapsed);
    if (flags & ReplayFormat::kHeldChanged) put_varint(now_held);
    if (flags & ReplayFormat::kPressed) put_varint(pressed);
    if (flags & ReplayFormat::kReleased) put_varint(released);
    if (flags & ReplayFormat::kAxesChanged) {
        buffer += static_cast<char>(changed_axes.size());
        for (std::size_t const axis : changed_axes) {
            buffer += static_cast<char>(axis);
            // Zigzag: small magnitudes of either sign take one byte.
            auto const value = static_cast<std::uint32_t>(state.axes[axis]);
            put_varint((value << 1) ^ (state.axes[axis] < 0 ? 0xFFFFFFFFu : 0u));
        }
    }
    if (flags & ReplayFormat::kTextChanged) {
        put_varint(static_cast<std::uint32_t>(new_text.size()));
        buffer += new_text;
    }

    held = now_held;
    axes = state.axes;
    text = new_text;
    ++frame_count;
    if (buffer.size() >= kFlushSize) flush();
}

bool ReplayWriter::close() {
    if (!file) return error_text.empty();
    buffer += static_cast<char>(ReplayFormat::kEndMark);
    put_le(buffer, frame_count, 4);
    flush();
    if (std::fclose(file.release()) != 0 && error_text.empty()) fail(std::strerror(errno));
    return error_text.empty();
}

std::string const& ReplayWriter::error() const { return error_text; }

std::uint32_t ReplayWriter::frames() const { return frame_count; }

void ReplayWriter::put_varint(std::uint32_t value) {
    while (value >= 0x80) {
        buffer += static_cast<char>((value & 0x7F) | 0x80);
        value >>= 7;
    }
    buffer += static_cast<char>(value);
}

void ReplayWriter::flush() {
    if (buffer.empty() || !file) return;
    if (std::fwrite(buffer.data(), 1, buffer.size(), file.get()) != buffer.size() &&
        error_text.empty()) {
        fail(std::strerror(errno));
    }
    buffer.clear();
}

void ReplayWriter::fail(std::string const& what) { error_text = path + ": " + what; }
