// The visit context and the clinic visit controller on a database made by
// the updater's scripts, with a scripted answerer and a fixed clock: the
// modules it owns, the locks between two connections, the insurance answer
// of a day, the patient searches, the archive rule, the visit protocol and
// the save, delete, procedures, care card, NFZ results and closing.
#include "dLaboratorium.h"
#include "oDaneWizyty.h"
#include "oVovarevared.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelFirebird.h"
#include "QelParamList.h"
#include "QelSessions.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "SprawdzeniaNFZ.h"
#include "dHistoria.h"
#include "dPacjenci.h"
#include "dPobyty.h"
#include "dRuchPrzychodni.h"
#include "dSystem.h"
#include "dZlecenia.h"
#include "support/RegisterDatabaseTest.h"
#include "support/ScopedTimeZone.h"

#include <gtest/gtest.h>

#include <tuple>

#include <functional>

#include <memory>
#include <string>
#include <vector>

using namespace qel;

namespace {

TDateTime Day(int y, int m, int d, int h = 0, int mi = 0) { return EncodeDate(y, m, d) + (h * 60 + mi) / 1440.0; }

const TDateTime kNow = Day(2024, 6, 10, 11, 30);

// The office object counting its checks before a save.
class CountingOffice : public TobjPrzychodni {
public:
    using TobjPrzychodni::TobjPrzychodni;
    int checks = 0;

protected:
    void TestyPrzedZapisemDozodoru(bool AAutomat) override
    {
        ++checks;
        TobjPrzychodni::TestyPrzedZapisemDozodoru(AAutomat);
    }
};

std::string Lines(std::initializer_list<const char*> lines)
{
    std::string t;
    for (const char* l : lines)
        t += (t.empty() ? "" : kMessageLineBreak) + std::string(l);
    return t;
}

class Lookup : public WyszukiwaniePacjenta {
public:
    TdmPacjenci* pacjenci = nullptr;
    std::int64_t choose = 0;   // 0: cancel
    bool fail = false;
    std::vector<std::string> calls;
    bool Szukaj(const std::string& pesel, const std::string& numer, bool rej, const std::string&,
                std::int64_t zaklad) override
    {
        calls.push_back(pesel + "|" + numer + "|" + (rej ? "R" : "-") + "|" + std::to_string(zaklad));
        if (fail)
            throw Error("okno nie działa");
        if (choose == 0)
            return false;
        pacjenci->SetKluczPacjenta(choose);
        return true;
    }
};

class Cards : public KartyPacjenta {
public:
    std::vector<Karta> cards;
    int chosen = -1;
    std::vector<std::string> items;   // "card:wykonanie:typ:unit"
    std::vector<Karta> KartyTypuD(std::int64_t) override { return cards; }
    int WybierzKarte(const std::string& caption, const std::vector<Karta>&) override
    {
        captions.push_back(caption);
        return chosen;
    }
    bool MaWykonanie(std::int64_t karta, std::int64_t w) override
    {
        const std::string prefix = std::to_string(karta) + ":" + std::to_string(w) + ":";
        for (const auto& i : items)
            if (i.rfind(prefix, 0) == 0)
                return true;
        return false;
    }
    void DodajSkladnik(std::int64_t karta, TDateTime, const std::string& typ, std::int64_t unit,
                       std::int64_t w) override
    {
        items.push_back(std::to_string(karta) + ":" + std::to_string(w) + ":" + typ + ":" + std::to_string(unit));
    }
    std::vector<std::string> captions;
};

class Checks : public SprawdzeniaNFZ {
public:
    std::string codes;
    std::string TestNFZWizyty(TQelFields&, TQelFields&) override { return codes; }
};

class VisitContext : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (5, 'Lis', 'Ewa')");
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (6, 'Wrona', 'Piotr')");
        Unit(10, "P", "");
        Unit(20, "D", "");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, NUMER, KASACHORYCH) VALUES "
             "(1, 'Kowalski', 'Jan', '80010112345', 'A100', '07')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, NUMER) VALUES (2, 'Nowak', 'Anna', '90020254321', "
             "'A200')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, NUMER) VALUES (3, 'Nowak', 'Ewa', '90020299999', "
             "'B300')");
        variables_.WriteAsString("Domyslne", "KCh", "07");
        variables_.WriteAsString("Wskazniki", "TYPWIZYTYDLANFZ", "1");
        answers_ = std::make_shared<ScriptedInteraction>();
        previous_ = SetUserInteraction(answers_);
    }
    void TearDown() override { SetUserInteraction(previous_); }

    void Unit(std::int64_t key, const char* group, const std::string& settings)
    {
        Exec("UPDATE OR INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, DANE) VALUES (?, ?, ?, ?) MATCHING (KLUCZ)",
             {Variant(key), Variant(std::string("Jednostka ") + group), Variant(std::string(group)),
              Variant("[Domyslne]\r\n" + settings)});
    }

    KontekstWizyty Context()
    {
        KontekstWizyty k;
        k.Variables = &variables_;
        k.Formats = &formats_;
        k.Nfz = &checks_;
        k.Zegar = [] { return kNow; };
        k.GrupaUzytkownika = group_;
        k.Log = [this](const std::string& line) { log_.push_back(line); };
        return k;
    }

    template <class Object = TobjPrzychodni>
    std::unique_ptr<Object> Office(std::int64_t unit = 10, TdmSystem* system = nullptr)
    {
        auto o = std::make_unique<Object>(system ? *system : *system_, Context());
        o->SetState("DOZODORLEKARSKI");
        o->SetZaklad(unit);
        o->SetOsoba(5);
        o->FieldByName("DataPrzyjecia").SetValue(Variant::FromDateTime(DateOf(kNow)));
        o->FieldByName("OsobaPrzyjmujaca").SetAsInteger(5);
        o->FieldByName("Dozodor").SetAsInteger(unit);
        auto badanie = std::make_unique<TdmHistoria>(system ? *system : *system_);
        badanie->Historia.QelDataSetCustomState().WriteAsBoolean("STAN", "BADANIE", true);
        o->UstawBadanie(std::move(badanie));
        return o;
    }

    void Stay(std::int64_t key, std::int64_t patient, const char* kind, TDateTime at, std::int64_t unit = 10)
    {
        Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_DATA, ZGL_ROK, ZGL_ZAKLAD) VALUES (?, ?, ?, ?, 2024, ?)",
             {Variant(key), Variant(patient), Variant(std::string(kind)), Variant::FromDateTime(at), Variant(unit)});
    }
    void Order(std::int64_t key, std::int64_t patient, const char* type, TDateTime at, std::int64_t unit = 10,
               const char* extraCols = "", const char* extraVals = "")
    {
        Exec(std::string("INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, STAN, NA_KIEDY, DATA, WYK_ZAKLAD, DO_KOGO") +
                 extraCols + ") VALUES (?, ?, ?, 'D', ?, ?, ?, 6" + extraVals + ")",
             {Variant(key), Variant(patient), Variant(std::string(type)), Variant::FromDateTime(at),
              Variant::FromDateTime(at), Variant(unit)});
    }
    std::int64_t Count(const std::string& sql, const std::vector<Variant>& p = {}) { return Value(sql, p).AsInteger(); }

    std::string group_ = "L";
    TQelParamList variables_;
    TQelParamList formats_{"[Display]\r\nDateFormat=dd.mm.yyyy\r\n"};
    Checks checks_;
    std::vector<std::string> log_;
    std::shared_ptr<ScriptedInteraction> answers_;
    std::shared_ptr<UserInteraction> previous_;
};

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
    EXPECT_EQ(o->GetQelObjectAs<ModulNazwany<TdmPacjenci>>("dmpacjenci")->modul, &o->dmPacjenci());
    EXPECT_EQ(o->GetQelObjectAs<TdmRuchPrzychodni>("DmRuchPrzychodni"), &o->dmRuchPrzychodni());
    for (const char* l : {"P", "X", "B", "Y", "R", "C", "Z", "H", "J"})
        EXPECT_NE(o->GetQelObject(std::string("plikdoworda_") + l), nullptr) << l;
    EXPECT_EQ(o->dmPacjenci().objDaneWizyty, o.get());
    EXPECT_EQ(o->dmRuchPrzychodni().objDaneWizyty, o.get());
    EXPECT_TRUE(o->dmPacjenci().Pacjenci.QelDataSetCustomState().ReadAsBoolean("STAN", "MEDYCZNE"));
    EXPECT_EQ(o->FieldByName("AktualnoscDeklaracji").AsInteger(), 1);
    // The unit sets the unit group and the modules' unit.
    EXPECT_EQ(o->GrupaZakladow, "P");
    EXPECT_EQ(o->dmPobyty().Zaklad, 10);
    EXPECT_EQ(o->dmLaboratorium().ZakladUzytkownika(), 10);
    EXPECT_EQ(o->FieldByName("ZAKLAD").AsInteger(), 10);
    o->UstawPacjentaPobytWizyte(1, 44, 2);
    EXPECT_EQ(o->FieldByName("pacjent").AsInteger(), 1);
    EXPECT_EQ(o->FieldByName("POBYT").AsInteger(), 44);
    EXPECT_EQ(o->FieldByName("Wizyta").AsInteger(), 2);
    EXPECT_EQ(o->dmPobyty().Wizyta, 2);
}

