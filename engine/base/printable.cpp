/*
 * Passes printable ASCII through and spells out the rest, so a newline becomes \x0a.
 */
#include "engine/base/printable.h"

namespace engine {

std::string Printable(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        // Unsigned, as a negative char shifted right would index before Hex.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f && byte != '\\') {
            shown += c;
            continue;
        }
        static constexpr char Hex[] = "0123456789abcdef";
        shown += "\\x";
        shown += Hex[byte >> 4];
        shown += Hex[byte & 0xf];
    }
    return shown;
}

}  // namespace engine
