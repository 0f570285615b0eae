/*
 * Checks how links are vetted, rewritten and handed to a launcher program. The accept and refuse
 * tables run in Record mode and read the results back through the list of opened links and the
 * log. The launch tests switch to Launch mode and point the opener at small shell scripts in a
 * temporary directory, which report what they received through a file or an exit status. The
 * opener and the log are both process-wide state, so the fixture resets them around each test.
 */
#include "engine/app/link_opener.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "engine/base/log.h"

namespace {

namespace fs = std::filesystem;
using engine::LinkOpener;
using engine::Log;

// Shared setup for state that outlives a single test. Each test begins in Record mode with no
// opened links and no log lines, so a test may compare the whole list or the whole log without
// subtracting what an earlier one left. A test that needs a launcher process selects Launch
// itself.
class LinkOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        LinkOpener::Clear();
        LinkOpener::SetMode(LinkOpener::Mode::Record);
        Log::Clear();
        Log::SetEcho(false);
    }
    // Runs even after a failed ASSERT has left the test body early, so a launcher path into a
    // deleted temporary directory never carries over to the next test.
    void TearDown() override {
        LinkOpener::SetMode(LinkOpener::Mode::Record);
        LinkOpener::SetLauncher("xdg-open");
        LinkOpener::Clear();
        Log::SetEcho(true);
    }
};

