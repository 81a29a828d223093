// The e-payments of "Wystawianie faktur" on the demonstration working with
// the online portal, the portal being the service's fake: a payment
// ordered for the current line sends its price list, item, name, quantity
// and gross for the branch chosen; a payment of 90.00 against 100.00 due
// taken into the line as its gross with the discount noted; the payment
// taken off again. Without the portal the line box has no e-payments.
#include "fFaktury.h"

#include "EPlatnosciFaktury.h"
#include "ERozliczenia.h"
#include "QelActions.h"
#include "QelDateTime.h"
#include "QelFieldValues.h"
#include "QelFormExt.h"
#include "QelProgram.h"
#include "dDokumentyKsiegowe.h"
#include "dPacjenci.h"
#include "dSprzedazZakupy.h"
#include "dlgERozliczenia.h"
#include "oFinanse.h"
#include "support/DemoSessionTest.h"
#include "support/DriverOkien.h"
#include "support/FakeTeleSerwer.h"
#include "support/QtTestApp.h"
#include "support/TestFormEnvironment.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>


using namespace qel;
using qeltest::DriverOkien;

namespace {

// Runs during static initialisation for the effect of the call; nothing reads the constant, hence
// maybe_unused.
[[maybe_unused]] const bool kScreen = qeltest::UseOfficeScreen();

namespace K = KomunikatyEPlatnosci;

// Keys of the invoice and the e-payment that SetUp inserts; 990201 is the number the line must
// later carry in EROZLICZENIE.
constexpr std::int64_t kFaktura = 990101, kPlatnosc = 990201;

// The portal module the form makes for each call, on the test's fake, which
// keeps what every call gave it.
class PortalTestowy : public TdmTeleSerwer {
public:
    // Holds a reference, not a copy: a module lives as long as its owner keeps it, while what the
    // calls left stays in the fixture's serwer_ for the test to read.
    explicit PortalTestowy(qel::test::FakeTeleSerwer& f) : f_(f) {}
    bool UsunRezerwacje(std::int64_t a, std::int64_t b, TDateTime c) override { return f_.UsunRezerwacje(a, b, c); }
    std::int64_t NowaRezerwacja(std::int64_t a, std::int64_t b, TDateTime c, std::int64_t d) override
    {
        return f_.NowaRezerwacja(a, b, c, d);
    }
    std::string CennikiPacjentaDlaFirmy(std::int64_t p, std::int64_t f) override
    {
        return f_.CennikiPacjentaDlaFirmy(p, f);
    }
    double RabatPacjentaDlaFirmy(std::int64_t p, const std::string& d) override { return f_.RabatPacjentaDlaFirmy(p, d); }
    std::string ZlecenieZaplatyPacjentaDlaFirmy(std::int64_t p, const std::string& d) override
    {
        return f_.ZlecenieZaplatyPacjentaDlaFirmy(p, d);
    }
    void AnulowanieZaplatyPacjentaDlaFirmy(std::int64_t p, std::int64_t k) override
    {
        f_.AnulowanieZaplatyPacjentaDlaFirmy(p, k);
    }
    bool UtworzeniePlatnosciPacjenta(int f, std::int64_t p, TQelClientDataSet& l) override
    {
        return f_.UtworzeniePlatnosciPacjenta(f, p, l);
    }
    std::int64_t WybierzFilieDlaPortalu(const std::string& t) override { return f_.WybierzFilieDlaPortalu(t); }

private:
    qel::test::FakeTeleSerwer& f_;
};

// Puts an invoice with one line of 100 gross and an e-payment of the same patient into the
// demonstration, and swaps the portal factory for a counting one. A test that wants the portal
// calls Portal() before Otworz(), because Portal() logs in again and Otworz() wraps the form
// environment current at that moment.
class FakturaEPlatnosci : public qel::test::DemoSessionTest {
protected:
    FakturaEPlatnosci() : DemoSessionTest("eplatnosci") {}
    void SetUp() override
    {
        DemoSessionTest::SetUp();
        // An ASSERT failing in the base SetUp leaves that function and not this one, so the
        // failure has to be looked for here before the database is used.
        if (HasFatalFailure())
            return;
        ZarejestrujERozliczenia();
        int d = 0;
        // The register, the invoice, its line and the payment all share this year and month; the
        // day is not needed.
        DecodeDate(Now(), rok_, miesiac_, d);
        // COALESCE keeps registers without a PODRODZAJ: NULL NOT IN (...) is not true in SQL, so
        // without it those rows would drop out.
        const Variant r = Value("SELECT FIRST 1 KLUCZ FROM DEFINICJEDOKKSIEGOWYCH WHERE TYP = 'F' AND ROK = ? AND "
                                "COALESCE(PODRODZAJ, '') NOT IN ('ZAL', 'PRF') ORDER BY KLUCZ",
                                {Variant(rok_)});
        ASSERT_FALSE(r.IsNull());
        rejestr_ = r.AsInteger();
        pacjent_ = Value("SELECT FIRST 1 KLUCZ FROM PACJENCI WHERE KLUCZ > 0 ORDER BY KLUCZ").AsInteger();
        // Price list and item are read from one CENYSPRZEDAZY row, so the pair on the line belongs
        // together; the portal is later expected to get this same pair.
        const Variant cena = Value("SELECT FIRST 1 KLUCZ FROM CENYSPRZEDAZY WHERE CENNIK > 0 ORDER BY KLUCZ");
        ASSERT_FALSE(cena.IsNull());
        cena_ = cena.AsInteger();
        cennik_ = Value("SELECT CENNIK FROM CENYSPRZEDAZY WHERE KLUCZ = ?", {Variant(cena_)}).AsInteger();
        const Variant dzien = Variant::FromDateTime(DateOf(Today()));
        const Variant typDokum = Value("SELECT RODZAJ FROM DEFINICJEDOKKSIEGOWYCH WHERE KLUCZ = ?", {Variant(rejestr_)});
        // The header agrees with its single line: 92.59 net + 7.41 VAT = 100. The patient is the
        // one given to the finance object in Otworz().
        Exec("INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, DEFINICJA, ROK, MIESIAC, VATROK, VATMIESIAC, TYP, TYP_DOKUM, "
             "NR_DOKUM, PODMIOT_FINANSOWY, DATA_REJ, DATA_WYST, DATA_SPRZ, DATA_OTRZ, DATA_PLAT, WINIEN, MA, VATTYP, "
             "TYPDOTYCZY, PACJENT, NETTO, VAT, RAZEM) VALUES (?, ?, ?, ?, ?, ?, 'F', ?, '         990101', 0, ?, ?, ?, "
             "?, ?, 0, 0, 'P', 'C', ?, 92.59, 7.41, 100)",
             {Variant(kFaktura), Variant(rejestr_), Variant(rok_), Variant(miesiac_), Variant(rok_), Variant(miesiac_),
              typDokum, dzien, dzien, dzien, dzien, dzien, Variant(pacjent_)});
        // Quantity 1 and gross 100 are what the ordered payment must carry as "ilosc" 1.0 and
        // "winien" 100.0.
        Exec("INSERT INTO SPECYFIKACJAFAKTURY (DOKUMENT, LP, ROK, MIESIAC, NETTO, VAT, BRUTTO, OPIS, TYPVAT, ILOSC, "
             "CENNIK, POZYCJACENNIKA, DO_FRY) VALUES (?, 1, ?, ?, 92.59, 7.41, 100, 'Konsultacja online', 'B', 1, ?, "
             "?, 'T')",
             {Variant(kFaktura), Variant(rok_), Variant(miesiac_), Variant(cennik_), Variant(cena_)});
        // Due 100, received 90, discount 10. Taking the payment must turn the line's gross from
        // 100 into 90.00 and leave "Rabat : 10,00 zł" in its DANE. ID_CENNIK and ID_CENA are 0, so
        // the payment names no price item of its own.
        Exec("INSERT INTO EROZLICZENIA (KLUCZ, PACJENT, CZAS, ID_CENNIK, ID_CENA, NAZWA_CENY, OSOBA, ZAKLAD, ROK, "
             "MIESIAC, TYP, DZIALANIE, INNYKLUCZ, ILOSC, WINIEN, MA, RABAT) VALUES (?, ?, ?, 0, 0, 'Konsultacja "
             "online', 0, 0, ?, ?, 'J', 'CF_XYZ', 0, 1, 100, 90, 10)",
             {Variant(kPlatnosc), Variant(pacjent_), Variant::FromDateTime(Now()), Variant(rok_), Variant(miesiac_)});
        // UtworzTeleSerwer() gives access to a factory shared beyond this fixture, so the old one
        // is kept before it is replaced.
        poprzedni_ = UtworzTeleSerwer();
        // The branch the fake answers with when asked; it must come back as "filia" 3 in the
        // ordered payment.
        serwer_.wyborFilii = 3;
        // Counts the modules made, so a test can tell one portal call from none at all. It
        // captures this and must not outlive the fixture.
        UtworzTeleSerwer() = [this]() -> std::unique_ptr<TdmTeleSerwer> {
            ++moduly_;
            return std::make_unique<PortalTestowy>(serwer_);
        };
    }
    void TearDown() override
    {
        // The form goes first, since it was given a bare pointer to finanse_; finanse_ follows, as
        // it was built on the session's system_, which the base TearDown comes to last.
        ReleaseForm(forma_);
        finanse_.reset();
        UtworzTeleSerwer() = poprzedni_;
        // admin_ is set by Otworz() alone. Without this check a test that never opened the form
        // would replace the environment with an empty pointer.
        if (admin_)
            SetFormEnvironment(poprzednie_);
        DemoSessionTest::TearDown();
    }
    void Portal()
    {
        // The flag is written before the new login, so the session that opens the form has started
        // with it.
        Exec("UPDATE SYSTEMU_DANE SET WPORTALU = 'T'");
        ZalogujPonownie();
    }
    TfrmFaktury& Otworz()
    {
        // Meant for one call per test: a second would store the first administrator in poprzednie_
        // and lose the environment to go back to.
        admin_ = std::make_shared<qel::test::AdministratorSesji>(*CurrentFormEnvironment());
        poprzednie_ = SetFormEnvironment(admin_);
        forma_ = new TfrmFaktury();
        finanse_ = std::make_unique<TobjFinanse>(*system_, nullptr, nullptr);
        finanse_->SetPodmiot(0);
        finanse_->SetPacjent(pacjent_);
        FormOptions o;
        // Read by position: the patient is at index 1, the register at 5, then the year, the
        // invoice and the month. The keys are narrowed to int, which the test's own keys fit.
        o.args = {0, static_cast<int>(pacjent_), 0, 0, true, static_cast<int>(rejestr_), rok_, static_cast<int>(kFaktura),
                  miesiac_};
        // A bare pointer; finanse_ keeps the ownership and has to live as long as the form.
        o.paramObject = finanse_.get();
        o.floating = true;
        ExecuteForm(forma_, o);
        return *forma_;
    }

