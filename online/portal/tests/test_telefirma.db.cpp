// The firm's work with the online portal over a database of its own and the
// portal's fake on loopback: the login stored protected with the database
// kind, the description's round trip, the branches kept in
// FILIE_DLA_PORTALU, the registration and unregistration, and every kind of
// fault leaving the local data as it was.
#include "QelEncoding.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelProgram.h"
#include "QelSecret.h"
#include "dTeleFirma.h"
#include "dZmienneSystemu.h"
#include "support/FakeTeleSerwis.h"
#include "support/QelTempDatabase.h"
#include "support/SchemaCatalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace qel;
using namespace qel::test;

namespace {

constexpr const char* kLogin = "zdrowie.lodz";
// The # and ł lie outside the Base64 alphabet, so this plain form can't be mistaken for valid
// Base64 text, while ł makes the UTF-8 encoding matter.
constexpr const char* kHaslo = "Portal#Hasło+9/=";

TempDatabaseOptions Glowna()
{
    TempDatabaseOptions o;
    o.schema = DbSchema::Main;
    return o;
}

// A file that can't be opened isn't reported here: the stream stays empty and the parser gets an
// empty text.
FakeJson Plik(const std::string& nazwa)
{
    std::ifstream in(std::string(QEL_PORTAL_DATA) + "/" + nazwa);
    std::stringstream s;
    s << in.rdbuf();
    return FakeJson::parse(s.str());
}

class TeleFirma : public ::testing::Test {
protected:
    // The order in the body matters: the port is known once fake_ exists, and the settings, the
    // key file and the environment hook are all in place before the session is attached.
    TeleFirma() : db_(DbTarget::Embedded, Glowna()), fake_(ca_)
    {
        fake_.Konto(kLogin, kHaslo);
        fake_.SprawdzajOpisyFirmy();
        // The key lies beside the temporary database, so its path follows that of the database.
        // Removing a file that isn't there is no error, so a leftover key and a first run are
        // handled alike.
        klucz_ = db_.Path() + ".klucz";
        std::filesystem::remove(klucz_);
        CreateSecretKeyFile(klucz_);
        // Replaces the whole text of the variables, so each test starts with the server and port
        // of the fake and no stored login.
        UstawZmienne("[Telemedycyna]\r\nSerwerTele=127.0.0.1\r\nPortTele=" + std::to_string(fake_.Port()) + "\r\n");
        // The clock stands still unless a test moves teraz_, which makes texts with the remaining
        // time exact.
        teraz_ = std::chrono::system_clock::now();
        // The lambda reads caFile_ when an environment is asked for and teraz_ at each look at the
        // clock. A test must therefore set caFile_ before the client is made, but can move the
        // time under a client already connected.
        SrodowiskoPortaluFirmy() = [this](TQelProgram&) {
            SrodowiskoTele s;
            s.Tls.CaFile = caFile_.empty() ? ca_.CaFile() : caFile_;
            s.Zegar = [this] { return teraz_; };
            return s;
        };
        program_.SetIniText("[PROGRAM]\nKluczSekretow=" + klucz_ + "\n");
        TQelProgram::SessionState s;
        // The program gets a connection of its own, so the helpers reading through db_ see just
        // what the program has committed.
        s.database = std::make_shared<Connection>(db_.Options());
        s.database->Connect();
        s.userKey = 1;
        s.userId = "SYSDBA";
        program_.AttachSession(std::move(s));
    }
    ~TeleFirma() override
    {
        // The hook outlives the fixture and its lambda holds this, so it has to be emptied before
        // the object goes.
        SrodowiskoPortaluFirmy() = nullptr;
        program_.DetachSession();
        std::filesystem::remove(klucz_);
    }
    // Overwrites the complete text, with no merging. To keep the other entries, read them with
    // Zmienne() first, as ZapisaneLogowanie does.
    void UstawZmienne(const std::string& tekst)
    {
        Transaction tr(db_.Db());
        ExecuteSql(tr, "UPDATE SYSTEMU_DANE SET ZMIENNE = ?", {Variant(tekst)});
        tr.Commit();
    }
    // Read from the table at each call, so it shows what was stored and not the copy the program
    // keeps in memory.
    TQelParamList Zmienne() { return TQelParamList(Rows(db_.Db(), "SELECT ZMIENNE FROM SYSTEMU_DANE").at(0)); }
    std::string Rodzaj() { return Rows(db_.Db(), "SELECT TRIM(RODZAJ) FROM BAZA").at(0); }
    // Each row comes as one text with its columns joined by a bar, for example "3|Filia Bałuty|T";
    // the ordering keeps comparisons with a whole vector stable.
    std::vector<std::string> Filie()
    {
        return Rows(db_.Db(), "SELECT KLUCZ, NAZWA, AKTYWNA FROM FILIE_DLA_PORTALU ORDER BY KLUCZ");
    }
    std::string Portal() { return Rows(db_.Db(), "SELECT WPORTALU FROM SYSTEMU_DANE").at(0); }
    // The login stored as an earlier connection left it.
    void ZapisaneLogowanie(const std::string& haslo)
    {
        // Starting from the current text keeps SerwerTele and PortTele, without which the client
        // couldn't find the fake. The password is written as given, so the caller chooses between
        // plain, Base64 and protected.
        TQelParamList z = Zmienne();
        z.WriteAsString("Telemedycyna", "Login", kLogin);
        z.WriteAsString("Telemedycyna", "Haslo", haslo);
        UstawZmienne(z.GetParamText());
    }
    std::string Chronione(const std::string& haslo)
    {
        // The same column constant and key must be used to reveal the text again, as the tests do
        // with RevealSecret.
        return ProtectSecret(haslo, kKolumnaZmiennych, LoadSecretKey(klucz_));
    }
    // The login is stored before Otworz, because Polacz without arguments works from the stored
    // one. The login made here stays in the fake's record, so tests that list or count calls must
    // include it.
    std::unique_ptr<TdmTeleFirma> Polaczona()
    {
        ZapisaneLogowanie(Chronione(kHaslo));
        auto f = std::make_unique<TdmTeleFirma>(program_);
        f->Otworz();
        f->Polacz();
        EXPECT_TRUE(f->Polaczono());
        return f;
    }
    static OpisFirmyPortalu Opis() { return CzytajOpisFirmy(Plik("opis_firmy.json"), "TARVEL"); }
    // Gives the message of an Error, or a marker when nothing was thrown, so a missing error fails
    // the comparison. Exceptions of other types pass through and fail the test.
    std::string Blad(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const Error& e) {
            return e.what();
        }
        return "(bez błędu)";
    }

