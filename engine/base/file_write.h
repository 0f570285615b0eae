#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Writes `bytes` as the whole of a file (a screenshot, a recording), every write checked to the
// end: a full disk or a failed close is an error, never a file cut short reported as saved. Opened
// without blocking, so a named pipe with nobody reading is an error at once rather than a hang.
// Returns empty when written, else the path (made printable) and what went wrong; a regular file
// left cut short is removed.
[[nodiscard]] std::string WriteWholeFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace engine
