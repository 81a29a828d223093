// What the medical-device orders form decides from the rows: the states and
// the actions they enable, the pages and controls of an order kind, the
// outcome messages of the exchanges, the entitlements an order may name, the
// device look-up's statement, and the viewers' readings of a stored request,
// a fetched PDF and a verification.
#include "ZasadyWyrobowMed.h"

#include "QelActionStates.h"
#include "QelEncoding.h"
#include "QelErrors.h"
#include "QelZip.h"
#include "support/ZipArchives.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace qel;

namespace {

// The actions enabled for the rows with both right levels granted.
std::set<std::string> Wlaczone(const WierszeWyrobowMed& w, bool prawoNowe = true, bool prawoEdycji = true)
{
    // Rebuilds the gating the form applies: the row states become form flags, then the state
    // expression in each action's stany is parsed and tested against them. An action counts as
    // enabled when its expression holds.
    FormStateFlags flagi;
    for (const auto& [nazwa, wartosc] : StanyFormyWyrobowMed(w))
        flagi.Set(StateSection::Form, nazwa, wartosc);
    // The rights go in the User section because the form has a state called EDIT too. Kept apart,
    // "the order is being edited" and "the user may edit" can differ.
    flagi.Set(StateSection::User, "NEW", prawoNowe);
    flagi.Set(StateSection::User, "EDIT", prawoEdycji);
    // A set, so the cases below compare which actions are on and not their order.
    std::set<std::string> out;
    for (const AkcjaWyrobowMed& a : AkcjeWyrobowMed())
        if (ActionStateLists::Parse(a.stany).Holds(flagi))
            out.insert(a.nazwa);
    return out;
}

WierszeWyrobowMed Wersja(const char* wyslany, const char* przyjety, bool ostatnia = true)
{
    // "T" stands for yes and an empty string for not yet. The other columns keep their defaults,
    // so a test sets only what its case is about.
    WierszeWyrobowMed w;
    w.jestDok = true;
    w.wyslany = wyslany;
    w.przyjety = przyjety;
    w.ostatniaWersja = ostatnia;
    return w;
}

} // namespace

TEST(StanyWyrobowMed, TheStatesFollowTheRowsInTheirOrder)
{
    // An accepted order whose cancellation has been started but not sent: anulowano is "A" while
    // anulowany stays empty. That is why ANULOWANIE is expected true and ANULOWANY false.
    WierszeWyrobowMed w = Wersja("T", "T");
    w.anulowano = "A";
    w.jestPdf = true;
    w.jestWysylka = true;
    // A log holding only white space counts as no problems, so JESTBLADWYSYLKI stays false
    // although JESTWYSYLKA is true.
    w.bledy = " \n";
    // DOWYSLANIA is true here although the order was already sent, because the started
    // cancellation has to be sent in its turn.
    const StanyWyrobowMed oczekiwane = {
        {"JESTDOK", true},        {"EDIT", false},          {"WYSLANY", true},
        {"PRZYJETY", true},       {"POBRANYDOK", false},    {"ANULOWANY", false},
        {"JESTPDF", true},        {"JESTWERYFIKACJA", false}, {"JESTKRYTERIUMWYKAZ", false},
        {"JESTKRYTERIUM", false}, {"OSTATNIAWERSJA", true}, {"ANULOWANIE", true},
        {"DOWYSLANIA", true},     {"JESTWYSYLKA", true},    {"JESTBLADWYSYLKI", false},
    };
    EXPECT_EQ(StanyFormyWyrobowMed(w), oczekiwane);
    // Without a current order its columns count for nothing.
    WierszeWyrobowMed brak = w;
    brak.jestDok = false;
    // JESTWYSYLKA alone survives, as it does not depend on the current order. The row still has
    // jestPdf set, yet JESTPDF is expected false.
    StanyWyrobowMed bezDokumentu = oczekiwane;
    for (auto& [nazwa, wartosc] : bezDokumentu)
        wartosc = nazwa == "JESTWYSYLKA";
    EXPECT_EQ(StanyFormyWyrobowMed(brak), bezDokumentu);
}

