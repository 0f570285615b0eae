/*
 * Checks HttpTestServer from the outside, over real loopback sockets, so that status lines,
 * headers and connection handling are tested as a client meets them. Get builds a plain request,
 * Exchange sends it and collects the raw answer, and StatusLine and Body cut out the part a test
 * compares. The later tests cover delayed answers: they set a run time by hand, wait until the
 * server reports an answer as held, and then move the time on. That wait comes before the time
 * moves, because an answer's due time counts from the run time at which its request was taken.
 */
#include "engine/net/http_test_server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using engine::HttpTestServer;
using namespace std::chrono_literals;

// Sends `request` as it stands and reads the answer until the server closes the connection.
std::string Exchange(const HttpTestServer& server, const std::string& request) {
    // The text returned on failure has no line break, so StatusLine gives it back whole and the
    // failed comparison shows it.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return "socket failed";
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(server.Port());
    std::string answer;
    // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE that
    // would end the test process. A failed connect or a short send leaves the answer empty.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
        char buffer[4096];
        // One recv may return any part of the answer, so pieces are joined until recv gives 0
        // (closed) or a negative value (error). A server that kept the connection open would block
        // this loop.
        for (ssize_t got; (got = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
            answer.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return answer;
}

std::string Get(const HttpTestServer& server, const std::string& target,
                const std::string& version = "HTTP/1.1") {
    return Exchange(server, "GET " + target + " " + version + "\r\nHost: 127.0.0.1\r\n\r\n");
}

std::string StatusLine(const std::string& answer) {
    // Without a line break find gives npos, and substr then returns the whole text.
    return answer.substr(0, answer.find("\r\n"));
}

std::string Body(const std::string& answer) {
    const auto end = answer.find("\r\n\r\n");
    // Skips the four characters of the blank line. An answer whose headers never end gives an
    // empty body, the same as one with no content.
    return end == std::string::npos ? "" : answer.substr(end + 4);
}

// Waits (a bounded while) for the server to have read a request and held back its answer.
bool WaitUntilHeld(const HttpTestServer& server, int held) {
    // At most 1000 waits of 5 ms, so about 5 seconds before a missing answer fails the test.
    for (int i = 0; i < 1000 && server.HeldAnswers() != held; ++i)
        std::this_thread::sleep_for(5ms);
    // Asks once more, so a change during the last sleep still counts.
    return server.HeldAnswers() == held;
}

TEST(HttpTestServer, BaseUrlNamesTheLoopbackPortWithoutTrailingSlash) {
    HttpTestServer server;
    // The server picks its own port and already has it when the constructor returns.
    EXPECT_NE(server.Port(), 0);
    EXPECT_EQ(server.BaseUrl(), "http://127.0.0.1:" + std::to_string(server.Port()));
}

TEST(HttpTestServer, AnswersRoutesWithStatusTypeAndLength) {
    HttpTestServer server;
    server.Route("/feed.xml", 200, "<ads/>", "application/xml");
    for (const char* version : {"HTTP/1.1", "HTTP/1.0"}) {
        const std::string answer = Get(server, "/feed.xml", version);
        // The answer's version is the server's own: a request in HTTP/1.0 is answered with
        // HTTP/1.1 too.
        EXPECT_EQ(StatusLine(answer), "HTTP/1.1 200 OK") << version;
        EXPECT_NE(answer.find("Content-Type: application/xml\r\n"), std::string::npos) << version;
        // "<ads/>" is 6 bytes long.
        EXPECT_NE(answer.find("Content-Length: 6\r\n"), std::string::npos) << version;
        EXPECT_NE(answer.find("Connection: close\r\n"), std::string::npos) << version;
        EXPECT_EQ(Body(answer), "<ads/>") << version;
    }
    EXPECT_EQ(server.RequestCount("/feed.xml"), 2);
}

TEST(HttpTestServer, StatusLinesUseStandardReasonPhrases) {
    HttpTestServer server;
    server.Route("/a", 500, "");
    server.Route("/b", 302, "");
    server.Route("/c", 204, "");
    EXPECT_EQ(StatusLine(Get(server, "/a")), "HTTP/1.1 500 Internal Server Error");
    EXPECT_EQ(StatusLine(Get(server, "/b")), "HTTP/1.1 302 Found");
    EXPECT_EQ(StatusLine(Get(server, "/c")), "HTTP/1.1 204 No Content");
    EXPECT_EQ(StatusLine(Get(server, "/unrouted")), "HTTP/1.1 404 Not Found");
}

TEST(HttpTestServer, MatchesThePathWithoutItsQuery) {
    HttpTestServer server;
    server.Route("/feed.xml", 200, "feed");
    // The query is cut off before the lookup, and the request is counted under the bare path.
    EXPECT_EQ(Body(Get(server, "/feed.xml?t=123")), "feed");
    EXPECT_EQ(server.RequestCount("/feed.xml"), 1);
}

TEST(HttpTestServer, RefusesOtherMethodsAndBrokenRequests) {
    HttpTestServer server;
    server.Route("/feed.xml", 200, "feed");
    // The method is refused although the path has a route, so 405 and not 404 is expected.
    EXPECT_EQ(StatusLine(Exchange(server, "POST /feed.xml HTTP/1.1\r\nContent-Length: 0\r\n\r\n")),
              "HTTP/1.1 405 Method Not Allowed");
    // The first request lacks its version and the second names an unknown protocol; both are
    // refused before the route matters.
    EXPECT_EQ(StatusLine(Exchange(server, "GET /feed.xml\r\n\r\n")), "HTTP/1.1 400 Bad Request");
    EXPECT_EQ(StatusLine(Exchange(server, "GET /feed.xml SPDY/3\r\n\r\n")), "HTTP/1.1 400 Bad Request");
    // The header has 70000 characters and no ending, so the server must give up on size alone
    // rather than wait for the blank line.
    EXPECT_EQ(StatusLine(Exchange(server, "GET /feed.xml HTTP/1.1\r\nX: " + std::string(70000, 'a'))),
              "HTTP/1.1 431 Request Header Fields Too Large");
}

TEST(HttpTestServer, RoutesChangeAndClear) {
    HttpTestServer server;
    server.Route("/doc", 200, "first");
    EXPECT_EQ(Body(Get(server, "/doc")), "first");
    server.Route("/doc", 500, "second");
    EXPECT_EQ(StatusLine(Get(server, "/doc")), "HTTP/1.1 500 Internal Server Error");
    server.Clear();
    EXPECT_EQ(StatusLine(Get(server, "/doc")), "HTTP/1.1 404 Not Found");
    // Two requests came before Clear and one after it. A count of 1 shows that Clear forgets the
    // old ones and that a request answered with 404 is counted as well.
    EXPECT_EQ(server.RequestCount("/doc"), 1);
}

TEST(HttpTestServer, ExpandsBaseUrlTokens) {
    // Only the exact token is replaced: an unclosed one stays as it is, and in "$${HTTP}}" the
    // outer dollar sign and brace are kept.
    const struct {
        const char* Text;
        const char* Expanded;
    } cases[] = {
        {"", ""},
        {"no token", "no token"},
        {"${HTTP}/a.png", "http://h:1/a.png"},
        {"<a>${HTTP}/1</a><b>${HTTP}/2</b>", "<a>http://h:1/1</a><b>http://h:1/2</b>"},
        {"${HTTP", "${HTTP"},
        {"$${HTTP}}", "$http://h:1}"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HttpTestServer::ExpandBaseUrl(c.Text, "http://h:1"), c.Expanded) << c.Text;
}

TEST(HttpTestServer, RouteFileExpandsTokensInXmlFilesOnly) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("haulage-server-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The stream is a temporary, so the file is written and closed at the end of the statement,
    // before RouteFile reads it.
    std::ofstream(dir / "feed.xml") << "<ad><adimagelink>${HTTP}/icon.png</adimagelink></ad>";
    std::ofstream(dir / "note.txt") << "${HTTP}";
    HttpTestServer server;
    server.RouteFile("/feed.xml", 200, dir / "feed.xml");
    server.RouteFile("/note.txt", 200, dir / "note.txt");
    const std::string feed = Get(server, "/feed.xml");
    EXPECT_EQ(Body(feed), "<ad><adimagelink>" + server.BaseUrl() + "/icon.png</adimagelink></ad>");
    EXPECT_NE(feed.find("Content-Type: application/xml\r\n"), std::string::npos);
    EXPECT_EQ(Body(Get(server, "/note.txt")), "${HTTP}");
    // A missing file fails when the route is set, not later when it is requested.
    EXPECT_THROW(server.RouteFile("/none", 200, dir / "none.xml"), std::runtime_error);
    fs::remove_all(dir);
}

// Once the run's time is given, a delayed answer waits for that time, not for the wall clock's, goes
// as soon as the time reaches it, and a time that goes back changes nothing.
TEST(HttpTestServer, DelaysOnTheRunTimeWaitForTheRunNotTheWallClock) {
    HttpTestServer server;
    server.Route("/slow", 200, "late");
    server.Delay("/slow", 60);
    server.SetRunTime(10);
    EXPECT_EQ(server.HeldAnswers(), 0);
    // Get blocks until the answer comes, so it needs its own thread. The future is declared after
    // the server and waits for that thread when destroyed, so the server outlives the request even
    // if an assertion ends the test early.
    std::future<std::string> first = std::async(std::launch::async, [&] { return Get(server, "/slow"); });
    ASSERT_TRUE(WaitUntilHeld(server, 1));
    EXPECT_EQ(first.wait_for(200ms), std::future_status::timeout) << "answered on the wall clock";
    // The request was taken at run time 10 with a delay of 60, so it is due at 70: 69.9 must still
    // hold it.
    server.SetRunTime(69.9);
    EXPECT_EQ(server.HeldAnswers(), 1);
    EXPECT_EQ(first.wait_for(50ms), std::future_status::timeout) << "answered before its time";
    server.SetRunTime(70);
    EXPECT_EQ(server.HeldAnswers(), 0);
    ASSERT_EQ(first.wait_for(30s), std::future_status::ready) << "a due answer was never sent";
    EXPECT_EQ(Body(first.get()), "late");

    // The run time stays at 70, so the second answer is due at 130. Had 3 been accepted, it would
    // be due at 63 and 129.9 would release it.
    server.SetRunTime(3);
    std::future<std::string> second = std::async(std::launch::async, [&] { return Get(server, "/slow"); });
    ASSERT_TRUE(WaitUntilHeld(server, 1));
    server.SetRunTime(129.9);
    EXPECT_EQ(server.HeldAnswers(), 1) << "the delay counted from a time that went back";
    server.SetRunTime(130);
    ASSERT_EQ(second.wait_for(30s), std::future_status::ready);
    EXPECT_EQ(Body(second.get()), "late");
    EXPECT_EQ(server.RequestCount("/slow"), 2);
}

// A client that gives up while its answer waits for the run's time leaves nothing held, so a run
// started again is not taken to be waiting for it.
TEST(HttpTestServer, AClientThatGoesAwayLeavesNoAnswerHeld) {
    // Opens the socket by hand because Exchange would wait for the answer, while here the client
    // must leave without reading it.
    HttpTestServer server;
    server.Route("/slow", 200, "late");
    server.Delay("/slow", 60);
    server.SetRunTime(0);
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(server.Port());
    const std::string request = "GET /slow HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::send(fd, request.data(), request.size(), MSG_NOSIGNAL), static_cast<ssize_t>(request.size()));
    ASSERT_TRUE(WaitUntilHeld(server, 1));
    ::close(fd);
    // The run time stays at 0 and the wait is far shorter than the 60 second delay, so only the
    // closed connection can bring the count down.
    EXPECT_TRUE(WaitUntilHeld(server, 0)) << "the answer still counts as held";
}

// A run whose main loop blocks on the download gives no more time: its answer still comes once the
// delay has passed on the wall clock, as a real server's would, and the run is not stuck for ever.
TEST(HttpTestServer, AnAnswerHeldOnTheRunTimeStillGoesAfterItsDelayOfWallTime) {
    HttpTestServer server;
    server.Route("/slow", 200, "late");
    server.Delay("/slow", 0.2);
    server.SetRunTime(0);
    // This thread is blocked in Get and cannot move the run time, so the 0.2 seconds must pass on
    // the wall clock.
    EXPECT_EQ(Body(Get(server, "/slow")), "late");
    EXPECT_EQ(server.HeldAnswers(), 0);
}

// Answers without a delay, and a server never given the run's time, keep the wall clock.
TEST(HttpTestServer, OnlyDelayedAnswersWaitForTheRunTime) {
    HttpTestServer server;
    server.Route("/now", 200, "now");
    server.Route("/soon", 200, "soon");
    server.Delay("/soon", 0.05);
    // SetRunTime has not been called yet, so the delay of 0.05 seconds runs on the wall clock.
    EXPECT_EQ(Body(Get(server, "/soon")), "soon") << "a wall-clock delay never ended";
    server.SetRunTime(0);
    EXPECT_EQ(Body(Get(server, "/now")), "now");
    EXPECT_EQ(server.HeldAnswers(), 0);
}

}  // namespace
