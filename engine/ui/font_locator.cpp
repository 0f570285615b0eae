/*
 * Builds an ordered list of paths where the interface's font may lie and turns the first usable
 * one into a FontFace. Candidates gathers the paths without checking that they exist, and Load
 * does the checking: it skips what is absent, logs a warning for what is there but fails, and
 * throws once the list runs out. A source that has nothing to offer returns an empty path, which
 * Candidates leaves out.
 */
#include "engine/ui/font_locator.h"

#ifdef HAULAGE_WITH_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/base/log.h"
#include "engine/base/regular_file.h"
#include "engine/base/resources.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Far above any font with the glyphs the interface draws.
constexpr std::size_t kMaxFontBytes = std::size_t{32} << 20;

#ifdef HAULAGE_WITH_FONTCONFIG
// The file fontconfig offers for the family (or, when the family is not installed, the scalable
// font it takes in its place), without touching fontconfig's process-wide state.
fs::path FontconfigMatch() {
    // This configuration belongs to the function, so it is destroyed below, after the patterns
    // made with it.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return {};
    fs::path file;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(FontLocator::Family));
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // FcFontMatch expects both substitutions to have been applied to the pattern first; without
    // them the configured aliases and default values would play no part in the match.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
        // The string stays the match's own, so it is copied into the path before the match is
        // destroyed.
        FcChar8* name = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &name) == FcResultMatch && name)
            file = reinterpret_cast<const char*>(name);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return file;
}
#endif

fs::path BundledFile() {
    try {
        return Resources::Resolve("assets/fonts/DejaVuSans.ttf");
    } catch (const std::runtime_error&) {
        return {};  // no game files: the other places may still hold the font
    }
}

}  // namespace

fs::path FontLocator::SystemFile() {
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

std::vector<fs::path> FontLocator::Candidates() {
    std::vector<fs::path> places;
#ifdef HAULAGE_WITH_FONTCONFIG
    if (fs::path matched = FontconfigMatch(); !matched.empty()) places.push_back(matched);
#endif
    if (fs::path bundled = BundledFile(); !bundled.empty()) places.push_back(bundled);
    places.push_back(SystemFile());
    return places;
}

std::unique_ptr<FontFace> FontLocator::Load(const std::vector<fs::path>& candidates) {
    std::string looked;
    for (const fs::path& file : candidates) {
        // Noted before the existence check, so the final error also names the places where nothing
        // was found.
        looked += (looked.empty() ? "" : ", ") + file.string();
        std::error_code ec;
        // With an error code, a path that cannot be examined counts as absent instead of throwing
        // and ending the search.
        if (!fs::exists(file, ec)) continue;
        const FileRead read = ReadRegularFile(file, kMaxFontBytes, "a font file");
        try {
            // A failed read is thrown here so that it shares the warning below with a FontFace
            // that rejects the bytes; either way the loop moves on.
            if (!read.Ok()) throw std::runtime_error(read.Error);
            return std::make_unique<FontFace>(read.Bytes);
        } catch (const std::runtime_error& e) {
            Log::Warning("ui: the interface font " + file.string() + " cannot be used: " + e.what());
        }
    }
#ifdef HAULAGE_WITH_FONTCONFIG
    const std::string fontconfig = "fontconfig's fonts, ";
#else
    const std::string fontconfig;
#endif
    throw std::runtime_error(std::string("the interface font (") + Family + ") was not found: looked in " +
                             fontconfig + (looked.empty() ? "no file" : looked));
}

}  // namespace engine
