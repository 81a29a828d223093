// The referral and the patient written into a service report from the
// registers: the electronic and the paper referral, the referring firm and
// its head office, the two parts of the unit code, the referring person;
// the patient's identification with the newborn and guardian rules, the EU
// coordination, the foreigner's personal data and addresses, the sex codes.
// Each result is compared whole and validated in a service-report document.
#include "czesci_raportu.h"

#include "QelDateTime.h"
#include "QelErrors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qel;
using czesci::Raport;
using czesci::Zapis;

namespace {

// The expected text spells this day as 2024-02-20, so the constant and the opening string in the
// referral test change together.
const TDateTime kDataSkierowania = EncodeDate(2024, 2, 20);
// A midnight admission.
const TDateTime kPrzyjecie = EncodeDate(2024, 3, 1);

// The keys stored here are the ones the cases cite: firms 1 to 9, unit 10 and persons 20 and 21.
// Each row differs from the values a case passes directly, so the saved text shows which source
// won.
class Skierowanie : public czesci::CzesciRaportu {
protected:
    void SetUp() override
    {
        // The base set-up comes first because it prepares the database and creates the module; the
        // inserts below need both the connection and its tables.
        CzesciRaportu::SetUp();
        // 1: own REGON; 2: none, head office 3 has one; 4: none, head office 5
        // has none and is not Polish; 6: none, no head-office row; 8: none,
        // Polish head office 9 with a book number.
        Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, REGON, TYP_SWD, KSIEGA_REJESTROWA) "
             "VALUES (1, 'Poradnia', '123456789', 'PL', '000000001234')");
        // Firm 2 carries a type and a book number of its own that differ from those of head office
        // 3. Expecting PL with 987654321 therefore proves that nothing of the branch itself was
        // written.
        Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, CENTRALA, TYP_SWD, KSIEGA_REJESTROWA) "
             "VALUES (2, 'Filia', 3, 'XX', '000000000002')");
        // Head office 3 has a REGON and a book number at once. The case through firm 2 expects
        // typ-id R with the REGON, so the book number yields when both exist.
        Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, REGON, TYP_SWD, KSIEGA_REJESTROWA) "
             "VALUES (3, 'Centrala', '987654321', 'PL', '000000000003')");
        // No type is given for firm 4, so the XX expected in its case can come only from head
        // office 5.
        Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, CENTRALA, KSIEGA_REJESTROWA) VALUES (4, 'Filia', 5, '000000000004')");
        // Firm 5 has a book number but is not Polish. The case expects typ-id K with no id-swd at
        // all, because the book number is written only for a Polish head office.
        Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, TYP_SWD, KSIEGA_REJESTROWA) VALUES (5, 'Zagr', 'XX', '000000000005')");
        // CENTRALA 99 points at no row. The number 000000000006 is stored so that the case can
        // show it is not used in place of the head office's.
        Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, CENTRALA, TYP_SWD, KSIEGA_REJESTROWA) "
             "VALUES (6, 'Filia', 99, 'PL', '000000000006')");
        // Neither this insert nor the next one names TYP_SWD, yet their case expects PL and the
        // book number, so a row stored without a type has to come out as Polish.
        Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, CENTRALA) VALUES (8, 'Filia', 9)");
        Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, KSIEGA_REJESTROWA) VALUES (9, 'Centrala', '000000000009')");
        // Both codes are well formed, while the case that uses this unit passes 12 and 1, which
        // alone would give 000 and 0000. Getting 0123 and 4567 shows that the row was read before
        // the codes were checked.
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, NRJEDNOSTKI, SYMBOL) VALUES (10, 'Poradnia', '0123', '4567')");
        // Type 13 and number 1234567 differ from the 12 and 7654321 handed over in the call, so
        // the case shows that the register row takes precedence.
        Exec("INSERT INTO OSOBY (KLUCZ, SYMBOL, TYP_PERSONELU) VALUES (20, '1234567', '13')");
        // A person with nothing but a key must give no personel-zlec element; the number passed in
        // the call is not a fallback once a person key is given.
        Exec("INSERT INTO OSOBY (KLUCZ) VALUES (21)");
    }
};

