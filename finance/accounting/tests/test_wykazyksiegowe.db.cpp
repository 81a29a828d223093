// The accounting module's lists by the filter panel's fields: the document
// list, the bookings list with its sums row, the turnovers and the balance
// items, over one small year of books; their conditions (every value bound,
// malformed numbers read as 0, a template that denotes nothing selecting
// nothing), the saved condition through the checker, and the lists' shown
// values.
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelFirebird.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "QelSqlCheck.h"
#include "QelUserInteraction.h"
#include "RoczneDaneFinansowe.h"
#include "PolaDokumentowKsiegowych.h"
#include "PolaWykazowKsiegowych.h"
#include "dDokumentyKsiegowe.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace qel;
using qel::test::DbSchema;
using qel::test::DbTarget;
using qel::test::TempDatabase;
using qel::test::TempDatabaseOptions;

namespace {

// The filter panel's values: a field name and its value.
using Pola = std::vector<std::pair<const char*, Variant>>;

// Dates go into the filter and the inserts as date values, so no test depends on a date's text
// format.
Variant Dzien(int r, int m, int d) { return Variant::FromDateTime(EncodeDate(r, m, d)); }

// Entity 0's books of 2026 (and one document of 2025):
//  1 opening balance (month 0): cash 300 debit, FV-BO of firm 5 500 credit;
//  2 FV 1 of firm 5 in January: 100 on 201 and 700;
//  3 correction FV 2 of firm 6 in February: -100, and 20 cash/700;
//  4 patient 7's document in March ("Zakup medyczny"): cash 100, 700 credit
//    100, off-balance 990 debit 7, and the payment of FV 1 (100 credit);
//  5 closing document (month 13): 700 debit 100, cash credit 100;
//  6 FV 4 of firm 5 in December: 50;
//  7 a document of 2025 in March: 700 credit 100.
class WykazyKsiegowe : public ::testing::Test {
protected:
    void SetUp() override
    {
        TempDatabaseOptions options;
        options.schema = DbSchema::Main;
        db_ = std::make_unique<TempDatabase>(DbTarget::Embedded, options);
        system_ = std::make_unique<TdmSystem>(db_->Db(), [] { return nullptr; });
        SetDmSystem(system_.get());
        poprzednie_ = SetUserInteraction(std::make_shared<ScriptedInteraction>());
        // The rows are chosen for later cases. Account 12 hangs under 201 as the contractors'
        // level, which gives the symbol 201-K. Definition 5 exists in both years, as document 7
        // belongs to 2025. Firm 5 has a group A, a NIP and an e-mail address; firm 6 has neither
        // NIP nor address, which the e-mail and head office cases rely on.
        for (const char* sql : {
                 "INSERT INTO SKLADNIKIKONT (KLUCZ, ROK, TYP, RODZAJ, SYMBOL, NAZWA) VALUES (1, 2026, 'P', 'S', '', "
                 "'Plan')",
                 "INSERT INTO SKLADNIKIKONT (KLUCZ, ROK, TYP, RODZAJ, SYMBOL, NAZWA, NADRZEDNY, BILANS) VALUES (10, "
                 "2026, 'K', 'S', '100', 'Kasa', 1, 'A')",
                 "INSERT INTO SKLADNIKIKONT (KLUCZ, ROK, TYP, RODZAJ, SYMBOL, NAZWA, NADRZEDNY, BILANS) VALUES (11, "
                 "2026, 'K', 'S', '201', 'Rozrachunki z odbiorcami', 1, 'A')",
                 "INSERT INTO SKLADNIKIKONT (KLUCZ, ROK, TYP, RODZAJ, SYMBOL, NAZWA, NADRZEDNY, TYPPOZYCJI) VALUES "
                 "(12, 2026, 'K', 'K', 'K', 'Kontrahenci', 11, 'N')",
                 "INSERT INTO SKLADNIKIKONT (KLUCZ, ROK, TYP, RODZAJ, SYMBOL, NAZWA, NADRZEDNY, BILANS) VALUES (13, "
                 "2026, 'K', 'S', '700', 'Przychody', 1, 'P')",
                 "INSERT INTO SKLADNIKIKONT (KLUCZ, ROK, TYP, RODZAJ, SYMBOL, NAZWA, NADRZEDNY, BILANS) VALUES (14, "
                 "2026, 'K', 'S', '990', 'Pozabilansowe', 1, 'Z')",
                 "INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, NAZWA) VALUES (5, 2026, 'F', 'Sprzedaz')",
                 "INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, NAZWA) VALUES (5, 2025, 'F', 'Sprzedaz')",
                 "INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, NAZWA) VALUES (6, 2026, 'O', 'Otwarcie')",
                 "INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, NAZWA) VALUES (8, 2026, 'Z', 'Zamkniecie')",
                 "INSERT INTO FIRMY (KLUCZ, NAZWA, GRUPA, NIP, KORMAIL) VALUES (5, 'Apteka Pod Lipami', 'A', "
                 "'5250000001', 'biuro@apteka.pl')",
                 "INSERT INTO FIRMY (KLUCZ, NAZWA, GRUPA) VALUES (6, 'Hurtownia Medyk', 'B')",
                 "INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (7, 'Nowak', 'Anna', '80010112345')",
             })
            Exec(sql);
        // The header amounts are written as 0, so the sums the tests expect have to come from the
        // document lines.
        const char* dokument = "INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, DEFINICJA, ROK, MIESIAC, TYP, TYP_DOKUM, "
                               "NR_DOKUM, FIRMA, PACJENT, VATKOREKTA, OPIS, VATROK, VATMIESIAC, DATA_REJ, WINIEN, MA) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0)";
        // A firma or pacjent of 0 stands for none and is inserted as NULL.
        struct D {
            int klucz, definicja, rok, miesiac;
            const char *typ, *rodzaj, *nr;
            int firma, pacjent;
            const char *korekta, *opis;
            Variant data;
        };
        // The VAT year and month are filled for months 1 to 12 only; the opening document (0) and
        // the closing one (13) get NULL. Documents 5 and 6 share the date 31 December but have
        // months 13 and 12, so a list in book order has to put 6 before 5.
        for (const D& d : {D{1, 6, 2026, 0, "O", "BO", "1", 0, 0, "N", "", Dzien(2026, 1, 1)},
                           D{2, 5, 2026, 1, "F", "FV", "1", 5, 0, "N", "Usługi", Dzien(2026, 1, 15)},
                           D{3, 5, 2026, 2, "F", "FV", "2", 6, 0, "T", "", Dzien(2026, 2, 10)},
                           D{4, 5, 2026, 3, "F", "FV", "3", 0, 7, "N", "Zakup medyczny", Dzien(2026, 3, 5)},
                           D{5, 8, 2026, 13, "Z", "BZ", "1", 0, 0, "N", "", Dzien(2026, 12, 31)},
                           D{6, 5, 2026, 12, "F", "FV", "4", 5, 0, "N", "", Dzien(2026, 12, 31)},
                           D{7, 5, 2025, 3, "F", "FV", "9", 0, 0, "N", "", Dzien(2025, 3, 5)}})
            Exec(dokument, {Variant(d.klucz), Variant(d.definicja), Variant(d.rok), Variant(d.miesiac),
                            Variant(std::string(d.typ)), Variant(std::string(d.rodzaj)), Variant(std::string(d.nr)),
                            d.firma ? Variant(d.firma) : Variant(), d.pacjent ? Variant(d.pacjent) : Variant(),
                            Variant(std::string(d.korekta)), Variant(std::string(d.opis)),
                            d.miesiac >= 1 && d.miesiac <= 12 ? Variant(d.rok) : Variant(),
                            d.miesiac >= 1 && d.miesiac <= 12 ? Variant(d.miesiac) : Variant(), d.data});
        const char* linia = "INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT, LP, ROK, MIESIAC, "
                            "PODMIOT_FINANSOWY, TYPDOTYCZY, DOTYCZY, KLUCZE, SYMBOL, WINIEN, MA, OPISPK, WLT_KRAJ, "
                            "DATA_WYST, DATA_PLAT) VALUES (?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, '', ?, ?)";
        // Amounts are kept as text and parsed into Decimal, so they reach the database exactly,
        // without a detour through double.
        struct L {
            int dokument, lp, rok, miesiac;
            const char* typ;
            int dotyczy;
            const char *klucze, *symbol, *winien, *ma, *opis;
            Variant wyst, plat;
        };
        // The path ends at the contractors' level and does not name the firm. Firms 5 and 6 share
        // it and are told apart by TYPDOTYCZY 'K' and DOTYCZY.
        const char* k201 = ";000011;000012;";
        // Lines are numbered 1 to 17 through all documents in the order of the table below; LP
        // starts again in each document.
        int klucz = 0;
        // Symbol FV 1 of firm 5 occurs twice, 100 debit in document 2 and 100 credit in document
        // 4, and so comes out settled. FV 2 stays open at -100. Documents 1 and 4 do not balance
        // (300 against 500, 107 against 200), which gives the sums tests a difference to show.
        // Adding or changing a line here shifts the expected values of nearly all tests below.
        for (const L& l : {L{1, 1, 2026, 0, "", 0, ";000010;", "", "300", "0", "", Variant(), Variant()},
                           L{1, 2, 2026, 0, "K", 5, k201, "BO 1", "0", "500", "", Dzien(2025, 12, 1), Dzien(2025, 12, 15)},
                           L{2, 1, 2026, 1, "K", 5, k201, "FV 1", "100", "0", "Usluga medyczna", Dzien(2026, 1, 15),
                             Dzien(2026, 1, 29)},
                           L{2, 2, 2026, 1, "", 0, ";000013;", "", "0", "100", "", Variant(), Variant()},
                           L{3, 1, 2026, 2, "K", 6, k201, "FV 2", "-100", "0", "", Dzien(2026, 2, 10), Dzien(2026, 2, 24)},
                           L{3, 2, 2026, 2, "", 0, ";000013;", "", "0", "-100", "", Variant(), Variant()},
                           L{3, 3, 2026, 2, "", 0, ";000010;", "", "20", "0", "", Variant(), Variant()},
                           L{3, 4, 2026, 2, "", 0, ";000013;", "", "0", "20", "", Variant(), Variant()},
                           L{4, 1, 2026, 3, "", 0, ";000010;", "", "100", "0", "", Variant(), Variant()},
                           L{4, 2, 2026, 3, "", 0, ";000013;", "", "0", "100", "", Variant(), Variant()},
                           L{4, 3, 2026, 3, "", 0, ";000014;", "", "7", "0", "", Variant(), Variant()},
                           L{4, 4, 2026, 3, "K", 5, k201, "FV 1", "0", "100", "", Dzien(2026, 3, 5), Dzien(2026, 3, 5)},
                           L{5, 1, 2026, 13, "", 0, ";000013;", "", "100", "0", "", Variant(), Variant()},
                           L{5, 2, 2026, 13, "", 0, ";000010;", "", "0", "100", "", Variant(), Variant()},
                           L{6, 1, 2026, 12, "K", 5, k201, "FV 4", "50", "0", "", Dzien(2026, 12, 31),
                             Dzien(2027, 1, 14)},
                           L{6, 2, 2026, 12, "", 0, ";000013;", "", "0", "50", "", Variant(), Variant()},
                           L{7, 1, 2025, 3, "", 0, ";000013;", "", "0", "100", "", Variant(), Variant()}})
            Exec(linia, {Variant(++klucz), Variant(l.dokument), Variant(l.lp), Variant(l.rok), Variant(l.miesiac),
                         Variant(std::string(l.typ)), Variant(l.dotyczy), Variant(std::string(l.klucze)),
                         Variant(std::string(l.symbol)), Variant(*Decimal::Parse(l.winien)),
                         Variant(*Decimal::Parse(l.ma)), Variant(std::string(l.opis)), l.wyst, l.plat});
        // The dictionaries are partial: they hold no text for March or later months. Rows of March
        // therefore show the bare year "2026" in the tests below.
        parametry_.WriteAsString("TypyDokumentowKsiegowych", "F", "Faktura");
        parametry_.WriteAsString("TypyDokumentowKsiegowych", "O", "Bilans otwarcia");
        parametry_.WriteAsString("MiesiaceBoBz", "0", "BO");
        parametry_.WriteAsString("MiesiaceBoBz", "1", "styczeń");
        parametry_.WriteAsString("MiesiaceBoBz", "2", "luty");
        parametry_.WriteAsString("Miesiace", "1", "styczeń");
        parametry_.WriteAsString("Miesiace", "2", "luty");
        roczne_ = std::make_unique<TRoczneDaneFinansowe>(*system_, 0, 2026, nullptr);
        KontekstDokumentowKsiegowych k;
        // A fixed day makes the overdue counts repeatable. It also keeps FV 4, registered on 31
        // December, out of the balance items that are listed up to today.
        k.Today = [] { return EncodeDate(2026, 6, 30); };
        k.Parametry = &parametry_;
        // The saved-condition filter the programs run in a read-only
        // transaction; here in the test's own.
        k.OpenWithCondition = [](TQelClientDataSet& ds, const std::string& sql, const std::vector<Variant>& params,
                                 const std::string& condition, const std::string& lines) {
            // The filter returns a new statement together with its parameters. Both have to be
            // taken over, because the values of the condition belong to placeholders that the
            // original statement does not have.
            const SqlFragment f = SqlConditionFilter(sql, params, condition, lines);
            ds.CommandText = f.sql;
            ds.Params = f.params;
            ds.Open();
        };
        modul_ = std::make_unique<TdmDokumentyKsiegowe>(*system_, k);
        // The zero is typed because a plain 0 is also a null pointer constant; as std::int64_t it
        // can only be read as a number.
        modul_->UstawObiektyModulu(std::int64_t{0}, roczne_.get());
    }
    // The module goes before the year data it was given, and both before the global system pointer
    // is cleared.
    void TearDown() override
    {
        modul_.reset();
        roczne_.reset();
        SetUserInteraction(poprzednie_);
        SetDmSystem(nullptr);
    }
    void Exec(const std::string& sql, const std::vector<Variant>& params = {})
    {
        Transaction t(db_->Db());
        ExecuteSql(t, sql, params);
        t.Commit();
    }
    // Reads one value in a read-only transaction, so a check made here cannot itself change the
    // rows it is counting.
    Variant Wartosc(const std::string& sql)
    {
        Transaction t(db_->Db(), {TransactionMode::ReadOnly});
        return QueryValue(t, sql, {});
    }
    // The old fields are cleared first, so a case sees just the values it names and nothing from
    // the case before.
    static void Ustaw(TQelOpenDataObject& o, const Pola& pola)
    {
        o.ClearFields();
        for (const auto& [nazwa, wartosc] : pola)
            o.FieldByName(nazwa).SetValue(wartosc);
    }
    // The rows as "document.line" (documents alone when the list has no
    // line number), or "closed".
    static std::vector<std::string> Klucze(TQelClientDataSet& ds)
    {
        // A list that was not opened is told apart from one that was opened and has no rows; the
        // latter gives an empty vector. Several cases depend on this difference.
        if (!ds.Active())
            return {"closed"};
        std::vector<std::string> w;
        for (ds.First(); !ds.Eof(); ds.Next())
            w.push_back(TrimmedText(ds, "KLUCZ") + (ds.FindField("LP") ? "." + TrimmedText(ds, "LP") : ""));
        return w;
    }
    // NULL is shown as "-", so a missing amount cannot pass for 0.00.
    static std::string Kwota(TQelClientDataSet& ds, const char* pole)
    {
        const DataSetField& f = ds.FieldByName(pole);
        return f.IsNull() ? std::string("-") : Decimal::FromDouble(f.AsFloat(), 2).ToString();
    }
    // Each of the four groups gives debit, credit, debit balance, credit balance. The balance
    // stands on the larger side: 300 against 500 reads "300.00 500.00 0.00 200.00".
    std::string Sumy()
    {
        TQelClientDataSet& s = modul_->SumyWykazuKsiegowan;
        std::string w;
        for (const char* para : {"BO", "Ub", "Bz", "Rz"}) {
            const std::string p = para;
            w += (w.empty() ? "" : " | ") + p + " " + Kwota(s, (p + "_Wn").c_str()) + " " +
                 Kwota(s, (p + "_Ma").c_str()) + " " + Kwota(s, (p + "_SWn").c_str()) + " " +
                 Kwota(s, (p + "_SMa").c_str());
        }
        return w;
    }

