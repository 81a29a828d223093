// The lists of the warehouse documents module over a database made by the
// updater's scripts: the statements their conditions give (golden tables of
// fields set -> statement and parameter values), what they find, and their
// calculated fields.
#include "dDokumentyMagazynowe.h"
#include "QelDateTime.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "QelText.h"
#include "support/RegisterDatabaseTest.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

using namespace qel;

namespace {

using qel::test::Raised;

// The statement from its WHERE on, then each parameter value.
std::string Zapis(const ZapytanieWykazu& z)
{
    // A query with empty SQL stands for a list that is left unopened; the golden tables write it
    // as "(closed)".
    if (z.sql.empty())
        return "(closed)";
    // The cut is at the first "WHERE ", so the select list and joins stay out of the golden text
    // while a sub-select inside the conditions is kept whole. A statement without any WHERE would
    // make substr throw std::out_of_range.
    std::string out = z.sql.substr(z.sql.find("WHERE "));
    // Parameters follow in binding order, so a golden text also pins which value belongs to which
    // question mark. Dates are printed without their time of day: a start of 2024-03-01 plus 0.7
    // reads as 2024-03-01.
    for (const Variant& v : z.params)
        out += " | " + (v.Kind() == VariantKind::DateTime ? FormatDateTime("yyyy-mm-dd", v.AsDateTime()) : v.AsString());
    return out;
}

// Builds the documents module on the test database with a fixed clock and fixed parameters, so
// that default periods and descriptions come out the same on every run. It adds no rows of its
// own; WykazyDanych does that.
class Wykazy : public test::RegisterDatabaseTest {
public:
    void SetUp() override
    {
        // The base set-up comes first because system_, which the module is built on below, belongs
        // to it.
        RegisterDatabaseTest::SetUp();
        DokumentyProgramContext c;
        // The module gets the address of parametry_, not its text, so the list has to live as long
        // as dm_ does.
        c.Params = &parametry_;
        // The clock stands at 20 May 2024, 09:36 (0.4 of a day). The default period therefore runs
        // from 2024-01-01 to below 2024-05-21: the fraction is dropped and a whole day added, so
        // that today's documents are included.
        c.Today = [] { return EncodeDate(2024, 5, 20) + 0.4; };
        c.DateFormat = "dd.mm.yyyy";
        c.OpenWithCondition = test::OpenWithSavedCondition;
        // One visit type, in the form code;description;letter. TheMovementListCalculates relies on
        // it to turn the code SZP into "Szpital".
        parametry_.SetParamText("[TypyPobytowSzpitalnych]\nSZP;Szpital;S\n");
        dm_ = std::make_unique<TdmDokumentyMagazynowe>(*system_, c);
        // The material type is L, the same value that WykazyDanych writes into the TYP column of
        // its materials and documents.
        dm_->SetTypMaterialu("L");
    }
    void TearDown() override
    {
        // The module works on system_, so it is destroyed before the base fixture takes its own
        // parts down.
        dm_.reset();
        RegisterDatabaseTest::TearDown();
    }
    using RegisterDatabaseTest::Exec;
    using RegisterDatabaseTest::Value;
    // The rows of the list, the named fields joined by "|".
    static std::vector<std::string> Wiersze(TQelClientDataSet& ds, std::initializer_list<const char*> pola)
    {
        std::vector<std::string> out;
        // A closed data set gives an empty vector, just as an open one without rows does. A test
        // that has to tell the two apart must look at Active() itself.
        if (!ds.Active())
            return out;
        for (ds.First(); !ds.Eof(); ds.Next()) {
            // The bar is added once r holds some text, so empty fields at the start of a row leave
            // no separator, while later ones keep their place. The callers name a key, a number or
            // a position first, which has a value in each row.
            std::string r;
            for (const char* p : pola)
                r += (r.empty() ? "" : "|") + Trim(ds.FieldByName(p).AsString());
            out.push_back(r);
        }
        return out;
    }
    // Declared before dm_, because members are destroyed in reverse order and the module holds a
    // pointer to this list.
    TQelParamList parametry_;
    std::unique_ptr<TdmDokumentyMagazynowe> dm_;
};

// One row of a golden table: the name shown on failure, the state the list is opened from, a
// function that fills the opening fields, and the exact text Zapis must return, spaces included.
struct Warunki {
    const char* opis;
    const char* state;
    std::function<void(TQelOpenDataObject&)> pola;
    std::string oczekiwane;
};

// The statements are only built and compared here, not run, so a case may combine conditions that
// no row could satisfy together. What the conditions find is tested on data in WykazyDanych.
TEST_F(Wykazy, TheMovementListConditions)
{
    // The default order, with the document key and the position last, so that rows of the same
    // date still come in a fixed order. Cases that name no order of their own end with it.
    const std::string porzadek = " ORDER BY O.Data_Wyst, O.Klucz, P.Pozycja";
    const std::vector<Warunki> przypadki = {
        {"the period of this year by default", "", [](TQelOpenDataObject&) {},
         "WHERE O.Data_wyst >= ? AND O.Data_wyst < ?" + porzadek + " | 2024-01-01 | 2024-05-21"},
        {"another state: only the warehouse", "INNY",
         [](TQelOpenDataObject& w) {
             // The state decides which fields count. From INNY the warehouse becomes a condition,
             // but the product set on the next line leaves no trace in the expected statement.
             w.FieldByName("WykazObrotowMagazyn").SetAsInteger(10);
             w.FieldByName("WykazObrotowProdukt").SetAsInteger(1);
         },
         "WHERE O.Data_wyst >= ? AND O.Data_wyst < ? AND O.Zaklad = ?" + porzadek + " | 2024-01-01 | 2024-05-21 | 10"},
        {"the stock printout's fields", "STANYPRODUKTYMAGAZYNU",
         [](TQelOpenDataObject& w) {
             // The start keeps its day and the end is turned into an exclusive bound on the
             // following day: 31 March becomes "< 2024-04-01", so documents issued at any hour of
             // the last day are still found.
             w.FieldByName("WykazObrotowPocz").SetAsDateTime(EncodeDate(2024, 3, 1) + 0.7);
             w.FieldByName("WykazObrotowKon").SetAsDateTime(EncodeDate(2024, 3, 31));
             w.FieldByName("WykazObrotowMagazyn").SetAsInteger(10);
             w.FieldByName("WykazObrotowProdukt").SetAsInteger(1);
             w.FieldByName("WykazObrotowGrupa").SetAsString("ANT");
             // The question mark is the user's sign for one character and becomes the LIKE
             // underscore, and a percent sign is added at the end: A?C' turns into A_C'%. The
             // apostrophe needs no doubling because the pattern travels as a parameter.
             w.FieldByName("WykazObrotowSymbol").SetAsString("A?C'");
             // Three dashes ask for batches without a visit type. Since that can be stored as NULL
             // or as an empty string, the condition tests both and takes no parameter.
             w.FieldByName("TypWizyty").SetAsString("---");
             // A lone sign is read as a direction and compared with P.Przych_rozch. A longer value
             // such as MM- in the next case is a document type and goes to O.Typ_dokum.
             w.FieldByName("WykazObrotowTyp_dokum").SetAsString("-");
             w.FieldByName("WykazObrotowZaklad_przyj").SetAsInteger(12);
             w.FieldByName("WykazObrotowFirma").SetAsInteger(5);
             // The order is recognised regardless of letter case and spacing, and the statement
             // gets the module's own spelling of it. The text given by the caller is not copied
             // into the SQL.
             w.FieldByName("WykazObrotowOrder").SetAsString("i.symbol,o.data_wyst, o.klucz, p.pozycja");
         },
         "WHERE O.Data_wyst >= ? AND O.Data_wyst < ? AND M.Produkt = ? AND O.Zaklad = ? AND I.Grupa = ? AND "
         "I.Symbol LIKE ? AND (M.TypWizyty IS NULL OR M.TypWizyty = '')   AND P.Przych_rozch = ? AND "
         "O.Zaklad_przyj = ? AND O.Firma = ? ORDER BY I.Symbol, O.Data_Wyst, O.Klucz, P.Pozycja | 2024-03-01 | "
         "2024-04-01 | 1 | 10 | ANT | A_C'% | - | 12 | 5"},
        {"the document look-up's fields", "WYKAZDOKUMENTOW",
         [](TQelOpenDataObject& w) {
             // With the stock batch (WMagazynie 3) given in this state, the expected statement has
             // no condition on warehouse 10; the value 3 is the first parameter after the two
             // dates.
             w.FieldByName("WykazObrotowMagazyn").SetAsInteger(10);
             w.FieldByName("WykazObrotowWMagazynie").SetAsInteger(3);
             w.FieldByName("TypWizyty").SetAsString("SZP");
             w.FieldByName("WykazObrotowTyp_dokum").SetAsString("MM-");
             // Kind 2 asks for receipts of chemotherapy products with Kom_NFZ still NULL. These
             // conditions are constants in the SQL, so the kind itself does not show up among the
             // parameters.
             w.FieldByName("WykazObrotowDoNFZ").SetAsInteger(2);
             // Kind 3 adds "ZSMOPL_ID IS NOT NULL" to the condition on the product's DO_ZSMOPL
             // flag. Kind 1, in the next case, leaves the flag alone.
             w.FieldByName("WykazObrotowDoZSMOPL").SetAsInteger(3);
             // This flag limits the list to the types RW, ZW, MM+ and MM-. It is added beside the
             // type MM- chosen above and does not replace it.
             w.FieldByName("WykazObrotowRozchodyJednostek").SetAsBoolean(true);
         },
         "WHERE O.Data_wyst >= ? AND O.Data_wyst < ? AND P.WMagazynie = ? AND M.TypWizyty = ? AND O.Typ_dokum = "
         "'PZ' AND (R.CHEMIOTERAPIA = 'T' OR R.CHEMIOTERAPIA = 'I') AND (P.BezNFZ IS NULL OR P.BezNFZ = 'N') AND "
         "O.Kom_NFZ IS NULL AND R.DO_ZSMOPL = 'T' AND O.ZSMOPL_ID IS NOT NULL AND O.Typ_dokum IN ('RW', 'ZW', "
         "'MM+', 'MM-')  AND O.Typ_dokum = ?" + porzadek + " | 2024-01-01 | 2024-05-21 | 3 | SZP | MM-"},
        {"NFZ and ZSMOPL kinds 1 and 3", "WYKAZDOKUMENTOW",
         [](TQelOpenDataObject& w) {
             // Kind 3 differs from kind 2 in one condition: Kom_NFZ must be above 0 where kind 2
             // wants NULL. A document with Kom_NFZ equal to 0 therefore meets neither of them.
             w.FieldByName("WykazObrotowDoNFZ").SetAsInteger(3);
             w.FieldByName("WykazObrotowDoZSMOPL").SetAsInteger(1);
         },
         "WHERE O.Data_wyst >= ? AND O.Data_wyst < ? AND O.Typ_dokum = 'PZ' AND (R.CHEMIOTERAPIA = 'T' OR "
         "R.CHEMIOTERAPIA = 'I') AND (P.BezNFZ IS NULL OR P.BezNFZ = 'N') AND O.Kom_NFZ > 0 AND R.DO_ZSMOPL = 'T' " +
             porzadek + " | 2024-01-01 | 2024-05-21"},
        {"open receipt batches at a date", "STANYPRODUKTYMAGAZYNU",
         [](TQelOpenDataObject& w) {
             // Data kind 1 switches from movements in a period to receipt lines not yet fully
             // issued. It has one date bound, a fixed direction '+' and a fixed order, so the
             // type, the company and even the meaningless order set below are ignored without an
             // error.
             w.FieldByName("WykazObrotowRodzajDanych").SetAsInteger(1);
             // The state at 30 April includes that whole day, hence "< 2024-05-01". No lower bound
             // is set, because a batch received years ago may still be open.
             w.FieldByName("WykazObrotowStanNa").SetAsDateTime(EncodeDate(2024, 4, 30));
             w.FieldByName("WykazObrotowProdukt").SetAsInteger(1);
             w.FieldByName("WykazObrotowTyp_dokum").SetAsString("-");
             w.FieldByName("WykazObrotowFirma").SetAsInteger(5);
             w.FieldByName("WykazObrotowOrder").SetAsString("nonsense");
         },
         "WHERE O.Data_wyst < ? AND M.Produkt = ? AND  P.Przych_rozch = '+' AND   (P.Zdjeto_ilosci IS NULL OR "
         "P.Zdjeto_wartosci IS NULL OR   (P.ilosc - P.OrygIlosc - P.Zdjeto_ilosci) < -0.00001 OR   (P.ilosc - "
         "P.OrygIlosc - P.Zdjeto_ilosci) > 0.00001 OR   (P.wartosc - P.OrygWartosc - P.Zdjeto_wartosci) < -0.001 "
         "OR   (P.wartosc - P.OrygWartosc - P.Zdjeto_wartosci) > 0.001)  ORDER BY Z.Nazwa, M.Data_waznosci, "
         "M.Seria, O.Data_wyst, O.Klucz, O.Typ_dokum, O.Nr_dokum, P.Pozycja | 2024-05-01 | 1"},
    };
    for (const Warunki& c : przypadki) {
        // Each case gets a fresh object, so fields set by one case cannot reach the next. EXPECT
        // lets the remaining cases run after a mismatch.
        TQelOpenDataObject w;
        w.SetState(c.state);
        c.pola(w);
        EXPECT_EQ(Zapis(dm_->ZapytanieWykazuObrotow(w)), c.oczekiwane) << c.opis;
    }
    // An ORDER BY cannot be passed as a parameter, so text that matches no known order has to be
    // refused before anything is opened. The message quotes it in full and the data set stays
    // closed.
    TQelOpenDataObject zly;
    zly.FieldByName("WykazObrotowOrder").SetAsString("O.Klucz; DELETE FROM PozycjaObrotu");
    EXPECT_EQ(Raised([&] { dm_->WykazObrotowOtworz(zly); }),
              "Niedozwolony porządek listy : O.Klucz; DELETE FROM PozycjaObrotu");
    EXPECT_FALSE(dm_->WykazObrotow.Active());
}

// Unlike the movement list, this list has no default period. Without any condition it is not
// opened at all, so that it does not read the documents of every warehouse and year.
TEST_F(Wykazy, TheDocumentListConditions)
{
    const std::string porzadek = " ORDER BY O.Nr_dokum, O.Data_Wyst, O.Klucz";
    // The type field holds "type;sub-type". When its first part is a sign, as in "+;REC", only the
    // direction is compared and REC is dropped; "RW;PLP" gives two conditions.
    const std::vector<Warunki> przypadki = {
        {"no condition", "", [](TQelOpenDataObject&) {}, "(closed)"},
        {"a year without its month", "",
         [](TQelOpenDataObject& w) {
             // The year counts only together with a month. With the month left out, 2024
             // disappears from the statement and the warehouse remains as the sole condition.
             w.FieldByName("WykazDokumentowMagazynuMagazyn").SetAsInteger(10);
             w.FieldByName("WykazDokumentowMagazynuRok").SetAsString("2024");
         },
         "WHERE O.Zaklad = ?" + porzadek + " | 10"},
        {"the full type with everything", "",
         [](TQelOpenDataObject& w) {
             w.FieldByName("WykazDokumentowMagazynuMagazyn").SetAsInteger(10);
             w.FieldByName("WykazDokumentowMagazynuRok").SetAsString("2024");
             w.FieldByName("WykazDokumentowMagazynuMiesiac").SetAsString("4");
             // The full type has three parts, direction;type;sub-type, and takes precedence: the
             // PZ;REC set on the next line adds nothing. The parameters follow the statement, so
             // they read RW, PLP, - and not the order of the field.
             w.FieldByName("WykazDokumentowMagazynuPelnyTyp").SetAsString("-;RW;PLP");
             w.FieldByName("WykazDokumentowMagazynuTyp").SetAsString("PZ;REC");
             w.FieldByName("WykazDokumentowMagazynuZaklad_przyj").SetAsInteger(12);
             // "Not collected yet" means that no other document points to this one through
             // Dokument_MM, so the sub-select must count 0.
             w.FieldByName("WykazDokumentowMagazynuTylkoNiepobrane").SetAsBoolean(true);
             // The accepted documents are found through their accounting entry of type M or E
             // whose Zatwierdzil is above 0. A document without such an entry gives NULL, which
             // fails the comparison, so it is left out.
             w.FieldByName("WykazDokumentowMagazynuTylkoZAkceptacja").SetAsBoolean(true);
             w.FieldByName("WykazDokumentowMagazynuFirma").SetAsInteger(5);
             w.FieldByName("WykazDokumentowMagazynuOrder").SetAsString("O.Data_Wyst, O.Klucz");
         },
         "WHERE O.Zaklad = ? AND O.Rok = ? AND O.Miesiac = ? AND O.Typ_dokum = ? AND O.PodTyp_dokum = ? AND "
         "O.Przych_rozch = ? AND O.Zaklad_przyj = ? AND (SELECT COUNT(O1.Klucz) FROM ObrotyMagazynu O1 WHERE "
         "O1.Dokument_MM = O.Klucz) = 0  AND  (SELECT DK.Zatwierdzil FROM DokumentyKsiegowe DK  WHERE DK.Rok = "
         "O.Rok AND DK.Typ IN ('M', 'E') AND DK.Oryginal = O.Klucz) > 0 AND O.Firma = ? ORDER BY O.Data_Wyst, "
         "O.Klucz | 10 | 2024 | 4 | RW | PLP | - | 12 | 5"},
        {"a direction given as the type", "",
         [](TQelOpenDataObject& w) { w.FieldByName("WykazDokumentowMagazynuTyp").SetAsString("+;REC"); },
         "WHERE O.Przych_rozch = ?" + porzadek + " | +"},
        {"type and sub-type", "",
         [](TQelOpenDataObject& w) { w.FieldByName("WykazDokumentowMagazynuTyp").SetAsString("RW;PLP"); },
         "WHERE O.Typ_dokum = ? AND O.PodTyp_dokum = ?" + porzadek + " | RW | PLP"},
        {"the two fields", "",
         [](TQelOpenDataObject& w) {
             // Separate type and sub-type fields lead to the same two conditions as the joined
             // form "PZ;REC" would.
             w.FieldByName("WykazDokumentowMagazynuTyp_dokum").SetAsString("PZ");
             w.FieldByName("WykazDokumentowMagazynuPodTyp_dokum").SetAsString("REC");
         },
         "WHERE O.Typ_dokum = ? AND O.PodTyp_dokum = ?" + porzadek + " | PZ | REC"},
    };
    for (const Warunki& c : przypadki) {
        TQelOpenDataObject w;
        w.SetState(c.state);
        c.pola(w);
        EXPECT_EQ(Zapis(dm_->ZapytanieWykazuDokumentow(w)), c.oczekiwane) << c.opis;
    }
    TQelOpenDataObject zly;
    // The warehouse is set so that the list has a condition and would open; otherwise an empty
    // query could hide the check of the order. Even a plain column number is refused.
    zly.FieldByName("WykazDokumentowMagazynuMagazyn").SetAsInteger(10);
    zly.FieldByName("WykazDokumentowMagazynuOrder").SetAsString("1");
    EXPECT_EQ(Raised([&] { dm_->WykazDokumentowMagazynuOtworz(zly); }), "Niedozwolony porządek listy : 1");
    // Opening without conditions is not an error: the call returns normally and leaves the data
    // set inactive.
    TQelOpenDataObject pusty;
    dm_->WykazDokumentowMagazynuOtworz(pusty);
    EXPECT_FALSE(dm_->WykazDokumentowMagazynu.Active());
}

// A few documents of every kind for what the lists find and calculate.
class WykazyDanych : public Wykazy {
public:
    void SetUp() override
    {
        Wykazy::SetUp();
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, IDENT) VALUES (10, 'Apteka', 'APT')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, IDENT) VALUES (12, 'Oddział', 'ODZ')");
        Exec("INSERT INTO FIRMY (KLUCZ, NAZWA) VALUES (5, 'Hurtownia')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, ADRMIEJSCOWOSC) VALUES (300, 'Kowal', 'Ewa', 'Kraków')");
        // The pattern A?C has to match ABC1 and AXC but not XABC, which contains similar letters
        // but does not start with A.
        for (const auto& [klucz, symbol] : std::vector<std::pair<int, const char*>>{
                 {1, "ABC1"}, {2, "AXC"}, {3, "XABC"}})
            Exec("INSERT INTO INDEKS (KLUCZ, TYP, GRUPA, NAZWA, SYMBOL) VALUES (?, 'L', 'ANT', 'Lek', ?)",
                 {Variant(klucz), Variant(symbol)});
        // Product 1 alone has a pack size (10) and the chemotherapy and ZSMOPL flags. Pack
        // quantities and the NFZ and ZSMOPL marks expected later therefore come from lines of
        // batch 1.
        Exec("INSERT INTO PRODUKTY (KLUCZ, MATERIAL, NAZWA_HANDLOWA, ILOSC_W_OPAK, CHEMIOTERAPIA, DO_ZSMOPL) VALUES "
             "(1, 1, 'Cisplatyna', 10, 'T', 'T')");
        Exec("INSERT INTO PRODUKTY (KLUCZ, MATERIAL, NAZWA_HANDLOWA) VALUES (2, 2, 'Maść')");
        Exec("INSERT INTO PRODUKTY (KLUCZ, MATERIAL, NAZWA_HANDLOWA) VALUES (3, 3, 'Inny')");
        // Batch k holds product k with the series Sk. Batch 1 has the visit type SZP, while the
        // other two store an empty string.
        for (int k = 1; k <= 3; ++k)
            Exec("INSERT INTO WMAGAZYNIE (KLUCZ, ZAKLAD, PRODUKT, SERIA, TYPWIZYTY) VALUES (?, 10, ?, ?, ?)",
                 {Variant(k), Variant(k), Variant("S" + std::to_string(k)), Variant(k == 1 ? "SZP" : "")});
        // Writes a document header. dalej adds column names and wartosci their values; both start
        // with a comma and must hold the same number of entries. The number is padded to 15
        // characters, as NR_DOKUM_TRIM is expected to undo. Every header has receipts of 30 and
        // issues of 12, so the amount shown reveals the rule used: 30, 12 or the difference 18.
        const auto naglowek = [&](int klucz, const char* pr, const char* td, const char* dalej, const char* wartosci) {
            Exec("INSERT INTO OBROTYMAGAZYNU (KLUCZ, ZAKLAD, ROK, MIESIAC, PRZYCH_ROZCH, TYP_DOKUM, PODTYP_DOKUM, TYP, "
                 "NR_DOKUM, DATA_WYST, PRZYCHOD, ROZCHOD" + std::string(dalej) + ") VALUES (?, 10, 2024, 4, ?, ?, "
                 "'XXX', 'L', LPAD(CAST(? AS VARCHAR(15)), 15, ' '), '2024-04-10', 30, 12" + wartosci + ")",
                 {Variant(klucz), Variant(pr), Variant(td), Variant(klucz)});
        };
        // Kom_NFZ is 0 here, neither NULL nor a positive number, and the document list describes
        // it as "Do wysłania".
        naglowek(1, "+", "PZ", ", FIRMA, KOM_NFZ", ", 5, 0");
        naglowek(2, "-", "RW", ", ZAKLAD_PRZYJ, PACJENT", ", 12, 300");
        naglowek(3, "-", "MM-", ", ZAKLAD_PRZYJ", ", 12");
        naglowek(4, "/", "P+-", "", "");
        naglowek(5, "*", "SL", "", "");
        // Documents 6, 7 and 8 share the same two NFZ numbers and differ in one flag: correct,
        // withdrawn, or neither. The last is described as "Błędne", so a missing flag counts as a
        // failed report.
        naglowek(6, "+", "PZ", ", KOM_NFZ, POTW_NFZ, POPRAWNOSC_NFZ", ", 40, 41, 'T'");
        naglowek(7, "+", "PZ", ", KOM_NFZ, POTW_NFZ, USUNIECIE_NFZ", ", 40, 41, 'T'");
        naglowek(8, "+", "PZ", ", KOM_NFZ, POTW_NFZ", ", 40, 41");
        // key, document, position, direction, batch, material, quantity, original, taken, value, original value,
        // value taken
        for (const auto& [k, d, poz, pr, wm, il, oil, zil, w, ow, zw] :
             std::vector<std::tuple<int, int, int, const char*, int, const char*, const char*, const char*,
                                    const char*, const char*, const char*>>{
                 {11, 1, 1, "+", 1, "10", "0", "3", "20", "0", "6"},
                 {12, 1, 2, "+", 2, "5", "0", "5", "10", "0", "10"},
                 {13, 1, 3, "+", 2, "5", "0", "4.99998", "10", "0", "10"},
                 {14, 1, 4, "+", 2, "5", "0", "5", "10", "0", "9.998"},
                 {15, 1, 5, "+", 3, "5", "0", nullptr, "10", "0", nullptr},
                 {16, 1, 6, "+", 3, "5", "0", "4.99999", "10", "0", "9.9995"},
                 {21, 2, 1, "-", 1, "3", "0", "0", "6", "0", "0"},
                 {31, 3, 1, "-", 2, "2", "0", "0", "4", "0", "0"},
                 {41, 4, 1, "/", 1, "7", "0", "0", "-5", "0", "0"},
                 {51, 5, 0, "+", 2, "1", "0", "0", "2", "0", "0"},
                 {61, 6, 1, "+", 1, "1", "0", "0", "1", "0", "0"},
                 {71, 7, 1, "+", 1, "1", "0", "0", "1", "0", "0"},
                 {81, 8, 1, "+", 1, "1", "0", "0", "1", "0", "0"}})
            Exec("INSERT INTO POZYCJAOBROTU (KLUCZ, OBROTYMAGAZYNU, POZYCJA, PRZYCH_ROZCH, WMAGAZYNIE, MATERIAL, "
                 "ILOSC, ORYGILOSC, ZDJETO_ILOSCI, WARTOSC, ORYGWARTOSC, ZDJETO_WARTOSCI, PARTIA, ILOSCOPAK, PACJENT) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {Variant(k), Variant(d), Variant(poz), Variant(pr), Variant(wm), Variant(wm), Variant(il),
                  Variant(oil), zil ? Variant(zil) : Variant(), Variant(w), Variant(ow), zw ? Variant(zw) : Variant(),
                  Variant(k), Variant(k == 11 ? "1" : "0"), d == 2 ? Variant(300) : Variant()});
        Exec("INSERT INTO LISTAPRZYCHODOWDLAROZCHODU (PRZYCHOD, ROZCHOD, KOLEJNOSC, ILOSC, WARTOSC, KOREKTAWARTOSCI) "
             "VALUES (11, 21, 1, 3, 6, 0)");
        Exec("INSERT INTO LISTAPRZYCHODOWDLAROZCHODU (PRZYCHOD, ROZCHOD, KOLEJNOSC, ILOSC, WARTOSC, KOREKTAWARTOSCI) "
             "VALUES (12, 21, 2, 0, 0, 0)");
    }
    // Opens the movement list and returns each row as position@document key, followed by the extra
    // columns. The state is the stock printout's, because it honours the product, symbol, type and
    // company fields the tests set.
    std::vector<std::string> Obroty(const std::function<void(TQelOpenDataObject&)>& pola,
                                    std::initializer_list<const char*> kolumny = {"KLUCZ"})
    {
        TQelOpenDataObject w;
        w.SetState("STANYPRODUKTYMAGAZYNU");
        // The start is set before pola runs, so a test may override it. The end is left to the
        // module's clock, which covers the documents of 10 April.
        w.FieldByName("WykazObrotowPocz").SetAsDateTime(EncodeDate(2024, 4, 1));
        pola(w);
        dm_->WykazObrotowOtworz(w);
        std::vector<std::string> out;
        TQelClientDataSet& ds = dm_->WykazObrotow;
        for (ds.First(); !ds.Eof(); ds.Next()) {
            // The row begins with text, so a bar is written for every extra column, and empty
            // values keep their place in the expected strings.
            std::string r = ds.FieldByName("POZYCJA").AsString() + "@" + ds.FieldByName("KLUCZ").AsString();
            // KLUCZ is skipped because it already stands after the @ sign; naming it alone gives
            // rows without extra columns.
            for (const char* k : kolumny)
                if (std::string(k) != "KLUCZ")
                    r += "|" + Trim(ds.FieldByName(k).AsString());
            out.push_back(r);
        }
        return out;
    }
};

