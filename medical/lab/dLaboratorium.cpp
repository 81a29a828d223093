/*
 * Runs the laboratory data of the clinic database: orders, samples, measurements and movement rows
 * are edited in client datasets, and stored results are reshaped into tables for display. The
 * constructor ties the datasets to providers and attaches calculated fields and hooks; edits then
 * pass mainly through Save, Cancel and Remove, which write inside a transaction of system_. The
 * laboratory held in laboratorium_ decides which tests and import schemes are loaded. Results move
 * in a fixed order: UtworzTabeleBadan builds the columns, WykazBadanOtworz reads the rows,
 * WykazDoTabeli flattens them, and TabelaDoUkladuRodzajowego or TabelaDoCrossTab regroups the flat
 * table. query_ and calcQuery_ are shared scratch queries, so a method must finish with one before
 * calling another that uses it.
 */
#include "dLaboratorium.h"

#include "OpisyMedyczne.h"
#include "PodmiotyNazwy.h"
#include "QelCodePages.h"
#include "QelDateTime.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelFields.h"
#include "QelFirebirdErrors.h"
#include "QelIdentyfikatory.h"
#include "QelModuleWork.h"
#include "QelOpenData.h"
#include "QelPodmioty.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "ZestawyMemo.h"
#include "dNumeryKsiag.h"
#include "dSystem.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <tuple>
#include <utility>

namespace qel {

namespace {

// Raised by ZleceniaBeforePost when a new order row without an external number is posted while no
// write transaction is open.
const char* const kZapiszNoweZlecenie = "Nowe zlecenie do laboratorium trzeba zapisać albo anulować";

// Used in two places: when the lock row of the numbering cannot be taken, and when the save itself
// breaks the key of the external numbers. The user sees one message for both.
std::string NieMoznaNadacNumeruZewnetrznego()
{
    return std::string("Nie można nadać numeru zlecenia zewnętrznego") + kMessageLineBreak +
           "proszę spróbować ponownie";
}

// The key of the external numbers refused a number another order holds.
void NumerZewnetrznyInnegoZlecenia(const std::exception& e)
{
    // Errors of other kinds fall through and the function returns normally, so a caller follows it
    // with its own throw to pass the original error on. The name is upper-cased first, so its
    // letter case does not matter.
    if (UpperCase(ViolatedConstraint(e)) == "PK_ZLEC_ZEWNETRZNE_ZLECENIA")
        throw Error(NieMoznaNadacNumeruZewnetrznego());
}

// A field added this way has no column in the table behind the dataset. ZleceniaPracLabZapisz
// relies on the field kind to leave such fields out of its UPDATE.
void AddCalc(TQelClientDataSet& ds, const char* name, int size)
{
    ds.AddField(name, TFieldType::ftString, size, TFieldKind::fkCalculated);
}

void AddFields(TQelClientDataSet& ds, std::initializer_list<std::pair<const char*, int>> texts, TFieldType type)
{
    for (const auto& [name, size] : texts)
        ds.AddField(name, type, size);
}

// Ends in AND, so a condition must follow at once; OpenResults adds it together with the ordering.
// The aliases HP, PR and P are also used by PorzadkiWykazuBadan and by the conditions in
// WykazBadanOtworz, so renaming one here means renaming it there. The left joins keep results that
// have no order, unit, ordering person or firm. The DANE column read by WykazBadanMemo arrives
// through HP.*.
constexpr const char* kWykazBadanSql =
    "SELECT P.NAZWISKO, P.IMIE, P.PESEL, P.ADRMIEJSCOWOSC, P.ADRULICA, P.ADRDOM, P.ADRLOKAL, HP.*, PR.MKPM, "
    "PR.MKPM_NFZ, PR.NAZWA AS NAZWAPROCEDURY, O.NAZWISKO AS OSOBYNAZWISKO, O.IMIE AS OSOBYIMIE, O.PESEL AS "
    "OSOBYPESEL, O.SYMBOL AS OSOBYSYMBOL, ZK.NAZWA AS NAZWAZAKLADU, F.NAZWA AS NAZWAFIRMY "
    "FROM HISTORIA HP JOIN PROCEDURY PR ON PR.KLUCZ = HP.PROCEDURA JOIN PACJENCI P ON P.KLUCZ = HP.PACJENT "
    "LEFT JOIN ZLECENIA Z ON Z.KLUCZ = HP.ZLECENIE LEFT JOIN ZAKLADY ZK ON ZK.KLUCZ = Z.ZLC_ZAKLAD "
    "LEFT JOIN OSOBY O ON O.KLUCZ = Z.ZLC_OSOBA LEFT JOIN FIRMY F ON F.KLUCZ = Z.ZLC_FIRMA "
    "WHERE PR.TYP = 'L' AND ";

// WykazDoTabeli copies these by name from the query to the flat table, so a name added here needs
// both a column in kWykazBadanSql and an AddField in UtworzTabeleBadan.
const char* const kStaleKolumnyTabeli[] = {"NAZWISKO", "IMIE", "PESEL", "ADRMIEJSCOWOSC", "ADRULICA", "ADRDOM",
                                           "ADRLOKAL", "KLUCZ", "PACJENT", "POBYT", "DATA", "PROCEDURA",
                                           "MKPM", "NAZWAPROCEDURY", "UWAGI"};

// Reduces the many field types of a result form to the few used in the flat table. Types not
// listed become text; WykazDoTabeli fills text columns with the formatted value and other columns
// with the raw one.
TFieldType RodzajPolaTabeli(TFieldType memo)
{
    switch (memo) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint:
        return TFieldType::ftInteger;
    case TFieldType::ftBoolean:
        return TFieldType::ftBoolean;
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD:
        return TFieldType::ftFloat;
    case TFieldType::ftDateTime:
    case TFieldType::ftDate:
    case TFieldType::ftTime:
        return TFieldType::ftDateTime;
    case TFieldType::ftMemo:
    case TFieldType::ftBlob:
        return TFieldType::ftMemo;
    default:
        return TFieldType::ftString;
    }
}

// The hour a result is shown under: the nearest whole hour, half past going
// up; from 23:30 on that is 00:00 of the next day.
TDateTime PelnaGodzina(TDateTime data)
{
    const TDateTime dzien = std::floor(data);
    // Rounding to whole minutes first absorbs the binary error of the day fraction, so 10:30 is
    // exactly 630 and not slightly less. Seconds take part in that rounding: 10:29:40 also becomes
    // 630.
    const long long minuty = std::llround((data - dzien) * 1440.0);
    // Integer division does the hour rounding: 10:29 gives (629 + 30) / 60 = 10, 10:30 gives 660 /
    // 60 = 11, and 23:30 gives 1440 / 60 = 24, which adds one whole day to the date.
    return dzien + static_cast<double>((minuty + 30) / 60) / 24.0;
}

} // namespace

// This list is both the choice of orderings and the check on them: WykazBadanOtworz accepts a text
// only if it equals one of these exactly. The first entry is the default for an empty choice, so
// the sequence matters.
const std::vector<std::string>& PorzadkiWykazuBadan()
{
    static const std::vector<std::string> porzadki = {
        "HP.Data, HP.Pobyt", "HP.Data DESC, HP.Pobyt DESC", "PR.Nazwa, HP.Data", "P.Nazwisko, P.Imie, HP.Data"};
    return porzadki;
}

// The description is settled in three steps, each overriding the one before: the dictionary text
// of STAN, then the sending date, then the cancellation. For example, STAN "W" with WYSLANO filled
// gives "Odebrano wyniki", but with ANULOWANE "T" and no AWYSLANO the result is "Anulowane (po
// wysłaniu)". WYSLANO, AWYSLANO and the two target fields may be absent, so datasets with fewer
// columns can share the function. Without params the dictionary step yields an empty text.
void OpisStanuZleceniaLab(TQelFields& f, const TQelParamList* params)
{
    const std::string stan = Trim(f.TextOf("STAN"));
    std::string opis = params && !stan.empty() ? params->ReadAsString("StanZlecenia", stan, "") : std::string();
    TQelField* wyslano = f.FindField("WYSLANO");
    // Once a sending date is present, the dictionary text no longer counts: STAN only tells
    // received results and resignation apart from plain sending.
    if (wyslano && !wyslano->IsNull())
        opis = stan == "W" ? "Odebrano wyniki" : stan == "R" ? "Wysłane, rezygnacja" : "Wysłane";
    std::string anulowanie;
    if (Trim(f.TextOf("ANULOWANE")) == "T") {
        TQelField* awyslano = f.FindField("AWYSLANO");
        anulowanie = awyslano && !awyslano->IsNull() ? "Wysłano anulowanie" : "Anulowane (po wysłaniu)";
        opis = anulowanie;
    }
    if (TQelField* o = f.FindField("OpisStanu"))
        o->SetAsString(opis);
    if (TQelField* o = f.FindField("OpisAnulowania"))
        o->SetAsString(anulowanie);
}

// Row layout of the test components: LoadSkladniki writes one row for each pair of test and
// concept, so the fields of the test repeat on its rows. Import and KodyImportu come from the
// concept, not from the test. The text widths are limits to respect when filling; JM, for
// instance, is cut to 15 before it is stored.
void PolaSkladnikowZlecenia(TQelClientDataSet& ds)
{
    ds.AddField("Procedura", TFieldType::ftInteger);
    ds.AddField("IdentProc", TFieldType::ftString, 15);
    ds.AddField("NazwaProc", TFieldType::ftString, 120);
    ds.AddField("StatusProc", TFieldType::ftString, 1);
    ds.AddField("WybranaProc", TFieldType::ftBoolean);
    ds.AddField("Pojecie", TFieldType::ftInteger);
    ds.AddField("IdentPojecia", TFieldType::ftString, 10);
    ds.AddField("NazwaPojecia", TFieldType::ftString, 40);
    ds.AddField("WybranePojecie", TFieldType::ftBoolean);
    ds.AddField("TypWartosci", TFieldType::ftString, 1);
    ds.AddField("IdentFormatki", TFieldType::ftString, 10);
    ds.AddField("Zakres", TFieldType::ftMemo);
    ds.AddField("JM", TFieldType::ftString, 15);
    ds.AddField("Pracownia", TFieldType::ftInteger);
    ds.AddField("Import", TFieldType::ftString, 30);
    ds.AddField("KodyImportu", TFieldType::ftMemo);
    ds.AddField("Normy", TFieldType::ftMemo);
}

