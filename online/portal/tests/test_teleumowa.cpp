// The firm's contract items: the new item's defaults, the send's checks in
// their order with the duplicate keys per action, the item as the portal
// reads it per action, the highest number reused after a delete, and the
// items added, changed and deleted against the fake service.
#include "QelErrors.h"
#include "dTeleUmowa.h"
#include "support/TeleStanowisko.h"

using namespace qel;
using namespace qel::test;

namespace {

// Exercises the item functions in two layers: first the defaults, the JSON and the local store on
// their own, then the sends that tie them to the service. PozycjeUmowyPortalu is the state they
// share: it holds the recorded numbers and duplicate keys, which Sprawdz consults and NastepnyLp
// counts from. A send checks the item, calls the portal and records the item only on success, so
// the order of those steps is what the last test pins down. The version below has a different
// share for each kind, so a share taken from the wrong field shows up.
const WersjaUmowy kWersja = [] {
    WersjaUmowy w;
    w.Wersja = 3;
    w.ProcPrzedplata = 12.5;
    w.ProcCzat = 20;
    w.ProcInne = 7;
    w.MinCzat = 1.5;
    return w;
}();

// Starts from the real defaults for the code and then lets zmien overwrite single fields, so a
// case states only what differs. The check on zmien matters: calling an empty std::function throws
// std::bad_function_call.
PozycjaUmowy Pozycja(const std::string& kod, int lp, std::function<void(PozycjaUmowy&)> zmien = {})
{
    PozycjaUmowy p = NowaPozycjaUmowy(kod, lp, kWersja);
    if (zmien)
        zmien(p);
    return p;
}

// Visits and video visits take ProcPrzedplata (12.5), chat takes ProcCzat (20) and is the only
// kind here with a minimum (1.5), the price list item takes ProcInne (7), and CF_FRM takes no
// share.
TEST(TeleUmowa, ANewItemTakesItsDefaultsAndTheVersionsShareForItsKind)
{
    struct Przypadek {
        std::string kod;
        double procent, minimum;
        std::string opis;
    };
    for (const Przypadek& c : std::vector<Przypadek>{
             {"CF_PWT", 12.5, 0, "przedpłata za wizytę"},
             {"CF_WDK", 12.5, 0, "przedpłata za wideo konsultację"},
             {"CF_CZT", 20, 1.5, "czat pacjenta (w abonamencie)"},
             {"CF_CNN", 7, 0, "płatność wg cennika"},
             {"CF_FRM", 0, 0, "abonament miesięczny indywidualny"},
         }) {
        SCOPED_TRACE(c.kod);
        // Built from an empty item rather than by the function under test, so a field that the
        // defaults should leave alone is compared as well.
        PozycjaUmowy o;
        o.Lp = 4;
        o.Dzialanie = c.kod;
        o.WAbonamencie = "T";
        o.Rozliczenie = "J";
        o.RodzajCeny = "J";
        o.Platnik = "C";
        o.StawkaVat = "A";
        o.ProcentPortalu = c.procent;
        o.MinPortalu = c.minimum;
        o.OpisDzialania = c.opis;
        EXPECT_EQ(NowaPozycjaUmowy(c.kod, 4, kWersja), o);
    }
    EXPECT_EQ(KodyDzialanUmowy().size(), 19u);
    // The subscription flag changes the chat's text, and an unknown code gives an empty text
    // instead of an error.
    EXPECT_EQ(OpisDzialaniaUmowy("CF_CZT", "N"), "czat pacjenta (bez abonamentu)");
    EXPECT_EQ(OpisDzialaniaUmowy("XX_YYY"), "");
}

// The item's number becomes the outer key, and the action decides which identifying fields follow:
// unit and symbol for visits, symbol alone for chat, the price list fields and VAT rate for
// CF_CNN, none for CF_FRM and CF_PRT. That is why the symbol set on the CF_PRT item must not
// appear. The portal's share is not sent for any of them.
TEST(TeleUmowa, TheItemAsThePortalReadsItPerAction)
{
    const std::vector<std::pair<PozycjaUmowy, std::string>> przypadki{
        {Pozycja("CF_PWT", 1, [](PozycjaUmowy& p) { p.Z_Ident = "12"; p.Symbol = "1234567"; p.Cena = 150; }),
         R"({"1":{"dzialanie":"CF_PWT","wabonamencie":"T","z_ident":"12","symbol":"1234567","cena":150.0,"procentrabatu":0.0,"maxprocrabatu":0.0}})"},
        {Pozycja("CF_WDK", 2, [](PozycjaUmowy& p) { p.Z_Ident = "12"; p.Symbol = "1234567"; p.Cena = 99.99; }),
         R"({"2":{"dzialanie":"CF_WDK","wabonamencie":"T","z_ident":"12","symbol":"1234567","cena":99.99,"procentrabatu":0.0,"maxprocrabatu":0.0}})"},
        {Pozycja("CF_CZT", 3, [](PozycjaUmowy& p) { p.Symbol = "7654321"; p.WAbonamencie = "N"; p.Cena = 40; }),
         R"({"3":{"dzialanie":"CF_CZT","wabonamencie":"N","symbol":"7654321","cena":40.0,"procentrabatu":0.0,"maxprocrabatu":0.0}})"},
        {Pozycja("CF_CNN", 4,
                 [](PozycjaUmowy& p) {
                     p.IdCennik = "C1";
                     p.IdCena = "77";
                     p.NazwaCeny = "Konsultacja ortopedyczna";
                     p.StawkaVat = "Z";
                     p.Cena = 250;
                 }),
         R"({"4":{"dzialanie":"CF_CNN","wabonamencie":"T","id_cennik":"C1","id_cena":"77","nazwa_ceny":"Konsultacja ortopedyczna","stawka_vat":"Z","cena":250.0,"procentrabatu":0.0,"maxprocrabatu":0.0}})"},
        {Pozycja("CF_FRM", 5, [](PozycjaUmowy& p) { p.Cena = 49; p.ProcentRabatu = 10; p.MaxProcRabatu = 30; }),
         R"({"5":{"dzialanie":"CF_FRM","wabonamencie":"T","cena":49.0,"procentrabatu":10.0,"maxprocrabatu":30.0}})"},
        {Pozycja("CF_PRT", 6, [](PozycjaUmowy& p) { p.Symbol = "ignored"; p.Cena = 5; }),
         R"({"6":{"dzialanie":"CF_PRT","wabonamencie":"T","cena":5.0,"procentrabatu":0.0,"maxprocrabatu":0.0}})"},
    };
    for (const auto& [p, json] : przypadki) {
        SCOPED_TRACE(p.Dzialanie);
        // Comparing the dumped text also fixes the order of the keys and the form of the numbers,
        // such as 150.0.
        EXPECT_EQ(ZbudujPozycjeUmowy(p).dump(), json);
    }
}

// An empty string from Sprawdz means the item may be sent; otherwise it is the refusal's text. The
// store holds one visit, one chat and one price list item, and nothing is recorded between the
// cases, so each candidate meets the same three.
TEST(TeleUmowa, TheSendsChecksRefuseInTheirOrder)
{
    PozycjeUmowyPortalu pozycje;
    pozycje.Zapamietaj(Pozycja("CF_PWT", 1, [](PozycjaUmowy& p) { p.Z_Ident = "12"; p.Symbol = "1234567"; }));
    pozycje.Zapamietaj(Pozycja("CF_CZT", 2, [](PozycjaUmowy& p) { p.Symbol = "1234567"; }));
    pozycje.Zapamietaj(Pozycja("CF_CNN", 3, [](PozycjaUmowy& p) { p.IdCennik = "C1"; p.IdCena = "77"; }));
    // The cases use number 4 for a new item and number 1 for the recorded visit. An item is not a
    // duplicate of itself, so the visit passes with its key unchanged and a new price.
    ASSERT_EQ(pozycje.MaxLp(), 3);
    // The maximum discount may not exceed what the portal's share leaves to the firm. With 75 the
    // firm keeps 100 - 75 = 25, so a maximum of 30 is refused; with 70 it keeps 30, and an equal
    // maximum passes. The family case is 100 - 90 = 10 against 11.
    auto frm = [](double portal, double rabat, double max) {
        return Pozycja("CF_FRM", 4, [=](PozycjaUmowy& p) {
            p.ProcentPortalu = portal;
            p.ProcentRabatu = rabat;
            p.MaxProcRabatu = max;
        });
    };
    const std::vector<std::tuple<const char*, PozycjaUmowy, std::string>> przypadki{
        {"visit without a unit", Pozycja("CF_PWT", 4, [](PozycjaUmowy& p) { p.Symbol = "1234567"; }),
         "Brak poradni/lekarza"},
        {"the same unit, person and visit",
         Pozycja("CF_PWT", 4, [](PozycjaUmowy& p) { p.Z_Ident = "12"; p.Symbol = "1234567"; }),
         "Powtórzenie poradni i osoby"},
        {"a video visit of the same unit and person",
         Pozycja("CF_WDK", 4, [](PozycjaUmowy& p) { p.Z_Ident = "12"; p.Symbol = "1234567"; }), ""},
        {"the visit item changed in place",
         Pozycja("CF_PWT", 1, [](PozycjaUmowy& p) { p.Z_Ident = "12"; p.Symbol = "1234567"; p.Cena = 180; }), ""},
        {"chat without a doctor", Pozycja("CF_CZT", 4), "Brak lekarza"},
        {"a second chat of the doctor and flag", Pozycja("CF_CZT", 4, [](PozycjaUmowy& p) { p.Symbol = "1234567"; }),
         "Powtórzenie osoby"},
        {"a chat of the doctor outside the subscription",
         Pozycja("CF_CZT", 4, [](PozycjaUmowy& p) { p.Symbol = "1234567"; p.WAbonamencie = "N"; }), ""},
        {"price list item without a price", Pozycja("CF_CNN", 4, [](PozycjaUmowy& p) { p.IdCennik = "C1"; }),
         "Brak danych cennikowych"},
        {"the same price", Pozycja("CF_CNN", 4, [](PozycjaUmowy& p) { p.IdCennik = "C1"; p.IdCena = "77"; }),
         "Powtórzenie ceny"},
        {"a negative price", Pozycja("CF_PRT", 4, [](PozycjaUmowy& p) { p.Cena = -0.01; }), "Ujemna cena"},
        {"a negative discount", frm(70, -1, 30), "Ujemne rabaty"},
        {"the base discount above the maximum", frm(70, 31, 30), "Podstawowy rabat większy od maksymalnego"},
        {"discount 10/30 with the portal's 75", frm(75, 10, 30),
         "Maksymalny procent rabatu przekracza procent dla firmy"},
        {"discount 10/30 with the portal's 70", frm(70, 10, 30), ""},
        {"a family subscription's discount over the firm's share",
         Pozycja("CF_FRR", 4, [](PozycjaUmowy& p) { p.ProcentPortalu = 90; p.MaxProcRabatu = 11; }),
         "Maksymalny procent rabatu przekracza procent dla firmy"},
    };
    // The duplicate key differs by action: a video visit does not clash with a visit of the same
    // unit and symbol, and a chat clashes only when both symbol and subscription flag match.
    for (const auto& [nazwa, p, odmowa] : przypadki) {
        SCOPED_TRACE(nazwa);
        EXPECT_EQ(pozycje.Sprawdz(p), odmowa);
    }
}

TEST(TeleUmowa, DeletingTheHighestNumberLetsTheNextItemReuseIt)
{
    PozycjeUmowyPortalu pozycje;
    const PozycjaUmowy a = Pozycja("CF_CZT", 1, [](PozycjaUmowy& p) { p.Symbol = "1234567"; });
    const PozycjaUmowy b = Pozycja("CF_CZT", 2, [](PozycjaUmowy& p) { p.Symbol = "7654321"; });
    pozycje.Zapamietaj(a);
    pozycje.Zapamietaj(b);
    // The next number is the highest recorded one plus one, here 2 + 1.
    EXPECT_EQ(pozycje.NastepnyLp(), 3);
    pozycje.Zapomnij(b);
    EXPECT_EQ(pozycje.NastepnyLp(), 2);
    // Its key went with it: the same doctor may be added again.
    EXPECT_EQ(pozycje.Sprawdz(Pozycja("CF_CZT", 2, [](PozycjaUmowy& p) { p.Symbol = "7654321"; })), "");
    // Deleting a lower number keeps the highest.
    pozycje.Zapamietaj(b);
    // The gap left at 1 is not filled: item 2 is still recorded, so the next number stays 3.
    pozycje.Zapomnij(a);
    EXPECT_EQ(pozycje.NastepnyLp(), 3);
    pozycje.Wyczysc();
    EXPECT_EQ(pozycje.NastepnyLp(), 1);
}

// The outer JSON keys become the version and item numbers, and numbers are accepted both as text
// and as real numbers. The second version lacks an end date and some shares, which must not stop
// the reading.
TEST(TeleUmowa, VersionsAndItemsAreReadInTheOrderReceivedWithTheirKeys)
{
    const std::vector<WersjaUmowy> w = CzytajWersjeUmow(TeleJson::parse(R"({
        "1":{"opis":"Pierwsza","data_pocz":"2026-01-01","data_kon":"2026-06-30","procentportalu":"10",
             "proc_czat":"15","proc_przedplata":"8","proc_inne":"5","min_czat":"1","dnibezabonamentu":"14"},
        "2":{"opis":"Druga","data_pocz":"2026-07-01","proc_czat":20,"proc_przedplata":12.5,"proc_inne":7,
             "min_czat":1.5}})"));
    ASSERT_EQ(w.size(), 2u);
    WersjaUmowy pierwsza;
    pierwsza.Wersja = 1;
    pierwsza.Opis = "Pierwsza";
    pierwsza.DataPocz = "2026-01-01";
    pierwsza.DataKon = "2026-06-30";
    pierwsza.ProcentPortalu = 10;
    pierwsza.ProcCzat = 15;
    pierwsza.ProcPrzedplata = 8;
    pierwsza.ProcInne = 5;
    pierwsza.MinCzat = 1;
    pierwsza.DniBezAbonamentu = 14;
    EXPECT_EQ(w[0], pierwsza);
    EXPECT_EQ(w[1].Wersja, 2);
    // The last version received supplies the share: 20 from the second, not 15 from the first.
    EXPECT_EQ(NowaPozycjaUmowy("CF_CZT", 1, w.back()).ProcentPortalu, 20);

    PozycjeUmowyPortalu pozycje;
    // This item must be gone after the reading, which replaces the store's contents. Were number 9
    // kept, the next number below would be 10 instead of 5.
    pozycje.Zapamietaj(Pozycja("CF_PRT", 9));
    const std::vector<PozycjaUmowy> p = CzytajPozycjeUmowy(TeleJson::parse(R"({
        "1":{"dzialanie":"CF_CZT","wabonamencie":"N","symbol":"1234567","cena":"30","procentportalu":"20"},
        "4":{"dzialanie":"CF_CNN","id_cennik":"C1","id_cena":"77","nazwa_ceny":"Konsultacja","stawka_vat":"Z",
             "cena":250}})"),
                                                            pozycje);
    ASSERT_EQ(p.size(), 2u);
    PozycjaUmowy czat;
    // Fields absent from the JSON keep their empty values and are not filled with a new item's
    // defaults. Only the description is added, worked out from the action and the flag.
    czat.Lp = 1;
    czat.Dzialanie = "CF_CZT";
    czat.WAbonamencie = "N";
    czat.Symbol = "1234567";
    czat.Cena = 30;
    czat.ProcentPortalu = 20;
    czat.OpisDzialania = "czat pacjenta (bez abonamentu)";
    EXPECT_EQ(p[0], czat);
    EXPECT_EQ(p[1].OpisDzialania, "płatność wg cennika");
    EXPECT_EQ(pozycje.NastepnyLp(), 5);
    // Reading also records the duplicate keys, so the price received as item 4 is refused for a
    // new one. The chat below passes because its default flag is T, while the recorded chat of
    // that symbol has N.
    EXPECT_EQ(pozycje.Sprawdz(Pozycja("CF_CNN", 5, [](PozycjaUmowy& x) { x.IdCennik = "C1"; x.IdCena = "77"; })),
              "Powtórzenie ceny");
    EXPECT_EQ(pozycje.Sprawdz(Pozycja("CF_CZT", 5, [](PozycjaUmowy& x) { x.Symbol = "1234567"; })), "");
    EXPECT_THROW(CzytajPozycjeUmowy(TeleJson::parse(R"({"1":{"dzialanie":"CF_PRT","cena":"dużo"}})"), pozycje),
                 Error);
}

