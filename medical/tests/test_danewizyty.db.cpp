// The visit context and the clinic visit controller on a database made by
// the updater's scripts, with a scripted answerer and a fixed clock: the
// modules it owns, the locks between two connections, the insurance answer
// of a day, the patient searches, the archive rule and the visit protocol.
#include "support/DaneWizytyTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qel;
using namespace qel::test::danewizyty;

namespace {

// The order of the modules is part of the contract here, as the whole vector is compared. The rest
// checks that objects and fields are found by name in any letter case and that the unit and keys
// given to the context reach its modules.
TEST_F(VisitContext, OwnsItsModulesInOrderAndNamesThem)
{
    auto o = Office();
    const std::vector<std::string> expected = {"dmZaklady",     "dmOsoby",        "dmPacjenci",
                                               "dmPobyty",      "dmHistoria",     "dmZlecenia",
                                               "dmNumeryKsiag", "dmGrafiki",      "dmLaboratorium",
                                               "dmCennikiSprzedazy", "dmRuchPrzychodni"};
    EXPECT_EQ(o->KolejnoscModulow(), expected);
    EXPECT_EQ(o->RodzajObiektu(), "P");
    EXPECT_EQ(o->TypInstalacji, "A");
    // Named objects and fields any letter case.
    ASSERT_NE(o->GetQelObjectAs<ModulNazwany<TdmPacjenci>>("DMPACJENCI"), nullptr);
    // Comparing addresses proves that the named object wraps the very module the context owns and
    // not a second one with its own data.
    EXPECT_EQ(o->GetQelObjectAs<ModulNazwany<TdmPacjenci>>("dmpacjenci")->modul, &o->dmPacjenci());
    EXPECT_EQ(o->GetQelObjectAs<TdmRuchPrzychodni>("DmRuchPrzychodni"), &o->dmRuchPrzychodni());
    for (const char* l : {"P", "X", "B", "Y", "R", "C", "Z", "H", "J"})
        EXPECT_NE(o->GetQelObject(std::string("plikdoworda_") + l), nullptr) << l;
    // The modules point back to the context that owns them, so they can't outlive it and still use
    // this pointer.
    EXPECT_EQ(o->dmPacjenci().objDaneWizyty, o.get());
    EXPECT_EQ(o->dmRuchPrzychodni().objDaneWizyty, o.get());
    EXPECT_TRUE(o->dmPacjenci().Pacjenci.QelDataSetCustomState().ReadAsBoolean("STAN", "MEDYCZNE"));
    EXPECT_EQ(o->FieldByName("AktualnoscDeklaracji").AsInteger(), 1);
    // The unit sets the unit group and the modules' unit.
    EXPECT_EQ(o->GrupaZakladow, "P");
    EXPECT_EQ(o->dmPobyty().Zaklad, 10);
    EXPECT_EQ(o->dmLaboratorium().ZakladUzytkownika(), 10);
    EXPECT_EQ(o->FieldByName("ZAKLAD").AsInteger(), 10);
    // One call sets the three keys together; they must show both in the context's fields and in
    // the stays module, which holds the visit number itself.
    o->UstawPacjentaPobytWizyte(1, 44, 2);
    EXPECT_EQ(o->FieldByName("pacjent").AsInteger(), 1);
    EXPECT_EQ(o->FieldByName("POBYT").AsInteger(), 44);
    EXPECT_EQ(o->FieldByName("Wizyta").AsInteger(), 2);
    EXPECT_EQ(o->dmPobyty().Wizyta, 2);
}

// --- locks over two connections --------------------------------------------------

class Locks : public VisitContext {
protected:
    // Makes a second connection to the same database with its own system module, so that two
    // contexts can compete for locks as two workstations do.
    void SetUp() override
    {
        VisitContext::SetUp();
        second_ = db_->OpenAnother();
        secondSystem_ = std::make_unique<TdmSystem>(*second_, [this] { return secondWork_.get(); });
        idA_ = static_cast<int>(IdOf(db_->Db()));
        idB_ = static_cast<int>(IdOf(*second_));
        // Each connection gets a session row tying its id to a person, 5 for the first and 6 for
        // the second. Both rows are written through the first connection. The tests expect the
        // holder's name, so a lock must lead from connection to person.
        for (auto [id, person] : {std::pair{idA_, 5}, std::pair{idB_, 6}}) {
            SessionRow row;
            row.personKey = person;
            row.openedAt = Now();
            row.connectionId = id;
            row.login = person == 5 ? "LIS" : "WRONA";
            row.programId = "DOZODOR";
            RegisterSession(db_->Db(), row);
        }
    }
    // CURRENT_CONNECTION is Firebird's number of the attachment that runs the query, and
    // RDB$DATABASE is its system table of one row. The query must therefore run on the connection
    // asked about, in a transaction of its own.
    static std::int64_t IdOf(Connection& c)
    {
        Transaction t(c, {TransactionMode::ReadOnly});
        return QueryValue(t, "SELECT CURRENT_CONNECTION FROM RDB$DATABASE", {}).AsInteger();
    }
    // Keeps user, connection id and connection in step: if the id belonged to the other
    // connection, Held and the holder's name would speak of the wrong workstation. No patient,
    // stay or visit is set yet, so the caller may still change the kind of object.
    std::unique_ptr<TobjDaneWizyty> Hospital(bool first)
    {
        auto o = std::make_unique<TobjDaneWizyty>(first ? *system_ : *secondSystem_, Context());
        o->FRodzajObiektu = "S";
        o->UserKey = first ? 5 : 6;
        o->ConnectionId = first ? idA_ : idB_;
        o->UstawPolaczenie(first ? &db_->Db() : second_.get());
        return o;
    }
    // Counts the lock rows of one connection, which shows what is really held in the database,
    // apart from what the object says of itself.
    std::int64_t Held(int id) { return Count("SELECT COUNT(*) FROM ZASOBY WHERE IDPOLACZENIA = ?", {Variant(id)}); }

