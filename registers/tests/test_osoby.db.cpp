// Persons on a database made by the updater's scripts: new persons and the
// checks before save and delete, the search, staff links, remembered
// folders, the certificate password, PPK declarations, the person as of a
// date and the disability history.
#include "dOsoby.h"

#include "QelCodePages.h"
#include "QelEncoding.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "QelSecret.h"
#include "QelUserInteraction.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace qel;
using qel::test::TempDatabase;

namespace {

constexpr const char* kPeselM = "44051401359";   // man, born 1944-05-14
constexpr const char* kPeselK = "02070803628";   // woman, born 2002-07-08
constexpr const char* kLicence = "5425740";      // well-formed licence number

SecretKey TestKey(unsigned char seed)
{
    std::array<unsigned char, 32> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(seed + i * 7);
    return SecretKey(bytes);
}

class Osoby : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        Answer({});
    }
    void TearDown() override { SetUserInteraction(previous_); }

    // The user's answers to the questions asked, in order; No afterwards.
    ScriptedInteraction& Answer(std::vector<bool> answers)
    {
        auto interaction = std::make_shared<ScriptedInteraction>(std::move(answers), false);
        auto old = SetUserInteraction(interaction);
        if (!previous_)
            previous_ = old;
        interaction_ = interaction;
        return *interaction;
    }

    std::int64_t Count(const std::string& sql, const std::vector<Variant>& params = {})
    {
        return Value(sql, params).AsInteger();
    }

    // A new person with the fields given, saved; returns the key.
    std::int64_t NewPerson(TdmOsoby& dm, const std::vector<std::pair<const char*, const char*>>& fields)
    {
        dm.OsobyOtworz(0);
        for (const auto& [name, value] : fields)
            dm.Osoby.FieldByName(name).SetAsString(value);
        dm.OsobyZapisz();
        return dm.KluczOsoby();
    }
    static std::vector<std::string> Surnames(TQelClientDataSet& ds)
    {
        std::vector<std::string> out;
        for (ds.First(); !ds.Eof(); ds.Next())
            out.push_back(ds.FieldByName("NAZWISKO").AsString());
        return out;
    }

    std::shared_ptr<UserInteraction> previous_;
    std::shared_ptr<ScriptedInteraction> interaction_;
};

TEST_F(Osoby, NewPersonFillsSexAndBirthDateAndSaves)
{
    TdmOsoby dm(*system_);
    const std::int64_t klucz = NewPerson(dm, {{"NAZWISKO", "  Kowalski "}, {"IMIE", "Jan"}, {"PESEL", kPeselM}});
    EXPECT_GT(klucz, 1);
    EXPECT_EQ(dm.LastState(), TDataSetState::dsInsert);
    EXPECT_EQ(Value("SELECT NAZWISKO FROM OSOBY WHERE KLUCZ = ?", {Variant(klucz)}).AsString(), "Kowalski");
    EXPECT_EQ(Value("SELECT PLEC FROM OSOBY WHERE KLUCZ = ?", {Variant(klucz)}).AsString(), "M");
    EXPECT_EQ(Value("SELECT DATAURODZENIA FROM OSOBY WHERE KLUCZ = ?", {Variant(klucz)}).AsDateTime(),
              EncodeDate(1944, 5, 14));
    EXPECT_TRUE(interaction_->questions.empty());

    dm.OsobyOtworz(klucz);
    EXPECT_EQ(dm.Osoby.FieldByName("NazwImie").AsString(), "Kowalski Jan");
    EXPECT_EQ(dm.Osoby.FieldByName("PoprawnyPesel").AsString(), "");
    EXPECT_EQ(dm.Osoby.FieldByName("OpisUrodzenia").AsString(), "1944-05-14");
    // A second new person gets a key of its own.
    const std::int64_t druga = NewPerson(dm, {{"NAZWISKO", "Nowak"}, {"IMIE", "Ewa"}, {"PESEL", kPeselK}});
    EXPECT_NE(druga, klucz);
}

TEST_F(Osoby, ChecksBeforeSave)
{
    Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, PLEC, NUMER, SYMBOL, TYPDOWODU, DOWOD) "
         "VALUES (500, 'Inny', 'Adam', 'M', 'N-1', '6781234', 'D', 'ABC123456')");
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> fields;
        std::vector<bool> answers;
        const char* message;   // empty: saved; "-": stopped silently
    };
    const std::vector<Case> cases = {
        {"no surname", {{"IMIE", "Jan"}, {"PLEC", "M"}, {"NUMER", "1"}}, {}, "Brak nazwiska/imienia lub płci"},
        {"no first name", {{"NAZWISKO", "A"}, {"PLEC", "M"}, {"NUMER", "1"}}, {}, "Brak nazwiska/imienia lub płci"},
        {"no sex", {{"NAZWISKO", "A"}, {"IMIE", "Jan"}, {"PLEC", ""}, {"NUMER", "1"}}, {}, "Brak nazwiska/imienia lub płci"},
        {"a kind lifts name and sex", {{"NAZWISKO", "Firma"}, {"TYP", "F"}, {"NUMER", "2"}}, {}, ""},
        {"a kind keeps the surname", {{"TYP", "F"}, {"NUMER", "3"}}, {}, "Brak nazwiska/imienia lub płci"},
        {"nothing identifies, No", {{"NAZWISKO", "A"}, {"IMIE", "Jan"}, {"PLEC", "M"}}, {false}, "-"},
        {"nothing identifies, Yes", {{"NAZWISKO", "B"}, {"IMIE", "Jan"}, {"PLEC", "M"}}, {true}, ""},
        {"document without its kind", {{"NAZWISKO", "C"}, {"IMIE", "Jan"}, {"PLEC", "M"}, {"DOWOD", "XYZ"}},
         {true}, "Brak typu dokumentu tożsamości"},
        {"physician without licence, No", {{"NAZWISKO", "D"}, {"IMIE", "Jan"}, {"PLEC", "M"}, {"GRUPA", "L"},
         {"NUMER", "4"}}, {false}, "-"},
        {"physician with a bad licence", {{"NAZWISKO", "E"}, {"IMIE", "Jan"}, {"PLEC", "M"}, {"GRUPA", "L"},
         {"SYMBOL", "1425740"}}, {}, "Błedna postać prawa wykonywania zawodu lekarza"},
        {"physician with a licence", {{"NAZWISKO", "F"}, {"IMIE", "Jan"}, {"PLEC", "M"}, {"GRUPA", "L"},
         {"SYMBOL", kLicence}}, {}, ""},
        {"PESEL of another", {{"NAZWISKO", "G"}, {"IMIE", "Jan"}, {"PESEL", kPeselM}}, {}, ""},
        {"same PESEL again", {{"NAZWISKO", "H"}, {"IMIE", "Jan"}, {"PESEL", kPeselM}}, {},
         "Istnieje już Pesel : 44051401359"},
        {"number of another", {{"NAZWISKO", "I"}, {"IMIE", "Jan"}, {"PLEC", "M"}, {"NUMER", "N-1"}}, {},
         "Istnieje już numer : N-1"},
        {"symbol of another", {{"NAZWISKO", "J"}, {"IMIE", "Jan"}, {"PLEC", "M"}, {"SYMBOL", "6781234"}}, {},
         "Istnieje już symbol (nr prawa wyk.zawodu) : 6781234"},
        {"document of another", {{"NAZWISKO", "K"}, {"IMIE", "Jan"}, {"PLEC", "M"}, {"TYPDOWODU", "D"},
         {"DOWOD", " ABC123456 "}}, {}, "Istnieje już dokument tożsamości : ABC123456"},
        {"same number, other kind", {{"NAZWISKO", "L"}, {"IMIE", "Jan"}, {"PLEC", "M"}, {"TYPDOWODU", "P"},
         {"DOWOD", "ABC123456"}}, {}, ""},
    };
    TdmOsoby dm(*system_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Answer(c.answers);
        const std::int64_t before = Count("SELECT COUNT(*) FROM OSOBY");
        dm.OsobyOtworz(0);
        for (const auto& [name, value] : c.fields)
            dm.Osoby.FieldByName(name).SetAsString(value);
        const std::string expected = c.message;
        try {
            dm.OsobyZapisz();
            EXPECT_EQ(expected, "") << "saved";
        } catch (const SilentAbort&) {
            EXPECT_EQ(expected, "-");
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), expected);
        }
        EXPECT_EQ(Count("SELECT COUNT(*) FROM OSOBY"), before + (expected.empty() ? 1 : 0));
        if (!expected.empty()) {
            EXPECT_EQ(dm.Osoby.State(), TDataSetState::dsInsert);
        }
        EXPECT_EQ(interaction_->questions.size(), c.answers.size());
        dm.OsobyAnuluj();
    }
}

