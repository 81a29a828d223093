// The hospital visit object on a database made by the updater's scripts:
// the date of the stay by the server's clock and the hospital day, the end
// of a stay, the default doctor, pending edits, the NFZ results written to
// the records, the closing of a stay and what the object registers.
#include "oSzpitala.h"

#include "QelDates.h"
#include "QelFieldValues.h"
#include "QelFields.h"
#include "QelText.h"
#include "SprawdzeniaNFZ.h"
#include "dPacjenci.h"
#include "dPobyty.h"
#include "dRuchSzpitalny.h"
#include "dSystem.h"
#include "support/CzasTestow.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace qel;
using qel::test::At;
using qel::test::Stamp;

namespace {

// The logged user 42 at a fixed server time, for the audit columns.
class FixedSession : public DataSetSession {
public:
    std::int64_t UserKey() override { return 42; }
    // One hour later than the clock given to the visit object in Make, so a stored time shows
    // whether it came from the session or from the object.
    TDateTime ServerTime() override { return At(2026, 3, 2, 11); }
};

class FixedChecks : public SprawdzeniaNFZ {
public:
    // The answer ignores the four records passed in. A test changes codes between calls to stand
    // for a changed result, and the object sees it because it holds a pointer to this instance.
    std::string TestNFZPobytu(TQelFields&, TQelFields&, TQelFields&, TQelFields&) override { return codes; }
    // Equal to the BLEDY_NFZ text put into both hospital rows by SetUp, so the first check of a
    // test finds no difference until the test changes it.
    std::string codes = "5004;5010";
};

class Szpital : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        // A fraction of a day, as TDateTime counts time: 0.25 of 24 hours is 06:00. This is where
        // the 06:00 in the expected dates of the stay comes from.
        variables_.WriteAsString("Domyslne", "DobaSzpitalna", "0.25");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, PLEC) VALUES (1, 'Kowalski', 'Jan', '80010112357', "
             "'M')");
        Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD, ZGL_DATA) VALUES (500, 1, 'S', 40, ?)",
             {Variant::FromDateTime(At(2026, 3, 1, 8))});
        Exec("INSERT INTO DANERUCHUSZPITALNEGO (KLUCZ, POBYT, PACJENT, STAN, PRZ_DATA, BLEDY_NFZ) VALUES "
             "(1, 500, 1, 'O', ?, '5004;5010')",
             {Variant::FromDateTime(At(2026, 3, 1, 8))});
        // The ward row starts at 09:00, an hour after the stay and its hospital record, so a date
        // taken from it can be told from theirs. User 9 and the time 09:30 are the audit values
        // that a later test expects to survive the writing of an NFZ list.
        Exec("INSERT INTO RUCHODDZIALOWY (POBYT, WIZYTA, ROK, ZAKLAD, NUMER, POWROT, PACJENT, STAN, PRZ_DATA, "
             "LEKARZ, BLEDY_NFZ, ZMIENIAL, ZMIENIANO) VALUES (500, 1, 2026, 40, 7, 0, 1, 'O', ?, 5, '5004;5010', 9, ?)",
             {Variant::FromDateTime(At(2026, 3, 1, 9)), Variant::FromDateTime(At(2026, 3, 1, 9, 30))});
        Make("L");
    }
    // Builds a fresh object for a user of the given group. The old one is destroyed first, and
    // anything set on it, such as LekarzOddzialu, is gone, so a test has to call OpenStay again
    // afterwards.
    void Make(const std::string& grupa)
    {
        obj_.reset();
        KontekstWizyty k;
        k.Variables = &variables_;
        k.Nfz = &checks_;
        k.GrupaUzytkownika = grupa;
        k.Zegar = [] { return At(2026, 3, 2, 10); };
        obj_ = std::make_unique<TobjSzpitala>(*system_, k);
        obj_->UserKey = 77;
    }
    // Opens the patient and the stay, sets the current keys and then reads the two hospital
    // datasets by SQL. Tests call it again after changing rows with Exec, because the open
    // datasets still hold the values read before.
    void OpenStay()
    {
        obj_->dmPacjenci().PacjenciOtworz(1);
        obj_->dmPobyty().PobytyOtworz(500);
        obj_->UstawPacjentaPobytWizyte(1, 500, 1);
        TdmRuchSzpitalny& r = obj_->dmRuchSzpitalny();
        r.DaneRuchuSzpitalnego.QuickExecSQL("SELECT * FROM DaneRuchuSzpitalnego WHERE Pobyt = ?", {}, {Variant(500)});
        r.RuchOddzialowy.QuickExecSQL("SELECT * FROM RuchOddzialowy WHERE Pobyt = ?", {}, {Variant(500)});
    }
    std::string Text(const std::string& sql)
    {
        const Variant v = Value(sql);
        return v.IsNull() ? "-" : Trim(v.AsString());
    }

    // The object gets pointers to variables_ and checks_. Members are destroyed in reverse order
    // of declaration, so obj_ has to stay declared after both.
    TQelParamList variables_;
    FixedChecks checks_;
    std::unique_ptr<TobjSzpitala> obj_;
};

