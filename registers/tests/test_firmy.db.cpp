// The firm register on a database made by the updater's scripts: the checks
// before save and delete, automatic numbers (also from two workstations),
// branches, DajFirme, the firm as of a date, the protected P1 values, and the
// tax authority's checks against loopback HTTPS fakes.
#include "dFirmy.h"
#include "dZaklady.h"

#include "QelCodePages.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "QelTransactionRunner.h"
#include "QelUserInteraction.h"
#include "dDataBase.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"
#include "support/DataSetSnapshot.h"
#include "support/RegisterDatabaseTest.h"
#include "support/TlsFake.h"
#include "support/WorkRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <tuple>

using namespace qel;
using qel::test::TempDatabase;

namespace {

using qel::test::WorkRunner;

SecretKey TestKey()
{
    std::array<unsigned char, 32> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(11 + i * 5);
    return SecretKey(bytes);
}

std::string What(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Error& e) {
        return e.what();
    } catch (const SilentAbort&) {
        return "SilentAbort";
    }
    return {};
}

class Firmy : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        runner_ = std::make_shared<WorkRunner>(db_->Db(), work_);
        previous_ = SetUserInteraction(answers_);
    }
    void TearDown() override
    {
        SetUserInteraction(previous_);
        SetRecordEvents(nullptr);
        SetDmSystem(nullptr);
    }

    FirmyProgramContext Context()
    {
        FirmyProgramContext c;
        c.Variables = &variables_;
        c.Params = &params_;
        c.Runner = runner_;
        c.Secrets = TestKey();
        return c;
    }
    std::unique_ptr<TdmFirmy> Module() { return std::make_unique<TdmFirmy>(*system_, Context()); }

    std::int64_t NewFirm(TdmFirmy& dm, const std::string& nazwa, const std::string& nip = "",
                         const std::string& ident = "")
    {
        dm.SetKluczFirmy(0);
        dm.Firmy.FieldByName("NAZWA").SetAsString(nazwa);
        if (!nip.empty())
            dm.Firmy.FieldByName("NIP").SetAsString(nip);
        else
            dm.Firmy.FieldByName("REGON").SetAsString("9" + std::to_string(100000000 + ++regon_).substr(1));
        if (!ident.empty())
            dm.Firmy.FieldByName("IDENT").SetAsString(ident);
        dm.FirmyZapisz();
        return dm.KluczFirmy();
    }
    std::int64_t Count(const std::string& sql, const std::vector<Variant>& params = {})
    {
        return Value(sql, params).AsInteger();
    }

    TQelParamList variables_;
    TQelParamList params_;
    std::shared_ptr<WorkRunner> runner_;
    std::shared_ptr<ScriptedInteraction> answers_ = std::make_shared<ScriptedInteraction>();
    std::shared_ptr<UserInteraction> previous_;
    int regon_ = 0;
};

TEST_F(Firmy, ANewFirmTakesItsKeyDefaultsAndFieldFollowers)
{
    params_.WriteAsString("KodyUrzedowSkarbowych", "1435", "Urząd Skarbowy Warszawa-Mokotów");
    auto dm = Module();
    dm->SetKluczFirmy(0);
    EXPECT_GT(dm->KluczFirmy(), 0);
    EXPECT_EQ(dm->Firmy.FieldByName("VAT").AsString(), "T");
    EXPECT_EQ(dm->Firmy.FieldByName("UE_KRAJ").AsString(), "PL");
    dm->Firmy.FieldByName("KOD_US").SetAsString("1435");
    EXPECT_EQ(dm->Firmy.FieldByName("NAZWA").AsString(), "Urząd Skarbowy Warszawa-Mokotów");
    EXPECT_EQ(dm->Firmy.FieldByName("NAZWA1").AsString(), "Urząd Skarbowy Warszawa-Mokotów");
    dm->Firmy.FieldByName("NIP").SetAsString("526-025-02-74");
    EXPECT_EQ(dm->Firmy.FieldByName("NIPBEZKRESEK").AsString(), "5260250274");
    dm->Firmy.FieldByName("ADRKODPOCZTOWY").SetAsString("02-001");
    dm->Firmy.FieldByName("ADRMIEJSCOWOSC").SetAsString("Warszawa");
    dm->Firmy.FieldByName("ADRULICA").SetAsString("Puławska");
    dm->Firmy.FieldByName("ADRDOM").SetAsString("10");
    dm->Firmy.FieldByName("ADRLOKAL").SetAsString("4");
    dm->FirmyZapisz();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM FIRMY WHERE NIPBEZKRESEK = '5260250274'"), 1);
    EXPECT_EQ(dm->Firmy.FieldByName("Adres").AsString(), "02-001 Warszawa Puławska 10 m. 4");
    EXPECT_EQ(dm->Firmy.FieldByName("NazwaIAdres").AsString(),
              "Urząd Skarbowy Warszawa-Mokotów, 02-001 Warszawa Puławska 10 m. 4");
    dm->Firmy.Edit();
    dm->Firmy.FieldByName("NIP").SetAsString("");
    EXPECT_TRUE(dm->Firmy.FieldByName("NIPBEZKRESEK").IsNull());
    dm->FirmyAnuluj();
}

TEST_F(Firmy, ChecksBeforeSaveRefuseWithTheirTexts)
{
    auto dm = Module();
    dm->SetKluczFirmy(0);
    dm->Firmy.FieldByName("NAZWA").SetAsString("Istniejąca");
    dm->Firmy.FieldByName("NIP").SetAsString("526-025-02-74");
    dm->Firmy.FieldByName("UE_KRAJ").SetAsString("DE");
    dm->Firmy.FieldByName("UE_NIP").SetAsString("123456789");
    dm->Firmy.FieldByName("REGON").SetAsString("012345678");
    dm->Firmy.FieldByName("IDENT").SetAsString("K1");
    dm->FirmyZapisz();
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> values;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"no name", {{"NAZWA", "  "}, {"REGON", "999999999"}}, "Brak nazwy firmy"},
        {"nine-digit NIP", {{"NIP", "526025027"}}, "Błędna budowa NIP"},
        {"13 digits without dashes", {{"NIP", "5260250274123"}}, "Błędna budowa NIP"},
        {"same digits without dashes", {{"NIP", "5260250274"}}, "Istnieje już NIP : 5260250274"},
        {"EU number of the wrong form", {{"UE_KRAJ", "DE"}, {"UE_NIP", "12345678"}}, "Błędna budowa NIP"},
        {"EU number taken", {{"UE_KRAJ", "DE"}, {"UE_NIP", "123456789"}}, "Istnieje już NIP : DE 123456789"},
        {"short REGON", {{"REGON", "12345"}}, "Za krótki numer Regon"},
        {"REGON taken", {{"REGON", "012345678"}}, "Istnieje już REGON : 012345678"},
        {"identifier taken", {{"REGON", "999999999"}, {"IDENT", "K1"}}, "Istnieje już identyfikator : K1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dm->SetKluczFirmy(0);
        dm->Firmy.FieldByName("NAZWA").SetAsString("Nowa");
        for (const auto& [field, value] : c.values)
            dm->Firmy.FieldByName(field).SetAsString(value);
        EXPECT_EQ(What([&] { dm->FirmyZapisz(); }), c.message);
        EXPECT_EQ(dm->Firmy.State(), TDataSetState::dsInsert);
        dm->FirmyAnuluj();
        EXPECT_EQ(Count("SELECT COUNT(*) FROM FIRMY"), 1);
    }
}

