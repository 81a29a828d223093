/*
 * Gathers what one staff member sees of the patients' portal: message series and their messages,
 * prescription orders, opinions and a patient's plan. Series, messages and orders are opened
 * straight from the database; opinions, order items and the plan are data sets in memory, filled
 * row by row. A plan item goes to the service through TdmTeleClient before it is posted or deleted
 * here, unless ladowanie_ says that the plan is only being loaded. The lookups share the one query
 * zapytanie_, so each must finish reading and close it before another statement uses it.
 */
#include "TdmTeleDane.h"

#include "QelDataSetJson.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelModuleWork.h"
#include "PodmiotyNazwy.h"
#include "QelText.h"
#include "TServerMethodsClient.h"
#include "dSystem.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace qel::portal {

namespace {

// A null gives empty text, so a calculated column stays blank and no date is asked of a value that
// has none.
std::string Pokaz(const char* format, const Variant& v)
{
    return v.IsNull() ? std::string() : FormatDateTime(format, v.AsDateTime());
}

// Shown dates of the plan.
constexpr const char* kData = "dd-mm-yyyy";

// Assigns OnCalcFields whole, so a second call on the same data set would drop the first handler.
// A set with two calculated fields needs one handler that fills both, as Zamowienia has.
void Wylicz(TQelClientDataSet& ds, const char* pole, std::function<void(TQelFields&)> wylicz)
{
    ds.AddField(pole, TFieldType::ftString, 25, TFieldKind::fkCalculated);
    ds.OnCalcFields = std::move(wylicz);
}

} // namespace

std::int64_t DzienKomunikatu(TDateTime t)
{
    return static_cast<std::int64_t>(std::floor(t));
}

