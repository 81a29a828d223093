// The patient's care cards on a database made by the updater's scripts,
// opened as the visit opens them (kind "B", the clinic visit controller):
// actions made from the card's definition on its first save, planned dates
// moved with the start, the delete guards, booking a date with a stand-in
// duty roster and order windows, detaching the order, the printout with the
// visit that carried out each action, the previous-visit memo and pictures.
#include "fKartaPacjenta.h"

#include "KartaPacjentaRezerwacja.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelErrors.h"
#include "QelForms.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "QelUserInteraction.h"
#include "dGrafiki.h"
#include "dHistoria.h"
#include "dKartaPacjenta.h"
#include "dPacjenci.h"
#include "dSystem.h"
#include "dZlecenia.h"
#include "fPoprzedniPobytMemo.h"
#include "oVovarevared.h"
#include "prnKartaPacjenta.h"
#include "support/QtTestApp.h"
#include "support/RegisterDatabaseTest.h"
#include "support/TestFormEnvironment.h"
#include "support/WorkRunner.h"

#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>

using namespace qel;

namespace {

TDateTime D(int y, int m, int d) { return EncodeDate(y, m, d); }
Variant V(TDateTime t) { return Variant::FromDateTime(t); }
TDateTime Dzis() { return DateOf(Today()); }

// The visit controller whose check before editing may refuse.
class Sesja : public TobjPrzychodni {
public:
    using TobjPrzychodni::TobjPrzychodni;
    // Counts the check before deciding, so a refused check is counted too. The refusal is an
    // exception, which stops the caller before the base controller does its part.
    void AkcjaBeforeEdit(std::int64_t p, std::int64_t s, std::int64_t w, bool nfz, bool pytanie, int pe, bool bp,
                         bool ap, bool r, const std::string& t, bool dp) override
    {
        ++sprawdzenia;
        if (odmowa)
            throw Error("Dane wizyty zostały wysłane do NFZ");
        TobjPrzychodni::AkcjaBeforeEdit(p, s, w, nfz, pytanie, pe, bp, ap, r, t, dp);
    }
    // Set after Open by the tests that need a refusal, so that opening the visit itself is not
    // disturbed.
    bool odmowa = false;
    int sprawdzenia = 0;
};

// The duty roster: the days that have a free place.
class Dyzury : public ZrodloDyzurowKarty {
public:
    // Returned in the order given, so the tests list the days ascending to make the first match
    // the earliest one.
    std::vector<TDateTime> wolne;
    bool wykaz = true;
    std::vector<TDateTime> szukanoOd;
    std::int64_t zaklad = 0;
    bool bezBlokad = false;
    TDateTime wykazOd = 0, wykazDo = 0;
    // Notes the start day and filter of each search, then returns the first listed day not before
    // od. With places at today + 1 and today + 7 and a search from today + 5, the answer is today
    // + 7. With no match it returns 0, which stands for no day.
    TDateTime PierwszaWolna(const TQelOpenDataObject& f, TDateTime od) override
    {
        szukanoOd.push_back(od);
        zaklad = f.IntOf("ZakladGrafiku");
        bezBlokad = f.BoolOf("BezNieobecnosciBlokad");
        for (TDateTime d : wolne)
            if (d >= od)
                return d;
        return 0;
    }
    // Keeps the period asked for, so a test can check the range. The duty gets the unit remembered
    // by PierwszaWolna, so that search has to come first; otherwise its unit is 0. A null result
    // plays a roster without duties.
    std::unique_ptr<TDyzurLekPiel> PierwszyDyzur(const TQelOpenDataObject& f) override
    {
        wykazOd = f.DateTimeOf("PoczTygodniaGrafiku");
        wykazDo = f.DateTimeOf("KonTygodniaGrafiku");
        if (!wykaz)
            return nullptr;
        auto d = std::make_unique<TDyzurLekPiel>();
        // An arbitrary key that a test looks for again in the booking window, to prove that this
        // very duty was passed on.
        d->klucz = 4400;
        d->zaklad = zaklad;
        return d;
    }
};

// The orders subsystem's windows.
class Okna : public OknaZlecenKarty {
public:
    // One switch for every window: true means the user confirmed, false that he cancelled.
    bool ok = true;
    // Order, unit and procedure as the booking window reports them; the action takes over all
    // three.
    RezerwacjaDyzuru wynik{7001, 12, 302};
    // The log of opened windows in call order. An empty log shows that the form stopped before any
    // window.
    std::vector<std::string> wywolania;
    std::int64_t dyzur = 0, procedura = 0;
    std::string uwagi;
    std::string dane = "[LAB]\r\n601=1\r\n";
    // Records what the form passed in and fills the result only on confirmation, so after a cancel
    // the caller keeps the values it had.
    bool RezerwacjaTerminu(TobjDaneWizyty&, const TDyzurLekPiel& d, std::int64_t p, const std::string& u,
                           RezerwacjaDyzuru& w) override
    {
        wywolania.push_back("rezerwacja");
        dyzur = d.klucz;
        procedura = p;
        uwagi = u;
        if (ok)
            w = wynik;
        return ok;
    }
    // The order type is put in the log because the form must set it before it opens the window.
    bool ZleceniePrzyjecia(TobjDaneWizyty&, TdmZlecenia& z) override
    {
        wywolania.push_back("zlecenie " + z.Zlecenia.FieldByName("TYP").AsString());
        return ok;
    }
    // Writes the tests into the order only when it is confirmed and not locked. The locked view,
    // logged with an extra word, leaves the order's data as it was.
    bool DoLaboratorium(TobjDaneWizyty&, TdmZlecenia& z, std::int64_t lab, bool, bool blokada) override
    {
        wywolania.push_back("laboratorium " + std::to_string(lab) + (blokada ? " podgląd" : ""));
        if (ok && !blokada)
            z.Zlecenia.FieldByName("DANE").SetAsString(dane);
        return ok;
    }
    // Logs the incoming tests before replacing them, so the log shows what the form offered as the
    // starting choice.
    bool WyborBadan(std::int64_t lab, std::string& d) override
    {
        wywolania.push_back("wybór " + std::to_string(lab) + " " + d);
        d = dane;
        return ok;
    }
};

using Environment = qel::test::TestFormEnvironment;

class KartaPacjenta : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        SetDmSystem(system_.get());
        // Form environment and user interaction are global; the earlier ones are kept here so that
        // TearDown can restore them.
        previousEnvironment_ = SetFormEnvironment(
            std::make_shared<Environment>(std::make_shared<qel::test::WorkRunner>(db_->Db(), work_), true));
        previousInteraction_ = SetUserInteraction(answers_);
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (5, 'Lis', 'Ewa')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, DANE) VALUES (10, 'Poradnia kardiologiczna', 'P', "
             "'[Domyslne]\r\n')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (12, 'Pracownia EKG', 'D')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (13, 'Gabinet zabiegowy', 'Z')");
        Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA) VALUES (301, 'Porada kardiologiczna')");
        Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA) VALUES (302, 'EKG spoczynkowe')");
        Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA) VALUES (303, 'Zmiana opatrunku')");
        // The only link between a unit and procedure 303. An action with this procedure but no
        // unit gets unit 13 from here.
        Exec("INSERT INTO PROCEDURYZAKLADU (ZAKLAD, PROCEDURA) VALUES (13, 303)");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (1, 'Sercowy', 'Adam', '60010112345')");
        // One care-card definition (another kind of card is not offered):
        // an examination at the start, an ECG a month later, one inactive.
        Exec("INSERT INTO DEFINICJE_KART_PACJENTA (KLUCZ, NAZWA, TYP, UWAGI) VALUES (50, 'Nadciśnienie', 'P', "
             "'Kontrola co miesiąc')");
        Exec("INSERT INTO DEFINICJE_KART_PACJENTA (KLUCZ, NAZWA, TYP) VALUES (51, 'Inna', 'D')");
        // Offsets from the card's start are given in years, months and days. Zeros plan the action
        // on the start day itself; the next position has one month.
        Exec("INSERT INTO SKL_DEFINICJI_KARTYPAC (DEFINICJA, LP, ROK, MIESIAC, DZIEN, NAZWA, TYP, AKTYWNE, "
             "DOZODOR, PROCEDURA) VALUES (50, 10, 0, 0, 0, 'Badanie wstępne', 'DB', 'T', 10, 301)");
        Exec("INSERT INTO SKL_DEFINICJI_KARTYPAC (DEFINICJA, LP, ROK, MIESIAC, DZIEN, NAZWA, TYP, AKTYWNE, "
             "PROCEDURA) VALUES (50, 20, 0, 1, 0, 'EKG kontrolne', 'DG', 'T', 302)");
        // Inactive, so it must not turn into an action when the card is first saved.
        Exec("INSERT INTO SKL_DEFINICJI_KARTYPAC (DEFINICJA, LP, ROK, MIESIAC, DZIEN, NAZWA, TYP, AKTYWNE) "
             "VALUES (50, 30, 0, 2, 0, 'Wycofane', 'DA', 'N')");
    }
    // The form goes first because it works on the controller, and the controller goes before the
    // system data it was built on. Deleting a null pointer is harmless, so this also works when a
    // test fails before the form exists.
    void TearDown() override
    {
        delete form_.data();
        office_.reset();
        SetUserInteraction(previousInteraction_);
        SetFormEnvironment(previousEnvironment_);
        SetDmSystem(nullptr);
    }

    // Installs a fresh script, so earlier questions and errors are gone and LastError() starts
    // empty. The value returned by SetUserInteraction is ignored on purpose: the one to restore is
    // the one saved in SetUp.
    void Answers(std::vector<bool> answers)
    {
        answers_ = std::make_shared<ScriptedInteraction>(std::move(answers));
        SetUserInteraction(answers_);
    }

    // As the visit opens it: the visit controller, argument "B".
    void Open(const std::string& typ = "B")
    {
        KontekstWizyty k;
        k.Formats = &formats_;
        k.Variables = &variables_;
        k.GrupaUzytkownika = "L";
        office_ = std::make_unique<Sesja>(*system_, k);
        office_->SetState("DOZODORLEKARSKI");
        office_->SetZaklad(10);
        office_->SetOsoba(5);
        office_->UserKey = 5;
        office_->FieldByName("DataPrzyjecia").SetValue(V(Today()));
        office_->FieldByName("OsobaPrzyjmujaca").SetAsInteger(5);
        office_->FieldByName("Dozodor").SetAsInteger(10);
        // The controller takes ownership of the examination data, and the state is set on it
        // before it is handed over.
        auto badanie = std::make_unique<TdmHistoria>(*system_);
        badanie->Historia.QelDataSetCustomState().WriteAsBoolean("STAN", "BADANIE", true);
        office_->UstawBadanie(std::move(badanie));
        // The visit is created for patient 1 and its stay saved before the form gets the
        // controller, so the form meets a visit that already exists.
        office_->UtworzWizyteDozodoru(1, false, 0, 0, false);
        office_->ZapiszPobytDozodoru(false);
        office_->dmPacjenci().SetKluczPacjenta(1);
        form_ = new TfrmKartaPacjenta();
        form_->Dyzury = &dyzury_;
        form_->Okna = &okna_;
        FormOptions options;
        options.floating = true;
        options.unitKey = 10;
        options.args = {Arg(typ)};
        options.paramObject = office_.get();
        ExecuteForm(form_, options);
        ASSERT_FALSE(form_.isNull());
        // If the form was not installed, the last recorded error is printed as the reason.
        ASSERT_TRUE(form_->Installed()) << (answers_->errors.empty() ? "" : answers_->errors.back());
    }

    // A stored card of the definition with one action (kind, date, unit,
    // procedure, order, what carried it out); the form shows it current.
    void Card(const std::string& typ, TDateTime data, std::int64_t dozodor, std::int64_t procedura,
              std::int64_t zlecenie = 0, std::int64_t wykonanie = 0)
    {
        Exec("INSERT INTO KARTA_PACJENTA (KLUCZ, PACJENT, TYP, DEFINICJA, DATA_OD) VALUES (900, 1, 'D', 50, ?)",
             {V(Dzis())});
        Exec("INSERT INTO SKLADNIKI_KARTYPAC (KARTA, TYP, DOTYCZY, DEFINICJA, LP, DATA, NAZWA, DOZODOR, "
             "PROCEDURA, ZLECENIE, WYKONANIE, UWAGI) VALUES (900, ?, 9100, 50, 10, ?, 'Kontrola', ?, ?, ?, ?, "
             "'na czczo')",
             {Variant(typ), V(data), dozodor ? Variant(dozodor) : Variant(), procedura ? Variant(procedura) : Variant(),
              zlecenie ? Variant(zlecenie) : Variant(), wykonanie ? Variant(wykonanie) : Variant()});
    }

    // Reads the first value of any query as a whole number, so it also serves to fetch a key or a
    // unit.
    std::int64_t Count(const std::string& sql, const std::vector<Variant>& params = {})
    {
        return Value(sql, params).AsInteger();
    }
    std::string LastError() const { return answers_->errors.empty() ? std::string() : answers_->errors.back(); }
    TQelClientDataSet& Cards() { return form_->dmPacjenci()->KartaPacjenta; }
    TQelClientDataSet& Actions() { return form_->dmPacjenci()->SkladnikiKartyPac; }
    // Brings the enabled states up to date first, since they follow the current data. Qt ignores
    // trigger() on a disabled action, so without the check a test could go on although nothing had
    // run.
    void Trigger(QAction* a)
    {
        form_->UpdateFormState();
        ASSERT_TRUE(a->isEnabled()) << a->objectName().toStdString();
        a->trigger();
    }
    // The order stored in the action of card 900, with NULL read as 0, so 0 means not booked.
    std::int64_t Zlecenie() { return Count("SELECT COALESCE(ZLECENIE, 0) FROM SKLADNIKI_KARTYPAC WHERE KARTA = 900"); }

    std::shared_ptr<ScriptedInteraction> answers_ = std::make_shared<ScriptedInteraction>();
    std::shared_ptr<UserInteraction> previousInteraction_;
    std::shared_ptr<FormEnvironment> previousEnvironment_;
    TQelParamList formats_, variables_;
    std::unique_ptr<Sesja> office_;
    FormRef<TfrmKartaPacjenta> form_;
    Dyzury dyzury_;
    Okna okna_;
};