TEST_F(Firmy, QuestionsComeBeforeTheWriteAndNoStopsSilently)
{
    auto dm = Module();
    // No identification: asked; No keeps the row in edit and writes nothing.
    dm->SetKluczFirmy(0);
    dm->Firmy.FieldByName("NAZWA").SetAsString("Bez numerów");
    EXPECT_EQ(What([&] { dm->FirmyZapisz(); }), "SilentAbort");
    ASSERT_EQ(answers_->questions.size(), 1u);
    EXPECT_EQ(answers_->questions[0],
              "Brak danych identyfikacyjnych firmy\n\r(NIP, UE NIP, REGON)\n\rCzy NA PEWNO zapamiętać jej dane ?");
    EXPECT_EQ(dm->Firmy.State(), TDataSetState::dsInsert);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM FIRMY"), 0);
    dm->FirmyAnuluj();

    const std::int64_t first = NewFirm(*dm, "Pierwsza", "526-025-02-74");
    dm->PobranieDlaNipRegon = true;
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        auto answers = std::make_shared<ScriptedInteraction>(std::vector<bool>{yes});
        SetUserInteraction(answers);
        dm->SetKluczFirmy(0);
        dm->Firmy.FieldByName("NAZWA").SetAsString("Druga");
        dm->Firmy.FieldByName("NIP").SetAsString("5260250274");
        const std::string what = What([&] { dm->FirmyZapisz(); });
        ASSERT_EQ(answers->questions.size(), 1u);
        EXPECT_EQ(answers->questions[0], "Istnieje już firma o podanym NIP\n\rCzy pobrać jej dane ?");
        if (yes) {
            EXPECT_EQ(what, "SilentAbort");
            EXPECT_EQ(dm->KluczFirmy(), first);
            EXPECT_EQ(dm->Firmy.FieldByName("NAZWA").AsString(), "Pierwsza");
        } else {
            // No goes on to the data test, which refuses the same NIP.
            EXPECT_EQ(what, "Istnieje już NIP : 5260250274");
            dm->FirmyAnuluj();
        }
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM FIRMY"), 1);
}

TEST_F(Firmy, AutomaticNumbersTakeTheNextNumberAndRefuseText)
{
    variables_.WriteAsBoolean("Domyslne", "AutomatNrFirmy", true);
    auto dm = Module();
    NewFirm(*dm, "A", "", "7");
    NewFirm(*dm, "B", "", "12");
    Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, IDENT) VALUES (9001, 'Stara z tekstem', 'ABC')");
    const std::int64_t c = NewFirm(*dm, "C");
    EXPECT_EQ(Value("SELECT IDENT FROM FIRMY WHERE KLUCZ = ?", {Variant(c)}).AsString(), "13");

    dm->SetKluczFirmy(0);
    dm->Firmy.FieldByName("NAZWA").SetAsString("D");
    dm->Firmy.FieldByName("REGON").SetAsString("123456789");
    dm->Firmy.FieldByName("IDENT").SetAsString("A12");
    EXPECT_EQ(What([&] { dm->FirmyZapisz(); }), "Numerem firmy musi być liczba");
    EXPECT_EQ(dm->Firmy.State(), TDataSetState::dsInsert);
    // The installation's own firm keeps any identifier.
    variables_.WriteAsInteger("Firma", "Klucz", dm->KluczFirmy());
    dm->FirmyZapisz();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM FIRMY WHERE IDENT = 'A12'"), 1);
}

TEST_F(Firmy, TwoWorkstationsNumberingAtOnceCannotStoreTheSameIdentifier)
{
    variables_.WriteAsBoolean("Domyslne", "AutomatNrFirmy", true);
    auto a = Module();
    // Key 1 never takes part in the numbering.
    NewFirm(*a, "Własna", "", "99");
    NewFirm(*a, "Pierwsza", "", "13");
    auto other = db_->OpenAnother();
    std::unique_ptr<Transaction> otherWork;
    TdmSystem otherSystem(*other, [&] { return otherWork.get(); });
    FirmyProgramContext context = Context();
    context.Runner = std::make_shared<WorkRunner>(*other, otherWork);
    TdmFirmy b(otherSystem, context);
    // B draws its number; A saves the same number before B stores it.
    b.SetKluczFirmy(0);
    b.Firmy.FieldByName("NAZWA").SetAsString("Druga B");
    b.Firmy.FieldByName("REGON").SetAsString("111111111");
    b.Firmy.Post();
    EXPECT_EQ(b.Firmy.FieldByName("IDENT").AsString(), "14");
    const std::int64_t fromA = NewFirm(*a, "Druga A");
    EXPECT_EQ(Value("SELECT IDENT FROM FIRMY WHERE KLUCZ = ?", {Variant(fromA)}).AsString(), "14");
    EXPECT_EQ(What([&] { b.FirmyZapisz(); }), "Istnieje już identyfikator : 14");
    EXPECT_EQ(b.Firmy.State(), TDataSetState::dsEdit);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM FIRMY WHERE IDENT = '14'"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM FIRMY WHERE NAZWA = 'Druga B'"), 0);
    // Cleared, it takes the next number.
    b.Firmy.FieldByName("IDENT").Clear();
    b.FirmyZapisz();
    EXPECT_EQ(Value("SELECT IDENT FROM FIRMY WHERE NAZWA = 'Druga B'").AsString(), "15");
}

