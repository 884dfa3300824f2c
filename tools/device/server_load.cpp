// The load's clients: non-blocking sockets driven by poll() from one thread.
#include "tools/device/server_load.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

namespace verbalyn::tools {
namespace {

using Clock = std::chrono::steady_clock;

// Drives many HTTP clients over loopback from one thread and, separately, times single typing
// requests. Run gives each Client a socket and a request, then loops: it chooses the events to
// wait for, polls, sends what is due and reads what has come. A complete answer leads a poller to
// ask again, on the same connection or a new one; a slow client reconnects when the server ends
// it. The counters and the stop flag are atomic because other threads use them while Run works.
int Connect(int port) {
  const int sock = socket(AF_INET, SOCK_STREAM, 0);
  if (sock < 0)
    return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
    close(sock);
    return -1;
  }
  fcntl(sock, F_SETFL, O_NONBLOCK);
  return sock;
}

// One client's connection: what it still has to send, and what it has been answered so far.
struct Client {
  bool slow = false;
  int sock = -1;
  std::string out;
  std::size_t sent = 0;
  std::string in;
  std::uint64_t seen = 0;     // a poller's last frame
  Clock::time_point nextSend; // a slow client's next byte, a poller's next request after a 503
};

// The value of header `name` (with its colon, as the server spells it) in `head`, or empty.
std::string HeaderValue(const std::string& head, const std::string& name) {
  // The CR LF in front ties the match to the start of a line, so the same words inside another
  // header's value are not taken.
  const std::size_t at = head.find("\r\n" + name);
  if (at == std::string::npos)
    return {};
  const std::size_t from = at + 2 + name.size();
  // The last header has no CR LF after it, because the head is cut before the blank line; find
  // then gives npos, and the huge count makes substr run to the end.
  return head.substr(from, head.find("\r\n", from) - from);
}

} // namespace

ServerLoad::ServerLoad(int port, LoadShape shape) {
  thread_ = std::thread([this, port, shape] { Run(port, shape); });
}

ServerLoad::~ServerLoad() {
  // Run tests the flag once a round, and poll holds a round for at most 10 ms when nothing
  // happens. The join keeps the counters alive until Run has finished with them.
  stopping_ = true;
  thread_.join();
}

