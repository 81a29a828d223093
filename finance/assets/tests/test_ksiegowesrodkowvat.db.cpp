// The VAT side of an asset document's accounting document answered by the
// accounting document module: the definition's register and default rate,
// the header's VAT kind, year and insert state, and the amounts reaching
// the rates of DANE, the header and the VAT register.
#include "KsiegoweSrodkowVat.h"
#include "QelDates.h"
#include "QelFieldValues.h"
#include "QelUserInteraction.h"
#include "RoczneDaneFinansowe.h"
#include "dDokumentyKsiegowe.h"
#include "dSystem.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace qel;

namespace {

// The definitions, the yearly data, the module's fixed date and the VAT year of the header all use
// this one year, so changing it also changes the expected "2026-3" in the register item.
constexpr int kRok = 2026;

// The document members are not what this test is about.
class KsiegoweVat final : public AssetAccountingVat {
public:
    using AssetAccountingVat::AssetAccountingVat;
    std::string DefinitionData() override { return {}; }
    bool HasDocument() override { return true; }
    std::int64_t DocumentOriginal() override { return 0; }
    std::string DocumentNumber() override { return {}; }
    bool DocumentEditing() override { return true; }
    void EditDocument() override {}
    void SetDocumentNumber(const std::string&) override {}
    void SaveDocument() override {}
};

class KsiegoweSrodkowVat : public qel::test::RegisterDatabaseTest {
protected:
    // The base SetUp comes first because system_ and Exec are used right after it. Definition 5
    // carries its VAT settings as ini text in DANE, with Dotyczy=T placing it in the register;
    // definition 6 is inserted without DANE, so its answers come from missing settings.
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        SetDmSystem(system_.get());
        // SetUserInteraction returns the interaction it replaces, which is kept so that TearDown
        // can put it back for later tests.
        poprzednie_ = SetUserInteraction(std::make_shared<ScriptedInteraction>());
        roczne_ = std::make_unique<TRoczneDaneFinansowe>(*system_, 0, kRok, nullptr);
        Exec("INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, RODZAJ, NAZWA, DANE) VALUES "
             "(5, ?, 'T', 'P', 'Przyjęcie środka', ?)",
             {Variant(kRok), Variant(std::string("[Vat]\r\nDotyczy=T\r\n[Domyslne]\r\nRozliczenieVat=O\r\n"))});
        Exec("INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, RODZAJ, NAZWA) VALUES (6, ?, 'T', 'L', 'Likwidacja')",
             {Variant(kRok)});
    }
    // The module was handed the raw pointer of roczne_, so it is destroyed before the yearly data.
    // Both were built on *system_ and therefore go before the base TearDown.
    void TearDown() override
    {
        modul_.reset();
        roczne_.reset();
        SetUserInteraction(poprzednie_);
        SetDmSystem(nullptr);
        RegisterDatabaseTest::TearDown();
    }
    // Each call builds a new module and replaces the one in modul_, so a reference or wrapper from
    // an earlier call must not be used after the next one. Passing 0 as the definition gives a
    // module without a definition.
    TdmDokumentyKsiegowe& Modul(std::int64_t definicja)
    {
        KontekstDokumentowKsiegowych k;
        // A fixed day, 10 March, keeps the result independent of the clock and matches the month
        // set below.
        k.Today = [] { return EncodeDate(kRok, 3, 10); };
        modul_ = std::make_unique<TdmDokumentyKsiegowe>(*system_, k);
        modul_->UstawObiektyModulu(definicja, roczne_.get());
        modul_->SetMiesiac(3);
        // Key 0 stands for a document not stored yet, which is why DocumentInserting is expected
        // to be true until the save.
        modul_->SetKluczDokumentu(0);
        return *modul_;
    }
    // Reads the stored register items back through their register's document, one string per item
    // in LP order: number, year-month, the two VAT codes, DLAURZEDU, then net, VAT and gross, as
    // in "1 2026-3 A O ZP 600.00 138.00 738.00".
    std::vector<std::string> Pozycje(std::int64_t dokument)
    {
        TQelClientDataSet q;
        q.SetProvider(&system_->GeneralProvider());
        q.CommandText = "SELECT P.* FROM POZYCJEREJESTRUVAT P JOIN REJESTRYVAT R ON R.KLUCZ = P.REJESTR "
                        "WHERE R.DOKUMENT = ? ORDER BY P.LP";
        q.Params = {Variant(dokument)};
        q.Open();
        std::vector<std::string> w;
        for (q.First(); !q.Eof(); q.Next())
            w.push_back(TrimmedText(q, "LP") + " " + TrimmedText(q, "VATROK") + "-" + TrimmedText(q, "VATMIESIAC") +
                        " " + TrimmedText(q, "TYPVAT") + " " + TrimmedText(q, "VATTYP") + " " +
                        TrimmedText(q, "DLAURZEDU") + " " + FieldDecimal(q, "NETTO").ToString() + " " +
                        FieldDecimal(q, "VAT").ToString() + " " + FieldDecimal(q, "BRUTTO").ToString());
        return w;
    }

