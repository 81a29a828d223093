// The document look-up "Wybór dokumentu" and the voucher printout
// "Drukowanie polecenia księgowania" over the demonstration's books, opened
// by name as the accounting document forms open them: the register and
// the month boxes, the columns of the type, the number edit finding by
// prefix and turning red, Enter to the list, the chosen row handed back, a
// year change rebuilding the registers; each voucher layout printed to PDF
// and read back, and the preview of the kit document's voucher.
#include "PolecenieKsiegowania.h"
#include "QelText.h"
#include "pPK.h"
#include "sDokumentyKsiegowe.h"
#include "support/DriverOkien.h"
#include "support/HostKsiegowosci.h"
#include "support/QtTestApp.h"
#include "support/TekstPdf.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <string>
#include <vector>

using namespace qel;
using qeltest::DriverOkien;

namespace {

using qeltest::HavePdfToText;
using qeltest::PdfText;

// Takes its expected values from the demonstration database instead of fixed texts: the key,
// register, year, month and number of the first cash report are read by SQL and then compared with
// what the window shows.
class DokumentyKsiegowe : public qel::test::HostKsiegowosci {
protected:
    void SetUp() override
    {
        HostKsiegowosci::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so it has to be asked about
        // here before the session is used.
        if (HasFatalFailure())
            return;
        // The demo's cash report.
        const RaportDemo r = RaportKasowyDemo();
        // RaportKasowyDemo leaves the key at 0 when there is no cash report, which stops the test
        // here.
        ASSERT_GT(r.klucz, 0);
        raport = r.klucz;
        rok = r.rok;
        miesiac = r.miesiac;
        rejestr = r.rejestr;
        numer = r.numer;
        // The register is looked up by key and year together, and trimmed so that padding does not
        // spoil the comparison with the box's text.
        nazwaRejestru = Trim(Value("SELECT NAZWA FROM DEFINICJEDOKKSIEGOWYCH WHERE KLUCZ = ? AND ROK = ?",
                                   {Variant(rejestr), Variant(rok)})
                                 .AsString());
        // Creates the object that Otworz hands to the window, so it has to run before any window
        // is opened.
        Ksiegi(rok, rejestr, miesiac);
    }
    // The order is fixed by position: 1 is the type, 2 and 3 the year and month, 4 the register, 5
    // the balance months right and 9 the prepayment switch, which stays off here.
    Args Argumenty(const char* typ, bool boBz = false) const
    {
        return {0, typ, rok, miesiac, static_cast<int>(rejestr), boBz, false, "", 0, false};
    }
    std::int64_t raport = 0, rejestr = 0;
    int rok = 0, miesiac = 0;
    std::string numer, nazwaRejestru;
};

TEST_F(DokumentyKsiegowe, CashReportMonthIsListedAndTheChosenRowReachesTheCaller)
{
    // Starts at a value no document key has, so the final comparison fails if the result handler
    // is not called.
    std::int64_t wybrany = -1;
    bool otwarte = false;
    // The steps are handed over before the window opens, because the modal Otworz further down
    // returns only after it closes. The flag otwarte proves that they ran; otherwise the checks
    // inside could be skipped unnoticed.
    qeltest::WhenModal([&](QWidget* w) {
        otwarte = true;
        DriverOkien d(w);
        auto* okno = qobject_cast<TskDokumentyKsiegowe*>(w);
        ASSERT_NE(okno, nullptr);
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8("Wybór dokumentu"));
        EXPECT_EQ(qeltest::OffScreen(w), QStringList());
        EXPECT_EQ(d.Text("Rejestr").toStdString(), nazwaRejestru);
        EXPECT_EQ(d.Text("Rok").toStdString(), std::to_string(rok));
        // The columns of a cash report.
        QStringList kolumny;
        for (const QString& c : d.Captions())
            if (c.startsWith("column "))
                kolumny << c.mid(7);
        // The opening balance error mark has no title.
        EXPECT_EQ(kolumny, (QStringList{"Nr dokumentu", "Data rej", "BO", "", QString::fromUtf8("Wpłaty"),
                                        QString::fromUtf8("Wypłaty"), "BZ"}));
        TQelClientDataSet& wykaz = okno->Modul()->WykazDokumentow;
        ASSERT_TRUE(wykaz.Active());
        EXPECT_EQ(wykaz.RecordCount(),
                  Value("SELECT COUNT(*) FROM DOKUMENTYKSIEGOWE WHERE DEFINICJA = ? AND ROK = ? AND MIESIAC = ?",
                        {Variant(rejestr), Variant(rok), Variant(miesiac)})
                      .AsInteger());
        // The number found by its beginning in any letter case, then a
        // number not in the list turning the edit red.
        auto* pole = w->findChild<QLineEdit*>("Numer");
        ASSERT_NE(pole, nullptr);
        // Remembered before typing, so the test compares with the edit's own colour and does not
        // depend on the theme.
        const QColor zwykly = pole->palette().color(QPalette::Text);
        // One lower-case character tests both the prefix and the letter case. Several documents
        // may begin with it, so only the fact of a match is checked here; the exact row is checked
        // after the full number is typed.
        EXPECT_TRUE(d.Type("Numer", QString::fromStdString(LowerCase(numer.substr(0, 1)))));
        EXPECT_TRUE(okno->NumerZnaleziony());
        EXPECT_EQ(pole->palette().color(QPalette::Text), zwykly);
        EXPECT_TRUE(d.Type("Numer", "ZZ-brak"));
        EXPECT_FALSE(okno->NumerZnaleziony());
        EXPECT_EQ(pole->palette().color(QPalette::Text), QColor(Qt::red));
        // Typing the full number restores the colour and also puts the list back on the cash
        // report, the row that "Pobierz" is to hand over.
        EXPECT_TRUE(d.Type("Numer", QString::fromStdString(numer)));
        EXPECT_TRUE(okno->NumerZnaleziony());
        EXPECT_EQ(pole->palette().color(QPalette::Text), zwykly);
        EXPECT_EQ(wykaz.FieldByName("KLUCZ").AsInteger(), raport);
        EXPECT_TRUE(d.Key(Qt::Key_Return));
        EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(),
                  QString("grDokumenty"));
        EXPECT_TRUE(qeltest::SaveScreenshot(w, "skDokumentyKsiegowe.png"));
        // Must stay the last step, as accepting ends the window's modal run.
        EXPECT_TRUE(d.Click("Pobierz"));
    });
    const bool ok = Otworz("TskDokumentyKsiegowe", Argumenty("K"), true, [&](TqelForm& f) {
        // The key is read inside the result handler, where the form and its list are at hand.
        wybrany = static_cast<TskDokumentyKsiegowe&>(f).Modul()->WykazDokumentow.FieldByName("KLUCZ").AsInteger();
    });
    EXPECT_TRUE(otwarte);
    EXPECT_TRUE(ok);
    EXPECT_EQ(wybrany, raport);
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
}

