#pragma once
// Entry points for tests and fuzz targets, which the game does not call.
#include "platform/input.h"

namespace platform {

// Headless backend: tests say what the devices deliver. Keys and buttons stay as set.
void headless_input_reset();  // devices present: keyboard and mouse; everything up
void headless_set_device_present(InputDevice device, bool present);
void headless_set_key(std::uint8_t scan_code, bool down);
void headless_set_joystick_axes(int x, int y);             // in the range given at open
void headless_set_joystick_button(int button, bool down);  // 0 to 31
// The next count reads (or acquisitions) of the device fail.
void headless_fail_reads(InputDevice device, int count);
void headless_refuse_acquire(InputDevice device, int count);

}  // namespace platform
