// Calculated fields of the medical history on a database made by the
// updater's scripts: the texts of each look-up, the fever chart, the state
// switches, and the per-entry cache that keeps scrolling free of queries.
#include "dHistoria.h"

#include "QelDateTime.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace qel;

namespace {

// Fixture with one small set of reference rows under fixed keys. The entries of the tests point at
// these keys, so a changed key or name here also changes the expected texts below.
class HistoriaPolaTest : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        // The date format is fixed before the module is built, so that expected texts such as "Z
        // dnia 2026-02-27" do not depend on a default.
        formats_.WriteAsString("Display", "DateFormat", "yyyy-mm-dd");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, ADRMIEJSCOWOSC, ADRULICA, ADRDOM, ADRLOKAL) VALUES "
             "(1, 'Kowalski', 'Jan', '80010100001', 'Kraków', 'Lipowa', '5', '2')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (5, 'Poradnia ogólna', 'R')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (6, 'Apteczka oddziałowa', 'A')");
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, PESEL, SYMBOL, SPECJALNOSC) VALUES "
             "(7, 'Lis', 'Ewa', '70010100007', 'LE1', 'chirurg')");
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (8, 'Wrona', 'Piotr')");
        Exec("INSERT INTO PROCEDURY (KLUCZ, TYP, SYMBOL, MKPM, NAZWA, NFZ, ZESTAW) VALUES "
             "(3, 'O', 'APP', '47.01', 'Appendektomia', 'T', 'CHIR')");
        Exec("INSERT INTO FIRMY (KLUCZ, NAZWA) VALUES (4, 'Szpital Miejski')");
        Exec("INSERT INTO ZLECENIA (KLUCZ, DATA, TYP, PODTYP, ZLC_FIRMA, ZLC_ZAKLAD, ZLC_OSOBA) VALUES "
             "(77, '2026-02-27', 'S', 2, 4, 5, 7)");
        // The context holds the address of formats_. That member is declared before dm_ and is
        // therefore destroyed after it.
        dm_ = std::make_unique<TdmHistoria>(*system_, HistoriaContext{&formats_, nullptr});
    }
    void TearDown() override { dm_.reset(); }

    // Entries are inserted by SQL, past the post checks, so a test can store combinations the data
    // module might tidy. The columns text must begin with a comma and name as many columns as
    // there are values, in the same order.
    void Entry(int klucz, const std::string& columns = "", const std::vector<Variant>& values = {})
    {
        std::vector<Variant> all = {Variant(klucz)};
        all.insert(all.end(), values.begin(), values.end());
        std::string marks;
        // One marker is added for each extra value: two values give "..., 'B', ?, ?". The key
        // always takes the first marker.
        for (std::size_t i = 0; i < values.size(); ++i)
            marks += ", ?";
        Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, DATA, RODZAJ" + columns +
                 ") VALUES (?, 1, 10, 5, 1, '2026-03-02 10:00', 'B'" + marks + ")",
             all);
    }
    std::string Text(int klucz, const char* field)
    {
        // The entry is opened again for each field read, so rows inserted since the last reading
        // are taken into account.
        dm_->HistoriaOtworz(klucz);
        return dm_->Historia.FieldByName(field).AsString();
    }

    TQelParamList formats_;
    std::unique_ptr<TdmHistoria> dm_;
};

} // namespace

