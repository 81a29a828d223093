// The settlement position of a service written into a service report from
// the registers: the version and its write-back claimed against a second
// workstation, the contract, month, points, special settlements and tariff
// modifier, and the clinical detail; the procedure with its performer; the
// checks of a position, a personnel element and the main book. Each result
// is compared whole.
#include "czesci_raportu.h"

#include "QelDateTime.h"
#include "QelErrors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <barrier>
#include <functional>
#include <memory>
#include <chrono>
#include <thread>

#include <string>
#include <vector>

using namespace qel;
using czesci::Zapis;

namespace {

// The service record as a report writer reads it.
const char* const kRekord =
    "SELECT CAST('INST' AS VARCHAR(10)) AS Instalacja, CAST('' AS VARCHAR(10)) AS id_swiadczenia, "
    "CAST('5.01.00' AS VARCHAR(20)) AS symbol, CAST('5.01.00.0000001' AS VARCHAR(20)) AS kod_prod, "
    "Z.TYPODDZIALU AS TypOddzialu, S.* FROM SWIADCZENIA_PACJENTA S LEFT JOIN ZAKLADY Z ON Z.KLUCZ = S.ZAKLAD "
    "WHERE S.KLUCZ = 100";

// Holds one service record, number 100, that the position tests alter by SQL and then write out.
// As set up it was changed after version 2 was reported, names no contract, and has scheme 'X' and
// no points of its own, so a plain call claims version 3 and looks the contract, month and points
// up. The tests share a_ for the record, b_ as the second data set handed to the writer, and work_
// for the transaction a claim is made in.
class Pozycja : public czesci::CzesciRaportu {
protected:
    void SetUp() override
    {
        CzesciRaportu::SetUp();
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA) VALUES (10, 'Poradnia')");
        // Type 'O' is the condition for writing the intensive-care features; the same features in
        // unit 10 are not written.
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, TYPODDZIALU) VALUES (11, 'OAiIT', 'O')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, TYPODDZIALU) VALUES (12, 'Psychiatria', 'S')");
        // The residence code is filled but the town is not, so psychiatry reports ADRKODTERYT
        // instead of the residence code.
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, ADRKODTERYT, MSZKODTERYT) VALUES (1, 'Nowak', '1465011', "
             "'0201011')");
        Exec("INSERT INTO UMOWY_NFZ (KLUCZ, ANEKS, NUMER, ROK) VALUES (1, 0, '07-24-001', 2024)");
        Exec("INSERT INTO PRODUKTY_UMOWY (KLUCZ, UMOWA, ANEKS, PRODUKT, WYROZNIK, MIESIAC, CENA, ID_PAKIETU) "
             "VALUES (1, 1, 0, 500, 1, 3, 1.5, 9)");
        // A second planned month, later than the service's March: scheme 'X' must report 05, an
        // empty scheme 03.
        Exec("INSERT INTO PRODUKTY_UMOWY (KLUCZ, UMOWA, ANEKS, PRODUKT, WYROZNIK, MIESIAC, CENA, ID_PAKIETU) "
             "VALUES (2, 1, 0, 500, 1, 5, 1.5, 9)");
        // The points belong to package 9, which the planned products name; 12.5 times ILOSC_ROZL 2
        // gives the 25.0000 units of the base position.
        Exec("INSERT INTO PUNKTY_SWIADCZEN (KLUCZ, SWIADCZENIE, ROK, ID_PAKIETU, PUNKTY, STATUS_AKT) "
             "VALUES (1, 7, 2024, 9, 12.5, 'A')");
        // Changed after its second version was reported.
        Exec("INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, PACJENT, ZAKLAD, UMOWA_NFZ, PRODUKT, WYROZNIK, DATA_OD, "
             "DATA_DO, ZMIENIANO, NR_WERSJI, DATA_WERSJI, ILOSC, ILOSC_ROZL, PUNKTY, PUNKTY_BAZOWE, SWIADCZENIE, "
             "SCHEM_ROZL_MIES) VALUES (100, 1, 10, 0, 500, 1, '2024-03-04', '2024-03-04', '2024-03-05 10:00', 2, "
             "'2024-03-01', 1, 2, 0, 0, 7, 'X')");
    }

public:
    // The arguments of one call, with defaults for a July 2024 report in version 7. It is public
    // because the case table outside the class holds a value of this type.
    struct Wywolanie {
        int wersja = 7;
        // The report's month is written only when nothing else gives one, as for a consultation,
        // which gets 07. Scheme 'K' takes rokOdd and miesiacOdd instead.
        int rok = 2024, miesiac = 7, rokOdd = 0, miesiacOdd = 0;
        // zawsze asks for a new version even when the record is unchanged; konsultacja leaves out
        // the contract, and with it the number, price and points.
        bool zawsze = false, konsultacja = false;
        // Zero means there is no queue date, and the DILO element then says that there is no
        // entry.
        TDateTime kolejka = 0;
    };

protected:

    // The position as saved.
    std::string Wypelnij(const Wywolanie& w, TQelXMLNode& node)
    {
        // The record is read again for every call, because the version claimed is checked against
        // the one in this row; a row kept from an earlier case would be refused as changed.
        a_.QuickExecSQL(kRekord);
        // Runs in whatever transaction the test has opened; nothing is committed here.
        dm_->XMLPozycjaRozliczeniowa(node, a_, b_, w.rok, w.miesiac, w.rokOdd, w.miesiacOdd, 0, true, w.wersja,
                                     w.kolejka, w.zawsze, w.konsultacja);
        return Zapis(node, "nfz:pozycja-rozl");
    }
    // Filled inside a service of a service report, which must validate.
    std::string Wypelnij(const Wywolanie& w)
    {
        czesci::Raport r;
        // The node is filled in place inside the report's tree, so the validation that follows
        // sees the position where it belongs, under a service.
        const std::string zapis = Wypelnij(w, r.daneZestawu().NodeByName("swiadczenie").NodeByName("nfz:pozycja-rozl"));
        EXPECT_EQ(r.Bledy(), "");
        return zapis;
    }
};

// Ends inside the version attribute: the caller adds the number and the closing quote.
const std::string kGlowa = "<nfz:pozycja-rozl id-inst=\"INST\" id-poz-rozlicz=\"100\" nr-wersji-pr=\"";
// These strings are built from one another, and kDane below uses kUmowa and kMarzec. Objects at
// namespace scope in one source file are initialised in the order they are defined, so the parts
// must stay above their users.
const std::string kUmowa = "prod-jedn=\"5.01.00\" prod-kontr=\"5.01.00.0000001\" wyroznik=\"1\" nr-umowy=\"07-24-001\"";
const std::string kBezUmowy = "prod-jedn=\"5.01.00\" prod-kontr=\"5.01.00.0000001\" wyroznik=\"1\"";
const std::string kMarzec = " swiadcz-ratuj-zycie=\"N\" data-od=\"2024-03-04\" data-do=\"2024-03-04\"";