// --- locks over two connections --------------------------------------------------

class Locks : public VisitContext {
protected:
    void SetUp() override
    {
        VisitContext::SetUp();
        second_ = db_->OpenAnother();
        secondSystem_ = std::make_unique<TdmSystem>(*second_, [this] { return secondWork_.get(); });
        idA_ = static_cast<int>(IdOf(db_->Db()));
        idB_ = static_cast<int>(IdOf(*second_));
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
    static std::int64_t IdOf(Connection& c)
    {
        Transaction t(c, {TransactionMode::ReadOnly});
        return QueryValue(t, "SELECT CURRENT_CONNECTION FROM RDB$DATABASE", {}).AsInteger();
    }
    std::unique_ptr<TobjDaneWizyty> Hospital(bool first)
    {
        auto o = std::make_unique<TobjDaneWizyty>(first ? *system_ : *secondSystem_, Context());
        o->FRodzajObiektu = "S";
        o->UserKey = first ? 5 : 6;
        o->ConnectionId = first ? idA_ : idB_;
        o->UstawPolaczenie(first ? &db_->Db() : second_.get());
        return o;
    }
    std::int64_t Held(int id) { return Count("SELECT COUNT(*) FROM ZASOBY WHERE IDPOLACZENIA = ?", {Variant(id)}); }

    std::unique_ptr<Connection> second_;
    std::unique_ptr<Transaction> secondWork_;
    std::unique_ptr<TdmSystem> secondSystem_;
    int idA_ = 0, idB_ = 0;
};

TEST_F(Locks, HospitalObjectsLockPatientStayAndVisitAndNameTheHolder)
{
    auto a = Hospital(true);
    a->UstawPacjentaPobytWizyte(1, 100, 1);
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
    EXPECT_EQ(a->ZasobWizyty(), "POBYTWIZYTA.101*1*");
    // B's refused visit lock is retried at the next evaluation; the refused
    // stay and patient locks only when their keys change.
    b->SetWizyta(1);
    EXPECT_TRUE(b->WizytaDostepna());
    EXPECT_EQ(b->ZasobWizyty(), "POBYTWIZYTA.100*1*");
    EXPECT_FALSE(b->PobytDostepny());
    EXPECT_FALSE(b->PacjentDostepny());

}

// Two office (or desk) workstations on one visit: the first holds the visit,
// the second is told who and may not edit it until the first leaves it; the
// patient and the stay stay open to both.
TEST_F(Locks, ClinicObjectsLockTheVisitAndNameTheHolder)
{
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
    auto state = [](TobjDaneWizyty& o) {
        return std::tuple(o.PacjentDostepny() && o.PobytDostepny(), o.WizytaDostepna(), o.BlokujeWizyte(),
                          o.ZasobWizyty(), o.ZasobPobytu());
    };
    struct Step {
        const char* name;
        std::function<void()> act;
        State a, b;
    };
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
        EXPECT_EQ(state(*a), std::tuple(true, step.a.available, std::string(step.a.holder), std::string(step.a.held),
                                        std::string()));
        EXPECT_EQ(state(*b), std::tuple(true, step.b.available, std::string(step.b.holder), std::string(step.b.held),
                                        std::string()));
    }
    EXPECT_EQ(a->ZasobPacjenta(), "PACJENT.1*");
}

// --- eWUŚ ---------------------------------------------------------------------------

