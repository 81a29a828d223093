// The e-ZLA certificate and annulment documents built from certificates,
// patients, payers, sendings and the practice's firm stored in a database
// made by the updater's scripts: whole texts for each rule, the checks that
// keep the previous document, the load back through the bindings and the
// test schemas.
#include "dZUS_2021.h"

#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelParamList.h"
#include "QelText.h"
#include "SlownikiZwolnien.h"
#include "ZUS_AZLA.h"
#include "ZUS_ZLA_2021.h"
#include "dZwolnienia.h"
#include "support/RegisterDatabaseTest.h"
#include "zla_podpis_support.h"
#include "zla_test_support.h"

#include <gtest/gtest.h>

#include <map>

using namespace qel;
using namespace qel::zus;

namespace {

// The clock handed to the module, which fixes its idea of today. A TDateTime counts days, so the
// fraction 0.4 means 9:36 in the morning; the expected texts carry the date alone.
const TDateTime kDzis = EncodeDate(2026, 12, 19) + 0.4;

// czas is a fraction of a day, so 0.4 adds 9 hours and 36 minutes.
Variant D(int y, int m, int d, double czas = 0) { return Variant::FromDateTime(EncodeDate(y, m, d) + czas); }
Variant T(const char* s) { return Variant(std::string(s)); }

// Certificate and annulment follow different schemas, so a test must validate against the one for
// its document.
std::string KedSchema() { return std::string(QEL_ZLA_SCHEMAS_DIR) + "/KED_ZLA_1.1_test.xsd"; }
std::string AzlaSchema() { return std::string(QEL_ZLA_SCHEMAS_DIR) + "/KED_ZLA_1_test.xsd"; }

// The arguments of one build, the usual ones by default.
struct Wywolanie {
    bool oryg = true;
    // Kept as text, so the leading zeros reach id_dokumentu.
    std::string ident = "000123";
    TDateTime od = EncodeDate(2026, 12, 1);
    TDateTime do_ = EncodeDate(2026, 12, 14);
    int szpital = 0;
    // Zero stands for no hospital date.
    TDateTime szpOd = 0;
    TDateTime szpDo = 0;
    std::string seria, numer;
    // True takes the payer from the certificate's PLT_NIP instead of the payer dataset;
    // PLT_NIP_TYP 0, 1 or 2 then means NIP, PESEL or passport.
    bool zZwolnienia = false;
    std::string orygSeria, orygNumer;
};

// The sections of the expected content, the usual ones by default; a case
// replaces those its rule changes.
std::map<std::string, std::string> Sekcje()
{
    // These values follow from the rows Wiersze stores: postal code 01-234 loses its dash, the
    // firm's NIP 526-025-02 74 becomes 5260250274, and the firm's name loses its leading blank and
    // is cut to 31 characters, which leaves a blank at its end. The payer's NIP in V and the
    // firm's in VIII are the same number from different rows, so the payer cases replace V alone.
    return {
        {"I", "<I><p1><p1 xsi:nil=\"true\"/><p2 xsi:nil=\"true\"/></p1><p2>ORYGINAŁ</p2></I>"},
        {"II", "<II><p1>02270803628</p1><p2>Jan</p2><p3>Kowalski</p3><p4>1</p4></II>"},
        {"III", "<III><p1>01234</p1><p2>Kraków</p2><p3>Długa</p3><p4>5</p4><p5>6</p5></III>"},
        {"IV", "<IV><p1><p1>2026-12-01</p1><p2>2026-12-14</p2></p1><p3>1</p3><p4>A</p4><p8>J06</p8></IV>"},
        {"V", "<V><p1>1</p1><p2>5260250274</p2></V>"},
        {"VI", "<VI><p1>Przychodnia Zdrowie Sp. z o.o. </p1><p2>00950</p2><p3>Warszawa</p3><p4>Polna</p4><p5>1</p5>"
               "<p6>2</p6></VI>"},
        {"VII", "<VII><p1>1234567</p1><p2>ŁUCJA</p2><p3>ŻÓŁKIEWSKA</p3></VII>"},
        {"VIII", "<VIII><p1>2026-12-01</p1><p2>2026-12-19</p2><p6>false</p6><p7>true</p7><p8>5260250274</p8></VIII>"},
    };
}

// A break goes in only where one tag ends and the next begins, so the text inside an element stays
// as it is.
std::string Zlamane(std::string xml) { return ReplaceAllText(xml, "><", ">\r\n<"); }

std::string Dokument(const std::map<std::string, std::string>& s, const std::string& ident = "000123")
{
    // at throws when a section is missing, while a key outside these eight names, such as a
    // misspelt one in a case, is ignored.
    std::string tresc;
    for (const char* n : {"I", "II", "III", "IV", "V", "VI", "VII", "VIII"})
        tresc += s.at(n);
    // The declaration and the end of the document take a bare line feed, unlike the CR LF between
    // tags, and the comparison covers that difference.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" +
           Zlamane("<KEDU xmlns=\"http://www.zus.pl/2015/KED_ZLA_1.1\" xmlns:wnio=\"http://www.pue.zus.pl/rd/ZUS_ZLA/8/\" "
                   "xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\" "
                   "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" wersja_schematu=\"1.1\">"
                   "<naglowek.KEDU><program><producent>Gabinet-Soft</producent><symbol>eZLA</symbol>"
                   "<wersja>1.16</wersja></program></naglowek.KEDU><ZUSZLA id_dokumentu=\"" +
                   ident + "\">" + tresc + "</ZUSZLA></KEDU>") +
           "\n";
}

// Provides the database rows, four datasets over them and the module that builds documents from
// those datasets. A test changes rows with Exec, then calls Otworz to read them, then Zbuduj; SQL
// run after Otworz needs another Otworz before it can count.
class DokumentyZLA : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        // Exec and system_ come from the base class, so its SetUp runs before rows are stored or
        // providers made.
        RegisterDatabaseTest::SetUp();
        Wiersze();
        // Set before the copy into u, or the module's settings would lack the producer that the
        // expected documents name.
        dokumenty_.Producent = "Gabinet-Soft";
        UstawieniaZUS_2021 u;
        u.Dokumenty = dokumenty_;
        modul_ = std::make_unique<TdmZUS_2021>(u, [] { return kDzis; });
        // The first four providers feed the patient, certificate, payer and sending datasets, in
        // the order of zbiory_; the fifth goes to the module with its document sources.
        providers_ = system_->NewProviders(5);
        for (std::size_t i = 0; i < 4; ++i)
            zbiory_[i].SetProvider(providers_[i]);
        modul_->SetPacjent(&zbiory_[0]);
        modul_->SetZwolnienie(&zbiory_[1]);
        modul_->SetPlatnicy(&zbiory_[2]);
        modul_->SetWysylka(&zbiory_[3]);
        ZrodlaDokumentowZUS z;
        z.Provider = providers_[4];
        // The lambda reads the fixture's member when called, and the two lists go in as pointers,
        // so a test can change the firm or the program variables after SetUp.
        z.FirmaJednostki = [this] { return firmaJednostki_; };
        z.ZmienneProgramu = &zmienne_;
        z.Parametry = &parametry_;
        modul_->SetZrodlaDokumentow(z);
    }
    // The usual rows: every case starts from them.
    void Wiersze()
    {
        // Datasets an earlier case left open are closed before their rows are deleted.
        for (TQelClientDataSet& ds : zbiory_)
            ds.Close();
        // The order runs from rows that refer to others to the rows referred to: a sending names a
        // payer and a certificate, a certificate names a patient and a doctor.
        for (const char* t : {"WYSYLKA_ZWOLNIENIA", "PLATNICY_ZWOLNIENIA", "ZWOLNIENIA", "PACJENCI", "FIRMY", "OSOBY"})
            Exec(std::string("DELETE FROM ") + t);
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, SYMBOL) VALUES (7, 'Żółkiewska', 'Łucja', '1234567')");
        Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, ADRKODPOCZTOWY, ADRMIEJSCOWOSC, ADRULICA, ADRDOM, ADRLOKAL, NIP) "
             "VALUES (3, ' Przychodnia Zdrowie Sp. z o.o. - filia', '00-950', 'Warszawa', 'Polna', '1', '2', "
             "'526-025-02 74')");
        // The MSZ columns hold the residence, which section III uses, and the ADR columns the
        // registered address, its fallback. A PESEL encodes the date of birth, with 20 added to
        // the month for the years 2000 to 2099, so 02 27 08 matches 8 July 2002. This one starts
        // with 0, so it has to stay text.
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, DATAURODZENIA, MSZKODPOCZTOWY, MSZMIEJSCOWOSC, "
             "MSZULICA, MSZDOM, MSZLOKAL, ADRKODPOCZTOWY, ADRMIEJSCOWOSC, ADRULICA, ADRDOM, ADRLOKAL) VALUES "
             "(1, 'Kowalski', 'Jan', '02270803628', ?, '01-234', 'Kraków', 'Długa', '5', '6', '30-001', 'Kraków', "
             "'Rynek', '9', '')",
             {D(2002, 7, 8)});
        // Document type 2 is a passport. This patient has a registered address alone, and its
        // foreign country adds p6 to p8 to section III.
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, TYPDOWODU, DOWOD, DATAURODZENIA, ADRKODPOCZTOWY, "
             "ADRMIEJSCOWOSC, ADRULICA, ADRDOM, ADRLOKAL, ADRPANSTWO, ADRSKRYTKA) VALUES (2, 'Müller', 'Jürgen', '', "
             "'2', 'AB123456', ?, '10115', 'Berlin', 'Hauptstraße', '3', '', 'DE', '')",
             {D(1990, 5, 4)});
        // The child's address columns stay unset: in the care case section III comes from the
        // insured parent, patient 1.
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, DATAURODZENIA) VALUES (3, 'Kowalska', 'Zosia', "
             "'20210112345', ?)",
             {D(2020, 1, 1)});
        // NUMER 100 ties the certificate to its payer and sending. PACJENT is the patient and
        // DLAKOGO the insured person, the same one here. TRYB B puts the module's day into section
        // VIII as the issue date, TRYB A the day of the sending's WYSTAWIONO.
        Exec("INSERT INTO ZWOLNIENIA (PACJENT, POBYT, ZAKLAD, WIZYTA, LP, DLAKOGO, LEKARZ, DATA, ODDNIA, DODNIA, "
             "NUMER, CHOROBA, KREWNY, TRYB, UBEZPIECZONY, WSKAZANIA, KOD1, PLT_NIP, PLT_NIP_TYP, UZASADNIENIE, "
             "KODANULOWANIA, PRZYCZYNAANULOWANIA) VALUES (1, 1, 1, 1, 1, 1, 7, ?, ?, ?, 100, 'J06', '0', 'B', '1', "
             "'1', 'A', '', '', '', 'A', 'Pomyłka')",
             {D(2026, 12, 1), D(2026, 12, 1), D(2026, 12, 14)});
        // POWIADAMIANIE N gives p7 true in section VIII, T gives false.
        Exec("INSERT INTO PLATNICY_ZWOLNIENIA (NUMER, LP, NIP, PESEL, PASZPORT, POWIADAMIANIE) VALUES "
             "(100, 1, '5260250274', '', '', 'N')");
        Exec("INSERT INTO WYSYLKA_ZWOLNIENIA (NUMER, PLATNIK, WYSYLKA, WYSTAWIONO) VALUES (100, 1, 1, ?)",
             {D(2026, 12, 1, 0.4)});
    }
    // The data context: the patient, his certificate, its payer and sending.
    void Otworz(std::int64_t pacjent = 1)
    {
        auto otworz = [](TQelClientDataSet& ds, const std::string& sql, std::vector<Variant> p) {
            ds.Close();
            ds.CommandText = sql;
            ds.Params = std::move(p);
            ds.Open();
        };
        // This key selects the patient's row alone. The certificate query keeps to number 100, so
        // a case with another patient must also change PACJENT in the stored certificate.
        otworz(zbiory_[0], "SELECT * FROM PACJENCI WHERE KLUCZ = ?", {Variant(pacjent)});
        // A null parameter lets COALESCE fall through to the name in OSOBY; a set lekImie_ or
        // lekNazwisko_ takes its place.
        otworz(zbiory_[1],
               "SELECT Z.*, O.SYMBOL AS LEKSYMBOL, COALESCE(CAST(? AS VARCHAR(40)), O.IMIE) AS LEKIMIE, "
               "COALESCE(CAST(? AS VARCHAR(60)), O.NAZWISKO) AS LEKNAZWISKO FROM ZWOLNIENIA Z "
               "JOIN OSOBY O ON O.KLUCZ = Z.LEKARZ WHERE Z.NUMER = 100",
               {lekImie_, lekNazwisko_});
        otworz(zbiory_[2], "SELECT * FROM PLATNICY_ZWOLNIENIA WHERE NUMER = 100 AND LP = 1", {});
        otworz(zbiory_[3], "SELECT * FROM WYSYLKA_ZWOLNIENIA WHERE NUMER = 100 AND PLATNIK = 1 AND WYSYLKA = 1", {});
    }
    std::string Zbuduj(const Wywolanie& w)
    {
        // Several dates and strings stand side by side here, so a swapped pair would still
        // compile; the order must follow UtworzZLA.
        return modul_->UtworzZLA(w.oryg, w.ident, w.od, w.do_, w.szpital, w.szpOd, w.szpDo, w.seria, w.numer,
                                 w.zZwolnienia, w.orygSeria, w.orygNumer);
    }

    DokumentyZUS dokumenty_;
    std::unique_ptr<TdmZUS_2021> modul_;
    std::vector<TQelSqlProvider*> providers_;
    TQelClientDataSet zbiory_[4];
    // Zero makes the module take the firm's key from the program variables.
    std::int64_t firmaJednostki_ = 3;
    // The doctor's names as the certificate's calculated fields give them;
    // null: those of the doctor's row.
    Variant lekImie_, lekNazwisko_;
    TQelParamList zmienne_;
    // The country dictionary: DE gives Niemcy in section III, and the unknown code QQ gives an
    // empty p7.
    TQelParamList parametry_{NazwyPanstwISOText()};
};

