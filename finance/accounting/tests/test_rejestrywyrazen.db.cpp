// The month's register sums of the register expressions, from the VAT
// register items and from the documents' own VAT data: the selections
// (definitions, settlement kinds, kinds of VAT, declaration rows, approval),
// the deductible share and the VAT to costs, the rate letters "Z" and "Ż",
// the correction rows of a purchase invoice, an empty month kept as zeros,
// and the codes that select the fields.
#include "QelFirebird.h"
#include "QelParamList.h"
#include "QelProgram.h"
#include "RoczneDaneFinansowe.h"
#include "dSystem.h"
#include "dWyrazenia.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace qel;
using qel::test::DbSchema;
using qel::test::DbTarget;
using qel::test::TempDatabase;
using qel::test::TempDatabaseOptions;

namespace {

// Every field of the sums: totals, net without VAT, deductible net,
// deductible and cost VAT, then "letter:net/VAT" of the letters that have
// any.
std::string Sumy(const TDaneRejestrowWyrazenia& d)
{
    std::string s = d.brutto.ToString() + " " + d.netto.ToString() + " " + d.vat.ToString() + " bv " +
                    d.netto_bv.ToString() + " prop " + d.netto_prop.ToString();
    for (const Decimal& x : d.netto_propAC)
        s += "/" + x.ToString();
    s += " odl " + d.vatOdl.ToString();
    for (const Decimal& x : d.vatOdlAC)
        s += "/" + x.ToString();
    s += " ksz " + d.vatKsz.ToString();
    static const char* const litery[] = {"A", "B", "C", "D", "E", "F", "G", "H"};
    for (std::size_t i = 0; i < 8; ++i)
        if (!d.nettoAH[i].IsZero() || !d.vatAH[i].IsZero())
            s += std::string(" ") + litery[i] + ":" + d.nettoAH[i].ToString() + "/" + d.vatAH[i].ToString();
    if (!d.nettoZ.IsZero())
        s += " Z:" + d.nettoZ.ToString();
    if (!d.nettoX.IsZero())
        s += " Ż:" + d.nettoX.ToString();
    return s;
}

class RejestryWyrazen : public ::testing::Test {
protected:
    void SetUp() override
    {
        TempDatabaseOptions options;
        options.schema = DbSchema::Main;
        db_ = std::make_unique<TempDatabase>(DbTarget::Embedded, options);
        system_ = std::make_unique<TdmSystem>(db_->Db(), [] { return nullptr; });
        SetDmSystem(system_.get());
        program_ = std::make_unique<TQelProgram>("DOZODOR", "Dozodor", 17.02, 17.02);
        program_->ProgramVariables().WriteAsString("2026:InneParametry", "ProcVatKoszty", "25");
        dane_ = std::make_unique<TRoczneDaneFinansowe>(*system_, 0, 2026, program_.get());
        w_ = dane_->Wyrazenia();
        ASSERT_NE(w_, nullptr);
    }
    void TearDown() override
    {
        dane_.reset();
        SetDmSystem(nullptr);
    }
    void Exec(const std::string& sql, const std::vector<Variant>& p = {})
    {
        Transaction t(db_->Db());
        ExecuteSql(t, sql, p);
        t.Commit();
    }
    // A document of March's VAT: key, definition, type, approved, settlement
    // kind, net, VAT, gross, cost share and its VAT text.
    void Dokument(int klucz, int definicja, const char* typ, bool zatwierdzony, const char* vatTyp = "",
                  const char* netto = "0", const char* vat = "0", const char* razem = "0",
                  const char* kosztowy = "0", const std::string& dane = "")
    {
        Exec("INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, ROK, MIESIAC, TYP, DEFINICJA, VATROK, VATMIESIAC, ZATWIERDZIL, "
             "VATTYP, NETTO, VAT, RAZEM, VATKOSZTOWY, DANE, WINIEN, MA) VALUES (?, 2026, 3, ?, ?, 2026, 3, ?, ?, ?, "
             "?, ?, ?, ?, 0, 0)",
             {Variant(std::int64_t{klucz}), Variant(std::string(typ)), Variant(std::int64_t{definicja}),
              zatwierdzony ? Variant(std::int64_t{5}) : Variant(), Variant(std::string(vatTyp)),
              Variant(*Decimal::Parse(netto)), Variant(*Decimal::Parse(vat)), Variant(*Decimal::Parse(razem)),
              Variant(*Decimal::Parse(kosztowy)), Variant(dane)});
    }
    // A register item of March: rate letter, settlement kind, kind for the
    // office, declaration row, net, VAT, VAT to costs and gross.
    void Pozycja(int klucz, int rejestr, const char* litera, const char* vatTyp, const char* urzad,
                 const char* wiersz, const char* netto, const char* vat, const char* koszty, const char* brutto)
    {
        Exec("INSERT INTO POZYCJEREJESTRUVAT (KLUCZ, REJESTR, LP, VATROK, VATMIESIAC, TYPVAT, VATTYP, DLAURZEDU, "
             "WIERSZVAT7, NETTO, VAT, VAT_KOSZTY, BRUTTO) VALUES (?, ?, ?, 2026, 3, ?, ?, ?, ?, ?, ?, ?, ?)",
             {Variant(std::int64_t{klucz}), Variant(std::int64_t{rejestr}), Variant(std::int64_t{klucz}), Variant(std::string(litera)),
              Variant(std::string(vatTyp)), Variant(std::string(urzad)),
              *wiersz ? Variant(std::string(wiersz)) : Variant(), Variant(*Decimal::Parse(netto)),
              Variant(*Decimal::Parse(vat)), Variant(*Decimal::Parse(koszty)), Variant(*Decimal::Parse(brutto))});
    }
    void Rejestry()
    {
        Dokument(1, 5, "R", true);
        Dokument(2, 6, "F", false);
        Exec("INSERT INTO REJESTRYVAT (KLUCZ, DOKUMENT) VALUES (1, 1)");
        Exec("INSERT INTO REJESTRYVAT (KLUCZ, DOKUMENT) VALUES (2, 2)");
        Pozycja(1, 1, "A", "P", "FP", "", "100", "23", "9.20", "123");
        Pozycja(2, 1, "B", "O", "FO", "15", "50", "4", "0", "54");
        Pozycja(3, 2, "Z", "S", "FO", "", "30", "0", "0", "30");
        Pozycja(4, 2, "Ż", "S", "ZO", "14", "10", "0", "0", "10");
    }
    std::string Wartosc(const char* kod, const char* rozl = "", const char* rejestry = "")
    {
        static int klucz = 0;
        ++klucz;
        Exec("INSERT INTO WYRAZENIA (KLUCZ, ROK, PODMIOT_FINANSOWY, IDENT, NAZWA, OPERACJA, ZAOKRAGLENIE, "
             "POCZ_OKRESU, KON_OKRESU, ROZL_VAT, REJESTRY) VALUES (?, 2026, 0, ?, ?, ?, 2, 'M3', 'M3', ?, ?)",
             {Variant(std::int64_t{klucz}), Variant("R" + std::to_string(klucz)), Variant(std::string(kod)),
              Variant(std::string(kod)), Variant(std::string(rozl)), Variant(std::string(rejestry))});
        return w_->WartoscWyrazenia(klucz, EncodeDate(2026, 1, 1), EncodeDate(2027, 1, 1), 1, 12, "", 0, 0)
            .ToString();
    }

