// The accounting document module over a database made by the updater's
// scripts: the new document's defaults, the field rules, the checks before
// the save with their messages and questions, the numbering of documents
// and of cash entries (with two workstations at once), deletion and the
// warehouse documents of an invoice.
#include "dDokumentyKsiegowe.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelFirebird.h"
#include "QelModuleWork.h"
#include "QelParamList.h"
#include "QelProgram.h"
#include "QelUserInteraction.h"
#include "RoczneDaneFinansowe.h"
#include "dSystem.h"
#include "UpdaterCore.h"
#include "support/QelTempDatabase.h"
#include "support/SchemaCatalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <latch>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace qel;
using qel::test::DbSchema;
using qel::test::DbTarget;
using qel::test::TempDatabase;
using qel::test::TempDatabaseOptions;
namespace K = qel::KomunikatyDokumentow;

namespace {

// Expectations elsewhere in these tests spell this year out as text or literals: "2026" among the
// new document's defaults, "31.12.2025" in the date question, the key "2026:InneParametry" and the
// 2026L pairs. A change here has to be carried into each of them.
constexpr int kRok = 2026;

// Right-aligns a number to 15 characters, the form in which the module stores NR_DOKUM: "12"
// becomes 13 spaces and "12". The argument must not be longer than 15 characters, because the
// unsigned subtraction would wrap round to a huge count.
std::string Numer(const std::string& n) { return std::string(15 - n.size(), ' ') + n; }

// Gives each test its own database, system object and scripted user, with helpers that work on one
// current module. H(), Ustaw and Zapisz reach the document through modul_, so they act on whatever
// the latest Modul call built and need such a call first. The database is filled directly by SQL
// through Exec, Definicja and Dokument, and read back with Liczba and Tekst, which go past the
// module's datasets to the stored rows.
class DokumentyKsiegowe : public ::testing::Test {
protected:
    void SetUp() override
    {
        TempDatabaseOptions options;
        options.schema = DbSchema::Main;
        db_ = std::make_unique<TempDatabase>(DbTarget::Embedded, options);
        system_ = std::make_unique<TdmSystem>(db_->Db(), [] { return nullptr; });
        SetDmSystem(system_.get());
        // Built without answers, this script serves tests that expect no question; it records what
        // was asked in its questions list. The handler it replaces is kept in poprzednie_ for
        // TearDown to put back.
        odpowiedzi_ = std::make_shared<ScriptedInteraction>();
        poprzednie_ = SetUserInteraction(odpowiedzi_);
        roczne_ = std::make_unique<TRoczneDaneFinansowe>(*system_, 0, kRok, nullptr);
        // Invoices (F), purchases (Z), a cash report (K), a register of a
        // type outside the numbered ones (X).
        Definicja(1, "F", "FV", "");
        // DANE holds parameters in sections, and these switch the numbering rules: definition 2
        // numbers through the whole year, 3 numbers corrections apart from invoices, and 4 carries
        // receipt and payment numbers on from one report to the next. Definition 1 has none of
        // them, so it shows the plain monthly series.
        Definicja(2, "F", "FVR", "[Domyslne]\nNumeracjaRoczna=T");
        Definicja(3, "F", "FK", "[Korekty]\nNumeracja=T");
        Definicja(4, "K", "KP", "[Domyslne]\nNumeracjaKpKw=T");
        // The last argument fills WYMAGANE1, which makes KLASYFIKACJA1 obligatory at the save. The
        // tests of a refusal for a missing classification depend on it.
        Definicja(5, "F", "FW", "", "T");
        Definicja(6, "X", "INN", "");
        Definicja(7, "Z", "FZ", "");
    }
    // The module goes first because it was handed a raw pointer to the year's data. The global
    // handler and system pointer are cleared while system_ still exists, so no global is left
    // pointing at an object destroyed with the fixture.
    void TearDown() override
    {
        modul_.reset();
        roczne_.reset();
        SetUserInteraction(poprzednie_);
        SetDmSystem(nullptr);
    }

    // Runs the statement in a transaction of its own and commits at once, so the row is there for
    // the module and for the other connections opened by the two-workstation test.
    void Exec(const std::string& sql, const std::vector<Variant>& params = {})
    {
        Transaction t(db_->Db());
        ExecuteSql(t, sql, params);
        t.Commit();
    }
    std::int64_t Liczba(const std::string& sql, const std::vector<Variant>& params = {})
    {
        TQelClientDataSet q;
        q.SetProvider(&system_->GeneralProvider());
        return FirstValue(q, sql, params).AsInteger();
    }
    std::string Tekst(const std::string& sql, const std::vector<Variant>& params = {})
    {
        TQelClientDataSet q;
        q.SetProvider(&system_->GeneralProvider());
        return FirstValue(q, sql, params).AsString();
    }
    // Empty DANE and WYMAGANE1 go in as NULL, not as empty text, so a definition without
    // parameters looks like one where nobody filled them in.
    void Definicja(int klucz, const std::string& typ, const std::string& rodzaj, const std::string& dane,
                   const std::string& wymagane1 = {})
    {
        Exec("INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, RODZAJ, NAZWA, DANE, WYMAGANE1) "
             "VALUES (?, ?, ?, ?, ?, ?, ?)",
             {Variant(klucz), Variant(kRok), Variant(typ), Variant(rodzaj), Variant("Definicja " + rodzaj),
              dane.empty() ? Variant() : Variant(dane), wymagane1.empty() ? Variant() : Variant(wymagane1)});
    }
    // A stored document of a series.
    void Dokument(int klucz, int definicja, const std::string& typ, const std::string& rodzaj, int miesiac,
                  const std::string& numer, const std::string& korekta = {})
    {
        // Months 0 and 13 are not calendar months, so the date is clamped: month 0 gives 10
        // January and month 13 gives 10 December. The MIESIAC column below still receives the
        // unclamped value.
        const TDateTime d = EncodeDate(kRok, miesiac < 1 ? 1 : miesiac > 12 ? 12 : miesiac, 10);
        Exec("INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, DEFINICJA, ROK, MIESIAC, VATROK, VATMIESIAC, TYP, TYP_DOKUM, "
             "NR_DOKUM, VATKOREKTA, DATA_REJ, DATA_WYST, DATA_SPRZ, DATA_OTRZ, DATA_PLAT) "
             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
             {Variant(klucz), Variant(definicja), Variant(kRok), Variant(miesiac), Variant(kRok), Variant(miesiac),
              Variant(typ), Variant(rodzaj), Variant(Numer(numer)), korekta.empty() ? Variant() : Variant(korekta),
              Variant::FromDateTime(d), Variant::FromDateTime(d), Variant::FromDateTime(d), Variant::FromDateTime(d),
              Variant::FromDateTime(d)});
    }
    // A module of the year for the month and definition, today 10th of the
    // month.
    TdmDokumentyKsiegowe& Modul(int miesiac, int definicja, TdmSystem* system = nullptr,
                                TRoczneDaneFinansowe* roczne = nullptr)
    {
        // Each call replaces modul_, so a reference returned by an earlier call is dangling
        // afterwards. A test that needs a second module must finish with the first one before it
        // asks for the next.
        KontekstDokumentowKsiegowych k;
        // The expected text of the date question, with "31.12.2025" in it, is written in this
        // format.
        k.DateFormat = "dd.mm.yyyy";
        const int m = miesiac < 1 ? 1 : miesiac > 12 ? 12 : miesiac;
        // The month is captured by value because the module keeps this callback and calls it long
        // after Modul has returned.
        k.Today = [m] { return EncodeDate(kRok, m, 10); };
        modul_ = std::make_unique<TdmDokumentyKsiegowe>(system ? *system : *system_, k);
        modul_->UstawObiektyModulu(definicja, roczne ? roczne : roczne_.get());
        modul_->SetMiesiac(miesiac);
        return *modul_;
    }
    TQelClientDataSet& H() { return modul_->DokumentyKsiegowe; }
    // Values go in through the field, as typing would, so the module's field rules run on each
    // call. The order of calls in a test therefore matters: a later value may clear or recompute
    // an earlier one.
    void Ustaw(const char* pole, const Variant& v) { H().FieldByName(pole).SetValue(v); }
    // The save's refusal text; empty when it saved.
    std::string Zapisz()
    {
        // Three outcomes stay distinguishable: empty text for a save that went through, the
        // message for a refusal, and "(cisza)" for a save stopped by SilentAbort, which is how a
        // "no" to a question ends.
        try {
            modul_->DokumentyZapisz();
        } catch (const SilentAbort&) {
            return "(cisza)";
        } catch (const std::exception& e) {
            return e.what();
        }
        return {};
    }