TEST_F(KartaPacjenta, FirstSaveMakesTheActionsFromTheDefinitionAndANewStartMovesThem)
{
    Open();
    EXPECT_EQ(form_->windowTitle(), QString("Karty pacjenta"));
    // Definition 51 is of another kind and must be missing from the box.
    EXPECT_EQ(form_->cbRodzaj->count(), 1) << "only care-card definitions are offered";
    EXPECT_TRUE(Cards().IsEmpty());
    Trigger(form_->actKUtworz);
    ASSERT_EQ(LastError(), "");
    EXPECT_EQ(Cards().FieldByName("DEFINICJA").AsInteger(), 50) << "the only kind is taken";
    EXPECT_EQ(Cards().FieldByName("TYP").AsString(), "D");
    EXPECT_TRUE(form_->GetFormState("NOWAKARTA"));
    EXPECT_TRUE(form_->cbRodzaj->isEnabled());
    EXPECT_FALSE(form_->actKUtworz->isEnabled());
    // 2026-12-07 is a Monday; a month later a Thursday.
    Cards().FieldByName("DATA_OD").SetAsDateTime(D(2026, 12, 7));
    // The save stores the card and makes its actions in one step; the test does not add any
    // itself.
    Trigger(form_->actKZapisz);
    ASSERT_EQ(LastError(), "");
    // Puts all stored actions into one text, by position, with 0 for a missing unit or procedure.
    // The first action reads 2026-12-07:10:301. The ECG, one month on, reads 2027-01-07 with unit
    // 0, because its definition names none. A third entry would mean that the inactive position
    // was used.
    const std::string planned = "SELECT LIST(NAZWA || ':' || TYP || ':' || CAST(CAST(DATA AS DATE) AS VARCHAR(10)) "
                                "|| ':' || COALESCE(DOZODOR, 0) || ':' || COALESCE(PROCEDURA, 0), '|') FROM "
                                "(SELECT * FROM SKLADNIKI_KARTYPAC ORDER BY LP)";
    EXPECT_EQ(Value(planned).AsString(), "Badanie wstępne:DB:2026-12-07:10:301|EKG kontrolne:DG:2027-01-07:0:302");
    EXPECT_EQ(Actions().RecordCount(), 2) << "the new card shows its actions";
    Actions().First();
    EXPECT_EQ(Actions().FieldByName("OpisProcedury").AsString(), "Porada kardiologiczna");

    // Saved again: no more actions; a new start moves the planned dates.
    Cards().Edit();
    // Seven days later: 7 December becomes 14 December and 7 January becomes 14 January, still
    // with two actions.
    Cards().FieldByName("DATA_OD").SetAsDateTime(D(2026, 12, 14));
    Trigger(form_->actKZapisz);
    ASSERT_EQ(LastError(), "");
    EXPECT_EQ(Value(planned).AsString(), "Badanie wstępne:DB:2026-12-14:10:301|EKG kontrolne:DG:2027-01-14:0:302");

    // A card without its kind is refused and nothing is stored.
    Trigger(form_->actKUtworz);
    // The sole kind is filled in for a new card, so it has to be cleared to reach the refusal.
    Cards().FieldByName("DEFINICJA").Clear();
    Trigger(form_->actKZapisz);
    EXPECT_EQ(LastError(), "Brak rodzaju karty");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM KARTA_PACJENTA"), 1);
    Trigger(form_->actKAnuluj);
    EXPECT_FALSE(form_->GetFormState("EDIT"));
}