TEST_F(Szpital, DateOfTheStayByTheServerClockAndTheHospitalDay)
{
    struct Case {
        const char* tryb;
        TDateTime przyjecie, serwer;
        TDateTime staly;
        std::string wynik;
    };
    // In the admission room an admission of the same day gives the server's time, and one of the
    // day before gives its own day at 06:00. An admission after midnight with the server still
    // before it is kept as it is when 3 minutes ahead (00:01 against 23:58), but becomes 06:00 of
    // its day when 11 minutes ahead (00:01 against 23:50). The ward and the nurse get no date
    // unless FDataPobytu is set; the statistics get the admission itself.
    const Case cases[] = {
        {"IZBAPRZYJEC", At(2026, 3, 2, 8), At(2026, 3, 2, 14, 5), 0, "2026-03-02 14:05"},
        {"IZBAPRZYJEC", At(2026, 3, 1, 9), At(2026, 3, 2, 14, 5), 0, "2026-03-01 06:00"},
        {"IZBAPRZYJEC", At(2026, 3, 3, 0, 1), At(2026, 3, 2, 23, 58), 0, "2026-03-03 00:01"},
        {"IZBAPRZYJEC", At(2026, 3, 3, 0, 1), At(2026, 3, 2, 23, 50), 0, "2026-03-03 06:00"},
        {"STATYSTYKASZPITALA", At(2026, 3, 1, 9), At(2026, 3, 2, 14, 5), 0, "2026-03-01 09:00"},
        {"ODDZIAL", At(2026, 3, 1, 9), At(2026, 3, 2, 14, 5), 0, "-"},
        {"PIELEGNIARKA", At(2026, 3, 1, 9), At(2026, 3, 2, 14, 5), 0, "-"},
        {"ODDZIAL", At(2026, 3, 1, 9), At(2026, 3, 2, 14, 5), At(2026, 2, 27, 7), "2026-02-27 07:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tryb) + " " + Stamp(c.przyjecie) + " " + Stamp(c.serwer));
        // One object serves all rows, so state, admission, clock and fixed date are all set again
        // on each pass. A fixed date left from another row would change the result; 0 clears it.
        obj_->SetState(c.tryb);
        obj_->FieldByName("DataPrzyjecia").SetAsDateTime(c.przyjecie);
        obj_->CzasSerwera = [&c] { return c.serwer; };
        obj_->FDataPobytu = c.staly;
        EXPECT_EQ(Stamp(obj_->DataPobytu()), c.wynik);
    }
}

TEST_F(Szpital, CreationBindsTheModulesAndRegistersTheNamedObjects)
{
    EXPECT_EQ(obj_->RodzajObiektu(), "S");
    EXPECT_TRUE(obj_->dmPacjenci().Pacjenci.QelDataSetCustomState().ReadAsBoolean("DODSTAN", "SZPITAL", false));
    EXPECT_EQ(obj_->dmRuchSzpitalny().objDaneWizyty, obj_.get());
    EXPECT_EQ(obj_->dmRuchSzpitalny().Pacjenci, &obj_->dmPacjenci().Pacjenci);
    // The names are compared in order as well as in content, so registering an object at another
    // position changes the expected list too.
    EXPECT_EQ(obj_->NazwyObiektow(),
              (std::vector<std::string>{"dmRuchSzpitalny", "DaneUbezpieczenia", "dmRuchPrzychodni",
                                        "dmSwiadczeniaPacjenta", "PlikDoWorda_P", "PlikDoWorda_X", "PlikDoWorda_B",
                                        "PlikDoWorda_Y", "PlikDoWorda_S", "PlikDoWorda_N", "PlikDoWorda_O",
                                        "PlikDoWorda_V", "PlikDoWorda_Z", "PlikDoWorda_H", "PlikDoWorda_J"}));
    for (const std::string& nazwa : obj_->NazwyObiektow())
        EXPECT_NE(obj_->GetQelObject(nazwa), nullptr) << nazwa;
    EXPECT_FALSE(obj_->CanEditIzbaPrzyjec || obj_->CanEditOddzial || obj_->CanEditDaneOddzialu);
    EXPECT_EQ(obj_->LekarzOddzialu, 0);
}

TEST_F(Szpital, EndOfTheStayAndTheDefaultDoctor)
{
    EXPECT_FALSE(obj_->PobytZakonczony());
    OpenStay();
    EXPECT_FALSE(obj_->PobytZakonczony());
    // Changes the table behind the open datasets; the stay is seen as ended once OpenStay has read
    // state Z.
    Exec("UPDATE DANERUCHUSZPITALNEGO SET STAN = 'Z'");
    OpenStay();
    EXPECT_TRUE(obj_->PobytZakonczony());

    struct Case {
        const char* grupa;
        bool lekarzWiersza;
        std::int64_t wynik;
    };
    // Group P gets the logged user 77 although the ward row names doctor 5. Group A gets the row's
    // doctor 5, and with the row's doctor null the ward's doctor 8. The letter P occurs in the
    // "LPTF" passed to DomyslnyLekarz and A does not.
    for (const Case& c : {Case{"P", true, 77}, Case{"A", true, 5}, Case{"A", false, 8}}) {
        SCOPED_TRACE(std::string(c.grupa) + (c.lekarzWiersza ? " z lekarzem" : ""));
        Exec(c.lekarzWiersza ? "UPDATE RUCHODDZIALOWY SET LEKARZ = 5" : "UPDATE RUCHODDZIALOWY SET LEKARZ = NULL");
        Make(c.grupa);
        OpenStay();
        obj_->LekarzOddzialu = 8;
        EXPECT_EQ(obj_->DomyslnyLekarz("LPTF"), c.wynik);
    }
}

TEST_F(Szpital, PendingEditsOfTheAdmissionRoomAndTheWard)
{
    OpenStay();
    EXPECT_FALSE(obj_->EdycjaIzbyPrzyjec());
    EXPECT_FALSE(obj_->EdycjaOddzialu());
    struct Case {
        const char* co;
        std::function<TQelClientDataSet&()> ds;
        bool izba, oddzial;
    };
    // The ward counts an edit in any of the four datasets as pending, the admission room just
    // those of the patient and the stay. The Cancel at the end of a pass matters: an edit left
    // open would make the next row true for the wrong reason.
    const Case cases[] = {
        {"Pacjenci", [this]() -> TQelClientDataSet& { return obj_->dmPacjenci().Pacjenci; }, true, true},
        {"Pobyty", [this]() -> TQelClientDataSet& { return obj_->dmPobyty().Pobyty; }, true, true},
        {"RuchOddzialowy", [this]() -> TQelClientDataSet& { return obj_->dmRuchSzpitalny().RuchOddzialowy; }, false,
         true},
        {"DaneRuchuSzpitalnego",
         [this]() -> TQelClientDataSet& { return obj_->dmRuchSzpitalny().DaneRuchuSzpitalnego; }, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.co);
        TQelClientDataSet& ds = c.ds();
        ds.Edit();
        EXPECT_EQ(obj_->EdycjaIzbyPrzyjec(), c.izba);
        EXPECT_EQ(obj_->EdycjaOddzialu(), c.oddzial);
        ds.Cancel();
    }
}

TEST_F(Szpital, NfzResultsAreWrittenOnlyWhenNothingIsPendingAndTheyChanged)
{
    OpenStay();
    TdmRuchSzpitalny& r = obj_->dmRuchSzpitalny();
    // Equal texts: nothing written.
    obj_->PobierzBledyNFZ();
    // The object's own list is filled even when nothing is stored. That the rows were not touched
    // shows in SPRAWDZONO_NFZ, which is still null.
    EXPECT_EQ(obj_->BledyDlaNFZ_wizyta, "5004;5010");
    EXPECT_EQ(Text("SELECT SPRAWDZONO_NFZ FROM RUCHODDZIALOWY"), "-");
    EXPECT_EQ(Text("SELECT SPRAWDZONO_NFZ FROM DANERUCHUSZPITALNEGO"), "-");
    // Pending ward edits: nothing written.
    checks_.codes = "5002";
    r.RuchOddzialowy.Edit();
    obj_->PobierzBledyNFZ();
    // While the ward row is being edited the new codes reach the object but not the table, so the
    // two differ until a later check finds nothing pending.
    EXPECT_EQ(obj_->BledyDlaNFZ_wizyta, "5002");
    EXPECT_EQ(Text("SELECT BLEDY_NFZ FROM RUCHODDZIALOWY"), "5004;5010");
    r.RuchOddzialowyAnuluj(false);
    // Nothing pending: both records take the new list, nothing asked.
    obj_->PobierzBledyNFZ();
    EXPECT_EQ(Text("SELECT BLEDY_NFZ FROM RUCHODDZIALOWY"), "5002");
    EXPECT_EQ(Text("SELECT BLEDY_NFZ FROM DANERUCHUSZPITALNEGO"), "5002");
    EXPECT_EQ(Stamp(Value("SELECT SPRAWDZONO_NFZ FROM DANERUCHUSZPITALNEGO").AsDateTime()), "2026-03-02 10:00");
    EXPECT_FALSE(r.ObslugaBledowDlaNFZ);
    // A unit that tests ICD-9 codes itself drops 5006 from the list it stores.
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, DANE) VALUES (40, 'Oddział', 'O', ?)",
         {Variant(std::string("[Domyslne]\r\nTestowanieICD9DoNFZ=T\r\n"))});
    // The unit's row with its DANE text has to exist before the unit is set. With it,
    // "5002;5006;5009" becomes "5002;5009" in the object's list as well as in both records.
    obj_->SetZaklad(40);
    checks_.codes = "5002;5006;5009";
    obj_->PobierzBledyNFZ();
    EXPECT_EQ(obj_->BledyDlaNFZ_wizyta, "5002;5009");
    EXPECT_EQ(Text("SELECT BLEDY_NFZ FROM RUCHODDZIALOWY"), "5002;5009");
    EXPECT_EQ(Text("SELECT BLEDY_NFZ FROM DANERUCHUSZPITALNEGO"), "5002;5009");
}

