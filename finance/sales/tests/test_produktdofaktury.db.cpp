// A performed product turned into a line of the current sales invoice: the
// value with the price kind's margin, the components' lines, the line's
// unit and quantity, the product billed with its line and freed when the
// line goes; a product worth nothing or of a price list the register does
// not allow is refused before anything is written. Also the settlement
// form's states and actions as data.
#include "ProduktDoFaktury.h"
#include "support/BazaRozliczen.h"

#include "dCennikiSprzedazy.h"

#include <gtest/gtest.h>

using namespace qel;
using namespace qel::test;

// Checks the pure valuation that the invoice tests below rely on. A lump sum "W" takes the given
// value, while "S" adds up the components; the margin multiplies either. The points component adds
// 4 * 1.50 = 6 to the 30 of the treatment, giving 36. Without a component, or with components of
// two units, the unit is -1; the quantity is -1 unless there is exactly one component.
TEST(WycenaPozycji, ValueUnitQuantityAndLines)
{
    // The last four fields are what the call must return. In zaklad and ilosc, -1 means that the
    // components give no single answer.
    struct Przypadek {
        const char* opis;
        const char* rozliczenie;
        double wartosc, marza;
        std::vector<SkladnikPozycji> skladniki;
        double wynik;
        std::int64_t zaklad;
        double ilosc;
        std::vector<std::string> linie;
    };
    // Priced by the piece, so 3 * 10 = 30. The last number is the unit that the result may take
    // over.
    const SkladnikPozycji trzy{"Zabieg", 10, 3, 0, "Z", 40};
    const SkladnikPozycji punkty{"Wizyta", 1.5, 2, 4, "P", 41};
    // With a price of 0 it adds nothing to the value, and its line carries the bare name without
    // the bracketed calculation.
    const SkladnikPozycji darmowy{"Opis", 0, 1, 0, "Z", 40};
    // Rounding is done on each component before adding: 0.333 becomes 0.33 twice and gives 0.66,
    // where rounding only the sum would give 0.67. A margin of 10 turns the 30 of three treatments
    // into 33, yet the printed line still shows the price before the margin, 10,00.
    const std::vector<Przypadek> przypadki{
        {"lump sum with margin 10", "W", 100, 10, {}, 110, -1, -1, {}},
        {"lump sum without margin", "W", 100, 0, {}, 100, -1, -1, {}},
        {"lump sum rounded", "W", 33.335, 1, {}, 33.67, -1, -1, {}},
        {"one component of three", "S", 0, 0, {trzy}, 30, 40, 3, {"Zabieg ( 3 * 10,00 zł)"}},
        {"two units", "S", 0, 0, {trzy, punkty}, 36, -1, -1,
         {"Zabieg ( 3 * 10,00 zł)", "Wizyta ( 2 pkt * 1,50 zł)"}},
        {"one unit twice", "S", 0, 10, {trzy, darmowy}, 33, 40, -1, {"Zabieg ( 3 * 10,00 zł)", "Opis"}},
        {"lump sum keeps the lines", "W", 80, 0, {trzy}, 80, 40, 3, {"Zabieg ( 3 * 10,00 zł)"}},
        {"rounded at each step", "S", 0, 0, {{"a", 0.333, 1, 0, "Z", 1}, {"b", 0.333, 1, 0, "Z", 1}}, 0.66, 1, -1,
         {"a ( 1 * 0,33 zł)", "b ( 1 * 0,33 zł)"}},
    };
    for (const Przypadek& c : przypadki) {
        // The margin is given as a percentage, here at two decimal places, and MnoznikMarzy turns
        // it into the factor applied to the value: 10 makes 110 out of 100.
        const PozycjaProduktu p =
            WycenaPozycjiProduktu(c.rozliczenie, c.wartosc, MnoznikMarzy(Decimal::FromDouble(c.marza, 2)), c.skladniki);
        EXPECT_DOUBLE_EQ(p.Wartosc, c.wynik) << c.opis;
        EXPECT_EQ(p.Zaklad, c.zaklad) << c.opis;
        EXPECT_DOUBLE_EQ(p.Ilosc, c.ilosc) << c.opis;
        EXPECT_EQ(p.Linie, c.linie) << c.opis;
    }
}

