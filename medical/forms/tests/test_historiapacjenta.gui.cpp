// The patient history browser over a database made by the updater's scripts
// and the office session object: its lists, the examination records, the
// care-card variant, the pages shown by the visit, the attachments and the
// ward stays of the hospital module (stand-in and fake).
#include "fHistoriaPacjenta.h"

#include "HistoriaPacjenta.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelDates.h"
#include "QelForms.h"
#include "QelNiedostepne.h"
#include "WykazRuchuOddzialowego.h"
#include "dPacjenci.h"
#include "dSystem.h"
#include "oVovarevared.h"
#include "support/QtTestApp.h"
#include "support/RegisterDatabaseTest.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace qel;

namespace {

// TDateTime counts in days, so the hour is added as a fraction of 24: Day(2024, 1, 5, 9) is 5
// January plus 0.375.
TDateTime Day(int y, int m, int d, int h = 0) { return EncodeDate(y, m, d) + h / 24.0; }

// Collects one column in the order of the dataset, so comparing the result with a list checks the
// order of the rows as well as their keys. A closed dataset gives an empty vector, just like an
// open one without rows.
std::vector<std::int64_t> Klucze(TQelClientDataSet& ds, const char* pole)
{
    std::vector<std::int64_t> k;
    if (!ds.Active())
        return k;
    // The walk moves the current row, and the browser's stays, memo and examination follow that
    // row. It is therefore put back afterwards, because many tests check the current row right
    // after calling this.
    const int rec = ds.RecNo();
    for (ds.First(); !ds.Eof(); ds.Next())
        k.push_back(ds.FieldByName(pole).AsInteger());
    ds.SetRecNo(rec);
    return k;
}

// Looks the tab up by its page, so the tests do not depend on tab positions. A page that is not in
// the widget has index -1, which Qt also reports as not visible.
bool Widoczna(QTabWidget* t, QWidget* strona) { return t->isTabVisible(t->indexOf(strona)); }

// The attachments form as the browser opens it by name: what it was given.
struct Zalaczniki {
    // The arguments are kept in static storage because the browser creates the attachments form
    // itself and the test gets no pointer to it. Each opening overwrites them, and SetUp does not
    // clear them, so a test should check the count of openings before reading them.
    static Args& Ostatnie()
    {
        static Args a;
        return a;
    }
    static int& Otwarcia()
    {
        static int n = 0;
        return n;
    }
};
class FormaZalacznikow : public TqelForm {
public:
    // Arguments() is read after the base class has installed the form, and copied, so the values
    // can still be checked once the form is gone.
    void Install() override
    {
        TqelForm::Install();
        Zalaczniki::Ostatnie() = Arguments();
        ++Zalaczniki::Otwarcia();
        // The result is queued rather than set here, so it takes effect when the event loop next
        // runs, after Install has returned. The form thus closes itself and the click() that
        // opened it comes back to the test without a user.
        QMetaObject::invokeMethod(this, [this] { SetModalResult(ModalResult::OK); }, Qt::QueuedConnection);
    }
};

// Ward stays of the hospital module as a test gives them.
class OddzialyTestowe : public RuchOddzialowyPacjenta {
public:
    // Each row must hold five values in the order in which the fields are added here: PACJENT,
    // POBYT, WIZYTA, ZAKLAD, NAZWA. They are copied by position later, and a shorter row would be
    // read past its end.
    explicit OddzialyTestowe(std::vector<std::vector<Variant>> wiersze) : wiersze_(std::move(wiersze))
    {
        for (const char* p : {"PACJENT", "POBYT", "WIZYTA", "ZAKLAD"})
            wykaz_.AddField(p, TFieldType::ftInteger);
        wykaz_.AddField("NAZWA", TFieldType::ftString, 60);
        wykaz_.CreateDataSet();
        memo_.AddField("RozpoznanieWypisowe", TFieldType::ftString, 200);
        memo_.CreateDataSet();
    }
    TQelClientDataSet& WykazRuchuOddzialowego() override { return wykaz_; }
    TQelClientDataSet& RuchOddzialowyMemo() override { return memo_; }
    // Plays the module's query: it checks the state and range the browser asks with, then fills
    // the list with the rows of the requested patient, in the order the test gave them.
    void WykazRuchuOddzialowegoOtworz(const TQelOpenDataObject& w) override
    {
        EXPECT_EQ(w.State(), "HISTORIAPACJENTA");
        EXPECT_EQ(w.IntOf("RuchOddzialuZakres"), 3);
        // Emptying first makes a repeated opening replace the rows instead of adding them a second
        // time.
        wykaz_.EmptyDataSet();
        for (const auto& r : wiersze_) {
            // The first value of a row is its patient. When patient 1 is asked for, a row starting
            // with 2 is passed over, so a test can mix patients to check the key the browser
            // sends.
            if (r[0].AsInteger() != w.IntOf("RuchOddzialuPacjentArchiwalny"))
                continue;
            wykaz_.Append();
            for (int i = 0; i < 5; ++i)
                wykaz_.Fields(i).SetValue(r[static_cast<std::size_t>(i)]);
            wykaz_.Post();
        }
    }

private:
    std::vector<std::vector<Variant>> wiersze_;
    TQelClientDataSet wykaz_, memo_;
};

// Common ground of the tests: stay 100 is in unit 10 from 1 January, 200 in unit 20 from 1
// February, 300 in unit 30 from 1 March, and all three belong to patient 1. Tests add visits with
// Wizyta and history entries with Wpis, then call Otworz, which loads the lists from the database.
class HistoriaPacjenta : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        // The base class goes first, since the lines below use system_ and run SQL.
        RegisterDatabaseTest::SetUp();
        SetDmSystem(system_.get());
        // This setting is static and outlives a form, so a test that left it on would hide the
        // other units' visits in the next test.
        TfrmHistoriaPacjenta::TylkoBiezacyDozodor() = false;
        Zalaczniki::Otwarcia() = 0;
        // The visit tests tell the units apart by TYPODDZIALU: unit 20 is the one with 'R', for
        // which the rehabilitation page is expected.
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (10, 'Poradnia ogólna', 'P')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, TYPODDZIALU) VALUES (20, 'Rehabilitacja', 'P', 'R')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, TYPODDZIALU) VALUES (30, 'Oddział wewnętrzny', 'O', 'S')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, ADRMIEJSCOWOSC) VALUES (1, 'Kowalski', 'Jan', 'Lublin')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (2, 'Nowak', 'Anna')");
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (5, 'Lis', 'Ewa')");
        // The two procedures differ in TYP, G against B, which lets a test narrow the list by kind
        // and see one entry drop out.
        Exec("INSERT INTO PROCEDURY (KLUCZ, TYP, NAZWA, MKPM) VALUES (7, 'G', 'USG jamy brzusznej', '88.76')");
        Exec("INSERT INTO PROCEDURY (KLUCZ, TYP, NAZWA, MKPM) VALUES (8, 'B', 'Badanie ogólne', '89.00')");
        // Three stays of patient 1 (one in each unit), one of patient 2.
        for (int pobyt : {100, 200, 300})
            Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, ZGL_ZAKLAD, ZGL_DATA, RODZAJ) VALUES (?, 1, ?, ?, 'A')",
                 {Variant(pobyt), Variant(pobyt / 10), Variant::FromDateTime(Day(2024, pobyt / 100, 1))});
        Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, ZGL_ZAKLAD, ZGL_DATA, RODZAJ) VALUES (900, 2, 10, ?, 'A')",
             {Variant::FromDateTime(Day(2024, 1, 1))});
        KontekstWizyty k;
        // The session gets a pointer to the fixture's own formats_, so that member has to outlive
        // office_. TearDown releases office_ while formats_ still exists.
        k.Formats = &formats_;
        office_ = std::make_unique<TobjPrzychodni>(*system_, k);
        // Unit 10 is the session's current unit. It is the one whose visits remain when the list
        // is limited to the current office.
        office_->SetZaklad(10);
        office_->SetPacjent(1);
        office_->dmPacjenci().SetKluczPacjenta(1);
        // The browser asks for the attachments form by this name, so registering the factory puts
        // the recording form in its place.
        RegisterFormFactory("TfrmZalacznikiRozne", [] { return new FormaZalacznikow(); });
    }
    void TearDown() override
    {
        UnregisterFormFactory("TfrmZalacznikiRozne");
        // The form was given office_ as a plain pointer, so it is deleted before the session is
        // released. Deleting is harmless when a test opened no form, because the QPointer then
        // holds null.
        delete form_.data();
        office_.reset();
        // The ward factory is global. Without this, the ward rows of one test would show up in the
        // next.
        NowyRuchOddzialowyPacjenta() = poprzednieOddzialy_;
        SetDmSystem(nullptr);
    }
    // Adds a visit whose NUMER equals its key and whose DANE text carries that key, so a test can
    // tell from the diagnosis which visit the memo record was loaded for. Leaving out badanie
    // stores NULL, meaning that the visit names no examination.
    void Wizyta(std::int64_t id, std::int64_t pobyt, std::int64_t zaklad, TDateTime data, Variant badanie = {},
                const char* informacja = "N", std::int64_t pacjent = 1)
    {
        Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, WIZYTA, PACJENT, ZAKLAD, ROK, NUMER, PRZ_DATA, PRZ_OSOBA, "
             "BADANIE, INFORMACJADLAKIERUJACEGO, DANE) VALUES (?, ?, 1, ?, ?, 2024, ?, ?, 5, ?, ?, ?)",
             {Variant(id), Variant(pobyt), Variant(pacjent), Variant(zaklad), Variant(id), Variant::FromDateTime(data),
              badanie, Variant(std::string(informacja)),
              Variant("[Inne.Rozpoznanie]\r\nRozpoznanie wizyty " + std::to_string(id) + "\r\n")});
    }
    // Adds a history entry. An empty procedura makes it an examination rather than a listed
    // procedure, grafika is the key of its file set and zlecenie the key of the order behind it;
    // both are NULL when left out.
    void Wpis(std::int64_t klucz, std::int64_t pobyt, std::int64_t zaklad, Variant procedura, const char* typ,
              const char* rodzaj, TDateTime data, Variant grafika = {}, Variant zlecenie = {}, std::int64_t pacjent = 1)
    {
        Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, OSOBA, PROCEDURA, TYP, RODZAJ, DATA, "
             "GRAFIKA, ZLECENIE, ILOSC) VALUES (?, ?, ?, 1, ?, 5, ?, ?, ?, ?, ?, ?, 1)",
             {Variant(klucz), Variant(pacjent), Variant(pobyt), Variant(zaklad), procedura, Variant(std::string(typ)),
              Variant(std::string(rodzaj)), Variant::FromDateTime(data), grafika, zlecenie});
    }
    // Opens a fresh browser over the current database contents and returns while it is still open.
    // The previous form is deleted first, so a reference from an earlier call must not be used
    // afterwards.
    TfrmHistoriaPacjenta& Otworz(Args args = {})
    {
        delete form_.data();
        form_ = new TfrmHistoriaPacjenta();
        // Set between construction and ExecuteForm, so the form already knows about the documents
        // database when it starts up.
        form_->PolaczonaBazaDokumentow = bazaDokumentow_;
        FormOptions o;
        o.paramObject = office_.get();
        o.args = std::move(args);
        o.floating = true;
        ExecuteForm(form_, o);
        return *form_;
    }
    // Makes the browser build its ward list from these rows. The lambda holds its own copy, so
    // each object it creates starts from the same rows, and TearDown restores the factory that was
    // there before.
    void Oddzialy(std::vector<std::vector<Variant>> wiersze)
    {
        NowyRuchOddzialowyPacjenta() = [wiersze] { return std::make_unique<OddzialyTestowe>(wiersze); };
    }
    // Goes through form_, so it needs an earlier Otworz and refers to the form opened last.
    TQelClientDataSet& Wizyty() { return form_->Dane().dmRuchPrzychodni().WykazRuchuPrzychodni; }
    // Key of the examination shown for the current visit; 0 means that no record is open.
    std::int64_t Badanie() { return form_->Dane().dmBadanie().KluczHistorii(); }

    TQelParamList formats_{"[Display]\r\nDateFormat=dd.mm.yyyy\r\n"};
    std::unique_ptr<TobjPrzychodni> office_;
    // A QPointer turns null when the form is destroyed, so both Otworz and TearDown can delete it
    // without tracking who did so first.
    QPointer<TfrmHistoriaPacjenta> form_;
    bool bazaDokumentow_ = true;
    // Initialised when the fixture is constructed, before a test can replace the factory, so it
    // holds the value to restore.
    ZrodloRuchuOddzialowegoPacjenta poprzednieOddzialy_ = NowyRuchOddzialowyPacjenta();
};