TEST_F(Szpital, ClosingTheStaySavesWhatIsPendingAndKeepsTheAuditOfAnNfzList)
{
    OpenStay();
    checks_.codes = "5002";
    obj_->PobierzBledyNFZ();   // the ward row is written; the list is the object's
    // Puts an old list and the audit of user 9 back into the ward row, so that it differs from the
    // object's "5002" and closing the stay has something to write.
    Exec("UPDATE RUCHODDZIALOWY SET BLEDY_NFZ = '5004', ZMIENIAL = 9, ZMIENIANO = ?",
         {Variant::FromDateTime(At(2026, 3, 1, 9, 30))});
    OpenStay();
    // Installed after the preparation, so that the stamps of user 42 can come just from the
    // closing. The session is global to the datasets and is taken away again right after
    // ZamknijPobyt, or later tests would run with it.
    SetDataSetSession(std::make_shared<FixedSession>());
    // A pending edit of the stay record is saved (and stamped).
    TdmRuchSzpitalny& r = obj_->dmRuchSzpitalny();
    r.DaneRuchuSzpitalnego.Edit();
    r.DaneRuchuSzpitalnego.FieldByName("CHOROBAZAS1").SetAsString("I10");
    // Two kinds of saving meet here. The edited stay record is stored as a user's change and gets
    // ZMIENIAL 42, while the ward row takes the list "5002" and keeps user 9 and 09:30. Afterwards
    // ObslugaBledowDlaNFZ is off and SaveUserDataOnChanges on, so ordinary edits are stamped
    // again.
    obj_->ZamknijPobyt();
    SetDataSetSession(nullptr);
    EXPECT_EQ(Text("SELECT CHOROBAZAS1 FROM DANERUCHUSZPITALNEGO"), "I10");
    EXPECT_EQ(Text("SELECT ZMIENIAL FROM DANERUCHUSZPITALNEGO"), "42");
    EXPECT_EQ(Text("SELECT BLEDY_NFZ FROM RUCHODDZIALOWY"), "5002");
    EXPECT_EQ(Text("SELECT ZMIENIAL FROM RUCHODDZIALOWY"), "9");
    EXPECT_EQ(Stamp(Value("SELECT ZMIENIANO FROM RUCHODDZIALOWY").AsDateTime()), "2026-03-01 09:30");
    EXPECT_FALSE(r.ObslugaBledowDlaNFZ);
    EXPECT_TRUE(r.RuchOddzialowy.SaveUserDataOnChanges);
    for (TQelClientDataSet* ds : {static_cast<TQelClientDataSet*>(&r.DaneRuchuSzpitalnego), &r.NumeryRuchuSzpitalnego,
                                  static_cast<TQelClientDataSet*>(&r.RuchOddzialowy),
                                  static_cast<TQelClientDataSet*>(&obj_->dmPobyty().Pobyty)})
        EXPECT_FALSE(ds->Active()) << ds->Name;
    // Closing the stay clears the stay and visit keys but leaves the patient open; ZamknijWszystko
    // is what closes the patient too.
    EXPECT_EQ(obj_->Pacjent(), 1);
    EXPECT_EQ(obj_->Pobyt(), 0);
    EXPECT_EQ(obj_->Wizyta(), 0);
    EXPECT_TRUE(obj_->dmPacjenci().Pacjenci.Active());
    obj_->ZamknijWszystko();
    EXPECT_EQ(obj_->Pacjent(), 0);
    EXPECT_FALSE(obj_->dmPacjenci().Pacjenci.Active());
}

