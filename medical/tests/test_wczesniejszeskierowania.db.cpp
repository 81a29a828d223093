// A returning patient's earlier referrals and diagnoses on a database made
// by the updater's scripts: one row per referral, the cut at the visit that
// issued information for the referring doctor, the newest only, the order
// modes, what counts as a referral, the diagnoses of the newest visit and
// the insurance document left behind.
#include "WczesniejszeSkierowania.h"

#include "QelClientDataSet.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelOpenData.h"
#include "QelSqlProvider.h"
#include "dRuchPrzychodni.h"
#include "dSystem.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace qel;

namespace {

TDateTime Day(int y, int m, int d) { return EncodeDate(y, m, d); }

// Fields are filled by position, so their order matters to each test. A bare visit has basis S and
// a doctor's number but no referral date, so it is not offered until skrData is given. Zero in
// skrData or skrFirma means the column is stored as NULL.
struct Visit {
    std::int64_t id;
    std::int64_t zaklad;
    TDateTime data;
    const char* podstawa = "S";
    const char* lekNr = "1234567";
    TDateTime skrData = 0;
    std::int64_t skrFirma = 0;
    const char* choroba = "J45.9";
    const char* informacja = "N";
    std::int64_t pacjent = 1;
};

// The fixture joins three parts: the register module that receives the list, a context through
// which the tested functions find that module, and a query they read with. Results are read from
// dm_->Skierowania, not from a return value.
class WczesniejszeSkierowania : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because Exec and system_ are used from here on.
        RegisterDatabaseTest::SetUp();
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (10, 'Poradnia', 'R')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (11, 'Gabinet', 'R')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (1, 'Kowalski', 'Jan')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (2, 'Nowak', 'Anna')");
        dm_ = std::make_unique<TdmRuchPrzychodni>(*system_);
        // The functions under test look the module up by this name; without the entry they throw,
        // as the last test shows. The context gets a plain pointer, while dm_ keeps ownership.
        kontekst_.SetQelObject("dmRuchPrzychodni", dm_.get());
        provider_ = system_->NewProvider();
        query_.SetProvider(provider_);
    }
    void TearDown() override
    {
        // The query is closed and detached before its provider is freed, so it is not left
        // pointing at a released object.
        query_.Close();
        query_.SetProvider(nullptr);
        system_->FreeProvider(provider_);
        dm_.reset();
    }

    void StoredVisit(const Visit& v)
    {
        // The visit's id also serves as its stay and its number, so distinct ids keep the rows
        // apart. The second diagnosis, the accompanying one and the insurance document are
        // constants, which gives the tests known values to find copied or left out.
        Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, WIZYTA, PACJENT, ZAKLAD, ROK, NUMER, PRZ_DATA, PODSTAWA, "
             "SKR_LEK_NR, SKR_DATA, SKR_FIRMA, CHOROBAZAS1, CHOROBAZAS2, CHOROBAWSP1, INFORMACJADLAKIERUJACEGO, "
             "DOK_UBEZP_TYP_INSTYTUCJI, DOK_UBEZP_ODDZIAL_NFZ, DOK_UBEZP_NUMER, DOK_UBEZP_DATA_OD, DECYZJA_NR) "
             "VALUES (?, ?, 1, ?, ?, 2024, ?, ?, ?, ?, ?, ?, ?, 'E11', 'I10', ?, 'N', '07', 'DOK-1', ?, 'D/1')",
             {Variant(v.id), Variant(v.id), Variant(v.pacjent), Variant(v.zaklad), Variant(v.id),
              Variant::FromDateTime(v.data), Variant(std::string(v.podstawa)), Variant(std::string(v.lekNr)),
              v.skrData == 0 ? Variant() : Variant::FromDateTime(v.skrData),
              v.skrFirma == 0 ? Variant() : Variant(v.skrFirma), Variant(std::string(v.choroba)),
              Variant(std::string(v.informacja)), Variant::FromDateTime(v.data)});
    }
    // An order for patient 1 with basis S, a doctor and a referral date three days before the
    // order, so type, state and unit are what decide whether it is offered. The doctor's number
    // tells the rows apart in the results.
    void StoredOrder(std::int64_t klucz, const char* typ, const char* stan, std::int64_t wykZaklad, TDateTime data,
                     const char* lekNr)
    {
        Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, STAN, WYK_ZAKLAD, DATA, PODSTAWA, SKR_LEK_NR, SKR_DATA, "
             "CHOROBA, PRZYPADEK) VALUES (?, 1, ?, ?, ?, ?, 'S', ?, ?, 'K29', '1')",
             {Variant(klucz), Variant(std::string(typ)), Variant(std::string(stan)), Variant(wykZaklad),
              Variant::FromDateTime(data), Variant(std::string(lekNr)), Variant::FromDateTime(data - 3)});
    }

    // Asks for patient 1. Unit 0 means any unit; tryb 0 reads visits, 1 appointments and 2 queue
    // entries; ignoruj lifts the cut at a visit with information for the referring doctor. The
    // result tells whether anything was offered.
    bool Skierowania(std::int64_t zaklad, bool ostatnie = false, int tryb = 0, bool ignoruj = false,
                     TDateTime od = Day(2024, 1, 1))
    {
        return UtworzSkierowania(kontekst_, query_, 1, od, zaklad, ostatnie, tryb, ignoruj);
    }
    // The offered rows as "doctor number/unit", in the list's order.
    std::vector<std::string> Wiersze()
    {
        // The walk moves the module's own cursor to the end of the list, so fields read afterwards
        // do not come from the first row.
        std::vector<std::string> out;
        auto& l = dm_->Skierowania;
        for (l.First(); !l.Eof(); l.Next())
            out.push_back(l.FieldByName("SKR_LEK_NR").AsString() + "/" + l.FieldByName("Dla_zaklad").AsString());
        return out;
    }

    std::unique_ptr<TdmRuchPrzychodni> dm_;
    TQelOpenDataObject kontekst_;
    // Borrowed from system_ and handed back with FreeProvider in TearDown, hence a plain pointer.
    TQelSqlProvider* provider_ = nullptr;
    TQelClientDataSet query_;
};

