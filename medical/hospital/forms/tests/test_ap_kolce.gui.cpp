// The waiting-list dialog driven offscreen over a database made by the
// updater's scripts, its exchanges through the real waiting-list module
// against the NFZ broker fake on loopback: the history of an order followed
// through its moves and by list, the patient's correction box, the address
// block, a send, a broker error, a read-back found and not found, and the
// checks that stop before anything is sent; the registration's patient form
// opening it by name.
#include "support/QtTestApp.h"

#include "QelActions.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelFieldValues.h"
#include "QelForms.h"
#include "QelProgram.h"
#include "WysylkaKolejki.h"
#include "dSystem.h"
#include "dZlecenia.h"
#include "dlgAP_KOLCE.h"
#include "fPacjenci.h"
#include "oDaneWizyty.h"
#include "rmkXML.h"
#include "sKodyMiast.h"
#include "tSeekKodTeryt.h"
#include "support/KolceFixture.h"
#include "support/TestFormEnvironment.h"
#include "support/WorkRunner.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QLineEdit>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace qel;
using namespace qel::test;

namespace {

// Drives TdlgAP_KOLCE without a user: rows are written to the test database, the dialog is
// installed over them, its actions are triggered, and the result is read from the widgets, the
// database and the open data sets. The fixture owns what the dialog works on: the visit object
// with its patient module, the scripted answers and the form environment. The order of calls
// matters: rows first, then CurrentOrder, then Otworz, because the dialog works out its send kind
// and history while it is installed. Otworz keeps the dialog in dlg_, while tests needing other
// arguments build their own and bind it to the same fixture members.
class DialogKolejek : public KolceTest {
protected:
    // The base fixture comes first because the database, the broker fake and the system module
    // used below are its members. The order and patient rows a test adds come later, in its own
    // body.
    void SetUp() override
    {
        KolceTest::SetUp();
        // The list of scripted answers is empty and the fallback is true, so each confirmation is
        // answered with yes. The same object records questions, errors and infos, which the tests
        // compare as whole lists, so one unexpected message is enough to fail them.
        interaction_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{}, true);
        SetUserInteraction(interaction_);
        SetDmSystem(system_.get());
        // SetFormEnvironment hands back the environment that was in place, and TearDown puts it
        // back. Without that, a later test would run its forms on a runner tied to this test's
        // database.
        environment_ =
            SetFormEnvironment(
            std::make_shared<TestFormEnvironment>(std::make_shared<WorkRunner>(db_->Db(), work_), true));
        // Both services answer with success by default. A test that needs another reply calls
        // AnswerService again for the same service before it triggers the send.
        fake_->AnswerService("dodHarmPac", Odpowiedz("OK", "POZ-1"));
        fake_->AnswerService("aktHarmPac", Odpowiedz("OK", "POZ-1"));
        KontekstWizyty k;
        k.Variables = &variables_;
        obj_ = std::make_unique<TobjDaneWizyty>(*system_, k);
        obj_->FRodzajObiektu = "P";
        StorePatient({});
        // StorePatient writes the row and this marks the patient as being on the central list. The
        // correction box depends on this column, so a test about the box sets it again for each
        // case.
        Exec("UPDATE PACJENCI SET W_AP_KOLCE = 'T' WHERE KLUCZ = 1");
    }
    void TearDown() override
    {
        // The dialog goes before the visit object because it holds a plain pointer to it in
        // ParamObject. The base TearDown runs last, when nothing here uses the database any more.
        dlg_.reset();
        obj_.reset();
        SetFormEnvironment(environment_);
        SetDmSystem(nullptr);
        KolceTest::TearDown();
    }
    // Builds the smallest broker reply the tests need: the status decides between success and
    // refusal, and the text carries either the list's identifier, as "POZ-1", or the message of
    // the refusal.
    static std::string Odpowiedz(const char* status, const char* text)
    {
        return std::string("<m:odp xmlns:m=\"urn:kolce:odp\"><m:message_ext status=\"") + status + "\" text=\"" +
               text + "\"/></m:odp>";
    }
    // A waiting order on the list "K", number 7, stable, not yet sent.
    static Order Czekajace(std::vector<std::pair<std::string, Variant>> inne = {})
    {
        // The defaults go in front of the caller's pairs, so a column named in both has the
        // caller's value last. With {{"W_KOLEJCE", "T"}} the list holds "K" first and "T" later,
        // and the order is stored with "T".
        inne.insert(inne.begin(), {{"STAN", Variant("D")},
                                   {"W_KOLEJCE", Variant("K")},
                                   {"ID_KOLCE", Variant()},
                                   {"ID_DILO", Variant()}});
        return Zlecenie(std::move(inne));
    }
    // Writes one history row for patient 1, dated the given day of May 2022. The sent and received
    // documents are the same in every row, so a test can tell rows apart only by key, order, type,
    // action and day. Order 0 stands for an exchange about the patient alone.
    void Historia(std::int64_t klucz, std::int64_t zlecenie, const char* typ, const char* dzialanie, int dzien)
    {
        Exec("INSERT INTO AP_KOLCE (KLUCZ, PACJENT, DATA, ZLECENIE, TYP, DZIALANIE, RODZAJ, WYSYLKA, ODPOWIEDZ) "
             "VALUES (?, 1, ?, ?, ?, ?, 1, '<a>wysłane</a>', '<b>odpowiedź</b>')",
             {Variant(klucz), Variant::FromDateTime(EncodeDate(2022, 5, dzien)), Variant(zlecenie), Variant(typ),
              Variant(dzialanie)});
    }
    // Opens the dialog in mode "Z" on the current order, in the opener's
    // order module unless told to take the visit object's.
    TdlgAP_KOLCE& Otworz(bool modulOtwierajacego = true)
    {
        // The patient is cleared and read again on each call, so changes a test has made with Exec
        // since the last opening reach the dialog.
        obj_->dmPacjenci().PacjenciWyczysc();
        obj_->dmPacjenci().PacjenciOtworz(1);
        // A second call destroys the dialog of the first one, so a reference returned earlier must
        // not be used after it. The loops below take a new reference in each round for this
        // reason.
        dlg_ = std::make_unique<TdlgAP_KOLCE>();
        // The runner, the arguments, the parameter object and the context are set before Install,
        // which reads them while it loads the data and sets up the pages.
        dlg_->ActionList()->SetTransactionRunner(CurrentFormEnvironment()->Runner());
        dlg_->SetArguments({Arg(std::string("Z"))});
        dlg_->ParamObject = obj_.get();
        // With the opener's module given, the dialog works on zlecenia_, the same data set the
        // tests inspect afterwards. With null it has to choose between the modules of the visit
        // object, which is what the test of the visit kind needs.
        dlg_->ZleceniaOtwierajacego = modulOtwierajacego ? zlecenia_.get() : nullptr;
        dlg_->KontekstKolejek = [this] {
            KolceProgramContext c;
            c.Ini = &ini_;
            c.Variables = &variables_;
            // The account is read when the dialog asks for it and not copied here, so a test can
            // blank konto_ before opening the dialog.
            c.KontoNFZ = [this] { return konto_; };
            return c;
        };
        dlg_->Install();
        return *dlg_;
    }
    // Returns the history as "action/order", in the order of the data set, for instance
    // "dodHarmPac/8". It reads the visit object's patient module, so it sees the dialog's rows
    // only when the dialog works on that module; the walk also moves the current row.
    std::vector<std::string> Dzialania()
    {
        std::vector<std::string> out;
        TQelClientDataSet& h = obj_->dmPacjenci().Ap_kolce;
        for (h.First(); !h.Eof(); h.Next())
            out.push_back(Trim(h.FieldByName("DZIALANIE").AsString()) + "/" + h.FieldByName("ZLECENIE").AsString());
        return out;
    }
    // Reads the stored column and not the open data set, so it proves that a value was written. A
    // database null becomes "<null>", which keeps "never sent" apart from an empty text.
    std::string Zlecenie_(const char* column, std::int64_t klucz = 10)
    {
        const Variant v = Value(std::string("SELECT ") + column + " FROM ZLECENIA WHERE KLUCZ = ?", {Variant(klucz)});
        return v.IsNull() ? "<null>" : v.AsString();
    }