TEST_F(LinkOpenerTest, AcceptsWebAndStoreLinksAfterTrimming) {
    // The case with NUL bytes passes its length because a plain C string would end at the leading
    // NUL: 1 + 21 + 1 = 23 bytes. Trimming covers control characters at both ends as well as
    // spaces, while the case of the scheme is kept as given. Shell syntax inside a link is
    // accepted unchanged.
    const struct {
        std::string Given;
        std::string Opened;
    } cases[] = {
        {"https://play.google.com/store/apps/details?id=com.example.truck",
         "https://play.google.com/store/apps/details?id=com.example.truck"},
        {"http://example.com/privacy", "http://example.com/privacy"},
        {"  https://example.com/a  ", "https://example.com/a"},
        {"\n\t https://example.com/a\r\n", "https://example.com/a"},
        {std::string("\0https://example.com/a\0", 23), "https://example.com/a"},
        {"\x7fhttps://example.com/a\x1f", "https://example.com/a"},
        {"market://details?id=com.example.truck", "market://details?id=com.example.truck"},
        {"MARKET://details?id=x", "MARKET://details?id=x"},
        {"HTTPS://EXAMPLE.COM", "HTTPS://EXAMPLE.COM"},
        {"itms-apps://itunes.apple.com/app/id123", "itms-apps://itunes.apple.com/app/id123"},
        {"https://user:pw@example.com:8443/a", "https://user:pw@example.com:8443/a"},
        {"https://[::1]:8080/a", "https://[::1]:8080/a"},
        {"https://example.com?q=1", "https://example.com?q=1"},
        {"https://example.com/\xe5\x8d\xa1\xe8\xbd\xa6", "https://example.com/\xe5\x8d\xa1\xe8\xbd\xa6"},
        {"https://example.com/caf\xc3\xa9", "https://example.com/caf\xc3\xa9"},
        {"https://example.com/?q=$(touch${IFS}x);`id`|&", "https://example.com/?q=$(touch${IFS}x);`id`|&"},
    };
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        EXPECT_TRUE(LinkOpener::Open(c.Given)) << c.Opened;
        expected.push_back(c.Opened);
    }
    // Comparing the whole list at the end also catches a link recorded twice, out of order or
    // untrimmed.
    EXPECT_EQ(LinkOpener::Opened(), expected);
    EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(LinkOpenerTest, RefusesEverythingElseWithOneLogLineEach) {
    const struct {
        std::string Link;
        const char* Reason;
    } cases[] = {
        {"javascript:alert(1)", "scheme not allowed"},
        {"file:///etc/passwd", "scheme not allowed"},
        {"data:text/html,hi", "scheme not allowed"},
        {"intent://scan/#Intent;scheme=zxing;end", "scheme not allowed"},
        {"ftp://example.com/x", "scheme not allowed"},
        {"example.com", "scheme not allowed"},
        {"/usr/bin/xterm", "scheme not allowed"},
        {"-x", "starts with '-'"},
        {"--help", "starts with '-'"},
        {"  -https://example.com", "starts with '-'"},
        {"https://example.com/a b", "holds spaces or control characters"},
        {"https://example.com/a\tb", "holds spaces or control characters"},
        {"https://example.com/a\nb", "holds spaces or control characters"},
        {"https://example.com/\x01/", "holds spaces or control characters"},
        {"https://example.com/\x7f/", "holds spaces or control characters"},
        {std::string("https://example.com/\0/", 22), "holds spaces or control characters"},
        {"https://example.com/\xc2\x85/", "holds spaces or control characters"},  // NEL, a C1 control
        {"https://example.com/\xff", "holds spaces or control characters"},
        {"https://example.com/\xc3", "holds spaces or control characters"},
        {"https://example.com/\xc0\xaf", "holds spaces or control characters"},  // overlong '/'
        // Spaces and formatting characters outside ASCII: they hide or reorder what the player sees.
        {"https://example.com/a\xc2\xa0/b", "holds spaces or control characters"},    // no-break space
        {"https://example.com/\xe1\x9a\x80/", "holds spaces or control characters"},  // ogham space
        {"https://example.com/\xe2\x80\x83/", "holds spaces or control characters"},  // em space
        {"https://example.com/\xe2\x80\xa8/", "holds spaces or control characters"},  // line separator
        {"https://example.com/\xe3\x80\x80/", "holds spaces or control characters"},  // ideographic space
        {"https://example.com/\xe2\x80\xaegpj.exe",
         "holds spaces or control characters"},  // right-to-left override
        {"https://example.com/\xe2\x81\xa6x", "holds spaces or control characters"},  // left-to-right isolate
        {"https://exa\xe2\x80\x8bmple.com/", "holds spaces or control characters"},   // zero-width space
        {"https://example.com/\xef\xbb\xbf", "holds spaces or control characters"},   // byte-order mark
        {"https://exam\xc2\xadple.com/", "holds spaces or control characters"},       // soft hyphen
        {"https://example.com/\xf3\xa0\x81\x81", "holds spaces or control characters"},  // tag character
        {"https:///etc/passwd", "no host"},
        {"https://@/x", "no host"},
        {"https://user@:443/x", "no host"},
        {"https://?q=1", "no host"},
        {"https://#top", "no host"},
        {"market:///details?id=x", "no host"},
        {"", "empty link"},
        {" \t\r\n ", "empty link"},
        {"https:", "nothing after the scheme"},
        {"https://", "nothing after the scheme"},
        {"https:example.com", "nothing after the scheme"},
    };
    for (const auto& c : cases) {
        // Lines from earlier cases stay in the log, so each case measures growth from its own
        // starting size.
        const auto before = Log::Lines().size();
        EXPECT_FALSE(LinkOpener::Open(c.Link)) << c.Link;
        // Has to be an ASSERT: with an empty log, the call to back() below would be undefined
        // behaviour.
        ASSERT_EQ(Log::Lines().size(), before + 1) << c.Link;
        EXPECT_TRUE(Log::Lines().back().starts_with(std::string("Link refused (") + c.Reason + ")"))
            << c.Link << " -> " << Log::Lines().back();
        EXPECT_EQ(LinkOpener::Check(c.Link).Refusal, c.Reason) << c.Link;
    }
    EXPECT_TRUE(LinkOpener::Opened().empty());
}