TEST_F(WczesniejszeSkierowania, VisitsOnOneReferralGiveOneRowWithoutInsuranceDocument)
{
    // Visits 100, 101 and 102 fall on 1, 2 and 3 March but share doctor, referral date, unit and
    // diagnosis. The visit's own date is not part of what makes a referral distinct, so one row is
    // left.
    for (int i = 0; i < 3; ++i)
        StoredVisit({100 + i, 10, Day(2024, 3, 1 + i), "S", "1234567", Day(2024, 2, 20)});
    ASSERT_TRUE(Skierowania(0));
    auto& l = dm_->Skierowania;
    ASSERT_EQ(l.RecordCount(), 1);
    EXPECT_EQ(l.FieldByName("CHOROBA").AsString(), "J45.9") << "the visit's main diagnosis";
    EXPECT_EQ(l.FieldByName("CHOROBAZAS2").AsString(), "E11");
    EXPECT_EQ(l.FieldByName("CHOROBAWSP1").AsString(), "I10");
    EXPECT_EQ(l.FieldByName("PODSTAWA").AsString(), "S");
    EXPECT_EQ(l.FieldByName("Dla_zaklad").AsInteger(), 10);
    // The unit's name is not stored with the visit; it comes from the ZAKLADY row with key 10.
    EXPECT_EQ(l.FieldByName("Dla_nazwa").AsString(), "Poradnia");
    EXPECT_EQ(l.FieldByName("SKR_DATA").AsDateTime(), Day(2024, 2, 20));
    // StoredVisit filled all five columns, so NULL here means the document was left out of the
    // offer, not that there was none.
    for (const char* f : {"DOK_UBEZP_TYP_INSTYTUCJI", "DOK_UBEZP_ODDZIAL_NFZ", "DOK_UBEZP_NUMER", "DOK_UBEZP_DATA_OD",
                          "DECYZJA_NR"})
        EXPECT_TRUE(l.FieldByName(f).IsNull()) << f;
}

TEST_F(WczesniejszeSkierowania, ReferralsDifferingInAnyKeyPartAreKeptApart)
{
    // The baseline. Each later visit changes one part of the key against it, so dropping any part
    // from the comparison would merge two rows and give fewer than five.
    StoredVisit({100, 10, Day(2024, 3, 1), "S", "1111111", Day(2024, 2, 20)});
    StoredVisit({101, 10, Day(2024, 3, 2), "S", "2222222", Day(2024, 2, 20)});   // doctor
    StoredVisit({102, 11, Day(2024, 3, 3), "S", "1111111", Day(2024, 2, 20)});   // unit of the visit
    StoredVisit({103, 10, Day(2024, 3, 4), "S", "1111111", Day(2024, 2, 21)});   // referral date
    StoredVisit({104, 10, Day(2024, 3, 5), "S", "1111111", Day(2024, 2, 20), 0, "K29"});   // diagnosis
    ASSERT_TRUE(Skierowania(0));
    EXPECT_EQ(dm_->Skierowania.RecordCount(), 5);
}

