// The runs of the group eWUŚ wizard on one fixture of the embedded
// database: what each selection lists (a patient booked in two units once
// with both names, a patient answered today left out, a newborn under the
// insurer's PESEL up to 180 days and "Brak Pesel" after; the hospital's
// patients; the visits, stays and refusals of a period), "Brak danych" for
// an empty one, the answers of the fake NFZ broker on 127.0.0.1 (which
// validates every request against the published schemas) stored in
// PACJENCI and ODPOWIEDZI_EWUS with the remarks of the rows not insured,
// the insurance documents the fill-ins write and the stays' periods.
#include "GrupowyEwus.h"

#include "QelDateTime.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelFirebird.h"
#include "QelParamList.h"
#include "QelUserInteraction.h"
#include "dPacjenci.h"
#include "dSAOAP_NFZ.h"
#include "dSwiadczeniaPacjenta.h"
#include "oDaneWizyty.h"
#include "dSystem.h"
#include "support/FakeBroker.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace qel;
using namespace qel::test;

namespace {

// A fixed day lets the expected rows be written as plain dates: kDzis - 3 is 2026-12-25. Fractions
// added to it are times of day, so 0.4 is 09:36 and 0.5 is noon.
const TDateTime kDzis = EncodeDate(2026, 12, 28);
constexpr const char* kPeselAdamskiej = "80010112340";
constexpr const char* kPeselBielskiego = "02270803624";
constexpr const char* kPeselCichego = "44051401458";

// Fixture that works on the data module without a window. SetUp gives the units, patients and
// bookings used by the checks; the tests of the hospital and the fill-ins add more rows with
// Szpital().
class GrupowyEwusWybor : public ::testing::Test {
protected:
    void SetUp() override
    {
        TempDatabaseOptions options;
        options.schema = DbSchema::Main;
        db_ = std::make_unique<TempDatabase>(DbTarget::Embedded, options);
        system_ = std::make_unique<TdmSystem>(db_->Db(), [] { return nullptr; });
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI) VALUES (12, 'Rejestracja', 'R', 'T')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI) VALUES (10, 'Poradnia A', 'P', 'T')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI) VALUES (11, 'Poradnia B', 'P', 'T')");
        // The last argument is the age in days. Patients 704 and 705 have no PESEL and name 701 as
        // their insurer; at 100 and 181 days they lie on the two sides of the 180-day limit, 705
        // by a single day.
        Pacjent(701, "Adamska", "Anna", kPeselAdamskiej, 0, 12000);
        Pacjent(702, "Bielski", "Bartosz", kPeselBielskiego, 0, 9000);
        Pacjent(703, "Cichy", "Cezary", kPeselCichego, 0, 30000);
        Pacjent(704, "Dziecko", "Ola", "", 701, 100);
        Pacjent(705, "Dziecko", "Piotr", "", 701, 181);
        // The bookings get the keys 901 to 908 in the order of the list.
        int klucz = 900;
        // Booked for today: Adamska in two units, the others in one; Bielski
        // was answered today; one booking of tomorrow and one of another kind.
        for (const auto& [pacjent, zaklad, typ, dzien] :
             std::vector<std::tuple<int, int, const char*, int>>{{701, 10, "B", 0}, {701, 11, "G", 0},
                                                                 {702, 10, "B", 0}, {703, 11, "A", 0},
                                                                 {704, 10, "B", 0}, {705, 10, "B", 0},
                                                                 {703, 10, "B", 1}, {702, 11, "L", 0}})
            Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, NA_KIEDY, ZLC_ZAKLAD, WYK_ZAKLAD) VALUES (?, ?, ?, ?, 12, ?)",
                 {Variant(++klucz), Variant(pacjent), Variant(std::string(typ)),
                  Variant::FromDateTime(kDzis + dzien + 0.4), Variant(zaklad)});
        // Stored at 07:12 today, which keeps patient 702 out of the check although booking 903 is
        // for today.
        Exec("INSERT INTO ODPOWIEDZI_EWUS (PACJENT, DATA_CWU, TEST_CWU) VALUES (702, ?, '11')",
             {Variant::FromDateTime(kDzis + 0.3)});
        // The permanent patients of Poradnia A: Adamska, Cichy ended yesterday.
        Exec("INSERT INTO PACJENCIPORADNI (ZAKLAD, PACJENT, NUMER, REJESTRACJA) VALUES (10, 701, 1, ?)",
             {Variant::FromDateTime(kDzis - 30)});
        // The end date is yesterday, so patient 703 no longer counts as a permanent patient of the
        // clinic.
        Exec("INSERT INTO PACJENCIPORADNI (ZAKLAD, PACJENT, NUMER, REJESTRACJA, KONIEC) VALUES (10, 703, 2, ?, ?)",
             {Variant::FromDateTime(kDzis - 30), Variant::FromDateTime(kDzis - 1)});
    }
    // An empty PESEL and an insurer of 0 are stored as NULL and not as an empty text or a key of
    // 0. The birth date is counted back from kDzis, so the ages do not depend on the day the tests
    // are run.
    void Pacjent(int klucz, const char* nazwisko, const char* imie, const char* pesel, int ubezpieczyciel, int dni)
    {
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, UBEZPIECZYCIEL, DATAURODZENIA) VALUES (?, ?, ?, ?, ?, "
             "?)",
             {Variant(klucz), Variant(std::string(nazwisko)), Variant(std::string(imie)),
              *pesel ? Variant(std::string(pesel)) : Variant(), ubezpieczyciel ? Variant(ubezpieczyciel) : Variant(),
              Variant::FromDateTime(kDzis - dni)});
    }
    // Runs one statement in a transaction of its own and commits it, so the transactions the tests
    // open afterwards see the row.
    void Exec(const std::string& sql, const std::vector<Variant>& params = {})
    {
        Transaction tr(db_->Db());
        Statement st(tr, sql);
        st.SetParams(params);
        st.Execute();
        tr.Commit();
    }
    // Visits, stays and refusals of the days before today, with the answers
    // and statements of their days.
    void Szpital()
    {
        // Numbers the visits one after another within the year 2026.
        int numer = 0;
        // The last field is the document: nullptr is stored as NULL and "" as an empty text, and
        // visits 31 and 32 show that both count as no document. Visit 33 has another payer, 34 has
        // a document and 37 lies 40 days back, so the period of 30 days leaves out all three. 'X'
        // and 'Y' are put in the statement fields so that a later comparison shows which rows the
        // fill-in overwrote.
        for (const auto& [pobyt, wizyta, pacjent, zaklad, dzien, platnik, dokument] :
             std::vector<std::tuple<int, int, int, int, int, const char*, const char*>>{
                 {0, 31, 701, 10, -3, "N", nullptr}, {0, 32, 703, 11, -2, "N", ""}, {0, 33, 702, 10, -2, "P", nullptr},
                 {0, 34, 702, 10, -4, "N", "W"}, {0, 35, 702, 11, -5, "N", nullptr}, {0, 36, 705, 10, -3, "N", nullptr},
                 {0, 37, 701, 10, -40, "N", nullptr}})
            Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, WIZYTA, PACJENT, ZAKLAD, ROK, NUMER, PRZ_DATA, "
                 "DOK_UBEZP_TYP_INSTYTUCJI, DOK_UBEZP_TYP_DOKUM, DOK_UBEZP_OSW_TYP, DOK_UBEZP_OSW_PDST) VALUES (?, ?, ?, "
                 "?, ?, 2026, ?, ?, ?, ?, 'X', 'Y')",
                 {Variant(wizyta), Variant(pobyt), Variant(wizyta), Variant(pacjent), Variant(zaklad), Variant(++numer),
                  Variant::FromDateTime(kDzis + dzien + 0.42), Variant(std::string(platnik)),
                  dokument ? Variant(std::string(dokument)) : Variant()});
        // Stays: 810 on a ward now, 811 admitted today, 812 discharged days
        // ago; refusals 820 and 821 (paid privately); 830 and 831 finished.
        for (const auto& [pobyt, pacjent, rodzaj, zaklad, dzien, platnik] :
             std::vector<std::tuple<int, int, const char*, int, double, const char*>>{
                 {810, 703, "S", 10, -5, "N"}, {811, 701, "I", 10, 0.4, "N"}, {812, 704, "S", 10, -9, "N"},
                 {820, 702, "D", 11, -6, "N"}, {821, 701, "D", 11, -6, "P"}, {830, 701, "S", 10, -10, "N"},
                 {831, 703, "S", 10, -8, "N"}, {832, 702, "S", 11, -6, "N"}})
            Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD, ZGL_DATA, DOK_UBEZP_TYP_INSTYTUCJI, "
                 "DOK_UBEZP_ODDZIAL_NFZ) VALUES (?, ?, ?, ?, ?, ?, '07')",
                 {Variant(pobyt), Variant(pacjent), Variant(std::string(rodzaj)), Variant(zaklad),
                  Variant::FromDateTime(kDzis + dzien + 0.1), Variant(std::string(platnik))});
        // An end of 0 means the patient is still on the ward and gives a NULL discharge. Stay 830
        // has two wards, unit 10 and then unit 11, to show which one the lists take. Stay 811 has
        // no ward row, so its unit can come from the admission alone. NUMER is made from both
        // keys, for example 8301 and 8302, and so stays unique.
        for (const auto& [pobyt, wizyta, zaklad, od, doDnia] : std::vector<std::tuple<int, int, int, int, int>>{
                 {810, 1, 11, -5, 0}, {812, 1, 11, -9, -3}, {830, 1, 10, -10, -4}, {830, 2, 11, -4, -2}, {831, 1, 10, -8, -1},
                 {832, 1, 11, -6, -6}})
            Exec("INSERT INTO RUCHODDZIALOWY (POBYT, WIZYTA, ZAKLAD, POWROT, ROK, NUMER, PRZ_DATA, WYP_DATA) VALUES (?, ?, ?, "
                 "0, 2026, ?, ?, ?)",
                 {Variant(pobyt), Variant(wizyta), Variant(zaklad), Variant(pobyt * 10 + wizyta), Variant::FromDateTime(kDzis + od + 0.1),
                  doDnia ? Variant::FromDateTime(kDzis + doDnia + 0.5) : Variant()});
        // Stays 830, 831 and 832 get a row here and are the ones listed as finished. Stay 812 was
        // discharged within the period too but has no such row, and the list does not expect it.
        // The patient is looked up from the stay, which is why the stay's key is bound twice.
        for (const auto& [klucz, pobyt, od, doDnia] :
             std::vector<std::tuple<int, int, int, int>>{{1, 830, -10, -2}, {2, 831, -8, -1}, {3, 832, -6, -6}})
            Exec("INSERT INTO DANERUCHUSZPITALNEGO (KLUCZ, POBYT, PACJENT, PRZ_DATA, WYP_DATA) VALUES (?, ?, (SELECT "
                 "PACJENT FROM POBYTY WHERE KLUCZ = ?), ?, ?)",
                 {Variant(klucz), Variant(pobyt), Variant(pobyt), Variant::FromDateTime(kDzis + od + 0.1),
                  Variant::FromDateTime(kDzis + doDnia + 0.5)});
        // One existing period for stay 831, which gives it "T" in SaUprawnienia and must survive
        // the fill-in.
        Exec("INSERT INTO UPRAWNIENIA (POBYT, WIZYTA, NUMER, PACJENT) VALUES (831, 0, 1, 703)");
        // Adamska checked on the visit's day, Cichy's own statement and
        // Bielski's carer's statement on theirs.
        Exec("INSERT INTO ODPOWIEDZI_EWUS (PACJENT, DATA_CWU, TEST_CWU, DANE) VALUES (701, ?, '11', ?)",
             {Variant::FromDateTime(kDzis - 3 + 0.3),
              Variant(std::string("<ns2:status_cwu_odp id_operacji=\"OP-31\" "
                                  "data_czas_operacji=\"2026-12-25T07:12:00\"/>"))});
        Exec("INSERT INTO ODPOWIEDZI_EWUS (PACJENT, DATA_CWU, TEST_CWU, NR_OSW, DOK_UBEZP_TYTUL_UBEZP, "
             "DOK_UBEZP_OSW_PDST) VALUES (703, ?, 'OSW', 55, '10', 'A')",
             {Variant::FromDateTime(kDzis - 2 + 0.3)});
        // The time is 01:12, before refusal 820 and stay 832 of the same day, both at 02:24. They
        // still have to find it, because an answer holds for its whole day.
        Exec("INSERT INTO ODPOWIEDZI_EWUS (PACJENT, DATA_CWU, TEST_CWU, NR_OSW, DOK_UBEZP_TYTUL_UBEZP, "
             "DOK_UBEZP_OSW_PDST) VALUES (702, ?, 'OSO', 56, '20', 'B')",
             {Variant::FromDateTime(kDzis - 6 + 0.05)});
        // An answer of "0" on the day of visit 35. It gives no right to a document, so that visit
        // is reported as having no verification.
        Exec("INSERT INTO ODPOWIEDZI_EWUS (PACJENT, DATA_CWU, TEST_CWU) VALUES (702, ?, '0')",
             {Variant::FromDateTime(kDzis - 5 + 0.3)});
    }
    // Turns the rows of a query into lines with "|" between the fields. NULL becomes "-", which
    // keeps it apart from an empty text, and values are trimmed so that padding of fixed-length
    // columns does not matter.
    std::vector<std::string> Wiersze(const std::string& sql)
    {
        Transaction tr(db_->Db());
        std::vector<std::string> w;
        {
            // The statement and its result set end with this block, before the commit.
            Statement st(tr, sql);
            ResultSet rs = st.Open();
            while (rs.Next()) {
                std::string r;
                for (unsigned i = 0; i < rs.Columns().size(); ++i)
                    r += (i ? "|" : "") + (rs.IsNull(i) ? std::string("-") : Trim(rs.Value(i).AsString()));
                w.push_back(r);
            }
        }
        tr.Commit();
        return w;
    }
    // The session object of the fill-ins, in NFZ branch 07.
    std::unique_ptr<TobjDaneWizyty> Sesja()
    {
        // The branch is passed through the variables. The context holds pointers to two members of
        // the fixture, so the object returned must not outlive it; the tests keep it in a local
        // variable.
        zmienne_.WriteAsString("Domyslne", "KCh", "07");
        KontekstWizyty k;
        k.Variables = &zmienne_;
        k.Formats = &formaty_;
        return std::make_unique<TobjDaneWizyty>(*system_, k);
    }
    // Reads the list in the order the dataset holds it, so a comparison checks the sorting as well
    // as the contents. A row with an error has "?" in Blad and the reason in OpisStatusu.
    std::vector<std::string> Lista(TdmGrupowyEwus& g)
    {
        std::vector<std::string> w;
        for (g.Wykaz.First(); !g.Wykaz.Eof(); g.Wykaz.Next())
            w.push_back(std::to_string(g.Wykaz.FieldByName("Pacjent").AsInteger()) + "|" +
                        TrimmedText(g.Wykaz, "PESEL") + "|" + TrimmedText(g.Wykaz, "NazwImieBaza") + "|" +
                        TrimmedText(g.Wykaz, "Jednostki") + "|" + TrimmedText(g.Wykaz, "Blad") + "|" +
                        TrimmedText(g.Wykaz, "OpisStatusu"));
        return w;
    }

    // Members are destroyed in reverse order, so system_, which was built on this database, goes
    // before db_. Changing the order of the two would leave it with a database already gone.
    std::unique_ptr<TempDatabase> db_;
    std::unique_ptr<TdmSystem> system_;
    TQelParamList zmienne_, formaty_;
};

