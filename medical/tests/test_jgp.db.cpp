// JGP groups of specialist care on a database made by the updater's scripts:
// the grouper version of a day, the visit's procedures counted per list and
// the groups marked, procedures of other visits offered and attached, and
// taking a group as the visit's service.
#include "dJgpAOS.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelOpenData.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dSwiadczeniaPacjenta.h"
#include "dSystem.h"
#include "oDaneWizytyPrzychodni.h"
#include "oTestyNFZiPodpisu.h"
#include "support/RegisterDatabaseTest.h"
#include "support/NullVisit.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace qel;

namespace {

using VisitObject = test::NullVisit;

class Jgp : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        // The base class prepares the database that Exec writes to, so it must run first.
        RegisterDatabaseTest::SetUp();
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (1, 'Kowalski', 'Jan')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, SYMBOL, GRUPA) VALUES (5, 'Poradnia', 'K1', 'A')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, SYMBOL, GRUPA) VALUES (6, 'Przychodnia POZ', 'K6', 'P')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, SYMBOL, GRUPA) VALUES (7, 'Pracownia', 'K7', 'L')");
        // The visit the tests work on: patient 1, stay 100, unit 5, visit 1. Its diagnosis is
        // stored with blanks round it and must be read as K30.
        Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, PACJENT, POBYT, ZAKLAD, WIZYTA, ROK, NUMER, PRZ_DATA, CHOROBAZAS1) "
             "VALUES (1, 1, 100, 5, 1, 2024, 1, '2024-03-15 10:00', ' K30 ')");
        Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, MKPM, NFZ) VALUES (1, 'Badanie A', '89.00', 'T')");
        Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, MKPM, NFZ) VALUES (2, 'Badanie B', '88.01', 'T')");
        Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, MKPM, NFZ) VALUES (3, 'Porada prywatna', '99.99', 'N')");
        // The visit: 89.00 three times, 88.01 three times, both for settlement.
        Historia(10, 1, 3, "2024-03-15", 100, 5, 1, "T");
        Historia(11, 2, 3, "2024-03-15", 100, 5, 1, "T");
        // Lists of version 3: A = 89.00 (rank 4); B = 88.01 (rank 2) and 89.00 (rank 4).
        Exec("INSERT INTO JGP_AOS_LPROC (WERSJA, KOD_LISTY, KOD_ICD9, RANGA_ICD9) VALUES (3, 'A', '89.00', '4')");
        Exec("INSERT INTO JGP_AOS_LPROC (WERSJA, KOD_LISTY, KOD_ICD9, RANGA_ICD9) VALUES (3, 'B', '88.01', '2')");
        Exec("INSERT INTO JGP_AOS_LPROC (WERSJA, KOD_LISTY, KOD_ICD9, RANGA_ICD9) VALUES (3, 'B', '89.00', '4')");
        Exec("INSERT INTO JGP_AOS_LROZP (WERSJA, KOD_LISTY, KOD_ICD10) VALUES (3, 'D', 'K30')");
        // A condition line reads Lp;TypListy;KodListy;Ilosc. With 89.00 done three times G1 lacks
        // one on list A and G2 has just enough. G3 needs list B and the diagnosis on list D
        // together, G4 sets no condition, and G5 asks for a list E that has no rows.
        Grupa(1, "G1", "1;ICD9;A;4");
        Grupa(2, "G2", "1;ICD9;A;3");
        Grupa(3, "G3", "1;ICD9;B;1\n1;ICD10;D;1");
        Grupa(4, "G4", "");
        Grupa(5, "G5", "1;ICD10;E;1");
    }

    // The patient is fixed at 1. A null dokasy is stored as NULL, a state apart from "N".
    void Historia(int klucz, int procedura, int ilosc, const char* data, int pobyt, int zaklad, int wizyta,
                  const char* dokasy)
    {
        Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, PROCEDURA, ILOSC, DATA, DOKASY) VALUES "
             "(?, 1, ?, ?, ?, ?, ?, ?, ?)",
             {Variant(klucz), Variant(pobyt), Variant(zaklad), Variant(wizyta), Variant(procedura), Variant(ilosc),
              Variant(data), dokasy ? Variant(dokasy) : Variant()});
    }
    // A group product of version 3 the unit 5 gives under contract in March.
    void Grupa(int n, const std::string& grupa, const std::string& warunki)
    {
        // The rows of a group hang together by n and by this code, so a change to one must be
        // carried through the others. For n = 2 the code is 5.01.00.0000002, the product 102 and
        // the group's points 20, under contract 9 for month 3.
        const std::string kod = "5.01.00.000000" + IntToStr(n);
        Exec("INSERT INTO SWIADCZENIA (KLUCZ, SYMBOL, NAZWA) VALUES (?, ?, ?)",
             {Variant(n), Variant(kod), Variant("Grupa " + grupa)});
        Exec("INSERT INTO SWIADCZENIA_ZAKLADU (KLUCZ, ZAKLAD, SWIADCZENIE) VALUES (?, 5, ?)", {Variant(n), Variant(n)});
        Exec("INSERT INTO PUNKTY_SWIADCZEN (KLUCZ, SWIADCZENIE, ROK, ID_PAKIETU, PUNKTY) VALUES (?, ?, 2024, 1, 1)",
             {Variant(n), Variant(n)});
        const std::string produkt = IntToStr(100 + n);
        Exec("INSERT INTO PRODUKTY_KONTRAKTU (KLUCZ, WYROZNIK, ROK, STATUS_AKT, KOD_PROD, ZAKLAD) VALUES "
             "(?, 1, 2024, 'A', ?, 'K1')",
             {Variant(produkt), Variant(kod)});
        Exec("INSERT INTO SWIADCZENIA_PRODUKTU (SWIADCZENIE, PRODUKT) VALUES (?, ?)", {Variant(n), Variant(produkt)});
        Exec("INSERT INTO PRODUKTY_UMOWY (KLUCZ, UMOWA, PRODUKT, WYROZNIK, MIESIAC, ANEKS, ID_PAKIETU) VALUES "
             "(?, 9, ?, 1, 3, 0, 1)",
             {Variant(n), Variant(produkt)});
        Exec("INSERT INTO KOMORKI_PRODUKTU (PRODUKT_UMOWY, ZAKLAD) VALUES (?, 5)", {Variant(n)});
        Exec("INSERT INTO JGP_AOS_GRUPY (KOD_PROD, WERSJA, GRUPA, NAZWA, PUNKTY) VALUES (?, '3', ?, ?, ?)",
             {Variant(kod), Variant(grupa), Variant("Grupa " + grupa), Variant(10.0 * n)});
        // The text is split by the program's own parser; an empty text gives no rows, and so a
        // group without conditions.
        for (const WarunekJGP& w : WarunkiJGP(warunki))
            Exec("INSERT INTO JGP_AOS_PARAM (WERSJA, GRUPA, LP, TYP_LISTY, KOD_LISTY, ILOSC) VALUES (3, ?, ?, ?, ?, ?)",
                 {Variant(grupa), Variant(w.Lp), Variant(w.TypListy), Variant(w.KodListy), Variant(w.Ilosc)});
    }
    // The walk leaves the cursor at the end, so a caller that needs a certain group must locate it
    // again.
    std::map<std::string, std::string> Marks(TdmJgpAOS& dm)
    {
        std::map<std::string, std::string> out;
        auto& g = dm.WykazGrup;
        for (g.First(); !g.Eof(); g.Next())
            out[g.FieldByName("Grupa").AsString()] = g.FieldByName("DoPobrania").AsString();
        return out;
    }
    // Reads the visit from the database at each call, so a test must change RUCHPRZYCHODNI before
    // it.
    WizytaJGP Visit() { return CzytajWizyteJGP(*system_, 1, 100, 5, 1); }
};

