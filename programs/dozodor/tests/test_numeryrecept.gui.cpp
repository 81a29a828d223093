// "Numery recept lekarza" in the running office on the demonstration
// database: the demo doctor's pools with their figures by "Zakres", a
// number file read plain or packed into one pool, the files refused with
// their messages leaving no pool, a typed pool checked and saved, a pool
// closed for good, a pool deleted, the blank prescriptions of a pool, and
// the window of no doctor over every doctor's pools.
#include "QelActions.h"
#include "QelClientDataSet.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelForms.h"
#include "QelProgram.h"
#include "QelText.h"
#include "QelFieldValues.h"
#include "QelUserInteraction.h"
#include "QelZip.h"
#include "dRecepty.h"
#include "fNumeryRecept.h"
#include "prgDozodor.h"
#include "prnRecepty.h"
#include "support/DozodorWindowTest.h"
#include "support/QtTestApp.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace qel;

namespace {

// The initializer runs before main, so the environment is registered before the tests start.
// GoogleTest takes ownership of the pointer and nothing here reads the constant, hence
// maybe_unused; dropping the line would drop the environment.
[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new qel::test::UpdaterScriptsTemplate);

// Reads the whole file as one string. A file that cannot be opened gives an empty string rather
// than an error, so the result needs checking before it is searched.
std::string Czytaj(const std::string& plik)
{
    // Binary mode keeps the bytes as they are on disk, so what is packed or written again matches
    // the source exactly.
    std::ifstream in(plik, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The fixture drives the window through its own actions and compares three views of the result:
// Pule for the rows stored in the database, Lista for the rows the window currently shows, and
// Errors for the messages. A change that is stored but filtered out of the list, or shown but not
// stored, is thus told apart.
class NumeryReceptDemo : public test::DemoOfficeTest {
protected:
    // Opens the window the way the office does, through its action, then looks it up by class
    // name. The cast gives null when the window is absent or of another type, and the failed
    // EXPECT does not stop the test, so callers assert the pointer first.
    TfrmNumeryRecept* Otworz()
    {
        window->ActionList()->UpdateFormState(true, false);
        EXPECT_TRUE(window->Akcja("actNumeryRecept")->Execute()) << Errors();
        QApplication::processEvents();
        auto* f = qobject_cast<TfrmNumeryRecept*>(window->Okno("TfrmNumeryRecept").data());
        if (f)
            f->UpdateFormState();
        return f;
    }
    // The pools stored, each "branch start-end next".
    std::vector<std::string> Pule()
    {
        // One row becomes one string, so a whole table compares as a vector: branch 06 with 1, 100
        // and next 1 gives "06 1-100 1". TRIM removes column padding and the BIGINT casts remove
        // decimals. The inner ORDER BY puts the pools in number order.
        const std::string lista =
            Value("SELECT CAST(LIST(P, '|') AS VARCHAR(4000)) FROM (SELECT TRIM(KASACHORYCH) || ' ' || "
                  "CAST(NR_START AS BIGINT) || '-' || CAST(NR_END AS BIGINT) || ' ' || CAST(NR_WOLNY AS BIGINT) "
                  "AS P FROM NUMERYRECEPT ORDER BY NR_START)")
                .AsString();
        std::vector<std::string> out;
        std::stringstream in(lista);
        for (std::string w; std::getline(in, w, '|');)
            out.push_back(w);
        return out;
    }
    // The list as shown: first, last, pool, taken, free.
    static std::vector<std::string> Lista(TfrmNumeryRecept& f)
    {
        // This moves the dataset's own cursor and leaves it on the first row. A test that needs a
        // particular pool for an action has to Locate it after calling this, not before.
        std::vector<std::string> out;
        TQelClientDataSet& n = f.Dane().NumeryRecept;
        n.First();
        while (!n.Eof()) {
            std::string w;
            // A separator is added only once the string has content, so no row begins with a
            // space. For the pool 101-150 with next number 151 the result is "101 150 50 50 0 0":
            // 150-101+1 numbers in the pool, 151-101 taken, none free.
            for (const char* pole : {"NR_START", "NR_END", "Pula", "Zajete", "Wolne", "Wykorzystano"})
                w += (w.empty() ? "" : " ") + std::to_string(static_cast<long long>(n.FieldByName(pole).AsFloat()));
            out.push_back(w);
            n.Next();
        }
        n.First();
        return out;
    }
    // "Zakres" as the user picks it.
    static void Zakres(TfrmNumeryRecept& f, int i)
    {
        // The code takes the order of the child buttons to be the order of the items; the last
        // assertion checks that. A failed ASSERT leaves only this helper, and the calling test
        // goes on.
        const QList<QRadioButton*> przyciski = f.rgZakres->findChildren<QRadioButton*>();
        ASSERT_GT(przyciski.size(), i);
        przyciski[i]->click();
        ASSERT_EQ(f.rgZakres->ItemIndex(), i);
    }
    // An action as the user starts it: a refusal is shown, not raised.
    static void Wyzwol(TfrmNumeryRecept& f, TQelCustomAction* a)
    {
        // Enabled states are recomputed first, so the trigger meets the state that belongs to the
        // current row and range.
        f.UpdateFormState();
        a->trigger();
        QApplication::processEvents();
    }
    static bool Wlaczona(TfrmNumeryRecept& f, TQelCustomAction* a)
    {
        f.UpdateFormState();
        return a->QelActionActive();
    }
    std::string Plik(const std::string& nazwa, const std::string& tresc)
    {
        const std::string p = folder_ + "/" + nazwa;
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // flushed and closed before its path is handed out.
        std::ofstream(p, std::ios::binary) << tresc;
        return p;
    }
    // The demo's starting state: 1-100 is untouched, its next number being its first, and 101-150
    // is used up, its next number 151 lying past the end.
    const std::vector<std::string> kDemo = {"06 1-100 1", "06 101-150 151"};
};

} // namespace

TEST_F(NumeryReceptDemo, TheDoctorsPoolsAreListedWithTheirFiguresByRange)
{
    TfrmNumeryRecept* f = Otworz();
    ASSERT_NE(f, nullptr) << Errors();
    EXPECT_EQ(f->windowTitle().toStdString(), "Numery recept - Kowalska Anna");
    EXPECT_EQ(f->DlaLekarza(), TQelProgram::Current()->UserKey());
    EXPECT_EQ(f->lblLekarz->text().toStdString(), "Kowalska Anna");
    // The window opens on range 1, which holds pools with free numbers; 0 shows all of them and 2
    // the used-up ones.
    EXPECT_EQ(f->rgZakres->ItemIndex(), 1);
    EXPECT_EQ(Lista(*f), std::vector<std::string>{"1 100 100 0 100 0"});
    // A doctor keeps the pools without a stored right.
    for (TQelCustomAction* a : std::vector<TQelCustomAction*>{f->actNowy, f->actZPliku,
                          f->actUsun, f->actZamknieciePuli,
                          f->actPusteRecepty})
        EXPECT_TRUE(Wlaczona(*f, a)) << a->objectName().toStdString();
    Zakres(*f, 0);
    EXPECT_EQ(Lista(*f), (std::vector<std::string>{"1 100 100 0 100 0", "101 150 50 50 0 0"}));
    Zakres(*f, 2);
    EXPECT_EQ(Lista(*f), std::vector<std::string>{"101 150 50 50 0 0"});
    // Used-up pools are only looked at.
    for (TQelCustomAction* a : std::vector<TQelCustomAction*>{f->actNowy, f->actZPliku,
                          f->actUsun, f->actZamknieciePuli,
                          f->actPusteRecepty, f->actCanEdit})
        EXPECT_FALSE(Wlaczona(*f, a)) << a->objectName().toStdString();
    EXPECT_EQ(Errors(), "");
}

TEST_F(NumeryReceptDemo, ANumberFileReadPlainOrPackedGivesItsPoolAndABadOneNone)
{
    TfrmNumeryRecept* f = Otworz();
    ASSERT_NE(f, nullptr) << Errors();
    const std::string demo = Czytaj(std::string(QEL_DEMO_DATA_DIR) + "/numery_recept.xml");
    ASSERT_FALSE(demo.empty());
    std::string inny = demo;
    // Only the first occurrence is replaced, by a number of the same length. No doctor in the
    // database has 7777777, while 2222222 belongs to the one inserted below, so the two files
    // reach different refusals.
    inny.replace(inny.find("1345678"), 7, "7777777");
    Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, SYMBOL, GRUPA) VALUES (9901, 'Nowak', 'Jan', '2222222', 'L')");
    std::string obcy = demo;
    obcy.replace(obcy.find("1345678"), 7, "2222222");
    std::string zaMalo = demo;
    // 19 is the length of the attribute text being replaced. The file now announces three blocks
    // but still carries two.
    zaMalo.replace(zaMalo.find("liczba_bloczkow=\"2\""), 19, "liczba_bloczkow=\"3\"");
    struct Przypadek {
        const char* co;
        std::string plik;
        std::string blad;
    };
    const Przypadek zle[] = {
        {"no such file", folder_ + "/brak.xml", "Brak podanego pliku"},
        {"a zip of two files", std::string(QEL_NUMERY_TEST_DATA_DIR) + "/numery_dwa_pliki.zip",
         "Brak lub więcej niż 1 plików w archiwum"},
        {"no layout", Plik("obcy.xml", "<faktura><lekarz/></faktura>"), "Nie rozpoznano struktury pliku"},
        {"an unknown doctor", Plik("inny.xml", inny), "Brak danych lekarza w systemie"},
        {"another doctor's file", Plik("obcy_lekarz.xml", obcy), "Recepty są dla innego lekarza"},
        {"fewer blocks than said", Plik("zamalo.xml", zaMalo), "Niezgodność w numeracji recept"},
    };
    for (const Przypadek& p : zle) {
        // Messages are emptied for each case, because Errors is compared as a whole and would
        // otherwise still hold the previous refusal.
        interaction->errors.clear();
        // Replaces the file chooser. It captures by reference, so the path must live until the
        // action has run.
        f->WybierzPlik = [&p] { return p.plik; };
        f->UpdateFormState();
        Wyzwol(*f, f->actZPliku);
        EXPECT_EQ(Errors(), p.blad) << p.co;
        EXPECT_EQ(Pule(), kDemo) << p.co;
        EXPECT_EQ(Lista(*f), std::vector<std::string>{"1 100 100 0 100 0"}) << p.co;
    }
    // Cancelled: nothing said, nothing read.
    interaction->errors.clear();
    f->WybierzPlik = [] { return std::string(); };
    Wyzwol(*f, f->actZPliku);
    EXPECT_EQ(Errors(), "");

    // The packed demo file: its two neighbouring blocks make one pool.
    const std::string zip = Plik("numery.zip", PackBytes("numery_recept.xml", demo));
    f->WybierzPlik = [&zip] { return zip; };
    f->UpdateFormState();
    ASSERT_TRUE(f->actZPliku->Execute()) << Errors();
    EXPECT_EQ(Pule(), (std::vector<std::string>{"06 1-100 1", "06 101-150 151", "06 201-300 201"}));
    EXPECT_EQ(Lista(*f), (std::vector<std::string>{"1 100 100 0 100 0", "201 300 100 0 100 0"}));
    EXPECT_FALSE(std::filesystem::exists(folder_ + "/numery.xml")) << "nothing is unpacked beside the archive";
    // The same file again overlaps what it stored.
    const std::string plain = Plik("numery_recept.xml", demo);
    f->WybierzPlik = [&plain] { return plain; };
    interaction->errors.clear();
    Wyzwol(*f, f->actZPliku);
    EXPECT_EQ(Errors(), "Zakres recept pokrywa się z istniejącym");
    EXPECT_EQ(Pule().size(), 3u);

    // A file whose second block runs backwards: the first is stored, the
    // second told by its line.
    std::string wstecz = demo;
    // The first block moves from 201-250 to 401-450, clear of the pool already stored. The second
    // now starts at 600 and keeps its end of 300, so it runs backwards.
    wstecz.replace(wstecz.find("010600000000000002018"), 21, "010600000000000004018");
    wstecz.replace(wstecz.find("010600000000000002508"), 21, "010600000000000004508");
    wstecz.replace(wstecz.find("010600000000000002518"), 21, "010600000000000006008");
    const std::string zly = Plik("wstecz.xml", wstecz);
    f->WybierzPlik = [&zly] { return zly; };
    interaction->errors.clear();
    // A skipped block is reported as information, not as an error, and the action still succeeds;
    // this list is therefore compared as well.
    interaction->infos.clear();
    ASSERT_TRUE(f->actZPliku->Execute()) << Errors();
    EXPECT_EQ(interaction->infos, (std::vector<std::string>{"Blok numerów recept w wierszu 6 pominięty: numer końcowy "
                                                            "300 jest mniejszy od początkowego 600"}));
    EXPECT_EQ(Pule(), (std::vector<std::string>{"06 1-100 1", "06 101-150 151", "06 201-300 201", "06 401-450 401"}));
}

TEST_F(NumeryReceptDemo, ATypedPoolIsCheckedSavedClosedAndDeleted)
{
    TfrmNumeryRecept* f = Otworz();
    ASSERT_NE(f, nullptr) << Errors();
    const std::int64_t lekarz = TQelProgram::Current()->UserKey();
    f->WybierzLekarza = [lekarz] { return lekarz; };
    TQelClientDataSet& n = f->Dane().NumeryRecept;
    ASSERT_TRUE(f->actNowy->Execute()) << Errors();
    EXPECT_EQ(n.FieldByName("LEKARZ").AsInteger(), lekarz);
    EXPECT_EQ(Trim(n.FieldByName("POCZATEK").AsString()), "02");
    EXPECT_FALSE(Wlaczona(*f, f->actGridEnabled)) << "the list waits for the pool";
    EXPECT_TRUE(f->btLekarz->isVisibleTo(f));
    // Overlapping the demo's used-up pool: refused, what was typed stays.
    n.FieldByName("NR_START").SetAsInteger(140);
    n.FieldByName("NR_END").SetAsInteger(400);
    EXPECT_EQ(n.FieldByName("NR_WOLNY").AsInteger(), 140) << "the next free number follows the first";
    f->UpdateFormState();
    Wyzwol(*f, f->actZapisz);
    EXPECT_EQ(Errors(), "Zakres recept pokrywa się z istniejącym");
    ASSERT_TRUE(Editing(n));
    EXPECT_EQ(n.FieldByName("NR_END").AsInteger(), 400);
    EXPECT_EQ(Pule(), kDemo);
    n.FieldByName("NR_START").SetAsInteger(301);
    ASSERT_TRUE(f->actZapisz->Execute()) << Errors();
    EXPECT_EQ(Pule(), (std::vector<std::string>{"06 1-100 1", "06 101-150 151", "06 301-400 301"}));
    // The two demo pools come first, so the new one gets 3.
    EXPECT_EQ(Value("SELECT LP FROM NUMERYRECEPT WHERE NR_START = 301").AsInteger(), 3);

    // Closing the demo's current pool: the next free number passes its end
    // and it leaves the current pools.
    ASSERT_TRUE(n.Locate("NR_START", {Variant(1)}));
    interaction->questions.clear();
    ASSERT_TRUE(f->actZamknieciePuli->Execute()) << Errors();
    EXPECT_EQ(interaction->questions, std::vector<std::string>{
                                          "UWAGA\n\r\n\rTo działanie jest nieodwracalne\n\rCzy zamknąć zestaw numerów recept ?"});
    EXPECT_EQ(Pule(), (std::vector<std::string>{"06 1-100 101", "06 101-150 151", "06 301-400 301"}));
    // With next number 101 the pool 1-100 has nothing free and is hidden in range 1. All pools
    // must be shown to see its figures.
    Zakres(*f, 0);
    EXPECT_EQ(Lista(*f),
              (std::vector<std::string>{"1 100 100 100 0 0", "101 150 50 50 0 0", "301 400 100 0 100 0"}));

    // Deleting, after the question; "no" keeps it.
    ASSERT_TRUE(n.Locate("NR_START", {Variant(301)}));
    Answer({false}, false);
    f->UpdateFormState();
    Wyzwol(*f, f->actUsun);
    EXPECT_EQ(Pule().size(), 3u);
    Answer({true}, false);
    ASSERT_TRUE(f->actUsun->Execute()) << Errors();
    // Closing and the declined deletion asked questions too, yet one is expected here: the
    // comparison relies on Answer starting a fresh list.
    EXPECT_EQ(interaction->questions, std::vector<std::string>{"Czy usunąć zestaw numerów recept ?"});
    EXPECT_EQ(Pule(), (std::vector<std::string>{"06 1-100 101", "06 101-150 151"}));
}

TEST_F(NumeryReceptDemo, BlankPrescriptionsArePrintedFromThePoolAndGoWhenThePoolChanges)
{
    TfrmNumeryRecept* f = Otworz();
    ASSERT_NE(f, nullptr) << Errors();
    // Both pools must be in the list, because the used-up 101-150 is located later and range 1
    // would leave it out.
    Zakres(*f, 0);
    ASSERT_TRUE(f->Dane().NumeryRecept.Locate("NR_START", {Variant(1)}));
    ASSERT_TRUE(Wlaczona(*f, f->actPusteRecepty));
    ASSERT_TRUE(f->actPusteRecepty->Execute()) << Errors();
    auto* prn = qobject_cast<TprnRecepty*>(OknoDrukowaniaRecept().data());
    ASSERT_NE(prn, nullptr) << Errors();
    EXPECT_TRUE(prn->TrybPustych());
    ASSERT_TRUE(prn->SelectReport("PST"));
    ASSERT_NO_THROW(prn->ShowPreview());
    EXPECT_EQ(Errors(), "");
    // The next number has gone from 1 to 11, so numbers 1 to 10 are spent in the database.
    EXPECT_EQ(Pule(), (std::vector<std::string>{"06 1-100 11", "06 101-150 151"})) << "ten blanks were taken";
    const char* dir = std::getenv("QEL_SCREENSHOT_DIR");
    // The picture is taken only when the variable is set and not empty; an ordinary run skips
    // this.
    if (dir && *dir) {
        QDir().mkpath(dir);
        f->resize(1000, 700);
        QApplication::processEvents();
        EXPECT_TRUE(f->grab().save(QString(dir) + "/frmNumeryRecept.png"));
    }
    // Another pool: the printout of the first one goes.
    f->Dane().NumeryRecept.Locate("NR_START", {Variant(101)});
    QApplication::processEvents();
    EXPECT_EQ(OknoDrukowaniaRecept().data(), nullptr);
    // Closing the window closes the printout working on its pools.
    ASSERT_TRUE(f->Dane().NumeryRecept.Locate("NR_START", {Variant(1)}));
    f->UpdateFormState();
    ASSERT_TRUE(f->actPusteRecepty->Execute()) << Errors();
    ASSERT_NE(OknoDrukowaniaRecept().data(), nullptr);
    f->close();
    QApplication::processEvents();
    EXPECT_EQ(OknoDrukowaniaRecept().data(), nullptr);
}

TEST_F(NumeryReceptDemo, WithoutADoctorEveryDoctorsPoolsAreKept)
{
    // The doctor must exist before the file is read, since the number 2222222 in it is matched
    // against the stored doctors.
    Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, SYMBOL, GRUPA) VALUES (9901, 'Adamczyk', 'Jan', '2222222', 'L')");
    std::string obcy = Czytaj(std::string(QEL_DEMO_DATA_DIR) + "/numery_recept.xml");
    obcy.replace(obcy.find("1345678"), 7, "2222222");
    FormRef<TqelForm> okno;
    FormOptions o;
    // The zero takes the place of a doctor's key, so the window opens for no one in particular and
    // its title carries no name.
    o.args = {Arg(0), Arg(std::string())};
    o.releaseAfterClose = true;
    ExecuteFormByName("TfrmNumeryRecept", okno, o, "Numery recept");
    auto* f = qobject_cast<TfrmNumeryRecept*>(okno.data());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle().toStdString(), "Numery recept");
    const std::string plik = Plik("adamczyk.xml", obcy);
    f->WybierzPlik = [&plik] { return plik; };
    f->UpdateFormState();
    ASSERT_TRUE(f->actZPliku->Execute()) << Errors();
    // The same kind of file is refused in the doctor's own window; here the pool goes to the
    // doctor named in the file.
    EXPECT_EQ(Value("SELECT LEKARZ FROM NUMERYRECEPT WHERE NR_START = 201").AsInteger(), 9901);
    EXPECT_EQ(Lista(*f), (std::vector<std::string>{"201 300 100 0 100 0", "1 100 100 0 100 0"}))
        << "by doctor's name, not by number";
    ReleaseForm(okno);
}
