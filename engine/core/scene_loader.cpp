#include "engine/core/scene_loader.h"

#include <stdexcept>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "engine/base/regular_file.h"
#include "engine/base/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace engine {
namespace {

using json = nlohmann::json;

struct PendingField {
    Component* Target;
    const FieldDesc* Field;
    const json* Node;
    std::string ObjectPath;
};

bool ReadColorHex(std::string_view text, Color& out) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text.front() != '#') return false;
    float parts[4] = {0, 0, 0, 1};
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        unsigned value = 0;
        auto [end, ec] = std::from_chars(text.data() + 1 + i * 2, text.data() + 3 + i * 2, value, 16);
        if (ec != std::errc() || end != text.data() + 3 + i * 2) return false;
        parts[i] = static_cast<float>(value) / 255.0f;
    }
    out = {parts[0], parts[1], parts[2], parts[3]};
    return true;
}

}  // namespace

// Builds object trees from a parsed file; every failure names the file, the object and the field.
class SceneBuilder {
public:
    SceneBuilder(std::string file, const Scene* scene,
                 const std::map<std::string, SceneTemplate, std::less<>>* templates)
        : file_(std::move(file)), scene_(scene), templates_(templates) {}

    std::unique_ptr<GameObject> BuildObject(const json& node, GameObject* parent,
                                            const std::string& parentPath) {
        if (!node.is_object()) Fail(parentPath + "/?", "", "an object must be a JSON object");
        auto nameIt = node.find("name");
        if (nameIt == node.end() || !nameIt->is_string())
            Fail(parentPath + "/?", "name", "missing or not a string");
        auto object = std::make_unique<GameObject>(nameIt->get<std::string>());
        const std::string path = parentPath + "/" + object->Name;
        object->parent_ = parent;
        for (const auto& [key, value] : node.items())
            ReadObjectKey(*object, path, key, value);
        return object;
    }

    void AddRoot(GameObject* root) { roots_.push_back(root); }

    void ResolveFields(World& world) {
        for (const PendingField& p : pending_) {
            Value value = ToValue(p.Target->Type().Name, *p.Field, *p.Node, p.ObjectPath);
            // A property refuses a value it has no meaning for (an unknown name) by throwing.
            try {
                p.Field->Set(*p.Target, value);
            } catch (const std::invalid_argument& e) {
                Fail(p.ObjectPath, p.Target->Type().Name + "." + p.Field->Name, e.what());
            }
        }
        for (const PendingField& p : pending_)
            seen_.insert(p.Target);
        for (Component* c : seen_)
            ApplyOverrides(*c, world);
        for (Component* c : unconfigured_)
            if (!seen_.count(c)) ApplyOverrides(*c, world);
    }

    GameObject* Find(std::string_view path) const {
        if (path.empty() || path.front() != '/') return nullptr;
        std::string_view rest = path.substr(1);
        std::string_view first = rest.substr(0, rest.find('/'));
        for (GameObject* root : roots_) {
            if (root->Name != first) continue;
            GameObject* current = root;
            std::string_view tail =
                rest.size() > first.size() ? rest.substr(first.size() + 1) : std::string_view();
            while (current && !tail.empty()) {
                size_t slash = tail.find('/');
                current = current->FindChild(tail.substr(0, slash));
                tail = slash == std::string_view::npos ? std::string_view() : tail.substr(slash + 1);
            }
            if (current) return current;
        }
        if (scene_)
            if (GameObject* found = scene_->FindPath(path)) return found;
        if (World::HasCurrent()) return World::Current().Survivors().FindPath(path);
        return nullptr;
    }

