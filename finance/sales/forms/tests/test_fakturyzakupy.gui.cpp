// The invoice form template through a thin form over the demonstration,
// with the administrator logged in: the document the arguments name opened
// only with all four above 0; a new invoice with its register's defaults,
// cancelled, then typed and saved; an invoice deleted lines first; the
// posting view hidden when the finance context blocks it; the VAT
// re-posting only on a purchase register; the template's captions.
#include "OpisyDefinicji.h"
#include "QelDateTime.h"
#include "QelFieldValues.h"
#include "QelSessions.h"
#include "dDokumentyKsiegowe.h"
#include "dSprzedazZakupy.h"
#include "oFinanse.h"
#include "support/DemoSessionTest.h"
#include "support/DriverOkien.h"
#include "support/FakturyZakupyTestowe.h"
#include "support/QtTestApp.h"
#include "support/TestFormEnvironment.h"
#include "SzablonFakturZakupow.h"

#include <QTabWidget>

#include <gtest/gtest.h>

#include <string>

using namespace qel;
using qeltest::DriverOkien;

namespace {

using Administrator = qel::test::AdministratorSesji;

class FakturyZakupy : public qel::test::DemoSessionTest {
protected:
    FakturyZakupy() : DemoSessionTest("faktury") {}
    void SetUp() override
    {
        DemoSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        admin_ = std::make_shared<Administrator>(*CurrentFormEnvironment());
        poprzednie_ = SetFormEnvironment(admin_);
        const Variant d = Value("SELECT FIRST 1 KLUCZ FROM DOKUMENTYKSIEGOWE WHERE TYP = 'F' ORDER BY KLUCZ");
        ASSERT_FALSE(d.IsNull());
        dokument = d.AsInteger();
        rejestr = Value("SELECT DEFINICJA FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?", {Variant(dokument)}).AsInteger();
        rok = static_cast<int>(Value("SELECT ROK FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?", {Variant(dokument)}).AsInteger());
        miesiac = static_cast<int>(
            Value("SELECT MIESIAC FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?", {Variant(dokument)}).AsInteger());
    }
    void TearDown() override
    {
        ReleaseForm(forma);
        finanse_.reset();
        if (admin_)
            SetFormEnvironment(poprzednie_);
        DemoSessionTest::TearDown();
    }
    qel::test::TfrmFakturyZakupyTestowy& Otworz(const std::string& typ, Args args,
                                                 bool blokada = false)
    {
        forma = new qel::test::TfrmFakturyZakupyTestowy(typ);
        finanse_ = std::make_unique<TobjFinanse>(*system_, nullptr, nullptr);
        finanse_->SetPodmiot(0);
        finanse_->BlokadaWidokuDekretacji = blokada;
        FormOptions o;
        o.args = std::move(args);
        o.paramObject = finanse_.get();
        o.floating = true;
        ExecuteForm(forma, o);
        return *forma;
    }

