// The device's start-up of a program: the host's main, which hands over to WinMain.
#include "platform/program_main.h"

#include <string>

#include "platform/resource_api.h"
#include "platform/styles.h"
#include "support/utf_codec.h"

namespace verbalyn::device {

std::u16string CommandLineOf(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1)
      line += ' ';
    const std::string argument = argv[i];
    line += argument.find_first_of(" \t") != std::string::npos ? "\"" + argument + "\"" : argument;
  }
  return *support::Utf8ToUtf16(line, support::Malformed::Replace);
}

} // namespace verbalyn::device

int main(int argc, char** argv) {
  std::u16string commandLine = verbalyn::device::CommandLineOf(argc, argv);
  return WinMain(GetModuleHandleW(nullptr), nullptr, commandLine.data(), SW_SHOW);
}