// Builds one snapshot step by step, so a field set early still counts in the later checks. The
// names are joined in the sorted order of std::map, which is why the expected strings are
// alphabetical.
TEST(StanyRozliczania, TheSeventeenStatesFollowTheProduct)
{
    // An empty snapshot still yields all the names. Later loops therefore also see the states that
    // are off, and a missing name would change this count.
    EXPECT_EQ(StanyRozliczania({}).size(), 17u);
    MigawkaRozliczenia m;
    m.JestPobyt = true;
    m.SaCenniki = true;
    std::map<std::string, bool> s = StanyRozliczania(m);
    for (const auto& [nazwa, on] : s)
        EXPECT_EQ(on, nazwa == "R_JESTPOBYT" || nazwa == "R_SACENNIKI") << nazwa;

    // An open order of a visit price with its component, not billed.
    m.JestProdukt = m.JestSkladnik = true;
    m.Etap = "Z";
    m.Rodzaj = "P";
    m.Rozliczenie = "S";
    m.Wartosc = 12;
    m.Cennik = 10;
    m.NowaPozycjaMozliwa = true;
    // The product's list 10 is among the lists allowed for a line, which R_DOFAKTURY needs.
    // Further down the product moves to list 12 and is billed, and that state is gone.
    m.CennikiLinii = {10, 11};
    s = StanyRozliczania(m);
    std::string on;
    for (const auto& [nazwa, v] : s)
        if (v)
            on += nazwa + " ";
    EXPECT_EQ(on, "R_DOFAKTURY R_DOKOREKTY R_DOROZLICZENIA R_JESTPOBYT R_JESTROZLICZENIE R_JESTSKLADNIK "
                  "R_JESTWARTOSC R_KOMPLET R_SACENNIKI R_ZLECENIE ");
    // Billed on the current document, closed, corrected, by a firm.
    m.Etap = "W";
    // Making the product's invoice equal to the current document gives R_BIEZACAFAKTURA on top of
    // R_JESTFAKTURA.
    m.Faktura = m.BiezacyDokument = 5;
    m.Firma = 7;
    m.SkorygowanoW = 9;
    m.Cennik = 12;
    s = StanyRozliczania(m);
    on.clear();
    for (const auto& [nazwa, v] : s)
        if (v)
            on += nazwa + " ";
    EXPECT_EQ(on, "R_BIEZACAFAKTURA R_JESTFAKTURA R_JESTFIRMA R_JESTPOBYT R_JESTROZLICZENIE R_JESTSKLADNIK "
                  "R_JESTWARTOSC R_KOMPLET R_SACENNIKI R_SKORYGOWANY R_WYKONANE ");
    // A lump sum may be settled on; a billed product marked "Z" may be corrected.
    m.Rozliczenie = "W";
    // SkorygowanoW is still 9 from the step before, so the mark "Z" brings R_DOKOREKTY back even
    // with a correction recorded.
    m.Rozliczono = "Z";
    s = StanyRozliczania(m);
    EXPECT_TRUE(s["R_DOROZLICZENIA"] && s["R_RYCZALT"] && s["R_DOKOREKTY"]);
}

// Follows the route from a snapshot to flags to enabled actions. The first text pins names,
// captions and their order together; the order matters below, where the last enabled action is
// read with back().
TEST(AkcjeRozliczania, CaptionsStatesAndMenu)
{
    std::string opis;
    for (const AkcjaSzablonuFaktur& a : AkcjeRozliczania())
        opis += std::string(a.Nazwa) + "=" + a.Tekst + "\n";
    EXPECT_EQ(opis, "actRNowyProdukt=Nowy produkt\n"
                    "actRProponuj=Proponuj na podstawie wykonania\n"
                    "actRozliczWykonanie=Rozlicz wykonanie\n"
                    "actRZamknijZlecenie=Zamknij zlecenie\n"
                    "actRUsunZlecenie=Usuń zlecenie\n"
                    "actRUsunwykonanie=Usuń wykonanie\n"
                    "actKorektaWykonania=Korekta wykonania\n"
                    "actRDoFaktury=Do faktury\n"
                    "actDokWybor=Pobierz dla rozliczenia\n");
    FormStateFlags f;
    // Clearing the section first keeps flags of the previous snapshot from leaking into the next.
    // It also drops the EDIT flag set by hand below, because that one lives in the same section.
    const auto ustaw = [&](const MigawkaRozliczenia& m) {
        f.ClearSection(StateSection::Form);
        for (const auto& [n, v] : StanyRozliczania(m))
            f.Set(StateSection::Form, n, v);
    };
    ustaw({});
    EXPECT_EQ(AktywneAkcjeRozliczania(f), (std::vector<std::string>{"actRNowyProdukt", "actRProponuj"}));
    // While a record is being edited no action is enabled, not even the two that need no product.
    f.Set(StateSection::Form, "EDIT", true);
    EXPECT_EQ(AktywneAkcjeRozliczania(f), std::vector<std::string>{});
    // An open order without components; a value of 0 is not billed.
    MigawkaRozliczenia m;
    m.JestProdukt = true;
    m.Etap = "Z";
    m.Rodzaj = "R";
    m.Cennik = 10;
    m.NowaPozycjaMozliwa = true;
    m.CennikiLinii = {10};
    ustaw(m);
    EXPECT_EQ(AktywneAkcjeRozliczania(f), (std::vector<std::string>{"actRNowyProdukt", "actRProponuj",
                                                                    "actRozliczWykonanie", "actRUsunZlecenie"}));
    // A value above 0 is the one thing changed, and it adds actRDoFaktury behind the delete
    // action.
    m.Wartosc = 5;
    ustaw(m);
    EXPECT_EQ(AktywneAkcjeRozliczania(f).back(), "actRDoFaktury");
    // A price list the register does not allow.
    m.CennikiLinii = {11};
    ustaw(m);
    EXPECT_EQ(AktywneAkcjeRozliczania(f).back(), "actRUsunZlecenie");
    EXPECT_EQ(MenuRozliczania().size(), 10u);
    EXPECT_EQ(PrzyciskiRozliczania().size(), 7u);
}

