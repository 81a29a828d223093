// The prescriptions form's e-prescription actions without a window, on the
// embedded database against the loopback fake of the P1 e-prescription
// service: the checks before a send, the send with the fetch of a queued
// package and what the user is told, the read-back and statuses, the
// cancellation with its "A" mark, the stored documents and the PIN notice.
#include "AkcjeP1Recept.h"
#include "PozycjeRecept.h"
#include "QelErrors.h"
#include "SMSMail.h"
#include "dE_recepta.h"
#include "dRecepty.h"
#include "support/OdpowiedziP1Recept.h"
#include "support/StanowiskoRecepty.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qel;
using namespace qel::test::odpowiedzi;
using qel::test::Stanowisko;

namespace {

constexpr const char* kZadanieUtracone = "urn:csioz:p1:erecepta:BrakZadania";
constexpr const char* kBladWewnetrzny = "urn:csioz:p1:kodMajor:bladWewnetrzny";

// The module over a workstation's two modules, every P1 call's description
// written down in order.
struct Akcje {
    explicit Akcje(Stanowisko& s) : wymiana(s.Modul()), akcje(*s.recepty, *wymiana)
    {
        akcje.przerwaOczekiwania = 0;
        akcje.wywolanie = [this](const char* opis, const std::function<void()>& praca) {
            opisy.emplace_back(opis);
            praca();
        };
    }
    std::unique_ptr<TdmE_recepta> wymiana;
    TdmAkcjeP1Recept akcje;
    std::vector<std::string> opisy;
};

std::string Blad(const std::function<void()>& praca)
{
    try {
        praca();
    } catch (const Error& e) {
        return e.what();
    }
    return "(no error)";
}

std::vector<std::string> Operacje(const Stanowisko& s)
{
    std::vector<std::string> out;
    for (const auto& q : s.fake.Requests())
        out.push_back(q.operation);
    return out;
}

class AkcjeP1Test : public ::testing::Test {
protected:
    void SetUp() override { SetP1Wire(P1WireValues()); }
};

} // namespace

// The issuing doctor must be the user; the items are checked as P1 takes
// them, the rows read again also after a refusal; nothing reaches P1.
TEST_F(AkcjeP1Test, TheChecksBeforeASendSendNothing)
{
    Stanowisko s(2);
    s.r.db.Exec("UPDATE RECEPTY SET JM = 'opk' WHERE RECEPTA = 500");
    s.recepty->ReceptyPacjentaOtworz(500);
    Akcje a(s);
    EXPECT_EQ(Blad([&] { a.akcje.SprawdzLekarza(100); }), "(no error)");
    EXPECT_EQ(Blad([&] { a.akcje.SprawdzLekarza(101); }), kLekarzInnyNizUzytkownik);
    EXPECT_EQ(Blad([&] { a.akcje.SprawdzPozycje(); }), "(no error)");

    s.r.db.Exec("UPDATE RECEPTY SET DAWKOWANIE = '3X1' WHERE RECEPTA = 500 AND POZYCJA = 2");
    s.recepty->ReceptyPacjentaOtworz(500);
    EXPECT_EQ(Blad([&] { a.akcje.SprawdzPozycje(); }), std::string(kDawkowanieNxM) + " - Amlodipinum 5 mg, 28 tabl.");
    EXPECT_EQ(s.recepty->NaglowekRecepty.FieldByName("KLUCZ").AsInteger(), 500) << "back on the prescription";
    EXPECT_EQ(s.recepty->Recepty.FieldByName("RECEPTA").AsInteger(), 500);
    EXPECT_EQ(a.opisy, std::vector<std::string>{});
    EXPECT_EQ(Operacje(s), std::vector<std::string>{});
}