    // Members are destroyed in reverse order of declaration, so the database is declared first and
    // outlives the system, the year's data and the module that work on it.
    std::unique_ptr<TempDatabase> db_;
    std::unique_ptr<TdmSystem> system_;
    std::shared_ptr<ScriptedInteraction> odpowiedzi_;
    std::shared_ptr<UserInteraction> poprzednie_;
    std::unique_ptr<TRoczneDaneFinansowe> roczne_;
    std::unique_ptr<TdmDokumentyKsiegowe> modul_;
};

TDateTime D(int r, int m, int d) { return EncodeDate(r, m, d); }

} // namespace

TEST_F(DokumentyKsiegowe, ANewDocumentTakesItsDefaults)
{
    auto& m = Modul(3, 1);
    // GEN_ID with a step of 0 reads the generator without moving it. The expected key of przed + 1
    // then shows that opening a new document draws exactly one key, already at the opening and not
    // at the save.
    const std::int64_t przed = Liczba("SELECT GEN_ID(GEN_DOKUMENTYKSIEGOWE, 0) FROM RDB$DATABASE");
    m.SetKluczDokumentu(0);
    EXPECT_EQ(H().State(), TDataSetState::dsInsert);
    EXPECT_EQ(FieldInt(H(), "KLUCZ"), przed + 1);
    EXPECT_EQ(m.KluczDokumentu(), przed + 1);
    const std::vector<std::string> pola{"ROK", "MIESIAC", "VATROK", "VATMIESIAC", "DEFINICJA", "TYP", "TYP_DOKUM",
                                        "TYP_TER_PLAT", "TERMIN_PLAT", "WINIEN", "MA"};
    std::vector<std::string> w;
    for (const std::string& p : pola)
        w.push_back(TrimmedText(H(), p));
    EXPECT_EQ(w, (std::vector<std::string>{"2026", "3", "2026", "3", "1", "F", "FV", "W", "0", "0.00", "0.00"}));
    // The dates need no shift here, since Modul sets today to the 10th of the same month the
    // module is opened for.
    for (const char* p : {"DATA_REJ", "DATA_WYST", "DATA_SPRZ", "DATA_OTRZ", "DATA_PLAT"})
        EXPECT_EQ(FieldDate(H(), p), D(kRok, 3, 10)) << p;
}

// The defaults take the day of the chosen month nearest to today. With today at 15 March 2021, an
// earlier month gives its last day (February: the 28th) and a later one its first (April: the
// 1st). Month 13 is dated as December and month 0 as January, which gives 1 December and 31
// January.
TEST(DatyDomyslne, TodayIsMovedIntoTheMonth)
{
    TempDatabaseOptions options;
    options.schema = DbSchema::Main;
    TempDatabase db(DbTarget::Embedded, options);
    TdmSystem system(db.Db(), [] { return nullptr; });
    TRoczneDaneFinansowe roczne(system, 0, 2021, nullptr);
    struct Przypadek {
        int miesiac;
        TDateTime data;
    };
    for (const Przypadek& p : {Przypadek{2, D(2021, 2, 28)}, Przypadek{4, D(2021, 4, 1)},
                               Przypadek{13, D(2021, 12, 1)}, Przypadek{0, D(2021, 1, 31)}}) {
        KontekstDokumentowKsiegowych k;
        k.Today = [] { return D(2021, 3, 15); };
        TdmDokumentyKsiegowe m(system, k);
        m.SetRoczneDaneFinansowe(&roczne);
        m.SetMiesiac(p.miesiac);
        // All six default dates must follow the same rule, so they are compared at once with six
        // copies of the expected day.
        EXPECT_EQ((std::vector<TDateTime>{m.Data_rej(), m.Data_wyst(), m.Data_sprzed(), m.Data_otrz(), m.Data_plat(),
                                          m.Data_wystKB()}),
                  std::vector<TDateTime>(6, p.data))
            << p.miesiac;
    }
}

