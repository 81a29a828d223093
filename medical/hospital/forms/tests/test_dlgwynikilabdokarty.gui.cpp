// The laboratory results dialog driven offscreen over a database made by
// the updater's scripts: the stay on a ward, the 90 days up to the
// registration day elsewhere; the grid's titles; the picks of a test, a
// measure, a value and a date; "Wyczyść" and OK only with a text.
#include "support/QtTestApp.h"

#include "QelActions.h"
#include "QelDBGrid.h"
#include "QelDates.h"
#include "QelParamList.h"
#include "dLaboratorium.h"
#include "dPacjenci.h"
#include "dPobyty.h"
#include "dlgWynikiLabDoKarty.h"
#include "oDaneWizyty.h"
#include "support/RegisterDatabaseTest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace qel;

namespace {

// Midnight of the registration day. A TDateTime counts days, so whole numbers added to it move the
// date and fractions set the hour: + 0.3 is 07:12 and + 0.4 is 09:36.
const TDateTime kRejestracja = EncodeDate(2026, 3, 10);

// Uses the same pattern as the DateFormat given to the object in SetUp, so its result can be
// compared directly with the titles of the date columns.
std::string Dzien(TDateTime d) { return FormatDateTime("yyyy-mm-dd", d); }

// Five results of one patient are spread around the registration day so that each way of limiting
// them, by stay or by dates, leaves a different set of columns. The helpers find rows and columns
// by their titles, which keeps the tests free of fixed positions.
class WynikiLabDoKarty : public test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        params_.SetParamText("[JednostkiMiary]\r\ngdl=g/dl\r\n");
        formats_.SetParamText("[Display]\r\nDateFormat=yyyy-mm-dd\r\n");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI) VALUES (10, 'Laboratorium', 'L', 'T')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (1, 'Kowalski', 'Jan')");
        Exec("INSERT INTO FORMATKI (KLUCZ, IDENT, NAZWA) VALUES (1, 'FMORF', 'Morfologia')");
        Exec("INSERT INTO FORMATKI (KLUCZ, IDENT, NAZWA) VALUES (2, 'FGLU', 'Glukoza')");
        // The set links a procedure to its measures: procedure 100 names the set MORF, MORF leads
        // to form 1, and POLA ties the concepts HGB and RBC to form 1. GLU leads to form 2 in the
        // same way.
        Exec("INSERT INTO ZESTAWY (ZESTAW, FORMATKA) VALUES ('MORF', 1)");
        Exec("INSERT INTO ZESTAWY (ZESTAW, FORMATKA) VALUES ('GLU', 2)");
        Concept(1, "HGB", "Hemoglobina", "N", "", 1);
        Concept(2, "RBC", "Erytrocyty", "C", "gdl", 1);
        Concept(4, "GLU", "Glukoza", "C", "", 2);
        Procedure(100, "Morfologia krwi", "L.MOR", "MORF");
        Procedure(101, "Glukoza", "L.GLU", "GLU");
        // The stay begins at 09:36, not at midnight, so a date limit taken from it shows whether
        // the time of day was cut off.
        Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_DATA) VALUES (500, 1, 'S', ?)",
             {Variant::FromDateTime(kRejestracja + 0.4)});
        // Of the stay: long before the registration, five days before, two
        // days after; of another stay 30 days before.
        Result(1, 100, 500, kRejestracja - 95 + 0.3, "[MEMDANE]\r\nHGB=12\r\n");
        // Belongs to stay 400, so it is left out when the results are limited to stay 500. It is
        // also the only result with a value for RBC.
        Result(2, 100, 400, kRejestracja - 30 + 0.3, "[MEMDANE]\r\nHGB=13\r\nRBC=4.5\r\n");
        Result(3, 100, 500, kRejestracja - 5 + 0.3, "[MEMDANE]\r\nHGB=14\r\n");
        // Taken at 08:24 on the day of result 3, which was taken at 07:12. The two share one
        // column, as the columns stand for days and not for single results.
        Result(4, 101, 500, kRejestracja - 5 + 0.35, "[MEMDANE]\r\nGLU=99\r\n");
        Result(5, 101, 500, kRejestracja + 2 + 0.3, "[MEMDANE]\r\nGLU=105\r\n");
        KontekstWizyty k;
        k.Params = &params_;
        k.Formats = &formats_;
        obj_ = std::make_unique<TobjDaneWizyty>(*system_, k);
        obj_->FRodzajObiektu = "S";
        obj_->UstawPacjentaPobytWizyte(1, 500, 0);
        obj_->dmPacjenci().PacjenciOtworz(1);
        obj_->dmPobyty().PobytyOtworz(500);
        // The text left by OK outlives the dialog, so it is emptied here and again in TearDown to
        // keep one test's text out of the next.
        WynikWynikiLabDoKarty().clear();
    }
    void TearDown() override
    {
        // The dialog holds a plain pointer to the object in ParamObject, so it is destroyed first.
        dlg_.reset();
        obj_.reset();
        WynikWynikiLabDoKarty().clear();
    }
    // Adds a concept and places it on a form, without which it would belong to no test. An empty
    // unit is stored as NULL, since *jm is then the closing zero character.
    void Concept(int klucz, const char* ident, const char* nazwa, const char* typ, const char* jm, int formatka)
    {
        Exec("INSERT INTO POJECIA (KLUCZ, IDENT, NAZWA, TYPWARTOSCI, JM) VALUES (?, ?, ?, ?, ?)",
             {Variant(klucz), Variant(ident), Variant(nazwa), Variant(typ), *jm ? Variant(jm) : Variant()});
        Exec("INSERT INTO POLA (FORMATKA, POJECIE) VALUES (?, ?)", {Variant(formatka), Variant(klucz)});
    }
    // The same code goes into both MKPM and SYMBOL. The second insert makes the procedure one of
    // laboratory 10.
    void Procedure(int klucz, const char* nazwa, const char* mkpm, const char* zestaw)
    {
        Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, MKPM, SYMBOL, TYP, ZESTAW) VALUES (?, ?, ?, ?, 'L', ?)",
             {Variant(klucz), Variant(nazwa), Variant(mkpm), Variant(mkpm), Variant(zestaw)});
        Exec("INSERT INTO PROCEDURYZAKLADU (ZAKLAD, PROCEDURA) VALUES (10, ?)", {Variant(klucz)});
    }
    // The remark carries the result's own key, "uwagi 5" for result 5, so a remark shown in the
    // dialog tells which result it came from.
    void Result(int klucz, int procedura, int pobyt, TDateTime data, const std::string& dane)
    {
        Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, DATA, PROCEDURA, ZLECENIE, DANE, UWAGI) "
             "VALUES (?, 1, ?, ?, ?, 900, ?, ?)",
             {Variant(klucz), Variant(pobyt), Variant::FromDateTime(data), Variant(procedura), Variant(dane),
              Variant("uwagi " + std::to_string(klucz))});
    }
    TdlgWynikiLabDoKarty& Otworz(const std::string& tryb)
    {
        // The state is set before the dialog is made, and ParamObject before Install, because the
        // range of results follows from the object's state. The reference returned is good until
        // dlg_ is reset or replaced.
        obj_->SetState(tryb);
        dlg_ = std::make_unique<TdlgWynikiLabDoKarty>();
        dlg_->ParamObject = obj_.get();
        dlg_->Install();
        // Entries joined by a semicolon: no width of the font matters.
        dlg_->chkWKolumnach->setChecked(false);
        dlg_->show();
        return *dlg_;
    }
    // The index in this list is the grid's column number, which Kolumna relies on. The first two
    // titles are the names of the test and the measure, and the dates follow.
    std::vector<std::string> Tytuly()
    {
        std::vector<std::string> t;
        TQelGridModel& m = dlg_->grdBadania->Model();
        for (int c = 0; c < m.columnCount(); ++c)
            t.push_back(m.headerData(c, Qt::Horizontal).toString().toStdString());
        return t;
    }
    // The grid's row of a test and measure.
    int Wiersz(const std::string& badanie, const std::string& pomiar)
    {
        TQelGridModel& m = dlg_->grdBadania->Model();
        for (int r = 0; r < m.rowCount(); ++r)
            if (m.DisplayText(r, 0) == badanie && m.DisplayText(r, 1) == pomiar)
                return r;
        // ADD_FAILURE marks the test as failed but lets it run on, and unlike an ASSERT it may
        // stand in a function that returns a value. The caller then gets -1.
        ADD_FAILURE() << "no row " << badanie << " / " << pomiar;
        return -1;
    }
    // Looks the day up among the titles, so the number depends on the mode: five days before the
    // registration is column 3 on a ward, but also 3 elsewhere, where 30 days before takes the
    // place of 95.
    int Kolumna(TDateTime d)
    {
        const std::vector<std::string> t = Tytuly();
        for (std::size_t c = 0; c < t.size(); ++c)
            if (t[c] == Dzien(d))
                return static_cast<int>(c);
        ADD_FAILURE() << "no column " << Dzien(d);
        return -1;
    }

    // The object keeps the addresses of both lists through the context, so they are declared
    // before it and destroyed after it.
    TQelParamList params_, formats_;
    std::unique_ptr<TobjDaneWizyty> obj_;
    std::unique_ptr<TdlgWynikiLabDoKarty> dlg_;
};

