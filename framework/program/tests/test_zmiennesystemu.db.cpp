// The system variables: their layout, how each type is stored and read
// back, the e-WUŚ keys, and the data module over Systemu_dane (unknown keys
// kept, secrets stored protected, the password-age reset).
#include "QelEncoding.h"
#include "dZmienneSystemu.h"
#include "support/ProgramTestDb.h"

#include <gtest/gtest.h>

#include <map>

#include <string>
#include <vector>

using namespace qel;

namespace {

// A fixed key, the same at each call, so a test can call this again to reveal what a data module
// built with it has stored. The bytes run 3, 10, 17 and so on up to 31 * 7 + 3 = 220, which still
// fits an unsigned char.
SecretKey TestKey()
{
    std::array<unsigned char, 32> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i * 7 + 3);
    return SecretKey(bytes);
}

// Looks a name up among the variables first and among the formats second, so a test can name an
// entry without saying which layout holds it. A name unknown to both is reported as a failure with
// that name.
const ZmiennaUkladu& Z(const char* name)
{
    const ZmiennaUkladu* z = ZmiennaWgNazwy(UkladZmiennych(), name);
    if (!z)
        z = ZmiennaWgNazwy(UkladFormatow(), name);
    EXPECT_NE(z, nullptr) << name;
    return *z;
}

TEST(UkladZmiennych, TheLayoutWithItsSpellings)
{
    // The sizes are pinned: adding or removing an entry in either layout means changing these
    // counts as well.
    EXPECT_EQ(UkladZmiennych().size(), 91u);
    EXPECT_EQ(UkladFormatow().size(), 19u);
    struct Row {
        const char* name;
        std::string section, key;
        char type;
        int size;
        std::string label, tab;
    };
    // The rows favour entries whose stored key can't be worked out from the name: CC_Haslo is kept
    // as CC_haslo, CMiesiacObliczen as MiesiacObliczen in section CZYNSZE, EDateFormat as
    // DateFormat in section Edit. Changing such a spelling would cut the program off from values
    // already stored under it.
    const std::vector<Row> rows = {
        {"Firma", "Firma", "Klucz", 'I', 0, "Właściciel programu", "Instalacyjne"},
        {"CMiesiacObliczen", "CZYNSZE", "MiesiacObliczen", 'C', 5, "", ""},
        {"CC_Haslo", "CallCenter", "CC_haslo", 'C', 30, "Hasło", "Systemy zewnętrzne"},
        {"CC_BAHaslo", "CallCenter", "CC_BAhaslo", 'C', 30, "Hasło", "Systemy zewnętrzne"},
        {"CC_Telefony", "CallCenter", "CC_Telefony", 'U', 0, "Telefony", "Systemy zewnętrzne"},
        {"DobaSzpitalna", "Domyslne", "DobaSzpitalna", 'T', 0, "Doba szpitalna", "Wskaźniki medyczne"},
        {"PowMailHaslo", "Powiadomienia", "PowMailHaslo", 'C', 30, "Hasło", "Powiadomienia"},
        {"CzAdminMailAdres", "Powiadomienia", "CzAdminMailAdres", 'C', 60, "Do administracji", "Adresy e-mail"},
        {"ProceduryDoKolejek", "Domyslne", "ProceduryDoKolejek", 'C', 300,
         "Kody procedur do kolejek specjalistycznych (oddzielane średnikami)", "Wskaźniki medyczne"},
        {"PharmindexAdres", "Pharmindex", "Host", 'C', 200, "Adres usług bazy leków Pharmindex", "Systemy zewnętrzne"},
        {"PharmindexKod", "Pharmindex", "ClientAuthCode", 'C', 36, "Kod dostępu do bazy leków Pharmindex",
         "Systemy zewnętrzne"},
        {"EDateFormat", "Edit", "DateFormat", 'C', 20, "Data - edycja", "Formaty"},
        {"DCzasDlaIzbyPrzyjec", "Display", "CzasDlaIzbyPrzyjec", 'C', 20, "Izba przyjęć - wyświetlanie", "Formaty"},
    };
    for (const Row& r : rows) {
        const ZmiennaUkladu& z = Z(r.name);
        EXPECT_EQ(z.sekcja, r.section) << r.name;
        EXPECT_EQ(z.klucz, r.key) << r.name;
        EXPECT_EQ(z.typ, r.type) << r.name;
        EXPECT_EQ(z.rozmiar, r.size) << r.name;
        EXPECT_EQ(z.etykieta, r.label) << r.name;
        EXPECT_EQ(z.zakladka, r.tab) << r.name;
    }
    // The coded variables' choices.
    ASSERT_NE(Wybory(Z("EWUS_TYP")), nullptr);
    // Wybory gives a pointer, null for a variable without coded choices such as MinDlHasla; hence
    // the ASSERT before the first dereference.
    EXPECT_EQ(*Wybory(Z("EWUS_TYP")), (WyboryZmiennej{{"LEK", "Lekarz"}, {"SWD", "Świadczeniodawca"}}));
    EXPECT_EQ(Wybory(Z("TypBazyLekow"))->size(), 4u);
    EXPECT_EQ(Wybory(Z("MinDlHasla")), nullptr);
    std::vector<std::string> secrets;
    for (const ZmiennaUkladu& z : UkladZmiennych())
        if (ZmiennaChroniona(z))
            secrets.push_back(z.nazwa);
    // Compared as a vector, so the order of the layout counts as well as the set of names. A new
    // variable holding a password has to be added here once ZmiennaChroniona covers it.
    EXPECT_EQ(secrets, (std::vector<std::string>{"PowMailHaslo", "PowSMSHaslo", "PowSMSCertHaslo", "ZN_Secret",
                                                 "PharmindexKod", "CC_Haslo", "CC_BAHaslo"}));
}

