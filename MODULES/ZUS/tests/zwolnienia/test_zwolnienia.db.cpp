// The sick-leave data module on a database made by the updater's scripts:
// which certificates are opened, how a new one starts, who the insured
// person and his payer are, what a save keeps and refuses, the guards of
// the visit, the deletion with its ZUS data, and two workstations drawing
// the same numbers at once.
#include "dZwolnienia.h"

#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelFirebird.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "QelEncoding.h"
#include "QelSecret.h"
#include "QelUserInteraction.h"
#include "dSystem.h"
#include "dPobyty.h"
#include "dZaklady.h"
#include "oDaneWizyty.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace qel;

namespace {

// Midnight of a fixed day. The module clock of the fixtures and the session's server time are
// built from it by adding a fraction of a day, so a test can compare a stored date with kDzis
// itself and see that the time of day was dropped.
const TDateTime kDzis = EncodeDate(2026, 3, 10);

// Wraps a calendar day as a date Variant, so that one value serves both as an SQL parameter and as
// a dataset field value.
Variant D(int y, int m, int d)
{
    return Variant::FromDateTime(EncodeDate(y, m, d));
}

// A visit guard that records what it was asked and refuses when told to.
class Straznik : public TobjTestyNFZiPodpisu {
public:
    // Turns the call into one text, so a test compares all the arguments at once. A flag that is
    // off adds nothing: "1/10/1 pytanie PE0" means patient 1, stay 10, visit 1, APytanie on,
    // ADotyczyPE 0 and the other flags off. ATyp is appended without a separator, so an unexpected
    // type would also break the comparison.
    void AkcjaBeforeEdit(std::int64_t APacjent, std::int64_t APobyt, std::int64_t AWizyta, bool ADotyczyNFZ,
                         bool APytanie, int ADotyczyPE, bool ABezPodpisu, bool WykonajAfterPost, bool ARozliczenie,
                         const std::string& ATyp, bool ADanePobytu) override
    {
        pytania.push_back(std::to_string(APacjent) + "/" + std::to_string(APobyt) + "/" + std::to_string(AWizyta) +
                          (ADotyczyNFZ ? " NFZ" : "") + (APytanie ? " pytanie" : "") + " PE" +
                          std::to_string(ADotyczyPE) + (ABezPodpisu ? " bezpodpisu" : "") +
                          (WykonajAfterPost ? " afterpost" : "") + (ARozliczenie ? " rozliczenie" : "") + ATyp +
                          (ADanePobytu ? " pobyt" : ""));
        // The question is recorded before the refusal, so pytania also holds calls that ended in
        // an exception. An empty odmowa means consent.
        if (!odmowa.empty())
            throw Error(odmowa);
    }
    // The text starts with "rozliczenie" or a dash, so there is an entry for every call even with
    // the flags off. A plain save is expected to give "- PE0 odswiezanie".
    void AkcjaAfterPost(bool ARozliczenie, int ADotyczyPE, bool ABezPodpisu, bool AOdswiezanie,
                        const std::string& ATyp) override
    {
        poZapisie.push_back(std::string(ARozliczenie ? "rozliczenie" : "-") + " PE" + std::to_string(ADotyczyPE) +
                            (ABezPodpisu ? " bezpodpisu" : "") + (AOdswiezanie ? " odswiezanie" : "") + ATyp);
    }
    std::vector<std::string> pytania;
    std::vector<std::string> poZapisie;
    // The refusal text thrown as a qel Error. It can be set in the middle of a test, which lets a
    // certificate be opened under a consenting guard and then changed under a refusing one.
    std::string odmowa;
};

// The logged user 42 at a fixed server time, for the audit columns.
class Sesja : public DataSetSession {
public:
    // ASaveKeepsTheRulesOrIsRefusedInEdit looks for this 42 in UTWORZYL, so the two must be
    // changed together.
    std::int64_t UserKey() override { return 42; }
    // A quarter of a day after midnight, that is 06:00. The module's own clock in Modul stands at
    // 12:00 of the same day, so the two sources of time differ while their date agrees.
    TDateTime ServerTime() override { return kDzis + 0.25; }
};

// Holds one data module on the test database. Tests prepare rows with direct SQL, drive the module
// through dm_, run its writes inside Owner, and then check two things apart: what the dataset
// shows and what Rows or Count read from the tables. The user's answers and the session are
// process-wide settings that SetUp installs and TearDown takes back.
class ZwolnieniaTest : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        // The base class must come first: the inserts below and the module at the end need the
        // database and system_ it provides.
        RegisterDatabaseTest::SetUp();
        // Person 7 is the doctor whose key Modul puts in Lekarz. The calculated LekOpis and
        // LekSymbol are checked against this name and symbol.
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, SYMBOL) VALUES (7, 'Lis', 'Ewa', '1234567')");
        // Unit 5 has no ZwWskazania entry and unit 6 below has the value 2. The pair separates a
        // fallback indication from one set by the unit.
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, DANE) VALUES (5, 'Poradnia', 'P', '[Domyslne]\r\n')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, DANE) VALUES (6, 'Chodzący', 'P', "
             "'[Domyslne]\r\nZwWskazania=2\r\n')");
        // Patient 1 has a PESEL, an address and a workplace kept as section text in DANE. The
        // workplace NIP is written with hyphens and a space, while the payer number expected from
        // it is the bare 5261000645.
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, NIP, ADRKODPOCZTOWY, ADRMIEJSCOWOSC, ADRULICA, "
             "ADRDOM, ADRLOKAL, DANE) VALUES (1, 'Kowalski', 'Jan', '80010112345', '', '00-950', 'Warszawa', "
             "'Polna', '1', '2', ?)",
             {Variant(std::string("[MiejscePracy]\r\nFrm_NIP=526-10 00-645\r\nFrm_nazwa=Huta Sp. z o.o.\r\n"))});
        // Patient 2 has a NIP but no PESEL, and patient 3 has neither. Together with patient 1
        // they cover the ways an insured person can be identified as his own payer.
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, NIP) VALUES (2, 'Kowalska', 'Ola', '', "
             "'7770001111')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, NIP) VALUES (3, 'Bez', 'Danych', '', '')");
        answers_ = std::make_shared<ScriptedInteraction>();
        // The call returns the interaction that was installed before. It is kept here once so that
        // TearDown can restore it even when a test installs further ones.
        previous_ = SetUserInteraction(answers_);
        SetDataSetSession(std::make_shared<Sesja>());
        dm_ = Modul(*system_);
    }
    void TearDown() override
    {
        // The module is destroyed first, while the session, the interaction and the system_ it was
        // built on are still in place.
        dm_.reset();
        SetDataSetSession(nullptr);
        SetUserInteraction(previous_);
    }
    std::unique_ptr<TdmZwolnienia> Modul(TdmSystem& system)
    {
        // Builds a module on the system it is given, so the two-workstation tests can make one for
        // each connection. The context takes the address of formats_, which means the fixture has
        // to outlive the module. Lekarz is filled in because an append without a doctor is
        // refused.
        ZwolnieniaKontekst k;
        k.Formats = &formats_;
        k.Dzis = [] { return kDzis + 0.5; };
        auto m = std::make_unique<TdmZwolnienia>(system, std::move(k));
        m->Lekarz = 7;
        return m;
    }
    // A stored certificate (LP given; NUMER 0 is none).
    void Zwolnienie(std::int64_t pacjent, std::int64_t pobyt, std::int64_t zaklad, std::int64_t lp, Variant data,
                    std::int64_t wizyta = 1, std::int64_t numer = 0, const char* choroba = "A01")
    {
        // Inserts past the module, so no rule, guard or numbering runs. The one date goes to DATA,
        // ODDNIA and DODNIA, giving a one-day certificate. DLAKOGO is the patient with KREWNY '0',
        // the patient himself, and a numer of 0 or less is stored as NULL.
        Exec("INSERT INTO ZWOLNIENIA (PACJENT, POBYT, ZAKLAD, WIZYTA, LP, DLAKOGO, LEKARZ, DATA, ODDNIA, DODNIA, "
             "NUMER, CHOROBA, KREWNY, TRYB) VALUES (?, ?, ?, ?, ?, ?, 7, ?, ?, ?, ?, ?, '0', 'B')",
             {Variant(pacjent), Variant(pobyt), Variant(zaklad), Variant(wizyta), Variant(lp), Variant(pacjent), data,
              data, data, numer > 0 ? Variant(numer) : Variant(), Variant(std::string(choroba))});
    }
    // The module's writes run in a transaction owned by the caller. An exception leaving the work
    // goes through RunTransaction, and tests then expect the tables to be as they were before.
    void Owner(const std::function<void()>& work) { system_->RunTransaction(work); }
    // Each row of the statement as its values joined by "|" ("null" for none).
    std::vector<std::string> Rows(const std::string& sql)
    {
        // Reading goes through a read-only transaction of its own and not through the module, so
        // what it shows is the committed state of the tables and not what a dataset holds in
        // memory.
        Transaction t(db_->Db(), {TransactionMode::ReadOnly});
        Statement st(t, sql);
        ResultSet rs = st.Open();
        std::vector<std::string> rows;
        while (rs.Next()) {
            std::string r;
            for (unsigned i = 0; i < rs.Columns().size(); ++i)
                r += (i ? "|" : "") + (rs.IsNull(i) ? std::string("null") : rs.Value(i).AsString());
            rows.push_back(r);
        }
        return rows;
    }
    // The LPs the opening lists, in order.
    std::vector<std::int64_t> Lp(TQelClientDataSet& ds)
    {
        // A closed dataset gives an empty list, the same as an open one without rows, so a test
        // that must tell them apart checks Active as well. The walk leaves the cursor at the end,
        // so anything about the current row has to be checked before this call.
        std::vector<std::int64_t> r;
        if (!ds.Active())
            return r;
        for (ds.First(); !ds.Eof(); ds.Next())
            r.push_back(ds.FieldByName("LP").AsInteger());
        return r;
    }
    std::int64_t Count(const std::string& sql, const std::vector<Variant>& p = {})
    {
        // Takes the first value of whatever the statement returns. Tests use it for COUNT(*) and
        // also to read the NUMER of a table holding a single certificate.
        return Value(sql, p).AsInteger();
    }
    void Visit(TQelOpenDataObject& o, std::int64_t pacjent = 1, std::int64_t pobyt = 10, std::int64_t zaklad = 5,
               std::int64_t wizyta = 1)
    {
        // Fills the four keys that place a certificate: patient, stay, unit and visit. The
        // defaults 1, 10, 5, 1 match the rows most tests insert directly.
        o.FieldByName("pacjent").SetAsInteger(pacjent);
        o.FieldByName("pobyt").SetAsInteger(pobyt);
        o.FieldByName("zaklad").SetAsInteger(zaklad);
        o.FieldByName("wizyta").SetAsInteger(wizyta);
    }
    // A new certificate of the visit for the patient himself, saved.
    void NoweZapisane(std::int64_t pacjent = 1, std::int64_t pobyt = 10, std::int64_t zaklad = 5)
    {
        // Follows the order of the screen: append, describe the insured, save. The middle step
        // sets DLAKOGO to the patient, which has to agree with the KREWNY "0" an append starts
        // with. On return the module stands on the saved row, which has no number yet.
        TQelOpenDataObject o;
        Visit(o, pacjent, pobyt, zaklad);
        dm_->ZwolnieniaAppend(o, "a01");
        dm_->OpiszUbezpieczonego(pacjent);
        Owner([&] { dm_->ZwolnieniaZapisz(); });
    }

    // Modules keep a pointer to this list. Members are destroyed in reverse order, so it has to
    // stay declared above dm_.
    TQelParamList formats_{"[Display]\r\nDateFormat=dd.mm.yyyy\r\nDateTimeFormat=dd.mm.yyyy hh:nn\r\n"};
    // Shared with the process-wide setting, so a test can still read the recorded questions after
    // the module has asked them. A test that needs scripted answers replaces the object and must
    // install the new one again.
    std::shared_ptr<ScriptedInteraction> answers_;
    std::shared_ptr<UserInteraction> previous_;
    std::unique_ptr<TdmZwolnienia> dm_;
};