// Each check of the save refuses with its message; the header stays in
// insert with what was typed and nothing is written.
TEST_F(DokumentyKsiegowe, EachCheckRefusesWithItsMessage)
{
    // Three stored documents prepare the conflicts: 900 holds number 12 of March, 901 is a cash
    // report and 902 uses template 77. The cases below depend on exactly these values.
    Dokument(900, 1, "F", "FV", 3, "12");
    Dokument(901, 4, "K", "KP", 3, "1");
    // Dokument dates everything on the 10th, which is also the default for a new document. Moving
    // the report to the 20th leaves the clash to the case that types the 20th itself.
    Exec("UPDATE DOKUMENTYKSIEGOWE SET DATA_REJ = ? WHERE KLUCZ = 901", {Variant::FromDateTime(D(kRok, 3, 20))});
    Dokument(902, 1, "F", "FV", 3, "13");
    Exec("UPDATE DOKUMENTYKSIEGOWE SET SZABLON_RACH_NFZ = 77 WHERE KLUCZ = 902");
    // The fields in pola are set in the order listed on a new document, and wynik is the whole
    // expected message; an empty one means the save must go through.
    struct Przypadek {
        const char* opis;
        int definicja;
        std::vector<std::pair<const char*, Variant>> pola;
        std::string wynik;
    };
    const Variant brak;
    // Most limits are tested from both sides. VAT cost is accepted from 0 up to but not including
    // 100, so 99.99 passes and 100 is refused. The registration date must lie in the module's
    // month, so 31 March passes and 1 April does not. A foreign currency demands a symbol, while
    // PLN does not.
    const Przypadek przypadki[] = {
        {"no receipt date", 1, {{"DATA_OTRZ", brak}}, K::BrakDaty},
        {"no payment date", 1, {{"DATA_PLAT", brak}}, K::BrakDaty},
        {"VAT cost 0", 1, {{"VATKOSZTOWY", Variant(0.0)}}, ""},
        {"VAT cost 99.99", 1, {{"VATKOSZTOWY", Variant(99.99)}}, ""},
        {"VAT cost -0.01", 1, {{"VATKOSZTOWY", Variant(-0.01)}}, K::BlednyVatKosztowy},
        {"VAT cost 100", 1, {{"VATKOSZTOWY", Variant(100.0)}}, K::BlednyVatKosztowy},
        {"last day of the month", 1, {{"DATA_REJ", Variant::FromDateTime(D(kRok, 3, 31))}}, ""},
        {"first day of the next", 1, {{"DATA_REJ", Variant::FromDateTime(D(kRok, 4, 1))}}, K::DataNiezgodna},
        {"number taken", 1, {{"NR_DOKUM", Variant("12")}}, K::NumerIstnieje},
        {"currency without symbol", 1, {{"FIRMA", Variant(5)}, {"WLT_KRAJ", Variant("EUR")}}, K::BrakSymbolu},
        {"currency with symbol", 1,
         {{"FIRMA", Variant(5)}, {"WLT_KRAJ", Variant("EUR")}, {"SYMBOL", Variant("FV/1")}}, ""},
        {"zloty without symbol", 1, {{"FIRMA", Variant(5)}, {"WLT_KRAJ", Variant("PLN")}}, ""},
        {"second report of the day", 4, {{"DATA_REJ", Variant::FromDateTime(D(kRok, 3, 20))}}, K::DokumentZaDzien},
        {"report of another day", 4, {{"DATA_REJ", Variant::FromDateTime(D(kRok, 3, 21))}}, ""},
        {"required classification", 5, {}, K::BrakKlasyfikacji},
        {"classification given", 5, {{"KLASYFIKACJA1", Variant(3)}}, ""},
        {"template used", 1, {{"SZABLON_RACH_NFZ", Variant(77)}}, K::SzablonZajety},
        {"template free", 1, {{"SZABLON_RACH_NFZ", Variant(78)}}, ""},
    };
    for (const Przypadek& p : przypadki) {
        const std::int64_t przed = Liczba("SELECT COUNT(*) FROM DOKUMENTYKSIEGOWE");
        // A fresh module for each case drops the header that a refused save has left in insert, so
        // nothing typed in one case leaks into the next.
        auto& m = Modul(3, p.definicja);
        m.SetKluczDokumentu(0);
        for (const auto& [pole, v] : p.pola)
            Ustaw(pole, v);
        const std::string wynik = Zapisz();
        EXPECT_EQ(wynik, p.wynik) << p.opis;
        if (p.wynik.empty()) {
            EXPECT_EQ(Liczba("SELECT COUNT(*) FROM DOKUMENTYKSIEGOWE"), przed + 1) << p.opis;
            EXPECT_EQ(H().State(), TDataSetState::dsBrowse) << p.opis;
            // The saved document is taken out of the next cases' way.
            Exec("DELETE FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?", {Variant(m.KluczDokumentu())});
        } else {
            EXPECT_EQ(Liczba("SELECT COUNT(*) FROM DOKUMENTYKSIEGOWE"), przed) << p.opis;
            EXPECT_EQ(H().State(), TDataSetState::dsInsert) << p.opis;
            // The typed values must survive the refusal. NR_DOKUM is left out because the save
            // pads it, so "12" does not have to come back as typed. VATKOSZTOWY is compared as a
            // number, which keeps the format of its text out of the test, and a cleared date is
            // expected as empty text.
            for (const auto& [pole, v] : p.pola) {
                if (std::string(pole) == "VATKOSZTOWY") {
                    EXPECT_EQ(H().FieldByName(pole).AsFloat(), v.AsFloat()) << p.opis;
                } else if (std::string(pole) != "NR_DOKUM") {
                    EXPECT_EQ(H().FieldByName(pole).AsString(), v.IsNull() ? std::string() : v.AsString())
                        << p.opis << " " << pole;
                }
            }
        }
    }
    // Refusals are plain messages; none of these cases may reach the user as a question.
    EXPECT_TRUE(odpowiedzi_->questions.empty());
}

// A type outside the numbered letters: not numbered, no date tests.
TEST_F(DokumentyKsiegowe, OtherTypesAreNeitherNumberedNorDated)
{
    auto& m = Modul(3, 6);
    m.SetKluczDokumentu(0);
    // For an invoice in the March module a June date would be refused with K::DataNiezgodna, so a
    // successful save shows that the test is skipped for this type.
    Ustaw("DATA_REJ", Variant::FromDateTime(D(kRok, 6, 1)));
    EXPECT_EQ(Zapisz(), "");
    EXPECT_TRUE(H().FieldByName("NR_DOKUM").IsNull());
}

// Months 0 and 13 are registered on the year's first and last day.
TEST_F(DokumentyKsiegowe, OpeningAndClosingMonthsFixTheRegistrationDate)
{
    for (const auto& [miesiac, data] : {std::pair{0, D(kRok, 1, 1)}, std::pair{13, D(kRok, 12, 31)}}) {
        auto& m = Modul(miesiac, 1);
        m.SetKluczDokumentu(0);
        Ustaw("DATA_REJ", Variant::FromDateTime(D(kRok, 6, 5)));
        // An issue date far before the registration month raises the question in an ordinary
        // month, as TheDateQuestion shows. Here it must pass without one, and the typed 5 June
        // must be replaced silently.
        Ustaw("DATA_WYST", Variant::FromDateTime(D(kRok - 1, 2, 5)));
        EXPECT_EQ(Zapisz(), "") << miesiac;
        EXPECT_EQ(FieldDate(H(), "DATA_REJ"), data) << miesiac;
    }
    EXPECT_TRUE(odpowiedzi_->questions.empty());
}

// The issue date against the registration month February: 1 January is
// within the month before, 31 December is not.
TEST_F(DokumentyKsiegowe, TheDateQuestion)
{
    struct Przypadek {
        TDateTime wyst;
        bool nfz, usuwanie, odpowiedz;
        std::vector<std::string> pytania;
        bool zapisany;
    };
    // The date inside is the issue date of the cases below, 31 December of the year before kRok.
    // The line breaks are "\n\r" in this order and are part of the compared text.
    const std::string pytanie = std::string("Data wystawienia") + K::Podano + "31.12.2025\n\r" + K::CzyPozostac;
    // The second and third cases differ in the answer alone: "yes" saves, "no" ends silently with
    // the header still in insert. In the last two, FakturaNFZ and UsuwanieFaktury each suppress
    // the question, so the scripted "no" is not used and the document is saved.
    const Przypadek przypadki[] = {
        {D(kRok, 1, 1), false, false, false, {}, true},
        {D(kRok - 1, 12, 31), false, false, true, {pytanie}, true},
        {D(kRok - 1, 12, 31), false, false, false, {pytanie}, false},
        {D(kRok - 1, 12, 31), true, false, false, {}, true},
        {D(kRok - 1, 12, 31), false, true, false, {}, true},
    };
    int n = 0;
    for (const Przypadek& p : przypadki) {
        // A new script for each case starts with an empty question list; with a shared one, the
        // questions of earlier cases would be counted again.
        odpowiedzi_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{p.odpowiedz});
        // The handler returned here is deliberately dropped. poprzednie_ has to keep the one from
        // before the test, since that is what TearDown restores.
        SetUserInteraction(odpowiedzi_);
        auto& m = Modul(2, 1);
        m.FakturaNFZ = p.nfz;
        m.UsuwanieFaktury = p.usuwanie;
        m.SetKluczDokumentu(0);
        Ustaw("DATA_WYST", Variant::FromDateTime(p.wyst));
        const std::int64_t przed = Liczba("SELECT COUNT(*) FROM DOKUMENTYKSIEGOWE");
        EXPECT_EQ(Zapisz(), p.zapisany ? "" : "(cisza)") << n;
        EXPECT_EQ(odpowiedzi_->questions, p.pytania) << n;
        EXPECT_EQ(Liczba("SELECT COUNT(*) FROM DOKUMENTYKSIEGOWE"), przed + (p.zapisany ? 1 : 0)) << n;
        EXPECT_EQ(H().State(), p.zapisany ? TDataSetState::dsBrowse : TDataSetState::dsInsert) << n;
        ++n;
    }
}