TEST_F(Jgp, VersionOfTheDay)
{
    Exec("DELETE FROM JGP_AOS_GRUPY");
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> wersje;   // version, validity (null: no date)
        std::vector<const char*> grupy;
        int expected;
    };
    // The highest version that applies wins, compared as a number: as text "10" would rank below
    // "2". A version found among the groups but without a validity row still applies, one with an
    // empty date does not, and 0 means that none applies.
    for (const Case& c : std::vector<Case>{
             {"BeforeAppliesAfterDoesNot", {{"2", "2024-01-01"}, {"3", "2024-04-01"}}, {"2", "3"}, 2},
             {"NoValidityRowAlwaysCounts", {{"2", "2024-01-01"}, {"3", "2024-04-01"}}, {"2", "3", "4"}, 4},
             {"RowWithoutDateDoesNot", {{"2", "2024-01-01"}, {"3", nullptr}}, {"2", "3"}, 2},
             {"OnTheDayApplies", {{"2", "2024-01-01"}, {"10", "2024-03-15"}}, {"2", "10"}, 10},
             {"None", {{"2", "2024-04-01"}}, {"2"}, 0}}) {
        Exec("DELETE FROM JGP_AOS_GRUPY");
        Exec("DELETE FROM JGP_AOS_WERSJE");
        for (const auto& [w, d] : c.wersje)
            Exec("INSERT INTO JGP_AOS_WERSJE (WERSJA, OBOWIAZUJEOD) VALUES (?, ?)",
                 {Variant(w), d ? Variant(d) : Variant()});
        for (const char* g : c.grupy)
            Exec("INSERT INTO JGP_AOS_GRUPY (KOD_PROD, WERSJA) VALUES (?, ?)", {Variant(std::string("X") + g), Variant(g)});
        // The moment asked about is noon, so a version valid from midnight of the same day has
        // begun.
        EXPECT_EQ(c.expected, WersjaGruperaJGP(*system_, EncodeDate(2024, 3, 15) + 0.5)) << c.name;
    }
}