TEST_F(Szpital, WardDataToTheModules)
{
    OpenStay();
    Make("P");
    OpenStay();
    obj_->DaneOddzialuDoModulow();
    // For group P the doctor comes from the ward row (5), for group L it is the user (77). The
    // dates come from the ward row's 09:00, not the stay's 08:00, and without a discharge the end
    // of the stay is the clock's 2 March 10:00.
    EXPECT_EQ(obj_->LekarzOddzialu, 5);
    EXPECT_EQ(Stamp(obj_->DateTimeOf("DataPrzyjecia")), "2026-03-01 09:00");
    EXPECT_EQ(Stamp(obj_->DateTimeOf("PoczatekPobytu")), "2026-03-01 09:00");
    EXPECT_EQ(Stamp(obj_->DateTimeOf("KoniecPobytu")), "2026-03-02 10:00");
    Make("L");
    OpenStay();
    obj_->DaneOddzialuDoModulow();
    EXPECT_EQ(obj_->LekarzOddzialu, 77);
    // The ward's default date of an order: the discharge once it is past.
    obj_->SetState("ODDZIAL");
    // Without a discharge the default is the clock's day at midnight, the 10:00 dropped. A
    // discharge on 1 March at 15:00 lies before the clock and is taken with its time.
    EXPECT_EQ(Stamp(obj_->DomyslnaDataZlecenia()), "2026-03-02 00:00");
    Exec("UPDATE DANERUCHUSZPITALNEGO SET WYP_DATA = ?", {Variant::FromDateTime(At(2026, 3, 1, 15))});
    OpenStay();
    EXPECT_EQ(Stamp(obj_->DomyslnaDataZlecenia()), "2026-03-01 15:00");
}

} // namespace