    // Members are destroyed in reverse order, so the system module goes first and the connection
    // it was made on goes last. Keep second_ declared before the other two.
    std::unique_ptr<Connection> second_;
    std::unique_ptr<Transaction> secondWork_;
    std::unique_ptr<TdmSystem> secondSystem_;
    int idA_ = 0, idB_ = 0;
};

// A takes patient, stay and visit; B, with the same keys, is refused all three, is told the holder
// and must leave no lock row behind.
TEST_F(Locks, HospitalObjectsLockPatientStayAndVisitAndNameTheHolder)
{
    auto a = Hospital(true);
    a->UstawPacjentaPobytWizyte(1, 100, 1);
    // The resource name is built from the keys, and a star closes each number. PACJENT.1* is thus
    // not the beginning of PACJENT.10*, and a visit is named by both stay and visit number.
    EXPECT_EQ(a->ZasobPacjenta(), "PACJENT.1*");
    EXPECT_EQ(a->ZasobPobytu(), "POBYT.100*");
    EXPECT_EQ(a->ZasobWizyty(), "POBYTWIZYTA.100*1*");
    EXPECT_TRUE(a->PacjentDostepny() && a->PobytDostepny() && a->WizytaDostepna());

    auto b = Hospital(false);
    b->UstawPacjentaPobytWizyte(1, 100, 1);
    EXPECT_FALSE(b->PacjentDostepny());
    EXPECT_FALSE(b->PobytDostepny());
    EXPECT_FALSE(b->WizytaDostepna());
    EXPECT_EQ(b->BlokujePacjenta(), "Lis Ewa");
    EXPECT_EQ(b->BlokujePobyt(), "Lis Ewa");
    EXPECT_EQ(b->BlokujeWizyte(), "Lis Ewa");
    EXPECT_EQ(Held(idB_), 0);

    // The same patient again is not released and retaken.
    const auto before = Held(idA_);
    a->SetPacjent(1);
    EXPECT_EQ(Held(idA_), before);
    EXPECT_EQ(a->ZasobPacjenta(), "PACJENT.1*");

    // A moves to visit 1 of another stay: the first visit's lock goes.
    a->UstawPacjentaPobytWizyte(1, 101, 1);
    // The visit number is still 1 but the stay has changed, so the resource must change too: a
    // visit number means nothing without its stay.
    EXPECT_EQ(a->ZasobWizyty(), "POBYTWIZYTA.101*1*");
    // B's refused visit lock is retried at the next evaluation; the refused
    // stay and patient locks only when their keys change.
    b->SetWizyta(1);
    EXPECT_TRUE(b->WizytaDostepna());
    EXPECT_EQ(b->ZasobWizyty(), "POBYTWIZYTA.100*1*");
    // A has moved on to stay 101, yet B still reads stay 100 as refused, because setting the visit
    // again does not change B's stay key. Patient 1 is still A's.
    EXPECT_FALSE(b->PobytDostepny());
    EXPECT_FALSE(b->PacjentDostepny());

}

// Two office (or desk) workstations on one visit: the first holds the visit,
// the second is told who and may not edit it until the first leaves it; the
// patient and the stay stay open to both.
TEST_F(Locks, ClinicObjectsLockTheVisitAndNameTheHolder)
{
    // Turns the hospital object into a clinic one before any key is set, so the first lock is
    // already taken by the clinic's rules.
    auto clinic = [&](bool first) {
        auto o = Hospital(first);
        o->FRodzajObiektu = "P";
        return o;
    };
    auto a = clinic(true);
    auto b = clinic(false);
    struct State {
        bool available;
        const char* holder;
        const char* held;   // the visit resource the object holds
    };
    // Puts the whole lock state into one tuple: patient and stay free, visit free, holder, visit
    // resource and stay resource. A step can then be compared at once for both objects.
    auto state = [](TobjDaneWizyty& o) {
        return std::tuple(o.PacjentDostepny() && o.PobytDostepny(), o.WizytaDostepna(), o.BlokujeWizyte(),
                          o.ZasobWizyty(), o.ZasobPobytu());
    };
    struct Step {
        const char* name;
        std::function<void()> act;
        State a, b;
    };
    // The steps run on the same two objects and build on each other, so their order can't be
    // changed. When A closes the visit, B still shows the old refusal; its answer changes when B
    // sets the visit again and the lock is tried anew.
    const std::vector<Step> steps = {
        {"A opens the visit", [&] { a->UstawPacjentaPobytWizyte(1, 100, 1); }, {true, "", "POBYTWIZYTA.100*1*"},
         {true, "", ""}},
        {"B opens the same visit", [&] { b->UstawPacjentaPobytWizyte(1, 100, 1); },
         {true, "", "POBYTWIZYTA.100*1*"}, {false, "Lis Ewa", ""}},
        {"B opens another visit of the stay", [&] { b->UstawPacjentaPobytWizyte(1, 100, 2); },
         {true, "", "POBYTWIZYTA.100*1*"}, {true, "", "POBYTWIZYTA.100*2*"}},
        {"B comes back to the held visit", [&] { b->UstawPacjentaPobytWizyte(1, 100, 1); },
         {true, "", "POBYTWIZYTA.100*1*"}, {false, "Lis Ewa", ""}},
        {"A closes the visit", [&] { a->UstawPacjentaPobytWizyte(1, 0, 0); }, {true, "", ""},
         {false, "Lis Ewa", ""}},
        {"B looks again", [&] { b->SetWizyta(1); }, {true, "", ""}, {true, "", "POBYTWIZYTA.100*1*"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        // The fixed first and last values hold through all the steps: patient and stay are open to
        // both objects, and a clinic object holds no stay resource.
        EXPECT_EQ(state(*a), std::tuple(true, step.a.available, std::string(step.a.holder), std::string(step.a.held),
                                        std::string()));
        EXPECT_EQ(state(*b), std::tuple(true, step.b.available, std::string(step.b.holder), std::string(step.b.held),
                                        std::string()));
    }
    // Closing the visit leaves the patient's resource with A, as the patient key was 1 throughout.
    // B worked on the same patient in the steps above and was not refused.
    EXPECT_EQ(a->ZasobPacjenta(), "PACJENT.1*");
}

// --- eWUŚ ---------------------------------------------------------------------------

TEST_F(VisitContext, EwusSenderFromInstallationOrProgramVariables)
{
    Exec("INSERT INTO INSTALACJE_NFZ (KLUCZ, ODDZIAL, KOD_SWIADCZ) VALUES (1, '05', 'S123')");
    Exec("INSERT INTO INSTALACJE_NFZ (KLUCZ, ODDZIAL, KOD_SWIADCZ) VALUES (2, '07', 'X')");
    Exec("INSERT INTO INSTALACJE_NFZ (KLUCZ, ODDZIAL, KOD_SWIADCZ) VALUES (3, '05', '')");
    Exec("INSERT INTO INSTALACJE_NFZ (KLUCZ, ODDZIAL) VALUES (4, '17')");
    // Installation 0 means none, and the three program variables are used instead. A case expects
    // either an error or a sender, and the other pointer is null.
    struct Case {
        const char* name;
        std::int64_t installation;
        const char* kch;
        const char* typ;
        const char* ident;
        const char* error;
        const char* sender;   // NFZ|typ|ident
    };
    // Branch 05 needs more data than 07. From an installation it gives type SWD and requires the
    // provider code; from the variables it needs a type, and SWD also an identifier, while LEK
    // goes without one. The type is accepted in lower case and returned in capitals, "lek" as
    // "LEK".
    const Case cases[] = {
        {"installation of an SWD branch", 1, "", "", "", nullptr, "05|SWD|S123"},
        {"installation of another branch", 2, "", "", "", nullptr, "07||"},
        {"installation without provider code", 3, "", "", "", "Brak identyfikatora świadczeniodawcy w danych instalacji",
         nullptr},
        {"installation of a wrong branch", 4, "", "", "", "Brak lub błędny oddział NFZ w danych instalacji", nullptr},
        {"default branch 07 needs nothing", 0, "07", "", "", nullptr, "07||"},
        {"no default branch", 0, "", "", "", "Brak lub błędny oddział NFZ w danych instalacji", nullptr},
        {"branch 05 without type", 0, "05", "", "", "Brak typu świadczeniodawcy w danych instalacji", nullptr},
        {"branch 05 with a wrong type", 0, "05", "XYZ", "", "Brak typu świadczeniodawcy w danych instalacji", nullptr},
        {"branch 05 LEK in any case", 0, "05", "lek", "", nullptr, "05|LEK|"},
        {"branch 05 SWD without identifier", 0, "05", "swd", "",
         "Brak identyfikatora świadczeniodawcy w danych instalacji", nullptr},
        {"branch 05 SWD with identifier", 0, "05", "SWD", "777", nullptr, "05|SWD|777"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All three variables are written in each case, empty ones too, so nothing is left from
        // the case before, and a new context is made after that.
        variables_.WriteAsString("Domyslne", "KCh", c.kch);
        variables_.WriteAsString("Firma", "EWUS_TYP", c.typ);
        variables_.WriteAsString("Firma", "EWUS_IDENT", c.ident);
        auto o = Office();
        if (c.error) {
            try {
                o->UstawInstalacjeEWUS(c.installation);
                // Reached when no exception came; without it a case that expects an error would
                // pass silently.
                ADD_FAILURE() << "no error";
            } catch (const Error& e) {
                EXPECT_EQ(std::string(e.what()), c.error);
            }
        } else {
            o->UstawInstalacjeEWUS(c.installation);
            EXPECT_EQ(o->Ewus_NFZ() + "|" + o->Ewus_typ() + "|" + o->Ewus_ident(), c.sender);
        }
    }
}

// The patients module's insurance check is sent as the office's unit says:
// the NFZ installation of the unit, else the program's default branch.
TEST_F(VisitContext, InsuranceCheckOfThePatientGoesWithTheUnitsSender)
{
    // Stands in for the insurance service: it records what it was asked and answers with status
    // "11" at the fixed time. User and password are left unnamed, so they play no part in the
    // comparison.
    class Broker : public SprawdzanieUprawnienEWUS {
    public:
        void SprawdzUprawnieniaEWUS(const std::string&, const std::string&, const std::string& oddzial,
                                    const std::string& typ, const std::string& ident, const std::string& lekarz,
                                    const std::string& pesel, OdpowiedzEWUS_Sprawdzenia& o) override
        {
            asked = oddzial + "|" + typ + "|" + ident + "|" + lekarz + "|" + pesel;
            o.Status = "11";
            o.Czas = kNow;
        }
        std::string asked;
    } broker;
    Exec("INSERT INTO INSTALACJE_NFZ (KLUCZ, ODDZIAL, KOD_SWIADCZ) VALUES (1, '05', 'S123')");
    // Unit 10 now has an installation and unit 20 has none, so one call is checked on both paths:
    // 05 with SWD and S123 for the first, the default branch 07 without type and identifier for
    // the second.
    Exec("UPDATE ZAKLADY SET INSTALACJA_NFZ = 1 WHERE KLUCZ = 10");
    for (const auto& [unit, sender] : {std::pair{std::int64_t{10}, "05|SWD|S123||80010112345"},
                                       {std::int64_t{20}, "07||||80010112345"}}) {
        auto o = Office(unit);
        // The module gets the address of a local object. The broker is declared outside the loop
        // and so outlives each context that uses it.
        o->dmPacjenci().UprawnieniaEWUS = &broker;
        o->dmPacjenci().SetKluczPacjenta(1);
        o->dmPacjenci().WeryfikacjaEWUS("user", "secret", "LEK9", false);
        // The place before the PESEL is empty in both expected texts, so the doctor's "LEK9" given
        // to the check is not passed on for these senders.
        EXPECT_EQ(broker.asked, sender) << unit;
        // Removes the stored answer, so the check for the second unit does not start with one from
        // the first.
        Exec("DELETE FROM ODPOWIEDZI_EWUS");
    }
    EXPECT_EQ(Value("SELECT TEST_CWU FROM PACJENCI WHERE KLUCZ = 1").AsString(), "11");
}

TEST_F(VisitContext, InsuranceAnswerOfTheDayIsTheNewestAndNothingFoundForgetsIt)
{
    // The answer's time is read into the workstation's local time.
    const qel::test::ScopedTimeZone warsaw("Europe/Warsaw");
    const std::string xml = "<a><ns2:status_cwu_odp data_czas_operacji=\"2024-06-10T09:00:05+02:00\" "
                            "id_operacji=\"OP-77\"/></a>";
    // The number is found with or without a namespace prefix and in double or single quotes, but
    // the element name must match whole: status_cwu_odpx gives nothing.
    EXPECT_EQ(TobjDaneWizyty::Ewus_numer_Z_XML(xml), "OP-77");
    EXPECT_EQ(TobjDaneWizyty::Ewus_numer_Z_XML("<status_cwu_odp id_operacji='X9'>"), "X9");
    EXPECT_EQ(TobjDaneWizyty::Ewus_numer_Z_XML("<status_cwu_odpx id_operacji='X9'>"), "");
    EXPECT_EQ(TobjDaneWizyty::Ewus_numer_Z_XML("<inne/>"), "");

    Exec("INSERT INTO ODPOWIEDZI_EWUS (PACJENT, DATA_CWU, TEST_CWU, DANE) VALUES (1, ?, '11', ?)",
         {Variant::FromDateTime(Day(2024, 6, 10, 9)), Variant(xml)});
    // Newer than the online check by an hour, on the same day. This statement must win, and its
    // number comes from NR_OSW, not from any XML.
    Exec("INSERT INTO ODPOWIEDZI_EWUS (PACJENT, DATA_CWU, TEST_CWU, NR_OSW, DOK_UBEZP_TYTUL_UBEZP, "
         "DOK_UBEZP_OSW_PDST) VALUES (1, ?, 'OSW', 15, '01', 'A')",
         {Variant::FromDateTime(Day(2024, 6, 10, 10))});
    Exec("INSERT INTO ODPOWIEDZI_EWUS (PACJENT, DATA_CWU, TEST_CWU, DANE) VALUES (2, ?, '11', ?)",
         {Variant::FromDateTime(Day(2024, 6, 9, 9)), Variant(xml)});
    Exec("INSERT INTO ODPOWIEDZI_EWUS (PACJENT, DATA_CWU, TEST_CWU) VALUES (2, ?, '10')",
         {Variant::FromDateTime(Day(2024, 6, 10, 12))});

    auto o = Office();
    // Asked at 15:00 while the answers are from 9:00 and 10:00: the day decides, not the hour.
    ASSERT_TRUE(o->Pobierz_EWUS(1, Day(2024, 6, 10, 15)));
    EXPECT_EQ(o->Ewus_wartosc(), "OSW");
    EXPECT_EQ(o->Ewus_numer(), "15");

    TQelClientDataSet& rp = o->dmRuchPrzychodni().RuchPrzychodni;
    // Opens the data set with zero keys, so there is a structure to append to. Each part below
    // appends a row, fills it and cancels it, so no value is carried over and nothing is saved.
    o->dmRuchPrzychodni().RuchPrzychodniOtworz(0, 0, 0, false);
    rp.Append();
    o->DaneZEwusDoDataSeta(rp, Day(2024, 6, 10, 14, 30));
    EXPECT_EQ(rp.FieldByName("DOK_UBEZP_TYP_DOKUM").AsString(), "O");
    // Not a plain copy of the stored answer, which holds 'A' in DOK_UBEZP_OSW_PDST.
    EXPECT_EQ(rp.FieldByName("DOK_UBEZP_OSW_TYP").AsString(), "P");
    EXPECT_EQ(rp.FieldByName("DOK_UBEZP_TYTUL_UBEZP").AsString(), "01");
    // A statement is valid for the one day: start and end are both midnight of 10 June, though the
    // call was made with 14:30.
    EXPECT_EQ(rp.FieldByName("DOK_UBEZP_POCZATEK").AsDateTime(), Day(2024, 6, 10));
    EXPECT_EQ(rp.FieldByName("DOK_UBEZP_KONIEC").AsDateTime(), Day(2024, 6, 10));
    rp.Cancel();

    // Patient 2 has only yesterday's check and today a "10": nothing, and
    // patient 1's statement is not kept for him.
    EXPECT_FALSE(o->Pobierz_EWUS(2, Day(2024, 6, 10)));
    // A failed fetch must clear the context. If patient 1's "OSW" stayed, the call below would
    // write his statement into another patient's visit.
    EXPECT_EQ(o->Ewus_wartosc(), "");
    rp.Append();
    o->DaneZEwusDoDataSeta(rp, Day(2024, 6, 10));
    EXPECT_TRUE(rp.FieldByName("DOK_UBEZP_TYP_DOKUM").IsNull());
    rp.Cancel();

    // An online check: number and time from the answer, title "EL".
    ASSERT_TRUE(o->Pobierz_EWUS(2, Day(2024, 6, 9)));
    EXPECT_EQ(o->Ewus_numer(), "OP-77");
    rp.Append();
    // The day asked for is 9 June, but the issue time expected below is 10 June 9:00:05, so it is
    // read from the XML and not from DATA_CWU. The tolerance of 2.0 / 86400 is two seconds as a
    // fraction of a day.
    o->DaneZEwusDoDataSeta(rp, Day(2024, 6, 9, 8));
    EXPECT_EQ(rp.FieldByName("DOK_UBEZP_TYP_DOKUM").AsString(), "W");
    EXPECT_EQ(rp.FieldByName("DOK_UBEZP_NUMER").AsString(), "OP-77");
    EXPECT_EQ(rp.FieldByName("DOK_UBEZP_TYTUL_UBEZP").AsString(), "EL");
    EXPECT_TRUE(rp.FieldByName("DOK_UBEZP_OSW_TYP").IsNull());
    // The time of the operation as the answer states it (offset applied):
    // 09:00:05 at +02:00 is 09:00:05 in Warsaw in June.
    EXPECT_NEAR(rp.FieldByName("DOK_UBEZP_DATA_WYST").AsDateTime(), Day(2024, 6, 10, 9) + 5.0 / 86400, 2.0 / 86400);
    rp.Cancel();
    EXPECT_FALSE(o->Pobierz_EWUS(0, Day(2024, 6, 9)));
}

// --- searches --------------------------------------------------------------------

TEST_F(VisitContext, PatientSearchesByPrefix)
{
    // Unit 20 is a diagnostic one, so the look-ups below are called with unit 0.
    auto o = Office(20);
    Lookup lookup;
    lookup.pacjenci = &o->dmPacjenci();
    o->skPacjenci = &lookup;

    // Outer spaces and the part after the semicolon don't spoil the search: 8001 alone is matched
    // as a prefix. One match opens the patient, and the context's own field follows. A blank text
    // gives 0 and looks for nobody.
    EXPECT_EQ(o->SzukajPacjentaWgPesel(" 8001;9999", false), 1);
    EXPECT_EQ(o->dmPacjenci().KluczPacjenta(), 1);
    EXPECT_EQ(o->FieldByName("pacjent").AsInteger(), 1);
    EXPECT_EQ(o->SzukajPacjentaWgPesel("  ", false), 0);

    // Nobody: a new patient record with the PESEL.
    EXPECT_EQ(o->SzukajPacjentaWgPesel("7501", false), -1);
    EXPECT_EQ(o->dmPacjenci().Pacjenci.State(), TDataSetState::dsInsert);
    EXPECT_EQ(o->dmPacjenci().Pacjenci.FieldByName("PESEL").AsString(), "7501");
    // Drops the new record before the next search; the module would otherwise remain in insert
    // mode with the number typed before.
    o->dmPacjenci().PacjenciAnuluj();
    EXPECT_TRUE(answers_->infos.empty());

    // A whole number nobody has: a number that cannot exist is told with
    // its reason, one that can is not.
    struct Whole {
        const char* pesel;
        std::vector<std::string> infos;
    };
    const std::string br = kMessageLineBreak;
    // The last digit is checked against the weights 1, 3, 7, 9 repeated. For 8503051235 the sum is
    // 108, so the digit must be 2 and 6 is wrong. For 8513051235 it is 115 and 5 is right, so that
    // number fails on month 13 alone. All three still begin a new patient.
    for (const Whole& c :
         {Whole{"85030512352", {}},
          Whole{"85030512356", {"Taki numer PESEL nie może istnieć : 85030512356" + br + "Błędna suma kontrolna w PESEL"}},
          Whole{"85130512355",
                {"Taki numer PESEL nie może istnieć : 85130512355" + br +
                 "Numer Pesel nie zawiera poprawnej daty urodzenia"}}}) {
        SCOPED_TRACE(c.pesel);
        answers_->infos.clear();
        EXPECT_EQ(o->SzukajPacjentaWgPesel(c.pesel, false), -1);
        EXPECT_EQ(answers_->infos, c.infos);
        EXPECT_EQ(o->dmPacjenci().Pacjenci.FieldByName("PESEL").AsString(), c.pesel);
        o->dmPacjenci().PacjenciAnuluj();
    }

    // Several: the look-up with the text; cancel, choice, failure.
    EXPECT_EQ(o->SzukajPacjentaWgPesel("9002", true), 0);
    lookup.choose = 3;
    EXPECT_EQ(o->SzukajPacjentaWgPesel("9002", true), 3);
    // The recorded call reads PESEL, number, flag and unit between bars. The percent sign turns
    // the typed text into a prefix pattern, R shows the true flag and a dash the false one.
    EXPECT_EQ(lookup.calls.back(), "9002%||R|0");
    EXPECT_EQ(o->SzukajPacjentaWgNumeru(" A", false), 3);
    EXPECT_EQ(lookup.calls.back(), "|A%|-|0");
    lookup.fail = true;
    // An empty number still opens the look-up, unlike a blank PESEL. Its failure does not escape
    // the search: the result is 0 as after a cancel, the user sees the message, and the log gets
    // it with the name of the action in front.
    EXPECT_EQ(o->SzukajPacjentaWgNumeru("", false), 0);
    ASSERT_FALSE(answers_->errors.empty());
    EXPECT_EQ(answers_->errors.back(), "okno nie działa");
    ASSERT_FALSE(log_.empty());
    EXPECT_EQ(log_.back(), "Wyszukiwanie pacjenta : okno nie działa");
    lookup.fail = false;

    // A number nobody has: -1 and nothing opened.
    const auto before = o->dmPacjenci().KluczPacjenta();
    // Differs from the PESEL search, which also returns -1 but begins a new record; here the
    // patient opened before must stay as he was.
    EXPECT_EQ(o->SzukajPacjentaWgNumeru("ZZ", false), -1);
    EXPECT_EQ(o->dmPacjenci().KluczPacjenta(), before);

    // The free look-up: unit 0 in a diagnostic unit, the unit in a clinic.
    lookup.choose = 2;
    EXPECT_EQ(o->SzukajPacjenta(false), 2);
    EXPECT_EQ(lookup.calls.back(), "||-|0");
    auto clinic = Office(10);
    // The look-up holds a pointer to the patients of one context, so it has to be moved to the new
    // one before the search.
    lookup.pacjenci = &clinic->dmPacjenci();
    clinic->skPacjenci = &lookup;
    EXPECT_EQ(clinic->SzukajPacjenta(true), 2);
    EXPECT_EQ(lookup.calls.back(), "||R|10");
}

// Two stays are alike but for the archive date. The same arguments are refused for 300 and
// accepted for 301, so the refusal comes from that date and not from another check.
TEST_F(VisitContext, ArchivedStayRefusesEditAndDeleteBeforeOtherChecks)
{
    Stay(300, 1, "A", Day(2024, 1, 5, 9));
    Exec("UPDATE POBYTY SET W_ARCHIWUM_OD = ? WHERE KLUCZ = 300", {Variant::FromDateTime(Day(2024, 3, 1))});
    Stay(301, 1, "A", Day(2024, 1, 6, 9));
    auto o = Office();
    // The stay must be open in the module first; the test sets it before each group of checks.
    o->dmPobyty().SetKluczPobytu(300);
    try {
        o->AkcjaBeforeEdit(1, 300, 1, true, false, 0, false, false, false, "", false);
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Dane zostały przeniesione do archiwum 01.03.2024");
    }
    EXPECT_THROW(o->AkcjaBeforeDelete(1, 300, 1, true, false, 0, false, ""), Error);
    o->dmPobyty().SetKluczPobytu(301);
    EXPECT_NO_THROW(o->AkcjaBeforeEdit(1, 301, 1, true, false, 0, false, false, false, "", false));
    // With a stay open, the default order date is its start including the hour; after the stay is
    // cleared, it is today's date without a time, taken from the fixed clock.
    EXPECT_EQ(o->DomyslnaDataZlecenia(), Day(2024, 1, 6, 9));
    o->dmPobyty().PobytyWyczysc();
    EXPECT_EQ(o->DomyslnaDataZlecenia(), DateOf(kNow));
}

// --- the visit protocol -------------------------------------------------------------

TEST_F(VisitContext, HospitalPatientQuestionsByUnitGroup)
{
    Stay(500, 1, "S", Day(2024, 6, 1, 8));
    Exec("INSERT INTO RUCHODDZIALOWY (POBYT, WIZYTA, ZAKLAD, STAN) VALUES (500, 1, 20, 'O')");
    // The stay has ward visit 1 and clinic visit 3, so the next number is 4: one above the
    // highest, not the count of visits plus one, which would be 3.
    Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, WIZYTA, PACJENT, ZAKLAD, PRZ_DATA, ROK, NUMER) VALUES (9000, 500, 3, 1, "
         "20, ?, 2024, 1)",
         {Variant::FromDateTime(Day(2024, 6, 2))});
    struct Case {
        const char* name;
        std::int64_t unit;
        bool answer;
        bool szpitalny;
        const char* question;
        std::int64_t stay;   // 0: a new stay; -1: nothing created
        std::int64_t visit;
    };
    // The same answer means different things. In diagnostics yes joins the hospital stay and no
    // starts a new one; in a clinic yes starts a new stay and no gives up the visit. A patient
    // marked as a hospital one joins the stay without a question, even in unit 10.
    const Case cases[] = {
        {"diagnostics, yes", 20, true, false,
         "Pacjent przebywa obecnie w szpitalu\n\rCzy dołączyć wizytę do pobytu szpitalnego ?", 500, 4},
        {"diagnostics, no", 20, false, false,
         "Pacjent przebywa obecnie w szpitalu\n\rCzy dołączyć wizytę do pobytu szpitalnego ?", 0, 1},
        {"clinic, yes", 10, true, false, "Pacjent przebywa obecnie w szpitalu\n\rCzy kontynuować rejestrację wizyty ?", 0,
         1},
        {"clinic, no", 10, false, false, "Pacjent przebywa obecnie w szpitalu\n\rCzy kontynuować rejestrację wizyty ?",
         -1, 0},
        {"hospital patient", 10, false, true, "", 500, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh answers for each case, so the questions counted below belong to this case alone.
        answers_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{c.answer});
        SetUserInteraction(answers_);
        auto o = Office(c.unit);
        o->PacjentSzpitalny = c.szpitalny;
        o->UtworzWizyteDozodoru(1, false, 0, 0, false);
        if (c.question[0]) {
            ASSERT_EQ(answers_->questions.size(), 1u);
            EXPECT_EQ(answers_->questions[0], c.question);
        } else {
            EXPECT_TRUE(answers_->questions.empty());
        }
        TQelClientDataSet& rp = o->dmRuchPrzychodni().RuchPrzychodni;
        if (c.stay < 0) {
            // Active is tested first, because after a refusal the data set may not have been
            // opened at all.
            EXPECT_FALSE(rp.Active() && rp.State() == TDataSetState::dsInsert);
            EXPECT_EQ(o->Wizyta(), 0);
            continue;
        }
        ASSERT_EQ(rp.State(), TDataSetState::dsInsert);
        if (c.stay > 0)
            EXPECT_EQ(rp.FieldByName("POBYT").AsInteger(), c.stay);
        else
            EXPECT_EQ(o->dmPobyty().Pobyty.State(), TDataSetState::dsInsert);
        EXPECT_EQ(rp.FieldByName("WIZYTA").AsInteger(), c.visit);
        EXPECT_EQ(o->Wizyta(), c.visit);
    }
}

// The order is offered when its date falls in a window around today, 10 June, and the window
// depends on the unit. Accepting links the visit to the order; an order outside the window raises
// no question and leaves no link.
TEST_F(VisitContext, AppointmentWindowAndItsQuestion)
{
    struct Case {
        const char* name;
        std::int64_t unit;
        TDateTime at;
        const char* extraCols;
        const char* extraVals;
        bool offered;
    };
    // For an office 6 days ahead is in and 7 is out, and 7 days back is out too, while diagnostics
    // still reach back 89 days, to 13 March. An entry of an outside queue is offered on its own
    // day but not a day later.
    const Case cases[] = {
        {"office, yesterday", 10, Day(2024, 6, 9, 10), "", "", true},
        {"office, 7 days ago", 10, Day(2024, 6, 3, 10), "", "", false},
        {"diagnostics, 89 days ago", 20, Day(2024, 6, 10) - 89 + 0.4, "", "", true},
        {"office, 6 days ahead", 10, Day(2024, 6, 16, 10), "", "", true},
        {"office, 7 days ahead", 10, Day(2024, 6, 17, 10), "", "", false},
        {"outside queue, yesterday", 10, Day(2024, 6, 9, 10), ", W_AP_KOLCE", ", 'T'", false},
        {"outside queue, today", 10, Day(2024, 6, 10, 8), ", W_AP_DILO", ", 'T'", true},
    };
    std::int64_t key = 700;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One order at a time: one left from an earlier case could be offered in place of the one
        // under test.
        Exec("DELETE FROM ZLECENIA");
        // The extra columns and values are added to the insert as text, which is why both begin
        // with a comma.
        Order(++key, 2, "A", c.at, c.unit, c.extraCols, c.extraVals);
        answers_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{true});
        SetUserInteraction(answers_);
        auto o = Office(c.unit);
        o->UtworzWizyteDozodoru(2, false, 0, 0, false);
        TQelClientDataSet& rp = o->dmRuchPrzychodni().RuchPrzychodni;
        if (c.offered) {
            ASSERT_EQ(answers_->questions.size(), 1u);
            EXPECT_EQ(answers_->questions[0], "Pacjent jest zapisany na " + FormatDateTime("dd.mm.yyyy", c.at) +
                                                  " do Wrona Piotr\n\rCzy bieżąca wizyta dotyczy tego zapisu w kolejce ?");
            EXPECT_EQ(rp.FieldByName("ZLECENIE").AsInteger(), key);
        } else {
            EXPECT_TRUE(answers_->questions.empty());
            EXPECT_TRUE(rp.FieldByName("ZLECENIE").IsNull());
        }
    }
}

// The answer concerns the link alone. After a no, ZLECENIE stays empty, but the doctor's number,
// diagnosis, payer and basis of the order of that day are still copied.
TEST_F(VisitContext, NoToTheAppointmentStillCopiesTheSameDayOrder)
{
    Order(800, 1, "B", Day(2024, 6, 10, 9));
    Exec("UPDATE ZLECENIA SET PODSTAWA = 'S', SKR_LEK_NR = '1234567', CHOROBA = 'J06.9', DOK_UBEZP_TYP_INSTYTUCJI = "
         "'G' WHERE KLUCZ = 800");
    answers_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{false});
    SetUserInteraction(answers_);
    auto o = Office();
    o->UtworzWizyteDozodoru(1, false, 0, 0, false);
    TQelClientDataSet& rp = o->dmRuchPrzychodni().RuchPrzychodni;
    EXPECT_EQ(answers_->questions.size(), 1u);
    EXPECT_TRUE(rp.FieldByName("ZLECENIE").IsNull());
    EXPECT_EQ(rp.FieldByName("SKR_LEK_NR").AsString(), "1234567");
    // The order's CHOROBA goes to the visit's first main diagnosis and also to the context's
    // Rozpoznanie field.
    EXPECT_EQ(rp.FieldByName("CHOROBAZAS1").AsString(), "J06.9");
    // Today: the current time; the order's data overwrite the patient's.
    EXPECT_EQ(rp.FieldByName("PRZ_DATA").AsDateTime(), kNow);
    EXPECT_EQ(rp.FieldByName("DOK_UBEZP_TYP_INSTYTUCJI").AsString(), "G");
    EXPECT_EQ(rp.FieldByName("PODSTAWA").AsString(), "S");
    EXPECT_EQ(rp.FieldByName("KODSWIADCZMZ3").AsString(), "4");
    EXPECT_EQ(o->FieldByName("Rozpoznanie").AsString(), "J06.9");