// The channel password in the system variables: a clear one an older setup
// stored is still read, and the next save of the credential stores it
// protected; a new one is stored protected; the stored text never holds a
// password in clear nor as Base64, and what is stored reads back.
TEST_F(ZwolnieniaTest, TheZusChannelPasswordIsStoredProtected)
{
    // The key file lies in the private temporary folder under a fixed name. Any file left there by
    // an earlier run is removed before a new key is created.
    const std::string keyFile = qel::test::PrivateTempDir() + "/zus_klucz_sekretow";
    std::filesystem::remove(keyFile);
    CreateSecretKeyFile(keyFile);
    TQelParamList ini;
    ini.SetParamText("[PROGRAM]\nKluczSekretow=" + keyFile + "\n");
    // Both helpers query the table anew at each call, so every check below sees what the last save
    // stored and not a copy read earlier.
    const auto stored = [&] { return Value("SELECT FIRST 1 ZMIENNE FROM SYSTEMU_DANE").AsString(); };
    const auto read = [&] { return zus::ReadUstawieniaZUS_2021(ini, TQelParamList(stored())); };
    const auto noClearText = [&](const std::string& haslo) {
        // Looks for the password in two forms, as typed and as Base64. The second catches a value
        // that was merely encoded and not protected.
        const std::string t = stored();
        return t.find(haslo) == std::string::npos && t.find(EncodeBase64Utf8(haslo)) == std::string::npos;
    };
    // Besides the clear password the text holds a host and a foreign section [Firma]. They are
    // there to show that saving the credential rewrites its own entries and leaves the rest of
    // ZMIENNE in place.
    Exec("UPDATE SYSTEMU_DANE SET ZMIENNE = ?",
         {Variant(std::string("[Firma]\nKlucz=1\n[ZUS]\nHost=zus.example\nUzytkownik=gabinet\nHaslo=Stare-Haslo-1\n"))});
    EXPECT_EQ(read().Haslo, "Stare-Haslo-1");

    // The last argument has three meanings: nullopt keeps the stored password, a text replaces it
    // and an empty text removes it. Here nullopt meets a clear password, so the save has to
    // convert it while its value stays readable through read().
    dm_->ZapiszPoswiadczenieZUS(ini, "gabinet", std::nullopt);
    const TQelParamList po(stored());
    EXPECT_TRUE(IsProtectedSecret(po.ReadAsString("ZUS", "Haslo")));
    EXPECT_TRUE(noClearText("Stare-Haslo-1")) << stored();
    EXPECT_EQ(po.ReadAsString("ZUS", "Host"), "zus.example");
    EXPECT_EQ(po.ReadAsInteger("Firma", "Klucz"), 1);
    EXPECT_EQ(read().Haslo, "Stare-Haslo-1");
    EXPECT_EQ(read().Uzytkownik, "gabinet");

    // Replaces user and password together. The old password is checked again because neither form
    // of it may remain anywhere in the text.
    dm_->ZapiszPoswiadczenieZUS(ini, "poradnia", std::string("Nowe-Haslo-2"));
    EXPECT_TRUE(noClearText("Nowe-Haslo-2")) << stored();
    EXPECT_TRUE(noClearText("Stare-Haslo-1")) << stored();
    EXPECT_EQ(read().Haslo, "Nowe-Haslo-2");
    EXPECT_EQ(read().Uzytkownik, "poradnia");
    // Saved again without a password: the protected one stays as it was.
    const std::string chronione = TQelParamList(stored()).ReadAsString("ZUS", "Haslo");
    dm_->ZapiszPoswiadczenieZUS(ini, "poradnia", std::nullopt);
    // The protected text itself is compared, not the password read from it, so a save without a
    // new password must leave the stored characters untouched.
    EXPECT_EQ(TQelParamList(stored()).ReadAsString("ZUS", "Haslo"), chronione);

    // Without the installation's key nothing is stored; an empty password
    // removes it.
    TQelParamList bezKlucza;
    // The refusal must come before anything is written: the next line still reads the second
    // password through the list that names the key.
    EXPECT_THROW(dm_->ZapiszPoswiadczenieZUS(bezKlucza, "poradnia", std::string("Trzecie-3")), Error);
    EXPECT_EQ(read().Haslo, "Nowe-Haslo-2");
    // Removing needs no key, as there is nothing to protect, so the same list that was refused a
    // moment ago is accepted with an empty password.
    dm_->ZapiszPoswiadczenieZUS(bezKlucza, "poradnia", std::string());
    EXPECT_EQ(read().Haslo, "");
}

// The stored rows sit on the edges of the conditions: 28 February, 1 March, 31 March and 1 April,
// two stays with one certificate each besides stay 10, a second unit and a second visit. LP 5
// belongs to patient 2 and must not appear in any result, although it shares its stay and unit
// with LP 1.
TEST_F(ZwolnieniaTest, OpeningByConditions)
{
    Zwolnienie(1, 10, 5, 1, D(2026, 3, 1));
    Zwolnienie(1, 10, 5, 2, D(2026, 3, 31), 2);
    Zwolnienie(1, 11, 5, 3, D(2026, 4, 1));
    Zwolnienie(1, 12, 6, 4, D(2026, 2, 28));
    Zwolnienie(2, 10, 5, 5, D(2026, 3, 1));
    struct Case {
        const char* name;
        std::int64_t pacjent, pobyt, warunki, zaklad, wizyta, lp;
        bool tylkoZakladu;
        Variant przyjecie, od, doDnia;
        std::vector<std::int64_t> expected;
        bool active;
    };
    // With warunki 0 a stay selects LP 1 and 2; without one the admission day 31 March selects LP
    // 2. With warunki 2 the period includes both of its ends, so 1 and 31 March are in while 28
    // February and 1 April are out. With warunki 1 the whole patient is listed by date, hence 4,
    // 1, 2, 3 and not the order of LP. An opening without a patient leaves the dataset closed.
    const Case cases[] = {
        {"no patient", 0, 10, 1, 0, 0, 0, false, {}, {}, {}, {}, false},
        {"current with a stay", 1, 10, 0, 0, 0, 0, false, {}, {}, {}, {1, 2}, true},
        {"current without a stay: the admission day", 1, 0, 0, 0, 0, 0, false, D(2026, 3, 31), {}, {}, {2}, true},
        {"period 1-31 March", 1, 0, 2, 0, 0, 0, false, {}, D(2026, 3, 1), D(2026, 3, 31), {1, 2}, true},
        {"all", 1, 0, 1, 0, 0, 0, false, {}, {}, {}, {4, 1, 2, 3}, true},
        {"unit", 1, 0, 1, 6, 0, 0, true, {}, {}, {}, {4}, true},
        {"visit", 1, 10, 0, 5, 2, 0, true, {}, {}, {}, {2}, true},
        {"item", 1, 0, 1, 0, 0, 3, false, {}, {}, {}, {3}, true},
    };
    for (const Case& c : cases) {
        // A new object for each case, so no condition set for one case carries over to the next.
        TQelOpenDataObject o;
        o.FieldByName("Pacjent").SetAsInteger(c.pacjent);
        o.FieldByName("Pobyt").SetAsInteger(c.pobyt);
        o.FieldByName("WarunkiZwolnienPacjenta").SetAsInteger(c.warunki);
        o.FieldByName("Zaklad").SetAsInteger(c.zaklad);
        o.FieldByName("Wizyta").SetAsInteger(c.wizyta);
        o.FieldByName("Lp").SetAsInteger(c.lp);
        o.FieldByName("TylkoZwolnieniaBiezacegoZakladu").SetAsBoolean(c.tylkoZakladu);
        o.FieldByName("DataPrzyjecia").SetValue(c.przyjecie);
        o.FieldByName("DataOdZwolnienPacjenta").SetValue(c.od);
        o.FieldByName("DataDoZwolnienPacjenta").SetValue(c.doDnia);
        dm_->ZwolnieniaOtworz(o, true);
        EXPECT_EQ(dm_->Zwolnienia.Active(), c.active) << c.name;
        // The current row is read before Lp, which moves the cursor. Cases that leave the dataset
        // closed have no current row to ask about.
        if (c.active && !c.expected.empty()) {
            EXPECT_EQ(dm_->Zwolnienia.FieldByName("LP").AsInteger(), c.expected.back()) << c.name << ": on the last";
        }
        EXPECT_EQ(Lp(dm_->Zwolnienia), c.expected) << c.name;
    }
    // One visit's certificates by their four keys.
    dm_->ZwolnieniaOtworz(1, 10, 5, 2);
    // The fourth key is the visit and not the LP. LP 2 is the one row stored with visit 2, and
    // here the two numbers happen to agree.
    EXPECT_EQ(Lp(dm_->Zwolnienia), (std::vector<std::int64_t>{2}));
}

// An append is refused without a doctor, and otherwise fills the keys from the open-data object
// and the rest from defaults. The indication depends on the unit's settings, which the module
// reaches through the object named "dmZaklady".
TEST_F(ZwolnieniaTest, AppendingNeedsTheDoctorAndSetsTheDefaults)
{
    TQelOpenDataObject o;
    Visit(o);
    dm_->Lekarz = 0;
    try {
        dm_->ZwolnieniaAppend(o, "J10");
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Brak danych o lekarzu");
    }
    // The refusal must not leave a half-started row behind. Active is asked first, as the dataset
    // may not have been opened at all.
    EXPECT_FALSE(dm_->Zwolnienia.Active() && dm_->Zwolnienia.State() == TDataSetState::dsInsert);

    // A unit without a default indication gives "1", one with it its own.
    TdmZaklady zaklady(*system_);
    // The wrapper lets the units module be handed over inside the open-data object, where the
    // append finds it by name and not through a direct reference.
    ModulNazwany<TdmZaklady> nazwany(&zaklady);
    o.SetQelObject("dmZaklady", &nazwany);
    struct Case {
        std::int64_t zaklad;
        const char* wskazania;
    };
    for (const Case c : {Case{5, "1"}, Case{6, "2"}}) {
        // The units module has to stand on the unit that goes into "zaklad", because its current
        // row supplies the default indication.
        zaklady.ZakladyOtworz(c.zaklad);
        o.FieldByName("zaklad").SetAsInteger(c.zaklad);
        dm_->Lekarz = 7;
        // A new guard in each pass, so the exact comparison of pytania below also proves that one
        // append asks one question.
        Straznik straznik;
        dm_->objDaneWizyty = &straznik;
        dm_->ZwolnieniaWyczysc();
        dm_->ZwolnieniaAppend(o, "J10");
        TQelClientDataSet& z = dm_->Zwolnienia;
        EXPECT_EQ(z.State(), TDataSetState::dsInsert);
        EXPECT_EQ(z.FieldByName("WSKAZANIA").AsString(), c.wskazania);
        EXPECT_EQ(z.FieldByName("LEKARZ").AsInteger(), 7);
        EXPECT_EQ(z.FieldByName("PACJENT").AsInteger(), 1);
        EXPECT_EQ(z.FieldByName("POBYT").AsInteger(), 10);
        EXPECT_EQ(z.FieldByName("ZAKLAD").AsInteger(), c.zaklad);
        EXPECT_EQ(z.FieldByName("WIZYTA").AsInteger(), 1);
        for (const char* pole : {"DATA", "ODDNIA", "DODNIA"})
            EXPECT_EQ(z.FieldByName(pole).AsDateTime(), kDzis) << pole << ": the day only";
        EXPECT_EQ(z.FieldByName("CHOROBA").AsString(), "J10");
        EXPECT_EQ(z.FieldByName("KREWNY").AsString(), "0");
        EXPECT_EQ(straznik.pytania, (std::vector<std::string>{"1/10/1 pytanie PE0"}));
        // The insert is cancelled and the pointer cleared before the guard goes out of scope at
        // the end of the pass.
        dm_->ZwolnieniaAnuluj();
        dm_->objDaneWizyty = nullptr;
    }
    // Without a units module: "1".
    TQelOpenDataObject bez;
    // Unit 6 has an indication of its own, but this object carries no units module, so the append
    // falls back to "1".
    Visit(bez, 1, 10, 6);
    dm_->ZwolnieniaAppend(bez, "");
    EXPECT_EQ(dm_->Zwolnienia.FieldByName("WSKAZANIA").AsString(), "1");
    // An empty disease code is left as NULL and not stored as an empty text.
    EXPECT_TRUE(dm_->Zwolnienia.FieldByName("CHOROBA").IsNull());
}