TEST_F(DokumentyKsiegowe, TheXmlQuestion)
{
    Dokument(900, 1, "F", "FV", 3, "1");
    Exec("UPDATE DOKUMENTYKSIEGOWE SET WYSLANO_XML = 'T' WHERE KLUCZ = 900");
    const std::string pytanie = std::string(K::Uwaga) + "\n\r" + K::WyslanoXml + "\n\r" + K::CzyPozwolic;
    for (bool tak : {false, true}) {
        odpowiedzi_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{tak});
        SetUserInteraction(odpowiedzi_);
        auto& m = Modul(3, 1);
        m.SetKluczDokumentu(900);
        bool cisza = false;
        // The question comes when editing starts, not at the save. A "no" raises SilentAbort out
        // of Edit and leaves the dataset browsing; a "yes" lets it go on into edit.
        try {
            H().Edit();
        } catch (const SilentAbort&) {
            cisza = true;
        }
        EXPECT_EQ(cisza, !tak);
        EXPECT_EQ(H().State(), tak ? TDataSetState::dsEdit : TDataSetState::dsBrowse);
        EXPECT_EQ(odpowiedzi_->questions, std::vector<std::string>{pytanie});
    }
    // A printout asks nothing.
    odpowiedzi_ = std::make_shared<ScriptedInteraction>();
    SetUserInteraction(odpowiedzi_);
    auto& m = Modul(3, 1);
    // The printout mark is set before the document is opened and edited, so the same document that
    // asked its question above now enters edit without one.
    m.WCzasieWydruku = true;
    m.SetKluczDokumentu(900);
    H().Edit();
    EXPECT_TRUE(odpowiedzi_->questions.empty());
}

// The next number is the highest plain number of the series plus one, starting at 1. What counts
// as the series depends on the definition: the kind within a month, the kind within the whole
// year, or invoices and corrections each on their own.
TEST_F(DokumentyKsiegowe, NumberSeries)
{
    struct Przypadek {
        const char* opis;
        std::vector<std::tuple<int, std::string, int, std::string, std::string>> seria;   // def, kind, month, nr, corr
        int definicja;
        std::string korekta;
        std::string numer;
    };
    // After 9, 10 and A/3 the next is 11: the comparison is numeric, so 10 beats 9, and a number
    // with letters is passed over. February's 40 gives 1 in a monthly series but 41 in a yearly
    // one. With corrections apart, invoices 5 and 4 give 6 and corrections 1 and 2 give 3; in a
    // shared series invoice 7 and correction 6 give 8.
    const Przypadek przypadki[] = {
        {"9, 10, A/3", {{1, "FV", 3, "9", ""}, {1, "FV", 3, "10", ""}, {1, "FV", 3, "A/3", ""}}, 1, "", "11"},
        {"A/3 alone", {{1, "FV", 3, "A/3", ""}}, 1, "", "1"},
        {"monthly", {{1, "FV", 2, "40", ""}}, 1, "", "1"},
        {"yearly", {{2, "FVR", 2, "40", ""}}, 2, "", "41"},
        {"separate corrections: invoice",
         {{3, "FK", 3, "5", ""}, {3, "FK", 3, "4", ""}, {3, "FK", 3, "1", "T"}, {3, "FK", 3, "2", "T"}}, 3, "", "6"},
        {"separate corrections: correction",
         {{3, "FK", 3, "5", ""}, {3, "FK", 3, "4", ""}, {3, "FK", 3, "1", "T"}, {3, "FK", 3, "2", "T"}}, 3, "T", "3"},
        {"shared series", {{1, "FV", 3, "7", ""}, {1, "FV", 3, "6", "T"}}, 1, "T", "8"},
    };
    for (const Przypadek& p : przypadki) {
        // Clears both the seeded rows and the document saved by the previous case, as either would
        // shift the next number.
        Exec("DELETE FROM DOKUMENTYKSIEGOWE");
        int klucz = 800;
        for (const auto& [def, rodzaj, miesiac, nr, kor] : p.seria)
            Dokument(++klucz, def, "F", rodzaj, miesiac, nr, kor);
        auto& m = Modul(3, p.definicja);
        m.SetKluczDokumentu(0);
        // The mark goes in before the save, because the save draws the number and the mark decides
        // which series it comes from.
        if (!p.korekta.empty())
            Ustaw("VATKOREKTA", Variant(p.korekta));
        EXPECT_EQ(Zapisz(), "") << p.opis;
        // The number is checked twice: in the open header, which must show what was drawn, and in
        // the stored row.
        EXPECT_EQ(H().FieldByName("NR_DOKUM").AsString(), Numer(p.numer)) << p.opis;
        EXPECT_EQ(Tekst("SELECT NR_DOKUM FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?", {Variant(m.KluczDokumentu())}),
                  Numer(p.numer))
            << p.opis;
    }
}

// A typed number is stored right-aligned; the same number is refused in
// the month, not in another month; a correction numbered apart may share it.
TEST_F(DokumentyKsiegowe, TypedNumbers)
{
    auto& m = Modul(3, 1);
    m.SetKluczDokumentu(0);
    // The leading space is dropped before padding: the result has 13 spaces in front of "12", not
    // 14.
    Ustaw("NR_DOKUM", Variant(" 12"));
    EXPECT_EQ(Zapisz(), "");
    EXPECT_EQ(Tekst("SELECT NR_DOKUM FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?", {Variant(m.KluczDokumentu())}),
              "             12");
    // The same module starts another document after a successful save. The unpadded "12" must
    // still collide with the stored, padded one, and the refused insert is cancelled afterwards.
    m.SetKluczDokumentu(0);
    Ustaw("NR_DOKUM", Variant("12"));
    EXPECT_EQ(Zapisz(), K::NumerIstnieje);
    m.DokumentyAnuluj();
    // The module behind m is destroyed by this call, so m must not be used from here on.
    auto& kwiecien = Modul(4, 1);
    kwiecien.SetKluczDokumentu(0);
    Ustaw("NR_DOKUM", Variant("12"));
    EXPECT_EQ(Zapisz(), "");
    // Definition 3 is of kind FK, so its 12 does not clash with the FV 12 already stored in March.
    // It also numbers corrections apart, which lets the correction below take 12 once more.
    auto& k = Modul(3, 3);
    k.SetKluczDokumentu(0);
    Ustaw("NR_DOKUM", Variant("12"));
    EXPECT_EQ(Zapisz(), "");
    k.SetKluczDokumentu(0);
    Ustaw("NR_DOKUM", Variant("12"));
    Ustaw("VATKOREKTA", Variant("T"));
    EXPECT_EQ(Zapisz(), "");
}

// A number drawn for a save refused later stays with the header.
TEST_F(DokumentyKsiegowe, ADrawnNumberStaysAfterARefusal)
{
    // With 4 stored, the first save draws 5 and is then refused for the missing classification.
    // The second save must keep that 5 and not draw again.
    Dokument(900, 5, "F", "FW", 3, "4");
    auto& m = Modul(3, 5);
    m.SetKluczDokumentu(0);
    EXPECT_EQ(Zapisz(), K::BrakKlasyfikacji);
    EXPECT_EQ(H().FieldByName("NR_DOKUM").AsString(), Numer("5"));
    Ustaw("KLASYFIKACJA1", Variant(1));
    EXPECT_EQ(Zapisz(), "");
    EXPECT_EQ(Tekst("SELECT NR_DOKUM FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?", {Variant(m.KluczDokumentu())}),
              Numer("5"));
}