TEST_F(KartaPacjenta, ACardWithBookedOrDoneActionsIsNotDeleted)
{
    // An order number alone is enough to block the deletion, even though nothing has been carried
    // out yet.
    Card("DB", Dzis(), 10, 301, 7001);
    Open();
    Answers({true});
    Trigger(form_->actKUsun);
    EXPECT_EQ(LastError(), "Do karty podłączono zlecenia/wykonanie");
    EXPECT_TRUE(answers_->questions.empty()) << "refused before the question";
    EXPECT_EQ(Count("SELECT COUNT(*) FROM KARTA_PACJENTA"), 1);

    // One link becomes NULL and the other 0, and both must count as not linked. The form is not
    // installed again, so the deletion has to go by the stored values.
    Exec("UPDATE SKLADNIKI_KARTYPAC SET ZLECENIE = NULL, WYKONANIE = 0");
    Answers({false});
    Trigger(form_->actKUsun);
    EXPECT_EQ(answers_->questions, std::vector<std::string>{"Czy usunąć kartę pacjenta ?"});
    EXPECT_EQ(Count("SELECT COUNT(*) FROM KARTA_PACJENTA"), 1) << "No keeps it";
    Answers({true});
    Trigger(form_->actKUsun);
    ASSERT_EQ(LastError(), "");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM KARTA_PACJENTA"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SKLADNIKI_KARTYPAC"), 0) << "with its actions";
}

