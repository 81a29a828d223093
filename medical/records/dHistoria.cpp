/*
 * Opens, edits, saves and deletes entries of the HISTORIA table, with their POZ_LECZ_DOJELIT rows,
 * through client datasets whose events are wired in the constructor. A save posts the current row,
 * which runs the data test and the before-post defaults, then applies the change and the visit
 * stamp in one unit of work. A delete asks its questions first, notes the order and operation it
 * must release, and writes both updates together. The event handlers leave their follow-up work in
 * pending fields; it runs at once if the caller already holds a write transaction, otherwise from
 * the saving or deleting method. Helpers supply built-in code lists, the memo layout and the
 * signature text.
 */
#include "dHistoria.h"
#include "QelDataSetProvider.h"

#include "HistoriaPola.h"
#include "HistoriaWykazy.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelModuleWork.h"
#include "QelParamList.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "oTestyNFZiPodpisu.h"

#include <cmath>
#include <map>

namespace qel {

namespace {

// Each item is a "code=text" pair under its dictionary name. The map is built on the first call
// and lives until the program ends, so references into it stay valid. A list may be empty, as
// RodzajeDiet is.
const std::map<std::string, std::vector<std::string>>& Dictionaries()
{
    static const std::map<std::string, std::vector<std::string>> all = {
        {"TypyProcedur",
         {"B=Badanie lekarskie", "S=Obserwacja", "C=Pielęgniarka", "L=Badanie laboratoryjne",
          "G=Badanie diagnostyczne", "Z=Zabieg", "E=Szczepienie", "O=Operacja", "Y=Psychologiczne", "F=Fizjoterapia",
          "R=Rehabilitacja", "P=Pozostałe medyczne", "N=Inne niemedyczne"}},
        {"RodzajeHistorii",
         {"B=Badanie lekarskie", "Z=Zabieg/diagnostyka", "S=Obserwacja", "C=Pielęgnacja", "W=Wyniki badań",
          "L=Podanie leków", "P=Podanie posiłku"}},
        {"OsobyOperacji", {"OPR=Operator", "AST=Asysta", "PIN=Piel.instr.", "ANS=Anestezjolog", "PAN=Piel.anest."}},
        {"RodzajeZnieczulen",
         {"MSC=Miejscowe", "MSD=Miejscowe + dożylne", "PDP=Podpajęczynówkowe", "ZOP=Zewnątrzoponowe",
          "ZSP=Znieczulenie splotu", "ODZ=Ogólne dożylne", "KDZ=Krótkotrwałe dożylne", "OZL=Ogólne złożone",
          "ZBL=Zbilansowane", "ODC=Odcinkowe"}},
        {"EtapyPACS",
         {"N=Nowe badanie", "Z=Zarejestrowane", "P=Rozpoczęte", "W=Wykonane", "T=Opis roboczy", "D=Opisane",
          "R=ZatwieRdzone"}},
        {"PrzebiegPorodu", {"SNN=Siłami natury niepowikłany", "SNP=Siłami natury powikłany", "CC=Cięcie cesarskie"}},
        {"RodzajeDiet", {}},
    };
    return all;
}

// The whole part of the value is the day and the fraction is the time of day, so 45000.25 and
// 45000.75 both give 45000.
std::int64_t CalendarDay(TDateTime t)
{
    return static_cast<std::int64_t>(std::floor(t));
}

// The end follows the start: it never precedes it and never stays on a later
// day than the start once the start moved.
void EndFollowsStart(TQelClientDataSet& ds, const char* start, const char* end)
{
    // A null start gives nothing to compare with, so the end is left as it is.
    DataSetField& s = ds.FieldByName(start);
    if (s.IsNull())
        return;
    DataSetField& e = ds.FieldByName(end);
    const TDateTime from = s.AsDateTime();
    // With a start on day 100 at 14:00, an end on day 100 at 12:00 or on day 101 at 08:00 becomes
    // day 100 at 14:00, while an end on day 100 at 16:00 stays. The null check comes first so that
    // an empty end is not compared as a date.
    if (e.IsNull() || from > e.AsDateTime() || CalendarDay(e.AsDateTime()) > CalendarDay(from))
        e.SetAsDateTime(from);
}

} // namespace

// An unknown name gives the shared empty list, so callers cannot tell it from a known dictionary
// without items. Both results are static and can be held by reference.
const std::vector<std::string>& DomyslnySlownikHistorii(const std::string& slownik)
{
    static const std::vector<std::string> none;
    const auto it = Dictionaries().find(slownik);
    return it == Dictionaries().end() ? none : it->second;
}

std::string OpisKoduHistorii(const std::string& slownik, const std::string& kod)
{
    return DictionaryTextOr(slownik, kod, DomyslnySlownikHistorii(slownik));
}

// Each line has five parts split by semicolons: field name, type letter, size, section and name
// within the section. Only the C lines carry a size other than 0. The field names are also used as
// text elsewhere: the constructor ties Dieta and PrzebiegPorodu to dictionaries and PodlaczMemo
// looks up Tetno, so a rename must be made there too.
const std::vector<std::string>& StrukturaHistoriaMemo()
{
    static const std::vector<std::string> lines = {
        "KtoraCiaza;I;0;Ciaza;KtoraCiaza",
        "KtoryPorod;I;0;Ciaza;KtoryPorod",
        "CiazaTygodnie;N;0;Ciaza;Tygodnie",
        "CiazaChoroby;C;200;Ciaza;Choroby",
        "PrzebiegPorodu;C;3;Ciaza;PrzebiegPorodu",
        "CzasOdejsciaWod;C;200;Ciaza;CzasOdejsciaWod",
        "CiazaUwagi;U;0;Ciaza;Uwagi",
        "NoworodekWaga;N;0;Noworodek;Waga",
        "NoworodekDlugosc;N;0;Noworodek;Dlugosc",
        "NoworodekApgar;C;5;Noworodek;Apgar",
        "NoworodekHbd;C;50;Noworodek;Hbd",
        "NoworodekHipotrofia;C;5;Noworodek;Hipotrofia",
        "NoworodekNiedotlenienie;C;5;Noworodek;Niedotlenienie",
        "NoworodekWielowodzie;C;5;Noworodek;Wielowodzie",
        "IzolowanaWadaWrodzona;C;5;Noworodek;IzolowanaWadaWrodzona",
        "ZakazenieWewnatrzmaciczne;C;5;Noworodek;ZakazenieWewnatrzmaciczne",
        "SzczepienieEngerixBSeria;C;50;Noworodek;Szczepienie.EngerixB.Seria",
        "SzczepienieEngerixBData;C;25;Noworodek;Szczepienie.EngerixB.Data",
        "SzczepienieBCGSeria;C;50;Noworodek;Szczepienie.BCG.Seria",
        "SzczepienieBCGData;C;25;Noworodek;Szczepienie.BCG.Data",
        "NoworodekStanWypisowy;C;100;Noworodek;StanWypisowy",
        "NoworodekUwagi;U;0;Noworodek;Uwagi",
        "CieplotaCiala;N;0;KartaGoraczkowa;CieplotaCiala",
        "CiezarCiala;N;0;KartaGoraczkowa;CiezarCiala",
        "Tetno;N;0;KartaGoraczkowa;Tetno",
        "Cisnienie1;I;0;KartaGoraczkowa;Cisnienie1",
        "Cisnienie2;I;0;KartaGoraczkowa;Cisnienie2",
        "Dieta;C;5;KartaGoraczkowa;Dieta",
        "OpisDiety;C;150;KartaGoraczkowa;OpisDiety",
        "Stolec;C;150;KartaGoraczkowa;Stolec",
    };
    return lines;
}

// Looks for the newest signed position (highest LP) that points at this entry, among documents of
// the stay that have no visit: COALESCE treats a null WIZYTA like 0. The parameters are bound by
// position, so their order must follow the question marks.
PodpisWpisu PodpisProcedury(TQelClientDataSet& query, std::int64_t pacjent, std::int64_t pobyt, std::int64_t klucz)
{
    query.QuickExecSQL("SELECT FIRST 1 P.UTWORZONO, P.OSTATNIA_ZMIANA FROM HISTORIAXML H "
                       "JOIN POZYCJEHISTORIXML P ON P.HISTORIAXML = H.KLUCZ "
                       "WHERE H.PACJENT = ? AND H.POBYT = ? AND COALESCE(H.WIZYTA, 0) = 0 "
                       "AND (H.STATUS_PE = 'T' OR H.OSTATNI_LP_PE > 0) "
                       "AND P.RODZAJ = 'PE' AND P.TYP_DANYCH = 'SPP' AND P.KLUCZ_DANYCH = ? "
                       "ORDER BY P.LP DESC",
                       "UTWORZONO", {Variant(pacjent), Variant(pobyt), Variant(klucz)});
    PodpisWpisu podpis;
    // No row, or a row without a creation time, leaves the result at its defaults, which callers
    // read as unsigned.
    if (!query.IsEmpty() && !query.FieldByName("UTWORZONO").IsNull()) {
        podpis.Podpisano = query.FieldByName("UTWORZONO").AsDateTime();
        DataSetField& zmiana = query.FieldByName("OSTATNIA_ZMIANA");
        // Without a change time only the signing time is filled in.
        if (!zmiana.IsNull())
            podpis.Zmieniono = zmiana.AsDateTime();
    }
    // The values are copied out before the close, as the query is shared with other look-ups.
    query.Close();
    return podpis;
}

// An empty result means there is no signature, and BeforeDeleteQuestions depends on that. In the
// time pattern nn stands for minutes, because mm already means the month in the date part. The
// change time is added only if ZmianyPoPodpisie says so.
std::string PodpisWpisu::Opis(const std::string& dateFormat) const
{
    if (!JestPodpis())
        return std::string();
    const std::string format = (dateFormat.empty() ? std::string("yyyy-mm-dd") : dateFormat) + " HH:nn";
    std::string opis = "Podpisano " + FormatDateTime(format, Podpisano);
    if (ZmianyPoPodpisie())
        opis += ", zmieniano : " + FormatDateTime(format, Zmieniono);
    return opis;
}

std::string OpisPodpisuProcedury(TQelClientDataSet& query, std::int64_t pacjent, std::int64_t pobyt,
                                 std::int64_t klucz, const std::string& dateFormat)
{
    return PodpisProcedury(query, pacjent, pobyt, klucz).Opis(dateFormat);
}

TdmHistoria::TdmHistoria(TdmSystem& system, HistoriaContext context) : system_(system), context_(context)
{
    RegisterRowChangedWords("HISTORIA", "Dane badania lub procedury zostały zmienione lub usunięte");
    // One provider for each dataset in the array below, paired by position. Adding or moving a
    // dataset means changing this count and checking the fixed index 4 used further down for the
    // calculation query.
    providers_ = system_.NewProviders(5);
    Historia.Name = "Historia";
    Historia.TableName = "HISTORIA";
    Historia.SavePostDataToLog = true;
    Historia.PostDataLogKey = "Klucz";
    Historia.QelDictionaryList = {"ETAPPACS=EtapyPACS"};
    PozLeczDojelit.Name = "PozLeczDojelit";
    PozLeczDojelit.TableName = "POZ_LECZ_DOJELIT";
    PozLeczDojelit.SavePostDataToLog = true;
    PozLeczDojelit.PostDataLogKey = "Zlecenie;Pozycja";
    query_.Name = "HistoriaZapytanie";
    WykazHistorii.Name = "WykazHistorii";
    calcQuery_.Name = "HistoriaWyliczenia";
    TQelClientDataSet* sets[] = {&Historia, &PozLeczDojelit, &query_, &WykazHistorii, &calcQuery_};
    for (std::size_t i = 0; i < std::size(sets); ++i) {
        sets[i]->QelTranslateMode = TQelTranslateMode::qeltrDOS852;
        sets[i]->SetProvider(providers_[i]);
        // Only the two datasets whose changes this module writes back get this setting; the list
        // and the two query sets are just read.
        sets[i]->SaveUserDataOnChanges = sets[i] == &Historia || sets[i] == &PozLeczDojelit;
    }
    // The type letters I, F and B give integer, float and boolean; any other letter becomes a
    // string field.
    auto define = [](TQelClientDataSet& ds, const std::vector<PoleWyliczane>& pola) {
        for (const PoleWyliczane& p : pola)
            ds.AddField(p.name,
                        p.type == 'I'   ? TFieldType::ftInteger
                        : p.type == 'F' ? TFieldType::ftFloat
                        : p.type == 'B' ? TFieldType::ftBoolean
                                        : TFieldType::ftString,
                        p.size, TFieldKind::fkCalculated);
    };
    define(Historia, PolaWyliczaneHistorii());
    Historia.SetQelCalcDependency(ZaleznosciPolHistorii());
    // Values are kept per entry while the user browses.
    Historia.SetQelKeyCalcFields("KLUCZ");
    // The context is built anew on each call, so a change of ImportZZewnatrz or of the context
    // pointers takes effect without wiring the event again.
    Historia.OnCalcFields = [this](TQelFields& f) { WyliczPolaHistorii(f, CalcContext()); };
    define(WykazHistorii, PolaWyliczaneWykazuHistorii());
    WykazHistorii.SetQelCalcDependency(ZaleznosciPolWykazuHistorii());
    WykazHistorii.OnCalcFields = [this](TQelFields& f) { WyliczPolaWykazuHistorii(f, CalcContext()); };
    WykazHistorii.AfterOpen = [this](TQelClientDataSet& ds) { ApplyFormats(ds); };
    HistoriaMemo.Name = "HistoriaMemo";
    HistoriaMemo.QelDictionaryList = {"Dieta=RodzajeDiet", "PrzebiegPorodu=PrzebiegPorodu"};

    Historia.AfterOpen = [this](TQelClientDataSet& ds) {
        ApplyFormats(ds);
        BindDateRules(ds);
    };
    PozLeczDojelit.AfterOpen = [this](TQelClientDataSet& ds) { ApplyFormats(ds); };
    // The calculated fields' look-ups run row after row with the same
    // statements: they stay prepared while the lists are open and are freed
    // when one closes, so that nothing holds the tables afterwards.
    TQelSqlProvider* wyliczenia = providers_[4];
    // Index 4 is the provider of calcQuery_, the query that CalcContext hands to the calculated
    // fields of both lists.
    wyliczenia->KeepPrepared(true);
    for (TQelClientDataSet* ds : std::initializer_list<TQelClientDataSet*>{&Historia, &WykazHistorii})
        ds->AfterClose = [wyliczenia](TQelClientDataSet&) { wyliczenia->ReleasePrepared(); };
    Historia.BeforeEdit = [this](TQelClientDataSet&) { BeforeEdit(); };
    Historia.BeforePost = [this](TQelClientDataSet&) { BeforePost(); };
    Historia.AfterPost = [this](TQelClientDataSet&) { AfterPost(); };
    // Ends the state that BeforeEdit began when the user gives up the edit.
    Historia.AfterCancel = [this](TQelClientDataSet&) {
        if (objDaneWizyty)
            objDaneWizyty->TestyWToku = false;
    };
    Historia.BeforeDelete = [this](TQelClientDataSet&) { BeforeDeleteUpdates(); };
    Historia.OnQelDataSetDataTest = [this](TQelClientDataSet&, TQelFields&, TQelDataTestMode mode,
                                           std::string& message) {
        // The delete's visit question and signature refusal come before its
        // data test; the dataset runs the test first, so they run from here.
        if (mode == TQelDataTestMode::qeltmBeforeDelete)
            BeforeDeleteQuestions();
        // With any of these flags set an edit starts without the settlement question. Posts and
        // deletes still go on to TestDanychHistorii.
        if (mode == TQelDataTestMode::qeltmBeforeEdit && (ObslugaPACS || WCzasiePodpisu || ObslugaApteczki))
            return TQelDataTestResult::qeldtOK;
        return TestDanychHistorii(mode, message);
    };
    PozLeczDojelit.OnQelDataSetDataTest = [](TQelClientDataSet&, TQelFields&, TQelDataTestMode, std::string&) {
        return TQelDataTestResult::qeldtOK;
    };
}

TdmHistoria::~TdmHistoria()
{
    // The memo reads from Historia, so it is detached before that dataset is released.
    HistoriaMemo.SetDataSource(nullptr);
    HistoriaMemo.Close();
    ReleaseModule(system_, {&Historia, &PozLeczDojelit, &query_, &WykazHistorii, &calcQuery_}, providers_);
}

// Hands out pointers to this module's own query and look-up store, so the result must not outlive
// the module. Both lists share the same store.
HistoriaCalcContext TdmHistoria::CalcContext()
{
    HistoriaCalcContext c;
    c.Query = &calcQuery_;
    c.Params = context_.Params;
    c.Formats = context_.Formats;
    c.ImportZZewnatrz = ImportZZewnatrz;
    c.LookUps = &lookUps_;
    return c;
}

// An empty statement leaves the dataset closed, so a builder can refuse to open a list by
// returning no SQL.
void TdmHistoria::OpenStatement(TQelClientDataSet& ds, const SqlFragment& statement)
{
    ds.Close();
    if (statement.sql.empty())
        return;
    ds.CommandText = statement.sql;
    ds.Params = statement.params;
    ds.Open();
}

// This and the next two methods open the same Historia dataset with different statements, so each
// opening replaces the rows of the one before.
void TdmHistoria::HistoriaOtworz(const TQelOpenDataObject& warunki)
{
    OpenStatement(Historia, HistoriaOtworzSQL(warunki));
}

void TdmHistoria::ObserwacjeOtworz(const TQelOpenDataObject& warunki)
{
    OpenStatement(Historia, ObserwacjeOtworzSQL(warunki));
}

void TdmHistoria::PielegniarkeOtworz(const TQelOpenDataObject& warunki)
{
    OpenStatement(Historia, PielegniarkeOtworzSQL(warunki));
}

void TdmHistoria::WykazHistoriiOtworz(const TQelOpenDataObject& warunki)
{
    // A refused order leaves the list closed like any other opening.
    WykazHistorii.Close();
    // The statement is built before OpenStatement is entered. If the builder throws, the close
    // inside OpenStatement is not reached, which is why the list is closed above.
    OpenStatement(WykazHistorii, WykazHistoriiOtworzSQL(warunki));
}

void TdmHistoria::WykazHistoriiOtworz(std::int64_t pobyt, std::int64_t zaklad, std::int64_t wizyta)
{
    OpenStatement(WykazHistorii, WykazHistoriiWizytySQL(pobyt, zaklad, wizyta));
}

void TdmHistoria::WykazHistoriiOtworz(std::int64_t zlecenie)
{
    OpenStatement(WykazHistorii, WykazHistoriiZleceniaSQL(zlecenie));
}

// A single number given to WykazHistoriiOtworz means an order key, so opening by entry key needs a
// name of its own.
void TdmHistoria::WykazHistoriiOtworzDlaKlucza(std::int64_t klucz)
{
    OpenStatement(WykazHistorii, WykazHistoriiKluczaSQL(klucz));
}

void TdmHistoria::ApplyFormats(TQelClientDataSet& ds)
{
    UstawFormatDaty(ds, context_.Formats ? context_.Formats->ReadAsString("Display", "DateFormat") : std::string());
}

// The handlers form a chain: a new DATA can move DATA_DO, which is copied to ZO_ZNIECZ_DO, and
// then sets ZO_ZNIECZ_OD, whose own rule checks ZO_ZNIECZ_DO again. ZO_ZNIECZ_DO has no handler,
// so the chain ends there. The lambdas hold the dataset by reference, so it must outlive its
// handlers.
void TdmHistoria::BindDateRules(TQelClientDataSet& ds)
{
    ds.FieldByName("DATA").SetOnChange([&ds](DataSetField&) {
        EndFollowsStart(ds, "DATA", "DATA_DO");
        ds.FieldByName("ZO_ZNIECZ_OD").SetValue(ds.FieldByName("DATA").Value());
    });
    // A changed end is copied but not compared with DATA here; TestDanychHistorii refuses an end
    // before the start when a procedure is set.
    ds.FieldByName("DATA_DO").SetOnChange(
        [&ds](DataSetField& f) { ds.FieldByName("ZO_ZNIECZ_DO").SetValue(f.Value()); });
    ds.FieldByName("ZO_ZNIECZ_OD").SetOnChange(
        [&ds](DataSetField&) { EndFollowsStart(ds, "ZO_ZNIECZ_OD", "ZO_ZNIECZ_DO"); });
}

std::int64_t TdmHistoria::NowyKlucz()
{
    DataSetField* f = query_.QuickExecSQL("SELECT KLUCZ FROM DAJ_HISTORIA", "KLUCZ");
    // The field belongs to the query, so its value is read before the close. No row counts as 0
    // and is refused below, so callers get a positive key or an exception.
    const std::int64_t klucz = f && !query_.IsEmpty() ? f->AsInteger() : 0;
    query_.Close();
    if (klucz <= 0)
        throw Error("Nie można nadać klucza nowemu wpisowi historii");
    return klucz;
}

// A key that has no row yet opens an empty set with the table's columns, which is what the append
// paths need.
void TdmHistoria::OpenKey(std::int64_t klucz)
{
    Historia.Close();
    Historia.CommandText = "SELECT * FROM HISTORIA WHERE KLUCZ = ?";
    Historia.Params = {Variant(klucz)};
    Historia.Open();
}

// Finds the examination entry of a visit, one without a procedure and with TYP and RODZAJ both B.
// If there are several, the lowest key wins, so repeated calls agree; 0 means there is none.
std::int64_t TdmHistoria::KluczBadaniaWizyty(std::int64_t pacjent, std::int64_t pobyt, std::int64_t wizyta,
                                             std::int64_t zaklad)
{
    DataSetField* f = query_.QuickExecSQL("SELECT FIRST 1 KLUCZ FROM HISTORIA WHERE PROCEDURA IS NULL AND TYP = 'B' "
                                          "AND RODZAJ = 'B' AND PACJENT = ? AND POBYT = ? AND WIZYTA = ? AND ZAKLAD = ? "
                                          "ORDER BY KLUCZ",
                                          "KLUCZ", {Variant(pacjent), Variant(pobyt), Variant(wizyta), Variant(zaklad)});
    const std::int64_t klucz = f && !query_.IsEmpty() && !f->IsNull() ? f->AsInteger() : 0;
    query_.Close();
    return klucz;
}

std::int64_t TdmHistoria::KluczHistorii() const
{
    // The look-ups on the dataset are not const, so the cast lets this reader stay const. It
    // changes no row.
    auto& ds = const_cast<LoggedClientDataSet&>(Historia);
    if (!ds.Active() || ds.IsEmpty())
        return 0;
    return FieldInt(ds, "KLUCZ");
}

void TdmHistoria::SetKluczHistorii(std::int64_t klucz)
{
    // Key 0 asks for a new entry. This is noted before the key is overwritten, because the append
    // below depends on it.
    const bool nowy = klucz == 0;
    if (nowy)
        klucz = NowyKlucz();
    OpenKey(klucz);
    if (nowy) {
        Historia.Append();
        Historia.FieldByName("KLUCZ").SetAsInteger(klucz);
    }
}

// The entry does not exist yet, so the visit object gets key 0 and the patient, stay and visit
// come from the caller.
void TdmHistoria::HistoriaTestNFZiPodpisuBeforeInsert(std::int64_t pacjent, std::int64_t pobyt, std::int64_t wizyta)
{
    if (objDaneWizyty)
        objDaneWizyty->AkcjaBeforeEdit(pacjent, pobyt, wizyta, true, true, 0, false, false, false, std::string(),
                                       false);
}

void TdmHistoria::HistoriaAppend()
{
    // The key is fetched first: if none can be given, the exception leaves Historia as it was. An
    // already open list is kept and gains the new row, while a closed one is opened on the fresh
    // key and so starts empty.
    const std::int64_t klucz = NowyKlucz();
    if (!Historia.Active())
        OpenKey(klucz);
    Historia.Append();
    Historia.FieldByName("KLUCZ").SetAsInteger(klucz);
    Historia.FieldByName("ILOSC").SetAsInteger(1);
}

void TdmHistoria::HistoriaZapisz()
{
    // The state is recorded before the early return and before the post changes it, so it shows
    // whether the entry was being inserted or edited.
    historiaState_ = Historia.State();
    if (!Historia.Active() || !Editing(Historia))
        return;
    // The checks (and their questions) run with the post, before the write.
    Historia.Post();
    // The row and the visit stamp are written in one unit of work. If the caller's transaction was
    // open, AfterPost has already made the stamp and cleared the flag, so RunAfterPost does
    // nothing here.
    work_.Run([&] {
        Historia.ApplyUpdates(0);
        RunAfterPost();
    });
    // Reached only when the write did not throw; it makes the saved values the new baseline, so
    // they are not sent again.
    Historia.MergeChangeLog();
}

void TdmHistoria::HistoriaAnuluj()
{
    historiaState_ = Historia.State();
    if (Historia.Active() && Editing(Historia))
        Historia.Cancel();
}

void TdmHistoria::HistoriaUsun()
{
    if (!Historia.Active() || Historia.IsEmpty())
        return;
    try {
        // The delete raises the data test and BeforeDelete, which ask the questions and fill in
        // the pending fields used below.
        Historia.Delete();
        work_.Run([&] {
            RunDeleteUpdates();
            Historia.ApplyUpdates(0);
        });
    } catch (...) {
        // A flag left set would let a later RunDeleteUpdates release the order and operations of
        // an entry that still exists. CancelUpdates then brings the row back, so the failed delete
        // is not sent with the next write.
        deletePending_ = false;
        if (Historia.ChangeCount() > 0)
            Historia.CancelUpdates();
        throw;
    }
    Historia.MergeChangeLog();
}

void TdmHistoria::HistoriaWyczysc()
{
    Historia.Close();
}

void TdmHistoria::PodlaczMemo()
{
    // The memo is detached while its structure is rebuilt and attached again at the end. The type
    // of Tetno can be changed only after the field definitions have been created from the lines.
    HistoriaMemo.SetDataSource(nullptr);
    HistoriaMemo.QelMemoStructure = StrukturaHistoriaMemo();
    HistoriaMemo.QelCreateRecordFields();
    // The pulse is kept as a whole number although its line says N.
    HistoriaMemo.FieldDefByName("Tetno").DataType = TFieldType::ftInteger;
    HistoriaMemo.SetDataField("DANE");
    HistoriaMemo.SetDataSource(&Historia);
}

void TdmHistoria::BeforeEdit()
{
    if (WCzasiePodpisu || ObslugaApteczki)
        return;
    // The visit object is asked with the values of the row being edited. The last argument marks
    // the examination itself, the same pair of B codes that KluczBadaniaWizyty looks for.
    if (objDaneWizyty && !ObslugaPACS) {
        const std::string rodzaj = Historia.FieldByName("RODZAJ").AsString();
        const std::string typ = Historia.FieldByName("TYP").AsString();
        objDaneWizyty->AkcjaBeforeEdit(FieldInt(Historia, "PACJENT"), FieldInt(Historia, "POBYT"), FieldInt(Historia, "WIZYTA"),
                                       rodzaj != "L", true, static_cast<int>(FieldInt(Historia, "KLUCZ")), false, false,
                                       false, "SPP", typ == "B" && rodzaj == "B");
        // Set after the call, so an exception from it leaves the flag unchanged.
        objDaneWizyty->TestyWToku = true;
    }
}

void TdmHistoria::BeforePost()
{
    if (ModeFlags())
        return;
    // A 0 in these key fields means no link and is stored as NULL. KluczBadaniaWizyty depends on
    // it: its PROCEDURA IS NULL would miss an entry saved with 0.
    for (const char* name : {"PROCEDURA", "ZLECENIE", "ZDARZENIE", "ZAKLAD", "FIRMA"}) {
        DataSetField& f = Historia.FieldByName(name);
        if (!f.IsNull() && f.AsInteger() == 0)
            f.Clear();
    }
    // A blank kind becomes B, the medical examination in RodzajeHistorii. An entry with a PACS
    // type but no stage starts at N, a new examination in EtapyPACS.
    if (Trim(Historia.FieldByName("RODZAJ").AsString()).empty())
        Historia.FieldByName("RODZAJ").SetAsString("B");
    if (!Trim(Historia.FieldByName("TYPPACS").AsString()).empty() &&
        Trim(Historia.FieldByName("ETAPPACS").AsString()).empty())
        Historia.FieldByName("ETAPPACS").SetAsString("N");
}

void TdmHistoria::AfterPost()
{
    if (!objDaneWizyty || ModeFlags())
        return;
    // The key and the settlement mark are copied now because the stamp may run later, after the
    // dataset has moved on.
    afterPostPending_ = true;
    afterPostSettlement_ = Historia.FieldByName("DOKASY").AsString() == "T";
    afterPostKey_ = FieldInt(Historia, "KLUCZ");
    // Inside the caller's transaction the stamp goes with its write;
    // otherwise HistoriaZapisz makes it in its own.
    if (system_.WriteTransactionOpen())
        RunAfterPost();
}

void TdmHistoria::RunAfterPost()
{
    if (!afterPostPending_)
        return;
    // Cleared before the call, so the stamp is made at most once for a post, even if the call
    // throws.
    afterPostPending_ = false;
    if (objDaneWizyty)
        objDaneWizyty->AkcjaAfterPost(afterPostSettlement_, static_cast<int>(afterPostKey_), false, true, "SPP");
}

// Called from the data test before a delete. An exception here stops the delete before
// BeforeDeleteUpdates has noted anything.
void TdmHistoria::BeforeDeleteQuestions()
{
    const std::int64_t klucz = FieldInt(Historia, "KLUCZ");
    if (objDaneWizyty)
        objDaneWizyty->AkcjaBeforeEdit(FieldInt(Historia, "PACJENT"), FieldInt(Historia, "POBYT"), FieldInt(Historia, "WIZYTA"),
                                       Historia.FieldByName("RODZAJ").AsString() != "L", true,
                                       static_cast<int>(klucz), false, true,
                                       Historia.FieldByName("DOKASY").AsString() == "T", "SPP", false);
    const std::string format =
        context_.Formats ? context_.Formats->ReadAsString("Display", "DateFormat") : std::string();
    // Only whether the text is empty matters; the format just shapes it. The mode flags are not
    // looked at, so this refusal holds even where TestDanychHistorii lets the change through.
    if (!OpisPodpisuProcedury(query_, FieldInt(Historia, "PACJENT"), FieldInt(Historia, "POBYT"), klucz, format).empty())
        throw Error("Dane zostały podpisane");
}

void TdmHistoria::BeforeDeleteUpdates()
{
    // The values are taken while the row is still current, since after the delete the fields no
    // longer show it. The operation key stays 0 unless TYP is O, which skips the second update.
    pendingOrder_ = FieldInt(Historia, "ZLECENIE");
    pendingOperation_ = Historia.FieldByName("TYP").AsString() == "O" ? FieldInt(Historia, "KLUCZ") : 0;
    pendingPacjent_ = FieldInt(Historia, "PACJENT");
    pendingPobyt_ = FieldInt(Historia, "POBYT");
    deletePending_ = true;
    // Inside the caller's transaction they go with it at once; otherwise
    // HistoriaUsun runs them with its write.
    if (system_.WriteTransactionOpen())
        RunDeleteUpdates();
}

void TdmHistoria::RunDeleteUpdates()
{
    if (!deletePending_)
        return;
    deletePending_ = false;
    // Takes an order of kind J from state W back to D and clears who carried it out, when, and its
    // event. The STAN condition leaves orders in other states untouched.
    if (pendingOrder_ > 0)
        query_.QuickExecSQL("UPDATE ZLECENIA SET STAN = 'D', WYK_DATA = NULL, WYK_OSOBA = NULL, ZDARZENIE = NULL "
                            "WHERE KLUCZ = ? AND RODZAJ = 'J' AND STAN = 'W'",
                            {}, {Variant(pendingOrder_)});
    // Other operations of the same patient and stay that had the deleted one as their NADRZEDNA
    // lose that link and remain as entries.
    if (pendingOperation_ > 0)
        query_.QuickExecSQL("UPDATE HISTORIA SET NADRZEDNA = NULL WHERE PACJENT IS NOT DISTINCT FROM ? "
                            "AND POBYT IS NOT DISTINCT FROM ? AND TYP = 'O' AND NADRZEDNA = ?",
                            {}, {Variant(pendingPacjent_), Variant(pendingPobyt_), Variant(pendingOperation_)});
}

TQelDataTestResult TdmHistoria::TestDanychHistorii(TQelDataTestMode mode, std::string& message)
{
    if (ModeFlags())
        return TQelDataTestResult::qeldtOK;
    const Variant pobyt = Historia.FieldByName("POBYT").Value();
    const Variant zaklad = Historia.FieldByName("ZAKLAD").Value();
    const Variant wizyta = Historia.FieldByName("WIZYTA").Value();
    // The query runs only when the lambda is called, so a post does not pay for it.
    auto rozliczony = [&] {
        return work_.Exists("SELECT FIRST 1 1 AS X FROM SKL_WYK_PROD_MED WHERE POBYT = ? AND ZAKLAD = ? AND WIZYTA = ?",
                      {pobyt, zaklad, wizyta});
    };
    switch (mode) {
    case TQelDataTestMode::qeltmBeforeEdit:
        // For a settled patient an edit asks for confirmation, while a delete is refused outright
        // further down.
        if (rozliczony()) {
            message = "Pacjent został rozliczony finansowo";
            return TQelDataTestResult::qeldtConfirm;
        }
        break;
    case TQelDataTestMode::qeltmBeforePost: {
        const std::int64_t procedura = FieldInt(Historia, "PROCEDURA");
        DataSetField& data = Historia.FieldByName("DATA");
        DataSetField& dataDo = Historia.FieldByName("DATA_DO");
        // Equal times pass, and an entry without a procedure is not checked.
        if (procedura > 0 && !dataDo.IsNull() && !data.IsNull() && dataDo.AsDateTime() < data.AsDateTime()) {
            message = "Data końcowa wcześniejsza od początkowej";
            return TQelDataTestResult::qeldtAbort;
        }
        // KLUCZ <> ? leaves out the entry itself, so saving the main procedure again is not
        // refused. The search covers the same patient, stay, ZAKLAD and visit.
        if (Historia.FieldByName("GLOWNA").AsString() == "G" &&
            work_.Exists("SELECT FIRST 1 1 AS X FROM HISTORIA WHERE KLUCZ <> ? AND PACJENT = ? AND POBYT = ? "
                   "AND ZAKLAD = ? AND WIZYTA = ? AND GLOWNA = 'G'",
                   {Historia.FieldByName("KLUCZ").Value(), Historia.FieldByName("PACJENT").Value(), pobyt, zaklad,
                    wizyta})) {
            message = "Procedura główna może być tylko jedna w czasie pobytu";
            return TQelDataTestResult::qeldtAbort;
        }
        // An entry marked for settlement needs a procedure whose NFZ is T. Without a procedure it
        // is refused before any query runs.
        if (Historia.FieldByName("DOKASY").AsString() == "T" &&
            (procedura <= 0 ||
             !work_.Exists("SELECT 1 AS X FROM PROCEDURY WHERE KLUCZ = ? AND NFZ = 'T'", {Variant(procedura)}))) {
            message = "Procedura nie podlega rozliczeniu w NFZ";
            return TQelDataTestResult::qeldtAbort;
        }
        break;
    }
    case TQelDataTestMode::qeltmBeforeDelete:
        if (work_.Exists("SELECT FIRST 1 1 AS X FROM POZYCJAOBROTU WHERE HISTORIA = ?",
                   {Historia.FieldByName("KLUCZ").Value()})) {
            message = "Do procedury podłączone jest podanie leków";
            return TQelDataTestResult::qeldtAbort;
        }
        if (rozliczony()) {
            message = "Pacjent został rozliczony finansowo";
            return TQelDataTestResult::qeldtAbort;
        }
        break;
    }
    return TQelDataTestResult::qeldtOK;
}

void TdmHistoria::PozLeczDojelitOpenHist(std::int64_t historia)
{
    PozLeczDojelit.Close();
    PozLeczDojelit.CommandText = "SELECT * FROM POZ_LECZ_DOJELIT WHERE HISTORIA = ? ORDER BY ZLECENIE, POZYCJA";
    PozLeczDojelit.Params = {Variant(historia)};
    PozLeczDojelit.Open();
}

void TdmHistoria::PozLeczDojelitAppend(std::int64_t zlecenie, std::int64_t historia)
{
    if (!PozLeczDojelit.Active())
        PozLeczDojelitOpenHist(historia);
    DataSetField* f = query_.QuickExecSQL("SELECT MAX(POZYCJA) AS P FROM POZ_LECZ_DOJELIT WHERE ZLECENIE = ?", "P",
                                          {Variant(zlecenie)});
    // Positions are numbered within the whole order, including rows that belong to other history
    // entries. A highest position of 3 gives 4; an order without rows gives a null MAX, so
    // numbering starts at 1.
    const std::int64_t pozycja = (f && !query_.IsEmpty() && !f->IsNull() ? f->AsInteger() : 0) + 1;
    query_.Close();
    PozLeczDojelit.Append();
    PozLeczDojelit.FieldByName("ZLECENIE").SetAsInteger(zlecenie);
    PozLeczDojelit.FieldByName("TYP").SetAsString("W");
    PozLeczDojelit.FieldByName("POZYCJA").SetAsInteger(pozycja);
    PozLeczDojelit.FieldByName("HISTORIA").SetAsInteger(historia);
}

void TdmHistoria::PozLeczDojelitZapisz()
{
    if (!PozLeczDojelit.Active())
        return;
    if (Editing(PozLeczDojelit))
        PozLeczDojelit.Post();
    // Changes posted earlier are written too, even if no row is being edited now. With nothing
    // changed, no unit of work is started.
    if (PozLeczDojelit.ChangeCount() > 0) {
        work_.Run([&] { PozLeczDojelit.ApplyUpdates(0); });
        PozLeczDojelit.MergeChangeLog();
    }
}

void TdmHistoria::PozLeczDojelitAnuluj()
{
    if (PozLeczDojelit.Active() && Editing(PozLeczDojelit))
        PozLeczDojelit.Cancel();
}

void TdmHistoria::PozLeczDojelitUsun()
{
    if (!PozLeczDojelit.Active() || PozLeczDojelit.IsEmpty())
        return;
    try {
        PozLeczDojelit.Delete();
        work_.Run([&] { PozLeczDojelit.ApplyUpdates(0); });
    } catch (...) {
        // As in HistoriaUsun, a failed delete is taken out of the change log so that the row
        // returns, and the caller still gets the exception.
        if (PozLeczDojelit.ChangeCount() > 0)
            PozLeczDojelit.CancelUpdates();
        throw;
    }
    PozLeczDojelit.MergeChangeLog();
}

void TdmHistoria::PozLeczDojelitWyczysc()
{
    PozLeczDojelit.Close();
}

} // namespace qel