struct PrzypadekSkierowania {
    const char* nazwa;
    // The version decides two things in the cases: with 8 a filled root and extension give the
    // electronic referral, with 7 the same values give the paper one, and with 2 the provider type
    // of firm 1 is left out.
    int wersja;
    // Register keys, where 0 means that none was chosen. Without a unit the codes of the case are
    // used, without a person the passed number and type; a nonzero person key with no row writes
    // no person.
    std::int64_t firma, zaklad, osoba;
    // Part VII is trimmed and kept at three or four characters, otherwise it becomes 000. Length
    // counts characters, not bytes: the case with ż has four characters but five bytes in UTF-8
    // and is kept. All zeros and a letter such as A also give 000.
    const char* jedn;
    // Part VIII needs four characters, so 123 becomes 0000, and so does 12-4 in spite of its
    // length.
    const char* jednVIII;
    // Used with person key 0; an empty type is written as 11.
    const char* lekTyp;
    // Root and extension are trimmed before they are judged, so an extension of two blanks counts
    // as empty and the referral falls back to paper.
    const char* root;
    const char* extension;
    const char* oczekiwane;   // dane-zestawu as saved
};

// Each case changes one input against a plain paper referral of firm 1, so a failure points at a
// single rule. The results are compared as text, which makes the order of the attributes part of
// what is checked.
TEST_F(Skierowanie, WritesTheReferralByThePayersCoding)
{
    // Both forms of referral lie inside this same zlecenie element; the cases differ only in what
    // stands between this opening and the closing string.
    const std::string z = "<dane-zestawu><zlecenie typ=\"S\" data=\"2024-02-20\">";
    const std::string k = "</zlecenie></dane-zestawu>";
    // The person expected when a case has key 0 and type 12; 7654321 is the number given to every
    // call. Cases with another person or type spell out their own element.
    const std::string lek = "<personel-zlec typ-pers=\"12\" npwz=\"7654321\"/>";
    // The paper referral of firm 1 with the given unit-code parts.
    auto papier = [&](const std::string& vii, const std::string& viii) {
        // Type and REGON are those of firm 1, so the unit codes are the only thing that varies
        // between the cases built here.
        return z + "<swd-zlec nfz:typ-swd=\"PL\" typ-id=\"R\" id-swd=\"123456789\" id-kom-org=\"" + vii +
               "\" id-typ-kom-org=\"" + viii + "\">" + lek + "</swd-zlec>" + k;
    };
    // The counterpart of the lambda above: the unit codes stay at 123 and 1234, which pass
    // unchanged, and the provider's attributes vary. They must be given in the order in which they
    // are saved.
    auto firma = [&](const std::string& atrybuty) {
        return z + "<swd-zlec " + atrybuty + " id-kom-org=\"123\" id-typ-kom-org=\"1234\">" + lek + "</swd-zlec>" + k;
    };
    // The electronic case passes this identifier with blanks around it and expects it back without
    // them.
    const std::string root = "2.16.840.1.113883.3.4424.2.7.1.2";
    // The expected text is the second half of each pair because it is joined at run time from the
    // pieces above.
    const std::vector<std::pair<PrzypadekSkierowania, std::string>> przypadki = {
        {{"electronic, version 8, trimmed", 8, 1, 0, 0, "123", "1234", "12", "  2.16.840.1.113883.3.4424.2.7.1.2 ",
          " 0001 ", ""},
         z + "<nfz:e-skier root=\"" + root + "\" ident=\"0001\"/>" + k},
        {{"version 8, blank extension: paper", 8, 1, 0, 0, "123", "1234", "12", "2.16", "  ", ""},
         papier("123", "1234")},
        {{"version 7 with both: paper", 7, 1, 0, 0, "123", "1234", "12", "2.16", "0001", ""}, papier("123", "1234")},
        {{"VII 12", 8, 1, 0, 0, "12", "1234", "12", "", "", ""}, papier("000", "1234")},
        {{"VII 123", 8, 1, 0, 0, "123", "1234", "12", "", "", ""}, papier("123", "1234")},
        {{"VII 1234", 8, 1, 0, 0, "1234", "1234", "12", "", "", ""}, papier("1234", "1234")},
        {{"VII 12345", 8, 1, 0, 0, "12345", "1234", "12", "", "", ""}, papier("000", "1234")},
        {{"VII 0000", 8, 1, 0, 0, "0000", "1234", "12", "", "", ""}, papier("000", "1234")},
        {{"VII 12A", 8, 1, 0, 0, "12A", "1234", "12", "", "", ""}, papier("000", "1234")},
        {{"VII 12a", 8, 1, 0, 0, "12a", "1234", "12", "", "", ""}, papier("000", "1234")},
        {{"VII blanks around", 8, 1, 0, 0, " 123 ", "1234", "12", "", "", ""}, papier("123", "1234")},
        // The saved message writes the apostrophe as a backtick.
        {{"VII apostrophe, bar and a Polish letter", 8, 1, 0, 0, "1'ż|", "1234", "12", "", "", ""},
         papier("1`ż|", "1234")},
        {{"VIII 123", 8, 1, 0, 0, "123", "123", "12", "", "", ""}, papier("123", "0000")},
        {{"VIII 000", 8, 1, 0, 0, "123", "000", "12", "", "", ""}, papier("123", "0000")},
        {{"VIII 1234", 8, 1, 0, 0, "123", "1234", "12", "", "", ""}, papier("123", "1234")},
        {{"VIII 12-4", 8, 1, 0, 0, "123", "12-4", "12", "", "", ""}, papier("123", "0000")},
        {{"the unit's codes replace the given ones", 8, 1, 10, 0, "12", "1", "12", "", "", ""},
         papier("0123", "4567")},
        {{"no REGON: the head office's REGON and type", 8, 2, 0, 0, "123", "1234", "12", "", "", ""},
         firma("nfz:typ-swd=\"PL\" typ-id=\"R\" id-swd=\"987654321\"")},
        {{"head office without REGON, not Polish", 8, 4, 0, 0, "123", "1234", "12", "", "", ""},
         firma("nfz:typ-swd=\"XX\" typ-id=\"K\"")},
        {{"no head-office row: not the firm's own book", 8, 6, 0, 0, "123", "1234", "12", "", "", ""},
         firma("nfz:typ-swd=\"PL\" typ-id=\"K\"")},
        {{"Polish head office: its book number", 8, 8, 0, 0, "123", "1234", "12", "", "", ""},
         firma("nfz:typ-swd=\"PL\" typ-id=\"K\" id-swd=\"000000000009\"")},
        {{"no firm, version 3", 3, 0, 0, 0, "123", "1234", "12", "", "", ""}, firma("typ-id=\"K\"")},
        {{"firm, version 2: no provider type", 2, 1, 0, 0, "123", "1234", "12", "", "", ""},
         firma("typ-id=\"R\" id-swd=\"123456789\"")},
        {{"person key 0, no type: 11", 8, 1, 0, 0, "123", "1234", "", "", "", ""},
         z + "<swd-zlec nfz:typ-swd=\"PL\" typ-id=\"R\" id-swd=\"123456789\" id-kom-org=\"123\" "
             "id-typ-kom-org=\"1234\"><personel-zlec typ-pers=\"11\" npwz=\"7654321\"/></swd-zlec>" +
             k},
        {{"the person's row", 8, 1, 0, 20, "123", "1234", "12", "", "", ""},
         z + "<swd-zlec nfz:typ-swd=\"PL\" typ-id=\"R\" id-swd=\"123456789\" id-kom-org=\"123\" "
             "id-typ-kom-org=\"1234\"><personel-zlec typ-pers=\"13\" npwz=\"1234567\"/></swd-zlec>" +
             k},
        {{"a person without type and number", 8, 1, 0, 21, "123", "1234", "12", "", "", ""},
         z + "<swd-zlec nfz:typ-swd=\"PL\" typ-id=\"R\" id-swd=\"123456789\" id-kom-org=\"123\" "
             "id-typ-kom-org=\"1234\"/>" +
             k},
        {{"a person key without a row", 8, 1, 0, 99, "123", "1234", "12", "", "", ""},
         z + "<swd-zlec nfz:typ-swd=\"PL\" typ-id=\"R\" id-swd=\"123456789\" id-kom-org=\"123\" "
             "id-typ-kom-org=\"1234\"/>" +
             k},
    };
    for (const auto& [p, oczekiwane] : przypadki) {
        SCOPED_TRACE(p.nazwa);
        // A new report for each case, since the builder adds to the node it is given and elements
        // of an earlier case would stay in it.
        Raport r;
        // The builder gets the dataset from the fixture for its queries; the date and the number
        // 7654321 are the same for all cases.
        dm_->XMLDaneSkierowania(r.daneZestawu(), a_, kDataSkierowania, p.firma, p.zaklad, p.osoba, p.jedn,
                                p.jednVIII, "7654321", p.lekTyp, p.root, p.extension, p.wersja);
        // The fragment is saved without namespace declarations, so nfz: appears in the text as a
        // bare prefix. The schema check below saves the whole document, where the prefix is bound
        // on the root.
        EXPECT_EQ(Zapis(r.daneZestawu(), "dane-zestawu"), oczekiwane);
        // A non-fatal check, so a case with a wrong text still reports its schema errors.
        // Providers without an identifier have to pass the schema too.
        EXPECT_EQ(r.Bledy(), "");
    }
}

