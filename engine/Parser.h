// TParser: the script engine. Holds the script store, the patterns archive and the
// VariableTable, and evaluates expressions and conditions over the named values.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/AssocArray.h"
#include "engine/Parser_cache.h"
#include "engine/SplitLib.h"
#include "engine/Value.h"
#include "engine/Variables.h"

namespace zeznik {

// Progress codes of a load, as the main window maps them to its command message.
enum ProgressCode : int {
    kProgressStart = 200,
    kProgressCount = 201,
    kProgressEntry = 202,
    kProgressEnd = 203,
};

// Called after each progress step with the code and its argument; the window
// side also lets pending events run there.
using ProgressCallback = std::function<void(int code, std::int64_t argument)>;

// Receives the "name = value" lines of the whole table after every statement a
// block runs, for a script author's debugging list.
using DebugListCallback = std::function<void(const StringArray& lines)>;

class TParser {
public:
    // programFolder: the folder holding Dane/, Wzorce/ and the archives (engine
    // text, '/' separators); a trailing '/' is added when missing.
    explicit TParser(std::string programFolder = {});
    TParser(const TParser&) = delete;
    TParser& operator=(const TParser&) = delete;

    void SetProgramFolder(std::string programFolder);
    const std::string& ProgramFolder() const { return programFolder_; }
    // programFolder + "Dane/" + name + ".pit"
    std::string ScriptPath(std::string_view name) const;
    // The user's own data folder (engine text, trailing '/'), where what the program
    // writes for this user goes (an edited list, the script authors' traces), so that
    // the program folder stays read-only. Empty (the default): the program folder.
    void SetUserFolder(std::string userFolder);
    const std::string& UserFolder() const { return userFolder_; }
    // A list file (the tax offices, the organisations): the user's edited copy in the
    // user folder when there is one, else ScriptPath.
    std::string ListPath(std::string_view name) const;

    void SetProgressCallback(ProgressCallback callback) { progress_ = std::move(callback); }

    // --- script store and loading ---

    // Fills the store from scripts.pak, or from the .pit files of Dane/ when there
    // is no archive. Errors of a damaged archive propagate (FileError).
    void LoadScriptStore();
    // Reads patterns.pak whole into memory, replacing any earlier copy.
    void LoadPatterns();
    // The plain lines of a script file: the store first, the disk second, then
    // unscrambled when the first line is the scramble marker.
    StringArray ReadScriptLines(std::string_view path) const;
    // ReadScriptLines joined, every line followed by CR LF.
    std::string GetScriptText(std::string_view path) const;
    // The store key of a path: folder unchanged, file name upper-cased (a-z only).
    static std::string StoreKey(std::string_view path);

    const TAssocArray& ScriptStore() const { return store_; }
    // The whole patterns.pak, or nothing when there was none.
    const std::optional<std::string>& Patterns() const { return patterns_; }

    // --- statement blocks ---

    // Runs the lines as a statement block. An error ends the block at the failing
    // line: earlier assignments stay and the error reaches the caller.
    void RunScript(const StringArray& lines, const DebugListCallback& debugList = {});
    // ReadScriptLines, then RunScript.
    void RunScriptFile(std::string_view path, const DebugListCallback& debugList = {});
    // True when a SPECIAL statement named the word (letter case ignored).
    bool IsSpecial(std::string_view word) const;
    const StringArray& SpecialList() const { return special_; }
    // One "name = value" line per named value, in table order.
    StringArray ShowVariables() const;

    // Statement lines and flat expressions are read once and kept by their text,
    // within a budget of bytes each; a budget of 0 keeps nothing (every line read
    // again on every run, as a check of the kept ones). Setting a budget empties both.
    static constexpr std::size_t kDefaultScriptCacheBudget = std::size_t{4} << 20;
    void SetScriptCacheBudget(std::size_t bytes);
    // Bytes the kept lines and expressions take, by the budget's reckoning.
    std::size_t ScriptCacheBytes() const { return lineCache_.UsedBytes() + flatCache_.UsedBytes(); }

    // --- declaration files ---

    // Writes the whole table as a declaration file: the header line, the step
    // count, then name and value lines, all but the header scrambled. The previous
    // file is replaced only once the new one is complete on the disk.
    void SaveVariables(std::string_view path, int step, std::string_view header) const;
    // Replaces the table by the file's pairs (every value as text) and returns the
    // step count; -2 when the file's header line is not empty but the expected one
    // is, -1 when they differ otherwise. A damaged file raises an EngineError and
    // leaves the table as it was.
    int LoadVariables(std::string_view path, std::string_view header);
    // The same two on the file's bytes held in memory: what SaveVariables writes, and
    // LoadVariables on bytes already read.
    std::string DeclarationBytes(int step, std::string_view header) const;
    int LoadVariablesFrom(std::string_view bytes, std::string_view header);
    // Decides, at each save, whether a named value goes into the file (true keeps it);
    // without one every value does. Values the user gave only for one use (the
    // authorisation data of a filing) are left out this way.
    using SaveFilter = std::function<bool(const TParser& parser, std::string_view name)>;
    void SetSaveFilter(SaveFilter filter) { saveFilter_ = std::move(filter); }

