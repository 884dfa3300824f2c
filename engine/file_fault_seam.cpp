// The process-wide fault hook of the file layer.
#include "engine/file_fault_seam.h"

#include <utility>

namespace verbalyn {

namespace {
FileFaultHook installedHook = nullptr;
}

FileFaultHook SetFileFaultHook(FileFaultHook hook) { return std::exchange(installedHook, hook); }

bool FileStepFails(FileStep step) { return installedHook != nullptr && installedHook(step); }

} // namespace verbalyn