// Builds the whole expected element; without children the data element closes itself, as the saved
// text does.
std::string Poz(const std::string& wersja, const std::string& dane, const std::string& dzieci = "")
{
    return kGlowa + wersja + "\"><nfz:dane-poz-rozl " + dane + (dzieci.empty() ? "/>" : ">" + dzieci +
           "</nfz:dane-poz-rozl>") + "</nfz:pozycja-rozl>";
}

// The base position of March under the contract: the last planned month 5.
const std::string kDane = kUmowa + " rok=\"2024\" miesiac=\"05\"" + kMarzec +
                          " cena=\"1.5000\" waga-pkt=\"12.5000\" krotn-fakt=\"1.0000\" krotnosc=\"2.0000\" "
                          "lb-jedn-rozlicz=\"25.0000\"";

struct PrzypadekPozycji {
    const char* nazwa;
    // Statements run after the common reset, in order, so a case states only what differs from the
    // base record.
    std::vector<std::string> przygotowanie;
    Pozycja::Wywolanie wywolanie;
    std::string oczekiwane;
    // NR_WERSJI expected in the register afterwards. The reset stores 2, so 2 also tells the test
    // that nothing was to be written back.
    std::int64_t zapisanaWersja;
};

// Each case goes through the same round: reset the record, apply its statements, write the
// position in a transaction of its own, commit, then check both the XML and the version, status
// and time stored in the register.
TEST_F(Pozycja, FillsThePositionByVersionContractMonthPointsAndSettlements)
{
    // The position of a grouped service: its own 40 points become the tariff, the weight is 1.0000
    // and the units are 40 * 2 = 80. The 12.5 points of the package are not used. Only the
    // modifier element differs between the cases.
    const auto grup = [](const std::string& modyfikator) {
        return Poz("3",
                   "nr-wersji-grupera=\"2.1\" " + kUmowa + " rok=\"2024\" miesiac=\"05\"" + kMarzec +
                       " cena=\"1.5000\" waga-pkt=\"1.0000\" taryfa=\"40.0000\" krotn-fakt=\"1.0000\" "
                       "krotnosc=\"2.0000\" lb-jedn-rozlicz=\"80.0000\"",
                   modyfikator);
    };
    // Left without a WHERE so that cases can append further assignments to it; the table holds a
    // single record.
    const std::string grupera = "UPDATE SWIADCZENIA_PACJENTA SET WERSJA_GRUPERA = '2.1', PUNKTY = 40";
    const std::string specjalne1 = "INSERT INTO SPECJALNE_ROZLICZENIA (SWIADCZENIE_PACJENTA, SPECJ_ROZLICZENIE, "
                                   "WSPOLCZYNNIK) VALUES (100, 'B', 1.2)";
    // Inserted after 'B' but expected before it. Version 8 has room for one settlement, as an
    // attribute, and gets 'A'; version 9 lists both as elements.
    const std::string specjalne2 = "INSERT INTO SPECJALNE_ROZLICZENIA (SWIADCZENIE_PACJENTA, SPECJ_ROZLICZENIE, "
                                   "WSPOLCZYNNIK) VALUES (100, 'A', 1.1)";
    Pozycja::Wywolanie w7;
    Pozycja::Wywolanie w8;
    w8.wersja = 8;
    Pozycja::Wywolanie w9;
    w9.wersja = 9;
    Pozycja::Wywolanie konsultacja;
    konsultacja.konsultacja = true;
    Pozycja::Wywolanie zawsze;
    zawsze.zawsze = true;
    Pozycja::Wywolanie styczen;
    // The report is for January 2022 and the service is from December 2021. No contract of that
    // year is stored, so the expected position has no contract number and zero amounts.
    styczen.rok = 2022;
    styczen.miesiac = 1;
    Pozycja::Wywolanie odd;
    // Taken only by the case with scheme 'K', whose position must show 2023 and 11 although the
    // service is from March 2024.
    odd.rokOdd = 2023;
    odd.miesiacOdd = 11;
    // The version rule over the first cases: changed after the last report gives 2 + 1 = 3, never
    // reported gives 1, and DATA_WERSJI equal to ZMIENIANO keeps 2 unless a new version is forced.
    // A cancelled record still claims version 3 but carries only nfz:pozycja-kor. Among the
    // grouper cases, no modifier code writes nie-zastosowano, a value of -2 writes no modifier
    // element at all, and another value writes the code with the value.
    const std::vector<PrzypadekPozycji> przypadki = {
        {"changed, version 7", {}, w7, Poz("3", kDane), 3},
        {"changed, version 9", {}, w9, Poz("3", kDane), 3},
        {"cancelled", {"UPDATE SWIADCZENIA_PACJENTA SET ANULOWANO = 'T'"}, w7,
         kGlowa + "3\"><nfz:pozycja-kor/></nfz:pozycja-rozl>", 3},
        {"never reported", {"UPDATE SWIADCZENIA_PACJENTA SET NR_WERSJI = NULL, DATA_WERSJI = NULL"}, w7,
         Poz("1", kDane), 1},
        {"unchanged", {"UPDATE SWIADCZENIA_PACJENTA SET DATA_WERSJI = ZMIENIANO"}, w7, Poz("2", kDane), 2},
        {"unchanged, new version forced", {"UPDATE SWIADCZENIA_PACJENTA SET DATA_WERSJI = ZMIENIANO"}, zawsze,
         Poz("3", kDane), 3},
        {"no contract row as a consultation", {}, konsultacja,
         Poz("3", kBezUmowy + " rok=\"2024\" miesiac=\"07\"" + kMarzec +
                      " cena=\"0.0000\" waga-pkt=\"0.0000\" krotn-fakt=\"1.0000\" krotnosc=\"2.0000\" "
                      "lb-jedn-rozlicz=\"0.0000\""),
         3},
        {"scheme P keeps December 2021 in January 2022",
         {"UPDATE SWIADCZENIA_PACJENTA SET SCHEM_ROZL_MIES = 'P', DATA_OD = '2021-12-15', DATA_DO = '2021-12-15'"},
         styczen,
         Poz("3", kBezUmowy + " rok=\"2021\" miesiac=\"12\" swiadcz-ratuj-zycie=\"N\" data-od=\"2021-12-15\" "
                              "data-do=\"2021-12-15\" cena=\"0.0000\" waga-pkt=\"0.0000\" krotn-fakt=\"1.0000\" "
                              "krotnosc=\"2.0000\" lb-jedn-rozlicz=\"0.0000\""),
         3},
        {"scheme empty", {"UPDATE SWIADCZENIA_PACJENTA SET SCHEM_ROZL_MIES = NULL"}, w7,
         Poz("3", kUmowa + " rok=\"2024\" miesiac=\"03\"" + kMarzec +
                      " cena=\"1.5000\" waga-pkt=\"12.5000\" krotn-fakt=\"1.0000\" krotnosc=\"2.0000\" "
                      "lb-jedn-rozlicz=\"25.0000\""),
         3},
        {"scheme K", {"UPDATE SWIADCZENIA_PACJENTA SET SCHEM_ROZL_MIES = 'K'"}, odd,
         Poz("3", kUmowa + " rok=\"2023\" miesiac=\"11\"" + kMarzec +
                      " cena=\"1.5000\" waga-pkt=\"12.5000\" krotn-fakt=\"1.0000\" krotnosc=\"2.0000\" "
                      "lb-jedn-rozlicz=\"25.0000\""),
         3},
        {"grouper, no modifier", {grupera}, w7, grup("<nfz:modyfikator><nfz:nie-zastosowano/></nfz:modyfikator>"), 3},
        {"grouper, modifier -2", {grupera + ", MODYFIKATOR = 'M1', MODYF_WARTOSC = -2"}, w7, grup(""), 3},
        {"grouper, modifier applied", {grupera + ", MODYFIKATOR = 'M1', MODYF_WARTOSC = 1.5"}, w7,
         grup("<nfz:modyfikator><nfz:zastosowano kod-modyf=\"M1\" wartosc=\"1.50\"/></nfz:modyfikator>"), 3},
        {"chemotherapy keeps no points", {"UPDATE SWIADCZENIA_PACJENTA SET WERSJA_GRUPERA = 'CHEMIA'"}, w7,
         Poz("3", kUmowa + " rok=\"2024\" miesiac=\"05\"" + kMarzec +
                      " cena=\"1.5000\" waga-pkt=\"1.0000\" taryfa=\"0.0000\" krotn-fakt=\"1.0000\" "
                      "krotnosc=\"2.0000\" lb-jedn-rozlicz=\"0.0000\""),
         3},
        {"special settlement, version 8", {specjalne1, specjalne2}, w8,
         Poz("3", kUmowa + " rok=\"2024\" miesiac=\"05\"" + kMarzec +
                      " cena=\"1.5000\" waga-pkt=\"12.5000\" krotn-fakt=\"1.0000\" krotnosc=\"2.0000\" "
                      "specj-rozlicz=\"A\" lb-jedn-rozlicz=\"25.0000\""),
         3},
        {"special settlements, version 9", {specjalne1, specjalne2}, w9,
         Poz("3", kDane,
             "<nfz:spec-rozlicz specj-rozlicz=\"A\" wspolczynnik=\"1.10\"/>"
             "<nfz:spec-rozlicz specj-rozlicz=\"B\" wspolczynnik=\"1.20\"/>"),
         3},
        {"own special settlement, version 9",
         {"UPDATE SWIADCZENIA_PACJENTA SET SPEC_ROZL = 'D', WSPOLCZYNNIK = 1.3"}, w9,
         Poz("3", kDane, "<nfz:spec-rozlicz specj-rozlicz=\"D\" wspolczynnik=\"1.30\"/>"), 3},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        // Settlements are separate rows, which the reset of the record below would not remove;
        // left in place they would show up in the later cases.
        Exec("DELETE FROM SPECJALNE_ROZLICZENIA");
        // Puts back each column that a case or the write-back may have changed. STATUS_NFZ is
        // among them, so an empty status afterwards proves that this case wrote nothing. A case
        // that changes another column must add it here.
        Exec("UPDATE SWIADCZENIA_PACJENTA SET NR_WERSJI = 2, DATA_WERSJI = '2024-03-01', STATUS_NFZ = NULL, "
             "ANULOWANO = NULL, SCHEM_ROZL_MIES = 'X', DATA_OD = '2024-03-04', DATA_DO = '2024-03-04', "
             "WERSJA_GRUPERA = NULL, PUNKTY = 0, MODYFIKATOR = NULL, MODYF_WARTOSC = NULL, SPEC_ROZL = NULL, "
             "WSPOLCZYNNIK = NULL");
        for (const auto& sql : p.przygotowanie)
            Exec(sql);
        // Taken before the call as the lower bound for the time stored by a forced version.
        const TDateTime przed = Now();
        {
            // The claim writes to the register, so it needs an open transaction. It is committed
            // and released before the stored values are read back and before the next case opens
            // its own.
            work_ = std::make_unique<Transaction>(db_->Db());
            EXPECT_EQ(Wypelnij(p.wywolanie), p.oczekiwane);
            work_->Commit();
            work_.reset();
        }
        EXPECT_EQ(Value("SELECT NR_WERSJI FROM SWIADCZENIA_PACJENTA WHERE KLUCZ = 100").AsInteger(),
                  p.zapisanaWersja);
        // Derived from the expected version, not from the result, so a wrong version shows up in
        // the status check as well.
        const bool zapisano = p.zapisanaWersja != 2;
        EXPECT_EQ(Value("SELECT STATUS_NFZ FROM SWIADCZENIA_PACJENTA WHERE KLUCZ = 100").AsString(),
                  zapisano ? "WS" : "");
        const TDateTime czas = Value("SELECT DATA_WERSJI FROM SWIADCZENIA_PACJENTA WHERE KLUCZ = 100").AsDateTime();
        // A forced version has no change behind it and is stamped with the current time. The bound
        // is lowered by 1/86400 of a day, one second, so a stored time slightly coarser than Now
        // still passes.
        if (p.wywolanie.zawsze) {
            EXPECT_GE(czas, przed - 1.0 / 86400);
        } else if (zapisano) {
            // The stored time is that of the change, 5 March 10:00, not of the report. ZMIENIANO
            // and DATA_WERSJI are then equal, which is what makes the record count as unchanged
            // next time.
            EXPECT_EQ(czas, EncodeDate(2024, 3, 5) + EncodeTime(10, 0, 0, 0));
        }
    }
}

