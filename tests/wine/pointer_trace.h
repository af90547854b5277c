// What the test sent, what it read back of the pointer and of the hint, and
// what the program under test was told, in one log that both processes
// append to: a ring in memory that the test shares with its hook inside the
// program, timed by one clock. Nothing is written until the test opens it.
#pragma once

#include <windows.h>

#include <vector>

namespace pointer_trace {

enum Kind : LONG {
    kSent = 1,        // the test: SendInput moved the pointer to (x, y)
    kTestCursor,      // the test: GetCursorPos said (x, y), where it said another point before
    kHintShown,       // the test: the hint window turned visible
    kHintHidden,      // the test: and hidden
    kRetrieved,       // the program: took a posted or input message from its queue
    kHandled,         // the program: a window procedure returned result for a sent message
};

struct Record {
    // 1 + the record's place in the log, written last; 0 while it is being written.
    volatile LONG sequence;
    Kind kind;
    LONGLONG ticks;  // QueryPerformanceCounter
    DWORD process;
    UINT message;
    // The message's time, or GetTickCount as the test sent.
    DWORD message_time;
    UINT64 window, wparam;
    INT64 lparam, result;
    POINT point;
    // In the program: where GetCursorPos put the pointer then, and which
    // window's leave it tracked (TrackMouseEvent's query).
    POINT cursor;
    UINT64 tracked;
};

// Appends a record when the log is open in this process or another one of the session.
void Note(Record record) noexcept;
void Note(Kind kind, POINT point) noexcept;

// Opens the log for this process and the programs it hooks; it lasts as long as the process.
void Open();
// The records written so far, oldest first, at most the ring's length.
std::vector<Record> Records();

}  // namespace pointer_trace
