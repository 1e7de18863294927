// The filing's course: check, record, send, ask for the receipt until a final status.
#include "efiling/core/GatewayFiling.h"

#include <QLockFile>
#include <QUrl>
#include <algorithm>

#include "efiling/core/GatewayStatus.h"

namespace zeznik::efiling {

namespace {

using Result = FilingOutcome::Result;

// Progress callbacks are optional; an unset one silences every report.
void Report(const ProgressReport& progress, const std::string& line) {
    if (progress) progress(line);
}

// The gateway's own text is appended only when it gave one.
std::string StatusLine(int code, const std::string& gatewayText) {
    std::string line = "Status " + std::to_string(code) + ": " + StatusMeaning(code);
    if (!gatewayText.empty()) line += " Bramka podała: " + gatewayText;
    return line;
}

// The outcome's status is the record's last code, so after a failed question it is the 0 that Ask
// recorded.
FilingOutcome Outcome(Result result, std::string message, const FilingRecord& record) {
    FilingOutcome outcome;
    outcome.result = result;
    outcome.message = std::move(message);
    outcome.record = record;
    outcome.status = record.LastCode();
    return outcome;
}

// Reads the status of an answer into the record; the gateway's answer or nothing
// when it could not be read (the reason recorded with code 0).
std::optional<GatewayAnswer> Ask(const FilingStore& store, FilingRecord& record, GatewayTransport& transport,
                                 const SoapRequest& request, std::string& failure, bool* mayHaveArrived = nullptr) {
    // Posting, parsing and recording share one try block, so transport and protocol errors both
    // end in the status-0 entry below.
    try {
        const GatewayAnswer answer = ParseGatewayAnswer(transport.Post(record.gateway, request));
        // Only the first reference number is kept: the send's answer sets it, and later receipt
        // answers cannot replace it.
        if (!answer.referenceNumber.empty() && record.referenceNumber.empty())
            record.referenceNumber = answer.referenceNumber;
        // An answer settles the send, whatever it says.
        record.inFlight = false;
        // The status is recorded after inFlight is cleared, so the stored record shows the send
        // settled.
        store.AddStatus(record, answer.status, answer.statusText);
        return answer;
    } catch (const GatewayTransportError& error) {
        // The transport's message is already a Polish sentence for the user, so it becomes the
        // failure text unchanged.
        failure = error.what();
        // Only Send passes mayHaveArrived; Poll's questions leave the record's inFlight flag as it
        // was.
        if (mayHaveArrived) {
            *mayHaveArrived = error.MayHaveArrived();
            // Only a return that surely never left is settled; otherwise its fate is unknown.
            if (!*mayHaveArrived) record.inFlight = false;
        }
    } catch (const GatewayProtocolError&) {
        // Something answered: the return went out, though the answer says nothing.
        failure = "Bramka odpowiedziała w nieznany sposób (to nie jest odpowiedź usługi e-Deklaracji).";
    }
    // Reached only after a caught error: the failure is recorded with code 0, which becomes the
    // record's last code.
    store.AddStatus(record, 0, failure);
    return std::nullopt;
}

// 411: the gateway holds this return already. The first filing kept beside the
// declaration (of the same form by the same signer, accepted ones first) is named, so
// that the user finds its receipt instead of reading a refusal.
FilingOutcome Duplicate(const FilingStore& store, const FilingRecord& record, const GatewayAnswer& answer) {
    // All filings kept beside the declaration, in the order List returns them; "first" below means
    // first in that order.
    const std::vector<FilingRecord> earlier = store.List();
    const auto same = [&](const FilingRecord& r) {
        // Another record of the same form and signer that got a reference number, that is, one the
        // gateway took.
        return r.id != record.id && r.form == record.form && r.signer == record.signer && !r.referenceNumber.empty();
    };
    // An accepted filing, with a last code of 200, is preferred.
    auto first = std::find_if(earlier.begin(), earlier.end(),
                              [&](const FilingRecord& r) { return same(r) && r.LastCode() == 200; });
    if (first == earlier.end())
        first = std::find_if(earlier.begin(), earlier.end(), [&](const FilingRecord& r) {
            return same(r) && KindOfStatus(r.LastCode()) != StatusKind::Refused &&
                   KindOfStatus(r.LastCode()) != StatusKind::Duplicate;
        });
    std::string message =
        "To zeznanie zostało już złożone wcześniej; to nie jest odrzucenie, ważne jest pierwsze "
        "złożenie. " +
        StatusLine(answer.status, answer.statusText);
    // The outcome keeps the current record; its message is filled in once the first filing is
    // known.
    FilingOutcome outcome = Outcome(Result::Duplicate, "", record);
    if (first == earlier.end()) {
        message +=
            " Pierwszej wysyłki nie ma na liście wysyłek tego pliku: jeżeli zeznanie wysłano innym programem "
            "albo z innego komputera, tam jest jego UPO.";
    } else {
        // u8string gives char8_t text, which is copied byte by byte into a std::string.
        const auto path = store.RecordPath(first->id).u8string();
        message += " Pierwsza wysyłka: numer referencyjny " + first->referenceNumber + ", zapis " +
                   std::string(path.begin(), path.end()) + ".";
        outcome.firstRecord = first->id;
        // The receipt path is given only when that filing's receipt was stored.
        if (first->hasUpo) {
            outcome.upoPath = store.UpoPath(first->id);
            const auto upo = outcome.upoPath.u8string();
            message += " Jej UPO: " + std::string(upo.begin(), upo.end()) + ".";
        } else {
            message += " Jej UPO pobierzesz z listy wysyłek.";
        }
    }
    outcome.message = std::move(message);
    return outcome;
}

// Questions for the receipt until a final status, the last question or a failure.
FilingOutcome Poll(const FilingStore& store, FilingRecord& record, const GatewaySettings& settings,
                   GatewayTransport& transport, const ProgressReport& progress, const ReceiptWait& wait,
                   bool askAtOnce) {
    // With the defaults the waits are 5, 10, 20, 40, 60 and 60 s, about 195 s in all; with
    // askAtOnce they are 0, 5, 10, 20, 40 and 60 s.
    std::chrono::milliseconds pause = settings.firstPause;
    for (int question = 0; question < settings.maxQuestions; ++question) {
        Report(progress, "Czekam na urzędowe poświadczenie odbioru (UPO)…");
        // When asking at once, the first pass skips both the wait and the doubling, so the second
        // question still waits firstPause.
        if (!(askAtOnce && question == 0)) {
            // Without a wait callback the transport pauses, and the wait cannot be cancelled.
            if (!wait) {
                transport.Pause(pause);
            } else if (!wait(pause, question + 1, settings.maxQuestions)) {
                FilingOutcome cancelled =
                    Outcome(Result::Pending,
                            "Przerwano czekanie na UPO. Zeznanie wysłano (numer referencyjny " +
                                record.referenceNumber + "); UPO pobierzesz później z listy wysyłek.",
                            record);
                // The result stays Pending because the return was already sent; cancelled lets the
                // host tell a user's stop from a timeout.
                cancelled.cancelled = true;
                return cancelled;
            }
            // The doubled pause is capped: 40 s doubles to 80 s and is held at the default
            // longestPause of 60 s.
            pause = std::min(pause * 2, settings.longestPause);
        }
        std::string failure;
        const std::optional<GatewayAnswer> answer =
            Ask(store, record, transport, RequestUpoRequest(record.referenceNumber), failure);
        // A failed question ends the polling at once without a retry; the filing stays Pending
        // with its reference number.
        if (!answer) {
            return Outcome(Result::Pending,
                           "Zeznanie wysłano (numer referencyjny " + record.referenceNumber +
                               "), ale nie udało się pobrać UPO: " + failure + " Pobierz je później z listy wysyłek.",
                           record);
        }
        Report(progress, StatusLine(answer->status, answer->statusText));
        const StatusKind kind = KindOfStatus(answer->status);
        // An acceptance that carries no receipt is not final here: the loop asks again.
        if (kind == StatusKind::Accepted && !answer->upo.empty()) {
            store.StoreUpo(record, answer->upo);
            FilingOutcome outcome = Outcome(
                Result::Accepted,
                "Zeznanie przyjęte. Numer referencyjny: " + record.referenceNumber + ". UPO zapisano obok deklaracji.",
                record);
            outcome.upoPath = store.UpoPath(record.id);
            return outcome;
        }
        // A 411 ends as Duplicate and points to the earlier filing; a refusal ends below; any
        // other kind leads to the next question.
        if (kind == StatusKind::Duplicate) return Duplicate(store, record, *answer);
        if (kind == StatusKind::Refused) {
            return Outcome(Result::Refused,
                           "Bramka odrzuciła zeznanie. " + StatusLine(answer->status, answer->statusText), record);
        }
    }
    // Every question is used up: the result stays Pending, and the receipt is fetched later from
    // the filings list.
    return Outcome(Result::Pending,
                   "Zeznanie wysłano (numer referencyjny " + record.referenceNumber +
                       "), ale UPO nie jest jeszcze gotowe. Pobierz je później z listy wysyłek.",
                   record);
}

// A record that could not be written (a full disk, a folder without write permission):
// what was saved before stays whole, and the user gets what the gateway has.
FilingOutcome RecordNotSaved(const FilingStore& store, const FilingRecord& record) {
    const auto folder = store.Folder().u8string();
    const std::string where(folder.begin(), folder.end());
    const std::string cause =
        "Nie udało się zapisać zapisu wysyłki w folderze " + where + " (brak miejsca na dysku albo brak prawa zapisu).";
    // Without a reference number there is nothing the gateway can be asked about, so the result is
    // Failed.
    if (record.referenceNumber.empty())
        return Outcome(Result::Failed, cause + " Zwolnij miejsce na dysku i sprawdź stan wysyłki na liście wysyłek.",
                       record);
    // With a reference number the return is at the gateway; the message repeats the number because
    // the record that holds it may not be saved.
    return Outcome(Result::Pending,
                   "Zeznanie wysłano (numer referencyjny " + record.referenceNumber + "). " + cause +
                       " Zanotuj numer referencyjny, zwolnij miejsce na dysku i pobierz UPO z listy wysyłek.",
                   record);
}

}  // namespace

std::string NormalisedHost(std::string_view address) {
    // QUrl lowers the case and leaves the port out; a fully qualified name's trailing dot
    // names the same host, so it must not slip past the comparison.
    QString host = QUrl(QString::fromUtf8(address.data(), static_cast<qsizetype>(address.size()))).host();
    // Every trailing dot is removed, so "host." and "host.." both compare as "host".
    while (host.endsWith(QLatin1Char('.')))
        host.chop(1);
    // Lower-cased again after QUrl; an address without a host gives empty text.
    return host.toLower().toStdString();
}

bool IsProductionAddress(std::string_view address) {
    const std::string host = NormalisedHost(address);
    const std::string production(kProductionHost);
    // A host under the production host must be longer and end with a dot plus that name, so a host
    // that only ends in the same letters does not count.
    return host == production || (host.size() > production.size() && host.ends_with("." + production));
}

bool IsTestAddress(std::string_view address) {
    // An empty host never counts as the test gateway, even if the test address also normalised to
    // empty.
    return !NormalisedHost(address).empty() && NormalisedHost(address) == NormalisedHost(kTestGateway);
}

std::string ProductionQuestion(std::string_view address) {
    // Any address not under the production host gets the warning wording; Run asks only for
    // production or non-test hosts.
    if (!IsProductionAddress(address)) {
        return "Adres bramki (" + std::string(address) +
               ") nie jest adresem testowej bramki e-Deklaracji. Zeznanie wysłane pod ten adres może zostać "
               "złożone w urzędzie skarbowym naprawdę. Czy wysłać je pod ten adres?";
    }
    return "Zeznanie zostanie wysłane do produkcyjnej bramki e-Deklaracji Ministerstwa Finansów (" +
           std::string(address) +
           ") i będzie złożone w urzędzie skarbowym naprawdę. Czy wysłać je do bramki produkcyjnej?";
}

// Every argument is moved or copied in; only the transport is held by reference.
GatewayFiling::GatewayFiling(std::filesystem::path declarationPath, ReturnDocument document, Signer signer,
                             AuthorisationData authorisation, GatewaySettings settings, GatewayTransport& transport,
                             ConfirmQuestion confirm, ProgressReport progress, ReceiptWait wait)
    : declarationPath_(std::move(declarationPath)),
      document_(std::move(document)),
      signer_(signer),
      authorisation_(std::move(authorisation)),
      settings_(std::move(settings)),
      transport_(transport),
      confirm_(std::move(confirm)),
      progress_(std::move(progress)),
      wait_(std::move(wait)) {}

// The checks run in this order, and each returns a NotSent outcome before any record is made or
// anything is posted: scheme and host, confirmation, authorisation data, then the lock.
FilingOutcome GatewayFiling::Run() {
    FilingOutcome notSent;
    // The address must parse, use https in any letter case and name a host.
    const QUrl url(QString::fromStdString(settings_.address));
    if (!url.isValid() || url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0 ||
        url.host().isEmpty()) {
        notSent.message = "Nie wysłano: adres bramki musi zaczynać się od https:// (połączenie szyfrowane).";
        return notSent;
    }
    // A production address is always confirmed, even with testDouble set; any other host that is
    // not the test gateway is confirmed unless the settings mark a test double.
    const bool asks =
        IsProductionAddress(settings_.address) || (!settings_.testDouble && !IsTestAddress(settings_.address));
    // Without a confirm callback the answer counts as no.
    if (asks && !(confirm_ && confirm_(ProductionQuestion(settings_.address)))) {
        notSent.message = "Nie wysłano: wysyłka pod adres inny niż bramka testowa nie została potwierdzona.";
        return notSent;
    }
    // Every fault is listed, one per line after the heading.
    const std::vector<std::string> faults = CheckAuthorisation(authorisation_);
    if (!faults.empty()) {
        notSent.message = "Nie wysłano: popraw dane autoryzujące.";
        for (const std::string& fault : faults)
            notSent.message += "\n" + fault;
        return notSent;
    }
    const FilingStore store(declarationPath_);
    // One filing of a declaration at a time: two at once would both send. The lock of a
    // run that died is taken over (its process is gone); a long wait for the receipt
    // never makes a living run's lock stale.
    std::error_code folderError;
    // A folder that cannot be created is not reported here; the lock then fails with an error
    // other than LockFailedError and gets the disk message.
    std::filesystem::create_directories(store.Folder(), folderError);
    // The lock is held until Run returns, through Send's or FetchReceipt's waits for the receipt.
    QLockFile lock(QString::fromStdU16String((store.Folder() / "wysylka.lock").u16string()));
    lock.setStaleLockTime(0);
    // tryLock(0) returns at once and does not wait for another run.
    if (!lock.tryLock(0)) {
        // LockFailedError means another process holds the lock; any other error is a disk or
        // permission problem.
        notSent.message = lock.error() == QLockFile::LockFailedError
                              ? "Nie wysłano: ta deklaracja jest właśnie wysyłana (w innym oknie albo przez "
                                "zeznik-tool). Poczekaj, aż tamta wysyłka się skończy, i sprawdź listę wysyłek."
                              : "Nie wysłano: nie udało się założyć blokady wysyłki w folderze obok deklaracji "
                                "(brak miejsca na dysku albo brak prawa zapisu).";
        return notSent;
    }
    // A return the gateway already took is never sent again: its receipt is what is missing.
    if (const std::optional<FilingRecord> kept = store.KeptFiling(document_, signer_)) {
        // Reported first; then either the stored receipt is named or the receipt is asked for, and
        // the return itself is never posted.
        Report(progress_, "To zeznanie ma już numer referencyjny " + kept->referenceNumber + " (wysyłka " + kept->id +
                              "): nie wysyłam go ponownie.");
        if (kept->hasUpo) {
            FilingOutcome done = Outcome(Result::Accepted,
                                         "To zeznanie zostało już przyjęte (numer referencyjny " +
                                             kept->referenceNumber + "); jego UPO jest zapisane obok deklaracji.",
                                         *kept);
            done.upoPath = store.UpoPath(kept->id);
            return done;
        }
        // FetchReceipt reloads the record by its id and asks at once.
        return FetchReceipt(store, kept->id, settings_, transport_, progress_, wait_);
    }
    // An earlier filing of this return whose fate is unknown: the gateway cannot be asked
    // about a return without its reference, so the user decides.
    if (std::optional<FilingRecord> unsettled = store.UnsettledFiling(document_, signer_)) {
        // Without a resend callback the answer counts as no.
        if (!(resend_ && resend_(ResendQuestion(*unsettled)))) {
            notSent.message = "Nie wysłano ponownie: poprzednia wysyłka tego zeznania (" + unsettled->id +
                              ") mogła dotrzeć do bramki, a jej wynik jest nieznany. Wyślij je ponownie dopiero "
                              "po potwierdzeniu; gdy bramka ma już to zeznanie, odpowie, że złożono je wcześniej.";
            return notSent;
        }
        try {
            // The old record is marked settled, with a status-0 entry saying why, before the new
            // record exists; a write failure here ends the run with the old record's message.
            unsettled->inFlight = false;
            store.AddStatus(*unsettled, 0, "Wynik nieznany; zeznanie wysłano ponownie za zgodą użytkownika.");
        } catch (const FileError&) {
            return RecordNotSaved(store, *unsettled);
        }
    }
    FilingRecord record;
    try {
        // Nothing has left yet, so a failure to create the record ends as NotSent, with the folder
        // named.
        record = store.Create(settings_.address, document_, signer_, corrected_);
    } catch (const FileError&) {
        const auto folder = store.Folder().u8string();
        notSent.message = "Nie wysłano: nie udało się zapisać zapisu wysyłki w folderze " +
                          std::string(folder.begin(), folder.end()) +
                          " (brak miejsca na dysku albo brak prawa zapisu). Zwolnij miejsce i spróbuj ponownie.";
        return notSent;
    }
    try {
        // A FileError from any save while sending or polling ends in RecordNotSaved, which uses
        // the reference number to tell whether the gateway has the return.
        return Send(store, record);
    } catch (const FileError&) {
        return RecordNotSaved(store, record);
    }
}

FilingOutcome GatewayFiling::Send(const FilingStore& store, FilingRecord& record) {
    Report(progress_, "Wysyłam zeznanie do bramki " + settings_.address + "…");
    // Said before anything leaves: a run that dies from here on leaves a record that
    // tells the next run the gateway may have the return.
    record.inFlight = true;
    // If this save throws, Run reports RecordNotSaved without a reference number, and nothing is
    // posted.
    store.Save(record);
    std::string failure;
    bool mayHaveArrived = false;
    // The authorisation data are added only to the request body, at the moment of sending.
    const std::optional<GatewayAnswer> answer =
        Ask(store, record, transport_, SendUnsignDocumentRequest(document_.SignedWith(authorisation_)), failure,
            &mayHaveArrived);
    if (!answer)
        return Outcome(Result::Failed, (mayHaveArrived ? "" : "Nie udało się wysłać zeznania: ") + failure, record);
    Report(progress_, StatusLine(answer->status, answer->statusText));
    if (KindOfStatus(answer->status) == StatusKind::Duplicate) return Duplicate(store, record, *answer);
    if (KindOfStatus(answer->status) == StatusKind::Refused)
        return Outcome(Result::Refused, "Bramka odrzuciła zeznanie. " + StatusLine(answer->status, answer->statusText),
                       record);
    // No reference number means the gateway took nothing to process, so there is no receipt to ask
    // for.
    if (record.referenceNumber.empty())
        return Outcome(Result::Failed,
                       "Bramka nie przyjęła zeznania do przetwarzania. " +
                           StatusLine(answer->status, answer->statusText) + " Spróbuj wysłać je ponownie później.",
                       record);
    // Saved again so that the reference number is in the record before the waits begin.
    store.Save(record);
    // false: the first receipt question waits firstPause, because the return was only just sent.
    return Poll(store, record, settings_, transport_, progress_, wait_, false);
}

std::string GatewayFiling::ResendQuestion(const FilingRecord& unsettled) {
    // The time of the first status entry dates the interrupted filing; a record without statuses
    // is named by its id.
    const std::string started = unsettled.statuses.empty() ? unsettled.id : unsettled.statuses.front().time;
    return "Poprzednia wysyłka tego zeznania (" + started +
           ") została przerwana, gdy zeznanie mogło już dotrzeć do bramki, i jej wynik jest nieznany. Jeżeli "
           "wyślesz je ponownie, a bramka ma już pierwszą kopię, odpowie, że zeznanie złożono wcześniej (411): "
           "nic nie zostanie złożone dwa razy. Czy wysłać zeznanie ponownie?";
}

FilingOutcome FetchReceipt(const FilingStore& store, const std::string& recordId, const GatewaySettings& settings,
                           GatewayTransport& transport, ProgressReport progress, ReceiptWait wait) {
    // Reloaded from the store so that polling works on the saved record, including the gateway
    // address it was sent to.
    std::optional<FilingRecord> record = store.Find(recordId);
    FilingOutcome outcome;
    // An unknown id returns the default outcome, NotSent.
    if (!record) {
        outcome.message = "Nie znaleziono zapisu tej wysyłki.";
        return outcome;
    }
    if (record->referenceNumber.empty()) {
        // A record without a reference number cannot be asked about, so it ends as Failed without
        // posting.
        return Outcome(Result::Failed, "Ta wysyłka nie ma numeru referencyjnego: bramka jej nie przyjęła.", *record);
    }
    // The receipt of an older filing is usually ready: the first question goes at once.
    try {
        // Saves made while polling may throw FileError, which is caught below.
        return Poll(store, *record, settings, transport, progress, wait, true);
    } catch (const FileError&) {
        return RecordNotSaved(store, *record);
    }
}

}  // namespace zeznik::efiling