    [[noreturn]] void Fail(const std::string& path, const std::string& field, const std::string& why) const {
        std::string message = file_ + ": " + path;
        if (!field.empty()) message += ": " + field;
        throw SceneLoadError(message + ": " + why);
    }

private:
    void ReadObjectKey(GameObject& object, const std::string& path, const std::string& key,
                       const json& value) {
        if (key == "name") return;
        if (key == "tag") {
            if (!value.is_string()) Fail(path, key, "expected a string");
            object.Tag = value.get<std::string>();
        } else if (key == "active") {
            if (!value.is_boolean()) Fail(path, key, "expected true or false");
            object.activeSelf_ = value.get<bool>();
        } else if (key == "position") {
            object.LocalPosition = ReadVec3(value, path, key);
        } else if (key == "scale") {
            object.LocalScale = ReadVec3(value, path, key);
        } else if (key == "rotation") {
            object.LocalRotation = ReadRotation(value, path);
        } else if (key == "components") {
            if (!value.is_array()) Fail(path, key, "expected an array");
            for (const json& c : value)
                ReadComponent(object, path, c);
        } else if (key == "children") {
            if (!value.is_array()) Fail(path, key, "expected an array");
            for (const json& child : value)
                object.children_.Add(BuildObject(child, &object, path));
        } else {
            Fail(path, key,
                 "unknown key (expected name, tag, active, position, rotation, scale, components, children)");
        }
    }

    void ReadComponent(GameObject& object, const std::string& path, const json& node) {
        if (!node.is_object()) Fail(path, "components", "a component must be a JSON object");
        auto typeIt = node.find("type");
        if (typeIt == node.end() || !typeIt->is_string()) Fail(path, "type", "missing or not a string");
        const std::string typeName = typeIt->get<std::string>();
        const TypeDesc* type = TypeRegistry::Find(typeName);
        if (!type) Fail(path, typeName, "unknown component type");
        if (!type->Create) Fail(path, typeName, "an abstract component type (name one of its kinds)");
        std::unique_ptr<Component> component = type->Create();
        component->owner_ = &object;
        component->type_ = type;
        Component* raw = component.get();
        object.components_.push_back(std::move(component));
        unconfigured_.push_back(raw);
        for (const auto& [key, value] : node.items()) {
            if (key == "type") continue;
            if (key == "enabled") {
                if (!value.is_boolean()) Fail(path, typeName + ".enabled", "expected true or false");
                raw->enabled_ = value.get<bool>();
                continue;
            }
            const FieldDesc* field = type->FindField(key);
            if (!field) Fail(path, typeName + "." + key, "unknown field");
            pending_.push_back({raw, field, &value, path});
        }
    }

