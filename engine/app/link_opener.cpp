#include "engine/app/link_opener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/base/log.h"

extern char** environ;

namespace engine {
namespace {

struct OpenerState {
    LinkOpener::Mode Mode = LinkOpener::Mode::Record;
    std::string Launcher = "xdg-open";
    std::vector<std::string> Opened;
    std::vector<pid_t> Children;  // started launchers not yet reaped
};

OpenerState& State() {
    static OpenerState state;
    return state;
}

constexpr std::array<std::string_view, 5> kSchemes = {"http", "https", "market", "itms-apps", "itms-appss"};
constexpr std::size_t kShownBytes = 200;

// Takes an unsigned byte because a plain char may be signed: UTF-8 bytes from 0x80 up would then
// be negative and count as trimmable.
bool IsTrimmed(unsigned char c) {
    return c <= 0x20 || c == 0x7f;
}

std::string_view Trim(std::string_view link) {
    while (!link.empty() && IsTrimmed(static_cast<unsigned char>(link.front())))
        link.remove_prefix(1);
    while (!link.empty() && IsTrimmed(static_cast<unsigned char>(link.back())))
        link.remove_suffix(1);
    return link;
}

// Length of the UTF-8 sequence at `at`, or 0 when it is broken, overlong, a surrogate, or a C1
// control character (U+0080 to U+009F).
std::size_t SequenceLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // Bytes 0x80 to 0xbf only continue a sequence, 0xc0 and 0xc1 could only start overlong ones,
    // and from 0xf5 up the value would pass U+10FFFF.
    const std::size_t length = lead < 0xc2 ? 0 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : lead < 0xf5 ? 4 : 0;
    if (length == 0 || at + length > text.size()) return 0;
    std::uint32_t point = lead & (0xff >> (length + 1));
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xc0) != 0x80) return 0;
        point = (point << 6) | (next & 0x3f);
    }
    // Indexed by length: the least value each length may hold. Two bytes start at 0xa0 instead of
    // 0x80 to shut out the C1 controls, so c2 85, which is U+0085, is refused.
    static constexpr std::uint32_t kLeast[] = {0, 0, 0xa0, 0x800, 0x10000};
    if (point < kLeast[length] || point > 0x10ffff || (point >= 0xd800 && point <= 0xdfff)) return 0;
    return length;
}

// Needs a length that SequenceLength gave for the same place, as nothing is checked again here.
// The mask keeps the lead byte's payload: e2 80 8b has length 3 and mask 0x0f, and builds up 0x2,
// 0x80, then U+200B.
std::uint32_t CodePoint(std::string_view text, std::size_t at, std::size_t length) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::uint32_t point = lead & (0xff >> (length + 1));
    for (std::size_t i = 1; i < length; ++i)
        point = (point << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3f);
    return point;
}

// Spaces outside ASCII and the formatting characters (Unicode's Zs, Zl, Zp and Cf): a link that
// holds one shows the player something other than where it goes (a no-break space, a right-to-left
// override that turns "exe.gpj" into "jpg.exe", an invisible zero-width space in a host name).
bool IsHiddenOrSpace(std::uint32_t point) {
    struct Range {
        std::uint32_t first, last;
    };
    static constexpr Range kRanges[] = {
        {0x00a0, 0x00a0},   {0x00ad, 0x00ad},   {0x0600, 0x0605},   {0x061c, 0x061c},   {0x06dd, 0x06dd},
        {0x070f, 0x070f},   {0x0890, 0x0891},   {0x08e2, 0x08e2},   {0x1680, 0x1680},   {0x180e, 0x180e},
        {0x2000, 0x200f},   {0x2028, 0x202f},   {0x205f, 0x2064},   {0x2066, 0x206f},   {0x3000, 0x3000},
        {0xfeff, 0xfeff},   {0xfff9, 0xfffb},   {0x110bd, 0x110bd}, {0x110cd, 0x110cd}, {0x13430, 0x1343f},
        {0x1bca0, 0x1bca3}, {0x1d173, 0x1d17a}, {0xe0001, 0xe0001}, {0xe0020, 0xe007f},
    };
    return std::ranges::any_of(kRanges,
                               [point](const Range& r) { return point >= r.first && point <= r.last; });
}

