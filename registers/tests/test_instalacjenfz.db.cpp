// The NFZ installations on a database made by the updater's scripts: the
// checks before a save (errors and the duplicate question), the delete
// refusals in their order, the copy from the system variables with the mail
// password stored protected, and the linking of data without an installation.
#include "dInstalacjeNFZ.h"

#include "dZaklady.h"

#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelParamList.h"
#include "QelSecret.h"
#include "QelUserInteraction.h"
#include "dSystem.h"
#include "support/RegisterDatabaseTest.h"
#include "support/SchemaCatalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qel;

namespace {

// A fixed key, equal on every call, so what one call protects the next can reveal. The bytes run
// from 3 to 31 * 7 + 3 = 220 and fit an unsigned char without wrapping.
SecretKey Klucz()
{
    std::array<unsigned char, 32> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i * 7 + 3);
    return SecretKey(bytes);
}

// The answers to the questions asked while it lives, and what was asked.
class Odpowiedzi {
public:
    // Installs the script and keeps the interaction that was active before. The order of the
    // members matters: script_ is declared first and so is created before previous_ passes it to
    // SetUserInteraction.
    explicit Odpowiedzi(std::vector<bool> answers)
        : script_(std::make_shared<ScriptedInteraction>(std::move(answers))), previous_(SetUserInteraction(script_))
    {
    }
    // Puts the former interaction back, so objects of this class must end in the reverse order of
    // their creation. The tests keep each one in a block of its own.
    ~Odpowiedzi() { SetUserInteraction(previous_); }
    const std::vector<std::string>& Pytania() const { return script_->questions; }

private:
    // Shared with the installed interaction, so the recorded questions can be read here while the
    // dialogs go through the same object.
    std::shared_ptr<ScriptedInteraction> script_;
    std::shared_ptr<UserInteraction> previous_;
};

// Gives each test two firms, 5 as the owner of installations and 6 as the recipient of invoices,
// and a parameter list that knows one branch, 07.
class InstalacjeNFZ : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        // The address parts are filled in because the descriptions of the owner and the recipient
        // are composed from them.
        Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, ADRKODPOCZTOWY, ADRMIEJSCOWOSC, ADRULICA, ADRDOM) "
             "VALUES (5, 'Przychodnia Zdrowie', '00-950', 'Warszawa', 'Polna', '1')");
        Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, ADRKODPOCZTOWY, ADRMIEJSCOWOSC, ADRULICA, ADRDOM) "
             "VALUES (6, 'Mazowiecki OW NFZ', '00-001', 'Warszawa', 'Chałubińskiego', '8')");
        // The name of a branch comes from this list and not from the database; a module shows it
        // only after its ProgramParams points here.
        params_.WriteAsString("OddzialyNFZ", "07", "Mazowiecki");
    }
    // Fills the three required fields and both numbers of the current row. The dataset must
    // already be in insert or edit state, and the key is not touched because SetKluczInstalacji(0)
    // has assigned it.
    static void Wypelnij(TQelClientDataSet& ds)
    {
        ds.FieldByName("WLASCICIEL").SetAsInteger(5);
        ds.FieldByName("ODDZIAL").SetAsString("07");
        ds.FieldByName("FIRMA").SetAsInteger(6);
        ds.FieldByName("NUMER").SetAsString("123");
        ds.FieldByName("DLUGI_NUMER").SetAsString("07-0000123");
    }
    // Reads the table itself and not the dataset, so it shows what has really been saved. The
    // columns of a row are joined with a vertical bar.
    std::vector<std::string> Instalacje()
    {
        return test::Rows(db_->Db(),
                          "SELECT KLUCZ, WLASCICIEL, ODDZIAL, FIRMA, NUMER, DLUGI_NUMER FROM INSTALACJE_NFZ ORDER BY KLUCZ");
    }
    TQelParamList params_;
};