// Each answer of P1 to a send: the calls made under their descriptions, the
// message the user is told, what the refreshed header shows.
TEST_F(AkcjeP1Test, TheSendFetchesAQueuedPackageAndTellsTheOutcome)
{
    const std::string br = kMessageLineBreak;
    const std::vector<std::string> wyslanie{"Wysyłanie recepty do P1"};
    const std::vector<std::string> zOczekiwaniem{"Wysyłanie recepty do P1", "Oczekiwanie na przetworzenie recepty w P1",
                                                 "Pobieranie danych recepty przetworzonej w P1"};
    struct Przypadek {
        const char* name;
        std::string zadanieNaglowka;
        std::vector<std::string> odpowiedzi;
        std::vector<std::string> opisy;
        bool wyslano;
        std::string komunikat;
        std::string klucz, zadanie;
    };
    const Przypadek przypadki[] = {
        {"accepted at once", "", {Przyjety("PK1", "1234", {{1, "K1"}})}, wyslanie, true,
         "Recepta została wysłana i zaakceptowana w P1" + br, "PK1", ""},
        {"queued, then accepted", "", {Zadanie("Z-1"), Przyjety("PK2", "5678", {{1, "K1"}})}, zOczekiwaniem, true,
         "Recepta została wysłana i zaakceptowana w P1" + br, "PK2", ""},
        {"queued twice", "", {Zadanie("Z-1"), Zadanie("Z-1")}, zOczekiwaniem, false,
         "Recepta została wysłana i jest przetwarzana w P1" + br + "Spróbuj za chwilę (do 10 min) pobrać jej dane z P1" +
             br,
         "", "Z-1"},
        {"accepted with a warning", "", {Przyjety("PK3", "1111", {{1, "K1", kOstrz, "Sprawdź dawkę"}})}, wyslanie, true,
         "Recepta została wysłana i zaakceptowana w P1" + br + "(Wystąpiły ostrzeżenia)", "PK3", ""},
        {"a rule error", "", {Przyjety("PK4", "2222", {{1, "", kBlad, "Zły lek"}})}, wyslanie, false,
         "Wystąpiły błędy przy przetwarzaniu recepty", "", ""},
        {"a lost task", "Z-9", {Wynik(kBladWewnetrzny, kZadanieUtracone, "Brak")}, wyslanie, false,
         "Recepta została usunięta z P1 i należy ją ponownie wysłać", "", ""},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.name);
        Stanowisko s(1);
        if (!c.zadanieNaglowka.empty()) {
            s.r.db.Exec("UPDATE NAGLOWEKRECEPTY SET P1_ID_ZADANIA = ? WHERE KLUCZ = 500", {Variant(c.zadanieNaglowka)});
            s.recepty->ReceptyPacjentaOtworz(500);
        }
        Akcje a(s);
        for (const std::string& o : c.odpowiedzi)
            s.fake.Reply(o);
        a.akcje.Wyslij();
        a.akcje.OdswiezPozycje();
        EXPECT_EQ(a.opisy, c.opisy);
        EXPECT_EQ(a.akcje.Wyslano(), c.wyslano);
        EXPECT_EQ(a.akcje.KomunikatWysylki(), c.komunikat);
        EXPECT_EQ(Operacje(s), std::vector<std::string>(c.opisy.size() == 1 ? 1 : 2, "zapisPakietuRecept"));
        TQelClientDataSet& n = s.recepty->NaglowekRecepty;
        EXPECT_EQ(n.FieldByName("KLUCZ").AsInteger(), 500);
        EXPECT_EQ(n.FieldByName("P1_KLUCZ").AsString(), c.klucz);
        EXPECT_EQ(n.FieldByName("P1_ID_ZADANIA").AsString(), c.zadanie);
    }
}

// The read-back after a failed send and the statuses go to P1 under their
// descriptions; P1 holding no such prescription clears the record of the send.
TEST_F(AkcjeP1Test, TheReadBackAndTheStatusesCallPOne)
{
    Stanowisko s(1);
    s.r.db.Exec("UPDATE NAGLOWEKRECEPTY SET P1_KLUCZ = 'OLD', P1_KOD_DOSTEPU = '0000' WHERE KLUCZ = 500");
    s.recepty->ReceptyPacjentaOtworz(500);
    Akcje a(s);
    s.fake.Reply("<wynik><ns3:major>urn:csioz:p1:kodMajor:Sukces</ns3:major></wynik>");
    a.akcje.OdczytPoBledzie();
    EXPECT_EQ(a.akcje.KomunikatOdczytu(), "Brak recepty w P1, usunięto informację o wysłaniu");
    EXPECT_EQ(s.H("P1_KLUCZ"), "<null>");

    s.r.db.Exec("UPDATE RECEPTY SET P1_KLUCZ = 'K1' WHERE RECEPTA = 500");
    s.recepty->ReceptyPacjentaOtworz(500);
    s.fake.Fault("Serwis niedostepny");
    EXPECT_EQ(Blad([&] { a.akcje.OdczytStatusow(); }), "Serwis niedostepny");
    EXPECT_EQ(a.opisy, (std::vector<std::string>{"Odczyt danych recepty w P1", "Odczyt statusów recepty w P1"}));
    EXPECT_EQ(Operacje(s), (std::vector<std::string>{"wyszukanieReceptWystawiajacego", "odczytPakietuRecept"}));
}