TEST_F(HistoriaPacjenta, ListsThePatientsWholeHistoryEachOnItsLastRow)
{
    Wizyta(1, 100, 10, Day(2024, 1, 5, 9));
    Wizyta(2, 200, 20, Day(2024, 2, 5, 9));
    Wizyta(3, 900, 10, Day(2024, 1, 6, 9), {}, "N", 2);   // another patient
    Wpis(50, 100, 10, Variant(7), "G", "B", Day(2024, 1, 5, 10));
    Wpis(51, 200, 20, Variant(8), "B", "B", Day(2024, 2, 5, 10));
    Wpis(52, 100, 10, {}, "B", "B", Day(2024, 1, 5, 11));   // no procedure: an examination, not listed
    TfrmHistoriaPacjenta& f = Otworz();
    DaneHistoriiPacjenta& d = f.Dane();
    // No arguments were passed, so the form keeps its default title.
    EXPECT_EQ(f.windowTitle().toStdString(), "Historia pacjenta");
    EXPECT_NE(f.lblPacjent->text().toStdString().find("Kowalski"), std::string::npos);
    EXPECT_EQ(Klucze(d.dmPobyty().WykazPobytow, "KLUCZ"), (std::vector<std::int64_t>{100, 200, 300}));
    EXPECT_EQ(Klucze(d.dmHistoria().WykazHistorii, "KLUCZ"), (std::vector<std::int64_t>{50, 51}));
    EXPECT_EQ(Klucze(Wizyty(), "ID_NFZ"), (std::vector<std::int64_t>{1, 2}));
    EXPECT_EQ(d.dmHistoria().WykazHistorii.FieldByName("KLUCZ").AsInteger(), 51) << "on the last row";
    EXPECT_EQ(Wizyty().FieldByName("ID_NFZ").AsInteger(), 2) << "on the last row";
    EXPECT_EQ(f.pcHistoria->currentWidget(), f.tsWizyty);
    // The visit's memo record follows the current visit.
    EXPECT_EQ(d.WizytaMemo.FieldByName("Rozpoznanie").AsString(), "Rozpoznanie wizyty 2");
    Wizyty().First();
    EXPECT_EQ(d.WizytaMemo.FieldByName("Rozpoznanie").AsString(), "Rozpoznanie wizyty 1");

    // The procedure kind narrows the procedures and only them.
    f.cbRodzaj->setCurrentIndex(f.cbRodzaj->findText(QStringLiteral("Badanie diagnostyczne")));
    // The chosen text is turned into the type code G. Entry 50 has that type and stays, while
    // entry 51 has type B and goes.
    EXPECT_EQ(d.Warunki.TextOf("WarunkiHistorii"), "G");
    EXPECT_EQ(Klucze(d.dmHistoria().WykazHistorii, "KLUCZ"), (std::vector<std::int64_t>{50}));
    EXPECT_EQ(Klucze(Wizyty(), "ID_NFZ"), (std::vector<std::int64_t>{1, 2}));
}