    std::unique_ptr<TempDatabase> db_;
    std::unique_ptr<TdmSystem> system_;
    std::unique_ptr<TQelProgram> program_;
    std::unique_ptr<TRoczneDaneFinansowe> dane_;
    TdmWyrazenia* w_ = nullptr;
};

} // namespace

// The register items: each selection gives its whole sums.
TEST_F(RejestryWyrazen, TheRegisterItemsBySelection)
{
    Rejestry();
    struct Przypadek {
        const char* rejestry;
        const char* rozl;
        const char* rodzaj;
        const char* wiersz;
        int zatw;
        const char* sumy;
    } const przypadki[] = {
        {"", ";", "R", "", 0,
         "217.00 190.00 27.00 bv 40.00 prop 110.00/60.00/50.00/0.00 odl 17.80/13.80/4.00/0.00 ksz 9.20 "
         "A:100.00/23.00 B:50.00/4.00 Z:30.00 Ż:10.00"},
        {"", "P;O", "R", "", 0,
         "177.00 150.00 27.00 bv 0.00 prop 110.00/60.00/50.00/0.00 odl 17.80/13.80/4.00/0.00 ksz 9.20 "
         "A:100.00/23.00 B:50.00/4.00"},
        {"", "", "N", "", 0,
         "123.00 100.00 23.00 bv 0.00 prop 60.00/60.00/0.00/0.00 odl 13.80/13.80/0.00/0.00 ksz 9.20 A:100.00/23.00"},
        {"", "", "O", "14", 0,
         "40.00 40.00 0.00 bv 40.00 prop 0.00/0.00/0.00/0.00 odl 0.00/0.00/0.00/0.00 ksz 0.00 Z:30.00 Ż:10.00"},
        {"", "", "O", "15", 0,
         "54.00 50.00 4.00 bv 0.00 prop 50.00/0.00/50.00/0.00 odl 4.00/0.00/4.00/0.00 ksz 0.00 B:50.00/4.00"},
        {";6", "", "R", "", 0,
         "40.00 40.00 0.00 bv 40.00 prop 0.00/0.00/0.00/0.00 odl 0.00/0.00/0.00/0.00 ksz 0.00 Z:30.00 Ż:10.00"},
        {"", "", "R", "", 1,
         "177.00 150.00 27.00 bv 0.00 prop 110.00/60.00/50.00/0.00 odl 17.80/13.80/4.00/0.00 ksz 9.20 "
         "A:100.00/23.00 B:50.00/4.00"},
    };
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(Sumy(*w_->RejestrWyrazenia(3, p.rejestry, p.rozl, p.rodzaj, p.wiersz, p.zatw)), p.sumy)
            << p.rejestry << " " << p.rozl << " " << p.rodzaj << " " << p.wiersz << " " << p.zatw;
    // An empty month: zeros, read once in the pass.
    const long przed = w_->OdczytyWyrazen();
    const std::string zera = "0.00 0.00 0.00 bv 0.00 prop 0.00/0.00/0.00/0.00 odl 0.00/0.00/0.00/0.00 ksz 0.00";
    EXPECT_EQ(Sumy(*w_->RejestrWyrazenia(4, "", "", "R", "", 0)), zera);
    EXPECT_EQ(Sumy(*w_->RejestrWyrazenia(4, "", "", "R", "", 0)), zera);
    EXPECT_EQ(w_->OdczytyWyrazen(), przed + 1);
    // The codes, the "Ż" one read from the database.
    EXPECT_EQ(Wartosc("RJNTV"), "150.00");
    EXPECT_EQ(Wartosc("RJNTŻ"), "10.00");
    EXPECT_EQ(Wartosc("RJVKS"), "9.20");
    EXPECT_EQ(Wartosc("RJVOA"), "13.80");
    EXPECT_EQ(Wartosc("RJNPB"), "50.00");
    EXPECT_EQ(Wartosc("RJNTT", "P;O"), "150.00");
    EXPECT_EQ(Wartosc("RJBRT", ";", ";6"), "40.00");
    EXPECT_EQ(Wartosc("RJXYZ"), "0.00");
    EXPECT_EQ(Wartosc("RJPRK"), "25");
    EXPECT_EQ(Wartosc("RJPRO"), "75");
    // The rent tables are empty.
    EXPECT_EQ(Wartosc("FCZBT"), "0.00");
    EXPECT_EQ(Wartosc("NCZVA"), "0.00");
}

