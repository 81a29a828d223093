// Asset documents on a database made by the updater's scripts: numbering in
// series, dates in the period, the header test and the transfer question,
// the item cascades, and the document service applying each edit of an item
// once to its asset, the header's totals and the VAT summary, and taking it
// back when the item is deleted; two workstations numbering at once.
#include "DokumentSrodkaSerwis.h"
#include "dSrodki.h"

#include "KsiegoweSrodkowTestowe.h"
#include "QelDateTime.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelFields.h"
#include "QelText.h"
#include "QelParamList.h"
#include "QelUserInteraction.h"
#include "SlownikiSrodkow.h"
#include "dSystem.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <latch>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace qel;
using qel::test::KsiegoweTestowe;

namespace {

// Turns the outcome of a step into a text to compare: the message of the exception, the fixed name
// for a silent abort, or an empty string when nothing was thrown. SilentAbort is caught first so
// that it cannot be reported through its what() text.
std::string Blad(const std::function<void()>& f)
{
    try {
        f();
    } catch (const SilentAbort&) {
        return "SilentAbort";
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

class DokumentySrodkow : public test::RegisterDatabaseTest {
protected:
    // The rates A = 23 and B = 8 are stored under the year 2026, the year the modules process, and
    // the VAT amounts in the tests follow from them. The main module works in December.
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        params_.SetParamText(SlownikiSrodkowTekst());
        params_.WriteAsString("2026:ProcentyVat", "A", "23");
        params_.WriteAsString("2026:ProcentyVat", "B", "8");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, SYMBOL) VALUES (1, 'Poradnia lekarza rodzinnego', 'POZ')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, SYMBOL) VALUES (2, 'Rejestracja', 'REJ')");
        dm_ = Modul(12);
    }
    void TearDown() override
    {
        // The module uses the base fixture's system, so it goes before the base class takes that
        // down.
        dm_.reset();
        RegisterDatabaseTest::TearDown();
    }
    // Makes a module for a month of 2026, on the fixture's system unless another is given. All
    // modules made here share params_ and ksiegowe_; the document kind is left for the caller to
    // set.
    std::unique_ptr<TdmSrodki> Modul(int miesiac, TdmSystem* system = nullptr)
    {
        SrodkiProgramContext c;
        c.Params = &params_;
        c.DateFormat = "dd.mm.yyyy";
        c.RokPrzetwarzany = 2026;
        c.MiesiacPrzetwarzany = miesiac;
        // A fixed day makes the proposed dates predictable: 15 March lies before, in or after the
        // processed month depending on the test.
        c.Today = [] { return EncodeDate(2026, 3, 15); };
        auto dm = std::make_unique<TdmSrodki>(system ? *system : *system_, c);
        dm->dmDokumentyKsiegowe = &ksiegowe_;
        return dm;
    }
    // An asset (record `klucz`, item 50 + klucz) of kind `ksiegowosc` in unit 1.
    void Srodek(int klucz, const std::string& ksiegowosc, int ilosc, double wartosc)
    {
        // Both plans start with the same value and no write-off, so a later difference between
        // them comes from the test's own step. The quantity and the kind decide how the item
        // cascades behave.
        Exec("INSERT INTO INDEKS (KLUCZ, TYP, NAZWA, GRUPA) VALUES (?, 'S', 'Aparat USG', '8')", {Variant(50 + klucz)});
        Exec("INSERT INTO SRODKITRWALE (KLUCZ, SRODEK, NR_INWENT, KSIEGOWOSC, ILOSC, ZAKLAD, STAN, WART_BIEZACA, "
             "AMORT_BIEZACA, WART_BIEZACA1, AMORT_BIEZACA1, DATA_ZAK, AMORTYZACJA, AMORTYZACJA1) VALUES (?, ?, ?, ?, ?, 1, "
             "'C', ?, 0, ?, 0, '2026-01-10', 'N', 'N')",
             {Variant(klucz), Variant(50 + klucz), Variant("ST/" + std::to_string(klucz)), Variant(ksiegowosc),
              Variant(ilosc), Variant(wartosc), Variant(wartosc)});
    }
    // Sets the kind on dm_ alone; modules made with Modul need their own.
    void Rodzaj(const std::string& typ)
    {
        dm_->Typ_naliczenia = typ;
        dm_->Typ_dokum = "DOK";
    }
    // The asset's quantity and current values of both plans.
    std::string Stan(int klucz)
    {
        // Reads the stored row and not the module's dataset, so a change held only in memory does
        // not show. "2 1200.00 1000.00" means 2 pieces, 1200 in the tax plan and 1000 in the
        // balance plan.
        return Value("SELECT ILOSC || ' ' || CAST(WART_BIEZACA AS NUMERIC(18,2)) || ' ' || "
                     "CAST(WART_BIEZACA1 AS NUMERIC(18,2)) FROM SRODKITRWALE WHERE KLUCZ = ?",
                     {Variant(klucz)})
            .AsString();
    }
    // The stored header's totals, tax then balance plan.
    std::string Sumy(std::int64_t klucz)
    {
        return Value("SELECT CAST(WPRZYCHOD AS NUMERIC(18,2)) || ' ' || CAST(WROZCHOD AS NUMERIC(18,2)) || ' ' || "
                     "CAST(WPRZYCHOD1 AS NUMERIC(18,2)) || ' ' || CAST(WROZCHOD1 AS NUMERIC(18,2)) "
                     "FROM DOKUMENTYSRODKOW WHERE KLUCZ = ?",
                     {Variant(klucz)})
            .AsString();
    }
    // The net, VAT and gross sums added up by the accounting double since the test began. An edit
    // that takes out the old amounts and adds the new ones leaves just the new ones here.
    std::string Vat()
    {
        char t[80];
        std::snprintf(t, sizeof t, "%.2f %.2f %.2f", ksiegowe_.naglowek[0], ksiegowe_.naglowek[1],
                      ksiegowe_.naglowek[2]);
        return t;
    }
    TQelParamList params_;
    // Declared before dm_ because the module holds a pointer to it.
    KsiegoweTestowe ksiegowe_;
    std::unique_ptr<TdmSrodki> dm_;
};

} // namespace

