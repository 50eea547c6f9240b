/*
 * Keeps the object tree: parent and child links, sibling order, activity, scene membership, local
 * transforms and attached components. World values are worked out on demand by walking the parent
 * links, so code that changes a link must read them first. Activity changes are found by comparing
 * activeInHierarchy() before and after an edit, then delivered down the subtree through the
 * runtime. Edits such as setActive() and setParent() also mark the drawing and the layout as
 * changed.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace tb {

GameObject::GameObject(Runtime& runtime, Scene* scene, std::string name)
    : runtime_(runtime), scene_(scene), name_(std::move(name)) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    // Read before the flag flips, so refreshActivity() can compare. Under an inactive parent both
    // answers are false and no callbacks are delivered.
    const bool was = activeInHierarchy();
    activeSelf_ = active;
    markChanged();
    runtime_.markLayoutChanged();
    refreshActivity(was);
}

void GameObject::refreshActivity(bool wasActive) {
    if (wasActive == activeInHierarchy()) return;
    // Children first on the way down, parent first on the way up, like a tree walk would see it;
    // the walk copies the lists so callbacks may change the tree.
    std::vector<GameObject*> order;
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        order.push_back(o);
        // Pushed in reverse so the first child is popped first: children A and B are visited as A,
        // A's subtree, then B. Children with their own flag off are skipped with their subtrees,
        // since they were inactive before and still are.
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
            if ((*it)->activeSelf_) stack.push_back(*it);
    }
    for (GameObject* o : order) {
        std::vector<Component*> comps;
        for (auto& c : o->components_) comps.push_back(c.get());
        for (Component* c : comps) runtime_.deliverActivation(*c);
    }
}

void GameObject::setParent(GameObject* newParent, bool keepWorld) {
    if (newParent == parent_ || newParent == this) return;
    // A cycle would make every walk up the parent links endless.
    if (newParent && newParent->isDescendantOf(this)) {
        Log::errorf("cannot parent {} under its own descendant {}", name_, newParent->name_);
        return;
    }
    // Activity, world scale and world position are all taken while the old parent is still linked;
    // afterwards they would describe the new place.
    const bool was = activeInHierarchy();
    Vec3 worldScale = lossyScale();
    Vec3 worldPos = worldPosition();
    GameObject* oldParent = parent_;
    if (parent_) std::erase(parent_->children_, this);
    parent_ = newParent;
    if (parent_) {
        parent_->children_.push_back(this);
        // Only a new parent can change the scene; an object detached to the root stays in the one
        // it had.
        if (parent_->scene_ != scene_) setSceneRecursive(parent_->scene_);
    }
    if (keepWorld) {
        Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3::one();
        // World scale 6 under a parent scaled 2 becomes local 3. A parent scale of 0 has no
        // inverse, so that axis becomes 0.
        auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
        transform_.localScale = {div(worldScale.x, parentScale.x), div(worldScale.y, parentScale.y),
                                 div(worldScale.z, parentScale.z)};
        // Exact for turns about z, which is all a 2D scene uses.
        Vec3 oldParentEuler, newParentEuler;
        for (const GameObject* o = oldParent; o; o = o->parent_)
            oldParentEuler = oldParentEuler + o->transform_.localEulerAngles;
        for (const GameObject* o = parent_; o; o = o->parent_)
            newParentEuler = newParentEuler + o->transform_.localEulerAngles;
        // A local turn of 30 under a parent at 20, moved below one at 45, becomes 30 + 20 - 45 =
        // 5, so the total stays 50.
        transform_.localEulerAngles = transform_.localEulerAngles + oldParentEuler - newParentEuler;
        // Needs parent_ to be the new parent already, as it converts through that parent's matrix.
        setWorldPosition(worldPos);
    }
    markChanged();
    runtime_.markLayoutChanged();
    refreshActivity(was);
}

void GameObject::setSceneRecursive(Scene* target) {
    // Ownership moves with the object when it changes scene.
    Scene* from = scene_;
    if (from && target && from != target) {
        auto it = std::find_if(from->objects_.begin(), from->objects_.end(),
                               [this](const auto& p) { return p.get() == this; });
        if (it != from->objects_.end()) {
            // Moving the unique_ptr leaves the object at the same address, so raw pointers to it
            // stay valid. The two lists differ here, so the push_back does not invalidate the
            // iterator erased next.
            target->objects_.push_back(std::move(*it));
            from->objects_.erase(it);
        }
    }
    scene_ = target;
    for (auto* c : children_) c->setSceneRecursive(target);
}

int GameObject::siblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void GameObject::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    std::erase(s, this);
    // Clamped after the removal, so the size no longer counts this object: among three siblings
    // the range is 0 to 2, and 9 puts it last.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
    markChanged();
}

GameObject* GameObject::findDescendant(std::string_view name, bool includeInactive) const {
    if (auto slash = name.find('/'); slash != std::string_view::npos) {
        // The first segment may match at any depth. Only that first match is searched for the rest
        // of the path, so another object of the same name is not tried.
        GameObject* first = findDescendant(name.substr(0, slash), includeInactive);
        return first ? first->findDescendant(name.substr(slash + 1), includeInactive) : nullptr;
    }
    for (auto* c : children_) {
        // Skips the whole subtree, not just this child.
        if (!includeInactive && !c->activeSelf_) continue;
        if (c->name_ == name) return c;
        if (auto* d = c->findDescendant(name, includeInactive)) return d;
    }
    return nullptr;
}

bool GameObject::isDescendantOf(const GameObject* ancestor) const {
    for (const GameObject* o = parent_; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

Mat4 GameObject::localMatrix() const {
    return Mat4::trs(transform_.localPosition, transform_.localEulerAngles, transform_.localScale);
}

Mat4 GameObject::worldMatrix() const {
    return parent_ ? parent_->worldMatrix() * localMatrix() : localMatrix();
}

Vec3 GameObject::worldPosition() const {
    return parent_ ? parent_->worldMatrix().transformPoint(transform_.localPosition)
                   : transform_.localPosition;
}

void GameObject::setWorldPosition(Vec3 p) {
    transform_.localPosition = parent_ ? parent_->worldMatrix().inverseAffine().transformPoint(p) : p;
    markMoved();
}

// Multiplies the local scales axis by axis up the tree and leaves rotation out.
Vec3 GameObject::lossyScale() const {
    Vec3 s = transform_.localScale;
    for (const GameObject* o = parent_; o; o = o->parent_)
        s = {s.x * o->transform_.localScale.x, s.y * o->transform_.localScale.y,
             s.z * o->transform_.localScale.z};
    return s;
}

void GameObject::markChanged() {
    runtime_.markChanged();
}

void GameObject::markMoved() {
    runtime_.markChanged();
    if (inLayout_) runtime_.markLayoutChanged();
}

void GameObject::attach(std::unique_ptr<Component> c) {
    // The owner must be set before the component is registered, because runtime() reaches the
    // runtime through it. The reference is taken before the move, which leaves c null.
    c->owner_ = this;
    Component& ref = *c;
    components_.push_back(std::move(c));
    if (ref.takesPartInLayout()) inLayout_ = true;
    runtime_.registerComponent(ref);
    markChanged();
    runtime_.markLayoutChanged();
}

}  // namespace tb