    std::unique_ptr<TempDatabase> db_;
    std::unique_ptr<TdmSystem> system_;
    std::shared_ptr<UserInteraction> poprzednie_;
    // The module's context holds a pointer to this object, so it must outlive modul_. Entries
    // written after SetUp are seen by the module as well.
    TQelParamList parametry_;
    std::unique_ptr<TRoczneDaneFinansowe> roczne_;
    std::unique_ptr<TdmDokumentyKsiegowe> modul_;
    TQelOpenDataObject filtr_;
};

// The first member names the case in a failure message. The rows are compared in order, so each
// case checks the sorting along with the condition.
struct Przypadek {
    const char* opis;
    Pola pola;
    std::vector<std::string> wiersze;
};

// These are names of filter fields, here for the year, the month and the two ends of a period. The
// values are set separately in each case.
const char* kRok = "WykazDokumentowKsiegowychRok";
const char* kMiesiac = "WykazDokumentowKsiegowychMiesiac";
const char* kPocz = "WykazDokumentowKsiegowychDataPocz";
const char* kKon = "WykazDokumentowKsiegowychDataKon";

} // namespace

TEST_F(WykazyKsiegowe, TheDocumentListsConditions)
{
    // In a period, documents 1 and 5 are left out because of their months 0 and 13, although their
    // dates lie inside it; the two flags bring them back. A year given without dates keeps them,
    // as the case with its own order shows. "2024x" counts as 0, not as 2024, and a zero year sets
    // no condition: alone it leaves nothing to select by, beside month 3 it gives documents 7
    // (2025) and 4 (2026). A document key wins over a year, month and subject that would
    // contradict it.
    const Przypadek przypadki[] = {
        {"a year's period without the opening and closing documents",
         {{kPocz, Dzien(2026, 1, 1)}, {kKon, Dzien(2026, 12, 31)}},
         {"2", "3", "4", "6"}},
        {"the same with both",
         {{kPocz, Dzien(2026, 1, 1)}, {kKon, Dzien(2026, 12, 31)}, {"WykazDokumentowUwzgledniajBO", Variant(true)},
          {"WykazDokumentowUwzgledniajBZ", Variant(true)}},
         {"1", "2", "3", "4", "6", "5"}},
        {"a document key overrides the year, the month and the subject",
         {{"WykazDokumentowKsiegowychKlucz", Variant(2)}, {kRok, Variant("2025")}, {kMiesiac, Variant("3")},
          {"WykazDokumentowKsiegowychTypDotyczy", Variant("C")}},
         {"2"}},
        {"a year that is not a number reads as 0: no condition, the list stays closed",
         {{kRok, Variant("2024x")}},
         {"closed"}},
        {"the same year beside a month: the month of every year", {{kRok, Variant("2024x")}, {kMiesiac, Variant("3")}},
         {"7", "4"}},
        {"month 0 chosen explicitly",
         {{kMiesiac, Variant("0")}, {"WykazDokumentowUwzgledniajMiesiacBO", Variant(true)}},
         {"1"}},
        {"documents of firms", {{kRok, Variant("2026")}, {"WykazDokumentowKsiegowychFirmaOsoba", Variant(1)}}, {"2", "3", "6"}},
        {"of firms with an e-mail address",
         {{kRok, Variant("2026")}, {"WykazDokumentowKsiegowychFirmaOsoba", Variant(1)}, {"AdrMail", Variant(1)}},
         {"2", "6"}},
        {"of firms without one",
         {{kRok, Variant("2026")}, {"WykazDokumentowKsiegowychFirmaOsoba", Variant(1)}, {"AdrMail", Variant(2)}},
         {"3"}},
        {"of patients", {{kRok, Variant(2026)}, {"WykazDokumentowKsiegowychFirmaOsoba", Variant(2)}}, {"4"}},
        {"the panel's own order", {{kRok, Variant(2026)}, {"order", Variant("DK.Klucz DESC")}}, {"6", "5", "4", "3", "2", "1"}},
        {"nothing set", {}, {"closed"}},
    };
    // The same module is reopened for each case. The "closed" cases therefore also check that a
    // list left open by an earlier case is closed when there is no condition.
    for (const Przypadek& p : przypadki) {
        Ustaw(filtr_, p.pola);
        modul_->WykazDokumentowOtworz(filtr_);
        EXPECT_EQ(Klucze(modul_->WykazDokumentow), p.wiersze) << p.opis;
    }
    // An order that is not a list of columns never reaches the statement.
    Ustaw(filtr_, {{kRok, Variant(2026)}, {"order", Variant("DK.Rok; DELETE FROM FIRMY")}});
    // The refusal has to come as an Error that quotes the order as it was given. Reaching
    // ADD_FAILURE means that the text was accepted.
    try {
        modul_->WykazDokumentowOtworz(filtr_);
        ADD_FAILURE() << "the order was taken";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Niedozwolony porządek listy : DK.Rok; DELETE FROM FIRMY");
    }
    EXPECT_FALSE(modul_->WykazDokumentow.Active());
    // Both firms inserted in SetUp are still there, so the second statement inside the order text
    // was not run.
    EXPECT_EQ(Wartosc("SELECT COUNT(*) FROM FIRMY").AsInteger(), 2);
}

