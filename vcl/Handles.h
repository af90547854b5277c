// Owning wrappers of Win32 handles: each frees its handle exactly once, and
// each kind counts how many of its handles live, so that a leak shows.
#pragma once

#include <windows.h>

#include <utility>

template <class Handle, auto Free>
class TOwnedHandle {
public:
    TOwnedHandle() = default;
    explicit TOwnedHandle(Handle handle) : handle_(handle) {
        if (handle_) ++live_;
    }
    TOwnedHandle(TOwnedHandle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    // The old handle is given back and the other's taken as it is: it was
    // counted when it was first held.
    TOwnedHandle& operator=(TOwnedHandle&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    ~TOwnedHandle() { reset(); }

    Handle get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    void reset(Handle handle = nullptr) {
        if (handle_) {
            Free(handle_);
            --live_;
        }
        handle_ = handle;
        if (handle_) ++live_;
    }

    // Handles of this kind that are held now, in the whole program.
    static int Live() { return live_; }

private:
    Handle handle_ = nullptr;
    // One user-interface thread, so a plain count will do.
    static inline int live_ = 0;
};

inline void DeleteGdiObject(HGDIOBJ object) { DeleteObject(object); }
inline void DestroyIconHandle(HICON icon) { DestroyIcon(icon); }

using TFontHandle = TOwnedHandle<HFONT, DeleteGdiObject>;
using TBrushHandle = TOwnedHandle<HBRUSH, DeleteGdiObject>;
using TBitmapHandle = TOwnedHandle<HBITMAP, DeleteGdiObject>;
using TIconHandle = TOwnedHandle<HICON, DestroyIconHandle>;