TEST(UkladZmiennych, EachTypeStoredAndReadBack)
{
    struct Case {
        const char* name;
        std::string typed;
        std::string stored;   // the text after writing, "" when the key is gone
        std::string shown;
    };
    // A time is stored as a fraction of the day with a decimal comma: 07:30 is 7.5 / 24 = 0,3125.
    // The 'U' variable becomes a section of its own, named after section and key, with one dotted
    // line for each line typed. An empty value removes the key instead of storing an empty one,
    // while a boolean F is stored as F.
    const std::vector<Case> cases = {
        {"MinDlHasla", "8", "[Domyslne]\r\nMinDlHasla=8", "8"},
        {"MinDlHasla", "", "", ""},
        {"BazaDokumentow", "dok.fdb", "[Firma]\r\nBazaDokumentow=dok.fdb", "dok.fdb"},
        {"POZ", "T", "[Firma]\r\nPOZ=T", "T"},
        {"POZ", "F", "[Firma]\r\nPOZ=F", "F"},
        {"DobaSzpitalna", "07:30", "[Domyslne]\r\nDobaSzpitalna=0,3125", "07:30"},
        {"CC_Telefony", "101\n102", "[CallCenter.CC_Telefony]\r\n.101\r\n.102", "101\n102"},
        {"CC_Telefony", "", "", ""},
    };
    for (const Case& c : cases) {
        TQelParamList text;
        ZapiszZmienna(text, Z(c.name), c.typed);
        // An empty expected text is found in any string, so the rows that remove a key are really
        // decided by the IsKey check below.
        EXPECT_EQ(text.GetParamText().find(c.stored) != std::string::npos, true) << c.name << ": " << text.GetParamText();
        if (c.stored.empty()) {
            EXPECT_FALSE(text.IsKey(Z(c.name).sekcja, Z(c.name).klucz)) << c.name;
        }
        EXPECT_EQ(OdczytajZmienna(text, Z(c.name)), c.shown) << c.name;
    }
    // Booleans stored by others are read in their words.
    const std::vector<std::pair<std::string, std::string>> words = {
        {"TRUE", "T"}, {"tak", "T"}, {"t", "T"}, {"FALSE", "F"}, {"nie", "F"}, {"N", "F"}, {"", "F"}};
    // Letter case varies on purpose, as do the Polish and English words; an empty value counts as
    // F.
    for (const auto& [stored, shown] : words) {
        TQelParamList text("[Firma]\nPOZ=" + stored + "\n");
        EXPECT_EQ(OdczytajZmienna(text, Z("POZ")), shown) << stored;
    }
    // Refusals name the field.
    TQelParamList text;
    // Returns the message of the refusal, or an empty string when the value was accepted, so both
    // outcomes can be compared in one line.
    auto refusal = [&](const char* name, const std::string& value) -> std::string {
        try {
            ZapiszZmienna(text, Z(name), value);
        } catch (const Error& e) {
            return e.what();
        }
        return {};
    };
    EXPECT_EQ(refusal("KCh", "123456"), "Za długa wartość (najwyżej 5 znaków) : Oddział NFZ");
    // The limit counts characters, not bytes: these five letters take ten bytes in UTF-8 and still
    // fit a size of 5, while the six digits above do not.
    EXPECT_EQ(refusal("KCh", "ąęółź"), "");
    EXPECT_EQ(refusal("MinDlHasla", "osiem"), "Niepoprawna liczba : Minimalna długość hasła");
    EXPECT_EQ(refusal("DobaSzpitalna", "25:00"), "Niepoprawna godzina : Doba szpitalna");
}

// Variables chosen from a data list: which list, and its entries as code
// with "code - description" (a line without a description shows its code,
// an empty code is left out, a missing list gives none).
TEST(UkladZmiennych, DataListsOfTheCodedVariables)
{
    // An empty name from WykazZmiennej means the variable is not chosen from a list. The map sorts
    // by variable name, so the order of the layout plays no part in this comparison.
    std::map<std::string, std::string> lists;
    for (const ZmiennaUkladu& z : UkladZmiennych())
        if (!WykazZmiennej(z).empty())
            lists[z.nazwa] = WykazZmiennej(z);
    EXPECT_EQ(lists, (std::map<std::string, std::string>{{"CharakterHospitalizacji", "CharakterHospitalizacjiNFZ"},
                                                         {"KCh", "KasyChorych"},
                                                         {"Strategie_magazynu", "Strategie_magazynu"},
                                                         {"TYPWIZYTYDLANFZ", "TypWizytyWGabinecie"},
                                                         {"TrybHospitalizacji", "TrybHospitalizacjiNFZ"},
                                                         {"TrybZgloszeniaIP", "TrybZgloszenia2002"}}));
    // The code 01 stands in two sections, and the entry under Inne must not leak into the result.
    // The entries keep the order of the text, 07 before 01, and are not sorted by code.
    const std::string text = "[Inne]\n01=Nie ta\n[KasyChorych]\n07=Mazowiecki OW NFZ\n01=Dolnośląski OW NFZ\n"
                             "12\n=bez kodu\n";
    EXPECT_EQ(PozycjeWykazu(text, "KasyChorych"),
              (WyboryZmiennej{{"07", "07 - Mazowiecki OW NFZ"}, {"01", "01 - Dolnośląski OW NFZ"}, {"12", "12"}}));
    EXPECT_EQ(PozycjeWykazu(text, "TypWizytyWGabinecie"), WyboryZmiennej{});
}

// The groups the editors stand in on their tabs.
TEST(UkladZmiennych, TheGroupsOfTheEditors)
{
    // The map sorts the groups, but the names inside a group stay in layout order, so moving a
    // variable within its group changes the expected lists.
    std::map<std::string, std::vector<std::string>> groups;
    for (const ZmiennaUkladu& z : UkladZmiennych())
        if (!GrupaZmiennej(z).empty())
            groups[GrupaZmiennej(z)].push_back(z.nazwa);
    EXPECT_EQ(groups,
              (std::map<std::string, std::vector<std::string>>{
                  {"Basic Authentication", {"CC_BALogin", "CC_BAHaslo"}},
                  {"CALL CENTER", {"CC_Dostawca", "CC_Url", "CC_Haslo", "CC_Grupy", "CC_Telefony"}},
                  {"MAIL", {"PowMailHost", "PowMailPort", "PowMailAdres", "PowMailHaslo"}},
                  {"MEDYCZNE", {"KCh"}},
                  {"SMS", {"PowSMSDostawca", "PowSMSServiceID", "PowSMSSSL", "PowSMSNazwa", "PowSMSUser", "PowSMSHaslo",
                           "PowSMSCertHaslo", "PowSMSPolskieZnaki"}},
                  {"ZNANY LEKARZ", {"ZN_ClientId", "ZN_Secret", "ZN_Facility"}}}));
}

