/*
 * Answers GET requests on a loopback port with prepared responses, at once, after a delay or in
 * small pieces. One background thread owns the connections and serves them from a single poll
 * loop, while callers set routes, delays and the run's time under a mutex. A request is read until
 * its head is complete, turned into bytes by AnswerFor, held until due and sent, and then the
 * connection closes. Delays follow the run's time once SetRunTime has been called, with the wall
 * clock as a fallback. A pipe wakes the loop for due answers and for shutdown.
 */
#include "engine/net/http_test_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <vector>

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

// A request that grows past this without completing its head is answered with 431.
constexpr std::size_t kMaxRequestBytes = 64 * 1024;

[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error("HTTP test server: " + what + ": " + std::strerror(errno));
}

// Where the request's head ends, or npos while it is incomplete. Bare newlines are accepted too.
std::size_t HeadEnd(std::string_view in) {
    if (auto end = in.find("\r\n\r\n"); end != std::string_view::npos) return end;
    return in.find("\n\n");
}

}  // namespace

// One client's state from accept to close. Only the server thread touches it, so its fields need
// no lock.
struct HttpTestServer::Connection {
    int Fd = -1;
    std::string In;
    std::string Out;
    std::size_t Sent = 0;
    bool Answered = false;
    // The earliest wall clock time for the next send; moved forward after each dripped piece.
    Clock::time_point ReadyAt;
    std::optional<double> RunReadyAt;  // set while the answer waits for the run's time
    bool Closed = false;
    // Length of the answer's head, which is never dripped: only the body after it is slowed down.
    std::size_t HeadBytes = 0;
    std::size_t DripBytes = 0;  // 0: send the answer as fast as the socket takes it
    double DripSeconds = 0;
};

HttpTestServer::HttpTestServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listener_ < 0) Fail("socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one; getsockname below reads back which.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    int pipeEnds[2] = {-1, -1};
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 64) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        ::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
        // close may overwrite errno, which Fail turns into the message.
        const int error = errno;
        ::close(listener_);
        errno = error;
        Fail("cannot listen on 127.0.0.1");
    }
    port_ = ntohs(address.sin_port);
    wakeRead_ = pipeEnds[0];
    wakeWrite_ = pipeEnds[1];
    // Started last, because Run uses the listener and the pipe at once.
    thread_ = std::thread(&HttpTestServer::Run, this);
}

HttpTestServer::~HttpTestServer() {
    // Raised before the wake is written, so the thread finds it set when poll returns.
    stopping_ = true;
    const char wake = 1;
    [[maybe_unused]] const auto written = ::write(wakeWrite_, &wake, 1);
    thread_.join();
    ::close(listener_);
    ::close(wakeRead_);
    ::close(wakeWrite_);
}

void HttpTestServer::Route(std::string path, Response response) {
    const std::scoped_lock lock(mutex_);
    routes_.insert_or_assign(std::move(path), std::move(response));
}

void HttpTestServer::Delay(std::string path, double seconds) {
    const std::scoped_lock lock(mutex_);
    if (seconds > 0)
        delays_.insert_or_assign(std::move(path), seconds);
    else
        delays_.erase(path);
}

void HttpTestServer::SetRunTime(double seconds) {
    const std::scoped_lock lock(mutex_);
    // The run's time never goes back: after 5, a call with 3 leaves it at 5.
    runTime_ = std::max(runTime_.value_or(seconds), seconds);
    // The earliest held answer comes first, so one look tells whether any is due. While a wake is
    // still unread, another is not needed.
    if (wakeSent_ || heldUntil_.empty() || *heldUntil_.begin() > *runTime_) return;
    // The server thread sleeps until a socket or this wake: an answer just due must not wait for
    // the next request to go out.
    const char wake = 1;
    wakeSent_ = ::write(wakeWrite_, &wake, 1) == 1;
}

int HttpTestServer::HeldAnswers() const {
    const std::scoped_lock lock(mutex_);
    if (!runTime_) return 0;
    // Counts only answers due strictly later: with answers held until 3 and 5 and the run at 3,
    // the result is 1.
    return static_cast<int>(std::distance(heldUntil_.upper_bound(*runTime_), heldUntil_.end()));
}

std::optional<double> HttpTestServer::RunTime() const {
    const std::scoped_lock lock(mutex_);
    return runTime_;
}

void HttpTestServer::HoldOnRunTime(Connection& c, double delay, double runTime) {
    c.RunReadyAt = runTime + delay;
    const std::scoped_lock lock(mutex_);
    heldUntil_.insert(*c.RunReadyAt);
}

