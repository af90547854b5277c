// Bytes that end where an inaccessible page begins, so that a kernel that
// reads or writes past their end crashes the test.
#pragma once

#include <cstddef>
#include <cstring>
#include <new>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

class PageEndBuffer {
public:
    // With 4096-byte pages, a size of 100 maps 8192 bytes and puts the data at offset 3996, so its
    // last byte is the last one before the guard page. A size of 0 maps the guard page alone and
    // points at it, so a single access faults. The data start is therefore not aligned.
    explicit PageEndBuffer(std::size_t size) {
        std::size_t page = page_size();
        length_ = (size + page - 1) / page * page + page;
        block_ = static_cast<char*>(map(length_));
        // A constructor that throws gets no destructor call, so the block has to be released here.
        if (!protect_last_page(block_, length_, page)) {
            unmap(block_, length_);
            throw std::bad_alloc();
        }
        data_ = block_ + length_ - page - size;
    }
    // Copies the bytes without a terminator, so code that reads on as if this were a C string runs
    // into the guard page.
    explicit PageEndBuffer(const std::string& bytes) : PageEndBuffer(bytes.size()) {
        std::memcpy(data_, bytes.data(), bytes.size());
    }
    // The block has one owner; a copy would release it a second time.
    PageEndBuffer(const PageEndBuffer&) = delete;
    PageEndBuffer& operator=(const PageEndBuffer&) = delete;
    ~PageEndBuffer() { unmap(block_, length_); }

    char* data() const { return data_; }
    const unsigned char* bytes() const { return reinterpret_cast<const unsigned char*>(data_); }

private:
#if defined(_WIN32)
    static std::size_t page_size() {
        SYSTEM_INFO info;
        GetSystemInfo(&info);
        return info.dwPageSize;
    }
    static void* map(std::size_t length) {
        void* block = VirtualAlloc(nullptr, length, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
        if (!block) throw std::bad_alloc();
        return block;
    }
    static bool protect_last_page(char* block, std::size_t length, std::size_t page) {
        DWORD previous;
        return VirtualProtect(block + length - page, page, PAGE_NOACCESS, &previous) != 0;
    }
    // MEM_RELEASE frees the whole reservation and requires a size of 0, so the length goes unused.
    static void unmap(char* block, std::size_t) { VirtualFree(block, 0, MEM_RELEASE); }
#else
    static std::size_t page_size() { return static_cast<std::size_t>(sysconf(_SC_PAGESIZE)); }
    static void* map(std::size_t length) {
        void* block = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        // mmap reports failure as MAP_FAILED, which is not a null pointer.
        if (block == MAP_FAILED) throw std::bad_alloc();
        return block;
    }
    static bool protect_last_page(char* block, std::size_t length, std::size_t page) {
        return mprotect(block + length - page, page, PROT_NONE) == 0;
    }
    static void unmap(char* block, std::size_t length) { munmap(block, length); }
#endif

    char* block_;
    std::size_t length_;
    char* data_;
};