// A year of the box without registers: the register box stays empty and
// the list closed; back in the demo's year its first register is chosen.
TEST_F(DokumentyKsiegowe, YearChangeRebuildsTheRegisters)
{
    // Counts the type "K" registers of a year, to find a year that has none.
    auto rejestry = [&](int r) {
        return Value("SELECT COUNT(*) FROM DEFINICJEDOKKSIEGOWYCH WHERE TYP = 'K' AND ROK = ?", {Variant(r)})
            .AsInteger();
    };
    // Takes the year before if it has no registers, otherwise the year after; the assertion below
    // covers the second choice, which is not tested here. With books of 2020 and registers also in
    // 2019, the result is 2021.
    const int pusty = rejestry(rok - 1) == 0 ? rok - 1 : rok + 1;
    ASSERT_EQ(rejestry(pusty), 0);
    // Repeats in SQL the choice expected of the window: by name, among registers without a
    // financial entity or of entity 0, the one the books were opened for.
    const std::string pierwszy = Trim(
        Value("SELECT FIRST 1 NAZWA FROM DEFINICJEDOKKSIEGOWYCH WHERE TYP = 'K' AND ROK = ? AND "
              "(PODMIOT_FINANSOWY IS NULL OR PODMIOT_FINANSOWY = 0) ORDER BY NAZWA",
              {Variant(rok)})
            .AsString());
    qeltest::WhenModal([&](QWidget* w) {
        DriverOkien d(w);
        auto* okno = qobject_cast<TskDokumentyKsiegowe*>(w);
        ASSERT_NE(okno, nullptr);
        EXPECT_TRUE(d.Choose("Rok", QString::number(pusty)));
        EXPECT_EQ(d.Text("Rejestr"), QString());
        EXPECT_EQ(w->findChild<QComboBox*>("Rejestr")->count(), 0);
        // With no register to list documents for, the data set has to be closed, not merely empty.
        EXPECT_FALSE(okno->Modul()->WykazDokumentow.Active());
        EXPECT_TRUE(d.Choose("Rok", QString::number(rok)));
        EXPECT_EQ(d.Text("Rejestr").toStdString(), pierwszy);
        EXPECT_TRUE(okno->Modul()->WykazDokumentow.Active());
        EXPECT_TRUE(d.Click("Anuluj"));
    });
    // Cancelling makes the modal opening return false.
    EXPECT_FALSE(Otworz("TskDokumentyKsiegowe", Argumenty("K"), true));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
}