TEST_F(Jgp, CountsPerListAndMarksTheQualifyingGroups)
{
    TdmJgpAOS dm(*system_);
    dm.Otworz(Visit());
    EXPECT_EQ(3, dm.Wersja());
    EXPECT_EQ("K30", dm.Wizyta().Rozpoznanie);
    // Rank "4" counts the quantity (3), other ranks once.
    EXPECT_EQ((IlosciListJGP{{"A", 3}, {"B", 4}}), dm.IlosciList());
    // On list B 88.01 has rank 2 and counts once despite its quantity of 3, while 89.00 has rank 4
    // and counts 3, together 4.
    EXPECT_EQ("Lista A  ilosc procedur 3\nLista B  ilosc procedur 4", dm.OpisIlosciList());
    EXPECT_EQ((std::map<std::string, std::string>{{"G1", ""}, {"G2", "+"}, {"G3", "+"}, {"G4", "+"}, {"G5", ""}}),
              Marks(dm));
    EXPECT_EQ(2, dm.WykazProcedur.RecordCount());
    EXPECT_EQ("B", dm.WykazProcedur.FieldByName("OpisWlasna").AsString());
    dm.TylkoDoPobrania(true);
    EXPECT_EQ(3, dm.WykazGrup.RecordCount());
    EXPECT_EQ("G2", dm.WykazGrup.FieldByName("Grupa").AsString());
}

TEST_F(Jgp, EmptyDiagnosisFailsEveryDiagnosisLine)
{
    // The diagnosis is cleared before Visit() reads it. G3 still meets its procedure line but
    // fails on the diagnosis one, as the lines of a group must hold together; G2 has no such line
    // and stays marked.
    Exec("UPDATE RUCHPRZYCHODNI SET CHOROBAZAS1 = NULL");
    TdmJgpAOS dm(*system_);
    dm.Otworz(Visit());
    EXPECT_EQ("", Marks(dm)["G3"]);
    EXPECT_EQ("+", Marks(dm)["G2"]);
}

TEST_F(Jgp, OfferedProceduresOfOtherVisits)
{
    Historia(12, 1, 1, "2024-03-01", 90, 7, 1, "N");      // offered
    Historia(13, 1, 1, "2024-02-13", 90, 7, 1, "N");      // before the 30 days
    Historia(14, 1, 1, "2024-03-01", 90, 6, 1, "N");      // a primary-care unit
    Historia(15, 1, 1, "2024-03-02", 91, 7, 2, "N");      // its visit has a service
    Historia(16, 3, 1, "2024-03-03", 90, 7, 1, "N");      // not an NFZ procedure
    Historia(17, 2, 1, "2024-03-04", 90, 7, 1, "N");      // attached already
    Historia(18, 2, 1, "2024-03-14 23:00", 90, 5, 3, "N");   // this unit, last evening
    Exec("INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA) VALUES (1, 1, 91, 7, 2)");
    Exec("INSERT INTO JGP_AOS_OBCE_PROCEDURY (KLUCZ, PACJENT, HISTORIA, POBYT, ZAKLAD, WIZYTA) VALUES "
         "(1, 1, 17, 80, 5, 1)");
    const WizytaJGP w = Visit();
    const TDateTime od = NajpozniejszyPoczatekObcych(w.DataPrzyjecia);
    // Thirty days back from 15 March 2024 crosses 29 February and gives 14 February. The hour of
    // admission is dropped, so that whole first day counts.
    EXPECT_EQ(EncodeDate(2024, 2, 14), od);
    auto keys = [&](bool wszystkie, TDateTime do_) {
        std::vector<std::int64_t> out;
        for (const ObcaProcedura& p : ObceProcedury(*system_, w, od, do_, wszystkie, "yyyy-mm-dd"))
            out.push_back(p.Klucz);
        return out;
    };
    // Row 18 shows that the visit's own unit is searched too, as long as the visit is another one.
    EXPECT_EQ((std::vector<std::int64_t>{18, 12}), keys(false, EncodeDate(2024, 3, 15)));
    EXPECT_EQ((std::vector<std::int64_t>{12}), keys(false, EncodeDate(2024, 3, 13)));
    // The flag wszystkie lifts the NFZ condition alone: 16 comes in, while the rows too old, from
    // primary care, with a service or attached already stay out.
    EXPECT_EQ((std::vector<std::int64_t>{18, 12, 16}), keys(true, EncodeDate(2024, 3, 15)));
    const auto lista = ObceProcedury(*system_, w, od, EncodeDate(2024, 3, 15), false, "yyyy-mm-dd");
    ASSERT_EQ(2u, lista.size());
    EXPECT_EQ("2024-03-01  : 89.00  Badanie A,   Pracownia", lista[1].Tekst);
}