TEST_F(Firmy, BranchesBlockDeletionUntilTheLinkIsRemoved)
{
    auto dm = Module();
    const std::int64_t centrala = NewFirm(*dm, "Centrala");
    const std::int64_t oddzial = NewFirm(*dm, "Oddział");
    EXPECT_EQ(What([&] { dm->PodlaczCentrale(oddzial); }), "Centrala nie może być tą samą firmą");
    dm->PodlaczCentrale(centrala);
    EXPECT_EQ(Count("SELECT CENTRALA FROM FIRMY WHERE KLUCZ = ?", {Variant(oddzial)}), centrala);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ODDZIALY WHERE CENTRALA = ? AND ODDZIAL = ?",
                    {Variant(centrala), Variant(oddzial)}),
              1);
    Exec("INSERT INTO PRACOWNICY (OSOBA, GDZIE, TYP) VALUES (5, ?, 'F')", {Variant(oddzial)});
    Exec("INSERT INTO PRACOWNICY (OSOBA, GDZIE, TYP) VALUES (5, ?, 'Z')", {Variant(oddzial)});

    dm->PodlaczanieOddzialow = true;
    dm->FirmyOtworz(centrala);
    ASSERT_TRUE(dm->Oddzialy.Active());
    EXPECT_EQ(dm->Oddzialy.RecordCount(), 1);
    EXPECT_EQ(dm->Oddzialy.FieldByName("OpisOddzialu").AsString(), "Oddział");
    EXPECT_EQ(What([&] { dm->FirmyUsun(); }), "Centrala posiada oddziały");
    dm->FirmyOtworz(oddzial);
    EXPECT_EQ(dm->Firmy.FieldByName("OpisCentrali").AsString(), "Centrala");
    EXPECT_EQ(What([&] { dm->FirmyUsun(); }), "Oddział posiada centralę");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM FIRMY"), 2);

    dm->FirmyOtworz(oddzial);
    dm->UsunCentrale();
    EXPECT_TRUE(Value("SELECT CENTRALA FROM FIRMY WHERE KLUCZ = ?", {Variant(oddzial)}).IsNull());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ODDZIALY"), 0);
    // Postings name the firm alone, without its name.
    Exec("INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT, TYPDOTYCZY, DOTYCZY) VALUES (1, 1, 'K', ?)",
         {Variant(oddzial)});
    dm->FirmyOtworz(oddzial);
    EXPECT_EQ(What([&] { dm->FirmyUsun(); }), "Istnieją dokumenty księgowe");
    Exec("DELETE FROM POZDOKUMENTOWKSIEGOWYCH");
    dm->FirmyOtworz(oddzial);
    dm->FirmyUsun();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM FIRMY WHERE KLUCZ = ?", {Variant(oddzial)}), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PRACOWNICY WHERE GDZIE = ? AND TYP = 'F'", {Variant(oddzial)}), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PRACOWNICY WHERE GDZIE = ? AND TYP = 'Z'", {Variant(oddzial)}), 1);

    variables_.WriteAsInteger("Firma", "Klucz", centrala);
    dm->FirmyOtworz(centrala);
    EXPECT_EQ(What([&] { dm->FirmyUsun(); }), "Próba usunięcia właściciela instalacji");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM FIRMY WHERE KLUCZ = ?", {Variant(centrala)}), 1);
}

// The installation's own firm is refused as such even when other records
// refer to it; any other firm with such a reference is refused for it.
TEST_F(Firmy, TheOwnFirmIsRefusedBeforeItsReferencesAreLookedAt)
{
    auto dm = Module();
    const std::int64_t own = NewFirm(*dm, "Przychodnia Własna");
    const std::int64_t other = NewFirm(*dm, "Kontrahent");
    variables_.WriteAsInteger("Firma", "Klucz", own);
    int posting = 0;
    for (const std::int64_t firm : {own, other})
        Exec("INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT, TYPDOTYCZY, DOTYCZY) VALUES (?, 1, 'K', ?)",
             {Variant(++posting), Variant(firm)});
    struct Case {
        std::int64_t firm;
        const char* refusal;
    };
    for (const Case& c : {Case{own, "Próba usunięcia właściciela instalacji"},
                          Case{other, "Istnieją dokumenty księgowe"}}) {
        dm->FirmyOtworz(c.firm);
        EXPECT_EQ(What([&] { dm->FirmyUsun(); }), c.refusal);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM FIRMY WHERE KLUCZ = ?", {Variant(c.firm)}), 1);
    }
    // Without references the own firm is still refused.
    Exec("DELETE FROM POZDOKUMENTOWKSIEGOWYCH");
    dm->FirmyOtworz(own);
    EXPECT_EQ(What([&] { dm->FirmyUsun(); }), "Próba usunięcia właściciela instalacji");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM FIRMY WHERE KLUCZ = ?", {Variant(own)}), 1);
}

TEST_F(Firmy, DajFirmeLooksByNipThenRegonThenIdentifierThenCreates)
{
    auto dm = Module();
    const std::int64_t byNip = NewFirm(*dm, "Po NIP", "526-025-02-74");
    dm->SetKluczFirmy(0);
    dm->Firmy.FieldByName("NAZWA").SetAsString("Po REGON");
    dm->Firmy.FieldByName("REGON").SetAsString("012345678");
    dm->FirmyZapisz();
    const std::int64_t byRegon = dm->KluczFirmy();
    const std::int64_t byIdent = NewFirm(*dm, "Po ident", "", "X-9");
    auto daj = [&](const std::string& nip, const std::string& regon, const std::string& ident,
                   const std::string& nazwa = "") {
        return dm->DajFirme(nip, regon, ident, nazwa, "", "", "", "", "00-950", "Warszawa", "Prosta", "2", "1");
    };
    EXPECT_EQ(daj("5260250274", "012345678", "X-9"), byNip);
    EXPECT_EQ(daj("\"1111111111\"", "012345678", "X-9"), byRegon);
    EXPECT_EQ(daj("", "'999999999'", "=X-9"), byIdent);
    EXPECT_EQ(daj("", "", ""), 0);
    EXPECT_EQ(daj("", "", "NIEMA"), 0);
    // Saved with every check: a firm without NIP or REGON is confirmed first.
    auto yes = std::make_shared<ScriptedInteraction>(std::vector<bool>{true});
    SetUserInteraction(yes);
    const std::int64_t made = daj("", "", "NOWY", "Nowa firma z zewnątrz");
    EXPECT_GT(made, byIdent);
    EXPECT_EQ(Value("SELECT NAZWA || '|' || SKROT || '|' || ADRMIEJSCOWOSC || '|' || ADRDOM || '|' || ADRLOKAL "
                    "FROM FIRMY WHERE KLUCZ = ?",
                    {Variant(made)})
                  .AsString(),
              "Nowa firma z zewnątrz|Nowa firma z ze|Warszawa|1|2");
    EXPECT_EQ(yes->questions.size(), 1u);
}

TEST_F(Firmy, BankAccountsAreCheckedAndKeptInTheSettingsText)
{
    auto dm = Module();
    NewFirm(*dm, "Z kontami", "526-025-02-74");
    dm->PodlaczKonta();
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "Brak numeru konta"},
        {"61109010140000071219812875", "Budowa konta nie spełnia standardu NBP"},
        {"61-1090-1014-0000-0712-1981-2874", "Budowa konta nie spełnia standardu NBP"},
        {"PL61109010140000071219812874", "Budowa konta nie spełnia standardu NBP"},
    };
    for (const auto& [konto, message] : cases) {
        SCOPED_TRACE(konto);
        dm->KontaBankowe.Append();
        dm->KontaBankowe.FieldByName("Konto").SetAsString(konto);
        EXPECT_EQ(What([&] { dm->KontaBankowe.Post(); }), message);
        dm->KontaBankowe.Cancel();
    }
    dm->KontaBankowe.Append();
    dm->KontaBankowe.FieldByName("Konto").SetAsString("61 1090 1014 0000 0712 1981 2874");
    dm->KontaBankowe.FieldByName("Bank").SetAsString("Bank Testowy");
    dm->KontaBankowe.Post();
    dm->FirmyZapisz();
    const TQelParamList dane(Value("SELECT DANE FROM FIRMY").AsString());
    ASSERT_NE(dane.FindSection("KontaBankowe"), nullptr);
    EXPECT_EQ(dane.FindSection("KontaBankowe")->Lines(),
              (std::vector<std::string>{"61 1090 1014 0000 0712 1981 2874=Bank Testowy"}));
}

