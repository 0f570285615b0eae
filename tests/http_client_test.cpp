/*
 * Runs the HTTP client against a local test server and temporary folders, covering text, pictures,
 * file links, limits, redirects and the lifetime of requests. A get call hands back a shared
 * request that is either refused on the spot or stays pending until polling drives it to a result,
 * so most tests register a route, start a request, poll in a helper loop and then read result,
 * status, error and body. Network delays longer than the helper's own bound stand for answers that
 * will not come. Servers and folders are declared ahead of the client that uses them, so they are
 * destroyed after it.
 */
#include "engine/net/http_client.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/http_await.h"
#include "engine/net/http_test_server.h"
#include "engine/net/picture_decoder.h"
#include "tests/test_pictures.h"

namespace {

namespace fs = std::filesystem;
using engine::HttpClient;
using engine::HttpClientOptions;
using engine::HttpRequest;
using engine::HttpResult;
using engine::HttpTestServer;
using engine::PictureDecoder;

// Polls like the frame loop does until the request completes. The bound only keeps a broken
// client from hanging the suite; nothing here is a timing check.
bool PollUntilDone(HttpClient& client, const HttpRequest& request) {
    // The steady clock is not moved by changes to the system time, so the bound holds. A request
    // that is already done returns true without a single poll, and the final check counts one that
    // completes in the last poll before the deadline.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!request.IsDone() && std::chrono::steady_clock::now() < giveUp) {
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return request.IsDone();
}

// Polls until the server has seen a request for `path`, so that a test can act mid-transfer.
bool PollUntilArrived(HttpClient& client, const HttpTestServer& server, const std::string& path) {
    // Waits for the first request only: if the path already has a count, the loop ends without
    // polling. The client must be polled here because the request may not have been sent yet when
    // the test calls this.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (server.RequestCount(path) == 0 && std::chrono::steady_clock::now() < giveUp) {
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return server.RequestCount(path) > 0;
}

// A fresh folder for one test, deleted with everything in it when the object goes out of scope.
// Declare it before the client that reads from it, so that the files outlast the client.
class TempDir {
public:
    TempDir() {
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer that lives
        // in this string. The name read back afterwards is the folder really created.
        std::string pattern = (fs::temp_directory_path() / "haulage-http-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        // Resolves symbolic links in the temp folder's own path. Tests build absolute file links
        // from this path, and an unresolved spelling could differ from the real location of the
        // same files.
        path_ = fs::canonical(pattern);
    }
    ~TempDir() {
        // The overload taking an error code reports failure without a filesystem exception, which
        // would end the process if it left a destructor.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    [[nodiscard]] const fs::path& Path() const { return path_; }
    void Write(const fs::path& relative, const std::string& bytes) const {
        // An output stream does not create missing folders, so the parents come first. The stream
        // below is a temporary that closes at the end of its statement, so the bytes are written
        // out before a client opens the file.
        fs::create_directories((path_ / relative).parent_path());
        std::ofstream(path_ / relative, std::ios::binary) << bytes;
    }

private:
    fs::path path_;
};

TEST(HttpClient, TextGetIsDoneWithTheBody) {
    HttpTestServer server;
    server.Route("/feed.xml", 200, "<ads><ad/></ads>", "application/xml");
    HttpClient client;
    const auto request = client.GetText(server.BaseUrl() + "/feed.xml");
    // Nothing has been polled yet, so the request must still be pending, even though the server is
    // up and the answer is ready. Refused links behave differently and are done on return.
    EXPECT_FALSE(request->IsDone());
    EXPECT_EQ(request->Result(), HttpResult::Pending);
    ASSERT_TRUE(PollUntilDone(client, *request));
    EXPECT_EQ(request->Result(), HttpResult::Done);
    EXPECT_EQ(request->Status(), 200);
    EXPECT_EQ(request->Text(), "<ads><ad/></ads>");
    EXPECT_EQ(request->Error(), "");
    EXPECT_EQ(client.ActiveCount(), 0u);
}

// An answer outside the success range still counts as a completed exchange: the status is kept and
// the error is the status line, not the body. 499 has no standard reason phrase, which is why a
// generic one is expected, and the last path has no route, so the server's own 404 is tested too.
TEST(HttpClient, ErrorStatusIsAnHttpErrorWithItsStatusLine) {
    HttpTestServer server;
    server.Route("/missing", 404, "gone");
    server.Route("/broken", 500, "oops");
    server.Route("/denied", 403, "");
    server.Route("/odd", 499, "");
    const struct {
        const char* Path;
        long Status;
        const char* Error;
    } cases[] = {
        {"/missing", 404, "HTTP/1.1 404 Not Found"},
        {"/broken", 500, "HTTP/1.1 500 Internal Server Error"},
        {"/denied", 403, "HTTP/1.1 403 Forbidden"},
        {"/odd", 499, "HTTP/1.1 499 Unknown HTTP Error"},
        {"/no-route-here", 404, "HTTP/1.1 404 Not Found"},
    };
    HttpClient client;
    for (const auto& c : cases) {
        const auto request = client.GetText(server.BaseUrl() + c.Path);
        ASSERT_TRUE(PollUntilDone(client, *request)) << c.Path;
        EXPECT_EQ(request->Result(), HttpResult::HttpError) << c.Path;
        EXPECT_EQ(request->Status(), c.Status) << c.Path;
        EXPECT_EQ(request->Error(), c.Error) << c.Path;
    }
}

TEST(HttpClient, UnreachablePortIsANetworkError) {
    std::string base;
    {
        // The inner scope ends the server's life while its address is kept, which leaves a
        // well-formed link to a port where this server no longer listens.
        HttpTestServer gone;
        base = gone.BaseUrl();
    }
    HttpClient client;
    const auto request = client.GetText(base + "/feed.xml");
    ASSERT_TRUE(PollUntilDone(client, *request));
    EXPECT_EQ(request->Result(), HttpResult::NetworkError);
    // No response arrived, so there is no status to report. Zero together with NetworkError tells
    // this case from an HTTP error, which carries the server's code.
    EXPECT_EQ(request->Status(), 0);
    EXPECT_FALSE(request->Error().empty());
    EXPECT_EQ(request->Text(), "");
}

TEST(HttpClient, SizeCapIsEnforcedWithAndWithoutADeclaredLength) {
    HttpTestServer server;
    HttpClientOptions options;
    // The cap is inclusive: 1000 bytes pass and 1001 fail. The larger body of 200000 bytes goes
    // far past the cap instead of just over it.
    options.MaxTextBytes = 1000;
    HttpClient client(options);
    for (const bool declared : {true, false}) {
        for (const std::size_t size : {std::size_t{1000}, std::size_t{1001}, std::size_t{200000}}) {
            HttpTestServer::Response response;
            response.Body = std::string(size, 'x');
            // With a declared length the client can learn the size before the body. Without one it
            // has to count the bytes as they arrive, and both ways must give the same result and
            // the same error text.
            response.SendLength = declared;
            server.Route("/doc", response);
            const auto request = client.GetText(server.BaseUrl() + "/doc");
            ASSERT_TRUE(PollUntilDone(client, *request));
            const std::string label = std::to_string(size) + (declared ? " declared" : " undeclared");
            if (size <= 1000) {
                EXPECT_EQ(request->Result(), HttpResult::Done) << label << ": " << request->Error();
                EXPECT_EQ(request->Text().size(), size) << label;
            } else {
                EXPECT_EQ(request->Result(), HttpResult::NetworkError) << label;
                EXPECT_EQ(request->Error(), "Response is larger than the limit of 1000 bytes") << label;
            }
        }
    }
}

TEST(HttpClient, DrippingServerIsGivenUpAtTheOverallLimit) {
    // Four bytes a second keeps clear of the low-speed limit for ever; only an overall limit ends it.
    HttpTestServer server;
    HttpTestServer::Response drip;
    // At one byte every 0.25 s the body would take 1000 x 0.25 = 250 s. That is far beyond both
    // the 2 s limit set below and the 30 s bound of the polling helper, so a missing limit shows
    // up as a failed wait and not as a slow success.
    drip.Body = std::string(1000, 'x');
    drip.DripBytes = 1;
    drip.DripSeconds = 0.25;
    server.Route("/drip", drip);
    HttpClientOptions options;
    // Checked before the next line overrides it: the default has to be positive, so a client made
    // without options also has an overall limit.
    EXPECT_GT(options.MaxTransferSeconds, 0) << "every transfer has an overall limit by default";
    options.MaxTransferSeconds = 2;
    HttpClient client(options);
    const auto started = std::chrono::steady_clock::now();
    const auto request = client.GetText(server.BaseUrl() + "/drip");
    ASSERT_TRUE(PollUntilDone(client, *request)) << "a dripping transfer never ended";
    // The elapsed time is only printed. The verdict rests on the result and the error text, so a
    // slow machine does not fail the test.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_EQ(request->Result(), HttpResult::NetworkError);
    EXPECT_NE(request->Error().find("timed out"), std::string::npos) << request->Error();
    std::printf("dripping transfer given up after %.2f s (limit 2 s)\n", seconds);
}

TEST(HttpClient, PictureCapIsSeparateFromTheTextCap) {
    HttpTestServer server;
    const std::string png = test_pictures::QuadPng();
    server.Route("/quad.png", 200, png, "image/png");
    HttpClientOptions options;
    // The text cap is one byte short of the file and the picture cap is exactly its size. The same
    // bytes must therefore pass as a picture and fail as text; using either cap for both kinds
    // would break one of the two expectations.
    options.MaxTextBytes = png.size() - 1;
    options.MaxPictureBytes = png.size();
    HttpClient client(options);
    const auto picture = client.GetPicture(server.BaseUrl() + "/quad.png");
    const auto text = client.GetText(server.BaseUrl() + "/quad.png");
    ASSERT_TRUE(PollUntilDone(client, *picture));
    ASSERT_TRUE(PollUntilDone(client, *text));
    EXPECT_EQ(picture->Result(), HttpResult::Done) << picture->Error();
    EXPECT_EQ(text->Result(), HttpResult::NetworkError);
}

TEST(HttpClient, RedirectsAreFollowedOnlyToHttpAndOnlySoFar) {
    HttpTestServer server;
    server.Route("/target", 200, "arrived");
    const auto redirect = [&server](const std::string& path, const std::string& location) {
        HttpTestServer::Response response;
        response.Status = 302;
        response.Location = location;
        server.Route(path, response);
    };
    redirect("/to-target", server.BaseUrl() + "/target");
    redirect("/to-file", "file:///etc/hostname");
    // Points at the port of the running test server, so the link names a live listener and the
    // request has to fail for a reason other than a dead address.
    redirect("/to-ftp", "ftp://127.0.0.1:" + std::to_string(server.Port()) + "/target");
    // Redirects to itself, so only the redirect limit can end it.
    redirect("/loop", server.BaseUrl() + "/loop");

    HttpClientOptions options;
    options.MaxRedirects = 3;
    HttpClient client(options);
    const auto followed = client.GetText(server.BaseUrl() + "/to-target");
    ASSERT_TRUE(PollUntilDone(client, *followed));
    EXPECT_EQ(followed->Result(), HttpResult::Done) << followed->Error();
    EXPECT_EQ(followed->Text(), "arrived");

    for (const char* path : {"/to-file", "/to-ftp", "/loop"}) {
        const auto request = client.GetText(server.BaseUrl() + path);
        ASSERT_TRUE(PollUntilDone(client, *request)) << path;
        EXPECT_EQ(request->Result(), HttpResult::NetworkError) << path;
        // A failed chain must not hand over the body of an intermediate answer either.
        EXPECT_EQ(request->Text(), "") << path;
    }
    EXPECT_EQ(server.RequestCount("/loop"), 4);  // the first request and three redirects
}

TEST(HttpClient, LinksOutsideHttpFailAtOnce) {
    HttpClient client;
    for (const char* link :
         {"", "ftp://127.0.0.1/feed.xml", "javascript:alert(1)", "example.com/feed.xml", "file:///etc/passwd",
          "http://exa mple.com/", "http://", "gopher://127.0.0.1/", "data:text/xml,<ads/>",
          "http://127.0.0.1/a b", "http://127.0.0.1/\t/x", "  \n"}) {
        const auto request = client.GetText(link);
        // There is no call to Poll in this test, so the refusal must already be complete when
        // GetText returns. The list mixes foreign schemes, missing schemes or hosts, and blanks
        // inside an otherwise valid link.
        EXPECT_TRUE(request->IsDone()) << link;
        EXPECT_EQ(request->Result(), HttpResult::NetworkError) << link;
        EXPECT_TRUE(request->Error().starts_with("Link refused: ")) << link << ": " << request->Error();
    }
    EXPECT_EQ(client.ActiveCount(), 0u);
}

TEST(HttpClient, LinksAreTrimmedAndTheirSchemeIsCaseInsensitive) {
    HttpTestServer server;
    server.Route("/ok", 200, "fine");
    HttpClient client;
    const std::string port = std::to_string(server.Port());
    // Built with append: g++ 12's -Wrestrict misreads "literal" + string at -O3.
    const std::string base = server.BaseUrl() + "/ok";
    // White space around a link is dropped, as when it comes from an indented XML element. White
    // space inside a link is still refused, as the test above requires.
    const std::vector<std::string> links = {std::string("HTTP://127.0.0.1:").append(port).append("/ok"),
                                            std::string("\n    ").append(base).append("\n  "),
                                            std::string("\t").append(base).append("\r\n")};
    for (const std::string& link : links) {
        const auto request = client.GetText(link);
        ASSERT_TRUE(PollUntilDone(client, *request));
        EXPECT_EQ(request->Result(), HttpResult::Done) << request->Error();
        EXPECT_EQ(request->Text(), "fine");
    }
}

TEST(HttpClient, FileLinksReadOnlyBelowTheBundledRoot) {
    TempDir dir;
    dir.Write("assets/feeds/icon.xml", "<ads/>");
    dir.Write("assets/feeds/with space.xml", "<spaced/>");
    dir.Write("secret.txt", "private");
    // The link itself lies below the root but its target does not, so comparing the written path
    // with the root is not enough to refuse it.
    fs::create_symlink(dir.Path() / "secret.txt", dir.Path() / "assets" / "link.txt");
    HttpClientOptions options;
    // The root is the assets folder, which leaves secret.txt one level above it: a single step up
    // from the root would reach the file.
    options.BundledRoot = dir.Path() / "assets";
    HttpClient client(options);

    const std::string root = (dir.Path() / "assets").string();
    // Four spellings of one file: relative to the root, absolute, absolute with localhost as the
    // host, and relative with a dot segment. All must give the same text.
    const std::vector<std::string> bundled = {"file:feeds/icon.xml", "file://" + root + "/feeds/icon.xml",
                                              "file://localhost" + root + "/feeds/icon.xml",
                                              "file:feeds/./icon.xml"};
    for (const std::string& link : bundled) {
        const auto request = client.GetText(link);
        ASSERT_TRUE(PollUntilDone(client, *request)) << link;
        EXPECT_EQ(request->Result(), HttpResult::Done) << link << ": " << request->Error();
        EXPECT_EQ(request->Text(), "<ads/>") << link;
    }
    // Percent escapes are decoded before the file is looked up: %20 has to match the blank in the
    // name on disk.
    const auto spaced = client.GetText("file:feeds/with%20space.xml");
    ASSERT_TRUE(PollUntilDone(client, *spaced));
    EXPECT_EQ(spaced->Text(), "<spaced/>") << spaced->Error();

    // These must be refused without a poll. The escaped %2e%2e decodes to two dots, so the check
    // has to apply to the decoded path. The link naming otherhost has a valid path and fails for
    // its host alone, and the last one carries an escaped zero byte, which would cut a C string
    // short.
    const std::vector<std::string> outside = {"file:../secret.txt",
                                              "file:feeds/../../secret.txt",
                                              "file:%2e%2e/secret.txt",
                                              "file://" + dir.Path().string() + "/secret.txt",
                                              "file:link.txt",
                                              "file://otherhost" + root + "/feeds/icon.xml",
                                              "file:",
                                              "file:feeds/%00icon.xml"};
    for (const std::string& link : outside) {
        const auto request = client.GetText(link);
        EXPECT_TRUE(request->IsDone()) << link;
        EXPECT_EQ(request->Result(), HttpResult::NetworkError) << link;
        EXPECT_EQ(request->Text(), "") << link;
    }

    // A missing file below the root is an allowed link, so the test lets it be polled to its end
    // instead of expecting a refusal on return. It ends as a NetworkError because no HTTP status
    // exists for it.
    const auto missing = client.GetText("file:feeds/none.xml");
    ASSERT_TRUE(PollUntilDone(client, *missing));
    EXPECT_EQ(missing->Result(), HttpResult::NetworkError);
}

// A named pipe in the feed's place once held its transfer for ever.
TEST(HttpClient, AFileLinkToWhatIsNotAFileIsRefusedAtOnce) {
    TempDir dir;
    dir.Write("assets/feeds/icon.xml", "<ads/>");
    // Nobody opens this pipe for writing, so a plain blocking open for reading would wait without
    // end. The type of the file has to be known before it is read.
    ASSERT_EQ(mkfifo((dir.Path() / "assets" / "feeds" / "pipe.xml").c_str(), 0600), 0);
    HttpClientOptions options;
    options.BundledRoot = dir.Path() / "assets";
    HttpClient client(options);
    for (const char* link : {"file:feeds/pipe.xml", "file:feeds"}) {
        const auto request = client.GetText(link);
        EXPECT_TRUE(request->IsDone()) << link;
        EXPECT_EQ(request->Result(), HttpResult::NetworkError) << link;
        EXPECT_EQ(request->Error(),
                  "Link refused: a file link names a plain file, not a folder, pipe or device")
            << link;
    }
}

TEST(HttpClient, DelayedAnswerStaysPendingWhileOthersComplete) {
    HttpTestServer server;
    server.Route("/slow", 200, "late");
    server.Route("/fast", 200, "early");
    server.Delay("/slow", 0.5);
    HttpClient client;
    const auto slow = client.GetText(server.BaseUrl() + "/slow");
    // One poll gets the slow transfer going before the fast one is added, so both are in the
    // client together. Polling for the fast answer then drives the slow one as well.
    client.Poll();
    EXPECT_FALSE(slow->IsDone());
    const auto fast = client.GetText(server.BaseUrl() + "/fast");
    ASSERT_TRUE(PollUntilDone(client, *fast));
    EXPECT_EQ(fast->Text(), "early");
    ASSERT_TRUE(PollUntilDone(client, *slow));
    EXPECT_EQ(slow->Result(), HttpResult::Done);
    EXPECT_EQ(slow->Text(), "late");
}

TEST(HttpClient, DroppedRequestIsStoppedAtOnce) {
    HttpTestServer server;
    server.Route("/slow", 200, std::string(100000, 'x'));
    // The 60 s delay outlasts the helper's 30 s bound, so the request cannot end by being answered
    // during the test.
    server.Delay("/slow", 60);
    HttpClient client;
    auto request = client.GetText(server.BaseUrl() + "/slow");
    ASSERT_TRUE(PollUntilArrived(client, server, "/slow"));
    EXPECT_EQ(client.ActiveCount(), 1u);
    // This was the test's only reference. Letting go of it must stop the transfer at once: the
    // active count is read before the next poll.
    request.reset();
    EXPECT_EQ(client.ActiveCount(), 0u);
    // Polling after the drop checks that nothing left over from the stopped transfer upsets the
    // client.
    for (int frame = 0; frame < 5; ++frame)
        client.Poll();

    // The client goes on serving other requests.
    server.Route("/after", 200, "still here");
    const auto after = client.GetText(server.BaseUrl() + "/after");
    ASSERT_TRUE(PollUntilDone(client, *after));
    EXPECT_EQ(after->Text(), "still here");
}

TEST(HttpClient, RequestsOutliveTheirClient) {
    HttpTestServer server;
    server.Route("/slow", 200, "late");
    server.Delay("/slow", 60);
    // Declared outside the inner scope so that it survives the client. Destroying the client must
    // complete the request with an error, or a holder waiting for IsDone would wait for ever.
    std::shared_ptr<HttpRequest> request;
    {
        HttpClient client;
        request = client.GetText(server.BaseUrl() + "/slow");
        ASSERT_TRUE(PollUntilArrived(client, server, "/slow"));
    }
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->Result(), HttpResult::NetworkError);
    EXPECT_FALSE(request->Error().empty());
    request.reset();  // must not reach the client that is gone
}

TEST(HttpClient, ShutdownGivesUpPendingRequests) {
    HttpTestServer server;
    server.Route("/slow", 200, "late");
    server.Delay("/slow", 60);
    HttpClient client;
    const auto request = client.GetText(server.BaseUrl() + "/slow");
    client.Poll();
    // Shutdown settles the request itself: no poll follows, yet the result must be final and the
    // active count zero while the client object still exists.
    client.OnShutdown();
    EXPECT_EQ(request->Result(), HttpResult::NetworkError);
    EXPECT_EQ(client.ActiveCount(), 0u);
}

TEST(HttpClient, PictureIsDecodedWhenDone) {
    HttpTestServer server;
    server.Route("/quad.png", 200, test_pictures::QuadPng(), "image/png");
    HttpClient client;
    const auto request = client.GetPicture(server.BaseUrl() + "/quad.png");
    ASSERT_TRUE(PollUntilDone(client, *request));
    EXPECT_EQ(request->Result(), HttpResult::Done);
    ASSERT_TRUE(request->Picture()) << request->PictureError();
    EXPECT_EQ(request->Picture()->Width, 2);
    EXPECT_EQ(request->Picture()->Height, 2);
    EXPECT_EQ(request->Picture()->Rgba, test_pictures::Quad());
    // A picture request does not expose its raw bytes as text; the body is available only in
    // decoded form.
    EXPECT_EQ(request->Text(), "");
}

TEST(HttpClient, UndecodablePictureIsDoneWithoutAPicture) {
    HttpTestServer server;
    server.Route("/fake.png", 200, "<html>not a picture</html>", "image/png");
    // Its header claims a width of 100000 pixels, so the picture has to be turned down although
    // the file is small.
    server.Route("/huge.png", 200, test_pictures::PngHeaderOnly(100000, 10), "image/png");
    server.Route("/gone.png", 404, test_pictures::QuadPng(), "image/png");
    HttpClient client;
    for (const char* path : {"/fake.png", "/huge.png"}) {
        const auto request = client.GetPicture(server.BaseUrl() + path);
        ASSERT_TRUE(PollUntilDone(client, *request));
        // Result describes the transfer only. The bytes arrived, so it is Done, and the failed
        // decode is reported through PictureError. Callers must therefore test Picture before
        // using it.
        EXPECT_EQ(request->Result(), HttpResult::Done) << path;
        EXPECT_FALSE(request->Picture()) << path;
        EXPECT_FALSE(request->PictureError().empty()) << path;
    }
    const auto gone = client.GetPicture(server.BaseUrl() + "/gone.png");
    ASSERT_TRUE(PollUntilDone(client, *gone));
    // The body here is a valid picture, but the 404 decides: an error answer yields no picture
    // even when its body could be decoded.
    EXPECT_EQ(gone->Result(), HttpResult::HttpError);
    EXPECT_EQ(gone->Error(), "HTTP/1.1 404 Not Found");
    EXPECT_FALSE(gone->Picture());
}

// Pictures that take long to decode: one just inside the limit with content that does not
// compress away, and one far over it that compresses to almost nothing.
std::string NoisyPng(int width, int height) {
    // Three bytes a pixel: 2048 x 2048 gives 12,582,912 bytes. Widening each factor before
    // multiplying keeps the product out of int, which larger sizes would overflow.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    std::uint32_t state = 12345;
    for (auto& byte : pixels) {
        // A linear congruential generator whose unsigned arithmetic wraps by definition. The fixed
        // seed makes every call with the same size return the same picture, so separate calls can
        // be compared.
        state = state * 1664525u + 1013904223u;
        // The top byte is taken because the low bits of such a generator repeat after short
        // cycles, and repeated bytes would compress.
        byte = static_cast<std::uint8_t>(state >> 24);
    }
    return test_pictures::Png(width, height, 3, pixels);
}

TEST(HttpClient, DecodingPicturesNeverStallsThePoll) {
    HttpTestServer server;
    server.Route("/largest.png", 200, NoisyPng(2048, 2048), "image/png");
    // 16,777,216 equal bytes, one per pixel, shrink to a small file, so the byte cap does not stop
    // it and the refusal has to come from the picture's dimensions.
    const std::vector<std::uint8_t> flat(std::size_t{4096} * 4096, 7);
    server.Route("/bomb.png", 200, test_pictures::Png(4096, 4096, 1, flat), "image/png");
    HttpClientOptions options;
    // 32 x 1,048,576 = 33,554,432 bytes, well above the 12.6 million raw bytes of the noisy
    // picture, so that one passes the transfer cap and reaches the decoder.
    options.MaxPictureBytes = std::size_t{32} << 20;
    HttpClient client(options);
    const auto largest = client.GetPicture(server.BaseUrl() + "/largest.png");
    const auto bomb = client.GetPicture(server.BaseUrl() + "/bomb.png");
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    double longest = 0;
    int polls = 0;
    while (!(largest->IsDone() && bomb->IsDone()) && std::chrono::steady_clock::now() < giveUp) {
        // The loop is written out here because each poll is timed by itself. The sleep lies
        // outside the measured span, so only time spent in Poll counts towards the longest.
        const auto before = std::chrono::steady_clock::now();
        client.Poll();
        longest = std::max(longest,
                           std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count());
        ++polls;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(largest->IsDone() && bomb->IsDone());
    ASSERT_TRUE(largest->Picture()) << largest->PictureError();
    EXPECT_EQ(largest->Picture()->Width, 2048);
    EXPECT_FALSE(bomb->Picture());
    EXPECT_NE(bomb->PictureError().find("too large"), std::string::npos) << bomb->PictureError();
    // The bound is measured, not fixed: a decode on the polling thread would make one poll at least
    // as long as the decode itself, and a loaded machine or the sanitizers slow both alike.
    const auto decodeStart = std::chrono::steady_clock::now();
    const auto decoded = PictureDecoder::Decode(NoisyPng(2048, 2048), "largest");
    const double decodeSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - decodeStart).count();
    ASSERT_TRUE(decoded.Picture) << decoded.Error;
    std::printf("longest poll while two pictures decoded: %.2f ms over %d polls (one decode: %.2f ms)\n",
                longest * 1000, polls, decodeSeconds * 1000);
    // If the span measured above is 80 ms, no single poll may reach 40 ms.
    EXPECT_LT(longest, 0.5 * decodeSeconds);
}

TEST(HttpClient, PictureReleasedWhileItDecodesIsDropped) {
    HttpTestServer server;
    server.Route("/largest.png", 200, NoisyPng(2048, 2048), "image/png");
    HttpClient client;
    // The number of polls before the release grows by three each round: none in the first, 57 in
    // the last, which is at least 114 ms of sleeping.
    for (int attempt = 0; attempt < 20; ++attempt) {
        auto request = client.GetPicture(server.BaseUrl() + "/largest.png");
        // Released at a different moment each time: in flight, decoding, or decoded and not handed over.
        for (int poll = 0; poll < attempt * 3; ++poll) {
            client.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        request.reset();
        // The count must drop at the release itself, whichever stage the request was in, even if
        // its picture is still being decoded.
        EXPECT_EQ(client.ActiveCount(), 0u);
    }
    // A decode that finishes after its request is gone must find nobody to deliver to, and must
    // not bring the request back into the count.
    client.Poll();
    EXPECT_EQ(client.ActiveCount(), 0u);
}

TEST(HttpClient, AwaitEndsWhenTheRequestIsDoneOrGone) {
    HttpTestServer server;
    server.Route("/doc", 200, "body");
    HttpClient client;
    auto request = client.GetText(server.BaseUrl() + "/doc");
    const auto wait = engine::Await(request);
    // The condition only looks at the request and does not drive it, so something else has to keep
    // polling the client while a wait is in progress.
    EXPECT_FALSE(wait.Condition());
    ASSERT_TRUE(PollUntilDone(client, *request));
    EXPECT_TRUE(wait.Condition());

    // Changes the same route for the second half: with a 60 s delay the request stays pending
    // until it is dropped.
    server.Delay("/doc", 60);
    auto dropped = client.GetText(server.BaseUrl() + "/doc");
    const auto orphan = engine::Await(dropped);
    client.Poll();
    EXPECT_FALSE(orphan.Condition());
    dropped.reset();  // the wait holds no reference of its own
    EXPECT_EQ(client.ActiveCount(), 0u);
    // A request that no longer exists counts as finished. Otherwise a wait on a dropped request
    // would never end.
    EXPECT_TRUE(orphan.Condition());
}

TEST(HttpClient, CurrentIsTheNewestClient) {
    // Holds only if no client is alive when the test starts, so a client kept beyond its own test
    // would fail this line. The nested scopes below then check that destroying the newest client
    // makes the one before it current again, and that the last one leaves none.
    EXPECT_FALSE(HttpClient::HasCurrent());
    {
        HttpClient outer;
        EXPECT_EQ(&HttpClient::Current(), &outer);
        {
            HttpClient inner;
            EXPECT_EQ(&HttpClient::Current(), &inner);
        }
        EXPECT_EQ(&HttpClient::Current(), &outer);
    }
    EXPECT_FALSE(HttpClient::HasCurrent());
}

}  // namespace
