// The rules of the e-ZLA sending worked out from plain values: the status,
// prefix and text an error of ZUS gives the documents it concerns; the case
// a correction takes.
#include "StanyZwolnien.h"
#include "QelErrors.h"
#include "zus_2021.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace qel;
using zus::RezultatWalidacjiEnumeracja;
using zus::RodzajBleduWalidacjiEnumeracja;

namespace qel {
// GoogleTest finds this overload through the namespace of its argument, so it has to stand in qel
// and not in the unnamed namespace below. A failed comparison then prints, for example, {refs: 1
// 2; B; "Błąd "; "E1 : Błąd składni"} instead of raw bytes.
void PrintTo(const BladDokumentowZUS& b, std::ostream* os)
{
    *os << "{refs:";
    for (const std::string& r : b.refs)
        *os << " " << r;
    *os << "; " << b.status << "; \"" << b.prefiks << "\"; \"" << b.tekst << "\"}";
}
} // namespace qel

namespace {

TEST(WysylkaZLA, AValidationErrorGivesItsStatusPrefixAndTextWithTheLocationWhenBothAreThere)
{
    // The fields from rodzaj to lokalizacja are put into the error of ZUS, and wynik is what has
    // to come out: the documents concerned, the status, the prefix and the text.
    struct Wiersz {
        const char* opis;
        RodzajBleduWalidacjiEnumeracja rodzaj;
        const char* kod;
        const char* tresc;
        const char* lokalizacja;  // nullptr: not sent
        BladDokumentowZUS wynik;
    };
    // The text is code, " : ", description, then ", " and the location if both are more than
    // blanks. A blank description is not trimmed: "E7" with " " gives "E7 :  ", one space from the
    // separator and one from the description. The prefix ends in a space, ready for something to
    // follow.
    const Wiersz tabela[] = {
        {"an error with its location", RodzajBleduWalidacjiEnumeracja::BLAD, "E12", "Zły PESEL", "ZLA/I/p1",
         {{"1", "2"}, "B", "Błąd ", "E12 : Zły PESEL, ZLA/I/p1"}},
        {"a warning without a location", RodzajBleduWalidacjiEnumeracja::OSTRZEZENIE, "W3", "Brak adresu", nullptr,
         {{"1", "2"}, "O", "Ostrzeżenie ", "W3 : Brak adresu"}},
        {"a blank location", RodzajBleduWalidacjiEnumeracja::BLAD, "E1", "Błąd składni", "  ",
         {{"1", "2"}, "B", "Błąd ", "E1 : Błąd składni"}},
        {"a blank description keeps the location out", RodzajBleduWalidacjiEnumeracja::BLAD, "E7", " ", "ZLA/II",
         {{"1", "2"}, "B", "Błąd ", "E7 :  "}},
    };
    for (const Wiersz& w : tabela) {
        SCOPED_TRACE(w.opis);
        // Both shapes the channel answers with (test and send) read alike.
        zus::docTypeRef_BladWalidacji b1;
        zus::docTypeRef_BladWalidacji2 b2;
        b1.NrRef = std::vector<std::string>{"1", "2"};
        b2.NrRef = std::vector<std::string>{"1", "2"};
        b1.Rodzaj = b2.Rodzaj = w.rodzaj;
        b1.KodBledu = b2.KodBledu = w.kod;
        b1.OpisBledu = b2.OpisBledu = w.tresc;
        // A std::string must not be built from a null pointer, so the member is left unset for
        // these rows; that is a different input from the row whose location holds blanks.
        if (w.lokalizacja) {
            b1.Lokalizacja = std::string(w.lokalizacja);
            b2.Lokalizacja = std::string(w.lokalizacja);
        }
        EXPECT_EQ(BladWalidacjiZUS(b1), w.wynik);
        EXPECT_EQ(BladWalidacjiZUS(b2), w.wynik);
    }
    // An error that names no document marks none.
    zus::docTypeRef_BladWalidacji bezRef;
    // NrRef is not set, which yields an empty list of documents and no failure. Status, prefix and
    // text are still worked out, so the caller can report an error of the session as a whole.
    bezRef.Rodzaj = RodzajBleduWalidacjiEnumeracja::BLAD;
    bezRef.KodBledu = "E9";
    bezRef.OpisBledu = "Sesja";
    EXPECT_EQ(BladWalidacjiZUS(bezRef), (BladDokumentowZUS{{}, "B", "Błąd ", "E9 : Sesja"}));
}

TEST(WysylkaZLA, ARefusedPackageIsAnErrorAndAWarnedOneAWarningWithThePackagesErrorAsText)
{
    zus::docTypeRef_kmdk_RezultatWysylkiPakietu negatywny;
    negatywny.NrRef = {"3", "4", "5"};
    negatywny.Wynik = RezultatWalidacjiEnumeracja::NEGATYWNY;
    // The error is filled in before the move below, because the package result owns it afterwards
    // and the local pointer is null.
    auto blad = std::make_unique<zus::docTypeRef_Rezultat2>();
    blad->KodBledu = "105";
    blad->OpisBledu = "Płatnik nie istnieje";
    negatywny.Blad = std::move(blad);
    EXPECT_EQ(BladPakietuZUS(negatywny),
              (BladDokumentowZUS{{"3", "4", "5"}, "B", "Błąd ", "105 : Płatnik nie istnieje"}));

    zus::docTypeRef_kmdk_RezultatWysylkiPakietu ostrzezenie;
    ostrzezenie.NrRef = {"6"};
    // No Blad is attached, so the text comes out empty. The status and prefix follow Wynik alone
    // and do not wait for an error object.
    ostrzezenie.Wynik = RezultatWalidacjiEnumeracja::OSTRZEZENIE;
    EXPECT_EQ(BladPakietuZUS(ostrzezenie), (BladDokumentowZUS{{"6"}, "O", "Ostrzeżenie ", ""}));
}

TEST(WysylkaZLA, ACorrectionTakesItsCaseFromTheCurrentOneTheBackDatingAndTheSendingBefore)
{
    const char* wsteczny = "Poprzednie zwolnienie obejmowało okres wsteczny, bieżące też musi";
    const char* nieobslugiwany = "Nieobsługiwany przypadek (nie powinien wystąpić)";
    struct Wiersz {
        int obecny;
        bool wsteczne;
        int poprzedni;   // the case of the sending before the current one; -1: must not be read
        int wynik;       // 0: refused with the message
        const char* komunikat;
    };
    // Case 1 becomes 3, or 5 when back-dated; case 4 becomes 6 when back-dated and is refused
    // otherwise. The remaining rows go by the sending before: 1 leads to 11 or, back-dated, 12,
    // and 4 leads to 13 only when back-dated. Case 3 belongs to both groups, depending on
    // wsteczne.
    const Wiersz tabela[] = {
        {1, false, -1, 3, nullptr},
        {3, false, -1, 3, nullptr},
        {1, true, -1, 5, nullptr},
        {4, true, -1, 6, nullptr},
        {4, false, -1, 0, wsteczny},
        // A back-dated case 3 and any other case: by the sending before.
        {3, true, 1, 12, nullptr},
        {2, false, 1, 11, nullptr},
        {2, true, 1, 12, nullptr},
        {2, true, 4, 13, nullptr},
        {2, false, 4, 0, wsteczny},
        {2, false, 2, 0, nieobslugiwany},
        {5, true, 0, 0, nieobslugiwany},
    };
    for (const Wiersz& w : tabela) {
        SCOPED_TRACE(std::to_string(w.obecny) + (w.wsteczne ? " back-dated" : "") + " after " +
                     std::to_string(w.poprzedni));
        int odczyty = 0;
        // The earlier case is handed over as a function so that it is fetched only when the rule
        // needs it. The counter shows whether and how often that happened.
        auto poprzedni = [&] {
            ++odczyty;
            return w.poprzedni;
        };
        if (w.komunikat) {
            try {
                PrzypadekKorekty(w.obecny, w.wsteczne, poprzedni);
                // Reached only if no exception came. It records a failure without throwing, so the
                // handler below cannot take it for the expected refusal.
                ADD_FAILURE() << "accepted";
            } catch (const Error& e) {
                EXPECT_STREQ(e.what(), w.komunikat);
            }
        } else {
            EXPECT_EQ(PrzypadekKorekty(w.obecny, w.wsteczne, poprzedni), w.wynik);
        }
        // Checked after refusals too. A row with -1 must decide without asking; any other must ask
        // exactly once, even if it ends in a message.
        EXPECT_EQ(odczyty, w.poprzedni < 0 ? 0 : 1);
    }
}

} // namespace