TEST_F(Firmy, SearchByNameKindsAndCommunities)
{
    Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, NIP, NIPBEZKRESEK) VALUES (1, 'Wspólnota Lipowa', NULL, NULL)");
    Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, NAZWA2, NIP, NIPBEZKRESEK) VALUES (2, 'Apteka', 'przy lipowej', "
         "'526-025-02-74', '5260250274')");
    Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, AKTYWNA) VALUES (3, 'Zamknięta Lipowa', 'N')");
    Exec("INSERT INTO NIERUCHOMOSCI (KLUCZ, WSPOLNOTA, RODZAJ_WLASNOSCI) VALUES (1, 1, 'WSG')");
    Exec("INSERT INTO NIERUCHOMOSCI (KLUCZ, WSPOLNOTA, RODZAJ_WLASNOSCI) VALUES (2, 2, 'GMI')");
    auto dm = Module();
    auto names = [&](const std::vector<std::pair<const char*, Variant>>& fields) {
        TQelOpenDataObject warunki;
        warunki.SetState("SZUKANIE");
        for (const auto& [name, value] : fields)
            warunki.FieldByName(name).SetValue(value);
        dm->FirmyOtworz(warunki);
        std::vector<std::string> out;
        for (dm->Firmy.First(); !dm->Firmy.Eof(); dm->Firmy.Next())
            out.push_back(dm->Firmy.FieldByName("NAZWA").AsString());
        return out;
    };
    EXPECT_EQ(names({{"Nazwa", Variant("lipow")}}),
              (std::vector<std::string>{"Apteka", "Wspólnota Lipowa", "Zamknięta Lipowa"}));
    EXPECT_EQ(names({{"Nazwa", Variant("lipow")}, {"Aktywna", Variant("T")}}),
              (std::vector<std::string>{"Apteka", "Wspólnota Lipowa"}));
    EXPECT_EQ(names({{"Rodzaj", Variant("NIP")}, {"Pozostale", Variant("526-02")}}),
              (std::vector<std::string>{"Apteka"}));
    EXPECT_EQ(names({{"Rodzaj", Variant("NIP")}, {"Pozostale", Variant("526025")}}),
              (std::vector<std::string>{"Apteka"}));
    EXPECT_EQ(names({{"Wspolnoty", Variant(true)}}), (std::vector<std::string>{"Wspólnota Lipowa"}));
    EXPECT_EQ(names({{"BezWspolnot", Variant(true)}}), (std::vector<std::string>{"Apteka", "Zamknięta Lipowa"}));
    EXPECT_EQ(What([&] { names({{"Rodzaj", Variant("NAZWA) OR (1=1")}, {"Pozostale", Variant("x")}}); }),
              "Niedozwolone pole wyszukiwania: NAZWA) OR (1=1");
    // A fragment is found in any letter case, the Polish letters too, in any
    // of the name lines.
    Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, NAZWA3) VALUES (5, 'HURTOWNIA ŁÓDZKA', 'ul. Źródlana')");
    EXPECT_EQ(names({{"Nazwa", Variant("łódzk")}}), (std::vector<std::string>{"HURTOWNIA ŁÓDZKA"}));
    EXPECT_EQ(names({{"Nazwa", Variant("ŹRÓDL")}}), (std::vector<std::string>{"HURTOWNIA ŁÓDZKA"}));
    EXPECT_EQ(names({{"Nazwa", Variant("APTEKA")}}), (std::vector<std::string>{"Apteka"}));
    EXPECT_EQ(names({{"Nazwa", Variant("nie ma takiej")}}), (std::vector<std::string>{}));
}

// A typed fragment sorts only the found firms' keys and names and joins the
// rows to them: the list equals that of the whole rows sorted, field for field.
TEST_F(Firmy, NameSearchListEqualsTheWholeRowsSorted)
{
    Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, NAZWA1, NIP, ADRMIEJSCOWOSC, ADRULICA, ADRDOM, KORMAIL, UWAGI, DANE, "
         "UTWORZONO) VALUES (7, 'Zdrowie Kowalski', 'Zdrowie', '526-025-02-74', 'Łódź', 'Długa', '5', 'z@k.pl', "
         "'uwaga', '[Ogolne]\r\nTerminPlat=14\r\n', TIMESTAMP '2024-05-06 07:08:09')");
    Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, NAZWA2, CENTRALA, AKTYWNA) VALUES (3, 'Apteka Pod Orłem', "
         "'właściciel A. Kowalski', 7, 'T')");
    Exec("INSERT INTO FIRMY (KLUCZ, NAZWA3) VALUES (9, 'kowalskiego 3')");
    Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, AKTYWNA) VALUES (4, 'KOWALSKI s.c.', 'N')");
    Exec("INSERT INTO FIRMY (KLUCZ, NAZWA) VALUES (5, 'Bez związku')");
    const std::string where = "(F.Nazwa CONTAINING ? OR F.Nazwa1 CONTAINING ? OR F.Nazwa2 CONTAINING ? OR "
                              "F.Nazwa3 CONTAINING ?)";
    Exec("INSERT INTO NIERUCHOMOSCI (KLUCZ, WSPOLNOTA, RODZAJ_WLASNOSCI) VALUES (1, 3, 'WSG')");
    const std::string wspolnota =
        " AND EXISTS (SELECT 1 FROM Nieruchomosci N WHERE N.Wspolnota = F.Klucz AND N.Rodzaj_wlasnosci = 'WSG')";
    // The fragment, the activity, whether only communities, the keys in order.
    const std::vector<std::tuple<std::string, std::string, bool, std::vector<std::int64_t>>> cases = {
        {"kowalski", "", false, {9, 3, 4, 7}},
        {"kowalski", "T", false, {9, 3, 7}},
        {"kowalski", "", true, {3}},
        {"nie ma takiej", "", false, {}},
    };
    for (const auto& [word, aktywna, wspolnoty, keys] : cases) {
        SCOPED_TRACE(word + " / " + aktywna + (wspolnoty ? " / communities" : ""));
        auto dm = Module();
        TQelOpenDataObject warunki;
        warunki.SetState("SZUKANIE");
        warunki.FieldByName("Nazwa").SetValue(Variant(word));
        warunki.FieldByName("Aktywna").SetValue(Variant(aktywna));
        warunki.FieldByName("Wspolnoty").SetValue(Variant(wspolnoty));
        dm->FirmyOtworz(warunki);
        const qel::test::DataSetSnapshot found = qel::test::Snapshot(dm->Firmy);
        // Each list read by a module of its own: a dataset keeps the
        // settings of the fields it had.
        auto whole = Module();
        whole->Firmy.GetQelDataSetCustomState().WriteAsBoolean("STAN", "SZUKANIE", true);
        whole->Firmy.CommandText = "SELECT * FROM Firmy F WHERE " + where +
                                   (aktywna.empty() ? "" : " AND (F.Aktywna IS NULL OR F.Aktywna = 'T')") +
                                   (wspolnoty ? wspolnota : "") + " ORDER BY F.Nazwa || ''";
        whole->Firmy.Params = {Variant(word), Variant(word), Variant(word), Variant(word)};
        whole->Firmy.Open();
        qel::test::ExpectSameSnapshot(found, qel::test::Snapshot(whole->Firmy));
        std::vector<std::int64_t> order;
        for (dm->Firmy.First(); !dm->Firmy.Eof(); dm->Firmy.Next())
            order.push_back(dm->Firmy.FieldByName("KLUCZ").AsInteger());
        EXPECT_EQ(order, keys);
        EXPECT_EQ(dm->KluczFirmy(), keys.empty() ? 0 : keys.front());
        EXPECT_TRUE(dm->Firmy.FieldDefByName("KLUCZ").Required);
    }
}