namespace {

// An outside module as the framework hands it over: the events it takes,
// the calls it makes back through the two entries, the events it is sent.
class FakeModule : public ZewnetrzneOprogramowanie {
public:
    // Keeps both callbacks so that a test can call the object as a module would, and returns the
    // events the module wants; an empty list means that it takes none.
    std::vector<std::string> Podlacz(const std::string& ident, void* forma, TQelOpenDataObject*, Wywolanie d,
                                     Wywolanie f) override
    {
        log.push_back("podlacz " + ident + (forma ? " forma" : ""));
        dane = std::move(d);
        funkcja = std::move(f);
        return zdarzenia;
    }
    void Odlacz(const std::string& ident, void*) override { log.push_back("odlacz " + ident); }
    void Wywolaj(const std::string& ident, const std::string& zdarzenie, void*) override
    {
        log.push_back(zdarzenie + " " + ident);
    }
    std::vector<std::string> zdarzenia;
    std::vector<std::string> log;
    Wywolanie dane, funkcja;
};

} // namespace

TEST_F(Szpital, OutsideSoftwareReadsAndWritesTheObjectsData)
{
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, ZESTAW, ZESTAW1, ZESTAWPAC, IDENT) VALUES "
         "(40, 'Oddział', 'O', 'ODD', 'ODD2', 'PAC', 'OD40')");
    // The memo text is read by section: [Inne.Rozpoznanie] with a dot here is the field asked for
    // as "Inne;Rozpoznanie" with a semicolon below.
    Exec("UPDATE RUCHODDZIALOWY SET DANE = ?", {Variant(std::string("[Inne.Rozpoznanie]\r\nZapalenie płuc\r\n"))});
    OpenStay();
    obj_->SetZaklad(40);
    FakeModule modul;
    obj_->Wtyczki = &modul;
    int forma = 0;
    // No module takes the identifier: the patient module's hooks stay.
    bool przedZapisem = false;
    // Since modul still returns no events, this hook has to survive the connection, and the call
    // through it below sets the flag.
    obj_->dmPacjenci().OZ_PrzedZapisemPacjenta = [&](TQelClientDataSet&) { przedZapisem = true; };
    obj_->PodlaczZewnetrzneOprogramowanie(&forma, "O");
    EXPECT_EQ(obj_->IdentZewnetrzny(), "ODD;PAC");
    EXPECT_TRUE(obj_->FunkcjeZewnetrzne().empty());
    obj_->dmPacjenci().OZ_PrzedZapisemPacjenta(obj_->dmPacjenci().Pacjenci);
    EXPECT_TRUE(przedZapisem);

    // A module that takes two events, under the second examination set.
    modul.zdarzenia = {"PrzedZapisemPacjenta", "POBRANIEPOBYTU"};
    // "S" takes ZESTAW1 where "O" took ZESTAW, so the identifier changes from ODD;PAC to ODD2;PAC;
    // the patient part is ZESTAWPAC in both. The events the module names are kept in upper case.
    obj_->PodlaczZewnetrzneOprogramowanie(&forma, "S");
    EXPECT_EQ(obj_->IdentZewnetrzny(), "ODD2;PAC");
    EXPECT_EQ(obj_->FunkcjeZewnetrzne(), (std::vector<std::string>{"PRZEDZAPISEMPACJENTA", "POBRANIEPOBYTU"}));
    // Arguments come as a JSON array of object name and field name, and the answer is JSON too:
    // text in quotes, the unit as a bare number. An unknown object, field or function gives null
    // rather than an error.
    EXPECT_EQ(modul.dane("POLEDANYCH", "[\"PlikDoWorda_P\", \"NAZWISKO\"]"), "\"Kowalski\"");
    EXPECT_EQ(modul.dane("POLEDANYCH", "[\"PlikDoWorda_V\", \"Inne;Rozpoznanie\"]"), "\"Zapalenie płuc\"");
    EXPECT_EQ(modul.dane("POLEDANYCH", "[\"PlikDoWorda_O\", \"BRAK\"]"), "null");
    EXPECT_EQ(modul.dane("POLEDANYCH", "[\"Nieznany\", \"NAZWISKO\"]"), "null");
    EXPECT_EQ(modul.dane("ZAKLAD", "[]"), "40");
    EXPECT_EQ(modul.dane("INNE", "[]"), "null");
    auto& s = obj_->dmRuchSzpitalny().DaneRuchuSzpitalnego;
    // Writing through the second callback puts the dataset into edit but saves nothing, so the
    // module's value stays a pending change. A memo field goes to RuchOddzialowyMemo instead. Both
    // edits are cancelled below before the events are tried.
    EXPECT_EQ(modul.funkcja("POLEDANYCH", "[\"PlikDoWorda_S\", \"WYP_DATA\", \"2026-03-05\"]"), "false");
    EXPECT_EQ(s.State(), TDataSetState::dsEdit);
    EXPECT_EQ(Stamp(FieldDate(s, "WYP_DATA")), "2026-03-05 00:00");
    EXPECT_EQ(modul.funkcja("POLEDANYCH", "[\"PlikDoWorda_V\", \"Inne;Leczenie\", \"Antybiotyk\"]"), "false");
    EXPECT_EQ(obj_->dmRuchSzpitalny().RuchOddzialowyMemo.FieldByName("Leczenie").AsString(), "Antybiotyk");
    obj_->dmRuchSzpitalny().DaneRuchuSzpitalnegoAnuluj(false);
    obj_->dmRuchSzpitalny().RuchOddzialowyAnuluj(false);

    // The events it takes are sent; others are not.
    obj_->OZ_PobraniePobytu();
    obj_->OZ_PrzedZapisemPobytu();
    obj_->dmPacjenci().OZ_PrzedZapisemPacjenta(obj_->dmPacjenci().Pacjenci);
    // The event before saving the stay was not among the two the module takes, so it leaves no
    // entry. The second connection follows the first without an "odlacz" between them.
    EXPECT_EQ(modul.log, (std::vector<std::string>{"podlacz ODD;PAC forma", "podlacz ODD2;PAC forma",
                                                   "POBRANIEPOBYTU ODD2;PAC", "PRZEDZAPISEMPACJENTA ODD2;PAC"}));
    obj_->OdlaczZewnetrzneOprogramowanie();
    EXPECT_EQ(modul.log.back(), "odlacz ODD2;PAC");
    // Detaching empties the hook; the handler the test had set before the module took over does
    // not come back.
    EXPECT_FALSE(static_cast<bool>(obj_->dmPacjenci().OZ_PrzedZapisemPacjenta));
    EXPECT_TRUE(obj_->IdentZewnetrzny().empty());
    EXPECT_TRUE(obj_->FunkcjeZewnetrzne().empty());
}