// One way of deleting an action: what it is linked to, the answers given, the questions expected
// in order, and whether the row goes.
struct DeleteCase {
    const char* name;
    std::int64_t zlecenie, wykonanie;
    std::vector<bool> answers;
    std::vector<std::string> questions;
    bool deleted;
};

// Joins the fixture with a parameter, so each case gets its own database and form.
class UsuwanieDzialania : public KartaPacjenta, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(UsuwanieDzialania, AsksOnceOrTwiceAndAnyNoKeepsTheAction)
{
    // The answers are scripted after opening so that the recorded questions belong to the deletion
    // alone.
    const DeleteCase& c = GetParam();
    Card("DB", Dzis(), 10, 301, c.zlecenie, c.wykonanie);
    Open();
    Answers(c.answers);
    Trigger(form_->actSUsun);
    ASSERT_EQ(LastError(), "");
    EXPECT_EQ(answers_->questions, c.questions);
    // There is one action at the start, so the count left is 0 or 1.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SKLADNIKI_KARTYPAC"), c.deleted ? 0 : 1);
}

const std::string kPierwsze = "Czy usunąć działanie z karty pacjenta ?";
// The texts are compared exactly, including the line break written as \n\r in that order.
const std::string kWykonane = std::string("Pozycja dotyczy zrealizowanych działań") + "\n\r" + "Czy na pewno ją usunąć ?";
const std::string kZlecone = std::string("Dla pozycji jest zaplanowana realizacja") + "\n\r" + "Czy na pewno ją usunąć ?";

// A No to the first question ends the matter, so "done_no" sees one question. When an action has
// both an order and a visit that carried it out, the second question is the one about work done,
// as in "done_yes_yes".
INSTANTIATE_TEST_SUITE_P(
    Cases, UsuwanieDzialania,
    ::testing::Values(DeleteCase{"plain_yes", 0, 0, {true}, {kPierwsze}, true},
                      DeleteCase{"plain_no", 0, 0, {false}, {kPierwsze}, false},
                      DeleteCase{"ordered_yes_yes", 7001, 0, {true, true}, {kPierwsze, kZlecone}, true},
                      DeleteCase{"ordered_yes_no", 7001, 0, {true, false}, {kPierwsze, kZlecone}, false},
                      DeleteCase{"done_yes_yes", 7001, 901, {true, true}, {kPierwsze, kWykonane}, true},
                      DeleteCase{"done_no", 0, 901, {false}, {kPierwsze}, false}),
    [](const ::testing::TestParamInfo<DeleteCase>& i) { return std::string(i.param.name); });

TEST_F(KartaPacjenta, BookingOnADutySearchesFromThePlannedDateOrTodayAndKeepsTheDialogsOrder)
{
    // Planned in five days, a free place in a week: the search starts at the
    // planned date, the duties are listed for two weeks from the free day.
    Card("DG", Dzis() + 5, 12, 302);
    // The place at today + 1 lies before the planned day, today + 5, and must be passed over in
    // favour of today + 7.
    dyzury_.wolne = {Dzis() + 1, Dzis() + 7};
    // Unit and procedure differ from the action's 12 and 302 on purpose, so the test can tell
    // whose values were stored.
    okna_.wynik = {7001, 13, 303};
    Open();
    Trigger(form_->actZlecenie);
    ASSERT_EQ(LastError(), "");
    EXPECT_EQ(dyzury_.szukanoOd, std::vector<TDateTime>{Dzis() + 5});
    EXPECT_EQ(dyzury_.zaklad, 12);
    EXPECT_TRUE(dyzury_.bezBlokad);
    EXPECT_EQ(dyzury_.wykazOd, Dzis() + 7);
    // 14 days after the free day: 7 + 14 = 21.
    EXPECT_EQ(dyzury_.wykazDo, Dzis() + 21);
    EXPECT_EQ(office_->FieldByName("TypZleceniaGrafiku").AsString(), "R");
    EXPECT_EQ(okna_.wywolania, std::vector<std::string>{"rezerwacja"});
    EXPECT_EQ(okna_.dyzur, 4400);
    // The window is opened with the action's own procedure; the other one arrives with its result.
    EXPECT_EQ(okna_.procedura, 302);
    EXPECT_EQ(okna_.uwagi, "na czczo");
    EXPECT_EQ(office_->sprawdzenia, 1) << "the visit's check before editing";
    // The order's unit and procedure replace the action's.
    EXPECT_EQ(Value("SELECT ZLECENIE || '/' || DOZODOR || '/' || PROCEDURA FROM SKLADNIKI_KARTYPAC").AsString(),
              "7001/13/303");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ZLECENIA"), 0) << "the dialog's order is its own";
    // Booked: it cannot be booked again nor its box edited.
    form_->UpdateFormState();
    EXPECT_FALSE(form_->actZlecenie->isEnabled());
    EXPECT_TRUE(form_->actDaneZlecenia->isEnabled());
    EXPECT_TRUE(form_->actWycofajZlecenie->isEnabled());
    EXPECT_FALSE(form_->edData->isEnabled()) << "a date picker is disabled while read-only";
    EXPECT_FALSE(form_->edNazwa->isReadOnly()) << "name and notes stay editable";
}

TEST_F(KartaPacjenta, AnActionPlannedInThePastIsBookedFromToday)
{
    Card("DB", Dzis() - 3, 10, 301);
    // The search begins at the later of the planned day and today: planned three days ago, it
    // starts from today and finds today + 2.
    dyzury_.wolne = {Dzis() + 2};
    Open();
    Trigger(form_->actZlecenie);
    ASSERT_EQ(LastError(), "");
    EXPECT_EQ(dyzury_.szukanoOd, std::vector<TDateTime>{Dzis()});
    EXPECT_EQ(Zlecenie(), 7001);
}

