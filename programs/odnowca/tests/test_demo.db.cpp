#include <gtest/gtest.h>

#include "QelDateTime.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "QelFirebird.h"
#include "QelParamList.h"
#include "QelPasswordHash.h"
#include "QelSecret.h"
#include "QelSystemIni.h"
#include "UpdaterCore.h"
#include "UpdaterDemo.h"
#include "UpdaterDemoWspolne.h"
#include "UpdaterDemoZnanyLekarz.h"
#include "LinieDekretuMagazynu.h"
#include "OpisyDefinicji.h"
#include "PlanKont.h"
#include "RoczneDaneFinansowe.h"
#include "dWyrazenia.h"
#include "QelSalda.h"
#include "dSystem.h"

namespace fs = std::filesystem;

namespace {

int CurrentYear() {
    int y = 0, m = 0, d = 0;
    qel::DecodeDate(qel::Today(), y, m, d);
    return y;
}

class DemoSetup : public testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("odnowca_demo_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        if (const char* old = std::getenv(qel::kDemoPasswordVariable)) saved = old, hadSaved = true;
        unsetenv(qel::kDemoPasswordVariable);
    }
    void TearDown() override {
        if (hadSaved)
            setenv(qel::kDemoPasswordVariable, saved.c_str(), 1);
        else
            unsetenv(qel::kDemoPasswordVariable);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    int Run() {
        out.str({});
        err.str({});
        return qel::RunDemoSetup(dir.string(), QEL_ODNOWCA_SCRIPT_DIR, out, err);
    }
    static std::string ReadFile(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static qel::Variant Value(qel::Connection& c, const std::string& sql, const std::vector<qel::Variant>& p = {}) {
        qel::Transaction tr(c);
        qel::Variant v = qel::QueryValue(tr, sql, p);
        tr.Commit();
        return v;
    }
    qel::ConnectionOptions Options(const char* file) const {
        qel::ConnectionOptions o;
        o.database = (dir / file).string();
        return o;
    }

    fs::path dir;
    std::ostringstream out, err;
    std::string saved;
    bool hadSaved = false;
};

TEST_F(DemoSetup, BuildsBothDatabasesTheProfileAndTheAdministrator) {
    setenv(qel::kDemoPasswordVariable, "Tajne-Haslo-123", 1);
    ASSERT_EQ(Run(), 0) << err.str();
    EXPECT_EQ(out.str().find("Tajne-Haslo-123"), std::string::npos);

    // The profile points at the main database; no password in the file.
    const qel::TQelParamList ini = qel::LoadSystemIni((dir / "system.ini").string());
    const auto profiles = qel::DatabaseProfiles(ini);
    ASSERT_EQ(profiles.size(), 1u);
    EXPECT_EQ(profiles[0].name, qel::kDemoProfile);
    EXPECT_EQ(fs::path(profiles[0].database), dir / qel::kDemoMainFile);
    EXPECT_EQ(ini.ReadAsString("OSOBA", "UZYTKOWNIK"), "ADMIN");
    EXPECT_EQ(ReadFile(dir / "system.ini").find("Tajne"), std::string::npos);

    qel::Connection main(Options(qel::kDemoMainFile));
    main.Connect();
    // Brought up to the newest shipped script.
    const auto shipped = qel::LoadScriptsFromFolder(QEL_ODNOWCA_SCRIPT_DIR);
    ASSERT_FALSE(shipped.empty());
    EXPECT_EQ(qel::FormatVersion(qel::ReadDatabaseVersion(main).wersja), qel::FormatVersion(shipped.back().Ver_kon));

    const qel::TQelParamList variables(Value(main, "SELECT ZMIENNE FROM SYSTEMU_DANE").AsString());
    EXPECT_EQ(fs::path(variables.ReadAsString("Firma", "BazaDokumentow")), dir / qel::kDemoDocumentsFile);
    // The installation's own firm, which the printouts and P1 documents name as
    // the provider, owns both offices.
    const int firm = static_cast<int>(variables.ReadAsInteger("Firma", "Klucz", 0));
    EXPECT_EQ(Value(main, "SELECT NAZWA1 || '|' || REGON || '|' || NIPBEZKRESEK || '|' || ADRMIEJSCOWOSC || '|' || "
                          "ADRKODPOCZTOWY FROM FIRMY WHERE KLUCZ = ?",
                    {qel::Variant(firm)})
                  .AsString(),
              "Przychodnia Demonstracyjna|351000005|6760000026|Kraków|31-130");
    // What a device order of the office names it by: the provider code, the
    // NFZ installation and branch, the REGON and the house number.
    EXPECT_EQ(Value(main, "SELECT KOD_SWIADCZ || '|' || REGON14 || '|' || ADRDOM FROM FIRMY WHERE KLUCZ = ?",
                    {qel::Variant(firm)})
                  .AsString(),
              "060/000123|35100000500000|10");
    EXPECT_EQ(variables.ReadAsString("Firma", "InstalacjaRUMDlugi"), "1060000123");
    EXPECT_EQ(variables.ReadAsString("Domyslne", "KCh"), "06");
    EXPECT_EQ(Value(main, "SELECT SYMBOL || '|' || TYP_PERSONELU FROM OSOBY WHERE NAZWA = 'LEKARZ'").AsString(),
              "1345678|11");
    EXPECT_EQ(Value(main, "SELECT LIST(NAZWA, '|') FROM (SELECT NAZWA FROM ZAKLADY WHERE FIRMA = ? ORDER BY NAZWA)",
                    {qel::Variant(firm)})
                  .AsString(),
              "Gabinet lekarza rodzinnego|Poradnia internistyczna|Rejestracja przychodni");

    EXPECT_EQ(Value(main, "SELECT CZYUZYTKOWNIK || AKTYWNA FROM OSOBY WHERE NAZWA = 'ADMIN'").AsString(), "TT");
    const std::string verifier = Value(main, "SELECT HASLO FROM OSOBY WHERE NAZWA = 'ADMIN'").AsString();
    EXPECT_TRUE(qel::IsPasswordVerifier(verifier));
    EXPECT_TRUE(qel::VerifyPassword("Tajne-Haslo-123", verifier));
    EXPECT_FALSE(qel::VerifyPassword("tajne-haslo-123", verifier));
    // SYSDBA, ADMIN, the office's doctor, the clinic manager, the desk's
    // receptionist and the rooms' technician and nurse; all but SYSDBA sign in
    // with the same password.
    EXPECT_EQ(Value(main, "SELECT LIST(NAZWA, '|') FROM (SELECT TRIM(NAZWA) AS NAZWA FROM OSOBY WHERE "
                          "CZYUZYTKOWNIK = 'T' ORDER BY 1)")
                  .AsString(),
              "ADMIN|KIEROWNIK|LEKARZ|PIELEGNIARKA|REJESTRACJA|SYSDBA|TECHNIK");
    for (const char* login : {"TECHNIK", "PIELEGNIARKA"})
        EXPECT_TRUE(qel::VerifyPassword(
            "Tajne-Haslo-123",
            Value(main, "SELECT HASLO FROM OSOBY WHERE NAZWA = ?", {qel::Variant(std::string(login))}).AsString()))
            << login;
    // The rooms of the procedures program: the technician's two, the nurse's one.
    EXPECT_EQ(Value(main, "SELECT LIST(X, '|') FROM (SELECT TRIM(O.NAZWA) || ':' || TRIM(Z.NAZWA) || ':' || Z.GRUPA "
                          "|| ':' || TRIM(P.ZAKLADKA) AS X FROM PRAWA_UZYTKOWNIKOW P JOIN ZAKLADY Z ON Z.KLUCZ = "
                          "P.DOTYCZY JOIN OSOBY O ON O.KLUCZ = P.OSOBA WHERE P.PRAWO = 'WIZYTY' AND Z.GRUPA IN "
                          "('D', 'Z') ORDER BY 1)")
                  .AsString(),
              "PIELEGNIARKA:Gabinet zabiegowy:Z:ZUZUZED|TECHNIK:Gabinet zabiegowy:Z:ZUZUZED|"
              "TECHNIK:Pracownia USG:D:DIAGNOSTYKA");
    // The manager holds a few rights only.
    EXPECT_TRUE(qel::VerifyPassword("Tajne-Haslo-123",
                                    Value(main, "SELECT HASLO FROM OSOBY WHERE NAZWA = 'KIEROWNIK'").AsString()));
    EXPECT_EQ(Value(main, "SELECT LIST(R, '|') FROM (SELECT P.RODZAJ || ':' || P.ZAKLADKA || ':' || P.PRAWO || ':' || "
                          "P.WARTOSC AS R FROM PRAWA_UZYTKOWNIKOW P JOIN OSOBY O ON O.KLUCZ = P.OSOBA AND P.KTO = 'O' "
                          "WHERE O.NAZWA = 'KIEROWNIK' ORDER BY 1)")
                  .AsString(),
              "F:KARTOTEKI:FIRMY:EDIT|F:KARTOTEKI:PACJENCI:SEEK|F:MEDYCYNA:PACJENCI:SEEK|"
              "L:ADMINISTRACYJNE:IMPORTYROZNE:YES");
    // The desk's receptionist.
    EXPECT_EQ(Value(main, "SELECT GRUPA FROM OSOBY WHERE NAZWA = 'REJESTRACJA'").AsString(), "R");
    EXPECT_TRUE(qel::VerifyPassword("Tajne-Haslo-123",
                                    Value(main, "SELECT HASLO FROM OSOBY WHERE NAZWA = 'REJESTRACJA'").AsString()));
    // The registration unit, superior to both clinics; the receptionist and
    // the administrator work in it, the receptionist on the patient register
    // and the eWUŚ checks too, keeps the patient-card plans and reads the
    // patients' SMS answers.
    EXPECT_EQ(Value(main, "SELECT LIST(Z.NAZWA || ':' || R.NAZWA, '|') FROM (SELECT NAZWA, NADRZEDNY FROM ZAKLADY "
                          "WHERE NADRZEDNY IS NOT NULL ORDER BY NAZWA) Z JOIN ZAKLADY R ON R.KLUCZ = Z.NADRZEDNY "
                          "AND R.GRUPA = 'R' AND R.MODULOBSLUGI = 'T' AND R.AKTYWNY = 'T'")
                  .AsString(),
              "Gabinet lekarza rodzinnego:Rejestracja przychodni|Poradnia internistyczna:Rejestracja przychodni");
    EXPECT_EQ(Value(main, "SELECT LIST(O.NAZWA || ':' || P.ZAKLADKA || '/' || P.PRAWO || '=' || P.WARTOSC, '|') FROM "
                          "(SELECT * FROM PRAWA_UZYTKOWNIKOW ORDER BY OSOBA, ZAKLADKA, PRAWO) P JOIN OSOBY O ON O.KLUCZ = "
                          "P.OSOBA WHERE O.NAZWA = 'REJESTRACJA' OR P.ZAKLADKA = 'REJESTRACJA'")
                  .AsString(),
              "ADMIN:REJESTRACJA/WIZYTY=NEW|REJESTRACJA:ADMINISTRACYJNE/SMSMAIL=YES|"
              "REJESTRACJA:KARTOTEKI/CZASPRACY=NEW|"
              "REJESTRACJA:KARTOTEKI/KARTYPACJENTA=NEW|REJESTRACJA:MEDYCYNA/DEKLARACJE=NEW|"
              "REJESTRACJA:MEDYCYNA/GRAFIKI=NEW|REJESTRACJA:MEDYCYNA/PACJENCI=NEW|"
              "REJESTRACJA:MEDYCYNA/PRNDEKLARACJE=SEEK|REJESTRACJA:NFZ/PRNKOLEJKI=SEEK|"
              "REJESTRACJA:REJESTRACJA/PRAWODOEWUS=T|REJESTRACJA:REJESTRACJA/WIZYTY=NEW");
    EXPECT_EQ(Value(main, "SELECT GRUPA FROM OSOBY WHERE NAZWA = 'LEKARZ'").AsString(), "L");
    EXPECT_TRUE(qel::VerifyPassword("Tajne-Haslo-123",
                                    Value(main, "SELECT HASLO FROM OSOBY WHERE NAZWA = 'LEKARZ'").AsString()));
    // The doctor's one office of group P, with its form sets, and two of its
    // patients with visits there.
    EXPECT_EQ(Value(main, "SELECT LIST(Z.NAZWA || ':' || Z.GRUPA || ':' || Z.ZESTAW) FROM ZAKLADY Z JOIN "
                          "PRAWA_UZYTKOWNIKOW P ON P.DOTYCZY = Z.KLUCZ AND P.ZAKLADKA = 'DOZODORY' AND P.PRAWO = "
                          "'WIZYTY' JOIN OSOBY O ON O.KLUCZ = P.OSOBA AND O.NAZWA = 'LEKARZ'")
                  .AsString(),
              "Gabinet lekarza rodzinnego:P:BADANIE");
    EXPECT_EQ(Value(main, "SELECT COUNT(DISTINCT R.PACJENT) || '/' || COUNT(*) FROM RUCHPRZYCHODNI R JOIN POBYTY P "
                          "ON P.KLUCZ = R.POBYT AND P.PACJENT = R.PACJENT JOIN OSOBY O ON O.KLUCZ = R.PRZ_OSOBA AND "
                          "O.NAZWA = 'LEKARZ'")
                  .AsString(),
              "2/3");
    EXPECT_GE(Value(main, "SELECT COUNT(*) FROM OSOBY WHERE CZYUZYTKOWNIK = 'N'").AsInteger(), 2);
    EXPECT_GE(Value(main, "SELECT COUNT(*) FROM ZAKLADY WHERE AKTYWNY = 'T' AND MODULOBSLUGI = 'T'").AsInteger(), 2);
    // Declarations for the desk's group changes: the doctor's list of four
    // and two pupils of the school's last two classes under the nurse.
    EXPECT_EQ(Value(main, "SELECT LIST(X, '|') FROM (SELECT D.LISTA || ':' || TRIM(O.NAZWISKO) || ':' || "
                          "COALESCE(D.SZKOLA_KLASA, 0) || ':' || COUNT(*) AS X FROM DEKLARACJENFZ D JOIN OSOBY O ON "
                          "O.KLUCZ = D.OPIEKUN GROUP BY D.LISTA, O.NAZWISKO, D.SZKOLA_KLASA ORDER BY 1)")
                  .AsString(),
              "L:Kowalska:0:5|S:Wiśniewska:7:1|S:Wiśniewska:8:1");
    // The first patient's declarations the desk's form shows: two versions
    // of the doctor's, the later one open, and the school one, all at the
    // family doctor's primary-care unit, where the doctor works.
    EXPECT_EQ(Value(main, "SELECT LIST(X, '|') FROM (SELECT D.LISTA || D.WERSJA || ':' || Z.NAZWA || ':' || D.PODTYP "
                          "|| ':' || TRIM(IIF(D.KONIEC IS NULL, 'open', 'ended')) || ':' || (SELECT COUNT(*) FROM PRACOWNICY "
                          "P WHERE P.OSOBA = D.OPIEKUN AND P.GDZIE = D.PLACOWKA AND P.TYP = 'Z') AS X FROM "
                          "DEKLARACJENFZ D JOIN ZAKLADY Z ON Z.KLUCZ = D.PLACOWKA ORDER BY D.LISTA, D.WERSJA)")
                  .AsString(),
              "L1:Gabinet lekarza rodzinnego:N:ended:1|L2:Gabinet lekarza rodzinnego:N:open:1|"
              "S1:Gabinet lekarza rodzinnego:U:open:0");
    // A hospital: an admission room and a ward with four beds, a discharged and
    // a current stay with their records, book entries (one in the admission
    // room's own book), ward rows with their texts, the current one's pass and bed.
    EXPECT_EQ(Value(main, "SELECT LIST(NAZWA || ':' || GRUPA || ':' || COALESCE(NUMERKSIEGI, 0), '|') FROM (SELECT "
                          "NAZWA, GRUPA, NUMERKSIEGI FROM ZAKLADY WHERE GRUPA IN ('I', 'O') ORDER BY GRUPA)")
                  .AsString(),
              "Izba przyjęć:I:2|Oddział chorób wewnętrznych:O:0");
    EXPECT_EQ(Value(main, "SELECT LIST(S, '|') FROM (SELECT P.NAZWISKO || ':' || D.STAN || ':' || N.NUMER || '/' || "
                          "N.ROK || ':' || Z.GRUPA || ':' || R.STAN || ':' || COALESCE((SELECT L.NUMER FROM LOZKA L WHERE "
                          "L.KLUCZ = R.LOZKO), '-') AS S FROM "
                          "OSTATNIRUCHSZPITALNY D JOIN PACJENCI P ON P.KLUCZ = D.PACJENT JOIN NUMERYRUCHUSZPITALNEGO "
                          "N ON N.KLUCZDANYCH = D.KLUCZ JOIN ZAKLADY Z ON Z.KLUCZ = N.ZAKLAD JOIN RUCHODDZIALOWY R ON "
                          "R.POBYT = D.POBYT ORDER BY D.PRZ_DATA)")
                  .AsString(),
              "Nowicki:Z:41/2026:I:Z:-|Mazur:O:57/2026:O:O:2");
    // Waiting at the admission room: an admission order of the office to the
    // ward next week and the office's referrals to the admission room for
    // today (one from the office's order list of the demo patient).
    EXPECT_EQ(Value(main, "SELECT LIST(S, '|') FROM (SELECT P.NAZWISKO || ':' || Z.TYP || ':' || Z.STAN || ':' || "
                          "ZO.GRUPA || ':' || W.GRUPA || ':' || DATEDIFF(DAY FROM CURRENT_DATE TO Z.NA_KIEDY) AS S "
                          "FROM ZLECENIA Z JOIN PACJENCI P ON P.KLUCZ = Z.PACJENT JOIN ZAKLADY ZO ON ZO.KLUCZ = "
                          "Z.ZLC_ZAKLAD JOIN ZAKLADY W ON W.KLUCZ = Z.WYK_ZAKLAD WHERE Z.TYP IN ('C', 'J') ORDER BY "
                          "Z.TYP, P.NAZWISKO)")
                  .AsString(),
              "Lewandowski:C:D:P:O:7|Lewandowski:J:D:P:I:0|Wójcik:J:D:P:I:0");
    EXPECT_EQ(Value(main, "SELECT COUNT(*) || '/' || SUM(CASE WHEN STAN = 'Z' THEN 1 ELSE 0 END) FROM LOZKA")
                  .AsString(),
              "5/1");
    EXPECT_EQ(Value(main, "SELECT COUNT(*) FROM LOZKA L JOIN RUCHODDZIALOWY R ON R.LOZKO = L.KLUCZ AND R.PACJENT = "
                          "L.PACJENT AND R.STAN = 'O' JOIN PRZEPUSTKIODDZIALU P ON P.POBYT = R.POBYT AND P.ZAKLAD = "
                          "R.ZAKLAD AND P.WIZYTA = R.WIZYTA WHERE R.DANE LIKE '%Nadciśnienie%'")
                  .AsInteger(),
              1);
    // One examination form set of two forms, a scored concept with its sum.
    EXPECT_EQ(Value(main, "SELECT COUNT(*) FROM ZESTAWY WHERE ZESTAW = 'BADANIE'").AsInteger(), 2);
    EXPECT_EQ(Value(main, "SELECT COUNT(*) FROM POJECIA WHERE SUMOWAC_DO = 'SKALA'").AsInteger(), 2);
    // A laboratory whose two procedures have results of one patient on two
    // days of March and three of the last 90 days.
    EXPECT_EQ(Value(main, "SELECT COUNT(*) FROM ZAKLADY WHERE GRUPA = 'L' AND MODULOBSLUGI = 'T'").AsInteger(), 1);
    EXPECT_EQ(Value(main, "SELECT COUNT(DISTINCT CAST(H.DATA AS DATE)) || '/' || COUNT(DISTINCT H.PROCEDURA) || '/' "
                          "|| COUNT(DISTINCT H.PACJENT) FROM HISTORIA H JOIN PROCEDURY P ON P.KLUCZ = H.PROCEDURA "
                          "JOIN PROCEDURYZAKLADU PZ ON PZ.PROCEDURA = P.KLUCZ JOIN ZAKLADY Z ON Z.KLUCZ = PZ.ZAKLAD "
                          "AND Z.GRUPA = 'L' WHERE P.TYP = 'L' AND P.ZESTAW IS NOT NULL")
                  .AsString(),
              "5/2/1");
    EXPECT_EQ(Value(main, "SELECT COUNT(DISTINCT CAST(H.DATA AS DATE)) FROM HISTORIA H JOIN PROCEDURY P ON P.KLUCZ = "
                          "H.PROCEDURA WHERE P.TYP = 'L' AND P.ZESTAW IS NOT NULL AND H.DATA >= CURRENT_DATE - 90 "
                          "AND H.DATA < CURRENT_DATE")
                  .AsInteger(),
              3);
    // The entitlement periods of the first patient's December visit.
    EXPECT_EQ(Value(main, "SELECT LIST(CAST(U.DOK_UBEZP_POCZATEK AS DATE) || '..' || CAST(U.DOK_UBEZP_KONIEC AS DATE) "
                          "|| ' ' || U.DOK_UBEZP_TYP_INSTYTUCJI, '|') FROM (SELECT U.* FROM UPRAWNIENIA U JOIN "
                          "PACJENCI P ON P.KLUCZ = U.PACJENT WHERE P.PESEL = '56071412365' ORDER BY U.LP) U")
                  .AsString(),
              "2026-11-01..2026-11-30 N|2026-12-01..2026-12-31 N");
    // Her payments in each of the four states, then the prepayment of her
    // booking on the schedule board, made this month.
    int rokWplaty = 0, miesiac = 0, dzien = 0;
    qel::DecodeDate(qel::Today(), rokWplaty, miesiac, dzien);
    EXPECT_EQ(Value(main, "SELECT LIST(E.SPOSOB || ':' || TRIM(E.DZIALANIE) || ':' || E.MIESIAC, '|') FROM (SELECT E.* "
                          "FROM EROZLICZENIA E JOIN PACJENCI P ON P.KLUCZ = E.PACJENT WHERE P.PESEL = '56071412365' "
                          "ORDER BY E.CZAS) E")
                  .AsString(),
              "I:CF_FRM:9|R:CF_PWT:10|F:CF_FRM:11|A:CF_FRM:12|R:CF_PWT:" + std::to_string(miesiac));
    // The board's two bookings on the internist's duty: hers prepaid with its
    // entry, and the booking portal's for a person not yet registered.
    EXPECT_EQ(Value(main, "SELECT LIST(IIF(Z.PACJENT < 0, 'portal ' || Z.ZNL_NAZWISKO || ' ' || Z.ZNL_IMIE, "
                          "'wplata ' || CAST(Z.PRZEDPLATA AS NUMERIC(18,2)) || ' ' || (SELECT CAST(E.MA AS "
                          "NUMERIC(18,2)) FROM EROZLICZENIA E WHERE E.INNYKLUCZ = Z.KLUCZ AND E.DZIALANIE = 'CF_PWT' "
                          "AND E.KLUCZ < 0)), '|') FROM (SELECT Z.* FROM ZLECENIA Z WHERE Z.DYZUR IN (SELECT "
                          "P.DYZUR FROM ZLECENIA P WHERE P.PRZEDPLATA > 0) ORDER BY Z.NA_KIEDY) Z")
                  .AsString(),
              "wplata 50.00 50.00|portal Zawadzka Joanna");
    // The device-order dictionaries from the sample file: twenty items of two
    // groups (spectacles and stoma supplies; the two spherical lenses share
    // their ministry code P.76), and the orders' states.
    // The consent history of the first patient and the two document templates.
    EXPECT_EQ(Value(main, "SELECT LIST(Z.RODZAJ || ':' || Z.STATUS, '|') FROM (SELECT RODZAJ, STATUS FROM ZGODY_PACJENTA "
                          "Z JOIN PACJENCI P ON P.KLUCZ = Z.PACJENT WHERE P.PESEL = '56071412365' ORDER BY Z.RODZAJ) Z")
                  .AsString(),
              "1:ZGODA|4:LOKALNA");
    EXPECT_EQ(Value(main, "SELECT COUNT(*) FROM SLOWNIK_ZGOD").AsInteger(), 2);
    EXPECT_EQ(Value(main, "SELECT COUNT(*) FROM WYR_MED_KRYTERIA").AsInteger(), 5);
    EXPECT_EQ(Value(main, "SELECT COUNT(*) || '/' || COUNT(DISTINCT KOD_MZ) FROM WYR_MED_SLOWNIK").AsString(), "20/15");
    EXPECT_EQ(Value(main, "SELECT KOD_MZ || '|' || NAZWA || '|' || KRYTERIA FROM WYR_MED_SLOWNIK "
                          "WHERE KOD_PRZEDM = 'P.104.01'")
                  .AsString(),
              "P.104|Worek stomijny jednoczęściowy zamknięty|;3;");
    const qel::TQelParamList lists(Value(main, "SELECT WYKAZYDANYCH FROM SYSTEMU_DANE").AsString());
    EXPECT_EQ(lists.ReadAsString("StatusWyrobuMed", "-", "") + "|" + lists.ReadAsString("StatusWyrobuMed", "+", "") +
                  "|" + lists.ReadAsString("StatusWyrobuMed", "A", "") + "|" +
                  lists.ReadAsString("StatusWyrobuMed", "!", ""),
              "Nowe, niewysłane|Wysłane do NFZ|Wysłane anulowanie|Pobrano dokument PDF");
    // The NFZ contracts of this year: the specialist one with two annexes, a
    // catalogue of eight products (a flat-rate and a capitation one), the plan
    // of every annex and month, one product shared by two units.
    const std::string rok = "EXTRACT(YEAR FROM CURRENT_DATE)";
    EXPECT_EQ(Value(main, "SELECT LIST(NUMER || ':' || ANEKS, ' ') FROM (SELECT NUMER, ANEKS FROM UMOWY_NFZ WHERE ROK = " +
                              rok + " ORDER BY NUMER, ANEKS)")
                  .AsString(),
              "060/100001/01/" + std::to_string(CurrentYear()) + ":0 060/100001/02/" + std::to_string(CurrentYear()) +
                  ":0 060/100001/02/" + std::to_string(CurrentYear()) + ":1");
    EXPECT_EQ(Value(main, "SELECT COUNT(*) || '/' || SUM(IIF(RYCZALT = 'R', 1, 0)) || '/' || "
                          "SUM(IIF(SCHEMAT_ROZL = 'KAP', 1, 0)) FROM PRODUKTY_KONTRAKTU WHERE ROK = " + rok)
                  .AsString(),
              "8/1/1");
    EXPECT_EQ(Value(main, "SELECT COUNT(*) FROM PRODUKTY_UMOWY PU JOIN UMOWY_NFZ U ON U.KLUCZ = PU.UMOWA AND U.ANEKS = "
                          "PU.ANEKS WHERE U.ROK = " + rok + " AND PU.ILOSC > 0 AND PU.CENA > 0")
                  .AsInteger(),
              12 * (3 + 5 * 2));
    EXPECT_EQ(Value(main, "SELECT COUNT(DISTINCT PU.PRODUKT) FROM PRODUKTY_UMOWY PU WHERE (SELECT COUNT(*) FROM "
                          "KOMORKI_PRODUKTU K WHERE K.PRODUKT_UMOWY = PU.KLUCZ) = 2")
                  .AsInteger(),
              2);   // this year's and next year's
    EXPECT_EQ(Value(main, "SELECT COUNT(DISTINCT SP.PRODUKT) FROM SWIADCZENIA_PRODUKTU SP JOIN PRODUKTY_KONTRAKTU PK "
                          "ON PK.KLUCZ = SP.PRODUKT JOIN PUNKTY_SWIADCZEN PS ON PS.SWIADCZENIE = SP.SWIADCZENIE AND "
                          "PS.ROK = PK.ROK WHERE PK.ROK = " + rok)
                  .AsInteger(),
              7);   // every product but the flat-rate one has services with points
    // A settled month for the invoice generator: two service templates, a
    // simplified-settlement one, a declaration, a transport and a correction
    // template of the first; each row of a service template names a
    // patient's service of its product.
    EXPECT_EQ(Value(main, "SELECT LIST(S, ' ') FROM (SELECT DISTINCT 'S' || SZABLON_RACHUNKU || '/' || TYP_DOKUMENTU || "
                          "'/' || COALESCE(SZABLON_KOR, '') AS S FROM ROZLICZENIA_SWIADCZEN UNION SELECT 'P' || "
                          "SZABLON_RACHUNKU FROM ROZLICZENIA_SIMP UNION SELECT 'D' || SZABLON_RACHUNKU FROM "
                          "ROZLICZENIA_DEKLARACJI UNION SELECT 'T' || SZABLON_RACHUNKU FROM ROZLICZENIA_TRANSPORTU_POZ "
                          "ORDER BY 1)")
                  .AsString(),
              "D104 P103 S101/1/ S102/1/ S106/2/101 T105");
    // And the primary-care contract's declaration-settlement message of that month.
    EXPECT_EQ(Value(main, "SELECT LIST(K.TYP || '/' || K.NUMER || '/' || TRIM(U.NUMER), ' ') FROM KOMUNIKACJANFZ K "
                          "JOIN UMOWY_NFZ U ON U.KLUCZ = K.UMOWA_NFZ AND U.ANEKS = 0 WHERE K.TYP = 'Z_RDP'")
                  .AsString(),
              "Z_RDP/107/060/100001/01/" + std::to_string(CurrentYear()));
    EXPECT_EQ(Value(main, "SELECT COUNT(*) FROM ROZLICZENIA_SWIADCZEN R JOIN SWIADCZENIA_PACJENTA S ON S.KLUCZ = "
                          "R.SWIADCZENIE AND S.PRODUKT = R.PRODUKT WHERE R.SZABLON_RACHUNKU IN (101, 102)")
                  .AsInteger(),
              Value(main, "SELECT COUNT(*) FROM ROZLICZENIA_SWIADCZEN WHERE SZABLON_RACHUNKU IN (101, 102)").AsInteger());
    // The rosters of the next three weeks: the office's and the diagnostic
    // room's duties on the same working days, none on a public holiday of
    // the calendar; the first office duty holds
    // two bookings, the second is full and one more at its queue's end, the
    // third a series of three, the room's first one booking with its device
    // reservation on the active device of two units.
    const auto text = [&](const std::string& sql) { return Value(main, sql).AsString(); };
    // (The demo doctor's: the months of the other two are generated, below.)
    const std::string kowalska = "(SELECT KLUCZ FROM OSOBY WHERE SYMBOL = '1345678')";
    const std::string days = "SELECT LIST(DATEDIFF(DAY FROM CURRENT_DATE TO CAST(DATA_OD AS DATE)), ',') FROM "
                             "(SELECT DATA_OD FROM DYZUR WHERE OSOBA = " + kowalska + " AND ZAKLAD = ";
    std::string expected;
    for (int i = 1; i <= 21; ++i) {
        const int weekday = static_cast<int>(
            Value(main, "SELECT EXTRACT(WEEKDAY FROM DATEADD(" + std::to_string(i) + " DAY TO CURRENT_DATE)) FROM "
                        "RDB$DATABASE").AsInteger());
        const bool holiday = Value(main, "SELECT COUNT(*) FROM SWIETA WHERE CAST(DATA AS DATE) = DATEADD(" +
                                             std::to_string(i) + " DAY TO CURRENT_DATE)").AsInteger() > 0;
        if (weekday >= 1 && weekday <= 5 && !holiday)
            expected += (expected.empty() ? "" : ",") + std::to_string(i);
    }
    EXPECT_EQ(text(days + "(SELECT KLUCZ FROM ZAKLADY WHERE SYMBOL = 'GLR') ORDER BY DATA_OD)"), expected);
    EXPECT_EQ(text(days + "(SELECT KLUCZ FROM ZAKLADY WHERE SYMBOL = 'PD') ORDER BY DATA_OD)"), expected);
    EXPECT_EQ(text("SELECT LIST(T, ' ') FROM (SELECT TYP_DYZURU || ':' || EXTRACT(HOUR FROM DATA_OD) || '-' || "
                   "EXTRACT(HOUR FROM DATA_DO) || '/' || LIMIT_W AS T FROM DYZUR WHERE OSOBA = " + kowalska +
                   " GROUP BY 1 ORDER BY 1)"),
              "BAD:12-14/20 POR:8-12/15");
    // The calendar: the thirteen public holidays of this year and the next.
    EXPECT_EQ(text("SELECT LIST(T, ' ') FROM (SELECT (EXTRACT(YEAR FROM DATA) - EXTRACT(YEAR FROM CURRENT_DATE)) || "
                   "':' || COUNT(*) || TYP AS T FROM SWIETA GROUP BY EXTRACT(YEAR FROM DATA), TYP ORDER BY 1)"),
              "0:13S 1:13S");
    // The kinds of work with their colour and payer, and the kinds of absence
    // with the settlement fields of their payroll codes.
    EXPECT_EQ(text("SELECT LIST(T, ' ') FROM (SELECT IDENT || ':' || INNY || ':' || KOLOR || ':' || PLATNIK AS T "
                   "FROM SLOWNIKI_PLACOWE WHERE TYP = 'TDZ' ORDER BY IDENT)"),
              "BAD:E:8445695:N POR:E:12648384:N");
    EXPECT_EQ(text("SELECT LIST(T, ' ') FROM (SELECT IDENT || ':' || RODZAJ || ':' || TYP_DNI || ':' || "
                   "COALESCE(DNI_FIRMA || '/' || DNI_FIRMA_50 || '/' || CAST(PROCENT AS INTEGER), '-') || ':' || "
                   "MIESIACE AS T FROM RODZAJE_NIEOBECNOSCI ORDER BY IDENT)"),
              "CH:C.311:K:0/0/100:12 UW:U.UWP:R:-:3");
    EXPECT_EQ(text("SELECT LIST(NAZWA, ', ') FROM (SELECT NAZWA FROM SWIETA WHERE CAST(DATA AS DATE) IN "
                   "(DATE '2027-01-01', DATE '2027-03-29', DATE '2027-05-27', DATE '2026-12-24') ORDER BY DATA)"),
              CurrentYear() <= 2026 ? "Wigilia Bożego Narodzenia, Nowy Rok, Poniedziałek Wielkanocny, Boże Ciało"
              : CurrentYear() == 2027 ? "Nowy Rok, Poniedziałek Wielkanocny, Boże Ciało"
                                      : "");
    EXPECT_EQ(text("SELECT LIST(T, ' ') FROM (SELECT TRIM(IIF(D.KLUCZ > 100, 'PD', 'GLR')) || ':' || D.ZAJETE AS T "
                   "FROM DYZUR D WHERE D.ZAJETE > 0 AND D.OSOBA = " + kowalska + " ORDER BY D.KLUCZ)"),
              "GLR:2 GLR:17 GLR:3 PD:1");
    // What bookings leave: the third office duty's series of three under one
    // series key with only the first queued and numbered by its place, the
    // full duty's order at the end of its queue without a place, and one
    // reserve-list entry without a duty.
    EXPECT_EQ(text("SELECT LIST(T, ' ') FROM (SELECT Z.LP_DYZURU || TRIM(Z.W_KOLEJCE) || COALESCE(Z.NR_KOLEJKI, '-') "
                   "AS T FROM ZLECENIA Z WHERE Z.KONTYNUACJA IS NOT NULL ORDER BY Z.NA_KIEDY)"),
              "1T1 2N- 3N-");
    EXPECT_EQ(text("SELECT COUNT(DISTINCT KONTYNUACJA) FROM ZLECENIA WHERE KONTYNUACJA IS NOT NULL"), "1");
    EXPECT_EQ(text("SELECT COUNT(*) FROM ZLECENIA Z JOIN DYZUR D ON D.KLUCZ = Z.DYZUR WHERE Z.NA_KIEDY = D.DATA_DO "
                   "AND Z.LP_DYZURU IS NULL"),
              "1");
    EXPECT_EQ(text("SELECT COUNT(*) || ' ' || MIN(IIF(DYZUR IS NULL, 'bez dyżuru', 'z dyżurem')) || ' ' || "
                   "MIN(DATEDIFF(DAY FROM CURRENT_DATE TO CAST(NA_KIEDY AS DATE))) FROM ZLECENIA WHERE STAN = 'E'"),
              "1 bez dyżuru 7");
    // One order on the central waiting list, entered once: its queue and the
    // state sent, and the two exchanges of its history.
    EXPECT_EQ(text("SELECT LIST(TRIM(Z.W_KOLEJCE) || Z.NR_KOLEJKI || TRIM(Z.PRZYPADEK) || ':' || TRIM(Z.W_AP_KOLCE) || "
                   "':' || (SELECT COUNT(*) FROM AP_KOLCE A WHERE A.ZLECENIE = Z.KLUCZ AND A.TYP = 'S' AND "
                   "A.WYSYLKA IS NOT NULL AND A.ODPOWIEDZ IS NOT NULL) || ':' || (SELECT TRIM(P.W_AP_KOLCE) FROM PACJENCI P WHERE P.KLUCZ = Z.PACJENT)) "
                   "FROM ZLECENIA Z WHERE Z.W_KOLEJCE = 'K' AND Z.STAN <> 'W'"),
              "K31:D:2:T");
    // Two visits of the queue performed yesterday, the lists told only of
    // their bookings: what the desk's group exchange sends.
    EXPECT_EQ(text("SELECT LIST(T, ' ') FROM (SELECT Z.NR_KOLEJKI || ':' || TRIM(Z.W_AP_KOLCE) || ':' || "
                   "DATEDIFF(DAY FROM CURRENT_DATE TO CAST(Z.WYK_DATA AS DATE)) || ':' || P.KODBADANIANFZ AS T "
                   "FROM ZLECENIA Z JOIN PROCEDURY P ON P.KLUCZ = Z.PROCEDURA WHERE Z.W_KOLEJCE = 'K' AND "
                   "Z.STAN = 'W' ORDER BY Z.NR_KOLEJKI)"),
              "14:D:-1:89.00 15:D:-1:89.00");
    EXPECT_EQ(text("SELECT LIST(A.NAZWA || ' ' || A.ILOSC || ' ' || A.AKTYWNY || ' ' || "
                   "(SELECT COUNT(*) FROM REZERWACJE_APARATURY R WHERE R.APARAT = A.KLUCZ)) FROM APARATURA_MEDYCZNA A"),
              "Aparat USG 2 T 1");
    // The second patient's visit had drugs given by its doctor, a minute
    // after the admission, at a cost.
    EXPECT_EQ(Value(main, "SELECT LIST(H.KOSZT || '/' || IIF(H.OSOBA = R.PRZ_OSOBA, 'T', 'N') || '/' || "
                          "DATEDIFF(MINUTE FROM R.PRZ_DATA TO H.DATA)) FROM HISTORIA H JOIN RUCHPRZYCHODNI R ON "
                          "R.WIZYTA = H.WIZYTA AND R.POBYT = H.POBYT JOIN PACJENCI P ON P.KLUCZ = H.PACJENT "
                          "WHERE H.RODZAJ = 'L' AND P.PESEL = '91022867870'")
                  .AsString(),
              "5.5000/T/1");
    // The demo doctor's pools of prescription numbers: one current, one used up.
    EXPECT_EQ(Value(main, "SELECT LIST(T, ' ') FROM (SELECT N.KASACHORYCH || ':' || N.NR_START || '-' || N.NR_END || "
                          "IIF(N.NR_WOLNY > N.NR_END, ' zakończona', ' wolne od ' || N.NR_WOLNY) AS T FROM NUMERYRECEPT N "
                          "JOIN OSOBY O ON O.KLUCZ = N.LEKARZ WHERE O.SYMBOL = '1345678' ORDER BY N.NR_START)")
                  .AsString(),
              "06:1-100 wolne od 1 06:101-150 zakończona");
    main.Disconnect();
}

// The months of the internist and of the nurse generated from their
// schedules: one duty on every working day (no public holiday) of the months
// of this week and the next two, the internist mornings in standard weeks and
// afternoons in odd ones, the nurse 07:30-14:30; from tomorrow on each one's
// first duty full and the next three half full, the nurse's fifth blocked;
// every duty's occupancy equals its orders.
TEST_F(DemoSetup, TheInternistsAndTheNursesMonthsAreGeneratedWithTheirBookings) {
    setenv(qel::kDemoPasswordVariable, "Tajne-Haslo-123", 1);
    ASSERT_EQ(Run(), 0) << err.str();
    qel::Connection main(Options(qel::kDemoMainFile));
    main.Connect();
    auto text = [&](const std::string& sql) { return Value(main, sql).AsString(); };
    const qel::TDateTime dzis = qel::Today();
    const qel::TDateTime poniedzialek = dzis - (qel::DayOfWeek(dzis) + 5) % 7;
    int rok = 0, miesiac = 0, dzien = 0;
    qel::DecodeDate(poniedzialek, rok, miesiac, dzien);
    const qel::TDateTime od = qel::EncodeDate(rok, miesiac, 1);
    qel::DecodeDate(dzis + 20, rok, miesiac, dzien);
    const qel::TDateTime doDnia = qel::EncodeDate(rok, miesiac, 1) + qel::DaysInMonth(rok, miesiac);
    std::string robocze;
    for (qel::TDateTime d = od; d < doDnia; d += 1) {
        const int t = qel::DayOfWeek(d);
        const bool swieto =
            Value(main, "SELECT COUNT(*) FROM SWIETA WHERE CAST(DATA AS DATE) = ?", {qel::Variant::FromDateTime(d)})
                .AsInteger() > 0;
        if (t >= 2 && t <= 6 && !swieto)
            robocze += (robocze.empty() ? "" : ",") + std::to_string(static_cast<int>(d - dzis));
    }
    struct Osoba {
        const char* nazwisko;
        const char* imie;
        const char* godziny;
        const char* zajete;
        const char* blokada;
    };
    for (const Osoba& o : {Osoba{"Nowak", "Piotr", "PI:POR:13-17/20 PI:POR:8-12/20", "12 6 6 6 0", "00000"},
                           Osoba{"Wiśniewska", "Ewa", "GLR:POR:7-14/15", "28 14 14 14 0", "0000T"}}) {
        SCOPED_TRACE(o.nazwisko);
        const std::string osoba = "(SELECT KLUCZ FROM OSOBY WHERE NAZWISKO = '" + std::string(o.nazwisko) +
                                  "' AND IMIE = '" + o.imie + "')";
        EXPECT_EQ(text("SELECT LIST(DATEDIFF(DAY FROM CURRENT_DATE TO CAST(DATA_OD AS DATE)), ',') FROM (SELECT "
                       "DATA_OD FROM DYZUR WHERE OSOBA = " + osoba + " ORDER BY DATA_OD)"),
                  robocze);
        EXPECT_EQ(text("SELECT LIST(T, ' ') FROM (SELECT TRIM(Z.SYMBOL) || ':' || D.TYP_DYZURU || ':' || "
                       "EXTRACT(HOUR FROM D.DATA_OD) || '-' || EXTRACT(HOUR FROM D.DATA_DO) || '/' || D.LIMIT_W AS T "
                       "FROM DYZUR D JOIN ZAKLADY Z ON Z.KLUCZ = D.ZAKLAD WHERE D.OSOBA = " + osoba +
                       " GROUP BY 1 ORDER BY 1)"),
                  o.godziny);
        const std::string odJutra = "(SELECT FIRST 5 ZAJETE, BLOKUJREZERWACJE FROM DYZUR WHERE OSOBA = " + osoba +
                                    " AND DATA_OD >= DATEADD(1 DAY TO CURRENT_DATE) ORDER BY DATA_OD)";
        EXPECT_EQ(text("SELECT LIST(ZAJETE, ' ') FROM " + odJutra), o.zajete);
        EXPECT_EQ(text("SELECT LIST(IIF(BLOKUJREZERWACJE = 'T', 'T', '0'), '') FROM " + odJutra), o.blokada);
        EXPECT_EQ(text("SELECT COUNT(*) FROM DYZUR WHERE BLOKUJREZERWACJE = 'T' AND OSOBA = " + osoba),
                  std::string(o.blokada) == "0000T" ? "1" : "0");
        EXPECT_EQ(text("SELECT COUNT(*) FROM DYZUR D WHERE D.OSOBA = " + osoba +
                       " AND D.ZAJETE <> (SELECT COUNT(*) FROM ZLECENIA Z WHERE Z.DYZUR = D.KLUCZ)"),
                  "0");
    }
    main.Disconnect();
}

// The internist's leave next week and sickness around today, without
// employment as the desk matches them, and the demo doctor's worked hours of
// last month with their summary.
TEST_F(DemoSetup, TheInternistsAbsencesAndTheDoctorsWorkedHoursOfLastMonthAreThere) {
    setenv(qel::kDemoPasswordVariable, "Tajne-Haslo-123", 1);
    ASSERT_EQ(Run(), 0) << err.str();
    qel::Connection main(Options(qel::kDemoMainFile));
    main.Connect();
    auto text = [&](const std::string& sql) { return Value(main, sql).AsString(); };
    EXPECT_EQ(text("SELECT LIST(T, ' ') FROM (SELECT TRIM(N.TYP) || ':' || N.ANGAZ || ':' || DATEDIFF(DAY, "
                   "CURRENT_DATE, CAST(N.POCZATEK AS DATE)) || '..' || DATEDIFF(DAY, CURRENT_DATE, CAST(N.KONIEC AS "
                   "DATE)) || ':' || N.DNI_KAL AS T FROM NIEOBECNOSCI N JOIN OSOBY O ON O.KLUCZ = N.OSOBA WHERE "
                   "O.NAZWISKO = 'Nowak' AND O.IMIE = 'Piotr' AND N.TYP = 'CH')"),
              "CH:0:-1..1:3");
    // The leave: Monday to Wednesday of next week.
    EXPECT_EQ(text("SELECT EXTRACT(WEEKDAY FROM POCZATEK) || '-' || EXTRACT(WEEKDAY FROM KONIEC) || ' ' || "
                   "TRIM(IIF(POCZATEK > CURRENT_DATE AND POCZATEK <= DATEADD(7 DAY TO CURRENT_DATE), 'next', 'other')) || "
                   "' ' || DNI_KAL FROM NIEOBECNOSCI WHERE TYP = 'UW'"),
              "1-3 next 3");
    // The sickness is settled by month: its three days at the rate, paid by the employer.
    EXPECT_EQ(text("SELECT SUM(R.DNI_KAL) || ' ' || SUM(R.DNI_FIRMA) || ' ' || CAST(MIN(R.STAWKA) * 100 AS INTEGER) || "
                   "' ' || CAST(SUM(R.WYPL_FIRMA) * 100 AS INTEGER) FROM ROZLICZENIE_NIEOBECNOSCI R JOIN NIEOBECNOSCI N "
                   "ON N.KLUCZ = R.NIEOBECNOSC WHERE N.TYP = 'CH'"),
              "3 3 18000 43200");
    const qel::TQelParamList variables(Value(main, "SELECT ZMIENNE FROM SYSTEMU_DANE").AsString());
    EXPECT_EQ(variables.ReadAsInteger("Wskazniki", "RodzajNieobecnosciPrzychodni", 0), 2);
    // Every working day of last month, and one summary row of its real hours each.
    const std::string ostatni = "DATEADD(1 - EXTRACT(DAY FROM CURRENT_DATE) DAY TO CURRENT_DATE)";
    EXPECT_EQ(text("SELECT COUNT(*) || ' ' || MIN(EXTRACT(HOUR FROM DATA_OD)) || '-' || MAX(EXTRACT(HOUR FROM "
                   "DATA_DO)) || ' ' || MIN(TYP_DYZURU) || ' ' || COUNT(DISTINCT CAST(DATA_OD AS DATE)) || ' ' || "
                   "TRIM(IIF(MIN(DATA_OD) >= DATEADD(-1 MONTH TO " + ostatni + ") AND MAX(DATA_OD) < " + ostatni +
                   ", 'last month', 'other')) FROM GODZ_PRACY WHERE EXTRACT(WEEKDAY FROM DATA_OD) BETWEEN 1 AND 5"),
              text("SELECT COUNT(*) || ' 8-12 POR ' || COUNT(*) || ' last month' FROM GODZ_PRACY"));
    EXPECT_EQ(text("SELECT COUNT(*) || ' ' || CAST(SUM(C.GODZ_RZ) AS INTEGER) || ' ' || COUNT(C.GODZ_NAL) || ' ' || MIN(C.RODZAJ_NIEOBECNOSCI) "
                   "FROM CZAS_PRACY C JOIN GODZ_PRACY G ON G.OSOBA = C.OSOBA AND CAST(G.DATA_OD AS DATE) = C.DATA"),
              text("SELECT COUNT(*) || ' ' || (4 * COUNT(*)) || ' 0 -' FROM GODZ_PRACY"));
    EXPECT_GT(Value(main, "SELECT COUNT(*) FROM GODZ_PRACY").AsInteger(), 15);
    main.Disconnect();
}

TEST_F(DemoSetup, ThePortalIdentifiersHaveSettingsOfTheirOwnWithTheSecretsProtected) {
    setenv(qel::kDemoPasswordVariable, "Tajne-Haslo-123", 1);
    ASSERT_EQ(Run(), 0) << err.str();
    qel::Connection main(Options(qel::kDemoMainFile));
    main.Connect();
    const qel::TQelParamList v(Value(main, "SELECT ZMIENNE FROM SYSTEMU_DANE").AsString());
    main.Disconnect();
    auto cyfry = [](const std::string& t, std::size_t n) {
        return t.size() == n && t.find_first_not_of("0123456789") == std::string::npos;
    };
    const std::string przesuniecie = v.ReadAsString("Telemedycyna", "PrzesuniecieIdentyfikatora");
    EXPECT_TRUE(cyfry(przesuniecie, 6)) << przesuniecie;
    EXPECT_TRUE(cyfry(v.ReadAsString("Telemedycyna", "WagiIdentyfikatora"), 6));
    const std::string litera = v.ReadAsString("Telemedycyna", "LiteraHasla");
    ASSERT_EQ(litera.size(), 1u);
    EXPECT_TRUE(litera[0] >= 'A' && litera[0] <= 'Z');
    const std::string alfabet = v.ReadAsString("Telemedycyna", "AlfabetHasla");
    const std::string klucz = v.ReadAsString("Telemedycyna", "KluczHasla");
    ASSERT_TRUE(qel::IsProtectedSecret(alfabet));
    ASSERT_TRUE(qel::IsProtectedSecret(klucz));
    const qel::SecretKey key = qel::LoadSecretKey((dir / qel::demo::kDemoSecretKeyFile).string());
    std::string jawny = qel::RevealSecret(alfabet, "SYSTEMU_DANE.ZMIENNE", key);
    std::sort(jawny.begin(), jawny.end());
    EXPECT_EQ(jawny, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    EXPECT_TRUE(cyfry(qel::RevealSecret(klucz, "SYSTEMU_DANE.ZMIENNE", key), 16));
}

// The booking portal is set up with a facility, a client and its secret
// stored protected, at an address on this computer where nothing answers;
// the demo doctor's portal identity and her two addresses stand for the two
// units.
TEST_F(DemoSetup, TheBookingPortalIsSetUpWithoutAnOutsideAddress) {
    setenv(qel::kDemoPasswordVariable, "Tajne-Haslo-123", 1);
    ASSERT_EQ(Run(), 0) << err.str();
    qel::Connection main(Options(qel::kDemoMainFile));
    main.Connect();
    const qel::TQelParamList v(Value(main, "SELECT ZMIENNE FROM SYSTEMU_DANE").AsString());
    const std::string units = Value(main, "SELECT LIST(KLUCZ, ',') FROM (SELECT KLUCZ FROM ZAKLADY WHERE SYMBOL IN "
                                          "('GLR', 'PI') ORDER BY SYMBOL)").AsString();
    const qel::TQelParamList prawa(
        Value(main, "SELECT PRAWA FROM OSOBY WHERE NAZWA = ?", {qel::Variant(std::string(qel::kDemoDoctorLogin))})
            .AsString());
    const std::string ident =
        Value(main, "SELECT ZNL_IDENT FROM OSOBY WHERE NAZWA = ?", {qel::Variant(std::string(qel::kDemoDoctorLogin))})
            .AsString();
    main.Disconnect();
    EXPECT_EQ(v.ReadAsString("ZnanyLekarz", "ZN_Facility") + "|" + v.ReadAsString("ZnanyLekarz", "ZN_ClientId") + "|" +
                  v.ReadAsString("ZnanyLekarz", "ZN_Url"),
              "101|przychodnia-demo|https://127.0.0.1:9/");
    const std::string secret = v.ReadAsString("ZnanyLekarz", "ZN_Secret");
    ASSERT_TRUE(qel::IsProtectedSecret(secret));
    const qel::SecretKey key = qel::LoadSecretKey((dir / qel::demo::kDemoSecretKeyFile).string());
    EXPECT_EQ(qel::RevealSecret(secret, "SYSTEMU_DANE.ZMIENNE", key).size(), 24u);
    const std::size_t comma = units.find(',');
    ASSERT_NE(comma, std::string::npos) << units;
    // GLR (the family practice) before PI (the internal clinic).
    EXPECT_EQ(prawa.ReadAsString("ZnanyLekarz", "ZNL_Ident") + "|" + prawa.ReadAsMemo("ZnanyLekarz", "ZNL_Dozodory") +
                  "|" + ident,
              "202|303=" + units.substr(0, comma) + "\n304=" + units.substr(comma + 1) + "|202");
}

// The office's drug kit is written as the warehouse writes it: every batch
// holds what its receipt batches still hold, every issue is covered by its
// links, the monthly rows and the headers' sums are their items', and the
// administration's cost is its items' value.
TEST_F(DemoSetup, TheDrugKitAddsUpAsTheWarehouseWritesIt) {
    setenv(qel::kDemoPasswordVariable, "Tajne-Haslo-123", 1);
    ASSERT_EQ(Run(), 0) << err.str();
    qel::Connection main(Options(qel::kDemoMainFile));
    main.Connect();
    auto text = [&](const std::string& sql) { return Value(main, sql).AsString(); };
    EXPECT_EQ(text("SELECT LIST(T, ' ') FROM (SELECT TRIM(W.SERIA) || ':' || CAST(W.ILOSC AS INTEGER) || '/' || "
                   "W.WARTOSC AS T FROM WMAGAZYNIE W JOIN ZAKLADY Z ON Z.KLUCZ = W.ZAKLAD WHERE Z.SYMBOL = 'GLR' "
                   "ORDER BY W.SERIA)"),
              "A2401:13/39.0000 A2402:14/43.4000 K2401:25/62.5000 K2402:30/72.0000 P2401:60/18.0000 "
              "P2402:40/14.0000");
    // Each batch equals what its receipt batches still hold.
    EXPECT_EQ(Value(main, "SELECT COUNT(*) FROM WMAGAZYNIE W WHERE W.ILOSC <> (SELECT SUM(P.PARTIILOSC - "
                          "COALESCE(P.ZDJETO_ILOSCI, 0)) FROM POZYCJAOBROTU P WHERE P.WMAGAZYNIE = W.KLUCZ AND "
                          "P.PRZYCH_ROZCH = '+' AND P.PARTIA = P.KLUCZ)").AsInteger(), 0);
    // Each issue is its links.
    EXPECT_EQ(Value(main, "SELECT COUNT(*) FROM POZYCJAOBROTU P WHERE P.PRZYCH_ROZCH = '-' AND P.ILOSC <> "
                          "(SELECT SUM(L.ILOSC) FROM LISTAPRZYCHODOWDLAROZCHODU L WHERE L.ROZCHOD = P.KLUCZ)")
                  .AsInteger(), 0);
    EXPECT_EQ(Value(main, "SELECT COUNT(*) FROM POZYCJAOBROTU P WHERE P.PRZYCH_ROZCH = '-'").AsInteger(), 4);
    // The monthly rows and the headers' sums are their items'.
    EXPECT_EQ(Value(main, "SELECT COUNT(*) FROM OBROTYMIESIECZNE M WHERE M.PRZYCHOD <> (SELECT COALESCE(SUM(P.ILOSC), "
                          "0) FROM POZYCJAOBROTU P JOIN OBROTYMAGAZYNU O ON O.KLUCZ = P.OBROTYMAGAZYNU WHERE "
                          "P.WMAGAZYNIE = M.WMAGAZYNIE AND P.PRZYCH_ROZCH = '+' AND O.ROK = M.ROK AND O.MIESIAC = "
                          "M.MIESIAC) OR M.ROZCHOD <> (SELECT COALESCE(SUM(P.ILOSC), 0) FROM POZYCJAOBROTU P JOIN "
                          "OBROTYMAGAZYNU O ON O.KLUCZ = P.OBROTYMAGAZYNU WHERE P.WMAGAZYNIE = M.WMAGAZYNIE AND "
                          "P.PRZYCH_ROZCH = '-' AND O.ROK = M.ROK AND O.MIESIAC = M.MIESIAC)").AsInteger(), 0);
    EXPECT_EQ(Value(main, "SELECT COUNT(*) FROM OBROTYMIESIECZNE").AsInteger(), 8);
    EXPECT_EQ(text("SELECT LIST(T, ' ') FROM (SELECT O.TYP_DOKUM || '/' || O.PODTYP_DOKUM || ':' || "
                   "COALESCE(O.PRZYCHOD, 0) || '/' || COALESCE(O.ROZCHOD, 0) || '/' || IIF(COALESCE(O.PRZYCHOD, 0) = "
                   "(SELECT COALESCE(SUM(P.WARTOSC), 0) FROM POZYCJAOBROTU P WHERE P.OBROTYMAGAZYNU = O.KLUCZ AND "
                   "P.PRZYCH_ROZCH = '+') AND COALESCE(O.ROZCHOD, 0) = "
                   "(SELECT COALESCE(SUM(P.WARTOSC), 0) FROM POZYCJAOBROTU P WHERE P.OBROTYMAGAZYNU = O.KLUCZ AND "
                   "P.PRZYCH_ROZCH = '-'), 'T', 'N') || '/' || IIF(O.FIRMA > 0, 'F', '-') AS T FROM OBROTYMAGAZYNU O "
                   "ORDER BY O.KLUCZ)"),
              "PZ/REC:31.0000/0.0000/T/F RW/REC:0.0000/13.0000/T/- PZ/REC:236.4000/0.0000/T/F "
              "RW/PLP:0.0000/5.5000/T/-");
    // The kit moves over two months: a receipt and an issue in the month
    // before the visit, the visit's receipt and administration in its own.
    EXPECT_EQ(text("SELECT LIST(T, ' ') FROM (SELECT O.TYP_DOKUM || ':' || CAST(O.DATA_WYST AS DATE) || ':' || "
                   "O.ROK || '-' || O.MIESIAC AS T FROM OBROTYMAGAZYNU O ORDER BY O.KLUCZ)"),
              "PZ:2026-11-05:2026-11 RW:2026-11-20:2026-11 PZ:2026-12-08:2026-12 RW:2026-12-08:2026-12");
    // The administration's cost is its items' value.
    EXPECT_EQ(text("SELECT LIST(H.KOSZT || '=' || (SELECT SUM(P.WARTOSC) FROM POZYCJAOBROTU P WHERE P.HISTORIA = "
                   "H.KLUCZ)) FROM HISTORIA H WHERE H.RODZAJ = 'L'"),
              "5.5000=5.5000");
    main.Disconnect();

    qel::Connection documents(Options(qel::kDemoDocumentsFile));
    documents.Connect();
    EXPECT_GT(qel::ReadDatabaseVersion(documents).wersja, 0);
    documents.Disconnect();

    // The administrator works through the programs' role in both databases:
    // the change history is written into the documents database.
    for (const char* file : {qel::kDemoMainFile, qel::kDemoDocumentsFile}) {
        qel::ConnectionOptions asAdmin = Options(file);
        asAdmin.user = "ADMIN";
        asAdmin.role = "QEL_USER";
        qel::Connection admin(asAdmin);
        admin.Connect();
        EXPECT_GT(Value(admin, "SELECT WERSJA FROM BAZA").AsFloat(), 0) << file;
        if (std::string(file) == qel::kDemoDocumentsFile) {
            EXPECT_EQ(Value(admin, "SELECT COUNT(*) FROM HISTORIA_ZMIAN").AsInteger(), 0);
        }
    }
}

// The own books' chart of this year: synthetic accounts of a clinic with
// analytic, firm, patient and unit levels and the cost kinds of 402 through
// their dictionary; the chart's dictionaries among the program's.
TEST_F(DemoSetup, TheClinicHasThreeAssetsInItsRegister) {
    setenv(qel::kDemoPasswordVariable, "Tajne-Haslo-123", 1);
    ASSERT_EQ(Run(), 0) << err.str();
    qel::Connection main(Options(qel::kDemoMainFile));
    main.Connect();
    qel::Transaction tr(main);
    qel::Statement st(tr,
                      "SELECT I.TYP, I.NAZWA, I.GRUPA, S.KSIEGOWOSC, S.NR_INWENT, S.ILOSC, S.POLOZENIE, S.AMORTYZACJA, "
                      "S.STAWKA, S.WART_BO, S.WART_POCZ1, COALESCE(K.NAZWA, '-') FROM SRODKITRWALE S "
                      "JOIN INDEKS I ON I.KLUCZ = S.SRODEK "
                      "LEFT JOIN KLASYFIKACJASRODKOW K ON K.GRUPA = I.GRUPA AND K.KST = I.SWW "
                      "JOIN ZAKLADY Z ON Z.KLUCZ = S.ZAKLAD AND Z.SYMBOL = 'GLR' ORDER BY S.KSIEGOWOSC");
    qel::ResultSet rs = st.Open();
    std::vector<std::string> rows;
    while (rs.Next()) {
        std::string row;
        for (unsigned i = 0; i < rs.Columns().size(); ++i)
            row += (i ? "|" : "") + rs.Value(i).AsString();
        rows.push_back(row);
    }
    rs.Close();
    tr.Commit();
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "S|Aparat EKG 12-kanałowy|6|0|ST/6/0001|1|Gabinet zabiegowy|L|20|18500.00|18500.00|"
                        "Pozostałe urządzenia techniczne",
                        "S|Licencja programu gabinetowego| |1|WNiP/0001|1||L|50|4200.00|4200.00|-",
                        "S|Krzesło obrotowe| |2|WYP/0001|5|Poczekalnia|N|0|2250.00|2250.00|-"}));
}