TEST_F(DokumentyKsiegowe, ReceiptAndPaymentNumbers)
{
    // The previous report of the definition ended at receipt 17 and payment 4.
    Dokument(900, 4, "K", "KP", 2, "1");
    Dokument(905, 4, "K", "KP", 3, "2");
    Dokument(910, 1, "F", "FV", 3, "1");
    // The numbers are stored as text and must be compared as numbers: 17 is higher than 9,
    // although "9" sorts after "17". Receipts (P) and payments (W) are counted separately.
    Exec("INSERT INTO DOKUMENTYKASYBANKU (KLUCZ, DOKUMENT, TYP, NUMER) VALUES (1, 900, 'P', '17')");
    Exec("INSERT INTO DOKUMENTYKASYBANKU (KLUCZ, DOKUMENT, TYP, NUMER) VALUES (2, 900, 'P', '9')");
    Exec("INSERT INTO DOKUMENTYKASYBANKU (KLUCZ, DOKUMENT, TYP, NUMER) VALUES (3, 900, 'W', '4')");
    auto& m = Modul(3, 4);
    // Report 905 has no entries yet, so it continues from report 900 of the same definition: 17 +
    // 1 for receipts and 4 + 1 for payments.
    EXPECT_EQ(m.NrKpKw(905, "P"), 18);
    EXPECT_EQ(m.NrKpKw(905, "W"), 5);
    // The first report of the year, and a definition numbering each report
    // apart, start at 1.
    EXPECT_EQ(m.NrKpKw(900, "X"), 1);
    // Whether numbers carry over is decided by the module's definition, not by that of the report
    // asked about. Definition 1 has no such parameter, so report 905 starts at 1, while report 900
    // still continues after its own 17.
    auto& bez = Modul(3, 1);
    EXPECT_EQ(bez.NrKpKw(905, "P"), 1);
    EXPECT_EQ(bez.NrKpKw(900, "P"), 18);
    EXPECT_EQ(bez.NrPozycjiWyciagu(900), 18);
    EXPECT_EQ(bez.NrPozycjiWyciagu(905), 1);
}

// Each rule runs as soon as a field is set, so the steps build on one another and their order is
// part of the test. Nothing is saved; the results are read straight from the open header.
TEST_F(DokumentyKsiegowe, FieldRules)
{
    auto& m = Modul(3, 7);
    m.SetKluczDokumentu(0);
    // The payment date from the term, counted from the issue date ("W").
    Ustaw("TERMIN_PLAT", Variant(14));
    // The document is issued on 10 March by default, and 14 days later is 24 March.
    EXPECT_EQ(FieldDate(H(), "DATA_PLAT"), D(kRok, 3, 24));
    // From the receipt date ("O") for a purchase.
    Ustaw("DATA_OTRZ", Variant::FromDateTime(D(kRok, 3, 12)));
    Ustaw("TYP_TER_PLAT", Variant("O"));
    // Changing the kind recomputes the date with the term already typed: 12 March plus 14 days is
    // 26 March.
    EXPECT_EQ(FieldDate(H(), "DATA_PLAT"), D(kRok, 3, 26));
    // The term from a typed payment date.
    Ustaw("DATA_PLAT", Variant::FromDateTime(D(kRok, 4, 1)));
    // The rule also works backwards, from the receipt date: from 12 March to 1 April there are 20
    // days.
    EXPECT_EQ(FieldInt(H(), "TERMIN_PLAT"), 20);
    // The VAT period of a purchase follows a receipt after the month.
    Ustaw("DATA_OTRZ", Variant::FromDateTime(D(kRok, 4, 2)));
    EXPECT_EQ(std::make_pair(FieldInt(H(), "VATROK"), FieldInt(H(), "VATMIESIAC")), std::make_pair(2026L, 4L));
    Ustaw("DATA_OTRZ", Variant::FromDateTime(D(kRok, 3, 2)));
    // The period is not stuck in April. With the receipt back in March it returns to the
    // registration month.
    EXPECT_EQ(std::make_pair(FieldInt(H(), "VATROK"), FieldInt(H(), "VATMIESIAC")), std::make_pair(2026L, 3L));
    m.DokumentyAnuluj();

    // A sales invoice counts the term from its issue date whatever the kind.
    auto& f = Modul(3, 1);
    f.SetKluczDokumentu(0);
    Ustaw("DATA_OTRZ", Variant::FromDateTime(D(kRok, 3, 12)));
    Ustaw("TYP_TER_PLAT", Variant("O"));
    Ustaw("TERMIN_PLAT", Variant(14));
    // Counting from the receipt on 12 March would give the 26th; the 24th shows that the issue
    // date of 10 March was used in spite of "O".
    EXPECT_EQ(FieldDate(H(), "DATA_PLAT"), D(kRok, 3, 24));
    // Its VAT period follows the sale date.
    Ustaw("DATA_SPRZ", Variant::FromDateTime(D(kRok, 2, 27)));
    EXPECT_EQ(std::make_pair(FieldInt(H(), "VATROK"), FieldInt(H(), "VATMIESIAC")), std::make_pair(2026L, 2L));
    // Firm, patient and the corrected document exclude one another.
    Ustaw("VATORYGKLUCZ", Variant(44));
    // The field written last wins. The patient clears the key of the corrected document, its typed
    // symbol clears the key again, and the firm clears both the patient and the symbol.
    Ustaw("PACJENT", Variant(3));
    EXPECT_TRUE(H().FieldByName("VATORYGKLUCZ").IsNull());
    Ustaw("VATORYGKLUCZ", Variant(44));
    Ustaw("VATORYGSYMBOL", Variant("FV 1/2025"));
    EXPECT_TRUE(H().FieldByName("VATORYGKLUCZ").IsNull());
    Ustaw("FIRMA", Variant(9));
    EXPECT_TRUE(H().FieldByName("PACJENT").IsNull());
    EXPECT_TRUE(H().FieldByName("VATORYGSYMBOL").IsNull());
}

// The split-payment mark at the year's threshold: below it none, at and
// above it "T"; a threshold of 0 never marks.
TEST_F(DokumentyKsiegowe, TheSplitPaymentMarkAtTheThreshold)
{
    struct Przypadek {
        const char* prog;
        double razem;
        std::string znak;
    };
    for (const Przypadek& p : {Przypadek{"15000.00", 14999.99, ""}, Przypadek{"15000.00", 15000.00, "T"},
                               Przypadek{"15000.00", 15000.01, "T"}, Przypadek{"0", 99999.00, ""}}) {
        TQelProgram program("DOZODOR", "Dozodor", 17.02, 17.02);
        // The threshold is kept per year, with the year as the prefix of the section name, so it
        // has to match the year the data object below is opened for.
        program.ProgramVariables().WriteAsString("2026:InneParametry", "SplitPayment", p.prog);
        TRoczneDaneFinansowe roczne(*system_, 0, kRok, &program);
        auto& m = Modul(3, 1, nullptr, &roczne);
        m.SetKluczDokumentu(0);
        Ustaw("RAZEM", Variant(p.razem));
        EXPECT_EQ(Zapisz(), "") << p.razem;
        EXPECT_EQ(Tekst("SELECT FRASPLITPAYMENT FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?", {Variant(m.KluczDokumentu())}),
                  p.znak)
            << p.prog << " " << p.razem;
        // The module holds a pointer to the year's data, which in turn was given the program, and
        // both are local to this pass. The module must go before they leave scope.
        modul_.reset();
    }
}