TEST_F(GrupowyEwusWybor, EachCheckSelectionListsItsPatientsOnce)
{
    // From the eight bookings, 907 is for tomorrow, 908 is of type "L" and 903 belongs to the
    // patient already answered. The other five give four rows, as 901 and 902 are both of patient
    // 701 and are joined into "Poradnia A, Poradnia B". Patient 703 shows Poradnia B alone, since
    // his booking in the other unit is tomorrow's. Child 704 carries the PESEL of 701, while 705
    // gets an error row and a remark.
    struct {
        WarunkiGrupowegoEwus warunki;
        std::vector<std::string> lista;
        std::vector<std::string> uwagi;
    } przypadki[] = {
        {{0, false, 0, 0, 0, kDzis},
         {std::string("701|") + kPeselAdamskiej + "|Adamska Anna|Poradnia A, Poradnia B||",
          std::string("703|") + kPeselCichego + "|Cichy Cezary|Poradnia B||",
          "705||Dziecko Piotr|Poradnia A|?|Brak Pesel",
          std::string("704|") + kPeselAdamskiej + "|Dziecko Ola|Poradnia A||"},
         {"- Dziecko Piotr --> brak Pesel (Poradnia A)"}},
        // Booked by the registration unit 12 in units of installation 0: the same.
        {{0, false, 12, 0, 0, kDzis},
         {std::string("701|") + kPeselAdamskiej + "|Adamska Anna|Poradnia A, Poradnia B||",
          std::string("703|") + kPeselCichego + "|Cichy Cezary|Poradnia B||",
          "705||Dziecko Piotr|Poradnia A|?|Brak Pesel",
          std::string("704|") + kPeselAdamskiej + "|Dziecko Ola|Poradnia A||"},
         {"- Dziecko Piotr --> brak Pesel (Poradnia A)"}},
        {{6, false, 0, 0, 10, kDzis}, {std::string("701|") + kPeselAdamskiej + "|Adamska Anna|Poradnia A||"}, {}},
    };
    for (const auto& p : przypadki) {
        // A new object for each case, so no rows of the case before can be left in Wykaz.
        TdmGrupowyEwus g(*system_);
        // Wybierz fills Wykaz and returns the remarks about rows that cannot be checked. The
        // action's number is added to the message to show which case failed.
        EXPECT_EQ(g.Wybierz(p.warunki), p.uwagi) << p.warunki.Dzialanie;
        EXPECT_EQ(Lista(g), p.lista) << p.warunki.Dzialanie;
    }
}

