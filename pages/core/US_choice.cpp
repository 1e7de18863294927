// The chooser of tax offices and public-benefit organisations: loading and saving the
// list, filters, search, details, result texts and the tax-office edit.
#include "pages/core/US_choice.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "engine/Biblioteka.h"
#include "engine/CodePage.h"
#include "engine/TextFile.h"

namespace zeznik::pages {

namespace {

// Progress is reported (and the window's events processed) once per this many lines.
constexpr std::size_t kProgressStep = 100;
// A line needs this many fields to carry details.
constexpr std::size_t kDetailFields = 8;
// Separates an organisation's name from its number in a result text.
constexpr std::string_view kKrsTag = " KRS:";
// The organisation portal opened by the picture and named in the note.
constexpr std::string_view kPortalAddress = "https://pozytek.gov.pl";

// Sort weight of every Windows-1250 byte: non-letters by their byte, before every
// letter; the Polish alphabet in its order, either case alike; other letters after it.
const std::array<std::uint16_t, 256>& SortWeights() {
    // Built once on first use and shared by every PolishLess call. Bytes whose upper and lower
    // forms agree weigh their own value (0 to 255). Polish letters weigh 300 plus their place in
    // the alphabet. Other letters weigh 400 plus their uppercase byte, so each class sorts wholly
    // before the next.
    static const std::array<std::uint16_t, 256> weights = [] {
        std::array<std::uint16_t, 256> polish{};
        // Windows-1250 is one byte per letter, so index k is the letter's place: A is 0, Ą is 1, B
        // is 2, up to Ż at 34.
        const std::string alphabet = Utf8ToCp1250("AĄBCĆDEĘFGHIJKLŁMNŃOÓPQRSŚTUVWXYZŹŻ");
        for (std::size_t k = 0; k < alphabet.size(); ++k)
            polish[static_cast<unsigned char>(alphabet[k])] = static_cast<std::uint16_t>(300 + k);
        std::array<std::uint16_t, 256> table{};
        for (std::size_t b = 0; b < table.size(); ++b) {
            const char c = static_cast<char>(b);
            const auto upper = static_cast<unsigned char>(UpperChar(c));
            // A byte counts as a letter only when UpperChar and LowerChar give different bytes;
            // digits, spaces and punctuation take this branch.
            if (upper == static_cast<unsigned char>(LowerChar(c))) {
                table[b] = static_cast<std::uint16_t>(b);
            } else {
                // Both cases look up the uppercase byte, so 'a' and 'A' both weigh 300 and 'ą' and
                // 'Ą' both weigh 301. Letters outside the alphabet land at 400 or above, after Ż
                // at 334.
                table[b] = polish[upper] != 0 ? polish[upper] : static_cast<std::uint16_t>(400 + upper);
            }
        }
        return table;
    }();
    return weights;
}

// A missing field reads as the static empty string, so short lines need no size checks. The
// reference stays valid while fields lives.
const std::string& FieldAt(const StringArray& fields, std::size_t index) {
    static const std::string empty;
    return index < fields.size() ? fields[index] : empty;
}

// Adds the text to a sorted drop-down list unless it is there already. An empty
// text would only add a blank item that filters nothing useful, so it is left out.
// "wszystkie..." heads the list and stays first: it is no place name to sort among them.
void AddUnique(StringArray& items, const std::string& text) {
    if (text.empty()) return;
    // The search begins after a leading "wszystkie...", so it is never moved or compared.
    const auto first = items.begin() + (!items.empty() && items.front() == kAllChoice ? 1 : 0);
    // The rest of the list must already be sorted by PolishLess; each insertion at the lower bound
    // keeps it so.
    const auto at = std::lower_bound(first, items.end(), text,
                                     [](const std::string& a, const std::string& b) { return PolishLess(a, b); });
    // An equal text would be found exactly at the lower bound, so this one check catches
    // duplicates.
    if (at != items.end() && *at == text) return;
    items.insert(at, text);
}

// Gives items.size() when the choice is absent. The lists built here always start with it, so
// callers get 0.
std::size_t IndexOfAll(const StringArray& items) {
    return static_cast<std::size_t>(std::find(items.begin(), items.end(), kAllChoice) - items.begin());
}

}  // namespace

// Compares weight by weight. On a tie a shorter prefix comes first, so "Krak" precedes "Kraków".
// Texts of equal weights and length fall back to bytes: "Ab" precedes "ab" because 'A' < 'a'.
bool PolishLess(std::string_view a, std::string_view b) {
    const auto& weights = SortWeights();
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t k = 0; k < common; ++k) {
        const auto wa = weights[static_cast<unsigned char>(a[k])];
        const auto wb = weights[static_cast<unsigned char>(b[k])];
        if (wa != wb) return wa < wb;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

TForm5Model::TForm5Model(std::string programFolder) : programFolder_(std::move(programFolder)) {
    // The trailing slash lets ListPath append "Dane/..." directly.
    if (!programFolder_.empty() && programFolder_.back() != '/') programFolder_.push_back('/');
}

void TForm5Model::SetUserFolder(std::string userFolder) {
    if (!userFolder.empty() && userFolder.back() != '/') userFolder.push_back('/');
    userFolder_ = std::move(userFolder);
}

std::string TForm5Model::ListPath() const {
    // The user's copy wins only when LocateFile finds it; otherwise the program folder's copy is
    // read.
    if (!userFolder_.empty()) {
        std::string own = userFolder_ + listName_ + ".pit";
        if (LocateFile(own)) return own;
    }
    return programFolder_ + "Dane/" + listName_ + ".pit";
}

void TForm5Model::Report(std::size_t position, std::size_t maximum) const {
    if (progress_) progress_(position, maximum);
}

void TForm5Model::LoadList() {
    // A failed read leaves everything as it was.
    StringArray lines;
    const std::string path = ListPath();
    if (FileExists(path)) lines = SplitLines(ReadWholeFile(path));
    entries_.clear();
    itemIndex_.reset();
    // The search field starts with the caller's text, so the first Timer1Timer after FormShow
    // selects the current value.
    searchText_ = chosenText_;

    const bool scrambled = !lines.empty() && IsScrambleMarker(lines.front());
    // A scrambled list is reported over two passes, unscrambling then splitting, so the maximum
    // doubles. For example, 500 lines give a maximum of 1000; the split pass then starts counting
    // at 499.
    const std::size_t maximum = scrambled ? 2 * lines.size() : lines.size();
    Report(0, maximum);
    if (scrambled) {
        // The marker is dropped so it never becomes an entry; SaveList writes it back.
        lines.erase(lines.begin());
        for (std::size_t k = 0; k < lines.size(); ++k) {
            lines[k] = UnscrambleText(kScramblerKey, lines[k]);
            if ((k + 1) % kProgressStep == 0) Report(k + 1, maximum);
        }
    }
    listLines_ = std::move(lines);
    scrambled_ = scrambled;

    voivodeships_.assign(1, std::string(kAllChoice));
    voivodeshipIndex_ = 0;
    cities_.assign(1, std::string(kAllChoice));
    cityIndex_ = 0;
    visibility_ = DetailVisibility{};

    std::size_t position = scrambled_ ? listLines_.size() : 0;
    lineFields_.clear();
    lineFields_.reserve(listLines_.size());
    for (std::size_t k = 0; k < listLines_.size(); ++k) {
        const std::string& line = listLines_[k];
        // Blank lines still get an (empty) field list, so lineFields_ stays index-aligned with
        // listLines_. FindLine and sBitBtn4Click rely on that alignment.
        lineFields_.push_back(TrimView(line).empty() ? StringArray() : SplitText(line, "|"));
        const StringArray& fields = lineFields_.back();
        if (!fields.empty()) {
            entries_.push_back(ChoiceEntry{fields.front(), TListObj{FieldAt(fields, 2)}});
            AddUnique(voivodeships_, FieldAt(fields, 4));
            AddUnique(cities_, FieldAt(fields, 3));
            // Visibility flags come only from lines of at least eight fields. One non-empty field
            // anywhere turns its control on.
            if (fields.size() >= kDetailFields) {
                visibility_.activity = visibility_.activity || !fields[7].empty();
                visibility_.webButton = visibility_.webButton || !fields[6].empty();
                visibility_.contact = visibility_.contact || !fields[5].empty();
            }
        }
        if ((k + 1) % kProgressStep == 0) {
            position += kProgressStep;
            Report(position, maximum);
        }
    }
    // Only byte-identical texts tie under PolishLess, and the stable sort keeps those in file
    // order.
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const ChoiceEntry& a, const ChoiceEntry& b) { return PolishLess(a.text, b.text); });
    voivodeshipIndex_ = IndexOfAll(voivodeships_);
    cityIndex_ = IndexOfAll(cities_);