TEST_F(WykazyDanych, TheMovementListFindsByTypeSymbolAndOpenBatches)
{
    // Position @ document key.
    EXPECT_EQ(Obroty([](TQelOpenDataObject& w) { w.FieldByName("WykazObrotowTyp_dokum").SetAsString("-"); }),
              (std::vector<std::string>{"1@2", "1@3"}));
    // The same field now names a type, so the RW document drops out and only the MM- line is left.
    EXPECT_EQ(Obroty([](TQelOpenDataObject& w) { w.FieldByName("WykazObrotowTyp_dokum").SetAsString("MM-"); }),
              (std::vector<std::string>{"1@3"}));
    EXPECT_EQ(Obroty([](TQelOpenDataObject& w) {
                  w.FieldByName("WykazObrotowSymbol").SetAsString("A?C");
                  w.FieldByName("WykazObrotowTyp_dokum").SetAsString("-");
              }),
              (std::vector<std::string>{"1@2", "1@3"}));
    EXPECT_EQ(Obroty([](TQelOpenDataObject& w) {
                  w.FieldByName("WykazObrotowSymbol").SetAsString("A?C");
                  w.FieldByName("WykazObrotowTyp_dokum").SetAsString("+");
                  // The company keeps document 1 alone. Its positions 5 and 6 fall out too,
                  // because their symbol XABC does not fit the pattern.
                  w.FieldByName("WykazObrotowFirma").SetAsInteger(5);
              },
                     {"KLUCZ", "SYMBOL"}),
              (std::vector<std::string>{"1@1|ABC1", "2@1|AXC", "3@1|AXC", "4@1|AXC"}));
    // Open receipt batches: 11 has 7 left, 13 0.00002, 14 a value of 0.002, 15 nothing recorded as taken; 12 is
    // issued to exactly 0, 16 within 0.00001 and 0.001.
    EXPECT_EQ(Obroty([](TQelOpenDataObject& w) {
                  w.FieldByName("WykazObrotowRodzajDanych").SetAsInteger(1);
                  w.FieldByName("WykazObrotowStanNa").SetAsDateTime(EncodeDate(2024, 4, 10));
                  // No document belongs to company 99, yet rows are expected: the company is not a
                  // condition for open batches.
                  w.FieldByName("WykazObrotowFirma").SetAsInteger(99);
              },
                     {"KLUCZ", "SERIA"}),
              (std::vector<std::string>{"1@1|S1", "1@6|S1", "1@7|S1", "1@8|S1", "3@1|S2", "4@1|S2", "0@5|S2",
                                        "5@1|S3"}));
    EXPECT_EQ(Obroty([](TQelOpenDataObject& w) {
                  w.FieldByName("WykazObrotowRodzajDanych").SetAsInteger(1);
                  // One day earlier the bound is "< 2024-04-10", which excludes every document of
                  // the set, so the list opens with no rows.
                  w.FieldByName("WykazObrotowStanNa").SetAsDateTime(EncodeDate(2024, 4, 9));
              }),
              (std::vector<std::string>{}));
}