    std::shared_ptr<FormEnvironment> environment_;
    std::unique_ptr<TobjDaneWizyty> obj_;
    std::unique_ptr<TdlgAP_KOLCE> dlg_;
};

// The links run backwards through PRZENIESIENIE: 10 points to 9 and 9 to 8. Of the five history
// rows, 1, 2 and 4 belong to this chain on the "S" list, row 3 belongs to the unrelated order 7,
// and row 5 is on the "O" list.
TEST_F(DialogKolejek, TheHistoryFollowsTheMovesAndTheChosenList)
{
    // 10 was moved from 9, which was moved from 8; 7 is another order.
    StoreOrder(8, Czekajace({{"STAN", Variant("P")}, {"W_AP_KOLCE", Variant("D")}}));
    StoreOrder(9, Czekajace({{"STAN", Variant("P")}, {"W_AP_KOLCE", Variant("D")}, {"PRZENIESIENIE", Variant(8)}}));
    StoreOrder(7, Czekajace());
    // The current order has key 10 and is not marked as sent itself, while its predecessor 9 has
    // W_AP_KOLCE "D". That is why kind 2, a change of date, is due and not a first entry.
    CurrentOrder(Czekajace({{"PRZENIESIENIE", Variant(9)}}));
    Historia(1, 8, "S", "dodHarmPac", 1);
    Historia(2, 9, "S", "aktHarmPac", 2);
    Historia(3, 7, "S", "dodHarmPac", 3);
    Historia(4, 10, "S", "aktHarmPac", 4);
    Historia(5, 8, "O", "dodHarmDilo", 5);
    TdlgAP_KOLCE& d = Otworz();
    EXPECT_EQ(d.windowTitle(), QString("Komunikacja z systemem kolejek centralnych "));
    EXPECT_EQ(d.pcStrony->tabText(d.pcStrony->indexOf(d.tsHistoria)), QString("Historia wysyłek - dla zlecenia"));
    EXPECT_EQ(Dzialania(), (std::vector<std::string>{"dodHarmPac/8", "aktHarmPac/9", "aktHarmPac/10"}));
    // Moved from an order that was sent: the change of date with its reasons.
    EXPECT_EQ(d.RodzajWysylki(), 2);
    EXPECT_EQ(d.actWyslij->text(), QString("Zmień planowany termin realizacji"));
    // Otworz installs the dialog without showing it, so isVisible() would be false for every
    // panel. isHidden() tells whether the panel itself was hidden, which is the decision under
    // test.
    EXPECT_FALSE(d.pnlPrzyczyny->isHidden());
    EXPECT_TRUE(d.pnlPowtornie->isHidden());
    EXPECT_TRUE(d.btnSynchronizuj->isHidden());
    // The oncology list: its own rows.
    d.rbOnkologiczna->setChecked(true);
    // Row 5 hangs on order 8, two moves behind the current one, so the oncology list follows the
    // same chain and changes only the type of the rows.
    EXPECT_EQ(Dzialania(), (std::vector<std::string>{"dodHarmDilo/8"}));
    EXPECT_FALSE(d.pnlOnkologia->isHidden());
    // The grid's columns and the current row's documents.
    TQelGridModel& m = d.grdHistoria->Model();
    std::vector<std::string> tytuly;
    for (int c = 0; c < m.columnCount(); ++c)
        tytuly.push_back(m.headerData(c, Qt::Horizontal).toString().toStdString());
    EXPECT_EQ(tytuly, (std::vector<std::string>{"Data", "Działanie", "Dozodor"}));
    // One row is left, so it is the current one and its documents are shown. Since all rows carry
    // the same two texts, the title taken from the action is what proves which row the viewer
    // follows.
    EXPECT_EQ(d.rmkWyslane->XML(), "<a>wysłane</a>");
    EXPECT_EQ(d.rmkOdpowiedz->XML(), "<b>odpowiedź</b>");
    EXPECT_EQ(d.rmkWyslane->Tytul(), "dodHarmDilo");
}