// Patients are stored once and shared by the identification, address and error tests. Some rows
// double as guardians: UBEZPIECZYCIEL holds the key of another patient, as in 3 and 4 pointing at
// 1.
class Pacjent : public czesci::CzesciRaportu {
protected:
    void SetUp() override
    {
        CzesciRaportu::SetUp();
        // An adult with a PESEL and no guardian, for whom the plain case writes the identification
        // alone. Against it the flags for coordination and for insurance abroad show exactly which
        // elements they add.
        Dodaj(1, {{"PESEL", "80010112345"}, {"PLEC", "M"}, {"IMIE", "Jan"}, {"NAZWISKO", "Nowak"}},
              EncodeDate(1980, 1, 1));
        // Same PESEL as patient 1 but with document type 3, which makes the PESEL unused: the case
        // expects typ-id NN with the book number K/2.
        Dodaj(2, {{"PESEL", "80010112345"}, {"TYPDOWODU", "3"}}, EncodeDate(1980, 1, 1));
        // Born 2023-09-03, exactly 180 days before the midnight admission and thus the last day on
        // which the insuring person's identity is used.
        Dodaj(3, {{"PLEC", "K"}, {"IMIE", "Ola"}, {"NAZWISKO", "Nowak"}, {"UBEZPIECZYCIEL", "1"}}, kPrzyjecie - 180);
        // One day older, born 2023-09-02: 181 days is past the limit, and the child is identified
        // by its book number although the guardian is the same.
        Dodaj(4, {{"PLEC", "K"}, {"IMIE", "Ola"}, {"NAZWISKO", "Nowak"}, {"UBEZPIECZYCIEL", "1"}}, kPrzyjecie - 181);
        // The lower-case m is deliberate input for the sex code: M gives 1 and K gives 2, while m
        // matches neither and gives 0.
        Dodaj(5, {{"PLEC", "m"}, {"TYPDOWODU", "1"}, {"DOWOD", "ABC123456"}, {"IMIE", "Adam"}, {"DRUGIEIMIE", "Piotr"},
                  {"NAZWISKO", "Kowal"}},
              EncodeDate(1990, 5, 6));
        // A guardian known by a passport, one known by nothing.
        Dodaj(6, {{"TYPDOWODU", "2"}, {"DOWOD", "P1234"}}, 0);
        // Ten days old, born 2024-02-20. Sex N gives 9, and guardian 6 supplies typ-id T with the
        // passport number.
        Dodaj(7, {{"PLEC", "N"}, {"UBEZPIECZYCIEL", "6"}}, kPrzyjecie - 10);
        // No birth date and a guardian without any identity. The case still expects typ-osoby O,
        // so an unknown age takes the guardian's side of the rule, with no typ-id or id-osoby.
        Dodaj(8, {{"UBEZPIECZYCIEL", "9"}}, 0);
        // Serves twice: as the guardian known by nothing for patient 8 and as the patient whose
        // address columns are all empty.
        Dodaj(9, {}, 0);
        // Foreigners: an address abroad only, and one with an address in Poland.
        Dodaj(10, {{"CUDZTYP", "1"}, {"TYPDOWODU", "4"}, {"DOWOD", "X77"}, {"PLEC", "K"}, {"IMIE", "Anna"},
                   {"NAZWISKO", "Schmidt"}, {"ADRPANSTWO", "DE"}, {"ADRKODPOCZTOWY", "-"},
                   {"ADRMIEJSCOWOSC", "Berlin"}, {"ADRULICA", "Hauptstr."}, {"ADRDOM", "5"}},
              EncodeDate(1985, 2, 3));
        // The postcode 10115 is saved together with the country DE; patient 10, whose postcode is
        // a dash, gets neither attribute. The identification uses the PESEL, and both addresses
        // are written.
        Dodaj(11, {{"CUDZTYP2", "U"}, {"PESEL", "85020312345"}, {"PLEC", "K"}, {"IMIE", "Anna"},
                   {"NAZWISKO", "Schmidt"}, {"ADRPANSTWO", "DE"}, {"ADRKODPOCZTOWY", "10115"},
                   {"ADRMIEJSCOWOSC", "Berlin"}, {"ADRDOM", "5"}, {"ADRLOKAL", "2"}, {"MSZKODPOCZTOWY", "00-950"},
                   {"MSZMIEJSCOWOSC", "Warszawa"}, {"MSZULICA", "Prosta"}, {"MSZDOM", "1"}, {"MSZKODTERYT", "1465011"}},
              EncodeDate(1985, 2, 3));
    }
    // Inserts only the columns named, leaving the others to the table. Values are bound as
    // parameters, but column names are joined into the statement and must be literals from this
    // file. A birth date of 0 is stored as null.
    void Dodaj(int klucz, const std::vector<std::pair<std::string, std::string>>& kolumny, TDateTime urodzony)
    {
        // Names, placeholders and values grow in step and must keep one order. Patient 2 ends with
        // KLUCZ, DATAURODZENIA, PESEL, TYPDOWODU, four question marks and four values.
        std::string nazwy = "KLUCZ, DATAURODZENIA";
        std::string miejsca = "?, ?";
        std::vector<Variant> wartosci = {Variant(std::int64_t{klucz}),
                                         urodzony == 0 ? Variant() : Variant::FromDateTime(urodzony)};
        for (const auto& [k, v] : kolumny) {
            nazwy += ", " + k;
            miejsca += ", ?";
            wartosci.emplace_back(v);
        }
        Exec("INSERT INTO PACJENCI (" + nazwy + ") VALUES (" + miejsca + ")", wartosci);
    }
};