TEST(StanyWyrobowMed, TheRowsEnableTheirActions)
{
    // Enabled in each case below except "in edit", where starting a new order and using the grids
    // are both blocked until the edit is saved or dropped.
    const std::set<std::string> zawsze = {"actNowy", "actGridEnabled"};
    // Takes its set by value, so adding the common actions never touches zawsze or another case.
    auto z = [&](std::set<std::string> s) {
        s.insert(zawsze.begin(), zawsze.end());
        return s;
    };
    WierszeWyrobowMed edycja = Wersja("", "");
    // The edit case is compared without z, so actNowy or actGridEnabled staying on during an edit
    // would fail it.
    edycja.edycja = true;
    WierszeWyrobowMed zKryterium = Wersja("", "");
    zKryterium.jestKryteriumWykaz = true;
    zKryterium.jestKryterium = true;
    WierszeWyrobowMed anulowane = Wersja("T", "T");
    anulowane.anulowano = "A";
    // Differs from the case before only in anulowany. That one value takes away the send, the
    // status and verification exchanges and the cancellation panel, leaving only the common
    // actions.
    WierszeWyrobowMed anulowanieWyslane = anulowane;
    anulowanieWyslane.anulowany = "T";
    WierszeWyrobowMed pobrane = Wersja("T", "T");
    // This value is what removes actPobierzDokument compared with the "accepted" case. The three
    // flags on the next line only add actions that show something.
    pobrane.pobranyDok = "T";
    pobrane.jestPdf = pobrane.jestWeryfikacja = pobrane.jestWysylka = true;
    WierszeWyrobowMed zBledami = Wersja("T", "");
    zBledami.jestWysylka = true;
    // A sending log alone gives the three actions showing the message, the answer and the order.
    // The text here adds actPokazBledy as the fourth, which the "PDF and verification fetched"
    // case, with an empty log text, does not have.
    zBledami.bledy = "K01 : Brak kodu";
    struct Przypadek {
        const char* opis;
        WierszeWyrobowMed w;
        std::set<std::string> wlaczone;
    };
    const std::vector<Przypadek> przypadki = {
        {"no order", WierszeWyrobowMed{}, zawsze},
        {"a new version", Wersja("", ""), z({"actUsun", "actWyslij", "actKodPrzedmiotu", "actCanEdit"})},
        {"in edit", edycja, {"actZapisz", "actAnuluj", "actKodPrzedmiotu", "actCanEdit"}},
        {"criteria", zKryterium,
         z({"actUsun", "actWyslij", "actKodPrzedmiotu", "actCanEdit", "actDopisz", "actUsunKryterium"})},
        // Sent but not accepted: a new version, not another send.
        {"sent, refused", Wersja("T", ""), z({"actWersjaPlus", "actKodPrzedmiotu"})},
        {"sent, refused, an older version", Wersja("T", "", false), zawsze},
        {"sent, refused, log with problems", zBledami,
         z({"actWersjaPlus", "actKodPrzedmiotu", "actPokazKomunikat", "actPokazOdpowiedz", "actPokazZlecenie",
            "actPokazBledy"})},
        {"accepted", Wersja("T", "T"),
         z({"actPobierzStatus", "actWeryfikuj", "actPobierzDokument", "actAnulujDokument"})},
        // Being cancelled: the cancellation panel opens and the send is offered again.
        {"being cancelled", anulowane, z({"actWyslij", "actPobierzStatus", "actWeryfikuj", "actCanEditAnulowanie"})},
        {"cancellation sent", anulowanieWyslane, zawsze},
        {"PDF and verification fetched", pobrane,
         z({"actPobierzStatus", "actWeryfikuj", "actAnulujDokument", "actPokazKomunikat", "actPokazOdpowiedz",
            "actPokazZlecenie", "actPokazDokument", "actPokazWeryfikacje"})},
    };
    // The description is printed on a mismatch, since the sets alone would not tell which case
    // failed.
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(Wlaczone(p.w), p.wlaczone) << p.opis;
}