// ---------------------------------------------------------------------------

namespace {

// Puts a product and an invoice in place and runs the billing in a transaction. Invoice 50 is the
// stored one, and 51 is what the creation callback makes, so the document number in a line tells
// which path was taken.
class DoFaktury : public BazaRozliczen {
protected:
    void SetUp() override
    {
        // The base goes first because the price list module is built on its system_ and
        // parametry_.
        BazaRozliczen::SetUp();
        cenniki_ = std::make_unique<TdmCennikiSprzedazy>(*system_, parametry_, "dd.mm.yyyy");
    }
    void TearDown() override
    {
        // Released before the base tears down the system that it was built on.
        cenniki_.reset();
        BazaRozliczen::TearDown();
    }
    // The invoice 50 of the sales register current, or none.
    FakturaProduktu Faktura(bool jest, double marza = 0)
    {
        // A test may call this more than once, and a second insert of key 50 would clash. The
        // document is stored even when none is to be current, so "no invoice" means none opened,
        // not an empty table.
        if (!zapisany_)
            Dokument(50, kSprzedaz, "F", "1");
        zapisany_ = true;
        dokument_ = jest;
        Otworz(kSprzedaz, jest ? 50 : 0);
        FakturaProduktu f;
        f.JestDokument = [this] { return dokument_; };
        // Stands in for the program's own creation of a document. It must leave the new document
        // current in the module and its lines open, since the billing goes on to add the line
        // there.
        f.UtworzDokument = [this] {
            ++utworzone_;
            dokument_ = true;
            Dokument(51, kSprzedaz, "F", "2");
            modul_->SetKluczDokumentu(51);
            sprzedaz_->SpecyfikacjaFakturyOtworz(51, false);
        };
        // The margin is captured by value because the callback outlives this call's argument.
        f.Marza = [marza] { return Decimal::FromDouble(marza, 2); };
        f.StawkaVat = "A";
        f.Rok = 2026;
        f.Data = DzienRozliczen(3, 10);
        return f;
    }
    // Returns the number of the line that was added. An exception passes out through
    // RunTransaction to the caller.
    int Dopisz(const FakturaProduktu& f)
    {
        int lp = 0;
        system_->RunTransaction([&] { lp = DopiszProduktDoFaktury(*rp_, *sprzedaz_, *cenniki_, f); });
        return lp;
    }
    // Gives the text of a refusal, or nothing when the billing went through; in that case the line
    // has really been written.
    std::string Blad(const FakturaProduktu& f)
    {
        try {
            Dopisz(f);
        } catch (const std::exception& e) {
            return e.what();
        }
        return {};
    }
    // The sort by document and line makes the rows comparable as a list. DANE, which holds the
    // component lines, is cast so that it comes back as text.
    static constexpr const char* kLinie =
        "SELECT DOKUMENT, LP, CENNIK, POZYCJACENNIKA, OPIS, ILOSC, NETTO, BRUTTO, ZAKLAD, TYPVAT, "
        "CAST(DANE AS VARCHAR(500)) FROM SPECYFIKACJAFAKTURY ORDER BY DOKUMENT, LP";
    static constexpr const char* kProdukt = "SELECT FAKTURA, LP, ROZLICZONO FROM WYKONANIA_PROD_MED WHERE KLUCZ = 1001";