TEST_F(DemoSetup, TheOwnBooksHaveAChartOfAccountsForThisYear) {
    setenv(qel::kDemoPasswordVariable, "Tajne-Haslo-123", 1);
    ASSERT_EQ(Run(), 0) << err.str();
    qel::Connection main(Options(qel::kDemoMainFile));
    main.Connect();
    // The key of a synthetic account (under the root), or of a level under one.
    auto klucz = [&](const std::string& symbol, const std::string& syntetyka) {
        const std::string korzen = "(SELECT R.KLUCZ FROM SKLADNIKIKONT R WHERE R.ROK = ? AND R.TYP = 'P')";
        const qel::Variant rok(CurrentYear());
        const qel::Variant v =
            syntetyka.empty()
                ? Value(main, "SELECT KLUCZ FROM SKLADNIKIKONT WHERE ROK = ? AND SYMBOL = ? AND NADRZEDNY = " + korzen,
                        {rok, qel::Variant(symbol), rok})
                : Value(main,
                        "SELECT S.KLUCZ FROM SKLADNIKIKONT S JOIN SKLADNIKIKONT N ON N.KLUCZ = S.NADRZEDNY AND "
                        "N.ROK = S.ROK WHERE S.ROK = ? AND S.SYMBOL = ? AND N.SYMBOL = ? AND N.NADRZEDNY = " + korzen,
                        {rok, qel::Variant(symbol), qel::Variant(syntetyka), rok});
        return qel::KluczSkladnika(v.AsInteger());
    };
    {
        qel::TdmSystem system(main, [] { return static_cast<qel::Transaction*>(nullptr); });
        qel::TPlanKont plan(system, 0, CurrentYear());
        ASSERT_NE(plan.Syntetyka(), nullptr);
        std::string symbole;
        for (int i = 0; i < plan.Syntetyka()->Podrzedne.Count(); ++i)
            symbole += plan.Syntetyka()->Podrzedne[i].Symbol + " ";
        EXPECT_EQ(symbole, "100 130 201 202 204 229 234 401 402 403 404 405 406 407 408 409 490 501 701 720 760 ");
        ASSERT_EQ(plan.Slowniki().Count(), 1);
        EXPECT_EQ(plan.SlownikSlownikow(""), std::to_string(plan.Slowniki()[0].Klucz) + "=Rodzaje usług obcych\n");
        EXPECT_EQ(plan.SzablonDoKluczy("402-02", "", 0).substr(0, 7), ";" + klucz("402", ""));
        const std::string szablon = plan.SzablonDoKluczy("402-02", "", 0) + ";";
        EXPECT_EQ(plan.SymbolKontaZKluczy(szablon, "", 0), "402-02");
        EXPECT_EQ(plan.NazwaKontaZKluczy(szablon, "", 0), "Usługi obce, Usługi transportowe");
        EXPECT_EQ(plan.NazwaKontaZKluczy(";" + klucz("201", "") + ";" + klucz("K", "201") + ";", "K", 0),
                  "Rozrachunki z odbiorcami, Kontrahenci");
        EXPECT_EQ(plan.SymbolKontaZKluczy(";" + klucz("204", "") + ";" + klucz("C", "204") + ";", "C", 0), "204-C");
        EXPECT_EQ(plan.SymbolKontaZKluczy(";" + klucz("501", "") + ";" + klucz("M", "501") + ";", "M", 0), "501-M");
        EXPECT_EQ(plan.NazwaKontaZKluczy(";" + klucz("401", "") + ";" + klucz("1", "401") + ";", "", 0),
                  "Zużycie materiałów i energii, Leki");
    }
    qel::TQelParamList lists(Value(main, "SELECT FIRST 1 WYKAZYDANYCH FROM SYSTEMU_DANE").AsString());
    EXPECT_EQ(lists.ReadAsString("RodzajeSkladnikowKont", "K"), "Kontrahenci");
    EXPECT_EQ(lists.ReadAsString("TypySkladnikowKont", "P"), "Plan kont");
    EXPECT_EQ(lists.ReadAsString("TypyKsiegoweKont", "Z"), "Pozabilansowe");
    EXPECT_EQ(lists.ReadAsString("TypyPozycjiKsiegowych", "N"), "Należność");
}