TEST(UkladZmiennych, WritingKeepsEveryKeyTheLayoutDoesNotName)
{
    // The e-WUŚ login, the mail address, the section 2026 and its key are not written by this test
    // and have to come through unchanged and in their places. A save that rebuilt the text from
    // the layout alone would lose what the layout does not name.
    const std::string before = "[Firma]\r\nKlucz=5\r\nEWUS.7.USR=jan\r\nAdresMailNFZ=nfz@example.pl\r\n"
                               "[2026]\r\nCos=1\r\n[Domyslne]\r\nMinDlHasla=6";
    TQelParamList text(before);
    ZapiszZmienna(text, Z("Firma"), "9");
    // An empty value takes the key out but leaves its section header, which is why the expected
    // text ends with a bare [Domyslne]. The new value of Klucz, in contrast, goes into the old
    // one's place.
    ZapiszZmienna(text, Z("MinDlHasla"), "");
    EXPECT_EQ(text.GetParamText(), "[Firma]\r\nKlucz=9\r\nEWUS.7.USR=jan\r\nAdresMailNFZ=nfz@example.pl\r\n"
                                   "[2026]\r\nCos=1\r\n[Domyslne]");
}

TEST(UkladZmiennych, EwusKeysAndTheRawTextShownWithoutClearSecrets)
{
    // Installation 0 stands for the general login, whose keys carry no number.
    EXPECT_EQ(KluczEwus(0, "USR"), "EWUS.USR");
    EXPECT_EQ(KluczEwus(7, "USR"), "EWUS.7.USR");
    EXPECT_EQ(KluczEwus(7, "PSW"), "EWUS.7.PSW");
    const SecretKey key = TestKey();
    const std::string prot = ProtectSecret("tajne", kKolumnaZmiennych, key);
    // One secret in each form: Base64, clear under a key outside the layout, protected, and clear
    // under a layout key; the mail host is an ordinary value beside them.
    // TekstZmiennychDoPokazania gets no key, so it can hide secrets but not reveal them: the
    // protected one is shown as it is stored.
    TQelParamList text("[Firma]\nEWUS.PSW=" + EncodeBase64("stare") + "\nMailNFZHostHaslo=poczta-nfz\nEWUS.7.PSW=" + prot +
                       "\n[Powiadomienia]\nPowMailHaslo=jawne\nPowMailHost=smtp.example.pl\n");
    const std::string shown = TekstZmiennychDoPokazania(text);
    EXPECT_EQ(shown.find("jawne"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("poczta-nfz"), std::string::npos) << shown;
    EXPECT_EQ(shown.find(EncodeBase64("stare")), std::string::npos) << shown;
    EXPECT_NE(shown.find("EWUS.7.PSW=" + prot), std::string::npos) << shown;
    EXPECT_NE(shown.find("PowMailHost=smtp.example.pl"), std::string::npos) << shown;
}

// Drives the data module through the database: Open reads it in a transaction that is committed
// before the module is returned, so the module then works from memory, and Save writes it in a
// second one. Stored reads the column by plain SQL, past the module, so the checks see what is
// really in the table.
class ZmienneSystemuDb : public test::ProgramDbTest {
protected:
    TdmZmienneSystemu Open(Connection& c)
    {
        TdmZmienneSystemu dm(TestKey());
        Transaction tr(c);
        dm.Otworz(tr);
        tr.Commit();
        return dm;
    }
    void Save(Connection& c, TdmZmienneSystemu& dm)
    {
        Transaction tr(c);
        dm.Zapisz(tr);
        tr.Commit();
    }
    std::string Stored() { return Value("SELECT ZMIENNE FROM SYSTEMU_DANE").AsString(); }
};

TEST_F(ZmienneSystemuDb, SecretsAreStoredProtectedAndLegacyOnesProtectedAtTheNextSave)
{
    SetVariables("[Firma]\nEWUS.PSW=" + EncodeBase64("haslo-ewus") + "\nEWUS.USR=ewus\nMailNFZHostHaslo=poczta-nfz\n"
                 "[Powiadomienia]\nPowSMSHaslo=sms-jawne\n[Obce]\nKlucz=zostaje\n");
    Connection c(db_->Options());
    c.Connect();
    TdmZmienneSystemu dm = Open(c);
    EXPECT_TRUE(dm.SekretUstawiony(Z("PowSMSHaslo")));
    // A secret is not handed out as an ordinary value: Wartosc gives an empty text although one is
    // set. SekretUstawiony tells that it exists, and Sekret, used further down, gives it in clear.
    EXPECT_EQ(dm.Wartosc(Z("PowSMSHaslo")), "");
    dm.Ustaw(Z("PowMailHaslo"), "smtp-tajne");
    dm.UstawEwus(7, "jan", "ewus-7");
    Save(c, dm);
    const std::string stored = Stored();
    // Two of these values were set in the module and three merely lay in the text before. The save
    // has to protect the old ones as well, though nobody touched them.
    for (const char* clear : {"haslo-ewus", "sms-jawne", "smtp-tajne", "ewus-7", "poczta-nfz"})
        EXPECT_EQ(stored.find(clear), std::string::npos) << clear << " in " << stored;
    EXPECT_EQ(stored.find(EncodeBase64("haslo-ewus")), std::string::npos) << stored;
    TQelParamList text(stored);
    // The e-WUŚ passwords and MailNFZHostHaslo are not among the protected names of the layout, so
    // the save has to recognise them in a way other than ZmiennaChroniona. Dropping that would
    // store them in clear without failing the layout tests.
    for (auto [section, key] : {std::pair{"Firma", "EWUS.PSW"}, std::pair{"Firma", "EWUS.7.PSW"},
                                std::pair{"Powiadomienia", "PowSMSHaslo"}, std::pair{"Powiadomienia", "PowMailHaslo"},
                                std::pair{"Firma", "MailNFZHostHaslo"}})
        EXPECT_TRUE(IsProtectedSecret(text.ReadAsString(section, key))) << key;
    EXPECT_EQ(text.ReadAsString("Obce", "Klucz"), "zostaje");
    EXPECT_EQ(text.ReadAsString("Firma", "EWUS.7.USR"), "jan");
    TdmZmienneSystemu again = Open(c);
    EXPECT_EQ(again.Sekret(Z("PowSMSHaslo")), "sms-jawne");
    // Revealing takes the column name as well as the key; it has to be the name the secret was
    // protected under, here kKolumnaZmiennych.
    EXPECT_EQ(RevealSecret(text.ReadAsString("Firma", "EWUS.PSW"), kKolumnaZmiennych, TestKey()), "haslo-ewus");
    // Removing the installation's login leaves the general pair.
    again.UsunEwus(7);
    Save(c, again);
    TQelParamList after(Stored());
    EXPECT_FALSE(after.IsKey("Firma", "EWUS.7.USR"));
    EXPECT_FALSE(after.IsKey("Firma", "EWUS.7.PSW"));
    EXPECT_EQ(after.ReadAsString("Firma", "EWUS.USR"), "ewus");
}

// A firm's e-WUŚ password stored earlier as Base64 is read by the program
// for a user who takes the firm's login, stored protected by the next save
// and read the same afterwards.
TEST_F(ZmienneSystemuDb, ALegacyFirmEwusPasswordIsReadAndProtectedAtTheNextSave)
{
    const std::string keyFile = test::PrivateTempDir() + "/klucz-ewus";
    CreateSecretKeyFile(keyFile);
    // The key comes from a file instead of TestKey because the program has to read the password
    // too, and it finds its key through the ini text. For the same reason the module is built
    // directly below and not by Open.
    const SecretKey key = LoadSecretKey(keyFile);
    program_->SetIniText(IniText() + "[PROGRAM]\nKluczSekretow=" + keyFile + "\n");
    SetVariables("[Firma]\nEWUS.USR=firma\nEWUS.PSW=" + EncodeBase64("haslo-ewus") + "\n");
    // The user's own settings say Ogolny=T and hold no login, so what OdczytEwus gives is the
    // firm's login from the system variables.
    MakeUser("ANNA", "Haslo#1234", "[EWUS]\nOgolny=T\n");
    Login(*program_, {"Testowa", "ANNA", "Haslo#1234"});
    program_->OdczytEwus(0);
    EXPECT_EQ(program_->eWUS().usr + "|" + program_->eWUS().psw, "firma|haslo-ewus");
    Connection c(db_->Options());
    c.Connect();
    TdmZmienneSystemu dm(key);
    {
        // Nothing is changed between opening and saving: a plain save is enough to turn the Base64
        // password into a protected one.
        Transaction tr(c);
        dm.Otworz(tr);
        dm.Zapisz(tr);
        tr.Commit();
    }
    const std::string stored = TQelParamList(Stored()).ReadAsString("Firma", "EWUS.PSW");
    EXPECT_TRUE(IsProtectedSecret(stored)) << stored;
    // The reload comes before the second reading, so that the comparison concerns the text just
    // saved and not the one from the login.
    program_->ReloadSystemData();
    program_->OdczytEwus(0);
    EXPECT_EQ(program_->eWUS().usr + "|" + program_->eWUS().psw, "firma|haslo-ewus");
}

// The certificate and password columns: legacy forms (a Base64 password, a
// clear PEM) read in clear and stored protected at the next save; a value
// set is written only by the save; too long a password and an unknown
// column refused.
TEST_F(ZmienneSystemuDb, TheCertificateColumnsAreKeptUntilTheSaveAndStoredProtected)
{
    const std::string pem = "-----BEGIN CERTIFICATE-----\nMIIB\n-----END CERTIFICATE-----\n";
    Exec("UPDATE SYSTEMU_DANE SET EPUAP_HASLO = ?, P1_CERT_P1 = ?, P1_TNAZWAPLIKU = 'stary.xsl'",
         {Variant(EncodeBase64("epuap-haslo")), Variant(pem)});
    Connection c(db_->Options());
    c.Connect();
    TdmZmienneSystemu dm = Open(c);
    // Both legacy forms are recognised on reading: the password is decoded from Base64, while the
    // clear certificate is given back as it stands.
    EXPECT_EQ(dm.Kolumna("EPUAP_HASLO"), "epuap-haslo");
    EXPECT_EQ(dm.Kolumna("P1_CERT_P1"), pem);
    EXPECT_TRUE(dm.KolumnaUstawiona("P1_TNAZWAPLIKU"));
    EXPECT_FALSE(dm.KolumnaUstawiona("JPK_CERT_JPK"));
    // The length is given because the value starts with a zero byte: built from the literal alone,
    // the string would be empty. Bytes that are not text show that the column is treated as
    // binary.
    dm.UstawKolumne("JPK_CERT_JPK", std::string("\0\x01\xff", 3));
    // An empty value clears the column; after the save it is NULL in the table, not an empty
    // string.
    dm.UstawKolumne("P1_TNAZWAPLIKU", "");
    EXPECT_TRUE(dm.KolumnaUstawiona("JPK_CERT_JPK"));
    EXPECT_FALSE(dm.KolumnaUstawiona("P1_TNAZWAPLIKU"));
    // The value is held in the module so far: the table still has NULL, which a setter writing at
    // once would have changed.
    EXPECT_TRUE(Value("SELECT JPK_CERT_JPK FROM SYSTEMU_DANE").IsNull());
    try {
        dm.UstawKolumne("P1_HASLO", std::string(51, 'x'));
        ADD_FAILURE() << "a password of 51 characters accepted";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Za długa wartość (najwyżej 50 znaków) : P1_HASLO");
    }
    // ZMIENNE is a real column of the table, yet it is refused here: the variables go through
    // Ustaw and UstawEwus, and a raw write would get round their checks and the protection of
    // secrets.
    EXPECT_THROW(dm.UstawKolumne("ZMIENNE", "x"), Error);
    Save(c, dm);
    const std::string haslo = Value("SELECT EPUAP_HASLO FROM SYSTEMU_DANE").AsString();
    const std::string cert = Value("SELECT P1_CERT_P1 FROM SYSTEMU_DANE").AsString();
    EXPECT_TRUE(IsProtectedSecret(haslo)) << haslo;
    EXPECT_TRUE(IsProtectedSecret(cert));
    // Each of the two columns is revealed under its own table and column name, so a column renamed
    // in the code could no longer count on its old values being read.
    EXPECT_EQ(RevealSecret(haslo, "SYSTEMU_DANE.EPUAP_HASLO", TestKey()), "epuap-haslo");
    EXPECT_EQ(RevealSecret(cert, "SYSTEMU_DANE.P1_CERT_P1", TestKey()), pem);
    // Not every column is protected: this one holds the three bytes exactly as they were set,
    // whereas P1_CERT_P1 above was stored protected.
    EXPECT_EQ(Value("SELECT JPK_CERT_JPK FROM SYSTEMU_DANE").AsString(), std::string("\0\x01\xff", 3));
    EXPECT_TRUE(Value("SELECT P1_TNAZWAPLIKU FROM SYSTEMU_DANE").IsNull());
    TdmZmienneSystemu again = Open(c);
    EXPECT_EQ(again.Kolumna("EPUAP_HASLO"), "epuap-haslo");
}

TEST_F(ZmienneSystemuDb, ThePasswordAgeIsResetWhenItsRuleIsSwitchedOn)
{
    const int user = MakeUser("ANNA", "Haslo#1234");
    // Every user gets a date first, so that the count of 0 after the save can come only from the
    // reset.
    Exec("UPDATE OSOBY SET OSTATNIAZMHASLA = CURRENT_TIMESTAMP");
    SetVariables("[Domyslne]\nWymuszZmHasla=0\n");
    Connection c(db_->Options());
    c.Connect();
    TdmZmienneSystemu dm = Open(c);
    // From 0 to 30 the rule is switched on, and the dates of all users are cleared, not just that
    // of the one made here.
    dm.Ustaw(Z("WymuszZmHasla"), "30");
    Save(c, dm);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM OSOBY WHERE OSTATNIAZMHASLA IS NOT NULL").AsInteger(), 0);
    Exec("UPDATE OSOBY SET OSTATNIAZMHASLA = CURRENT_TIMESTAMP WHERE KLUCZ = ?", {Variant(user)});
    // From 30 to 60 the rule was on already, so the date set above has to survive. The same module
    // saves twice: were the new value compared with the 0 read at opening, this save would clear
    // the dates again.
    dm.Ustaw(Z("WymuszZmHasla"), "60");
    Save(c, dm);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM OSOBY WHERE OSTATNIAZMHASLA IS NOT NULL").AsInteger(), 1);
    EXPECT_EQ(TQelParamList(Stored()).ReadAsInteger("Domyslne", "WymuszZmHasla"), 60);
}

TEST_F(ZmienneSystemuDb, AFinancialEntityIsDeletedOnlyWithoutWhatHangsOnIt)
{
    Connection c(db_->Options());
    c.Connect();
    // Builds the tables anew for each case, so obstacles of one case do not carry over to the
    // next. Entity 5 gets its own component and a property; each flag then adds one obstacle: a
    // cost unit, a chart-of-accounts component of type 'K', or a register. Of ZAKLADY only row 901
    // is removed, the other units stay.
    auto setUp = [&](bool unit, bool plan, bool cash) {
        Exec("DELETE FROM PODMIOTY_FINANSOWE");
        Exec("DELETE FROM ZAKLADY WHERE KLUCZ = 901");
        Exec("DELETE FROM SKLADNIKIKONT");
        Exec("DELETE FROM DEFINICJEKASYBANKU");
        Exec("DELETE FROM NIERUCHOMOSCI");
        Exec("INSERT INTO PODMIOTY_FINANSOWE (KLUCZ, FIRMA) VALUES (5, 50)");
        // The entity's own P/S component never stands in the way.
        Exec("INSERT INTO SKLADNIKIKONT (KLUCZ, ROK, TYP, RODZAJ, PODMIOT_FINANSOWY) VALUES (1, 2026, 'P', 'S', 5)");
        Exec("INSERT INTO NIERUCHOMOSCI (KLUCZ, WSPOLNOTA, RODZAJ_WLASNOSCI) VALUES (1, 5, 'WSG')");
        if (unit)
            Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, PODMIOT_FINANSOWY) VALUES (901, 'Ośrodek', 5)");
        if (plan)
            Exec("INSERT INTO SKLADNIKIKONT (KLUCZ, ROK, TYP, RODZAJ, PODMIOT_FINANSOWY) VALUES (2, 2026, 'K', 'S', 5)");
        if (cash)
            Exec("INSERT INTO DEFINICJEKASYBANKU (KLUCZ, TYP, ID, NAZWA, PODMIOT_FINANSOWY) VALUES (1, 'K', 'K1', 'Kasa', 5)");
    };
    struct Case {
        bool unit, plan, cash;
        std::string refusal;
    };
    // Each case drops the obstacle reported by the one before, which fixes the order of the
    // checks: units, then the chart of accounts, then registers. With all three present the units
    // are named.
    const std::vector<Case> cases = {
        {true, true, true, "Do podmiotu podłączone są ośrodki kosztów"},
        {false, true, true, "Do podmiotu podłączony jest plan kont"},
        {false, false, true, "Do podmiotu podłączone są definicje rejestrów czynszowych"},
    };
    for (const Case& k : cases) {
        setUp(k.unit, k.plan, k.cash);
        Transaction tr(c);
        // The refusal can be asked for beforehand, and the deletion checks again by itself and
        // throws the same words, so a caller that skips the question is still stopped.
        EXPECT_EQ(OdmowaUsunieciaPodmiotu(tr, 5), k.refusal);
        try {
            UsunPodmiotFinansowy(tr, 5);
            ADD_FAILURE() << "deleted despite " << k.refusal;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), k.refusal);
        }
        tr.Rollback();
        EXPECT_EQ(Value("SELECT COUNT(*) FROM PODMIOTY_FINANSOWE").AsInteger(), 1);
        EXPECT_EQ(Value("SELECT RODZAJ_WLASNOSCI FROM NIERUCHOMOSCI").AsString(), "WSG");
    }
    setUp(false, false, false);
    Transaction tr(c);
    EXPECT_EQ(OdmowaUsunieciaPodmiotu(tr, 5), "");
    UsunPodmiotFinansowy(tr, 5);
    tr.Commit();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM PODMIOTY_FINANSOWE").AsInteger(), 0);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM SKLADNIKIKONT").AsInteger(), 0);
    // The deletion also cleans up around the entity: its own component is gone, and the property
    // is detached and turned from WSG into SPD. COALESCE shows a missing WSPOLNOTA as 0; without
    // it the whole joined text would be NULL.
    EXPECT_EQ(Value("SELECT RODZAJ_WLASNOSCI || ':' || COALESCE(WSPOLNOTA, 0) FROM NIERUCHOMOSCI").AsString(), "SPD:0");
}

