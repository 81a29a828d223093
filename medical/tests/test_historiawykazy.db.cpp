// The medical-history cuts of the screens: each builder's statement and
// values against its golden file, and each statement run once on a database
// made by the updater's scripts with the entry keys it must list.
#include "HistoriaWykazy.h"
#include "dHistoria.h"

#include "QelDateTime.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelOpenData.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

using namespace qel;

namespace {

TDateTime At(int y, int m, int d, int h = 0, int n = 0)
{
    return EncodeDate(y, m, d) + (h * 60.0 + n) / (24 * 60.0);
}

std::string Render(const SqlFragment& f)
{
    std::ostringstream out;
    out << f.sql << "\n";
    for (const Variant& v : f.params) {
        out << "? " << VariantKindName(v.Kind()) << ": ";
        if (v.Kind() == VariantKind::DateTime)
            out << FormatDateTime("yyyy-mm-dd hh:nn", v.AsDateTime());
        else
            out << v.AsString();
        out << "\n";
    }
    return out.str();
}

std::string GoldenPath(const std::string& name)
{
    return std::string(QEL_TEST_DATA_DIR) + "/historia_wykazy/" + name + ".txt";
}

// QEL_UPDATE_GOLDEN=1 rewrites the files (to be read over before commit).
void ExpectGolden(const std::string& name, const SqlFragment& f)
{
    const std::string text = Render(f);
    if (std::getenv("QEL_UPDATE_GOLDEN")) {
        std::ofstream(GoldenPath(name), std::ios::binary) << text;
        return;
    }
    std::ifstream in(GoldenPath(name), std::ios::binary);
    ASSERT_TRUE(in.good()) << "golden file missing: " << name;
    const std::string golden((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, golden) << name;
}

using Fill = std::function<void(TQelOpenDataObject&)>;

enum class Builder { Historia, Obserwacje, Pielegniarka, Wykaz };

struct Case {
    const char* name;
    Builder builder;
    const char* state;
    Fill fill;
    std::vector<std::int64_t> keys;   // in the list's order; empty: nothing opened
};

void Set(TQelOpenDataObject& w, const char* name, std::int64_t v) { w.FieldByName(name).SetAsInteger(v); }
void SetS(TQelOpenDataObject& w, const char* name, const char* v) { w.FieldByName(name).SetAsString(v); }
void SetD(TQelOpenDataObject& w, const char* name, TDateTime v) { w.FieldByName(name).SetAsDateTime(v); }
void SetB(TQelOpenDataObject& w, const char* name) { w.FieldByName(name).SetAsBoolean(true); }

SqlFragment Build(const Case& c, const TQelOpenDataObject& w)
{
    switch (c.builder) {
    case Builder::Historia: return HistoriaOtworzSQL(w);
    case Builder::Obserwacje: return ObserwacjeOtworzSQL(w);
    case Builder::Pielegniarka: return PielegniarkeOtworzSQL(w);
    case Builder::Wykaz: return WykazHistoriiOtworzSQL(w);
    }
    return {};
}

// The office visit: patient 1, stay 10, unit 5, visit 1.
void Office(TQelOpenDataObject& w)
{
    Set(w, "Pacjent", 1);
    Set(w, "Pobyt", 10);
    Set(w, "Wizyta", 1);
    Set(w, "Dozodor", 5);
}

const std::vector<Case>& Cases()
{
    static const std::vector<Case> cases = {
        // Kind 0 of the office: every medical type and no type, never F or R.
        {"office_kind0_stay", Builder::Historia, "DOZODORLEKARSKI",
         [](TQelOpenDataObject& w) {
             Office(w);
             SetB(w, "TylkoProceduryBiezacegoDozodoru");
         },
         {121, 111, 108, 107, 106, 105, 104, 103, 102, 101}},
        {"office_kind9", Builder::Historia, "DOZODORLEKARSKI",
         [](TQelOpenDataObject& w) {
             Office(w);
             Set(w, "RodzajProcedurDozodoru", 9);
         },
         {110}},
        {"office_one_entry", Builder::Historia, "DOZODORLEKARSKI",
         [](TQelOpenDataObject& w) { Set(w, "Historia", 105); }, {105}},
        // Condition 3: the attached entry of visit 2 shows, this visit's
        // entry attached to visit 2 does not.
        {"office_attached", Builder::Historia, "DOZODORLEKARSKI",
         [](TQelOpenDataObject& w) {
             Office(w);
             Set(w, "RodzajProcedurDozodoru", 1);
             Set(w, "WarunkiProcedurDozodoru", 3);
         },
         {101, 120}},
        {"office_day_range_procedure", Builder::Historia, "ODDZIAL",
         [](TQelOpenDataObject& w) {
             Set(w, "Pacjent", 1);
             Set(w, "WarunkiProcedurDozodoru", 2);
             SetD(w, "DataOdProcedurDozodoru", At(2026, 8, 1, 15));
             SetD(w, "DataDoProcedurDozodoru", At(2026, 8, 2, 1));
             Set(w, "Procedura", 3);
         },
         {161, 162, 163}},
        {"ward_movement_units", Builder::Historia, "ODDZIAL",
         [](TQelOpenDataObject& w) {
             Set(w, "Pacjent", 1);
             Set(w, "WarunkiProcedurDozodoru", 1);
             SetB(w, "TylkoProceduryOddzialow");
         },
         {170, 180, 181, 182}},
        // The admission room without a stay: only the admission day.
        {"admission_day", Builder::Historia, "IZBAPRZYJEC",
         [](TQelOpenDataObject& w) {
             Set(w, "Pacjent", 2);
             Set(w, "IzbaPrzyjec", 7);
             SetD(w, "DataPrzyjecia", At(2026, 4, 5, 14));
         },
         {130}},
        {"room_stay_visit", Builder::Historia, "ZABIEGOWODIAGNOSTYCZNY",
         [](TQelOpenDataObject& w) {
             Office(w);
             Set(w, "Dozodor", 7);
             Set(w, "Pacjent", 2);
             Set(w, "Pobyt", 20);
         },
         {133}},
        {"print_one_entry", Builder::Historia, "DRUKPROCEDUR",
         [](TQelOpenDataObject& w) {
             Office(w);
             Set(w, "Historia", 104);
         },
         {104}},
        {"pharmacotherapy", Builder::Historia, "FARMAKOTERAPIA",
         [](TQelOpenDataObject& w) {
             Set(w, "PacjentFarmakoterapii", 1);
             Set(w, "PobytFarmakoterapii", 10);
             SetB(w, "TylkoBiezacyZakladFarmakoterapii");
             Set(w, "ZakladFarmakoterapii", 6);
         },
         {180, 181}},
        {"unknown_state", Builder::Historia, "REJESTRACJA", [](TQelOpenDataObject& w) { Office(w); }, {}},
        {"office_kind_outside", Builder::Historia, "DOZODORLEKARSKI",
         [](TQelOpenDataObject& w) {
             Office(w);
             Set(w, "RodzajProcedurDozodoru", 10);
         },
         {}},
        {"office_no_patient", Builder::Historia, "DOZODORLEKARSKI",
         [](TQelOpenDataObject& w) { Set(w, "Pobyt", 10); }, {}},
        {"observations_stay", Builder::Obserwacje, "",
         [](TQelOpenDataObject& w) {
             Set(w, "Pacjent", 1);
             Set(w, "Pobyt", 10);
             SetB(w, "TylkoObserwacjeBiezacegoOddzialu");
             Set(w, "OddzialSzpitala", 6);
         },
         {170}},
        {"nursing_patient_range", Builder::Pielegniarka, "",
         [](TQelOpenDataObject& w) {
             Set(w, "Pacjent", 4);
             Set(w, "WarunkiPielegniarkiOddzialu", 2);
             SetD(w, "DataOdPielegniarkiOddzialu", At(2026, 5, 1));
             SetD(w, "DataDoPielegniarkiOddzialu", At(2026, 5, 31));
         },
         {140, 143}},
        // The ward's view without a patient: every type of the ward.
        {"nursing_ward", Builder::Pielegniarka, "",
         [](TQelOpenDataObject& w) {
             Set(w, "OddzialSzpitala", 6);
             SetD(w, "DataOdPielegniarkiOddzialu", At(2026, 5, 1));
             SetD(w, "DataDoPielegniarkiOddzialu", At(2026, 5, 31));
         },
         {140, 141}},
        {"nursing_nothing", Builder::Pielegniarka, "", [](TQelOpenDataObject&) {}, {}},
        // PACS: two words in any letter case.
        {"pacs_two_words", Builder::Wykaz, "BADANIAPACS",
         [](TQelOpenDataObject& w) {
             SetS(w, "NazwiskoImie", "kOWAL jan");
             SetD(w, "DataOdProcedurDozodoru", At(2026, 7, 1));
             SetD(w, "DataDoProcedurDozodoru", At(2026, 7, 1));
         },
         {150}},
        {"pacs_street_pesel_stage", Builder::Wykaz, "BADANIAPACS",
         [](TQelOpenDataObject& w) {
             SetS(w, "NazwiskoImie", "KOWAL a ogrod");
             SetS(w, "Pesel", "8501");
             SetS(w, "EtapPACS", "W");
             Set(w, "Dozodor", 7);
             SetD(w, "DataOdProcedurDozodoru", At(2026, 6, 30));
             SetD(w, "DataDoProcedurDozodoru", At(2026, 7, 2));
         },
         {151}},
        {"patient_card", Builder::Wykaz, "HISTORIAPACJENTA",
         [](TQelOpenDataObject& w) {
             Set(w, "Pacjent", 1);
             Set(w, "KartaPacjenta", 9);
             SetS(w, "WarunkiHistorii", "G");
         },
         {103, 161, 162, 160}},
        {"list_attached", Builder::Wykaz, "DOZODORLEKARSKI",
         [](TQelOpenDataObject& w) {
             Office(w);
             Set(w, "RodzajProcedurDozodoru", 1);
             SetB(w, "ProceduryDolaczone");
         },
         {101, 120}},
        {"list_discharge_kind0", Builder::Wykaz, "WYKAZBADAN",
         [](TQelOpenDataObject& w) {
             Office(w);
             SetB(w, "Historia_do_wypisu");
         },
         {104, 102}},
        {"list_procedure_order", Builder::Wykaz, "WYKAZBADAN",
         [](TQelOpenDataObject& w) {
             Office(w);
             Set(w, "Procedura", 5);
             SetS(w, "Order", "pa.nazwisko desc, HP.Data");
         },
         {105}},
        {"list_no_patient", Builder::Wykaz, "HISTORIAPACJENTA", [](TQelOpenDataObject&) {}, {}},
        {"list_kind_outside", Builder::Wykaz, "DOZODORLEKARSKI",
         [](TQelOpenDataObject& w) {
             Office(w);
             Set(w, "RodzajProcedurDozodoru", 6);
         },
         {}},
    };
    return cases;
}

class HistoriaWykazyTest : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, ADRULICA) VALUES (1, 'Kowalski', 'Jan', "
             "'80010100001', 'Lipowa')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, MSZULICA) VALUES (2, 'Kowalczyk', 'Anna', "
             "'85010100002', 'Ogrodowa')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (3, 'Nowak', 'Jan')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (4, 'Lis', 'Ewa')");
        for (int u : {5, 6, 7})
            Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (?, ?, 'R')",
                 {Variant(u), Variant("Zakład " + std::to_string(u))});
        const char* typy[] = {"B", "L", "G", "Z", "O", "P", "C", "Y", "F", "R", ""};
        for (int i = 0; i < 11; ++i)
            Exec("INSERT INTO PROCEDURY (KLUCZ, TYP, NAZWA) VALUES (?, ?, ?)",
                 {Variant(i + 1), typy[i][0] ? Variant(typy[i]) : Variant(), Variant("Procedura " + std::to_string(i + 1))});
        // The office visit: one entry per procedure, later keys earlier.
        for (int i = 0; i < 11; ++i)
            Entry(101 + i, 1, 10, 5, 1, At(2026, 3, 2, 18 - i), i + 1);
        Entry(120, 1, 10, 5, 2, At(2026, 3, 3, 9), 1);   // attached to visit 1
        Entry(121, 1, 10, 5, 1, At(2026, 3, 2, 6), 1);   // attached to visit 2
        Exec("INSERT INTO JGP_AOS_OBCE_PROCEDURY (KLUCZ, HISTORIA, PACJENT, POBYT, WIZYTA, ZAKLAD) VALUES "
             "(1, 120, 1, 10, 1, 5)");
        Exec("INSERT INTO JGP_AOS_OBCE_PROCEDURY (KLUCZ, HISTORIA, PACJENT, POBYT, WIZYTA, ZAKLAD) VALUES "
             "(2, 121, 1, 10, 2, 5)");
        // The admission room, no stay yet: the day before, the day, the day after.
        Entry(130, 2, 0, 7, 1, At(2026, 4, 5, 9), 1);
        Entry(131, 2, 0, 7, 1, At(2026, 4, 6, 0, 0), 1);
        Entry(132, 2, 0, 7, 1, At(2026, 4, 4, 23, 59), 1);
        Entry(133, 2, 20, 7, 1, At(2026, 4, 7), 4);
        // The ward: nursing and other entries of patient 4.
        Entry(140, 4, 30, 6, 1, At(2026, 5, 10), 0, "C");
        Entry(141, 3, 31, 6, 1, At(2026, 5, 11), 0, "B");
        Entry(142, 4, 30, 6, 1, At(2026, 6, 1), 0, "C");
        Entry(143, 4, 30, 5, 1, At(2026, 5, 31, 23), 0, "C");
        // PACS.
        Entry(150, 1, 11, 7, 1, At(2026, 7, 1, 10), 3, "", "RTG", "N");
        Entry(151, 2, 21, 7, 1, At(2026, 7, 1, 11), 3, "", "RTG", "W");
        Entry(152, 3, 32, 7, 1, At(2026, 7, 1, 12), 3, "", "RTG", "N");
        Entry(153, 1, 11, 7, 1, At(2026, 7, 1, 13), 3);
        Entry(154, 1, 11, 7, 1, At(2026, 7, 2, 0), 3, "", "RTG", "N");
        // One order, three entries dated against their keys.
        Entry(160, 1, 12, 6, 1, At(2026, 8, 3), 3, "", "", "", 77);
        Entry(161, 1, 12, 6, 1, At(2026, 8, 1, 16), 3, "", "", "", 77);
        Entry(162, 1, 12, 6, 1, At(2026, 8, 2), 3, "", "", "", 77);
        Entry(163, 1, 12, 6, 1, At(2026, 8, 2, 1), 3, "", "", "", 78);
        // A ward stay with a movement in unit 6 and an observation.
        Exec("INSERT INTO RUCHODDZIALOWY (POBYT, WIZYTA, ZAKLAD) VALUES (10, 1, 6)");
        Entry(170, 1, 10, 6, 1, At(2026, 3, 4), 0, "S");
        // Drug administrations.
        Entry(180, 1, 10, 6, 1, At(2026, 3, 5), 0, "", "", "", 0, "L");
        Entry(181, 1, 10, 6, 1, At(2026, 3, 6), 0);
        Entry(182, 1, 10, 6, 1, At(2026, 3, 7), 0);
        Exec("INSERT INTO POZYCJAOBROTU (KLUCZ, HISTORIA) VALUES (1, 181)");
        // The patient card: a component naming the visit, one naming the order.
        Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, WIZYTA, PACJENT, ZAKLAD, ROK, NUMER) VALUES "
             "(500, 10, 1, 1, 5, 2026, 1)");
        Exec("INSERT INTO SKLADNIKI_KARTYPAC (KARTA, TYP, DOTYCZY, WYKONANIE) VALUES (9, 'W', 1, 500)");
        Exec("INSERT INTO SKLADNIKI_KARTYPAC (KARTA, TYP, DOTYCZY) VALUES (9, 'Z', 77)");
        Exec("INSERT INTO HISTORIA_DO_WYPISU (HISTORIA) VALUES (102)");
        Exec("INSERT INTO HISTORIA_DO_WYPISU (HISTORIA) VALUES (104)");
        Exec("INSERT INTO HISTORIA_DO_WYPISU (HISTORIA) VALUES (110)");
        dm_ = std::make_unique<TdmHistoria>(*system_);
    }
    void TearDown() override { dm_.reset(); }

    void Entry(int klucz, int pacjent, int pobyt, int zaklad, int wizyta, TDateTime data, int procedura,
               const char* typ = "", const char* typPacs = "", const char* etap = "", int zlecenie = 0,
               const char* rodzaj = "B")
    {
        auto text = [](const char* t) { return t[0] ? Variant(t) : Variant(); };
        Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, DATA, PROCEDURA, TYP, TYPPACS, ETAPPACS, "
             "ZLECENIE, RODZAJ, ILOSC) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)",
             {Variant(klucz), Variant(pacjent), Variant(pobyt), Variant(zaklad), Variant(wizyta),
              Variant::FromDateTime(data), procedura ? Variant(procedura) : Variant(), text(typ), text(typPacs),
              text(etap), zlecenie ? Variant(zlecenie) : Variant(), Variant(rodzaj)});
    }

    static std::vector<std::int64_t> Keys(TQelClientDataSet& ds)
    {
        std::vector<std::int64_t> keys;
        for (ds.First(); !ds.Eof(); ds.Next())
            keys.push_back(ds.FieldByName("KLUCZ").AsInteger());
        return keys;
    }

    std::unique_ptr<TdmHistoria> dm_;
};

} // namespace