    // A queue entry given as the order fills the data, not the link.
    Order(801, 2, "T", Day(2024, 6, 20));
    Exec("UPDATE ZLECENIA SET SKR_LEK_NR = '7654321' WHERE KLUCZ = 801");
    auto q = Office();
    // The visit date is passed as 12 June 15:00, while the order itself is of 20 June; the visit
    // takes the day passed in, not the order's.
    q->UtworzWizyteDozodoru(2, false, 801, Day(2024, 6, 12, 15), false);
    TQelClientDataSet& r2 = q->dmRuchPrzychodni().RuchPrzychodni;
    EXPECT_TRUE(r2.FieldByName("ZLECENIE").IsNull());
    EXPECT_EQ(r2.FieldByName("SKR_LEK_NR").AsString(), "7654321");
    // Another day: midnight of that day.
    EXPECT_EQ(r2.FieldByName("PRZ_DATA").AsDateTime(), Day(2024, 6, 12));
}

// The unit's setting K decides the basis for patient 1, insured in branch 07. Patient 2 pays
// himself, has no branch and gets B in spite of the setting.
TEST_F(VisitContext, PayerAndBasisOfANewVisitFollowThePatient)
{
    Unit(10, "P", "PodstawaSwiadczeniaDozodoru=K\r\n");
    struct Case {
        std::int64_t patient;
        const char* payer;
        const char* branch;
        const char* basis;
    };
    for (const Case& c : {Case{1, "N", "07", "K"}, Case{2, "P", "", "B"}}) {
        SCOPED_TRACE(c.patient);
        auto o = Office();
        o->UtworzWizyteDozodoru(c.patient, false, 0, 0, false);
        TQelClientDataSet& rp = o->dmRuchPrzychodni().RuchPrzychodni;
        EXPECT_EQ(rp.FieldByName("DOK_UBEZP_TYP_INSTYTUCJI").AsString(), c.payer);
        // Trimmed so that padding of the column does not matter in the comparison.
        EXPECT_EQ(Trim(rp.FieldByName("DOK_UBEZP_ODDZIAL_NFZ").AsString()), c.branch);
        EXPECT_EQ(rp.FieldByName("PODSTAWA").AsString(), c.basis);
    }
    // A foreign identity document: the EU insurer, whatever the branch.
    Exec("UPDATE PACJENCI SET TYPDOWODU = '3', ADRPANSTWO = 'DE' WHERE KLUCZ = 1");
    Unit(10, "P", "Swiadczenie_MZ3=7\r\ntypWizyty=K\r\n");
    auto o = Office();
    o->UtworzWizyteDozodoru(1, false, 0, 0, false);
    TQelClientDataSet& rp = o->dmRuchPrzychodni().RuchPrzychodni;
    EXPECT_EQ(rp.FieldByName("DOK_UBEZP_TYP_INSTYTUCJI").AsString(), "I");
    // The country is taken from the patient's address and the title becomes UE. The two settings
    // of the unit written just before give the service code 7 and the visit type K.
    EXPECT_EQ(rp.FieldByName("DOK_UBEZP_PANSTWO").AsString(), "DE");
    EXPECT_EQ(rp.FieldByName("DOK_UBEZP_TYTUL_UBEZP").AsString(), "UE");
    EXPECT_EQ(rp.FieldByName("KODSWIADCZMZ3").AsString(), "7");
    EXPECT_EQ(rp.FieldByName("TYPWIZYTY").AsString(), "K");
}

