// Visits booked and cancelled by patients in the portal on the duties the
// clinic published there. A booking claims the slot through the database's
// booking procedure and writes an ordinary order; when the duty is also
// offered in the outside booking portal the slot is blocked or freed there
// too and the registration desk gets a note. Everything a handler writes is
// one unit: a failing step rolls back the stay, the slot's placeholder row
// and the order together.
#include "TdmTeleSerwer.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelModuleWork.h"
#include "QelText.h"
#include "TeleJsonPola.h"
#include "dSystem.h"
#include "dZlecenia.h"

#include <cmath>

namespace qel::portal {

namespace {

constexpr const char* kTerminZajety = "Przepraszamy, termin został juz zarezerwowany przez kogoś innego";
// The booking procedure's search window around the visit time.
constexpr double kOknoRezerwacji = 299.0 / 86400.0;

// A klucz of 0 means that no doctor was found, which Rezerwuj refuses.
struct Lekarz {
    std::int64_t klucz = 0;
    std::string prawa, nazwisko, imie;
};

// The patient's reply keys that every answer of a visit action starts with.
TeleJson PoczatekOdpowiedzi(const TeleJson& info)
{
    // The numbers are echoed as decimal texts, so the portal can match an answer, good or bad, to
    // its request.
    TeleJson o = TeleJson::object();
    for (const char* k : {"kluczdyzuru", "lpdyzuru", "rezerwacja"})
        o[k] = std::to_string(CalkowitaPola(info, k));
    return o;
}

// Pairs of reszta replace those of the same name in poczatek. The first argument is taken by
// value, so the caller's own copy stays as it was and can still start an error answer.
TeleJson Polacz(TeleJson poczatek, const TeleJson& reszta)
{
    for (const auto& [k, v] : reszta.items())
        poczatek[k] = v;
    return poczatek;
}

} // namespace

// Writes the desk's note about the outside portal. The reason is appended only to the failure
// title and only when there is one, as in "title : reason". The patient's name is not an argument
// but the member NazwImiePacjenta, so it has to be set before the call.
void TdmTeleSerwer::NotatkaRejestracji(bool sukces, const std::string& tytulSukcesu, const std::string& tytulBledu,
                                       const std::string& blad, const std::string& lekarz, TDateTime naKiedy)
{
    const std::string pierwsza = sukces ? tytulSukcesu : tytulBledu + (blad.empty() ? "" : " : " + blad);
    const std::string tresc = pierwsza + "\n- Lekarz : " + lekarz + "\n- na kiedy : " +
                              FormatDateTime("dd-mm-yyyy HH:nn", naKiedy) + "\n- Pacjent : " + NazwImiePacjenta;
    const std::int64_t klucz = NowyKlucz("GET_UNIQUE_KEY_GEN");
    query_->QuickExecSQL("INSERT INTO KOMUNIKATY (KLUCZ, NADAWCA_PROGRAM, ODBIORCA_PROGRAM, UTWORZONY, "
                         "PIERWSZYZAMYKA, TYTUL, TRESC) VALUES (?, 'OBSŁUGA PORTALU', 'REJESTRACJA', ?, 'T', ?, ?)",
                         {}, {Variant(klucz), Variant::FromDateTime(Teraz()),
                              Variant(std::string(sukces ? "Komunikat ZL" : "Błąd ZL")), Variant(tresc)});
}

// Callers always get an object and need no null test: without a configured service a
// TdmZnanyLekarzNiedostepny is made on first need, kept in znlStandIn_ and reused.
qel::TdmZnanyLekarz& TdmTeleSerwer::ZnanyLekarz()
{
    if (srodowisko_.ZnanyLekarz)
        return *srodowisko_.ZnanyLekarz;
    if (!znlStandIn_)
        znlStandIn_ = std::make_unique<TdmZnanyLekarzNiedostepny>();
    return *znlStandIn_;
}

// Books one visit in a fixed order: the checks, today's stay, the slot, the outside portal, the
// order. A standard exception at any step is turned into OdpowiedzOdmowna and thrown, not
// returned, so that the caller sees a failure while the portal still gets its keys back.
TeleJson TdmTeleSerwer::Rezerwuj(const TeleJson& info)
{
    // Filled before the try block because the error answer at the end is built on it too.
    TeleJson odpowiedz = PoczatekOdpowiedzi(info);
    odpowiedz["video"] = TekstPola(info, "video");
    odpowiedz["link_video"] = TekstPola(info, "link_video");
    try {
        const std::int64_t dyzur = CalkowitaPola(info, "dyzurwfirmie");
        const std::int64_t jednorazowo = CalkowitaPola(info, "jednorazowo");
        const std::int64_t lpDyzuru = CalkowitaPola(info, "lpdyzuru");
        const std::string naKiedyTekst = TekstPola(info, "na_kiedy");
        // A time of 0 stands for a missing one and is refused together with a missing duty below.
        const TDateTime naKiedy = naKiedyTekst.empty() ? 0 : IsoToDateTime(naKiedyTekst, 0);
        // Has to run before KluczPacjenta is read, since that member names the patient for
        // everything that follows.
        SprawdzPacjenta(info);
        const std::int64_t pacjent = KluczPacjenta;

        Lekarz lekarz;
        const std::string symbol = Trim(TekstPola(info, "symbol"));
        query_->Close();
        query_->CommandText = "SELECT FIRST 1 KLUCZ, PRAWA, NAZWISKO, IMIE FROM OSOBY WHERE SYMBOL = ? ORDER BY KLUCZ";
        query_->Params = {Variant(symbol)};
        query_->Open();
        // An empty symbol is excluded here, otherwise a person stored with an empty SYMBOL could
        // be taken for the doctor.
        if (!symbol.empty() && !query_->Eof()) {
            lekarz.klucz = query_->FieldByName("KLUCZ").AsInteger();
            lekarz.prawa = query_->FieldByName("PRAWA").AsString();
            lekarz.nazwisko = Trim(query_->FieldByName("NAZWISKO").AsString());
            lekarz.imie = Trim(query_->FieldByName("IMIE").AsString());
        }
        query_->Close();
        if (lekarz.klucz <= 0)
            throw Error("Błędne dane lekarza");
        if (dyzur == 0 || naKiedy == 0)
            throw Error("Błedne dane dyżuru");
        // One reading of the clock serves the past-time test, the stay and the order, so their
        // stamps agree.
        const TDateTime teraz = Teraz();
        if (naKiedy < teraz)
            throw Error("Rezerwacja do tyłu nie jest możliwa");
        // A patient may hold one open order per duty. Only states D and W count, so a visit that
        // Anuluj set to R does not stop a new booking on the same duty.
        if (RowExists(*query_, "SELECT 1 FROM ZLECENIA WHERE PACJENT = ? AND DYZUR = ? AND STAN IN ('D', 'W')",
                      {Variant(pacjent), Variant(dyzur)}))
            throw Error("Jest już rezerwacja wizyty dla Pana/Pani na wskazany dyżur");

        // Today's stay of kind "T", made when there is none.
        const TDateTime dzisiaj = std::floor(teraz);
        // The range is half open: from today's midnight up to, but not including, tomorrow's. When
        // the day has several such stays, the earliest is used.
        const Variant jest = FirstValue(*query_,
                                        "SELECT FIRST 1 KLUCZ FROM POBYTY WHERE PACJENT = ? AND RODZAJ = 'T' "
                                        "AND ZGL_DATA >= ? AND ZGL_DATA < ? ORDER BY ZGL_DATA, KLUCZ",
                                        {Variant(pacjent), Variant::FromDateTime(dzisiaj),
                                         Variant::FromDateTime(dzisiaj + 1)});
        std::int64_t pobyt = jest.IsNull() ? 0 : jest.AsInteger();
        if (pobyt <= 0) {
            pobyt = NowyKlucz("DAJ_POBYT");
            // Stamped with the current time, the new stay falls into the range searched above, so
            // a second booking on the same day finds it. The author is the negated patient key:
            // patient 512 is written as -512, here and in the orders.
            query_->QuickExecSQL("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_DATA, UTWORZYL, UTWORZONO) "
                                 "VALUES (?, ?, 'T', ?, ?, ?)",
                                 {}, {Variant(pobyt), Variant(pacjent), Variant::FromDateTime(teraz), Variant(-pacjent),
                                      Variant::FromDateTime(teraz)});
        }

        // The slot, claimed by the database against competing bookings.
        std::int64_t miejsce = 0;
        // Up to three tries, ending at the first positive key. An exception counts as a try
        // without a result, so after the third the patient gets the same refusal whatever the
        // cause was. The window is 299 seconds each way: for a visit at 10:00 it runs from
        // 09:55:01 to 10:04:59 and leaves out a visit five minutes away.
        for (int proba = 0; proba < 3 && miejsce < 1; ++proba) {
            try {
                miejsce = FirstValue(*query_, "SELECT ZLECENIE FROM REZERWACJA_WIZYTY(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                                     {Variant(dyzur), Variant(pacjent), Variant(pobyt), Variant(lekarz.klucz),
                                      Variant::FromDateTime(naKiedy), Variant(jednorazowo),
                                      Variant::FromDateTime(naKiedy - kOknoRezerwacji),
                                      Variant::FromDateTime(naKiedy + kOknoRezerwacji), Variant(-pacjent),
                                      Variant::FromDateTime(teraz)})
                              .AsInteger();
            } catch (const std::exception&) {
                miejsce = 0;
            }
            query_->Close();
        }
        if (miejsce < 1)
            throw Error(kTerminZajety);

        query_->Close();
        // The left join keeps a duty that has no facility; its group is then empty and the order
        // below gets type B. A duty that is not found gives usluga 0, so the outside portal is not
        // called.
        query_->CommandText = "SELECT Z.GRUPA, D.ZAKLAD, D.ZNANYLEKARZ FROM DYZUR D "
                              "LEFT JOIN ZAKLADY Z ON Z.KLUCZ = D.ZAKLAD WHERE D.KLUCZ = ?";
        query_->Params = {Variant(dyzur)};
        query_->Open();
        const std::string grupa = query_->Eof() ? std::string() : Trim(query_->FieldByName("GRUPA").AsString());
        const std::int64_t zaklad = query_->Eof() ? 0 : query_->FieldByName("ZAKLAD").AsInteger();
        const std::int64_t usluga = query_->Eof() ? 0 : query_->FieldByName("ZNANYLEKARZ").AsInteger();
        query_->Close();

        // The outside booking portal: its failure only turns the note into
        // an error note. A booking made there is taken back when a later
        // step fails, so the slot is never held there for nothing.
        std::int64_t ksiazka = 0;
        if (usluga > 0) {
            std::string blad;
            try {
                // The dataset passed on is new and empty, so the outside booking carries none of
                // the patient's data.
                TQelClientDataSet bezPacjenta;
                ksiazka = ZnanyLekarz().NewDoctorBook(lekarz.klucz, zaklad, usluga, naKiedy, bezPacjenta, lekarz.prawa);
            } catch (const std::exception& e) {
                ksiazka = 0;
                blad = e.what();
            }
            NotatkaRejestracji(ksiazka != 0, "Zablokowano termin Znanego Lekarza po rejestracji w portalu",
                               "Błąd blokady terminu Znanego Lekarza po rejestracji w portalu", blad,
                               lekarz.nazwisko + " " + lekarz.imie, naKiedy);
        }
        std::int64_t zlecenie = 0;
        try {
            // The key is drawn inside the try block, because from here on each failure has to take
            // the outside booking back.
            zlecenie = NowyKlucz("DAJ_ZLECENIE");
            int rok = 0, miesiac = 0, dzien = 0;
            // ROK and MIESIAC follow the visit, not the day of booking: a visit booked in January
            // for February gets MIESIAC 2, while DATA holds the moment of booking.
            DecodeDate(naKiedy, rok, miesiac, dzien);
            const std::string typ = grupa == "D" ? "G" : grupa == "Z" ? "A" : "B";
            // Missing data is stored as NULL rather than 0 or an empty text. LP_DYZURU is kept
            // only for a booking of at most one place: with jednorazowo 2 and lpdyzuru 4 it is
            // NULL. WPORTALU takes the portal's own reservation number.
            query_->QuickExecSQL(
                "INSERT INTO ZLECENIA (KLUCZ, PACJENT, POBYT, ROK, MIESIAC, DATA, RODZAJ, TYP, PODTYP, STAN, "
                "WYK_ZAKLAD, DO_KOGO, NA_KIEDY, DYZUR, LP_DYZURU, WPORTALU, UWAGI, ZNANYLEKARZ, UTWORZYL, UTWORZONO) "
                "VALUES (?, ?, ?, ?, ?, ?, 'J', ?, ?, 'D', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {},
                {Variant(zlecenie), Variant(pacjent), Variant(pobyt), Variant(rok), Variant(miesiac),
                 Variant::FromDateTime(teraz), Variant(typ),
                 TekstPola(info, "video") == "T" ? Variant(1) : Variant(), zaklad > 0 ? Variant(zaklad) : Variant(),
                 Variant(lekarz.klucz), Variant::FromDateTime(naKiedy), Variant(dyzur),
                 jednorazowo <= 1 && lpDyzuru > 0 ? Variant(lpDyzuru) : Variant(),
                 Variant(CalkowitaPola(info, "rezerwacja")),
                 TekstPola(info, "uwagi").empty() ? Variant() : Variant(TekstPola(info, "uwagi")),
                 ksiazka > 0 ? Variant(ksiazka) : Variant(), Variant(-pacjent), Variant::FromDateTime(teraz)});
            // The row made by the booking procedure has held the slot until now. It goes only
            // after the real order is in, so the slot is not left without a row between the two
            // statements.
            query_->QuickExecSQL("DELETE FROM ZLECENIA WHERE KLUCZ = ?", {}, {Variant(miejsce)});
        } catch (...) {
            // A database rollback does not reach the outside portal, so its booking has to be
            // deleted by a call of its own.
            if (ksiazka > 0) {
                try {
                    ZnanyLekarz().DeleteDoctorBook(lekarz.klucz, zaklad, ksiazka, lekarz.prawa);
                } catch (const std::exception&) {
                    // The error of the booking itself is the one reported.
                }
            }
            throw;
        }
        // The portal sends this key back under the same name when the patient cancels; Anuluj
        // finds the order by it.
        odpowiedz["rezerwacjawfirmie"] = std::to_string(zlecenie);
        return Polacz(odpowiedz, OdpowiedzPoprawna("Wizyta została zarezerwowana"));
    } catch (const std::exception& e) {
        throw OdpowiedzOdmowna(Polacz(odpowiedz, OdpowiedzBledna(e.what())));
    }
}