TEST_F(GrupowyEwusWybor, AnEmptySelectionEndsWithBrakDanych)
{
    // Four ways to find nothing: a registration key that no unit has, the flag set to true for
    // bookings without the data it asks for, clinic 11 without permanent patients, and a day five
    // days ahead, past the last booking.
    for (const WarunkiGrupowegoEwus& w :
         {WarunkiGrupowegoEwus{0, false, -1, 0, 0, kDzis}, WarunkiGrupowegoEwus{0, true, 0, 0, 0, kDzis},
          WarunkiGrupowegoEwus{6, false, 0, 0, 11, kDzis}, WarunkiGrupowegoEwus{1, false, 0, 0, 0, kDzis + 5}}) {
        TdmGrupowyEwus g(*system_);
        try {
            g.Wybierz(w);
            // Reached when Wybierz returns without throwing, so a selection that finds rows fails
            // the test.
            ADD_FAILURE() << "rows for " << w.Dzialanie;
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), "Brak danych");
        }
    }
}

TEST_F(GrupowyEwusWybor, TheAnswersAreStoredWithEachPatient)
{
    FakeBroker fake;
    fake.AddUser("anna", "Sekret#1");
    // One PESEL has a prepared answer. Patient 704 is asked about under the same number and so
    // gets "11" too, while for 703 nothing is prepared and the expected result is "0".
    fake.AnswerEwus(kPeselAdamskiej, FakeBroker::EwusKinds().at("ubezpieczony"));
    auto ui = std::make_shared<ScriptedInteraction>();
    // The interaction is shared by the whole program, so the former one is kept and put back once
    // the run is over.
    auto dawne = SetUserInteraction(ui);
    TdmGrupowyEwus g(*system_);
    // The steps depend on one another: the selection fills Wykaz, the check writes the broker's
    // answers into the same rows, and ZapiszOdpowiedzi stores them.
    g.Wybierz({0, false, 0, 0, 0, kDzis});
    KontekstEWUS k;
    k.Ustawienia = fake.Settings();
    SprawdzUprawnieniaGrupowoEWUS(k, "anna", "Sekret#1", "07", "", "", "", g.Wykaz, true, false);
    TQelParamList zmienne;
    PatientProgramContext kontekst;
    kontekst.Variables = &zmienne;
    TdmPacjenci pacjenci(*system_, kontekst);
    // Noon, a moment that no other row of the fixture has, so the query below can pick out the
    // answers of this run by their time.
    const TDateTime teraz = kDzis + 0.5;
    std::vector<std::string> uwagi;
    // The answers and the changes to the patients are stored in one transaction.
    system_->RunTransaction([&] { uwagi = g.ZapiszOdpowiedzi(pacjenci, teraz); });
    SetUserInteraction(dawne);
    EXPECT_EQ(uwagi, (std::vector<std::string>{std::string("- ") + kPeselCichego +
                                               " Cichy Cezary --> brak w wykazie ubezpieczonych (Poradnia B)"}));
    Transaction tr(db_->Db());
    std::vector<std::string> zapisane;
    {
        Statement st(tr, "SELECT o.PACJENT, o.TEST_CWU, p.TEST_CWU, p.DATA_CWU FROM ODPOWIEDZI_EWUS o JOIN PACJENCI p "
                         "ON p.KLUCZ = o.PACJENT WHERE o.DATA_CWU = ? ORDER BY o.PACJENT");
        // The exact time leaves out the answer that patient 702 already had at 07:12.
        st.SetParams({Variant::FromDateTime(teraz)});
        ResultSet rs = st.Open();
        while (rs.Next())
            zapisane.push_back(rs.Value(0u).AsString() + "|" + rs.Value(1u).AsString() + "|" +
                               rs.Value(2u).AsString() + "|" + std::to_string(rs.Value(3u).AsDateTime() == teraz));
    }
    tr.Commit();
    // Patient 705 is missing because a row without a PESEL brings no answer to store.
    EXPECT_EQ(zapisane, (std::vector<std::string>{"701|11|11|1", "703|0|0|1", "704|11|11|1"}));
}

