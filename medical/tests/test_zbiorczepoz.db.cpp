// The primary-care aggregate counts and the per-patient list of flagged
// tests on a database made by the updater's scripts: one fixture with each
// of the five test sources, a declaration, staff types and age bands.
#include "dZbiorczePOZ.h"

#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelOpenData.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using namespace qel;

namespace {

class ZbiorczePOZTest : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        // Units: POZ doctors, not POZ, POZ nurses, registration, laboratory.
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, POZ, POZ_TYP) VALUES (10, 'Poradnia POZ', 'P', 'T', 'L')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, POZ, POZ_TYP) VALUES (11, 'Poradnia chirurgiczna', 'P', 'N', 'L')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, POZ, POZ_TYP) VALUES (12, 'Gabinet pielęgniarki', 'P', 'T', 'P')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (30, 'Rejestracja', 'R')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (40, 'Laboratorium', 'D')");
        // Patients: 1 a child, no doctor's declaration now (an ended one and
        // a nurse's one); 2 with a doctor's declaration; 3 an adult.
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, DATAURODZENIA) VALUES (1, 'Ąbacki', 'Jan', '20301100001', '2020-10-11')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, DATAURODZENIA) VALUES (2, 'Bąk', 'Ewa', '50010100002', '1950-01-01')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, DATAURODZENIA) VALUES (3, 'Cichy', 'Adam', '80010100003', '1980-01-01')");
        Exec("INSERT INTO DEKLARACJENFZ (NUMER, WERSJA, PACJENT, LISTA, POCZATEK, KONIEC) VALUES (1, 1, 2, 'L', '2026-01-01', NULL)");
        Exec("INSERT INTO DEKLARACJENFZ (NUMER, WERSJA, PACJENT, LISTA, POCZATEK, KONIEC) VALUES (2, 1, 1, 'L', '2025-01-01', '2026-09-30')");
        Exec("INSERT INTO DEKLARACJENFZ (NUMER, WERSJA, PACJENT, LISTA, POCZATEK, KONIEC) VALUES (3, 1, 1, 'P', '2025-01-01', NULL)");
        // Tests: C53 flagged for POZ sets, 1001700001 not flagged, X99 not
        // among the active tests.
        Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, TYP, KODBADANIANFZ, DO_ZESTAWOW_POZ) VALUES (100, 'Cytologia', 'L', 'C53', 'T')");
        Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, TYP, KODBADANIANFZ, DO_ZESTAWOW_POZ) VALUES (101, 'Morfologia', 'L', '1001700001', 'N')");
        Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, TYP, KODBADANIANFZ, AKTYWNA) VALUES (102, 'RTG', 'G', 'X99', 'N')");
        // Visits: patient, stay, visit, unit, date, MZ code, MZ code 3, transport.
        Wizyta(1, 1, 500, 10, "2026-10-10", "1.1", "", "2");
        Wizyta(2, 2, 501, 10, "2026-10-12", "1.1", "", "2");
        Wizyta(3, 1, 502, 11, "2026-10-14", "", "", "");
        Wizyta(4, 1, 600, 12, "2026-11-05", "", "", "");
        Wizyta(5, 1, 503, 10, "2026-08-01", "", "", "");   // 61 days before the quarter
        Wizyta(6, 1, 504, 10, "2026-08-13", "", "", "");   // 49 days before it
        Wizyta(7, 3, 505, 10, "2026-10-20", "1.17", "", "");
        // Source 1: entries of the visit itself.
        Historia(1000, 1, 500, 10, 0, "2026-10-10", 100);
        Historia(1001, 1, 500, 10, 0, "2026-11-01", 101);
        Historia(1002, 2, 501, 10, 0, "2026-10-12", 100);   // declaration: not counted
        Historia(1003, 1, 500, 10, 0, "2026-09-30", 100);   // before the quarter
        Historia(1004, 1, 502, 11, 0, "2026-10-14", 100);   // not a POZ unit
        Historia(1005, 1, 500, 10, 0, "2026-10-10", 102);
        // Source 2: made in the nurses' visit, linked to the doctor's visit
        // (not counted in its own visit).
        Historia(1010, 1, 600, 12, 0, "2026-11-05", 100);
        Exec("INSERT INTO JGP_AOS_OBCE_PROCEDURY (KLUCZ, HISTORIA, PACJENT, POBYT, WIZYTA, ZAKLAD) VALUES (1, 1010, 1, 500, 1, 10)");
        // Source 3: orders of a visit executed elsewhere, visit-date window.
        Zlecenie(700, 1, 500, 10, "W", "J", 0, 0, "");
        Historia(1020, 1, 0, 40, 700, "2026-12-20", 100);
        Zlecenie(701, 1, 503, 10, "W", "J", 0, 0, "");
        Historia(1021, 1, 0, 40, 701, "2026-10-05", 100);   // visit outside the window
        Zlecenie(702, 1, 504, 10, "W", "J", 0, 0, "");
        Historia(1022, 1, 0, 40, 702, "2026-10-06", 100);
        // Source 4: registration orders referred by a POZ unit, without a diagnosis.
        Zlecenie(710, 3, 0, 30, "W", "J", 10, 0, "");
        Historia(1030, 3, 0, 40, 710, "2026-11-11", 100);
        Zlecenie(711, 3, 0, 30, "W", "J", 10, 0, "J20");
        Historia(1031, 3, 0, 40, 711, "2026-11-12", 100);   // diagnosis and flagged: not counted
        // Source 5: a continuation order of a visit's order.
        Zlecenie(720, 1, 500, 10, "Z", "J", 0, 0, "");
        Zlecenie(721, 1, 0, 10, "W", "J", 0, 720, "");
        Historia(1040, 1, 0, 40, 721, "2026-10-20", 101);
        // Services with an additional NFZ code (C53 equals a test code).
        Exec("INSERT INTO SWIADCZENIA (KLUCZ, SYMBOL, NAZWA, KOD_DOD_NFZ, POZ_TYP, AKTYWNE) VALUES (1, 'S1', 'Porada', 'C53', 'L', 'T')");
        Exec("INSERT INTO SWIADCZENIA (KLUCZ, SYMBOL, NAZWA, KOD_DOD_NFZ, POZ_TYP) VALUES (2, 'S2', 'Wizyta', 'B01', 'P')");
        Exec("INSERT INTO SWIADCZENIA (KLUCZ, SYMBOL, NAZWA, KOD_DOD_NFZ, POZ_TYP, AKTYWNE) VALUES (3, 'S3', 'Stare', 'Z00', 'L', 'N')");
        Swiadczenie(1, 1, 500, 10, 1, "2026-10-10");
        Swiadczenie(2, 1, 600, 12, 2, "2026-10-15");
        Swiadczenie(3, 1, 500, 10, 1, "2026-11-02");   // next month
    }

    void Wizyta(int id, int pacjent, int pobyt, int zaklad, const char* data, const char* kod, const char* kod3,
                const char* transport)
    {
        Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, WIZYTA, PACJENT, ZAKLAD, PRZ_DATA, ROK, NUMER, KODSWIADCZMZ, "
             "KODSWIADCZMZ3, TRANSPORT_CEL) VALUES (?, ?, 1, ?, ?, ?, 2026, ?, ?, ?, ?)",
             {Variant(std::int64_t(id)), Variant(std::int64_t(pobyt)), Variant(std::int64_t(pacjent)),
              Variant(std::int64_t(zaklad)), Variant(std::string(data)), Variant(std::int64_t(id)),
              *kod ? Variant(std::string(kod)) : Variant(), *kod3 ? Variant(std::string(kod3)) : Variant(),
              *transport ? Variant(std::string(transport)) : Variant()});
    }
    void Historia(int klucz, int pacjent, int pobyt, int zaklad, int zlecenie, const char* data, int procedura)
    {
        Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, ZLECENIE, DATA, PROCEDURA, ILOSC) "
             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1)",
             {Variant(std::int64_t(klucz)), Variant(std::int64_t(pacjent)),
              pobyt ? Variant(std::int64_t(pobyt)) : Variant(), pobyt ? Variant(std::int64_t(1)) : Variant(),
              Variant(std::int64_t(zaklad)), zlecenie ? Variant(std::int64_t(zlecenie)) : Variant(),
              Variant(std::string(data) + " 10:00:00"), Variant(std::int64_t(procedura))});
    }
    void Zlecenie(int klucz, int pacjent, int pobyt, int zaklad, const char* stan, const char* rodzaj, int zlcZaklad,
                  int kontynuacja, const char* choroba)
    {
        Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, STAN, RODZAJ, TYP, PROCEDURA, WYK_ZAKLAD, "
             "ZLC_ZAKLAD, KONTYNUACJA, CHOROBA) VALUES (?, ?, ?, ?, ?, ?, ?, 'L', 100, 40, ?, ?, ?)",
             {Variant(std::int64_t(klucz)), Variant(std::int64_t(pacjent)),
              pobyt ? Variant(std::int64_t(pobyt)) : Variant(), pobyt ? Variant(std::int64_t(1)) : Variant(),
              Variant(std::int64_t(zaklad)), Variant(std::string(stan)), Variant(std::string(rodzaj)),
              zlcZaklad ? Variant(std::int64_t(zlcZaklad)) : Variant(),
              kontynuacja ? Variant(std::int64_t(kontynuacja)) : Variant(),
              *choroba ? Variant(std::string(choroba)) : Variant()});
    }
    void Swiadczenie(int klucz, int pacjent, int pobyt, int zaklad, int swiadczenie, const char* data)
    {
        Exec("INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, SWIADCZENIE, DATA_OD, DATA_DO) "
             "VALUES (?, ?, ?, 1, ?, ?, ?, ?)",
             {Variant(std::int64_t(klucz)), Variant(std::int64_t(pacjent)), Variant(std::int64_t(pobyt)),
              Variant(std::int64_t(zaklad)), Variant(std::int64_t(swiadczenie)), Variant(std::string(data)),
              Variant(std::string(data) + " 12:00:00")});
    }

    static std::unique_ptr<TQelOpenDataObject> Warunki(bool swiadczenia, bool badania, bool porady)
    {
        auto p = std::make_unique<TQelOpenDataObject>();
        TQelOpenDataObject& w = *p;
        w.FieldByName("Rok").SetAsInteger(2026);
        w.FieldByName("Miesiac").SetAsInteger(10);
        w.FieldByName("NumerOkresu").SetAsInteger(5);
        w.FieldByName("Swiadczenia").SetAsBoolean(swiadczenia);
        w.FieldByName("Badania").SetAsBoolean(badania);
        w.FieldByName("Porady").SetAsBoolean(porady);
        return p;
    }

    // (kind, code or MZ code / transport / band) → count, MZ codes.
    static std::map<std::string, std::string> Wiersze(TQelClientDataSet& ds)
    {
        std::map<std::string, std::string> r;
        for (ds.First(); !ds.Eof(); ds.Next()) {
            const std::string rodzaj = ds.FieldByName("Rodzaj").AsString();
            std::string klucz = rodzaj + " ";
            if (rodzaj == "P")
                klucz += ds.FieldByName("KodSwiadczMZ").AsString() + "/" + ds.FieldByName("transport_cel").AsString() +
                         "/" + ds.FieldByName("WiekOd").AsString() + "-" + ds.FieldByName("WiekDo").AsString();
            else
                klucz += ds.FieldByName("Badanie").AsString();
            std::string wartosc = ds.FieldByName("Ilosc").AsString();
            if (rodzaj != "S")
                wartosc += " " + ds.FieldByName("KodSwiadczMZ").AsString() + " " + ds.FieldByName("KodSwiadczMZ3").AsString();
            r[klucz] = wartosc;
        }
        return r;
    }
};

}  // namespace

