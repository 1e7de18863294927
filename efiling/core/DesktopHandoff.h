// The hand-off of finished returns to the e-filing desktop application: each produced
// form is placed as a draft in that application's SQLite database, where the user
// signs and sends it.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "efiling/core/HouseholdReturns.h"
#include "engine/Errors.h"
#include "engine/Parser.h"

namespace zeznik::efiling {

// A failure of the desktop application's database (locked, not a database, a
// missing table or column); what() is SQLite's own text.
class DesktopDatabaseError : public EngineError {
public:
    using EngineError::EngineError;
};

// Form code ("PIT-37") to the desktop application's form identifier, both as the
// database holds them.
using FormIdMap = std::map<std::string, std::string>;

// The database of the first "e-Deklaracje.*" folder in appDataFolder (folders in
// name order) that holds "Local Store/settings2011.dat"; nothing when none does.
std::optional<std::filesystem::path> FindDesktopDatabase(const std::filesystem::path& appDataFolder);

// How long one statement may run in the desktop application's database before it is
// interrupted with DesktopDatabaseError.
inline constexpr std::chrono::milliseconds kStatementLimit{5000};

// How long the whole hand-off (every statement of every form) may take.
inline constexpr std::chrono::milliseconds kHandoffLimit{10000};

// The longest text or blob any value in the desktop application's database may have
// while the program has it open: the largest document written (a return with all its
// attachments is some tens of kilobytes) with room to spare. A trigger that builds a
// huge value fails at once instead of running for seconds inside one call.
inline constexpr int kHandoffValueLimit = 8 << 20;

// The newest definition of each form type of the 2017 group. The database is open
// only for this query, which ends by runDeadline too.
FormIdMap ReadFormIds(const std::filesystem::path& database, std::chrono::milliseconds statementLimit = kStatementLimit,
                      std::chrono::steady_clock::time_point runDeadline = std::chrono::steady_clock::time_point::max());

// The Julian date of a local date and time: days from noon of 1 January 4713 BC,
// the time of day as the fraction (00:00 on 1 March 2017 is 2457813.5).
double JulianDate(int year, int month, int day, int hour, int minute, double second);
// JulianDate of the current local time.
double JulianDateNow();

// What one export wrote.
struct DraftRecord {
    std::string formCode;     // as exported ("PIT-38M" for the spouse's PIT-38)
    std::int64_t formId = 0;  // the desktop application's identifier used
    double timestamp = 0;     // entryDate and lastUpdateTs
    bool profileCreated = false;
};

// The decisions and messages that need the user; the main window implements them,
// zeznik-tool prints them. Texts are engine text (Windows-1250).
class HandoffHost {
public:
    virtual ~HandoffHost() = default;
    // A message with one OK button.
    virtual void ShowMessage(const std::string& caption, const std::string& text) = 0;
    // After each draft is in the database.
    virtual void DraftWritten(const DraftRecord& /*draft*/) {}
    // The modal instruction dialog, shown once every draft is written.
    virtual void ShowInstructions() = 0;
};

// The online usage ping, sent once the drafts are written. The default sends nothing.
class UsagePing {
public:
    virtual ~UsagePing() = default;
    virtual void SendOnlinePing() {}
};

// Settings of the hand-off; the defaults are the program's.
struct HandoffSettings {
    std::string ministryAddress = "https://www.gov.pl/web/finanse";
    std::string draftName = "ZEZNIK 2016";
    std::function<double()> clock = JulianDateNow;  // Julian date of "now"
    std::chrono::milliseconds statementLimit = kStatementLimit;
    std::chrono::milliseconds handoffLimit = kHandoffLimit;
};

class TDesktopHandoff {
public:
    enum class Outcome { NotInstalled, Outdated, Sent };

    TDesktopHandoff(const TParser& parser, HandoffHost& host, UsagePing& ping, HandoffSettings settings = {})
        : parser_(parser), host_(host), ping_(ping), settings_(std::move(settings)) {}

    // The whole command: find the database, read the form identifiers, export every
    // produced form in order, ping, show the instructions. A database or conversion
    // error ends it with the error (drafts already written stay; no instructions).
    Outcome Wylijinternetem1Click(const std::filesystem::path& appDataFolder);

    // Writes one return's draft, and the profile when the database has none. A return
    // whose form the map lacks raises DesktopDatabaseError before anything is written.
    DraftRecord ExportFormToDesktopApp(const Return& produced, const std::filesystem::path& database,
                                       const FormIdMap& formIds);

    // The user's messages, engine text with "\n\r" line breaks.
    std::string NotInstalledMessage() const;
    static std::string OutdatedMessage();
    static std::string UnknownFormMessage(std::string_view formCode);

private:
    const TParser& parser_;
    HandoffHost& host_;
    UsagePing& ping_;
    HandoffSettings settings_;
    // The end of the running hand-off; unset outside Wylijinternetem1Click.
    std::optional<std::chrono::steady_clock::time_point> runDeadline_;
};

// The caption of the hand-off's error messages (engine text).
std::string ErrorCaption();

}  // namespace zeznik::efiling