// One clinical detail and the elements it must produce. The version is not part of the case, as
// the records here are unchanged and each is expected with version 2.
struct PrzypadekKliniczny {
    const char* nazwa;
    std::vector<std::string> przygotowanie;
    int wersja;
    TDateTime kolejka;
    std::string dzieci;   // the clinical elements of nfz:dane-poz-rozl
    bool chemia;          // a "CHEMIA" position
};

// The expected text is the whole position, so a case also fails when an element it did not ask for
// appears.
TEST_F(Pozycja, WritesEachClinicalElementUnderItsCondition)
{
    const std::string u = "UPDATE SWIADCZENIA_PACJENTA SET ";
    // Both parts matter: the quantity alone gives the chemotherapy element, and the CHEMIA version
    // adds the invoices to it.
    const std::string chemia = u + "WERSJA_GRUPERA = 'CHEMIA', ILOSC_SUBST_CHEM = 2.5";
    // Breaks off inside nr-poz, as the line number and what follows it differ between versions 7
    // and 8.
    const std::string faktura = "<nfz:faktura-zakup nip-sprzedajacego=\"1234567890\" nr-faktury=\"FV/1\" "
                                "data-faktury=\"2024-03-01\" nr-poz=\"";
    // Some limits the cases fix: a Barthel score of 0 is left out; a feature list of ';' or ''
    // gives no element; consent without a type gets 4; the DILO code is matched in any letter case
    // but written as stored; a blank document loses its attributes and keeps the queue entry; the
    // dental code is trimmed and a blank type becomes 2; 0.125 dioptres round to 0.13, and the
    // left eye comes before the right.
    const std::vector<PrzypadekKliniczny> przypadki = {
        {"Glasgow alone", {u + "SPO_GLASGOW = 12, SPO_BARTHEL = 0"}, 8, 0, "<nfz:spo skala-glasgow=\"12\"/>", false},
        {"intensive-care features", {u + "ZAKLAD = 11, CECHY_OAIIT = '3;7;'"}, 8, 0,
         "<nfz:charakt-oaiit oaiit-cecha=\"3\"/><nfz:charakt-oaiit oaiit-cecha=\"7\"/>", false},
        {"intensive-care features only ';'", {u + "ZAKLAD = 11, CECHY_OAIIT = ';'"}, 8, 0, "", false},
        {"intensive-care features empty", {u + "ZAKLAD = 11, CECHY_OAIIT = ''"}, 8, 0, "", false},
        {"intensive-care features outside the unit", {u + "CECHY_OAIIT = '3;7;'"}, 8, 0, "", false},
        {"consent without its type", {u + "NFZ_ZGODA_PLATNIKA = 'Z/1'"}, 8, 0,
         "<nfz:zgoda-plat typ-zgody=\"4\" nr-zgody=\"Z/1\"/>", false},
        {"chemotherapy defaults without CHEMIA", {u + "ILOSC_SUBST_CHEM = 2.5"}, 8, 0,
         "<nfz:chemioterapia typ-param=\"B\" podane-do-domu=\"N\" il-subst-cz=\"2.5000\"/>", false},
        {"chemotherapy invoices, version 7", {chemia}, 7, 0,
         "<nfz:chemioterapia typ-param=\"B\" podane-do-domu=\"N\" il-subst-cz=\"2.5000\">" + faktura +
             "1\" il-subst-cz=\"2.50\"/>" + faktura + "2\" il-subst-cz=\"4.00\"/></nfz:chemioterapia>",
         true},
        {"chemotherapy invoices, version 8", {chemia}, 8, 0,
         "<nfz:chemioterapia typ-param=\"B\" podane-do-domu=\"N\" il-subst-cz=\"2.5000\"/>" + faktura +
             "1\"><nfz:dane-poz-chem il-subst-cz=\"2.50\"/></nfz:faktura-zakup>" + faktura +
             "2\"><nfz:dane-poz-inne ilosc=\"4.00\" wartosc=\"10.00\"/></nfz:faktura-zakup>",
         true},
        {"DILO without a queue date", {u + "DOD_DOKUMENTACJA = 'D1', DOD_DOKUMENTACJA_KOD = 'dilo'"}, 8, 0,
         "<nfz:dod-dok><nfz:dokument kod-systemu=\"dilo\" id-dokumentu=\"D1\"><nfz:lista-oczek-dilo>"
         "<nfz:brak-wpisu-dilo/></nfz:lista-oczek-dilo></nfz:dokument></nfz:dod-dok>",
         false},
        {"DILO with a queue date", {u + "DOD_DOKUMENTACJA = 'D1', DOD_DOKUMENTACJA_KOD = 'DiLo'"}, 8,
         EncodeDate(2024, 2, 1),
         "<nfz:dod-dok><nfz:dokument kod-systemu=\"DiLo\" id-dokumentu=\"D1\"><nfz:lista-oczek-dilo>"
         "<nfz:wpis-dilo data-wpisu=\"2024-02-01\"/></nfz:lista-oczek-dilo></nfz:dokument></nfz:dod-dok>",
         false},
        {"DILO with a blank document", {u + "DOD_DOKUMENTACJA = '  ', DOD_DOKUMENTACJA_KOD = 'DILO'"}, 8, 0,
         "<nfz:dod-dok><nfz:dokument><nfz:lista-oczek-dilo><nfz:brak-wpisu-dilo/></nfz:lista-oczek-dilo>"
         "</nfz:dokument></nfz:dod-dok>",
         false},
        {"dental place", {u + "STOMATOLOGIA_KOD = ' P ', STOMATOLOGIA_TYP = ' '"}, 8, 0,
         "<nfz:umiej-wyk typ-kodu=\"2\" kod=\"P\"/>", false},
        {"psychiatry without a residence town", {u + "ZAKLAD = 12"}, 8, 0,
         "<nfz:psychiatria teryt=\"1465011\" student=\"N\"/>", false},
        {"both eyes",
         {u + "OK_ZACMA = 'T', OK_DIOPTRIE = 0.125, OK_ZACMA_PRAWE = 'T', OK_DIOPTRIE_PRAWE = 0.5, "
              "OK_PEKNIECIE_PRAWE = 'T'"},
         8, 0,
         "<nfz:okulistyka umiejscowienie=\"L\" ostrosc=\"0.13\" pekniecie=\"N\" zapalenie=\"N\"/>"
         "<nfz:okulistyka umiejscowienie=\"P\" ostrosc=\"0.50\" pekniecie=\"T\" zapalenie=\"N\"/>",
         false},
    };
    // Two purchase lines of one invoice: a chemotherapy drug of 10 units a
    // pack and another product.
    Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, NIP) VALUES (30, 'Hurtownia', '1234567890')");
    // The link from service to invoice runs through several tables: the service's invoice row
    // names a purchase line, the line names this document with its seller and a stock item, and
    // the stock item names the product.
    Exec("INSERT INTO OBROTYMAGAZYNU (KLUCZ, FIRMA, FAKTURA, DATA_WYST) VALUES (40, 30, 'FV/1', '2024-03-01')");
    // CHEMIOTERAPIA = 'T' makes version 8 write the line as nfz:dane-poz-chem; product 51 with 'N'
    // gets nfz:dane-poz-inne.
    Exec("INSERT INTO PRODUKTY (KLUCZ, ILOSC_J_MIARY, CHEMIOTERAPIA) VALUES (50, 10, 'T')");
    Exec("INSERT INTO PRODUKTY (KLUCZ, ILOSC_J_MIARY, CHEMIOTERAPIA) VALUES (51, 1, 'N')");
    Exec("INSERT INTO WMAGAZYNIE (KLUCZ, PRODUKT) VALUES (60, 50)");
    Exec("INSERT INTO WMAGAZYNIE (KLUCZ, PRODUKT) VALUES (61, 51)");
    Exec("INSERT INTO POZYCJAOBROTU (KLUCZ, OBROTYMAGAZYNU, POZYCJA, WMAGAZYNIE, CENA) VALUES (70, 40, 1, 60, 3)");
    Exec("INSERT INTO POZYCJAOBROTU (KLUCZ, OBROTYMAGAZYNU, POZYCJA, WMAGAZYNIE, CENA) VALUES (71, 40, 2, 61, 2.5)");
    // The quantity is in packs and is reported in units: 0.25 * 10 units a pack gives 2.50. Both
    // invoice rows stay linked through all the cases, so the cases without CHEMIA also show that
    // invoices are then left out.
    Exec("INSERT INTO FAKTURY_SWIADCZENIA_PACJENTA (SWIADCZENIE_PACJENTA, POZYCJA_OBROTU, ILOSC_SUBST_CZ) "
         "VALUES (100, 70, 0.25)");
    // One unit a pack, so the quantity stays 4.00, and version 8 adds the value 4 * 2.5 = 10.00.
    // Version 7 writes no value and lists this line like the drug's.
    Exec("INSERT INTO FAKTURY_SWIADCZENIA_PACJENTA (SWIADCZENIE_PACJENTA, POZYCJA_OBROTU, ILOSC_SUBST_CZ) "
         "VALUES (100, 71, 4)");
    const std::string zwykla = kDane;
    // With the CHEMIA version the tariff comes from the record's own PUNKTY, which is 0, and the
    // package's 12.5 points are not used, so the units are 0 too.
    const std::string chemii = kUmowa + " rok=\"2024\" miesiac=\"05\"" + kMarzec +
                               " cena=\"1.5000\" waga-pkt=\"1.0000\" taryfa=\"0.0000\" krotn-fakt=\"1.0000\" "
                               "krotnosc=\"2.0000\" lb-jedn-rozlicz=\"0.0000\"";
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        // DATA_WERSJI = ZMIENIANO marks the record as reported, so no version is claimed, every
        // position carries 2, and the loop opens no transaction. The other columns are those that
        // switch a clinical element on; one left set would add its element to the cases after it.
        Exec("UPDATE SWIADCZENIA_PACJENTA SET ZAKLAD = 10, DATA_WERSJI = ZMIENIANO, SPO_GLASGOW = NULL, "
             "SPO_BARTHEL = NULL, CECHY_OAIIT = NULL, NFZ_ZGODA_PLATNIKA = NULL, ILOSC_SUBST_CHEM = NULL, "
             "WERSJA_GRUPERA = NULL, DOD_DOKUMENTACJA = NULL, DOD_DOKUMENTACJA_KOD = NULL, STOMATOLOGIA_KOD = NULL, "
             "STOMATOLOGIA_TYP = NULL, OK_ZACMA = NULL, OK_ZACMA_PRAWE = NULL");
        for (const auto& sql : p.przygotowanie)
            Exec(sql);
        Wywolanie w;
        w.wersja = p.wersja;
        w.kolejka = p.kolejka;
        // The overload without a node is used, so each clinical element is also validated inside a
        // report.
        EXPECT_EQ(Wypelnij(w), Poz("2", p.chemia ? chemii : zwykla, p.dzieci));
    }
}

