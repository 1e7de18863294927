// TAssocArray: an ordered map in which storing an empty value removes the key.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/TextKeys.h"
#include "engine/Value.h"

namespace zeznik {

// Entries stay in the order they were added. Keys compare for exact equality.
// A singly linked list keeps that order; a hash index finds keys in constant time.
class TAssocArray {
public:
    TAssocArray() = default;
    TAssocArray(const TAssocArray&) = delete;
    TAssocArray& operator=(const TAssocArray&) = delete;
    ~TAssocArray();

    // The stored value, or an unassigned value when the key is absent.
    Value Get(std::string_view key) const;
    const Value* Find(std::string_view key) const;
    // A non-empty value replaces or appends; an empty one removes the key.
    void Put(std::string_view key, Value value);
    void Remove(std::string_view key);
    void Clear();
    std::size_t Count() const { return index_.size(); }

    // Visits the entries in order: visit(key, value).
    template <typename Visit>
    void ForEach(Visit visit) const {
        for (const TAssocItem* item = first_.get(); item != nullptr; item = item->next.get())
            visit(item->key, item->value);
    }
    // The key of the last entry (empty when the map is empty); the list's tail.
    const std::string* LastKey() const { return last_ ? &last_->key : nullptr; }

private:
    struct TAssocItem {
        std::unique_ptr<TAssocItem> next;
        std::string key;
        Value value;
    };
    std::unique_ptr<TAssocItem> first_;
    TAssocItem* last_ = nullptr;
    std::unordered_map<std::string, TAssocItem*, detail::TextHash, std::equal_to<>> index_;
};

}  // namespace zeznik