TEST_F(DemoSetup, TheOwnBooksHaveTheYearsDocumentDefinitions) {
    setenv(qel::kDemoPasswordVariable, "Tajne-Haslo-123", 1);
    ASSERT_EQ(Run(), 0) << err.str();
    qel::Connection main(Options(qel::kDemoMainFile));
    main.Connect();
    const qel::Variant rok(CurrentYear());
    auto klucz = [&](const std::string& typ) {
        return static_cast<int>(
            Value(main, "SELECT KLUCZ FROM DEFINICJEDOKKSIEGOWYCH WHERE ROK = ? AND TYP = ?", {rok, qel::Variant(typ)})
                .AsInteger());
    };
    qel::TdmSystem system(main, [] { return static_cast<qel::Transaction*>(nullptr); });
    qel::TPlanKont plan(system, 0, CurrentYear());
    const qel::TZrodloDefinicji zrodlo{system, nullptr};
    std::vector<std::string> opisy;
    for (const char* typ : {"E", "F", "Z", "K", "C", "B", "P"}) {
        const qel::TOpisDefDokksiegowego d(zrodlo, klucz(typ), CurrentYear());
        std::string linie;
        for (const auto& l : d.Skladniki)
            linie += " " + l->Ident + ":" + plan.SymbolKontaZKluczy(l->Klucze, "", 0) + l->Strona;
        opisy.push_back(d.Typ + "/" + d.Rodzaj + "/" + d.PodRodzaj + " " + d.Nazwa + " " +
                        plan.SymbolKontaZKluczy(d.Klucze, "", 0) + " " + plan.SymbolKontaZKluczy(d.Klucze_VAT, "", 0) +
                        (d.Odejmowac_VAT ? " -VAT" : "") + " " + d.RozliczenieVAT + d.DomyslnaStawkaVAT + linie);
    }
    EXPECT_EQ(opisy, (std::vector<std::string>{
                         "E/RW/PLP Rozchód leków z apteczki   BE A:501W A:401-1M",
                         "F/FS/SSS Rejestr sprzedaży 201 229-2 OA A:701M A:229-2M",
                         "Z/FZ/ZAK Rejestr zakupów 202 229-2 OA A:402W A:229-2W",
                         "K/KR/ Raport kasowy 100-1 229-2 -VAT BE KP:701M KP:229-2M",
                         "C/_KK/ Wypłata z kasy   BE KW:402W",
                         "B/WB/ Wyciąg bankowy 130-1  BE WB:201M",
                         "P/PK/ Polecenie księgowania   BE",
                     }));
    // The warehouse posting reads the issue definition's lines as its text holds them.
    const qel::TOpisDefDokksiegowego rw(zrodlo, klucz("E"), CurrentYear());
    const std::vector<qel::PostingDefinitionLine> linie = qel::LinieDekretuMagazynu(rw);
    ASSERT_EQ(linie.size(), 2u);
    for (std::size_t i = 0; i < linie.size(); ++i) {
        const qel::PostingDefinitionLine& l = linie[i];
        EXPECT_TRUE(l.DoKsiegowania);
        EXPECT_EQ(l.GrupaMaterialow + l.PodtypyRwZw + l.TypWizyty + l.Platnik, "");
        EXPECT_EQ(l.ProcZWyr, i == 0 ? "APTECZKA" : "");
        EXPECT_EQ(l.TypKwoty + l.Znak, "_DN-+");
        EXPECT_EQ(l.Zaklad, 0);
        EXPECT_EQ(l.Dotyczy, 0);
        EXPECT_EQ(l.Klucze, rw.Skladniki[i]->Klucze);
    }
    EXPECT_EQ(linie[0].TypDotyczy + "|" + linie[1].TypDotyczy, "M|");
    EXPECT_EQ(plan.SymbolKontaZKluczy(linie[1].Klucze, "", 0), "401-1");
    qel::TQelParamList lists(Value(main, "SELECT FIRST 1 WYKAZYDANYCH FROM SYSTEMU_DANE").AsString());
    EXPECT_EQ(lists.ReadAsString("TypyDokumentowKsiegowych", "K"), "Raport kasowy");
    EXPECT_EQ(lists.ReadAsString("RozliczenieVat", "O"), "Rozliczenie VAT");
    EXPECT_EQ(lists.ReadAsString("VatDlaUrzedu", "S"), "Sprzedaż krajowa");
    EXPECT_EQ(lists.ReadAsString("TypyPlatnosci", "G"), "Gotówka");
    EXPECT_EQ(lists.ReadAsString(std::to_string(CurrentYear()) + ":ProcentyVat", "A"), "23");
    // The months with the opening and closing balances, and the
    // administrator's right to every register of the year.
    EXPECT_EQ(lists.ReadAsString("MiesiaceBoBz", "0") + "|" + lists.ReadAsString("MiesiaceBoBz", "1") + "|" +
                  lists.ReadAsString("MiesiaceBoBz", "13"),
              "BO|" + lists.ReadAsString("Miesiace", "1") + "|BZ");
    EXPECT_EQ(Value(main, "SELECT COUNT(*) FROM DEFINICJEDOKKSIEGOWYCH D WHERE D.ROK = ? AND NOT EXISTS (SELECT 1 "
                          "FROM PRAWA_UZYTKOWNIKOW P JOIN OSOBY O ON O.KLUCZ = P.OSOBA AND P.KTO = 'O' WHERE "
                          "O.NAZWA = 'ADMIN' AND P.ZAKLADKA = 'REJESTRY' AND P.PRAWO = 'REJESTR_' || D.KLUCZ AND "
                          "P.WARTOSC = 'NEW')",
                    {rok})
                  .AsString(),
              "0");
}

