#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace testing_support {

// A parameterised case's name in test listings, made from its description: letters and digits
// kept, every other run of characters one underscore ("game 0.5 s, paused" -> "game_0_5_s_paused").
// A name made this way stays the same from run to run, where GoogleTest's own would print the
// case's bytes, pointers included.
inline std::string CaseName(std::string_view description) {
    std::string name;
    bool gap = false;
    for (const char c : description) {
        if (std::isalnum(static_cast<unsigned char>(c)) == 0) {
            gap = !name.empty();
            continue;
        }
        if (gap) name += '_';
        gap = false;
        name += c;
    }
    return name;
}

}  // namespace testing_support