struct PrzypadekPacjenta {
    const char* nazwa;
    std::int64_t pacjent;
    // For patient 1 this adds the sex and birth date and, from version 1 on in these cases, the
    // PESEL again as pesel-ue.
    bool koordynacja;
    // For patient 1 this adds the personal data element without the sex and birth date.
    bool pozaU;
    // The time of day counts in the age: admission at 08:00 makes child 3 180.33 days old, more
    // than 180, and the book number is used instead of the guardian.
    TDateTime przyjecie;
    // The identifier of last resort, written with typ-id NN. When it is empty too and there is no
    // patient row, ident-pacj is left out altogether.
    const char* ksiega;
    int wersja;
    const char* oczekiwane;   // pacjent as saved
};

// Expected texts are whole pacjent elements, so an element that should be absent is checked as
// strictly as one that should be present.
TEST_F(Pacjent, WritesIdentificationAndDataByThePayersRules)
{
    const std::vector<PrzypadekPacjenta> przypadki = {
        {"PESEL only", 1, false, false, kPrzyjecie, "K/1", 1,
         "<pacjent><ident-pacj typ-osoby=\"P\" typ-id=\"P\" id-osoby=\"80010112345\"/></pacjent>"},
        {"EU coordination", 1, true, false, kPrzyjecie, "K/1", 1,
         "<pacjent><ident-pacj typ-osoby=\"P\" typ-id=\"P\" id-osoby=\"80010112345\" pesel-ue=\"80010112345\"/>"
         "<pacjent-stat plec=\"1\" data-urodz=\"1980-01-01\"/></pacjent>"},
        {"EU coordination, version 0: no pesel-ue", 1, true, false, kPrzyjecie, "K/1", 0,
         "<pacjent><ident-pacj typ-osoby=\"P\" typ-id=\"P\" id-osoby=\"80010112345\"/>"
         "<pacjent-stat plec=\"1\" data-urodz=\"1980-01-01\"/></pacjent>"},
        {"insured abroad: personal data, no address stored", 1, false, true, kPrzyjecie, "K/1", 1,
         "<pacjent><ident-pacj typ-osoby=\"P\" typ-id=\"P\" id-osoby=\"80010112345\"/>"
         "<dane-osob imie=\"Jan\" nazwisko=\"Nowak\"/></pacjent>"},
        {"PESEL with document type 3: the book number", 2, false, false, kPrzyjecie, "K/2", 1,
         "<pacjent><ident-pacj typ-osoby=\"P\" typ-id=\"NN\" id-osoby=\"K/2\"/></pacjent>"},
        {"child 180 days old: the insuring person", 3, false, false, kPrzyjecie, "K/3", 1,
         "<pacjent><ident-pacj typ-osoby=\"O\" typ-id=\"P\" id-osoby=\"80010112345\"/>"
         "<pacjent-stat plec=\"2\" data-urodz=\"2023-09-03\"/><dane-osob imie=\"Ola\" nazwisko=\"Nowak\"/></pacjent>"},
        {"child 181 days old: the book number", 4, false, false, kPrzyjecie, "K/4", 1,
         "<pacjent><ident-pacj typ-osoby=\"P\" typ-id=\"NN\" id-osoby=\"K/4\"/>"
         "<pacjent-stat plec=\"2\" data-urodz=\"2023-09-02\"/><dane-osob imie=\"Ola\" nazwisko=\"Nowak\"/></pacjent>"},
        {"child 180 days old, admitted at 08:00: the book number", 3, false, false, kPrzyjecie + 8.0 / 24, "K/3", 1,
         "<pacjent><ident-pacj typ-osoby=\"P\" typ-id=\"NN\" id-osoby=\"K/3\"/>"
         "<pacjent-stat plec=\"2\" data-urodz=\"2023-09-03\"/><dane-osob imie=\"Ola\" nazwisko=\"Nowak\"/></pacjent>"},
        {"newborn, guardian by passport", 7, false, false, kPrzyjecie, "K/7", 1,
         "<pacjent><ident-pacj typ-osoby=\"O\" typ-id=\"T\" id-osoby=\"P1234\"/>"
         "<pacjent-stat plec=\"9\" data-urodz=\"2024-02-20\"/><dane-osob/></pacjent>"},
        {"no birth date, guardian known by nothing", 8, false, false, kPrzyjecie, "K/8", 1,
         "<pacjent><ident-pacj typ-osoby=\"O\"/><pacjent-stat plec=\"0\"/><dane-osob/></pacjent>"},
        {"identity card; m gives 0", 5, false, false, kPrzyjecie, "K/5", 1,
         "<pacjent><ident-pacj typ-osoby=\"P\" typ-id=\"D\" id-osoby=\"ABC123456\"/>"
         "<pacjent-stat plec=\"0\" data-urodz=\"1990-05-06\"/>"
         "<dane-osob imie=\"Adam\" imie2=\"Piotr\" nazwisko=\"Kowal\"/></pacjent>"},
        {"no row: book number, sex 0, empty personal data", 999, false, false, kPrzyjecie, "K/9", 1,
         "<pacjent><ident-pacj typ-osoby=\"P\" typ-id=\"NN\" id-osoby=\"K/9\"/><pacjent-stat plec=\"0\"/>"
         "<dane-osob/></pacjent>"},
        {"no row, no book number: no identification", 999, false, false, kPrzyjecie, "", 1,
         "<pacjent><pacjent-stat plec=\"0\"/><dane-osob/></pacjent>"},
        {"foreigner, empty address in Poland", 10, false, false, kPrzyjecie, "K/10", 1,
         "<pacjent><ident-pacj typ-osoby=\"P\" typ-id=\"R\" id-osoby=\"X77\"/>"
         "<pacjent-stat plec=\"2\" data-urodz=\"1985-02-03\"/>"
         "<dane-osob imie=\"Anna\" nazwisko=\"Schmidt\"><adres miejscowosc=\"Berlin\" ulica=\"Hauptstr.\" "
         "nr-domu=\"5\"/></dane-osob></pacjent>"},
        {"foreigner with an address in Poland", 11, false, false, kPrzyjecie, "K/11", 1,
         "<pacjent><ident-pacj typ-osoby=\"P\" typ-id=\"P\" id-osoby=\"85020312345\"/>"
         "<dane-osob imie=\"Anna\" nazwisko=\"Schmidt\"><adres panstwo=\"DE\" kod-pocztowy=\"10115\" "
         "miejscowosc=\"Berlin\" nr-domu=\"5\" nr-lok=\"2\"/><adres-w-polsce kod-pocztowy=\"00-950\" "
         "miejscowosc=\"Warszawa\" ulica=\"Prosta\" nr-domu=\"1\" teryt=\"1465011\"/></dane-osob></pacjent>"},
    };
    for (const PrzypadekPacjenta& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        Raport r;
        // The patient is given by key and looked up by the module, so a key without a row, 999, is
        // ordinary input and not an error. The two literal true arguments are the same for all
        // cases.
        dm_->XMLDajPacjenta(r.pacjent(), a_, b_, p.pacjent, p.koordynacja, true, true, p.pozaU, p.przyjecie,
                            p.ksiega, p.wersja);
        EXPECT_EQ(Zapis(r.pacjent(), "pacjent"), p.oczekiwane);
        EXPECT_EQ(r.Bledy(), "");
    }
}