// The patient's day of drugs from the kit is posted: its accounting
// document under the warehouse definition holds the unit's cost and the
// kit's drugs at the issue's net value, and the header's totals are theirs.
TEST_F(DemoSetup, TheDrugKitsDayIsPosted) {
    setenv(qel::kDemoPasswordVariable, "Tajne-Haslo-123", 1);
    ASSERT_EQ(Run(), 0) << err.str();
    qel::Connection main(Options(qel::kDemoMainFile));
    main.Connect();
    auto text = [&](const std::string& sql) { return Value(main, sql).AsString(); };
    EXPECT_EQ(text("SELECT LIST(T, ' ') FROM (SELECT DK.TYP || '/' || TRIM(DK.TYP_DOKUM) || ':' || DK.WINIEN || '/' || "
                   "DK.MA || ':' || IIF(DK.ORYGINAL = O.KLUCZ, 'T', 'N') AS T FROM DOKUMENTYKSIEGOWE DK JOIN "
                   "OBROTYMAGAZYNU O ON O.KLUCZ = DK.ORYGINAL WHERE DK.TYP = 'E')"),
              "E/RW:5.50/5.50:T");
    EXPECT_EQ(text("SELECT LIST(T, ' ') FROM (SELECT P.LP || ':' || P.LPDEFINICJI || ':' || S.SYMBOL || ':' || "
                   "COALESCE(TRIM(P.TYPDOTYCZY), '') || IIF(P.DOTYCZY > 0, 'Z', '-') || ':' || P.WINIEN || '/' || P.MA AS T "
                   "FROM POZDOKUMENTOWKSIEGOWYCH P JOIN DOKUMENTYKSIEGOWE DK ON DK.KLUCZ = P.DOKUMENT JOIN "
                   "SKLADNIKIKONT S ON S.ROK = DK.ROK AND S.KLUCZ = CAST(SUBSTRING(P.KLUCZE FROM 2 FOR 6) AS INTEGER) "
                   "WHERE DK.TYP = 'E' "
                   "ORDER BY P.LP)"),
              "1:1:501:MZ:5.50/0.00 2:2:401:-:0.00/5.50");
    main.Disconnect();
}