// The documents' own VAT data: the cost share by settlement kind, the
// letters of the text, and a purchase invoice read from its specification
// with its correction rows negated.
TEST_F(RejestryWyrazen, TheDocumentsVatData)
{
    w_->ObliczeniaVAT = 2;
    Dokument(1, 5, "R", true, "P", "100", "23", "123", "40", "[Netto]\nA=100.00\n[Vat]\nA=23.00\n");
    EXPECT_EQ(Sumy(*w_->RejestrWyrazenia(3, "", "", "R", "", 0)),
              "123.00 100.00 23.00 bv 0.00 prop 60.00/60.00/0.00/0.00 odl 13.80/13.80/0.00/0.00 ksz 9.20 "
              "A:100.00/23.00");
    // Without its own share the year's 25 %.
    Exec("UPDATE DOKUMENTYKSIEGOWE SET VATKOSZTOWY = 0 WHERE KLUCZ = 1");
    w_->NoweObliczenia();
    EXPECT_EQ(Sumy(*w_->RejestrWyrazenia(3, "", "", "R", "", 0)),
              "123.00 100.00 23.00 bv 0.00 prop 75.00/75.00/0.00/0.00 odl 17.25/17.25/0.00/0.00 ksz 5.75 "
              "A:100.00/23.00");
    // A sale at "Ż", and a purchase invoice of 200/46 corrected by -50/-11.50.
    Dokument(2, 6, "F", false, "S", "20", "0", "20", "0", "[Netto]\nŻ=20.00\n");
    Dokument(3, 7, "Z", false, "O");
    for (const char* sql : {
             "INSERT INTO SPECYFIKACJAFAKTURY (DOKUMENT, LP, VATTYP, TYPVAT, NETTO, VAT, BRUTTO, VAT_KOSZTY) "
             "VALUES (3, 1, 'O', 'A', 200, 46, 246, 0)",
             "INSERT INTO SPECYFIKACJAFAKTURY (DOKUMENT, LP, LPORYGINALU, VATTYP, TYPVAT, NETTO, VAT, BRUTTO, "
             "VAT_KOSZTY) VALUES (3, 2, 1, 'O', 'A', 50, 11.50, 61.50, 0)",
         })
        Exec(sql);
    w_->NoweObliczenia();
    EXPECT_EQ(Sumy(*w_->RejestrWyrazenia(3, "", "", "R", "", 0)),
              "327.50 270.00 57.50 bv 20.00 prop 225.00/225.00/0.00/0.00 odl 51.75/51.75/0.00/0.00 ksz 5.75 "
              "A:250.00/57.50 Ż:20.00");
    EXPECT_EQ(Wartosc("RJNTŻ"), "20.00");
    EXPECT_EQ(Wartosc("RJVOD"), "51.75");
}

