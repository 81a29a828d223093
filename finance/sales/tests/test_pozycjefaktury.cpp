// The invoice form's lines without the window: the price-list
// dictionaries of a register (pseudo lists first by sub-kind, only the
// allowed lists, the warehouses and the warehouse's list), the price
// list's data of a line and the look-up its pick opens, what each filler
// writes into a line, the line an external module asks for, and the line
// actions' states.
#include "OpisyDefinicji.h"
#include "QelCodePages.h"
#include "PozycjeFaktury.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <sstream>
#include <string>
#include <vector>

using namespace qel;

namespace {

// The parse result is dereferenced unchecked, so only well-formed decimal literals may be passed.
Decimal D(const char* t) { return *Decimal::Parse(t); }

// A register allowing the lists given, of that sub-kind.
struct Rejestr {
    // Callers pass just the permission entries, one "key=T" or "key=N" per CRLF-ended line,
    // because the section header is put in front here. A list whose key is missing from the text
    // counts as not allowed, just like one marked N.
    explicit Rejestr(const std::string& podRodzaj, const std::string& dozwolone, const std::string& typ = "F")
    {
        opis.PodRodzaj = podRodzaj;
        opis.Typ = typ;
        opis.Dane = TQelParamList("[Cenniki]\r\n" + dozwolone);
    }
    TOpisDefDokksiegowego opis;
};

// The price lists by name, as the price-list module orders them.
const std::vector<CennikSprzedazy> kCenniki = {
    {7, "Apteka A", "M", "N", 30},  {3, "Apteka B", "M", "N", 30}, {5, "Magazyn", "M", "B", 40},
    {2, "Medyczne", "D", "N", 0},   {4, "Procedury", "P", "N", 50}, {1, "Usługi", "O", "N", 0},
    {6, "Zabiegi", "U", "N", 0},
};

// Flattens the fields into one string in the order the filler produced them. The comparisons
// therefore check the order, a field written twice and a field left out, as well as the values. A
// null prints as "<null>" so that it can't be mistaken for an empty text or for an absent field.
std::string Tekst(const PolaLinii& p)
{
    std::ostringstream o;
    for (const auto& [pole, w] : p)
        o << pole << "=" << (w.IsNull() ? std::string("<null>") : w.AsString()) << ";";
    return o.str();
}

// Within the allowed lists the order is that of kCenniki, by name and not by key: 2, 1, 6. The
// basic kinds are D and O, so the last case loses list 6, which is of kind U, even though the
// register allows it.
TEST(SlownikCennikow, PseudoListsComeFirstBySubKindThenTheAllowedLists)
{
    struct Przypadek {
        const char* podRodzaj;
        bool tylkoPodstawowe;
        std::vector<std::string> linie;
    };
    const Przypadek przypadki[] = {
        {"", false, {"2=Medyczne", "1=Usługi", "6=Zabiegi"}},
        {"ZAL", false, {"-1=Przedpłata", "2=Medyczne", "1=Usługi", "6=Zabiegi"}},
        {"IMP", false,
         {"-10=Stat.k-ty transportu", "-12=Inne k-ty transportu", "-11=Cło", "2=Medyczne", "1=Usługi", "6=Zabiegi"}},
        {"WNT", false, {"-10=Stat.k-ty transportu", "-12=Inne k-ty transportu", "2=Medyczne", "1=Usługi", "6=Zabiegi"}},
        // Only the basic kinds, and no pseudo list.
        {"IMP", true, {"2=Medyczne", "1=Usługi"}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(std::string(p.podRodzaj) + (p.tylkoPodstawowe ? " basic" : ""));
        // The permissions are the same in every case, so a difference in the result can come only
        // from the sub-kind or the flag. List 4 is refused outright, while 3, 5 and 7 are not
        // mentioned; both ways keep a list out.
        const Rejestr r(p.podRodzaj, "1=T\r\n2=T\r\n6=T\r\n4=N\r\n");
        EXPECT_EQ(SlownikCennikowRejestru(&r.opis, kCenniki, p.tylkoPodstawowe), p.linie);
    }
    // Without a register nothing is offered, rather than every list.
    EXPECT_EQ(SlownikCennikowRejestru(nullptr, kCenniki, false), std::vector<std::string>{});
}

// JedynyCennik works on the finished dictionary and reads the key back from its "key=name" entry.
// It gives a value for exactly one entry; none or several give nullopt, so the user still has to
// choose.
TEST(SlownikCennikow, OneAllowedListIsPreselected)
{
    const Rejestr r("", "6=T\r\n");
    const std::vector<std::string> s = SlownikCennikowRejestru(&r.opis, kCenniki, false);
    EXPECT_EQ(s, std::vector<std::string>{"6=Zabiegi"});
    EXPECT_EQ(JedynyCennik(s), std::optional<std::int64_t>(6));
    EXPECT_EQ(JedynyCennik({"6=Zabiegi", "1=Usługi"}), std::nullopt);
    EXPECT_EQ(JedynyCennik({}), std::nullopt);
    // A prepayment register's pseudo list makes two.
    const Rejestr z("ZAL", "6=T\r\n");
    // The dictionary here holds "-1=Przedpłata" and "6=Zabiegi", so the single allowed list is not
    // preselected.
    EXPECT_EQ(JedynyCennik(SlownikCennikowRejestru(&z.opis, kCenniki, false)), std::nullopt);
}

TEST(SlownikCennikow, BasicListsWarehousesAndTheWarehousesList)
{
    // List 1 is of kind O, which is basic. Lists 6 and 4 below are of kinds U and P, so allowing
    // them does not count.
    const Rejestr zUslugami("", "1=T\r\n");
    const Rejestr bezPodstawowych("", "6=T\r\n4=T\r\n");
    EXPECT_TRUE(SaCennikiPodstawoweRejestru(&zUslugami.opis, kCenniki));
    EXPECT_FALSE(SaCennikiPodstawoweRejestru(&bezPodstawowych.opis, kCenniki));
    EXPECT_FALSE(SaCennikiPodstawoweRejestru(nullptr, kCenniki));

    const Rejestr apteki("", "7=T\r\n3=T\r\n5=T\r\n");
    // The dictionary has one entry per allowed warehouse list, not per warehouse. Lists 7 and 3
    // both belong to warehouse 30 and give "30=Apteka" twice; removing duplicates would break this
    // expectation.
    EXPECT_EQ(SlownikMagazynowRejestru(&apteki.opis, kCenniki,
                                       [](std::int64_t z) { return z == 30 ? "Apteka" : "Magazyn główny"; }),
              (std::vector<std::string>{"30=Apteka", "30=Apteka", "40=Magazyn główny"}));
    // Two lists of one warehouse: the first by name.
    EXPECT_EQ(CennikDlaMagazynuRejestru(&apteki.opis, kCenniki, 30), 7);
    EXPECT_EQ(CennikDlaMagazynuRejestru(&apteki.opis, kCenniki, 40), 5);
    // Zero means that no allowed list belongs to the warehouse; a missing register gives the same.
    EXPECT_EQ(CennikDlaMagazynuRejestru(&apteki.opis, kCenniki, 99), 0);
    // Not allowed: not offered.
    const Rejestr tylkoB("", "3=T\r\n");
    // List 7 comes first by name for warehouse 30, but this register does not allow it, so the
    // search goes on to list 3.
    EXPECT_EQ(CennikDlaMagazynuRejestru(&tylkoB.opis, kCenniki, 30), 3);
    EXPECT_EQ(CennikDlaMagazynuRejestru(nullptr, kCenniki, 30), 0);
}

// The dictionary may hold the rate letter as written here or in its DOS 852 form. The key returned
// has to match the entry found, or it would not select anything in that dictionary. With neither
// form present the plain letter comes back.
TEST(StawkaImportu, TheKeyAsTheDictionaryHoldsIt)
{
    const std::string dos = TranslateDOS852("Ż", true, true);
    // If the translation left the letter unchanged, the second expectation below would only repeat
    // the first.
    ASSERT_NE(dos, "Ż");
    EXPECT_EQ(StawkaImportu({"A", "Ż", "Z"}), "Ż");
    EXPECT_EQ(StawkaImportu({"A", dos, "Z"}), dos);
    EXPECT_EQ(StawkaImportu({"A", "Z"}), "Ż");
}

// The material type is filled only for lists of kind M. The unit's own type wins (W for unit 40);
// otherwise unit kind P gives L and G gives M. List 4 shares unit 50 with list 8 but is of kind P,
// so its type stays empty. The last flag is set for list 5, marked B and asked for a "Z" register;
// list 4, marked N, is asked for the same type and leaves it false.
TEST(DaneCennika, TheListsUnitKindAndMaterialType)
{
    // Stands in for the unit look-up: name, kind and material type by key, nullopt for an unknown
    // unit.
    auto zaklady = [](std::int64_t z) -> std::optional<ZakladCennika> {
        switch (z) {
        case 30: return ZakladCennika{"Apteka", "P", ""};
        case 40: return ZakladCennika{"Magazyn", "G", "W"};
        case 50: return ZakladCennika{"Gabinet zabiegowy", "G", ""};
        default: return std::nullopt;
        }
    };
    const std::vector<CennikSprzedazy> cenniki = {
        {3, "Apteka", "M", "N", 30}, {5, "Magazyn", "M", "B", 40}, {8, "Gabinet", "M", "N", 50},
        {4, "Procedury", "P", "N", 50}, {2, "Medyczne", "D", "N", 0}};
    EXPECT_EQ(DaneCennikaLinii(3, cenniki, zaklady, "F"), (DaneCennika{3, 30, "Apteka", "M", "N", "L", false, false}));
    EXPECT_EQ(DaneCennikaLinii(5, cenniki, zaklady, "Z"), (DaneCennika{5, 40, "Magazyn", "M", "B", "W", false, true}));
    EXPECT_EQ(DaneCennikaLinii(8, cenniki, zaklady, "F"),
              (DaneCennika{8, 50, "Gabinet zabiegowy", "M", "N", "M", false, false}));
    EXPECT_EQ(DaneCennikaLinii(4, cenniki, zaklady, "Z"),
              (DaneCennika{4, 50, "Gabinet zabiegowy", "P", "N", "", false, false}));
    EXPECT_EQ(DaneCennikaLinii(2, cenniki, zaklady, "F"), (DaneCennika{2, 0, "", "D", "N", "", true, false}));
    // A pseudo list or an unknown one: only its key.
    EXPECT_EQ(DaneCennikaLinii(-10, cenniki, zaklady, "F"), (DaneCennika{-10, 0, "", "", "N", "", false, false}));
    EXPECT_EQ(DaneCennikaLinii(99, cenniki, zaklady, "F"), (DaneCennika{99, 0, "", "", "N", "", false, false}));

    // The look-up depends on the list's kind and the register's type together: the same procedure
    // list opens procedures on "F" but prices on "Z", and a warehouse list opens the sale or the
    // purchase stock.
    DaneCennika procedury = DaneCennikaLinii(4, cenniki, zaklady, "F");
    EXPECT_EQ(WyborPozycjiCennika("F", procedury), WyborPozycji::Procedura);
    EXPECT_EQ(WyborPozycjiCennika("Z", procedury), WyborPozycji::Cena);
    const DaneCennika apteka = DaneCennikaLinii(3, cenniki, zaklady, "F");
    EXPECT_EQ(WyborPozycjiCennika("F", apteka), WyborPozycji::StanSprzedazy);
    EXPECT_EQ(WyborPozycjiCennika("Z", apteka), WyborPozycji::StanZakupu);
    // A procedure list without a performing unit falls back to the prices, even on "F".
    procedury.Zaklad = 0;
    EXPECT_EQ(WyborPozycjiCennika("F", procedury), WyborPozycji::Cena);
}

// A sale line with the default rate "A" and no list set. A test that cares whether the item's list
// differs from the line's must set Cennik itself.
LiniaDoWypelnienia Sprzedaz(const char* bonifikata = "0", const char* marza = "0")
{
    LiniaDoWypelnienia l;
    l.Sprzedaz = l.TypF = true;
    l.DomyslnaStawka = "A";
    l.Bonifikata = D(bonifikata);
    l.Marza = D(marza);
    return l;
}

// CENNIK is written only when the item's list differs from the line's, and ZAKLAD only when
// exactly one unit performs the item. With units 12 and 13 the choice is left open, so the second
// result has no ZAKLAD.
TEST(PozycjaZCeny, ThePriceListsItemFillsTheLine)
{
    CenaDoLinii c;
    c.Cennik = 6;
    c.Klucz = 61;
    c.Nazwa = "Porada";
    c.Sww = "86.21";
    c.Vat = "Z";
    c.Jm = "szt";
    c.BiezacaCena = D("123.4567");
    c.Jednostki = {12};
    LiniaDoWypelnienia l = Sprzedaz("12.5");
    l.Cennik = 6;
    // 123.4567 × 0.875 = 108.0246125, rounded to 5 places.
    EXPECT_EQ(Tekst(PozycjaZCeny(c, l)),
              "POZYCJACENNIKA=61;ILOSC=0;OPIS=Porada;SWW=86.21;TYPVAT=Z;DLAURZEDU=FP;JM=szt;ZAKLAD=12;CENA=108.02461;");
    // Another list, two performing units, no rate, marked "O", split
    // payment, on a purchase register.
    c.Jednostki = {12, 13};
    // An empty rate makes the filler take the line's DomyslnaStawka: TYPVAT turns from Z to A.
    c.Vat = "";
    c.DlaUrzedu = "O";
    c.FraSplitPayment = "T";
    // The item is still of list 6, so the line has to be moved there and CENNIK=6 comes first.
    l.Cennik = 1;
    l.Sprzedaz = false;
    l.Bonifikata = D("0");
    EXPECT_EQ(Tekst(PozycjaZCeny(c, l)), "CENNIK=6;POZYCJACENNIKA=61;ILOSC=0;OPIS=Porada;SWW=86.21;TYPVAT=A;"
                                         "DLAURZEDU=ZO;JM=szt;CENA=123.45670;FRASPLITPAYMENT=T;");
}

// The item's name is held back only when the line has both a description and a nonzero
// ERozliczenie. The second case lacks the text and the third the settlement, so both still get
// OPIS.
TEST(PozycjaZCeny, AnEPaymentLineKeepsItsDescription)
{
    CenaDoLinii c;
    c.Cennik = 6;
    c.Klucz = 61;
    c.Nazwa = "Porada";
    c.BiezacaCena = D("10");
    struct Przypadek {
        const char* opis;
        std::int64_t erozliczenie;
        bool nazwaCeny;
    };
    for (const Przypadek& p : {Przypadek{"Wizyta opłacona w portalu", 5, false}, Przypadek{"", 5, true},
                               Przypadek{"Opis", 0, true}}) {
        SCOPED_TRACE(p.opis);
        LiniaDoWypelnienia l = Sprzedaz();
        l.Cennik = 6;
        l.Opis = p.opis;
        l.ERozliczenie = p.erozliczenie;
        const PolaLinii pola = PozycjaZCeny(c, l);
        // Looks for the field itself, not its value: an OPIS written with any text would replace
        // the one being kept.
        const bool opis = std::any_of(pola.begin(), pola.end(), [](const auto& x) { return x.first == "OPIS"; });
        EXPECT_EQ(opis, p.nazwaCeny);
    }
}

TEST(PozycjaZProcedury, TheMarginAndTheDiscount)
{
    struct Przypadek {
        const char* cena;
        const char* marza;
        const char* bonifikata;
        const char* wynik;
    };
    const Przypadek przypadki[] = {
        // × 1.125 = 11.11111111125, rounded to 4 places: 11.1111.
        {"9.87654321", "12.5", "0", "11.11110"},
        // No margin: the price unrounded before the discount.
        {"9.87654321", "0", "0", "9.87654"},
        {"9.87654321", "0", "10", "8.88889"},
        // Both: 11.1111 × 0.9 = 9.99999.
        {"9.87654321", "12.5", "10", "9.99999"},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(std::string(p.cena) + " " + p.marza + " " + p.bonifikata);
        EXPECT_EQ(CenaProcedury(D(p.cena), D(p.marza), D(p.bonifikata)).ToString(), p.wynik);
    }
    // The procedure carries only key, name and price, so TYPVAT=Z and SWW=86 come from the filler,
    // and the line's default rate "A" is not used. The price is 60 × 1.125 = 67.5. POZYCJACENNIKA
    // is written as null, which clears a price item chosen earlier.
    ProceduraDoLinii pr{44, "EKG", D("60")};
    EXPECT_EQ(Tekst(PozycjaZProcedury(pr, Sprzedaz("0", "12.5"))),
              "POZYCJACENNIKA=<null>;PROCEDURA=44;OPIS=EKG;TYPVAT=Z;SWW=86;CENA=67.50000;");
}

// The key decides what the line points at: WMAGAZYNIE takes the lot's Klucz, while PRODUKT takes
// Produkt for a prepayment and Klucz for a product card. An empty producer also drops the comma
// from OPIS.
TEST(PozycjaZTowaru, ALotOrAProductWithItsPrice)
{
    TowarDoLinii t;
    t.Klucz = 900;
    t.Produkt = 90;
    t.NazwaHandlowa = "Ketonal";
    t.Producent = "Sandoz";
    t.Sww = "21.20";
    t.Vat = "";
    t.Jm = "op";
    t.JmEwid = "tabl";
    t.IloscWOpak = D("20");
    t.CenaOpak = D("10.00");
    // A sale: the pack price raised by 20 % and less 10 %: 10.8.
    EXPECT_EQ(Tekst(PozycjaZeStanu(t, "", Sprzedaz("10", "20"))),
              "WMAGAZYNIE=900;ZDJETOZESTANU=T;ILOSC_W_OPAK=20;ILOSC=0;OPIS=Ketonal, Sandoz;SWW=21.20;TYPVAT=A;"
              "JM=op;JM_EWID=tabl;CENA=10.80000;");
    // A prepayment register takes only the product.
    t.Producent = "";
    // A pack size of zero is written as 1, so the line never carries a zero ILOSC_W_OPAK.
    t.IloscWOpak = D("0");
    EXPECT_EQ(Tekst(PozycjaZeStanu(t, "ZAL", Sprzedaz())),
              "PRODUKT=90;ZDJETOZESTANU=N;ILOSC_W_OPAK=1;ILOSC=0;OPIS=Ketonal;SWW=21.20;TYPVAT=A;JM=op;JM_EWID=tabl;"
              "CENA=10.00000;");
    // A product card's product on a purchase: its own key, the pack price.
    LiniaDoWypelnienia zakup;
    // The product's own rate C set below wins over this default; the default B would serve only a
    // product without a rate.
    zakup.DomyslnaStawka = "B";
    t.Vat = "C";
    // With no pack price the CENA field is left out altogether, not written as zero.
    t.CenaOpak = std::nullopt;
    EXPECT_EQ(Tekst(PozycjaZTowaru(t, "T", true, zakup)),
              "PRODUKT=900;ZDJETOZESTANU=T;ILOSC_W_OPAK=1;ILOSC=0;OPIS=Ketonal;SWW=21.20;TYPVAT=C;JM=op;JM_EWID=tabl;");
    // PozycjaZTowaru passes the price on as given, 7.25, while PozycjaZeStanu above writes it with
    // 5 places.
    t.CenaOpak = D("7.25");
    EXPECT_EQ(Tekst(PozycjaZTowaru(t, "N", false, zakup)),
              "WMAGAZYNIE=900;ZDJETOZESTANU=N;ILOSC_W_OPAK=1;ILOSC=0;OPIS=Ketonal;SWW=21.20;TYPVAT=C;JM=op;JM_EWID=tabl;"
              "CENA=7.25;");
}

// The values are recognised by position and by type, hence the explicit std::int64_t. Quantity and
// price are integers scaled by 100000 (150000 is 1.5, 1234567 is 12.34567), the discount by 100
// (250 is 2.50). The two texts at positions 3 and 9 are joined by a space into OPIS.
std::vector<WartoscModulu> Wartosci()
{
    return {std::int64_t{6},      std::int64_t{61},    std::int64_t{12},      std::string("Porada"),
            std::string("Z"),     std::string("86.21"), std::string("szt"),    std::int64_t{150000},
            std::int64_t{1234567}, std::string("lekarska"), std::string("P"), true,
            std::int64_t{101},    std::int64_t{0},     std::int64_t{103},     std::int64_t{250}};
}

// The zero at position 13 is the second classification, so KLASYFIKACJA2 is missing between 101
// and 103. VATTYP is expected twice, before the price item and again after it.
TEST(LiniaZModulu, TheSixteenValuesMakeTheLine)
{
    const auto l = LiniaZModulu(Wartosci(), "A");
    ASSERT_TRUE(l);
    EXPECT_TRUE(l->Dekretuj);
    EXPECT_EQ(Tekst(l->Pola), "ZAKLAD=12;VATTYP=P;CENNIK=6;POZYCJACENNIKA=61;SWW=86.21;JM=szt;VATTYP=P;"
                              "KLASYFIKACJA1=101;KLASYFIKACJA3=103;TYPVAT=Z;OPIS=Porada lekarska;ILOSC=1.50000;"
                              "CENA=12.34567;BONIFIKATA=2.50;");
}

TEST(LiniaZModulu, WhatIsNotGivenIsLeftToTheLine)
{
    std::vector<WartoscModulu> w = Wartosci();
    // Item 61 stays in the values, yet neither CENNIK nor POZYCJACENNIKA is written.
    w[0] = std::int64_t{0};    // a price item without its list: ignored
    w[2] = std::int64_t{0};
    w[4] = std::string();      // the default rate
    w[5] = w[6] = w[10] = std::string();
    w[11] = false;
    // A negative classification key is dropped just like the zero already at position 13.
    w[12] = w[14] = std::int64_t{-1};
    // A zero discount leaves out BONIFIKATA instead of writing 0.00.
    w[15] = std::int64_t{0};
    const auto l = LiniaZModulu(w, "A");
    ASSERT_TRUE(l);
    EXPECT_FALSE(l->Dekretuj);
    EXPECT_EQ(Tekst(l->Pola), "TYPVAT=A;OPIS=Porada lekarska;ILOSC=1.50000;CENA=12.34567;");
}

// Refusal is an empty result for the whole line, not a line with gaps. The positions tried cover
// each type in use: integers at 0 and 7, a text at 3 and the bool at 11.
TEST(LiniaZModulu, TooFewValuesOrOneOfAnotherKindAreRefused)
{
    std::vector<WartoscModulu> krotkie = Wartosci();
    krotkie.pop_back();
    EXPECT_FALSE(LiniaZModulu(krotkie, "A"));
    for (std::size_t i : {std::size_t{0}, std::size_t{3}, std::size_t{7}, std::size_t{11}}) {
        SCOPED_TRACE(i);
        std::vector<WartoscModulu> w = Wartosci();
        // The replacement is a plausible "1" or 1, so only its type can cause the refusal; nothing
        // is converted, not even "1" for the bool.
        if (std::holds_alternative<std::string>(w[i]))
            w[i] = std::int64_t{1};
        else
            w[i] = std::string("1");
        EXPECT_FALSE(LiniaZModulu(w, "A"));
    }
}

// Names are separated by blanks, and an empty text sets no flag. The two sections are separate:
// EDIT in the form means a line being edited, while EDIT for the user is a right, so a case may
// need both.
FormStateFlags Stany(const std::string& forma, const std::string& uzytkownik)
{
    FormStateFlags f;
    std::istringstream a(forma), b(uzytkownik);
    for (std::string n; a >> n;)
        f.Set(StateSection::Form, n, true);
    for (std::string n; b >> n;)
        f.Set(StateSection::User, n, true);
    return f;
}

// Keeps the order of AkcjeSpecyfikacjiFaktur, so the expected lists must follow it too.
// Controlling actions, which only steer fields, are included.
std::vector<std::string> Aktywne(const FormStateFlags& f)
{
    std::vector<std::string> w;
    for (const AkcjaSzablonuFaktur& a : AkcjeSpecyfikacjiFaktur())
        if (QelActionActive(StanyAkcjiFaktur(a), f))
            w.emplace_back(a.Nazwa);
    return w;
}

// Whole lists are compared, so an action that becomes active unexpectedly fails the case as well
// as one that is missing. Copying switches everything off even with full rights, while cancelling
// an edit stays possible without any.
TEST(AkcjeSpecyfikacji, ExactlyTheseLineActionsAreActive)
{
    struct Przypadek {
        const char* opis;
        const char* forma;
        const char* uzytkownik;
        std::vector<std::string> aktywne;
    };
    const Przypadek przypadki[] = {
        {"a document without lines", "JESTDOKUMENT", "EDIT DODEDIT", {"actSpcNowa"}},
        {"a stored line",
         "JESTDOKUMENT JESTSPECYFIKACJA UZGADNIANIEOBROTOW",
         "EDIT DODEDIT",
         {"actSpcNowa", "actSpcUsun", "actPrzenumerowanieSpecyfikacji", "actUzgodnienieSpecyfikacji",
          "actEdycjaSpecyfikacjiDostepna", "actEdycjaTypuCenyDostepna", "actStawkaVatDostepna"}},
        {"a new line after a saved one",
         "JESTDOKUMENT JESTSPECYFIKACJA EDIT EDYCJAZEWNETRZNA NOWASPECYFIKACJA JESTOSTATNICENNIK CENYDOSTEPNE",
         "EDIT DODEDIT",
         {"actSpcZapisz", "actSpcAnuluj", "actPoprzedniaCena", "actEdycjaSpecyfikacjiDostepna",
          "actEdycjaCennikaDostepna", "actEdycjaTypuCenyDostepna", "actEdycjaLpOrygDostepna", "actStawkaVatDostepna"}},
        {"a line of a price item on a sale",
         "JESTDOKUMENT JESTSPECYFIKACJA EDIT EDYCJAZEWNETRZNA SAWARTOSCI JESTCENNIK BLOKADASTAWKI",
         "EDIT DODEDIT",
         {"actSpcZapisz", "actSpcAnuluj", "actEdycjaSpecyfikacjiDostepna"}},
        {"the original's line of a correction",
         "JESTDOKUMENT JESTSPECYFIKACJA POZYCJAORYGINALU",
         "EDIT DODEDIT",
         {"actSpcNowa", "actSpcUsun", "actPrzenumerowanieSpecyfikacji", "actEdycjaTypuCenyDostepna",
          "actStawkaVatDostepna"}},
        {"a copy running", "JESTDOKUMENT JESTSPECYFIKACJA KOPIOWANIE", "EDIT DODEDIT", {}},
        {"no rights", "JESTDOKUMENT JESTSPECYFIKACJA EDYCJAZEWNETRZNA", "", {"actSpcAnuluj"}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        EXPECT_EQ(Aktywne(Stany(p.forma, p.uzytkownik)), p.aktywne);
    }
    std::vector<std::string> teksty;
    // Controlling actions are skipped, which leaves the seven captions below.
    for (const AkcjaSzablonuFaktur& a : AkcjeSpecyfikacjiFaktur())
        if (!a.Sterujaca)
            teksty.emplace_back(a.Tekst);
    EXPECT_EQ(teksty, (std::vector<std::string>{"n&Owa pozycja specyfikacji", "&Zapisz zmiany specyfikacji",
                                                "&Anuluj zmiany specyfikacji", "Usuń pozycję specyfikacji",
                                                "Przenumerowanie pozycji specyfikacji",
                                                "Uzgodnienie sum nagłówka ze specyfikacją", "Poprzednia cena"}));
}

} // namespace