TEST_F(WykazyDanych, TheMovementListCalculates)
{
    Exec("UPDATE OBROTYMAGAZYNU SET TYPWIZYTY = 'SZP' WHERE KLUCZ = 2");
    // What is left of a batch is shown for receipts: 10 - 3 = 7 in quantity and 20 - 6 = 14 in
    // value. Packs are quantity over pack size, 3 / 10 = 0.3. In the '/' document the value -5
    // appears as an issue of 5 with no quantity moved.
    const auto wiersze = Obroty([](TQelOpenDataObject& w) { w.FieldByName("WykazObrotowProdukt").SetAsInteger(1); },
                                {"OpisDokumentu", "Kwota", "Partii_ilosc", "Partii_wartosc", "PPrzychod", "WPrzychod",
                                 "PRozchod", "WRozchod", "PPrzychodOpak", "PRozchodOpak", "OpisDotyczy", "NazwImie",
                                 "OpisTypuWizyty"});
    EXPECT_EQ(wiersze, (std::vector<std::string>{
                           "1@1|1/APT/PZ/4/2024|30|7|14|10|20|0|0|1|0|Hurtownia||",
                           "1@2|2/APT/RW/4/2024|12|||0|0|3|6|0|0.3|Oddział|Kowal Ewa|Szpital",
                           "1@4|4/APT/P+-/4/2024|18|||0|0|0|5|0|0|||",
                           "1@6|6/APT/PZ/4/2024|30|1|1|1|1|0|0|0.1|0|||",
                           "1@7|7/APT/PZ/4/2024|30|1|1|1|1|0|0|0.1|0|||",
                           "1@8|8/APT/PZ/4/2024|30|1|1|1|1|0|0|0.1|0|||",
                       }));
}

