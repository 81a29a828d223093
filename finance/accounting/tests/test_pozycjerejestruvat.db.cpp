// Working on one VAT register item over a database made by the updater's
// scripts: its posting by a correction document's definition (the
// conditions of the definition items, the amount codes, the percentage
// shares, the subjects and the auxiliary-record apportionment) and its
// re-posting to later months or years with the dialog's checks.
#include "OpisyDefinicji.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelFirebird.h"
#include "QelUserInteraction.h"
#include "RoczneDaneFinansowe.h"
#include "dDokumentyKsiegowe.h"
#include "dRejestryVAT.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"
#include "support/SchemaCatalogue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace qel;
using qel::test::DbSchema;
using qel::test::DbTarget;
using qel::test::TempDatabase;
using qel::test::TempDatabaseOptions;
namespace K = qel::KomunikatyPrzeksiegowaniaVat;

namespace {

// The SQL texts in SetUp write 2026 out as a literal, so a change here has to be made there too,
// or the definitions and documents fall outside the year the modules work in.
constexpr int kRok = 2026;
// The parse result is dereferenced unchecked, so the text has to be a valid decimal literal.
Decimal Z(const char* t) { return *Decimal::Parse(t); }

// One item of the correction document's definition.
struct Pozycja {
    // The defaults describe an item that sets no condition and books the whole net amount. The
    // tests fill in single fields by designated initializers, which must follow the declaration
    // order, so moving a field here can stop them compiling.
    const char* operacja = "Ksg";
    const char* kwota = "N_";
    const char* typVatu = "";
    const char* typRejestru = "";
    const char* dzialanie = "";
    // Matched against the definition key of the original document: 1 fits the fixture's purchase,
    // 2 does not, and 0 sets no condition.
    std::int64_t rejestr = 0;
    const char* dotyczyVat = "";
    const char* dlaUrzedu = "";
    const char* wiersz = "";
    const char* typDotyczy = "";
    // Zero leaves the subject to be taken from the original document, while another number is used
    // as given: "M" with 0 gives unit M3, "M" with 7 gives M7.
    std::int64_t dotyczy = 0;
    // Zero means no sharing: the item books its base whole and takes no part in a split.
    double procent = 0;
    const char* znak = "";
    // Identifier of the auxiliary record whose quantities per unit become the weights of the
    // lines; used with the operations KEM and KER.
    const char* ewidencja = "";
};

// Each test gets a fresh database holding one purchase (800, definition 1), one correction
// document (900, definition 5) and register 50 with a single item. The original module supplies
// the purchase's data, while the correction module holds the open register and does the posting.
class PozycjeRejestruVat : public ::testing::Test {
protected:
    void SetUp() override
    {
        TempDatabaseOptions options;
        options.schema = DbSchema::Main;
        db_ = std::make_unique<TempDatabase>(DbTarget::Embedded, options);
        system_ = std::make_unique<TdmSystem>(db_->Db(), [] { return nullptr; });
        // A global pointer without ownership: system_ has to stay alive until TearDown clears it.
        SetDmSystem(system_.get());
        odpowiedzi_ = std::make_shared<ScriptedInteraction>();
        // The earlier interaction object is kept so that TearDown can put it back and the scripted
        // one does not leak into other tests.
        poprzednie_ = SetUserInteraction(odpowiedzi_);
        // Every statement is committed separately, so a later one can refer to rows of an earlier
        // one. The item's amounts agree with each other: 100.01 net + 23.00 VAT = 123.01 gross,
        // with 3.00 of the VAT going to costs. The sequence is moved to 100 to keep generated item
        // keys away from the hand-written key 1, by which the tests find the original item.
        for (const char* sql : {
                 "INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, RODZAJ, NAZWA) VALUES (1, 2026, 'Z', 'FZ', "
                 "'Zakupy')",
                 "INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, RODZAJ, NAZWA) VALUES (5, 2026, 'P', 'KV', "
                 "'Korekty VAT')",
                 // The purchase of firm 5 for unit 3, with classification 2 of the first dictionary.
                 "INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, DEFINICJA, ROK, MIESIAC, TYP, TYP_DOKUM, NR_DOKUM, "
                 "TYPDOTYCZY, FIRMA, ZAKLAD, KLASYFIKACJA1, DATA_REJ, DATA_WYST, DATA_SPRZ, DATA_OTRZ, DATA_PLAT, "
                 "WINIEN, MA, SYMBOL) VALUES (800, 1, 2026, 3, 'Z', 'FZ', '1', 'K', 5, 3, 2, '2026-03-05', "
                 "'2026-03-05', '2026-03-05', '2026-03-05', '2026-03-05', 0, 0, 'FZ/1')",
                 // The correction document of March.
                 "INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, DEFINICJA, ROK, MIESIAC, TYP, TYP_DOKUM, NR_DOKUM, "
                 "DATA_REJ, DATA_WYST, DATA_SPRZ, DATA_OTRZ, DATA_PLAT, WINIEN, MA, SYMBOL) VALUES (900, 5, 2026, "
                 "3, 'P', 'KV', '1', '2026-03-31', '2026-03-31', '2026-03-31', '2026-03-31', '2026-03-31', 0, 0, "
                 "'KV/1')",
                 "INSERT INTO REJESTRYVAT (KLUCZ, DOKUMENT, WERSJA, ROK, MIESIAC, DZIALANIE) VALUES (50, 800, 0, "
                 "2026, 3, 0)",
                 "INSERT INTO POZYCJEREJESTRUVAT (KLUCZ, REJESTR, LP, VATROK, VATMIESIAC, ROKVAT, TYPVAT, VATTYP, "
                 "DLAURZEDU, WIERSZVAT7, NETTO, VAT, VAT_KOSZTY, BRUTTO) VALUES (1, 50, 1, 2026, 3, 2026, 'A', 'O', "
                 "'ZK', '40', 100.01, 23.00, 3.00, 123.01)",
                 "INSERT INTO DEFEWIDENCJIPOMOCNICZEJ (IDENT, NAZWA, TYP) VALUES ('ZERO', 'Puste', 'M')",
                 "INSERT INTO EWIDENCJAPOMOCNICZA (KLUCZ, IDENT, ZAKLAD, ROK, MIESIAC, ILOSC) "
                 "VALUES (1, 'ZERO', 3, 2026, 3, 0)",
                 "INSERT INTO DEFEWIDENCJIPOMOCNICZEJ (IDENT, NAZWA, TYP) VALUES ('ZATR', 'Zatrudnienie', 'M')",
                 "INSERT INTO EWIDENCJAPOMOCNICZA (KLUCZ, IDENT, ZAKLAD, ROK, MIESIAC, ILOSC) "
                 "VALUES (2, 'ZATR', 3, 2026, 3, 2)",
                 "INSERT INTO EWIDENCJAPOMOCNICZA (KLUCZ, IDENT, ZAKLAD, ROK, MIESIAC, ILOSC) "
                 "VALUES (3, 'ZATR', 4, 2026, 3, -1)",
                 "INSERT INTO EWIDENCJAPOMOCNICZA (KLUCZ, IDENT, ZAKLAD, ROK, MIESIAC, ILOSC) "
                 "VALUES (4, 'ZATR', 5, 2026, 3, 0)",
                 "ALTER SEQUENCE GEN_POZYCJEREJESTRUVAT RESTART WITH 100",
             })
            Exec(sql);
        // Created after the inserts, so that anything it reads from the database already finds the
        // definitions and documents.
        roczne_ = std::make_unique<TRoczneDaneFinansowe>(*system_, 0, kRok, nullptr);
    }
    // The modules go first because they were given raw pointers to the yearly data and, for the
    // correction, to def_. The global system pointer is cleared last, while system_ still exists;
    // the remaining members are released by their destructors.
    void TearDown() override
    {
        korekta_.reset();
        oryginal_.reset();
        roczne_.reset();
        SetUserInteraction(poprzednie_);
        SetDmSystem(nullptr);
    }
    // Runs one statement in its own transaction and commits it at once, so that the modules and
    // the checking queries see the change. A database error propagates and fails the test.
    void Exec(const std::string& sql, const std::vector<Variant>& params = {})
    {
        Transaction t(db_->Db());
        ExecuteSql(t, sql, params);
        t.Commit();
    }
    // Each row comes back as one string with its fields joined by "|", which is the form of the
    // expected texts in the re-posting tests.
    std::vector<std::string> Wiersze(const std::string& sql) { return qel::test::Rows(db_->Db(), sql); }
    // Builds a module for one document of March. With opis given, the module works on that
    // in-memory definition and definicja is ignored; with a null opis the definition is chosen by
    // its key. The module keeps using the objects passed by pointer, so they have to outlive it.
    std::unique_ptr<TdmDokumentyKsiegowe> Modul(std::int64_t dokument, const TOpisDefDokksiegowego* opis,
                                                std::int64_t definicja)
    {
        KontekstDokumentowKsiegowych k;
        k.DateFormat = "dd.mm.yyyy";
        // A fixed date keeps the results independent of the day on which the tests run.
        k.Today = [] { return EncodeDate(kRok, 3, 31); };
        auto m = std::make_unique<TdmDokumentyKsiegowe>(*system_, k);
        if (opis)
            m->UstawObiektyModulu(opis, roczne_.get());
        else
            m->UstawObiektyModulu(definicja, roczne_.get());
        m->SetMiesiac(3);
        m->SetKluczDokumentu(dokument);
        return m;
    }
    // The correction definition of these items, the two modules, and the
    // register opened on its first item.
    void Przygotuj(const std::vector<Pozycja>& pozycje)
    {
        // The old module points to the old definition, so it has to be released before def_ is
        // replaced on the next line.
        korekta_.reset();
        def_ = std::make_unique<TOpisDefDokksiegowego>();
        def_->Klucz = 5;
        def_->Rok = kRok;
        def_->Typ = "P";
        int lp = 0;
        for (const Pozycja& p : pozycje) {
            auto l = std::make_unique<TOpisPozDefDokksiegowego>();
            l->Definicja = 5;
            l->Lp = ++lp;
            l->Operacja = p.operacja;
            // The account key carries the item's number, which lets an expected line show which
            // item made it: item 1 gets ";000011;", item 10 gets ";000020;".
            l->Klucze = ";0000" + std::to_string(10 + lp) + ";";
            l->TypKwoty = p.kwota;
            l->TypVatu = p.typVatu;
            l->TypRejestruVat = p.typRejestru;
            l->DzialanieRejestruVat = p.dzialanie;
            l->RejestrVat = p.rejestr;
            l->DotyczyVat = p.dotyczyVat;
            l->DlaUrzedu = p.dlaUrzedu;
            l->WierszVat7 = p.wiersz;
            l->TypDotyczy = p.typDotyczy;
            l->Dotyczy = p.dotyczy;
            l->Procent = p.procent;
            l->Znak = p.znak;
            l->Ewidencja = p.ewidencja;
            // A plain back pointer to the owner; it stays valid because the items are owned by
            // def_ and are destroyed with it.
            l->OpisDefDokksiegowego = def_.get();
            // Moving the unique_ptr does not move the item itself, so its address stays the same.
            // Ksiegowania relies on this when it matches booking data to items by pointer.
            def_->Skladniki.push_back(std::move(l));
        }
        korekta_ = Modul(900, def_.get(), 0);
        // The purchase does not change between cases, so its module is made once per test and
        // reused, whereas the correction module is rebuilt on every call.
        if (!oryginal_)
            oryginal_ = Modul(800, nullptr, 1);
        // The register is opened afresh here, so a test has to change the item in the database
        // before it calls Przygotuj.
        korekta_->RejestryVAT().RejestryVatOtworz(50);
    }
    // Posts the current item inside a write transaction and turns an exception into its message.
    // An empty result stands for success, which lets the tests compare it with "" and print the
    // error when they fail.
    std::string Dekretuj()
    {
        try {
            system_->RunTransaction([&] { korekta_->RejestryVAT().DekretujPozycjeRejestru(*oryginal_); });
        } catch (const std::exception& e) {
            return e.what();
        }
        return {};
    }
    // Each definition item: "-" when it booked nothing, else its booking
    // data's amount and its lines "kind subject keys classification weight amount".
    std::vector<std::string> Ksiegowania()
    {
        // The result has one entry per definition item, in the definition's order, so its
        // positions match the list given to Przygotuj even when some items book nothing.
        std::vector<std::string> w;
        for (const auto& l : def_->Skladniki) {
            const TDaneDoKsiegowania* dane = nullptr;
            // Booking data are found by the address of their definition item, not by position,
            // because skipped items have no entry in DoKsiegowania.
            for (const auto& d : def_->DoKsiegowania)
                if (d->OpisPozDefDokksiegowego == l.get())
                    dane = d.get();
            if (!dane) {
                w.push_back("-");
                continue;
            }
            // The amount before the colon belongs to the booking data as a whole and the lines
            // follow it. "100.01:" alone therefore means booking data without lines, which differs
            // from "-", where there are no booking data.
            std::string s = dane->Kwota.ToString() + ":";
            // With no subject the kind is empty and the number 0, so a plain line reads " 0
            // ;000011; 2 1.00 100.01;". Weight and amount are brought to two places, so the texts
            // do not depend on the scale kept inside.
            for (const auto& p : dane->Pozycje)
                s += " " + p->TypDotyczy + std::to_string(p->Dotyczy) + " " + p->Klucze + " " +
                     std::to_string(p->Klasyfikacja1) + " " + p->Wspolczynnik.Rescaled(2).ToString() + " " +
                     p->Kwota.Rescaled(2).ToString() + ";";
            w.push_back(s);
        }
        return w;
    }
    std::vector<std::string> PozycjeBazy()
    {
        // The key is left out because appended items get generated ones; ordering by LP makes the
        // rows comparable as a list.
        return Wiersze("SELECT LP, VATROK, VATMIESIAC, ROKVAT, TYPVAT, VATTYP, DLAURZEDU, WIERSZVAT7, NETTO, VAT, "
                       "VAT_KOSZTY, BRUTTO FROM POZYCJEREJESTRUVAT WHERE REJESTR = 50 ORDER BY LP");
    }
    // The argument is the SET part of an UPDATE. Columns it does not name keep their values,
    // including those set by an earlier case of the same test.
    void UstawPozycje(const std::string& wartosci) { Exec("UPDATE POZYCJEREJESTRUVAT SET " + wartosci + " WHERE KLUCZ = 1"); }

