// The stock an invoice line moves, with the real warehouse modules on a
// database made by the updater's scripts: one "WZ" per warehouse of a sales
// invoice, its items following the lines, the last item's removal deleting
// its document, a lot made for a product bought without one, a closed
// warehouse month or a missing item refusing the whole save or delete, and
// the invoice's stock document posting into the invoice's document, and
// the whole invoice deleted lines first in one transaction.
#include "support/BazaSprzedazy.h"
// after the sales ground, which brings the system module
#include "support/ApteczkaTestowa.h"

#include "KsiegowaniaMagazynu.h"
#include "OpisyDefinicji.h"
#include "QelErrors.h"
#include "QelText.h"
#include "oMagazynu.h"
#include "support/SchemaCatalogue.h"

#include <gtest/gtest.h>

using namespace qel;
using namespace qel::test;

namespace {

class RuchMagazynu : public BazaSprzedazy {
protected:
    void SetUp() override
    {
        BazaSprzedazy::SetUp();
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, IDENT) VALUES (30, 'Apteka', 'APT')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, IDENT) VALUES (31, 'Magazyn', 'MAG')");
        apteczka_ = std::make_unique<ApteczkaTestowa>(
            *system_, [this](const std::string& sql, const std::vector<Variant>& p) { Exec(sql, p); }, 30);
        apteczka_->Produkt(1, "Lek");
        apteczka_->Partia(1, 1, "S1", EncodeDate(2027, 1, 1), 30);
        apteczka_->Partia(2, 1, "S2", EncodeDate(2027, 1, 1), 31);
        apteczka_->Przyjecie(EncodeDate(2026, 3, 2), {{1, "10", "2"}}, 30);
        apteczka_->Przyjecie(EncodeDate(2026, 3, 2), {{2, "10", "2"}}, 31);
        Exec("ALTER SEQUENCE GEN_WMAGAZYNIE RESTART WITH 100");
        Exec("INSERT INTO CENNIKISPRZEDAZY (KLUCZ, ZAKLAD, TYPCENY) VALUES (5, 30, 'N')");
    }
    void TearDown() override
    {
        sprzedaz_.reset();
        magazyn_.reset();
        BazaSprzedazy::TearDown();
    }
    TdmSprzedazZakupy& OtworzZMagazynem(int definicja, int dokument)
    {
        auto& m = Otworz(definicja, dokument);
        MagazynProgramContext c;
        c.Dokumenty.Params = &apteczka_->Parametry();
        c.IsPeriodOpen = [this](int, int, const std::string&, int) { return !zamkniety_; };
        magazyn_ = std::make_unique<TobjMagazynu>(*system_, nullptr, c);
        m.SetobjMagazynu(magazyn_.get());
        return m;
    }
    // A line of that lot (0: none) and quantity at 10 net, saved.
    void Linia(TdmSprzedazZakupy& m, std::int64_t partia, const char* ilosc, std::int64_t produkt = 0)
    {
        m.NowaPozSpecyfikacji(0, false);
        if (produkt)
            S().FieldByName("CENNIK").SetAsInteger(5);
        S().FieldByName("TYPVAT").SetAsString("A");
        S().FieldByName("ILOSC").SetValue(Variant(*Decimal::Parse(ilosc)));
        S().FieldByName("CENA").SetAsFloat(10);
        S().FieldByName("ZDJETOZESTANU").SetAsString("T");
        if (partia)
            S().FieldByName("WMAGAZYNIE").SetAsInteger(partia);
        if (produkt)
            S().FieldByName("PRODUKT").SetAsInteger(produkt);
        S().FieldByName("ILOSC_EWID").SetValue(Variant(*Decimal::Parse(ilosc)));
        m.SpecyfikacjaFakturyZapisz();
    }
    // The invoice's warehouse documents: unit|type|direction|sub-type with
    // their items lot:quantity:value.
    std::vector<std::string> Obroty(int dokument)
    {
        TQelClientDataSet q;
        q.SetProvider(&system_->GeneralProvider());
        q.QuickExecSQL("SELECT O.ZAKLAD, O.TYP_DOKUM, O.PRZYCH_ROZCH, O.PODTYP_DOKUM, P.WMAGAZYNIE, P.ILOSC, P.WARTOSC "
                       "FROM OBROTYMAGAZYNU O LEFT JOIN POZYCJAOBROTU P ON P.OBROTYMAGAZYNU = O.KLUCZ "
                       "WHERE O.DO_FAKTURY = ? ORDER BY O.ZAKLAD, P.POZYCJA",
                       {}, {Variant(dokument)});
        std::vector<std::string> out;
        for (q.First(); !q.Eof(); q.Next())
            out.push_back(q.Fields(0).AsString() + "|" + Trim(q.Fields(1).AsString()) + "|" +
                          Trim(q.Fields(2).AsString()) + "|" + Trim(q.Fields(3).AsString()) + "|" +
                          q.Fields(4).AsString() + ":" + FieldDecimal(q, "ILOSC", 2).ToString() + ":" +
                          FieldDecimal(q, "WARTOSC").ToString());
        return out;
    }
    std::string Stan(std::int64_t partia)
    {
        return Wartosc("SELECT CAST(ILOSC AS NUMERIC(18,2)) FROM WMAGAZYNIE WHERE KLUCZ = ?", {Variant(partia)})
            .AsString();
    }
    std::string Naglowek(int dokument)
    {
        return Wartosc("SELECT CAST(NETTO AS VARCHAR(20)) || '|' || CAST(RAZEM AS VARCHAR(20)) FROM DOKUMENTYKSIEGOWE "
                       "WHERE KLUCZ = ?",
                       {Variant(dokument)})
            .AsString();
    }

    std::unique_ptr<ApteczkaTestowa> apteczka_;
    std::unique_ptr<TobjMagazynu> magazyn_;
    bool zamkniety_ = false;
};

} // namespace