TEST_F(WczesniejszeSkierowania, InformationForTheReferringDoctorCutsOffOlderVisits)
{
    StoredVisit({100, 10, Day(2024, 3, 1), "S", "3333333", Day(2024, 2, 1)});          // C
    // The T marks the cut, and the marked visit falls with the older ones: of 100, 101 and 102
    // only 102 is offered.
    StoredVisit({101, 10, Day(2024, 4, 1), "S", "2222222", Day(2024, 3, 1), 0, "J45.9", "T"});   // B
    StoredVisit({102, 10, Day(2024, 5, 1), "S", "1111111", Day(2024, 4, 1)});          // A, newest
    ASSERT_TRUE(Skierowania(0));
    EXPECT_EQ(Wiersze(), (std::vector<std::string>{"1111111/10"}));

    // With the mark ignored all three come back, oldest first.
    ASSERT_TRUE(Skierowania(0, false, 0, true));
    EXPECT_EQ(Wiersze(), (std::vector<std::string>{"3333333/10", "2222222/10", "1111111/10"}));
    EXPECT_EQ(dm_->Skierowania.FieldByName("SKR_LEK_NR").AsString(), "1111111")
        << "the list stands on its last row, the newest referral";
}

TEST_F(WczesniejszeSkierowania, NewestVisitWithInformationOffersNothing)
{
    StoredVisit({100, 10, Day(2024, 3, 1), "S", "3333333", Day(2024, 2, 1)});
    // The mark sits on the newest visit, so nothing later remains to offer and the call returns
    // false.
    StoredVisit({101, 10, Day(2024, 4, 1), "S", "2222222", Day(2024, 3, 1), 0, "J45.9", "T"});
    EXPECT_FALSE(Skierowania(0));
    EXPECT_EQ(dm_->Skierowania.RecordCount(), 0);
    EXPECT_FALSE(Skierowania(10, true)) << "the newest alone is not offered past the mark either";
}

TEST_F(WczesniejszeSkierowania, NewestOnlyNeedsAUnit)
{
    StoredVisit({100, 10, Day(2024, 3, 1), "S", "3333333", Day(2024, 2, 1)});
    StoredVisit({101, 10, Day(2024, 4, 1), "S", "2222222", Day(2024, 3, 1)});
    // The newest visit of all is in unit 11, so asking for the newest in unit 10 must give visit
    // 101, which shows that the unit is applied before the newest is picked.
    StoredVisit({102, 11, Day(2024, 5, 1), "S", "1111111", Day(2024, 4, 1)});
    ASSERT_TRUE(Skierowania(10, true));
    EXPECT_EQ(Wiersze(), (std::vector<std::string>{"2222222/10"}));
    ASSERT_TRUE(Skierowania(10, false));
    EXPECT_EQ(Wiersze(), (std::vector<std::string>{"3333333/10", "2222222/10"}));
    ASSERT_TRUE(Skierowania(0, true));
    EXPECT_EQ(Wiersze().size(), 3u) << "without a unit every referral is offered";
}

TEST_F(WczesniejszeSkierowania, WhatCountsAsAReferral)
{
    struct Case {
        const char* name;
        const char* podstawa;
        const char* lekNr;
        bool zData;
        // A referring firm is enough by itself: the last case has basis P, no doctor and no date,
        // and is still offered.
        std::int64_t firma;
        bool offered;
    } cases[] = {
        {"basis S with doctor and date", "S", "1234567", true, 0, true},
        {"basis K with doctor and date", "K", "1234567", true, 0, true},
        {"basis S without a date", "S", "1234567", false, 0, false},
        {"basis S without a doctor's number", "S", " ", true, 0, false},
        {"other basis with doctor and date", "P", "1234567", true, 0, false},
        {"referring firm without a doctor's number", "P", "", false, 7, true},
    };
    std::int64_t id = 100;
    for (const Case& c : cases) {
        // Each case needs an empty table, or a visit offered by an earlier case would still be
        // found.
        Exec("DELETE FROM RUCHPRZYCHODNI");
        StoredVisit({++id, 10, Day(2024, 3, 1), c.podstawa, c.lekNr, c.zData ? Day(2024, 2, 1) : 0, c.firma});
        EXPECT_EQ(Skierowania(0), c.offered) << c.name;
        // The count also shows that a refused case empties the list instead of keeping the
        // previous case's row.
        EXPECT_EQ(dm_->Skierowania.RecordCount(), c.offered ? 1 : 0) << c.name;
    }
}