TEST_F(WykazyDanych, TheDocumentListCalculates)
{
    TQelOpenDataObject w;
    // The NFZ mark needs a receipt with a chemotherapy product, so document 2, an issue from batch
    // 1, gets the ZSMOPL mark alone. Document 5 is described by the product of its line at
    // position 0, "Maść".
    w.FieldByName("WykazDokumentowMagazynuMagazyn").SetAsInteger(10);
    dm_->WykazDokumentowMagazynuOtworz(w);
    EXPECT_EQ(Wiersze(dm_->WykazDokumentowMagazynu,
                      {"NR_DOKUM_TRIM", "OpisDokumentu", "Kwota", "OpisDotyczy", "WskNFZ", "OpisNFZ", "WskZSMOPL"}),
              (std::vector<std::string>{
                  "1|1/APT/PZ/4/2024|30|Hurtownia|NFZ|Do wysłania|ZSMOPL",
                  "2|2/APT/RW/4/2024|12|Oddział, Kowal Ewa|||ZSMOPL",
                  "3|3/APT/MM-/4/2024|12|Oddział|||",
                  "4|4/APT/P+-/4/2024|18||||ZSMOPL",
                  "5|5/APT/SL/4/2024|18|Maść|||",
                  "6|6/APT/PZ/4/2024|30||NFZ|Poprawne|ZSMOPL",
                  "7|7/APT/PZ/4/2024|30||NFZ|Wycofane|ZSMOPL",
                  "8|8/APT/PZ/4/2024|30||NFZ|Błędne|ZSMOPL",
              }));
}