void HttpTestServer::ReleaseDue(Connection& c, double runTime) {
    // Either clock can release the answer. With a delay of 2 taken at run time 10, it goes once
    // the run reaches 12 or two real seconds have passed.
    if (!c.RunReadyAt || (*c.RunReadyAt > runTime && Clock::now() < c.ReadyAt)) return;
    Forget(c);
    // From here on the answer counts as an ordinary one that is due on the wall clock.
    c.ReadyAt = Clock::now();
}

void HttpTestServer::Forget(Connection& c) {
    if (!c.RunReadyAt) return;
    const std::scoped_lock lock(mutex_);
    if (auto it = heldUntil_.find(*c.RunReadyAt); it != heldUntil_.end()) heldUntil_.erase(it);
    c.RunReadyAt.reset();
}

// Emptied before the flag is lowered: a wake written in between then stays in the pipe for the
// next poll, where the other order could lose it with the flag still up.
void HttpTestServer::DrainWakes() {
    char buffer[64];
    while (::read(wakeRead_, buffer, sizeof buffer) > 0) {
    }
    const std::scoped_lock lock(mutex_);
    wakeSent_ = false;
}

// The run's time and answers already held are left as they are.
void HttpTestServer::Clear() {
    const std::scoped_lock lock(mutex_);
    routes_.clear();
    delays_.clear();
    counts_.clear();
}

int HttpTestServer::RequestCount(std::string_view path) const {
    const std::scoped_lock lock(mutex_);
    const auto it = counts_.find(path);
    return it == counts_.end() ? 0 : it->second;
}

HttpTestServer::Answer HttpTestServer::AnswerFor(std::string_view request) {
    const std::string_view line = request.substr(0, request.find_first_of("\r\n"));
    const std::size_t firstSpace = line.find(' ');
    const std::size_t secondSpace = line.find(' ', firstSpace + 1);
    if (firstSpace == std::string_view::npos || secondSpace == std::string_view::npos)
        return {Rendered(Plain(400))};
    const std::string_view method = line.substr(0, firstSpace);
    const std::string_view target = line.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    const std::string_view version = line.substr(secondSpace + 1);
    if (version != "HTTP/1.0" && version != "HTTP/1.1") return {Rendered(Plain(400))};
    if (method != "GET") return {Rendered(Plain(405))};
    // The query is cut off, so "/a?x=1" is routed, delayed and counted as "/a".
    const std::string_view path = target.substr(0, target.find('?'));

    const std::scoped_lock lock(mutex_);
    // Counted before the route is looked up, so paths answered with 404 count too, while malformed
    // and non-GET requests do not.
    ++counts_[std::string(path)];
    const auto delay = delays_.find(path);
    const double seconds = delay == delays_.end() ? 0 : delay->second;
    const auto route = routes_.find(path);
    if (route == routes_.end()) return {Rendered(Plain(404)), seconds};
    const Response& response = route->second;
    Answer answer{Rendered(response), seconds};
    // Relies on Rendered putting the body last and unchanged.
    answer.HeadBytes = answer.Bytes.size() - response.Body.size();
    answer.DripBytes = response.DripBytes;
    answer.DripSeconds = response.DripSeconds;
    return answer;
}