// Fills ADruk with one row for each run of chosen rows that share IdentProc, so the source should
// keep the rows of a test together: A, A, B gives A, B, while A, B, A gives three rows. Rows
// refused by AWybrany do not end a run, because the remembered identifier changes only when a row
// is copied.
void SkladnikiDoWydruku(TQelClientDataSet& ASkladniki, TQelClientDataSet& ADruk,
                        const std::function<bool(TQelClientDataSet&)>& AWybrany)
{
    ADruk.EmptyDataSet();
    const bool filtered = ASkladniki.Filtered();
    // With the filter on, only the components of the current test would be visible, and the chosen
    // rows of other tests would be missing from the printout. The previous setting is put back
    // after the loop.
    ASkladniki.SetFiltered(false);
    std::string poprzednia;
    // Needed because poprzednia starts empty: without this flag a first chosen row with an empty
    // identifier would look like a repetition and be dropped.
    bool pierwsza = true;
    for (ASkladniki.First(); !ASkladniki.Eof(); ASkladniki.Next()) {
        if (!AWybrany(ASkladniki))
            continue;
        const std::string ident = FieldTextIfPresent(ASkladniki, "IdentProc");
        if (!pierwsza && ident == poprzednia)
            continue;
        pierwsza = false;
        poprzednia = ident;
        ADruk.Append();
        for (int i = 0; i < ADruk.FieldCount(); ++i) {
            DataSetField& d = ADruk.Fields(i);
            // Values are matched by field name, so the print dataset may have fewer fields or
            // extra ones; a field unknown to the source is left as Append made it.
            if (DataSetField* f = ASkladniki.FindField(d.FieldName()))
                d.SetValue(f->Value());
        }
        ADruk.Post();
    }
    ASkladniki.SetFiltered(filtered);
    ADruk.First();
}

TdmLaboratorium::TdmLaboratorium(TdmSystem& system, LaboratoriumContext context)
    : system_(system), context_(std::move(context))
{
    // The count must equal the length of the list below, because the loop pairs datasets and
    // providers by position. The destructor hands the same twelve datasets to ReleaseModule, so a
    // dataset added here belongs in that list too.
    providers_ = system_.NewProviders(12);
    TQelClientDataSet* withProvider[] = {&ZleceniaPracLab,        &ProbkiLabor,        &PomiaryLabor,
                                         &RuchLaboratorium,       &WykazProcedurLab,   &WykazPojec,
                                         &WykazBadanLaboratorium, &query_,             &calcQuery_,
                                         &WykazZlecenPracLab,     &WykonaneBadaniaLab, &wykazQuery_};
    for (std::size_t i = 0; i < std::size(withProvider); ++i) {
        withProvider[i]->SetProvider(providers_[i]);
        withProvider[i]->QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    }
    query_.Name = "LaboratoriumZapytanie";
    calcQuery_.Name = "LaboratoriumOpisy";
    InitWykazyZlecen();

    ZleceniaPracLab.Name = "ZleceniaPracLab";
    ZleceniaPracLab.TableName = "ZLECENIAPRACLAB";
    ZleceniaPracLab.SaveUserDataOnChanges = true;
    for (const auto& [name, size] : std::initializer_list<std::pair<const char*, int>>{
             {"KtoWykonuje", 60}, {"OpisStanu", 30}, {"OpisProcedury", 100}, {"OpisPracowni", 60},
             {"OpisFirmy", 60}, {"Ksiega", 20}, {"MKPM", 15}, {"Zestaw", 10}, {"Import", 100},
             {"KsiegaSzpitala", 20}, {"Symbol", 20}, {"OpisAnulowania", 30}, {"Material", 30}})
        AddCalc(ZleceniaPracLab, name, size);
    ZleceniaPracLab.AddField("CzasProbki", TFieldType::ftDateTime, 0, TFieldKind::fkCalculated);
    ZleceniaPracLab.FieldDefByName("CzasProbki").DisplayFormat = "dd-mm-yyyy HH:nn";
    ZleceniaPracLab.OnCalcFields = [this](TQelFields& f) { ZleceniaCalc(f); };
    // Remembers the key before editing starts, since year, workshop and number can themselves be
    // changed. ZleceniaPracLabZapisz finds the stored row by these values, and ZleceniaAfterPost
    // compares the old workshop with the new one.
    ZleceniaPracLab.BeforeEdit = [this](TQelClientDataSet& ds) {
        poprzedniRok_ = ds.FieldByName("ROK").Value();
        poprzedniZaklad_ = ds.FieldByName("ZAKLAD").Value();
        poprzedniNumer_ = ds.FieldByName("NUMER").Value();
    };
    ZleceniaPracLab.BeforePost = [this](TQelClientDataSet& ds) {
        // The state has to be noted here: by the time AfterPost runs, the dataset has left edit
        // mode and an edited row can no longer be told from a new one.
        zmianaPosted_ = ds.State() == TDataSetState::dsEdit;
        ZleceniaBeforePost();
    };
    ZleceniaPracLab.AfterPost = [this](TQelClientDataSet&) {
        // Only an edited row can have moved from one workshop to another; a new row has left no
        // book behind.
        if (zmianaPosted_)
            ZleceniaAfterPost();
        zmianaPosted_ = false;
    };

    ProbkiLabor.Name = "ProbkiLabor";
    ProbkiLabor.TableName = "PROBKILABOR";
    ProbkiLabor.SaveUserDataOnChanges = true;
    AddCalc(ProbkiLabor, "Nazwisko", 50);
    AddCalc(ProbkiLabor, "Imie", 20);
    AddCalc(ProbkiLabor, "NazwImie", 70);
    AddCalc(ProbkiLabor, "OpisProbki", 40);
    // Looks the person up through calcQuery_ rather than query_, so that recalculating a row
    // cannot disturb a loop that is still reading query_. Without a person the three name fields
    // are empty.
    ProbkiLabor.OnCalcFields = [this](TQelFields& f) {
        const std::string material = Trim(f.TextOf("MATERIAL"));
        f.FieldByName("OpisProbki").SetAsString(material + " : " + Slownik("MaterialyProbek", material));
        const std::int64_t osoba = f.IntOf("OSOBA");
        std::string nazwisko, imie;
        if (osoba > 0) {
            calcQuery_.QuickExecSQL("SELECT NAZWISKO, IMIE FROM OSOBY WHERE KLUCZ = ?", {}, {Variant(osoba)});
            if (!calcQuery_.IsEmpty()) {
                nazwisko = Trim(calcQuery_.FieldByName("NAZWISKO").AsString());
                imie = Trim(calcQuery_.FieldByName("IMIE").AsString());
            }
            calcQuery_.Close();
        }
        f.FieldByName("Nazwisko").SetAsString(nazwisko);
        f.FieldByName("Imie").SetAsString(imie);
        f.FieldByName("NazwImie").SetAsString(osoba > 0 ? nazwisko + " " + imie : std::string());
    };

    PomiaryLabor.Name = "PomiaryLabor";
    PomiaryLabor.TableName = "POMIARYLABOR";
    PomiaryLabor.SaveUserDataOnChanges = true;

    RuchLaboratorium.Name = "RuchLaboratorium";
    RuchLaboratorium.TableName = "RUCHLABORATORIUM";
    RuchLaboratorium.SaveUserDataOnChanges = true;
    AddCalc(RuchLaboratorium, "OpisFirmy", 80);
    AddCalc(RuchLaboratorium, "Prz_osoba_opis", 60);
    AddCalc(RuchLaboratorium, "Ksiega", 20);
    RuchLaboratorium.OnCalcFields = [this](TQelFields& f) {
        std::string firma;
        if (const std::int64_t k = f.IntOf("SKR_FIRMA"); k > 0)
            NazwaIAdresPodmiotuWZapytaniu(calcQuery_, "K", k, firma);
        f.FieldByName("OpisFirmy").SetAsString(firma);
        f.FieldByName("Prz_osoba_opis").SetAsString(NazwaPodmiotuWZapytaniu(calcQuery_, "P", f.IntOf("PRZ_OSOBA")));
        const std::int64_t numer = f.IntOf("NUMER");
        // Book number and year, so number 12 of 2024 reads "12/2024". A row that has no number yet
        // shows nothing instead of "0/2024".
        f.FieldByName("Ksiega").SetAsString(numer >= 1 ? IntToStr(numer) + "/" + IntToStr(f.IntOf("ROK"))
                                                       : std::string());
    };
    RuchLaboratorium.BeforePost = [this](TQelClientDataSet&) { RuchBeforePost(); };
    RuchLaboratorium.BeforeDelete = [this](TQelClientDataSet&) { RuchBeforeDelete(); };

    WykazProcedurLab.Name = "WykazProcedurLab";
    AddCalc(WykazProcedurLab, "OpisStatusu", 60);
    AddCalc(WykazProcedurLab, "OpisImportu", 60);
    WykazProcedurLab.OnCalcFields = [this](TQelFields& f) {
        f.FieldByName("OpisStatusu").SetAsString(Slownik("StatusProceduryLaboratorium", Trim(f.TextOf("STATUS"))));
        const std::string import = Trim(f.TextOf("IMPORT"));
        // Asking for the schemes may choose the laboratory on first use, which runs query_ and
        // refills SkladnikiZlecenia; later calls for the same laboratory return the stored list.
        // The description is found only when the whole IMPORT text is the name of one section, so
        // a list such as "A;B" gets none unless a section bears that very name.
        const TQelParamList& schematy = SchematyImportu();
        f.FieldByName("OpisImportu")
            .SetAsString(!import.empty() && schematy.IsSection(import) ? schematy.ReadAsString(import, "nazwa", "")
                                                                        : std::string());
    };
    // The filter of SkladnikiZlecenia depends on the current row of this list, so moving to
    // another test must make it evaluate again. PodlaczanieSkladnikowProc switches the link off
    // for work that should not follow the cursor.
    WykazProcedurLab.AfterScroll = [this](TQelClientDataSet&) {
        if (!PodlaczanieSkladnikowProc || !SkladnikiZlecenia.Active())
            return;
        SkladnikiZlecenia.Refresh();
        SkladnikiZlecenia.First();
    };

    WykazPojec.Name = "WykazPojec";

    SkladnikiZlecenia.Name = "SkladnikiZlecenia";
    PolaSkladnikowZlecenia(SkladnikiZlecenia);
    // Shows just the components of the test selected in WykazProcedurLab; with that list closed or
    // empty, no row passes. Code that has to see the components of all tests therefore turns the
    // filter off first and restores it afterwards.
    SkladnikiZlecenia.OnFilterRecord = [this](TQelClientDataSet& ds) {
        return WykazProcedurLab.Active() && !WykazProcedurLab.IsEmpty() &&
               ds.FieldByName("Procedura").AsInteger() == WykazProcedurLab.FieldByName("PROCEDURA").AsInteger();
    };

    Odczyt.Name = "Odczyt";
    // Fields stand in the order of these calls, which is why the text fields come in several
    // groups between dates and numbers. Moving a group shifts the position of the fields after it.
    AddFields(Odczyt, {{"Numer_oryg", 15}}, TFieldType::ftString);
    Odczyt.AddField("Numer", TFieldType::ftInteger);
    for (const char* name : {"DataZlec", "DataProbki", "DataWykonania"})
        Odczyt.AddField(name, TFieldType::ftDateTime);
    AddFields(Odczyt, {{"SymbolProc", 15}, {"MKPM", 15}, {"NazwaBadania", 60}, {"Id_importu", 30}, {"Import", 30},
                       {"OpisImportu", 80}},
              TFieldType::ftString);
    Odczyt.AddField("Pomiar", TFieldType::ftMemo);
    Odczyt.AddField("PomiarJM", TFieldType::ftMemo);
    AddFields(Odczyt, {{"OpisWyniku", 60}, {"JM", 15}, {"ZakresNorm", 200}}, TFieldType::ftString);
    Odczyt.AddField("Pacjent", TFieldType::ftInteger);
    AddFields(Odczyt, {{"OpisPacjenta", 80}}, TFieldType::ftString);
    Odczyt.AddField("Pobyt", TFieldType::ftInteger);
    Odczyt.AddField("Zlecenie", TFieldType::ftInteger);
    AddFields(Odczyt, {{"Zleceniodawca", 80}, {"Wykonawca", 80}, {"Nazwisko", 50}, {"Imiona", 40}, {"pesel", 11},
                       {"plec", 1}},
              TFieldType::ftString);
    Odczyt.AddField("data_urodzenia", TFieldType::ftDateTime);
    AddFields(Odczyt, {{"Miejscowosc", 30}, {"kod_poczt", 6}, {"ulica", 40}, {"nr_lekarza", 20}, {"ni_lekarza", 50},
                       {"NFZ", 3}, {"Platnik", 3}, {"Oddzial", 20}},
              TFieldType::ftString);
    Odczyt.AddField("par_min", TFieldType::ftFloat);
    Odczyt.AddField("par_max", TFieldType::ftFloat);
    AddFields(Odczyt, {{"TypWartosci", 15}}, TFieldType::ftString);
    Odczyt.AddField("Procedura", TFieldType::ftInteger);
    Odczyt.AddField("KodLIS", TFieldType::ftInteger);
    AddFields(Odczyt, {{"Pomiar1", 500}, {"Typ_instytucji", 1}, {"KomLab", 1}, {"DodBadLab", 1}, {"NazwaPliku", 100},
                       {"LAB_OK", 1}},
              TFieldType::ftString);
    Odczyt.AddField("Sequence", TFieldType::ftInteger);
    Odczyt.AddField("DodProcedura", TFieldType::ftInteger);

    WykazBadanLaboratorium.Name = "WykazBadanLaboratorium";
    WykazBadanMemo.Name = "WykazBadanMemo";
    MemoEditWykazuBadan.SetQelMemoRecordDataSet(&WykazBadanMemo);
    // The laboratory is read from memoLab_ when the event fires, not when it is attached, so
    // PodlaczMemoWykazuBadan sets memoLab_ before it names the form set.
    MemoEditWykazuBadan.OnOdczytZestawu = [this](TQelMemoEditObject& edytor) {
        OdczytZestawuMemo(edytor, memoLab_, query_, context_.Params);
    };

    WykazBadanWTabeli.Name = "WykazBadanWTabeli";
    BadaniaWgRodzaju.Name = "BadaniaWgRodzaju";
    // The columns can be fixed here because each date becomes a row; BadaniaWgRodzaju has a column
    // per date and gets its fields on each rebuild. The widths are the ones TabelaDoCrossTab cuts
    // its texts to.
    BadaniaDoCrossTab.Name = "BadaniaDoCrossTab";
    BadaniaDoCrossTab.AddField("Procedura", TFieldType::ftInteger);
    BadaniaDoCrossTab.AddField("Badanie", TFieldType::ftString, 60);
    BadaniaDoCrossTab.AddField("BadanieANSI", TFieldType::ftString, 60);
    BadaniaDoCrossTab.AddField("Pomiar", TFieldType::ftString, 40);
    BadaniaDoCrossTab.AddField("OpisPomiaru", TFieldType::ftString, 60);
    BadaniaDoCrossTab.AddField("Data", TFieldType::ftDateTime);
    BadaniaDoCrossTab.AddField("OpisDaty", TFieldType::ftString, 20);
    BadaniaDoCrossTab.AddField("Wartosc", TFieldType::ftString, 60);
}