TEST_F(DokumentySrodkow, NumbersRunInTheirSeriesAndCorrectionsApart)
{
    Rodzaj("U");
    struct Przypadek {
        const char* opis;
        std::vector<std::pair<std::string, std::string>> zapisane; // number, correction flag
        bool korekta;
        std::string numer;
    };
    // A padded 7 counts as 7 and "abc" is passed over, so the next is 8. Five ordinary numbers,
    // with a flag of NULL or "N", leave the first correction at 1. A correction numbered 3 does
    // not count for ordinary documents, where 2 is followed by 3.
    const Przypadek przypadki[] = {
        {"first of its series", {}, false, "1"},
        {"7 padded and abc", {{"              7", ""}, {"abc", ""}}, false, "8"},
        {"corrections apart", {{"1", ""}, {"2", ""}, {"3", ""}, {"4", ""}, {"5", "N"}}, true, "1"},
        {"ordinary after corrections", {{"3", "T"}, {"              2", ""}}, false, "3"},
    };
    for (const Przypadek& p : przypadki) {
        Exec("DELETE FROM DOKUMENTYSRODKOW");
        int klucz = 900;
        for (const auto& [numer, korekta] : p.zapisane)
            Exec("INSERT INTO DOKUMENTYSRODKOW (KLUCZ, ROK, MIESIAC, TYP_NALICZENIA, TYP_DOKUM, NR_DOKUM, KOREKTA) "
                 "VALUES (?, 2026, 12, 'U', 'DOK', ?, ?)",
                 {Variant(klucz++), Variant(numer), korekta.empty() ? Variant() : Variant(korekta)});
        // Another series (month, kind) does not count.
        Exec("INSERT INTO DOKUMENTYSRODKOW (KLUCZ, ROK, MIESIAC, TYP_NALICZENIA, TYP_DOKUM, NR_DOKUM) "
             "VALUES (990, 2026, 11, 'U', 'DOK', '40')");
        // 40 belongs to November and 50 to kind P. If either were counted, the proposed number
        // would jump to 41 or 51.
        Exec("INSERT INTO DOKUMENTYSRODKOW (KLUCZ, ROK, MIESIAC, TYP_NALICZENIA, TYP_DOKUM, NR_DOKUM) "
             "VALUES (991, 2026, 12, 'P', 'DOK', '50')");
        dm_->DokumentySrodkowWyczysc();
        // The number is proposed on Append, before anything is saved.
        dm_->DokumentySrodkowAppend(1, p.korekta);
        EXPECT_EQ(TrimmedText(dm_->DokumentySrodkow, "NR_DOKUM"), p.numer) << p.opis;
        EXPECT_EQ(TrimmedText(dm_->DokumentySrodkow, "KOREKTA"), p.korekta ? "T" : "") << p.opis;
        // Cancelled and not saved, so the case leaves no header of its own behind.
        dm_->DokumentySrodkowAnuluj();
    }
}

TEST_F(DokumentySrodkow, ANewDocumentIsDatedInThePeriodAndSavedPadded)
{
    Rodzaj("A");
    // Set on dm_ only: the modules made in the loop propose "S" for TYPSRODKOW, while dm_ proposes
    // "W" further down.
    dm_->CzyWyposazenie = true;
    // With today at 15 March, a period already past gets its last day, 28 February, a period to
    // come its first day, 1 April, and the current month today's date.
    for (const auto& [miesiac, data] : {std::pair{2, EncodeDate(2026, 2, 28)}, std::pair{4, EncodeDate(2026, 4, 1)},
                                        std::pair{3, EncodeDate(2026, 3, 15)}}) {
        auto dm = Modul(miesiac);
        dm->Typ_naliczenia = "A";
        // Unit 0 stands for no unit and has to become NULL in the header, not a stored 0.
        dm->DokumentySrodkowAppend(0, false);
        EXPECT_EQ(FieldDate(dm->DokumentySrodkow, "DATA_WYST"), data) << miesiac;
        EXPECT_EQ(FieldInt(dm->DokumentySrodkow, "MIESIAC"), miesiac);
        EXPECT_TRUE(dm->DokumentySrodkow.FieldByName("ZAKLAD").IsNull());
        EXPECT_EQ(TrimmedText(dm->DokumentySrodkow, "TYPSRODKOW"), "S");
        EXPECT_EQ(FieldText(dm->DokumentySrodkow, "OpisDokumentu"), "1/A//" + std::to_string(miesiac) + "/2026")
            << "number, kind, sub-kind (none here), month and year";
    }
    // A symbol function given by the program replaces the built-in number/kind/sub-kind/month/year
    // text.
    dm_->SymbolDokumentuSrodka = [](TQelFields& pola) { return "LT " + Trim(pola.TextOf("NR_DOKUM")); };
    dm_->DokumentySrodkowAppend(1, false);
    EXPECT_EQ(TrimmedText(dm_->DokumentySrodkow, "TYPSRODKOW"), "W");
    EXPECT_EQ(FieldText(dm_->DokumentySrodkow, "OpisDokumentu"), "LT 1");
    // The names are derived from the keys as soon as these are set, with no save in between; the
    // firm was not set and stays empty.
    dm_->DokumentySrodkow.FieldByName("ZAKLAD_POCH").SetAsInteger(2);
    dm_->DokumentySrodkow.FieldByName("ZIMPORTU").SetAsString("T");
    EXPECT_EQ(FieldText(dm_->DokumentySrodkow, "OpisZakladu") + "|" +
                  FieldText(dm_->DokumentySrodkow, "OpisZakladuPoch") + "|" +
                  FieldText(dm_->DokumentySrodkow, "OpisFirmy") + "|" + FieldText(dm_->DokumentySrodkow, "OpisImportu"),
              "Poradnia lekarza rodzinnego|Rejestracja||Z importu");
    EXPECT_EQ(FieldDate(dm_->DokumentySrodkow, "DATA_WYST"), EncodeDate(2026, 12, 1));
    const std::int64_t klucz = FieldInt(dm_->DokumentySrodkow, "KLUCZ");
    dm_->DokumentySrodkowZapisz();
    // The number is stored with leading spaces. Totals that were never typed must be stored as 0
    // and not NULL, since one NULL would make the whole joined text NULL.
    EXPECT_EQ(Value("SELECT '[' || NR_DOKUM || '] ' || ROK || ' ' || MIESIAC || ' ' || TYP_NALICZENIA || ' ' || "
                    "TYP_DOKUM || ' ' || CAST(WPRZYCHOD AS NUMERIC(18,2)) || ' ' || CAST(AROZCHOD1 AS NUMERIC(18,2)) "
                    "FROM DOKUMENTYSRODKOW WHERE KLUCZ = ?",
                    {Variant(klucz)})
                  .AsString(),
              "[              1] 2026 12 A DOK 0.00 0.00");
}