// A visit from an order takes its payer and basis; the order's doctor receives when the unit says so
// and the user is not a doctor; an order booked on a private duty makes the
// visit private; the unit's default procedure is begun with the visit.
TEST_F(VisitContext, AVisitFromAnOrderTakesTheDoctorThePrivateDutyAndTheDefaultProcedure)
{
    Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA) VALUES (77, 'Porada')");
    // Both duties belong to person 6, so the cases differ in the type of duty alone. The
    // dictionary rows below turn the type into a payer: PRV into P, NFZ into N.
    Exec("INSERT INTO DYZUR (KLUCZ, OSOBA, TYP_DYZURU) VALUES (81, 6, 'PRV')");
    Exec("INSERT INTO DYZUR (KLUCZ, OSOBA, TYP_DYZURU) VALUES (82, 6, 'NFZ')");
    Exec("INSERT INTO SLOWNIKI_PLACOWE (TYP, IDENT, NAZWA, PLATNIK) VALUES ('TDZ', 'PRV', 'Prywatny', 'P')");
    Exec("INSERT INTO SLOWNIKI_PLACOWE (TYP, IDENT, NAZWA, PLATNIK) VALUES ('TDZ', 'NFZ', 'Kontrakt', 'N')");
    struct Case {
        const char* name;
        const char* group;
        const char* settings;
        std::int64_t duty;   // 0: none
        std::string visit;   // PRZ_OSOBA|DOK_UBEZP_TYP_INSTYTUCJI|DOK_UBEZP_ODDZIAL_NFZ|PODSTAWA|procedure begun
    };
    // Each case changes one thing against the first. LekarzWgZlecenia brings person 6 of the order
    // unless the user's group is L. The private duty outweighs the order's own N, 07 and S: payer
    // P, no branch, basis B.
    const Case cases[] = {
        {"the unit's receiving doctor", "R", "", 0, "5|N|07|S|"},
        {"the order's doctor", "R", "LekarzWgZlecenia=T\r\n", 0, "6|N|07|S|"},
        {"a doctor receives himself", "L", "LekarzWgZlecenia=T\r\n", 0, "5|N|07|S|"},
        {"a private duty", "R", "", 81, "5|P||B|"},
        {"a contracted duty", "R", "", 82, "5|N|07|S|"},
        {"the unit's default procedure", "R", "ProceduraBadania=77\r\n", 0, "5|N|07|S|77"},
    };
    std::int64_t key = 970;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // User group and unit settings are in place before Office makes the context, which works
        // with both.
        group_ = c.group;
        Unit(10, "P", c.settings);
        Order(++key, 1, "B", kNow);
        Exec("UPDATE ZLECENIA SET DOK_UBEZP_TYP_INSTYTUCJI = 'N', DOK_UBEZP_ODDZIAL_NFZ = '07', PODSTAWA = 'S' "
             "WHERE KLUCZ = ?",
             {Variant(key)});
        // The duty is put on the order only in the cases that have one; 0 leaves the column as
        // Order made it.
        if (c.duty)
            Exec("UPDATE ZLECENIA SET DYZUR = ?, ZNANYLEKARZ = 1 WHERE KLUCZ = ?", {Variant(c.duty), Variant(key)});
        auto o = Office();
        o->UtworzWizyteDozodoru(1, false, key, 0, false);
        TQelClientDataSet& rp = o->dmRuchPrzychodni().RuchPrzychodni;
        // Without the link to the order the values below would prove nothing about it, so the case
        // stops here.
        ASSERT_EQ(rp.FieldByName("ZLECENIE").AsInteger(), key);
        TQelClientDataSet& h = o->dmHistoria().Historia;
        std::string visit = rp.FieldByName("PRZ_OSOBA").AsString();
        for (const char* n : {"DOK_UBEZP_TYP_INSTYTUCJI", "DOK_UBEZP_ODDZIAL_NFZ", "PODSTAWA"})
            visit += "|" + Trim(rp.FieldByName(n).AsString());
        // The procedure is read only while the history is in insert mode, that is, when one was
        // begun with the visit; otherwise the last place stays empty.
        visit += "|" + (h.State() == TDataSetState::dsInsert ? h.FieldByName("PROCEDURA").AsString() : std::string());
        EXPECT_EQ(visit, c.visit);
    }
}

