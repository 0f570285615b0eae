#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>

namespace engine {

// A small HTTP/1.1 server on 127.0.0.1 for tests and scenario scripts. It binds an ephemeral port and
// serves GET from its own thread, several connections at a time, each closed after its answer. A
// path without a route answers 404; other methods answer 405. Routes may change at any time from
// any thread. Not meant for anything but the loopback interface. A WebAssembly build under node has
// the same server in a worker thread of node's (web/library_node_http.js); in a browser it cannot
// start.
class HttpTestServer {
public:
    struct Response {
        int Status = 200;
        std::string Body;
        std::string ContentType = "application/octet-stream";
        std::string Location;    // sent as a Location header when not empty (redirects)
        bool SendLength = true;  // false: no Content-Length, the body ends when the connection closes
        // When not zero, the body is sent DripBytes at a time, one piece every DripSeconds of real
        // time after the head: a server that keeps a transfer alive without ever finishing it.
        std::size_t DripBytes = 0;
        double DripSeconds = 0;
    };

    // Throws std::runtime_error when no socket can be bound.
    HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;
    // Stops the thread; connections still open are dropped.
    ~HttpTestServer();

    // "http://127.0.0.1:PORT", without a trailing slash.
    [[nodiscard]] std::string BaseUrl() const;
    [[nodiscard]] std::uint16_t Port() const noexcept { return port_; }

    // GET `path` (the part of the target before any '?') answers `status` with `body`.
    void Route(std::string path, int status, std::string body, std::string contentType = "text/plain");
    void Route(std::string path, Response response);
    // GET `path` answers `status` with the file's bytes. In a file whose name ends in .xml every
    // "${HTTP}" is replaced by BaseUrl(), so a feed can point at pictures on this server. Throws
    // std::runtime_error when the file cannot be read.
    void RouteFile(std::string path, int status, const std::filesystem::path& file);
    // The answer to `path` is sent `seconds` of real time after its request came in; other
    // connections are served meanwhile. Zero or less removes the delay.
    void Delay(std::string path, double seconds);
    // From the first call on, delays count the run's own real time, which the caller gives after
    // each frame, instead of the wall clock's: a headless run, whose frames go far faster than the
    // wall clock, then spends no wall time waiting for a delayed answer. The time never goes back.
    // An answer whose delay has passed on the wall clock goes all the same: a run whose main loop
    // blocks on the download gets it late, as from a real server, instead of never.
    void SetRunTime(double seconds);
    // Answers held back now by a delay on the run's time that has not passed yet.
    [[nodiscard]] int HeldAnswers() const;
    // Forgets every route and delay.
    void Clear();

    // How many requests for `path` have come in (whatever their answer).
    [[nodiscard]] int RequestCount(std::string_view path) const;

    // `text` with every "${HTTP}" replaced by `baseUrl`.
    [[nodiscard]] static std::string ExpandBaseUrl(std::string_view text, std::string_view baseUrl);

private:
    struct Connection;
    struct Answer {
        std::string Bytes;
        double Delay = 0;
        std::size_t HeadBytes = 0;  // of Bytes; the rest is the body
        std::size_t DripBytes = 0;
        double DripSeconds = 0;
    };

    // An answer's bytes: status line, head and body.
    [[nodiscard]] static std::string Rendered(const Response& response);
    // The server's own short answer for `status` (404 for a path without a route, and the like).
    [[nodiscard]] static Response Plain(int status);

    void Run();
    [[nodiscard]] Answer AnswerFor(std::string_view request);
    // The run's time, or nothing while delays follow the wall clock.
    [[nodiscard]] std::optional<double> RunTime() const;
    void HoldOnRunTime(Connection& c, double delay, double runTime);
    void ReleaseDue(Connection& c, double runTime);
    void Forget(Connection& c);
    void DrainWakes();

    int listener_ = -1;
    int nodeServer_ = -1;  // a WebAssembly build's: the server's number in node's worker
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stopping_ = false;

    mutable std::mutex mutex_;  // guards everything below it but the thread
    std::map<std::string, Response, std::less<>> routes_;
    std::map<std::string, double, std::less<>> delays_;
    std::map<std::string, int, std::less<>> counts_;
    std::optional<double> runTime_;
    // When each answer held on the run's time is due; the server thread takes an answer out when it
    // sends it or its client goes.
    std::multiset<double> heldUntil_;
    bool wakeSent_ = false;  // a wake for a due answer is in the pipe

    std::thread thread_;  // last: starts after everything it reads is in place
};

}  // namespace engine