TEST_F(Jgp, AttachingMarksForSettlementAndRecounts)
{
    Historia(12, 1, 1, "2024-03-01", 90, 7, 1, "N");
    Historia(13, 1, 1, "2024-03-02", 91, 7, 1, nullptr);
    Historia(14, 2, 1, "2024-03-03", 92, 7, 1, "N");
    TdmJgpAOS dm(*system_);
    dm.Otworz(Visit());
    ASSERT_EQ("", Marks(dm)["G1"]);
    std::vector<std::string> guarded;
    // The keys come as text separated by semicolons, and the empty item before the first one is
    // skipped. The guard is given the patient, stay and visit the procedure comes from, not those
    // it is attached to.
    DolaczObceProcedury(*system_, dm.Wizyta(), ";12;13", false, [&](std::int64_t p, std::int64_t s, std::int64_t v) {
        guarded.push_back(IntToStr(p) + "/" + IntToStr(s) + "/" + IntToStr(v));
    });
    EXPECT_EQ((std::vector<std::string>{"1/90/1", "1/91/1"}), guarded);
    EXPECT_EQ(2, Value("SELECT COUNT(*) FROM HISTORIA WHERE KLUCZ IN (12, 13) AND DOKASY = 'T'").AsInteger());
    EXPECT_EQ(2, Value("SELECT COUNT(*) FROM JGP_AOS_OBCE_PROCEDURY WHERE PACJENT = 1 AND POBYT = 100 AND ZAKLAD = 5 "
                       "AND WIZYTA = 1")
                     .AsInteger());
    // dm keeps its counts until the procedures are read again; then list A has 3 + 1 + 1 = 5, and
    // G1, which needs 4, qualifies.
    dm.CzytajProcedury();
    EXPECT_EQ(5, dm.IlosciList().at("A"));
    EXPECT_EQ("+", Marks(dm)["G1"]);
    EXPECT_EQ(4, dm.WykazProcedur.RecordCount());

    // Attached from the room procedures (every procedure offered): not marked,
    // so it does not count until it is.
    DolaczObceProcedury(*system_, dm.Wizyta(), "14", true, [&](std::int64_t, std::int64_t, std::int64_t) {
        guarded.push_back("again");
    });
    // With the fourth argument true the guard was not called, so the list still has the two
    // entries from before, and DOKASY stays N.
    EXPECT_EQ(2u, guarded.size());
    EXPECT_EQ("N", Value("SELECT DOKASY FROM HISTORIA WHERE KLUCZ = 14").AsString());
    dm.CzytajProcedury();
    EXPECT_EQ(4, dm.WykazProcedur.RecordCount());

    // Detaching goes by the HISTORIA key. Once both are gone and the procedures are read again,
    // list A is back to 3 and G1 loses its mark.
    dm.OdlaczObca(12);
    dm.OdlaczObca(13);
    dm.CzytajProcedury();
    EXPECT_EQ(3, dm.IlosciList().at("A"));
    EXPECT_EQ("", Marks(dm)["G1"]);
}