TEST_F(RuchMagazynu, ASalesInvoiceIssuesOneDocumentPerWarehouse)
{
    Dokument(10, kSprzedaz, "F", "1");
    auto& m = OtworzZMagazynem(kSprzedaz, 10);
    Linia(m, 1, "2");
    Linia(m, 1, "3");
    Linia(m, 2, "4");
    EXPECT_EQ(Obroty(10), (std::vector<std::string>{"30|WZ|-|XXX|1:2.00:4.00", "30|WZ|-|XXX|1:3.00:6.00",
                                                    "31|WZ|-|XXX|2:4.00:8.00"}));
    EXPECT_EQ(Stan(1), "5.00");
    EXPECT_EQ(Stan(2), "6.00");
    EXPECT_EQ(Naglowek(10), "90.00|110.70");
    // An edited line changes its own item.
    S().First();
    S().Edit();
    S().FieldByName("ILOSC_EWID").SetAsFloat(1);
    m.SpecyfikacjaFakturyZapisz();
    EXPECT_EQ(Stan(1), "6.00");
    // The last item of the second warehouse goes with its document.
    S().Last();
    m.SpecyfikacjaFakturyUsun();
    EXPECT_EQ(Obroty(10), (std::vector<std::string>{"30|WZ|-|XXX|1:1.00:2.00", "30|WZ|-|XXX|1:3.00:6.00"}));
    EXPECT_EQ(Stan(2), "10.00");
    EXPECT_EQ(Naglowek(10), "50.00|61.50");
}

TEST_F(RuchMagazynu, APurchaseWithoutALotMakesOne)
{
    Dokument(11, kZakup, "Z", "1");
    auto& m = OtworzZMagazynem(kZakup, 11);
    Linia(m, 0, "4", 1);
    const std::int64_t partia = FieldInt(S(), "WMAGAZYNIE");
    ASSERT_GT(partia, 100);
    EXPECT_EQ(Obroty(11), (std::vector<std::string>{"30|PZ|+|XXX|" + std::to_string(partia) + ":4.00:40.00"}));
    EXPECT_EQ(Stan(partia), "4.00");
    EXPECT_EQ(Wartosc("SELECT WMAGAZYNIE FROM SPECYFIKACJAFAKTURY WHERE DOKUMENT = 11").AsInteger(), partia);
}