// The financial entities with what hangs on them; a new one gets the next
// key, a firm that is one already is refused, and two workstations adding
// at once cannot give two entities one key.
TEST_F(ZmienneSystemuDb, FinancialEntitiesAreListedAndAddedOncePerFirm)
{
    Exec("DELETE FROM PODMIOTY_FINANSOWE");
    // The descriptions in the list depend on these two tables, so rows left in them would change
    // the expected lines.
    Exec("DELETE FROM SKLADNIKIKONT");
    Exec("DELETE FROM DEFINICJEKASYBANKU");
    Connection c(db_->Options());
    c.Connect();
    {
        Transaction tr(c);
        // On the emptied table the keys start at 1 and go up by one. The refusal of firm 50 below
        // happens in the same transaction, so the check sees entities not yet committed.
        EXPECT_EQ(DodajPodmiotFinansowy(tr, 50, 1), 1);
        EXPECT_EQ(DodajPodmiotFinansowy(tr, 60, 1), 2);
        try {
            DodajPodmiotFinansowy(tr, 50, 1);
            ADD_FAILURE() << "a second entity of firm 50";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), "Firma jest już podmiotem finansowym");
        }
        tr.Commit();
    }
    // Entity 1 has a component of type 'P', which does not count as a chart of accounts, and a
    // register; entity 2 has a 'K' component and no register. The two lines expected below are
    // thus opposite in both flags.
    Exec("INSERT INTO SKLADNIKIKONT (KLUCZ, ROK, TYP, RODZAJ, PODMIOT_FINANSOWY) VALUES (1, 2026, 'P', 'S', 1)");
    Exec("INSERT INTO SKLADNIKIKONT (KLUCZ, ROK, TYP, RODZAJ, PODMIOT_FINANSOWY) VALUES (2, 2026, 'K', 'S', 2)");
    Exec("INSERT INTO DEFINICJEKASYBANKU (KLUCZ, TYP, ID, NAZWA, PODMIOT_FINANSOWY) VALUES (1, 'K', 'K1', 'Kasa', 1)");
    // Puts all fields of an entity into one line, flags as T or N, so a list is compared at once
    // and a failure shows it whole.
    auto opis = [](const std::vector<PodmiotFinansowy>& list) {
        std::vector<std::string> out;
        for (const PodmiotFinansowy& p : list)
            out.push_back(std::to_string(p.klucz) + "|" + std::to_string(p.firma) + "|" +
                          (p.jestPlanKont ? "T" : "N") + "|" + p.opisPlanKont + "|" + (p.saRejestry ? "T" : "N") +
                          "|" + p.opisRejestry);
        return out;
    };
    {
        // Listing has to work in a read-only transaction, so it must not write anything.
        Transaction tr(c, TransactionOptions{TransactionMode::ReadOnly});
        EXPECT_EQ(opis(PodmiotyFinansowe(tr)),
                  (std::vector<std::string>{
                      "1|50|N|Brak planu kont|T|Rejestry rozrachunkowe są zdefiniowane",
                      "2|60|T|Plan kont jest zdefiniowany|N|Brak rejestrów rozrachunkowych"}));
        // The second argument picks by firm, not by key: 60 finds the entity whose key is 2.
        EXPECT_EQ(opis(PodmiotyFinansowe(tr, 60)),
                  std::vector<std::string>{"2|60|T|Plan kont jest zdefiniowany|N|Brak rejestrów rozrachunkowych"});
        tr.Commit();
    }
    // Two workstations: the first one's entity not yet committed, the second
    // draws the same key and is refused by it; nothing of the second stays.
    Connection other(db_->Options());
    other.Connect();
    Transaction first(c);
    EXPECT_EQ(DodajPodmiotFinansowy(first, 70, 1), 3);
    // The second transaction has to be refused at once and not wait for the first: both run in
    // this one thread, and the first is committed only further down, so waiting would hang the
    // test.
    Transaction second(other, TransactionOptions{TransactionMode::ReadWrite, 0});
    try {
        DodajPodmiotFinansowy(second, 80, 1);
        ADD_FAILURE() << "two entities with one key";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Podmiot finansowy dodano w tej chwili na innym stanowisku; proszę powtórzyć");
    }
    second.Rollback();
    first.Commit();
    // The inner query sorts by key before LIST joins the rows. Firm 80 is missing, and key 3
    // belongs to firm 70 alone.
    EXPECT_EQ(Value("SELECT LIST(KLUCZ || ':' || FIRMA, ',') FROM (SELECT KLUCZ, FIRMA FROM PODMIOTY_FINANSOWE "
                    "ORDER BY KLUCZ)")
                  .AsString(),
              "1:50,2:60,3:70");
}

