// TParser: reading tokens, evaluating expressions and conditions, rounding.
//
// Floating-point steps are computed in long double and stored back to double at
// the points where the original arithmetic stored its doubles: the rounding
// rules below depend on that (1,225 rounds to 1,22 because the double nearest
// 1,225 lies just under it and the product with 1000 is not rounded back up).
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/Biblioteka.h"
#include "engine/Errors.h"
#include "engine/Parser.h"

namespace zeznik {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string DotsToCommas(std::string_view text) {
    std::string out(text);
    std::replace(out.begin(), out.end(), '.', ',');
    return out;
}

// The value rounded to 12 decimal places, halves to even. A magnitude of
// 2^63 / 10^12 or more cannot be rounded and is an invalid operation.
double RoundTo12Places(double value) {
    static const double factor = static_cast<double>(1.0L / 1000000000000.0L);
    const std::int64_t steps = RoundHalfEven(static_cast<long double>(value) / factor);
    return static_cast<double>(static_cast<long double>(steps) * factor);
}

double Apply(char op, double acc, double operand) {
    const long double a = acc;
    const long double b = operand;
    long double result = 0;
    switch (op) {
        case '+':
            result = a + b;
            break;
        case '-':
            result = a - b;
            break;
        case '*':
            result = a * b;
            break;
        default:
            if (operand == 0.0) throw DivisionError("Floating point division by zero");
            result = a / b;
            break;
    }
    const double stored = static_cast<double>(result);
    if (!std::isfinite(stored)) throw InvalidOperationError("Floating point overflow");
    return op == '/' ? RoundTo12Places(stored) : stored;
}

bool IsArithmeticOperator(std::string_view token) {
    return token.size() == 1 && (token[0] == '+' || token[0] == '-' || token[0] == '*' || token[0] == '/');
}

}  // namespace

Value TParser::ReadOperand(std::string_view token) const {
    if (token.find('"') != std::string_view::npos) {
        std::string text;
        text.reserve(token.size());
        for (const char c : token) {
            if (c != '"') text.push_back(c);
        }
        return Value::Text(ReplaceAll(text, "^^", " "));
    }
    if (token.empty() || !IsDigit(token.front())) {
        if (const Value* named = variables_.Find(token)) return *named;
        if (token.find("TRUE") != std::string_view::npos) return Value::Int(1);
        return Value::Int(0);  // FALSE, an unknown name, a negative number written as a token
    }
    if (token.find('%') != std::string_view::npos) {
        const double number = TextToNumber(DotsToCommas(token.substr(0, token.size() - 1)));
        return Value::Double(static_cast<double>(static_cast<long double>(number) / 100.0L));
    }
    if (const auto number = ParseNumber(DotsToCommas(token))) return Value::Double(*number);
    return Value::Int(0);
}

namespace {

detail::CompiledOperand CompileOperand(const TParser& parser, std::string_view token) {
    detail::CompiledOperand operand;
    if (token.find('"') == std::string_view::npos && (token.empty() || !IsDigit(token.front()))) {
        operand.kind = detail::CompiledOperand::Kind::Name;
        operand.text = std::string(token);
        operand.absentReadsTrue = token.find("TRUE") != std::string_view::npos;
        return operand;
    }
    // Quoted text and numbers read the same whatever the named values are.
    try {
        operand.constant = parser.ReadOperand(token);
    } catch (const EngineError&) {
        operand.kind = detail::CompiledOperand::Kind::Raw;
        operand.text = std::string(token);
    }
    return operand;
}

detail::CompiledFlat CompileFlat(const TParser& parser, std::string_view expression) {
    detail::CompiledFlat flat;
    if (expression.empty()) {
        flat.empty = true;
        return flat;
    }
    StringArray tokens;
    if (expression.front() == '"' && expression.back() == '"') {
        tokens.emplace_back(expression);
    } else {
        tokens = SplitText(expression, " ");
    }
    flat.first = CompileOperand(parser, tokens.front());
    flat.single = tokens.size() <= 1;
    for (std::size_t k = 1; k + 1 < tokens.size(); k += 2) {
        const char op = IsArithmeticOperator(tokens[k]) ? tokens[k].front() : 0;
        flat.steps.push_back({op, CompileOperand(parser, tokens[k + 1])});
    }
    return flat;
}

std::size_t CostOfOperand(const detail::CompiledOperand& operand) {
    const std::string* text = operand.constant.AsText();
    return sizeof operand + operand.text.capacity() + (text ? text->capacity() : 0);
}

}  // namespace