TEST_F(InstalacjeNFZ, SaveRulesRefuseWithTheirTextAndAskAboutASecondOneOfTheSameOwnerAndBranch)
{
    TdmInstalacjeNFZ dm(*system_);
    dm.ProgramParams = &params_;
    // Zero asks for a new installation: the dataset goes into insert state and the row receives
    // its key at once.
    dm.SetKluczInstalacji(0);
    const std::int64_t klucz = dm.KluczInstalacji();
    // GEN_ID with a step of 0 reads the generator without moving it, so this compares the key with
    // the last number issued.
    EXPECT_EQ(klucz, Value("SELECT GEN_ID(GEN_KOMUNIKACJENFZ, 0) FROM RDB$DATABASE").AsInteger());
    TQelClientDataSet& ds = dm.InstalacjeNFZ;
    Wypelnij(ds);
    // The descriptions follow the fields as they are set; nothing has been saved yet.
    EXPECT_EQ(ds.FieldByName("OpisOddzialu").AsString(), "Mazowiecki");
    EXPECT_EQ(ds.FieldByName("OpisWlasciciela").AsString(), "Przychodnia Zdrowie, 00-950 Warszawa Polna 1");
    EXPECT_EQ(ds.FieldByName("OpisFirmy").AsString(), "Mazowiecki OW NFZ, 00-001 Warszawa Chałubińskiego 8");
    // One field, the value that spoils it and the text the save must then refuse with.
    struct Przypadek {
        const char* pole;
        Variant wartosc;
        const char* komunikat;
    };
    // For the two keys both NULL and 0 count as no data, and for the branch both NULL and a text
    // of blanks.
    const Przypadek przypadki[] = {
        {"WLASCICIEL", Variant(), "Brak danych o właścicielu instalacji"},
        {"WLASCICIEL", Variant(std::int64_t(0)), "Brak danych o właścicielu instalacji"},
        {"ODDZIAL", Variant(std::string(" ")), "Brak danych o oddziale NFZ"},
        {"ODDZIAL", Variant(), "Brak danych o oddziale NFZ"},
        {"FIRMA", Variant(), "Brak danych o odbiorcy faktury"},
        {"FIRMA", Variant(std::int64_t(0)), "Brak danych o odbiorcy faktury"},
    };
    for (const Przypadek& p : przypadki) {
        // The good value is kept and put back after the case, so that each refusal comes from
        // exactly one wrong field.
        const Variant przedtem = ds.FieldByName(p.pole).Value();
        ds.FieldByName(p.pole).SetValue(p.wartosc);
        EXPECT_EQ(test::ErrorMessage([&] { dm.InstalacjeNFZZapisz(); }), p.komunikat) << p.pole;
        // A refused save leaves the new row open with what was typed, so the user can correct it
        // and save again.
        EXPECT_EQ(ds.State(), TDataSetState::dsInsert) << p.pole << ": kept in edit";
        EXPECT_EQ(Instalacje(), std::vector<std::string>{}) << p.pole;
        ds.FieldByName(p.pole).SetValue(przedtem);
    }
    // An empty text from ErrorMessage means that nothing was refused. With the good values back,
    // the same row is now stored.
    EXPECT_EQ(test::ErrorMessage([&] { dm.InstalacjeNFZZapisz(); }), "");
    const std::string pierwsza = std::to_string(klucz) + "|5|07|6|123|07-0000123";
    EXPECT_EQ(Instalacje(), std::vector<std::string>{pierwsza});

    // The same installation saved again asks nothing.
    {
        // The script holds no answers because no question is expected. The check for a second
        // installation has to leave out the row being saved, otherwise every later change to it
        // would raise the warning.
        Odpowiedzi answers({});
        ds.Edit();
        ds.FieldByName("NUMER").SetAsString("124");
        EXPECT_EQ(test::ErrorMessage([&] { dm.InstalacjeNFZZapisz(); }), "");
        EXPECT_EQ(answers.Pytania(), std::vector<std::string>{});
    }
    const std::string poprawiona = std::to_string(klucz) + "|5|07|6|124|07-0000123";

    // A second one for the owner and branch: the warning, saved only on yes.
    const std::string pytanie = "Występuje już instalacja dla wskazanego właściciela i oddziału\n\r"
                                "Czy zapamietać nową instalację ?\n\rCzy kontynuować pracę ?";
    // A new row with the same owner and branch as the stored one. Only this pair is the same by
    // rule; the key is new.
    dm.SetKluczInstalacji(0);
    const std::int64_t druga = dm.KluczInstalacji();
    Wypelnij(ds);
    {
        // The answer no ends the save with SilentAbort, an exception that stops the work without a
        // message of its own. The row stays in insert state and the table holds just the first
        // installation.
        Odpowiedzi answers({false});
        EXPECT_THROW(dm.InstalacjeNFZZapisz(), SilentAbort);
        EXPECT_EQ(answers.Pytania(), std::vector<std::string>{pytanie});
        EXPECT_EQ(ds.State(), TDataSetState::dsInsert);
        EXPECT_EQ(Instalacje(), std::vector<std::string>{poprawiona});
    }
    {
        // The row refused a moment ago is still open, so it is saved again without being filled
        // in. The question is asked anew, since the earlier answer is not remembered.
        Odpowiedzi answers({true});
        dm.InstalacjeNFZZapisz();
        EXPECT_EQ(answers.Pytania(), std::vector<std::string>{pytanie});
        EXPECT_EQ(Instalacje(),
                  (std::vector<std::string>{poprawiona, std::to_string(druga) + "|5|07|6|123|07-0000123"}));
    }
    // A cancelled new installation closes the table and stores nothing.
    dm.SetKluczInstalacji(0);
    dm.InstalacjeNFZAnuluj();
    EXPECT_FALSE(ds.Active());
    EXPECT_EQ(Value("SELECT COUNT(*) FROM INSTALACJE_NFZ").AsInteger(), 2);
}