TEST_F(HistoriaPolaTest, LookUpTexts)
{
    Entry(1);
    // Entry writes RODZAJ as a fixed 'B', so another kind has to be set by an update.
    Exec("UPDATE HISTORIA SET RODZAJ = 'L' WHERE KLUCZ = 1");
    Entry(2, ", PROCEDURA, OSOBA, ZLECENIE, ZO_ASYSTA1, ZO_ANESTEZJOLOG, APTECZKA",
          {Variant(3), Variant(7), Variant(77), Variant(8), Variant(7), Variant(6)});
    Entry(3, ", ANULOWANO, GRAFIKA, TYP", {Variant("T"), Variant(12), Variant("S")});
    // A pharmacy key of zero means none was chosen, and NazwaApteczki then shows the name of the
    // unit.
    Entry(4, ", APTECZKA", {Variant(0)});
    struct Row {
        int klucz;
        const char* field;
        const char* text;
    };
    // Entry 1 has no procedure, so its description falls back to the kind of entry, "Podanie
    // leków". Entry 2 has procedure 3 and takes its name, type and symbol from there. Entry 3 has
    // a type of its own, 'S', which gives "Obserwacja".
    const Row rows[] = {
        {1, "OpisProcedury", "Podanie leków"},
        {1, "OpisTypu", ""},
        {3, "OpisTypu", "Obserwacja"},
        {2, "OpisProcedury", "Appendektomia"},
        {2, "OpisTypu", "Operacja"},
        {2, "SYMBOLPROCEDURY", "APP"},
        {2, "ZestawProcedury", "CHIR"},
        {2, "ProceduraDoNFZ", "T"},
        {2, "NazwImie", "Kowalski Jan"},
        {2, "PESEL", "80010100001"},
        {2, "NazwaZakladu", "Poradnia ogólna"},
        {2, "GrupaZakladu", "R"},
        {2, "NazwaApteczki", "Apteczka oddziałowa"},
        {4, "NazwaApteczki", "Poradnia ogólna"},
        {2, "OsobyNazwImie", "Lis Ewa"},
        {2, "OSOBYSYMBOL", "LE1"},
        {2, "OsobySpecjalnosc", "chirurg"},
        {2, "OpisZlecenia", "Z dnia 2026-02-27, Szpital Miejski, Lis Ewa, Poradnia ogólna"},
        {2, "ZL_Typ", "S"},
        {2, "ZL_PodTyp", "2"},
        {2, "Zlc_zaklad", "5"},
        {2, "ZO_ASYSTA1_NazwImie", "Wrona Piotr"},
        {2, "ZO_ANESTEZJOLOG_NazwImie", "Lis Ewa"},
        {2, "ZO_ASYSTA2_NazwImie", ""},
        {3, "OpisAnulowania", "Anulowano"},
        {3, "Zalaczniki", "Są załączniki"},
        {2, "OpisAnulowania", ""},
        {2, "Zalaczniki", ""},
        {2, "OpisDolaczeniaDoInnegoPobytu", ""},
        {2, "Puste", ""},
    };
    for (const Row& r : rows)
        EXPECT_EQ(Text(r.klucz, r.field), r.text) << r.klucz << " " << r.field;
    // Only the town is looked for, since the layout of the address is not the concern here. The
    // next check then ties the combined field to whatever Adres gives.
    EXPECT_NE(Text(2, "Adres").find("Kraków"), std::string::npos);
    EXPECT_EQ(Text(2, "NazwImieAdres"), "Kowalski Jan, " + Text(2, "Adres"));
}

TEST_F(HistoriaPolaTest, AttachedForSettlementAndSignature)
{
    for (int k = 1; k <= 4; ++k)
        Entry(k);
    // This is visit 3 of the same stay, while the entries belong to visit 1. The row inserted next
    // attaches entry 1 to that other visit for settlement.
    Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, WIZYTA, PACJENT, ZAKLAD, ROK, NUMER, PRZ_DATA) VALUES "
         "(500, 10, 3, 1, 5, 2026, 1, '2026-03-01 08:00')");
    Exec("INSERT INTO JGP_AOS_OBCE_PROCEDURY (KLUCZ, HISTORIA, PACJENT, POBYT, WIZYTA, ZAKLAD) VALUES "
         "(1, 1, 1, 10, 3, 5)");
    // The date and the unit name come from the visit the entry was attached to.
    EXPECT_EQ(Text(1, "OpisDolaczeniaDoInnegoPobytu"), "Rozliczone 2026-03-01 : Poradnia ogólna");

    Exec("INSERT INTO HISTORIAXML (KLUCZ, PACJENT, POBYT, WIZYTA, STATUS_PE) VALUES (1, 1, 10, 0, 'T')");
    // Creation and last change are the same moment, which counts as signed and unchanged.
    Exec("INSERT INTO POZYCJEHISTORIXML (HISTORIAXML, LP, RODZAJ, TYP_DANYCH, KLUCZ_DANYCH, UTWORZONO, "
         "OSTATNIA_ZMIANA) VALUES (1, 1, 'PE', 'SPP', 3, '2026-03-02 10:00', '2026-03-02 10:00')");
    // The last change is a day later than the creation, so entry 4 counts as changed after signing
    // and its description names both times.
    Exec("INSERT INTO POZYCJEHISTORIXML (HISTORIAXML, LP, RODZAJ, TYP_DANYCH, KLUCZ_DANYCH, UTWORZONO, "
         "OSTATNIA_ZMIANA) VALUES (1, 2, 'PE', 'SPP', 4, '2026-03-02 10:00', '2026-03-03 11:30')");
    dm_->HistoriaOtworz(3);
    EXPECT_TRUE(dm_->Historia.FieldByName("JestPodpis").AsBoolean());
    EXPECT_EQ(dm_->Historia.FieldByName("OpisPodpisu").AsString(), "PODPISANE");
    EXPECT_FALSE(dm_->Historia.FieldByName("ZmianyPoPodpisie").AsBoolean()) << "signed, not changed since";
    EXPECT_EQ(dm_->Historia.FieldByName("OpisPodpisuProcedury").AsString(), "Podpisano 2026-03-02 10:00");
    dm_->HistoriaOtworz(4);
    EXPECT_TRUE(dm_->Historia.FieldByName("ZmianyPoPodpisie").AsBoolean());
    EXPECT_EQ(dm_->Historia.FieldByName("OpisPodpisuProcedury").AsString(),
              "Podpisano 2026-03-02 10:00, zmieniano : 2026-03-03 11:30");
}