// OpiszUbezpieczonego copies payer data from the person's workplace settings and the address from
// the person's own row. It is called several times on one record here, to show that a later person
// replaces what an earlier one filled in.
TEST_F(ZwolnieniaTest, TheInsuredPersonGivesPayerAndAddress)
{
    TQelOpenDataObject o;
    Visit(o);
    dm_->ZwolnieniaAppend(o, "J10");
    dm_->OpiszUbezpieczonego(1);
    TQelClientDataSet& z = dm_->Zwolnienia;
    EXPECT_EQ(z.FieldByName("DLAKOGO").AsInteger(), 1);
    EXPECT_EQ(z.FieldByName("PLT_NIP").AsString(), "5261000645");
    // The workplace text states no kind of number, so "0" is the default. The next step states
    // Frm_NIP_TYP=1 and expects that value to be kept.
    EXPECT_EQ(z.FieldByName("PLT_NIP_TYP").AsString(), "0");
    EXPECT_EQ(z.FieldByName("PLT_NAZWA").AsString(), "Huta Sp. z o.o.");
    EXPECT_EQ(z.FieldByName("PLT_KODPOCZT").AsString(), "00-950");
    EXPECT_EQ(z.FieldByName("PLT_MIEJSC").AsString(), "Warszawa");
    EXPECT_EQ(z.FieldByName("PLT_ULICA").AsString(), "Polna");
    EXPECT_EQ(z.FieldByName("PLT_DOM").AsString(), "1");
    EXPECT_EQ(z.FieldByName("PLT_LOKAL").AsString(), "2");
    // A workplace kind stated stays; a person without a workplace leaves it all empty.
    Exec("UPDATE PACJENCI SET DANE = ? WHERE KLUCZ = 1",
         {Variant(std::string("[MiejscePracy]\r\nFrm_NIP=80010112345\r\nFrm_NIP_TYP=1\r\n"))});
    dm_->OpiszUbezpieczonego(1);
    EXPECT_EQ(z.FieldByName("PLT_NIP_TYP").AsString(), "1");
    // The replaced workplace has no name. An empty field here shows that the name from the first
    // call was cleared and not left beside the new number.
    EXPECT_EQ(z.FieldByName("PLT_NAZWA").AsString(), "");
    dm_->OpiszUbezpieczonego(3);
    EXPECT_EQ(z.FieldByName("DLAKOGO").AsInteger(), 3);
    EXPECT_EQ(z.FieldByName("PLT_NIP").AsString(), "");
    EXPECT_EQ(z.FieldByName("PLT_NIP_TYP").AsString(), "");
}

// Nothing is called explicitly: the payer is filled in by the change of UBEZPIECZONY itself.
// Values "2" and "4" make the insured his own payer, provided that no payer number is there yet.
TEST_F(ZwolnieniaTest, InsuranceAbroadOrInKrusMakesTheInsuredHisOwnPayer)
{
    struct Case {
        const char* name;
        std::int64_t dlaKogo;
        const char* ubezpieczony;
        const char* platnik;   // PLT_NIP before the change
        const char* nip, *typ, *nazwa;
    };
    // A PESEL gives kind "1", a NIP alone gives "0", and a person with neither leaves the payer
    // empty, the name included. The payer "123" stays although the value is "2", and with "1" or
    // "3" the fields stay empty.
    const Case cases[] = {
        {"KRUS, PESEL", 1, "2", "", "80010112345", "1", "Jan Kowalski"},
        {"abroad, NIP only", 2, "4", "", "7770001111", "0", "Ola Kowalska"},
        {"abroad, neither", 3, "4", "", "", "", ""},
        {"a payer present", 1, "2", "123", "123", "9", "Stary"},
        {"ZUS", 1, "1", "", "", "", ""},
        {"another in Poland", 1, "3", "", "", "", ""},
    };
    TQelOpenDataObject o;
    Visit(o);
    for (const Case& c : cases) {
        dm_->ZwolnieniaWyczysc();
        dm_->ZwolnieniaAppend(o, "J10");
        TQelClientDataSet& z = dm_->Zwolnienia;
        z.FieldByName("DLAKOGO").SetAsInteger(c.dlaKogo);
        z.FieldByName("PLT_NIP").SetAsString(c.platnik);
        // The first character decides: an empty platnik starts with the terminating zero, so kind
        // and name are left empty together with the number.
        z.FieldByName("PLT_NIP_TYP").SetAsString(*c.platnik ? "9" : "");
        z.FieldByName("PLT_NAZWA").SetAsString(*c.platnik ? "Stary" : "");
        // This has to be the last field set. The reaction looks at DLAKOGO and PLT_NIP as they
        // stand at that moment, so setting them afterwards would test something else.
        z.FieldByName("UBEZPIECZONY").SetAsString(c.ubezpieczony);
        EXPECT_EQ(z.FieldByName("PLT_NIP").AsString(), c.nip) << c.name;
        EXPECT_EQ(z.FieldByName("PLT_NIP_TYP").AsString(), c.typ) << c.name;
        EXPECT_EQ(z.FieldByName("PLT_NAZWA").AsString(), c.nazwa) << c.name;
        dm_->ZwolnieniaAnuluj();
    }
}

// A refused save must cost the user nothing: the record stays in insert with what was typed and
// the table stays empty. An accepted one normalises the record, fills in the audit columns and
// reports to the visit guard.
TEST_F(ZwolnieniaTest, ASaveKeepsTheRulesOrIsRefusedInEdit)
{
    Straznik straznik;
    dm_->objDaneWizyty = &straznik;
    TQelOpenDataObject o;
    Visit(o);
    TQelClientDataSet& z = dm_->Zwolnienia;
    struct Case {
        const char* name;
        std::int64_t dlaKogo;
        const char* krewny;
        Variant od, doDnia;
        const char* message;
    };
    // The first case names person 2 while KREWNY "0" says that the certificate is for patient 1
    // himself. The second ends on 1 March but starts on 5 March.
    const Case refused[] = {
        {"another person as himself", 2, "0", D(2026, 3, 1), D(2026, 3, 5),
         "Błedne wskazanie dla kogo jest zwolnienie"},
        {"end before start", 1, "0", D(2026, 3, 5), D(2026, 3, 1),
         "Data końca zwolnienia wcześniejsza od daty początku"},
    };
    for (const Case& c : refused) {
        dm_->ZwolnieniaWyczysc();
        dm_->ZwolnieniaAppend(o, "j10");
        z.FieldByName("DLAKOGO").SetAsInteger(c.dlaKogo);
        z.FieldByName("KREWNY").SetAsString(c.krewny);
        z.FieldByName("ODDNIA").SetValue(c.od);
        z.FieldByName("DODNIA").SetValue(c.doDnia);
        try {
            Owner([&] { dm_->ZwolnieniaZapisz(); });
            ADD_FAILURE() << c.name;
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), c.message) << c.name;
        }
        EXPECT_EQ(z.State(), TDataSetState::dsInsert) << c.name;
        EXPECT_EQ(z.FieldByName("DLAKOGO").AsInteger(), c.dlaKogo) << c.name << ": what was typed stays";
        EXPECT_EQ(Count("SELECT COUNT(*) FROM ZWOLNIENIA"), 0) << c.name;
        dm_->ZwolnieniaAnuluj();
    }
    // The action after a save must not run for the two refusals. The guard does record the
    // questions asked before each append, so it is poZapisie that is checked.
    EXPECT_TRUE(straznik.poZapisie.empty());

    // Mode "B" loses the erroneous-certificate data, mode "A" keeps them;
    // the disease code goes upper case and LP counts within stay, unit and patient.
    dm_->ZwolnieniaWyczysc();
    // Both passes type the same erroneous-certificate data, so the mode alone explains why the
    // first row loses it and the second keeps it.
    for (const char* tryb : {"B", "A"}) {
        dm_->ZwolnieniaAppend(o, "j10");
        dm_->OpiszUbezpieczonego(2);
        z.FieldByName("KREWNY").SetAsString("1");
        z.FieldByName("TRYB").SetAsString(tryb);
        z.FieldByName("BLEDYO").SetAsString("<KEDU>o</KEDU>");
        z.FieldByName("BLEDYK").SetAsString("<KEDU>k</KEDU>");
        z.FieldByName("OBSLUGABLEDOW").SetAsString("T");
        z.FieldByName("BSERIADOK").SetAsString("ZX");
        z.FieldByName("BNUMERDOK").SetAsString("1234567");
        Owner([&] { dm_->ZwolnieniaZapisz(); });
        EXPECT_EQ(z.State(), TDataSetState::dsBrowse);
    }
    // The disease was typed as "j10" and is stored as J10. The two rows share patient, stay and
    // unit, so they get LP 1 and 2. The IIF reduces the audit columns to one word, as it is enough
    // that UTWORZYL is the session's user 42 and a creation time is present.
    EXPECT_EQ(Rows("SELECT LP, TRYB, CHOROBA, DLAKOGO, BLEDYO, BLEDYK, OBSLUGABLEDOW, BSERIADOK, BNUMERDOK, "
                   "IIF(UTWORZYL = 42 AND UTWORZONO IS NOT NULL, 'audit', 'no audit') FROM ZWOLNIENIA ORDER BY LP"),
              (std::vector<std::string>{"1|B|J10|2|null|null|null|null|null|audit",
                                        "2|A|J10|2|<KEDU>o</KEDU>|<KEDU>k</KEDU>|T|ZX|1234567|audit"}));
    EXPECT_EQ(straznik.poZapisie, (std::vector<std::string>{"- PE0 odswiezanie", "- PE0 odswiezanie"}));
}

// The question depends on payers being stored under the certificate's number. Of the two
// certificates 500 has one and 501 has none.
TEST_F(ZwolnieniaTest, EditingACertificateWithZusDataAsksFirst)
{
    Zwolnienie(1, 10, 5, 1, D(2026, 3, 1), 1, 500);
    Zwolnienie(1, 10, 5, 2, D(2026, 3, 2), 1, 501);
    Exec("INSERT INTO PLATNICY_ZWOLNIENIA (NUMER, LP, NAZWA) VALUES (500, 1, 'Huta')");
    Straznik straznik;
    dm_->objDaneWizyty = &straznik;
    // The last argument is visit 1, which both certificates share, so both are opened and the
    // cursor starts on number 500.
    dm_->ZwolnieniaOtworz(1, 10, 5, 1);
    TQelClientDataSet& z = dm_->Zwolnienia;
    // No: the edit ends silently.
    answers_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{false});
    // The returned interaction is ignored on purpose of the fixture's own bookkeeping: previous_
    // still holds the one from before the test, and that is what TearDown restores.
    SetUserInteraction(answers_);
    EXPECT_THROW(z.Edit(), SilentAbort);
    EXPECT_EQ(z.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(answers_->questions,
              (std::vector<std::string>{"UWAGA\n\rDo zwolnienienia podłączono dane dla ZUS\n\rCzy kontynuować pracę ?"}));
    // The visit guard was asked before the user said no, so a declined edit still leaves its
    // question in the record.
    EXPECT_EQ(straznik.pytania, (std::vector<std::string>{"1/10/1 pytanie PE0"}));
    // Yes goes on; a certificate without payers, and the technical lock, ask nothing.
    answers_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{true});
    SetUserInteraction(answers_);
    z.Edit();
    EXPECT_EQ(z.State(), TDataSetState::dsEdit);
    z.Cancel();
    // Moves to certificate 501, which has no payers, so its edit must go through without a
    // question.
    z.Next();
    z.Edit();
    z.Cancel();
    z.First();
    dm_->BlokadaTestuZwolnienia = true;
    z.Edit();
    z.Cancel();
    // Three edits followed the new script, on 500, on 501 and on 500 under the lock, and one
    // question was asked in total, by the first of them.
    EXPECT_EQ(answers_->questions.size(), 1u);
}