// Joins the named fields of the current row. NULL is shown as "-", unlike in Lista, and a date
// with time is cut to its day, so the expected texts need no hours.
std::string Wiersz(TQelClientDataSet& w, const std::vector<const char*>& pola)
{
    std::string r;
    for (const char* pole : pola) {
        const DataSetField& f = w.FieldByName(pole);
        r += std::string(r.empty() ? "" : "|") +
             (f.IsNull() ? std::string("-")
                         : f.DataType() == TFieldType::ftDateTime ? FormatDateTime("yyyy-mm-dd", f.AsDateTime())
                                                                  : Trim(f.AsString()));
    }
    return r;
}

TEST_F(GrupowyEwusWybor, TheHospitalAndFillInSelectionsListTheirRows)
{
    Szpital();
    const std::vector<const char*> pola = {"Pacjent", "PESEL", "NazwImieBaza", "Jednostki", "Pobyt", "Wizyta",
                                           "Zaklad", "Prz_data", "Wyp_data", "SaUprawnienia", "Blad", "OpisStatusu"};
    // One set of conditions serves all the cases: the period runs from 2026-11-28 to 2026-12-27,
    // and the loop changes the action alone.
    WarunkiGrupowegoEwus w{2, false, 0, 0, 0, kDzis};
    w.OkresOd = kDzis - 30;
    w.OkresDo = kDzis - 1;
    const std::string a = kPeselAdamskiej, c = kPeselCichego, b = kPeselBielskiego;
    // For action 2 the two units of patient 703 come from two stays: 810, now on the ward of unit
    // 11, and 831, discharged yesterday from unit 10. They make one row, and Pobyt stays empty.
    // The other actions keep a row for each visit, stay or refusal with its keys, because the
    // fill-ins write back to that record.
    struct {
        int dzialanie;
        std::vector<std::string> lista;
        std::vector<std::string> uwagi;
    } przypadki[] = {
        // On a ward now (unit of the ward), discharged yesterday and admitted
        // today (the admitting unit); the stay discharged days ago is not there.
        {2,
         {"701|" + a + "|Adamska Anna|Poradnia A|-|-|-|2026-12-28|-|-|-|-", "703|" + c + "|Cichy Cezary|Poradnia A, Poradnia B|-|-|-|2026-12-28|-|-|-|-"},
         {}},
        // NFZ visits of the period without a document, each listed.
        {3,
         {"701|" + a + "|Adamska Anna|Poradnia A|0|31|10|2026-12-25|-|N|-|-", "702|" + b + "|Bielski Bartosz|Poradnia B|0|35|11|2026-12-23|-|N|-|-",
          "703|" + c + "|Cichy Cezary|Poradnia B|0|32|11|2026-12-26|-|N|-|-",
          "705||Dziecko Piotr|Poradnia A|0|36|10|2026-12-25|-|N|?|Brak Pesel"},
         {"- Dziecko Piotr --> brak Pesel (Poradnia A)"}},
        // Finished stays, the unit of the last ward.
        {4,
         {"701|" + a + "|Adamska Anna|Poradnia B|830|0|11|2026-12-18|2026-12-26|N|-|-",
          "702|" + b + "|Bielski Bartosz|Poradnia B|832|0|11|2026-12-22|2026-12-22|N|-|-",
          "703|" + c + "|Cichy Cezary|Poradnia A|831|0|10|2026-12-20|2026-12-27|T|-|-"},
         {}},
        {5, {"702|" + b + "|Bielski Bartosz|Poradnia B|820|0|11|2026-12-22|2026-12-22|N|-|-"}, {}},
    };
    for (const auto& p : przypadki) {
        // As above, a fresh object so that the cases do not affect one another.
        TdmGrupowyEwus g(*system_);
        w.Dzialanie = p.dzialanie;
        EXPECT_EQ(g.Wybierz(w), p.uwagi) << p.dzialanie;
        std::vector<std::string> lista;
        // The whole list is compared, so a row that should have been left out fails the test just
        // as a missing one does.
        for (g.Wykaz.First(); !g.Wykaz.Eof(); g.Wykaz.Next())
            lista.push_back(Wiersz(g.Wykaz, pola));
        EXPECT_EQ(lista, p.lista) << p.dzialanie;
    }
    // The period's bounds are whole days: the visit of 40 days ago and the
    // refusal of 6 days ago come in with the days that hold them.
    w.Dzialanie = 3;
    // Both bounds are midnight of 2026-11-18, while visit 37 is at about 10:05 that day. It is
    // found because the end bound takes in the whole day.
    w.OkresOd = kDzis - 40;
    w.OkresDo = kDzis - 40;
    TdmGrupowyEwus g(*system_);
    g.Wybierz(w);
    EXPECT_EQ(Wiersz(g.Wykaz, {"Wizyta", "Prz_data"}), "37|2026-11-18");
    EXPECT_EQ(g.Wykaz.RecordCount(), 1);
}

