// The invoice form template's corrections and copies through a thin form
// over the demonstration, with the administrator logged in: the corrected
// invoice chosen beside its number (itself and an invoice corrected already
// refused; the VAT keys of its data text, its split payment and, for
// capitation "T" only, its NFZ data taken), the correction saved and its
// lines created, another invoice's lines copied into an empty one, a
// receipt's lines fetched onto a purchase once, and the warehouse fetch and
// surcharges refused without their lines.
#include "OknaMagazynu.h"
#include "QelDateTime.h"
#include "QelFieldValues.h"
#include "QelParamList.h"
#include "QelSessions.h"
#include "SymboleDokumentow.h"
#include "dDokumentyKsiegowe.h"
#include "dSprzedazZakupy.h"
#include "oFinanse.h"
#include "support/DemoSessionTest.h"
#include "support/ApteczkaTestowa.h"
#include "support/DriverOkien.h"
#include "support/FakturyZakupyTestowe.h"
#include "support/QtTestApp.h"
#include "support/TestFormEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qel;
using qeltest::DriverOkien;

namespace {

using Administrator = qel::test::AdministratorSesji;

// The firm of the test's invoices; the receipt test gives it to the warehouse receipt and the
// purchase too.
constexpr std::int64_t kFirma = 990401;
// One key for each part an invoice plays. A test inserts just those it needs, and kPusta serves
// both as the empty copy and as the purchase.
constexpr std::int64_t kOryginal = 990411, kKapitacjaN = 990412, kKorekta = 990413, kInnaKorekta = 990414,
                       kPusta = 990415;

// Gives the tests a firm, a sales register and today's period, then lets them build their invoices
// with Faktura() and Linia() before Otworz() shows one in the form. Wybierz() drives the look-up
// of the corrected invoice, and Naglowek() reads the saved header back past the form.
class FakturyKorekty : public qel::test::DemoSessionTest {
protected:
    FakturyKorekty() : DemoSessionTest("faktury") {}
    void SetUp() override
    {
        DemoSessionTest::SetUp();
        // A fatal failure in the base SetUp does not stop this one by itself; without the session
        // there is nothing to query.
        if (HasFatalFailure())
            return;
        // The administrator is in place before a form is created; the environment it displaces is
        // kept for TearDown.
        admin_ = std::make_shared<Administrator>(*CurrentFormEnvironment());
        poprzednie_ = SetFormEnvironment(admin_);
        // The register is taken from an invoice already there, so it is one that the demonstration
        // really issues invoices in.
        const Variant d = Value("SELECT FIRST 1 DEFINICJA FROM DOKUMENTYKSIEGOWE WHERE TYP = 'F' ORDER BY KLUCZ");
        ASSERT_FALSE(d.IsNull());
        rejestr = d.AsInteger();
        int dzien = 0;
        DecodeDate(Now(), rok, miesiac, dzien);
        Exec("INSERT INTO FIRMY (KLUCZ, NAZWA) VALUES (?, 'Zzkorekta Firma')", {Variant(kFirma)});
    }
    void TearDown() override
    {
        // The form is released before the finance object it points to, and both before the base
        // ends the session. The receipt test has already released its form itself by then.
        ReleaseForm(forma);
        finanse_.reset();
        if (admin_)
            SetFormEnvironment(poprzednie_);
        DemoSessionTest::TearDown();
    }
    // An invoice of the register in today's period for the firm.
    void Faktura(std::int64_t klucz, const std::string& opis, const std::string& numer, bool korekta = false,
                 const std::string& dane = {})
    {
        // One date serves for registration, issue, sale, receipt and payment, so the invoice falls
        // in the period held in rok and miesiac.
        const Variant dzis = Variant::FromDateTime(Today());
        // No amounts are given: a total found in the header later was put there by the form. The
        // number is padded on the left to 15 characters, "ZK1" getting 12 spaces, so it must not
        // be longer than that. An invoice that is no correction has NULL in VATKOREKTA, not 'N',
        // and an empty data text is stored as NULL as well.
        Exec("INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, DEFINICJA, ROK, MIESIAC, VATROK, VATMIESIAC, TYP, TYP_DOKUM, "
             "NR_DOKUM, DATA_REJ, DATA_WYST, DATA_SPRZ, DATA_OTRZ, DATA_PLAT, VATTYP, TYPDOTYCZY, FIRMA, OPIS, "
             "VATKOREKTA, DANE) VALUES (?, ?, ?, ?, ?, ?, 'F', (SELECT FIRST 1 RODZAJ FROM DEFINICJEDOKKSIEGOWYCH "
             "WHERE KLUCZ = ?), ?, ?, ?, ?, ?, ?, 'P', 'K', ?, ?, ?, ?)",
             {Variant(klucz), Variant(rejestr), Variant(rok), Variant(miesiac), Variant(rok), Variant(miesiac),
              Variant(rejestr), Variant(std::string(15 - numer.size(), ' ') + numer), dzis, dzis, dzis, dzis, dzis,
              Variant(kFirma), Variant(opis), korekta ? Variant("T") : Variant(),
              dane.empty() ? Variant() : Variant(dane)});
    }
    // Works out the amounts at 23%: 2 pieces at 10 give 20 net, 4.60 VAT and 24.60 gross. The
    // header's totals are not touched, so the caller must not expect them to match.
    void Linia(std::int64_t dokument, int lp, const char* opis, double ilosc, double cena)
    {
        const double netto = ilosc * cena, vat = netto * 0.23;
        Exec("INSERT INTO SPECYFIKACJAFAKTURY (DOKUMENT, LP, ROK, MIESIAC, OPIS, TYPVAT, ILOSC, CENA, NETTO, VAT, "
             "BRUTTO, TYPCENY, DO_FRY) VALUES (?, ?, ?, ?, ?, 'A', ?, ?, ?, ?, ?, 'N', 'T')",
             {Variant(dokument), Variant(lp), Variant(rok), Variant(miesiac), Variant(std::string(opis)),
              Variant(ilosc), Variant(cena), Variant(netto), Variant(vat), Variant(netto + vat)});
    }
    // The arguments go by position: register at index 5, then year, document and month; there is
    // no patient, as these invoices are for a firm. The form keeps a bare pointer to finanse_,
    // which the fixture owns until TearDown.
    qel::test::TfrmFakturyZakupyTestowy& Otworz(std::int64_t dokument)
    {
        forma = new qel::test::TfrmFakturyZakupyTestowy("F");
        finanse_ = std::make_unique<TobjFinanse>(*system_, nullptr, nullptr);
        finanse_->SetPodmiot(0);
        FormOptions o;
        o.args = {0, 0, 0, 0, false, static_cast<int>(rejestr), rok, static_cast<int>(dokument), miesiac};
        o.paramObject = finanse_.get();
        o.floating = true;
        ExecuteForm(forma, o);
        return *forma;
    }
    // The corrected invoice chosen in the look-up by its description.
    void Wybierz(DriverOkien& d, const char* opis)
    {
        // The handler runs only if a dialog appears. The flag turns a look-up that never opened
        // into a failure; otherwise the checks inside the handler would be silently skipped.
        bool lista = false;
        // Set before the click, which returns once the look-up is closed. If picking the row
        // leaves the window open, the handler closes it itself so the test cannot hang there.
        qeltest::WhenModal([&](QWidget* look) {
            DriverOkien s(look);
            lista = true;
            EXPECT_TRUE(s.ClickCell("Opis", QString::fromUtf8(opis), true)) << s.Captions().join("; ").toStdString();
            if (look->isVisible())
                look->close();
        });
        // An ASSERT in a helper leaves the helper alone; the calling test goes on, so it still
        // checks the outcome of the choice itself.
        ASSERT_TRUE(d.ClickBeside("Korygowana faktura", "Wybierz"));
        EXPECT_TRUE(lista);
    }
    // Joins the columns of one saved header with "|", trimmed and with "-" for NULL, for example
    // "-25.00|-30.75". It uses a data set of its own, so it shows the database and not unsaved
    // edits in the form. The column list goes into the SQL as it stands and may hold casts.
    std::string Naglowek(const char* pola, std::int64_t klucz)
    {
        TQelClientDataSet q;
        q.SetProvider(&system_->GeneralProvider());
        q.QuickExecSQL(std::string("SELECT ") + pola + " FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?", {}, {Variant(klucz)});
        std::string out;
        for (int i = 0; i < q.FieldCount(); ++i)
            out += (i ? "|" : "") + (q.Fields(i).IsNull() ? std::string("-") : Trim(q.Fields(i).AsString()));
        q.Close();
        return out;
    }