TEST_F(Pozycja, ANonNumericFeatureEndsTheOperationKeepingTreeAndVersion)
{
    // The first feature is valid and the second is not, so the failure comes in the middle of the
    // clinical detail, after the version has been claimed.
    Exec("UPDATE SWIADCZENIA_PACJENTA SET ZAKLAD = 11, CECHY_OAIIT = '3;x;'");
    work_ = std::make_unique<Transaction>(db_->Db());
    TQelXMLNode node;
    a_.QuickExecSQL(kRekord);
    // The writer does not undo anything when it throws: the node keeps what was filled so far and
    // the claim stays in the open transaction. Whether to commit or roll back is left to the
    // caller.
    EXPECT_THROW(dm_->XMLPozycjaRozliczeniowa(node, a_, b_, 2024, 7, 0, 0, 0, true, 8, 0, false, false), Error);
    EXPECT_EQ(node.FieldByName("nr-wersji-pr").AsInteger(), 3);
    EXPECT_NE(node.FindNode("nfz:dane-poz-rozl"), nullptr);
    // Committed on purpose after the error, to show that the claimed version 3 is really in the
    // transaction and is stored with it.
    work_->Commit();
    work_.reset();
    EXPECT_EQ(Value("SELECT NR_WERSJI FROM SWIADCZENIA_PACJENTA WHERE KLUCZ = 100").AsInteger(), 3);
}