TEST_F(WykazyKsiegowe, TheBookingsListsConditions)
{
    const Pola rok{{kRok, Variant("2026")}};
    // Adds the case's own fields to the year 2026. It works on a copy, so the base set stays the
    // same for all cases.
    const auto z = [&](Pola dodatkowe) {
        Pola p = rok;
        p.insert(p.end(), dodatkowe.begin(), dodatkowe.end());
        return p;
    };
    const char* strona = "WykazDokumentowKsiegowychStrona";
    const char* kwota = "WykazDokumentowKsiegowychKwota";
    const Przypadek przypadki[] = {
        {"100 on the debit side: debit lines of 100 and -100, no credit line",
         z({{strona, Variant("W")}, {kwota, Variant("100")}}),
         {"2.1", "3.1", "4.1", "5.1"}},
        {"-100 on the credit side", z({{strona, Variant("M")}, {kwota, Variant("-100")}}),
         {"2.2", "3.2", "4.2", "4.4", "5.2"}},
        {"100,00 on either side", z({{kwota, Variant("100,00")}}),
         {"2.1", "2.2", "3.1", "3.2", "4.1", "4.2", "4.4", "5.1", "5.2"}},
        {"the debit side without an amount: every debit line", z({{strona, Variant("W")}}),
         {"1.1", "2.1", "3.1", "3.3", "4.1", "4.3", "6.1", "5.1"}},
        {"an amount that is not a number reads as 0", z({{strona, Variant("M")}, {kwota, Variant("1O0")}}),
         {"1.2", "2.2", "3.2", "3.4", "4.2", "4.4", "6.2", "5.2"}},
        {"a part of the symbol", z({{"WykazDokumentowKsiegowychSymbol", Variant("fv")}}), {"2.1", "3.1", "4.4", "6.1"}},
        {"a part of the line's or the document's description", z({{"WykazDokumentowKsiegowychOpis", Variant("medycz")}}),
         {"2.1", "4.1", "4.2", "4.3", "4.4"}},
        {"corrections only", z({{"WykazDokumentowKsiegowychKorekta", Variant("T")}}), {"3.1", "3.2", "3.3", "3.4"}},
        {"off-balance accounts only", z({{"WykazDokumentowKsiegowychTypKsiegowy", Variant(2)}}), {"4.3"}},
        {"an account template", z({{"DlaSzablonuKonta", Variant("201")}}), {"1.2", "2.1", "3.1", "4.4", "6.1"}},
        {"a template that denotes no account selects nothing", z({{"DlaSzablonuKonta", Variant("999")}}), {}},
        {"a document key keeps only the template",
         {{"WykazDokumentowKsiegowychKlucz", Variant(3)}, {kRok, Variant("2025")}, {"DlaSzablonuKonta", Variant("700")}},
         {"3.2", "3.4"}},
        {"a year that is not a number reads as 0", {{kRok, Variant("2024x")}}, {"closed"}},
    };
    // The expected order is the order of the books: lines of document 6 (month 12) come before
    // those of document 5 (month 13).
    for (const Przypadek& p : przypadki) {
        Ustaw(filtr_, p.pola);
        modul_->WykazKsiegowanOtworz(filtr_);
        EXPECT_EQ(Klucze(modul_->WykazKsiegowan), p.wiersze) << p.opis;
    }
    // The calling code's own condition, with its value.
    Ustaw(filtr_, rok);
    // The extra condition is added to the filter and does not replace it. Its value travels with
    // the fragment as a parameter, so text and value cannot get separated.
    modul_->WykazKsiegowanOtworz(filtr_, SqlFragment{"PK.Dokument = ?", {Variant(6)}});
    EXPECT_EQ(Klucze(modul_->WykazKsiegowan), (std::vector<std::string>{"6.1", "6.2"}));
    // The lines of one fixed asset, with the asset's description, its group's
    // text and its classification.
    Exec("INSERT INTO INDEKS (KLUCZ, TYP, NAZWA, GRUPA, SWW) VALUES (60, 'S', 'Aparat EKG', '6', '669')");
    Exec("INSERT INTO KLASYFIKACJASRODKOW (GRUPA, KST, NAZWA) VALUES ('6', '669', 'Pozostałe urządzenia')");
    Exec("INSERT INTO SRODKITRWALE (KLUCZ, SRODEK, NR_INWENT, PODZIAL, KSIEGOWOSC) VALUES (61, 60, 'ST/7', 'A', '0')");
    Exec("UPDATE POZDOKUMENTOWKSIEGOWYCH SET SRODEK = 61 WHERE DOKUMENT = 4 AND LP = 3");
    // Written after the module was built; the list still finds it, because the module reads the
    // dictionary through a pointer.
    parametry_.WriteAsString("GrupySrodkow", "6", "Urządzenia techniczne");
    Ustaw(filtr_, z({{"SrodekTrwaly", Variant("61")}}));
    modul_->WykazKsiegowanOtworz(filtr_);
    TQelClientDataSet& k = modul_->WykazKsiegowan;
    // An assertion that stops the test, since the reads below make sense for exactly this row.
    // Klucze() has walked to the end of the list, and with a single row that row is still the
    // current record.
    ASSERT_EQ(Klucze(k), (std::vector<std::string>{"4.3"}));
    // The document symbol is built from month, type, kind, number and year: document 4 of March,
    // type F, kind FV, number 3 gives 3/F/FV/3/2026.
    EXPECT_EQ(TrimmedText(k, "OpisSrodka") + " | " + TrimmedText(k, "PODZIAL") + " " + TrimmedText(k, "GRUPA") + " " +
                  TrimmedText(k, "SWW") + " | " + TrimmedText(k, "OpisRodzaju") + " | " +
                  TrimmedText(k, "OpisKlasyfikacji") + " | " + TrimmedText(k, "OpisDokumentuKB"),
              "ST/7, Aparat EKG | A 6 669 | Urządzenia techniczne | Pozostałe urządzenia | 3/F/FV/3/2026");
    // The template filter of the list keeps to the account symbols.
    Ustaw(filtr_, rok);
    // This template is a setting of the module, not a field of the filter, so Ustaw does not clear
    // it and it must be set before the list is opened. "7" keeps the accounts whose symbol begins
    // with it, here 700, on both the credit and the debit side.
    modul_->WykazuKsiegowanSzablon("7");
    modul_->WykazKsiegowanOtworz(filtr_);
    EXPECT_EQ(Klucze(modul_->WykazKsiegowan), (std::vector<std::string>{"2.2", "3.2", "3.4", "4.2", "6.2", "5.1"}));
}