TdmLaboratorium::~TdmLaboratorium()
{
    // The links between editor, memo and result dataset are undone first, so none of them still
    // refers to a partner while the providers are released and the members are destroyed.
    MemoEditWykazuBadan.SetQelMemoRecordDataSet(nullptr);
    WykazBadanMemo.SetDataSource(nullptr);
    ReleaseModule(system_, {&ZleceniaPracLab, &ProbkiLabor, &PomiaryLabor, &RuchLaboratorium, &WykazProcedurLab, &WykazPojec, &WykazBadanLaboratorium, &query_, &calcQuery_, &WykazZlecenPracLab, &WykonaneBadaniaLab, &wykazQuery_}, providers_);
}

// --- helpers ----------------------------------------------------------------

std::string TdmLaboratorium::Slownik(const char* section, const std::string& code) const
{
    // A missing parameter list, an empty code and an unknown code all give an empty text, so
    // callers need no check of their own.
    if (!context_.Params || code.empty())
        return {};
    return context_.Params->ReadAsString(section, code, "");
}

// --- the laboratory ---------------------------------------------------------

std::int64_t TdmLaboratorium::LaboratoriumInstalacji()
{
    // Takes the lowest key among the active laboratories handled by the module, with an empty
    // AKTYWNY counting as active. FIRST 1 with ORDER BY keeps the choice the same from call to
    // call. Callers treat 0 as no laboratory.
    return work_.Value("SELECT FIRST 1 KLUCZ FROM ZAKLADY WHERE GRUPA = 'L' AND (AKTYWNY IS NULL OR AKTYWNY = 'T') "
                      "AND MODULOBSLUGI = 'T' ORDER BY KLUCZ",
                      {})
        .AsInteger();
}

std::int64_t TdmLaboratorium::GetLaboratorium()
{
    // Reading the laboratory can change state: the first call looks up the installation's own and
    // loads its components through query_. It must therefore not be called while query_ is being
    // read. As long as none is found, the search is repeated on each call.
    if (laboratorium_ == 0)
        SetLaboratorium(LaboratoriumInstalacji());
    return laboratorium_;
}

void TdmLaboratorium::SetLaboratorium(std::int64_t value)
{
    // The second condition matters at the start: a first call with 0 equals the initial value, yet
    // it still has to go on so that SkladnikiZlecenia is opened, even if empty.
    if (value == laboratorium_ && SkladnikiZlecenia.Active())
        return;
    laboratorium_ = value;
    LoadSkladniki();
}

void TdmLaboratorium::LoadSkladniki()
{
    if (!SkladnikiZlecenia.Active()) {
        SkladnikiZlecenia.CreateDataSet();
        // This dataset has no provider and its rows are not sent to the database, so a log of
        // changes would only take up memory.
        SkladnikiZlecenia.SetLogChanges(false);
    }
    // Emptied before the test for a missing laboratory, so that without one the dataset is open
    // with no rows instead of showing the tests of the previous laboratory.
    SkladnikiZlecenia.EmptyDataSet();
    if (laboratorium_ == 0)
        return;
    // The left joins give a row per concept for a test with a form and a single row with an empty
    // concept for a test without one. Sorting by test name and symbol keeps the rows of a test
    // together, which SkladnikiDoWydruku and OpisWybranychProcedur depend on.
    query_.QuickExecSQL(
        "SELECT PZ.PROCEDURA, PZ.STATUS, PZ.WYK_ZAKLAD, PR.SYMBOL, PR.MKPM, PR.NAZWA, PR.TYP, PR.ZESTAW, "
        "PJ.KLUCZ AS POJECIE, PJ.IDENT AS IDENTPOJECIA, PJ.NAZWA AS NAZWAPOJECIA, PJ.TYPWARTOSCI, PJ.ZAKRES, "
        "PJ.NORMY, PJ.JM, PJ.IMPORT, PJ.KODY_IMPORTU, F.IDENT AS IDENTFORMATKI "
        "FROM PROCEDURYZAKLADU PZ JOIN PROCEDURY PR ON PR.KLUCZ = PZ.PROCEDURA "
        "LEFT JOIN ZESTAWY ZS ON ZS.ZESTAW = PR.ZESTAW LEFT JOIN FORMATKI F ON F.KLUCZ = ZS.FORMATKA "
        "LEFT JOIN POLA PL ON PL.FORMATKA = F.KLUCZ LEFT JOIN POJECIA PJ ON PJ.KLUCZ = PL.POJECIE "
        "WHERE PZ.ZAKLAD = ? AND (PR.AKTYWNA IS NULL OR PR.AKTYWNA <> 'N') "
        "ORDER BY PR.NAZWA, PR.SYMBOL, PJ.NAZWA",
        {}, {Variant(laboratorium_)});
    const bool filtered = SkladnikiZlecenia.Filtered();
    // Off while loading, because the filter follows the current test and would hide most of the
    // rows being added. It is restored on success and on failure.
    SkladnikiZlecenia.SetFiltered(false);
    SkladnikiZlecenia.DisableControls();
    try {
        for (query_.First(); !query_.Eof(); query_.Next()) {
            // MKPM becomes IdentProc, the section name under which WczytajWyborBadan looks for the
            // choices of a test. A test without it could not be found there, so it is left out.
            const std::string mkpm = TrimmedText(query_, "MKPM");
            if (mkpm.empty())
                continue;
            SkladnikiZlecenia.Append();
            auto set = [&](const char* name, const Variant& v) { SkladnikiZlecenia.FieldByName(name).SetValue(v); };
            set("Procedura", query_.FieldByName("PROCEDURA").Value());
            set("IdentProc", Variant(UsunCudzyslowy(mkpm)));
            set("NazwaProc", Variant(TrimmedText(query_, "NAZWA")));
            set("StatusProc", Variant(TrimmedText(query_, "STATUS")));
            set("WybranaProc", Variant(false));
            set("WybranePojecie", Variant(false));
            set("Pracownia", query_.FieldByName("WYK_ZAKLAD").Value());
            // A test without concepts keeps Pojecie empty, and WczytajWyborBadan uses exactly that
            // to skip the choice of a concept. The unit is stored as its dictionary text, not its
            // code, cut to the 15 characters of the field.
            if (!query_.FieldByName("POJECIE").IsNull()) {
                set("Pojecie", query_.FieldByName("POJECIE").Value());
                set("IdentPojecia", Variant(UsunCudzyslowy(TrimmedText(query_, "IDENTPOJECIA"))));
                set("NazwaPojecia", Variant(TrimmedText(query_, "NAZWAPOJECIA")));
                set("TypWartosci", Variant(TrimmedText(query_, "TYPWARTOSCI")));
                set("IdentFormatki", Variant(TrimmedText(query_, "IDENTFORMATKI")));
                set("Zakres", query_.FieldByName("ZAKRES").Value());
                set("Normy", query_.FieldByName("NORMY").Value());
                set("JM", Variant(Slownik("JednostkiMiary", TrimmedText(query_, "JM")).substr(0, 15)));
                set("Import", Variant(TrimmedText(query_, "IMPORT")));
                set("KodyImportu", query_.FieldByName("KODY_IMPORTU").Value());
            }
            SkladnikiZlecenia.Post();
        }
    } catch (...) {
        // A half-filled row is dropped first, then the controls, the filter and the query are put
        // back, so the failure does not leave the screen frozen. Rows posted before it remain.
        if (Editing(SkladnikiZlecenia))
            SkladnikiZlecenia.Cancel();
        SkladnikiZlecenia.EnableControls();
        SkladnikiZlecenia.SetFiltered(filtered);
        query_.Close();
        throw;
    }
    SkladnikiZlecenia.EnableControls();
    SkladnikiZlecenia.SetFiltered(filtered);
    SkladnikiZlecenia.First();
    query_.Close();
}

