// The device's clipboard, held open by one thread at a time, and the local memory blocks that are
// handed to it.
#include <cstdlib>
#include <cstring>

#include "platform/device_state.h"
#include "platform/window_api.h"

using verbalyn::device::Device;

namespace {

Device& D() { return Device::Get(); }

// Each block carries its size in front of it, so that readers of clipboard text never read past
// its end.
constexpr std::size_t kHeader = 16;

bool HeldByCaller(const verbalyn::device::ClipboardState& clipboard) {
  return clipboard.open && clipboard.thread == std::this_thread::get_id();
}

} // namespace

HLOCAL LocalAlloc(UINT flags, std::size_t bytes) {
  if (bytes > (std::size_t{1} << 31))
    return nullptr;
  auto* block = static_cast<unsigned char*>(std::malloc(bytes + kHeader));
  if (block == nullptr)
    return nullptr;
  std::memcpy(block, &bytes, sizeof bytes);
  if (flags & LMEM_ZEROINIT)
    std::memset(block + kHeader, 0, bytes);
  return block + kHeader;
}

HLOCAL LocalFree(HLOCAL memory) {
  if (memory != nullptr)
    std::free(static_cast<unsigned char*>(memory) - kHeader);
  return nullptr;
}

std::size_t LocalSize(HLOCAL memory) {
  if (memory == nullptr)
    return 0;
  std::size_t bytes;
  std::memcpy(&bytes, static_cast<unsigned char*>(memory) - kHeader, sizeof bytes);
  return bytes;
}

BOOL OpenClipboard(HWND owner) {
  Device::Lock lock(D().mutex);
  auto& clipboard = D().clipboard;
  if (clipboard.open && clipboard.thread != std::this_thread::get_id())
    return FALSE;
  clipboard.open = true;
  clipboard.thread = std::this_thread::get_id();
  clipboard.owner = owner;
  return TRUE;
}

BOOL CloseClipboard() {
  Device::Lock lock(D().mutex);
  auto& clipboard = D().clipboard;
  if (!HeldByCaller(clipboard))
    return FALSE;
  clipboard.open = false;
  return TRUE;
}

BOOL EmptyClipboard() {
  Device::Lock lock(D().mutex);
  auto& clipboard = D().clipboard;
  if (!HeldByCaller(clipboard))
    return FALSE;
  for (auto& [format, memory] : clipboard.data)
    LocalFree(memory);
  clipboard.data.clear();
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE memory) {
  Device::Lock lock(D().mutex);
  auto& clipboard = D().clipboard;
  if (!HeldByCaller(clipboard) || memory == nullptr)
    return nullptr;
  auto& slot = clipboard.data[format];
  if (slot != nullptr && slot != memory)
    LocalFree(slot);
  slot = memory;
  return memory;
}

HANDLE GetClipboardData(UINT format) {
  Device::Lock lock(D().mutex);
  auto& clipboard = D().clipboard;
  if (!HeldByCaller(clipboard))
    return nullptr;
  auto it = clipboard.data.find(format);
  return it == clipboard.data.end() ? nullptr : it->second;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  Device::Lock lock(D().mutex);
  return D().clipboard.data.count(format) != 0 ? TRUE : FALSE;
}

namespace verbalyn::device {

// The clipboard's text as the controls paste it: up to the NUL or the end of the block.
std::u16string ClipboardText() {
  Device::Lock lock(D().mutex);
  auto& clipboard = D().clipboard;
  if (clipboard.open && clipboard.thread != std::this_thread::get_id())
    return {};
  auto it = clipboard.data.find(CF_UNICODETEXT);
  if (it == clipboard.data.end())
    return {};
  const auto* units = static_cast<const WCHAR*>(it->second);
  const std::size_t capacity = LocalSize(it->second) / sizeof(WCHAR);
  std::size_t n = 0;
  while (n < capacity && units[n] != 0)
    ++n;
  return std::u16string(units, n);
}

// Puts `text` on the clipboard as CF_UNICODETEXT; fails while another thread holds it open.
bool SetClipboardText(HWND owner, std::u16string_view text) {
  if (!OpenClipboard(owner))
    return false;
  auto* block = static_cast<WCHAR*>(LocalAlloc(LPTR, (text.size() + 1) * sizeof(WCHAR)));
  bool done = false;
  if (block != nullptr) {
    std::memcpy(block, text.data(), text.size() * sizeof(WCHAR));
    EmptyClipboard();
    done = SetClipboardData(CF_UNICODETEXT, block) != nullptr;
    if (!done)
      LocalFree(block);
  }
  CloseClipboard();
  return done;
}

} // namespace verbalyn::device