TEST_F(InstalacjeNFZ, ADeleteIsRefusedByTheFirstDataThatUseTheInstallation)
{
    // Installation 40 is used by a unit, a communication record and a contract at the same time,
    // so the message received shows which check comes first.
    Exec("INSERT INTO INSTALACJE_NFZ (KLUCZ, WLASCICIEL, ODDZIAL, FIRMA) VALUES (40, 5, '07', 6)");
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, INSTALACJA_NFZ) VALUES (11, 'Poradnia', 'P', 40)");
    Exec("INSERT INTO KOMUNIKACJANFZ (KLUCZ, INSTALACJA_NFZ) VALUES (41, 40)");
    Exec("INSERT INTO UMOWY_NFZ (KLUCZ, INSTALACJA_NFZ) VALUES (42, 40)");
    TdmInstalacjeNFZ dm(*system_);
    // Each statement frees one use and stands beside the message expected while that use still
    // exists. The pairs are in the order of the checks; in another order the first comparison
    // would already fail.
    const std::pair<const char*, const char*> kolejno[] = {
        {"UPDATE ZAKLADY SET INSTALACJA_NFZ = NULL", "Instalacja występuje w opisie jednostki organizacyjnej"},
        {"UPDATE KOMUNIKACJANFZ SET INSTALACJA_NFZ = NULL", "Instalacja występuje w danych komunikacji z NFZ"},
        {"UPDATE UMOWY_NFZ SET INSTALACJA_NFZ = NULL", "Instalacja występuje w umowach z NFZ"},
    };
    for (const auto& [zwolnij, komunikat] : kolejno) {
        // The installation is opened afresh in every turn, and the refused delete must leave it
        // open on the same key.
        dm.InstalacjeNFZOtworz(40);
        EXPECT_EQ(test::ErrorMessage([&] { dm.InstalacjeNFZUsun(); }), komunikat);
        EXPECT_EQ(dm.KluczInstalacji(), 40) << komunikat << ": the row stays";
        EXPECT_EQ(Value("SELECT COUNT(*) FROM INSTALACJE_NFZ").AsInteger(), 1) << komunikat;
        // Runs after the checks, so the next turn meets the next use as the first one left.
        Exec(zwolnij);
    }
    // No use is left, so the delete goes through, and it closes the dataset as well.
    dm.InstalacjeNFZOtworz(40);
    EXPECT_EQ(test::ErrorMessage([&] { dm.InstalacjeNFZUsun(); }), "");
    EXPECT_FALSE(dm.InstalacjeNFZ.Active());
    EXPECT_EQ(Value("SELECT COUNT(*) FROM INSTALACJE_NFZ").AsInteger(), 0);
}