const TQelParamList& TdmLaboratorium::SchematyImportu()
{
    // Has to come before the cache test, because it may change the laboratory the cache is
    // compared with. The returned reference points to schematy_, which is rewritten when the
    // laboratory changes, so it should not be kept across such a change.
    const std::int64_t lab = GetLaboratorium();
    // The schemes follow the laboratory: a change of laboratory reads its own.
    if (schematyOdczytane_ && schematyLab_ == lab)
        return schematy_;
    schematy_.ClearAll();
    schematyOdczytane_ = true;
    schematyLab_ = lab;
    // Without a laboratory the empty list is itself remembered, and the database is not asked
    // again until a laboratory is set.
    if (lab == 0)
        return schematy_;
    const std::string dane = work_.Value("SELECT DANE FROM ZAKLADY WHERE KLUCZ = ?", {Variant(lab)}).AsString();
    // Two layers are unpacked: DANE is a parameter list, and its SchematyImportu entry holds the
    // text of another list whose sections are the schemes.
    schematy_.SetParamText(TQelParamList(dane).ReadAsMemo("SchematyImportu"));
    return schematy_;
}

std::vector<std::string> TdmLaboratorium::SlownikPracowni()
{
    std::vector<std::string> lines;
    // Called before query_ is used, because choosing the laboratory may run query_ itself and
    // would close a result already being read.
    const std::int64_t lab = GetLaboratorium();
    if (lab == 0)
        return lines;
    query_.QuickExecSQL("SELECT KLUCZ, NAZWA FROM ZAKLADY WHERE NADRZEDNY = ? AND (AKTYWNY IS NULL OR AKTYWNY = "
                        "'T') AND MODULOBSLUGI = 'T' ORDER BY NAZWA",
                        {}, {Variant(lab)});
    for (query_.First(); !query_.Eof(); query_.Next())
        lines.push_back(query_.FieldByName("KLUCZ").AsString() + "=" + TrimmedText(query_, "NAZWA"));
    query_.Close();
    return lines;
}

std::vector<std::string> TdmLaboratorium::SlownikSchematowImportu()
{
    std::vector<std::string> lines;
    const TQelParamList& schematy = SchematyImportu();
    for (int i = 0; i < schematy.Count(); ++i) {
        // The section name serves as the identifier, giving lines like "ident=name"; a scheme
        // without a name still appears, with nothing after the equals sign.
        const std::string ident = schematy.SectionName(i);
        lines.push_back(ident + "=" + schematy.ReadAsString(ident, "nazwa", ""));
    }
    return lines;
}

void TdmLaboratorium::WykazProcedurLabOtworz(std::int64_t ALab, const std::string& ASchemat)
{
    std::string sql =
        "SELECT PR.SYMBOL, PR.MKPM, PR.NAZWA, PR.TYP, PR.ZESTAW, PZ.ZAKLAD, PZ.PROCEDURA, PZ.STATUS, PZ.WYK_ZAKLAD, "
        "PZ.WYK_FIRMA, PZ.IMPORT, Z.NAZWA AS NAZWAZAKLADU, W.NAZWA AS NAZWAPRACOWNI, F.NAZWA AS NAZWAFIRMY, "
        "PR.PUNKTY, PR.CENA FROM PROCEDURYZAKLADU PZ JOIN PROCEDURY PR ON PR.KLUCZ = PZ.PROCEDURA "
        "JOIN ZAKLADY Z ON Z.KLUCZ = PZ.ZAKLAD LEFT JOIN ZAKLADY W ON W.KLUCZ = PZ.WYK_ZAKLAD "
        "LEFT JOIN FIRMY F ON F.KLUCZ = PZ.WYK_FIRMA WHERE PZ.ZAKLAD = ?";
    std::vector<Variant> params{Variant(ALab)};
    if (!Trim(ASchemat).empty()) {
        // IMPORT may name several schemes separated by semicolons. Wrapping both sides in
        // semicolons compares whole names: "ABC;DEF" becomes ";ABC;DEF;", which contains ";DEF;"
        // but not ";DE;". COALESCE turns a missing value into an empty list. A blank ASchemat
        // skips the condition and lists the tests of every scheme.
        sql += " AND POSITION(? IN ';' || COALESCE(PZ.IMPORT, '') || ';') > 0";
        params.emplace_back(";" + Trim(ASchemat) + ";");
    }
    sql += " ORDER BY PR.NAZWA";
    WykazProcedurLab.QuickExecSQL(sql, {}, params);
}

void TdmLaboratorium::WykazPojecOtworz(const std::string& AZest)
{
    // A blank name is replaced by a placeholder, so the query still runs and WykazPojec opens with
    // its columns.
    const std::string zestaw = Trim(AZest).empty() ? std::string("??????????") : Trim(AZest);
    WykazPojec.QuickExecSQL("SELECT PJ.*, F.IDENT AS IDENTFORMATKI, F.NAZWA AS NAZWAFORMATKI FROM ZESTAWY ZS "
                            "JOIN FORMATKI F ON F.KLUCZ = ZS.FORMATKA JOIN POLA PL ON PL.FORMATKA = F.KLUCZ "
                            "JOIN POJECIA PJ ON PJ.KLUCZ = PL.POJECIE WHERE ZS.ZESTAW = ? ORDER BY PJ.NAZWA",
                            {}, {Variant(zestaw)});
}

std::string WczytajWyborBadan(TQelClientDataSet& ASkladniki, const TQelParamList& AWybor)
{
    // The marks have to reach the components of every test, not just those of the one selected, so
    // the filter is off for the whole pass.
    const bool filtered = ASkladniki.Filtered();
    ASkladniki.SetFiltered(false);
    std::vector<std::string> procedury;
    for (ASkladniki.First(); !ASkladniki.Eof(); ASkladniki.Next()) {
        const std::string ident = TrimmedText(ASkladniki, "IdentProc");
        // Each test has its own section named after IdentProc. In it, the key "Cale:" plus the
        // identifier marks the whole test, while a concept's identifier marks that concept alone.
        // An entry that is absent reads as false, so marks of a previously loaded order are
        // cleared.
        const bool wybrana = AWybor.ReadAsBoolean(ident, "Cale:" + ident, false);
        ASkladniki.Edit();
        ASkladniki.FieldByName("WybranaProc").SetAsBoolean(wybrana);
        if (!ASkladniki.FieldByName("Pojecie").IsNull()) {
            const std::string pojecie = TrimmedText(ASkladniki, "IdentPojecia");
            ASkladniki.FieldByName("WybranePojecie").SetAsBoolean(AWybor.ReadAsBoolean(ident, pojecie, false));
        }
        ASkladniki.Post();
        const std::string procedura = std::to_string(ASkladniki.FieldByName("Procedura").AsInteger());
        // A test has a row per concept, so its key would otherwise be collected several times.
        // Tests 5 (three rows) and 9 chosen whole give "5;9". A test with only single concepts
        // chosen is marked in the dataset but does not appear in the returned text.
        if (wybrana && std::find(procedury.begin(), procedury.end(), procedura) == procedury.end())
            procedury.push_back(procedura);
    }
    ASkladniki.SetFiltered(filtered);
    ASkladniki.First();
    return JoinStrings(procedury, ";");
}

void TdmLaboratorium::OdczytZleceniaLab(std::int64_t ALab, const std::string& ADane)
{
    // Must come first: it loads the components of ALab, and the marks would otherwise be set on
    // the rows of another laboratory and lost with the next load.
    SetLaboratorium(ALab);
    WczytajWyborBadan(SkladnikiZlecenia, TQelParamList(ADane));
}

std::string TdmLaboratorium::OpisWybranychProcedur(const std::string& ADane)
{
    const std::int64_t lab = GetLaboratorium();
    if (lab <= 0)
        return {};
    // Describing an order is not a pure read: the marks in SkladnikiZlecenia are replaced by those
    // in ADane and remain so afterwards.
    OdczytZleceniaLab(lab, ADane);
    const bool filtered = SkladnikiZlecenia.Filtered();
    SkladnikiZlecenia.SetFiltered(false);
    std::vector<std::string> nazwy;
    std::string poprzednia;
    for (SkladnikiZlecenia.First(); !SkladnikiZlecenia.Eof(); SkladnikiZlecenia.Next()) {
        // A test is named when it is chosen whole or when at least one of its concepts is.
        const bool wybrana = SkladnikiZlecenia.FieldByName("WybranaProc").AsBoolean() ||
                             SkladnikiZlecenia.FieldByName("WybranePojecie").AsBoolean();
        const std::string nazwa = TrimmedText(SkladnikiZlecenia, "NazwaProc");
        if (wybrana && nazwa != poprzednia)
            nazwy.push_back(nazwa);
        poprzednia = wybrana ? nazwa : std::string();
    }
    SkladnikiZlecenia.SetFiltered(filtered);
    SkladnikiZlecenia.First();
    return JoinStrings(nazwy, ", ");
}

// --- order rows -------------------------------------------------------------

