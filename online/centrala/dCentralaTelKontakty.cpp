// The callers of the current call and the notes of calls.
#include "dCentralaTel.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelFields.h"
#include "QelOpenData.h"
#include "QelText.h"

namespace qel {

namespace {

// The prefixed aliases (P_, O_, C_) are the names that the calculation handler in PolaKontaktow
// reads, so renaming one here means changing it there too. The text ends after KONTAKTY K without
// joining POLACZENIA: callers add that join themselves, as LEFT or inner, and it has to be there
// because P's columns are already selected.
constexpr const char* kKolumnyKontaktow =
    "SELECT K.*, P.TELEFON_ZEWNETRZNY AS P_TELEFON, P.POCZATEK AS P_POCZATEK, P.KIERUNEK AS P_KIERUNEK, "
    "P.GRUPA AS P_GRUPA, P.TELEFON_WEWNETRZNY AS P_WEWNETRZNY, P.DLUGOSC AS P_DLUGOSC, O.NAZWISKO AS O_NAZWISKO, "
    "O.IMIE AS O_IMIE, PA.NAZWISKO AS C_NAZWISKO, PA.IMIE AS C_IMIE, PA.PESEL AS C_PESEL, PA.NUMER AS C_NUMER, "
    "PA.ADRKODPOCZTOWY AS C_KOD, PA.ADRMIEJSCOWOSC AS C_MIEJSCOWOSC, PA.ADRULICA AS C_ULICA, PA.ADRDOM AS C_DOM, "
    "PA.ADRLOKAL AS C_LOKAL FROM KONTAKTY K ";
// The test for type 'C' sits in the join and not in a WHERE, so a note about something else than a
// patient keeps its row and merely has null C_ columns.
constexpr const char* kZlaczeniaKontaktow =
    "LEFT JOIN OSOBY O ON O.KLUCZ = K.UTWORZYL "
    "LEFT JOIN PACJENCI PA ON K.TYPDOTYCZY = 'C' AND PA.KLUCZ = K.DOTYCZY ";

// The outer Trim takes away the blank left over when one part is empty: "" and "Jan" give "Jan",
// and two empty parts give an empty text.
std::string NazwiskoImie(const std::string& nazwisko, const std::string& imie)
{
    return Trim(Trim(nazwisko) + " " + Trim(imie));
}

// Joins the parts that are not blank with single blanks. For example "00950", "Warszawa",
// "Prosta", "5" and "2" give "00-950 Warszawa Prosta 5 m. 2".
std::string AdresCzesci(std::string kod, const std::string& miejscowosc, const std::string& ulica,
                        const std::string& dom, const std::string& lokal)
{
    std::string adres;
    auto dodaj = [&adres](const std::string& czesc) {
        const std::string t = Trim(czesc);
        if (!t.empty())
            adres += (adres.empty() ? "" : " ") + t;
    };
    kod = Trim(kod);
    // Exactly five digits get the dash after the second one. A code already written as "00-950"
    // has six characters and passes unchanged.
    if (kod.size() == 5 && kod.find_first_not_of("0123456789") == std::string::npos)
        kod = kod.substr(0, 2) + "-" + kod.substr(2);
    // A code that is nothing but a dash counts as no code, so the address does not begin with it.
    if (kod == "-")
        kod.clear();
    dodaj(kod);
    dodaj(miejscowosc);
    dodaj(ulica);
    dodaj(dom);
    // Tested before the prefix is added, since "m. " is not blank and dodaj would accept it
    // without a flat number.
    if (!Trim(lokal).empty())
        dodaj("m. " + Trim(lokal));
    return adres;
}

} // namespace

// Adds the calculated fields to Kontakty and sets the handler that fills them for a row from the
// joined columns. The field names are what grids and edits bind to, as TdlgKontakty does with
// "Czas" or "Dlugosc".
void TdmCentralaTel::PolaKontaktow()
{
    struct Pole {
        const char* nazwa;
        TFieldType typ;
        int rozmiar;
    };
    const Pole pola[] = {{"Telefon", TFieldType::ftString, 15},      {"Czas", TFieldType::ftDateTime, 0},
                         {"Data", TFieldType::ftDateTime, 0},        {"Kierunek", TFieldType::ftString, 1},
                         {"Grupa", TFieldType::ftString, 15},        {"TELEFON_WEWNETRZNY", TFieldType::ftString, 15},
                         {"OpisKierunku", TFieldType::ftString, 15}, {"Minuty", TFieldType::ftFloat, 0},
                         {"Dlugosc", TFieldType::ftString, 10},      {"Rozmowca", TFieldType::ftString, 80},
                         {"NazwImie", TFieldType::ftString, 50},     {"Adres", TFieldType::ftString, 100},
                         {"NazwImieAdres", TFieldType::ftString, 150}, {"Pesel", TFieldType::ftString, 15},
                         {"Numer", TFieldType::ftString, 15},        {"OpisGrupowania", TFieldType::ftString, 150},
                         {"Jedynka", TFieldType::ftInteger, 0}};
    for (const Pole& p : pola)
        Kontakty.AddField(p.nazwa, p.typ, p.rozmiar, TFieldKind::fkCalculated);
    Kontakty.FieldDefByName("Czas").DisplayFormat = "dd-mm-yyyy hh:nn:ss";
    // The handler reads grupowanie_ at the time of the calculation, not at the time it is set, so
    // OtworzKontakty has to store the grouping before it opens the rows.
    Kontakty.OnCalcFields = [this](TQelFields& f) {
        auto tekst = [&f](const char* n) { return Trim(f.TextOf(n)); };
        const std::string telefon = tekst("P_TELEFON");
        f.FieldByName("Telefon").SetAsString(telefon.empty() ? "???" : telefon);
        const Variant& poczatek = f.FieldByName("P_POCZATEK").Value();
        if (!poczatek.IsNull()) {
            f.FieldByName("Czas").SetAsDateTime(poczatek.AsDateTime());
            f.FieldByName("Data").SetAsDateTime(DateOf(poczatek.AsDateTime()));
        }
        const std::string kierunek = tekst("P_KIERUNEK");
        f.FieldByName("Kierunek").SetAsString(kierunek);
        f.FieldByName("Grupa").SetAsString(tekst("P_GRUPA"));
        f.FieldByName("TELEFON_WEWNETRZNY").SetAsString(tekst("P_WEWNETRZNY"));
        // Just "I" reads as incoming; every other value, an empty one too, gets the outgoing text.
        f.FieldByName("OpisKierunku").SetAsString(kierunek == "I" ? "Przychodzące" : "Wychodzące");
        const Variant& dl = f.FieldByName("P_DLUGOSC").Value();
        // A null length counts as 0 seconds, so both the minutes and the length text are still
        // computed.
        const std::int64_t sekundy = dl.IsNull() ? 0 : dl.AsInteger();
        f.FieldByName("Minuty").SetAsFloat(MinutyRozmowy(sekundy));
        f.FieldByName("Dlugosc").SetAsString(DlugoscRozmowy(sekundy));
        const std::string rozmowca = NazwiskoImie(f.TextOf("O_NAZWISKO"), f.TextOf("O_IMIE"));
        f.FieldByName("Rozmowca").SetAsString(rozmowca);
        std::string nazwa, adres;
        // For any other subject the name and address stay empty texts, while Pesel and Numer are
        // not set at all.
        if (tekst("TYPDOTYCZY") == "C") {
            nazwa = NazwiskoImie(f.TextOf("C_NAZWISKO"), f.TextOf("C_IMIE"));
            adres = AdresCzesci(f.TextOf("C_KOD"), f.TextOf("C_MIEJSCOWOSC"), f.TextOf("C_ULICA"),
                                f.TextOf("C_DOM"), f.TextOf("C_LOKAL"));
            f.FieldByName("Pesel").SetAsString(tekst("C_PESEL"));
            f.FieldByName("Numer").SetAsString(tekst("C_NUMER"));
        }
        // The comma appears when both sides are there: "Kowalski Jan" alone stays as it is, with
        // an address it becomes "Kowalski Jan, 00-950 Warszawa".
        const std::string nazwaAdres = nazwa + (!nazwa.empty() && !adres.empty() ? ", " : "") + adres;
        f.FieldByName("NazwImie").SetAsString(nazwa);
        f.FieldByName("Adres").SetAsString(adres);
        f.FieldByName("NazwImieAdres").SetAsString(nazwaAdres);
        std::string opis;
        // The heading of the row's group goes with the sort order chosen in OtworzKontakty: 0 the
        // day of the call, 1 the person who wrote the note, 2 the patient with address. Any other
        // grouping, or a null start under 0, leaves it empty.
        if (grupowanie_ == 0 && !poczatek.IsNull())
            opis = FormatDateTime(FormatDaty, DateOf(poczatek.AsDateTime()));
        else if (grupowanie_ == 1)
            opis = rozmowca;
        else if (grupowanie_ == 2)
            opis = nazwaAdres;
        f.FieldByName("OpisGrupowania").SetAsString(opis);
        // A constant 1 in each row, so that a sum over the field equals the number of rows.
        f.FieldByName("Jedynka").SetAsInteger(1);
    };
}

// Fills TelefonPacjenci with the patients that have this number and tells whether there is one.
// The number is looked up through IN and not a join, so a patient who has it stored twice still
// comes once.
bool TdmCentralaTel::WyszukajPacjentow(const std::string& ATelefon)
{
    TelefonPacjenci.Close();
    TelefonPacjenci.CommandText =
        "SELECT P.KLUCZ, P.NUMER, P.PESEL, P.NAZWISKO, P.IMIE, P.DRUGIEIMIE, P.ADRKODPOCZTOWY, P.ADRDOM, "
        "P.ADRLOKAL, P.ADRMIEJSCOWOSC, P.ADRULICA FROM PACJENCI P WHERE P.KLUCZ IN (SELECT T.DOTYCZY FROM TELEFONY T "
        "WHERE T.TYPDOTYCZY = 'C' AND T.TELEFON = CAST(? AS VARCHAR(100))) ORDER BY P.NAZWISKO, P.IMIE, P.KLUCZ";
    TelefonPacjenci.Params = {Variant(ATelefon)};
    TelefonPacjenci.Open();
    return !TelefonPacjenci.IsEmpty();
}

// Uses the same dataset and the same columns as the search by number, so readers of
// TelefonPacjenci need not know which of the two ran. The earlier result is lost.
bool TdmCentralaTel::WyszukajPacjenta(std::int64_t APacjent)
{
    TelefonPacjenci.Close();
    TelefonPacjenci.CommandText =
        "SELECT P.KLUCZ, P.NUMER, P.PESEL, P.NAZWISKO, P.IMIE, P.DRUGIEIMIE, P.ADRKODPOCZTOWY, P.ADRDOM, "
        "P.ADRLOKAL, P.ADRMIEJSCOWOSC, P.ADRULICA FROM PACJENCI P WHERE P.KLUCZ = ?";
    TelefonPacjenci.Params = {Variant(APacjent)};
    TelefonPacjenci.Open();
    return !TelefonPacjenci.IsEmpty();
}

// The common way to open Kontakty. warunki holds the joins and the WHERE, in that order, and
// parametry one value for each question mark in it, in the same sequence. An earlier result is
// closed first.
void TdmCentralaTel::OtworzKontakty(const std::string& warunki, const std::vector<Variant>& parametry, int grupowanie)
{
    Kontakty.Close();
    // Must come before Open, because the calculation handler picks the group heading by it.
    grupowanie_ = grupowanie;
    Kontakty.GetQelDataSetCustomState().WriteAsInteger("CALCULATE", "GRUPOWANIE", grupowanie);
    std::string porzadek;
    // Rows of one group have to lie next to each other. The key after the names keeps two people
    // of the same name apart instead of mixing their calls. Any other grouping leaves the order to
    // the database.
    switch (grupowanie) {
    case 0: porzadek = " ORDER BY K.POLACZENIE, K.KLUCZ"; break;
    case 1: porzadek = " ORDER BY O.NAZWISKO, O.IMIE, O.KLUCZ, K.POLACZENIE, K.KLUCZ"; break;
    case 2: porzadek = " ORDER BY PA.NAZWISKO, PA.IMIE, PA.KLUCZ, K.POLACZENIE, K.KLUCZ"; break;
    default: break;
    }
    Kontakty.CommandText = std::string(kKolumnyKontaktow) + warunki + porzadek;
    Kontakty.Params = parametry;
    Kontakty.Open();
}

// The LEFT JOIN also lists a note whose call row is not there.
void TdmCentralaTel::KontaktyPolaczenia(std::int64_t APolaczenie)
{
    OtworzKontakty(std::string("LEFT JOIN POLACZENIA P ON P.KLUCZ = K.POLACZENIE ") + kZlaczeniaKontaktow +
                       "WHERE K.POLACZENIE = ?",
                   {Variant(APolaczenie)}, 0);
}

// The notes of one subject whatever their date, which is how TdlgKontakty gets the list of a
// patient.
void TdmCentralaTel::KontaktyPodmiotu(const std::string& ATyp, const std::string& ARodzaj,
                                      const std::string& ATypDotyczy, std::int64_t ADotyczy)
{
    OtworzKontakty(std::string("LEFT JOIN POLACZENIA P ON P.KLUCZ = K.POLACZENIE ") + kZlaczeniaKontaktow +
                       "WHERE K.TYP = ? AND K.RODZAJ = ? AND K.TYPDOTYCZY = ? AND K.DOTYCZY = ?",
                   {Variant(ATyp), Variant(ARodzaj), Variant(ATypDotyczy), Variant(ADotyczy)}, 0);
}

// Builds the filtered list from the named values of o. Each condition added to w puts its value
// into p in the same step; the two must stay in step, since the parameters are matched by
// position. The inner join fits here because the dates are tested on the call.
void TdmCentralaTel::KontaktyOtworz(TQelOpenDataObject& o)
{
    std::string w = std::string("JOIN POLACZENIA P ON P.KLUCZ = K.POLACZENIE ") + kZlaczeniaKontaktow +
                    "WHERE K.TYP = 'T' AND K.RODZAJ = 'R' AND P.POCZATEK >= ? AND P.POCZATEK < ?";
    // The range is half open: with 1 March as the last day the bound is 2 March 00:00, so a call
    // at 23:59:59 on 1 March is still in.
    std::vector<Variant> p{Variant::FromDateTime(DateOf(o.DateTimeOf("data_pocz"))),
                           Variant::FromDateTime(DateOf(o.DateTimeOf("data_kon")) + 1)};
    // Zero or a negative key means no filter, here and for the person below.
    if (const std::int64_t pacjent = o.IntOf("pacjent"); pacjent > 0) {
        w += " AND K.TYPDOTYCZY = 'C' AND K.DOTYCZY = ?";
        p.emplace_back(pacjent);
    }
    if (const std::int64_t rozmowca = o.IntOf("rozmowca"); rozmowca > 0) {
        w += " AND K.UTWORZYL = ?";
        p.emplace_back(rozmowca);
    }
    // The column names come from this fixed list and the typed text goes in as a parameter. The
    // cast gives that parameter a length of its own, independent of the column's.
    for (const auto& [nazwa, kolumna] : {std::pair<const char*, const char*>{"grupa", "P.GRUPA"},
                                         {"kierunek", "P.KIERUNEK"},
                                         {"numer_wewnetrzny", "P.TELEFON_WEWNETRZNY"}}) {
        const std::string v = o.TextOf(nazwa);
        if (!v.empty()) {
            w += std::string(" AND ") + kolumna + " = CAST(? AS VARCHAR(100))";
            p.emplace_back(v);
        }
    }
    OtworzKontakty(w, p, static_cast<int>(o.IntOf("grupowanie")));
}

// Writes the note of the last call for a patient. It does nothing when nobody is logged in, and
// throws when there is no last call or the call already has a note. Afterwards Kontakty holds the
// notes of that call and TelefonPacjenci the patient.
void TdmCentralaTel::DoKontaktow(const std::string& ARodzaj, std::int64_t APacjent, std::int64_t AKlucz_obcy)
{
    if (!FZalogowany)
        return;
    if (FOstatniePolaczenie == 0)
        throw Error(kCCBrakDanychPolaczenia);
    // One copy serves the check, the new row and the reading afterwards, so all three speak of the
    // same call.
    const std::int64_t polaczenie = FOstatniePolaczenie;
    // Another workstation may have noted the call meanwhile: asked of the
    // database, not of the rows read.
    if (work_.Exists("SELECT FIRST 1 1 FROM KONTAKTY WHERE POLACZENIE = ?", {Variant(polaczenie)}))
        throw Error(kCCKontaktIstnieje);
    // Taken before Kontakty is reopened: if no key can be had, the rows shown so far are still
    // there.
    const std::int64_t klucz = work_.NewKey("GET_UNIQUE_KEY_GEN", "Nie można nadać klucza opisowi kontaktu");
    // Opens the dataset on this call, so that the new row has its columns to go into.
    KontaktyPolaczenia(polaczenie);
    Kontakty.Append();
    Kontakty.FieldByName("KLUCZ").SetAsInteger(klucz);
    Kontakty.FieldByName("TYP").SetAsString("T");
    Kontakty.FieldByName("POLACZENIE").SetAsInteger(polaczenie);
    Kontakty.FieldByName("TYPDOTYCZY").SetAsString("C");
    Kontakty.FieldByName("DOTYCZY").SetAsInteger(APacjent);
    Kontakty.FieldByName("RODZAJ").SetAsString(ARodzaj);
    Kontakty.FieldByName("KLUCZ_OBCY").SetAsInteger(AKlucz_obcy);
    // The author of the note: the person logged in at the workstation.
    if (srodowisko_.Uzytkownik)
        Kontakty.FieldByName("UTWORZYL").SetAsInteger(srodowisko_.Uzytkownik());
    Kontakty.FieldByName("UTWORZONO").SetAsDateTime(CzasSerwera());
    // Cancel leaves no half-made row behind that a later KontaktyZapisz would try to save; the
    // caller still gets the error.
    try {
        KontaktyZapisz();
    } catch (...) {
        Kontakty.Cancel();
        throw;
    }
    // Read again because the appended row was given K's own columns alone; the joined call, person
    // and patient come from the select.
    KontaktyPolaczenia(polaczenie);
    FJestPacjent = WyszukajPacjenta(APacjent);
}

// Does nothing on a closed or unchanged dataset. The change count matters for changes already
// posted, when the state is no longer edit or insert.
void TdmCentralaTel::KontaktyZapisz()
{
    if (!Kontakty.Active())
        return;
    if (Kontakty.State() == TDataSetState::dsEdit || Kontakty.State() == TDataSetState::dsInsert ||
        Kontakty.ChangeCount() > 0)
        work_.SaveRow(Kontakty);
}

// Drops just the row being edited or inserted; changes already posted are not touched here.
void TdmCentralaTel::KontaktyAnuluj()
{
    if (Kontakty.Active() && (Kontakty.State() == TDataSetState::dsEdit || Kontakty.State() == TDataSetState::dsInsert))
        Kontakty.Cancel();
}

} // namespace qel
