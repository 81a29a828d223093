/*
 * Keeps one warehouse document open for editing together with its items, and opens the lists and
 * working datasets around it. The caller first sets warehouse, material type, year and month;
 * these give the issue strategy and default dates that a new header starts from. Saving posts the
 * header, and the handler before the post checks the period, draws or tests the number under a
 * lock on its series, and stores it padded. Two handlers fill the calculated fields of the header
 * and of each item, sharing one query dataset, so each result must be read before the next query
 * runs on it.
 */
#include "dDokumentyMagazynowe.h"
#include "dStanyMagazynowe.h"

#include "QelDateTime.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelFirebirdErrors.h"
#include "QelNiedostepne.h"
#include "QelNumbers.h"
#include "PodmiotyNazwy.h"
#include "QelParamList.h"
#include "QelPolaRekordu.h"
#include "QelSqlProvider.h"
#include "SymboleDokumentow.h"
#include "QelText.h"
#include "dSystem.h"

#include <charconv>
#include <cstdlib>
#include <tuple>

namespace qel {

namespace {

// One provider per query dataset of the module, the last one its own query.
enum Provider {
    pObrotyMagazynu,
    pPozycjePrzychodow,
    pPrzychodyRozchodu,
    pRozchodyPrzychodu,
    pWycofanieRozchodu,
    pPozycjaObrotu,
    pPartia,
    pWykazObrotow,
    pWykazDokumentowMagazynu,
    pWykazPrzychodowRozchodu,
    pQuery,
    pCalc,
    // Stays last: its value is the number of providers requested in the constructor, and the
    // entries above index that array. An entry added after it would point past the end.
    pCount
};

// Stands in for an empty subtype, so that a posted header has some text there and documents
// without a subtype form a number series of their own.
constexpr const char* kBrakPodtypu = "XXX";
// Quantities and prices of an item.
constexpr const char* kFormatIlosciPozycji = "### ### ##0.00##";
constexpr int kSzerokoscNumeru = 15;

// A trimmed number as an integer; 0 when it is not a (positive) number.
std::int64_t LiczbaNumeru(const std::string& tekst)
{
    // The whole text must be digits of a positive number: "  12" gives 12, while "12a", "-3", an
    // empty text and a number too large for 64 bits give 0. Callers therefore read 0 as "no number
    // here".
    const std::string t = Trim(tekst);
    std::int64_t n = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
    return ec == std::errc() && end == t.data() + t.size() && n > 0 ? n : 0;
}

// The number as stored: trimmed, padded on the left to 15 characters, the
// last 15 characters of a longer text.
std::string NumerDoZapisu(const std::string& numer)
{
    // A blank sorts before a digit, so with equal widths "9" comes before "10" as it does in
    // numbers. "7" becomes fourteen blanks and the digit, and a text of 17 characters loses its
    // first two.
    const std::string t = Trim(numer);
    if (t.size() >= kSzerokoscNumeru)
        return t.substr(t.size() - kSzerokoscNumeru);
    return std::string(kSzerokoscNumeru - t.size(), ' ') + t;
}

// Anything other than exactly "M" counts here, an empty type included. The answer decides whether
// the subtype is part of a document's number series, so the drawing, the lock and the duplicate
// test must all ask it in the same way.
bool Lekowy(const std::string& typ)
{
    return typ != "M";
}

} // namespace

TdmDokumentyMagazynowe::TdmDokumentyMagazynowe(TdmSystem& system, DokumentyProgramContext context)
    : system_(system), context_(std::move(context))
{
    // The array is indexed by the Provider values. The two query datasets take theirs here for
    // good, while the other datasets are given one just before they open.
    providers_ = system_.NewProviders(pCount);
    query_.Name = "DokumentyZapytanie";
    query_.SetProvider(providers_[pQuery]);
    calcQuery_.Name = "DokumentyObliczenia";
    calcQuery_.SetProvider(providers_[pCalc]);
    PrzygotujZbior(ObrotyMagazynu, "ObrotyMagazynu");
    // These fields are not in the SELECT; ObliczPolaObrotu fills them by name. A name changed here
    // without the same change there leaves the field empty with no error, because the handler
    // skips fields it does not find.
    for (const auto& [pole, typ, rozmiar] : std::vector<std::tuple<const char*, TFieldType, int>>{
             {"OpisDokumentu", TFieldType::ftString, 30},   {"Kwota", TFieldType::ftFloat, 0},
             {"OpisOryginalu", TFieldType::ftString, 30},   {"DataOryginalu", TFieldType::ftDateTime, 0},
             {"UtworzonoOryginalu", TFieldType::ftDateTime, 0}, {"NaglowekKorekty", TFieldType::ftString, 15},
             {"OpisKorekty", TFieldType::ftString, 30},     {"NaglowekOpisu_MM", TFieldType::ftString, 15},
             {"Opis_MM", TFieldType::ftString, 30},         {"OpisZamowienia", TFieldType::ftString, 50},
             {"DoZSOMPL", TFieldType::ftBoolean, 0},        {"DoNFZ", TFieldType::ftBoolean, 0},
             {"OpisDoNFZ", TFieldType::ftString, 100},      {"OpisFirmy", TFieldType::ftString, 60},
             {"OpisZlecajacego", TFieldType::ftString, 60}, {"OpisWydajacego", TFieldType::ftString, 60},
             {"OpisPobierajacego", TFieldType::ftString, 60}, {"OpisZakladu", TFieldType::ftString, 60},
             {"OpisZakladu_przyj", TFieldType::ftString, 60}, {"ZP_Apt_WgTypuWizyty", TFieldType::ftBoolean, 0},
             {"OpisPacjenta", TFieldType::ftString, 120},   {"OpisDotyczy", TFieldType::ftString, 120},
             {"ProduktSporzadzenia", TFieldType::ftInteger, 0}, {"WMagazynieSporzadzenia", TFieldType::ftInteger, 0},
             {"Data_waznosciSporzadzenia", TFieldType::ftDateTime, 0}, {"SeriaSporzadzenia", TFieldType::ftString, 40},
             {"Kod_kreskowySporzadzenia", TFieldType::ftString, 15}, {"TaxLaborum", TFieldType::ftFloat, 0},
             {"IloscSporzadzenia", TFieldType::ftFloat, 0}, {"IloscOpakSporzadzenia", TFieldType::ftFloat, 0},
             {"SaSkladnikiSporzadzenia", TFieldType::ftBoolean, 0}})
        ObrotyMagazynu.AddField(pole, typ, rozmiar, TFieldKind::fkCalculated);
    // On the left stands the name that ObliczPolaObrotu passes to CanCalculate, on the right the
    // columns the result is made from. A block that starts using another column needs that column
    // added here too.
    ObrotyMagazynu.SetQelCalcDependency(
        {"OpisDokumentu=zaklad;typ;Nr_dokum;Typ_dokum;Podtyp_dokum;Miesiac;Rok;Korekta", "OpisOryginalu=OrygKlucz",
         "OpisKorekty=Klucz", "Opis_MM=klucz;typ_dokum;Dokument_MM", "OpisFirmy=Firma", "OpisZlecajacego=Zlecajacy",
         "OpisWydajacego=Odbierajacy", "OPisPobierajacego=Pobral", "OpisZakladu=Zaklad",
         "OpisZakladu_przyj=Zaklad_przyj", "OpisPacjenta=Pacjent", "OpisZamowienia=Zamowienie",
         "ProduktSporzadzenia=Klucz"});
    ObrotyMagazynu.OnCalcFields = [this](TQelFields& pola) { ObliczPolaObrotu(pola); };
    PrzygotujZbior(PozycjaObrotu, "PozycjaObrotu");
    // Filled by ObliczPolaPozycjiObrotu from the material, the batch, its product, the linked
    // invoice and the administration, again by name. The sizes limit the texts built there, such
    // as the 200 characters of the two joined descriptions.
    for (const auto& [pole, typ, rozmiar] : std::vector<std::tuple<const char*, TFieldType, int>>{
             {"Produkt", TFieldType::ftInteger, 0},         {"Grupa", TFieldType::ftString, 3},
             {"Symbol", TFieldType::ftString, 40},          {"JM", TFieldType::ftString, 3},
             {"Nazwa", TFieldType::ftString, 120},          {"Nazwa_mnar", TFieldType::ftString, 60},
             {"Seria", TFieldType::ftString, 40},           {"Kod_Kreskowy", TFieldType::ftString, 15},
             {"Data_waznosci", TFieldType::ftDateTime, 0},  {"JM_ewid", TFieldType::ftString, 3},
             {"JM_opak", TFieldType::ftString, 3},          {"Ilosc_w_opak", TFieldType::ftFloat, 0},
             {"DawkaProd", TFieldType::ftFloat, 0},         {"Postac", TFieldType::ftString, 40},
             {"Ilosc_j_miary", TFieldType::ftFloat, 0},     {"Nazwa_handlowa", TFieldType::ftString, 120},
             {"Producent", TFieldType::ftString, 120},      {"Opis", TFieldType::ftString, 84},
             {"Vat", TFieldType::ftString, 1},              {"Data_podania", TFieldType::ftDateTime, 0},
             {"OpisPozycji", TFieldType::ftString, 200},    {"Data_historii", TFieldType::ftDateTime, 0},
             {"Osoba_historii", TFieldType::ftString, 80},  {"OpisPelny", TFieldType::ftString, 200},
             {"OpisFaktury", TFieldType::ftString, 40},     {"PHI_kod", TFieldType::ftString, 12},
             {"DoZSMOPL", TFieldType::ftString, 50},        {"Chemioterapia", TFieldType::ftString, 1},
             {"KOD_NFZ", TFieldType::ftInteger, 0},         {"WskChemioterapii", TFieldType::ftString, 1},
             {"TypWizyty", TFieldType::ftString, 5},        {"WskZSMOPL", TFieldType::ftString, 1},
             {"Platnik", TFieldType::ftString, 5},          {"OpisGrupy", TFieldType::ftString, 30},
             {"OpisJM", TFieldType::ftString, 30},          {"OpisJM_ewid", TFieldType::ftString, 30},
             {"OpisJM_opak", TFieldType::ftString, 30},     {"OrygIloscOpak", TFieldType::ftFloat, 0},
             {"OpisPacjenta", TFieldType::ftString, 120}})
        PozycjaObrotu.AddField(pole, typ, rozmiar, TFieldKind::fkCalculated);
    PozycjaObrotu.SetQelCalcDependency(
        {"OpisMaterialu=Material", "OpisProduktu=WMagazynie", "OpisPacjenta=Pacjent", "Data_podania=Historia"});
    PozycjaObrotu.OnCalcFields = [this](TQelFields& pola) { ObliczPolaPozycjiObrotu(pola); };
    // The time of an administration is shown with its day.
    if (!context_.DateFormat.empty())
        PozycjaObrotu.FieldDefByName("Data_podania").DisplayFormat = context_.DateFormat + " HH:nn";
    PozycjaObrotu.FieldDefByName("OrygIloscOpak").DisplayFormat = kFormatIlosciPozycji;
    PrzygotujZbior(WycofanieRozchodu, "WycofanieRozchodu");
    // Set after PrzygotujZbior, which has just made the table name equal to the dataset name and
    // switched the saving of user data on. Done the other way round, both settings would be
    // overwritten.
    WycofanieRozchodu.TableName = "PozycjaObrotu";
    WycofanieRozchodu.SaveUserDataOnChanges = false;
    PrzygotujZbior(PrzychodyRozchodu, "PrzychodyRozchodu");
    PrzychodyRozchodu.TableName = "ListaPrzychodowDlaRozchodu";
    PrzychodyRozchodu.SaveUserDataOnChanges = false;
    PolaczPozycje();
    PrzygotujWykazy();
    // The number is stored padded on the left so that the text order of a
    // series is its numeric order: the post keeps the padding.
    ObrotyMagazynu.DisableStringTrim = true;
    // An exception thrown by the check stops the post, so a header that breaks a rule stays in
    // editing. After a successful post the two dates are remembered, and ObrotyMagazynuAppend
    // offers them for the next document of the same period.
    ObrotyMagazynu.BeforePost = [this](TQelClientDataSet&) { TestNaglowka(); };
    ObrotyMagazynu.AfterPost = [this](TQelClientDataSet& ds) {
        dataWyst_ = FieldDate(ds, "DATA_WYST");
        dataPlat_ = FieldDate(ds, "DATA_PLAT");
    };
    // The column's field is looked up once the dataset is open, so the change handler is attached
    // on every opening.
    ObrotyMagazynu.AfterOpen = [this](TQelClientDataSet& ds) {
        UstawFormatDaty(ds, context_.DateFormat);
        // A document that stops being a correction corrects nothing.
        if (DataSetField* f = ds.FindField("KOREKTA"))
            f->SetOnChange([this](DataSetField& k) {
                if (Trim(k.AsString()) != "T" && !ObrotyMagazynu.FieldByName("ORYGKLUCZ").IsNull())
                    ObrotyMagazynu.FieldByName("ORYGKLUCZ").Clear();
            });
    };
}

TdmDokumentyMagazynowe::~TdmDokumentyMagazynowe()
{
    ReleaseModule(system_, {&WykazPrzychodowRozchodu, &WykazDokumentowMagazynu, &WykazObrotow, &SumyLekow,
                            &PrzychodyRozchodu, &WycofanieRozchodu, &PozycjaObrotu, &ObrotyMagazynu, &calcQuery_,
                            &query_},
                  std::span<TQelSqlProvider*>(providers_));
}

void TdmDokumentyMagazynowe::PrzygotujZbior(TQelClientDataSet& ds, const char* name)
{
    // Gives the dataset and its table one name. A dataset that reads another table must replace
    // TableName after this call.
    ds.Name = name;
    ds.TableName = name;
    ds.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    ds.SaveUserDataOnChanges = true;
}

// The item's quantities and prices, and its dates in the program's format.
void TdmDokumentyMagazynowe::FormatyPozycji(TQelClientDataSet& ds)
{
    // Queries differ in their columns, so each one is looked up first and a missing one is passed
    // over.
    for (const char* pole : {"ILOSC", "CENA", "ILOSCOPAK", "CENAOPAK"})
        if (DataSetField* f = ds.FindField(pole))
            ds.FieldDefByName(f->FieldName()).DisplayFormat = kFormatIlosciPozycji;
    // Typed without the grouping blanks.
    UstawFormatEdycjiKwot(ds);
    UstawFormatDaty(ds, context_.DateFormat);
}

// Each query dataset takes its provider just before it opens.
void TdmDokumentyMagazynowe::Otworz(TQelClientDataSet& ds, int provider, const std::string& sql,
                                    const std::vector<Variant>& params)
{
    // Closed first, so that the provider, the command and the parameters are changed on a closed
    // dataset. The material type goes into the items' custom state before the opening, so it is
    // already there when the first row is calculated.
    ds.Close();
    ds.SetProvider(providers_[static_cast<std::size_t>(provider)]);
    if (&ds == &PozycjaObrotu)
        ds.GetQelDataSetCustomState().WriteAsString("CALCULATE", "TypMaterialu", typMaterialu_);
    ds.CommandText = sql;
    ds.Params = params;
    ds.Open();
}

void TdmDokumentyMagazynowe::OtworzRoboczy(TQelClientDataSet& ds, const std::string& sql,
                                           const std::vector<Variant>& params)
{
    // Meant for the two working datasets: one that is not WycofanieRozchodu is given the provider
    // of PrzychodyRozchodu.
    Otworz(ds, &ds == &WycofanieRozchodu ? pWycofanieRozchodu : pPrzychodyRozchodu, sql, params);
}

// ---------------------------------------------------------------------------
// Context

void TdmDokumentyMagazynowe::SetTypMaterialu(const std::string& value)
{
    if (value == typMaterialu_)
        return;
    typMaterialu_ = value;
    // The strategy is read again whenever the type or the warehouse changes. The order in which
    // the two are set does not matter, because the reading waits until both are known.
    WczytajStrategieMagazynu();
}

void TdmDokumentyMagazynowe::SetMagazyn(std::int64_t value)
{
    if (value == magazyn_)
        return;
    magazyn_ = value;
    WczytajStrategieMagazynu();
}

void TdmDokumentyMagazynowe::SetRok(int value)
{
    if (value == rok_)
        return;
    rok_ = value;
    // Year and month are set one after the other, so the dates may pass through a period nobody
    // asked for. With today 15 January 2024 and a move from December 2023, the new year alone
    // gives 1 December 2024; setting month 1 then gives 15 January.
    UstawDatyDomyslne();
}

void TdmDokumentyMagazynowe::SetMiesiac(int value)
{
    if (value == miesiac_)
        return;
    miesiac_ = value;
    UstawDatyDomyslne();
}

void TdmDokumentyMagazynowe::WczytajStrategieMagazynu()
{
    // Until both the warehouse and the type are set, the strategy keeps the value it had.
    if (magazyn_ <= 0 || typMaterialu_.empty())
        return;
    const TQelParamList dane(
        work_.Value("SELECT dane FROM Zaklady WHERE klucz = ?", {Variant(magazyn_)}).AsString());
    // The warehouse's own setting comes first, then the program-wide variable, then the built-in
    // default. A setting made of blanks counts as not given, because it is trimmed before the
    // test.
    std::string s = Trim(dane.ReadAsString("Domyslne", "Strategie_magazynu", ""));
    if (s.empty() && context_.Variables)
        s = Trim(context_.Variables->ReadAsString("Domyslne", "Strategie_magazynu", ""));
    strategia_ = s.empty() ? kStrategiaDomyslna : s;
}

std::string TdmDokumentyMagazynowe::StrategiaGrupy(const std::string&) const
{
    // The group passed in is not looked at: every group gets the strategy of the current
    // warehouse.
    return strategia_;
}

void TdmDokumentyMagazynowe::UstawDatyDomyslne()
{
    // Today's date is moved into the period when it lies outside. For March 2024, 10 April gives
    // 31 March, 5 February gives 1 March, and 12 March stays as it is. Without a year or a month
    // both dates stay 0, which ObrotyMagazynuAppend treats as not set.
    dataWyst_ = 0;
    dataPlat_ = 0;
    if (rok_ <= 0 || miesiac_ <= 0)
        return;
    const TDateTime dzis = DateOf(context_.Today ? context_.Today() : Today());
    const TDateTime pierwszy = PeriodFirstDay(rok_, miesiac_), ostatni = PeriodLastDay(rok_, miesiac_);
    dataWyst_ = dzis > ostatni ? ostatni : dzis < pierwszy ? pierwszy : dzis;
    dataPlat_ = dataWyst_;
}

// ---------------------------------------------------------------------------
// Numbering

std::int64_t TdmDokumentyMagazynowe::Numer(std::int64_t zaklad, int rok, int miesiac, const std::string& pr,
                                           const std::string& td, const std::string& typ,
                                           const std::string& podtyp)
{
    // The next number is one more than the highest in the series, so gaps left by deleted
    // documents are not filled. Corrections are not told apart here, unlike in the duplicate test:
    // ordinary documents and corrections draw from one sequence. An empty series gives 1.
    std::string sql = "SELECT nr_dokum FROM ObrotyMagazynu WHERE zaklad = ? AND rok = ? AND miesiac = ? AND "
                      "przych_rozch = ? AND typ_dokum = ? ";
    std::vector<Variant> params{Variant(zaklad), Variant(rok), Variant(miesiac), Variant(pr), Variant(td)};
    if (Lekowy(typ)) {
        // The condition and its parameter are added together, which keeps the question marks and
        // the values in the same order.
        sql += "AND podtyp_dokum = ? ";
        params.emplace_back(podtyp);
    }
    sql += "ORDER BY nr_dokum DESC";
    query_.Close();
    query_.CommandText = sql;
    query_.Params = params;
    query_.Open();
    std::int64_t n = 0;
    // The padding makes the descending text order a numeric one, so the first readable number is
    // the highest. Typed numbers such as "ABC" sort above the digits and are passed over: with
    // "ABC", "12" and "7" stored, the loop stops at 12 and the result is 13.
    for (query_.First(); !query_.Eof() && n == 0; query_.Next())
        n = LiczbaNumeru(query_.FieldByName("NR_DOKUM").AsString());
    query_.Close();
    return n + 1;
}

std::int64_t TdmDokumentyMagazynowe::NumerObrotuMagazynu()
{
    // Worked out from the module's current settings, not from the open header, and without the
    // series' lock. Another workstation may take this number first, so it is good for showing; a
    // header saved without a number draws its own in TestNaglowka.
    return Numer(magazyn_, rok_, miesiac_, Przych_rozch, Typ_dokum, typMaterialu_, PodTyp_dokum);
}

// The lock row of the header's series, held until the saving transaction
// ends; a workstation that waited on it then reads the other's document.
void TdmDokumentyMagazynowe::BlokadaSerii()
{
    // A row lock lasts as long as its transaction, so with no write transaction open there is
    // nothing that could hold it and the method does nothing.
    if (!system_.WriteTransactionOpen())
        return;
    TQelClientDataSet& h = ObrotyMagazynu;
    // The same key that Numer searches by. For type "M" the subtype is left blank, because there
    // the subtypes share one sequence and must therefore meet on one lock row.
    const std::vector<Variant> seria{Variant(FieldInt(h, "ZAKLAD")), Variant(FieldInt(h, "ROK")),
                                     Variant(FieldInt(h, "MIESIAC")), Variant(TrimmedText(h, "PRZYCH_ROZCH")),
                                     Variant(TrimmedText(h, "TYP_DOKUM")),
                                     Variant(Lekowy(TrimmedText(h, "TYP")) ? TrimmedText(h, "PODTYP_DOKUM")
                                                                            : std::string())};
    query_.QuickExecSQL("EXECUTE PROCEDURE BLOKADA_OBROTOW_MAGAZYNU(?, ?, ?, ?, ?, ?)", {}, seria);
    query_.Close();
    ZBlokadaWiersza(query_, [&] {
        // Setting ROK to itself changes no data, but in Firebird an update locks the row until the
        // transaction ends. The six values are the ones given to the procedure, in the same order.
        query_.QuickExecSQL("UPDATE BLOKADY_OBROTOW_MAGAZYNU SET ROK = ROK WHERE ZAKLAD = ? AND ROK = ? AND "
                            "MIESIAC = ? AND PRZYCH_ROZCH = ? AND TYP_DOKUM = ? AND PODTYP_DOKUM = ?",
                            {}, seria);
    });
}

void TdmDokumentyMagazynowe::TestNaglowka()
{
    // Runs before each post of the header, and the order of its steps matters: the subtype is
    // completed before the number is drawn, and the number is padded before it is compared with
    // the stored ones. It also writes to the row, not just checks it.
    TQelClientDataSet& h = ObrotyMagazynu;
    int rok = 0, miesiac = 0, dzien = 0;
    // The date of issue must lie in the header's own year and month, since the number series
    // belongs to that period. A document of March dated 1 April is refused.
    DecodeDate(FieldDate(h, "DATA_WYST"), rok, miesiac, dzien);
    if (rok != FieldInt(h, "ROK") || miesiac != FieldInt(h, "MIESIAC"))
        throw Error(kDataNiezgodnaZOkresem);
    // Filled before the number is drawn, because the subtype is part of the lock key and of the
    // search for the last number.
    if (TrimmedText(h, "PODTYP_DOKUM").empty())
        h.FieldByName("PODTYP_DOKUM").SetAsString(kBrakPodtypu);
    bool wygenerowany = false;
    if (h.State() == TDataSetState::dsInsert && TrimmedText(h, "NR_DOKUM").empty()) {
        // The lock comes before the reading. In the other order two workstations could both read
        // 12 as the last number and both store 13.
        BlokadaSerii();
        // The member outlives this call, so that ObrotyMagazynuZapisz can put the number back
        // after a refused save. The local flag says that this very post drew it.
        wygenerowany_ = std::to_string(Numer(FieldInt(h, "ZAKLAD"), FieldInt(h, "ROK"), FieldInt(h, "MIESIAC"),
                                             TrimmedText(h, "PRZYCH_ROZCH"), TrimmedText(h, "TYP_DOKUM"),
                                             TrimmedText(h, "TYP"), TrimmedText(h, "PODTYP_DOKUM")));
        h.FieldByName("NR_DOKUM").SetAsString(wygenerowany_);
        wygenerowany = true;
    }
    // A new header has its number by now, so this stops an existing one whose number was wiped out
    // during editing.
    if (TrimmedText(h, "NR_DOKUM").empty())
        throw Error(kBrakNumeruDokumentu);
    // The duplicate test below compares with stored texts, which are padded; an unpadded "12"
    // would not match the stored one.
    h.FieldByName("NR_DOKUM").SetAsString(NumerDoZapisu(h.FieldByName("NR_DOKUM").AsString()));
    // A number just drawn is one above the highest of its series, so the search for a duplicate is
    // left out. The public switch turns the search off for typed numbers as well.
    if (wygenerowany || BlokadaTestowObrotowMagazynu)
        return;
    // For a typed number the lock must cover both the search and the save, or two workstations
    // could each find the number free.
    BlokadaSerii();
    // The document's own key is excluded, so saving it again does not find itself. Corrections are
    // compared with corrections and the rest with the rest, so one number may stand once in each.
    // NULL is tested separately, because in SQL a comparison with NULL is not true and such
    // documents would be missed.
    std::string sql = "SELECT FIRST 1 1 FROM ObrotyMagazynu WHERE klucz <> ? AND zaklad = ? AND rok = ? AND "
                      "miesiac = ? AND przych_rozch = ? AND typ_dokum = ? AND nr_dokum = ? AND ";
    const bool korekta = TrimmedText(h, "KOREKTA") == "T";
    sql += korekta ? "korekta = 'T'" : "(korekta IS NULL OR korekta <> 'T')";
    std::vector<Variant> params{Variant(FieldInt(h, "KLUCZ")),          Variant(FieldInt(h, "ZAKLAD")),
                                Variant(FieldInt(h, "ROK")),            Variant(FieldInt(h, "MIESIAC")),
                                Variant(TrimmedText(h, "PRZYCH_ROZCH")), Variant(TrimmedText(h, "TYP_DOKUM")),
                                Variant(h.FieldByName("NR_DOKUM").AsString())};
    if (Lekowy(TrimmedText(h, "TYP"))) {
        sql += " AND podtyp_dokum = ?";
        params.emplace_back(TrimmedText(h, "PODTYP_DOKUM"));
    }
    if (work_.Exists(sql, params))
        throw Error(kIstniejeNumerDokumentu);
}

// ---------------------------------------------------------------------------
// Document operations

void TdmDokumentyMagazynowe::ObrotyMagazynuOtworz(std::int64_t klucz)
{
    // The key is remembered even when nothing is opened for it. With a key of 0 or less the header
    // just stays closed.
    kluczDokumentu_ = klucz;
    ObrotyMagazynu.Close();
    if (klucz > 0)
        Otworz(ObrotyMagazynu, pObrotyMagazynu, "SELECT * FROM ObrotyMagazynu WHERE klucz = ?", {Variant(klucz)});
}

void TdmDokumentyMagazynowe::ObrotyMagazynuPobierz(std::int64_t klucz, bool pozycjeOtworz)
{
    // The open document is read again (refreshed), another one opened.
    if (Editing(ObrotyMagazynu))
        return;
    // The header is opened before the items, because the calculation of an item takes the document
    // type from the header's current row. A header being edited is left alone above, which keeps
    // the unsaved changes.
    ObrotyMagazynuOtworz(klucz);
    if (pozycjeOtworz)
        PozycjaObrotuOtworz(klucz);
}

void TdmDokumentyMagazynowe::ObrotyMagazynuAppend(bool otwarcie)
{
    // The key is drawn before the dataset is touched, so a failure here leaves the open document
    // as it was.
    const std::int64_t klucz = work_.Value("SELECT KLUCZ FROM DAJ_OBROTYMAGAZYNU").AsInteger();
    if (klucz <= 0)
        throw Error("Nie można pobrać nowego klucza z DAJ_OBROTYMAGAZYNU");
    // No document has the new key yet, so the opening gives an empty dataset with the right
    // columns. Without "otwarcie" the row is added to the header dataset that is already open.
    if (otwarcie || !ObrotyMagazynu.Active())
        ObrotyMagazynuOtworz(klucz);
    int rok = 0, miesiac = 0, dzien = 0;
    // The remembered date is that of the last posted document and is kept while it falls in the
    // current period, so a series entered under one day keeps that day. After 12 March and a
    // change to April, the defaults are worked out again.
    DecodeDate(dataWyst_, rok, miesiac, dzien);
    if (dataWyst_ == 0 || rok != rok_ || miesiac != miesiac_)
        UstawDatyDomyslne();
    TQelClientDataSet& h = ObrotyMagazynu;
    // Calculations are off while the row is half filled, since descriptions built from a warehouse
    // without a number or a period would need queries for nothing. They are turned on again on
    // both ways out; after an exception they would otherwise stay off for the whole dataset.
    h.QelCalculateDisable();
    try {
        h.Append();
        h.FieldByName("KLUCZ").SetAsInteger(klucz);
        h.FieldByName("ZAKLAD").SetAsInteger(magazyn_);
        // An internal issue is received by its own warehouse.
        if (Typ_dokum == "RW")
            h.FieldByName("ZAKLAD_PRZYJ").SetAsInteger(magazyn_);
        h.FieldByName("PRZYCH_ROZCH").SetAsString(Przych_rozch);
        h.FieldByName("TYP_DOKUM").SetAsString(Typ_dokum);
        h.FieldByName("PODTYP_DOKUM").SetAsString(PodTyp_dokum);
        h.FieldByName("TYP").SetAsString(typMaterialu_);
        h.FieldByName("ROK").SetAsInteger(rok_);
        h.FieldByName("MIESIAC").SetAsInteger(miesiac_);
        h.FieldByName("DATA_WYST").SetAsDateTime(dataWyst_);
    } catch (...) {
        h.QelCalculateEnable();
        throw;
    }
    h.QelCalculateEnable();
    // Written with the calculations on again, when the columns that the descriptions depend on are
    // already filled.
    h.FieldByName("DATA_PLAT").SetAsDateTime(dataPlat_);
    kluczDokumentu_ = klucz;
}

void TdmDokumentyMagazynowe::ObrotyMagazynuZapisz()
{
    // A number left by an earlier save must not be taken for one drawn in this one: it would stop
    // the repeated tries and could be written into another document.
    wygenerowany_.clear();
    const bool nowy = ObrotyMagazynu.Active() && ObrotyMagazynu.State() == TDataSetState::dsInsert;
    // A number drawn for the refused save stays for the next attempt, which
    // tests it like a typed one.
    auto zachowajNumer = [&] {
        // The number is put back when the header is still being edited and its field is blank; a
        // number the user can see there is not replaced. With the field filled, the next save goes
        // through the duplicate test instead of drawing again.
        if (!wygenerowany_.empty() && Editing(ObrotyMagazynu) && TrimmedText(ObrotyMagazynu, "NR_DOKUM").empty())
            ObrotyMagazynu.FieldByName("NR_DOKUM").SetAsString(wygenerowany_);
        wygenerowany_.clear();
    };
    // A new header saved in a transaction of its own is saved again, at most
    // three times more, when other workstations held its series' lock row
    // through every wait (the number is drawn under that lock, so nothing
    // was drawn yet); in the caller's transaction the first refusal stands.
    const int prob = nowy && !context_.Runner && !system_.WriteTransactionOpen() ? 4 : 1;
    try {
        for (int proba = 1;; ++proba) {
            try {
                ObrotyMagazynu.SaveOrKeepEditing([&] {
                    // Post and ApplyUpdates share one unit of work, so the lock taken in
                    // TestNaglowka before the post still holds when the row is written. The change
                    // count is asked separately, because an earlier post may have left changes
                    // that were not yet sent.
                    work_.Run([&] {
                        if (Editing(ObrotyMagazynu))
                            ObrotyMagazynu.Post();
                        if (ObrotyMagazynu.ChangeCount() > 0)
                            ObrotyMagazynu.ApplyUpdates(0);
                    });
                });
                break;
            } catch (const std::exception& e) {
                // Another try is made when four things hold together: tries are left, the error is
                // a numbering conflict, no number was drawn, and the header is still in editing.
                // Missing one of them, the error goes on to the outer handler.
                if (proba >= prob || !IsNumberingConflict(e) || !wygenerowany_.empty() || !Editing(ObrotyMagazynu))
                    throw;
            }
        }
    } catch (const std::exception& e) {
        // Done before any error leaves the method, so the form finds the number in the header. If
        // RethrowNumberingConflict returns, the original error is passed on unchanged.
        zachowajNumer();
        // Another workstation held the series' lock row through every try:
        // said in words the user can act on.
        if (nowy)
            RethrowNumberingConflict(e);
        throw;
    } catch (...) {
        zachowajNumer();
        throw;
    }
    wygenerowany_.clear();
}

void TdmDokumentyMagazynowe::ObrotyMagazynuAnuluj()
{
    if (!Editing(ObrotyMagazynu))
        return;
    // Read before Cancel, which ends the insert state. A cancelled new document has no row to
    // return to, so its items and key are cleared too, while an existing one stays open with its
    // old values.
    const bool nowy = ObrotyMagazynu.State() == TDataSetState::dsInsert;
    ObrotyMagazynu.Cancel();
    // Cancel drops the edit in progress; changes already posted but not yet sent to the database
    // need CancelUpdates.
    if (ObrotyMagazynu.ChangeCount() > 0)
        ObrotyMagazynu.CancelUpdates();
    if (nowy)
        ObrotyMagazynuWyczysc();
}

void TdmDokumentyMagazynowe::ObrotyMagazynuUsun()
{
    if (!ObrotyMagazynu.Active() || ObrotyMagazynu.IsEmpty())
        return;
    ObrotyMagazynu.SaveOrKeepEditing([&] {
        work_.Run([&] {
            // Deletion and sending run in one unit of work. When the database refuses, the
            // exception leaves before the clearing below, so the document and its items stay on
            // the screen.
            ObrotyMagazynu.Delete();
            ObrotyMagazynu.ApplyUpdates(0);
        });
    });
    ObrotyMagazynuWyczysc();
}

void TdmDokumentyMagazynowe::ObrotyMagazynuWyczysc()
{
    if (ObrotyMagazynu.Active())
        ObrotyMagazynu.Close();
    // Key 0 means that no document is chosen. The items are closed along with the header they
    // belong to.
    kluczDokumentu_ = 0;
    PozycjaObrotuWyczysc();
}

void TdmDokumentyMagazynowe::PozycjaObrotuOtworz(std::int64_t dokument)
{
    Otworz(PozycjaObrotu, pPozycjaObrotu, "SELECT * FROM PozycjaObrotu WHERE obrotymagazynu = ? ORDER BY pozycja",
           {Variant(dokument)});
}

void TdmDokumentyMagazynowe::OtworzWykaz(TQelClientDataSet& ds, const ZapytanieWykazu& z, const std::string& warunek,
                                         const std::string& parametry)
{
    ds.Close();
    // The provider follows from which list was passed; one that is neither of the first two is
    // handled as WykazPrzychodowRozchodu.
    ds.SetProvider(providers_[static_cast<std::size_t>(&ds == &WykazObrotow                ? pWykazObrotow
                                                       : &ds == &WykazDokumentowMagazynu ? pWykazDokumentowMagazynu
                                                                                         : pWykazPrzychodowRozchodu)]);
    // A query without text leaves the list closed, and its old rows are gone by then.
    if (z.sql.empty())
        return;
    if (!warunek.empty()) {
        if (!context_.OpenWithCondition)
            FunkcjaNiedostepna("lista z zapisanym warunkiem");
        // With a saved condition the callback gets the dataset, the query and the condition and
        // does the opening itself, so the plain opening below is skipped.
        context_.OpenWithCondition(ds, z.sql, z.params, warunek, parametry);
        return;
    }
    ds.CommandText = z.sql;
    ds.Params = z.params;
    ds.Open();
}

void TdmDokumentyMagazynowe::OtworzPozycje(const std::string& sql, const std::vector<Variant>& params)
{
    // The same way in as for a document's items, so rows from another query get the same provider
    // and custom state. The query must return the columns the item calculation reads, such as
    // MATERIAL and WMAGAZYNIE.
    Otworz(PozycjaObrotu, pPozycjaObrotu, sql, params);
}

void TdmDokumentyMagazynowe::PozycjaObrotuWyczysc()
{
    if (PozycjaObrotu.Active())
        PozycjaObrotu.Close();
}

// ---------------------------------------------------------------------------
// Calculated fields of the header

void TdmDokumentyMagazynowe::ObliczPolaObrotu(TQelFields& f)
{
    TQelClientDataSet& q = calcQuery_;
    // A field that the dataset does not have is skipped, so the handler also works for a dataset
    // with fewer calculated fields.
    const auto ustaw = [&](const char* pole, const Variant& v) {
        if (TQelField* p = f.FindField(pole))
            p->SetAsVariant(v);
    };
    const std::int64_t klucz = f.IntOf("KLUCZ");
    if (f.CanCalculate("OpisDokumentu"))
        ustaw("OpisDokumentu",
              Variant(OpisDokumentuZZakladem(q, f.IntOf("ZAKLAD"), f.TextOf("TYP"), f.TextOf("NR_DOKUM"),
                                             f.TextOf("TYP_DOKUM"), f.TextOf("PODTYP_DOKUM"), f.TextOf("MIESIAC"),
                                             f.TextOf("ROK"), f.TextOf("KOREKTA"))));
    const std::string pr = Trim(f.TextOf("PRZYCH_ROZCH"));
    // The amounts are brought to the precision of money sums before they are subtracted, which
    // avoids the tails of binary fractions. A receipt shows its receipts and an issue its issues;
    // with neither sign, receipts of 120 and issues of 20 show 100.
    const Decimal przychod = DziesietnaZWartosci(f.FieldByName("PRZYCHOD").Value(), kCyfrySumyPieniedzy);
    const Decimal rozchod = DziesietnaZWartosci(f.FieldByName("ROZCHOD").Value(), kCyfrySumyPieniedzy);
    ustaw("Kwota", Variant((pr == "+" ? przychod : pr == "-" ? rozchod : Decimal::Difference(przychod, rozchod, kCyfrySumyPieniedzy)).ToDouble()));
    if (f.CanCalculate("OpisOryginalu") && f.IntOf("ORYGKLUCZ") > 0) {
        q.QuickExecSQL("SELECT data_wyst, utworzono FROM ObrotyMagazynu WHERE Klucz = ?", {},
                       {Variant(f.IntOf("ORYGKLUCZ"))});
        if (!q.IsEmpty()) {
            // The columns are copied before OpisObrotuMagazynu is called, because it is given the
            // same query dataset and would replace the row.
            ustaw("DataOryginalu", q.FieldByName("DATA_WYST").Value());
            ustaw("UtworzonoOryginalu", q.FieldByName("UTWORZONO").Value());
            q.Close();
            ustaw("OpisOryginalu", Variant(OpisObrotuMagazynu(q, f.IntOf("ORYGKLUCZ"))));
        }
        q.Close();
    }
    if (f.CanCalculate("OpisKorekty") && klucz > 0) {
        // The link is followed backwards here: the corrected document does not know its
        // correction, so the one pointing at it is searched for. Of several, the one with the
        // lowest key is shown.
        const Variant korekta = FirstValue(q, "SELECT FIRST 1 Klucz FROM ObrotyMagazynu WHERE OrygKlucz = ? "
                                              "ORDER BY Klucz", {Variant(klucz)});
        if (!korekta.IsNull()) {
            ustaw("NaglowekKorekty", Variant(std::string(kSkorygowanoW)));
            ustaw("OpisKorekty", Variant(OpisObrotuMagazynu(q, korekta.AsInteger())));
        }
    }
    if (f.CanCalculate("Opis_MM")) {
        // Two linked documents are described from both ends, though one of them holds the link. If
        // document 50 has DOKUMENT_MM = 49, then 50 shows 49 under "MM- :". Document 49, of type
        // "MM-" and with no link, is looked up backwards and shows 50 under "MM+ :".
        std::string naglowek = "MM- :";
        std::int64_t powiazany = f.IntOf("DOKUMENT_MM");
        if (powiazany < 1) {
            powiazany = 0;
            if (Trim(f.TextOf("TYP_DOKUM")) == "MM-" && klucz >= 1) {
                naglowek = "MM+ :";
                const Variant v = FirstValue(q, "SELECT FIRST 1 klucz FROM ObrotyMagazynu WHERE Dokument_MM = ? "
                                                "ORDER BY klucz", {Variant(klucz)});
                powiazany = v.IsNull() ? 0 : v.AsInteger();
            }
        }
        if (powiazany > 0) {
            const Variant data =
                FirstValue(q, "SELECT data_wyst FROM ObrotyMagazynu WHERE klucz = ?", {Variant(powiazany)});
            // An empty date can mean a missing document or a document without a date, so existence
            // is asked separately. A missing one gets no description, and one without a date gets
            // a text ending in " z ".
            if (RowExists(q, "SELECT 1 FROM ObrotyMagazynu WHERE klucz = ?", {Variant(powiazany)})) {
                ustaw("NaglowekOpisu_MM", Variant(naglowek));
                ustaw("Opis_MM", Variant(OpisObrotuMagazynu(q, powiazany) + " z " +
                                         (data.IsNull() ? std::string()
                                                        : FormatDateTime(context_.DateFormat, data.AsDateTime()))));
            }
        }
    }
    // Subject names, each by its own key.
    for (const auto& [pole, grupa, typ, kolumna] : std::vector<std::tuple<const char*, const char*, const char*,
                                                                          const char*>>{
             {"OpisFirmy", "OpisFirmy", "K", "FIRMA"},
             {"OpisZlecajacego", "OpisZlecajacego", "P", "ZLECAJACY"},
             {"OpisWydajacego", "OpisWydajacego", "P", "ODBIERAJACY"},
             {"OpisPobierajacego", "OPisPobierajacego", "P", "POBRAL"},
             {"OpisZakladu", "OpisZakladu", "M", "ZAKLAD"}})
        if (f.CanCalculate(grupa) && f.IntOf(kolumna) > 0)
            ustaw(pole, Variant(NazwaPodmiotuWZapytaniu(q, typ, f.IntOf(kolumna))));
    if (f.CanCalculate("OpisZakladu_przyj") && f.IntOf("ZAKLAD_PRZYJ") > 0) {
        q.QuickExecSQL("SELECT nazwa, dane FROM Zaklady WHERE klucz = ?", {}, {Variant(f.IntOf("ZAKLAD_PRZYJ"))});
        if (!q.IsEmpty()) {
            ustaw("OpisZakladu_przyj", Variant(TekstPola(q, "NAZWA")));
            // The flag sits in the parameter text of the receiving unit, so it is read from the
            // row already fetched for the name. It is false when the text does not mention it.
            const TQelParamList dane(q.FieldByName("DANE").AsString());
            ustaw("ZP_Apt_WgTypuWizyty", Variant(dane.ReadAsBoolean("Domyslne", "ApteczkaWgTypuWizyty", false)));
        }
        q.Close();
    }
    if (f.CanCalculate("OpisPacjenta") && f.IntOf("PACJENT") > 0) {
        q.QuickExecSQL("SELECT * FROM Pacjenci WHERE klucz = ?", {}, {Variant(f.IntOf("PACJENT"))});
        if (!q.IsEmpty())
            ustaw("OpisPacjenta", Variant(NazwiskoImieAdres(q)));
        q.Close();
    }
    if (Trim(f.TextOf("TYP_DOKUM")) == "SL") {
        // The made product: the document's receipt item with its batch.
        if (klucz > 0 && f.CanCalculate("ProduktSporzadzenia")) {
            q.QuickExecSQL("SELECT FIRST 1 PO.WMagazynie, PO.TaxLaborum, PO.Ilosc, PO.IloscOpak, WM.Produkt, "
                           "WM.Data_waznosci, WM.Seria, WM.Kod_kreskowy, PR.Nazwa_handlowa FROM PozycjaObrotu PO "
                           "JOIN WMagazynie WM ON WM.Klucz = PO.WMagazynie JOIN Produkty PR ON PR.Klucz = "
                           "WM.Produkt WHERE PO.ObrotyMagazynu = ? AND PO.Przych_rozch = '+' ORDER BY PO.Pozycja",
                           {}, {Variant(klucz)});
            // Remembered as a flag because the query is closed and used again by RowExists before
            // the answer is needed.
            const bool jest = !q.IsEmpty();
            if (jest) {
                ustaw("ProduktSporzadzenia", q.FieldByName("PRODUKT").Value());
                ustaw("WMagazynieSporzadzenia", q.FieldByName("WMAGAZYNIE").Value());
                ustaw("Data_waznosciSporzadzenia", q.FieldByName("DATA_WAZNOSCI").Value());
                ustaw("SeriaSporzadzenia", q.FieldByName("SERIA").Value());
                ustaw("Kod_kreskowySporzadzenia", q.FieldByName("KOD_KRESKOWY").Value());
                ustaw("TaxLaborum", q.FieldByName("TAXLABORUM").Value());
                ustaw("IloscSporzadzenia", q.FieldByName("ILOSC").Value());
                ustaw("IloscOpakSporzadzenia", q.FieldByName("ILOSCOPAK").Value());
                ustaw("OpisDotyczy", Variant(TekstPola(q, "NAZWA_HANDLOWA")));
            } else {
                // Without a receipt item there is no product to name yet, and the field gets an
                // empty text.
                ustaw("OpisDotyczy", Variant(std::string()));
            }
            q.Close();
            if (jest)
                ustaw("SaSkladnikiSporzadzenia",
                      Variant(RowExists(q, "SELECT FIRST 1 1 FROM PozycjaObrotu WHERE ObrotyMagazynu = ? AND "
                                           "Przych_rozch = '-'",
                                        {Variant(klucz)})));
        }
    } else {
        // Takes the texts written further up, so it must stay below the blocks for the firm and
        // the receiving unit. A document with a firm shows the firm, one without shows the unit
        // that receives it.
        const TQelField* firma = f.FindField("OpisFirmy");
        const TQelField* przyj = f.FindField("OpisZakladu_przyj");
        ustaw("OpisDotyczy", f.IntOf("FIRMA") < 1 ? (przyj ? przyj->Value() : Variant())
                                                  : (firma ? firma->Value() : Variant()));
    }
    if (f.CanCalculate("OpisZamowienia") && f.IntOf("ZAMOWIENIE") > 0) {
        q.QuickExecSQL("SELECT Z.klucz, Z.zaklad, Z.rok, Z.nr_dokum, Z.data_wyst, K.Ident FROM Zamowienia Z "
                       "JOIN Zaklady K ON K.Klucz = Z.Zaklad WHERE Z.klucz = ?",
                       {}, {Variant(f.IntOf("ZAMOWIENIE"))});
        if (!q.IsEmpty())
            ustaw("OpisZamowienia",
                  Variant("Zamówienie " + TrimmedText(q, "NR_DOKUM") + "/" + TrimmedText(q, "IDENT") + "/" +
                          TrimmedText(q, "ROK") + " z " +
                          FormatDateTime(context_.DateFormat, FieldDate(q, "DATA_WYST"))));
        q.Close();
    }
    // Depends on the items, not on a header column, so it is asked on each calculation without
    // CanCalculate. One item with a marked product is enough; a document without a key gives false
    // with no query.
    ustaw("DoZSOMPL", Variant(klucz > 0 && RowExists(q,
                                                     "SELECT FIRST 1 1 FROM PozycjaObrotu PO JOIN WMagazynie W ON "
                                                     "W.Klucz = PO.WMagazynie JOIN Produkty P ON P.Klucz = W.Produkt "
                                                     "WHERE PO.ObrotyMagazynu = ? AND P.DO_ZSMOPL = 'T'",
                                                     {Variant(klucz)})));
    if (Trim(f.TextOf("TYP_DOKUM")) == "PZ") {
        // True when at least one item has a product marked "T" or "I" and is not itself excluded.
        // NULL, an empty text and "N" in BezNFZ count as not excluded.
        const bool doNfz =
            klucz > 0 && RowExists(q,
                                   "SELECT FIRST 1 1 FROM PozycjaObrotu PO JOIN WMagazynie W ON W.Klucz = "
                                   "PO.WMagazynie JOIN Produkty P ON P.Klucz = W.Produkt WHERE PO.ObrotyMagazynu = ? "
                                   "AND P.CHEMIOTERAPIA IN ('T', 'I') AND (PO.BezNFZ IS NULL OR PO.BezNFZ IN ('', "
                                   "'N'))",
                                   {Variant(klucz)});
        ustaw("DoNFZ", Variant(doNfz));
        if (doNfz) {
            std::string opis = kDoWyslaniaDoNFZ;
            // The text grows with the state. KOM_NFZ = 0 leaves the "to be sent" text; another
            // value replaces it, a positive POTW_NFZ adds how the confirmation ended, and "T" in
            // USUNIECIE_NFZ adds the withdrawal. With 5, 9 and "T" for correctness the result is
            // the "sent" text followed by " - potwierdzenie poprawne".
            if (f.IntOf("KOM_NFZ") != 0) {
                opis = kWyslanoDoNFZ;
                if (f.IntOf("POTW_NFZ") > 0)
                    opis += Trim(f.TextOf("POPRAWNOSC_NFZ")) == "T" ? " - potwierdzenie poprawne"
                                                                      : " - potwierdzenie błędne";
                if (Trim(f.TextOf("USUNIECIE_NFZ")) == "T")
                    opis += " (wycofano z NFZ)";
            }
            ustaw("OpisDoNFZ", Variant(opis));
        }
    }
}

// ---------------------------------------------------------------------------
// Calculated fields of an item

void TdmDokumentyMagazynowe::ObliczPolaPozycjiObrotu(TQelFields& f)
{
    TQelClientDataSet& q = calcQuery_;
    const auto ustaw = [&](const char* pole, const Variant& v) {
        if (TQelField* p = f.FindField(pole))
            p->SetAsVariant(v);
    };
    TQelParamList& stan = PozycjaObrotu.GetQelDataSetCustomState();
    // The type comes from the open header. With no header open, the value already in the custom
    // state is used, so a list of items can be calculated without its document.
    if (ObrotyMagazynu.Active() && !ObrotyMagazynu.IsEmpty())
        stan.WriteAsString("CALCULATE", "TYP_DOKUM", TrimmedText(ObrotyMagazynu, "TYP_DOKUM"));
    const std::string typDokum = stan.ReadAsString("CALCULATE", "TYP_DOKUM", "");
    // A row that has no material yet takes the one set in the custom state, so its name and unit
    // can be shown before the choice is stored. A missing or unreadable value gives 0 and the
    // block is skipped.
    std::int64_t material = f.IntOf("MATERIAL");
    if (material == 0)
        material = std::atoll(stan.ReadAsString("CALCULATE", "Material", "0").c_str());
    if (material > 0) {
        q.QuickExecSQL("SELECT nazwa, grupa, jm, symbol, nazwa_mnar FROM indeks WHERE klucz = ?", {},
                       {Variant(material)});
        if (!q.IsEmpty()) {
            ustaw("Nazwa", Variant(TekstPola(q, "NAZWA")));
            ustaw("Nazwa_mnar", Variant(TekstPola(q, "NAZWA_MNAR")));
            ustaw("Grupa", q.FieldByName("GRUPA").Value());
            ustaw("JM", q.FieldByName("JM").Value());
            ustaw("Symbol", q.FieldByName("SYMBOL").Value());
            // The descriptions of group and unit come from the program's parameters and stay empty
            // when the context has none; the codes are shown either way.
            if (context_.Params) {
                ustaw("OpisGrupy", Variant(OpisGrupyMaterialu(*context_.Params, TrimmedText(q, "GRUPA"),
                                                              typMaterialu_)));
                ustaw("OpisJM", Variant(OpisJednostkiMiary(*context_.Params, TrimmedText(q, "JM"), typMaterialu_)));
            }
        }
        q.Close();
    }
    // One column list for both queries below, so the shared block after them finds the same names
    // whether the product was reached through a batch or directly.
    constexpr const char* kKolumnyProduktu =
        "P.Klucz, P.Kod_kreskowy AS KOD_PRODUKTU, P.jm_ewid, P.jm_opak, P.Ilosc_w_opak, P.dawka, P.postac, "
        "P.ILOSC_J_MIARY, P.Nazwa_handlowa, P.Producent, P.Opis, P.vat, P.DO_ZSMOPL, P.Chemioterapia, p.KOD_NFZ";
    bool produkt = false;
    if (const std::int64_t wm = f.IntOf("WMAGAZYNIE"); wm > 0) {
        q.QuickExecSQL(std::string("SELECT M.Produkt, M.seria, M.data_waznosci, M.Kod_Kreskowy, M.TypWizyty, ") +
                           kKolumnyProduktu + " FROM WMagazynie M JOIN Produkty P ON P.Klucz = M.Produkt "
                           "WHERE M.klucz = ?",
                       {}, {Variant(wm)});
        if (!q.IsEmpty()) {
            produkt = true;
            ustaw("Seria", q.FieldByName("SERIA").Value());
            ustaw("Data_waznosci", q.FieldByName("DATA_WAZNOSCI").Value());
            ustaw("TypWizyty", q.FieldByName("TYPWIZYTY").Value());
            // The batch's own bar code goes first and the product's is used when the batch has
            // none. The alias KOD_PRODUKTU keeps the two columns apart in one row.
            const std::string kod = TrimmedText(q, "KOD_KRESKOWY");
            ustaw("Kod_Kreskowy", Variant(kod.empty() ? TrimmedText(q, "KOD_PRODUKTU") : kod));
        }
    } else if (const std::int64_t p = std::atoll(stan.ReadAsString("CALCULATE", "Produkt", "0").c_str()); p > 0) {
        // For a row without a batch the product may come from the custom state. Series, expiry
        // date and visit type then stay unset, because they belong to a batch.
        q.QuickExecSQL(std::string("SELECT ") + kKolumnyProduktu + " FROM Produkty P WHERE P.klucz = ?", {},
                       {Variant(p)});
        produkt = !q.IsEmpty();
        if (produkt)
            ustaw("Kod_Kreskowy", Variant(TrimmedText(q, "KOD_PRODUKTU")));
    }
    std::int64_t kluczProduktu = 0;
    // The query still stands on the row read by one of the two branches above, so nothing may run
    // on it before this block ends. The key is copied out for the search that follows the closing.
    if (produkt) {
        kluczProduktu = FieldInt(q, "KLUCZ");
        ustaw("Produkt", Variant(kluczProduktu));
        ustaw("JM_ewid", q.FieldByName("JM_EWID").Value());
        ustaw("JM_opak", q.FieldByName("JM_OPAK").Value());
        ustaw("Ilosc_w_opak", q.FieldByName("ILOSC_W_OPAK").Value());
        ustaw("DawkaProd", q.FieldByName("DAWKA").Value());
        ustaw("Postac", Variant(TekstPola(q, "POSTAC")));
        ustaw("Ilosc_j_miary", q.FieldByName("ILOSC_J_MIARY").Value());
        ustaw("Nazwa_handlowa", Variant(TekstPola(q, "NAZWA_HANDLOWA")));
        ustaw("Producent", Variant(TekstPola(q, "PRODUCENT")));
        ustaw("Opis", Variant(TekstPola(q, "OPIS")));
        ustaw("Vat", q.FieldByName("VAT").Value());
        if (context_.Params) {
            ustaw("OpisJM_ewid",
                  Variant(OpisJednostkiMiary(*context_.Params, TrimmedText(q, "JM_EWID"), typMaterialu_)));
            ustaw("OpisJM_opak",
                  Variant(Trim(context_.Params->ReadAsString("Opakowania", TrimmedText(q, "JM_OPAK"), ""))));
        }
        // The original quantity in packages: 30 units in packages of 12 give 2.5. A missing
        // quantity counts as 0, and a package size of 0 or less leaves the field unset instead of
        // dividing by it.
        const double wOpak = q.FieldByName("ILOSC_W_OPAK").AsFloat();
        if (wOpak > 0)
            ustaw("OrygIloscOpak", Variant(RoundValue(2, f.FieldByName("ORYGILOSC").Value().IsNull()
                                                             ? 0.0
                                                             : f.FieldByName("ORYGILOSC").Value().AsFloat() / wOpak)));
        // One text is built in two steps: name and producer make the short description, and adding
        // the product's own description makes the full one. The first must be stored before the
        // text grows.
        std::string opis = TekstPola(q, "NAZWA_HANDLOWA");
        AppendWithSeparator(opis, ", ", TekstPola(q, "PRODUCENT"));
        ustaw("OpisPozycji", Variant(opis));
        AppendWithSeparator(opis, ", ", TekstPola(q, "OPIS"));
        ustaw("OpisPelny", Variant(opis));
        std::string doZsmopl;
        if (TrimmedText(q, "DO_ZSMOPL") == "T") {
            doZsmopl = kSprawozdawaneDoZSMOPL;
            ustaw("WskZSMOPL", Variant(std::string("Z")));
        }
        // The mark adds its text after the reporting one, joined by "; ", and sets a one-letter
        // indicator: "T" gives "C" and "I" gives "I". Other values add nothing.
        const std::string chemia = TrimmedText(q, "CHEMIOTERAPIA");
        if (chemia == "T" || chemia == "I") {
            AppendWithSeparator(doZsmopl, "; ", chemia == "T" ? kDoChemioterapii : kDoInnegoRozliczenia);
            ustaw("WskChemioterapii", Variant(chemia == "T" ? std::string("C") : std::string("I")));
        }
        ustaw("DoZSMOPL", Variant(doZsmopl));
        ustaw("Chemioterapia", q.FieldByName("CHEMIOTERAPIA").Value());
        ustaw("KOD_NFZ", q.FieldByName("KOD_NFZ").Value());
    }
    q.Close();
    if (kluczProduktu > 0)
        ustaw("PHI_kod", FirstValue(q, "SELECT FIRST 1 Kod FROM Kody_produktow WHERE typ = 'PHI' AND produkt = ?",
                                    {Variant(kluczProduktu)}));
    if (typDokum == "WZ" || typDokum == "PZ") {
        q.QuickExecSQL("SELECT D.zaklad, D.definicja, D.rok, D.miesiac, D.oryginal, D.typ, D.typ_dokum, "
                       "D.nr_dokum, D.vatKorekta FROM DokumentyKsiegowe D, SpecyfikacjaFaktury S "
                       "WHERE S.PozycjaObrotu = ? AND D.Klucz = S.Dokument",
                       {}, {Variant(f.IntOf("KLUCZ"))});
        if (!q.IsEmpty()) {
            // Read before the symbol is built, because the function that builds it is handed the
            // query itself.
            const bool korekta = TrimmedText(q, "VATKOREKTA") == "T";
            std::string symbol = context_.SymbolDokumentuKsiegowego ? context_.SymbolDokumentuKsiegowego(q)
                                                                    : SymbolDokumentuKsiegowegoZRekordu(q, q);
            if (korekta)
                symbol += "/K";
            ustaw("OpisFaktury", Variant("F-ra : " + symbol));
        }
        q.Close();
    }
    if (f.CanCalculate("OpisPacjenta") && f.IntOf("PACJENT") > 0) {
        q.QuickExecSQL("SELECT * FROM Pacjenci WHERE klucz = ?", {}, {Variant(f.IntOf("PACJENT"))});
        if (!q.IsEmpty())
            ustaw("OpisPacjenta", Variant(NazwiskoImieAdres(q)));
        q.Close();
    }
    if (const std::int64_t h = f.IntOf("HISTORIA"); h > 0) {
        // The person and the stay are joined with plain equality, so an administration lacking
        // either gives no row and these fields stay empty.
        q.QuickExecSQL("SELECT H.data, O.Nazwisko, O.Imie, P.Dok_ubezp_typ_instytucji FROM Historia H, Osoby O, "
                       "Pobyty P WHERE O.Klucz = H.Osoba AND H.klucz = ? AND P.Klucz = H.Pobyt",
                       {}, {Variant(h)});
        if (!q.IsEmpty()) {
            // Copied out because the query is closed and used again for the lowest position, while
            // the date is still needed after that.
            const Variant data = q.FieldByName("DATA").Value();
            ustaw("Data_historii", data);
            ustaw("Osoba_historii", Variant(TekstPola(q, "NAZWISKO") + " " + TekstPola(q, "IMIE")));
            ustaw("Platnik", q.FieldByName("DOK_UBEZP_TYP_INSTYTUCJI").Value());
            q.Close();
            // A many-item administration shows its time on its first item.
            const Variant pierwsza = FirstValue(q, "SELECT MIN(Pozycja) FROM PozycjaObrotu WHERE Historia = ?",
                                                {Variant(h)});
            // When one administration covers positions 3, 4 and 5, the time appears at position 3
            // alone; Data_historii is filled on each of them.
            if (!pierwsza.IsNull() && pierwsza.AsInteger() == f.IntOf("POZYCJA"))
                ustaw("Data_podania", data);
        }
        q.Close();
    }
}

} // namespace qel