TEST_F(WykazyKsiegowe, TheSumsRow)
{
    // The template is kept apart from the filter fields because it is passed to the module by its
    // own method.
    struct PrzypadekSum {
        const char* opis;
        Pola pola;
        std::string szablon;
        std::string sumy;
    };
    // In the first case BO is the opening document, 300 against 500. Ub adds January and February:
    // 100 - 100 + 20 = 20 on each side. Bz is March: debit 100 + 7 = 107, credit 100 + 100 = 200,
    // a credit balance of 93. Rz adds the three: 427 and 720, balance 293. In the second case the
    // opening amounts move into Bz, giving 477 and 770. Document 5 stays out there, since the flag
    // for closing documents is not set.
    const PrzypadekSum przypadki[] = {
        {"a period from 1 March: the opening balance, January and February, March",
         {{kPocz, Dzien(2026, 3, 1)}, {kKon, Dzien(2026, 3, 31)}},
         "",
         "BO 300.00 500.00 0.00 200.00 | Ub 20.00 20.00 0.00 0.00 | Bz 107.00 200.00 0.00 93.00 | "
         "Rz 427.00 720.00 0.00 293.00"},
        {"from 1 January with the opening documents: they fall into the period",
         {{kPocz, Dzien(2026, 1, 1)}, {kKon, Dzien(2026, 12, 31)}, {"WykazDokumentowUwzgledniajBO", Variant(true)}},
         "",
         "BO 0.00 0.00 0.00 0.00 | Ub 0.00 0.00 0.00 0.00 | Bz 477.00 770.00 0.00 293.00 | "
         "Rz 477.00 770.00 0.00 293.00"},
        {"the template keeps to the clients' accounts",
         {{kPocz, Dzien(2026, 3, 1)}, {kKon, Dzien(2026, 3, 31)}},
         "201",
         "BO 0.00 500.00 0.00 500.00 | Ub 0.00 0.00 0.00 0.00 | Bz 0.00 100.00 0.00 100.00 | "
         "Rz 0.00 600.00 0.00 600.00"},
        {"a debit balance",
         {{kPocz, Dzien(2026, 3, 1)}, {kKon, Dzien(2026, 3, 31)}},
         "100",
         "BO 300.00 0.00 300.00 0.00 | Ub 20.00 0.00 20.00 0.00 | Bz 100.00 0.00 100.00 0.00 | "
         "Rz 420.00 0.00 420.00 0.00"},
    };
    for (const PrzypadekSum& p : przypadki) {
        Ustaw(filtr_, p.pola);
        // Set in every case, also when empty, because the module keeps the template of the
        // previous one.
        modul_->WykazuKsiegowanSzablon(p.szablon);
        modul_->SumyWykazuKsiegowanOtworz(filtr_);
        EXPECT_EQ(Sumy(), p.sumy) << p.opis;
        // The sums are a single row; the amounts read above are taken from that current record.
        EXPECT_EQ(modul_->SumyWykazuKsiegowan.RecordCount(), 1) << p.opis;
    }
}