TEST_F(LinkOpenerTest, RefusalLogLineHoldsNoRawControlCharacters) {
    // The link carries an escape sequence that clears a terminal and a newline that would begin a
    // forged log entry.
    EXPECT_FALSE(LinkOpener::Open("https://evil.example/\x1b[2J\nFAKE LOG LINE"));
    ASSERT_EQ(Log::Lines().size(), 1u);
    const std::string& line = Log::Lines().front();
    // A byte of 0x80 or above fails here whether char is signed (negative, so below 0x20) or
    // unsigned (not below 0x7f). The cast prints the number instead of sending the raw byte to the
    // terminal.
    for (const char c : line)
        EXPECT_TRUE(c >= 0x20 && c < 0x7f) << static_cast<int>(c);
    // Escaped bytes appear as visible text: the single newline byte becomes the four characters
    // \x0a.
    EXPECT_NE(line.find("https://evil.example/\\x1b[2J\\x0aFAKE LOG LINE"), std::string::npos) << line;

    // The link is 5011 characters long, so a line under 300 proves that the log shortens what it
    // quotes.
    EXPECT_FALSE(LinkOpener::Open("javascript:" + std::string(5000, 'a')));
    EXPECT_LT(Log::Lines().back().size(), 300u);
}

TEST_F(LinkOpenerTest, ClearForgetsOpenedLinks) {
    EXPECT_TRUE(LinkOpener::Open("https://example.com"));
    LinkOpener::Clear();
    EXPECT_TRUE(LinkOpener::Opened().empty());
}

// A stand-in launcher that writes how many arguments it got and the first one, byte for byte.
fs::path WriteFakeLauncher(const fs::path& dir) {
    const fs::path script = dir / "fake-open";
    // The stream is a temporary, closed at the end of this statement; Linux refuses to execute a
    // file that is still open for writing. The script writes to a .tmp file and then renames it,
    // so the .out file is complete from the moment it exists.
    std::ofstream(script)
        << "#!/bin/sh\nprintf '%s:%s' \"$#\" \"$1\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.out\"\n";
    fs::permissions(script, fs::perms::owner_all);
    return script;
}

