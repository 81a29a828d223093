// Defaults of a new patient and the checks run before a patient or one of
// its detail rows is saved or deleted.
#include "dPacjenci.h"

#include "QelContact.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelIdentyfikatory.h"
#include "QelParamList.h"
#include "QelText.h"
#include "QelUserInteraction.h"

namespace qel {

namespace {

// Lets a question stand as a plain statement: a No throws SilentAbort, so whatever follows the
// call runs after a Yes alone. Where a No must not stop the save, the checks call AskYesNoLines
// themselves.
void Ask(const std::vector<std::string>& lines)
{
    if (!AskYesNoLines(lines))
        throw SilentAbort();
}

// Gives 0 for a null field as well as for a stored zero, so callers have one value to test for "no
// date".
TDateTime DateValue(TQelClientDataSet& ds, const char* name)
{
    DataSetField& f = ds.FieldByName(name);
    return f.IsNull() ? 0 : f.AsDateTime();
}

// Turns a date of zero into null, so that it is not stored as if it were a real day. A field that
// is null already, or holds another date, is not written to.
void ZeroDateToNull(DataSetField& f)
{
    if (!f.IsNull() && f.AsDateTime() == 0)
        f.Clear();
}

// An empty code passes, so a caller that needs one must test for it separately. "1465011" passes;
// "146501" fails on its length and "14650A1" on its letter.
bool ValidTerytCode(const std::string& code)
{
    return code.empty() || (code.size() == 7 && IsDigitsOnly(code));
}

// Nine digits at most keep the value inside a 32-bit integer: 999999999 fits, while ten digits
// could exceed 2147483647. The limit matches the pattern [0-9]{1,9} in the query that looks for
// the highest patient number.
bool IsIntegerText(const std::string& text)
{
    return !text.empty() && IsDigitsOnly(text) && text.size() <= 9;
}

} // namespace

// Resets the state kept from the previous patient, then fills in the insurance defaults unless
// STAN is IMPORT, where the incoming data is left to supply them. The hook runs in both cases.
void TdmPacjenci::PacjenciNewRecord()
{
    // Both members belong to the patient handled before. Left as they were, FJestZgon could
    // suppress the question about declarations, and an old PESEL in FStaryPesel would make the new
    // number look like a changed one.
    FJestZgon = false;
    FStaryPesel.clear();
    if (!State("STAN", "IMPORT")) {
        Pacjenci.FieldByName("UBEZPIECZENIE").SetAsString("A");
        if (Variable("Wskazniki", "NowiPacDoNFZ")) {
            // The configured value is the fallback; without a Variables object it is empty.
            std::string kch = context_.Variables ? context_.Variables->ReadAsString("Domyslne", "KCh") : "";
            // The NFZ installations belong to the NFZ subsystem, which an
            // installation may lack.
            if (context_.OrgUnitKey > 0 && TableExists("INSTALACJE_NFZ")) {
                query_.QuickExecSQL(std::vector<std::string>{"SELECT I.Oddzial FROM Zaklady Z, Instalacje_NFZ I",
                                     "WHERE Z.Klucz = ? AND I.Klucz = Z.Instalacja_nfz"},
                                    std::string(), {Variant(context_.OrgUnitKey)});
                // The text is copied out before the query is closed. No matching unit or
                // installation gives an empty string, which leaves the fallback in force: with
                // "07" configured, a branch of "12" gives "12" and a blank one gives "07".
                const std::string oddzial = query_.IsEmpty() ? "" : Trim(query_.Fields(0).AsString());
                query_.Close();
                if (!oddzial.empty())
                    kch = oddzial;
            }
            Pacjenci.FieldByName("KASACHORYCH").SetAsString(kch);
        }
    }
    // Called last, so the hook sees the defaults and may replace them.
    if (OZ_PoUtworzeniuPacjenta)
        OZ_PoUtworzeniuPacjenta(Pacjenci);
}

// Runs the numbered steps in order; an exception from one of them ends the save. Normalising comes
// first because the later steps compare and store the cleaned values. ImportZZewnatrz or
// BlokadaTestow ends the method after it, which skips the NFZ test, the checks and the closing
// hook. The IMPORT and PRZETWARZANIE states skip BeforePostChecks but still reach the hook.
void TdmPacjenci::PacjenciBeforePost()
{
    TQelClientDataSet& p = Pacjenci;
    // 1. Normalising, whatever else is switched off.
    for (const char* name : {"NAZWISKO", "IMIE", "DRUGIEIMIE", "ADRULICA", "ADRDOM", "ADRLOKAL", "PESEL", "NIP",
                             "NUMER", "DOWOD"})
        TrimStringField(p.FieldByName(name));
    {
        DataSetField& kraj = p.FieldByName("ADRPANSTWO");
        // Assigned only when the text differs, here and for the NIP, so a row that is already
        // normalised gets no needless change: "pl" is rewritten as "PL", and "PL" is left alone.
        const std::string upper = UpperCase(kraj.AsString());
        if (upper != kraj.AsString())
            kraj.SetAsString(upper);
        DataSetField& nip = p.FieldByName("NIP");
        const std::string bare = UsunKreskiISpacje(nip.AsString());
        if (bare != nip.AsString())
            nip.SetAsString(bare);
        ZeroDateToNull(p.FieldByName("ZAPISDOKCH"));
        ZeroDateToNull(p.FieldByName("UBEZPWAZNOSC"));
    }
    // 2.
    if (ImportZZewnatrz || BlokadaTestow)
        return;
    // 3.
    if (State("STAN", "MEDYCZNE")) {
        TQelFields fields;
        // The copy is taken after normalising, so the NFZ test sees the trimmed values.
        p.CopyCurrentRecord(fields);
        p.FieldByName("BLEDY_NFZ").SetAsString(Services().TestNFZPacjenta(fields));
        // A TDateTime counts in days and a day has 86400 seconds, so the stamp lies five seconds
        // ahead of the present moment.
        p.FieldByName("SPRAWDZONO_NFZ").SetAsDateTime(Now() + 5.0 / 86400.0);
    }
    // 4.
    if (!State("STAN", "IMPORT") && !State("STAN", "PRZETWARZANIE"))
        BeforePostChecks();
    // 21.
    if (OZ_PrzedZapisemPacjenta)
        OZ_PrzedZapisemPacjenta(p);
}

// Works through steps 5 to 20 on the record being saved. Errors and refused questions leave by
// exception; the rest of the record's way to the database is open once the method returns. It also
// changes data: it may fill in PLEC and NUMER, clear KASACHORYCH and set closeDeclarationsAt_. The
// order matters, since the sex is filled in at step 5 before step 7 demands it.
void TdmPacjenci::BeforePostChecks()
{
    TQelClientDataSet& p = Pacjenci;
    const std::int64_t klucz = p.FieldByName("KLUCZ").AsInteger();
    // 5.
    UzupelnijPlec(p.FieldByName("IMIE"), p.FieldByName("PESEL"), p.FieldByName("PLEC"));
    // 6.
    const std::string pesel = FieldText(p, "PESEL");
    // A number longer than a PESEL matches nobody (and must not reach the
    // query, whose parameter is as long as the column).
    if (PobranieDlaPesel && p.State() == TDataSetState::dsInsert && !pesel.empty() && Trim(pesel).size() <= 11) {
        // The record's own key is excluded, so only another patient counts as a match.
        query_.QuickExecSQL("SELECT klucz FROM Pacjenci WHERE Pesel = ? AND klucz <> ?", {},
                            {Variant(pesel), Variant(klucz)});
        const std::int64_t found = query_.IsEmpty() ? 0 : query_.Fields(0).AsInteger();
        query_.Close();
        // A No lets the checks go on, but the same PESEL is looked up again in TestDanychPacjenta
        // at step 19 and the save is refused there.
        if (found > 0 && AskYesNoLines({"Istnieje już osoba o podanym PESEL", "Czy pobrać jego dane ?"})) {
            // The half-entered record has to be dropped before the data set is loaded with the
            // patient found. The exception then stops the save that was under way, which no longer
            // has a record to store.
            p.Cancel();
            SetKluczPacjenta(found);
            throw SilentAbort();
        }
    }
    // 7.
    if (FieldText(p, "NAZWISKO").empty() || FieldText(p, "IMIE").empty() || FieldText(p, "PLEC").empty())
        throw Error("Brak nazwiska/imienia lub płci");
    // 8.
    const std::string typDowodu = Trim(FieldText(p, "TYPDOWODU"));
    // Needs no Trim, because DOWOD was trimmed in step 1; TYPDOWODU is not among the fields
    // trimmed there.
    const std::string dowod = FieldText(p, "DOWOD");
    const TDateTime urodzenie = DateValue(p, "DATAURODZENIA");
    if (!State("STAN", "SZPITAL") && pesel.empty()) {
        int y, m, d;
        DecodeDate(Today(), y, m, d);
        // Counts back 181 days from the first of the current month. On 15 March 2024 the limit is
        // 2 September 2023: a child born on 1 September counts as old, one born on 2 September
        // does not. An unknown date of birth counts as old too, so it does not avoid the question.
        const bool old = urodzenie == 0 || urodzenie < EncodeDate(y, m, 1) - 181;
        // One identification is enough: a document with both its type and its number, or a patient
        // number. Under STAN SZPITAL a missing PESEL has its own question in step 13.
        if (old && !(!typDowodu.empty() && !dowod.empty()) && FieldText(p, "NUMER").empty())
            Ask({"Brak danych identyfikacyjnych osoby", "(Pesel, dowód, paszport, numer, koordynacja, inne)",
                 "Czy NA PEWNO zapamiętać jej dane ?"});
    }
    // 9, 10.
    if (typDowodu == "2" || typDowodu == "3") {
        // A missing country may be accepted by the user, but a No here ends the save, unlike the
        // next question.
        if (Trim(FieldText(p, "ADRPANSTWO")).empty())
            Ask({"Osoba jest identyfikowana na podstawie", "paszportu / nr koordynacji a nie podano państwa",
                 "Czy tak ma zostać ?"});
        // A No does not end the save; it clears the NFZ branch and the checks continue.
        if (!Trim(FieldText(p, "KASACHORYCH")).empty() &&
            !AskYesNoLines({"Osoba jest identyfikowana na podstawie ",
                            "paszportu / nr koordynacji i jednocześnie podano oddział NFZ", "Czy tak ma zostać ?",
                            "(odpowiedź Nie spowoduje usunięcie danych o oddziale NFZ)"}))
            p.FieldByName("KASACHORYCH").Clear();
    }
    // 11.
    std::string komunikat;
    // The setting BlokadaBleduPesel is handed to the test, which fills komunikat with the text
    // shown when it refuses the number.
    if (!TestPeselu(pesel, FieldText(p, "PLEC"), urodzenie, Variable("Wskazniki", "BlokadaBleduPesel"), komunikat))
        throw Error(komunikat);
    // Where a wrong check digit may be saved (and is marked as wrong) the
    // user is still told, never left to find it later.
    if (const std::string powod = PowodNieistniejacegoPeselu(pesel); !powod.empty())
        InfoMessage(powod + " : " + Trim(pesel) + kMessageLineBreak + "Proszę sprawdzić numer z dokumentem pacjenta.");
    // 12.
    if (!dowod.empty() && typDowodu.empty())
        throw Error("Brak typu dokumentu tożsamości");
    // 13.
    const std::string adrKod = Trim(FieldText(p, "ADRKODTERYT"));
    const std::string mszKod = Trim(FieldText(p, "MSZKODTERYT"));
    if (State("STAN", "SZPITAL")) {
        // The user may confirm an unidentified patient; the territorial code required next cannot
        // be waived in this way.
        if (pesel.empty())
            Ask({"Brak numeru Pesel, czy jest to pacjent NN ?"});
        // One full code is enough, but the other must then be empty or valid as well. An address
        // code of "1465011" with an empty second code passes; two empty codes are refused, and so
        // is "1465011" with "12".
        if ((adrKod.size() < 7 && mszKod.size() < 7) || !ValidTerytCode(adrKod) || !ValidTerytCode(mszKod))
            throw Error(std::string("Brak/błedny kod terytorialny") + kMessageLineBreak +
                        "Przy braku danych proszę wpisać siedem dziewiątek - 9999999");
    } else if ((!adrKod.empty() || !mszKod.empty()) && (!ValidTerytCode(adrKod) || !ValidTerytCode(mszKod))) {
        // Outside a hospital both codes may stay empty, and only what has been entered must be
        // valid.
        throw Error("Brak/błedny kod terytorialny");
    }
    // The seventh character, index 6, is the type of commune. "1418043" is refused, while the
    // substitute "9999999" passes because it ends in 9. The length test keeps the index valid for
    // an empty code.
    for (const std::string& kod : {adrKod, mszKod})
        if (kod.size() >= 7 && kod[6] == '3')
            throw Error(std::string("W kodzie terytorialnym nie może występować") + kMessageLineBreak +
                        "typ gminy 3 - gmina miejsko-wiejska");
    // 14.
    if (State("STAN", "MEDYCZNE") &&
        (!IsDigitsOnly(FieldText(p, "ADRKOD_MIASTA"), true) || !IsDigitsOnly(FieldText(p, "MSZKOD_MIASTA"), true)))
        throw Error("Kod miejscowości musi być numeryczny");
    // 15.
    if (State("STAN", "FINANSOWE") && !PoprawnyNumerKonta(Trim(FieldText(p, "KONTO"))))
        throw Error("Budowa konta nie spełnia standardu NBP");
    // 16.
    if (!FStaryPesel.empty() && FStaryPesel != pesel && Services().PatientSentToNfz(klucz)) {
        // Zero is also the default, so a missing setting or a missing Variables object forbids the
        // change. Another value leaves the decision to the user. A new patient does not get this
        // far, because PacjenciNewRecord empties FStaryPesel.
        const int zmiana = context_.Variables ? context_.Variables->ReadAsInteger("Wskazniki", "ZmianaPesela", 0) : 0;
        if (zmiana == 0)
            throw Error(std::string("Nie można zmienić numeru PESEL dla pacjenta, ") + kMessageLineBreak +
                        "którego wizyty w przychodni lub hospitalizacje były już wysyłane do NFZ ! ");
        Ask({"Istnieją wizyty w przychodni lub hospitalizacje dla pacjenta,", "które były już wysyłane do NFZ ! ",
             "Czy na pewno zmienić numer PESEL dla pacjenta ? "});
    }
    // 17.
    if (Variable("Domyslne", "AutomatNrPacjenta")) {
        const std::string numer = FieldText(p, "NUMER");
        if (!numer.empty()) {
            // A number typed by hand must be numeric too, since the next automatic number is
            // worked out from those already stored.
            if (!IsIntegerText(numer))
                throw Error("Numerem osoby musi być liczba");
        } else {
            // Only numeric numbers count; others would break the cast.
            query_.QuickExecSQL(std::vector<std::string>{"SELECT MAX(CAST(numer AS INTEGER)) AS M", "FROM Pacjenci", "WHERE",
                                 "  numer <> '' AND TRIM(numer) SIMILAR TO '[0-9]{1,9}' AND", "  klucz <> ?"},
                                std::string(), {Variant(klucz)});
            // The highest number among the other patients is read before the query closes. If it
            // is 120, this patient gets "121"; if there is no row, counting starts at 1.
            const std::int64_t max = query_.IsEmpty() ? 0 : query_.Fields(0).AsInteger();
            query_.Close();
            p.FieldByName("NUMER").SetAsString(IntToStr(max + 1));
        }
    }
    // 18.
    if (CharCount(Trim(FieldText(p, "ADRSKRYTKA"))) > 9)
        throw Error("Zagraniczny kod pocztowy może mieć max 9 znaków");
    // 19.
    if (!ImportZZewnatrz) {
        // A fresh copy is needed here, because the steps above may have filled in the sex and the
        // number or cleared the NFZ branch.
        TQelFields fields;
        p.CopyCurrentRecord(fields);
        std::string message;
        switch (TestDanychPacjenta(fields, TQelDataTestMode::qeltmBeforePost, message)) {
        case TQelDataTestResult::qeldtOK:
            break;
        case TQelDataTestResult::qeldtConfirm:
            Ask({message, "Czy kontynuować pracę ?"});
            break;
        case TQelDataTestResult::qeldtAbort:
            throw Error(message);
        }
    }
    // 20.
    const TDateTime zgon = DateValue(p, "DATAZGONU");
    // The tests run from left to right, so the service is asked about declarations only when a
    // death date is present and FJestZgon is false.
    if (State("STAN", "MEDYCZNE") && !FJestZgon && zgon > 0 && Services().ActiveDeclarationsAt(klucz, zgon) > 0) {
        const std::string format =
            context_.Formats ? context_.Formats->ReadAsString("Display", "DateFormat", LocaleDateFormat())
                             : LocaleDateFormat();
        // Only the date is noted here, and nothing is closed yet. A No does not stop the patient
        // from being saved.
        if (AskYesNoLines({"Dla zmarłego pacjenta istnieją aktywne deklaracje !",
                           "Czy zamknąć deklaracje z dniem " + FormatDateTime(format, zgon) + " ?"}))
            closeDeclarationsAt_ = zgon;   // closed in the saving transaction
    }
}

// Tests one record for the given mode and fills message when it answers qeldtAbort. Before a
// delete it asks only whether the patient may go. Before a post it looks for another patient with
// the same PESEL, number, NIP, insurance number or document, in that order, and stops at the first
// hit. Empty values are not compared, so many patients may lack them.
TQelDataTestResult TdmPacjenci::TestDanychPacjenta(TQelFields& f, TQelDataTestMode mode, std::string& message)
{
    if (ImportZZewnatrz || mode == TQelDataTestMode::qeltmBeforeEdit)
        return TQelDataTestResult::qeldtOK;
    const Variant klucz(f.FieldByName("KLUCZ").AsInteger());
    if (mode == TQelDataTestMode::qeltmBeforeDelete) {
        const std::string nazwa = Trim(f.FieldByName("NAZWISKO").AsString()) + " " +
                                  Trim(f.FieldByName("IMIE").AsString());
        if (!Services().TestUsunieciaPodmiotu("C", klucz.AsInteger(), nazwa, message))
            return TQelDataTestResult::qeldtAbort;
        return TQelDataTestResult::qeldtOK;
    }
    // Counts the other patients that meet the condition. The key goes last in the parameters
    // because its placeholder follows those of the condition; excluding it lets a patient be saved
    // again without colliding with their own row.
    auto usedByOther = [&](const std::string& condition, const std::vector<Variant>& values) {
        std::vector<Variant> params = values;
        params.push_back(klucz);
        const bool used = query_.QuickExecSQL("SELECT COUNT(*) AS N FROM Pacjenci WHERE " + condition +
                                                  " AND klucz <> ?",
                                              "N", params)
                              ->AsInteger() > 0;
        // Closed only after the count has been read, since the field belongs to query_, which the
        // next check uses again.
        query_.Close();
        return used;
    };
    const std::string pesel = f.FieldByName("PESEL").AsString();
    if (!pesel.empty() && usedByOther("pesel = ?", {Variant(pesel)})) {
        message = "Istnieje już Pesel : " + pesel;
        return TQelDataTestResult::qeldtAbort;
    }
    const std::string numer = f.FieldByName("NUMER").AsString();
    if (!numer.empty() && usedByOther("numer = ?", {Variant(numer)})) {
        message = "Istnieje już numer : " + numer;
        return TQelDataTestResult::qeldtAbort;
    }
    const std::string nip = f.FieldByName("NIP").AsString();
    if (!nip.empty()) {
        // Two written forms pass: ten digits, or thirteen characters with three separators, such
        // as "123-456-78-90". "123-4567890" has eleven characters and is refused. A NIP that comes
        // through PacjenciBeforePost has already lost its separators.
        const std::size_t len = CharCount(Trim(nip));
        const std::string bare = UsunKreskiISpacje(nip);
        if ((len != 10 && len != 13) || bare.size() != 10 || !IsDigitsOnly(bare)) {
            message = "Błedna budowa NIP : " + nip;
            return TQelDataTestResult::qeldtAbort;
        }
        if (usedByOther("nip = ?", {Variant(nip)})) {
            message = "Istnieje już NIP : " + nip;
            return TQelDataTestResult::qeldtAbort;
        }
    }
    const std::string nrUbezp = f.FieldByName("NRUBEZPIECZ").AsString();
    if (!nrUbezp.empty() && usedByOther("nrubezpiecz = ?", {Variant(nrUbezp)})) {
        message = "Istnieje już nr ubezpieczenia : " + nrUbezp;
        return TQelDataTestResult::qeldtAbort;
    }
    // The document number is compared together with its type, so the same number on another kind
    // of document is no duplicate.
    const std::string dowod = Trim(f.FieldByName("DOWOD").AsString());
    if (!dowod.empty() &&
        usedByOther("dowod = ? AND typdowodu = ?", {Variant(dowod), Variant(f.FieldByName("TYPDOWODU").AsString())})) {
        message = "Istnieje już dokument tożsamości : " + dowod;
        return TQelDataTestResult::qeldtAbort;
    }
    return TQelDataTestResult::qeldtOK;
}

// A number marked as foreign only has to be present; a domestic one must come down to nine digits.
void TdmPacjenci::TelefonBeforePost()
{
    const std::string numer = Trim(FieldText(TelefonyPacjenta, "TELEFON"));
    if (numer.empty())
        throw Error("Brak numeru telefonu");
    if (FieldText(TelefonyPacjenta, "ZAGRANICZNY") == "T")
        return;
    // An optional "+" with two more characters, then exactly nine digits.
    std::string rest = numer;
    // "+48123456789" becomes "123456789" and passes. "+48 123456789" keeps its space, has ten
    // characters and is refused. The size test matters because substr(3) throws on a shorter text;
    // "+4" becomes empty and fails the next check.
    if (!rest.empty() && rest[0] == '+')
        rest = rest.size() >= 3 ? rest.substr(3) : std::string();
    if (rest.size() != 9 || !IsDigitsOnly(rest))
        throw Error("Błędny numer telefonu");
}

// Gives a clinic patient the next free number of the unit when none was entered, and otherwise
// checks that no other patient of that unit has it.
void TdmPacjenci::PoradniaBeforePost()
{
    TQelClientDataSet& d = PacjenciPoradni;
    DataSetField& numer = d.FieldByName("NUMER");
    // Zero means no number, as null does; both lead to automatic numbering below.
    if (!numer.IsNull() && numer.AsInteger() == 0)
        numer.Clear();
    ZeroDateToNull(d.FieldByName("KONIEC"));
    const Variant zaklad(d.FieldByName("ZAKLAD").AsInteger());
    if (numer.IsNull() || numer.AsInteger() < 1) {
        const std::int64_t max =
            query_.QuickExecSQL("SELECT MAX(NUMER) AS M FROM PacjenciPoradni WHERE zaklad = ?", "M", {zaklad})
                ->AsInteger();
        query_.Close();
        // With 57 as the highest number in the unit the patient gets 58. No check for duplicates
        // is needed after that, because the number lies above those found.
        numer.SetAsInteger(max + 1);
        return;
    }
    // Another row of the same patient may carry the same number; only a different patient in the
    // same unit is a conflict.
    const bool used = query_.QuickExecSQL("SELECT COUNT(*) AS N FROM PacjenciPoradni "
                                          "WHERE zaklad = ? AND numer = ? AND pacjent <> ?",
                                          "N", {zaklad, Variant(numer.AsInteger()),
                                                Variant(d.FieldByName("PACJENT").AsInteger())})
                          ->AsInteger() > 0;
    query_.Close();
    if (used)
        throw Error("Istnieje już podany numer pacjenta poradni");
}

// Requires a code, the name of the confirming document and its date, and then refuses a code the
// patient already has.
void TdmPacjenci::UprawnienieBeforePost()
{
    TQelClientDataSet& u = UprawnieniaDodPacjenta;
    const std::string kod = Trim(FieldText(u, "UPRAWNIENIE_PO"));
    if (kod.empty())
        throw Error("Brak rodzaju uprawnienia");
    if (Trim(FieldText(u, "DOK_PO_NAZWA")).empty())
        throw Error("Brak nazwy dokumentu potwierdzającego uprawnienia");
    // DateValue gives 0 for null, so a missing date and a zero date are both refused.
    if (DateValue(u, "DOK_PO_DATA_WYST") == 0)
        throw Error("Brak daty wystawienia dokumentu potwierdzającego uprawnienia");
    // A single letter from A to G is a heading of the list; a longer code that begins with one of
    // these letters passes.
    if (kod.size() == 1 && std::string("ABCDEFG").find(kod[0]) != std::string::npos)
        throw Error("Wybrano nagłówek zamiast właściwego uprawnienia");
    // The row's own key is left out of the count, so an entitlement already stored can be edited
    // and saved again.
    const bool twice = query_.QuickExecSQL(std::vector<std::string>{"SELECT COUNT(*) AS N FROM Uprawnienia_dodatkowe ",
                                            "WHERE pacjent = ? AND uprawnienie_po = ? AND klucz <> ?"},
                                           "N",
                                           {Variant(u.FieldByName("PACJENT").AsInteger()), Variant(kod),
                                            Variant(u.FieldByName("KLUCZ").AsInteger())})
                           ->AsInteger() > 0;
    query_.Close();
    if (twice)
        throw Error("Istnieje już takie uprawnienie dla pacjenta");
}

} // namespace qel