TEST_F(VisitContext, EwusSenderFromInstallationOrProgramVariables)
{
    Exec("INSERT INTO INSTALACJE_NFZ (KLUCZ, ODDZIAL, KOD_SWIADCZ) VALUES (1, '05', 'S123')");
    Exec("INSERT INTO INSTALACJE_NFZ (KLUCZ, ODDZIAL, KOD_SWIADCZ) VALUES (2, '07', 'X')");
    Exec("INSERT INTO INSTALACJE_NFZ (KLUCZ, ODDZIAL, KOD_SWIADCZ) VALUES (3, '05', '')");
    Exec("INSERT INTO INSTALACJE_NFZ (KLUCZ, ODDZIAL) VALUES (4, '17')");
    struct Case {
        const char* name;
        std::int64_t installation;
        const char* kch;
        const char* typ;
        const char* ident;
        const char* error;
        const char* sender;   // NFZ|typ|ident
    };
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
        variables_.WriteAsString("Domyslne", "KCh", c.kch);
        variables_.WriteAsString("Firma", "EWUS_TYP", c.typ);
        variables_.WriteAsString("Firma", "EWUS_IDENT", c.ident);
        auto o = Office();
        if (c.error) {
            try {
                o->UstawInstalacjeEWUS(c.installation);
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
    Exec("UPDATE ZAKLADY SET INSTALACJA_NFZ = 1 WHERE KLUCZ = 10");
    for (const auto& [unit, sender] : {std::pair{std::int64_t{10}, "05|SWD|S123||80010112345"},
                                       {std::int64_t{20}, "07||||80010112345"}}) {
        auto o = Office(unit);
        o->dmPacjenci().UprawnieniaEWUS = &broker;
        o->dmPacjenci().SetKluczPacjenta(1);
        o->dmPacjenci().WeryfikacjaEWUS("user", "secret", "LEK9", false);
        EXPECT_EQ(broker.asked, sender) << unit;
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
    EXPECT_EQ(TobjDaneWizyty::Ewus_numer_Z_XML(xml), "OP-77");
    EXPECT_EQ(TobjDaneWizyty::Ewus_numer_Z_XML("<status_cwu_odp id_operacji='X9'>"), "X9");
    EXPECT_EQ(TobjDaneWizyty::Ewus_numer_Z_XML("<status_cwu_odpx id_operacji='X9'>"), "");
    EXPECT_EQ(TobjDaneWizyty::Ewus_numer_Z_XML("<inne/>"), "");

    Exec("INSERT INTO ODPOWIEDZI_EWUS (PACJENT, DATA_CWU, TEST_CWU, DANE) VALUES (1, ?, '11', ?)",
         {Variant::FromDateTime(Day(2024, 6, 10, 9)), Variant(xml)});
    Exec("INSERT INTO ODPOWIEDZI_EWUS (PACJENT, DATA_CWU, TEST_CWU, NR_OSW, DOK_UBEZP_TYTUL_UBEZP, "
         "DOK_UBEZP_OSW_PDST) VALUES (1, ?, 'OSW', 15, '01', 'A')",
         {Variant::FromDateTime(Day(2024, 6, 10, 10))});
    Exec("INSERT INTO ODPOWIEDZI_EWUS (PACJENT, DATA_CWU, TEST_CWU, DANE) VALUES (2, ?, '11', ?)",
         {Variant::FromDateTime(Day(2024, 6, 9, 9)), Variant(xml)});
    Exec("INSERT INTO ODPOWIEDZI_EWUS (PACJENT, DATA_CWU, TEST_CWU) VALUES (2, ?, '10')",
         {Variant::FromDateTime(Day(2024, 6, 10, 12))});

    auto o = Office();
    ASSERT_TRUE(o->Pobierz_EWUS(1, Day(2024, 6, 10, 15)));
    EXPECT_EQ(o->Ewus_wartosc(), "OSW");
    EXPECT_EQ(o->Ewus_numer(), "15");

    TQelClientDataSet& rp = o->dmRuchPrzychodni().RuchPrzychodni;
    o->dmRuchPrzychodni().RuchPrzychodniOtworz(0, 0, 0, false);
    rp.Append();
    o->DaneZEwusDoDataSeta(rp, Day(2024, 6, 10, 14, 30));
    EXPECT_EQ(rp.FieldByName("DOK_UBEZP_TYP_DOKUM").AsString(), "O");
    EXPECT_EQ(rp.FieldByName("DOK_UBEZP_OSW_TYP").AsString(), "P");
    EXPECT_EQ(rp.FieldByName("DOK_UBEZP_TYTUL_UBEZP").AsString(), "01");
    EXPECT_EQ(rp.FieldByName("DOK_UBEZP_POCZATEK").AsDateTime(), Day(2024, 6, 10));
    EXPECT_EQ(rp.FieldByName("DOK_UBEZP_KONIEC").AsDateTime(), Day(2024, 6, 10));
    rp.Cancel();

    // Patient 2 has only yesterday's check and today a "10": nothing, and
    // patient 1's statement is not kept for him.
    EXPECT_FALSE(o->Pobierz_EWUS(2, Day(2024, 6, 10)));
    EXPECT_EQ(o->Ewus_wartosc(), "");
    rp.Append();
    o->DaneZEwusDoDataSeta(rp, Day(2024, 6, 10));
    EXPECT_TRUE(rp.FieldByName("DOK_UBEZP_TYP_DOKUM").IsNull());
    rp.Cancel();

    // An online check: number and time from the answer, title "EL".
    ASSERT_TRUE(o->Pobierz_EWUS(2, Day(2024, 6, 9)));
    EXPECT_EQ(o->Ewus_numer(), "OP-77");
    rp.Append();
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
    auto o = Office(20);
    Lookup lookup;
    lookup.pacjenci = &o->dmPacjenci();
    o->skPacjenci = &lookup;

    EXPECT_EQ(o->SzukajPacjentaWgPesel(" 8001;9999", false), 1);
    EXPECT_EQ(o->dmPacjenci().KluczPacjenta(), 1);
    EXPECT_EQ(o->FieldByName("pacjent").AsInteger(), 1);
    EXPECT_EQ(o->SzukajPacjentaWgPesel("  ", false), 0);

    // Nobody: a new patient record with the PESEL.
    EXPECT_EQ(o->SzukajPacjentaWgPesel("7501", false), -1);
    EXPECT_EQ(o->dmPacjenci().Pacjenci.State(), TDataSetState::dsInsert);
    EXPECT_EQ(o->dmPacjenci().Pacjenci.FieldByName("PESEL").AsString(), "7501");
    o->dmPacjenci().PacjenciAnuluj();
    EXPECT_TRUE(answers_->infos.empty());

    // A whole number nobody has: a number that cannot exist is told with
    // its reason, one that can is not.
    struct Whole {
        const char* pesel;
        std::vector<std::string> infos;
    };
    const std::string br = kMessageLineBreak;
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
    EXPECT_EQ(lookup.calls.back(), "9002||R|0");
    EXPECT_EQ(o->SzukajPacjentaWgNumeru(" A", false), 3);
    EXPECT_EQ(lookup.calls.back(), "|A|-|0");
    lookup.fail = true;
    EXPECT_EQ(o->SzukajPacjentaWgNumeru("", false), 0);
    ASSERT_FALSE(answers_->errors.empty());
    EXPECT_EQ(answers_->errors.back(), "okno nie działa");
    ASSERT_FALSE(log_.empty());
    EXPECT_EQ(log_.back(), "Wyszukiwanie pacjenta : okno nie działa");
    lookup.fail = false;

    // A number nobody has: -1 and nothing opened.
    const auto before = o->dmPacjenci().KluczPacjenta();
    EXPECT_EQ(o->SzukajPacjentaWgNumeru("ZZ", false), -1);
    EXPECT_EQ(o->dmPacjenci().KluczPacjenta(), before);

    // The free look-up: unit 0 in a diagnostic unit, the unit in a clinic.
    lookup.choose = 2;
    EXPECT_EQ(o->SzukajPacjenta(false), 2);
    EXPECT_EQ(lookup.calls.back(), "||-|0");
    auto clinic = Office(10);
    lookup.pacjenci = &clinic->dmPacjenci();
    clinic->skPacjenci = &lookup;
    EXPECT_EQ(clinic->SzukajPacjenta(true), 2);
    EXPECT_EQ(lookup.calls.back(), "||R|10");
}

TEST_F(VisitContext, ArchivedStayRefusesEditAndDeleteBeforeOtherChecks)
{
    Stay(300, 1, "A", Day(2024, 1, 5, 9));
    Exec("UPDATE POBYTY SET W_ARCHIWUM_OD = ? WHERE KLUCZ = 300", {Variant::FromDateTime(Day(2024, 3, 1))});
    Stay(301, 1, "A", Day(2024, 1, 6, 9));
    auto o = Office();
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
    EXPECT_EQ(o->DomyslnaDataZlecenia(), Day(2024, 1, 6, 9));
    o->dmPobyty().PobytyWyczysc();
    EXPECT_EQ(o->DomyslnaDataZlecenia(), DateOf(kNow));
}

// --- the visit protocol -------------------------------------------------------------

TEST_F(VisitContext, HospitalPatientQuestionsByUnitGroup)
{
    Stay(500, 1, "S", Day(2024, 6, 1, 8));
    Exec("INSERT INTO RUCHODDZIALOWY (POBYT, WIZYTA, ZAKLAD, STAN) VALUES (500, 1, 20, 'O')");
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
        Exec("DELETE FROM ZLECENIA");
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
    q->UtworzWizyteDozodoru(2, false, 801, Day(2024, 6, 12, 15), false);
    TQelClientDataSet& r2 = q->dmRuchPrzychodni().RuchPrzychodni;
    EXPECT_TRUE(r2.FieldByName("ZLECENIE").IsNull());
    EXPECT_EQ(r2.FieldByName("SKR_LEK_NR").AsString(), "7654321");
    // Another day: midnight of that day.
    EXPECT_EQ(r2.FieldByName("PRZ_DATA").AsDateTime(), Day(2024, 6, 12));
}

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
        group_ = c.group;
        Unit(10, "P", c.settings);
        Order(++key, 1, "B", kNow);
        Exec("UPDATE ZLECENIA SET DOK_UBEZP_TYP_INSTYTUCJI = 'N', DOK_UBEZP_ODDZIAL_NFZ = '07', PODSTAWA = 'S' "
             "WHERE KLUCZ = ?",
             {Variant(key)});
        if (c.duty)
            Exec("UPDATE ZLECENIA SET DYZUR = ?, ZNANYLEKARZ = 1 WHERE KLUCZ = ?", {Variant(c.duty), Variant(key)});
        auto o = Office();
        o->UtworzWizyteDozodoru(1, false, key, 0, false);
        TQelClientDataSet& rp = o->dmRuchPrzychodni().RuchPrzychodni;
        ASSERT_EQ(rp.FieldByName("ZLECENIE").AsInteger(), key);
        TQelClientDataSet& h = o->dmHistoria().Historia;
        std::string visit = rp.FieldByName("PRZ_OSOBA").AsString();
        for (const char* n : {"DOK_UBEZP_TYP_INSTYTUCJI", "DOK_UBEZP_ODDZIAL_NFZ", "PODSTAWA"})
            visit += "|" + Trim(rp.FieldByName(n).AsString());
        visit += "|" + (h.State() == TDataSetState::dsInsert ? h.FieldByName("PROCEDURA").AsString() : std::string());
        EXPECT_EQ(visit, c.visit);
    }
}

// An office visit for a ward takes the cancer staging of the patient's
// latest stay on that ward admitted within 60 days; an office not for a
// ward, or an older stay, gives none.
TEST_F(VisitContext, AWardsVisitTakesTheStagingOfARecentStayOnTheWard)
{
    Stay(400, 1, "S", kNow - 90);
    Stay(500, 1, "A", kNow);
    struct Case {
        bool dlaOddzialu;
        int dniPrzed;   // the ward admission, days before the visit
        std::string staging;
    };
    for (const Case& c : {Case{true, 30, "T2|N1|IIa"}, Case{true, 60, "T2|N1|IIa"}, Case{true, 61, "||"},
                          Case{false, 30, "||"}}) {
        SCOPED_TRACE(testing::Message() << c.dlaOddzialu << " " << c.dniPrzed);
        Exec("DELETE FROM RUCHODDZIALOWY");
        Exec("INSERT INTO RUCHODDZIALOWY (POBYT, WIZYTA, ROK, ZAKLAD, NUMER, POWROT, PACJENT, STAN, PRZ_DATA, NWT_TUMOR, "
             "NWT_NODULES, NWT_STOPIEN) VALUES (400, 1, 2024, 10, 1, 0, 1, 'Z', ?, 'T2', 'N1', 'IIa')",
             {Variant::FromDateTime(DateOf(kNow) - c.dniPrzed + 0.5)});
        auto o = Office();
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
    for (const Case& c : {Case{kTak, 2, 0, "J20|Z00"}, Case{"", 2, 0, "|"}, Case{kTak, 3, 0, "|"},
                          Case{kTak, 2, 990, "R51|"}}) {
        SCOPED_TRACE(testing::Message() << c.settings << c.patient << "/" << c.order);
        Unit(10, "P", c.settings);
        auto o = Office();
        o->UtworzWizyteDozodoru(c.patient, false, c.order, 0, false);
        TQelClientDataSet& rp = o->dmRuchPrzychodni().RuchPrzychodni;
        EXPECT_EQ(Trim(rp.FieldByName("CHOROBAZAS1").AsString()) + "|" + Trim(rp.FieldByName("CHOROBAWSP1").AsString()),
                  c.diagnoses);
    }
}

// --- save, delete -------------------------------------------------------------------

TEST_F(VisitContext, SaveWritesStayVisitExaminationAndOrderInOneTransaction)
{
    Order(900, 1, "B", Day(2024, 6, 10, 9));
    answers_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{true});
    SetUserInteraction(answers_);
    auto o = Office();
    o->UtworzWizyteDozodoru(1, false, 0, 0, false);
    TQelClientDataSet& rp = o->dmRuchPrzychodni().RuchPrzychodni;
    ASSERT_EQ(rp.FieldByName("ZLECENIE").AsInteger(), 900);
    o->SprawdzeniePobytuDozodoru(false);
    o->ZapiszPobytDozodoru(false);
    const std::int64_t stay = o->Pobyt();
    ASSERT_GT(stay, 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM POBYTY WHERE KLUCZ = ? AND RODZAJ = 'A'", {Variant(stay)}), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM RUCHPRZYCHODNI WHERE POBYT = ? AND WIZYTA = 1 AND NUMER > 0 AND ROK = 2024",
                    {Variant(stay)}),
              1);
    const std::int64_t exam = Value("SELECT BADANIE FROM RUCHPRZYCHODNI WHERE POBYT = ?", {Variant(stay)}).AsInteger();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM HISTORIA WHERE KLUCZ = ? AND TYP = 'B' AND POBYT = ?",
                    {Variant(exam), Variant(stay)}),
              1);
    EXPECT_EQ(Value("SELECT STAN FROM ZLECENIA WHERE KLUCZ = 900").AsString(), "W");
    EXPECT_EQ(Value("SELECT WYK_OSOBA FROM ZLECENIA WHERE KLUCZ = 900").AsInteger(), 5);

    // Saving again leaves the order alone.
    Exec("UPDATE ZLECENIA SET WYK_OSOBA = 6 WHERE KLUCZ = 900");
    rp.Edit();
    rp.FieldByName("UWAGI").SetAsString("kontrola");
    o->ZapiszPobytDozodoru(false);
    EXPECT_EQ(Value("SELECT WYK_OSOBA FROM ZLECENIA WHERE KLUCZ = 900").AsInteger(), 6);

    // Deleting the visit returns the order to booked; the stay stays while
    // an order of it remains.
    Order(901, 1, "B", Day(2024, 6, 20), 10, ", POBYT", ", 0");
    Exec("UPDATE ZLECENIA SET POBYT = ? WHERE KLUCZ = 901", {Variant(stay)});
    o->UsunPobytDozodoru();
    EXPECT_EQ(Value("SELECT STAN FROM ZLECENIA WHERE KLUCZ = 900").AsString(), "D");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM RUCHPRZYCHODNI WHERE POBYT = ?", {Variant(stay)}), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM HISTORIA WHERE KLUCZ = ?", {Variant(exam)}), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM POBYTY WHERE KLUCZ = ?", {Variant(stay)}), 1)
        << "the order still points at the stay";
    EXPECT_EQ(o->Wizyta(), 0);
    EXPECT_EQ(o->Pobyt(), 0);
}