// A firm of related parties marks the document's JPK class once.
TEST_F(DokumentyKsiegowe, RelatedPartyFirmMarksTheJpkClass)
{
    Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, TP) VALUES (9, 'Powiązana', 'T')");
    Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, TP) VALUES (10, 'Obca', 'N')");
    struct Przypadek {
        int firma;
        std::string dane, klas;
    };
    // Firm 9 carries the mark and writes TP into an empty class; firm 10 does not and writes
    // nothing. In the third case MPP is already there and must stay, so the mark fills a gap and
    // does not overwrite.
    for (const Przypadek& p :
         {Przypadek{9, "", "TP"}, Przypadek{10, "", ""}, Przypadek{9, "[VAT]\nKlasJPK=MPP", "MPP"}}) {
        Modul(3, 1).SetKluczDokumentu(0);
        // DANE goes in before the firm, since the class is written at the moment FIRMA is set. In
        // the other order the typed DANE would replace the result.
        if (!p.dane.empty())
            Ustaw("DANE", Variant(p.dane));
        Ustaw("FIRMA", Variant(p.firma));
        EXPECT_EQ(TQelParamList(H().FieldByName("DANE").AsString()).ReadAsString("VAT", "KlasJPK"), p.klas);
        // The memo record shows the header's DANE.
        modul_->DokumentyKsiegoweMemo.Reload();
        EXPECT_EQ(modul_->DokumentyKsiegoweMemo.FieldByName("KlasJPK").AsString(), p.klas);
    }
}

// Opening a document opens its lines on the last one; a cash entry's mode
// shows that entry's lines and points at the next free number.
TEST_F(DokumentyKsiegowe, TheLinesOpenWithTheDocument)
{
    Dokument(900, 4, "K", "KP", 3, "1");
    // The lines alternate between two cash entries: 1 and 3 belong to entry 1, 2 and 4 to entry 2.
    for (const auto& [lp, kb] : {std::pair{1, 1}, std::pair{2, 2}, std::pair{3, 1}, std::pair{4, 2}})
        Exec("INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT, LP, DEDARERE) VALUES (?, 900, ?, ?)",
             {Variant(lp), Variant(lp), Variant(kb)});
    auto& m = Modul(3, 4);
    m.SetKluczDokumentu(900);
    // Reads LP of the lines the dataset shows at the moment of the call, so it follows the filter
    // in force. It leaves the cursor at the end.
    auto lp = [&] {
        std::vector<std::int64_t> r;
        for (m.PozDokumentowKsiegowych.First(); !m.PozDokumentowKsiegowych.Eof(); m.PozDokumentowKsiegowych.Next())
            r.push_back(FieldInt(m.PozDokumentowKsiegowych, "LP"));
        return r;
    };
    EXPECT_EQ(m.LpPozycji, 4);
    EXPECT_EQ(lp(), (std::vector<std::int64_t>{1, 2, 3, 4}));
    m.SetDedaRere(1);
    m.SetOtwarcieDlaKasyBanku(true);
    // The next free number counts over the whole document: 4 + 1 = 5, even though the highest line
    // shown for entry 1 is 3.
    EXPECT_EQ(m.LpPozycji, 5);
    EXPECT_EQ(lp(), (std::vector<std::int64_t>{1, 3}));
    // The mode stays on, so changing the entry alone must be enough to replace the lines shown.
    m.SetDedaRere(2);
    EXPECT_EQ(lp(), (std::vector<std::int64_t>{2, 4}));
}

TEST_F(DokumentyKsiegowe, DeletionRemovesTheLinesThenTheHeader)
{
    Dokument(900, 1, "F", "FV", 3, "1");
    Dokument(901, 1, "F", "FV", 3, "2");
    for (int i = 1; i <= 3; ++i)
        Exec("INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT, LP, LPDEFINICJI) VALUES (?, ?, ?, ?)",
             {Variant(i), Variant(i < 3 ? 900 : 901), Variant(i), Variant(i)});
    auto& m = Modul(3, 1);
    m.SetKluczDokumentu(900);
    m.PKUsun(true, {WarunekPozycji::Rodzaj::Pochodzenie, 2});
    EXPECT_EQ(Liczba("SELECT COUNT(*) FROM POZDOKUMENTOWKSIEGOWYCH"), 2);
    // The register entries go between the lines and the header.
    std::vector<std::string> kolejnosc;
    // The callback counts rows at the moment it is called, which is what makes the order visible:
    // the lines are already at 0 while the header still exists.
    m.UsunRejestr = [&] {
        kolejnosc.push_back("register: lines " +
                            std::to_string(Liczba("SELECT COUNT(*) FROM POZDOKUMENTOWKSIEGOWYCH WHERE DOKUMENT = 900")) +
                            ", header " +
                            std::to_string(Liczba("SELECT COUNT(*) FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = 900")));
    };
    m.ZamknijRejestr = [&] { kolejnosc.push_back("closed"); };
    m.DokumentyUsun();
    EXPECT_EQ(kolejnosc, (std::vector<std::string>{"register: lines 0, header 1", "closed"}));
    EXPECT_EQ(Liczba("SELECT COUNT(*) FROM POZDOKUMENTOWKSIEGOWYCH WHERE DOKUMENT = 900"), 0);
    EXPECT_EQ(Liczba("SELECT COUNT(*) FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = 900"), 0);
    EXPECT_EQ(Liczba("SELECT COUNT(*) FROM POZDOKUMENTOWKSIEGOWYCH WHERE DOKUMENT = 901"), 1);
    EXPECT_EQ(Liczba("SELECT COUNT(*) FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = 901"), 1);
    // A deleted document must not stay current: the key returns to 0 and the header dataset is
    // closed.
    EXPECT_EQ(m.KluczDokumentu(), 0);
    EXPECT_FALSE(H().Active());
}

// An interest note on a balance holding a line of the document stops the
// deletion when its last document is this one or a later one.
TEST_F(DokumentyKsiegowe, AnInterestNoteStopsTheDeletion)
{
    Dokument(900, 1, "F", "FV", 3, "1");
    Dokument(901, 1, "F", "FV", 3, "2");
    Exec("INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT, LP) VALUES (1, 900, 1)");
    Exec("INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT, LP) VALUES (2, 901, 1)");
    Exec("INSERT INTO POZYCJE_SALD (KLUCZ, SALDO, DOKUMENT) VALUES (1, 70, 900)");
    Exec("INSERT INTO POZYCJE_SALD (KLUCZ, SALDO, DOKUMENT) VALUES (2, 71, 901)");
    // Both notes end at document 900. For document 900 on balance 70 that is the document itself,
    // so its deletion is stopped; for 901 on balance 71 it is an earlier one, so that deletion
    // goes through.
    Exec("INSERT INTO POZYCJE_NOT_ODSETKOWYCH (KLUCZ, NOTA, SALDO, MAX_DOK) VALUES (1, 5, 70, 900)");
    Exec("INSERT INTO POZYCJE_NOT_ODSETKOWYCH (KLUCZ, NOTA, SALDO, MAX_DOK) VALUES (2, 5, 71, 900)");
    auto& m = Modul(3, 1);
    m.SetKluczDokumentu(900);
    std::string blad;
    try {
        m.DokumentyUsun();
    } catch (const std::exception& e) {
        blad = e.what();
    }
    EXPECT_EQ(blad, K::NotaOdsetkowa);
    EXPECT_EQ(Liczba("SELECT COUNT(*) FROM POZDOKUMENTOWKSIEGOWYCH WHERE DOKUMENT = 900"), 1);
    EXPECT_EQ(Liczba("SELECT COUNT(*) FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = 900"), 1);
    try {
        // The text from the first attempt is still in blad. If nothing were thrown here, the
        // comparison below would fail, because the added warning would be missing.
        m.PrzedUsunieciemPK(true);
    } catch (const std::exception& e) {
        blad = e.what();
    }
    EXPECT_EQ(blad, std::string(K::NotaOdsetkowa) + "\n\r\n\r" + K::NotaOstrzezenie);
    // The note's last document is before this one: the deletion goes.
    m.SetKluczDokumentu(901);
    m.DokumentyUsun();
    EXPECT_EQ(Liczba("SELECT COUNT(*) FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = 901"), 0);
    EXPECT_EQ(Liczba("SELECT COUNT(*) FROM POZDOKUMENTOWKSIEGOWYCH WHERE DOKUMENT = 901"), 0);
}

