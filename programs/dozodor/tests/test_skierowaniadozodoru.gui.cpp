// The referral in the office on the demonstration database: the page
// "Zlecenia, skierowania" writes a new referral in its form, the form sends
// it to P1 (through a test double of the exchange) and the order keeps the
// access data; "Dane zlecenia" opens it again; both actions of the page are
// refused while the visit is being edited.
#include "QelFirebird.h"
#include "QelUserInteraction.h"
#include "UpdaterDemo.h"
#include "WymianaSkierowania.h"
#include "dDataBase.h"
#include "dRuchPrzychodni.h"
#include "dSystem.h"
#include "dZlecenia.h"
#include "fDozodor.h"
#include "fSkierowanie.h"
#include "fZleceniaWizyty.h"
#include "oSkierowanie.h"
#include "oVovarevared.h"
#include "prgDozodor.h"
#include "support/DozodorWindowTest.h"
#include "support/QtTestApp.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace qel;

namespace {

[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new qel::test::UpdaterScriptsTemplate);

// P1 accepts every referral with key "KLUCZ-7" and code "7777".
class WymianaAkceptujaca : public WymianaSkierowania {
public:
    std::vector<std::string>* wywolania = nullptr;
    std::string UtworzSkierowanie(const std::string& rodzaj) override
    {
        wywolania->push_back("utworz " + rodzaj);
        return "<ClinicalDocument/>";
    }
    NumerSkierowaniaP1 NumerSkierowania() override { return {"2.16.840.1.113883.3.4424.2.7.5.4.1", "S1"}; }
    bool ZapisSkierowania(const std::string&, std::string& idZadania, bool& koniec) override
    {
        wywolania->push_back("zapis");
        idZadania.clear();
        koniec = true;
        wynik_.Klucz = "KLUCZ-7";
        wynik_.Kod = "7777";
        wynik_.Status = "WYSTAWIONE";
        return true;
    }
    bool OdczytDanychSkierowania() override { return false; }
    bool OdczytDokumentuSkierowania(const std::string&, const std::string&) override { return false; }
    bool AnulowanieSkierowania() override { return false; }
    bool ZgloszenieBrakow(const std::string&, const std::string&, const std::string&) override { return false; }
    bool RezygnacjaZRealizacji(const std::string&, const std::string&, const std::string&) override { return false; }
    bool ZakonczenieRealizacji(const std::string&, const std::string&, const std::string&) override { return false; }
    WynikP1 Wynik() const override { return wynik_; }

private:
    WynikP1 wynik_;
};

class SkierowaniaDozodoru : public test::DemoOfficeTest {
protected:
    void SetUp() override
    {
        DemoOfficeTest::SetUp();
        if (HasFatalFailure())
            return;
        UstawFabrykeWymianySkierowan([this](TobjDaneWizyty&) {
            auto w = std::make_unique<WymianaAkceptujaca>();
            w->wywolania = &wywolania;
            return std::unique_ptr<WymianaSkierowania>(std::move(w));
        });
        visit = qobject_cast<TfrmDozodor*>(window->FDozodor.data());
        ASSERT_NE(visit, nullptr);
        page = qobject_cast<TfrmZleceniaWizyty*>(window->FZlecenia.data());
        ASSERT_NE(page, nullptr) << "the orders page is docked";
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (9301, 'Skierowana', 'Ewa', "
             "'85030512346')");
        window->ActionList()->UpdateFormState(true, false);
        window->PolePesel()->setFocus();
        window->PolePesel()->setText("85030512346");
        QTest::keyClick(window->PolePesel(), Qt::Key_Return);
        ASSERT_EQ(obj->Pacjent(), 9301);
        ASSERT_TRUE(window->Akcja("actUtworzWizyte")->Execute()) << Errors();
        if (obj->dmRuchPrzychodni().RuchPrzychodni.State() != TDataSetState::dsBrowse) {
            visit->UpdateFormState();
            ASSERT_TRUE(visit->actZapisz->Execute()) << Errors();
        }
        ASSERT_GT(obj->Wizyta(), 0);
        page->Install();
    }
    void TearDown() override
    {
        UstawFabrykeWymianySkierowan({});
        DemoOfficeTest::TearDown();
    }
    std::string Errors() const
    {
        std::string t;
        for (const auto& e : interaction->errors)
            t += e + "\n";
        return t;
    }
    std::string Text(const std::string& sql, const std::vector<Variant>& params = {})
    {
        Transaction tr(dmDataBase()->Connection(), TransactionOptions{TransactionMode::ReadOnly});
        const Variant v = QueryValue(tr, sql, params);
        tr.Commit();
        return v.IsNull() ? std::string() : v.AsString();
    }

