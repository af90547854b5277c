// Owning wrappers of Win32 handles: each frees its handle exactly once.
#pragma once

#include <windows.h>

#include <utility>

template <class Handle, auto Free>
class TOwnedHandle {
public:
    TOwnedHandle() = default;
    explicit TOwnedHandle(Handle handle) : handle_(handle) {}
    TOwnedHandle(TOwnedHandle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    TOwnedHandle& operator=(TOwnedHandle&& other) noexcept {
        reset(std::exchange(other.handle_, nullptr));
        return *this;
    }
    ~TOwnedHandle() { reset(); }

    Handle get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    void reset(Handle handle = nullptr) {
        if (handle_) Free(handle_);
        handle_ = handle;
    }

private:
    Handle handle_ = nullptr;
};

inline void DeleteGdiObject(HGDIOBJ object) { DeleteObject(object); }
inline void DestroyIconHandle(HICON icon) { DestroyIcon(icon); }

using TFontHandle = TOwnedHandle<HFONT, DeleteGdiObject>;
using TBrushHandle = TOwnedHandle<HBRUSH, DeleteGdiObject>;
using TBitmapHandle = TOwnedHandle<HBITMAP, DeleteGdiObject>;
using TIconHandle = TOwnedHandle<HICON, DestroyIconHandle>;