TEST_F(InstalacjeNFZ, TheSystemVariablesAreCopiedWithTheMailPasswordProtected)
{
    TdmInstalacjeNFZ dm(*system_);
    dm.ProgramParams = &params_;
    dm.SetKluczInstalacji(0);
    TQelClientDataSet& ds = dm.InstalacjeNFZ;
    // An old value in a column for which the system variables have no source. It must be empty
    // after the copy, which shows that the copy replaces the whole set of mail columns and leaves
    // no mixture of old and new.
    ds.FieldByName("ADR_POZ").SetAsString("stary@nfz.pl");
    // The names mislead here: OddzialNFZ is the key of the firm that goes into FIRMA, while the
    // code of the branch in ODDZIAL comes from KCh in the other section. InstalacjaRUM and
    // InstalacjaRUMDlugi become the short and the long number.
    const TQelParamList zmienne("[Firma]\nKlucz=5\nOddzialNFZ=6\nInstalacjaRUM=77\nInstalacjaRUMDlugi=07-0000077\n"
                                "AdresMailNFZ=nfz@przychodnia.pl\nMailNFZHost=smtp.przychodnia.pl\n"
                                "MailNFZHostLogin=nfz\nMailNFZHostHaslo=poczta-nfz\n[Domyslne]\nKCh=07\n");
    int pytania = 0;
    // The key is passed as a function, so it is fetched only when there is a password to protect.
    // The counter shows a single call for one password.
    dm.ZDanychSystemu(zmienne, [&] {
        ++pytania;
        return Klucz();
    });
    EXPECT_EQ(pytania, 1);
    // Reads the fields at the moment of the call, so it serves for both copies below. ADR_HASLO is
    // left out because its protected form is checked by revealing it.
    auto wiersz = [&] {
        std::vector<std::string> out;
        for (const char* pole :
             {"WLASCICIEL", "FIRMA", "ODDZIAL", "NUMER", "DLUGI_NUMER", "ADR_MAIL_FIRMY", "ADR_HOST", "ADR_HOST_POP3",
              "ADR_PORT_POP3", "ADR_LOGIN", "ADR_SWIADCZEN", "ADR_KOLEJEK", "ADR_POZ", "ADR_DEKLARACJI", "OpisOddzialu"})
            out.push_back(std::string(pole) + "=" + ds.FieldByName(pole).AsString());
        return out;
    };
    const std::vector<std::string> oczekiwane{
        "WLASCICIEL=5", "FIRMA=6", "ODDZIAL=07", "NUMER=77", "DLUGI_NUMER=07-0000077",
        "ADR_MAIL_FIRMY=nfz@przychodnia.pl", "ADR_HOST=smtp.przychodnia.pl", "ADR_HOST_POP3=", "ADR_PORT_POP3=",
        "ADR_LOGIN=nfz", "ADR_SWIADCZEN=", "ADR_KOLEJEK=", "ADR_POZ=", "ADR_DEKLARACJI=", "OpisOddzialu=Mazowiecki"};
    EXPECT_EQ(wiersz(), oczekiwane);
    // The field holds the protected form at once, before any save, so the plain password is not
    // kept in the dataset either.
    const std::string haslo = ds.FieldByName("ADR_HASLO").AsString();
    EXPECT_TRUE(IsProtectedSecret(haslo)) << haslo;
    // Revealing takes the same column constant and an equal key as the protecting did.
    EXPECT_EQ(RevealSecret(haslo, kHasloPocztyNFZKolumna, Klucz()), "poczta-nfz");
    // The text meant for display does not give away the length of the password: ten characters
    // show as three asterisks.
    EXPECT_EQ(MaskedSecretText(haslo), "***");
    dm.InstalacjeNFZZapisz();
    // Read back from the table, to show that the protected text is stored whole and can still be
    // revealed.
    const Variant zapisane = Value("SELECT ADR_HASLO FROM INSTALACJE_NFZ");
    EXPECT_EQ(RevealSecret(zapisane.AsString(), kHasloPocztyNFZKolumna, Klucz()), "poczta-nfz");

    // Without the older keys the mail columns are emptied; an empty password
    // needs no key, and a password without a key is refused before the row
    // changes.
    dm.ZDanychSystemu(TQelParamList("[Firma]\nKlucz=x\n"), {});
    // A value that is not a number, such as the "x" above, is read as 0, and so is a key that is
    // absent. The branch code is empty here, and so its description is empty too.
    EXPECT_EQ(wiersz(), (std::vector<std::string>{"WLASCICIEL=0", "FIRMA=0", "ODDZIAL=", "NUMER=", "DLUGI_NUMER=",
                                                  "ADR_MAIL_FIRMY=", "ADR_HOST=", "ADR_HOST_POP3=", "ADR_PORT_POP3=",
                                                  "ADR_LOGIN=", "ADR_SWIADCZEN=", "ADR_KOLEJEK=", "ADR_POZ=",
                                                  "ADR_DEKLARACJI=", "OpisOddzialu="}));
    EXPECT_EQ(ds.FieldByName("ADR_HASLO").AsString(), "");
    // Drops the emptied values. The row was saved before, so the table stays open on it, unlike
    // after cancelling a new installation.
    dm.InstalacjeNFZAnuluj();
    // A default-made SecretKey counts as no key, and the message names the setting where one
    // belongs.
    EXPECT_EQ(test::ErrorMessage([&] { dm.ZDanychSystemu(zmienne, [] { return SecretKey(); }); }),
              "Brak klucza ochrony haseł instalacji (system.ini [PROGRAM] KluczSekretow)");
    // Still browsing, so the refusal came before the row was put into edit and there is nothing to
    // cancel.
    EXPECT_EQ(ds.State(), TDataSetState::dsBrowse);
    // Changes the password alone, on the row that is open; it reaches the table with the save that
    // follows.
    dm.UstawHasloPoczty("nowe-haslo", [] { return Klucz(); });
    dm.InstalacjeNFZZapisz();
    EXPECT_EQ(RevealSecret(Value("SELECT ADR_HASLO FROM INSTALACJE_NFZ").AsString(), kHasloPocztyNFZKolumna, Klucz()),
              "nowe-haslo");
}

