#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {

// A stored object tree of a scene file that code copies into the running scene. It shares the
// parsed document, so a copy can be made for as long as anyone holds the template.
class SceneTemplate {
public:
    SceneTemplate() = default;
    SceneTemplate(std::string name, std::string file, std::shared_ptr<const nlohmann::json> tree)
        : name_(std::move(name)), file_(std::move(file)), tree_(std::move(tree)) {}

    [[nodiscard]] const std::string& Name() const noexcept { return name_; }
    [[nodiscard]] const std::string& File() const noexcept { return file_; }
    [[nodiscard]] bool IsSet() const noexcept { return tree_ != nullptr; }
    [[nodiscard]] const nlohmann::json& Tree() const { return *tree_; }
    bool operator==(const SceneTemplate& o) const noexcept { return tree_ == o.tree_; }

private:
    std::string name_;
    std::string file_;
    std::shared_ptr<const nlohmann::json> tree_;
};

}  // namespace engine