    // Members are destroyed in reverse order, so the modules go before the definition and the
    // system before the database it was built on. Keep this order when adding members.
    std::unique_ptr<TempDatabase> db_;
    std::unique_ptr<TdmSystem> system_;
    std::shared_ptr<ScriptedInteraction> odpowiedzi_;
    std::shared_ptr<UserInteraction> poprzednie_;
    std::unique_ptr<TRoczneDaneFinansowe> roczne_;
    std::unique_ptr<TOpisDefDokksiegowego> def_;
    std::unique_ptr<TdmDokumentyKsiegowe> korekta_, oryginal_;
};

// Each condition of a definition item against the item of March (version
// action 0, the purchase of definition 1 made for a firm).
TEST_F(PozycjeRejestruVat, DefinitionItemsAreChosenByTheirConditions)
{
    // The full net amount, no subject, the key of item 1, classification 2 taken over from the
    // purchase, and weight 1.00.
    const std::string tak = "100.01: 0 ;000011; 2 1.00 100.01;";
    struct Przypadek {
        const char* opis;
        // Written to the item as its VAT month and compared with month 3 of the documents: 2
        // counts as earlier ("-"), 3 as the same ("0") and 4 as later ("+").
        int miesiacVat;
        Pozycja pozycja;
        bool ksieguje;
    };
    // Each case sets at most one condition, so a wrong result points to that condition alone. An
    // unknown code is expected to match nothing rather than to be ignored.
    const std::vector<Przypadek> przypadki = {
        {"no condition", 3, {}, true},
        {"VAT of the same month", 3, {.typVatu = "0"}, true},
        {"VAT of an earlier month", 3, {.typVatu = "-"}, false},
        {"VAT of a later month", 3, {.typVatu = "+"}, false},
        {"an earlier VAT month", 2, {.typVatu = "-"}, true},
        {"an earlier VAT month, same required", 2, {.typVatu = "0"}, false},
        {"a later VAT month", 4, {.typVatu = "+"}, true},
        {"an unknown VAT month code", 3, {.typVatu = "x"}, false},
        {"register of purchases", 3, {.typRejestru = "Z"}, true},
        {"register of sales", 3, {.typRejestru = "F"}, false},
        {"version action 0", 3, {.dzialanie = "0"}, true},
        {"version action 1", 3, {.dzialanie = "1"}, false},
        {"an unknown version action", 3, {.dzialanie = "2"}, false},
        {"the purchase's definition", 3, {.rejestr = 1}, true},
        {"another definition", 3, {.rejestr = 2}, false},
        {"settlement kind O", 3, {.dotyczyVat = "O"}, true},
        {"settlement kind P", 3, {.dotyczyVat = "P"}, false},
        {"tax-office code ZK", 3, {.dlaUrzedu = "ZK"}, true},
        {"tax-office code SK", 3, {.dlaUrzedu = "SK"}, false},
        {"return line 40", 3, {.wiersz = "40"}, true},
        {"return line 41", 3, {.wiersz = "41"}, false},
        {"a patient's document required", 3, {.typDotyczy = "C"}, false},
    };
    for (const Przypadek& p : przypadki) {
        UstawPozycje("VATMIESIAC = " + std::to_string(p.miesiacVat));
        Przygotuj({p.pozycja});
        // An item whose condition fails is skipped silently: the posting still ends without an
        // error and only the booking is absent.
        EXPECT_EQ(Dekretuj(), "") << p.opis;
        EXPECT_EQ(Ksiegowania(), std::vector<std::string>{p.ksieguje ? tak : "-"}) << p.opis;
    }
    // The booking data carry the correction's symbol and the text.
    Przygotuj({{}});
    ASSERT_EQ(Dekretuj(), "");
    // An ASSERT, because the next line reads element 0, which would be undefined behaviour on an
    // empty list.
    ASSERT_EQ(def_->DoKsiegowania.size(), 1u);
    EXPECT_EQ(def_->DoKsiegowania[0]->Symbol + "|" + def_->DoKsiegowania[0]->Opis, "KV/1|Dekretacja korekt VAT");
}

// The amount codes over gross 123.01, net 100.01, VAT 23.00 of which 3.00
// to costs, at rate A; a zero amount books nothing.
TEST_F(PozycjeRejestruVat, TheAmountCodeChoosesTheAmount)
{
    // VO_ is the VAT without the part going to costs, 23.00 - 3.00 = 20.00. A rate letter after N
    // or V limits the amount to that rate, so at rate A the codes NA and VA give the full amounts
    // while NB and VB come to nothing. The unknown code X books nothing either.
    Przygotuj({{.kwota = "B_"}, {.kwota = "N_"}, {.kwota = "V_"}, {.kwota = "VK_"}, {.kwota = "VO_"},
               {.kwota = "NA"}, {.kwota = "NB"}, {.kwota = "VA"}, {.kwota = "VB"}, {.kwota = "X"}});
    ASSERT_EQ(Dekretuj(), "");
    EXPECT_EQ(Ksiegowania(), (std::vector<std::string>{
                                 "123.01: 0 ;000011; 2 1.00 123.01;", "100.01: 0 ;000012; 2 1.00 100.01;",
                                 "23.00: 0 ;000013; 2 1.00 23.00;", "3.00: 0 ;000014; 2 1.00 3.00;",
                                 "20.00: 0 ;000015; 2 1.00 20.00;", "100.01: 0 ;000016; 2 1.00 100.01;", "-",
                                 "23.00: 0 ;000018; 2 1.00 23.00;", "-", "-"}));
}

// Percentages share a base out, the item reaching 100 % taking the rest; a
// new base starts a new split; the sign mark turns the amount.
TEST_F(PozycjeRejestruVat, PercentagesShareTheAmountOutWithoutLoss)
{
    // The third VAT share shows why the rest is taken: 33.33 % of 23.00 rounds to 7.67 twice,
    // leaving 23.00 - 15.34 = 7.66, whereas 33.34 % computed by itself would give 7.67 and a total
    // of 23.01. The last two items check that a change of base drops an unfinished split: 70 % of
    // gross is 86.11, and 70 % of net then starts from zero and gives 70.01 instead of a
    // remainder.
    Przygotuj({{.kwota = "N_", .procent = 60}, {.kwota = "N_", .procent = 40}, {.kwota = "V_", .procent = 33.33},
               {.kwota = "V_", .procent = 33.33}, {.kwota = "V_", .procent = 33.34}, {.kwota = "B_", .procent = 70},
               {.kwota = "N_", .procent = 70}});
    ASSERT_EQ(Dekretuj(), "");
    EXPECT_EQ(Ksiegowania(), (std::vector<std::string>{
                                 "60.01: 0 ;000011; 2 1.00 60.01;", "40.00: 0 ;000012; 2 1.00 40.00;",
                                 "7.67: 0 ;000013; 2 1.00 7.67;", "7.67: 0 ;000014; 2 1.00 7.67;",
                                 "7.66: 0 ;000015; 2 1.00 7.66;", "86.11: 0 ;000016; 2 1.00 86.11;",
                                 "70.01: 0 ;000017; 2 1.00 70.01;"}));
    UstawPozycje("NETTO = -50, VAT = -11.50, VAT_KOSZTY = 0, BRUTTO = -61.50");
    // The mark reverses the sign instead of forcing a minus, so -50.00 becomes 50.00; without it a
    // negative amount is booked as it is.
    Przygotuj({{.kwota = "N_", .znak = "-"}, {.kwota = "N_"}});
    ASSERT_EQ(Dekretuj(), "");
    EXPECT_EQ(Ksiegowania(), (std::vector<std::string>{"50.00: 0 ;000011; 2 1.00 50.00;",
                                                       "-50.00: 0 ;000012; 2 1.00 -50.00;"}));
}

// The subject of a direct line by the rules, and the apportioned lines by
// the auxiliary record's quantities per unit.
TEST_F(PozycjeRejestruVat, SubjectsAndApportionedLines)
{
    // M and K without a number take unit 3 and firm 5 from the purchase. P without a number finds
    // no subject there, so its booking data stay at 0.00 with no lines.
    Przygotuj({{.typDotyczy = "M"},
               {.typDotyczy = "M", .dotyczy = 7},
               {.typDotyczy = "K"},
               {.typDotyczy = "P", .dotyczy = 9},
               {.typDotyczy = "P"},
               {.operacja = "KEM", .ewidencja = "ZERO"},
               {.operacja = "KER", .ewidencja = "ZATR"},
               {.operacja = "KEM", .ewidencja = "ZATR"}});
    ASSERT_EQ(Dekretuj(), "");
    // ZERO has no quantity to share by, so the amount stays without lines. ZATR holds 2, -1 and 0
    // for units 3, 4 and 5: KER makes lines for 2 and -1, KEM for 2 alone, and unit 5 gets none.
    // At this stage the apportioned lines carry weights, with amounts still 0.00.
    EXPECT_EQ(Ksiegowania(),
              (std::vector<std::string>{"100.01: M3 ;000011; 2 1.00 100.01;", "100.01: M7 ;000012; 2 1.00 100.01;",
                                        "100.01: K5 ;000013; 2 1.00 100.01;", "100.01: P9 ;000014; 2 1.00 100.01;",
                                        "0.00:", "100.01:", "100.01: M3 ;000017; 2 2.00 0.00; M4 ;000017; 2 -1.00 0.00;",
                                        "100.01: M3 ;000018; 2 2.00 0.00;"}));
    // Outside a write transaction the posting is refused.
    Przygotuj({{}});
    try {
        korekta_->RejestryVAT().DekretujPozycjeRejestru(*oryginal_);
        // Records a failure without throwing, so a posting that wrongly succeeds is reported here
        // and the test goes on.
        ADD_FAILURE() << "posted outside a transaction";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), KomunikatyPozycji::BezTransakcji);
    }
    // The refusal has to come before any booking data are added to the definition.
    EXPECT_EQ(Ksiegowania(), std::vector<std::string>{"-"});
}