// A save runs its refusing checks once: in the check step when the write
// step follows it with the same data, else in the write step; the visit
// object's diagnosis follows the visit that was saved.
TEST_F(VisitContext, TheChecksBeforeASaveRunOnceAndTheDiagnosisFollowsTheVisit)
{
    answers_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{});
    SetUserInteraction(answers_);
    auto o = Office<CountingOffice>();
    o->UtworzWizyteDozodoru(1, false, 0, 0, false);
    TQelClientDataSet& rp = o->dmRuchPrzychodni().RuchPrzychodni;
    EXPECT_EQ(o->FieldByName("Rozpoznanie").AsString(), "");

    struct Step {
        const char* name;
        bool checkStep;
        bool changeBetween;
        const char* diagnosis;
        int checks;
    };
    const Step steps[] = {
        {"check step then write step", true, false, "J06.9", 1},
        {"write step alone", false, false, "J20.0", 1},
        {"the visit's day changed after the check step", true, true, "J06.9", 2},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        o->checks = 0;
        if (!Editing(rp))
            rp.Edit();
        rp.FieldByName("CHOROBAZAS1").SetAsString(std::string(" ") + step.diagnosis);
        if (step.checkStep)
            o->SprawdzeniePobytuDozodoru(false);
        if (step.changeBetween)
            rp.FieldByName("PRZ_DATA").SetAsDateTime(rp.FieldByName("PRZ_DATA").AsDateTime() + 1.0 / 24);
        o->ZapiszPobytDozodoru(false);
        EXPECT_EQ(o->checks, step.checks);
        EXPECT_EQ(o->FieldByName("Rozpoznanie").AsString(), step.diagnosis);
        EXPECT_EQ(Value("SELECT CHOROBAZAS1 FROM RUCHPRZYCHODNI WHERE POBYT = ?", {Variant(o->Pobyt())}).AsString(),
                  step.diagnosis);
    }
}

TEST_F(VisitContext, DeleteRemovesTheStayOnlyWhenNothingElseRefersToIt)
{
    auto o = Office();
    o->UtworzWizyteDozodoru(2, false, 0, 0, false);
    o->ZapiszPobytDozodoru(false);
    const std::int64_t stay = o->Pobyt();
    o->UsunPobytDozodoru();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM POBYTY WHERE KLUCZ = ?", {Variant(stay)}), 0);
}

TEST_F(VisitContext, BadInputIsRefusedAndNothingWritten)
{
    auto o = Office();
    o->UtworzWizyteDozodoru(2, false, 0, 0, false);
    TQelClientDataSet& rp = o->dmRuchPrzychodni().RuchPrzychodni;
    rp.FieldByName("PRZ_DATA").SetAsDateTime(Day(2024, 6, 11, 9));
    try {
        o->ZapiszPobytDozodoru(false);
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), Lines({"Data wizyty w gabinecie niezgodna", "z datą rejestracji w przychodni",
                                                "(korygować można tylko godzinę przyjęcia)"}));
    }
    EXPECT_EQ(rp.State(), TDataSetState::dsInsert);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM POBYTY WHERE PACJENT = 2"), 0);
    // Only the hour changed: fine, but a referral after the visit is not.
    rp.FieldByName("PRZ_DATA").SetAsDateTime(Day(2024, 6, 10, 8));
    rp.FieldByName("SKR_DATA").SetAsDateTime(Day(2024, 6, 11));
    try {
        o->ZapiszPobytDozodoru(false);
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Data skierowania późniejsza od daty wizyty");
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM RUCHPRZYCHODNI WHERE PACJENT = 2"), 0);
    // A referral of the same day, even of a later hour, is fine.
    rp.FieldByName("SKR_DATA").SetAsDateTime(Day(2024, 6, 10, 10));
    o->ZapiszPobytDozodoru(false);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM RUCHPRZYCHODNI WHERE PACJENT = 2"), 1);
}

