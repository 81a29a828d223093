// The invoice's lines on the form template, driven through the window over
// the demonstration with the administrator logged in, on an invoice of
// today's month of the sales register: a line from a sales price, saved
// and then changed, its posting following by the difference only; the
// previous price taken again; a line from a procedure; an e-payment line
// keeping its description; delete, renumber and reconcile after their
// questions; and an external form module that gets the form's ten values,
// makes a posted line, freezes the lines and is let go with the form.
#include "OpisyDefinicji.h"
#include "QelDateTime.h"
#include "QelFieldValues.h"
#include "QelFormExt.h"
#include "QelParamList.h"
#include "dDokumentyKsiegowe.h"
#include "dSprzedazZakupy.h"
#include "oFinanse.h"
#include "dProduktyMagazynu.h"
#include "fProduktyMagazynu.h"
#include "oMagazynu.h"
#include "sProcedury.h"
#include "support/DemoSessionTest.h"
#include "support/DriverOkien.h"
#include "support/FakturyZakupyTestowe.h"
#include "support/QtTestApp.h"
#include "support/TestFormEnvironment.h"

#include <QAction>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

using namespace qel;
using qeltest::DriverOkien;

namespace {

namespace fs = std::filesystem;

// Keys of the rows these tests insert themselves, written out so that the tests can name them in
// queries and form arguments. The ones added further down (990063, 990064, 990002) follow the same
// scheme; a new row needs a key that none of them uses.
constexpr int kFaktura = 990001;
// kCena belongs to kCennik, a list of type 'O' inserted without a unit. kProcedura is reached
// through kCennikProcedur, a list of type 'P' tied to a unit, so the two lists lead a line to
// different look-ups and different key fields.
constexpr int kCennik = 990061, kCena = 990611, kCennikProcedur = 990062, kProcedura = 990071;

// SetUp only prepares the database; each test opens the form itself through Otworz. That leaves
// room to add lines or price lists first, which the form then meets as data that was already
// there.
class SpecyfikacjaFaktury : public qel::test::DemoSessionTest {
protected:
    SpecyfikacjaFaktury() : DemoSessionTest("specyfikacja") {}
    void SetUp() override
    {
        // A fatal assertion inside the base SetUp returns only from that function, so the check
        // after it is what stops this one from using a session that was not set up.
        DemoSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        // The administrator's environment is built from the current one, and the one it replaces
        // is kept for TearDown. admin_ stays null when the base SetUp failed, and TearDown takes
        // that as the sign that there is nothing to put back.
        admin_ = std::make_shared<qel::test::AdministratorSesji>(*CurrentFormEnvironment());
        poprzednie_ = SetFormEnvironment(admin_);
        // SetUp runs before each test while the factory may still be registered from an earlier
        // one, hence the question first.
        if (!FormFactoryRegistered("TskProcedury"))
            RegisterFormFactory("TskProcedury", [] { return new TskProcedury(); });
        int d = 0;
        DecodeDate(Now(), rok, miesiac, d);
        // The register is looked up for the current year, and every later read or update of its
        // definition names both KLUCZ and ROK. The invoice below uses the same year, so the two
        // must stay in step.
        const Variant r = Value("SELECT FIRST 1 KLUCZ FROM DEFINICJEDOKKSIEGOWYCH WHERE TYP = 'F' AND ROK = ? ORDER BY KLUCZ",
                                {Variant(rok)});
        ASSERT_FALSE(r.IsNull());
        rejestr = r.AsInteger();
        zaklad = Value("SELECT FIRST 1 KLUCZ FROM ZAKLADY WHERE NAZWA = 'Poradnia internistyczna'").AsInteger();
        // The register allows a price list and a procedures' list of the unit.
        Exec("INSERT INTO CENNIKISPRZEDAZY (KLUCZ, TYP, IDENT, NAZWA, TYPCENY) VALUES (?, 'O', 'ZZC', 'Zzcennik próbny', 'N')",
             {Variant(kCennik)});
        // This list and the PROCEDURYZAKLADU row below name the same unit. The procedure has to
        // belong to the unit of the list for the test to pick it from there.
        Exec("INSERT INTO CENNIKISPRZEDAZY (KLUCZ, ZAKLAD, TYP, IDENT, NAZWA, TYPCENY) "
             "VALUES (?, ?, 'P', 'ZZP', 'Zzprocedury próbne', 'N')",
             {Variant(kCennikProcedur), Variant(zaklad)});
        // The tests compare a line with these values literally: the price 100 gives 200.00 for a
        // quantity of 2, and 'Z', 'szt' and 86.21 come back in the line's fields. A change here
        // has to be carried into those expectations.
        Exec("INSERT INTO CENYSPRZEDAZY (KLUCZ, CENNIK, TYP, RODZAJ, NAZWA, CENA, VAT, JM, AKTUALNE, SWW) "
             "VALUES (?, ?, 'U', 'P', 'Zzporada próbna', 100, 'Z', 'szt', 'T', '86.21')",
             {Variant(kCena), Variant(kCennik)});
        Exec("INSERT INTO PROCEDURY (KLUCZ, TYP, NAZWA, AKTYWNA, CENA) VALUES (?, 'P', 'Zzzabieg próbny', 'T', 60)",
             {Variant(kProcedura)});
        Exec("INSERT INTO PROCEDURYZAKLADU (ZAKLAD, PROCEDURA) VALUES (?, ?)", {Variant(zaklad), Variant(kProcedura)});
        // The register's settings are one parameter text. It is read, given an entry with the
        // value T under Cenniki for each of the two lists, and written back whole, so the settings
        // the demonstration already had are kept.
        const std::string dane = Value("SELECT DANE FROM DEFINICJEDOKKSIEGOWYCH WHERE KLUCZ = ? AND ROK = ?", {Variant(rejestr), Variant(rok)}).AsString();
        TQelParamList p(dane);
        p.WriteAsString("Cenniki", std::to_string(kCennik), "T");
        p.WriteAsString("Cenniki", std::to_string(kCennikProcedur), "T");
        Exec("UPDATE DEFINICJEDOKKSIEGOWYCH SET DANE = ? WHERE KLUCZ = ? AND ROK = ?",
             {Variant(p.GetParamText()), Variant(rejestr), Variant(rok)});
        // The sales revenue takes every line's net amount.
        Exec("UPDATE POZDEFINICJIDOKKSIEGOWYCH SET DANE = ? WHERE DEFINICJA = ? AND ROK = ? AND IDENT = 'A' AND LP = 1",
             {Variant("[Dekretacja]\r\nKwota=N_\r\n"), Variant(rejestr), Variant(rok)});
        // The invoice of today's month, without lines.
        const Variant dzien = Variant::FromDateTime(Today());
        // The document's TYP_DOKUM is taken from the RODZAJ of its register instead of being a
        // fixed value, so the inserted invoice agrees with whichever register was found above.
        const Variant typDokum =
            Value("SELECT RODZAJ FROM DEFINICJEDOKKSIEGOWYCH WHERE KLUCZ = ? AND ROK = ?", {Variant(rejestr), Variant(rok)});
        // The totals start at zero and all five dates are today. ROK and MIESIAC must equal the
        // year and month that Otworz passes to the form, and the VAT period is set to the same
        // month.
        Exec("INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, DEFINICJA, ROK, MIESIAC, VATROK, VATMIESIAC, TYP, TYP_DOKUM, "
             "NR_DOKUM, PODMIOT_FINANSOWY, DATA_REJ, DATA_WYST, DATA_SPRZ, DATA_OTRZ, DATA_PLAT, WINIEN, MA, VATTYP, "
             "TYPDOTYCZY) VALUES (?, ?, ?, ?, ?, ?, 'F', ?, '         990001', 0, ?, ?, ?, ?, ?, 0, 0, 'P', 'K')",
             {Variant(kFaktura), Variant(rejestr), Variant(rok), Variant(miesiac), Variant(rok), Variant(miesiac),
              typDokum, dzien, dzien, dzien, dzien, dzien});
    }
    void TearDown() override
    {
        // The form goes first: it was given a plain pointer to finanse_, which in turn was built
        // on the session's system_. The environment is restored after that, and the session is
        // closed last.
        ReleaseForm(forma);
        finanse_.reset();
        if (admin_)
            SetFormEnvironment(poprzednie_);
        DemoSessionTest::TearDown();
    }
    // The optional name is set before the form is executed because the extra menu items depend on
    // it: with the test module loaded, frmSpcModul ends its menu with two module items and
    // frmSpcBezZdarzen gets none.
    qel::test::TfrmFakturyZakupyTestowy& Otworz(const char* nazwa = nullptr)
    {
        forma = new qel::test::TfrmFakturyZakupyTestowy("F");
        if (nazwa)
            forma->setObjectName(nazwa);
        // Kept in a member and not in a local, because the options carry only its address and the
        // form lives on after this function returns.
        finanse_ = std::make_unique<TobjFinanse>(*system_, nullptr, nullptr);
        finanse_->SetPodmiot(0);
        FormOptions o;
        // The arguments go by position. Counted from zero, the register is 5, the year 6, the
        // document 7 and the month 8; swapping two of the integers would still compile.
        o.args = {0, 0, 0, 0, false, static_cast<int>(rejestr), rok, kFaktura, miesiac};
        o.paramObject = finanse_.get();
        o.floating = true;
        ExecuteForm(forma, o);
        return *forma;
    }
    // The form's own dataset at its current record, so it shows values not yet saved, while
    // Value() reads what the database holds. It can be used only between Otworz and the release of
    // the form.
    TQelClientDataSet& Linia() { return forma->dmSprzedazZakupy()->SpecyfikacjaFaktury; }
    // The non-zero credit amounts of the invoice's booking lines, by LP.
    std::string Ma()
    {
        // The amounts are joined into one text so that an extra booking line shows as well: 200
        // followed by a separate 100 would read "200.00 100.00", not the "300.00" expected after a
        // change.
        return Value("SELECT LIST(MA, ' ') FROM (SELECT MA FROM POZDOKUMENTOWKSIEGOWYCH WHERE DOKUMENT = ? AND MA <> 0 "
                     "ORDER BY LP)",
                     {Variant(kFaktura)})
            .AsString();
    }
    // Picks an item by its name in the look-up opened by the button beside "Pozycja cennika". The
    // column caption differs by list: the procedures' look-up has "Nazwa procedury". The price
    // list must already be set on the line, chosen or stored with it.
    void WybierzCene(DriverOkien& d, const char* nazwa, const char* kolumna = "Nazwa ceny")
    {
        // The handler has to be in place before the click below, since a modal window holds that
        // click until it is closed.
        qeltest::WhenModal([nazwa, kolumna](QWidget* look) {
            DriverOkien s(look);
            EXPECT_TRUE(s.ClickCell(QString::fromUtf8(kolumna), QString::fromUtf8(nazwa), true))
                << s.Captions().join("; ").toStdString();
            // If the pick failed, the look-up would stay open and the test would hang in it;
            // closing it lets the failed expectation be reported.
            if (look->isVisible())
                look->close();
        });
        ASSERT_TRUE(d.ClickBeside("Pozycja cennika", "Wybierz"));
    }

