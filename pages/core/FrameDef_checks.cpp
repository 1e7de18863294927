// TFrame1: the check block that decides whether the user may leave the page.
#include <algorithm>

#include "engine/Biblioteka.h"
#include "engine/TextFile.h"
#include "pages/core/EditMask.h"
#include "pages/core/FieldRules.h"
#include "pages/core/FrameDef.h"
#include "pages/core/FrameDef_detail.h"

namespace zeznik::pages {

using detail::LineFields;

namespace {

// The delimiters between the words of a condition that may be field names.
const CharSet kConditionDelimiters{"()*+-/<=>"};

std::string WithLineBreaks(std::string_view message) { return ReplaceAll(message, "\\n", "\r\n"); }

// A Polish bank account number (NRB): 26 digits, spaces allowed between them, whose two
// leading check digits make the IBAN remainder come out as 1 ("PL" reads as 25 21).
// Blank text passes.
bool IsValidAccountOrBlank(std::string_view text) {
    std::string digits;
    for (const char c : text) {
        if (c == ' ') continue;
        if (c < '0' || c > '9') return false;
        digits.push_back(c);
    }
    if (digits.empty()) return true;
    if (digits.size() != 26) return false;
    int remainder = 0;
    for (const char c : digits.substr(2) + "2521" + digits.substr(0, 2))
        remainder = (remainder * 10 + (c - '0')) % 97;
    return remainder == 1;
}

}  // namespace

std::optional<std::string> TFrame1::FieldTestValue(std::string_view key) const {
    if (key.empty()) return std::nullopt;  // a field without a name is never one of a condition's words
    for (const Control& control : controls_) {
        if (!control.IsInput() || control.key != key) continue;
        switch (control.kind) {
            case ControlKind::Radio:
            case ControlKind::Check:
                return std::string(control.checked ? "1" : "0");
            case ControlKind::Edit: {
                const std::string text =
                    control.mask.empty() ? control.text : EditMask(control.mask).Text(control.text);
                return TrimView(text).empty() ? std::string("0") : text;
            }
            case ControlKind::Combo:
                return "\"" + control.text + "\"";
            case ControlKind::Date:
                return "\"" + EditMask(control.mask).Text(control.text) + "\"";
            case ControlKind::Amount:
                return Value::Double(control.amount).ToText();
            default:
                break;
        }
    }
    return std::nullopt;
}

std::string TFrame1::SubstituteFieldValues(std::string expression) const {
    // The scan goes on after each inserted value instead of starting over, so a value
    // that holds a field's name (or its own) is never substituted again; and a name is
    // replaced where it stands as a word, never inside a longer name before it.
    std::size_t position = 1;
    while (position <= expression.size()) {
        const std::size_t start = position;
        const std::string word = ExtractWordAt(expression, position, kConditionDelimiters);
        if (word.empty()) continue;
        const std::string name = Trim(word);
        const auto value = FieldTestValue(name);
        if (!value) continue;
        const std::size_t at = expression.find(name, start - 1);
        if (at == std::string::npos) continue;
        expression.replace(at, name.size(), *value);
        position = at + value->size() + 1;
    }
    return expression;
}

bool TFrame1::RunChecks(TParser& parser) {
    const std::string definition = parser.GetScriptText(definitionName_);
    bool result = true;
    bool infoFailed = false;
    bool inBlock = false;
    bool flag = true;
    bool stop = false;
    ForEachLine(definition, [&](std::string_view rawLine) {
        if (stop) return;
        const std::string_view line = TrimView(rawLine);
        if (line.empty()) return;
        if (line == "TEST_BEGIN") {
            inBlock = true;
            flag = true;
            StoreValues(parser);
            return;
        }
        if (line == "TEST_END") {
            inBlock = false;
            return;
        }
        if (!inBlock) return;
        const LineFields fields(line);
        const std::string keyword = TextBefore(line, '|');
        if (keyword == "ENDIF" && !flag) {
            flag = true;
        } else if (keyword == "ELSE") {
            flag = !flag;
        } else if (flag) {
            if (keyword == "IF") {
                flag = parser.EvaluateCondition(fields[1]) == 1;
            } else if (!ApplyCheckLine(fields, parser, infoFailed)) {
                result = false;
                stop = true;
            }
        }
    });
    if (infoFailed) {
        result = false;
        LoadValues(parser);
    }
    warnedOnLeaving_.clear();
    return result;
}

// One line of the check block; false when it stops the checks (a failed TEST, or
// a QUESTION answered so that the user stays).
bool TFrame1::ApplyCheckLine(const LineFields& line, TParser& parser, bool& infoFailed) {
    const std::string& keyword = line[0];
    const auto holds = [&] { return parser.EvaluateCondition(SubstituteFieldValues(line[1])) == 1; };
    if (keyword == "TEST") {
        if (holds()) return true;
        host_.ShowMessage("Uwaga", WithLineBreaks(line[2]), false);
        return false;
    }
    if (keyword == "QUESTION") {
        if (readOnly_ || holds()) return true;
        const PageHost::Answer answer = host_.ShowMessage("Uwaga", WithLineBreaks(line[2]), true);
        const bool yesStays = line.Count() < 4 || line[3] == "YES";
        return answer != (yesStays ? PageHost::Answer::Yes : PageHost::Answer::No);
    }
    if (keyword == "TESTID") {
        if (IdentifiersHold(line, parser)) return true;
        // The field's own check has just said this, in its words.
        const bool warned =
            std::any_of(warnedOnLeaving_.begin(), warnedOnLeaving_.end(), [&line](const std::string& w) {
                const std::size_t bar = w.find('|');
                return ExitCheckFromName(w.substr(0, bar)) == ExitCheckFromName(line[1]) &&
                       w.substr(bar + 1) == Trim(line[2]);
            });
        if (!warned) host_.ShowMessage("Uwaga", WithLineBreaks(line[3]), false);
        return false;
    }
    if (keyword == "INFO" || keyword == "NOTIF") {
        if (!holds()) {
            host_.ShowMessage(detail::FromUtf8("Informacja"), WithLineBreaks(ExpandPlaceholders(line[2], parser)),
                              false);
            if (keyword == "INFO") infoFailed = true;
        }
        return true;
    }
    if (keyword == "SET") {
        parser.SetValue(line[1], line[2].empty() ? Value::Text({}) : parser.Evaluate(line[2]));
    } else if (keyword == "SETROUND") {
        parser.SetValue(line[1], line[2].empty() ? Value::Text({}) : Value::Double(parser.EvaluateRounded(line[2])));
    } else if (keyword == "CMD") {
        RunCommand(line);
    }
    return true;
}

std::string TFrame1::ShownOrNamedText(std::string_view key, const TParser& parser) const {
    for (const Control& control : controls_) {
        if (control.key != key || !control.IsInput()) continue;
        if (control.kind == ControlKind::Edit || control.kind == ControlKind::Date)
            return control.mask.empty() ? control.text : EditMask(control.mask).Text(control.text);
    }
    return parser.GetValueOrEmpty(key).ToText();
}

// TESTID|kind|keys|message: kind NIP, PESEL or DATE checks the one key as the field
// exit check of that name does; NRB wants a bank account number; BIRTH takes "PESEL key;date key" and wants the date
// of birth that the PESEL holds. A blank value passes (a TEST asks for it when it is
// required), and so does a birth date beside a PESEL that is wrong on its own.
bool TFrame1::IdentifiersHold(const LineFields& line, const TParser& parser) const {
    const std::string kind = line[1];
    const std::string& keys = line[2];
    if (kind == "BIRTH") {
        const std::size_t semicolon = keys.find(';');
        if (semicolon == std::string::npos) return true;
        const std::string pesel = ShownOrNamedText(TrimView(keys.substr(0, semicolon)), parser);
        const std::string date = ShownOrNamedText(TrimView(keys.substr(semicolon + 1)), parser);
        const auto born = PeselBirthDate(pesel);
        if (!born || ExitCheckMessage(ExitCheck::Date, date)) return true;
        std::string shown;
        for (const char c : date) {
            if (c != ' ') shown.push_back(c);
        }
        return ReplaceAll(shown, "-", "").empty() || shown == *born;
    }
    if (kind == "NRB") return IsValidAccountOrBlank(ShownOrNamedText(TrimView(keys), parser));
    const ExitCheck check = ExitCheckFromName(kind);
    if (check == ExitCheck::None) return true;
    return !ExitCheckMessage(check, ShownOrNamedText(TrimView(keys), parser));
}

}  // namespace zeznik::pages