// One day of the cash report: the patient's receipt with its VAT taken off,
// the payment to the firm and the advance to the doctor, each with its own
// lines, the report's totals; and the split-payment transfer to the firm.
TEST_F(DemoSetup, TheCashReportAndTheTransferToTheFirm) {
    setenv(qel::kDemoPasswordVariable, "Tajne-Haslo-123", 1);
    ASSERT_EQ(Run(), 0) << err.str();
    qel::Connection main(Options(qel::kDemoMainFile));
    main.Connect();
    auto text = [&](const std::string& sql) { return Value(main, sql).AsString(); };
    EXPECT_EQ(text("SELECT LIST(T, ' ') FROM (SELECT K.LP || ':' || K.TYP || K.NUMER || ':' || K.KWOTA || '/' || "
                   "K.VAT || ':' || K.DEDARERE || ':' || IIF(K.ZALICZKOBIORCA > 0, 'Z', '-') AS T FROM "
                   "DOKUMENTYKASYBANKU K JOIN DOKUMENTYKSIEGOWE D ON D.KLUCZ = K.DOKUMENT WHERE D.TYP = 'K' "
                   "ORDER BY K.LP)"),
              "1:W1:123.00/23.00:123.00:- 2:Y1:50.00/0.00:50.00:- 3:Y2:300.00/0.00:0.00:Z");
    EXPECT_EQ(text("SELECT LIST(T, ' ') FROM (SELECT P.DEDARERE || ':' || P.LPDEFINICJI || ':' || S.SYMBOL || ':' || "
                   "P.WINIEN || '/' || P.MA AS T FROM POZDOKUMENTOWKSIEGOWYCH P JOIN DOKUMENTYKSIEGOWE D ON "
                   "D.KLUCZ = P.DOKUMENT JOIN SKLADNIKIKONT S ON S.ROK = D.ROK AND "
                   "S.KLUCZ = CAST(SUBSTRING(P.KLUCZE FROM 2 FOR 6) AS INTEGER) WHERE D.TYP = 'K' AND "
                   "D.NR_DOKUM = '              1' ORDER BY P.DEDARERE, P.LPDEFINICJI)"),
              "1:-5:100:0.00/23.00 1:-3:229:23.00/0.00 1:-1:100:123.00/0.00 1:0:204:0.00/123.00 "
              "2:-2:100:0.00/50.00 2:0:202:50.00/0.00 3:-2:234:0.00/300.00");
    EXPECT_EQ(text("SELECT WINIEN || '/' || MA || ':' || WPLATY || '/' || WPLATY_VAT || ':' || WYPLATY || '/' || "
                   "WYPLATY_VAT FROM DOKUMENTYKSIEGOWE WHERE TYP = 'K' AND NR_DOKUM = '              1'"),
              "196.00/496.00:100.00/23.00:50.00/0.00");
    EXPECT_EQ(text("SELECT LIST(T, ' ') FROM (SELECT P.KWOTA || '/' || P.VAT || ':' || P.SPLITPAYMENT || ':' || "
                   "P.TYPDOTYCZY || ':' || I.SYMBOL || ':' || I.KWOTA || '/' || I.VAT AS T FROM PRZELEWY P JOIN "
                   "POZYCJEPRZELEWOW I ON I.DOKUMENT = P.KLUCZ)"),
              "1180.00/230.00:T:K:FZ 1/" + std::to_string(CurrentYear()) + ":1180.00/230.00");
    main.Disconnect();
}

