// The one interpreter of the position lists. A layout is a list of items separated
// by ',' or ';', written in the order given:
//
//   37-40 Ag        positions 37 to 40 (or one position, letters allowed: 40A, 102KO)
//                   of a kind: A amount, I integer, T text, followed by marks:
//                     g  default of the current zero-fill group
//                     z  default "0.00" (A, T) or "0" (I): always written
//                     z0 default "0"
//                     e  empty tag when there is neither value nor default
//                     n  written only when the value's trimmed text is not blank
//                     -  dashes removed from the text (T)
//                     =X default X (the rest of the kind word)
//   41 A if 40A     default "0.00" when the value of 40A is greater than 0
//   ZR1 as 151A Te  the value ZR1 written as element P_151A
//   [group 37]      zero-fill group led by the value 37 (may start an item)
//   choice 6 (6_1 6_2 6_3) [e]   P_6 holds the number of the first flag equal to 1;
//                   with e an empty tag when none is
//   check 7 [(7a)]  P_7 holds 1 when its flag (7, or 7a) equals 1
//   fixed UDZ 100.00  the element P_UDZ with that content
//
// Value names are the prefix, "_" and the name in the list; element names the
// element prefix, "P_" and the position.
#include <stdexcept>

#include "efiling/core/DeclarationXml.h"
#include "efiling/core/DeclarationXml_detail.h"
#include "engine/Biblioteka.h"
#include "engine/SplitLib.h"

namespace zeznik::efiling {

namespace {

StringArray Words(std::string_view item) {
    StringArray words;
    for (const std::string& word : SplitText(item, " ")) {
        if (!word.empty()) words.push_back(word);
    }
    return words;
}

// A layout is program data: a malformed one is a programming error, caught by the tests.
[[noreturn]] void BadLayout(std::string_view item) {
    throw std::logic_error("malformed position list item: " + std::string(item));
}

StringArray Items(std::string_view layout) {
    StringArray items;
    std::string current;
    int depth = 0;
    for (const char c : layout) {
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (depth == 0 && (c == ',' || c == ';')) {
            items.push_back(Trim(current));
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    items.push_back(Trim(current));
    return items;
}

StringArray Positions(std::string_view range) {
    const std::size_t dash = range.find('-');
    if (dash == std::string_view::npos) return {std::string(range)};
    const int first = std::stoi(std::string(range.substr(0, dash)));
    const int last = std::stoi(std::string(range.substr(dash + 1)));
    StringArray positions;
    for (int n = first; n <= last; ++n)
        positions.push_back(std::to_string(n));
    return positions;
}

// The flags inside "(a b c)".
StringArray Flags(std::string_view item) {
    const std::size_t open = item.find('(');
    const std::size_t close = item.find(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) return {};
    return Words(item.substr(open + 1, close - open - 1));
}

struct Kind {
    char type = 'A';
    bool group = false;
    bool emptyTag = false;
    bool nonBlankOnly = false;
    bool noDashes = false;
    std::string fixedDefault;
};

Kind ParseKind(std::string_view word, std::string_view item) {
    if (word.empty() || (word[0] != 'A' && word[0] != 'I' && word[0] != 'T')) BadLayout(item);
    Kind kind;
    kind.type = word[0];
    for (std::size_t i = 1; i < word.size(); ++i) {
        switch (word[i]) {
            case 'g':
                kind.group = true;
                break;
            case 'e':
                kind.emptyTag = true;
                break;
            case 'n':
                kind.nonBlankOnly = true;
                break;
            case '-':
                kind.noDashes = true;
                break;
            case 'z':
                if (i + 1 < word.size() && word[i + 1] == '0') {
                    kind.fixedDefault = "0";
                    ++i;
                } else {
                    kind.fixedDefault = kind.type == 'I' ? "0" : "0.00";
                }
                break;
            case '=':
                kind.fixedDefault = std::string(word.substr(i + 1));
                i = word.size();
                break;
            default:
                BadLayout(item);
        }
    }
    return kind;
}

}  // namespace

void TDeclarationXml::WritePositions(StringArray& lines, std::string_view prefix, std::string_view elementPrefix,
                                     std::string_view layout) {
    const std::string ep(elementPrefix);
    const auto value = [&](std::string_view name) { return std::string(prefix) + "_" + std::string(name); };
    for (std::string item : Items(layout)) {
        if (item.rfind("[group ", 0) == 0) {
            const std::size_t close = item.find(']');
            if (close == std::string::npos) BadLayout(item);
            ZeroFillGroup(value(Trim(item.substr(7, close - 7))));
            item = Trim(item.substr(close + 1));
            if (item.empty()) continue;
        }
        const StringArray words = Words(item);
        if (words.size() < 2) BadLayout(item);
        if (words[0] == "choice") {
            const std::string name = ep + "P_" + words[1];
            const StringArray flags = Flags(item);
            std::string line;
            for (std::size_t k = 0; k < flags.size() && line.empty(); ++k) {
                if (IsOne(value(flags[k]))) line = detail::Element(name, std::to_string(k + 1));
            }
            if (line.empty() && words.back() == "e") line = "<" + name + "/>";
            lines.push_back(line);
            continue;
        }
        if (words[0] == "check") {
            const StringArray flags = Flags(item);
            const std::string flag = flags.empty() ? words[1] : flags.front();
            if (IsOne(value(flag))) lines.push_back(detail::Element(ep + "P_" + words[1], "1"));
            continue;
        }
        if (words[0] == "fixed") {
            if (words.size() != 3) BadLayout(item);
            lines.push_back(detail::Element(ep + "P_" + words[1], words[2]));
            continue;
        }

        std::size_t at = 0;
        StringArray positions;
        std::string renamedValue;
        if (words.size() >= 4 && words[1] == "as") {
            renamedValue = words[0];
            positions = {words[2]};
            at = 3;
        } else {
            positions = Positions(words[0]);
            at = 1;
        }
        if (at >= words.size()) BadLayout(item);
        const Kind kind = ParseKind(words[at], item);
        std::string ifName;
        if (at + 1 < words.size()) {
            if (words.size() != at + 3 || words[at + 1] != "if") BadLayout(item);
            ifName = value(words[at + 2]);
        }

        for (const std::string& position : positions) {
            const std::string valuePosition = renamedValue.empty() ? position : renamedValue;
            const std::string element = ep + "P_" + position;
            std::string defaultText = kind.fixedDefault;
            if (kind.group) defaultText = kind.type == 'I' ? integerDefault_ : amountDefault_;
            if (!ifName.empty() && NumberOf(ifName) > 0) defaultText = "0.00";
            if (kind.nonBlankOnly || kind.noDashes) {
                std::string text = TextOf(value(valuePosition));
                if (kind.noDashes) text = ReplaceAll(text, "-", "");
                if (kind.nonBlankOnly && Trim(text).empty()) continue;
                if (kind.type == 'T') {
                    lines.push_back(text.empty() ? std::string() : detail::Element(element, EscapeXml(text)));
                    continue;
                }
            }
            switch (kind.type) {
                case 'A':
                    lines.push_back(AmountElement(prefix, valuePosition, element, "", kind.emptyTag, defaultText));
                    break;
                case 'I':
                    lines.push_back(IntegerElement(prefix, valuePosition, element, "", kind.emptyTag, defaultText));
                    break;
                default:
                    lines.push_back(TextElement(prefix, valuePosition, element, "", kind.emptyTag, defaultText));
            }
        }
    }
}

}  // namespace zeznik::efiling