// Two rules are tested together. The box is offered only for a patient on the list, and it is
// ticked beforehand only when the record was changed on a later day than the send. The address
// block shows the residence when its town is filled in and the registered address otherwise.
TEST_F(DialogKolejek, ThePatientsCorrectionBoxAndAddressBlockFollowTheRecord)
{
    struct Przypadek {
        const char* nazwa;
        const char* naLiscie;
        // Added to the send date of 1 May 2022 at midnight: 2 gives 3 May, a later day, and 0.5
        // gives noon of 1 May, still the day of the send, so the box is offered but not ticked.
        double zmienionoPoWysylce;   // days
        const char* miejscowoscZamieszkania;
        bool widoczna, zaznaczona;
        const char* adres;
    };
    const Przypadek przypadki[] = {
        {"on the list, changed two days after", "T", 2, "", true, true, "Adres zameldowania"},
        {"on the list, changed the same day", "T", 0.5, "", true, false, "Adres zameldowania"},
        {"not on the list", "", 2, "Pabianice", false, false, "Adres zamieszkania"},
    };
    CurrentOrder(Czekajace());
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        const TDateTime wyslano = EncodeDate(2022, 5, 1);
        // An empty text in the table is stored as null, both for the list mark and for the
        // residence town. The creation date lies 30 days before the send, so only the change date
        // varies between the cases.
        Exec("UPDATE PACJENCI SET W_AP_KOLCE = ?, DATA_AP_KOLCE = ?, UTWORZONO = ?, ZMIENIANO = ?, "
             "MSZMIEJSCOWOSC = ? WHERE KLUCZ = 1",
             {*p.naLiscie ? Variant(p.naLiscie) : Variant(), Variant::FromDateTime(wyslano),
              Variant::FromDateTime(wyslano - 30), Variant::FromDateTime(wyslano + p.zmienionoPoWysylce),
              *p.miejscowoscZamieszkania ? Variant(p.miejscowoscZamieszkania) : Variant()});
        TdlgAP_KOLCE& d = Otworz();
        EXPECT_EQ(!d.chkAktualizuj->isHidden(), p.widoczna);
        EXPECT_EQ(d.chkAktualizuj->isChecked(), p.zaznaczona);
        EXPECT_EQ(d.gbAdres->title().toStdString(), p.adres);
    }
}