TEST_F(InstalacjeNFZ, LinkingTouchesOnlyUnassignedDataOfTheNfzUnits)
{
    // Installation 40 is the one being linked, and 50 stands for an assignment made earlier that
    // must survive.
    Exec("INSERT INTO INSTALACJE_NFZ (KLUCZ, WLASCICIEL, ODDZIAL, FIRMA) VALUES (40, 5, '07', 6)");
    Exec("INSERT INTO INSTALACJE_NFZ (KLUCZ, WLASCICIEL, ODDZIAL, FIRMA) VALUES (50, 5, '06', 6)");
    // The columns that decide whether a unit is linked. The Variant fields can hold NULL, which
    // has to be told apart from "N".
    struct Jednostka {
        int klucz;
        const char* grupa;
        Variant modul;
        Variant blokada;
        Variant instalacja;
    };
    const Variant T(std::string("T")), N(std::string("N")), brak;
    // Units 1 to 6 cover the groups that are linked. Each of the others fails on one point: 7 on
    // its group, 8 and 9 on MODULOBSLUGI being "N" or NULL, 10 on BLOKADANFZ being "T", and 11
    // because it already has an installation. Unit 2 shows that "N" in BLOKADANFZ does not block,
    // just like NULL.
    const Jednostka jednostki[] = {
        {1, "I", T, brak, brak}, {2, "O", T, N, brak},  {3, "B", T, brak, brak}, {4, "P", T, brak, brak},
        {5, "D", T, brak, brak}, {6, "Z", T, brak, brak}, {7, "A", T, brak, brak}, {8, "P", N, brak, brak},
        {9, "P", brak, brak, brak}, {10, "P", T, T, brak}, {11, "P", T, brak, Variant(50)},
    };
    for (const Jednostka& j : jednostki)
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI, BLOKADANFZ, INSTALACJA_NFZ) "
             "VALUES (?, 'J', ?, ?, ?, ?)",
             {Variant(j.klucz), Variant(std::string(j.grupa)), j.modul, j.blokada, j.instalacja});
    // In this table and the next one there is a single condition: a record without an installation
    // receives it, and one that has 50 keeps it.
    Exec("INSERT INTO KOMUNIKACJANFZ (KLUCZ) VALUES (61)");
    Exec("INSERT INTO KOMUNIKACJANFZ (KLUCZ, INSTALACJA_NFZ) VALUES (62, 50)");
    Exec("INSERT INTO UMOWY_NFZ (KLUCZ) VALUES (71)");
    Exec("INSERT INTO UMOWY_NFZ (KLUCZ, INSTALACJA_NFZ) VALUES (72, 50)");
    TdmInstalacjeNFZ dm(*system_);
    // Must come before the linking, which takes the key from the installation that is open.
    dm.InstalacjeNFZOtworz(40);
    dm.PodlaczDoDanych();
    auto wiersze = [&](const std::string& tabela) {
        return test::Rows(db_->Db(), "SELECT KLUCZ, INSTALACJA_NFZ FROM " + tabela + " ORDER BY KLUCZ");
    };
    // A dash stands for NULL in the result of Rows, so units 7 to 10 are still without an
    // installation.
    EXPECT_EQ(wiersze("ZAKLADY"), (std::vector<std::string>{"1|40", "2|40", "3|40", "4|40", "5|40", "6|40", "7|-",
                                                           "8|-", "9|-", "10|-", "11|50"}));
    EXPECT_EQ(wiersze("KOMUNIKACJANFZ"), (std::vector<std::string>{"61|40", "62|50"}));
    EXPECT_EQ(wiersze("UMOWY_NFZ"), (std::vector<std::string>{"71|40", "72|50"}));
}

