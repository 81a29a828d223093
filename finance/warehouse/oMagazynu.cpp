/*
 * Joins the documents, products and stock modules into one facade: it holds the shared settings,
 * passes each on to the modules that use it, and runs the operations that span several datasets.
 * The modules must exist before a setter is called, because the setters write straight into them.
 * Product and batch saves, product deletion and the change of group need a write transaction
 * opened by the caller, and row locks keep batches and products consistent between workstations.
 * One query object serves look-ups, locks and updates, so a new use replaces the previous result.
 */
#include "oMagazynu.h"

#include "FunkcjeMagazynu.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelModuleWork.h"
#include "QelNiedostepne.h"
#include "QelParamList.h"
#include "QelText.h"
#include "dSystem.h"
#include "oFinanse.h"

#include <vector>

namespace qel {

namespace {

// A missing field gives an empty string, so a source with fewer columns simply fills fewer fields.
std::string PoleZbioru(TQelClientDataSet& ds, const char* nazwa)
{
    DataSetField* f = ds.FindField(nazwa);
    return f ? Trim(f->AsString()) : std::string();
}

// Puts the dataset into edit when it is only being browsed.
void DoEdycji(TQelClientDataSet& ds)
{
    if (ds.Active() && !Editing(ds))
        ds.Edit();
}

// Sets the field when it is empty and the value is not.
void UzupelnijPole(TQelClientDataSet& ds, const char* pole, const std::string& wartosc)
{
    // A field holding only blanks counts as empty. Returning before DoEdycji keeps the dataset out
    // of edit when there is nothing to write.
    if (wartosc.empty() || !Trim(ds.FieldByName(pole).AsString()).empty())
        return;
    DoEdycji(ds);
    ds.FieldByName(pole).SetAsString(wartosc);
}

// "500 mg" and "20 tabl." give "Dawka 500 mg, Opak. 20 tabl."; the package alone gives "Opak. 20
// tabl.", without the comma, and two empty values give an empty text.
std::string OpisDawkiOpakowania(const std::string& dawka, const std::string& opakowanie)
{
    std::string opis;
    if (!dawka.empty())
        opis = "Dawka " + dawka;
    if (!opakowanie.empty())
        opis += (opis.empty() ? "" : ", ") + std::string("Opak. ") + opakowanie;
    return opis;
}

} // namespace

// Maps a unit's group to a material type: "R" gives "L", "G" gives the ward's own type, and an
// unknown or empty group gives "M". A "G" unit with a blank ward type also falls back to "M".
std::string TypMaterialuGrupy(const std::string& grupa, const std::string& typOddzialu)
{
    const std::string g = Trim(grupa);
    std::string typ;
    // The length test keeps a longer code such as "RX" from being judged by its first letter
    // alone.
    if (g.size() == 1 && std::string("RIOBPDZT").find(g[0]) != std::string::npos)
        typ = "L";
    else if (g == "G")
        typ = Trim(typOddzialu);
    return typ.empty() ? "M" : typ;
}

TobjMagazynu::TobjMagazynu(TdmSystem& system, TobjFinanse* objFinanse, MagazynProgramContext context)
    : system_(system), context_(std::move(context))
{
    FdmDokumentyMagazynowe = std::make_unique<TdmDokumentyMagazynowe>(system_, context_.Dokumenty);
    FdmProduktyMagazynu = std::make_unique<TdmProduktyMagazynu>(system_, context_.Produkty);
    FdmStanyMagazynowe = std::make_unique<TdmStanyMagazynowe>(system_, context_.Stany);
    // These pointers do not own anything: the documents module uses the stock module, and the
    // modules reach back to the facade for shared work.
    FdmDokumentyMagazynowe->dmStanyMagazynowe = FdmStanyMagazynowe.get();
    FdmDokumentyMagazynowe->objMagazynu = this;
    FdmProduktyMagazynu->objMagazynu = this;
    FdmStanyMagazynowe->objMagazynu = this;
    provider_ = system_.NewProvider();
    query_.Name = "MagazynZapytanie";
    query_.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    query_.SetProvider(provider_);

    SetobjFinanse(objFinanse);
    SetRok(0);
    SetMiesiac(0);
    // Discards the warehouse that SetobjFinanse has just set; only the material type is kept from
    // that call. The finance object's unit is then set again below, so without a finance object
    // the warehouse stays 0 even if the user's unit supplied the type.
    SetMagazyn(0);
    FApteczkaWgTypuWizyty = false;
    if (objFinanse)
        SetMagazyn(objFinanse->Zaklad());
}

// The modules go first, while the query and the system are still usable, and the documents module
// before the stock module it points to.
TobjMagazynu::~TobjMagazynu()
{
    FdmDokumentyMagazynowe.reset();
    FdmProduktyMagazynu.reset();
    FdmStanyMagazynowe.reset();
    ReleaseModule(system_, {&query_}, {&provider_});
    // The look-up windows can be released only through the program's callback. The pointers are
    // nulled even when there is none.
    for (QelObject** okno : {&skOsoby, &skFirmy, &skZaklady}) {
        if (*okno && context_.ReleaseForm)
            context_.ReleaseForm(*okno);
        *okno = nullptr;
    }
}

// ---------------------------------------------------------------------------
// Context

void TobjMagazynu::UstawTyp(const std::string& grupa, const std::string& typOddzialu)
{
    SetTypMaterialu(TypMaterialuGrupy(grupa, typOddzialu));
}

// The finance object's unit wins when its key is above 0; otherwise the user's own unit and group
// apply.
void TobjMagazynu::SetobjFinanse(TobjFinanse* value)
{
    FobjFinanse = value;
    std::int64_t zaklad = 0;
    std::string grupa, typOddzialu;
    if (value && value->Zaklad() > 0) {
        zaklad = value->Zaklad();
        grupa = value->grupa();
        typOddzialu = value->TypOddzialu();
    } else {
        zaklad = context_.JednostkaUzytkownika;
        grupa = context_.GrupaJednostkiUzytkownika;
    }
    // Without a known unit the present warehouse is kept, but the type is still worked out anew,
    // giving "M" for an empty group.
    if (zaklad > 0)
        SetMagazyn(zaklad);
    UstawTyp(grupa, typOddzialu);
}

// The type is derived again only when the warehouse changes, so a type set by hand survives a mere
// change of year or month. A warehouse with no row counts as an empty group.
void TobjMagazynu::UstawDaneMagazynu(std::int64_t magazyn, int rok, int miesiac)
{
    if (magazyn != FMagazyn) {
        query_.QuickExecSQL("SELECT GRUPA, TYPODDZIALU FROM ZAKLADY WHERE KLUCZ = ?", {}, {Variant(magazyn)});
        const std::string grupa = query_.IsEmpty() ? std::string() : Trim(query_.FieldByName("GRUPA").AsString());
        const std::string typOddzialu =
            query_.IsEmpty() ? std::string() : Trim(query_.FieldByName("TYPODDZIALU").AsString());
        // Both values are copied out before this point, because SetMagazyn runs its own query on
        // the same object.
        query_.Close();
        SetMagazyn(magazyn);
        UstawTyp(grupa, typOddzialu);
    }
    SetRok(rok);
    SetMiesiac(miesiac);
}

// Returning on an unchanged value saves the read from ZAKLADY. The products module is not told the
// warehouse; it receives it as an argument when the units' rows are opened.
void TobjMagazynu::SetMagazyn(std::int64_t value)
{
    if (value == FMagazyn)
        return;
    FMagazyn = value;
    FdmDokumentyMagazynowe->SetMagazyn(value);
    FdmStanyMagazynowe->SetMagazyn(value);
    // Cleared first, so that warehouse 0 does not keep the previous warehouse's setting.
    FApteczkaWgTypuWizyty = false;
    if (value > 0) {
        const TQelParamList dane(
            FirstValue(query_, "SELECT DANE FROM ZAKLADY WHERE KLUCZ = ?", {Variant(value)}).AsString());
        // An entry absent from the warehouse's parameter list reads as false.
        FApteczkaWgTypuWizyty = dane.ReadAsBoolean("Domyslne", "ApteczkaWgTypuWizyty", false);
    }
}

// The type goes to all three modules and has to stay the same in them.
void TobjMagazynu::SetTypMaterialu(const std::string& value)
{
    FTypMaterialu = value;
    FdmDokumentyMagazynowe->SetTypMaterialu(value);
    FdmStanyMagazynowe->SetTypMaterialu(value);
    FdmProduktyMagazynu->SetTypMaterialu(value);
}

// The year goes to the documents module alone, as do the month, direction, document type and
// sub-type set below.
void TobjMagazynu::SetRok(int value)
{
    FRok = value;
    FdmDokumentyMagazynowe->SetRok(value);
}

void TobjMagazynu::SetMiesiac(int value)
{
    FMiesiac = value;
    FdmDokumentyMagazynowe->SetMiesiac(value);
}

void TobjMagazynu::SetPrzych_rozch(const std::string& value)
{
    FPrzych_rozch = value;
    FdmDokumentyMagazynowe->Przych_rozch = value;
}

void TobjMagazynu::SetTyp_dokum(const std::string& value)
{
    FTyp_dokum = value;
    FdmDokumentyMagazynowe->Typ_dokum = value;
}

void TobjMagazynu::SetPodTyp_dokum(const std::string& value)
{
    FPodTyp_dokum = value;
    FdmDokumentyMagazynowe->PodTyp_dokum = value;
}

// Reduces the type to one letter for the comparisons here: an empty type reads as "M", and "LX"
// would read as "L".
std::string TobjMagazynu::GetCTypMaterialu() const
{
    return FTypMaterialu.empty() ? std::string("M") : FTypMaterialu.substr(0, 1);
}

bool TobjMagazynu::MagazynOtwarty()
{
    // The test of open periods belongs to the program, and the facade has no answer of its own
    // when the callback was not given.
    if (!context_.IsPeriodOpen)
        FunkcjaNiedostepna("okres magazynu");
    return context_.IsPeriodOpen(FMiesiac, FRok, std::to_string(FMagazyn), 0);
}

// An edit in the product, its group, its codes or its units' rows counts, since
// ZapiszProduktMagazynu saves the four together.
bool TobjMagazynu::ProduktMagazynuEdit() const
{
    const TdmProduktyMagazynu& p = *FdmProduktyMagazynu;
    return Editing(p.Produkty) || Editing(p.Indeks) || Editing(p.KodyProduktow) || Editing(p.ZakladyProduktow);
}

bool TobjMagazynu::StanMagazynuEdit() const
{
    return Editing(FdmStanyMagazynowe->WMagazynie);
}

// A document counts as edited through its header or through an item.
bool TobjMagazynu::DokumentMagazynuEdit() const
{
    return Editing(FdmDokumentyMagazynowe->ObrotyMagazynu) || Editing(FdmDokumentyMagazynowe->PozycjaObrotu);
}

// Called first by the writing methods, so a missing transaction is reported before a dataset is
// changed.
void TobjMagazynu::WymagajTransakcji() const
{
    if (!system_.WriteTransactionOpen())
        throw Error(kPotrzebnaTransakcja);
}

// ---------------------------------------------------------------------------
// Documents

void TobjMagazynu::OtworzDokumentObrotu(std::int64_t klucz)
{
    // Header and items are both opened by the document's key.
    FdmDokumentyMagazynowe->ObrotyMagazynuOtworz(klucz);
    FdmDokumentyMagazynowe->PozycjaObrotuOtworz(klucz);
}

void TobjMagazynu::ZamknijDokumentObrotu()
{
    FdmDokumentyMagazynowe->ObrotyMagazynuWyczysc();
}

// ---------------------------------------------------------------------------
// Products

void TobjMagazynu::OtworzProduktMagazynu(std::int64_t klucz)
{
    FdmProduktyMagazynu->ProduktOtworz(klucz);
    DaneProduktuMagazynu(klucz);
}

// The stock list is opened for each type; codes and units' rows only for "L", the latter limited
// to the current warehouse.
void TobjMagazynu::DaneProduktuMagazynu(std::int64_t klucz)
{
    FdmStanyMagazynowe->WykazStanowOtworz(klucz, std::string());
    if (GetCTypMaterialu() == "L") {
        FdmProduktyMagazynu->KodyProduktowOtworz(klucz);
        FdmProduktyMagazynu->ZakladyProduktowOtworz(klucz, FMagazyn);
    }
}

// Prepares a product in the datasets without saving it. The product is appended before its group
// is known, and MATERIAL links the two afterwards.
void TobjMagazynu::NowyProduktMagazynu(std::int64_t indeks, bool otworzDane)
{
    TdmProduktyMagazynu& p = *FdmProduktyMagazynu;
    p.ProduktyWyczysc();
    p.ProduktyAppend(0);
    const std::int64_t klucz = FieldInt(p.Produkty, "KLUCZ");
    // Without a group a blank one is appended and will be saved along with the product. An
    // existing group lends the product its unit of measure and its name as first values.
    if (indeks <= 0) {
        p.IndeksWyczysc();
        p.IndeksAppend(0);
    } else {
        p.IndeksOtworz(indeks);
        p.Produkty.FieldByName("JM_EWID").SetAsString(p.Indeks.FieldByName("JM").AsString());
        p.Produkty.FieldByName("NAZWA_HANDLOWA").SetAsString(p.Indeks.FieldByName("NAZWA").AsString());
    }
    // Group 12 gives MATERIAL 12, while a group just appended gives the key it received on append.
    // This must therefore follow both branches.
    p.Produkty.FieldByName("MATERIAL").SetAsInteger(FieldInt(p.Indeks, "KLUCZ"));
    p.Produkty.FieldByName("ILOSC_DAWEK").SetAsFloat(1);
    p.Produkty.FieldByName("JM_OPAK").SetAsString("Opk");
    p.Produkty.FieldByName("ILOSC_W_OPAK").SetAsFloat(1);
    if (otworzDane)
        DaneProduktuMagazynu(klucz);
}

void TobjMagazynu::OpiszProduktZBazyLekow(TQelClientDataSet& ds)
{
    TdmProduktyMagazynu& p = *FdmProduktyMagazynu;
    // Only a group being created is described. An existing one may be shared by other products, so
    // the drug's data must not alter it.
    if (p.Indeks.State() == TDataSetState::dsInsert) {
        const std::string nazwa = PoleZbioru(ds, "Nazwa");
        const std::string mn = PoleZbioru(ds, "NAZWA_MN");
        // The international name first: the group's name fills an empty one.
        UzupelnijPole(p.Indeks, "NAZWA_MNAR", mn.empty() ? nazwa : mn);
        UzupelnijPole(p.Indeks, "NAZWA", nazwa);
    }
    // From here on only empty product fields are filled; what the user has typed stays.
    UzupelnijPole(p.Produkty, "NAZWA_HANDLOWA", PoleZbioru(ds, "NAZWA"));
    UzupelnijPole(p.Produkty, "POSTAC", PoleZbioru(ds, "POSTAC"));
    UzupelnijPole(p.Produkty, "PRODUCENT", PoleZbioru(ds, "PRODUCENT"));
    UzupelnijPole(p.Produkty, "OPIS", OpisDawkiOpakowania(PoleZbioru(ds, "Dawka"), PoleZbioru(ds, "Opakowanie")));
}

// Works like the description from the drug base, with other field names and a barcode. The
// source's short name serves as both the group's name and its international name.
void TobjMagazynu::OpiszProduktZPharmindex(TQelClientDataSet& ds, const std::string& odplatnosc)
{
    TdmProduktyMagazynu& p = *FdmProduktyMagazynu;
    const std::string nazwa = PoleZbioru(ds, "DrugShortName");
    if (p.Indeks.State() == TDataSetState::dsInsert) {
        UzupelnijPole(p.Indeks, "NAZWA", nazwa);
        UzupelnijPole(p.Indeks, "NAZWA_MNAR", nazwa);
    }
    UzupelnijPole(p.Produkty, "NAZWA_HANDLOWA", nazwa);
    UzupelnijPole(p.Produkty, "POSTAC", PoleZbioru(ds, "DRUGFORM"));
    UzupelnijPole(p.Produkty, "PRODUCENT", PoleZbioru(ds, "DrugProdName"));
    UzupelnijPole(p.Produkty, "KOD_KRESKOWY", PoleZbioru(ds, "DrugEAN"));
    UzupelnijPole(p.Produkty, "OPIS",
                  OpisDawkiOpakowania(PoleZbioru(ds, "DRUGDOSAGE"), PoleZbioru(ds, "DRUGPACKAGE")));
    // Unlike the fields above, a given payment level replaces the one already there; a blank one
    // leaves it alone.
    if (!Trim(odplatnosc).empty()) {
        DoEdycji(p.Produkty);
        p.Produkty.FieldByName("ODPLATNOSC").SetAsString(Trim(odplatnosc));
    }
}

// Fills gaps between group and product before writing, then saves the four datasets in order of
// dependence.
void TobjMagazynu::ZapiszProduktMagazynu()
{
    WymagajTransakcji();
    TdmProduktyMagazynu& p = *FdmProduktyMagazynu;
    // The unit of measure is completed in both directions. A product in "szt" gives "szt" to an
    // edited group that has none, and further down a product without a unit takes the group's. A
    // unit already present on either side is kept.
    if (Editing(p.Indeks) && p.Produkty.Active() && !Trim(p.Produkty.FieldByName("JM_EWID").AsString()).empty() &&
        Trim(p.Indeks.FieldByName("JM").AsString()).empty())
        p.Indeks.FieldByName("JM").SetAsString(Trim(p.Produkty.FieldByName("JM_EWID").AsString()));
    if (Editing(p.Produkty)) {
        const std::string jmGrupy = p.Indeks.Active() ? Trim(p.Indeks.FieldByName("JM").AsString()) : std::string();
        if (Trim(p.Produkty.FieldByName("JM_EWID").AsString()).empty() && !jmGrupy.empty())
            p.Produkty.FieldByName("JM_EWID").SetAsString(jmGrupy);
        // Once a unit is named, a quantity of 0 becomes 1; without a unit the 0 stays. The package
        // quantity follows the same rule.
        if (FieldNumber(p.Produkty, "ILOSC_J_MIARY") == 0 && !Trim(p.Produkty.FieldByName("JM_EWID").AsString()).empty())
            p.Produkty.FieldByName("ILOSC_J_MIARY").SetAsFloat(1);
        if (FieldNumber(p.Produkty, "ILOSC_W_OPAK") == 0 && !Trim(p.Produkty.FieldByName("JM_OPAK").AsString()).empty())
            p.Produkty.FieldByName("ILOSC_W_OPAK").SetAsFloat(1);
    }
    // The group goes first because the product's MATERIAL refers to it; units' rows and codes,
    // which belong to the product, go last.
    p.IndeksZapisz();
    p.ProduktyZapisz();
    p.ZakladyProduktowZapisz();
    p.KodProduktuZapisz();
}

void TobjMagazynu::AnulujProduktMagazynu()
{
    TdmProduktyMagazynu& p = *FdmProduktyMagazynu;
    // Read before cancelling, which ends the insert state. A new product then has nothing to show
    // and is cleared, while an existing one stays open.
    const bool nowy = p.Produkty.State() == TDataSetState::dsInsert;
    p.IndeksAnuluj();
    p.ProduktyAnuluj();
    p.ZakladyProduktowAnuluj();
    p.KodProduktuAnuluj();
    if (nowy)
        WyczyscProduktMagazynu();
}

// A single stock batch is enough to refuse. For type "L" a row of another unit refuses as well,
// but the current warehouse's own row does not, because the deletion removes it.
void TobjMagazynu::TestUsunieciaProduktuMagazynu()
{
    const std::int64_t produkt = FieldInt(FdmProduktyMagazynu->Produkty, "KLUCZ");
    if (RowExists(query_, "SELECT FIRST 1 1 FROM WMAGAZYNIE WHERE PRODUKT = ?", {Variant(produkt)}))
        throw Error(kIstniejaStanyProduktu);
    if (GetCTypMaterialu() == "L" &&
        RowExists(query_, "SELECT FIRST 1 1 FROM ZAKLADY_PRODUKTOW WHERE PRODUKT = ? AND ZAKLAD <> ?",
                  {Variant(produkt), Variant(FMagazyn)}))
        throw Error(kProduktWReceptariuszuInnych);
}

void TobjMagazynu::UsuniecieProduktuMagazynu()
{
    WymagajTransakcji();
    TdmProduktyMagazynu& p = *FdmProduktyMagazynu;
    const std::int64_t produkt = FieldInt(p.Produkty, "KLUCZ");
    // The product's row is held first (a batch is saved under the same
    // row): a batch saved meanwhile by another workstation either committed
    // before, and the test run again here sees it, or waits for this
    // transaction and then finds no product.
    ZablokujProdukt(produkt);
    TestUsunieciaProduktuMagazynu();
    if (p.KodyProduktow.Active())
        p.KodyProduktow.First();
    // Deleting shrinks the dataset, so the loop ends when it is empty and needs no Next.
    while (p.KodyProduktow.Active() && !p.KodyProduktow.IsEmpty())
        p.KodyProduktow.Delete();
    // The codes' deletions are written before the product's row is deleted.
    p.KodProduktuZapisz();
    if (p.ZakladyProduktow.Active() && !p.ZakladyProduktow.IsEmpty())
        p.ZakladyProduktowUsun();
    p.ProduktyUsun();
    // Only the group's dataset is cleared here; the group's row is not deleted, as other products
    // may use it.
    p.IndeksWyczysc();
    p.ProduktyWyczysc();
    p.ZakladyProduktowWyczysc();
    p.KodProduktuWyczysc();
}

// WITH LOCK holds the product's row until the caller's transaction ends. False means the row no
// longer exists, for example after a deletion on another workstation.
bool TobjMagazynu::ZablokujProdukt(std::int64_t produkt)
{
    bool jest = false;
    ZBlokadaWiersza(query_, [&] {
        query_.QuickExecSQL("SELECT KLUCZ FROM PRODUKTY WHERE KLUCZ = ? WITH LOCK", {}, {Variant(produkt)});
        jest = !query_.IsEmpty();
    });
    return jest;
}

void TobjMagazynu::WyczyscProduktMagazynu()
{
    TdmProduktyMagazynu& p = *FdmProduktyMagazynu;
    p.IndeksWyczysc();
    p.ProduktyWyczysc();
    p.ZakladyProduktowWyczysc();
    p.KodProduktuWyczysc();
}

// Moves the product to another group and re-points the rows that keep a copy of the group's key.
void TobjMagazynu::NowyIndeksProduktu(std::int64_t indeks)
{
    WymagajTransakcji();
    TdmProduktyMagazynu& p = *FdmProduktyMagazynu;
    const std::int64_t produkt = FieldInt(p.Produkty, "KLUCZ");
    // The batches' locks are held while their rows are re-pointed, so an
    // item saved on one of them meanwhile waits or is refused instead of
    // writing the old group back.
    std::vector<std::int64_t> partie;
    // The keys are gathered into a list first, because taking the locks reuses the same query. The
    // fixed order makes two such runs take their locks in the same sequence.
    query_.QuickExecSQL("SELECT KLUCZ FROM WMAGAZYNIE WHERE PRODUKT = ? ORDER BY KLUCZ", {}, {Variant(produkt)});
    for (query_.First(); !query_.Eof(); query_.Next())
        partie.push_back(FieldInt(query_, "KLUCZ"));
    query_.Close();
    for (const std::int64_t partia : partie) {
        const Variant ok = FirstValue(query_, "SELECT OK FROM SEMAFORMAGAZYNU_ON(?)", {Variant(partia)});
        // Anything but "T", NULL included, means the batch is held elsewhere. The error comes
        // before any row is re-pointed.
        if (ok.IsNull() || Trim(ok.AsString()) != "T")
            throw Error(kDaneZajete);
    }
    DoEdycji(p.Produkty);
    p.Produkty.FieldByName("MATERIAL").SetAsInteger(indeks);
    p.ProduktyZapisz();
    p.IndeksOtworz(indeks);
    // Each statement takes the same two values, the new group first and the product second, so a
    // statement added here must keep that order. Some tables are reached through the product's
    // batches, and the last one names the product SKLADNIK.
    static const char* const kPrzepiecia[] = {
        "UPDATE WMAGAZYNIE SET MATERIAL = ? WHERE PRODUKT = ?",
        "UPDATE POZYCJAOBROTU SET MATERIAL = ? WHERE WMAGAZYNIE IN (SELECT KLUCZ FROM WMAGAZYNIE WHERE PRODUKT = ?)",
        "UPDATE OBROTYMIESIECZNE SET MATERIAL = ? WHERE WMAGAZYNIE IN (SELECT KLUCZ FROM WMAGAZYNIE WHERE PRODUKT = ?)",
        "UPDATE POZYCJAINWENT SET MATERIAL = ? WHERE WMAGAZYNIE IN (SELECT KLUCZ FROM WMAGAZYNIE WHERE PRODUKT = ?)",
        "UPDATE POZYCJAZAMOWIENIA SET MATERIAL = ? WHERE PRODUKT = ?",
        "UPDATE RECEPTY SET MATERIAL = ? WHERE PRODUKT = ?",
        "UPDATE RECEPTURA SET MATERIAL = ? WHERE PRODUKT = ?",
        "UPDATE POZRECEPTURY SET MATERIAL = ? WHERE SKLADNIK = ?",
    };
    for (const char* sql : kPrzepiecia)
        query_.QuickExecSQL(sql, {}, {Variant(indeks), Variant(produkt)});
}

// ---------------------------------------------------------------------------
// Stock batches

void TobjMagazynu::OtworzStanMagazynu(std::int64_t stan)
{
    // A key of 0 or less is ignored, and the batch already open stays.
    if (stan <= 0)
        return;
    TdmStanyMagazynowe& s = *FdmStanyMagazynowe;
    // The batch has to be loaded first, since its PRODUKT field tells which product to open below.
    s.SetKluczStanu(stan);
    s.ObrotyMiesiecznePobierz(stan);
    FdmProduktyMagazynu->ProduktOtworz(FieldInt(s.WMagazynie, "PRODUKT"));
}

void TobjMagazynu::ZamknijStanMagazynu()
{
    TdmStanyMagazynowe& s = *FdmStanyMagazynowe;
    s.WMagazynieWyczysc();
    s.ObrotyMiesieczneWyczysc();
    FdmProduktyMagazynu->ProduktZamknij();
}

// Saves batch and product together: barcodes are reconciled first, then the product is written,
// and the batch last.
void TobjMagazynu::ZapiszStanMagazynu()
{
    WymagajTransakcji();
    TdmProduktyMagazynu& p = *FdmProduktyMagazynu;
    TdmStanyMagazynowe& s = *FdmStanyMagazynowe;
    const std::string kodProduktu = Trim(p.Produkty.FieldByName("KOD_KRESKOWY").AsString());
    const std::string kodStanu = Trim(s.WMagazynie.FieldByName("KOD_KRESKOWY").AsString());
    // Two barcodes that are both filled in and differ are refused; an empty one on either side
    // passes.
    if (!kodProduktu.empty() && !kodStanu.empty() && kodProduktu != kodStanu)
        throw Error(kNiezgodnoscKodowKreskowych);
    // A product without a barcode takes the batch's: batch "123" makes the product "123", unless
    // another product already has it. The reverse is not done, so a batch may stay without one.
    if (kodProduktu.empty() && !kodStanu.empty()) {
        // Under the barcodes' lock row, so two batches of two products
        // never give one new barcode to both.
        ZBlokadaWiersza(query_, [&] {
            // Setting the column to itself changes no data but locks the row until the transaction
            // ends, so the search below cannot race with another save.
            query_.QuickExecSQL("UPDATE BLOKADY_PRODUKTOW SET RODZAJ = RODZAJ WHERE RODZAJ = ?", {},
                                {Variant("EAN")});
        });
        if (RowExists(query_, "SELECT FIRST 1 1 FROM PRODUKTY WHERE KOD_KRESKOWY = ? AND KLUCZ <> ?",
                      {Variant(kodStanu), Variant(FieldInt(p.Produkty, "KLUCZ"))}))
            throw Error(kKodKreskowyDotyczyInnego);
        DoEdycji(p.Produkty);
        p.Produkty.FieldByName("KOD_KRESKOWY").SetAsString(kodStanu);
    }
    // Must be read before saving, which ends the insert state. The row of a product inserted in
    // this same transaction needs no lock.
    const bool nowyProdukt = p.Produkty.State() == TDataSetState::dsInsert;
    ZapiszProduktMagazynu();
    // Under the product's row, so that a deletion running at the same
    // moment never leaves a batch without its product.
    if (!nowyProdukt && !ZablokujProdukt(FieldInt(s.WMagazynie, "PRODUKT")))
        throw Error(kProduktUsuniety);
    // Written last, when the product's row is known to exist and can no longer be deleted by
    // another workstation before the commit.
    s.WMagazynieZapisz();
}

void TobjMagazynu::AnulujStanMagazynu()
{
    TdmStanyMagazynowe& s = *FdmStanyMagazynowe;
    // Taken before cancelling, because afterwards a new batch can no longer be told from an
    // existing one. A new batch closes the whole card's data; an existing one stays open with its
    // product.
    const bool nowy = s.WMagazynie.State() == TDataSetState::dsInsert;
    FdmProduktyMagazynu->IndeksAnuluj();
    FdmProduktyMagazynu->ProduktyAnuluj();
    s.WMagazynieAnuluj();
    if (nowy)
        ZamknijStanMagazynu();
}

} // namespace qel
