#pragma once
// A weak reference to a scene object or component. It reads as empty once the thing it names has
// been destroyed (destruction happens at the end of the frame in which it was asked for).

#include <memory>
#include <unordered_map>
#include <vector>

namespace qz {

namespace detail {
// What a prefab copy maps: the address of each object and component of the template's tree (as
// the object, the Component and the most derived class) to its counterpart in the copy.
using RefTargets = std::unordered_map<const void*, std::shared_ptr<void>>;
struct CopiedRef {
    void* ref;
    void (*remap)(void* ref, const RefTargets& targets);
};
// Set while a prefab copy copies one component: every Ref copied meanwhile is listed here.
inline thread_local std::vector<CopiedRef>* copiedRefs = nullptr;
} // namespace detail

template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    explicit Ref(const std::shared_ptr<T>& p) : ptr_(p) {}
    template <class U> Ref(const Ref<U>& other) : ptr_(other.weak()) {}
    Ref(const Ref& other) : ptr_(other.ptr_) {
        if (detail::copiedRefs) detail::copiedRefs->push_back({this, &Ref::Remap});
    }
    Ref(Ref&&) noexcept = default;
    Ref& operator=(const Ref&) = default;
    Ref& operator=(Ref&&) noexcept = default;

    T* get() const { return ptr_.lock().get(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return !ptr_.expired(); }
    void reset() { ptr_.reset(); }
    const std::weak_ptr<T>& weak() const { return ptr_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    // Points a Ref copied with a prefab at the copy of what it pointed at, where that was copied.
    static void Remap(void* ref, const detail::RefTargets& targets) {
        Ref& r = *static_cast<Ref*>(ref);
        std::shared_ptr<T> p = r.ptr_.lock();
        if (!p) return;
        auto it = targets.find(static_cast<const void*>(p.get()));
        if (it != targets.end()) r.ptr_ = std::static_pointer_cast<T>(it->second);
    }

    std::weak_ptr<T> ptr_;
};

} // namespace qz
