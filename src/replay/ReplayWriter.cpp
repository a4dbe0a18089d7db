/*
 * Encodes frames as differences from the frame before, gathers them in a buffer and writes that
 * out in checksummed chunks. open() prepares the descriptor and header, add() encodes and decides
 * when a chunk is due, and close() adds the end mark and count. Every failure goes through fail(),
 * which closes the descriptor; a negative fd then turns later calls of add() and write_chunk()
 * into no-ops. The committed flag tells whether the data already sits under its final name, and so
 * whether release() may delete the beside-file.
 */
#include "replay/ReplayWriter.h"

#include "engine/WholeFile.h"
#include "replay/ReplayFormat.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

ReplayWriter::~ReplayWriter() {
    // A write that fails here still calls the report function, so whatever that function refers to
    // must outlive the writer.
    if (fd >= 0 && committed) write_chunk();
    release();
}

bool ReplayWriter::open(std::string const& name, unsigned int seed) {
    // Must run before the resets below: it needs the old descriptor, beside name and committed
    // flag to clean up after an earlier recording.
    release();
    path = name;
    target = name;
    beside.clear();
    committed = false;
    error_text.clear();
    frame_count = 0;
    held = 0;
    axes.fill(0);
    text.clear();
    buffer.clear();
    buffered_ms = 0;

    struct stat info {};
    bool const exists = stat(name.c_str(), &info) == 0;
    if (exists && S_ISDIR(info.st_mode)) {
        fail(std::strerror(EISDIR));
        return false;
    }
    if (exists && !S_ISREG(info.st_mode)) {
        // A pipe without a reader is refused rather than waited for.
        fd = ::open(name.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd < 0 && errno == ENXIO && S_ISFIFO(info.st_mode)) {
            fail("a pipe that nothing reads from");
            return false;
        }
        // Back to blocking writes: with O_NONBLOCK left on, a full pipe would give EAGAIN, which
        // write_all() takes for a failure.
        if (fd < 0 || fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
            fail(std::strerror(errno));
            return false;
        }
        // Nothing is to be renamed here, so the first add() must not call commit().
        committed = true;
    } else {
        // Through a link, the file it names is replaced, and the link kept.
        if (exists) {
            std::unique_ptr<char, decltype(&std::free)> const real(realpath(name.c_str(), nullptr),
                                                                   &std::free);
            if (real) target = real.get();
        }
        // In the same folder, so that putting it in place is one rename.
        fd = WholeFile::create_beside(target, beside);
        if (fd < 0) {
            // No file was created, so release(), called by fail(), must have no name to unlink.
            beside.clear();
            fail(std::strerror(errno));
            return false;
        }
        // The rename would otherwise swap the old file's permissions for those of the new one; the
        // mask drops the file type bits.
        if (exists) fchmod(fd, info.st_mode & 07777);
    }
    // A standard stream that was closed must not end up in the recording.
    if (fd <= STDERR_FILENO) {
        int const moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
        // Saved because close() may overwrite errno.
        int const error = errno;
        ::close(fd);
        fd = moved;
        if (fd < 0) {
            fail(std::strerror(error));
            return false;
        }
    }

    std::string header(ReplayFormat::kMagic, sizeof ReplayFormat::kMagic);
    ReplayFormat::put_le(header, ReplayFormat::kVersion, 2);
    ReplayFormat::put_le(header, seed, 4);
    // Covers all the header bytes put before it.
    ReplayFormat::put_le(header, ReplayFormat::checksum(header.data(), header.size()), 4);
    // A header that cannot be written fails as any later write does.
    write_all(header);
    return true;
}

void ReplayWriter::on_failure(std::function<void(std::string const&)> report) {
    this->report = std::move(report);
}

// Held buttons, axes and text are written only when they differ from the previous frame, presses
// and releases whenever there are some. The flags byte comes first and names the fields that
// follow, in the order of the ifs below.
void ReplayWriter::add(Input::State const& state, unsigned int elapsed) {
    if (fd < 0) return;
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
            // For example, 3 becomes 6 and -3 becomes 5; -64 to 63 fit in one byte.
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
    buffered_ms += elapsed;
    // If the rename fails, fail() empties the buffer, so the write_chunk() below does nothing.
    if (!committed) commit();
    // Checked only after a whole frame, so no frame is split between chunks, though a chunk may
    // exceed the size by part of one.
    if (buffer.size() >= ReplayFormat::kChunkSize ||
        buffered_ms >= ReplayFormat::kChunkMilliseconds) {
        write_chunk();
    }
}

bool ReplayWriter::close() {
    if (fd < 0) return error_text.empty();
    if (!committed) {
        // The game never began: the named file stays as it was.
        release();
        return error_text.empty();
    }
    // The mark stands where a frame's flags byte would, and shares the last chunk with any frames
    // still gathered.
    buffer += static_cast<char>(ReplayFormat::kEndMark);
    ReplayFormat::put_le(buffer, frame_count, 4);
    write_chunk();
    if (fd >= 0) {
        int const status = ::close(fd);
        // Cleared before fail(), whose release() would otherwise close the same descriptor twice.
        fd = -1;
        if (status != 0) fail(std::strerror(errno));
    }
    return error_text.empty();
}

std::string const& ReplayWriter::error() const { return error_text; }

std::uint32_t ReplayWriter::frames() const { return frame_count; }

// The open descriptor follows the file through the rename, so writing goes on without reopening.
void ReplayWriter::commit() {
    if (std::rename(beside.c_str(), target.c_str()) != 0) {
        fail(std::strerror(errno));
        return;
    }
    committed = true;
}

void ReplayWriter::write_chunk() {
    if (buffer.empty() || fd < 0) return;
    std::string chunk;
    auto const length = static_cast<std::uint32_t>(buffer.size());
    ReplayFormat::put_le(chunk, length, 4);
    // The length is followed by its complement, then the payload and a checksum over all three: 5
    // bytes of frames make a chunk of 4 + 4 + 5 + 4 = 17.
    ReplayFormat::put_le(chunk, ~length, 4);
    chunk += buffer;
    ReplayFormat::put_le(chunk, ReplayFormat::checksum(chunk.data(), chunk.size()), 4);
    buffer.clear();
    buffered_ms = 0;
    write_all(chunk);
}

// One write() may take only part of the bytes, so it loops from where the last one stopped. An
// interrupted call is retried; a result of zero counts as failure, which keeps the loop from
// spinning.
bool ReplayWriter::write_all(std::string const& bytes) {
    std::size_t done = 0;
    while (fd >= 0 && done < bytes.size()) {
        ssize_t const wrote = write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            fail(wrote < 0 ? std::strerror(errno) : "nothing could be written");
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return fd >= 0;
}

// Seven bits a byte, lowest first, the high bit set on all but the last: 300 gives 0xAC 0x02. A
// 32-bit value takes at most five bytes.
void ReplayWriter::put_varint(std::uint32_t value) {
    while (value >= 0x80) {
        buffer += static_cast<char>((value & 0x7F) | 0x80);
        value >>= 7;
    }
    buffer += static_cast<char>(value);
}

// Only the first failure is kept and reported. The report comes last, when the descriptor is
// already closed.
void ReplayWriter::fail(std::string const& what) {
    bool const first = error_text.empty();
    if (first) error_text = path + ": " + what;
    // Frames after a lost one would replay wrongly: the recording ends here.
    release();
    buffer.clear();
    if (first && report) report(error_text);
}

void ReplayWriter::release() {
    if (fd >= 0) ::close(fd);
    fd = -1;
    if (!committed && !beside.empty()) unlink(beside.c_str());
}
