// The process-wide fault hook of the file layer.
#include "support/file_fault_seam.h"

#include <atomic>

namespace verbalyn::support {

namespace {
// Atomic because the device saves its registry from more than one thread.
std::atomic<FileFaultHook> installedHook = nullptr;
} // namespace

FileFaultHook SetFileFaultHook(FileFaultHook hook) { return installedHook.exchange(hook); }

bool FileStepFails(FileStep step) {
  const FileFaultHook hook = installedHook.load();
  return hook != nullptr && hook(step);
}

} // namespace verbalyn::support
