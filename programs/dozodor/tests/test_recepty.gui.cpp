// The prescriptions form in the running office on the demonstration
// database: "&Recepty" of a patient's visit opens it docked (an open one is
// only brought forward); a new Rp gets an item from the drug register, one
// from Pharmindex and a compounded drug, is saved, copied for 30 days and
// printed to the "RC1" preview. Without P1 settings the form is refused with
// the exchange module's message.
#include "QelActions.h"
#include "QelDBGrid.h"
#include "QelFirebird.h"
#include "QelForms.h"
#include "QelSecret.h"
#include "QelUserInteraction.h"
#include "dE_recepta.h"
#include "dRecepty.h"
#include "dlgReceptury.h"
#include "fDozodor.h"
#include "fRecepty.h"
#include "oVovarevared.h"
#include "prgDozodor.h"
#include "prnRecepty.h"
#include "sBazaLekow.h"
#include "sPharmindex.h"
#include "support/DozodorWindowTest.h"
#include "support/QtTestApp.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace qel;

namespace {

[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new qel::test::UpdaterScriptsTemplate);

class ReceptyDemo : public test::DemoOfficeTest {
protected:
    void TearDown() override
    {
        DemoOfficeTest::TearDown();
        TfrmRecepty::FabrykaWymiany() = nullptr;
    }
    Variant Value(const std::string& sql, const std::vector<Variant>& params = {})
    {
        Transaction tr(dmDataBase()->Connection(), TransactionOptions{TransactionMode::ReadOnly});
        Variant v = QueryValue(tr, sql, params);
        tr.Commit();
        return v;
    }
    void Wizyta()
    {
        window->ActionList()->UpdateFormState(true, false);
        window->PolePesel()->setFocus();
        window->PolePesel()->setText(QStringLiteral("56071412365"));
        QTest::keyClick(window->PolePesel(), Qt::Key_Return);
        ASSERT_GT(obj->Pacjent(), 0) << Errors() << blad_;
        UtworzZapiszWizyte();
    }
    // The installation's key of protected values named in the demo's
    // system.ini, as an installation with P1 has it.
    void BeforeWindow() override
    {
        if (!zKluczem_)
            return;
        const std::string klucz = folder_ + "/klucz.key";
        CreateSecretKeyFile(klucz);
        std::ifstream in(folder_ + "/system.ini");
        std::stringstream tekst;
        tekst << in.rdbuf();
        in.close();
        std::string ini = tekst.str();
        const std::string linia = "KluczSekretow=" + klucz + "\n";
        const auto at = ini.find("[PROGRAM]\n");
        if (at == std::string::npos)
            ini += "\n[PROGRAM]\n" + linia;
        else
            ini.insert(at + 10, linia);
        std::ofstream(folder_ + "/system.ini", std::ios::trunc) << ini;
    }
    TfrmRecepty* Recepty()
    {
        window->ActionList()->UpdateFormState(true, false);
        blad_.clear();
        try {
            window->Akcja("actRecepty")->Execute();
        } catch (const std::exception& e) {
            blad_ = e.what();
        }
        QApplication::processEvents();
        return qobject_cast<TfrmRecepty*>(window->DockPageControl()->currentWidget());
    }
    bool Wykonaj(TfrmRecepty* f, const char* akcja)
    {
        f->UpdateFormState();
        TQelCustomAction* a = f->Akcja(akcja);
        if (!a || !a->isEnabled())
            return false;
        blad_.clear();
        try {
            return a->Execute();
        } catch (const std::exception& e) {
            blad_ = e.what();
            return false;
        }
    }
    bool zKluczem_ = false;
    std::string blad_;
};

} // namespace

class ReceptyDemoZKluczem : public ReceptyDemo {
protected:
    void SetUp() override
    {
        zKluczem_ = true;
        ReceptyDemo::SetUp();
    }
};

TEST_F(ReceptyDemoZKluczem, WithoutP1SettingsTheFormIsRefusedWithTheExchangeMessage)
{
    Wizyta();
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(FormFactoryRegistered("TfrmRecepty"));
    EXPECT_EQ(Recepty(), nullptr);
    EXPECT_EQ(blad_, "Brak certyfikatu WS-Security lub hasła");
}