// A separate fixture name is needed because the TeleUmowa suite above uses plain TEST, which
// googletest will not mix with TEST_F.
class TeleUmowaPortal : public TeleStanowisko {};

TEST_F(TeleUmowaPortal, ItemsAreAddedChangedAndDeletedAndAFailureRecordsNothing)
{
    fake_.SprawdzajPozycjeUmowy();
    TdmTeleClient& k = Zalogowany();
    PozycjeUmowyPortalu pozycje;
    PozycjaUmowy p = Pozycja("CF_CZT", pozycje.NastepnyLp(), [](PozycjaUmowy& p) { p.Symbol = "1234567"; p.Cena = 30; });
    // The flag chooses the call: true adds through DopiszPozycjeUmowy, false updates through
    // AktualizujPozycjeUmowy. The 3 is the contract version and the 2 the branch.
    PrzekazPozycjeUmowy(k, pozycje, 3, p, true, 2);
    EXPECT_EQ(fake_.Ostatnie("DopiszPozycjeUmowy"),
              FakeJson({{"sesja", k.Sesja}, {"kluczsesji", k.KluczSesji}, {"filia", "2"}, {"wersjaumowy", "3"},
                        {"pozycje_umowy", FakeJson::parse(R"({"1":{"dzialanie":"CF_CZT","wabonamencie":"T",
                          "symbol":"1234567","cena":30.0,"procentrabatu":0.0,"maxprocrabatu":0.0}})")}}));
    // The number stays 1, so the update passes the duplicate check against its own recorded key.
    p.Cena = 35;
    PrzekazPozycjeUmowy(k, pozycje, 3, p, false, 2);
    EXPECT_EQ(fake_.Ostatnie("AktualizujPozycjeUmowy")["pozycje_umowy"]["1"]["cena"], 35.0);

    // A refusal by the checks sends nothing; a refusal by the portal records nothing.
    const std::size_t przed = fake_.Wywolania().size();
    // Gets number 2 because the first item was recorded, and repeats that item's symbol and flag.
    PozycjaUmowy druga = Pozycja("CF_CZT", pozycje.NastepnyLp(), [](PozycjaUmowy& p) { p.Symbol = "1234567"; });
    EXPECT_THROW(
        {
            try {
                PrzekazPozycjeUmowy(k, pozycje, 3, druga, true, 2);
            } catch (const Error& e) {
                EXPECT_EQ(std::string(e.what()), "Powtórzenie osoby");
                // Rethrown so that EXPECT_THROW still sees the error after its text has been
                // compared.
                throw;
            }
        },
        Error);
    EXPECT_EQ(fake_.Wywolania().size(), przed);
    // With another symbol the item passes the local checks, so this time the refusal comes from
    // the portal.
    druga.Symbol = "7654321";
    fake_.Odmowa("DopiszPozycjeUmowy", "Brak osoby w portalu");
    try {
        PrzekazPozycjeUmowy(k, pozycje, 3, druga, true, 2);
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Brak osoby w portalu");
    }
    // Still 2, since the refused item was not recorded. The same item can therefore be sent again
    // unchanged below; the refusal set on the fake answers one call only.
    EXPECT_EQ(pozycje.NastepnyLp(), 2);
    PrzekazPozycjeUmowy(k, pozycje, 3, druga, true, 2);
    EXPECT_EQ(pozycje.NastepnyLp(), 3);

    // Deleting the highest item: the portal first, then its number is free.
    fake_.Odmowa("UsunPozycjeUmowy", "Pozycja rozliczona");
    // A refused delete must leave the number and key in place, or the next new item would take a
    // number the portal still holds.
    EXPECT_THROW(UsunPozycjeUmowyPortalu(k, pozycje, 3, druga, 2), Error);
    EXPECT_EQ(pozycje.NastepnyLp(), 3);
    UsunPozycjeUmowyPortalu(k, pozycje, 3, druga, 2);
    // A delete sends the bare item number as text, where adding and updating send an object keyed
    // by it.
    EXPECT_EQ(fake_.Ostatnie("UsunPozycjeUmowy"),
              FakeJson({{"sesja", k.Sesja}, {"kluczsesji", k.KluczSesji}, {"filia", "2"}, {"wersjaumowy", "3"},
                        {"pozycje_umowy", "2"}}));
    EXPECT_EQ(pozycje.NastepnyLp(), 2);
    EXPECT_TRUE(fake_.Naruszenia().empty()) << FakeJson(fake_.Naruszenia()).dump();
}

} // namespace