// The cases fill this struct by position, so a new field belongs at the end.
struct Przypadek {
    const char* nazwa;
    std::vector<std::string> sql;   // changes of the stored rows
    std::int64_t pacjent = 1;
    Wywolanie w;
    std::map<std::string, std::string> sekcje;   // what differs from the usual
};

// Lets a case change a few arguments inside the table and keep the defaults of the others.
Wywolanie W(std::function<void(Wywolanie&)> f)
{
    Wywolanie w;
    f(w);
    return w;
}

TEST_F(DokumentyZLA, EachRuleGivesTheWholeCertificateText)
{
    // Without a PESEL the section has no p1; the passport number and the date of birth follow as
    // p5 and p6.
    const std::string paszportII = "<II><p2>Jürgen</p2><p3>Müller</p3><p4>1</p4><p5>AB123456</p5><p6>1990-05-04</p6></II>";
    // The same text as the usual section VIII, repeated so that its cases state the absence of p3.
    // For a leave from 1 December the justification is written when issued on the 5th at 8:00, but
    // not on the 4th at 23:00, and not when it consists of blanks and line breaks.
    const std::string viiiBezP3 = "<VIII><p1>2026-12-01</p1><p2>2026-12-19</p2><p6>false</p6><p7>true</p7>"
                                  "<p8>5260250274</p8></VIII>";
    // A row lists the sections that differ from the usual ones. In a justification the carriage
    // return is expected as a character reference: an XML parser turns a raw CR LF into a single
    // line feed, and the reference keeps the CR when the document is read again.
    const std::vector<Przypadek> przypadki = {
        {"a PESEL starting with 0, the usual original", {}, 1, {}, {}},
        {"a passport patient with a country code",
         {"UPDATE ZWOLNIENIA SET PACJENT = 2, DLAKOGO = 2"},
         2,
         {},
         {{"II", paszportII},
          {"III", "<III><p1>10115</p1><p2>Berlin</p2><p3>Hauptstraße</p3><p4>3</p4><p5/><p6>DE</p6>"
                  "<p7>Niemcy</p7><p8>Brak</p8></III>"}}},
        {"a passport patient with a country code the dictionary lacks, and a box",
         {"UPDATE ZWOLNIENIA SET PACJENT = 2, DLAKOGO = 2",
          "UPDATE PACJENCI SET ADRPANSTWO = 'QQ', ADRSKRYTKA = 'Skr. 12' WHERE KLUCZ = 2"},
         2,
         {},
         {{"II", paszportII},
          {"III", "<III><p1>10115</p1><p2>Berlin</p2><p3>Hauptstraße</p3><p4>3</p4><p5/><p6>QQ</p6>"
                  "<p7/><p8>Skr. 12</p8></III>"}}},
        {"a residence postal code 00-95 takes the whole registered address",
         {"UPDATE PACJENCI SET MSZKODPOCZTOWY = '00-95' WHERE KLUCZ = 1"},
         1,
         {},
         {{"III", "<III><p1>30001</p1><p2>Kraków</p2><p3>Rynek</p3><p4>9</p4><p5/></III>"}}},
        {"care of a child: the insured person is the parent, p9 the child",
         {"UPDATE ZWOLNIENIA SET PACJENT = 3, DLAKOGO = 1, KREWNY = '2'"},
         3,
         {},
         {{"IV", "<IV><p1><p1>2026-12-01</p1><p2>2026-12-14</p2></p1><p3>1</p3><p4>A</p4><p8>J06</p8>"
                 "<p9><p1>2</p1><p2>2020-01-01</p2></p9></IV>"}}},
        {"relationship empty", {"UPDATE ZWOLNIENIA SET KREWNY = ''"}, 1, {}, {}},
        {"relationship a letter", {"UPDATE ZWOLNIENIA SET KREWNY = 'X'"}, 1, {}, {}},
        {"the copy has no disease code",
         {},
         1,
         W([](Wywolanie& w) {
             // Section IV of the copy loses p8 with the code J06 but keeps the letter code in p4.
             w.oryg = false;
             w.ident = "000124";
         }),
         {{"I", "<I><p1><p1 xsi:nil=\"true\"/><p2 xsi:nil=\"true\"/></p1><p2>KOPIA</p2></I>"},
          {"IV", "<IV><p1><p1>2026-12-01</p1><p2>2026-12-14</p2></p1><p3>1</p3><p4>A</p4></IV>"}}},
        {"a one-letter disease code is left out",
         {"UPDATE ZWOLNIENIA SET CHOROBA = 'J', KOD1 = '', KOD2 = 'B', KOD3 = 'C', KOD4 = 'D'"},
         1,
         {},
         {{"IV", "<IV><p1><p1>2026-12-01</p1><p2>2026-12-14</p2></p1><p3>1</p3><p5>B</p5><p6>C</p6><p7>D</p7>"
                 "</IV>"}}},
        {"in-patient period with hospital dates",
         {},
         1,
         W([](Wywolanie& w) {
             // With szpital at 1 the dates of the stay do not appear in section IV; p6 of section
             // VIII turns true instead.
             w.szpital = 1;
             w.szpOd = EncodeDate(2026, 12, 2);
             w.szpDo = EncodeDate(2026, 12, 5);
         }),
         {{"VIII", "<VIII><p1>2026-12-01</p1><p2>2026-12-19</p2><p6>true</p6><p7>true</p7><p8>5260250274</p8>"
                   "</VIII>"}}},
        {"a hospital stay within an ordinary period",
         {},
         1,
         W([](Wywolanie& w) {
             // szpital stays 0, so the same dates become p2 of section IV and p6 stays false.
             w.szpOd = EncodeDate(2026, 12, 2);
             w.szpDo = EncodeDate(2026, 12, 5);
         }),
         {{"IV", "<IV><p1><p1>2026-12-01</p1><p2>2026-12-14</p2></p1><p2><p1>2026-12-02</p1><p2>2026-12-05</p2>"
                 "</p2><p3>1</p3><p4>A</p4><p8>J06</p8></IV>"}}},
        {"issued on the 4th for the 1st: no justification",
         {"UPDATE WYSYLKA_ZWOLNIENIA SET WYSTAWIONO = '2026-12-04 23:00:00'",
          "UPDATE ZWOLNIENIA SET UZASADNIENIE = 'Pacjent był w szpitalu'"},
         1,
         {},
         {{"VIII", viiiBezP3}}},
        {"issued on the 5th for the 1st: the justification with its line breaks",
         {"UPDATE WYSYLKA_ZWOLNIENIA SET WYSTAWIONO = '2026-12-05 08:00:00'",
          "UPDATE ZWOLNIENIA SET UZASADNIENIE = 'Pacjent był\r\nw szpitalu'"},
         1,
         {},
         {{"VIII", "<VIII><p1>2026-12-01</p1><p2>2026-12-19</p2><p3>Pacjent był&#13;\nw szpitalu</p3><p6>false</p6>"
                   "<p7>true</p7><p8>5260250274</p8></VIII>"}}},
        {"a justification holding an empty namespace declaration keeps it",
         {"UPDATE WYSYLKA_ZWOLNIENIA SET WYSTAWIONO = '2026-12-05 08:00:00'",
          "UPDATE ZWOLNIENIA SET UZASADNIENIE = 'Kod xmlns=\"\" z systemu'"},
         1,
         {},
         {{"VIII", "<VIII><p1>2026-12-01</p1><p2>2026-12-19</p2><p3>Kod xmlns=\"\" z systemu</p3><p6>false</p6>"
                   "<p7>true</p7><p8>5260250274</p8></VIII>"}}},
        {"issued late with blank lines only",
         {"UPDATE WYSYLKA_ZWOLNIENIA SET WYSTAWIONO = '2026-12-05 08:00:00'",
          "UPDATE ZWOLNIENIA SET UZASADNIENIE = '  \r\n \r\n'"},
         1,
         {},
         {{"VIII", viiiBezP3}}},
        {"mode A signs on the sending's day",
         {"UPDATE WYSYLKA_ZWOLNIENIA SET WYSTAWIONO = '2026-12-03 08:00:00'", "UPDATE ZWOLNIENIA SET TRYB = 'A'"},
         1,
         {},
         {{"VIII", "<VIII><p1>2026-12-01</p1><p2>2026-12-03</p2><p6>false</p6><p7>true</p7><p8>5260250274</p8>"
                   "</VIII>"}}},
        {"a payer with NIP and PESEL goes by the NIP",
         {"UPDATE PLATNICY_ZWOLNIENIA SET PESEL = '80010112345'"},
         1,
         {},
         {}},
        {"a payer with PESEL only",
         {"UPDATE PLATNICY_ZWOLNIENIA SET NIP = '', PESEL = '80010112345', PASZPORT = 'XY1'"},
         1,
         {},
         {{"V", "<V><p1>2</p1><p2>80010112345</p2></V>"}}},
        {"a payer with no identifier but a passport",
         {"UPDATE PLATNICY_ZWOLNIENIA SET NIP = '', PESEL = '', PASZPORT = 'XY1'"},
         1,
         {},
         {{"V", "<V><p1>3</p1><p2>XY1</p2></V>"}}},
        {"the certificate's payer known by PESEL",
         {"UPDATE ZWOLNIENIA SET PLT_NIP = '800101 12345', PLT_NIP_TYP = '1'"},
         1,
         W([](Wywolanie& w) { w.zZwolnienia = true; }),
         {{"V", "<V><p1>2</p1><p2>80010112345</p2></V>"}}},
        {"the certificate's payer known by NIP",
         {"UPDATE ZWOLNIENIA SET PLT_NIP = '111-222-33 44', PLT_NIP_TYP = '0'"},
         1,
         W([](Wywolanie& w) { w.zZwolnienia = true; }),
         {{"V", "<V><p1>1</p1><p2>1112223344</p2></V>"}}},
        {"the certificate's payer known by passport",
         {"UPDATE ZWOLNIENIA SET PLT_NIP = 'AB 12', PLT_NIP_TYP = '2'"},
         1,
         W([](Wywolanie& w) { w.zZwolnienia = true; }),
         {{"V", "<V><p1>3</p1><p2>AB12</p2></V>"}}},
        {"identifier 0 for the correction", {}, 1, W([](Wywolanie& w) { w.ident = "0"; }), {}},
        {"a series with a blank number stays nil",
         {},
         1,
         W([](Wywolanie& w) {
             // Two blanks count as no number, and a series alone is not written, so both fields
             // stay nil.
             w.seria = "ZA";
             w.numer = "  ";
         }),
         {}},
        {"series and number trimmed",
         {},
         1,
         W([](Wywolanie& w) {
             // The certificate drops the blanks around both parts; the annulment keeps them.
             w.seria = " ZA ";
             w.numer = "1234567 ";
         }),
         {{"I", "<I><p1><p1>ZA</p1><p2>1234567</p2></p1><p2>ORYGINAŁ</p2></I>"}}},
        {"a related certificate",
         {},
         1,
         W([](Wywolanie& w) {
             // The pair becomes p4 of section VIII, which is absent when no related certificate is
             // given.
             w.orygSeria = "ZB";
             w.orygNumer = "7654321";
         }),
         {{"VIII", "<VIII><p1>2026-12-01</p1><p2>2026-12-19</p2><p4><p1>ZB</p1><p2>7654321</p2></p4><p6>false</p6>"
                   "<p7>true</p7><p8>5260250274</p8></VIII>"}}},
        {"a notified payer",
         {"UPDATE PLATNICY_ZWOLNIENIA SET POWIADAMIANIE = 'T'"},
         1,
         {},
         {{"VIII", "<VIII><p1>2026-12-01</p1><p2>2026-12-19</p2><p6>false</p6><p7>false</p7><p8>5260250274</p8>"
                   "</VIII>"}}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        // Restoring the rows first makes the cases independent of their order. The case's SQL must
        // follow this and precede Otworz.
        Wiersze();
        for (const std::string& s : p.sql)
            Exec(s);
        Otworz(p.pacjent);
        const std::string xml = Zbuduj(p.w);
        auto sekcje = Sekcje();
        // A replacement swaps a whole section, so a case has to give its full text.
        for (const auto& [k, v] : p.sekcje)
            sekcje[k] = v;
        // Comparing whole texts catches a changed order, an extra element or a different line
        // break as well as a wrong value.
        EXPECT_EQ(xml, Dokument(sekcje, p.w.ident));
        EXPECT_EQ(zlatest::SchemaErrorsAgainst(xml, KedSchema()), "");
        // The working document holds what was returned.
        EXPECT_EQ(ReplaceAllText(Zlamane(ZUS_ZLA_2021::TekstDokumentu(modul_->ZLA())), "\r\n", ""),
                  ReplaceAllText(xml, "\r\n", ""));
    }
}

TEST_F(DokumentyZLA, EachCheckRaisesItsTextAndKeepsThePreviousDocument)
{
    struct Sprawdzenie {
        const char* nazwa;
        std::vector<std::string> sql;
        std::int64_t pacjent;
        const char* blad;
    };
    // Document type 1 is not a passport, so its number does not identify the patient. The dash
    // does not count in a postal code: 01-23 has four digits and fails like 3000. A city of one
    // blank counts as missing. KREWNY 1 fails because PACJENT and DLAKOGO are both patient 1, so
    // no separate carer is named.
    const Sprawdzenie sprawdzenia[] = {
        {"care naming the patient as the insured person",
         {"UPDATE ZWOLNIENIA SET KREWNY = '1'"},
         1,
         "W zwolnieniu nie podano opiekuna/ubezpieczyciela"},
        {"no PESEL and no passport",
         {"UPDATE PACJENCI SET PESEL = '', TYPDOWODU = '1', DOWOD = 'ABC123456' WHERE KLUCZ = 1"},
         1,
         "Brak danych identyfikacyjnych pacjenta/opiekuna : Pesel/paszport lub daty urodzenia przy paszporcie"},
        {"a passport without the date of birth",
         {"UPDATE ZWOLNIENIA SET PACJENT = 2, DLAKOGO = 2", "UPDATE PACJENCI SET DATAURODZENIA = NULL WHERE KLUCZ = 2"},
         2,
         "Brak danych identyfikacyjnych pacjenta/opiekuna : Pesel/paszport lub daty urodzenia przy paszporcie"},
        {"the insured parent without identification",
         {"UPDATE ZWOLNIENIA SET PACJENT = 3, DLAKOGO = 1, KREWNY = '2'",
          "UPDATE PACJENCI SET PESEL = '' WHERE KLUCZ = 1"},
         3,
         "Brak danych identyfikacyjnych pacjenta/opiekuna : Pesel/paszport lub daty urodzenia przy paszporcie"},
        {"neither address has a postal code of five characters",
         {"UPDATE PACJENCI SET MSZKODPOCZTOWY = '01-23', ADRKODPOCZTOWY = '3000' WHERE KLUCZ = 1"},
         1,
         "Brak kodu pocztowego / miejscowości"},
        {"the registered address has no city",
         {"UPDATE PACJENCI SET MSZMIEJSCOWOSC = '', ADRMIEJSCOWOSC = ' ' WHERE KLUCZ = 1"},
         1,
         "Brak kodu pocztowego / miejscowości"},
    };
    for (const Sprawdzenie& c : sprawdzenia) {
        SCOPED_TRACE(c.nazwa);
        Wiersze();
        Otworz();
        Wywolanie w;
        // A good document is built from the usual rows first, so that the failing build has
        // something to leave alone.
        const std::string poprzedni = Zbuduj(w);
        // Saves the module's own tree, since the string returned earlier could not show a later
        // change in it.
        const std::string drzewo = modul_->ZLA().SaveToXML();
        for (const std::string& s : c.sql)
            Exec(s);
        Otworz(c.pacjent);
        EXPECT_EQ(zlatest::ErrorOf([&] { Zbuduj(w); }), c.blad);
        // A build that filled in sections before its checks would show up here.
        EXPECT_EQ(modul_->ZLA().SaveToXML(), drzewo);
        // Confirms that the document kept was the full usual one, so the comparison above is not
        // between two empty trees.
        EXPECT_EQ(poprzedni, Dokument(Sekcje()));
    }
}

TEST_F(DokumentyZLA, AMissingFirmLeavesItsValuesEmptyAndTheProgramVariablesNameTheFirm)
{
    Otworz();
    // No unit firm: the program variables name it.
    firmaJednostki_ = 0;
    // Key 3 is the firm the unit gave before, so the text stays the usual one.
    zmienne_.SetParamText("[Firma]\r\nKlucz=3\r\n");
    EXPECT_EQ(Zbuduj({}), Dokument(Sekcje()));
    // A key with no row.
    zmienne_.SetParamText("[Firma]\r\nKlucz=99\r\n");
    // A firm that is not found raises no error: its values are written as empty elements, except
    // the postal code p2 of section VI, which is left out.
    auto s = Sekcje();
    s["VI"] = "<VI><p1/><p3/><p4/><p5/><p6/></VI>";
    s["VIII"] = "<VIII><p1>2026-12-01</p1><p2>2026-12-19</p2><p6>false</p6><p7>true</p7><p8/></VIII>";
    EXPECT_EQ(Zbuduj({}), Dokument(s));
}

TEST_F(DokumentyZLA, TheCertificateLoadsBackThroughItsBindingWithEveryValue)
{
    Exec("UPDATE ZWOLNIENIA SET PACJENT = 2, DLAKOGO = 2, UZASADNIENIE = 'Późno'");
    // Eight days after the start of the leave, late enough for the justification to be written and
    // read back as p3.
    Exec("UPDATE WYSYLKA_ZWOLNIENIA SET WYSTAWIONO = '2026-12-09 08:00:00'");
    Otworz(2);
    Wywolanie w;
    w.seria = "ZA";
    w.numer = "1000001";
    w.orygSeria = "ZB";
    w.orygNumer = "2000002";
    const std::string xml = Zbuduj(w);
    TXMLDocument doc;
    auto* z = ZUS_ZLA_2021::WczytajDokument(doc, xml)->GetZUSZLA();
    // The getter gives a number, so 000123 comes back as 123.
    EXPECT_EQ(z->GetId_dokumentu(), 123u);
    EXPECT_EQ(z->GetI()->GetP1()->GetP1(), "ZA");
    EXPECT_EQ(z->GetI()->GetP1()->GetP2(), "1000001");
    EXPECT_EQ(z->GetI()->GetP2(), "ORYGINAŁ");
    auto* ii = z->GetII();
    EXPECT_EQ(ii->GetP2(), "Jürgen");
    EXPECT_EQ(ii->GetP3(), "Müller");
    EXPECT_EQ(ii->GetP4(), "1");
    EXPECT_EQ(ii->GetP5(), "AB123456");
    EXPECT_EQ(ii->GetP6(), "1990-05-04");
    auto* iii = z->GetIII();
    // Joined with bars, one comparison covers the whole section; the empty p5 shows as two bars in
    // a row.
    EXPECT_EQ(iii->GetP1() + "|" + iii->GetP2() + "|" + iii->GetP3() + "|" + iii->GetP4() + "|" + iii->GetP5() + "|" +
                  iii->GetP6() + "|" + iii->GetP7() + "|" + iii->GetP8(),
              "10115|Berlin|Hauptstraße|3||DE|Niemcy|Brak");
    auto* iv = z->GetIV();
    EXPECT_EQ(iv->GetP1()->GetP1(), "2026-12-01");
    EXPECT_EQ(iv->GetP1()->GetP2(), "2026-12-14");
    EXPECT_EQ(iv->GetP3(), "1");
    EXPECT_EQ(iv->GetP4(), "A");
    EXPECT_EQ(iv->GetP8(), "J06");
    EXPECT_EQ(z->GetV()->GetP1(), "1");
    EXPECT_EQ(z->GetV()->GetP2(), "5260250274");
    auto* vi = z->GetVI();
    // The blank at the end of p1 must survive loading too.
    EXPECT_EQ(vi->GetP1() + "|" + vi->GetP2() + "|" + vi->GetP3() + "|" + vi->GetP4() + "|" + vi->GetP5() + "|" +
                  vi->GetP6(),
              "Przychodnia Zdrowie Sp. z o.o. |00950|Warszawa|Polna|1|2");
    EXPECT_EQ(z->GetVII()->GetP1() + "|" + z->GetVII()->GetP2() + "|" + z->GetVII()->GetP3(), "1234567|ŁUCJA|ŻÓŁKIEWSKA");
    auto* viii = z->GetVIII();
    EXPECT_EQ(viii->GetP1(), "2026-12-01");
    EXPECT_EQ(viii->GetP2(), "2026-12-19");
    EXPECT_EQ(viii->GetP3(), "Późno");
    EXPECT_EQ(viii->GetP4()->GetP1(), "ZB");
    EXPECT_EQ(viii->GetP4()->GetP2(), "2000002");
    EXPECT_FALSE(viii->GetP6());
    EXPECT_TRUE(viii->GetP7());
    // The NIP needs 64 bits: 5260250274 is above 4294967295, the largest unsigned 32-bit value.
    EXPECT_EQ(viii->GetP8(), 5260250274LL);
    EXPECT_EQ(zlatest::SchemaErrorsAgainst(xml, KedSchema()), "");
}

TEST_F(DokumentyZLA, ANumberedFlaggedOriginalIsSignedAndVerifiesAgainstTheTestCa)
{
    Otworz();
    const std::string zbudowany = Zbuduj({});
    std::string seria, numer;
    const std::string numerowany = modul_->NumeryZLA(zbudowany, "ZA1000001", seria, numer);
    // Works on the numbered text, so both changes reach the document that is signed; false turns
    // p7 from true to false.
    const std::string dokument = modul_->PowiadamianieZLA(numerowany, false);
    EXPECT_EQ(seria + "|" + numer, "ZA|1000001");
    auto s = Sekcje();
    s["I"] = "<I><p1><p1>ZA</p1><p2>1000001</p2></p1><p2>ORYGINAŁ</p2></I>";
    s["VIII"] = "<VIII><p1>2026-12-01</p1><p2>2026-12-19</p2><p6>false</p6><p7>false</p7><p8>5260250274</p8></VIII>";
    // Zlamane separates tags that stand side by side and leaves those already separated alone, so
    // the comparison holds for either layout.
    EXPECT_EQ(Zlamane(dokument), Dokument(s));
    EXPECT_EQ(zlatest::SchemaErrorsAgainst(dokument, KedSchema()), "");

    using namespace zlapodpis;
    qel::testing::TempDir magazyn, praca;
    // The certificate and the signing settings live outside the fixture, so they are reset here
    // and the certificate is dropped again at the end.
    ZapomnijCert();
    Ustawienia() = UstawieniaPodpisu{};
    // The certificate store must point to the temporary directory before WczytajCert runs.
    Ustawienia().magazyn.katalogCertyfikatow = magazyn.path().string();
    const std::string ca = praca.file("ca.pem", P().ca.certPem());
    WczytajCert(P().lekarz.pemBundle(kPass), kPass);
    std::vector<std::string> podpisane;
    // An assertion, because podpisane[0] is read below and needs a signed document.
    ASSERT_TRUE(PodpiszXMLWiele({dokument}, podpisane, OpcjeZwolnienia())) << BladPodpisu();
    ASSERT_EQ(podpisane.size(), 1u);
    std::string out;
    const std::string plik = praca.file("podpisany.xml", podpisane[0]);
    // A separate tool checks the signature against the test CA, so the signing code does not judge
    // itself. Exit code 0 means the signature is valid; the output is shown on failure.
    EXPECT_EQ(qel::testing::RunCommand("xmlsec1 --verify --trusted-pem " + ca + " " + plik + " 2>&1", &out), 0) << out;
    // A changed value breaks the signature.
    const std::string zmieniony = praca.file("zmieniony.xml", ReplaceFirst(podpisane[0], "ZA</p1>", "ZB</p1>"));
    // The replaced text is the series in section I. Without this half a verifier that accepted any
    // input would pass the test.
    EXPECT_NE(qel::testing::RunCommand("xmlsec1 --verify --trusted-pem " + ca + " " + zmieniony + " 2>&1", &out), 0);
    ZapomnijCert();
}

TEST_F(DokumentyZLA, TheSickLeaveModuleBuildsThroughItsOwnDatasetsAndLookUps)
{
    // Here TdmZwolnienia opens the certificate, its payers and sendings by itself and supplies the
    // ZUS module; the fixture adds the patient dataset.
    ZwolnieniaKontekst k;
    k.Zus.Dokumenty = dokumenty_;
    k.Params = &parametry_;
    k.FirmaJednostki = [] { return std::int64_t{3}; };
    TdmZwolnienia dm(*system_, std::move(k));
    dm.Lekarz = 7;
    dm.SynchronizacjaZwolnienia = true;
    dm.ZwolnieniaOtworz(1, 1, 1, 1);
    // Stops the test when a dataset is empty, since the build below reads its payer and sending
    // from these two.
    ASSERT_FALSE(dm.Platnicy.IsEmpty());
    ASSERT_FALSE(dm.Wysylki.IsEmpty());
    Otworz();
    TdmZUS_2021& zus = dm.dmZUS();
    zus.SetPacjent(&zbiory_[0]);
    zus.SetZwolnienie(&dm.Zwolnienia);
    zus.SetPlatnicy(&dm.Platnicy);
    zus.SetWysylka(&dm.Wysylki);
    auto s = Sekcje();
    // No fixed clock was passed to this module, so the issue date is the real day and the expected
    // text uses Now as well.
    s["VIII"] = "<VIII><p1>2026-12-01</p1><p2>" + FormatDataZUS(Now()) +
                "</p2><p6>false</p6><p7>true</p7><p8>5260250274</p8></VIII>";
    EXPECT_EQ(zus.UtworzZLA(true, "000123", EncodeDate(2026, 12, 1), EncodeDate(2026, 12, 14), 0, 0, 0, "", "", false,
                            "", ""),
              Dokument(s));
}

// ---------------------------------------------------------------- annulment

std::string Anulowanie(const std::string& tresc)
{
    // The annulment has its own namespace, schema location and program version, and its tags stand
    // in one run, so Zlamane is not applied.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<KEDU xmlns=\"http://www.zus.pl/2015/KED_ZLA_1\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xsi:schemaLocation=\"http://www.zus.pl/2015/KED_ZLA_1 ked_zla_1.xsd\" wersja_schematu=\"1\">"
           "<naglowek.KEDU><program><producent>Gabinet-Soft</producent><symbol>eZLA</symbol><wersja>1.0</wersja>"
           "</program></naglowek.KEDU>" +
           tresc + "</KEDU>\n";
}

TEST_F(DokumentyZLA, TheAnnulmentNamesTheDoctorTheCertificateAndTheReason)
{
    // Hides the type of the same name above: an annulment has no replaceable sections, so tresc
    // holds its whole element.
    struct Przypadek {
        const char* nazwa;
        std::vector<std::string> sql;
        std::string seria, numer;
        std::string tresc;
        const char* lekImie = nullptr;   // the doctor's calculated names; null: the doctor's row
        const char* lekNazwisko = nullptr;
    };
    // Series and number keep their blanks here, and a null code or empty reason still gives an
    // element, an empty one. The first name is cut to 22 characters and the surname to 31, counted
    // in letters and not in UTF-8 bytes: the hyphen that ends the long surname is its 31st
    // character.
    const Przypadek przypadki[] = {
        {"the usual reason",
         {},
         "ZA",
         "1000001",
         "<ZUSAZLA id_dokumentu=\"000125\"><I><p1>1234567</p1><p2>ŁUCJA</p2><p3>ŻÓŁKIEWSKA</p3></I><II><p1><p1>ZA"
         "</p1><p2>1000001</p2></p1><p2><p1>A</p1><p2>Pomyłka</p2></p2><p3>2026-12-19</p3></II></ZUSAZLA>"},
        {"no code and no reason, series and number with their blanks",
         {"UPDATE ZWOLNIENIA SET KODANULOWANIA = NULL, PRZYCZYNAANULOWANIA = ''"},
         " ZA",
         "1000001 ",
         "<ZUSAZLA id_dokumentu=\"000125\"><I><p1>1234567</p1><p2>ŁUCJA</p2><p3>ŻÓŁKIEWSKA</p3></I><II><p1><p1> ZA"
         "</p1><p2>1000001 </p2></p1><p2><p1></p1><p2></p2></p2><p3>2026-12-19</p3></II></ZUSAZLA>"},
        {"long names cut in capitals",
         {},
         "ZA",
         "1000001",
         "<ZUSAZLA id_dokumentu=\"000125\"><I><p1>1234567</p1><p2>ŁUCJA-MAŁGORZATA-ŻANET</p2>"
         "<p3>ŻÓŁKIEWSKA-BRZĘCZYSZCZYKIEWICZ-</p3></I><II><p1><p1>ZA</p1><p2>1000001</p2></p1><p2><p1>A</p1><p2>"
         "Pomyłka</p2></p2><p3>2026-12-19</p3></II></ZUSAZLA>",
         "Łucja-Małgorzata-Żaneta-Ewelin", "Żółkiewska-Brzęczyszczykiewicz-Źdźbłowsk"},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        Wiersze();
        for (const std::string& s : p.sql)
            Exec(s);
        // Set before Otworz, which passes them as query parameters. The null variant clears the
        // value, or the names of an earlier case would stay.
        lekImie_ = p.lekImie ? T(p.lekImie) : Variant();
        lekNazwisko_ = p.lekNazwisko ? T(p.lekNazwisko) : Variant();
        Otworz();
        const std::string xml = modul_->UtworzAZLA("000125", p.seria, p.numer);
        EXPECT_EQ(xml, Anulowanie(p.tresc));
        // An empty namespace declaration would take its element out of the document's namespace.
        EXPECT_EQ(xml.find("xmlns=\"\""), std::string::npos);
        EXPECT_EQ(zlatest::SchemaErrorsAgainst(xml, AzlaSchema()), "");

        TXMLDocument doc(XmlBindingConvention::NfzDeclarationMessages());
        doc.LoadFromXML(xml);
        auto* z = doc.GetDocBinding<ZUS_AZLA::TXMLDokumentTyp>("KEDU")->GetZUSAZLA();
        EXPECT_EQ(z->GetId_dokumentu(), 125u);
        // Compared with the untrimmed input, so the blanks must survive the load as well.
        EXPECT_EQ(z->GetII()->GetP1()->GetP1(), p.seria);
        EXPECT_EQ(z->GetII()->GetP1()->GetP2(), p.numer);
        // The date comes from the module's clock, kDzis.
        EXPECT_EQ(z->GetII()->GetP3(), "2026-12-19");
    }
}

} // namespace