TEST_F(VisitContext, TwoOfficesCreatingVisitsInOneStayGetOneAndTwo)
{
    Stay(600, 2, "A", Day(2024, 6, 10, 8));
    auto second = db_->OpenAnother();
    std::unique_ptr<Transaction> work;
    TdmSystem secondSystem(*second, [&] { return work.get(); });
    auto a = Office(10);
    auto b = Office(10, &secondSystem);
    a->UtworzWizyteDozodoru(2, false, 0, 0, false);
    b->UtworzWizyteDozodoru(2, false, 0, 0, false);
    EXPECT_EQ(a->Wizyta(), 1);
    EXPECT_EQ(b->Wizyta(), 1);
    a->ZapiszPobytDozodoru(false);
    b->ZapiszPobytDozodoru(false);
    EXPECT_EQ(a->Wizyta(), 1);
    EXPECT_EQ(b->Wizyta(), 2);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM RUCHPRZYCHODNI WHERE POBYT = 600"), 2);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM HISTORIA WHERE POBYT = 600 AND WIZYTA = 2 AND TYP = 'B'"), 1)
        << "the examination record moves with its visit";
    // Two saves at the very same moment: the key refuses the second.
    EXPECT_THROW(Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, WIZYTA, PACJENT, ZAKLAD, ROK, NUMER, PRZ_DATA) "
                      "VALUES (9900, 600, 2, 2, 10, 2024, 99, CURRENT_TIMESTAMP)"),
                 std::exception);
}

// An empty visit type is the NFZ visit type for a payer other than private,
// the unit's own for a private visit; the book number drawn at the first
// save stays at every later save.
TEST_F(VisitContext, SaveDefaultsTheVisitTypeByPayerAndKeepsTheBookNumber)
{
    Unit(10, "P", "typWizyty=K\r\n");
    struct Case {
        std::int64_t patient;
        const char* payer;
        const char* type;
    };
    for (const Case& c : {Case{1, "N", "1"}, Case{2, "P", "K"}}) {
        SCOPED_TRACE(c.patient);
        auto o = Office();
        o->UtworzWizyteDozodoru(c.patient, false, 0, 0, false);
        TQelClientDataSet& rp = o->dmRuchPrzychodni().RuchPrzychodni;
        ASSERT_EQ(rp.FieldByName("DOK_UBEZP_TYP_INSTYTUCJI").AsString(), c.payer);
        rp.FieldByName("TYPWIZYTY").Clear();
        o->ZapiszPobytDozodoru(false);
        const std::int64_t id = rp.FieldByName("ID_NFZ").AsInteger();
        EXPECT_EQ(Trim(Value("SELECT TYPWIZYTY FROM RUCHPRZYCHODNI WHERE ID_NFZ = ?", {Variant(id)}).AsString()), c.type);
        const std::int64_t number = Value("SELECT NUMER FROM RUCHPRZYCHODNI WHERE ID_NFZ = ?", {Variant(id)}).AsInteger();
        ASSERT_GT(number, 0);
        rp.Edit();
        rp.FieldByName("UWAGI").SetAsString("ponownie");
        o->ZapiszPobytDozodoru(false);
        EXPECT_EQ(Value("SELECT NUMER FROM RUCHPRZYCHODNI WHERE ID_NFZ = ?", {Variant(id)}).AsInteger(), number);
        EXPECT_EQ(Trim(Value("SELECT UWAGI FROM RUCHPRZYCHODNI WHERE ID_NFZ = ?", {Variant(id)}).AsString()), "ponownie");
        o->UsunPobytDozodoru();
    }
}

// A new visit from an order: the receiving doctor performs it, the logged
// user only when the visit has none; the order leaves the queue only when
// it was queued for the visit's day; the card items waiting for the order
// become the visit.
TEST_F(VisitContext, VisitFromAnOrderNamesItsPerformerAndEmptiesItsQueuePlace)
{
    struct Case {
        const char* name;
        std::int64_t receiving;
        std::int64_t user;
        const char* queued;
        TDateTime queueDay;
        std::int64_t performer;   // 0: null
        const char* queuedAfter;
        std::int64_t placeAfter;   // 0: null
    };
    const Case cases[] = {
        {"receiving doctor, queued today", 6, 5, "T", Day(2024, 6, 10, 8), 6, "N", 0},
        {"no receiving doctor, queued today", 0, 5, "T", Day(2024, 6, 10, 8), 5, "N", 0},
        {"nobody", 0, 0, "T", Day(2024, 6, 10, 8), 0, "N", 0},
        {"queued for another day", 6, 5, "T", Day(2024, 6, 3, 8), 6, "T", 4},
        {"not in a queue", 6, 5, "N", Day(2024, 6, 10, 8), 6, "N", 4},
    };
    std::int64_t key = 920;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++key;
        Order(key, 2, "B", c.queueDay);
        Exec("UPDATE ZLECENIA SET W_KOLEJCE = ?, NR_KOLEJKI = 4 WHERE KLUCZ = ?",
             {Variant(std::string(c.queued)), Variant(key)});
        Exec("INSERT INTO SKLADNIKI_KARTYPAC (KARTA, TYP, DOTYCZY, ZLECENIE) VALUES (60, 'DB', ?, ?)",
             {Variant(key), Variant(key)});
        Exec("INSERT INTO SKLADNIKI_KARTYPAC (KARTA, TYP, DOTYCZY, ZLECENIE, WYKONANIE) VALUES (60, 'DG', ?, ?, 77)",
             {Variant(key), Variant(key)});
        Exec("INSERT INTO SKLADNIKI_KARTYPAC (KARTA, TYP, DOTYCZY, ZLECENIE) VALUES (60, 'DA', ?, 1)", {Variant(key)});
        auto o = Office();
        o->SetOsoba(c.user);
        o->FieldByName("OsobaPrzyjmujaca").SetAsInteger(c.receiving);
        o->UtworzWizyteDozodoru(2, false, key, 0, false);
        TQelClientDataSet& rp = o->dmRuchPrzychodni().RuchPrzychodni;
        ASSERT_EQ(rp.FieldByName("ZLECENIE").AsInteger(), key);
        o->ZapiszPobytDozodoru(false);
        const std::int64_t id = Value("SELECT ID_NFZ FROM RUCHPRZYCHODNI WHERE ZLECENIE = ?", {Variant(key)}).AsInteger();
        ASSERT_GT(id, 0);
        const auto row = [&](const char* column) {
            return Value(std::string("SELECT ") + column + " FROM ZLECENIA WHERE KLUCZ = ?", {Variant(key)});
        };
        EXPECT_EQ(Trim(row("STAN").AsString()), "W");
        EXPECT_EQ(row("WYK_DATA").AsDateTime(), kNow);
        if (c.performer > 0)
            EXPECT_EQ(row("WYK_OSOBA").AsInteger(), c.performer);
        else
            EXPECT_TRUE(row("WYK_OSOBA").IsNull());
        EXPECT_EQ(Trim(row("W_KOLEJCE").AsString()), c.queuedAfter);
        if (c.placeAfter > 0)
            EXPECT_EQ(row("NR_KOLEJKI").AsInteger(), c.placeAfter);
        else
            EXPECT_TRUE(row("NR_KOLEJKI").IsNull());
        const auto item = [&](const char* typ) {
            return Value("SELECT WYKONANIE FROM SKLADNIKI_KARTYPAC WHERE KARTA = 60 AND TYP = ? AND DOTYCZY = ?",
                         {Variant(std::string(typ)), Variant(key)});
        };
        EXPECT_EQ(item("DB").AsInteger(), id) << "the order's waiting item";
        EXPECT_EQ(item("DG").AsInteger(), 77) << "an item done before";
        EXPECT_TRUE(item("DA").IsNull()) << "another order's item";
        o->UsunPobytDozodoru();
    }
}

// The examination record follows the visit's time and doctor at every
// save; a visit without a doctor leaves the record without one (null, not 0).
TEST_F(VisitContext, ExaminationRecordTakesTheVisitsDateAndDoctor)
{
    auto o = Office();
    o->UtworzWizyteDozodoru(2, false, 0, 0, false);
    o->ZapiszPobytDozodoru(false);
    TQelClientDataSet& rp = o->dmRuchPrzychodni().RuchPrzychodni;
    const std::int64_t exam = rp.FieldByName("BADANIE").AsInteger();
    ASSERT_GT(exam, 0);
    const auto record = [&](const char* column) {
        return Value(std::string("SELECT ") + column + " FROM HISTORIA WHERE KLUCZ = ?", {Variant(exam)});
    };
    EXPECT_EQ(record("DATA").AsDateTime(), kNow);
    EXPECT_EQ(record("OSOBA").AsInteger(), 5);

    // Only the hour, then only the doctor.
    rp.Edit();
    rp.FieldByName("PRZ_DATA").SetAsDateTime(Day(2024, 6, 10, 9, 15));
    o->ZapiszPobytDozodoru(false);
    EXPECT_EQ(record("DATA").AsDateTime(), Day(2024, 6, 10, 9, 15));
    EXPECT_EQ(record("OSOBA").AsInteger(), 5);
    rp.Edit();
    rp.FieldByName("PRZ_OSOBA").SetAsInteger(6);
    o->ZapiszPobytDozodoru(false);
    EXPECT_EQ(record("DATA").AsDateTime(), Day(2024, 6, 10, 9, 15));
    EXPECT_EQ(record("OSOBA").AsInteger(), 6);

    rp.Edit();
    rp.FieldByName("PRZ_OSOBA").Clear();
    o->ZapiszPobytDozodoru(false);
    EXPECT_TRUE(record("OSOBA").IsNull());
    EXPECT_EQ(record("DATA").AsDateTime(), Day(2024, 6, 10, 9, 15));
}

