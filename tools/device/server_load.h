// A load on the device server, for its load test and its benchmark: pollers that always hold a
// "/frame?after=N" request open, as the page does, and slow clients that send a request's header
// a byte at a time and never finish it. One thread drives them all; typing is timed beside them.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

namespace verbalyn::tools {

struct LoadShape {
  int pollers = 50;
  int slowClients = 20;
  std::chrono::milliseconds slowByteEvery{500};
};

class ServerLoad {
public:
  // Starts the load on 127.0.0.1:`port`; it runs until destroyed.
  ServerLoad(int port, LoadShape shape);
  ~ServerLoad();
  ServerLoad(const ServerLoad&) = delete;
  ServerLoad& operator=(const ServerLoad&) = delete;

  // Frames the pollers were sent, and slow connections the server ended (a deadline kept).
  std::uint64_t Frames() const { return frames_; }
  std::uint64_t SlowClientsCut() const { return slowCut_; }

private:
  void Run(int port, LoadShape shape);

  std::atomic<bool> stopping_{false};
  std::atomic<std::uint64_t> frames_{0};
  std::atomic<std::uint64_t> slowCut_{0};
  std::thread thread_;
};

struct TypingTimes {
  int answered = 0; // with 204
  int failed = 0;   // no answer within the client's patience, or another status
  double perSecond = 0;
  double p50Ms = 0;
  double p99Ms = 0;
  double maxMs = 0;
};

// Posts "/type" one request after another on one kept-alive connection for `duration`, each
// given up after `patience`.
TypingTimes TimeTyping(int port, std::chrono::milliseconds duration, std::chrono::milliseconds patience);

} // namespace verbalyn::tools
