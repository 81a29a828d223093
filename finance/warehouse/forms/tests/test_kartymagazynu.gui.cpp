// The product card "Produkty magazynu - indeksy towarowe" and the stock card
// "Stany magazynu" opened by name over the demonstration's drug kit, as the
// invoices will open them.
#include "fProduktyMagazynu.h"
#include "fStanyMagazynu.h"

#include "QelActions.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelErrors.h"
#include "QelText.h"
#include "dProduktyMagazynu.h"
#include "dStanyMagazynowe.h"
#include "oMagazynu.h"
#include "ptmpStanyMagazynowe.h"
#include "sDokumentyDlaMagazynuTypu.h"
#include "sIndeks.h"
#include "sProdukty.h"
#include "dSystem.h"
#include "support/HostMagazynu.h"
#include "support/QtTestApp.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

using namespace qel;

namespace {

// Drives the product card and the stock card through the host's Otworz by class name, then
// compares the set of enabled actions with the set each state should allow. A window opened
// without waiting is reached through okno or okno2. A modal one blocks Otworz until it closes, so
// its steps are queued with WhenModal before the call and run inside it. Results are then read
// back from the database with Value.
class Karty : public qel::test::HostMagazynu {
protected:
    // Finds a product's key by its trade name, so that the tests don't depend on the key numbers
    // the demonstration data happens to get.
    std::int64_t Produkt(const char* nazwa)
    {
        return Value("SELECT KLUCZ FROM PRODUKTY WHERE NAZWA_HANDLOWA = ?", {Variant(std::string(nazwa))}).AsInteger();
    }
    // Returns the names from the list whose action exists in the form and is enabled. The form's
    // state is refreshed first, so the flags answer to what the test has just done to the
    // datasets. A name that isn't found is left out just like a disabled one. Being a set, the
    // result doesn't depend on the order of the list.
    std::set<std::string> Dostepne(TqelForm& f, const std::vector<const char*>& nazwy)
    {
        f.UpdateFormState();
        std::set<std::string> out;
        for (const char* n : nazwy)
            if (auto* a = f.findChild<TQelCustomAction*>(n); a && a->isEnabled())
                out.insert(n);
        return out;
    }
    // The group look-up's next opening takes the group (or is cancelled
    // when the group is not listed).
    static void WybierzGrupe(std::int64_t grupa)
    {
        // Only queues the step: it runs once the tested action opens the look-up, after this
        // function has returned, which is why the key is captured by value. Call it before
        // executing that action.
        qeltest::WhenModal([grupa](QWidget* w) {
            auto* sk = qobject_cast<TskIndeks*>(w);
            ASSERT_NE(sk, nullptr);
            const bool jest = sk->DataSet() && sk->DataSet()->Locate("KLUCZ", {Variant(grupa)});
            EXPECT_TRUE(jest);
            (jest ? sk->actPobierz : sk->actAnuluj)->trigger();
        });
    }
};

// The twelve actions asked about in every state of the product card. The expected sets below are
// subsets of it, so an action missing from this list isn't checked at all.
const std::vector<const char*> kAkcjeProduktu = {
    "actSzukaj", "actSzukajDlaRodzaju", "actWyczysc", "actZapisz", "actAnuluj", "actCanEdit", "actUsun",
    "actZmianaRodzajuProduktu", "actNowy", "actNowyBiezacejGrupy", "actNowyDlaWybranejGrupy", "actDrukuj"};

// Takes one card through its states in turn: no product, a product open, the product edited, and a
// product with documents. A second card opened for a single product is then compared with the
// first.
TEST_F(Karty, TheProductCardsActionsFollowItsStates)
{
    const std::int64_t gaza = Produkt("Gaza jałowa");
    ASSERT_GT(gaza, 0);
    ASSERT_TRUE(Otworz("TfrmProduktyMagazynu", {0}) || okno);
    auto* f = qobject_cast<TfrmProduktyMagazynu*>(okno.data());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle().toStdString(), "Produkty magazynu - indeksy towarowe");
    EXPECT_EQ(f->Strony->tabText(0).toStdString(), "Opis produktu");
    EXPECT_EQ(f->Strony->tabText(1).toStdString(), "Stany magazynowe");
    EXPECT_EQ(f->CloseButton()->text().toStdString(), "Zamknij");
    // actNowyBiezacejGrupy is not in this set but is in the next one: it becomes available only
    // with a product open.
    const std::set<std::string> bezProduktu{"actSzukaj", "actSzukajDlaRodzaju", "actNowy", "actNowyDlaWybranejGrupy"};
    EXPECT_EQ(Dostepne(*f, kAkcjeProduktu), bezProduktu);