namespace {

TEST(UstawieniaDokumentowZUS, TheProgramVariablesSetTheProducerAndTheNamespaceHosts)
{
    struct Przypadek {
        const char* zmienne;
        const char* producent;
        const char* kedu;
        const char* formularz;
        const char* anulowanie;
    };
    // The first case gives no variables and expects the defaults. A host given as one blank counts
    // as not given. A real value replaces the front of a namespace and keeps its path, and the
    // three hosts are set independently of one another.
    const Przypadek przypadki[] = {
        {"", "", "http://www.zus.pl/2015/KED_ZLA_1.1", "http://www.pue.zus.pl/rd/ZUS_ZLA/8/",
         "http://www.zus.pl/2015/KED_ZLA_1"},
        {"[ZUS]\r\nProducent=Gabinet-Soft\r\nAdresNsKedu= \r\n", "Gabinet-Soft", "http://www.zus.pl/2015/KED_ZLA_1.1",
         "http://www.pue.zus.pl/rd/ZUS_ZLA/8/", "http://www.zus.pl/2015/KED_ZLA_1"},
        {"[ZUS]\r\nAdresNsKedu=https://ked.example\r\nAdresNsFormularza=https://pue.example\r\n"
         "AdresNsAnulowania=https://azla.example\r\n",
         "", "https://ked.example/2015/KED_ZLA_1.1", "https://pue.example/rd/ZUS_ZLA/8/",
         "https://azla.example/2015/KED_ZLA_1"},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.zmienne);
        TQelParamList zmienne(p.zmienne);
        // The first list is empty, so the result comes from the program variables or the defaults.
        const UstawieniaZUS_2021 u = ReadUstawieniaZUS_2021(TQelParamList(), zmienne);
        EXPECT_EQ(u.Dokumenty.Producent, p.producent);
        EXPECT_EQ(u.Dokumenty.NsKedu(), p.kedu);
        EXPECT_EQ(u.Dokumenty.NsFormularza(), p.formularz);
        EXPECT_EQ(u.Dokumenty.NsAnulowania(), p.anulowanie);
    }
}

} // namespace
