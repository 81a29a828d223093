#include "Magazyn.h"

#include "QelNiedostepne.h"

#include <utility>

namespace qel {

namespace {

// One feature name for all refusals here, the stock look-up and the product description included.
const char* const kPodanieLekow = "Podanie leków";

// The columns the drug administration shows, so that its lists open empty.
void PolaPozycji(TQelClientDataSet& ds)
{
    for (const char* pole : {"KLUCZ", "OBROTYMAGAZYNU", "HISTORIA", "PACJENT", "POBYT", "MATERIAL", "WMAGAZYNIE",
                             "POZYCJA"})
        ds.AddField(pole, TFieldType::ftInteger);
    for (const char* pole : {"ILOSC_DAWEK", "DAWKA", "ILOSC", "ZUZYCIE", "WARTOSC"})
        ds.AddField(pole, TFieldType::ftFloat);
    ds.AddField("Data_podania", TFieldType::ftDateTime);
    ds.AddField("Seria", TFieldType::ftString, 40);
    ds.AddField("PHI_kod", TFieldType::ftString, 12);
    for (const char* pole : {"OpisPozycji", "Postac", "OpisJM", "OpisJM_ewid"})
        ds.AddField(pole, TFieldType::ftString, 200);
}

void PolaDokumentu(TQelClientDataSet& ds)
{
    for (const char* pole : {"KLUCZ", "ZAKLAD", "ROK", "MIESIAC"})
        ds.AddField(pole, TFieldType::ftInteger);
    ds.AddField("PRZYCH_ROZCH", TFieldType::ftString, 1);
    ds.AddField("TYP_DOKUM", TFieldType::ftString, 5);
    ds.AddField("PODTYP_DOKUM", TFieldType::ftString, 5);
    ds.AddField("DATA_WYST", TFieldType::ftDateTime);
}

class DokumentyNiedostepne : public TdmDokumentyMagazynowe {
public:
    DokumentyNiedostepne()
    {
        obroty_.Name = "ObrotyMagazynu";
        PolaDokumentu(obroty_);
        obroty_.CreateDataSet();
        pozycje_.Name = "PozycjaObrotu";
        PolaPozycji(pozycje_);
        pozycje_.CreateDataSet();
    }
    TQelClientDataSet& ObrotyMagazynu() override { return obroty_; }
    TQelClientDataSet& PozycjaObrotu() override { return pozycje_; }
    void ObrotyMagazynuAppend() override { FunkcjaNiedostepna(kPodanieLekow); }
    void ObrotyMagazynuZapisz() override { FunkcjaNiedostepna(kPodanieLekow); }
    // Cancelling does nothing: the append was refused, so there is no pending document, and a
    // form's clean-up path must not raise a second refusal.
    void ObrotyMagazynuAnuluj() override {}
    // The conditions are ignored. The list is recreated only when a caller has closed it, so after
    // this call it is open again.
    void PozycjaObrotuOtworz(const TQelOpenDataObject&) override
    {
        if (!pozycje_.Active())
            pozycje_.CreateDataSet();
    }
    void PozycjaObrotuAppend(std::int64_t, std::int64_t, std::int64_t) override
    {
        FunkcjaNiedostepna(kPodanieLekow);
    }
    void PozycjaObrotuZapisz(bool) override { FunkcjaNiedostepna(kPodanieLekow); }
    void PozycjaObrotuAnuluj() override {}
    void PozycjaObrotuUsun(bool) override { FunkcjaNiedostepna(kPodanieLekow); }
    double RozchodPozycji() override { return 0; }
    double ZmianaRozchoduPozycji() override { return 0; }

private:
    TQelClientDataSet obroty_, pozycje_;
};

// Unlike opening the item list, opening the stock list is refused, so a search is not mistaken for
// one that found no batches. The datasets carry only the key columns and are open from the start.
class StanyNiedostepne : public TdmStanyMagazynowe {
public:
    StanyNiedostepne()
    {
        wykaz_.Name = "WykazStanow";
        wykaz_.AddField("klucz", TFieldType::ftInteger);
        wykaz_.AddField("material", TFieldType::ftInteger);
        wykaz_.CreateDataSet();
        stan_.Name = "WMagazynie";
        stan_.AddField("KLUCZ", TFieldType::ftInteger);
        stan_.CreateDataSet();
    }
    TQelClientDataSet& WykazStanow() override { return wykaz_; }
    TQelClientDataSet& WMagazynie() override { return stan_; }
    void WykazStanowOtworz(std::int64_t, std::int64_t, TDateTime, const std::string&, const std::string&,
                           std::int64_t) override
    {
        FunkcjaNiedostepna(kPodanieLekow);
    }

private:
    TQelClientDataSet wykaz_, stan_;
};

class WyborStanuNiedostepny : public TskStanyMagazynowe {
public:
    // There is no return statement, so this relies on FunkcjaNiedostepna not returning. Neither
    // result event is called.
    bool Wybierz(const ArgumentyStanow&) override { FunkcjaNiedostepna(kPodanieLekow); }
};

class MagazynZastepczy : public TobjMagazynu {
public:
    TdmDokumentyMagazynowe& dmDokumentyMagazynowe() override { return dokumenty_; }
    TdmProduktyMagazynu& dmProduktyMagazynu() override { return produkty_; }
    TdmStanyMagazynowe& dmStanyMagazynowe() override { return stany_; }
    TskStanyMagazynowe& skStanyMagazynowe() override { return wybor_; }
    void PokazOpisProduktuPharmindex(const std::string& kod) override
    {
        // The check must come before the call below, since calling an empty std::function throws
        // std::bad_function_call.
        if (!Opis())
            FunkcjaNiedostepna(kPodanieLekow);
        Opis()(kod);
    }

    static OpisProduktuPharmindex& Opis()
    {
        static OpisProduktuPharmindex show;
        return show;
    }

private:
    DokumentyNiedostepne dokumenty_;
    // The products class has no pure virtual methods, so the base class itself serves here.
    TdmProduktyMagazynu produkty_;
    StanyNiedostepne stany_;
    WyborStanuNiedostepny wybor_;
};

// Built on first use, so a maker installed during another file's static initialisation finds it
// ready.
WarehouseMaker& Maker()
{
    static WarehouseMaker maker;
    return maker;
}

} // namespace

WarehouseMaker SetWarehouseMaker(WarehouseMaker maker) { return std::exchange(Maker(), std::move(maker)); }

std::unique_ptr<TobjMagazynu> UtworzMagazyn(TdmSystem& system)
{
    if (Maker())
        return Maker()(system);
    return MagazynNiedostepny();
}

std::unique_ptr<TobjMagazynu> MagazynNiedostepny() { return std::make_unique<MagazynZastepczy>(); }

OpisProduktuPharmindex SetOpisProduktuPharmindex(OpisProduktuPharmindex show)
{
    return std::exchange(MagazynZastepczy::Opis(), std::move(show));
}

} // namespace qel