TEST_F(DokumentyKsiegowe, LinkedWarehouseDocumentsFollowTheInvoice)
{
    // This row is linked to no invoice and must stay as it is; its five empty fields open the
    // expected list.
    Exec("INSERT INTO OBROTYMAGAZYNU (KLUCZ, DO_FAKTURY) VALUES (1, NULL)");
    auto& m = Modul(3, 7);
    m.SetKluczDokumentu(0);
    // The invoice's key is drawn when the new document is opened, so a warehouse row can point at
    // it before the header is stored. Its firm 3 is later replaced by the invoice's 8.
    Exec("INSERT INTO OBROTYMAGAZYNU (KLUCZ, DO_FAKTURY, FIRMA) VALUES (2, ?, 3)", {Variant(m.KluczDokumentu())});
    Ustaw("SYMBOL", Variant("FZ 7/03"));
    // Five characters longer than what arrives in the warehouse document, where 40 are expected.
    Ustaw("OPIS", Variant(std::string(45, 'x')));
    Ustaw("UMOWA", Variant("U-1"));
    Ustaw("FIRMA", Variant(8));
    // Ends the test at a refusal, since without a saved invoice the rows read below would show
    // nothing useful.
    ASSERT_EQ(Zapisz(), "");
    TQelClientDataSet q;
    q.SetProvider(&system_->GeneralProvider());
    q.QuickExecSQL("SELECT * FROM OBROTYMAGAZYNU ORDER BY KLUCZ", {}, {});
    std::vector<std::string> w;
    for (q.First(); !q.Eof(); q.Next())
        for (const char* p : {"FAKTURA", "OPIS", "UMOWA", "DATA_WYST", "FIRMA"})
            w.push_back(q.FieldByName(p).IsNull() ? "-" : q.FieldByName(p).AsString());
    q.Close();
    EXPECT_EQ(w, (std::vector<std::string>{"-", "-", "-", "-", "-", "FZ 7/03", std::string(40, 'x'), "U-1",
                                           Variant::FromDateTime(D(kRok, 3, 10)).AsString(), "8"}));
}

// Two workstations saving new documents of one series at once, two
// receipts of one cash report and two cash reports of one definition and
// day.
TEST_F(DokumentyKsiegowe, TwoWorkstationsNeverShareANumber)
{
    // One workstation with its own connection, system, year's data and module, so two of them meet
    // in the database alone. The members are declared in the order they depend on each other: each
    // is built from those above it and destroyed before them.
    struct Stanowisko {
        std::unique_ptr<Connection> connection;
        std::unique_ptr<TdmSystem> system;
        std::unique_ptr<TRoczneDaneFinansowe> dane;
        std::unique_ptr<TdmDokumentyKsiegowe> modul;
        Stanowisko(std::unique_ptr<Connection> c, int definicja)
            : connection(std::move(c)),
              system(std::make_unique<TdmSystem>(*connection, [] { return static_cast<Transaction*>(nullptr); })),
              dane(std::make_unique<TRoczneDaneFinansowe>(*system, 0, kRok, nullptr))
        {
            KontekstDokumentowKsiegowych k;
            k.Today = [] { return EncodeDate(kRok, 3, 10); };
            modul = std::make_unique<TdmDokumentyKsiegowe>(*system, k);
            modul->UstawObiektyModulu(definicja, dane.get());
            modul->SetMiesiac(3);
        }
    };
    // Both workstations' work started at once; the refusals, "" for none.
    auto naraz = [](Stanowisko* st[2], const std::function<void(Stanowisko&)>& praca) {
        // Sized before the threads start, so each one writes its own element and no lock is
        // needed.
        std::vector<std::string> wyniki(2);
        // Holds each thread until the other has arrived, so the two pieces of work really overlap
        // and do not simply follow one another.
        std::latch start(2);
        std::vector<std::thread> watki;
        for (int i = 0; i < 2; ++i)
            watki.emplace_back([&, i] {
                start.arrive_and_wait();
                // An exception leaving a thread's function would end the whole program, so the
                // refusal is turned into text here.
                try {
                    praca(*st[i]);
                } catch (const std::exception& e) {
                    wyniki[static_cast<std::size_t>(i)] = e.what();
                }
            });
        for (auto& t : watki)
            t.join();
        // Which workstation gets through first is not determined, so the results are compared
        // without regard to order.
        return std::multiset<std::string>(wyniki.begin(), wyniki.end());
    };
    // The preparation runs on this thread, one workstation after the other; the two saves alone
    // run at the same time.
    auto razem = [&](Stanowisko* st[2], const std::function<void(Stanowisko&)>& przed) {
        for (int i = 0; i < 2; ++i)
            przed(*st[i]);
        return naraz(st, [](Stanowisko& s) { s.modul->DokumentyZapisz(); });
    };
    Stanowisko s1(db_->OpenAnother(), 1), s2(db_->OpenAnother(), 1);
    Stanowisko* st[2] = {&s1, &s2};
    for (int runda = 0; runda < 200; ++runda) {
        EXPECT_EQ(razem(st, [](Stanowisko& s) { s.modul->SetKluczDokumentu(0); }),
                  (std::multiset<std::string>{"", ""}))
            << runda;
    }
    // 200 rounds of two saves make 400 documents. 400 distinct numbers mean that none was given
    // twice, and a highest number of 400 on top of that means that none was skipped.
    EXPECT_EQ(Liczba("SELECT COUNT(DISTINCT NR_DOKUM) FROM DOKUMENTYKSIEGOWE WHERE TYP_DOKUM = 'FV'"), 400);
    EXPECT_EQ(Liczba("SELECT MAX(CAST(NR_DOKUM AS INTEGER)) FROM DOKUMENTYKSIEGOWE WHERE TYP_DOKUM = 'FV'"), 400);

    // Two receipts of one cash report numbered at once, each in its
    // saving transaction.
    Dokument(950, 4, "K", "KP", 3, "1");
    for (int runda = 0; runda < 200; ++runda) {
        EXPECT_EQ(naraz(st,
                        [](Stanowisko& s) {
                            // Reading the next number and storing the entry that uses it belong in
                            // one transaction. With a commit in between, the other workstation
                            // could read the same highest number before the entry exists.
                            s.system->RunTransaction([&] {
                                const std::int64_t nr = s.modul->NrKpKw(950, "P");
                                s.system->GeneralProvider().Execute(
                                    "INSERT INTO DOKUMENTYKASYBANKU (KLUCZ, DOKUMENT, TYP, NUMER) VALUES "
                                    "(NEXT VALUE FOR GEN_DOKUMENTYKSIEGOWE, 950, 'P', ?)",
                                    {Variant(std::to_string(nr))});
                            });
                        }),
                  (std::multiset<std::string>{"", ""}))
            << runda;
    }
    // Distinct numbers and rows must both be 400: the first shows that no number was repeated, the
    // second that no receipt was lost.
    EXPECT_EQ(Liczba("SELECT COUNT(DISTINCT NUMER) FROM DOKUMENTYKASYBANKU WHERE DOKUMENT = 950"), 400);
    EXPECT_EQ(Liczba("SELECT COUNT(*) FROM DOKUMENTYKASYBANKU WHERE DOKUMENT = 950"), 400);

    Stanowisko k1(db_->OpenAnother(), 4), k2(db_->OpenAnother(), 4);
    Stanowisko* kasy[2] = {&k1, &k2};
    for (int runda = 0; runda < 200; ++runda) {
        // The rounds walk through the 31 days of March and then start again, so each round uses a
        // day that has no cash report yet.
        const TDateTime dzien = EncodeDate(kRok, 3, 1) + runda % 31;
        // Before the days repeat, all cash reports are removed; otherwise both workstations would
        // be refused. The first round also removes report 950, left from the receipts above.
        if (runda % 31 == 0)
            Exec("DELETE FROM DOKUMENTYKSIEGOWE WHERE TYP = 'K'");
        // Here the two saves must not both succeed: one stores the day's report and the other is
        // refused, whichever it is.
        EXPECT_EQ(razem(kasy,
                        [&](Stanowisko& s) {
                            s.modul->SetKluczDokumentu(0);
                            s.modul->DokumentyKsiegowe.FieldByName("DATA_REJ").SetAsDateTime(dzien);
                        }),
                  (std::multiset<std::string>{"", K::DokumentZaDzien}))
            << runda;
        // The refused workstation still has its header in insert, and it is not known which one
        // that is, so both are cancelled before the next round.
        for (Stanowisko* s : kasy)
            s->modul->DokumentyAnuluj();
    }
}