TEST(HistoriaWykazySql, StatementsMatchTheirGoldenFiles)
{
    for (const Case& c : Cases()) {
        TQelOpenDataObject w;
        w.SetState(c.state);
        c.fill(w);
        const SqlFragment f = Build(c, w);
        if (c.keys.empty()) {
            EXPECT_TRUE(f.sql.empty()) << c.name;
            continue;
        }
        ExpectGolden(c.name, f);
    }
    ExpectGolden("by_visit", WykazHistoriiWizytySQL(10, 5, 1));
    ExpectGolden("by_order", WykazHistoriiZleceniaSQL(77));
    ExpectGolden("by_key", WykazHistoriiKluczaSQL(105));
}

TEST(HistoriaWykazySql, OrderOnlyFromTheListColumns)
{
    EXPECT_EQ(KolejnoscWykazuHistorii(""), "HP.DATA + 0, HP.POBYT");
    EXPECT_EQ(KolejnoscWykazuHistorii(" pa.Nazwisko DESC , hp.klucz"), "PA.NAZWISKO DESC, HP.KLUCZ");
    for (const char* bad : {"HP.DATA; DELETE FROM HISTORIA", "HP.DATA, (SELECT 1 FROM RDB$DATABASE)", "1",
                            "HP.DATA DESC DESC", "HP.DATA,"}) {
        try {
            KolejnoscWykazuHistorii(bad);
            ADD_FAILURE() << bad;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Niedozwolona kolejność sortowania: ") + bad);
        }
    }
}

