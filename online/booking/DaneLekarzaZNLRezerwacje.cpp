// The portal's bookings of a doctor's address matched to the local orders,
// their patients found or made by PESEL, and a booking turned into a local
// order with its stay.
#include "DaneLekarzaZNL.h"

#include "QelContact.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelIdentyfikatory.h"
#include "QelSessions.h"
#include "QelText.h"
#include "TServerMethodsClient.h"
#include "dPacjenci.h"
#include "dZlecenia.h"
#include "dSystem.h"
#include "dZnanyLekarz.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>

namespace qel::booking {

namespace {

using Json = nlohmann::json;

// TDateTime counts in days, so this is one minute (1/1440 of a day). It is the tolerance on both
// sides of a booking's start, in the collision count and in the search for a duty.
constexpr double kMinuta = 1.0 / 1440.0;

// Every refusal of the portal's answer goes through here, so they share one prefix. Since it never
// returns, callers need no value or branch after it.
[[noreturn]] void Zly(const std::string& why)
{
    throw Error("Nieprawidłowe dane Znanego Lekarza: " + why);
}

// A missing or null field gives an empty text, or raises when it is required. A field that is
// present but not a text raises even when optional: "nin": null reads as empty, "nin": 5 refuses
// the answer.
std::string Tekst(const Json& o, const char* name, bool wymagany)
{
    const auto it = o.find(name);
    if (it == o.end() || it->is_null()) {
        if (wymagany)
            Zly(std::string("brak \"") + name + "\"");
        return {};
    }
    if (!it->is_string())
        Zly(std::string("\"") + name + "\" nie jest tekstem");
    return it->get<std::string>();
}

// Adds a remark with ", " only when there is one already: an empty text plus "sztuczny pacjent"
// stays "sztuczny pacjent", without a leading comma.
std::string Dopisz(const std::string& uwagi, const std::string& tekst)
{
    return uwagi.empty() ? tekst : uwagi + ", " + tekst;
}

} // namespace

// All or nothing: one malformed item raises and the bookings read before it are lost with it, so a
// caller never works on part of an answer.
std::vector<RezerwacjaZNL> RezerwacjeZJson(const std::string& json)
{
    // The nesting is measured on the raw text, before the parser builds anything from it.
    if (!JsonNestingWithin(json, kZnlMaxJsonDepth))
        Zly("zbyt głębokie zagnieżdżenie");
    // With exceptions switched off a syntax error comes back as a discarded value, so broken JSON
    // is reported by the same message as an answer that is not an object.
    const Json j = Json::parse(json, nullptr, false);
    if (j.is_discarded() || !j.is_object())
        Zly("oczekiwano obiektu JSON");
    const auto items = j.find("_items");
    if (items == j.end() || !items->is_array())
        Zly("brak \"_items\"");
    std::vector<RezerwacjaZNL> wynik;
    for (const Json& o : *items) {
        if (!o.is_object())
            Zly("oczekiwano obiektu JSON");
        RezerwacjaZNL r;
        // The id is expected as a JSON text, and a bare number raises in Tekst. A text that is not
        // a number becomes 0.
        r.Id = StrToIntDef(Trim(Tekst(o, "id", true)), 0);
        r.Status = Tekst(o, "status", true);
        r.Data = IsoToDateTime(Tekst(o, "booked_at", false), 0);
        r.Start = IsoToDateTime(Tekst(o, "start_at", true), 0);
        r.Koniec = IsoToDateTime(Tekst(o, "end_at", false), 0);
        // The patient object itself must be there, and so must the surname and name; only the
        // PESEL, e-mail and phone inside it may be missing.
        const auto p = o.find("patient");
        if (p == o.end() || !p->is_object())
            Zly("brak \"patient\"");
        r.Nazwisko = Tekst(*p, "surname", true);
        r.Imie = Tekst(*p, "name", true);
        r.Pesel = Trim(Tekst(*p, "nin", false));
        r.Mail = Trim(Tekst(*p, "email", false));
        r.Telefon = NormalizePhoneNumber(Tekst(*p, "phone", false));
        wynik.push_back(std::move(r));
    }
    return wynik;
}

// Builds the empty in-memory list. The text widths given here appear again as the cut lengths in
// UzupelnijRezerwacje (Nazwisko 50, Bledy 200), so a changed width has to be changed in both
// places.
void TdmDaneLekarzaZNL::UtworzRezerwacje()
{
    Rezerwacje.Name = "Rezerwacje";
    Rezerwacje.AddField("ZNL_id", TFieldType::ftInteger);
    Rezerwacje.AddField("ZNL_Status", TFieldType::ftString, 20);
    Rezerwacje.AddField("Data", TFieldType::ftDateTime);
    // Start and Koniec go through a field definition because they carry a display format, which
    // the plain AddField calls here do not set. Only the display is shortened; the value keeps its
    // time.
    TQelFieldDef start;
    start.Name = "Start";
    start.DataType = TFieldType::ftDateTime;
    start.DisplayFormat = "dd-mm-yyyy";
    Rezerwacje.AddFieldDef(start);
    TQelFieldDef koniec = start;
    koniec.Name = "Koniec";
    koniec.DisplayFormat = "dd-mm-yyyy hh:nn";
    Rezerwacje.AddFieldDef(koniec);
    Rezerwacje.AddField("Dzien", TFieldType::ftString, 3);
    Rezerwacje.AddField("Godz", TFieldType::ftString, 5);
    Rezerwacje.AddField("Pesel", TFieldType::ftString, 15);
    Rezerwacje.AddField("Nazwisko", TFieldType::ftString, 50);
    Rezerwacje.AddField("Imie", TFieldType::ftString, 30);
    Rezerwacje.AddField("NazwImie", TFieldType::ftString, 60);
    Rezerwacje.AddField("Mail", TFieldType::ftString, 100);
    Rezerwacje.AddField("Telefon", TFieldType::ftString, 15);
    Rezerwacje.AddField("Zlecenie", TFieldType::ftInteger);
    Rezerwacje.AddField("Pacjent", TFieldType::ftInteger);
    Rezerwacje.AddField("NazwImieWBazie", TFieldType::ftString, 60);
    Rezerwacje.AddField("Stan", TFieldType::ftString, 1);
    Rezerwacje.AddField("OpisStanu", TFieldType::ftString, 25);
    Rezerwacje.AddField("Status", TFieldType::ftInteger);
    Rezerwacje.AddField("Bledy", TFieldType::ftString, 200);
    Rezerwacje.CreateDataSet();
}

void TdmDaneLekarzaZNL::WyczyscRezerwacje() { Rezerwacje.EmptyDataSet(); }

// Fetches and parses the whole answer first, then filters, sorts and adds the rows one by one.
// Listing also writes: a booking without an order may get its patient stored on the way, so this
// is more than a read.
void TdmDaneLekarzaZNL::PobierzRezerwacje(TDateTime od, TDateTime koniec, const TQelParamList& parametry)
{
    // Only the days are compared, so an end at 9:00 with a start at 15:00 of the same day is
    // accepted; both are widened to whole days below.
    if (DateOf(koniec) < DateOf(od))
        throw Error("Data końca okresu wcześniejsza od początku");
    // Emptied before the portal is asked, so that a failed call leaves an empty list and not the
    // bookings of the previous address or period.
    WyczyscRezerwacje();
    if (Dozodory.IsEmpty())
        return;
    const std::string adres = AdresBiezacy();
    // The upper bound is the midnight after the last day: for 3 to 5 March the portal is asked
    // from 3 March 0:00 to 6 March 0:00, which takes in the whole of the 5th.
    std::vector<RezerwacjaZNL> lista = RezerwacjeZJson(znl_.GetDoctorbookings(adres, DateOf(od), DateOf(koniec) + 1));
    lista.erase(std::remove_if(lista.begin(), lista.end(), [](const RezerwacjaZNL& r) { return r.Status != "booked"; }),
                lista.end());
    // The rows are appended in this order. The stable sort keeps bookings with the same start in
    // the order the portal sent them.
    std::stable_sort(lista.begin(), lista.end(),
                     [](const RezerwacjaZNL& a, const RezerwacjaZNL& b) { return a.Start < b.Start; });
    for (const RezerwacjaZNL& r : lista)
        UzupelnijRezerwacje(r, parametry);
    Rezerwacje.First();
}

// Adds one row: the local order is looked up by the portal's booking id, the value
// PodlaczRezerwacje stores in ZNANYLEKARZ. Only a booking without an order has its patient
// searched by PESEL and its collisions counted; otherwise patient and state come from the order.
void TdmDaneLekarzaZNL::UzupelnijRezerwacje(const RezerwacjaZNL& r, const TQelParamList& parametry)
{
    std::int64_t zlecenie = 0, pacjent = 0;
    std::string stan, anulowano, uwagi;
    int status = 0;
    query_.QuickExecSQL("SELECT FIRST 1 KLUCZ, PACJENT, STAN, ANULOWANO FROM ZLECENIA WHERE ZNANYLEKARZ = ?", {},
                        {Variant(r.Id)});
    // Kept in a variable because query_ is closed here and then used again by the look-ups below.
    const bool jest = !query_.IsEmpty();
    if (jest) {
        zlecenie = query_.FieldByName("KLUCZ").AsInteger();
        pacjent = query_.FieldByName("PACJENT").AsInteger();
        stan = Trim(query_.FieldByName("STAN").AsString());
        anulowano = Trim(query_.FieldByName("ANULOWANO").AsString());
    }
    query_.Close();
    if (!jest) {
        uwagi = "Brak rezerwacji w systemie";
        // A booking without an order is treated as if it had state "D", the state
        // PodlaczRezerwacje gives a new order, so the choice of the description below works for
        // both.
        stan = "D";
        if (!r.Pesel.empty()) {
            bool dopisany = false;
            std::string blad;
            // There are three outcomes: a patient found adds no remark, one just made is noted,
            // and a failure gives 0 with its reason among the remarks. A failure does not stop the
            // listing of the other bookings.
            pacjent = PacjentWgPesel(r, dopisany, blad);
            if (dopisany)
                uwagi += ", dopisano pacjenta do systemu";
            else if (!blad.empty())
                uwagi += ", " + blad;
        } else {
            // The patient stays 0 here; when the booking is linked, PodlaczRezerwacje puts the
            // placeholder in its place.
            uwagi += ", niezidentyfikowany pacjent";
        }
        // Counts the doctor's uncancelled orders in state "D" at whatever unit, starting less than
        // a minute from this booking: for 10:00 an order at 10:00:30 collides, one at 10:05 does
        // not. It is asked only when the booking has no order, as its own order would otherwise be
        // counted.
        const Variant kolizje =
            FirstValue(query_,
                       "SELECT COUNT(*) FROM ZLECENIA WHERE DO_KOGO = ? AND STAN = 'D' "
                       "AND (ANULOWANO IS NULL OR ANULOWANO <> 'T') AND NA_KIEDY > ? AND NA_KIEDY < ?",
                       {Variant(klucz_), Variant::FromDateTime(r.Start - kMinuta),
                        Variant::FromDateTime(r.Start + kMinuta)});
        if (!kolizje.IsNull() && kolizje.AsInteger() > 0) {
            uwagi += ", kolizja z innymi rezerwacjami";
            status = 1;
        }
    }
    std::string opis;
    // The order of the tests matters: a cancelled order of last week reads "anulowano", not "nie
    // zrealizowane". The second test compares with today's midnight, so a booking for 8:00 today
    // is not yet overdue at noon.
    if (stan == "D" && anulowano == "T")
        opis = "anulowano";
    else if (stan == "D" && r.Start < Today())
        opis = "nie zrealizowane";
    else
        opis = parametry.ReadAsString("StanZlecenia", stan, "");
    // An order found above leaves the remarks empty, so they may start with this text; Dopisz
    // handles both cases.
    if (pacjent == -1)
        uwagi = Dopisz(uwagi, "sztuczny pacjent");

    Rezerwacje.Append();
    Rezerwacje.FieldByName("ZNL_id").SetAsInteger(r.Id);
    Rezerwacje.FieldByName("ZNL_Status").SetAsString(LeftChars(r.Status, 20));
    Rezerwacje.FieldByName("Data").SetAsDateTime(r.Data);
    Rezerwacje.FieldByName("Start").SetAsDateTime(r.Start);
    Rezerwacje.FieldByName("Koniec").SetAsDateTime(r.Koniec);
    Rezerwacje.FieldByName("Dzien").SetAsString(DzienTygodnia(parametry, r.Start));
    Rezerwacje.FieldByName("Godz").SetAsString(FormatDateTime("hh:nn", r.Start));
    Rezerwacje.FieldByName("Pesel").SetAsString(LeftChars(r.Pesel, 15));
    Rezerwacje.FieldByName("Nazwisko").SetAsString(LeftChars(r.Nazwisko, 50));
    Rezerwacje.FieldByName("Imie").SetAsString(LeftChars(r.Imie, 30));
    Rezerwacje.FieldByName("NazwImie").SetAsString(LeftChars(r.Nazwisko + " " + r.Imie, 60));
    Rezerwacje.FieldByName("Mail").SetAsString(LeftChars(r.Mail, 100));
    Rezerwacje.FieldByName("Telefon").SetAsString(r.Telefon);
    Rezerwacje.FieldByName("Zlecenie").SetAsInteger(zlecenie);
    Rezerwacje.FieldByName("Pacjent").SetAsInteger(pacjent);
    // 0 means no local patient, so no name is looked up. The placeholder -1 has a row of its own
    // and is read like any other patient.
    Rezerwacje.FieldByName("NazwImieWBazie").SetAsString(LeftChars(pacjent != 0 ? PacjentWBazie(pacjent) : std::string(), 60));
    Rezerwacje.FieldByName("Stan").SetAsString(stan);
    Rezerwacje.FieldByName("OpisStanu").SetAsString(LeftChars(opis, 25));
    Rezerwacje.FieldByName("Status").SetAsInteger(status);
    Rezerwacje.FieldByName("Bledy").SetAsString(LeftChars(uwagi, 200));
    Rezerwacje.Post();
}

// Gives "surname name (PESEL)", without the brackets when no PESEL is stored, and an empty text
// when no patient has the key. It uses the shared query_, so a caller must have read what it needs
// from it beforehand.
std::string TdmDaneLekarzaZNL::PacjentWBazie(std::int64_t pacjent)
{
    query_.QuickExecSQL("SELECT NAZWISKO, IMIE, PESEL FROM PACJENCI WHERE KLUCZ = ?", {}, {Variant(pacjent)});
    std::string wynik;
    if (!query_.IsEmpty()) {
        wynik = Trim(query_.FieldByName("NAZWISKO").AsString()) + " " + Trim(query_.FieldByName("IMIE").AsString());
        const std::string pesel = Trim(query_.FieldByName("PESEL").AsString());
        if (!pesel.empty())
            wynik += " (" + pesel + ")";
    }
    query_.Close();
    return wynik;
}

// No standard exception leaves this method: it becomes the text in blad and the result 0, which
// the listing shows as a remark. The PESEL must not be empty; the caller checks that.
std::int64_t TdmDaneLekarzaZNL::PacjentWgPesel(const RezerwacjaZNL& r, bool& dopisany, std::string& blad)
{
    std::int64_t klucz = 0;
    TdmPacjenci& p = *pacjenci_;
    try {
        system_.RunTransaction([&] {
            // Two workstations listing the same bookings: the second waits
            // here and then finds the patient the first one stored.
            LockResourceInTransaction(system_, "PACJENCI.PESEL." + r.Pesel);
            const Variant jest = FirstValue(query_, "SELECT FIRST 1 KLUCZ FROM PACJENCI WHERE PESEL = ?",
                                            {Variant(r.Pesel)});
            if (!jest.IsNull()) {
                klucz = jest.AsInteger();
                return;
            }
            p.SetKluczPacjenta(0);
            p.Pacjenci.FieldByName("NAZWISKO").SetAsString(r.Nazwisko);
            p.Pacjenci.FieldByName("IMIE").SetAsString(r.Imie);
            p.Pacjenci.FieldByName("PESEL").SetAsString(r.Pesel);
            // The sex is derived from the PESEL and left unset when none can be derived.
            const std::string plec = PlecZPeselu(r.Pesel);
            if (!plec.empty())
                p.Pacjenci.FieldByName("PLEC").SetAsString(plec);
            if (!r.Mail.empty())
                p.Pacjenci.FieldByName("ADRMAIL").SetAsString(r.Mail);
            p.PacjenciZapisz();
            // The key is read back after the patient is saved, and the phone is added only then,
            // still inside the same transaction.
            klucz = p.Pacjenci.FieldByName("KLUCZ").AsInteger();
            if (!r.Telefon.empty()) {
                // The phone list is attached on first need and then stays open for the next
                // patients.
                if (!p.TelefonyPacjenta.Active())
                    p.PodlaczTelefonyPacjenta();
                p.TelefonyPacjenta.Append();
                p.TelefonyPacjenta.FieldByName("TELEFON").SetAsString(r.Telefon);
                p.TelefonyPacjenta.FieldByName("OPIS").SetAsString("Ze Znanego Lekarza");
                p.TelefonyPacjenta.Post();
            }
            // Set as the last step, so it is not reported for a patient whose save or phone
            // raised.
            dopisany = true;
        });
    } catch (const std::exception& e) {
        // The patient module is shared by all bookings of the list, so an unfinished patient or
        // phone row is dropped here before the next booking uses it.
        p.PacjenciAnuluj();
        if (p.TelefonyPacjenta.Active() && Editing(p.TelefonyPacjenta))
            p.TelefonyPacjenta.Cancel();
        // The flag may already be true when the error comes later than the work above, for example
        // at the commit.
        dopisany = false;
        blad = e.what();
        return 0;
    }
    return klucz;
}

bool TdmDaneLekarzaZNL::JestRezerwacja() { return !Rezerwacje.IsEmpty(); }

// An empty list answers false, not true: without a booking there is nothing to link. The check
// comes first so that no field is read from an empty list.
bool TdmDaneLekarzaZNL::BrakZlecenia()
{
    return JestRezerwacja() && Rezerwacje.FieldByName("Zlecenie").AsInteger() == 0;
}

bool TdmDaneLekarzaZNL::SztucznyPacjent()
{
    // Covers both 0 (no patient) and -1 (the placeholder); real patients have positive keys.
    return JestRezerwacja() && Rezerwacje.FieldByName("Pacjent").AsInteger() <= 0;
}

// Looks at the start and the unit only; the order and the patient are answered by BrakZlecenia and
// SztucznyPacjent. A start today at 23:30 passes, tomorrow at 0:00 does not. A unit key of 0 is
// refused before the comparison, so it cannot match an address without a unit.
bool TdmDaneLekarzaZNL::DoPobrania(std::int64_t dozodor)
{
    return JestRezerwacja() && Rezerwacje.FieldByName("Start").AsDateTime() < Today() + 1 && dozodor > 0 &&
           ZakladBiezacy() == dozodor;
}

// To be called inside a transaction, as its lock belongs to one. The row is checked after the lock
// is taken, so a second workstation finds the row made by the first and does not insert the same
// key again.
std::int64_t TdmDaneLekarzaZNL::PacjentZastepczy()
{
    // One placeholder for every workstation: made once, under its lock.
    LockResourceInTransaction(system_, "PACJENCI.ZNANYLEKARZ");
    if (!RowExists(query_, "SELECT 1 FROM PACJENCI WHERE KLUCZ = -1"))
        query_.QuickExecSQL("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PLEC) VALUES (-1, ?, ?, ?)", {},
                            {Variant(std::string("Znany")), Variant(std::string("Lekarz")), Variant(std::string("M"))});
    query_.Close();
    return -1;
}

// Works in two parts: the first writes the stay and the order, the second updates the list's row
// after the commit. With no current booking the result is 0. Inside a caller's transaction the
// returned key is not committed yet.
std::int64_t TdmDaneLekarzaZNL::PodlaczRezerwacje()
{
    if (!JestRezerwacja())
        return 0;
    // A booking that already shows an order is returned untouched, which lets PrzypiszPacjenta
    // call this method without asking first.
    const std::int64_t dotychczas = Rezerwacje.FieldByName("Zlecenie").AsInteger();
    if (dotychczas > 0)
        return dotychczas;
    const std::int64_t zaklad = ZakladBiezacy();
    const std::string grupa = Dozodory.FieldByName("Grupa").AsString();
    const TDateTime start = Rezerwacje.FieldByName("Start").AsDateTime();
    // Remembered by value, because by the time of the commit another row may be current or the
    // list read anew; NaRezerwacji finds the row again by this id.
    const std::int64_t rezerwacja = Rezerwacje.FieldByName("ZNL_id").AsInteger();
    // The patient and the new order, read after the commit, which may come
    // after this call returns (the caller's transaction).
    struct Nowe {
        std::int64_t pacjent = 0, zlecenie = 0;
    };
    // Shared ownership keeps the values alive for the second function, which may run when this
    // method's own variables are gone. The first function runs within the call and can use
    // references.
    const auto nowe = std::make_shared<Nowe>();
    nowe->pacjent = Rezerwacje.FieldByName("Pacjent").AsInteger();
    std::int64_t& pacjent = nowe->pacjent;
    system_.RunTransaction(
        [&] {
            // Only a missing patient is replaced; a patient found by PESEL while listing, or the
            // placeholder already set, is kept.
            if (pacjent == 0)
                pacjent = PacjentZastepczy();
            // For a duty from 8:00 to 12:00, starts of 7:59:30 and 12:00:30 still fit and 12:05
            // does not. When several duties fit, the one that begins first is taken. The search
            // precedes the inserts, so without a duty neither a stay nor an order is written.
            const Variant dyzur = FirstValue(
                query_,
                "SELECT FIRST 1 KLUCZ FROM DYZUR WHERE OSOBA = ? AND ZAKLAD = ? AND DATA_OD <= ? AND DATA_DO >= ? "
                "ORDER BY DATA_OD",
                {Variant(klucz_), Variant(zaklad), Variant::FromDateTime(start + kMinuta),
                 Variant::FromDateTime(start - kMinuta)});
            if (dyzur.IsNull())
                throw Error("Brak odpowiedniego dyżuru w grafiku");
            // The stay comes before the order because the order's row carries the stay's key in
            // POBYT.
            const Variant pobyt = FirstValue(query_, "SELECT KLUCZ FROM DAJ_POBYT");
            if (pobyt.IsNull() || pobyt.AsInteger() <= 0)
                throw Error("Nie można pobrać klucza pobytu");
            query_.QuickExecSQL(
                "INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, UTWORZYL, UTWORZONO) VALUES (?, ?, ?, ?, ?)", {},
                {pobyt, Variant(pacjent), Variant(std::string("Z")), Variant(-pacjent), Variant::FromDateTime(Now())});
            query_.Close();
            const Variant zlecenie = FirstValue(query_, "SELECT KLUCZ FROM DAJ_ZLECENIE");
            if (zlecenie.IsNull() || zlecenie.AsInteger() <= 0)
                throw Error("Nie można pobrać klucza zlecenia");
            nowe->zlecenie = zlecenie.AsInteger();
            // The order's type follows the unit's group: "D" gives "G", "Z" gives "A", and
            // anything else, an empty group included, gives "B".
            const std::string typ = grupa == "D" ? "G" : grupa == "Z" ? "A" : "B";
            int rok = 0, miesiac = 0, dzien = 0;
            // ROK and MIESIAC are those of the day of linking, not of the visit: a booking for 3
            // February linked on 30 January gets month 1. The visit's time goes to NA_KIEDY and
            // the portal's booking date to DATA.
            DecodeDate(Today(), rok, miesiac, dzien);
            // Later listings depend on these values: ZNANYLEKARZ lets them find the order, while
            // DO_KOGO, STAN and NA_KIEDY make it count as a collision for other bookings. The
            // first name is cut to 20 characters here, shorter than the 30 of the list.
            query_.QuickExecSQL(
                "INSERT INTO ZLECENIA (KLUCZ, ZNANYLEKARZ, PACJENT, POBYT, ROK, MIESIAC, ZNL_NAZWISKO, ZNL_IMIE, "
                "ZNL_MAIL, ZNL_TELEFON, DATA, RODZAJ, TYP, STAN, WYK_ZAKLAD, DO_KOGO, NA_KIEDY, DYZUR) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {},
                {zlecenie, Variant(rezerwacja), Variant(pacjent), pobyt, Variant(static_cast<std::int64_t>(rok)),
                 Variant(static_cast<std::int64_t>(miesiac)),
                 Variant(LeftChars(Rezerwacje.FieldByName("Nazwisko").AsString(), 50)),
                 Variant(LeftChars(Rezerwacje.FieldByName("Imie").AsString(), 20)),
                 Variant(Rezerwacje.FieldByName("Mail").AsString()),
                 Variant(Rezerwacje.FieldByName("Telefon").AsString()),
                 Variant::FromDateTime(Rezerwacje.FieldByName("Data").AsDateTime()), Variant(std::string("J")),
                 Variant(typ), Variant(std::string("D")), Variant(zaklad), Variant(klucz_),
                 Variant::FromDateTime(start), dyzur});
            query_.Close();
        },
        [this, rezerwacja, nowe] {
            // The row shows the new order once it is stored; a patient found
            // by PESEL while listing stays shown as he is.
            if (!NaRezerwacji(rezerwacja))
                return;
            Rezerwacje.Edit();
            Rezerwacje.FieldByName("Zlecenie").SetAsInteger(nowe->zlecenie);
            // Writes the same name and remark that a fresh listing would show for the placeholder,
            // without another query.
            if (nowe->pacjent == -1) {
                Rezerwacje.FieldByName("Pacjent").SetAsInteger(-1);
                Rezerwacje.FieldByName("NazwImieWBazie").SetAsString("Znany Lekarz");
                Rezerwacje.FieldByName("Bledy").SetAsString("sztuczny pacjent");
            } else {
                // The remarks made while listing, such as the missing order, no longer apply once
                // the order is stored.
                Rezerwacje.FieldByName("Bledy").SetAsString("");
            }
            Rezerwacje.Post();
        });
    return nowe->zlecenie;
}

// Tries the current row first, so that the cursor moves only when it has to. When the booking is
// not found, the cursor is left at the end of the list.
bool TdmDaneLekarzaZNL::NaRezerwacji(std::int64_t rezerwacja)
{
    if (Rezerwacje.IsEmpty())
        return false;
    if (Rezerwacje.FieldByName("ZNL_id").AsInteger() == rezerwacja)
        return true;
    for (Rezerwacje.First(); !Rezerwacje.Eof(); Rezerwacje.Next())
        if (Rezerwacje.FieldByName("ZNL_id").AsInteger() == rezerwacja)
            return true;
    return false;
}

// Links and assigns in one transaction, so the order and its patient are stored together. Keys of
// 0 or less are ignored, so the placeholder cannot be assigned this way.
void TdmDaneLekarzaZNL::PrzypiszPacjenta(std::int64_t pacjent)
{
    if (!JestRezerwacja() || pacjent <= 0)
        return;
    const std::int64_t rezerwacja = Rezerwacje.FieldByName("ZNL_id").AsInteger();
    system_.RunTransaction(
        [&] {
            // Refused when another workstation gave the order its patient
            // meanwhile.
            TdmZlecenia::PrzypiszPacjentaRezerwacji(system_, PodlaczRezerwacje(), pacjent);
        },
        [this, rezerwacja, pacjent] {
            if (!NaRezerwacji(rezerwacja))
                return;
            // Read before the row is put into editing, so a failing query does not leave the row
            // half edited.
            const std::string nazwa = PacjentWBazie(pacjent);
            Rezerwacje.Edit();
            Rezerwacje.FieldByName("Pacjent").SetAsInteger(pacjent);
            Rezerwacje.FieldByName("NazwImieWBazie").SetAsString(nazwa);
            Rezerwacje.FieldByName("Bledy").SetAsString("");
            Rezerwacje.Post();
        });
}

} // namespace qel::booking