// Uses the real visit object in place of the recording guard, so the refusal comes from the
// archive date stored with the stay.
TEST_F(ZwolnieniaTest, AnArchivedStayRefusesEveryChange)
{
    Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_DATA, ZGL_ROK, ZGL_ZAKLAD, W_ARCHIWUM_OD) VALUES "
         "(10, 1, 'A', '2026-01-05 09:00', 2026, 5, '2026-02-01')");
    Zwolnienie(1, 10, 5, 1, D(2026, 1, 5));
    TQelParamList variables;
    KontekstWizyty k;
    k.Variables = &variables;
    k.Formats = &formats_;
    TobjDaneWizyty wizyta(*system_, k);
    // The visit object judges the stay selected here. It has to be stay 10, the one inserted with
    // W_ARCHIVUM_OD set.
    wizyta.dmPobyty().SetKluczPobytu(10);
    dm_->objDaneWizyty = &wizyta;
    // The stored 2026-02-01 appears as 01.02.2026 because the visit context points to formats_,
    // whose DateFormat is dd.mm.yyyy.
    const std::string message = "Dane zostały przeniesione do archiwum 01.02.2026";
    TQelOpenDataObject o;
    Visit(o);
    // Runs one action and requires the same message from each, and fails when the action ends
    // without an exception. Append, edit and delete thus have to be stopped by the same rule.
    auto expectRefused = [&](const char* what, const std::function<void()>& action) {
        try {
            action();
            ADD_FAILURE() << what;
        } catch (const Error& e) {
            EXPECT_EQ(e.what(), message) << what;
        }
    };
    expectRefused("append", [&] { dm_->ZwolnieniaAppend(o, "J10"); });
    dm_->ZwolnieniaOtworz(1, 10, 5, 1);
    expectRefused("edit", [&] { dm_->Zwolnienia.Edit(); });
    EXPECT_EQ(dm_->Zwolnienia.State(), TDataSetState::dsBrowse);
    expectRefused("delete", [&] { Owner([&] { dm_->ZwolnieniaUsun(); }); });
    EXPECT_EQ(Lp(dm_->Zwolnienia), (std::vector<std::int64_t>{1}));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ZWOLNIENIA"), 1);
}

// Deletion removes the certificate together with its payers, sendings and documents. The second
// half makes the database refuse, to show that dataset and tables then both stay as they were.
TEST_F(ZwolnieniaTest, DeletingRemovesTheUnsentZusDataAndARefusalKeepsTheRow)
{
    Zwolnienie(1, 10, 5, 1, D(2026, 3, 1), 1, 500);
    Zwolnienie(1, 10, 5, 2, D(2026, 3, 2), 1, 501);
    // Certificate 500 gets one row in each of the three ZUS tables, with status D. The payer of
    // 501 is there to show that the removal goes by number and leaves the neighbour alone.
    for (const char* sql : {"INSERT INTO PLATNICY_ZWOLNIENIA (NUMER, LP) VALUES (500, 1)",
                            "INSERT INTO WYSYLKA_ZWOLNIENIA (NUMER, PLATNIK, WYSYLKA, STATUS) VALUES (500, 1, 1, 'D')",
                            "INSERT INTO DOKUMENTY_ZWOLNIENIA (NUMER, PLATNIK, WYSYLKA, LP, STATUS) VALUES (500, 1, 1, 1, 'D')",
                            "INSERT INTO PLATNICY_ZWOLNIENIA (NUMER, LP) VALUES (501, 1)"})
        Exec(sql);
    Straznik straznik;
    dm_->objDaneWizyty = &straznik;
    dm_->ZwolnieniaOtworz(1, 10, 5, 1);
    Owner([&] { dm_->ZwolnieniaUsun(); });
    EXPECT_EQ(Lp(dm_->Zwolnienia), (std::vector<std::int64_t>{2}));
    // The question for a deletion differs from the one for an edit by its "afterpost" part.
    EXPECT_EQ(straznik.pytania, (std::vector<std::string>{"1/10/1 pytanie PE0 afterpost"}));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ZWOLNIENIA"), 1);
    for (const char* t : {"PLATNICY_ZWOLNIENIA", "WYSYLKA_ZWOLNIENIA", "DOKUMENTY_ZWOLNIENIA"})
        EXPECT_EQ(Count(std::string("SELECT COUNT(*) FROM ") + t + " WHERE NUMER = 500"), 0) << t;
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PLATNICY_ZWOLNIENIA WHERE NUMER = 501"), 1);

    // The database refuses: the certificate stays listed and in the table,
    // and its ZUS data too (the owner's transaction rolled back).
    Exec("CREATE EXCEPTION ZW_ODMOWA 'Usunięcie zabronione'");
    // The trigger lets everything up to the delete from ZWOLNIENIA go through and fails there, so
    // any ZUS rows removed earlier in the same transaction have to come back by the rollback.
    Exec("CREATE TRIGGER ZW_ODMOWA_T FOR ZWOLNIENIA BEFORE DELETE AS BEGIN EXCEPTION ZW_ODMOWA; END");
    Exec("INSERT INTO WYSYLKA_ZWOLNIENIA (NUMER, PLATNIK, WYSYLKA, STATUS) VALUES (501, 1, 1, 'D')");
    dm_->ZwolnieniaOtworz(1, 10, 5, 1);
    // The error comes from the database and its class is not the point here, so any standard
    // exception is accepted.
    EXPECT_THROW(Owner([&] { dm_->ZwolnieniaUsun(); }), std::exception);
    EXPECT_EQ(Lp(dm_->Zwolnienia), (std::vector<std::int64_t>{2}));
    // The row is listed again and no change is pending, so a later save would not try the refused
    // deletion once more.
    EXPECT_EQ(dm_->Zwolnienia.ChangeCount(), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ZWOLNIENIA"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM WYSYLKA_ZWOLNIENIA WHERE NUMER = 501"), 1);
}

// A number is drawn once for a saved certificate. Asking again must give the same number, whether
// the record is being viewed or edited.
TEST_F(ZwolnieniaTest, NumberingGivesOneNumberOnce)
{
    NoweZapisane();
    TQelClientDataSet& z = dm_->Zwolnienia;
    Owner([&] { dm_->PrzydzielNumerZwolnienia(); });
    // The number is read back from the dataset and then compared with the table, so the assignment
    // must reach both. Its exact value does not matter as long as it is above zero.
    const std::int64_t numer = z.FieldByName("NUMER").AsInteger();
    EXPECT_GT(numer, 0);
    EXPECT_EQ(z.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(Count("SELECT NUMER FROM ZWOLNIENIA"), numer);
    // A numbered certificate keeps its number; asked while it is being
    // edited, what was typed is neither saved nor lost.
    Owner([&] { dm_->PrzydzielNumerZwolnienia(); });
    EXPECT_EQ(Count("SELECT NUMER FROM ZWOLNIENIA"), numer);
    const std::vector<std::string> zapisane = Rows("SELECT NUMER, UZASADNIENIE FROM ZWOLNIENIA");
    // The record is left in edit with a typed reason. The call must neither post it, which would
    // change the rows remembered in zapisane, nor cancel it, which would lose the text.
    z.Edit();
    z.FieldByName("UZASADNIENIE").SetAsString("wpisane");
    Owner([&] { dm_->PrzydzielNumerZwolnienia(); });
    EXPECT_EQ(z.State(), TDataSetState::dsEdit);
    EXPECT_EQ(z.FieldByName("UZASADNIENIE").AsString(), "wpisane");
    EXPECT_EQ(z.FieldByName("NUMER").AsInteger(), numer);
    EXPECT_EQ(Rows("SELECT NUMER, UZASADNIENIE FROM ZWOLNIENIA"), zapisane);
}

// Two workstations, each with a connection and a transaction of its own
// that does not wait for the other's rows.
class DwaStanowiska : public ZwolnieniaTest {
protected:
    // One workstation: a connection, an open transaction and a system module that takes that
    // transaction through a callback. The first workstation uses the fixture's own connection and
    // the second opens another.
    struct Stanowisko {
        Stanowisko(qel::test::TempDatabase& db, ZwolnieniaTest& test, bool drugie)
            : connection(drugie ? db.OpenAnother() : nullptr),
              work(std::make_unique<Transaction>(drugie ? *connection : db.Db(), TransactionOptions{TransactionMode::ReadWrite, 0})),
              system(drugie ? *connection : db.Db(), [this] { return work.get(); })
        {
            (void)test;
        }
        // The order of these three members matters: the transaction needs the connection and the
        // system needs the transaction, while destruction runs the other way round.
        std::unique_ptr<Connection> connection;
        std::unique_ptr<Transaction> work;
        // Its callback holds the address of this Stanowisko, so the object has to stay where it
        // was built and must not be moved.
        TdmSystem system;
    };
};

// Both workstations start a certificate before either saves, so both would take LP 1. The one that
// loses keeps its insert and gets the next number on a retry.
TEST_F(DwaStanowiska, TwoSavesAtOnceNeverStoreOneNumberTwice)
{
    Stanowisko a(*db_, *this, false), b(*db_, *this, true);
    auto dmA = Modul(a.system), dmB = Modul(b.system);
    TQelOpenDataObject o;
    Visit(o);
    for (TdmZwolnienia* dm : {dmA.get(), dmB.get()}) {
        dm->ZwolnieniaAppend(o, "J10");
        dm->OpiszUbezpieczonego(1);
        dm->Zwolnienia.FieldByName("UZASADNIENIE").SetAsString(dm == dmA.get() ? "A" : "B");
    }
    // RunTransaction works inside a.work and does not commit it; the explicit Commit further down
    // does. The row of the first workstation is therefore still uncommitted while the second one
    // saves.
    a.system.RunTransaction([&] { dmA->ZwolnieniaZapisz(); });
    try {
        b.system.RunTransaction([&] { dmB->ZwolnieniaZapisz(); });
        ADD_FAILURE();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), kZwolnienieZajete);
    }
    // The loser is not thrown out of its insert, so the same record can be saved again without
    // typing anything twice.
    EXPECT_EQ(dmB->Zwolnienia.State(), TDataSetState::dsInsert);
    EXPECT_EQ(dmB->Zwolnienia.FieldByName("UZASADNIENIE").AsString(), "B");
    a.work->Commit();
    // Again: the next number.
    b.system.RunTransaction([&] { dmB->ZwolnieniaZapisz(); });
    b.work->Commit();
    EXPECT_EQ(dmB->Zwolnienia.FieldByName("LP").AsInteger(), 2);
    // The retry drew its LP anew and did not reuse the 1 of its first attempt. Both reasons are
    // present, so neither record overwrote the other.
    EXPECT_EQ(Rows("SELECT LP, UZASADNIENIE FROM ZWOLNIENIA ORDER BY LP"), (std::vector<std::string>{"1|A", "2|B"}));
}