    std::unique_ptr<TdmCennikiSprzedazy> cenniki_;
    int utworzone_ = 0;
    bool dokument_ = false, zapisany_ = false;
};

} // namespace

TEST_F(DoFaktury, ALumpSumWithTheMarginOnTheCurrentInvoice)
{
    Produkt(1001, 107);
    Produkty(1001);
    // Fixes the value before the margin, so that a wrong amount in the line can be traced to the
    // billing and not to the product's own valuation.
    ASSERT_DOUBLE_EQ(rp_->WykonaniaProdMed.FieldByName("Wartosc").AsFloat(), 100);
    EXPECT_EQ(Dopisz(Faktura(true, 10)), 1);
    EXPECT_EQ(utworzone_, 0);
    EXPECT_EQ(Wiersze(kLinie), std::vector<std::string>{"50|1|10|107|Wizyta|1|89.43|110.00|41|A|"});
    EXPECT_EQ(Wiersze(kProdukt), std::vector<std::string>{"50|1|I"});
    // Deleting the line frees the product.
    sprzedaz_->SpecyfikacjaFakturyOtworz(50, false);
    sprzedaz_->SpecyfikacjaFakturyUsun();
    EXPECT_EQ(Wiersze(kProdukt), std::vector<std::string>{"-|-|-"});
}

// The components cost 5.00 each, so the line is 10.00 gross and 10 / 1.23 = 8.13 net. Both
// component texts go into DANE, separated by a line break.
TEST_F(DoFaktury, WithoutAnInvoiceOneIsCreatedFirst)
{
    Produkt(1001, 103);
    Skladnik(1001, "R", 202, 103, 600);
    Skladnik(1001, "R", 203, 103, 600);
    Produkty(1001);
    EXPECT_EQ(Dopisz(Faktura(false)), 1);
    EXPECT_EQ(utworzone_, 1);
    // Two components: quantity 1, the sum gross, their common unit.
    EXPECT_EQ(Wiersze(kLinie), std::vector<std::string>{"51|1|10|103|Opatrunek|1|8.13|10.00|40|A|Opatrunek ( 1 * 5,00 zł)\nOpatrunek ( 1 * 5,00 zł)"});
    EXPECT_EQ(Wiersze(kProdukt), std::vector<std::string>{"51|1|I"});
}

// For a net price list the value is put on the net side and the tax is added: 50.00 * 1.23 =
// 61.50. On a gross list the same value would be split instead.
TEST_F(DoFaktury, ANetPriceListPutsTheValueNetAndTheSinglePerformingUnit)
{
    Produkt(1001, 110);
    Produkty(1001);
    Dopisz(Faktura(true));
    EXPECT_EQ(Wiersze(kLinie), std::vector<std::string>{"50|1|11|110|Ryczałt netto|1|50.00|61.50|41|A|"});
}

TEST_F(DoFaktury, NothingIsWrittenForAProductWorthNothingOrOfAListNotAllowed)
{
    Produkt(1001, 103);  // no components: worth 0
    Produkty(1001);
    EXPECT_EQ(Blad(Faktura(false)), KomunikatyRozliczania::WartoscZero);
    EXPECT_EQ(utworzone_, 0);
    // The one document counted is invoice 50, stored by Faktura itself. Together with the counter
    // at 0 it shows that the refusal comes before a new invoice is created.
    EXPECT_EQ(Wiersze("SELECT COUNT(*) FROM DOKUMENTYKSIEGOWE"), std::vector<std::string>{"1"});
    Produkt(1002, 107);
    Produkty(1002);
    FakturaProduktu f = Faktura(true);
    // With free choice of list switched off, CennikiLinii decides. Item 107 belongs to list 10, so
    // {11} refuses it and {10} further down lets it through.
    f.DowolnyCennik = false;
    f.CennikiLinii = {11};
    EXPECT_EQ(Blad(f), KomunikatyRozliczania::CennikNiedozwolony);
    EXPECT_EQ(Wiersze(kLinie), std::vector<std::string>{});
    // A billed product is not billed twice.
    f.CennikiLinii = {10};
    Dopisz(f);
    // The same product and settings as the successful call just before, so the refusal can only
    // come from the product being billed already.
    EXPECT_EQ(Blad(f), KomunikatyRozliczania::JuzNaFakturze);
    EXPECT_EQ(Wiersze(kLinie).size(), 1u);
}