TEST_F(HistoriaPolaTest, FeverChartTable)
{
    struct Row {
        const char* name;
        const char* dane;
        const char* cieplota;   // "" : empty
        const char* tetno;
        const char* cisnienie;
        const char* opisDiety;
    };
    // Blood pressure needs both values: 120 and 80 give "120/80", while 120 alone gives nothing. A
    // temperature of 0 and text that is not a number count as not measured.
    const Row rows[] = {
        {"all", "[KartaGoraczkowa]\nCieplotaCiala=36.6\nTetno=72\nCisnienie1=120\nCisnienie2=80\nOpisDiety=lekka\n",
         "36.6", "72", "120/80", "lekka"},
        {"only systolic", "[KartaGoraczkowa]\nCisnienie1=120\n", "", "", "", ""},
        {"temperature 0", "[KartaGoraczkowa]\nCieplotaCiala=0\nTetno=60\n", "", "60", "", ""},
        {"does not parse", "[KartaGoraczkowa]\nCieplotaCiala=abc\nCisnienie1=x\nCisnienie2=80\n", "", "", "", ""},
        {"no memo", "", "", "", "", ""},
    };
    int klucz = 0;
    for (const Row& r : rows) {
        // A new key for each row keeps the results of one memo from being taken for those of
        // another.
        ++klucz;
        Entry(klucz, ", DANE", {Variant(r.dane)});
        dm_->HistoriaOtworz(klucz);
        TQelClientDataSet& h = dm_->Historia;
        // Null is turned into an empty text before formatting. If a temperature of 0 were stored
        // as a number, this would give "0" and the row would fail.
        const std::string cieplota =
            h.FieldByName("CieplotaCiala").IsNull() ? "" : (std::ostringstream() << h.FieldByName("CieplotaCiala").AsFloat()).str();
        EXPECT_EQ(cieplota, r.cieplota) << r.name;
        EXPECT_EQ(h.FieldByName("Tetno").IsNull() ? "" : h.FieldByName("Tetno").AsString(), r.tetno) << r.name;
        EXPECT_EQ(h.FieldByName("Cisnienie").AsString(), r.cisnienie) << r.name;
        EXPECT_EQ(h.FieldByName("OpisDiety").AsString(), r.opisDiety) << r.name;
    }
}

TEST_F(HistoriaPolaTest, DietDescriptionEnteredThroughTheMemoRecord)
{
    Entry(1);
    dm_->HistoriaOtworz(1);
    dm_->PodlaczMemo();
    // The entry has to be in edit before the memo record is posted, because that post writes into
    // its DANE field.
    dm_->Historia.Edit();
    dm_->HistoriaMemo.Edit();
    dm_->HistoriaMemo.FieldByName("OpisDiety").SetAsString("bezglutenowa");
    dm_->HistoriaMemo.Post();
    dm_->HistoriaZapisz();
    // Opening the entry again makes the calculated field read the text from the database and not
    // from what was just typed.
    dm_->HistoriaOtworz(1);
    EXPECT_EQ(dm_->Historia.FieldByName("OpisDiety").AsString(), "bezglutenowa");
}

