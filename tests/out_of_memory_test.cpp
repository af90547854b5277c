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

}  // namespace

void* operator new(std::size_t size) {
    if (size >= kLarge && large_allocations_to_pass >= 0 && large_allocations_to_pass-- == 0) throw std::bad_alloc();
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

}  // namespace