    FormRef<qel::test::TfrmFakturyZakupyTestowy> forma;
    std::int64_t rejestr = 0, zaklad = 0;
    int rok = 0, miesiac = 0;

private:
    std::shared_ptr<qel::test::AdministratorSesji> admin_;
    std::shared_ptr<FormEnvironment> poprzednie_;
    std::unique_ptr<TobjFinanse> finanse_;
};

TEST_F(SpecyfikacjaFaktury, APricesLineIsPostedAndThenOnlyItsDifference)
{
    auto& f = Otworz();
    ASSERT_EQ(f.BiezacyDokument(), kFaktura);
    DriverOkien d(&f);
    // With false both lists of the register come back as key=name rows; with true the procedures'
    // list is left out. This also shows that the entries SetUp wrote into the register's settings
    // are the ones the form reads.
    EXPECT_EQ(f.SlownikCennikow(false), std::to_string(kCennik) + "=Zzcennik próbny\n" +
                                            std::to_string(kCennikProcedur) + "=Zzprocedury próbne");
    EXPECT_EQ(f.SlownikCennikow(true), std::to_string(kCennik) + "=Zzcennik próbny");
    ASSERT_TRUE(d.Click("nOwa pozycja specyfikacji"));
    ASSERT_EQ(Linia().State(), TDataSetState::dsInsert);
    // The line's drop-downs hold their values.
    for (const char* pole : {"spcTYPCENY", "spcJM", "spcTYPVAT"}) {
        auto* c = f.findChild<QComboBox*>(pole);
        ASSERT_NE(c, nullptr) << pole;
        EXPECT_GE(c->count(), 1) << pole;
    }
    ASSERT_TRUE(d.Choose("Cennik", "Zzcennik próbny"));
    WybierzCene(d, "Zzporada próbna");
    // All of these come from the price's row and are already in the line before it is saved. They
    // are joined into one text so that a failure shows the whole set at once.
    EXPECT_EQ(FieldText(Linia(), "OPIS") + "|" + FieldText(Linia(), "SWW") + "|" + FieldText(Linia(), "TYPVAT") + "|" +
                  FieldText(Linia(), "JM") + "|" + FieldDecimal(Linia(), "CENA", 2).ToString(),
              "Zzporada próbna|86.21|Z|szt|100.00");
    EXPECT_EQ(FieldInt(Linia(), "POZYCJACENNIKA"), kCena);
    ASSERT_TRUE(d.Type("Ilość", "2"));
    ASSERT_TRUE(d.Click("Zapisz zmiany specyfikacji"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    EXPECT_EQ(Value("SELECT NETTO FROM SPECYFIKACJAFAKTURY WHERE DOKUMENT = ?", {Variant(kFaktura)}).AsDecimal(2).ToString(),
              "200.00");
    EXPECT_EQ(Ma(), "200.00");
    // The keys of all booking lines, those with a zero amount included, taken between the two
    // saves. The same text afterwards means that no line was added, removed or replaced: the
    // existing one went from 200.00 to 300.00.
    const std::string klucze = "SELECT LIST(KLUCZ) FROM POZDOKUMENTOWKSIEGOWYCH WHERE DOKUMENT = ?";
    const std::string przed = Value(klucze, {Variant(kFaktura)}).AsString();
    // Changed and saved again: only the 100 more is booked, onto the line
    // that was there (the whole invoice posted again would have written
    // its lines anew).
    ASSERT_TRUE(d.Type("Ilość", "3"));
    ASSERT_TRUE(d.Key(Qt::Key_Tab));
    ASSERT_TRUE(d.Click("Zapisz zmiany specyfikacji"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    EXPECT_EQ(Ma(), "300.00");
    EXPECT_EQ(Value(klucze, {Variant(kFaktura)}).AsString(), przed);
    EXPECT_EQ(f.dekretacje, 0);

    // The previous price on a new line.
    ASSERT_TRUE(d.Click("nOwa pozycja specyfikacji"));
    // This takes the price of the line saved just before without opening a look-up, so no handler
    // is needed. The line is then cancelled, which is why the count below is still 1.
    ASSERT_TRUE(d.Click("Poprzednia cena"));
    EXPECT_EQ(FieldInt(Linia(), "POZYCJACENNIKA"), kCena);
    EXPECT_EQ(FieldText(Linia(), "OPIS"), "Zzporada próbna");
    ASSERT_TRUE(d.Click("Anuluj zmiany specyfikacji"));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM SPECYFIKACJAFAKTURY WHERE DOKUMENT = ?", {Variant(kFaktura)}).AsInteger(), 1);
}

TEST_F(SpecyfikacjaFaktury, AProceduresLineTakesItsPriceTypeAndSww)
{
    auto& f = Otworz();
    DriverOkien d(&f);
    ASSERT_TRUE(d.Click("nOwa pozycja specyfikacji"));
    ASSERT_TRUE(d.Choose("Cennik", "Zzprocedury próbne"));
    WybierzCene(d, "Zzzabieg próbny", "Nazwa procedury");
    // A procedure's line is identified by PROCEDURA, where a price's line uses POZYCJACENNIKA. The
    // price 60.00 and the name come from the inserted procedure; 86 and Z do not, as SetUp gives
    // that row neither an SWW nor a VAT type.
    EXPECT_EQ(FieldInt(Linia(), "PROCEDURA"), kProcedura);
    EXPECT_EQ(FieldText(Linia(), "OPIS") + "|" + FieldText(Linia(), "SWW") + "|" + FieldText(Linia(), "TYPVAT") + "|" +
                  FieldDecimal(Linia(), "CENA", 2).ToString(),
              "Zzzabieg próbny|86|Z|60.00");
    ASSERT_TRUE(d.Click("Anuluj zmiany specyfikacji"));
}

TEST_F(SpecyfikacjaFaktury, AnEPaymentLineKeepsItsDescription)
{
    // The line is stored before the form opens, so the form meets it as an existing one with
    // EROZLICZENIE filled. It already carries its price list, which is why the test picks a price
    // without choosing a list first.
    Exec("INSERT INTO SPECYFIKACJAFAKTURY (DOKUMENT, LP, ROK, MIESIAC, CENNIK, OPIS, EROZLICZENIE, NETTO, VAT, BRUTTO, "
         "TYPVAT, ILOSC, CENA) VALUES (?, 1, ?, ?, ?, 'Wizyta opłacona w portalu', 5, 0, 0, 0, 'Z', 0, 0)",
         {Variant(kFaktura), Variant(rok), Variant(miesiac), Variant(kCennik)});
    auto& f = Otworz();
    DriverOkien d(&f);
    ASSERT_EQ(Linia().RecordCount(), 1);
    WybierzCene(d, "Zzporada próbna");
    EXPECT_EQ(FieldInt(Linia(), "POZYCJACENNIKA"), kCena);
    // On an ordinary line OPIS takes the name of the price, as the first test shows. Here the
    // price's key is taken over but the text stays.
    EXPECT_EQ(FieldText(Linia(), "OPIS"), "Wizyta opłacona w portalu");
    ASSERT_TRUE(d.Click("Anuluj zmiany specyfikacji"));
}

TEST_F(SpecyfikacjaFaktury, DeleteRenumberAndReconcileAfterTheirQuestions)
{
    // The gaps give each step a visible result: renumbering turns 1,3,5 into 1,2,3, and deleting
    // the middle line leaves 1,3 because deletion does not renumber. Two lines of 10 net and 1 VAT
    // then make the header 20.00, 2.00 and 22.00.
    for (int lp : {1, 3, 5})
        Exec("INSERT INTO SPECYFIKACJAFAKTURY (DOKUMENT, LP, ROK, MIESIAC, NETTO, VAT, BRUTTO, TYPVAT, ILOSC, CENA, OPIS) "
             "VALUES (?, ?, ?, ?, 10, 1, 11, 'A', 1, 10, ?)",
             {Variant(kFaktura), Variant(lp), Variant(rok), Variant(miesiac), Variant("Pozycja " + std::to_string(lp))});
    auto& f = Otworz();
    DriverOkien d(&f);
    const std::string lp = "SELECT LIST(LP, ',') FROM (SELECT LP FROM SPECYFIKACJAFAKTURY WHERE DOKUMENT = ? ORDER BY LP)";
    // "No" changes nothing.
    interaction = std::make_shared<ScriptedInteraction>(std::vector<bool>{false}, true);
    // The script holds a single No, and the questions after it get the default answer, yes. The
    // same object is kept in interaction, because the checks at the end read the questions and
    // messages it recorded.
    SetUserInteraction(interaction);
    ASSERT_TRUE(d.Click("Przenumerowanie pozycji specyfikacji"));
    EXPECT_EQ(Value(lp, {Variant(kFaktura)}).AsString(), "1,3,5");
    ASSERT_TRUE(d.Click("Przenumerowanie pozycji specyfikacji"));
    EXPECT_EQ(Value(lp, {Variant(kFaktura)}).AsString(), "1,2,3");

    // Rows are counted from zero, so this is the second line, the one renumbered to 2.
    ASSERT_TRUE(d.ClickCell("Lp", 1));
    ASSERT_TRUE(d.Click("Usuń pozycję specyfikacji"));
    EXPECT_EQ(Value(lp, {Variant(kFaktura)}).AsString(), "1,3");

    ASSERT_TRUE(d.Click("Uzgodnienie sum nagłówka ze specyfikacją"));
    EXPECT_EQ(Value("SELECT NETTO || '|' || VAT || '|' || RAZEM FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?", {Variant(kFaktura)})
                  .AsString(),
              "20.00|2.00|22.00");
    EXPECT_EQ(interaction->questions,
              (std::vector<std::string>{"Czy przenumerować specyfikację dokumentu ?",
                                        "Czy przenumerować specyfikację dokumentu ?", "Czy usunąć pozycję specyfikacji ?",
                                        "Czy uzgodnić sumy ze specyfikacji z sumami nagłówka ?"}));
    EXPECT_EQ(interaction->infos, std::vector<std::string>{"Uzgodniono"});
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
}

// A warehouse list of the unit that keeps the demonstration's drugs: the
// stock look-up's lot fills the line, and saving it takes the goods from
// stock with a stock document of the line.
TEST_F(SpecyfikacjaFaktury, AStockLotsLineMakesItsStockDocument)
{
    // The unit is taken from a lot of Ketonal that still has a quantity, since the line has to
    // draw 1 from stock. Another unit might have nothing to offer in the look-up.
    const Variant apteczka = Value("SELECT FIRST 1 W.ZAKLAD FROM WMAGAZYNIE W JOIN PRODUKTY P ON P.KLUCZ = W.PRODUKT "
                                   "WHERE W.ILOSC > 0 AND P.NAZWA_HANDLOWA = 'Ketonal' ORDER BY W.KLUCZ");
    ASSERT_FALSE(apteczka.IsNull());
    constexpr int kCennikMagazynu = 990063;
    Exec("INSERT INTO CENNIKISPRZEDAZY (KLUCZ, ZAKLAD, TYP, IDENT, NAZWA, TYPCENY) "
         "VALUES (?, ?, 'M', 'ZZM', 'Zzapteczka próbna', 'N')",
         {Variant(kCennikMagazynu), apteczka});
    // Read again from the database, because SetUp has already added its two lists; this one joins
    // them. It must be written before the form is opened.
    TQelParamList p(Value("SELECT DANE FROM DEFINICJEDOKKSIEGOWYCH WHERE KLUCZ = ? AND ROK = ?", {Variant(rejestr), Variant(rok)}).AsString());
    p.WriteAsString("Cenniki", std::to_string(kCennikMagazynu), "T");
    Exec("UPDATE DEFINICJEDOKKSIEGOWYCH SET DANE = ? WHERE KLUCZ = ? AND ROK = ?",
             {Variant(p.GetParamText()), Variant(rejestr), Variant(rok)});
    auto& f = Otworz();
    DriverOkien d(&f);
    // The way back from a unit to its warehouse list among those the register allows.
    EXPECT_EQ(f.CennikDlaMagazynu(apteczka.AsInteger()), kCennikMagazynu);
    ASSERT_TRUE(d.Click("nOwa pozycja specyfikacji"));
    ASSERT_TRUE(d.Choose("Cennik", "Zzapteczka próbna"));
    qeltest::WhenModal([](QWidget* look) {
        DriverOkien s(look);
        EXPECT_TRUE(s.ClickCell("Nazwa", "Ketonal", true)) << s.Captions().join("; ").toStdString();
        if (look->isVisible())
            look->close();
    });
    ASSERT_TRUE(d.ClickBeside("Pozycja cennika", "Wybierz"));
    // The lot and the mark that the goods leave the stock are set as soon as the lot is picked;
    // the stock document checked further down exists only after the save. OPIS is compared by its
    // beginning, so text may follow the product's name.
    EXPECT_GT(FieldInt(Linia(), "WMAGAZYNIE"), 0);
    EXPECT_EQ(FieldText(Linia(), "ZDJETOZESTANU"), "T");
    EXPECT_EQ(FieldText(Linia(), "OPIS").rfind("Ketonal", 0), 0u);
    ASSERT_TRUE(d.Type("Ilość/Il.ewid", "1"));
    ASSERT_TRUE(d.Click("Zapisz zmiany specyfikacji"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    EXPECT_GT(Value("SELECT OBROTYMAGAZYNU FROM SPECYFIKACJAFAKTURY WHERE DOKUMENT = ?", {Variant(kFaktura)}).AsInteger(), 0);
    // A double click on the goods shows their stock.
    QString okno;
    // Only the fact that a window opened is checked, through its title being filled. The handler
    // closes it at once so that the double click can return.
    qeltest::WhenModal([&okno](QWidget* w) {
        okno = w->windowTitle();
        w->close();
    });
    ASSERT_TRUE(d.DoubleClick("Pozycja cennika"));
    EXPECT_FALSE(okno.isEmpty());
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
}

// On a purchase register's warehouse list the price item's button drops
// down the warehouse menu; "Nowy towar" makes a product on its card and the
// line takes it.
TEST_F(SpecyfikacjaFaktury, ANewProductsCardGivesAPurchaseLine)
{
    const Variant zakupy = Value("SELECT FIRST 1 KLUCZ FROM DEFINICJEDOKKSIEGOWYCH WHERE TYP = 'Z' AND ROK = ? ORDER BY KLUCZ",
                                 {Variant(rok)});
    ASSERT_FALSE(zakupy.IsNull());
    const Variant apteczka = Value("SELECT FIRST 1 W.ZAKLAD FROM WMAGAZYNIE W WHERE W.ILOSC > 0 ORDER BY W.KLUCZ");
    ASSERT_FALSE(apteczka.IsNull());
    // A second document is needed because Otworz is tied to the sales register and kFaktura. This
    // test therefore repeats its steps with the form of type "Z" and the purchase register.
    constexpr int kCennikMagazynu = 990064, kZakup = 990002;
    Exec("INSERT INTO CENNIKISPRZEDAZY (KLUCZ, ZAKLAD, TYP, IDENT, NAZWA, TYPCENY) "
         "VALUES (?, ?, 'M', 'ZZZ', 'Zzzakupy apteczki', 'N')",
         {Variant(kCennikMagazynu), apteczka});
    TQelParamList p(Value("SELECT DANE FROM DEFINICJEDOKKSIEGOWYCH WHERE KLUCZ = ? AND ROK = ?", {zakupy, Variant(rok)}).AsString());
    p.WriteAsString("Cenniki", std::to_string(kCennikMagazynu), "T");
    Exec("UPDATE DEFINICJEDOKKSIEGOWYCH SET DANE = ? WHERE KLUCZ = ? AND ROK = ?",
         {Variant(p.GetParamText()), zakupy, Variant(rok)});
    const Variant dzien = Variant::FromDateTime(Today());
    Exec("INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, DEFINICJA, ROK, MIESIAC, VATROK, VATMIESIAC, TYP, TYP_DOKUM, "
         "NR_DOKUM, PODMIOT_FINANSOWY, DATA_REJ, DATA_WYST, DATA_SPRZ, DATA_OTRZ, DATA_PLAT, WINIEN, MA, VATTYP, "
         "TYPDOTYCZY) VALUES (?, ?, ?, ?, ?, ?, 'Z', ?, "
         "'         990002', 0, ?, ?, ?, ?, ?, 0, 0, 'P', 'K')",
         {Variant(kZakup), zakupy, Variant(rok), Variant(miesiac), Variant(rok), Variant(miesiac),
          Value("SELECT RODZAJ FROM DEFINICJEDOKKSIEGOWYCH WHERE KLUCZ = ? AND ROK = ?", {zakupy, Variant(rok)}), dzien, dzien,
          dzien, dzien, dzien});
    forma = new qel::test::TfrmFakturyZakupyTestowy("Z");
    // A local object here, unlike in Otworz, which is why the form is released at the end of the
    // test: left to TearDown, it would outlive the object it points to.
    TobjFinanse finanse(*system_, nullptr, nullptr);
    finanse.SetPodmiot(0);
    FormOptions o;
    o.args = {0, 0, 0, 0, false, static_cast<int>(zakupy.AsInteger()), rok, kZakup, miesiac};
    o.paramObject = &finanse;
    o.floating = true;
    ExecuteForm(forma, o);
    auto& f = *forma;
    ASSERT_EQ(f.BiezacyDokument(), kZakup);
    DriverOkien d(&f);
    ASSERT_TRUE(d.Click("nOwa pozycja specyfikacji"));
    ASSERT_TRUE(d.Choose("Cennik", "Zzzakupy apteczki"));
    // One click leads through both windows, first the menu and then the product's card, so both
    // handlers are set before it.
    qeltest::WhenPopup([](QWidget* menu) { EXPECT_TRUE(DriverOkien(menu).Click("Nowy towar")); });
    qeltest::WhenModal([](QWidget* w) {
        auto* k = qobject_cast<TfrmProduktyMagazynu*>(w);
        ASSERT_NE(k, nullptr);
        k->Wywolanie();
        TdmProduktyMagazynu& pm = k->objMagazynu()->dmProduktyMagazynu();
        // The card is filled through its two datasets, not its fields: the index entry with its
        // symbol, group and unit, and the product with its trade name. The trade name is what the
        // test later finds the product by and what the line shows as its description.
        pm.Indeks.FieldByName("NAZWA").SetAsString("Zzplaster");
        pm.Indeks.FieldByName("SYMBOL").SetAsString("ZZP");
        pm.Indeks.FieldByName("GRUPA").SetAsString("OPA");
        pm.Indeks.FieldByName("JM").SetAsString("SZT");
        pm.Produkty.FieldByName("NAZWA_HANDLOWA").SetAsString("Zzplaster próbny");
        pm.Produkty.FieldByName("JM_EWID").SetAsString("SZT");
        EXPECT_TRUE(k->Akcja("actZapisz")->Execute());
        // Closes the card after the save, which lets the click that opened it return to the test.
        k->actKoniec->trigger();
    });
    ASSERT_TRUE(d.ClickBeside("Pozycja cennika", "Wybierz"));
    // The key is assigned when the card is saved, so it can only be learnt afterwards, by the
    // name.
    const Variant produkt = Value("SELECT KLUCZ FROM PRODUKTY WHERE NAZWA_HANDLOWA = 'Zzplaster próbny'");
    ASSERT_FALSE(produkt.IsNull());
    EXPECT_EQ(FieldInt(Linia(), "PRODUKT"), produkt.AsInteger());
    EXPECT_EQ(FieldText(Linia(), "ZDJETOZESTANU") + "|" + FieldText(Linia(), "OPIS"), "T|Zzplaster próbny");
    ASSERT_TRUE(d.Click("Anuluj zmiany specyfikacji"));
    ReleaseForm(forma);
}

#ifdef QEL_TEST_SPECYFIKACJA_MODULE
// The test module loaded from a folder only its owner may write.
class ModulSpecyfikacji : public SpecyfikacjaFaktury {
protected:
    void SetUp() override
    {
        SpecyfikacjaFaktury::SetUp();
        if (HasFatalFailure())
            return;
        // The process number in the name keeps test programs running side by side out of each
        // other's folders.
        folder_ = fs::temp_directory_path() / ("qel_spc_moduly_" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        // Set outright, because the rights of a new folder otherwise depend on the umask of
        // whoever runs the tests. The copied module gets the same treatment below, as a copy may
        // carry over the rights of its source.
        fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::replace);
        fs::copy_file(QEL_TEST_SPECYFIKACJA_MODULE, folder_ / "Specyfikacja.so", fs::copy_options::overwrite_existing);
        fs::permissions(folder_ / "Specyfikacja.so", fs::perms::owner_all, fs::perm_options::replace);
        dziennik_ = folder_ / "zdarzenia.txt";
        ::setenv("QEL_SPC_MODUL_LOG", dziennik_.c_str(), 1);
        // Modules are named without their extension and sought in KatalogModulow. An empty result
        // means that nothing was reported while loading. This comes before any form is opened, so
        // that the form finds the module's events.
        ASSERT_TRUE(LoadFormModules(
                        TQelParamList("[PROGRAM]\nModuly=Specyfikacja\nKatalogModulow=" + folder_.string() + "\n"), "/")
                        .empty());
    }
    void TearDown() override
    {
        // The form must go before the module is unloaded, since it may still call into it, as it
        // does for WYCZYSC. The folder is removed only after that, and the base TearDown closes
        // the session last.
        ReleaseForm(forma);
        UnloadFormModules();
        ::unsetenv("QEL_SPC_MODUL_LOG");
        fs::remove_all(folder_);
        SpecyfikacjaFaktury::TearDown();
    }
    // Reads the log afresh on each call, one entry a line, so it has to be called after the action
    // under test. A log that does not exist yet gives an empty list.
    std::vector<std::string> Dziennik()
    {
        std::vector<std::string> w;
        std::ifstream in(dziennik_);
        for (std::string l; std::getline(in, l);)
            w.push_back(l);
        return w;
    }
    // The form's pop-up menu, opened at the top of the form.
    void Zdarzenie(DriverOkien& d, const char* tekst)
    {
        ASSERT_TRUE(d.ContextMenu("Dane ogólne dokumentu", QString::fromUtf8(tekst)));
    }

    fs::path folder_, dziennik_;
};

TEST_F(ModulSpecyfikacji, TheModulesEventGetsTheTenValuesAndItsLineIsPosted)
{
    auto& f = Otworz("frmSpcModul");
    const QList<QAction*> menu = f.MenuFormy()->actions();
    // Guards the indexes counted from the end: the last three entries must be the separator and
    // the module's two items.
    ASSERT_GE(menu.size(), 3);
    EXPECT_TRUE(menu[menu.size() - 3]->isSeparator());
    EXPECT_EQ(menu[menu.size() - 2]->text() + "|" + menu[menu.size() - 2]->objectName() + "|" + menu.back()->text(),
              QString::fromUtf8("Dodaj pozycję z modułu|menu0|Zablokuj specyfikację"));
    f.UpdateFormState();
    EXPECT_TRUE(menu.back()->isEnabled());
    DriverOkien d(&f);
    Zdarzenie(d, "Dodaj pozycję z modułu");
    const std::vector<std::string> z = Dziennik();
    ASSERT_EQ(z.size(), 4u) << (z.empty() ? "" : z[0]);
    // The entry is the event's name followed at once by its values as a JSON array. Skipping the
    // five letters of DODAJ leaves the text from the bracket on, which is parsed as it stands.
    ASSERT_EQ(z[0].rfind("DODAJ[", 0), 0u) << z[0];
    const QJsonArray a = QJsonDocument::fromJson(QByteArray::fromStdString(z[0].substr(5))).array();
    ASSERT_EQ(a.size(), 10);
    // The module gets the price lists with a CR LF after every row, the last one too, while
    // SlownikCennikow parts them by a single LF and ends without one.
    EXPECT_EQ(a[0].toString().toStdString(), std::to_string(kCennik) + "=Zzcennik próbny\r\n" +
                                                   std::to_string(kCennikProcedur) + "=Zzprocedury próbne\r\n");
    // Year and month are compared as one number, for example 2026 and 3 as 202603; a month never
    // reaches 100, so two different periods cannot give the same value.
    EXPECT_EQ(a[8].toInt() * 100 + a[9].toInt(), rok * 100 + miesiac);
    // The module logs the result of each call it makes back to the form: the line is accepted, and
    // the other two calls are refused without disturbing it.
    EXPECT_EQ(std::vector<std::string>(z.begin() + 1, z.end()),
              (std::vector<std::string>{"UTWORZSPECYFIKACJE=true", "ZLY=false", "NIEZNANE=false"}));
    // The line as the module gave it, posted at once.
    const std::string linia = "SELECT %s FROM SPECYFIKACJAFAKTURY WHERE DOKUMENT = ?";
    // A column name cannot be passed as a query parameter, so it is put into the text in place of
    // the two characters %s.
    auto pole = [&](const char* p) {
        std::string sql = linia;
        sql.replace(sql.find("%s"), 2, p);
        return Value(sql, {Variant(kFaktura)});
    };
    EXPECT_EQ(pole("OPIS").AsString(), "Wpis modułu zewnętrzny");
    EXPECT_EQ(pole("ILOSC").AsFloat(), 1.5);
    EXPECT_EQ(pole("CENA").AsDecimal(4).ToString(), "12.3457");
    // 1.5 times 12.3457 is 18.51855, rounded to 18.52. The price keeps four decimals while the
    // amount has two, and the same amount is what gets booked.
    EXPECT_EQ(pole("NETTO").AsDecimal(2).ToString(), "18.52");
    EXPECT_EQ(Ma(), "18.52");
    EXPECT_EQ(Linia().State(), TDataSetState::dsBrowse);
}

TEST_F(ModulSpecyfikacji, ClearingRaisesWyczyscAndEndsAFreezeLeftBehind)
{
    auto& f = Otworz("frmSpcModul");
    DriverOkien d(&f);
    Zdarzenie(d, "Zablokuj specyfikację");
    // The freeze shows as disabled controls on the line dataset, and it outlasts the event that
    // set it.
    ASSERT_TRUE(Linia().ControlsDisabled());
    ASSERT_TRUE(d.Click("Wyczyść dane"));
    const std::vector<std::string> z = Dziennik();
    ASSERT_EQ(z.size(), 3u);
    // Entry 0 is the menu event itself. The log ends with WYCZYSC and holds no call that lifts the
    // freeze, so the controls are enabled again by the form's clearing and not by the module.
    EXPECT_EQ(z[1], "BLOKUJSPECYFIKACJE=true");
    EXPECT_EQ(z[2], "WYCZYSC[]");
    EXPECT_FALSE(Linia().ControlsDisabled());
}

TEST_F(ModulSpecyfikacji, AModuleWithoutEventsAddsNoSeparator)
{
    auto& f = Otworz("frmSpcBezZdarzen");
    const QList<QAction*> menu = f.MenuFormy()->actions();
    ASSERT_FALSE(menu.isEmpty());
    // The template's menu ends with its own separator; none is added.
    ASSERT_GE(menu.size(), 2);
    EXPECT_TRUE(menu.back()->isSeparator());
    // Two separators in a row would mean that one had been added for a module with nothing to
    // show, hence the look at the entry before the last.
    EXPECT_FALSE(menu[menu.size() - 2]->isSeparator());
    EXPECT_EQ(f.ExtEventList().size(), 0u);
}
#endif

} // namespace