namespace detail {

std::size_t CostOf(const CompiledFlat& flat) {
    std::size_t cost = sizeof flat + CostOfOperand(flat.first);
    for (const CompiledFlat::Step& step : flat.steps)
        cost += CostOfOperand(step.operand);
    return cost;
}

}  // namespace detail

std::shared_ptr<const detail::CompiledFlat> TParser::CompiledFlatOf(std::string_view expression) const {
    if (auto kept = flatCache_.Find(expression)) return kept;
    auto flat = std::make_shared<const detail::CompiledFlat>(CompileFlat(*this, expression));
    const std::size_t cost = detail::CostOf(*flat);
    return flatCache_.Keep(expression, std::move(flat), cost);
}

const Value* TParser::FindNamed(const detail::CompiledOperand& operand) const {
    const std::vector<TZmienna>& entries = variables_.Entries();
    if (operand.slot < entries.size() && entries[operand.slot].name == operand.text) {
        return &entries[operand.slot].value;
    }
    const int index = variables_.IndexOf(operand.text);
    if (index < 0) return nullptr;
    operand.slot = static_cast<std::size_t>(index);
    return &entries[operand.slot].value;
}

std::size_t TParser::SlotOf(const std::string& name, std::size_t& slot) {
    const std::vector<TZmienna>& entries = variables_.Entries();
    if (slot < entries.size() && entries[slot].name == name) return slot;
    slot = static_cast<std::size_t>(variables_.IndexOfName(name, true));
    return slot;
}

Value TParser::OperandValue(const detail::CompiledOperand& operand) const {
    switch (operand.kind) {
        case detail::CompiledOperand::Kind::Constant:
            return operand.constant;
        case detail::CompiledOperand::Kind::Name:
            if (const Value* named = FindNamed(operand)) return *named;
            return Value::Int(operand.absentReadsTrue ? 1 : 0);
        case detail::CompiledOperand::Kind::Raw:
            break;
    }
    return ReadOperand(operand.text);
}

// OperandValue(operand).ToDouble() without copying a named value.
double TParser::OperandNumber(const detail::CompiledOperand& operand) const {
    if (operand.kind == detail::CompiledOperand::Kind::Name) {
        if (const Value* named = FindNamed(operand)) return named->ToDouble();
        return operand.absentReadsTrue ? 1.0 : 0.0;
    }
    return OperandValue(operand).ToDouble();
}

Value TParser::RunFlat(const detail::CompiledFlat& flat) const {
    if (flat.empty) return Value::Text({});
    if (flat.single) return OperandValue(flat.first);
    double acc = OperandNumber(flat.first);
    for (const detail::CompiledFlat::Step& step : flat.steps) {
        if (step.op == 0) {
            // Read for its errors only, as a token between two others always is.
            if (step.operand.kind == detail::CompiledOperand::Kind::Raw) ReadOperand(step.operand.text);
            continue;
        }
        acc = Apply(step.op, acc, OperandNumber(step.operand));
    }
    return Value::FromCurrency(DoubleToCurrency(acc));
}

// Parts of a parenthesised expression change with the values substituted into it, so
// they are read here without being kept.
Value TParser::EvaluateFlat(std::string_view expression) const { return RunFlat(CompileFlat(*this, expression)); }