// Here both workstations hold the same stored certificate, so the result must be one shared number
// and not two different ones.
TEST_F(DwaStanowiska, NumberingOneCertificateAtOnceEndsWithOneNumber)
{
    Zwolnienie(1, 10, 5, 1, D(2026, 3, 1));
    Stanowisko a(*db_, *this, false), b(*db_, *this, true);
    auto dmA = Modul(a.system), dmB = Modul(b.system);
    // Both open the row while it has no number. The second module's copy is therefore out of date
    // as soon as the first one assigns its number.
    dmA->ZwolnieniaOtworz(1, 10, 5, 1);
    dmB->ZwolnieniaOtworz(1, 10, 5, 1);
    a.system.RunTransaction([&] { dmA->PrzydzielNumerZwolnienia(); });
    // While the first has not committed, the second is told to try again.
    try {
        b.system.RunTransaction([&] { dmB->PrzydzielNumerZwolnienia(); });
        ADD_FAILURE();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), kNumerZwolnieniaZajety);
    }
    a.work->Commit();
    b.work->Commit();
    // The second workstation continues in a transaction started after the first one's commit, so
    // it can read the number stored there.
    b.work->Start();
    // Once it has, the second takes the stored number.
    dmB->ZwolnieniaAnuluj();
    b.system.RunTransaction([&] { dmB->PrzydzielNumerZwolnienia(); });
    b.work->Commit();
    const std::int64_t numer = dmA->Zwolnienia.FieldByName("NUMER").AsInteger();
    EXPECT_GT(numer, 0);
    // The second module had never seen this number in its own dataset before, so equality shows
    // that it took the stored one and did not draw another.
    EXPECT_EQ(dmB->Zwolnienia.FieldByName("NUMER").AsInteger(), numer);
    EXPECT_EQ(Count("SELECT NUMER FROM ZWOLNIENIA"), numer);
}

} // namespace