TEST_F(Osoby, TheAdministratorIsSavedWithoutChecks)
{
    TdmOsoby dm(*system_);
    dm.OsobyOtworz(1);
    dm.Osoby.Edit();
    dm.Osoby.FieldByName("NAZWISKO").SetAsString("");
    dm.Osoby.FieldByName("DOWOD").SetAsString("X1");
    dm.OsobyZapisz();
    EXPECT_TRUE(interaction_->questions.empty());
    EXPECT_EQ(Value("SELECT DOWOD FROM OSOBY WHERE KLUCZ = 1").AsString(), "X1");
}

TEST_F(Osoby, ExistingPesel)
{
    TdmOsoby dm(*system_);
    const std::int64_t istniejaca = NewPerson(dm, {{"NAZWISKO", "Kowalski"}, {"IMIE", "Jan"}, {"PESEL", kPeselM}});
    dm.PobraniePeselSymbol = true;

    // Yes: the existing person is shown instead and nothing is inserted.
    Answer({true});
    dm.OsobyOtworz(0);
    dm.Osoby.FieldByName("NAZWISKO").SetAsString("Kowalsky");
    dm.Osoby.FieldByName("IMIE").SetAsString("Jan");
    dm.Osoby.FieldByName("PESEL").SetAsString(kPeselM);
    EXPECT_THROW(dm.OsobyZapisz(), SilentAbort);
    ASSERT_EQ(interaction_->questions.size(), 1u);
    EXPECT_EQ(interaction_->questions[0], std::string("Istnieje już osoba o podanym PESEL") + kMessageLineBreak +
                                              "Czy pobrać jej dane ?");
    EXPECT_EQ(dm.Osoby.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(dm.KluczOsoby(), istniejaca);
    EXPECT_EQ(dm.Osoby.FieldByName("NAZWISKO").AsString(), "Kowalski");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM OSOBY"), 2);

    // No: the post goes on and the data test refuses the duplicate.
    Answer({false});
    dm.OsobyOtworz(0);
    dm.Osoby.FieldByName("NAZWISKO").SetAsString("Kowalsky");
    dm.Osoby.FieldByName("IMIE").SetAsString("Jan");
    dm.Osoby.FieldByName("PESEL").SetAsString(kPeselM);
    try {
        dm.OsobyZapisz();
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), std::string("Istnieje już Pesel : ") + kPeselM);
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM OSOBY"), 2);
}

TEST_F(Osoby, DeletionRefusals)
{
    TdmOsoby dm(*system_);
    const std::int64_t klucz = NewPerson(dm, {{"NAZWISKO", "Kowalski"}, {"IMIE", "Jan"}, {"PESEL", kPeselM}});
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA) VALUES (7, 'Poradnia')");
    Exec("INSERT INTO PRACOWNICY (OSOBA, GDZIE, TYP) VALUES (?, 7, 'Z')", {Variant(klucz)});
    Exec("INSERT INTO DOKUMENTY_KADROWE (RODZAJ, KLUCZ, WERSJA, OSOBA, DATA) VALUES ('OSB', 1, 1, ?, "
         "'2020-01-01')",
         {Variant(klucz)});
    Exec("INSERT INTO DOKUMENTY_KADROWE (RODZAJ, KLUCZ, WERSJA, OSOBA, DATA) VALUES ('UMO', 2, 1, ?, "
         "'2020-01-01')",
         {Variant(klucz)});
    const struct {
        const char* setup;
        const char* undo;
        const char* message;
    } cases[] = {
        {"UPDATE OSOBY SET CZYUZYTKOWNIK = 'T' WHERE KLUCZ = ?",
         "UPDATE OSOBY SET CZYUZYTKOWNIK = NULL WHERE KLUCZ = ?", "Osoba jest użytkownikiem systemu"},
        {"UPDATE OSOBY SET WPORTALU = 'T' WHERE KLUCZ = ?", "UPDATE OSOBY SET WPORTALU = NULL WHERE KLUCZ = ?",
         "Osoba jest podłaczona do portalu telemedycznego"},
        {"UPDATE ZAKLADY SET SZEF = ? WHERE KLUCZ = 7", "UPDATE ZAKLADY SET SZEF = NULL WHERE SZEF = ?",
         "Kowalski Jan jest kierownikiem jednostki organizacyjnej"},
        {"INSERT INTO DOKUMENTYKASYBANKU (KLUCZ, ZALICZKOBIORCA) VALUES (1, ?)",
         "DELETE FROM DOKUMENTYKASYBANKU WHERE ZALICZKOBIORCA = ?", "Kowalski Jan jest zaliczkobiorcą"},
    };
    for (const auto& c : cases) {
        Exec(c.setup, {Variant(klucz)});
        dm.OsobyOtworz(klucz);
        try {
            dm.OsobyUsun();
            ADD_FAILURE() << c.message;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        EXPECT_EQ(Count("SELECT COUNT(*) FROM OSOBY WHERE KLUCZ = ?", {Variant(klucz)}), 1);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM DOKUMENTY_KADROWE WHERE OSOBA = ?", {Variant(klucz)}), 2);
        Exec(c.undo, {Variant(klucz)});
    }
    dm.OsobyOtworz(klucz);
    dm.OsobyUsun();
    EXPECT_FALSE(dm.Osoby.Active());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM OSOBY WHERE KLUCZ = ?", {Variant(klucz)}), 0);
    // Its personal-data changes go too; other documents stay.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DOKUMENTY_KADROWE WHERE OSOBA = ?", {Variant(klucz)}), 1);
    // The unit's staff list no longer shows the person.
    dm.PracownicyOtworz(7);
    EXPECT_TRUE(dm.Pracownicy.IsEmpty());
}