// Type "P" with the balance months right offers the opening and closing
// balance months; without it, or for another type, the twelve months.
TEST_F(DokumentyKsiegowe, BalanceMonthsForTypePWithTheirRight)
{
    struct Przypadek {
        const char* typ;
        bool boBz;
        int miesiace;
    };
    // Twelve months plus the two balance ones make 14. The third case has the right but another
    // type, which shows that the right alone does not add them.
    for (const Przypadek& p : {Przypadek{"P", true, 14}, Przypadek{"P", false, 12}, Przypadek{"K", true, 12}}) {
        // Stays at -1 if the window never opens, so the count check below fails in that case too.
        int liczba = -1;
        QString pierwszy;
        qeltest::WhenModal([&](QWidget* w) {
            auto* m = w->findChild<QComboBox*>("OMiesiac");
            ASSERT_NE(m, nullptr);
            liczba = m->count();
            pierwszy = m->itemText(0);
            DriverOkien(w).Click("Anuluj");
        });
        Otworz("TskDokumentyKsiegowe", Argumenty(p.typ, p.boBz), true);
        // All cases share one form reference, so the window is released before the next one opens
        // with other arguments.
        ReleaseForm(okno);
        EXPECT_EQ(liczba, p.miesiace) << p.typ << " " << p.boBz;
        EXPECT_EQ(pierwszy, p.miesiace == 14 ? QString("BO") : QString::fromUtf8("Styczeń")) << p.typ;
    }
}

