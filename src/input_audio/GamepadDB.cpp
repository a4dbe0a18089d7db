#include "input_audio/Input.h"

#include <cstdio>

namespace {

// Buses as the kernel numbers them.
constexpr unsigned kUsb = 0x03;
constexpr unsigned kBluetooth = 0x05;

// A joystick GUID as SDL forms it: bus, name checksum, vendor, 0, product, 0,
// version, driver, each a little-endian 16-bit word. Checksum and version are
// left 0, which SDL treats as "any".
std::string guid(unsigned bus, unsigned vendor, unsigned product) {
    char text[33];
    std::snprintf(text, sizeof text, "%02x%02x0000%02x%02x0000%02x%02x000000000000", bus & 0xffu,
                  (bus >> 8) & 0xffu, vendor & 0xffu, (vendor >> 8) & 0xffu, product & 0xffu,
                  (product >> 8) & 0xffu);
    return text;
}

std::string mapping(unsigned bus, unsigned vendor, unsigned product, char const* name,
                    char const* layout, char const* platform) {
    return guid(bus, vendor, product) + "," + name + "," + layout + ",platform:" + platform + ",";
}

// The hat every pad here reports its d-pad on.
#define QUELVANE_HAT_DPAD "dpdown:h0.4,dpleft:h0.8,dpright:h0.2,dpup:h0.1"

// Xbox pads under the Linux xpad driver (also Logitech's pads in XInput mode).
constexpr char const* kXpadLinux =
    "a:b0,b:b1,x:b2,y:b3,back:b6,start:b7,guide:b8,leftshoulder:b4,rightshoulder:b5,"
    "leftstick:b9,rightstick:b10,leftx:a0,lefty:a1,rightx:a3,righty:a4,lefttrigger:a2,righttrigger:"
    "a5," QUELVANE_HAT_DPAD;

// Xbox pads through DirectInput: both triggers share one axis, no guide button.
constexpr char const* kXboxDirectInput =
    "a:b0,b:b1,x:b2,y:b3,back:b6,start:b7,leftshoulder:b4,rightshoulder:b5,"
    "leftstick:b8,rightstick:b9,leftx:a0,lefty:a1,rightx:a3,righty:a4,lefttrigger:+a2,righttrigger:"
    "-a2," QUELVANE_HAT_DPAD;

// Any pad that Windows serves through XInput.
constexpr char const* kXInput =
    "a:b0,b:b1,x:b2,y:b3,back:b6,start:b7,guide:b10,leftshoulder:b4,rightshoulder:b5,"
    "leftstick:b8,rightstick:b9,leftx:a0,lefty:a1,rightx:a3,righty:a4,lefttrigger:a2,righttrigger:"
    "a5," QUELVANE_HAT_DPAD;

// Wired Xbox pads under the macOS community driver: d-pad as buttons.
constexpr char const* kXboxMac =
    "a:b0,b:b1,x:b2,y:b3,back:b9,start:b8,guide:b10,leftshoulder:b4,rightshoulder:b5,"
    "leftstick:b6,rightstick:b7,leftx:a0,lefty:a1,rightx:a3,righty:a4,lefttrigger:a2,righttrigger:"
    "a5,"
    "dpup:b11,dpdown:b12,dpleft:b13,dpright:b14";

// Xbox One S and Series pads over Bluetooth, as plain HID on macOS.
constexpr char const* kXboxBluetoothMac =
    "a:b0,b:b1,x:b3,y:b4,back:b10,start:b11,guide:b12,leftshoulder:b6,rightshoulder:b7,"
    "leftstick:b13,rightstick:b14,leftx:a0,lefty:a1,rightx:a2,righty:a3,lefttrigger:a5,"
    "righttrigger:a4," QUELVANE_HAT_DPAD;

// DualShock 4 and DualSense under the Linux PlayStation drivers:
// cross, circle, triangle, square, then shoulders and triggers as buttons too.
constexpr char const* kPlayStationLinux =
    "a:b0,b:b1,x:b3,y:b2,back:b8,start:b9,guide:b10,leftshoulder:b4,rightshoulder:b5,"
    "leftstick:b11,rightstick:b12,leftx:a0,lefty:a1,rightx:a3,righty:a4,lefttrigger:a2,"
    "righttrigger:a5," QUELVANE_HAT_DPAD;

// DualShock 4 and DualSense in raw HID order (Windows and macOS):
// square, cross, circle, triangle; right stick on Z and Rz, triggers on Rx and Ry.
constexpr char const* kPlayStationHid =
    "a:b1,b:b2,x:b0,y:b3,back:b8,start:b9,guide:b12,touchpad:b13,leftshoulder:b4,rightshoulder:b5,"
    "leftstick:b10,rightstick:b11,leftx:a0,lefty:a1,rightx:a2,righty:a5,lefttrigger:a3,"
    "righttrigger:a4," QUELVANE_HAT_DPAD;

// The DualSense adds a mute button after the touchpad.
constexpr char const* kDualSenseHid =
    "a:b1,b:b2,x:b0,y:b3,back:b8,start:b9,guide:b12,touchpad:b13,misc1:b14,leftshoulder:b4,"
    "rightshoulder:b5,"
    "leftstick:b10,rightstick:b11,leftx:a0,lefty:a1,rightx:a2,righty:a5,lefttrigger:a3,"
    "righttrigger:a4," QUELVANE_HAT_DPAD;

// DualShock 3 under Linux: the d-pad comes last as four buttons.
constexpr char const* kDualShock3Linux =
    "a:b0,b:b1,x:b3,y:b2,back:b8,start:b9,guide:b10,leftshoulder:b4,rightshoulder:b5,"
    "leftstick:b11,rightstick:b12,leftx:a0,lefty:a1,rightx:a3,righty:a4,lefttrigger:a2,"
    "righttrigger:a5,"
    "dpup:b13,dpdown:b14,dpleft:b15,dpright:b16";

// DualShock 3 in its HID report order: select, sticks, start, d-pad clockwise,
// triggers, shoulders, triangle, circle, cross, square, PS.
constexpr char const* kDualShock3Hid =
    "a:b14,b:b13,x:b15,y:b12,back:b0,start:b3,guide:b16,leftshoulder:b10,rightshoulder:b11,"
    "leftstick:b1,rightstick:b2,leftx:a0,lefty:a1,rightx:a2,righty:a3,lefttrigger:b8,righttrigger:"
    "b9,"
    "dpup:b4,dpright:b5,dpdown:b6,dpleft:b7";

// Switch Pro under the Linux driver, by position: south (B), east (A),
// north (X), west (Y), capture, then shoulders; digital triggers.
constexpr char const* kSwitchProLinux =
    "a:b0,b:b1,x:b3,y:b2,misc1:b4,leftshoulder:b5,rightshoulder:b6,lefttrigger:b7,righttrigger:b8,"
    "back:b9,start:b10,guide:b11,leftstick:b12,rightstick:b13,leftx:a0,lefty:a1,rightx:a2,righty:"
    "a3," QUELVANE_HAT_DPAD;

// Switch Pro as plain HID: B, A, Y, X, shoulders, triggers, minus, plus, sticks, home, capture.
constexpr char const* kSwitchProHid =
    "a:b0,b:b1,x:b2,y:b3,leftshoulder:b4,rightshoulder:b5,lefttrigger:b6,righttrigger:b7,"
    "back:b8,start:b9,leftstick:b10,rightstick:b11,guide:b12,misc1:b13,leftx:a0,lefty:a1,rightx:a2,"
    "righty:a3," QUELVANE_HAT_DPAD;

// 8BitDo pads in their own (DirectInput) mode, labelled the Nintendo way:
// A (east), B (south), X (north), Y (west); analog triggers on the last two axes.
constexpr char const* kEightBitDo =
    "a:b1,b:b0,x:b4,y:b3,leftshoulder:b6,rightshoulder:b7,lefttrigger:a5,righttrigger:a4,"
    "back:b10,start:b11,guide:b12,leftstick:b13,rightstick:b14,leftx:a0,lefty:a1,rightx:a2,righty:"
    "a3," QUELVANE_HAT_DPAD;

// Logitech pads in DirectInput mode (switch on the back at D): face buttons 1 to 4
// are west, south, east, north; digital triggers.
constexpr char const* kLogitechDirectInput =
    "a:b1,b:b2,x:b0,y:b3,leftshoulder:b4,rightshoulder:b5,lefttrigger:b6,righttrigger:b7,"
    "back:b8,start:b9,leftstick:b10,rightstick:b11,leftx:a0,lefty:a1,rightx:a2,righty:"
    "a3," QUELVANE_HAT_DPAD;

#undef QUELVANE_HAT_DPAD

struct Device {
    unsigned vendor;
    unsigned product;
    char const* name;
};

constexpr Device kXbox360{0x045e, 0x028e, "Xbox 360 Controller"};
constexpr Device kXbox360Wireless{0x045e, 0x0719, "Xbox 360 Wireless Receiver"};
constexpr Device kXboxOne{0x045e, 0x02d1, "Xbox One Controller"};
constexpr Device kXboxOne2015{0x045e, 0x02dd, "Xbox One Controller"};
constexpr Device kXboxOneS{0x045e, 0x02ea, "Xbox One S Controller"};
constexpr Device kXboxOneSBluetooth{0x045e, 0x02fd, "Xbox One S Controller"};
constexpr Device kXboxOneElite{0x045e, 0x02e3, "Xbox One Elite Controller"};
constexpr Device kXboxElite2{0x045e, 0x0b00, "Xbox Elite Series 2 Controller"};
constexpr Device kXboxSeries{0x045e, 0x0b12, "Xbox Series X Controller"};
constexpr Device kXboxSeriesBluetooth{0x045e, 0x0b13, "Xbox Series X Controller"};
constexpr Device kDualShock3{0x054c, 0x0268, "PS3 Controller"};
constexpr Device kDualShock4{0x054c, 0x05c4, "PS4 Controller"};
constexpr Device kDualShock4v2{0x054c, 0x09cc, "PS4 Controller"};
constexpr Device kDualShock4Adapter{0x054c, 0x0ba0, "PS4 Wireless Adapter"};
constexpr Device kDualSense{0x054c, 0x0ce6, "PS5 Controller"};
constexpr Device kDualSenseEdge{0x054c, 0x0df2, "PS5 Edge Controller"};
constexpr Device kSwitchPro{0x057e, 0x2009, "Nintendo Switch Pro Controller"};
constexpr Device kEightBitDoSf30Pro{0x2dc8, 0x6000, "8BitDo SF30 Pro"};
constexpr Device kEightBitDoSn30Pro{0x2dc8, 0x6001, "8BitDo SN30 Pro"};
constexpr Device kEightBitDoSn30ProPlus{0x2dc8, 0x6002, "8BitDo SN30 Pro+"};
constexpr Device kEightBitDoPro2{0x2dc8, 0x6003, "8BitDo Pro 2"};
constexpr Device kEightBitDoM30{0x2dc8, 0x5006, "8BitDo M30"};
constexpr Device kEightBitDoUltimate{0x2dc8, 0x3106, "8BitDo Ultimate Controller"};
constexpr Device kLogitechF310{0x046d, 0xc21d, "Logitech Gamepad F310"};
constexpr Device kLogitechF510{0x046d, 0xc21e, "Logitech Gamepad F510"};
constexpr Device kLogitechF710{0x046d, 0xc21f, "Logitech Gamepad F710"};
constexpr Device kLogitechDualAction{0x046d, 0xc216, "Logitech Dual Action"};
constexpr Device kLogitechF510DirectInput{0x046d, 0xc218, "Logitech RumblePad 2"};
constexpr Device kLogitechF710DirectInput{0x046d, 0xc219, "Logitech Cordless RumblePad 2"};

std::string entry(Device const& device, char const* layout, char const* platform,
                  unsigned bus = kUsb) {
    return mapping(bus, device.vendor, device.product, device.name, layout, platform);
}

}  // namespace