void ServerLoad::Run(int port, LoadShape shape) {
  const std::string host = "Host: 127.0.0.1:" + std::to_string(port) + "\r\n";
  std::vector<Client> clients(static_cast<std::size_t>(shape.pollers + shape.slowClients));
  const auto start = Clock::now();
  const auto ask = [&](Client& client) {
    client.in.clear();
    client.sent = 0;
    if (client.slow) {
      client.out = "GET /text HTTP/1.1\r\n" + host + "X-Slow: ";
    } else {
      client.out = "GET /frame?after=" + std::to_string(client.seen) + " HTTP/1.1\r\n" + host + "\r\n";
    }
  };
  const auto reconnect = [&](Client& client) {
    if (client.sock >= 0)
      close(client.sock);
    client.sock = Connect(port);
    ask(client);
  };
  for (std::size_t i = 0; i < clients.size(); ++i) {
    Client& client = clients[i];
    // Pollers take the first places: with the default shape clients 0 to 49 poll and 50 to 69 are
    // slow. Client 50 may first send 500 * 50 / 70 = 357 ms after the start.
    client.slow = i >= static_cast<std::size_t>(shape.pollers);
    // The slow clients' bytes are spread over their interval.
    client.nextSend = start + shape.slowByteEvery * static_cast<int>(i) / static_cast<int>(clients.size());
    reconnect(client);
  }

  std::vector<pollfd> ready(clients.size());
  while (!stopping_) {
    const auto now = Clock::now();
    for (std::size_t i = 0; i < clients.size(); ++i) {
      Client& client = clients[i];
      const bool due = now >= client.nextSend;
      const bool sending = client.sent < client.out.size() || client.slow;
      // POLLOUT is asked for only when there is something to send and its time has come. An idle
      // connection is usually writable, so asking for it on every round would make poll return at
      // once and the loop spin. A client without a connection has socket -1, which poll ignores.
      ready[i] = {client.sock, static_cast<short>(POLLIN | (due && sending ? POLLOUT : 0)), 0};
    }
    poll(ready.data(), ready.size(), 10);
    for (std::size_t i = 0; i < clients.size(); ++i) {
      Client& client = clients[i];
      // A connection that could not be made is tried again once a round, after poll has had its
      // wait.
      if (client.sock < 0) {
        reconnect(client);
        continue;
      }
      if (ready[i].revents & POLLOUT) {
        if (client.slow) {
          // One byte now, the next after the interval; the header never ends.
          const char byte = client.sent < client.out.size() ? client.out[client.sent] : 'a';
          if (send(client.sock, &byte, 1, MSG_NOSIGNAL) == 1)
            ++client.sent;
          client.nextSend = Clock::now() + shape.slowByteEvery;
        } else {
          // The socket does not block, so send may take only part of the request; sent marks where
          // the next round goes on.
          const ssize_t sent = send(client.sock, client.out.data() + client.sent,
                                    client.out.size() - client.sent, MSG_NOSIGNAL);
          if (sent > 0)
            client.sent += static_cast<std::size_t>(sent);
        }
      }
      if (!(ready[i].revents & (POLLIN | POLLHUP | POLLERR)))
        continue;
      char buffer[65536];
      const ssize_t got = recv(client.sock, buffer, sizeof(buffer), 0);
      if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        continue;
      if (client.slow || got <= 0) {
        // Whatever a slow client hears is the server ending it.
        if (client.slow)
          ++slowCut_;
        reconnect(client);
        continue;
      }
      client.in.append(buffer, static_cast<std::size_t>(got));
      const std::size_t headEnd = client.in.find("\r\n\r\n");
      if (headEnd == std::string::npos)
        continue;
      const std::string head = client.in.substr(0, headEnd);
      const std::string length = HeaderValue(head, "Content-Length: ");
      // An answer can arrive in pieces, so nothing is counted until the body is whole. With the
      // head ending at 100 and a length of 5, 100 + 4 + 5 = 109 bytes are needed, the 4 being the
      // blank line's.
      if (client.in.size() < headEnd + 4 + (length.empty() ? 0 : std::stoul(length)))
        continue;
      const std::string frame = HeaderValue(head, "X-Frame: ");
      if (head.rfind("HTTP/1.1 200", 0) == 0)
        ++frames_;
      // seen survives a reconnect, so the next request asks for the frame after this one; an
      // answer without the header leaves it as it was.
      if (!frame.empty())
        client.seen = std::stoull(frame);
      if (head.rfind("HTTP/1.1 503", 0) == 0)
        client.nextSend = Clock::now() + std::chrono::seconds(1); // as Retry-After asks
      if (HeaderValue(head, "Connection: ") == "close")
        reconnect(client);
      else
        ask(client);
    }
  }
  for (Client& client : clients)
    if (client.sock >= 0)
      close(client.sock);
}

TypingTimes TimeTyping(int port, std::chrono::milliseconds duration, std::chrono::milliseconds patience) {
  httplib::Client client("127.0.0.1", port);
  client.set_keep_alive(true);
  client.set_tcp_nodelay(true); // the header and the body go out as written, as a browser sends them
  client.set_connection_timeout(patience);
  client.set_read_timeout(patience);
  client.set_write_timeout(patience);
  std::vector<double> times;
  TypingTimes result;
  const auto start = Clock::now();
  while (Clock::now() - start < duration) {
    const auto before = Clock::now();
    const auto answer = client.Post("/type", "text=a", "application/x-www-form-urlencoded");
    const std::chrono::duration<double, std::milli> took = Clock::now() - before;
    // Failed requests are timed too, so a request that ran out of patience shows in the
    // percentiles and the maximum.
    times.push_back(took.count());
    if (answer && answer->status == 204)
      ++result.answered;
    else
      ++result.failed;
  }
  const std::chrono::duration<double> elapsed = Clock::now() - start;
  std::sort(times.begin(), times.end());
  const auto at = [&](double share) {
    // The share picks a place in the sorted times: of 150 times, 0.99 gives 148.5, cut to index
    // 148, the second largest.
    return times[std::min(times.size() - 1,
                          static_cast<std::size_t>(share * static_cast<double>(times.size())))];
  };
  result.perSecond = static_cast<double>(times.size()) / elapsed.count();
  result.p50Ms = at(0.50);
  result.p99Ms = at(0.99);
  result.maxMs = times.back();
  return result;
}

} // namespace verbalyn::tools