// Argument 9: only the prepayment registers, the first of them by name
// chosen although argument 4 names another register.
TEST_F(DokumentyKsiegowe, OnlyPrepaymentRegistersWithTheFirstChosen)
{
    const int osoba = program_->UserKey();
    // The keys run against the names on purpose: 901 is "Zaliczki B" and 902 "Zaliczki A", so a
    // list sorted by key would not pass for one sorted by name.
    for (const auto& [klucz, nazwa] : {std::pair<int, const char*>{901, "Zaliczki B"}, {902, "Zaliczki A"}}) {
        Exec("INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, RODZAJ, PODRODZAJ, NAZWA) VALUES (?, ?, 'F', 'FZ', "
             "'ZAL', ?)",
             {Variant(klucz), Variant(rok), Variant(std::string(nazwa))});
        // The logged-in user gets a right to each new register, under a name built from its key,
        // such as REJESTR_901.
        Exec("INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, WARTOSC) VALUES (?, 'O', "
             "'F', 0, 'REJESTRY', ?, 'SEEK')",
             {Variant(osoba), Variant("REJESTR_" + std::to_string(klucz))});
    }
    // COALESCE keeps registers whose PODRODZAJ is null: a plain comparison with null is not true
    // in SQL and would drop them.
    const std::int64_t sprzedaz =
        Value("SELECT FIRST 1 KLUCZ FROM DEFINICJEDOKKSIEGOWYCH WHERE ROK = ? AND TYP = 'F' AND "
              "COALESCE(PODRODZAJ, '') <> 'ZAL'",
              {Variant(rok)})
            .AsInteger();
    ASSERT_GT(sprzedaz, 0);
    // For the case without the switch the list stays empty and is not compared; that branch checks
    // the count and a few names instead.
    struct Przypadek {
        bool zaliczki;
        QStringList rejestry;
        QString wybrany;
    };
    const QString nazwaSprzedazy = QString::fromStdString(
        Trim(Value("SELECT NAZWA FROM DEFINICJEDOKKSIEGOWYCH WHERE KLUCZ = ? AND ROK = ?",
                   {Variant(sprzedaz), Variant(rok)})
                 .AsString()));
    // The demonstration's own prepayment register ("Rejestr zaliczek") comes first by its name.
    for (const Przypadek& p : {Przypadek{true, {"Rejestr zaliczek", "Zaliczki A", "Zaliczki B"}, "Rejestr zaliczek"},
                               Przypadek{false, {}, nazwaSprzedazy}}) {
        QStringList lista;
        QString wybrany;
        qeltest::WhenModal([&](QWidget* w) {
            auto* r = w->findChild<QComboBox*>("Rejestr");
            for (int i = 0; i < r->count(); ++i)
                lista << r->itemText(i);
            wybrany = DriverOkien(w).Text("Rejestr");
            DriverOkien(w).Click("Anuluj");
        });
        // The arguments are written out because Argumenty keeps the last one false. The same
        // ordinary register is named in both cases, so only the switch can account for a different
        // choice.
        Otworz("TskDokumentyKsiegowe",
               {0, "F", rok, miesiac, static_cast<int>(sprzedaz), false, false, "", 0, p.zaliczki}, true);
        ReleaseForm(okno);
        if (p.zaliczki) {
            EXPECT_EQ(lista, p.rejestry);
        }
        else {
            // Every register of the type, the prepayment ones among them.
            EXPECT_EQ(lista.size(), Value("SELECT COUNT(*) FROM DEFINICJEDOKKSIEGOWYCH WHERE ROK = ? AND TYP = 'F'",
                                          {Variant(rok)})
                                        .AsInteger());
            EXPECT_TRUE(lista.contains("Zaliczki A") && lista.contains("Zaliczki B") && lista.contains(nazwaSprzedazy))
                << lista.join("|").toStdString();
        }
        EXPECT_EQ(wybrany, p.wybrany) << p.zaliczki;
    }
}

// Adds an open voucher window to the fixture. The base SetUp opens the books of the cash report,
// and these are then replaced by the books of the kit document, whose year may differ.
class PolecenieKsiegowaniaDemo : public DokumentyKsiegowe {
protected:
    void SetUp() override
    {
        DokumentyKsiegowe::SetUp();
        if (HasFatalFailure())
            return;
        // The demo's posted kit document.
        const Variant e = Value("SELECT FIRST 1 KLUCZ FROM DOKUMENTYKSIEGOWE WHERE TYP = 'E' ORDER BY KLUCZ");
        ASSERT_FALSE(e.IsNull());
        dokument = e.AsInteger();
        // The books of the kit day's year (the year before in January).
        Ksiegi(static_cast<int>(Value("SELECT ROK FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?", {e}).AsInteger()),
               Value("SELECT DEFINICJA FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?", {e}).AsInteger(),
               static_cast<int>(Value("SELECT MIESIAC FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?", {e}).AsInteger()));
        // The window opens without a modal loop, so the call returns false at once and the window
        // stays open for the test. The document goes in as argument 3.
        ASSERT_FALSE(Otworz("TprnPK", {"", 0, "", static_cast<int>(dokument)}, false));
        pk = qobject_cast<TprnPK*>(okno.data());
        ASSERT_NE(pk, nullptr);
    }
    std::int64_t dokument = 0;
    // Borrowed from okno, which TearDown releases; it must not be deleted here.
    TprnPK* pk = nullptr;
};

