#pragma once

#include "input_audio/Input.h"

#include <cstddef>
#include <cstdint>

// The layout of a replay file, shared by its writer and its reader.
//
// Header: the 8 bytes "QVREPLAY", the version as 2 bytes and the game's seed
// as 4 bytes, both little-endian. Then one record per frame, each starting
// with a flags byte:
//   bit 0  held buttons changed: a varint button mask follows
//   bit 1  buttons were pressed: a varint mask follows
//   bit 2  buttons were released: a varint mask follows
//   bit 3  axes changed: a count byte (1 to 64), then per axis its index byte
//          and its new value as a zigzag varint
//   bit 4  the entered text changed: a varint length, then that many bytes
//   bit 5  text entry is on (the whole state, not a change)
// The frame's elapsed milliseconds follow the flags as a varint, before the
// fields above. The file ends with the byte kEndMark and the number of frames
// as 4 little-endian bytes, so a recording cut short is told from a whole one.
// Bit n of a button mask stands for the button whose value is n.
class ReplayFormat {
public:
    static constexpr char kMagic[8] = {'Q', 'V', 'R', 'E', 'P', 'L', 'A', 'Y'};
    static constexpr std::uint16_t kVersion = 1;
    static constexpr std::size_t kHeaderSize = 8 + 2 + 4;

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

    // The buttons that a mask can name: every value of Input::Button.
    static constexpr std::uint32_t kButtons = 0x1FFF | 1u << 17;

    static std::uint32_t mask(Input::ButtonSet const& buttons);
    static Input::ButtonSet buttons(std::uint32_t mask);
};