    std::shared_ptr<UserInteraction> poprzednie_;
    std::unique_ptr<TRoczneDaneFinansowe> roczne_;
    std::unique_ptr<TdmDokumentyKsiegowe> modul_;
};

} // namespace

// An asset intake's item added and partly taken back: the rates of DANE,
// the header and the register item hold the difference at two places.
TEST_F(KsiegoweSrodkowVat, AmountsReachTheRatesTheHeaderAndTheRegister)
{
    auto& m = Modul(5);
    KsiegoweVat k(m);
    TQelClientDataSet& h = m.DokumentyKsiegowe;
    // Kind and year are written straight into the header's data set, so the two getters below
    // prove that they read the module's header and not the definition.
    h.FieldByName("VATTYP").SetAsString("O");
    h.FieldByName("VATROK").SetAsInteger(kRok);
    EXPECT_EQ(k.DefinitionKey(), 5);
    EXPECT_TRUE(k.DefinitionConcernsVatRegister());
    EXPECT_EQ(k.DefinitionDefaultVatRate(), "A");
    EXPECT_EQ(k.DocumentVatKind(), "O");
    EXPECT_EQ(k.DocumentVatYear(), kRok);
    EXPECT_TRUE(k.DocumentInserting());

    // Header and register get separate calls with slightly different amounts, so each result shows
    // its source. The header's VAT ends at 137.99, which is 230.00 less 92.01, and its gross at
    // 737.99, which is 1230.00 less 492.01. The register calls pass -92.0 and -492.0 instead and
    // end at 138.00 and 738.00.
    k.AddToVatHeader(1000.0, 230.0, 1230.0, 0, 0);
    k.AddToVatRegister(kRok, "A", "O", "", "", 1000.0, 230.0, 1230.0, 0);
    k.AddToVatHeader(-400.004, -92.005, -492.009, 0, 0);
    k.AddToVatRegister(kRok, "A", "O", "", "", -400.004, -92.0, -492.0, 0);
    // Checked before the save: the rates are already in the header's DANE, and they follow the
    // register amounts. The net 1000.0 - 400.004 = 599.996 shows as 600.00.
    EXPECT_EQ(FieldText(h, "DANE"), "[Netto]\r\nA=600.00\r\n[Vat]\r\nA=138.00\r\n[Brutto]\r\nA=738.00\r\n");
    m.DokumentyZapisz();
    EXPECT_FALSE(k.DocumentInserting());
    EXPECT_EQ((std::vector<std::string>{FieldDecimal(h, "NETTO").ToString(), FieldDecimal(h, "VAT").ToString(),
                                        FieldDecimal(h, "RAZEM").ToString()}),
              (std::vector<std::string>{"600.00", "137.99", "737.99"}));
    // The key is read only after the save, when the document has one. Two additions with the same
    // year, rate and kind must end as a single item holding their sum, not as two items.
    EXPECT_EQ(Pozycje(m.KluczDokumentu()), (std::vector<std::string>{"1 2026-3 A O ZP 600.00 138.00 738.00"}));
}

// A definition outside the register, and none at all.
TEST_F(KsiegoweSrodkowVat, ADefinitionOutsideTheRegister)
{
    auto& m = Modul(6);
    KsiegoweVat k(m);
    EXPECT_EQ(k.DefinitionKey(), 6);
    EXPECT_FALSE(k.DefinitionConcernsVatRegister());
    // From here on only the new module and b are used, since this call replaced the module behind
    // k. Without a definition the key is 0, the register flag false and the rate empty, with no
    // exception.
    auto& bez = Modul(0);
    KsiegoweVat b(bez);
    EXPECT_EQ(b.DefinitionKey(), 0);
    EXPECT_FALSE(b.DefinitionConcernsVatRegister());
    EXPECT_EQ(b.DefinitionDefaultVatRate(), "");
}