// A registered prescription is cancelled in P1 first and marked "A" unless
// P1 cancelled none of it; one with nothing left to cancel is refused before
// any call; one never sent is marked without P1.
TEST_F(AkcjeP1Test, TheCancellationMarksWhatPOneCancelled)
{
    const std::string br = kMessageLineBreak;
    struct Przypadek {
        const char* name;
        bool zarejestrowana;
        std::string status;   // P1_STATUS of the item
        std::vector<std::string> odpowiedzi;
        std::string blad;
        std::string komunikat;
        std::string wydrukowana;
        std::size_t wywolan;
    };
    const Przypadek przypadki[] = {
        {"cancelled in P1", true, "", {Anulowano("", "")}, "(no error)", "Anulowano pozycji recepty : 1/1" + br + br,
         "A", 1},
        {"cancelled with a warning", true, "", {Anulowano(kOstrz, "Uwaga")}, "(no error)",
         "Anulowano pozycji recepty : 1/1" + br + "(wystąpiły ostrzeżenia : 1, sprawdź status recepty)" + br, "A", 1},
        {"P1 cancelled none", true, "", {Anulowano(kBlad, "Zrealizowana")}, "(no error)",
         "Anulowano pozycji recepty : 0/1" + br + br + "(wystąpiły błędy : 1, sprawdź status recepty)", "<null>", 1},
        {"nothing left to cancel", true, "ZREALIZOWANA", {}, kBrakPozycjiDoAnulowania, "", "<null>", 0},
        {"never sent", false, "", {}, "(no error)", "", "A", 0},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.name);
        Stanowisko s(1);
        if (c.zarejestrowana)
            s.r.db.Exec("UPDATE RECEPTY SET P1_KLUCZ = 'K1', P1_STATUS = ? WHERE RECEPTA = 500",
                        {c.status.empty() ? Variant() : Variant(c.status)});
        s.recepty->ReceptyPacjentaOtworz(500);
        Akcje a(s);
        for (const std::string& o : c.odpowiedzi)
            s.fake.Reply(o);
        const std::string blad = Blad([&] {
            if (c.zarejestrowana)
                a.akcje.AnulujWP1();
            a.akcje.OznaczAnulowana(c.zarejestrowana);
        });
        EXPECT_EQ(blad, c.blad);
        if (blad == "(no error)" && c.zarejestrowana) {
            EXPECT_EQ(a.akcje.KomunikatAnulowania(), c.komunikat);
        }
        EXPECT_EQ(s.H("WYDRUKOWANA"), c.wydrukowana);
        EXPECT_EQ(s.fake.Requests().size(), c.wywolan);
        EXPECT_EQ(s.recepty->NaglowekRecepty.FieldByName("KLUCZ").AsInteger(), 500);
    }
}

// A stored document of the current row, or the plain refusal; the PIN
// notice of the current prescription, refused without an SMS phone.
TEST_F(AkcjeP1Test, TheStoredDocumentsAndThePinNotice)
{
    Stanowisko s(1);
    s.r.db.Exec("UPDATE NAGLOWEKRECEPTY SET P1_KOD_DOSTEPU = '432198', P1_RESPONSE = '<odpowiedz/>' WHERE KLUCZ = 500");
    s.recepty->ReceptyPacjentaOtworz(500);
    Akcje a(s);
    EXPECT_EQ(TdmAkcjeP1Recept::Dokument(s.recepty->NaglowekRecepty, "P1_RESPONSE"), "<odpowiedz/>");
    EXPECT_EQ(Blad([&] { TdmAkcjeP1Recept::Dokument(s.recepty->Recepty, "XML"); }), kBrakDanychERecepty);

    const WydrukDoWysylki w = a.akcje.PinDoWysylki(" 600100200 ", " pacjent@example.pl ", 7, 3);
    EXPECT_EQ(w.Typ, "S");
    EXPECT_EQ(w.Zaklad, 3);
    EXPECT_EQ(w.Temat, "PIN recepty");
    EXPECT_EQ(w.Tresc, "PIN recepty : 4321, z dnia 05-03-2021 (wysłano z systemu S.TARVEL)");
    EXPECT_EQ(w.Pacjent, 7);
    EXPECT_EQ(w.AdrSMS, "600100200");
    EXPECT_EQ(w.AdrMail, "pacjent@example.pl");
    EXPECT_EQ(w.Plik, "");
    EXPECT_EQ(Blad([&] { a.akcje.PinDoWysylki("  ", "", 7, 3); }), kBrakTelefonuSMS);
}