// ---------------------------------------------------------------------------
// Re-posting

struct Przeksiegowanie {
    const char* opis;
    // The SET text for UstawPozycje, applied to item 1 before the re-posting.
    const char* pozycja;   // the item's amounts when not the fixture's
    TParametryPrzeksiegowaniaVat par;
    std::vector<std::string> nowe;   // the items appended after item 1
};

// The kinds in these cases are 0 for monthly instalments, 1 for yearly ones and 2 for a one-off
// amount. The number of instalments is given either directly by ilosc or through netto, the net
// amount of one instalment; for kind 2 netto is the amount to move. A true wskaznik omits the item
// that takes the amount out of the original month. The values are passed on by position, so their
// order has to match the parameter structure.
TParametryPrzeksiegowaniaVat Par(int rok, int miesiac, int ilosc, const char* netto, int rodzaj, bool wskaznik = false)
{
    return {rok, miesiac, ilosc, Z(netto), rodzaj, wskaznik};
}

// The chosen item is never altered: a reversing item in its own month cancels the moved amount and
// new items place it in the target periods. Without the flag the appended items therefore add up
// to zero, as in -1000.00 + 333.33 + 333.33 + 333.34.
TEST_F(PozycjeRejestruVat, RePostingAppendsItemsAndKeepsTheChosenOne)
{
    const std::string pierwsza = "1|2026|3|2026|A|O|ZK|40|";
    // The last instalment takes what rounding leaves: VAT 230 over three months gives 76.67, 76.67
    // and 76.66. For 100.50 at 50 a month there are two instalments, as the remaining 0.50 is
    // below 1.00; the first has VAT 50 / 100.50 * 23.12 = 11.50 and the second the rest, 11.62.
    // Yearly instalments advance VATROK and keep the month. When the whole item moves, its amounts
    // are copied, so gross 123.01 survives although 100 + 23 makes 123.00.
    const std::vector<Przeksiegowanie> przypadki = {
        {"1000.00 over 3 months",
         "NETTO = 1000, VAT = 230, VAT_KOSZTY = 0, BRUTTO = 1230",
         Par(2026, 4, 3, "0", 0),
         {"2|2026|3|2026|A|O|ZK|40|-1000.00|-230.00|0.00|-1230.00", "3|2026|4|2026|A|O|ZK|40|333.33|76.67|0.00|410.00",
          "4|2026|5|2026|A|O|ZK|40|333.33|76.67|0.00|410.00", "5|2026|6|2026|A|O|ZK|40|333.34|76.66|0.00|410.00"}},
        {"3 years from March",
         "NETTO = 300, VAT = 69, VAT_KOSZTY = 0, BRUTTO = 369",
         Par(2026, 3, 3, "0", 1),
         {"2|2026|3|2026|A|O|ZK|40|-300.00|-69.00|0.00|-369.00", "3|2026|3|2026|A|O|ZK|40|100.00|23.00|0.00|123.00",
          "4|2027|3|2026|A|O|ZK|40|100.00|23.00|0.00|123.00", "5|2028|3|2026|A|O|ZK|40|100.00|23.00|0.00|123.00"}},
        {"a net amount a month above the item's: one instalment",
         "NETTO = 100, VAT = 23, VAT_KOSZTY = 3, BRUTTO = 123",
         Par(2026, 12, 0, "500", 0),
         {"2|2026|3|2026|A|O|ZK|40|-100.00|-23.00|-3.00|-123.00", "3|2026|12|2026|A|O|ZK|40|100.00|23.00|3.00|123.00"}},
        {"a remainder below 1.00 goes into the last instalment, December rolling over",
         "NETTO = 100.50, VAT = 23.12, VAT_KOSZTY = 0, BRUTTO = 123.62",
         Par(2026, 12, 0, "50", 0),
         {"2|2026|3|2026|A|O|ZK|40|-100.50|-23.12|0.00|-123.62", "3|2026|12|2026|A|O|ZK|40|50.00|11.50|0.00|61.50",
          "4|2027|1|2026|A|O|ZK|40|50.50|11.62|0.00|62.12"}},
        {"one-off amount equal to the net: the whole item moves",
         "NETTO = 100, VAT = 23, VAT_KOSZTY = 3.33, BRUTTO = 123.01",
         Par(2026, 5, 0, "100", 2),
         {"2|2026|3|2026|A|O|ZK|40|-100.00|-23.00|-3.33|-123.01", "3|2026|5|2026|A|O|ZK|40|100.00|23.00|3.33|123.01"}},
        {"one-off part",
         "NETTO = 100, VAT = 23, VAT_KOSZTY = 3, BRUTTO = 123",
         Par(2026, 5, 0, "40", 2),
         {"2|2026|3|2026|A|O|ZK|40|-40.00|-9.20|-1.20|-49.20", "3|2026|5|2026|A|O|ZK|40|40.00|9.20|1.20|49.20"}},
        {"one-off part without taking it out of the month",
         "NETTO = 100, VAT = 23, VAT_KOSZTY = 3, BRUTTO = 123",
         Par(2026, 5, 0, "40", 2, true),
         {"2|2026|5|2026|A|O|ZK|40|40.00|9.20|1.20|49.20"}},
    };
    for (const Przeksiegowanie& p : przypadki) {
        // Removes what the previous case appended, so that numbering starts again at 2.
        Exec("DELETE FROM POZYCJEREJESTRUVAT WHERE KLUCZ <> 1");
        UstawPozycje(p.pozycja);
        // Read back after the update, so the comparison below also proves that item 1 was left
        // unchanged.
        const std::vector<std::string> przed = PozycjeBazy();
        // Empty braces give a definition without items, unlike {{}}, which gives one default item.
        // Re-posting needs just the open register, not the definition.
        Przygotuj({});
        TdmRejestryVAT& r = korekta_->RejestryVAT();
        system_->RunTransaction([&] { r.PrzeksiegujVatDoPrzodu(p.par); });
        std::vector<std::string> oczekiwane = przed;
        oczekiwane.insert(oczekiwane.end(), p.nowe.begin(), p.nowe.end());
        EXPECT_EQ(PozycjeBazy(), oczekiwane) << p.opis;
        // After appending, the dataset has to stand on the chosen item again, not on the last one
        // added.
        EXPECT_EQ(FieldInt(r.PozycjeRejestruVAT, "LP"), 1) << p.opis;
    }
}