TEST_F(WczesniejszeSkierowania, OnlyThisPatientsVisitsFromTheDate)
{
    // One day before the default start of 1 January 2024, so it is left out.
    StoredVisit({100, 10, Day(2023, 12, 31), "S", "1111111", Day(2023, 12, 1)});
    Visit other{101, 10, Day(2024, 3, 1), "S", "2222222", Day(2024, 2, 1)};
    other.pacjent = 2;
    StoredVisit(other);
    // The start date itself counts. The limit applies to the visit, not the referral, whose date
    // of 20 December 2023 lies before it.
    StoredVisit({102, 10, Day(2024, 1, 1), "S", "3333333", Day(2023, 12, 20)});
    ASSERT_TRUE(Skierowania(0));
    EXPECT_EQ(Wiersze(), (std::vector<std::string>{"3333333/10"}));
}

TEST_F(WczesniejszeSkierowania, AppointmentsAndQueueEntries)
{
    // Types B, G and A are appointments and are offered here in states O, W and Z alike. Type T is
    // a queue entry, offered in states O and W but not Z.
    StoredOrder(1, "B", "O", 10, Day(2024, 3, 1), "1000001");
    StoredOrder(2, "G", "W", 11, Day(2024, 3, 2), "1000002");
    StoredOrder(3, "A", "Z", 10, Day(2024, 3, 3), "1000003");
    StoredOrder(4, "T", "O", 11, Day(2024, 3, 4), "1000004");
    StoredOrder(5, "T", "W", 10, Day(2024, 3, 5), "1000005");
    StoredOrder(6, "T", "Z", 10, Day(2024, 3, 6), "1000006");   // queue entry already over
    StoredOrder(7, "S", "O", 10, Day(2024, 3, 7), "1000007");   // a referral issued, not brought

    ASSERT_TRUE(Skierowania(0, false, 1));
    EXPECT_EQ(Wiersze(), (std::vector<std::string>{"1000001/10", "1000002/11", "1000003/10"}));
    ASSERT_TRUE(Skierowania(10, false, 1));
    EXPECT_EQ(Wiersze(), (std::vector<std::string>{"1000001/10", "1000003/10"})) << "the executing unit";

    // The same unit that removed order 2 from the appointments has no effect here: order 4 of unit
    // 11 stays.
    ASSERT_TRUE(Skierowania(10, false, 2));
    EXPECT_EQ(Wiersze(), (std::vector<std::string>{"1000004/11", "1000005/10"}))
        << "queue entries of any executing unit";
    auto& l = dm_->Skierowania;
    // Both rows hold the same diagnosis and case mark, so it does not matter which one the cursor
    // stands on.
    EXPECT_EQ(l.FieldByName("CHOROBA").AsString(), "K29");
    EXPECT_EQ(l.FieldByName("PRZYPADEK").AsString(), "1");
    EXPECT_TRUE(l.FieldByName("Dla_nazwa").IsNull());
}