    FormRef<qel::test::TfrmFakturyZakupyTestowy> forma;
    // The register Otworz() opens and Faktura() writes into, found by SetUp.
    std::int64_t rejestr = 0;
    int rok = 0, miesiac = 0;

private:
    std::shared_ptr<Administrator> admin_;
    // The environment found by SetUp; put back if the administrator was ever installed.
    std::shared_ptr<FormEnvironment> poprzednie_;
    std::unique_ptr<TobjFinanse> finanse_;
};

} // namespace

TEST_F(FakturyKorekty, TheCorrectedInvoiceIsChosenAndItsLinesTaken)
{
    // The data text holds two VAT keys with a value, one VAT key that is blank and a key of
    // another section. The last two are there to be left behind.
    Faktura(kOryginal, "Zzkorekta oryginał", "ZK1", false,
            "[VAT]\r\nKlasGTU=GTU_12\r\nKlasJPK=\r\nTypDokum=RO\r\n[Ogolne]\r\nTypPlatnosci=G\r\n");
    // Values the correction does not have itself, so finding them in its header later proves they
    // came from the original.
    Exec("UPDATE DOKUMENTYKSIEGOWE SET FRASPLITPAYMENT = 'T', UMOWA_NFZ = 7, KAPITACJA = 'T', ODDZIAL_NFZ = '07', "
         "ROK_ROZL_NFZ = ?, MIESIAC_ROZL_NFZ = 2 WHERE KLUCZ = ?",
         {Variant(rok), Variant(kOryginal)});
    // The two lines come to 25 net and 30.75 gross, enough to tell lines restated from lines
    // repeated by their order and number.
    Linia(kOryginal, 1, "Porada", 2, 10);
    Linia(kOryginal, 2, "Opatrunek", 1, 5);
    Faktura(kKorekta, "Zzkorekta korekta", "ZK2", true);
    auto& f = Otworz(kKorekta);
    ASSERT_EQ(f.BiezacyDokument(), kKorekta);
    DriverOkien d(&f);
    ASSERT_TRUE(d.Click("VAT, saldo i dane korekt"));
    Wybierz(d, "Zzkorekta oryginał");
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    TQelClientDataSet& h = f.dmDokumentyKsiegowe()->DokumentyKsiegowe;
    // The choice is still just in the form's data set here; the save further down brings it to the
    // database.
    EXPECT_EQ(FieldInt(h, "VATORYGKLUCZ"), kOryginal);
    EXPECT_FALSE(TrimmedText(h, "VATORYGSYMBOL").empty());
    EXPECT_EQ(d.Text("Korygowana faktura").toStdString(), TrimmedText(h, "VATORYGSYMBOL"));
    // Only the VAT keys that hold a value.
    TQelParamList dane(h.FieldByName("DANE").AsString()), oczekiwane;
    // The expected text is built with the same class and compared as text, so neither the layout
    // nor the line ends need to be spelled out, and an extra key would show.
    oczekiwane.WriteAsString("VAT", "KlasGTU", "GTU_12");
    oczekiwane.WriteAsString("VAT", "TypDokum", "RO");
    EXPECT_EQ(dane.GetParamText(), oczekiwane.GetParamText());
    // Has to come before Naglowek(), which reads the saved row and would not see the choice
    // otherwise.
    ASSERT_TRUE(d.Click("Zapisz zmiany nagłówka faktury"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    // All but TYP_RACH_NFZ were set on the original or are the link to it; that one is expected to
    // be 1 though the test sets it nowhere.
    EXPECT_EQ(Naglowek("VATORYGKLUCZ, FRASPLITPAYMENT, UMOWA_NFZ, KAPITACJA, ODDZIAL_NFZ, TYP_RACH_NFZ, "
                       "ROK_ROZL_NFZ, MIESIAC_ROZL_NFZ",
                       kKorekta),
              std::to_string(kOryginal) + "|T|7|T|07|1|" + std::to_string(rok) + "|2");
    // The lines: the corrected ones restated, then repeated.
    interaction->questions.clear();
    // The questions were cleared just before, so the comparison below proves that this click asks
    // once and asks nothing else.
    ASSERT_TRUE(d.Click("Utwórz dane korekty")) << d.Captions().join("; ").toStdString();
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    EXPECT_EQ(interaction->questions, std::vector<std::string>{"Czy pobrać dane do korekty z oryginału ?"});
    EXPECT_EQ(Value("SELECT LIST(LP || ':' || COALESCE(LPORYGINALU, 0) || ':' || TRIM(OPIS), ' ') FROM "
                    "(SELECT LP, LPORYGINALU, OPIS FROM SPECYFIKACJAFAKTURY WHERE DOKUMENT = ? ORDER BY LP)",
                    {Variant(kKorekta)})
                  .AsString(),
              "1:1:Porada 2:2:Opatrunek 3:0:Porada 4:0:Opatrunek");
    EXPECT_EQ(f.dmSprzedazZakupy()->SpecyfikacjaFaktury.RecordCount(), 4);
    // The restated lines count as -30.75 and the repeated ones as +30.75, so a correction nobody
    // has edited yet changes nothing.
    EXPECT_EQ(Naglowek("CAST(RAZEM AS NUMERIC(18,2))", kKorekta), "0.00");
    // A lower bound, since the number of times is not part of what is tested.
    EXPECT_GE(f.dekretacje, 1);
}

// Three choices in a row on one open form: two refused, one taken. The errors are cleared between
// them, as each comparison is with the whole list.
TEST_F(FakturyKorekty, ItselfAndAnInvoiceCorrectedAlreadyAreRefused)
{
    Faktura(kOryginal, "Zzkorekta oryginał", "ZK1");
    Faktura(kInnaKorekta, "Zzkorekta wcześniejsza", "ZK3", true);
    // Links the earlier correction straight in the database; this link is what makes the original
    // unavailable to the second correction.
    Exec("UPDATE DOKUMENTYKSIEGOWE SET VATORYGKLUCZ = ? WHERE KLUCZ = ?", {Variant(kOryginal), Variant(kInnaKorekta)});
    // Capitation "N" passes no NFZ data.
    Faktura(kKapitacjaN, "Zzkorekta kapitacja N", "ZK4");
    // Contract 7 and branch 07 are the same as in the test above, where capitation "T" let them
    // through, so the letter is what decides.
    Exec("UPDATE DOKUMENTYKSIEGOWE SET UMOWA_NFZ = 7, KAPITACJA = 'N', ODDZIAL_NFZ = '07' WHERE KLUCZ = ?",
         {Variant(kKapitacjaN)});
    Faktura(kKorekta, "Zzkorekta korekta", "ZK2", true);
    auto& f = Otworz(kKorekta);
    DriverOkien d(&f);
    ASSERT_TRUE(d.Click("VAT, saldo i dane korekt"));
    TQelClientDataSet& h = f.dmDokumentyKsiegowe()->DokumentyKsiegowe;
    // The look-up does offer the open correction itself; the refusal comes after the row is
    // picked.
    Wybierz(d, "Zzkorekta korekta");
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Dokument nie może korygować siebie"});
    interaction->errors.clear();
    Wybierz(d, "Zzkorekta oryginał");
    // The message names the correction that got there first, with "/K" after its symbol. The
    // symbol is worked out from the key, as it depends on the register found by SetUp.
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Wybrany dokument był już korygowany w " +
                                                            SymbolDokumentuKsiegowegoZKlucza(kInnaKorekta) + "/K"});
    // Neither refusal left a link behind, so the third choice starts from an empty one.
    EXPECT_TRUE(h.FieldByName("VATORYGKLUCZ").IsNull());
    interaction->errors.clear();
    Wybierz(d, "Zzkorekta kapitacja N");
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    EXPECT_EQ(FieldInt(h, "VATORYGKLUCZ"), kKapitacjaN);
    // The invoice is accepted as the corrected one, yet its contract and branch stay out of the
    // header.
    EXPECT_TRUE(h.FieldByName("UMOWA_NFZ").IsNull());
    EXPECT_TRUE(h.FieldByName("ODDZIAL_NFZ").IsNull());
    // The accepted choice left the header changed. Dropping it here keeps the form from being
    // released in the middle of an edit.
    ASSERT_TRUE(d.Click("Anuluj zmiany nagłówka faktury"));
}

