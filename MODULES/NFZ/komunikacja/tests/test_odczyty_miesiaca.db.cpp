// A month's positions and procedures written from what was read ahead for the
// whole month are the ones written reading each look-up one by one: several
// contracts for one product (one chosen by its key, another by any contract),
// prices and last planned months of each, points of two packages, special
// settlements, a psychiatric unit, a chemotherapy drug's bar code, the
// deciding procedure of a stay and the performing persons.
#include "czesci_raportu.h"

#include <gtest/gtest.h>

#include <string>

using namespace qel;
using czesci::Zapis;

namespace {

// SetUp fills the register with seven service records, and Miesiac runs one query over them,
// optionally reads the look-ups ahead, and turns every record into a tree that is returned as
// text. One test compares the text written with the read-ahead against the text written without
// it. The other pins the read-ahead text to literal XML, so two equally empty results cannot pass
// for agreement. The runs share dm_, a_ and the register, so a run must leave neither read-ahead
// data nor changed rows behind for the next one.
const char* const kMiesiac =
    "SELECT CAST('' AS VARCHAR(10)) AS Instalacja, CAST('' AS VARCHAR(10)) AS id_swiadczenia, "
    "CAST('5.01.00' AS VARCHAR(20)) AS symbol, CAST('5.01.00.0000001' AS VARCHAR(20)) AS kod_prod, "
    "Z.TYPODDZIALU AS TypOddzialu, CAST('' AS VARCHAR(10)) AS id_procedury, S.DATA_OD AS data, "
    "Z.NRJEDNOSTKI AS NrJednostki, Z.KOD_ODDZ_NFZ AS kod_oddz_nfz, CAST('O' AS VARCHAR(1)) AS typ, "
    "S.UTWORZYL AS osoba, S.* FROM SWIADCZENIA_PACJENTA S LEFT JOIN ZAKLADY Z ON Z.KLUCZ = S.ZAKLAD "
    "WHERE S.KLUCZ >= 100 ORDER BY S.KLUCZ";

class OdczytyMiesiaca : public czesci::CzesciRaportu {
protected:
    void SetUp() override
    {
        CzesciRaportu::SetUp();
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, NRJEDNOSTKI, KOD_ODDZ_NFZ) VALUES (10, 'Poradnia', '0123', '0012')");
        // Unit 12 has neither NRJEDNOSTKI nor KOD_ODDZ_NFZ, so the procedures of records 104 and
        // 105 carry no unit attributes. Its type 'S' is what brings the nfz:psychiatria element.
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, TYPODDZIALU) VALUES (12, 'Psychiatria', 'S')");
        // Patient 1 has a town in MSZMIEJSCOWOSC, so psychiatry reports the code from MSZKODTERYT;
        // patient 2 has none and is reported with ADRKODTERYT.
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, ADRKODTERYT, MSZKODTERYT, MSZMIEJSCOWOSC, STUDENT) "
             "VALUES (1, 'Nowak', '1465011', '0201011', 'Wrocław', 'T')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, ADRKODTERYT) VALUES (2, 'Kowal', '1465011')");
        Exec("INSERT INTO OSOBY (KLUCZ, SYMBOL, PESEL, TYP_PERSONELU) VALUES (20, '1234567', '44051401359', '11')");
        // Person 21 has no SYMBOL, so the performer is written with the PESEL and typ 2, while
        // person 20, who has both, is written with the symbol and typ 1.
        Exec("INSERT INTO OSOBY (KLUCZ, PESEL, TYP_PERSONELU) VALUES (21, '44051401359', '13')");
        Exec("INSERT INTO PRODUKTY (KLUCZ, KOD_KRESKOWY) VALUES (30, '5909990000001')");
        // Two contracts of 2024 with product 500 in March, the second at a
        // higher price and under its second annex; one of 2023.
        Exec("INSERT INTO UMOWY_NFZ (KLUCZ, ANEKS, NUMER, ROK) VALUES (1, 0, '07-24-002', 2024)");
        // Only products planned under annex 1 count for contract 2, because that is the annex
        // stored here.
        Exec("INSERT INTO UMOWY_NFZ (KLUCZ, ANEKS, NUMER, ROK) VALUES (2, 1, '07-24-001', 2024)");
        Exec("INSERT INTO UMOWY_NFZ (KLUCZ, ANEKS, NUMER, ROK) VALUES (3, 0, '07-23-001', 2023)");
        // Columns are key, contract, annex, product, WYROZNIK, month, price and package. Row 5 is
        // the trap for the annex: it has a later month (11) and a higher price (9.0), but under
        // annex 0, so contract 2 still ends in month 6 at 2.25. Product 501 costs less under
        // contract 2 (3.0) than under contract 1 (4.0), product 500 costs more, and contract 2 is
        // chosen for both when the record names none, so the price does not decide.
        const char* produkty[] = {
            "(1, 1, 0, 500, 1, 3, 1.5, 9)", "(2, 1, 0, 500, 1, 4, 1.5, 9)",  "(3, 2, 1, 500, 1, 3, 2.25, 8)",
            "(4, 2, 1, 500, 1, 6, 2.25, 8)", "(5, 2, 0, 500, 1, 11, 9.0, 8)", "(6, 1, 0, 501, 2, 3, 4.0, 9)",
            "(7, 3, 0, 500, 1, 3, 7.0, 9)",  "(8, 2, 1, 501, 2, 3, 3.0, 8)"};
        for (const char* p : produkty)
            Exec(std::string("INSERT INTO PRODUKTY_UMOWY (KLUCZ, UMOWA, ANEKS, PRODUKT, WYROZNIK, MIESIAC, CENA, "
                             "ID_PAKIETU) VALUES ") + p);
        Exec("INSERT INTO PUNKTY_SWIADCZEN (KLUCZ, SWIADCZENIE, ROK, ID_PAKIETU, PUNKTY, STATUS_AKT) VALUES "
             "(1, 7, 2024, 9, 12.5, 'A')");
        Exec("INSERT INTO PUNKTY_SWIADCZEN (KLUCZ, SWIADCZENIE, ROK, ID_PAKIETU, PUNKTY, STATUS_AKT) VALUES "
             "(2, 7, 2024, 8, 20, 'A')");
        // Status 'N' keeps these 99 points out: package 8 is expected to give 20.
        Exec("INSERT INTO PUNKTY_SWIADCZEN (KLUCZ, SWIADCZENIE, ROK, ID_PAKIETU, PUNKTY, STATUS_AKT) VALUES "
             "(3, 7, 2024, 8, 99, 'N')");
        // Points of the other year: under 2024 the same package 9 must give 12.5 and not 30.
        Exec("INSERT INTO PUNKTY_SWIADCZEN (KLUCZ, SWIADCZENIE, ROK, ID_PAKIETU, PUNKTY, STATUS_AKT) VALUES "
             "(4, 7, 2023, 9, 30, 'A')");
        // Reported already (no new version is written), each under other
        // terms: by any contract, by contract 1, by contract 2, another
        // product, a psychiatric unit, a chemotherapy drug, a grouper version.
        const char* uslugi[] = {
            "(100, 1, 5, 6, 10, 0, 500, 1, NULL, NULL, 'X', NULL, 20)",
            "(101, 1, 5, 6, 10, 1, 500, 1, 'B', NULL, 'X', NULL, 21)",
            "(102, 2, 5, 7, 10, 2, 500, 1, NULL, NULL, NULL, NULL, 20)",
            "(103, 2, 5, 7, 10, 0, 501, 2, 'N', NULL, 'X', NULL, 22)",
            "(104, 1, 8, 9, 12, 0, 500, 1, NULL, NULL, 'P', NULL, 20)",
            "(105, 2, 8, 9, 12, 1, 500, 1, NULL, 30, NULL, NULL, 21)",
            "(106, 2, 5, 6, 10, 2, 500, 1, NULL, NULL, 'X', '88.72', 20)"};
        // The tuples leave out the dates, versions and quantities, which are the same for all
        // seven records and are set by the UPDATE below.
        for (const char* u : uslugi)
            Exec(std::string("INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, UMOWA_NFZ, "
                             "PRODUKT, WYROZNIK, SPEC_ROZL, PRODUKT_CHEMII, SCHEM_ROZL_MIES, JGP_ICD9, UTWORZYL) "
                             "VALUES ") + u);
        // DATA_WERSJI equals ZMIENIANO, so a record does not count as changed and keeps version 1.
        // Otherwise the first run would raise the versions, and the second run would differ from
        // it for that reason alone. PUNKTY = 0 lets the points come from PUNKTY_SWIADCZEN.
        Exec("UPDATE SWIADCZENIA_PACJENTA SET DATA_OD = '2024-03-04', DATA_DO = '2024-03-04', "
             "ZMIENIANO = '2024-03-05', DATA_WERSJI = '2024-03-05', NR_WERSJI = 1, ILOSC = 1, ILOSC_ROZL = 2, "
             "PUNKTY = 0, SWIADCZENIE = 7 WHERE KLUCZ >= 100");
        // With a grouper version the record's own 40 points are the tariff: 40 times ILOSC_ROZL 2
        // gives 80.0000 units. Its JGP_ICD9 of 88.72 also marks the procedure 88.721 as deciding
        // for records 100 and 101, which share stay 5 and visit 6 with it.
        Exec("UPDATE SWIADCZENIA_PACJENTA SET WERSJA_GRUPERA = '2.1', PUNKTY = 40 WHERE KLUCZ = 106");
        Exec("UPDATE SWIADCZENIA_PACJENTA SET ILOSC_SUBST_CHEM = 2.5 WHERE KLUCZ = 105");
        // 'B' goes in before 'A' for record 100, yet 'A' is expected first, so the order of the
        // output does not follow the order of insertion.
        for (const char* s : {"(100, 'B', 1.2)", "(100, 'A', 1.1)", "(102, 'C', 1.3)", "(106, 'A', 1.5)"})
            Exec(std::string("INSERT INTO SPECJALNE_ROZLICZENIA (SWIADCZENIE_PACJENTA, SPECJ_ROZLICZENIE, "
                             "WSPOLCZYNNIK) VALUES ") + s);
    }

    // Every record's position and procedure in one tree, saved.
    std::string Miesiac(int wersja, int rok, bool zGory)
    {
        a_.QuickExecSQL(kMiesiac);
        // The read-ahead takes the whole opened month, so it has to come after the query and
        // before the first record is written. Its year is fixed at 2024 even when rok is another
        // one.
        if (zGory)
            dm_->OdczytyMiesiaca(a_, 2024);
        TQelXMLNode zestaw;
        // First is called here, so the loop does not depend on where the read-ahead left the
        // cursor.
        for (a_.First(); !a_.Eof(); a_.Next()) {
            auto s = std::make_unique<TQelXMLNode>();
            // The reference is taken before the node is moved into the tree, as s is empty
            // afterwards. AddNode is used so that each record gets its own element.
            TQelXMLNode& swiadczenie = *s;
            zestaw.AddNode("swiadczenie", std::move(s));
            // The period ends after the records' 4 March, so the procedures keep their date.
            dm_->XMLUstawProcedureICD9(swiadczenie.NodeByName("procedura"), a_, "88.721", 0, 45383.0 + 31, wersja);
            dm_->XMLPozycjaRozliczeniowa(swiadczenie.NodeByName("nfz:pozycja-rozl"), a_, b_, rok, 7, 2024, 2, 0,
                                         true, wersja, 0, false, false);
        }
        // Called in both kinds of run. Without it the next case's one-by-one run could be answered
        // from data read ahead, and the comparison would prove nothing.
        dm_->OdczytyMiesiacaZakoncz();
        return Zapis(zestaw, "dane-zestawu");
    }
};

