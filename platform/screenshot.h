// The device's screen as a PNG image: for the emulator, which shows it to a person, and for
// looking at what a test drew.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/types.h"

namespace verbalyn::device {

// The bytes of a PNG file (8-bit RGB) of `pixels`, row by row as the framebuffer holds them.
// Empty when there are not `width` x `height` pixels.
std::vector<std::uint8_t> EncodePng(std::span<const COLORREF> pixels, int width, int height);

// Writes the installed device's screen to the host file `path` (UTF-8) as PNG; false when the
// file cannot be written.
[[nodiscard]] bool SaveScreenshot(const std::string& path);

} // namespace verbalyn::device
