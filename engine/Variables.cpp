// VariableTable: ordered storage with a hash index over the names.
#include "engine/Variables.h"

namespace zeznik {

// The index maps each name to its position in entries_. An absent name, with create on, is
// appended unassigned and its position recorded, so the two stay in step.
int VariableTable::IndexOfName(std::string_view name, bool create) {
    if (const auto found = index_.find(name); found != index_.end()) return static_cast<int>(found->second);
    if (!create) return -1;
    entries_.push_back(TZmienna{std::string(name), Value()});
    index_.emplace(std::string(name), entries_.size() - 1);
    return static_cast<int>(entries_.size() - 1);
}

// An absent name is created first, so a new name lands last, in order of first assignment.
void VariableTable::SetValue(std::string_view name, Value value) {
    entries_[static_cast<std::size_t>(IndexOfName(name, true))].value = std::move(value);
}

int VariableTable::IndexOf(std::string_view name) const {
    const auto found = index_.find(name);
    return found == index_.end() ? -1 : static_cast<int>(found->second);
}

const Value* VariableTable::Find(std::string_view name) const {
    const auto found = index_.find(name);
    return found == index_.end() ? nullptr : &entries_[found->second].value;
}

Value VariableTable::GetValue(std::string_view name) const {
    const Value* value = Find(name);
    return value ? *value : Value::Int(0);
}

Value VariableTable::GetValueOrEmpty(std::string_view name) const {
    const Value* value = Find(name);
    return value ? *value : Value::Text({});
}

// Both must be emptied together, since index_ holds positions into entries_ that would otherwise
// dangle.
void VariableTable::Clear() {
    entries_.clear();
    index_.clear();
}

}  // namespace zeznik
