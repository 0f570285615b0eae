// The scenario scripts' test server in a WebAssembly build. Under node a worker thread serves it
// (web/library_node_http.js), its own event loop answering while the game's thread runs frames;
// this side hands it each answer as the bytes to send. A browser has no listening socket: there the
// server does not start, and a script that uses it fails its line.

#include <cstddef>
#include <stdexcept>

#include "engine/net/http_test_server.h"

extern "C" {
int haulage_test_server_open();
void haulage_test_server_plain(int server, int status, const char* bytes, std::size_t length);
int haulage_test_server_listen(int server);
void haulage_test_server_route(int server, const char* path, const char* bytes, std::size_t length,
                               std::size_t headBytes, std::size_t dripBytes, double dripSeconds);
void haulage_test_server_delay(int server, const char* path, double seconds);
void haulage_test_server_clear(int server);
void haulage_test_server_run_time(int server, double seconds);
int haulage_test_server_held(int server);
int haulage_test_server_count(int server, const char* path);
void haulage_test_server_close(int server);
}

namespace engine {

HttpTestServer::HttpTestServer() : nodeServer_(haulage_test_server_open()) {
    if (nodeServer_ < 0)
        throw std::runtime_error("HTTP test server: a WebAssembly build serves it only under node");
    // The worker knows no HTTP of its own: the server's short answers come from here as well.
    for (const int status : {400, 404, 405, 431}) {
        const std::string bytes = Rendered(Plain(status));
        haulage_test_server_plain(nodeServer_, status, bytes.data(), bytes.size());
    }
    const int port = haulage_test_server_listen(nodeServer_);
    if (port <= 0) {
        haulage_test_server_close(nodeServer_);
        throw std::runtime_error("HTTP test server: cannot listen on 127.0.0.1");
    }
    port_ = static_cast<std::uint16_t>(port);
}

HttpTestServer::~HttpTestServer() {
    haulage_test_server_close(nodeServer_);
}

void HttpTestServer::Route(std::string path, Response response) {
    const std::string bytes = Rendered(response);
    haulage_test_server_route(nodeServer_, path.c_str(), bytes.data(), bytes.size(),
                              bytes.size() - response.Body.size(), response.DripBytes, response.DripSeconds);
}

void HttpTestServer::Delay(std::string path, double seconds) {
    haulage_test_server_delay(nodeServer_, path.c_str(), seconds);
}

void HttpTestServer::SetRunTime(double seconds) {
    haulage_test_server_run_time(nodeServer_, seconds);
}

int HttpTestServer::HeldAnswers() const {
    return haulage_test_server_held(nodeServer_);
}

void HttpTestServer::Clear() {
    haulage_test_server_clear(nodeServer_);
}

int HttpTestServer::RequestCount(std::string_view path) const {
    return haulage_test_server_count(nodeServer_, std::string(path).c_str());
}

}  // namespace engine
