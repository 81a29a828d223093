// Posting of warehouse document items through a recording accounting
// module: which definition lines an item's record matches, the amounts and
// percentage splits they book, the subjects of the booking lines, and the
// document posted in one transaction.
#include "dDokumentyMagazynowe.h"
#include "KsiegowaniaMagazynu.h"
#include "OpisyDefinicji.h"
#include "RoczneDaneFinansowe.h"
#include "dDokumentyKsiegowe.h"
#include "dStanyMagazynowe.h"
#include "QelDates.h"
#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelParamList.h"
#include "QelText.h"
#include "support/RegisterDatabaseTest.h"
#include "support/SchemaCatalogue.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace qel;

namespace {

// The parse result is dereferenced without a test, so the text must be a valid decimal; the
// amounts and percentages of the cases below pass through here.
Decimal D(const char* text)
{
    return *Decimal::Parse(text);
}

// The expressions a test gives, by identifier, with every call recorded.
class Wyrazenia : public AccountingExpressions {
public:
    // A key handed out by FindExpressionKey is the position in this sorted map, counted from 1,
    // not the order in which a test listed the expressions: with W50, W30, W20 and W40 given, W20
    // has key 1 and W50 key 4. Adding or removing an entry after a key was handed out would make
    // the key point at another value.
    std::map<std::string, Decimal> wartosci;
    std::string wywolania;
    void StartCalculation() override { wywolania += "new;"; }
    // Zero stands for an unknown identifier, which is why real keys start at 1. The posting turns
    // that zero into kBrakWyrazeniaKsiegowania, as the document test below shows with MISSING.
    std::int64_t FindExpressionKey(const std::string& id) override
    {
        auto it = wartosci.find(id);
        return it == wartosci.end() ? 0 : std::distance(wartosci.begin(), it) + 1;
    }
    // Logs the dates, the two months and the subject before it returns the value, so a test can
    // compare the whole request as one string. Type and subject are written without a gap: type M
    // and subject 10 become "M10". The key must lie between 1 and the number of expressions,
    // because the iterator is advanced by key - 1 without a check.
    Decimal ExpressionValue(std::int64_t key, TDateTime od, TDateTime doo, int m1, int m2, const std::string& typ,
                            std::int64_t podmiot) override
    {
        wywolania += FormatDateTime("yyyy-mm-dd", od) + ".." + FormatDateTime("yyyy-mm-dd", doo) + " " +
                     std::to_string(m1) + "-" + std::to_string(m2) + " " + typ + std::to_string(podmiot) + ";";
        auto it = wartosci.begin();
        std::advance(it, key - 1);
        return it->second;
    }
};

// The accounting module: a definition, the operation of each line's
// booking data, and what the posting did.
class Ksiegowe : public AccountingDocuments {
public:
    // Any non-zero key will do for the tests of single items; the document test expects this 7
    // back in the "post" event and sets 0 to stand for a document without a definition.
    std::int64_t definicja = 7;
    std::vector<PostingDefinitionLine> linie;
    std::map<std::size_t, std::string> operacje;   // none: "Ksg"
    // An entry appears here when the posting first asks for a line's booking data. A line can
    // therefore have data and no booking entry, and the second half of Wynik shows this
    // difference. References into a std::map stay valid while further lines are added, so LineData
    // can return one; they end with ClearBookings.
    std::map<std::size_t, PostingLineData> dane;
    std::vector<std::pair<std::size_t, PostingEntry>> wpisy;
    std::string zdarzenia;
    Wyrazenia wyrazenia;
    std::int64_t DefinitionKey() override { return definicja; }
    const std::vector<PostingDefinitionLine>& DefinitionLines() override { return linie; }
    // Creates the data on the first request and gives it the operation before returning it,
    // because the posting reads Operacja to decide whether the line is booked. Later requests
    // return the same object, so texts written for one item are still there for the next. The
    // count test keeps operator[] from adding empty operations to the map.
    PostingLineData& LineData(std::size_t i) override
    {
        auto it = dane.find(i);
        if (it == dane.end()) {
            it = dane.emplace(i, PostingLineData{}).first;
            it->second.Operacja = operacje.count(i) ? operacje[i] : "Ksg";
        }
        return it->second;
    }
    void AddEntry(std::size_t i, const PostingEntry& e) override { wpisy.emplace_back(i, e); }
    // Empties the bookings but adds to zdarzenia, so a test can still see that clearing took
    // place, and how many times. The definition lines and the expressions are left alone, as they
    // are the input of the test.
    void ClearBookings() override
    {
        dane.clear();
        wpisy.clear();
        zdarzenia += "clear;";
    }
    AccountingExpressions* YearlyExpressions() override { return &wyrazenia; }
    // Records the definition key, the mode and the number of entries present at that moment. The
    // entries are kept, so Wynik can still be read after the posting.
    void Post(std::int64_t d, int tryb) override
    {
        zdarzenia += "post " + std::to_string(d) + " " + std::to_string(tryb) + " (" + std::to_string(wpisy.size()) +
                     ");";
    }
    // "line:keys:amount:type:subject" of every booking line, then
    // "line=symbol/description" of every line's booking data.
    std::string Wynik() const
    {
        std::string out;
        for (const auto& [i, e] : wpisy)
            out += std::to_string(i) + ":" + e.Klucze + ":" + e.Kwota.ToString() + ":" + e.TypDotyczy + ":" +
                   std::to_string(e.Dotyczy) + " ";
        out += "|";
        for (const auto& [i, d] : dane)
            out += " " + std::to_string(i) + "=" + d.Symbol + "/" + d.Opis;
        return out;
    }
};

// Builds a line that is switched on and carries no filter, sign, subject or percentage of its own.
// A case then sets the one property it is about, so a line missing from the result can be put down
// to that property.
PostingDefinitionLine Linia(const char* typKwoty, const char* klucze)
{
    PostingDefinitionLine l;
    l.DoKsiegowania = true;
    l.TypKwoty = typKwoty;
    l.Klucze = klucze;
    return l;
}

// The group, its description and the symbol are the same for the whole table of cases, which is
// why "F/1" stands in their expected data. Amounts are left to the case; an amount type whose
// amount is 0 matches nothing.
TRekordPozycjiObrotu Rekord()
{
    TRekordPozycjiObrotu r;
    r.Grupa = "ANT";
    r.OpisGrupy = "Antybiotyki";
    r.Symbol = "F/1";
    return r;
}

// The module keeps plain pointers to parametry_ and ksiegowe_, so both must outlive it. They are
// declared before dm_, and TearDown drops dm_ earlier still.
class Dekretacja : public test::RegisterDatabaseTest {
public:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        // The VAT rate is looked up by year and rate code. The product of the document test has
        // code A, so a gross value of 123.00 in 2024 divides into 100.00 net and 23.00 VAT.
        parametry_.WriteAsString("2024:ProcentyVat", "A", "23");
        DokumentyProgramContext c;
        c.Params = &parametry_;
        dm_ = std::make_unique<TdmDokumentyMagazynowe>(*system_, c);
        dm_->dmDokumentyKsiegowe = &ksiegowe_;
        dm_->SetTypMaterialu("L");
        dm_->SetMagazyn(10);
        dm_->SetRok(2024);
        dm_->SetMiesiac(4);
    }
    // The module was built on the fixture's system_, so it has to go before the base class takes
    // that down.
    void TearDown() override
    {
        dm_.reset();
        RegisterDatabaseTest::TearDown();
    }
    TQelParamList parametry_;
    Ksiegowe ksiegowe_;
    std::unique_ptr<TdmDokumentyMagazynowe> dm_;
};