// Reported by another workstation after this one read the record: the
// version read is no longer the stored one, nothing is written.
TEST_F(Pozycja, AVersionReportedMeanwhileIsRefused)
{
    a_.QuickExecSQL(kRekord);
    // Changed after a_ has read the row, so a_ still holds version 2 while the register holds 3.
    // With the order reversed there would be nothing to refuse.
    Exec("UPDATE SWIADCZENIA_PACJENTA SET NR_WERSJI = 3 WHERE KLUCZ = 100");
    work_ = std::make_unique<Transaction>(db_->Db());
    TQelXMLNode node;
    try {
        dm_->XMLPozycjaRozliczeniowa(node, a_, b_, 2024, 7, 0, 0, 0, true, 7, 0, false, false);
        // Reached only if no error was thrown; without this line a call that succeeds would pass
        // the test unnoticed.
        ADD_FAILURE() << "the version was claimed twice";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), kSwiadczenieZmienione);
    }
    work_->Commit();
    work_.reset();
    // Version and time are read together: the 3 is the other workstation's, and the old 1 March
    // shows that the refused call did not store a time of its own.
    EXPECT_EQ(Value("SELECT NR_WERSJI || '|' || CAST(DATA_WERSJI AS DATE) FROM SWIADCZENIA_PACJENTA WHERE KLUCZ = 100")
                  .AsString(),
              "3|2024-03-01");
}