    FormRef<qel::test::TfrmFakturyZakupyTestowy> forma;
    std::int64_t dokument = 0, rejestr = 0;
    int rok = 0, miesiac = 0;

private:
    std::shared_ptr<Administrator> admin_;
    std::shared_ptr<FormEnvironment> poprzednie_;
    std::unique_ptr<TobjFinanse> finanse_;
};

TEST_F(FakturyZakupy, TheArgumentsOpenTheirDocumentOnlyWithAllFourAboveZero)
{
    {
        auto& f = Otworz("F", {0, 0, 0, 0, false, static_cast<int>(rejestr), rok, static_cast<int>(dokument), miesiac});
        EXPECT_EQ(f.BiezacyDokument(), dokument);
        EXPECT_EQ(f.DefinicjaDokKsiegowego(), rejestr);
        EXPECT_EQ(f.Rok(), rok);
        EXPECT_EQ(f.Miesiac(), miesiac);
        EXPECT_EQ(f.dmSprzedazZakupy()->SpecyfikacjaFaktury.RecordCount(),
                  Value("SELECT COUNT(*) FROM SPECYFIKACJAFAKTURY WHERE DOKUMENT = ?", {Variant(dokument)}).AsInteger());
        ReleaseForm(forma);
    }
    const int r = static_cast<int>(rejestr), k = static_cast<int>(dokument);
    const std::vector<Args> zle = {
        {0, 0, 0, 0, false, 0, rok, k, miesiac}, {0, 0, 0, 0, false, r, 0, k, miesiac},
        {0, 0, 0, 0, false, r, rok, 0, miesiac}, {0, 0, 0, 0, false, r, rok, k, 0},
        {0, 0, 0, 0, false, r, rok, -k, miesiac}};
    for (const auto& a : zle) {
        auto& f = Otworz("F", a);
        EXPECT_EQ(f.BiezacyDokument(), 0);
        ReleaseForm(forma);
    }
}

TEST_F(FakturyZakupy, ANewInvoiceTakesItsRegistersDefaults)
{
    // Today's period, open for writing; the demo's register as the default.
    auto& f = Otworz("F", {0, 0, 0, static_cast<int>(rejestr), false});
    ASSERT_EQ(f.DefinicjaDokKsiegowego(), rejestr);
    DriverOkien d(&f);
    ASSERT_TRUE(d.Click("Nowa faktura"));
    const TOpisDefDokksiegowego* opis = f.OpisDefDokksiegowego;
    ASSERT_NE(opis, nullptr);
    TQelClientDataSet& h = f.dmDokumentyKsiegowe()->DokumentyKsiegowe;
    ASSERT_EQ(h.State(), TDataSetState::dsInsert);
    const std::string trojstronne = opis->PodRodzaj == "WDT" || opis->PodRodzaj == "WNT" ? "U" : "I";
    EXPECT_EQ(FieldText(h, "TYPDOTYCZY") + "|" + FieldText(h, "RODZAJDOK") + "|" + FieldText(h, "UE_TROJSTRONNE") +
                  "|" + std::to_string(FieldInt(h, "TERMIN_PLAT")) + "|" +
                  f.dmDokumentyKsiegowe()->DokumentyKsiegoweMemo.FieldByName("TypPlatnosci").AsString(),
              opis->DomyslneTypDotyczy + "|" + opis->RodzajFaktury + "|" + trojstronne + "|" +
                  std::to_string(opis->TerminPlatnosci) + "|" + opis->TypPlatnosci);
    ASSERT_TRUE(d.Click("Anuluj zmiany nagłówka faktury"));
    EXPECT_EQ(f.BiezacyDokument(), 0);
    // Typed and saved: the header is stored with the register's defaults
    // and posted again; the form stays on it.
    ASSERT_TRUE(d.Click("Nowa faktura"));
    ASSERT_TRUE(d.Type("Opis", "Faktura próbna"));
    ASSERT_TRUE(d.Click("Zapisz zmiany nagłówka faktury"));
    const std::int64_t klucz = f.BiezacyDokument();
    ASSERT_GT(klucz, 0);
    EXPECT_EQ(h.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(Value("SELECT OPIS || '|' || COALESCE(TYPDOTYCZY, '') || '|' || COALESCE(UE_TROJSTRONNE, '') FROM "
                    "DOKUMENTYKSIEGOWE WHERE KLUCZ = ?",
                    {Variant(klucz)})
                  .AsString(),
              "Faktura próbna|" + opis->DomyslneTypDotyczy + "|" + trojstronne);
}

// An invoice of today's open month with two lines, deleted through its
// action after the two questions: the lines first, then the header.
TEST_F(FakturyZakupy, TheInvoiceIsDeletedLinesFirst)
{
    int r = 0, m = 0, dz = 0;
    DecodeDate(Now(), r, m, dz);
    const Variant dzien = Variant::FromDateTime(EncodeDate(r, m, 1));
    const Variant typDokum =
        Value("SELECT RODZAJ FROM DEFINICJEDOKKSIEGOWYCH WHERE KLUCZ = ?", {Variant(rejestr)});
    ASSERT_EQ(Value("SELECT ROK FROM DEFINICJEDOKKSIEGOWYCH WHERE KLUCZ = ?", {Variant(rejestr)}).AsInteger(), r);
    Exec("INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, DEFINICJA, ROK, MIESIAC, VATROK, VATMIESIAC, TYP, TYP_DOKUM, "
         "NR_DOKUM, PODMIOT_FINANSOWY, DATA_REJ, DATA_WYST, DATA_SPRZ, DATA_OTRZ, DATA_PLAT, WINIEN, MA, VATTYP) "
         "VALUES (990001, ?, ?, ?, ?, ?, 'F', ?, '         990001', 0, ?, ?, ?, ?, ?, 0, 0, 'P')",
         {Variant(rejestr), Variant(r), Variant(m), Variant(r), Variant(m), typDokum, dzien, dzien, dzien, dzien,
          dzien});
    for (int lp : {1, 2})
        Exec("INSERT INTO SPECYFIKACJAFAKTURY (DOKUMENT, LP, ROK, MIESIAC, NETTO, VAT, BRUTTO, TYPVAT) "
             "VALUES (990001, ?, ?, ?, 10, 0, 10, 'Z')",
             {Variant(lp), Variant(r), Variant(m)});
    auto& f = Otworz("F", {0, 0, 0, 0, false, static_cast<int>(rejestr), r, 990001, m});
    ASSERT_EQ(f.BiezacyDokument(), 990001);
    ASSERT_EQ(f.dmSprzedazZakupy()->SpecyfikacjaFaktury.RecordCount(), 2);
    DriverOkien d(&f);
    ASSERT_TRUE(d.Click("Usuń fakturę"));
    EXPECT_EQ(f.usuniete, (std::vector<std::int64_t>{1, 2}));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM SPECYFIKACJAFAKTURY WHERE DOKUMENT = 990001").AsInteger(), 0);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = 990001").AsInteger(), 0);
    EXPECT_EQ(f.BiezacyDokument(), 0);
}