Value TParser::Evaluate(std::string_view expression) const {
    // Without parentheses the text is never rewritten: it is read once and kept.
    if (expression.find('(') == std::string_view::npos) return RunFlat(*CompiledFlatOf(expression));
    std::string text(expression);
    // Every round replaces the innermost group written in the expression, so an
    // expression needs at most as many rounds as it has "(". A value whose own text
    // holds "(" brings more; a few dozen such rounds are honoured, but a value that
    // re-creates its group ("(A)" held by A) or keeps growing ("(A)(A)") would never
    // end, and is stopped by the round and length limits below.
    constexpr std::size_t kRoundsFromValues = 64;
    const std::size_t maxRounds =
        static_cast<std::size_t>(std::count(text.begin(), text.end(), '(')) + kRoundsFromValues;
    const std::size_t maxLength = std::max<std::size_t>(std::size_t{1} << 20, 4 * text.size());
    std::size_t rounds = 0;
    for (std::size_t open = text.rfind('('); open != std::string::npos; open = text.rfind('(')) {
        if (++rounds > maxRounds) {
            throw EvaluationError("Expression does not resolve: a value re-creates a parenthesised part (" +
                                  std::string(expression.substr(0, 200)) + ")");
        }
        const std::size_t close = text.find(')', open);
        const std::size_t partLength = close == std::string::npos ? std::string::npos : close - open + 1;
        const std::string part = text.substr(open, partLength);
        const std::string inner =
            close == std::string::npos ? text.substr(open + 1) : text.substr(open + 1, close - open - 1);
        const std::string replacement = EvaluateFlat(inner).ToText();
        if (replacement.size() > part.size()) {
            std::size_t occurrences = 0;
            for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
                ++occurrences;
            }
            if (text.size() + occurrences * (replacement.size() - part.size()) > maxLength) {
                throw EvaluationError("Expression does not resolve: its text grows without end (" +
                                      std::string(expression.substr(0, 200)) + ")");
            }
        }
        text = ReplaceAll(text, part, replacement);
    }
    return EvaluateFlat(text);
}

double TParser::EvaluateRounded(std::string_view expression) const {
    const double v = Evaluate(expression).ToDouble();
    const double a = static_cast<double>(std::trunc(static_cast<long double>(v) * 1000.0L) / 1000.0L);
    const double h = static_cast<double>(static_cast<long double>(a) * 100.0L);
    const long double tenths = static_cast<long double>(h) * 10.0L;
    const double k = static_cast<double>(std::trunc(h - std::trunc(h) == 0.5 ? tenths + 1.0L : tenths));
    return static_cast<double>(static_cast<long double>(RoundHalfEven(static_cast<long double>(k) / 10.0L)) / 100.0L);
}

int TParser::EvaluateCondition(std::string_view condition) const {
    std::string text(condition);

    // Groups first: the text between the latest "(" before the first ")" and that
    // ")" becomes True or False (position 1 stands in when no "(" came before).
    for (std::size_t close = text.find(')'); close != std::string::npos; close = text.find(')')) {
        std::size_t open = 0;
        for (std::size_t i = 0; i < close; ++i) {
            if (text[i] == '(') open = i;
        }
        const std::string part = text.substr(open, close - open + 1);
        const std::string inner = close > open ? text.substr(open + 1, close - open - 1) : std::string();
        text = ReplaceAll(text, part, EvaluateCondition(inner) == 1 ? "True" : "False");
    }

    // Then comparisons from the left, two words at a time.
    while (CountWords(text, kComparisonChars) > 2) {
        const std::size_t p = WordStart(2, text, kComparisonChars);
        const std::size_t length = TrimView(ExtractWordN(2, text, kComparisonChars).word).size();
        const std::size_t firstEnd = std::min(p + length, text.size());
        const bool holds = CompareOnce(std::string_view(text).substr(0, firstEnd));
        text = std::string(holds ? "True" : "False") + text.substr(firstEnd, 255);
    }
    return CompareOnce(text) ? 1 : 2;
}