TEST_F(Osoby, Search)
{
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA) VALUES (7, 'Poradnia')");
    const char* rows[] = {
        "2, 'Kowalski', 'Jan', 'Polna', NULL, 'L', 'T', 'T', '111'",
        "3, 'kowalska', 'Anna', NULL, 'Polna', 'P', NULL, NULL, '222'",
        "4, 'Nowak', 'Jan', 'Leśna', NULL, 'L', 'N', NULL, '333'",
        "5, 'KOWAL', 'Piotr', 'Leśna', NULL, NULL, '', NULL, '444'",
    };
    for (const char* row : rows)
        Exec(std::string("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, ADRULICA, MSZULICA, GRUPA, AKTYWNA, "
                         "CZYUZYTKOWNIK, NUMER) VALUES (") +
             row + ")");
    Exec("INSERT INTO PRACOWNICY (OSOBA, GDZIE, TYP) VALUES (4, 7, 'Z')");
    Exec("INSERT INTO PRACOWNICY (OSOBA, GDZIE, TYP) VALUES (5, 7, 'F')");
    TdmOsoby dm(*system_);

    struct Case {
        const char* what;
        std::vector<std::pair<const char*, Variant>> fields;
        std::vector<std::string> surnames;
    };
    const std::vector<Case> cases = {
        {"surname start in any letter case", {{"NazwiskoImie", "kowal"}}, {"KOWAL", "Kowalski", "kowalska"}},
        {"surname and first name", {{"NazwiskoImie", "kowal  jan"}}, {"Kowalski"}},
        {"street of either address", {{"NazwiskoImie", "kowal a polna"}}, {"kowalska"}},
        {"other column", {{"Rodzaj", "numer"}, {"Pozostale", "33"}}, {"Nowak"}},
        {"users", {{"Uzytkownik", true}}, {"Kowalski"}},
        {"group", {{"Grupa", "L"}}, {"Kowalski", "Nowak"}},
        {"active", {{"Aktywna", "T"}, {"NazwiskoImie", "k"}}, {"KOWAL", "Kowalski", "kowalska"}},
        {"inactive", {{"Aktywna", "N"}}, {"Nowak"}},
        {"staff of a unit", {{"JestPracodawca", true}, {"TypPracodawcy", "Z"}, {"pracodawca", 7}}, {"Nowak"}},
        {"people of a firm", {{"JestPracodawca", true}, {"TypPracodawcy", "F"}, {"pracodawca", 7}}, {"KOWAL"}},
    };
    for (const Case& c : cases) {
        TQelOpenDataObject warunki;
        warunki.SetState("SZUKANIE");
        for (const auto& [name, value] : c.fields)
            warunki.FieldByName(name).SetValue(value);
        dm.OsobyOtworz(warunki);
        auto got = Surnames(dm.Osoby);
        std::erase(got, "SYSDBA");
        EXPECT_EQ(got, c.surnames) << c.what;
    }
    // Search lists skip the fields that cost a query per row; the same
    // person opened alone has them.
    Exec("UPDATE OSOBY SET MIEJSCEURODZ = 'Kraków' WHERE KLUCZ = 2");
    Exec("INSERT INTO DOKUMENTY_KADROWE (RODZAJ, KLUCZ, WERSJA, OSOBA, DATA) VALUES ('OSB', 1, 1, 2, '2024-03-01')");
    TQelOpenDataObject kowalski;
    kowalski.SetState("SZUKANIE");
    kowalski.FieldByName("NazwiskoImie").SetAsString("kowalski");
    dm.OsobyOtworz(kowalski);
    ASSERT_EQ(Surnames(dm.Osoby), (std::vector<std::string>{"Kowalski"}));
    EXPECT_EQ(dm.Osoby.FieldByName("NazwImie").AsString(), "Kowalski Jan");
    EXPECT_EQ(dm.Osoby.FieldByName("OpisUrodzenia").AsString(), "");
    EXPECT_FALSE(dm.Osoby.FieldByName("SaZmianyOsobowe").AsBoolean());
    dm.OsobyOtworz(2);
    EXPECT_EQ(dm.Osoby.FieldByName("OpisUrodzenia").AsString(), "Kraków");
    EXPECT_TRUE(dm.Osoby.FieldByName("SaZmianyOsobowe").AsBoolean());

    TQelOpenDataObject zle;
    zle.SetState("SZUKANIE");
    zle.FieldByName("Pozostale").SetAsString("x");
    for (const char* rodzaj : {"HASLO", "HCERT", "PRAWA", "NAZWISKO) STARTING WITH '' OR (1=1"}) {
        zle.FieldByName("Rodzaj").SetAsString(rodzaj);
        EXPECT_THROW(dm.OsobyOtworz(zle), Error) << rodzaj;
    }
    TQelOpenDataObject wstrzykniecie;
    wstrzykniecie.SetState("SZUKANIE");
    wstrzykniecie.FieldByName("NazwiskoImie").SetAsString("' OR ''='");
    dm.OsobyOtworz(wstrzykniecie);
    EXPECT_TRUE(dm.Osoby.IsEmpty());

    TQelOpenDataObject bezStanu;
    dm.OsobyWyczysc();
    dm.OsobyOtworz(bezStanu);
    EXPECT_FALSE(dm.Osoby.Active());
}

TEST_F(Osoby, StaffOfAUnit)
{
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA) VALUES (7, 'Poradnia')");
    Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (2, 'Zieliński', 'Jan')");
    Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (3, 'Adamska', 'Ewa')");
    TdmOsoby dm(*system_);
    dm.PracownicyOtworz(7);
    EXPECT_TRUE(dm.Pracownicy.IsEmpty());
    dm.PracownicyDolacz(2);
    dm.PracownicyDolacz(3);
    dm.PracownicyDolacz(2);   // already listed: no second link
    EXPECT_EQ(test::ErrorMessage([&] { dm.PracownicyDolaczNowego(2); }), "Osoba jest już w liście pracowników");
    EXPECT_EQ(Surnames(dm.Pracownicy), (std::vector<std::string>{"Adamska", "Zieliński"}));
    EXPECT_EQ(dm.Pracownicy.FieldByName("TypPracownika").AsString(), "Z");
    EXPECT_EQ(dm.Pracownicy.FieldByName("GDZIE").AsInteger(), 7);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PRACOWNICY"), 2);
    dm.PracownicyOdlacz(2);
    EXPECT_EQ(Surnames(dm.Pracownicy), (std::vector<std::string>{"Adamska"}));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PRACOWNICY"), 1);
}

TEST_F(Osoby, FoldersAreRememberedPerComputer)
{
    Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, PRAWA) VALUES (2, 'Nowak', 'Jan', ?)",
         {Variant("[Ogolne]\r\nTylkoWlasniPacjenci=T\r\n")});
    TdmOsoby dm(*system_);
    dm.ComputerName = "PC1";
    dm.OsobyOtworz(2);
    EXPECT_EQ(dm.PobierzKatalog("Eksport"), "");
    dm.ZapiszKatalog("Eksport", "/home/jan/eksport");
    dm.ZapiszKatalog("Import", "/home/jan/import");
    dm.ZapiszKatalog("Eksport", "/tmp/e");
    EXPECT_EQ(dm.Osoby.State(), TDataSetState::dsBrowse);
    EXPECT_FALSE(dm.ZmianaHasla);

    TdmOsoby other(*system_);
    other.ComputerName = "PC2";
    other.OsobyOtworz(2);
    EXPECT_EQ(other.PobierzKatalog("Eksport"), "");
    other.ComputerName = "PC1";
    EXPECT_EQ(other.PobierzKatalog("Eksport"), "/tmp/e");
    EXPECT_EQ(other.PobierzKatalog("Import"), "/home/jan/import");
    // The rights fields show the same lines.
    EXPECT_EQ(other.OsobyPrawaMemo.FieldByName("Katalogi").AsString(),
              "PC1|Import=/home/jan/import\nPC1|Eksport=/tmp/e");
    EXPECT_TRUE(other.OsobyPrawaMemo.FieldByName("TylkoWlasniPacjenci").AsBoolean());
    // The rest of the rights text is kept.
    const TQelParamList prawa(Value("SELECT PRAWA FROM OSOBY WHERE KLUCZ = 2").AsString());
    EXPECT_TRUE(prawa.ReadAsBoolean("Ogolne", "TylkoWlasniPacjenci"));

    // The folder already stored: the person is neither edited nor saved.
    Exec("UPDATE OSOBY SET NAZWISKO = 'Zmienione' WHERE KLUCZ = 2");
    dm.ZapiszKatalog("Eksport", "/tmp/e");
    dm.ZapiszKatalog("Eksport", "");
    EXPECT_EQ(dm.Osoby.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(Value("SELECT NAZWISKO FROM OSOBY WHERE KLUCZ = 2").AsString(), "Zmienione");
}

