// A warehouse document posted to accounting by a process killed in the
// middle of it: wherever the kill lands, the database holds every booking
// line of the posting or none of them, and posting again completes it once.
// The accounting module is a stand-in that writes each booking line as it
// is given, and the document's header at the end, inside the posting's
// transaction (what the accounting documents module does with them).
#include "dDokumentyMagazynowe.h"
#include "QelFirebird.h"
#include "QelParamList.h"
#include "QelSqlProvider.h"
#include "dSystem.h"
#include "oMagazynu.h"
#include "support/KilledWrite.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

using namespace qel;
namespace fs = std::filesystem;

namespace {

// Przygotuj creates this many items and Stan expects kPozycji * kLinii = 300 booking lines, so
// both follow a change here. Fewer items shorten the write and leave a kill less room to land
// inside it.
constexpr int kPozycji = 150;   // items of the posted document
// Has to equal the number of definition lines that the constructor of Ksiegowe adds, or Stan never
// reports "whole".
constexpr int kLinii = 2;       // definition lines every item matches

ConnectionOptions Baza(const std::string& plik)
{
    ConnectionOptions o;
    o.database = plik;
    return o;
}

// Yearly expressions play no part in this posting: no key is ever found and each value is 0.00.
class Wyrazenia : public AccountingExpressions {
public:
    void StartCalculation() override {}
    std::int64_t FindExpressionKey(const std::string&) override { return 0; }
    Decimal ExpressionValue(std::int64_t, TDateTime, TDateTime, int, int, const std::string&, std::int64_t) override
    {
        return Decimal(0, 2);
    }
};

// The accounting module's part of a posting, written to the test's tables.
class Ksiegowe : public AccountingDocuments {
public:
    explicit Ksiegowe(TdmSystem& system) : system_(system)
    {
        // Two lines, each marked for posting and using its amount type as its keys, so that every
        // item gives two entries.
        for (const char* typ : {"_D+", "_DN+"}) {
            PostingDefinitionLine l;
            l.DoKsiegowania = true;
            l.TypKwoty = typ;
            l.Klucze = typ;
            linie_.push_back(l);
        }
    }
    std::int64_t DefinitionKey() override { return 7; }
    const std::vector<PostingDefinitionLine>& DefinitionLines() override { return linie_; }
    PostingLineData& LineData(std::size_t i) override
    {
        // The data of a line is created when first asked for. A std::map keeps the returned
        // reference valid while other lines are added; ClearBookings ends its life.
        auto it = dane_.find(i);
        if (it == dane_.end())
            it = dane_.emplace(i, PostingLineData{"", "", "Ksg"}).first;
        return it->second;
    }
    void AddEntry(std::size_t i, const PostingEntry& e) override
    {
        // Each entry goes to the database at once instead of being collected, so a kill can fall
        // between any two lines. Only the surrounding transaction then keeps a partial set from
        // being seen.
        system_.GeneralProvider().Execute("INSERT INTO KSIEGOWANIA_TESTU (DOKUMENT, LINIA, KLUCZE, KWOTA) VALUES (1, ?, ?, ?)",
                                          {Variant(static_cast<std::int64_t>(i)), Variant(e.Klucze),
                                           Variant(e.Kwota.ToString())});
    }
    void ClearBookings() override
    {
        dane_.clear();
        // Removing the old lines within the posting's own transaction is what makes a second
        // posting replace the first: if the process dies, the delete is undone together with the
        // new lines. Without an open write transaction just the memory is cleared.
        if (system_.WriteTransactionOpen())
            system_.GeneralProvider().Execute("DELETE FROM KSIEGOWANIA_TESTU WHERE DOKUMENT = 1", {});
    }
    AccountingExpressions* YearlyExpressions() override { return &wyrazenia_; }
    void Post(std::int64_t definicja, int) override
    {
        // The header stores the number of lines found at this moment, so Post has to come after
        // the last AddEntry. MATCHING on the document updates an existing header, which keeps a
        // repeated posting at one header.
        system_.GeneralProvider().Execute("UPDATE OR INSERT INTO DEKRETY_TESTU (DOKUMENT, DEFINICJA, LINII) VALUES "
                                          "(1, ?, (SELECT COUNT(*) FROM KSIEGOWANIA_TESTU WHERE DOKUMENT = 1)) "
                                          "MATCHING (DOKUMENT)",
                                          {Variant(definicja)});
    }

private:
    TdmSystem& system_;
    std::vector<PostingDefinitionLine> linie_;
    std::map<std::size_t, PostingLineData> dane_;
    Wyrazenia wyrazenia_;
};

void Przygotuj(Connection& c)
{
    // Both tables become part of the template database, so each copy made from it starts with them
    // present and empty.
    c.ExecuteImmediate("CREATE TABLE KSIEGOWANIA_TESTU (DOKUMENT INTEGER, LINIA INTEGER, KLUCZE VARCHAR(20), "
                       "KWOTA VARCHAR(20))");
    c.ExecuteImmediate("CREATE TABLE DEKRETY_TESTU (DOKUMENT INTEGER NOT NULL PRIMARY KEY, DEFINICJA INTEGER, "
                       "LINII INTEGER)");
    Transaction t(c);
    for (const std::string& sql : {
             std::string("INSERT INTO ZAKLADY (KLUCZ, NAZWA, IDENT, GRUPA) VALUES (5, 'Apteka szpitalna', 'APT', 'R')"),
             std::string("INSERT INTO INDEKS (KLUCZ, TYP, GRUPA, NAZWA, JM) VALUES (1, 'L', 'ANT', 'Lek', 'tab')"),
             std::string("INSERT INTO PRODUKTY (KLUCZ, MATERIAL, NAZWA_HANDLOWA, VAT, JM_EWID, JM_OPAK, ILOSC_W_OPAK, "
                         "DAWKA, ILOSC_DAWEK, ILOSC_J_MIARY, MASA_NETTO) VALUES (1, 1, 'Lek', 'A', 'tab', 'Opk', 10, "
                         "500, 1, 1, 0)"),
             std::string("INSERT INTO OBROTYMAGAZYNU (KLUCZ, ZAKLAD, ROK, MIESIAC, PRZYCH_ROZCH, TYP_DOKUM, "
                         "PODTYP_DOKUM, TYP, NR_DOKUM, DATA_WYST, PRZYCHOD, ROZCHOD, FAKTURA) VALUES (1, 5, 2024, 4, "
                         "'+', 'PZ', 'XXX', 'L', '              1', '2024-04-02', 61500, 0, 'FV 7')"),
             std::string("INSERT INTO WMAGAZYNIE (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, ILOSC, WARTOSC, CENA) VALUES "
                         "(1, 5, 1, 1, 400, 800, 2)"),
             "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < " + std::to_string(kPozycji) +
                 ") DO BEGIN INSERT INTO POZYCJAOBROTU (KLUCZ, OBROTYMAGAZYNU, POZYCJA, PRZYCH_ROZCH, MATERIAL, "
                 "WMAGAZYNIE, ILOSC, CENA, WARTOSC, ORYGWARTOSC) VALUES (:I + 1, 1, :I + 1, '+', 1, 1, 1, 123, 123, "
                 "0); I = I + 1; END END",
         }) {
        Statement st(t, sql, false);
        st.Execute();
    }
    t.Commit();
}

// "none" (no booking line, no posted header), "whole" (every line and the
// header counting them), else what it is.
std::string Stan(const std::string& plik)
{
    Connection c(Baza(plik));
    c.Connect();
    std::string wynik;
    {
        // The inner block ends the read-only transaction before the connection is closed.
        Transaction tr(c, {TransactionMode::ReadOnly});
        const std::int64_t linie = QueryValue(tr, "SELECT COUNT(*) FROM KSIEGOWANIA_TESTU").AsInteger();
        // MAX over an empty table gives NULL, so this stays a Variant and is converted only after
        // the count has shown that one header exists.
        const Variant naglowek = QueryValue(tr, "SELECT MAX(LINII) FROM DEKRETY_TESTU");
        const std::int64_t naglowkow = QueryValue(tr, "SELECT COUNT(*) FROM DEKRETY_TESTU").AsInteger();
        tr.Commit();
        // "none" needs both tables empty. "whole" needs 300 lines, one header and a header that
        // counted 300; anything else is spelled out, for example "120 lines, 0 headers".
        if (linie == 0 && naglowkow == 0)
            wynik = "none";
        else if (linie == kPozycji * kLinii && naglowkow == 1 && naglowek.AsInteger() == linie)
            wynik = "whole";
        else
            wynik = std::to_string(linie) + " lines, " + std::to_string(naglowkow) + " headers";
    }
    c.Disconnect();
    return wynik;
}

} // namespace