TEST_F(WynikiLabDoKarty, OnAWardTheWholeStayElsewhereTheNinetyDaysUpToTheRegistration)
{
    struct Przypadek {
        const char* tryb;
        std::vector<std::string> tytuly;
    };
    // On a ward results 1, 3, 4 and 5 of stay 500 count, whatever their date. Elsewhere the window
    // runs from 10 December to 10 March: result 1 of 5 December is too early, result 5 of 12 March
    // too late, and result 2 comes in although it is of another stay.
    const Przypadek przypadki[] = {
        {"ODDZIAL",
         {"Nazwa badania", "Nazwa pomiaru", Dzien(kRejestracja - 95), Dzien(kRejestracja - 5),
          Dzien(kRejestracja + 2)}},
        {"DOZODORLEKARSKI", {"Nazwa badania", "Nazwa pomiaru", Dzien(kRejestracja - 30), Dzien(kRejestracja - 5)}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.tryb);
        auto& dlg = Otworz(p.tryb);
        EXPECT_EQ(dlg.windowTitle(), QString("Pobranie wyników badań laboratoryjnych do karty informacyjnej"));
        EXPECT_EQ(Tytuly(), p.tytuly);
        const bool oddzial = std::string(p.tryb) == "ODDZIAL";
        // Just one kind of limit is set at a time: on a ward the stay with both dates 0, elsewhere
        // both dates with the stay 0.
        EXPECT_EQ(dlg.Warunki().FieldByName("Pobyt").AsInteger(), oddzial ? 500 : 0);
        EXPECT_EQ(dlg.Warunki().FieldByName("DataOdBadanLab").AsDateTime(), oddzial ? 0 : kRejestracja - 90);
        // The upper limit is midnight of the registration day, without the 09:36 at which the stay
        // began.
        EXPECT_EQ(dlg.Warunki().FieldByName("DataDoBadanLab").AsDateTime(), oddzial ? 0 : kRejestracja);
        EXPECT_EQ(dlg.pcStrony->currentIndex(), 0);
        EXPECT_EQ(dlg.pcStrony->tabText(0), QString("Wykaz badań i pomiarów"));
        EXPECT_EQ(dlg.pcStrony->tabText(1), QString("Uwagi / opis badania (ostatniego)"));
        EXPECT_EQ(dlg.btnOK->text(), QString("Pobierz do karty informacyjnej"));
        EXPECT_EQ(dlg.cbIloscKolumn->currentText(), QString("4"));
        // The dialog is closed before the next case changes the state of the object it points to.
        dlg_.reset();
    }
}

