// A handler bound to an object: the object and one of its member functions,
// or nothing at all. Copyable, and as cheap to call as a function pointer.
#pragma once

#include <utility>

template <class Signature>
class TMethod;

template <class R, class... Args>
class TMethod<R(Args...)> {
public:
    TMethod() = default;

    template <auto Member, class Object>
    static TMethod Bind(Object* object) {
        TMethod method;
        method.object_ = object;
        method.call_ = [](void* target, Args... args) -> R {
            return (static_cast<Object*>(target)->*Member)(std::forward<Args>(args)...);
        };
        return method;
    }

    explicit operator bool() const { return call_ != nullptr; }

    R operator()(Args... args) const { return call_(object_, std::forward<Args>(args)...); }

    bool operator==(const TMethod&) const = default;

private:
    void* object_ = nullptr;
    R (*call_)(void*, Args...) = nullptr;
};
