// The P1 parties' rules on a database made by the updater's scripts: every
// message the loaders collect or raise, by its exact text, with all of a
// party's gaps reported at once; the texts the documents name; the street
// prefixes, the unit's codes, the reimbursement block's cases and what the
// patient takes of the prescription header.
#include "P1_Osoby.h"
#include "QelDateTime.h"
#include "QelErrors.h"
#include "support/P1PartiesDatabase.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <functional>
#include <string>
#include <vector>

using namespace qel;
using qel::test::P1PartiesDatabase;
using qel::test::Row;

namespace {

using qel::test::Raised;

// Goes through std::string so the Variant is made from text and not from a bare pointer. s must
// not be null, since a std::string cannot be built from a null pointer.
Variant T(const char* s) { return Variant(std::string(s)); }

// The text a party's WywalBledy raises; "" when it raises nothing.
std::string BledyStrony(const TP1_DataObject& party) { return Raised([&] { party.WywalBledy(); }); }

// A patient of the base rows with the changes, with the firm for PatientRole.
std::string PatientRoleRaised(P1PartiesDatabase& db, const TP1_Pacjent& pacjent)
{
    // The firm is read from the rows in db, so a case that uses this helper writes its firm row
    // first, as both callers do with db.Firma().
    TP1_Firma firma(db.Context());
    P1Document doc;
    TP1_ClinicalDocument start(doc, "1.3.1");
    // The role is written under a throwaway recordTarget of a new document. The node it returns is
    // dropped, as only the text of the exception counts here.
    return Raised([&] { pacjent.PatientRole(start.ClinicalDocument().AddChild("recordTarget"), firma, false); });
}

// Person 100 of the base rows with the changes, loaded for a document.
TP1_LekarzPiel Practitioner(P1PartiesDatabase& db, const Row& changes, const std::string& grupa = {},
                            bool dowolnyPrac = false)
{
    // The row has to be written before PobierzDane reads it. The key 100 passed below is the one
    // of that row, and grupa is the group the caller asks for, empty when the group is left to the
    // row.
    db.Osoba(changes);
    TP1_LekarzPiel p(db.Context());
    p.PobierzDane(100, grupa, dowolnyPrac);
    return p;
}

// The kind of practice a practice's document names for its author.
std::string PracticeKind(P1PartiesDatabase& db, const Row& osoba)
{
    // TYP_SWD "PR" makes the firm a practice, which is what gives its document a kind. The firm
    // and unit rows are written first because the objects below read them when they are built.
    db.Firma({{"TYP_SWD", Variant(std::string("PR"))}});
    db.Zaklad();
    const TP1_LekarzPiel lekarz = Practitioner(db, osoba);
    TP1_Firma firma(db.Context());
    TP1_zaklad zaklad(db.Context(), firma);
    P1Document doc;
    const P1Node org = zaklad.RepresentedOrganization(doc.CreateDocumentElement("x"), lekarz, false);
    // The kind is taken from the node the unit returns: the displayName of the code under
    // asOrganizationPartOf. The firm, the unit and the document are local, so only this copied
    // string leaves the helper.
    return AtrybutWgSciezki(org, "asOrganizationPartOf.code", "displayName");
}

// One row of the message table. The function gets a database of its own, changes the rows it needs
// and returns the text to compare, either an error text or a name.
struct TextCase {
    const char* name;
    std::function<std::string(P1PartiesDatabase&)> text;
    const char* expected;
};

// Where a party has several gaps, the expected text joins them with "\n\r", a line feed followed
// by a carriage return, in the order the loader checks them. The comparison is exact, so the order
// and the spacing inside a message count too.
const TextCase kTexts[] = {
    // Provider and unit.
    {"a firm without register data, phone or postal code reports all three at once",
     [](P1PartiesDatabase& db) {
         // Each of the three gaps is made in another way: the register data is null, the phone "12
         // 34" has only four digits, and the postal code "00950" lacks its dash. A value in a
         // wrong form is therefore reported just like a missing one.
         db.Firma({{"P1_OID", Variant()}, {"ADRTELEFON", T("12 34")}, {"ADRKODPOCZTOWY", T("00950")}});
         return BledyStrony(TP1_Firma(db.Context()));
     },
     "Brak danych identyfikacyjnych/rejestracyjnych firmy dla P1\n\rBrak/błedny numer telefonu firmy\n\rBrak kodu "
     "pocztowego"},
    {"a firm row that does not exist",
     [](P1PartiesDatabase& db) {
         // The parameters name firm 77, the case writes no firm row and the context's owner unit
         // is set to 0. The loader still finishes and collects the same three gaps as for an
         // incomplete row, and they come out when WywalBledy is called.
         db.variables.SetParamText("[Firma]\nKlucz=77\n");
         P1Context c = db.Context();
         c.OrgUnitOwner = 0;
         return BledyStrony(TP1_Firma(c));
     },
     "Brak danych identyfikacyjnych/rejestracyjnych firmy dla P1\n\rBrak/błedny numer telefonu firmy\n\rBrak kodu "
     "pocztowego"},
    {"a firm without a 9-digit REGON", [](P1PartiesDatabase& db) {
         // A null REGON gives the same message as the null P1_OID of the first case, so the text
         // alone does not tell which of the two is missing.
         db.Firma({{"REGON", Variant()}});
         return BledyStrony(TP1_Firma(db.Context()));
     },
     "Brak danych identyfikacyjnych/rejestracyjnych firmy dla P1"},
    {"a unit and its firm without a postal code",
     [](P1PartiesDatabase& db) {
         // Both parties lack a usable code: the firm's is null and the unit's "00-95" is one digit
         // short. The message still comes once, because WywalBledy is called on the unit alone and
         // does not add the firm's own gaps.
         db.Firma({{"ADRKODPOCZTOWY", Variant()}});
         db.Zaklad({{"ADRKODPOCZTOWY", T("00-95")}});
         TP1_Firma firma(db.Context());
         return BledyStrony(TP1_zaklad(db.Context(), firma));
     },
     "Brak kodu pocztowego"},
    {"a partial address stops the document",
     [](P1PartiesDatabase& db) {
         // Only the house number is removed, the rest of the address stays. Adress raises this
         // itself while it writes the document. An address with the postal code, town and house
         // number all missing is treated differently and is written as unknown, as a later test
         // shows.
         db.Firma({{"ADRDOM", Variant()}});
         TP1_Firma firma(db.Context());
         P1Document doc;
         return Raised([&] { firma.Adress(doc.CreateDocumentElement("x")); });
     },
     "Brak kodu pocztowego / miejscowości / nr domu"},
    {"kind of a doctor's practice", [](P1PartiesDatabase& db) { return PracticeKind(db, {}); }, "Praktyka lekarska"},
    {"kind of a nurse's practice", [](P1PartiesDatabase& db) { return PracticeKind(db, {{"GRUPA", T("O")}}); },
     "Praktyka pielęgniarska lub położnicza"},
    // Practitioner.
    {"a clerk without the admission of any employee",
     [](P1PartiesDatabase& db) {
         // With dowolnyPrac left at false, a person of group "R" is refused by profession, and the
         // message opens with the person's own name from the row.
         const TP1_LekarzPiel p = Practitioner(db, {{"GRUPA", T("R")}});
         return BledyStrony(p);
     },
     "Jan Kowalski nie jest lekarzem/pielęgniarką/położną"},
    {"a clerk admitted without PESEL or staff kind reports both",
     [](P1PartiesDatabase& db) {
         // The last argument, true, admits any employee, so the profession is no longer an
         // obstacle and the checks on PESEL and TYP_PERSONELU decide. The empty grupa is passed
         // only to reach that argument.
         const TP1_LekarzPiel p =
             Practitioner(db, {{"GRUPA", T("R")}, {"PESEL", Variant()}, {"TYP_PERSONELU", Variant()}}, "", true);
         return BledyStrony(p);
     },
     "Brak numeru prawa wykonywania zawodu / pesel dla pracownika administracyjnego\n\rBrak typu personelu dla "
     "pracownika"},
    {"a dentist's profession", [](P1PartiesDatabase& db) {
         // The staff kind "12" alone turns the profession into a dentist's; the group stays that
         // of the base row, which without this change gives "Lekarz" in the next case.
         const TP1_LekarzPiel p = Practitioner(db, {{"TYP_PERSONELU", T("12")}});
         return p.Nazwa();
     },
     "Lekarz dentysta"},
    {"a doctor's profession", [](P1PartiesDatabase& db) {
         const TP1_LekarzPiel p = Practitioner(db, {});
         return p.Nazwa();
     },
     "Lekarz"},
    {"a nurse's profession", [](P1PartiesDatabase& db) {
         const TP1_LekarzPiel p = Practitioner(db, {{"GRUPA", T("P")}});
         return p.Nazwa();
     },
     "Pielęgniarka"},
    {"a midwife's profession", [](P1PartiesDatabase& db) {
         // The row is unchanged and the group "O" comes from the argument, so for a person loaded
         // by key the group asked for decides the profession. For the logged-in user it is the
         // other way round, see the last test.
         const TP1_LekarzPiel p = Practitioner(db, {}, "O");
         return p.Nazwa();
     },
     "Położna"},
    {"no speciality", [](P1PartiesDatabase& db) {
         // With both speciality columns null the code and the name are replaced by fixed texts,
         // not left empty.
         const TP1_LekarzPiel p = Practitioner(db, {{"SPEC1", Variant()}, {"SPEC2", Variant()}});
         return p.KodSpecjalnosci() + " " + p.NazwaSpecjalnosci();
     },
     "0000 Brak danych"},
    {"one speciality without separators", [](P1PartiesDatabase& db) {
         // One speciality is left after SPEC2 is removed. The "|" is put in by this case between
         // code and name, so the result shows that neither of them carries a separator of its own
         // at its start or end.
         const TP1_LekarzPiel p = Practitioner(db, {{"SPEC2", Variant()}});
         return p.KodSpecjalnosci() + "|" + p.NazwaSpecjalnosci();
     },
     "0701|alergologia"},
    // Patient.
    {"a patient without birth date and address reports both",
     [](P1PartiesDatabase& db) {
         // The house number and the town are removed together with the birth date. Both messages
         // come from one call, the birth date first.
         db.Pacjent({{"DATAURODZENIA", Variant()}, {"MSZDOM", Variant()}, {"ADRMIEJSCOWOSC", Variant()}});
         return BledyStrony(TP1_Pacjent(db.Context(), db.PacjentDataSet(), nullptr, nullptr));
     },
     "Brak daty urodzenia\n\rBrak adresu pacjenta"},
    {"a passport of a country missing from the dictionary",
     [](P1PartiesDatabase& db) {
         // "FR" is filled in but is not found among the dictionary's countries, and that gives the
         // message which speaks of a missing or wrong code. The linked guardian 1001 adds no
         // message of his own.
         db.Pacjent({{"PESEL", Variant()}, {"TYPDOWODU", T("2")}, {"DOWOD", T("X1")}, {"ADRPANSTWO", T("FR")}});
         db.Pacjent({{"DATAURODZENIA", Variant::FromDateTime(EncodeDate(1960, 1, 1))}}, 1001);
         db.Exec("UPDATE PACJENCI SET UBEZPIECZYCIEL = 1001 WHERE KLUCZ = 1000");
         return BledyStrony(TP1_Pacjent(db.Context(), db.PacjentDataSet(), nullptr, nullptr));
     },
     "Brak/błedny kod państwa dla paszportu / id. koordynacji pacjenta"},
    {"an identity card without a country",
     [](P1PartiesDatabase& db) {
         // Kind "1" is an identity card. No country is given with it, so the card cannot be used
         // although its number is there.
         db.Pacjent({{"PESEL", Variant()}, {"TYPDOWODU", T("1")}, {"DOWOD", T("ABC 123456")}});
         return BledyStrony(TP1_Pacjent(db.Context(), db.PacjentDataSet(), nullptr, nullptr));
     },
     "Brak/błedny kod państwa dla dowodu / prawa jazdy / polskiego dokumentu cudzoziemca"},
    {"a guardian's driving licence without a country",
     [](P1PartiesDatabase& db) {
         // The patient has no identifier at all, so the guardian linked by UBEZPIECZYCIEL is
         // looked at. His document kind "5" without a country gives the patient's message with " -
         // opiekun" added.
         db.Pacjent({{"PESEL", Variant()}, {"UBEZPIECZYCIEL", Variant(1001)}});
         db.Pacjent({{"PESEL", Variant()}, {"TYPDOWODU", T("5")}, {"DOWOD", T("PJ 1")}}, 1001);
         return BledyStrony(TP1_Pacjent(db.Context(), db.PacjentDataSet(), nullptr, nullptr));
     },
     "Brak/błedny kod państwa dla dowodu / prawa jazdy / polskiego dokumentu cudzoziemca - opiekun"},
    {"a guardian without any identifier",
     [](P1PartiesDatabase& db) {
         // Neither person has an identifier, yet the loader's message speaks of the guardian only.
         // The text that names both is raised later by PatientRole, as the newborn's case shows.
         db.Pacjent({{"PESEL", Variant()}, {"UBEZPIECZYCIEL", Variant(1001)}});
         db.Pacjent({{"PESEL", Variant()}}, 1001);
         return BledyStrony(TP1_Pacjent(db.Context(), db.PacjentDataSet(), nullptr, nullptr));
     },
     "Brak Pesel/paszport/dowód/prawo jazdy/zaświadczenie opiekuna"},
    {"a guardian's passport without a country",
     [](P1PartiesDatabase& db) {
         // The guardian's passport text has no spaces around its slash while the patient's has
         // them, so the two messages cannot share one constant.
         db.Pacjent({{"PESEL", Variant()}, {"UBEZPIECZYCIEL", Variant(1001)}});
         db.Pacjent({{"PESEL", Variant()}, {"TYPDOWODU", T("2")}, {"DOWOD", T("P 77")}}, 1001);
         return BledyStrony(TP1_Pacjent(db.Context(), db.PacjentDataSet(), nullptr, nullptr));
     },
     "Brak/błedny kod państwa dla paszportu/id. koordynacji opiekuna"},
    {"a newborn whose guardian has no identifier either",
     [](P1PartiesDatabase& db) {
         // The firm row is needed here because PatientRole takes a firm. The loader's own message
         // is not asked for: the patient is built without raising and the refusal comes from the
         // role.
         db.Firma();
         db.Pacjent({{"PESEL", Variant()}, {"UBEZPIECZYCIEL", Variant(1001)}});
         db.Pacjent({{"PESEL", Variant()}}, 1001);
         TP1_Pacjent pacjent(db.Context(), db.PacjentDataSet(), nullptr, nullptr);
         return PatientRoleRaised(db, pacjent);
     },
     "Brak Pesel/dowod/prawo jazdy/paszport/koordynacja/zaświadczenie pacjenta oraz opiekuna"},
};

TEST(P1PartiesTexts, EveryMessageAndNamedTextIsExact)
{
    // The default wire values are set once, before any party is loaded, so that the texts do not
    // depend on values set elsewhere in the same process.
    SetP1Wire(P1WireValues());
    for (const TextCase& c : kTexts) {
        SCOPED_TRACE(c.name);
        // A new database for each case keeps the changed rows and parameters of one case out of
        // the next.
        P1PartiesDatabase db;
        EXPECT_EQ(c.text(db), c.expected);
    }
}

TEST(P1PartiesRules, APassportOfAnUnknownCountryGivesNoIdentifierAndNoGuardianIsLookedFor)
{
    P1PartiesDatabase db;
    db.Firma();
    db.Pacjent({{"PESEL", Variant()}, {"TYPDOWODU", T("2")}, {"DOWOD", T("X 1")}, {"ADRPANSTWO", T("FR")},
                {"UBEZPIECZYCIEL", Variant(1001)}});
    // The guardian's row is left as it is in the base, with a PESEL. The empty OpIdent below
    // therefore means he was not read, not that he had nothing to give.
    db.Pacjent({}, 1001);
    TP1_Pacjent pacjent(db.Context(), db.PacjentDataSet(), nullptr, nullptr);
    // The kind and the number are kept although the country is unknown, and the number loses its
    // space, "X 1" becoming "X1". Only the root stays empty, as it depends on the country.
    EXPECT_EQ(pacjent.TypIdent(), "2");
    EXPECT_EQ(pacjent.Ident(), "X1");
    EXPECT_EQ(pacjent.TypIdentOpis(), "PASZPORT");
    EXPECT_EQ(pacjent.Root(), "");
    EXPECT_EQ(pacjent.OpIdent(), "") << "the patient has a document: no guardian is read";
    EXPECT_EQ(pacjent.TekstBledow(), "Brak/błedny kod państwa dla paszportu / id. koordynacji pacjenta");
    // Without a root the passport does not count as an identifier, and no guardian was read to
    // stand in, so the role is refused with the text for a patient who has nothing.
    EXPECT_EQ(PatientRoleRaised(db, pacjent),
              "Brak Pesel/dowod/prawo jazdy/paszport/koordynacja/zaświadczenie pacjenta oraz opiekuna");
}

TEST(P1PartiesRules, TheHeaderGivesThePayerAndTheEntitlementAndTheMemoTheCard)
{
    // ubezp is the payer expected and uprDod the additional entitlement. withHeader false passes a
    // null header, which is not the same as a header with empty fields.
    struct Case {
        const char* name;
        const char* headerKasa;
        const char* headerUprawnienia;
        const char* patientKasa;
        bool withHeader;
        const char* ubezp;
        const char* uprDod;
    };
    // The payer is taken from the header, then from the patient's branch, then "X": header "15"
    // wins over "07", an empty header field falls back to "07", and with both empty the result is
    // "X". An entitlement "X" in the header counts as none, and " IB " is trimmed to "IB".
    const Case cases[] = {
        {"header payer and entitlement X", "15", "X", "07", true, "15", ""},
        {"header entitlement kept trimmed", "", " IB ", "07", true, "07", "IB"},
        {"no header: the patient's branch", "", "", "07", false, "07", ""},
        {"no branch anywhere", "", "", "", true, "X", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        P1PartiesDatabase db;
        db.Pacjent({{"KASACHORYCH", T(c.patientKasa)}});
        // The header is built by hand in the order a dataset needs: fields, CreateDataSet, Append,
        // values, Post. The entitlement field is 5 wide, so " IB " fits with its spaces and the
        // trimming is left to the patient's loader.
        TQelClientDataSet header;
        header.AddField("KASACHORYCH", TFieldType::ftString, 2);
        header.AddField("UPRAWNIENIA", TFieldType::ftString, 5);
        header.CreateDataSet();
        header.Append();
        header.FieldByName("KASACHORYCH").SetAsString(c.headerKasa);
        header.FieldByName("UPRAWNIENIA").SetAsString(c.headerUprawnienia);
        header.Post();
        TQelClientDataSet memo;
        memo.AddField("Legitymacja", TFieldType::ftString, 30);
        memo.CreateDataSet();
        memo.Append();
        memo.FieldByName("Legitymacja").SetAsString("LEG/12");
        memo.Post();
        // The memo is passed in every case and the header only when the case asks for it, so the
        // card number is shown not to depend on the header.
        TP1_Pacjent pacjent(db.Context(), db.PacjentDataSet(), &memo, c.withHeader ? &header : nullptr);
        EXPECT_EQ(pacjent.Ubezp(), c.ubezp);
        EXPECT_EQ(pacjent.UprDod(), c.uprDod);
        EXPECT_EQ(pacjent.NrLeg(), "LEG/12");
        EXPECT_FALSE(pacjent.SaBledy()) << pacjent.TekstBledow();
    }
}

TEST(P1PartiesRules, StreetPrefixesCompareTheFirstWordWhole)
{
    struct Case {
        const char* street;
        const char* expected;
    };
    // The first word ends at a space or a dot, so "ul.Długa" is split without a space, while
    // "Placowa 5" keeps its name because "Placowa" as a whole is no prefix. Letter case does not
    // matter, a street without a known prefix gets "ul.", and an empty one stays empty.
    const Case cases[] = {
        {"Ulica Długa", "ul. Długa"},   {"UL. Długa", "ul. Długa"},       {"ul.Długa", "ul. Długa"},
        {"u. Długa", "ul. Długa"},      {"Pl. Wolności", "pl. Wolności"}, {"PLAC Zbawiciela", "pl. Zbawiciela"},
        {"p.Skargi", "pl. Skargi"},     {"Długa", "ul. Długa"},           {"Aleje Jerozolimskie", "ul. Aleje Jerozolimskie"},
        {"L. Waryńskiego", "ul. L. Waryńskiego"},                         {"Placowa 5", "ul. Placowa 5"},
        {"  Krótka ", "ul. Krótka"},    {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TP1_Firma::UlicaZPrzedrostkiem(c.street), c.expected) << c.street;
}

TEST(P1PartiesRules, TheFirmsP1DataComeWithTheirOwnStreetPrefix)
{
    struct Case {
        const char* prefixLine;   // the P1_Ul_Pl line, "" none
        const char* street;
        const char* expected;
    };
    // Without the P1_Ul_Pl line the prefix is "ul.", with "pl." it is that text, and "-" means no
    // prefix at all. An empty street gets none even by default.
    const Case cases[] = {
        {"", "Nowa", "ul. Nowa"},
        {"P1_Ul_Pl=pl.\n", "Nowa", "pl. Nowa"},
        {"P1_Ul_Pl=-\n", "Aleje Jerozolimskie", "Aleje Jerozolimskie"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        P1PartiesDatabase db;
        // DANE holds settings text with one value per line. prefixLine brings its own line break
        // and is empty when the line is left out, whereas the street gets its break here.
        db.Firma({{"DANE", Variant(std::string("[P1]\nP1_nazwa=Gabinet\nP1_tel=601202303\nP1_KodPoczt=00-952\n"
                                               "P1_miejscowosc=Kraków\nP1_ulica=") +
                                   c.street + "\n" + c.prefixLine + "P1_dom=1\nP1_lokal=2\n")}});
        TP1_Firma firma(db.Context());
        EXPECT_EQ(firma.Ulica(), c.expected);
        EXPECT_EQ(firma.Nazwa() + "|" + firma.Telefon() + "|" + firma.KodPoczt() + "|" + firma.Miejscowosc() + "|" +
                      firma.Dom() + "|" + firma.Lokal(),
                  "Gabinet|601202303|00-952|Kraków|1|2");
        EXPECT_FALSE(firma.SaBledy()) << firma.TekstBledow();
    }
}

TEST(P1PartiesRules, AnEmptyAddressIsUnknownAndTheUnitsCodesReplaceItsShortIdentifier)
{
    P1PartiesDatabase db;
    // All three parts are removed together. Then the address is written as an empty element with
    // nullFlavor "UNK" and nothing is raised, unlike the address that lacks only its house number.
    db.Firma({{"ADRKODPOCZTOWY", Variant()}, {"ADRMIEJSCOWOSC", Variant()}, {"ADRDOM", Variant()}});
    db.Zaklad({{"JEDNOSTKA", Variant()}, {"NRJEDNOSTKI", Variant()}});
    const P1Context c = db.Context();
    TP1_Firma firma(c);
    P1Document doc;
    const P1Node addr = firma.Adress(doc.CreateDocumentElement("x"));
    EXPECT_EQ(addr.Attribute("nullFlavor"), "UNK");
    EXPECT_TRUE(addr.ChildElements().empty());

    TP1_zaklad zaklad(c, firma);
    // With no codes in the row the unit's code falls back to "00", and the long identifier is the
    // firm's number, a dash and that code.
    EXPECT_EQ(zaklad.Id_miejscepracy_V(), "00");
    EXPECT_EQ(zaklad.Id_miejscepracy_ext(), "000000012345-00");
    struct Case {
        const char* codes;
        const char* root;
        const char* extension;
    };
    // The text before "|" is the unit's code and the text after it the cell's. "05|" gives "05"
    // under the unit's root, and "05|012" gives "012" under the cell's root, so the cell's code
    // goes first when there is one. Empty codes leave "00".
    const Case cases[] = {
        {"|", "2.16.840.1.113883.3.4424.2.3.2", "00"},
        {"", "2.16.840.1.113883.3.4424.2.3.2", "00"},
        {"05|", "2.16.840.1.113883.3.4424.2.3.2", "05"},
        {"05|012", "2.16.840.1.113883.3.4424.2.3.3", "012"},
    };
    // One unit object goes through all the cases, each starting from what the last call left. The
    // two empty pairs therefore stand first, while the identifier is still the one loaded from the
    // rows.
    for (const Case& k : cases) {
        zaklad.KodyZakladu(k.codes, firma);
        EXPECT_EQ(zaklad.Id_miejscepracy_root_skr(), k.root) << k.codes;
        EXPECT_EQ(zaklad.Id_miejscepracy_ext_skr(), k.extension) << k.codes;
    }
}

TEST(P1PartiesRules, APracticeKeepsItsShortIdentifierAndUsesTheDefaultCell)
{
    P1PartiesDatabase db;
    db.Firma({{"TYP_SWD", T("PR")}});
    db.Zaklad({{"NRJEDNOSTKI", Variant()}});
    TP1_Firma firma(db.Context());
    TP1_zaklad zaklad(db.Context(), firma);
    // A practice has another root for its short identifier, and a null NRJEDNOSTKI gives the
    // default "001" in place of "00".
    EXPECT_EQ(zaklad.Id_miejscepracy_root_skr(), "2.16.840.1.113883.3.4424.2.4.71.1");
    EXPECT_EQ(zaklad.Id_miejscepracy_ext_skr(), "001");
    // The same codes that give "012" for a unit that is not a practice leave a practice's
    // identifier as it was.
    zaklad.KodyZakladu("05|012", firma);
    EXPECT_EQ(zaklad.Id_miejscepracy_ext_skr(), "001");
}

TEST(P1PartiesRules, TheReimbursementBlockByPaymentBranchAndContract)
{
    struct Case {
        const char* name;
        const char* kch;
        bool fullPayment;
        const char* unitContract;
        const char* firmCode;
        bool block;
        // The contract's id: attributes in order as written.
        std::vector<std::string> id;
    };
    const std::string root = "2.16.840.1.113883.3.4424.8.6.1.7";
    // The block needs a branch and no full payment. Its id is the unit's contract, "0710/2021",
    // else the firm's code, "071/123456", else nullFlavor "NA". The one-digit branch "7" is enough
    // for a block as well.
    const Case cases[] = {
        {"the unit's contract", "07", false, "0710/2021", "071/123456", true, {"root=" + root, "extension=0710/2021"}},
        {"the firm's code without a unit contract", "7", false, "", "071/123456", true,
         {"root=" + root, "extension=071/123456"}},
        {"neither", "07", false, "", "", true, {"nullFlavor=NA"}},
        {"full payment", "07", true, "0710/2021", "071/123456", false, {}},
        {"no branch", "", false, "0710/2021", "071/123456", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        P1PartiesDatabase db;
        // The branch comes from the parameters, so it is set before the firm and the unit are
        // loaded.
        db.variables.SetParamText(std::string("[Domyslne]\nKCh=") + c.kch + "\n");
        db.Firma({{"KOD_SWIADCZ", T(c.firmCode)}});
        db.Zaklad({{"UMOWA", T(c.unitContract)}});
        TP1_Firma firma(db.Context());
        TP1_zaklad zaklad(db.Context(), firma);
        P1Document doc;
        TP1_ClinicalDocument start(doc, "1.3.1");
        P1Node assigned = start.ClinicalDocument().AddChild("assignedAuthor");
        const P1Node block = firma.boundedBy(assigned, &zaklad, c.fullPayment);
        // Without a block the returned node is empty and the parent must be left untouched,
        // without even the xsi:type. The continue keeps the empty node from the path lookup below.
        if (!c.block) {
            EXPECT_FALSE(block);
            EXPECT_FALSE(assigned.HasAttribute("xsi:type"));
            EXPECT_TRUE(assigned.ChildElements().empty());
            continue;
        }
        ASSERT_TRUE(block);
        EXPECT_EQ(assigned.Attribute("xsi:type"), "extPL:AssignedAuthor");
        const P1Node id = WezelWgSciezki(block, "extPL:reimbursementRelatedContract.extPL:id");
        std::vector<std::string> attributes;
        // The attributes are walked in libxml2's own list, which keeps the order they were added
        // in; reading them by name would check the values but not the order.
        for (xmlAttr* a = id.Handle()->properties; a; a = a->next)
            attributes.push_back(std::string(reinterpret_cast<const char*>(a->name)) + "=" +
                                 id.Attribute(reinterpret_cast<const char*>(a->name)));
        EXPECT_EQ(attributes, c.id);
    }
}

TEST(P1PartiesRules, TheLoggedInUserIsTakenForKeyZeroWithHisGroup)
{
    P1PartiesDatabase db;
    // The row says group "L" and has no work phone, so the group and the phone checked below must
    // come from elsewhere.
    db.Osoba({{"GRUPA", T("L")}, {"SLBTELEFON", Variant()}, {"ADRTELEFON", T("0 22 111 22 33")}});
    P1Context c = db.Context();
    c.UserGroup = "P";
    TP1_LekarzPiel p(c);
    p.PobierzDane(0, "L", false);
    // Key 0 is replaced by the context's user, person 100. The group "P" of the context then wins
    // over both the row's and the requested "L".
    EXPECT_EQ(p.Klucz(), 100);
    EXPECT_EQ(p.Kod(), "PIEL") << "the user's group, not the one asked for";
    // "0 22 111 22 33" loses its spaces and its leading zero, which leaves nine digits.
    EXPECT_EQ(p.Telefon(), "221112233") << "the address phone when the work phone is empty";
    EXPECT_EQ(p.Id_uzytkownika_root(), "2.16.840.1.113883.3.4424.1.6.3");
}

} // namespace