bool HasInnerControlOrSpace(std::string_view link) {
    for (std::size_t at = 0; at < link.size();) {
        const auto c = static_cast<unsigned char>(link[at]);
        if (c <= 0x20 || c == 0x7f) return true;
        if (c < 0x80) {
            ++at;
            continue;
        }
        const std::size_t length = SequenceLength(link, at);
        // The length is tested first, so CodePoint sees only whole sequences. Stepping by it keeps
        // `at` on the first byte of a character.
        if (length == 0 || IsHiddenOrSpace(CodePoint(link, at, length))) return true;
        at += length;
    }
    return false;
}

// The host of "scheme://[user@]host[:port]/...", which must not be empty: "https:///etc/passwd"
// names no server at all, and openers read it as a local path.
bool HasHost(std::string_view afterSlashes) {
    std::string_view authority = afterSlashes.substr(0, afterSlashes.find_first_of("/?#"));
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    if (authority.starts_with('[')) return authority.size() > 2 && authority.find(']') > 1;
    // A port alone is no host: ":443" leaves nothing before the colon.
    return !authority.substr(0, authority.find(':')).empty();
}

// Lowers ASCII letters only, whatever the locale, so "HTTPS" matches the list. A link without a
// colon gives an empty scheme, which is not in it.
std::string LowerScheme(std::string_view link) {
    const auto colon = link.find(':');
    if (colon == std::string_view::npos) return {};
    std::string scheme(link.substr(0, colon));
    std::ranges::transform(scheme, scheme.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return scheme;
}

// A form of the link that is safe to put in a log line: printable ASCII kept, every other byte
// written as \xNN, and a long link cut short.
std::string Shown(std::string_view link) {
    std::string shown;
    for (const char c : link.substr(0, kShownBytes)) {
        const auto byte = static_cast<unsigned char>(c);
        // The backslash is escaped too, as \x5c, so a link that spells out "\x0a" cannot be taken
        // for an escaped byte.
        if (byte >= 0x20 && byte < 0x7f && byte != '\\') {
            shown += c;
            continue;
        }
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
        shown += escaped;
    }
    if (link.size() > kShownBytes) shown += "...";
    return shown;
}

// A launcher that ran but could not open the link (no browser, no handler for it) says so in its
// exit status; its own words went nowhere, so the log says it for it.
void ReportEnded(pid_t child, int status) {
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
    const std::string how = WIFEXITED(status) ? "ended with status " + std::to_string(WEXITSTATUS(status))
                                              : "was stopped by signal " + std::to_string(WTERMSIG(status));
    Log::Warning("Link could not be opened: " + Shown(State().Launcher) + " (process " +
                 std::to_string(child) + ") " + how);
}

// A store app's link, which a desktop has no app for, as the store's web page of the same thing:
// market://details?id=X is https://play.google.com/store/apps/details?id=X, and itms-apps://HOST/...
// is https://HOST/.... Any other link as it is.
std::string ForDesktop(const std::string& link) {
    const std::string scheme = LowerScheme(link);
    const std::string rest = link.substr(scheme.size() + 3);  // after "scheme://", checked before
    if (scheme == "market")
        return "https://play.google.com/store/" + std::string(rest.starts_with("search") ? "" : "apps/") +
               rest;
    if (scheme == "itms-apps" || scheme == "itms-appss") return "https://" + rest;
    return link;
}

// The launcher reads nothing and writes nowhere: a browser's chatter is not the game's to print.
class QuietLaunch {
public:
    QuietLaunch() {
        ::posix_spawn_file_actions_init(&actions_);
        ::posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0);
        ::posix_spawn_file_actions_addopen(&actions_, 1, "/dev/null", O_WRONLY, 0);
        ::posix_spawn_file_actions_addopen(&actions_, 2, "/dev/null", O_WRONLY, 0);
    }
    QuietLaunch(const QuietLaunch&) = delete;
    QuietLaunch& operator=(const QuietLaunch&) = delete;
    ~QuietLaunch() { ::posix_spawn_file_actions_destroy(&actions_); }
    [[nodiscard]] const posix_spawn_file_actions_t* Actions() const noexcept { return &actions_; }

private:
    posix_spawn_file_actions_t actions_{};
};

