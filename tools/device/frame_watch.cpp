// The frame watch.
#include "tools/device/frame_watch.h"

#include "platform/device_state.h"

namespace verbalyn::tools {

// Keeps the latest distinct copy of the framebuffer and hands it to callers on other threads. The
// constructor looks once before its thread starts, so Latest has frame 1 from the beginning. After
// that mutex_ guards latest_ and stopping_, and changed_ signals both a new frame and the stop.
FrameWatch::FrameWatch(std::chrono::milliseconds interval) {
  Look();
  thread_ = std::thread([this, interval] {
    std::unique_lock lock(mutex_);
    while (!changed_.wait_for(lock, interval, [this] { return stopping_; })) {
      // Look locks mutex_ itself, and a std::mutex must not be locked twice by one thread, so it
      // is released around the call.
      lock.unlock();
      Look();
      lock.lock();
    }
  });
}

FrameWatch::~FrameWatch() { Stop(); }

void FrameWatch::Stop() {
  {
    std::lock_guard guard(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable())
    thread_.join();
}

void FrameWatch::Look() {
  std::vector<COLORREF> pixels = device::Device::Get().Framebuffer();
  {
    std::lock_guard guard(mutex_);
    // Number 0 means no look has been stored yet, so the first picture counts even if it is empty.
    if (latest_.number != 0 && pixels == latest_.pixels)
      return;
    latest_.pixels = std::move(pixels);
    ++latest_.number;
  }
  changed_.notify_all();
}

Frame FrameWatch::Latest() {
  std::lock_guard guard(mutex_);
  return latest_;
}

Frame FrameWatch::After(std::uint64_t seen, std::chrono::milliseconds patience) {
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, patience, [&] { return latest_.number != seen || stopping_; });
  return latest_;
}

std::vector<std::uint8_t> RgbaOf(const std::vector<COLORREF>& pixels) {
  std::vector<std::uint8_t> rgba;
  rgba.reserve(pixels.size() * 4);
  for (COLORREF pixel : pixels) {
    rgba.push_back(static_cast<std::uint8_t>(pixel & 0xFF));
    rgba.push_back(static_cast<std::uint8_t>((pixel >> 8) & 0xFF));
    rgba.push_back(static_cast<std::uint8_t>((pixel >> 16) & 0xFF));
    rgba.push_back(0xFF);
  }
  return rgba;
}

} // namespace verbalyn::tools
