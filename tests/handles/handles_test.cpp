#include "Handles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace {

// Distinct made-up handles; the stand-in never looks behind them.
template <class Handle>
Handle Fake(int n) {
    // The offset keeps small numbers, 0 included, from giving a null handle, which a holder treats
    // as empty.
    return reinterpret_cast<Handle>(static_cast<std::uintptr_t>(0x1000 + n));
}

// Counts from where each test starts, so that one test's fault shows in that test only.
class OwnedHandles : public ::testing::Test {
protected:
    void SetUp() override { freed_handles.clear(); }
    // Runs after the test body has returned, when its local holders are destroyed, so a count
    // other than zero is a leak or a double release.
    void TearDown() override {
        EXPECT_EQ(Icons(), 0) << "icons still counted when every holder has gone";
        EXPECT_EQ(Fonts(), 0) << "fonts still counted when every holder has gone";
        EXPECT_EQ(Brushes(), 0) << "brushes still counted when every holder has gone";
    }

    int Icons() const { return TIconHandle::Live() - icons_at_start_; }
    int Fonts() const { return TFontHandle::Live() - fonts_at_start_; }
    int Brushes() const { return TBrushHandle::Live() - brushes_at_start_; }

private:
    // Set when the fixture is constructed, which googletest does anew for each test, before the
    // body creates a holder.
    const int icons_at_start_ = TIconHandle::Live(), fonts_at_start_ = TFontHandle::Live(),
              brushes_at_start_ = TBrushHandle::Live();
};

TEST_F(OwnedHandles, CountEachHeldHandleOnceAndFreeItOnce) {
    HICON a = Fake<HICON>(1);
    {
        TIconHandle held(a);
        TIconHandle none(nullptr);
        EXPECT_EQ(Icons(), 1);
        EXPECT_TRUE(held);
        EXPECT_FALSE(none);
        EXPECT_TRUE(freed_handles.empty());
    }
    // Comparing the whole list shows that a was freed once and that the null holder freed nothing.
    EXPECT_EQ(freed_handles, std::vector<void*>{a});
}

TEST_F(OwnedHandles, MovesKeepTheCount) {
    HICON a = Fake<HICON>(1), b = Fake<HICON>(2);
    {
        TIconHandle first(a);
        TIconHandle moved(std::move(first));
        EXPECT_EQ(Icons(), 1) << "after a move construction";
        EXPECT_FALSE(first);

        TIconHandle assigned;
        assigned = std::move(moved);
        EXPECT_EQ(Icons(), 1) << "after a move assignment into an empty holder";
        EXPECT_EQ(assigned.get(), a);

        // As a form takes the icon it loaded: the old one is given back.
        assigned = TIconHandle(b);
        // The count stays at 1 because b comes in as a goes out, and a is freed at the assignment,
        // not at the end of the block.
        EXPECT_EQ(Icons(), 1) << "after a move assignment over a held handle";
        EXPECT_EQ(assigned.get(), b);
        EXPECT_EQ(freed_handles, std::vector<void*>{a});
    }
    EXPECT_EQ(freed_handles, (std::vector<void*>{a, b}));
}

TEST_F(OwnedHandles, SelfMoveChangesNothing) {
    HICON a = Fake<HICON>(1);
    {
        TIconHandle held(a);
        TIconHandle& same = held;
        // Source and target are one object. An assignment that freed its old handle first would
        // free a and go on holding it.
        held = std::move(same);
        EXPECT_EQ(held.get(), a);
        EXPECT_EQ(Icons(), 1);
        EXPECT_TRUE(freed_handles.empty());
    }
    EXPECT_EQ(freed_handles, std::vector<void*>{a});
}

TEST_F(OwnedHandles, ResetGivesBackTheOldHandle) {
    HFONT a = Fake<HFONT>(1), b = Fake<HFONT>(2);
    TFontHandle font(a);
    font.reset(b);
    EXPECT_EQ(Fonts(), 1);
    EXPECT_EQ(freed_handles, std::vector<void*>{a});
    font.reset();
    EXPECT_EQ(Fonts(), 0);
    EXPECT_EQ(freed_handles, (std::vector<void*>{a, b}));
}

TEST_F(OwnedHandles, EachKindCountsItsOwn) {
    TFontHandle font(Fake<HFONT>(1));
    TBrushHandle brush(Fake<HBRUSH>(2));
    EXPECT_EQ(Fonts(), 1);
    EXPECT_EQ(Brushes(), 1);
    EXPECT_EQ(Icons(), 0);
}

}  // namespace