// The rent invoices issued in a month and the month's rent charges, by
// rate letter.
TEST_F(RejestryWyrazen, TheRentSums)
{
    for (const char* sql : {
             "INSERT INTO FAKTURY_CZYNSZOWE (KLUCZ, ROK_WYST, MIESIAC_WYST) VALUES (1, 2026, 3)",
             "INSERT INTO FAKTURY_CZYNSZOWE (KLUCZ, ROK_WYST, MIESIAC_WYST) VALUES (2, 2026, 4)",
             "INSERT INTO SKL_FAKTUR_CZYNSZOWYCH (KLUCZ, FAKTURA_CZYNSZOWA, PROCENT_VAT, NETTO, VAT, PRZYPIS) "
             "VALUES (1, 1, 'A', 1000, 230, 1230)",
             "INSERT INTO SKL_FAKTUR_CZYNSZOWYCH (KLUCZ, FAKTURA_CZYNSZOWA, PROCENT_VAT, NETTO, VAT, PRZYPIS) "
             "VALUES (2, 1, 'Z', 300, 0, 300)",
             "INSERT INTO SKL_FAKTUR_CZYNSZOWYCH (KLUCZ, FAKTURA_CZYNSZOWA, PROCENT_VAT, NETTO, VAT, PRZYPIS) "
             "VALUES (3, 2, 'A', 999, 1, 1000)",
             "INSERT INTO MIESIECZNE_CZYNSZE (KLUCZ, ROK, MIESIAC) VALUES (1, 2026, 3)",
             "INSERT INTO SKL_MIESIECZNYCH_CZYNSZOW (KLUCZ, MIES_CZYNSZ, PROCENT_VAT, NETTO, VAT, PRZYPIS) "
             "VALUES (1, 1, 'Ż', 400, 0, 400)",
         })
        Exec(sql);
    EXPECT_EQ(Sumy(*w_->RejestrFCZ(3)),
              "1530.00 1300.00 230.00 bv 300.00 prop 0.00/0.00/0.00/0.00 odl 0.00/0.00/0.00/0.00 ksz 0.00 "
              "A:1000.00/230.00 Z:300.00");
    EXPECT_EQ(Sumy(*w_->RejestrNCZ(3)),
              "400.00 400.00 0.00 bv 400.00 prop 0.00/0.00/0.00/0.00 odl 0.00/0.00/0.00/0.00 ksz 0.00 Ż:400.00");
    EXPECT_EQ(Wartosc("FCZVA"), "230.00");
    EXPECT_EQ(Wartosc("FCZNZ"), "300.00");
    EXPECT_EQ(Wartosc("NCZNŻ"), "400.00");
    EXPECT_EQ(Wartosc("NCZBT"), "400.00");
}
