// The cash and bank entries of a cash report and a bank statement over a
// database made by the updater's scripts: the entry's own booking lines and
// the report's totals, a change and a delete, an advance, the KP/KW and
// statement numbers, currency, each refusal with its message, two
// workstations numbering receipts of one report; and the bank transfers kept
// equal to their items, the recipient's account and the dated list.
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelFirebird.h"
#include "QelParamList.h"
#include "QelProgram.h"
#include "QelUserInteraction.h"
#include "RoczneDaneFinansowe.h"
#include "dDokumentyKsiegowe.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"
#include "support/SchemaCatalogue.h"
#include "UpdaterCore.h"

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

namespace {

// The SQL texts below spell out the year 2026 and the month 3, so they must change together with
// this value.
constexpr int kRok = 2026;
// Report 900 is of the cash definitions and statement 901 of the bank one. Several SQL texts
// repeat these keys as plain numbers.
constexpr int kRaport = 900, kWyciag = 901;

// Accounts: 100 cash, 130 bank, 221 VAT, 234 advances by person, 201 firms.
const char* const kPlan[] = {
    "1, 'P', 'S', '', 'Plan', NULL, NULL, NULL",
    "10, 'K', 'S', '100', 'Kasa', 1, 'A', NULL",
    "11, 'K', 'S', '221', 'VAT należny', 1, 'A', NULL",
    "12, 'K', 'S', '234', 'Zaliczki', 1, 'A', NULL",
    "13, 'K', 'P', '', 'Pracownicy', 12, NULL, NULL",
    "14, 'K', 'S', '201', 'Rozrachunki', 1, 'A', NULL",
    "15, 'K', 'K', '', 'Odbiorcy', 14, NULL, NULL",
    "16, 'K', 'S', '130', 'Bank', 1, 'A', NULL",
};

// Each test gets its own database with a small chart, three document definitions and two empty
// documents. Modul opens one of them in a fresh module, Nowa and Zapisz drive an entry through it,
// and Linie, Sumy and Pozycje read back from the database what was really written.
class KasaBanku : public ::testing::Test {
protected:
    void SetUp() override
    {
        TempDatabaseOptions options;
        options.schema = DbSchema::Main;
        db_ = std::make_unique<TempDatabase>(DbTarget::Embedded, options);
        system_ = std::make_unique<TdmSystem>(db_->Db(), [] { return nullptr; });
        SetDmSystem(system_.get());
        // The previous interaction is kept so that TearDown can put it back; the setting is global
        // and would otherwise reach later tests.
        poprzednie_ = SetUserInteraction(std::make_shared<ScriptedInteraction>());
        // Each row of kPlan holds the first eight columns, and the year is appended here as the
        // ninth.
        for (const char* w : kPlan)
            Exec(std::string("INSERT INTO SKLADNIKIKONT (KLUCZ, TYP, RODZAJ, SYMBOL, NAZWA, NADRZEDNY, BILANS, "
                             "DOTYCZY, ROK) VALUES (") +
                 w + ", 2026)");
        // Definitions name accounts by component keys: ;000010; is account 100, ;000011; is 221
        // and ;000016; is 130. Definitions 2 and 3 both take VAT off and differ in the red VAT
        // mark; only 2 has an advance template, 234-P.
        for (const char* sql :
             {"INSERT INTO FIRMY (KLUCZ, NAZWA, KONTO) VALUES (5, 'Hurtownia', '12102010260000010200003456')",
              "INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, KONTO) VALUES (7, 'Nowak', 'Jan', '98109010140000000112233445')",
              "INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, RODZAJ, NAZWA, KLUCZE, KLUCZE_VAT, ODEJMOWAC_VAT, "
              "CZERWONY_VAT, ZALICZKI) VALUES (2, 2026, 'K', 'KR', 'Raport kasowy', ';000010;', ';000011;', 'T', 'N', "
              "'234-P')",
              "INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, RODZAJ, NAZWA, KLUCZE, KLUCZE_VAT, ODEJMOWAC_VAT, "
              "CZERWONY_VAT) VALUES (3, 2026, 'K', 'KC', 'Raport kasowy czerwony', ';000010;', ';000011;', 'T', 'T')",
              "INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, RODZAJ, NAZWA, KLUCZE) "
              "VALUES (4, 2026, 'B', 'WB', 'Wyciąg', ';000016;')"})
            Exec(sql);
        Dokument(kRaport, 2, "K");
        Dokument(kWyciag, 4, "B");
        // Made after the chart and the definitions are committed, so that it finds them whenever
        // it reads them.
        roczne_ = std::make_unique<TRoczneDaneFinansowe>(*system_, 0, kRok, nullptr);
    }
    void TearDown() override
    {
        // The module was given roczne_ and system_, so it goes first. The global pointer is
        // cleared before the system it points to is destroyed with the fixture's members.
        modul_.reset();
        roczne_.reset();
        SetUserInteraction(poprzednie_);
        SetDmSystem(nullptr);
    }
    // Runs in a transaction of its own and commits, so that the module, working in other
    // transactions, can see the rows.
    void Exec(const std::string& sql, const std::vector<Variant>& params = {})
    {
        Transaction t(db_->Db());
        ExecuteSql(t, sql, params);
        t.Commit();
    }
    // Gives one string per row with the values joined by "|". A NULL reads "-", which keeps it
    // apart from an empty string.
    std::vector<std::string> Wiersze(const std::string& sql) { return qel::test::Rows(db_->Db(), sql); }
    void Dokument(int klucz, int definicja, const std::string& typ)
    {
        // All totals start at zero, so the sums expected in the tests are just what the entries
        // added.
        Exec("INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, DEFINICJA, ROK, MIESIAC, TYP, TYP_DOKUM, NR_DOKUM, DATA_REJ, "
             "DATA_WYST, DATA_SPRZ, DATA_OTRZ, DATA_PLAT, WINIEN, MA, WPLATY, WYPLATY, WPLATY_VAT, WYPLATY_VAT) "
             "VALUES (?, ?, 2026, 3, ?, 'KR', '1', '2026-03-10', '2026-03-10', '2026-03-10', '2026-03-10', "
             "'2026-03-10', 0, 0, 0, 0, 0, 0)",
             {Variant(klucz), Variant(definicja), Variant(typ)});
    }
    // Opens a document in a new module. By default it replaces modul_, which makes references into
    // the earlier module invalid; a test with several modules passes its own system, annual data
    // and target.
    TdmDokumentyKsiegowe& Modul(std::int64_t definicja = 2, int dokument = kRaport, TdmSystem* system = nullptr,
                                TRoczneDaneFinansowe* roczne = nullptr,
                                std::unique_ptr<TdmDokumentyKsiegowe>* cel = nullptr)
    {
        KontekstDokumentowKsiegowych k;
        k.DateFormat = "dd.mm.yyyy";
        // Today is pinned to 10 March 2026, inside the month set below, so that results don't
        // depend on the day of the run.
        k.Today = [] { return EncodeDate(kRok, 3, 10); };
        std::unique_ptr<TdmDokumentyKsiegowe>& m = cel ? *cel : modul_;
        m = std::make_unique<TdmDokumentyKsiegowe>(system ? *system : *system_, k);
        // The definition, the annual data, the month and the document key are all set before the
        // entries are opened at the end.
        m->UstawObiektyModulu(definicja, roczne ? roczne : roczne_.get());
        m->SetMiesiac(3);
        m->SetOtwarcieDlaKasyBanku(true);
        m->SetKluczDokumentu(dokument);
        m->DedaRereOtwarcie(dokument);
        return *m;
    }
    // Looked up through modul_ on each call, because Modul replaces the object. It needs a prior
    // call of Modul that filled modul_.
    TQelClientDataSet& E() { return modul_->DokumentyKasyBanku; }
    void Ustaw(const char* pole, const Variant& v) { E().FieldByName(pole).SetValue(v); }
    // A new entry of that type, amount and VAT, not yet saved.
    void Nowa(const char* typ, double kwota, double vat = 0, const char* numer = nullptr)
    {
        modul_->DedaRereAppend();
        Ustaw("TYP", Variant(std::string(typ)));
        Ustaw("KWOTA", Variant(kwota));
        Ustaw("VAT", Variant(vat));
        // Without a number the field is left alone, and saving draws the next one.
        if (numer)
            Ustaw("NUMER", Variant(std::string(numer)));
    }
    std::string Zapisz()
    {
        // Turns the outcome into text: empty for success, "(cisza)" for an abort without a
        // message, otherwise the message. Handlers are tried in order, so the silent abort must
        // stand ahead of the general one.
        try {
            modul_->DedaRereZapisz();
        } catch (const SilentAbort&) {
            return "(cisza)";
        } catch (const std::exception& e) {
            return e.what();
        }
        return {};
    }
    std::vector<std::string> Linie(int dokument = kRaport)
    {
        // DEDARERE ties a line to its entry and LPDEFINICJI tells its role: in the results below
        // -1 is the receipt, -2 the advance, -3 the VAT, -5 and -7 the VAT taken off. Sorting is
        // ascending, so -5 comes before -1.
        return Wiersze("SELECT DEDARERE, LPDEFINICJI, KLUCZE, TYPDOTYCZY, DOTYCZY, SYMBOL, WLT_KRAJ, WINIEN, MA, "
                       "WLT_WINIEN, WLT_MA FROM POZDOKUMENTOWKSIEGOWYCH WHERE DOKUMENT = " +
                       std::to_string(dokument) + " ORDER BY DEDARERE, LPDEFINICJI");
    }
    std::vector<std::string> Sumy(int dokument = kRaport)
    {
        // Read from the table and not from the open dataset, so a total changed only in memory
        // would not pass.
        return Wiersze("SELECT WINIEN, MA, WPLATY, WPLATY_VAT, WYPLATY, WYPLATY_VAT FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = " +
                       std::to_string(dokument));
    }
    std::vector<std::string> Pozycje(int dokument = kRaport)
    {
        return Wiersze("SELECT LP, TYP, NUMER, KWOTA, VAT, DEDARERE, DEDARERE_VAT, WINIEN, MA FROM DOKUMENTYKASYBANKU "
                       "WHERE DOKUMENT = " +
                       std::to_string(dokument) + " ORDER BY LP");
    }