TEST_F(Osoby, CertificatePasswordIsStoredProtected)
{
    Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, PLEC, NUMER, CERT) "
         "VALUES (2, 'Nowak', 'Jan', 'M', '1', 'CERTYFIKAT')");
    const SecretKey key = TestKey(3);
    TdmOsoby dm(*system_, key);
    dm.OsobyOtworz(2);
    dm.ZapiszHCert("Tajne#Hasło1");
    dm.OsobyZapisz();
    const std::string stored = Value("SELECT HCERT FROM OSOBY WHERE KLUCZ = 2").AsString();
    EXPECT_TRUE(IsProtectedSecret(stored)) << stored;
    EXPECT_EQ(stored.find("Tajne"), std::string::npos);

    // The change history of the person never holds the password or the certificate.
    dm.OsobyOtworz(2);
    const std::string history = HistoryData("OSOBY", dm.Osoby, dm.Osoby.HistoryExcludedFields);
    EXPECT_NE(history.find("Nowak"), std::string::npos) << history;
    for (const char* hidden : {"HCERT", "ENC1:", "CERTYFIKAT", "HASLO"})
        EXPECT_EQ(history.find(hidden), std::string::npos) << hidden;

    const CertyfikatOsoby cert = PobierzCertyfikatOsoby(*system_, key, 2);
    EXPECT_EQ(cert.Certyfikat, "CERTYFIKAT");
    EXPECT_EQ(cert.Haslo, "Tajne#Hasło1");
    // Another installation's key, or the value moved to another person's
    // column name, does not reveal it.
    EXPECT_THROW(PobierzCertyfikatOsoby(*system_, TestKey(9), 2), Error);
    EXPECT_THROW(RevealSecret(stored, "OSOBY.HASLO", key), Error);
    // Without a key the password can be neither written nor read.
    TdmOsoby noKey(*system_);
    noKey.OsobyOtworz(2);
    EXPECT_THROW(noKey.ZapiszHCert("x"), Error);
    EXPECT_THROW(noKey.OdczytajHCert(), Error);
    noKey.OsobyAnuluj();

    // An empty password clears it.
    dm.OsobyOtworz(2);
    dm.ZapiszHCert("");
    dm.OsobyZapisz();
    EXPECT_TRUE(Value("SELECT HCERT FROM OSOBY WHERE KLUCZ = 2").IsNull());
    EXPECT_EQ(PobierzCertyfikatOsoby(*system_, key, 2).Haslo, "");
}

// The certificate file holds a private key: it is stored protected; an older
// value written in clear is read as it is and protected at the next save.
TEST_F(Osoby, CertificateIsStoredProtectedAndAnOlderClearOneStillRead)
{
    const std::string pkcs12("0\x82\x01\x00PKCS12\x00bajty", 16);
    Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, PLEC, NUMER, CERT) "
         "VALUES (2, 'Nowak', 'Jan', 'M', '1', '-----BEGIN PRIVATE KEY-----')");
    const SecretKey key = TestKey(3);
    EXPECT_EQ(PobierzCertyfikatOsoby(*system_, key, 2).Certyfikat, "-----BEGIN PRIVATE KEY-----");
    TdmOsoby dm(*system_, key);
    dm.OsobyOtworz(2);
    dm.ZapiszCert(pkcs12);
    dm.OsobyZapisz();
    const std::string stored = Value("SELECT CERT FROM OSOBY WHERE KLUCZ = 2").AsString();
    EXPECT_TRUE(IsProtectedSecret(stored)) << stored;
    EXPECT_EQ(stored.find("PKCS12"), std::string::npos);
    EXPECT_EQ(PobierzCertyfikatOsoby(*system_, key, 2).Certyfikat, pkcs12);
    EXPECT_THROW(PobierzCertyfikatOsoby(*system_, TestKey(9), 2), Error);
    dm.OsobyOtworz(2);
    dm.ZapiszCert("");
    dm.OsobyZapisz();
    EXPECT_TRUE(Value("SELECT CERT FROM OSOBY WHERE KLUCZ = 2").IsNull());
}

