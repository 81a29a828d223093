// A new invoice's defaults from its register, on the accounting module over
// a database made by the updater's scripts: the subject kind, invoice kind,
// payment and price kinds, the EU fields of "WDT" and "WNT", the customs
// date of "IMP" and the currency of a currency register; a stored invoice
// keeps its values.
#include "OpisyDefinicji.h"
#include "SzablonFakturZakupow.h"
#include "support/BazaSprzedazy.h"

#include <gtest/gtest.h>

using namespace qel;
using namespace qel::test;

namespace {

class NowaFaktura : public BazaSprzedazy {
protected:
    // The header's fields the defaults touch, "|"-joined; dates as
    // "=DATA_WYST" when equal to the issue date.
    std::string Naglowek()
    {
        TQelClientDataSet& h = modul_->DokumentyKsiegowe;
        auto data = [&h](const char* pole) {
            const DataSetField& f = h.FieldByName(pole);
            if (f.IsNull())
                return std::string("-");
            return f.AsFloat() == h.FieldByName("DATA_WYST").AsFloat() ? std::string("=DATA_WYST") : f.AsString();
        };
        std::string w;
        for (const char* pole : {"TYPDOTYCZY", "RODZAJDOK", "UE_TROJSTRONNE", "UE_KOD_WAR_DOSTAWY",
                                 "UE_OPIS_WAR_DOSTAWY", "UE_KOD_TRANSAKCJI", "UE_KOD_TRANSPORTU", "TERMIN_PLAT",
                                 "WLT_KRAJ", "WLT_KURS"})
            w += h.FieldByName(pole).AsString() + "|";
        w += data("UC_DATA") + "|" + data("WLT_DATA") + "|";
        w += modul_->DokumentyKsiegoweMemo.FieldByName("TypPlatnosci").AsString() + "|" +
             modul_->DokumentyKsiegoweMemo.FieldByName("RodzajeCen").AsString();
        return w;
    }
};

TEST_F(NowaFaktura, TakesTheRegistersDefaults)
{
    struct Przypadek {
        const char* podRodzaj;
        bool waluta;
        const char* oczekiwane;
    } const przypadki[] = {
        {"", false, "K|FVS|I|||||14|||-|-|P|AB"},
        {"WDT", false, "K|FVS|U|EXW|z zakładu ...|11|30|14|||-|-|P|AB"},
        {"WNT", false, "K|FVS|U|EXW|z zakładu ...|11|30|14|||-|-|P|AB"},
        {"IMP", true, "K|FVS|I|||||14|PLN|1.0000|=DATA_WYST|=DATA_WYST|P|AB"},
        {"", true, "K|FVS|I|||||14|PLN|1.0000|-|=DATA_WYST|P|AB"},
    };
    for (const Przypadek& p : przypadki) {
        TOpisDefDokksiegowego opis;
        opis.Typ = "Z";
        opis.PodRodzaj = p.podRodzaj;
        opis.Waluta = p.waluta;
        opis.DomyslneTypDotyczy = "K";
        opis.RodzajFaktury = "FVS";
        opis.TerminPlatnosci = 14;
        opis.TypPlatnosci = "P";
        opis.RodzajeCen = "AB";
        Otworz(kZakup, 0);
        ASSERT_EQ(modul_->DokumentyKsiegowe.State(), TDataSetState::dsInsert);
        DomyslneNowejFaktury(*modul_, opis);
        EXPECT_EQ(Naglowek(), p.oczekiwane) << p.podRodzaj << " " << p.waluta;
        modul_->DokumentyKsiegowe.Cancel();
    }
}

TEST_F(NowaFaktura, AStoredInvoiceKeepsItsValues)
{
    Dokument(40, kZakup, "Z", "1", "[Ogolne]\nTypPlatnosci=G");
    Otworz(kZakup, 40);
    const std::string przed = Naglowek();
    TOpisDefDokksiegowego opis;
    opis.PodRodzaj = "WDT";
    opis.Waluta = true;
    opis.DomyslneTypDotyczy = "C";
    opis.TypPlatnosci = "P";
    opis.TerminPlatnosci = 30;
    modul_->DokumentyKsiegowe.Edit();
    DomyslneNowejFaktury(*modul_, opis);
    EXPECT_EQ(Naglowek(), przed);
    EXPECT_EQ(modul_->DokumentyKsiegoweMemo.FieldByName("TypPlatnosci").AsString(), "G");
}

} // namespace