// Items that cannot be shared out are refused before anything is appended.
TEST_F(PozycjeRejestruVat, RePostingRefusesItemsWithoutAPositiveNet)
{
    struct Przypadek {
        const char* pozycja;
        TParametryPrzeksiegowaniaVat par;
        std::string blad;
    };
    // A zero net leaves nothing to divide the VAT by, so it is refused for a one-off amount as
    // well. A negative net is refused for monthly and yearly instalments.
    const std::vector<Przypadek> przypadki = {
        {"NETTO = 0, VAT = 23", Par(2026, 4, 3, "0", 0), K::BezNetto},
        {"NETTO = 0, VAT = 23", Par(2026, 4, 0, "10", 2), K::BezNetto},
        {"NETTO = -100, VAT = -23", Par(2026, 4, 3, "0", 0), K::Korekta},
        {"NETTO = -100, VAT = -23", Par(2026, 4, 3, "0", 1), K::Korekta},
    };
    for (const Przypadek& p : przypadki) {
        UstawPozycje(p.pozycja);
        const std::vector<std::string> przed = PozycjeBazy();
        Przygotuj({});
        // Stays empty when nothing is thrown, so a missing refusal fails the comparison with the
        // expected message.
        std::string blad;
        try {
            // Called without a transaction, since the refusal is expected before anything is
            // written.
            korekta_->RejestryVAT().PrzeksiegujVatDoPrzodu(p.par);
        } catch (const Error& e) {
            blad = e.what();
        }
        EXPECT_EQ(blad, p.blad) << p.pozycja;
        EXPECT_EQ(PozycjeBazy(), przed) << p.pozycja;
        // The open dataset is checked besides the table, because a record appended in memory would
        // not show in the database query.
        EXPECT_EQ(korekta_->RejestryVAT().PozycjeRejestruVAT.RecordCount(), 1) << p.pozycja;
    }
    // A negative one-off amount of a correction passes.
    UstawPozycje("NETTO = -100, VAT = -23, VAT_KOSZTY = 0, BRUTTO = -123");
    Przygotuj({});
    // The amount equals the item's whole net, so the signs simply swap: +100.00 cancels the
    // correction in March and -100.00 books it in April.
    system_->RunTransaction([&] { korekta_->RejestryVAT().PrzeksiegujVatDoPrzodu(Par(2026, 4, 0, "-100", 2)); });
    EXPECT_EQ(PozycjeBazy(), (std::vector<std::string>{"1|2026|3|2026|A|O|ZK|40|-100.00|-23.00|0.00|-123.00",
                                                       "2|2026|3|2026|A|O|ZK|40|100.00|23.00|0.00|123.00",
                                                       "3|2026|4|2026|A|O|ZK|40|-100.00|-23.00|0.00|-123.00"}));
}

