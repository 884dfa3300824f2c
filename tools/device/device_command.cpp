// The device command: options, signals, and the line that tells where the phone is.
#include "tools/device/device_command.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <pthread.h>

#include "platform/device_state.h"
#include "tools/device/device_session.h"

namespace verbalyn::tools {
namespace {

constexpr const char* kUsage = "usage: verbalyn device [--port N] [--data DIR]\n";
constexpr int kDefaultPort = 8080;

[[nodiscard]] bool ParsePort(const std::string& text, int& port) {
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  port = std::stoi(text);
  return port <= 65535;
}

// The folder of the running executable, where the build puts the dictionaries.
std::string OwnFolder() {
  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string(".") : exe.parent_path().string();
}

} // namespace

int RunDeviceCommand(const std::vector<std::string>& args) {
  DeviceSetup setup;
  setup.port = kDefaultPort;
  setup.dictionaryFolder = OwnFolder();
  bool fresh = true;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--port" && i + 1 < args.size()) {
      if (!ParsePort(args[++i], setup.port)) {
        std::cerr << "verbalyn device: --port takes a number from 0 to 65535\n";
        return 2;
      }
    } else if (args[i] == "--data" && i + 1 < args.size()) {
      setup.dataDirectory = args[++i];
      fresh = false;
    } else {
      std::cerr << "verbalyn device: unknown option '" << args[i] << "'\n" << kUsage;
      return 2;
    }
  }
  std::error_code ignored;
  if (fresh) {
    setup.dataDirectory = device::DefaultDataDirectory() + "/device";
    std::filesystem::remove_all(setup.dataDirectory, ignored);
  }
  // The program's own paths (its file, its dictionaries) are made from it: absolute, as on a phone.
  setup.dataDirectory = std::filesystem::absolute(setup.dataDirectory, ignored).lexically_normal().string();

  // Every thread the device starts inherits a mask that leaves the ending signals to sigwait
  // below; a page that goes away while it is answered must not end the process either.
  sigset_t ending;
  sigemptyset(&ending);
  sigaddset(&ending, SIGINT);
  sigaddset(&ending, SIGTERM);
  sigaddset(&ending, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &ending, nullptr);
  std::signal(SIGPIPE, SIG_IGN);

  DeviceSession session(setup);
  std::string error;
  if (!session.Start(error)) {
    std::cerr << "verbalyn device: " << error << "\n";
    return 1;
  }
  std::cout << "Verbalyn's phone: http://127.0.0.1:" << session.Port() << "/\n"
            << "(data in " << setup.dataDirectory << "; Ctrl-C switches it off)" << std::endl;
  int signal = 0;
  sigwait(&ending, &signal);
  if (!session.Stop()) {
    std::cerr << "verbalyn device: the program did not end\n";
    std::_Exit(1);
  }
  return 0;
}

} // namespace verbalyn::tools