TEST_F(DemoSetup, TheOwnBooksHaveTheYearsExpressions) {
    setenv(qel::kDemoPasswordVariable, "Tajne-Haslo-123", 1);
    ASSERT_EQ(Run(), 0) << err.str();
    qel::Connection main(Options(qel::kDemoMainFile));
    main.Connect();
    qel::TdmSystem system(main, [] { return static_cast<qel::Transaction*>(nullptr); });
    std::vector<std::string> opisy;
    std::int64_t suma = 0;
    {
        qel::TRoczneDaneFinansowe dane(system, 0, CurrentYear(), nullptr);
        qel::TdmWyrazenia& w = *dane.Wyrazenia();
        w.WyrazeniaOtworzZaRok(CurrentYear());
        for (w.Wyrazenia.First(); !w.Wyrazenia.Eof(); w.Wyrazenia.Next())
            opisy.push_back(w.Wyrazenia.FieldByName("PelnyOpis").AsString());
        suma = w.WyszukajKluczWyrazenia("SUMA", "");
        opisy.push_back(w.OpisWyrazeniaFinansowego(suma, false, true));
        w.WyrazeniaWyczysc();
    }
    EXPECT_GT(suma, 0);
    EXPECT_EQ(opisy, (std::vector<std::string>{
                         "APTECZKA : Udział kosztów apteczki --> CNST(100)",
                         "OBR401 : Obroty kont zużycia materiałów --> OBR('401', Winien, okres podany, okres podany)",
                         "SALDO201K : Saldo Wn rozrachunków z odbiorcami --> SLD('201-K' (Kontrahenci), Saldo "
                         "Winien, okres podany)",
                         "STALA : Stała --> CNST(1000)",
                         "SUMA : Obroty 401 bez salda 201-K --> SUM(...)",
                         "SUM(...) {SUMA : Obroty 401 bez salda 201-K}\n"
                         ":...OBR('401', Winien, okres podany, okres podany) {OBR401 : Obroty kont zużycia "
                         "materiałów}\n"
                         ":...-SLD('201-K' (Kontrahenci), Saldo Winien, okres podany) {SALDO201K : Saldo Wn "
                         "rozrachunków z odbiorcami}",
                     }));
}

