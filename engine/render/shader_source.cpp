#include "engine/render/shader_source.h"

namespace engine {

std::string ShaderSource(const char* source, std::initializer_list<std::pair<const char*, bool>> switches,
                         const char* library) {
    // Appended piece by piece: g++ 12 warns of a bound it misreads in a chain of + on literals.
    std::string text = "#version 330 core\n";
    for (const auto& [name, on] : switches) {
        text.append("#define ");
        text.append(name);
        text.append(on ? " 1\n" : " 0\n");
    }
    text.append(library);
    text.append(source);
    return text;
}

}  // namespace engine
