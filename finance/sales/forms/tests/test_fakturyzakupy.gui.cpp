// The invoice form template through a thin form over the demonstration,
// with the administrator logged in: the document the arguments name opened
// only with all four above 0; a new invoice with its register's defaults,
// cancelled, then typed and saved; an invoice deleted lines first; the
// posting view hidden when the finance context blocks it; the VAT
// re-posting only on a purchase register, and done there; the template's
// captions and its fit on the screen; the contractor chosen, created and
// opened; the register's dictionaries and the document's unit.
#include "OpisyDefinicji.h"
#include "QelDateTime.h"
#include "QelFormExt.h"
#include "QelParamList.h"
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

#include <QAction>
#include <QComboBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QJsonDocument>
#include <QMenu>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <utility>

#include <filesystem>
#include <string>

#include <unistd.h>

using namespace qel;
using qeltest::DriverOkien;

namespace {

using Administrator = qel::test::AdministratorSesji;

// Opens the thin invoice form on the demonstration's data and checks it through clicks, dialogs
// and the rows left in the database. SetUp() picks one stored sales invoice and takes the
// register, year and month from that same row, so the four values can be passed to Otworz()
// together. A test that opens several forms calls ReleaseForm() between them, because Otworz()
// replaces the finance object the earlier form still points to. Dialogs are answered by handlers
// armed with WhenModal() before the click that opens them, and a handler closes its dialog so that
// the click can return.
class FakturyZakupy : public qel::test::DemoSessionTest {
protected:
    FakturyZakupy() : DemoSessionTest("faktury") {}
    void SetUp() override
    {
        DemoSessionTest::SetUp();
        // The base class's fatal failure ends only its own SetUp, so it has to be asked for here
        // before the session is used.
        if (HasFatalFailure())
            return;
        admin_ = std::make_shared<Administrator>(*CurrentFormEnvironment());
        poprzednie_ = SetFormEnvironment(admin_);
        const Variant d = Value("SELECT FIRST 1 KLUCZ FROM DOKUMENTYKSIEGOWE WHERE TYP = 'F' ORDER BY KLUCZ");
        // Without a stored sales invoice the values below would have nothing to come from, so the
        // test stops here.
        ASSERT_FALSE(d.IsNull());
        dokument = d.AsInteger();
        rejestr = Value("SELECT DEFINICJA FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?", {Variant(dokument)}).AsInteger();
        rok = static_cast<int>(Value("SELECT ROK FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?", {Variant(dokument)}).AsInteger());
        miesiac = static_cast<int>(
            Value("SELECT MIESIAC FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?", {Variant(dokument)}).AsInteger());
    }
    void TearDown() override
    {
        // The form is released before the finance object it was given, and the environment is put
        // back before the base class ends the session.
        ReleaseForm(forma);
        finanse_.reset();
        if (admin_)
            SetFormEnvironment(poprzednie_);
        DemoSessionTest::TearDown();
    }
    // typ is the kind of register, "F" or "Z" in these tests. The object name and the posting
    // block are set before ExecuteForm(), as the form acts on them while it opens. Five arguments
    // open the form with a default register in fourth place; nine add register, year, document and
    // month at the end.
    qel::test::TfrmFakturyZakupyTestowy& Otworz(const std::string& typ, Args args,
                                                 bool blokada = false, const char* nazwa = nullptr)
    {
        forma = new qel::test::TfrmFakturyZakupyTestowy(typ);
        if (nazwa)
            forma->setObjectName(nazwa);
        // Replaces the finance object of an earlier call and so destroys it; a form opened before
        // must be released by then.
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
        // The default register in fourth place is 0 here, so the register found below comes from
        // the sixth.
        auto& f = Otworz("F", {0, 0, 0, 0, false, static_cast<int>(rejestr), rok, static_cast<int>(dokument), miesiac});
        EXPECT_EQ(f.BiezacyDokument(), dokument);
        EXPECT_EQ(f.DefinicjaDokKsiegowego(), rejestr);
        EXPECT_EQ(f.Rok(), rok);
        EXPECT_EQ(f.Miesiac(), miesiac);
        // The lines must be loaded along with the header, so their number is compared with the
        // table's.
        EXPECT_EQ(f.dmSprzedazZakupy()->SpecyfikacjaFaktury.RecordCount(),
                  Value("SELECT COUNT(*) FROM SPECYFIKACJAFAKTURY WHERE DOKUMENT = ?", {Variant(dokument)}).AsInteger());
        ReleaseForm(forma);
    }
    const int r = static_cast<int>(rejestr), k = static_cast<int>(dokument);
    // Starting from a valid set, the first four rows put 0 in turn for register, year, document
    // and month; the fifth has a negative document key, which shows that the test is "above 0" and
    // not "not 0".
    const std::vector<Args> zle = {
        {0, 0, 0, 0, false, 0, rok, k, miesiac}, {0, 0, 0, 0, false, r, 0, k, miesiac},
        {0, 0, 0, 0, false, r, rok, 0, miesiac}, {0, 0, 0, 0, false, r, rok, k, 0},
        {0, 0, 0, 0, false, r, rok, -k, miesiac}};
    for (const auto& a : zle) {
        auto& f = Otworz("F", a);
        EXPECT_EQ(f.BiezacyDokument(), 0);
        // Released inside the loop, since the next Otworz() replaces the finance object of this
        // form.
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
    // The click has only put the data set into insert mode; no row is stored until the header is
    // saved.
    ASSERT_EQ(h.State(), TDataSetState::dsInsert);
    // The comparisons bind first, then ||, then the choice: "U" for the two kinds WDT and WNT, "I"
    // for other registers.
    const std::string trojstronne = opis->PodRodzaj == "WDT" || opis->PodRodzaj == "WNT" ? "U" : "I";
    // The five defaults are joined into one text, so a failure shows them side by side; the
    // payment type is read from the memo data set, not from a column of the header.
    EXPECT_EQ(FieldText(h, "TYPDOTYCZY") + "|" + FieldText(h, "RODZAJDOK") + "|" + FieldText(h, "UE_TROJSTRONNE") +
                  "|" + std::to_string(FieldInt(h, "TERMIN_PLAT")) + "|" +
                  f.dmDokumentyKsiegowe()->DokumentyKsiegoweMemo.FieldByName("TypPlatnosci").AsString(),
              opis->DomyslneTypDotyczy + "|" + opis->RodzajFaktury + "|" + trojstronne + "|" +
                  std::to_string(opis->TerminPlatnosci) + "|" + opis->TypPlatnosci);
    ASSERT_TRUE(d.Click("Anuluj zmiany nagłówka faktury"));
    // Cancelling drops the inserted row, so the form is left without a document.
    EXPECT_EQ(f.BiezacyDokument(), 0);
    // Typed and saved: the header is stored with the register's defaults
    // and posted again; the form stays on it.
    ASSERT_TRUE(d.Click("Nowa faktura"));
    ASSERT_TRUE(d.Type("Opis", "Faktura próbna"));
    ASSERT_TRUE(d.Click("Zapisz zmiany nagłówka faktury"));
    // The key is known only after saving, so the stored row is looked up by what the form now
    // holds.
    const std::int64_t klucz = f.BiezacyDokument();
    ASSERT_GT(klucz, 0);
    EXPECT_EQ(h.State(), TDataSetState::dsBrowse);
    // COALESCE keeps one NULL column from turning the whole joined text into NULL.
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
    // The first day of the current month, used for all five dates, keeps the document in the
    // period given by r and m.
    const Variant dzien = Variant::FromDateTime(EncodeDate(r, m, 1));
    const Variant typDokum =
        Value("SELECT RODZAJ FROM DEFINICJEDOKKSIEGOWYCH WHERE KLUCZ = ?", {Variant(rejestr)});
    // The inserted header takes the current year, so the register of the demonstration's invoice
    // must belong to that year too.
    ASSERT_EQ(Value("SELECT ROK FROM DEFINICJEDOKKSIEGOWYCH WHERE KLUCZ = ?", {Variant(rejestr)}).AsInteger(), r);
    Exec("INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, DEFINICJA, ROK, MIESIAC, VATROK, VATMIESIAC, TYP, TYP_DOKUM, "
         "NR_DOKUM, PODMIOT_FINANSOWY, DATA_REJ, DATA_WYST, DATA_SPRZ, DATA_OTRZ, DATA_PLAT, WINIEN, MA, VATTYP) "
         "VALUES (990001, ?, ?, ?, ?, ?, 'F', ?, '         990001', 0, ?, ?, ?, ?, ?, 0, 0, 'P')",
         {Variant(rejestr), Variant(r), Variant(m), Variant(r), Variant(m), typDokum, dzien, dzien, dzien, dzien,
          dzien});
    // Two lines, so that the order of deleting can be seen.
    for (int lp : {1, 2})
        Exec("INSERT INTO SPECYFIKACJAFAKTURY (DOKUMENT, LP, ROK, MIESIAC, NETTO, VAT, BRUTTO, TYPVAT) "
             "VALUES (990001, ?, ?, ?, 10, 0, 10, 'Z')",
             {Variant(lp), Variant(r), Variant(m)});
    auto& f = Otworz("F", {0, 0, 0, 0, false, static_cast<int>(rejestr), r, 990001, m});
    ASSERT_EQ(f.BiezacyDokument(), 990001);
    ASSERT_EQ(f.dmSprzedazZakupy()->SpecyfikacjaFaktury.RecordCount(), 2);
    DriverOkien d(&f);
    ASSERT_TRUE(d.Click("Usuń fakturę"));
    // The thin form notes the lines it deletes; 1 and 2 are the LP values inserted above, so both
    // went through the form and in that order.
    EXPECT_EQ(f.usuniete, (std::vector<std::int64_t>{1, 2}));
    // The tables are asked as well, since the list above tells what the form did and not what is
    // left stored.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM SPECYFIKACJAFAKTURY WHERE DOKUMENT = 990001").AsInteger(), 0);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = 990001").AsInteger(), 0);
    EXPECT_EQ(f.BiezacyDokument(), 0);
}

TEST_F(FakturyZakupy, ABlockedPostingViewHidesDekretacjaAndItsActions)
{
    // Both settings run through the same checks, so a tab or action that is hidden regardless of
    // the block fails in the first pass.
    for (bool blokada : {false, true}) {
        SCOPED_TRACE(blokada);
        auto& f = Otworz("F", {0, 0, 0, static_cast<int>(rejestr), false, static_cast<int>(rejestr), rok,
                               static_cast<int>(dokument), miesiac},
                         blokada);
        EXPECT_EQ(f.BlokadaDekretacji(), blokada);
        auto* dane = f.findChild<QTabWidget*>("pcDane");
        ASSERT_NE(dane, nullptr);
        // The tab is addressed by its place, 1 being the second; the caption check that follows
        // makes sure that this place still holds the posting tab.
        EXPECT_EQ(dane->isTabVisible(1), !blokada);
        EXPECT_EQ(dane->tabText(1), "Dekretacja");
        for (const char* a : {"actPKUsun", "actPozDokNowa", "actDekretacjaDokumentu", "actDrukujPK"})
            EXPECT_EQ(f.Akcja(a)->isVisible(), !blokada) << a;
        // The group of the posting buttons goes with them.
        DriverOkien d(&f);
        // Find() gives null when the group cannot be found on the form, which is what the block
        // must lead to.
        EXPECT_EQ(d.Find("Pozycje PK") != nullptr, !blokada);
        EXPECT_FALSE(f.Akcja("actPrzeksiegowanieVat")->isVisible());
        ReleaseForm(forma);
    }
    // A purchase register offers the VAT re-posting.
    auto& z = Otworz("Z", {});
    // Opened without arguments: the kind "Z" alone is enough to show the action that the sales
    // form hides in both passes.
    EXPECT_TRUE(z.Akcja("actPrzeksiegowanieVat")->isVisible());
}

TEST_F(FakturyZakupy, TheTabsAndActionsCarryTheTemplatesCaptions)
{
    auto& f = Otworz("F", {});
    // The form and everything on it fit the office's screen.
    EXPECT_EQ(qeltest::OffScreen(&f), QStringList());
    // A local name that hides the fixture's document key of the same name for the rest of this
    // test.
    auto* dokument = f.findChild<QTabWidget*>("pcDokument");
    auto* dane = f.findChild<QTabWidget*>("pcDane");
    ASSERT_NE(dokument, nullptr);
    ASSERT_NE(dane, nullptr);
    std::vector<std::string> zakladki;
    // The tabs of pcDokument are collected before those of pcDane, so the expected list is the
    // first one's seven captions followed by the second one's two.
    for (QTabWidget* t : {dokument, dane})
        for (int i = 0; i < t->count(); ++i)
            zakladki.push_back(t->tabText(i).toStdString());
    EXPECT_EQ(zakladki, (std::vector<std::string>{"Dane ogólne dokumentu", "VAT, saldo i dane korekt", "Rejestr VAT",
                                                  "Walutowe", "Jednostka i klasyfikacja dokumentu",
                                                  "Klasyfikacja dodatkowa", "Uwagi do dokumentu",
                                                  "Specyfikacja dokumentu", "Dekretacja"}));
    // Every action listed by the template must exist on the form; an entry with an empty text is
    // checked for existence alone, as it has no caption to compare.
    for (const AkcjaSzablonuFaktur& a : AkcjeSzablonuFaktur()) {
        TQelCustomAction* akcja = f.Akcja(a.Nazwa);
        ASSERT_NE(akcja, nullptr) << a.Nazwa;
        if (*a.Tekst) {
            EXPECT_EQ(akcja->text().toStdString(), a.Tekst) << a.Nazwa;
        }
    }
}

// A firm chosen in the firms' look-up on a new sales invoice: its own
// payment type and term win over those of its only fixed contract valid on
// the issue date; lacking them the contract's count; two valid contracts
// give nothing and the register's defaults stay.
TEST_F(FakturyZakupy, TheChosenFirmsPaymentBeatsItsOnlyValidContracts)
{
    const Variant dzis = Variant::FromDateTime(Today());
    // The contracts inserted below refer to this definition by its key, 990.
    Exec("INSERT INTO DEFINICJEUMOWSTALYCH (KLUCZ, IDENT, NAZWA) VALUES (990, 'TST', 'Umowy próbne')");
    // An empty dane is stored as NULL, which gives a firm without payment settings of its own.
    auto firma = [&](int klucz, const char* nazwa, const char* dane) {
        Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, DANE) VALUES (?, ?, ?)",
             {Variant(klucz), Variant(nazwa), *dane ? Variant(dane) : Variant()});
    };
    // Contracts start today, which makes them valid on the issue date of a new invoice. Their type
    // K and 7 days differ from the G and 21 days of the first firm, so the result shows which
    // source was used.
    auto umowa = [&](int klucz, int f) {
        Exec("INSERT INTO UMOWYSTALE (KLUCZ, WERSJA, FIRMA, DEFINICJA, ROK, ZDNIA, DATA_POCZ, TYPPLATNOSCI, "
             "TERMIN_PLAT) VALUES (?, 1, ?, 990, 2026, ?, ?, 'K', 7)",
             {Variant(klucz), Variant(f), dzis, dzis});
    };
    firma(990101, "Zzpróbna Własna", "[Ogolne]\r\nTypPlatnosci=G\r\nTerminPlat=21\r\n");
    // This firm has both its own settings and a contract, and must end with its own.
    umowa(990201, 990101);
    firma(990102, "Zzpróbna Umowna", "");
    umowa(990202, 990102);
    firma(990103, "Zzpróbna Dwie Umowy", "");
    umowa(990203, 990103);
    // The second contract of the same firm makes the choice ambiguous, so neither may be used.
    umowa(990204, 990103);