    // Members are built in this order and destroyed in reverse: fake_ needs ca_ at construction,
    // and program_ goes first, while the database, the fake and the clock still exist.
    TempDatabase db_;
    TestCa ca_;
    FakeTeleSerwis fake_;
    std::string klucz_, caFile_;
    std::chrono::system_clock::time_point teraz_;
    TQelProgram program_{"ADMINISTRATOR", "Administrator", 17.0, 17.0};
};

TEST_F(TeleFirma, ALoginTypedIsStoredProtectedWithTheDatabaseKindOnceThePortalAcceptedIt)
{
    TdmTeleFirma f(program_);
    f.Otworz();
    ASSERT_FALSE(f.JestLogin());
    // The kind is noted before the refused login, since the test is about it staying unchanged,
    // whatever it was.
    const std::string przed = Rodzaj();
    EXPECT_EQ(Blad([&] { f.Polacz(kLogin, "złe"); }), "Nieprawidłowy login lub hasło");
    EXPECT_FALSE(f.JestKlient());
    EXPECT_EQ(Zmienne().ReadAsString("Telemedycyna", "Login"), "");
    EXPECT_EQ(Rodzaj(), przed);

    EXPECT_EQ(f.Polacz(kLogin, kHaslo), "Wykonano LoginFirma");
    EXPECT_TRUE(f.Polaczono());
    // 9 minutes 55 seconds are 595 seconds, exact because the clock doesn't move during the login.
    EXPECT_EQ(f.OpisPolaczenia(), "Wygaśnie za 9' 55''");
    const TQelParamList z = Zmienne();
    EXPECT_EQ(z.ReadAsString("Telemedycyna", "Login"), kLogin);
    const std::string zapisane = z.ReadAsString("Telemedycyna", "Haslo");
    EXPECT_TRUE(IsProtectedSecret(zapisane)) << zapisane;
    EXPECT_EQ(RevealSecret(zapisane, kKolumnaZmiennych, LoadSecretKey(klucz_)), kHaslo);
    // The plain password must not turn up anywhere in the variables, under other names included.
    EXPECT_EQ(z.GetParamText().find(kHaslo), std::string::npos);
    EXPECT_EQ(Rodzaj(), kLogin);
    // The copy held by the program has to follow the table, without a new session.
    EXPECT_EQ(program_.ProgramVariables().ReadAsString("Telemedycyna", "Login"), kLogin);
    // The whole object is compared, so an additional field in the request fails as well as a
    // missing one.
    EXPECT_EQ(fake_.Ostatnie("LoginFirma"), (FakeJson{{"login", kLogin}, {"haslo", kHaslo}, {"partnermp", "807916"}}));
    EXPECT_TRUE(fake_.Naruszenia().empty()) << FakeJson(fake_.Naruszenia()).dump();
}