TEST_F(GrupowyEwusWybor, TheFillInsWriteTheDocumentOfTheDaysAnswer)
{
    Szpital();
    // The session object is kept for both fill-ins of this test.
    auto sesja = Sesja();
    TobjDaneWizyty& obj = *sesja;
    const TDateTime teraz = kDzis + 0.5;
    WarunkiGrupowegoEwus w{3, false, 0, 0, 0, kDzis};
    w.OkresOd = kDzis - 30;
    w.OkresDo = kDzis - 1;
    TdmGrupowyEwus g(*system_);
    g.Wybierz(w);
    std::vector<std::string> uwagi;
    // PobierzDokumenty has to come first: it puts the answer of the day into the EWUS_ fields of
    // Wykaz, and UzupelnijDokumenty writes the documents from there. Both run in one transaction.
    system_->RunTransaction([&] {
        uwagi = g.PobierzDokumenty(obj);
        g.UzupelnijDokumenty(obj, 3, teraz);
    });
    // Visit 36, without a PESEL, adds nothing here; its remark was already returned by Wybierz.
    EXPECT_EQ(uwagi, (std::vector<std::string>{
                         "- Bielski Bartosz --> brak weryfikacji e-WUŚ / oświadczenia (2026-12-23 : Poradnia B)"}));
    std::vector<std::string> lista;
    // A row with an answer but no statement has empty texts for title and basis, while a row with
    // no answer has NULL, shown as "-". For visit 31 the number comes from the stored XML, for
    // visit 32 from NR_OSW.
    for (g.Wykaz.First(); !g.Wykaz.Eof(); g.Wykaz.Next())
        lista.push_back(Wiersz(g.Wykaz, {"Wizyta", "EWUS_wartosc", "EWUS_numer", "EWUS_data_wyst", "EWUS_tytul_ubezp",
                                         "EWUS_osw_pdst", "Blad", "OpisStatusu"}));
    EXPECT_EQ(lista, (std::vector<std::string>{
                         "31|11|OP-31|2026-12-25|||-|" + OpisStatusuEWUS("11", "OP-31"),
                         "35|-|-|-|-|-|?|Brak weryfikacji e-WUŚ / oswiadczenia",
                         "32|OSW|55|2026-12-26|10|A|-|" + OpisStatusuEWUS("OSW", "55"),
                         "36|-|-|-|-|-|?|Brak Pesel"}));
    // "11": "W" and "EL", the statement fields as they were; "OSW": "O"
    // and "P" with the statement's title and basis; the others untouched.
    EXPECT_EQ(Wiersze("SELECT WIZYTA, DOK_UBEZP_TYP_DOKUM, DOK_UBEZP_TYTUL_UBEZP, DOK_UBEZP_OSW_TYP, "
                      "DOK_UBEZP_OSW_PDST, DOK_UBEZP_NUMER, CAST(DOK_UBEZP_DATA_WYST AS DATE), DOK_UBEZP_POCZATEK, "
                      "DOK_UBEZP_KONIEC, CASE WHEN SPRAWDZONO_NFZ > CAST('2026-12-28 12:00:04' AS TIMESTAMP) THEN 'T' "
                      "ELSE 'N' END FROM RUCHPRZYCHODNI ORDER BY WIZYTA"),
              (std::vector<std::string>{
                  "31|W|EL|X|Y|OP-31|2026-12-25|2026-12-25|2026-12-25|T",
                  "32|O|10|P|A|55|2026-12-26|2026-12-26|2026-12-26|T", "33|-|-|X|Y|-|-|-|-|N",
                  "34|W|-|X|Y|-|-|-|-|N", "35|-|-|X|Y|-|-|-|-|N", "36|-|-|X|Y|-|-|-|-|N", "37|-|-|X|Y|-|-|-|-|N"}));

    // Refusals: the carer's statement gives "O" and "O".
    w.Dzialanie = 5;
    // The same object is used again: the new selection replaces the visits with the refusals.
    g.Wybierz(w);
    system_->RunTransaction([&] {
        uwagi = g.PobierzDokumenty(obj);
        // With action 5 the document goes to the refusal's row in POBYTY and not to
        // RUCHPRZYCHODNI.
        g.UzupelnijDokumenty(obj, 5, teraz);
    });
    // The vector was assigned anew, so the remark of the visits is gone and an empty one means
    // that refusal 820 found its statement.
    EXPECT_EQ(uwagi, std::vector<std::string>{});
    EXPECT_EQ(Wiersze("SELECT KLUCZ, DOK_UBEZP_TYP_DOKUM, DOK_UBEZP_TYTUL_UBEZP, DOK_UBEZP_OSW_TYP, DOK_UBEZP_OSW_PDST, "
                      "DOK_UBEZP_NUMER, DOK_UBEZP_POCZATEK, DOK_UBEZP_KONIEC FROM POBYTY WHERE RODZAJ = 'D' ORDER BY "
                      "KLUCZ"),
              (std::vector<std::string>{"820|O|20|O|B|56|2026-12-22|2026-12-22", "821|-|-|-|-|-|-|-"}));
}