// Both desks hold version 2 when they try to claim version 3. One claim succeeds; the other meets
// the first and must end with the message that the service has changed, not with a second version
// 3 sent out or a version 4.
TEST_F(Pozycja, TwoWorkstationsReportingTheSameChangeSendOneVersion)
{
    // Made for exactly two parties: each desk waits until the other has arrived, so the count must
    // equal the number of desks started below.
    std::barrier spotkanie(2);
    const auto wyniki = RunDesksAtOnce(2, [&](int, TdmSystem& system) {
        // Each desk has its own module, data sets and providers, made from its own system; params_
        // and variables_ are the fixture's and are shared by both.
        TdmKomunikacjaNFZ dm(system, KomunikacjaNFZContext{&params_, &variables_});
        TQelClientDataSet a, b;
        a.SetProvider(system.NewProvider());
        b.SetProvider(system.NewProvider());
        // Gives the providers back to the system that made them. The pointer has to be fetched
        // before SetProvider(nullptr), after which the data set no longer knows it, and the data
        // set is closed while it still has its provider.
        auto zwolnij = [&] {
            for (TQelClientDataSet* ds : {&a, &b}) {
                ds->Close();
                auto* p = static_cast<TQelSqlProvider*>(ds->Provider());
                ds->SetProvider(nullptr);
                system.FreeProvider(p);
            }
        };
        try {
            // The read and the claim are in one transaction, which also covers the pause after the
            // claim, so the other desk meets a change that is not yet committed.
            system.RunTransaction([&] {
                a.QuickExecSQL(kRekord);
                // Both read the changed service before either claims it.
                spotkanie.arrive_and_wait();
                TQelXMLNode node;
                dm.XMLPozycjaRozliczeniowa(node, a, b, 2024, 7, 0, 0, 0, true, 7, 0, false, false);
                // Hold the claim a moment so that the other desk meets it.
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
            });
        } catch (...) {
            // The refused desk leaves through here: it frees its providers as the other one does,
            // and the error is passed on so that it appears in the results.
            zwolnij();
            throw;
        }
        zwolnij();
    });
    std::vector<std::string> posortowane = wyniki;
    // Which desk wins is not fixed, so the results are sorted before the comparison; the empty
    // text of the winner comes first.
    std::sort(posortowane.begin(), posortowane.end());
    EXPECT_EQ(posortowane, (std::vector<std::string>{"", kSwiadczenieZmienione}));
    // Raised once, from 2 to 3, though both desks tried.
    EXPECT_EQ(Value("SELECT NR_WERSJI FROM SWIADCZENIA_PACJENTA WHERE KLUCZ = 100").AsInteger(), 3);
}

// ---- procedures and personnel

class Procedura : public czesci::CzesciRaportu {
protected:
    void SetUp() override
    {
        CzesciRaportu::SetUp();
        Exec("INSERT INTO OSOBY (KLUCZ, SYMBOL, PESEL, TYP_PERSONELU) VALUES (20, '1234567', '44051401359', '11')");
        // Has neither symbol nor PESEL, so a performer element with the personnel kind alone is
        // expected.
        Exec("INSERT INTO OSOBY (KLUCZ, TYP_PERSONELU) VALUES (21, '13')");
        // The kind 'x' is not a number and makes the writing of the personnel data fail.
        Exec("INSERT INTO OSOBY (KLUCZ, PESEL, TYP_PERSONELU) VALUES (22, '44051401359', 'x')");
        // The services of stay 5, visit 6, in key order.
        Exec("INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, POBYT, WIZYTA, WERSJA_GRUPERA, JGP_ICD9) "
             "VALUES (1, 5, 6, 'AOS1', '88.72')");
        // A deciding candidate that does not match: the search must go on to record 3, whose 88.72
        // is matched by the procedure 88.721.
        Exec("INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, POBYT, WIZYTA, WERSJA_GRUPERA, JGP_ICD9) "
             "VALUES (2, 5, 6, '2.1', '99.99')");
        Exec("INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, POBYT, WIZYTA, WERSJA_GRUPERA, JGP_ICD9) "
             "VALUES (3, 5, 6, '2.1', '88.72')");
        // Another candidate that does not match, after the one that does: it must not turn the
        // mark back to N.
        Exec("INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, POBYT, WIZYTA, WERSJA_GRUPERA, JGP_ICD9) "
             "VALUES (4, 5, 6, '2.1', '11.11')");
        // Visit 8 has only this version, which never decides, so its procedures get no mark at
        // all, neither T nor N.
        Exec("INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, POBYT, WIZYTA, WERSJA_GRUPERA) VALUES (7, 5, 8, 'CHEMIA')");
    }
    // The procedure record with its values as the statement's text.
    void Rekord(const std::string& wizyta, const std::string& data, const std::string& jednostka,
                const std::string& kod, const std::string& typ, const std::string& osoba)
    {
        // The arguments are pasted into the statement. The unit and branch code must bring their
        // own quotes, the visit and person are bare numbers, and the date and kind are quoted
        // here. RDB$DATABASE is Firebird's system table with a single row, so exactly one record
        // results.
        a_.QuickExecSQL("SELECT CAST('' AS VARCHAR(10)) AS id_procedury, CAST('P1' AS VARCHAR(10)) AS klucz, "
                        "5 AS pobyt, " + wizyta + " AS wizyta, 2 AS ilosc, CAST('" + data + "' AS TIMESTAMP) AS data, "
                        "CAST(" + jednostka + " AS VARCHAR(10)) AS NrJednostki, CAST(" + kod +
                        " AS VARCHAR(10)) AS kod_oddz_nfz, CAST('" + typ + "' AS VARCHAR(1)) AS typ, " + osoba +
                        " AS osoba FROM RDB$DATABASE");
    }
};

// The fields from wizyta to osoba are text for Rekord, which is why the unit and the branch code
// are written with quotes inside the string.
struct PrzypadekProcedury {
    const char* nazwa;
    int wersja;
    const char* wizyta;
    const char* data;
    const char* jednostka;
    const char* kod;
    const char* typ;
    const char* osoba;
    // The procedure code handed to the writer directly, not through the record; the first case has
    // blanks around it, which must be trimmed.
    const char* kodMKPM;
    std::string oczekiwane;
};

