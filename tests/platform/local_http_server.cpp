// The tests' HTTP server: one connection at a time, HTTP/1.0 answers with a length.
#include "tests/platform/local_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace verbalyn::testing {

LocalHttpServer::LocalHttpServer() {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
      ::listen(listener_, 8) != 0 || ::pipe(wake_) != 0)
    throw std::runtime_error("the test server cannot listen");
  socklen_t length = sizeof address;
  ::getsockname(listener_, reinterpret_cast<sockaddr *>(&address), &length);
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { Loop(); });
}

LocalHttpServer::~LocalHttpServer() {
  const char stop = 1;
  (void)::write(wake_[1], &stop, 1);
  thread_.join();
  ::close(listener_);
  ::close(wake_[0]);
  ::close(wake_[1]);
}

std::string LocalHttpServer::Url(const std::string &path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LocalHttpServer::Serve(const std::string &target, std::string body) {
  std::lock_guard guard(mutex_);
  bodies_[target] = std::move(body);
}

std::string LocalHttpServer::LastUserAgent() {
  std::lock_guard guard(mutex_);
  return lastUserAgent_;
}

std::string LocalHttpServer::LastTarget() {
  std::lock_guard guard(mutex_);
  return lastTarget_;
}

int LocalHttpServer::RefusingPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
  ::close(fd); // bound, never listened on, closed: the port refuses
  return ntohs(address.sin_port);
}

void LocalHttpServer::Loop() {
  for (;;) {
    pollfd waits[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    if (::poll(waits, 2, -1) < 0)
      continue;
    if (waits[1].revents != 0)
      return;
    const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client >= 0) {
      Handle(client);
      ::close(client);
    }
  }
}

void LocalHttpServer::Handle(int client) {
  std::string request;
  char buffer[4096];
  while (request.find("\r\n\r\n") == std::string::npos) {
    const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
    if (n <= 0)
      return;
    request.append(buffer, static_cast<std::size_t>(n));
  }
  const std::size_t firstSpace = request.find(' ');
  const std::size_t secondSpace = request.find(' ', firstSpace + 1);
  const std::string target = request.substr(firstSpace + 1, secondSpace - firstSpace - 1);
  std::string agent;
  if (const std::size_t at = request.find("User-Agent: "); at != std::string::npos)
    agent = request.substr(at + 12, request.find("\r\n", at) - at - 12);
  std::string body;
  bool found;
  {
    std::lock_guard guard(mutex_);
    lastTarget_ = target;
    lastUserAgent_ = agent;
    auto it = bodies_.find(target);
    found = it != bodies_.end();
    if (found)
      body = it->second;
  }
  const std::string head =
      found ? "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n"
            : std::string("HTTP/1.0 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found");
  std::string answer = head + (found ? body : "");
  std::size_t sent = 0;
  while (sent < answer.size()) {
    const ssize_t n = ::send(client, answer.data() + sent, std::min<std::size_t>(answer.size() - sent, 65536),
                             MSG_NOSIGNAL);
    if (n <= 0)
      return; // the client went away
    sent += static_cast<std::size_t>(n);
  }
}

} // namespace verbalyn::testing
