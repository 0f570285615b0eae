#pragma once

#include <stdexcept>

namespace engine {

// A scene file that cannot be loaded. The message names the file, the object path and the field.
class SceneLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