TEST_F(DokumentySrodkow, TheHeaderTestRefusesInItsOrderAndKeepsTheHeaderInEdit)
{
    // Header 900 takes number 5 and the write-off of unit 1 for December. Header 901 is of another
    // sub-kind and another unit, so it stays out of the first four cases.
    Exec("INSERT INTO DOKUMENTYSRODKOW (KLUCZ, ROK, MIESIAC, TYP_NALICZENIA, TYP_DOKUM, NR_DOKUM, ZAKLAD) VALUES "
         "(900, 2026, 12, 'A', 'DOK', '              5', 1)");
    Exec("INSERT INTO DOKUMENTYSRODKOW (KLUCZ, ROK, MIESIAC, TYP_NALICZENIA, TYP_DOKUM, NR_DOKUM, ZAKLAD) VALUES "
         "(901, 2026, 12, 'A', 'INNY', '1', 2)");
    Exec("UPDATE DOKUMENTYSRODKOW SET DATA_WYST = '2026-12-05'");
    Rodzaj("A");
    struct Przypadek {
        std::function<void(TQelClientDataSet&)> zmiana;
        std::string blad;
    };
    // A new document for unit 1 already breaks the last rule, so the cases with the wrong date and
    // the repeated number also show that their tests come before it. The typed "5" has to match
    // the stored padded one.
    const Przypadek przypadki[] = {
        {[](TQelClientDataSet& h) { h.FieldByName("DATA_WYST").SetAsDateTime(EncodeDate(2026, 11, 30)); },
         "Niezgodność daty z okresem ewidencyjnym"},
        {[](TQelClientDataSet& h) { h.FieldByName("ZAKLAD").Clear(); }, "Brak jednostki organizacyjnej"},
        {[](TQelClientDataSet& h) { h.FieldByName("NR_DOKUM").SetAsString("5"); }, "Powtórzony numer dokumentu"},
        {[](TQelClientDataSet&) {}, "Istnieje już dokument amortyzacyjny dla jednostki w danym miesiącu"},
    };
    for (const Przypadek& p : przypadki) {
        dm_->DokumentySrodkowWyczysc();
        dm_->DokumentySrodkowAppend(1, false);
        p.zmiana(dm_->DokumentySrodkow);
        // Kept so that a refused save can be shown to leave the number exactly as it was, without
        // the padding applied for storage.
        const std::string typed = FieldText(dm_->DokumentySrodkow, "NR_DOKUM");
        EXPECT_EQ(Blad([&] { dm_->DokumentySrodkowZapisz(); }), p.blad);
        EXPECT_EQ(dm_->DokumentySrodkow.State(), TDataSetState::dsInsert) << p.blad;
        EXPECT_EQ(FieldText(dm_->DokumentySrodkow, "NR_DOKUM"), typed) << p.blad;
        dm_->DokumentySrodkowAnuluj();
    }
    // A stored header's number cleared.
    dm_->DokumentySrodkowOtwarcie(901);
    dm_->DokumentySrodkow.Edit();
    // A single space counts as no number, and the refusal applies to a stored header under edit as
    // well as to a new one.
    dm_->DokumentySrodkow.FieldByName("NR_DOKUM").SetAsString(" ");
    EXPECT_EQ(Blad([&] { dm_->DokumentySrodkowZapisz(); }), "Brak numeru dokumentu");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM DOKUMENTYSRODKOW").AsInteger(), 2);
}

TEST_F(DokumentySrodkow, ATransferWithinOneUnitAsksWhileInsertingOnly)
{
    Rodzaj("-");
    for (const bool tak : {false, true}) {
        // The script holds one answer, and the double records the questions asked, so an
        // unexpected question would show in the list.
        auto pytania = std::make_shared<ScriptedInteraction>(std::vector<bool>{tak});
        auto poprzednia = SetUserInteraction(pytania);
        dm_->DokumentySrodkowWyczysc();
        dm_->DokumentySrodkowAppend(1, false);
        // The document is for unit 1 and now also comes from unit 1, which is what raises the
        // question.
        dm_->DokumentySrodkow.FieldByName("ZAKLAD_POCH").SetAsInteger(1);
        const std::int64_t klucz = FieldInt(dm_->DokumentySrodkow, "KLUCZ");
        // An answer of no ends in a silent abort: no row is stored and the header stays in insert,
        // ready for another unit. An answer of yes stores it.
        EXPECT_EQ(Blad([&] { dm_->DokumentySrodkowZapisz(); }), tak ? "" : "SilentAbort");
        EXPECT_EQ(pytania->questions, std::vector<std::string>{"Czy przeniesienie w ramach jednostki ?"});
        EXPECT_EQ(Value("SELECT COUNT(*) FROM DOKUMENTYSRODKOW WHERE KLUCZ = ?", {Variant(klucz)}).AsInteger(),
                  tak ? 1 : 0);
        if (tak) {
            // Edited later: no question.
            dm_->DokumentySrodkowOtwarcie(klucz);
            dm_->DokumentySrodkow.Edit();
            dm_->DokumentySrodkow.FieldByName("DATA_WYST").SetAsDateTime(EncodeDate(2026, 12, 2));
            dm_->DokumentySrodkowZapisz();
            EXPECT_EQ(pytania->questions.size(), 1u);
        } else {
            EXPECT_EQ(dm_->DokumentySrodkow.State(), TDataSetState::dsInsert);
            dm_->DokumentySrodkowAnuluj();
        }
        // The user interaction is set globally, so the previous one is put back before the next
        // round and the tests that follow.
        SetUserInteraction(poprzednia);
    }
}