namespace {

// Dictionaries behind the descriptions: status letters and case numbers with their texts. There is
// no entry for case 0 or case 10, and the description test uses both of these.
const char* const kSlowniki = "[StatusWysylkiZwolnienia]\r\nD=Do wysłania\r\nP=Wysłano\r\nO=Ostrzeżenie\r\nB=Błąd\r\n"
                              "[ZwolnieniaPrzypadki]\r\n1=Nowe zwolnienie\r\n2=Anulowane zwolnienie\r\n"
                              "3=Korekta zwolnienia\r\n";

// The ZUS data of certificate 500 (patient 1, stay 10, unit 5, LP 1).
class DaneZus : public ZwolnieniaTest {
protected:
    // Replaces the module made by the base fixture with one whose context also has the
    // dictionaries. Its clock returns the bare day, without a time.
    void SetUp() override
    {
        ZwolnieniaTest::SetUp();
        dm_.reset();
        ZwolnieniaKontekst k;
        k.Formats = &formats_;
        k.Params = &slowniki_;
        k.Dzis = [] { return kDzis; };
        dm_ = std::make_unique<TdmZwolnienia>(*system_, std::move(k));
        dm_->Lekarz = 7;
        Zwolnienie(1, 10, 5, 1, D(2026, 3, 1), 1, 500);
    }
    void Otworz(bool synchronizacja)
    {
        // The switch is set before the opening, because the opening decides by it whether payers,
        // sendings and documents are loaded along with the certificate.
        dm_->SynchronizacjaZwolnienia = synchronizacja;
        dm_->ZwolnieniaOtworz(1, 10, 5, 1);
    }
    // A payer, a sending of it and a document pair, each saved as the screen does.
    void PlatnikWysylkaDokument()
    {
        // The order is fixed: a sending is numbered under the current payer and a document under
        // the current sending, so each has to be saved before the next is appended. All three
        // share one transaction, and the datasets are left standing on the new rows.
        Owner([&] {
            dm_->PlatnicyAppend();
            dm_->Platnicy.FieldByName("NAZWA").SetAsString("Huta");
            dm_->PlatnicyZapisz();
            dm_->WysylkiAppend(1, kDzis);
            dm_->WysylkiZapisz();
            dm_->DokumentyAppend();
            dm_->Dokumenty.FieldByName("RODZAJ").SetAsString("ZLA");
            dm_->DokumentyZapisz();
        });
    }
    void Wysylka(int platnik, int wysylka, const char* status, int przypadek)
    {
        // Inserts directly under number 500, so a test can build states that the screen would
        // reach only after an exchange with ZUS, such as status P or B.
        Exec("INSERT INTO WYSYLKA_ZWOLNIENIA (NUMER, PLATNIK, WYSYLKA, STATUS, PRZYPADEK) VALUES (500, ?, ?, ?, ?)",
             {Variant(platnik), Variant(wysylka), Variant(std::string(status)), Variant(przypadek)});
    }
    void Dokument(int platnik, int wysylka, int lp, const char* status)
    {
        Exec("INSERT INTO DOKUMENTY_ZWOLNIENIA (NUMER, PLATNIK, WYSYLKA, LP, STATUS) VALUES (500, ?, ?, ?, ?)",
             {Variant(platnik), Variant(wysylka), Variant(lp), Variant(std::string(status))});
    }
    std::string Wczytaj(const std::string& path)
    {
        // Binary mode keeps the line ends as they are in the file, which matters because the text
        // is later compared in full. A file that cannot be opened gives an empty text.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // The module in the base class points here, yet base members are destroyed after this one. It
    // is the reset of dm_ in TearDown that ends the use in time.
    TQelParamList slowniki_{kSlowniki};
};

// Checks three scopes of counting: payers within the certificate, sendings within their payer, and
// documents across the whole certificate whatever payer they belong to.
TEST_F(DaneZus, PayersSendingsAndDocumentsAreNumberedUnderTheCertificate)
{
    Otworz(true);
    PlatnikWysylkaDokument();
    PlatnikWysylkaDokument();
    // A second sending of the first payer: sending 2, document 3.
    dm_->Platnicy.First();
    Owner([&] {
        dm_->WysylkiAppend(2, kDzis);
        dm_->WysylkiZapisz();
        dm_->DokumentyAppend();
        dm_->DokumentyZapisz();
    });
    EXPECT_EQ(Rows("SELECT NUMER, LP, NAZWA FROM PLATNICY_ZWOLNIENIA ORDER BY LP"),
              (std::vector<std::string>{"500|1|Huta", "500|2|Huta"}));
    // Sendings start again at 1 for the second payer, and the added one is the first payer's
    // sending 2. Its case 2 is the argument given to WysylkiAppend, and each row starts with
    // status D.
    EXPECT_EQ(Rows("SELECT PLATNIK, WYSYLKA, PRZYPADEK, STATUS, WYSTAWIONO FROM WYSYLKA_ZWOLNIENIA "
                   "ORDER BY PLATNIK, WYSYLKA"),
              (std::vector<std::string>{"1|1|1|D|2026-03-10", "1|2|2|D|2026-03-10", "2|1|1|D|2026-03-10"}));
    // Each document takes three consecutive reference numbers, starting at three times LP minus
    // one. LP 1 gives 0, 1, 2 and LP 3 gives 6, 7, 8, although LP 3 belongs to the first payer
    // again.
    EXPECT_EQ(Rows("SELECT PLATNIK, WYSYLKA, LP, NRREFPACZ, NRREFORYG, NRREFKOPIA, STATUS FROM DOKUMENTY_ZWOLNIENIA "
                   "ORDER BY LP"),
              (std::vector<std::string>{"1|1|1|0|1|2|D", "2|1|2|3|4|5|D", "1|2|3|6|7|8|D"}));
}

// With the switch on, moving in one table reloads the tables below it; with it off, they stay as
// they were. The counts differ on purpose of telling these apart: payer 1 has one sending, payer 2
// has two, and the single document lies under the last of them.
TEST_F(DaneZus, TheTablesFollowTheCertificateOnlyWithSynchronisationOn)
{
    Exec("INSERT INTO PLATNICY_ZWOLNIENIA (NUMER, LP) VALUES (500, 1)");
    Exec("INSERT INTO PLATNICY_ZWOLNIENIA (NUMER, LP) VALUES (500, 2)");
    Wysylka(1, 1, "D", 1);
    Wysylka(2, 1, "D", 1);
    Wysylka(2, 2, "D", 3);
    Dokument(2, 2, 1, "D");
    Zwolnienie(1, 10, 5, 2, D(2026, 3, 2));   // no NUMER
    Otworz(true);
    EXPECT_EQ(Lp(dm_->Platnicy), (std::vector<std::int64_t>{1, 2}));
    // Moving to payer 2 must load its two sendings, and moving to the second of those its
    // document.
    dm_->Platnicy.Last();
    EXPECT_EQ(dm_->Wysylki.RecordCount(), 2);
    dm_->Wysylki.Last();
    EXPECT_EQ(dm_->Dokumenty.RecordCount(), 1);
    // A certificate without a number closes them all and opens nothing.
    dm_->Zwolnienia.Next();
    EXPECT_FALSE(dm_->Platnicy.Active() || dm_->Wysylki.Active() || dm_->Dokumenty.Active());
    // Off: moving through payers leaves the sendings as they are.
    dm_->Zwolnienia.First();
    dm_->Platnicy.First();
    EXPECT_EQ(dm_->Wysylki.RecordCount(), 1);
    dm_->SynchronizacjaZwolnienia = false;
    dm_->Platnicy.Last();
    EXPECT_EQ(dm_->Wysylki.RecordCount(), 1);
    // The cursor is on payer 2 while the sendings are still those of payer 1: with the switch off
    // the lower table no longer belongs to the current row above it.
    EXPECT_EQ(FieldInt(dm_->Wysylki, "PLATNIK"), 1);
    dm_->Zwolnienia.Next();
    // The same move to the certificate without a number closed the payers earlier. With the switch
    // off they remain open.
    EXPECT_TRUE(dm_->Platnicy.Active());
    // NUMER 0: nothing deleted.
    Exec("INSERT INTO PLATNICY_ZWOLNIENIA (NUMER, LP) VALUES (0, 1)");
    Owner([&] { dm_->UsunDaneZus(); });
    // The current certificate has no number. Two payers of 500 and the one under NUMER 0 make
    // three, so the missing number was not taken as 0 in a delete.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PLATNICY_ZWOLNIENIA"), 3);
}

// UsunDaneZus removes what has not been accepted and turns each remaining payer back to the last
// sending that was. It runs with the tables following the certificate and not following it, and
// the stored result must be the same.
TEST_F(DaneZus, TheUnsentDataGoAndThePayersKeepTheirLastSending)
{
    struct Case {
        const char* name;
        bool synchronizacja;
        bool wyslano;   // the first payer's first sending accepted
    };
    for (const Case c : {Case{"nothing sent, following", true, false}, Case{"nothing sent, not following", false, false},
                         Case{"first sent, following", true, true}, Case{"first sent, not following", false, true}}) {
        // The rows go from the lowest level up: documents, then sendings, then payers.
        for (const char* t : {"DOKUMENTY_ZWOLNIENIA", "WYSYLKA_ZWOLNIENIA", "PLATNICY_ZWOLNIENIA"})
            Exec(std::string("DELETE FROM ") + t);
        Exec("UPDATE ZWOLNIENIA SET PRZYPADEK = 3");
        // The payer row carries a summary of its latest sending. Payer 1 starts at sending 2, case
        // 3, status D, while payer 2 has one sending that ended in error.
        Exec("INSERT INTO PLATNICY_ZWOLNIENIA (NUMER, LP, WYSYLKA, PRZYPADEK, STATUS) VALUES (500, 1, 2, 3, 'D')");
        Exec("INSERT INTO PLATNICY_ZWOLNIENIA (NUMER, LP, WYSYLKA, PRZYPADEK, STATUS) VALUES (500, 2, 1, 1, 'B')");
        Wysylka(1, 1, c.wyslano ? "P" : "D", 1);
        Dokument(1, 1, 1, c.wyslano ? "P" : "D");
        Wysylka(1, 2, "D", 3);
        Dokument(1, 2, 2, "D");
        Wysylka(2, 1, "B", 1);
        Dokument(2, 1, 3, "B");
        Otworz(c.synchronizacja);
        Owner([&] { dm_->UsunDaneZus(); });
        // When the first sending was accepted, payer 1 goes back from 2|3|D to 1|1|P. Payer 2,
        // whose sending failed, disappears. With nothing accepted no payer is left.
        EXPECT_EQ(Rows("SELECT LP, WYSYLKA, PRZYPADEK, STATUS FROM PLATNICY_ZWOLNIENIA ORDER BY LP"),
                  c.wyslano ? std::vector<std::string>{"1|1|1|P"} : std::vector<std::string>{})
            << c.name;
        EXPECT_EQ(Rows("SELECT PLATNIK, WYSYLKA, STATUS FROM WYSYLKA_ZWOLNIENIA"),
                  c.wyslano ? std::vector<std::string>{"1|1|P"} : std::vector<std::string>{})
            << c.name;
        EXPECT_EQ(Rows("SELECT LP FROM DOKUMENTY_ZWOLNIENIA"),
                  c.wyslano ? std::vector<std::string>{"1"} : std::vector<std::string>{})
            << c.name;
        // The certificate keeps number 500 either way. Its case falls from 3 to 1, that of the
        // accepted sending, or to 0 when nothing was sent.
        EXPECT_EQ(Rows("SELECT NUMER, PRZYPADEK FROM ZWOLNIENIA WHERE LP = 1"),
                  (std::vector<std::string>{c.wyslano ? "500|1" : "500|0"}))
            << c.name;
        EXPECT_EQ(dm_->Zwolnienia.FieldByName("PRZYPADEK").AsInteger(), c.wyslano ? 1 : 0) << c.name;
        EXPECT_EQ(dm_->Zwolnienia.State(), TDataSetState::dsBrowse) << c.name;
        // The clean-up saves the certificate by a technical edit, so afterwards the lock and the
        // recording of user data must be back at their normal values.
        EXPECT_FALSE(dm_->BlokadaTestuZwolnienia) << c.name;
        EXPECT_TRUE(dm_->Zwolnienia.SaveUserDataOnChanges) << c.name;
        // Following the certificate, the payers left are open again.
        EXPECT_EQ(dm_->Platnicy.Active(), c.synchronizacja) << c.name;
        if (c.synchronizacja) {
            // With nothing accepted the payers are open but empty, which is why Active is checked
            // separately from the list.
            EXPECT_EQ(Lp(dm_->Platnicy), c.wyslano ? std::vector<std::int64_t>{1} : std::vector<std::int64_t>{})
                << c.name;
        }
    }
}

// Stores payers that differ in the inputs of the calculated fields and compares seven of those
// fields as one text. The sendings of payer 1 then show how the last one is told from an earlier
// one.
TEST_F(DaneZus, ThePayerAndSendingDescriptions)
{
    struct Case {
        const char *nazwa, *wrazliwy, *nazwisko, *imie, *nip, *pesel, *paszport;
        int przypadek;
        const char *status, *aktualny, *pue, *powiadamianie;
        const char* expected;   // OpisPlatnika|IdPlatnika|Rodzaj|EOpis|OpisAktualny|OpisPUE|OpisPowiadamianie
    };
    // The identifier goes by precedence: NIP gives kind 1, then PESEL kind 2, then passport kind
    // 3, which also stands when all are empty. WRAZLIWY "T" hides the person's name only where no
    // company name is given. Case 0 reads "Nie wysyłano do ZUS" and status D adds nothing to it.
    // Case 10 has no dictionary text, so the status stands alone. An empty AKTUALNY counts as
    // current, while empty PUE and POWIADAMIANIE count as no.
    const Case cases[] = {
        {"Huta", "T", "", "", "5261000645", "80010112345", "", 1, "P", "T", "T", "T",
         "Huta|5261000645|1|Nowe zwolnienie, Wysłano|Aktualny|Tak|Tak"},
        {"", "T", "Nowak", "Jan", "", "80010112345", "X1", 0, "B", "N", "N", "N",
         "Płatnik wrażliwy|80010112345|2|Nie wysyłano do ZUS, Błąd|Nieaktualny|Nie|Nie"},
        {"", "N", "Nowak", "Jan", "", "", "X1", 0, "D", "", "", "",
         "Nowak Jan|X1|3|Nie wysyłano do ZUS|Aktualny|Nie|Nie"},
        {"", "N", "Nowak", "Jan", "", "", "", 0, "", "", "", "", "Nowak Jan||3|Nie wysyłano do ZUS|Aktualny|Nie|Nie"},
        {"Huta", "N", "", "", "1", "", "", 2, "", "T", "", "", "Huta|1|1|Anulowane zwolnienie|Aktualny|Nie|Nie"},
        {"Huta", "N", "", "", "1", "", "", 10, "O", "T", "", "", "Huta|1|1|Ostrzeżenie|Aktualny|Nie|Nie"},
    };
    int lp = 0;
    for (const Case& c : cases)
        Exec("INSERT INTO PLATNICY_ZWOLNIENIA (NUMER, LP, NAZWA, WRAZLIWY, NAZWISKO, IMIE, NIP, PESEL, PASZPORT, "
             "PRZYPADEK, STATUS, AKTUALNY, PUE, POWIADAMIANIE) VALUES (500, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
             {Variant(++lp), Variant(std::string(c.nazwa)), Variant(std::string(c.wrazliwy)),
              Variant(std::string(c.nazwisko)), Variant(std::string(c.imie)), Variant(std::string(c.nip)),
              Variant(std::string(c.pesel)), Variant(std::string(c.paszport)), Variant(c.przypadek),
              Variant(std::string(c.status)), Variant(std::string(c.aktualny)), Variant(std::string(c.pue)),
              Variant(std::string(c.powiadamianie))});
    Wysylka(1, 1, "P", 1);
    Wysylka(1, 2, "B", 3);
    Otworz(true);
    TQelClientDataSet& p = dm_->Platnicy;
    lp = 0;
    for (p.First(); !p.Eof(); p.Next()) {
        std::string r;
        for (const char* f : {"OpisPlatnika", "IdPlatnika", "RodzajIdentyfikatora", "EOpis", "OpisAktualny", "OpisPUE",
                              "OpisPowiadamianie"})
            r += (r.empty() && std::string(f) == "OpisPlatnika" ? "" : "|") + p.FieldByName(f).AsString();
        EXPECT_EQ(r, cases[lp].expected) << "payer " << lp + 1;
        ++lp;
    }
    // Without this count the loop would also pass if fewer payers had been opened, since it
    // compares just the rows it meets.
    EXPECT_EQ(lp, 6);
    // The sendings of the first payer: only the later one is the last.
    p.First();
    TQelClientDataSet& w = dm_->Wysylki;
    std::vector<std::string> opisy;
    for (w.First(); !w.Eof(); w.Next())
        opisy.push_back(w.FieldByName("OpisPrzypadku").AsString() + "|" +
                        (w.FieldByName("OstatniaWysylka").AsBoolean() ? "last" : "earlier"));
    // Both sendings belong to payer 1. Number 2 is the last one even though it ended in error, so
    // the mark follows the order of sending and not its success.
    EXPECT_EQ(opisy, (std::vector<std::string>{"Nowe zwolnienie, Wysłano|earlier", "Korekta zwolnienia, Błąd|last"}));
}

// On saving a document, its series and number are written into both XML texts. That needs mode A,
// numbering not locked, and both values present; each further case takes away one of these
// conditions.
TEST_F(DaneZus, AModeADocumentGetsItsSeriesAndNumberWrittenIn)
{
    const std::string tekst = Wczytaj(std::string(QEL_SOURCE_DIR) + "/MODULES/ZUS/tests/modul/data/zla_bez_numeru.xml");
    // The template has to contain the nil marks, or the cases expecting an unchanged text would
    // prove nothing. This also stops the test if the file could not be read.
    ASSERT_NE(tekst.find("xsi:nil"), std::string::npos);
    // The expected text comes from the same routine of the ZUS module, so the cases below check
    // when it is applied and that its result is stored. The assertion after it checks that the nil
    // marks are gone.
    const std::string numerowany = dm_->dmZUS().NumeryZLA(tekst, "ZX", "1234567");
    ASSERT_EQ(numerowany.find("xsi:nil"), std::string::npos);
    Exec("INSERT INTO PLATNICY_ZWOLNIENIA (NUMER, LP) VALUES (500, 1)");
    Wysylka(1, 1, "D", 1);
    struct Case {
        const char* name;
        const char* tryb;
        bool blokada;
        const char *seria, *numer;
        bool rewritten;
    };
    const Case cases[] = {{"mode A", "A", false, "ZX", "1234567", true},
                          {"mode B", "B", false, "ZX", "1234567", false},
                          {"numbering locked", "A", true, "ZX", "1234567", false},
                          {"no series", "A", false, "", "1234567", false},
                          {"no number", "A", false, "ZX", "", false}};
    for (const Case& c : cases) {
        // One document at a time, so the two reads at the end need no key to find the right row.
        Exec("DELETE FROM DOKUMENTY_ZWOLNIENIA");
        Exec("UPDATE ZWOLNIENIA SET TRYB = ?", {Variant(std::string(c.tryb))});
        // The certificate is opened again after TRYB was changed in the table, so the module works
        // with the new mode.
        Otworz(true);
        dm_->BlokadaNumeracji = c.blokada;
        Owner([&] {
            dm_->DokumentyAppend();
            dm_->Dokumenty.FieldByName("ORYGINAL").SetAsString(tekst);
            dm_->Dokumenty.FieldByName("KOPIA").SetAsString(tekst);
            dm_->Dokumenty.FieldByName("SERIADOK").SetAsString(c.seria);
            dm_->Dokumenty.FieldByName("NUMERDOK").SetAsString(c.numer);
            dm_->DokumentyZapisz();
        });
        const std::string expected = c.rewritten ? numerowany : tekst;
        // Original and copy are compared separately, as the numbers have to be written into both
        // or into neither.
        EXPECT_EQ(Value("SELECT ORYGINAL FROM DOKUMENTY_ZWOLNIENIA").AsString(), expected) << c.name;
        EXPECT_EQ(Value("SELECT KOPIA FROM DOKUMENTY_ZWOLNIENIA").AsString(), expected) << c.name;
    }
}

// Document numbers run across the whole certificate, so a single stored row with LP 332 is enough
// to come near the limit without creating hundreds of them.
TEST_F(DaneZus, The334thDocumentIsRefusedAndNothingIsWritten)
{
    Exec("INSERT INTO PLATNICY_ZWOLNIENIA (NUMER, LP) VALUES (500, 1)");
    Wysylka(1, 1, "P", 1);
    Wysylka(1, 2, "D", 3);
    Dokument(1, 1, 332, "P");
    Otworz(true);
    // The new document goes under the second sending, while LP 332 lies under the first. Its
    // number must still follow 332.
    dm_->Wysylki.Last();
    // The 333rd still fits: 996, 997, 998.
    Owner([&] {
        dm_->DokumentyAppend();
        dm_->DokumentyZapisz();
    });
    // LP 333 starts at three times 332, which is 996. The next document would need 999, 1000 and
    // 1001.
    EXPECT_EQ(Rows("SELECT LP, NRREFPACZ, NRREFORYG, NRREFKOPIA FROM DOKUMENTY_ZWOLNIENIA WHERE WYSYLKA = 2"),
              (std::vector<std::string>{"333|996|997|998"}));
    try {
        // The append itself is refused, before there is anything to save. The dataset must be back
        // in browse, with the rows of LP 332 and 333 alone in the table.
        Owner([&] { dm_->DokumentyAppend(); });
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), kZaDuzoDokumentow);
    }
    EXPECT_EQ(dm_->Dokumenty.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DOKUMENTY_ZWOLNIENIA"), 2);
}

// Repeats the race of two workstations on each of the three levels. The levels run in order,
// because a sending needs the payers of the step before it and a document needs the sending.
TEST_F(DwaStanowiska, PayersSendingsAndDocumentsOfOneCertificateAtOnce)
{
    Zwolnienie(1, 10, 5, 1, D(2026, 3, 1), 1, 500);
    Stanowisko a(*db_, *this, false), b(*db_, *this, true);
    auto dmA = Modul(a.system), dmB = Modul(b.system);
    for (TdmZwolnienia* dm : {dmA.get(), dmB.get()}) {
        dm->SynchronizacjaZwolnienia = true;
        dm->ZwolnieniaOtworz(1, 10, 5, 1);
    }
    // One step of the race: how to append, how to save, which dataset to look at, the expected
    // refusal and the query for the final check. zbior is a plain function pointer, so its lambda
    // must not capture anything.
    struct Krok {
        const char* name;
        std::function<void(TdmZwolnienia&)> dopisz;
        std::function<void(TdmZwolnienia&)> zapisz;
        TQelClientDataSet& (*zbior)(TdmZwolnienia&);
        const char* message;
        const char* rows;
    };
    // Before appending, the sending step synchronises and goes to the first payer. Two payers
    // exist by then, and both workstations have to compete under the same one.
    const Krok kroki[] = {
        {"payer", [](TdmZwolnienia& dm) { dm.PlatnicyAppend(); }, [](TdmZwolnienia& dm) { dm.PlatnicyZapisz(); },
         [](TdmZwolnienia& dm) -> TQelClientDataSet& { return dm.Platnicy; }, kPlatnikZajety,
         "SELECT LP FROM PLATNICY_ZWOLNIENIA ORDER BY LP"},
        {"sending", [](TdmZwolnienia& dm) { dm.SynchronizujZUS(); dm.Platnicy.First(); dm.WysylkiAppend(1, kDzis); },
         [](TdmZwolnienia& dm) { dm.WysylkiZapisz(); },
         [](TdmZwolnienia& dm) -> TQelClientDataSet& { return dm.Wysylki; }, kWysylkaZajeta,
         "SELECT WYSYLKA FROM WYSYLKA_ZWOLNIENIA WHERE PLATNIK = 1 ORDER BY WYSYLKA"},
        {"document", [](TdmZwolnienia& dm) { dm.DokumentyAppend(); }, [](TdmZwolnienia& dm) { dm.DokumentyZapisz(); },
         [](TdmZwolnienia& dm) -> TQelClientDataSet& { return dm.Dokumenty; }, kDokumentZajety,
         "SELECT LP || '/' || NRREFPACZ || '/' || NRREFKOPIA FROM DOKUMENTY_ZWOLNIENIA ORDER BY LP"},
    };
    for (const Krok& k : kroki) {
        // Both append before either saves, so both have drawn the same number when the first save
        // happens.
        k.dopisz(*dmA);
        k.dopisz(*dmB);
        a.system.RunTransaction([&] { k.zapisz(*dmA); });
        try {
            b.system.RunTransaction([&] { k.zapisz(*dmB); });
            ADD_FAILURE() << k.name;
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), k.message) << k.name;
        }
        // The refused row is still in insert, which lets the save below be repeated without a new
        // append.
        EXPECT_EQ(k.zbior(*dmB).State(), TDataSetState::dsInsert) << k.name;
        a.work->Commit();
        // Each side gets a new transaction after its commit, so the next step starts with work
        // that is open and can see the rows just committed.
        a.work->Start();
        b.system.RunTransaction([&] { k.zapisz(*dmB); });
        b.work->Commit();
        b.work->Start();
    }
    EXPECT_EQ(Rows(kroki[0].rows), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(Rows(kroki[1].rows), (std::vector<std::string>{"1", "2"}));
    // The middle and last values are the first and third reference numbers. The retried document
    // moved to LP 2 and from 0-2 to 3-5, so its reference numbers were drawn again together with
    // its LP.
    EXPECT_EQ(Rows(kroki[2].rows), (std::vector<std::string>{"1/0/2", "2/3/5"}));
}

} // namespace