    auto& f = Otworz("F", {0, 0, 0, static_cast<int>(rejestr), false});
    const TOpisDefDokksiegowego* opis = f.OpisDefDokksiegowego;
    ASSERT_NE(opis, nullptr);
    // The look-up opened below is expected to be the firms' one, which needs a register whose new
    // invoices concern a "K" contractor.
    ASSERT_EQ(opis->DomyslneTypDotyczy, "K");
    DriverOkien d(&f);
    struct Przypadek {
        const char* nazwa;
        std::int64_t klucz;
        std::string typ;
        int termin;
    };
    // The third case takes its expected values from the register itself, because with two valid
    // contracts the defaults must stay untouched.
    const Przypadek przypadki[] = {{"Zzpróbna Własna", 990101, "G", 21},
                                   {"Zzpróbna Umowna", 990102, "K", 7},
                                   {"Zzpróbna Dwie Umowy", 990103, opis->TypPlatnosci, opis->TerminPlatnosci}};
    TQelClientDataSet& h = f.dmDokumentyKsiegowe()->DokumentyKsiegowe;
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        // A new invoice per case sets the register's defaults again, so a payment taken over in
        // one case cannot pass for the result of the next.
        ASSERT_TRUE(d.Click("Nowa faktura"));
        ASSERT_TRUE(d.Type("Opis", "Wybór kontrahenta"));
        QString tytul;
        qeltest::WhenModal([&](QWidget* look) {
            DriverOkien s(look);
            tytul = look->windowTitle();
            EXPECT_TRUE(s.ClickCell("Nazwa firmy", QString::fromUtf8(p.nazwa), true)) << s.Captions().join("; ").toStdString();
            // If the cell was not found the look-up is still open; closing it lets the click
            // return and the test fail instead of waiting.
            if (look->isVisible())
                look->close();
        });
        ASSERT_TRUE(d.ClickBeside("Kontrahent", "Wybierz"));
        // The title is compared outside the handler, so a look-up that did not open fails here
        // with an empty text.
        EXPECT_EQ(tytul, "Wybór firmy");
        EXPECT_EQ(FieldInt(h, "FIRMA"), p.klucz);
        EXPECT_EQ(f.dmDokumentyKsiegowe()->DokumentyKsiegoweMemo.FieldByName("TypPlatnosci").AsString() + "|" +
                      std::to_string(FieldInt(h, "TERMIN_PLAT")),
                  p.typ + "|" + std::to_string(p.termin));
        EXPECT_EQ(d.Text("Kontrahent").toStdString(), p.nazwa);
        // The finance object must follow the choice too, not only the header's field.
        EXPECT_EQ(f.objFinanse()->Firma(), p.klucz);
        // Cancelled, so none of the three invoices is stored and the data set is free for the next
        // one.
        ASSERT_TRUE(d.Click("Anuluj zmiany nagłówka faktury"));
    }
}