TEST_F(DokumentySrodkow, TheItemCascadesComputeVatAndTheShareOfADisposal)
{
    Srodek(10, "0", 5, 1000);
    Rodzaj("P");
    // A definition that concerns the VAT register, with a default rate and kind, is what makes the
    // header and the item propose their VAT fields.
    ksiegowe_.definicja = 3;
    ksiegowe_.rejestrVat = true;
    ksiegowe_.stawkaDomyslna = "A";
    ksiegowe_.vatTyp = "Z";
    dm_->DokumentySrodkowAppend(1, false);
    EXPECT_EQ(TrimmedText(dm_->DokumentySrodkow, "VATTYP") + TrimmedText(dm_->DokumentySrodkow, "DLAURZEDU"), "ZZP");
    const std::int64_t dok = FieldInt(dm_->DokumentySrodkow, "KLUCZ");
    dm_->PozycjeDokSrodkowAppend(dok, false, 0);
    TQelClientDataSet& p = dm_->PozycjeDokSrodkow;
    EXPECT_EQ(FieldInt(p, "ILOSC"), 1);
    EXPECT_EQ(TrimmedText(p, "TYPVAT"), "A");
    EXPECT_EQ(FieldInt(p, "POZYCJA"), 1);
    // Reads the three fields at the moment of the call, so each check sees what the last typed
    // field has set off.
    const auto kwoty = [&] {
        char t[80];
        std::snprintf(t, sizeof t, "%.2f %.2f %.2f", p.FieldByName("WPRZYCHOD").AsFloat(),
                      p.FieldByName("VAT").AsFloat(), p.FieldByName("BRUTTO").AsFloat());
        return std::string(t);
    };
    // The gross amount is split backwards: 123 / 1.23 = 100 net and 23 VAT. After that the net
    // amount is the fixed point: rate B gives 8 and 108, and a VAT of 10 typed by hand gives 110.
    p.FieldByName("BRUTTO").SetAsFloat(123);
    EXPECT_EQ(kwoty(), "100.00 23.00 123.00");
    p.FieldByName("TYPVAT").SetAsString("B");
    EXPECT_EQ(kwoty(), "100.00 8.00 108.00");
    p.FieldByName("VAT").SetAsFloat(10);
    EXPECT_EQ(kwoty(), "100.00 10.00 110.00");
    // A typed opening value is carried into the opening write-off.
    p.FieldByName("WBO").SetAsFloat(70);
    EXPECT_DOUBLE_EQ(p.FieldByName("ABO").AsFloat(), 70);
    dm_->PozycjeDokSrodkowAnuluj();
    dm_->DokumentySrodkowAnuluj();

    // Disposals: a share of the current values; with a whole of 0 all of them.
    Exec("UPDATE SRODKITRWALE SET AMORT_BIEZACA = 250, AMORT_BIEZACA1 = 100 WHERE KLUCZ = 10");
    Srodek(11, "0", 0, 300);
    Rodzaj("U");
    // 2 of 5 pieces take 2/5 of every current amount: 400 of 1000, 100 of 250 and 40 of 100. Asset
    // 11 has a quantity of 0, which cannot serve as a divisor, so it gives up its whole 300.
    for (const auto& [srodek, ilosc, wynik] : {std::tuple{10, 2, "400.00 100.00 400.00 40.00"},
                                               std::tuple{11, 1, "300.00 0.00 300.00 0.00"}}) {
        dm_->DokumentySrodkowWyczysc();
        dm_->SrodkiWyczysc();
        dm_->DokumentySrodkowAppend(1, false);
        dm_->PozycjeDokSrodkowAppend(FieldInt(dm_->DokumentySrodkow, "KLUCZ"), false, 0);
        // The asset is set before the quantity, since the share is worked out from the asset's
        // quantity and values.
        p.FieldByName("SRODEKWEWIDENCJI").SetAsInteger(srodek);
        p.FieldByName("ILOSC").SetAsInteger(ilosc);
        char t[80];
        std::snprintf(t, sizeof t, "%.2f %.2f %.2f %.2f", p.FieldByName("WROZCHOD").AsFloat(),
                      p.FieldByName("AROZCHOD").AsFloat(), p.FieldByName("WROZCHOD1").AsFloat(),
                      p.FieldByName("AROZCHOD1").AsFloat());
        EXPECT_EQ(std::string(t), wynik) << srodek;
        dm_->PozycjeDokSrodkowAnuluj();
        dm_->DokumentySrodkowAnuluj();
    }
}

