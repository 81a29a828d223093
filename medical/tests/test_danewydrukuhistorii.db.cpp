// The medical-history printout's data on a database made by the updater's
// scripts: one visit prepared into the diagnoses and recommendations (the
// lines of each kind of order, a continued series once, another visit's
// order left out), a visit prepared once per ID_NFZ, and picture
// attachments with top-down bitmaps turned bottom-up.
#include "dWydrukHistorii.h"

#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "dRuchPrzychodni.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

using namespace qel;

namespace {

class WydrukHistoriiDane : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (3, 'Poradnia ogólna', 'P')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (4, 'Pracownia RTG', 'P')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (1, 'Nowak', 'Jan')");
        Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, ZGL_ZAKLAD, ZGL_DATA, RODZAJ) VALUES (10, 1, 3, "
             "TIMESTAMP '2026-05-04 08:00', 'A')");
        // Visit 1: a code without a description, a description without a
        // code, a blank pair between them; visit 2 of the same stay.
        Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, WIZYTA, PACJENT, ZAKLAD, ROK, NUMER, PRZ_DATA, CHOROBAZAS1, "
             "CHOROBAZAS2, CHOROBAWSP1, DANE) VALUES (100, 10, 1, 1, 3, 2026, 1, TIMESTAMP '2026-05-04 09:00', "
             "'J06', '  ', 'I10', ?)",
             {Variant(std::string("[Inne.Zalecenia]\r\nDużo pić\r\n"))});
        Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, WIZYTA, PACJENT, ZAKLAD, ROK, NUMER, PRZ_DATA) VALUES "
             "(101, 10, 2, 1, 3, 2026, 2, TIMESTAMP '2026-05-11 09:00')");
        Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, MKPM, TYP) VALUES (50, 'RTG klatki piersiowej', '87.44', 'G')");
        Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, MKPM, TYP) VALUES (51, 'USG jamy brzusznej', '88.76', 'G')");
        auto zlecenie = [&](int klucz, const char* typ, int wizyta, const Variant& kontynuacja, const char* uwagi,
                            const std::string& dane) {
            Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, STAN, POBYT, ZAKLAD, WIZYTA, WYK_ZAKLAD, KONTYNUACJA, "
                 "UWAGI, DANE, DATA, NA_KIEDY) VALUES (?, 1, ?, 'D', 10, 3, ?, 4, ?, ?, ?, TIMESTAMP '2026-05-04 "
                 "09:10', TIMESTAMP '2026-05-04 09:10')",
                 {Variant(klucz), Variant(typ), wizyta ? Variant(wizyta) : Variant(), kontynuacja, Variant(uwagi),
                  Variant(dane)});
        };
        zlecenie(200, "S", 1, Variant(), "na cito",
                 "[Skierowanie]\r\nSpc_poradnia_kod=1010\r\nDgn_poradnia_kod=\r\nSzp_oddzial_kod=4000\r\n");
        zlecenie(201, "B", 0, Variant(), "", "");
        zlecenie(202, "G", 1, Variant(), "", "");
        zlecenie(203, "A", 1, Variant(203), "seria", "");
        zlecenie(204, "A", 1, Variant(203), "seria dalej", "");
        zlecenie(205, "B", 2, Variant(), "innej wizyty", "");
        Exec("INSERT INTO PROCEDURY_ZLECENIA (ZLECENIE, POZYCJA, PROCEDURA) VALUES (202, 1, 50)");
        Exec("INSERT INTO PROCEDURY_ZLECENIA (ZLECENIE, POZYCJA, PROCEDURA) VALUES (202, 2, 51)");
        parametry_.SetParamText("[PoradnieSpecjalistyczne]\n1010=Poradnia laryngologiczna\n"
                                "[OddzialySzpitalne]\n4000=Oddział chorób wewnętrznych\n");
        KontekstWydrukuHistorii k;
        k.Params = &parametry_;
        dm_ = std::make_unique<TdmWydrukHistorii>(*system_, k);
        TQelOpenDataObject w;
        w.FieldByName("pacjent").SetAsInteger(1);
        w.FieldByName("zaklad").SetAsInteger(3);
        w.FieldByName("HistoriaOd").SetAsDateTime(0);
        w.FieldByName("HistoriaDo").SetAsDateTime(EncodeDate(2027, 1, 1));
        dm_->dmRuchPrzychodni().RuchPrzychodniOtworz(w, true);
    }
    void TearDown() override { dm_.reset(); }

    std::vector<std::string> Wiersze(TQelClientDataSet& ds, const char* pole)
    {
        std::vector<std::string> out;
        for (ds.First(); !ds.Eof(); ds.Next())
            out.push_back(ds.FieldByName(pole).AsString());
        return out;
    }
    bool NaWizyte(std::int64_t idNfz)
    {
        TQelClientDataSet& rp = dm_->dmRuchPrzychodni().RuchPrzychodni;
        return rp.Locate("ID_NFZ", {Variant(idNfz)});
    }

    TQelParamList parametry_;
    std::unique_ptr<TdmWydrukHistorii> dm_;
};

TEST_F(WydrukHistoriiDane, AVisitGivesItsDiagnosesAndTheRecommendationLinesOfItsOrders)
{
    ASSERT_TRUE(NaWizyte(100));
    ASSERT_TRUE(dm_->PrzygotujWizyte("HCH", false, 0, 0, 1));
    std::vector<std::string> kody = Wiersze(dm_->RozpoznaniaHistorii, "Choroba");
    EXPECT_EQ(kody, (std::vector<std::string>{"J06", "I10"}));
    EXPECT_EQ(Wiersze(dm_->ZaleceniaHistorii, "Opis"),
              (std::vector<std::string>{
                  "Dużo pić",
                  "Skierowanie : Poradnia laryngologiczna, Oddział chorób wewnętrznych", "na cito",
                  "Skierowanie do : Pracownia RTG",
                  "Skierowanie do : Pracownia RTG", "- 87.44 RTG klatki piersiowej", "- 88.76 USG jamy brzusznej",
                  "Skierowanie do : Pracownia RTG", "seria"}));
}

