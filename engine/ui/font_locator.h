#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/ui/font_face.h"

namespace engine {

// Where the interface's font comes from: the file fontconfig matches to DejaVu Sans (in a build
// with fontconfig), then the game's own copy in assets/fonts, then Debian's fonts-dejavu-core.
struct FontLocator {
    static constexpr const char* Family = "DejaVu Sans";

    // The places looked in, in order; fontconfig's match first when it has one.
    [[nodiscard]] static std::vector<std::filesystem::path> Candidates();
    // The font of the first candidate that can be used. One that is there but cannot be used (not a
    // font, damaged, a folder) is passed over with a warning naming it and why. Throws
    // std::runtime_error saying the font was not found and naming every place looked in.
    [[nodiscard]] static std::unique_ptr<FontFace> Load(const std::vector<std::filesystem::path>& candidates);
    [[nodiscard]] static std::unique_ptr<FontFace> Load() { return Load(Candidates()); }

    // Where Debian's fonts-dejavu-core puts DejaVu Sans.
    [[nodiscard]] static std::filesystem::path SystemFile();
};

}  // namespace engine