TEST_F(HistoriaPacjenta, TheStaysListFollowsTheLeadingList)
{
    Wizyta(1, 100, 10, Day(2024, 1, 5, 9));
    Wizyta(2, 200, 20, Day(2024, 2, 5, 9));
    Wpis(50, 300, 30, Variant(7), "G", "B", Day(2024, 3, 5, 10));
    Wpis(51, 100, 10, Variant(7), "G", "B", Day(2024, 3, 6, 10));
    TfrmHistoriaPacjenta& f = Otworz();
    TQelClientDataSet& pobyty = f.Dane().dmPobyty().WykazPobytow;
    // The number names the list that moves the stays: 2 stands for the visits and 1 for the
    // procedures, as the page change below shows. The form opens on the last visit, number 2,
    // hence stay 200.
    EXPECT_EQ(f.ListaProwadzaca(), 2);
    EXPECT_EQ(pobyty.FieldByName("KLUCZ").AsInteger(), 200);
    Wizyty().First();
    EXPECT_EQ(pobyty.FieldByName("KLUCZ").AsInteger(), 100);
    EXPECT_EQ(f.edOpisPobytu->text().toStdString(), pobyty.FieldByName("OpisPobytu").AsString());
    // The procedures page leads now: its current row (the last) moves the stays.
    f.pcHistoria->setCurrentWidget(f.tsProcedury);
    EXPECT_EQ(f.ListaProwadzaca(), 1);
    // Procedures are ordered by date, so entry 51 of 6 March is the last row and points to stay
    // 100. The first row is entry 50 of 5 March, which moves the stays to 300.
    EXPECT_EQ(pobyty.FieldByName("KLUCZ").AsInteger(), 100);
    f.Dane().dmHistoria().WykazHistorii.First();
    EXPECT_EQ(pobyty.FieldByName("KLUCZ").AsInteger(), 300);
    // A visit moved while it does not lead leaves the stays alone.
    Wizyty().Last();
    // The last visit belongs to stay 200. The stays list would be there if the visits still led,
    // so 300 shows that the move was ignored.
    EXPECT_EQ(pobyty.FieldByName("KLUCZ").AsInteger(), 300);
}

