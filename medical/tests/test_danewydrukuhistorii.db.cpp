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
#include "dSwiadczeniaPacjenta.h"
#include "QelFirebird.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

using namespace qel;

namespace {

// Fixture holding one stay with two visits, five kinds of situation among its orders, and a
// history module already opened on the patient's visits. The tests differ only in which visit they
// move to and what they ask the module to prepare.
class WydrukHistoriiDane : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because the inserts below and the module built from
        // system_ both depend on what it creates.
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
        // Visit 2 has neither diagnoses nor DANE text, so whatever recommendation lines it yields
        // can only come from orders.
        Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, WIZYTA, PACJENT, ZAKLAD, ROK, NUMER, PRZ_DATA) VALUES "
             "(101, 10, 2, 1, 3, 2026, 2, TIMESTAMP '2026-05-11 09:00')");
        Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, MKPM, TYP) VALUES (50, 'RTG klatki piersiowej', '87.44', 'G')");
        Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, MKPM, TYP) VALUES (51, 'USG jamy brzusznej', '88.76', 'G')");
        // Inserts one order of stay 10. A wizyta of 0 is stored as NULL, meaning an order tied to
        // the stay but to no visit. WYK_ZAKLAD is fixed at 4, which is why the expected headings
        // name "Pracownia RTG".
        auto zlecenie = [&](int klucz, const char* typ, int wizyta, const Variant& kontynuacja, const char* uwagi,
                            const std::string& dane) {
            Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, STAN, POBYT, ZAKLAD, WIZYTA, WYK_ZAKLAD, KONTYNUACJA, "
                 "UWAGI, DANE, DATA, NA_KIEDY) VALUES (?, 1, ?, 'D', 10, 3, ?, 4, ?, ?, ?, TIMESTAMP '2026-05-04 "
                 "09:10', TIMESTAMP '2026-05-04 09:10')",
                 {Variant(klucz), Variant(typ), wizyta ? Variant(wizyta) : Variant(), kontynuacja, Variant(uwagi),
                  Variant(dane)});
        };
        // The two filled codes are resolved through the parameter sections set further down: 1010
        // becomes "Poradnia laryngologiczna" and 4000 "Oddział chorób wewnętrznych", joined by a
        // comma in one line. The empty Dgn_poradnia_kod must add neither a name nor a stray
        // separator.
        zlecenie(200, "S", 1, Variant(), "na cito",
                 "[Skierowanie]\r\nSpc_poradnia_kod=1010\r\nDgn_poradnia_kod=\r\nSzp_oddzial_kod=4000\r\n");
        // An order without a visit number is expected under both visits of the stay, and with
        // empty remarks it gives its heading line alone.
        zlecenie(201, "B", 0, Variant(), "", "");
        zlecenie(202, "G", 1, Variant(), "", "");
        // Orders 203 and 204 share KONTYNUACJA 203, the first pointing at itself. Only "seria" may
        // be printed; "seria dalej" belongs to the same series and must not appear.
        zlecenie(203, "A", 1, Variant(203), "seria", "");
        zlecenie(204, "A", 1, Variant(203), "seria dalej", "");
        zlecenie(205, "B", 2, Variant(), "innej wizyty", "");
        // POZYCJA sets the order of the procedure lines, each printed as "- ", the MKPM code and
        // the name, for example "- 87.44 RTG klatki piersiowej".
        Exec("INSERT INTO PROCEDURY_ZLECENIA (ZLECENIE, POZYCJA, PROCEDURA) VALUES (202, 1, 50)");
        Exec("INSERT INTO PROCEDURY_ZLECENIA (ZLECENIE, POZYCJA, PROCEDURA) VALUES (202, 2, 51)");
        parametry_.SetParamText("[PoradnieSpecjalistyczne]\n1010=Poradnia laryngologiczna\n"
                                "[OddzialySzpitalne]\n4000=Oddział chorób wewnętrznych\n");
        KontekstWydrukuHistorii k;
        // The context carries only a pointer, so parametry_ must live as long as the module. It is
        // declared before dm_ and is therefore destroyed after it.
        k.Params = &parametry_;
        dm_ = std::make_unique<TdmWydrukHistorii>(*system_, k);
        TQelOpenDataObject w;
        w.FieldByName("pacjent").SetAsInteger(1);
        w.FieldByName("zaklad").SetAsInteger(3);
        // The range from 0 to the start of 2027 takes in both visits of May 2026, so that either
        // can be located later.
        w.FieldByName("HistoriaOd").SetAsDateTime(0);
        w.FieldByName("HistoriaDo").SetAsDateTime(EncodeDate(2027, 1, 1));
        dm_->dmRuchPrzychodni().RuchPrzychodniOtworz(w, true);
    }
    // Drops the module while parametry_ and the inherited system_, which it was built from, still
    // exist.
    void TearDown() override { dm_.reset(); }

    // Collects one field from every row in dataset order, so comparing the result checks order as
    // well as content. It moves the cursor and leaves the dataset at its end; an empty dataset
    // gives an empty vector.
    std::vector<std::string> Wiersze(TQelClientDataSet& ds, const char* pole)
    {
        std::vector<std::string> out;
        for (ds.First(); !ds.Eof(); ds.Next())
            out.push_back(ds.FieldByName(pole).AsString());
        return out;
    }
    // Makes the visit with this ID_NFZ the current record. PrzygotujWizyte receives no visit key
    // and works on the current record, so this call must come first; it returns false when the
    // visit is not among the opened rows.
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
    // CHOROBAZAS1 comes first and CHOROBAWSP1 last; the CHOROBAZAS2 value made of spaces counts as
    // empty and leaves no row between them.
    EXPECT_EQ(kody, (std::vector<std::string>{"J06", "I10"}));
    // The visit's own DANE text leads, followed by orders 200, 201, 202 and 203 in key order. Each
    // order opens with a heading, then come its procedures or remarks. The repeated heading is
    // correct: 201, 202 and 203 each bring their own.
    EXPECT_EQ(Wiersze(dm_->ZaleceniaHistorii, "Opis"),
              (std::vector<std::string>{
                  "Dużo pić",
                  "Skierowanie : Poradnia laryngologiczna, Oddział chorób wewnętrznych", "na cito",
                  "Skierowanie do : Pracownia RTG",
                  "Skierowanie do : Pracownia RTG", "- 87.44 RTG klatki piersiowej", "- 88.76 USG jamy brzusznej",
                  "Skierowanie do : Pracownia RTG", "seria"}));
}

