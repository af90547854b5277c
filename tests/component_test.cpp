#include "Classes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Writes its id into a shared log when it is freed.
class Tracked : public TComponent {
public:
    Tracked(TComponent* owner, int id, std::vector<int>& log) : TComponent(owner), id_(id), log_(log) {}
    ~Tracked() override { log_.push_back(id_); }

private:
    int id_;
    std::vector<int>& log_;
};

TEST(TComponent, OwnerFreesWhatItOwnsLastFirst) {
    std::vector<int> freed;
    auto* owner = new Tracked(nullptr, 0, freed);
    auto* child = new Tracked(owner, 1, freed);
    new Tracked(owner, 2, freed);
    new Tracked(child, 3, freed);
    EXPECT_EQ(owner->ComponentCount(), 2);
    delete owner;
    // Each destructor logs before its base frees what the component owns.
    EXPECT_EQ(freed, (std::vector<int>{0, 2, 1, 3}));
}

TEST(TComponent, FreedComponentLeavesItsOwner) {
    std::vector<int> freed;
    Tracked owner(nullptr, 0, freed);
    auto* child = new Tracked(&owner, 1, freed);
    delete child;
    EXPECT_EQ(owner.ComponentCount(), 0);
    EXPECT_EQ(freed, (std::vector<int>{1}));
}

}  // namespace