TEST_F(HistoriaPolaTest, StateSwitches)
{
    Entry(1, ", PROCEDURA, OSOBA, ANULOWANO, GRAFIKA, DANE",
          {Variant(3), Variant(7), Variant("T"), Variant(1), Variant("[KartaGoraczkowa]\nTetno=70\n")});
    Entry(2);
    // Both entries become drug administrations, which the check for later administrations needs.
    Exec("UPDATE HISTORIA SET RODZAJ = 'L' WHERE KLUCZ IN (1, 2)");
    struct Row {
        const char* section;
        const char* key;
        std::vector<std::pair<const char*, const char*>> expected;
    };
    // Each state switches off some look-ups to save queries, and the lists name fields that must
    // be empty as well as fields that must remain. The examination state keeps the pulse from the
    // memo; the mobile one drops it but keeps unit and procedure.
    const Row rows[] = {
        {"STAN", "BADANIE",
         {{"NazwaZakladu", ""}, {"OpisProcedury", ""}, {"OsobyNazwImie", ""}, {"NazwImie", ""},
          {"OpisAnulowania", "Anulowano"}, {"Zalaczniki", "Są załączniki"}, {"Tetno", "70"}}},
        {"CALCULATE", "MOBILE",
         {{"NazwaZakladu", "Poradnia ogólna"}, {"OpisProcedury", "Appendektomia"}, {"OsobyNazwImie", ""},
          {"NazwImie", ""}, {"NazwaApteczki", ""}, {"Tetno", ""}, {"OpisAnulowania", "Anulowano"}}},
        {"STAN", "FARMAKOTERAPIA",
         {{"NazwImie", ""}, {"OsobyNazwImie", "Lis Ewa"}, {"SaPozniejszeLeki", "T"}}},
    };
    for (const Row& r : rows) {
        // A new module for each row keeps a switch set in one pass from acting in the next.
        dm_ = std::make_unique<TdmHistoria>(*system_, HistoriaContext{&formats_, nullptr});
        // The state is set before the entry is opened, because the calculated fields are worked
        // out from then on.
        dm_->Historia.QelDataSetCustomState().WriteAsBoolean(r.section, r.key, true);
        dm_->HistoriaOtworz(1);
        for (const auto& [field, text] : r.expected) {
            DataSetField& f = dm_->Historia.FieldByName(field);
            const std::string value = f.IsNull() ? "" : f.AsString();
            EXPECT_EQ(value, text) << r.key << " " << field;
        }
    }
    // The module of the last pass is used again, still in the FARMAKOTERAPIA state. Both entries
    // have the same DATA, yet entry 1 reports a later administration and entry 2 does not.
    dm_->HistoriaOtworz(2);
    EXPECT_FALSE(dm_->Historia.FieldByName("SaPozniejszeLeki").AsBoolean()) << "the latest administration";
}

TEST_F(HistoriaPolaTest, ScrollingBackRunsNoLookUp)
{
    for (int k = 1; k <= 3; ++k)
        Entry(k, ", PROCEDURA, OSOBA, ZLECENIE", {Variant(3), Variant(7), Variant(77)});
    // The request object selects the entries by state and patient, which gives a list of three
    // rows to scroll through.
    TQelOpenDataObject w;
    w.SetState("DOZODORLEKARSKI");
    w.FieldByName("Pacjent").SetAsInteger(1);
    w.FieldByName("WarunkiProcedurDozodoru").SetAsInteger(1);
    dm_->HistoriaOtworz(w);
    ASSERT_EQ(dm_->Historia.RecordCount(), 3);
    for (dm_->Historia.First(); !dm_->Historia.Eof(); dm_->Historia.Next())
        EXPECT_EQ(dm_->Historia.FieldByName("OsobyNazwImie").AsString(), "Lis Ewa");
    // The counter is read after the first pass, when each row has been calculated once. It must be
    // above zero, or the comparison at the end would prove nothing.
    const int poPierwszym = dm_->ZapytaniaWyliczen();
    EXPECT_GT(poPierwszym, 0);
    // The way back reads a different field than the way forward. The count can stay the same only
    // if a row's look-ups are kept together and not field by field.
    for (dm_->Historia.Last(); !dm_->Historia.Bof(); dm_->Historia.Prior())
        EXPECT_EQ(dm_->Historia.FieldByName("OpisProcedury").AsString(), "Appendektomia");
    dm_->Historia.First();
    EXPECT_EQ(dm_->ZapytaniaWyliczen(), poPierwszym) << "rows already calculated are not looked up again";
}

TEST_F(HistoriaPolaTest, ListFields)
{
    Entry(1, ", PROCEDURA, OSOBA, ZO_ASYSTA1", {Variant(3), Variant(7), Variant(8)});
    // The list is a separate dataset with calculated fields of its own, some under other names,
    // such as OsobyNazwiskoImie in place of OsobyNazwImie.
    dm_->WykazHistoriiOtworzDlaKlucza(1);
    TQelClientDataSet& w = dm_->WykazHistorii;
    ASSERT_EQ(w.RecordCount(), 1);
    // The entry has no type of its own, so the text comes from the type of its procedure, 'O'.
    EXPECT_EQ(w.FieldByName("OpisTypuRodzaju").AsString(), "Operacja");
    EXPECT_EQ(w.FieldByName("NazwImie").AsString(), "Kowalski Jan");
    EXPECT_EQ(w.FieldByName("OsobyNazwiskoImie").AsString(), "Lis Ewa");
    EXPECT_EQ(w.FieldByName("OsobySpecjalnosc").AsString(), "chirurg");
    EXPECT_EQ(w.FieldByName("ZO_ASYSTA1_NazwImie").AsString(), "Wrona Piotr");
    EXPECT_EQ(w.FieldByName("NAZWAZAKLADU").AsString(), "Poradnia ogólna");
}