// One row of the table: przygotuj fills the fake module and the record, tryb is 1 for a posting
// and -1 for its reversal, and oczekiwane is compared with Wynik as a whole, so an extra entry
// fails the case as surely as a missing one.
struct Przypadek {
    const char* opis;
    const char* typDokum;
    std::function<void(Ksiegowe&, TRekordPozycjiObrotu&)> przygotuj;
    int tryb;
    std::string oczekiwane;
};

TEST_F(Dekretacja, TheLinesAnItemMatchesBookItsAmounts)
{
    const std::vector<Przypadek> przypadki = {
        {"receipt gross, net and VAT; the issue amount is 0", "PZ",
         [](Ksiegowe& k, TRekordPozycjiObrotu& r) {
             r.PrzychodBrutto = D("123.00");
             r.PrzychodNetto = D("100.00");
             r.PrzychodVat = D("23.00");
             k.linie = {Linia("_D+", ";1;"), Linia("_DN+", ";2;"), Linia("_DV+", ";3;"), Linia("_D-", ";4;"),
                        Linia("_X", ";5;")};
         },
         1, "0:;1;:123.00::0 1:;2;:100.00::0 2:;3;:23.00::0 | 0=F/1/ 1=F/1/ 2=F/1/"},
        {"a split of 50, 30 and 20 and a new one of 40", "RW",
         [](Ksiegowe& k, TRekordPozycjiObrotu& r) {
             // Half of 100.01 is 50.005 and is booked as 50.01; 30 % gives 30.00. With 20 the
             // percentages reach 100, so that line gets what is left, 100.01 - 50.01 - 30.00 =
             // 20.00. The sum then starts afresh and 40 % is counted from the whole amount, 40.00.
             r.RozchodBrutto = D("100.01");
             k.wyrazenia.wartosci = {{"W50", D("50")}, {"W30", D("30")}, {"W20", D("20")}, {"W40", D("40")}};
             // The split follows the order of the lines in the vector, so this list fixes which
             // share comes last; the map of expressions above sorts by name and has no say in it.
             for (const char* w : {"W50", "W30", "W20", "W40"}) {
                 k.linie.push_back(Linia("_D-", w));
                 k.linie.back().ProcZWyr = w;
             }
         },
         1, "0:W50:50.01::0 1:W30:30.00::0 2:W20:20.00::0 3:W40:40.00::0 | 0=F/1/ 1=F/1/ 2=F/1/ 3=F/1/"},
        {"the last share takes the rest", "RW",
         [](Ksiegowe& k, TRekordPozycjiObrotu& r) {
             // 33.33 % of 10.00 rounds to 3.33 twice. The third share brings the sum to exactly
             // 100 and receives 10.00 - 6.66 = 3.34; rounded by itself it would be 3.33 and a
             // grosz of the document would be lost.
             r.RozchodBrutto = D("10.00");
             k.wyrazenia.wartosci = {{"T1", D("33.33")}, {"T2", D("33.33")}, {"T3", D("33.34")}};
             for (const char* w : {"T1", "T2", "T3"}) {
                 k.linie.push_back(Linia("_D-", w));
                 k.linie.back().ProcZWyr = w;
             }
         },
         1, "0:T1:3.33::0 1:T2:3.33::0 2:T3:3.34::0 | 0=F/1/ 1=F/1/ 2=F/1/"},
        {"a share over 100 starts again; 0 and 100 take the whole", "RW",
         [](Ksiegowe& k, TRekordPozycjiObrotu& r) {
             // 70 and 70 would make 140, so the second line begins a new split and gets 7.00, not
             // the 3.00 left of the first. A percentage of 0 means no split: the line books the
             // full 10.00, as 100 does.
             r.RozchodBrutto = D("10.00");
             k.wyrazenia.wartosci = {{"A70", D("70")}, {"B0", D("0")}, {"C70", D("70")}, {"D100", D("100")}};
             for (const char* w : {"A70", "C70", "B0", "D100"}) {
                 k.linie.push_back(Linia("_D-", w));
                 k.linie.back().ProcZWyr = w;
             }
         },
         1, "0:A70:7.00::0 1:C70:7.00::0 2:B0:10.00::0 3:D100:10.00::0 | 0=F/1/ 1=F/1/ 2=F/1/ 3=F/1/"},
        {"the sign and the reversal", "RW",
         [](Ksiegowe& k, TRekordPozycjiObrotu& r) {
             // The case runs with mode -1, which turns the amount round. The line with the sign
             // "-" is turned twice and ends at 10.00, the plain one at -10.00.
             r.RozchodBrutto = D("10.00");
             k.linie = {Linia("_D-", "minus"), Linia("_D-", "plus")};
             k.linie[0].Znak = "-";
         },
         -1, "0:minus:10.00::0 1:plus:-10.00::0 | 0=F/1/ 1=F/1/"},
        {"subjects of an RW", "RW",
         [](Ksiegowe& k, TRekordPozycjiObrotu& r) {
             // A subject set on the line wins over the record's: the second K line books 44
             // although the record has no firm. The first K line finds firm 0 and books nothing,
             // and so does the unknown type X, yet both have booking data. With an empty type the
             // line's own 9 is ignored and the entry is made with subject 0.
             r.RozchodBrutto = D("5.00");
             r.Zaklad = 12;
             r.Firma = 0;
             r.Pracownik = 3;
             const auto linia = [&](const char* typ, std::int64_t dotyczy) {
                 k.linie.push_back(Linia("_D-", typ));
                 k.linie.back().TypDotyczy = typ;
                 k.linie.back().Dotyczy = dotyczy;
             };
             linia("M", 0);
             linia("K", 0);
             linia("P", 0);
             linia("K", 44);
             linia("", 9);
             linia("X", 0);
         },
         1, "0:M:5.00:M:12 2:P:5.00:P:3 3:K:5.00:K:44 4::5.00::0 | 0=F/1/ 1=F/1/ 2=F/1/ 3=F/1/ 4=F/1/ 5=F/1/"},
        {"a receiving unit's line books nothing for a PZ", "PZ",
         [](Ksiegowe& k, TRekordPozycjiObrotu& r) {
             // The type "M" that found unit 12 for an RW above gives no entry here. The line still
             // matched the item, so its booking data is present.
             r.PrzychodBrutto = D("5.00");
             k.linie = {Linia("_D+", "M")};
             k.linie[0].TypDotyczy = "M";
         },
         1, "| 0=F/1/"},
        {"a line that is not booked gets its texts only", "RW",
         [](Ksiegowe& k, TRekordPozycjiObrotu& r) {
             r.RozchodBrutto = D("5.00");
             k.linie = {Linia("_D-", "a"), Linia("_D-", "b")};
             k.linie[0].GrupaMaterialow = "ANT";
             k.operacje[0] = "Rej";
         },
         1, "1:b:5.00::0 | 0=F/1/Antybiotyki 1=F/1/"},
        {"sub-types of an RW", "RW",
         [](Ksiegowe& k, TRekordPozycjiObrotu& r) {
             // A line without sub-types takes any of them, PLP matches and NAR does not; the last
             // line drops out because its group OPA is not the record's ANT. The description names
             // what the line filters by, here the group and then the sub-type.
             r.RozchodBrutto = D("5.00");
             r.TypRwZw = "PLP";
             r.OpisTypuRwZw = "Podanie pacjentom";
             k.linie = {Linia("_D-", "any"), Linia("_D-", "PLP"), Linia("_D-", "NAR"), Linia("_D-", "other")};
             k.linie[1].PodtypyRwZw = "PLP";
             k.linie[1].GrupaMaterialow = "ANT";
             k.linie[2].PodtypyRwZw = "NAR";
             k.linie[3].GrupaMaterialow = "OPA";
         },
         1, "0:any:5.00::0 1:PLP:5.00::0 | 0=F/1/ 1=F/1/Antybiotyki, Podanie pacjentom"},
        {"sub-types do not filter a PZ", "PZ",
         [](Ksiegowe& k, TRekordPozycjiObrotu& r) {
             // The line asks for NAR and the record has no sub-type at all, yet the full 5.00 is
             // booked: the filter is ignored for a PZ. The description does not mention the
             // sub-type either.
             r.PrzychodBrutto = D("5.00");
             r.TypRwZw = "";
             k.linie = {Linia("_D+", "NAR")};
             k.linie[0].PodtypyRwZw = "NAR";
         },
         1, "0:NAR:5.00::0 | 0=F/1/"},
        {"payer, visit type and unit filters", "RW",
         [](Ksiegowe& k, TRekordPozycjiObrotu& r) {
             // Line by line: payer N matches while P and X do not; "---" asks for an item without
             // a visit type, which this one is; unit 12 matches and 13 does not. The line with
             // DoKsiegowania off leaves not even booking data, unlike a line with another
             // operation.
             r.RozchodBrutto = D("1.00");
             r.Platnik = "N";
             r.TypWizyty = "";
             r.Zaklad = 12;
             const auto linia = [&](const char* klucz, std::function<void(PostingDefinitionLine&)> f) {
                 k.linie.push_back(Linia("_D-", klucz));
                 f(k.linie.back());
             };
             linia("payerP", [](PostingDefinitionLine& l) { l.Platnik = "P"; });
             linia("payerN", [](PostingDefinitionLine& l) { l.Platnik = "N"; });
             linia("payerX", [](PostingDefinitionLine& l) { l.Platnik = "X"; });
             linia("visitNone", [](PostingDefinitionLine& l) { l.TypWizyty = "---"; });
             linia("visitSZP", [](PostingDefinitionLine& l) { l.TypWizyty = "SZP"; });
             linia("unit12", [](PostingDefinitionLine& l) { l.Zaklad = 12; });
             linia("unit13", [](PostingDefinitionLine& l) { l.Zaklad = 13; });
             linia("off", [](PostingDefinitionLine& l) { l.DoKsiegowania = false; });
         },
         1, "1:payerN:1.00::0 3:visitNone:1.00::0 5:unit12:1.00::0 | 1=F/1/ 3=F/1/ 5=F/1/"},
    };
    for (const Przypadek& c : przypadki) {
        // Assigning a fresh object keeps the address, which matters because dm_ holds a pointer to
        // ksiegowe_. Lines, expressions and results of the case before are gone after this.
        ksiegowe_ = Ksiegowe{};
        TRekordPozycjiObrotu r = Rekord();
        c.przygotuj(ksiegowe_, r);
        dm_->Typ_dokum = c.typDokum;
        // An exception is caught and compared as text, so the failure message can name the case.
        // ASSERT then ends the test, since the result of a broken-off posting says nothing.
        std::string blad;
        try {
            dm_->DekretujPozycjeObrotu(c.tryb, r);
        } catch (const std::exception& e) {
            blad = e.what();
        }
        ASSERT_EQ(blad, "") << c.opis;
        EXPECT_EQ(ksiegowe_.Wynik(), c.oczekiwane) << c.opis;
    }
}

