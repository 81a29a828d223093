// The headless side of the accounting documents form template: the
// registers with the user's rights, the user states they give, the
// register resources as texts and as reservations of two workstations, the
// status description, the named form states, the corrections list, the
// duplicate-symbol count and the posting definition's check list, over a
// database made by the updater's scripts.
#include "QelCodePages.h"
#include "QelFirebird.h"
#include "QelSessions.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "SymboleDokumentow.h"
#include "SzablonDokumentowKsiegowych.h"
#include "OpisyDefinicji.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace qel;
using qel::test::DbSchema;
using qel::test::DbTarget;
using qel::test::TempDatabase;
using qel::test::TempDatabaseOptions;

namespace {

// The expected resource texts further down spell 2026 out, so this constant cannot change without
// them.
constexpr int kRok = 2026;

// ---- the form states

TEST(StanyFormyDokumentu, EachStateFollowsItsRule)
{
    // The empty snapshot is not all false: it is read-only in a month that is not open, which
    // makes TYLKODOODCZYTU and UZGADNIANIEOBROTOW true.
    MigawkaDokumentu pusta;
    // The complete map is compared, so a state added to or removed from StanyFormyDokumentu fails
    // here until this list follows.
    std::map<std::string, bool> oczekiwane{
        {"SEEKING", false},          {"JESTDEFINICJA", false},   {"JESTDOKUMENT", false},
        {"KOREKTA", false},          {"JESTXML", false},         {"JESTKORYGOWANYDOK", false},
        {"JESTKOREKTADODOKUMENTU", false}, {"JESTKOREKTAZWYKLA", false}, {"JESTKOREKTAVAT", false},
        {"JESTPOZYCJA", false},      {"AUTOMAT", false},         {"JESTPARAGON", false},
        {"PRZETWARZANIE", false},    {"BLOKADAREJESTRU", false}, {"TYLKODOODCZYTU", true},
        {"BLOKADAPOPRZEDNIEGO", false}, {"ZATWIERDZONY", false}, {"DOZATWIERDZENIA", false},
        {"MIESIACDOZAPISU", false},  {"UZGADNIANIEOBROTOW", true}, {"EDYCJADOKUMENTU", false},
        {"EDYCJAPOZYCJI", false},    {"EDYCJAZEWNETRZNA", false}, {"EDYCJAKSIEGOWA", false},
        {"EDIT", false},             {"NOWYDOKUMENT", false},    {"NOWAPOZYCJA", false},
        {"JESTTYPKONTRAHENTA", false}, {"JESTKONTRAHENT", false}, {"KONTOROZRACHUNKOWE", false}};
    EXPECT_EQ(StanyFormyDokumentu(pusta), oczekiwane);

    struct Przypadek {
        const char* opis;
        // A plain function pointer, so the lambdas below must not capture anything.
        void (*ustaw)(MigawkaDokumentu&);
        std::map<std::string, bool> zmiany;   // against the states of the empty snapshot
    };
    // Some fields raise more than one state. Editing a document or a line also raises
    // EDYCJAKSIEGOWA and EDIT, whereas editing in a subclass raises EDIT without EDYCJAKSIEGOWA. A
    // firm and a patient both lead to JESTKONTRAHENT. DOZATWIERDZENIA needs equal sides, and
    // besides that either a line or the setting that accepts empty documents.
    const Przypadek przypadki[] = {
        {"lookup visible", [](MigawkaDokumentu& m) { m.Seeking = true; }, {{"SEEKING", true}}},
        {"definition", [](MigawkaDokumentu& m) { m.Definicja = 3; }, {{"JESTDEFINICJA", true}}},
        {"document", [](MigawkaDokumentu& m) { m.BiezacyDokument = 9; }, {{"JESTDOKUMENT", true}}},
        {"correction", [](MigawkaDokumentu& m) { m.VatKorekta = "T"; }, {{"KOREKTA", true}}},
        {"XML sent", [](MigawkaDokumentu& m) { m.WyslanoXml = "T"; }, {{"JESTXML", true}}},
        {"corrects another", [](MigawkaDokumentu& m) { m.VatOrygKlucz = 4; }, {{"JESTKORYGOWANYDOK", true}}},
        {"corrected", [](MigawkaDokumentu& m) { m.OpisKorekty = "K/1"; }, {{"JESTKOREKTADODOKUMENTU", true}}},
        {"plain and VAT correction", [](MigawkaDokumentu& m) { m.KorektaZwykla = m.KorektaVat = true; },
         {{"JESTKOREKTAZWYKLA", true}, {"JESTKOREKTAVAT", true}}},
        // A balanced document with lines may be accepted.
        {"line", [](MigawkaDokumentu& m) { m.JestPozycja = true; },
         {{"JESTPOZYCJA", true}, {"DOZATWIERDZENIA", true}}},
        {"line of the definition", [](MigawkaDokumentu& m) { m.JestPozycja = true; m.LpDefinicji = 2; },
         {{"JESTPOZYCJA", true}, {"AUTOMAT", true}, {"DOZATWIERDZENIA", true}}},
        {"lines, sides differ",
         [](MigawkaDokumentu& m) {
             // A line alone would allow approval; 10.00 on one side against nothing on the other
             // takes it away.
             m.JestPozycja = true;
             m.Winien = Decimal::FromDouble(10.0, 2);
         },
         {{"JESTPOZYCJA", true}}},
        {"no lines, empty ones accepted", [](MigawkaDokumentu& m) { m.ZatwierdzaniePustych = true; },
         {{"DOZATWIERDZENIA", true}}},
        {"no lines, empty ones accepted, sides differ",
         [](MigawkaDokumentu& m) {
             // A difference of 0.01 is enough to refuse approval, even where empty documents are
             // accepted.
             m.ZatwierdzaniePustych = true;
             m.Ma = Decimal::FromDouble(0.01, 2);
         },
         {}},
        {"receipt", [](MigawkaDokumentu& m) { m.Paragon = 1; }, {{"JESTPARAGON", true}}},
        {"properties",
         [](MigawkaDokumentu& m) { m.Przetwarzanie = m.BlokadaRejestru = m.BlokadaPoprzedniego = true; },
         {{"PRZETWARZANIE", true}, {"BLOKADAREJESTRU", true}, {"BLOKADAPOPRZEDNIEGO", true}}},
        {"approved", [](MigawkaDokumentu& m) { m.Zatwierdzony = true; }, {{"ZATWIERDZONY", true}}},
        // Read-only in an open month: no reconciling; writable in an open one,
        // or a closed month read-only or not: reconciling.
        {"read-only, open month", [](MigawkaDokumentu& m) { m.MiesiacOtwarty = true; },
         {{"MIESIACDOZAPISU", true}, {"UZGADNIANIEOBROTOW", false}}},
        {"writable, open month", [](MigawkaDokumentu& m) { m.MiesiacOtwarty = true; m.TylkoDoOdczytu = false; },
         {{"MIESIACDOZAPISU", true}, {"TYLKODOODCZYTU", false}}},
        {"writable, closed month", [](MigawkaDokumentu& m) { m.TylkoDoOdczytu = false; },
         {{"TYLKODOODCZYTU", false}}},
        {"document in insert", [](MigawkaDokumentu& m) { m.EdycjaDokumentu = m.NowyDokument = true; },
         {{"EDYCJADOKUMENTU", true}, {"EDYCJAKSIEGOWA", true}, {"EDIT", true}, {"NOWYDOKUMENT", true}}},
        {"line in insert", [](MigawkaDokumentu& m) { m.EdycjaPozycji = m.NowaPozycja = true; },
         {{"EDYCJAPOZYCJI", true}, {"EDYCJAKSIEGOWA", true}, {"EDIT", true}, {"NOWAPOZYCJA", true}}},
        {"subclass editing", [](MigawkaDokumentu& m) { m.EdycjaZewnetrzna = true; },
         {{"EDYCJAZEWNETRZNA", true}, {"EDIT", true}}},
        {"subject type and firm", [](MigawkaDokumentu& m) { m.TypDotyczy = "K"; m.Firma = 5; },
         {{"JESTTYPKONTRAHENTA", true}, {"JESTKONTRAHENT", true}}},
        {"patient", [](MigawkaDokumentu& m) { m.Pacjent = 5; }, {{"JESTKONTRAHENT", true}}},
        {"settlement account",
         [](MigawkaDokumentu& m) {
             // KONTOROZRACHUNKOWE depends on the three fields together: a fitting subject type, a
             // subject and non-empty keys.
             m.PozTypDotyczy = "P";
             m.PozDotyczy = 1;
             m.PozKlucze = "12";
         },
         {{"KONTOROZRACHUNKOWE", true}}},
        {"settlement type without keys",
         [](MigawkaDokumentu& m) {
             // The keys stay empty here, so the state stays false although type and subject are
             // set.
             m.PozTypDotyczy = "C";
             m.PozDotyczy = 1;
         },
         {}},
        {"other subject type",
         [](MigawkaDokumentu& m) {
             // Same subject and keys as in the case that passes; the letter M alone makes the
             // difference.
             m.PozTypDotyczy = "M";
             m.PozDotyczy = 1;
             m.PozKlucze = "12";
         },
         {}},
    };
    for (const Przypadek& p : przypadki) {
        // A fresh snapshot and a fresh copy of the expected map for each case keep one case from
        // leaking into the next.
        MigawkaDokumentu m;
        p.ustaw(m);
        std::map<std::string, bool> o = oczekiwane;
        for (const auto& [stan, wartosc] : p.zmiany)
            o[stan] = wartosc;
        // Comparing the full map also catches a state that changed without being listed in zmiany.
        EXPECT_EQ(StanyFormyDokumentu(m), o) << p.opis;
    }
}

TEST(OpisStatusuDokumentu, BaseTextAndNotes)
{
    // The cases fill StanDoOpisu by position, so reordering its fields would silently change what
    // they mean.
    struct Przypadek {
        StanDoOpisu s;
        const char* tekst;
    };
    // The second flag makes the text read-only even though the first is false, and adds the note
    // on later documents. Notes follow the base text in a fixed order, separated by commas, as the
    // last case shows with three of them.
    const Przypadek przypadki[] = {
        {{true, false, false, false, 0, 0}, "Tylko do odczytu"},
        {{false, false, false, false, 0, 0}, "Do odczytu i zapisu"},
        {{true, false, true, false, 0, 0}, "Tylko do odczytu, zatwierdzony"},
        {{false, true, false, false, 0, 0}, "Tylko do odczytu, istnieją późniejsze dokumenty"},
        {{false, false, false, true, 3, 7},
         "Do odczytu i zapisu, wysłano XML, wydrukowano paragon, wydrukowano fakturę"},
    };
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(OpisStatusuDokumentu(p.s), p.tekst);
}

// ---- rights levels and user states

TEST(PrawaRejestru, LevelsByContainment)
{
    struct Przypadek {
        const char* wartosc;
        bool seek, edit, nowy;
    };
    // A higher level includes the lower ones: NEW passes all three questions, EDIT two, SEEK one.
    // A text that is none of the levels grants nothing, and NOT is there because it starts like
    // NEW.
    for (const Przypadek& p : {Przypadek{"SEEK", true, false, false}, Przypadek{"EDIT", true, true, false},
                               Przypadek{"NEW", true, true, true}, Przypadek{"", false, false, false},
                               Przypadek{"???", false, false, false}, Przypadek{"NOT", false, false, false}}) {
        EXPECT_EQ(PrawoCoNajmniej(p.wartosc, "SEEK"), p.seek) << p.wartosc;
        EXPECT_EQ(PrawoCoNajmniej(p.wartosc, "EDIT"), p.edit) << p.wartosc;
        EXPECT_EQ(PrawoCoNajmniej(p.wartosc, "NEW"), p.nowy) << p.wartosc;
    }
    // The PK states follow the first right, which stops at SEEK, and the DOD states follow the
    // third, which is NEW. The states without a prefix are all true here, so the stronger of the
    // two rights is enough for them. YES gives AKCEPTACJA.
    const std::map<std::string, bool> stany{
        {"SEEK", true},    {"EDIT", true},     {"NEW", true},     {"AKCEPTACJA", true}, {"PKSEEK", true},
        {"PKEDIT", false}, {"PKNEW", false},   {"DODSEEK", true}, {"DODEDIT", true},    {"DODNEW", true}};
    EXPECT_EQ(StanyUzytkownikaZPraw("SEEK", "YES", "NEW"), stany);
    // Without rights the states are still in the map, with the value false; none is left out.
    std::map<std::string, bool> brak = stany;
    for (auto& [stan, wartosc] : brak)
        wartosc = false;
    EXPECT_EQ(StanyUzytkownikaZPraw(kBrakPrawDoRejestru, kBrakPrawDoRejestru, kBrakPrawDoRejestru), brak);
}

// ---- resource texts

TEST(ZasobyRejestru, GoldenTexts)
{
    // boBz is kept apart from the request because the month part of the texts comes from it and
    // not from the month number.
    struct Przypadek {
        const char* opis;
        UstawieniaZasobow u;
        ZadanieZasobow z;
        std::string boBz;
        TekstyZasobow t;
    };
    // Kind and sub-kind are filled with bars to five characters and cut there: FV gives FV|||,
    // LONGKIND gives LONGK. The entity is filled to seven, so 42 becomes 42|||||, and a document
    // in a multi-access register to ten. Type T leaves its kind unpadded. A cash document is
    // closed with an asterisk instead. A multi-access register also carries the fifth value of the
    // request, 4, right after its name, and takes a month as shared (=0) but a document as
    // exclusive (=1).
    const Przypadek przypadki[] = {
        {"cash document 12", {"KASA", "K", 0, false}, {kRok, 3, "KR", "", 0, 12}, "03",
         {"PLANKONT.2026=0", "FINANSE.2026.03=0", "KASA.2026.03.K.KR|||.12*=1"}},
        {"cash document 123", {"KASA", "K", 0, false}, {kRok, 3, "KR", "", 0, 123}, "03",
         {"PLANKONT.2026=0", "FINANSE.2026.03=0", "KASA.2026.03.K.KR|||.123*=1"}},
        {"cash month without a document", {"KASA", "K", 0, false}, {kRok, 3, "KR", "", 0, 0}, "03",
         {"PLANKONT.2026=0", "FINANSE.2026.03=0", "KASA.2026.03"}},
        {"register month", {"FAKTURY", "F", 0, false}, {kRok, 3, "FV", "", 0, 0}, "03",
         {"PLANKONT.2026=0", "FINANSE.2026.03=0", "FAKTURY.2026.03.FV|||=1"}},
        {"multi-access register month", {"FAKTURY", "F", 0, true}, {kRok, 3, "FV", "KOR", 4, 0}, "03",
         {"PLANKONT.2026=0", "FINANSE.2026.03=0", "FAKTURY.4.2026.03.FV|||.KOR||=0"}},
        {"multi-access register document", {"FAKTURY", "F", 0, true}, {kRok, 3, "FV", "KOR", 4, 57}, "03",
         {"PLANKONT.2026=0", "FINANSE.2026.03=0", "FAKTURY.4.2026.03.FV|||.KOR||.57||||||||=1"}},
        {"type T kind unpadded", {"MAGAZYN", "T", 0, false}, {kRok, 12, "RW", "LONGKIND", 0, 0}, "",
         {"PLANKONT.2026=0", "FINANSE.2026.=0", "MAGAZYN.2026..RW.LONGK=1"}},
        {"entity prefix of 7", {"FAKTURY", "F", 1234567, false}, {kRok, 1, "FV", "", 0, 0}, "BO",
         {"PLANKONT.1234567.2026=0", "FINANSE.1234567.2026.BO=0", "FAKTURY.1234567.2026.BO.FV|||=1"}},
        {"short entity padded", {"KASA", "B", 42, false}, {kRok, 1, "WB", "", 0, 0}, "01",
         {"PLANKONT.42|||||.2026=0", "FINANSE.42|||||.2026.01=0", "KASA.42|||||.2026.01"}},
    };
    // The document passes through DokumentZasobu first, which turns it into 0 for registers that
    // are reserved by the month.
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(TekstyZasobowRejestru(p.u, p.z, p.boBz, DokumentZasobu(p.u, p.z.Dokument)), p.t) << p.opis;

    // Document 12 against 123 does not collide; a month against its documents does.
    const TekstyZasobow k12 = TekstyZasobowRejestru(przypadki[0].u, przypadki[0].z, "03", 12);
    const TekstyZasobow k123 = TekstyZasobowRejestru(przypadki[1].u, przypadki[1].z, "03", 123);
    // Two texts collide by name and by mode, so both are parsed before they are compared.
    auto koliduja = [](const std::string& a, const std::string& b) {
        const ResourceItem x = ParseResourceItem(a), y = ParseResourceItem(b);
        return ResourcesConflict(x.name, x.exclusive, y.name, y.exclusive);
    };
    // A name collides with a longer one that continues it, as the month does with its document in
    // the next check. The closing asterisk keeps 12 from being the beginning of 123.
    EXPECT_FALSE(koliduja(k12.Rejestr, k123.Rejestr));
    EXPECT_TRUE(koliduja(przypadki[3].t.Rejestr, "FAKTURY.2026.03.FV|||.12||||||||=1"));
    // The two FINANSE texts are identical, but both are shared (=0), so they can be held together.
    EXPECT_FALSE(koliduja(k12.Finanse, k123.Finanse));
    // The document part: cash, bank and multi-access registers only.
    EXPECT_EQ(DokumentZasobu({"X", "F", 0, false}, 5), 0);
    // Letter B keeps the document without multi-access, and letter F keeps it only with
    // multi-access.
    EXPECT_EQ(DokumentZasobu({"X", "B", 0, false}, 5), 5);
    EXPECT_EQ(DokumentZasobu({"X", "F", 0, true}, 5), 5);
}

// ---- over the database

int IdPolaczenia(Connection& c)
{
    // Firebird gives the number of the asking connection itself, so the query has to run on the
    // connection in question. RDB$DATABASE has a single row, which makes it fit for reading one
    // value.
    Transaction t(c, {TransactionMode::ReadOnly});
    return static_cast<int>(QueryValue(t, "SELECT CURRENT_CONNECTION FROM RDB$DATABASE").AsInteger());
}

// On top of a database and a registered system, this fixture replaces the user interaction with a
// scripted one, so that no test depends on a person answering.
class SzablonDokumentow : public ::testing::Test {
protected:
    void SetUp() override
    {
        TempDatabaseOptions options;
        options.schema = DbSchema::Main;
        db_ = std::make_unique<TempDatabase>(DbTarget::Embedded, options);
        system_ = std::make_unique<TdmSystem>(db_->Db(), [] { return nullptr; });
        SetDmSystem(system_.get());
        // The call hands back the interaction in force until now, which TearDown needs in order to
        // restore it.
        poprzednie_ = SetUserInteraction(std::make_shared<ScriptedInteraction>());
    }
    void TearDown() override
    {
        // Both settings are global to the program, so leaving them would carry this test's objects
        // over into the next one.
        SetUserInteraction(poprzednie_);
        SetDmSystem(nullptr);
    }
    void Exec(const std::string& sql, const std::vector<Variant>& params = {})
    {
        // The commit makes the change visible to other connections and to the transactions that
        // the tested functions open themselves.
        Transaction t(db_->Db());
        ExecuteSql(t, sql, params);
        t.Commit();
    }
    Variant Value(const std::string& sql, const std::vector<Variant>& params = {})
    {
        // A new transaction for each question, so the answer includes all that was committed
        // before it.
        Transaction t(db_->Db(), {TransactionMode::ReadOnly});
        return QueryValue(t, sql, params);
    }
    void Rejestr(int klucz, const char* typ, const char* rodzaj, const std::string& nazwa, int podmiot = 0)
    {
        // The name is stored in the DOS 852 code page, while the tests expect it back as ordinary
        // text, for example Sprzedaż. Unit 7 and sub-kind PL are fixed and reappear in the
        // expected rows.
        Exec("INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, RODZAJ, PODRODZAJ, NAZWA, ZAKLAD, "
             "PODMIOT_FINANSOWY) VALUES (?, ?, ?, ?, 'PL', ?, 7, ?)",
             {Variant(klucz), Variant(kRok), Variant(std::string(typ)), Variant(std::string(rodzaj)),
              Variant(TranslateDOS852(nazwa, true)), Variant(podmiot)});
    }
    void Prawo(int osoba, const char* zakladka, const std::string& prawo, const char* wartosc)
    {
        // The register is not a column of its own: its key is part of the name of the right, as in
        // REJESTR_10.
        Exec("INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, WARTOSC) "
             "VALUES (?, 'O', 'F', 0, ?, ?, ?)",
             {Variant(osoba), Variant(std::string(zakladka)), Variant(prawo), Variant(std::string(wartosc))});
    }
    // A document of a register, with its correction links.
    void Dokument(int klucz, const char* typ, const char* nr, int vatOryg = 0, int oryginal = 0)
    {
        // Month 3, register 10, subject type K and firm 5 are fixed, and the tests below query by
        // them. The symbol is written in lower case (fa/1) for the sake of the duplicate count.
        Exec("INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, ROK, MIESIAC, DEFINICJA, TYP, TYP_DOKUM, NR_DOKUM, ZAKLAD, "
             "VATORYGKLUCZ, ORYGINAL, TYPDOTYCZY, FIRMA, SYMBOL) VALUES (?, ?, 3, 10, ?, 'FV', ?, 0, ?, ?, 'K', 5, ?)",
             {Variant(klucz), Variant(kRok), Variant(std::string(typ)), Variant(std::string(nr)), Variant(vatOryg),
              Variant(oryginal), Variant(std::string("fa/") + nr)});
    }
    std::string Symbol(int klucz)
    {
        // Builds the expected line of the corrections list from the key alone, which works because
        // the tests give each document a number equal to its key.
        return "- " + SymbolDokumentuKsiegowego(0, 10, kRok, 3, 0, "F", "FV", std::to_string(klucz));
    }