// A unit names its installation by the provider code and the branch.
TEST_F(InstalacjeNFZ, AUnitDescribesItsInstallation)
{
    Exec("INSERT INTO INSTALACJE_NFZ (KLUCZ, WLASCICIEL, ODDZIAL, FIRMA, KOD_SWIADCZ) VALUES (40, 5, '07', 6, "
         "'070/000111')");
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, INSTALACJA_NFZ) VALUES (11, 'Poradnia', 'P', 40)");
    // A unit without an installation, for which the description must be empty and not a lone
    // separator.
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (12, 'Rejestracja', 'R')");
    TdmZaklady dm(*system_);
    dm.ProgramParams = &params_;
    dm.ZakladyOtworz(11);
    EXPECT_EQ(dm.Zaklady.FieldByName("OpisInstalacji_NFZ").AsString(), "070/000111 : Mazowiecki");
    dm.ZakladyOtworz(12);
    EXPECT_EQ(dm.Zaklady.FieldByName("OpisInstalacji_NFZ").AsString(), "");
    // A module without a parameter list cannot name the branch. It still gives the provider code
    // and the separator, and does not fail.
    TdmZaklady bezList(*system_);
    bezList.ZakladyOtworz(11);
    EXPECT_EQ(bezList.Zaklady.FieldByName("OpisInstalacji_NFZ").AsString(), "070/000111 : ");
}

TEST_F(InstalacjeNFZ, TheTableHasEveryColumnOfTheInstallation)
{
    // Each line gives the column name, the type code and the length in characters. TRIM removes
    // the padding of system names, and COALESCE is needed because columns without a character
    // length hold NULL there, which would turn the whole line into NULL.
    const std::vector<std::string> kolumny =
        test::Rows(db_->Db(), "SELECT TRIM(RF.RDB$FIELD_NAME) || ' ' || F.RDB$FIELD_TYPE || ' ' || "
                              "COALESCE(F.RDB$CHARACTER_LENGTH, 0) FROM RDB$RELATION_FIELDS RF "
                              "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                              "WHERE RF.RDB$RELATION_NAME = 'INSTALACJE_NFZ' ORDER BY RF.RDB$FIELD_NAME");
    // The list is exact and sorted by name, so a column added, removed or resized by the update
    // scripts has to be entered here as well.
    EXPECT_EQ(kolumny, (std::vector<std::string>{
                           "ADR_DEKLARACJI 37 150", "ADR_HASLO 37 300",    "ADR_HOST 37 150",
                           "ADR_HOST_POP3 37 150",  "ADR_KOLEJEK 37 150",  "ADR_LOGIN 37 150",
                           "ADR_MAIL_FIRMY 37 150", "ADR_PORT_POP3 37 150", "ADR_POZ 37 150",
                           "ADR_SWIADCZEN 37 150",  "DLUGI_NUMER 37 40",   "FIRMA 8 0",
                           "KLUCZ 8 0",             "KOD_SWIADCZ 37 20",   "NUMER 37 20",
                           "ODDZIAL 37 5",          "UTWORZONO 35 0",      "UTWORZYL 8 0",
                           "WLASCICIEL 8 0",        "ZMIENIAL 8 0",        "ZMIENIANO 35 0"}));
}

} // namespace