    // Members are destroyed in reverse order, so the database outlives everything that uses its
    // connection.
    std::unique_ptr<TempDatabase> db_;
    std::unique_ptr<TdmSystem> system_;
    std::shared_ptr<UserInteraction> poprzednie_;
    std::unique_ptr<TRoczneDaneFinansowe> roczne_;
    std::unique_ptr<TdmDokumentyKsiegowe> modul_;
};

} // namespace

// A receipt with VAT taken off books the cash, the VAT account and the VAT
// taken off the cash (a red entry for a red definition) and moves the
// report's receipts by the net amount.
TEST_F(KasaBanku, AReceiptBooksItsOwnLinesAndTheReportsTotals)
{
    struct Przypadek {
        std::int64_t definicja;
        std::vector<std::string> linie, sumy;
    };
    // With definition 2 the debit is 123 + 23 = 146 and the credit 23. With the red definition 3
    // the VAT is taken off as a negative debit, 123 + 23 - 23 = 123, and the credit stays 0. The
    // net receipts are 123 - 23 = 100 in both.
    for (const Przypadek& c : std::vector<Przypadek>{
             {2,
              {"1|-5|;000010;||0|||0.00|23.00|0.00|0.00", "1|-3|;000011;||0|||23.00|0.00|0.00|0.00",
               "1|-1|;000010;||0|||123.00|0.00|0.00|0.00"},
              {"146.00|23.00|100.00|23.00|0.00|0.00"}},
             {3,
              {"1|-7|;000010;||0|||-23.00|0.00|0.00|0.00", "1|-3|;000011;||0|||23.00|0.00|0.00|0.00",
               "1|-1|;000010;||0|||123.00|0.00|0.00|0.00"},
              {"123.00|0.00|100.00|23.00|0.00|0.00"}}}) {
        // Both cases use report 900. Deleting by plain SQL bypasses the module, so the totals must
        // be zeroed by hand as well, and the document gets the definition that the module is about
        // to be opened with.
        Exec("DELETE FROM POZDOKUMENTOWKSIEGOWYCH");
        Exec("DELETE FROM DOKUMENTYKASYBANKU");
        Exec("UPDATE DOKUMENTYKSIEGOWE SET DEFINICJA = ?, WINIEN = 0, MA = 0, WPLATY = 0, WPLATY_VAT = 0 "
             "WHERE KLUCZ = 900",
             {Variant(c.definicja)});
        Modul(c.definicja);
        Nowa("W", 123, 23);
        EXPECT_EQ(Zapisz(), "") << c.definicja;
        EXPECT_EQ(Linie(), c.linie) << c.definicja;
        EXPECT_EQ(Sumy(), c.sumy) << c.definicja;
        // The entry also stores its own share of the debit and credit, here 146 and 23, or 123 and
        // 0 for the red definition.
        EXPECT_EQ(Pozycje().front(), (c.definicja == 2 ? "1|W|1|123.00|23.00|123.00|23.00|146.00|23.00"
                                                         : "1|W|1|123.00|23.00|123.00|23.00|123.00|0.00"));
        // The open report shows the new total at once, without being opened again.
        EXPECT_EQ(FieldDecimal(modul_->DokumentyKsiegowe, "WPLATY").ToString(), "100.00");
        // The entry displays the gross amount of 123, while the report's receipts hold the net
        // 100.
        EXPECT_EQ(TrimmedText(E(), "KPKW") + " " + FieldDecimal(E(), "Wplata").ToString(), "KP  nr 1 123.00");
        EXPECT_FALSE(Editing(modul_->DokumentyKsiegowe));
        // No change of the report may be left pending, or the totals already written would wait to
        // be written once more.
        EXPECT_EQ(modul_->DokumentyKsiegowe.ChangeCount(), 0);
    }
}