TEST(PpkSequence, WhichKindMayFollowWhich)
{
    const struct {
        const char* previous;
        const char* typ;
        const char* refusal;
    } cases[] = {
        {"", "R", ""},
        {"", "Y", "Pierwsza deklaracja musi być rejestracją"},
        {"", "Z", "Pierwsza deklaracja musi być rejestracją"},
        {"", "", "Brak typu deklaracji"},
        {"R", "R", "Rejestracja może wystąpić tylko jeden raz"},
        {"Z", "R", "Rejestracja może wystąpić tylko jeden raz"},
        {"R", "Z", ""},
        {"R", "Y", ""},
        {"Y", "Y", "Rezygnacja już jest zarejestrowana"},
        {"Z", "Y", ""},
        {"Y", "W", ""},
        {"Z", "W", "Wznowienie musi być poprzedzone rezygnacją"},
        {"R", "W", "Wznowienie musi być poprzedzone rezygnacją"},
        {"W", "W", "Wznowienie musi być poprzedzone rezygnacją"},
        {"W", "Y", ""},
        {"Y", "Z", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PpkSequenceRefusal(c.previous, c.typ), c.refusal) << c.previous << " -> " << c.typ;
}

TEST_F(Osoby, PpkVersions)
{
    Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (2, 'Nowak', 'Jan')");
    TdmOsoby dm(*system_);
    dm.OsobyOtworz(2);
    auto expectRefused = [&](const std::string& message) {
        try {
            dm.DeklaracjePPKZapisz();
            ADD_FAILURE() << message;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
        EXPECT_EQ(dm.Deklaracje_PPK.State(), TDataSetState::dsInsert);
    };

    dm.DeklaracjePPKAppend(2);
    EXPECT_EQ(dm.Deklaracje_PPK.FieldByName("WERSJA").AsInteger(), 1);
    EXPECT_EQ(dm.Deklaracje_PPK.FieldByName("TYP").AsString(), "R");
    dm.Deklaracje_PPK.FieldByName("TYP").SetAsString("Y");
    expectRefused("Pierwsza deklaracja musi być rejestracją");
    dm.Deklaracje_PPK.FieldByName("TYP").SetAsString("R");
    dm.Deklaracje_PPK.FieldByName("WAZNE_OD").SetAsDateTime(EncodeDate(2024, 1, 10));
    dm.Deklaracje_PPK.FieldByName("PROCENT_PRAC_DOD").SetAsFloat(1.5);
    dm.Deklaracje_PPK.FieldByName("PROCENT_FIRMA_DOD").SetAsFloat(-1);
    expectRefused("Procenty dodatkowe dla firmy nie mogą być ujemne");
    dm.Deklaracje_PPK.FieldByName("PROCENT_FIRMA_DOD").SetAsFloat(2);
    dm.DeklaracjePPKZapisz();

    // A change dated 17 March holds from 1 March and ends the registration.
    dm.DeklaracjePPKAppend(2);
    EXPECT_EQ(dm.Deklaracje_PPK.FieldByName("WERSJA").AsInteger(), 2);
    EXPECT_EQ(dm.Deklaracje_PPK.FieldByName("TYP").AsString(), "Z");
    EXPECT_DOUBLE_EQ(dm.Deklaracje_PPK.FieldByName("PROCENT_PRAC_DOD").AsFloat(), 1.5);
    EXPECT_DOUBLE_EQ(dm.Deklaracje_PPK.FieldByName("PROCENT_FIRMA_DOD").AsFloat(), 2);
    dm.Deklaracje_PPK.FieldByName("TYP").SetAsString("R");
    dm.Deklaracje_PPK.FieldByName("WAZNE_OD").SetAsDateTime(EncodeDate(2024, 3, 17));
    expectRefused("Rejestracja może wystąpić tylko jeden raz");
    dm.Deklaracje_PPK.FieldByName("TYP").SetAsString("W");
    dm.Deklaracje_PPK.FieldByName("WAZNE_OD").SetAsDateTime(EncodeDate(2024, 3, 17));
    expectRefused("Wznowienie musi być poprzedzone rezygnacją");
    dm.Deklaracje_PPK.FieldByName("TYP").SetAsString("Z");
    dm.Deklaracje_PPK.FieldByName("WAZNE_OD").SetAsDateTime(EncodeDate(2024, 1, 5));
    expectRefused("Data początku deklararacji wcześniejsza/równa od poprzedniej");
    dm.Deklaracje_PPK.FieldByName("WAZNE_OD").SetAsDateTime(EncodeDate(2024, 3, 17));
    dm.DeklaracjePPKZapisz();
    EXPECT_EQ(Value("SELECT WAZNE_OD FROM DEKLARACJE_PPK WHERE OSOBA = 2 AND WERSJA = 2").AsDateTime(),
              EncodeDate(2024, 3, 1));
    EXPECT_EQ(Value("SELECT WAZNE_DO FROM DEKLARACJE_PPK WHERE OSOBA = 2 AND WERSJA = 1").AsDateTime(),
              EncodeDate(2024, 2, 29));

    // A resignation ends itself and drops the percentages.
    dm.DeklaracjePPKAppend(2);
    dm.Deklaracje_PPK.FieldByName("TYP").SetAsString("Y");
    dm.Deklaracje_PPK.FieldByName("WAZNE_OD").SetAsDateTime(EncodeDate(2024, 5, 20));
    dm.DeklaracjePPKZapisz();
    EXPECT_EQ(Value("SELECT WAZNE_DO FROM DEKLARACJE_PPK WHERE OSOBA = 2 AND WERSJA = 3").AsDateTime(),
              EncodeDate(2024, 5, 1));
    EXPECT_DOUBLE_EQ(Value("SELECT PROCENT_FIRMA_DOD FROM DEKLARACJE_PPK WHERE OSOBA = 2 AND WERSJA = 3").AsFloat(),
                     0);
    dm.DeklaracjePPKAppend(2);
    dm.Deklaracje_PPK.FieldByName("TYP").SetAsString("Y");
    dm.Deklaracje_PPK.FieldByName("WAZNE_OD").SetAsDateTime(EncodeDate(2024, 7, 1));
    expectRefused("Rezygnacja już jest zarejestrowana");

    // A resumption keeps its exact date and leaves the resignation as it was.
    dm.Deklaracje_PPK.FieldByName("TYP").SetAsString("W");
    dm.Deklaracje_PPK.FieldByName("WAZNE_OD").SetAsDateTime(EncodeDate(2024, 7, 9));
    dm.DeklaracjePPKZapisz();
    EXPECT_EQ(Value("SELECT WAZNE_OD FROM DEKLARACJE_PPK WHERE OSOBA = 2 AND WERSJA = 4").AsDateTime(),
              EncodeDate(2024, 7, 9));
    EXPECT_EQ(Value("SELECT WAZNE_DO FROM DEKLARACJE_PPK WHERE OSOBA = 2 AND WERSJA = 3").AsDateTime(),
              EncodeDate(2024, 5, 1));

    // Deleting the March change opens the registration again.
    dm.DeklaracjePPKOtworz(2);
    ASSERT_TRUE(dm.Deklaracje_PPK.Locate("WERSJA", {Variant(2)}));
    dm.DeklaracjePPKUsun();
    EXPECT_TRUE(Value("SELECT WAZNE_DO FROM DEKLARACJE_PPK WHERE OSOBA = 2 AND WERSJA = 1").IsNull());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DEKLARACJE_PPK WHERE OSOBA = 2"), 3);
}

TEST_F(Osoby, PersonAsOfADate)
{
    Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, PESEL, NIP, ADRMIEJSCOWOSC, ADRULICA, ADRDOM, "
         "OBOWIAZEKPODATKOWY, GRAFIK) VALUES (2, 'Nowak', 'Anna', ?, '1234567890', 'Kraków', 'Długa', '5', "
         "'2', 3)",
         {Variant(kPeselK)});
    TdmOsoby dm(*system_);

    // No change after the date: the current record.
    dm.OsobaNaDzienOtworz(2, EncodeDate(2024, 6, 1));
    ASSERT_EQ(dm.OsobaNaDzien.RecordCount(), 1);
    EXPECT_EQ(dm.OsobaNaDzien.FieldByName("NAZWISKO").AsString(), "Nowak");
    EXPECT_EQ(dm.OsobaNaDzien.FieldByName("ADRMIEJSCOWOSC").AsString(), "Kraków");
    EXPECT_EQ(dm.OsobaNaDzien.FieldByName("GRAFIK").AsInteger(), 3);
    EXPECT_EQ(dm.OsobaNaDzien.FieldByName("PeselLubNip").AsString(), kPeselK);
    EXPECT_EQ(dm.OsobaNaDzien.FieldByName("OpisPeselLubNIP").AsString(), "PESEL");
    EXPECT_EQ(dm.OsobaNaDzien.FieldByName("Nierezydent").AsString(), "X");
    EXPECT_EQ(dm.OsobaNaDzien.FieldByName("Rezydent").AsString(), "");
    EXPECT_EQ(dm.OsobaNaDzien.FindField("HCERT"), nullptr);
    EXPECT_EQ(dm.OsobaNaDzien.FindField("KONTO_PPK"), nullptr);

    // A change on 2024-03-01 kept the old surname and address; as of the day
    // before it, those come back and everything else the register does not
    // hold is empty. As of the change's own day the current data hold.
    const std::string tresc = "[Osobowe.Stare]\r\nNAZWISKO=Kowalska\r\nADRMIEJSCOWOSC=Wrocław\r\nADRULICA=Krótka\r\n"
                              "[Osobowe.Nowe]\r\nNAZWISKO=Nowak\r\nADRMIEJSCOWOSC=Kraków\r\n";
    Exec("INSERT INTO DOKUMENTY_KADROWE (RODZAJ, KLUCZ, WERSJA, OSOBA, DATA, TRESC) VALUES ('OSB', 1, 1, 2, "
         "'2024-03-01', ?)",
         {Variant(tresc)});
    Exec("INSERT INTO DOKUMENTY_KADROWE (RODZAJ, KLUCZ, WERSJA, OSOBA, DATA, TRESC) VALUES ('OSB', 2, 1, 2, "
         "'2024-09-01', ?)",
         {Variant(std::string("[Osobowe.Stare]\r\nNAZWISKO=Inna\r\n"))});
    const struct {
        TDateTime data;
        const char* nazwisko;
        const char* miejscowosc;
        const char* imie;
    } cases[] = {
        {EncodeDate(2024, 2, 29), "Kowalska", "Wrocław", ""},
        {EncodeDate(2023, 1, 1), "Kowalska", "Wrocław", ""},
        {EncodeDate(2024, 3, 1), "Inna", "", ""},
        {EncodeDate(2024, 9, 1), "Nowak", "Kraków", "Anna"},
    };
    for (const auto& c : cases) {
        dm.OsobaNaDzienOtworz(c.data);
        ASSERT_EQ(dm.OsobaNaDzien.RecordCount(), 1);
        EXPECT_EQ(dm.OsobaNaDzien.FieldByName("NAZWISKO").AsString(), c.nazwisko) << c.data;
        EXPECT_EQ(dm.OsobaNaDzien.FieldByName("ADRMIEJSCOWOSC").AsString(), c.miejscowosc) << c.data;
        EXPECT_EQ(dm.OsobaNaDzien.FieldByName("IMIE").AsString(), c.imie) << c.data;
    }
    dm.OsobaNaDzienOtworz(EncodeDate(2024, 2, 29));
    EXPECT_EQ(dm.OsobaNaDzien.FieldByName("GRAFIK").AsInteger(), 0);
    EXPECT_EQ(dm.OsobaNaDzien.FieldByName("NazwImie").AsString(), "Kowalska");
    EXPECT_EQ(dm.OsobaNaDzien.FieldByName("OpisPeselLubNIP").AsString(), "NIP");
    EXPECT_EQ(dm.OsobaNaDzien.FieldByName("Rezydent").AsString(), "X");
    // The current record is untouched.
    EXPECT_EQ(dm.Osoby.FieldByName("NAZWISKO").AsString(), "Nowak");
}

TEST_F(Osoby, PersonalDataChanges)
{
    Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (2, 'Nowak', 'Jan')");
    TdmOsoby dm(*system_);
    dm.PracownicyZmianyOtworz(2);
    for (const TDateTime data : {EncodeDate(2024, 5, 1), EncodeDate(2024, 1, 1)}) {
        dm.PracownicyZmianyAppend();
        dm.PracownicyZmiany.FieldByName("WERSJA").SetAsInteger(1);
        dm.PracownicyZmiany.FieldByName("OSOBA").SetAsInteger(2);
        dm.PracownicyZmiany.FieldByName("DATA").SetAsDateTime(data);
        dm.PracownicyZmianyZapisz();
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DOKUMENTY_KADROWE WHERE OSOBA = 2 AND RODZAJ = 'OSB'"), 2);
    dm.PracownicyZmianyOtworz(2);
    ASSERT_EQ(dm.PracownicyZmiany.RecordCount(), 2);
    dm.PracownicyZmiany.First();
    EXPECT_FALSE(dm.PracownicyZmiany.FieldByName("OstatnieZmiany").AsBoolean());
    dm.PracownicyZmiany.Last();
    EXPECT_TRUE(dm.PracownicyZmiany.FieldByName("OstatnieZmiany").AsBoolean());
    // The old and new values are fields of the change's text.
    dm.PracownicyZmiany.Last();
    dm.PracownicyZmiany.Edit();
    dm.ZmianyMemo.Edit();
    dm.ZmianyMemo.FieldByName("STRNAZWISKO").SetAsString("Kowalski");
    dm.ZmianyMemo.FieldByName("AKTNAZWISKO").SetAsString("Nowak");
    dm.ZmianyMemo.FieldByName("STRTMSZKODTERYT").SetAsString("1465011");
    dm.ZmianyMemo.FieldByName("STRDATAURODZENIA").SetAsDateTime(EncodeDate(1980, 2, 3));
    dm.ZmianyMemo.Post();
    dm.PracownicyZmianyZapisz();
    const TQelParamList tresc(
        Value("SELECT TRESC FROM DOKUMENTY_KADROWE WHERE OSOBA = 2 AND DATA = '2024-05-01'").AsString());
    EXPECT_EQ(tresc.ReadAsString("Osobowe.Stare", "NAZWISKO"), "Kowalski");
    EXPECT_EQ(tresc.ReadAsString("Osobowe.Nowe", "NAZWISKO"), "Nowak");
    EXPECT_EQ(tresc.ReadAsString("Osobowe.Stare", "MSZKODTERYT"), "1465011");

    // The person as of the start or the end of an engagement.
    dm.OsobyOtworz(2);
    TQelClientDataSet angaz;
    for (const char* name : {"POCZ_ANGAZU", "KON_ANGAZU", "DO_DNIA"})
        angaz.AddField(name, TFieldType::ftDateTime);
    angaz.AddField("NA_CZAS", TFieldType::ftString, 1);
    angaz.CreateDataSet();
    angaz.Append();
    angaz.FieldByName("POCZ_ANGAZU").SetAsDateTime(EncodeDate(2024, 2, 1));
    angaz.FieldByName("DO_DNIA").SetAsDateTime(EncodeDate(2024, 4, 30));
    angaz.Post();
    dm.OsobaNaDzienOtworz(angaz, false);
    EXPECT_EQ(dm.OsobaNaDzien.FieldByName("NAZWISKO").AsString(), "Kowalski");
    EXPECT_EQ(dm.OsobaNaDzien.FieldByName("DATAURODZENIA").AsDateTime(), EncodeDate(1980, 2, 3));
    dm.OsobaNaDzienOtworz(angaz, true);   // fixed term: as of DO_DNIA
    EXPECT_EQ(dm.OsobaNaDzien.FieldByName("NAZWISKO").AsString(), "Kowalski");
    angaz.Edit();
    angaz.FieldByName("NA_CZAS").SetAsString("N");
    angaz.Post();
    dm.OsobaNaDzienOtworz(angaz, true);   // open-ended: as of today
    EXPECT_EQ(dm.OsobaNaDzien.FieldByName("NAZWISKO").AsString(), "Nowak");

    EXPECT_TRUE(dm.Osoby.FieldByName("SaZmianyOsobowe").AsBoolean());
    dm.PracownicyZmianyUsun();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DOKUMENTY_KADROWE WHERE OSOBA = 2"), 1);
}

// The program formats reach the fields; the password never shows; the
// first-name and PESEL handlers of the person as of a date and of a change
// complete the person being edited.
TEST_F(Osoby, FormatsPasswordAndCompletingHandlers)
{
    Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, PESEL, HASLO) VALUES (2, 'Nowak', 'Anna', ?, 'sekret')",
         {Variant(kPeselK)});
    TQelParamList formats;
    formats.WriteAsString("Display", "DateFormat", "dd.mm.yyyy");
    formats.WriteAsString("Edit", "KodPocztowy", "99-999");
    formats.WriteAsString("Edit", "Imie", ">L<LLLLLLLLLLLLLLLLLLL");
    formats.WriteAsString("Edit", "Pesel", "99999999999");
    TdmOsoby dm(*system_);
    dm.UstawFormaty(formats);
    dm.OsobyOtworz(2);
    EXPECT_EQ(dm.Osoby.FieldByName("HASLO").DisplayText(), "***");
    for (const char* field : {"ADRKODPOCZTOWY", "MSZKODPOCZTOWY", "KORKODPOCZTOWY"})
        EXPECT_EQ(dm.Osoby.FieldDefByName(field).EditMask, "99-999") << field;
    EXPECT_EQ(dm.Osoby.FieldDefByName("DRUGIEIMIE").EditMask, ">L<LLLLLLLLLLLLLLLLLLL");
    EXPECT_EQ(dm.Osoby.FieldDefByName("PESEL").EditMask, "99999999999");
    EXPECT_EQ(dm.Osoby.FieldDefByName("NAZWISKO").EditMask, "");
    EXPECT_EQ(dm.Osoby.FieldDefByName("OSTATNIAZMHASLA").DisplayFormat, "dd.mm.yyyy");

    dm.OsobaNaDzienOtworz(Today());
    ASSERT_EQ(dm.OsobaNaDzien.RecordCount(), 1);
    EXPECT_EQ(dm.OsobaNaDzien.FieldDefByName("DATAURODZENIA").DisplayFormat, "dd.mm.yyyy");
    dm.Osoby.Edit();
    dm.Osoby.FieldByName("HASLO").Clear();
    EXPECT_EQ(dm.Osoby.FieldByName("HASLO").DisplayText(), "***");
    EXPECT_TRUE(dm.Osoby.FieldByName("PLEC").IsNull());
    // The handlers read the person's own columns, whatever was typed here.
    dm.OsobaNaDzien.Edit();
    dm.OsobaNaDzien.FieldByName("IMIE").SetAsString("Jan");
    EXPECT_EQ(dm.Osoby.FieldByName("PLEC").AsString(), "K");
    dm.OsobaNaDzien.FieldByName("PESEL").SetAsString(kPeselM);
    EXPECT_EQ(dm.Osoby.FieldByName("DATAURODZENIA").DisplayText(), "08.07.1902");
    dm.OsobaNaDzien.Cancel();
    dm.OsobyAnuluj();

    dm.PracownicyZmianyOtworz(2);
    dm.PracownicyZmianyAppend();
    dm.PracownicyZmiany.FieldByName("WERSJA").SetAsInteger(1);
    dm.PracownicyZmiany.FieldByName("OSOBA").SetAsInteger(2);
    dm.PracownicyZmiany.FieldByName("DATA").SetAsDateTime(EncodeDate(2024, 5, 1));
    dm.Osoby.Edit();
    EXPECT_TRUE(dm.Osoby.FieldByName("PLEC").IsNull());
    dm.ZmianyMemo.Edit();
    dm.ZmianyMemo.FieldByName("AKTIMIE").SetAsString("Anna");
    EXPECT_EQ(dm.Osoby.FieldByName("PLEC").AsString(), "K");
    dm.ZmianyMemo.FieldByName("AKTPESEL").SetAsString(kPeselK);
    EXPECT_EQ(dm.Osoby.FieldByName("DATAURODZENIA").AsDateTime(), EncodeDate(1902, 7, 8));
}