// The year's expressions evaluated over the demo's postings: the debit
// turnover of 401, the debit balance of 201-K, their difference and the two
// constants, as the books add them up.
TEST_F(DemoSetup, TheYearsExpressionsHaveTheirValues) {
    setenv(qel::kDemoPasswordVariable, "Tajne-Haslo-123", 1);
    ASSERT_EQ(Run(), 0) << err.str();
    qel::Connection main(Options(qel::kDemoMainFile));
    main.Connect();
    const int rok = CurrentYear();
    auto kwota = [&](const std::string& sql) {
        return qel::Decimal::FromDouble(Value(main, sql).AsFloat(), 2).ToString();
    };
    const std::string linie = "FROM POZDOKUMENTOWKSIEGOWYCH P JOIN DOKUMENTYKSIEGOWE D ON D.KLUCZ = P.DOKUMENT JOIN "
                              "SKLADNIKIKONT S ON S.ROK = D.ROK AND S.KLUCZ = CAST(SUBSTRING(P.KLUCZE FROM 2 FOR 6) AS "
                              "INTEGER) WHERE D.ROK = " + std::to_string(rok);
    const std::string obroty = kwota("SELECT COALESCE(SUM(P.WINIEN), 0) " + linie + " AND S.SYMBOL = '401'");
    const std::string saldo = kwota("SELECT MAXVALUE(COALESCE(SUM(P.WINIEN - P.MA), 0), 0) " + linie +
                                    " AND S.SYMBOL = '201' AND P.TYPDOTYCZY = 'K'");
    std::map<std::string, std::string> wartosci;
    {
        qel::TdmSystem system(main, [] { return static_cast<qel::Transaction*>(nullptr); });
        qel::TRoczneDaneFinansowe dane(system, 0, rok, nullptr);
        qel::TdmWyrazenia& w = *dane.Wyrazenia();
        w.NoweObliczenia();
        for (const char* ident : {"OBR401", "SALDO201K", "SUMA", "STALA", "APTECZKA"})
            wartosci[ident] = w.WartoscWyrazenia(w.WyszukajKluczWyrazenia(ident, ""), qel::EncodeDate(rok, 1, 1),
                                                 qel::EncodeDate(rok + 1, 1, 1), 0, 13, "", 0, 0)
                                  .ToString();
    }
    main.Disconnect();
    EXPECT_NE(obroty, "0.00");
    EXPECT_EQ(wartosci, (std::map<std::string, std::string>{
                            {"OBR401", obroty},
                            {"SALDO201K", saldo},
                            {"SUMA", qel::Decimal::Difference(*qel::Decimal::Parse(obroty),
                                                              *qel::Decimal::Parse(saldo), 2)
                                         .ToString()},
                            {"STALA", "1000.000000"},
                            {"APTECZKA", "100.000000"},
                        }));
}