// A non-zero BADANIE is taken as the record's key. Otherwise the record is searched for by the
// visit's stay and unit, without a procedure and of kind B.
TEST_F(HistoriaPacjenta, ExaminationRecordByTheVisitsKeyOrFoundByTheQuery)
{
    struct Przypadek {
        const char* opis;
        Variant badanie;          // the visit's BADANIE
        std::int64_t oczekiwany;  // the record opened
    };
    // Decoys of the query: with a procedure, of kind "L", of another unit.
    Wpis(60, 100, 10, Variant(8), "B", "B", Day(2024, 1, 5, 10));
    Wpis(61, 100, 10, {}, "B", "L", Day(2024, 1, 5, 10));
    Wpis(62, 100, 20, {}, "B", "B", Day(2024, 1, 5, 10));
    Wpis(63, 100, 10, {}, "B", "B", Day(2024, 1, 5, 10));   // the visit's examination
    Wpis(64, 200, 20, {}, "B", "B", Day(2024, 2, 5, 10));   // another stay's
    // Record 64 belongs to another stay, so the first case shows that a key given by the visit
    // wins over the search, which would find 63. Zero and NULL both count as no key.
    const std::vector<Przypadek> przypadki = {
        {"BADANIE names the record", Variant(64), 64},
        {"BADANIE 0: the query", Variant(0), 63},
        {"BADANIE empty: the query", Variant(), 63},
    };
    std::int64_t id = 1;
    for (const Przypadek& p : przypadki) {
        // Visits are cleared between cases so that the new one is the sole row and therefore the
        // current one when the form opens.
        Exec("DELETE FROM RUCHPRZYCHODNI");
        Wizyta(id, 100, 10, Day(2024, 1, 5, 9), p.badanie);
        Otworz();
        EXPECT_EQ(Badanie(), p.oczekiwany) << p.opis;
        ++id;
    }
    // No record of its own and none found: the record is closed.
    Exec("DELETE FROM RUCHPRZYCHODNI");
    // Stay 300 has no history entries in this test, so the search comes back empty.
    Wizyta(9, 300, 30, Day(2024, 3, 5, 9));
    Otworz();
    EXPECT_EQ(Badanie(), 0);
    EXPECT_FALSE(form_->Dane().dmBadanie().Historia.Active());
    // QTabWidget counts hidden tabs too, so 4 means that no page was added for the record, not
    // merely that such pages are hidden.
    EXPECT_EQ(form_->pcWizyta->count(), 4) << "no structured pages";
}