TEST_F(OdczytyMiesiaca, PositionsAndProceduresReadAheadAreTheOnesReadOneByOne)
{
    struct Przypadek {
        const char* nazwa;
        int wersja, rok;
    };
    // The last case asks for positions of 2023 while the read-ahead was made for 2024, so what was
    // read ahead must not leak into a year it does not cover.
    for (const Przypadek& p : {Przypadek{"version 8", 8, 2024}, Przypadek{"version 9", 9, 2024},
                               Przypadek{"version 7", 7, 2024}, Przypadek{"another year", 9, 2023}}) {
        SCOPED_TRACE(p.nazwa);
        // The one-by-one text is the reference, so it is written first, before any read-ahead of
        // this case.
        const std::string poJednym = Miesiac(p.wersja, p.rok, false);
        EXPECT_EQ(Miesiac(p.wersja, p.rok, true), poJednym);
    }
}

// What the one-by-one reads give on this fixture, so that the comparison
// above compares messages that carry every look-up.
TEST_F(OdczytyMiesiaca, TheMonthCarriesEachContractPriceMonthPointsAndDetail)
{
    const std::string m = Miesiac(9, 2024, true);
    const std::string pozycja = "<nfz:pozycja-rozl id-poz-rozlicz=\"";
    const std::string kontrakt = "prod-jedn=\"5.01.00\" prod-kontr=\"5.01.00.0000001\" ";
    const std::string daty = " swiadcz-ratuj-zycie=\"N\" data-od=\"2024-03-04\" data-do=\"2024-03-04\"";
    // The date stands without a time because DATA_OD is midnight. The mark, when there is one,
    // stands before typ-kodu, and the unit after the date.
    const auto proc = [](const char* kl, const char* znak, const char* jedn, const std::string& personel) {
        return std::string("<procedura id-proc=\"") + kl + "\"" + znak + " typ-kodu=\"5\" kod=\"88.721\" krotnosc=\"1\" "
               "data-wyk=\"2024-03-04\"" + jedn + ">" + personel + "</procedura>";
    };
    const std::string w20 = "<personel-proc typ-pers=\"11\" typ=\"1\" wartosc=\"1234567\"/>";
    const std::string w21 = "<personel-proc typ-pers=\"13\" typ=\"2\" wartosc=\"44051401359\"/>";
    // The unit's branch code '0012' is written as 12, without its leading zeros, while '0123'
    // keeps its zero.
    const std::string jedn = " nfz:id-kom-org=\"0123\" nfz:id-tech-kom-org=\"12\"";
    const std::string kierunek = " nfz:proc-kierunk=\"T\"";
    // The grouper version, when there is one, comes before the product.
    const auto poz = [&](const char* kl, const std::string& dane, const std::string& dzieci,
                         const std::string& grupera = "") {
        // A position without children must close its data element in place, as the comparison is
        // by text.
        return pozycja + kl + "\" nr-wersji-pr=\"1\"><nfz:dane-poz-rozl " + grupera + kontrakt + dane +
               (dzieci.empty() ? "/>" : ">" + dzieci + "</nfz:dane-poz-rozl>") + "</nfz:pozycja-rozl>";
    };
    const std::string specjalne = "<nfz:spec-rozlicz specj-rozlicz=\"";
    // Points times ILOSC_ROZL give the units: 20 * 2 = 40 under contract 2 and 12.5 * 2 = 25 under
    // contract 1. Scheme 'X' takes the last planned month (06 or 04 for product 500), an empty
    // scheme and 'P' the service's own March. Record 101 has a special settlement without a
    // coefficient, hence 0.00; record 103 has 'N', hence no element; its person 22 does not exist,
    // hence an empty performer.
    const std::string oczekiwane =
        "<dane-zestawu>"
        "<swiadczenie>" + proc("100", kierunek.c_str(), jedn.c_str(), w20) +
        poz("100", "wyroznik=\"1\" nr-umowy=\"07-24-001\" rok=\"2024\" miesiac=\"06\"" + daty +
                       " cena=\"2.2500\" waga-pkt=\"20.0000\" krotn-fakt=\"1.0000\" krotnosc=\"2.0000\" "
                       "lb-jedn-rozlicz=\"40.0000\"",
            specjalne + "A\" wspolczynnik=\"1.10\"/>" + specjalne + "B\" wspolczynnik=\"1.20\"/>") +
        "</swiadczenie>"
        "<swiadczenie>" + proc("101", kierunek.c_str(), jedn.c_str(), w21) +
        poz("101", "wyroznik=\"1\" nr-umowy=\"07-24-002\" rok=\"2024\" miesiac=\"04\"" + daty +
                       " cena=\"1.5000\" waga-pkt=\"12.5000\" krotn-fakt=\"1.0000\" krotnosc=\"2.0000\" "
                       "lb-jedn-rozlicz=\"25.0000\"",
            specjalne + "B\" wspolczynnik=\"0.00\"/>") +
        "</swiadczenie>"
        "<swiadczenie>" + proc("102", "", jedn.c_str(), w20) +
        poz("102", "wyroznik=\"1\" nr-umowy=\"07-24-001\" rok=\"2024\" miesiac=\"03\"" + daty +
                       " cena=\"2.2500\" waga-pkt=\"20.0000\" krotn-fakt=\"1.0000\" krotnosc=\"2.0000\" "
                       "lb-jedn-rozlicz=\"40.0000\"",
            specjalne + "C\" wspolczynnik=\"1.30\"/>") +
        "</swiadczenie>"
        "<swiadczenie>" + proc("103", "", jedn.c_str(), "<personel-proc/>") +
        poz("103", "wyroznik=\"2\" nr-umowy=\"07-24-001\" rok=\"2024\" miesiac=\"03\"" + daty +
                       " cena=\"3.0000\" waga-pkt=\"20.0000\" krotn-fakt=\"1.0000\" krotnosc=\"2.0000\" "
                       "lb-jedn-rozlicz=\"40.0000\"",
            "") +
        "</swiadczenie>"
        "<swiadczenie>" + proc("104", "", "", w20) +
        poz("104", "wyroznik=\"1\" nr-umowy=\"07-24-001\" rok=\"2024\" miesiac=\"03\"" + daty +
                       " cena=\"2.2500\" waga-pkt=\"20.0000\" krotn-fakt=\"1.0000\" krotnosc=\"2.0000\" "
                       "lb-jedn-rozlicz=\"40.0000\"",
            "<nfz:psychiatria teryt=\"0201011\" student=\"T\"/>") +
        "</swiadczenie>"
        "<swiadczenie>" + proc("105", "", "", w21) +
        poz("105", "wyroznik=\"1\" nr-umowy=\"07-24-002\" rok=\"2024\" miesiac=\"03\"" + daty +
                       " cena=\"1.5000\" waga-pkt=\"12.5000\" krotn-fakt=\"1.0000\" krotnosc=\"2.0000\" "
                       "lb-jedn-rozlicz=\"25.0000\"",
            "<nfz:chemioterapia lek-ean=\"5909990000001\" typ-param=\"B\" podane-do-domu=\"N\" "
            "il-subst-cz=\"2.5000\"/><nfz:psychiatria teryt=\"1465011\" student=\"N\"/>") +
        "</swiadczenie>"
        "<swiadczenie>" + proc("106", kierunek.c_str(), jedn.c_str(), w20) +
        poz("106", "wyroznik=\"1\" nr-umowy=\"07-24-001\" rok=\"2024\" miesiac=\"06\"" +
                       daty + " cena=\"2.2500\" waga-pkt=\"1.0000\" taryfa=\"40.0000\" krotn-fakt=\"1.0000\" "
                       "krotnosc=\"2.0000\" lb-jedn-rozlicz=\"80.0000\"",
            specjalne + "A\" wspolczynnik=\"1.50\"/><nfz:modyfikator><nfz:nie-zastosowano/></nfz:modyfikator>",
            "nr-wersji-grupera=\"2.1\" ") +
        "</swiadczenie>"
        "</dane-zestawu>";
    EXPECT_EQ(m, oczekiwane);
}

} // namespace
