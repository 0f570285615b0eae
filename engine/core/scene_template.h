#pragma once

#include <memory>
#include <string>

#include "engine/core/scene_document.h"

namespace engine {

// A stored object tree of a scene file that code copies into the running scene. It shares the
// parsed document, so a copy can be made for as long as anyone holds the template.
class SceneTemplate {
public:
    SceneTemplate() = default;
    SceneTemplate(std::string name, std::string file, std::shared_ptr<const SceneDocument> doc,
                  SceneNode tree)
        : name_(std::move(name)), file_(std::move(file)), doc_(std::move(doc)), tree_(tree) {}

    [[nodiscard]] const std::string& Name() const noexcept { return name_; }
    [[nodiscard]] const std::string& File() const noexcept { return file_; }
    [[nodiscard]] bool IsSet() const noexcept { return doc_ != nullptr; }
    [[nodiscard]] SceneNode Tree() const noexcept { return tree_; }
    bool operator==(const SceneTemplate& o) const noexcept { return doc_ == o.doc_ && tree_ == o.tree_; }

private:
    std::string name_;
    std::string file_;
    std::shared_ptr<const SceneDocument> doc_;
    SceneNode tree_;
};

}  // namespace engine