    f->OtworzProdukt(gaza);
    // Ten of the twelve actions: just actZapisz and actAnuluj are missing, since nothing is being
    // edited yet.
    const std::set<std::string> zProduktem{"actSzukaj", "actSzukajDlaRodzaju", "actWyczysc", "actCanEdit", "actUsun",
                                           "actZmianaRodzajuProduktu", "actNowy", "actNowyBiezacejGrupy",
                                           "actNowyDlaWybranejGrupy", "actDrukuj"};
    EXPECT_EQ(Dostepne(*f, kAkcjeProduktu), zProduktem);
    f->resize(900, 600);
    // Showing the window serves more than the picture: the isVisible() check after the cancelled
    // edit needs a window that was visible before.
    f->show();
    EXPECT_TRUE(qeltest::SaveScreenshot(f, "frmProduktyMagazynu.png"));

    // Editing: only saving, cancelling and the read-only switch.
    f->objMagazynu()->dmProduktyMagazynu().Produkty.Edit();
    EXPECT_EQ(Dostepne(*f, kAkcjeProduktu), (std::set<std::string>{"actZapisz", "actAnuluj", "actCanEdit"}));
    f->Akcja("actAnuluj")->Execute();
    EXPECT_TRUE(f->isVisible()) << "cancelling an edit of a product keeps the card";

    // Documents refer to the drug: it cannot be deleted.
    f->OtworzProdukt(Produkt("Ketonal"));
    // Copied from the set of the product without documents and reduced by one name, so the
    // comparison proves that documents take away actUsun and nothing else.
    std::set<std::string> zDokumentami = zProduktem;
    zDokumentami.erase("actUsun");
    EXPECT_EQ(Dostepne(*f, kAkcjeProduktu), zDokumentami);

    // Opened for one product: bound to it.
    ASSERT_TRUE(Otworz("TfrmProduktyMagazynu", {0, 0, 0, static_cast<int>(gaza)}, false, nullptr, &okno2) || okno2);
    // The second card has its own reference, okno2, because the first one is still open in okno.
    // The product's key went in as the fourth argument.
    auto* g = qobject_cast<TfrmProduktyMagazynu*>(okno2.data());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->objMagazynu()->dmProduktyMagazynu().Produkty.FieldByName("KLUCZ").AsInteger(), gaza);
    // The same product allowed ten actions in the unbound card. Bound to it, the card also gives
    // up searching, clearing, deleting, printing and making new products.
    EXPECT_EQ(Dostepne(*g, kAkcjeProduktu), (std::set<std::string>{"actCanEdit", "actZmianaRodzajuProduktu"}));
}