TEST_F(RuchMagazynu, AClosedMonthOrAMissingItemRefusesEverything)
{
    Dokument(10, kSprzedaz, "F", "1");
    auto& m = OtworzZMagazynem(kSprzedaz, 10);
    Linia(m, 1, "2");
    const std::vector<std::string> obroty = Obroty(10);
    zamkniety_ = true;
    EXPECT_EQ(Raised([&] { Linia(m, 1, "3"); }), "Bieżący miesiąc jest już w magazynie zamknięty");
    m.SpecyfikacjaFakturyAnuluj();
    S().First();
    EXPECT_EQ(Raised([&] { m.SpecyfikacjaFakturyUsun(); }), "Bieżący miesiąc jest już w magazynie zamknięty");
    zamkniety_ = false;
    EXPECT_EQ(Obroty(10), obroty);
    EXPECT_EQ(Naglowek(10), "20.00|24.60");
    EXPECT_EQ(Stan(1), "8.00");
    // The line's item gone behind its back.
    Exec("DELETE FROM POZYCJAOBROTU WHERE WMAGAZYNIE = 1 AND OBROTYMAGAZYNU IN "
         "(SELECT KLUCZ FROM OBROTYMAGAZYNU WHERE DO_FAKTURY = 10)");
    S().First();
    EXPECT_EQ(Raised([&] { m.SpecyfikacjaFakturyUsun(); }), "Błąd systemu - brak pozycji obrotu");
    EXPECT_EQ(Wartosc("SELECT COUNT(*) FROM SPECYFIKACJAFAKTURY WHERE DOKUMENT = 10").AsInteger(), 1);
    EXPECT_EQ(Naglowek(10), "20.00|24.60");
    EXPECT_EQ(S().RecordCount(), 1);
}

TEST_F(RuchMagazynu, AFailureAfterTheStockWasWrittenTakesBackTheStockAndTheHeader)
{
    Dokument(10, kSprzedaz, "F", "1");
    Exec("CREATE EXCEPTION TEST_ODMOWA 'Odmowa testu'");
    Exec("CREATE TRIGGER TEST_NAGLOWEK FOR DOKUMENTYKSIEGOWE BEFORE UPDATE AS BEGIN "
         "IF (NEW.NETTO = 70) THEN EXCEPTION TEST_ODMOWA; END");
    auto& m = OtworzZMagazynem(kSprzedaz, 10);
    Linia(m, 1, "2");
    Linia(m, 2, "1");
    const std::vector<std::string> obroty = Obroty(10);
    EXPECT_EQ(PozycjeRejestru(10), (std::vector<std::string>{"A|30.00|6.90"}));
    // The third line's item is written, then the header refuses 70.
    EXPECT_NE(Raised([&] { Linia(m, 2, "4"); }).find("Odmowa testu"), std::string::npos);
    EXPECT_EQ(S().State(), TDataSetState::dsInsert);
    m.SpecyfikacjaFakturyAnuluj();
    EXPECT_EQ(Obroty(10), obroty);
    EXPECT_EQ(Stan(1), "8.00");
    EXPECT_EQ(Stan(2), "9.00");
    EXPECT_EQ(Naglowek(10), "30.00|36.90");
    EXPECT_EQ(PozycjeRejestru(10), (std::vector<std::string>{"A|30.00|6.90"}));
    EXPECT_EQ(Wartosc("SELECT COUNT(*) FROM SPECYFIKACJAFAKTURY WHERE DOKUMENT = 10").AsInteger(), 2);
    // The next save goes through with what the warehouse holds.
    Linia(m, 2, "2");
    EXPECT_EQ(Obroty(10), (std::vector<std::string>{"30|WZ|-|XXX|1:2.00:4.00", "31|WZ|-|XXX|2:1.00:2.00",
                                                    "31|WZ|-|XXX|2:2.00:4.00"}));
    EXPECT_EQ(Stan(2), "7.00");
    EXPECT_EQ(PozycjeRejestru(10), (std::vector<std::string>{"A|50.00|11.50"}));
}