// The register's kind and classification dictionaries fill their combos;
// the document's unit is chosen in the units' look-up and cleared.
TEST_F(FakturyZakupy, TheRegistersDictionariesAndTheDocumentsUnit)
{
    auto& f = Otworz("F", {0, 0, 0, static_cast<int>(rejestr), false});
    const TOpisDefDokksiegowego* opis = f.OpisDefDokksiegowego;
    ASSERT_NE(opis, nullptr);
    DriverOkien d(&f);
    ASSERT_TRUE(d.Click("Nowa faktura"));
    ASSERT_TRUE(d.Click("Jednostka i klasyfikacja dokumentu"));
    // The combo is found by the name of the column it edits.
    auto* rodzaj = f.findChild<QComboBox*>("RODZAJDOK");
    ASSERT_NE(rodzaj, nullptr);
    QStringList rodzaje;
    for (int i = 0; i < rodzaj->count(); ++i)
        rodzaje << rodzaj->itemText(i);
    QStringList oczekiwane;
    // Entries have the form "key=label" and the combo shows the label: "FV=Faktura VAT" gives
    // "Faktura VAT". Without a "=" find() returns npos, npos + 1 wraps to 0 and the whole entry is
    // taken.
    for (const std::string& l : RodzajeFakturRejestru(*opis))
        oczekiwane << QString::fromStdString(l.substr(l.find('=') + 1));
    EXPECT_EQ(rodzaje, oczekiwane);
    // Two empty lists would be equal, so this keeps the comparison above from passing with nothing
    // to compare.
    EXPECT_FALSE(oczekiwane.isEmpty()) << "the demo's sales register lists its invoice kinds";

    // The expected key is read by the same name that is picked in the look-up below.
    const std::int64_t zaklad = Value("SELECT FIRST 1 KLUCZ FROM ZAKLADY WHERE NAZWA = 'Poradnia internistyczna'").AsInteger();
    qeltest::WhenModal([&](QWidget* look) {
        DriverOkien s(look);
        EXPECT_TRUE(s.ClickCell("Nazwa jednostki organizacyjnej", "Poradnia internistyczna", true))
            << s.Captions().join("; ").toStdString();
        if (look->isVisible())
            look->close();
    });
    ASSERT_TRUE(d.ClickBeside("Jednostka organizacyjna", "Wybierz"));
    TQelClientDataSet& h = f.dmDokumentyKsiegowe()->DokumentyKsiegowe;
    // The field holds the unit's key, while the form shows its name; both have to change together.
    EXPECT_EQ(FieldInt(h, "ZAKLAD"), zaklad);
    EXPECT_EQ(d.Text("Jednostka organizacyjna"), "Poradnia internistyczna");
    ASSERT_TRUE(d.ClickBeside("Jednostka organizacyjna", "Wyczyść"));
    // Clearing must leave NULL; FieldInt() is not used here, so that a stored 0 would not pass.
    EXPECT_TRUE(h.FieldByName("ZAKLAD").IsNull());
    ASSERT_TRUE(d.Click("Anuluj zmiany nagłówka faktury"));
}