TEST_F(DokumentySrodkow, EquipmentTakesDepreciationEqualToValueAndACorrectionItsShare)
{
    Srodek(10, "2", 4, 800);
    Srodek(11, "0", 1, 1000);
    Exec("UPDATE SRODKITRWALE SET AMORT_BIEZACA = 250, AMORT_BIEZACA1 = 500 WHERE KLUCZ = 11");
    struct Przypadek {
        const char* rodzaj;
        int srodek;
        const char* pole;
        double kwota;
        std::string wynik; // APRZYCHOD AROZCHOD APRZYCHOD1 AROZCHOD1
    };
    // Asset 10 is of kind "2", and its write-off follows the typed value one to one, within the
    // same plan. Asset 11 is of kind "0": a receipt leaves its write-off at 0, and a correction
    // takes it in proportion, 200 * 250 / 1000 = 50 in the tax plan and 200 * 500 / 1000 = 100 in
    // the balance plan.
    const Przypadek przypadki[] = {
        {"P", 10, "WPRZYCHOD", 300, "300.00 0.00 0.00 0.00"},
        {"P", 10, "WPRZYCHOD1", 300, "0.00 0.00 300.00 0.00"},
        {"P", 11, "WPRZYCHOD", 300, "0.00 0.00 0.00 0.00"},
        {"U", 10, "WROZCHOD", 200, "0.00 200.00 0.00 0.00"},
        {"K", 11, "WROZCHOD", 200, "0.00 50.00 0.00 0.00"},
        {"K", 11, "WROZCHOD1", 200, "0.00 0.00 0.00 100.00"},
    };
    for (const Przypadek& c : przypadki) {
        Rodzaj(c.rodzaj);
        dm_->DokumentySrodkowWyczysc();
        dm_->SrodkiWyczysc();
        dm_->DokumentySrodkowAppend(1, false);
        dm_->PozycjeDokSrodkowAppend(FieldInt(dm_->DokumentySrodkow, "KLUCZ"), false, 0);
        TQelClientDataSet& p = dm_->PozycjeDokSrodkow;
        // The asset has to be known before the amount is typed, because its kind and current
        // values decide what the amount sets off.
        p.FieldByName("SRODEKWEWIDENCJI").SetAsInteger(c.srodek);
        p.FieldByName(c.pole).SetAsFloat(c.kwota);
        char t[80];
        std::snprintf(t, sizeof t, "%.2f %.2f %.2f %.2f", p.FieldByName("APRZYCHOD").AsFloat(),
                      p.FieldByName("AROZCHOD").AsFloat(), p.FieldByName("APRZYCHOD1").AsFloat(),
                      p.FieldByName("AROZCHOD1").AsFloat());
        EXPECT_EQ(std::string(t), c.wynik) << c.rodzaj << " " << c.pole;
        dm_->PozycjeDokSrodkowAnuluj();
        dm_->DokumentySrodkowAnuluj();
    }
}

TEST_F(DokumentySrodkow, AReceiptChangesTheAssetTheTotalsAndTheVatOncePerEdit)
{
    Srodek(10, "0", 1, 1000);
    Rodzaj("P");
    ksiegowe_.definicja = 3;
    ksiegowe_.rejestrVat = true;
    ksiegowe_.stawkaDomyslna = "A";
    ksiegowe_.vatTyp = "Z";
    // While the accounting document is still being inserted, saving the item writes just the new
    // register entry and no reversal of an old one.
    ksiegowe_.wstawiany = true;
    DokumentSrodkaSerwis serwis(*dm_);
    serwis.NowyDokument(1, false);
    const std::int64_t dok = FieldInt(dm_->DokumentySrodkow, "KLUCZ");
    serwis.NowaPozycja();
    TQelClientDataSet& p = dm_->PozycjeDokSrodkow;
    // The quantity is left at the proposed 1, which takes the asset from 1 to 2 pieces. VAT at
    // rate A is 200 * 23 % = 46, gross 246.
    p.FieldByName("SRODEKWEWIDENCJI").SetAsInteger(10);
    p.FieldByName("WPRZYCHOD").SetAsFloat(200);
    p.FieldByName("WPRZYCHOD1").SetAsFloat(200);
    ASSERT_TRUE(serwis.ZapiszPozycje());
    const std::string poPrzyjeciu = Stan(10);
    EXPECT_EQ(poPrzyjeciu, "2 1200.00 1200.00") << "the receipt reaches the asset in both plans";
    EXPECT_EQ(Sumy(dok), "200.00 0.00 200.00 0.00");
    EXPECT_EQ(Vat(), "200.00 46.00 246.00");
    // The two spaces before the amounts come from the empty row text between them.
    EXPECT_EQ(ksiegowe_.wpisy, (std::vector<std::string>{"2026 A Z ZP  200.00 46.00 246.00"}))
        << "the document still being inserted: only the new entry";
    EXPECT_EQ(Value("SELECT POZYCJA || ' ' || TYP_NALICZENIA || ' ' || ILOSC || ' ' || TYPVAT || ' ' || "
                    "CAST(BRUTTO AS NUMERIC(18,2)) || ' ' || CAST(WBO AS NUMERIC(18,2)) FROM POZYCJEDOKSRODKOW "
                    "WHERE DOKUMENT = ?",
                    {Variant(dok)})
                  .AsString(),
              "1 P 1 A 246.00 0.00");

    // A second save without an edit is refused; a new edit without changes adds nothing.
    ksiegowe_.wstawiany = false;
    EXPECT_EQ(Blad([&] { serwis.ZapiszPozycje(); }), "Pozycja nie była edytowana");
    // The save applies the difference between the old and the new item, so an edit without changes
    // must leave the asset, the totals and the VAT sums as they were.
    serwis.EdytujPozycje();
    ASSERT_TRUE(serwis.ZapiszPozycje());
    EXPECT_EQ(Stan(10), poPrzyjeciu);
    EXPECT_EQ(Sumy(dok), "200.00 0.00 200.00 0.00");
    EXPECT_EQ(Vat(), "200.00 46.00 246.00");

    // A new rate on a stored accounting document: the old entry out, the new in.
    ksiegowe_.wpisy.clear();
    serwis.EdytujPozycje();
    p.FieldByName("TYPVAT").SetAsString("B");
    ASSERT_TRUE(serwis.ZapiszPozycje());
    // The old entry goes out under its own rate A with the amounts it had, then the new one comes
    // in under B: 200 * 8 % = 16, gross 216. Net is the same in both, so the asset does not move.
    EXPECT_EQ(ksiegowe_.wpisy, (std::vector<std::string>{"2026 A Z ZP  -200.00 -46.00 -246.00",
                                                          "2026 B Z ZP  200.00 16.00 216.00"}));
    EXPECT_EQ(Vat(), "200.00 16.00 216.00");
    EXPECT_EQ(ksiegowe_.rejestr["A"].brutto, 0);
    EXPECT_EQ(Stan(10), poPrzyjeciu);

    // Deleting it from an ordinary document: totals and VAT only.
    ksiegowe_.wpisy.clear();
    // Without the flag, and outside a correction, the asset keeps the 2 pieces and 1200 it got
    // from the item, while the header's totals and the VAT go back to zero.
    serwis.UsunPozycje();
    EXPECT_EQ(Stan(10), poPrzyjeciu);
    EXPECT_EQ(Sumy(dok), "0.00 0.00 0.00 0.00");
    EXPECT_EQ(Vat(), "0.00 0.00 0.00");
    EXPECT_EQ(ksiegowe_.wpisy, (std::vector<std::string>{"2026 B Z ZP  -200.00 -16.00 -216.00"}));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM POZYCJEDOKSRODKOW").AsInteger(), 0);
}