// The child's work: the document opened and posted, as the document form's
// posting action does.
TEST(ZabicieDekretacji, Child)
{
    const std::string plik = test::ChildDatabase();
    // In an ordinary run of the test program no database is handed over, so the test skips itself.
    // It does its work when started as the child process.
    if (plik.empty())
        GTEST_SKIP() << "run by the kill test";
    Connection c(Baza(plik));
    c.Connect();
    TdmSystem system(c, [] { return static_cast<Transaction*>(nullptr); });
    TQelParamList parametry;
    // The VAT rate for code A in 2024, the code stored with the product in Przygotuj.
    parametry.WriteAsString("2024:ProcentyVat", "A", "23");
    MagazynProgramContext k;
    k.Dokumenty.Params = &parametry;
    k.Dokumenty.Today = [] { return EncodeDate(2024, 5, 20); };
    TobjMagazynu obj(system, nullptr, k);
    // Warehouse, year and month must be those of the prepared document, as must the type PZ below.
    obj.UstawDaneMagazynu(5, 2024, 4);
    obj.SetTyp_dokum("PZ");
    Ksiegowe ksiegowe(system);
    obj.dmDokumentyMagazynowe().dmDokumentyKsiegowe = &ksiegowe;
    obj.OtworzDokumentObrotu(1);
    // std::endl flushes, so the word leaves the process even if it is killed right after. Between
    // "ready" and "done" lies nothing but the posting.
    std::cout << "ready" << std::endl;
    obj.dmDokumentyMagazynowe().DekretujDokumentObrotu();
    std::cout << "done" << std::endl;
}