TEST(HistoriaWykazySql, KindSelectorTable)
{
    struct K {
        int rodzaj;
        bool wykaz;
        const char* typy;   // nullptr: nothing opened
    };
    const K table[] = {{0, false, "BLGZOPCY"}, {0, true, "BLGZO"}, {1, false, "B"}, {5, true, "O"},
                       {6, false, "C"},        {9, false, "R"},     {6, true, nullptr}, {10, false, nullptr},
                       {-1, false, nullptr}};
    for (const K& k : table) {
        const auto f = RodzajProcedurDozodoru(k.rodzaj, k.wykaz, "PR.TYP");
        if (!k.typy) {
            EXPECT_FALSE(f.has_value()) << k.rodzaj;
            continue;
        }
        ASSERT_TRUE(f.has_value()) << k.rodzaj;
        std::string typy;
        for (const Variant& v : f->params)
            typy += v.AsString();
        EXPECT_EQ(typy, k.typy) << k.rodzaj << " " << k.wykaz;
        EXPECT_EQ(f->sql.find("''") != std::string::npos, k.rodzaj == 0) << "no type only with kind 0";
    }
}

TEST_F(HistoriaWykazyTest, EachCaseListsItsEntries)
{
    for (const Case& c : Cases()) {
        TQelOpenDataObject w;
        w.SetState(c.state);
        c.fill(w);
        TQelClientDataSet& ds = c.builder == Builder::Wykaz ? static_cast<TQelClientDataSet&>(dm_->WykazHistorii)
                                                            : static_cast<TQelClientDataSet&>(dm_->Historia);
        switch (c.builder) {
        case Builder::Historia: dm_->HistoriaOtworz(w); break;
        case Builder::Obserwacje: dm_->ObserwacjeOtworz(w); break;
        case Builder::Pielegniarka: dm_->PielegniarkeOtworz(w); break;
        case Builder::Wykaz: dm_->WykazHistoriiOtworz(w); break;
        }
        if (c.keys.empty()) {
            EXPECT_FALSE(ds.Active()) << c.name;
            continue;
        }
        ASSERT_TRUE(ds.Active()) << c.name;
        EXPECT_EQ(Keys(ds), c.keys) << c.name;
    }
}