    std::vector<std::string> wywolania;
    TfrmDozodor* visit = nullptr;
    TfrmZleceniaWizyty* page = nullptr;
};

TEST_F(SkierowaniaDozodoru, AReferralWrittenOnThePageIsSentToP1AndOpenedAgain)
{
    EXPECT_EQ(page->findChild<QLabel*>("lbNaglowek")->text(), QStringLiteral("Zlecenia, skierowania"));
    EXPECT_EQ(page->findChild<QPushButton*>("btSkierowanie")->text(), QStringLiteral("Skierowanie"));
    EXPECT_EQ(page->findChild<QPushButton*>("btOpisZlecenia")->text(), QStringLiteral("Dane zlecenia"));
    ASSERT_TRUE(page->actSkierowanie->isEnabled());

    std::string tytul;
    bool wyslano = false;
    qeltest::WhenModal([&](QWidget* w) {
        auto* form = qobject_cast<TfrmSkierowanie*>(w);
        if (!form) {
            ADD_FAILURE() << "not the referral form";
            w->close();
            return;
        }
        tytul = form->windowTitle().toStdString();
        TdmZlecenia& dm = obj->dmZlecenia();
        EXPECT_EQ(dm.Zlecenia.State(), TDataSetState::dsInsert);
        try {
        dm.ZleceniaMemo.Edit();
        dm.ZleceniaMemo.FieldByName("Spc_rodzaj").SetAsString("Proszę o udzielenie konsultacji specjalistycznej.");
        form->UpdateFormState();
        EXPECT_TRUE(form->actZapisz->Execute()) << Errors();
        form->UpdateFormState();
        EXPECT_TRUE(form->actP1_specjalistyka->isEnabled());
        Answer({true}, false);
        wyslano = form->actP1_specjalistyka->Execute();
        form->UpdateFormState();
        EXPECT_FALSE(form->actP1_specjalistyka->isEnabled());
        EXPECT_TRUE(form->actP1_odczytSkierowania->isEnabled());
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        form->SetModalResult(ModalResult::OK);
    });
    ASSERT_TRUE(page->actSkierowanie->Execute()) << Errors();
    EXPECT_EQ(tytul, "Skierowanie na zewnątrz");
    EXPECT_TRUE(wyslano) << Errors();
    EXPECT_EQ(wywolania, (std::vector<std::string>{"utworz SPC", "zapis"}));
    EXPECT_EQ(interaction->infos.back(), "Skierowanie zostało wysłane i zaakceptowane w P1\n\r\n\r");
    EXPECT_EQ(Text("SELECT TYP || '|' || RODZAJ || '|' || STAN || '|' || P1_STATUS || '|' || P1_KLUCZ || '|' || "
                   "P1_KOD_DOSTEPU || '|' || P1_RODZAJ FROM ZLECENIA WHERE PACJENT = 9301"),
              "S|J|D|WYSTAWIONE|KLUCZ-7|7777|SPC");
    EXPECT_EQ(Text("SELECT COUNT(*) || '|' || MAX(OPERACJA) FROM SKIEROWANIA_P1 S JOIN ZLECENIA Z ON Z.KLUCZ = "
                   "S.ZLECENIE WHERE Z.PACJENT = 9301"),
              "1|WYS");

    // "Dane zlecenia" opens the referral again, with its document.
    page->UpdateFormState();
    ASSERT_TRUE(page->actOpisZlecenia->isEnabled());
    std::string dokument;
    qeltest::WhenModal([&](QWidget* w) {
        if (auto* form = qobject_cast<TfrmSkierowanie*>(w)) {
            dokument = form->Dokument();
            form->UpdateFormState();
            EXPECT_TRUE(form->actP1_PokazDokument->isEnabled());
            form->SetModalResult(ModalResult::OK);
        } else {
            w->close();
        }
    });
    ASSERT_TRUE(page->actOpisZlecenia->Execute()) << Errors();
    EXPECT_EQ(dokument, "<ClinicalDocument/>");
}

TEST_F(SkierowaniaDozodoru, BothActionsOfThePageAreRefusedWhileTheVisitIsEdited)
{
    obj->dmRuchPrzychodni().RuchPrzychodni.Edit();
    ASSERT_TRUE(obj->EdycjaDozodoru());
    for (TQelAction* a : {page->actSkierowanie, page->actOpisZlecenia}) {
        SCOPED_TRACE(a->objectName().toStdString());
        try {
            a->Execute();
            ADD_FAILURE() << "the action ran while the visit was edited";
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), "Najpierw proszę zakończyć lub anulować edycję");
        }
    }
    obj->dmRuchPrzychodni().RuchPrzychodni.Cancel();
    EXPECT_EQ(Text("SELECT COUNT(*) FROM ZLECENIA WHERE PACJENT = 9301 AND TYP = 'S'"), "0");
}

} // namespace