TEST_F(TeleFirma, AnOlderPlainPasswordIsReadAndStoredProtectedAfterTheLogin)
{
    // Both older forms must lead to the same password. The second pass overwrites the protected
    // text left by the first, so it really starts from Base64.
    for (const std::string& dawne : {std::string(kHaslo), EncodeBase64Utf8(kHaslo)}) {
        ZapisaneLogowanie(dawne);
        TdmTeleFirma f(program_);
        f.Otworz();
        ASSERT_TRUE(f.JestLogin());
        EXPECT_EQ(f.Polacz(), "Wykonano LoginFirma") << dawne;
        const std::string zapisane = Zmienne().ReadAsString("Telemedycyna", "Haslo");
        EXPECT_TRUE(IsProtectedSecret(zapisane)) << dawne;
        EXPECT_EQ(RevealSecret(zapisane, kKolumnaZmiennych, LoadSecretKey(klucz_)), kHaslo);
    }
}

TEST_F(TeleFirma, TheDefaultPasswordIsToldAfterTheLoginsResult)
{
    // Set before Polaczona, so both logins carry the flag. Polaczona drops the text of the first,
    // hence the disconnecting and second Polacz to see it.
    fake_.Dodaj("LoginFirma", {{"domyslne_haslo", "T"}});
    auto f = Polaczona();
    f->Odlacz();
    EXPECT_EQ(f->Polacz(), std::string("Wykonano LoginFirma\n\rProszę zmienić domyślne hasło"));
}