TEST_F(Firmy, PrintoutAndNoticeListsTakeAFixedOrderAndContactKinds)
{
    Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, ADRTELEFON) VALUES (1, 'Cezar', '22 111 22 33')");
    Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, KORTELEFON, GRUPA) VALUES (2, 'Beta', '600100200', 'A')");
    Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, KORMAIL) VALUES (3, 'Alfa', 'biuro@alfa.pl')");
    Exec("INSERT INTO FIRMY (KLUCZ, NAZWA) VALUES (4, 'Delta')");
    auto dm = Module();
    auto keys = [&](const std::string& state, const std::vector<std::pair<const char*, Variant>>& fields) {
        TQelOpenDataObject warunki;
        warunki.SetState(state);
        for (const auto& [name, value] : fields)
            warunki.FieldByName(name).SetValue(value);
        dm->FirmyOtworz(warunki);
        std::vector<std::int64_t> out;
        for (dm->Firmy.First(); !dm->Firmy.Eof(); dm->Firmy.Next())
            out.push_back(dm->Firmy.FieldByName("KLUCZ").AsInteger());
        return out;
    };
    EXPECT_EQ(keys("DRUKOWANIE", {}), (std::vector<std::int64_t>{3, 2, 1, 4}));
    EXPECT_EQ(keys("DRUKOWANIE", {{"Order", Variant("f.klucz")}}), (std::vector<std::int64_t>{1, 2, 3, 4}));
    EXPECT_EQ(What([&] { keys("DRUKOWANIE", {{"Order", Variant("1; DELETE FROM FIRMY")}}); }),
              "Niedozwolony porządek listy : 1; DELETE FROM FIRMY");
    const std::vector<std::pair<std::string, std::vector<std::int64_t>>> contacts = {
        {"S", {2, 1}}, {"M", {3}}, {"O", {3, 2, 1}}};
    for (const auto& [typ, expected] : contacts)
        EXPECT_EQ(keys("SMSMAIL", {{"UwzgledniacTypSMSMail", Variant(true)}, {"TypSMSMail", Variant(typ)}}), expected)
            << typ;
    EXPECT_EQ(keys("SMSMAIL", {{"Grupa", Variant("A")}}), (std::vector<std::int64_t>{2}));
    // A saved condition runs only through the saved-condition runner.
    EXPECT_EQ(What([&] { keys("DRUKOWANIE", {{"Sql", Variant("F.Klucz > 1")}}); }),
              "Funkcja jeszcze niedostępna : lista firm z zapisanym warunkiem");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM FIRMY"), 4);
}

TEST_F(Firmy, PortalPasswordIsNeverWorkedOutFromTheKey)
{
    auto dm = Module();
    dm->Firmy.GetQelDataSetCustomState().WriteAsBoolean("PRAWA", "IFIRMA", true);
    const std::int64_t k = NewFirm(*dm, "Portalowa", "526-025-02-74");
    for (const auto& [stored, shown] : std::vector<std::pair<std::string, std::string>>{
             {"", "Hasło niezadeklarowane"}, {"!!!!!!!!!", "Hasło zablokowane"}, {"x1", "Hasło zadeklarowano"}}) {
        Exec("UPDATE FIRMY SET IHASLO = ? WHERE KLUCZ = ?", {stored.empty() ? Variant() : Variant(stored), Variant(k)});
        dm->FirmyOtworz(k);
        EXPECT_EQ(dm->Firmy.FieldByName("iLoginHaslo").AsString(), shown);
        EXPECT_EQ(dm->Firmy.FieldByName("iLoginHasloDod").AsString(), "");
    }
}

TEST_F(Firmy, UnitsDescribeTheirFirmAndFinancialEntity)
{
    Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, ADRKODPOCZTOWY, ADRMIEJSCOWOSC, ADRULICA, ADRDOM) VALUES "
         "(40, 'Przychodnia Sp. z o.o.', '00-950', 'Warszawa', 'Prosta', '2')");
    Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, ADRMIEJSCOWOSC) VALUES (41, 'Podmiot B', 'Łódź')");
    Exec("INSERT INTO PODMIOTY_FINANSOWE (KLUCZ, FIRMA) VALUES (3, 41)");
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, FIRMA, PODMIOT_FINANSOWY) VALUES (50, 'Poradnia', 40, 3)");
    TdmZaklady dm(*system_);
    dm.ZakladyOtworz(50);
    EXPECT_EQ(dm.Zaklady.FieldByName("OpisFirmy").AsString(), "Przychodnia Sp. z o.o., 00-950 Warszawa Prosta 2");
    EXPECT_EQ(dm.Zaklady.FieldByName("OpisPodmiotu").AsString(), "Podmiot B, Łódź");
}

// The program's path: no runner given, the writes go through the database
// session's transaction runner, and a clash of numbers comes back named.
TEST_F(Firmy, WritesRunInTheSessionsTransactionWhenNoRunnerIsGiven)
{
    variables_.WriteAsBoolean("Domyslne", "AutomatNrFirmy", true);
    Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, IDENT) VALUES (900, 'Stara', '5')");
    // Key 1 (never numbered) goes to the installation's firm.
    Exec("INSERT INTO FIRMY (KLUCZ, NAZWA) SELECT NEXT VALUE FOR GEN_FIRMY, 'Własna' FROM RDB$DATABASE");
    TdmDataBase session;
    session.Connect(db_->Options());
    TdmSystem system(session);
    FirmyProgramContext context = Context();
    context.Runner = nullptr;
    TdmFirmy dm(system, context);
    dm.SetKluczFirmy(0);
    dm.Firmy.FieldByName("NAZWA").SetAsString("Przez sesję");
    dm.Firmy.FieldByName("REGON").SetAsString("123456789");
    dm.FirmyZapisz();
    EXPECT_EQ(Value("SELECT IDENT FROM FIRMY WHERE NAZWA = 'Przez sesję'").AsString(), "6");

    dm.SetKluczFirmy(0);
    dm.Firmy.FieldByName("NAZWA").SetAsString("Druga");
    dm.Firmy.FieldByName("REGON").SetAsString("223456789");
    dm.Firmy.Post();   // draws 7
    Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, IDENT) VALUES (901, 'Z innego stanowiska', '7')");
    EXPECT_EQ(What([&] { dm.FirmyZapisz(); }), "Istnieje już identyfikator : 7");
    EXPECT_EQ(dm.Firmy.State(), TDataSetState::dsEdit);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM FIRMY WHERE NAZWA = 'Druga'"), 0);
    EXPECT_FALSE(session.InTransaction());
}