TEST_F(Jgp, GuardRefusalAttachesNothing)
{
    Historia(12, 1, 1, "2024-03-01", 90, 7, 1, "N");
    Historia(13, 1, 1, "2024-03-02", 91, 7, 1, "N");
    const WizytaJGP w = Visit();
    // The guard accepts 12 and refuses 13, whose stay is 91. The error reaches the caller, and
    // neither the link nor the T of 12 remains.
    EXPECT_THROW(DolaczObceProcedury(*system_, w, "12;13", false,
                                     [](std::int64_t, std::int64_t s, std::int64_t) {
                                         if (s == 91)
                                             throw Error("Wizyta zablokowana");
                                     }),
                 Error);
    EXPECT_EQ(0, Value("SELECT COUNT(*) FROM JGP_AOS_OBCE_PROCEDURY").AsInteger());
    EXPECT_EQ(0, Value("SELECT COUNT(*) FROM HISTORIA WHERE DOKASY = 'T' AND KLUCZ IN (12, 13)").AsInteger());
}

TEST_F(Jgp, TakingAGroupAddsTheServiceOnceAndReplaceKeepsItInEdit)
{
    VisitObject obj;
    obj.FieldByName("pacjent").SetAsInteger(1);
    obj.FieldByName("pobyt").SetAsInteger(100);
    obj.FieldByName("wizyta").SetAsInteger(1);
    obj.FieldByName("zaklad").SetAsInteger(5);
    obj.FieldByName("PoczatekPobytu").SetAsDateTime(EncodeDate(2024, 3, 15));
    obj.FieldByName("KoniecPobytu").SetAsDateTime(EncodeDate(2024, 3, 15));
    // Eight yes answers are queued for the questions that may come up. The previous interaction is
    // put back at the end, so that later tests do not get this one.
    auto previous = SetUserInteraction(std::make_shared<ScriptedInteraction>(std::vector<bool>(8, true)));
    {
        TdmSwiadczeniaPacjenta sp(*system_);
        // sp is given the address of obj, which is declared before the block and so outlives it.
        sp.SetObjDaneWizyty(&obj);
        TdmJgpAOS dm(*system_);
        dm.Otworz(Visit());
        // PobierzGrupe takes the group the cursor stands on, so it has to be located first.
        ASSERT_TRUE(dm.WykazGrup.Locate("Grupa", {Variant("G2")}));
        sp.SwiadczeniaPacjentaOtworz(1, 100, 5, 1);
        TdmJgpAOS::SprawdzJGPZarejestrowane(sp);
        system_->RunTransaction([&] { dm.PobierzGrupe(sp, obj, false); });
        // The saved service carries the values Grupa gave G2: 10 * 2 points, product 100 + 2 and
        // contract 9. Grouper version 3 is written as AOS_3.
        EXPECT_EQ("AOS_3", Value("SELECT WERSJA_GRUPERA FROM SWIADCZENIA_PACJENTA WHERE PACJENT = 1").AsString());
        EXPECT_EQ(20.0, Value("SELECT PUNKTY FROM SWIADCZENIA_PACJENTA WHERE PACJENT = 1").AsFloat());
        EXPECT_EQ("102", Value("SELECT PRODUKT FROM SWIADCZENIA_PACJENTA WHERE PACJENT = 1").AsString());
        EXPECT_EQ(9, Value("SELECT UMOWA_NFZ FROM SWIADCZENIA_PACJENTA WHERE PACJENT = 1").AsInteger());
        try {
            TdmJgpAOS::SprawdzJGPZarejestrowane(sp);
            FAIL() << "second group accepted";
        } catch (const Error& e) {
            EXPECT_EQ(std::string("Świadczenie JGP jest już zarejestrowane"), e.what());
        }
        // A group that does not qualify is not taken.
        ASSERT_TRUE(dm.WykazGrup.Locate("Grupa", {Variant("G1")}));
        // G1 needs 4 on list A and the visit has 3, so taking it throws.
        EXPECT_THROW(system_->RunTransaction([&] { dm.PobierzGrupe(sp, obj, true); }), Error);
        ASSERT_TRUE(dm.WykazGrup.Locate("Grupa", {Variant("G3")}));
        system_->RunTransaction([&] { dm.PobierzGrupe(sp, obj, true); });
        // With true the registered service is overwritten and left open in edit, now with service
        // 3 and 30 points. SwiadczeniaAnuluj drops these changes before the dataset is destroyed.
        EXPECT_EQ(TDataSetState::dsEdit, sp.SwiadczeniaPacjenta.State());
        EXPECT_EQ(3, sp.SwiadczeniaPacjenta.FieldByName("SWIADCZENIE").AsInteger());
        EXPECT_EQ(30.0, sp.SwiadczeniaPacjenta.FieldByName("PUNKTY").AsFloat());
        sp.SwiadczeniaAnuluj();
    }
    SetUserInteraction(previous);
}

} // namespace