// "Nowy kontrahent": the firm card opens on a new firm; the firm saved there
// is the invoice's; a cancelled card changes nothing.
// "Dane kontrahenta" opens the card on the invoice's firm.
TEST_F(FakturyZakupy, ANewFirmSavedInItsCardIsTheInvoicesContractor)
{
    auto& f = Otworz("F", {0, 0, 0, static_cast<int>(rejestr), false});
    DriverOkien d(&f);
    ASSERT_TRUE(d.Click("Nowa faktura"));
    TQelClientDataSet& h = f.dmDokumentyKsiegowe()->DokumentyKsiegowe;
    // First pass: the card is cancelled and the invoice must stay without a firm.
    qeltest::WhenModal([&](QWidget* w) {
        EXPECT_TRUE(DriverOkien(w).Click("Anuluj"));
        if (w->isVisible())
            w->close();
    });
    ASSERT_TRUE(d.Click("Nowy kontrahent"));
    // The new invoice is still in insert mode with no firm chosen, so an unchanged field reads as
    // 0.
    EXPECT_EQ(FieldInt(h, "FIRMA"), 0);

    QString tytul;
    // Second pass: the card is saved. The name typed here is the sole link to the new row, whose
    // key is not known to the test.
    qeltest::WhenModal([&](QWidget* w) {
        DriverOkien k(w);
        tytul = w->windowTitle();
        EXPECT_TRUE(k.Type("Nazwa", "Zzpróbna Nowa Firma"));
        EXPECT_TRUE(k.Click("Zapisz")) << k.Captions().join("; ").toStdString();
        if (w->isVisible())
            w->close();
    });
    ASSERT_TRUE(d.Click("Nowy kontrahent"));
    // A firm that was not stored gives no key above 0, and the test stops before comparing the
    // invoice with it.
    const std::int64_t firma = Value("SELECT KLUCZ FROM FIRMY WHERE NAZWA = 'Zzpróbna Nowa Firma'").AsInteger();
    ASSERT_GT(firma, 0);
    EXPECT_EQ(FieldInt(h, "FIRMA"), firma);
    EXPECT_EQ(d.Text("Kontrahent"), "Zzpróbna Nowa Firma");
    ASSERT_TRUE(d.Type("Opis", "Faktura dla nowej firmy"));
    ASSERT_TRUE(d.Click("Zapisz zmiany nagłówka faktury"));
    // Read from the table, because until now the firm was seen only in the form's own data set.
    EXPECT_EQ(Value("SELECT FIRMA FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?", {Variant(f.BiezacyDokument())}).AsInteger(),
              firma);

    QString nazwa;
    // The card is opened once more and just read; its name shows that it stands on the invoice's
    // firm and not on a new one.
    qeltest::WhenModal([&](QWidget* w) {
        DriverOkien k(w);
        nazwa = k.Text("Nazwa");
        if (w->isVisible())
            w->close();
    });
    ASSERT_TRUE(d.Click("Dane kontrahenta"));
    EXPECT_EQ(nazwa, "Zzpróbna Nowa Firma");
}