TEST_F(DokumentySrodkow, DeletingWithTheFlagOrInACorrectionGivesTheAssetBack)
{
    Rodzaj("U");
    // The three values are: a correction or not, the flag passed on deletion, and whether the
    // asset must get its pieces and values back. Either of the first two is enough.
    for (const auto& [korekta, flaga, oddany] :
         {std::tuple{false, false, false}, std::tuple{false, true, true}, std::tuple{true, false, true}}) {
        // Each round starts from a newly stored asset, because the first one leaves it reduced.
        // The datasets are cleared too, since these deletes bypass them.
        Exec("DELETE FROM POZYCJEDOKSRODKOW");
        Exec("DELETE FROM SRODKITRWALE");
        Exec("DELETE FROM INDEKS");
        Srodek(10, "0", 5, 1000);
        dm_->DokumentySrodkowWyczysc();
        dm_->SrodkiWyczysc();
        DokumentSrodkaSerwis serwis(*dm_);
        serwis.NowyDokument(1, korekta);
        const std::int64_t dok = FieldInt(dm_->DokumentySrodkow, "KLUCZ");
        serwis.NowaPozycja();
        dm_->PozycjeDokSrodkow.FieldByName("SRODEKWEWIDENCJI").SetAsInteger(10);
        // 2 of 5 pieces fill in 2/5 of the 1000 in both plans, so the header shows 400 on the
        // disposal side twice.
        dm_->PozycjeDokSrodkow.FieldByName("ILOSC").SetAsInteger(2);
        ASSERT_TRUE(serwis.ZapiszPozycje());
        const std::string poRozchodzie = Stan(10);
        EXPECT_EQ(Sumy(dok), "0.00 400.00 0.00 400.00");
        serwis.UsunPozycje(false, flaga);
        EXPECT_EQ(Sumy(dok), "0.00 0.00 0.00 0.00");
        // Not given back means exactly the state after the disposal; given back means the 5 pieces
        // and 1000 it began with.
        EXPECT_EQ(Stan(10), oddany ? "5 1000.00 1000.00" : poRozchodzie) << korekta << flaga;
    }
}

TEST_F(DokumentySrodkow, PuttingIntoUseChangesNeitherTheAssetNorTheTotals)
{
    Srodek(10, "0", 1, 1000);
    Rodzaj("R");
    DokumentSrodkaSerwis serwis(*dm_);
    serwis.NowyDokument(1, false);
    const std::int64_t dok = FieldInt(dm_->DokumentySrodkow, "KLUCZ");
    serwis.NowaPozycja();
    dm_->PozycjeDokSrodkow.FieldByName("SRODEKWEWIDENCJI").SetAsInteger(10);
    // An amount is typed on purpose: for kind R it must reach neither the asset nor the totals.
    dm_->PozycjeDokSrodkow.FieldByName("WPRZYCHOD").SetAsFloat(50);
    ASSERT_TRUE(serwis.ZapiszPozycje());
    EXPECT_EQ(Stan(10), "1 1000.00 1000.00");
    EXPECT_EQ(Sumy(dok), "0.00 0.00 0.00 0.00");
    // The flag asks for a return, but saving took nothing from the asset, so a return here would
    // add a piece it never lost.
    serwis.UsunPozycje(false, true);
    EXPECT_EQ(Stan(10), "1 1000.00 1000.00");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM POZYCJEDOKSRODKOW").AsInteger(), 0);
}

