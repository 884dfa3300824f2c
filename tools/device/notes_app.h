// The notes application of the emulated phone: one full-screen window with a multi-line edit
// control, run on a thread of its own as another program on the phone would be, so that Verbalyn
// reaches its text only through the device.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "platform/types.h"

namespace verbalyn::tools {

class NotesApplication {
public:
  NotesApplication() = default;
  ~NotesApplication();
  NotesApplication(const NotesApplication&) = delete;
  NotesApplication& operator=(const NotesApplication&) = delete;

  // Opens the window in the foreground with the focus in its text; false when the device could
  // not make it.
  [[nodiscard]] bool Start();
  // Closes the window and waits for the application's thread to end.
  void Stop();

  HWND Window();
  HWND Edit();
  // The text as the edit control holds it (line breaks as CR LF) once the application has handled
  // every key that reached it before the call.
  std::u16string Text();

  // The application's side of Text, on its thread: the answer to request `ticket`.
  void TextRead(unsigned long ticket, std::u16string text);

private:
  void Run();

  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable ready_;
  bool started_ = false;
  HWND window_ = nullptr;
  HWND edit_ = nullptr;
  // Text requests, answered in order: the number asked for last and the last one answered.
  unsigned long asked_ = 0;
  unsigned long answered_ = 0;
  std::u16string text_;
};

} // namespace verbalyn::tools
