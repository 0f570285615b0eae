/*
 * Keeps a tree of objects: who owns whom, which are active, where each stands in the world and
 * which components it carries. Local values are what is stored, and world values are composed from
 * them up the parents on each read, so moving a parent needs no update of its children. A pending
 * pose is settled or dropped before local values are used here. A change of active flag or parent
 * ends by telling the World.
 */
#include "engine/core/game_object.h"

#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace engine {

GameObject::GameObject(std::string name) : Name(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (scene_ && World::HasCurrent()) World::Current().OnActivationChanged(*this);
}

GameObject* GameObject::GetChild(size_t index) const {
    const auto& children = children_.Items();
    return index < children.size() ? children[index].get() : nullptr;
}

GameObject* GameObject::FindChild(std::string_view name) const {
    // Looks at direct children alone. A destroyed child can still be in the list, so it is passed
    // over even when its name fits.
    for (const auto& child : children_.Items())
        if (child->Name == name && child->IsAlive()) return child.get();
    return nullptr;
}

std::string GameObject::Path() const {
    std::string path = parent_ ? parent_->Path() : std::string();
    return path + "/" + Name;
}

// Goes from parent to child because each child reads its parent's fresh activeInHierarchy_; a root
// takes its scene's live state instead. An object is listed just when its flag flips, parents
// ahead of their descendants.
void GameObject::RefreshActiveInHierarchy(std::vector<GameObject*>& switchedOn,
                                          std::vector<GameObject*>& switchedOff) {
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : (scene_ && scene_->IsLive());
    bool now = activeSelf_ && parentActive && IsAlive();
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        (now ? switchedOn : switchedOff).push_back(this);
    }
    for (auto& child : children_.Items())
        child->RefreshActiveInHierarchy(switchedOn, switchedOff);
}

void GameObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& child : children_.Items())
        child->SetSceneRecursive(scene);
}

void GameObject::SetParent(GameObject* parent) {
    if (parent == parent_ || parent == this) return;
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // Read while the old parent is still linked; after the move the same calls could give a
    // different pose.
    Vec3 worldPosition = Position();
    Quat worldRotation = Rotation();

    std::unique_ptr<GameObject> self = (parent_ ? parent_->children_ : scene_->roots_).Take(*this);
    if (!self) return;

    parent_ = parent;
    if (parent) {
        SetSceneRecursive(parent->scene_);
        parent->children_.Add(std::move(self));
    } else {
        scene_->roots_.Add(std::move(self));
    }
    // Turns the saved world pose into local values under the new parent. LocalScale is left alone,
    // so the world scale can change with the parent.
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    if (World::HasCurrent()) World::Current().OnActivationChanged(*this);
}

namespace {

struct WorldPose {
    Vec3 Position;
    Quat Rotation;
    Vec3 Scale;
};

// Position, rotation and scale together in one walk up the parents. Asking for each through the
// parent's own accessors walks the chain again at every level, quadratic in the depth; this does the
// same operations in the same order, so every value comes out bit for bit as those accessors give it.
WorldPose PoseOf(const GameObject& o) {
    o.SettlePose();
    if (!o.Parent()) return {o.LocalPosition, o.LocalRotation, o.LocalScale};
    const WorldPose parent = PoseOf(*o.Parent());
    // With a parent at (10, 0, 0), unrotated and scaled by 2, a local position of (1, 0, 0)
    // becomes (2, 0, 0) and lands at (12, 0, 0).
    return {parent.Position + parent.Rotation.Rotate(o.LocalPosition.Scaled(parent.Scale)),
            parent.Rotation * o.LocalRotation, parent.Scale.Scaled(o.LocalScale)};
}

// Undoes PoseOf's position step in reverse: offset, rotation, then scale. World (12, 0, 0) under
// the parent of that example gives 2 / 2 = 1 on x. An axis with zero scale yields 0 instead of a
// division by zero.
Vec3 ToLocal(const WorldPose& parent, Vec3 world) {
    const Vec3 local = parent.Rotation.Inverse().Rotate(world - parent.Position);
    const Vec3 scale = parent.Scale;
    return {scale.x != 0 ? local.x / scale.x : 0, scale.y != 0 ? local.y / scale.y : 0,
            scale.z != 0 ? local.z / scale.z : 0};
}

}  // namespace

