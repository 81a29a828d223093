// The posting of an invoice through its module on a database made by the
// updater's scripts, with a small chart and a definition of five lines
// (the gross on the firm's receivable, the net on sales, the VAT, and the
// amount paid on cash against the receivable): a saved line books its
// difference from the snapshot, a deleted line takes its bookings back,
// the whole document is posted again with the header's amounts keeping
// their sign, and a failed posting takes back the line, the header, its
// VAT data and the booking lines together.
#include "support/BazaSprzedazy.h"

#include "OpisyDefinicji.h"
#include "support/SchemaCatalogue.h"

#include <tuple>

#include <gtest/gtest.h>

using namespace qel;
using namespace qel::test;

namespace {

class DekretacjaDokumentu : public BazaSprzedazy {
protected:
    void SetUp() override
    {
        BazaSprzedazy::SetUp();
        PlanKontDekretacji({{";000010;", "", "W", "Kwota=Z_"}, {";000011;000012;", "K", "M", "Kwota=Z_"}});
        Dokument(10, kSprzedaz, "F", "1");
        Exec("UPDATE DOKUMENTYKSIEGOWE SET TYPDOTYCZY = 'K', FIRMA = 5, ZAPLATA = 50 WHERE KLUCZ = 10");
    }
    // The module of Otworz over the definition held by the test.
    TdmSprzedazZakupy& OtworzZDefinicja()
    {
        auto& m = Otworz(kSprzedaz, 10);
        opis_ = std::make_unique<TOpisDefDokksiegowego>(TZrodloDefinicji{*system_}, kSprzedaz, kRokSprzedazy);
        modul_->UstawObiektyModulu(opis_.get(), roczne_.get());
        modul_->SetKluczDokumentu(10);
        m.SetOpisDefDokksiegowego(opis_.get());
        m.SpecyfikacjaFakturyOtworz(10, false);
        return m;
    }
    // The stored booking lines: LP, LPDEFINICJI, KLUCZE, TYPDOTYCZY,
    // DOTYCZY, WINIEN, MA; then the header's WINIEN, MA, NETTO, VAT, RAZEM.
    std::vector<std::string> Ksiegowania()
    {
        std::vector<std::string> w = Rows(db_->Db(), "SELECT LP, LPDEFINICJI, KLUCZE, TYPDOTYCZY, DOTYCZY, WINIEN, MA "
                                                     "FROM POZDOKUMENTOWKSIEGOWYCH WHERE DOKUMENT = 10 ORDER BY LP");
        for (const std::string& n :
             Rows(db_->Db(), "SELECT WINIEN, MA, NETTO, VAT, RAZEM FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = 10"))
            w.push_back("= " + n);
        return w;
    }
    void NowaLinia(TdmSprzedazZakupy& m, double cena)
    {
        m.NowaPozSpecyfikacji(0, false);
        S().FieldByName("TYPVAT").SetAsString("A");
        S().FieldByName("ILOSC").SetAsFloat(1);
        S().FieldByName("CENA").SetAsFloat(cena);
        m.SpecyfikacjaFakturyZapiszIDekretuj(slownik_);
    }

    std::unique_ptr<TOpisDefDokksiegowego> opis_;
    TdmSprzedazZakupy::TSlownikCennika slownik_;
};

} // namespace