// One booking that must fail, with the state of the roster, the visit's check and the window that
// leads there, and the message expected.
struct RefusalCase {
    const char* name;
    const char* typ;
    std::int64_t dozodor, procedura;
    std::vector<TDateTime> wolne;   // days from today with a free place
    bool wykaz;                     // the duty list has a duty
    bool odmowa;                    // the visit's check refuses
    std::int64_t zlecenieDialogu;
    bool zLaboratorium;
    const char* message;
    bool dialog;                    // the booking dialog was opened
};

// Runs each refusal on a fresh database, like the deletion cases above.
class OdmowaRezerwacji : public KartaPacjenta, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(OdmowaRezerwacji, WritesNothing)
{
    const RefusalCase& c = GetParam();
    // Added before opening, because the form looks up the laboratory unit when it is installed.
    if (c.zLaboratorium)
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI) VALUES (30, 'Laboratorium', 'L', 'T')");
    Card(c.typ, Dzis() + 5, c.dozodor, c.procedura);
    // The case table holds offsets such as 6, turned into real days here, so the table does not
    // depend on the date of the run.
    for (TDateTime d : c.wolne)
        dyzury_.wolne.push_back(Dzis() + d);
    dyzury_.wykaz = c.wykaz;
    okna_.wynik.Zlecenie = c.zlecenieDialogu;
    Open();
    // Switched on after Open, so the refusal hits the booking and not the creation of the visit.
    office_->odmowa = c.odmowa;
    Trigger(form_->actZlecenie);
    EXPECT_EQ(LastError(), c.message);
    EXPECT_EQ(Zlecenie(), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ZLECENIA"), 0);
    // Both sides are truth values: the log may have entries exactly when the case expects the
    // booking window.
    EXPECT_EQ(!okna_.wywolania.empty(), c.dialog);
}

// The planned day is today + 5. A place at day 1 comes too early and is refused, while a place at
// day 6 lets the booking get as far as the duty list. An order number of 0 from a confirmed window
// counts as no order. The refusals by the visit's check expect no window, so the check has to run
// before one opens, for laboratory orders too.
INSTANTIATE_TEST_SUITE_P(
    Cases, OdmowaRezerwacji,
    ::testing::Values(
        RefusalCase{"no_unit", "DB", 0, 301, {1}, true, false, 7001, false, "Brak danych o gabinecie", false},
        RefusalCase{"no_laboratory", "DL", 0, 0, {1}, true, false, 7001, false,
                    "Brak definicji laboratorium w systemie", false},
        RefusalCase{"free_only_before_the_planned_date", "DB", 10, 301, {1}, true, false, 7001, false,
                    "Brak definicji grafików na podany termin", false},
        RefusalCase{"no_duty_listed", "DB", 10, 301, {6}, false, false, 7001, false, "Brak wolnego dyżuru", false},
        RefusalCase{"dialog_without_order", "DB", 10, 301, {6}, true, false, 0, false, "Brak zlecenia", true},
        RefusalCase{"visit_check_refuses", "DB", 10, 301, {6}, true, true, 7001, false,
                    "Dane wizyty zostały wysłane do NFZ", false},
        RefusalCase{"visit_check_refuses_laboratory", "DL", 0, 0, {}, true, true, 7001, true,
                    "Dane wizyty zostały wysłane do NFZ", false}),
    [](const ::testing::TestParamInfo<RefusalCase>& i) { return std::string(i.param.name); });

TEST_F(KartaPacjenta, WithoutAnyFreePlaceAnOrderWithoutASlotIsWritten)
{
    // The roster has no free day at all here. That differs from the refusal case with a place that
    // is merely too early: an order is still made, without a duty.
    Card("DA", Dzis() + 5, 0, 303);   // the unit comes from the procedure's units
    Open();
    Trigger(form_->actZlecenie);
    ASSERT_EQ(LastError(), "");
    EXPECT_EQ(okna_.wywolania, std::vector<std::string>{"zlecenie A"});
    ASSERT_EQ(Count("SELECT COUNT(*) FROM ZLECENIA"), 1);
    // Read from the left: type A, kind J, state D, to be done in unit 13 with procedure 303,
    // patient 1, ordered from unit 10 by person 5, with the action's notes. Unit 13 was found
    // through the procedure; 10 and 5 come from the open visit.
    EXPECT_EQ(Value("SELECT TYP || RODZAJ || STAN || '/' || WYK_ZAKLAD || '/' || PROCEDURA || '/' || PACJENT || '/' "
                    "|| ZAKLAD || '/' || ZLC_ZAKLAD || '/' || ZLC_OSOBA || '/' || UWAGI FROM ZLECENIA")
                  .AsString(),
              "AJD/13/303/1/10/10/5/na czczo");
    EXPECT_EQ(Value("SELECT NA_KIEDY FROM ZLECENIA").AsDateTime(), Dzis() + 5);
    // The new order's key must be the one kept in the action.
    EXPECT_EQ(Zlecenie(), Count("SELECT KLUCZ FROM ZLECENIA"));
    EXPECT_EQ(Count("SELECT DOZODOR FROM SKLADNIKI_KARTYPAC"), 13);

    // Cancelling the order window ends the booking with nothing written.
    Exec("UPDATE SKLADNIKI_KARTYPAC SET ZLECENIE = NULL, DOZODOR = NULL");
    Exec("DELETE FROM ZLECENIA");
    // The rows were changed directly in the database, so the form is installed again to read the
    // action as unbooked.
    form_->Install();
    okna_.ok = false;
    Trigger(form_->actZlecenie);
    EXPECT_EQ(LastError(), "");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ZLECENIA"), 0);
    EXPECT_EQ(Zlecenie(), 0);
}

