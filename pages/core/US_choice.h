// The chooser of tax offices and public-benefit organisations, without its window:
// a list file read into entries, the voivodeship and city filters, the search by name
// or KRS number, the chosen entry's details, the result text and the tax-office edit.
// The window TForm5 (and the editor TForm18) mirror this model and forward their
// handlers to the operations of the same names.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/SplitLib.h"
#include "pages/core/US_edit.h"

namespace zeznik::pages {

// The object carried by an entry of the list: the entry's key (field 2 of its line,
// the KRS number of an organisation or the bank account of a tax office).
struct TListObj {
    std::string Key;

    bool operator==(const TListObj&) const = default;
};

// One entry of the list box: the text shown (field 0) and its key.
struct ChoiceEntry {
    std::string text;
    TListObj object;

    bool operator==(const ChoiceEntry&) const = default;
};

// The read-only details of the selected entry, and the web page button's target.
struct ChoiceDetails {
    std::string telephone;  // sEdit2, field 5
    std::string krs;        // sEdit3, field 2
    std::string address;    // sMemo2, field 1 trimmed
    std::string activity;   // sMemo1, field 7
    std::string webTarget;  // sBitBtn3, field 6

    bool operator==(const ChoiceDetails&) const = default;
};

// Which detail controls the list has data for (all false for tax offices).
struct DetailVisibility {
    bool activity = false;   // sMemo1 and its label: some line has field 7
    bool webButton = false;  // sBitBtn3: some line has field 6
    bool contact = false;    // telephone, KRS and address with their labels: some line has field 5

    bool operator==(const DetailVisibility&) const = default;
};

// How the chooser closes: with OK (the field takes ChosenText) or with Cancel.
enum class ChooserResult { Ok, Cancel };

// Reports loading progress (position out of maximum) at the start and every 100
// lines; the window moves its wait window's bar and processes pending events there.
using LoadProgress = std::function<void(std::size_t position, std::size_t maximum)>;

// Shows the tax-office editor modally with the entry's current data; the corrected
// data when it closes with OK, std::nullopt when it closes with Cancel.
using ShowTaxOfficeEditor = std::function<std::optional<TaxOfficeData>(const TaxOfficeData& current)>;

// The entry of the drop-down lists that stands for no filter, Windows-1250.
inline constexpr std::string_view kAllChoice = "wszystkie...";

// Compares two Windows-1250 texts as the sorted lists order them: letters ignoring
// case in Polish alphabetical order (a, ą, b, c, ć, ...), other characters before the
// letters; texts equal but for letter case are ordered by their bytes.
bool PolishLess(std::string_view a, std::string_view b);

// The chooser's state. Created once and reused: every LoadList rebuilds it from the
// list file, so an edit made through one opening is seen by the next.
// A list named n is the file <program folder>Dane/n.pit, plain or scrambled.
class TForm5Model {
public:
    // programFolder: engine path of the program folder (a trailing '/' is added when missing).
    explicit TForm5Model(std::string programFolder);

    // Set by the caller before LoadList.
    void SetListName(std::string listName) { listName_ = std::move(listName); }
    const std::string& ListName() const { return listName_; }
    // In: the field's current text; out (after sBitBtn1Click): the result text.
    void SetChosenText(std::string text) { chosenText_ = std::move(text); }
    const std::string& ChosenText() const { return chosenText_; }
    // Called while a list loads; may be empty.
    void SetProgress(LoadProgress progress) { progress_ = std::move(progress); }

    // The user's own data folder (engine path): an edited list is written there and
    // read from there afterwards, so that the program folder stays read-only. Empty
    // (the default): the list is rewritten in the program folder.
    void SetUserFolder(std::string userFolder);
    // Engine path of the list file read: the user's copy when there is one, else the
    // program's.
    std::string ListPath() const;

    // Reads the list file (an absent file gives an empty list in tax office mode) and
    // rebuilds everything: entries, both drop-down lists at "wszystkie...", no entry
    // selected, no details, the search field holding ChosenText. Raises FileError when
    // the file exists but cannot be read.
    void LoadList();
    // Writes ListLines back to the list file (the user's copy when there is a user
    // folder), scrambled when it was read scrambled,
    // replacing the file crash-safely. FileError on failure; the file then keeps its
    // old content.
    void SaveList() const;