namespace {

// Type code, length, precision and scale of the columns asked for.
std::vector<std::string> Kolumny(Connection& c, const std::vector<std::string>& nazwy)
{
    std::vector<std::string> r;
    // One query per name keeps the result in the order asked for, and a column that does not exist
    // leaves a readable entry in its place and does not shift the others.
    for (const std::string& n : nazwy) {
        const std::vector<std::string> w = qel::test::Rows(
            c, "SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, COALESCE(F.RDB$CHARACTER_LENGTH, 0), "
               "COALESCE(F.RDB$FIELD_PRECISION, 0), COALESCE(F.RDB$FIELD_SCALE, 0) FROM RDB$RELATION_FIELDS RF JOIN "
               "RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE RF.RDB$RELATION_NAME = "
               "'DOKUMENTYKSIEGOWE' AND RF.RDB$FIELD_NAME = '" + n + "'");
        r.push_back(w.empty() ? n + " missing" : w.front());
    }
    return r;
}

// The expected form of the header table, shared by the upgraded and the fresh database, so both
// ways of getting there are held to the same columns. An entry reads name, type code, length,
// precision and scale: "VATKOSZTOWY|8|0|9|-2" has a precision of 9 and two decimal places.
void OczekiwanaPostacNaglowka(Connection& c)
{
    EXPECT_EQ(Kolumny(c, {"NR_DOKUM", "VATKOSZTOWY", "WLT_KURS", "NETTO", "ZAPLATA", "DATA_PLAT", "TERMIN_PLAT",
                          "TYP_TER_PLAT", "WLT_KRAJ", "UE_OPIS_WAR_DOSTAWY", "RODZAJDOK", "KLASYFIKACJA", "ZBIORCZO",
                          "FRASPLITPAYMENT", "VATORYGDATA_WYST", "AUTOMATPK"}),
              (std::vector<std::string>{"NR_DOKUM|37|20|0|0", "VATKOSZTOWY|8|0|9|-2", "WLT_KURS|16|0|18|-4",
                                        "NETTO|16|0|18|-2", "ZAPLATA|16|0|18|-2", "DATA_PLAT|35|0|0|0",
                                        "TERMIN_PLAT|8|0|0|0", "TYP_TER_PLAT|37|1|0|0", "WLT_KRAJ|37|3|0|0",
                                        "UE_OPIS_WAR_DOSTAWY|37|100|0|0", "RODZAJDOK|37|15|0|0",
                                        "KLASYFIKACJA|37|250|0|0", "ZBIORCZO|37|40|0|0", "FRASPLITPAYMENT|37|1|0|0",
                                        "VATORYGDATA_WYST|35|0|0|0", "AUTOMATPK|8|0|0|0"}));
    // The order of columns in an index is compared as well. This one covers the fields that
    // separate number series: year, type, kind and month, followed by the number.
    EXPECT_EQ(qel::test::IndexColumns(c, "DOKUMENTYKSIEG_SERIA"),
              (std::vector<std::string>{"ROK", "TYP", "TYP_DOKUM", "MIESIAC", "NR_DOKUM", "PODMIOT_FINANSOWY"}));
    EXPECT_EQ(qel::test::IndexColumns(c, "DOKUMENTYKSIEG_DEFINICJA_DATA"),
              (std::vector<std::string>{"DEFINICJA", "DATA_REJ"}));
    EXPECT_EQ(qel::test::IndexColumns(c, "DOKUMENTYKSIEG_SZABLON_NFZ"),
              (std::vector<std::string>{"SZABLON_RACH_NFZ"}));
    EXPECT_EQ(qel::test::IndexColumns(c, "DOKUMENTYKSIEG_VATORYGKLUCZ"), (std::vector<std::string>{"VATORYGKLUCZ"}));
    EXPECT_EQ(qel::test::IndexColumns(c, "DOKUMENTYKSIEG_ORYGINAL"), (std::vector<std::string>{"ORYGINAL"}));
}

} // namespace

// An invoice header as the NFZ invoice generator writes it stays whole
// under the header's new columns.
TEST(NaglowekUpgrade, AnNfzInvoiceHeaderStaysUnderTheNewColumns)
{
    ConnectionOptions o;
    o.database = (std::filesystem::path(qel::test::PrivateTempDir()) / "naglowek.fdb").string();
    Connection c(o);
    // The folder holds the scripts that come before B17_71_72.sql, so the database can first be
    // built in the earlier form and given a row there.
    const std::filesystem::path folder = qel::test::ScriptsBefore("skrypty-naglowka", "B17_71_72.sql");
    CreateDatabaseWithScript(c, folder.string(), false);
    UpgradeDatabase(c, folder.string());
    qel::test::Exec(c, "INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, ROK, MIESIAC, VATROK, VATMIESIAC, TYP, TYP_DOKUM, "
                       "NR_DOKUM, RAZEM, UMOWA_NFZ, SZABLON_RACH_NFZ, TYP_RACH_NFZ, RODZAJDOK, VATORYGSYMBOL) "
                       "VALUES (7, 2026, 3, 2026, 3, 'S', 'FNFZ', '              4', 1234.56, 11, 21, 'POZ', "
                       "'FA', 'FNFZ/3/2026')");
    // The script is added after the row is stored, so the upgrade has to carry existing data over.
    // The result of 1 means that this script alone was applied and the earlier ones were not run
    // again.
    qel::test::AddScript(folder, "B17_71_72.sql");
    EXPECT_EQ(UpgradeDatabase(c, folder.string()), 1);
    // The values must come back exactly as inserted, including the padding of the number.
    // TERMIN_PLAT was not named in the insert and reads back as "-", so the upgrade puts no value
    // of its own into the old row.
    EXPECT_EQ(qel::test::Rows(c, "SELECT KLUCZ, TYP, TYP_DOKUM, NR_DOKUM, RAZEM, UMOWA_NFZ, SZABLON_RACH_NFZ, "
                                 "TYP_RACH_NFZ, RODZAJDOK, VATORYGSYMBOL, TERMIN_PLAT FROM DOKUMENTYKSIEGOWE"),
              (std::vector<std::string>{"7|S|FNFZ|              4|1234.56|11|21|POZ|FA|FNFZ/3/2026|-"}));
    OczekiwanaPostacNaglowka(c);
}

TEST(NaglowekUpgrade, AFreshDatabaseHasTheSameForm)
{
    TempDatabaseOptions options;
    options.schema = DbSchema::Main;
    TempDatabase db(DbTarget::Embedded, options);
    OczekiwanaPostacNaglowka(db.Db());
}
