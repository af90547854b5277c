// A function of a Windows system library that is loaded on first use, not
// at start-up, where every library loaded adds to the wait for the window.
#pragma once

#include <windows.h>

#include <stdexcept>
#include <string>

template <class Function>
Function* SystemFunction(const char* library, const char* name) {
    HMODULE module = LoadLibraryA(library);
    auto* function = module ? reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
    if (!function) throw std::runtime_error(std::string("cannot find ") + name + " in " + library);
    return function;
}