// Bound to the invoice's accounting module and definition, the warehouse
// documents module is handed the same module: the invoice's issue posts
// into the invoice's own document (here its gross on sales of goods).
// Unbound, the warehouse holds no accounting module again; one it holds
// already is kept.
TEST_F(RuchMagazynu, TheInvoicesStockDocumentPostsIntoTheInvoicesDocument)
{
    for (const char* w : {"1, 'P', 'S', '', 'Plan', NULL", "24, 'K', 'S', '732', 'Sprzedaż leków', 1"})
        Exec(std::string("INSERT INTO SKLADNIKIKONT (KLUCZ, TYP, RODZAJ, SYMBOL, NAZWA, NADRZEDNY, ROK) VALUES (") + w +
             ", 2026)");
    Exec("INSERT INTO POZDEFINICJIDOKKSIEGOWYCH (KLUCZ, DEFINICJA, ROK, LP, IDENT, OPERACJA, KLUCZE, STRONA, DANE) "
         "VALUES (1, 1, 2026, 1, 'A', 'Ksg', ';000024;', 'M', ?)",
         {Variant(std::string("[Dekretacja]\nKwota=_D-"))});
    Dokument(10, kSprzedaz, "F", "1");
    auto& m = OtworzZMagazynem(kSprzedaz, 10);
    TdmDokumentyMagazynowe& dm = magazyn_->dmDokumentyMagazynowe();
    EXPECT_EQ(dm.dmDokumentyKsiegowe, nullptr);
    TOpisDefDokksiegowego opis(TZrodloDefinicji{*system_}, kSprzedaz, kRokSprzedazy);
    m.SetOpisDefDokksiegowego(&opis);
    ASSERT_NE(dm.dmDokumentyKsiegowe, nullptr);
    EXPECT_EQ(dm.dmDokumentyKsiegowe->DefinitionKey(), kSprzedaz);
    Linia(m, 1, "2");
    system_->RunTransaction([&] { dm.DekretujDokumentObrotu(); });
    EXPECT_EQ(Rows(db_->Db(), "SELECT D.KLUCZ, P.LPDEFINICJI, P.KLUCZE, P.WINIEN, P.MA FROM POZDOKUMENTOWKSIEGOWYCH P "
                              "JOIN DOKUMENTYKSIEGOWE D ON D.KLUCZ = P.DOKUMENT ORDER BY P.LP"),
              (std::vector<std::string>{"10|1|;000024;|0.00|4.00"}));
    m.SetobjMagazynu(nullptr);
    EXPECT_EQ(dm.dmDokumentyKsiegowe, nullptr);
    // A warehouse that holds an accounting module of its own keeps it.
    TKsiegowaniaMagazynu wlasne(*modul_, opis);
    dm.dmDokumentyKsiegowe = &wlasne;
    m.SetobjMagazynu(magazyn_.get());
    EXPECT_EQ(dm.dmDokumentyKsiegowe, &wlasne);
    m.SetobjMagazynu(nullptr);
    EXPECT_EQ(dm.dmDokumentyKsiegowe, &wlasne);
    dm.dmDokumentyKsiegowe = nullptr;
}