TdmTeleDane::TdmTeleDane(TdmSystem& system, std::int64_t osoba, std::string nazwImie, std::function<TDateTime()> zegar)
    : system_(system), osoba_(osoba), nazwImie_(std::move(nazwImie)), zegar_(std::move(zegar))
{
    // Four providers: three for the data sets tied to tables and one for zapytanie_. Opinie,
    // PozycjeZamowienia and HarmonogramPac get none, because their rows are put in by code.
    // providers_ must have room for all four, as the copy does not check it.
    const std::vector<TQelSqlProvider*> p = system_.NewProviders(4);
    std::copy(p.begin(), p.end(), providers_);
    SerieKomPortalu.Name = "SerieKomPortalu";
    SerieKomPortalu.SetProvider(providers_[0]);
    SerieKomPortalu.UpdateTableName = "SERIE_KOM_PORTALU";
    KomPortalu.Name = "KomPortalu";
    KomPortalu.SetProvider(providers_[1]);
    KomPortalu.UpdateTableName = "KOMUNIKATY_PORTALU";
    Zamowienia.Name = "Zamowienia";
    Zamowienia.SetProvider(providers_[2]);
    // The same table as KomPortalu: orders are its rows with RODZAJ 'RCP', picked by the SELECT in
    // ZamowieniaReceptOtwarcie.
    Zamowienia.UpdateTableName = "KOMUNIKATY_PORTALU";
    Opinie.Name = "Opinie";
    zapytanie_.Name = "TeleDaneZapytanie";
    zapytanie_.SetProvider(providers_[3]);
    HarmonogramPac.Name = "HarmonogramPac";

    Wylicz(SerieKomPortalu, "OpisUtworzony", [](TQelFields& f) {
        f.FieldByName("OpisUtworzony").SetAsString(Pokaz("dd-mm-yyyy", f.FieldByName("UTWORZONY").Value()));
    });
    Wylicz(KomPortalu, "OpisUtworzony", [](TQelFields& f) {
        f.FieldByName("OpisUtworzony").SetAsString(Pokaz("HH:nn", f.FieldByName("UTWORZONY").Value()));
    });
    // Added by hand because Wylicz adds only the field it is given; the handler below fills both
    // fields.
    Zamowienia.AddField("UtworzonoRecepte", TFieldType::ftString, 25, TFieldKind::fkCalculated);
    Wylicz(Zamowienia, "OpisUtworzony", [](TQelFields& f) {
        f.FieldByName("OpisUtworzony").SetAsString(Pokaz("dd-mm-yyyy HH:nn", f.FieldByName("UTWORZONY").Value()));
        // The mark is the one ZamowienieOdczytane writes; a value other than "T" leaves the column
        // blank.
        f.FieldByName("UtworzonoRecepte")
            .SetAsString(Trim(f.FieldByName("ODCZYTANY").AsString()) == "T" ? "Utworzono opis recepty" : "");
    });

    Opinie.AddField("CZAS", TFieldType::ftDateTime);
    Opinie.AddField("OSOBA", TFieldType::ftInteger);
    Opinie.AddField("KLUCZ", TFieldType::ftInteger);
    Opinie.AddField("PUNKTY", TFieldType::ftFloat);
    Opinie.AddField("PODPIS", TFieldType::ftString, 30);
    Opinie.AddField("TRESC", TFieldType::ftMemo);
    Opinie.FieldDefByName("CZAS").Required = true;
    Opinie.FieldDefByName("OSOBA").Required = true;
    Opinie.AddField("OpisPunktow", TFieldType::ftString, 10, TFieldKind::fkCalculated);
    Opinie.AddField("OpisCzasu", TFieldType::ftString, 20, TFieldKind::fkCalculated);
    Opinie.OnCalcFields = [](TQelFields& f) {
        f.FieldByName("OpisCzasu").SetAsString(Pokaz("dd-mm-yyyy HH:nn", f.FieldByName("CZAS").Value()));
        const TQelField& punkty = f.FieldByName("PUNKTY");
        // Rounded to the nearest whole number, halves to even.
        const double n = punkty.Value().IsNull() ? 0 : std::nearbyint(punkty.AsFloat());
        // Held to 0..10 stars, the width of OpisPunktow: 4.5 rounds to 4 and shows "****", 12
        // shows ten stars, a null or negative score none. The test n > 0 comes before the cast
        // because a negative double has no defined conversion to an unsigned type.
        const std::size_t gwiazdki = n > 0 ? static_cast<std::size_t>(std::min(n, 10.0)) : 0;
        f.FieldByName("OpisPunktow").SetAsString(std::string(gwiazdki, '*'));
    };

    // Produkt, TypKodu and Kod are taken from the key of the item in the order's JSON, not from
    // its members; DoRecepty exists only here and marks the items that go to the prescription.
    PozycjeZamowienia.Name = "PozycjeZamowienia";
    PozycjeZamowienia.AddField("NazwaIOpis", TFieldType::ftString, 120);
    PozycjeZamowienia.AddField("JM", TFieldType::ftString, 15);
    PozycjeZamowienia.AddField("Dawkowanie", TFieldType::ftString, 2000);
    PozycjeZamowienia.AddField("Ilosc", TFieldType::ftString, 20);
    PozycjeZamowienia.AddField("Produkt", TFieldType::ftInteger);
    PozycjeZamowienia.AddField("TypKodu", TFieldType::ftString, 6);
    PozycjeZamowienia.AddField("Kod", TFieldType::ftString, 25);
    PozycjeZamowienia.AddField("Odplatnosc", TFieldType::ftString, 3);
    PozycjeZamowienia.AddField("NZ", TFieldType::ftString, 1);
    PozycjeZamowienia.AddField("Senior", TFieldType::ftString, 1);
    PozycjeZamowienia.AddField("DoRecepty", TFieldType::ftBoolean);
    PozycjeZamowienia.AddField("Ciaza", TFieldType::ftString, 1);

    HarmonogramPac.AddField("Ident", TFieldType::ftString, 15);
    HarmonogramPac.AddField("LP", TFieldType::ftInteger);
    for (const char* pole : {"UTWORZONO", "NAKIEDY", "POWIADOMIC"})
        HarmonogramPac.AddField(pole, TFieldType::ftDateTime);
    HarmonogramPac.AddField("POWIADOMIONO", TFieldType::ftString, 1);
    for (const char* pole : {"RODZAJ", "POWZMIAN", "POWWYKONANIA"})
        HarmonogramPac.AddField(pole, TFieldType::ftString, 5);
    HarmonogramPac.AddField("TYTUL", TFieldType::ftString, 150);
    HarmonogramPac.AddField("TRESCL", TFieldType::ftMemo);
    HarmonogramPac.AddField("TRESCP", TFieldType::ftMemo);
    HarmonogramPac.AddField("WYKONANO", TFieldType::ftString, 1);
    HarmonogramPac.AddField("KIEDYWYK", TFieldType::ftDateTime);
    HarmonogramPac.AddField("WYCOFANO", TFieldType::ftString, 1);
    HarmonogramPac.AddField("KIEDYWYC", TFieldType::ftDateTime);
    HarmonogramPac.AddField("OpisStanu", TFieldType::ftString, 50, TFieldKind::fkCalculated);
    HarmonogramPac.AddField("OpisNaKiedy", TFieldType::ftString, 10, TFieldKind::fkCalculated);
    // A flag counts only together with its date, so an item marked "T" with a null date still
    // reads "Do realizacji". When both pairs are set, both texts are shown, the completion first
    // and the withdrawal after a comma.
    HarmonogramPac.OnCalcFields = [](TQelFields& f) {
        f.FieldByName("OpisNaKiedy").SetAsString(Pokaz(kData, f.FieldByName("NAKIEDY").Value()));
        std::string opis;
        if (f.FieldByName("WYKONANO").AsString() == "T" && !f.FieldByName("KIEDYWYK").Value().IsNull())
            opis = "Wykonano " + Pokaz(kData, f.FieldByName("KIEDYWYK").Value());
        if (f.FieldByName("WYCOFANO").AsString() == "T" && !f.FieldByName("KIEDYWYC").Value().IsNull())
            AppendWithSeparator(opis, ", ", "Wycofano " + Pokaz(kData, f.FieldByName("KIEDYWYC").Value()));
        f.FieldByName("OpisStanu").SetAsString(opis.empty() ? "Do realizacji" : opis);
    };
    // Both handlers call the service before the local change is made. An error they throw stops
    // the post or the delete, which keeps the local plan from running ahead of the service.
    HarmonogramPac.BeforePost = [this](TQelClientDataSet& ds) { SprawdzPozycje(ds); };
    HarmonogramPac.BeforeDelete = [this](TQelClientDataSet& ds) { UsunPozycje(ds); };
    // From here on a change in HarmonogramPac counts as the user's and is checked and sent.
    ladowanie_ = false;
}

