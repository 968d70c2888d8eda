#pragma once
#include <memory>

namespace wf {

// Shared liveness block: weak references read it to learn whether their target still exists.
struct Liveness {
    bool alive = true;
};

// Base of everything a weak reference can point at (objects and components).
class Object {
public:
    Object() : life_(std::make_shared<Liveness>()) {}
    virtual ~Object() { life_->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<Liveness>& liveness() const { return life_; }
    // True from the moment destruction is requested (the object itself goes at the end of frame).
    bool destroyRequested() const { return destroyRequested_; }

protected:
    friend class Scene;
    bool destroyRequested_ = false;

private:
    std::shared_ptr<Liveness> life_;
};

// Weak reference to an object or component: reads as missing once its target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target), life_(target ? target->liveness() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<Liveness> life_;
};

}  // namespace wf