TEST_F(FakturyKorekty, AnotherInvoicesLinesAreCopiedIntoAnEmptyOne)
{
    Faktura(kOryginal, "Zzkorekta oryginał", "ZK1");
    Linia(kOryginal, 1, "Porada", 2, 10);
    Faktura(kPusta, "Zzkorekta kopia", "ZK5");
    auto& f = Otworz(kPusta);
    DriverOkien d(&f);
    // Unlike Wybierz() it keeps no flag for a look-up that failed to open; the error or the lines
    // expected after each call would be missing then. The ASSERT leaves the lambda, not the test.
    auto kopia = [&](const char* opis) {
        qeltest::WhenModal([&](QWidget* look) {
            DriverOkien s(look);
            EXPECT_TRUE(s.ClickCell("Opis", QString::fromUtf8(opis), true)) << s.Captions().join("; ").toStdString();
            if (look->isVisible())
                look->close();
        });
        ASSERT_TRUE(d.Click("Kopiowanie faktury"));
    };
    kopia("Zzkorekta kopia");
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Wybrano bieżący dokument"});
    interaction->errors.clear();
    kopia("Zzkorekta oryginał");
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    // A copied line has no LPORYGINALU, shown as 0, so unlike a correction's line it is not tied
    // to its source. The net is 2 at 10, that is 20.00.
    EXPECT_EQ(Value("SELECT LIST(LP || ':' || COALESCE(LPORYGINALU, 0) || ':' || TRIM(OPIS) || ':' || "
                    "CAST(NETTO AS NUMERIC(18,2)), ' ') FROM SPECYFIKACJAFAKTURY WHERE DOKUMENT = ?",
                    {Variant(kPusta)})
                  .AsString(),
              "1:0:Porada:20.00");
    // Faktura() wrote no net amount, so the 20.00 shows that the header's total was worked out
    // from the copied line and saved.
    EXPECT_EQ(Naglowek("CAST(NETTO AS NUMERIC(18,2))", kPusta), "20.00");
    EXPECT_EQ(f.dmSprzedazZakupy()->SpecyfikacjaFaktury.RecordCount(), 1);
}

