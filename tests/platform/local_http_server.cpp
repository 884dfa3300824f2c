// The tests' HTTP server: one connection at a time, HTTP/1.0 answers with a length.
#include "tests/platform/local_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace verbalyn::testing {

namespace {

// Answers HTTP requests from a map of prepared answers, on a thread of its own. The constructor
// listens and starts Loop, which accepts a client and passes it to Handle; Handle reads the
// request head, records it and copies the matching answer. The test's thread fills the map and
// reads the records under the same mutex_. Held answers meet the test at one latch: WaitAtLatch
// sets held_, which WaitUntilHeld waits for, then waits for released_, which Release sets. As one
// thread does the serving, a held answer keeps later clients waiting too.
const char* Reason(int status) {
  switch (status) {
  case 200:
    return "OK";
  case 404:
    return "Not Found";
  case 500:
    return "Internal Server Error";
  default:
    return "Status";
  }
}

// False when the client went away.
[[nodiscard]] bool SendAll(int client, const char* data, std::size_t size) {
  std::size_t sent = 0;
  while (sent < size) {
    // send may take fewer bytes than offered, hence the loop. MSG_NOSIGNAL turns a closed
    // connection into an error return; without it SIGPIPE would end the whole test process.
    const ssize_t n = ::send(client, data + sent, std::min<std::size_t>(size - sent, 65536), MSG_NOSIGNAL);
    if (n <= 0)
      return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

} // namespace

LocalHttpServer::LocalHttpServer() {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, 8) != 0 || ::pipe(wake_) != 0)
    throw std::runtime_error("the test server cannot listen");
  // The port was left at 0, so bind picked a free one; it has to be read back before Url can name
  // it.
  socklen_t length = sizeof address;
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  // Started last, because Loop uses the listener and the pipe at once. Clients that connect before
  // it runs wait in the listen queue.
  thread_ = std::thread([this] { Loop(); });
}

LocalHttpServer::~LocalHttpServer() {
  Release(); // an answer still waiting goes out, so the loop can end
  // Loop polls without a timeout, so a byte in the pipe is what wakes it. The descriptors are
  // closed after the join, when the thread no longer uses them.
  const char stop = 1;
  (void)::write(wake_[1], &stop, 1);
  thread_.join();
  ::close(listener_);
  ::close(wake_[0]);
  ::close(wake_[1]);
}

std::string LocalHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LocalHttpServer::Serve(const std::string& target, std::string body) {
  ServeStatus(target, 200, std::move(body));
}

void LocalHttpServer::ServeStatus(const std::string& target, int status, std::string body) {
  std::lock_guard guard(mutex_);
  Answer& answer = answers_[target];
  answer.status = status;
  // Taken before the move below, which may leave body empty. The hold fields are not touched, so a
  // hold set earlier for this target stays.
  answer.declaredLength = body.size();
  answer.body = std::move(body);
}

void LocalHttpServer::ServeBrokenOff(const std::string& target, std::string body,
                                     std::size_t declaredLength) {
  ServeStatus(target, 200, std::move(body));
  // Locked only now: ServeStatus takes the same mutex, which is not recursive.
  std::lock_guard guard(mutex_);
  answers_[target].declaredLength = declaredLength;
}

void LocalHttpServer::HoldBeforeHead(const std::string& target) {
  std::lock_guard guard(mutex_);
  answers_[target].holdBeforeHead = true;
}

void LocalHttpServer::HoldAfter(const std::string& target, std::size_t bodyBytes) {
  std::lock_guard guard(mutex_);
  answers_[target].holdAfter = bodyBytes;
}

void LocalHttpServer::WaitUntilHeld() {
  std::unique_lock lock(mutex_);
  // held_ is never reset, so after the first held answer this returns at once.
  latchChanged_.wait(lock, [this] { return held_; });
}

void LocalHttpServer::Release() {
  std::lock_guard guard(mutex_);
  released_ = true;
  latchChanged_.notify_all();
}

void LocalHttpServer::WaitAtLatch() {
  std::unique_lock lock(mutex_);
  held_ = true;
  latchChanged_.notify_all();
  // Waiting gives up the mutex, so the test can still call Release. Once released_ is set, later
  // holds pass straight through.
  latchChanged_.wait(lock, [this] { return released_; });
}

std::string LocalHttpServer::LastUserAgent() {
  std::lock_guard guard(mutex_);
  return lastUserAgent_;
}

std::string LocalHttpServer::LastTarget() {
  std::lock_guard guard(mutex_);
  return targets_.empty() ? std::string() : targets_.back();
}

std::vector<std::string> LocalHttpServer::Targets() {
  std::lock_guard guard(mutex_);
  return targets_;
}

int LocalHttpServer::RefusingPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd); // bound, never listened on, closed: the port refuses
  return ntohs(address.sin_port);
}

void LocalHttpServer::Loop() {
  for (;;) {
    pollfd waits[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    if (::poll(waits, 2, -1) < 0)
      continue;
    // Looked at before the listener, so a stop goes ahead of a client that is also waiting.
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
  // The head may arrive in pieces; the blank line marks its end. A body after it is not waited
  // for.
  while (request.find("\r\n\r\n") == std::string::npos) {
    const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
    if (n <= 0)
      return; // the connection manager only checks that the server can be reached
    request.append(buffer, static_cast<std::size_t>(n));
  }
  const std::size_t firstSpace = request.find(' ');
  const std::size_t secondSpace = request.find(' ', firstSpace + 1);
  // For "GET /a HTTP/1.0" the spaces are at 3 and 6, which gives two characters from 4: "/a".
  const std::string target = request.substr(firstSpace + 1, secondSpace - firstSpace - 1);
  std::string agent;
  if (const std::size_t at = request.find("User-Agent: "); at != std::string::npos)
    agent = request.substr(at + 12, request.find("\r\n", at) - at - 12);
  Answer answer;
  {
    // The answer is copied so that the lock ends with this block; WaitAtLatch takes the mutex
    // itself and would otherwise deadlock.
    std::lock_guard guard(mutex_);
    targets_.push_back(target);
    lastUserAgent_ = agent;
    if (auto it = answers_.find(target); it != answers_.end())
      answer = it->second;
    else
      answer = Answer{404, "not found", 9};
  }
  if (answer.holdBeforeHead)
    WaitAtLatch();
  const std::string head = "HTTP/1.0 " + std::to_string(answer.status) + " " + Reason(answer.status) +
                           "\r\nContent-Length: " + std::to_string(answer.declaredLength) + "\r\n\r\n";
  // kNoHold is the largest size_t, so without a hold this is the whole body. With a hold after 4
  // of 10 bytes, 4 go out now and 6 after the latch.
  const std::size_t first = std::min(answer.holdAfter, answer.body.size());
  const std::string opening = head + answer.body.substr(0, first);
  if (!SendAll(client, opening.data(), opening.size()))
    return;
  if (answer.holdAfter == kNoHold)
    return;
  WaitAtLatch();
  // The client may have hung up meanwhile; the test judges what it received.
  static_cast<void>(SendAll(client, answer.body.data() + first, answer.body.size() - first));
}

} // namespace verbalyn::testing