TEST_F(HistoriaPacjenta, RehabilitationPageOnlyForARehabilitationUnitReferringPageWhenTicked)
{
    struct Przypadek {
        std::int64_t pobyt, zaklad;
        const char* informacja;
        bool rehabilitacja, dlaKierujacego;
    };
    // The two conditions are crossed to show that they are independent: the unit decides the first
    // page and the visit's INFORMACJADLAKIERUJACEGO, 'T' or 'N', decides the second.
    const std::vector<Przypadek> przypadki = {
        {100, 10, "N", false, false},
        {200, 20, "N", true, false},
        {100, 10, "T", false, true},
        {200, 20, "T", true, true},
    };
    std::int64_t id = 1;
    for (const Przypadek& p : przypadki) {
        Exec("DELETE FROM RUCHPRZYCHODNI");
        Wizyta(id, p.pobyt, p.zaklad, Day(2024, 1, 5, 9), {}, p.informacja);
        TfrmHistoriaPacjenta& f = Otworz();
        EXPECT_EQ(Widoczna(f.pcWizyta, f.tsRehabilitacja), p.rehabilitacja) << id;
        EXPECT_EQ(Widoczna(f.pcWizyta, f.tsDlaKierujacego), p.dlaKierujacego) << id;
        ++id;
    }
    // Stepping from one visit to another follows the visit.
    Exec("DELETE FROM RUCHPRZYCHODNI");
    Wizyta(1, 100, 10, Day(2024, 1, 5, 9));
    Wizyta(2, 200, 20, Day(2024, 2, 5, 9));
    TfrmHistoriaPacjenta& f = Otworz();
    // The form opens on the last visit, in unit 20, so the page shows at first. Moving to the
    // visit in unit 10 has to hide it again without reopening the form.
    EXPECT_TRUE(Widoczna(f.pcWizyta, f.tsRehabilitacja));
    Wizyty().First();
    EXPECT_FALSE(Widoczna(f.pcWizyta, f.tsRehabilitacja));
}

