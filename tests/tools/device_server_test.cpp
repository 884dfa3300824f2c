// The device server against a headless device with the notes application: keys and typing reach
// the text, a request the page would never send is refused whole and changes nothing, the screen
// comes as numbered RGBA frames, the download folder serves the catalogue and its files, and
// slow clients and long polls leave typing answered.
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>

#include "tests/platform/device_fixture.h"
#include "tools/device/device_server.h"
#include "tools/device/dictionary_catalogue.h"
#include "tools/device/frame_watch.h"
#include "tools/device/notes_app.h"
#include "tools/device/server_load.h"

namespace verbalyn::testing {
namespace {

constexpr const char* kForm = "application/x-www-form-urlencoded";

class DeviceServerTest : public DeviceTest {
protected:
  void SetUp() override {
    std::ofstream(dictionaries_.path() + "/french.vld", std::ios::binary) << "VLD\x01\x02";
    catalogue_ = std::make_unique<tools::DictionaryCatalogue>(dictionaries_.path());
    ASSERT_TRUE(notes_.Start());
    frames_ = std::make_unique<tools::FrameWatch>();
    server_ = std::make_unique<tools::DeviceServer>(notes_, *frames_, *catalogue_);
    port_ = server_->Bind(0);
    ASSERT_NE(port_, 0);
    server_->Start();
    client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
  }
  void TearDown() override {
    server_->Stop();
    notes_.Stop();
  }

  int Post(const std::string& path, const std::string& body, const char* type = kForm) {
    const auto answer = client_->Post(path.c_str(), body, type);
    return answer ? answer->status : -1;
  }
  std::string Get(const std::string& path, int expectedStatus = 200) {
    const auto answer = client_->Get(path.c_str());
    EXPECT_TRUE(answer) << path;
    if (!answer)
      return {};
    EXPECT_EQ(answer->status, expectedStatus) << path;
    return answer->body;
  }
  // Sends `request` as it stands on a connection of its own; what the server answers before it
  // closes the connection, or before `patience` runs out.
  std::string Exchange(const std::string& request, std::chrono::seconds patience = std::chrono::seconds(2)) {
    const int sock = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port_));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    timeval wait{static_cast<time_t>(patience.count()), 0};
    setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait));
    std::string answer;
    if (connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        send(sock, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
      char buffer[4096];
      for (ssize_t got; (got = recv(sock, buffer, sizeof(buffer), 0)) > 0;)
        answer.append(buffer, static_cast<std::size_t>(got));
    }
    close(sock);
    return answer;
  }
  std::string OwnHost() const { return "Host: 127.0.0.1:" + std::to_string(port_) + "\r\n"; }
  static bool Held(BYTE vk) { return (GetAsyncKeyState(vk) & KEY_DOWN_BIT) != 0; }

  TempDir dictionaries_;
  std::unique_ptr<tools::DictionaryCatalogue> catalogue_;
  tools::NotesApplication notes_;
  std::unique_ptr<tools::FrameWatch> frames_;
  std::unique_ptr<tools::DeviceServer> server_;
  std::unique_ptr<httplib::Client> client_;
  int port_ = 0;
};

TEST_F(DeviceServerTest, KeysAndTypingReachTheNotes) {
  EXPECT_EQ(Post("/type", "text=Hello+w%C3%B6rld"), 204);
  EXPECT_EQ(Post("/key", "key=back"), 204); // pressed and let go: the phone's Back deletes in text
  EXPECT_EQ(Post("/key", "key=7&action=press"), 204);
  EXPECT_EQ(Get("/text"), "Hello w\xC3\xB6rl"
                          "7");

  EXPECT_EQ(Post("/key", "key=action&action=down"), 204);
  EXPECT_TRUE(Held(VK_RETURN));
  EXPECT_EQ(Post("/key", "key=action&action=up"), 204);
  EXPECT_FALSE(Held(VK_RETURN));
  EXPECT_EQ(Get("/text"), "Hello w\xC3\xB6rl"
                          "7\r\n");
  EXPECT_NE(Get("/windows")
                .find("Edit id=100 \"Hello w\xC3\xB6rl"
                      "7\\r\\n\" sel=13,13 focus"),
            std::string::npos);
}

