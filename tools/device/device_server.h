// The emulated phone's web server, on 127.0.0.1 only. For the page: "/" the page itself,
// "/frame" the screen (raw RGBA, 240 x 320; "?after=N" waits for the frame after number N),
// POST "/key" (key=NAME&action=down|up|press) and POST "/type" (text=...) into the device's
// input stream. For tests: "/text", the notes' text, and "/windows", the window tree. For the
// program's dictionary download: "/install/verbalyn/dictionaries.txt" and the files it names.
// A request it cannot take whole is answered 400 and changes nothing, and so is one whose framing
// is in doubt (two Host headers, a Content-Length that is not one plain number, a post without
// one, any Transfer-Encoding). Requests that name another host, and posts from another site's
// page, are answered 403: a page elsewhere in the person's browser, or a name rebound to
// 127.0.0.1, cannot type into the phone or read it. Under load it holds: a request must arrive
// whole within a few seconds, and beyond a bound of waiting "/frame?after=N" requests a new one
// is answered 503 at once, so that slow clients and pollers leave workers for the keys.
#pragma once

#include <atomic>
#include <memory>
#include <thread>

namespace verbalyn::tools {

class BoundedHttpServer;
class DictionaryCatalogue;
class FrameWatch;
class NotesApplication;

class DeviceServer {
public:
  DeviceServer(NotesApplication& notes, FrameWatch& frames, const DictionaryCatalogue& catalogue);
  ~DeviceServer();
  DeviceServer(const DeviceServer&) = delete;
  DeviceServer& operator=(const DeviceServer&) = delete;

  // Binds 127.0.0.1:`port` (0: a free port of the system's choice): the port, or 0 when it is
  // taken or cannot be had.
  int Bind(int port);
  // Serves the bound port on a thread of its own until Stop.
  void Start();
  void Stop();

private:
  void Route();

  NotesApplication& notes_;
  FrameWatch& frames_;
  const DictionaryCatalogue& catalogue_;
  std::unique_ptr<BoundedHttpServer> server_;
  std::atomic<int> waitingPolls_{0};
  std::thread thread_;
  int port_ = 0;
};

} // namespace verbalyn::tools
