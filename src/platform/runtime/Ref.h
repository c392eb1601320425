#pragma once
// A weak reference to a scene object or component. It reads as empty once the thing it names has
// been destroyed (destruction happens at the end of the frame in which it was asked for).

#include <memory>

namespace qz {

template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    explicit Ref(const std::shared_ptr<T>& p) : ptr_(p) {}
    template <class U> Ref(const Ref<U>& other) : ptr_(other.weak()) {}

    T* get() const { return ptr_.lock().get(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return !ptr_.expired(); }
    void reset() { ptr_.reset(); }
    const std::weak_ptr<T>& weak() const { return ptr_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    std::weak_ptr<T> ptr_;
};

} // namespace qz
