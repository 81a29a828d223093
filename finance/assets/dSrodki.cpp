/*
 * Runs the asset register's data module: it ties the datasets to their providers, opens, creates,
 * tests, saves and deletes an asset together with its index item, and measures an edited document
 * item against its remembered amounts. Field events carry part of the logic, so the order in which
 * columns are assigned matters. Saving and deleting run inside work_.Run, which spans the writes
 * to both the item and the asset. The finance object, year and month are shared state that the
 * setters pass on to the linked set and transfer modules, themselves objects of the same class.
 */
#include "dSrodki.h"

#include "NumerInwentarzowy.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelNiedostepne.h"
#include "QelParamList.h"
#include "QelPolaRekordu.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "RoczneDaneFinansowe.h"
#include "SlownikiSrodkow.h"
#include "TestSrodka.h"
#include "UsuniecieSrodka.h"
#include "WarunkiSrodkow.h"
#include "dSystem.h"

#include <array>
#include <cmath>

namespace qel {

namespace {

// One provider per dataset of the module, then its own two queries.
enum Provider {
    // The values double as indexes into providers_, so a new entry goes before pCount, which is
    // the number of providers the constructor asks for.
    pIndeks,
    pSrodkiTrwale,
    pWykazSrodkow,
    pKlasyfikacja,
    pDokumentySrodkow,
    pPozycjeDokSrodkow,
    pWykazDokSrodkow,
    pSrodekPrzeniesiony,
    pKontaSrodkow,
    pWykazPozDokSrodkow,
    pInwentaryzacja,
    pPozycjeInwent,
    pRozliczenieInwent,
    pQuery,
    pCalc,
    pCount
};

// The numeric columns of both plans that a save never leaves null.
constexpr const char* kKolumnyLiczbowe[] = {
    "ILOSC",          "STAWKA",         "PRZYSPIESZENIE",  "WART_POCZ",      "WART_POCZ_ROKU", "WART_BO",
    "WART_BIEZACA",   "AMORT_BO",       "AMORT_BIEZACA",   "STAWKA1",        "PRZYSPIESZENIE1", "WART_POCZ1",
    "WART_POCZ_ROKU1", "WART_BO1",      "WART_BIEZACA1",   "AMORT_BO1",      "AMORT_BIEZACA1"};

// The item columns remembered as its edit begins: every change is measured
// against them.
constexpr const char* kKwotyPozycji[] = {
    "WPRZYCHOD",  "WROZCHOD",  "APRZYCHOD",  "AROZCHOD",  "WBO",       "ABO",        "WKOREKTA",
    "AKOREKTA",   "KUP",       "NKUP",       "NKUP8",     "AKUP",      "ANKUP",      "ANKUP8",
    "WPRZYCHOD1", "WROZCHOD1", "APRZYCHOD1", "AROZCHOD1", "WBO1",      "ABO1",       "WKOREKTA1",
    "AKOREKTA1",  "VAT",       "BRUTTO"};

// Each override ends in Brak, which does not return, so a caller gets no made-up value such as an
// empty number or a key of 0. The posting methods are not overridden and fall back to the base
// class bodies below.
class NiedostepneKsiegowe final : public AssetAccountingDocuments {
public:
    std::string DefinitionData() override { Brak(); }
    bool HasDocument() override { Brak(); }
    std::int64_t DocumentOriginal() override { Brak(); }
    std::string DocumentNumber() override { Brak(); }
    bool DocumentEditing() override { Brak(); }
    void EditDocument() override { Brak(); }
    void SetDocumentNumber(const std::string&) override { Brak(); }
    void SaveDocument() override { Brak(); }
    std::int64_t DefinitionKey() override { Brak(); }
    bool DefinitionConcernsVatRegister() override { Brak(); }
    std::string DefinitionDefaultVatRate() override { Brak(); }
    std::string DocumentVatKind() override { Brak(); }
    int DocumentVatYear() override { Brak(); }
    bool DocumentInserting() override { Brak(); }
    void AddToVatHeader(double, double, double, double, double) override { Brak(); }
    void AddToVatRegister(int, const std::string&, const std::string&, const std::string&, const std::string&, double,
                          double, double, double) override
    {
        Brak();
    }

private:
    // [[noreturn]] is what lets the overrides with a result type end in this call without a return
    // statement.
    [[noreturn]] static void Brak() { FunkcjaNiedostepna("dokumenty księgowe środków trwałych"); }
};

std::string Tekst(const TQelParamList* lista, const char* sekcja, const char* klucz)
{
    // A null list reads as an empty text, so the constructor can ask for its expressions without
    // testing the list first.
    return lista ? lista->ReadAsString(sekcja, klucz) : std::string();
}

} // namespace

namespace {
[[noreturn]] void BrakDekretacji()
{
    FunkcjaNiedostepna("dekretacja dokumentów środków trwałych");
}
} // namespace

// Having bodies on the base class lets a derived class such as NiedostepneKsiegowe leave posting
// out; a call then ends in BrakDekretacji, which does not return.
srodki::DokumentDekretu AssetAccountingDocuments::PostingDocument() { BrakDekretacji(); }
std::vector<srodki::LiniaDekretu> AssetAccountingDocuments::PostingLines() { BrakDekretacji(); }
srodki::OdbiorcaDekretu& AssetAccountingDocuments::PostingReceiver() { BrakDekretacji(); }
void AssetAccountingDocuments::ClearBookings() { BrakDekretacji(); }
void AssetAccountingDocuments::Post(const std::function<void(const std::string&)>&) { BrakDekretacji(); }

AssetAccountingDocuments& NiedostepneDokumentyKsiegowe()
{
    // Built once, at the first call; every caller gets a reference to the same object, which holds
    // no data of its own and must not be deleted.
    static NiedostepneKsiegowe stand_in;
    return stand_in;
}

TdmSrodki::TdmSrodki(TdmSystem& system, SrodkiProgramContext context) : system_(system), context_(std::move(context))
{
    ZarejestrujSlownikiSrodkow();
    // 1. One provider per dataset.
    providers_ = system_.NewProviders(pCount);
    // Two query datasets with a provider each: query_ serves the module's own statements,
    // calcQuery_ the calculated fields, whose provider is the one set to keep its statements
    // prepared.
    PrzygotujZbior(query_, "SrodkiZapytanie", "SRODKITRWALE", pQuery);
    PrzygotujZbior(calcQuery_, "SrodkiObliczenia", "SRODKITRWALE", pCalc);
    // The calculated fields' look-ups run row after row: their statements
    // stay prepared until the list closes.
    providers_[pCalc]->KeepPrepared(true);
    // The handler reaches into providers_, so that provider has to exist for as long as the list
    // can still be closed.
    WykazSrodkow.AfterClose = [this](TQelClientDataSet&) { providers_[pCalc]->ReleasePrepared(); };
    PrzygotujZbior(Indeks, "Indeks", "INDEKS", pIndeks);
    PrzygotujZbior(SrodkiTrwale, "SrodkiTrwale", "SRODKITRWALE", pSrodkiTrwale);
    PrzygotujZbior(WykazSrodkow, "WykazSrodkow", "SRODKITRWALE", pWykazSrodkow);
    PrzygotujZbior(Klasyfikacja, "Klasyfikacja", "KLASYFIKACJASRODKOW", pKlasyfikacja);
    PrzygotujZbior(DokumentySrodkow, "DokumentySrodkow", "DOKUMENTYSRODKOW", pDokumentySrodkow);
    PrzygotujZbior(PozycjeDokSrodkow, "PozycjeDokSrodkow", "POZYCJEDOKSRODKOW", pPozycjeDokSrodkow);
    PrzygotujZbior(WykazDokSrodkow, "WykazDokSrodkow", "DOKUMENTYSRODKOW", pWykazDokSrodkow);
    PrzygotujZbior(SrodekPrzeniesiony, "SrodekPrzeniesiony", "SRODKITRWALE", pSrodekPrzeniesiony);
    PrzygotujZbior(KontaSrodkow, "KontaSrodkow", "KONTASRODKOW", pKontaSrodkow);
    PrzygotujZbior(WykazPozDokSrodkow, "WykazPozDokSrodkow", "POZYCJEDOKSRODKOW", pWykazPozDokSrodkow);
    PrzygotujZbior(Inwentaryzacja, "Inwentaryzacja", "INWENTARYZACJASRODKOW", pInwentaryzacja);
    PrzygotujZbior(PozycjeInwent, "PozycjeInwent", "POZYCJEINWSRODKOW", pPozycjeInwent);
    PrzygotujZbior(RozliczenieInwent, "RozliczenieInwent", "POZYCJEINWSRODKOW", pRozliczenieInwent);

    // 2. The memo records follow their master's DANE.
    SrodkiTrwaleMemo.QelMemoStructure = {"WKUP;N;0;Wartosc;KUP",  "WNKUP;N;0;Wartosc;NKUP",
                                         "WNKUP8;N;0;Wartosc;NKUP8", "AKUP;N;0;Amort;KUP",
                                         "ANKUP;N;0;Amort;NKUP",  "ANKUP8;N;0;Amort;NKUP8",
                                         "Uwagi;U;0;Uwagi.;"};
    DokumentySrodkowMemo.QelMemoStructure = {"Uwagi;U;0;Uwagi.;"};
    PozycjeDokSrodkowMemo.QelMemoStructure = {"Uwagi;U;0;Uwagi.;"};
    for (auto [memo, master] : {std::pair{&SrodkiTrwaleMemo, &SrodkiTrwale},
                                std::pair{&DokumentySrodkowMemo, &DokumentySrodkow},
                                std::pair{&PozycjeDokSrodkowMemo, &PozycjeDokSrodkow}}) {
        memo->QelCreateRecordFields();
        memo->SetDataSource(master);
        memo->SetDataField("DANE");
    }

    // 3. The record's calculated fields; the transfer target has the same
    // fields but no calculation.
    DodajPolaObliczane(SrodkiTrwale);
    DodajPolaObliczane(SrodekPrzeniesiony);
    SrodkiTrwale.OnCalcFields = [this](TQelFields& pola) { ObliczSrodkiTrwale(pola); };
    for (const auto& [pole, rozmiar] : {std::pair{"OpisStanu", 30}, std::pair{"OpisSrodka", 80},
                                        std::pair{"OpisRodzaju", 60}, std::pair{"OpisKlasyfikacji", 100},
                                        std::pair{"Poziom1", 100}, std::pair{"Poziom2", 100},
                                        std::pair{"OpisZakladu", 120}, std::pair{"OpisOdpowiada", 120},
                                        std::pair{"OpisDostawcy", 120}, std::pair{"OpisZestawu", 160}})
        WykazSrodkow.AddField(pole, TFieldType::ftString, rozmiar, TFieldKind::fkCalculated);
    for (const char* pole : {"Brutto", "Brutto1", "Amort_calkowite", "Amort_calkowite1"})
        WykazSrodkow.AddField(pole, TFieldType::ftFloat, 0, TFieldKind::fkCalculated);
    DodajPolaWartosci(WykazSrodkow);
    WykazSrodkow.OnCalcFields = [this](TQelFields& pola) { ObliczWykazSrodkow(pola); };
    for (TQelClientDataSet* ds : {&SrodkiTrwale, &DokumentySrodkow, &WykazSrodkow, &WykazDokSrodkow,
                                  &WykazPozDokSrodkow, &Inwentaryzacja, &SrodekPrzeniesiony}) {
        // Two flags because the sets differ: WykazSrodkow gets money formats but no date format,
        // WykazDokSrodkow and Inwentaryzacja the date format but no money formats, the other four
        // both.
        const bool kwoty = ds == &SrodkiTrwale || ds == &DokumentySrodkow || ds == &WykazSrodkow ||
                           ds == &WykazPozDokSrodkow || ds == &SrodekPrzeniesiony;
        const bool daty = ds != &WykazSrodkow;
        // The flags are captured by value, since the handler outlives the loop pass in which they
        // exist.
        ds->AfterOpen = [this, kwoty, daty](TQelClientDataSet& d) {
            if (daty)
                UstawFormatDaty(d, context_.DateFormat);
            if (kwoty)
                UstawFormatKwot(d);
        };
    }
    // The event holds one handler, so the formatting handler set in the loop is copied and called
    // first; assigning PodlaczPolaSrodka alone would drop the formats.
    const auto poOtwarciuSrodka = SrodkiTrwale.AfterOpen;
    SrodkiTrwale.AfterOpen = [this, poOtwarciuSrodka](TQelClientDataSet& d) {
        poOtwarciuSrodka(d);
        PodlaczPolaSrodka();
    };
    SrodkiTrwale.BeforePost = [this](TQelClientDataSet& ds) { PrzedZapisemSrodka(ds); };
    // Runs within SrodkiTrwale.Delete, so an error raised here reaches SrodkiUsun before the
    // record's deletion is sent to the database.
    SrodkiTrwale.BeforeDelete = [this](TQelClientDataSet& ds) {
        srodki::PrzedUsunieciemSrodka(query_, static_cast<int>(FieldInt(ds, "KLUCZ")));
    };
    // A one-blank group is stored as it is: the item trims its own texts.
    Indeks.DisableStringTrim = true;
    Indeks.BeforePost = [this](TQelClientDataSet& ds) { PrzedZapisemIndeksu(ds); };
    Indeks.AfterOpen = [](TQelClientDataSet& ds) {
        // A change of group empties SWW. Code that sets both must therefore set GRUPA first, as
        // SrodkiAppend does when it copies them from a set.
        ds.FieldByName("GRUPA").SetOnChange([&ds](DataSetField&) {
            if (!ds.FieldByName("SWW").IsNull())
                ds.FieldByName("SWW").Clear();
        });
    };

    PrzygotujDokumenty();
    PrzygotujKlasyfikacjeIKonta();
    PrzygotujInwentaryzacje();
    PrzygotujWykazyDokumentow();

    Remonty.Name = "Remonty";
    for (const char* pole : {"RemontyOgolem", "RemontyBRok", "ModernizacjeOgolem", "ModernizacjeBRok"})
        Remonty.AddField(pole, TFieldType::ftFloat);
    // Remonty and Tabela are working tables whose fields are defined here and not read from a
    // table. With change logging off, their edits leave no record of changes behind.
    Remonty.SetLogChanges(false);
    Tabela.Name = "Tabela";
    for (const std::string b : {"", "1"}) {
        for (const char* pole : {"Wart_ogolem", "Amort_ogolem", "Wart_ogolem_BO", "Amort_ogolem_BO", "WPrzychod",
                                 "WRozchod", "APrzychod", "ARozchod", "WBZ", "ABZ", "ARok"})
            Tabela.AddField(pole + b, TFieldType::ftFloat);
        // The months are U1 to U12 for the tax plan and U1_1 to U1_12 for the balance plan. The
        // underscore keeps them apart: without it month 1 of the balance plan would be U11, the
        // name of the tax plan's month 11.
        for (int m = 1; m <= 12; ++m)
            Tabela.AddField((b.empty() ? "U" : "U1_") + std::to_string(m), TFieldType::ftFloat);
    }
    Tabela.SetLogChanges(false);

    // 4. - 6.
    wyrazenieNapraw_ = Tekst(context_.Variables, "Domyslne", "WyrazenieNaprawRemontow");
    wyrazenieModernizacji_ = Tekst(context_.Variables, "Domyslne", "WyrazenieModernizacji");
    // The starting period is kept separately, because rok_ and miesiac_ change with each call of
    // the setters.
    rokOryg_ = context_.RokPrzetwarzany;
    miesiacOryg_ = context_.MiesiacPrzetwarzany;
    SetRokSrodkow(rokOryg_);
    SetMiesiacSrodkow(miesiacOryg_);
}

TdmSrodki::~TdmSrodki()
{
    // The memo records point at their master datasets, so they are detached before the masters are
    // released.
    for (TQelMemoRecordDataSet* memo : {&SrodkiTrwaleMemo, &DokumentySrodkowMemo, &PozycjeDokSrodkowMemo})
        memo->SetDataSource(nullptr);
    // The datasets are listed in the reverse of the order in which the constructor set them up,
    // with query_ last.
    ReleaseModule(system_,
                  {&Tabela, &Remonty, &RozliczenieInwent, &PozycjeInwent, &Inwentaryzacja, &WykazPozDokSrodkow, &KontaSrodkow,
                   &SrodekPrzeniesiony, &WykazDokSrodkow, &PozycjeDokSrodkow, &DokumentySrodkow, &Klasyfikacja,
                   &WykazSrodkow, &SrodkiTrwale, &Indeks, &calcQuery_, &query_},
                  std::span<TQelSqlProvider*>(providers_));
}

// `provider` must be a value of Provider below pCount, as it is used directly as an index.
void TdmSrodki::PrzygotujZbior(TQelClientDataSet& ds, const char* name, const char* table, int provider)
{
    ds.Name = name;
    ds.TableName = table;
    ds.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    ds.SaveUserDataOnChanges = true;
    ds.SetProvider(providers_[static_cast<std::size_t>(provider)]);
}

// Reopens the dataset with a new statement. The values in `params` must stand in the order of the
// question marks in `sql`.
void TdmSrodki::Otworz(TQelClientDataSet& ds, const std::string& sql, const std::vector<Variant>& params)
{
    ds.Close();
    ds.CommandText = sql;
    ds.Params = params;
    ds.Open();
}

// The procedure's name becomes part of the statement's text, so it must be a constant from the
// code. A result of 0 or less raises an error, which keeps a row from being created under an
// unusable key.
std::int64_t TdmSrodki::NowyKlucz(const char* procedura)
{
    const std::int64_t klucz = work_.Value(std::string("SELECT KLUCZ FROM ") + procedura).AsInteger();
    if (klucz <= 0)
        throw Error(std::string("Nie można pobrać nowego klucza z ") + procedura);
    return klucz;
}

// ---------------------------------------------------------------------------
// Properties

void TdmSrodki::WezDaneRoczne()
{
    // Needs the finance object, a year above 0 and the context's callback. When one is missing,
    // roczne_ and wyrazenia_ keep their earlier values.
    if (!objFinanse_ || rok_ <= 0 || !context_.DaneRoczne)
        return;
    // Both pointers are renewed together, since wyrazenia_ comes from the yearly data. The
    // dynamic_cast gives null when the module is of another type, so wyrazenia_ has to be tested
    // before use.
    roczne_ = context_.DaneRoczne(*objFinanse_, rok_);
    // The expression module serves the register when it evaluates expressions.
    wyrazenia_ = roczne_ ? dynamic_cast<AccountingExpressions*>(roczne_->dmWyrazenia()) : nullptr;
}

void TdmSrodki::PrzekazModuly()
{
    // Brings a newly linked module up to the present state. Values not set yet (a null object, a
    // year or month of 0) are left out, so they do not overwrite what that module already has. A
    // module linked to itself is skipped, because its setters would otherwise call themselves
    // without end; for the same reason two modules must not be linked to each other.
    for (TdmSrodki* m : {modulZestawu_, przeniesienie_}) {
        if (!m || m == this)
            continue;
        if (objFinanse_)
            m->SetobjFinanse(objFinanse_);
        if (rok_ > 0)
            m->SetRokSrodkow(rok_);
        if (miesiac_ > 0)
            m->SetMiesiacSrodkow(miesiac_);
    }
}

// The object and the year may arrive in either order: each setter reads the yearly data once the
// other half is there. A null object is stored here but not passed on.
void TdmSrodki::SetobjFinanse(TobjFinanse* value)
{
    objFinanse_ = value;
    if (rok_ > 0)
        WezDaneRoczne();
    for (TdmSrodki* m : {modulZestawu_, przeniesienie_})
        if (m && m != this && objFinanse_)
            m->SetobjFinanse(objFinanse_);
}

// Passes on any value, 0 included, unlike PrzekazModuly.
void TdmSrodki::SetRokSrodkow(int value)
{
    rok_ = value;
    if (objFinanse_)
        WezDaneRoczne();
    for (TdmSrodki* m : {modulZestawu_, przeniesienie_})
        if (m && m != this)
            m->SetRokSrodkow(value);
}

// No yearly data is read again here, because it depends on the finance object and the year alone.
void TdmSrodki::SetMiesiacSrodkow(int value)
{
    miesiac_ = value;
    for (TdmSrodki* m : {modulZestawu_, przeniesienie_})
        if (m && m != this)
            m->SetMiesiacSrodkow(value);
}

void TdmSrodki::SetModulZestawu(TdmSrodki* value)
{
    modulZestawu_ = value;
    PrzekazModuly();
}

void TdmSrodki::SetPrzeniesienie(TdmSrodki* value)
{
    przeniesienie_ = value;
    PrzekazModuly();
}

// ---------------------------------------------------------------------------
// Events and cascades

void TdmSrodki::PrzedZapisemIndeksu(TQelClientDataSet& ds)
{
    // Automatic trimming is off for Indeks, so its stored text columns are trimmed here, all but
    // GRUPA, which has a rule of its own below. A column is assigned only when trimming changes
    // it, and a null stays null.
    for (const TQelFieldDef& def : ds.FieldDefs()) {
        if (def.DataType != TFieldType::ftString || def.Kind != TFieldKind::fkData || def.Name == "GRUPA")
            continue;
        DataSetField& f = ds.FieldByName(def.Name);
        if (!f.IsNull() && f.AsString() != Trim(f.AsString()))
            f.SetAsString(Trim(f.AsString()));
    }
    if (ds.FieldByName("SYMBOL").IsNull())
        ds.FieldByName("SYMBOL").SetAsString("");
    // An empty or all-blank group is stored as one blank, and " 40 " becomes "40".
    const std::string grupa = Trim(FieldText(ds, "GRUPA"));
    ds.FieldByName("GRUPA").SetAsString(grupa.empty() ? " " : grupa);
}

void TdmSrodki::PrzedZapisemSrodka(TQelClientDataSet& ds)
{
    // A column the open record does not have is passed over; a null becomes 0 and other values
    // stay as they are.
    for (const char* kolumna : kKolumnyLiczbowe)
        if (DataSetField* f = ds.FindField(kolumna); f && f->IsNull())
            f->SetAsInteger(0);
    // "C" means there is no season, so its start is cleared. The length survives for kind 3, where
    // BladSrodka takes it as the number of months given instead of a rate.
    for (const std::string b : {"", "1"}) {
        if (TrimmedText(ds, "SEZONOWY" + b) != "C")
            continue;
        ds.FieldByName("POCZ_SEZONU" + b).Clear();
        if (TrimmedText(ds, "KSIEGOWOSC") != "3")
            ds.FieldByName("DLUGOSC_SEZONU" + b).Clear();
    }
}

void TdmSrodki::PodlaczPolaSrodka()
{
    TQelClientDataSet& s = SrodkiTrwale;
    // The handlers belong to the fields of the opened dataset, which is why this runs from
    // AfterOpen and not once in the constructor.
    s.FieldByName("AMORTYZACJA").SetOnChange([&s](DataSetField& f) {
        // The tax method is proposed for the balance plan only in a new record whose balance
        // method is still empty, so a method already chosen is not overwritten.
        if (s.State() == TDataSetState::dsInsert && TrimmedText(s, "AMORTYZACJA1").empty())
            s.FieldByName("AMORTYZACJA1").SetAsString(f.AsString());
        // "L" passes BladPlanu only with a coefficient of exactly 1, so it is filled in here.
        if (Trim(f.AsString()) == "L")
            s.FieldByName("PRZYSPIESZENIE").SetAsFloat(1);
    });
    s.FieldByName("AMORTYZACJA1").SetOnChange([&s](DataSetField& f) {
        if (Trim(f.AsString()) == "L")
            s.FieldByName("PRZYSPIESZENIE1").SetAsFloat(1);
    });
    s.FieldByName("KSIEGOWOSC").SetOnChange([this](DataSetField&) { ZmianaKsiegowosci(); });
}

void TdmSrodki::ZmianaKsiegowosci()
{
    TQelClientDataSet& s = SrodkiTrwale;
    const std::string rodzaj = TrimmedText(s, "KSIEGOWOSC");
    // CENNOSC, BILANSOWY, AMORTYZACJA of the tax plan, then of the balance plan.
    using Wartosci = std::array<const char*, 6>;
    // Kind "3" keeps a method for the tax plan alone. The last row serves kinds "0" and "1" and
    // also any other text, an empty one included.
    const Wartosci wartosci = rodzaj == "2"   ? Wartosci{"N", "N", "N", "N", "N", "N"}
                              : rodzaj == "3" ? Wartosci{"N", "N", "L", "N", "N", "N"}
                                              : Wartosci{"W", "T", "L", "W", "T", "N"};
    const char* kolumny[] = {"CENNOSC", "BILANSOWY", "AMORTYZACJA", "CENNOSC1", "BILANSOWY1", "AMORTYZACJA1"};
    // The order counts: in a new record, setting AMORTYZACJA to "L" also copies "L" to the empty
    // AMORTYZACJA1 through the field's handler. AMORTYZACJA1 comes last, so the value from the
    // table, "N", is the one that remains.
    for (int i = 0; i < 6; ++i)
        s.FieldByName(kolumny[i]).SetAsString(wartosci[static_cast<std::size_t>(i)]);
    // The item's group and SWW do not carry over to another kind. Without an open item there is
    // nothing to reset, and an item merely being viewed is put into edit first.
    if (!Indeks.Active())
        return;
    if (!Editing(Indeks))
        Indeks.Edit();
    Indeks.FieldByName("GRUPA").SetAsString(" ");
    Indeks.FieldByName("SWW").Clear();
}

// ---------------------------------------------------------------------------
// The asset record

void TdmSrodki::SrodkiOtworz(std::int64_t AKlucz)
{
    // The record's descriptions are calculated once its item is there too.
    SrodkiTrwale.QelCalculateDisable();
    // The asset is read first, because its SRODEK column gives the item's key. The catch block
    // switches calculation on again after a failed open, so the record isn't left with its
    // calculated fields disabled.
    try {
        Otworz(SrodkiTrwale, "SELECT * FROM SRODKITRWALE WHERE KLUCZ = ?", {Variant(AKlucz)});
        Otworz(Indeks, "SELECT * FROM INDEKS WHERE KLUCZ = ?", {Variant(FieldInt(SrodkiTrwale, "SRODEK"))});
    } catch (...) {
        SrodkiTrwale.QelCalculateEnable();
        throw;
    }
    SrodkiTrwale.QelCalculateEnable();
}

void TdmSrodki::SrodkiAppend(bool AWyposazenie, TQelClientDataSet* ADokument, std::int64_t AZestaw)
{
    // Both keys are fetched before a dataset is opened or appended to, so a failure here leaves
    // the datasets as they were.
    const std::int64_t klucz = NowyKlucz("DAJ_SRODKITRWALE");
    const std::int64_t srodek = NowyKlucz("DAJ_INDEKS");
    // A closed dataset is opened on the new key, which no row has yet: that supplies the columns
    // without loading other records.
    if (!SrodkiTrwale.Active())
        Otworz(SrodkiTrwale, "SELECT * FROM SRODKITRWALE WHERE KLUCZ = ?", {Variant(klucz)});
    if (!Indeks.Active())
        Otworz(Indeks, "SELECT * FROM INDEKS WHERE KLUCZ = ?", {Variant(srodek)});
    // The item's row must exist before KSIEGOWOSC is set below, because ZmianaKsiegowosci writes
    // to whichever Indeks row is current.
    Indeks.Append();
    Indeks.FieldByName("KLUCZ").SetAsInteger(srodek);
    Indeks.FieldByName("TYP").SetAsString("S");
    Indeks.FieldByName("JM").SetAsString("Min");
    SrodkiTrwale.Append();
    SrodkiTrwale.FieldByName("KLUCZ").SetAsInteger(klucz);
    SrodkiTrwale.FieldByName("SRODEK").SetAsInteger(srodek);
    SrodkiTrwale.FieldByName("STAN").SetAsString("C");
    SrodkiTrwale.FieldByName("SEZONOWY").SetAsString("C");
    SrodkiTrwale.FieldByName("SEZONOWY1").SetAsString("C");
    // This assignment also fills the method columns of both plans and blanks the item's group,
    // through ZmianaKsiegowosci.
    SrodkiTrwale.FieldByName("KSIEGOWOSC").SetAsString(AWyposazenie ? "2" : "0");
    if (ADokument) {
        // A missing or zero ZAKLAD or FIRMA leaves the asset's column unset instead of storing 0.
        if (const std::int64_t zaklad = FieldIntIfPresent(*ADokument, "ZAKLAD"); zaklad > 0)
            SrodkiTrwale.FieldByName("ZAKLAD").SetAsInteger(zaklad);
        if (const std::int64_t firma = FieldIntIfPresent(*ADokument, "FIRMA"); firma > 0)
            SrodkiTrwale.FieldByName("DOSTAWCA").SetAsInteger(firma);
        const TDateTime data = FieldDateIfPresent(*ADokument, "DATA_WYST");
        SrodkiTrwale.FieldByName("DATA_ZAK").SetAsDateTime(data);
        SrodkiTrwale.FieldByName("DATA_P_UZYTK").SetAsDateTime(data);
    } else {
        // The fraction of a TDateTime is the time of day, so floor keeps the date alone: 45000.75
        // becomes 45000.
        const TDateTime dzis = context_.Today ? context_.Today() : std::floor(Now());
        SrodkiTrwale.FieldByName("DATA_ZAK").SetAsDateTime(dzis);
        SrodkiTrwale.FieldByName("DATA_P_UZYTK").SetAsDateTime(dzis);
    }
    // What follows applies to a component of a set. Values of the set's own record replace those
    // filled in above, the dates among them.
    if (AZestaw <= 0)
        return;
    SrodkiTrwale.FieldByName("ZESTAW").SetAsInteger(AZestaw);
    SrodkiTrwale.FieldByName("ILOSC").SetAsInteger(1);
    query_.QuickExecSQL("SELECT S.*, I.GRUPA AS GRUPA_INDEKSU, I.SWW FROM SRODKITRWALE S, INDEKS I "
                        "WHERE S.KLUCZ = ? AND I.KLUCZ = S.SRODEK",
                        {}, {Variant(AZestaw)});
    // When the set's record is not found, the component keeps the defaults from above along with
    // its ZESTAW and a quantity of 1.
    if (query_.IsEmpty()) {
        query_.Close();
        return;
    }
    SrodkiTrwale.FieldByName("NR_INWENT").SetValue(query_.FieldByName("NR_INWENT").Value());
    // Must come before GRUPA and SWW: its handler resets both, so values copied earlier would be
    // lost.
    SrodkiTrwale.FieldByName("KSIEGOWOSC").SetValue(query_.FieldByName("KSIEGOWOSC").Value());
    // Must come before SWW, which the group's change handler clears.
    Indeks.FieldByName("GRUPA").SetValue(query_.FieldByName("GRUPA_INDEKSU").Value());
    Indeks.FieldByName("SWW").SetValue(query_.FieldByName("SWW").Value());
    if (FieldInt(query_, "ODPOWIEDZIALNY") > 0)
        SrodkiTrwale.FieldByName("ODPOWIEDZIALNY").SetValue(query_.FieldByName("ODPOWIEDZIALNY").Value());
    for (const char* pole : {"PODZIAL", "POLOZENIE", "ROK_PRODUKCJI", "DATA_ZAK", "DATA_P_UZYTK"})
        SrodkiTrwale.FieldByName(pole).SetValue(query_.FieldByName(pole).Value());
    query_.Close();
}

void TdmSrodki::SrodkiTestuj()
{
    TQelClientDataSet& s = SrodkiTrwale;
    srodki::DaneTestuSrodka dane;
    dane.nazwa = TrimmedText(Indeks, "NAZWA");
    // Left untrimmed, since BladSrodka trims it: the single blank that stands for no group still
    // counts as missing for kind "0".
    dane.grupa = FieldText(Indeks, "GRUPA");
    dane.nrInwent = TrimmedText(s, "NR_INWENT");
    dane.ksiegowosc = TrimmedText(s, "KSIEGOWOSC");
    dane.zestaw = static_cast<int>(FieldInt(s, "ZESTAW"));
    // Pass 0 reads columns such as STAWKA, pass 1 their twins such as STAWKA1, which gives the
    // order tax, balance that BladSrodka expects.
    for (int p = 0; p < 2; ++p) {
        const std::string b = p == 0 ? "" : "1";
        srodki::PlanAmortyzacji& plan = dane.plany[static_cast<std::size_t>(p)];
        plan.amortyzacja = TrimmedText(s, "AMORTYZACJA" + b);
        plan.stawka = s.FieldByName("STAWKA" + b).AsFloat();
        plan.przyspieszenie = s.FieldByName("PRZYSPIESZENIE" + b).AsFloat();
        plan.sezonowy = TrimmedText(s, "SEZONOWY" + b);
        plan.poczSezonu = static_cast<int>(FieldInt(s, "POCZ_SEZONU" + b));
        plan.dlugoscSezonu = static_cast<int>(FieldInt(s, "DLUGOSC_SEZONU" + b));
    }
    // The checks that need no database come first, so a record with bad values is refused before
    // the number is queried.
    srodki::TestujDaneSrodka(dane);
    // SrodkiZapisz calls this method from inside its own work_.Run, so this Run is nested there;
    // in a direct call it is the outer one.
    work_.Run([&] {
        srodki::TestujNumerInwentarzowy(query_, static_cast<int>(FieldInt(s, "KLUCZ")), dane.nrInwent,
                                        dane.ksiegowosc, static_cast<int>(FieldInt(s, "ZAKLAD")),
                                        FieldText(s, "POLOZENIE"));
    });
}

void TdmSrodki::SrodkiZapisz()
{
    // Both wrappers enclose the whole transaction, so an error in either write passes through both
    // datasets and not just the one being written.
    Indeks.SaveOrKeepEditing([&] {
        SrodkiTrwale.SaveOrKeepEditing([&] {
            work_.Run([&] {
                // The number's lock row is held until this transaction ends.
                if (SrodkiTrwale.Active() && (Editing(SrodkiTrwale) || (Indeks.Active() && Editing(Indeks))))
                    SrodkiTestuj();
                // The item is written before the asset, so that the row named by the asset's
                // SRODEK is there first.
                for (TQelClientDataSet* ds : {&Indeks, &SrodkiTrwale}) {
                    if (!ds->Active())
                        continue;
                    if (Editing(*ds))
                        ds->Post();
                    // Tested apart from the edit state, so changes posted earlier but not yet sent
                    // are written too.
                    if (ds->ChangeCount() > 0)
                        ds->ApplyUpdates(0);
                }
            });
        });
    });
}

void TdmSrodki::SrodkiAnuluj()
{
    // Drops just the row being edited. Changes already posted but not sent stay, unlike with the
    // CancelUpdates in SrodkiUsun.
    for (TQelClientDataSet* ds : {&Indeks, &SrodkiTrwale})
        if (ds->Active() && Editing(*ds))
            ds->Cancel();
}

void TdmSrodki::SrodkiUsun()
{
    try {
        work_.Run([&] {
            // Remembered before Delete, after which the dataset no longer stands on this record.
            const std::int64_t srodek = FieldInt(SrodkiTrwale, "SRODEK");
            // BeforeDelete runs here: it refuses an asset that has document items and removes its
            // account lines within this same transaction.
            SrodkiTrwale.Delete();
            SrodkiTrwale.ApplyUpdates(0);
            // Another asset may share the item, which then stays. The return leaves only the
            // lambda, so the asset's deletion still stands.
            if (work_.Value("SELECT COUNT(KLUCZ) FROM SRODKITRWALE WHERE SRODEK = ?", {Variant(srodek)}).AsInteger() >
                0)
                return;
            // When the open Indeks row is this very item, it is deleted through the dataset, so
            // the dataset and the table agree; otherwise a plain statement does it.
            if (Indeks.Active() && !Indeks.IsEmpty() && FieldInt(Indeks, "KLUCZ") == srodek) {
                Indeks.Delete();
                Indeks.ApplyUpdates(0);
            } else {
                query_.QuickExecSQL("DELETE FROM INDEKS WHERE KLUCZ = ?", {}, {Variant(srodek)});
            }
        });
    } catch (...) {
        // A refused or failed delete keeps the record (and its item) as read.
        for (TQelClientDataSet* ds : {&SrodkiTrwale, &Indeks})
            if (ds->Active() && ds->ChangeCount() > 0)
                ds->CancelUpdates();
        // Passed on after the datasets are restored, so the caller still learns why the deletion
        // failed.
        throw;
    }
}

void TdmSrodki::SrodkiWyczysc()
{
    if (!SrodkiTrwale.Active())
        return;
    SrodkiTrwale.Close();
    Indeks.Close();
}

SqlFragment TdmSrodki::WarunkiSrodkow(const TQelOpenDataObject& AOpenDataObject)
{
    return srodki::WarunkiSrodkow(AOpenDataObject);
}

// ---------------------------------------------------------------------------
// Documents and items

void TdmSrodki::PozycjeDokSrodkowOtwarcie(std::int64_t dokument, bool zestaw, std::int64_t pozycja)
{
    std::string sql = "SELECT * FROM POZYCJEDOKSRODKOW WHERE DOKUMENT = ?";
    std::vector<Variant> params{Variant(dokument)};
    // In set mode the item at position 1 is left out, so the rows start from position 2.
    if (zestaw)
        sql += " AND POZYCJA > 1";
    // A position of 0 or less means no limit. The parameter is added together with its question
    // mark, which keeps the two in step.
    if (pozycja > 0) {
        sql += " AND POZYCJA = ?";
        params.emplace_back(pozycja);
    }
    Otworz(PozycjeDokSrodkow, sql + " ORDER BY POZYCJA", params);
}

void TdmSrodki::SynchronizujDokument()
{
    // Closed before the document is looked at, so without a current document no items of the
    // previous one stay open here.
    PozycjeDokSrodkow.Close();
    const std::int64_t dokument =
        DokumentySrodkow.Active() && !DokumentySrodkow.IsEmpty() ? FieldInt(DokumentySrodkow, "KLUCZ") : 0;
    if (dokument < 1)
        return;
    PozycjeDokSrodkowOtwarcie(dokument, false, 0);
    // The set module shows the same document in its own dataset, without the first item.
    if (modulZestawu_) {
        modulZestawu_->PozycjeDokSrodkow.Close();
        modulZestawu_->PozycjeDokSrodkowOtwarcie(dokument, true, 0);
    }
}

void TdmSrodki::SynchronizujPozycje()
{
    // Cleared first, so an item that names no asset leaves the asset closed instead of showing the
    // previous item's.
    SrodkiWyczysc();
    const bool jest = PozycjeDokSrodkow.Active() && !PozycjeDokSrodkow.IsEmpty();
    if (jest && FieldInt(PozycjeDokSrodkow, "SRODEKWEWIDENCJI") > 0)
        SrodkiOtworz(FieldInt(PozycjeDokSrodkow, "SRODEKWEWIDENCJI"));
    if (!przeniesienie_)
        return;
    // The transfer target follows the same rule in its own module: cleared each time, then opened
    // only when the item names one.
    przeniesienie_->SrodkiWyczysc();
    if (jest && FieldInt(PozycjeDokSrodkow, "SRODEKPRZENIESIONY") > 0)
        przeniesienie_->SrodkiOtworz(FieldInt(PozycjeDokSrodkow, "SRODEKPRZENIESIONY"));
}

void TdmSrodki::ZapamietajPozycje()
{
    // Must run before the item's first change, or later differences are measured from amounts
    // already altered. The list is emptied first because Zapamietana returns the first match, so a
    // previous item's amounts would otherwise win.
    zapamietane_.clear();
    for (const char* kolumna : kKwotyPozycji)
        zapamietane_.emplace_back(kolumna, PozycjeDokSrodkow.FieldByName(kolumna).AsFloat());
    poprzedniaIlosc_ = static_cast<int>(FieldInt(PozycjeDokSrodkow, "ILOSC"));
    zapamietanyTypVat_ = TrimmedText(PozycjeDokSrodkow, "TYPVAT");
}

double TdmSrodki::Zapamietana(const char* pole) const
{
    for (const auto& [kolumna, wartosc] : zapamietane_)
        if (kolumna == pole)
            return wartosc;
    // A column that was not remembered counts as 0, so its whole present amount is then compared
    // with 0.
    return 0;
}

double TdmSrodki::ZmianaPola(const char* pole)
{
    return srodki::ZmianaKwoty(PozycjeDokSrodkow.FieldByName(pole).AsFloat(), Zapamietana(pole));
}

// Each of these relies on its column being listed in kKwotyPozycji; a new one needs its column
// added there, or it would be measured from 0.
double TdmSrodki::ZmianaWPrzychodu() { return ZmianaPola("WPRZYCHOD"); }
double TdmSrodki::ZmianaWRozchodu() { return ZmianaPola("WROZCHOD"); }
double TdmSrodki::ZmianaAPrzychodu() { return ZmianaPola("APRZYCHOD"); }
double TdmSrodki::ZmianaARozchodu() { return ZmianaPola("AROZCHOD"); }
double TdmSrodki::ZmianaWPrzychodu1() { return ZmianaPola("WPRZYCHOD1"); }
double TdmSrodki::ZmianaWRozchodu1() { return ZmianaPola("WROZCHOD1"); }
double TdmSrodki::ZmianaAPrzychodu1() { return ZmianaPola("APRZYCHOD1"); }
double TdmSrodki::ZmianaARozchodu1() { return ZmianaPola("AROZCHOD1"); }
double TdmSrodki::ZmianaVat() { return ZmianaPola("VAT"); }
double TdmSrodki::ZmianaBrutto() { return ZmianaPola("BRUTTO"); }

void TdmSrodki::UzgodnijNumerKsiegowy()
{
    if (!dmDokumentyKsiegowe || !DokumentySrodkow.Active() || DokumentySrodkow.IsEmpty())
        return;
    AssetAccountingDocuments& ksiegowe = *dmDokumentyKsiegowe;
    // Goes on only when the open accounting document stems from this very asset document, so
    // another document's number is not overwritten.
    if (!ksiegowe.HasDocument() || ksiegowe.DocumentOriginal() != FieldInt(DokumentySrodkow, "KLUCZ"))
        return;
    const std::string numer = TrimmedText(DokumentySrodkow, "NR_DOKUM");
    // Equal numbers end here, which spares the accounting document a needless edit and save.
    if (ksiegowe.DocumentNumber() == numer)
        return;
    // Read before EditDocument, which changes the state. A document that was only being viewed is
    // edited and saved here; one already in edit just gets the number, and saving is left to
    // whoever began that edit.
    const bool przegladany = !ksiegowe.DocumentEditing();
    if (przegladany)
        ksiegowe.EditDocument();
    ksiegowe.SetDocumentNumber(numer);
    if (przegladany)
        ksiegowe.SaveDocument();
}

} // namespace qel
