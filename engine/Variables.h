// The VariableTable: the declaration's named values in the order of first assignment.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/TextKeys.h"
#include "engine/Value.h"

namespace zeznik {

struct TZmienna {
    std::string name;
    Value value;
};

// Names are case-sensitive and never removed one by one; the table is only ever
// emptied whole (a loaded declaration, a new parser).
class VariableTable {
public:
    // Index of the name, or -1 when absent and create is off; with create on an
    // absent name is appended unassigned.
    int IndexOfName(std::string_view name, bool create);
    void SetValue(std::string_view name, Value value);
    // Stores a value at an index that IndexOfName gave.
    void SetAt(std::size_t index, Value value) { entries_.at(index).value = std::move(value); }
    // The integer 0 when the name is absent.
    Value GetValue(std::string_view name) const;
    // The empty text when the name is absent.
    Value GetValueOrEmpty(std::string_view name) const;
    // nullptr when absent.
    const Value* Find(std::string_view name) const;
    // Index of the name, or -1 when absent.
    int IndexOf(std::string_view name) const;

    const std::vector<TZmienna>& Entries() const { return entries_; }
    std::size_t Count() const { return entries_.size(); }
    void Clear();

private:
    std::vector<TZmienna> entries_;
    std::unordered_map<std::string, std::size_t, detail::TextHash, std::equal_to<>> index_;
};

}  // namespace zeznik