void GameObject::ApplyPendingPose() const {
    PendingPose* pose = pendingPose_;
    // Cleared before Apply, so accessors that Apply calls on this object find nothing due and do
    // not come back here.
    pendingPose_ = nullptr;
    // Objects are never made const: the pose is this object's own state brought up to date.
    pose->Apply(const_cast<GameObject&>(*this));
}

Vec3 GameObject::Position() const {
    SettlePose();
    return parent_ ? parent_->TransformPoint(LocalPosition) : LocalPosition;
}

Quat GameObject::Rotation() const {
    SettlePose();
    return parent_ ? parent_->Rotation() * LocalRotation : LocalRotation;
}

Vec3 GameObject::LossyScale() const {
    SettlePose();
    return parent_ ? parent_->LossyScale().Scaled(LocalScale) : LocalScale;
}

void GameObject::GetPositionAndRotation(Vec3& position, Quat& rotation) const {
    const WorldPose pose = PoseOf(*this);
    position = pose.Position;
    rotation = pose.Rotation;
}

void GameObject::GetPose(Vec3& position, Quat& rotation, Vec3& scale) const {
    const WorldPose pose = PoseOf(*this);
    position = pose.Position;
    rotation = pose.Rotation;
    scale = pose.Scale;
}

Vec3 GameObject::TransformPoint(Vec3 local) const {
    const WorldPose pose = PoseOf(*this);
    return pose.Position + pose.Rotation.Rotate(local.Scaled(pose.Scale));
}

void GameObject::SetPosition(Vec3 world) {
    // A pose left pending would be applied at the next read and could overwrite the position set
    // here.
    SettlePose();
    LocalPosition = parent_ ? ToLocal(PoseOf(*parent_), world) : world;
}

void GameObject::SetPositionAndRotation(Vec3 world, Quat rotation) {
    // Both values are replaced: a pose still due is dropped, not worked out.
    pendingPose_ = nullptr;
    if (!parent_) {
        LocalPosition = world;
        LocalRotation = rotation;
        return;
    }
    const WorldPose parent = PoseOf(*parent_);
    LocalPosition = ToLocal(parent, world);
    // World rotation is parent times local, so the parent's inverse goes on the left. Normalizing
    // keeps rounding from drifting the quaternion off unit length.
    LocalRotation = (parent.Rotation.Inverse() * rotation).Normalized();
}

void GameObject::SetRotation(Quat world) {
    SettlePose();
    LocalRotation = parent_ ? (parent_->Rotation().Inverse() * world).Normalized() : world;
}

Component* GameObject::AddComponent(const TypeDesc& type) {
    if (!type.Create) throw std::logic_error("component type " + type.Name + " is abstract");
    std::unique_ptr<Component> component = type.Create();
    // Owner() and Type() dereference these, so they are set before the World hears of the
    // component; its constructor cannot use them yet.
    component->owner_ = this;
    component->type_ = &type;
    Component* raw = component.get();
    components_.push_back(std::move(component));
    if (World::HasCurrent()) World::Current().OnComponentAdded(*raw);
    return raw;
}

Component* GameObject::AddComponent(std::type_index type) {
    const TypeDesc* desc = TypeRegistry::Find(type);
    if (!desc) throw std::logic_error("component type not registered");
    return AddComponent(*desc);
}

Component* GameObject::GetComponent(const TypeDesc& type) const {
    for (const auto& c : components_)
        if (c->IsAlive() && type.IsInstance(*c)) return c.get();
    return nullptr;
}

}  // namespace engine