void HttpTestServer::Run() {
    std::vector<Connection> connections;
    std::vector<pollfd> polled;
    while (!stopping_) {
        const auto now = Clock::now();
        // Read before poll: if the time moves on after this and makes an answer due, the wake in
        // the pipe ends the poll at once.
        const std::optional<double> runNow = RunTime();
        // The first two slots are fixed, so connection i is found at polled[i + 2].
        polled.assign({{wakeRead_, POLLIN, 0}, {listener_, POLLIN, 0}});
        int timeout = -1;
        for (Connection& c : connections) {
            if (runNow) ReleaseDue(c, *runNow);
            short events = c.Answered ? 0 : POLLIN;
            // An answer held on the run's time waits for a wake from SetRunTime or for its delay on
            // the wall clock; its client going away must be seen, or the answer would count as held
            // after a restart.
            const bool onWallClock = c.Answered && !c.RunReadyAt;
            if (c.Answered && c.RunReadyAt) events = POLLRDHUP;
            // POLLOUT is asked for only when the answer is due; a writable socket would otherwise
            // end every poll at once and keep the loop spinning.
            if (onWallClock && now >= c.ReadyAt) events = POLLOUT;
            if (c.Answered && now < c.ReadyAt) {
                // Rounded up, so 0.4 ms left becomes a wait of 1 ms; rounding down would give 0
                // and a busy loop until the time came.
                const auto wait = std::chrono::ceil<std::chrono::milliseconds>(c.ReadyAt - now).count();
                timeout = timeout < 0 ? static_cast<int>(wait) : std::min(timeout, static_cast<int>(wait));
            }
            polled.push_back({c.Fd, events, 0});
        }
        if (::poll(polled.data(), polled.size(), timeout) < 0 && errno != EINTR) break;
        if (polled[0].revents) {
            if (stopping_) break;
            DrainWakes();
        }

        if (polled[1].revents & POLLIN) {
            // The listener does not block, so this takes the waiting clients and stops when
            // accept4 fails.
            for (int fd; (fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK)) >= 0;)
                connections.emplace_back().Fd = fd;
        }
        // Clients accepted just now have no slot in polled yet; the first bound leaves them for
        // the next round.
        for (std::size_t i = 0; i + 2 < polled.size() && i < connections.size(); ++i) {
            Connection& c = connections[i];
            const short revents = polled[i + 2].revents;
            if (!c.Answered && (revents & (POLLIN | POLLHUP | POLLERR))) {
                char buffer[4096];
                const ssize_t got = ::recv(c.Fd, buffer, sizeof buffer, 0);
                if (got <= 0) {
                    // Zero bytes mean the client closed its side. EAGAIN and EINTR only mean
                    // trying again later.
                    c.Closed = got == 0 || (errno != EAGAIN && errno != EINTR);
                    continue;
                }
                c.In.append(buffer, static_cast<std::size_t>(got));
                // The head may arrive in several pieces, so the whole input so far is searched
                // each time.
                if (HeadEnd(c.In) != std::string::npos) {
                    Answer answer = AnswerFor(c.In);
                    c.Out = std::move(answer.Bytes);
                    // Set even when the answer is to wait for the run's time, as this is the
                    // fallback ReleaseDue checks.
                    c.ReadyAt = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                   std::chrono::duration<double>(answer.Delay));
                    if (const std::optional<double> run = RunTime(); run && answer.Delay > 0)
                        HoldOnRunTime(c, answer.Delay, *run);
                    c.Answered = true;
                    c.HeadBytes = answer.HeadBytes;
                    c.DripBytes = answer.DripBytes;
                    c.DripSeconds = answer.DripSeconds;
                } else if (c.In.size() > kMaxRequestBytes) {
                    c.Out = Rendered(Plain(431));
                    c.ReadyAt = Clock::now();
                    c.Answered = true;
                }
            } else if (c.Answered && (revents & (POLLHUP | POLLERR | POLLRDHUP)) &&
                       (c.RunReadyAt || Clock::now() < c.ReadyAt)) {
                c.Closed = true;  // the client gave up while its answer was held back
            } else if (c.Answered && !c.RunReadyAt && (revents & (POLLOUT | POLLHUP | POLLERR))) {
                std::size_t piece = c.Out.size() - c.Sent;
                const bool dripping = c.DripBytes > 0 && c.Sent >= c.HeadBytes;
                // The head goes out first, then the body in pieces. With a head of 100 bytes, a
                // body of 50 and DripBytes of 20, full sends are 100, 20, 20 and 10.
                if (c.DripBytes > 0) piece = std::min(piece, dripping ? c.DripBytes : c.HeadBytes - c.Sent);
                const ssize_t sent = ::send(c.Fd, c.Out.data() + c.Sent, piece, MSG_NOSIGNAL | MSG_DONTWAIT);
                if (sent < 0) {
                    c.Closed = errno != EAGAIN && errno != EINTR;
                    continue;
                }
                c.Sent += static_cast<std::size_t>(sent);
                if (dripping) {
                    // The pause follows body pieces only, so the first one goes right after the
                    // head.
                    c.ReadyAt = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                   std::chrono::duration<double>(c.DripSeconds));
                }
                if (c.Sent == c.Out.size()) {
                    ::shutdown(c.Fd, SHUT_WR);
                    c.Closed = true;
                }
            }
        }
        for (Connection& c : connections) {
            if (!c.Closed) continue;
            // Takes the answer out of the held ones, or HeldAnswers would go on counting a client
            // that is gone.
            Forget(c);
            ::close(c.Fd);
        }
        // Removed only after the loops above, since erasing earlier would shift connections away
        // from their slots in polled.
        std::erase_if(connections, [](const Connection& c) { return c.Closed; });
    }
    for (Connection& c : connections)
        ::close(c.Fd);
}

}  // namespace engine