void TdmLaboratorium::ZleceniaCalc(TQelFields& f)
{
    // Runs for each recalculated row and sends several queries through calcQuery_, closing each
    // before the next starts. The results are gathered in local variables that begin empty, so a
    // failed lookup leaves an empty field and not the value of another row.
    OpisStanuZleceniaLab(f, context_.Params);
    const std::int64_t procedura = f.IntOf("PROCEDURA");
    std::string opis, mkpm, zestaw, symbol, import, material;
    TDateTime czas = 0;
    if (procedura > 0) {
        calcQuery_.QuickExecSQL("SELECT NAZWA, MKPM, ZESTAW, SYMBOL FROM PROCEDURY WHERE KLUCZ = ?", {},
                                {Variant(procedura)});
        if (!calcQuery_.IsEmpty()) {
            opis = TrimmedText(calcQuery_, "NAZWA");
            mkpm = TrimmedText(calcQuery_, "MKPM");
            zestaw = TrimmedText(calcQuery_, "ZESTAW");
            symbol = TrimmedText(calcQuery_, "SYMBOL");
        }
        calcQuery_.Close();
        // The scheme is taken from the entry of the user's unit, as NumerZewnetrzny does, and not
        // from the workshop in the row's ZAKLAD.
        calcQuery_.QuickExecSQL("SELECT IMPORT FROM PROCEDURYZAKLADU WHERE ZAKLAD = ? AND PROCEDURA = ?", {},
                                {Variant(context_.ZakladUzytkownika), Variant(procedura)});
        if (!calcQuery_.IsEmpty())
            import = TrimmedText(calcQuery_, "IMPORT");
        calcQuery_.Close();
        const std::string kod = KodBadaniaLab(mkpm);
        const std::string tekst = Slownik("MaterialyProbek", kod);
        // The dictionary text of the test code has priority and gives "code: text". If there is
        // none and the symbol contains a colon, the part after it is looked up among the external
        // materials: for "GLU:SUR" that is "SUR". Without a colon the code is shown with nothing
        // after it.
        const std::size_t dwukropek = symbol.find(':');
        if (!tekst.empty() || dwukropek == std::string::npos)
            material = kod + ": " + tekst;
        else
            material = Slownik("MaterialyProbekZewnetrzne", symbol.substr(dwukropek + 1));
        // A code longer than the column never matches; it must not fail.
        calcQuery_.QuickExecSQL("SELECT MAX(DATA) AS DATA FROM PROBKILABOR WHERE ZLECENIE = ? AND "
                                "MATERIAL = CAST(? AS VARCHAR(15))",
                                {},
                                {Variant(f.IntOf("ZLECENIE")), Variant(kod)});
        // MAX returns a row even when the order has no samples of this material, with an empty
        // value in it, so testing for an empty result alone is not enough.
        if (!calcQuery_.IsEmpty() && !calcQuery_.FieldByName("DATA").IsNull())
            czas = calcQuery_.FieldByName("DATA").AsDateTime();
        calcQuery_.Close();
    }
    // Texts are cut to the widths declared in the constructor: 100 for the test, 30 for the
    // material, 60 for firm and workshop. Changing a width there means changing the cut here.
    f.FieldByName("OpisProcedury").SetAsString(opis.substr(0, 100));
    f.FieldByName("MKPM").SetAsString(mkpm);
    f.FieldByName("Zestaw").SetAsString(zestaw);
    f.FieldByName("Symbol").SetAsString(symbol);
    f.FieldByName("Import").SetAsString(import);
    f.FieldByName("Material").SetAsString(material.substr(0, 30));
    f.FieldByName("CzasProbki").SetAsDateTime(czas);

    std::string firma;
    const std::int64_t doFirmy = f.IntOf("DO_FIRMY");
    if (doFirmy > 0)
        NazwaIAdresPodmiotuWZapytaniu(calcQuery_, "K", doFirmy, firma);
    f.FieldByName("OpisFirmy").SetAsString(firma.substr(0, 60));
    std::string pracownia;
    if (const std::int64_t zaklad = f.IntOf("ZAKLAD"); zaklad > 0) {
        calcQuery_.QuickExecSQL("SELECT NAZWA, GRUPA FROM ZAKLADY WHERE KLUCZ = ?", {}, {Variant(zaklad)});
        // The unit is named only if it belongs to group C; for others the workshop description
        // stays empty.
        if (!calcQuery_.IsEmpty() && TrimmedText(calcQuery_, "GRUPA") == "C")
            pracownia = TrimmedText(calcQuery_, "NAZWA");
        calcQuery_.Close();
    }
    f.FieldByName("OpisPracowni").SetAsString(pracownia.substr(0, 60));
    // An outside firm takes precedence over the workshop: with DO_FIRMY set, its name is shown
    // even if the row also has a ZAKLAD.
    f.FieldByName("KtoWykonuje").SetAsString((doFirmy >= 1 ? firma : pracownia).substr(0, 60));
    const std::int64_t numer = f.IntOf("NUMER");
    f.FieldByName("Ksiega").SetAsString(numer >= 1 ? IntToStr(numer) + "/" + IntToStr(f.IntOf("ROK")) : std::string());
    std::string ksiegaSzpitala;
    if (const std::int64_t pobyt = f.IntOf("POBYT"); pobyt > 0) {
        // Takes the latest year if the stay appears in several. The result is number and year,
        // with the newborn's number added when present: "15/2024" or "15/2024/1".
        calcQuery_.QuickExecSQL("SELECT FIRST 1 ROK, NUMER, NOWORODEK FROM RUCHSZPITALNY WHERE POBYT = ? "
                                "ORDER BY ROK DESC",
                                {}, {Variant(pobyt)});
        if (!calcQuery_.IsEmpty()) {
            ksiegaSzpitala =
                calcQuery_.FieldByName("NUMER").AsString() + "/" + calcQuery_.FieldByName("ROK").AsString();
            if (const std::int64_t noworodek = calcQuery_.FieldByName("NOWORODEK").AsInteger(); noworodek > 0)
                ksiegaSzpitala += "/" + IntToStr(noworodek);
        }
        calcQuery_.Close();
    }
    f.FieldByName("KsiegaSzpitala").SetAsString(ksiegaSzpitala);
}

void TdmLaboratorium::ZleceniaBeforePost()
{
    // Edited rows keep their number, and so does a new row that already carries one; a number is
    // drawn only for a new row with 0.
    if (ZleceniaPracLab.State() != TDataSetState::dsInsert ||
        ZleceniaPracLab.FieldByName("ZLEC_ZEWNETRZNE").AsInteger() != 0)
        return;
    // The number is only held while the transaction that stores the row
    // is open: a new row posted on its own (by moving away from it) would
    // carry a number another workstation can draw too.
    if (!system_.WriteTransactionOpen())
        throw Error(kZapiszNoweZlecenie);
    NumerZewnetrzny();
}

// Rows of one test (same laboratory code) of one order sent under one scheme
// share a number; otherwise the next number of the year and scheme. The lock
// row of the year and scheme is held until the saving transaction ends, so
// two workstations never draw one number for different tests.
void TdmLaboratorium::NumerZewnetrzny()
{
    const std::int64_t procedura = ZleceniaPracLab.FieldByName("PROCEDURA").AsInteger();
    // Tests are compared by the code KodBadaniaLab derives from MKPM, so different tests can count
    // as the same one for the laboratory.
    const std::string kod =
        KodBadaniaLab(Trim(work_.Value("SELECT MKPM FROM PROCEDURY WHERE KLUCZ = ?", {Variant(procedura)}).AsString()));
    const std::string schemat =
        Trim(work_.Value("SELECT IMPORT FROM PROCEDURYZAKLADU WHERE ZAKLAD = ? AND PROCEDURA = ?",
                        {Variant(context_.ZakladUzytkownika), Variant(procedura)})
                 .AsString());
    const Variant rok(ZleceniaPracLab.FieldByName("ROK").AsInteger());
    const Variant zlecenie(ZleceniaPracLab.FieldByName("ZLECENIE").AsInteger());
    const Variant zaklad = ZleceniaPracLab.FieldByName("ZAKLAD").Value();
    const Variant numer = ZleceniaPracLab.FieldByName("NUMER").Value();
    std::int64_t wynik = 0;
    system_.RunTransaction([&] {
        // The locking steps must stay ahead of the SELECTs below. If the highest number were read
        // first, two workstations could both read 41 and both draw 42.
        query_.QuickExecSQL("EXECUTE PROCEDURE BLOKADA_ZLEC_ZEWNETRZNYCH(?, ?)", {}, {rok, Variant(schemat)});
        query_.Close();
        try {
            // Assigns the column to itself, so the data does not change; the statement is there
            // for the record lock. In Firebird another transaction updating the same record waits
            // or fails until this one ends, and a failure is reported as a request to try again.
            query_.QuickExecSQL("UPDATE BLOKADY_ZLEC_ZEWNETRZNYCH SET ROK = ROK WHERE ROK = ? AND SCHEMAT = ?", {},
                                {rok, Variant(schemat)});
            query_.Close();
        } catch (const std::exception&) {
            query_.Close();
            throw Error(NieMoznaNadacNumeruZewnetrznego());
        }
        // Shared by both searches so that they see the same rows. The scheme is looked up at the
        // unit above the row's workshop through NADRZEDNY, because that is where the test entries
        // of a laboratory are kept.
        const std::string zPracowni = " FROM ZLECENIAPRACLAB ZL JOIN ZAKLADY Z ON Z.KLUCZ = ZL.ZAKLAD "
                                      "JOIN PROCEDURYZAKLADU PZ ON PZ.ZAKLAD = Z.NADRZEDNY AND PZ.PROCEDURA = "
                                      "ZL.PROCEDURA ";
        // Collects the numbers already given within this order under the same scheme. IS DISTINCT
        // FROM keeps the row's own workshop and number out of the search, and also works when one
        // of them is empty, where an ordinary comparison would yield no answer.
        query_.QuickExecSQL("SELECT ZL.ZLEC_ZEWNETRZNE, PR.MKPM" + zPracowni +
                                "JOIN PROCEDURY PR ON PR.KLUCZ = ZL.PROCEDURA WHERE ZL.ZLECENIE = ? AND "
                                "(ZL.ZAKLAD IS DISTINCT FROM ? OR ZL.NUMER IS DISTINCT FROM ?) AND "
                                "ZL.ZLEC_ZEWNETRZNE > 0 AND COALESCE(PZ.IMPORT, '') = ? "
                                "ORDER BY ZL.ROK, ZL.ZAKLAD, ZL.NUMER",
                            {}, {zlecenie, zaklad, numer, Variant(schemat)});
        // The code has to be compared here because KodBadaniaLab is not available to SQL. The
        // query returns only numbers above 0, so the first match makes wynik nonzero and ends the
        // loop.
        for (query_.First(); !query_.Eof() && wynik == 0; query_.Next())
            if (KodBadaniaLab(TrimmedText(query_, "MKPM")) == kod)
                wynik = query_.FieldByName("ZLEC_ZEWNETRZNE").AsInteger();
        query_.Close();
        if (wynik == 0) {
            query_.QuickExecSQL("SELECT MAX(ZL.ZLEC_ZEWNETRZNE) AS NR" + zPracowni +
                                    "WHERE ZL.ROK = ? AND (ZL.ZAKLAD IS DISTINCT FROM ? OR ZL.NUMER IS DISTINCT FROM "
                                    "?) AND COALESCE(PZ.IMPORT, '') = ?",
                                {}, {rok, zaklad, numer, Variant(schemat)});
            // With a highest number of 41 the new one is 42; a year and scheme without numbers
            // begins at 1.
            wynik = (query_.IsEmpty() ? 0 : query_.FieldByName("NR").AsInteger()) + 1;
            query_.Close();
        }
    });
    // Set only after the search has succeeded, so an error leaves the row without a number and the
    // next attempt draws afresh.
    ZleceniaPracLab.FieldByName("ZLEC_ZEWNETRZNE").SetAsInteger(wynik);
}

// The book of the workshop a row left is set back to the highest number
// still used there.
void TdmLaboratorium::ZleceniaAfterPost()
{
    // The remembered key is empty after ZleceniaPracLabAppend, which means there is no former
    // workshop to correct. This is reached from the AfterPost hook and directly from
    // ZleceniaPracLabZapisz, which stores edits without posting them.
    if (poprzedniZaklad_.IsNull() || poprzedniRok_.IsNull())
        return;
    const std::int64_t dawny = poprzedniZaklad_.AsInteger();
    if (dawny == ZleceniaPracLab.FieldByName("ZAKLAD").AsInteger())
        return;
    TdmNumeryKsiag numery(system_);
    // The counter belongs to a year and a workshop, so the remembered year is passed and not the
    // one now in the row.
    numery.CofnijLicznik(static_cast<int>(poprzedniRok_.AsInteger()), dawny, "R");
}

void TdmLaboratorium::ZleceniaPracLabAppend()
{
    // Opening with the key -1 gives a dataset that has its columns, to which a row can then be
    // added.
    if (!ZleceniaPracLab.Active())
        ZleceniaPracLabOtworz(-1);
    // A row still being typed is saved first: refused, it stays as typed
    // and nothing is appended.
    ZleceniaPracLabZapisz();
    // Clears the key left over from the last edited row; otherwise ZleceniaAfterPost could take
    // the new row for one moved out of that workshop.
    poprzedniRok_ = Variant();
    poprzedniZaklad_ = Variant();
    poprzedniNumer_ = Variant();
    ZleceniaPracLab.Append();
}

void TdmLaboratorium::ZleceniaPracLabOtworz(std::int64_t AZlecenie)
{
    ZleceniaPracLab.QuickExecSQL("SELECT * FROM ZLECENIAPRACLAB WHERE ZLECENIE = ? ORDER BY ROK, ZAKLAD, NUMER", {},
                                 {Variant(AZlecenie)});
}

