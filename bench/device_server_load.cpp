// The device server under load: starts `verbalyn-device --port 0`, times POST /type alone, then
// beside 50 pollers and 20 slow clients, and prints requests per second and the latencies.
// usage: device_server_load [PATH-TO-verbalyn-device] [SECONDS]
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "tools/device/server_load.h"

namespace {

using verbalyn::tools::TypingTimes;

// The fixed column widths line the two rows up under each other. The longer label, "POST /type, 50
// pollers, 20 slow", is 31 characters and fits in the 34 kept for it.
void Print(const char* what, const TypingTimes& times) {
  std::printf("%-34s %7.0f req/s  p50 %7.2f ms  p99 %7.2f ms  max %8.2f ms  answered %d  failed %d\n", what,
              times.perSecond, times.p50Ms, times.p99Ms, times.maxMs, times.answered, times.failed);
}

// The device, started with a home of its own; its port read from the line it prints.
struct Device {
  pid_t pid = -1;
  // Stays 0 when the pipe cannot be made or the output ends with no address in it, and main takes
  // 0 as a failed start.
  int port = 0;
};

// Blocks until the child prints its address or its output ends. The child goes on running after
// the return, so the caller has to signal it and wait for it.
Device Start(const std::string& program, const std::string& home) {
  int out[2];
  if (pipe(out) != 0)
    return {};
  Device device;
  device.pid = fork();
  if (device.pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    // Set after the fork, so only the child sees the new home and the bench's own environment
    // stays as it was.
    setenv("VERBALYN_HOME", home.c_str(), 1);
    execl(program.c_str(), program.c_str(), "--port", "0", static_cast<char*>(nullptr));
    // Reached only when execl fails. _exit skips the exit handlers and stdio buffers copied from
    // the parent, and the child's end closes the pipe, which ends the parent's read loop.
    _exit(127);
  }
  // The parent has to drop its write end, or fgets would never see end of file when the child dies
  // before printing an address.
  close(out[1]);
  FILE* lines = fdopen(out[0], "r");
  char line[512];
  const std::string mark = "http://127.0.0.1:";
  while (device.port == 0 && std::fgets(line, sizeof(line), lines) != nullptr) {
    const std::string text = line;
    const std::size_t at = text.find(mark);
    if (at != std::string::npos)
      device.port = std::atoi(text.c_str() + at + mark.size());
  }
  std::fclose(lines);
  return device;
}

} // namespace

int main(int argc, char** argv) {
  std::error_code ignored;
  // Three parents up from build/bench/bin/device_server_load is build, so the default program is
  // build/bin/verbalyn-device.
  const std::filesystem::path own = std::filesystem::read_symlink("/proc/self/exe", ignored);
  const std::string program =
      argc > 1 && *argv[1] != 0
          ? argv[1]
          : (own.parent_path().parent_path().parent_path() / "bin" / "verbalyn-device").string();
  const int seconds = argc > 2 ? std::atoi(argv[2]) : 5;
  char home[] = "/tmp/device-load-XXXXXX";
  if (mkdtemp(home) == nullptr)
    return 1;
  const Device device = Start(program, home);
  if (device.port == 0) {
    std::fprintf(stderr, "device_server_load: %s did not start\n", program.c_str());
    return 1;
  }
  std::printf("%s on port %d, %d s each\n", program.c_str(), device.port, seconds);
  const auto duration = std::chrono::seconds(seconds);
  const auto patience = std::chrono::seconds(5);
  Print("POST /type alone", verbalyn::tools::TimeTyping(device.port, duration, patience));
  {
    // The load lasts for this block only. The second of sleep lets it build up before timing
    // starts, and its counters have to be read before the block ends.
    verbalyn::tools::ServerLoad load(device.port, verbalyn::tools::LoadShape{});
    std::this_thread::sleep_for(std::chrono::seconds(1));
    Print("POST /type, 50 pollers, 20 slow", verbalyn::tools::TimeTyping(device.port, duration, patience));
    std::printf("frames sent to the pollers: %llu, slow clients cut: %llu\n",
                static_cast<unsigned long long>(load.Frames()),
                static_cast<unsigned long long>(load.SlowClientsCut()));
  }
  // The wait comes before remove_all, so the device has ended by the time its home is deleted.
  kill(device.pid, SIGTERM);
  waitpid(device.pid, nullptr, 0);
  std::filesystem::remove_all(home, ignored);
  return 0;
}