// "Przeksięgowanie VAT na kolejne miesiące" from the VAT register tab of the
// demonstration's purchase invoice: the dialog of the item's period, three
// months typed; the item's VAT leaves its month for three later ones.
TEST_F(FakturyZakupy, TheVatOfAPurchaseItemIsMovedToTheNextMonths)
{
    // The fixture's invoice is a sales one, so the purchase invoice and its period are looked up
    // here.
    const Variant zakup = Value("SELECT FIRST 1 KLUCZ FROM DOKUMENTYKSIEGOWE WHERE TYP = 'Z' ORDER BY KLUCZ");
    ASSERT_FALSE(zakup.IsNull());
    const std::int64_t k = zakup.AsInteger();
    const int rz = static_cast<int>(Value("SELECT DEFINICJA FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?", {zakup}).AsInteger());
    const int r = static_cast<int>(Value("SELECT ROK FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?", {zakup}).AsInteger());
    const int m = static_cast<int>(Value("SELECT MIESIAC FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?", {zakup}).AsInteger());
    const std::int64_t rejestrVat =
        Value("SELECT KLUCZ FROM REJESTRYVAT WHERE DOKUMENT = ? AND WERSJA = 0", {zakup}).AsInteger();
    const std::string pozycje = "SELECT COUNT(*) FROM POZYCJEREJESTRUVAT WHERE REJESTR = ?";
    // Counted before the form opens; the same query runs after the dialog and the difference is
    // what is checked.
    const std::int64_t przed = Value(pozycje, {Variant(rejestrVat)}).AsInteger();
    // The purchase register is passed twice, as the default in fourth place and as the document's
    // own in sixth.
    auto& f = Otworz("Z", {0, 0, 0, rz, false, rz, r, static_cast<int>(k), m});
    ASSERT_EQ(f.BiezacyDokument(), k);
    DriverOkien d(&f);
    ASSERT_TRUE(d.Click("Rejestr VAT"));
    // The row is selected first, since the menu command works on the current item of the VAT
    // register.
    ASSERT_TRUE(d.ClickCell("Miesiąc", 0));
    bool dialog = false;
    qeltest::WhenModal([&](QWidget* w) {
        DriverOkien o(w);
        dialog = true;
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8("Przeksięgowanie VAT na kolejne miesiące"));
        EXPECT_TRUE(o.Click("Kolejne miesiące"));
        // Three months are typed, and the expected numbers below follow from this value.
        EXPECT_TRUE(o.Type(QString::fromUtf8("Ilość miesięcy"), "3"));
        EXPECT_TRUE(o.Click("OK"));
    });
    ASSERT_TRUE(d.ContextMenu("Miesiąc", QString::fromUtf8("Przeksięgowanie VAT na kolejne miesiące")));
    EXPECT_TRUE(dialog);
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    // Taken out of the item's month by one new item, put into the three
    // months after it by three.
    EXPECT_EQ(Value(pozycje, {Variant(rejestrVat)}).AsInteger(), przed + 4);
    // Year * 12 + month puts the months on one scale across the turn of a year: December 2024 is
    // 24300 and January 2025 is 24301. The 3 also requires that no item of this register lay in a
    // later month before.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM POZYCJEREJESTRUVAT WHERE REJESTR = ? AND VATROK * 12 + VATMIESIAC > ?",
                    {Variant(rejestrVat), Variant(r * 12 + m)})
                  .AsInteger(),
              3);
}