// Changing the amount adds the difference; deleting the entry takes every
// line of it and its amounts out of the report.
TEST_F(KasaBanku, AChangeAddsTheDifferenceAndADeleteRemovesTheLines)
{
    Modul();
    Nowa("W", 123, 23);
    // The date differs from the report's 10 March, so the check of the lines below can tell whose
    // date they carry.
    Ustaw("DATA_WYST", Variant::FromDateTime(EncodeDate(kRok, 3, 12)));
    ASSERT_EQ(Zapisz(), "");
    E().Edit();
    Ustaw("KWOTA", Variant(150.0));
    ASSERT_EQ(Zapisz(), "");
    EXPECT_EQ(Linie(), (std::vector<std::string>{"1|-5|;000010;||0|||0.00|23.00|0.00|0.00",
                                                 "1|-3|;000011;||0|||23.00|0.00|0.00|0.00",
                                                 "1|-1|;000010;||0|||150.00|0.00|0.00|0.00"}));
    // The amount grew by 27: the debit goes from 146 to 173 and the net receipts from 100 to 127.
    // The VAT and the credit of 23 don't move.
    EXPECT_EQ(Sumy(), (std::vector<std::string>{"173.00|23.00|127.00|23.00|0.00|0.00"}));
    // A counter line of the entry typed by hand goes with it too.
    modul_->NowaPozDok(false);
    // Books the other side on account 201 for firm 5.
    modul_->PozDokumentowKsiegowych.FieldByName("KLUCZE").SetAsString(";000014;000015;");
    modul_->PozDokumentowKsiegowych.FieldByName("TYPDOTYCZY").SetAsString("K");
    modul_->PozDokumentowKsiegowych.FieldByName("DOTYCZY").SetAsInteger(5);
    modul_->PozDokumentowKsiegowych.FieldByName("MA").SetAsFloat(150);
    modul_->PozDokumentowZapisz();
    // The typed line adds 150 to the credit, 23 + 150 = 173, which balances the debit. The
    // receipts stay at 127, since this line is not one of the cash lines.
    EXPECT_EQ(Sumy(), (std::vector<std::string>{"173.00|173.00|127.00|23.00|0.00|0.00"}));
    // Every line of the entry carries the entry's date, the one typed by hand too.
    EXPECT_EQ(Wiersze("SELECT LPDEFINICJI, DATA_WYST, DATA_PLAT FROM POZDOKUMENTOWKSIEGOWYCH ORDER BY LPDEFINICJI"),
              (std::vector<std::string>{"-5|2026-03-12|2026-03-12", "-3|2026-03-12|2026-03-12",
                                        "-1|2026-03-12|2026-03-12", "0|2026-03-12|2026-03-12"}));
    // The typed line has LPDEFINICJI 0, so the delete has to go by the entry's number and not by
    // the roles of generated lines.
    modul_->DedaRereUsun();
    EXPECT_EQ(Linie(), std::vector<std::string>{});
    EXPECT_EQ(Pozycje(), std::vector<std::string>{});
    EXPECT_EQ(Sumy(), (std::vector<std::string>{"0.00|0.00|0.00|0.00|0.00|0.00"}));
}

// A payment to a person under the advance template books the person's
// advance account with the advance's symbol and leaves the payments.
TEST_F(KasaBanku, AnAdvanceIsBookedOnThePersonsAccount)
{
    Modul();
    Nowa("Y", 200);
    // Definition 2 carries the template 234-P. The person chosen here fills its P level, which
    // gives the keys ;000012;000013; in the line below.
    Ustaw("DEFINICJA", Variant(0));
    Ustaw("ZALICZKOBIORCA", Variant(3));
    Ustaw("SYMBOLZAL", Variant(std::string("ZAL/1")));
    EXPECT_TRUE(modul_->JestZaliczka());
    ASSERT_EQ(Zapisz(), "");
    // There is a single line on the credit side, with the person's type, key and advance symbol.
    // The report's credit rises by 200 while its payments stay at 0.
    EXPECT_EQ(Linie(), (std::vector<std::string>{"1|-2|;000012;000013;|P|3|ZAL/1||0.00|200.00|0.00|0.00"}));
    EXPECT_EQ(Sumy(), (std::vector<std::string>{"0.00|200.00|0.00|0.00|0.00|0.00"}));
    EXPECT_EQ(Pozycje(), (std::vector<std::string>{"1|Y|1|200.00|0.00|0.00|0.00|0.00|200.00"}));
}

