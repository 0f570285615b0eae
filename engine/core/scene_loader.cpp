/*
 * Turns the JSON tree of a scene file into game objects and components, and builds copies of named
 * templates the same way. The work takes two passes: SceneBuilder first creates the whole tree and
 * sets component fields aside, then ResolveFields converts them, so a reference may point to an
 * object that comes later in the file. World overrides are applied after that, on top of the
 * file's values. LoadText and BuildTemplate register components with the World once their fields
 * are resolved. A bad value in the file ends the load with a SceneLoadError that says where it
 * sits.
 */
#include "engine/core/scene_loader.h"

#include <stdexcept>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

#include "engine/base/regular_file.h"
#include "engine/base/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_document.h"
#include "engine/core/scene_document_cache.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace engine {
namespace {

// A field value set aside by ReadComponent until the tree is complete. Target is borrowed from the
// object that owns the component, so the tree must stay alive until ResolveFields has run.
struct PendingField {
    Component* Target;
    const FieldDesc* Field;
    SceneNode Node;
};

// Where a value being read sits, for its errors: the field as the file names it, with its
// component type and the element of an array ("Button.OnClick[0]"), on its object's path.
struct FieldAt {
    // A reference, so a FieldAt must not outlive the pending field it describes; it is made for
    // the length of one read.
    const PendingField& Pending;
    std::size_t Element = kWhole;

    // Marks a field read as one value. It is the largest size_t, which no array index reaches, so
    // element 0 can still be told apart and printed as "[0]".
    static constexpr std::size_t kWhole = static_cast<std::size_t>(-1);