TEST_F(DekretacjaDokumentu, ALineSavedEditedAndDeletedBooksItsDifference)
{
    auto& m = OtworzZDefinicja();
    NowaLinia(m, 100);
    EXPECT_EQ(Ksiegowania(), (std::vector<std::string>{"1|1|;000011;000012;|K|5|123.00|0.00",
                                                       "2|2|;000023;||0|0.00|100.00", "3|3|;000030;||0|0.00|23.00",
                                                       "= 123.00|123.00|100.00|23.00|123.00"}));
    // Edited to 200: the difference is added to the same lines.
    S().Edit();
    S().FieldByName("CENA").SetAsFloat(200);
    m.SpecyfikacjaFakturyZapiszIDekretuj(slownik_);
    EXPECT_EQ(Ksiegowania(), (std::vector<std::string>{"1|1|;000011;000012;|K|5|246.00|0.00",
                                                       "2|2|;000023;||0|0.00|200.00", "3|3|;000030;||0|0.00|46.00",
                                                       "= 246.00|246.00|200.00|46.00|246.00"}));
    // A second line, then the whole document posted again: the lines of
    // the definition are made anew, the header's first (its amount paid on
    // cash against the receivable), numbered past the ones they replace.
    NowaLinia(m, 10);
    system_->RunTransaction([&] { m.DekretacjaDokumentu(slownik_); });
    EXPECT_EQ(Ksiegowania(), (std::vector<std::string>{
                                 "4|4|;000010;||0|50.00|0.00", "5|5|;000011;000012;|K|5|0.00|50.00",
                                 "6|1|;000011;000012;|K|5|258.30|0.00", "7|2|;000023;||0|0.00|210.00",
                                 "8|3|;000030;||0|0.00|48.30", "= 308.30|308.30|210.00|48.30|258.30"}));
    // The first line deleted: its bookings are taken back, the lines
    // renumbered.
    S().First();
    m.SpecyfikacjaFakturyUsunIDekretuj(slownik_);
    EXPECT_EQ(Ksiegowania(), (std::vector<std::string>{
                                 "1|4|;000010;||0|50.00|0.00", "2|5|;000011;000012;|K|5|0.00|50.00",
                                 "3|1|;000011;000012;|K|5|12.30|0.00", "4|2|;000023;||0|0.00|10.00",
                                 "5|3|;000030;||0|0.00|2.30", "= 62.30|62.30|10.00|2.30|12.30"}));
    EXPECT_EQ(Wartosc("SELECT COUNT(*) FROM SPECYFIKACJAFAKTURY WHERE DOKUMENT = 10").AsInteger(), 1);
}

// A correction's repeated-original line books negative; the header's
// amounts keep their sign although that line is current while the header
// is posted.
TEST_F(DekretacjaDokumentu, TheHeaderKeepsItsSignBesideARepeatedOriginalLine)
{
    Linia(10, 1, 100, 23, 123, 1, ", TYPVAT", {Variant("A")});
    auto& m = OtworzZDefinicja();
    S().First();
    ASSERT_EQ(FieldInt(S(), "LPORYGINALU"), 1);
    system_->RunTransaction([&] { m.DekretacjaDokumentu(slownik_); });
    // (The stored header carries no totals of its own.)
    EXPECT_EQ(Ksiegowania(), (std::vector<std::string>{
                                 "1|4|;000010;||0|50.00|0.00", "2|5|;000011;000012;|K|5|0.00|50.00",
                                 "3|1|;000011;000012;|K|5|-123.00|0.00", "4|2|;000023;||0|0.00|-100.00",
                                 "5|3|;000030;||0|0.00|-23.00", "= -73.00|-73.00|-|-|-"}));
}

TEST_F(DekretacjaDokumentu, AFailedPostingTakesBackTheLineTheHeaderAndTheBookings)
{
    auto& m = OtworzZDefinicja();
    NowaLinia(m, 100);
    const std::vector<std::string> przed = Ksiegowania();
    Exec("CREATE EXCEPTION TEST_ODMOWA 'Odmowa testu'");
    Exec("CREATE TRIGGER TEST_KSIEGOWANIE FOR POZDOKUMENTOWKSIEGOWYCH BEFORE UPDATE AS BEGIN "
         "IF (NEW.MA = 300) THEN EXCEPTION TEST_ODMOWA; END");
    S().Edit();
    S().FieldByName("CENA").SetAsFloat(300);
    EXPECT_NE(Raised([&] { m.SpecyfikacjaFakturyZapiszIDekretuj(slownik_); }).find("Odmowa testu"),
              std::string::npos);
    EXPECT_EQ(Ksiegowania(), przed);
    EXPECT_EQ(FieldDecimal(modul_->DokumentyKsiegowe, "NETTO").ToString(), "100.00");
    // The line keeps what was typed; saved at 200 it books from the stored state.
    EXPECT_EQ(S().State(), TDataSetState::dsEdit);
    EXPECT_EQ(FieldDecimal(S(), "CENA", 4).ToString(), "300.0000");
    S().FieldByName("CENA").SetAsFloat(200);
    m.SpecyfikacjaFakturyZapiszIDekretuj(slownik_);
    EXPECT_EQ(Ksiegowania(), (std::vector<std::string>{"1|1|;000011;000012;|K|5|246.00|0.00",
                                                       "2|2|;000023;||0|0.00|200.00", "3|3|;000030;||0|0.00|46.00",
                                                       "= 246.00|246.00|200.00|46.00|246.00"}));
}