// Follows one successful exchange from the confirmation to the stored mark. After it the send kind
// drops from 1 to 0 and the action is disabled, so the same entry cannot be sent twice from this
// window.
TEST_F(DialogKolejek, ASendStoresTheHistoryAndNothingIsDueAfterIt)
{
    CurrentOrder(Czekajace({{"KONTYNUACJA", Variant(0)}}));
    TdlgAP_KOLCE& d = Otworz();
    ASSERT_EQ(d.RodzajWysylki(), 1);
    EXPECT_EQ(d.actWyslij->text(), QString("Wpisz pacjenta do kolejki"));
    EXPECT_FALSE(d.btnSynchronizuj->isHidden());
    EXPECT_TRUE(d.chkSeria->isHidden());
    // A disabled Qt action ignores trigger(), so this check separates a send that was never
    // allowed from one that failed on the way.
    EXPECT_TRUE(d.actWyslij->isEnabled());
    d.actWyslij->trigger();
    EXPECT_EQ(interaction_->questions, (std::vector<std::string>{"Czy wysłać komunikat do systemu kolejek centralnych NFZ"}));
    EXPECT_EQ(interaction_->errors, std::vector<std::string>{});
    EXPECT_EQ(interaction_->infos, (std::vector<std::string>{"Komunikat wysłany"}));
    // The fake notes schema errors for each request it received, so a malformed message is caught
    // here even though the scripted reply reports success.
    for (const auto& r : fake_->Requests())
        EXPECT_EQ(r.schemaErrors, std::vector<std::string>{});
    EXPECT_EQ(Zlecenie_("W_AP_KOLCE"), "D");
    EXPECT_EQ(d.RodzajWysylki(), 0);
    EXPECT_EQ(d.actWyslij->text(), QString("Dane wysłano do NFZ"));
    EXPECT_FALSE(d.actWyslij->isEnabled());
    EXPECT_EQ(Dzialania(), (std::vector<std::string>{"dodHarmPac/10"}));
    // The open data set has to carry the new mark as well as the database, because the send kind
    // is worked out again from it without reopening the dialog.
    EXPECT_EQ(FieldTextIfPresent(zlecenia_->Zlecenia, "W_AP_KOLCE"), "D");
}

TEST_F(DialogKolejek, SaveWritesThePatientAndTheOrderTogether)
{
    CurrentOrder(Czekajace());
    TdlgAP_KOLCE& d = Otworz();
    EXPECT_FALSE(d.actZapisz->isEnabled());
    TQelClientDataSet& p = obj_->dmPacjenci().Pacjenci;
    p.Edit();
    p.FieldByName("DRUGIEIMIE").SetAsString("Maria");
    zlecenia_->Zlecenia.Edit();
    zlecenia_->Zlecenia.FieldByName("NR_KOLEJKI").SetAsInteger(9);
    // The fields were changed by code and not through the controls, so the state of the actions is
    // refreshed by hand before it is tested.
    d.ActionList()->UpdateFormState(true, true);
    EXPECT_TRUE(d.actZapisz->isEnabled());
    // Sending and OK wait until the edit is saved, since the message would otherwise describe data
    // that the database does not hold yet.
    EXPECT_FALSE(d.actWyslij->isEnabled()) << "no send while editing";
    EXPECT_FALSE(d.acnOK->isEnabled());
    d.actZapisz->trigger();
    EXPECT_EQ(interaction_->errors, std::vector<std::string>{});
    EXPECT_EQ(Stored("DRUGIEIMIE"), "Maria");
    EXPECT_EQ(Zlecenie_("NR_KOLEJKI"), "9");
    // The flag belongs to the order module, which outlives the save. Left on, it would keep the
    // queue test off for later saves through the same module.
    EXPECT_FALSE(zlecenia_->BlokadaTestuKolejkiZZapisem) << "the queue test is off during the save only";
    EXPECT_FALSE(d.actZapisz->isEnabled());
    EXPECT_TRUE(d.actWyslij->isEnabled());
}

TEST_F(DialogKolejek, ABrokerErrorIsShownAndTheOrderReadAgain)
{
    // Replaces the success set up for this service, so the exchange itself works but the broker
    // refuses the entry.
    fake_->AnswerService("dodHarmPac", Odpowiedz("NODATA", "Błędny numer na liście"));
    CurrentOrder(Czekajace());
    TdlgAP_KOLCE& d = Otworz();
    zlecenia_->Zlecenia.Edit();
    zlecenia_->Zlecenia.FieldByName("UWAGI").SetAsString("niezapisane");
    // Post ends the edit, which lets the send start, but the change stays in the client data set
    // and is not written to the database. This is the pending change that the reading after the
    // error has to drop.
    zlecenia_->Zlecenia.Post();
    d.actWyslij->trigger();
    EXPECT_EQ(interaction_->infos, std::vector<std::string>{});
    EXPECT_EQ(interaction_->errors,
              (std::vector<std::string>{std::string("Wystąpił błąd") + kMessageLineBreak + "Błędny numer na liście"}));
    // Nothing was accepted, so the order stays unmarked and kind 1 is still due; the user can
    // correct the data and send again.
    EXPECT_EQ(Zlecenie_("W_AP_KOLCE"), "<null>");
    EXPECT_EQ(FieldTextIfPresent(zlecenia_->Zlecenia, "UWAGI"), "");
    // Zero pending changes shows that the order was read again from the database. Had only the
    // text been cleared, a change would still be counted.
    EXPECT_EQ(zlecenia_->Zlecenia.ChangeCount(), 0);
    EXPECT_EQ(d.RodzajWysylki(), 1);
}

