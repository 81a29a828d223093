#pragma once
// A drug kit for the tests of the warehouse's callers: products of a drug
// group, their batches in the kit, and a "PZ" receipt that brings the stock
// in through the warehouse's own documents module (so the batches, their
// receipt links, the monthly rows and the header's sums are what the
// warehouse writes). Plain rows (the unit, the products, the empty batches)
// go through the caller's statement runner.
#include "QelDateTime.h"
#include "QelDates.h"
#include "QelDecimal.h"
#include "QelFieldValues.h"
#include "QelParamList.h"
#include "QelVariant.h"
#include "dDokumentyMagazynowe.h"
#include "dStanyMagazynowe.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qel::test {

class ApteczkaTestowa {
public:
    using Wykonaj = std::function<void(const std::string& sql, const std::vector<Variant>& params)>;

    ApteczkaTestowa(TdmSystem& system, Wykonaj wykonaj, std::int64_t zaklad) :
        system_(system), wykonaj_(std::move(wykonaj)), zaklad_(zaklad)
    {
        parametry_.WriteAsString("GrupyLeku", "LEK", "Leki");
        parametry_.WriteAsString("PodTypyRwZw", "PLP", "Podanie pacjentom");
    }

    std::int64_t Zaklad() const { return zaklad_; }
    TQelParamList& Parametry() { return parametry_; }

    // A drug of group "LEK" with its barcode and Pharmindex code (when given).
    void Produkt(std::int64_t klucz, const std::string& nazwa, const std::string& kodKreskowy = {},
                 const std::string& phi = {}, const std::string& postac = "tabl.")
    {
        wykonaj_("INSERT INTO INDEKS (KLUCZ, TYP, GRUPA, NAZWA) VALUES (?, 'L', 'LEK', ?)",
                 {Variant(klucz), Variant(nazwa)});
        wykonaj_("INSERT INTO PRODUKTY (KLUCZ, MATERIAL, NAZWA_HANDLOWA, PRODUCENT, POSTAC, ILOSC_W_OPAK, DAWKA, "
                 "ILOSC_J_MIARY, VAT, KOD_KRESKOWY) VALUES (?, ?, ?, 'Wytwórca', ?, 10, 1, 1, 'A', ?)",
                 {Variant(klucz), Variant(klucz), Variant(nazwa), Variant(postac),
                  kodKreskowy.empty() ? Variant() : Variant(kodKreskowy)});
        if (!phi.empty())
            wykonaj_("INSERT INTO KODY_PRODUKTOW (PRODUKT, TYP, KOD) VALUES (?, 'PHI', ?)",
                     {Variant(klucz), Variant(phi)});
    }

    // An empty batch of the product in a unit (the kit when none is given).
    void Partia(std::int64_t klucz, std::int64_t produkt, const std::string& seria, TDateTime waznosc,
                std::int64_t zaklad = 0)
    {
        wykonaj_("INSERT INTO WMAGAZYNIE (KLUCZ, ZAKLAD, MATERIAL, PRODUKT, SERIA, ILOSC, WARTOSC, CENA, "
                 "DATA_WAZNOSCI) VALUES (?, ?, ?, ?, ?, 0, 0, 0, ?)",
                 {Variant(klucz), Variant(zaklad > 0 ? zaklad : zaklad_), Variant(produkt), Variant(produkt),
                  Variant(seria),
                  Variant::FromDateTime(waznosc)});
    }

    struct Przyjete {
        std::int64_t Partia;
        const char* Ilosc;
        const char* Cena;
    };
    // A "PZ" receipt of the unit on the day with one item per batch, each
    // saved with its stock movement; the receipt's key.
    std::int64_t Przyjecie(TDateTime dzien, const std::vector<Przyjete>& pozycje, std::int64_t zaklad = 0)
    {
        int rok = 0, miesiac = 0, d = 0;
        DecodeDate(dzien, rok, miesiac, d);
        TdmStanyMagazynowe stany(system_);
        DokumentyProgramContext c;
        c.Params = &parametry_;
        TdmDokumentyMagazynowe dm(system_, c);
        dm.dmStanyMagazynowe = &stany;
        dm.SetTypMaterialu("L");
        dm.SetMagazyn(zaklad > 0 ? zaklad : zaklad_);
        dm.SetRok(rok);
        dm.SetMiesiac(miesiac);
        dm.Przych_rozch = "+";
        dm.Typ_dokum = "PZ";
        dm.PodTyp_dokum = "";
        dm.ObrotyMagazynuAppend(true);
        dm.ObrotyMagazynu.FieldByName("DATA_WYST").SetAsDateTime(DateOf(dzien));
        dm.ObrotyMagazynuZapisz();
        const std::int64_t dokument = FieldInt(dm.ObrotyMagazynu, "KLUCZ");
        for (const Przyjete& p : pozycje) {
            dm.PozycjaObrotuAppend(0, false);
            TQelClientDataSet& po = dm.PozycjaObrotu;
            po.FieldByName("MATERIAL").SetAsInteger(MaterialPartii(p.Partia));
            po.FieldByName("WMAGAZYNIE").SetAsInteger(p.Partia);
            po.FieldByName("ILOSC").SetValue(Variant(*Decimal::Parse(p.Ilosc)));
            po.FieldByName("CENA").SetValue(Variant(*Decimal::Parse(p.Cena)));
            dm.PozycjaObrotuZapiszZObrotem();
        }
        return dokument;
    }

private:
    std::int64_t MaterialPartii(std::int64_t partia)
    {
        TQelClientDataSet q;
        TQelSqlProvider* provider = system_.NewProvider();
        q.SetProvider(provider);
        DataSetField* f = q.QuickExecSQL("SELECT MATERIAL FROM WMAGAZYNIE WHERE KLUCZ = ?", "MATERIAL", {Variant(partia)});
        const std::int64_t material = f ? f->AsInteger() : 0;
        q.Close();
        q.SetProvider(nullptr);
        system_.FreeProvider(provider);
        return material;
    }

    TdmSystem& system_;
    Wykonaj wykonaj_;
    std::int64_t zaklad_;
    TQelParamList parametry_;
};

} // namespace qel::test