TdmTeleDane::~TdmTeleDane()
{
    // Gives the providers back through system_, so the TdmSystem passed to the constructor must
    // outlive this object.
    ReleaseModule(system_, {&SerieKomPortalu, &KomPortalu, &Zamowienia, &Opinie, &HarmonogramPac, &zapytanie_},
                  std::span<TQelSqlProvider*>(providers_));
}

// The clock can be handed in through the constructor; an empty function means the system time. The
// plan's date checks and withdrawal stamps take the time from here, so they agree with each other.
TDateTime TdmTeleDane::Teraz() const
{
    return zegar_ ? zegar_() : Now();
}

// Closes the set before its text and parameters change, so the rows of the previous query are gone
// after the call. Values are bound by position: params must follow the order of the question marks
// in sql.
void TdmTeleDane::Otworz(TQelClientDataSet& ds, const std::string& sql, const std::vector<Variant>& params)
{
    ds.Close();
    ds.CommandText = sql;
    ds.Params = params;
    ds.Open();
}

// Both dates are taken as whole days and the end day is included. From 45000.5 to 45002.25 the
// query asks for UTWORZONY >= 45000 and < 45003, that is days 45000, 45001 and 45002 in full.
void TdmTeleDane::SerieKomPortaluOtwarcie(const std::string& ARodzaj, TDateTime APoczatek, TDateTime AKoniec,
                                          std::int64_t APacjent)
{
    std::vector<Variant> p;
    p.reserve(5);
    p.emplace_back(osoba_);
    p.emplace_back(ARodzaj);
    p.push_back(Variant::FromDateTime(std::floor(APoczatek)));
    p.push_back(Variant::FromDateTime(std::floor(AKoniec) + 1));
    // This condition must stay the same as the one that adds "AND PACJENT = ?" below, or the
    // number of values and question marks would differ. A key of 0 or less means all patients.
    if (APacjent > 0)
        p.emplace_back(APacjent);
    Otworz(SerieKomPortalu,
           "SELECT * FROM SERIE_KOM_PORTALU WHERE OSOBA = ? AND RODZAJ = ? AND UTWORZONY >= ? AND UTWORZONY < ?" +
               std::string(APacjent > 0 ? " AND PACJENT = ?" : "") + " ORDER BY DZIEN, OPISPACJENTA",
           p);
}

void TdmTeleDane::PodlaczKomunikatySerii()
{
    // With no current series the four parameters are null. In SQL a comparison with null is never
    // true, so KomPortalu ends up open but empty, instead of keeping the messages of an earlier
    // series. The series row is read at the moment of the call.
    const bool seria = SerieKomPortalu.Active() && !SerieKomPortalu.IsEmpty();
    Otworz(KomPortalu,
           "SELECT * FROM KOMUNIKATY_PORTALU WHERE PACJENT = ? AND DZIEN = ? AND RODZAJ = ? AND OSOBA = ? "
           "ORDER BY UTWORZONY, KLUCZ",
           {seria ? SerieKomPortalu.FieldByName("PACJENT").Value() : Variant(),
            seria ? SerieKomPortalu.FieldByName("DZIEN").Value() : Variant(),
            seria ? SerieKomPortalu.FieldByName("RODZAJ").Value() : Variant(),
            seria ? SerieKomPortalu.FieldByName("OSOBA").Value() : Variant()});
}

// Uses the same whole-day range and optional patient as SerieKomPortaluOtwarcie, but reads single
// messages, oldest first, and not series.
void TdmTeleDane::ZamowieniaReceptOtwarcie(TDateTime APoczatek, TDateTime AKoniec, std::int64_t APacjent)
{
    std::vector<Variant> p = {Variant(osoba_), Variant::FromDateTime(std::floor(APoczatek)),
                              Variant::FromDateTime(std::floor(AKoniec) + 1)};
    if (APacjent > 0)
        p.push_back(Variant(APacjent));
    Otworz(Zamowienia,
           "SELECT * FROM KOMUNIKATY_PORTALU WHERE OSOBA = ? AND RODZAJ = 'RCP' AND UTWORZONY >= ? AND UTWORZONY < ?" +
               std::string(APacjent > 0 ? " AND PACJENT = ?" : "") + " ORDER BY UTWORZONY, OPISPACJENTA",
           p);
}