TEST_F(KartaPacjenta, ALaboratoryActionBooksAnUrgentLaboratoryOrderWithItsTests)
{
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI) VALUES (30, 'Laboratorium', 'L', 'T')");
    Card("DL", Dzis() + 2, 0, 0);
    // Differs from the tests the window returns, so the check further down can tell that they were
    // replaced.
    Exec("UPDATE SKLADNIKI_KARTYPAC SET LABORATORIUM = '[LAB]\r\n600=1\r\n'");
    Open();
    // Unit 30 is found by its laboratory group together with its module mark.
    EXPECT_EQ(form_->FLaboratorium, 30);
    EXPECT_TRUE(form_->edDozodor->isHidden()) << "a laboratory test has no unit";
    Trigger(form_->actZlecenie);
    ASSERT_EQ(LastError(), "");
    EXPECT_EQ(okna_.wywolania, std::vector<std::string>{"laboratorium 30"});
    EXPECT_TRUE(dyzury_.szukanoOd.empty()) << "no duty for a laboratory order";
    // Type L, kind J, state D and urgency R, carried out by unit 30.
    EXPECT_EQ(Value("SELECT TYP || RODZAJ || STAN || PILNOSC || '/' || WYK_ZAKLAD FROM ZLECENIA").AsString(),
              "LJDR/30");
    EXPECT_EQ(Value("SELECT LABORATORIUM FROM SKLADNIKI_KARTYPAC").AsString(), okna_.dane)
        << "the order's tests come back to the action";
    EXPECT_EQ(Zlecenie(), Count("SELECT KLUCZ FROM ZLECENIA"));

    // "Dane rezerwacji" shows the laboratory order locked.
    okna_.wywolania.clear();
    Trigger(form_->actDaneZlecenia);
    ASSERT_EQ(LastError(), "");
    EXPECT_EQ(okna_.wywolania, std::vector<std::string>{"laboratorium 30 podgląd"});
}

TEST_F(KartaPacjenta, DetachingAnOrderAsksSixLinesAndKeepsTheOrder)
{
    Card("DB", Dzis(), 10, 301, 7001);
    // A real order row this time, so the test can show that detaching leaves it in place.
    Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, RODZAJ, STAN) VALUES (7001, 1, 'B', 'J', 'D')");
    Open();
    EXPECT_FALSE(form_->actZlecenie->isEnabled());
    // After a No the link must still be there; the same action is then run again with a Yes.
    Answers({false});
    Trigger(form_->actWycofajZlecenie);
    EXPECT_EQ(Zlecenie(), 7001);
    EXPECT_EQ(answers_->questions,
              std::vector<std::string>{"Czy usunąć rezerwację z opisu działania ?\n\r\n\rUWAGA\n\r\n\rZlecenie nie "
                                       "zostanie usunięte z systemu\n\ri trzeba je ewentualnie usunąć/wycofać "
                                       "oddzielnie"});
    Answers({true});
    Trigger(form_->actWycofajZlecenie);
    ASSERT_EQ(LastError(), "");
    EXPECT_EQ(Zlecenie(), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ZLECENIA"), 1) << "the order stays";
    form_->UpdateFormState();
    EXPECT_TRUE(form_->actZlecenie->isEnabled()) << "bookable again";
}

TEST_F(KartaPacjenta, ACarriedOutActionCanNeitherBeBookedNorDetachedNorEdited)
{
    // Has both an order and a visit that carried it out. The second overrides the first: even the
    // order's data and its withdrawal are closed.
    Card("DB", Dzis(), 10, 301, 7001, 901);
    Open();
    form_->UpdateFormState();
    EXPECT_TRUE(form_->GetFormState("WYKONANE"));
    for (QAction* a : std::initializer_list<QAction*>{form_->actZlecenie, form_->actDaneZlecenia,
                                                      form_->actWycofajZlecenie})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_FALSE(form_->edData->isEnabled()) << "a date picker is disabled while read-only";
    EXPECT_TRUE(form_->actWykonanie->isEnabled()) << "the doctor sees what carried it out";
}

TEST_F(KartaPacjenta, TheOrderWindowsStandInSaysSoAndNothingIsWritten)
{
    Card("DB", Dzis(), 10, 301);
    // A place today lets the search succeed, so the booking gets as far as the missing window and
    // does not stop earlier.
    dyzury_.wolne = {Dzis()};
    Open();
    // Without a window object the form falls back to its own message that the function is not
    // available yet.
    form_->Okna = nullptr;
    Trigger(form_->actZlecenie);
    EXPECT_EQ(LastError(), "Funkcja jeszcze niedostępna : Zlecenie przyjęcia do dozodoru - rezerwacja terminów");
    EXPECT_EQ(Zlecenie(), 0);
}

// Turns a PDF into searchable text with the external pdftotext tool, where "-" sends the result to
// standard output. The layout option keeps the parts of one printed line together, and
// simplified() shrinks the wide gaps to single blanks. If the tool does not finish within 20
// seconds the text is empty, so the caller's searches fail.
QString PdfText(const QString& pdf)
{
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    if (!p.waitForFinished(20000))
        return {};
    QStringList linie = QString::fromUtf8(p.readAllStandardOutput()).split('\n');
    for (QString& l : linie)
        l = l.simplified();
    return linie.join('\n');
}