    // Both texts are put together on request, so a value that reads well costs no string building.
    [[nodiscard]] std::string Path() const { return Pending.Target->Owner().Path(); }
    [[nodiscard]] std::string Name() const {
        std::string name = Pending.Target->Type().Name + "." + Pending.Field->Name;
        if (Element != kWhole) name += "[" + std::to_string(Element) + "]";
        return name;
    }
};

// Stands for an object whose name is not known yet: a nameless child of "/Canvas" is reported as
// "/Canvas/?", a nameless root as "/?".
std::string ChildPath(const GameObject* parent) {
    return (parent ? parent->Path() : std::string()) + "/?";
}

// Accepts "#rrggbb" and "#rrggbbaa"; `out` is written only on success. "#ff8000" gives 255/255,
// 128/255 and 0, that is about (1, 0.502, 0), with alpha left at its default of 1.
bool ReadColorHex(std::string_view text, Color& out) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text.front() != '#') return false;
    float parts[4] = {0, 0, 0, 1};
    // Pair i starts at character 1 + 2i. Seven characters give i = 0 to 2, nine give i = 0 to 3,
    // so alpha is overwritten only when the text has it.
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        unsigned value = 0;
        auto [end, ec] = std::from_chars(text.data() + 1 + i * 2, text.data() + 3 + i * 2, value, 16);
        // The end must be checked too: for "1g" from_chars succeeds after the "1" alone, and the
        // pair would pass as 1.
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
    // Both pointers are borrowed and either may be null: LoadText passes the new scene's templates
    // without a scene, BuildTemplate passes the running scene without a template map.
    SceneBuilder(std::string file, const Scene* scene,
                 const std::map<std::string, SceneTemplate, std::less<>>* templates)
        : file_(std::move(file)), scene_(scene), templates_(templates) {}

    // Builds one object and, through ReadObjectKey, its whole subtree. Component fields are only
    // queued here, so the result is not usable until ResolveFields has run. If anything throws,
    // the unique_ptr frees what was built so far.
    std::unique_ptr<GameObject> BuildObject(SceneNode node, GameObject* parent) {
        if (!node.IsObject()) Fail(ChildPath(parent), "", "an object must be a JSON object");
        // Looked up ahead of the other keys, wherever it stands in the file, because the error
        // paths of everything below are made from it.
        const SceneNode name = node.Find("name");
        if (!name.IsString()) Fail(ChildPath(parent), "name", "missing or not a string");
        auto object = std::make_unique<GameObject>(std::string(name.String()));
        // Set before the keys are read, so that Path() in an error already leads down from the
        // root.
        object->parent_ = parent;
        for (const SceneNode::Member& member : node.Entries())
            ReadObjectKey(*object, member.Key, member.Value);
        return object;
    }

    // Makes a tree searchable by Find. It has to happen before ResolveFields, or paths into that
    // tree are looked for elsewhere. The builder does not own the root.
    void AddRoot(GameObject* root) { roots_.push_back(root); }

    // The second pass: converts and sets the queued values in the order they were read, then
    // applies the world's overrides, which therefore win over the file. Call it once all trees are
    // built and added as roots.
    void ResolveFields(World& world) {
        for (const PendingField& p : pending_) {
            Value value = ToValue(p);
            // A property refuses a value it has no meaning for (an unknown name) by throwing.
            try {
                p.Field->Set(*p.Target, value);
            } catch (const std::invalid_argument& e) {
                Fail(p.Target->Owner().Path(), p.Target->Type().Name + "." + p.Field->Name, e.what());
            }
        }
        if (world.Overrides().empty()) return;
        // A component with three fields has three pending entries; the set makes sure its
        // overrides are applied once. It is ordered by address, so nothing may depend on which
        // component comes first.
        std::set<Component*> seen;
        for (const PendingField& p : pending_)
            seen.insert(p.Target);
        for (Component* c : seen)
            ApplyOverrides(*c, world);
        // Components for which the file gives no fields have no pending entry, yet an override may
        // still be meant for them.
        for (Component* c : unconfigured_)
            if (!seen.count(c)) ApplyOverrides(*c, world);
    }

    // Finds an object by absolute path: first in this builder's roots, then in the given scene,
    // then among the current world's survivors. "/Canvas/Panel/Icon" splits into first = "Canvas"
    // and tail = "Panel/Icon", and the tail is walked one name at a time. A path that is empty or
    // lacks the leading slash gives null.
    GameObject* Find(std::string_view path) const {
        if (path.empty() || path.front() != '/') return nullptr;
        std::string_view rest = path.substr(1);
        std::string_view first = rest.substr(0, rest.find('/'));
        for (GameObject* root : roots_) {
            if (root->Name != first) continue;
            GameObject* current = root;
            std::string_view tail =
                rest.size() > first.size() ? rest.substr(first.size() + 1) : std::string_view();
            // An empty tail ends the walk, so "/Canvas" and "/Canvas/" both mean the root itself.
            while (current && !tail.empty()) {
                size_t slash = tail.find('/');
                current = current->FindChild(tail.substr(0, slash));
                tail = slash == std::string_view::npos ? std::string_view() : tail.substr(slash + 1);
            }
            // When the walk fails, the next root is tried, since several roots may share a name
            // and only a later one may have the child.
            if (current) return current;
        }
        // Set even if nothing is found out there: the answer has depended on things beyond the
        // builder's trees either way, and LoadText must then not remember its template check.
        lookedOutside_ = true;
        if (scene_)
            if (GameObject* found = scene_->FindPath(path)) return found;
        if (World::HasCurrent()) return World::Current().Survivors().FindPath(path);
        return nullptr;
    }

    // Whether a path was looked for beyond the trees this builder made: in the running scene or
    // among the survivors, which another load may not have.
    [[nodiscard]] bool LookedOutside() const noexcept { return lookedOutside_; }

    // Throws "file: path: field: why", leaving out the field part when it is empty. Being
    // noreturn, it lets callers use a value right after its check and end a function without a
    // return.
    [[noreturn]] void Fail(const std::string& path, const std::string& field, const std::string& why) const {
        std::string message = file_ + ": " + path;
        if (!field.empty()) message += ": " + field;
        throw SceneLoadError(message + ": " + why);
    }