    // Every number of a scene ends up in a float: one past its range would load as infinity and
    // turn whatever it touches into NaN.
    float ReadFloat(const json& v, const std::string& path, const std::string& field) const {
        const double d = v.get<double>();
        if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max())
            Fail(path, field, "not a finite number");
        return static_cast<float>(d);
    }

    Vec3 ReadVec3(const json& v, const std::string& path, const std::string& field) const {
        if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
            Fail(path, field, "expected a vector [x, y, z]");
        return {ReadFloat(v[0], path, field), ReadFloat(v[1], path, field), ReadFloat(v[2], path, field)};
    }

    Quat ReadRotation(const json& v, const std::string& path) const {
        if (v.is_array() && v.size() == 4) {
            for (const json& e : v)
                if (!e.is_number()) Fail(path, "rotation", "expected numbers");
            const Quat q{ReadFloat(v[0], path, "rotation"), ReadFloat(v[1], path, "rotation"),
                         ReadFloat(v[2], path, "rotation"), ReadFloat(v[3], path, "rotation")};
            const double length = std::sqrt(static_cast<double>(q.x) * q.x + static_cast<double>(q.y) * q.y +
                                            static_cast<double>(q.z) * q.z + static_cast<double>(q.w) * q.w);
            if (!(length > 1e-6) || !std::isfinite(length))
                Fail(path, "rotation", "a quaternion [x, y, z, w] must not be zero");
            return q.Normalized();
        }
        const Quat q = Quat::Euler(ReadVec3(v, path, "rotation"));
        if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w))
            Fail(path, "rotation", "not a finite rotation");
        return q;
    }

    // Errors name the field as the file does, with its component type: "Image.FillAmount".
    Value ToValue(const std::string& typeName, const FieldDesc& field, const json& node,
                  const std::string& path) const {
        const std::string name = typeName + "." + field.Name;
        if (field.IsArray) {
            if (!node.is_array())
                Fail(path, name, "expected an array of " + std::string(FieldKindName(field.Kind)));
            ValueList list;
            for (size_t i = 0; i < node.size(); ++i)
                list.push_back(Element(field, node[i], path, name + "[" + std::to_string(i) + "]"));
            return list;
        }
        return Element(field, node, path, name);
    }

    Value Element(const FieldDesc& field, const json& v, const std::string& path,
                  const std::string& name) const {
        const std::string qualified = name;
        switch (field.Kind) {
            case FieldKind::Bool:
                if (!v.is_boolean()) Fail(path, qualified, "expected true or false");
                return v.get<bool>();
            case FieldKind::Int: {
                if (!v.is_number()) Fail(path, qualified, "expected an integer");
                double d = v.get<double>();
                if (d != std::floor(d) || d < std::numeric_limits<int>::min() ||
                    d > std::numeric_limits<int>::max())
                    Fail(path, qualified, "expected a 32-bit integer");
                return static_cast<int>(d);
            }
            case FieldKind::Float:
                if (!v.is_number()) Fail(path, qualified, "expected a number");
                return static_cast<double>(ReadFloat(v, path, qualified));
            case FieldKind::String:
                if (!v.is_string()) Fail(path, qualified, "expected a string");
                return v.get<std::string>();
            case FieldKind::Color:
                return ReadColor(v, path, qualified);
            case FieldKind::Vec3:
                return ReadVec3(v, path, qualified);
            case FieldKind::Object:
                if (v.is_null()) return Value(static_cast<GameObject*>(nullptr));
                return ResolveObject(v, path, qualified);
            case FieldKind::Component:
                return ResolveComponent(field, v, path, qualified);
            case FieldKind::Template:
                return ResolveTemplate(v, path, qualified);
            case FieldKind::Call:
                return ResolveCall(v, path, qualified);
        }
        Fail(path, qualified, "unsupported field kind");
    }

    Color ReadColor(const json& v, const std::string& path, const std::string& name) const {
        Color c;
        if (v.is_string() && ReadColorHex(v.get<std::string>(), c)) return c;
        if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
            float parts[4] = {0, 0, 0, 1};
            for (size_t i = 0; i < v.size(); ++i) {
                if (!v[i].is_number()) Fail(path, name, "colour parts must be numbers");
                parts[i] = ReadFloat(v[i], path, name);
            }
            return {parts[0], parts[1], parts[2], parts[3]};
        }
        Fail(path, name, "expected a colour [r, g, b, a] or \"#rrggbb\"");
    }

    GameObject* ResolveObject(const json& v, const std::string& path, const std::string& name) const {
        if (!v.is_string()) Fail(path, name, "expected an object path such as \"/Canvas/Panel\" or null");
        const std::string target = v.get<std::string>();
        GameObject* found = Find(target);
        if (!found) Fail(path, name, "no object at " + target);
        return found;
    }

    Value ResolveComponent(const FieldDesc& field, const json& v, const std::string& path,
                           const std::string& name) const {
        if (v.is_null()) return Value(static_cast<Component*>(nullptr));
        GameObject* object = ResolveObject(v, path, name);
        const TypeDesc* wanted = field.ReferencedType();
        if (!wanted) Fail(path, name, "field refers to an unregistered component type");
        Component* c = object->GetComponent(*wanted);
        if (!c) Fail(path, name, "object " + v.get<std::string>() + " has no " + wanted->Name);
        return c;
    }

    // {"target": "/Canvas", "type": "MainUI", "method": "OnButtonClick", "arg": "PlayBtn"}
    Value ResolveCall(const json& v, const std::string& path, const std::string& name) const {
        if (!v.is_object()) Fail(path, name, "expected a call {target, type, method, arg}");
        for (const auto& [key, value] : v.items())
            if (key != "target" && key != "type" && key != "method" && key != "arg")
                Fail(path, name + "." + key, "unknown key (expected target, type, method, arg)");
        auto text = [&](const char* key) {
            auto it = v.find(key);
            if (it == v.end() || !it->is_string()) Fail(path, name + "." + key, "missing or not a string");
            return it->get<std::string>();
        };
        CallBinding call;
        auto target = v.find("target");
        if (target == v.end()) Fail(path, name + ".target", "missing (the object whose method is called)");
        call.Target = ResolveObject(*target, path, name + ".target");
        call.TargetToken = call.Target->Token();
        call.Type = text("type");
        call.Method = text("method");
        if (auto arg = v.find("arg"); arg != v.end()) {
            if (arg->is_number_integer()) {
                const bool fits = arg->is_number_unsigned()
                                      ? arg->get<std::uint64_t>() <= std::numeric_limits<int>::max()
                                      : arg->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                            arg->get<std::int64_t>() <= std::numeric_limits<int>::max();
                if (!fits) Fail(path, name + ".arg", "expected a 32-bit integer");
                call.Argument = Arg::OfInt(arg->get<int>());
            } else if (arg->is_number()) {
                call.Argument = Arg::OfFloat(ReadFloat(*arg, path, name + ".arg"));
            } else if (arg->is_string())
                call.Argument = Arg::OfString(arg->get<std::string>());
            else
                Fail(path, name + ".arg", "expected a number or a string");
        }
        const TypeDesc* type = TypeRegistry::Find(call.Type);
        if (!type) Fail(path, name + ".type", "unknown component type " + call.Type);
        if (!call.Target->GetComponent(*type))
            Fail(path, name + ".target", target->get<std::string>() + " has no " + call.Type);
        const MethodDesc* method = type->FindMethod(call.Method, call.Argument.Kind);
        if (!method) Fail(path, name + ".method", call.Type + " has no method " + call.Method);
        bool fits = method->Arg == call.Argument.Kind ||
                    (method->Arg == ArgKind::Float && call.Argument.Kind == ArgKind::Int);
        if (!fits)
            Fail(path, name + ".arg", call.Type + "." + call.Method + " takes another kind of argument");
        return call;
    }

    Value ResolveTemplate(const json& v, const std::string& path, const std::string& name) const {
        if (v.is_null()) return SceneTemplate();
        if (!v.is_string()) Fail(path, name, "expected a template name");
        const std::string wanted = v.get<std::string>();
        if (templates_)
            if (auto it = templates_->find(wanted); it != templates_->end()) return it->second;
        if (scene_)
            if (const SceneTemplate* t = scene_->FindTemplate(wanted)) return *t;
        Fail(path, name, "no template named " + wanted);
    }

    void ApplyOverrides(Component& c, World& world) const {
        for (const FieldOverride& o : world.Overrides()) {
            bool matches = false;
            for (const TypeDesc* t = &c.Type(); t && !matches; t = t->Base())
                matches = t->Name == o.Type;
            if (!matches) continue;
            const FieldDesc* field = c.Type().FindField(o.Field);
            if (!field) continue;
            try {
                field->Set(c, SceneLoader::ParseText(*field, o.Text,
                                                     [this](std::string_view p) { return Find(p); }));
            } catch (const std::exception& e) {
                Fail(c.Owner().Path(), o.Type + "." + o.Field, std::string("override: ") + e.what());
            }
        }
    }

    std::string file_;
    const Scene* scene_;
    const std::map<std::string, SceneTemplate, std::less<>>* templates_;
    std::vector<GameObject*> roots_;
    std::vector<PendingField> pending_;
    std::vector<Component*> unconfigured_;
    std::set<Component*> seen_;
};