TEST_F(ZbiorczePOZTest, CountsTestsOfTheFiveSourcesServicesAndConsultations)
{
    TdmZbiorczePOZ m(*system_);
    std::vector<std::string> postep;
    std::vector<bool> kontrolki;
    m.OnKontrolki = [&](bool w) { kontrolki.push_back(w); };
    m.ZbiorczePOZOtworz(*Warunki(true, true, true), [&](const std::string& t) {
        postep.push_back(t);
        return true;
    });
    const std::map<std::string, std::string> oczekiwane = {
        // Services: a row per active code, each given service in the month.
        {"S B01", "1"},
        {"S C53", "1"},
        // Tests of the fourth quarter: C53 from sources 1, 2, 3 (two visits
        // in the window), 4; the unflagged code from sources 1 and 5.
        {"L C53", "5 18.9 9"},
        {"L 1001700001", "2 20.9 9"},
        {"L X99", "1 18.9 9"},
        // Consultations: a 5-year-old, a 76-year-old, "1.17" without band.
        {"P 1.1/2/0-6", "1 1.1 "},
        {"P 1.1/2/66-0", "1 1.1 "},
        {"P 1.17//0-0", "1 1.17 "},
    };
    EXPECT_EQ(Wiersze(m.ZbiorczePOZ), oczekiwane);
    ASSERT_FALSE(postep.empty());
    EXPECT_EQ(postep.front(), "Otwieranie ...");
    EXPECT_EQ(postep.back(), "");
    EXPECT_EQ(kontrolki, (std::vector<bool>{false, true}));
    m.ZbiorczePOZ.First();
    EXPECT_EQ(m.ZbiorczePOZ.FieldByName("OpisRodzaju").AsString(), "Bad. laborat./diagn.");   // kept in kind order

    // The MZ code 3 coding keeps a test outside the active ones countable.
    auto wp = Warunki(false, true, false);
    TQelOpenDataObject& w = *wp;
    w.FieldByName("WersjaKodMZ").SetAsBoolean(true);
    m.ZbiorczePOZOtworz(w);
    EXPECT_EQ(Wiersze(m.ZbiorczePOZ).at("L X99"), "1 18.9 9");
}