// A medical record of the visit being edited is saved with the visit, also
// one that was begun before its stay had a key; one of another visit or
// unit is not.
TEST_F(VisitContext, TheVisitsPendingMedicalRecordIsSavedWithIt)
{
    Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA) VALUES (77, 'Porada')");
    struct Case {
        const char* name;
        bool noStay;
        std::int64_t visitDelta;
        std::int64_t unit;   // 0: the visit's
        bool saved;
    };
    const Case cases[] = {
        {"the visit's record", false, 0, 0, true},
        {"begun without a stay", true, 0, 0, true},
        {"another visit's record", false, 1, 0, false},
        {"another unit's record", false, 0, 20, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exec("DELETE FROM HISTORIA");
        auto o = Office();
        o->UtworzWizyteDozodoru(2, false, 0, 0, false);
        o->UtworzProcedureDozodoru(77, 1);
        TQelClientDataSet& h = o->dmHistoria().Historia;
        ASSERT_EQ(h.State(), TDataSetState::dsInsert);
        if (c.noStay)
            h.FieldByName("POBYT").SetAsInteger(0);
        if (c.visitDelta)
            h.FieldByName("WIZYTA").SetAsInteger(h.FieldByName("WIZYTA").AsInteger() + c.visitDelta);
        if (c.unit)
            h.FieldByName("ZAKLAD").SetAsInteger(c.unit);
        o->ZapiszPobytDozodoru(false);
        const std::int64_t stay = o->Pobyt();
        EXPECT_EQ(Count("SELECT COUNT(*) FROM HISTORIA WHERE PROCEDURA = 77 AND POBYT = ?", {Variant(stay)}),
                  c.saved ? 1 : 0);
        EXPECT_EQ(Editing(h), !c.saved);
        if (Editing(h))
            h.Cancel();
    }
}

// A visit whose number another office took meanwhile moves to the next
// number; when the save then fails, the visit, its examination record and
// the object are back at the number they had, and the next save moves again.
TEST_F(VisitContext, AVisitNumberMovedForAClashIsRestoredWhenTheSaveFails)
{
    Exec("CREATE EXCEPTION ODMOWA_TESTU 'odmowa zapisu'");
    Exec("CREATE TRIGGER RUCHPRZYCHODNI_ODMOWA FOR RUCHPRZYCHODNI BEFORE INSERT AS BEGIN IF (NEW.UWAGI = 'odmowa') "
         "THEN EXCEPTION ODMOWA_TESTU; END");
    Stay(600, 2, "A", Day(2024, 6, 10, 8));
    auto second = db_->OpenAnother();
    std::unique_ptr<Transaction> work;
    TdmSystem secondSystem(*second, [&] { return work.get(); });
    auto a = Office(10);
    auto b = Office(10, &secondSystem);
    a->UtworzWizyteDozodoru(2, false, 0, 0, false);
    b->UtworzWizyteDozodoru(2, false, 0, 0, false);
    a->ZapiszPobytDozodoru(false);
    TQelClientDataSet& rp = b->dmRuchPrzychodni().RuchPrzychodni;
    TQelClientDataSet& exam = b->dmBadanie()->Historia;
    rp.FieldByName("UWAGI").SetAsString("odmowa");
    EXPECT_THROW(b->ZapiszPobytDozodoru(false), std::exception);
    EXPECT_EQ(rp.State(), TDataSetState::dsInsert);
    EXPECT_EQ(rp.FieldByName("WIZYTA").AsInteger(), 1);
    EXPECT_EQ(exam.FieldByName("WIZYTA").AsInteger(), 1);
    EXPECT_EQ(b->Wizyta(), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM RUCHPRZYCHODNI WHERE POBYT = 600"), 1);

    rp.FieldByName("UWAGI").SetAsString("");
    b->ZapiszPobytDozodoru(false);
    EXPECT_EQ(b->Wizyta(), 2);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM RUCHPRZYCHODNI WHERE POBYT = 600 AND WIZYTA = 2"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM HISTORIA WHERE POBYT = 600 AND WIZYTA = 2 AND TYP = 'B'"), 1);
}

// The office asks for an eWUŚ check before a visit is saved only for a
// visit of today with a payer (private visits too when the unit says so),
// and not when today's check is already there.
TEST_F(VisitContext, EwusIsAskedForTodaysVisitWithAPayer)
{
    const std::string question = "Brak lub nieaktualne dane o ubezpieczeniu - eWUŚ\n\rCzy sprawdzić teraz uprawnienia "
                                 "pacjenta ?";
    struct Case {
        const char* name;
        std::int64_t patient;
        TDateTime day;   // 0: today
        const char* settings;
        bool checkedToday;
        bool asked;
        bool noPayer = false;
    };
    const Case cases[] = {
        {"NFZ payer, today", 1, 0, "", false, true},
        {"NFZ payer, yesterday", 1, Day(2024, 6, 9), "", false, false},
        {"NFZ payer, tomorrow", 1, Day(2024, 6, 11), "", false, false},
        {"private, today", 2, 0, "", false, false},
        {"no payer, today", 1, 0, "", false, false, true},
        {"private, today, unit checks private visits", 2, 0, "EWUS_DlaPrywatnych=T\r\n", false, true},
        {"NFZ payer, checked today", 1, 0, "", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exec("DELETE FROM HISTORIA");
        Exec("DELETE FROM RUCHPRZYCHODNI");
        Exec("DELETE FROM POBYTY");
        Exec("UPDATE PACJENCI SET TEST_CWU = ?, DATA_CWU = ?",
             {c.checkedToday ? Variant(std::string("1")) : Variant(),
              c.checkedToday ? Variant::FromDateTime(Day(2024, 6, 10, 7)) : Variant()});
        Unit(10, "P", c.settings);
        auto o = Office();
        o->JestLoginEWUS = true;
        o->dmPacjenci().SetKluczPacjenta(c.patient);
        o->UtworzWizyteDozodoru(c.patient, false, 0, c.day, false);
        if (c.noPayer)
            o->dmRuchPrzychodni().RuchPrzychodni.FieldByName("DOK_UBEZP_TYP_INSTYTUCJI").Clear();
        answers_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{false});
        SetUserInteraction(answers_);
        o->SprawdzeniePobytuDozodoru(false);
        EXPECT_EQ(answers_->questions, c.asked ? std::vector<std::string>{question} : std::vector<std::string>{});
    }
}

// A child without PESEL is checked through its insurer's PESEL, up to 180
// days of age.
TEST_F(VisitContext, EwusOfAChildWithoutPeselGoesThroughItsInsurerUpTo180Days)
{
    const std::string question = "Brak lub nieaktualne dane o ubezpieczeniu - eWUŚ\n\rCzy sprawdzić teraz uprawnienia "
                                 "opiekuna dziecka ?";
    struct Case {
        const char* name;
        int days;
        std::int64_t insurer;
        bool asked;
    };
    const Case cases[] = {
        {"180 days", 180, 1, true},
        {"181 days", 181, 1, false},
        {"no insurer", 30, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exec("DELETE FROM HISTORIA");
        Exec("DELETE FROM RUCHPRZYCHODNI");
        Exec("DELETE FROM POBYTY");
        Exec("UPDATE OR INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, KASACHORYCH, DATAURODZENIA, UBEZPIECZYCIEL) "
             "VALUES (4, 'Kowalska', 'Ola', '07', ?, ?) MATCHING (KLUCZ)",
             {Variant::FromDateTime(DateOf(kNow) - c.days), c.insurer > 0 ? Variant(c.insurer) : Variant()});
        auto o = Office();
        o->JestLoginEWUS = true;
        o->dmPacjenci().Pacjenci.QelDataSetCustomState().WriteAsBoolean("STAN", "MEDYCZNE", true);
        o->dmPacjenci().SetKluczPacjenta(4);
        o->UtworzWizyteDozodoru(4, false, 0, 0, false);
        answers_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{false});
        SetUserInteraction(answers_);
        o->SprawdzeniePobytuDozodoru(false);
        EXPECT_EQ(answers_->questions, c.asked ? std::vector<std::string>{question} : std::vector<std::string>{});
    }
}