namespace {

// Far above any scene of ours (the driving scene is a few megabytes).
constexpr std::size_t kMaxSceneBytes = std::size_t{64} << 20;

std::string ReadFile(const std::string& file) {
    FileRead read = ReadRegularFile(Resources::Resolve(file), kMaxSceneBytes, "a scene file");
    if (!read.Ok()) throw SceneLoadError(read.Error);
    return std::move(read.Bytes);
}

// How deep objects, templates and values may nest (JSON levels; an object under another takes two).
// The loader walks trees recursively, and no scene of ours comes near this.
constexpr size_t kMaxNesting = 64;

size_t LineAt(const std::string& text, size_t byte) {
    const auto end = text.begin() + static_cast<std::ptrdiff_t>(std::min(byte, text.size()));
    return 1 + static_cast<size_t>(std::count(text.begin(), end, '\n'));
}

// Builds the document through nlohmann's own DOM builder while keeping track of where it is (the
// object names and the field being read), so that a number out of range, a syntax error or nesting
// past the cap names the object path and the field. The parser itself does not recurse.
class SceneParser {
public:
    SceneParser(const std::string& file, const std::string& text, json& out)
        : file_(file), text_(text), dom_(out, true) {}

    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(json::number_integer_t v) { return dom_.number_integer(v); }
    bool number_unsigned(json::number_unsigned_t v) { return dom_.number_unsigned(v); }
    bool number_float(json::number_float_t v, const std::string& s) { return dom_.number_float(v, s); }
    bool string(std::string& v) {
        if (!levels_.empty() && levels_.back().IsObject) {
            Level& l = levels_.back();
            if (l.Key == "name") l.Name = v;
            if (l.Key == "type") l.Type = v;
        }
        return dom_.string(v);
    }
    bool binary(json::binary_t& v) { return dom_.binary(v); }
    bool start_object(std::size_t n) {
        Enter(true);
        return dom_.start_object(n);
    }
    bool key(std::string& k) {
        levels_.back().Key = k;
        return dom_.key(k);
    }
    bool end_object() {
        levels_.pop_back();
        return dom_.end_object();
    }
    bool start_array(std::size_t n) {
        Enter(false);
        return dom_.start_array(n);
    }
    bool end_array() {
        levels_.pop_back();
        return dom_.end_array();
    }
    template <class Exception>
    bool parse_error(std::size_t byte, const std::string&, const Exception& e) {
        const std::string line = std::to_string(LineAt(text_, byte));
        // 406: a number that does not fit a double, such as 1e400.
        if (e.id == 406)
            throw SceneLoadError(file_ + ": " + Where() + ": not a finite number (line " + line + ")");
        throw SceneLoadError(file_ + ":" + line + ": not valid JSON: " + e.what() + Near());
    }

private:
    struct Level {
        bool IsObject = false;
        std::string Key;   // the key being read, in an object
        std::string Name;  // its "name", for an object of the scene
        std::string Type;  // its "type", for a component
    };