TEST_F(ZbiorczePOZTest, StaffTypesAndInstallationFilterUnits)
{
    TdmZbiorczePOZ m(*system_);
    auto wp = Warunki(true, false, true);
    TQelOpenDataObject& w = *wp;
    w.FieldByName("Lekarze").SetAsBoolean(true);
    m.ZbiorczePOZOtworz(w);
    EXPECT_EQ(Wiersze(m.ZbiorczePOZ), (std::map<std::string, std::string>{
                                          {"S C53", "1"}, {"P 1.1/2/0-6", "1 1.1 "}, {"P 1.1/2/66-0", "1 1.1 "},
                                          {"P 1.17//0-0", "1 1.17 "}}));

    // Another installation's unit is left out; units of none stay.
    Exec("UPDATE ZAKLADY SET INSTALACJA_NFZ = 2 WHERE KLUCZ = 10");
    auto ip = Warunki(false, false, true);
    TQelOpenDataObject& inst = *ip;
    inst.FieldByName("InstalacjaNFZ").SetAsString("3");
    m.ZbiorczePOZOtworz(inst);
    EXPECT_TRUE(m.ZbiorczePOZ.IsEmpty());
    inst.FieldByName("InstalacjaNFZ").SetAsString("2");
    m.ZbiorczePOZOtworz(inst);
    EXPECT_EQ(m.ZbiorczePOZ.RecordCount(), 3);
}

