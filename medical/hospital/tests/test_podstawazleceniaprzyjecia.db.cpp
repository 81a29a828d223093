// The basis and procedures of a booking without the dialog: the payer of
// the duty type and the default queue applied to the basis as it changes,
// an AP-KOLCE basis left alone, the copy of a moved order without its
// insurance period, and a procedure listed once.
#include "PodstawaZleceniaPrzyjecia.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "dGrafiki.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

using namespace qel;

namespace {

class PodstawaZleceniaPrzyjecia : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        dyzur_.ModulObslugi = "T";
        dyzur_.Kolejki_ocz = "T";
        p_ = std::make_unique<TPodstawaZleceniaPrzyjecia>(*system_);
        p_->Platnicy = {{"KOM", "P"}, {"POR", "N"}};
        p_->Kolejka.dyzur = &dyzur_;
        p_->Kolejka.dzis = EncodeDate(2026, 3, 2);
        p_->Kolejka.dniBezKolejki = 7;
        p_->Nowa();
    }
    std::string Pole(const char* n) { return p_->Skierowania.FieldByName(n).AsString(); }
    TDyzurLekPiel dyzur_;
    std::unique_ptr<TPodstawaZleceniaPrzyjecia> p_;
};

TEST_F(PodstawaZleceniaPrzyjecia, ANewBasisIsAStableCaseWithTheSideNotConcerned)
{
    EXPECT_EQ(p_->Skierowania.State(), TDataSetState::dsInsert);
    EXPECT_EQ(Pole("Przypadek"), "1");
    EXPECT_EQ(Pole("OPEROWANA_STRONA"), "N");
    EXPECT_EQ(Pole("W_kolejce"), "");
    // The data fields of the basis and its eleven descriptions.
    int dane = 0, wyliczane = 0;
    for (const TQelFieldDef& d : p_->Skierowania.FieldDefs())
        (d.Kind == TFieldKind::fkData ? dane : wyliczane) += 1;
    EXPECT_EQ(std::make_pair(dane, wyliczane), std::make_pair(62, 11));
    EXPECT_EQ(p_->Skierowania.FieldDefByName("CHOROBA").EditMask, ">c<99.999");
}

TEST_F(PodstawaZleceniaPrzyjecia, ThePayerOfTheDutyTypeAndTheQueueFollowingEveryChange)
{
    // A duty 20 days ahead: past the 7 days without queue.
    p_->KasaPacjenta = "07";
    p_->UstawKolejke(EncodeDate(2026, 3, 22));
    struct Krok {
        const char* typDyzuru;
        const char* podstawa;   // PODSTAWA written after the payer ("" none)
        const char* typ;        // DOK_UBEZP_TYP_INSTYTUCJI then
        const char* oddzial;    // DOK_UBEZP_ODDZIAL_NFZ then
        const char* kolejka;    // W_kolejce then
    };
    const Krok kroki[] = {
        {"POR", "", "N", "07", "T"},    // the fund: the patient's branch, to the queue
        {"KOM", "", "P", "", "N"},      // paying: no branch, no queue
        {"INN", "", "P", "", "N"},      // a type without a payer changes nothing
        {"POR", "K", "N", "07", "N"},   // basis "K": no queue whatever the duty says
        {"POR", "S", "N", "07", "T"},
    };
    for (const Krok& k : kroki) {
        p_->UstawPlatnika(k.typDyzuru);
        if (*k.podstawa)
            p_->Skierowania.FieldByName("PODSTAWA").SetAsString(k.podstawa);
        EXPECT_EQ(std::make_tuple(Pole("DOK_UBEZP_TYP_INSTYTUCJI"), Pole("DOK_UBEZP_ODDZIAL_NFZ"), Pole("W_kolejce")),
                  std::make_tuple(std::string(k.typ), std::string(k.oddzial), std::string(k.kolejka)))
            << k.typDyzuru << " " << k.podstawa;
    }
    // An AP-KOLCE queue stays through every later change.
    p_->Skierowania.FieldByName("W_kolejce").SetAsString("K");
    p_->UstawPlatnika("KOM");
    EXPECT_EQ(std::make_tuple(Pole("DOK_UBEZP_TYP_INSTYTUCJI"), Pole("W_kolejce")),
              std::make_tuple(std::string("P"), std::string("K")));
}

