#pragma once
// Base of everything a scene owns, and the handle other code keeps to it.
#include <memory>

namespace tb {

class Object {
  public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    std::weak_ptr<void> lifeToken() const { return life_; }
    // True once destruction has been requested (the object is still there until the frame ends).
    bool isDestroying() const { return destroying_; }

  protected:
    friend class Runtime;
    friend class GameObject;
    void expire() { life_.reset(); }
    bool destroying_ = false;

  private:
    std::shared_ptr<char> life_ = std::make_shared<char>(0);
};

// A handle that reads as empty once its target is destroyed (or marked for destruction).
template <typename T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target) {
        if (target) life_ = static_cast<const Object*>(target)->lifeToken();
    }
    template <typename U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const {
        if (!ptr_ || life_.expired()) return nullptr;
        if (static_cast<const Object*>(ptr_)->isDestroying()) return nullptr;
        return ptr_;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }
    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }

  private:
    T* ptr_ = nullptr;
    std::weak_ptr<void> life_;
};

}  // namespace tb