// Each refusal keeps the entry in edit with what was typed and writes no
// line and no total.
TEST_F(KasaBanku, EachRefusalKeepsTheEntryAsTyped)
{
    // Number 5 is taken in both the report and the statement. The rows come in by plain SQL, which
    // leaves the totals at zero, as the checks in the loop expect.
    Exec("INSERT INTO DOKUMENTYKASYBANKU (DOKUMENT, LP, TYP, NUMER, KWOTA, VAT, DATA_WYST) "
         "VALUES (900, 1, 'W', '5', 10, 0, '2026-03-10')");
    Exec("INSERT INTO DOKUMENTYKASYBANKU (DOKUMENT, LP, TYP, NUMER, KWOTA, VAT, DATA_WYST) "
         "VALUES (901, 1, 'W', '5', 10, 0, '2026-03-10')");
    struct Przypadek {
        const char* opis;
        int dokument;
        std::int64_t definicja;
        const char* typ;
        double kwota;
        const char* numer;
        // Runs after the entry is filled in and spoils what the other columns cannot express, such
        // as a cleared date.
        std::function<void()> zmiana;
        std::string blad;
    };
    const std::vector<Przypadek> przypadki = {
        {"no amount", kRaport, 2, "W", 0, nullptr, [] {}, "Brak kwoty"},
        {"no date", kRaport, 2, "W", 10, nullptr, [this] { E().FieldByName("DATA_WYST").Clear(); },
         "Brak daty dokumentu"},
        {"an advance operation without a person", kRaport, 2, "Y", 10, nullptr,
         [this] { Ustaw("DEFINICJA", Variant(-12)); }, "Brak zaliczkobiorcy"},
        {"KP 5 taken", kRaport, 2, "W", 10, "5", [] {}, "Istnieje już podany numer KP/KW"},
        {"statement entry 5 taken", kWyciag, 4, "Y", 10, "5", [] {}, "Istnieje już podany numer pozycji wyciągu"},
    };
    for (const Przypadek& c : przypadki) {
        // A refused entry stays in insert, so each case starts with a new module instead of
        // inheriting the last one's record.
        Modul(c.definicja, c.dokument);
        Nowa(c.typ, c.kwota, 0, c.numer);
        c.zmiana();
        EXPECT_EQ(Zapisz(), c.blad) << c.opis;
        // Still dsInsert: the user can correct the entry and save again without typing it anew.
        EXPECT_EQ(E().State(), TDataSetState::dsInsert) << c.opis;
        EXPECT_EQ(FieldDecimal(E(), "KWOTA"), Decimal::FromDouble(c.kwota, 2)) << c.opis;
        EXPECT_EQ(TrimmedText(E(), "NUMER"), c.numer ? c.numer : "") << c.opis;
        EXPECT_EQ(Linie(c.dokument), std::vector<std::string>{}) << c.opis;
        EXPECT_EQ(Sumy(c.dokument), (std::vector<std::string>{"0.00|0.00|0.00|0.00|0.00|0.00"})) << c.opis;
        // The report must not be left in edit after a refusal, as the totals were not to be
        // changed.
        EXPECT_FALSE(Editing(modul_->DokumentyKsiegowe)) << c.opis;
    }
    // The same number for a payment of the report is free; a missing one is
    // drawn per type.
    Modul();
    // Numbers are unique per document and type, so payment 5 may stand beside receipt 5. The
    // receipt saved next without a number follows the highest of its type and gets 6.
    Nowa("Y", 10, 0, "5");
    EXPECT_EQ(Zapisz(), "");
    Nowa("W", 10);
    EXPECT_EQ(Zapisz(), "");
    // LP, unlike NUMER, runs through both types: 1, 2, 3.
    EXPECT_EQ(Wiersze("SELECT LP, TYP, NUMER FROM DOKUMENTYKASYBANKU WHERE DOKUMENT = 900 ORDER BY LP"),
              (std::vector<std::string>{"1|W|5", "2|Y|5", "3|W|6"}));
}

// An entry of a report covered by an interest note is not edited.
TEST_F(KasaBanku, AnInterestNoteGuardsTheEntry)
{
    Modul();
    Nowa("W", 10);
    ASSERT_EQ(Zapisz(), "");
    // The note reaches the entry through a chain: balance 70, its item for document 900 with
    // DEDARERE 1, and the note's item naming balance 70 with MAX_DOK 900.
    Exec("INSERT INTO SALDA (KLUCZ, ROK, TYPDOTYCZY, DOTYCZY, KLUCZE, SYMBOL, WLT_KRAJ, ROZLICZONE) "
         "VALUES (70, 2026, 'K', 5, ';000014;', 'FV', '', 'N')");
    Exec("INSERT INTO POZYCJE_SALD (KLUCZ, SALDO, DOKUMENT, LP, DEDARERE, ROK) VALUES (71, 70, 900, 9, 1, 2026)");
    Exec("INSERT INTO POZYCJE_NOT_ODSETKOWYCH (KLUCZ, NOTA, SALDO, MAX_DOK) VALUES (1, 4, 70, 900)");
    // Opened again so that the module meets the note, which was inserted behind its back.
    Modul();
    std::string blad;
    try {
        // The refusal comes from Edit itself, before any field can be changed, and the dataset
        // stays out of edit.
        E().Edit();
    } catch (const std::exception& e) {
        blad = e.what();
    }
    EXPECT_EQ(blad, "Dla pozycji rozrachunkowych dokumentu utworzono notę odsetkową");
    EXPECT_FALSE(Editing(E()));
}