TEST_F(WynikiLabDoKarty, ThePicksComposeTheText)
{
    auto& dlg = Otworz("ODDZIAL");
    const int glukoza = Wiersz("Glukoza", "Glukoza");
    // An empty value adds nothing; OK and "Wyczyść" need a text.
    dlg.PodwojneKlikniecie(glukoza, Kolumna(kRejestracja - 95));
    // The column of 95 days before exists because of result 1, which holds haemoglobin alone, so
    // the glucose cell in it is empty.
    EXPECT_EQ(dlg.Tekst(), "");
    EXPECT_FALSE(dlg.acnOK->isEnabled());
    EXPECT_FALSE(dlg.actWyczysc->isEnabled());
    // A test's name: its header and each measure's latest value.
    dlg.PodwojneKlikniecie(Wiersz("Morfologia krwi", "Hemoglobina"), 0);
    // The latest haemoglobin of the stay is 14 from result 3, not 12 from result 1. Erytrocyty
    // gets no entry, as its one value belongs to stay 400.
    EXPECT_EQ(dlg.Tekst(), "Morfologia krwi\nHemoglobina: 14");
    EXPECT_TRUE(dlg.acnOK->isEnabled());
    EXPECT_TRUE(dlg.actWyczysc->isEnabled());
    // A measure's name: its latest value, on the same line.
    dlg.PodwojneKlikniecie(glukoza, 1);
    // 105 comes from result 5, two days after the registration. Entries are joined by a semicolon
    // and two spaces because Otworz turned the columns off.
    EXPECT_EQ(dlg.Tekst(), "Morfologia krwi\nHemoglobina: 14;  Glukoza: 105");
    // A value of a date.
    dlg.PodwojneKlikniecie(glukoza, Kolumna(kRejestracja - 5));
    // The same measure may be picked again. The entry is added at the end and the earlier one
    // stays.
    EXPECT_EQ(dlg.Tekst(), "Morfologia krwi\nHemoglobina: 14;  Glukoza: 105;  Glukoza: 99");
    // A date's title: two blank lines, the date, each test with a value.
    dlg.Wyczysc();
    EXPECT_FALSE(dlg.acnOK->isEnabled());
    // The argument counts the date columns from zero, so 1 is five days before the registration.
    // The text is empty at this point, so no blank lines come before the date.
    dlg.KliknietoDate(1);
    EXPECT_EQ(dlg.Tekst(), Dzien(kRejestracja - 5) + "\n\nGlukoza\nGlukoza: 99\n\nMorfologia krwi\nHemoglobina: 14");
    // The grid's event passes the grid's own column, here 4, with the two name columns counted in.
    // It has to lead to the same kind of entry as KliknietoDate.
    dlg.grdBadania->OnTitleClick(*dlg.grdBadania, Kolumna(kRejestracja + 2));
    EXPECT_EQ(dlg.Tekst(), Dzien(kRejestracja - 5) + "\n\nGlukoza\nGlukoza: 99\n\nMorfologia krwi\nHemoglobina: 14\n\n\n" +
                               Dzien(kRejestracja + 2) + "\n\nGlukoza\nGlukoza: 105");
    ASSERT_TRUE(dlg.acnOK->Execute());
    // OK hands the text over in two ways, in the shared text and in a property of the dialog, and
    // both have to equal what the memo shows.
    EXPECT_EQ(WynikWynikiLabDoKarty(), dlg.Tekst());
    EXPECT_EQ(dlg.property("WynikTekstu").toString().toStdString(), dlg.Tekst());
    // The remarks of the current test on the second page.
    dlg.grdBadania->selectRow(glukoza);
    // Glucose has results 4 and 5, and the remark shown is that of the later one.
    EXPECT_EQ(dlg.mmUwagi->toPlainText(), QString("uwagi 5"));
}

// A test's title clicked on the grid header picks nothing; a text typed in
// the memo is kept and continued.
TEST_F(WynikiLabDoKarty, TheTypedTextIsContinuedAndBlankTextIsNoResult)
{
    auto& dlg = Otworz("ODDZIAL");
    // Column 0 holds the names of the tests and has no date to add.
    dlg.grdBadania->OnTitleClick(*dlg.grdBadania, 0);
    EXPECT_EQ(dlg.Tekst(), "");
    dlg.mmWynikiLab->setPlainText(QStringLiteral("   \n  "));
    EXPECT_FALSE(dlg.acnOK->isEnabled()) << "a blank text is no result";
    dlg.mmWynikiLab->setPlainText(QStringLiteral("Badania z dnia przyjęcia"));
    EXPECT_TRUE(dlg.acnOK->isEnabled());
    dlg.PodwojneKlikniecie(Wiersz("Glukoza", "Glukoza"), 1);
    // The typed line is treated like an earlier pick: the new entry follows on the same line after
    // the usual separator.
    EXPECT_EQ(dlg.Tekst(), "Badania z dnia przyjęcia;  Glukoza: 105");
}

} // namespace
