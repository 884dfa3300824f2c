// verbalyn: the spell checker's command for Linux users.
#include <iostream>
#include <string>
#include <vector>

#include "tools/verbalyn/dict_command.h"

namespace {

constexpr const char* kUsage = "usage: verbalyn dict build|list|verify|info ...\n";

} // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || args[0] == "--help" || args[0] == "-h") {
    std::cerr << kUsage;
    return args.empty() ? 2 : 0;
  }
  const std::string command = args[0];
  args.erase(args.begin());
  if (command == "dict")
    return verbalyn::tools::RunDictCommand(args);
  std::cerr << "verbalyn: unknown command '" << command << "'\n" << kUsage;
  return 2;
}
