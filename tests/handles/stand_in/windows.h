// What vcl/Handles.h takes from the system, for a native test: the handle
// kinds as distinct types, and release calls that only record what they freed.
#pragma once

#include <vector>

using HGDIOBJ = void*;
using HFONT = struct HFONT__*;
using HBRUSH = struct HBRUSH__*;
using HBITMAP = struct HBITMAP__*;
using HICON = struct HICON__*;
using BOOL = int;

// Every handle given back, in order.
inline std::vector<void*> freed_handles;

inline BOOL DeleteObject(HGDIOBJ object) {
    freed_handles.push_back(object);
    return 1;
}
inline BOOL DestroyIcon(HICON icon) {
    freed_handles.push_back(icon);
    return 1;
}
