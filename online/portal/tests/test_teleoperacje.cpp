// The operations of the online service client against the fake service:
// each sends its members in the service's order after the session keys and
// reads its reply members only on success; the payment operations that
// raise, the package upload of a patient's history, the terms' round trip.
#include "QelDateTime.h"
#include "QelEncoding.h"
#include "QelErrors.h"
#include "support/ScopedTimeZone.h"
#include "support/TeleStanowisko.h"


using namespace qel;
using namespace qel::test;

namespace {

class TeleOperacje : public TeleStanowisko {
protected:
    // Date-times travel as UTC: 09:00 in Warsaw in January is 08:00 UTC.
    ScopedTimeZone strefa_{"Europe/Warsaw"};
    // Fills the placeholders with the current session's values, so the client must be logged in
    // first. Parsing and dumping again gives the expected text the same formatting as the dump of
    // the received envelope, and the two can be compared as plain strings.
    std::string Koperta(std::string text) const
    {
        // The search starts again from the beginning after each replacement, so it ends only if
        // the inserted value does not contain its own placeholder.
        for (const auto& [from, to] :
             {std::pair<std::string, std::string>{"$S", klient_->Sesja}, {"$K", klient_->KluczSesji}})
            for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from))
                text.replace(at, from.size(), to);
        return FakeJson::parse(text).dump();
    }
};

// Receives what the operations return through their parameters. The starting values are ones that
// no scripted reply gives, such as -1 or the member "przed", so a parameter left untouched can be
// told from one that was written.
struct Wyjscie {
    TeleJson j = TeleJson::parse(R"({"przed":"1"})");
    int i = -1;
    std::int64_t k = -1;
    double d = -1;
    bool b = false;
    std::string s, s2;
};

// Both constants hold local wall-clock time; the shift to UTC happens when a call writes them. The
// second has minutes and seconds to show that these are kept: 09:30:15 goes out as 08:30:15.
const TDateTime kDzien = EncodeDate(2027, 1, 5) + EncodeTime(9, 0, 0, 0);
const TDateTime kDzien2 = EncodeDate(2027, 1, 5) + EncodeTime(9, 30, 15, 0);