    // --- named values ---

    VariableTable& Variables() { return variables_; }
    const VariableTable& Variables() const { return variables_; }
    int IndexOfName(std::string_view name, bool create) { return variables_.IndexOfName(name, create); }
    void SetValue(std::string_view name, Value value) { variables_.SetValue(name, std::move(value)); }
    Value GetValue(std::string_view name) const { return variables_.GetValue(name); }
    Value GetValueOrEmpty(std::string_view name) const { return variables_.GetValueOrEmpty(name); }

    // --- evaluation (errors are EngineError subclasses and end the evaluation) ---

    // One token as a value: quoted text, a named value, TRUE/FALSE, a number or a percentage.
    Value ReadOperand(std::string_view token) const;
    // Space-separated tokens applied strictly left to right; the result is currency.
    Value EvaluateFlat(std::string_view expression) const;
    // Parenthesised parts first (innermost, last first), then EvaluateFlat.
    Value Evaluate(std::string_view expression) const;
    // Evaluate rounded to 2 decimals the way page fields round (see the source).
    double EvaluateRounded(std::string_view expression) const;
    // 1 when the condition holds, 2 when not.
    int EvaluateCondition(std::string_view condition) const;
    // One comparison (=, <>, <, >) or logical pair (&, ^).
    bool CompareOnce(std::string_view comparison) const;

private:
    void Report(int code, std::int64_t argument) const;
    // Visits the plain lines of a script as ReadScriptLines gives them, without
    // copying the lines of an unscrambled one.
    void ForEachScriptLine(std::string_view path, const std::function<void(std::string_view)>& visit) const;
    enum class BlockState { Outside, Running, Skipping };
    struct BlockRun {
        BlockState state = BlockState::Outside;
        // The line run last, when the line cache holds it, and the cache's generation then.
        const detail::CompiledLine* previous = nullptr;
        std::uint64_t generation = 0;
    };
    void RunLine(std::string_view rawLine, BlockRun& run, const DebugListCallback& debugList);
    std::shared_ptr<const detail::CompiledLine> CompiledLineOf(std::string_view trimmedLine, bool& kept);
    // The index of the name in the table (created when absent), through the slot.
    std::size_t SlotOf(const std::string& name, std::size_t& slot);
    const Value* FindNamed(const detail::CompiledOperand& operand) const;
    std::shared_ptr<const detail::CompiledFlat> CompiledFlatOf(std::string_view expression) const;
    Value RunFlat(const detail::CompiledFlat& flat) const;
    Value OperandValue(const detail::CompiledOperand& operand) const;
    double OperandNumber(const detail::CompiledOperand& operand) const;
    void RunSet(const detail::CompiledLine& line);
    void RunSums(const StringArray& words);
    void RunGetFile(const StringArray& words);

    std::string programFolder_;
    std::string userFolder_;
    TAssocArray store_;
    std::optional<std::string> patterns_;
    VariableTable variables_;
    StringArray special_;
    ProgressCallback progress_;
    detail::BoundedCache<detail::CompiledLine> lineCache_{kDefaultScriptCacheBudget};
    // Evaluation is const to its callers; the kept expressions do not change a result.
    mutable detail::BoundedCache<detail::CompiledFlat> flatCache_{kDefaultScriptCacheBudget};
    SaveFilter saveFilter_;
};

// Receives one unscrambled (name, value) pair of a declaration file; false stops.
using DeclarationPairVisitor = std::function<bool(std::string name, std::string value)>;
// The pairs of a declaration file's lines (the header and the step count skipped),
// in file order; a last name without its value is left out.
void VisitDeclarationPairs(const StringArray& lines, const DeclarationPairVisitor& visit);
// The same for the file at an engine path; FileError when it cannot be read.
void VisitDeclarationPairs(std::string_view path, const DeclarationPairVisitor& visit);

// Whether a declaration file's bytes end as a written file ends: the last line closed
// by its line break and every name followed by its value. A file cut short (a
// download or a copy broken off) fails this, wherever the cut fell.
bool DeclarationIsWhole(std::string_view bytes);

// Puts spaces around + - * / so that they become separate tokens; a backslash
// before an operator keeps it unspaced (the backslash is removed).
void SpaceOperators(std::string& text);

// Rounds to n decimal places (negative n: tens, hundreds ...), halves away from
// zero. DivisionError for n of 5 or more.
Currency RoundCurrency(int n, Currency value);

}  // namespace zeznik