// A procedure added to a private visit is never marked for NFZ, even one
// that NFZ pays elsewhere.
TEST_F(VisitContext, ProceduresOfAPrivateVisitAreNotForNfz)
{
    Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, NFZ) VALUES (78, 'Porada NFZ', 'T')");
    Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, NFZ) VALUES (79, 'Porada prywatna', 'N')");
    struct Case {
        std::int64_t patient;
        std::int64_t procedure;
        const char* forNfz;
    };
    for (const Case& c : {Case{1, 78, "T"}, Case{1, 79, ""}, Case{2, 78, ""}}) {
        SCOPED_TRACE(std::to_string(c.patient) + "/" + std::to_string(c.procedure));
        auto o = Office();
        o->UtworzWizyteDozodoru(c.patient, false, 0, 0, false);
        o->UtworzProcedureDozodoru(c.procedure, 1);
        EXPECT_EQ(Trim(o->dmHistoria().Historia.FieldByName("DOKASY").AsString()), c.forNfz);
    }
}

// The day of a visit must be its outpatient or laboratory stay's day; the
// visits of other stays may move.
TEST_F(VisitContext, OnlyOutpatientAndLaboratoryStaysHoldTheVisitToTheirDay)
{
    struct Case {
        const char* kind;
        bool refused;
    };
    for (const Case& c : {Case{"A", true}, Case{"L", true}, Case{"S", false}, Case{"I", false}}) {
        SCOPED_TRACE(c.kind);
        auto o = Office();
        o->UtworzWizyteDozodoru(2, false, 0, 0, false);
        o->dmPobyty().Pobyty.FieldByName("RODZAJ").SetAsString(c.kind);
        o->dmRuchPrzychodni().RuchPrzychodni.FieldByName("PRZ_DATA").SetAsDateTime(Day(2024, 6, 11, 9));
        if (c.refused)
            EXPECT_THROW(o->SprawdzeniePobytuDozodoru(false), Error);
        else
            EXPECT_NO_THROW(o->SprawdzeniePobytuDozodoru(false));
    }
}

// A procedure added at a visit: today's visit gives the current time; the
// performer is the user for the medical groups, the visit's doctor for the
// others or where the unit says so; a treatment-room unit counts one
// exposure; a diagnostic unit links the visit's order.
TEST_F(VisitContext, ProcedureAtAVisitTakesTimePerformerExposureAndOrder)
{
    Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA) VALUES (77, 'Porada')");
    struct Case {
        const char* name;
        const char* group;
        std::int64_t unit;
        const char* settings;
        const char* unitType;
        std::int64_t performer;
        bool exposure;
        bool order;
    };
    const Case cases[] = {
        {"doctor", "L", 10, "", "", 6, false, false},
        {"nurse", "P", 10, "", "", 6, false, false},
        {"registration", "R", 10, "", "", 5, false, false},
        {"the unit names the visit's doctor", "L", 10, "ProceduryPrzyjmujacego=T\r\n", "", 5, false, false},
        {"treatment room", "L", 10, "", "T", 6, true, false},
        {"diagnostic unit", "L", 20, "", "", 6, false, true},
    };
    std::int64_t key = 950;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        group_ = c.group;
        Unit(c.unit, c.unit == 20 ? "D" : "P", c.settings);
        Exec("UPDATE ZAKLADY SET TYPODDZIALU = ? WHERE KLUCZ = ?", {Variant(std::string(c.unitType)), Variant(c.unit)});
        Order(++key, 2, "B", Day(2024, 6, 10, 8), c.unit);
        auto o = Office(c.unit);
        o->UserKey = 6;
        o->UtworzWizyteDozodoru(2, false, key, 0, false);
        TQelClientDataSet& rp = o->dmRuchPrzychodni().RuchPrzychodni;
        ASSERT_EQ(rp.FieldByName("ZLECENIE").AsInteger(), key);
        rp.FieldByName("PRZ_DATA").SetAsDateTime(Day(2024, 6, 10, 9));
        o->UtworzProcedureDozodoru(77, 1);
        TQelClientDataSet& h = o->dmHistoria().Historia;
        EXPECT_EQ(h.FieldByName("DATA").AsDateTime(), kNow) << "today's visit: the current time";
        EXPECT_EQ(h.FieldByName("OSOBA").AsInteger(), c.performer);
        EXPECT_EQ(h.FieldByName("IL_EKSPOZYCJI").IsNull(), !c.exposure);
        if (c.exposure) {
            EXPECT_EQ(h.FieldByName("IL_EKSPOZYCJI").AsInteger(), 1);
        }
        EXPECT_EQ(h.FieldByName("ZLECENIE").IsNull(), !c.order);
        if (c.order) {
            EXPECT_EQ(h.FieldByName("ZLECENIE").AsInteger(), key);
        }
    }
}

// Office data is being edited also while the patient of a current visit is.
TEST_F(VisitContext, EditingThePatientOfTheVisitIsOfficeEditing)
{
    auto o = Office();
    o->UtworzWizyteDozodoru(2, false, 0, 0, false);
    o->ZapiszPobytDozodoru(false);
    EXPECT_FALSE(o->EdycjaDozodoru());
    o->dmPacjenci().Pacjenci.Edit();
    EXPECT_TRUE(o->EdycjaDozodoru());
    o->dmPacjenci().Pacjenci.Cancel();
    EXPECT_FALSE(o->EdycjaDozodoru());
}

// Deleting a visit deletes its stay only when the office's unit registered
// it; another unit's stay stays, even with nothing left in it.
TEST_F(VisitContext, DeleteLeavesAStayOfAnotherUnit)
{
    Stay(630, 2, "A", Day(2024, 6, 10, 8), 20);
    auto o = Office();
    o->UtworzWizyteDozodoru(2, false, 0, 0, false);
    o->ZapiszPobytDozodoru(false);
    ASSERT_EQ(o->Pobyt(), 630);
    o->UsunPobytDozodoru();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM RUCHPRZYCHODNI WHERE POBYT = 630"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM POBYTY WHERE KLUCZ = 630"), 1);
}

// --- procedures, card, NFZ results, closing ----------------------------------------

TEST_F(VisitContext, ProcedureDatesAndPerformer)
{
    Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA) VALUES (77, 'Porada')");
    Stay(610, 2, "A", Day(2024, 6, 9, 8));
    auto o = Office();
    o->UtworzWizyteDozodoru(2, false, 0, Day(2024, 6, 9), false);
    o->ZapiszPobytDozodoru(false);
    TQelClientDataSet& rp = o->dmRuchPrzychodni().RuchPrzychodni;
    rp.Edit();
    rp.FieldByName("PRZ_DATA").SetAsDateTime(Day(2024, 6, 9, 10));
    o->ZapiszPobytDozodoru(false);
    o->UserKey = 6;
    o->UtworzProcedureDozodoru(77, 1);
    TQelClientDataSet& h = o->dmHistoria().Historia;
    EXPECT_EQ(h.FieldByName("DATA").AsDateTime(), Day(2024, 6, 9, 10)) << "a visit of another day gives its time";
    EXPECT_EQ(h.FieldByName("OSOBA").AsInteger(), 6) << "a doctor performs himself";
    EXPECT_EQ(h.FieldByName("RODZAJ").AsString(), "B");

    h.FieldByName("DATA").SetAsDateTime(Day(2024, 6, 10));
    try {
        o->ZapiszProcedureDozodoru();
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Data wykonania późniejsza od wizyty");
    }
    h.FieldByName("DATA").SetAsDateTime(Day(2024, 6, 8, 10));
    answers_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{false, true});
    SetUserInteraction(answers_);
    EXPECT_FALSE(o->ZapiszProcedureDozodoru());
    EXPECT_EQ(answers_->questions.back(),
              Lines({"Data wykonania wcześniejsza od daty wizyty", "czy na pewno tak ma zostać ?"}));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM HISTORIA WHERE PROCEDURA = 77"), 0);
    EXPECT_TRUE(o->ZapiszProcedureDozodoru());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM HISTORIA WHERE PROCEDURA = 77"), 1);

    // With BezKontroliDaty no date is checked.
    Unit(10, "P", "BezKontroliDaty=T\r\n");
    auto free = Office();
    free->PacjentDozodoru(2, 0, 0, 0, 0, false);
    free->SetPobyt(610);
    free->dmRuchPrzychodni().RuchPrzychodniOtworz(610, 10, 1, false);
    free->UtworzProcedureDozodoru(77, 1);
    free->dmHistoria().Historia.FieldByName("DATA").SetAsDateTime(Day(2024, 6, 12));
    EXPECT_TRUE(free->ZapiszProcedureDozodoru());
}