// An invoice without warehouse price lists in its register fetches no
// warehouse document; one without receipt lines takes no surcharges; both
// leave the invoice as it was.
TEST_F(FakturyKorekty, WarehouseFetchAndSurchargesRefuseWithoutTheirLines)
{
    // A plain service line: it neither comes from a warehouse nor belongs to a receipt, which is
    // what both commands look for.
    Faktura(kOryginal, "Zzkorekta oryginał", "ZK1");
    Linia(kOryginal, 1, "Porada", 2, 10);
    auto& f = Otworz(kOryginal);
    DriverOkien d(&f);
    // No handler is set for a look-up, because the refusal is expected before one would open.
    ASSERT_TRUE(d.Click("Pobranie dokumentu WZ"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"W rejestrze brak obsługi magazynów"});
    interaction->errors.clear();
    interaction->questions.clear();
    ASSERT_TRUE(d.Click("Utwórz narzuty do PZ"));
    // The question comes first and the refusal after it; the empty infos below show that no
    // success is reported as well.
    EXPECT_EQ(interaction->questions, std::vector<std::string>{"Czy wyliczyć narzuty do PZ ?"});
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Brak pozycji PZ w fakturze"});
    EXPECT_EQ(interaction->infos, std::vector<std::string>{});
    // Counts lines with any surcharge at all, so even a zero written into NARZUTY would fail.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM SPECYFIKACJAFAKTURY WHERE DOKUMENT = ? AND NARZUTY IS NOT NULL",
                    {Variant(kOryginal)})
                  .AsInteger(),
              0);
    // Taking them off asks and reports.
    interaction->errors.clear();
    interaction->questions.clear();
    ASSERT_TRUE(d.Click("Usuń narzuty do PZ"));
    EXPECT_EQ(interaction->questions, std::vector<std::string>{"Czy usunąć narzuty z PZ ?"});
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    // Removal does not mind that there is nothing to remove: it reports success where the
    // calculation gave an error.
    EXPECT_EQ(interaction->infos, std::vector<std::string>{"Narzuty usunięto"});
    EXPECT_EQ(f.dmSprzedazZakupy()->SpecyfikacjaFaktury.RecordCount(), 1);
}