TEST_F(HistoriaPacjenta, CareCardVariantListsOnlyWhatCarriedOutTheCard)
{
    Wizyta(1, 100, 10, Day(2024, 1, 5, 9));
    Wizyta(2, 200, 20, Day(2024, 2, 5, 9));
    // Visit 3 has the same number as the WYKONANIE of the laboratory item below. It must stay out
    // of the card's list, because for that item the number is not the key of a visit.
    Wizyta(3, 300, 30, Day(2024, 3, 5, 9));
    Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, ZGL_ZAKLAD, ZGL_DATA, RODZAJ) VALUES (400, 1, 10, ?, 'A')",
         {Variant::FromDateTime(Day(2024, 1, 8))});
    // This visit is in the same unit as visit 1 but in a different stay, so sharing the unit with
    // a carried-out item is not enough to be listed.
    Wizyta(4, 400, 10, Day(2024, 1, 8, 9));
    Wpis(50, 100, 10, Variant(7), "G", "B", Day(2024, 1, 5, 10));                      // of visit 1
    Wpis(51, 200, 20, Variant(7), "G", "B", Day(2024, 2, 5, 10), {}, Variant(800));    // the booked order
    Wpis(52, 300, 30, Variant(7), "G", "B", Day(2024, 3, 5, 10));                      // of a laboratory stay
    Wpis(53, 300, 30, Variant(7), "G", "B", Day(2024, 3, 5, 11), {}, Variant(0));      // no order at all
    Exec("INSERT INTO KARTA_PACJENTA (KLUCZ, PACJENT, TYP, DATA_OD) VALUES (9, 1, 'D', ?)",
         {Variant::FromDateTime(Day(2024, 1, 1))});
    // Carried out by visit 1; booked as order 800, not yet carried out; a
    // laboratory item whose WYKONANIE is the stay 3 of its result; an item
    // neither booked nor carried out.
    Exec("INSERT INTO SKLADNIKI_KARTYPAC (KARTA, TYP, DOTYCZY, WYKONANIE, ZLECENIE) VALUES (9, 'DB', 1001, 1, NULL)");
    Exec("INSERT INTO SKLADNIKI_KARTYPAC (KARTA, TYP, DOTYCZY, WYKONANIE, ZLECENIE) VALUES (9, 'DG', 1002, 0, 800)");
    Exec("INSERT INTO SKLADNIKI_KARTYPAC (KARTA, TYP, DOTYCZY, WYKONANIE, ZLECENIE) VALUES (9, 'DL', 1003, 3, 0)");
    Exec("INSERT INTO SKLADNIKI_KARTYPAC (KARTA, TYP, DOTYCZY, WYKONANIE, ZLECENIE) VALUES (9, 'DA', 1004, 0, 0)");
    // The first argument is the key of the card and the second is the window title.
    TfrmHistoriaPacjenta& f = Otworz({Arg(9), Arg(std::string("Karta opieki (01.01.2024)"))});
    EXPECT_EQ(f.windowTitle().toStdString(), "Karta opieki (01.01.2024)");
    EXPECT_EQ(f.Dane().Warunki.IntOf("KartaPacjenta"), 9);
    EXPECT_EQ(Klucze(Wizyty(), "ID_NFZ"), (std::vector<std::int64_t>{1}));
    // Entry 50 comes in through visit 1, with which it shares stay 100, and entry 51 through order
    // 800. Entry 53 has order 0, as two of the items do, yet is left out: zero means no order and
    // must not be matched with another zero.
    EXPECT_EQ(Klucze(f.Dane().dmHistoria().WykazHistorii, "KLUCZ"), (std::vector<std::int64_t>{50, 51}));
    // Without the card: everything.
    Otworz();
    // Visits are ordered by date, not by key: visit 4 of 8 January comes between visit 1 of 5
    // January and visit 2 of 5 February.
    EXPECT_EQ(Klucze(Wizyty(), "ID_NFZ"), (std::vector<std::int64_t>{1, 4, 2, 3}));
    EXPECT_EQ(Klucze(form_->Dane().dmHistoria().WykazHistorii, "KLUCZ"), (std::vector<std::int64_t>{50, 51, 52, 53}));
}