TEST_F(WykazyKsiegowe, TheTurnovers)
{
    // The row text starts with symbol, month and subject. For lines without a subject the type is
    // empty and the key 0, so "100 0 0" means account 100, month 0, no subject.
    const auto wiersze = [&] {
        TQelClientDataSet& t = modul_->WykazObrotow;
        if (!t.Active())
            return std::vector<std::string>{"closed"};
        std::vector<std::string> w;
        for (t.First(); !t.Eof(); t.Next())
            w.push_back(TrimmedText(t, "SymbolKonta") + " " + TrimmedText(t, "MIESIAC") + " " +
                        TrimmedText(t, "PK_TYP_DOTYCZY") + TrimmedText(t, "PK_DOTYCZY") + " " + Kwota(t, "PK_WINIEN") +
                        " " + Kwota(t, "PK_MA") + " | " + TrimmedText(t, "OpisKontrahenta") + " | " +
                        TrimmedText(t, "OpisMiesiaca") + " | " + TrimmedText(t, "NazwaKonta"));
        return w;
    };
    // Lines are added up by account, month and subject: 700 in February is -100 + 20 = -80. The
    // contractor comes from the document, the account's name from the line's subject. Cash in
    // February therefore shows firm 6 of document 3, while the opening row of 201-K names no
    // contractor but has firm 5 in the account's name. Months after the chosen one are left out.
    // The case of monthly sums reaches March, for which the dictionary has no text, so it shows
    // the year alone.
    const Przypadek przypadki[] = {
        {"the turnovers of 2026 up to February",
         {{"WykazDokumentowKsiegowychRokObrotowISald", Variant(2026)},
          {"WykazDokumentowKsiegowychMiesiacObrotowISald", Variant(2)}},
         {"100 0 0 300.00 0.00 |  | 2026 BO | Kasa", "100 2 0 20.00 0.00 | Hurtownia Medyk | 2026 luty | Kasa",
          "201-K 0 K5 0.00 500.00 |  | 2026 BO | Rozrachunki z odbiorcami, Apteka Pod Lipami",
          "201-K 1 K5 100.00 0.00 | Apteka Pod Lipami | 2026 styczeń | Rozrachunki z odbiorcami, Apteka Pod Lipami",
          "201-K 2 K6 -100.00 0.00 | Hurtownia Medyk | 2026 luty | Rozrachunki z odbiorcami, Hurtownia Medyk",
          "700 1 0 0.00 100.00 | Apteka Pod Lipami | 2026 styczeń | Przychody",
          "700 2 0 0.00 -80.00 | Hurtownia Medyk | 2026 luty | Przychody"}},
        {"a template over the monthly sums of the year",
         {{"WykazDokumentowKsiegowychSumyMiesiecy", Variant(true)},
          {"WykazDokumentowKsiegowychRokSumMiesiecy", Variant(2026)},
          {"DlaSzablonuKonta", Variant("990")}},
         {"990 3 0 7.00 0.00 | Nowak Anna | 2026 | Pozabilansowe"}},
        {"nothing set", {}, {"closed"}},
    };
    // The empty filter comes last, after lists with rows, so the module has to close what the case
    // before it left open.
    for (const Przypadek& p : przypadki) {
        Ustaw(filtr_, p.pola);
        modul_->WykazObrotowOtworz(filtr_);
        EXPECT_EQ(wiersze(), p.wiersze) << p.opis;
    }
}

