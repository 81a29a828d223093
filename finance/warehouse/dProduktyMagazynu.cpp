/*
 * Prepares and runs the datasets behind the editing of material groups, products, their codes,
 * per-warehouse settings and price tariffs, plus a joined product list. The constructor wires each
 * dataset to its provider and attaches handlers, so opening, editing, posting and deleting rows
 * trigger the calculated fields, field cascades and checks defined further down. Saving goes
 * through work_.Run: the row is posted first, which runs the checks, and the changes are applied
 * in the same unit. The flags wZapisie_, wKaskadzie_ and cofanieOpakowania_ tell the handlers in
 * which situation they were called. Calculated fields query through calcQuery_, while checks and
 * lock rows use query_.
 */
#include "dProduktyMagazynu.h"

#include "FunkcjeMagazynu.h"
#include "PodmiotyNazwy.h"
#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelNiedostepne.h"
#include "QelNumbers.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "WarunkiMagazynu.h"
#include "dSystem.h"

#include <algorithm>
#include <cmath>

namespace qel {

using magazyn::DodajWarunek;
using magazyn::DozwolonyPorzadek;
using magazyn::Zawiera;

// Lines of the yes/no question put by the ILOSC_W_OPAK change handler when the product already has
// stock documents. A "no" there restores the previous quantity and aborts the edit step.
std::vector<std::string> PytanieOZmianieOpakowania()
{
    return {"UWAGA", "Występują dokumenty dla produktu",
            "Zmiana w opisie opakowania spowoduje niezgodności w dokumentach", "(stany ewidencyjne pozostaną poprawne)",
            "Czy kontynuować zmiany (dla anulowania wciśnij Nie a potem Esc) ?"};
}

namespace {

constexpr const char* kCalculate = "CALCULATE";
constexpr const char* kTypMaterialu = "TYPMATERIALU";
// Indexes into providers_. The constructor requests pCount providers, so a new entry must stand
// before pCount, or its index would fall outside the array.
enum Provider { pIndeks, pProdukty, pKody, pZaklady, pTaryfy, pWykaz, pQuery, pCalc, pCount };

// The product list: the group's columns, then every product column (the
// product's own OPIS, VAT and SWW as OPIS_1, VAT_1, SWW_1).
constexpr const char* kKolumnyWykazu =
    "SELECT ID.TYP, ID.GRUPA, ID.SYMBOL, ID.JM, ID.NAZWA, ID.NAZWA_MNAR, ID.OPIS, ID.VAT, ID.SWW, "
    "PR.KLUCZ, PR.MATERIAL, PR.NAZWA_HANDLOWA, PR.PRODUCENT, PR.OPIS AS OPIS_1, PR.DAWKA, PR.JM_EWID, "
    "PR.ILOSC_J_MIARY, PR.ILOSC_DAWEK, PR.JM_OPAK, PR.ILOSC_W_OPAK, PR.POSTAC, PR.VAT AS VAT_1, PR.SWW AS SWW_1, "
    "PR.DANE, PR.UTWORZYL, PR.ZMIENIAL, PR.UTWORZONO, PR.ZMIENIANO, PR.KRAJ_PROD, PR.PRZECHOWYWANIE, "
    "PR.KTO_ATESTUJE, PR.NR_ATESTU, PR.DATA_ATESTU, PR.CENA_PROD, PR.CENA_HURT, PR.CENA_DET, PR.CENA_URZ, "
    "PR.CENA_SPEC, PR.KOD_CN, PR.JM_STAT, PR.ILOSC_W_STAT, PR.MASA_NETTO, PR.CECHY, PR.ODPLATNOSC, PR.DO_ZSMOPL, "
    "PR.KRAJ_KOD, PR.KOD_KRESKOWY, PR.URPL, PR.CHEMIOTERAPIA, PR.KOD_NFZ, PR.GR_SUBST_LECZ "
    "FROM PRODUKTY PR JOIN INDEKS ID ON ID.KLUCZ = PR.MATERIAL";

// The orders the lists may be given: their default and those of the calling forms.
const std::initializer_list<const char*> kPorzadkiWykazu = {
    "PR.NAZWA_HANDLOWA", "ID.NAZWA", "ID.SYMBOL", "PR.KOD_KRESKOWY", "ID.GRUPA, PR.NAZWA_HANDLOWA",
    "ID.NAZWA, PR.NAZWA_HANDLOWA", "PR.KLUCZ"};
// Order texts accepted for the index list. The ORDER BY text is joined into the SQL and cannot be
// bound as a parameter, so a caller's order has to match this list.
const std::initializer_list<const char*> kPorzadkiIndeksu = {"NAZWA",         "SYMBOL",     "GRUPA, NAZWA",
                                                             "GRUPA, SYMBOL", "NAZWA_MNAR", "KLUCZ"};

// Clears a flag when the scope ends, also when an error passes.
class Flaga {
public:
    explicit Flaga(bool& flag) : flag_(flag) { flag_ = true; }
    // The flag is set to false, not to its earlier value. Two nested guards on one flag would
    // therefore clear it when the inner one ends, so code that can be re-entered tests the flag
    // before creating a guard.
    ~Flaga() { flag_ = false; }
    Flaga(const Flaga&) = delete;
    Flaga& operator=(const Flaga&) = delete;

private:
    bool& flag_;
};

// Gives the calculated-field handlers a list to refer to when the context has no Params. The
// object is static because callers keep a reference to it.
const TQelParamList& PustaLista()
{
    static const TQelParamList empty;
    return empty;
}

// Reads the material type that SetTypMaterialu stored in the dataset's custom state. A row without
// such state yields an empty string, which the handlers treat like any type other than "L".
std::string TypZStanu(TQelFields& pola)
{
    const TQelParamList* stan = pola.QelDataSetCustomState();
    return stan ? Trim(stan->ReadAsString(kCalculate, kTypMaterialu)) : std::string();
}

// Writes a value only if the field exists in the row, so a handler can fill a field the dataset
// does not carry without failing.
void Ustaw(TQelFields& pola, const char* pole, const Variant& value)
{
    if (TQelField* f = pola.FindField(pole))
        f->SetAsVariant(value);
}

// Joins the non-blank parts with a comma and drops blank ones, so no stray separators appear:
// {"ABC", " ", "X"} gives "ABC, X".
std::string Polaczone(const std::vector<std::string>& czesci)
{
    std::string out;
    for (const std::string& c : czesci) {
        const std::string t = Trim(c);
        if (!t.empty())
            AppendWithSeparator(out, ", ", t);
    }
    return out;
}

// Blanks the Receptariusz entry left by an earlier filtered list. Otherwise a list opened by key
// or barcode would go on showing the minimum and batch values of that earlier warehouse.
void UsunKluczWStanie(TQelClientDataSet& ds)
{
    ds.GetQelDataSetCustomState().WriteAsString(kCalculate, "Receptariusz", "");
}

} // namespace

TdmProduktyMagazynu::TdmProduktyMagazynu(TdmSystem& system, ProduktyProgramContext context)
    : system_(system), context_(std::move(context))
{
    providers_ = system_.NewProviders(pCount);
    // Two helper queries are kept apart on purpose. A recalculation can happen while a check is
    // running, and with a single query it would replace the result the check is still using.
    PrzygotujZbior(query_, "ProduktyZapytanie", providers_[pQuery]);
    PrzygotujZbior(calcQuery_, "ProduktyObliczenia", providers_[pCalc]);

    PrzygotujZbior(Indeks, "Indeks", providers_[pIndeks]);
    Indeks.AddField("OpisJM", TFieldType::ftString, 15, TFieldKind::fkCalculated);
    Indeks.AddField("OpisGrupy", TFieldType::ftString, 50, TFieldKind::fkCalculated);
    Indeks.OnCalcFields = [this](TQelFields& pola) { ObliczIndeks(pola); };
    // The test acts only before a post and is skipped during import. It passes wZapisie_ on, so
    // the lock row is taken when the post comes from ZapiszZbior and not when TestProduktuIndeksu
    // merely asks for a check.
    Indeks.OnQelDataSetDataTest = [this](TQelClientDataSet&, TQelFields& pola, TQelDataTestMode mode,
                                         std::string& message) {
        if (mode != TQelDataTestMode::qeltmBeforePost || WCzasieImportu)
            return TQelDataTestResult::qeldtOK;
        return TestIndeksu(pola, message, wZapisie_);
    };
    Indeks.AfterOpen = [this](TQelClientDataSet&) { PodlaczPolaIndeksu(); };

    PrzygotujZbior(Produkty, "Produkty", providers_[pProdukty]);
    Produkty.AddField("OpisJM", TFieldType::ftString, 15, TFieldKind::fkCalculated);
    Produkty.AddField("OpisJMOpk", TFieldType::ftString, 15, TFieldKind::fkCalculated);
    Produkty.AddField("SaDokumenty", TFieldType::ftBoolean, 0, TFieldKind::fkCalculated);
    Produkty.AddField("OpisPelny", TFieldType::ftString, 200, TFieldKind::fkCalculated);
    Produkty.AddField("BladEAN", TFieldType::ftString, 100, TFieldKind::fkCalculated);
    Produkty.OnCalcFields = [this](TQelFields& pola) { ObliczProdukty(pola); };
    // wZapisie_ is read at the moment of posting, not when the handler is attached. It is true
    // only inside the saving unit of ZapiszZbior, where a lock row can be held until the end.
    Produkty.BeforePost = [this](TQelClientDataSet&) { TestZapisuProduktu(wZapisie_); };
    // The tariffs of the product go before the product itself, while its KLUCZ can still be read
    // from the current row. ProduktyUsun calls Delete inside work_.Run, so this runs within that
    // unit too.
    Produkty.BeforeDelete = [this](TQelClientDataSet& ds) {
        query_.QuickExecSQL("DELETE FROM TARYFY_PRODUKTOW WHERE PRODUKT = ?", {}, {Variant(FieldInt(ds, "KLUCZ"))});
    };
    // Tariffs belong to the open product, so closing Produkty closes them as well. This also
    // happens on a reopen, because Otworz closes the dataset first; tariffs must be opened after
    // the product.
    Produkty.AfterClose = [this](TQelClientDataSet&) { TaryfyProduktow.Close(); };
    Produkty.AfterOpen = [this](TQelClientDataSet&) { PodlaczPolaProduktu(); };
    // Remembers the package quantity from before the edit. The ILOSC_W_OPAK handler puts this
    // value back if the user refuses the change.
    Produkty.AfterEdit = [this](TQelClientDataSet& ds) { opakowanie_ = ds.FieldByName("ILOSC_W_OPAK").Value(); };
    Produkty.AfterInsert = Produkty.AfterEdit;

    PrzygotujZbior(KodyProduktow, "Kody_produktow", providers_[pKody]);
    KodyProduktow.AddField("Opis", TFieldType::ftString, 100, TFieldKind::fkCalculated);
    KodyProduktow.OnCalcFields = [this](TQelFields& pola) { ObliczKodyProduktow(pola); };
    // A code without a supplier is stored with 0 rather than null. ObliczKodyProduktow looks up a
    // supplier name only for values above zero.
    KodyProduktow.BeforePost = [](TQelClientDataSet& ds) {
        if (ds.FieldByName("DOSTAWCA").IsNull())
            ds.FieldByName("DOSTAWCA").SetAsInteger(0);
    };

    PrzygotujZbior(ZakladyProduktow, "Zaklady_produktow", providers_[pZaklady]);
    ZakladyProduktow.AddField("MinimumOpk", TFieldType::ftFloat, 0, TFieldKind::fkCalculated);
    ZakladyProduktow.OnCalcFields = [this](TQelFields& pola) { ObliczZakladyProduktow(pola); };

    PrzygotujZbior(TaryfyProduktow, "Taryfy_produktow", providers_[pTaryfy]);

    PrzygotujZbior(WykazProduktow, "WykazProduktow", providers_[pWykaz]);
    for (const char* pole : {"StanBiezacyZakladu", "StanBiezacyZakladuOpk", "Minimum", "Partia", "MinimumOpak"})
        WykazProduktow.AddField(pole, TFieldType::ftFloat, 0, TFieldKind::fkCalculated);
    WykazProduktow.FieldDefByName("StanBiezacyZakladu").DisplayFormat = "### ### ##0.00##";
    WykazProduktow.FieldDefByName("StanBiezacyZakladuOpk").DisplayFormat = "### ### ##0.00";
    WykazProduktow.AddField("OpisJM", TFieldType::ftString, 15, TFieldKind::fkCalculated);
    WykazProduktow.AddField("OpisJMOpk", TFieldType::ftString, 15, TFieldKind::fkCalculated);
    WykazProduktow.AddField("OpisGrupy", TFieldType::ftString, 50, TFieldKind::fkCalculated);
    WykazProduktow.AddField("OpisPelny", TFieldType::ftString, 200, TFieldKind::fkCalculated);
    WykazProduktow.AddField("WReceptariuszuOsoby", TFieldType::ftString, 15, TFieldKind::fkCalculated);
    WykazProduktow.OnCalcFields = [this](TQelFields& pola) { ObliczWykazProduktow(pola); };
    WykazProduktow.AfterOpen = [this](TQelClientDataSet& ds) { UstawFormatDaty(ds, context_.DateFormat); };

    // Comes last because it writes the type into the custom state of three datasets and drops
    // their calculated values. The handlers read the type from that state, so it has to be there
    // before the first row is calculated.
    SetTypMaterialu(typMaterialu_);
}

TdmProduktyMagazynu::~TdmProduktyMagazynu()
{
    // The datasets are passed in the reverse of the order in which the constructor prepared them,
    // with the two helper queries last. A dataset added to the class belongs in this list too.
    ReleaseModule(system_,
                  {&WykazProduktow, &TaryfyProduktow, &ZakladyProduktow, &KodyProduktow, &Produkty, &Indeks,
                   &calcQuery_, &query_},
                  std::span<TQelSqlProvider*>(providers_));
}

void TdmProduktyMagazynu::PrzygotujZbior(TQelClientDataSet& ds, const char* name, TQelSqlProvider* provider)
{
    ds.Name = name;
    ds.TableName = name;
    ds.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    ds.SaveUserDataOnChanges = true;
    ds.SetProvider(provider);
}

// Stores the type twice: in the member, used by the append and save checks, and in the datasets'
// custom state, used by calculated fields. Both must change together, so set the type through this
// method. Clearing the calculated data makes rows that are already loaded take up the new type.
void TdmProduktyMagazynu::SetTypMaterialu(const std::string& value)
{
    typMaterialu_ = value;
    for (TQelClientDataSet* ds : {&Indeks, &Produkty, &WykazProduktow}) {
        ds->GetQelDataSetCustomState().WriteAsString(kCalculate, kTypMaterialu, value);
        ds->ClearCalcData();
    }
}

// Looks a code up in a section of the context's parameter list. A blank code or a context without
// Params gives an empty description instead of an error.
std::string TdmProduktyMagazynu::Slownik(const char* sekcja, const std::string& kod) const
{
    const std::string k = Trim(kod);
    if (k.empty() || !context_.Params)
        return {};
    return context_.Params->ReadAsString(sekcja, k);
}

// Common way to open a dataset. It closes first, so rows of the previous query and their handlers'
// effects do not mix with the new ones, and the params must stand in the order of the question
// marks in the SQL.
void TdmProduktyMagazynu::Otworz(TQelClientDataSet& ds, const std::string& sql, const std::vector<Variant>& params)
{
    ds.Close();
    ds.CommandText = sql;
    ds.Params = params;
    ds.Open();
}

// Selects a fresh key from a stored procedure. The procedure name is joined into the SQL text, so
// pass fixed names only, as the two append methods do. A result of zero or less is refused, since
// those values mean "no key given" to the same methods.
std::int64_t TdmProduktyMagazynu::NowyKlucz(const char* procedura)
{
    const std::int64_t klucz = work_.Value(std::string("SELECT KLUCZ FROM ") + procedura).AsInteger();
    if (klucz <= 0)
        throw Error(std::string("Nie można pobrać nowego klucza z ") + procedura);
    return klucz;
}

// ---------------------------------------------------------------------------
// Calculated fields

void TdmProduktyMagazynu::ObliczIndeks(TQelFields& pola)
{
    const TQelParamList& params = context_.Params ? *context_.Params : PustaLista();
    const std::string typ = TrimmedText(pola, "TYP");
    Ustaw(pola, "OpisJM", Variant(OpisJednostkiMiary(params, FieldText(pola, "JM"), typ)));
    Ustaw(pola, "OpisGrupy",
          Variant(Slownik(typ != "L" ? "GrupyMaterialow" : "GrupyLeku", FieldText(pola, "GRUPA"))));
}

// Builds a warning text for a barcode that other products also carry; it never blocks anything.
// The extra suffix is added only when all those products have an NFZ code different from this one.
std::string TdmProduktyMagazynu::BladEAN(std::int64_t klucz, const std::string& kod, std::int64_t kodNfz)
{
    if (kod.empty())
        return {};
    calcQuery_.QuickExecSQL("SELECT COALESCE(KOD_NFZ, 0) AS KOD_NFZ FROM PRODUKTY WHERE KOD_KRESKOWY = ? AND "
                            "KLUCZ <> ?",
                            {}, {Variant(kod), Variant(klucz)});
    bool inny = false, tenSamKodNfz = false;
    for (calcQuery_.First(); !calcQuery_.Eof(); calcQuery_.Next()) {
        inny = true;
        const std::int64_t drugi = FieldInt(calcQuery_, "KOD_NFZ");
        // A product without an NFZ code counts as a clash with any other. With kodNfz 5, another
        // product holding 7 leaves the flag false and the suffix is added; one holding 5 or 0 sets
        // it.
        if (kodNfz <= 0 || drugi <= 0 || drugi == kodNfz)
            tenSamKodNfz = true;
    }
    calcQuery_.Close();
    if (!inny)
        return {};
    return std::string(kInnyProduktOKodzieKreskowym) + (tenSamKodNfz ? "" : kDotyczyInnegoKoduNFZ);
}

// Fills the fields shown beside the edited product. Each recalculation of a row queries the
// database for stock documents and, when a barcode is present, for its duplicates, so this handler
// is costly on long lists.
void TdmProduktyMagazynu::ObliczProdukty(TQelFields& pola)
{
    const TQelParamList& params = context_.Params ? *context_.Params : PustaLista();
    const std::string typ = TypZStanu(pola);
    const std::int64_t klucz = FieldInt(pola, "KLUCZ");
    Ustaw(pola, "OpisJM", Variant(OpisJednostkiMiary(params, FieldText(pola, "JM_EWID"), typ)));
    Ustaw(pola, "OpisJMOpk", Variant(Slownik("Opakowania", FieldText(pola, "JM_OPAK"))));
    // For type "L" the trade name alone does not tell packages apart, so the producer and
    // description are joined to it; blank parts are left out.
    Ustaw(pola, "OpisPelny",
          Variant(typ != "L" ? TrimmedText(pola, "NAZWA_HANDLOWA")
                             : Polaczone({FieldText(pola, "NAZWA_HANDLOWA"), FieldText(pola, "PRODUCENT"),
                                          FieldText(pola, "OPIS")})));
    Ustaw(pola, "SaDokumenty",
          Variant(RowExists(calcQuery_,
                            "SELECT FIRST 1 1 FROM POZYCJAOBROTU PO JOIN WMAGAZYNIE W ON W.KLUCZ = PO.WMAGAZYNIE "
                            "WHERE W.PRODUKT = ?",
                            {Variant(klucz)})));
    Ustaw(pola, "BladEAN", Variant(BladEAN(klucz, TrimmedText(pola, "KOD_KRESKOWY"), FieldInt(pola, "KOD_NFZ"))));
}

// Fills the list columns from the row and from two optional numbers in the custom state: MAGAZYN
// selects the warehouse whose stock is summed, Receptariusz the one whose minimum and batch are
// shown. If a number is zero or absent, its columns keep an empty Variant, which differs from a
// real zero.
void TdmProduktyMagazynu::ObliczWykazProduktow(TQelFields& pola)
{
    const TQelParamList& params = context_.Params ? *context_.Params : PustaLista();
    const TQelParamList* stan = pola.QelDataSetCustomState();
    const std::string typ = TypZStanu(pola);
    const std::int64_t klucz = FieldInt(pola, "KLUCZ");
    Ustaw(pola, "OpisJM", Variant(OpisJednostkiMiary(params, FieldText(pola, "JM_EWID"), typ)));
    Ustaw(pola, "OpisJMOpk", Variant(Slownik("Opakowania", FieldText(pola, "JM_OPAK"))));
    std::string receptariuszOsoby;
    if (typ != "L") {
        Ustaw(pola, "OpisGrupy", Variant(Slownik("GrupyMaterialow", FieldText(pola, "GRUPA"))));
        Ustaw(pola, "OpisPelny", Variant(TrimmedText(pola, "NAZWA_HANDLOWA")));
    } else {
        Ustaw(pola, "OpisGrupy", Variant(Slownik("GrupyLeku", FieldText(pola, "GRUPA"))));
        // OPIS_1 is the product's own description. In this query plain OPIS belongs to the
        // material group, unlike in ObliczProdukty, where the row comes from PRODUKTY alone.
        Ustaw(pola, "OpisPelny",
              Variant(Polaczone({FieldText(pola, "NAZWA_HANDLOWA"), FieldText(pola, "PRODUCENT"),
                                 FieldText(pola, "OPIS_1")})));
        // The section holds one product key per line. Lines that do not parse as an integer are
        // passed over, and a match marks the row with "Tak".
        if (const ParamSection* lista = stan ? stan->FindSection("Receptariusz.produkty") : nullptr)
            for (const std::string& line : lista->Lines())
                if (long long k = 0; TryParseInteger(Trim(line), k) && k == klucz)
                    receptariuszOsoby = "Tak";
    }
    Ustaw(pola, "WReceptariuszuOsoby", Variant(receptariuszOsoby));

    const double wOpak = FieldNumber(pola, "ILOSC_W_OPAK");
    Variant stanZakladu, stanOpk, minimum, minimumOpak, partia;
    if (const std::int64_t magazyn = stan ? stan->ReadAsInteger(kCalculate, "MAGAZYN") : 0; magazyn > 0) {
        // Sums batches with no expiry date or one of today or later; expired stock is left out. A
        // sum of 125 with 50 units in a package gives 2.5 packages in the next step.
        const Decimal suma = DziesietnaZWartosci(
            FirstValue(calcQuery_,
                       "SELECT SUM(ILOSC) FROM WMAGAZYNIE WHERE PRODUKT = ? AND ZAKLAD = ? AND "
                       "(DATA_WAZNOSCI IS NULL OR DATA_WAZNOSCI >= ?)",
                       {Variant(klucz), Variant(magazyn), Variant::FromDateTime(Today())}),
            kCyfryIlosci);
        stanZakladu = Variant(suma.ToDouble());
        // The division needs a package quantity above zero. Without one the unit stock is still
        // shown and the package column stays empty.
        if (wOpak > 0)
            stanOpk = Variant(RoundValue(2, suma.ToDouble() / wOpak));
    }
    // Minimum and batch are read only when the package quantity is known. ZapytanieWykazuProduktow
    // sets this number when the list is limited to one warehouse's products, and otherwise resets
    // it to 0.
    if (const std::int64_t receptariusz = stan ? stan->ReadAsInteger(kCalculate, "Receptariusz") : 0;
        receptariusz > 0 && wOpak > 0) {
        calcQuery_.QuickExecSQL("SELECT MINIMUM, PARTIA FROM ZAKLADY_PRODUKTOW WHERE ZAKLAD = ? AND PRODUKT = ?", {},
                                {Variant(receptariusz), Variant(klucz)});
        if (!calcQuery_.IsEmpty()) {
            const double min = FieldNumber(calcQuery_, "MINIMUM");
            minimum = Variant(min);
            minimumOpak = Variant(RoundValue(2, min / wOpak));
            partia = Variant(FieldNumber(calcQuery_, "PARTIA"));
        }
        calcQuery_.Close();
    }
    Ustaw(pola, "StanBiezacyZakladu", stanZakladu);
    Ustaw(pola, "StanBiezacyZakladuOpk", stanOpk);
    Ustaw(pola, "Minimum", minimum);
    Ustaw(pola, "MinimumOpak", minimumOpak);
    Ustaw(pola, "Partia", partia);
}

// Converts the warehouse minimum into packages with the quantity from the open Produkty row. That
// row may belong to another product, so the keys are compared first and a mismatch leaves the
// field empty. A minimum of 25 with 10 units in a package gives 2.5.
void TdmProduktyMagazynu::ObliczZakladyProduktow(TQelFields& pola)
{
    Variant wynik;
    if (Produkty.Active() && !Produkty.IsEmpty() && FieldInt(pola, "PRODUKT") == FieldInt(Produkty, "KLUCZ"))
        if (const double wOpak = FieldNumber(Produkty, "ILOSC_W_OPAK"); wOpak > 0)
            wynik = Variant(RoundValue(4, FieldNumber(pola, "MINIMUM") / wOpak));
    Ustaw(pola, "MinimumOpk", wynik);
}

// Describes a product code. For type "FIRMA" the text is the supplier's name; for other types it
// is built from the first matching BAZYL_KODY row, for example "Dawka 5 mg, Opak. 20", where
// either half may be absent.
void TdmProduktyMagazynu::ObliczKodyProduktow(TQelFields& pola)
{
    const std::string typ = TrimmedText(pola, "TYP");
    const std::string kod = TrimmedText(pola, "KOD"), bloz7 = TrimmedText(pola, "BLOZ7");
    std::string opis;
    if (typ == "FIRMA") {
        if (const std::int64_t dostawca = FieldInt(pola, "DOSTAWCA"); dostawca > 0)
            opis = NazwaPodmiotuWZapytaniu(calcQuery_, "K", dostawca);
    } else if (!typ.empty() && (!kod.empty() || !bloz7.empty())) {
        calcQuery_.QuickExecSQL("SELECT FIRST 1 DAWKA, OPAKOWANIE FROM BAZYL_KODY WHERE TYP = ? AND "
                                "(BAZYL = ? OR BLOZ7 = ?)",
                                {}, {Variant(typ), Variant(kod), Variant(bloz7)});
        if (!calcQuery_.IsEmpty()) {
            const std::string dawka = TrimmedText(calcQuery_, "DAWKA"), opak = TrimmedText(calcQuery_, "OPAKOWANIE");
            if (!dawka.empty())
                opis = "Dawka " + dawka;
            if (!opak.empty())
                AppendWithSeparator(opis, ", ", "Opak. " + opak);
        }
        calcQuery_.Close();
    }
    Ustaw(pola, "Opis", Variant(opis));
}

// ---------------------------------------------------------------------------
// Field cascades

void TdmProduktyMagazynu::PodlaczPolaIndeksu()
{
    Indeks.FieldByName("NAZWA").SetOnChange([this](DataSetField& f) {
        const std::string nazwa = f.AsString();
        if (Trim(Indeks.FieldByName("NAZWA_MNAR").AsString()).empty())
            Indeks.FieldByName("NAZWA_MNAR").SetAsString(nazwa);
        // The product takes the name only if it is being edited at the same time; a row that is
        // merely displayed must not be changed from here.
        if (Editing(Produkty) && TrimmedText(Produkty, "NAZWA_HANDLOWA").empty())
            Produkty.FieldByName("NAZWA_HANDLOWA").SetAsString(nazwa);
    });
}

// Keeps dose, number of doses and quantity in measure units consistent: quantity = dose * doses.
// The argument names the field that was changed, and the method recalculates one of the others.
void TdmProduktyMagazynu::ZmianaDawki(const char* pole)
{
    // Setting a field below fires its own change handler, which calls this method again. The flag
    // stops that second call, which would otherwise recalculate from already rounded values.
    if (wKaskadzie_)
        return;
    Flaga flaga(wKaskadzie_);
    const double dawka = FieldNumber(Produkty, "DAWKA");
    const double dawek = FieldNumber(Produkty, "ILOSC_DAWEK");
    const double jMiary = FieldNumber(Produkty, "ILOSC_J_MIARY");
    const std::string p = pole;
    if (p == "DAWKA") {
        // A known number of doses wins: dose 0.5 with 20 doses sets the quantity to 10. With no
        // doses but a quantity of 10, the dose 0.5 sets the number of doses to 20 instead. If
        // neither can be used, the doses become 0.
        if (dawka > 0 && dawek > 0)
            Produkty.FieldByName("ILOSC_J_MIARY").SetAsFloat(RoundValue(3, dawka * dawek));
        else if (dawka > 0 && jMiary > 0)
            Produkty.FieldByName("ILOSC_DAWEK").SetAsFloat(RoundValue(2, jMiary / dawka));
        else
            Produkty.FieldByName("ILOSC_DAWEK").SetAsFloat(0);
    } else if (p == "ILOSC_DAWEK") {
        Produkty.FieldByName("ILOSC_J_MIARY").SetAsFloat(RoundValue(3, dawek * dawka));
    } else {
        // Reached when the quantity was changed. The dose is treated as fixed and the doses follow
        // from it; a dose of zero gives 0 doses rather than a division by zero.
        Produkty.FieldByName("ILOSC_DAWEK").SetAsFloat(dawka > 0 ? RoundValue(2, jMiary / dawka) : 0);
    }
}

// Called after each opening of Produkty. It links the dose fields to ZmianaDawki, proposes the
// record unit as the statistical unit while that is blank, and asks for consent before the package
// quantity of a product with documents changes.
void TdmProduktyMagazynu::PodlaczPolaProduktu()
{
    for (const char* pole : {"DAWKA", "ILOSC_DAWEK", "ILOSC_J_MIARY"})
        Produkty.FieldByName(pole).SetOnChange([this, pole](DataSetField&) { ZmianaDawki(pole); });
    Produkty.FieldByName("JM_EWID").SetOnChange([this](DataSetField& f) {
        if (TrimmedText(Produkty, "JM_STAT").empty())
            Produkty.FieldByName("JM_STAT").SetAsString(f.AsString());
    });
    Produkty.FieldByName("ILOSC_W_OPAK").SetOnChange([this](DataSetField& f) {
        // Restoring the old value below is itself a change of this field. Without this exit the
        // question would be asked again for the restoring write.
        if (cofanieOpakowania_)
            return;
        const bool saDokumenty =
            RowExists(query_,
                      "SELECT FIRST 1 1 FROM POZYCJAOBROTU PO JOIN WMAGAZYNIE W ON W.KLUCZ = PO.WMAGAZYNIE "
                      "WHERE W.PRODUKT = ?",
                      {Variant(FieldInt(Produkty, "KLUCZ"))});
        // On refusal the old quantity is written back under the flag, then SilentAbort stops the
        // change. The guard's destructor clears the flag while the exception passes, so the next
        // change by the user is checked again.
        if (saDokumenty && !AskYesNoLines(PytanieOZmianieOpakowania())) {
            Flaga flaga(cofanieOpakowania_);
            f.SetValue(opakowanie_);
            throw SilentAbort();
        }
        // An accepted value becomes the new point of return. After 10 is changed to 20 with
        // consent, refusing a later change to 30 restores 20, not 10.
        opakowanie_ = f.Value();
    });
}

// ---------------------------------------------------------------------------
// Checks

void TdmProduktyMagazynu::Blokada(const char* rodzaj)
{
    // The row is held until the saving transaction ends.
    ZBlokadaWiersza(query_, [&] {
        query_.QuickExecSQL("UPDATE BLOKADY_PRODUKTOW SET RODZAJ = RODZAJ WHERE RODZAJ = ?", {}, {Variant(rodzaj)});
    });
}

// Checks a group row and reports the first failure through message and qeldtAbort instead of
// throwing. A symbol is required only for type "M", where it must be unique within its group, so
// the same symbol may appear in two groups.
TQelDataTestResult TdmProduktyMagazynu::TestIndeksu(TQelFields& pola, std::string& message, bool wTransakcji)
{
    const std::string typ = TrimmedText(pola, "TYP");
    if (typ == "M" && TrimmedText(pola, "SYMBOL").empty()) {
        message = kBrakSymboluMaterialu;
        return TQelDataTestResult::qeldtAbort;
    }
    if (TrimmedText(pola, "GRUPA").empty() || TrimmedText(pola, "NAZWA").empty() || TrimmedText(pola, "JM").empty()) {
        message = kBrakRodzajuJmNazwy;
        return TQelDataTestResult::qeldtAbort;
    }
    if (typ == "M") {
        // Outside a saving unit the lock would not cover the later write, so a mere check goes
        // without it. The test is repeated under the lock when the row is posted.
        if (wTransakcji)
            Blokada("SYMBOL");
        if (RowExists(query_,
                      "SELECT FIRST 1 1 FROM INDEKS WHERE TYP = ? AND GRUPA = ? AND SYMBOL = ? AND KLUCZ <> ?",
                      {Variant(typ), Variant(TrimmedText(pola, "GRUPA")), Variant(TrimmedText(pola, "SYMBOL")),
                       Variant(FieldInt(pola, "KLUCZ"))})) {
            message = kIstniejeIndeksOSymbolu;
            return TQelDataTestResult::qeldtAbort;
        }
    }
    return TQelDataTestResult::qeldtOK;
}

// Throws on the first rule the product breaks. Besides checking, it also changes the row: an empty
// net mass becomes 0 and the barcode is trimmed.
void TdmProduktyMagazynu::TestZapisuProduktu(bool wTransakcji)
{
    if (Produkty.FieldByName("MASA_NETTO").IsNull())
        Produkty.FieldByName("MASA_NETTO").SetAsFloat(0);
    // Import skips the rules, but stands after the net mass default, so imported rows get their 0
    // as well.
    if (WCzasieImportu)
        return;
    if (TrimmedText(Produkty, "NAZWA_HANDLOWA").empty())
        throw Error(kBrakNazwyProduktu);
    if (TrimmedText(Produkty, "JM_EWID").empty())
        throw Error(kBrakJednostkiEwidencyjnej);
    // The negated comparison refuses zero, negative values and NaN alike. The package quantity is
    // a divisor in the calculated fields, so it has to be above zero.
    if (TrimmedText(Produkty, "JM_OPAK").empty() || !(FieldNumber(Produkty, "ILOSC_W_OPAK") > 0))
        throw Error(kNiekompletnyOpisOpakowania);
    if (typMaterialu_ == "L") {
        if (!(FieldNumber(Produkty, "DAWKA") > 0) || !(FieldNumber(Produkty, "ILOSC_DAWEK") > 0))
            throw Error(kBrakOpisuDawki);
        if (!(FieldNumber(Produkty, "ILOSC_J_MIARY") > 0))
            throw Error(kBrakPrzeliczeniaJednostek);
    }
    DataSetField& kodKreskowy = Produkty.FieldByName("KOD_KRESKOWY");
    const std::string kod = Trim(kodKreskowy.AsString());
    if (kod != kodKreskowy.AsString())
        kodKreskowy.SetAsString(kod);
    // Products without a barcode may be many, so the uniqueness test and its lock are left out for
    // them.
    if (kod.empty())
        return;
    if (wTransakcji)
        Blokada("EAN");
    const std::int64_t kodNfz = FieldInt(Produkty, "KOD_NFZ");
    std::string sql = "SELECT FIRST 1 1 FROM PRODUKTY WHERE KOD_KRESKOWY = ? AND KLUCZ <> ?";
    std::vector<Variant> params{Variant(kod), Variant(FieldInt(Produkty, "KLUCZ"))};
    // With NFZ code 5, a product holding the same barcode blocks the save if its code is 5, 0 or
    // null, but not if it is 7. Without a code of its own, the product clashes with any other
    // holder of the barcode.
    if (kodNfz > 0) {
        // The same EAN may serve products of different NFZ codes.
        sql += " AND (COALESCE(KOD_NFZ, 0) = 0 OR KOD_NFZ = ?)";
        params.emplace_back(kodNfz);
    }
    if (RowExists(query_, sql, params))
        throw Error(kKodKreskowyInnegoProduktu);
}

// Lets a form check both open rows before saving starts, without posting them. No lock rows are
// taken here, so a pass is provisional and the post checks again.
void TdmProduktyMagazynu::TestProduktuIndeksu()
{
    if (Editing(Indeks))
        Indeks.QelDataTest(TQelDataTestMode::qeltmBeforePost);
    if (Editing(Produkty))
        TestZapisuProduktu(false);
}

// ---------------------------------------------------------------------------
// Opening

void TdmProduktyMagazynu::IndeksOtworz(std::int64_t klucz)
{
    if (Indeks.Active() && !Indeks.IsEmpty() && FieldInt(Indeks, "KLUCZ") == klucz)
        return;
    Otworz(Indeks, "SELECT * FROM INDEKS WHERE KLUCZ = ?", {Variant(klucz)});
}

// Opens a list by type, group and part of the name. The old list is closed at the start, so when
// no condition is given the dataset stays closed instead of loading the whole table.
void TdmProduktyMagazynu::IndeksOtworz(const TQelOpenDataObject& warunki)
{
    Indeks.Close();
    std::string where;
    std::vector<Variant> params;
    if (const std::string typ = warunki.TextOf("typ"); !typ.empty()) {
        DodajWarunek(where, "TYP = ?");
        params.emplace_back(typ);
    }
    if (const std::string grupa = warunki.TextOf("grupa"); !grupa.empty()) {
        DodajWarunek(where, "GRUPA = ?");
        params.emplace_back(grupa);
    }
    if (const std::string nazwa = warunki.TextOf("Nazwa_indeksu"); !nazwa.empty()) {
        DodajWarunek(where, "(UPPER(NAZWA) LIKE ? ESCAPE '\\' OR UPPER(NAZWA_MNAR) LIKE ? ESCAPE '\\')");
        // The name is bound twice because the condition has two question marks, one for NAZWA and
        // one for NAZWA_MNAR.
        params.push_back(Zawiera(nazwa));
        params.push_back(Zawiera(nazwa));
    }
    if (where.empty())
        return;
    std::string order = "NAZWA";
    if (const std::string given = warunki.TextOf("order"); !given.empty()) {
        order = DozwolonyPorzadek(given, kPorzadkiIndeksu);
        if (order.empty())
            throw Error("Niedozwolony porządek listy : " + given);
    }
    Otworz(Indeks, "SELECT * FROM INDEKS WHERE " + where + " ORDER BY " + order, params);
}

// Works on a dataset supplied by the caller and not on the module's own Produkty, so the cascades
// and checks attached there do not come with it.
void OtworzProduktWedlugKlucza(TQelClientDataSet& ds, std::int64_t klucz)
{
    ds.Close();
    ds.CommandText = "SELECT * FROM Produkty PR WHERE PR.Klucz = ?";
    ds.Params = {Variant(klucz)};
    ds.Open();
}

// Opens the product and then the group it belongs to. If no product has the key, the group is
// looked up with key 0, so the group of a previously opened product does not stay beside an empty
// product.
void TdmProduktyMagazynu::ProduktOtworz(std::int64_t klucz)
{
    Otworz(Produkty, "SELECT * FROM PRODUKTY WHERE KLUCZ = ?", {Variant(klucz)});
    IndeksOtworz(Produkty.IsEmpty() ? 0 : FieldInt(Produkty, "MATERIAL"));
}

void TdmProduktyMagazynu::ProduktZamknij()
{
    Produkty.Close();
    Indeks.Close();
}

void TdmProduktyMagazynu::KodyProduktowOtworz(std::int64_t produkt)
{
    Otworz(KodyProduktow, "SELECT * FROM KODY_PRODUKTOW WHERE PRODUKT = ? ORDER BY TYP, KOD", {Variant(produkt)});
}

void TdmProduktyMagazynu::ZakladyProduktowOtworz(std::int64_t produkt, std::int64_t magazyn)
{
    Otworz(ZakladyProduktow, "SELECT * FROM ZAKLADY_PRODUKTOW WHERE PRODUKT = ? AND ZAKLAD = ?",
           {Variant(produkt), Variant(magazyn)});
}

void TdmProduktyMagazynu::TaryfyProduktowOtworz(std::int64_t produkt)
{
    Otworz(TaryfyProduktow, "SELECT * FROM TARYFY_PRODUKTOW WHERE PRODUKT = ? ORDER BY DATA_OD",
           {Variant(produkt)});
}

void TdmProduktyMagazynu::WykazProduktowOtworz(std::int64_t klucz)
{
    UsunKluczWStanie(WykazProduktow);
    Otworz(WykazProduktow, std::string(kKolumnyWykazu) + " WHERE PR.KLUCZ = ?", {Variant(klucz)});
}

void TdmProduktyMagazynu::WykazProduktowOtworz(const std::string& kodKreskowy)
{
    UsunKluczWStanie(WykazProduktow);
    const std::string kod = Trim(kodKreskowy);
    const std::string sql = std::string(kKolumnyWykazu) + " WHERE PR.KOD_KRESKOWY = ? ORDER BY PR.NAZWA_HANDLOWA";
    // The barcode must match exactly here, unlike the Kod_kreskowy filter, which looks for a part
    // of it. If "01234567890123" finds nothing, the second attempt searches for "1234567890123".
    Otworz(WykazProduktow, sql, {Variant(kod)});
    // A GTIN-14 read from a package matches the EAN-13 of the product.
    if (WykazProduktow.IsEmpty() && kod.size() == 14 && kod[0] == '0')
        Otworz(WykazProduktow, sql, {Variant(kod.substr(1))});
}

// Turns the filter values into one SELECT with its params and returns an empty fragment when there
// is nothing to filter by. It also writes the Receptariusz state of WykazProduktow, so calling it
// affects the list's calculated columns and must come before the list is opened.
SqlFragment TdmProduktyMagazynu::ZapytanieWykazuProduktow(const TQelOpenDataObject& warunki)
{
    std::string where;
    std::vector<Variant> params;
    // Adds a condition together with its values, which keeps the params in the order of the
    // question marks. Code that extends where directly, as the key list does, must append its
    // params at the same point.
    auto warunek = [&](const std::string& condition, std::initializer_list<Variant> values) {
        DodajWarunek(where, condition);
        params.insert(params.end(), values);
    };
    if (const std::string typ = warunki.TextOf("typ"); !typ.empty())
        warunek("ID.TYP = ?", {Variant(typ)});
    if (const std::string grupa = warunki.TextOf("grupa"); !grupa.empty())
        warunek("ID.GRUPA = ?", {Variant(grupa)});
    if (const std::string nazwa = warunki.TextOf("Nazwa_produktu"); !nazwa.empty()) {
        const Variant v = Zawiera(nazwa);
        warunek("(UPPER(PR.NAZWA_HANDLOWA) LIKE ? ESCAPE '\\' OR UPPER(PR.OPIS) LIKE ? ESCAPE '\\' OR "
                "UPPER(PR.PRODUCENT) LIKE ? ESCAPE '\\' OR UPPER(ID.NAZWA) LIKE ? ESCAPE '\\' OR "
                "UPPER(ID.OPIS) LIKE ? ESCAPE '\\' OR UPPER(ID.NAZWA_MNAR) LIKE ? ESCAPE '\\')",
                {v, v, v, v, v, v});
    }
    if (const std::string symbol = warunki.TextOf("Symbol_produktu"); !symbol.empty())
        warunek("UPPER(ID.SYMBOL) LIKE ? ESCAPE '\\'", {Zawiera(symbol)});
    if (const std::string kod = warunki.TextOf("Kod_kreskowy"); !kod.empty())
        warunek("PR.KOD_KRESKOWY LIKE ? ESCAPE '\\'", {Zawiera(kod)});
    if (const std::string lista = warunki.TextOf("ListaProduktow"); !lista.empty()) {
        // Keys only, each bound as an integer; any other text is refused.
        const SqlFragment in = SqlInList(lista, true);
        if (!in.sql.empty()) {
            DodajWarunek(where, "PR.KLUCZ IN " + in.sql);
            params.insert(params.end(), in.params.begin(), in.params.end());
        }
    }
    const std::int64_t zaklad = warunki.IntOf("zaklad");
    std::int64_t receptariusz = 0;
    if (warunki.BoolOf("WReceptariuszu") && zaklad > 0) {
        warunek("EXISTS (SELECT 1 FROM ZAKLADY_PRODUKTOW ZP WHERE ZP.PRODUKT = PR.KLUCZ AND ZP.ZAKLAD = ?)",
                {Variant(zaklad)});
        receptariusz = zaklad;
    }
    // Written on each call, with 0 when the filter is off, so the warehouse of a previous list
    // does not linger.
    WykazProduktow.GetQelDataSetCustomState().WriteAsInteger(kCalculate, "Receptariusz", receptariusz);
    // Three states: 1 keeps products with a recipe, -1 those without one, and other values leave
    // the list unrestricted.
    if (const std::int64_t receptura = warunki.IntOf("RecepturaProduktu"); receptura == 1)
        warunek("EXISTS (SELECT 1 FROM RECEPTURA R WHERE R.PRODUKT = PR.KLUCZ)", {});
    else if (receptura == -1)
        warunek("NOT EXISTS (SELECT 1 FROM RECEPTURA R WHERE R.PRODUKT = PR.KLUCZ)", {});
    // Tests each batch separately: one unexpired batch above 0.0001 is enough. The threshold keeps
    // tiny rounding remainders from counting as stock, and the date rule matches the stock sum in
    // ObliczWykazProduktow.
    if (warunki.BoolOf("NiezeroweStany") && zaklad > 0)
        warunek("EXISTS (SELECT 1 FROM WMAGAZYNIE W WHERE W.PRODUKT = PR.KLUCZ AND W.ZAKLAD = ? AND "
                "W.ILOSC > 0.0001 AND (W.DATA_WAZNOSCI IS NULL OR W.DATA_WAZNOSCI >= ?))",
                {Variant(zaklad), Variant::FromDateTime(Today())});
    if (const std::int64_t indeks = warunki.IntOf("indeks"); warunki.BoolOf("DlaIndeksu") && indeks > 0)
        warunek("PR.MATERIAL = ?", {Variant(indeks)});
    if (const std::int64_t dostawca = warunki.IntOf("Dostawca"); dostawca > 0)
        warunek("EXISTS (SELECT 1 FROM POZYCJAOBROTU PO JOIN WMAGAZYNIE W ON W.KLUCZ = PO.WMAGAZYNIE "
                "JOIN OBROTYMAGAZYNU OM ON OM.KLUCZ = PO.OBROTYMAGAZYNU WHERE W.PRODUKT = PR.KLUCZ AND "
                "PO.PRZYCH_ROZCH = '+' AND OM.FIRMA = ?)",
                {Variant(dostawca)});
    std::string order = "PR.NAZWA_HANDLOWA";
    if (const std::string given = warunki.TextOf("order"); !given.empty()) {
        // An order outside the accepted list comes back empty and is refused with an error,
        // because this text goes straight into the SQL.
        order = DozwolonyPorzadek(given, kPorzadkiWykazu);
        if (order.empty())
            throw Error("Niedozwolony porządek listy : " + given);
    }
    // A saved condition in "Sql" counts as a filter too. In that case the SELECT is returned
    // without WHERE, and the condition is added when the list is opened.
    if (where.empty() && warunki.TextOf("Sql").empty())
        return {};
    return {std::string(kKolumnyWykazu) + (where.empty() ? std::string() : " WHERE " + where) + " ORDER BY " + order,
            params};
}

void TdmProduktyMagazynu::WykazProduktowOtworz(const TQelOpenDataObject& warunki)
{
    // Closing first means that an empty filter or a refused order leaves no outdated list on
    // screen.
    WykazProduktow.Close();
    const SqlFragment f = ZapytanieWykazuProduktow(warunki);
    if (f.sql.empty())
        return;
    if (const std::string condition = warunki.TextOf("Sql"); !condition.empty()) {
        if (!context_.OpenWithCondition)
            FunkcjaNiedostepna("lista produktów z zapisanym warunkiem");
        context_.OpenWithCondition(WykazProduktow, f.sql, f.params, condition, warunki.TextOf("SqlParams"));
        return;
    }
    Otworz(WykazProduktow, f.sql, f.params);
}

// ---------------------------------------------------------------------------
// Appending, saving, cancelling, deleting

void TdmProduktyMagazynu::IndeksAppend(std::int64_t klucz)
{
    if (klucz <= 0)
        klucz = NowyKlucz("DAJ_INDEKS");
    if (!Indeks.Active())
        Otworz(Indeks, "SELECT * FROM INDEKS WHERE KLUCZ = ?", {Variant(klucz)});
    Indeks.Append();
    Indeks.FieldByName("KLUCZ").SetAsInteger(klucz);
    Indeks.FieldByName("TYP").SetAsString(typMaterialu_);
}

// Works like IndeksAppend, with keys from DAJ_WMAGAZYNIE, and fills starting values that the user
// may change. The package quantity is not among them, so TestZapisuProduktu still demands it.
void TdmProduktyMagazynu::ProduktyAppend(std::int64_t klucz)
{
    if (klucz <= 0)
        klucz = NowyKlucz("DAJ_WMAGAZYNIE");
    if (!Produkty.Active())
        Otworz(Produkty, "SELECT * FROM PRODUKTY WHERE KLUCZ = ?", {Variant(klucz)});
    Produkty.Append();
    Produkty.FieldByName("KLUCZ").SetAsInteger(klucz);
    Produkty.FieldByName("VAT").SetAsString("A");
    Produkty.FieldByName("ILOSC_W_STAT").SetAsFloat(1);
    Produkty.FieldByName("JM_OPAK").SetAsString("Opk");
}

void TdmProduktyMagazynu::ZakladyProduktowAppend(std::int64_t zaklad, std::int64_t produkt)
{
    if (!ZakladyProduktow.Active())
        ZakladyProduktowOtworz(produkt, zaklad);
    ZakladyProduktow.Append();
    ZakladyProduktow.FieldByName("ZAKLAD").SetAsInteger(zaklad);
    ZakladyProduktow.FieldByName("PRODUKT").SetAsInteger(produkt);
}

void TdmProduktyMagazynu::KodProduktuUtworz(const std::string& typ, const std::string& kod, const std::string& bloz7,
                                           std::int64_t produkt, std::int64_t dostawca)
{
    // An early answer for the user before the row is filled in. No lock is held yet, so another
    // workstation may store the same pair meanwhile; KodProduktuZapisz tests again.
    if (RowExists(query_, "SELECT FIRST 1 1 FROM KODY_PRODUKTOW WHERE TYP = ? AND KOD = ?",
                  {Variant(Trim(typ)), Variant(Trim(kod))}))
        throw Error(kKodWykorzystany);
    if (!KodyProduktow.Active())
        KodyProduktowOtworz(produkt);
    KodyProduktow.Append();
    KodyProduktow.FieldByName("TYP").SetAsString(Trim(typ));
    KodyProduktow.FieldByName("KOD").SetAsString(Trim(kod));
    if (!Trim(bloz7).empty())
        KodyProduktow.FieldByName("BLOZ7").SetAsString(Trim(bloz7));
    KodyProduktow.FieldByName("PRODUKT").SetAsInteger(produkt);
    KodyProduktow.FieldByName("DOSTAWCA").SetAsInteger(dostawca);
}

// Shared saving path. The post and the write to the database happen in one unit, so the lock rows
// taken by the checks still hold while the changes are written. An exception from a check leaves
// the unit before anything is applied.
void TdmProduktyMagazynu::ZapiszZbior(TQelClientDataSet& ds)
{
    ds.SaveOrKeepEditing([&] {
        work_.Run([&] {
            // The checks of the post take their lock rows in this transaction.
            Flaga zapis(wZapisie_);
            if (Editing(ds))
                ds.Post();
            // Counted after the post, since posting is what adds the current row to the changes.
            // Changes posted earlier are also written, even when no row is being edited now.
            if (ds.ChangeCount() > 0)
                ds.ApplyUpdates(0);
        });
    });
}

void TdmProduktyMagazynu::IndeksZapisz()
{
    ZapiszZbior(Indeks);
}

void TdmProduktyMagazynu::ProduktyZapisz()
{
    ZapiszZbior(Produkty);
}

void TdmProduktyMagazynu::ZakladyProduktowZapisz()
{
    ZapiszZbior(ZakladyProduktow);
}

void TdmProduktyMagazynu::KodProduktuZapisz()
{
    // The pair is checked again under the codes' lock row, so two
    // workstations never both store it.
    KodyProduktow.SaveOrKeepEditing([&] {
        work_.Run([&] {
            if (Editing(KodyProduktow)) {
                // The lock precedes both queries; taken after them, it would let two savers pass
                // the test together.
                Blokada("KOD");
                // IS DISTINCT FROM also catches rows whose PRODUKT is null, which a plain <> would
                // skip. An edited row does not clash with itself, because its product is the same.
                if (RowExists(query_,
                              "SELECT FIRST 1 1 FROM KODY_PRODUKTOW WHERE TYP = ? AND KOD = ? AND "
                              "PRODUKT IS DISTINCT FROM ?",
                              {Variant(TrimmedText(KodyProduktow, "TYP")), Variant(TrimmedText(KodyProduktow, "KOD")),
                               Variant(FieldInt(KodyProduktow, "PRODUKT"))}) ||
                    (KodyProduktow.State() == TDataSetState::dsInsert &&
                     RowExists(query_, "SELECT FIRST 1 1 FROM KODY_PRODUKTOW WHERE TYP = ? AND KOD = ?",
                               {Variant(TrimmedText(KodyProduktow, "TYP")),
                                Variant(TrimmedText(KodyProduktow, "KOD"))})))
                    throw Error(kKodWykorzystany);
                KodyProduktow.Post();
            }
            if (KodyProduktow.ChangeCount() > 0)
                KodyProduktow.ApplyUpdates(0);
        });
    });
}

void TdmProduktyMagazynu::IndeksAnuluj()
{
    if (!Editing(Indeks))
        return;
    // The state has to be read before Cancel, which ends the insert. After a cancelled insert the
    // dataset is closed, while a cancelled edit leaves the loaded row open.
    const bool insert = Indeks.State() == TDataSetState::dsInsert;
    Indeks.Cancel();
    if (insert)
        Indeks.Close();
}

void TdmProduktyMagazynu::ProduktyAnuluj()
{
    if (!Editing(Produkty))
        return;
    // Closing after a cancelled insert also closes the tariffs, through the AfterClose handler of
    // Produkty.
    const bool insert = Produkty.State() == TDataSetState::dsInsert;
    Produkty.Cancel();
    if (insert)
        Produkty.Close();
}

void TdmProduktyMagazynu::ZakladyProduktowAnuluj()
{
    if (Editing(ZakladyProduktow))
        ZakladyProduktow.Cancel();
}

void TdmProduktyMagazynu::KodProduktuAnuluj()
{
    if (Editing(KodyProduktow))
        KodyProduktow.Cancel();
}

// Deletes the current row and writes that at once. The dataset is closed only after the unit has
// succeeded, so an error leaves it open.
void TdmProduktyMagazynu::IndeksUsun()
{
    work_.Run([&] {
        Indeks.Delete();
        Indeks.ApplyUpdates(0);
    });
    Indeks.Close();
}

// Delete fires the BeforeDelete handler, which removes the product's tariffs first. Both deletions
// belong to this one unit, so keep them inside the same Run.
void TdmProduktyMagazynu::ProduktyUsun()
{
    work_.Run([&] {
        Produkty.Delete();
        Produkty.ApplyUpdates(0);
    });
    Produkty.Close();
}

// Unlike the group and product deletions, this one and KodProduktuUsun leave the dataset open, so
// the remaining rows stay available.
void TdmProduktyMagazynu::ZakladyProduktowUsun()
{
    work_.Run([&] {
        ZakladyProduktow.Delete();
        ZakladyProduktow.ApplyUpdates(0);
    });
}

void TdmProduktyMagazynu::KodProduktuUsun()
{
    work_.Run([&] {
        KodyProduktow.Delete();
        KodyProduktow.ApplyUpdates(0);
    });
}

void TdmProduktyMagazynu::IndeksWyczysc()
{
    Indeks.Close();
}

void TdmProduktyMagazynu::ProduktyWyczysc()
{
    Produkty.Close();
}

void TdmProduktyMagazynu::ZakladyProduktowWyczysc()
{
    ZakladyProduktow.Close();
}

void TdmProduktyMagazynu::KodProduktuWyczysc()
{
    KodyProduktow.Close();
}

} // namespace qel