TEST_F(HistoriaPacjenta, AttachmentsOnlyWithAFileSetAndOpenedReadOnly)
{
    // The visit names entry 70 as its examination, so the visits page should offer that entry's
    // file set, 555.
    Wizyta(1, 100, 10, Day(2024, 1, 5, 9), Variant(70));
    Wpis(70, 100, 10, {}, "B", "B", Day(2024, 1, 5, 9), Variant(555));   // the visit's examination
    Wpis(50, 100, 10, Variant(7), "G", "B", Day(2024, 1, 5, 10), Variant(444));
    Wpis(51, 100, 10, Variant(7), "G", "B", Day(2024, 1, 5, 11));
    TfrmHistoriaPacjenta& f = Otworz();
    // isHidden tells whether the button itself was hidden, whatever the state of its parents,
    // which suits a check on a form in a test run.
    EXPECT_FALSE(f.btnZalaczniki->isHidden());
    // Visits page: the examination's files, argument 2 false.
    EXPECT_TRUE(f.actZalaczniki->isEnabled());
    f.btnZalaczniki->click();
    ASSERT_EQ(Zalaczniki::Otwarcia(), 1);
    // The visits page passes three arguments: the file set, the key of the history entry, and
    // false. The procedures page further down passes just the first two.
    ASSERT_EQ(Zalaczniki::Ostatnie().size(), 3u);
    EXPECT_EQ(ArgAsInteger(Zalaczniki::Ostatnie(), 0), 555);
    EXPECT_EQ(ArgAsInteger(Zalaczniki::Ostatnie(), 1), 70);
    EXPECT_FALSE(ArgAsBoolean(Zalaczniki::Ostatnie(), 2));
    // Procedures page: the last procedure has none.
    f.pcHistoria->setCurrentWidget(f.tsProcedury);
    // Entry 51, an hour later than entry 50, is the current row and has a NULL GRAFIKA. Stepping
    // back to entry 50 with file set 444 has to enable the action again.
    EXPECT_FALSE(f.actZalaczniki->isEnabled());
    f.Dane().dmHistoria().WykazHistorii.First();
    EXPECT_TRUE(f.actZalaczniki->isEnabled());
    f.btnZalaczniki->click();
    ASSERT_EQ(Zalaczniki::Otwarcia(), 2);
    EXPECT_EQ(Zalaczniki::Ostatnie().size(), 2u);
    EXPECT_EQ(ArgAsInteger(Zalaczniki::Ostatnie(), 0), 444);
    EXPECT_EQ(ArgAsInteger(Zalaczniki::Ostatnie(), 1), 50);
    // The browser wrote nothing back.
    EXPECT_EQ(Value("SELECT GRAFIKA FROM HISTORIA WHERE KLUCZ = 50").AsInteger(), 444);
    EXPECT_EQ(Value("SELECT GRAFIKA FROM HISTORIA WHERE KLUCZ = 70").AsInteger(), 555);
    // The wards page: nothing to open.
    f.pcHistoria->setCurrentWidget(f.tsOddzialy);
    EXPECT_FALSE(f.actZalaczniki->isEnabled());
    // Without the documents database the button is not offered.
    bazaDokumentow_ = false;
    // Otworz reads bazaDokumentow_, so the flag is changed before the call. The check uses the
    // returned form because f was deleted by it.
    EXPECT_TRUE(Otworz().btnZalaczniki->isHidden());
}

TEST_F(HistoriaPacjenta, WardsPageShowsTheStandInTextTheOtherListsStayOpen)
{
    Wizyta(1, 100, 10, Day(2024, 1, 5, 9));
    TfrmHistoriaPacjenta& f = Otworz();
    // This test installs no ward factory, so the default one is in use and the page shows a notice
    // in place of the grid.
    EXPECT_EQ(f.lblOddzialy->text().toStdString(), TekstFunkcjiNiedostepnej("Pobyty na oddziałach szpitalnych"));
    EXPECT_FALSE(f.lblOddzialy->isHidden());
    EXPECT_TRUE(f.gOddzialy->isHidden());
    EXPECT_EQ(Klucze(Wizyty(), "ID_NFZ"), (std::vector<std::int64_t>{1}));
    EXPECT_EQ(f.Dane().dmBadanieOddzialu().KluczHistorii(), 0);
}