bool Launch(const std::string& link) {
#ifdef __EMSCRIPTEN__
    // In a browser a link opens in a new tab that cannot reach back into the game's page.
    const std::string page = ForDesktop(link);
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener,noreferrer'); }, page.c_str());
    return true;
#else
    OpenerState& state = State();
    std::string program = state.Launcher;
    std::string argument = ForDesktop(link);
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    const QuietLaunch quiet;
    const int error = ::posix_spawnp(&child, program.c_str(), quiet.Actions(), nullptr, argv, environ);
    if (error != 0) {
        Log::Warning("Link could not be opened: " + Shown(program) + ": " + std::strerror(error));
        return false;
    }
    state.Children.push_back(child);
    return true;
#endif
}

}  // namespace

void LinkOpener::SetMode(Mode mode) noexcept {
    State().Mode = mode;
}

LinkOpener::Mode LinkOpener::GetMode() noexcept {
    return State().Mode;
}

void LinkOpener::SetLauncher(std::string program) {
    State().Launcher = std::move(program);
}

LinkOpener::Verdict LinkOpener::Check(std::string_view link) {
    const std::string_view trimmed = Trim(link);
    Verdict verdict{std::string(trimmed), {}};
    // The order matters: front() needs a non-empty text, and the colon is known to exist once the
    // scheme has matched. A leading '-' could be read by the launcher as an option.
    if (trimmed.empty()) {
        verdict.Refusal = "empty link";
    } else if (trimmed.front() == '-') {
        verdict.Refusal = "starts with '-'";
    } else if (HasInnerControlOrSpace(trimmed)) {
        verdict.Refusal = "holds spaces or control characters";
    } else if (std::ranges::find(kSchemes, LowerScheme(trimmed)) == kSchemes.end()) {
        verdict.Refusal = "scheme not allowed";
    } else if (const auto rest = trimmed.substr(trimmed.find(':') + 1);
               !rest.starts_with("//") || rest.size() == 2) {
        verdict.Refusal = "nothing after the scheme";
    } else if (!HasHost(rest.substr(2))) {
        verdict.Refusal = "no host";
    }
    return verdict;
}

void LinkOpener::ReapFinished() {
    std::erase_if(State().Children, [](pid_t child) {
        int status = 0;
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child) ReportEnded(child, status);
        return done == child || (done < 0 && errno == ECHILD);
    });
}

std::string LinkOpener::DesktopForm(std::string_view link) {
    const Verdict verdict = Check(link);
    return verdict.Refusal.empty() ? ForDesktop(verdict.Link) : std::string();
}

bool LinkOpener::Open(std::string_view link) {
    ReapFinished();
    Verdict verdict = Check(link);
    if (!verdict.Refusal.empty()) {
        Log::Warning("Link refused (" + verdict.Refusal + "): " + Shown(verdict.Link));
        return false;
    }
    if (State().Mode == Mode::Launch && !Launch(verdict.Link)) return false;
    State().Opened.push_back(std::move(verdict.Link));
    return true;
}

const std::vector<std::string>& LinkOpener::Opened() {
    return State().Opened;
}

// Forgets the links only; launchers not yet reaped stay listed.
void LinkOpener::Clear() {
    State().Opened.clear();
}

}  // namespace engine