TEST_F(Osoby, DisabilityHistory)
{
    Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, PLEC) VALUES (2, 'Nowak', 'Jan', 'M')");
    TdmOsoby dm(*system_);
    dm.ObslugaNiesprawnosci = true;
    dm.OsobyOtworz(2);
    EXPECT_EQ(dm.Osoby.FieldByName("BladNiesprawnosci").AsString(), "");
    EXPECT_THROW(dm.Osoby_niesprawnoscDopisz(), Error);

    auto setCurrent = [&](const char* stopien, TDateTime pocz, TDateTime kon) {
        dm.Osoby.Edit();
        dm.Osoby.FieldByName("NIEPELNOSPRAWNOSC").SetAsString(stopien);
        dm.Osoby.FieldByName("NIESPRAWNOSCPOCZ").SetAsDateTime(pocz);
        dm.Osoby.FieldByName("NIESPRAWNOSCKON").SetAsDateTime(kon);
        dm.Osoby.FieldByName("NUMER").SetAsString("1");
        dm.OsobyZapisz();
    };
    setCurrent("1", EncodeDate(2020, 1, 1), 0);
    dm.OsobyOtworz(2);
    EXPECT_EQ(dm.Osoby.FieldByName("BladNiesprawnosci").AsString(),
              "Niezgodność bieżącego opisu niepełnosprawności z historią");
    dm.Osoby_niesprawnoscDopisz();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM OSOBY_NIESPRAWNOSC WHERE OSOBA = 2"), 1);
    dm.OsobyOtworz(2);
    EXPECT_EQ(dm.Osoby.FieldByName("BladNiesprawnosci").AsString(), "");
    EXPECT_TRUE(dm.Osoby_niesprawnosc.Active());

    // The same start and degree with an end: only the end is updated.
    setCurrent("1", EncodeDate(2020, 1, 1), EncodeDate(2022, 12, 31));
    dm.Osoby_niesprawnoscDopisz();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM OSOBY_NIESPRAWNOSC WHERE OSOBA = 2"), 1);
    EXPECT_EQ(Value("SELECT NIESPRAWNOSCKON FROM OSOBY_NIESPRAWNOSC WHERE OSOBA = 2").AsDateTime(),
              EncodeDate(2022, 12, 31));

    // The same start again with another degree is refused.
    setCurrent("2", EncodeDate(2020, 1, 1), 0);
    try {
        dm.Osoby_niesprawnoscDopisz();
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Są już dane o niepełnosprawności od podanego dnia");
    }

    // A new period closes the open one started before it.
    Exec("UPDATE OSOBY_NIESPRAWNOSC SET NIESPRAWNOSCKON = NULL WHERE OSOBA = 2");
    setCurrent("2", EncodeDate(2023, 6, 15), 0);
    dm.Osoby_niesprawnoscOtworz(2);
    dm.Osoby_niesprawnoscDopisz();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM OSOBY_NIESPRAWNOSC WHERE OSOBA = 2"), 2);
    EXPECT_EQ(Value("SELECT NIESPRAWNOSCKON FROM OSOBY_NIESPRAWNOSC WHERE OSOBA = 2 AND "
                    "NIESPRAWNOSCPOCZ = '2020-01-01'")
                  .AsDateTime(),
              EncodeDate(2023, 6, 14));

    // An open history while the person has no degree.
    setCurrent("", 0, 0);
    dm.OsobyOtworz(2);
    EXPECT_EQ(dm.Osoby.FieldByName("BladNiesprawnosci").AsString(),
              "Brak danych o niepełnosprawności przy nie zakończonej historii");
    dm.OsobyWyczysc();
    EXPECT_FALSE(dm.Osoby_niesprawnosc.Active());
}

} // namespace

