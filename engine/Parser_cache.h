// TParser internals: script lines and flat expressions read once and kept, keyed by
// their text, so that a statement block run again (every pass of a loop over pages,
// every replayed step) only fetches values instead of re-spacing and re-splitting
// its text. What is kept depends on the text alone, never on a named value, so a
// kept entry gives exactly what reading the text again would give.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/SplitLib.h"
#include "engine/TextKeys.h"
#include "engine/Value.h"

namespace zeznik::detail {

// Where a name stood in the value table when last looked up: names are never removed
// one by one, so the entry there is checked by its name and read without hashing.
inline constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);

// One operand token of a flat expression.
struct CompiledOperand {
    enum class Kind {
        Constant,  // quoted text or a number: its value never changes
        Name,      // a named value, looked up on every run
        Raw,       // a number token that fails to read: read again so it fails the same way
    };
    Kind kind = Kind::Constant;
    Value constant;
    std::string text;  // the name (Name) or the token (Raw)
    // An absent name that holds TRUE reads as 1, any other as 0.
    bool absentReadsTrue = false;
    mutable std::size_t slot = kNoSlot;  // Name: see kNoSlot
};

// "operand operator operand ...", applied strictly left to right. An operator token
// that is no arithmetic operator leaves its operand read but unused.
struct CompiledFlat {
    struct Step {
        char op = 0;  // '+', '-', '*', '/', or 0 for a token that is no operator
        CompiledOperand operand;
    };
    bool empty = false;   // the empty expression: the empty text
    bool single = false;  // one token: its value as it is, not as currency
    CompiledOperand first;
    std::vector<Step> steps;
};

// The SET functions, in the order in which they are recognised.
enum class SetFunction { None, Round, Trunc, TrcStr, Trim, Replace, Slownie, FormatZl, TextUnsquare, Text, Uppercase };

// One statement line after operator spacing and splitting.
struct CompiledLine {
    enum class Kind { If, Else, Endif, Set, Sums, GetFile, Special, Other };
    std::string key;  // the trimmed line
    Kind kind = Kind::Other;
    StringArray words;
    // IF: the condition; SET: the expression after the name.
    std::string text;
    // SET only.
    SetFunction function = SetFunction::None;
    std::string argumentText;
    StringArray arguments;
    // SET without a function and without parentheses: the expression, read.
    std::shared_ptr<const CompiledFlat> flat;
    mutable std::size_t targetSlot = kNoSlot;  // SET, SUMS: the assigned name's slot
    // The line that followed this one when it last ran, while the cache generation
    // it was kept under lasts: a block run again finds its lines without hashing them.
    mutable const CompiledLine* next = nullptr;
    mutable std::uint64_t nextGeneration = 0;
};

// Entries keyed by text, within a budget of bytes. When an entry would pass the
// budget, every entry goes: a block that needs more than the budget then runs as
// if uncached, only a little slower, and memory never grows past the budget.
// Entries are shared, so one in use survives a clearing.
template <typename T>
class BoundedCache {
public:
    explicit BoundedCache(std::size_t budget) : budget_(budget) {}

    std::shared_ptr<const T> Find(std::string_view key) const {
        const auto found = entries_.find(key);
        return found == entries_.end() ? nullptr : found->second;
    }
    // Keeps the entry when the budget allows (kept tells whether it did); returns it
    // either way.
    std::shared_ptr<const T> Keep(std::string_view key, std::shared_ptr<const T> entry, std::size_t cost,
                                  bool* kept = nullptr) {
        cost += key.size() + kEntryOverhead;
        if (kept) *kept = cost <= budget_;
        if (cost > budget_) return entry;
        if (used_ + cost > budget_) Clear();
        used_ += cost;
        entries_.emplace(std::string(key), entry);
        return entry;
    }
    void Clear() {
        entries_.clear();
        used_ = 0;
        ++generation_;
    }
    // Changes with every clearing: a pointer to a kept entry taken under one
    // generation stays valid while it lasts.
    std::uint64_t Generation() const { return generation_; }
    void SetBudget(std::size_t budget) {
        budget_ = budget;
        Clear();
    }
    std::size_t Count() const { return entries_.size(); }
    std::size_t UsedBytes() const { return used_; }

private:
    // The map node, the key's string and the shared block, roughly.
    static constexpr std::size_t kEntryOverhead = 128;
    std::unordered_map<std::string, std::shared_ptr<const T>, TextHash, std::equal_to<>> entries_;
    std::size_t budget_;
    std::size_t used_ = 0;
    std::uint64_t generation_ = 1;
};

// Rough heap sizes, for the budget.
std::size_t CostOf(const CompiledFlat& flat);
std::size_t CostOf(const CompiledLine& line);

}  // namespace zeznik::detail