TEST_F(DeviceServerTest, BadRequestsAreRefusedWholeAndChangeNothing) {
  struct Case {
    const char* path;
    std::string body;
    const char* type;
  };
  const Case cases[] = {
      {"/key", "key=5&action=hold", kForm},
      {"/key", "key=5&action=press&repeat=2", kForm},
      {"/key", "key=five", kForm},
      {"/key", "action=press", kForm},
      {"/key", "key=5&key=5", kForm},
      {"/key", "key=%G5", kForm},
      {"/key", "key=5%", kForm},
      {"/key", "key5", kForm},
      {"/key", "key=5&", kForm},
      {"/key", "Key=5", kForm},
      {"/key", "", kForm},
      {"/key", "{\"key\":\"action\",\"action\":\"down\"}", "application/json"},
      {"/key", "key=action&action=down", "text/plain"},
      {"/type", "text=%FF", kForm},
      {"/type", "text=%ED%A0%80", kForm}, // a surrogate half
      {"/type", "text=", kForm},
      {"/type", "text=a&text=b", kForm},
      {"/type", "words=abc", kForm},
      {"/type", "text=ab&key=5", kForm},
      {"/type", "text=" + std::string(1025, 'a'), kForm},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Post(c.path, c.body, c.type), 400) << c.path << " " << c.body;
  Get("/frame?after=soon", 400);
  Get("/frame?after=", 400);

  EXPECT_FALSE(Held(VK_RETURN));
  EXPECT_FALSE(Held('5'));
  EXPECT_EQ(Post("/type", "text=ok"), 204);
  EXPECT_EQ(Get("/text"), "ok"); // nothing before it was typed
}

TEST_F(DeviceServerTest, OnlyTheOwnPageMayAsk) {
  const std::string own = "http://127.0.0.1:" + std::to_string(port_);
  struct Case {
    const char* host; // empty: the client's own
    const char* origin;
    int status;
  };
  const Case cases[] = {
      {"", "", 204},     {"", own.c_str(), 204},    {"", "http://evil.example", 403},
      {"", "null", 403}, {"evil.example", "", 403}, {"127.0.0.1:1", "", 403},
  };
  for (const Case& c : cases) {
    httplib::Headers headers;
    if (*c.host)
      headers.emplace("Host", c.host);
    if (*c.origin)
      headers.emplace("Origin", c.origin);
    const auto answer = client_->Post("/type", headers, "text=x", kForm);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, c.status) << c.host << " " << c.origin;
  }
  httplib::Headers rebound{{"Host", "rebound.example:" + std::to_string(port_)}};
  const auto read = client_->Get("/text", rebound);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->status, 403);
  EXPECT_EQ(Get("/text"), "xx");
}

// A request whose length or host is in doubt is answered at once (not when the client gives up),
// and what it carries is not typed.
TEST_F(DeviceServerTest, DoubtfulFramingIsRefusedAtOnce) {
  const std::string post = "POST /type HTTP/1.1\r\nContent-Type: application/x-www-form-urlencoded\r\n";
  const std::string requests[] = {
      post + OwnHost() + "Content-Length: -1\r\n\r\ntext=x",
      post + OwnHost() + "\r\ntext=x",
      post + OwnHost() + "Content-Length: 6\r\nContent-Length: 6\r\n\r\ntext=x",
      post + OwnHost() + "Content-Length: +6\r\n\r\ntext=x",
      post + OwnHost() + "Content-Length: 99999999999999999999\r\n\r\ntext=x",
      post + OwnHost() + "Content-Length: 70000\r\n\r\ntext=x",
      post + OwnHost() + "Transfer-Encoding: chunked\r\n\r\n6\r\ntext=x\r\n0\r\n\r\n",
      post + OwnHost() + "Host: rebound.example\r\nContent-Length: 6\r\n\r\ntext=x",
      "GET /text HTTP/1.1\r\n" + OwnHost() + "Host: rebound.example\r\n\r\n",
  };
  for (const std::string& request : requests) {
    const auto start = std::chrono::steady_clock::now();
    const std::string answer = Exchange(request);
    EXPECT_EQ(answer.substr(0, 12), "HTTP/1.1 400") << request;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << request;
  }
  EXPECT_EQ(Get("/text"), "");
}

