// A small HTTP server for the tests, bound to 127.0.0.1 on a free port, serving fixed bodies. An
// answer can also be an error status, break off before its declared length, or wait at a latch
// (before its head or partway through its body) until the test releases it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace verbalyn::testing {

class LocalHttpServer {
public:
  LocalHttpServer();
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  int Port() const { return port_; }
  std::string Url(const std::string& path) const;
  // `target` is the request's target as it arrives: a path, or a whole URL through a proxy. A
  // target nobody served answers 404.
  void Serve(const std::string& target, std::string body);
  void ServeStatus(const std::string& target, int status, std::string body);
  // Declares `declaredLength` bytes, sends `body` (shorter) and closes: a transfer that breaks off.
  void ServeBrokenOff(const std::string& target, std::string body, std::size_t declaredLength);
  // The served answer of `target` waits at the latch before its head, or after `bodyBytes` of its
  // body, until Release. The latch opens once and stays open.
  void HoldBeforeHead(const std::string& target);
  void HoldAfter(const std::string& target, std::size_t bodyBytes);
  // Blocks until an answer waits at the latch.
  void WaitUntilHeld();
  void Release();

  std::string LastUserAgent();
  std::string LastTarget();
  // Every request's target, in the order they came.
  std::vector<std::string> Targets();

  // A port on which nothing listens: connections to it are refused.
  static int RefusingPort();

private:
  static constexpr std::size_t kNoHold = static_cast<std::size_t>(-1);
  struct Answer {
    int status = 200;
    std::string body;
    std::size_t declaredLength = 0;
    bool holdBeforeHead = false;
    std::size_t holdAfter = kNoHold;
  };

  void Loop();
  void Handle(int client);
  void WaitAtLatch();

  int listener_ = -1;
  int port_ = 0;
  int wake_[2] = {-1, -1};
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable latchChanged_;
  bool held_ = false;
  bool released_ = false;
  std::map<std::string, Answer> answers_;
  std::string lastUserAgent_;
  std::vector<std::string> targets_;
};

} // namespace verbalyn::testing
