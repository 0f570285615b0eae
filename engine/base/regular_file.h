#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// The one way the game reads a whole file (scenes, textures, models, sounds, fonts, scripts,
// replays). Only a regular file is read: a named pipe, a device (/dev/zero), a socket or a folder
// in its place is refused without blocking, and so is a file larger than its kind may be, so a
// damaged data tree or a hostile command line can neither hang the game nor fill its memory.
struct FileRead {
    std::string Bytes;
    // Empty when the file was read whole; otherwise what is wrong ("is a named pipe, not a file").
    std::string Reason;
    // Empty when the file was read whole; otherwise the path (made printable) and the reason.
    std::string Error;

    [[nodiscard]] bool Ok() const noexcept { return Error.empty(); }
};

// `what` names the kind of file in the size complaint ("a scene file"). Never throws for a
// file's fault; links are followed, and the file they end at is judged.
[[nodiscard]] FileRead ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes,
                                       std::string_view what);

}  // namespace engine