TEST_F(WydrukHistoriiDane, AVisitIsPreparedOncePerNfzKeyUntilItIsForgottenOrLeft)
{
    ASSERT_TRUE(NaWizyte(100));
    EXPECT_TRUE(dm_->PrzygotujWizyte("HCH", false, 0, 0, 1));
    EXPECT_FALSE(dm_->PrzygotujWizyte("HCH", false, 0, 0, 1));
    EXPECT_EQ(dm_->LiczbaPrzygotowan(), 1);
    ASSERT_TRUE(NaWizyte(101));
    EXPECT_TRUE(dm_->PrzygotujWizyte("HCH", false, 0, 0, 1));
    EXPECT_EQ(Wiersze(dm_->ZaleceniaHistorii, "Opis"),
              (std::vector<std::string>{"Skierowanie do : Pracownia RTG", "Skierowanie do : Pracownia RTG",
                                        "innej wizyty"}));
    ASSERT_TRUE(NaWizyte(100));
    EXPECT_TRUE(dm_->PrzygotujWizyte("HCH", false, 0, 0, 1));
    dm_->ZapomnijWizyte();
    EXPECT_TRUE(dm_->PrzygotujWizyte("HCH", false, 0, 0, 1));
    EXPECT_EQ(dm_->LiczbaPrzygotowan(), 4);
    // The referring doctor's information needs the diagnoses only.
    dm_->ZapomnijWizyte();
    dm_->ZaleceniaHistorii.EmptyDataSet();
    EXPECT_TRUE(dm_->PrzygotujWizyte("LKR", false, 0, 0, 1));
    EXPECT_EQ(dm_->RozpoznaniaHistorii.RecordCount(), 2);
    EXPECT_EQ(dm_->ZaleceniaHistorii.RecordCount(), 0);
}

void Put32(std::string& d, std::size_t at, std::int64_t v)
{
    for (int i = 0; i < 4; ++i)
        d[at + static_cast<std::size_t>(i)] = static_cast<char>((static_cast<std::uint64_t>(v) >> (8 * i)) & 0xFF);
}
// A 24-bit 2 x |height| bitmap whose rows are filled with their number from the top.
std::string Bitmapa(int height, std::size_t obetnij = 0)
{
    const int rows = height < 0 ? -height : height;
    std::string d(54 + static_cast<std::size_t>(8 * rows), '\0');
    d[0] = 'B';
    d[1] = 'M';
    Put32(d, 2, static_cast<std::int64_t>(d.size()));
    Put32(d, 10, 54);
    Put32(d, 14, 40);
    Put32(d, 18, 2);
    Put32(d, 22, height);
    d[26] = 1;
    d[28] = 24;
    for (int r = 0; r < rows; ++r)
        for (int b = 0; b < 6; ++b)
            d[54 + static_cast<std::size_t>(8 * r + b)] = static_cast<char>(r + 1);
    d.resize(d.size() - obetnij);
    return d;
}
std::string Zapisz(const std::string& dane)
{
    const std::string plik = ::testing::TempDir() + "zalacznik.bmp";
    std::ofstream(plik, std::ios::binary).write(dane.data(), static_cast<std::streamsize>(dane.size()));
    return plik;
}
bool Istnieje(const std::string& plik)
{
    return static_cast<bool>(std::ifstream(plik));
}

TEST_F(WydrukHistoriiDane, PictureAttachmentsAreStoredBottomUpAndTheirFilesDeleted)
{
    struct Case {
        const char* name;
        std::string dane;
        std::string zapisane;
    } cases[] = {
        {"top-down turned bottom-up", Bitmapa(-3), Bitmapa(3)},
        {"bottom-up kept", Bitmapa(3), Bitmapa(3)},
        {"truncated kept as it is", Bitmapa(-3, 5), Bitmapa(-3, 5)},
        {"not a bitmap kept", std::string("GIF89a..."), std::string("GIF89a...")},
    };
    int lp = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string plik = Zapisz(c.dane);
        dm_->DodajZalacznik(++lp, "B", c.name, plik);
        EXPECT_FALSE(Istnieje(plik));
        dm_->Zalaczniki.Last();
        std::string zapisane = dm_->Zalaczniki.FieldByName("Grafika").AsString();
        if (std::string(c.name) == "top-down turned bottom-up") {
            EXPECT_EQ(zapisane.substr(22, 4), Bitmapa(3).substr(22, 4));
            EXPECT_EQ(zapisane[54], '\3');
            EXPECT_EQ(zapisane[54 + 16], '\1');
        } else {
            EXPECT_EQ(zapisane, c.zapisane);
        }
        EXPECT_EQ(dm_->Zalaczniki.FieldByName("Opis").AsString(), c.name);
    }
    // A file that cannot be read adds nothing.
    const int przed = dm_->Zalaczniki.RecordCount();
    EXPECT_THROW(dm_->DodajZalacznik(9, "B", "brak", ::testing::TempDir() + "nie-ma-takiego.bmp"), Error);
    EXPECT_EQ(dm_->Zalaczniki.RecordCount(), przed);
}

} // namespace
