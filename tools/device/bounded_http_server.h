// An HTTP server (cpp-httplib's routing) whose connections cannot hold a worker for long: each
// request must arrive whole, headers and body, within a deadline, however slowly its bytes come,
// and each answer must be taken within another; an idle connection is let go after a while.
#pragma once

#include <httplib.h>

#include <chrono>

namespace verbalyn::tools {

struct ConnectionLimits {
  // From the connection's start, or from the first byte of a later request, to its last byte.
  std::chrono::milliseconds requestDeadline{3000};
  // From an answer's first byte to its last.
  std::chrono::milliseconds answerDeadline{5000};
  // How long a connection may wait, idle, for its next request.
  std::chrono::milliseconds idlePatience{2000};
  int requestsPerConnection = 100;
};

class BoundedHttpServer : public httplib::Server {
public:
  // `workers` threads serve the connections, one each while it lasts.
  BoundedHttpServer(int workers, ConnectionLimits limits);

  // Binds 127.0.0.1:`port` (0: a free port): the port, or 0 when it cannot be had. The queue of
  // connections not yet accepted is made long enough for a burst of them.
  int BindLoopback(int port);

  // Called from a handler (or the pre-routing handler): the connection is closed once this
  // request is answered, as it must be when the request's body was left unread.
  static void CloseAfterAnswer();

private:
  bool process_and_close_socket(socket_t sock) override;

  ConnectionLimits limits_;
};

} // namespace verbalyn::tools