TEST(StanyWyrobowMed, TheRightLevelsGateTheWritingActions)
{
    // Only the viewing right: nothing that writes, the grids still on.
    EXPECT_EQ(Wlaczone(Wersja("", ""), false, false), (std::set<std::string>{"actGridEnabled"}));
    // Editing without the right to create: no new order, version, send or delete.
    EXPECT_EQ(Wlaczone(Wersja("T", "T"), false, true),
              (std::set<std::string>{"actGridEnabled", "actPobierzStatus", "actWeryfikuj"}));
}

TEST(StanyWyrobowMed, EveryActionHasItsCaption)
{
    // Two actions share the caption "Usuń", so a caption cannot identify an action and look-ups go
    // by name. The three entries with an empty caption only switch controls on or off.
    const std::vector<std::pair<std::string, std::string>> tytuly = {
        {"actNowy", "&Nowy"},
        {"actWersjaPlus", "Wersja + 1"},
        {"actZapisz", "&Zapisz"},
        {"actAnuluj", "&Anuluj"},
        {"actUsun", "Usuń"},
        {"actWyslij", "Wyślij"},
        {"actPobierzStatus", "Pobierz status"},
        {"actWeryfikuj", "Weryfikuj"},
        {"actPobierzDokument", "Pobierz dokument"},
        {"actAnulujDokument", "Anuluj dokument"},
        {"actPokazKomunikat", "Pokaż wysłany komunikat"},
        {"actPokazOdpowiedz", "Pokaż odpowiedź NFZ"},
        {"actPokazZlecenie", "Pokaż wysłane zlecenie"},
        {"actPokazBledy", "Pokaż błędy wysyłki"},
        {"actPokazDokument", "Pokaż dokument"},
        {"actPokazWeryfikacje", "Pokaż weryfikację"},
        {"actDopisz", "Dopisz"},
        {"actUsunKryterium", "Usuń"},
        {"actKodPrzedmiotu", "Kod przedmiotu"},
        {"actCanEdit", ""},
        {"actCanEditAnulowanie", ""},
        {"actGridEnabled", ""},
    };
    // A vector and not a set, so a missing, added or moved action fails the comparison as surely
    // as a changed caption.
    std::vector<std::pair<std::string, std::string>> akcje;
    for (const AkcjaWyrobowMed& a : AkcjeWyrobowMed())
        akcje.emplace_back(a.nazwa, a.tytul);
    EXPECT_EQ(akcje, tytuly);
    // An unknown name is an error, not an empty action, so a misspelt name shows up at once.
    EXPECT_THROW(AkcjaWyrobowMedNazwana("actBrak"), Error);
}

TEST(StronyWyrobowMed, TheKindShowsItsPages)
{
    // The expected values set only what differs from the default, so a page shown by mistake for a
    // kind also breaks the equality.
    StronyWyrobuMed okulary;
    okulary.okulary = true;
    okulary.wybrana = "tsOkulary";
    StronyWyrobuMed wyrob;
    wyrob.wyrob = wyrob.uzasadnienie = wyrob.dodatkowe = true;
    wyrob.wybrana = "tsWyrob";
    // The fallback shows no other page and selects tsPusta. Both an empty kind and an unknown one
    // such as "X" must end here.
    StronyWyrobuMed pusta;
    pusta.wybrana = "tsPusta";
    EXPECT_EQ(StronyRodzajuWyrobuMed("O"), okulary);
    EXPECT_EQ(StronyRodzajuWyrobuMed("W"), wyrob);
    EXPECT_EQ(StronyRodzajuWyrobuMed(""), pusta);
    EXPECT_EQ(StronyRodzajuWyrobuMed("X"), pusta);
}