// The amount in currency follows the amount at the rate and the amount
// follows it back; a new rate clears it. Exact at every step.
TEST_F(KasaBanku, ACurrencyEntry)
{
    Modul();
    // Nowa is not used here because it sets the amount first; the currency and the rate have to be
    // known before the amount for the conversion to take place.
    modul_->DedaRereAppend();
    Ustaw("TYP", Variant(std::string("W")));
    Ustaw("WLT_KRAJ", Variant(std::string("EUR")));
    // Parsed as decimals and not given as doubles, so that the conversion starts from exact
    // values.
    Ustaw("WLT_KURS", Variant(*Decimal::Parse("4.5000")));
    Ustaw("KWOTA", Variant(*Decimal::Parse("450.00")));
    // 450.00 / 4.5000 = 100.00.
    EXPECT_EQ(FieldDecimal(E(), "WLT_RAZEM").ToString(), "100.00");
    // Putting the same currency amount back must give the same 450.00, so the two fields don't
    // drift by following each other.
    Ustaw("WLT_RAZEM", Variant(*Decimal::Parse("100.00")));
    EXPECT_EQ(FieldDecimal(E(), "KWOTA").ToString(), "450.00");
    // 200.00 * 4.5000 = 900.00.
    Ustaw("WLT_RAZEM", Variant(*Decimal::Parse("200.00")));
    EXPECT_EQ(FieldDecimal(E(), "KWOTA").ToString(), "900.00");
    Ustaw("VAT", Variant(0.0));
    ASSERT_EQ(Zapisz(), "");
    EXPECT_EQ(Linie(), (std::vector<std::string>{"1|-1|;000010;||0||EUR|900.00|0.00|200.00|0.00"}));
    EXPECT_EQ(Wiersze("SELECT WLT_KURS, WLT_RAZEM FROM DOKUMENTYKASYBANKU"), (std::vector<std::string>{"4.5000|200.00"}));
    E().Edit();
    Ustaw("WLT_KURS", Variant(*Decimal::Parse("4.4000")));
    // With a new rate it is open which of the two amounts should hold, so the currency amount
    // becomes NULL and is not recalculated.
    EXPECT_TRUE(E().FieldByName("WLT_RAZEM").IsNull());
    // Drops the edit; the saved entry keeps its rate of 4.5000.
    modul_->DedaRereAnuluj();
}

// Two workstations adding a receipt to one report at once: never the same
// KP number or entry number, and both receipts in the totals.
TEST_F(KasaBanku, TwoWorkstationsNumberReceiptsOfOneReport)
{
    // Each workstation has its own connection, so the two saves really meet in the database. The
    // members are ordered so that the module is destroyed first and the connection last.
    struct Stanowisko {
        std::unique_ptr<Connection> connection;
        std::unique_ptr<TdmSystem> system;
        std::unique_ptr<TRoczneDaneFinansowe> dane;
        std::unique_ptr<TdmDokumentyKsiegowe> modul;
    };
    Stanowisko st[2];
    for (Stanowisko& s : st) {
        s.connection = db_->OpenAnother();
        s.system = std::make_unique<TdmSystem>(*s.connection, [] { return static_cast<Transaction*>(nullptr); });
        s.dane = std::make_unique<TRoczneDaneFinansowe>(*s.system, 0, kRok, nullptr);
        // The module goes into s.modul and modul_ stays empty, so E, Ustaw, Nowa and Zapisz cannot
        // be used in this test.
        Modul(2, kRaport, s.system.get(), s.dane.get(), &s.modul);
    }
    constexpr int kRundy = 200;
    for (int runda = 0; runda < kRundy; ++runda) {
        // Entries are typed one after the other on the main thread, without a number; only the
        // saving, which draws the numbers, runs in parallel.
        for (Stanowisko& s : st) {
            s.modul->DedaRereAppend();
            s.modul->DokumentyKasyBanku.FieldByName("TYP").SetAsString("W");
            s.modul->DokumentyKasyBanku.FieldByName("KWOTA").SetAsFloat(1);
            s.modul->DokumentyKasyBanku.FieldByName("VAT").SetAsFloat(0);
        }
        // Each thread writes only its own element, and the elements are read after both threads
        // are joined, so no lock is needed.
        std::vector<std::string> wyniki(2);
        // Holds the first thread until the second arrives, so that both saves start as close
        // together as possible.
        std::latch start(2);
        std::vector<std::thread> watki;
        for (int i = 0; i < 2; ++i)
            watki.emplace_back([&, i] {
                start.arrive_and_wait();
                try {
                    // The exception has to be caught inside the thread, as one leaving it would
                    // end the whole program.
                    st[i].modul->DedaRereZapisz();
                } catch (const std::exception& e) {
                    wyniki[static_cast<std::size_t>(i)] = e.what();
                }
            });
        for (auto& t : watki)
            t.join();
        // Stands after the joins: a failed ASSERT returns from the test, and no thread may still
        // be running then.
        ASSERT_EQ(wyniki, (std::vector<std::string>{"", ""})) << runda;
    }
    for (const char* kolumna : {"NUMER", "LP"}) {
        const std::vector<std::string> n =
            Wiersze(std::string("SELECT ") + kolumna + " FROM DOKUMENTYKASYBANKU WHERE DOKUMENT = 900");
        // 400 rows and 400 different values, so there is neither a lost entry nor a repeated
        // number.
        EXPECT_EQ(n.size(), 2u * kRundy) << kolumna;
        EXPECT_EQ(std::set<std::string>(n.begin(), n.end()).size(), 2u * kRundy) << kolumna;
    }
    // 400 receipts of 1.00. If one workstation overwrote the other's total instead of adding to
    // it, the sum would fall short.
    EXPECT_EQ(Sumy(), (std::vector<std::string>{"400.00|0.00|400.00|0.00|0.00|0.00"}));
}