TEST_F(PolecenieKsiegowaniaDemo, EachLayoutPrintsTheLinesOfTheKitDocument)
{
    // The printed text can be read back only with this tool, so the test is skipped without it
    // instead of failing.
    if (!HavePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_EQ(pk->windowTitle(), QString::fromUtf8("Drukowanie polecenia księgowania"));
    EXPECT_TRUE(pk->CanPrint());
    EXPECT_EQ(pk->ActionList()->Params().ReadAsString("USERRIGHTS", "DOMYSLNIE"), "SEEK");
    // Removes the directory with the printed files when the test ends.
    QTemporaryDir dir;
    DriverOkien d(pk);
    struct Przypadek {
        const char* typ;
        const char* naglowek;
    };
    for (const Przypadek& p : {Przypadek{"PK", "Polecenie księgowania"},
                               Przypadek{"PKS", "Polecenie księgowania z podsumowaniem wg symbolu"},
                               Przypadek{"PKO", "Polecenie księgowania z podsumowaniem wg opisu"},
                               Przypadek{"SUM", "Podsumowanie polecenie księgowania wg kont"}}) {
        SCOPED_TRACE(p.typ);
        ASSERT_TRUE(d.ClickTreeItem(QString::fromUtf8(p.naglowek)));
        // The type is checked apart from the heading, because the caption of "PK" is also the
        // beginning of the captions of "PKS" and "PKO" and would be found in their printouts as
        // well.
        EXPECT_EQ(pk->GetReportType(), p.typ);
        // The sum template only for the sums.
        EXPECT_EQ(d.Find("Szablon sum") != nullptr, std::string(p.typ) == "SUM");
        // The text is wrapped in std::string because comparing two char pointers would compare
        // addresses and not contents.
        if (std::string(p.typ) == "SUM") {
            EXPECT_TRUE(d.Type("Szablon sum", "???"));
        }
        // Each layout gets a file of its own, such as PKS.pdf, so text left by an earlier one
        // cannot satisfy a later check.
        const QString pdf = dir.filePath(QString(p.typ) + ".pdf");
        pk->ExportPdf(pdf.toStdString());
        const std::string tekst = PdfText(pdf);
        EXPECT_NE(tekst.find(p.naglowek), std::string::npos) << tekst;
        // Every line's account and amount.
        TdmDokumentyKsiegowe& m = pk->Dane()->Modul();
        TQelClientDataSet& linie = m.PozDokumentowKsiegowych;
        // With no lines the loop below would pass without checking anything.
        ASSERT_GT(linie.RecordCount(), 0);
        // The data set keeps its position between layouts and stands at the end after each pass,
        // hence the return to the first line.
        for (linie.First(); !linie.Eof(); linie.Next()) {
            const std::string symbol = linie.FieldByName("SymbolKonta").AsString();
            EXPECT_NE(tekst.find(symbol), std::string::npos) << symbol << "\n" << tekst;
        }
        // The total debit of the document is summed in the database, apart from the report's own
        // sums. The cast fixes two decimal places, and the point is then changed to the comma used
        // in print: 150.50 is looked for as 150,50.
        const std::string razem = Value("SELECT CAST(SUM(WINIEN) AS NUMERIC(15,2)) FROM POZDOKUMENTOWKSIEGOWYCH "
                                        "WHERE DOKUMENT = ?",
                                        {Variant(dokument)})
                                      .AsString();
        std::string kwota = razem;
        std::replace(kwota.begin(), kwota.end(), '.', ',');
        EXPECT_NE(tekst.find(kwota), std::string::npos) << kwota << "\n" << tekst;
    }
}

// Layout and range have to be chosen before "Podgląd" is clicked, as the checks read the report
// prepared by that click.
TEST_F(PolecenieKsiegowaniaDemo, PreviewOfTheVoucherAndTheBalanceRange)
{
    DriverOkien d(pk);
    ASSERT_TRUE(d.ClickTreeItem(QString::fromUtf8("Polecenie księgowania")));
    ASSERT_TRUE(d.Choose("Zakres kont", "Bilansowe"));
    ASSERT_TRUE(d.Click("Podgląd"));
    // Shows that the choice in the range box reached the report as a variable, not only the
    // window.
    EXPECT_EQ(pk->GetReportVariable("WarunekZakresu").AsString(), "Bilansowe");
    EXPECT_GE(pk->Prepared().PageCount(), 1);
    pk->move(0, 30);
    // Position and size are set before the layout check and the screenshot, so that both see the
    // window at the same known size.
    pk->resize(1300, 700);
    EXPECT_EQ(qeltest::OffScreen(pk), QStringList());
    EXPECT_TRUE(qeltest::SaveScreenshot(pk, "prnPK.png"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
}

} // namespace