TEST(StronyWyrobowMed, TheSupplyAndCancellationControlsFollowTheirKinds)
{
    struct Przypadek {
        const char *zaopatrzenie, *anulowano, *tryb;
        PolaWyrobuMed pola;
    };
    // The seven flags are filled by position, so reordering the members of PolaWyrobuMed changes
    // what these rows mean without a compile error. "P" turns on the first flag and "M" the next
    // four. The sixth needs anulowano "A", and the seventh needs tryb "C" as well: the third row
    // has "C" without "A" and shows nothing.
    const std::vector<Przypadek> przypadki = {
        {"P", "", "", {true, false, false, false, false, false, false}},
        {"M", "", "", {false, true, true, true, true, false, false}},
        {"", "", "C", {false, false, false, false, false, false, false}},
        {"M", "A", "K", {false, true, true, true, true, true, false}},
        {"P", "A", "C", {true, false, false, false, false, true, true}},
    };
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(PolaWyrobuMedWidoczne(p.zaopatrzenie, p.anulowano, p.tryb), p.pola)
            << p.zaopatrzenie << "/" << p.anulowano << "/" << p.tryb;
}

TEST(WynikiWymianWyrMed, EachExchangeShowsItsOutcome)
{
    using L = std::vector<std::string>;
    // One problem per line with a closing line break. The break must not produce an empty last
    // line: two problems give exactly two lines in the results below.
    const std::string problemy = "P01 : Brak rozpoznania\nP02 : Zły kod\n";
    struct Przypadek {
        WymianaWyrMed wymiana;
        int wynik;
        std::string wykaz;
        L linie;
    };
    // Result 0 gives the error text after a fixed prefix. Result 1 with an empty list gives the
    // success line of the exchange. Result 1 with problems replaces that line by the problems, and
    // only the sending puts two lines of advice and a blank one before them.
    const std::vector<Przypadek> przypadki = {
        {WymianaWyrMed::Wyslanie, 0, "", {"Błąd wysyłki : Sesja nieaktywna"}},
        {WymianaWyrMed::Wyslanie, 1, "", {"Zlecenie wysłano i zostało przyjęte do NFZ"}},
        {WymianaWyrMed::Wyslanie,
         1,
         problemy,
         {"Zlecenie zostało przyjęte do NFZ z błędami", "Należy utworzyć nową wersję zlecenia, poprawić i ponownie wysłać",
          "", "P01 : Brak rozpoznania", "P02 : Zły kod"}},
        {WymianaWyrMed::Status, 0, "", {"Błąd wysyłki : Sesja nieaktywna"}},
        {WymianaWyrMed::Status, 1, "", {"Status pobrano"}},
        {WymianaWyrMed::Status, 1, problemy, {"P01 : Brak rozpoznania", "P02 : Zły kod"}},
        {WymianaWyrMed::Weryfikacja, 1, "", {"Weryfikację pobrano"}},
        {WymianaWyrMed::Weryfikacja, 1, problemy, {"P01 : Brak rozpoznania", "P02 : Zły kod"}},
        {WymianaWyrMed::Dokument, 0, "", {"Błąd wysyłki : Sesja nieaktywna"}},
        {WymianaWyrMed::Dokument, 1, "", {"Dokument pobrano"}},
    };
    // The error text is passed in the successful cases too, which proves it is ignored when the
    // result is 1.
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(WynikWymianyWyrMed(p.wymiana, p.wynik, "Sesja nieaktywna", p.wykaz), p.linie)
            << static_cast<int>(p.wymiana) << " " << p.wynik << " " << p.wykaz;
}

TEST(UprawnieniaWyrobowMed, OnlyTheDeviceCodesAsWholeCodes)
{
    // Spaces around a code are dropped, as " 47MON " shows. The beginning of a valid code is not
    // enough: "47Z" fails although "47ZN" passes, and so does "472A" beside "472AŻ". A list such
    // as "47ZN;47" is not taken apart.
    const std::vector<std::pair<std::string, bool>> kody = {
        {"47ZN", true}, {"47IB", true}, {"472AŻ", true}, {"472ABW", true}, {" 47MON ", true},
        {"47", false},  {"47Z", false}, {"472A", false}, {"", false},      {"47ZN;47", false},
    };
    for (const auto& [kod, jest] : kody)
        EXPECT_EQ(UprawnienieWyrobowMed(kod), jest) << kod;
}