TEST_F(KartaPacjenta, ThePrintoutShowsEachActionWithTheVisitThatCarriedItOut)
{
    // Skipped, not failed, on a machine without the tool.
    if (std::system("pdftotext -v > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdftotext missing";
    // 9901 is the ID_NFZ of the visit stored below, and that is how the printout finds the date,
    // unit and doctor.
    Card("DB", D(2026, 12, 7), 10, 301, 0, 9901);
    // Has no visit, so its printed line must stay without one.
    Exec("INSERT INTO SKLADNIKI_KARTYPAC (KARTA, TYP, DOTYCZY, LP, DATA, NAZWA) VALUES "
         "(900, 'DG', 9101, 20, '2027-01-07', 'EKG kontrolne')");
    Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_DATA, ZGL_ZAKLAD) VALUES (9900, 1, 'A', "
         "'2026-12-08', 10)");
    Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, WIZYTA, PACJENT, ZAKLAD, ROK, NUMER, PRZ_DATA, PRZ_OSOBA) "
         "VALUES (9901, 9900, 1, 1, 10, 2026, 1, '2026-12-08 09:30:00', 5)");
    Open();
    // The form creates the printout by class name, so the factory has to be registered before the
    // action runs. It is removed right after, before the first ASSERT can end the test and leave
    // it behind.
    RegisterFormFactory("TprnKartaPacjenta", [] { return new TprnKartaPacjenta(); });
    Trigger(form_->actDrukuj);
    UnregisterFormFactory("TprnKartaPacjenta");
    ASSERT_EQ(LastError(), "");
    auto* prn = qobject_cast<TprnKartaPacjenta*>(form_->FprnKartaPacjenta.data());
    ASSERT_NE(prn, nullptr);
    EXPECT_EQ(prn->ArgsAsString(0), "KPC");
    EXPECT_EQ(prn->ReportExtraKey(), 50) << "stored per card definition";
    form_->UpdateFormState();
    EXPECT_TRUE(form_->GetFormState("DRUKOWANIE")) << "the card is locked while printing";
    EXPECT_FALSE(form_->actDrukuj->isEnabled());
    EXPECT_FALSE(form_->actSNowy->isEnabled());

    ASSERT_TRUE(prn->SelectReport("KPC"));
    // Removes the exported file together with its directory at the end of the test.
    QTemporaryDir dir;
    const QString plik = dir.filePath("kpc.pdf");
    prn->ExportPdf(plik.toStdString());
    const QString tekst = PdfText(plik);
    EXPECT_TRUE(tekst.contains("KARTA PACJENTA")) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains("Pacjent: Sercowy Adam PESEL: 60010112345")) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains("2026-12-07 Kontrola")) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains("Wykonano: 2026-12-08 Poradnia kardiologiczna Lis Ewa")) << tekst.toStdString();
    // The second action was not carried out: its line has no visit.
    const int ekg = tekst.indexOf("2027-01-07 EKG kontrolne");
    ASSERT_GE(ekg, 0) << tekst.toStdString();
    // Searches from the second action to the end of the text. The unit's name does occur earlier,
    // in the first action's line, so the whole text cannot be used.
    EXPECT_FALSE(tekst.mid(ekg).contains("Poradnia kardiologiczna")) << tekst.toStdString();

    // The lock follows the life of the printout: once it is deleted, the next state update lets
    // the card be printed again.
    delete prn;
    form_->UpdateFormState();
    EXPECT_FALSE(form_->GetFormState("DRUKOWANIE"));
    EXPECT_TRUE(form_->actDrukuj->isEnabled());
}

TEST_F(KartaPacjenta, TheHistoryOfACardOpensTheBrowserForThatCard)
{
    Card("DB", Dzis(), 10, 301);
    Open();
    Trigger(form_->actWykonanie);
    EXPECT_EQ(LastError(), "Funkcja jeszcze niedostępna : Historia wykonanych działań")
        << "until the history browser is registered";
}

TEST_F(KartaPacjenta, ThePreviousVisitMemoShowsThePatientAndTheEarlierRecord)
{
    Open();
    // An earlier stay, 77, apart from the visit made by Open. Its key 8001 is the argument that
    // tells the memo which record to show.
    Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, DATA, TYP, RODZAJ, DANE) VALUES "
         "(8001, 1, 77, 10, 1, '2024-05-02 10:00', 'B', 'B', ?)",
         {Variant(std::string("[MEMDANE]\r\nWAGA=72\r\n"))});
    FormRef<TfrmPoprzedniPobytMemo> memo = new TfrmPoprzedniPobytMemo();
    FormOptions o;
    o.floating = true;
    o.releaseAfterClose = true;
    o.unitKey = 10;
    o.paramObject = office_.get();
    o.args = {Arg(8001)};
    ExecuteForm(memo, o);
    ASSERT_FALSE(memo.isNull());
    ASSERT_TRUE(memo->Installed()) << LastError();
    EXPECT_EQ(memo->windowTitle(), QString("Dane z poprzedniej wizyty w gabinecie"));
    EXPECT_TRUE(memo->lbPacjent->text().startsWith("Sercowy Adam")) << memo->lbPacjent->text().toStdString();
    EXPECT_EQ(memo->dmKarta().BadanieHistorii.FieldByName("DANE").AsString(), "[MEMDANE]\r\nWAGA=72\r\n");
    EXPECT_TRUE(memo->MemoEdit().ReadOnly());
    // Deleted here because the memo was given the visit controller, which TearDown destroys.
    delete memo.data();
}

TEST_F(KartaPacjenta, TheRegistrationDeskOffersItsOwnKindsAndPrintsTheListOfActions)
{
    // Marked for the registration desk. Definition 50 has no such mark, so with "R" it is not
    // offered, although the stored card uses it.
    Exec("INSERT INTO DEFINICJE_KART_PACJENTA (KLUCZ, NAZWA, TYP, WREJESTRACJI) VALUES (52, 'Rehabilitacja', "
         "'P', 'T')");
    Card("DB", Dzis(), 10, 301);
    Open("R");
    ASSERT_EQ(form_->cbRodzaj->count(), 1);
    EXPECT_EQ(form_->cbRodzaj->itemText(0), QString("Rehabilitacja"));
    EXPECT_FALSE(form_->actWykonanie->isVisible()) << "the history only in the office";
    EXPECT_TRUE(form_->findChild<QPushButton*>("btnWykonanie")->isHidden());
    RegisterFormFactory("TprnKartaPacjenta", [] { return new TprnKartaPacjenta(); });
    Trigger(form_->actDrukuj);
    UnregisterFormFactory("TprnKartaPacjenta");
    ASSERT_EQ(LastError(), "");
    auto* prn = qobject_cast<TprnKartaPacjenta*>(form_->FprnKartaPacjenta.data());
    ASSERT_NE(prn, nullptr);
    // The desk gets the list of actions, DZN, where the office gets the card itself, KPC.
    EXPECT_EQ(prn->ArgsAsString(0), "DZN");
    EXPECT_EQ(prn->GetReportType(), "DZN");
    EXPECT_EQ(prn->OfferedReports().size(), 1u);
    delete prn;
}