// --- the patients of the window ---------------------------------------------------

std::vector<TdmTeleDane::PacjentTele> TdmTeleDane::PacjentIUbezpieczeni(std::int64_t APacjent)
{
    // The patient comes first, followed by those who have him as their UBEZPIECZYCIEL. The list is
    // empty when the key is not positive or the patient does not exist, and then the second query
    // is not run.
    std::vector<PacjentTele> out;
    if (APacjent <= 0)
        return out;
    // Adds the rows of the open query and closes it, which frees zapytanie_ for the next one. The
    // outer Trim removes the space left when the surname or the first name is blank.
    auto czytaj = [&] {
        for (zapytanie_.First(); !zapytanie_.Eof(); zapytanie_.Next())
            out.push_back({zapytanie_.FieldByName("KLUCZ").AsInteger(),
                           Trim(Trim(zapytanie_.FieldByName("NAZWISKO").AsString()) + " " +
                                Trim(zapytanie_.FieldByName("IMIE").AsString()))});
        zapytanie_.Close();
    };
    Otworz(zapytanie_, "SELECT KLUCZ, NAZWISKO, IMIE FROM PACJENCI WHERE KLUCZ = ?", {Variant(APacjent)});
    czytaj();
    if (out.empty())
        return out;
    // KLUCZ <> ? keeps a patient who is entered as his own UBEZPIECZYCIEL from being listed twice.
    Otworz(zapytanie_,
           "SELECT KLUCZ, NAZWISKO, IMIE FROM PACJENCI WHERE UBEZPIECZYCIEL = ? AND KLUCZ <> ? "
           "ORDER BY NAZWISKO, IMIE, KLUCZ",
           {Variant(APacjent), Variant(APacjent)});
    czytaj();
    return out;
}

// The opposite direction to PacjentIUbezpieczeni: from the insured patient to the person he is
// insured through. A default PacjentTele comes back when the key is not positive, no insurer is
// entered or the insurer's row is gone, since the inner join then finds nothing.
TdmTeleDane::PacjentTele TdmTeleDane::Ubezpieczyciel(std::int64_t APacjent)
{
    PacjentTele out;
    if (APacjent <= 0)
        return out;
    Otworz(zapytanie_,
           "SELECT U.KLUCZ, U.NAZWISKO, U.IMIE FROM PACJENCI P JOIN PACJENCI U ON U.KLUCZ = P.UBEZPIECZYCIEL "
           "WHERE P.KLUCZ = ? AND P.UBEZPIECZYCIEL > 0",
           {Variant(APacjent)});
    if (!zapytanie_.Eof())
        out = {zapytanie_.FieldByName("KLUCZ").AsInteger(),
               Trim(Trim(zapytanie_.FieldByName("NAZWISKO").AsString()) + " " +
                    Trim(zapytanie_.FieldByName("IMIE").AsString()))};
    zapytanie_.Close();
    return out;
}

bool TdmTeleDane::SaSeriePacjenta(std::int64_t APacjent)
{
    // Looks only at series of kind 'CZAT' that belong to this staff member. A key of 0 or less is
    // answered without a query.
    return APacjent > 0 &&
           RowExists(zapytanie_, "SELECT FIRST 1 1 FROM SERIE_KOM_PORTALU WHERE PACJENT = ? AND OSOBA = ? AND RODZAJ = 'CZAT'",
                     {Variant(APacjent), Variant(osoba_)});
}

std::vector<TdmTeleDane::KartaTele> TdmTeleDane::KartyPacjenta(std::int64_t APacjent)
{
    std::vector<KartaTele> out;
    if (APacjent <= 0)
        return out;
    // The LEFT JOIN keeps a card whose definition is not found; its description is then just the
    // date in brackets. A card without DATA_OD shows the name alone.
    Otworz(zapytanie_,
           "SELECT K.KLUCZ, D.NAZWA, K.DATA_OD FROM KARTA_PACJENTA K "
           "LEFT JOIN DEFINICJE_KART_PACJENTA D ON D.KLUCZ = K.DEFINICJA "
           "WHERE K.PACJENT = ? AND K.TYP = 'D' ORDER BY K.DATA_OD, K.KLUCZ",
           {Variant(APacjent)});
    for (zapytanie_.First(); !zapytanie_.Eof(); zapytanie_.Next()) {
        std::string opis = Trim(zapytanie_.FieldByName("NAZWA").AsString());
        if (!zapytanie_.FieldByName("DATA_OD").IsNull())
            AppendWithSeparator(opis, " ",
                                "(" + FormatDateTime(LocaleDateFormat(), zapytanie_.FieldByName("DATA_OD").AsDateTime()) +
                                    ")");
        out.push_back({zapytanie_.FieldByName("KLUCZ").AsInteger(), opis});
    }
    zapytanie_.Close();
    return out;
}