// Goes through a whole modal call: fill in a group and a product, save, cancel a later edit,
// close. The result is copied into wynik while the form still exists and compared with the
// database after the call has returned.
TEST_F(Karty, ModeOneMakesAProductInANewGroupAndHandsBackItsKeyGroupAndDescription)
{
    ProduktWywolania wynik;
    qeltest::WhenModal([&](QWidget* w) {
        auto* f = qobject_cast<TfrmProduktyMagazynu*>(w);
        ASSERT_NE(f, nullptr);
        f->Wywolanie();
        EXPECT_EQ(f->CloseButton()->text().toStdString(), "Pobierz");
        // After Wywolanie() the card already holds a new unsaved product, so of these four actions
        // only saving is enabled and the fields below can be written without a call to Append or
        // Edit.
        EXPECT_EQ(Dostepne(*f, {"actNowy", "actSzukaj", "actUsun", "actZapisz"}), std::set<std::string>{"actZapisz"});
        // Indeks holds the group's row and Produkty the product's. Both are filled here and a
        // single actZapisz has to store them together.
        TdmProduktyMagazynu& p = f->objMagazynu()->dmProduktyMagazynu();
        p.Indeks.FieldByName("NAZWA").SetAsString("Plaster");
        p.Indeks.FieldByName("SYMBOL").SetAsString("PLS");
        p.Indeks.FieldByName("GRUPA").SetAsString("OPA");
        p.Indeks.FieldByName("JM").SetAsString("SZT");
        p.Produkty.FieldByName("NAZWA_HANDLOWA").SetAsString("Plaster z opatrunkiem");
        p.Produkty.FieldByName("JM_EWID").SetAsString("SZT");
        // The callback runs inside Qt's event loop, which exceptions must not pass through.
        // Turning one into a test failure also lets the steps below go on and close the window.
        try {
            EXPECT_TRUE(f->Akcja("actZapisz")->Execute());
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        // Once saved, cancelling an edit of the product keeps the call open.
        p.Produkty.Edit();
        f->Akcja("actAnuluj")->Execute();
        // ModalResult::None means that the modal call has not been given an answer, so the cancel
        // undid the edit alone.
        EXPECT_EQ(f->Result(), ModalResult::None);
        EXPECT_TRUE(f->isVisible());
        f->actKoniec->trigger();
        wynik = f->Wynik();
    });
    EXPECT_TRUE(Otworz("TfrmProduktyMagazynu", {1}, true));
    const std::int64_t klucz = Produkt("Plaster z opatrunkiem");
    ASSERT_GT(klucz, 0);
    EXPECT_EQ(wynik.Klucz, klucz);
    // MATERIAL in PRODUKTY is the key of the group's row in INDEKS. The next check follows it to
    // the name "Plaster" typed above, which proves that a new group was stored and linked.
    EXPECT_EQ(wynik.Grupa, Value("SELECT MATERIAL FROM PRODUKTY WHERE KLUCZ = ?", {Variant(klucz)}).AsInteger());
    EXPECT_EQ(Trim(Value("SELECT NAZWA FROM INDEKS WHERE KLUCZ = ?", {Variant(wynik.Grupa)}).AsString()), "Plaster");
    EXPECT_EQ(wynik.OpisPelny, "Plaster z opatrunkiem");
    EXPECT_EQ(SeekResultKey(), klucz);
}

// The counterpart of the previous test: actAnuluj with nothing saved yet closes the window and
// makes Otworz return false, while after a save it only drops the edit.
TEST_F(Karty, ModeOneCancelledBeforeTheFirstSaveEndsTheCall)
{
    // Counted before the card opens. An equal count afterwards shows that the abandoned product
    // left no row behind.
    const std::int64_t przed = Value("SELECT COUNT(*) FROM PRODUKTY").AsInteger();
    qeltest::WhenModal([&](QWidget* w) {
        auto* f = qobject_cast<TfrmProduktyMagazynu*>(w);
        ASSERT_NE(f, nullptr);
        f->Wywolanie();
        f->Akcja("actAnuluj")->Execute();
    });
    EXPECT_FALSE(Otworz("TfrmProduktyMagazynu", {1}, true));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM PRODUKTY").AsInteger(), przed);
}

// Mode two opens two windows in a row, the group look-up and then the card, so the second callback
// is nested in the first.
TEST_F(Karty, ModeTwoAsksTheGroupFirst)
{
    const std::int64_t opatrunki =
        Value("SELECT MATERIAL FROM PRODUKTY WHERE KLUCZ = ?", {Variant(Produkt("Gaza jałowa"))}).AsInteger();
    std::int64_t grupa = 0;
    // The group look-up comes first, the new product of that group after it.
    qeltest::WhenModal([&](QWidget* w) {
        auto* sk = qobject_cast<TskIndeks*>(w);
        ASSERT_NE(sk, nullptr);
        const bool jest = sk->DataSet() && sk->DataSet()->Locate("KLUCZ", {Variant(opatrunki)});
        EXPECT_TRUE(jest);
        // Queued before the look-up's action is triggered, because that action leads on to the
        // card. Queued any earlier, it could meet the look-up instead.
        qeltest::WhenModal([&](QWidget* karta) {
            auto* f = qobject_cast<TfrmProduktyMagazynu*>(karta);
            ASSERT_NE(f, nullptr);
            // The group has to be read before the cancel on the next line discards the new
            // product.
            grupa = f->objMagazynu()->dmProduktyMagazynu().Produkty.FieldByName("MATERIAL").AsInteger();
            f->Akcja("actAnuluj")->Execute();
        });
        (jest ? sk->actPobierz : sk->actAnuluj)->trigger();
    });
    // Choosing a group is not enough for a true result: the card itself was cancelled.
    EXPECT_FALSE(Otworz("TfrmProduktyMagazynu", {2}, true));
    EXPECT_EQ(grupa, opatrunki);
}

TEST_F(Karty, ChoosingTheProductsOwnGroupChangesNothing)
{
    const std::int64_t gaza = Produkt("Gaza jałowa");
    const std::int64_t grupa = Value("SELECT MATERIAL FROM PRODUKTY WHERE KLUCZ = ?", {Variant(gaza)}).AsInteger();
    ASSERT_TRUE(Otworz("TfrmProduktyMagazynu", {0}) || okno);
    auto* f = qobject_cast<TfrmProduktyMagazynu*>(okno.data());
    f->OtworzProdukt(gaza);
    WybierzGrupe(grupa);
    // Stays empty when the action raises nothing, so the comparison with the message below also
    // fails if no error comes.
    std::string komunikat;
    try {
        f->Akcja("actZmianaRodzajuProduktu")->Execute();
    } catch (const Error& e) {
        komunikat = e.what();
    }
    EXPECT_EQ(komunikat, "Wybrano aktualny rodzaj produktu");
    // The whole list is compared, so exactly one question may have been asked before the choice of
    // the same group was refused.
    EXPECT_EQ(interaction->questions,
              std::vector<std::string>{"UWAGA\n\rPrzeniesienie do innej grupy produktów\n\rmoże zmienić przeliczenia "
                                       "jednostek miary\n\rCzy na pewno zmienić grupę produktu ?"});
    EXPECT_EQ(Value("SELECT MATERIAL FROM PRODUKTY WHERE KLUCZ = ?", {Variant(gaza)}).AsInteger(), grupa);
}

TEST_F(Karty, TheStockCardOnABatchCannotSearchNorDeleteABatchWithDocuments)
{
    // Ordering by key makes FIRST 1 pick the same batch, the one with the lowest key, on each run.
    const std::int64_t partia =
        Value("SELECT FIRST 1 KLUCZ FROM WMAGAZYNIE WHERE PRODUKT = ? ORDER BY KLUCZ", {Variant(Produkt("Ketonal"))})
            .AsInteger();
    ASSERT_TRUE(Otworz("TfrmStanyMagazynu", {static_cast<int>(partia)}) || okno);
    auto* f = qobject_cast<TfrmStanyMagazynu*>(okno.data());
    // If no window came up, the last recorded error explains why. The empty() test is needed
    // because back() must not be called on an empty vector.
    ASSERT_NE(f, nullptr) << (interaction->errors.empty() ? "" : interaction->errors.back());
    EXPECT_EQ(f->windowTitle().toStdString(), "Stany magazynu");
    EXPECT_EQ(f->Strony->tabText(0).toStdString(), "Opis produktu i stanu");
    EXPECT_EQ(f->Strony->tabText(1).toStdString(), "Obroty miesięczne");
    const std::vector<const char*> akcje = {"actSzukaj", "actWyczysc", "actZapisz", "actAnuluj",
                                            "actUsun",   "actDrukuj",  "actCanEdit"};
    // Of the seven actions two remain: the card is bound to a batch, so there is no searching or
    // clearing, and the batch has documents, so there is no deleting.
    EXPECT_EQ(Dostepne(*f, akcje), (std::set<std::string>{"actDrukuj", "actCanEdit"}));
    EXPECT_EQ(Trim(f->SERIA->text().toStdString()), Trim(Value("SELECT SERIA FROM WMAGAZYNIE WHERE KLUCZ = ?",
                                                                {Variant(partia)}).AsString()));
    f->resize(900, 600);
    f->show();
    EXPECT_TRUE(qeltest::SaveScreenshot(f, "frmStanyMagazynu.png"));

    // The group edited with the batch: the three lines, No keeps the edit.
    TobjMagazynu& m = *f->objMagazynu();
    m.dmStanyMagazynowe().WMagazynie.Edit();
    m.dmStanyMagazynowe().WMagazynie.FieldByName("SKLADOWANIE").SetAsString("Szafa 2");
    // No field of the group is changed. Having Indeks in edit state together with the batch is
    // enough to bring up the question about the whole group.
    m.dmProduktyMagazynu().Indeks.Edit();
    interaction->questions.clear();
    // Answers No to the question. It replaces the fixture's interaction for this one save and is
    // taken out right after it, so later questions go where they went before.
    auto nie = std::make_shared<ScriptedInteraction>(std::vector<bool>{false}, false);
    auto poprzednia = SetUserInteraction(nie);
    EXPECT_FALSE(f->Akcja("actZapisz")->Execute());
    SetUserInteraction(poprzednia);
    EXPECT_EQ(nie->questions, std::vector<std::string>{"UWAGA\n\rWprowadzone zmiany mogą dotyczyć całej grupy "
                                                       "produktów\n\rCzy kontynuować zapis ?"});
    // A refused save must lose nothing and write nothing: the edit is still open in the card, and
    // "Szafa 2" has not reached WMAGAZYNIE.
    EXPECT_TRUE(m.StanMagazynuEdit());
    EXPECT_EQ(Value("SELECT SKLADOWANIE FROM WMAGAZYNIE WHERE KLUCZ = ?", {Variant(partia)}).AsString(), "");
    f->Akcja("actAnuluj")->Execute();
    // The batch and the group were put into edit separately. actAnuluj is followed by a cancel of
    // the group's own edit, after which the card is back to its first set of actions.
    m.dmProduktyMagazynu().IndeksAnuluj();
    EXPECT_EQ(Dostepne(*f, akcje), (std::set<std::string>{"actDrukuj", "actCanEdit"}));

    // Opened without a batch it searches.
    ASSERT_TRUE(Otworz("TfrmStanyMagazynu", {0}, false, nullptr, &okno2) || okno2);
    EXPECT_EQ(Dostepne(*okno2, akcje), std::set<std::string>{"actSzukaj"});
}

TEST_F(Karty, EachCardsPrintoutOffersItsOwnReports)
{
    ASSERT_TRUE(Otworz("TfrmProduktyMagazynu", {0}) || okno);
    auto* f = qobject_cast<TfrmProduktyMagazynu*>(okno.data());
    // A product has to be open first, because without one actDrukuj is disabled.
    f->OtworzProdukt(Produkt("Ketonal"));
    ASSERT_TRUE(f->Akcja("actDrukuj")->Execute());
    auto* prn = f->findChild<TprnStanyMagazynoweTemplate*>();
    // The print window may be a child of the card or a top-level window of its own, so the second
    // place is searched when the first gives nothing.
    if (!prn)
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<TprnStanyMagazynoweTemplate*>(w))
                prn = p;
    ASSERT_NE(prn, nullptr);
    std::vector<std::string> typy;
    for (TQelReport* r : prn->OfferedReports())
        typy.push_back(r->ReportType);
    // Vectors are compared, so the order in which the reports are offered counts too.
    EXPECT_EQ(typy, (std::vector<std::string>{"WDP", "SPP"}));
}