    void Enter(bool isObject) {
        if (levels_.size() >= kMaxNesting)
            throw SceneLoadError(file_ + ": " + Where() + ": nested deeper than " +
                                 std::to_string(kMaxNesting) + " levels");
        levels_.push_back({isObject, {}, {}, {}});
    }

    // "/Canvas/Panel: Image.FillAmount": the named objects down to here, then the innermost field
    // with its component's type.
    [[nodiscard]] std::string Where() const {
        std::string path;
        for (const Level& l : levels_)
            if (l.IsObject && !l.Name.empty()) path += "/" + l.Name;
        std::string field;
        for (auto l = levels_.rbegin(); l != levels_.rend(); ++l) {
            if (!l->IsObject) continue;
            field = l->Type.empty() ? l->Key : l->Type + "." + l->Key;
            break;
        }
        if (path.empty()) path = "/";
        return field.empty() ? path : path + ": " + field;
    }

    [[nodiscard]] std::string Near() const { return levels_.empty() ? "" : " (at " + Where() + ")"; }

    const std::string& file_;
    const std::string& text_;
    nlohmann::detail::json_sax_dom_parser<json> dom_;
    std::vector<Level> levels_;
};

json Parse(const std::string& file, const std::string& text) {
    json doc;
    SceneParser parser(file, text, doc);
    try {
        json::sax_parse(text, &parser);
    } catch (const json::exception& e) {
        // The parser reports through parse_error; anything else is still this file's fault.
        throw SceneLoadError(file + ": not valid JSON: " + e.what());
    }
    return doc;
}

void RegisterTree(GameObject& object, World& world) {
    for (auto& c : object.Components())
        world.OnComponentAdded(*c);
    for (auto& child : object.Children())
        RegisterTree(*child, world);
}

}  // namespace

std::string SceneLoader::NameFromFile(const std::string& file) {
    std::string name = std::filesystem::path(file).stem().string();
    return name.empty() ? file : name;
}

std::unique_ptr<Scene> SceneLoader::Load(const std::string& file, const std::string& name, int buildIndex,
                                         World& world) {
    return LoadText(file, ReadFile(file), name, buildIndex, world);
}

std::unique_ptr<Scene> SceneLoader::LoadText(const std::string& file, const std::string& text,
                                             const std::string& name, int buildIndex, World& world) {
    // Every check above names what it refuses; one that slips through still names the file.
    try {
        return LoadChecked(file, text, name, buildIndex, world);
    } catch (const json::exception& e) {
        throw SceneLoadError(file + ": " + e.what());
    }
}