TEST(ZapytanieWyrobowMed, TheStatementTakesEveryTypedValueAsAParameter)
{
    // The statement is held line by line, and the values stand in the order in which their
    // placeholders appear.
    struct Przypadek {
        std::string kod, nazwa, kryterium;
        std::vector<std::string> sql;
        std::vector<std::string> parametry;
    };
    // A code matches from its start ("p.12%"), a name word anywhere ("%worek%"). The name is split
    // at spaces and empty pieces are dropped, so "  worek  stomijny " gives two numbered
    // conditions that must both hold. Each text is tried as typed and in capitals. A criterion is
    // looked for between semicolons: "%;12;%" finds ";12;" but not ";112;". The first condition
    // present opens with WHERE and later ones with AND, whichever fields are empty.
    const std::vector<Przypadek> przypadki = {
        {"", "", "", {"SELECT * FROM WYR_MED_SLOWNIK", "ORDER BY KOD_PRZEDM"}, {}},
        {"p.12",
         "",
         "",
         {"SELECT * FROM WYR_MED_SLOWNIK", "WHERE (KOD_PRZEDM LIKE :kod OR UPPER(KOD_PRZEDM) LIKE :kodwielkie)",
          "ORDER BY KOD_PRZEDM"},
         {"p.12%", "P.12%"}},
        {"",
         "  worek  stomijny ",
         "",
         {"SELECT * FROM WYR_MED_SLOWNIK", "WHERE (NAZWA LIKE :nazwa1 OR UPPER(NAZWA) LIKE :nazwawielkie1)",
          "  AND (NAZWA LIKE :nazwa2 OR UPPER(NAZWA) LIKE :nazwawielkie2)", "ORDER BY KOD_PRZEDM"},
         {"%worek%", "%WOREK%", "%stomijny%", "%STOMIJNY%"}},
        {"",
         "",
         "12",
         {"SELECT * FROM WYR_MED_SLOWNIK", "WHERE KRYTERIA LIKE :kryterium", "ORDER BY KOD_PRZEDM"},
         {"%;12;%"}},
        // A quote typed stays a value, never statement text.
        {"a'",
         "żółw",
         "3",
         {"SELECT * FROM WYR_MED_SLOWNIK", "WHERE (KOD_PRZEDM LIKE :kod OR UPPER(KOD_PRZEDM) LIKE :kodwielkie)",
          "  AND (NAZWA LIKE :nazwa1 OR UPPER(NAZWA) LIKE :nazwawielkie1)", "  AND KRYTERIA LIKE :kryterium",
          "ORDER BY KOD_PRZEDM"},
         {"a'%", "A'%", "%żółw%", "%ŻÓŁW%", "%;3;%"}},
    };
    for (const Przypadek& p : przypadki) {
        const ZapytanieWyrobowMed z = ZapytanieWyrobow(p.kod, p.nazwa, p.kryterium);
        EXPECT_EQ(z.sql, p.sql) << p.kod << "|" << p.nazwa << "|" << p.kryterium;
        // Read out as text into a vector, so a value bound in the wrong place fails just as a
        // wrong value does.
        std::vector<std::string> parametry;
        for (const Variant& v : z.parametry)
            parametry.push_back(v.AsString());
        EXPECT_EQ(parametry, p.parametry) << p.kod << "|" << p.nazwa << "|" << p.kryterium;
    }
}