struct PrzypadekAdresu {
    const char* nazwa;
    // Name of the element to create, independent of the kind of address: MSZ columns are saved
    // under both names in the cases.
    const char* wezel;
    // Prefix of the columns to read: ADR gives ADRMIEJSCOWOSC, MSZ gives MSZMIEJSCOWOSC.
    const char* rodzaj;
    // With the country wanted, even an empty address produces an element, holding just PL; without
    // it an empty address produces none.
    bool panstwo;
    bool teryt;
    // Attribute name for the territorial code. It matters when the code is asked for: patient 11
    // has 1465011 stored, but the case with teryt false saves no code.
    const char* poleTeryt;
    const char* oczekiwane;   // dane-osob as saved
};

TEST_F(Pacjent, WritesAnAddressOfEitherKind)
{
    // Patient 9 has every address column empty, patient 11 both addresses.
    const std::vector<std::pair<std::int64_t, PrzypadekAdresu>> przypadki = {
        {9, {"ADR, empty, with the country", "adres", "ADR", true, true, "teryt",
             "<dane-osob><adres panstwo=\"PL\"/></dane-osob>"}},
        {9, {"ADR, empty, without the country: nothing", "adres", "ADR", false, true, "teryt", "<dane-osob/>"}},
        {11, {"MSZ with the country: PL, no country column read", "adres", "MSZ", true, false, "teryt",
              "<dane-osob><adres panstwo=\"PL\" kod-pocztowy=\"00-950\" miejscowosc=\"Warszawa\" ulica=\"Prosta\" "
              "nr-domu=\"1\"/></dane-osob>"}},
        {11, {"the territorial code under the given name", "adres-w-polsce", "MSZ", false, true, "kod-teryt",
              "<dane-osob><adres-w-polsce kod-pocztowy=\"00-950\" miejscowosc=\"Warszawa\" ulica=\"Prosta\" "
              "nr-domu=\"1\" kod-teryt=\"1465011\"/></dane-osob>"}},
    };
    for (const auto& [pacjent, p] : przypadki) {
        SCOPED_TRACE(p.nazwa);
        // The address writer reads the current row of a dataset that is already open, so the test
        // selects the patient itself.
        a_.QuickExecSQL("SELECT * FROM PACJENCI WHERE KLUCZ = ?", {}, {Variant(pacjent)});
        // A bare node is enough, as these cases compare the fragment and do not validate a
        // document.
        TQelXMLNode dane;
        dm_->XMLDaneAdresowePacjenta(dane, a_, p.wezel, p.rodzaj, p.panstwo, p.teryt, p.poleTeryt);
        EXPECT_EQ(Zapis(dane, "dane-osob"), p.oczekiwane);
    }
}