// An office visit for a ward takes the cancer staging of the patient's
// latest stay on that ward admitted within 60 days; an office not for a
// ward, or an older stay, gives none.
TEST_F(VisitContext, AWardsVisitTakesTheStagingOfARecentStayOnTheWard)
{
    // The hospital stay began 90 days ago, beyond the limit, while the ward admission is 30, 60 or
    // 61 days old. What counts is the admission to the ward, not the start of the stay.
    Stay(400, 1, "S", kNow - 90);
    Stay(500, 1, "A", kNow);
    struct Case {
        bool dlaOddzialu;
        int dniPrzed;   // the ward admission, days before the visit
        std::string staging;
    };
    // The limit is inclusive: 60 days still gives the staging, 61 does not. The last case repeats
    // the 30 days without the ward flag and gets nothing.
    for (const Case& c : {Case{true, 30, "T2|N1|IIa"}, Case{true, 60, "T2|N1|IIa"}, Case{true, 61, "||"},
                          Case{false, 30, "||"}}) {
        SCOPED_TRACE(testing::Message() << c.dlaOddzialu << " " << c.dniPrzed);
        Exec("DELETE FROM RUCHODDZIALOWY");
        Exec("INSERT INTO RUCHODDZIALOWY (POBYT, WIZYTA, ROK, ZAKLAD, NUMER, POWROT, PACJENT, STAN, PRZ_DATA, NWT_TUMOR, "
             "NWT_NODULES, NWT_STOPIEN) VALUES (400, 1, 2024, 10, 1, 0, 1, 'Z', ?, 'T2', 'N1', 'IIa')",
             {Variant::FromDateTime(DateOf(kNow) - c.dniPrzed + 0.5)});
        auto o = Office();
        // Set before the visit is created, because the staging is copied during that call.
        o->DlaOddzialu = c.dlaOddzialu;
        o->UtworzWizyteDozodoru(1, false, 0, 0, false);
        TQelClientDataSet& rp = o->dmRuchPrzychodni().RuchPrzychodni;
        EXPECT_EQ(Trim(rp.FieldByName("NWT_TUMOR").AsString()) + "|" + Trim(rp.FieldByName("NWT_NODULES").AsString()) +
                      "|" + Trim(rp.FieldByName("NWT_STOPIEN").AsString()),
                  c.staging);
    }
}

