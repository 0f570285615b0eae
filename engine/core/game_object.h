#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/sibling_list.h"

namespace engine {

class GameObject;
class Scene;
class World;
struct TypeDesc;

// A pose worked out only when it is read: a look that follows a simulation (a wheel's tyre) costs
// nothing in a frame that nobody draws, yet reads as current to anyone who asks. The object asks
// once, before the first read or write of its transform after it was marked, and forgets it then.
class PendingPose {
public:
    virtual void Apply(GameObject& object) = 0;

protected:
    ~PendingPose() = default;
};

// A node of a scene: name, tag, own active flag, parent, ordered children, transform, ordered
// components. Objects are created and destroyed through the World, which runs the lifecycle.
class GameObject final : public Tracked {
public:
    explicit GameObject(std::string name);
    ~GameObject() override;

    std::string Name;
    std::string Tag = "Untagged";

    // Activity. ActiveInHierarchy is kept up to date on every change, so reading it is free.
    [[nodiscard]] bool ActiveSelf() const noexcept { return activeSelf_; }
    [[nodiscard]] bool ActiveInHierarchy() const noexcept { return activeInHierarchy_; }
    void SetActive(bool active);
    [[nodiscard]] bool CompareTag(std::string_view tag) const noexcept { return Tag == tag; }

    // Hierarchy.
    [[nodiscard]] GameObject* Parent() const noexcept { return parent_; }
    [[nodiscard]] size_t ChildCount() const { return children_.Count(); }
    [[nodiscard]] GameObject* GetChild(size_t index) const;
    [[nodiscard]] GameObject* FindChild(std::string_view name) const;
    [[nodiscard]] const std::vector<std::unique_ptr<GameObject>>& Children() const {
        return children_.Items();
    }
    // Moves this object under a new parent (nullptr: a root of its scene), keeping its world pose.
    void SetParent(GameObject* parent);
    // Path of names from the scene root, e.g. "/Canvas/MainPanel".
    [[nodiscard]] std::string Path() const;
    [[nodiscard]] Scene* OwnerScene() const noexcept { return scene_; }
    [[nodiscard]] bool IsDestroyed() const noexcept { return !IsAlive(); }

    // Transform. Local values are relative to the parent; world values are derived.
    Vec3 LocalPosition;
    Quat LocalRotation;
    Vec3 LocalScale{1, 1, 1};
    [[nodiscard]] Vec3 Position() const;
    [[nodiscard]] Quat Rotation() const;
    [[nodiscard]] Vec3 LossyScale() const;
    // Both world values in one walk up the parents (a per-step read of many objects).
    void GetPositionAndRotation(Vec3& position, Quat& rotation) const;
    // All three world values in one walk, each bit for bit as its own accessor gives it.
    void GetPose(Vec3& position, Quat& rotation, Vec3& scale) const;
    void SetPosition(Vec3 world);
    void SetRotation(Quat world);
    // Both at once, reading the parent's pose once (a per-frame pose of many objects).
    void SetPositionAndRotation(Vec3 world, Quat rotation);
    [[nodiscard]] Vec3 TransformPoint(Vec3 local) const;
    [[nodiscard]] Vec3 Forward() const { return Rotation().Rotate({0, 0, 1}); }
    // Marks the transform as due from `pose` (null: not due). The local values are current once any
    // of the transform's accessors above has run; only code that reads them directly must ask first.
    void SetPendingPose(PendingPose* pose) noexcept { pendingPose_ = pose; }
    [[nodiscard]] bool PoseIsPendingFrom(const PendingPose* pose) const noexcept {
        return pendingPose_ == pose;
    }
    // Brings a pending pose in; nothing when none is due.
    void SettlePose() const {
        if (pendingPose_) [[unlikely]]
            ApplyPendingPose();
    }

    // Components.
    template <class T>
    T* AddComponent();
    Component* AddComponent(const TypeDesc& type);
    Component* AddComponent(std::type_index type);
    template <class T>
    [[nodiscard]] T* GetComponent() const;
    template <class T>
    [[nodiscard]] T* GetComponentInChildren() const;
    [[nodiscard]] Component* GetComponent(const TypeDesc& type) const;
    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& Components() const noexcept {
        return components_;
    }

private:
    friend class World;
    friend class SceneBuilder;
    friend class SceneLoader;
    friend class Scene;
    friend class SiblingList;

    void RefreshActiveInHierarchy(std::vector<GameObject*>& switchedOn,
                                  std::vector<GameObject*>& switchedOff);
    void SetSceneRecursive(Scene* scene);
    void ApplyPendingPose() const;

    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    SiblingList children_;
    // Where this object stood in its siblings when last placed: a hint, checked before it is used.
    size_t siblingIndex_ = 0;
    std::vector<std::unique_ptr<Component>> components_;
    // Mutable: a read brings the pose in, as a cache is filled.
    mutable PendingPose* pendingPose_ = nullptr;
};

}  // namespace engine

#include "engine/core/game_object_inl.h"
