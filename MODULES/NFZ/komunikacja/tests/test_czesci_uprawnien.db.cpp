// The entitlements written into a service report: the entitlement element
// and the financing period with the financing body and every document kind,
// the tax number rule, the versions, the statement of entitlement with the
// person who made it, the additional entitlement and the criteria. Each
// result is compared whole and validated in a service-report document; the
// stays, orders and entitlement rows carry every column the builders read.
#include "czesci_raportu.h"

#include "QelDateTime.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace qel;
using czesci::Raport;
using czesci::Zapis;

namespace {

// Issue, start and end dates all differ, so a builder that takes a date from the wrong column
// changes the expected text instead of passing by chance.
const TDateTime kWyst = EncodeDate(2024, 1, 10);
const TDateTime kOd = EncodeDate(2024, 1, 15);
const TDateTime kDo = EncodeDate(2024, 12, 31);
// The dates of the stay, handed to the period builder as arguments. They appear as data-od and
// data-do of a period whose row leaves dok_ubezp_poczatek and dok_ubezp_koniec empty.
const TDateTime kPrzyjecie = EncodeDate(2024, 3, 1);
const TDateTime kWypis = EncodeDate(2024, 3, 5);

// The entitlement-document columns of stays, orders and entitlement rows.
const std::vector<const char*> kKolumnyTekstowe = {
    "dok_ubezp_typ_instytucji", "dok_ubezp_panstwo", "dok_ubezp_tytul_ubezp", "dok_ubezp_oddzial_nfz",
    "dok_ubezp_gmina", "dok_ubezp_gmina_organ", "dok_ubezp_firma_kod", "dok_ubezp_firma_akronim",
    "dok_ubezp_firma_cwu", "dok_ubezp_typ_dokum", "dok_ubezp_numer", "dok_ubezp_nazwa", "dok_ubezp_podmiot",
    "dok_ubezp_npwz", "dok_ubezp_rodzaj_e", "dok_ubezp_zus", "dok_ubezp_zgloszenie", "dok_ubezp_rodzaj_osw",
    "dok_ubezp_osw_typ", "dok_ubezp_osw_pdst", "dok_ubezp_sp_zlozenia", "dok_ubezp_sp_potw_tozsam",
    "dok_ubezp_sp_potw_tozsam_op", "uprawnienie_po", "dok_po_nazwa", "dok_po_numer", "dodatkowe_kryterium"};
// The column lists are split by type because Wiersz gives each list its own field type. A case can
// only set a column named in one of the three lists, or ident when that is asked for. The same
// lists drive the check against the real tables, so a new column belongs here first.
const std::vector<const char*> kKolumnyDat = {"dok_ubezp_data_wyst", "dok_ubezp_data_od", "dok_ubezp_data_do",
                                              "dok_ubezp_poczatek", "dok_ubezp_koniec", "dok_po_data_wyst",
                                              "dok_po_data_do"};
const std::vector<const char*> kKolumnyLiczb = {"dok_ubezp_miesiac", "dok_ubezp_rok"};

using Wartosci = std::map<std::string, Variant>;

// One row of the entitlement-document columns (with `ident` when asked).
void Wiersz(TQelClientDataSet& ds, const Wartosci& wartosci, bool zIdent = false)
{
    // The tests refill one dataset case after case. Closing it and clearing the field definitions
    // keeps the structure of the previous row, including an ident column, from reaching the next
    // case.
    ds.Close();
    ds.ClearFieldDefs();
    for (const char* k : kKolumnyTekstowe)
        ds.AddField(k, TFieldType::ftString, 120);
    for (const char* k : kKolumnyDat)
        ds.AddField(k, TFieldType::ftDateTime);
    for (const char* k : kKolumnyLiczb)
        ds.AddField(k, TFieldType::ftInteger);
    // The column is optional because its mere presence changes the result: with ident 0 the
    // entitlement element is numbered 0, while a row without the column takes the number from the
    // argument.
    if (zIdent)
        ds.AddField("ident", TFieldType::ftInteger);
    // Values as a row of the database holds them, blanks included.
    ds.DisableStringTrim = true;
    // The structure is created only after all the fields and the trimming switch are set, and a
    // row can be appended only after that.
    ds.CreateDataSet();
    ds.Append();
    // Only the columns named in the map are set. The others stay without a value, which is how the
    // cases reach the builders' defaults, such as country PL or title U.
    for (const auto& [k, v] : wartosci)
        ds.FieldByName(k).SetValue(v);
    ds.Post();
}

// The text goes into the row exactly as typed, so a case can pass blanks such as "  " or " PO-MON
// " and show whether the builder trims them.
Variant T(const char* s) { return Variant(std::string(s)); }
Variant D(TDateTime d) { return Variant::FromDateTime(d); }

// The document columns every kind below is given.
Wartosci Dokument(const char* typInstytucji, const char* rodzaj, Wartosci dalsze = {})
{
    // Every kind gets the same full set, though none of them writes all of it. The expected text
    // therefore also proves what a kind leaves out: K has all three dates in its row and still
    // writes only the number N-1.
    Wartosci w = {{"dok_ubezp_typ_instytucji", T(typInstytucji)}, {"dok_ubezp_typ_dokum", T(rodzaj)},
                  {"dok_ubezp_oddzial_nfz", T("07")}, {"dok_ubezp_numer", T("N-1")},
                  {"dok_ubezp_nazwa", T("Nazwa dok")}, {"dok_ubezp_podmiot", T("Urząd")},
                  {"dok_ubezp_npwz", T("1234567")}, {"dok_ubezp_rodzaj_e", T("E112")},
                  {"dok_ubezp_data_wyst", D(kWyst)}, {"dok_ubezp_data_od", D(kOd)}, {"dok_ubezp_data_do", D(kDo)},
                  {"dok_ubezp_zus", T("ZUS")}};
    // Assignment replaces a default as well as adding a column, which the cases rely on: passing
    // dok_ubezp_nazwa with a tax number must displace "Nazwa dok". An insert would keep the
    // default and the case would test the wrong value.
    for (auto& [k, v] : dalsze)
        w[k] = v;
    return w;
}

// One row and the whole text expected from it, shared by the tests of the entitlement element, of
// the period's own attributes and of the additional entitlement.
struct Przypadek {
    const char* nazwa;
    Wartosci wiersz;
    // Must be true when wiersz contains ident, since Wiersz creates that field only on request.
    bool zIdent;
    std::string oczekiwane;
};

// Adds nothing to the base fixture. The dataset, the module under test, the variables and the SQL
// helper come from there, and the derived class only gives these tests a suite name of their own.
class Uprawnienia : public czesci::CzesciRaportu {};

TEST_F(Uprawnienia, EntitlementElementByFinancingBodyAndDocument)
{
    // The opening and closing text common to the cases with financing body N, branch 07 and number
    // 4. A document case puts only its own element between u and k.
    const std::string u = "<uprawnienie nfz:id-upraw=\"4\" tytul-uprawn=\"U\"><podmiot-fin><nfz-min kod=\"07\"/>"
                          "</podmiot-fin><dokument>";
    const std::string k = "</dokument></uprawnienie>";
    // Some results differ from those of the period builder for the same input. Here ident 0
    // replaces the number 4, a missing or blank country writes no attribute instead of PL,
    // decision D has no end date, the CWU identifier carries the nfz prefix, and kind W gives no
    // document at all. Type P stops everything, even with a complete document in the row.
    const std::vector<Przypadek> przypadki = {
        {"P writes nothing", Dokument("P", "K"), false, "<uprawnienie/>"},
        {"ident 0 replaces the number", {{"dok_ubezp_typ_instytucji", T("N")}, {"ident", Variant(std::int64_t{0})},
                                          {"dok_ubezp_oddzial_nfz", T("07")}}, true,
         "<uprawnienie nfz:id-upraw=\"0\" tytul-uprawn=\"U\"><podmiot-fin><nfz-min kod=\"07\"/></podmiot-fin>"
         "</uprawnienie>"},
        {"blank country, a title", {{"dok_ubezp_typ_instytucji", T("X")}, {"dok_ubezp_panstwo", T("  ")},
                                     {"dok_ubezp_tytul_ubezp", T("10")}}, false,
         "<uprawnienie nfz:id-upraw=\"4\" tytul-uprawn=\"10\"/>"},
        {"N, blank branch code, no variable", {{"dok_ubezp_typ_instytucji", T("N")},
                                               {"dok_ubezp_oddzial_nfz", T("  ")}, {"dok_ubezp_panstwo", T("DE")}},
         false, "<uprawnienie nfz:id-upraw=\"4\" panstwo=\"DE\" tytul-uprawn=\"U\"><podmiot-fin><nfz-min/>"
                "</podmiot-fin></uprawnienie>"},
        {"G", {{"dok_ubezp_typ_instytucji", T("G")}, {"dok_ubezp_gmina", T("1465011")},
               {"dok_ubezp_gmina_organ", T("Prezydent")}}, false,
         "<uprawnienie nfz:id-upraw=\"4\" tytul-uprawn=\"U\"><podmiot-fin><gmina teryt=\"1465011\" "
         "organ=\"Prezydent\"/></podmiot-fin></uprawnienie>"},
        {"I", {{"dok_ubezp_typ_instytucji", T("I")}, {"dok_ubezp_firma_kod", T("K1")},
               {"dok_ubezp_firma_akronim", T("AK")}, {"dok_ubezp_firma_cwu", T("CWU9")}}, false,
         "<uprawnienie nfz:id-upraw=\"4\" tytul-uprawn=\"U\"><podmiot-fin><instytucja kod-inst=\"K1\" "
         "akronim-nazwy=\"AK\" nfz:id-inst-cwu=\"CWU9\"/></podmiot-fin></uprawnienie>"},
        {"K", Dokument("N", "K"), false, u + "<karta numer=\"N-1\"/>" + k},
        {"D", Dokument("N", "D"), false, u + "<decyzja numer=\"N-1\" data-od=\"2024-01-15\"/>" + k},
        {"Z", Dokument("N", "Z"), false, u + "<dokum-ue><ekuz numer=\"N-1\" data-do=\"2024-12-31\"/></dokum-ue>" + k},
        {"C", Dokument("N", "C"), false,
         u + "<dokum-ue><certyfikat nfz:numer-cert=\"N-1\" data-wyst=\"2024-01-10\" data-od=\"2024-01-15\" "
             "data-do=\"2024-12-31\"/></dokum-ue>" + k},
        {"P document", Dokument("N", "P"), false,
         u + "<dokum-ue><poswiadcz numer=\"N-1\" data-wyst=\"2024-01-10\" data-od=\"2024-01-15\" "
             "data-do=\"2024-12-31\"/></dokum-ue>" + k},
        {"E", Dokument("N", "E"), false,
         u + "<dokum-ue><druk-e rodzaj=\"E112\" data-wyst=\"2024-01-10\" data-od=\"2024-01-15\" "
             "data-do=\"2024-12-31\"/></dokum-ue>" + k},
        {"I document", Dokument("N", "I"), false,
         u + "<dokum-inne-upraw nazwa=\"Nazwa dok\" nr-dok=\"N-1\" data-wyst=\"2024-01-10\" podm-wyst=\"Urząd\" "
             "npwz=\"1234567\"/>" + k},
        {"L", Dokument("N", "L"), false, u + "<karta-polaka numer=\"N-1\" data-waznosci=\"2024-12-31\"/>" + k},
        {"a kind of the financing periods only: no document", Dokument("N", "W"), false,
         "<uprawnienie nfz:id-upraw=\"4\" tytul-uprawn=\"U\"><podmiot-fin><nfz-min kod=\"07\"/></podmiot-fin>"
         "</uprawnienie>"},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        Wiersz(a_, p.wiersz, p.zIdent);
        // A new report for each case keeps elements of an earlier case out of the comparison. The
        // element is built inside the patient node, not as a free node, so that Bledy validates it
        // in its place in the document.
        Raport r;
        TQelXMLNode& upr = r.pacjent().NodeByName("uprawnienie");
        dm_->XMLUprawnienie(upr, a_, 4);
        EXPECT_EQ(Zapis(upr, "uprawnienie"), p.oczekiwane);
        // For type P the builder leaves the element bare, without even a number or a title, so
        // that case is judged by its text alone.
        if (p.oczekiwane != "<uprawnienie/>") {
            EXPECT_EQ(r.Bledy(), "");
        }
    }
}

TEST_F(Uprawnienia, TheBranchCodeFallsBackToTheDefaultVariable)
{
    // The variable has to be set before the builders run. The row names body N but no branch, so
    // both builders take 10 from here; the cases that run without the variable expect nfz-min and
    // of-nfz-min with no code attribute.
    variables_.WriteAsString("Domyslne", "KCh", "10");
    Wiersz(a_, {{"dok_ubezp_typ_instytucji", T("N")}});
    // Free nodes are enough here because only the text is compared and no report is validated. The
    // name given to Zapis becomes the name of the root element in that text.
    TQelXMLNode upr;
    dm_->XMLUprawnienie(upr, a_, 1);
    TQelXMLNode okres;
    dm_->XMLUprawnienie2013(okres, a_, 1, 0, kPrzyjecie, kWypis, 9);
    EXPECT_EQ(Zapis(upr, "uprawnienie"),
              "<uprawnienie nfz:id-upraw=\"1\" tytul-uprawn=\"U\"><podmiot-fin><nfz-min kod=\"10\"/></podmiot-fin>"
              "</uprawnienie>");
    EXPECT_EQ(Zapis(okres, "okres"),
              "<okres id-okresu=\"1\" panstwo=\"PL\" tytul-uprawn=\"U\" data-od=\"2024-03-01\" data-do=\"2024-03-05\">"
              "<of-podmiot-fin><of-nfz-min kod=\"10\"/></of-podmiot-fin></okres>");
}

// A case of the period builder, whose output depends on the version as well as the row. The
// opening tag is the same for all of these cases, so only what follows it is listed.
struct PrzypadekOkresu {
    const char* nazwa;
    Wartosci wiersz;
    int wersja;
    std::string oczekiwane;   // the children after the period's own attributes
};

TEST_F(Uprawnienia, FinancingPeriodByDocumentKindAndVersion)
{
    // Two people for the statement cases. Person 30 has no PESEL, so the document number and the
    // address are expected; person 31 has one, so the PESEL is expected and no address element.
    // The stored document types 2 and 1 come out as T and D.
    Exec("INSERT INTO PACJENCI (KLUCZ, IMIE, NAZWISKO, TYPDOWODU, DOWOD, ADRKODPOCZTOWY, ADRMIEJSCOWOSC, ADRULICA, "
         "ADRDOM, ADRLOKAL) VALUES (30, 'Ewa', 'Lis', '2', 'P777', '00-001', 'Warszawa', 'Długa', '3', '4')");
    Exec("INSERT INTO PACJENCI (KLUCZ, IMIE, NAZWISKO, PESEL, TYPDOWODU) VALUES (31, 'Jan', 'Lis', '80010112345', '1')");
    // Thirteen characters with dashes that must be written as the ten digits 1234567890. The
    // counterpart is "12345" in a case of kind U, which is no tax number and leaves the element
    // without the nip attribute.
    const std::string nip = "123-456-78-90";
    // The way of submitting the statement is deliberately not among these columns, yet the details
    // are expected to say 1, the builder's default. The two identity confirmations hold different
    // values, 2 and 3, so swapping them between the details and the person would show.
    const Wartosci oswiadczenie = {{"dok_ubezp_rodzaj_osw", T("OSE")}, {"dok_ubezp_osw_typ", T("O")},
                                   {"dok_ubezp_osw_pdst", T("5")}, {"dok_ubezp_sp_potw_tozsam", T("2")},
                                   {"dok_ubezp_sp_potw_tozsam_op", T("3")}};
    // The tag is left open on purpose: each statement case appends the attributes its version and
    // kind add, then closes the element itself.
    const std::string osw = "<of-dokument><of-oswiadczenie id=\"N-1\" data=\"2024-01-10\" data-od=\"2024-01-15\" "
                            "data-do=\"2024-12-31\"";
    // The number before each case is the person key given to the builder: 0 where no person is
    // needed, 30 and 31 for the rows inserted above, 999 for a key without a row. Type X writes no
    // financing body, so the document is the only child. Low versions write more for some kinds:
    // month 3 of 2013 gives miesiac 03 and rok 2013 in version 1, while version 9 keeps only the
    // tax number. The statement goes the other way and gains its kind and details in version 9.
    const std::vector<std::pair<std::int64_t, PrzypadekOkresu>> przypadki = {
        {0, {"K", Dokument("X", "K"), 9, "<of-dokument><of-karta numer=\"N-1\"/></of-dokument>"}},
        {0, {"D", Dokument("X", "D"), 9,
             "<of-dokument><of-decyzja numer=\"N-1\" data-od=\"2024-01-15\" data-do=\"2024-12-31\"/></of-dokument>"}},
        {0, {"Z", Dokument("X", "Z"), 9,
             "<of-dokument><of-dokum-ue><of-ekuz numer=\"N-1\" data-do=\"2024-12-31\"/></of-dokum-ue></of-dokument>"}},
        {0, {"C", Dokument("X", "C"), 9,
             "<of-dokument><of-dokum-ue><of-certyfikat numer-cert=\"N-1\" data-wyst=\"2024-01-10\" "
             "data-od=\"2024-01-15\" data-do=\"2024-12-31\"/></of-dokum-ue></of-dokument>"}},
        {0, {"P document", Dokument("X", "P"), 9,
             "<of-dokument><of-dokum-ue><of-poswiadcz numer=\"N-1\" data-wyst=\"2024-01-10\" "
             "data-od=\"2024-01-15\" data-do=\"2024-12-31\"/></of-dokum-ue></of-dokument>"}},
        {0, {"E", Dokument("X", "E"), 9,
             "<of-dokument><of-dokum-ue><of-druk-e rodzaj=\"E112\" data-wyst=\"2024-01-10\" "
             "data-od=\"2024-01-15\" data-do=\"2024-12-31\"/></of-dokum-ue></of-dokument>"}},
        {0, {"I document", Dokument("X", "I"), 9,
             "<of-dokument><of-dokum-inne-upraw nazwa=\"Nazwa dok\" nr-dok=\"N-1\" data-wyst=\"2024-01-10\" "
             "podm-wyst=\"Urząd\" npwz=\"1234567\"/></of-dokument>"}},
        {0, {"L", Dokument("X", "L"), 9,
             "<of-dokument><of-karta-polaka numer=\"N-1\" data-waznosci=\"2024-12-31\"/></of-dokument>"}},
        {0, {"R, version 1", Dokument("X", "R", {{"dok_ubezp_nazwa", T(nip.c_str())},
                                               {"dok_ubezp_miesiac", Variant(std::int64_t{3})},
                                               {"dok_ubezp_rok", Variant(std::int64_t{2013})}}),
             1, "<of-dokument><of-rmua nip=\"1234567890\" miesiac=\"03\" rok=\"2013\"/></of-dokument>"}},
        {0, {"R, version 1, month 11", Dokument("X", "R", {{"dok_ubezp_nazwa", T(nip.c_str())},
                                                         {"dok_ubezp_miesiac", Variant(std::int64_t{11})},
                                                         {"dok_ubezp_rok", Variant(std::int64_t{2013})}}),
             1, "<of-dokument><of-rmua nip=\"1234567890\" miesiac=\"11\" rok=\"2013\"/></of-dokument>"}},
        {0, {"R, version 9: the tax number only", Dokument("X", "R", {{"dok_ubezp_nazwa", T(nip.c_str())},
                                                                    {"dok_ubezp_miesiac", Variant(std::int64_t{3})},
                                                                    {"dok_ubezp_rok", Variant(std::int64_t{2013})}}),
             9, "<of-dokument><of-rmua nip=\"1234567890\"/></of-dokument>"}},
        {0, {"R, empty name, version 2: an empty document", Dokument("X", "R", {{"dok_ubezp_nazwa", T("")}}), 2,
             "<of-dokument/>"}},
        {0, {"U, not a tax number", Dokument("X", "U", {{"dok_ubezp_nazwa", T("12345")}}), 9,
             "<of-dokument><of-leg-ubezp/></of-dokument>"}},
        {0, {"U, version 1", Dokument("X", "U", {{"dok_ubezp_nazwa", T("1234567890")}}), 1,
             "<of-dokument><of-leg-ubezp nip=\"1234567890\" data-potw=\"2024-01-10\"/></of-dokument>"}},
        {0, {"M, version 1", Dokument("X", "M"), 1,
             "<of-dokument><of-leg-em numer=\"N-1\" data-wyst=\"2024-01-10\" instytucja=\"ZUS\"/></of-dokument>"}},
        {0, {"M, version 9", Dokument("X", "M"), 9,
             "<of-dokument><of-leg-em numer=\"N-1\" instytucja=\"ZUS\"/></of-dokument>"}},
        {0, {"G, version 1: ZCN written ZCNA", Dokument("X", "G", {{"dok_ubezp_nazwa", T(nip.c_str())},
                                                                {"dok_ubezp_zgloszenie", T("ZCN")}}),
             1, "<of-dokument><of-zgloszenie nip=\"1234567890\" data-zglosz=\"2024-01-10\" data-oplac=\"2024-12-31\" "
                "typ=\"ZCNA\"/></of-dokument>"}},
        {0, {"G, version 9", Dokument("X", "G", {{"dok_ubezp_nazwa", T(nip.c_str())},
                                               {"dok_ubezp_zgloszenie", T("ZCN")}}),
             9, "<of-dokument><of-zgloszenie nip=\"1234567890\"/></of-dokument>"}},
        {0, {"S, version 1", Dokument("X", "S", {{"dok_ubezp_nazwa", T(nip.c_str())}}), 1,
             "<of-dokument><of-zaswiadczenie nip=\"1234567890\" data-wyst=\"2024-01-10\" data-od=\"2024-01-15\" "
             "data-do=\"2024-12-31\"/></of-dokument>"}},
        {0, {"B", Dokument("X", "B"), 9,
             "<of-dokument><of-karta-pobyt numer=\"N-1\" nazwa=\"Nazwa dok\" data=\"2024-01-10\" "
             "data-do=\"2024-12-31\" rodzaj-zezw=\"Urząd\"/></of-dokument>"}},
        {0, {"N document", Dokument("X", "N"), 9,
             "<of-dokument><of-inny nazwa=\"Nazwa dok\" numer=\"N-1\" data-wyst=\"2024-01-10\" "
             "podmiot=\"Urząd\"/></of-dokument>"}},
        {0, {"W", Dokument("X", "W"), 9,
             "<of-dokument><of-dokument-el id=\"N-1\" data=\"2024-01-10\"/></of-dokument>"}},
        {0, {"O, version 8: no kind and no details, basis 0", Dokument("X", "O", {{"dok_ubezp_rodzaj_osw", T("OSE")}}),
             8, osw + " podstawa-uprawnien-do-swiadczen=\"0\"/></of-dokument>"}},
        {0, {"O, version 9, empty kind: OSP and no details", Dokument("X", "O", {{"dok_ubezp_osw_typ", T("O")},
                                                                               {"dok_ubezp_osw_pdst", T("a")}}),
             9, osw + " rodzaj-oswiadczenia=\"OSP\" typ-oswiadczenia=\"O\" podstawa-uprawnien-do-swiadczen=\"0\"/>"
                      "</of-dokument>"}},
        {0, {"O, OSE of another type: details without the person",
             Dokument("X", "O", {{"dok_ubezp_rodzaj_osw", T("OSE")}, {"dok_ubezp_osw_typ", T("P")},
                                 {"dok_ubezp_osw_pdst", T("5")}}),
             9, osw + " rodzaj-oswiadczenia=\"OSE\" typ-oswiadczenia=\"P\" podstawa-uprawnien-do-swiadczen=\"5\">"
                      "<ose-szczegoly sposob-zloz-oswiadczenia=\"1\"/></of-oswiadczenie></of-dokument>"}},
        {30, {"O, OSE, type O: the person without PESEL and her address", Dokument("X", "O", oswiadczenie), 9,
              osw + " rodzaj-oswiadczenia=\"OSE\" typ-oswiadczenia=\"O\" podstawa-uprawnien-do-swiadczen=\"5\">"
                    "<ose-szczegoly sposob-zloz-oswiadczenia=\"1\" sposob-potw-tozsamosci-swb=\"2\">"
                    "<osoba-sklad-oswiadcz imie=\"Ewa\" nazwisko=\"Lis\" typ-dok=\"T\" ident-dok=\"P777\" "
                    "sposob-potw-tozsamosci-opiekun=\"3\"><adres-osoby-sklad-oswiadcz kod-pocztowy=\"00-001\" "
                    "miejscowosc=\"Warszawa\" ulica=\"Długa\" nr-domu=\"3\" nr-lok=\"4\"/></osoba-sklad-oswiadcz>"
                    "</ose-szczegoly></of-oswiadczenie></of-dokument>"}},
        {31, {"O, OSE, type O: the person with PESEL", Dokument("X", "O", oswiadczenie), 9,
              osw + " rodzaj-oswiadczenia=\"OSE\" typ-oswiadczenia=\"O\" podstawa-uprawnien-do-swiadczen=\"5\">"
                    "<ose-szczegoly sposob-zloz-oswiadczenia=\"1\" sposob-potw-tozsamosci-swb=\"2\">"
                    "<osoba-sklad-oswiadcz imie=\"Jan\" nazwisko=\"Lis\" typ-dok=\"D\" pesel=\"80010112345\" "
                    "sposob-potw-tozsamosci-opiekun=\"3\"/></ose-szczegoly></of-oswiadczenie></of-dokument>"}},
        {999, {"O, OSE, type O: a missing person row", Dokument("X", "O", oswiadczenie), 9,
               osw + " rodzaj-oswiadczenia=\"OSE\" typ-oswiadczenia=\"O\" podstawa-uprawnien-do-swiadczen=\"5\">"
                     "<ose-szczegoly sposob-zloz-oswiadczenia=\"1\" sposob-potw-tozsamosci-swb=\"2\">"
                     "<osoba-sklad-oswiadcz typ-dok=\"K\" sposob-potw-tozsamosci-opiekun=\"3\">"
                     "<adres-osoby-sklad-oswiadcz/></osoba-sklad-oswiadcz></ose-szczegoly></of-oswiadczenie>"
                     "</of-dokument>"}},
    };
    // The period dates are those of the stay, although each row has dok_ubezp_data_od and
    // dok_ubezp_data_do filled. Those two describe the document and must not leak into the period.
    const std::string okres =
        "<okres-fin-zest-swiadcz id-okresu=\"4\" panstwo=\"PL\" tytul-uprawn=\"U\" data-od=\"2024-03-01\" "
        "data-do=\"2024-03-05\">";
    for (const auto& [osoba, p] : przypadki) {
        SCOPED_TRACE(p.nazwa);
        Wiersz(a_, p.wiersz);
        Raport r;
        TQelXMLNode& of = r.pacjent().NodeByName("okres-fin-zest-swiadcz");
        // The person key matters only for a statement of kind OSE and type O. The same statement
        // with type P gives details without a person.
        dm_->XMLUprawnienie2013(of, a_, 4, osoba, kPrzyjecie, kWypis, p.wersja);
        EXPECT_EQ(Zapis(of, "okres-fin-zest-swiadcz"), okres + p.oczekiwane + "</okres-fin-zest-swiadcz>");
        // Every case is validated, whatever its version, including the empty of-dokument and the
        // person without a row.
        EXPECT_EQ(r.Bledy(), "");
    }
}

TEST_F(Uprawnienia, FinancingPeriodOwnAttributesAndFinancingBody)
{
    // The number follows another rule than in the entitlement element: ident 0 keeps 4, and ident
    // 8 replaces it. The row's own start and end, when given, take precedence over the dates of
    // the stay. The first case has a valid tax number in a document of kind R, to show that type P
    // ends the work before the document is looked at.
    const std::vector<Przypadek> przypadki = {
        {"P writes nothing, whatever the tax number", Dokument("P", "R", {{"dok_ubezp_nazwa", T("1234567890")}}),
          false, "<okres/>"},
        {"ident 0 keeps the number", {{"dok_ubezp_typ_instytucji", T("X")}, {"ident", Variant(std::int64_t{0})}},
          true, "<okres id-okresu=\"4\" panstwo=\"PL\" tytul-uprawn=\"U\" data-od=\"2024-03-01\" "
                "data-do=\"2024-03-05\"/>"},
        {"ident 8 replaces it, the row's own dates",
          {{"dok_ubezp_typ_instytucji", T("X")}, {"ident", Variant(std::int64_t{8})},
           {"dok_ubezp_panstwo", T("DE")}, {"dok_ubezp_poczatek", D(kOd)}, {"dok_ubezp_koniec", D(kDo)}},
          true, "<okres id-okresu=\"8\" panstwo=\"DE\" tytul-uprawn=\"U\" data-od=\"2024-01-15\" "
                "data-do=\"2024-12-31\"/>"},
        {"N, blank branch code, no variable", {{"dok_ubezp_typ_instytucji", T("N")}}, false,
          "<okres id-okresu=\"4\" panstwo=\"PL\" tytul-uprawn=\"U\" data-od=\"2024-03-01\" data-do=\"2024-03-05\">"
          "<of-podmiot-fin><of-nfz-min/></of-podmiot-fin></okres>"},
        {"G", {{"dok_ubezp_typ_instytucji", T("G")}, {"dok_ubezp_gmina", T("1465011")},
                {"dok_ubezp_gmina_organ", T("Prezydent")}}, false,
          "<okres id-okresu=\"4\" panstwo=\"PL\" tytul-uprawn=\"U\" data-od=\"2024-03-01\" data-do=\"2024-03-05\">"
          "<of-podmiot-fin><of-gmina teryt=\"1465011\" organ=\"Prezydent\"/></of-podmiot-fin></okres>"},
        {"I: the CWU identifier without prefix", {{"dok_ubezp_typ_instytucji", T("I")},
                                                   {"dok_ubezp_firma_kod", T("K1")},
                                                   {"dok_ubezp_firma_akronim", T("AK")},
                                                   {"dok_ubezp_firma_cwu", T("CWU9")}}, false,
          "<okres id-okresu=\"4\" panstwo=\"PL\" tytul-uprawn=\"U\" data-od=\"2024-03-01\" data-do=\"2024-03-05\">"
          "<of-podmiot-fin><of-instytucja kod-inst=\"K1\" akronim-nazwy=\"AK\" id-inst-cwu=\"CWU9\"/>"
          "</of-podmiot-fin></okres>"},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        Wiersz(a_, p.wiersz, p.zIdent);
        // A free node suffices, since these cases compare the text and do not validate it.
        TQelXMLNode okres;
        dm_->XMLUprawnienie2013(okres, a_, 4, 0, kPrzyjecie, kWypis, 9);
        EXPECT_EQ(Zapis(okres, "okres"), p.oczekiwane);
    }
}

TEST_F(Uprawnienia, DocumentsOfTheirOwnAreAppendedOthersShareTheFirst)
{
    Raport r;
    // All four calls write into this one period, as happens when several rows describe the same
    // one. Its attributes come out the same each time, so only the documents build up.
    TQelXMLNode& of = r.pacjent().NodeByName("okres-fin-zest-swiadcz");
    Wiersz(a_, Dokument("X", "B", {{"dok_ubezp_numer", T("B1")}}));
    dm_->XMLUprawnienie2013(of, a_, 4, 0, kPrzyjecie, kWypis, 9);
    Wiersz(a_, Dokument("X", "B", {{"dok_ubezp_numer", T("B2")}}));
    dm_->XMLUprawnienie2013(of, a_, 4, 0, kPrzyjecie, kWypis, 9);
    // The two residence cards opened a document each. A card of kind K does not open one but goes
    // into the first, next to B1. K2 then finds the of-karta written for K1 and overwrites its
    // number, so K1 is absent from the result.
    Wiersz(a_, Dokument("X", "K", {{"dok_ubezp_numer", T("K1")}}));
    dm_->XMLUprawnienie2013(of, a_, 4, 0, kPrzyjecie, kWypis, 9);
    Wiersz(a_, Dokument("X", "K", {{"dok_ubezp_numer", T("K2")}}));
    dm_->XMLUprawnienie2013(of, a_, 4, 0, kPrzyjecie, kWypis, 9);
    // The attributes common to both residence cards; number and name stay in the expected text
    // because the number tells the two apart.
    const std::string pobyt = "data=\"2024-01-10\" data-do=\"2024-12-31\" rodzaj-zezw=\"Urząd\"";
    // The cards land in the first document, the one the first residence card opened.
    EXPECT_EQ(Zapis(of, "okres-fin-zest-swiadcz"),
              "<okres-fin-zest-swiadcz id-okresu=\"4\" panstwo=\"PL\" tytul-uprawn=\"U\" data-od=\"2024-03-01\" "
              "data-do=\"2024-03-05\"><of-dokument><of-karta-pobyt numer=\"B1\" nazwa=\"Nazwa dok\" " +
                  pobyt + "/><of-karta numer=\"K2\"/></of-dokument><of-dokument><of-karta-pobyt numer=\"B2\" "
                          "nazwa=\"Nazwa dok\" " + pobyt + "/></of-dokument></okres-fin-zest-swiadcz>");

    Raport karty;
    TQelXMLNode& of2 = karty.pacjent().NodeByName("okres-fin-zest-swiadcz");
    // The dataset still holds the row with K2, so this call opens the document with that card. The
    // next one replaces the number with K3, and a single of-karta remains.
    dm_->XMLUprawnienie2013(of2, a_, 4, 0, kPrzyjecie, kWypis, 9);
    Wiersz(a_, Dokument("X", "K", {{"dok_ubezp_numer", T("K3")}}));
    dm_->XMLUprawnienie2013(of2, a_, 4, 0, kPrzyjecie, kWypis, 9);
    EXPECT_EQ(Zapis(of2, "okres-fin-zest-swiadcz"),
              "<okres-fin-zest-swiadcz id-okresu=\"4\" panstwo=\"PL\" tytul-uprawn=\"U\" data-od=\"2024-03-01\" "
              "data-do=\"2024-03-05\"><of-dokument><of-karta numer=\"K3\"/></of-dokument></okres-fin-zest-swiadcz>");
    EXPECT_EQ(karty.Bledy(), "");
}

TEST_F(Uprawnienia, AdditionalEntitlement)
{
    // The value is trimmed for recognising PO-MON, PO-MSWIA and AZ, but any other value is written
    // as stored: "IW " keeps its blank. The document depends on its name; a number of 12 without a
    // name writes no dok-upr-dod. Name and number themselves are trimmed, so " 12/3 " becomes
    // "12/3".
    const std::vector<Przypadek> przypadki = {
        {"PO-MON with blanks and the document, trimmed",
         {{"uprawnienie_po", T(" PO-MON ")}, {"dok_po_nazwa", T(" Legitymacja ")}, {"dok_po_numer", T(" 12/3 ")},
          {"dok_po_data_wyst", D(kWyst)}, {"dok_po_data_do", D(kDo)}},
         false,
         "<upraw-dodatkowe upraw-dod=\"42MON\"><dok-upr-dod nazwa=\"Legitymacja\" id-dok=\"12/3\" "
         "data-wyst=\"2024-01-10\" data-do=\"2024-12-31\"/></upraw-dodatkowe>"},
        {"PO-MSWIA", {{"uprawnienie_po", T("PO-MSWIA")}}, false, "<upraw-dodatkowe upraw-dod=\"42MSWIA\"/>"},
        {"AZ: nothing", {{"uprawnienie_po", T(" AZ")}}, false, "<upraw-dodatkowe/>"},
        {"another value as stored", {{"uprawnienie_po", T("IW ")}}, false, "<upraw-dodatkowe upraw-dod=\"IW \"/>"},
        {"a number without a name: no document", {{"uprawnienie_po", T("IW")}, {"dok_po_numer", T("12")}}, false,
         "<upraw-dodatkowe upraw-dod=\"IW\"/>"},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        Wiersz(a_, p.wiersz);
        Raport r;
        TQelXMLNode& dod = r.pacjent().NodeByName("upraw-dodatkowe");
        dm_->XMLDodatkoweUprawnienia(dod, a_);
        EXPECT_EQ(Zapis(dod, "upraw-dodatkowe"), p.oczekiwane);
        // The bare element left by AZ is validated too, unlike the bare entitlement element of
        // type P.
        EXPECT_EQ(r.Bledy(), "");
    }
}

TEST_F(Uprawnienia, CriteriaOneElementEach)
{
    // Empty parts count except at the end. "A;;B" gives three elements with a bare one in the
    // middle and ";A" starts with a bare one, but "A;B;" gives two and a lone ";" gives none.
    // Parts are not trimmed, so " A " keeps both blanks.
    const std::vector<std::pair<const char*, std::string>> przypadki = {
        {"A;B", "<nfz:dod-kryterium dod-kryterium=\"A\"/><nfz:dod-kryterium dod-kryterium=\"B\"/>"},
        {"A;B;", "<nfz:dod-kryterium dod-kryterium=\"A\"/><nfz:dod-kryterium dod-kryterium=\"B\"/>"},
        {"A;;B", "<nfz:dod-kryterium dod-kryterium=\"A\"/><nfz:dod-kryterium/>"
                 "<nfz:dod-kryterium dod-kryterium=\"B\"/>"},
        {";A", "<nfz:dod-kryterium/><nfz:dod-kryterium dod-kryterium=\"A\"/>"},
        {";", ""},
        {"", ""},
        {" A ; B ", "<nfz:dod-kryterium dod-kryterium=\" A \"/><nfz:dod-kryterium dod-kryterium=\" B \"/>"},
    };
    for (const auto& [kryteria, oczekiwane] : przypadki) {
        SCOPED_TRACE(kryteria);
        Wiersz(a_, {{"dodatkowe_kryterium", T(kryteria)}});
        Raport r;
        // The builder receives the patient node itself, because the criteria are repeated elements
        // directly under it with no common parent.
        dm_->XMLDodatkoweKryteria(r.pacjent(), a_);
        // With no criteria the patient stays empty and is written as a self-closed tag, so the
        // expected text cannot simply be wrapped in a pair of tags.
        EXPECT_EQ(Zapis(r.pacjent(), "pacjent"), oczekiwane.empty() ? "<pacjent/>" : "<pacjent>" + oczekiwane + "</pacjent>");
        EXPECT_EQ(r.Bledy(), "");
    }
}

TEST_F(Uprawnienia, StaysOrdersAndEntitlementRowsCarryEveryColumnRead)
{
    // The other tests mostly use rows whose columns Wiersz makes up from the lists. This one ties
    // the lists to the database: a column missing from a table would otherwise go unnoticed here.
    for (const char* tabela : {"POBYTY", "ZLECENIA", "UPRAWNIENIA"}) {
        SCOPED_TRACE(tabela);
        // The condition is false for every row, so the query returns the columns of the table
        // without any data, and the table may be empty.
        a_.QuickExecSQL(std::string("SELECT * FROM ") + tabela + " WHERE 1 = 0");
        // The missing names are collected and compared at once, so a failure lists all of them for
        // the table instead of stopping at the first. The ident column is in none of the lists and
        // is therefore not checked.
        std::vector<std::string> brak;
        for (const auto* lista : {&kKolumnyTekstowe, &kKolumnyDat, &kKolumnyLiczb})
            for (const char* k : *lista)
                if (!a_.FindField(k))
                    brak.emplace_back(k);
        EXPECT_EQ(brak, std::vector<std::string>{});
    }
}

TEST_F(Uprawnienia, AnEntitlementRowOfTheDatabase)
{
    // The whole path on a stored row instead of a made-up one. The date is bound as a parameter,
    // and columns left out of the insert stay without a value: the additional document has no
    // dates in the result, and the period falls back to PL, U and the dates of the stay.
    Exec("INSERT INTO UPRAWNIENIA (POBYT, WIZYTA, NUMER, IDENT, DOK_UBEZP_TYP_INSTYTUCJI, DOK_UBEZP_ODDZIAL_NFZ, "
         "DOK_UBEZP_TYP_DOKUM, DOK_UBEZP_NUMER, DOK_UBEZP_DATA_WYST, UPRAWNIENIE_PO, DOK_PO_NAZWA, DOK_PO_NUMER, "
         "DODATKOWE_KRYTERIUM) VALUES (1, 0, 1, 6, 'N', '07', 'W', 'EW-1', ?, 'PO-MON', 'Leg', '9', '3;17')",
         {D(kWyst)});
    a_.QuickExecSQL("SELECT * FROM UPRAWNIENIA WHERE POBYT = 1");
    Raport r;
    TQelXMLNode& of = r.pacjent().NodeByName("okres-fin-zest-swiadcz");
    // All three builders read the same current row, and the order of the calls is the order of the
    // elements under the patient: period, additional entitlement, criteria. The stored ident 6
    // replaces the number 4 passed here.
    dm_->XMLUprawnienie2013(of, a_, 4, 0, kPrzyjecie, kWypis, 9);
    dm_->XMLDodatkoweUprawnienia(r.pacjent().NodeByName("upraw-dodatkowe"), a_);
    dm_->XMLDodatkoweKryteria(r.pacjent(), a_);
    // The patient is compared as a whole, so an element added twice, or in another place, fails
    // the test too. The stored "3;17" must end as two criteria, 3 and 17.
    EXPECT_EQ(Zapis(r.pacjent(), "pacjent"),
              "<pacjent><okres-fin-zest-swiadcz id-okresu=\"6\" panstwo=\"PL\" tytul-uprawn=\"U\" "
              "data-od=\"2024-03-01\" data-do=\"2024-03-05\"><of-podmiot-fin><of-nfz-min kod=\"07\"/>"
              "</of-podmiot-fin><of-dokument><of-dokument-el id=\"EW-1\" data=\"2024-01-10\"/></of-dokument>"
              "</okres-fin-zest-swiadcz><upraw-dodatkowe upraw-dod=\"42MON\"><dok-upr-dod nazwa=\"Leg\" "
              "id-dok=\"9\"/></upraw-dodatkowe><nfz:dod-kryterium dod-kryterium=\"3\"/>"
              "<nfz:dod-kryterium dod-kryterium=\"17\"/></pacjent>");
    EXPECT_EQ(r.Bledy(), "");
}

} // namespace