// Cancels one order of the checked patient. The order is marked, not deleted, and the outside
// booking is freed afterwards.
TeleJson TdmTeleSerwer::Anuluj(const TeleJson& info)
{
    const TeleJson odpowiedz = PoczatekOdpowiedzi(info);
    try {
        SprawdzPacjenta(info);
        const std::int64_t pacjent = KluczPacjenta;
        const std::int64_t zlecenie = CalkowitaPola(info, "rezerwacjawfirmie");
        if (zlecenie < 1)
            throw Error("Błędne dane rezerwacji");
        // The outside booking's key and the doctor's data are read before the update, because the
        // update clears ZNANYLEKARZ. Both statements ask for the order and the patient together,
        // so knowing another patient's order number is not enough.
        query_->Close();
        query_->CommandText = "SELECT Z.ZNANYLEKARZ, Z.NA_KIEDY, Z.WYK_ZAKLAD, O.KLUCZ AS OSOBA, O.NAZWISKO, O.IMIE, "
                              "O.PRAWA FROM ZLECENIA Z LEFT JOIN OSOBY O ON O.KLUCZ = Z.DO_KOGO "
                              "WHERE Z.KLUCZ = ? AND Z.PACJENT = ?";
        query_->Params = {Variant(zlecenie), Variant(pacjent)};
        query_->Open();
        // With no matching order the values below are 0 or empty; the update then changes no row
        // and the outside portal is not called.
        const bool jest = !query_->Eof();
        const std::int64_t ksiazka = jest ? query_->FieldByName("ZNANYLEKARZ").AsInteger() : 0;
        const TDateTime naKiedy = jest ? query_->FieldByName("NA_KIEDY").AsDateTime() : 0;
        const std::int64_t zaklad = jest ? query_->FieldByName("WYK_ZAKLAD").AsInteger() : 0;
        const std::int64_t osoba = jest ? query_->FieldByName("OSOBA").AsInteger() : 0;
        const std::string lekarz = jest ? Trim(query_->FieldByName("NAZWISKO").AsString()) + " " +
                                              Trim(query_->FieldByName("IMIE").AsString())
                                        : std::string();
        const std::string prawa = jest ? query_->FieldByName("PRAWA").AsString() : std::string();
        query_->Close();
        // The order of another patient, or none, stays as it is.
        const TDateTime teraz = Teraz();
        query_->QuickExecSQL("UPDATE ZLECENIA SET WYK_DATA = ?, STAN = 'R', PRZYCZYNA_REZYGNACJI = '2', "
                             "ZNANYLEKARZ = NULL, ZMIENIANO = ?, ZMIENIAL = ? WHERE KLUCZ = ? AND PACJENT = ?",
                             {}, {Variant::FromDateTime(teraz), Variant::FromDateTime(teraz), Variant(-pacjent),
                                  Variant(zlecenie), Variant(pacjent)});
        if (ksiazka > 0) {
            // Starts as false so that an exception counts as a failure. When the call merely
            // returns false, blad stays empty and the note has the failure title without a reason.
            // Either way the cancellation stands.
            bool usunieta = false;
            std::string blad;
            try {
                usunieta = ZnanyLekarz().DeleteDoctorBook(osoba, zaklad, ksiazka, prawa);
            } catch (const std::exception& e) {
                blad = e.what();
            }
            NotatkaRejestracji(usunieta, "Odblokowano termin Znanego Lekarza po rezygnacji w portalu",
                               "Błąd odblokowania terminu Znanego Lekarza po rezygnacji w portalu", blad, lekarz,
                               naKiedy);
        }
        return Polacz(odpowiedz, OdpowiedzPoprawna("Wizyta została anulowana"));
    } catch (const OdpowiedzOdmowna&) {
        // A refusal that already carries its answer goes on unchanged instead of being wrapped a
        // second time.
        throw;
    } catch (const std::exception& e) {
        throw OdpowiedzOdmowna(Polacz(odpowiedz, OdpowiedzBledna(e.what())));
    }
}

TeleJson TdmTeleSerwer::RezerwacjaWizyty(const TeleJson& info)
{
    return Wykonaj([this](const TeleJson& i) { return Rezerwuj(i); }, info);
}

TeleJson TdmTeleSerwer::AnulowanieWizyty(const TeleJson& info)
{
    return Wykonaj([this](const TeleJson& i) { return Anuluj(i); }, info);
}

} // namespace qel::portal
