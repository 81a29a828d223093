// The document look-up's registers by the user's rights and its columns by
// type, and the voucher printout's data: the document and its lines by
// range, template and report order, the range line and the account sums
// folded by a sum template, over a database made by the updater's scripts.
#include "PolecenieKsiegowania.h"
#include "QelCodePages.h"
#include "QelDates.h"
#include "QelFieldValues.h"
#include "QelFirebird.h"
#include "QelUserInteraction.h"
#include "RoczneDaneFinansowe.h"
#include "WyborDokumentu.h"
#include "dDokumentyKsiegowe.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace qel;
using qel::test::DbSchema;
using qel::test::DbTarget;
using qel::test::TempDatabase;
using qel::test::TempDatabaseOptions;

namespace {

// The PolecenieKsiegowania fixture also writes 2026 as a literal into its SQL, while roczne_ is
// built for this constant. Changing the constant alone would leave the chart and the document in
// another year than the one the modules work on.
constexpr int kRok = 2026;
constexpr int kDokument = 900;

// Amounts are compared as text with two decimals, so 130 reads as "130.00" and the tail of a
// double does not matter. snprintf cuts off at the buffer's size instead of writing past it.
std::string Kwota(double v)
{
    char b[32];
    std::snprintf(b, sizeof b, "%.2f", v);
    return b;
}

class WyborDokumentu : public ::testing::Test {
protected:
    // The database comes first because TdmSystem works on its connection, and the global system
    // pointer is set once the object exists. A derived fixture has to call this before it uses db_
    // or system_.
    void SetUp() override
    {
        TempDatabaseOptions options;
        options.schema = DbSchema::Main;
        db_ = std::make_unique<TempDatabase>(DbTarget::Embedded, options);
        system_ = std::make_unique<TdmSystem>(db_->Db(), [] { return nullptr; });
        SetDmSystem(system_.get());
        // The interaction found here is kept and put back in TearDown, so the scripted one does
        // not stay installed for tests that run later in the same process.
        poprzednie_ = SetUserInteraction(std::make_shared<ScriptedInteraction>());
    }
    // Both globals are reset while system_ is still alive. The members are destroyed after
    // TearDown, so without this the global would point to a deleted object.
    void TearDown() override
    {
        SetUserInteraction(poprzednie_);
        SetDmSystem(nullptr);
    }
    // Each statement is committed in a transaction of its own, so that the code under test, which
    // reads in other transactions, sees the row.
    void Exec(const std::string& sql, const std::vector<Variant>& params = {})
    {
        Transaction t(db_->Db());
        ExecuteSql(t, sql, params);
        t.Commit();
    }
    // A register; names are stored in the DOS 852 code page of the tables.
    void Rejestr(int klucz, int rok, const char* typ, const char* podrodzaj, const std::string& nazwa, int podmiot)
    {
        // The kind is fixed to 'FV', so registers differ by key, year, type, sub-kind and entity,
        // and these are what the look-up is checked on.
        Exec("INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, RODZAJ, PODRODZAJ, NAZWA, PODMIOT_FINANSOWY) "
             "VALUES (?, ?, ?, 'FV', ?, ?, ?)",
             {Variant(klucz), Variant(rok), Variant(std::string(typ)), Variant(std::string(podrodzaj)),
              Variant(TranslateDOS852(nazwa, true)), Variant(podmiot)});
    }
    // Holder, kind and subject are the same in every row written here. The tab, the name of the
    // right and its value are what decide whether a register is listed.
    void Prawo(int osoba, const char* zakladka, const std::string& prawo, const char* wartosc)
    {
        Exec("INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, WARTOSC) "
             "VALUES (?, 'O', 'F', 0, ?, ?, ?)",
             {Variant(osoba), Variant(std::string(zakladka)), Variant(prawo), Variant(std::string(wartosc))});
    }