TEST_F(TeleFirma, APasswordChangedOrALoginTypedAfterClearingIsStoredOnlyOnceThePortalAccepted)
{
    auto f = Polaczona();
    // Joins login and revealed password, so one comparison catches a change to either. It reads
    // the table anew at each call.
    auto zapisane = [this] {
        const TQelParamList z = Zmienne();
        return z.ReadAsString("Telemedycyna", "Login") + "/" +
               RevealSecret(z.ReadAsString("Telemedycyna", "Haslo"), kKolumnaZmiennych, LoadSecretKey(klucz_));
    };
    // The refusal serves one call: the next ZmianaHaslaFirmy below succeeds without resetting the
    // fake.
    fake_.Odmowa("ZmianaHaslaFirmy", "Hasło zbyt proste");
    EXPECT_EQ(Blad([&] { f->ZmianaHasla("abc"); }), "Hasło zbyt proste");
    EXPECT_EQ(zapisane(), std::string(kLogin) + "/" + kHaslo);

    EXPECT_EQ(f->ZmianaHasla("Nowe#Hasło2"), "Wykonano ZmianaHaslaFirmy");
    EXPECT_EQ(fake_.Ostatnie("ZmianaHaslaFirmy")["stare_haslo"], kHaslo);
    EXPECT_EQ(fake_.Ostatnie("ZmianaHaslaFirmy")["nowe_haslo"], "Nowe#Hasło2");
    EXPECT_EQ(zapisane(), std::string(kLogin) + "/Nowe#Hasło2");

    // Cleared in the window only; the next login typed replaces the stored one.
    EXPECT_EQ(f->Odlacz(), "Wykonano LogoutFirma");
    EXPECT_FALSE(f->JestKlient());
    f->WyczyscLogin();
    EXPECT_FALSE(f->JestLogin());
    EXPECT_EQ(zapisane(), std::string(kLogin) + "/Nowe#Hasło2");
    // A second account with another login shows that the stored pair and the database kind both
    // move to the login last accepted.
    fake_.Konto("filia.widzew", "Inne#Haslo3");
    EXPECT_EQ(f->Polacz("filia.widzew", "Inne#Haslo3"), "Wykonano LoginFirma");
    EXPECT_EQ(zapisane(), "filia.widzew/Inne#Haslo3");
    EXPECT_EQ(Rodzaj(), "filia.widzew");
}

TEST_F(TeleFirma, TheDescriptionGoesDownEditedAndBackInThePortalsShape)
{
    auto f = Polaczona();
    fake_.Dodaj("PobierzDaneFirmy", {{"dane_firmy", Plik("opis_firmy.json")}});
    std::string wynik;
    OpisFirmyPortalu o = f->Pobierz(&wynik);
    EXPECT_EQ(wynik, "Wykonano PobierzDaneFirmy");
    EXPECT_EQ(o, Opis());
    // With no branch chosen, requests carry filia 0.
    EXPECT_EQ(fake_.Ostatnie("PobierzDaneFirmy")["filia"], "0");

    o.Firma["MAIL"] = "rejestracja@zdrowie.pl";
    // In the portal's shape the number becomes the key and the other four values become opis,
    // smsy, aktualny and dlapacjentow, in that order.
    o.Telefony.push_back({"+48426001122", "Filia", "N", "T", "T"});
    o.Wskazniki["wplata_pacjenta"] = "MAIL";
    EXPECT_EQ(f->Przekaz(o), "Wykonano ZapiszDaneFirmy");
    // Expected data start from the same file and get the same three edits, so a field lost or
    // altered on the way down and back shows up.
    FakeJson oczekiwany = Plik("opis_firmy.json");
    oczekiwany["mail"] = "rejestracja@zdrowie.pl";
    oczekiwany["telefony"]["+48426001122"] = {{"opis", "Filia"}, {"smsy", "N"}, {"aktualny", "T"}, {"dlapacjentow", "T"}};
    oczekiwany["info"]["wskazniki_powiadomien"]["wplata_pacjenta"] = "MAIL";
    const FakeJson k = fake_.Ostatnie("ZapiszDaneFirmy");
    EXPECT_EQ(k["dane_firmy"], oczekiwany);
    EXPECT_EQ(k["filia"], "0");
    EXPECT_TRUE(fake_.Naruszenia().empty()) << FakeJson(fake_.Naruszenia()).dump();

    // A check that refuses sends nothing.
    o.Telefony.back().Smsy = "T";
    EXPECT_EQ(Blad([&] { f->Przekaz(o); }), "Może wystąpić tylko jeden telefon z SMS");
    const std::vector<std::string> funkcje = fake_.Funkcje();
    // The one call counted is the accepted Przekaz above; the refused one added none.
    EXPECT_EQ(std::count(funkcje.begin(), funkcje.end(), "ZapiszDaneFirmy"), 1);
}