TEST_F(Dekretacja, ThePercentageComesFromTheWarehouseMonth)
{
    ksiegowe_.wyrazenia.wartosci = {{"W50", D("50")}};
    ksiegowe_.linie = {Linia("_D-", "k")};
    ksiegowe_.linie[0].ProcZWyr = "W50";
    // December replaces the April of SetUp so that the end of the period crosses into the next
    // year. The period runs to the first day of the following month: 2024-12-01..2025-01-01,
    // months 12-12. "M10" is the warehouse chosen in SetUp.
    dm_->SetMiesiac(12);
    TRekordPozycjiObrotu r = Rekord();
    // Half of 3.00 is booked as 1.50. No further line brings the percentages to 100, so the other
    // half is not booked anywhere.
    r.RozchodBrutto = D("3.00");
    dm_->DekretujPozycjeObrotu(1, r);
    EXPECT_EQ(ksiegowe_.wyrazenia.wywolania, "new;2024-12-01..2025-01-01 12-12 M10;");
    EXPECT_EQ(ksiegowe_.Wynik(), "0:k:1.50::0 | 0=F/1/");
}

// The whole document in one transaction: a receipt of 123.00 at 23 % books
// net and VAT; a missing expression leaves the booking data cleared and
// nothing written.
TEST_F(Dekretacja, TheDocumentIsPostedAtOnceOrNotAtAll)
{
    // The item leads through its batch to the product, whose VAT code A selects the 23 % set in
    // SetUp. The header's FAKTURA, "FV 7", is what the booking data receives as its symbol.
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, IDENT) VALUES (10, 'Apteka', 'APT')");
    Exec("INSERT INTO INDEKS (KLUCZ, TYP, GRUPA, NAZWA) VALUES (1, 'L', 'ANT', 'Lek')");
    Exec("INSERT INTO PRODUKTY (KLUCZ, MATERIAL, NAZWA_HANDLOWA, VAT) VALUES (1, 1, 'Lek', 'A')");
    Exec("INSERT INTO WMAGAZYNIE (KLUCZ, ZAKLAD, PRODUKT) VALUES (1, 10, 1)");
    Exec("INSERT INTO OBROTYMAGAZYNU (KLUCZ, ZAKLAD, ROK, MIESIAC, PRZYCH_ROZCH, TYP_DOKUM, PODTYP_DOKUM, TYP, NR_DOKUM, "
         "DATA_WYST, PRZYCHOD, ROZCHOD, FAKTURA) VALUES (1, 10, 2024, 4, '+', 'PZ', 'XXX', 'L', '              1', "
         "'2024-04-02', 123, 0, 'FV 7')");
    // The second item is worth 61.50 gross, which divides into 50.00 net and 11.50 VAT; both
    // amounts are exact, so the check does not hang on rounding.
    for (int k : {1, 2})
        Exec("INSERT INTO POZYCJAOBROTU (KLUCZ, OBROTYMAGAZYNU, POZYCJA, PRZYCH_ROZCH, MATERIAL, WMAGAZYNIE, ILOSC, "
             "WARTOSC, ORYGWARTOSC) VALUES (?, 1, ?, '+', 1, 1, 1, ?, 0)",
             {Variant(k), Variant(k), Variant(k == 1 ? "123" : "61.5")});
    dm_->Typ_dokum = "PZ";
    dm_->ObrotyMagazynuOtworz(1);
    dm_->PozycjaObrotuOtworz(1);
    // Both items run through both lines, giving four entries, item by item. The symbol and
    // description are kept per line, not per item, so there are just two sets of booking data.
    ksiegowe_.linie = {Linia("_DN+", "net"), Linia("_DV+", "vat")};
    dm_->DekretujDokumentObrotu();
    EXPECT_EQ(ksiegowe_.Wynik(), "0:net:100.00::0 1:vat:23.00::0 0:net:50.00::0 1:vat:11.50::0 | 0=FV 7/ 1=FV 7/");
    EXPECT_EQ(ksiegowe_.zdarzenia, "clear;post 7 1 (4);");
    // A line whose expression is missing: everything cleared, nothing posted.
    ksiegowe_.zdarzenia.clear();
    // The first two lines are still good ones; a single line without its expression is enough to
    // refuse the document. The first "clear;" is the start of the posting, as in the run before,
    // and the second follows the failure.
    ksiegowe_.linie.push_back(Linia("_D+", "share"));
    ksiegowe_.linie.back().ProcZWyr = "MISSING";
    std::string blad;
    try {
        dm_->DekretujDokumentObrotu();
    } catch (const std::exception& e) {
        blad = e.what();
    }
    EXPECT_EQ(blad, kBrakWyrazeniaKsiegowania);
    EXPECT_EQ(ksiegowe_.zdarzenia, "clear;clear;");
    EXPECT_EQ(ksiegowe_.Wynik(), "|");
    // Without a definition nothing happens.
    ksiegowe_.zdarzenia.clear();
    // With no definition the log stays empty, so the posting returns before its first clear and
    // earlier bookings would be left as they were.
    ksiegowe_.definicja = 0;
    dm_->DekretujDokumentObrotu();
    EXPECT_EQ(ksiegowe_.zdarzenia, "");
}