TEST_F(VisitContext, VisitAttachedToTheCareCardOnce)
{
    auto o = Office();
    o->UtworzWizyteDozodoru(2, false, 0, 0, false);
    o->ZapiszPobytDozodoru(false);
    const std::int64_t id = o->dmRuchPrzychodni().RuchPrzychodni.FieldByName("ID_NFZ").AsInteger();
    // Without the cards subsystem the call fails plainly.
    try {
        o->PobytDoKartyPacjenta();
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Funkcja jeszcze niedostępna : karty pacjenta");
    }
    Cards cards;
    o->Karty = &cards;
    try {
        o->PobytDoKartyPacjenta();
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Brak karty pacjenta");
    }
    cards.cards = {{41, "Cukrzyca"}, {42, "Nadciśnienie"}};
    o->PobytDoKartyPacjenta();   // cancelled choice
    EXPECT_TRUE(cards.items.empty());
    EXPECT_EQ(cards.captions, std::vector<std::string>{"Wybierz kartę"});
    cards.chosen = 1;
    o->PobytDoKartyPacjenta();
    ASSERT_EQ(cards.items.size(), 1u);
    EXPECT_EQ(cards.items[0], "42:" + std::to_string(id) + ":DB:10");
    EXPECT_EQ(answers_->infos.back(), "Dołączono wizytę do karty pacjenta");
    try {
        o->PobytDoKartyPacjenta();
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Wizyta jest już dołączona do karty");
    }
    EXPECT_EQ(cards.items.size(), 1u);
}

TEST_F(VisitContext, NfzResultsStoreEveryCodeAndTheOfficeListTheUnitsFilter)
{
    Unit(10, "P", "BezKontroliDaty=T\r\nTestowanieICD9DoNFZ=T\r\n");
    auto o = Office();
    o->UtworzWizyteDozodoru(2, false, 0, 0, false);
    o->ZapiszPobytDozodoru(false);
    const std::int64_t id = o->dmRuchPrzychodni().RuchPrzychodni.FieldByName("ID_NFZ").AsInteger();
    checks_.codes = "3007;4022;4023;5001";
    o->PobierzBledyNFZ();
    EXPECT_EQ(Trim(Value("SELECT BLEDY_NFZ FROM RUCHPRZYCHODNI WHERE ID_NFZ = ?", {Variant(id)}).AsString()),
              "3007;4022;4023;5001");
    EXPECT_EQ(o->BledyDlaNFZ_wizyta, "5001");
    EXPECT_NEAR((Value("SELECT SPRAWDZONO_NFZ FROM RUCHPRZYCHODNI WHERE ID_NFZ = ?", {Variant(id)}).AsDateTime() - kNow) *
                    86400.0,
                5.0, 0.01);
    // While the visit is being edited the codes are only listed, not written.
    TQelClientDataSet& rp = o->dmRuchPrzychodni().RuchPrzychodni;
    rp.Edit();
    checks_.codes = "5002";
    o->PobierzBledyNFZ();
    EXPECT_EQ(o->BledyDlaNFZ_wizyta, "5002");
    EXPECT_EQ(rp.State(), TDataSetState::dsEdit);
    EXPECT_EQ(Trim(Value("SELECT BLEDY_NFZ FROM RUCHPRZYCHODNI WHERE ID_NFZ = ?", {Variant(id)}).AsString()),
              "3007;4022;4023;5001");
    rp.Cancel();
    checks_.codes = "3007;4022;4023;5001";
    o->PobierzBledyNFZ();
    // Closing compares the stored list with the codes before the filters:
    // nothing to write, and the visit closes.
    const auto changed = Value("SELECT ZMIENIANO FROM RUCHPRZYCHODNI WHERE ID_NFZ = ?", {Variant(id)});
    o->ZamknijPobyt(false);
    EXPECT_EQ(Value("SELECT ZMIENIANO FROM RUCHPRZYCHODNI WHERE ID_NFZ = ?", {Variant(id)}).AsString(),
              changed.AsString());
    EXPECT_EQ(o->Wizyta(), 0);
    EXPECT_EQ(o->Pobyt(), 0);
    EXPECT_EQ(o->Pacjent(), 2);
    EXPECT_FALSE(o->dmRuchPrzychodni().RuchPrzychodni.Active());
    EXPECT_FALSE(o->EdycjaDozodoru());
    o->ZamknijWszystko(false);
    EXPECT_EQ(o->Pacjent(), 0);

    // Binding the patient again finds the day's visit.
    o->PacjentDozodoru(2, 0, 0, 0, 0, false);
    EXPECT_EQ(o->dmRuchPrzychodni().RuchPrzychodni.FieldByName("ID_NFZ").AsInteger(), id);
    EXPECT_GT(o->Wizyta(), 0);
    EXPECT_EQ(o->dmBadanie()->KluczHistorii(),
              o->dmRuchPrzychodni().RuchPrzychodni.FieldByName("BADANIE").AsInteger());
}

// The office binds a patient to the day's visit whether it is given the
// visit's stay alone or nothing; with the stay and the visit, that visit.
TEST_F(VisitContext, BindingByTheStayAloneFindsTheDaysVisit)
{
    auto first = Office();
    first->UtworzWizyteDozodoru(2, false, 0, 0, false);
    first->ZapiszPobytDozodoru(false);
    const std::int64_t id = first->dmRuchPrzychodni().RuchPrzychodni.FieldByName("ID_NFZ").AsInteger();
    const std::int64_t stay = first->Pobyt(), visit = first->Wizyta();
    ASSERT_GT(visit, 0);
    first.reset();
    struct Case {
        std::int64_t stay, visit;
    };
    for (const Case& c : {Case{0, 0}, Case{stay, 0}, Case{stay, visit}}) {
        SCOPED_TRACE(testing::Message() << c.stay << "/" << c.visit);
        auto o = Office();
        o->PacjentDozodoru(2, c.stay, c.visit, 0, 0, false);
        EXPECT_EQ(o->dmRuchPrzychodni().RuchPrzychodni.FieldByName("ID_NFZ").AsInteger(), id);
        EXPECT_EQ(o->Pobyt(), stay);
        EXPECT_EQ(o->Wizyta(), visit);
    }
}

TEST_F(VisitContext, BindingCreatesTheVisitOnlyWhereTheUnitSaysSo)
{
    struct Case {
        const char* name;
        const char* settings;
        std::int64_t osoba;
        bool created;
        bool saved;
    };
    const Case cases[] = {
        {"no automatic visit", "", 5, false, false},
        {"automatic visit", "AutomatyczneUtworzenieWizyty=T\r\n", 5, true, false},
        {"automatic visit without a receiving person", "AutomatyczneUtworzenieWizyty=T\r\n", 0, false, false},
        {"only from registration", "AutomatyczneUtworzenieWizyty=T\r\nTylkoZRejestracji=T\r\n", 5, false, false},
        {"automatic save", "AutomatyczneUtworzenieWizyty=T\r\nAutomatycznyZapisWizyty=T\r\n", 5, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exec("DELETE FROM HISTORIA");
        Exec("DELETE FROM RUCHPRZYCHODNI");
        Exec("DELETE FROM POBYTY");
        Unit(10, "P", c.settings);
        auto o = Office();
        o->FieldByName("OsobaPrzyjmujaca").SetAsInteger(c.osoba);
        o->PacjentDozodoru(2, 0, 0, 0, 0, false);
        EXPECT_EQ(o->Pacjent(), 2);
        EXPECT_EQ(o->Wizyta() > 0, c.created);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM RUCHPRZYCHODNI WHERE PACJENT = 2") > 0, c.saved);
    }
}

} // namespace