TEST_F(Procedura, FillsTheProcedureWithItsMarkTimeUnitAndPerformer)
{
    const std::string p = "<procedura id-proc=\"P1\" ";
    const std::string k = "typ-kodu=\"5\" kod=\"88.721\" krotnosc=\"2\"";
    const std::string jedn = " nfz:id-kom-org=\"4501\" nfz:id-tech-kom-org=\"12\"";
    const std::string osoba = "<personel-proc typ-pers=\"11\" typ=\"1\" wartosc=\"1234567\"/>";
    // The period ends on 31 March at 23:59:59. A procedure at 10:05 that day keeps date and time,
    // one on 1 April loses both, and one at midnight has a date without a time. Version 7 writes
    // neither the mark nor the time. A unit of blanks is written as 000, but an empty one drops
    // both unit attributes. A performer is written for kind 'O' with a person other than 0, not
    // for kind 'X'.
    const std::vector<PrzypadekProcedury> przypadki = {
        {"deciding procedure, time of day", 8, "6", "2024-03-31 10:05", "'4501'", "'0012'", "O", "20", " 88.721 ",
         p + "nfz:proc-kierunk=\"T\" " + k + " data-wyk=\"2024-03-31\" czas=\"10:05\"" + jedn + ">" + osoba +
             "</procedura>"},
        {"after the period end", 8, "6", "2024-04-01 10:05", "'4501'", "'0012'", "X", "20", "88.721",
         p + "nfz:proc-kierunk=\"T\" " + k + jedn + "/>"},
        {"midnight of the last day", 8, "6", "2024-03-31", "'4501'", "'0012'", "X", "20", "88.721",
         p + "nfz:proc-kierunk=\"T\" " + k + " data-wyk=\"2024-03-31\"" + jedn + "/>"},
        {"version 7", 7, "6", "2024-03-31 10:05", "'4501'", "'0012'", "X", "20", "88.721",
         p + k + " data-wyk=\"2024-03-31\"" + jedn + "/>"},
        {"grouper versions that never decide", 8, "8", "2024-03-31 10:05", "'4501'", "'0012'", "X", "20", "88.721",
         p + k + " data-wyk=\"2024-03-31\" czas=\"10:05\"" + jedn + "/>"},
        {"no match gives N", 8, "6", "2024-03-31 10:05", "'4501'", "'0012'", "X", "20", "77.1",
         p + "nfz:proc-kierunk=\"N\" typ-kodu=\"5\" kod=\"77.1\" krotnosc=\"2\" data-wyk=\"2024-03-31\" "
             "czas=\"10:05\"" + jedn + "/>"},
        {"blank unit", 8, "8", "2024-03-31", "'   '", "'0012'", "X", "20", "88.721",
         p + k + " data-wyk=\"2024-03-31\" nfz:id-kom-org=\"000\" nfz:id-tech-kom-org=\"12\"/>"},
        {"no unit", 8, "8", "2024-03-31", "''", "'0012'", "X", "20", "88.721", p + k + " data-wyk=\"2024-03-31\"/>"},
        {"performer, person with neither symbol nor PESEL", 8, "8", "2024-03-31", "''", "''", "O", "21", "88.721",
         p + k + " data-wyk=\"2024-03-31\"><personel-proc typ-pers=\"13\"/></procedura>"},
        {"no performer for kind O and person 0", 8, "8", "2024-03-31", "''", "''", "O", "0", "88.721",
         p + k + " data-wyk=\"2024-03-31\"/>"},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.nazwa);
        Rekord(c.wizyta, c.data, c.jednostka, c.kod, c.typ, c.osoba);
        // A new report for each case, since NodeByName would otherwise hand back the procedure
        // already filled by the case before.
        czesci::Raport r;
        TQelXMLNode& node = r.daneZestawu().NodeByName("swiadczenie").NodeByName("procedura");
        // The period ends with the last second of March.
        dm_->XMLUstawProcedureICD9(node, a_, c.kodMKPM, EncodeDate(2024, 3, 1),
                                   EncodeDate(2024, 3, 31) + EncodeTime(23, 59, 59, 0), c.wersja);
        EXPECT_EQ(Zapis(node, "procedura"), c.oczekiwane);
        EXPECT_EQ(r.Bledy(), "");
    }
}

TEST_F(Procedura, APersonnelKindThatIsNotANumberEndsThePersonnelPart)
{
    TQelXMLNode node;
    EXPECT_THROW(dm_->XMLPersonel(node, b_, 22), Error);
    // The node is still empty: the kind is converted before anything is written, so no half-filled
    // performer remains.
    EXPECT_EQ(Zapis(node, "personel-real"), "<personel-real/>");
}

// ---- the checks

struct PrzypadekTestu {
    const char* nazwa;
    // Changes a position that is already complete, so a message in the result comes from this
    // change alone.
    std::function<void(TQelXMLNode&)> wypelnij;
    // The whole message text, including what it held before the check.
    std::string oczekiwane;
};

// A whole position under the contract; the cases change it.
void PelnaPozycja(TQelXMLNode& poz)
{
    TQelXMLNode& d = poz.NodeByName("nfz:dane-poz-rozl");
    // The product's symbol is also the name used in the messages, which is why they end in "dla
    // 5.01".
    d.FieldByName("prod-jedn").SetAsString("5.01");
    d.FieldByName("prod-kontr").SetAsString("K1");
    d.FieldByName("wyroznik").SetAsInteger(1);
    d.FieldByName("nr-umowy").SetAsString("U1");
    d.FieldByName("data-od").SetAsDate(EncodeDate(2024, 3, 1));
    d.FieldByName("data-do").SetAsDate(EncodeDate(2024, 3, 1));
}

// Adds no rows of its own: the checks are given trees built in memory and put their findings into
// a string.
class Testy : public czesci::CzesciRaportu {};