// One table drives all the operations through the same loop. The cases share one client, one
// session and one set of output variables, so a value in w carries over to the next case until a
// call overwrites it.
TEST_F(TeleOperacje, EachOperationSendsItsMembersInTheServicesOrderAndReadsItsReply)
{
    Zalogowany();
    Wyjscie w;
    const TeleJson obiekt = TeleJson::parse(R"({"a":"ą"})");
    // The function name is the one the service knows, which may differ from the client's method:
    // ZmianaHasla calls ZmianaHaslaFirmy and UsunOsobe calls UsunOsoby. The last member may stay
    // empty when a reply has nothing to read.
    struct Przypadek {
        std::string funkcja;
        std::function<bool(TdmTeleClient&)> wywolaj;
        std::string koperta;      // JSON text or "@file"
        FakeJson odpowiedz;       // the reply's own members
        std::function<void()> sprawdz;
    };
    // Hands out a fresh copy, so whatever a call does to its argument cannot reach the cases that
    // follow. The Polish letter inside shows that text is carried as UTF-8.
    auto j = [&] { return obiekt; };
    const std::vector<Przypadek> przypadki{
        {"ZapiszDaneFirmy",
         [&](TdmTeleClient& k) {
             TeleJson d = TeleJson::parse(R"({"nazwa":"Przychodnia Zdrowie","nip":"5260001246","miasto":"Łódź"})");
             return k.ZapiszDaneFirmy(d, 0);
         },
         "@zapisz_dane_firmy.json", {}, {}},
        {"DopisanieRezerwacji",
         [&](TdmTeleClient& k) {
             // The caller chooses the key R17 for its reservation, and the reply uses the same key
             // to tell which number the service gave it, here 991.
             TeleJson d = TeleJson::parse(
                 R"({"R17":{"dyzur":"51","od":"2027-01-05T08:00:00+00:00","pacjent":"8812"}})");
             return k.DopisanieRezerwacji(d, w.j);
         },
         "@dopisanie_rezerwacji.json", {{"wykaz_rezerwacji", {{"R17", "991"}}}},
         [&] { EXPECT_EQ(w.j.dump(), R"({"R17":"991"})"); }},
        {"ZlecenieZaplatyPacjentaDlaFirmy",
         [&](TdmTeleClient& k) {
             // The amount is passed as text, and the caller gets only the content of
             // "opis_zaplaty", not the whole reply.
             TeleJson d = TeleJson::parse(R"({"kwota":"120.00","tytul":"Wizyta 5 stycznia"})");
             return k.ZlecenieZaplatyPacjentaDlaFirmy(8812, d, w.j);
         },
         "@zlecenie_zaplaty.json", {{"opis_zaplaty", {{"link", "https://pay.example/1"}}}},
         [&] { EXPECT_EQ(w.j.dump(), R"({"link":"https://pay.example/1"})"); }},
        {"RejestracjaFirmy",
         [&](TdmTeleClient& k) {
             // Registration happens before a firm has a session, so the envelope has no session
             // keys. The member "partnermp" is not in the caller's object: the client adds it
             // after the firm's own data.
             TeleJson d = TeleJson::parse(R"({"nazwa":"Zdrowie","nip":"5260001246"})");
             return k.RejestracjaFirmy(d);
         },
         R"({"dane_firmy":{"nazwa":"Zdrowie","nip":"5260001246","partnermp":"807916"}})", {}, {}},
        {"WyrejestrowanieFirmy", [&](TdmTeleClient& k) { return k.WyrejestrowanieFirmy(3); },
         R"({"sesja":"$S","kluczsesji":"$K","filia":"3"})", {}, [&] { EXPECT_TRUE(klient_->Zalogowany()); }},
        {"PrzywrocenieFilii", [&](TdmTeleClient& k) { return k.PrzywrocenieFilii(2); },
         R"({"sesja":"$S","kluczsesji":"$K","filia":"2"})", {}, {}},
        {"NowaFiliaFirmy", [&](TdmTeleClient& k) { return k.NowaFiliaFirmy(w.i); },
         R"({"sesja":"$S","kluczsesji":"$K"})", {{"filia", "5"}}, [&] { EXPECT_EQ(w.i, 5); }},
        {"ZmianaHaslaFirmy", [&](TdmTeleClient& k) { return k.ZmianaHasla("stare", "nowe"); },
         R"({"sesja":"$S","kluczsesji":"$K","stare_haslo":"stare","nowe_haslo":"nowe"})", {}, {}},
        {"PobierzDaneFirmy", [&](TdmTeleClient& k) { return k.PobierzDaneFirmy(w.j, 0); },
         R"({"sesja":"$S","kluczsesji":"$K","filia":"0"})", {{"dane_firmy", {{"nazwa", "Zdrowie"}}}},
         [&] { EXPECT_EQ(w.j.dump(), R"({"nazwa":"Zdrowie"})"); }},
        {"PobierzZaklady", [&](TdmTeleClient& k) { return k.PobierzWykazZakladow(w.j, 1); },
         R"({"sesja":"$S","kluczsesji":"$K","filia":"1"})", {{"lista_zakladow", {{"1", "Poradnia"}}}},
         [&] { EXPECT_EQ(w.j.dump(), R"({"1":"Poradnia"})"); }},
        {"DolaczZaklad", [&](TdmTeleClient& k) { w.k = k.DolaczZaklad("Poradnia", "P01", "POZ", 0); return w.k == 31; },
         R"({"sesja":"$S","kluczsesji":"$K","filia":"0","nazwa":"Poradnia","ident":"P01","grupa":"POZ"})",
         {{"kluczzakladu", "31"}}, {}},
        {"AktualizujZaklady",
         [&](TdmTeleClient& k) { TeleJson d = j(); return k.AktualizacjaZakladow(d, 0); },
         R"({"sesja":"$S","kluczsesji":"$K","filia":"0","lista_zakladow":{"a":"ą"}})", {}, {}},
        {"UsunZaklady", [&](TdmTeleClient& k) { TeleJson d = j(); return k.UsunZaklady(d, 0); },
         R"({"sesja":"$S","kluczsesji":"$K","filia":"0","lista_zakladow":{"a":"ą"}})", {}, {}},
        {"PobierzOsoby", [&](TdmTeleClient& k) { return k.PobierzWykazOsob(w.j, 0); },
         R"({"sesja":"$S","kluczsesji":"$K","filia":"0"})", {{"lista_osob", {{"7", "Nowak"}}}},
         [&] { EXPECT_EQ(w.j.dump(), R"({"7":"Nowak"})"); }},
        {"DopiszOsobe", [&](TdmTeleClient& k) { return k.DopiszOsobe(obiekt, w.j, w.b, 0); },
         R"({"sesja":"$S","kluczsesji":"$K","filia":"0","osoba":{"a":"ą"}})",
         {{"osoba", {{"id", "70"}}}, {"nowa", "T"}},
         [&] {
             // The person and the flag come back separately: "osoba" replaces the object in w.j,
             // and "nowa" equal to T turns w.b from false to true.
             EXPECT_EQ(w.j.dump(), R"({"id":"70"})");
             EXPECT_TRUE(w.b);
         }},
        {"AktualizujOsoby", [&](TdmTeleClient& k) { TeleJson d = j(); return k.AktualizacjaOsob(d, 0); },
         R"({"sesja":"$S","kluczsesji":"$K","filia":"0","lista_osob":{"a":"ą"}})", {}, {}},
        {"UsunOsoby", [&](TdmTeleClient& k) { TeleJson d = j(); return k.UsunOsobe(d, 0); },
         R"({"sesja":"$S","kluczsesji":"$K","filia":"0","lista_osob":{"a":"ą"}})", {}, {}},
        {"PobierzWykazUmow", [&](TdmTeleClient& k) { return k.PobierzWykazUmow(w.j, 0); },
         R"({"sesja":"$S","kluczsesji":"$K","filia":"0"})", {{"wykaz_umow", {{"1", "2027"}}}},
         [&] { EXPECT_EQ(w.j.dump(), R"({"1":"2027"})"); }},
        {"NowaWersjaUmowy", [&](TdmTeleClient& k) { return k.NowaWersjaUmowy(kDzien, 0); },
         R"({"sesja":"$S","kluczsesji":"$K","filia":"0","poczatekumowy":"2027-01-05T08:00:00+00:00"})", {}, {}},
        {"PobierzPozycjeUmowy", [&](TdmTeleClient& k) { return k.PobierzPozycjeUmowy(4, w.j, 0); },
         R"({"sesja":"$S","kluczsesji":"$K","filia":"0","wersjaumowy":"4"})", {{"pozycje_umowy", {{"p", "1"}}}},
         [&] { EXPECT_EQ(w.j.dump(), R"({"p":"1"})"); }},
        {"DopiszPozycjeUmowy", [&](TdmTeleClient& k) { TeleJson d = j(); return k.DopiszPozycjeUmowy(4, d, 0); },
         R"({"sesja":"$S","kluczsesji":"$K","filia":"0","wersjaumowy":"4","pozycje_umowy":{"a":"ą"}})", {}, {}},
        {"AktualizujPozycjeUmowy",
         [&](TdmTeleClient& k) { TeleJson d = j(); return k.AktualizujPozycjeUmowy(4, d, 0); },
         R"({"sesja":"$S","kluczsesji":"$K","filia":"0","wersjaumowy":"4","pozycje_umowy":{"a":"ą"}})", {}, {}},
        {"UsunPozycjeUmowy", [&](TdmTeleClient& k) { return k.UsunPozycjeUmowy(4, "12,13", 0); },
         R"({"sesja":"$S","kluczsesji":"$K","filia":"0","wersjaumowy":"4","pozycje_umowy":"12,13"})", {}, {}},
        {"PobierzDaneStatystyczne", [&](TdmTeleClient& k) { return k.PobierzDaneStatystyczne(2026, 12, w.j, 0); },
         R"({"sesja":"$S","kluczsesji":"$K","filia":"0","rok":"2026","miesiac":"12"})",
         {{"statystyka", FakeJson::array({1, 2})}}, [&] { EXPECT_EQ(w.j.dump(), "[1,2]"); }},
        {"PobierzDzialania", [&](TdmTeleClient& k) { return k.PobierzDzialaniaZSerwera(w.j); },
         R"({"sesja":"$S","kluczsesji":"$K"})", {{"dzialania_do_realizacji", {{"77", {{"r", "1"}}}}}},
         [&] { EXPECT_EQ(w.j.dump(), R"({"77":{"r":"1"}})"); }},
        {"WykonaneDzialania", [&](TdmTeleClient& k) { TeleJson d = j(); return k.WykonaneDzialaniaZSerwera(d); },
         R"({"sesja":"$S","kluczsesji":"$K","dzialania_wykonane":{"a":"ą"}})", {}, {}},
        {"OsobaDoPacjenta",
         [&](TdmTeleClient& k) {
             // The "kluczsesji" inside the message belongs to the conversation and is 0 here; it
             // is not the login's key, which stands beside "komunikat" in the envelope.
             TeleJson d = TeleJson::parse(R"({"info":"Dzień dobry","kluczsesji":"0","lpsesji":"0","sms":"N","ident":"50"})");
             return k.OsobaDoPacjenta(d);
         },
         R"({"sesja":"$S","kluczsesji":"$K","komunikat":{"info":"Dzień dobry","kluczsesji":"0","lpsesji":"0","sms":"N","ident":"50"}})",
         {{"kluczkomunikatu", "501"}, {"kluczsesji", "502"}, {"lpsesji", "3"}},
         [&] {
             // This reply is read into fields of the client instead of output parameters. Its
             // "kluczsesji" lands in SesjaKomunikatu, and the numbers, sent as text, are
             // converted.
             EXPECT_EQ(klient_->KluczKomunikatu, 501);
             EXPECT_EQ(klient_->SesjaKomunikatu, 502);
             EXPECT_EQ(klient_->LpKomunikatu, 3);
         }},
        {"PobierzKomunikatyDoOsoby", [&](TdmTeleClient& k) { return k.PobierzKomunikatyDoOsoby(w.j); },
         R"({"sesja":"$S","kluczsesji":"$K"})", {{"komunikaty", {{"1", "Dzień dobry"}}}},
         [&] { EXPECT_EQ(w.j.dump(), R"({"1":"Dzień dobry"})"); }},
        {"OdebranoKomunikatyDoOsoby",
         [&](TdmTeleClient& k) { TeleJson d = j(); return k.OdebranoKomunikatyDoOsoby("1,2", d); },
         R"({"sesja":"$S","kluczsesji":"$K","odebrane_komunikaty":"1,2","odrzucone_komunikaty":{"a":"ą"}})", {}, {}},
        {"OpinieDlaOsoby", [&](TdmTeleClient& k) { return k.PobierzOpinieOsoby(40, w.i, w.d, w.j); },
         R"({"sesja":"$S","kluczsesji":"$K","maxklucz":"40"})",
         {{"ilosc_opinii", "2"}, {"srednia_punktow", 4.5}, {"wykaz_opinii", FakeJson::array({"dobra"})}},
         [&] {
             // The count arrives as the text "2" and the average as a JSON number, and both are
             // read. The value 4.5 has an exact binary form, so comparing for equality is sound.
             EXPECT_EQ(w.i, 2);
             EXPECT_EQ(w.d, 4.5);
             EXPECT_EQ(w.j.dump(), R"(["dobra"])");
         }},
        {"RejestracjaDyzurow", [&](TdmTeleClient& k) { TeleJson d = j(); return k.RejestracjaDyzurow(d, w.j); },
         R"({"sesja":"$S","kluczsesji":"$K","nowe_dyzury":{"a":"ą"}})", {{"utworzone_dyzury", {{"D1", "51"}}}},
         [&] { EXPECT_EQ(w.j.dump(), R"({"D1":"51"})"); }},
        {"AktualizacjaDyzurow", [&](TdmTeleClient& k) { TeleJson d = j(); return k.AktualizacjaDyzurow(d); },
         R"({"sesja":"$S","kluczsesji":"$K","aktualizowane_dyzury":{"a":"ą"}})", {}, {}},
        {"UsuniecieDyzurow", [&](TdmTeleClient& k) { TeleJson d = j(); return k.UsuniecieDyzurow(d); },
         R"({"sesja":"$S","kluczsesji":"$K","usuwane_dyzury":{"a":"ą"}})", {}, {}},
        {"PamietajNieobecnosc", [&](TdmTeleClient& k) { TeleJson d = j(); return k.PamietajNieobecnosc(d, w.k); },
         R"({"sesja":"$S","kluczsesji":"$K","nowa_nieobecnosc":{"a":"ą"}})", {{"klucznieobecnosci", "61"}},
         [&] { EXPECT_EQ(w.k, 61); }},
        {"UsunNieobecnosc", [&](TdmTeleClient& k) { TeleJson d = j(); return k.UsunNieobecnosc(d); },
         R"({"sesja":"$S","kluczsesji":"$K","usuwana_nieobecnosc":{"a":"ą"}})", {}, {}},
        {"UsuniecieRezerwacji", [&](TdmTeleClient& k) { TeleJson d = j(); return k.UsuniecieRezerwacji(d, w.j); },
         R"({"sesja":"$S","kluczsesji":"$K","usuwane_rezerwacje":{"a":"ą"}})", {{"wykaz_rezerwacji", {{"R1", "0"}}}},
         [&] { EXPECT_EQ(w.j.dump(), R"({"R1":"0"})"); }},
        {"UtworzeniePlatnosciPacjenta",
         [&](TdmTeleClient& k) { TeleJson d = j(); return k.UtworzeniePlatnosciPacjenta(0, d, w.k); },
         R"({"sesja":"$S","kluczsesji":"$K","dane_platnosci":{"a":"ą"}})", {{"klucz_platnosci", "81"}},
         [&] { EXPECT_EQ(w.k, 81); }},
        {"UtworzeniePlatnosciPacjenta",
         [&](TdmTeleClient& k) { TeleJson d = j(); return k.UtworzeniePlatnosciPacjenta(4, d, w.k); },
         R"({"sesja":"$S","kluczsesji":"$K","filia":"4","dane_platnosci":{"a":"ą"}})", {{"klucz_platnosci", "x"}},
         [&] { EXPECT_EQ(w.k, 0); }},
        {"CennikiPacjentaDlaFirmy", [&](TdmTeleClient& k) { return k.CennikiPacjentaDlaFirmy(8812, 0, w.j); },
         R"({"sesja":"$S","kluczsesji":"$K","ident":"8812"})", {{"cenniki_pacjenta", FakeJson::array({"C1"})}},
         [&] { EXPECT_EQ(w.j.dump(), R"(["C1"])"); }},
        {"CennikiPacjentaDlaFirmy", [&](TdmTeleClient& k) { return k.CennikiPacjentaDlaFirmy(8812, 2, w.j); },
         R"({"sesja":"$S","kluczsesji":"$K","ident":"8812","filia":"2"})", {{"cenniki_pacjenta", FakeJson::array()}},
         [&] { EXPECT_EQ(w.j.dump(), "[]"); }},
        {"RabatPacjentaDlaFirmy", [&](TdmTeleClient& k) { TeleJson d = j(); return k.RabatPacjentaDlaFirmy(8812, d, w.d); },
         R"({"ident":"8812","sesja":"$S","kluczsesji":"$K","dane_zaplaty":{"a":"ą"}})", {{"rabat", 12.5}},
         [&] { EXPECT_EQ(w.d, 12.5); }},
        {"AnulowanieZaplatyPacjentaDlaFirmy",
         [&](TdmTeleClient& k) { return k.AnulowanieZaplatyPacjentaDlaFirmy(8812, 44); },
         R"({"ident":"8812","klucz":"44","sesja":"$S","kluczsesji":"$K"})", {}, {}},
        {"HarmonogramPacDlaOsoby", [&](TdmTeleClient& k) { return k.HarmonogramPacDlaOsoby("P9", kDzien, kDzien2, w.j); },
         R"({"sesja":"$S","kluczsesji":"$K","ident":"P9","poczatek":"2027-01-05T08:00:00+00:00","koniec":"2027-01-05T08:30:15+00:00"})",
         {{"harmonogram", FakeJson::array({{{"lp", "1"}}})}}, [&] { EXPECT_EQ(w.j.dump(), R"([{"lp":"1"}])"); }},
        {"HarmonogramPacNowy",
         [&](TdmTeleClient& k) {
             // Three flags of the same type stand side by side and are easy to swap. Of N, T, N
             // the middle one goes out as "powzmian"; the number the service gives the new entry
             // comes back in the last parameter.
             return k.HarmonogramPacNowy("P9", kDzien, kDzien2, "L", "Lek", "Łyżka syropu", "N", "T", "N", w.k);
         },
         R"({"sesja":"$S","kluczsesji":"$K","ident":"P9","nakiedy":"2027-01-05T08:00:00+00:00","powiadomic":"2027-01-05T08:30:15+00:00","rodzaj":"L","powzmian":"T","powwykonania":"N","tytul":"Lek","trescl":"Łyżka syropu","wycofano":"N"})",
         {{"lpharmonogramu", "6"}}, [&] { EXPECT_EQ(w.k, 6); }},
        {"HarmonogramPacZmianaOsoba",
         [&](TdmTeleClient& k) {
             // The flags are the reverse of those in the previous case, so a constant in place of
             // an argument would show. The entry to change is named by the last argument, 6, which
             // is sent as "lpharmonogramu".
             return k.HarmonogramPacZmianaOsoba("P9", kDzien, kDzien2, "L", "Lek", "Dwie łyżki", "T", "N", "T", 6);
         },
         R"({"sesja":"$S","kluczsesji":"$K","ident":"P9","lpharmonogramu":"6","nakiedy":"2027-01-05T08:00:00+00:00","powiadomic":"2027-01-05T08:30:15+00:00","rodzaj":"L","powzmian":"N","powwykonania":"T","tytul":"Lek","trescl":"Dwie łyżki","wycofano":"T"})",
         {}, {}},
        {"HarmonogramPacUsunOsoba", [&](TdmTeleClient& k) { return k.HarmonogramPacUsunOsoba("P9", 6); },
         R"({"sesja":"$S","kluczsesji":"$K","ident":"P9","lpharmonogramu":"6"})", {}, {}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.funkcja);
        // The reply has to be in place before the call, since the operation sends its request and
        // reads the answer within that one call.
        fake_.Dodaj(p.funkcja, p.odpowiedz);
        const bool ok = p.wywolaj(*klient_);
        EXPECT_TRUE(ok) << klient_->OstatniBlad();
        // This one is fatal, because calling back() on an empty list in the next line would be
        // undefined behaviour.
        ASSERT_FALSE(fake_.Wywolania().empty());
        const auto ostatnie = fake_.Wywolania().back();
        EXPECT_EQ(ostatnie.Funkcja, p.funkcja);
        // A leading @ selects a file: "@zlecenie_zaplaty.json" loses its first character and is
        // loaded as "zlecenie_zaplaty.json", with the session's values passed along. Anything else
        // is taken as JSON text and goes through Koperta.
        const std::string oczekiwana = p.koperta[0] == '@'
                                           ? Wzorzec(p.koperta.substr(1), klient_->Sesja, klient_->KluczSesji).dump()
                                           : Koperta(p.koperta);
        EXPECT_EQ(ostatnie.Koperta.dump(), oczekiwana);
        // The client's last result names the service's function, not its own method, so the
        // password change leaves "Wykonano ZmianaHaslaFirmy".
        EXPECT_EQ(klient_->OstatniWynik(), "Wykonano " + p.funkcja);
        // Calling an empty std::function would throw std::bad_function_call, hence the test before
        // it.
        if (p.sprawdz)
            p.sprawdz();
    }
    EXPECT_EQ(fake_.Naruszenia(), std::vector<std::string>{});
}

// Klient() gives a client that has not logged in, unlike Zalogowany() in the other tests. Ordinary
// operations then answer false or 0 and leave no reason, while the payment operations throw.
TEST_F(TeleOperacje, WithoutASessionOperationsSendNothingAndThePaymentOnesRaise)
{
    TdmTeleClient& k = Klient();
    Wyjscie w;
    TeleJson d = TeleJson::object();
    EXPECT_FALSE(k.PobierzDaneFirmy(w.j, 0));
    EXPECT_FALSE(k.NowaFiliaFirmy(w.i));
    EXPECT_EQ(k.DolaczZaklad("a", "b", "c", 0), 0);
    EXPECT_FALSE(k.DaneHistoriiPacjenta("A1", "historia"));
    EXPECT_FALSE(k.WyrejestrowanieFirmy(0));
    EXPECT_FALSE(k.HarmonogramPacUsunOsoba("P9", 1));
    EXPECT_EQ(k.OstatniBlad(), "");
    // The output parameter still has its starting value, so the operation gave up before touching
    // it.
    EXPECT_EQ(w.i, -1);
    // Turns an exception into its message, so that it can be compared like any other value. If
    // nothing is thrown, the marker text comes back and the comparison fails; an exception of
    // another type is left to GoogleTest to report.
    auto blad = [&](const std::function<void()>& f) {
        try {
            f();
        } catch (const Error& e) {
            return std::string(e.what());
        }
        return std::string("(bez wyjątku)");
    };
    EXPECT_EQ(blad([&] { k.RabatPacjentaDlaFirmy(8812, d, w.d); }), "Proszę się zalogować");
    // The discount began at -1, so it is set to 0 before the session is checked: a caller that
    // catches the error does not go on with an old discount.
    EXPECT_EQ(w.d, 0);
    EXPECT_EQ(blad([&] { k.ZlecenieZaplatyPacjentaDlaFirmy(8812, d, w.j); }), "Proszę się zalogować");
    EXPECT_EQ(blad([&] { k.AnulowanieZaplatyPacjentaDlaFirmy(8812, 1); }), "Proszę się zalogować");
    // Both channels are checked, because the patient's history travels as an upload and not as a
    // function call.
    EXPECT_EQ(Funkcje(), std::vector<std::string>{});
    EXPECT_TRUE(fake_.Posty().empty());

    // A session without its identifier cannot send either.
    ASSERT_TRUE(k.LogowanieFirmy(kLoginFirmy, kHasloFirmy));
    // The client still counts as logged in, but has nothing to identify the session with. That is
    // a different case from having no session: now ordinary operations set a reason too, and the
    // payment ones throw with the same text.
    k.Sesja.clear();
    EXPECT_FALSE(k.PobierzDaneFirmy(w.j, 0));
    EXPECT_EQ(k.OstatniBlad(), "Brak identyfikatora sesji");
    EXPECT_EQ(blad([&] { k.RabatPacjentaDlaFirmy(8812, d, w.d); }), "Brak identyfikatora sesji");
    // A fault of the call reaches the caller of a payment operation.
    ASSERT_TRUE(k.LogowanieFirmy(kLoginFirmy, kHasloFirmy));
    // The character ! is not in the Base64 alphabet, so the result cannot be decoded. The message
    // thrown starts with the name of the function that failed.
    fake_.Wynik("ZlecenieZaplatyPacjentaDlaFirmy", "!!");
    EXPECT_EQ(blad([&] { k.ZlecenieZaplatyPacjentaDlaFirmy(8812, d, w.j); }),
              "ZlecenieZaplatyPacjentaDlaFirmy : odpowiedź serwera nie jest tekstem Base64");
    fake_.Odmowa("RabatPacjentaDlaFirmy", "Pacjent nieznany");
    // A refusal by the service is not a fault of the call: even a payment operation answers false
    // and leaves the reason in OstatniBlad, without throwing.
    EXPECT_FALSE(k.RabatPacjentaDlaFirmy(8812, d, w.d));
    EXPECT_EQ(k.OstatniBlad(), "Pacjent nieznany");
}

TEST_F(TeleOperacje, UnregisteringTheWholeFirmClosesTheSessionWhateverTheVerdict)
{
    for (const bool odmowa : {false, true}) {
        SCOPED_TRACE(odmowa);
        // Every round needs a client of its own, since the call under test ends the session that
        // the login opened.
        TdmTeleClient k(Ustawienia(), Srodowisko());
        ASSERT_TRUE(k.LogowanieFirmy(kLoginFirmy, kHasloFirmy));
        if (odmowa)
            fake_.Odmowa("WyrejestrowanieFirmy", "Niezapłacone rachunki");
        // The return value follows the service's verdict, but the session is closed either way.
        // This holds for branch 0, the whole firm; unregistering branch 3 in the table above
        // leaves the client logged in.
        EXPECT_EQ(k.WyrejestrowanieFirmy(0), !odmowa);
        EXPECT_EQ(k.OstatniBlad(), odmowa ? "Niezapłacone rachunki" : "");
        EXPECT_EQ(fake_.Wywolania().back().Koperta["filia"], "0");
        EXPECT_FALSE(k.Zalogowany());
        EXPECT_EQ(k.Sesja, "");
    }
}

TEST_F(TeleOperacje, RepliesThatCannotBeReadGiveTheirDocumentedResults)
{
    TdmTeleClient& k = Zalogowany();
    Wyjscie w;
    // "filia" that is not a number: True and 0.
    fake_.Odpowiedz("NowaFiliaFirmy", {{"poprawnosc", "T"}, {"wygasa_za_sekund", "600"}, {"filia", "x"}});
    EXPECT_TRUE(k.NowaFiliaFirmy(w.i));
    EXPECT_EQ(w.i, 0);
    // A refused unit gives 0 with the reason; so does a reply without its key.
    fake_.Odmowa("DolaczZaklad", "Zakład już dołączony");
    EXPECT_EQ(k.DolaczZaklad("Poradnia", "P01", "POZ", 0), 0);
    EXPECT_EQ(k.OstatniBlad(), "Zakład już dołączony");
    // With no script left, the fake's plain reply has no "kluczzakladu". The result is 0 as after
    // the refusal, so only OstatniBlad tells the two cases apart.
    EXPECT_EQ(k.DolaczZaklad("Poradnia", "P01", "POZ", 0), 0);
    EXPECT_EQ(k.OstatniBlad(), "Odpowiedź serwera nie zawiera pola \"kluczzakladu\"");
    // A member of another type: the result stays True, the reason is told,
    // the caller's object is kept.
    fake_.Odpowiedz("PobierzOsoby", {{"poprawnosc", "T"}, {"wygasa_za_sekund", "600"}, {"lista_osob", FakeJson::array()}});
    // Success therefore does not prove that the list was filled; a caller has to look at
    // OstatniBlad as well.
    EXPECT_TRUE(k.PobierzWykazOsob(w.j, 0));
    EXPECT_EQ(k.OstatniBlad(), "Pole \"lista_osob\" odpowiedzi serwera nie jest obiektem");
    EXPECT_EQ(w.j.dump(), R"({"przed":"1"})");
    // The reservations' list is emptied first: empty after a refusal.
    TeleJson d = TeleJson::object();
    fake_.Odmowa("DopisanieRezerwacji", "Termin zajęty");
    EXPECT_FALSE(k.DopisanieRezerwacji(d, w.j));
    // The variable held the object with "przed" until this call, so a null value shows that it was
    // cleared even though the service refused.
    EXPECT_TRUE(w.j.is_null());
    // The removal's list is kept on a refusal.
    w.j = TeleJson::parse(R"({"R1":"5"})");
    fake_.Odmowa("UsuniecieRezerwacji", "Brak rezerwacji");
    EXPECT_FALSE(k.UsuniecieRezerwacji(d, w.j));
    EXPECT_EQ(w.j.dump(), R"({"R1":"5"})");
    // A discount that cannot be read stays 0.
    w.d = 3;
    EXPECT_TRUE(k.RabatPacjentaDlaFirmy(8812, d, w.d));
    EXPECT_EQ(w.d, 0);
}

TEST_F(TeleOperacje, TermsWithPolishLettersSurviveASaveAndARead)
{
    TdmTeleClient& k = Zalogowany();
    // The text mixes Polish letters, a dash outside ASCII, a line break and the characters +, /
    // and =, so a wrong encoding or a second round of Base64 would change it.
    const std::string tekst = "Regulamin: zażółć gęślą jaźń — ZAŻÓŁĆ\n§ 2. Opłaty +/=";
    ASSERT_TRUE(k.ZapiszRegulaminFirmy(tekst, 0)) << k.OstatniBlad();
    EXPECT_EQ(fake_.Wywolania().back().Koperta["regulamin"], EncodeBase64Utf8(tekst));
    // This parameter works in both directions: its value is sent as "domyslny" in the request, and
    // the reply may replace it.
    std::string domyslny = "N";
    std::string regulamin;
    ASSERT_TRUE(k.PobierzRegulaminFirmy(domyslny, regulamin, 0)) << k.OstatniBlad();
    // Nothing was scripted between the two calls, so the fake returned the terms it had just been
    // sent, and the client decoded them to the same text.
    EXPECT_EQ(regulamin, tekst);
    EXPECT_EQ(domyslny, "N");
    EXPECT_EQ(fake_.Wywolania().back().Koperta.dump(),
              Koperta(R"({"sesja":"$S","kluczsesji":"$K","domyslny":"N","filia":"0"})"));
    // Asked for its own terms, a firm without them learns the default came back.
    fake_.Dodaj("PobierzRegulaminFirmy", {{"regulamin", EncodeBase64Utf8("Domyślny")}, {"domyslny", "T"}});
    ASSERT_TRUE(k.PobierzRegulaminFirmy(domyslny, regulamin, 0));
    EXPECT_EQ(domyslny, "T");
    EXPECT_EQ(regulamin, "Domyślny");
    EXPECT_EQ(fake_.Naruszenia(), std::vector<std::string>{});
}

TEST_F(TeleOperacje, PatientHistoryGoesAsAPackageThenItsKeyToThePerformedActions)
{
    TdmTeleClient& k = Zalogowany();
    const std::string historia = "<historia>Żółtaczka</historia>";
    // The operation has two steps: the package is posted, and the key from the answer to it then
    // goes out in an ordinary call. The second step depends on the first, as the failures below
    // show.
    ASSERT_TRUE(k.DaneHistoriiPacjenta("A12", historia)) << k.OstatniBlad();
    ASSERT_EQ(fake_.Posty().size(), 1u);
    const auto post = fake_.Posty()[0];
    EXPECT_EQ(post.Sciezka, "/Przesylka");
    EXPECT_EQ(post.Tresc["kluczsesji"], k.KluczSesji);
    // The package is keyed by the patient's identifier. The history is pasted into the JSON text
    // as it stands, which works because it has no quotation marks or backslashes.
    EXPECT_EQ(post.Przesylka.dump(), FakeJson::parse(R"({"A12":{"poprawnosc":"T","historia":")" + historia +
                                                     R"(","koniec":"T"}})")
                                         .dump());
    EXPECT_EQ(k.ResponseCode(), 200);
    // The key 901 comes from the fake's answer to the upload, and nothing of the history itself is
    // repeated in this envelope.
    EXPECT_EQ(fake_.Wywolania().back().Koperta.dump(),
              Koperta(R"({"sesja":"$S","kluczsesji":"$K","kluczprzesylki":"901"})"));

    // An upload refused: the reason with the status, nothing more is sent.
    const std::size_t sent = fake_.Wywolania().size();
    fake_.PrzesylkaOdpowiedz(500, "Błąd wewnętrzny");
    EXPECT_FALSE(k.DaneHistoriiPacjenta("A13", historia));
    // The reason is put together from the HTTP status and the body of the answer, here 500 and
    // "Błąd wewnętrzny". A failed upload does not end the session.
    EXPECT_EQ(k.OstatniBlad(), "Odpowiedź serwera : 500 Błąd wewnętrzny");
    EXPECT_EQ(fake_.Wywolania().size(), sent);
    EXPECT_TRUE(k.Zalogowany());
    // An answer without a key fails the same way.
    fake_.PrzesylkaOdpowiedz(200, R"({"inne":"1"})");
    EXPECT_FALSE(k.DaneHistoriiPacjenta("A14", historia));
    // Status 200 alone is not enough: without the package's key there is nothing to pass on, so
    // the raw body is quoted in the reason.
    EXPECT_EQ(k.OstatniBlad(), R"(Odpowiedź serwera : 200 {"inne":"1"})");
    EXPECT_EQ(fake_.Wywolania().size(), sent);
    EXPECT_EQ(fake_.Naruszenia(), std::vector<std::string>{});
}

} // namespace