TEST_F(PodstawaZleceniaPrzyjecia, NothingMovesWhileTheDataAreReadOrTheBasisIsNotEdited)
{
    // While read, the payer still follows the duty type; the queue rests.
    p_->PodczasOdczytu = true;
    p_->UstawKolejke(EncodeDate(2026, 3, 22));
    p_->UstawPlatnika("POR");
    EXPECT_EQ(std::make_pair(Pole("DOK_UBEZP_TYP_INSTYTUCJI"), Pole("W_kolejce")),
              std::make_pair(std::string("N"), std::string()));
    p_->PodczasOdczytu = false;
    p_->Skierowania.Post();
    p_->UstawPlatnika("KOM");
    p_->UstawKolejke(EncodeDate(2026, 3, 22));
    EXPECT_EQ(std::make_pair(Pole("DOK_UBEZP_TYP_INSTYTUCJI"), Pole("W_kolejce")),
              std::make_pair(std::string("N"), std::string()));
}

TEST_F(PodstawaZleceniaPrzyjecia, AMovedOrderIsCopiedWithoutItsInsurancePeriod)
{
    TQelClientDataSet zrodlo;
    for (const char* n : {"TYPWIZYTY", "PODSTAWA", "DOK_UBEZP_TYP_INSTYTUCJI", "CHOROBA", "W_KOLEJCE"})
        zrodlo.AddField(n, TFieldType::ftString, 6);
    for (const char* n : {"DOK_UBEZP_POCZATEK", "DOK_UBEZP_KONIEC", "SKR_DATA"})
        zrodlo.AddField(n, TFieldType::ftDateTime);
    zrodlo.CreateDataSet();
    zrodlo.Append();
    for (const auto& [n, v] : std::vector<std::pair<const char*, const char*>>{
             {"TYPWIZYTY", "1"}, {"PODSTAWA", "S"}, {"DOK_UBEZP_TYP_INSTYTUCJI", "N"}, {"CHOROBA", "J06"},
             {"W_KOLEJCE", "T"}})
        zrodlo.FieldByName(n).SetAsString(v);
    zrodlo.FieldByName("DOK_UBEZP_POCZATEK").SetAsDateTime(EncodeDate(2026, 1, 1));
    zrodlo.FieldByName("DOK_UBEZP_KONIEC").SetAsDateTime(EncodeDate(2026, 12, 31));
    zrodlo.FieldByName("SKR_DATA").SetAsDateTime(EncodeDate(2026, 2, 20));
    zrodlo.Post();
    p_->ZRekordu(zrodlo);
    TQelClientDataSet& s = p_->Skierowania;
    EXPECT_EQ((std::vector<std::string>{Pole("TYPWIZYTY"), Pole("PODSTAWA"), Pole("DOK_UBEZP_TYP_INSTYTUCJI"),
                                        Pole("CHOROBA"), Pole("W_kolejce"), Pole("Przypadek")}),
              (std::vector<std::string>{"1", "S", "N", "J06", "T", "1"}));
    EXPECT_EQ(s.FieldByName("SKR_DATA").AsDateTime(), EncodeDate(2026, 2, 20));
    EXPECT_TRUE(s.FieldByName("DOK_UBEZP_POCZATEK").IsNull());
    EXPECT_TRUE(s.FieldByName("DOK_UBEZP_KONIEC").IsNull());
}

TEST_F(PodstawaZleceniaPrzyjecia, AProcedureIsListedOnce)
{
    p_->DodajProcedure(5, "Konsultacja", "89.00", "K1");
    p_->DodajProcedure(6, "USG jamy brzusznej", "88.76", "");
    std::string blad;
    try {
        p_->DodajProcedure(5, "Konsultacja", "89.00", "K1");
    } catch (const Error& e) {
        blad = e.what();
    }
    EXPECT_EQ(blad, "W wykazie jest już wybrana procedura");
    std::vector<std::tuple<std::int64_t, std::string, std::string, std::string>> lista;
    TQelClientDataSet& p = p_->Procedury;
    for (p.First(); !p.Eof(); p.Next())
        lista.emplace_back(p.FieldByName("PROCEDURA").AsInteger(), p.FieldByName("OpisProcedury").AsString(),
                           p.FieldByName("MKPM").AsString(), p.FieldByName("Symbol").AsString());
    EXPECT_EQ(lista, (std::vector<std::tuple<std::int64_t, std::string, std::string, std::string>>{
                         {5, "Konsultacja", "89.00", "K1"}, {6, "USG jamy brzusznej", "88.76", ""}}));
}

} // namespace