namespace {

// A person with Polish letters in a DOS 852 (NONE) database: stored as DOS
// 852 bytes, read back as typed and found by a search typed with them.
TEST(OsobyKodowanie, PolishLettersRoundTripAndSearch)
{
    auto db = qel::test::Dos852MainDatabase();
    ScopedTextCoding coding(TextCoding::Dos852);
    TdmSystem system(db->Db(), {});
    const std::string nazwisko = "Żółkiewska-Łęcka";
    std::int64_t klucz = 0;
    {
        TdmOsoby dm(system);
        dm.OsobyOtworz(0);
        dm.Osoby.FieldByName("NAZWISKO").SetAsString(nazwisko);
        dm.Osoby.FieldByName("IMIE").SetAsString("Ścisława");
        dm.Osoby.FieldByName("ADRULICA").SetAsString("Źródlana");
        dm.Osoby.FieldByName("PESEL").SetAsString(kPeselK);
        dm.OsobyZapisz();
        klucz = dm.KluczOsoby();
    }
    TdmOsoby dm(system);
    dm.OsobyOtworz(klucz);
    EXPECT_EQ(dm.Osoby.FieldByName("NAZWISKO").AsString(), nazwisko);
    EXPECT_EQ(dm.Osoby.FieldByName("NazwImie").AsString(), nazwisko + " Ścisława");
    {
        Transaction t(db->Db(), {TransactionMode::ReadOnly});
        EXPECT_EQ(QueryValue(t, "SELECT NAZWISKO FROM OSOBY WHERE KLUCZ = ?", {Variant(klucz)}).AsString(),
                  FromUtf8(nazwisko, kCodePageDos852));
    }
    for (const char* words : {"Żół", "żółkiewska ścis", "ż ś źród"}) {
        TQelOpenDataObject warunki;
        warunki.SetState("SZUKANIE");
        warunki.FieldByName("NazwiskoImie").SetAsString(words);
        dm.OsobyOtworz(warunki);
        ASSERT_EQ(dm.Osoby.RecordCount(), 1) << words;
        EXPECT_EQ(dm.Osoby.FieldByName("NAZWISKO").AsString(), nazwisko) << words;
    }
}

} // namespace

namespace {

std::string Receptariusz(const std::string& prawa) { return TQelParamList(prawa).ReadAsMemo("Receptariusz", "produkty"); }

std::string Dopisz(const std::string& memo, int produkt)
{
    return memo.empty() ? std::to_string(produkt) : memo + "\n" + std::to_string(produkt);
}

} // namespace