std::unique_ptr<Scene> SceneLoader::LoadChecked(const std::string& file, const std::string& text,
                                                const std::string& name, int buildIndex, World& world) {
    const json doc = Parse(file, text);
    if (!doc.is_object()) throw SceneLoadError(file + ": a scene file must be a JSON object");
    auto scene = std::make_unique<Scene>(name, buildIndex);
    for (const auto& [key, value] : doc.items()) {
        if (key == "objects" || key == "templates") continue;
        if (key == "fixedStep") {
            if (!value.is_number() || value.get<double>() <= 0)
                throw SceneLoadError(file + ": fixedStep: expected a positive number");
            scene->SetFixedStep(value.get<double>());
            continue;
        }
        throw SceneLoadError(file + ": " + key + ": unknown key (expected objects, templates, fixedStep)");
    }
    if (auto t = doc.find("templates"); t != doc.end()) {
        if (!t->is_object())
            throw SceneLoadError(file + ": templates: expected an object of named templates");
        for (const auto& [tname, tree] : t->items())
            scene->AddTemplate(SceneTemplate(tname, file, std::make_shared<const json>(tree)));
    }
    SceneBuilder builder(file, nullptr, &scene->templates_);
    if (auto o = doc.find("objects"); o != doc.end()) {
        if (!o->is_array()) throw SceneLoadError(file + ": objects: expected an array");
        for (const json& node : *o) {
            auto root = builder.BuildObject(node, nullptr, "");
            builder.AddRoot(root.get());
            scene->roots_.Add(std::move(root));
        }
    }
    builder.ResolveFields(world);
    // Templates are checked now, so a broken one fails the load rather than a level later on.
    for (const auto& [tname, tmpl] : scene->templates_) {
        SceneBuilder check(file + ": template " + tname, nullptr, &scene->templates_);
        for (auto& root : scene->roots_.Items())
            check.AddRoot(root.get());
        auto copy = check.BuildObject(tmpl.Tree(), nullptr, "");
        check.AddRoot(copy.get());
        check.ResolveFields(world);
    }
    for (auto& root : scene->roots_.Items()) {
        root->SetSceneRecursive(scene.get());
        RegisterTree(*root, world);
    }
    return scene;
}

GameObject* SceneLoader::BuildTemplate(const SceneTemplate& tmpl, Scene& scene, GameObject* parent,
                                       World& world) {
    SceneBuilder builder(tmpl.File() + ": template " + tmpl.Name(), &scene, nullptr);
    std::unique_ptr<GameObject> copy = builder.BuildObject(tmpl.Tree(), nullptr, "");
    builder.AddRoot(copy.get());
    builder.ResolveFields(world);
    GameObject* raw = copy.get();
    raw->parent_ = parent;
    raw->SetSceneRecursive(&scene);
    if (parent)
        parent->children_.Add(std::move(copy));
    else
        scene.roots_.Add(std::move(copy));
    RegisterTree(*raw, world);
    return raw;
}

Value SceneLoader::ParseText(const FieldDesc& field, const std::string& text, const ObjectLookup& find) {
    if (field.IsArray) throw std::invalid_argument("array fields cannot be set from text");
    auto number = [&]() {
        double d = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
        if (ec != std::errc() || end != text.data() + text.size())
            throw std::invalid_argument("not a number: " + text);
        return d;
    };
    switch (field.Kind) {
        case FieldKind::Bool:
            if (text == "true") return true;
            if (text == "false") return false;
            throw std::invalid_argument("expected true or false, got " + text);
        case FieldKind::Int: {
            int i = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), i);
            if (ec != std::errc() || end != text.data() + text.size())
                throw std::invalid_argument("not an integer: " + text);
            return i;
        }
        case FieldKind::Float:
            return number();
        case FieldKind::String:
            return text;
        case FieldKind::Object:
        case FieldKind::Component: {
            GameObject* object = find ? find(text) : nullptr;
            if (!object) throw std::invalid_argument("no object at " + text);
            if (field.Kind == FieldKind::Object) return object;
            const TypeDesc* wanted = field.ReferencedType();
            Component* c = wanted ? object->GetComponent(*wanted) : nullptr;
            if (!c) throw std::invalid_argument("object " + text + " lacks the component");
            return c;
        }
        default:
            throw std::invalid_argument(std::string(FieldKindName(field.Kind)) +
                                        " fields cannot be set from text");
    }
}

}  // namespace engine