    ClearDetails();
    // No line gave any organisation detail, so the list is treated as tax offices, which enables
    // the edit button and the plain result text.
    officeMode_ = !(visibility_.activity || visibility_.contact || visibility_.webButton);
}

void TForm5Model::SaveList() const {
    StringArray lines;
    lines.reserve(listLines_.size() + 1);
    if (scrambled_) {
        // The marker goes first, matching how LoadList detects a scrambled file.
        lines.emplace_back(kScrambleMarker);
        for (const std::string& line : listLines_)
            lines.push_back(ScrambleText(kScramblerKey, line));
    } else {
        lines = listLines_;
    }
    // The list was found ignoring letter case; write it back under the name it has.
    const std::string path = userFolder_.empty() ? ListPath() : userFolder_ + listName_ + ".pit";
    const auto located = LocateFile(path);
    WriteFileAtomically(located ? EngineName(*located) : path, JoinLines(lines));
}

void TForm5Model::sEdit1KeyUp(std::string text) {
    searchText_ = std::move(text);
    // Only records the text; Timer1Timer does the search once the window's timer fires.
    searchPending_ = true;
}

void TForm5Model::Timer1Timer() {
    searchPending_ = false;
    const std::string text = searchText_;
    const std::size_t tag = text.find(kKrsTag);
    const std::string namePart = tag == std::string::npos ? text : text.substr(0, tag);
    // Without the tag the whole text serves as both name and number. For example, "Fundacja X
    // KRS:0000123" splits into name "Fundacja X" and number "0000123".
    const std::string numberPart = tag == std::string::npos ? text : text.substr(tag + kKrsTag.size());
    // An empty part matches nothing: an empty field selects no entry.
    const std::string wanted = PolishUpper(namePart);
    for (std::size_t k = 0; k < entries_.size(); ++k) {
        const ChoiceEntry& entry = entries_[k];
        const bool byName = !wanted.empty() && PolishUpper(entry.text).find(wanted) != std::string::npos;
        const bool byNumber = !numberPart.empty() && entry.object.Key == numberPart;
        if (byName || byNumber) {
            // This rewrites searchText_ with the entry's text through RefreshDetails, which is why
            // the typed text is put back below.
            sListBox1Click(k);
            break;
        }
    }
    searchText_ = text;
}