// A "KEM" line weighs the net by the month's quantities of an auxiliary
// record entered per unit: units 3 and 4 share it 2 : 1 on their accounts
// under 550, unit 5 without quantity and the month before take nothing.
TEST_F(DekretacjaDokumentu, AMonthlySplitByTheUnitsOfAnAuxiliaryRecord)
{
    for (const char* w : {"18, 'K', 'S', '550', 'Koszty jednostek', 1, 'W', NULL",
                          "19, 'K', 'M', '03', 'Apteka', 18, NULL, 3", "24, 'K', 'M', '04', 'Przychodnia', 18, NULL, 4"})
        Exec(std::string("INSERT INTO SKLADNIKIKONT (KLUCZ, TYP, RODZAJ, SYMBOL, NAZWA, NADRZEDNY, BILANS, "
                         "DOTYCZY, ROK) VALUES (") +
             w + ", 2026)");
    for (const char* sql : {"INSERT INTO ZAKLADY (KLUCZ, NAZWA, NADRZEDNY) VALUES (3, 'Apteka', 0)",
                            "INSERT INTO ZAKLADY (KLUCZ, NAZWA, NADRZEDNY) VALUES (4, 'Przychodnia', 0)",
                            "INSERT INTO ZAKLADY (KLUCZ, NAZWA, NADRZEDNY) VALUES (5, 'Gabinet', 0)",
                            "INSERT INTO DEFEWIDENCJIPOMOCNICZEJ (IDENT, TYP, POBIERANIE) VALUES ('POW', 'M', 'E')"})
        Exec(sql);
    int klucz = 0;
    for (const auto& [zaklad, miesiac, ilosc] :
         std::vector<std::tuple<int, int, double>>{{3, 3, 2}, {4, 3, 1}, {5, 3, 0}, {4, 2, 7}})
        Exec("INSERT INTO EWIDENCJAPOMOCNICZA (KLUCZ, IDENT, ZAKLAD, ROK, MIESIAC, ILOSC) VALUES (?, 'POW', ?, 2026, ?, ?)",
             {Variant(++klucz), Variant(zaklad), Variant(miesiac), Variant(ilosc)});
    Exec("DELETE FROM POZDEFINICJIDOKKSIEGOWYCH");
    Exec("INSERT INTO POZDEFINICJIDOKKSIEGOWYCH (KLUCZ, DEFINICJA, ROK, LP, IDENT, OPERACJA, SZABLON, STRONA, DANE) "
         "VALUES (1, 1, 2026, 1, 'A', 'KEM', ?, 'W', ?)",
         {Variant(std::string("550-?") + "?"), Variant(std::string("[Dekretacja]\nKwota=N_\nEwidencjaPomocnicza=POW"))});
    // The year's chart read again with the accounts of the units.
    roczne_ = std::make_unique<TRoczneDaneFinansowe>(*system_, 0, kRokSprzedazy, nullptr);
    auto& m = OtworzZDefinicja();
    NowaLinia(m, 90);
    EXPECT_EQ(Ksiegowania(), (std::vector<std::string>{"1|1|;000018;000019;|M|3|60.00|0.00",
                                                       "2|1|;000018;000024;|M|4|30.00|0.00",
                                                       "= 90.00|0.00|90.00|20.70|110.70"}));
}
