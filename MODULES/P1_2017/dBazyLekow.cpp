/*
 * Wires five client datasets to the system module's providers and opens the drug list or the
 * medicinal products from a look-up's conditions. Each opening first exchanges the requested order
 * for an entry of a fixed list, because that text is joined into the SQL, whereas registers, kinds
 * and names are passed as parameters. The drug list's producer and country are not selected with
 * it: they are calculated row by row through producenci_. That cache runs on the same query_ as
 * ProduktWgGTIN, so each of them sets the translate mode again before its own query.
 */
#include "dBazyLekow.h"

#include "QelErrors.h"
#include "QelFields.h"
#include "QelModuleWork.h"
#include "QelOpenData.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "RegisterSupport.h"
#include "dSystem.h"

#include <algorithm>
#include <cctype>

namespace qel {

namespace {

// The columns of the drug list: those of Bazyl_kody but the import's flag.
constexpr const char* kKolumnyWykazu =
    "BK.TYP, BK.BAZYL, BK.LP, BK.BLOZ7, BK.NAZWA, BK.NAZWA_MN, BK.POSTAC, BK.DAWKA, BK.OPAKOWANIE, BK.SL_PROD, "
    "BK.PKWIU, BK.VAT, BK.WERSJA, BK.OBOWIAZUJE, BK.GRUPA_LIMIT, BK.NAZWA_LIMIT, BK.ZAKRES_WSKAZAN, "
    "BK.ZAKRES_WSKAZAN1, BK.ODPLATNOSC, BK.CENA_ZBYT, BK.CENA_DET, BK.FIN_LIMIT, BK.DOPLATA, BK.UTWORZYL, "
    "BK.ZMIENIAL, BK.UTWORZONO, BK.ZMIENIANO";

// The first entry is the default. The "BK." prefix has to agree with the table alias in
// WykazLekowOtworz.
constexpr const char* kKolejnosciWykazu[] = {"BK.Nazwa, BK.Lp, BK.Postac", "BK.Nazwa_mn, BK.Nazwa, BK.Postac",
                                             "BK.Bazyl", "BK.Lp", "BK.Nazwa, BK.Postac, BK.Dawka"};
// No alias here, since WykazProdLecz selects from one table without naming it; again the first
// entry is the default.
constexpr const char* kKolejnosciProduktow[] = {"NazwaProduktu, Postac, JM, Wielkosc",
                                                "NazwaStosowana, NazwaProduktu, Postac",
                                                "SubstancjeCzynne, NazwaProduktu", "EAN", "IDProd, IDOpak"};

// Gives two spellings of an order one form: "bk.nazwa,bk.lp" and "BK.Nazwa, BK.Lp" both become
// "BK.NAZWA,BK.LP". The cast is needed because isspace is undefined for the negative char values
// that bytes of non-ASCII letters can have.
std::string BezOdstepow(const std::string& text)
{
    std::string out;
    for (char c : UpperCase(text))
        if (!std::isspace(static_cast<unsigned char>(c)))
            out += c;
    return out;
}

// Returns the list's own text, never the caller's, so what reaches ORDER BY is one of the
// constants above even when the request was spelled differently.
template <std::size_t N> std::string KolejnoscZListy(const std::string& order, const char* const (&lista)[N])
{
    if (Trim(order).empty())
        return lista[0];
    const std::string szukana = BezOdstepow(order);
    for (const char* dozwolona : lista)
        if (BezOdstepow(dozwolona) == szukana)
            return dozwolona;
    throw Error("Niedozwolona kolejność sortowania: " + order);
}

// Settings common to the four table datasets. query_ is set up apart from them because its
// translate mode changes from one use to the next.
void Przygotuj(TQelClientDataSet& ds, const char* name, const char* table, TQelSqlProvider* provider)
{
    ds.Name = name;
    ds.TableName = table;
    ds.SetProvider(provider);
    ds.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    ds.SaveUserDataOnChanges = true;
}

} // namespace

// An empty result makes WykazLekowOtworz leave out the register condition: with 5 and a name, the
// name is sought in all registers.
std::string RejestrBazyLekow(std::int64_t rodzajBazy)
{
    switch (rodzajBazy) {
    case 0:
        return "KSBLOZ";
    case 1:
        return "BAZYL";
    case 2:
        return "MZREF";
    default:
        return {};
    }
}

std::string KolejnoscWykazuLekow(const std::string& order) { return KolejnoscZListy(order, kKolejnosciWykazu); }

std::string KolejnoscProduktowLeczniczych(const std::string& order)
{
    return KolejnoscZListy(order, kKolejnosciProduktow);
}

// producenci_ is built on query_, which therefore has to stay declared before it in the class.
TdmBazyLekow::TdmBazyLekow(TdmSystem& system) : system_(system), producenci_(query_)
{
    // The copy checks no bounds, so the number requested must equal the length of providers_. The
    // positions matter too: index 3 is used again below for the calculated fields.
    const std::vector<TQelSqlProvider*> p = system_.NewProviders(5);
    std::copy(p.begin(), p.end(), providers_);
    Przygotuj(Bazyl_kody, "Bazyl_kody", "BAZYL_KODY", providers_[0]);
    Przygotuj(Bazyl_producenci, "Bazyl_producenci", "BAZYL_PRODUCENCI", providers_[1]);
    Przygotuj(ProdLecz, "ProdLecz", "PRODUKTY_LECZNICZE", providers_[2]);
    Przygotuj(WykazLekow, "WykazLekow", "BAZYL_KODY", providers_[3]);
    query_.Name = "BazyLekowZapytanie";
    query_.SetProvider(providers_[4]);

    ProdLecz.AddField("Nazwa", TFieldType::ftString, 200, TFieldKind::fkCalculated);
    ProdLecz.AddField("Opakowanie", TFieldType::ftString, 50, TFieldKind::fkCalculated);
    // "Apap" with the name in use "Paracetamol" gives "Apap (Paracetamol)"; a size of 10 with the
    // unit "tabl." gives "10 tabl.".
    ProdLecz.OnCalcFields = [](TQelFields& f) {
        std::string nazwa = Trim(f.FieldByName("NAZWAPRODUKTU").AsString());
        const std::string stosowana = Trim(f.FieldByName("NAZWASTOSOWANA").AsString());
        // A one-character name in use (a dash, a dot) is no name.
        if (CharCount(stosowana) > 1)
            nazwa += " (" + stosowana + ")";
        f.FieldByName("Nazwa").SetAsString(nazwa);
        const TQelField& wielkosc = f.FieldByName("WIELKOSC");
        f.FieldByName("Opakowanie")
            .SetAsString((wielkosc.IsNull() ? std::string() : wielkosc.AsString()) + " " +
                         Trim(f.FieldByName("JM").AsString()));
    };
    ProdLecz.BeforePost = [](TQelClientDataSet& ds) {
        if (Trim(ds.FieldByName("EAN").AsString()).empty())
            ds.FieldByName("EAN").SetAsString("0000000000000");
    };

    WykazLekow.AddField("PRODUCENT", TFieldType::ftString, 128, TFieldKind::fkCalculated);
    WykazLekow.AddField("KRAJ", TFieldType::ftString, 20, TFieldKind::fkCalculated);
    WykazLekow.QelCalcMode = TQelCalcMode::qelcmOnBoth;
    // Both fields depend on the same two columns, the ones WyliczPolaWykazuLekow reads; a further
    // column read there belongs in this list as well.
    WykazLekow.SetQelCalcDependency({"PRODUCENT=TYP;SL_PROD", "KRAJ=TYP;SL_PROD"});
    WykazLekow.OnCalcFields = [this](TQelFields& f) { WyliczPolaWykazuLekow(f, producenci_); };
    // The provider gets the same handler, so both sides calculate alike and share one producer
    // cache.
    providers_[3]->OnCalcFields = WykazLekow.OnCalcFields;
    // Every opening reads its producers anew.
    WykazLekow.BeforeOpen = [this](TQelClientDataSet&) { producenci_.Wyczysc(); };
}

TdmBazyLekow::~TdmBazyLekow()
{
    // The handler captures this module, so it is taken off before the datasets are released.
    WykazLekow.BeforeOpen = nullptr;
    ReleaseModule(system_, {&Bazyl_kody, &Bazyl_producenci, &ProdLecz, &WykazLekow, &query_},
                  std::span<TQelSqlProvider*>(providers_));
}

void TdmBazyLekow::WykazLekowOtworz(const TQelOpenDataObject& warunki)
{
    // Checked before the list is closed: a refused order throws here and leaves the rows shown so
    // far in place.
    const std::string order = KolejnoscWykazuLekow(warunki.TextOf("order"));
    WykazLekow.Close();
    std::string where;
    std::vector<Variant> params;
    // Parameters are added in the order of their question marks, the register first and the name
    // after it. RodzajBazy 2 puts "MZREF" in the first place.
    if (const std::string rejestr = RejestrBazyLekow(warunki.IntOf("RodzajBazy")); !rejestr.empty()) {
        AddCondition(where, "BK.TYP = ?");
        params.emplace_back(rejestr);
    }
    // Matched as typed: "%", "_" and apostrophes are letters of the name.
    if (const std::string nazwa = warunki.TextOf("Nazwa_produktu"); !nazwa.empty())
        AddContains(where, params, {"BK.NAZWA", "BK.NAZWA_MN"}, nazwa);
    // Without a condition the statement would end in a bare WHERE, so the method stops with the
    // list already closed.
    if (where.empty())
        return;
    WykazLekow.QuickExecSQL(
        {std::string("SELECT ") + kKolumnyWykazu, "FROM BAZYL_KODY BK", "WHERE " + where, "ORDER BY " + order}, {},
        params);
}

std::string TdmBazyLekow::ProduktWgGTIN(const std::string& gtin)
{
    const std::string ean = Trim(gtin);
    // Longer than the column: no pack carries it.
    if (ean.empty() || CharCount(ean) > 15)
        return {};
    // A producer look-up leaves query_ at qeltrNone, hence the mode is set on each call.
    query_.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    // Several packs may carry one code; the sort makes the answer repeatable, namely the lowest
    // IDPROD.
    return Trim(
        FirstValue(query_, "SELECT FIRST 1 IDPROD FROM PRODUKTY_LECZNICZE WHERE EAN = ? ORDER BY IDPROD, IDOPAK",
                   {Variant(ean)})
            .AsString());
}

void TdmBazyLekow::WykazProdLecz(const TQelOpenDataObject& warunki)
{
    const std::string order = KolejnoscProduktowLeczniczych(warunki.TextOf("order"));
    ProdLecz.Close();
    std::string rodzaj = warunki.TextOf("Rodzaj_produktu");
    if (rodzaj.empty())
        rodzaj = "P";
    // The kind is a condition in every case, so unlike the drug list this one opens without a name
    // too.
    std::string where = "TYP = ?";
    std::vector<Variant> params{Variant(rodzaj)};
    if (const std::string nazwa = warunki.TextOf("Nazwa_produktu"); !nazwa.empty())
        AddContains(where, params, {"NAZWAPRODUKTU", "NAZWASTOSOWANA", "SUBSTANCJECZYNNE"}, nazwa);
    ProdLecz.QuickExecSQL({"SELECT *", "FROM PRODUKTY_LECZNICZE", "WHERE " + where, "ORDER BY " + order}, {}, params);
}

} // namespace qel