// --- with the documents database: change history -------------------------------------

class FirmyHistoria : public Firmy {
protected:
    void SetUp() override
    {
        Firmy::SetUp();
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Documents;
        docs_ = std::make_unique<TempDatabase>(qel::test::DbTarget::Embedded, options);
        system_ = std::make_unique<TdmSystem>(db_->Db(), [this] { return work_.get(); }, &docs_->Db(),
                                              [] { return static_cast<Transaction*>(nullptr); });
        SetDmSystem(system_.get());
        SetRecordEvents(std::make_shared<HistoryRecordEvents>());
    }
    void TearDown() override
    {
        Firmy::TearDown();
        system_.reset();
    }
    Variant DocValue(const std::string& sql, const std::vector<Variant>& params = {})
    {
        Transaction t(docs_->Db(), {TransactionMode::ReadOnly});
        return QueryValue(t, sql, params);
    }
    void DocExec(const std::string& sql, const std::vector<Variant>& params = {})
    {
        Transaction t(docs_->Db());
        ExecuteSql(t, sql, params);
        t.Commit();
    }
    std::unique_ptr<TempDatabase> docs_;
};

TEST_F(FirmyHistoria, NoP1SecretReachesTheHistoryAndTheStoredValuesAreProtected)
{
    auto dm = Module();
    dm->SetKluczFirmy(0);
    dm->Firmy.FieldByName("NAZWA").SetAsString("Z certyfikatem");
    dm->Firmy.FieldByName("NIP").SetAsString("5260250274");
    dm->ZapiszSekret("P1_HASLO", "Tajne#Hasło1");
    dm->ZapiszSekret("P1_HASLO_TLS", "InneTajne2");
    dm->ZapiszSekret("P1_CERT_P1", "-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----");
    dm->FirmyZapisz();
    const std::string stored = Value("SELECT P1_HASLO FROM FIRMY").AsString();
    EXPECT_EQ(stored.rfind("ENC1:", 0), 0u);
    EXPECT_EQ(Value("SELECT P1_CERT_P1 FROM FIRMY").AsString().rfind("ENC1:", 0), 0u);
    dm->FirmyOtworz(dm->KluczFirmy());
    EXPECT_EQ(dm->OdczytajSekret("P1_HASLO"), "Tajne#Hasło1");
    EXPECT_EQ(dm->OdczytajSekret("P1_CERT_P1"), "-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----");
    EXPECT_THROW(dm->OdczytajSekret("NAZWA"), Error);

    // The history seed of a firm changed outside the program carries no secret either.
    Exec("UPDATE FIRMY SET ZMIENIANO = '2024-05-01 10:00:00', ZMIENIAL = 3");
    EXPECT_EQ(dm->FirmyDoHistorii(nullptr), 1);
    EXPECT_EQ(dm->FirmyDoHistorii(nullptr), 0);
    EXPECT_EQ(DocValue("SELECT COUNT(*) FROM HISTORIA_ZMIAN WHERE KLUCZ = ?",
                       {Variant("FIRMY|" + std::to_string(dm->KluczFirmy()) + "|")})
                  .AsInteger(),
              2);
    EXPECT_EQ(DocValue("SELECT COUNT(*) FROM HISTORIA_ZMIAN WHERE DANE CONTAINING 'Z certyfikatem'").AsInteger(), 2);
    for (const char* secret : {"P1_HASLO", "P1_CERT", "ENC1:", "Tajne", "PRIVATE KEY"})
        EXPECT_EQ(DocValue("SELECT COUNT(*) FROM HISTORIA_ZMIAN WHERE DANE CONTAINING ?", {Variant(secret)}).AsInteger(),
                  0)
            << secret;
}

TEST_F(FirmyHistoria, SeedingTheHistoryReportsItsProgressAndSkipsFirmsWithoutATime)
{
    struct Recorder : ProgressReport {
        void Show(const std::string& text) override { shown.push_back(text); }
        std::vector<std::string> shown;
    } progress;
    for (int i = 1; i <= 12; ++i)
        Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, UTWORZONO, UTWORZYL) VALUES (?, ?, ?, 4)",
             {Variant(100 + i), Variant("Firma " + std::to_string(i)),
              i == 12 ? Variant() : Variant::FromDateTime(EncodeDate(2023, 1, i))});
    auto dm = Module();
    EXPECT_EQ(dm->FirmyDoHistorii(&progress), 11);
    EXPECT_EQ(progress.shown, (std::vector<std::string>{"Przepisano : 10", ""}));
    EXPECT_EQ(DocValue("SELECT COUNT(*) FROM HISTORIA_ZMIAN WHERE KTO = 4 AND KIEDY = '2023-01-03'").AsInteger(), 1);
}

TEST_F(FirmyHistoria, TheFirmAsOfADateComesFromTheNewestEarlierHistoryRow)
{
    auto dm = Module();
    dm->SetKluczFirmy(0);
    dm->Firmy.FieldByName("NAZWA").SetAsString("Nowa nazwa");
    dm->Firmy.FieldByName("NIP").SetAsString("5260250274");
    dm->Firmy.FieldByName("ADRMIEJSCOWOSC").SetAsString("Warszawa");
    dm->Firmy.FieldByName("ZMIENIANO").SetAsDateTime(EncodeDate(2024, 3, 1));
    dm->FirmyZapisz();
    const std::int64_t k = dm->KluczFirmy();
    const Variant key("FIRMY|" + std::to_string(k) + "|");
    DocExec("INSERT INTO HISTORIA_ZMIAN (KLUCZ, KTO, KIEDY, DANE) VALUES (?, 1, '2024-01-10 12:00:00', ?)",
            {key, Variant("[FIRMY]\r\nNAZWA=Pierwsza nazwa\r\nADRMIEJSCOWOSC=Kraków\r\nADRULICA=Długa\r\n"
                          "ZMIENIANO=2024-01-10 12:00:00\r\n")});
    DocExec("INSERT INTO HISTORIA_ZMIAN (KLUCZ, KTO, KIEDY, DANE) VALUES (?, 1, '2024-02-10 12:00:00', ?)",
            {key, Variant("[FIRMY]\r\nNAZWA=Druga nazwa\r\nNIP=5260250274\r\n")});
    struct Case {
        TDateTime date;
        const char* nazwa;
        const char* miejscowosc;
    };
    // Before the first row: today's data; a field empty now stays empty.
    for (const Case& c : {Case{EncodeDate(2024, 1, 5), "Nowa nazwa", "Warszawa"},
                          Case{EncodeDate(2024, 1, 10), "Pierwsza nazwa", "Kraków"},
                          Case{EncodeDate(2024, 2, 20), "Druga nazwa", ""}}) {
        dm->FirmaNaDzienOtworz(c.date);
        EXPECT_EQ(dm->FirmaNaDzien.FieldByName("NAZWA").AsString(), c.nazwa);
        EXPECT_EQ(dm->FirmaNaDzien.FieldByName("ADRMIEJSCOWOSC").AsString(), c.miejscowosc);
        EXPECT_TRUE(dm->FirmaNaDzien.FieldByName("ADRULICA").IsNull());
        EXPECT_EQ(dm->FirmaNaDzien.FieldByName("KLUCZ").AsInteger(), k);
        EXPECT_EQ(dm->FirmaNaDzien.FindField("P1_HASLO"), nullptr);
    }
}