// The transfer's amount and VAT are the sums of its items; the split
// mark follows the VAT; the recipient brings its account.
TEST_F(KasaBanku, ATransferKeepsTheSumsOfItsItems)
{
    auto& m = Modul();
    m.PrzelewyAppend();
    // The kind is set before the key because it tells where the recipient is looked up: K with 5
    // is the firm whose account is expected below.
    m.Przelewy.FieldByName("TYPDOTYCZY").SetAsString("K");
    m.Przelewy.FieldByName("DOTYCZY").SetAsInteger(5);
    EXPECT_EQ(TrimmedText(m.Przelewy, "ODBKONTO"), "12102010260000010200003456");
    m.Przelewy.FieldByName("TYTULEM1").SetAsString("FZ 1 FZ 2");
    m.Przelewy.FieldByName("KLUCZE").SetAsString(";000014;000015;");
    // The transfer is saved before any item is added, as the items carry its key in DOKUMENT.
    m.PrzelewyZapisz(true);
    const std::int64_t klucz = FieldInt(m.Przelewy, "KLUCZ");
    EXPECT_GT(klucz, 0);
    // Only the symbol and the amounts are given. The item's number, subject and link to the
    // transfer are filled in by the module, as the rows read back below show.
    auto dodaj = [&](const char* symbol, double kwota, double vat) {
        m.PozycjePrzelewowAppend();
        m.PozycjePrzelewow.FieldByName("SYMBOL").SetAsString(symbol);
        m.PozycjePrzelewow.FieldByName("KWOTA").SetAsFloat(kwota);
        m.PozycjePrzelewow.FieldByName("VAT").SetAsFloat(vat);
        m.PozycjePrzelewowZapisz();
    };
    dodaj("FZ 1", 100, 18.70);
    dodaj("FZ 2", 50, 9.35);
    auto przelew = [&] {
        return Wiersze("SELECT KWOTA, VAT, SPLITPAYMENT, TYPDOTYCZY, DOTYCZY, ODBKONTO FROM PRZELEWY");
    };
    // 100 + 50 = 150.00 and 18.70 + 9.35 = 28.05; a VAT above zero sets the split mark to T.
    EXPECT_EQ(przelew(), (std::vector<std::string>{"150.00|28.05|T|K|5|12102010260000010200003456"}));
    EXPECT_EQ(Wiersze("SELECT DOKUMENT, LP, SYMBOL, TYPDOTYCZY, DOTYCZY, KWOTA, VAT, WYPLACONO FROM POZYCJEPRZELEWOW "
                      "ORDER BY LP"),
              (std::vector<std::string>{std::to_string(klucz) + "|1|FZ 1|K|5|100.00|18.70|0.00",
                                        std::to_string(klucz) + "|2|FZ 2|K|5|50.00|9.35|0.00"}));
    EXPECT_EQ(TrimmedText(m.Przelewy, "KwotaDoDruku"), "**150,00**");
    m.PozycjePrzelewow.First();
    m.PozycjePrzelewow.Edit();
    m.PozycjePrzelewow.FieldByName("KWOTA").SetAsFloat(80);
    m.PozycjePrzelewowZapisz();
    // The first item fell from 100 to 80, so the transfer goes from 150 to 130. Its VAT stays.
    EXPECT_EQ(przelew(), (std::vector<std::string>{"130.00|28.05|T|K|5|12102010260000010200003456"}));
    m.PozycjePrzelewow.First();
    m.PozycjePrzelewowUsun();
    // Removing the first item leaves the second alone: 50.00 with VAT 9.35.
    EXPECT_EQ(przelew(), (std::vector<std::string>{"50.00|9.35|T|K|5|12102010260000010200003456"}));
    // The list's open transfers of the balance of FZ 2.
    TSaldoWykazu s;
    // The balance is identified by all four values together: the subject's kind and key, the
    // symbol and the account keys.
    s.TypDotyczy = "K";
    s.Dotyczy = 5;
    s.Symbol = "FZ 2";
    s.Klucze = ";000014;000015;";
    const auto otwarte = m.ZrodlaWykazuSald.OtwartePrzelewy(s);
    EXPECT_EQ(otwarte.first.ToString() + "/" + otwarte.second.ToString(), "50.00/9.35");
    // Items opened by symbol while another transfer is shown move their own
    // transfer.
    m.PrzelewyAppend();
    m.Przelewy.FieldByName("TYPDOTYCZY").SetAsString("K");
    m.Przelewy.FieldByName("DOTYCZY").SetAsInteger(5);
    m.PrzelewyZapisz(true);
    // The second, empty transfer is the current one at this point, while the opened item belongs
    // to the first.
    m.PozycjePrzelewowOtwarcie("K", 5, "FZ 2", ";000014;000015;");
    ASSERT_EQ(m.PozycjePrzelewow.RecordCount(), 1);
    m.PozycjePrzelewow.Edit();
    m.PozycjePrzelewow.FieldByName("KWOTA").SetAsFloat(40);
    m.PozycjePrzelewowZapisz();
    // The first transfer follows its item down to 40.00. The second keeps zero sums and no split
    // mark, which shows that the sums go by the item's DOKUMENT and not by the transfer on screen.
    EXPECT_EQ(Wiersze("SELECT KLUCZ, KWOTA, VAT, SPLITPAYMENT FROM PRZELEWY ORDER BY KLUCZ"),
              (std::vector<std::string>{std::to_string(klucz) + "|40.00|9.35|T",
                                        std::to_string(klucz + 1) + "|0.00|0.00|-"}));
    // Removes the second transfer, still the current one. The list is then opened again for firm 5
    // to get back to the first.
    m.PrzelewyUsun();
    m.PrzelewyOtwarcie("K", 5, "");
    ASSERT_TRUE(m.Przelewy.Locate("KLUCZ", {Variant(klucz)}));
    // A patient brings a patient's account; a new kind clears it.
    m.Przelewy.Edit();
    m.Przelewy.FieldByName("TYPDOTYCZY").SetAsString("C");
    // The old account belonged to the firm, so it must not survive a change of the recipient's
    // kind.
    EXPECT_EQ(TrimmedText(m.Przelewy, "ODBKONTO"), "");
    m.Przelewy.FieldByName("DOTYCZY").SetAsInteger(7);
    EXPECT_EQ(TrimmedText(m.Przelewy, "ODBKONTO"), "98109010140000000112233445");
    // Cancels the change to a patient, so that the delete works on the saved transfer. Its
    // remaining item has to go with it, hence both counts of zero.
    m.PrzelewyAnuluj();
    m.PrzelewyUsun();
    EXPECT_EQ(Wiersze("SELECT COUNT(*) FROM PRZELEWY"), std::vector<std::string>{"0"});
    EXPECT_EQ(Wiersze("SELECT COUNT(*) FROM POZYCJEPRZELEWOW"), std::vector<std::string>{"0"});
}