namespace {

// Prepares certificates directly in the table and reads the fields that the module calculates on
// opening.
class PolaZwolnienia : public ZwolnieniaTest {
protected:
    void Okres(std::int64_t lp, Variant od, Variant doDnia, const char* choroba = "A01", std::int64_t pacjent = 1)
    {
        // Unlike Zwolnienie it takes a start and an end of its own, so periods of any length, even
        // reversed ones, can be stored. All rows lie in the same stay, unit and visit.
        Exec("INSERT INTO ZWOLNIENIA (PACJENT, POBYT, ZAKLAD, WIZYTA, LP, DLAKOGO, LEKARZ, DATA, ODDNIA, DODNIA, "
             "CHOROBA, KREWNY) VALUES (?, 10, 5, 1, ?, ?, 7, ?, ?, ?, ?, '0')",
             {Variant(pacjent), Variant(lp), Variant(pacjent), od, od, doDnia, Variant(std::string(choroba))});
    }
    // The certificate LP of patient 1, stay 10, unit 5, as calculated.
    TQelClientDataSet& Policz(std::int64_t lp)
    {
        // Opens a single certificate of patient 1 by its LP. The result is the module's own
        // dataset, so its values have to be read before the next call replaces them.
        TQelOpenDataObject o;
        o.FieldByName("Pacjent").SetAsInteger(1);
        o.FieldByName("WarunkiZwolnienPacjenta").SetAsInteger(1);
        o.FieldByName("Lp").SetAsInteger(lp);
        dm_->ZwolnieniaOtworz(o, false);
        EXPECT_EQ(dm_->Zwolnienia.RecordCount(), 1);
        return dm_->Zwolnienia;
    }
    std::string Ciag(TQelClientDataSet& z)
    {
        // The parts are the days of this certificate, the days of the whole illness, whether it
        // continues an earlier one, and the text shown for it.
        return z.FieldByName("Dni").AsString() + "|" + z.FieldByName("DniOgolem").AsString() + "|" +
               (z.FieldByName("Kontynuacja").AsBoolean() ? "T" : "N") + "|" + z.FieldByName("OpisKontynuacji").AsString();
    }
};

// The total is found by walking back from the opened certificate to earlier ones of the same
// disease, as long as the gap is not too long.
TEST_F(PolaZwolnienia, TheIllnessContinuesOverEarlierCertificatesOfTheSameDisease)
{
    Okres(1, D(2026, 3, 1), D(2026, 3, 10));
    Okres(2, D(2026, 3, 15), D(2026, 3, 20));
    // 15 to 20 March is 6 days with both ends counted, and 1 to 10 March adds 10, giving 16. LP 1
    // on its own stays at 10, because the walk goes backwards and does not see the later LP 2.
    EXPECT_EQ(Ciag(Policz(2)), "6|16|T|Razem 16 dni");
    EXPECT_EQ(Ciag(Policz(1)), "10|10|N|");

    struct Case {
        const char* name;
        Variant od, doDnia;   // the earlier certificate
        const char* choroba;
        const char* expected;   // of the certificate 1-10 March 2026
    };
    const TDateTime start = EncodeDate(2026, 3, 1);
    // The earlier certificate starts 70 days before 1 March. Ending 61 days before, it lasts 10
    // days and is added, 10 + 10 = 20; ending 62 days before, it no longer counts. Another
    // disease, or an earlier period whose end lies before its start, is not joined either.
    const Case cases[] = {
        {"ended 61 days before", Variant::FromDateTime(start - 70), Variant::FromDateTime(start - 61), "A01",
         "10|20|T|Razem 20 dni"},
        {"ended 62 days before", Variant::FromDateTime(start - 70), Variant::FromDateTime(start - 62), "A01",
         "10|10|N|"},
        {"another disease", D(2026, 2, 20), D(2026, 2, 27), "B02", "10|10|N|"},
        {"ends before it starts", D(2026, 3, 5), D(2026, 2, 20), "A01", "10|10|N|"},
    };
    for (const Case& c : cases) {
        Exec("DELETE FROM ZWOLNIENIA");
        Okres(1, D(2026, 3, 1), D(2026, 3, 10));
        Okres(2, c.od, c.doDnia, c.choroba);
        EXPECT_EQ(Ciag(Policz(1)), c.expected) << c.name;
    }
    // A chain of three, and a certificate that ends before it starts as
    // the record itself: the walk ends.
    Exec("DELETE FROM ZWOLNIENIA");
    Okres(1, D(2026, 1, 1), D(2026, 1, 31));
    Okres(2, D(2026, 2, 1), D(2026, 2, 10));
    Okres(3, D(2026, 2, 11), D(2026, 2, 12));
    Okres(4, D(2026, 3, 10), D(2026, 3, 1));
    // 31 days in January, 10 and then 2 in February make 43, so the walk goes through more than
    // one predecessor.
    EXPECT_EQ(Ciag(Policz(3)), "2|43|T|Razem 43 dni");
    // From 10 March back to 1 March gives 1 - 10 + 1 = -8. The earlier certificates of the same
    // disease end within the allowed gap, yet nothing is added to a reversed period.
    EXPECT_EQ(Ciag(Policz(4)), "-8|-8|N|");
}

// Checks whose data the calculated fields show. The insured is the person in DLAKOGO, while
// OpDataUrS gives the patient's birth date when the patient is someone else.
TEST_F(PolaZwolnienia, TheInsuredPersonTheDoctorTheUnitAndTheDates)
{
    Exec("UPDATE PACJENCI SET DATAURODZENIA = '1980-01-01', ADRPANSTWO = 'PL' WHERE KLUCZ = 1");
    Exec("UPDATE PACJENCI SET DATAURODZENIA = '2015-06-02', TYPDOWODU = '2', DOWOD = 'AB123' WHERE KLUCZ = 3");
    Exec("UPDATE ZAKLADY SET NAZWA = 'Poradnia ogólna' WHERE KLUCZ = 5");
    struct Case {
        const char* name;
        std::int64_t pacjent, dlaKogo;
        const char* expected;
    };
    // DLAKOGO 0 counts as the patient himself, the same as his own key. Patient 2 has no PESEL, so
    // the NIP appears as document kind 1, and patient 3 shows the stored kind 2 with AB123. In the
    // last case the first date is that of insured person 3 and the second that of patient 1.
    const Case cases[] = {
        {"for himself, DLAKOGO 0", 1, 0,
         "80010112345|Jan|Kowalski|Kowalski Jan|00-950|Warszawa|Polna|1|2|PL|||01.01.1980|"},
        {"for himself", 1, 1, "80010112345|Jan|Kowalski|Kowalski Jan|00-950|Warszawa|Polna|1|2|PL|||01.01.1980|"},
        {"a carer with a NIP", 3, 2, "|Ola|Kowalska|Kowalska Ola|||||||1|7770001111||02.06.2015"},
        {"a passport", 1, 3, "|Danych|Bez|Bez Danych|||||||2|AB123|02.06.2015|01.01.1980"},
    };
    for (const Case& c : cases) {
        Exec("DELETE FROM ZWOLNIENIA");
        Exec("INSERT INTO ZWOLNIENIA (PACJENT, POBYT, ZAKLAD, WIZYTA, LP, DLAKOGO, LEKARZ, DATA, ODDNIA, DODNIA, "
             "SZPITALOD, SZPITALDO, KREWNY) VALUES (?, 10, 5, 1, 1, ?, 7, '2026-03-02', '2026-03-03', '2026-03-09', "
             "'2026-03-04', '2026-03-05', '1')",
             {Variant(c.pacjent), Variant(c.dlaKogo)});
        TQelOpenDataObject o;
        o.FieldByName("Pacjent").SetAsInteger(c.pacjent);
        o.FieldByName("WarunkiZwolnienPacjenta").SetAsInteger(1);
        dm_->ZwolnieniaOtworz(o, false);
        TQelClientDataSet& z = dm_->Zwolnienia;
        std::string r;
        // The order of the names is the order of the parts in expected. An empty PESEL still
        // leaves its leading separator, so the positions do not shift.
        for (const char* f : {"UbPesel", "UbImie", "UbNazwisko", "UbNazwiskoImie", "UbKodPoczt", "UbMiejscowosc",
                              "UbUlica", "UbDom", "UbLokal", "UBKraj", "UbTypDowodu", "UbDowod", "UbDataUrS",
                              "OpDataUrS"})
            r += (r.empty() && std::string(f) == "UbPesel" ? "" : "|") + z.FieldByName(f).AsString();
        EXPECT_EQ(r, c.expected) << c.name;
        EXPECT_EQ(z.FieldByName("LekOpis").AsString() + "|" + z.FieldByName("LekSymbol").AsString() + "|" +
                      z.FieldByName("NazwaZakladu").AsString(),
                  "Lis Ewa|1234567|Poradnia ogólna")
            << c.name;
        // The last part is the length: 3 to 9 March is 7 days with both ends counted. The dates of
        // the hospital stay do not change it.
        EXPECT_EQ(z.FieldByName("DataS").AsString() + " " + z.FieldByName("OdDniaS").AsString() + " " +
                      z.FieldByName("DoDniaS").AsString() + " " + z.FieldByName("SzpitalOdS").AsString() + " " +
                      z.FieldByName("SzpitalDoS").AsString() + " " + z.FieldByName("Dni").AsString(),
                  "02.03.2026 03.03.2026 09.03.2026 04.03.2026 05.03.2026 7")
            << c.name;
    }
    // No dates: one day and empty texts.
    Exec("UPDATE ZWOLNIENIA SET DATA = NULL, ODDNIA = NULL, DODNIA = NULL, SZPITALOD = NULL, SZPITALDO = NULL");
    dm_->ZwolnieniaOtworz(1, 10, 5, 1);
    TQelClientDataSet& z = dm_->Zwolnienia;
    // With both dates missing the length is 1, which is also what end minus start plus one gives
    // for two equal values.
    EXPECT_EQ(z.FieldByName("Dni").AsInteger(), 1);
    for (const char* f : {"DataS", "OdDniaS", "DoDniaS", "SzpitalOdS", "SzpitalDoS"})
        EXPECT_EQ(z.FieldByName(f).AsString(), "") << f;
}

// Covers three groups of calculated fields: the flags on the ZUS data, the note on changes made
// after the documents or the sending, and the notice to the doctor.
TEST_F(PolaZwolnienia, TheStateOfTheZusDataAndTheNoticeForTheDoctor)
{
    struct Case {
        const char* name;
        std::vector<std::string> setup;
        int przypadek;
        const char* profil;
        const char* flags;   // SaDaneWysylki WyslanoDoZus SaDoWyslania SaBledy BrakNumeracji BrakPodpisu FirmyBezPUE
        const char* zmiany;
        std::string informacja;
    };
    // A payer that is current and has a PUE profile, shared by the cases in which the payer itself
    // should raise no flag.
    const char* platnik = "INSERT INTO PLATNICY_ZWOLNIENIA (NUMER, LP, AKTUALNY, PUE) VALUES (500, 1, 'T', 'T')";
    const std::string pacjent = "Pacjenta należy powiadomić o anulowaniu zwolnienia";
    const std::string pue = "Pracodawca(-y) pacjenta nie ma(-ją) profilu w PUE";
    const std::string poWysylce = "Zwolnienie zmieniano po wysyłce do ZUS";
    const std::string dokumenty = "Dane w dokumentach dla ZUS mogą być niezgodne ze zwolnieniem";
    // The letters follow the flag order listed at the struct. A sending with status D or B counts
    // as still to do, and B as an error too. A payer no longer current leaves the mark that
    // something was sent but raises no other flag. An empty number and a missing PORYGINAL set the
    // two flags for numbering and signature. In the error case the pending sending suppresses the
    // notice that case 9 would give.
    const std::vector<Case> cases = {
        {"no ZUS data", {}, 0, "N", "NNNNNNN", "", ""},
        {"a sending to do, a payer without PUE",
         {"INSERT INTO PLATNICY_ZWOLNIENIA (NUMER, LP, PUE) VALUES (500, 1, 'N')",
          "INSERT INTO WYSYLKA_ZWOLNIENIA (NUMER, PLATNIK, WYSYLKA, STATUS) VALUES (500, 1, 1, 'D')",
          "INSERT INTO DOKUMENTY_ZWOLNIENIA (NUMER, PLATNIK, WYSYLKA, LP, STATUS, SERIADOK, NUMERDOK) VALUES "
          "(500, 1, 1, 1, 'D', 'ZX', '')"},
         3, "N", "TNTNTTT", "", pue},
        {"sent by a payer no longer current",
         {"INSERT INTO PLATNICY_ZWOLNIENIA (NUMER, LP, AKTUALNY, PUE) VALUES (500, 1, 'N', 'N')",
          "INSERT INTO WYSYLKA_ZWOLNIENIA (NUMER, PLATNIK, WYSYLKA, STATUS) VALUES (500, 1, 1, 'P')",
          "INSERT INTO DOKUMENTY_ZWOLNIENIA (NUMER, PLATNIK, WYSYLKA, LP, STATUS) VALUES (500, 1, 1, 1, 'D')"},
         2, "N", "NTNNNNN", "", pacjent},
        {"an error, numbered and signed",
         {platnik, "INSERT INTO WYSYLKA_ZWOLNIENIA (NUMER, PLATNIK, WYSYLKA, STATUS) VALUES (500, 1, 1, 'B')",
          "INSERT INTO DOKUMENTY_ZWOLNIENIA (NUMER, PLATNIK, WYSYLKA, LP, STATUS, SERIADOK, NUMERDOK, PORYGINAL) "
          "VALUES (500, 1, 1, 1, 'B', 'ZX', '1234567', '<p/>')"},
         9, "N", "TNTTNNN", "", ""},
        {"changed after the sending and the documents",
         {platnik,
          "INSERT INTO WYSYLKA_ZWOLNIENIA (NUMER, PLATNIK, WYSYLKA, STATUS, WYSLANO) VALUES (500, 1, 1, 'P', "
          "'2026-03-05')",
          "INSERT INTO DOKUMENTY_ZWOLNIENIA (NUMER, PLATNIK, WYSYLKA, LP, STATUS, ZMIENIANO) VALUES "
          "(500, 1, 1, 1, 'P', '2026-03-04')"},
         5, "N", "TTNNNNN", nullptr, pacjent},
        {"documents changed after the record, sent before it",
         {platnik,
          "INSERT INTO WYSYLKA_ZWOLNIENIA (NUMER, PLATNIK, WYSYLKA, STATUS, WYSLANO) VALUES (500, 1, 1, 'P', "
          "'2026-03-05')",
          "INSERT INTO DOKUMENTY_ZWOLNIENIA (NUMER, PLATNIK, WYSYLKA, LP, STATUS, ZMIENIANO) VALUES "
          "(500, 1, 1, 1, 'P', '2026-03-07')"},
         5, "T", "TTNNNNN", "first", ""},
        {"documents changed before the record, never sent",
         {platnik, "INSERT INTO WYSYLKA_ZWOLNIENIA (NUMER, PLATNIK, WYSYLKA, STATUS) VALUES (500, 1, 1, 'D')",
          "INSERT INTO DOKUMENTY_ZWOLNIENIA (NUMER, PLATNIK, WYSYLKA, LP, STATUS, SERIADOK, NUMERDOK, PORYGINAL, "
          "ZMIENIANO) VALUES (500, 1, 1, 1, 'D', 'ZX', '1', '<p/>', '2026-03-04')"},
         1, "N", "TNTNNNN", "second", ""},
    };
    for (const Case& c : cases) {
        for (const char* t : {"DOKUMENTY_ZWOLNIENIA", "WYSYLKA_ZWOLNIENIA", "PLATNICY_ZWOLNIENIA", "ZWOLNIENIA"})
            Exec(std::string("DELETE FROM ") + t);
        // The certificate is marked as changed on 6 March, and the dates in the cases lie around
        // it. Sent on 5 March means changed after the sending. Documents of 4 March are older than
        // the certificate and may disagree with it, while those of 7 March are not.
        Exec("INSERT INTO ZWOLNIENIA (PACJENT, POBYT, ZAKLAD, WIZYTA, LP, DLAKOGO, LEKARZ, NUMER, PRZYPADEK, "
             "MAPROFILPUE, ZMIENIANO, KREWNY) VALUES (1, 10, 5, 1, 1, 1, 7, 500, ?, ?, '2026-03-06', '0')",
             {Variant(c.przypadek), Variant(std::string(c.profil))});
        for (const std::string& sql : c.setup)
            Exec(sql);
        dm_->ZwolnieniaOtworz(1, 10, 5, 1);
        TQelClientDataSet& z = dm_->Zwolnienia;
        std::string flags;
        for (const char* f : {"SaDaneWysylki", "WyslanoDoZus", "SaDoWyslania", "SaBledy", "BrakNumeracji",
                              "BrakPodpisu", "FirmyBezPUE"})
            flags += z.FieldByName(f).AsBoolean() ? "T" : "N";
        EXPECT_EQ(flags, c.flags) << c.name;
        // A null zmiany stands for both notes joined by a comma, "first" and "second" for one of
        // them, and an empty text for none.
        const std::string zmiany = !c.zmiany                        ? poWysylce + ", " + dokumenty
                                   : std::string(c.zmiany) == "first"  ? poWysylce
                                   : std::string(c.zmiany) == "second" ? dokumenty
                                                                       : std::string();
        EXPECT_EQ(z.FieldByName("OpisZmianZUS").AsString(), zmiany) << c.name;
        EXPECT_EQ(z.FieldByName("InformacjaDlaLekarza").AsString(), c.informacja) << c.name;
    }
    // The notice by case: 2, 3, 5 to 9 without sendings to do and without a
    // PUE profile of the insured.
    for (const char* t : {"DOKUMENTY_ZWOLNIENIA", "WYSYLKA_ZWOLNIENIA", "PLATNICY_ZWOLNIENIA"})
        Exec(std::string("DELETE FROM ") + t);
    // The range goes past the listed cases at both ends, so case 0, 1, 4 and 10 to 13 must give no
    // notice. Each number runs with both profile values.
    for (int przypadek = 0; przypadek <= 13; ++przypadek)
        for (const char* profil : {"N", "T"}) {
            Exec("UPDATE ZWOLNIENIA SET PRZYPADEK = ?, MAPROFILPUE = ?", {Variant(przypadek), Variant(std::string(profil))});
            dm_->ZwolnieniaOtworz(1, 10, 5, 1);
            // The rule is written out here once more: a notice is due for cases 2, 3 and 5 to 9,
            // and just for an insured person without a profile. Example: case 5 with "N" gives the
            // text, case 5 with "T" and case 4 with "N" give none.
            const bool powiadomic = std::string(profil) == "N" &&
                                    (przypadek == 2 || przypadek == 3 || (przypadek >= 5 && przypadek <= 9));
            EXPECT_EQ(dm_->Zwolnienia.FieldByName("InformacjaDlaLekarza").AsString(), powiadomic ? pacjent : "")
                << przypadek << profil;
        }
}

} // namespace