// The sales and purchase invoices of the VAT register: their versions and
// items, the purchase corrected once in the current month.
TEST_F(DemoSetup, TheVatRegisterHoldsASaleAndACorrectedPurchase) {
    setenv(qel::kDemoPasswordVariable, "Tajne-Haslo-123", 1);
    ASSERT_EQ(Run(), 0) << err.str();
    qel::Connection main(Options(qel::kDemoMainFile));
    main.Connect();
    int rok = 0, miesiac = 0, dzien = 0;
    qel::DecodeDate(qel::Today(), rok, miesiac, dzien);
    const int m0 = miesiac > 1 ? miesiac - 1 : 1;
    const std::string wiersze = Value(main,
        "SELECT LIST(W, '|') FROM (SELECT TRIM(D.TYP_DOKUM) || ' v' || R.WERSJA || ' d' || R.DZIALANIE || ' ' || "
        "P.LP || ' ' || P.VATMIESIAC || ' ' || TRIM(P.TYPVAT) || ' ' || TRIM(P.VATTYP) || ' ' || TRIM(P.DLAURZEDU) || "
        "' ' || P.NETTO || ' ' || P.VAT || ' ' || P.VAT_KOSZTY || ' ' || P.BRUTTO AS W FROM DOKUMENTYKSIEGOWE D "
        "JOIN REJESTRYVAT R ON R.DOKUMENT = D.KLUCZ JOIN POZYCJEREJESTRUVAT P ON P.REJESTR = R.KLUCZ "
        "ORDER BY D.TYP_DOKUM, R.WERSJA, P.LP)").AsString();
    const std::string a = std::to_string(m0), b = std::to_string(miesiac);
    EXPECT_EQ(wiersze, "FS v0 d0 1 " + a + " A O FP 100.00 23.00 0.00 123.00|FS v0 d0 2 " + a +
                           " B O FP 200.00 16.00 0.00 216.00|FZ v0 d0 1 " + a +
                           " A P ZP 1000.00 230.00 115.00 1230.00|FZ v1 d1 1 " + b +
                           " A P ZP -1000.00 -230.00 -115.00 -1230.00");
    EXPECT_EQ(Value(main, "SELECT LIST(TRIM(TYP_DOKUM) || ':' || NETTO || '/' || VAT || '/' || RAZEM, '|') FROM "
                          "(SELECT * FROM DOKUMENTYKSIEGOWE WHERE TYP_DOKUM IN ('FS', 'FZ') AND KLUCZ IN "
                          "(SELECT DOKUMENT FROM REJESTRYVAT) ORDER BY TYP_DOKUM)")
                  .AsString(),
              "FS:300.00/39.00/339.00|FZ:1000.00/230.00/1230.00");
}

// The invoice register month of the printouts: an invoice to a firm, one to
// a person and the correction of the firm's, each with its lines.
TEST_F(DemoSetup, TheSalesRegisterHasAnInvoiceMonth) {
    setenv(qel::kDemoPasswordVariable, "Tajne-Haslo-123", 1);
    ASSERT_EQ(Run(), 0) << err.str();
    qel::Connection main(Options(qel::kDemoMainFile));
    main.Connect();
    int rok = 0, miesiac = 0, dzien = 0;
    qel::DecodeDate(qel::Today(), rok, miesiac, dzien);
    EXPECT_EQ(Value(main,
                    "SELECT LIST(W, '|') FROM (SELECT TRIM(D.NR_DOKUM) || ' ' || IIF(D.FIRMA > 0, 'F', 'P') || ' ' || "
                    "D.RAZEM || ' ' || IIF(D.VATORYGKLUCZ > 0, 'K', '-') || ' ' || (SELECT COUNT(*) FROM "
                    "SPECYFIKACJAFAKTURY S WHERE S.DOKUMENT = D.KLUCZ) AS W FROM DOKUMENTYKSIEGOWE D WHERE "
                    "D.TYP_DOKUM = 'FS' AND D.ROK = ? AND D.MIESIAC = ? AND D.NR_DOKUM > '             10' "
                    "ORDER BY D.NR_DOKUM)",
                    {qel::Variant(rok), qel::Variant(miesiac)})
                  .AsString(),
              "11 F 1350.00 - 2|12 P 180.00 - 1|13 F -120.00 K 1");
}

// The database makes the invoices' balances from their lines: the
// patient's sale settled by the cash receipt, the supplier's purchase open.
TEST_F(DemoSetup, TheInvoicesHaveTheirSettlementBalances) {
    setenv(qel::kDemoPasswordVariable, "Tajne-Haslo-123", 1);
    ASSERT_EQ(Run(), 0) << err.str();
    qel::Connection main(Options(qel::kDemoMainFile));
    main.Connect();
    int rok = 0, miesiac = 0, dzien = 0;
    qel::DecodeDate(qel::Today(), rok, miesiac, dzien);
    const std::string r = std::to_string(rok);
    EXPECT_EQ(Value(main, "SELECT LIST(W, '|') FROM (SELECT S.TYPDOTYCZY || ' ' || TRIM(S.SYMBOL) || ' ' || "
                          "S.ROZLICZONE || ' ' || COUNT(*) || ' ' || SUM(P.WINIEN) || ' ' || SUM(P.MA) AS W "
                          "FROM SALDA S JOIN POZYCJE_SALD P ON P.SALDO = S.KLUCZ WHERE S.ROK = ? "
                          "GROUP BY S.TYPDOTYCZY, S.SYMBOL, S.ROZLICZONE ORDER BY S.TYPDOTYCZY, S.SYMBOL)",
                    {qel::Variant(rok)})
                  .AsString(),
              // The sale paid in cash; the day's receipt of a visit; the purchase with the 50.00 paid towards it
              // from the cash report (the transfer pays the rest); the doctor's advance.
              "C FS 1/" + r + " T 2 339.00 339.00|C KP 1 N 1 0.00 123.00|K FZ 1/" + r + " N 2 50.00 1230.00|P ZAL/1/" +
                  r + " N 1 0.00 300.00");
    // Every document of the demonstration balances (but the day's cash report, whose advance books only its own
    // line: its lines are checked against its totals beside).
    EXPECT_EQ(Value(main, "SELECT COUNT(*) FROM DOKUMENTYKSIEGOWE D WHERE D.ROK = ? AND D.TYP IN ('F', 'Z', 'K') AND "
                          "NOT EXISTS (SELECT 1 FROM DOKUMENTYKASYBANKU K WHERE K.DOKUMENT = D.KLUCZ) AND "
                          "(SELECT SUM(L.WINIEN) - SUM(L.MA) FROM POZDOKUMENTOWKSIEGOWYCH L WHERE L.DOKUMENT = "
                          "D.KLUCZ) <> 0",
                    {qel::Variant(rok)})
                  .AsInteger(),
              0);
}

TEST_F(DemoSetup, GeneratedPasswordIsShownOnceAndKeptOnlyAsAVerifier) {
    ASSERT_EQ(Run(), 0) << err.str();
    const std::string text = out.str();
    const std::string marker = "(pokazywane tylko teraz): ";
    const size_t at = text.find(marker);
    ASSERT_NE(at, std::string::npos) << text;
    const std::string password = text.substr(at + marker.size(), text.find('\n', at) - at - marker.size());
    EXPECT_EQ(password.size(), 16u);
    EXPECT_EQ(text.find(password, at + marker.size() + password.size()), std::string::npos);
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file()) {
            EXPECT_EQ(ReadFile(entry.path()).find(password), std::string::npos) << entry.path();
        }

    qel::Connection main(Options(qel::kDemoMainFile));
    main.Connect();
    EXPECT_TRUE(qel::VerifyPassword(password, Value(main, "SELECT HASLO FROM OSOBY WHERE NAZWA = 'ADMIN'").AsString()));
}

TEST_F(DemoSetup, ExistingDemonstrationIsLeftAlone) {
    setenv(qel::kDemoPasswordVariable, "Pierwsze-Haslo-1", 1);
    ASSERT_EQ(Run(), 0) << err.str();
    {
        qel::Connection main(Options(qel::kDemoMainFile));
        main.Connect();
        qel::Transaction tr(main);
        qel::ExecuteSql(tr, "UPDATE OSOBY SET IMIE = 'Zmienione' WHERE NAZWA = 'ADMIN'");
        tr.Commit();
    }
    fs::remove(dir / "system.ini");
    setenv(qel::kDemoPasswordVariable, "Drugie-Haslo-2", 1);
    ASSERT_EQ(Run(), 0) << err.str();
    EXPECT_NE(out.str().find("już istnieje"), std::string::npos) << out.str();
    EXPECT_TRUE(fs::exists(dir / "system.ini"));  // written again

    qel::Connection main(Options(qel::kDemoMainFile));
    main.Connect();
    EXPECT_EQ(Value(main, "SELECT IMIE FROM OSOBY WHERE NAZWA = 'ADMIN'").AsString(), "Zmienione");
    EXPECT_TRUE(qel::VerifyPassword("Pierwsze-Haslo-1",
                                    Value(main, "SELECT HASLO FROM OSOBY WHERE NAZWA = 'ADMIN'").AsString()));
}

// Next year's books are the program's own copy of this year's: the same
// components under the same keys, the same definitions and expressions.
TEST_F(DemoSetup, NextYearsBooksAreACopyOfThisYears) {
    setenv(qel::kDemoPasswordVariable, "Tajne-Haslo-123", 1);
    ASSERT_EQ(Run(), 0) << err.str();
    qel::Connection main(Options(qel::kDemoMainFile));
    main.Connect();
    auto wiersze = [&](const std::string& sql, int rok) {
        qel::Transaction tr(main);
        qel::Statement st(tr, sql);
        st.SetParams({qel::Variant(rok)});
        qel::ResultSet rs = st.Open();
        std::vector<std::string> rows;
        while (rs.Next()) {
            std::string row;
            for (unsigned i = 0; i < rs.Columns().size(); ++i)
                row += (i ? "|" : "") + rs.Value(i).AsString();
            rows.push_back(row);
        }
        rs.Close();
        tr.Commit();
        return rows;
    };
    const int rok = CurrentYear();
    for (const char* sql :
         {"SELECT KLUCZ, TYP, RODZAJ, SYMBOL, NAZWA, NADRZEDNY, DOTYCZY, BILANS FROM SKLADNIKIKONT WHERE ROK = ? "
          "ORDER BY KLUCZ",
          "SELECT KLUCZ, TYP, RODZAJ, NAZWA, KLUCZE FROM DEFINICJEDOKKSIEGOWYCH WHERE ROK = ? ORDER BY KLUCZ",
          "SELECT KLUCZ, DEFINICJA, IDENT, KLUCZE FROM POZDEFINICJIDOKKSIEGOWYCH WHERE ROK = ? ORDER BY KLUCZ",
          "SELECT KLUCZ, IDENT, OPERACJA FROM WYRAZENIA WHERE ROK = ? ORDER BY KLUCZ",
          "SELECT WYRAZENIE, ARGUMENT, ZNAK FROM ARGUMENTY WHERE ROK = ? ORDER BY 1, 2"}) {
        const std::vector<std::string> teraz = wiersze(sql, rok);
        EXPECT_FALSE(teraz.empty()) << sql;
        EXPECT_EQ(wiersze(sql, rok + 1), teraz) << sql;
    }
    qel::TdmSystem system(main, [] { return static_cast<qel::Transaction*>(nullptr); });
    qel::TPlanKont plan(system, 0, rok + 1);
    ASSERT_NE(plan.Syntetyka(), nullptr);
    EXPECT_EQ(plan.Syntetyka()->Podrzedne.Count(), 21);
}

TEST_F(DemoSetup, FailureLeavesNoHalfMadeDatabase) {
    // A script folder without the creation step.
    const fs::path empty = dir / "brak_skryptow";
    fs::create_directories(empty);
    EXPECT_EQ(qel::RunDemoSetup((dir / "demo").string(), empty.string() + "/", out, err), 1);
    EXPECT_FALSE(err.str().empty());
    EXPECT_FALSE(fs::exists(dir / "demo" / qel::kDemoMainFile));
    EXPECT_FALSE(fs::exists(dir / "demo" / qel::kDemoDocumentsFile));
    EXPECT_FALSE(fs::exists(dir / "demo" / "system.ini"));
    EXPECT_EQ(out.str().find("pokazywane"), std::string::npos);
}

TEST(DemoPassword, HasEveryClassAndDiffersEachTime) {
    std::set<std::string> seen;
    for (int length : {3, 8, 16, 40}) {
        const std::string p = qel::GenerateDemoPassword(length);
        EXPECT_EQ(p.size(), static_cast<size_t>(length));
        EXPECT_TRUE(std::any_of(p.begin(), p.end(), [](char c) { return c >= 'A' && c <= 'Z'; })) << p;
        EXPECT_TRUE(std::any_of(p.begin(), p.end(), [](char c) { return c >= 'a' && c <= 'z'; })) << p;
        EXPECT_TRUE(std::any_of(p.begin(), p.end(), [](char c) { return c >= '0' && c <= '9'; })) << p;
        seen.insert(p);
    }
    for (int i = 0; i < 20; ++i) seen.insert(qel::GenerateDemoPassword());
    EXPECT_EQ(seen.size(), 24u);
}

} // namespace