// The entities added and deleted in the data module are stored only by
// Zapisz, in its transaction: deletions first (refused at once while
// something hangs on the entity, and again at the save), then additions with
// the next key; a second workstation saving at the same moment cannot take
// that key.
TEST_F(ZmienneSystemuDb, FinancialEntitiesChangeAtTheSave)
{
    Exec("DELETE FROM PODMIOTY_FINANSOWE");
    Exec("DELETE FROM ZAKLADY WHERE KLUCZ = 901");
    Exec("INSERT INTO PODMIOTY_FINANSOWE (KLUCZ, FIRMA) VALUES (1, 50)");
    Exec("INSERT INTO PODMIOTY_FINANSOWE (KLUCZ, FIRMA) VALUES (2, 60)");
    // What the table holds, against what the module shows in listed. LIST over no rows gives NULL,
    // which COALESCE turns into an empty text.
    auto stored = [this] {
        return Value("SELECT COALESCE(LIST(KLUCZ || ':' || FIRMA, ','), '') FROM (SELECT KLUCZ, FIRMA FROM "
                     "PODMIOTY_FINANSOWE ORDER BY KLUCZ)")
            .AsString();
    };
    // An entity added but not saved has no key yet and appears with 0, as in "0:70".
    auto listed = [](const TdmZmienneSystemu& dm) {
        std::string out;
        for (const PodmiotFinansowy& p : dm.Podmioty())
            out += (out.empty() ? "" : ",") + std::to_string(p.klucz) + ":" + std::to_string(p.firma);
        return out;
    };
    Connection c(db_->Options());
    c.Connect();
    TdmZmienneSystemu dm = Open(c);
    {
        Transaction tr(c);
        dm.PodmiotyOtworz(tr);
        tr.Commit();
    }
    EXPECT_FALSE(dm.PodmiotyZmienione());
    dm.DodajPodmiot(70);
    // Firm 50 is an entity in the table and firm 70 merely one waiting in the module; both have to
    // be refused.
    for (int firma : {50, 70})
        try {
            dm.DodajPodmiot(firma);
            ADD_FAILURE() << "a second entity of firm " << firma;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), "Firma jest już podmiotem finansowym");
        }
    // The unit of entity 2 refuses its deletion at once; entity 1 goes.
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, PODMIOT_FINANSOWY) VALUES (901, 'Ośrodek', 2)");
    {
        Transaction tr(c);
        try {
            // UsunPodmiot takes the position in the list, counted from 0, not the key: position 1
            // is entity 2, and position 0 used below is entity 1. It needs a transaction because
            // the obstacles are looked up in the database.
            dm.UsunPodmiot(tr, 1);
            ADD_FAILURE() << "entity 2 deleted with its unit";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), "Do podmiotu podłączone są ośrodki kosztów");
        }
        dm.UsunPodmiot(tr, 0);
        tr.Commit();
    }
    EXPECT_TRUE(dm.PodmiotyZmienione());
    EXPECT_EQ(listed(dm), "2:60,0:70");
    EXPECT_EQ(stored(), "1:50,2:60");
    // A firm deleted may be added again; an entity added and deleted before
    // the save leaves nothing.
    dm.DodajPodmiot(50);
    dm.DodajPodmiot(80);
    {
        Transaction tr(c);
        // The list now reads 2:60, 0:70, 0:50, 0:80, so position 3 is firm 80, added a moment ago.
        dm.UsunPodmiot(tr, 3);
        tr.Commit();
    }
    EXPECT_EQ(listed(dm), "2:60,0:70,0:50");
    // A unit of entity 1 put on by another workstation meanwhile: the save
    // is refused and stores nothing of it, not even the variables.
    dm.Ustaw(Z("MinDlHasla"), "12");
    Exec("UPDATE ZAKLADY SET PODMIOT_FINANSOWY = 1 WHERE KLUCZ = 901");
    {
        // The save bound to fail is tried on a copy, so the pending deletion and additions in dm
        // stay as they were for the successful save below.
        TdmZmienneSystemu kopia = dm;
        Transaction tr(c);
        try {
            kopia.Zapisz(tr, 1);
            ADD_FAILURE() << "entity 1 deleted with its unit";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), "Do podmiotu podłączone są ośrodki kosztów");
        }
        tr.Rollback();
    }
    EXPECT_EQ(stored(), "1:50,2:60");
    EXPECT_FALSE(TQelParamList(Stored()).IsKey("Domyslne", "MinDlHasla"));
    // The unit goes back to entity 2, which is not being deleted; left on entity 1 it would refuse
    // the next save too.
    Exec("UPDATE ZAKLADY SET PODMIOT_FINANSOWY = 2 WHERE KLUCZ = 901");
    // Saved while another workstation's save draws the same key: the
    // second is refused and keeps nothing.
    TdmZmienneSystemu other = Open(c);
    Connection c2(db_->Options());
    c2.Connect();
    {
        Transaction tr(c2);
        other.PodmiotyOtworz(tr);
        tr.Commit();
    }
    other.DodajPodmiot(90);
    Transaction first(c);
    dm.Zapisz(first, 1);
    Transaction second(c2, TransactionOptions{TransactionMode::ReadWrite, 0});
    try {
        other.Zapisz(second, 1);
        ADD_FAILURE() << "two entities with one key";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Podmiot finansowy dodano w tej chwili na innym stanowisku; proszę powtórzyć");
    }
    second.Rollback();
    first.Commit();
    // Entity 1 is deleted before the additions, so firm 50 can come back under a new key: 70 gets
    // 3 and 50 gets 4, in the order they were added. Firm 90 left nothing.
    EXPECT_EQ(stored(), "2:60,3:70,4:50");
    // The save puts the drawn keys into the module's list in place of the zeros, so it can be used
    // further without opening again.
    EXPECT_EQ(listed(dm), "2:60,3:70,4:50");
    EXPECT_FALSE(dm.PodmiotyZmienione());
    EXPECT_EQ(Value("SELECT UTWORZYL FROM PODMIOTY_FINANSOWE WHERE KLUCZ = 3").AsInteger(), 1);
    EXPECT_EQ(TQelParamList(Stored()).ReadAsInteger("Domyslne", "MinDlHasla"), 12);
}

