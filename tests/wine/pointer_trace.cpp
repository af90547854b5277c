#include "pointer_trace.h"

#include <stdexcept>

namespace pointer_trace {

namespace {

const char kName[] = "WendletTestPointerTrace";
constexpr LONG kCapacity = 1 << 15;

struct Ring {
    volatile LONG written;
    Record records[kCapacity];
};

Ring* Map(bool create) {
    HANDLE section = create ? CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(Ring), kName)
                            : OpenFileMappingA(FILE_MAP_WRITE, FALSE, kName);
    if (!section) return nullptr;
    void* view = MapViewOfFile(section, FILE_MAP_WRITE, 0, 0, sizeof(Ring));
    // The view keeps the memory, but only a handle keeps the name for the
    // programs to find, so the process that made it holds one to its end.
    if (!view || !create) CloseHandle(section);
    return static_cast<Ring*>(view);
}

Ring* opened = nullptr;

// A process that did not open the log looks for it once, at its first record.
Ring* Shared() noexcept {
    if (opened) return opened;
    static Ring* const found = Map(false);
    return found;
}

}  // namespace

void Open() {
    if (opened) return;
    opened = Map(true);
    if (!opened) throw std::runtime_error("cannot make the pointer trace's shared memory");
}

void Note(Record record) noexcept {
    Ring* ring = Shared();
    if (!ring) return;
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    record.ticks = now.QuadPart;
    record.process = GetCurrentProcessId();
    const LONG place = InterlockedIncrement(&ring->written) - 1;
    Record& slot = ring->records[place % kCapacity];
    slot.sequence = 0;
    MemoryBarrier();
    record.sequence = 0;
    slot = record;
    MemoryBarrier();
    slot.sequence = place + 1;
}

void Note(Kind kind, POINT point) noexcept {
    Record record{};
    record.kind = kind;
    record.point = point;
    Note(record);
}

std::vector<Record> Records() {
    std::vector<Record> records;
    if (!opened) return records;
    const LONG written = opened->written;
    for (LONG place = written > kCapacity ? written - kCapacity : 0; place < written; ++place) {
        const Record& slot = opened->records[place % kCapacity];
        if (slot.sequence == place + 1) records.push_back(slot);
    }
    return records;
}

}  // namespace pointer_trace
