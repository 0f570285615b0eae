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
    for (const auto& child : children_.Items())
        if (child->Name == name && child->IsAlive()) return child.get();
    return nullptr;
}

std::string GameObject::Path() const {
    std::string path = parent_ ? parent_->Path() : std::string();
    return path + "/" + Name;
}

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
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    if (World::HasCurrent()) World::Current().OnActivationChanged(*this);
}

Vec3 GameObject::Position() const {
    return parent_ ? parent_->TransformPoint(LocalPosition) : LocalPosition;
}

Quat GameObject::Rotation() const {
    return parent_ ? parent_->Rotation() * LocalRotation : LocalRotation;
}

Vec3 GameObject::LossyScale() const {
    return parent_ ? parent_->LossyScale().Scaled(LocalScale) : LocalScale;
}

Vec3 GameObject::TransformPoint(Vec3 local) const {
    return Position() + Rotation().Rotate(local.Scaled(LossyScale()));
}

void GameObject::SetPosition(Vec3 world) {
    if (!parent_) {
        LocalPosition = world;
        return;
    }
    Vec3 scale = parent_->LossyScale();
    Vec3 local = parent_->Rotation().Inverse().Rotate(world - parent_->Position());
    LocalPosition = {scale.x != 0 ? local.x / scale.x : 0, scale.y != 0 ? local.y / scale.y : 0,
                     scale.z != 0 ? local.z / scale.z : 0};
}

void GameObject::SetPositionAndRotation(Vec3 world, Quat rotation) {
    if (!parent_) {
        LocalPosition = world;
        LocalRotation = rotation;
        return;
    }
    const Vec3 scale = parent_->LossyScale();
    const Quat inverse = parent_->Rotation().Inverse();
    const Vec3 local = inverse.Rotate(world - parent_->Position());
    LocalPosition = {scale.x != 0 ? local.x / scale.x : 0, scale.y != 0 ? local.y / scale.y : 0,
                     scale.z != 0 ? local.z / scale.z : 0};
    LocalRotation = (inverse * rotation).Normalized();
}

void GameObject::SetRotation(Quat world) {
    LocalRotation = parent_ ? (parent_->Rotation().Inverse() * world).Normalized() : world;
}

Component* GameObject::AddComponent(const TypeDesc& type) {
    std::unique_ptr<Component> component = type.Create();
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