// The debit and credit totals of the posting tab are red while they differ
// and go back to their colour when they agree.
TEST_F(FakturyZakupy, DifferingTotalsArePaintedRed)
{
    // The totals are set in the table before the form opens, so that it loads a difference of 10.
    Exec("UPDATE DOKUMENTYKSIEGOWE SET WINIEN = 100, MA = 90 WHERE KLUCZ = ?", {Variant(dokument)});
    auto& f = Otworz("F", {0, 0, 0, 0, false, static_cast<int>(rejestr), rok, static_cast<int>(dokument), miesiac});
    ASSERT_EQ(f.BiezacyDokument(), dokument);
    // A missing field gives an invalid colour, which differs from red, so the checks fail instead
    // of reading through a null pointer.
    auto kolor = [&](const char* pole) {
        auto* e = f.findChild<QLineEdit*>(pole);
        return e ? e->palette().color(QPalette::Text) : QColor();
    };
    // Called directly, so that the colours are settled before they are read.
    f.UpdateFormState();
    EXPECT_EQ(kolor("WINIEN"), QColor(Qt::red));
    EXPECT_EQ(kolor("MA"), QColor(Qt::red));
    // The ordinary colour is taken from the form, not from the fields, which are red at this
    // moment; it is copied before the form is released.
    const QColor zwykly = f.palette().color(QPalette::Text);
    ReleaseForm(forma);
    // Only MA changes, to the 100 that WINIEN already has; a new form is opened to load the equal
    // totals.
    Exec("UPDATE DOKUMENTYKSIEGOWE SET MA = 100 WHERE KLUCZ = ?", {Variant(dokument)});
    auto& g = Otworz("F", {0, 0, 0, 0, false, static_cast<int>(rejestr), rok, static_cast<int>(dokument), miesiac});
    g.UpdateFormState();
    auto* winien = g.findChild<QLineEdit*>("WINIEN");
    ASSERT_NE(winien, nullptr);
    EXPECT_EQ(winien->palette().color(QPalette::Text), zwykly);
}

