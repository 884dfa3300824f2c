// The device's start-up: the start-up folder's shortcuts, the module's own entry among them.
#include "platform/program_start.h"

#include <filesystem>
#include <string>

#include "platform/kernel_objects.h"
#include "platform/program_main.h"
#include "platform/resource_api.h"
#include "platform/shell_api.h"
#include "platform/styles.h"

namespace verbalyn::device {

namespace {

// A shortcut names this module when both paths are the same, or reach the same host file.
bool IsThisModule(const std::u16string& target) {
  WCHAR module[260] = {};
  if (GetModuleFileNameW(nullptr, module, 260) == 0)
    return false;
  std::string targetPath, modulePath;
  if (!ToHostPath(target.c_str(), targetPath) || !ToHostPath(module, modulePath))
    return false;
  // A device may name its program by a path with no host file behind it.
  if (std::filesystem::path(targetPath).lexically_normal() ==
      std::filesystem::path(modulePath).lexically_normal())
    return true;
  std::error_code error;
  return std::filesystem::equivalent(targetPath, modulePath, error);
}

} // namespace

StartUpResult StartUp() {
  StartUpResult result;
  bool runModule = false;
  for (const std::u16string& target : StartupPrograms()) {
    if (IsThisModule(target)) {
      runModule = true;
      continue;
    }
    PROCESS_INFORMATION process{};
    if (CreateProcessW(target.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr,
                       &process)) {
      CloseHandle(process.hThread);
      CloseHandle(process.hProcess);
      ++result.hostProgramsStarted;
    }
  }
  if (runModule) {
    WCHAR commandLine[1] = {};
    result.moduleExitCode = WinMain(GetModuleHandleW(nullptr), nullptr, commandLine, SW_SHOW);
  }
  return result;
}

} // namespace verbalyn::device