    // The window was shown: a search is due (the window starts its 250 ms timer).
    void FormShow() { searchPending_ = true; }
    // A key was released in the search field, which now holds text: the search is
    // due again (the window restarts its timer).
    void sEdit1KeyUp(std::string text);
    // The search timer fired: selects the first entry whose text contains the name
    // part of the search text (ignoring case) or whose key is its number part (the
    // text after " KRS:", or the whole text). Without a match the selection stays.
    // The search field keeps its text; the window puts the caret at its end.
    void Timer1Timer();
    bool SearchPending() const { return searchPending_; }

    // A voivodeship (index into Voivodeships()) was chosen: the city list starts
    // again from "wszystkie..." and the entries are those of that voivodeship.
    void sComboBox1Click(std::size_t index);
    // A city (index into Cities()) was chosen: the entries pass both choices.
    void sComboBox2Click(std::size_t index);

    // The entry at index (std::nullopt, or an index past the end: none) was selected;
    // the search field shows its text and the details are refreshed.
    void sListBox1Click(std::optional<std::size_t> index);

    // The choose button (and a double click on an entry): sets ChosenText to the
    // result text of the selected entry, empty when none is selected.
    ChooserResult sBitBtn1Click();
    // The close button: ChosenText is left alone.
    ChooserResult PNGButton1Click() const { return ChooserResult::Cancel; }

    // The web page button: the address to open, when the selected organisation has one.
    std::optional<std::string> sBitBtn3Click() const;
    // The portal picture: the organisation portal's address.
    static std::string Image1Click();

    // The edit button (tax office mode, an entry selected): shows the editor with the
    // entry's line, and on OK writes the corrected line (ten fields) into ListLines,
    // saves the list, reloads it and selects the corrected entry. Returns whether the
    // list was changed. When saving fails, ListLines is restored and the FileError
    // passes on: the chooser and the file both keep the old data.
    bool sBitBtn4Click(const ShowTaxOfficeEditor& showEditor);

    // What the window shows.
    bool OfficeMode() const { return officeMode_; }
    bool Scrambled() const { return scrambled_; }
    const StringArray& ListLines() const { return listLines_; }
    const std::vector<ChoiceEntry>& Entries() const { return entries_; }
    std::optional<std::size_t> ItemIndex() const { return itemIndex_; }
    const StringArray& Voivodeships() const { return voivodeships_; }
    std::size_t VoivodeshipIndex() const { return voivodeshipIndex_; }
    const StringArray& Cities() const { return cities_; }
    std::size_t CityIndex() const { return cityIndex_; }
    const std::string& SearchText() const { return searchText_; }
    const ChoiceDetails& Details() const { return details_; }
    const DetailVisibility& Visibility() const { return visibility_; }
    bool EditEnabled() const { return editEnabled_; }
    // Label3: "Nazwa:" for tax offices, "Nazwa lub pełny numer KRS:" for organisations.
    std::string SearchCaption() const;
    // Label10, organisation mode: three lines, the last ending with the portal's address.
    static StringArray PortalNoteLines();

private:
    // Whether the line's fields pass the chosen voivodeship (and, with withCity, city).
    bool Passes(const StringArray& fields, bool withCity) const;
    // Empties the entries and adds those of the lines that pass; with collectCities
    // the city list is rebuilt from them.
    void Refill(bool withCity, bool collectCities);
    void ClearDetails();
    // sListBox1Click without changing the selection.
    void RefreshDetails();
    // Index of the first line whose field `field` equals value; blank lines are
    // skipped and a line of fewer than eight fields ends the scan.
    std::optional<std::size_t> FindLine(std::size_t field, std::string_view value) const;
    void Report(std::size_t position, std::size_t maximum) const;

    std::string programFolder_;
    std::string userFolder_;
    std::string listName_;
    std::string chosenText_;
    LoadProgress progress_;

    bool officeMode_ = true;
    bool scrambled_ = false;
    StringArray listLines_;
    std::vector<StringArray> lineFields_;  // listLines_ split at "|"; blank lines have none

    std::vector<ChoiceEntry> entries_;
    std::optional<std::size_t> itemIndex_;
    StringArray voivodeships_{std::string(kAllChoice)};
    std::size_t voivodeshipIndex_ = 0;
    StringArray cities_{std::string(kAllChoice)};
    std::size_t cityIndex_ = 0;
    std::string searchText_;
    bool searchPending_ = false;
    ChoiceDetails details_;
    DetailVisibility visibility_;
    bool editEnabled_ = false;
};

}  // namespace zeznik::pages
