// The emulated phone's start and end.
#include "tools/device/device_session.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "platform/device.h"
#include "platform/device_state.h"
#include "platform/program_main.h"
#include "platform/program_start.h"
#include "platform/registry_text.h"
#include "resources/resource_ids.h"
#include "shell/notify_window.h"
#include "shell/shell_options.h"
#include "support/utf_codec.h"
#include "tools/device/device_server.h"
#include "tools/device/dictionary_catalogue.h"
#include "tools/device/frame_watch.h"
#include "tools/device/notes_app.h"

namespace verbalyn::tools {
namespace {

namespace fs = std::filesystem;

// How long the program has to end when the device is switched off.
constexpr auto kProgramPatience = std::chrono::seconds(5);

[[nodiscard]] bool WriteDownloadServer(int port) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kShellKeyPath, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                      nullptr, &key, nullptr) != ERROR_SUCCESS)
    return false;
  const std::u16string url =
      *support::Utf8ToUtf16("http://127.0.0.1:" + std::to_string(port), support::Malformed::Replace);
  const LONG result =
      RegSetValueExW(key, kDownloadServerValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(url.c_str()),
                     static_cast<DWORD>((url.size() + 1) * sizeof(char16_t)));
  RegCloseKey(key);
  return result == ERROR_SUCCESS;
}

bool SameContent(const fs::path& a, const fs::path& b) {
  std::ifstream first(a, std::ios::binary), second(b, std::ios::binary);
  if (!first || !second)
    return false;
  return std::equal(std::istreambuf_iterator<char>(first), std::istreambuf_iterator<char>(),
                    std::istreambuf_iterator<char>(second), std::istreambuf_iterator<char>());
}

} // namespace

std::string ProgramPath(const std::string& dataDirectory) {
  return dataDirectory + "/Program Files/Verbalyn/VerbalynSP.exe";
}

DeviceSession::DeviceSession(DeviceSetup setup) : setup_(std::move(setup)) {}

// A session the command stopped has nothing left to stop; a program still running is left behind.
DeviceSession::~DeviceSession() { static_cast<void>(Stop()); }

// The program finds its English dictionary beside itself, as on the phone, and the classes root
// names no browser: the About box's link opens nothing on the host.
bool DeviceSession::PrepareDataDirectory(std::string& error) {
  const fs::path program = fs::path(ProgramPath(setup_.dataDirectory)).parent_path();
  std::error_code failed;
  fs::create_directories(program, failed);
  fs::create_directories(fs::path(setup_.dataDirectory) / "registry", failed);
  if (failed) {
    error = "cannot make " + program.string() + ": " + failed.message();
    return false;
  }
  const fs::path english = fs::path(setup_.dictionaryFolder) / "english.vld";
  if (!fs::exists(english)) {
    error = "there is no English dictionary at " + english.string() + " (the build makes it)";
    return false;
  }
  // The dictionary, and the side file of how common its words are when the build made one.
  for (const char* name : {"english.vld", "english.vlc"}) {
    const fs::path source = fs::path(setup_.dictionaryFolder) / name;
    if (!fs::exists(source) || SameContent(source, program / name))
      continue;
    fs::copy_file(source, program / name, fs::copy_options::overwrite_existing, failed);
    if (failed) {
      error = "cannot copy " + source.string() + ": " + failed.message();
      return false;
    }
  }
  // The settings' English entry names 'English.vld', and so its side file 'English.vlc': the
  // same files on the phone, which does not tell letter case apart.
  for (const char* name : {"English.vld", "English.vlc"}) {
    const fs::path capital = program / name;
    if (!fs::exists(fs::symlink_status(capital)))
      fs::create_symlink(std::string("e") + (name + 1), capital, failed);
  }
  const fs::path classes = fs::path(setup_.dataDirectory) / "registry" / "HKEY_CLASSES_ROOT.reg";
  if (!fs::exists(classes)) {
    std::ofstream out(classes, std::ios::binary);
    out << device::FormatRegistryText(device::RegistryKey{}, u"HKEY_CLASSES_ROOT");
    if (!out) {
      error = "cannot write " + classes.string();
      return false;
    }
  }
  return true;
}

bool DeviceSession::Start(std::string& error) {
  if (!PrepareDataDirectory(error))
    return false;
  device::Device::Options options;
  options.dataDirectory = setup_.dataDirectory;
  options.modulePath = ProgramPath(setup_.dataDirectory);
  device::Device::Install(std::make_unique<device::Device>(std::move(options)));

  catalogue_ = std::make_unique<DictionaryCatalogue>(setup_.dictionaryFolder);
  frames_ = std::make_unique<FrameWatch>();
  notes_ = std::make_unique<NotesApplication>();
  server_ = std::make_unique<DeviceServer>(*notes_, *frames_, *catalogue_);
  port_ = server_->Bind(setup_.port);
  if (port_ == 0) {
    error = setup_.port == 0 ? "no port is free on 127.0.0.1"
                             : "port " + std::to_string(setup_.port) + " on 127.0.0.1 is taken";
    return false;
  }
  if (!WriteDownloadServer(port_)) {
    error = "cannot write the download server into the device's registry";
    return false;
  }
  if (!notes_->Start()) {
    error = "the device could not open the notes application";
    return false;
  }
  {
    std::lock_guard guard(mutex_);
    programRunning_ = true;
  }
  program_ = std::thread([this] { RunProgram(); });
  server_->Start();
  return true;
}

void DeviceSession::RunProgram() {
  // The phone starts up as after a soft reset; when its start-up folder does not name Verbalyn,
  // it is started by hand.
  const device::StartUpResult startUp = device::StartUp();
  std::u16string commandLine;
  const int code = startUp.moduleExitCode
                       ? *startUp.moduleExitCode
                       : WinMain(GetModuleHandleW(nullptr), nullptr, commandLine.data(), SW_SHOW);
  // The program's process has ended: what it left open goes with it.
  device::EndThread();
  bool stopping;
  {
    std::lock_guard guard(mutex_);
    programRunning_ = false;
    stopping = stopping_;
  }
  programEnded_.notify_all();
  if (!stopping)
    std::cerr << "verbalyn device: Verbalyn has ended (exit code " << code
              << "); the phone runs on until it is switched off\n";
}

bool DeviceSession::Stop() {
  bool ended = true;
  {
    std::unique_lock lock(mutex_);
    stopping_ = true;
  }
  if (server_)
    server_->Stop();
  if (program_.joinable()) {
    if (HWND notify = FindWindowW(kNotifyClassName, nullptr))
      PostMessageW(notify, WM_COMMAND, IDM_END_PROGRAM, 0);
    std::unique_lock lock(mutex_);
    ended = programEnded_.wait_for(lock, kProgramPatience, [this] { return !programRunning_; });
    lock.unlock();
    if (ended)
      program_.join();
    else
      program_.detach();
  }
  if (notes_ && ended)
    notes_->Stop();
  if (frames_)
    frames_->Stop();
  return ended;
}

} // namespace verbalyn::tools