TEST(ZabicieDekretacji, WhereverTheKillLandsThePostingIsWholeOrNoneAndPostingAgainCompletesIt)
{
    // The process id in the name keeps test runs going on at the same time out of each other's
    // files.
    const fs::path folder = fs::path(test::DiskTempDir()) / ("dekretacja_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string wzor = (folder / "wzor.fdb").string();
    fs::copy_file(test::SchemaTemplateFile(test::DbSchema::Main), wzor, fs::copy_options::overwrite_existing);
    {
        Connection c(Baza(wzor));
        c.Connect();
        Przygotuj(c);
        // The connection is closed before the file is copied, since a copy of a database still in
        // use could be inconsistent.
        c.Disconnect();
    }
    const std::string child = "ZabicieDekretacji.Child";
    // Posted again over a whole posting: replaced, not doubled.
    const std::string runda = (folder / "runda.fdb").string();
    // The two complete runs work on their own copy, so wzor stays unposted for the kill rounds.
    fs::copy_file(wzor, runda, fs::copy_options::overwrite_existing);
    // The second pass posts over a finished posting. It must again give 300 lines and one header;
    // doubled lines would read as "600 lines, 1 headers".
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(test::RunChildWrite(child, runda, (folder / "zamki").string(), std::nullopt).finished);
        ASSERT_EQ(Stan(runda), "whole");
    }
    const test::KillRounds k = test::RunKillRounds(child, wzor, folder.string(), Stan);
    std::printf("killed posting: %d rounds left nothing, %d the whole posting (write %lld us)\n", k.none, k.whole,
                static_cast<long long>(k.writing.count()));
    // At least one kill must have landed before the commit; if every round ended with the whole
    // posting, nothing would have been shown about an interrupted one.
    EXPECT_GT(k.none, 0);
    fs::remove_all(folder);
}