// The receipt of 123.00 at 23 % posted through the accounting module: net
// and VAT lines on the definition's accounts of the accounting document;
// then the net split by the percentages of three expressions.
TEST_F(Dekretacja, AReceiptIsPostedThroughTheAccountingModule)
{
    // The tables hold one receipt with one item, so the amounts checked below are those of a
    // single division of 123.00 into net and VAT.
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, IDENT) VALUES (10, 'Apteka', 'APT')");
    Exec("INSERT INTO INDEKS (KLUCZ, TYP, GRUPA, NAZWA) VALUES (1, 'L', 'ANT', 'Lek')");
    Exec("INSERT INTO PRODUKTY (KLUCZ, MATERIAL, NAZWA_HANDLOWA, VAT) VALUES (1, 1, 'Lek', 'A')");
    Exec("INSERT INTO WMAGAZYNIE (KLUCZ, ZAKLAD, PRODUKT) VALUES (1, 10, 1)");
    Exec("INSERT INTO OBROTYMAGAZYNU (KLUCZ, ZAKLAD, ROK, MIESIAC, PRZYCH_ROZCH, TYP_DOKUM, PODTYP_DOKUM, TYP, NR_DOKUM, "
         "DATA_WYST, PRZYCHOD, ROZCHOD, FAKTURA) VALUES (1, 10, 2024, 4, '+', 'PZ', 'XXX', 'L', '              1', "
         "'2024-04-02', 123, 0, 'FV 7')");
    Exec("INSERT INTO POZYCJAOBROTU (KLUCZ, OBROTYMAGAZYNU, POZYCJA, PRZYCH_ROZCH, MATERIAL, WMAGAZYNIE, ILOSC, "
         "WARTOSC, ORYGWARTOSC) VALUES (1, 1, 1, '+', 1, 1, 1, 123, 0)");
    // The accounts with keys 31 and 32 are what ";000031;" and ";000032;" in the definition lines
    // refer to. Document 500 exists beforehand with zero totals. The three expressions are
    // constants of 50, 30 and 20, so the yearly module has something real to evaluate.
    for (const char* sql :
         {"INSERT INTO SKLADNIKIKONT (KLUCZ, ROK, TYP, RODZAJ, SYMBOL, NAZWA) VALUES (1, 2024, 'P', 'S', '', 'Plan')",
          "INSERT INTO SKLADNIKIKONT (KLUCZ, ROK, TYP, RODZAJ, SYMBOL, NAZWA, NADRZEDNY, BILANS) VALUES "
          "(31, 2024, 'K', 'S', '330', 'Materiały', 1, 'A')",
          "INSERT INTO SKLADNIKIKONT (KLUCZ, ROK, TYP, RODZAJ, SYMBOL, NAZWA, NADRZEDNY, BILANS) VALUES "
          "(32, 2024, 'K', 'S', '221', 'VAT naliczony', 1, 'A')",
          "INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, DEFINICJA, ROK, MIESIAC, TYP, TYP_DOKUM, WINIEN, MA) VALUES "
          "(500, 7, 2024, 4, 'M', 'PZ', 0, 0)",
          "INSERT INTO WYRAZENIA (KLUCZ, ROK, IDENT, NAZWA, OPERACJA, WSPOLCZYNNIK, ZAOKRAGLENIE, "
          "PODMIOT_FINANSOWY) VALUES (1, 2024, 'P50', 'Udział apteki', 'CNST', 50, 2, 0)",
          "INSERT INTO WYRAZENIA (KLUCZ, ROK, IDENT, NAZWA, OPERACJA, WSPOLCZYNNIK, ZAOKRAGLENIE, "
          "PODMIOT_FINANSOWY) VALUES (2, 2024, 'P30', 'Udział gabinetu', 'CNST', 30, 2, 0)",
          "INSERT INTO WYRAZENIA (KLUCZ, ROK, IDENT, NAZWA, OPERACJA, WSPOLCZYNNIK, ZAOKRAGLENIE, "
          "PODMIOT_FINANSOWY) VALUES (3, 2024, 'P20', 'Udział zabiegowego', 'CNST', 20, 2, 0)"})
        Exec(sql);
    TRoczneDaneFinansowe roczne(*system_, 0, 2024, nullptr);
    // The lines and the accounting module are given the address of this object, so it has to stay
    // in place, and it is declared before the objects that use it.
    TOpisDefDokksiegowego definicja;
    definicja.Klucz = 7;
    definicja.Rok = 2024;
    definicja.Typ = "M";
    definicja.Nazwa = "Przyjęcia";
    for (const auto& [typKwoty, klucze] : {std::pair{"_DN+", ";000031;"}, std::pair{"_DV+", ";000032;"}}) {
        auto l = std::make_unique<TOpisPozDefDokksiegowego>();
        l->Definicja = 7;
        // The number is taken from the size before the line is added, giving 1 and 2.
        l->Lp = static_cast<int>(definicja.Skladniki.size()) + 1;
        l->Operacja = "Ksg";
        l->Strona = "W";
        l->TypKwoty = typKwoty;
        l->Klucze = klucze;
        l->OpisDefDokksiegowego = &definicja;
        definicja.Skladniki.push_back(std::move(l));
    }
    TdmDokumentyKsiegowe modul(*system_);
    modul.UstawObiektyModulu(&definicja, &roczne);
    modul.SetMiesiac(4);
    modul.SetKluczDokumentu(500);
    TKsiegowaniaMagazynu ksiegowania(modul, definicja);
    // Replaces the recording module with one that writes to the accounting tables. It is a local
    // object while dm_ lives on until TearDown, hence the last statement of this test.
    dm_->dmDokumentyKsiegowe = &ksiegowania;
    dm_->Typ_dokum = "PZ";
    dm_->ObrotyMagazynuOtworz(1);
    dm_->PozycjaObrotuOtworz(1);
    dm_->DekretujDokumentObrotu();
    // Read afresh at each call, with the columns of a row joined by "|".
    const auto linie = [&] {
        return test::Rows(db_->Db(), "SELECT LP, LPDEFINICJI, DEFINICJA, KLUCZE, SYMBOL, WINIEN, MA FROM "
                                     "POZDOKUMENTOWKSIEGOWYCH WHERE DOKUMENT = 500 ORDER BY LP");
    };
    // The side "W" puts the amounts in WINIEN and leaves MA at zero. The header of document 500
    // gets the sum of its lines, 100.00 + 23.00.
    EXPECT_EQ(linie(), (std::vector<std::string>{"1|1|7|;000031;|FV 7|100.00|0.00", "2|2|7|;000032;|FV 7|23.00|0.00"}));
    EXPECT_EQ(test::Rows(db_->Db(), "SELECT WINIEN, MA FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = 500"),
              (std::vector<std::string>{"123.00|0.00"}));
    // The net split by three expressions' percentages, 50, 30 and the
    // rest, evaluated by the yearly expression module.
    definicja.Skladniki[0]->ProcZWyr = "P50";
    // Both copies go in at position 1, so the one inserted last stands first: the order becomes
    // P50, P30, P20 and then the VAT line. This puts P20 at the end of the split, where it takes
    // the rest of the net, 100.00 - 50.00 - 30.00. The copies keep the account and amount type of
    // the first line.
    for (const char* ident : {"P20", "P30"}) {
        auto l = std::make_unique<TOpisPozDefDokksiegowego>(*definicja.Skladniki[0]);
        l->ProcZWyr = ident;
        definicja.Skladniki.insert(definicja.Skladniki.begin() + 1, std::move(l));
    }
    // The copies brought their original's number 1 with them and the VAT line still had 2.
    // Numbering again gives 1 to 4, by which the rows are sorted and checked below.
    for (std::size_t i = 0; i < definicja.Skladniki.size(); ++i)
        definicja.Skladniki[i]->Lp = static_cast<int>(i) + 1;
    // Posting the same document again replaces its earlier lines: four rows are expected, not six,
    // and the header total is 123.00 again rather than double.
    dm_->DekretujDokumentObrotu();
    EXPECT_EQ(test::Rows(db_->Db(), "SELECT LPDEFINICJI, KLUCZE, WINIEN, MA FROM POZDOKUMENTOWKSIEGOWYCH WHERE "
                                    "DOKUMENT = 500 ORDER BY LPDEFINICJI"),
              (std::vector<std::string>{"1|;000031;|50.00|0.00", "2|;000031;|30.00|0.00", "3|;000031;|20.00|0.00",
                                        "4|;000032;|23.00|0.00"}));
    EXPECT_EQ(test::Rows(db_->Db(), "SELECT WINIEN, MA FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = 500"),
              (std::vector<std::string>{"123.00|0.00"}));
    // The accounting objects end with this function, so dm_ must not be left pointing at them.
    dm_->dmDokumentyKsiegowe = &ksiegowe_;
}

} // namespace