// --- the tax authority's checks against loopback fakes -----------------------------------

class FirmyUslugi : public Firmy {
protected:
    void SetUp() override
    {
        Firmy::SetUp();
        fake_ = std::make_unique<qel::test::TlsFake>(ca_);
        fake_->Server().Post("/vat", [this](const httplib::Request& req, httplib::Response& res) {
            ++hits_;
            lastBody_ = req.body;
            res.status = vatStatus_;
            res.set_content(vatReply_, "text/xml; charset=utf-8");
        });
        fake_->Server().Get(R"(/api/.*)", [this](const httplib::Request& req, httplib::Response& res) {
            ++hits_;
            lastPath_ = req.path + "?date=" + req.get_param_value("date");
            res.status = wlStatus_;
            res.set_content(wlReply_, "application/json");
        });
        fake_->Start();
    }
    FirmyProgramContext ServiceContext(const std::string& caFile)
    {
        FirmyProgramContext c = Context();
        c.Uslugi.VatEndpoint = fake_->Base() + "vat";
        c.Uslugi.WhiteListBase = fake_->Base();
        auto transport = std::make_shared<CurlHttpTransport>(HttpOptions{caFile});
        c.Vat = std::make_shared<SoapWeryfikacjaVAT>(c.Uslugi, transport);
        c.WhiteListTransport = transport;
        c.ChooseDate = [this](TDateTime, TDateTime) { return chosen_; };
        return c;
    }
    std::unique_ptr<TdmFirmy> ServiceModule()
    {
        auto dm = std::make_unique<TdmFirmy>(*system_, ServiceContext(ca_.CaFile()));
        NewFirm(*dm, "Sprawdzana", "526-025-02-74");
        return dm;
    }
    static std::string VatReply(const std::string& komunikat)
    {
        return "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><WynikOperacji "
               "xmlns=\"http://www.mf.gov.pl/uslugiBiznesowe/uslugiDomenowe/AP/WeryfikacjaVAT/2018/03/01\">"
               "<Kod>C</Kod><Komunikat>" +
               komunikat + "</Komunikat></WynikOperacji></s:Body></s:Envelope>";
    }

    qel::test::TestCa ca_;
    std::unique_ptr<qel::test::TlsFake> fake_;
    std::atomic<int> hits_{0};
    std::string lastBody_, lastPath_;
    int vatStatus_ = 200;
    std::string vatReply_ = VatReply("Podmiot jest czynnym podatnikiem VAT");
    int wlStatus_ = 200;
    std::string wlReply_;
    std::optional<TDateTime> chosen_;
};

TEST_F(FirmyUslugi, VatStatusTodayAndOnADateAreLoggedWithTheirDates)
{
    auto dm = ServiceModule();
    const std::int64_t k = dm->KluczFirmy();
    EXPECT_EQ(dm->SprawdzenieNIPNaDzis("526-025-02-74"), "Podmiot jest czynnym podatnikiem VAT");
    EXPECT_NE(lastBody_.find("<ns:NIP>5260250274</ns:NIP>"), std::string::npos);
    chosen_ = EncodeDate(2024, 3, 15);
    EXPECT_EQ(dm->SprawdzenieNIPNaDzien("5260250274"), "Na dzień 15-03-2024 : Podmiot jest czynnym podatnikiem VAT");
    chosen_.reset();
    EXPECT_EQ(dm->SprawdzenieNIPNaDzien("5260250274"), "");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM TESTY_VAT"), 2);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM TESTY_VAT WHERE FIRMA = ? AND TYP IS NULL AND ID IS NULL", {Variant(k)}), 2);
    EXPECT_EQ(Value("SELECT MAX(STAN_NA) FROM TESTY_VAT").AsDateTime(), Today());
    EXPECT_EQ(Value("SELECT MIN(STAN_NA) FROM TESTY_VAT").AsDateTime(), EncodeDate(2024, 3, 15));
    EXPECT_EQ(Value("SELECT ODPOWIEDZ FROM TESTY_VAT WHERE STAN_NA = '2024-03-15'").AsString(),
              "Podmiot jest czynnym podatnikiem VAT");
}

TEST_F(FirmyUslugi, AFailedVatCallAnswersWithTheErrorAndLogsNothing)
{
    auto dm = ServiceModule();
    vatStatus_ = 500;
    vatReply_ = "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><s:Fault>"
                "<faultcode>s:Server</faultcode><faultstring>Usługa niedostępna</faultstring></s:Fault></s:Body>"
                "</s:Envelope>";
    EXPECT_EQ(dm->SprawdzenieNIPNaDzis("5260250274"), "Błąd wywołania : Usługa niedostępna");
    vatStatus_ = 200;
    vatReply_ = VatReply("x").substr(0, 90);
    EXPECT_EQ(dm->SprawdzenieNIPNaDzis("5260250274"), "Błąd wywołania : Błędna odpowiedź usługi weryfikacji VAT");
    EXPECT_EQ(What([&] { dm->SprawdzenieNIPNaDzis(" - "); }), "Nie podano NIP");
    // A server whose certificate another CA signed is refused.
    TdmFirmy stranger(*system_, ServiceContext(qel::test::TestCa().CaFile()));
    stranger.FirmyOtworz(dm->KluczFirmy());
    vatReply_ = VatReply("nie powinno dojść");
    EXPECT_EQ(stranger.SprawdzenieNIPNaDzis("5260250274").rfind("Błąd wywołania : ", 0), 0u);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM TESTY_VAT"), 0);
}