TEST_F(WykazyDanych, TheReceiptBatchesOfAnIssue)
{
    // The argument is the key of an issue line, not of a document.
    dm_->WykazPrzychodowRozchoduOtworz(21);
    // For the first link the price is 6 / 3 = 2, the packs 3 / 10 = 0.3 and the pack price 6 / 0.3
    // = 20. The second has quantity 0, so its price is given as 0 rather than divided, and its
    // pack fields stay empty.
    EXPECT_EQ(Wiersze(dm_->WykazPrzychodowRozchodu, {"KLUCZ", "KOLEJNOSC", "ILOSC_1", "WARTOSC_1", "OpisDokum",
                                                     "Cena_1", "IloscOpak_1", "CenaOpak_1"}),
              (std::vector<std::string>{"11|1|3|6.0000|1/APT/PZ/4/2024 : 1|2|0.3|20",
                                        "12|2|0|0.0000|1/APT/PZ/4/2024 : 2|0||"}));
}

// A saved condition narrows the movement list (kind 0) and the document
// list with its values as parameters; a list of one document's rows takes
// the document's description once and keeps it in "ROBOCZE".
TEST_F(WykazyDanych, SavedConditionsAndTheKeptDescription)
{
    TQelOpenDataObject w;
    w.SetState("WYKAZDOKUMENTOW");
    w.FieldByName("WykazObrotowPocz").SetAsDateTime(EncodeDate(2024, 4, 1));
    w.FieldByName("Sql").SetAsString("ILOSC > :ILE AND KLUCZ = :DOK");
    // One name=value pair per line, the names matching the colon parameters of the condition.
    w.FieldByName("SqlParams").SetAsString("ILE=4\nDOK=1");
    dm_->WykazObrotowOtworz(w);
    EXPECT_EQ(Wiersze(dm_->WykazObrotow, {"POZYCJA", "OpisDokumentu"}),
              (std::vector<std::string>{"1|1/APT/PZ/4/2024", "2|1/APT/PZ/4/2024", "3|1/APT/PZ/4/2024",
                                        "4|1/APT/PZ/4/2024", "5|1/APT/PZ/4/2024", "6|1/APT/PZ/4/2024"}));
    // The kept values are read from the data set's custom state after opening, and must agree with
    // the description and amount calculated for document 1.
    const TQelParamList& stan = dm_->WykazObrotow.GetQelDataSetCustomState();
    EXPECT_EQ(stan.ReadAsString("ROBOCZE", "KLUCZ", "") + "|" + stan.ReadAsString("ROBOCZE", "OpisDokumentu", "") +
                  "|" + stan.ReadAsString("ROBOCZE", "kwota", ""),
              "1|1/APT/PZ/4/2024|30");
    TQelOpenDataObject d;
    d.FieldByName("WykazDokumentowMagazynuMagazyn").SetAsInteger(10);
    d.FieldByName("Sql").SetAsString("TYP_DOKUM = :TYP");
    // The value goes in as a parameter, so the condition has no quotes around MM-. Document 3 is
    // the only one of that type.
    d.FieldByName("SqlParams").SetAsString("TYP=MM-");
    dm_->WykazDokumentowMagazynuOtworz(d);
    EXPECT_EQ(Wiersze(dm_->WykazDokumentowMagazynu, {"KLUCZ"}), (std::vector<std::string>{"3"}));
}

} // namespace