// A purchase of the firm fetches the firm's receipt of a warehouse whose
// price list its register allows: the receipt's lines once, then no more.
TEST_F(FakturyKorekty, AReceiptIsFetchedOntoAPurchaseOnce)
{
    // The demonstration's purchase register of today's year, in today's month.
    const Variant zakupy = Value("SELECT FIRST 1 KLUCZ FROM DEFINICJEDOKKSIEGOWYCH WHERE TYP = 'Z' AND ROK = ? "
                                 "ORDER BY KLUCZ",
                                 {Variant(rok)});
    ASSERT_FALSE(zakupy.IsNull());
    const std::int64_t rz = zakupy.AsInteger();
    rejestr = rz;
    // The warehouse, its price list allowed in the register, and a receipt
    // of the firm in the invoice's month.
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, IDENT) VALUES (990501, 'Zzmagazyn', 'ZZM')");
    // Price list 990502 belongs to warehouse 990501. Its key is what the register must allow below
    // and what the fetched line must carry in CENNIK.
    Exec("INSERT INTO CENNIKISPRZEDAZY (KLUCZ, ZAKLAD, TYP, IDENT, NAZWA, TYPCENY) "
         "VALUES (990502, 990501, 'M', 'ZZM', 'Zzcennik magazynu', 'N')");
    // The register's settings are read, added to and written back, so what the demonstration
    // already keeps in DANE is not lost. A register without settings starts from an empty list.
    const Variant dane = Value("SELECT DANE FROM DEFINICJEDOKKSIEGOWYCH WHERE KLUCZ = ? AND ROK = ?",
                               {Variant(rz), Variant(rok)});
    TQelParamList definicja(dane.IsNull() ? std::string() : dane.AsString());
    // The price list's key is itself the name of the setting in the "Cenniki" section, with "T" as
    // its value.
    definicja.WriteAsString("Cenniki", "990502", "T");
    Exec("UPDATE DEFINICJEDOKKSIEGOWYCH SET DANE = ? WHERE KLUCZ = ? AND ROK = ?",
         {Variant(definicja.GetParamText()), Variant(rz), Variant(rok)});
    // Exec belongs to the fixture, so the helper gets it wrapped in a lambda and writes through
    // the same session.
    qel::test::ApteczkaTestowa apteczka(
        *system_, [this](const std::string& sql, const std::vector<Variant>& p) { Exec(sql, p); }, 990501);
    // Product 990503 has one batch, 990504, and the receipt brings 5 of that batch; the fetched
    // line must show the batch key and the quantity 5.00.
    apteczka.Produkt(990503, "Zzlek");
    apteczka.Partia(990504, 990503, "S1", EncodeDate(rok + 1, 1, 1));
    // Dated the first of the month, so it falls in the invoice's month whatever today's day is.
    const std::int64_t pz = apteczka.Przyjecie(EncodeDate(rok, miesiac, 1), {{990504, "5", "2"}});
    // The receipt is made without naming a firm, so the firm is written afterwards; the purchase
    // below has the same one.
    Exec("UPDATE OBROTYMAGAZYNU SET FIRMA = ? WHERE KLUCZ = ?", {Variant(kFirma), Variant(pz)});
    const Variant dzis = Variant::FromDateTime(EncodeDate(rok, miesiac, 1));
    // Written out here because Faktura() makes sales invoices of type 'F', while this one is a
    // purchase of type 'Z'.
    Exec("INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, DEFINICJA, ROK, MIESIAC, VATROK, VATMIESIAC, TYP, TYP_DOKUM, NR_DOKUM, "
         "DATA_REJ, DATA_WYST, DATA_SPRZ, DATA_OTRZ, DATA_PLAT, VATTYP, TYPDOTYCZY, FIRMA, OPIS) VALUES (?, ?, ?, ?, ?, "
         "?, 'Z', (SELECT FIRST 1 RODZAJ FROM DEFINICJEDOKKSIEGOWYCH WHERE KLUCZ = ?), '         ZZ1', ?, ?, ?, ?, ?, "
         "'P', 'K', ?, 'Zzkorekta zakup')",
         {Variant(kPusta), Variant(rz), Variant(rok), Variant(miesiac), Variant(rok), Variant(miesiac), Variant(rz),
          dzis, dzis, dzis, dzis, dzis, Variant(kFirma)});

    // The office registers the warehouse's look-ups as it starts.
    RejestrujOknaMagazynu();
    // Otworz() would make the form for "F", so this test builds and opens the purchase form
    // itself.
    forma = new qel::test::TfrmFakturyZakupyTestowy("Z");
    auto& f = *forma;
    // Local to the test and therefore gone before TearDown runs, which is why the form is released
    // at the end of the test body.
    TobjFinanse finanse(*system_, nullptr, nullptr);
    finanse.SetPodmiot(0);
    FormOptions o;
    o.args = {0, 0, 0, 0, false, static_cast<int>(rz), rok, static_cast<int>(kPusta), miesiac};
    o.paramObject = &finanse;
    o.floating = true;
    ExecuteForm(forma, o);
    ASSERT_EQ(f.BiezacyDokument(), kPusta);
    DriverOkien d(&f);
    // Picks the first row of the look-up of receipts. It is used twice, so the second call meets
    // exactly the state the first one left.
    auto pobierz = [&] {
        qeltest::WhenModal([&](QWidget* look) {
            DriverOkien s(look);
            EXPECT_TRUE(s.ClickCell("Numer dokumentu", 0, true)) << s.Captions().join("; ").toStdString();
            if (look->isVisible())
                look->close();
        });
        ASSERT_TRUE(d.Click("Pobranie dokumentu WZ"));
    };
    pobierz();
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    EXPECT_EQ(Value("SELECT LIST(LP || ':' || TRIM(OPIS) || ':' || WMAGAZYNIE || ':' || ZDJETOZESTANU || ':' || "
                    "CAST(ILOSC_EWID AS NUMERIC(18,2)) || ':' || CENNIK || ':' || OBROTYMAGAZYNU, ' ') FROM "
                    "SPECYFIKACJAFAKTURY WHERE DOKUMENT = ?",
                    {Variant(kPusta)})
                  .AsString(),
              "1:Zzlek, Wytwórca:990504:N:5.00:990502:" + std::to_string(pz));
    EXPECT_EQ(f.dmSprzedazZakupy()->SpecyfikacjaFaktury.RecordCount(), 1);
    // The receipt can still be picked in the look-up; it is the fetch that finds nothing left to
    // take, and the line count stays at 1.
    pobierz();
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Brak pozycji obrotu lub zostały już pobrane"});
    EXPECT_EQ(Value("SELECT COUNT(*) FROM SPECYFIKACJAFAKTURY WHERE DOKUMENT = ?", {Variant(kPusta)}).AsInteger(), 1);
    // Has to happen while finanse is still alive, because the form holds a pointer to it.
    ReleaseForm(forma);
}