// A new visit without a diagnosis takes those of the patient's latest visit
// in the unit within a year when the unit says so; a diagnosis brought by
// the order stays.
TEST_F(VisitContext, ANewVisitTakesTheDiagnosesOfTheLatestVisitOfTheYear)
{
    // Patient 2: visits in the unit 400 and 200 days ago and one in another
    // unit 100 days ago; patient 3: one in the unit 400 days ago.
    struct Earlier {
        std::int64_t stay, patient;
        int daysAgo;
        std::int64_t unit;
        const char* code;
    };
    int id = 0;
    // The visit of 100 days ago is the newest but in unit 20, and the one of 400 days is in the
    // unit but too old. This leaves J20 of 200 days ago as the right source for patient 2, and
    // none for patient 3.
    for (const Earlier& e : {Earlier{400, 2, 400, 10, "I10"}, Earlier{401, 2, 200, 10, "J20"},
                             Earlier{402, 2, 100, 20, "E11"}, Earlier{403, 3, 400, 10, "I10"}}) {
        Stay(e.stay, e.patient, "A", kNow - e.daysAgo, e.unit);
        Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, PACJENT, POBYT, WIZYTA, ZAKLAD, ROK, NUMER, PRZ_DATA, CHOROBAZAS1, "
             "CHOROBAWSP1) VALUES (?, ?, ?, 1, ?, 2024, ?, ?, ?, 'Z00')",
             {Variant(++id), Variant(e.patient), Variant(e.stay), Variant(e.unit), Variant(id),
              Variant::FromDateTime(kNow - e.daysAgo), Variant(std::string(e.code))});
    }
    Order(990, 2, "B", kNow, 20);   // another unit's: no source of a visit not made from it
    Exec("UPDATE ZLECENIA SET CHOROBA = 'R51' WHERE KLUCZ = 990");
    const char* const kTak = "PoprzednieRozpoznanie=T\r\n";
    struct Case {
        const char* settings;
        std::int64_t patient, order;
        std::string diagnoses;   // CHOROBAZAS1|CHOROBAWSP1
    };
    // In the last case the order's R51 stands and the second place stays empty: the earlier
    // visit's Z00 is not mixed in beside a diagnosis from the order. With no setting nothing is
    // copied, even for patient 2.
    for (const Case& c : {Case{kTak, 2, 0, "J20|Z00"}, Case{"", 2, 0, "|"}, Case{kTak, 3, 0, "|"},
                          Case{kTak, 2, 990, "R51|"}}) {
        SCOPED_TRACE(testing::Message() << c.settings << c.patient << "/" << c.order);
        // Rewrites the settings of unit 10 for the case before the context is made.
        Unit(10, "P", c.settings);
        auto o = Office();
        o->UtworzWizyteDozodoru(c.patient, false, c.order, 0, false);
        TQelClientDataSet& rp = o->dmRuchPrzychodni().RuchPrzychodni;
        EXPECT_EQ(Trim(rp.FieldByName("CHOROBAZAS1").AsString()) + "|" + Trim(rp.FieldByName("CHOROBAWSP1").AsString()),
                  c.diagnoses);
    }
}

} // namespace