    FormRef<TfrmFaktury> forma_;
    std::unique_ptr<TobjFinanse> finanse_;
    std::int64_t rejestr_ = 0, pacjent_ = 0, cena_ = 0, cennik_ = 0;
    int rok_ = 0, miesiac_ = 0;
    qel::test::FakeTeleSerwer serwer_;
    int moduly_ = 0;

private:
    std::function<std::unique_ptr<TdmTeleSerwer>()> poprzedni_;
    std::shared_ptr<qel::test::AdministratorSesji> admin_;
    // What Otworz() displaced; it means something just while admin_ is set.
    std::shared_ptr<FormEnvironment> poprzednie_;
};

TEST_F(FakturaEPlatnosci, ANewPaymentIsOrderedForTheLineAndTheBranchChosen)
{
    Portal();
    TfrmFaktury& f = Otworz();
    DriverOkien d(&f);
    ASSERT_TRUE(d.ContextMenu("Ilość", K::Nowa));
    EXPECT_EQ(interaction->questions, std::vector<std::string>{K::CzyUtworzyc});
    EXPECT_EQ(moduly_, 1);
    EXPECT_EQ(serwer_.tytulyWyboru, std::vector<std::string>{K::WybierzFilie});
    // Read from the open line, since the name depends on the demonstration's price list. The check
    // for an empty text keeps the comparison below from passing on two blanks.
    const std::string nazwa = FieldText(f.dmSprzedazZakupy()->SpecyfikacjaFaktury, "NazwaPozCennika");
    EXPECT_FALSE(nazwa.empty());
    // The whole list is compared, so a second order, a missing key or an extra one fails as well
    // as a wrong value.
    EXPECT_EQ(serwer_.platnosci, (std::vector<nlohmann::json>{{{"filia", 3},
                                                                    {"pacjent", pacjent_},
                                                                    {"id_cennik", cennik_},
                                                                    {"id_cena", cena_},
                                                                    {"nazwa_ceny", nazwa},
                                                                    {"ilosc", 1.0},
                                                                    {"winien", 100.0}}}));
    EXPECT_EQ(interaction->infos, std::vector<std::string>{K::Utworzono});
    // The line itself is not changed.
    EXPECT_FALSE(Editing(f.dmSprzedazZakupy()->SpecyfikacjaFaktury));
}

TEST_F(FakturaEPlatnosci, APaymentBelowItsDueIsTakenIntoTheLineAndTakenOffAgain)
{
    Portal();
    TfrmFaktury& f = Otworz();
    DriverOkien d(&f);
    // Set before the menu item is picked: the dialog is modal, so the menu call does not come back
    // until the handler has dealt with it.
    qeltest::WhenModal([&](QWidget* w) {
        DriverOkien o(w);
        EXPECT_TRUE(o.ClickCell("Tytuł płatności", 0));
        EXPECT_TRUE(o.Click("Pobierz"));
    });
    ASSERT_TRUE(d.ContextMenu("Ilość", K::Pobranie));
    TQelClientDataSet& s = f.dmSprzedazZakupy()->SpecyfikacjaFaktury;
    ASSERT_TRUE(Editing(s));
    // The title is taken from the payments' own data set, so the expected text follows whatever
    // description the form composes.
    const std::string tytul = FieldText(finanse_->dmPacjenci().ERozliczenia, "Opis");
    // No price item of the payment's action: the line keeps none.
    EXPECT_EQ(std::to_string(FieldInt(s, "CENNIK")) + "|" + std::to_string(FieldInt(s, "POZYCJACENNIKA")) + "|" +
                  FieldText(s, "OPIS") + "|" + FieldText(s, "BRUTTO") + "|" + std::to_string(FieldInt(s, "EROZLICZENIE")) +
                  "|" + FieldText(s, "EZAPLATA") + "|" + FieldText(s, "DANE"),
              "0|0|" + tytul + "|90.00|990201|90.00|Rabat : 10,00 zł");
    // Saved with the lines' own button.
    ASSERT_TRUE(d.Click("Zapisz zmiany specyfikacji"));
    // Asked of the database and not of the form's data set, to show that the button really wrote
    // the line.
    EXPECT_FALSE(Editing(s));
    EXPECT_EQ(Value("SELECT BRUTTO || '|' || EROZLICZENIE || '|' || EZAPLATA FROM SPECYFIKACJAFAKTURY WHERE "
                    "DOKUMENT = ? AND LP = 1",
                    {Variant(kFaktura)})
                  .AsString(),
              "90.00|990201|90.00");
    // A line that holds a payment can give it up but not take another, so the two actions are
    // enabled in turn.
    ASSERT_TRUE(f.Akcja("actEUsun")->isEnabled());
    EXPECT_FALSE(f.Akcja("actEPobranie")->isEnabled());
    ASSERT_TRUE(d.ContextMenu("Ilość", K::Usun));
    // Taking the payment off changes the line in the form and leaves it in editing; the database
    // follows with the save below.
    ASSERT_TRUE(Editing(s));
    EXPECT_TRUE(s.FieldByName("EROZLICZENIE").IsNull());
    EXPECT_TRUE(s.FieldByName("EZAPLATA").IsNull());
    ASSERT_TRUE(d.Click("Zapisz zmiany specyfikacji"));
    EXPECT_FALSE(Editing(s));
    EXPECT_TRUE(Value("SELECT EROZLICZENIE FROM SPECYFIKACJAFAKTURY WHERE DOKUMENT = ? AND LP = 1", {Variant(kFaktura)})
                    .IsNull());
    // The payment's own row stays.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM EROZLICZENIA WHERE KLUCZ = ?", {Variant(kPlatnosc)}).AsInteger(), 1);
}

TEST_F(FakturaEPlatnosci, WithoutThePortalTheLinesOfferNoEPayments)
{
    // Portal() is left out on purpose. SetUp has still installed the fake, so moduly_ staying 0
    // shows that no module was even made.
    TfrmFaktury& f = Otworz();
    for (const char* a : {"actENowe", "actEPobranie", "actEUsun", "actERozliczenie"})
        EXPECT_FALSE(f.Akcja(a)->isVisible()) << a;
    DriverOkien d(&f);
    // False means the item could not be picked from the menu, which matches the hidden actions
    // checked above.
    EXPECT_FALSE(d.ContextMenu("Ilość", K::Nowa));
    EXPECT_EQ(moduly_, 0);
}

} // namespace