namespace {

// The counterpart of the successful clean-up: the same switches must be restored when the work
// ends in an exception.
TEST_F(DaneZus, AFailedCleanUpRestoresTheLocksAndWritesNothing)
{
    Exec("INSERT INTO PLATNICY_ZWOLNIENIA (NUMER, LP) VALUES (500, 1)");
    Wysylka(1, 1, "D", 1);
    Straznik straznik;
    dm_->objDaneWizyty = &straznik;
    // The certificate is opened while the guard still consents. The refusal is set afterwards, so
    // it meets the clean-up and not the opening.
    Otworz(true);
    // The certificate may no longer be changed: its technical save is refused.
    straznik.odmowa = "Dane zostały podpisane elektronicznie !";
    try {
        Owner([&] { dm_->UsunDaneZus(); });
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Dane zostały podpisane elektronicznie !");
    }
    // Had the lock stayed on, later edits of this certificate would go through without the
    // question about its ZUS data.
    EXPECT_FALSE(dm_->BlokadaTestuZwolnienia);
    EXPECT_TRUE(dm_->Zwolnienia.SaveUserDataOnChanges);
    // Payer and sending are both still stored, so nothing the clean-up may have deleted before the
    // refusal outlived the transaction.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PLATNICY_ZWOLNIENIA"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM WYSYLKA_ZWOLNIENIA"), 1);
}

} // namespace
