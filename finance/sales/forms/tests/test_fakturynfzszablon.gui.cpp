// "Faktury NFZ" over the invoice form template (its thin test form on the
// demonstration's sales register), as the sales invoice form opens it: the
// dialog takes the form's year and month and the dictionaries of the
// demonstration; the invoice of last month's first services template is
// made the form's current document, numbered, with its lines, and posted
// through the form.
#include "QelDateTime.h"
#include "QelDates.h"
#include "QelControls.h"
#include "QelFieldValues.h"
#include "QelActions.h"
#include "QelForms.h"
#include "QelSessions.h"
#include "QelText.h"
#include "dDokumentyKsiegowe.h"
#include "dSprzedazZakupy.h"
#include "gFakturyNFZ.h"
#include "oFinanse.h"
#include "support/DemoSessionTest.h"
#include "support/FakturyZakupyTestowe.h"
#include "support/QtTestApp.h"
#include "support/TestFormEnvironment.h"

#include <QPushButton>

#include <gtest/gtest.h>

using namespace qel;

namespace {

class FakturyNfzNaSzablonie : public qel::test::DemoSessionTest {
protected:
    FakturyNfzNaSzablonie() : DemoSessionTest("fakturynfz") {}
    void SetUp() override
    {
        DemoSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        ZarejestrujFakturyNFZ();
        admin_ = std::make_shared<qel::test::AdministratorSesji>(*CurrentFormEnvironment());
        poprzednie_ = SetFormEnvironment(admin_);
    }
    void TearDown() override
    {
        ReleaseForm(forma);
        finanse_.reset();
        if (admin_)
            SetFormEnvironment(poprzednie_);
        DemoSessionTest::TearDown();
    }
    qel::test::TfrmFakturyZakupyTestowy& Otworz(std::int64_t rejestr)
    {
        forma = new qel::test::TfrmFakturyZakupyTestowy("F");
        finanse_ = std::make_unique<TobjFinanse>(*system_, nullptr, nullptr);
        finanse_->SetPodmiot(0);
        FormOptions o;
        o.args = {0, 0, 0, static_cast<int>(rejestr), false};
        o.paramObject = finanse_.get();
        o.floating = true;
        ExecuteForm(forma, o);
        return *forma;
    }
    FormRef<qel::test::TfrmFakturyZakupyTestowy> forma;

private:
    std::shared_ptr<qel::test::AdministratorSesji> admin_;
    std::shared_ptr<FormEnvironment> poprzednie_;
    std::unique_ptr<TobjFinanse> finanse_;
};

TEST_F(FakturyNfzNaSzablonie, TheDialogMakesTheInvoiceOnTheForm)
{
    int rok = 0, miesiac = 0, dzien = 0;
    DecodeDate(Today(), rok, miesiac, dzien);
    const Variant r = Value("SELECT FIRST 1 KLUCZ FROM DEFINICJEDOKKSIEGOWYCH WHERE TYP = 'F' AND ROK = ? ORDER BY KLUCZ",
                            {Variant(rok)});
    ASSERT_FALSE(r.IsNull());
    auto& f = Otworz(r.AsInteger());
    ASSERT_EQ(f.DefinicjaDokKsiegowego(), r.AsInteger());
    UslugiFakturyNFZ& uslugi = f;
    EXPECT_EQ(uslugi.Rok(), rok);
    EXPECT_EQ(uslugi.Miesiac(), miesiac);
    EXPECT_EQ(uslugi.RodzajeFaktur(), (std::vector<std::string>{"FV=Faktura VAT", "RA=Rachunek"}));

    bool otwarty = false;
    qeltest::WhenModal([&](QWidget* widget) {
        auto* d = qobject_cast<TdlgFakturyNFZ*>(widget);
        ASSERT_NE(d, nullptr);
        otwarty = true;
        EXPECT_EQ(d->Rok->GetName(), std::to_string(rok));
        EXPECT_EQ(d->Miesiac->GetName(), AccountingMonthName(miesiac));
        EXPECT_EQ(d->StawkaVat->GetName(), "zw");
        EXPECT_EQ(d->RodzajFaktury->count(), 2);
        // Last month's templates of the demonstration.
        d->Miesiac->SetIValue(miesiac > 1 ? miesiac - 1 : 1);
        d->MiesiacChange();
        EXPECT_EQ(d->SzablonRachunku->GetValue(), "101/1/");
        ASSERT_TRUE(d->acnUtworz->isEnabled());
        d->btnOK->click();
    });
    DialogOptions o;
    o.masterForm = &f;
    o.paramObject = &uslugi;
    o.args = {Arg(rok), Arg(miesiac), Arg(1)};
    ExecuteDialogByName("TdlgFakturyNFZ", o, "Faktury NFZ");
    ASSERT_TRUE(otwarty);

    // The invoice is the form's document: stored, numbered, with its lines,
    // posted through the form.
    TQelClientDataSet& h = f.dmDokumentyKsiegowe()->DokumentyKsiegowe;
    ASSERT_TRUE(h.Active() && !h.IsEmpty());
    const std::int64_t faktura = FieldInt(h, "KLUCZ");
    EXPECT_EQ(FieldInt(h, "SZABLON_RACH_NFZ"), 101);
    EXPECT_FALSE(Trim(FieldText(h, "NR_DOKUM")).empty());
    const std::int64_t linie =
        Value("SELECT COUNT(*) FROM SPECYFIKACJAFAKTURY WHERE DOKUMENT = ?", {Variant(faktura)}).AsInteger();
    EXPECT_GT(linie, 0);
    EXPECT_EQ(f.dmSprzedazZakupy()->SpecyfikacjaFaktury.RecordCount(), linie);
    EXPECT_EQ(Value("SELECT DEFINICJA FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?", {Variant(faktura)}).AsInteger(),
              r.AsInteger());
    // Posted once, through the form.
    EXPECT_EQ(f.dekretacje, 1);
}

} // namespace