// The sex is written before the birth date is read, so an absent birth date column leaves a
// half-written element in the caller's tree.
TEST_F(Pacjent, AColumnMissingFromTheDataSetRaisesAndKeepsWhatWasWritten)
{
    TQelClientDataSet ds;
    // One field in a dataset built in memory, without a provider. The sex column exists so that
    // the failure comes at the second field and not at the first.
    ds.AddField("plec", TFieldType::ftString, 1);
    ds.CreateDataSet();
    ds.Append();
    ds.FieldByName("plec").SetAsString("K");
    ds.Post();
    TQelXMLNode pacjent;
    try {
        dm_->XMLDaneStatPacjenta(pacjent, ds);
        // FAIL returns from the test function, so without an error the check of the tree below is
        // not reached.
        FAIL() << "no error";
    } catch (const std::exception& e) {
        // The message names the field in the spelling used by the module, so callers that show it
        // depend on this text.
        EXPECT_EQ(std::string(e.what()), "Brak pola DataUrodzenia");
    }
    // K has already become 2 and stays; whoever catches the error holds an incomplete pacjent-stat
    // and must not treat the node as untouched.
    EXPECT_EQ(Zapis(pacjent, "pacjent"), "<pacjent><pacjent-stat plec=\"2\"/></pacjent>");
}

} // namespace
