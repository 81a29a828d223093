// "Nowa firma / osoba" of the account picker over the demonstration's
// chart: under the firms' level of 201 the firm form opens with a new firm,
// the firm saved there becomes the account's subject and is accepted with
// it; a cancelled firm form leaves the subject empty and the picker open.
#include "DrzewoWyboruKonta.h"
#include "QelText.h"
#include "sWyborKonta.h"
#include "tmpRejestr.h"
#include "support/DriverOkien.h"
#include "support/HostKsiegowosci.h"
#include "support/QtTestApp.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace qel;
using qeltest::DriverOkien;

namespace {

// Runs the steps on the next modal register form: the picker, modal
// already, is passed over until the form opens over it.
void WFormularzu(std::function<void(QWidget*)> kroki)
{
    auto czekaj = std::make_shared<std::function<void(QWidget*)>>();
    *czekaj = [czekaj, kroki](QWidget* f) {
        if (!qobject_cast<TfrmRejestrTemplate*>(f)) {
            qeltest::WhenModal(*czekaj);
            return;
        }
        kroki(f);
    };
    qeltest::WhenModal(*czekaj);
}

class NowyPodmiotKonta : public qel::test::HostKsiegowosci {
protected:
    void SetUp() override
    {
        HostKsiegowosci::SetUp();
        if (HasFatalFailure())
            return;
        int m = 0, d = 0;
        DecodeDate(Today(), rok, m, d);
        Ksiegi(rok, 0, m);
        picker_ = new TskWyborKonta();
        picker_->SetRoczneDane(roczne.get());
    }
    void TearDown() override
    {
        ReleaseForm(picker_);
        HostKsiegowosci::TearDown();
    }
    bool Otworz(const std::function<void(QWidget*, DriverOkien&)>& kroki)
    {
        bool otwarte = false;
        qeltest::WhenModal([&](QWidget* w) {
            otwarte = true;
            DriverOkien d(w);
            kroki(w, d);
            if (w->isVisible())
                DriverOkien(w).Click("Anuluj");
        });
        FormOptions o;
        o.modal = true;
        o.args = {std::string("201"), true, false};
        const bool ok = ExecuteForm(picker_, o);
        EXPECT_TRUE(otwarte);
        return ok;
    }
    int rok = 0;
    FormRef<TskWyborKonta> picker_;
};

TEST_F(NowyPodmiotKonta, TheFirmSavedInTheFirmFormBecomesTheSubject)
{
    bool formularz = false;
    std::string dotyczy;
    const bool ok = Otworz([&](QWidget* w, DriverOkien& d) {
        EXPECT_EQ(w->findChild<QLineEdit*>("PoleKonta")->text(), QString("201-K"));
        WFormularzu([&](QWidget* f) {
            formularz = true;
            DriverOkien df(f);
            EXPECT_EQ(qeltest::OffScreen(f), QStringList());
            EXPECT_TRUE(df.Type("Nazwa", "Apteka Pod Lwem"));
            EXPECT_TRUE(df.Click("Zapisz"));
        });
        EXPECT_TRUE(d.ClickAndPick("...", "Nowa firma / osoba"));
        EXPECT_TRUE(formularz);
        dotyczy = d.Text("Dotyczy").toStdString();
        EXPECT_TRUE(d.Click("Pobierz"));
    });
    EXPECT_TRUE(ok);
    const std::int64_t firma =
        Value("SELECT KLUCZ FROM FIRMY WHERE NAZWA = ?", {Variant(std::string("Apteka Pod Lwem"))}).AsInteger();
    ASSERT_GT(firma, 0);
    // The subject field shows the key before the name.
    EXPECT_EQ(dotyczy, std::to_string(firma) + " Apteka Pod Lwem");
    EXPECT_EQ(picker_->Wynik().TypObiektu + "|" + std::to_string(picker_->Wynik().DotyczyObiektu) + "|" +
                  picker_->Wynik().NazwaObiektu + "|" + roczne->SymbolKonta,
              "K|" + std::to_string(firma) + "|Apteka Pod Lwem|201-K");
    EXPECT_EQ(roczne->DotyczyObiektu, firma);
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
}

TEST_F(NowyPodmiotKonta, ACancelledFirmFormLeavesTheSubjectEmpty)
{
    const std::int64_t firmy = Value("SELECT COUNT(*) FROM FIRMY").AsInteger();
    const bool ok = Otworz([&](QWidget* w, DriverOkien& d) {
        WFormularzu([&](QWidget* f) {
            DriverOkien df(f);
            EXPECT_TRUE(df.Type("Nazwa", "Nie zapisana"));
            EXPECT_TRUE(df.Click("Anuluj"));
        });
        EXPECT_TRUE(d.ClickAndPick("...", "Nowa firma / osoba"));
        EXPECT_EQ(d.Text("Dotyczy"), QString());
        EXPECT_TRUE(w->isVisible());
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM FIRMY").AsInteger(), firmy);
}

} // namespace