// The visit's NFZ services are read with it: its own, not another visit's.
TEST_F(WydrukHistoriiDane, AVisitBringsItsOwnNfzServices)
{
    Exec("INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA) VALUES (1, 1, 10, 3, 1)");
    Exec("INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA) VALUES (2, 1, 10, 3, 2)");
    ASSERT_TRUE(NaWizyte(100));
    ASSERT_TRUE(dm_->PrzygotujWizyte("HCH", false, 0, 0, 1));
    EXPECT_EQ(Wiersze(dm_->dmSwiadczeniaPacjenta().SwiadczeniaPacjenta, "KLUCZ"), std::vector<std::string>{"1"});
    ASSERT_TRUE(NaWizyte(101));
    ASSERT_TRUE(dm_->PrzygotujWizyte("HCH", false, 0, 0, 1));
    // Preparing the second visit replaces the services of the first; if rows were added to the old
    // ones, this would read "1" and "2".
    EXPECT_EQ(Wiersze(dm_->dmSwiadczeniaPacjenta().SwiadczeniaPacjenta, "KLUCZ"), std::vector<std::string>{"2"});
}

TEST_F(WydrukHistoriiDane, AVisitIsPreparedOncePerNfzKeyUntilItIsForgottenOrLeft)
{
    ASSERT_TRUE(NaWizyte(100));
    EXPECT_TRUE(dm_->PrzygotujWizyte("HCH", false, 0, 0, 1));
    // A repeat on the same visit returns false and does no work, which the counter still standing
    // at 1 confirms.
    EXPECT_FALSE(dm_->PrzygotujWizyte("HCH", false, 0, 0, 1));
    EXPECT_EQ(dm_->LiczbaPrzygotowan(), 1);
    ASSERT_TRUE(NaWizyte(101));
    EXPECT_TRUE(dm_->PrzygotujWizyte("HCH", false, 0, 0, 1));
    // The first heading is order 201, which has no visit number; the second heading and the remark
    // are order 205. Nothing of visit 1 remains.
    EXPECT_EQ(Wiersze(dm_->ZaleceniaHistorii, "Opis"),
              (std::vector<std::string>{"Skierowanie do : Pracownia RTG", "Skierowanie do : Pracownia RTG",
                                        "innej wizyty"}));
    // Only the last prepared visit is remembered, so coming back to 100 after 101 prepares it
    // again.
    ASSERT_TRUE(NaWizyte(100));
    EXPECT_TRUE(dm_->PrzygotujWizyte("HCH", false, 0, 0, 1));
    dm_->ZapomnijWizyte();
    EXPECT_TRUE(dm_->PrzygotujWizyte("HCH", false, 0, 0, 1));
    // Four calls did the work: visit 100, visit 101, visit 100 on return, and visit 100 once more
    // after being forgotten. The refused repeat is not counted.
    EXPECT_EQ(dm_->LiczbaPrzygotowan(), 4);
    // The referring doctor's information needs the diagnoses only.
    dm_->ZapomnijWizyte();
    // Clears the lines left by the previous preparation, so that a count of 0 below shows the
    // "LKR" call added none.
    dm_->ZaleceniaHistorii.EmptyDataSet();
    EXPECT_TRUE(dm_->PrzygotujWizyte("LKR", false, 0, 0, 1));
    EXPECT_EQ(dm_->RozpoznaniaHistorii.RecordCount(), 2);
    EXPECT_EQ(dm_->ZaleceniaHistorii.RecordCount(), 0);
}