TEST_F(TeleFirma, ABranchIsCreatedDeactivatedAndReactivatedInThePortalThenInTheTable)
{
    auto f = Polaczona();
    fake_.Dodaj("NowaFiliaFirmy", {{"filia", "3"}});
    OpisFirmyPortalu o = Opis();
    // One call does several things: it takes the number from the portal's answer, sends the
    // description under it, adds the row, makes the branch the current one and changes the name in
    // the caller's o.
    EXPECT_EQ(f->NowaFilia(o), 3);
    EXPECT_EQ(Filie(), (std::vector<std::string>{"3|Filia - Przychodnia Zdrowie|T"}));
    EXPECT_EQ(f->Filia(), 3);
    EXPECT_EQ(o.Pole("NAZWA"), "Filia - Przychodnia Zdrowie");
    const FakeJson k = fake_.Ostatnie("ZapiszDaneFirmy");
    EXPECT_EQ(k["filia"], "3");
    // The branch's description goes out with nip and regon as null, not with the firm's own
    // numbers.
    EXPECT_EQ((std::vector<FakeJson>{k["dane_firmy"]["nazwa"], k["dane_firmy"]["nip"], k["dane_firmy"]["regon"]}),
              (std::vector<FakeJson>{"Filia - Przychodnia Zdrowie", nullptr, nullptr}));
    EXPECT_EQ(f->Filie(), (std::vector<FiliaPortalu>{{3, "Filia - Przychodnia Zdrowie", "T"}}));
    EXPECT_EQ(f->Filie()[0].NazwaPelna(), "Filia - Przychodnia Zdrowie - aktywna");

    // The branch renamed with its description.
    o.Firma["NAZWA"] = "Filia Bałuty";
    f->Przekaz(o);
    EXPECT_EQ(Filie(), (std::vector<std::string>{"3|Filia Bałuty|T"}));

    // The row stays in the table with AKTYWNA turned from T to N, which is what lets PrzywrocFilie
    // bring the same key 3 back.
    EXPECT_EQ(f->UsunFilie(), "Filia jest nieaktywna");
    EXPECT_EQ(fake_.Ostatnie("WyrejestrowanieFirmy")["filia"], "3");
    EXPECT_EQ(Filie(), (std::vector<std::string>{"3|Filia Bałuty|N"}));
    EXPECT_FALSE(f->FiliaAktywna());
    EXPECT_TRUE(f->Polaczono());   // only the branch left

    EXPECT_EQ(f->PrzywrocFilie(), "Filia jest ponownie aktywna\nUWAGA\nNależy uzupełnić wykaz telefonów");
    EXPECT_EQ(fake_.Ostatnie("PrzywrocenieFilii")["filia"], "3");
    EXPECT_EQ(Filie(), (std::vector<std::string>{"3|Filia Bałuty|T"}));
    EXPECT_TRUE(fake_.Naruszenia().empty()) << FakeJson(fake_.Naruszenia()).dump();
}

