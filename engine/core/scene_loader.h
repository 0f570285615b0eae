#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/scene_load_error.h"
#include "engine/core/scene_template.h"
#include "engine/core/value.h"

namespace engine {

class Component;
class GameObject;
class Scene;
class World;
struct FieldDesc;

// Builds scenes and template copies from scene files (JSON), each file read once into its compact
// document (engine/core/scene_document.h) while its text stays the same:
//   { "fixedStep": 0.02,
//     "objects": [ { "name": "Canvas", "tag": "Untagged", "active": true,
//                    "position": [0,0,0], "rotation": [0,90,0], "scale": [1,1,1],
//                    "components": [ { "type": "Image", "enabled": true, "FillAmount": 0.5 } ],
//                    "children": [ ... ] } ],
//     "templates": { "Name": { object } } }
// Objects, templates and values nest at most 64 JSON levels deep; numbers must fit a float.
// Field values: numbers, booleans, strings, colours [r,g,b,a] or "#rrggbb[aa]", vectors [x,y,z],
// references as object paths "/Canvas/MainPanel" (null for none), template names, arrays of these.
class SceneLoader {
public:
    static std::unique_ptr<Scene> Load(const std::string& file, const std::string& name, int buildIndex,
                                       World& world);
    // The same from a file's text already read; `file` names it in errors and templates.
    static std::unique_ptr<Scene> LoadText(const std::string& file, const std::string& text,
                                           const std::string& name, int buildIndex, World& world);
    // A copy of the template, attached under `parent` (or as a root of `scene`) but not yet woken.
    static GameObject* BuildTemplate(const SceneTemplate& tmpl, Scene& scene, GameObject* parent,
                                     World& world);
    static std::string NameFromFile(const std::string& file);
    // Starts reading and parsing a scene file on a thread of its own, so that its first load finds
    // it parsed (or waits only for the rest of the parse). Once per file in a process.
    static void ReadAhead(const std::string& file);
    using ObjectLookup = std::function<GameObject*(std::string_view path)>;
    // Reads a field value written as text (scenario overrides): numbers, true/false, strings, paths.
    // Throws std::invalid_argument with the reason when the text does not fit the field.
    static Value ParseText(const FieldDesc& field, const std::string& text, const ObjectLookup& find);
};

}  // namespace engine
