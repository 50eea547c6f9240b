#pragma once
// A scene object: name, tag, active flag, place in the tree, transform and components.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace tb {

class Runtime;
class Scene;

struct Transform {
    Vec3 localPosition;
    Vec3 localScale = Vec3::one();
    Vec3 localEulerAngles;  // degrees about x, y, z
};

class GameObject : public Object {
  public:
    GameObject(Runtime& runtime, Scene* scene, std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void setActive(bool active);

    GameObject* parent() const { return parent_; }
    // keepWorld: keep the world position, scale and rotation (as far as they can be kept);
    // otherwise keep the local values under the new parent.
    void setParent(GameObject* newParent, bool keepWorld = true);
    const std::vector<GameObject*>& children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    GameObject* child(std::size_t index) const {
        return index < children_.size() ? children_[index] : nullptr;
    }
    int siblingIndex() const;
    void setSiblingIndex(int index);
    // The first descendant named `name` (depth first), or a path "a/b" of names below this one.
    GameObject* findDescendant(std::string_view name, bool includeInactive = true) const;
    bool isDescendantOf(const GameObject* ancestor) const;

    // Transform.
    Transform& transform() {
        markMoved();
        return transform_;
    }
    const Transform& transform() const { return transform_; }
    Vec3 localPosition() const { return transform_.localPosition; }
    void setLocalPosition(Vec3 p) {
        transform_.localPosition = p;
        markMoved();
    }
    Vec3 localScale() const { return transform_.localScale; }
    void setLocalScale(Vec3 s) {
        transform_.localScale = s;
        markChanged();
    }
    Vec3 localEulerAngles() const { return transform_.localEulerAngles; }
    void setLocalEulerAngles(Vec3 e) {
        transform_.localEulerAngles = e;
        markChanged();
    }
    Mat4 localMatrix() const;
    Mat4 worldMatrix() const;
    Vec3 worldPosition() const;
    void setWorldPosition(Vec3 p);
    Vec3 lossyScale() const;

    // Components.
    template <typename T, typename... Args>
    T& addComponent(Args&&... args);
    template <typename T>
    T* getComponent() const;
    template <typename T>
    std::vector<T*> getComponents() const;
    template <typename T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    T* getComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    Runtime& runtime() const { return runtime_; }
    Scene* scene() const { return scene_; }

    // Bumped by any change that can alter what is drawn; the renderer redraws when it moves.
    void markChanged();
    // markChanged, and tells the interface layout when this object has a rect (a position change:
    // scale and rotation leave every rect where it is).
    void markMoved();

  private:
    friend class Runtime;
    void attach(std::unique_ptr<Component> c);
    void refreshActivity(bool wasActive);  // deliver activation changes down the subtree
    void setSceneRecursive(Scene* scene);

    Runtime& runtime_;
    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool inLayout_ = false;  // has a component that takes part in the interface layout
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace tb
