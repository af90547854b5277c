// Exhausted memory inside a conversion is one of the component's own failures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "NMURL.h"

namespace {

// While armed, the large allocation with this number (counting from 1) fails.
constexpr std::size_t kLarge = 1 << 20;
int large_allocations_to_pass = -1;
// While armed, the allocation of any size with this number fails.
int allocations_to_pass = -1;

}  // namespace

void* operator new(std::size_t size) {
    if (size >= kLarge && large_allocations_to_pass >= 0 && large_allocations_to_pass-- == 0) throw std::bad_alloc();
    if (allocations_to_pass >= 0 && allocations_to_pass-- == 0) throw std::bad_alloc();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

struct Event {
    Text Operation, ErrMsg;
};

class Handler {
public:
    void OnError(TObject*, const Text& Operation, const Text& ErrMsg) { events.push_back({Operation, ErrMsg}); }
    std::vector<Event> events;
};

TEST(NMURLOutOfMemory, IsReportedAndFallsBackToTheInput) {
    Handler handler;
    TNMURL url(nullptr);
    url.SetOnError(TOnErrorEvent::Bind<&Handler::OnError>(&handler));
    const Text input(2 * kLarge, '%');
    url.SetInputString(input);

    // The component's own copy of the input passes, the conversion's buffer fails.
    large_allocations_to_pass = 1;
    Text encoded = url.EncodedString();
    large_allocations_to_pass = 1;
    Text decoded = url.DecodedString();
    large_allocations_to_pass = -1;

    EXPECT_TRUE(encoded == input);
    EXPECT_TRUE(decoded == input);
    ASSERT_EQ(handler.events.size(), 2u);
    EXPECT_EQ(handler.events[0].Operation, "Error during encode");
    EXPECT_EQ(handler.events[0].ErrMsg, "Out of memory");
    EXPECT_EQ(handler.events[1].Operation, "Error during decode");
    EXPECT_EQ(handler.events[1].ErrMsg, "Out of memory");
    EXPECT_EQ(url.EncodedString().size(), 3 * input.size());
}

// Small allocations too: the copy of the input kept as the fallback, the
// message, the operation's name. Whichever fails, the read either reports
// through the event and falls back, or lets the failure to allocate pass on to
// its caller, where the message loop's stop box shows it; nothing else escapes.
TEST(NMURLOutOfMemory, FailsToAllocateAnywhereAndOnlyReportsOrPassesOnTheFailure) {
    const struct {
        const char* name;
        Text (TNMURL::*read)();
        Text input, result;
    } reads[] = {
        // Longer than a text holds without an allocation of its own.
        {"encoding", &TNMURL::EncodedString, "a long enough input", "a+long+enough+input"},
        {"decoding", &TNMURL::DecodedString, "a+long+enough+input", "a long enough input"},
        {"a failed decoding", &TNMURL::DecodedString, "a long enough 50%", "a long enough 50%"},
    };
    for (const auto& read : reads) {
        int passed_through = 0;
        for (int failing = 0;; ++failing) {
            SCOPED_TRACE(testing::Message() << read.name << ", allocation " << failing + 1 << " fails");
            Handler handler;
            handler.events.reserve(4);
            TNMURL url(nullptr);
            url.SetOnError(TOnErrorEvent::Bind<&Handler::OnError>(&handler));
            url.SetInputString(read.input);
            allocations_to_pass = failing;
            bool passed_on = false;
            Text result;
            try {
                result = (url.*read.read)();
            } catch (const std::bad_alloc&) {
                passed_on = true;
            }
            const bool every_allocation_made = allocations_to_pass >= 0;
            allocations_to_pass = -1;
            if (every_allocation_made) {
                EXPECT_TRUE(result == read.result);
                break;
            }
            if (passed_on) {
                ++passed_through;
                continue;
            }
            // Reported, or a failure of the conversion itself, then the input unchanged.
            EXPECT_TRUE(result == read.result || result == read.input) << result;
            ASSERT_LE(handler.events.size(), 1u);
            if (result != read.result) {
                ASSERT_EQ(handler.events.size(), 1u);
                EXPECT_EQ(handler.events[0].ErrMsg, "Out of memory");
            }
        }
        // The fallback's copy at least comes before anything that could be reported.
        EXPECT_GE(passed_through, 1) << read.name;
    }
}

}  // namespace