TEST_F(Osoby, AnOwnMemoIsWrittenUnderTheRowsLockAndAnEditOfTheRightsKeepsWhatOthersStoredMeanwhile)
{
    const std::string prawa = "[Ogolne]\r\nTylkoWlasniPacjenci=F\r\n[EWUS]\r\nIdntLek=ABC\r\n";
    Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, PRAWA) VALUES (2, 'Nowak', 'Jan', ?)", {Variant(prawa)});
    Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, PRAWA) VALUES (3, 'Lis', 'Ewa', ?)", {Variant(prawa)});

    // The administrator opens the doctor's row before the doctor changes his list.
    TdmOsoby administrator(*system_);
    administrator.ZmianaHasla = true;
    administrator.OsobyOtworz(2);
    TdmOsoby lekarz(*system_);
    EXPECT_EQ(lekarz.ZmienMemoPrawa(2, "Receptariusz", "produkty", [](const std::string& m) { return Dopisz(m, 11); }),
              "11");
    administrator.Osoby.Edit();
    TQelParamList zmienione(administrator.Osoby.FieldByName("PRAWA").AsString());
    zmienione.WriteAsBoolean("Ogolne", "TylkoWlasniPacjenci", true);
    administrator.Osoby.FieldByName("PRAWA").SetAsString(zmienione.GetParamText());
    administrator.OsobyZapisz();
    TQelParamList zapisane(Value("SELECT PRAWA FROM OSOBY WHERE KLUCZ = 2").AsString());
    EXPECT_EQ(zapisane.ReadAsMemo("Receptariusz", "produkty"), "11") << "the doctor's list is not lost";
    EXPECT_TRUE(zapisane.ReadAsBoolean("Ogolne", "TylkoWlasniPacjenci")) << "the administrator's change is saved";
    EXPECT_EQ(zapisane.ReadAsString("EWUS", "IdntLek"), "ABC");

    // Two doctors adding to their own lists while the administrator changes
    // the first doctor's rights, each on a connection of its own.
    constexpr int kDopisan = 15;
    const std::vector<std::string> bledy = RunDesksAtOnce(3, [&](int biurko, TdmSystem& system) {
        TdmOsoby dm(system);
        if (biurko < 2) {
            for (int i = 0; i < kDopisan; ++i)
                dm.ZmienMemoPrawa(biurko == 0 ? 2 : 3, "Receptariusz", "produkty",
                                  [&](const std::string& m) { return Dopisz(m, 100 * (biurko + 1) + i); });
            return;
        }
        dm.ZmianaHasla = true;
        for (int i = 0; i < kDopisan; ++i) {
            dm.OsobyOtworz(2);
            dm.Osoby.Edit();
            TQelParamList p(dm.Osoby.FieldByName("PRAWA").AsString());
            p.WriteAsInteger("Zmiany", "Administratora", i + 1);
            dm.Osoby.FieldByName("PRAWA").SetAsString(p.GetParamText());
            dm.OsobyZapisz();
        }
    });
    EXPECT_EQ(bledy, (std::vector<std::string>{"", "", ""}));
    std::string lista2 = "11", lista3;
    for (int i = 0; i < kDopisan; ++i) {
        lista2 = Dopisz(lista2, 100 + i);
        lista3 = Dopisz(lista3, 200 + i);
    }
    const std::string po2 = Value("SELECT PRAWA FROM OSOBY WHERE KLUCZ = 2").AsString();
    EXPECT_EQ(Receptariusz(po2), lista2);
    EXPECT_EQ(TQelParamList(po2).ReadAsInteger("Zmiany", "Administratora"), kDopisan);
    EXPECT_TRUE(TQelParamList(po2).ReadAsBoolean("Ogolne", "TylkoWlasniPacjenci"));
    EXPECT_EQ(Receptariusz(Value("SELECT PRAWA FROM OSOBY WHERE KLUCZ = 3").AsString()), lista3);
}

TEST_F(Osoby, AnOwnMemoOfAPersonGoneIsRefused)
{
    TdmOsoby dm(*system_);
    EXPECT_THROW(dm.ZmienMemoPrawa(99, "Receptariusz", "produkty", [](const std::string&) { return "1"; }), Error);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM OSOBY WHERE KLUCZ = 99"), 0);
}

// A person's own service password: only its key in the installation's section
// changes; it is kept only protected and read back with the user name.
TEST_F(Osoby, AServiceLoginIsSavedProtectedInItsOwnSection)
{
    const SecretKey key = TestKey(5);
    Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, PRAWA) VALUES (2, 'Nowak', 'Jan', ?)",
         {Variant(std::string("[EWUS]\r\nIdntLek=ABC\r\nUSR=lekarz1\r\n[Ogolne]\r\nAdmin=1\r\n[EWUS.3]\r\nUSR=lekarz3\r\n"))});
    struct Przypadek {
        int instalacja;
        const char* sekcja;
        const char* uzytkownik;
    };
    for (const Przypadek& p : {Przypadek{0, "EWUS", "lekarz1"}, Przypadek{3, "EWUS.3", "lekarz3"}}) {
        SCOPED_TRACE(p.sekcja);
        TQelParamList oczekiwane(Value("SELECT PRAWA FROM OSOBY WHERE KLUCZ = 2").AsString());
        TdmOsoby dm(*system_, key);
        dm.ZapiszHasloUslugi(2, "EWUS", p.instalacja, " Tajne haslo 1 ");
        const std::string zapisane = Value("SELECT PRAWA FROM OSOBY WHERE KLUCZ = 2").AsString();
        const std::string psw = TQelParamList(zapisane).ReadAsString(p.sekcja, "PSW");
        EXPECT_TRUE(IsProtectedSecret(psw)) << "never in clear nor as Base64";
        EXPECT_EQ(RevealSecret(psw, "OSOBY.PRAWA", key), "Tajne haslo 1");
        // Every other section byte for byte as it was.
        oczekiwane.WriteAsString(p.sekcja, "PSW", psw);
        EXPECT_EQ(zapisane, oczekiwane.GetParamText());
        const TdmOsoby::LogowanieUslugi odczyt = dm.PobierzLogowanieUslugi(2, "EWUS", p.instalacja);
        EXPECT_EQ(odczyt.uzytkownik, p.uzytkownik);
        EXPECT_EQ(odczyt.haslo, "Tajne haslo 1");
    }
}

TEST_F(Osoby, AServiceLoginStoredAsBase64IsReadAndRewrittenProtected)
{
    const SecretKey key = TestKey(6);
    Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, PRAWA) VALUES (2, 'Nowak', 'Jan', ?)",
         {Variant("[KOLCE]\r\nUSR=kolce1\r\nPSW=" + EncodeBase64Utf8("Hasło-stare") + "\r\n")});
    TdmOsoby dm(*system_, key);
    const TdmOsoby::LogowanieUslugi stare = dm.PobierzLogowanieUslugi(2, "KOLCE", 0);
    EXPECT_EQ(stare.uzytkownik, "kolce1");
    EXPECT_EQ(stare.haslo, "Hasło-stare");
    dm.ZapiszHasloUslugi(2, "KOLCE", 0, stare.haslo);
    const std::string psw =
        TQelParamList(Value("SELECT PRAWA FROM OSOBY WHERE KLUCZ = 2").AsString()).ReadAsString("KOLCE", "PSW");
    EXPECT_TRUE(IsProtectedSecret(psw));
    EXPECT_EQ(RevealSecret(psw, "OSOBY.PRAWA", key), "Hasło-stare");
}

TEST_F(Osoby, AServiceLoginIsRefusedWithoutTheKeyAndKeepsAChangeMadeMeanwhile)
{
    Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, PRAWA) VALUES (2, 'Nowak', 'Jan', ?)",
         {Variant(std::string("[Ogolne]\r\nTylkoWlasniPacjenci=F\r\n"))});
    const std::string przed = Value("SELECT PRAWA FROM OSOBY WHERE KLUCZ = 2").AsString();
    TdmOsoby bezKlucza(*system_);
    try {
        bezKlucza.ZapiszHasloUslugi(2, "DILO", 0, "haslo");
        ADD_FAILURE() << "saved without the installation key";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Brak klucza ochrony haseł instalacji (system.ini [PROGRAM] KluczSekretow)");
    }
    EXPECT_EQ(Value("SELECT PRAWA FROM OSOBY WHERE KLUCZ = 2").AsString(), przed) << "nothing written";

    // The administrator changes the person's rights between the dialog's read and its save.
    TdmOsoby dialog(*system_, TestKey(7));
    dialog.PobierzLogowanieUslugi(2, "DILO", 0);
    TdmOsoby administrator(*system_);
    administrator.ZmianaHasla = true;
    administrator.OsobyOtworz(2);
    administrator.Osoby.Edit();
    TQelParamList zmienione(administrator.Osoby.FieldByName("PRAWA").AsString());
    zmienione.WriteAsBoolean("Ogolne", "TylkoWlasniPacjenci", true);
    administrator.Osoby.FieldByName("PRAWA").SetAsString(zmienione.GetParamText());
    administrator.OsobyZapisz();
    dialog.ZapiszHasloUslugi(2, "DILO", 0, "haslo");
    const TQelParamList po(Value("SELECT PRAWA FROM OSOBY WHERE KLUCZ = 2").AsString());
    EXPECT_TRUE(po.ReadAsBoolean("Ogolne", "TylkoWlasniPacjenci")) << "the administrator's change is kept";
    EXPECT_EQ(RevealSecret(po.ReadAsString("DILO", "PSW"), "OSOBY.PRAWA", TestKey(7)), "haslo");
}