// With the server's workers sought by pollers and by clients that send a byte now and then,
// typing is still answered, soon, and the slow clients are cut off at their deadline.
TEST_F(DeviceServerTest, SlowClientsAndLongPollsLeaveTypingAnswered) {
  tools::LoadShape shape;
  shape.pollers = 50;
  shape.slowClients = 20;
  shape.slowByteEvery = std::chrono::milliseconds(300);
  tools::ServerLoad load(port_, shape);
  // Long enough for the slow clients' deadline to pass.
  const tools::TypingTimes typing =
      tools::TimeTyping(port_, std::chrono::milliseconds(4000), std::chrono::seconds(5));
  EXPECT_EQ(typing.failed, 0);
  EXPECT_GT(typing.answered, 20);
  EXPECT_LT(typing.p99Ms, 1000.0); // generous: the benchmark measures the real figure
  EXPECT_GT(load.Frames(), 0u);
  EXPECT_GE(load.SlowClientsCut(), 20u);
}

TEST_F(DeviceServerTest, TheScreenComesAsNumberedRgbaFrames) {
  const auto first = client_->Get("/frame");
  ASSERT_TRUE(first);
  ASSERT_EQ(first->body.size(), 240u * 320u * 4u);
  const auto pixel = [&](const std::string& frame, int x, int y) {
    const std::size_t at = static_cast<std::size_t>(y * 240 + x) * 4;
    return std::string(frame, at, 4);
  };
  EXPECT_EQ(pixel(first->body, 120, 100), std::string("\xFF\xFF\xFF\xFF", 4)); // the text
  EXPECT_EQ(pixel(first->body, 2, 318), std::string("\x40\x40\x40\xFF", 4));   // the bar below it
  const std::string number = first->get_header_value("X-Frame");
  ASSERT_FALSE(number.empty());

  EXPECT_EQ(Post("/type", "text=x"), 204);
  const auto next = client_->Get(("/frame?after=" + number).c_str());
  ASSERT_TRUE(next);
  EXPECT_EQ(next->status, 200);
  EXPECT_GT(std::stoull(next->get_header_value("X-Frame")), std::stoull(number));
  EXPECT_NE(next->body, first->body);
}

TEST_F(DeviceServerTest, TheDownloadFolderServesTheCatalogueAndItsFiles) {
  EXPECT_EQ(Get("/install/verbalyn/dictionaries.txt"), "dictlist\r\nFrench,5,french.vld\r\n");
  EXPECT_EQ(Get("/install/verbalyn/french.vld"), "VLD\x01\x02");
  Get("/install/verbalyn/german.vld", 404); // not built
  Get("/install/verbalyn/..%2Ffrench.vld", 404);
  Get("/install/french.vld", 404);
}

TEST_F(DeviceServerTest, ThePageHoldsTheScreenAndTheKeypad) {
  const std::string page = Get("/");
  EXPECT_NE(page.find("<canvas id=\"screen\" width=\"240\" height=\"320\""), std::string::npos);
  for (const char* key :
       {"soft1", "soft2", "action", "back", "up", "down", "left", "right", "volup", "voldown", "0", "9"})
    EXPECT_NE(page.find(std::string("data-key=\"") + key + "\""), std::string::npos) << key;
}

} // namespace
} // namespace verbalyn::testing
