// Ownership of components: an owner frees what it owns, last first.
#include "Classes.h"

#include <algorithm>

TComponent::TComponent(TComponent* AOwner) : owner_(AOwner) {
    if (owner_) owner_->Insert(this);
}

TComponent::~TComponent() {
    // Last created, first freed; each child is detached first so that it
    // does not remove itself from a list that is being emptied.
    while (!owned_.empty()) {
        TComponent* child = owned_.back();
        owned_.pop_back();
        child->owner_ = nullptr;
        delete child;
    }
    if (owner_) owner_->Remove(this);
}

void TComponent::Insert(TComponent* component) { owned_.push_back(component); }

void TComponent::Remove(TComponent* component) {
    owned_.erase(std::remove(owned_.begin(), owned_.end(), component), owned_.end());
}
