#pragma once

#include <string>
#include <string_view>

namespace engine {

// Text from outside the game (a file name, a line of a damaged file, a library's reason) made safe
// to print: every byte that is not printable ASCII, and the backslash, is written as \xNN, so a
// message stays one line and nothing reaches a terminal as a control sequence.
[[nodiscard]] std::string Printable(std::string_view text);

}  // namespace engine