TEST_F(DokumentySrodkow, TheItemTestRefusesBeforeAnythingChanges)
{
    Srodek(10, "2", 3, 1000);                    // equipment, 3 pieces
    Srodek(11, "0", 1, 500);                     // a set with a component
    // Asset 10 becomes a component of 11, which makes 11 a set and lets the rule on values in sets
    // apply to it.
    Exec("UPDATE SRODKITRWALE SET ZESTAW = 11 WHERE KLUCZ = 10");
    // The stored write-off belongs to unit 2, while the test's documents are for unit 1. The
    // header test therefore lets them pass, and the refusal comes from the item naming asset 11.
    Exec("INSERT INTO DOKUMENTYSRODKOW (KLUCZ, ROK, MIESIAC, TYP_NALICZENIA, NR_DOKUM, ZAKLAD) VALUES "
         "(800, 2026, 12, 'A', '1', 2)");
    Exec("INSERT INTO POZYCJEDOKSRODKOW (DOKUMENT, POZYCJA, TYP_NALICZENIA, SRODEKWEWIDENCJI) VALUES (800, 1, 'A', 11)");
    struct Przypadek {
        const char* rodzaj;
        bool korekta;
        int srodek, ilosc;
        double wrozchod, wprzychod;
        std::string blad;
    };
    // Asset 10 has 3 pieces worth 1000. 1000.01 is above the value and 4 above the quantity; all 3
    // pieces for 999 would leave value without pieces, while 2 pieces for 999 are accepted. A
    // correction of a receipt may go without a quantity.
    const Przypadek przypadki[] = {
        {"P", true, 10, 0, 0, 0, ""},
        {"U", false, 10, 0, 0, 0, "Brak ilości"},
        {"-", false, 10, 0, 0, 0, "Brak ilości"},
        {"P", false, 11, 1, 0, 100, "W zestawie środków wartości występują tylko dla składników"},
        {"A", false, 11, 0, 0, 0, "Istnieje już dokument amortyzacyjny dla środka w danym miesiącu"},
        {"U", false, 10, 2, 1000.01, 0, "Podana wartość przekracza wartość całkowitą"},
        {"U", false, 10, 4, 1000, 0, "Podana ilość przekracza aktualny stan"},
        {"U", false, 10, 3, 999, 0, "Podana wartość jest za mała"},
        {"U", false, 10, 2, 999, 0, ""},
    };
    for (const Przypadek& c : przypadki) {
        Rodzaj(c.rodzaj);
        dm_->DokumentySrodkowWyczysc();
        dm_->SrodkiWyczysc();
        const std::string przed = Stan(c.srodek);
        // Accepted cases leave their items stored, so the count is compared with the one before
        // the case and not with a fixed number.
        const std::int64_t pozycjePrzed = Value("SELECT COUNT(*) FROM POZYCJEDOKSRODKOW").AsInteger();
        DokumentSrodkaSerwis serwis(*dm_);
        serwis.NowyDokument(1, c.korekta);
        serwis.NowaPozycja();
        TQelClientDataSet& p = dm_->PozycjeDokSrodkow;
        p.FieldByName("SRODEKWEWIDENCJI").SetAsInteger(c.srodek);
        p.FieldByName("ILOSC").SetAsInteger(c.ilosc);
        // The amounts are typed last, because a quantity typed on a disposal can fill in amounts
        // of its own, as for asset 10 of the cascade test.
        p.FieldByName("WROZCHOD").SetAsFloat(c.wrozchod);
        p.FieldByName("WPRZYCHOD").SetAsFloat(c.wprzychod);
        EXPECT_EQ(Blad([&] { serwis.ZapiszPozycje(); }), c.blad) << c.rodzaj << c.ilosc;
        if (c.blad.empty())
            continue;
        // After a refusal the item is still being inserted with the values as typed, and neither
        // the asset nor the table has changed, so the user can correct it and save again.
        EXPECT_EQ(p.State(), TDataSetState::dsInsert) << c.blad;
        EXPECT_EQ(FieldInt(p, "ILOSC"), c.ilosc) << c.blad;
        EXPECT_DOUBLE_EQ(p.FieldByName("WROZCHOD").AsFloat(), c.wrozchod) << c.blad;
        EXPECT_EQ(Stan(c.srodek), przed) << c.blad;
        EXPECT_EQ(Value("SELECT COUNT(*) FROM POZYCJEDOKSRODKOW").AsInteger(), pozycjePrzed)
            << c.blad;
        // Drops the refused document so that the next case can begin a new one.
        serwis.Anuluj();
    }
}

TEST_F(DokumentySrodkow, ATransferOutOfEquipmentComesInWithTheSameValue)
{
    Srodek(10, "2", 5, 1000);
    Rodzaj("-");
    DokumentSrodkaSerwis serwis(*dm_);
    // The document is for unit 2, the receiving one; the unit the pieces come from is set on the
    // next line.
    serwis.NowyDokument(2, false);
    dm_->DokumentySrodkow.FieldByName("ZAKLAD_POCH").SetAsInteger(1);
    serwis.NowaPozycja();
    TQelClientDataSet& p = dm_->PozycjeDokSrodkow;
    p.FieldByName("SRODEKWEWIDENCJI").SetAsInteger(10);
    p.FieldByName("ILOSC").SetAsInteger(2);
    // 500 is more than the 400 that 2 of 5 pieces would make, so the result shows that the typed
    // amount is what gets moved.
    p.FieldByName("WROZCHOD").SetAsFloat(500);
    ASSERT_TRUE(serwis.ZapiszPozycje());
    EXPECT_EQ(Value("SELECT CAST(WPRZYCHOD AS NUMERIC(18,2)) || ' ' || CAST(WROZCHOD AS NUMERIC(18,2)) || ' ' || "
                    "CAST(APRZYCHOD AS NUMERIC(18,2)) || ' ' || CAST(AROZCHOD AS NUMERIC(18,2)) "
                    "FROM POZYCJEDOKSRODKOW")
                  .AsString(),
              "500.00 500.00 500.00 500.00");
    // Saving the transfer finds or makes a record for the receiving unit and writes its key into
    // the item.
    const std::int64_t cel = FieldInt(p, "SRODEKPRZENIESIONY");
    ASSERT_GT(cel, 0);
    // 5 - 2 = 3 pieces and 1000 - 500 = 500 in the tax plan. The balance plan keeps 1000, as no
    // amount was typed for it.
    EXPECT_EQ(Stan(10), "3 500.00 1000.00");
    EXPECT_EQ(Value("SELECT ZAKLAD || ' ' || ILOSC FROM SRODKITRWALE WHERE KLUCZ = ?", {Variant(cel)}).AsString(),
              "2 2");
    // Deleting it with the flag gives the pieces back and the emptied target goes.
    serwis.UsunPozycje(false, true);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM SRODKITRWALE WHERE KLUCZ = ?", {Variant(cel)}).AsInteger(), 0);
    EXPECT_EQ(Value("SELECT ILOSC || ' ' || ZAKLAD FROM SRODKITRWALE WHERE KLUCZ = 10").AsString(), "5 1");
}