TEST_F(Karty, AUserWithoutTheRightIsRefused)
{
    Transaction tr(*program_->Database());
    ExecuteSql(tr, "DELETE FROM PRAWA_UZYTKOWNIKOW WHERE PRAWO = 'PRODUKTYMAG'");
    // Committed before the card is opened, so that a check of rights made in another transaction
    // can see the deletion.
    tr.Commit();
    try {
        Otworz("TfrmProduktyMagazynu", {0});
        // Reached only when Otworz raised no error, which means the card opened in spite of the
        // missing right.
        FAIL() << "opened without the right";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Brak uprawnień - Gabinet lekarza rodzinnego");
    }
    EXPECT_FALSE(okno);
}

TEST_F(Karty, TheLookUpsOpenedByNameHandBackTheChosenDocumentAndProduct)
{
    Transaction tr(*program_->Database(), {TransactionMode::ReadOnly});
    // Takes one real PZ document of the unit. Its year, month and firm become the look-up's
    // arguments, so the list is certain to cover it.
    Statement st(tr, "SELECT FIRST 1 KLUCZ, ROK, MIESIAC, FIRMA FROM OBROTYMAGAZYNU WHERE TYP_DOKUM = 'PZ' AND ZAKLAD = ?");
    st.SetParams({Variant(apteczka)});
    ResultSet rs = st.Open();
    ASSERT_TRUE(rs.Next());
    const std::int64_t dokument = rs.Value(0).AsInteger();
    const int rok = static_cast<int>(rs.Value(1).AsInteger()), miesiac = static_cast<int>(rs.Value(2).AsInteger());
    const int firma = static_cast<int>(rs.Value(3).AsInteger());
    rs.Close();
    tr.Commit();

    TobjMagazynu magazyn(*dmSystem(), finanse.get());
    magazyn.SetTypMaterialu("L");
    std::int64_t wybrany = 0;
    FormOptions o;
    // The kinds and units go in as key=label text, and year and month as text too, while the firm
    // is passed as a number.
    o.args = {std::string("PZ=Przyjęcie z zewnątrz"), std::to_string(apteczka) + "=Gabinet lekarza rodzinnego",
              std::to_string(rok), std::to_string(miesiac), std::string("PZ"), firma};
    o.paramObject = &magazyn;
    // Runs while the look-up still exists and copies the key out of its current row. The cast
    // relies on the class name used in the opening below.
    o.onSetResult = [&wybrany](TqelForm& f) {
        wybrany = static_cast<TskDokumentyDlaMagazynuTypu&>(f).DataSet()->FieldByName("klucz").AsInteger();
    };
    ASSERT_TRUE(ExecuteFormByName("TskDokumentyDlaMagazynuTypu", okno, o) || okno);
    auto* d = qobject_cast<TskDokumentyDlaMagazynuTypu*>(okno.data());
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(d->DataSet()->Locate("KLUCZ", {Variant(dokument)}));
    d->Pobierz();
    EXPECT_EQ(wybrany, dokument);
    ReleaseForm(okno);   // before the facade it reads goes

    // The product look-up given a dataset of the caller fills it.
    TQelClientDataSet produkt;
    // The provider is borrowed from the system module and the dataset belongs to the test, so both
    // have to be given back at the end.
    TQelSqlProvider* dostawca = dmSystem()->NewProvider();
    produkt.SetProvider(dostawca);
    ProduktWyboru cel(produkt);
    ASSERT_TRUE(Otworz("TskProdukty", {std::string("L"), apteczka, std::string("Gabinet lekarza rodzinnego"), true}, false,
                       &cel, &okno2) ||
                okno2);
    auto* p = qobject_cast<TskProdukty*>(okno2.data());
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->DataSet()->Locate("KLUCZ", {Variant(Produkt("Ketonal"))}));
    p->Pobierz();
    // A field can't be read from a closed dataset. The 0 used instead fails the comparison in an
    // ordinary way.
    EXPECT_EQ(produkt.Active() ? produkt.FieldByName("KLUCZ").AsInteger() : 0, Produkt("Ketonal"));
    ReleaseForm(okno2);
    // The order matters: the window that fills the dataset went first, and now the dataset is
    // closed and detached before its provider is freed.
    produkt.Close();
    produkt.SetProvider(nullptr);
    dmSystem()->FreeProvider(dostawca);
}

} // namespace