TEST_F(FirmyUslugi, WhiteListDataOfANipAreParsedAndLogged)
{
    auto dm = ServiceModule();
    const std::int64_t k = dm->KluczFirmy();
    wlReply_ = R"({"result":{"requestId":"Abc-123","subject":{"name":"SPRAWDZANA SP. Z O.O.","nip":"5260250274",
        "regon":"012345678","krs":"0000012345","statusVat":"Czynny",
        "representatives":[{"firstName":"Jan","lastName":"Nowak","pesel":null}],
        "accountNumbers":["61109010140000071219812874","27114020040000300201355387"]}}})";
    dm->RP_NIP(k, "526-025-02-74", EncodeDate(2024, 3, 15));
    EXPECT_EQ(lastPath_, "/api/search/nip/5260250274?date=2024-03-15");
    EXPECT_EQ(dm->RP_ID, "Abc-123");
    EXPECT_EQ(dm->RP_Dane.ReadAsString("Ogolne", "nazwa"), "SPRAWDZANA SP. Z O.O.");
    EXPECT_EQ(dm->RP_Dane.GetSection("Reprezentanci").Lines(), std::vector<std::string>{"Jan Nowak"});
    EXPECT_EQ(Value("SELECT TYP || '|' || ID || '|' || ODPOWIEDZ FROM TESTY_VAT").AsString(),
              "K|Abc-123|Pobranie kont bankowych");
    EXPECT_EQ(Value("SELECT DANE FROM TESTY_VAT").AsString(), wlReply_);
    // Both accounts replace the list, the chosen one becomes the main account.
    dm->ZapamietajKonta(true, true, "27114020040000300201355387");
    dm->FirmyZapisz();
    EXPECT_EQ(Value("SELECT KONTO FROM FIRMY WHERE KLUCZ = ?", {Variant(k)}).AsString(), "27114020040000300201355387");
    dm->PodlaczKonta();
    EXPECT_EQ(dm->KontaBankowe.RecordCount(), 2);

    // No subject: "BRAK DANYCH" and no accounts.
    wlReply_ = R"({"result":{"subject":null,"requestId":"R2"}})";
    dm->RP_NIP(k, "5260250274", EncodeDate(2024, 3, 16));
    EXPECT_EQ(dm->RP_Dane.ReadAsString("Ogolne", "nazwa"), "BRAK DANYCH");
    EXPECT_EQ(dm->RP_Dane.FindSection("Konta"), nullptr);

    wlReply_ = R"({"result":{"accountAssigned":"TAK","requestId":"R3"}})";
    dm->RP_NIPKonto(k, "5260250274", EncodeDate(2024, 3, 17), "61 1090 1014 0000 0712 1981 2874");
    EXPECT_EQ(lastPath_, "/api/check/nip/5260250274/bank-account/61109010140000071219812874?date=2024-03-17");
    EXPECT_EQ(dm->RP_Dane.ReadAsString("Ogolne", "accountAssigned"), "TAK");
    EXPECT_EQ(Value("SELECT ODPOWIEDZ FROM TESTY_VAT WHERE TYP = 'S'").AsString(),
              "Sprawdzenie konta bankowego : 61 1090 1014 0000 0712 1981 2874");
    EXPECT_EQ(TdmFirmy::OpisPrzypisaniaKonta("61109010140000071219812874", true),
              "Konto bankowe 61 1090 1014 0000 0712 1981 2874 JEST przypisane do firmy");
    // A long account text is cut to what the log holds.
    dm->RP_NIPKonto(k, "5260250274", EncodeDate(2024, 3, 18), std::string(250, '1'));
    EXPECT_EQ(Value("SELECT CHAR_LENGTH(ODPOWIEDZ) FROM TESTY_VAT WHERE STAN_NA = '2024-03-18'").AsInteger(), 200);
}

TEST_F(FirmyUslugi, WhiteListErrorsRaiseAndLogNothing)
{
    auto dm = ServiceModule();
    const std::int64_t k = dm->KluczFirmy();
    struct Case {
        const char* name;
        int status;
        std::string reply;
        std::string message;
    };
    const std::string address = fake_->Base() + "api/search/nip/5260250274?date=2024-03-15";
    const std::vector<Case> cases = {
        {"error status with code", 400, R"({"code":"WL-113","message":"Nieprawidłowy NIP."})",
         "RP_Get(" + address + "): WL-113 : Nieprawidłowy NIP."},
        {"error status without body", 502, "", "RP_Get(" + address + "): HTTP 502"},
        {"error inside a success", 200, R"({"exception":{"code":"WL-190","message":"Niepoprawne żądanie."}})",
         "WL-190 : Niepoprawne żądanie."},
        {"reply cut short", 200, R"({"result":{"subject":{"name":"X")", "Błędna odpowiedź wykazu podatników VAT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wlStatus_ = c.status;
        wlReply_ = c.reply;
        EXPECT_EQ(What([&] { dm->RP_NIP(k, "5260250274", EncodeDate(2024, 3, 15)); }), c.message);
        EXPECT_EQ(dm->RP_Dane.Count(), 0);
    }
    // A malformed NIP never reaches the address.
    const int before = hits_;
    EXPECT_EQ(What([&] { dm->RP_NIP(k, "526025027", EncodeDate(2024, 3, 15)); }), "Błędna budowa NIP");
    EXPECT_EQ(What([&] { dm->RP_NIPKonto(k, "5260250274/../x", EncodeDate(2024, 3, 15), "1"); }),
              "Błędna budowa NIP");
    EXPECT_EQ(hits_, before);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM TESTY_VAT"), 0);
}

} // namespace

namespace {

// Firms with Polish letters in a DOS 852 (NONE) database are found by name
// words typed with those letters, in any of the name columns.
TEST(FirmyKodowanie, NameSearchWithPolishLetters)
{
    auto db = qel::test::Dos852MainDatabase();
    ScopedTextCoding coding(TextCoding::Dos852);
    const std::vector<std::pair<int, std::string>> firms = {
        {1, "Przychodnia Żółta Łąka"}, {2, "Apteka Zdrój"}, {3, "Środowiskowy Dom Opieki"}, {4, "Bank Spółdzielczy"}};
    for (const auto& [key, name] : firms) {
        Transaction t(db->Db());
        ExecuteSql(t, "INSERT INTO FIRMY (KLUCZ, NAZWA) VALUES (?, ?)",
                   {Variant(key), Variant(FromUtf8(name, kCodePageDos852))});
        t.Commit();
    }
    TdmSystem system(db->Db(), {});
    TQelParamList variables, params;
    FirmyProgramContext context;
    context.Variables = &variables;
    context.Params = &params;
    TdmFirmy dm(system, context);
    struct Case {
        const char* words;
        std::vector<std::string> found;
    };
    for (const Case& c : {Case{"Żółta", {"Przychodnia Żółta Łąka"}}, Case{"łąka", {"Przychodnia Żółta Łąka"}},
                          Case{"zdrój", {"Apteka Zdrój"}}, Case{"środowisk", {"Środowiskowy Dom Opieki"}},
                          Case{"spółdz", {"Bank Spółdzielczy"}}, Case{"ó", {"Apteka Zdrój", "Bank Spółdzielczy", "Przychodnia Żółta Łąka"}},
                          Case{"źródło", {}}}) {
        TQelOpenDataObject warunki;
        warunki.SetState("SZUKANIE");
        warunki.FieldByName("Nazwa").SetAsString(c.words);
        dm.FirmyOtworz(warunki);
        std::vector<std::string> names;
        for (dm.Firmy.First(); !dm.Firmy.Eof(); dm.Firmy.Next())
            names.push_back(dm.Firmy.FieldByName("NAZWA").AsString());
        std::sort(names.begin(), names.end());
        std::vector<std::string> expected = c.found;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(names, expected) << c.words;
    }
}

} // namespace
