// Numbers the screens the device shows: a thread looks at the framebuffer a few dozen times a
// second and gives each new picture the next number, so that the page can ask for the picture
// after the one it has and be answered as soon as the screen changes.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/types.h"

namespace verbalyn::tools {

struct Frame {
  std::uint64_t number = 0;
  std::vector<COLORREF> pixels; // row by row, as the device keeps them
};

class FrameWatch {
public:
  explicit FrameWatch(std::chrono::milliseconds interval = std::chrono::milliseconds(20));
  ~FrameWatch();
  FrameWatch(const FrameWatch&) = delete;
  FrameWatch& operator=(const FrameWatch&) = delete;

  Frame Latest();
  // The first frame numbered other than `seen`, waiting at most `patience` for the screen to
  // change; the latest frame when it does not.
  Frame After(std::uint64_t seen, std::chrono::milliseconds patience);
  // Takes a look at once (the watch's thread does so by itself at every interval).
  void Look();
  // Stops looking; whoever waits in After gets the latest frame at once, now and from then on.
  void Stop();

private:
  std::mutex mutex_;
  std::condition_variable changed_;
  Frame latest_;
  bool stopping_ = false;
  std::thread thread_;
};

// The frame as the page draws it: four bytes a pixel, red, green, blue and full opacity.
std::vector<std::uint8_t> RgbaOf(const std::vector<COLORREF>& pixels);

} // namespace verbalyn::tools