void TdmLaboratorium::ZleceniaPracLabZapisz()
{
    // New and edited rows are stored in different ways: a new one is posted through Save, which
    // fires the hooks and draws its external number, while an edited one is written by the UPDATE
    // built below.
    if (ZleceniaPracLab.State() == TDataSetState::dsInsert) {
        try {
            Save(ZleceniaPracLab);
        } catch (const std::exception& e) {
            NumerZewnetrznyInnegoZlecenia(e);
            throw;
        }
        return;
    }
    if (ZleceniaPracLab.State() != TDataSetState::dsEdit)
        return;
    // One update of the row as it was read (its key may be what changed).
    const Variant rok = ZleceniaPracLab.FieldByName("ROK").Value();
    // The new key is copied now because Cancel further down discards the typed values, and Locate
    // needs the key after the dataset has been reopened.
    const Variant zaklad = ZleceniaPracLab.FieldByName("ZAKLAD").Value();
    const Variant numer = ZleceniaPracLab.FieldByName("NUMER").Value();
    std::string set;
    std::vector<Variant> params;
    for (int i = 0; i < ZleceniaPracLab.FieldCount(); ++i) {
        DataSetField& f = ZleceniaPracLab.Fields(i);
        // Calculated fields have no column in the table, and naming one would make the statement
        // fail.
        if (f.FieldKind() != TFieldKind::fkData)
            continue;
        const std::string name = UpperCase(f.FieldName());
        // The creator and creation time are left out so that an edit cannot alter them.
        if (name == "UTWORZYL" || name == "UTWORZONO")
            continue;
        if (!set.empty())
            set += ", ";
        // The placeholder and its value are added in the same pass, which keeps both in one order.
        // Two fields STAN and UWAGI give "STAN = ?, UWAGI = ?" with two values.
        set += name + " = ?";
        params.push_back(f.Value());
    }
    // The old key goes last because the WHERE clause follows the SET list. Using the new key would
    // miss the stored row whenever the key is what was changed.
    params.insert(params.end(), {poprzedniRok_, poprzedniZaklad_, poprzedniNumer_});
    try {
        system_.RunTransaction([&] {
            query_.QuickExecSQL("UPDATE ZLECENIAPRACLAB SET " + set + " WHERE ROK = ? AND ZAKLAD = ? AND NUMER = ?",
                                {}, params);
            query_.Close();
            // Called by hand, since no Post takes place and the AfterPost hook does not fire.
            // Being in the same transaction, the corrected counter and the moved row are stored
            // together or not at all.
            ZleceniaAfterPost();
        });
    } catch (const std::exception& e) {
        // The dataset is still in edit mode here, so the typed values are kept and can be
        // corrected and saved again.
        query_.Close();
        NumerZewnetrznyInnegoZlecenia(e);
        throw;
    }
    // The row is already stored, so the local edit is discarded instead of posted, and reopening
    // reads back what the database now holds. The cursor is then returned to the row under its new
    // key.
    ZleceniaPracLab.Cancel();
    ZleceniaPracLab.Close();
    ZleceniaPracLab.Open();
    ZleceniaPracLab.Locate("ROK;ZAKLAD;NUMER", {rok, zaklad, numer});
}

void TdmLaboratorium::ZleceniaPracLabAnuluj()
{
    Cancel(ZleceniaPracLab);
}

void TdmLaboratorium::ZleceniaPracLabUsun()
{
    Remove(ZleceniaPracLab);
}

void TdmLaboratorium::ZleceniaPracLabWyczysc()
{
    if (ZleceniaPracLab.Active())
        ZleceniaPracLab.Close();
}

// --- laboratory movement ----------------------------------------------------

void TdmLaboratorium::RuchBeforePost()
{
    int rok = 0, miesiac = 0, dzien = 0;
    DecodeDate(RuchLaboratorium.FieldByName("PRZ_DATA").AsDateTime(), rok, miesiac, dzien);
    // The record year must be the year of PRZ_DATA: a date of 2 January 2024 with ROK 2023 is
    // refused. An empty year is refused too.
    if (RuchLaboratorium.FieldByName("ROK").IsNull() || RuchLaboratorium.FieldByName("ROK").AsInteger() != rok)
        throw Error("Rok ewidencyjny niezgodny z datą");
    // The check above applies to edits as well, but linking the card components below belongs only
    // to a new row.
    if (RuchLaboratorium.State() != TDataSetState::dsInsert)
        return;
    // Marks the components of this order that are still open as performed in this stay; those
    // already assigned to a stay are left alone. Save posts inside its transaction, so the marking
    // shares the fate of the movement row.
    query_.QuickExecSQL("UPDATE SKLADNIKI_KARTYPAC SET WYKONANIE = ? WHERE WYKONANIE IS NULL AND ZLECENIE = ?", {},
                        {Variant(RuchLaboratorium.FieldByName("POBYT").AsInteger()),
                         Variant(RuchLaboratorium.FieldByName("ZLECENIE").AsInteger())});
    query_.Close();
}

void TdmLaboratorium::RuchBeforeDelete()
{
    // Reverses what RuchBeforePost did, but just for components assigned to this stay and order,
    // so work recorded under another stay remains. It runs while Remove has its transaction open
    // and before the row itself is gone.
    query_.QuickExecSQL("UPDATE SKLADNIKI_KARTYPAC SET WYKONANIE = NULL WHERE WYKONANIE = ? AND ZLECENIE = ?", {},
                        {Variant(RuchLaboratorium.FieldByName("POBYT").AsInteger()),
                         Variant(RuchLaboratorium.FieldByName("ZLECENIE").AsInteger())});
    query_.Close();
}

void TdmLaboratorium::RuchLaboratoriumOtworz(std::int64_t AZlecenie)
{
    RuchLaboratorium.QuickExecSQL("SELECT * FROM RUCHLABORATORIUM WHERE ZLECENIE = ? ORDER BY ROK, ZAKLAD, NUMER", {},
                                  {Variant(AZlecenie)});
}

void TdmLaboratorium::RuchLaboratoriumAppend()
{
    if (!RuchLaboratorium.Active())
        RuchLaboratoriumOtworz(-1);
    RuchLaboratorium.Append();
}

void TdmLaboratorium::RuchLaboratoriumZapisz()
{
    Save(RuchLaboratorium);
}

void TdmLaboratorium::RuchLaboratoriumAnuluj()
{
    Cancel(RuchLaboratorium);
}

void TdmLaboratorium::RuchLaboratoriumUsun()
{
    Remove(RuchLaboratorium);
}

void TdmLaboratorium::RuchLaboratoriumWyczysc()
{
    if (RuchLaboratorium.Active())
        RuchLaboratorium.Close();
}

// --- measurements and samples -----------------------------------------------

void TdmLaboratorium::NewKeyed(TQelClientDataSet& ds, const char* table, const char* keyProcedure)
{
    // The key is drawn before the row exists, so the new record has its final KLUCZ from the
    // start. Both names are joined into the SQL text and cannot be parameters; the callers pass
    // fixed names.
    const std::int64_t klucz =
        work_.Value(std::string("SELECT KLUCZ FROM ") + keyProcedure, {}).AsInteger();
    // A key of 0 or less means the procedure supplied none; stopping here keeps a row without a
    // valid key out of the dataset.
    if (klucz <= 0)
        throw Error(std::string("Brak klucza : ") + keyProcedure);
    // Selecting by the freshly drawn key opens the dataset with the table's columns but without
    // reading its existing rows. If the dataset is already open, its rows stay and the new one is
    // added to them.
    if (!ds.Active())
        ds.QuickExecSQL(std::string("SELECT * FROM ") + table + " WHERE KLUCZ = ?", {}, {Variant(klucz)});
    ds.Append();
    ds.FieldByName("KLUCZ").SetAsInteger(klucz);
}

void TdmLaboratorium::PomiaryAppend()
{
    NewKeyed(PomiaryLabor, "POMIARYLABOR", "DAJ_POMIARYLABOR");
}

void TdmLaboratorium::PomiaryZapisz()
{
    Save(PomiaryLabor);
}

void TdmLaboratorium::PomiaryAnuluj()
{
    Cancel(PomiaryLabor);
}

void TdmLaboratorium::PomiaryUsun()
{
    Remove(PomiaryLabor);
}

void TdmLaboratorium::PomiaryWyczysc()
{
    if (PomiaryLabor.Active())
        PomiaryLabor.Close();
}

void TdmLaboratorium::ProbkiLaborAppend()
{
    NewKeyed(ProbkiLabor, "PROBKILABOR", "DAJ_PROBKILABOR");
}

void TdmLaboratorium::ProbkiLaborZapisz()
{
    Save(ProbkiLabor);
}

void TdmLaboratorium::ProbkiLaborAnuluj()
{
    Cancel(ProbkiLabor);
}

void TdmLaboratorium::ProbkiLaborUsun()
{
    Remove(ProbkiLabor);
}

void TdmLaboratorium::ProbkiLaborWyczysc()
{
    if (ProbkiLabor.Active())
        ProbkiLabor.Close();
}

// --- shared table operations ------------------------------------------------

void TdmLaboratorium::Save(TQelClientDataSet& ds)
{
    // Calling this with nothing being edited is harmless, so callers need not check the state
    // first.
    if (!Editing(ds))
        return;
    // Nothing was written when the save fails: the row stays as typed for
    // another try, and numbers of the post are drawn again by it.
    ds.SaveOrKeepEditing([&] {
        system_.RunTransaction([&] {
            // Post has to happen inside the transaction, because its hooks write to the database
            // too and ZleceniaBeforePost demands an open one. ApplyUpdates(0) tolerates no errors,
            // so a refused row fails the whole save.
            ds.Post();
            ds.ApplyUpdates(0);
        });
    });
    // Reached only after a successful save; from then on the row counts as unchanged and is not
    // sent again by the next ApplyUpdates.
    ds.MergeChangeLog();
}

void TdmLaboratorium::Cancel(TQelClientDataSet& ds)
{
    if (Editing(ds))
        ds.Cancel();
}

void TdmLaboratorium::Remove(TQelClientDataSet& ds)
{
    if (!ds.Active() || ds.IsEmpty())
        return;
    try {
        system_.RunTransaction([&] {
            // The delete hooks run here, inside the transaction, so their updates are undone
            // together with a failed deletion.
            ds.Delete();
            ds.ApplyUpdates(0);
        });
    } catch (...) {
        // Brings the row back into the local dataset; otherwise it would be missing on the screen
        // while still present in the database.
        if (ds.Active() && ds.ChangeCount() > 0)
            ds.CancelUpdates();
        throw;
    }
    ds.MergeChangeLog();
}

// --- results tables ---------------------------------------------------------

void TdmLaboratorium::PodlaczMemoWykazuBadan(std::int64_t ALab)
{
    // An argument of 0 stands for the laboratory of this installation.
    const std::int64_t lab = ALab != 0 ? ALab : LaboratoriumInstalacji();
    // Attached once, but a change of laboratory brings the new one's forms,
    // or its results would have no fields.
    if (memoPodlaczone_ && memoLab_ == lab)
        return;
    SetLaboratorium(lab);
    // Set before SetZestaw because the event that reads the form set takes the laboratory from
    // this member. For laboratory 7 the set is named "Zestaw_7".
    memoLab_ = lab;
    WykazBadanMemo.SetDataSource(&WykazBadanLaboratorium);
    WykazBadanMemo.SetDataField("DANE");
    MemoEditWykazuBadan.SetZestaw("Zestaw_" + IntToStr(lab));
    memoPodlaczone_ = true;
}

