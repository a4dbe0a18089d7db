#pragma once

#include "input_audio/Input.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The layout of a replay file, shared by its writer and its reader.
//
// Header: the 8 bytes "QVREPLAY", the version as 2 bytes and the game's seed
// as 4 bytes, both little-endian. Then the frames, one record per frame, each
// starting with a flags byte:
//   bit 0  held buttons changed: a varint button mask follows
//   bit 1  buttons were pressed: a varint mask follows
//   bit 2  buttons were released: a varint mask follows
//   bit 3  axes changed: a count byte (1 to 64), then per axis its index byte
//          and its new value as a zigzag varint
//   bit 4  the entered text changed: a varint length, then that many bytes
//   bit 5  text entry is on (the whole state, not a change)
// The frame's elapsed milliseconds follow the flags as a varint, before the
// fields above. The frames end with the byte kEndMark and the number of frames
// as 4 little-endian bytes, so a recording cut short is told from a whole one.
// Bit n of a button mask stands for the button whose value is n.
//
// Version 1 holds the frames as they are, right after the header. Version 2,
// written since, follows the header with its CRC-32 (4 bytes) and cuts the
// frames into chunks, written as the game is played so that a game that
// crashes still leaves most of its recording: each chunk is its payload's
// length (4 bytes, 1 to kMaxChunk) and the length's complement (4 bytes),
// whole frames (the last chunk's ending with the end mark and the count), and
// the CRC-32 of all before it in the chunk (4 bytes). A version 2 file that
// stops at or inside a chunk was cut off and replays up to its last whole
// chunk; anything else that does not match (a length and its complement, a
// checksum) is damage, and the file is refused.
class ReplayFormat {
public:
    static constexpr char kMagic[8] = {'Q', 'V', 'R', 'E', 'P', 'L', 'A', 'Y'};
    static constexpr std::uint16_t kFirstVersion = 1;
    static constexpr std::uint16_t kChunkedVersion = 2;
    static constexpr std::uint16_t kVersion = kChunkedVersion;
    static constexpr std::size_t kHeaderSize = 8 + 2 + 4;
    static constexpr std::size_t kChecksumSize = 4;
    // A chunk's length and its complement.
    static constexpr std::size_t kChunkLengthSize = 8;

    static constexpr unsigned int kHeldChanged = 1u << 0;
    static constexpr unsigned int kPressed = 1u << 1;
    static constexpr unsigned int kReleased = 1u << 2;
    static constexpr unsigned int kAxesChanged = 1u << 3;
    static constexpr unsigned int kTextChanged = 1u << 4;
    static constexpr unsigned int kEditing = 1u << 5;
    static constexpr unsigned int kFrameFlags = 0x3F;
    static constexpr unsigned char kEndMark = 0x80;

    static constexpr std::size_t kAxes = 64;
    // SDL hands text over in pieces of at most 32 bytes; an entry longer than
    // this is no recording of the game.
    static constexpr std::size_t kMaxText = 4096;
    // About a hundred hours of play at 60 frames a second; the reader holds a
    // whole file in memory, so it bounds what a file can make it allocate.
    static constexpr std::size_t kMaxFileSize = 64u << 20;

    // The writer ends a chunk once it holds this many bytes, or a second of
    // play, whichever comes first.
    static constexpr std::size_t kChunkSize = 1u << 16;
    static constexpr unsigned int kChunkMilliseconds = 1000;
    // A chunk holds at most kChunkSize bytes and one frame more; the largest
    // frame is 1 + 5 (elapsed) + 3 * 5 (masks) + 1 + 64 * (1 + 5) (axes)
    // + 5 + kMaxText (text) = 4507 bytes, and the end 5. Twice kChunkSize
    // leaves room to spare; a longer stated length is damage.
    static constexpr std::size_t kMaxChunk = 2 * kChunkSize;

    // The buttons that a mask can name: every button a player can bind.
    static std::uint32_t known_buttons();
    static std::uint32_t mask(Input::ButtonSet const& buttons);
    static Input::ButtonSet buttons(std::uint32_t mask);

    // The CRC-32 (of zlib and PNG) of `bytes`.
    static std::uint32_t checksum(char const* bytes, std::size_t size);
    static void put_le(std::string& out, std::uint32_t value, int bytes);
    static std::uint32_t get_le(std::string const& data, std::size_t at, int bytes);
};
