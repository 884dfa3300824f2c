// `verbalyn device` as a whole: a device with its own data directory, Verbalyn's program folder in
// it, the notes application in the foreground, the program's entry running on a thread of its
// own, and the web server that shows the phone and offers the dictionaries for download.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace verbalyn::tools {

class DeviceServer;
class DictionaryCatalogue;
class FrameWatch;
class NotesApplication;

struct DeviceSetup {
  std::string dataDirectory;    // the device's: its registry, files and Verbalyn's program folder
  std::string dictionaryFolder; // where english.vld and the dictionaries offered for download are
  int port = 0;                 // 0: a free port
};

// The registry value under the shell's key that names the download server (scheme and host).
inline constexpr const char16_t* kDownloadServerValue = u"DownloadServerUrl";

class DeviceSession {
public:
  explicit DeviceSession(DeviceSetup setup);
  ~DeviceSession();
  DeviceSession(const DeviceSession&) = delete;
  DeviceSession& operator=(const DeviceSession&) = delete;

  // Makes the device and starts everything on it; false with `error` when a step fails (then
  // nothing keeps running).
  [[nodiscard]] bool Start(std::string& error);
  int Port() const { return port_; }
  // Ends the program (as its own Exit would), the notes application and the server. False when
  // the program did not end in time: the process should then end without waiting for it.
  [[nodiscard]] bool Stop();

private:
  [[nodiscard]] bool PrepareDataDirectory(std::string& error);
  void RunProgram();

  DeviceSetup setup_;
  int port_ = 0;
  std::unique_ptr<DictionaryCatalogue> catalogue_;
  std::unique_ptr<FrameWatch> frames_;
  std::unique_ptr<NotesApplication> notes_;
  std::unique_ptr<DeviceServer> server_;
  std::thread program_;
  std::mutex mutex_;
  std::condition_variable programEnded_;
  bool programRunning_ = false;
  bool stopping_ = false;
};

// The program's file on the device: "Program Files/Verbalyn/VerbalynSP.exe" in the data directory.
std::string ProgramPath(const std::string& dataDirectory);

} // namespace verbalyn::tools
