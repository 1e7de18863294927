// TParser: statement blocks (IF/ELSE/ENDIF, SET with its functions, SUMS, GETFILE,
// SPECIAL) and the services that read what they left behind.
#include <algorithm>
#include <cmath>

#include "engine/AmountInWords.h"
#include "engine/Biblioteka.h"
#include "engine/CodePage.h"
#include "engine/Errors.h"
#include "engine/Parser.h"
#include "engine/TextFile.h"

namespace zeznik {

namespace {

// Joins the words from index from onward with single spaces; a from at or past the end gives an
// empty string.
std::string JoinWords(const StringArray& words, std::size_t from) {
    std::string text;
    for (std::size_t i = from; i < words.size(); ++i) {
        if (i > from) text.push_back(' ');
        text.append(words[i]);
    }
    return text;
}

// Repeats the double-space replacement until a pass leaves the length unchanged, so any run of
// spaces ends up as one space: five spaces become three, then two, then one.
std::string CollapseSpaces(std::string text) {
    for (std::string next = ReplaceAll(text, "  ", " "); next.size() != text.size();
         next = ReplaceAll(text, "  ", " ")) {
        text = std::move(next);
    }
    return text;
}

// Lines that contain SET have their "=" turned into spaces, and the spaces of the
// first quoted text kept as "^^" so that splitting at spaces leaves it whole.
void PrepareSetLine(std::string& line) {
    // Every "=" becomes a space before the collapse, so "SET A=B" and "SET A = B" both split into
    // the same three words.
    line = CollapseSpaces(ReplaceAll(line, "=", " "));
    const std::size_t quote = line.find('"');
    if (quote == std::string::npos) return;
    // Without a closing quote the quoted text runs to the end of the line. ReplaceAll then swaps
    // every occurrence of that text in the line, not only the one inside the quotes.
    const std::size_t closing = line.find('"', quote + 1);
    const std::string quoted =
        line.substr(quote + 1, closing == std::string::npos ? std::string::npos : closing - quote - 1);
    line = ReplaceAll(line, quoted, ReplaceAll(quoted, " ", "^^"));
}

using detail::SetFunction;

// Names are tried in table order and match anywhere inside the word, so the first one contained
// wins. TEXTUNSQUARE must stay ahead of TEXT, which it contains. Any word holding one of these
// names, such as one that merely includes TEXT, selects that function.
SetFunction FindFunction(std::string_view firstWord) {
    static constexpr std::pair<std::string_view, SetFunction> kOrder[] = {
        {"ROUND", SetFunction::Round},       {"TRUNC", SetFunction::Trunc},
        {"TRCSTR", SetFunction::TrcStr},     {"TRIM", SetFunction::Trim},
        {"REPLACE", SetFunction::Replace},   {"SLOWNIE", SetFunction::Slownie},
        {"FORMATZL", SetFunction::FormatZl}, {"TEXTUNSQUARE", SetFunction::TextUnsquare},
        {"TEXT", SetFunction::Text},         {"UPPERCASE", SetFunction::Uppercase},
    };
    for (const auto& [name, function] : kOrder) {
        if (firstWord.find(name) != std::string_view::npos) return function;
    }
    return SetFunction::None;
}

// A missing argument reads as an empty string, so functions given too few arguments still run.
std::string ArgumentAt(const StringArray& arguments, std::size_t index) {
    return index < arguments.size() ? arguments[index] : std::string();
}

// An optional integer argument; a present one that is no integer fails.
int IntegerArgument(const StringArray& arguments, std::size_t index, int fallback) {
    // The fallback is used only when the argument is absent, not when it is present but empty.
    return index < arguments.size() ? TextToInteger(arguments[index]) : fallback;
}

// TRUNC: the currency amount truncated toward zero to n decimals. Works on the
// exact count of ten-thousandths, so 0,29 truncated to 2 decimals stays 0,29.
double TruncateCurrency(Currency value, int n) {
    // Four or more decimals keep every tick. A dropped count above 18 would overflow the int64
    // divisor, since 10^19 does not fit, so it yields 0. Example: 1,2345 (12345 ticks) with n = 2
    // drops 2 places, divisor 100, kept 123, result 1.23. Integer division truncates toward zero,
    // so -12345 ticks gives -123, which is -1.23.
    if (n >= 4) return CurrencyToDouble(value);
    const int dropped = 4 - n;  // decimal places of the ten-thousandths to cut off
    if (dropped > 18) return 0.0;
    std::int64_t divisor = 1;
    for (int i = 0; i < dropped; ++i)
        divisor *= 10;
    const std::int64_t kept = value.ticks / divisor;
    return static_cast<double>(static_cast<long double>(kept) * std::pow(10.0L, -n));
}

// Cuts from the first '[' through the first ']' only when that ']' comes after it, then trims:
// "ABC [12]" becomes "ABC". When ']' comes first, nothing is cut.
std::string RemoveFirstBracketPart(std::string text) {
    const std::size_t open = text.find('[');
    const std::size_t close = text.find(']');
    if (open != std::string::npos && close != std::string::npos && close > open) text.erase(open, close - open + 1);
    return Trim(text);
}

// Everything about a line that its text alone decides: operator spacing, the SET
// preparation, the words, and for SET the expression and the function's arguments.
detail::CompiledLine CompileLine(std::string_view trimmedLine) {
    using Kind = detail::CompiledLine::Kind;
    detail::CompiledLine compiled;
    std::string line(trimmedLine);
    // Operators are spaced before the SET check, so the split below sees them as separate words.
    SpaceOperators(line);
    // The test looks for SET anywhere in the line, so a line of another kind that contains SET is
    // prepared the same way.
    if (line.find("SET") != std::string::npos) PrepareSetLine(line);
    compiled.words = SplitText(line, " ");
    const StringArray& words = compiled.words;
    const std::string& keyword = words.front();
    if (keyword == "IF") {
        compiled.kind = Kind::If;
        compiled.text = JoinWords(words, 1);
    } else if (keyword == "ELSE") {
        compiled.kind = Kind::Else;
    } else if (keyword == "ENDIF") {
        compiled.kind = Kind::Endif;
    } else if (keyword == "SET") {
        compiled.kind = Kind::Set;
        // words[2] is the first word of the expression, which FindFunction inspects. The argument
        // text is the second word of the expression split at kBracketChars, and the comma split of
        // it gives the arguments the functions read.
        if (words.size() >= 3) {
            compiled.text = JoinWords(words, 2);
            compiled.function = FindFunction(words[2]);
            compiled.argumentText = ExtractWordN(2, compiled.text, kBracketChars).word;
            compiled.arguments = SplitText(compiled.argumentText, ",");
        }
    } else if (keyword == "SUMS") {
        compiled.kind = Kind::Sums;
    } else if (keyword == "GETFILE") {
        compiled.kind = Kind::GetFile;
    } else if (keyword == "SPECIAL") {
        compiled.kind = Kind::Special;
    }
    return compiled;
}

// Approximates the memory the words hold: one std::string per slot of the vector's capacity, plus
// each string's capacity when it exceeds 15. Smaller capacities are counted as held inside the
// string itself.
std::size_t CostOfWords(const StringArray& words) {
    std::size_t cost = words.capacity() * sizeof(std::string);
    for (const std::string& word : words)
        cost += word.capacity() > 15 ? word.capacity() : 0;
    return cost;
}

}  // namespace

namespace detail {

// The flat form, when present, is counted too, so a SET line's cost covers both of the structures
// it keeps.
std::size_t CostOf(const CompiledLine& line) {
    return sizeof line + line.key.capacity() + CostOfWords(line.words) + line.text.capacity() +
           line.argumentText.capacity() + CostOfWords(line.arguments) + (line.flat ? CostOf(*line.flat) : 0);
}

}  // namespace detail

// kept is set to true on a cache hit; otherwise Keep reports whether the new line went into the
// cache. The returned pointer keeps the line alive either way.
std::shared_ptr<const detail::CompiledLine> TParser::CompiledLineOf(std::string_view trimmedLine, bool& kept) {
    if (auto found = lineCache_.Find(trimmedLine)) {
        kept = true;
        return found;
    }
    detail::CompiledLine line = CompileLine(trimmedLine);
    line.key = std::string(trimmedLine);
    // Only a SET line with no function and no '(' gets a flat form. Such a line is attached before
    // its cost is computed, so the cache charges for both.
    if (line.kind == detail::CompiledLine::Kind::Set && line.function == SetFunction::None &&
        line.text.find('(') == std::string::npos) {
        // The line holds its expression itself: one look-up a run instead of two.
        line.flat = CompiledFlatOf(line.text);
    }
    const std::size_t cost = detail::CostOf(line);
    return lineCache_.Keep(trimmedLine, std::make_shared<const detail::CompiledLine>(std::move(line)), cost, &kept);
}

void TParser::SetScriptCacheBudget(std::size_t bytes) {
    // Each cache gets the whole budget on its own, so together they may hold up to twice the bytes
    // given.
    lineCache_.SetBudget(bytes);
    flatCache_.SetBudget(bytes);
}

void TParser::RunScript(const StringArray& lines, const DebugListCallback& debugList) {
    // A fresh BlockRun for each script means IF state and the links between lines never carry over
    // from one script to another.
    BlockRun run;
    for (const std::string& line : lines)
        RunLine(line, run, debugList);
}

void TParser::RunScriptFile(std::string_view path, const DebugListCallback& debugList) {
    BlockRun run;
    ForEachScriptLine(path, [&](std::string_view line) { RunLine(line, run, debugList); });
}

void TParser::RunLine(std::string_view rawLine, BlockRun& run, const DebugListCallback& debugList) {
    using Kind = detail::CompiledLine::Kind;
    const std::string_view trimmed = TrimView(rawLine);
    // Blank lines and lines starting with '#' are skipped before any cache look-up and do not
    // trigger the debug callback.
    if (trimmed.empty() || trimmed.front() == '#') return;

    // The line that followed the previous one last time, when it is this one;
    // otherwise the cache by the line's text.
    const std::uint64_t generation = lineCache_.Generation();
    // The remembered line can be used only if the cache generation has not moved since it was
    // stored; a change of generation means the cache was emptied in between.
    const detail::CompiledLine* previous = run.generation == generation ? run.previous : nullptr;
    const detail::CompiledLine* line = nullptr;
    std::shared_ptr<const detail::CompiledLine> found;
    bool kept = true;
    // Fast path: the link left on the previous line is followed without hashing this line's text,
    // provided it was made in the same generation and its key equals this text.
    if (previous && previous->next && previous->nextGeneration == generation && previous->next->key == trimmed) {
        line = previous->next;
    } else {
        found = CompiledLineOf(trimmed, kept);
        line = found.get();
        // Keeping it may have emptied the cache, and the previous line with it.
        if (kept && previous && lineCache_.Generation() == generation) {
            previous->next = line;
            previous->nextGeneration = generation;
        }
    }
    // A kept line stays valid while it runs: nothing a line does empties the line cache.
    run.previous = kept ? line : nullptr;
    run.generation = lineCache_.Generation();

    const StringArray& words = line->words;
    switch (line->kind) {
        case Kind::If:
            // Only a condition result of exactly 1 runs the block. There is one state and no
            // nesting: an IF inside a block replaces it, and the first ENDIF sets Outside.
            run.state = EvaluateCondition(line->text) == 1 ? BlockState::Running : BlockState::Skipping;
            break;
        case Kind::Else:
            // ELSE flips Skipping to Running and anything else to Skipping. Outside an IF it
            // therefore skips the lines that follow until an ENDIF. It returns early, so ELSE
            // lines never reach the debug callback.
            run.state = run.state == BlockState::Skipping ? BlockState::Running : BlockState::Skipping;
            return;
        case Kind::Endif:
            run.state = BlockState::Outside;
            break;
        default:
            // Running and Outside both execute lines; only Skipping suppresses them.
            if (run.state == BlockState::Skipping) return;
            if (line->kind == Kind::Set) {
                RunSet(*line);
            } else if (line->kind == Kind::Sums) {
                RunSums(words);
            } else if (line->kind == Kind::GetFile) {
                RunGetFile(words);
            } else if (line->kind == Kind::Special) {
                // SPECIAL entries accumulate across lines and scripts, and nothing here removes
                // them.
                for (std::size_t i = 1; i < words.size(); ++i)
                    special_.push_back(Trim(words[i]));
            }
            break;
    }
    if (debugList) debugList(ShowVariables());
}

void TParser::RunSet(const detail::CompiledLine& line) {
    const StringArray& words = line.words;
    // A bare "SET" is ignored. "SET X" with no expression stores empty text in X.
    if (words.size() < 2) return;
    // SlotOf receives the line's targetSlot, so repeated runs of the same cached line can resolve
    // the variable slot from it.
    const std::size_t index = SlotOf(words[1], line.targetSlot);
    if (words.size() < 3) {
        variables_.SetAt(index, Value::Text({}));
        return;
    }
    const std::string& expression = line.text;
    const std::string& argumentText = line.argumentText;
    const StringArray& arguments = line.arguments;

    Value result;
    switch (line.function) {
        case SetFunction::None:
            result = line.flat ? RunFlat(*line.flat) : Evaluate(expression);
            break;
        case SetFunction::Round: {
            const Currency amount = DoubleToCurrency(Evaluate(ArgumentAt(arguments, 0)).ToDouble());
            // ROUND defaults to 2 decimals and TRUNC to 0. Both first pass the evaluated value
            // through double to Currency.
            result = Value::FromCurrency(RoundCurrency(IntegerArgument(arguments, 1, 2), amount));
            break;
        }
        case SetFunction::Trunc: {
            const Currency amount = DoubleToCurrency(Evaluate(ArgumentAt(arguments, 0)).ToDouble());
            result = Value::Double(TruncateCurrency(amount, IntegerArgument(arguments, 1, 0)));
            break;
        }
        case SetFunction::TrcStr: {
            // TRCSTR reads its first argument as a variable name, not an expression. A count of
            // zero or less gives empty text, and substr clamps a count past the length to the
            // whole text.
            const std::string text = variables_.GetValueOrEmpty(ArgumentAt(arguments, 0)).ToText();
            const int count = TextToInteger(ArgumentAt(arguments, 1));
            result = Value::Text(count <= 0 ? std::string() : text.substr(0, static_cast<std::size_t>(count)));
            break;
        }
        case SetFunction::Trim: {
            std::string text = ReadOperand(ArgumentAt(arguments, 0)).ToText();
            // TRIM removes at most one character at each end, and only one equal to the given code
            // (default 32, a space): "  A " becomes " A".
            const int code = IntegerArgument(arguments, 1, 32);
            const auto isCode = [code](char c) { return static_cast<unsigned char>(c) == code; };
            if (!text.empty() && isCode(text.front())) text.erase(0, 1);
            if (!text.empty() && isCode(text.back())) text.pop_back();
            result = Value::Text(std::move(text));
            break;
        }
        case SetFunction::Replace: {
            std::string text = ReadOperand(ArgumentAt(arguments, 0)).ToText();
            // The search text is trimmed but the replacement is not. With fewer than two
            // arguments, or an empty source, the text is kept unchanged.
            if (!text.empty() && arguments.size() > 1) {
                text = ReplaceAll(text, TrimView(arguments[1]), ArgumentAt(arguments, 2));
            }
            result = Value::Text(std::move(text));
            break;
        }
        case SetFunction::Slownie:
            // SLOWNIE takes the whole argument text, unsplit, so commas inside it stay part of the
            // operand.
            result = Value::Text(AmountInWords(ReadOperand(argumentText)));
            break;
        case SetFunction::FormatZl:
            // Page texts show amounts through this: TEXTVAR only cuts a number's decimals.
            result = Value::Text(FormatMoney(DoubleToCurrency(Evaluate(ArgumentAt(arguments, 0)).ToDouble())));
            break;
        case SetFunction::TextUnsquare:
            result = Value::Text(RemoveFirstBracketPart(variables_.GetValueOrEmpty(ArgumentAt(arguments, 0)).ToText()));
            break;
        case SetFunction::Text:
            // TEXT copies the variable's value as it is, keeping its type rather than converting
            // it to text.
            result = variables_.GetValueOrEmpty(ArgumentAt(arguments, 0));
            break;
        case SetFunction::Uppercase:
            result = Value::Text(PolishUpper(variables_.GetValueOrEmpty(ArgumentAt(arguments, 0)).ToText()));
            break;
    }
    variables_.SetAt(index, std::move(result));
}

void TParser::RunSums(const StringArray& words) {
    if (words.size() < 2) return;
    const std::size_t index = static_cast<std::size_t>(variables_.IndexOfName(words[1], true));
    // A quoted slash stands spaced after operator spacing; both placeholders come back below.
    std::string expression = ReplaceAll(JoinWords(words, 2), "\" / \"", "\"!*!\"");
    expression = ReplaceAll(expression, "\\*", "##");
    const StringArray tokens = SplitText(expression, " ");
    std::string result = tokens.empty() ? std::string() : ReadOperand(tokens.front()).ToText();
    // Tokens alternate operator and operand after the first operand. Only "+" pairs are appended
    // and any other operator is skipped with its operand. The quoted underscore stands for a
    // single space, so A + "_" + B yields A's text, a space, then B's text.
    for (std::size_t k = 1; k + 1 < tokens.size(); k += 2) {
        if (tokens[k] != "+") continue;
        const std::string& operand = tokens[k + 1];
        std::string piece = operand == "\"_\"" ? std::string(" ") : ReadOperand(operand).ToText();
        piece = ReplaceAll(ReplaceAll(piece, "!*!", "/"), "##", "*");
        result.append(piece);
    }
    variables_.SetAt(index, Value::Text(std::move(result)));
}

void TParser::RunGetFile(const StringArray& words) {
    // GETFILE needs a prefix, a list name and a selector variable. Anything shorter is ignored.
    if (words.size() < 4) return;
    const std::string& prefix = words[1];
    // List files are read from the disk only, never from the script store.
    const StringArray list = ReadListFile(ListPath(words[2]));

    const std::string selector = variables_.GetValueOrEmpty(words[3]).ToText();
    static constexpr std::string_view kKrs = " KRS:";
    // A selector of the form "key KRS:number" also requires the third field to equal number, which
    // is capped at 255 characters. Without " KRS:" the whole selector is the key and only the
    // first field is compared.
    const std::size_t krs = selector.find(kKrs);
    const std::string key = selector.substr(0, krs);
    const std::string number = krs == std::string::npos ? std::string() : selector.substr(krs + kKrs.size(), 255);

    for (const std::string& line : list) {
        if (TrimView(line).empty()) continue;
        const StringArray fields = SplitText(line, "|");
        if (fields.front() != key) continue;
        if (!number.empty() && ArgumentAt(fields, 2) != number) continue;
        // Each field goes to prefix_0, prefix_1 and so on. rest is expected to start at the
        // separator after CutField, and substr(1, 255) drops it. Only the first matching line is
        // used; with no match, no variable changes.
        std::string rest = line;
        for (std::size_t k = 0;; ++k) {
            std::string field = CutField(rest, '|');
            SetValue(prefix + "_" + std::to_string(k), Value::Text(std::move(field)));
            if (rest.empty()) break;
            rest = rest.substr(1, 255);
        }
        return;
    }
}

bool TParser::IsSpecial(std::string_view word) const {
    // The comparison ignores case through PolishUpper on both sides, so Polish letters match in
    // either case.
    const std::string wanted = PolishUpper(word);
    return std::any_of(special_.begin(), special_.end(),
                       [&](const std::string& entry) { return PolishUpper(entry) == wanted; });
}

StringArray TParser::ShowVariables() const {
    // One "name = value" line per variable, in the order Entries gives them.
    StringArray lines;
    lines.reserve(variables_.Count());
    for (const TZmienna& entry : variables_.Entries())
        lines.push_back(entry.name + " = " + entry.value.ToText());
    return lines;
}

}  // namespace zeznik
