/*
 * Turns a replay file into a sequence of input states. open() reads the file into memory and
 * passes it to load(), which checks the header, joins version 2 chunks into one run of frames and
 * decodes every frame once before rewinding. next() then decodes the same bytes again, one frame
 * per call. Checking and playing share the position and the current state, which carries held
 * buttons, axes and text from frame to frame, so decoding has to run in order from the first
 * frame. A failure leaves no frames to hand out.
 */
#include "replay/ReplayReader.h"

#include "replay/ReplayFormat.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace {

// Closes a descriptor on every way out of open().
struct Descriptor {
    int fd;
    ~Descriptor() {
        // A failed open leaves a negative descriptor, and there is nothing to close.
        if (fd >= 0) close(fd);
    }
};

}  // namespace

bool ReplayReader::open(std::string const& path) {
    data.clear();
    // fail() keeps the first message it is given, so an old one would hide the error of this call.
    error_text.clear();
    // Non-blocking, so that opening a pipe with no writer cannot hang; only
    // regular files are read.
    Descriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    if (file.fd < 0) return fail(path + ": " + std::strerror(errno));
    // Asking the descriptor rather than the path makes sure the checks apply to the very file that
    // is read.
    struct stat info {};
    if (fstat(file.fd, &info) != 0) return fail(path + ": " + std::strerror(errno));
    if (S_ISDIR(info.st_mode)) return fail(path + ": is a folder, not a replay file");
    if (!S_ISREG(info.st_mode)) return fail(path + ": is not a regular file");
    // Checked before the buffer is allocated, as the size comes from the file.
    if (static_cast<unsigned long long>(info.st_size) > ReplayFormat::kMaxFileSize) {
        return fail(path + ": too large for a replay (" + std::to_string(info.st_size) +
                    " bytes, at most " + std::to_string(ReplayFormat::kMaxFileSize) + ")");
    }
    std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t const got = read(file.fd, &bytes[done], bytes.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return fail(path + ": " + std::strerror(errno));
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    // A file that shrank while it was read is judged by what was there.
    bytes.resize(done);
    if (!load(std::move(bytes))) {
        // The messages from load() do not name the file, so the path is put in front here.
        error_text = path + ": " + error_text;
        return false;
    }
    return true;
}

bool ReplayReader::load(std::string bytes) {
    data = std::move(bytes);
    error_text.clear();
    frame_count = 0;
    was_cut_off = cut_in_chunk = false;
    position = first_frame = end = 0;
    if (data.size() > ReplayFormat::kMaxFileSize) return fail("too large for a replay");
    if (data.empty()) return fail("empty file, not a replay");
    // The size test comes first so that memcmp does not read past a short file.
    if (data.size() < sizeof ReplayFormat::kMagic ||
        std::memcmp(data.data(), ReplayFormat::kMagic, sizeof ReplayFormat::kMagic) != 0) {
        return fail("not a replay file (wrong magic)");
    }
    if (data.size() < ReplayFormat::kHeaderSize) return fail("truncated in the header");
    unsigned int const version = ReplayFormat::get_le(data, 8, 2);
    bool const chunked = version == ReplayFormat::kChunkedVersion;
    if (chunked) {
        if (!join_chunks()) return false;
    } else if (version == ReplayFormat::kFirstVersion) {
        first_frame = ReplayFormat::kHeaderSize;
    } else {
        return fail("replay version " + std::to_string(version) + " is not supported (only " +
                    std::to_string(ReplayFormat::kFirstVersion) + " to " +
                    std::to_string(ReplayFormat::kVersion) + ")");
    }
    // The seed follows 8 magic and 2 version bytes in both versions; join_chunks() leaves the
    // header where it was.
    game_seed = ReplayFormat::get_le(data, 10, 4);

    // Check every frame now, so that a bad file never starts a game.
    position = first_frame;
    current = Input::State{};
    std::uint32_t counted = 0;
    for (;;) {
        // Data that ends on a frame boundary without an end mark is an error in version 1 but a
        // cut-off recording in version 2. If the second chunk is incomplete, the frames of the
        // first still count.
        if (position >= data.size()) {
            // The chunks written before a crash are whole and replay.
            if (!chunked) return fail("truncated: the end of the recording is missing");
            was_cut_off = true;
            end = position;
            frame_count = counted;
            rewind();
            return true;
        }
        // The end mark has a bit outside kFrameFlags, so it cannot be mistaken for the flags of a
        // frame.
        if (static_cast<unsigned char>(data[position]) == ReplayFormat::kEndMark) break;
        if (!decode()) return false;
        ++counted;
    }
    end = position;
    // The mark takes 1 byte and the count 4.
    if (data.size() - end < 5) return fail("truncated in the closing frame count");
    std::uint32_t const stated = ReplayFormat::get_le(data, end + 1, 4);
    if (stated != counted) {
        return fail("the file says " + std::to_string(stated) + " frames but holds " +
                    std::to_string(counted));
    }
    // join_chunks() has already dropped an incomplete chunk from data, so its flag is needed to
    // notice bytes that followed a finished recording.
    if (data.size() != end + 5 || cut_in_chunk) {
        return fail("unexpected bytes after the end of the recording");
    }
    frame_count = counted;
    rewind();
    return true;
}

bool ReplayReader::join_chunks() {
    std::size_t const header = ReplayFormat::kHeaderSize;
    if (data.size() < header + ReplayFormat::kChecksumSize) return fail("truncated in the header");
    if (ReplayFormat::get_le(data, header, 4) != ReplayFormat::checksum(data.data(), header)) {
        return fail("damaged header (its checksum does not match)");
    }
    // The payloads are moved down over the lengths and checksums, so that the
    // frames follow the header as in the first version, in the same memory.
    first_frame = header + ReplayFormat::kChecksumSize;
    // Each chunk sheds 12 bytes, so written stays at or behind read. The first chunk starts at 18;
    // with a payload of 100 bytes, the payload moves from 26 to 18, read goes to 130 and written
    // to 118.
    std::size_t read = first_frame;
    std::size_t written = first_frame;
    while (read < data.size()) {
        std::size_t const left = data.size() - read;
        if (left < ReplayFormat::kChunkLengthSize) {
            cut_in_chunk = true;
            break;
        }
        std::uint32_t const stated = ReplayFormat::get_le(data, read, 4);
        std::size_t const length = stated;
        // Without the complement, a length damaged into a larger one could pass for a chunk that
        // was cut off. A length of 100 is stored with 0xFFFFFF9B.
        if (ReplayFormat::get_le(data, read + 4, 4) != static_cast<std::uint32_t>(~stated) ||
            length == 0 || length > ReplayFormat::kMaxChunk) {
            return fail("damaged chunk length " + std::to_string(length) + " at byte " +
                        std::to_string(read));
        }
        std::size_t const whole =
            ReplayFormat::kChunkLengthSize + length + ReplayFormat::kChecksumSize;
        if (left < whole) {
            cut_in_chunk = true;
            break;
        }
        std::size_t const sum_at = read + ReplayFormat::kChunkLengthSize + length;
        // The checksum covers the 8 length bytes as well as the payload.
        if (ReplayFormat::get_le(data, sum_at, 4) !=
            ReplayFormat::checksum(data.data() + read, ReplayFormat::kChunkLengthSize + length)) {
            return fail("damaged chunk at byte " + std::to_string(read) +
                        " (its checksum does not match)");
        }
        // Source and target can overlap, which memmove allows and memcpy does not.
        std::memmove(&data[written], &data[read + ReplayFormat::kChunkLengthSize], length);
        written += length;
        read += whole;
    }
    // Drops the leftovers of the move and any incomplete chunk, so the end of data is the end of
    // the joined frames.
    data.resize(written);
    return true;
}

std::string const& ReplayReader::error() const { return error_text; }

unsigned int ReplayReader::seed() const { return game_seed; }

std::uint32_t ReplayReader::frames() const { return frame_count; }

bool ReplayReader::cut_off() const { return was_cut_off; }

bool ReplayReader::next() {
    // end is the index of the end mark, or the end of the data in a cut-off recording, and 0 after
    // a failure.
    if (position >= end) return false;
    // Checked when loaded, so decoding cannot fail here.
    return decode();
}

Input::State const& ReplayReader::state() const { return current; }

unsigned int ReplayReader::elapsed() const { return frame_elapsed; }

void ReplayReader::rewind() {
    position = first_frame;
    // Frames hold changes, so the first one has to be applied to a blank state.
    current = Input::State{};
    frame_elapsed = 0;
}

// Reads the fields in the order they are stored. The bytes 0x02 0x10 0x80 0x01 are a frame with
// pressed buttons: 16 ms elapsed and mask 128, which is A.
bool ReplayReader::decode() {
    unsigned int flags = 0;
    if (!byte(flags)) return false;
    if (flags & ~ReplayFormat::kFrameFlags) {
        return fail("unknown frame flags " + std::to_string(flags) + " at byte " +
                    std::to_string(position - 1));
    }
    std::uint32_t elapsed = 0;
    if (!varint(elapsed)) return false;
    frame_elapsed = elapsed;

    std::uint32_t mask = 0;
    if (flags & ReplayFormat::kHeldChanged) {
        if (!button_mask(mask, "held")) return false;
        current.held = ReplayFormat::buttons(mask);
    }
    // Clearing the mask empties pressed and released when their flags are absent, so an edge lasts
    // one frame, while held stays until it changes.
    mask = 0;
    if ((flags & ReplayFormat::kPressed) && !button_mask(mask, "pressed")) return false;
    current.pressed = ReplayFormat::buttons(mask);
    mask = 0;
    if ((flags & ReplayFormat::kReleased) && !button_mask(mask, "released")) return false;
    current.released = ReplayFormat::buttons(mask);

    if (flags & ReplayFormat::kAxesChanged) {
        unsigned int count = 0;
        if (!byte(count)) return false;
        if (count == 0 || count > ReplayFormat::kAxes) {
            return fail("absurd axis count " + std::to_string(count));
        }
        std::array<bool, ReplayFormat::kAxes> seen{};
        for (unsigned int i = 0; i < count; ++i) {
            unsigned int axis = 0;
            std::uint32_t zigzag = 0;
            if (!byte(axis) || !varint(zigzag)) return false;
            // The range test comes first, as it guards the index into seen. An axis named twice in
            // a frame is refused.
            if (axis >= ReplayFormat::kAxes || seen[axis]) {
                return fail("bad axis number " + std::to_string(axis));
            }
            seen[axis] = true;
            // Undoes the writer's zigzag without a signed overflow.
            std::uint32_t const magnitude = zigzag >> 1;
            // Even numbers are zero or positive and odd ones negative: 0, 1, 2, 3 give 0, -1, 1,
            // -2. The largest, 0xFFFFFFFF, gives -2147483648, which the 64-bit step reaches
            // without overflow.
            current.axes[axis] = (zigzag & 1)
                                     ? static_cast<int>(-static_cast<std::int64_t>(magnitude) - 1)
                                     : static_cast<int>(magnitude);
        }
    }
    if (flags & ReplayFormat::kTextChanged) {
        std::uint32_t length = 0;
        if (!varint(length)) return false;
        if (length > ReplayFormat::kMaxText) {
            return fail("absurd text length " + std::to_string(length));
        }
        // position does not pass data.size(), so the subtraction cannot wrap around.
        if (data.size() - position < length) return fail("truncated in a frame's text");
        // Replaces the whole text; a length of 0 clears it.
        current.text.assign(data, position, length);
        position += length;
    }
    current.editing = (flags & ReplayFormat::kEditing) != 0;
    return true;
}

bool ReplayReader::byte(unsigned int& value) {
    if (position >= data.size()) return fail("truncated in a frame");
    value = static_cast<unsigned char>(data[position++]);
    return true;
}

// Seven bits per byte, lowest first, with the top bit set while more follow: 0xAC 0x02 is 44 + (2
// << 7) = 300.
bool ReplayReader::varint(std::uint32_t& value) {
    value = 0;
    // A 32-bit value takes at most 5 bytes of 7 bits; the fifth holds 4.
    for (int shift = 0; shift < 35; shift += 7) {
        unsigned int part = 0;
        if (!byte(part)) return false;
        // Higher bits of the fifth byte would be shifted out and lost. The test also refuses a
        // fifth byte that asks for a sixth.
        if (shift == 28 && part > 0x0F)
            return fail("number too large at byte " + std::to_string(position - 1));
        value |= static_cast<std::uint32_t>(part & 0x7F) << shift;
        if ((part & 0x80) == 0) return true;
    }
    return fail("number too large");
}

bool ReplayReader::button_mask(std::uint32_t& mask, char const* what) {
    if (!varint(mask)) return false;
    // A bit without a named button is refused, such as bit 0, which would be None.
    if (mask & ~ReplayFormat::known_buttons()) {
        return fail(std::string("unknown ") + what + " buttons in a frame");
    }
    return true;
}

// Keeps the first message, which is nearest the cause, and returns false so that callers can
// return its result directly. With end at 0, next() hands out nothing.
bool ReplayReader::fail(std::string const& what) {
    if (error_text.empty()) error_text = what;
    frame_count = 0;
    was_cut_off = cut_in_chunk = false;
    end = 0;
    return false;
}