// A saved condition narrows the lists with its values bound; one the
// checker refuses gives the checker's message, leaves the list closed and
// runs nothing.
TEST_F(WykazyKsiegowe, ASavedConditionGoesThroughTheChecker)
{
    // The period is used for the sums row further down, which needs a start date to split the
    // amounts into before and within.
    const Pola okres{{kPocz, Dzien(2026, 3, 1)}, {kKon, Dzien(2026, 3, 31)}};
    // The condition names the list's own columns, and :KWOTA takes its value from the "KWOTA=100"
    // pair. Unlike the panel's amount field this is a plain comparison, so 1.1 with 300 is in and
    // 3.1 with -100 is out.
    Pola p = {{kRok, Variant("2026")}, {"Sql", Variant("PK_WINIEN >= :KWOTA")}, {"SqlParams", Variant("KWOTA=100")}};
    Ustaw(filtr_, p);
    modul_->WykazKsiegowanOtworz(filtr_);
    EXPECT_EQ(Klucze(modul_->WykazKsiegowan), (std::vector<std::string>{"1.1", "2.1", "4.1", "5.1"}));
    // A column of the joined firm can be used as well: group A is firm 5, whose documents are 2
    // and 6.
    Ustaw(filtr_, {{kRok, Variant("2026")}, {"Sql", Variant("FR_GRUPA = :GRUPA")}, {"SqlParams", Variant("GRUPA=A")}});
    modul_->WykazDokumentowOtworz(filtr_);
    EXPECT_EQ(Klucze(modul_->WykazDokumentow), (std::vector<std::string>{"2", "6"}));
    // The condition works on the lines before they are summed. January and February give 100, as
    // -100 and 20 fall out; March gives 100 without the off-balance 7; with the opening 300 the
    // total is 500.
    Pola s = okres;
    s.emplace_back("Sql", Variant("PK_WINIEN >= :KWOTA"));
    s.emplace_back("SqlParams", Variant("KWOTA=100"));
    Ustaw(filtr_, s);
    modul_->SumyWykazuKsiegowanOtworz(filtr_);
    EXPECT_EQ(Sumy(), "BO 300.00 0.00 300.00 0.00 | Ub 100.00 0.00 100.00 0.00 | Bz 100.00 0.00 100.00 0.00 | "
                      "Rz 500.00 0.00 500.00 0.00");

    // A step of 0 reads the generator without moving it. Firebird does not undo generator changes
    // on rollback, so comparing this value at the end shows whether a refused condition was ever
    // evaluated.
    const std::int64_t sekwencja = Wartosc("SELECT GEN_ID(GEN_POZDOKUMENTOWKSIEGOWYCH, 0) FROM RDB$DATABASE").AsInteger();
    // Three ways of doing more than filtering: a second statement, a function that advances a
    // generator, and a subquery that does the same.
    for (const char* zly : {"PK_WINIEN > 0; DELETE FROM FIRMY", "GEN_ID(GEN_POZDOKUMENTOWKSIEGOWYCH, 1) > 0",
                            "KLUCZ IN (SELECT NEXT VALUE FOR GEN_POZDOKUMENTOWKSIEGOWYCH FROM RDB$DATABASE)"}) {
        // The expected message is asked from the checker itself, so its wording may change without
        // touching this test. An empty message would mean that the condition was accepted, and the
        // rest would check nothing.
        const std::string komunikat = SqlConditionProblem(zly);
        ASSERT_FALSE(komunikat.empty()) << zly;
        // The same condition is put through all five opening methods, as each of them takes the
        // filter on its own path. The lambdas refer to filtr_ and see the values set just before
        // the call.
        for (const std::function<void()>& otworz :
             std::vector<std::function<void()>>{[&] { modul_->WykazKsiegowanOtworz(filtr_); },
                                                [&] { modul_->WykazDokumentowOtworz(filtr_); },
                                                [&] { modul_->WykazObrotowOtworz(filtr_); },
                                                [&] { modul_->SumyWykazuKsiegowanOtworz(filtr_); },
                                                [&] { modul_->WykazPozycjiSaldOtworz(filtr_); }}) {
            // The filter is filled anew for each method, so none of them depends on what an
            // earlier call did to it.
            Ustaw(filtr_, {{kRok, Variant("2026")}, {"Sql", Variant(zly)}});
            try {
                otworz();
                ADD_FAILURE() << "taken: " << zly;
            } catch (const Error& e) {
                // The checker's text must arrive unchanged, not wrapped in another message or
                // replaced by a database error.
                EXPECT_EQ(std::string(e.what()), komunikat) << zly;
            }
        }
        // The bookings and document lists were opened successfully above, so in the first round
        // these lines also check that a refusal closes a list that was open.
        EXPECT_FALSE(modul_->WykazKsiegowan.Active());
        EXPECT_FALSE(modul_->WykazDokumentow.Active());
        EXPECT_FALSE(modul_->WykazObrotow.Active());
        EXPECT_FALSE(modul_->WykazPozycjiSald.Active());
    }
    // The generator stands where it did and both firms exist, so none of the refused conditions
    // had an effect.
    EXPECT_EQ(Wartosc("SELECT GEN_ID(GEN_POZDOKUMENTOWKSIEGOWYCH, 0) FROM RDB$DATABASE").AsInteger(), sekwencja);
    EXPECT_EQ(Wartosc("SELECT COUNT(*) FROM FIRMY").AsInteger(), 2);
}