TEST_F(TeleFirma, EveryKindOfFaultShowsItsTextAndLeavesTheLocalDataAsItWas)
{
    qel::test::Exec(db_.Db(), "INSERT INTO FILIE_DLA_PORTALU (KLUCZ, NAZWA, AKTYWNA) VALUES (5, 'Filia Widzew', 'T')");
    struct Przypadek {
        const char* opis;
        std::function<void(TdmTeleFirma&)> przygotuj;
        // Empty means the wording isn't fixed by the test; the error is then compared with the
        // client's own OstatniBlad.
        std::string blad;
    };
    // Proper Base64 around JSON cut off after the colon, so decoding succeeds and the parsing is
    // what fails.
    const std::string nie = EncodeBase64("{\"poprawnosc\":");
    const std::vector<Przypadek> przypadki{
        {"refusal with its text", [&](TdmTeleFirma&) { fake_.Odmowa("WyrejestrowanieFirmy", "Filia ma rezerwacje"); },
         "Filia ma rezerwacje"},
        {"refusal without a text", [&](TdmTeleFirma&) { fake_.Odmowa("WyrejestrowanieFirmy", ""); }, "Nierozpoznany błąd"},
        {"HTTP error", [&](TdmTeleFirma&) { fake_.Http("WyrejestrowanieFirmy", 500, "awaria"); },
         "WyrejestrowanieFirmy : odpowiedź serwera 500"},
        {"not Base64", [&](TdmTeleFirma&) { fake_.Wynik("WyrejestrowanieFirmy", "%%%"); }, ""},
        {"not JSON", [&](TdmTeleFirma&) { fake_.Wynik("WyrejestrowanieFirmy", nie); }, ""},
        {"time-out",
         [&](TdmTeleFirma& f) {
             // The delay is five times the wait set on the client, so the wait runs out first.
             // This case needs the connected form, because the wait is set on its client.
             fake_.Zwloka("WyrejestrowanieFirmy", 1500);
             f.Klient()->CzasOczekiwania(300);
         },
         ""},
    };
    for (const Przypadek& p : przypadki) {
        // A new connection for each case keeps the shortened wait and any broken state out of the
        // next one. The fault is prepared after the login, so it strikes the branch's removal
        // alone.
        auto f = Polaczona();
        f->UstawFilie(5);
        p.przygotuj(*f);
        const std::string blad = Blad([&] { f->UsunFilie(); });
        if (p.blad.empty())
            EXPECT_EQ(blad, f->Klient()->OstatniBlad()) << p.opis;
        else
            EXPECT_EQ(blad, p.blad) << p.opis;
        // Guards the cases without a fixed text, where the comparison above doesn't by itself say
        // that an error was thrown.
        EXPECT_NE(blad, "(bez błędu)") << p.opis;
        EXPECT_EQ(Filie(), (std::vector<std::string>{"5|Filia Widzew|T"})) << p.opis;
    }
}

TEST_F(TeleFirma, AServerWithoutTheTrustedCertificateIsRefused)
{
    TestCa inny;
    // Must come before the form connects, as the hook picks the file when the environment is
    // built.
    caFile_ = inny.CaFile();
    TdmTeleFirma f(program_);
    f.Otworz();
    const std::string przed = Rodzaj();
    EXPECT_NE(Blad([&] { f.Polacz(kLogin, kHaslo); }), "(bez błędu)");
    EXPECT_FALSE(f.JestKlient());
    // The connection fails before any call reaches the fake, so the login and password weren't
    // delivered.
    EXPECT_TRUE(fake_.Wywolania().empty());
    EXPECT_EQ(Zmienne().ReadAsString("Telemedycyna", "Login"), "");
    EXPECT_EQ(Rodzaj(), przed);
}

TEST_F(TeleFirma, AfterTheSessionRanOutConnectingAgainLogsInAnew)
{
    auto f = Polaczona();
    // One second more than the 595 that a fresh login shows as remaining.
    teraz_ += std::chrono::seconds(596);
    EXPECT_FALSE(f->Polaczono());
    EXPECT_EQ(f->OpisPolaczenia(), "Nie zalogowany");
    EXPECT_EQ(Blad([&] { f->Pobierz(); }), "Nie zalogowany");
    EXPECT_EQ(f->Polacz(), "Wykonano LoginFirma");
    EXPECT_TRUE(f->Polaczono());
    // Two logins and nothing else: the expired session made Pobierz fail locally, without a
    // request, and connecting again sent no logout.
    EXPECT_EQ(fake_.Funkcje(), (std::vector<std::string>{"LoginFirma", "LoginFirma"}));
}

// Returns a new map each time, so a test can spoil one field of its copy without touching the next
// registration.
std::map<std::string, std::string> Rejestracja()
{
    return {{"NAZWA", "Przychodnia Zdrowie"}, {"NIP", "5260001246"}, {"REGON", "012345678"},
            {"MAIL", "biuro@zdrowie.pl"},     {"ADRTELEFON", "601234567"}, {"ADRMIEJSCOWOSC", "Łódź"}};
}