void TdmLaboratorium::OdlaczMemoWykazuBadan()
{
    WykazBadanMemo.SetDataSource(nullptr);
    // Clearing the flag makes the next PodlaczMemoWykazuBadan attach again even for the same
    // laboratory, and makes UtworzTabeleBadan rebuild the table.
    memoPodlaczone_ = false;
}

void TdmLaboratorium::UtworzTabeleBadan(std::int64_t ALab)
{
    const std::int64_t lab = ALab != 0 ? ALab : LaboratoriumInstalacji();
    // The memo is checked along with the table because the columns refer to memo fields by
    // position; after a detachment or a change of laboratory those positions may no longer fit.
    if (tabelaUtworzona_ && tabelaLab_ == lab && memoPodlaczone_ && memoLab_ == lab)
        return;
    PodlaczMemoWykazuBadan(lab);
    // The dataset is closed before its definitions are cleared, as the layout can be changed only
    // while it is not open.
    WykazBadanWTabeli.Close();
    WykazBadanWTabeli.ClearFieldDefs();
    tagi_.clear();
    jednostki_.clear();
    for (const auto& [name, size] : std::initializer_list<std::pair<const char*, int>>{
             {"NAZWISKO", 50}, {"IMIE", 20}, {"PESEL", 11}, {"ADRMIEJSCOWOSC", 40}, {"ADRULICA", 50},
             {"ADRDOM", 10}, {"ADRLOKAL", 5}})
        WykazBadanWTabeli.AddField(name, TFieldType::ftString, size);
    WykazBadanWTabeli.AddField("KLUCZ", TFieldType::ftInteger);
    WykazBadanWTabeli.FieldDefByName("KLUCZ").Required = true;
    WykazBadanWTabeli.AddField("PACJENT", TFieldType::ftInteger);
    WykazBadanWTabeli.AddField("POBYT", TFieldType::ftInteger);
    WykazBadanWTabeli.AddField("DATA", TFieldType::ftDateTime);
    WykazBadanWTabeli.FieldDefByName("DATA").DisplayLabel = "Data";
    WykazBadanWTabeli.FieldDefByName("DATA").DisplayFormat = "dd-mm-yyyy";
    WykazBadanWTabeli.AddField("PROCEDURA", TFieldType::ftInteger);
    WykazBadanWTabeli.AddField("MKPM", TFieldType::ftString, 15);
    WykazBadanWTabeli.AddField("NAZWAPROCEDURY", TFieldType::ftString, 250);
    WykazBadanWTabeli.AddField("UWAGI", TFieldType::ftMemo);
    // Must follow the last fixed column. tagi_, jednostki_ and widoczne_ run parallel to the
    // columns of the flat table, and the tag 0 marks a fixed one.
    tagi_.assign(static_cast<std::size_t>(WykazBadanWTabeli.FieldCount()), 0);
    jednostki_.assign(tagi_.size(), std::string());
    for (int i = 0; i < WykazBadanMemo.FieldCount(); ++i) {
        DataSetField& mf = WykazBadanMemo.Fields(i);
        // A form field named like an existing column is skipped, so the fixed column keeps its
        // meaning. Because of such gaps, column and memo positions do not differ by a constant,
        // and the link has to be stored in tagi_.
        if (WykazBadanWTabeli.FieldIndex(mf.FieldName()) >= 0)
            continue;
        const TFieldType typ = RodzajPolaTabeli(mf.DataType());
        WykazBadanWTabeli.AddField(mf.FieldName(), typ, typ == TFieldType::ftString ? mf.Size() : 0);
        const QelMemoFieldLayout& layout = WykazBadanMemo.FieldLayout(i);
        WykazBadanWTabeli.FieldDefByName(mf.FieldName()).DisplayLabel =
            layout.DisplayLabel.empty() ? layout.Name : layout.DisplayLabel;
        // Stores the memo position plus one, leaving 0 free for fixed columns. With 15 fixed
        // columns, memo field 0 becomes column 15 with tag 1, and readers subtract one again.
        tagi_.push_back(i + 1);
        jednostki_.push_back(layout.UnitText);
    }
    widoczne_.assign(tagi_.size(), false);
    WykazBadanWTabeli.CreateDataSet();
    WykazBadanWTabeli.SetLogChanges(false);
    tabelaUtworzona_ = true;
    tabelaLab_ = lab;
}

int TdmLaboratorium::TagPola(const std::string& name) const
{
    // Returns 0 both for a fixed column and for an unknown name.
    const int i = WykazBadanWTabeli.FieldIndex(name);
    return i < 0 || static_cast<std::size_t>(i) >= tagi_.size() ? 0 : tagi_[static_cast<std::size_t>(i)];
}

bool TdmLaboratorium::PoleWidoczne(const std::string& name) const
{
    // Reflects the last WykazDoTabeli: a column is visible when at least one copied row had a
    // value in it. Unknown names give false.
    const int i = WykazBadanWTabeli.FieldIndex(name);
    return i >= 0 && static_cast<std::size_t>(i) < widoczne_.size() && widoczne_[static_cast<std::size_t>(i)];
}

void TdmLaboratorium::OpenResults(const std::string& where, const std::vector<Variant>& params,
                                  const std::string& order)
{
    // The condition and the ordering become part of the statement text; values travel separately
    // in params and must match the question marks in number and order.
    WykazBadanLaboratorium.QuickExecSQL(std::string(kWykazBadanSql) + where + " ORDER BY " + order, {}, params);
}

void TdmLaboratorium::WykazBadanOtworz(TQelOpenDataObject& AOpenDataObject)
{
    // Closed at the start, so that an unknown ordering or a request without conditions leaves no
    // old results behind.
    WykazBadanLaboratorium.Close();
    std::string order = Trim(AOpenDataObject.FieldByName("Order").AsString());
    if (order.empty())
        order = PorzadkiWykazuBadan().front();
    // The order is written into the statement: only the program's own.
    const auto& porzadki = PorzadkiWykazuBadan();
    if (std::find(porzadki.begin(), porzadki.end(), order) == porzadki.end())
        throw Error("Nieznany porządek wykazu badań : " + order);
    std::string where;
    std::vector<Variant> params;
    auto add = [&](const std::string& c) { where += (where.empty() ? "" : " AND ") + c; };
    const std::int64_t pacjent = AOpenDataObject.FieldByName("pacjent").AsInteger();
    const std::int64_t pobyt = AOpenDataObject.FieldByName("pobyt").AsInteger();
    if (pacjent > 0) {
        add("HP.PACJENT = ?");
        params.emplace_back(pacjent);
    }
    // A given stay replaces the date range, so its results are shown whatever their date; a
    // patient, if given, still narrows both cases.
    if (pobyt > 0) {
        add("HP.POBYT = ?");
        params.emplace_back(pobyt);
    } else {
        const TDateTime od = AOpenDataObject.FieldByName("DataOdBadanLab").AsDateTime();
        const TDateTime doDnia = AOpenDataObject.FieldByName("DataDoBadanLab").AsDateTime();
        // The range applies only when both ends are set. The upper end is the start of the
        // following day, excluded: 1 to 5 March reads from 1 March 00:00 up to, but not including,
        // 6 March 00:00, so results from any hour of the 5th are found.
        if (od != 0 && doDnia != 0) {
            add("HP.DATA >= ? AND HP.DATA < ?");
            params.push_back(Variant::FromDateTime(std::floor(od)));
            params.push_back(Variant::FromDateTime(std::floor(doDnia) + 1));
        }
    }
    // With neither patient, stay nor dates, nothing is read instead of the whole history.
    // WykazDoTabeli then finds the dataset closed and leaves the table empty.
    if (where.empty())
        return;
    OpenResults("(" + where + ")", params, order);
}

void TdmLaboratorium::WykazBadanOtworz(std::int64_t AZlecenie)
{
    WykazBadanLaboratorium.Close();
    OpenResults("HP.ZLECENIE = ?", {Variant(AZlecenie)}, "HP.Data, HP.Pobyt");
}

void TdmLaboratorium::WykazDoTabeli()
{
    if (!tabelaUtworzona_)
        UtworzTabeleBadan(GetLaboratorium());
    if (!WykazBadanWTabeli.Active()) {
        WykazBadanWTabeli.CreateDataSet();
        WykazBadanWTabeli.SetLogChanges(false);
    }
    WykazBadanWTabeli.EmptyDataSet();
    // Visibility is worked out anew for each set of results; the date column is shown regardless.
    widoczne_.assign(tagi_.size(), false);
    widoczne_[static_cast<std::size_t>(WykazBadanWTabeli.FieldIndex("DATA"))] = true;
    if (!WykazBadanLaboratorium.Active())
        return;
    WykazBadanWTabeli.DisableControls();
    try {
        // Reading begins at the current row, so the results should be freshly opened: with the
        // cursor at the end nothing is copied. WykazBadanMemo is attached to this dataset, and its
        // fields therefore belong to the row being copied.
        for (; !WykazBadanLaboratorium.Eof(); WykazBadanLaboratorium.Next()) {
            WykazBadanWTabeli.Append();
            for (const char* name : kStaleKolumnyTabeli)
                WykazBadanWTabeli.FieldByName(name).SetValue(WykazBadanLaboratorium.FieldByName(name).Value());
            for (std::size_t i = 0; i < tagi_.size(); ++i) {
                // Skips fixed columns, already copied by name, and tags beyond the memo's present
                // field count, which would read past its last field.
                if (tagi_[i] == 0 || tagi_[i] > WykazBadanMemo.FieldCount())
                    continue;
                DataSetField& mf = WykazBadanMemo.Fields(tagi_[i] - 1);
                // Most fields of a result are not its test's: nothing to
                // format for them.
                if (mf.IsNull())
                    continue;
                const std::string tekst = WykazBadanMemo.FieldText(mf);
                if (Trim(tekst).empty())
                    continue;
                // Text columns receive the formatted text, while numbers and dates keep their raw
                // value so that the column can format them itself.
                DataSetField& pole = WykazBadanWTabeli.Fields(static_cast<int>(i));
                if (pole.DataType() == TFieldType::ftString)
                    pole.SetAsString(tekst);
                else
                    pole.SetValue(mf.Value());
                // Memo columns are filled but stay hidden, and since both regrouping methods pass
                // over hidden columns, long texts do not become cells there.
                if (pole.DataType() != TFieldType::ftMemo)
                    widoczne_[i] = true;
            }
            WykazBadanWTabeli.Post();
        }
    } catch (...) {
        // The unfinished row is dropped and the controls are released before the error goes on;
        // rows already copied stay in the table.
        if (Editing(WykazBadanWTabeli))
            WykazBadanWTabeli.Cancel();
        WykazBadanWTabeli.EnableControls();
        throw;
    }
    WykazBadanWTabeli.EnableControls();
    WykazBadanWTabeli.First();
}