// The lists: with no condition closed; the dated list in its modes; the
// joined names of payer and recipient.
TEST_F(KasaBanku, TheTransferLists)
{
    // The rows differ in what the lists select by: 1 is complete and its item paid, 2 has no
    // amount, 3 has no payer's account and an unpaid item, 4 is for a patient and has the print
    // mark D, 5 has PRZELEW_Z_LIST set.
    for (const char* sql :
         {"INSERT INTO FIRMY (KLUCZ, NAZWA) VALUES (9, 'Przychodnia Zdrowie')",
          "INSERT INTO PRZELEWY (KLUCZ, TYPDOTYCZY, DOTYCZY, DATA, KWOTA, ZLCKONTO, ODBKONTO, DRUK) "
          "VALUES (1, 'K', 5, '2026-03-05', 10, '1', '2', NULL)",
          "INSERT INTO PRZELEWY (KLUCZ, TYPDOTYCZY, DOTYCZY, DATA, KWOTA, ZLCKONTO, ODBKONTO, DRUK) "
          "VALUES (2, 'K', 5, '2026-03-06', 0, '1', '2', '')",
          "INSERT INTO PRZELEWY (KLUCZ, TYPDOTYCZY, DOTYCZY, DATA, KWOTA, ZLCKONTO, ODBKONTO, DRUK) "
          "VALUES (3, 'K', 5, '2026-03-07', 10, '', '2', NULL)",
          "INSERT INTO PRZELEWY (KLUCZ, TYPDOTYCZY, DOTYCZY, DATA, KWOTA, ZLCKONTO, ODBKONTO, DRUK) "
          "VALUES (4, 'C', 7, '2026-03-08', 10, '1', '2', 'D')",
          "INSERT INTO PRZELEWY (KLUCZ, TYPDOTYCZY, DOTYCZY, DATA, KWOTA, ZLCKONTO, ODBKONTO, DRUK, PRZELEW_Z_LIST) "
          "VALUES (5, 'K', 5, '2026-03-08', 10, '1', '2', NULL, 1)",
          "INSERT INTO POZYCJEPRZELEWOW (DOKUMENT, LP, KWOTA, WYPLACONO) VALUES (1, 1, 10, 10)",
          "INSERT INTO POZYCJEPRZELEWOW (DOKUMENT, LP, KWOTA, WYPLACONO) VALUES (3, 1, 10, 0)"})
        Exec(sql);
    TQelParamList zmienne;
    // Names firm 9 as the main entity. It is the payer shown for transfers without a
    // PODMIOT_FINANSOWY of their own.
    zmienne.WriteAsInteger("Firma", "Klucz", 9);
    auto& m = Modul();
    m.ZrodlaWykazuSald.Zmienne = &zmienne;
    // Reads the keys in list order and tells a closed list from an open but empty one. It leaves
    // the cursor at the end, so a test must locate a row before reading its fields.
    auto klucze = [&] {
        std::vector<std::string> w;
        if (!m.Przelewy.Active())
            return std::vector<std::string>{"(zamknięta)"};
        for (m.Przelewy.First(); !m.Przelewy.Eof(); m.Przelewy.Next())
            w.push_back(std::to_string(FieldInt(m.Przelewy, "KLUCZ")));
        return w;
    };
    const TDateTime pocz = EncodeDate(2026, 3, 1), kon = EncodeDate(2026, 3, 31);
    // Mode 0 gives the whole period except transfer 5, mode 1 those without a print mark, and mode
    // 2 the marked one. Mode 3 keeps only transfer 1, as 2 has a zero amount and 3 lacks the
    // payer's account.
    for (const auto& [tryb, oczekiwane] : std::vector<std::pair<int, std::vector<std::string>>>{
             {0, {"4", "1", "2", "3"}}, {1, {"1", "2", "3"}}, {2, {"4"}}, {3, {"1"}}}) {
        m.PrzelewyOtwarcie(0, pocz, kon, tryb);
        EXPECT_EQ(klucze(), oczekiwane) << tryb;
    }
    // Ordered by payer, recipient firm (a patient has none) and date.
    m.PrzelewyOtwarcie(0, pocz, kon, 0);
    ASSERT_TRUE(m.Przelewy.Locate("KLUCZ", {Variant(1)}));
    EXPECT_EQ(TrimmedText(m.Przelewy, "NazwaPodmiotu"), "Przychodnia Zdrowie");
    EXPECT_EQ(TrimmedText(m.Przelewy, "NazwaFirmy"), "Hurtownia");
    // Group handling: the main entity and the user's communities.
    Exec("INSERT INTO PRZELEWY (KLUCZ, TYPDOTYCZY, DOTYCZY, DATA, KWOTA, PODMIOT_FINANSOWY) "
         "VALUES (6, 'K', 5, '2026-03-09', 10, 20)");
    // Transfers 6 and 7 belong to entities 20 and 30; the earlier ones name no entity and count as
    // the main one's.
    Exec("INSERT INTO PRZELEWY (KLUCZ, TYPDOTYCZY, DOTYCZY, DATA, KWOTA, PODMIOT_FINANSOWY) "
         "VALUES (7, 'K', 5, '2026-03-09', 10, 30)");
    m.GrupowaObslugaPodmiotow = true;
    // With group handling on, the main entity's transfers are joined by those of the listed
    // communities: 6 appears, 7 of entity 30 does not.
    m.WykazWspolnot = {20};
    m.PrzelewyOtwarcie(0, pocz, kon, 0);
    EXPECT_EQ(klucze(), (std::vector<std::string>{"6", "4", "1", "2", "3"}));
    // An empty list adds no community, which leaves the main entity alone rather than opening all
    // of them.
    m.WykazWspolnot.clear();
    m.PrzelewyOtwarcie(0, pocz, kon, 0);
    EXPECT_EQ(klucze(), (std::vector<std::string>{"4", "1", "2", "3"}));
    m.GrupowaObslugaPodmiotow = false;
    // With group handling off, the first argument picks a single entity, so only transfer 7 is
    // left.
    m.PrzelewyOtwarcie(30, pocz, kon, 0);
    EXPECT_EQ(klucze(), (std::vector<std::string>{"7"}));
    // Brings the table back to the first five rows, on which the filter cases below rely.
    Exec("DELETE FROM PRZELEWY WHERE KLUCZ > 5");
    m.PrzelewyOtwarcie(TdmDokumentyKsiegowe::TFiltrPrzelewow{});
    EXPECT_EQ(klucze(), std::vector<std::string>{"(zamknięta)"});
    // The values are two dates, print status, payment state and subject. Status 1 finds the marked
    // transfer and 3 the unmarked ones. Payment 1 finds the paid transfer, 2 the unpaid one and 3
    // those without items. Unlike the dated list, this one includes transfer 5.
    for (const auto& [filtr, oczekiwane] : std::vector<std::pair<TdmDokumentyKsiegowe::TFiltrPrzelewow, std::vector<std::string>>>{
             {{EncodeDate(2026, 3, 6), EncodeDate(2026, 3, 7), 0, 0, 0}, {"2", "3"}},
             {{0, 0, 1, 0, 0}, {"4"}},
             {{0, 0, 3, 0, 0}, {"1", "2", "3", "5"}},
             {{0, 0, 0, 1, 0}, {"1"}},
             {{0, 0, 0, 2, 0}, {"3"}},
             {{0, 0, 0, 3, 0}, {"4", "2", "5"}},
             {{0, 0, 0, 0, 5}, {"1", "2", "3", "5"}}}) {
        m.PrzelewyOtwarcie(filtr);
        EXPECT_EQ(klucze(), oczekiwane) << filtr.Status << " " << filtr.Zaplata;
    }
}