std::vector<TdmTeleDane::DzialanieKarty> TdmTeleDane::DzialaniaKarty(std::int64_t AKarta)
{
    struct Wiersz {
        TDateTime data;
        std::string nazwa, uwagi;
        std::int64_t dozodor, procedura;
    };
    // All rows are copied out before any name is looked up, because the lookups in the second loop
    // run on the same zapytanie_ and would replace the result being read.
    std::vector<Wiersz> wiersze;
    Otworz(zapytanie_,
           "SELECT DATA, NAZWA, UWAGI, DOZODOR, PROCEDURA FROM SKLADNIKI_KARTYPAC WHERE KARTA = ? "
           "ORDER BY DATA, LP, TYP, DOTYCZY",
           {Variant(AKarta)});
    for (zapytanie_.First(); !zapytanie_.Eof(); zapytanie_.Next())
        wiersze.push_back({zapytanie_.FieldByName("DATA").AsDateTime(), Trim(zapytanie_.FieldByName("NAZWA").AsString()),
                           zapytanie_.FieldByName("UWAGI").AsString(), zapytanie_.FieldByName("DOZODOR").AsInteger(),
                           zapytanie_.FieldByName("PROCEDURA").AsInteger()});
    zapytanie_.Close();
    std::vector<DzialanieKarty> out;
    for (const Wiersz& w : wiersze) {
        // The title is the action's name, then the names found for DOZODOR and PROCEDURA, joined
        // by ", ". A key of 0 or less adds nothing and costs no query.
        std::string tytul = w.nazwa;
        if (w.dozodor > 0)
            AppendWithSeparator(tytul, ", ", Trim(NazwaPodmiotuWZapytaniu(zapytanie_, "M", w.dozodor)));
        if (w.procedura > 0)
            AppendWithSeparator(
                tytul, ", ",
                Trim(FirstValue(zapytanie_, "SELECT NAZWA FROM PROCEDURY WHERE KLUCZ = ?", {Variant(w.procedura)})
                         .AsString()));
        out.push_back({w.data, tytul, w.uwagi});
    }
    return out;
}

// --- the opinions ------------------------------------------------------------------

void TdmTeleDane::OpinieOtworz(TDateTime APoczatek, TDateTime AKoniec, int& AIlosc, double& ASrednia)
{
    TQelClientDataSet& o = Opinie;
    // The set is created once and reused. A row left in edit is cancelled, not posted, because all
    // rows are replaced here anyway.
    if (!o.Active())
        o.CreateDataSet();
    if (o.State() != TDataSetState::dsBrowse)
        o.Cancel();
    // The rows are copies of what the database already holds, so they must not be recorded as
    // changes.
    o.SetLogChanges(false);
    o.EmptyDataSet();
    Otworz(zapytanie_,
           "SELECT KLUCZ, OSOBA, CZAS, PUNKTY, PODPIS, TRESC FROM OPINIE WHERE OSOBA = ? AND CZAS >= ? AND CZAS < ? "
           "ORDER BY OSOBA, CZAS, KLUCZ",
           {Variant(osoba_), Variant::FromDateTime(std::floor(APoczatek)),
            Variant::FromDateTime(std::floor(AKoniec) + 1)});
    double suma = 0;
    AIlosc = 0;
    for (zapytanie_.First(); !zapytanie_.Eof(); zapytanie_.Next()) {
        o.Append();
        for (const char* pole : {"KLUCZ", "OSOBA", "CZAS", "PUNKTY", "PODPIS", "TRESC"})
            o.FieldByName(pole).SetValue(zapytanie_.FieldByName(pole).Value());
        o.Post();
        ++AIlosc;
        suma += zapytanie_.FieldByName("PUNKTY").AsFloat();
    }
    zapytanie_.Close();
    // Points of 5, 4 and 3 give AIlosc 3 and ASrednia 4.0; with no opinions both are 0 and nothing
    // is divided by zero.
    ASrednia = AIlosc > 0 ? suma / AIlosc : 0;
    // Rows come in order of CZAS, so the cursor ends on the newest opinion.
    o.Last();
}

// Keys are the ones that came with the downloaded opinions, see ZapiszOpinie. COALESCE turns the
// null MAX of an empty set into 0.
std::int64_t TdmTeleDane::NajwyzszyKluczOpinii()
{
    return FirstValue(zapytanie_, "SELECT COALESCE(MAX(KLUCZ), 0) FROM OPINIE WHERE OSOBA = ?", {Variant(osoba_)})
        .AsInteger();
}