// The dialog's checks in their order, for an item of March 2026.
TEST(PrzeksiegowanieVat, TheDialogsChecksInTheirOrder)
{
    struct Przypadek {
        TParametryPrzeksiegowaniaVat par;
        std::string blad;
    };
    // Some cases break two rules to fix the order: December 2025 with a zero one-off amount has to
    // report the earlier period, not the missing amount. The original month itself is allowed, and
    // the year counts before the month, so January 2027 is later than March 2026. A one-off
    // ignores the number of instalments and may be negative; for the other kinds a negative value
    // is refused, and exactly one of number and net amount has to be given.
    const std::vector<Przypadek> przypadki = {
        {Par(2026, 3, 3, "0", 0), ""},
        {Par(2026, 2, 3, "0", 0), K::DoTylu},
        {Par(2025, 12, 0, "0", 2), K::DoTylu},
        {Par(2026, 4, 5, "0", 2), K::BrakKwotyJednorazowej},
        {Par(2026, 4, 0, "-10", 2), ""},
        {Par(2026, 4, -1, "0", 0), K::Ujemne},
        {Par(2026, 4, 0, "-1", 1), K::Ujemne},
        {Par(2026, 4, 3, "10", 0), K::AlboAlbo},
        {Par(2026, 4, 0, "0", 1), K::BrakIlosci},
        {Par(2027, 1, 0, "10", 1), ""},
    };
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(SprawdzPrzeksiegowanieVat(p.par, 2026, 3), p.blad)
            << p.par.Rok << "-" << p.par.Miesiac << " " << p.par.IloscMiesiecy << " " << p.par.Netto.ToString()
            << " " << p.par.Rodzaj;
}

} // namespace