TEST_F(ReceptyDemo, NewRpWithItemsOfTheSourcesIsSavedCopiedAndPrinted)
{
    // The demo has no P1 settings yet: the exchange module builds documents only.
    TfrmRecepty::FabrykaWymiany() = [] { return std::make_unique<TdmE_recepta>(); };
    Wizyta();
    if (HasFatalFailure())
        return;
    TfrmRecepty* f = Recepty();
    ASSERT_NE(f, nullptr) << Errors() << blad_;
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Recepty"));
    EXPECT_GE(window->DockPageControl()->indexOf(f), 0);
    EXPECT_EQ(f->cbTylkoBiezacego->text(), QStringLiteral("Tylko z bieżącego dozodoru"));
    // A second "&Recepty" only brings it forward.
    EXPECT_EQ(Recepty(), f);
    TdmRecepty& dm = *f->FdmRecepty;

    // "Nowa Rp": a header of type "8" and its first item in edit.
    ASSERT_TRUE(Wykonaj(f, "actNowaRecepta")) << Errors() << blad_;
    const std::int64_t recepta = dm.NaglowekRecepty.FieldByName("KLUCZ").AsInteger();
    EXPECT_EQ(dm.NaglowekRecepty.FieldByName("TYPRECEPTY").AsString(), "8");
    EXPECT_TRUE(f->GetFormState("POZYCJAEDIT"));
    // From the register of medicinal products.
    qeltest::WhenModal([&](QWidget* w) {
        auto* sk = qobject_cast<TskProduktyLecznicze*>(w);
        ASSERT_NE(sk, nullptr);
        sk->Nazwa->setText(QStringLiteral("Apap"));
        QTest::keyClick(sk->Nazwa, Qt::Key_Return);
        ASSERT_GT(sk->DataGrid()->Model().rowCount(), 0);
        sk->DataGrid()->selectRow(0);
        sk->actPobierz->trigger();
    });
    f->Akcja("actProdLecz")->Execute();
    EXPECT_EQ(dm.Recepty.FieldByName("TYPKODU").AsString(), "PRL") << Errors() << blad_;
    dm.Recepty.FieldByName("DAWKOWANIE").SetAsString("1 tabl. 3 x dziennie");
    ASSERT_TRUE(Wykonaj(f, "actZapiszPozycje")) << Errors() << blad_;
    // From Pharmindex.
    qeltest::WhenModal([&](QWidget* w) {
        auto* sk = qobject_cast<TskPharmindex*>(w);
        ASSERT_NE(sk, nullptr);
        sk->edNazwa->setText(QStringLiteral("paramed"));
        sk->SzukajNazwy();
        sk->DataGrid()->selectRow(0);
        sk->actPobierz->trigger();
    });
    ASSERT_TRUE(Wykonaj(f, "actNPharmindex")) << Errors() << blad_;
    EXPECT_EQ(dm.Recepty.FieldByName("TYPKODU").AsString(), "PHI");
    if (std::getenv("QEL_SCREENSHOT_DIR")) {
        QApplication::processEvents();
        EXPECT_TRUE(qeltest::SaveScreenshot(f->pnlPozycja, "frmRecepty_pozycja.png"));
    }
    dm.Recepty.FieldByName("DAWKOWANIE").SetAsString("1 tabl. 2 x dziennie");
    ASSERT_TRUE(Wykonaj(f, "actZapiszPozycje")) << Errors() << blad_;
    // A compounded drug from the office's recipes.
    qeltest::WhenModal([&](QWidget* w) {
        auto* d = qobject_cast<TdlgReceptury*>(w);
        ASSERT_NE(d, nullptr);
        d->acnPobierzRecepture->trigger();
        d->btnOK->click();
    });
    ASSERT_TRUE(Wykonaj(f, "actNReceptura")) << Errors() << blad_;
    EXPECT_EQ(dm.Recepty.FieldByName("NAZWAIOPIS").AsString(), "Maść salicylowa 2%");
    dm.Recepty.FieldByName("DAWKOWANIE").SetAsString("2 x dziennie na skórę");
    ASSERT_TRUE(Wykonaj(f, "actZapiszPozycje")) << Errors() << blad_;
    EXPECT_EQ(Value("SELECT COUNT(*) FROM RECEPTY WHERE RECEPTA = ?", {Variant(recepta)}).AsInteger(), 3);

    // "Kopiuj receptę (30 dni)": a new prescription of the three items.
    Answer({true}, true);
    ASSERT_TRUE(Wykonaj(f, "actKopiujRecepte30")) << Errors() << blad_;
    EXPECT_EQ(interaction->questions, std::vector<std::string>{"Czy kopiować wskazaną receptę ?"});
    const std::int64_t kopia =
        Value("SELECT MAX(KLUCZ) FROM NAGLOWEKRECEPTY WHERE PACJENT = ?", {Variant(obj->Pacjent())}).AsInteger();
    ASSERT_NE(kopia, recepta);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM RECEPTY WHERE RECEPTA = ?", {Variant(kopia)}).AsInteger(), 3);
    EXPECT_EQ(Value("SELECT DATEDIFF(DAY FROM DATAWYSTAWIENIA TO DATAREALIZACJI) FROM NAGLOWEKRECEPTY WHERE KLUCZ = ?",
                    {Variant(kopia)})
                  .AsInteger(),
              30);

    // "Drukuj": the printout over the visit, on "RC1".
    ASSERT_TRUE(Wykonaj(f, "actDrukuj")) << Errors() << blad_;
    auto* prn = qobject_cast<TprnRecepty*>(OknoDrukowaniaRecept().data());
    ASSERT_NE(prn, nullptr) << Errors() << blad_;
    ASSERT_TRUE(prn->SelectReport("RC1"));
    prn->RunReport();
    prn->ShowPreview();
    QApplication::processEvents();
    EXPECT_GE(prn->Prepared().PageCount(), 1) << Errors() << blad_;
    if (std::getenv("QEL_SCREENSHOT_DIR")) {
        window->DockPageControl()->setCurrentWidget(f);
        QApplication::processEvents();
        EXPECT_TRUE(qeltest::SaveScreenshot(window.get(), "frmRecepty.png"));
    }
}
