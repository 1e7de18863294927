// TAssocArray: linked entries in insertion order, indexed by key.
#include "engine/AssocArray.h"

namespace zeznik {

TAssocArray::~TAssocArray() { Clear(); }

const Value* TAssocArray::Find(std::string_view key) const {
    const auto found = index_.find(key);
    return found == index_.end() ? nullptr : &found->second->value;
}

Value TAssocArray::Get(std::string_view key) const {
    const Value* value = Find(key);
    return value ? *value : Value();
}

void TAssocArray::Put(std::string_view key, Value value) {
    if (value.IsEmpty()) {
        Remove(key);
        return;
    }
    if (const auto found = index_.find(key); found != index_.end()) {
        found->second->value = std::move(value);
        return;
    }
    auto item = std::make_unique<TAssocItem>();
    item->key = std::string(key);
    item->value = std::move(value);
    TAssocItem* raw = item.get();
    if (last_ == nullptr) {
        first_ = std::move(item);
    } else {
        last_->next = std::move(item);
    }
    last_ = raw;
    index_.emplace(raw->key, raw);
}

void TAssocArray::Remove(std::string_view key) {
    const auto found = index_.find(key);
    if (found == index_.end()) return;
    const TAssocItem* target = found->second;
    index_.erase(found);
    // Find the link that owns the target; the entry before it becomes the tail
    // when the target was the last one.
    std::unique_ptr<TAssocItem>* link = &first_;
    TAssocItem* previous = nullptr;
    while (link->get() != target) {
        previous = link->get();
        link = &(*link)->next;
    }
    if (last_ == target) last_ = previous;
    *link = std::move((*link)->next);
}

void TAssocArray::Clear() {
    index_.clear();
    // Unlink one by one so that a long list is not destroyed recursively.
    while (first_)
        first_ = std::move(first_->next);
    last_ = nullptr;
}

}  // namespace zeznik
