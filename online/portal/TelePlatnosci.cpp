// Patients' payments through the portal: the payments the portal reports
// (prepayments of booked visits among them), a payment created for a line
// of a sales invoice, the price lists, discounts, payment orders and
// cancellations the e-payments dialog asks for, and the choice of the
// portal branch a payment is for. Every payment the clinic knows of is one
// row of ERozliczenia keyed by the portal's payment key.
#include "TdmTeleSerwer.h"

#include "QelClientDataSet.h"
#include "QelCodePages.h"
#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelModuleWork.h"
#include "QelText.h"
#include "TeleJsonPola.h"
#include "dSystem.h"

#include <cstdlib>
#include <utility>
#include <vector>

namespace qel::portal {

namespace {

constexpr const char* kBrakLogowania = "Brak danych logowania portalu";

// A number of the info: a JSON number or a decimal text; 0 otherwise.
double LiczbaPola(const TeleJson& o, const char* nazwa)
{
    // An absent pair, a null or any kind other than a number or a string gives 0, so the result
    // alone does not tell a missing amount from a zero one. The wartosc lambda in Zaplata
    // therefore tests for the pair before it asks for the number.
    const auto it = o.find(nazwa);
    if (it == o.end())
        return 0;
    if (it->is_number())
        return it->get<double>();
    if (it->is_string()) {
        const std::string t = Trim(it->get<std::string>());
        char* koniec = nullptr;
        const double v = std::strtod(t.c_str(), &koniec);
        // The whole text has to be consumed: "12.5" gives 12.5, while "12.5 zl" stops at the space
        // and gives 0 instead of a partly read amount.
        return koniec && *koniec == '\0' && !t.empty() ? v : 0;
    }
    return 0;
}

// The info's pairs that reach a payment row are only its own data, by
// name: never its link to another record or anything else.
enum class Rodzaj { Tekst, Calkowita, Liczba };

} // namespace

// Files one payment reported by the portal. The portal's key decides the path: a key already in
// EROZLICZENIA has only its MA replaced, so a repeated report makes no second row, and a new key
// is inserted with the data sent. This is also how a row made by UtworzeniePlatnosciPacjenta with
// MA 0 later gets its paid amount.
TeleJson TdmTeleSerwer::Zaplata(const TeleJson& info)
{
    const std::int64_t klucz = CalkowitaPola(info, "klucz");
    const std::int64_t pacjent = CalkowitaPola(info, "ident");
    const std::int64_t zaklad = CalkowitaPola(info, "z_ident");
    const std::int64_t zlecenie = CalkowitaPola(info, "r_ident");
    std::string sposob = Trim(TekstPola(info, "sposob_platnosci"));
    if (sposob.empty())
        sposob = "I";
    const double ma = LiczbaPola(info, "ma");
    const std::string symbol = Trim(TekstPola(info, "symbol"));
    // OSOBA stays 0 when no symbol came or nobody carries it; among several persons with one
    // symbol the lowest KLUCZ is taken.
    std::int64_t osoba = 0;
    if (!symbol.empty()) {
        const Variant o =
            FirstValue(*query_, "SELECT FIRST 1 KLUCZ FROM OSOBY WHERE SYMBOL = ? ORDER BY KLUCZ", {Variant(symbol)});
        osoba = o.IsNull() ? 0 : o.AsInteger();
    }
    // Stands before the first write, so a refused report leaves no row behind.
    if (pacjent == 0 || klucz == 0)
        throw Error("Błędne dane zapłaty");
    if (RowExists(*query_, "SELECT 1 FROM EROZLICZENIA WHERE KLUCZ = ?", {Variant(klucz)})) {
        query_->QuickExecSQL("UPDATE EROZLICZENIA SET MA = ? WHERE KLUCZ = ?", {}, {Variant(ma), Variant(klucz)});
        return OdpowiedzPoprawna("Przedpłata została zarejestrowana");
    }
    // The payment's own data from the info's pairs of the same names.
    auto wartosc = [&info](const char* nazwa, Rodzaj rodzaj) -> Variant {
        // An absent pair is stored as NULL, which keeps it apart from a 0 or an empty text that
        // was really sent.
        if (!info.contains(nazwa))
            return Variant();
        if (rodzaj == Rodzaj::Tekst)
            return Variant(TekstPola(info, nazwa));
        if (rodzaj == Rodzaj::Calkowita)
            return Variant(CalkowitaPola(info, nazwa));
        return Variant(LiczbaPola(info, nazwa));
    };
    const std::string dzialanie = Trim(TekstPola(info, "dzialanie"));
    // This flag decides two things: whether r_ident is stored as INNYKLUCZ, and whether that order
    // gets its PRZEDPLATA. For another action INNYKLUCZ is NULL and ZLECENIA is not touched.
    const bool przedplata = dzialanie == "CF_PWT";
    // Values are matched by position, so a new column needs its question mark and its value at the
    // same place in all three lists.
    query_->QuickExecSQL(
        "INSERT INTO EROZLICZENIA (KLUCZ, PACJENT, OSOBA, ZAKLAD, CZAS, SPOSOB, MA, INNYKLUCZ, DZIALANIE, TYP, ROK, "
        "MIESIAC, ID_CENNIK, ID_CENA, NAZWA_CENY, ILOSC, WINIEN, RABAT) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {},
        {Variant(klucz), Variant(pacjent), Variant(osoba), Variant(zaklad), Variant::FromDateTime(Teraz()),
         Variant(sposob), Variant(ma), przedplata ? Variant(zlecenie) : Variant(),
         wartosc("dzialanie", Rodzaj::Tekst), wartosc("typ", Rodzaj::Tekst), wartosc("rok", Rodzaj::Calkowita),
         wartosc("miesiac", Rodzaj::Calkowita), wartosc("id_cennik", Rodzaj::Calkowita),
         wartosc("id_cena", Rodzaj::Calkowita), wartosc("nazwa_ceny", Rodzaj::Tekst),
         wartosc("ilosc", Rodzaj::Liczba), wartosc("winien", Rodzaj::Liczba), wartosc("rabat", Rodzaj::Liczba)});
    // A prepayment is set only on an order of the paying patient.
    if (przedplata)
        query_->QuickExecSQL("UPDATE ZLECENIA SET PRZEDPLATA = ?, ZMIENIANO = ?, ZMIENIAL = ? "
                             "WHERE KLUCZ = ? AND PACJENT = ?",
                             {}, {Variant(ma), Variant::FromDateTime(Teraz()), Variant(-pacjent), Variant(zlecenie),
                                  Variant(pacjent)});
    return OdpowiedzPoprawna("Przedpłata została zarejestrowana");
}

TeleJson TdmTeleSerwer::ZaplataPacjenta(const TeleJson& info)
{
    return Wykonaj([this](const TeleJson& i) { return Zaplata(i); }, info);
}

// Common path of the portal calls below. The login data is checked first, then the operation runs
// with the client that ZWlasnymKlientem hands over. An operation returning false becomes an
// exception, so true is the sole value returned and callers need not test it.
bool TdmTeleSerwer::Platnosc(const std::function<bool(TdmTeleClient&)>& operacja)
{
    if (!MaDaneLogowania())
        throw Error(kBrakLogowania);
    ZWlasnymKlientem(0, [&operacja](TdmTeleClient& klient) {
        // The client is reachable only inside this callback, so its error text is taken here.
        if (!operacja(klient))
            throw Error(klient.OstatniBlad());
    });
    return true;
}

// The portal is called before the database because it assigns the key under which the local row is
// stored; a refused call throws out of Platnosc and nothing is recorded.
bool TdmTeleSerwer::UtworzeniePlatnosciPacjenta(int AFilia, std::int64_t APacjent,
                                                TQelClientDataSet& ASpecyfikacjaFaktury)
{
    const std::int64_t cennik = FieldInt(ASpecyfikacjaFaktury, "cennik");
    const std::int64_t pozycja = FieldInt(ASpecyfikacjaFaktury, "pozycjacennika");
    const std::string nazwa = FieldText(ASpecyfikacjaFaktury, "NazwaPozCennika");
    const double ilosc = FieldNumber(ASpecyfikacjaFaktury, "ilosc");
    const double brutto = FieldNumber(ASpecyfikacjaFaktury, "brutto");
    TeleJson dane = {{"ident", std::to_string(APacjent)},
                     {"id_cennik", std::to_string(cennik)},
                     {"id_cena", std::to_string(pozycja)},
                     {"nazwa_ceny", nazwa},
                     {"ilosc", ilosc},
                     {"winien", brutto}};
    // Filled in by the client. A 0 left after an accepted call means that no key came back, and
    // without a key no row can be written.
    std::int64_t platnosc = 0;
    Platnosc([&](TdmTeleClient& k) { return k.UtworzeniePlatnosciPacjenta(AFilia, dane, platnosc); });
    if (platnosc == 0)
        throw Error("Błędna odpowiedź portalu");
    // Recorded only now that the portal holds the payment.
    int rok = 0, miesiac = 0, dzien = 0;
    DecodeDate(Teraz(), rok, miesiac, dzien);
    // The row starts as a debt: WINIEN holds the gross amount and MA is 0. A line of 150.00 is
    // thus 150 owed and 0 paid until Zaplata, meeting the same key, sets MA. ROK and MIESIAC come
    // from the clock, not from the invoice, and the name is cut to 60 characters here although the
    // portal was sent all of it.
    system_.RunAllOrNothing([&] {
        query_->QuickExecSQL("INSERT INTO EROZLICZENIA (KLUCZ, PACJENT, OSOBA, ZAKLAD, CZAS, ID_CENNIK, ID_CENA, "
                             "NAZWA_CENY, ROK, MIESIAC, TYP, DZIALANIE, INNYKLUCZ, ILOSC, WINIEN, MA) "
                             "VALUES (?, ?, 0, 0, ?, ?, ?, ?, ?, ?, 'J', 'CF_IND', 0, ?, ?, 0)",
                             {}, {Variant(platnosc), Variant(APacjent), Variant::FromDateTime(Teraz()),
                                  Variant(cennik), Variant(pozycja), Variant(LeftChars(nazwa, 60)), Variant(rok),
                                  Variant(miesiac), Variant(ilosc), Variant(brutto)});
    });
    return true;
}

bool TdmTeleSerwer::CennikiPacjentaDlaFirmy(std::int64_t APacjent, int AFilia, TeleJson& AOdpowiedz)
{
    // The reply comes back through the reference argument and is to be read only after a normal
    // return, since a refusal leaves as an exception.
    return Platnosc([&](TdmTeleClient& k) { return k.CennikiPacjentaDlaFirmy(APacjent, AFilia, AOdpowiedz); });
}

bool TdmTeleSerwer::RabatPacjentaDlaFirmy(std::int64_t APacjent, TeleJson& AData, double& ARabat)
{
    return Platnosc([&](TdmTeleClient& k) { return k.RabatPacjentaDlaFirmy(APacjent, AData, ARabat); });
}

bool TdmTeleSerwer::ZlecenieZaplatyPacjentaDlaFirmy(std::int64_t APacjent, TeleJson& AData, TeleJson& AOdpowiedz)
{
    return Platnosc([&](TdmTeleClient& k) { return k.ZlecenieZaplatyPacjentaDlaFirmy(APacjent, AData, AOdpowiedz); });
}

bool TdmTeleSerwer::AnulowanieZaplatyPacjentaDlaFirmy(std::int64_t APacjent, std::int64_t AKlucz)
{
    return Platnosc([&](TdmTeleClient& k) { return k.AnulowanieZaplatyPacjentaDlaFirmy(APacjent, AKlucz); });
}

// Returns the key of the chosen branch, or 0 for the company itself. Entries have the form
// key=name, for example "0=Przychodnia" followed by "3=Filia".
std::int64_t TdmTeleSerwer::WybierzFilieDlaPortalu(const std::string& ACaption)
{
    std::vector<std::string> pozycje;
    query_->Close();
    query_->CommandText = "SELECT KLUCZ, NAZWA FROM FILIE_DLA_PORTALU WHERE AKTYWNA = 'T' ORDER BY NAZWA, KLUCZ";
    query_->Params = {};
    query_->Open();
    for (query_->First(); !query_->Eof(); query_->Next())
        pozycje.push_back(std::to_string(query_->FieldByName("KLUCZ").AsInteger()) + "=" +
                          TranslateDOS852(Trim(query_->FieldByName("NAZWA").AsString()), false));
    query_->Close();
    // Tested before the company's own entry is added, because after that the list is never empty.
    // With no active branch there is nothing to choose and the user is not asked.
    if (pozycje.empty())
        return 0;
    const Variant firma = FirstValue(*query_, "SELECT NAZWA FROM FIRMY WHERE KLUCZ = ?", {Variant(srodowisko_.Firma)});
    // Put in front after the sorted read, so the company heads the list whatever its name is.
    pozycje.insert(pozycje.begin(), "0=" + TranslateDOS852(firma.IsNull() ? std::string() : Trim(firma.AsString()),
                                                            false));
    std::string wybrana;
    // A dialog that was not provided counts the same as one left without a choice: the action
    // ends, and the company is not assumed.
    if (!srodowisko_.WyborZListy || !srodowisko_.WyborZListy(pozycje, "0", ACaption, wybrana))
        throw SilentAbort();
    return TeleLiczba(wybrana);
}

} // namespace qel::portal