TEST_F(TeleFirma, RegistrationMarksTheInstallationOnlyAfterThePortalAccepted)
{
    TdmTeleClient klient(UstawieniaPortaluFirmy(program_), SrodowiskoPortaluFirmy()(program_));
    fake_.Odmowa("RejestracjaFirmy", "Firma o tym NIP jest już zarejestrowana");
    EXPECT_EQ(Blad([&] { RejestrujFirmeWPortalu(program_, klient, Rejestracja()); }),
              "Firma o tym NIP jest już zarejestrowana");
    EXPECT_EQ(Portal(), "-");
    EXPECT_FALSE(program_.WPortalu());

    auto zly = Rejestracja();
    // Eight digits instead of nine, enough for the local check to refuse the number.
    zly["ADRTELEFON"] = "60123456";
    EXPECT_EQ(Blad([&] { RejestrujFirmeWPortalu(program_, klient, zly); }), "Brak/błędne mail lub telefon dla SMS");
    // Still the one call refused by the portal earlier; the bad phone number was stopped before
    // sending.
    EXPECT_EQ(fake_.Wywolania().size(), 1u);

    EXPECT_EQ(RejestrujFirmeWPortalu(program_, klient, Rejestracja()), "Wykonano RejestracjaFirmy");
    EXPECT_EQ(Portal(), "T");
    EXPECT_TRUE(program_.WPortalu());
    FakeJson oczekiwany = Plik("rejestracja_firmy.json");
    oczekiwany["partnermp"] = "807916";
    EXPECT_EQ(fake_.Ostatnie("RejestracjaFirmy"), (FakeJson{{"dane_firmy", oczekiwany}}));
    EXPECT_TRUE(fake_.Naruszenia().empty()) << FakeJson(fake_.Naruszenia()).dump();
}

TEST_F(TeleFirma, UnregistrationClearsTheStoredLoginAndTheMarkTogether)
{
    qel::test::Exec(db_.Db(), "UPDATE SYSTEMU_DANE SET WPORTALU = 'T'");
    // The mark was written past the program, so its copy in memory has to be loaded again.
    program_.ReloadSystemAndEntityData();
    {
        TdmTeleClient klient(UstawieniaPortaluFirmy(program_), SrodowiskoPortaluFirmy()(program_));
        EXPECT_EQ(Blad([&] { WyrejestrujFirmeZPortalu(program_, klient); }), "Brak loginu lub hasła");
        EXPECT_TRUE(fake_.Wywolania().empty());

        // Stored after klient was built, yet the same client now gets as far as the portal, so the
        // login is looked up when unregistering and not when the client is made.
        ZapisaneLogowanie(Chronione(kHaslo));
        fake_.Odmowa("WyrejestrowanieFirmy", "Firma ma nierozliczone płatności");
        EXPECT_EQ(Blad([&] { WyrejestrujFirmeZPortalu(program_, klient); }), "Firma ma nierozliczone płatności");
        EXPECT_EQ(Portal(), "T");
        EXPECT_EQ(Zmienne().ReadAsString("Telemedycyna", "Login"), kLogin);
    }

    TdmTeleClient drugi(UstawieniaPortaluFirmy(program_), SrodowiskoPortaluFirmy()(program_));
    EXPECT_EQ(WyrejestrujFirmeZPortalu(program_, drugi), "Wykonano WyrejestrowanieFirmy");
    EXPECT_EQ(fake_.Ostatnie("WyrejestrowanieFirmy")["filia"], "0");
    EXPECT_EQ(Portal(), "-");
    EXPECT_FALSE(program_.WPortalu());
    const TQelParamList z = Zmienne();
    // Joined, the two are empty only if both are. The server entry checked next shows that the
    // rest of the section was kept.
    EXPECT_EQ(z.ReadAsString("Telemedycyna", "Login") + z.ReadAsString("Telemedycyna", "Haslo"), "");
    EXPECT_EQ(z.ReadAsString("Telemedycyna", "SerwerTele"), "127.0.0.1");
    // Each unregistration that reached the portal logged in first by itself; the attempt without a
    // stored login left no trace.
    EXPECT_EQ(fake_.Funkcje(),
              (std::vector<std::string>{"LoginFirma", "WyrejestrowanieFirmy", "LoginFirma", "WyrejestrowanieFirmy"}));
}

} // namespace