bool TForm5Model::Passes(const StringArray& fields, bool withCity) const {
    // The stored indexes are valid because the combo handlers reject out-of-range indexes and
    // LoadList and Refill reset them.
    const std::string& voivodeship = voivodeships_[voivodeshipIndex_];
    if (voivodeship != kAllChoice && FieldAt(fields, 4) != voivodeship) return false;
    if (!withCity) return true;
    const std::string& city = cities_[cityIndex_];
    return city == kAllChoice || FieldAt(fields, 3) == city;
}

void TForm5Model::Refill(bool withCity, bool collectCities) {
    searchText_.clear();
    entries_.clear();
    // Dropping the selection makes RefreshDetails below only clear the details.
    itemIndex_.reset();
    // The rebuilt city list holds only cities of lines passing the voivodeship.
    if (collectCities) cities_.assign(1, std::string(kAllChoice));
    for (const StringArray& fields : lineFields_) {
        if (fields.empty() || !Passes(fields, withCity)) continue;
        entries_.push_back(ChoiceEntry{fields.front(), TListObj{FieldAt(fields, 2)}});
        if (collectCities) AddUnique(cities_, FieldAt(fields, 3));
    }
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const ChoiceEntry& a, const ChoiceEntry& b) { return PolishLess(a.text, b.text); });
    if (collectCities) cityIndex_ = IndexOfAll(cities_);
    RefreshDetails();
}

void TForm5Model::sComboBox1Click(std::size_t index) {
    if (index >= voivodeships_.size()) return;
    voivodeshipIndex_ = index;
    // The city is not applied, because the city list has just been reset to "wszystkie...".
    Refill(false, true);
}

void TForm5Model::sComboBox2Click(std::size_t index) {
    if (index >= cities_.size()) return;
    cityIndex_ = index;
    // The city list is kept as it is, so the chosen index stays meaningful.
    Refill(true, false);
}

void TForm5Model::ClearDetails() {
    details_ = ChoiceDetails{};
    editEnabled_ = false;
}

