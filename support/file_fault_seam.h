// A seam in the file layer through which tests make single steps of a save fail, as a full disk
// or a vanished directory would. Nothing outside the tests installs a hook.
#pragma once

namespace verbalyn::support {

// The steps of writing a file that can be made to fail.
enum class FileStep { CreateTemporary, Write, Sync, Rename };

// Answers true when the step is to fail. One hook for every thread of a module: support/ is
// linked statically into each module, so a test's hook reaches the saves of the code linked into
// the test itself (the engine's, support's), not those inside libverbalyn.so or the device's library.
using FileFaultHook = bool (*)(FileStep step);

// Installs `hook`, or removes it with null; answers the hook it replaces.
FileFaultHook SetFileFaultHook(FileFaultHook hook);

// True when an installed hook wants `step` to fail.
bool FileStepFails(FileStep step);

} // namespace verbalyn::support