TEST_F(Testy, ReportsEachGapOfAPositionInOrder)
{
    // The return type is spelled out because a lambda with a deduced type would return the node by
    // value, and the cases would then not change the position itself.
    auto dane = [](TQelXMLNode& p) -> TQelXMLNode& { return p.NodeByName("nfz:dane-poz-rozl"); };
    // Sets the quantity as well, so that a case using it does not also get the message about the
    // missing quantity.
    auto chemia = [&](TQelXMLNode& p) -> TQelXMLNode& {
        TQelXMLNode& c = dane(p).NodeByName("nfz:chemioterapia");
        c.FieldByName("il-subst-cz").SetAsFloat(1);
        return c;
    };
    // Adds a new element at each call, where NodeByName would return the first one again; that is
    // how a case gets two invoices. Seller and number are filled, the quantity is left to the
    // case.
    auto faktura = [](TQelXMLNode& r) -> TQelXMLNode& {
        auto nowa = std::make_unique<TQelXMLNode>();
        TQelXMLNode& f = *nowa;
        r.AddNode("nfz:faktura-zakup", std::move(nowa));
        f.FieldByName("nip-sprzedajacego").SetAsString("1");
        f.FieldByName("nr-faktury").SetAsString("F");
        return f;
    };
    // The message is not empty at the start, so the cases show that findings are appended after a
    // comma and that a complete or cancelled position leaves the text untouched.
    const std::string przed = "Brak adresu";
    const std::vector<PrzypadekTestu> przypadki = {
        {"complete", [](TQelXMLNode&) {}, przed},
        {"cancelled", [](TQelXMLNode& p) { p.ClearAll(); p.NodeByName("nfz:pozycja-kor"); }, przed},
        {"first five gaps, in order, with an empty product",
         [&](TQelXMLNode& p) {
             // Everything goes, the product symbol included, so the messages end without a name.
             // WYROZNIK is then set to 0 to show that zero counts as missing.
             dane(p).ClearAll();
             dane(p).FieldByName("wyroznik").SetAsInteger(0);
         },
         przed + ", Brak produktu kontraktowego dla , Brak wyróżnika dla świadczenia , Brak umowy dla świadczenia "
                 ", Brak daty początku wykonania świadczenia , Brak daty końca wykonania świadczenia "},
        {"consent number missing", [&](TQelXMLNode& p) { dane(p).NodeByName("nfz:zgoda-plat").FieldByName("typ-zgody").SetAsInteger(4); },
         przed + ", Brak pełnych danych zgody płatnika"},
        {"consent type missing", [&](TQelXMLNode& p) { dane(p).NodeByName("nfz:zgoda-plat").FieldByName("nr-zgody").SetAsString("Z"); },
         przed + ", Brak pełnych danych zgody płatnika"},
        {"chemotherapy quantity, days, mass, surface",
         [&](TQelXMLNode& p) {
             // Drugs given home with no number of days, and kind 'M' with no mass, besides the
             // missing quantity: three messages, in that order. Kind 'P' asks for the surface
             // instead, and 'B' for neither.
             TQelXMLNode& c = dane(p).NodeByName("nfz:chemioterapia");
             c.FieldByName("podane-do-domu").SetAsString("T");
             c.FieldByName("typ-param").SetAsString("M");
         },
         przed + ", Brak ilości substancji czynnej w chemioterapii dla 5.01, Nie podano ilości dni, na które wydano "
                 "leki w chemioterapii dla 5.01, Brak masy pacjenta dla świadczenia 5.01"},
        {"surface", [&](TQelXMLNode& p) { chemia(p).FieldByName("typ-param").SetAsString("P"); },
         przed + ", Brak powierzchnii ciała pacjenta dla świadczenia 5.01"},
        {"kind B needs neither", [&](TQelXMLNode& p) { chemia(p).FieldByName("typ-param").SetAsString("B"); }, przed},
        {"invoice inside chemotherapy without NIP, number and quantity",
         [&](TQelXMLNode& p) { chemia(p).NodeByName("nfz:faktura-zakup"); },
         przed + ", Brak NIP w fakturze dla chemioterapii dla 5.01, Brak numeru faktury dla chemioterapii dla 5.01, "
                 "Brak ilości substancji czynnej na fakturze dla chemioterapii dla 5.01"},
        {"only the second invoice lacks its number",
         [&](TQelXMLNode& p) {
             TQelXMLNode& c = chemia(p);
             // The first invoice is complete and the second has an empty number; no message is
             // expected, as only the first one is looked at.
             faktura(c).FieldByName("il-subst-cz").SetAsFloat(1);
             faktura(c).FieldByName("nr-faktury").SetAsString("");
         },
         przed},
        {"invoice of the position without quantity",
         [&](TQelXMLNode& p) { chemia(p); faktura(dane(p)); },
         przed + ", Brak ilości substancji czynnej na fakturze dla chemioterapii dla 5.01"},
        {"invoice of the position with another product line",
         [&](TQelXMLNode& p) { chemia(p); faktura(dane(p)).NodeByName("nfz:dane-poz-inne"); }, przed},
        {"invoice of the position with its chemotherapy line",
         [&](TQelXMLNode& p) {
             chemia(p);
             // For an invoice of the position the quantity is looked for in its chemotherapy line.
             // With a nfz:dane-poz-inne line none is asked for; with neither line it is reported
             // as missing.
             faktura(dane(p)).NodeByName("nfz:dane-poz-chem").FieldByName("il-subst-cz").SetAsFloat(2);
         },
         przed},
        {"dental place without code",
         [&](TQelXMLNode& p) { dane(p).NodeByName("nfz:umiej-wyk").FieldByName("typ-kodu").SetAsString("2"); },
         przed + ", Brak pełnych danych umiejscowienia wykonania świadczenia 5.01"},
        {"drug whose id is not a whole number",
         [&](TQelXMLNode& p) {
             // All three fields are filled, but "A1" is not a whole number, so the drug's data
             // count as incomplete.
             TQelXMLNode& l = dane(p).NodeByName("nfz:lek");
             l.FieldByName("id-leku").SetAsString("A1");
             l.FieldByName("jed-miary").SetAsString("2");
             l.FieldByName("ilosc-leku").SetAsFloat(1);
         },
         przed + ", Brak pełnych danych o podanych lekach dla świadczenia 5.01"},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.nazwa);
        TQelXMLNode poz;
        // A new, complete tree for each case, so one case's gaps cannot reach the next.
        PelnaPozycja(poz);
        c.wypelnij(poz);
        std::string blad = przed;
        dm_->TestujPozycjeRozliczeniowa(poz, 0, 0, blad);
        EXPECT_EQ(blad, c.oczekiwane);
    }
}

// The three values of a personnel element: typ tells what wartosc is (1 the licence number, 2 the
// PESEL), and typPers is the kind of personnel.
struct PrzypadekPersonelu {
    const char* nazwa;
    const char* typ;
    const char* wartosc;
    const char* typPers;
    std::string oczekiwane;
};

TEST_F(Testy, ReportsTheFirstGapOfThePersonnel)
{
    // The licence number is checked for personnel kind 11 and not for 13, where the same wrong
    // number passes. The PESEL of zeros needs a rule of its own, since its check digit adds up:
    // ten zeros give the check digit 0.
    const std::vector<PrzypadekPersonelu> przypadki = {
        {"no kind", "", "1234567", "11", "Brak danych personelu realizującego"},
        {"no value", "1", "", "11", "Brak danych personelu realizującego"},
        {"wrong licence of a doctor", "1", "1234568", "11",
         "Błędny nr prawa wykonywania zawodu personelu realizującego"},
        {"wrong licence of another kind", "1", "1234568", "13", ""},
        {"right licence", "1", "5425740", "11", ""},
        {"PESEL of zeros", "2", "00000000000", "11", "Błędny pesel personelu realizującego"},
        {"PESEL with a wrong check digit", "2", "44051401358", "11", "Błędny pesel personelu realizującego"},
        {"right PESEL", "2", "44051401359", "11", ""},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.nazwa);
        TQelXMLNode n;
        n.FieldByName("typ-pers").SetAsString(c.typPers);
        n.FieldByName("typ").SetAsString(c.typ);
        n.FieldByName("wartosc").SetAsString(c.wartosc);
        // Starts empty, so the message comes without a leading comma; at most one is expected, for
        // the first gap found.
        std::string blad;
        dm_->TestujPersonelRealizujacy(n, blad);
        EXPECT_EQ(blad, c.oczekiwane);
    }
}

TEST_F(Testy, ReportsTheGapsOfTheMainBookAdmissionAndDischarge)
{
    {
        TQelXMLNode h;
        // The discharge is present but has no date, so its mode and main cause are not asked for.
        h.NodeByName("wypis");
        std::string blad = "Brak adresu";
        dm_->TestujKsiegeGlowna(h, blad);
        EXPECT_EQ(blad, "Brak adresu, Brak numeru księgi głównej, Brak trybu przyjęcia do szpitala");
        // The missing elements were added empty, the discharge without a date not tested.
        EXPECT_EQ(Zapis(h, "hospitalizacja"), "<hospitalizacja><wypis/><ksiega/><przyjecie/></hospitalizacja>");
    }
    {
        TQelXMLNode h;
        h.NodeByName("ksiega").FieldByName("nr").SetAsString("12/2024");
        h.NodeByName("przyjecie").FieldByName("tryb").SetAsString("1");
        // The date makes the discharge subject to the check, and with book number and admission
        // mode filled, its two gaps are the only ones left.
        h.NodeByName("wypis").FieldByName("data").SetAsDate(EncodeDate(2024, 3, 2));
        std::string blad;
        dm_->TestujKsiegeGlowna(h, blad);
        EXPECT_EQ(blad, "Brak trybu wypisu ze szpitala, Brak kodu przyczyny głównej hospitalizacji");
    }
}

} // namespace
