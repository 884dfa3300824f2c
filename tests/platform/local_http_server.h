// A small HTTP server for the tests, bound to 127.0.0.1 on a free port, serving fixed bodies.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace verbalyn::testing {

class LocalHttpServer {
public:
  LocalHttpServer();
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer &) = delete;
  LocalHttpServer &operator=(const LocalHttpServer &) = delete;

  int Port() const { return port_; }
  std::string Url(const std::string &path) const;
  // `target` is the request's target as it arrives: a path, or a whole URL through a proxy.
  void Serve(const std::string &target, std::string body);
  std::string LastUserAgent();
  std::string LastTarget();

  // A port on which nothing listens: connections to it are refused.
  static int RefusingPort();

private:
  void Loop();
  void Handle(int client);

  int listener_ = -1;
  int port_ = 0;
  int wake_[2] = {-1, -1};
  std::thread thread_;
  std::mutex mutex_;
  std::map<std::string, std::string> bodies_;
  std::string lastUserAgent_;
  std::string lastTarget_;
};

} // namespace verbalyn::testing