    // Declared before system_ and therefore destroyed after it, as system_ was built on this
    // database's connection.
    std::unique_ptr<TempDatabase> db_;
    std::unique_ptr<TdmSystem> system_;
    std::shared_ptr<UserInteraction> poprzednie_;
};

// Registers of entity 0 and of entity 7 in 2026, one of 2025 and one of
// another type; user 3 holds rights to some of them, user 4 to none.
TEST_F(WyborDokumentu, RegistersFollowTheUsersRightsAlsoForAnEntity)
{
    Rejestr(11, kRok, "F", "", "Faktury sprzedaży", 0);
    Rejestr(12, kRok, "F", "", "Faktury korygujące", 0);
    Rejestr(13, kRok, "F", "ZAL", "Zaliczki", 0);
    Rejestr(17, kRok, "F", "ZAL", "Zaliczki otrzymane", 0);
    Rejestr(14, kRok, "F", "", "Faktury wspólnoty", 7);
    Rejestr(16, kRok, "F", "", "Czynsze wspólnoty", 7);
    // Key 11 repeats in 2025, so a look-up by key without the year would mix two registers. The
    // 2025 case expects this name alone.
    Rejestr(11, 2025, "F", "", "Faktury 2025", 0);
    Rejestr(15, kRok, "K", "", "Kasa", 0);
    Prawo(3, "REJESTRY", "REJESTR_11", "SEEK");
    // A row whose value is "NOT" grants nothing: register 12 is absent from user 3's list although
    // a row for it exists.
    Prawo(3, "REJESTRY", "REJESTR_12", "NOT");
    // A right may also come from the FAKTURY tab, but then its name starts with FAKTURY_. This row
    // is what lists register 13 for user 3, who has no REJESTR_13.
    Prawo(3, "FAKTURY", "FAKTURY_13", "EDIT");
    Prawo(3, "REJESTRY", "REJESTR_16", "NEW");
    Prawo(4, "FAKTURY", "REJESTR_11", "SEEK");   // a right of another tab counts for nothing

    // The conditions are filled by position: entity, type, year, advance registers only, user,
    // administrator. The failure message prints them in the same order.
    struct Przypadek {
        WarunkiRejestrowWyboru w;
        std::vector<std::string> rejestry;
    };
    // Results are "key=name" sorted by name, not by key: "Faktury korygujące" puts 12 before 11.
    // User 3 gets 11 (SEEK) and 13 (EDIT), but neither 12 (NOT) nor 17 (no row). An administrator
    // gets all registers of the entity, year and type even as user 4, who has no usable right.
    // With the advance flag the sub-kind ZAL keeps 13 and 17. The names are expected in readable
    // form although the table stores them in the DOS code page.
    const std::vector<Przypadek> przypadki{
        {{0, "F", kRok, false, 3, false}, {"11=Faktury sprzedaży", "13=Zaliczki"}},
        {{0, "F", kRok, false, 4, false}, {}},
        {{0, "F", kRok, false, 4, true},
         {"12=Faktury korygujące", "11=Faktury sprzedaży", "13=Zaliczki", "17=Zaliczki otrzymane"}},
        {{0, "F", kRok, true, 3, false}, {"13=Zaliczki"}},
        {{0, "F", kRok, true, 4, true}, {"13=Zaliczki", "17=Zaliczki otrzymane"}},
        {{7, "F", kRok, false, 3, false}, {"16=Czynsze wspólnoty"}},
        {{7, "F", kRok, false, 4, false}, {}},
        {{7, "F", kRok, false, 4, true}, {"16=Czynsze wspólnoty", "14=Faktury wspólnoty"}},
        {{0, "F", 2025, false, 4, true}, {"11=Faktury 2025"}},
        {{0, "K", kRok, false, 4, true}, {"15=Kasa"}},
    };
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(RejestryWyboruDokumentu(p.w), p.rejestry)
            << p.w.Podmiot << " " << p.w.Typ << " " << p.w.Rok << " " << p.w.TylkoZaliczkowe << " " << p.w.Osoba
            << " " << p.w.Administrator;
}

TEST(KolumnyWyboruDokumentu, ShownByDocumentType)
{
    // Each visible field name is followed by a space, which is why the expected strings below end
    // with one.
    auto widoczne = [](const std::string& typ) {
        std::string s;
        for (const KolumnaWyboruDokumentu& k : KolumnyWyboruDokumentu(typ))
            if (k.Widoczna)
                s += k.Pole + " ";
        return s;
    };
    struct Przypadek {
        const char* typ;
        const char* kolumny;
    };
    // The cases pin down the differences between types: "F" lacks the SYMBOL column that "Z" and
    // "R" show, and "B" is the set of "K" followed by five VAT columns.
    for (const Przypadek& p : std::vector<Przypadek>{
             {"F", "OpisDokumentu DATA_REJ OpisKontrahenta RAZEM OpisSalda OPIS "},
             {"Z", "OpisDokumentu SYMBOL DATA_REJ OpisKontrahenta RAZEM OpisSalda OPIS "},
             {"R", "OpisDokumentu SYMBOL DATA_REJ OpisKontrahenta RAZEM OpisSalda OPIS "},
             {"P", "OpisDokumentu DATA_REJ OPIS WINIEN NiezgodnoscStron MA "},
             {"V", "OpisDokumentu DATA_REJ OPIS WINIEN NiezgodnoscStron MA "},
             {"K", "OpisDokumentu DATA_REJ BO BladBO WPLATY WYPLATY BZ "},
             {"B", "OpisDokumentu DATA_REJ BO BladBO WPLATY WYPLATY BZ BO_VAT BladBO_VAT WPLATY_VAT WYPLATY_VAT "
                   "BZ_VAT "},
             {"L", "OpisDokumentu DATA_REJ OPIS "}})
        EXPECT_EQ(widoczne(p.typ), p.kolumny) << p.typ;
    // Titles are collected from hidden columns too: type "B" shows 12 columns but the list has 20.
    // Visibility changes with the type while the place of a column stays, and the three empty
    // titles belong to the mismatch and error columns.
    std::vector<std::string> tytuly;
    for (const KolumnaWyboruDokumentu& k : KolumnyWyboruDokumentu("B"))
        tytuly.push_back(k.Tytul);
    EXPECT_EQ(tytuly, (std::vector<std::string>{"Nr dokumentu", "Symbol faktury", "Data rej", "Kontrahent", "BRUTTO",
                                                "Saldo", "Opis", "WINIEN", "", "MA", "BO", "", "Wpłaty", "Wypłaty",
                                                "BZ", "BO VAT", "", "Wpłaty VAT", "Wypłaty VAT", "BZ VAT"}));
}

TEST(WarunekZakresuPK, RangeAndTemplates)
{
    struct Przypadek {
        int zakres;
        const char* szablon;
        const char* tekst;
    };
    // Range 0 adds no text and an empty template adds none. The comma appears when both parts are
    // present, and the template is trimmed, so " 4? " is printed as "4?".
    for (const Przypadek& p : std::vector<Przypadek>{{0, "", ""},
                                                     {1, "", "Bilansowe"},
                                                     {2, "", "Pozabilansowe"},
                                                     {1, "401-??;100", "Bilansowe, szablon(-y) : 401-??;100"},
                                                     {0, " 4? ", "szablon(-y) : 4?"}})
        EXPECT_EQ(WarunekZakresuPK(p.zakres, p.szablon), p.tekst) << p.zakres << " " << p.szablon;
    // The result names the field to sort by. An empty name means no sorting of its own, and "PK"
    // then shows the lines by their LP, as the line test below expects.
    EXPECT_EQ(PorzadekPozycjiPK("PKS"), "Symbol");
    EXPECT_EQ(PorzadekPozycjiPK("PKO"), "OpisPK");
    EXPECT_EQ(PorzadekPozycjiPK("PK"), "");
    EXPECT_EQ(PorzadekPozycjiPK("SUM"), "");
}

// Chart: 100 cash, 401 with 01, 402 with 05, 090 off-balance. Document 900
// holds four lines: 401-01 debit 100 and 402-05 debit 50 (symbol "B"),
// 401-01 debit 30 (symbol "A"), 100 credit 180, 090 debit 7.
class PolecenieKsiegowania : public WyborDokumentu {
protected:
    // The chart, the document and its lines are written before roczne_ and the modules are built,
    // so nothing these load can miss the rows.
    void SetUp() override
    {
        WyborDokumentu::SetUp();
        // Each string holds the first seven column values and the year is appended. The parent key
        // builds the symbol: 14 ('01') under 13 ('401') gives 401-01. The balance mark stands on
        // the upper account, the lower ones have NULL, and yet their lines must count as balance
        // lines in range 1.
        for (const char* w : {"1, 'P', 'S', '', 'Plan', NULL, NULL", "10, 'K', 'S', '100', 'Kasa', 1, 'A'",
                              "13, 'K', 'S', '401', 'Zuzycie materialow', 1, 'W'",
                              "14, 'K', 'A', '01', 'Leki', 13, NULL", "15, 'K', 'S', '402', 'Uslugi obce', 1, 'W'",
                              "16, 'K', 'A', '05', 'Sprzatanie', 15, NULL",
                              "20, 'K', 'S', '090', 'Pozabilansowe', 1, 'Z'"})
            Exec(std::string("INSERT INTO SKLADNIKIKONT (KLUCZ, TYP, RODZAJ, SYMBOL, NAZWA, NADRZEDNY, BILANS, ROK) "
                             "VALUES (") +
                 w + ", 2026)");
        Exec("INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, RODZAJ, NAZWA) VALUES (1, 2026, 'P', 'PK', "
             "'Polecenia')");
        const TDateTime d = EncodeDate(kRok, 3, 10);
        Exec("INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, DEFINICJA, ROK, MIESIAC, TYP, TYP_DOKUM, NR_DOKUM, DATA_REJ, "
             "DATA_WYST, DATA_SPRZ, DATA_OTRZ, DATA_PLAT, WINIEN, MA, OPIS) VALUES (?, 1, 2026, 3, 'P', 'PK', '7', "
             "?, ?, ?, ?, ?, 180, 180, 'Zestaw')",
             {Variant(kDokument), Variant::FromDateTime(d), Variant::FromDateTime(d), Variant::FromDateTime(d),
              Variant::FromDateTime(d), Variant::FromDateTime(d)});
        Linia(1, 1, ";000013;000014;", "B", "Leki", "100", "0");
        Linia(2, 2, ";000015;000016;", "B", "Sprzatanie", "50", "0");
        Linia(3, 3, ";000013;000014;", "A", "Leki dodatkowe", "30", "0");
        Linia(4, 4, ";000010;", "C", "Zaplata", "0", "180");
        Linia(5, 5, ";000020;", "D", "Ewidencja", "7", "0");
        roczne_ = std::make_unique<TRoczneDaneFinansowe>(*system_, 0, kRok, nullptr);
        KontekstDokumentowKsiegowych k;
        k.DateFormat = "dd.mm.yyyy";
        // The calling module must have its year data and month before pk_ is set up, because pk_
        // takes its objects from it.
        wywolujacy_ = std::make_unique<TdmDokumentyKsiegowe>(*system_, k);
        wywolujacy_->UstawObiektyModulu(1, roczne_.get());
        wywolujacy_->SetMiesiac(3);
        pk_ = std::make_unique<TPolecenieKsiegowania>(*system_, k);
        pk_->UstawObiektyModulu(*wywolujacy_);
        pk_->Dokument = kDokument;
    }
    // Released in the reverse order of building, as pk_ was given the calling module and that one
    // was given roczne_. All three must go before the base clears the global system and its own
    // members follow.
    void TearDown() override
    {
        pk_.reset();
        wywolujacy_.reset();
        roczne_.reset();
        WyborDokumentu::TearDown();
    }
    void Linia(int klucz, int lp, const char* klucze, const char* symbol, const char* opis, const char* winien,
               const char* ma)
    {
        // The two amounts are spliced into the statement as number literals, so callers must pass
        // plain numbers such as "100". The other varying values are bound.
        Exec(std::string("INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT, LP, ROK, MIESIAC, LPDEFINICJI, "
                         "KLUCZE, TYPDOTYCZY, DOTYCZY, SYMBOL, OPISPK, WLT_KRAJ, WINIEN, MA, DEFINICJA) VALUES (?, ?, "
                         "?, 2026, 3, 0, ?, '', 0, ?, ?, '', ") +
                 winien + ", " + ma + ", 1)",
             {Variant(klucz), Variant(kDokument), Variant(lp), Variant(std::string(klucze)),
              Variant(std::string(symbol)), Variant(std::string(opis))});
    }
    // The lines as "lp symbol-of-account line-symbol debit credit".
    std::vector<std::string> Linie()
    {
        // The walk follows the data set's current order, so the sorting chosen by Przygotuj shows
        // up directly in the result.
        std::vector<std::string> w;
        TQelClientDataSet& p = pk_->Modul().PozDokumentowKsiegowych;
        for (p.First(); !p.Eof(); p.Next())
            w.push_back(p.FieldByName("LP").AsString() + " " + p.FieldByName("SymbolKonta").AsString() + " " +
                        p.FieldByName("SYMBOL").AsString() + " " + Kwota(p.FieldByName("WINIEN").AsFloat()) +
                        " " + Kwota(p.FieldByName("MA").AsFloat()));
        return w;
    }
    std::vector<std::string> Sumy()
    {
        std::vector<std::string> w;
        TQelDataSumDataSet& s = pk_->Sumy;
        for (s.First(); !s.Eof(); s.Next())
            w.push_back(s.FieldByName("Fragment").AsString() + "|" + s.FieldByName("SymbolKonta").AsString() + "|" +
                        s.FieldByName("NazwaKonta").AsString() + "|" +
                        Kwota(s.FieldByName("Winien").AsFloat()) + "|" +
                        Kwota(s.FieldByName("Ma").AsFloat()));
        return w;
    }