    std::unique_ptr<TempDatabase> db_;
    std::unique_ptr<TdmSystem> system_;
    std::shared_ptr<UserInteraction> poprzednie_;
};

TEST_F(SzablonDokumentow, RegistersWithTheRightsOfEachKindOfUser)
{
    // Registers 10 and 11 belong to no financial entity, 12 belongs to entity 5, and 13 has
    // another type, so each filter has something to leave out.
    Rejestr(10, "F", "FV", "Sprzedaż");
    Rejestr(11, "F", "FK", "Korekty");
    Rejestr(12, "F", "FV", "Podmiotu", 5);
    Rejestr(13, "C", "KR", "Kasa");
    // User 3 holds a register right and acceptance on 10 but only an invoice right on 11, so a
    // right read from the wrong tab shows up in the wrong column. The SRODKI rows matter only when
    // a list of kinds is given.
    Prawo(3, "REJESTRY", "REJESTR_10", "EDIT");
    Prawo(3, "AKCEPTACJA", "AKCEPT_10", "YES");
    Prawo(3, "FAKTURY", "FAKTURY_11", "SEEK");
    Prawo(3, "REJESTRY", "REJESTR_12", "SEEK");
    Prawo(3, "SRODKI", "DEKRETACJA", "EDIT");
    Prawo(3, "SRODKI", "AKCEPTACJA", "YES");
    using D = DefinicjaZPrawami;
    struct Przypadek {
        const char* opis;
        WarunkiWykazuDefinicji w;
        std::vector<D> wykaz;
    };
    // The last three texts of a row are the register right, the acceptance and the invoice right.
    // An administrator gets NEW, YES, NEW without any stored row, but on type C even he gets empty
    // rights. With a list of kinds, register 11 takes EDIT and YES from the SRODKI rows; the kind
    // with a quote in it matches nothing and must not disturb the query. User 4 has no rights, yet
    // the registers are still listed.
    const Przypadek przypadki[] = {
        {"ordinary user",
         {0, "F", kRok, {}, 3, false},
         {D{11, 7, "FK", "PL", "Korekty", "", "", "SEEK"}, D{10, 7, "FV", "PL", "Sprzedaż", "EDIT", "YES", ""}}},
        {"administrator",
         {0, "F", kRok, {}, 3, true},
         {D{11, 7, "FK", "PL", "Korekty", "NEW", "YES", "NEW"}, D{10, 7, "FV", "PL", "Sprzedaż", "NEW", "YES", "NEW"}}},
        // A financial entity current: the rights rows are still read.
        {"financial entity", {5, "F", kRok, {}, 3, false}, {D{12, 7, "FV", "PL", "Podmiotu", "SEEK", "", ""}}},
        {"asset document kinds",
         {0, "F", kRok, {{"FK", "X'--"}}, 3, false},
         {D{11, 7, "FK", "PL", "Korekty", "EDIT", "YES", "NEW"}}},
        {"cash type without rights", {0, "C", kRok, {}, 3, true}, {D{13, 7, "KR", "PL", "Kasa", "", "", ""}}},
        {"another user", {0, "F", kRok, {}, 4, false},
         {D{11, 7, "FK", "PL", "Korekty", "", "", ""}, D{10, 7, "FV", "PL", "Sprzedaż", "", "", ""}}},
    };
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(WykazDefinicjiZPrawami(p.w), p.wykaz) << p.opis;
    // The letter's character code serves as the key (L is 76), which stays clear of the keys 10 to
    // 13. These types come back without rights as well, although the user is an administrator.
    for (const char* typ : {"L", "E", "M"}) {
        Rejestr(typ[0], typ, "XX", std::string("Rejestr ") + typ);
        EXPECT_EQ(WykazDefinicjiZPrawami({0, typ, kRok, {}, 3, true}),
                  (std::vector<D>{D{typ[0], 7, "XX", "PL", std::string("Rejestr ") + typ, "", "", ""}}))
            << typ;
    }
    // Any of the three rights is enough to enter the dictionary: register 11 is in it with nothing
    // but the invoice right SEEK.
    EXPECT_EQ(SlownikRejestrowZWykazu(przypadki[0].wykaz), "11=Korekty\n10=Sprzedaż\n");
    // Case 5 is the user without rights: his list has two registers, but the dictionary is empty.
    // The cases are picked by index, so a new one belongs at the end.
    EXPECT_EQ(SlownikRejestrowZWykazu(przypadki[5].wykaz), "");
}

TEST_F(SzablonDokumentow, TwoWorkstationsReserveRegisterMonthsAndDocuments)
{
    // The second workstation is a second connection to the same database, since reservations are
    // told apart by connection number.
    auto druga = db_->OpenAnother();
    const int id1 = IdPolaczenia(db_->Db()), id2 = IdPolaczenia(*druga);
    // Both sessions have rows before anything is reserved; the reservation later writes its
    // resource type into the row of its own connection.
    RegisterSession(db_->Db(), SessionRow{1, Now(), id1, "ADAM", "PC1", "DOZODOR", 0});
    RegisterSession(*druga, SessionRow{2, Now(), id2, "EWA", "PC2", "DOZODOR", 0});
    TRezerwacjaRejestru r1({&db_->Db(), 1, id1}), r2({druga.get(), 2, id2});
    TRezerwacjaRejestru::Kontekst faktury;
    faktury.TypZasobu = "U";
    faktury.Zasoby = {"FAKTURY", "F", 0, false};
    faktury.PrawaDoRejestru = "EDIT";
    // A single attempt, so a refusal comes back at once.
    faktury.Proby = 1;
    // Supplies the month part of the texts; the test uses March and April only.
    faktury.MiesiacBoBz = [](int m) { return m == 3 ? "03" : "04"; };
    const ZadanieZasobow marzec{kRok, 3, "FV", "", 0, 0};

    // A non-multi-access register month: the second workstation is refused.
    ASSERT_TRUE(r1.Rezerwuj(faktury, marzec));
    // PLANKONT and FINANSE are shared, so the refusal of the second workstation below comes from
    // the exclusive register text alone.
    EXPECT_EQ(r1.Teksty(), (TekstyZasobow{"PLANKONT.2026=0", "FINANSE.2026.03=0", "FAKTURY.2026.03.FV|||=1"}));
    EXPECT_EQ(Trim(Value("SELECT DZIALANIE FROM PRACUJACY WHERE IDPOLACZENIA = ?", {Variant(id1)}).AsString()),
              "U");
    EXPECT_FALSE(r2.Rezerwuj(faktury, marzec));
    // A refused request must leave nothing marked as held.
    EXPECT_FALSE(r2.Zarezerwowane());
    // The same six values ask the database no more: the reservation rows
    // taken away behind its back are not taken again.
    Exec("DELETE FROM ZASOBY WHERE IDPOLACZENIA = ?", {Variant(id1)});
    EXPECT_TRUE(r1.Rezerwuj(faktury, marzec));
    // Still no rows, which shows that the repeated request was answered from memory.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZASOBY WHERE IDPOLACZENIA = ?", {Variant(id1)}).AsInteger(), 0);
    // Another month renews it in one step, and frees March for the other.
    ASSERT_TRUE(r1.Rezerwuj(faktury, {kRok, 4, "FV", "", 0, 0}));
    // One row for each of the three texts, now with April in the two that carry a month.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZASOBY WHERE IDPOLACZENIA = ?", {Variant(id1)}).AsInteger(), 3);
    EXPECT_TRUE(r2.Rezerwuj(faktury, marzec));
    // Both sides let go, so that the next part starts from an empty table.
    r1.Zwolnij(faktury, 0);
    r2.Zwolnij(faktury, 0);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZASOBY").AsInteger(), 0);

    // Two cash documents of one month at once; the same one refused.
    TRezerwacjaRejestru::Kontekst kasa = faktury;
    // Letter K brings the document into the resource text, so two people can work in the same
    // month on different documents.
    kasa.Zasoby = {"KASA", "K", 0, false};
    EXPECT_TRUE(r1.Rezerwuj(kasa, {kRok, 3, "KR", "", 0, 12}));
    EXPECT_TRUE(r2.Rezerwuj(kasa, {kRok, 3, "KR", "", 0, 123}));
    // A new object remembers no earlier request and has to ask the database, where document 12 is
    // held by the first connection.
    TRezerwacjaRejestru r3({druga.get(), 2, id2});
    EXPECT_FALSE(r3.Rezerwuj(kasa, {kRok, 3, "KR", "", 0, 12}));
    r1.Zwolnij(kasa, 0);
    r2.Zwolnij(kasa, 0);

    // No EDIT right (but on types C, L and T), a closed month, no resource
    // type: refused, refused, granted without a row.
    TRezerwacjaRejestru::Kontekst bezPraw = faktury;
    bezPraw.PrawaDoRejestru = "SEEK";
    EXPECT_FALSE(r1.Rezerwuj(bezPraw, marzec));
    // The same SEEK right that was just refused is enough once the type is T.
    bezPraw.Zasoby.Typ = "T";
    EXPECT_TRUE(r1.Rezerwuj(bezPraw, marzec));
    r1.Zwolnij(bezPraw, 0);
    TRezerwacjaRejestru::Kontekst zamkniety = faktury;
    // The first argument is the month, and March is the one closed. The right is EDIT here, so the
    // month alone causes the refusal.
    zamkniety.MiesiacOtwarty = [](int m, int) { return m != 3; };
    EXPECT_FALSE(r1.Rezerwuj(zamkniety, marzec));
    TRezerwacjaRejestru::Kontekst bezTypu = faktury;
    // Without a resource type Rezerwuj returns true but reserves nothing, so a caller who needs to
    // know whether something is held must ask Zarezerwowane.
    bezTypu.TypZasobu.clear();
    EXPECT_TRUE(r1.Rezerwuj(bezTypu, marzec));
    EXPECT_FALSE(r1.Zarezerwowane());
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZASOBY").AsInteger(), 0);
    // The sessions are ended while their connections are still open; druga is local and is gone
    // before TearDown runs.
    UnregisterSession(*druga, id2);
    UnregisterSession(db_->Db(), id1);
}

TEST_F(SzablonDokumentow, CorrectionsListFollowsTheChainAndStopsOnACycle)
{
    Rejestr(10, "F", "FV", "Sprzedaż");
    // The fourth argument is the key of the corrected document: 3 corrects 2, 2 corrects 1, and 4
    // stands alone.
    Dokument(1, "F", "1");
    Dokument(2, "F", "2", 1);
    Dokument(3, "F", "3", 2);
    Dokument(4, "F", "4");
    // Line feed first, then carriage return: the order in which the function joins its lines.
    const std::string lf = "\n\r";
    // The chain is followed beyond direct corrections: 3 corrects 2 and not 1, yet it is listed
    // for 1.
    EXPECT_EQ(KorektyDokumentu(1, "F", 0), "KOREKTY DOKUMENTU" + lf + Symbol(2) + lf + Symbol(3));
    // Without corrections the heading is left out too.
    EXPECT_EQ(KorektyDokumentu(4, "F", 0), "");
    // 5 corrects 6, 6 corrects 5: the list ends where it came back.
    Dokument(5, "F", "5", 6);
    Dokument(6, "F", "6", 5);
    EXPECT_EQ(KorektyDokumentu(5, "F", 0), "KOREKTY DOKUMENTU" + lf + Symbol(6));
    // All six documents have source 0, and the answer is 1, the lowest of their keys.
    EXPECT_EQ(KluczDokumentuWgOryginalu(10, kRok, 3, 0), 1);
    // All documents are of month 3, so April finds none and the result is 0.
    EXPECT_EQ(KluczDokumentuWgOryginalu(10, kRok, 4, 0), 0);
}

TEST_F(SzablonDokumentow, DuplicateSymbolCountedInUpperCaseBound)
{
    Rejestr(10, "F", "FV", "Sprzedaż");
    Dokument(1, "F", "1");
    Dokument(2, "F", "2");
    // The third argument is the document being checked, which does not count as its own duplicate.
    // With key 9 document 1 is found, and FA/1 equals the stored fa/1 because case is ignored.
    EXPECT_EQ(DokumentyOSymbolu(0, kRok, 9, "K", 5, "FA/1"), 1);
    // The same symbol, asked from document 1 itself, counts 0.
    EXPECT_EQ(DokumentyOSymbolu(0, kRok, 1, "K", 5, "fa/1"), 0);
    // The same symbol with another firm is no duplicate.
    EXPECT_EQ(DokumentyOSymbolu(0, kRok, 9, "K", 6, "fa/1"), 0);
    // The quotes are part of the value being searched for; no document has such a symbol, so the
    // count stays 0.
    EXPECT_EQ(DokumentyOSymbolu(0, kRok, 9, "K", 5, "x' OR ''='"), 0);
}

TEST(SkladnikiDefinicji, CheckListAndItsMarks)
{
    TOpisDefDokksiegowego opis;
    for (const char* ident : {"NETTO", "VAT", "BRUTTO"}) {
        auto s = std::make_unique<TOpisPozDefDokksiegowego>();
        s->Ident = ident;
        s->Strona = "Wn";
        // The template ends with the first letter of the identifier, giving 7N, 7V and 7B, so the
        // three components can be told apart in the list.
        s->Szablon = std::string("7") + ident[0];
        // VAT is the one component left unmarked, which puts a gap in the middle of the marks.
        s->DoKsiegowania = std::string(ident) != "VAT";
        // The definition takes over ownership of the component, so s must not be used after this.
        opis.Skladniki.push_back(std::move(s));
    }
    // An entry is identified by its position from 0 between bars, not by its identifier, so the
    // marks hold good only while the order of Skladniki stays the same.
    const ListaSkladnikowDefinicji l = SkladnikiDefinicji(opis, nullptr);
    EXPECT_EQ(l.Pozycje, (std::vector<std::string>{"|0|=NETTO : Wn 7N", "|1|=VAT : Wn 7V", "|2|=BRUTTO : Wn 7B"}));
    EXPECT_EQ(l.Zaznaczone, "|0|;|2|");
    // The given marks replace the old ones: component 1 is switched on, and 0 and 2, marked until
    // now, are switched off.
    ZaznaczSkladnikiDefinicji(opis, "|1|");
    EXPECT_EQ((std::vector<bool>{opis.Skladniki[0]->DoKsiegowania, opis.Skladniki[1]->DoKsiegowania,
                                 opis.Skladniki[2]->DoKsiegowania}),
              (std::vector<bool>{false, true, false}));
}

} // namespace