private:
    // Applies one key of an object. Unknown keys are refused, so a misspelt "postion" fails the
    // load instead of leaving the object at its default place.
    void ReadObjectKey(GameObject& object, std::string_view key, SceneNode value) {
        if (key == "name") return;
        if (key == "tag") {
            if (!value.IsString()) Fail(object.Path(), "tag", "expected a string");
            object.Tag = std::string(value.String());
        } else if (key == "active") {
            if (!value.IsBool()) Fail(object.Path(), "active", "expected true or false");
            object.activeSelf_ = value.Bool();
        } else if (key == "position") {
            object.LocalPosition = ReadVec3(value, object, "position");
        } else if (key == "scale") {
            object.LocalScale = ReadVec3(value, object, "scale");
        } else if (key == "rotation") {
            object.LocalRotation = ReadRotation(value, object);
        } else if (key == "components") {
            if (!value.IsArray()) Fail(object.Path(), "components", "expected an array");
            for (const SceneNode c : value.Items())
                ReadComponent(object, c);
        } else if (key == "children") {
            if (!value.IsArray()) Fail(object.Path(), "children", "expected an array");
            // The child keeps the address of `object` as its parent. That holds because
            // BuildObject creates each object on the heap, and handing over the unique_ptr later
            // does not move it.
            for (const SceneNode child : value.Items())
                object.children_.Add(BuildObject(child, &object));
        } else {
            Fail(object.Path(), std::string(key),
                 "unknown key (expected name, tag, active, position, rotation, scale, components, children)");
        }
    }

    // Creates the component at once but only queues its fields, since they may refer to objects
    // not built yet. "enabled" needs no lookup and is set straight away.
    void ReadComponent(GameObject& object, SceneNode node) {
        if (!node.IsObject()) Fail(object.Path(), "components", "a component must be a JSON object");
        const SceneNode typeNode = node.Find("type");
        if (!typeNode.IsString()) Fail(object.Path(), "type", "missing or not a string");
        const std::string_view typeName = typeNode.String();
        const TypeDesc* type = TypeRegistry::Find(typeName);
        if (!type) Fail(object.Path(), std::string(typeName), "unknown component type");
        if (!type->Create)
            Fail(object.Path(), std::string(typeName), "an abstract component type (name one of its kinds)");
        std::unique_ptr<Component> component = type->Create();
        // Owner and type must be in place before fields are queued: error texts and the override
        // pass read both from the component.
        component->owner_ = &object;
        component->type_ = type;
        // Taken before ownership passes to the object; the component itself stays where it is, so
        // the pointer remains good for the queues.
        Component* raw = component.get();
        object.components_.push_back(std::move(component));
        unconfigured_.push_back(raw);
        for (const SceneNode::Member& member : node.Entries()) {
            const std::string_view key = member.Key;
            if (key == "type") continue;
            if (key == "enabled") {
                if (!member.Value.IsBool())
                    Fail(object.Path(), std::string(typeName) + ".enabled", "expected true or false");
                raw->enabled_ = member.Value.Bool();
                continue;
            }
            const FieldDesc* field = type->FindField(key);
            if (!field) Fail(object.Path(), std::string(typeName) + "." + std::string(key), "unknown field");
            pending_.push_back({raw, field, member.Value});
        }
    }

    // Every number of a scene ends up in a float: one past its range would load as infinity and
    // turn whatever it touches into NaN.
    template <class Where>
    float ReadFloat(SceneNode v, const Where& where) const {
        // The caller has already checked that the value is a number. The range is tested as a
        // double, before narrowing: 1e39 is finite here but lies above the largest float, about
        // 3.4e38.
        const double d = v.Number();
        if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max())
            Fail(where.Path(), where.Name(), "not a finite number");
        return static_cast<float>(d);
    }

    template <class Where>
    Vec3 ReadVec3(SceneNode v, const Where& where) const {
        // The size is tested before the elements, and the short circuit keeps a shorter array from
        // being indexed past its end.
        if (!v.IsArray() || v.Size() != 3 || !v[0].IsNumber() || !v[1].IsNumber() || !v[2].IsNumber())
            Fail(where.Path(), where.Name(), "expected a vector [x, y, z]");
        return {ReadFloat(v[0], where), ReadFloat(v[1], where), ReadFloat(v[2], where)};
    }

    // An object's own key, for its errors.
    struct KeyAt {
        const GameObject& Object;
        const char* Key;
        [[nodiscard]] std::string Path() const { return Object.Path(); }
        [[nodiscard]] std::string Name() const { return Key; }
    };

    Vec3 ReadVec3(SceneNode v, const GameObject& object, const char* key) const {
        return ReadVec3(v, KeyAt{object, key});
    }

    // Four elements are read as a quaternion, anything else as three Euler angles. An array of two
    // therefore fails in ReadVec3 with the message about [x, y, z].
    Quat ReadRotation(SceneNode v, const GameObject& object) const {
        const KeyAt where{object, "rotation"};
        if (v.IsArray() && v.Size() == 4) {
            for (const SceneNode e : v.Items())
                if (!e.IsNumber()) Fail(object.Path(), "rotation", "expected numbers");
            const Quat q{ReadFloat(v[0], where), ReadFloat(v[1], where), ReadFloat(v[2], where),
                         ReadFloat(v[3], where)};
            // Summed in double because squares of large floats overflow a float: 1e30 squared is
            // 1e60, which a double holds easily.
            const double length = std::sqrt(static_cast<double>(q.x) * q.x + static_cast<double>(q.y) * q.y +
                                            static_cast<double>(q.z) * q.z + static_cast<double>(q.w) * q.w);
            // A near-zero quaternion has no direction to normalise. One of another length is
            // accepted: [0, 0, 0, 2] has length 2 and is scaled to unit length below.
            if (!(length > 1e-6) || !std::isfinite(length))
                Fail(object.Path(), "rotation", "a quaternion [x, y, z, w] must not be zero");
            return q.Normalized();
        }
        const Quat q = Quat::Euler(ReadVec3(v, where));
        // The angles are finite by now, but the result of the conversion is checked as well, so
        // that no NaN gets into the object's transform.
        if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w))
            Fail(object.Path(), "rotation", "not a finite rotation");
        return q;
    }

    // Errors name the field as the file does, with its component type: "Image.FillAmount".
    Value ToValue(const PendingField& p) const {
        const FieldDesc& field = *p.Field;
        // An array field takes only a JSON array, not a lone value. An empty array is valid and
        // sets the field to an empty list.
        if (field.IsArray) {
            if (!p.Node.IsArray())
                Fail(FieldAt{p}.Path(), FieldAt{p}.Name(),
                     "expected an array of " + std::string(FieldKindName(field.Kind)));
            ValueList list;
            list.reserve(p.Node.Size());
            for (size_t i = 0; i < p.Node.Size(); ++i)
                list.push_back(Element(p.Node[i], FieldAt{p, i}));
            return list;
        }
        return Element(p.Node, FieldAt{p});
    }

    // Converts one value, a whole field or one array element, by the field's declared kind. JSON
    // types are not converted into each other: the text "5" is refused for an Int field.
    Value Element(SceneNode v, const FieldAt& at) const {
        switch (at.Pending.Field->Kind) {
            case FieldKind::Bool:
                if (!v.IsBool()) Fail(at.Path(), at.Name(), "expected true or false");
                return v.Bool();
            case FieldKind::Int: {
                if (!v.IsNumber()) Fail(at.Path(), at.Name(), "expected an integer");
                double d = v.Number();
                // 3.0 passes as 3, while 3.5 differs from its floor. The limits are compared
                // before the cast, because casting a double outside the range of int is undefined
                // behaviour.
                if (d != std::floor(d) || d < std::numeric_limits<int>::min() ||
                    d > std::numeric_limits<int>::max())
                    Fail(at.Path(), at.Name(), "expected a 32-bit integer");
                return static_cast<int>(d);
            }
            case FieldKind::Float:
                if (!v.IsNumber()) Fail(at.Path(), at.Name(), "expected a number");
                // Goes through float although the Value holds a double, so the precision is that
                // of a float: 0.1 arrives as about 0.100000001.
                return static_cast<double>(ReadFloat(v, at));
            case FieldKind::String:
                if (!v.IsString()) Fail(at.Path(), at.Name(), "expected a string");
                return std::string(v.String());
            case FieldKind::Color:
                return ReadColor(v, at);
            case FieldKind::Vec3:
                return ReadVec3(v, at);
            case FieldKind::Object:
                // The cast gives the null its type, as a bare nullptr would not tell an object
                // reference from a component reference.
                if (v.IsNull()) return Value(static_cast<GameObject*>(nullptr));
                return ResolveObject(v, at.Path(), at.Name());
            case FieldKind::Component:
                return ResolveComponent(v, at);
            case FieldKind::Template:
                return ResolveTemplate(v, at);
            case FieldKind::Call:
                return ResolveCall(v, at.Path(), at.Name());
        }
        Fail(at.Path(), at.Name(), "unsupported field kind");
    }

    // Takes hex text or three to four numbers, with alpha 1 when it is left out. Numbers need only
    // be finite floats; they are not clamped to 0..1. Text that is not valid hex falls through to
    // the error at the end.
    Color ReadColor(SceneNode v, const FieldAt& at) const {
        Color c;
        if (v.IsString() && ReadColorHex(v.String(), c)) return c;
        if (v.IsArray() && (v.Size() == 3 || v.Size() == 4)) {
            float parts[4] = {0, 0, 0, 1};
            for (size_t i = 0; i < v.Size(); ++i) {
                if (!v[i].IsNumber()) Fail(at.Path(), at.Name(), "colour parts must be numbers");
                parts[i] = ReadFloat(v[i], at);
            }
            return {parts[0], parts[1], parts[2], parts[3]};
        }
        Fail(at.Path(), at.Name(), "expected a colour [r, g, b, a] or \"#rrggbb\"");
    }

    // Null is not accepted here. Callers that allow a null reference handle it before calling, and
    // a call's target goes through as it is and so must name an object.
    GameObject* ResolveObject(SceneNode v, const std::string& path, const std::string& name) const {
        if (!v.IsString()) Fail(path, name, "expected an object path such as \"/Canvas/Panel\" or null");
        const std::string_view target = v.String();
        GameObject* found = Find(target);
        if (!found) Fail(path, name, "no object at " + std::string(target));
        return found;
    }

    // The file names only the object; which component is meant follows from the type the field
    // refers to.
    Value ResolveComponent(SceneNode v, const FieldAt& at) const {
        if (v.IsNull()) return Value(static_cast<Component*>(nullptr));
        GameObject* object = ResolveObject(v, at.Path(), at.Name());
        const TypeDesc* wanted = at.Pending.Field->ReferencedType();
        if (!wanted) Fail(at.Path(), at.Name(), "field refers to an unregistered component type");
        Component* c = object->GetComponent(*wanted);
        if (!c) Fail(at.Path(), at.Name(), "object " + std::string(v.String()) + " has no " + wanted->Name);
        return c;
    }

    // {"target": "/Canvas", "type": "MainUI", "method": "OnButtonClick", "arg": "PlayBtn"}
    Value ResolveCall(SceneNode v, const std::string& path, const std::string& name) const {
        // The binding is checked in full at load: the target exists, it has a component of the
        // type, and the type has a method that takes the argument. A wrong name thus fails the
        // load and not the moment the call is made.
        if (!v.IsObject()) Fail(path, name, "expected a call {target, type, method, arg}");
        for (const SceneNode::Member& member : v.Entries())
            if (member.Key != "target" && member.Key != "type" && member.Key != "method" &&
                member.Key != "arg")
                Fail(path, name + "." + std::string(member.Key),
                     "unknown key (expected target, type, method, arg)");
        // Reads a required string key; a key that is absent fails the same way as one that is not
        // a string.
        auto text = [&](const char* key) {
            const SceneNode found = v.Find(key);
            if (!found.IsString()) Fail(path, name + "." + key, "missing or not a string");
            return std::string(found.String());
        };
        CallBinding call;
        const SceneNode target = v.Find("target");
        if (!target.Exists()) Fail(path, name + ".target", "missing (the object whose method is called)");
        call.Target = ResolveObject(target, path, name + ".target");
        call.TargetToken = call.Target->Token();
        call.Type = text("type");
        call.Method = text("method");
        // The argument is optional. Without it call.Argument keeps its default kind, and the
        // method is looked up with that.
        if (const SceneNode arg = v.Find("arg"); arg.Exists()) {
            if (arg.IsInteger()) {
                // Unsigned and signed values are compared separately, so a value too big for the
                // signed reading is not misjudged: 3000000000 is refused by the first branch, -5
                // is accepted by the second.
                const bool fits = arg.IsUnsigned() ? arg.Unsigned() <= std::numeric_limits<int>::max()
                                                   : arg.Integer() >= std::numeric_limits<int>::min() &&
                                                         arg.Integer() <= std::numeric_limits<int>::max();
                if (!fits) Fail(path, name + ".arg", "expected a 32-bit integer");
                call.Argument = Arg::OfInt(static_cast<int>(arg.Integer()));
            } else if (arg.IsNumber()) {
                call.Argument = Arg::OfFloat(ReadFloat(arg, KeyText{path, name + ".arg"}));
            } else if (arg.IsString())
                call.Argument = Arg::OfString(std::string(arg.String()));
            else
                Fail(path, name + ".arg", "expected a number or a string");
        }
        const TypeDesc* type = TypeRegistry::Find(call.Type);
        if (!type) Fail(path, name + ".type", "unknown component type " + call.Type);
        if (!call.Target->GetComponent(*type))
            Fail(path, name + ".target", std::string(target.String()) + " has no " + call.Type);
        const MethodDesc* method = type->FindMethod(call.Method, call.Argument.Kind);
        if (!method) Fail(path, name + ".method", call.Type + " has no method " + call.Method);
        // A whole number may go to a method that takes a float, since the file may say 2 where 2.0
        // is meant. A float is not accepted for an int method. The argument keeps its Int kind in
        // the binding.
        bool fits = method->Arg == call.Argument.Kind ||
                    (method->Arg == ArgKind::Float && call.Argument.Kind == ArgKind::Int);
        if (!fits)
            Fail(path, name + ".arg", call.Type + "." + call.Method + " takes another kind of argument");
        return call;
    }

    // A place already written out, for its errors.
    struct KeyText {
        // Borrowed from the caller, while the name is held by value because it is put together on
        // the spot, as in name + ".arg".
        const std::string& PathText;
        std::string NameText;
        [[nodiscard]] const std::string& Path() const { return PathText; }
        [[nodiscard]] const std::string& Name() const { return NameText; }
    };

    // Looks in the file's own templates first, then in the scene's. Null gives an empty
    // SceneTemplate.
    Value ResolveTemplate(SceneNode v, const FieldAt& at) const {
        if (v.IsNull()) return SceneTemplate();
        if (!v.IsString()) Fail(at.Path(), at.Name(), "expected a template name");
        const std::string_view wanted = v.String();
        if (templates_)
            if (auto it = templates_->find(wanted); it != templates_->end()) return it->second;
        if (scene_)
            if (const SceneTemplate* t = scene_->FindTemplate(wanted)) return *t;
        Fail(at.Path(), at.Name(), "no template named " + std::string(wanted));
    }

    // Applies the overrides in their listed order, so the last one for the same field stays. An
    // override whose type does not match, or whose field this component lacks, is passed over.
    void ApplyOverrides(Component& c, World& world) const {
        for (const FieldOverride& o : world.Overrides()) {
            bool matches = false;
            // Walks up the base types, so an override written for a base type also reaches
            // components of the types derived from it.
            for (const TypeDesc* t = &c.Type(); t && !matches; t = t->Base())
                matches = t->Name == o.Type;
            if (!matches) continue;
            const FieldDesc* field = c.Type().FindField(o.Field);
            if (!field) continue;
            try {
                // Paths in overrides resolve through the same Find as those in the file, so they
                // also count as looking outside.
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
    // Borrowed; the scene or the caller's unique_ptr owns the objects.
    std::vector<GameObject*> roots_;
    std::vector<PendingField> pending_;
    // Holds every component built, with or without fields in the file; ResolveFields skips those
    // it has already handled.
    std::vector<Component*> unconfigured_;
    // Mutable because Find is const and still has to record where it searched.
    mutable bool lookedOutside_ = false;
};

namespace {

std::string ReadFile(const std::string& file) {
    FileRead read =
        ReadRegularFile(Resources::Resolve(file), SceneDocumentCache::kMaxFileBytes, "a scene file");
    if (!read.Ok()) throw SceneLoadError(read.Error);
    // The explicit move matters: a member of a local is not moved on return by itself, and the
    // text would be copied.
    return std::move(read.Bytes);
}

// Registers an object's components before those of its children. It comes last in both callers, so
// a tree whose fields fail to resolve never reaches the world.
void RegisterTree(GameObject& object, World& world) {
    for (auto& c : object.Components())
        world.OnComponentAdded(*c);
    for (auto& child : object.Children())
        RegisterTree(*child, world);
}

}  // namespace

void SceneLoader::ReadAhead(const std::string& file) {
    SceneDocumentCache::Instance().ReadAhead(file);
}

// "scenes/Drive.json" gives "Drive". A path without a stem, such as "scenes/", gives the text back
// unchanged.
std::string SceneLoader::NameFromFile(const std::string& file) {
    std::string name = std::filesystem::path(file).stem().string();
    return name.empty() ? file : name;
}

std::unique_ptr<Scene> SceneLoader::Load(const std::string& file, const std::string& name, int buildIndex,
                                         World& world) {
    // The text is read on each load; the cache compares it with what it knows to decide whether it
    // must be parsed again.
    return LoadText(file, ReadFile(file), name, buildIndex, world);
}

std::unique_ptr<Scene> SceneLoader::LoadText(const std::string& file, const std::string& text,
                                             const std::string& name, int buildIndex, World& world) {
    SceneDocumentCache& cache = SceneDocumentCache::Instance();
    const std::shared_ptr<SceneDocumentCache::Entry> cached = cache.For(file, text);
    // Held for the whole load, because the nodes queued in the builders are read from it well
    // after this point.
    const std::shared_ptr<const SceneDocument> document = cached->Doc;
    const SceneNode doc = document->Root();
    if (!doc.IsObject()) throw SceneLoadError(file + ": a scene file must be a JSON object");
    auto scene = std::make_unique<Scene>(name, buildIndex);
    for (const SceneNode::Member& member : doc.Entries()) {
        // Left for below, so that templates are in place before the objects' fields are resolved,
        // whatever the order in the file.
        if (member.Key == "objects" || member.Key == "templates") continue;
        if (member.Key == "fixedStep") {
            if (!member.Value.IsNumber() || member.Value.Number() <= 0)
                throw SceneLoadError(file + ": fixedStep: expected a positive number");
            scene->SetFixedStep(member.Value.Number());
            continue;
        }
        throw SceneLoadError(file + ": " + std::string(member.Key) +
                             ": unknown key (expected objects, templates, fixedStep)");
    }
    if (const SceneNode t = doc.Find("templates"); t.Exists()) {
        if (!t.IsObject()) throw SceneLoadError(file + ": templates: expected an object of named templates");
        for (const SceneNode::Member& member : t.Entries())
            scene->AddTemplate(SceneTemplate(std::string(member.Key), file, document, member.Value));
    }
    SceneBuilder builder(file, nullptr, &scene->templates_);
    if (const SceneNode o = doc.Find("objects"); o.Exists()) {
        if (!o.IsArray()) throw SceneLoadError(file + ": objects: expected an array");
        for (const SceneNode node : o.Items()) {
            auto root = builder.BuildObject(node, nullptr);
            builder.AddRoot(root.get());
            scene->roots_.Add(std::move(root));
        }
    }
    // Waits until all roots are added, so that a field of the first object can name the last one.
    builder.ResolveFields(world);
    // Templates are checked, so a broken one fails the load rather than a level later on; once
    // for the same text and overrides, when the check found nothing outside the scene's own trees.
    if (!cache.TemplatesChecked(*cached, world.Overrides())) {
        bool lookedOutside = false;
        for (const auto& [tname, tmpl] : scene->templates_) {
            // Each template is tried by building a throwaway copy with a builder of its own, so
            // one copy is not visible to the next. The scene's roots are added for paths that lead
            // into the scene. The copy is never registered and is destroyed at the end of the
            // round.
            SceneBuilder check(file + ": template " + tname, nullptr, &scene->templates_);
            for (auto& root : scene->roots_.Items())
                check.AddRoot(root.get());
            auto copy = check.BuildObject(tmpl.Tree(), nullptr);
            check.AddRoot(copy.get());
            check.ResolveFields(world);
            lookedOutside = lookedOutside || check.LookedOutside();
        }
        // One template that looked outside is enough to repeat the check at the next load, as the
        // result is stored for the file as a whole.
        if (!lookedOutside) cache.SetTemplatesChecked(*cached, world.Overrides());
    }
    for (auto& root : scene->roots_.Items()) {
        root->SetSceneRecursive(scene.get());
        RegisterTree(*root, world);
    }
    return scene;
}

GameObject* SceneLoader::BuildTemplate(const SceneTemplate& tmpl, Scene& scene, GameObject* parent,
                                       World& world) {
    // The copy is the builder's only root, so paths are tried inside it first and then in the
    // running scene.
    SceneBuilder builder(tmpl.File() + ": template " + tmpl.Name(), &scene, nullptr);
    std::unique_ptr<GameObject> copy = builder.BuildObject(tmpl.Tree(), nullptr);
    builder.AddRoot(copy.get());
    builder.ResolveFields(world);
    GameObject* raw = copy.get();
    // Attached only after its fields are resolved: if that throws, the copy is freed and the scene
    // is unchanged.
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
        // The whole text must be used up: "1.5x" stops at the x and is refused. from_chars skips
        // no leading spaces and takes no plus sign, so " 1" and "+1" fail too.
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
            // Stricter than a scene file: "3.0" stops at the point and is refused, where the JSON
            // number 3.0 passes for an Int field. A value beyond the range of int sets ec and
            // fails as well.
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
            // An empty lookup function counts as nothing found. No text stands for null here, so a
            // reference can be redirected but not cleared.
            GameObject* object = find ? find(text) : nullptr;
            if (!object) throw std::invalid_argument("no object at " + text);
            if (field.Kind == FieldKind::Object) return object;
            const TypeDesc* wanted = field.ReferencedType();
            Component* c = wanted ? object->GetComponent(*wanted) : nullptr;
            if (!c) throw std::invalid_argument("object " + text + " lacks the component");
            return c;
        }
        // Colours, vectors, templates and calls end up here.
        default:
            throw std::invalid_argument(std::string(FieldKindName(field.Kind)) +
                                        " fields cannot be set from text");
    }
}

}  // namespace engine