namespace {

// A stored request as the exchange writes it, with the stream given.
std::string Komunikat(const std::string& stream)
{
    // The text part carries a decoy stream element ("nie ten", not this one) ahead of the real
    // one. A reader taking the first element of that name, without regard to its prefix or parent,
    // would return the wrong content.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
           "xmlns:brok=\"http://broker.nfz.gov.pl/ws/broker\">"
           "<soapenv:Body><brok:executeService><brok:payload>"
           "<brok:textload><v1:komunikat xmlns:v1=\"urn:x\"><stream>nie ten</stream></v1:komunikat></brok:textload>"
           "<brok:streamload name=\"Zlecenie_1_ver_1_rodzaj_1.zip\"><brok:stream>" +
           stream + "</brok:stream></brok:streamload></brok:payload></brok:executeService></soapenv:Body>"
                    "</soapenv:Envelope>";
}

// The Polish letters, the declaration and the final line break are there so that any re-encoding
// or trimming on the way out of the archive shows as a difference.
const std::string kDokument = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<dokument-zpo>Zlecenie Żółć</dokument-zpo>\n";

std::string Weryfikacja(const std::string& wnetrze)
{
    // The default namespace on the root passes to whatever is put inside, so the reader has to
    // find its elements although they are namespaced.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<dok-wynik-weryfikacji xmlns=\"urn:nfz\">" + wnetrze +
           "</dok-wynik-weryfikacji>";
}

// Turns a thrown message into a value that can be compared. Where the wording comes from a parser,
// tests only require something other than the marker returned when nothing was thrown.
std::string Blad(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "<no error>";
}

} // namespace