// Returns how many opinions were new: a list of five with two already stored gives 3. Anything but
// a non-empty array gives 0 and is not an error.
int TdmTeleDane::ZapiszOpinie(const TeleJson& AWykaz)
{
    if (!AWykaz.is_array() || AWykaz.empty())
        return 0;
    // Read into a set of the opinions' own columns first: a malformed
    // element stops before anything is stored.
    TQelClientDataSet nowe;
    nowe.Name = "NoweOpinie";
    nowe.AddField("CZAS", TFieldType::ftDateTime);
    nowe.AddField("OSOBA", TFieldType::ftInteger);
    nowe.AddField("KLUCZ", TFieldType::ftInteger);
    nowe.AddField("PUNKTY", TFieldType::ftFloat);
    nowe.AddField("PODPIS", TFieldType::ftString, 30);
    nowe.AddField("TRESC", TFieldType::ftMemo);
    nowe.CreateDataSet();
    nowe.SetLogChanges(false);
    for (const auto& opinia : AWykaz) {
        if (!opinia.is_object())
            throw Error("Błędna opinia pacjenta");
        nowe.Append();
        // OSOBA is left out of the transfer and set from osoba_, so the opinion is stored under
        // this staff member whatever the element says. Going through dump and parse turns the
        // ordered JSON type into the plain one that JSONToDataSet takes.
        JSONToDataSet(nlohmann::json::parse(opinia.dump()), nowe, ",osoba,");
        nowe.FieldByName("OSOBA").SetAsInteger(osoba_);
        // One opinion without a positive key or without a time refuses the whole list, still
        // before the transaction begins.
        if (nowe.FieldByName("KLUCZ").AsInteger() <= 0 || nowe.FieldByName("CZAS").Value().IsNull())
            throw Error("Błędna opinia pacjenta");
        nowe.Post();
    }
    int ile = 0;
    // The inserts go in as one transaction. If a key appears twice in the same list, the second
    // one finds the row just inserted and is skipped, so it is not counted either.
    system_.RunTransaction([&] {
        for (nowe.First(); !nowe.Eof(); nowe.Next()) {
            // An opinion stored already (a download repeated) is kept.
            if (RowExists(zapytanie_, "SELECT 1 FROM OPINIE WHERE OSOBA = ? AND KLUCZ = ?",
                          {Variant(osoba_), nowe.FieldByName("KLUCZ").Value()}))
                continue;
            zapytanie_.QuickExecSQL(
                "INSERT INTO OPINIE (KLUCZ, OSOBA, CZAS, PUNKTY, PODPIS, TRESC) VALUES (?, ?, ?, ?, ?, ?)", {},
                {nowe.FieldByName("KLUCZ").Value(), Variant(osoba_), nowe.FieldByName("CZAS").Value(),
                 nowe.FieldByName("PUNKTY").Value(), nowe.FieldByName("PODPIS").Value(),
                 nowe.FieldByName("TRESC").Value()});
            ++ile;
        }
    });
    return ile;
}

// --- the items of a prescription order ---------------------------------------------