// The whole invoice deleted: its lines one by one from the first, each
// taking its stock back, then the header with its VAT register.
TEST_F(RuchMagazynu, AnInvoiceIsDeletedLinesFirstAndItsStockDocumentsGo)
{
    Dokument(10, kSprzedaz, "F", "1");
    auto& m = OtworzZMagazynem(kSprzedaz, 10);
    Linia(m, 1, "2");
    Linia(m, 1, "3");
    Linia(m, 2, "4");
    ASSERT_EQ(Obroty(10).size(), 3u);
    ASSERT_EQ(PozycjeRejestru(10).size(), 1u);
    std::vector<std::string> kolejnosc;
    m.FakturaUsun([&] {
        kolejnosc.push_back(S().FieldByName("LP").AsString() + ":" +
                            Wartosc("SELECT COUNT(*) FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = 10").AsString());
    });
    EXPECT_EQ(kolejnosc, (std::vector<std::string>{"1:1", "2:1", "3:1"}));
    EXPECT_EQ(Wartosc("SELECT COUNT(*) FROM SPECYFIKACJAFAKTURY WHERE DOKUMENT = 10").AsInteger(), 0);
    EXPECT_EQ(Wartosc("SELECT COUNT(*) FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = 10").AsInteger(), 0);
    EXPECT_EQ(Obroty(10), std::vector<std::string>{});
    EXPECT_EQ(PozycjeRejestru(10), std::vector<std::string>{});
    EXPECT_EQ(Stan(1), "10.00");
    EXPECT_EQ(Stan(2), "10.00");
    EXPECT_FALSE(S().Active());
}

// A refusal on the second line or on the header leaves the lines already
// deleted, their stock documents and the header as they were, in the
// database and in the modules.
TEST_F(RuchMagazynu, AFailedInvoiceDeleteLeavesEverything)
{
    Exec("CREATE EXCEPTION TEST_ODMOWA 'Odmowa testu'");
    struct Przypadek {
        const char* opis;
        const char* wyzwalacz;
    } const przypadki[] = {
        {"the second line", "CREATE TRIGGER TEST_ODMOWA FOR SPECYFIKACJAFAKTURY BEFORE DELETE AS BEGIN "
                            "IF (OLD.LP = 2) THEN EXCEPTION TEST_ODMOWA; END"},
        {"the header", "CREATE TRIGGER TEST_ODMOWA FOR DOKUMENTYKSIEGOWE BEFORE DELETE AS BEGIN "
                       "EXCEPTION TEST_ODMOWA; END"},
    };
    int dokument = 10;
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Dokument(dokument, kSprzedaz, "F", std::to_string(dokument));
        auto& m = OtworzZMagazynem(kSprzedaz, dokument);
        Linia(m, 1, "2");
        Linia(m, 1, "3");
        Linia(m, 2, "4");
        const std::vector<std::string> obroty = Obroty(dokument), rejestr = PozycjeRejestru(dokument);
        const std::string naglowek = Naglowek(dokument), stan1 = Stan(1), stan2 = Stan(2);
        Exec(p.wyzwalacz);
        const std::string blad = Raised([&] { m.FakturaUsun({}); });
        EXPECT_NE(blad.find("Odmowa testu"), std::string::npos) << blad;
        EXPECT_EQ(Wartosc("SELECT COUNT(*) FROM SPECYFIKACJAFAKTURY WHERE DOKUMENT = ?", {Variant(dokument)})
                      .AsInteger(),
                  3);
        EXPECT_EQ(Obroty(dokument), obroty);
        EXPECT_EQ(PozycjeRejestru(dokument), rejestr);
        EXPECT_EQ(Naglowek(dokument), naglowek);
        EXPECT_EQ(Stan(1), stan1);
        EXPECT_EQ(Stan(2), stan2);
        // The modules show the invoice again, usable.
        EXPECT_EQ(S().RecordCount(), 3);
        EXPECT_EQ(FieldInt(modul_->DokumentyKsiegowe, "KLUCZ"), dokument);
        EXPECT_EQ(modul_->DokumentyKsiegowe.State(), TDataSetState::dsBrowse);
        Exec("DROP TRIGGER TEST_ODMOWA");
        ++dokument;
    }
}