// A found entry overwrites the queue number in the database and in the open data set; a reply
// without an entry leaves both alone and only tells the user.
TEST_F(DialogKolejek, AReadBackSaysWhetherTheListKnowsTheOrder)
{
    const std::string znaleziona =
        "<m:lista xmlns:m=\"urn:kolce:odp\"><ns1:tr xmlns:ns1=\"http://xml.kamsoft.pl/ws/common/tablefield\">"
        "<ns1:field name=\"status\">AKTYWNY</ns1:field><ns1:field name=\"planowany-termin\">2022-05-10</ns1:field>"
        "<ns1:field name=\"data-zapisu\">2022-05-10</ns1:field><ns1:field name=\"nr-na-liscie\">12</ns1:field>"
        "<ns1:field name=\"id-poz\">POZ-9</ns1:field><ns1:field name=\"rozpoznanie\">J45</ns1:field></ns1:tr>"
        "</m:lista>";
    struct Przypadek {
        const char* nazwa;
        std::string odpowiedz;
        const char* komunikat;
        const char* numer;
    };
    const Przypadek przypadki[] = {
        {"found", znaleziona, "Pobrano dane z AP-KOLCE", "12"},
        {"not found", "<m:lista xmlns:m=\"urn:kolce:odp\">nodata</m:lista>", "Brak danych w AP-KOLCE", "7"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        // The recorded messages pile up over the rounds, so they are cleared for the comparison
        // with a list of one element.
        interaction_->infos.clear();
        interaction_->questions.clear();
        fake_->AnswerService("listHarmPac", p.odpowiedz);
        // Stores the order afresh with number 7. The first case has changed it to 12, and without
        // this the second could not show that "nodata" keeps the number.
        CurrentOrder(Czekajace());
        TdlgAP_KOLCE& d = Otworz();
        d.actSynchronizuj->trigger();
        EXPECT_EQ(interaction_->questions, (std::vector<std::string>{"Czy pobrać dane z systemu kolejek centralnych NFZ"}));
        EXPECT_EQ(interaction_->infos, (std::vector<std::string>{p.komunikat}));
        EXPECT_EQ(Zlecenie_("NR_KOLEJKI"), p.numer);
        EXPECT_EQ(FieldTextIfPresent(zlecenia_->Zlecenia, "NR_KOLEJKI"), p.numer);
    }
}

// The data is checked before the user is asked, so a bad order gives one error, no question and no
// request, and it stays unmarked.
TEST_F(DialogKolejek, BadQueueOrOncologyDataStopBeforeAnythingIsSent)
{
    struct Przypadek {
        const char* nazwa;
        Order zlecenie;
        bool dilo;
        const char* blad;
    };
    const Przypadek przypadki[] = {
        {"not on the list K", Czekajace({{"W_KOLEJCE", Variant("T")}}), false, "Brak/błędne dane o kolejce"},
        {"no queue number", Czekajace({{"NR_KOLEJKI", Variant(0)}}), false, "Brak/błędne dane o kolejce"},
        {"oncology without the card", Czekajace(), true, "Brak danych DILO"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        interaction_->errors.clear();
        interaction_->questions.clear();
        CurrentOrder(p.zlecenie);
        TdlgAP_KOLCE& d = Otworz();
        // Switches the dialog to the oncology list. The third order is a valid queue entry but has
        // a null ID_DILO, so it fails only because of this switch.
        d.UstawDilo(p.dilo);
        d.actWyslij->trigger();
        EXPECT_EQ(interaction_->errors, (std::vector<std::string>{p.blad}));
        EXPECT_EQ(interaction_->questions, std::vector<std::string>{});
        // The requests are not cleared between the cases, so this also covers the cases before the
        // current one.
        EXPECT_TRUE(fake_->Requests().empty());
        EXPECT_EQ(Zlecenie_("W_AP_KOLCE"), "<null>");
    }
}

// Kind "S" prefers the current-order module and falls back to the visit's own when there is none;
// kind "P" takes the visit's own even when a current order is present. The unit shown follows the
// kind alone: both "S" cases show the same unit, whichever module is used.
TEST_F(DialogKolejek, TheVisitKindChoosesTheOrderModuleAndTheUnitShown)
{
    // Ordered by unit 2, executed by unit 1.
    Order zlecenie = Czekajace();
    zlecenie.zlcZaklad = 2;
    CurrentOrder(zlecenie);
    struct Przypadek {
        const char* rodzaj;
        bool biezace;   // the visit object holds a current-order module
        const char* modul;
        const char* jednostka;
    };
    const Przypadek przypadki[] = {
        {"S", true, "biezace", "Poradnia 07"},
        {"S", false, "wizyty", "Poradnia 07"},
        {"P", true, "wizyty", "Poradnia kardiologiczna"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(std::string(p.rodzaj) + (p.biezace ? " with" : " without") + " a current order");
        // The previous dialog still points to the module that is replaced two lines below, so it
        // is destroyed first. The same order is kept after the loop, before the module is removed.
        dlg_.reset();
        obj_->FRodzajObiektu = p.rodzaj;
        obj_->UstawZlecenieBiezace(p.biezace ? std::make_unique<TdmZlecenia>(*system_) : nullptr);
        // Both modules hold the same order 10, so the texts on the screen cannot show which one
        // was chosen. The test therefore compares the addresses of the modules.
        if (p.biezace)
            obj_->dmZlecenieBiezace()->ZleceniaOtworz(10);
        obj_->dmZlecenia().ZleceniaWyczysc();
        obj_->dmZlecenia().ZleceniaOtworz(10);
        TdlgAP_KOLCE& d = Otworz(false);
        TdmZlecenia* oczekiwany = std::string(p.modul) == "biezace" ? obj_->dmZlecenieBiezace() : &obj_->dmZlecenia();
        EXPECT_EQ(d.dmZlecenia(), oczekiwany);
        // The exchange module has to work on the order the dialog shows; with another one, the
        // mark after a send would land in a data set nobody looks at.
        EXPECT_EQ(d.dmAP_KOLCE().dmZlecenia, oczekiwany);
        EXPECT_EQ(d.edWykZaklad->text().toStdString(), p.jednostka);
        EXPECT_EQ(d.RodzajWysylki(), 1);
    }
    dlg_.reset();
    obj_->UstawZlecenieBiezace(nullptr);
}

// Each picker writes to the address block the dialog shows and leaves the other untouched. Both
// rounds do the same steps and differ only in whether the residence town is filled in.
TEST_F(DialogKolejek, TheTownAndTerritorialPickersWriteTheAddressShown)
{
    for (const char* sql : {"INSERT INTO POWIATY (WOJEWODZTWO, POWIAT, NAZWA) VALUES ('14', '12', 'miński')",
                            "INSERT INTO GMINY VALUES ('14', '12', '02', '3', 'Mrozy', NULL)",
                            "INSERT INTO GMINY VALUES ('14', '12', '05', '2', 'Dębe Wielkie', NULL)",
                            "INSERT INTO KODY_MIAST (KOD_MIASTA, KOD_GMINY, MIASTO) VALUES ('0918123', '1465011', "
                            "'Warszawa')",
                            "INSERT INTO KODY_MIAST (KOD_MIASTA, KOD_GMINY, MIASTO) VALUES ('0000001', '1412024', "
                            "'Mrozy')"})
        Exec(sql);
    CurrentOrder(Czekajace());
    struct Przypadek {
        const char* zamieszkanie;   // the residence town before
        const char* zapisany;       // the address block written
        const char* inny;           // the block left as it was
    };
    // An empty residence town makes the registered address the one shown, so the ADR fields are
    // written; with "Pabianice" the MSZ fields are.
    const Przypadek przypadki[] = {{"", "ADR", "MSZ"}, {"Pabianice", "MSZ", "ADR"}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.zapisany);
        Exec("UPDATE PACJENCI SET MSZMIEJSCOWOSC = ?, MSZKOD_MIASTA = NULL, MSZKODTERYT = NULL, "
             "ADRMIEJSCOWOSC = 'Łódź', ADRKOD_MIASTA = '0958503', ADRKODTERYT = '1061011' WHERE KLUCZ = 1",
             {*p.zamieszkanie ? Variant(p.zamieszkanie) : Variant()});
        TdlgAP_KOLCE& d = Otworz();
        TQelClientDataSet& pac = obj_->dmPacjenci().Pacjenci;
        // Reads the town, its code and the territorial code of one block by joining the prefix to
        // the field name, for instance "MSZ" and "KODTERYT". It captures the data set by
        // reference, so every call sees the present values, unsaved ones included.
        auto adres = [&pac](const std::string& blok) {
            std::vector<std::string> out;
            for (const char* pole : {"MIEJSCOWOSC", "KOD_MIASTA", "KODTERYT"})
                out.push_back(Trim(pac.FieldByName(blok + pole).AsString()));
            return out;
        };
        const std::vector<std::string> innyPrzed = adres(p.inny);
        d.ActionList()->UpdateFormState(true, true);
        ASSERT_TRUE(d.actWyborMiasta->isEnabled());
        // The town searched by a part of its name, the chosen row taken.
        std::string tytul;
        // The handler is set before the trigger because the look-up is modal: trigger() comes back
        // only after the window has closed. It fills tytul, which is checked afterwards to prove
        // that the expected look-up was opened.
        qeltest::WhenModal([&](QWidget* w) {
            auto* look = qobject_cast<TskKodyMiast*>(w);
            ASSERT_NE(look, nullptr);
            tytul = look->windowTitle().toStdString();
            look->SeekText = "mroz";
            look->RefreshData();
            // "mroz" in small letters has to find "Mrozy", so the search works on a part of the
            // name whatever the case. Exactly one match makes row 0 the right one to take.
            ASSERT_EQ(look->DataSet()->RecordCount(), 1);
            look->Grid()->setCurrentCell(0, 0);
            look->Pobierz();
        });
        d.actWyborMiasta->trigger();
        EXPECT_EQ(tytul, "Wybór miasta");
        EXPECT_EQ(interaction_->errors, std::vector<std::string>{});
        EXPECT_TRUE(Editing(pac));
        // The territorial code comes with the town, from its KOD_GMINY 1412024. The commune row of
        // the same name would give 14, 12, 02 and 3, that is 1412023, so the two sources can be
        // told apart.
        EXPECT_EQ(adres(p.zapisany), (std::vector<std::string>{"Mrozy", "0000001", "1412024"}));
        EXPECT_EQ(adres(p.inny), innyPrzed);
        EXPECT_TRUE(d.actZapisz->isEnabled()) << "the patient is being edited";

        // The territorial code: the commune chosen in the tree.
        qeltest::WhenModal([&](QWidget* w) {
            auto* look = qobject_cast<TtrSeekKodTeryt*>(w);
            ASSERT_NE(look, nullptr);
            tytul = look->windowTitle().toStdString();
            look->edNazwa->setText("dębe");
            look->ApplyFilter();
            QTreeWidgetItem* powiat = look->Tree()->topLevelItem(0);
            ASSERT_NE(powiat, nullptr);
            // Both communes added above lie in the same county. The filter "dębe" has to leave one
            // of them, otherwise child 0 could be the wrong commune.
            ASSERT_EQ(powiat->childCount(), 1);
            look->Tree()->setCurrentItem(powiat->child(0));
            look->Pobierz();
        });
        d.actWyborKoduTeryt->trigger();
        EXPECT_EQ(tytul, "Wybór kodu terytorialnego");
        // The code is joined from the parts of the chosen commune: 14, 12, 05 and 2 give 1412052.
        // The town and its own code stay as the first picker left them.
        EXPECT_EQ(adres(p.zapisany), (std::vector<std::string>{"Mrozy", "0000001", "1412052"}));
        EXPECT_EQ(adres(p.inny), innyPrzed);

        // Look-ups closed without a choice write nothing.
        for (TQelAction* a : {d.actWyborMiasta, d.actWyborKoduTeryt}) {
            qeltest::WhenModal([](QWidget* w) { w->close(); });
            a->trigger();
        }
        EXPECT_EQ(adres(p.zapisany), (std::vector<std::string>{"Mrozy", "0000001", "1412052"}));
        EXPECT_EQ(adres(p.inny), innyPrzed);
        // The picked values were never saved. Dropping the edit and the dialog lets the next round
        // read the patient again from the row its UPDATE prepares.
        pac.Cancel();
        dlg_.reset();
    }
}

// The send kind depends on the order alone and stays 1. The missing account disables only the two
// actions that would talk to the broker.
TEST_F(DialogKolejek, WithoutAnNfzAccountNothingCanBeSent)
{
    konto_ = {};
    CurrentOrder(Czekajace());
    TdlgAP_KOLCE& d = Otworz();
    EXPECT_EQ(d.RodzajWysylki(), 1);
    EXPECT_FALSE(d.actWyslij->isEnabled());
    EXPECT_FALSE(d.actSynchronizuj->isEnabled());
}

// Mode "L" gets just an order key, and the dialog loads the order and its patient into modules of
// its own, leaving those of the visit object alone. State "W" on an order already sent gives kind
// 3, the registration of the performed service.
TEST_F(DialogKolejek, AnOrderKeyOpensTheDialogsOwnModules)
{
    StoreOrder(8, Czekajace({{"STAN", Variant("W")}, {"W_AP_KOLCE", Variant("D")}}));
    Historia(1, 8, "S", "dodHarmPac", 1);
    Historia(2, 0, "S", "dodPac", 2);
    TdlgAP_KOLCE d;
    d.ActionList()->SetTransactionRunner(CurrentFormEnvironment()->Runner());
    d.SetArguments({Arg(std::string("L")), Arg(8)});
    d.ParamObject = obj_.get();
    d.KontekstKolejek = [this] {
        KolceProgramContext c;
        c.KontoNFZ = [this] { return konto_; };
        return c;
    };
    d.Install();
    ASSERT_NE(d.dmZlecenia(), &obj_->dmZlecenia());
    ASSERT_NE(d.dmPacjenci(), &obj_->dmPacjenci());
    EXPECT_EQ(d.dmPacjenci()->KluczPacjenta(), 1);
    EXPECT_EQ(d.RodzajWysylki(), 3);
    EXPECT_EQ(d.actWyslij->text(), QString("Zarejestruj wykonanie świadczenia"));
    std::vector<std::string> out;
    TQelClientDataSet& h = d.dmPacjenci()->Ap_kolce;
    for (h.First(); !h.Eof(); h.Next())
        out.push_back(Trim(h.FieldByName("DZIALANIE").AsString()));
    // The history is limited to the order: row 2 belongs to the same patient but has order 0, so
    // it is left out.
    EXPECT_EQ(out, std::vector<std::string>{"dodHarmPac"});
}

// Without an order there is nothing to send, which gives kind -2 and leaves the history as the
// only page of the three tested. Here the history covers the whole patient, so the row with order
// 0 appears next to that of order 10.
TEST_F(DialogKolejek, ThePatientModeShowsTheHistoryOnly)
{
    CurrentOrder(Czekajace());
    Historia(1, 10, "S", "dodHarmPac", 1);
    Historia(2, 0, "S", "dodPac", 2);
    obj_->dmPacjenci().PacjenciOtworz(1);
    // The dialog gets the patient module by name from a plain parameter object and not from a
    // visit object. The wrapper points to the visit's own module, which is why Dzialania() can
    // read the rows. Both objects are declared before the dialog, so they outlive it.
    ModulNazwany<TdmPacjenci> modul(&obj_->dmPacjenci());
    TQelOpenDataObject param;
    param.SetQelObject("dmPacjenci", &modul);
    TdlgAP_KOLCE d;
    d.ActionList()->SetTransactionRunner(CurrentFormEnvironment()->Runner());
    d.SetArguments({Arg(std::string("P"))});
    d.ParamObject = &param;
    d.KontekstKolejek = [this] {
        KolceProgramContext c;
        c.Ini = &ini_;
        c.Variables = &variables_;
        c.KontoNFZ = [this] { return konto_; };
        return c;
    };
    d.Install();
    EXPECT_EQ(d.RodzajWysylki(), -2);
    EXPECT_EQ(d.actWyslij->text(), QString("Niepoprawne dane"));
    EXPECT_FALSE(d.actWyslij->isEnabled());
    EXPECT_FALSE(d.pcStrony->isTabVisible(d.pcStrony->indexOf(d.tsKomunikat)));
    EXPECT_FALSE(d.pcStrony->isTabVisible(d.pcStrony->indexOf(d.tsZlecenie)));
    EXPECT_EQ(d.pcStrony->tabText(d.pcStrony->indexOf(d.tsHistoria)), QString("Historia wysyłek - dla pacjenta"));
    EXPECT_EQ(Dzialania(), (std::vector<std::string>{"dodHarmPac/10", "dodPac/0"}));
}

// Covers the whole way from the button on the patient form to the dialog. The registration has to
// come before the trigger, since the form finds the dialog by its name.
TEST_F(DialogKolejek, TheRegistrationsPatientFormOpensThePatientsHistory)
{
    TQelProgram program("VOVAREVARED", "Vovarevared", 17.07, 17.07);
    ZarejestrujAP_KOLCE();
    Historia(1, 0, "S", "dodPac", 1);
    Historia(2, 0, "O", "dodPacDilo", 2);
    obj_->dmPacjenci().PacjenciOtworz(1);
    FormRef<TfrmPacjenci> form;
    FormOptions options;
    options.floating = true;
    options.paramObject = obj_.get();
    ExecuteForm(form, options);
    ASSERT_FALSE(form.isNull());
    ASSERT_TRUE(form->actAP_KOLCE->isVisible());
    std::string historia, wyslij;
    std::vector<std::string> dzialania;
    bool dialog = false;
    qeltest::WhenModal([&](QWidget* w) {
        // The texts are copied while the window is open, because the dialog no longer exists once
        // trigger() returns. Any other modal window, such as an error, is closed too, so the test
        // ends with a failed check and does not hang.
        if (auto* d = qobject_cast<TdlgAP_KOLCE*>(w)) {
            dialog = true;
            historia = d->pcStrony->tabText(d->pcStrony->currentIndex()).toStdString();
            wyslij = d->actWyslij->text().toStdString();
            dzialania = Dzialania();
        }
        w->close();
    });
    form->actAP_KOLCE->trigger();
    EXPECT_EQ(interaction_->errors, std::vector<std::string>{});
    EXPECT_TRUE(dialog);
    EXPECT_EQ(historia, "Historia wysyłek - dla pacjenta");
    EXPECT_EQ(wyslij, "Niepoprawne dane");
    // Of the two patient rows only the "S" one is listed, so the dialog opens on the list that is
    // not the oncology one.
    EXPECT_EQ(dzialania, std::vector<std::string>{"dodPac/0"});
    // The form was opened floating and outlives ExecuteForm. It is closed and deleted here because
    // it works on obj_, which TearDown destroys.
    TqelForm::CloseExternally(form.data());
    delete form.data();
}

} // namespace