// A year's row of System: none open for year 0, none read for a year
// without one; set and cancelled nothing is written; set and saved it is
// inserted, then read back and updated; the row marked current is what a
// program merges over Systemu_dane at login.
TEST_F(ZmienneSystemuDb, TheYearsRowOfSystemReadWrittenAndMergedAtLogin)
{
    Exec("DELETE FROM SYSTEM");
    SetVariables("[Domyslne]\nKCh=07\nMinDlHasla=8\n");
    const int user = MakeUser("ANNA", "Haslo#1234");
    // Joins the whole row into one text. In SQL a single NULL would make all of it NULL, hence
    // COALESCE for the columns that may be empty and T or N for the two timestamps; the logo is
    // given by its length in bytes.
    auto row = [this] {
        return Value("SELECT ROK || '|' || MIESIAC || '|' || ZMIENNE || '|' || WYKAZYDANYCH || '|' || "
                     "COALESCE(FORMATY, '-') || '|' || BIEZACY || '|' || COALESCE(TYPLOGO, '-') || '|' || "
                     "OCTET_LENGTH(LOGO) || '|' || COALESCE(UTWORZYL, 0) || '|' || COALESCE(ZMIENIAL, 0) || '|' || "
                     "IIF(UTWORZONO IS NULL, 'N', 'T') || IIF(ZMIENIANO IS NULL, 'N', 'T') FROM SYSTEM")
            .AsString();
    };
    Connection c(db_->Options());
    c.Connect();
    TdmZmienneSystemu dm = Open(c);
    EXPECT_EQ(dm.System(), nullptr);
    // Without a year opened there is no row to set, so this throws instead of being ignored.
    EXPECT_THROW(dm.SystemUstaw(RokSystemu{}), Error);
    RokSystemu r;
    r.miesiac = 3;
    r.zmienne = "[Domyslne]\nKCh=12\n";
    r.wykazy = "[2027:ProcentyVat]\n23=23%\n";
    r.biezacy = "T";
    // The length of 6 is needed because of the zero byte inside: the sign 0x89, three letters, the
    // zero and 0x01. Without it the logo would be cut to 4 bytes.
    r.logo = std::string("\x89PNG\0\x01", 6);
    r.typLogo = "1";
    {
        Transaction tr(c);
        // Year 2027 has no row, so System stays null, but the year is remembered: the row set next
        // gets rok 2027, which the test itself does not fill in.
        dm.SystemOtworz(tr, 2027);
        EXPECT_EQ(dm.System(), nullptr);
        dm.SystemUstaw(r);
        ASSERT_NE(dm.System(), nullptr);
        EXPECT_EQ(dm.System()->rok, 2027);
        dm.SystemAnuluj();
        EXPECT_EQ(dm.System(), nullptr);
        dm.SystemZapisz(tr, user);
        // Counted in the same transaction, which would see an insert made by SystemZapisz even
        // before the commit.
        EXPECT_EQ(QueryValue(tr, "SELECT COUNT(*) FROM SYSTEM").AsInteger(), 0);
        dm.SystemUstaw(r);
        EXPECT_TRUE(dm.SystemZmieniony());
        dm.SystemZapisz(tr, user);
        EXPECT_FALSE(dm.SystemZmieniony());
        tr.Commit();
    }
    // The tail "TN" says that the creation is stamped and the change is not, with the user in
    // UTWORZYL and 0 for ZMIENIAL. The formats, left empty, are NULL in the table and show as a
    // dash.
    EXPECT_EQ(row(), "2027|3|[Domyslne]\nKCh=12\n|[2027:ProcentyVat]\n23=23%\n|-|T|1|6|" + std::to_string(user) +
                         "|0|TN");
    TdmZmienneSystemu again = Open(c);
    {
        Transaction tr(c);
        again.SystemOtworz(tr, 2027);
        ASSERT_NE(again.System(), nullptr);
        const RokSystemu& read = *again.System();
        EXPECT_EQ(std::vector<std::string>({std::to_string(read.rok), std::to_string(read.miesiac), read.zmienne,
                                            read.wykazy, read.formaty, read.biezacy, read.logo, read.typLogo}),
                  std::vector<std::string>({"2027", "3", r.zmienne, r.wykazy, "", "T", r.logo, "1"}));
        // A copy is changed, since read refers to the row held by the module itself and
        // SystemUstaw is about to replace that row.
        RokSystemu changed = read;
        changed.miesiac = 4;
        changed.formaty = "[Display]\nDateFormat=yyyy-mm-dd\n";
        again.SystemUstaw(changed);
        again.SystemZapisz(tr, user);
        // Opening year 0 closes the row read before, so System is null again.
        again.SystemOtworz(tr, 0);
        EXPECT_EQ(again.System(), nullptr);
        tr.Commit();
    }
    // The second save updates the row: the creator stays, ZMIENIAL and the second stamp are filled
    // in, and the columns not changed, the logo among them, keep their values.
    EXPECT_EQ(row(), "2027|4|[Domyslne]\nKCh=12\n|[2027:ProcentyVat]\n23=23%\n|[Display]\nDateFormat=yyyy-mm-dd\n|T|1|6|" +
                         std::to_string(user) + "|" + std::to_string(user) + "|TT");
    // At login the current year's variables, lists and formats stand over
    // those of Systemu_dane.
    Login(*program_, {"Testowa", "ANNA", "Haslo#1234"});
    // KCh stands in both places and the year's 12 wins over 07. MinDlHasla is missing from the
    // year's row, so the 8 of Systemu_dane remains: the texts are merged key by key, not replaced
    // whole.
    EXPECT_EQ(program_->ProgramVariables().ReadAsString("Domyslne", "KCh"), "12");
    EXPECT_EQ(program_->ProgramVariables().ReadAsInteger("Domyslne", "MinDlHasla"), 8);
    EXPECT_EQ(program_->ProgramParams().ReadAsString("2027:ProcentyVat", "23"), "23%");
    EXPECT_EQ(program_->DisplayDateFormat(), "yyyy-mm-dd");
    // The year comes from the row marked with BIEZACY = 'T', not from the clock.
    EXPECT_EQ(program_->StartedYear(), 2027);
}

} // namespace