TEST_F(DokumentySrodkow, TwoWorkstationsNumberingAndAddingItemsAtOnceNeverCollide)
{
    // Members are destroyed in reverse order, so the module goes before the system it uses and the
    // system before its connection.
    struct Stanowisko {
        std::unique_ptr<Connection> connection;
        std::unique_ptr<TdmSystem> system;
        std::unique_ptr<TdmSrodki> dm;
    };
    Stanowisko stanowiska[2];
    for (Stanowisko& s : stanowiska) {
        s.connection = db_->OpenAnother();
        // A connection of its own gives each workstation its own transactions, so the two meet
        // only in the database.
        s.system = std::make_unique<TdmSystem>(*s.connection, [] { return static_cast<Transaction*>(nullptr); });
        s.dm = Modul(12, s.system.get());
        // Set directly, since Rodzaj changes dm_ only.
        s.dm->Typ_naliczenia = "U";
        s.dm->Typ_dokum = "DOK";
    }
    // Runs one step on both workstations at the same moment. Each thread writes to its own slot,
    // and the results are read after both have been joined. Blad is called inside the thread
    // because an exception leaving a thread would end the program.
    const auto razem = [&](const std::function<void(Stanowisko&)>& krok, std::string (&wyniki)[2]) {
        // The latch lets neither thread go before both have arrived; without it the first could
        // finish its save before the second had started.
        std::latch start(2);
        std::vector<std::thread> watki;
        for (int i = 0; i < 2; ++i)
            watki.emplace_back([&, i] {
                start.arrive_and_wait();
                wyniki[i] = Blad([&] { krok(stanowiska[i]); });
            });
        for (auto& w : watki)
            w.join();
    };
    for (int runda = 0; runda < 200; ++runda) {
        for (Stanowisko& s : stanowiska) {
            s.dm->DokumentySrodkowWyczysc();
            // Both headers are begun before either is saved, so they propose the same number and
            // the save has to settle the clash.
            s.dm->DokumentySrodkowAppend(1, false);
        }
        std::string wyniki[2];
        razem([](Stanowisko& s) { s.dm->DokumentySrodkowZapisz(); }, wyniki);
        ASSERT_EQ(wyniki[0] + wyniki[1], "") << "round " << runda;
    }
    // 200 rounds of two documents: 400 rows, 400 different numbers and a highest number of 400, so
    // there are neither duplicates nor gaps.
    EXPECT_EQ(Value("SELECT COUNT(DISTINCT NR_DOKUM) || ' ' || COUNT(*) || ' ' || MAX(CAST(TRIM(NR_DOKUM) AS INTEGER)) "
                    "FROM DOKUMENTYSRODKOW")
                  .AsString(),
              "400 400 400");

    // Items of one document.
    const std::int64_t dok = FieldInt(stanowiska[0].dm->DokumentySrodkow, "KLUCZ");
    for (int runda = 0; runda < 20; ++runda) {
        Exec("DELETE FROM POZYCJEDOKSRODKOW");
        for (Stanowisko& s : stanowiska) {
            // Clearing and appending on both sides before the saves makes both items start from
            // the same empty document, so both are due position 1.
            s.dm->PozycjeDokSrodkowWyczysc();
            s.dm->PozycjeDokSrodkowAppend(dok, false, 0);
        }
        std::string wyniki[2];
        razem([](Stanowisko& s) { s.dm->PozycjeDokSrodkowZapisz(); }, wyniki);
        ASSERT_EQ(wyniki[0] + wyniki[1], "") << "round " << runda;
        std::string pozycje;
        for (const char* sql : {"SELECT LIST(POZYCJA, ',') FROM (SELECT POZYCJA FROM POZYCJEDOKSRODKOW ORDER BY POZYCJA)"})
            pozycje = Value(sql).AsString();
        // One item has to move on to position 2, whichever save comes first.
        EXPECT_EQ(pozycje, "1,2") << "round " << runda;
    }
    for (Stanowisko& s : stanowiska)
        s.dm.reset();
}

TEST_F(DokumentySrodkow, AFailureInTheVatSummaryTakesTheWholeStepBack)
{
    // The accounting module refuses the register entry after the asset, the
    // totals and the VAT summary were changed in memory.
    struct Odmawiajace : KsiegoweTestowe {
        void AddToVatRegister(int, const std::string&, const std::string&, const std::string&, const std::string&,
                              double, double, double, double) override
        {
            throw Error("Rejestr VAT zamknięty");
        }
    } odmawiajace;
    odmawiajace.definicja = 3;
    odmawiajace.rejestrVat = true;
    odmawiajace.stawkaDomyslna = "A";
    dm_->dmDokumentyKsiegowe = &odmawiajace;
    Srodek(10, "0", 1, 1000);
    Rodzaj("P");
    DokumentSrodkaSerwis serwis(*dm_);
    serwis.NowyDokument(1, false);
    serwis.NowaPozycja();
    TQelClientDataSet& p = dm_->PozycjeDokSrodkow;
    p.FieldByName("SRODEKWEWIDENCJI").SetAsInteger(10);
    p.FieldByName("WPRZYCHOD").SetAsFloat(200);
    EXPECT_EQ(Blad([&] { serwis.ZapiszPozycje(); }), "Rejestr VAT zamknięty");
    EXPECT_EQ(Stan(10), "1 1000.00 1000.00");
    // The header was new too and is stored in the same step as the item, so both tables have to be
    // empty after the failure.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM POZYCJEDOKSRODKOW").AsInteger() +
                  Value("SELECT COUNT(*) FROM DOKUMENTYSRODKOW").AsInteger(),
              0);
    // The datasets are rolled back along with the database: the item keeps its typed 200 and stays
    // in insert, while the header's total and the asset's value return to 0 and 1000.
    EXPECT_EQ(p.State(), TDataSetState::dsInsert);
    EXPECT_DOUBLE_EQ(p.FieldByName("WPRZYCHOD").AsFloat(), 200);
    EXPECT_EQ(dm_->DokumentySrodkow.State(), TDataSetState::dsInsert);
    EXPECT_DOUBLE_EQ(dm_->DokumentySrodkow.FieldByName("WPRZYCHOD").AsFloat(), 0);
    EXPECT_DOUBLE_EQ(dm_->SrodkiTrwale.FieldByName("WART_BIEZACA").AsFloat(), 1000);
    // With the register open again the same typed item saves once.
    dm_->dmDokumentyKsiegowe = &ksiegowe_;
    ksiegowe_.definicja = 3;
    ksiegowe_.rejestrVat = true;
    ASSERT_TRUE(serwis.ZapiszPozycje());
    // 1000 + 200 = 1200 shows that the failed attempt left nothing behind; had its change stayed
    // in memory, the second save would give 1400.
    EXPECT_EQ(Stan(10), "2 1200.00 1000.00") << "the tax plan's value typed alone";
    EXPECT_EQ(Vat(), "200.00 46.00 246.00");
}