// Writes the low 32 bits of v in little-endian order, as bitmap headers need. Going through an
// unsigned type keeps the shift well defined for negative values: -3 becomes FD FF FF FF. The four
// bytes from at must already exist in d.
void Put32(std::string& d, std::size_t at, std::int64_t v)
{
    for (int i = 0; i < 4; ++i)
        d[at + static_cast<std::size_t>(i)] = static_cast<char>((static_cast<std::uint64_t>(v) >> (8 * i)) & 0xFF);
}
// A 24-bit 2 x |height| bitmap whose rows are filled with their number from the top.
std::string Bitmapa(int height, std::size_t obetnij = 0)
{
    const int rows = height < 0 ? -height : height;
    // Two 24-bit pixels take 6 bytes, and bitmap rows are padded to a multiple of 4, hence 8 per
    // row. After 54 header bytes, a height of 3 gives 78 bytes in all.
    std::string d(54 + static_cast<std::size_t>(8 * rows), '\0');
    d[0] = 'B';
    d[1] = 'M';
    Put32(d, 2, static_cast<std::int64_t>(d.size()));
    Put32(d, 10, 54);
    Put32(d, 14, 40);
    Put32(d, 18, 2);
    // The sign is kept in the header: a negative height marks rows stored from the top down, a
    // positive one from the bottom up.
    Put32(d, 22, height);
    d[26] = 1;
    d[28] = 24;
    // Numbers follow the order of storage, whatever the sign of height: the first stored row holds
    // 1. Padding bytes stay zero.
    for (int r = 0; r < rows; ++r)
        for (int b = 0; b < 6; ++b)
            d[54 + static_cast<std::size_t>(8 * r + b)] = static_cast<char>(r + 1);
    // Cutting comes after the header is written, so the header still states the full size. With
    // obetnij 5, 73 bytes remain where 78 are declared. The value must not exceed the size, since
    // the subtraction is unsigned.
    d.resize(d.size() - obetnij);
    return d;
}
std::string Zapisz(const std::string& dane)
{
    const std::string plik = ::testing::TempDir() + "zalacznik.bmp";
    // The temporary stream closes at the end of this statement, so the content is on disk before
    // the path is returned. Binary mode prevents newline translation, and every call overwrites
    // the same file.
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
        // Rows from earlier cases stay in the dataset, so the newest is read from the end.
        dm_->Zalaczniki.Last();
        std::string zapisane = dm_->Zalaczniki.FieldByName("Grafika").AsString();
        // A turned bitmap cannot be compared whole with Bitmapa(3), because both builders number
        // rows in storage order 1, 2, 3 while turning gives 3, 2, 1. So the height field is
        // checked, then the first stored row at 54 and the third at 54 + 2 * 8 = 70.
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

namespace {

// The history's pictures come from the visit's folder documents and from the
// parts attached to the visit's examination record (by the record's key),
// each of those with its own description; other kinds and other records'
// parts are left out.
TEST(WydrukHistoriiZalaczniki, ThePartsOfTheExaminationRecordAreAttachedToo)
{
    test::TempDatabaseOptions m, d;
    m.schema = test::DbSchema::Main;
    d.schema = test::DbSchema::Documents;
    test::TempDatabase main(test::DbTarget::Embedded, m), docs(test::DbTarget::Embedded, d);
    auto exec = [](Connection& c, const std::string& sql, const std::vector<Variant>& params = {}) {
        // Each statement is committed in its own transaction, because Firebird shows uncommitted
        // rows to no other transaction.
        Transaction tr(c);
        ExecuteSql(tr, sql, params);
        tr.Commit();
    };
    exec(main.Db(), "INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (3, 'Poradnia ogólna', 'P')");
    exec(main.Db(), "INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (1, 'Nowak', 'Jan')");
    exec(main.Db(), "INSERT INTO POBYTY (KLUCZ, PACJENT, ZGL_ZAKLAD, ZGL_DATA, RODZAJ) VALUES (10, 1, 3, "
                    "TIMESTAMP '2026-05-04 08:00', 'A')");
    exec(main.Db(), "INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, DATA, TYP, RODZAJ) VALUES "
                    "(700, 1, 10, 3, 1, TIMESTAMP '2026-05-04 09:00', 'B', 'B')");
    // BADANIE 700 links the visit to the HISTORIA record; the document parts below refer to the
    // same key through ORYGINAL.
    exec(main.Db(), "INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, WIZYTA, PACJENT, ZAKLAD, ROK, NUMER, PRZ_DATA, "
                    "BADANIE) VALUES (100, 10, 1, 1, 3, 2026, 1, TIMESTAMP '2026-05-04 09:00', 700)");
    auto czesc = [&](int klucz, int lp, int oryginal, const char* rodzaj, const char* opis, const std::string& dane) {
        exec(docs.Db(), "INSERT INTO DOKUMENTY_TECZKI (KLUCZ, LP, ORYGINAL, ZAWARTOSC, OPIS, DANE, ZIP) "
                        "VALUES (?, ?, ?, ?, ?, ?, 'N')",
             {Variant(klucz), Variant(lp), Variant(oryginal), Variant(std::string(rodzaj)), Variant(std::string(opis)),
              Variant(dane)});
    };
    // Of these three parts only the first qualifies: the second has kind "P", and the third
    // belongs to record 701.
    czesc(900, 1, 700, "B", "Zmiana skórna", Bitmapa(-3));
    czesc(900, 2, 700, "P", "Opis w PDF", "%PDF-1.4");
    czesc(901, 1, 701, "B", "Innego badania", Bitmapa(3));
    TdmSystem system(main.Db(), [] { return nullptr; }, &docs.Db(), [] { return nullptr; });
    TQelParamList parametry;
    KontekstWydrukuHistorii k;
    k.Params = &parametry;
    TdmWydrukHistorii dm(system, k);
    TQelOpenDataObject w;
    w.FieldByName("pacjent").SetAsInteger(1);
    w.FieldByName("zaklad").SetAsInteger(3);
    w.FieldByName("HistoriaOd").SetAsDateTime(0);
    w.FieldByName("HistoriaDo").SetAsDateTime(EncodeDate(2027, 1, 1));
    dm.dmRuchPrzychodni().RuchPrzychodniOtworz(w, true);
    ASSERT_TRUE(dm.dmRuchPrzychodni().RuchPrzychodni.Locate("ID_NFZ", {Variant(100)}));
    ASSERT_TRUE(dm.PrzygotujWizyte("HCH", false, 0, 0, 1));
    ASSERT_EQ(dm.Zalaczniki.RecordCount(), 1);
    dm.Zalaczniki.First();
    EXPECT_EQ(dm.Zalaczniki.FieldByName("Opis").AsString(), "Zmiana skórna");
    EXPECT_EQ(dm.Zalaczniki.FieldByName("Lp").AsInteger(), 1);
    const std::string zapisane = dm.Zalaczniki.FieldByName("Grafika").AsString();
    EXPECT_EQ(zapisane.substr(22, 4), Bitmapa(3).substr(22, 4)) << "stored bottom-up like every bitmap";
}

} // namespace