    std::unique_ptr<TRoczneDaneFinansowe> roczne_;
    std::unique_ptr<TdmDokumentyKsiegowe> wywolujacy_;
    std::unique_ptr<TPolecenieKsiegowania> pk_;
};

TEST_F(PolecenieKsiegowania, LinesByRangeTemplateAndReportOrder)
{
    struct Przypadek {
        const char* typ;
        int zakres;
        const char* szablon;
        std::vector<std::string> linie;
    };
    const std::vector<Przypadek> przypadki{
        {"PK", 0, "",
         {"1 401-01 B 100.00 0.00", "2 402-05 B 50.00 0.00", "3 401-01 A 30.00 0.00", "4 100 C 0.00 180.00",
          "5 090 D 7.00 0.00"}},
        {"PKS", 1, "",
         {"3 401-01 A 30.00 0.00", "1 401-01 B 100.00 0.00", "2 402-05 B 50.00 0.00", "4 100 C 0.00 180.00"}},
        {"PKO", 0, "", {"5 090 D 7.00 0.00", "1 401-01 B 100.00 0.00", "3 401-01 A 30.00 0.00",
                        "2 402-05 B 50.00 0.00", "4 100 C 0.00 180.00"}},
        {"PK", 2, "", {"5 090 D 7.00 0.00"}},
        {"PK", 0, "401-??;100", {"1 401-01 B 100.00 0.00", "3 401-01 A 30.00 0.00", "4 100 C 0.00 180.00"}},
        {"PK", 0, "999", {}},
    };
    for (const Przypadek& p : przypadki) {
        // One module serves all cases, so range and template are both set before each Przygotuj.
        // Leaving one out would carry over the value of the case before.
        pk_->Zakres = p.zakres;
        pk_->Szablon = p.szablon;
        pk_->Przygotuj(p.typ);
        // The document itself stays listed even when the range or the template leaves none of its
        // lines.
        EXPECT_EQ(pk_->Modul().WykazDokumentow.RecordCount(), 1) << p.typ;
        EXPECT_EQ(pk_->Modul().DokumentyKsiegowe.FieldByName("OPIS").AsString(), "Zestaw") << p.typ;
        EXPECT_EQ(Linie(), p.linie) << p.typ << " " << p.zakres << " " << p.szablon;
    }
}

TEST_F(PolecenieKsiegowania, SumsFoldedBySumTemplate)
{
    pk_->SzablonSum = "?" "?-";   // two places of the account, then a dash
    pk_->Przygotuj("SUM");
    EXPECT_EQ(Sumy(), (std::vector<std::string>{"09-|090|Pozabilansowe|7.00|0.00", "10-|100|Kasa|0.00|180.00",
                                                "40-|401-01|Zuzycie materialow, Leki|130.00|0.00",
                                                "40-|402-05|Uslugi obce, Sprzatanie|50.00|0.00"}));
    // Without a sum template the fragment is empty and the sums per account stay as they were.
    // Range 1 takes 090 out, so three rows remain.
    pk_->SzablonSum.clear();
    pk_->Zakres = 1;
    pk_->Przygotuj("SUM");
    EXPECT_EQ(Sumy(), (std::vector<std::string>{"|100|Kasa|0.00|180.00", "|401-01|Zuzycie materialow, Leki|130.00|0.00",
                                                "|402-05|Uslugi obce, Sprzatanie|50.00|0.00"}));
}

TEST_F(PolecenieKsiegowania, DocumentNoLongerThereGivesEmptyLists)
{
    // Key 901 is not in the database. Przygotuj has to return normally, with the document list
    // open and empty, the document's own data set closed, and lines and sums that can still be
    // walked and yield nothing.
    pk_->Dokument = 901;
    pk_->Przygotuj("SUM");
    EXPECT_EQ(pk_->Modul().WykazDokumentow.RecordCount(), 0);
    EXPECT_FALSE(pk_->Modul().DokumentyKsiegowe.Active());
    EXPECT_EQ(Linie(), std::vector<std::string>{});
    EXPECT_EQ(Sumy(), std::vector<std::string>{});
}

} // namespace