TEST_F(HistoriaWykazyTest, VisitOrderAndKeyLists)
{
    dm_->WykazHistoriiOtworz(std::int64_t{77});
    EXPECT_EQ(Keys(dm_->WykazHistorii), (std::vector<std::int64_t>{161, 162, 160})) << "the order's entries by date";
    dm_->WykazHistoriiOtworz(12, 6, 1);
    EXPECT_EQ(Keys(dm_->WykazHistorii), (std::vector<std::int64_t>{161, 162, 163, 160}));
    dm_->WykazHistoriiOtworzDlaKlucza(105);
    EXPECT_EQ(Keys(dm_->WykazHistorii), (std::vector<std::int64_t>{105}));
    dm_->WykazHistoriiOtworzDlaKlucza(140);
    EXPECT_TRUE(dm_->WykazHistorii.IsEmpty()) << "an entry without procedure is not in the list";
}

TEST_F(HistoriaWykazyTest, RefusedOrderLeavesTheListClosed)
{
    dm_->WykazHistoriiOtworzDlaKlucza(105);
    TQelOpenDataObject w;
    w.SetState("WYKAZBADAN");
    Office(w);
    SetS(w, "Order", "HP.DATA; DROP TABLE HISTORIA");
    EXPECT_THROW(dm_->WykazHistoriiOtworz(w), Error);
    EXPECT_FALSE(dm_->WykazHistorii.Active());
}