TEST_F(HistoriaPacjenta, WardStaysOfTheHospitalModuleWithTheirExaminationAndStay)
{
    // The third row belongs to patient 2 and should be filtered out by the patient key the browser
    // sends.
    Oddzialy({{Variant(1), Variant(300), Variant(1), Variant(30), Variant(std::string("Oddział wewnętrzny"))},
              {Variant(1), Variant(200), Variant(1), Variant(30), Variant(std::string("Oddział wewnętrzny"))},
              {Variant(2), Variant(900), Variant(1), Variant(30), Variant(std::string("Oddział wewnętrzny"))}});
    // The examination is looked up with the stay and unit of the ward row, here 300 and 30. The
    // ward row of stay 200 finds none, since entry 81 has a procedure.
    Wpis(80, 300, 30, {}, "B", "B", Day(2024, 3, 5, 9));
    Wpis(81, 200, 30, Variant(8), "B", "B", Day(2024, 2, 5, 9));   // a procedure, not the examination
    TfrmHistoriaPacjenta& f = Otworz();
    TQelClientDataSet& w = f.Dane().dmRuchSzpitalny().WykazRuchuOddzialowego();
    EXPECT_TRUE(f.lblOddzialy->isHidden());
    EXPECT_EQ(Klucze(w, "POBYT"), (std::vector<std::int64_t>{300, 200}));
    EXPECT_EQ(w.FieldByName("POBYT").AsInteger(), 200) << "on the last row";
    EXPECT_EQ(f.Dane().dmBadanieOddzialu().KluczHistorii(), 0) << "always by the query: none of kind B without procedure";
    // The ward list starts to move the stays once its page is selected, so the page is changed
    // before the stay is checked.
    f.pcHistoria->setCurrentWidget(f.tsOddzialy);
    EXPECT_EQ(f.Dane().dmPobyty().WykazPobytow.FieldByName("KLUCZ").AsInteger(), 200);
    w.First();
    EXPECT_EQ(f.Dane().dmBadanieOddzialu().KluczHistorii(), 80);
    EXPECT_EQ(f.Dane().dmPobyty().WykazPobytow.FieldByName("KLUCZ").AsInteger(), 300);
}

TEST_F(HistoriaPacjenta, OnlyTheCurrentOfficeRememberedForTheNextOpening)
{
    Wizyta(1, 100, 10, Day(2024, 1, 5, 9));
    Wizyta(2, 200, 20, Day(2024, 2, 5, 9));
    TfrmHistoriaPacjenta& f = Otworz();
    EXPECT_FALSE(f.cbTylkoBiezacego->isHidden()) << "an office's session object";
    EXPECT_FALSE(f.cbTylkoBiezacego->isChecked());
    // Added after the form loaded its lists. If ticking the box reopened the procedures as well,
    // the check below would find a row or a filtered query instead of the list as it was loaded.
    Wpis(50, 200, 20, Variant(7), "G", "B", Day(2024, 2, 5, 10));
    f.cbTylkoBiezacego->setChecked(true);
    EXPECT_EQ(Klucze(Wizyty(), "ID_NFZ"), (std::vector<std::int64_t>{1}));
    EXPECT_TRUE(Klucze(f.Dane().dmHistoria().WykazHistorii, "KLUCZ").empty()) << "only the visits are reopened";
    // A second form starts with the box ticked because the choice is kept in a static setting. The
    // first form no longer exists from here on, so f must not be used.
    TfrmHistoriaPacjenta& g = Otworz();
    EXPECT_TRUE(g.cbTylkoBiezacego->isChecked());
    EXPECT_EQ(Klucze(Wizyty(), "ID_NFZ"), (std::vector<std::int64_t>{1}));
    g.cbTylkoBiezacego->setChecked(false);
    EXPECT_EQ(Klucze(Wizyty(), "ID_NFZ"), (std::vector<std::int64_t>{1, 2}));
    // Clearing the box also clears the remembered setting, so the choice is stored on each of
    // these two changes and not just when it is ticked.
    EXPECT_FALSE(TfrmHistoriaPacjenta::TylkoBiezacyDozodor());
    // Runs when the environment variable is set, to save a picture of the form. The diagnosis
    // fields are filled first and the form is reopened to load them.
    if (std::getenv("QEL_SCREENSHOT_DIR")) {
        Exec("UPDATE RUCHPRZYCHODNI SET CHOROBAZAS1 = 'J06.9', CHOROBAWSP1 = 'I10', TYPWIZYTY = 'K'");
        TfrmHistoriaPacjenta& s = Otworz();
        s.pcWizyta->setCurrentIndex(0);
        s.resize(1000, 760);
        EXPECT_TRUE(qeltest::SaveScreenshot(&s, "frmHistoriaPacjenta.png"));
    }
}

} // namespace