// The upgrade keeps the stand-in's entries and gives a new entry a key of
// its own.
TEST(KasaBankuUpgrade, TheStandInEntriesKeepTheirValues)
{
    constexpr const char* kSkrypt = "B17_86_87.sql";
    ConnectionOptions o;
    o.database = (std::filesystem::path(qel::test::PrivateTempDir()) / "kasabanku.fdb").string();
    Connection c(o);
    const std::filesystem::path folder = qel::test::ScriptsBefore("skrypty-kasy", kSkrypt);
    CreateDatabaseWithScript(c, folder.string(), false);
    // Brings the database to the state just before the tested script, so that the old row is
    // inserted into the old form of the table.
    UpgradeDatabase(c, folder.string());
    qel::test::Exec(c, "INSERT INTO DOKUMENTYKASYBANKU (KLUCZ, DOKUMENT, TYPDOTYCZY, DOTYCZY, ZALICZKOBIORCA, KWOTA) "
                       "VALUES (41, 900, 'K', 5, 3, 12.34)");
    qel::test::AddScript(folder, kSkrypt);
    // Exactly one script is run, the one just added.
    EXPECT_EQ(UpgradeDatabase(c, folder.string()), 1);
    // No key is given here: the new entry must get 42, the one after the existing 41, and not
    // collide with it.
    qel::test::Exec(c, "INSERT INTO DOKUMENTYKASYBANKU (DOKUMENT, LP, WLT_KURS) VALUES (900, 2, 4.1234)");
    // The old row keeps its values, and its LP is NULL because it was never given one.
    EXPECT_EQ(qel::test::Rows(c, "SELECT KLUCZ, DOKUMENT, LP, TYPDOTYCZY, DOTYCZY, ZALICZKOBIORCA, KWOTA, WLT_KURS "
                                 "FROM DOKUMENTYKASYBANKU ORDER BY KLUCZ"),
              (std::vector<std::string>{"41|900|-|K|5|3|12.34|-", "42|900|2|-|-|-|-|4.1234"}));
    EXPECT_EQ(qel::test::Rows(c, "SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = "
                                 "'DOKUMENTYKASYBANKU' AND RDB$FIELD_NAME <> 'KLUCZ'"),
              std::vector<std::string>{"32"});
    // The system tables pad names with blanks, so the name is trimmed before it is compared as
    // text.
    EXPECT_EQ(qel::test::Rows(c, "SELECT TRIM(RDB$RELATION_NAME), COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME "
                                 "IN ('PRZELEWY', 'POZYCJEPRZELEWOW') GROUP BY 1 ORDER BY 1"),
              (std::vector<std::string>{"POZYCJEPRZELEWOW|16", "PRZELEWY|19"}));
    // The order of the columns matters: the document and the type come first, matching the search
    // for a number within one document and type.
    EXPECT_EQ(qel::test::IndexColumns(c, "DOKUMENTYKASYBANKU_NUMER"),
              (std::vector<std::string>{"DOKUMENT", "TYP", "NUMER"}));
    EXPECT_EQ(qel::test::IndexColumns(c, "DOKUMENTYKASYBANKU_ZALICZKOB"), std::vector<std::string>{"ZALICZKOBIORCA"});
    EXPECT_EQ(qel::test::IndexColumns(c, "PRZELEWY_DOTYCZY"),
              (std::vector<std::string>{"TYPDOTYCZY", "DOTYCZY", "DATA"}));
    EXPECT_EQ(qel::test::IndexColumns(c, "POZYCJEPRZELEWOW_SYMBOL"), std::vector<std::string>{"SYMBOL"});
    EXPECT_EQ(qel::test::PrimaryKey(c, "POZYCJEPRZELEWOW"), (std::vector<std::string>{"DOKUMENT", "LP"}));
    // On a database without transfers the first key drawn is 1.
    EXPECT_EQ(qel::test::Rows(c, "SELECT KLUCZ FROM DAJ_PRZELEW"), std::vector<std::string>{"1"});
}
