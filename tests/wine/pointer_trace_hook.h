// Hooks that the tests set on the program's thread, so that the pointer
// trace (pointer_trace.h) holds what the program was told of the pointer:
// the mouse messages it took from its queue, its timers, the hit tests and
// cursor questions its windows answered, and the hint window's showing.
#pragma once

#include <windows.h>

#ifdef WENDLET_POINTER_TRACE_HOOK
#define POINTER_TRACE_HOOK_API __declspec(dllexport)
#else
#define POINTER_TRACE_HOOK_API __declspec(dllimport)
#endif

// A WH_GETMESSAGE hook procedure.
extern "C" POINTER_TRACE_HOOK_API LRESULT CALLBACK PointerTraceRetrieved(int code, WPARAM removal, LPARAM message);
// A WH_CALLWNDPROCRET hook procedure.
extern "C" POINTER_TRACE_HOOK_API LRESULT CALLBACK PointerTraceHandled(int code, WPARAM from_thread, LPARAM message);