TEST_F(WykazyKsiegowe, TheBalanceItemsConditions)
{
    // The columns after the last bar are the balance of the whole item, then its N or Z mark and
    // the days overdue; what stands before them belongs to the single line.
    const auto wiersze = [&] {
        TQelClientDataSet& t = modul_->WykazPozycjiSald;
        std::vector<std::string> w;
        for (t.First(); !t.Eof(); t.Next())
            w.push_back(TrimmedText(t, "SYMBOLSALDA") + " " + TrimmedText(t, "TYPDOTYCZY") +
                        TrimmedText(t, "DOTYCZY") + " " + Kwota(t, "WINIEN") + " " + Kwota(t, "MA") + " | " +
                        TrimmedText(t, "Nazwa") + " | " + TrimmedText(t, "OpisDokumentu") + " | " +
                        Kwota(t, "SWINIEN") + " " + Kwota(t, "SMA") + " " + TrimmedText(t, "Nal_zob") + " " +
                        TrimmedText(t, "Zalegle"));
        return w;
    };
    // The opening balance's payment date lies in December: 197 days overdue
    // as of today (30 June).
    const std::string bo = "BO 1 K5 0.00 500.00 | Apteka Pod Lipami | O//0/2026 | 0.00 500.00 Z 197";
    // Both lines of FV 1 show the balance of the item, 100 - 100 = 0, and not their own amount.
    // There are no overdue days for it, so the text ends with the space before the empty value.
    const std::string fv1a = "FV 1 K5 100.00 0.00 | Apteka Pod Lipami | 1/F/FV/1/2026 | 0.00 0.00 N ";
    const std::string fv1b = "FV 1 K5 0.00 100.00 | Apteka Pod Lipami | 3/F/FV/3/2026 | 0.00 0.00 N ";
    // A debit of -100 is shown as a balance of 100 on the credit side with the mark Z. From the
    // payment date of 24 February to 30 June there are 126 days.
    const std::string fv2 = "FV 2 K6 -100.00 0.00 | Hurtownia Medyk | 2/F/FV/2/2026 | 0.00 100.00 Z 126";
    // The state as of 1 March leaves out the payment booked on 5 March: FV 1 is open again with
    // 100, due 29 January and so 31 days late, and its payment line is not listed. The other
    // counts shrink accordingly, 76 days from 15 December and 5 from 24 February. Account keys are
    // given without the closing semicolon and match as a beginning. Key 000014 is account 990 in
    // document 4, which also holds the payment of FV 1, so both lines of that item are selected.
    const Przypadek przypadki[] = {
        {"nothing set: the items registered up to today", {}, {bo, fv1a, fv1b, fv2}},
        {"firms of group A", {{"WykazPozycjiSaldTypDotyczy", Variant("K")}, {"WykazPozycjiSaldGrupaFirm", Variant("A")}},
         {bo, fv1a, fv1b}},
        {"open balances", {{"WykazPozycjiSaldRozliczenie", Variant(1)}}, {bo, fv2}},
        {"settled balances", {{"WykazPozycjiSaldRozliczenie", Variant(2)}}, {fv1a, fv1b}},
        {"open as of 1 March, with its overdue days",
         {{"WykazPozycjiSaldRozliczenie", Variant(1)}, {"WykazPozycjiSaldStanNa", Dzien(2026, 3, 1)}},
         {"BO 1 K5 0.00 500.00 | Apteka Pod Lipami | O//0/2026 | 0.00 500.00 Z 76",
          "FV 1 K5 100.00 0.00 | Apteka Pod Lipami | 1/F/FV/1/2026 | 100.00 0.00 N 31",
          "FV 2 K6 -100.00 0.00 | Hurtownia Medyk | 2/F/FV/2/2026 | 0.00 100.00 Z 5"}},
        {"one subject and the account's beginning",
         {{"WykazPozycjiSaldDotyczy", Variant("6")}, {"WykazPozycjiSaldKlucze", Variant(";000011")}},
         {fv2}},
        {"issued in February", {{"WykazPozycjiSaldWystawioneOd", Dzien(2026, 2, 1)}, {"WykazPozycjiSaldWystawioneDo", Dzien(2026, 2, 28)}},
         {fv2}},
        {"balances with a line on the opposite account", {{"WykazPozycjiSaldPrzeciwstawneKlucze", Variant(";000014")}},
         {fv1a, fv1b}},
        {"a saved condition", {{"Sql", Variant("SYMBOLSALDA = :S")}, {"SqlParams", Variant("S=FV 2")}}, {fv2}},
    };
    // The rows are read from a list that has to be open in every case, including the one with an
    // empty filter; here no condition means the default state, not a closed list.
    for (const Przypadek& p : przypadki) {
        Ustaw(filtr_, p.pola);
        modul_->WykazPozycjiSaldOtworz(filtr_);
        EXPECT_EQ(wiersze(), p.wiersze) << p.opis;
    }
    // The settled condition follows the sums, not the balance's mark.
    Exec("UPDATE SALDA SET ROZLICZONE = 'N' WHERE SYMBOL = 'FV 1'");
    // FV 1 now carries the mark 'N', yet both its lines are still expected, because 100 debit and
    // 100 credit leave nothing open.
    Ustaw(filtr_, {{"WykazPozycjiSaldRozliczenie", Variant(2)}});
    modul_->WykazPozycjiSaldOtworz(filtr_);
    EXPECT_EQ(wiersze(), (std::vector<std::string>{fv1a, fv1b}));
}

// The shown values of the document and bookings lists; the bookings list
// reads a document's symbol once for its consecutive lines.
TEST_F(WykazyKsiegowe, TheListsShownValues)
{
    // February holds one document, number 3 by key: the correction of firm 6.
    Ustaw(filtr_, {{kRok, Variant(2026)}, {kMiesiac, Variant(2)}});
    modul_->WykazDokumentowOtworz(filtr_);
    TQelClientDataSet& d = modul_->WykazDokumentow;
    // Stops the test when the count is wrong, as the values below are read from the current record
    // without a walk.
    ASSERT_EQ(d.RecordCount(), 1);
    // A correction gets "/K" at the end of its symbol. The balance text names the side and uses a
    // decimal comma: -100 on the debit side reads "MA 100,00 zł". The empty place between the bars
    // is the mismatch field.
    EXPECT_EQ(TrimmedText(d, "OpisDokumentu") + " | " + TrimmedText(d, "OpisKontrahenta") + " | " +
                  TrimmedText(d, "OpisDotyczy") + " | " + TrimmedText(d, "GrupaDokumentow") + " | " +
                  TrimmedText(d, "OpisMiesiaca") + " | " + TrimmedText(d, "OpisMiesiacaVAT") + " | " +
                  TrimmedText(d, "OpisSalda") + " " + Kwota(d, "DS_Winien") + " " + Kwota(d, "DS_Ma") + " " +
                  TrimmedText(d, "DS_Rozliczone") + " " + TrimmedText(d, "Ilosc_sald") + " | " +
                  TrimmedText(d, "NiezgodnoscStron") + " | " + TrimmedText(d, "NR_DOKUM_TRIM"),
              "2/F/FV/2/2026/K | Hurtownia Medyk | Hurtownia Medyk | Faktura | 2026 luty | 2026 luty | "
              "Saldo : MA 100,00 zł 0.00 100.00 N 1 |  | 2");

    // The second part calls the calculating function directly on a data set of its own. The
    // look-ups run on a separate data set, so they do not disturb the row being calculated.
    TQelClientDataSet wykaz, pomocnicza;
    wykaz.SetProvider(&system_->GeneralProvider());
    pomocnicza.SetProvider(&system_->GeneralProvider());
    // The aliases are the names under which the function looks for its fields. The order by
    // document and LP keeps the lines of one document together; the number of queries checked at
    // the end depends on that.
    wykaz.CommandText = "SELECT DK.*, PK.Lp, PK.DedaRere, PK.Srodek, PK.Klucze, PK.TypDotyczy AS PK_TYP_DOTYCZY, "
                        "PK.Dotyczy AS PK_DOTYCZY, CAST('F' AS VARCHAR(1)) AS DF_TYP FROM POZDOKUMENTOWKSIEGOWYCH PK "
                        "JOIN DOKUMENTYKSIEGOWE DK ON DK.KLUCZ = PK.DOKUMENT WHERE PK.DOKUMENT IN (2, 3) "
                        "ORDER BY PK.DOKUMENT, PK.LP";
    // The calculated fields are added before Open, and the walk below reads them in this same
    // order. A name added here has to be added there and in the expected strings.
    for (const char* pole : {"OpisDokumentu", "OpisDokumentuKB", "SymbolKonta", "NazwaKonta", "NazwaSyntetyki",
                             "NazwaAnalityki", "DotyczyKonta", "Bilans", "Zespol", "Syntetyka", "Szablon",
                             "GrupaDokumentow", "OpisMiesiaca"})
        wykaz.AddField(pole, TFieldType::ftString, 100, TFieldKind::fkCalculated);
    TKontekstPol kontekst(pomocnicza, &parametry_);
    wykaz.OnCalcFields = [&](TQelFields& f) { ObliczPolaWykazuKsiegowan(f, kontekst, &roczne_->PlanKont()); };
    // Fixed characters of the template stay and each "?" takes the character at its place: 201-K
    // gives 201-K, while 700 gives 200, the 2 and 0 from the template and the last 0 from the
    // symbol. The result ends where the symbol ends, so no dash follows.
    wykaz.GetQelDataSetCustomState().WriteAsString("CALCULATE", "SZABLON", "20?-?");
    wykaz.Open();
    std::vector<std::string> w;
    for (wykaz.First(); !wykaz.Eof(); wykaz.Next()) {
        std::string s;
        for (const char* pole : {"OpisDokumentu", "OpisDokumentuKB", "SymbolKonta", "NazwaKonta", "NazwaSyntetyki",
                                 "NazwaAnalityki", "DotyczyKonta", "Bilans", "Zespol", "Syntetyka", "Szablon",
                                 "GrupaDokumentow", "OpisMiesiaca"})
            s += (s.empty() ? "" : "|") + TrimmedText(wykaz, pole);
        w.push_back(s);
    }
    // The template's "?" take the symbol's characters.
    const std::string fv1 = "1/F/FV/1/2026|1/F/FV/1/2026|", fv2 = "2/F/FV/2/2026/K|2/F/FV/2/2026/K|";
    // The lines on account 700 differ just in the month, so the shared text stops after the year
    // and its space. The empty field is the subject, which these lines do not have.
    const std::string przychody = "700|Przychody|Przychody|Przychody||P|7|700|200|Faktura|2026 ";
    EXPECT_EQ(w, (std::vector<std::string>{
                     fv1 + "201-K|Rozrachunki z odbiorcami, Apteka Pod Lipami|Rozrachunki z odbiorcami|Apteka Pod "
                           "Lipami|Apteka Pod Lipami|A|2|201|201-K|Faktura|2026 styczeń",
                     fv1 + przychody + "styczeń",
                     fv2 + "201-K|Rozrachunki z odbiorcami, Hurtownia Medyk|Rozrachunki z odbiorcami|Hurtownia "
                           "Medyk|Hurtownia Medyk|A|2|201|201-K|Faktura|2026 luty",
                     fv2 + przychody + "luty", fv2 + "100|Kasa|Kasa|Kasa||A|1|100|200|Faktura|2026 luty",
                     fv2 + przychody + "luty"}));
    // Two documents: two symbols read; two subjects named.
    EXPECT_EQ(kontekst.Zapytania, 4);
}