// A value with its unit: "5.1 [mmol/l]".
std::string TdmLaboratorium::ValueText(int flatIndex)
{
    // Works on the current row of the flat table. The index is the column position there and also
    // the position in jednostki_, which is why the two must stay parallel.
    DataSetField& f = WykazBadanWTabeli.Fields(flatIndex);
    std::string tekst = f.DataType() == TFieldType::ftString ? f.AsString() : f.DisplayText();
    const std::string& jm = jednostki_[static_cast<std::size_t>(flatIndex)];
    if (!jm.empty())
        tekst += " [" + jm + "]";
    return tekst;
}

// Both tables are gathered in ordered maps first and appended once: finding
// each cell's row in the dataset would cost a pass over it per value.
void TdmLaboratorium::TabelaDoUkladuRodzajowego()
{
    BadaniaWgRodzaju.Close();
    // The index names fields that are about to be removed, so it is dropped before the definitions
    // and set again once the rows are in.
    BadaniaWgRodzaju.SetIndexFieldNames("");
    BadaniaWgRodzaju.ClearFieldDefs();
    BadaniaWgRodzaju.AddField("Procedura", TFieldType::ftInteger);
    BadaniaWgRodzaju.AddField("Badanie", TFieldType::ftString, 40);
    BadaniaWgRodzaju.AddField("BadanieANSI", TFieldType::ftString, 40);
    BadaniaWgRodzaju.AddField("UwagiBadania", TFieldType::ftMemo);
    BadaniaWgRodzaju.AddField("Pomiar", TFieldType::ftString, 40);
    BadaniaWgRodzaju.AddField("OpisPomiaru", TFieldType::ftString, 40);
    BadaniaWgRodzaju.FieldDefByName("Badanie").DisplayLabel = "Nazwa badania";
    BadaniaWgRodzaju.FieldDefByName("BadanieANSI").DisplayLabel = "Nazwa badania";
    BadaniaWgRodzaju.FieldDefByName("UwagiBadania").DisplayLabel = "Uwagi";
    BadaniaWgRodzaju.FieldDefByName("Pomiar").DisplayLabel = "Pomiar";
    BadaniaWgRodzaju.FieldDefByName("OpisPomiaru").DisplayLabel = "Nazwa pomiaru";
    const std::string formatDaty = context_.Formats
                                       ? context_.Formats->ReadAsString("Display", "DateFormat", LocaleDateFormat())
                                       : LocaleDateFormat();
    struct Wiersz {
        std::size_t kolejnosc = 0;
        Variant procedura;
        std::string badanie;
        std::string pomiar;
        std::string opis;
        Variant uwagi;
        std::map<std::string, std::string> wartosci;
    };
    // The key is the test number with the field name, so each measurement of a test has one row
    // and its dates spread across the columns of that row.
    std::map<std::pair<std::int64_t, std::string>, Wiersz> wiersze;
    const bool flat = WykazBadanWTabeli.Active();
    if (flat) {
        for (WykazBadanWTabeli.First(); !WykazBadanWTabeli.Eof(); WykazBadanWTabeli.Next()) {
            const TDateTime data = WykazBadanWTabeli.FieldByName("DATA").AsDateTime();
            // The name is built from the day alone, for example "N_05_03_2024", so results of one
            // day share a column. Columns are added as dates turn up and follow the order of the
            // flat table.
            const std::string kolumna = "N_" + FormatDateTime("dd_mm_yyyy", data);
            if (BadaniaWgRodzaju.FieldIndex(kolumna) < 0) {
                BadaniaWgRodzaju.AddField(kolumna, TFieldType::ftString, 20);
                BadaniaWgRodzaju.FieldDefByName(kolumna).DisplayLabel = FormatDateTime(formatDaty, data);
            }
            const Variant procedura = WykazBadanWTabeli.FieldByName("PROCEDURA").Value();
            const std::string nazwa = Trim(WykazBadanWTabeli.FieldByName("NAZWAPROCEDURY").AsString());
            for (std::size_t i = 0; i < tagi_.size(); ++i) {
                // Fixed columns have tag 0 and hidden ones have no values in this set of results;
                // neither makes a row.
                if (tagi_[i] == 0 || !widoczne_[i])
                    continue;
                DataSetField& pole = WykazBadanWTabeli.Fields(static_cast<int>(i));
                if (pole.IsNull() || Trim(pole.AsString()).empty())
                    continue;
                auto [it, nowy] = wiersze.try_emplace({procedura.AsInteger(), pole.FieldName()});
                Wiersz& w = it->second;
                if (nowy) {
                    w.kolejnosc = wiersze.size();
                    w.procedura = procedura;
                    w.badanie = nazwa;
                    w.pomiar = pole.FieldName();
                    const std::string& etykieta = WykazBadanWTabeli.FieldDefs()[i].DisplayLabel;
                    w.opis = etykieta.empty() ? pole.FieldName() : etykieta;
                }
                // Notes and values are overwritten on each pass, unlike the names set above. When
                // a measurement was taken twice on one day, the later row of the flat table is the
                // one shown.
                w.uwagi = WykazBadanWTabeli.FieldByName("UWAGI").Value();
                w.wartosci[kolumna] = ValueText(static_cast<int>(i));
            }
        }
    }
    // Can be done only now: the date columns are known once the whole flat table has been read,
    // and the layout must be complete before the dataset is created.
    BadaniaWgRodzaju.CreateDataSet();
    BadaniaWgRodzaju.SetLogChanges(false);
    BadaniaWgRodzaju.DisableControls();
    for (auto& [klucz, w] : wiersze) {
        BadaniaWgRodzaju.Append();
        BadaniaWgRodzaju.FieldByName("Procedura").SetValue(w.procedura);
        BadaniaWgRodzaju.FieldByName("BadanieANSI").SetAsString(SafeIdentifier(w.badanie).substr(0, 40));
        BadaniaWgRodzaju.FieldByName("Badanie").SetAsString(w.badanie.substr(0, 40));
        BadaniaWgRodzaju.FieldByName("Pomiar").SetAsString(w.pomiar.substr(0, 40));
        BadaniaWgRodzaju.FieldByName("OpisPomiaru").SetAsString(w.opis.substr(0, 40));
        BadaniaWgRodzaju.FieldByName("UwagiBadania").SetValue(w.uwagi);
        // Value and unit together are cut to the 20 characters of a date column; "5.1 [mmol/l]"
        // takes 12. Dates without a result for this row stay empty.
        for (const auto& [kolumna, wartosc] : w.wartosci)
            BadaniaWgRodzaju.FieldByName(kolumna).SetAsString(wartosc.substr(0, 20));
        BadaniaWgRodzaju.Post();
    }
    // Sorts by the identifier form of the test name, then by measurement. Setting it after the
    // loop avoids keeping the order up to date for each added row.
    BadaniaWgRodzaju.SetIndexFieldNames("BadanieANSI;Pomiar");
    BadaniaWgRodzaju.EnableControls();
    BadaniaWgRodzaju.First();
}

void TdmLaboratorium::TabelaDoCrossTab()
{
    // The layout does not depend on the data, so the dataset is created once and merely emptied on
    // later calls.
    if (!BadaniaDoCrossTab.Active()) {
        BadaniaDoCrossTab.CreateDataSet();
        BadaniaDoCrossTab.SetLogChanges(false);
    }
    BadaniaDoCrossTab.SetIndexFieldNames("");
    BadaniaDoCrossTab.EmptyDataSet();
    struct Wiersz {
        Variant procedura;
        std::string badanie;
        std::string opis;
        std::string wartosc;
    };
    // The key holds what identifies a cell: test name, measurement and hour. The names are cut to
    // their column widths before they enter the key, so two that become equal through cutting
    // share one row instead of appearing twice.
    std::map<std::tuple<std::string, std::string, TDateTime>, Wiersz> wiersze;
    if (WykazBadanWTabeli.Active()) {
        for (WykazBadanWTabeli.First(); !WykazBadanWTabeli.Eof(); WykazBadanWTabeli.Next()) {
            const std::string nazwa = Trim(WykazBadanWTabeli.FieldByName("NAZWAPROCEDURY").AsString());
            const std::string badanie = SafeIdentifier(nazwa).substr(0, 60);
            // Results falling on the same rounded hour meet in one cell: 10:35 and 11:20 both
            // count as 11:00.
            const TDateTime data = PelnaGodzina(WykazBadanWTabeli.FieldByName("DATA").AsDateTime());
            for (std::size_t i = 0; i < tagi_.size(); ++i) {
                if (tagi_[i] == 0 || !widoczne_[i])
                    continue;
                DataSetField& pole = WykazBadanWTabeli.Fields(static_cast<int>(i));
                if (pole.IsNull() || Trim(pole.AsString()).empty())
                    continue;
                auto [it, nowy] = wiersze.try_emplace({badanie, pole.FieldName().substr(0, 40), data});
                Wiersz& w = it->second;
                if (nowy) {
                    // Number and names come from the first result met for the cell, while the
                    // value below is replaced by each later one, so the last result in table order
                    // is shown.
                    w.procedura = WykazBadanWTabeli.FieldByName("PROCEDURA").Value();
                    w.badanie = nazwa;
                    const std::string& etykieta = WykazBadanWTabeli.FieldDefs()[i].DisplayLabel;
                    w.opis = etykieta.empty() ? pole.FieldName() : etykieta;
                }
                w.wartosc = ValueText(static_cast<int>(i));
            }
        }
    }
    BadaniaDoCrossTab.DisableControls();
    for (const auto& [klucz, w] : wiersze) {
        const auto& [badanie, pomiar, data] = klucz;
        BadaniaDoCrossTab.Append();
        BadaniaDoCrossTab.FieldByName("Procedura").SetValue(w.procedura);
        BadaniaDoCrossTab.FieldByName("Badanie").SetAsString(w.badanie.substr(0, 60));
        BadaniaDoCrossTab.FieldByName("BadanieANSI").SetAsString(badanie);
        BadaniaDoCrossTab.FieldByName("Pomiar").SetAsString(pomiar);
        BadaniaDoCrossTab.FieldByName("OpisPomiaru").SetAsString(w.opis.substr(0, 60));
        BadaniaDoCrossTab.FieldByName("Data").SetAsDateTime(data);
        // Text form of the rounded time, such as "2024-03-05 11:00"; its 16 characters fit the
        // field of 20.
        BadaniaDoCrossTab.FieldByName("OpisDaty").SetAsString(FormatDateTime("yyyy-mm-dd HH:nn", data));
        BadaniaDoCrossTab.FieldByName("Wartosc").SetAsString(w.wartosc.substr(0, 60));
        BadaniaDoCrossTab.Post();
    }
    // Set once the rows are in place; within a measurement the results then run from the oldest to
    // the newest.
    BadaniaDoCrossTab.SetIndexFieldNames("BadanieANSI;Pomiar;Data");
    BadaniaDoCrossTab.EnableControls();
    BadaniaDoCrossTab.First();
}

void TdmLaboratorium::WykazBadanDoCrossTab(TQelOpenDataObject& AOpenDataObject)
{
    // The order of these calls matters: the table and the memo link must exist before results are
    // copied, the results must be open before they are flattened, and the cross table reads
    // nothing but the flat table.
    UtworzTabeleBadan(GetLaboratorium());
    WykazBadanOtworz(AOpenDataObject);
    WykazDoTabeli();
    TabelaDoCrossTab();
}

} // namespace qel
