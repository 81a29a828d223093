// The order reports of the hospital stay's printout, through the hospital's
// test host on the demonstration database: the order conditions taken from
// the visit object, the "Warunki zleceń" page as each report asks, the
// orders of the conditions or the one given, the laboratory referral's tests
// by workshop, the referrals and the enteral-feeding plan.
#include "support/QtTestApp.h"
#include "support/WydrukSzpitala.h"

#include "QelControls.h"
#include "QelDateTime.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "prnSzpitalnaHistoriaChoroby.h"

#include <QApplication>
#include <QDate>
#include <QFormLayout>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <tuple>

using namespace qel;

namespace {

// Prints the order reports through the real form and compares the text of the resulting PDF line
// by line. A test usually opens the ward stay with OtworzBiezacy, opens the form with Otworz,
// picks a report and its conditions, and reads the result with Zlecenia or the refusal with
// Odmowa. The stay is opened before the form in these tests, and a form is released before the
// next one is opened. Rows a test adds are committed by Sql before the report that needs them
// runs. The environment registered here is set up once for the whole program, and GoogleTest takes
// ownership of it.
[[maybe_unused]] const auto* const kSrodowisko =
    ::testing::AddGlobalTestEnvironment(new qel::test::SzablonBazySzpitala);

// The demo's patient now on the ward, with a laboratory order (both demo
// tests) and a chest X-ray order of the ward, both to be carried out.
constexpr const char* kNaOddziale = "73030381249";

// The patient's lines as every page prints them.
const std::vector<std::string> kPacjentka = {"Nazwisko i imię : Mazur Katarzyna PESEL : 73030381249",
                                             "Adres : 30-001 Kraków, Opolska 12"};

// Adds the orders to the general printout fixture: opening the stay, looking up and inserting
// orders, and reading the conditions page and the printed lines.
class WydrukZlecen : public test::WydrukSzpitala {
protected:
    // The current ward stay opened on the demo ward.
    std::int64_t OtworzBiezacy()
    {
        // The stay is looked up through the patient's ward movement with state 'O', then opened on
        // the fixture's unit with visit 1. That visit returns later as "Wizyta=1" in the
        // conditions.
        const std::int64_t pacjent = Pacjent(kNaOddziale);
        const std::int64_t pobyt =
            Wartosc("SELECT POBYT FROM RUCHODDZIALOWY WHERE PACJENT = ? AND STAN = 'O'", {Variant(pacjent)})
                .AsInteger();
        szpital->OtwarciePobytuOddzialu(pacjent, pobyt, jednostka, 1, false);
        return pobyt;
    }
    std::int64_t Zlecenie(const char* typ)
    {
        // Finds an order by the patient and its type, which is enough while the patient has one
        // order of that type. Callers should check that the key is above 0 before using it.
        return Wartosc("SELECT KLUCZ FROM ZLECENIA WHERE PACJENT = ? AND TYP = ?",
                       {Variant(Pacjent(kNaOddziale)), Variant(std::string(typ))})
            .AsInteger();
    }
    void Sql(const std::string& sql, const std::vector<Variant>& parametry = {})
    {
        // Each statement has its own transaction, committed at once so that the form can see the
        // row. If the statement throws, the commit is not reached.
        Transaction t(dmDataBase()->Connection());
        ExecuteSql(t, sql, parametry);
        t.Commit();
    }
    // The lines of a report after the title, the patient and the period.
    std::vector<std::string> Zlecenia(TprnSzpitalnaHistoriaChoroby& f, const std::string& kod,
                                      const std::string& tytul, const std::string& okres)
    {
        // Checks the head of the report and returns only what follows. For "WZL" with "Bieżące"
        // the head is four lines: the title, the two lines of pacjent_ and "Zlecenia : Bieżące".
        std::vector<std::string> linie = Linie(TekstPdf(f, kod));
        std::vector<std::string> glowa = {tytul};
        glowa.insert(glowa.end(), pacjent_.begin(), pacjent_.end());
        glowa.push_back(okres.empty() ? "Zlecenia :" : "Zlecenia : " + okres);
        // A report shorter than its head must not be read past its end. The comparison then fails
        // on the missing lines, and an empty list is returned.
        const std::size_t n = std::min(linie.size(), glowa.size());
        // EXPECT and not ASSERT, since the latter returns without a value and cannot stand in a
        // function that returns one.
        EXPECT_EQ(std::vector<std::string>(linie.begin(), linie.begin() + static_cast<std::ptrdiff_t>(n)), glowa);
        return std::vector<std::string>(linie.begin() + static_cast<std::ptrdiff_t>(n), linie.end());
    }
    static QTabWidget* Zakladki(TprnSzpitalnaHistoriaChoroby& f)
    {
        // QTabWidget keeps its pages in an inner QStackedWidget, so the tab widget is two parents
        // above the page. Any other arrangement gives a null pointer, which the caller handles.
        auto* stos = qobject_cast<QStackedWidget*>(f.tsWarunkiZlecen->parentWidget());
        return stos ? qobject_cast<QTabWidget*>(stos->parentWidget()) : nullptr;
    }
    static bool ZakladkaZlecenWidoczna(TprnSzpitalnaHistoriaChoroby& f)
    {
        QTabWidget* z = Zakladki(f);
        // indexOf gives -1 for a page that is not in the tab widget, and a page that is in it may
        // still have its tab hidden. Both count as not visible.
        return z && z->indexOf(f.tsWarunkiZlecen) >= 0 && z->isTabVisible(z->indexOf(f.tsWarunkiZlecen));
    }
    static std::string Warunki(TprnSzpitalnaHistoriaChoroby& f)
    {
        // Writes the state and the chosen fields as one line, such as
        // "ODDZIAL|Pacjent=...|Pobyt=...", so that one comparison covers them all and a failure
        // shows the whole set. The order of the names here is the order the expected texts must
        // follow.
        const TQelOpenDataObject& w = f.WarunkiZlecen();
        std::string out = w.State();
        for (const char* pole : {"Pacjent", "Pobyt", "IzbaPrzyjec", "OddzialSzpitala", "Wizyta",
                                 "TylkoZleceniaBiezacegoDozodoru", "RodzajZlecenDozodoru", "OpisRodzajuZlecenDozodoru",
                                 "WarunkiZlecenDozodoru", "OpisWarunkowZlecenDozodoru"})
            out += std::string("|") + pole + "=" + w.TextOf(pole);
        for (const char* pole : {"DataOdZlecenDozodoru", "DataDoZlecenDozodoru"}) {
            // The dates are formatted by hand to a fixed pattern, and a field that does not exist
            // gives an empty text.
            const TQelOpenDataField* d = w.FindField(pole);
            out += std::string("|") + pole + "=" + (d ? FormatDateTime("yyyy-mm-dd", d->AsDateTime()) : "");
        }
        return out;
    }