TEST_F(KartaPacjenta, TheUnitAndProcedureLookUpsFollowTheKindOfAction)
{
    // Needed in the second half, where the action becomes a laboratory one.
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI) VALUES (30, 'Laboratorium', 'L', 'T')");
    Card("DG", Dzis() + 5, 0, 0);
    Open();
    std::vector<std::string> grupy;
    // Replaces the unit look-up window: notes the group it was asked for and picks unit 12. The
    // noted group shows how the kind of action narrows the choice.
    form_->WyborJednostki = [&grupy](const std::string& g) {
        grupy.push_back(g);
        return std::int64_t{12};
    };
    std::vector<std::int64_t> zaklady;
    // Receives the unit whose procedures are to be offered, which must be the one picked a moment
    // before.
    form_->WyborProcedury = [&zaklady](std::int64_t z) {
        zaklady.push_back(z);
        return std::int64_t{302};
    };
    form_->UpdateFormState();
    ASSERT_TRUE(form_->edDozodor->LeftButtonVisible()) << "the box is editable";
    EXPECT_FALSE(form_->edDozodor->RightButtonVisible()) << "nothing to clear";
    // The order matters: the unit is picked first, so the procedure look-up is limited to 12.
    form_->edDozodor->LeftClick();
    form_->edProcedura->LeftClick();
    ASSERT_EQ(LastError(), "");
    EXPECT_EQ(grupy, std::vector<std::string>{"D"}) << "a diagnostic test looks among the diagnostic rooms";
    EXPECT_EQ(zaklady, std::vector<std::int64_t>{12}) << "the procedures of the chosen unit";
    EXPECT_EQ(Actions().FieldByName("DOZODOR").AsInteger(), 12);
    EXPECT_EQ(Actions().FieldByName("PROCEDURA").AsInteger(), 302);
    EXPECT_EQ(form_->edProcedura->text(), QString("EKG spoczynkowe"));
    Trigger(form_->actSZapisz);
    ASSERT_EQ(LastError(), "");
    EXPECT_EQ(Value("SELECT DOZODOR || '/' || PROCEDURA FROM SKLADNIKI_KARTYPAC").AsString(), "12/302");

    // A laboratory action chooses its tests instead; clearing drops both.
    Exec("UPDATE SKLADNIKI_KARTYPAC SET TYP = 'DL', DOZODOR = NULL, PROCEDURA = NULL");
    // Reads the action again after the direct update, now as a laboratory one with no unit or
    // procedure.
    form_->Install();
    form_->UpdateFormState();
    form_->edProcedura->LeftClick();
    ASSERT_EQ(LastError(), "");
    // The entry ends in a blank because the action had no tests yet, so the window was opened with
    // an empty choice.
    EXPECT_EQ(okna_.wywolania, std::vector<std::string>{"wybór 30 "});
    EXPECT_EQ(Actions().FieldByName("LABORATORIUM").AsString(), okna_.dane);
    form_->edProcedura->RightClick();
    EXPECT_TRUE(Actions().FieldByName("LABORATORIUM").IsNull());
    // Drops the edit begun by choosing and clearing the tests, so nothing of it is stored.
    Trigger(form_->actSAnuluj);
}

TEST_F(KartaPacjenta, Picture)
{
    Card("DG", Dzis() + 5, 12, 302);
    // Position 5 puts this action before the one at position 10 made by Card.
    Exec("INSERT INTO SKLADNIKI_KARTYPAC (KARTA, TYP, DOTYCZY, LP, DATA, NAZWA, DOZODOR, PROCEDURA) VALUES "
         "(900, 'DB', 9101, 5, ?, 'Badanie wstępne', 10, 301)",
         {V(Dzis())});
    Open();
    EXPECT_EQ(Actions().RecordCount(), 2);
    EXPECT_EQ(form_->pcStrony->tabText(form_->pcStrony->count() - 1), QString("Uwagi")) << "notes last";
    // rfind with start 0 matches at the beginning only, so this means "starts with"; the address
    // may follow.
    EXPECT_EQ(form_->edNazwImieAdres->text().toStdString().rfind("Sercowy Adam", 0), 0u);
    // The picture is taken just when a target directory is set; the checks above run in any case.
    if (std::getenv("QEL_SCREENSHOT_DIR")) {
        form_->resize(1100, 650);
        EXPECT_TRUE(qeltest::SaveScreenshot(form_.data(), "frmKartaPacjenta.png"));
    }
}

} // namespace

namespace {

// Coming back to the card reads what another window changed, unless the
// actions are being edited or one of the card's own actions runs.
TEST_F(KartaPacjenta, ActivationReadsTheCardAgainOutsideEditingAndRunningActions)
{
    Card("DB", Dzis(), 10, 301);
    Open();
    ASSERT_EQ(Actions().RecordCount(), 1);
    // Plays another window that adds an action straight to the database. The form does not notice
    // it until it reads again.
    auto dodaj = [this](int dotyczy, int lp) {
        Exec("INSERT INTO SKLADNIKI_KARTYPAC (KARTA, TYP, DOTYCZY, DEFINICJA, LP, DATA, NAZWA) "
             "VALUES (900, 'DG', ?, 50, ?, ?, 'Dodane gdzie indziej')",
             {Variant(dotyczy), Variant(lp), V(Dzis())});
    };
    dodaj(9101, 20);
    form_->Aktywacja();
    EXPECT_EQ(Actions().RecordCount(), 2);

    // While an action of the card runs (its look-up closing), nothing is read.
    dodaj(9102, 30);
    // A throwaway action in the form's own list, so that the form regards one of its actions as
    // running while the callback activates it.
    auto* probe = new TQelAction(QStringLiteral("Próba"), form_->ActionList());
    // Starts at a value no record count can have, so a callback that did not run would be noticed.
    int czytane = -1;
    probe->OnExecute = [&](TQelAction&) {
        form_->Aktywacja();
        czytane = Actions().RecordCount();
    };
    ASSERT_TRUE(probe->Execute());
    // Three actions are stored by now, but the form still shows the two it had read.
    EXPECT_EQ(czytane, 2);
    // Editing the actions: nothing is read either, the edit stays.
    Actions().Edit();
    form_->Aktywacja();
    EXPECT_EQ(Actions().State(), TDataSetState::dsEdit);
    EXPECT_EQ(Actions().RecordCount(), 2);
    Actions().Cancel();
    form_->Aktywacja();
    // With the edit cancelled, the activation finally reads the third action.
    EXPECT_EQ(Actions().RecordCount(), 3);
    // Deleted while the form and the local variables its callback refers to still exist.
    delete probe;
}

} // namespace