bool TParser::CompareOnce(std::string_view comparison) const {
    if (comparison == "True") return true;
    if (comparison == "False") return false;
    std::size_t position = 1;
    const std::string rawLeft = ExtractWordAt(comparison, position, kComparisonChars);
    if (rawLeft.empty()) return false;  // empty, or starts with an operator character
    std::size_t opEnd = rawLeft.size();
    while (opEnd < comparison.size() && kComparisonChars.Contains(comparison[opEnd]))
        ++opEnd;
    const std::string_view op = comparison.substr(rawLeft.size(), opEnd - rawLeft.size());
    const std::string left = Trim(rawLeft);
    const std::string right = Trim(comparison.substr(opEnd, 255));

    const Value lv = Evaluate(left);
    const Value rv = Evaluate(right);
    if (op == "=") return lv.ToText() == rv.ToText();
    if (op == "<>") return lv.ToText() != rv.ToText();
    if (op == "<") return CompareValues(lv, rv) < 0;
    if (op == ">") return CompareValues(lv, rv) > 0;
    if (op == "&") return TextToBoolean(left) && TextToBoolean(right);
    if (op == "^") return TextToBoolean(left) || TextToBoolean(right);
    return false;
}

namespace {

bool IsOperatorChar(char c) { return c == '+' || c == '-' || c == '*' || c == '/'; }

// True when a backslash still stands before an operator somewhere in the text.
bool HasEscapedOperator(std::string_view text) {
    for (std::size_t at = text.find('\\'); at != std::string_view::npos; at = text.find('\\', at + 1)) {
        if (at + 1 < text.size() && IsOperatorChar(text[at + 1])) return true;
    }
    return false;
}

}  // namespace

void SpaceOperators(std::string& text) {
    for (const char op : {'+', '-', '*', '/'}) {
        const std::string opText(1, op);
        for (std::size_t b = 1;; ++b) {
            const std::size_t p = NthPos(opText, text, b);  // 1-based
            if (p == 0) break;
            if (p == 1) continue;
            const char prev = text[p - 2];
            if (prev == '\\') {
                // An escaped operator: drop the backslash, keep the operator as it is.
                text = text.substr(0, p - 2) + text.substr(p - 1, 255);
                continue;
            }
            if (p == text.size()) continue;
            const char next = text[p];
            if (prev != ' ' && next == ' ') {
                text = ReplaceAll(text, std::string{prev, op}, std::string{prev, ' ', op});
            } else if (prev == ' ' && next != ' ') {
                text = ReplaceAll(text, std::string{op, next}, std::string{op, ' ', next});
            } else if (prev != ' ' || HasEscapedOperator(text)) {
                // With spaces on both sides the replacement only widens space runs,
                // which the final collapse undoes; the widening matters only to the
                // 255-character cut of a later escaped operator. Without one left it
                // is skipped, which keeps long runs of operators from growing the
                // text quadratically.
                text = ReplaceAll(text, std::string{prev, op, next}, std::string{prev, ' ', op, ' ', next});
            }
        }
    }
    std::string collapsed;
    collapsed.reserve(text.size());
    for (const char c : text) {
        if (c == ' ' && !collapsed.empty() && collapsed.back() == ' ') continue;
        collapsed.push_back(c);
    }
    text = std::move(collapsed);
}

Currency RoundCurrency(int n, Currency value) {
    if (n >= 5) throw DivisionError("Division by zero");
    if (n <= -15) throw InvalidOperationError("Invalid floating point operation");
    std::int64_t unit = 1;
    for (int i = 0; i < 4 - n; ++i)
        unit *= 10;
    const std::int64_t c = value.ticks;
    std::int64_t q = c / unit;
    const std::int64_t r = c % unit;
    // Halves away from zero: |r| is below unit <= 10^18, so 2|r| cannot overflow.
    if (c >= 0 && 2 * r >= unit) ++q;
    if (c < 0 && -2 * r >= unit) --q;
    if (q > INT64_MAX / unit || q < INT64_MIN / unit) throw InvalidOperationError("Invalid floating point operation");
    return Currency{q * unit};
}

}  // namespace zeznik
