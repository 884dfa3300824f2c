// The device command: options, signals, and the line that tells where the phone is.
#include "tools/device/device_command.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <pthread.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/device_state.h"
#include "tools/device/device_program.h"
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

// The folder of the running executable, where the build puts the dictionaries (DeviceDictionaryDirectory
// finds an installed tree's).
std::string OwnFolder() {
  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string(".") : exe.parent_path().string();
}

// Holds `folder` for this process's life through a lock file beside it, so that a second device
// neither empties nor shares a data folder a running one uses. False when another holds it.
[[nodiscard]] bool HoldDataFolder(const std::filesystem::path& folder) {
  std::error_code ignored;
  std::filesystem::create_directories(folder.parent_path(), ignored);
  const std::string lock = folder.string() + ".lock";
  const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0)
    return true; // a folder that cannot hold a lock file is used unguarded, as before
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  return true; // the descriptor stays open, and the lock with it, until the process ends
}

} // namespace

int RunDeviceCommand(const std::vector<std::string>& args) {
  DeviceSetup setup;
  setup.port = kDefaultPort;
  setup.dictionaryFolder = DeviceDictionaryDirectory(OwnFolder());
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
  if (fresh)
    setup.dataDirectory = device::DefaultDataDirectory() + "/device";
  if (!HoldDataFolder(std::filesystem::absolute(setup.dataDirectory, ignored).lexically_normal())) {
    std::cerr << "verbalyn device: the data folder " << setup.dataDirectory
              << " is in use by another running device (give another with --data DIR)\n";
    return 2;
  }
  if (fresh)
    std::filesystem::remove_all(setup.dataDirectory, ignored);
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
    return 2;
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
