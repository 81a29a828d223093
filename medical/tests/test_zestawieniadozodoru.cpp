/*
 * Checks the rules behind a report screen without building the screen: rights and tabs by unit
 * group, visibility of filter controls, the text describing the chosen conditions, input
 * validation, summing of procedures and the status line of a visit. Most functions take a
 * hand-filled struct or plain strings and return a struct or text, while the validators report
 * through Error, whose message is turned into a string for comparison. Totals are the exception,
 * as they build up in an object that the caller passes to each call. No state passes from one test
 * to another, but several tests reuse one struct and change it step by step, so statement order
 * matters inside them.
 */
#include "ZestawieniaDozodoru.h"
#include "QelDateTime.h"
#include "QelErrors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qel;

namespace {

// Turns a validator's outcome into a string, so accepted and refused input fit in one table: an
// empty result means nothing was thrown. Only Error is caught; another exception type escapes and
// fails the test.
std::string Komunikat(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Error& e) {
        return e.what();
    }
    return {};
}

}  // namespace

TEST(PrawaZestawien, TabSectionAndDefaultFollowTheFixedUnitsGroup)
{
    struct Przypadek {
        const char* nazwa;
        int args1;
        bool sesja;
        const char* grupa;
        const char* zakladka, *prawo, *typ, *domyslnie;
    };
    // The group counts only when there is both a unit number and a session object; otherwise the
    // row equals the one with no unit, even with group P given. R is the mixed case: it keeps the
    // general tab MEDYCYNA but still sets the type and NOT. Of these groups only O switches the
    // right to ZESTODDZIAL.
    const std::vector<Przypadek> przypadki = {
        {"no unit", 0, true, "P", "MEDYCYNA", "ZESTDOZODOR", "", "SEEK"},
        {"unit but no session object", 5, false, "P", "MEDYCYNA", "ZESTDOZODOR", "", "SEEK"},
        {"office", 5, true, "P", "DOZODORY", "ZESTDOZODOR", "P", "NOT"},
        {"diagnostics", 5, true, "D", "DIAGNOSTYKA", "ZESTDOZODOR", "D", "NOT"},
        {"dentistry", 5, true, "Z", "ZUZUZED", "ZESTDOZODOR", "Z", "NOT"},
        {"ward", 5, true, "O", "ODDZIALY", "ZESTODDZIAL", "O", "NOT"},
        {"registration keeps general tab", 5, true, "R", "MEDYCYNA", "ZESTDOZODOR", "R", "NOT"},
        {"unit without group", 5, true, "", "MEDYCYNA", "ZESTDOZODOR", "", "SEEK"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        const PrawaZestawien r = PrawaZestawienDozodoru(p.args1, p.sesja, p.grupa);
        EXPECT_EQ(r.Zakladka, p.zakladka);
        EXPECT_EQ(r.Prawo, p.prawo);
        EXPECT_EQ(r.TypDotyczy, p.typ);
        EXPECT_EQ(r.Domyslnie, p.domyslnie);
        // Rodzaj is R in each row whatever the unit, so it must not be confused with group R,
        // which shows up in TypDotyczy.
        EXPECT_EQ(r.Rodzaj, "R");
    }
    // The frame keeps its own tab for groups it does not know.
    EXPECT_EQ(ZakladkaGrupy("D", "DOZODORY"), "DIAGNOSTYKA");
    EXPECT_EQ(ZakladkaGrupy("X", "DOZODORY"), "DOZODORY");
}

TEST(WidocznoscWarunkow, ControlsFollowTheKind)
{
    struct Przypadek {
        const char* rodzaj;
        bool ktora, typ, zdarzenia, procedura, prowizje, porzadek;
    };
    // SHS and SSW differ from HST and SWD only in losing Porzadek, and SRP matches RPR in full. An
    // empty kind hides all these controls, as WPC does.
    const std::vector<Przypadek> przypadki = {
        {"RPR", true, true, true, false, true, false},
        {"SRP", true, true, true, false, true, false},
        {"HST", true, true, false, true, true, true},
        {"SHS", true, true, false, true, true, false},
        {"SWD", true, true, false, false, false, true},
        {"SSW", true, true, false, false, false, false},
        {"PDS", false, true, false, true, true, false},
        {"PD1", false, true, false, true, true, false},
        {"WPC", false, false, false, false, false, false},
        {"", false, false, false, false, false, false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.rodzaj);
        StanWarunkowZestawien s;
        s.Rodzaj = p.rodzaj;
        // The age box is ticked in each case so that PanelWieku can appear; its expected value
        // then depends on the kind alone.
        s.WiekZaznaczony = true;
        const auto w = WidocznoscWarunkowZestawien(s);
        EXPECT_EQ(w.KtoraWizyta, p.ktora);
        EXPECT_EQ(w.Wiek, p.ktora);
        EXPECT_EQ(w.PanelWieku, p.ktora);
        EXPECT_EQ(w.TypWizyty, p.typ);
        EXPECT_EQ(w.ProgramMed, p.typ);
        EXPECT_EQ(w.Zdarzenia, p.zdarzenia);
        EXPECT_EQ(w.Procedura, p.procedura);
        EXPECT_EQ(w.Zlecone, p.procedura);
        EXPECT_EQ(w.Prowizje, p.prowizje);
        EXPECT_EQ(w.Porzadek, p.porzadek);
        // Nfz is not set here, so the NFZ controls stay hidden even for kinds such as RPR, which
        // show Pobyty once it is on.
        EXPECT_FALSE(w.Umowa);
        EXPECT_FALSE(w.Pobyty);
    }
}

TEST(WidocznoscWarunkow, NfzStaysAndOrderedProcedures)
{
    // One state object runs through the whole test and Nfz stays on to the end. Each check relies
    // on the assignments before it, so moving a block changes what it proves.
    StanWarunkowZestawien s;
    s.Nfz = true;
    for (const char* k : {"RPR", "SRP", "PDS", "PD1"}) {
        s.Rodzaj = k;
        EXPECT_TRUE(WidocznoscWarunkowZestawien(s).Pobyty) << k;
    }
    // HST splits the NFZ controls: contract, statuses and identifiers appear, but Pobyty does not.
    s.Rodzaj = "HST";
    auto w = WidocznoscWarunkowZestawien(s);
    EXPECT_FALSE(w.Pobyty);
    EXPECT_TRUE(w.Umowa && w.StatusyNfz && w.IdentNfz);

    // Ordered procedures without a fixed unit: the unit kind is locked, the
    // order hidden, the period-by-visit check shown.
    s.ZleconeZaznaczone = true;
    // The result is a snapshot of the state at the time of the call, so it has to be computed
    // again after each change.
    w = WidocznoscWarunkowZestawien(s);
    EXPECT_FALSE(w.RodzajZakladuWlaczony);
    EXPECT_FALSE(w.Porzadek);
    EXPECT_TRUE(w.OkresWgWizyty);
    s.ZakladArgs = 7;   // a fixed unit never locks the (hidden) radio
    EXPECT_TRUE(WidocznoscWarunkowZestawien(s).RodzajZakladuWlaczony);
    // The fixed unit is removed before the box is unticked; otherwise the unit alone would keep
    // the radio enabled and the next check would prove nothing about the box.
    s.ZakladArgs = 0;
    s.ZleconeZaznaczone = false;
    EXPECT_TRUE(WidocznoscWarunkowZestawien(s).RodzajZakladuWlaczony);
    // Checked but hidden (kind without procedures) does not count.
    s.Rodzaj = "RPR";
    s.ZleconeZaznaczone = true;
    EXPECT_TRUE(WidocznoscWarunkowZestawien(s).RodzajZakladuWlaczony);

    // The unit's clear button: only for a chosen unit that is not fixed.
    s.WybranyZaklad = true;
    EXPECT_TRUE(WidocznoscWarunkowZestawien(s).CzyscZaklad);
    s.ZakladArgs = 3;
    EXPECT_FALSE(WidocznoscWarunkowZestawien(s).CzyscZaklad);
}

TEST(OpisWarunkow, PartsAreJoinedInOrderAndOnlyWhenGiven)
{
    // Nearly every condition is filled in at once, so that the single expected string fixes the
    // order, the separators and the labels together.
    WarunkiZestawien w;
    w.Rodzaj = "RPR";
    w.DataOd = EncodeDate(2026, 12, 1);
    w.DataDo = EncodeDate(2026, 12, 18);
    w.Wykonawca = "Nowak Jan";
    w.Platnik = "NFZ";
    w.FirmaKier = "Firma A";
    w.ZakladKier = "Poradnia B";
    w.Nfz = true;
    w.StatusNfzOpis = "Do wysłania";
    w.IdentyfikatoryNfz = "12,13";
    w.PobytyWidoczne = true;
    w.Pobyty = 1;
    w.PobytyOpis = "Ze świadczeniami";
    w.ZdarzeniaWidoczne = true;
    w.Zdarzenia = 2;
    w.ZdarzeniaOpis = "Nie wysłane";
    w.KtoraWizytaWidoczna = true;
    w.KtoraWizyta = 1;
    w.KtoraWizytaOpis = "Pierwsza wizyta";
    // Error codes go to WarunekInny, not into the scope text, which is why they are absent from
    // the long string below.
    w.BledyNfz = "1001, 1002";
    w.Anulowanie = 1;
    w.AnulowanieOpis = "Bez anulowanych";
    const auto r = OpisWarunkow(w);
    EXPECT_EQ(r.WarunekOkresu, "01.12.2026  -  18.12.2026");
    // The performer and the payer appear as bare values, while other parts carry a label and the
    // identifiers are put in brackets. The order comes from OpisWarunkow, not from the order of
    // the assignments above.
    EXPECT_EQ(r.WarunekZakresu,
              "Nowak Jan, NFZ, Firma kierująca : Firma A, jednostka kierująca : Poradnia B, "
              "Status NFZ : Do wysłania, Identyfikatory NFZ : (12,13), Ze świadczeniami, ZDM : Nie wysłane, "
              "Pierwsza wizyta, Bez anulowanych");
    EXPECT_EQ(r.WarunekInny, "Dla błędów : 1001, 1002");

    // "Bez firm" wins over a chosen firm; errors belong to RPR, SWD, PDS, PD1.
    w.BezFirm = true;
    // The same struct is reused with its old texts still filled in. FirmaKier, StatusNfzOpis and
    // BledyNfz therefore hold values that must now be left out because of BezFirm, Nfz and the
    // kind.
    w.Rodzaj = "HST";
    w.Nfz = false;
    w.Zlecone = true;
    w.Anulowanie = 0;
    const auto h = OpisWarunkow(w);
    EXPECT_NE(h.WarunekZakresu.find("Bez firm kierujących"), std::string::npos);
    EXPECT_EQ(h.WarunekZakresu.find("Firma A"), std::string::npos);
    EXPECT_EQ(h.WarunekZakresu.find("Status NFZ"), std::string::npos);
    EXPECT_TRUE(h.WarunekInny.empty());
    // The phrase is 30 characters long and has no Polish diacritics, so 30 bytes cut from the end
    // match it exactly and prove that it is the last part.
    EXPECT_EQ(h.WarunekZakresu.substr(h.WarunekZakresu.size() - 30), "razem ze zleconymi procedurami");
}

TEST(OpisWarunkow, AgeBounds)
{
    struct Przypadek {
        const char* nazwa;
        bool widoczny, zaznaczony;
        int od, do_, jednostka;
        const char* oczekiwany;
    };
    // A bound of 0 means not given, so 5 and 0 yields only "od 5". Units are 0 for days, 1 for
    // months and 2 for years. The text needs the control to be both visible and ticked.
    const std::vector<Przypadek> przypadki = {
        {"both zero adds nothing", true, true, 0, 0, 0, ""},
        {"lower only", true, true, 5, 0, 2, "Wiek w czasie wizyty : lata od 5"},
        {"upper only", true, true, 0, 3, 1, "Wiek w czasie wizyty : miesiące do 3"},
        {"both", true, true, 1, 30, 0, "Wiek w czasie wizyty : dni od 1 do 30"},
        {"unchecked", true, false, 1, 30, 0, ""},
        {"hidden", false, true, 1, 30, 0, ""},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        WarunkiZestawien w;
        w.Rodzaj = "SRP";
        w.Anulowanie = 0;
        w.WiekWidoczny = p.widoczny;
        w.WiekZaznaczony = p.zaznaczony;
        w.WiekOd = p.od;
        w.WiekDo = p.do_;
        w.WiekJednostka = p.jednostka;
        const auto r = OpisWarunkow(w);
        EXPECT_EQ(r.WarunekZakresu, p.oczekiwany);
        // The unit flags depend on visibility and the tick, not on the bounds: the first row has
        // both bounds at 0 and an empty text, yet WiekDni is still true.
        const bool zapis = p.widoczny && p.zaznaczony;
        EXPECT_EQ(r.WiekDni, zapis && p.jednostka == 0);
        EXPECT_EQ(r.WiekMiesiace, zapis && p.jednostka == 1);
        EXPECT_EQ(r.WiekLata, zapis && p.jednostka == 2);
    }
}

TEST(OpisWarunkow, CallListUsesOnlyCallConditions)
{
    WarunkiZestawien w;
    w.Rodzaj = "WKN";
    w.DataOd = EncodeDate(2026, 1, 2);
    w.DataDo = EncodeDate(2026, 1, 3);
    // The performer and the cancellation text are filled in on purpose: for WKN they must not
    // reach the description, while the period is formatted as for the other kinds.
    w.Wykonawca = "ignored";
    w.Anulowanie = 1;
    w.AnulowanieOpis = "Bez anulowanych";
    w.Pacjent = "Kowalski Jan";
    w.Kierunek = "Przychodzące";
    w.NumerWewnetrzny = "21";
    const auto r = OpisWarunkow(w);
    EXPECT_EQ(r.WarunekZakresu, "pacjent : Kowalski Jan, Przychodzące, nr wewn.: 21");
    EXPECT_EQ(r.WarunekOkresu, "02.01.2026  -  03.01.2026");
}

TEST(IdentyfikatoryNfz, DigitsAndCommasOnly)
{
    // Blank input means no identifiers and is not an error, yet a space inside a list, as in "1,
    // 2", is refused.
    EXPECT_TRUE(IdentyfikatoryZestawowNfz("  ").empty());
    EXPECT_EQ(IdentyfikatoryZestawowNfz("12,7"), (std::vector<long long>{12, 7}));
    // A list is refused as a whole, with no attempt to keep its good numbers: "1,2," fails because
    // of the trailing comma alone.
    for (const char* zly : {"1;2", "1, 2", "1) OR (1=1", "1,,2", ",", "abc", "1,2,"}) {
        EXPECT_EQ(Komunikat([&] { IdentyfikatoryZestawowNfz(zly); }),
                  "Identyfikatory zestawów NFZ należy podać jako liczby oddzielone przecinkami")
            << zly;
    }
}

TEST(SumyZestawien, YearsMustBeEqual)
{
    // The calendar year decides, not the length of the range: one month across New Year is
    // refused, while 1 January to 31 December passes. The third argument only selects the wording
    // of the message.
    EXPECT_EQ(Komunikat([] { SprawdzRokZestawienia(EncodeDate(2025, 12, 15), EncodeDate(2026, 1, 15), kDatyWykazuSwiadczen); }),
              "Dla wykazu świadczeń daty muszą być z jednego roku");
    EXPECT_EQ(Komunikat([] { SprawdzRokZestawienia(EncodeDate(2025, 12, 15), EncodeDate(2026, 1, 15), kDatySumSwiadczen); }),
              "Dla sum świadczeń daty muszą być z jednego roku");
    EXPECT_EQ(Komunikat([] { SprawdzRokZestawienia(EncodeDate(2026, 1, 1), EncodeDate(2026, 12, 31), kDatySumSwiadczen); }), "");
}

TEST(PoziomySumowania, ChecksInOrder)
{
    struct Przypadek {
        const char* nazwa;
        const char* rodzaj, *p1, *p2, *p3, *komunikat;
    };
    // The checks run in a fixed order: level 3 must be given, then levels must differ, then kind H
    // needs a procedure level and kind S a service level. Two empty upper levels do not count as a
    // repeat. Kod_prod does not satisfy kind S; Swiadczenie does.
    const std::vector<Przypadek> przypadki = {
        {"no basic data", "", "Pacjent", "", "", "Brak opisu danych podstawowych"},
        {"level 3 equals 1", "", "Pacjent", "", "Pacjent", "Opisy poziomów sumowania nie mogą się powtarzać"},
        {"level 3 equals 2", "", "", "Plec", "Plec", "Opisy poziomów sumowania nie mogą się powtarzać"},
        {"level 1 equals 2", "", "Plec", "Plec", "Pacjent", "Opisy poziomów sumowania nie mogą się powtarzać"},
        {"both upper empty", "", "", "", "Pacjent", ""},
        {"procedures without procedure", "H", "NazwaZakladu", "", "Pacjent",
         "Jeden z poziomów sumowania musi dotyczyć wykonanej procedury"},
        {"procedures on level 1", "H", "ProceduraHistorii", "", "Pacjent", ""},
        {"services without service", "S", "", "", "Kod_prod", "Jeden z poziomów sumowania musi dotyczyć świadczenia NFZ"},
        {"services on level 2", "S", "", "Swiadczenie", "Pacjent", ""},
        {"duplicates before kind check", "H", "Plec", "Plec", "Pacjent", "Opisy poziomów sumowania nie mogą się powtarzać"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        EXPECT_EQ(Komunikat([&] { SprawdzPoziomySumowania(p.rodzaj, p.p1, p.p2, p.p3); }), p.komunikat);
    }
    // Empty levels are skipped together with their separator, so the key list has no leading or
    // doubled semicolon.
    EXPECT_EQ(KluczeSumowania("", "PlatnikFirma", "TypWizyty"), "PlatnikFirma;TypWizyty");
    EXPECT_EQ(KluczeSumowania("NazwaZakladu", "", "Pacjent"), "NazwaZakladu;Pacjent");
}

TEST(PoziomySumowania, ChoicesPerKind)
{
    const auto wizyty = PoziomySumowania("");
    // ASSERT stops the test here, because front() and back() on an empty list would be undefined.
    ASSERT_EQ(wizyty.size(), 28u);
    EXPECT_EQ(wizyty.front().first, "Pacjent");
    EXPECT_EQ(wizyty.back(), (PoziomSumowania{"Skr_zaklad", "Jednostka kierująca"}));
    const auto procedury = PoziomySumowania("H");
    // Kind H puts its two own levels in front of the 28 common ones, giving 30, so Pacjent moves
    // from index 0 to index 2.
    ASSERT_EQ(procedury.size(), 30u);
    EXPECT_EQ(procedury[0], (PoziomSumowania{"ProceduraHistorii", "Wykonana procedura"}));
    EXPECT_EQ(procedury[1], (PoziomSumowania{"KodBadaniaNFZ", "Dodatkowy kod procedury NFZ"}));
    EXPECT_EQ(procedury[2].first, "Pacjent");
    const auto swiadczenia = PoziomySumowania("S");
    EXPECT_EQ(swiadczenia[0], (PoziomSumowania{"Kod_prod", "Produkt kontraktu"}));
    EXPECT_EQ(swiadczenia[1], (PoziomSumowania{"Swiadczenie", "Rozliczane świadczenie NFZ"}));
    // The label lookup takes no kind, so it also finds levels offered only for some kinds; an
    // unknown key gives an empty text instead of an error.
    EXPECT_EQ(OpisPoziomuSumowania("ChorobaWsp3"), "Choroba współistniejąca 3");
    EXPECT_EQ(OpisPoziomuSumowania("Swiadczenie"), "Rozliczane świadczenie NFZ");
    EXPECT_EQ(OpisPoziomuSumowania("nieznany"), "");
}

TEST(SumyProcedur, EachStepIsRoundedOnItsOwn)
{
    // Three records of 1 × 0.005: rounding every step gives 0.03, rounding
    // once at the end would give 0.02.
    SumaProcedur s;
    for (int i = 0; i < 3; ++i) {
        ProceduraDoSumy p;
        p.Ilosc = 1;
        // Each 0.005 becomes 0.01 before it is added, so the total after three calls is 0.03; the
        // unrounded sum would be 0.015.
        p.Cena = 0.005;
        p.CenaLekarza = 0.005;
        p.WartoscProcedury = 0.005;
        p.WartoscFirmy = 0.005;
        p.Punkty = 1.5;
        p.IlEkspozycji = 2;
        DodajProcedureDoSumy(s, p);
    }
    EXPECT_DOUBLE_EQ(s.SumaWartosci, 0.03);
    EXPECT_DOUBLE_EQ(s.SumaWartosciLekarza, 0.03);
    EXPECT_DOUBLE_EQ(s.SumaWartosciProcedur, 0.03);
    EXPECT_DOUBLE_EQ(s.SumaWartosciFirmy, 0.03);
    EXPECT_EQ(s.SumaPunktow, 6);   // 1.5 rounds to 2 per record
    EXPECT_DOUBLE_EQ(s.IloscWykonan, 3);
    EXPECT_DOUBLE_EQ(s.IloscEkspozycji, 6);

    // Quantity multiplies price and points; a negative correction rounds away from zero.
    SumaProcedur k;
    // The values are positional, so reordering the fields of ProceduraDoSumy would silently change
    // their meaning. The second call takes back one of two units: 20 - 10 points, 2.50 - 1.25 for
    // the price and 1.00 - 0.50 for the doctor.
    DodajProcedureDoSumy(k, {2, 0, 10, 1.25, 0.5, 0, 0});
    DodajProcedureDoSumy(k, {-1, 0, 10, 1.25, 0.5, 0, 0});
    EXPECT_EQ(k.SumaPunktow, 10);
    EXPECT_DOUBLE_EQ(k.SumaWartosci, 1.25);
    EXPECT_DOUBLE_EQ(k.SumaWartosciLekarza, 0.5);
}

TEST(SumyProcedur, LevelLabels)
{
    EXPECT_EQ(OpisPacjentaPoziomu("Nowak", "Jan", "80010112345"), "Nowak Jan (Pesel 80010112345)");
    // Parts are trimmed and blank ones dropped. The comma comes with the town and "m." with the
    // flat number, so without both only "Firma 5" is left.
    EXPECT_EQ(OpisFirmyPoziomu(" Firma ", "Kraków", "Długa", "5", "2"), "Firma, Kraków Długa 5 m. 2");
    EXPECT_EQ(OpisFirmyPoziomu("Firma", "", " ", "5", ""), "Firma 5");
    EXPECT_EQ(EtykietaPoziomu(""), "...");
    EXPECT_EQ(EtykietaPoziomu("x"), "x");
}

TEST(ZnacznikWizyty, SplitsKeysAndZeroesWhatIsNotANumber)
{
    struct Przypadek {
        const char* tag;
        int pacjent, pobyt, wizyta;
        bool pelny;
    };
    // The order is patient, stay, visit. A bad part becomes 0 without disturbing the others, so
    // "10;x;3" keeps 10 and 3. A negative number also counts as bad, missing parts are 0, and
    // anything after the third is ignored. Pelny() holds only in the rows where all three keys are
    // above zero.
    const std::vector<Przypadek> przypadki = {
        {"10;20;3", 10, 20, 3, true},   {"10;x;3", 10, 0, 3, false}, {"10;20", 10, 20, 0, false},
        {"", 0, 0, 0, false},           {"-1;2;3", 0, 2, 3, false},  {"7;8;9;10", 7, 8, 9, true},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.tag);
        const auto z = RozbierzZnacznikWizyty(p.tag);
        EXPECT_EQ(z.Pacjent, p.pacjent);
        EXPECT_EQ(z.Pobyt, p.pobyt);
        EXPECT_EQ(z.Wizyta, p.wizyta);
        EXPECT_EQ(z.Pelny(), p.pelny);
    }
}

TEST(LiniaStatusuRamki, PartsOfTheStatusLine)
{
    struct Przypadek {
        const char* nazwa;
        StanWizytyRamki stan;
        const char* linia;
    };
    StanWizytyRamki podpisana;
    podpisana.Podpisana = true;
    podpisana.CzasPodpisu = "18.12.2026 10:00";
    // The states are built by copying, so zmieniona keeps the signature and wszystko below
    // inherits both the signature and the later change.
    StanWizytyRamki zmieniona = podpisana;
    zmieniona.ZmienianaPoPodpisie = true;
    zmieniona.CzasZmiany = "18.12.2026 11:00";
    StanWizytyRamki status;
    status.StatusNfz = "Wysłano";
    // Has to be cleared by hand to get the word "błędne"; wszystko leaves it alone and its status
    // appears without that word.
    status.DaneNfzPoprawne = false;
    status.BledyPacjenta = {"1002"};
    StanWizytyRamki pelnoplatny;
    // With these visit codes the full-payer sentence replaces the general error text instead of
    // being added to it.
    pelnoplatny.BledyWizyty = {"1001", "4001"};
    StanWizytyRamki wszystko = zmieniona;
    wszystko.StatusNfz = "Rozliczono";
    wszystko.Zablokowana = true;
    wszystko.Blokujacy = "Nowak Jan";
    // Parts are joined by a comma only when present, so an untouched state gives an empty line.
    // The last row fixes the order: signature, change, status, lock.
    const std::vector<Przypadek> przypadki = {
        {"nothing", {}, ""},
        {"signed", podpisana, "Podpisano 18.12.2026 10:00"},
        {"changed after signing", zmieniona, "Podpisano 18.12.2026 10:00, zmieniano po podpisie 18.12.2026 11:00"},
        {"status with errors", status, "Status NFZ : Wysłano, błędne, Błędy NFZ w danych wizyty"},
        {"full payer wins over errors", pelnoplatny, "Wizyta nie dotyczy NFZ - pacjent pełnopłatny"},
        {"all", wszystko,
         "Podpisano 18.12.2026 10:00, zmieniano po podpisie 18.12.2026 11:00, Status NFZ : Rozliczono, "
         "Zablokowane przez : Nowak Jan"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        EXPECT_EQ(LiniaStatusuRamki(p.stan), p.linia);
    }
}