// The register list's shown values, row by row: the rate's text only when
// it is a positive whole number, the VAT texts only for purchases and
// register documents not of the sales sub-kind, a head office's NIP for a
// branch without its own.
TEST_F(WykazyKsiegowe, TheRegisterListsShownValues)
{
    // Firm 6 has no NIP of its own and now gets firm 5 as its head office, so both firms are
    // expected with the same number.
    Exec("UPDATE FIRMY SET CENTRALA = 5 WHERE KLUCZ = 6");
    // The rate dictionary is kept by year, and its name starts with the year that the query gives
    // as PR_ROKVAT. Rate A has the number 23 and is shown as "A: 23 %"; C has "zw", which is no
    // number, and is shown as the bare letter.
    parametry_.WriteAsString("2026:ProcentyVat", "A", "23");
    parametry_.WriteAsString("2026:ProcentyVat", "C", "zw");
    parametry_.WriteAsString("RozliczenieVat", "P", "Podlega odliczeniu");
    parametry_.WriteAsString("VatDlaUrzedu", "ZP", "Zakupy pozostałe");
    TQelClientDataSet wykaz, pomocnicza;
    wykaz.SetProvider(&system_->GeneralProvider());
    pomocnicza.SetProvider(&system_->GeneralProvider());
    // The inner table R gives documents 2, 3 and 4 a type, a sub-kind and a rate chosen for this
    // test; the casts in its first row set the column types for the others. The third row has the
    // same rate A as the first, so its missing VAT texts are due to the sub-kind SSS alone. The
    // balance is a constant 12.5 in all rows. The left joins keep document 4, which has a patient
    // but no firm.
    wykaz.CommandText =
        "SELECT DK.*, FR.NAZWA AS FR_NAZWA, FR.NIP AS FR_NIP, PC.NAZWISKO AS PC_NAZWISKO, PC.IMIE AS PC_IMIE, "
        "R.DF_TYP, R.DF_PODRODZAJ, R.PR_TYPVAT, CAST(2026 AS INTEGER) AS PR_ROKVAT, CAST('P' AS VARCHAR(1)) AS "
        "PR_VATTYP, CAST('ZP' AS VARCHAR(2)) AS PR_DLAURZEDU, DK.VATROK AS PR_VATROK, DK.VATMIESIAC AS "
        "PR_VATMIESIAC, CAST(1 AS INTEGER) AS ILOSC_SALD, CAST('N' AS VARCHAR(1)) AS DS_ROZLICZONE, "
        "CAST(0 AS NUMERIC(18, 2)) AS DS_WINIEN, CAST(12.5 AS NUMERIC(18, 2)) AS DS_MA "
        "FROM (SELECT 2 AS D, CAST('Z' AS VARCHAR(1)) AS DF_TYP, CAST('' AS VARCHAR(5)) AS DF_PODRODZAJ, "
        "CAST('A' AS VARCHAR(1)) AS PR_TYPVAT FROM RDB$DATABASE UNION ALL SELECT 3, 'R', 'ZAK', 'C' FROM RDB$DATABASE "
        "UNION ALL SELECT 4, 'R', 'SSS', 'A' FROM RDB$DATABASE) R JOIN DOKUMENTYKSIEGOWE DK ON DK.KLUCZ = R.D "
        "LEFT JOIN FIRMY FR ON FR.KLUCZ = DK.FIRMA LEFT JOIN PACJENCI PC ON PC.KLUCZ = DK.PACJENT ORDER BY DK.KLUCZ";
    // The order of these names is the order of the parts in the expected rows.
    const char* pola[] = {"OpisKontrahenta", "NipFirmyLubCentrali", "OpisDokumentu", "VatRozliczenie", "VatOpis",
                          "DlaUrzeduOpis", "OpisMiesiaca", "OpisMiesiacaVAT", "OpisSalda"};
    for (const char* pole : pola)
        wykaz.AddField(pole, TFieldType::ftString, 100, TFieldKind::fkCalculated);
    TKontekstPol kontekst(pomocnicza, &parametry_);
    // The handler is in place before Open, so the rows are calculated with it from the first one
    // on.
    wykaz.OnCalcFields = [&](TQelFields& f) { ObliczPolaWykazuDokumentowRejestrow(f, kontekst); };
    wykaz.Open();
    std::vector<std::string> w;
    for (wykaz.First(); !wykaz.Eof(); wykaz.Next()) {
        std::string s;
        for (const char* pole : pola)
            s += (s.empty() ? "" : "|") + TrimmedText(wykaz, pole);
        w.push_back(s);
    }
    // The patient's row leaves the NIP and the three VAT texts empty, which gives the runs of
    // bars. Its document is of March, so the month texts fall back to the year.
    EXPECT_EQ(w, (std::vector<std::string>{
                     "Apteka Pod Lipami|5250000001|1/F/FV/1/2026|Podlega odliczeniu|A: 23 %|Zakupy pozostałe|2026 "
                     "styczeń|2026 styczeń|Saldo : MA 12,50 zł",
                     "Hurtownia Medyk|5250000001|2/F/FV/2/2026/K|Podlega odliczeniu|C|Zakupy pozostałe|2026 luty|2026 "
                     "luty|Saldo : MA 12,50 zł",
                     "Nowak Anna||3/F/FV/3/2026||||2026|2026|Saldo : MA 12,50 zł"}));
}