TEST_F(ZbiorczePOZTest, ARefusedRowStopsTheCountAndKeepsWhatWasCounted)
{
    Wizyta(8, 3, 506, 10, "2026-10-21", "9", "", "");
    TdmZbiorczePOZ m(*system_);
    std::vector<bool> kontrolki;
    m.OnKontrolki = [&](bool w) { kontrolki.push_back(w); };
    try {
        m.ZbiorczePOZOtworz(*Warunki(true, false, true));
        ADD_FAILURE() << "counted";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Nieprawidłowy format kodu świadczenia NFZ");
    }
    EXPECT_EQ(kontrolki, (std::vector<bool>{false, true}));
    m.ZbiorczePOZ.Cancel();
    EXPECT_EQ(Wiersze(m.ZbiorczePOZ).count("S C53"), 1u);
    m.ZbiorczePOZZamknij();
    EXPECT_TRUE(m.ZbiorczePOZ.IsEmpty());
}

TEST_F(ZbiorczePOZTest, StopAsked)
{
    TdmZbiorczePOZ m(*system_);
    int wywolania = 0;
    m.ZbiorczePOZOtworz(*Warunki(true, true, true), [&](const std::string&) { return ++wywolania < 1; });
    EXPECT_TRUE(m.ZbiorczePOZ.IsEmpty());
}

TEST_F(ZbiorczePOZTest, PerPatientListHoldsFlaggedTestsWithoutDeclaration)
{
    TdmZbiorczePOZ m(*system_);
    m.ZbiorczePOZzPacjentamiOtworz(*Warunki(false, true, false));
    std::set<std::tuple<int, std::string, int, std::string, std::string>> wiersze;
    for (m.ZbiorczePOZzPacjentami.First(); !m.ZbiorczePOZzPacjentami.Eof(); m.ZbiorczePOZzPacjentami.Next()) {
        auto& d = m.ZbiorczePOZzPacjentami;
        int y, mo, da;
        DecodeDate(d.FieldByName("DATA").AsDateTime(), y, mo, da);
        wiersze.insert({static_cast<int>(d.FieldByName("PACJENT").AsInteger()), d.FieldByName("KODBADANIANFZ").AsString(),
                        static_cast<int>(d.FieldByName("ZAKLAD").AsInteger()),
                        std::to_string(mo) + "-" + std::to_string(da), d.FieldByName("NazwImie").AsString()});
    }
    const std::set<std::tuple<int, std::string, int, std::string, std::string>> oczekiwane = {
        {1, "C53", 10, "10-10", "Ąbacki Jan"},   // own visit
        {1, "C53", 10, "11-5", "Ąbacki Jan"},    // linked
        {1, "C53", 10, "12-20", "Ąbacki Jan"},   // order of the visit
        {1, "C53", 10, "10-6", "Ąbacki Jan"},    // order, visit inside the window
        {3, "C53", 10, "11-11", "Cichy Adam"},   // registration order, referring unit
    };
    EXPECT_EQ(wiersze, oczekiwane);
}