TEST(PodgladyWyrobowMed, TheSentOrderIsTheStreamOfTheStoredRequest)
{
    // The full way back: one file is zipped, encoded in Base64 and put in the envelope, and the
    // reader must undo all three to give the same bytes.
    EXPECT_EQ(ZlecenieZKomunikatu(Komunikat(EncodeBase64(PackBytes("Zlecenie_1_ver_1_rodzaj_1.xml", kDokument)))),
              kDokument);
    // An archive must hold exactly one file. Two files are refused even though their contents are
    // identical, so the reader never chooses between entries.
    const std::string dwa = test::ZipOf({{"a.xml", kDokument}, {"b.xml", kDokument}});
    EXPECT_EQ(Blad([&] { ZlecenieZKomunikatu(Komunikat(EncodeBase64(dwa))); }), "Brak lub więcej niż 1 plików w archiwum");
    // The Base64 is valid here but the bytes are no archive. That gives the same message as a
    // wrong number of files, while a request with no stream at all has a message of its own.
    EXPECT_EQ(Blad([&] { ZlecenieZKomunikatu(Komunikat(EncodeBase64("to nie jest zip"))); }),
              "Brak lub więcej niż 1 plików w archiwum");
    EXPECT_EQ(Blad([&] {
                  ZlecenieZKomunikatu("<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"/>");
              }),
              "Brak wysłanego zlecenia w komunikacie");
    // A request that does not parse, or that declares entities, shows only its message.
    EXPECT_NE(Blad([&] { ZlecenieZKomunikatu("<brok:stream>"); }), "<no error>");
    const std::string zEncja = "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY e \"" +
                               EncodeBase64(PackBytes("a.xml", kDokument)) + "\">]>" + Komunikat("&e;");
    EXPECT_NE(Blad([&] { ZlecenieZKomunikatu(zEncja); }), "<no error>");
}

TEST(PodgladyWyrobowMed, TheVerificationHasItsThreeOutcomes)
{
    const std::string pozytywna = Weryfikacja("<zlecenie><weryfikacja><wynik-pozytywny/></weryfikacja></zlecenie>");
    // Shared by the first two outcomes. The positive one leaves problemy empty, and the negative
    // one below overwrites all three members.
    WeryfikacjaWyrMed oczekiwana;
    oczekiwana.wynik = WeryfikacjaWyrMed::Wynik::Pozytywna;
    oczekiwana.xml = pozytywna;
    EXPECT_EQ(OdczytajWeryfikacje(PackBytes("w.xml", pozytywna)), oczekiwana);

    // The problem texts are text: markup in them is shown, never read.
    const std::string negatywna = Weryfikacja(
        "<zlecenie><weryfikacja><wynik-negatywny>"
        "<problem kod-problemu-zlecenia=\"W01\" opis=\"Brak uprawnienia\"/>"
        "<inny kod-problemu-zlecenia=\"X\" opis=\"pominięty\"/>"
        "<problem kod-problemu-zlecenia=\"W02\" opis=\"Kod &lt;b&gt;P.12&lt;/b&gt; &amp; limit\"/>"
        "</wynik-negatywny></weryfikacja></zlecenie>");
    oczekiwana.wynik = WeryfikacjaWyrMed::Wynik::Negatywna;
    // Only elements named problem are listed, so the one named inny is left out although it has
    // the same attributes. The escaped characters come back decoded, which means a viewer must
    // treat these lines as plain text.
    oczekiwana.problemy = {"W01 : Brak uprawnienia", "W02 : Kod <b>P.12</b> & limit"};
    oczekiwana.xml = negatywna;
    EXPECT_EQ(OdczytajWeryfikacje(PackBytes("w.xml", negatywna)), oczekiwana);

    // Three near misses: no order element, a verification without an outcome, and an outcome
    // outside zlecenie. The last shows that the whole path has to match, not just the name of the
    // outcome element.
    for (const std::string& inna : {Weryfikacja("<status/>"), Weryfikacja("<zlecenie><weryfikacja/></zlecenie>"),
                                    Weryfikacja("<weryfikacja><wynik-pozytywny/></weryfikacja>")}) {
        // An unrecognised answer is not an error: the outcome stays at its default, there are no
        // problems, and the XML is kept so that it can still be shown.
        WeryfikacjaWyrMed surowa;
        surowa.xml = inna;
        EXPECT_EQ(OdczytajWeryfikacje(PackBytes("w.xml", inna)), surowa) << inna;
    }
    EXPECT_EQ(Blad([&] { OdczytajWeryfikacje(test::ZipOf({{"a.xml", pozytywna}, {"b.xml", pozytywna}})); }),
              "Brak lub więcej niż 1 plików w archiwum");
    // The XML itself is good, but it comes without its archive and is refused before its content
    // matters.
    EXPECT_EQ(Blad([&] { OdczytajWeryfikacje(pozytywna); }), "Brak lub więcej niż 1 plików w archiwum");
    EXPECT_NE(Blad([&] { OdczytajWeryfikacje(PackBytes("w.xml", "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY e "
                                                                 "\"x\">]><a>&e;</a>")); }),
              "<no error>");
}

TEST(PodgladyWyrobowMed, TheWorkFileIsPrivateAndGoesOnEveryPath)
{
    // An empty TMPDIR is treated like an unset one; otherwise the template would point to the root
    // folder.
    const char* tmp = std::getenv("TMPDIR");
    std::string szablon = std::string(tmp && *tmp ? tmp : "/tmp") + "/wyrmedXXXXXX";
    // mkdtemp writes the final name over the X characters, so it needs a writable buffer. Copying
    // the string's range leaves out the terminator, which is added by hand.
    std::vector<char> bufor(szablon.begin(), szablon.end());
    bufor.push_back('\0');
    const std::string katalog = ::mkdtemp(bufor.data());
    const std::string pdf = "%PDF-1.4 test";
    // Declared outside the try block, because the path is still needed after the object that owned
    // the file is gone.
    std::string sciezka;
    try {
        // The entry name tries to climb out of the folder. Only its bytes are used; the caller
        // supplies the extension and the folder.
        PlikRoboczyWyrMed plik(katalog, ".pdf", PlikZArchiwumNFZ(PackBytes("../../etc/zlecenie.pdf", pdf)));
        sciezka = plik.Sciezka();
        // A name made here, in the working folder, whatever the entry's name.
        EXPECT_EQ(std::filesystem::path(sciezka).parent_path(), std::filesystem::path(katalog));
        EXPECT_EQ(std::filesystem::path(sciezka).extension(), ".pdf");
        struct stat st {};
        ASSERT_EQ(::stat(sciezka.c_str(), &st), 0);
        // The mask drops the file type bits from st_mode. What remains must be reading and writing
        // for the owner alone, as the file holds an order document.
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        // Leaves the block by an exception on purpose: unwinding destroys plik, and its destructor
        // has to delete the file on this path as well.
        throw Error("przerwane");
    } catch (const Error&) {
    }
    EXPECT_FALSE(std::filesystem::exists(sciezka));
    // The folder must be empty, not merely lack the known path, so a second file left under
    // another name is caught too.
    EXPECT_TRUE(std::filesystem::is_empty(katalog));
    std::filesystem::remove(katalog);
}