TEST_F(WczesniejszeSkierowania, DiagnosesOfTheNewestVisitInTheUnit)
{
    // No visit is stored yet, and the call still succeeds.
    ASSERT_TRUE(UtworzChoroby(kontekst_, query_, 1, Day(2024, 1, 1), 10));
    auto& l = dm_->Skierowania;
    ASSERT_EQ(l.RecordCount(), 1) << "one empty row when there is no earlier visit";
    EXPECT_TRUE(l.FieldByName("CHOROBAZAS1").IsNull());

    // These visits have basis P, no doctor and no referral date, so none is a referral; diagnoses
    // are taken from them all the same.
    StoredVisit({100, 10, Day(2024, 3, 1), "P", "", 0, 0, "A01"});
    StoredVisit({101, 10, Day(2024, 4, 1), "P", "", 0, 0, "B02"});
    StoredVisit({102, 11, Day(2024, 5, 1), "P", "", 0, 0, "C03"});   // another unit
    // Visit 102 is newer but belongs to unit 11, so B02 of visit 101 is expected, together with
    // the other diagnoses of that visit.
    ASSERT_TRUE(UtworzChoroby(kontekst_, query_, 1, Day(2024, 1, 1), 10));
    ASSERT_EQ(l.RecordCount(), 1);
    EXPECT_EQ(l.FieldByName("CHOROBAZAS1").AsString(), "B02");
    EXPECT_EQ(l.FieldByName("CHOROBAZAS2").AsString(), "E11");
    EXPECT_EQ(l.FieldByName("CHOROBAWSP1").AsString(), "I10");

    // Starting on 1 June leaves out all three visits; the list must return to an empty row and not
    // keep B02 from the call before.
    ASSERT_TRUE(UtworzChoroby(kontekst_, query_, 1, Day(2024, 6, 1), 10));
    EXPECT_TRUE(l.FieldByName("CHOROBAZAS1").IsNull()) << "visits before the date do not count";
}

TEST_F(WczesniejszeSkierowania, ClearingTheInsuranceDocumentKeepsThePayer)
{
    TQelClientDataSet ds;
    for (const char* f : {"DOK_UBEZP_TYP_INSTYTUCJI", "DOK_UBEZP_PANSTWO", "DOK_UBEZP_ODDZIAL_NFZ", "DOK_UBEZP_NUMER",
                          "DOK_UBEZP_OSW_PDST", "DECYZJA_NR"})
        ds.AddField(f, TFieldType::ftString, 30);
    ds.AddField("DOK_UBEZP_DATA_OD", TFieldType::ftDateTime);
    ds.AddField("DOK_UBEZP_ROK", TFieldType::ftInteger);
    ds.CreateDataSet();
    ds.Append();
    // Every field gets a value first, so a NULL afterwards can only come from the clearing.
    for (const char* f : {"DOK_UBEZP_TYP_INSTYTUCJI", "DOK_UBEZP_PANSTWO", "DOK_UBEZP_ODDZIAL_NFZ", "DOK_UBEZP_NUMER",
                          "DOK_UBEZP_OSW_PDST", "DECYZJA_NR"})
        ds.FieldByName(f).SetAsString("X");
    ds.FieldByName("DOK_UBEZP_DATA_OD").SetAsDateTime(Day(2024, 1, 1));
    ds.FieldByName("DOK_UBEZP_ROK").SetAsInteger(2024);
    WyczyscUbezpieczenie(ds);   // the fields this dataset lacks are skipped
    for (const char* f : {"DOK_UBEZP_NUMER", "DOK_UBEZP_OSW_PDST", "DECYZJA_NR", "DOK_UBEZP_DATA_OD", "DOK_UBEZP_ROK"})
        EXPECT_TRUE(ds.FieldByName(f).IsNull()) << f;
    // Institution type, country and branch say who pays and survive the clearing, unlike in the
    // offered list, where type and branch are NULL too.
    for (const char* f : {"DOK_UBEZP_TYP_INSTYTUCJI", "DOK_UBEZP_PANSTWO", "DOK_UBEZP_ODDZIAL_NFZ"})
        EXPECT_EQ(ds.FieldByName(f).AsString(), "X") << f;
}

TEST_F(WczesniejszeSkierowania, TheContextMustHoldTheVisitRegister)
{
    // An empty context is refused with an Error before any list is made.
    TQelOpenDataObject pusty;
    EXPECT_THROW(UtworzSkierowania(pusty, query_, 1, Day(2024, 1, 1), 0, false, 0, false), Error);
    TQelOpenDataObject inny;
    TQelOpenDataObject obcy;
    // The right name is not enough: an object of another type under it is refused as well.
    inny.SetQelObject("dmRuchPrzychodni", &obcy);
    EXPECT_THROW(UtworzChoroby(inny, query_, 1, Day(2024, 1, 1), 10), Error);
    TQelOpenDataObject maleLitery;
    // The name is matched without regard to case, and the very same module is returned, not a
    // copy.
    maleLitery.SetQelObject("DMRUCHPRZYCHODNI", dm_.get());
    EXPECT_EQ(&RuchPrzychodniKontekstu(maleLitery), dm_.get());
}

} // namespace