void TdmTeleDane::PokazZamowienie()
{
    // Rebuilds the items from the INFO text of the current order. The old items and remarks are
    // cleared first, so each early return below leaves an open, empty set and not the items of
    // another order.
    TQelClientDataSet& p = PozycjeZamowienia;
    if (!p.Active())
        p.CreateDataSet();
    if (p.State() != TDataSetState::dsBrowse)
        p.Cancel();
    p.SetLogChanges(false);
    p.EmptyDataSet();
    UwagiZamowienia.clear();
    if (!Zamowienia.Active() || Zamowienia.IsEmpty())
        return;
    const std::string info = Zamowienia.FieldByName("INFO").AsString();
    // The depth is measured on the raw text, before the parser builds anything from it.
    if (!JsonNestingWithin(info, kTeleMaxJsonDepth))
        return;
    // With exceptions turned off, malformed text gives a discarded value; is_object() is false for
    // it, so it ends like an order without items.
    const TeleJson z = TeleJson::parse(info, nullptr, false);
    if (!z.is_object())
        return;
    const auto uwagi = z.find("uwagi_zamowienia");
    // Taken before the items are looked at, so the remarks are shown even when the order has no
    // usable item list.
    if (uwagi != z.end() && uwagi->is_string())
        UwagiZamowienia = uwagi->get<std::string>();
    const auto pozycje = z.find("pozycje_zamowienia");
    if (pozycje == z.end() || !pozycje->is_object())
        return;
    for (auto it = pozycje->begin(); it != pozycje->end(); ++it) {
        if (!it->is_object())
            continue;
        p.Append();
        // Only the item's own fields; the mark for the prescription is the
        // doctor's.
        JSONToDataSet(nlohmann::json::parse(it->dump()), p, ",produkt,typkodu,kod,dorecepty,");
        // The key of an item carries up to three parts split by ";". A key "1234;AB;567" gives
        // Produkt 1234, TypKodu "AB" and Kod "567"; "1234" alone leaves the other two empty.
        const std::vector<std::string> czesci = SplitString(it.key(), ";");
        const std::string klucz = czesci.empty() ? std::string() : Trim(czesci[0]);
        // At most 18 digits, which always fit in 64 bits, so std::stoll below cannot throw. Empty
        // text, a sign, a letter or a longer number gives Produkt 0, and the item is still shown.
        const bool liczba = !klucz.empty() && klucz.size() <= 18 &&
                            std::all_of(klucz.begin(), klucz.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
        std::string typ, kod;
        if (czesci.size() > 1)
            typ = Trim(czesci[1]);
        if (czesci.size() > 2)
            kod = Trim(czesci[2]);
        p.FieldByName("Produkt").SetAsInteger(liczba ? std::stoll(klucz) : 0);
        p.FieldByName("TypKodu").SetAsString(typ);
        p.FieldByName("Kod").SetAsString(kod);
        p.FieldByName("DoRecepty").SetAsBoolean(true);
        p.Post();
    }
    p.First();
}

std::string TdmTeleDane::PozycjeDoRecepty()
{
    TQelClientDataSet& p = PozycjeZamowienia;
    if (!p.Active())
        return {};
    // An edit in progress is posted here, where PokazZamowienie cancels it: a mark the user has
    // just changed must count.
    if (p.State() != TDataSetState::dsBrowse)
        p.Post();
    nlohmann::json tablica = nlohmann::json::array();
    for (p.First(); !p.Eof(); p.Next())
        if (p.FieldByName("DoRecepty").AsBoolean())
            tablica.push_back(DataSetToJSON(p, {}, ",dorecepty,"));
    // No marked item gives empty text and not "[]", so the caller can test for empty. DoRecepty
    // itself is left out of the result.
    return tablica.empty() ? std::string() : tablica.dump();
}

void TdmTeleDane::ZamowienieOdczytane()
{
    if (!Zamowienia.Active() || Zamowienia.IsEmpty())
        return;
    // Edit, post and ApplyUpdates belong together: the first two change only the local row and the
    // last writes it to KOMUNIKATY_PORTALU. With 0 no failed row is tolerated.
    system_.RunTransaction([&] {
        Zamowienia.Edit();
        Zamowienia.FieldByName("ODCZYTANY").SetAsString("T");
        Zamowienia.Post();
        Zamowienia.ApplyUpdates(0);
    });
}

// --- the patient plan ---------------------------------------------------------------

namespace {

// Raises the flag for the life of a block and lowers it also when an exception leaves the block; a
// flag left up would stop plan changes from being checked and sent. It sets false and does not
// restore the earlier value, so two of them must not be nested.
struct FlagaLadowania {
    bool& flaga;
    explicit FlagaLadowania(bool& f) : flaga(f) { flaga = true; }
    ~FlagaLadowania() { flaga = false; }
};

} // namespace

// Does nothing on an open set, so the change rules are attached once for each creation of the set.
void TdmTeleDane::OtworzHarmonogram()
{
    if (HarmonogramPac.Active())
        return;
    HarmonogramPac.CreateDataSet();
    RegulyHarmonogramu(HarmonogramPac);
}

void TdmTeleDane::InicjujHarmonogramPac()
{
    // While the flag is up, UsunPozycje returns at once, so emptying the set cannot delete
    // anything in the service.
    FlagaLadowania l(ladowanie_);
    OtworzHarmonogram();
    HarmonogramPac.SetLogChanges(false);
    HarmonogramPac.EmptyDataSet();
    HarmonogramPac.Close();
}

void TdmTeleDane::UtworzHarmonogramPac(const std::string& ident, const TeleJson& ADane)
{
    // Must come before the flag object below: InicjujHarmonogramPac has one of its own, which
    // lowers ladowanie_ when it ends. In the other order the rows below would be checked and sent
    // back as the user's new items.
    InicjujHarmonogramPac();
    FlagaLadowania l(ladowanie_);
    OtworzHarmonogram();
    HarmonogramPac.SetLogChanges(false);
    // Tested after the old plan was dropped, so a wrong reply leaves an open, empty plan and not
    // that of the previous patient.
    if (!ADane.is_array())
        throw Error("Dane JSON nie są tablicą");
    for (const auto& pozycja : ADane) {
        HarmonogramPac.Append();
        HarmonogramPac.FieldByName("Ident").SetAsString(ident);
        // The ident member of the item is skipped, so the row keeps the ident given by the caller.
        JSONToDataSet(nlohmann::json::parse(pozycja.dump()), HarmonogramPac, ",ident,");
        HarmonogramPac.Post();
    }
    HarmonogramPac.First();
}

// Rules for edits by the user; loading is passed over, or it would overwrite the dates received.
// The handlers keep a reference to ds, which must live as long as its fields can change.
void TdmTeleDane::RegulyHarmonogramu(TQelClientDataSet& ds)
{
    // Sets the reminder one day before the planned date: 45010 gives 45009. Without a planned date
    // it becomes 0, which the RODZAJ rule below reads as not set.
    auto dzienPrzed = [&ds] {
        const Variant naKiedy = ds.FieldByName("NAKIEDY").Value();
        ds.FieldByName("POWIADOMIC").SetAsDateTime(naKiedy.IsNull() ? 0 : naKiedy.AsDateTime() - 1);
    };
    // Moves the reminder with each change of the planned date, replacing one the user had typed
    // in. With "BRAK" there is no reminder to move.
    ds.FieldByName("NAKIEDY").SetOnChange([this, &ds, dzienPrzed](DataSetField&) {
        if (!ladowanie_ && ds.FieldByName("RODZAJ").AsString() != "BRAK")
            dzienPrzed();
    });
    // "BRAK" clears the reminder; another kind fills it only when it is missing, so a date already
    // chosen stays.
    ds.FieldByName("RODZAJ").SetOnChange([this, &ds, dzienPrzed](DataSetField& rodzaj) {
        if (ladowanie_)
            return;
        if (rodzaj.AsString() == "BRAK")
            ds.FieldByName("POWIADOMIC").Clear();
        else if (ds.FieldByName("POWIADOMIC").AsDateTime() == 0)
            dzienPrzed();
    });
    ds.FieldByName("WYCOFANO").SetOnChange([this, &ds](DataSetField& wycofano) {
        if (ladowanie_)
            return;
        if (wycofano.AsString() == "T")
            ds.FieldByName("KIEDYWYC").SetAsDateTime(Teraz());
        else
            ds.FieldByName("KIEDYWYC").Clear();
    });
}

// Only tells whether there is a client at all; the session is checked by the client's own
// operations.
TdmTeleClient& TdmTeleDane::Klient()
{
    if (!dmTeleClient)
        throw Error(kTeleZaloguj);
    return *dmTeleClient;
}

// Runs before each post of a plan item. The local checks come first, so an item that breaks a rule
// is refused without a call to the service and without needing a client.
void TdmTeleDane::SprawdzPozycje(TQelClientDataSet& ds)
{
    if (ladowanie_)
        return;
    const TDateTime jutro = std::floor(Teraz()) + 1;
    const TDateTime naKiedy = ds.FieldByName("NAKIEDY").AsDateTime();
    const TDateTime powiadomic = ds.FieldByName("POWIADOMIC").AsDateTime();
    const std::string rodzaj = ds.FieldByName("RODZAJ").AsString();
    if (naKiedy < jutro)
        throw Error(kPlanDoTylu);
    // With the time at 45000.6, jutro is 45001. An item without a reminder may be planned for
    // 45001; with one, the reminder must be at least 45001 and a full day before the item, so the
    // earliest plan is 45002.
    if (rodzaj != "BRAK") {
        if (powiadomic < jutro)
            throw Error(kPowiadomienieDoTylu);
        if (powiadomic > naKiedy - 1)
            throw Error(kPowiadomieniePoRealizacji);
    }
    if (Trim(ds.FieldByName("TYTUL").AsString()).empty())
        throw Error(kBrakTytulu);
    TdmTeleClient& klient = Klient();
    auto tekst = [&ds](const char* pole) { return ds.FieldByName(pole).AsString(); };
    const std::string ident = tekst("Ident");
    // The state tells a new item from a changed one. For a new item the service gives the number,
    // which is kept in LP because later changes and the delete name the item by Ident and LP.
    if (ds.State() == TDataSetState::dsInsert) {
        std::int64_t lp = 0;
        if (!klient.HarmonogramPacNowy(ident, naKiedy, powiadomic, rodzaj, tekst("TYTUL"), tekst("TRESCL"),
                                       tekst("WYCOFANO"), tekst("POWZMIAN"), tekst("POWWYKONANIA"), lp))
            throw Error(klient.OstatniBlad());
        ds.FieldByName("LP").SetAsInteger(lp);
    } else if (!klient.HarmonogramPacZmianaOsoba(ident, naKiedy, powiadomic, rodzaj, tekst("TYTUL"), tekst("TRESCL"),
                                                 tekst("WYCOFANO"), tekst("POWZMIAN"), tekst("POWWYKONANIA"),
                                                 ds.FieldByName("LP").AsInteger())) {
        throw Error(klient.OstatniBlad());
    }
    // Brings the withdrawal date into line with the flag just sent: cleared without "T", stamped
    // with the current time when missing, otherwise left as it was.
    if (tekst("WYCOFANO") != "T")
        ds.FieldByName("KIEDYWYC").Clear();
    else if (ds.FieldByName("KIEDYWYC").AsDateTime() == 0)
        ds.FieldByName("KIEDYWYC").SetAsDateTime(Teraz());
}

// The item is removed in the service first; if that fails, the error stops the delete and the row
// stays in the plan.
void TdmTeleDane::UsunPozycje(TQelClientDataSet& ds)
{
    if (ladowanie_)
        return;
    TdmTeleClient& klient = Klient();
    if (!klient.HarmonogramPacUsunOsoba(ds.FieldByName("Ident").AsString(), ds.FieldByName("LP").AsInteger()))
        throw Error(klient.OstatniBlad());
}

} // namespace qel::portal