// Polls because the launcher runs as a separate process. If the file never appears, the read
// yields an empty string after 30 seconds, and the caller's comparison fails instead of hanging.
std::string WaitForFile(const fs::path& file) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!fs::exists(file) && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(LinkOpenerTest, LaunchPassesTheLinkAsOneArgumentWithoutAShell) {
    // The process id keeps test processes running at the same time out of each other's
    // directories.
    const fs::path dir = fs::temp_directory_path() / ("haulage-links-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path launcher = WriteFakeLauncher(dir);
    LinkOpener::SetLauncher(launcher.string());
    LinkOpener::SetMode(LinkOpener::Mode::Launch);

    // A shell would expand or split this text at several places. It holds no literal space, since
    // Open refuses those; ${IFS} would supply one only if a shell read it.
    const std::string link = "https://example.com/?q=$(touch${IFS}pwned);`id`|&'\"*";
    EXPECT_TRUE(LinkOpener::Open("  " + link + "\n"));
    EXPECT_EQ(WaitForFile(dir / "fake-open.out"), "1:" + link);
    EXPECT_EQ(LinkOpener::Opened(), std::vector<std::string>{link});
    EXPECT_TRUE(Log::Lines().empty());
    fs::remove_all(dir);
}

TEST_F(LinkOpenerTest, LauncherThatCannotStartLogsAndRecordsNothing) {
    LinkOpener::SetLauncher("haulage-no-such-launcher");
    LinkOpener::SetMode(LinkOpener::Mode::Launch);
    // A launcher that cannot be started is known at once, so Open itself returns false. One that
    // starts and then fails is found later, by ReapFinished.
    EXPECT_FALSE(LinkOpener::Open("https://example.com"));
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_TRUE(Log::Lines().front().starts_with("Link could not be opened: haulage-no-such-launcher"));
    EXPECT_TRUE(LinkOpener::Opened().empty());
}

// A desktop has no store app: a store app's link goes to the store's web page of the same thing.
TEST_F(LinkOpenerTest, DesktopFormOfStoreAppLinksIsTheStoresWebPage) {
    const struct {
        const char* Given;
        const char* Desktop;
    } cases[] = {
        {"market://details?id=com.example.truck",
         "https://play.google.com/store/apps/details?id=com.example.truck"},
        {" MARKET://details?id=x\n", "https://play.google.com/store/apps/details?id=x"},
        {"market://dev?id=123", "https://play.google.com/store/apps/dev?id=123"},
        {"market://search?q=pub:Haulage", "https://play.google.com/store/search?q=pub:Haulage"},
        {"itms-apps://itunes.apple.com/app/id123", "https://itunes.apple.com/app/id123"},
        {"itms-appss://apps.apple.com/app/id123", "https://apps.apple.com/app/id123"},
        {"https://example.com/privacy", "https://example.com/privacy"},
        {"http://example.com", "http://example.com"},
        {"market://", ""},
        {"javascript:alert(1)", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LinkOpener::DesktopForm(c.Given), c.Desktop) << c.Given;
}

// The directory must already exist, since opening the stream does not create it.
fs::path WriteScript(const fs::path& dir, const std::string& name, const std::string& body) {
    const fs::path script = dir / name;
    std::ofstream(script) << "#!/bin/sh\n" << body;
    fs::permissions(script, fs::perms::owner_all);
    return script;
}

// The launcher is given the desktop form, reads nothing and writes nowhere (a browser's chatter is
// not the game's), while the game records the link as it was given.
TEST_F(LinkOpenerTest, LaunchGivesTheDesktopFormToAQuietLauncher) {
    const fs::path dir = fs::temp_directory_path() / ("haulage-quiet-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // $$ stays the process id of the script's own shell even inside $(...), so readlink reports
    // the descriptors the launcher inherited. /proc/self would show readlink's own, whose output
    // is a pipe. The words are expanded before the redirection to .tmp takes effect, so descriptor
    // 1 is still the inherited one.
    const fs::path launcher =
        WriteScript(dir, "fake-open",
                    "printf '%s %s %s %s' \"$1\" \"$(readlink /proc/$$/fd/0)\" \"$(readlink /proc/$$/fd/1)\" "
                    "\"$(readlink /proc/$$/fd/2)\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.out\"\n");
    LinkOpener::SetLauncher(launcher.string());
    LinkOpener::SetMode(LinkOpener::Mode::Launch);
    EXPECT_TRUE(LinkOpener::Open("market://details?id=com.example.truck"));
    EXPECT_EQ(
        WaitForFile(dir / "fake-open.out"),
        "https://play.google.com/store/apps/details?id=com.example.truck /dev/null /dev/null /dev/null");
    EXPECT_EQ(LinkOpener::Opened(), std::vector<std::string>{"market://details?id=com.example.truck"});
    fs::remove_all(dir);
}

// A launcher that ran but could not open the link (no browser) says so by its exit status only; the
// game reaps it without waiting and warns once.
TEST_F(LinkOpenerTest, LauncherThatFailsIsReapedWithOneWarning) {
    const fs::path dir = fs::temp_directory_path() / ("haulage-failing-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    LinkOpener::SetLauncher(WriteScript(dir, "fake-open", "exit 3\n").string());
    LinkOpener::SetMode(LinkOpener::Mode::Launch);
    // True means only that the launcher started; its exit status of 3 is not known yet.
    EXPECT_TRUE(LinkOpener::Open("https://example.com"));
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // ReapFinished may find the script still running, so it is called again until the warning
    // arrives or the deadline passes.
    while (Log::Lines().empty() && std::chrono::steady_clock::now() < giveUp) {
        LinkOpener::ReapFinished();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_TRUE(Log::Lines().front().starts_with("Link could not be opened: " + (dir / "fake-open").string()))
        << Log::Lines().front();
    EXPECT_TRUE(Log::Lines().front().ends_with(") ended with status 3")) << Log::Lines().front();
    // A launcher already reaped is forgotten, so another call adds no second warning.
    LinkOpener::ReapFinished();
    EXPECT_EQ(Log::Lines().size(), 1u);
    fs::remove_all(dir);
}

}  // namespace