    // The patient's lines every page prints.
    std::vector<std::string> pacjent_ = kPacjentka;
};

// The same helpers with the form's unit being the admission room. Only the type handed to the base
// fixture differs.
class WydrukZlecenIzby : public WydrukZlecen {
protected:
    std::string Typ() const override { return "I"; }
};

// The default of both dates on the conditions page, worked out once at the start of the program.
const std::string kDzis = FormatDateTime("yyyy-mm-dd", Today());

// The conditions of the order reports are the ward's, its visit and the
// stay's, with the page's choices; a choice on the page goes into them.
TEST_F(WydrukZlecen, TheOrderConditionsAreTheWardsAndFollowThePage)
{
    // The stay has to be open before the form, because the expected patient, stay and visit come
    // from it.
    const std::int64_t pobyt = OtworzBiezacy();
    TprnSzpitalnaHistoriaChoroby& f = Otworz();
    const std::string stay = "|Pacjent=" + std::to_string(Pacjent(kNaOddziale)) + "|Pobyt=" + std::to_string(pobyt);
    // IzbaPrzyjec is expected to be there but empty: the ward fills only its own field.
    const std::string unit = "|IzbaPrzyjec=|OddzialSzpitala=" + std::to_string(jednostka) + "|Wizyta=1";
    EXPECT_EQ(Warunki(f), "ODDZIAL" + stay + unit +
                              "|TylkoZleceniaBiezacegoDozodoru=T|RodzajZlecenDozodoru=0|OpisRodzajuZlecenDozodoru="
                              "Wszystko|WarunkiZlecenDozodoru=0|OpisWarunkowZlecenDozodoru=Bieżące"
                              "|DataOdZlecenDozodoru=" + kDzis + "|DataDoZlecenDozodoru=" + kDzis);
    // The lists go into the conditions both as a number and as a text: index 4 gives "4" and "Na
    // zabieg", index 2 gives "2" and "Wystawione w okresie".
    f.cbRodzajZlecenia->setCurrentIndex(4);
    f.cbZlecenia->setCurrentIndex(2);
    // Only the start is changed, so the end must still read today: the two dates are passed on
    // independently of each other.
    f.deZleceniaOd->setDate(QDate(2026, 12, 1));
    EXPECT_EQ(Warunki(f), "ODDZIAL" + stay + unit +
                              "|TylkoZleceniaBiezacegoDozodoru=T|RodzajZlecenDozodoru=4|OpisRodzajuZlecenDozodoru="
                              "Na zabieg|WarunkiZlecenDozodoru=2|OpisWarunkowZlecenDozodoru=Wystawione w okresie"
                              "|DataOdZlecenDozodoru=2026-12-01|DataDoZlecenDozodoru=" + kDzis);
}

TEST_F(WydrukZlecenIzby, TheOrderConditionsOfTheAdmissionRoomHaveNoWard)
{
    // No stay is opened here, so the patient and the stay are 0, while the unit stands in
    // IzbaPrzyjec and the ward and visit are empty.
    TprnSzpitalnaHistoriaChoroby& f = Otworz();
    EXPECT_EQ(Warunki(f), "IZBAPRZYJEC|Pacjent=0|Pobyt=0|IzbaPrzyjec=" + std::to_string(jednostka) +
                              "|OddzialSzpitala=|Wizyta=|TylkoZleceniaBiezacegoDozodoru=T|RodzajZlecenDozodoru=0"
                              "|OpisRodzajuZlecenDozodoru=Wszystko|WarunkiZlecenDozodoru=0"
                              "|OpisWarunkowZlecenDozodoru=Bieżące|DataOdZlecenDozodoru=" + kDzis +
                              "|DataDoZlecenDozodoru=" + kDzis);
}

// At the admission room the stay's orders of the admission room print, not
// those of the ward.
TEST_F(WydrukZlecenIzby, TheAdmissionRoomPrintsItsOwnOrdersOfTheStay)
{
    // This patient's ward stay has state 'Z', so the lookup differs from that in OtworzBiezacy.
    const std::int64_t pacjent = Pacjent(test::kWypisany);
    const std::int64_t pobyt =
        Wartosc("SELECT POBYT FROM RUCHODDZIALOWY WHERE PACJENT = ? AND STAN = 'Z'", {Variant(pacjent)}).AsInteger();
    const std::int64_t oddzial = Wartosc("SELECT KLUCZ FROM ZAKLADY WHERE GRUPA = 'O'").AsInteger();
    // Two orders of one patient and one stay that differ in the unit that issued them, so only the
    // unit can decide which is printed. The cast gives both tuples the same type, which the braced
    // list in the loop requires.
    for (const auto& [klucz, zaklad, data, uwagi] :
         {std::tuple{99401, static_cast<std::int64_t>(jednostka), "2026-10-05 09:00:00", "Konsultacja chirurgiczna"},
          std::tuple{99402, oddzial, "2026-10-06 09:00:00", "Konsultacja kardiologiczna"}})
        Sql("INSERT INTO ZLECENIA (KLUCZ, PACJENT, POBYT, ZAKLAD, TYP, RODZAJ, STAN, DATA, UWAGI) VALUES (?, ?, ?, ?, "
            "'B', 'J', 'D', CAST(? AS TIMESTAMP), ?)",
            {Variant(klucz), Variant(pacjent), Variant(pobyt), Variant(zaklad), Variant(std::string(data)),
             Variant(std::string(uwagi))});
    // Opened as a stay of the admission room and not of the ward, although the stay has a ward
    // movement too.
    szpital->OtwarciePobytuIzbyPrzyjec(pacjent, pobyt);
    TprnSzpitalnaHistoriaChoroby& f = Otworz();
    // The head lines are checked against this field, so it has to name the patient of this test
    // before Zlecenia is called.
    pacjent_ = {"Nazwisko i imię : Nowicki Jan PESEL : 48093024633", "Adres : 30-001 Kraków, Zakopiańska 12"};
    // Only order 99401 may appear. The text after "Wykonuje :" is empty, as the inserted row names
    // no unit to carry the order out.
    EXPECT_EQ(Zlecenia(f, "WZL", "ZLECENIE", "Bieżące"),
              (std::vector<std::string>{"Zlecenie z dnia 2026-10-05 09:00 Na badanie lekarskie",
                                        "Wystawiono w : Izba przyjęć Wykonuje :", "Uwagi : Konsultacja chirurgiczna",
                                        "podpis lekarza"}));
}

// Argument 0 offers the order reports it names; a code the form does not
// define adds nothing.
TEST_F(WydrukZlecen, ArgumentZeroOffersTheOrderReportsItNames)
{
    // The list of codes handed to the form, separated by semicolons, and the codes it then offers.
    struct Przypadek {
        const char* rodzaje;
        std::vector<std::string> kody;
    };
    // In the long list KSR, KDR and KHR drop out, so eleven names give eight reports, in the order
    // in which they were named. KSR alone gives an empty offer and no error.
    for (const Przypadek& p :
         {Przypadek{"WZL", {"WZL"}}, Przypadek{"KSR", {}}, Przypadek{"LDJ", {"LDJ"}},
          Przypadek{"WZL;SKS;KSR;KS1;SKD;KDR;KD1;SKH;KHR;KH1;DRH",
                    {"WZL", "SKS", "KS1", "SKD", "KD1", "SKH", "KH1", "DRH"}}}) {
        SCOPED_TRACE(p.rodzaje);
        // The argument is read when a form is opened, so each case needs a new one, released at
        // the end of the pass.
        TprnSzpitalnaHistoriaChoroby& f = Otworz(p.rodzaje);
        std::vector<std::string> kody;
        for (TQelReport* r : f.OfferedReports())
            kody.push_back(r->ReportType);
        EXPECT_EQ(kody, p.kody);
        ReleaseForm(forma_);
    }
}

// The page shows the dates only for a period, the workshops only for the
// laboratory referral (whose kind of order is fixed); choosing that
// referral asks for the laboratory orders still to be done.
TEST_F(WydrukZlecen, TheOrderPageShowsWhatTheReportAsks)
{
    OtworzBiezacy();
    TprnSzpitalnaHistoriaChoroby& f = Otworz();
    std::vector<std::string> pracownie;
    for (int i = 0; i < f.clbPracownie->count(); ++i)
        pracownie.push_back(f.clbPracownie->item(i)->text().toStdString());
    // The demonstration database gives one workshop; the test of the laboratory referral adds a
    // second.
    EXPECT_EQ(pracownie, std::vector<std::string>{"Pracownia hematologii"});
    struct Przypadek {
        const char* kod;
        int zlecenia;   // -1: as the report left it
        std::string stan;
    };
    // rodzaj (index, enabled) | zlecenia | dates shown | workshops shown
    for (const Przypadek& p : {Przypadek{"WZL", 0, "0 T|0|F|F"}, Przypadek{"WZL", 2, "0 T|2|T|F"},
                               Przypadek{"WLB", -1, "2 F|1|F|T"}, Przypadek{"WLB", 2, "2 F|2|T|T"},
                               Przypadek{"SKS", 0, "2 T|0|F|F"}}) {
        SCOPED_TRACE(std::string(p.kod) + " " + std::to_string(p.zlecenia));
        ASSERT_TRUE(f.SelectReport(p.kod));
        // With -1 the list is not touched, so what the report itself has set can be seen.
        if (p.zlecenia >= 0)
            f.cbZlecenia->setCurrentIndex(p.zlecenia);
        auto* fz = qobject_cast<QFormLayout*>(f.tsWarunkiZlecen->layout());
        ASSERT_NE(fz, nullptr);
        // A row counts as shown only when both the field and its label are. Asking relative to the
        // page keeps the answer independent of whether the window or the tab is on the screen.
        auto widoczny = [&](QWidget* w) {
            QWidget* etykieta = fz->labelForField(w);
            return w->isVisibleTo(f.tsWarunkiZlecen) && etykieta && etykieta->isVisibleTo(f.tsWarunkiZlecen);
        };
        // Builds the state as one text: "2 F|1|F|T" means kind 2 and locked, choice 1, no dates,
        // workshops shown. For the dates the parent of the edit is asked, because that widget is
        // the field in the layout's row.
        const std::string stan = std::to_string(f.cbRodzajZlecenia->currentIndex()) + " " +
                                 (f.cbRodzajZlecenia->isEnabled() ? "T" : "F") + "|" +
                                 std::to_string(f.cbZlecenia->currentIndex()) + "|" +
                                 (widoczny(f.deZleceniaOd->parentWidget()) ? "T" : "F") + "|" +
                                 (widoczny(f.clbPracownie) ? "T" : "F");
        EXPECT_EQ(stan, p.stan);
        EXPECT_TRUE(ZakladkaZlecenWidoczna(f));
    }
}

// The order form's order: WZL prints that order only, with its procedure,
// and the order conditions are not asked.
TEST_F(WydrukZlecen, WithAnOrderKeyWZLPrintsThatOrderOnly)
{
    // The stay also holds the laboratory order, so a report with the X-ray alone proves that the
    // key narrows it.
    OtworzBiezacy();
    const std::int64_t rtg = Zlecenie("G");
    // Without this check a missing order would give key 0, and the test would run without a real
    // order.
    ASSERT_GT(rtg, 0);
    // The third argument is the key of the order to print; the first two are as for a form without
    // special wishes.
    TprnSzpitalnaHistoriaChoroby& f = Otworz({}, -1, rtg);
    ASSERT_TRUE(f.SelectReport("WZL"));
    EXPECT_FALSE(ZakladkaZlecenWidoczna(f));
    // An empty period makes the head end with a bare "Zlecenia :", as no conditions were applied.
    EXPECT_EQ(Zlecenia(f, "WZL", "ZLECENIE", ""),
              (std::vector<std::string>{"Zlecenie z dnia 2026-12-11 08:10 Na badanie diagnostyczne",
                                        "Wystawiono w : Oddział chorób wewnętrznych Wykonuje : Oddział chorób wewnętrznych",
                                        "Uwagi : Kontrola zmian zapalnych", "1. 87.44 Zdjęcie RTG klatki piersiowej",
                                        "podpis lekarza"}));
    // Without the key the stay's current orders of the ward print, the page asked.
    ReleaseForm(forma_);
    // The same report on a new form without a key: the laboratory order of 08:00 comes before the
    // X-ray of 08:10, and the signature line stands once, after the last order.
    TprnSzpitalnaHistoriaChoroby& g = Otworz();
    ASSERT_TRUE(g.SelectReport("WZL"));
    EXPECT_TRUE(ZakladkaZlecenWidoczna(g));
    EXPECT_EQ(Zlecenia(g, "WZL", "ZLECENIE", "Bieżące"),
              (std::vector<std::string>{"Zlecenie z dnia 2026-12-11 08:00 Do laboratorium",
                                        "Wystawiono w : Oddział chorób wewnętrznych Wykonuje : Laboratorium analityczne",
                                        "Uwagi : Kontrola po leczeniu",
                                        "Zlecenie z dnia 2026-12-11 08:10 Na badanie diagnostyczne",
                                        "Wystawiono w : Oddział chorób wewnętrznych Wykonuje : Oddział chorób wewnętrznych",
                                        "Uwagi : Kontrola zmian zapalnych", "1. 87.44 Zdjęcie RTG klatki piersiowej",
                                        "podpis lekarza"}));
}

// The orders of the page's choice and the period the report names.
TEST_F(WydrukZlecen, TheOrdersOfTheChoiceAndItsPeriod)
{
    OtworzBiezacy();
    TprnSzpitalnaHistoriaChoroby& f = Otworz();
    // The indexes of the two lists on the page, both dates, the period expected in the head and
    // the orders expected below it.
    struct Przypadek {
        int rodzaj, zlecenia;
        TDateTime od, doDnia;
        std::string okres;
        std::vector<std::string> daty;   // the heads of the orders printed
    };
    // Both orders are dated 11 December, so a period of that single day must hold them and the
    // next day must hold none.
    const TDateTime d11 = EncodeDate(2026, 12, 11), d12 = EncodeDate(2026, 12, 12);
    const std::string lab = "Zlecenie z dnia 2026-12-11 08:00 Do laboratorium";
    const std::string rtg = "Zlecenie z dnia 2026-12-11 08:10 Na badanie diagnostyczne";
    // Kind 0 takes both orders, 2 the laboratory one and 3 the diagnostic one. The period from the
    // 11th to the 11th still finds the order of 08:10, so the end date covers its whole day.
    for (const Przypadek& p : {Przypadek{0, 1, d11, d11, "Do realizacji", {lab, rtg}},
                               Przypadek{2, 0, d11, d11, "Bieżące", {lab}},
                               Przypadek{3, 2, d11, d11, "2026-12-11 - 2026-12-11", {rtg}},
                               Przypadek{0, 2, d12, d12, "2026-12-12 - 2026-12-12", {}}}) {
        SCOPED_TRACE(p.okres);
        ASSERT_TRUE(f.SelectReport("WZL"));
        f.cbRodzajZlecenia->setCurrentIndex(p.rodzaj);
        f.cbZlecenia->setCurrentIndex(p.zlecenia);
        // The dates are set in each case, but only choice 2 uses them; the other cases print the
        // name of the choice instead.
        f.deZleceniaOd->SetDate(p.od);
        f.deZleceniaDo->SetDate(p.doDnia);
        // With no order to print, the report is refused with a message, so there are no lines to
        // look at.
        if (p.daty.empty()) {
            EXPECT_EQ(Odmowa(f, "WZL"), "Brak danych do drukowania");
            continue;
        }
        std::vector<std::string> glowy;
        // rfind with position 0 matches only at the start of a line, so this keeps the head of
        // each order and leaves out units, remarks and procedures.
        for (const std::string& l : Zlecenia(f, "WZL", "ZLECENIE", p.okres))
            if (l.rfind("Zlecenie z dnia", 0) == 0)
                glowy.push_back(l);
        EXPECT_EQ(glowy, p.daty);
    }
}

// The laboratory referral prints the chosen tests of each laboratory order,
// one line a test in the laboratory's order; ticked workshops keep their own.
TEST_F(WydrukZlecen, TheLaboratoryReferralPrintsTheTestsOfTheTickedWorkshops)
{
    // A second workshop of the demo laboratory carries out the glucose.
    const std::int64_t lab = Wartosc("SELECT KLUCZ FROM ZAKLADY WHERE SYMBOL = 'LAB'").AsInteger();
    const std::int64_t hem = Wartosc("SELECT KLUCZ FROM ZAKLADY WHERE SYMBOL = 'HEM'").AsInteger();
    // The new workshop is placed under the laboratory through NADRZEDNY, with a fixed key that the
    // cases below use.
    Sql("INSERT INTO ZAKLADY (KLUCZ, NADRZEDNY, NAZWA, SYMBOL, GRUPA, MODULOBSLUGI, AKTYWNY, UTWORZYL, UTWORZONO) "
        "VALUES (99201, ?, 'Pracownia biochemii', 'BIO', 'C', 'T', 'T', 1, CURRENT_TIMESTAMP)",
        {Variant(lab)});
    // Only the laboratory's own entry for the procedure is changed. All this is done before the
    // form opens and reads its list of workshops.
    Sql("UPDATE PROCEDURYZAKLADU SET WYK_ZAKLAD = 99201 WHERE ZAKLAD = ? AND PROCEDURA = (SELECT KLUCZ FROM "
        "PROCEDURY WHERE SYMBOL = 'GLU')",
        {Variant(lab)});
    OtworzBiezacy();
    TprnSzpitalnaHistoriaChoroby& f = Otworz();
    ASSERT_TRUE(f.SelectReport("WLB"));
    std::vector<std::string> pracownie;
    for (int i = 0; i < f.clbPracownie->count(); ++i)
        pracownie.push_back(f.clbPracownie->item(i)->text().toStdString());
    EXPECT_EQ(pracownie, (std::vector<std::string>{"Pracownia biochemii", "Pracownia hematologii"}));
    struct Przypadek {
        std::string zaznaczone;
        std::vector<std::string> badania;
    };
    // Nothing ticked means no narrowing, just like both ticked. The numbers are given after the
    // choice: the blood count is 2 in the full list but 1 when only its workshop is ticked.
    for (const Przypadek& p : {Przypadek{"", {"1. C55.L43 Glukoza na czczo", "2. C55 Morfologia krwi z rozmazem"}},
                               Przypadek{std::to_string(hem), {"1. C55 Morfologia krwi z rozmazem"}},
                               Przypadek{"99201", {"1. C55.L43 Glukoza na czczo"}},
                               Przypadek{"99201;" + std::to_string(hem),
                                         {"1. C55.L43 Glukoza na czczo", "2. C55 Morfologia krwi z rozmazem"}}}) {
        SCOPED_TRACE(p.zaznaczone);
        // The value is the list of ticked keys joined by semicolons, and it replaces the ticks of
        // the case before.
        f.clbPracownie->SetValue(p.zaznaczone);
        std::vector<std::string> oczekiwane = {
            "Zlecenie z dnia 2026-12-11 08:00 Do laboratorium",
            "Wystawiono w : Oddział chorób wewnętrznych Wykonuje : Laboratorium analityczne",
            "Proszę o wykonanie badań :"};
        oczekiwane.insert(oczekiwane.end(), p.badania.begin(), p.badania.end());
        oczekiwane.push_back("podpis lekarza");
        // The choice was not set here: "Do realizacji" comes from selecting WLB.
        EXPECT_EQ(Zlecenia(f, "WLB", "SKIEROWANIE DO LABORATORIUM", "Do realizacji"), oczekiwane);
    }
}

// The order reports need the patient.
TEST_F(WydrukZlecen, WithoutAPatientNoOrderReportPrints)
{
    // No stay is opened, which leaves the form without a patient.
    TprnSzpitalnaHistoriaChoroby& f = Otworz();
    // Taken from the general report, the referrals and the feeding plan. The message must name the
    // patient, not the lack of data.
    for (const char* kod : {"WLB", "WZL", "SKS", "KH1", "DRH", "LDJ"}) {
        SCOPED_TRACE(kod);
        EXPECT_EQ(Odmowa(f, kod), "Brak pacjenta");
    }
}

// A referral prints the order given under its own title; the feeding plan
// prints the order given with its planned items, and nothing without one.
TEST_F(WydrukZlecen, TheReferralsAndTheFeedingPlanPrintTheGivenOrder)
{
    const std::int64_t pobyt = OtworzBiezacy();
    // One order serves all the reports below. It is tied to the open stay, the unit and visit 1,
    // and stores only the code I10 of the diagnosis.
    Sql("INSERT INTO ZLECENIA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, TYP, RODZAJ, STAN, DATA, CHOROBA, UWAGI) VALUES "
        "(99301, ?, ?, ?, 1, 'S', 'J', 'D', CAST('2026-12-12 09:00:00' AS TIMESTAMP), 'I10', 'Konsultacja "
        "kardiologiczna')",
        {Variant(Pacjent(kNaOddziale)), Variant(pobyt), Variant(jednostka)});
    struct Przypadek {
        const char* kod;
        const char* tytul;
    };
    // Seven codes with the same expected body, so only the title tells them apart.
    for (const Przypadek& p : {Przypadek{"SKS", "SKIEROWANIE DO SPECJALISTY"},
                               Przypadek{"KS1", "e-SKIEROWANIE DO SPECJALISTY"},
                               Przypadek{"SKD", "SKIEROWANIE DO PRACOWNI DIAGNOSTYCZNEJ"},
                               Przypadek{"KD1", "e-SKIEROWANIE DO PRACOWNI DIAGNOSTYCZNEJ"},
                               Przypadek{"SKH", "SKIEROWANIE DO SZPITALA"},
                               Przypadek{"KH1", "e-SKIEROWANIE DO SZPITALA"},
                               Przypadek{"DRH", "SKIEROWANIE NA REHABILITACJĘ Z HARMONOGRAMEM"}}) {
        SCOPED_TRACE(p.kod);
        TprnSzpitalnaHistoriaChoroby& f = Otworz({}, -1, 99301);
        // The name after I10 is not in the inserted row, so the report has to look it up by the
        // code.
        EXPECT_EQ(Zlecenia(f, p.kod, p.tytul, ""),
                  (std::vector<std::string>{"Zlecenie z dnia 2026-12-12 09:00 Skierowanie wystawione",
                                            "Wystawiono w : Oddział chorób wewnętrznych Wykonuje :",
                                            "Rozpoznanie : I10 Samoistne (pierwotne) nadciśnienie",
                                            "Uwagi : Konsultacja kardiologiczna", "podpis lekarza"}));
        ReleaseForm(forma_);
    }
    // The plan's items are added only now, after the referrals have printed the same order without
    // them. This first one has no remark, so its line ends with the volume.
    Sql("INSERT INTO POZ_LECZ_DOJELIT (ZLECENIE, TYP, POZYCJA, DOBA, CZAS, PREPARAT, SZYBKOSC, OBJETOSC) VALUES "
        "(99301, 'Z', 1, '01', '08:00', 'Nutrison', '50 ml/h', 500)");
    Sql("INSERT INTO POZ_LECZ_DOJELIT (ZLECENIE, TYP, POZYCJA, DOBA, CZAS, PREPARAT, SZYBKOSC, OBJETOSC, UWAGI) VALUES "
        "(99301, 'Z', 2, '02', '08:00', 'Nutrison', '75 ml/h', 1000, 'Kontrola zalegania')");
    TprnSzpitalnaHistoriaChoroby& f = Otworz({}, -1, 99301);
    // The plan prints a table in place of the diagnosis and the remarks of the order, with the
    // items in the order of their positions.
    EXPECT_EQ(Zlecenia(f, "LDJ", "PLAN DOJELITOWEGO LECZENIA ŻYWIENIOWEGO", ""),
              (std::vector<std::string>{"Zlecenie z dnia 2026-12-12 09:00 Skierowanie wystawione",
                                        "Wystawiono w : Oddział chorób wewnętrznych Wykonuje :",
                                        "Doba Czas Preparat Szybkość Objętość Uwagi",
                                        "01 08:00 Nutrison 50 ml/h 500",
                                        "02 08:00 Nutrison 75 ml/h 1000 Kontrola zalegania", "podpis lekarza"}));
    ReleaseForm(forma_);
    // The order and its items are still there and the stay is open, but without a key the plan is
    // refused.
    TprnSzpitalnaHistoriaChoroby& g = Otworz();
    EXPECT_EQ(Odmowa(g, "LDJ"), "Brak danych do drukowania");
}

// The preview of the ward's current orders, the report chosen in the tree.
TEST_F(WydrukZlecen, Screenshot)
{
    OtworzBiezacy();
    TprnSzpitalnaHistoriaChoroby& f = Otworz();
    // The report is chosen as a user would do it, through the tree, and not with SelectReport.
    auto* drzewo = f.findChild<QTreeWidget*>();
    ASSERT_NE(drzewo, nullptr);
    // The iterator goes through nested items too. An item is recognised by the report code it
    // carries under Qt::UserRole, not by its caption.
    for (QTreeWidgetItemIterator it(drzewo); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == QStringLiteral("WZL"))
            drzewo->setCurrentItem(*it);
    // Shows that the change of the current item has reached the form before anything is printed.
    ASSERT_EQ(f.GetReportType(), "WZL");
    // The size is set before the window is shown, and the events are processed so that the layout
    // is done before the report runs.
    okno->resize(1100, 760);
    okno->show();
    okno->DockPageControl()->setCurrentWidget(&f);
    QApplication::processEvents();
    f.RunReport();
    f.ShowPreview();
    // The preview has to be painted before the picture is taken.
    QApplication::processEvents();
    EXPECT_EQ(f.Prepared().PageCount(), 1);
    EXPECT_TRUE(qeltest::SaveScreenshot(okno.get(), "prnSzpitalnaHistoriaChoroby-WZL.png"));
}

} // namespace