// The register month's two batch works open from the form over its
// register, and the contractor's balances are shown over the document's
// firm, only to be read.
TEST_F(FakturyZakupy, TheRegisterMonthsWorksAndTheContractorsBalancesOpenFromTheForm)
{
    {
        auto& f = Otworz("F", {0, 0, 0, static_cast<int>(rejestr), false});
        DriverOkien d(&f);
        // Pairs of the action's caption and the title of the window it must open; the two texts
        // differ.
        for (const auto& [akcja, tytul] :
             {std::pair{"Zbiorcza aktualizacja danych rejestru VAT", "Aktualizacja danych rejestru VAT"},
              std::pair{"Zbiorcza dekretacja dokumentów rejestru", "Dekretacja dokumentów rejestru"}}) {
            // Declared inside the loop, so a window that fails to open in the second pass cannot
            // pass on the first one's title.
            QString okno, rejestrPracy;
            qeltest::WhenModal([&](QWidget* w) {
                okno = w->windowTitle();
                // Read while the window is still open; a filled register shows that the work was
                // opened over the form's register.
                rejestrPracy = DriverOkien(w).Text("Rejestr");
                w->close();
            });
            ASSERT_TRUE(d.Click(QString::fromUtf8(akcja))) << akcja;
            EXPECT_EQ(okno, QString::fromUtf8(tytul));
            EXPECT_FALSE(rejestrPracy.isEmpty()) << akcja;
        }
        EXPECT_EQ(interaction->errors, std::vector<std::string>{});
        // The first form is released before the second is opened with the invoice, whose firm the
        // balances need.
        ReleaseForm(forma);
    }
    auto& f = Otworz("F", {0, 0, 0, 0, false, static_cast<int>(rejestr), rok, static_cast<int>(dokument), miesiac});
    ASSERT_EQ(f.BiezacyDokument(), dokument);
    DriverOkien d(&f);
    QString okno;
    bool ok = false;
    qeltest::WhenModal([&](QWidget* w) {
        okno = w->windowTitle();
        DriverOkien o(w);
        // A window without "Anuluj" has nothing to take back, which fits balances that are only
        // read.
        EXPECT_FALSE(o.Find("Anuluj"));
        ok = o.Click("OK");
    });
    ASSERT_TRUE(d.Click("Salda kontrahenta"));
    EXPECT_EQ(okno, QStringLiteral("Wykaz sald"));
    EXPECT_TRUE(ok);
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
}