// "Utwórz dane korekty (tylko było)" restates the corrected lines only. The
// corrected invoice is checked again as the lines are made: a correction
// another workstation linked to it meanwhile refuses, and nothing is written.
TEST_F(FakturyKorekty, TheBeforeLinesOnlyAndTheCheckAgainAsTheLinesAreMade)
{
    Faktura(kOryginal, "Zzkorekta oryginał", "ZK1");
    Linia(kOryginal, 1, "Porada", 2, 10);
    Linia(kOryginal, 2, "Opatrunek", 1, 5);
    Faktura(kKorekta, "Zzkorekta korekta", "ZK2", true);
    // The link is stored before the form opens, so no look-up is involved and the check made at
    // the choice never runs here.
    Exec("UPDATE DOKUMENTYKSIEGOWE SET VATORYGKLUCZ = ? WHERE KLUCZ = ?", {Variant(kOryginal), Variant(kKorekta)});
    auto& f = Otworz(kKorekta);
    DriverOkien d(&f);
    // Meanwhile another correction of the same invoice was saved.
    Faktura(kInnaKorekta, "Zzkorekta wcześniejsza", "ZK3", true);
    // The order matters: the competing link is saved after the form has loaded its invoice, so the
    // form's own data cannot know of it and the refusal has to come from a fresh look at the
    // database.
    Exec("UPDATE DOKUMENTYKSIEGOWE SET VATORYGKLUCZ = ? WHERE KLUCZ = ?", {Variant(kOryginal), Variant(kInnaKorekta)});
    ASSERT_TRUE(d.ContextMenu("Faktura", "Utwórz dane korekty (tylko było)"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Wybrany dokument był już korygowany w " +
                                                            SymbolDokumentuKsiegowegoZKlucza(kInnaKorekta) + "/K"});
    // Checked in the database and then in the form's data set, so lines that were added and merely
    // not saved would be noticed too.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM SPECYFIKACJAFAKTURY WHERE DOKUMENT = ?", {Variant(kKorekta)}).AsInteger(), 0);
    EXPECT_EQ(f.dmSprzedazZakupy()->SpecyfikacjaFaktury.RecordCount(), 0);
    // The refusal must not leave the form in its copying state, or the second attempt below would
    // start from there.
    EXPECT_FALSE(f.GetFormState("KOPIOWANIE"));
    // With the other one gone the lines come: the corrected ones only.
    Exec("DELETE FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?", {Variant(kInnaKorekta)});
    interaction->errors.clear();
    // The same form tries again without being reopened, which shows that the check is made anew at
    // each attempt.
    ASSERT_TRUE(d.ContextMenu("Faktura", "Utwórz dane korekty (tylko było)"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    // LPORYGINALU stands without COALESCE: a line without one would make its whole text NULL, and
    // LIST would leave it out, so the comparison would fail.
    EXPECT_EQ(Value("SELECT LIST(LP || ':' || LPORYGINALU || ':' || TRIM(OPIS), ' ') FROM (SELECT LP, LPORYGINALU, "
                    "OPIS FROM SPECYFIKACJAFAKTURY WHERE DOKUMENT = ? ORDER BY LP)",
                    {Variant(kKorekta)})
                  .AsString(),
              "1:1:Porada 2:2:Opatrunek");
    // Restated lines count as negative: -(2 × 10 + 1 × 5) = -25.00 net, and with 23% VAT -30.75.
    EXPECT_EQ(Naglowek("CAST(NETTO AS NUMERIC(18,2)), CAST(RAZEM AS NUMERIC(18,2))", kKorekta), "-25.00|-30.75");
    EXPECT_EQ(f.dmSprzedazZakupy()->SpecyfikacjaFaktury.RecordCount(), 2);
}
