#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Opens links outside the app: store pages, the privacy page, house ads. Links come from scene data
// and from downloaded feeds, so each is checked first: leading and trailing spaces and control
// characters are stripped (as URL parsers do), then it opens only when its scheme is http, https or a
// store app's (market, itms-apps, itms-appss) with a host after "//", it does not start with '-',
// and it holds no space (ASCII or not), control or formatting character (a right-to-left override,
// a zero-width space) or broken UTF-8 inside. A refused link writes one warning. Main loop only.
class LinkOpener {
public:
    enum class Mode {
        Record,  // only remember the link (headless runs, tests): the default
        Launch,  // hand it to the desktop's opener as well (window builds)
    };

    struct Verdict {
        std::string Link;     // the trimmed link
        std::string Refusal;  // why it is refused; empty when it may be opened
    };

    static void SetMode(Mode mode) noexcept;
    [[nodiscard]] static Mode GetMode() noexcept;
    // The program that opens links in Launch mode, found on PATH; "xdg-open" unless set.
    static void SetLauncher(std::string program);

    // Checks `link` and opens it; returns whether it was opened. In Launch mode the program is
    // started with the link's desktop form as its one argument (no shell), reading nothing and
    // writing nowhere, and not waited for.
    static bool Open(std::string_view link);
    // Collects the launchers that have ended (each Open does too; the window's loop calls it once a
    // frame); one that could not open its link writes a warning. Never waits.
    static void ReapFinished();

    // What a desktop is given for a link that passes the checks: a store app's link (market://,
    // itms-apps://) as the store's web page, any other as it is; empty for a refused link.
    [[nodiscard]] static std::string DesktopForm(std::string_view link);

    // Every link opened so far, trimmed, in order.
    [[nodiscard]] static const std::vector<std::string>& Opened();
    static void Clear();

    // The checks of Open, without opening or logging.
    [[nodiscard]] static Verdict Check(std::string_view link);
};

}  // namespace engine