#ifdef QEL_TEST_FORM_MODULE
// A form module that takes the form's name: its events end the form's
// pop-up menu after a separator, disabled while no new line can be made; an
// event carries the form's ten values (the module answers "ZAPIS" by calling
// the form back with them); the module is let go with the form.
TEST_F(FakturyZakupy, TheExternalModulesEventsEndThePopupMenu)
{
    namespace fs = std::filesystem;
    // The process number in the name keeps test runs going on at the same time out of each other's
    // folder.
    const fs::path folder = fs::temp_directory_path() / ("qel_faktury_moduly_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    // Replacing the permissions leaves rights to the owner alone, whatever the umask gave; the
    // copied module is treated the same way.
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
    fs::copy_file(QEL_TEST_FORM_MODULE, folder / "Probny.so", fs::copy_options::overwrite_existing);
    fs::permissions(folder / "Probny.so", fs::perms::owner_all, fs::perm_options::replace);
    // An empty result means that the module was loaded without a complaint. This has to come
    // before the form is opened, which looks for its module then.
    ASSERT_TRUE(
        LoadFormModules(TQelParamList("[PROGRAM]\nModuly=Probny\nKatalogModulow=" + folder.string() + "\n"), "/")
            .empty());
    {
        // The last argument names the form after the module, which ties the two together.
        auto& f = Otworz("F", {0, 0, 0, static_cast<int>(rejestr), false}, false, "probny");
        const QList<QAction*> menu = f.MenuFormy()->actions();
        // The separator and the two events are counted from the end of the menu, so the form's own
        // entries before them may change freely.
        ASSERT_GE(menu.size(), 3);
        EXPECT_TRUE(menu[menu.size() - 3]->isSeparator());
        EXPECT_EQ(menu[menu.size() - 2]->text() + "|" + menu[menu.size() - 2]->objectName() + "|" +
                      menu.back()->text() + "|" + menu.back()->objectName(),
                  "ZAPIS|menu0|ODCZYT|menu1");
        // No document is open and no new invoice is begun, so no new line can be made and the
        // event is off.
        EXPECT_FALSE(menu.back()->isEnabled());
        // Event 0 is ZAPIS, which calls the form back. The list has two events, so 2 is the first
        // number past its end, and one call in all is expected.
        f.ExtEvent(0);
        f.ExtEvent(2);   // past the list: nothing
        ASSERT_EQ(f.wywolania.size(), 1u);
        const std::string& w = f.wywolania[0];
        int r = 0, m = 0, dz = 0;
        DecodeDate(Now(), r, m, dz);
        ASSERT_EQ(w.rfind("Zapisano[", 0), 0u) << w;
        // Dropping the 8 letters of "Zapisano" leaves the text from "[" on, which is parsed as a
        // JSON array.
        const QJsonArray a = QJsonDocument::fromJson(QByteArray::fromStdString(w.substr(8))).array();
        ASSERT_EQ(a.size(), 10) << w;
        EXPECT_EQ(a[1].toString().toStdString(), "A=23\r\nB=8\r\nC=5\r\nD=0\r\nE=zw\r\n");
        // The last two values are the year and the month; year * 100 + month compares them in one
        // number, March 2025 being 202503.
        EXPECT_EQ(a[8].toInt() * 100 + a[9].toInt(), r * 100 + m);
        // The form lets go of the module here, before UnloadFormModules() takes away the code it
        // may call.
        ReleaseForm(forma);
    }
    // Unloaded before the folder is removed, so the file is no longer in use when it is deleted.
    UnloadFormModules();
    fs::remove_all(folder);
}
#endif

} // namespace