TEST_F(FakturyZakupy, ABlockedPostingViewHidesDekretacjaAndItsActions)
{
    for (bool blokada : {false, true}) {
        SCOPED_TRACE(blokada);
        auto& f = Otworz("F", {0, 0, 0, static_cast<int>(rejestr), false, static_cast<int>(rejestr), rok,
                               static_cast<int>(dokument), miesiac},
                         blokada);
        EXPECT_EQ(f.BlokadaDekretacji(), blokada);
        auto* dane = f.findChild<QTabWidget*>("pcDane");
        ASSERT_NE(dane, nullptr);
        EXPECT_EQ(dane->isTabVisible(1), !blokada);
        EXPECT_EQ(dane->tabText(1), "Dekretacja");
        for (const char* a : {"actPKUsun", "actPozDokNowa", "actDekretacjaDokumentu", "actDrukujPK"})
            EXPECT_EQ(f.Akcja(a)->isVisible(), !blokada) << a;
        EXPECT_FALSE(f.Akcja("actPrzeksiegowanieVat")->isVisible());
        ReleaseForm(forma);
    }
    // A purchase register offers the VAT re-posting.
    auto& z = Otworz("Z", {});
    EXPECT_TRUE(z.Akcja("actPrzeksiegowanieVat")->isVisible());
}

TEST_F(FakturyZakupy, TheTabsAndActionsCarryTheTemplatesCaptions)
{
    auto& f = Otworz("F", {});
    auto* dokument = f.findChild<QTabWidget*>("pcDokument");
    auto* dane = f.findChild<QTabWidget*>("pcDane");
    ASSERT_NE(dokument, nullptr);
    ASSERT_NE(dane, nullptr);
    std::vector<std::string> zakladki;
    for (QTabWidget* t : {dokument, dane})
        for (int i = 0; i < t->count(); ++i)
            zakladki.push_back(t->tabText(i).toStdString());
    EXPECT_EQ(zakladki, (std::vector<std::string>{"Dane ogólne dokumentu", "Klasyfikacja dodatkowa",
                                                  "VAT, saldo i dane korekt", "Walutowe", "Specyfikacja dokumentu",
                                                  "Dekretacja"}));
    for (const AkcjaSzablonuFaktur& a : AkcjeSzablonuFaktur()) {
        TQelCustomAction* akcja = f.Akcja(a.Nazwa);
        ASSERT_NE(akcja, nullptr) << a.Nazwa;
        if (*a.Tekst) {
            EXPECT_EQ(akcja->text().toStdString(), a.Tekst) << a.Nazwa;
        }
    }
}

} // namespace