// Every entry is registered on every platform, and a later entry for the same
// GUID replaces an earlier one, so the game's own platform comes last.
const std::vector<std::string> Input::kGamepadDB = {
    // Windows
    "xinput,XInput Controller," + std::string(kXInput) + ",platform:Windows,",
    entry(kXbox360, kXboxDirectInput, "Windows"),
    entry(kXboxOne, kXboxDirectInput, "Windows"),
    entry(kXboxOneS, kXboxDirectInput, "Windows"),
    entry(kXboxSeries, kXboxDirectInput, "Windows"),
    entry(kDualShock3, kDualShock3Hid, "Windows"),
    entry(kDualShock4, kPlayStationHid, "Windows"),
    entry(kDualShock4v2, kPlayStationHid, "Windows"),
    entry(kDualShock4Adapter, kPlayStationHid, "Windows"),
    entry(kDualSense, kDualSenseHid, "Windows"),
    entry(kDualSenseEdge, kDualSenseHid, "Windows"),
    entry(kSwitchPro, kSwitchProHid, "Windows"),
    entry(kEightBitDoSf30Pro, kEightBitDo, "Windows"),
    entry(kEightBitDoSn30Pro, kEightBitDo, "Windows"),
    entry(kEightBitDoSn30ProPlus, kEightBitDo, "Windows"),
    entry(kEightBitDoPro2, kEightBitDo, "Windows"),
    entry(kEightBitDoM30, kEightBitDo, "Windows"),
    entry(kEightBitDoUltimate, kEightBitDo, "Windows"),
    entry(kLogitechDualAction, kLogitechDirectInput, "Windows"),
    entry(kLogitechF510DirectInput, kLogitechDirectInput, "Windows"),
    entry(kLogitechF710DirectInput, kLogitechDirectInput, "Windows"),

    // macOS
    entry(kXbox360, kXboxMac, "Mac OS X"),
    entry(kXboxOne, kXboxMac, "Mac OS X"),
    entry(kXboxOneS, kXboxMac, "Mac OS X"),
    entry(kXboxOneSBluetooth, kXboxBluetoothMac, "Mac OS X", kBluetooth),
    entry(kXboxSeries, kXboxMac, "Mac OS X"),
    entry(kXboxSeriesBluetooth, kXboxBluetoothMac, "Mac OS X", kBluetooth),
    entry(kDualShock3, kDualShock3Hid, "Mac OS X"),
    entry(kDualShock4, kPlayStationHid, "Mac OS X"),
    entry(kDualShock4v2, kPlayStationHid, "Mac OS X"),
    entry(kDualShock4v2, kPlayStationHid, "Mac OS X", kBluetooth),
    entry(kDualSense, kDualSenseHid, "Mac OS X"),
    entry(kDualSense, kDualSenseHid, "Mac OS X", kBluetooth),
    entry(kSwitchPro, kSwitchProHid, "Mac OS X"),
    entry(kSwitchPro, kSwitchProHid, "Mac OS X", kBluetooth),
    entry(kEightBitDoSn30Pro, kEightBitDo, "Mac OS X"),
    entry(kEightBitDoSn30ProPlus, kEightBitDo, "Mac OS X"),
    entry(kEightBitDoPro2, kEightBitDo, "Mac OS X"),
    entry(kEightBitDoM30, kEightBitDo, "Mac OS X"),
    entry(kLogitechF310, kXboxMac, "Mac OS X"),
    entry(kLogitechF710, kXboxMac, "Mac OS X"),
    entry(kLogitechDualAction, kLogitechDirectInput, "Mac OS X"),
    entry(kLogitechF710DirectInput, kLogitechDirectInput, "Mac OS X"),

    // Linux
    entry(kXbox360, kXpadLinux, "Linux"),
    entry(kXbox360Wireless, kXpadLinux, "Linux"),
    entry(kXboxOne, kXpadLinux, "Linux"),
    entry(kXboxOne2015, kXpadLinux, "Linux"),
    entry(kXboxOneS, kXpadLinux, "Linux"),
    entry(kXboxOneElite, kXpadLinux, "Linux"),
    entry(kXboxElite2, kXpadLinux, "Linux"),
    entry(kXboxSeries, kXpadLinux, "Linux"),
    entry(kDualShock3, kDualShock3Linux, "Linux"),
    entry(kDualShock3, kDualShock3Linux, "Linux", kBluetooth),
    entry(kDualShock4, kPlayStationLinux, "Linux"),
    entry(kDualShock4, kPlayStationLinux, "Linux", kBluetooth),
    entry(kDualShock4v2, kPlayStationLinux, "Linux"),
    entry(kDualShock4v2, kPlayStationLinux, "Linux", kBluetooth),
    entry(kDualShock4Adapter, kPlayStationLinux, "Linux"),
    entry(kDualSense, kPlayStationLinux, "Linux"),
    entry(kDualSense, kPlayStationLinux, "Linux", kBluetooth),
    entry(kDualSenseEdge, kPlayStationLinux, "Linux"),
    entry(kSwitchPro, kSwitchProLinux, "Linux"),
    entry(kSwitchPro, kSwitchProLinux, "Linux", kBluetooth),
    entry(kEightBitDoSf30Pro, kEightBitDo, "Linux"),
    entry(kEightBitDoSn30Pro, kEightBitDo, "Linux"),
    entry(kEightBitDoSn30ProPlus, kEightBitDo, "Linux"),
    entry(kEightBitDoPro2, kEightBitDo, "Linux"),
    entry(kEightBitDoM30, kEightBitDo, "Linux"),
    entry(kEightBitDoUltimate, kEightBitDo, "Linux"),
    entry(kLogitechF310, kXpadLinux, "Linux"),
    entry(kLogitechF510, kXpadLinux, "Linux"),
    entry(kLogitechF710, kXpadLinux, "Linux"),
    entry(kLogitechDualAction, kLogitechDirectInput, "Linux"),
    entry(kLogitechF510DirectInput, kLogitechDirectInput, "Linux"),
    entry(kLogitechF710DirectInput, kLogitechDirectInput, "Linux"),
};
