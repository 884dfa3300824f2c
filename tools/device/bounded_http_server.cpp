// The bounded server: cpp-httplib parses and routes each request, but reads and writes through a
// stream of our own that waits no longer than the request's deadline, so that a client sending a
// byte now and then cannot keep a worker (cpp-httplib's own timeout restarts at every byte).
#include "tools/device/bounded_http_server.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace verbalyn::tools {
namespace {

using Clock = std::chrono::steady_clock;

// How often a wait looks whether the server is being stopped.
constexpr auto kStopCheck = std::chrono::milliseconds(50);
// Connections that may wait to be accepted (cpp-httplib listens with room for 5).
constexpr int kAcceptBacklog = 128;

thread_local bool tCloseAfterAnswer = false;

void AddressOf(socket_t sock, bool peer, std::string& ip, int& port) {
  sockaddr_storage address{};
  socklen_t length = sizeof(address);
  auto* raw = reinterpret_cast<sockaddr*>(&address);
  if ((peer ? getpeername(sock, raw, &length) : getsockname(sock, raw, &length)) != 0)
    return;
  char host[NI_MAXHOST];
  char service[NI_MAXSERV];
  if (getnameinfo(raw, length, host, sizeof(host), service, sizeof(service),
                  NI_NUMERICHOST | NI_NUMERICSERV) != 0)
    return;
  ip = host;
  port = std::atoi(service);
}

// A connection's socket, read through a buffer, every wait ending at a deadline or when the
// server stops (its listening socket is gone).
class DeadlineStream final : public httplib::Stream {
public:
  DeadlineStream(socket_t sock, const std::atomic<socket_t>& listening,
                 std::chrono::milliseconds answerDeadline)
      : sock_(sock), listening_(listening), answerDeadline_(answerDeadline) {}

  void StartRequest(Clock::time_point deadline) {
    readDeadline_ = deadline;
    answering_ = false;
  }
  bool HasBuffered() const { return begin_ != end_; }

  // Whether the socket is ready for `events` before `deadline`.
  bool Wait(short events, Clock::time_point deadline) const {
    for (;;) {
      if (listening_ == INVALID_SOCKET)
        return false;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0)
        return false;
      pollfd ready{sock_, events, 0};
      const int found = poll(&ready, 1, static_cast<int>(std::min(left, kStopCheck).count()));
      if (found > 0)
        return true;
      if (found < 0 && errno != EINTR)
        return false;
    }
  }

  bool is_readable() const override { return HasBuffered() || Wait(POLLIN, readDeadline_); }
  bool is_writable() const override {
    return Wait(POLLOUT, answering_ ? writeDeadline_ : Clock::now() + answerDeadline_);
  }

  ssize_t read(char* ptr, size_t size) override {
    if (!HasBuffered()) {
      if (!Wait(POLLIN, readDeadline_))
        return -1;
      ssize_t got;
      do {
        got = recv(sock_, buffer_, sizeof(buffer_), 0);
      } while (got < 0 && errno == EINTR);
      if (got <= 0)
        return got;
      begin_ = 0;
      end_ = static_cast<std::size_t>(got);
    }
    const std::size_t count = std::min(size, end_ - begin_);
    std::memcpy(ptr, buffer_ + begin_, count);
    begin_ += count;
    return static_cast<ssize_t>(count);
  }

  ssize_t write(const char* ptr, size_t size) override {
    if (!answering_) {
      writeDeadline_ = Clock::now() + answerDeadline_;
      answering_ = true;
    }
    if (!Wait(POLLOUT, writeDeadline_))
      return -1;
    ssize_t sent;
    do {
      sent = send(sock_, ptr, size, MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    return sent;
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override { AddressOf(sock_, true, ip, port); }
  void get_local_ip_and_port(std::string& ip, int& port) const override { AddressOf(sock_, false, ip, port); }
  socket_t socket() const override { return sock_; }

private:
  socket_t sock_;
  const std::atomic<socket_t>& listening_;
  std::chrono::milliseconds answerDeadline_;
  Clock::time_point readDeadline_;
  Clock::time_point writeDeadline_;
  bool answering_ = false;
  char buffer_[4096];
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
};

} // namespace

BoundedHttpServer::BoundedHttpServer(int workers, ConnectionLimits limits) : limits_(limits) {
  new_task_queue = [workers] { return new httplib::ThreadPool(static_cast<std::size_t>(workers)); };
  // The library's own options add SO_REUSEPORT, with which a second phone on a port in use would
  // share it and take half its requests: only SO_REUSEADDR, so a port is free again at once after
  // a phone ends but never while one listens.
  set_socket_options([](socket_t sock) {
    const int on = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
  });
}

int BoundedHttpServer::BindLoopback(int port) {
  int bound = 0;
  if (port == 0)
    bound = std::max(0, bind_to_any_port("127.0.0.1"));
  else
    bound = bind_to_port("127.0.0.1", port) ? port : 0;
  // Listening again on a listening socket only lengthens its queue.
  if (bound != 0)
    ::listen(svr_sock_, kAcceptBacklog);
  return bound;
}

void BoundedHttpServer::CloseAfterAnswer() { tCloseAfterAnswer = true; }

bool BoundedHttpServer::process_and_close_socket(socket_t sock) {
  // Answers go out as soon as they are written, not after the client's acknowledgement.
  const int on = 1;
  setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
  DeadlineStream stream(sock, svr_sock_, limits_.answerDeadline);
  auto deadline = Clock::now() + limits_.requestDeadline;
  for (int served = 0; served < limits_.requestsPerConnection; ++served) {
    if (served > 0) {
      if (!stream.HasBuffered() && !stream.Wait(POLLIN, Clock::now() + limits_.idlePatience))
        break;
      deadline = Clock::now() + limits_.requestDeadline;
    }
    stream.StartRequest(deadline);
    tCloseAfterAnswer = false;
    bool closed = false;
    const bool last = served + 1 == limits_.requestsPerConnection;
    if (!process_request(stream, last, closed, nullptr) || closed || tCloseAfterAnswer)
      break;
  }
  // What the client sent and was not read is dropped before closing: a close with unread bytes
  // resets the connection, and the client could lose the answer with it.
  shutdown(sock, SHUT_WR);
  char unread[4096];
  while (recv(sock, unread, sizeof(unread), MSG_DONTWAIT) > 0) {
  }
  close(sock);
  return true;
}

} // namespace verbalyn::tools