TEST_F(GrupowyEwusWybor, FinishedStaysGetTheirEligibilityPeriods)
{
    Szpital();
    // Cichy had an NFZ service the day before his admission, with no check
    // that day; Bielski's stay of 2012 has no answer at all.
    Exec("INSERT INTO SWIADCZENIA (KLUCZ, SYMBOL, SCHEM_KROTN) VALUES (1, 'P1', 'K1')");
    // On 2026-12-19, while stay 831 begins on 2026-12-20. It is tied to that stay, so its day
    // needs an answer too.
    Exec("INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, SWIADCZENIE, DATA_OD, DATA_DO, "
         "ILOSC, DOKASY) VALUES (1, 703, 831, 0, 10, 1, ?, ?, 1, 'T')",
         {Variant::FromDateTime(kDzis - 9 + 0.4), Variant::FromDateTime(kDzis - 9 + 0.5)});
    // A stay is listed as finished when it has its admission, ward and summary rows, so all three
    // are added for 833. The period of the first run is in 2026 and leaves it out.
    Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD, ZGL_DATA, DOK_UBEZP_TYP_INSTYTUCJI, "
         "DOK_UBEZP_ODDZIAL_NFZ) VALUES (833, 702, 'S', 10, ?, 'N', '07')",
         {Variant::FromDateTime(EncodeDate(2012, 5, 1) + 0.4)});
    Exec("INSERT INTO RUCHODDZIALOWY (POBYT, WIZYTA, ZAKLAD, POWROT, ROK, NUMER, PRZ_DATA, WYP_DATA) VALUES (833, 1, "
         "10, 0, 2012, 1, ?, ?)",
         {Variant::FromDateTime(EncodeDate(2012, 5, 1) + 0.4), Variant::FromDateTime(EncodeDate(2012, 5, 3) + 0.4)});
    // Key 4 follows the three that Szpital() has used.
    Exec("INSERT INTO DANERUCHUSZPITALNEGO (KLUCZ, POBYT, PACJENT, PRZ_DATA, WYP_DATA) VALUES (4, 833, 702, ?, ?)",
         {Variant::FromDateTime(EncodeDate(2012, 5, 1) + 0.4), Variant::FromDateTime(EncodeDate(2012, 5, 3) + 0.4)});
    auto sesja = Sesja();
    TobjDaneWizyty& obj = *sesja;
    // The module of services gets the same variables and formats as the session object, so both
    // work with the same settings.
    SwiadczeniaPacjentaContext c;
    c.Variables = &zmienne_;
    c.Formats = &formaty_;
    TdmSwiadczeniaPacjenta swiadczenia(*system_, c);
    WarunkiGrupowegoEwus w{4, false, 0, 0, 0, kDzis};
    w.OkresOd = kDzis - 30;
    w.OkresDo = kDzis - 1;
    TdmGrupowyEwus g(*system_);
    g.Wybierz(w);
    std::vector<std::string> uwagi;
    // For stays a single call finds the answers, writes the periods and returns the remarks, where
    // visits and refusals need two calls.
    system_->RunTransaction([&] { uwagi = g.UzupelnijPobyty(obj, swiadczenia); });
    std::vector<std::string> lista;
    // Stay 830 lasts nine days, from -10 to -2, and its patient has one answer, of day -3, so the
    // set is incomplete. Stay 832 begins and ends on day -6, and the one statement of that day
    // covers it.
    for (g.Wykaz.First(); !g.Wykaz.Eof(); g.Wykaz.Next())
        lista.push_back(Wiersz(g.Wykaz, {"Pobyt", "Blad", "OpisStatusu"}));
    // A stay whose days the answers do not cover marks only its row; the
    // one covered by the carer's statement gets its period; a stay that has
    // periods keeps them.
    EXPECT_EQ(lista, (std::vector<std::string>{
                         "830|?|Brak kompletu danych eWUŚ / oświadczeń", "832|-|Uprawnienia wygenerowano",
                         "831|?|Są już uprawnienia, brak dla świadczeń sprzed przyjęcia do szpitala"}));
    // The date in a remark is that of the admission. Stay 832 got its period and so has no remark.
    EXPECT_EQ(uwagi, (std::vector<std::string>{
                         "- Adamska Anna --> Brak kompletu danych eWUŚ / oświadczeń (2026-12-18 : Poradnia B)",
                         "- Cichy Cezary --> brak dla świadczeń sprzed przyjęcia do szpitala (2026-12-20 : Poradnia A)"}));
    // Stay 830 has no row at all, so an incomplete set of answers leaves no partial periods
    // behind. The empty fields of 831 show that its former period was not rewritten.
    EXPECT_EQ(Wiersze("SELECT POBYT, NUMER, DOK_UBEZP_TYP_DOKUM, DOK_UBEZP_POCZATEK, DOK_UBEZP_KONIEC FROM UPRAWNIENIA "
                      "ORDER BY POBYT, NUMER"),
              (std::vector<std::string>{"831|1|-|-|-", "832|1|O|2026-12-22|2026-12-22"}));

    // A stay of before February 2013 the answers do not cover.
    w.OkresOd = EncodeDate(2012, 5, 1);
    // The stay of 1 to 3 May lies inside this month, and it is the one row found.
    w.OkresDo = EncodeDate(2012, 5, 31);
    g.Wybierz(w);
    system_->RunTransaction([&] { uwagi = g.UzupelnijPobyty(obj, swiadczenia); });
    // Unlike stay 830, this one has no "?" in Blad and adds no remark; the failure is seen in the
    // status text alone.
    EXPECT_EQ(Wiersz(g.Wykaz, {"Pobyt", "Blad", "OpisStatusu"}), "833|-|Błąd generowania uprawnień");
    EXPECT_EQ(uwagi, std::vector<std::string>{});
}

} // namespace