std::optional<std::size_t> TForm5Model::FindLine(std::size_t field, std::string_view value) const {
    for (std::size_t k = 0; k < lineFields_.size(); ++k) {
        const StringArray& fields = lineFields_[k];
        if (fields.empty()) continue;
        if (fields.size() < kDetailFields) break;
        // Callers pass field 0 or 2, so this index is within the eight fields checked above.
        if (fields[field] == value) return k;
    }
    return std::nullopt;
}

void TForm5Model::RefreshDetails() {
    // Details left from another entry must never be shown (or chosen) for this one.
    ClearDetails();
    if (!itemIndex_) return;
    const ChoiceEntry& entry = entries_[*itemIndex_];
    searchText_ = entry.text;
    // The line is found by key, so entries sharing a key all show the first such line's details.
    const auto line = FindLine(2, entry.object.Key);
    if (!line) return;
    const StringArray& fields = lineFields_[*line];
    details_.telephone = fields[5];
    details_.krs = fields[2];
    details_.address = Trim(fields[1]);
    details_.activity = fields[7];
    details_.webTarget = fields[6];
    // Editing is enabled only when the entry's line was found.
    editEnabled_ = true;
}

void TForm5Model::sListBox1Click(std::optional<std::size_t> index) {
    itemIndex_ = index && *index < entries_.size() ? index : std::nullopt;
    RefreshDetails();
}

ChooserResult TForm5Model::sBitBtn1Click() {
    if (!itemIndex_) {
        chosenText_.clear();
        return ChooserResult::Ok;
    }
    // Refreshing ensures the KRS number below comes from the selected entry's own line.
    RefreshDetails();
    const std::string& text = entries_[*itemIndex_].text;
    // For example, an organisation "Fundacja X" with KRS "0000123" yields "Fundacja X
    // KRS:0000123". A tax office yields its name alone.
    chosenText_ = officeMode_ ? text : text + std::string(kKrsTag) + details_.krs;
    return ChooserResult::Ok;
}

std::optional<std::string> TForm5Model::sBitBtn3Click() const {
    if (details_.webTarget.empty()) return std::nullopt;
    return details_.webTarget;
}

std::string TForm5Model::Image1Click() { return std::string(kPortalAddress); }

bool TForm5Model::sBitBtn4Click(const ShowTaxOfficeEditor& showEditor) {
    if (!officeMode_ || !itemIndex_) return false;
    // The line is found by the entry's text (field 0); with duplicate names the first line is
    // edited.
    const auto line = FindLine(0, entries_[*itemIndex_].text);
    if (!line) return false;
    const auto edited = showEditor(TaxOfficeDataOf(lineFields_[*line]));
    // A cancelled editor or a truthy result from CheckTaxOfficeData leaves the list untouched.
    if (!edited || CheckTaxOfficeData(*edited)) return false;

    const std::string rebuilt = RebuildTaxOfficeLine(lineFields_[*line], *edited);
    // The old line is kept so that a failed save can restore it before the error passes on.
    std::string previous = std::exchange(listLines_[*line], rebuilt);
    try {
        SaveList();
    } catch (...) {
        listLines_[*line] = std::move(previous);
        throw;
    }
    // Reloading rebuilds entries and resets both filters, so the corrected entry is searched among
    // all entries.
    LoadList();
    const std::string newText = rebuilt.substr(0, rebuilt.find('|'));
    const auto found =
        std::find_if(entries_.begin(), entries_.end(), [&](const ChoiceEntry& entry) { return entry.text == newText; });
    // The corrected entry is found by field 0 of the rebuilt line; if no entry has that text,
    // nothing is selected.
    sListBox1Click(found == entries_.end() ? std::nullopt : std::optional<std::size_t>(found - entries_.begin()));
    return true;
}

std::string TForm5Model::SearchCaption() const {
    // "Nazwa:" is plain ASCII and needs no conversion; the organisation caption has Polish letters
    // and does.
    return officeMode_ ? std::string("Nazwa:") : Utf8ToCp1250("Nazwa lub pełny numer KRS:");
}

StringArray TForm5Model::PortalNoteLines() {
    return {Utf8ToCp1250("Dane pochodzą z bazy organizacji pożytku publicznego,"),
            Utf8ToCp1250("uprawnionych do otrzymania 1% podatku,"),
            Utf8ToCp1250("dostępnej w portalu ") + std::string(kPortalAddress)};
}

}  // namespace zeznik::pages
