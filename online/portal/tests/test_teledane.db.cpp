// A staff member's portal messages and a patient's plan against the fake
// service, on a database of their own: the day's series, the messages sent
// and received with their credentials checked, and the plan's rules and
// checks with every change sent to the service.
#include "QelDates.h"
#include "IdentyfikatoryTele.h"
#include "TdmTeleDane.h"
#include "TdmTeleSerwer.h"
#include "dSystem.h"
#include "support/FakeTeleSerwis.h"
#include "support/QelTempDatabase.h"
#include "support/SchemaCatalogue.h"
#include "support/UstawieniaPortaluTest.h"

#include <gtest/gtest.h>

using namespace qel;
using namespace qel::test;
using qel::portal::SrodowiskoSerwera;
using qel::portal::TdmTeleDane;
using qel::portal::TdmTeleSerwer;

namespace {

// A TDateTime counts days, so the sums below read in days: kDzisiaj + 0.5 is noon of that day and
// kDzisiaj + 1 the next midnight. The tests' clock starts from this fixed date, which is why
// expected texts such as "28-12-2026" can be written out whatever day the tests run.
const TDateTime kDzisiaj = EncodeDate(2026, 12, 28);
// The day as a whole number in text form, ready to be spliced into SQL and into expected rows,
// where the DZIEN column shows it.
const std::string kDzien = std::to_string(static_cast<int>(EncodeDate(2026, 12, 28)));

// Both objects under test share one database and one movable clock: serwer_ sends and receives
// messages, dane_ holds the data sets shown to the user, and serwer_ reaches dane_ through its
// dmTeleDane pointer. A test queues the replies of the fake service first, then makes the call,
// then compares the recorded requests and the table rows. A call made before its reply is queued
// does not get that reply.
class TeleDane : public ::testing::Test {
protected:
    TeleDane() : db_(DbTarget::Embedded, OpcjeBazyPortalu(DbSchema::Main)), system_(db_.Db(), {}), fake_(ca_)
    {
        // The same pair is given to serwer_ below and used by Klient(); the last part of the
        // receiving test logs in with another password and is refused.
        fake_.Konto("lekarz.nowak", "haslo-lekarza");
        for (const char* sql : {"INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (50, 'Wójcik', 'Helena')",
                                "INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (51, 'Lis', 'Ewa')",
                                "INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (52, 'Kos', 'Jan')"})
            Exec(sql);
        SrodowiskoSerwera s;
        s.Ustawienia.Host = "127.0.0.1";
        s.Ustawienia.Port = fake_.Port();
        s.Tele.Tls.CaFile = ca_.CaFile();
        s.Tele.SymbolOsoby = [] { return std::string("AN"); };
        // Captures this and not a copied time, so a test that moves teraz_ moves the clock of
        // serwer_; dane_ gets a clock of the same kind below.
        s.Zegar = [this] { return teraz_; };
        s.Log = [this](const std::string& l) { log_.push_back(l); };
        s.Identyfikatory = &identyfikatory_;
        s.RodzajBazy = [](const std::string& numer) { return numer + "1"; };
        // Klient() needs these settings later, so they are copied out before s is moved into
        // serwer_ two lines down. After the move s may no longer hold them.
        tele_ = s.Tele;
        ustawienia_ = s.Ustawienia;
        serwer_ = std::make_unique<TdmTeleSerwer>(system_, "lekarz.nowak", "haslo-lekarza", std::move(s));
        // Staff member 20 is the user of this data module: the key comes back as OSOBA in stored
        // messages and series, and the name as NAZWISKOIMIE of the messages sent.
        dane_ = std::make_unique<TdmTeleDane>(system_, 20, "Adam Nowak", [this] { return teraz_; });
        // A plain pointer; the fixture keeps the ownership, so a test that builds its own
        // TdmTeleSerwer can be given the same dane_.
        serwer_->dmTeleDane = dane_.get();
    }

    // A client of the staff member, logged in.
    TdmTeleClient& Klient()
    {
        // Logs in at the first use and not in the constructor, because a login is itself a
        // recorded call. The receiving test checks the full list of calls from the first one on
        // and would otherwise find an extra LoginOsoba there.
        if (!klient_) {
            klient_ = std::make_unique<TdmTeleClient>(ustawienia_, tele_);
            // EXPECT does not stop the helper, so a failed login is reported here with its reason
            // and the caller still gets a client.
            EXPECT_TRUE(klient_->Logowanieosoby("lekarz.nowak", "haslo-lekarza")) << klient_->OstatniBlad();
        }
        return *klient_;
    }

    // The qualified name is needed: inside the class the member Exec hides the free function of
    // the same name.
    void Exec(const std::string& sql) { qel::test::Exec(db_.Db(), sql); }
    // A row comes back as one string with its columns joined by "|" and NULL shown as "-", which
    // is how the expected rows below are written.
    std::vector<std::string> Wiersze(const std::string& sql) { return Rows(db_.Db(), sql); }

    // The requests of a function since the first `od` calls.
    std::vector<FakeJson> Zadania(const std::string& funkcja, std::size_t od = 0) const
    {
        std::vector<FakeJson> z;
        // A copy of the record, so indexes into it stay valid while the loop runs.
        const auto w = fake_.Wywolania();
        for (std::size_t i = od; i < w.size(); ++i)
            if (w[i].Funkcja == funkcja) {
                // The session members at the top level come from the login and are taken out so
                // that the rest can be compared whole. Members of the same name deeper down stay:
                // the "kluczsesji" inside "komunikat" is what the chat test checks.
                FakeJson k = w[i].Koperta;
                k.erase("sesja");
                k.erase("kluczsesji");
                z.push_back(k);
            }
        return z;
    }

    // A patient's login is the record key with its check digit. It is made by the same object that
    // serwer_ was given, so both sides derive the same code.
    std::string Kod(std::int64_t klucz) const { return identyfikatory_.IdentWithCheckDigit(klucz); }
    // Depends on both the code and the key, so the login and the password of two different
    // patients do not fit together.
    std::string Haslo(std::int64_t klucz) const
    {
        return identyfikatory_.HasloPoczatkowePacjenta(Kod(klucz), klucz);
    }

    // Members are built in this order and destroyed in reverse. serwer_ holds a pointer to
    // identyfikatory_, system_ works on db_, and fake_ takes its certificate from ca_, so each of
    // these must stand before its user. klient_ comes last and so goes first, while the fake
    // service is still there.
    IdentyfikatoryTele identyfikatory_{UstawieniaIdPortalu()};
    TempDatabase db_;
    TdmSystem system_;
    TestCa ca_;
    FakeTeleSerwis fake_;
    SrodowiskoTele tele_;
    UstawieniaTele ustawienia_;
    // 10:00 on the fixed day. The 24.0 matters: 10 / 24 in whole numbers is 0 and the clock would
    // stand at midnight.
    TDateTime teraz_ = kDzisiaj + 10 / 24.0;
    std::vector<std::string> log_;
    std::unique_ptr<TdmTeleSerwer> serwer_;
    std::unique_ptr<TdmTeleDane> dane_;
    std::unique_ptr<TdmTeleClient> klient_;
};

FakeJson Przyjety(const char* klucz, const char* sesja, const char* lp)
{
    return {{"poprawnosc", "T"}, {"wygasa_za_sekund", "600"}, {"kluczkomunikatu", klucz}, {"kluczsesji", sesja},
            {"lpsesji", lp}};
}

// The request expected for a chat message, as Zadania() returns it. sesja and lp are the last
// numbers known before the sending, not those of the reply: "0" and "0" open a new conversation.
FakeJson Czat(const char* info, const char* sesja, const char* lp, const char* sms, const char* ident)
{
    return {{"komunikat", {{"info", info}, {"kluczsesji", sesja}, {"lpsesji", lp}, {"sms", sms}, {"ident", ident}}}};
}

// Five sendings on one day, then one on the next, followed by the lists the user sees. Each step
// relies on the rows and the session numbers left by the step before, so the order of the sendings
// is part of the test.
TEST_F(TeleDane, ChatMessagesOfADayShareTheirSeries)
{
    // With a client set by the caller the messages go out through that one login; the receiving
    // test covers the case without it.
    serwer_->dmTeleClient = &Klient();
    auto wyslij = [&](std::int64_t pacjent, const char* nazwa, const char* tekst, bool sms) {
        return serwer_->WyslijKomunikat(pacjent, nazwa, "CZAT", "OSB", "M", tekst, sms);
    };
    // A series of patient B of today stands already (from a received message).
    Exec("INSERT INTO SERIE_KOM_PORTALU (DZIEN, RODZAJ, PODRODZAJ, PACJENT, OSOBA, OPISPACJENTA, NAZWISKOIMIE, "
         "UTWORZONY) VALUES (" + kDzien + ", 'CZAT', 'PAC', 51, 20, 'Lis Ewa', 'Lis Ewa', '2026-12-28 08:00')");

    fake_.Odpowiedz("OsobaDoPacjenta", Przyjety("5001", "77", "1"));
    EXPECT_TRUE(wyslij(50, "Wójcik Helena", "Dzień dobry", false)) << serwer_->OstatniBlad;
    EXPECT_TRUE(serwer_->NowaSeriaKomunikatow);
    // Five minutes, as a day has 1440. The second message is therefore stored at 10:05 while the
    // series keeps 10:00, the time of its first message.
    teraz_ += 5 / 1440.0;
    fake_.Odpowiedz("OsobaDoPacjenta", Przyjety("5002", "77", "2"));
    EXPECT_TRUE(wyslij(50, "Wójcik Helena", "Proszę o wyniki", true)) << serwer_->OstatniBlad;
    EXPECT_FALSE(serwer_->NowaSeriaKomunikatow);
    // Patient B: the series in the table is found, the numbers go on.
    fake_.Odpowiedz("OsobaDoPacjenta", Przyjety("5003", "77", "3"));
    EXPECT_TRUE(wyslij(51, "Lis Ewa", "Zapraszam", false)) << serwer_->OstatniBlad;
    EXPECT_FALSE(serwer_->NowaSeriaKomunikatow);
    // A third patient: a new series and a new conversation.
    fake_.Odpowiedz("OsobaDoPacjenta", Przyjety("5004", "81", "1"));
    EXPECT_TRUE(wyslij(52, "Kos Jan", "Wynik w normie", false)) << serwer_->OstatniBlad;
    // No series for patient 52, so the request starts from "0" and "0" although session 77 was in
    // use a moment before.
    EXPECT_TRUE(serwer_->NowaSeriaKomunikatow);
    // Refused: nothing stored.
    fake_.Odmowa("OsobaDoPacjenta", "Pacjent nie ma konta w portalu");
    Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (53, 'Sowa', 'Ola')");
    // Patient 53 has no series either, yet the refusal leaves neither a message nor a series
    // behind: both tables are read in full below and show no row for 53.
    EXPECT_FALSE(wyslij(53, "Sowa Ola", "Halo", false));
    EXPECT_EQ(serwer_->OstatniBlad, "Pacjent nie ma konta w portalu");

    // The refused message is in the list as well: it was sent, and it was the service that turned
    // it down.
    EXPECT_EQ(Zadania("OsobaDoPacjenta"),
              (std::vector<FakeJson>{Czat("Dzień dobry", "0", "0", "N", "50"), Czat("Proszę o wyniki", "77", "1", "T", "50"),
                                     Czat("Zapraszam", "77", "2", "N", "51"), Czat("Wynik w normie", "0", "0", "N", "52"),
                                     Czat("Halo", "0", "0", "N", "53")}));
    const std::string d = kDzien + "|";
    // KLUCZ, SESJA and LP come from the replies, the rest from the call, the clock and the user. A
    // sent message has status D and neither a receiving time nor a read mark.
    EXPECT_EQ(Wiersze("SELECT KLUCZ, DZIEN, SESJA, LP, STATUS, RODZAJ, PODRODZAJ, DOTYCZY, TYPDOTYCZY, PACJENT, OSOBA, "
                      "OPISPACJENTA, NAZWISKOIMIE, UTWORZONY, ODEBRANY, BLAD, INFO, ZAWARTOSC, ZALACZNIK, ODCZYTANY "
                      "FROM KOMUNIKATY_PORTALU ORDER BY KLUCZ"),
              (std::vector<std::string>{
                  "5001|" + d + "77|1|D|CZAT|OSB|50|C|50|20|Wójcik Helena|Adam Nowak|2026-12-28 10:00:00|-|-|Dzień dobry|M|-|-",
                  "5002|" + d + "77|2|D|CZAT|OSB|50|C|50|20|Wójcik Helena|Adam Nowak|2026-12-28 10:05:00|-|-|Proszę o wyniki|M|-|-",
                  "5003|" + d + "77|3|D|CZAT|OSB|51|C|51|20|Lis Ewa|Adam Nowak|2026-12-28 10:05:00|-|-|Zapraszam|M|-|-",
                  "5004|" + d + "81|1|D|CZAT|OSB|52|C|52|20|Kos Jan|Adam Nowak|2026-12-28 10:05:00|-|-|Wynik w normie|M|-|-"}));
    // The prepared series of patient 51 is left as it was, with its own subkind, name and 08:00,
    // although a message has been added to it.
    EXPECT_EQ(Wiersze("SELECT DZIEN, RODZAJ, PODRODZAJ, PACJENT, OSOBA, OPISPACJENTA, NAZWISKOIMIE, UTWORZONY "
                      "FROM SERIE_KOM_PORTALU ORDER BY PACJENT"),
              (std::vector<std::string>{d + "CZAT|OSB|50|20|Wójcik Helena|Adam Nowak|2026-12-28 10:00:00",
                                        d + "CZAT|PAC|51|20|Lis Ewa|Lis Ewa|2026-12-28 08:00:00",
                                        d + "CZAT|OSB|52|20|Kos Jan|Adam Nowak|2026-12-28 10:05:00"}));

    // The next day: a new series and a new conversation for the same patient.
    teraz_ += 1;
    fake_.Odpowiedz("OsobaDoPacjenta", Przyjety("5005", "90", "1"));
    EXPECT_TRUE(wyslij(50, "Wójcik Helena", "Jak samopoczucie?", false));
    EXPECT_TRUE(serwer_->NowaSeriaKomunikatow);
    EXPECT_EQ(Zadania("OsobaDoPacjenta").back(), Czat("Jak samopoczucie?", "0", "0", "N", "50"));
    // The day is part of what makes a series, so the same patient now has one for the 28th and one
    // for the 29th.
    EXPECT_EQ(Wiersze("SELECT COUNT(*) FROM SERIE_KOM_PORTALU WHERE PACJENT = 50"), std::vector<std::string>{"2"});

    // Listed: the user's series of the period, and the messages of one.
    dane_->SerieKomPortaluOtwarcie("CZAT", kDzisiaj, kDzisiaj, 0);
    // The first and last day may be the same and both count; patient 0 means no restriction to a
    // patient. The 29th's series is left out here. The rows come by patient description, not in
    // the order they were made.
    std::vector<std::string> serie;
    for (dane_->SerieKomPortalu.First(); !dane_->SerieKomPortalu.Eof(); dane_->SerieKomPortalu.Next())
        serie.push_back(dane_->SerieKomPortalu.FieldByName("OPISPACJENTA").AsString() + "|" +
                        dane_->SerieKomPortalu.FieldByName("OpisUtworzony").AsString());
    EXPECT_EQ(serie, (std::vector<std::string>{"Kos Jan|28-12-2026", "Lis Ewa|28-12-2026", "Wójcik Helena|28-12-2026"}));
    // ASSERT and not EXPECT, since PodlaczKomunikatySerii() below works from the series row the
    // data set stands on; going on from another row would give misleading failures.
    ASSERT_TRUE(dane_->SerieKomPortalu.Locate("PACJENT", {Variant(std::int64_t{50})}));
    dane_->PodlaczKomunikatySerii();
    std::vector<std::string> komunikaty;
    for (dane_->KomPortalu.First(); !dane_->KomPortalu.Eof(); dane_->KomPortalu.Next())
        komunikaty.push_back(dane_->KomPortalu.FieldByName("INFO").AsString() + "|" +
                             dane_->KomPortalu.FieldByName("OpisUtworzony").AsString());
    // The same field name gives a time here and a date in the series list. The message of the 29th
    // is absent because it belongs to the patient's other series.
    EXPECT_EQ(komunikaty, (std::vector<std::string>{"Dzień dobry|10:00", "Proszę o wyniki|10:05"}));
    dane_->SerieKomPortaluOtwarcie("CZAT", kDzisiaj, kDzisiaj + 1, 50);
    EXPECT_EQ(dane_->SerieKomPortalu.RecordCount(), 2);
    EXPECT_EQ(fake_.Naruszenia(), std::vector<std::string>{});
}

// One download mixes acceptable messages, four that must be rejected for different reasons and a
// status report on an earlier message. It is followed by a repeated download, a refused one and a
// refused login.
TEST_F(TeleDane, ReceivedMessagesAreStoredForTheirProvenPatientAndConfirmed)
{
    // Login and "ident" are set separately so that a message can prove one patient and claim
    // another. The pair 51 and "50" below does that.
    auto od = [&](std::int64_t pacjent, const std::string& haslo, const char* ident) {
        return FakeJson{{"logowanie", "T"}, {"login", Kod(pacjent)}, {"haslo", haslo}, {"ident", ident}};
    };
    // The complete, acceptable message. Its "osoba" 99, read mark, "dotyczy" and "typdotyczy" must
    // not reach the table: the stored row has 20, N, 20 and P.
    FakeJson wiadomosc = od(50, Haslo(50), "50");
    wiadomosc.update({{"sesja", "80"}, {"lp", "1"}, {"status", "W"}, {"rodzaj", "CZAT"}, {"podrodzaj", "PAC"},
                      {"nazwiskoimie", "Wójcik Helena"}, {"utworzony", "2026-12-27T21:40:00"},
                      {"info", "Kiedy będą wyniki?"}, {"zawartosc", "M"},
                      // What the clinic decides is never taken from it.
                      {"osoba", "99"}, {"odczytany", "T"}, {"dotyczy", "1"}, {"typdotyczy", "C"}});
    // Same session and line as the first message but another key, text and time. Both are stored,
    // so it is the key that tells messages apart.
    FakeJson druga = wiadomosc;
    druga["info"] = "I czy mam przyjść?";
    druga["utworzony"] = "2026-12-27T21:45:00";
    // The credentials are right for patient 51, but the message names patient 50.
    FakeJson innyPacjent = od(51, Haslo(51), "50");
    innyPacjent.update({{"rodzaj", "CZAT"}, {"info", "x"}});
    Exec("INSERT INTO KOMUNIKATY_PORTALU (KLUCZ, DZIEN, SESJA, LP, STATUS, RODZAJ, PODRODZAJ, DOTYCZY, TYPDOTYCZY, "
         "PACJENT, OSOBA, INFO, ZAWARTOSC) VALUES (5001, " + kDzien + ", 77, 1, 'D', 'CZAT', 'OSB', 50, 'C', 50, 20, "
         "'Dzień dobry', 'M')");
    // An error report without a text of its own; the row then gets "Nierozpoznany błąd". Key 5001
    // is that of the row inserted above, so this changes a message already stored.
    FakeJson blad = od(50, Haslo(50), "50");
    blad["status"] = "E";
    // Login and password are still there, but without the "logowanie" mark they do not count.
    FakeJson bezLogowania = wiadomosc;
    bezLogowania.erase("logowanie");
    fake_.Dodaj("PobierzKomunikatyDoOsoby",
                {{"komunikaty", {{"6001", wiadomosc},
                                 {"6002", od(50, "zgadywane", "50")},
                                 {"6003", od(77, "x", "77")},
                                 {"6004", innyPacjent},
                                 {"6005", bezLogowania},
                                 {"5001", blad},
                                 {"6006", druga}}}});
    // Without a client of the caller: one of its own for the staff member.
    EXPECT_TRUE(serwer_->PobierzKomunikaty()) << serwer_->OstatniBlad;
    // Four messages were rejected, yet this is neither an error of the run nor a line in the log:
    // a rejection is reported to the service only.
    EXPECT_EQ(serwer_->OstatniBlad, "");
    EXPECT_EQ(log_, std::vector<std::string>{});
    std::vector<std::string> funkcje;
    for (const auto& w : fake_.Wywolania())
        funkcje.push_back(w.Funkcja);
    // serwer_ opens and closes a session of its own around the download and its confirmation.
    // Confirming comes after storing, as the keys in it depend on what was accepted.
    EXPECT_EQ(funkcje, (std::vector<std::string>{"LoginOsoba", "PobierzKomunikatyDoOsoby", "OdebranoKomunikatyDoOsoby",
                                                 "LogoutOsoba"}));
    // Accepted keys are joined by ";", the status report 5001 among them. Rejected ones carry
    // their reason: a wrong password and an unknown login are told apart, while a foreign ident
    // and a missing mark share one text.
    const FakeJson potwierdzenie = {{"odebrane_komunikaty", "6001;5001;6006"},
                                    {"odrzucone_komunikaty", {{"6002", "Błędne hasło"},
                                                              {"6003", "Błędny login"},
                                                              {"6004", "Błedne dane pacjenta"},
                                                              {"6005", "Błedne dane pacjenta"}}}};
    EXPECT_EQ(Zadania("OdebranoKomunikatyDoOsoby"), std::vector<FakeJson>{potwierdzenie});
    // DZIEN follows the day a message was written, the 27th, and not the 28th on which it was
    // fetched; that moment goes into ODEBRANY.
    const std::string dzien = std::to_string(static_cast<int>(EncodeDate(2026, 12, 27)));
    // Row 5001 keeps its day, session and text, and only STATUS and BLAD have changed.
    EXPECT_EQ(Wiersze("SELECT KLUCZ, DZIEN, SESJA, LP, STATUS, RODZAJ, PODRODZAJ, DOTYCZY, TYPDOTYCZY, PACJENT, OSOBA, "
                      "OPISPACJENTA, NAZWISKOIMIE, UTWORZONY, ODEBRANY, BLAD, INFO, ZAWARTOSC, ZALACZNIK, ODCZYTANY "
                      "FROM KOMUNIKATY_PORTALU ORDER BY KLUCZ"),
              (std::vector<std::string>{
                  "5001|" + kDzien + "|77|1|E|CZAT|OSB|50|C|50|20|-|-|-|-|Nierozpoznany błąd|Dzień dobry|M|-|-",
                  "6001|" + dzien + "|80|1|W|CZAT|PAC|20|P|50|20|Wójcik Helena|Wójcik Helena|2026-12-27 21:40:00|"
                                    "2026-12-28 10:00:00|-|Kiedy będą wyniki?|M|-|N",
                  "6006|" + dzien + "|80|1|W|CZAT|PAC|20|P|50|20|Wójcik Helena|Wójcik Helena|2026-12-27 21:45:00|"
                                    "2026-12-28 10:00:00|-|I czy mam przyjść?|M|-|N"}));
    // One series for both messages, with the time of the first. Row 5001 was inserted directly and
    // has none.
    EXPECT_EQ(Wiersze("SELECT DZIEN, RODZAJ, PODRODZAJ, PACJENT, OSOBA, OPISPACJENTA, NAZWISKOIMIE, UTWORZONY "
                      "FROM SERIE_KOM_PORTALU"),
              std::vector<std::string>{dzien + "|CZAT|PAC|50|20|Wójcik Helena|Wójcik Helena|2026-12-27 21:40:00"});

    // Again: nothing new is stored, an error text sent is kept.
    blad["blad"] = "Nie doręczono";
    fake_.Dodaj("PobierzKomunikatyDoOsoby", {{"komunikaty", {{"6001", wiadomosc}, {"5001", blad}}}});
    // False here means that nothing new came in, not that something failed. The known message 6001
    // is not stored twice, while the text for 5001 replaces the general one.
    EXPECT_FALSE(serwer_->PobierzKomunikaty());
    EXPECT_EQ(Wiersze("SELECT KLUCZ, STATUS, BLAD FROM KOMUNIKATY_PORTALU ORDER BY KLUCZ"),
              (std::vector<std::string>{"5001|E|Nie doręczono", "6001|W|-", "6006|W|-"}));
    // A download refused: false, nothing confirmed, never raised.
    fake_.Odmowa("PobierzKomunikatyDoOsoby", "Serwis zajęty");
    // Marks the end of the earlier calls, so the check below sees just those made after the
    // refusal and not the two confirmations already sent.
    const std::size_t przed = fake_.Wywolania().size();
    EXPECT_FALSE(serwer_->PobierzKomunikaty());
    EXPECT_EQ(serwer_->OstatniBlad, "Serwis zajęty");
    EXPECT_EQ(Zadania("OdebranoKomunikatyDoOsoby", przed), std::vector<FakeJson>{});
    // A refused login is logged.
    auto obcy = std::make_unique<TdmTeleSerwer>(system_, "lekarz.nowak", "zle", SrodowiskoSerwera{ustawienia_, tele_, [this] { return teraz_; },
        [this](const std::string& l) { log_.push_back(l); }, &identyfikatory_, {}});
    // The second server shares the clock, the log and the data module with the first and differs
    // in its password.
    obcy->dmTeleDane = dane_.get();
    EXPECT_FALSE(obcy->PobierzKomunikaty());
    // The whole log is compared, so this also shows that the refused download above wrote no line.
    // The time in front comes from the test's clock.
    EXPECT_EQ(log_, std::vector<std::string>{"28-12-2026 10:00 --> Nieprawidłowy login lub hasło"});
    EXPECT_EQ(fake_.Naruszenia(), std::vector<std::string>{});
}

// The plan is edited as a user would do it, through its data set. Setting a field runs the rules
// that fill other fields, and Post and Delete run the checks and call the service before the
// change takes effect. One entry is carried through the middle part: added, withdrawn and deleted.
TEST_F(TeleDane, ThePlansRulesAndChecks)
{
    // The plan sends through the client of dane_, not that of serwer_.
    dane_->dmTeleClient = &Klient();
    TQelClientDataSet& plan = dane_->HarmonogramPac;
    dane_->InicjujHarmonogramPac();
    // An empty list opens the plan for the patient without entries, so Append() can follow.
    dane_->UtworzHarmonogramPac("50", TeleJson::array());
    // RODZAJ goes in before NAKIEDY, so that the kind of reminder is known when the due date sets
    // POWIADOMIC. The row is left unposted for the caller.
    auto nowa = [&](TDateTime naKiedy, const char* rodzaj, const char* tytul) {
        plan.Append();
        plan.FieldByName("Ident").SetAsString("50");
        plan.FieldByName("RODZAJ").SetAsString(rodzaj);
        plan.FieldByName("NAKIEDY").SetAsDateTime(naKiedy);
        plan.FieldByName("TYTUL").SetAsString(tytul);
    };
    // Turns the outcome of Post() into a text: empty when the row was posted, otherwise the
    // message of the exception. This lets a case table compare both with one check.
    auto blad = [&] {
        try {
            plan.Post();
        } catch (const std::exception& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    const TDateTime jutro = kDzisiaj + 1;
    struct Case {
        const char* nazwa;
        TDateTime naKiedy;
        const char* rodzaj;
        TDateTime powiadomic;   // 0: as the rules set it
        const char* tytul;
        std::string blad;
    };
    // The checks count whole days: 18:00 today is refused though the clock says 10:00, and so is a
    // reminder today at noon for tomorrow at noon. In the first case the derived reminder is past
    // too, but the due date is reported, so it is checked first. A reminder at the due moment
    // itself is too late, and a title of blanks counts as none.
    const std::vector<Case> cases = {
        {"due today", kDzisiaj + 0.75, "SMS", 0, "Kontrola", "Data realizacji do tyłu"},
        {"due tomorrow, reminded today", jutro + 0.5, "SMS", 0, "Kontrola", "Data powiadomienia do tyłu"},
        {"reminded on the day", kDzisiaj + 3.5, "MAIL", kDzisiaj + 3.5, "Kontrola", "Powiadomienie po realizacji"},
        {"without a title", kDzisiaj + 3.5, "OBA", 0, " ", "Brak tytułu/nagłówka pozycji terminarza"},
    };
    for (const Case& c : cases) {
        nowa(c.naKiedy, c.rodzaj, c.tytul);
        // Has to follow nowa(), because setting the due date there fills in the reminder and would
        // replace a value given earlier.
        if (c.powiadomic > 0)
            plan.FieldByName("POWIADOMIC").SetAsDateTime(c.powiadomic);
        EXPECT_EQ(blad(), c.blad) << c.nazwa;
        // A failed Post leaves the row open for correction. The Cancel below then drops it, so the
        // next case starts from a fresh row.
        EXPECT_EQ(plan.State(), TDataSetState::dsInsert) << c.nazwa;
        plan.Cancel();
    }
    EXPECT_EQ(Zadania("HarmonogramPacNowy"), std::vector<FakeJson>{});

    // The reminder follows the due date a day before; "BRAK" clears it.
    nowa(kDzisiaj + 3.5, "SMS", "Kontrola ciśnienia");
    // Due on the 31st at noon, reminded on the 30th at noon: 3.5 - 1 = 2.5.
    EXPECT_EQ(plan.FieldByName("POWIADOMIC").AsDateTime(), kDzisiaj + 2.5);
    plan.FieldByName("RODZAJ").SetAsString("BRAK");
    EXPECT_TRUE(plan.FieldByName("POWIADOMIC").IsNull());
    // Tomorrow is allowed for this entry as it has no reminder; with "SMS" the same date was
    // refused in the table above.
    plan.FieldByName("NAKIEDY").SetAsDateTime(jutro + 0.5);
    EXPECT_TRUE(plan.FieldByName("POWIADOMIC").IsNull());
    // Refused by the service: not posted, the service's text raised.
    fake_.Odmowa("HarmonogramPacNowy", "Pacjent nie ma konta w portalu");
    EXPECT_EQ(blad(), "Pacjent nie ma konta w portalu");
    EXPECT_EQ(plan.State(), TDataSetState::dsInsert);
    fake_.Dodaj("HarmonogramPacNowy", {{"lpharmonogramu", "7"}});
    // The row refused a moment ago is posted again unchanged, which gives the second of the two
    // requests counted below.
    EXPECT_EQ(blad(), "");
    // The entry's number is given by the service and written back into the row; later changes and
    // the deletion name the entry by it.
    EXPECT_EQ(plan.FieldByName("LP").AsInteger(), 7);
    EXPECT_EQ(plan.FieldByName("OpisStanu").AsString(), "Do realizacji");
    // An empty reminder is still sent, as the formatted date 0, and empty texts are sent as "".
    // The members stand in sending order, because the order counts when two FakeJson objects are
    // compared.
    const FakeJson wyslana = {{"ident", "50"}, {"nakiedy", DateTimeToIsoUtc("+", ":", jutro + 0.5)},
                              {"powiadomic", DateTimeToIsoUtc("+", ":", 0)}, {"rodzaj", "BRAK"}, {"powzmian", ""},
                              {"powwykonania", ""}, {"tytul", "Kontrola ciśnienia"}, {"trescl", ""}, {"wycofano", ""}};
    const std::vector<FakeJson> nowe = Zadania("HarmonogramPacNowy");
    ASSERT_EQ(nowe.size(), 2u);
    EXPECT_EQ(nowe[1], wyslana);

    // Withdrawn: the time set, sent as a change of entry 7.
    teraz_ = kDzisiaj + 11 / 24.0;
    plan.Edit();
    plan.FieldByName("WYCOFANO").SetAsString("T");
    EXPECT_EQ(plan.FieldByName("KIEDYWYC").AsDateTime(), teraz_);
    EXPECT_EQ(blad(), "");
    EXPECT_EQ(plan.FieldByName("OpisStanu").AsString(), "Wycofano 28-12-2026");
    FakeJson zmiana = wyslana;
    zmiana.erase("wycofano");
    zmiana["wycofano"] = "T";
    // The change carries the entry's number right after "ident" and then the same members as a new
    // entry. It is rebuilt in that order, since appending the number at the end would make the
    // comparison fail. KIEDYWYC is not sent.
    FakeJson oczekiwana = {{"ident", "50"}, {"lpharmonogramu", "7"}};
    for (const auto& [k, v] : zmiana.items())
        if (k != "ident")
            oczekiwana[k] = v;
    EXPECT_EQ(Zadania("HarmonogramPacZmianaOsoba"), std::vector<FakeJson>{oczekiwana});
    plan.Edit();
    plan.FieldByName("WYCOFANO").SetAsString("N");
    // Taking the withdrawal back clears its time at once. The Cancel below then discards this edit
    // without sending it.
    EXPECT_TRUE(plan.FieldByName("KIEDYWYC").IsNull());
    plan.Cancel();

    // Deleted in the service first; a refusal keeps the entry.
    fake_.Odmowa("HarmonogramPacUsunOsoba", "Pozycja wykonana");
    EXPECT_THROW(plan.Delete(), Error);
    // The service is asked first, so its refusal raises an exception while the row is still in
    // place.
    EXPECT_EQ(plan.RecordCount(), 1);
    plan.Delete();
    EXPECT_EQ(plan.RecordCount(), 0);
    // Both attempts reached the service, the refused one and the accepted one.
    EXPECT_EQ(Zadania("HarmonogramPacUsunOsoba"),
              (std::vector<FakeJson>{{{"ident", "50"}, {"lpharmonogramu", "7"}}, {{"ident", "50"}, {"lpharmonogramu", "7"}}}));

    // Filled from the service with past dates: quiet; the state shown.
    const std::size_t przed = fake_.Wywolania().size();
    dane_->UtworzHarmonogramPac(
        "50", TeleJson::parse(R"([{"lp":"3","nakiedy":"2026-10-01T08:00:00","powiadomic":"2026-09-30T08:00:00",
                                   "rodzaj":"SMS","tytul":"Szczepienie","wykonano":"T","kiedywyk":"2026-10-01T09:00:00"},
                                  {"lp":"4","nakiedy":"2026-11-01T08:00:00","tytul":"Badanie","wykonano":"T",
                                   "kiedywyk":"2026-11-02T09:00:00","wycofano":"T","kiedywyc":"2026-11-03T10:00:00"},
                                  {"lp":"5","nakiedy":"2026-12-01T08:00:00","tytul":"","rodzaj":"BRAK"}])"));
    std::vector<std::string> stany;
    for (plan.First(); !plan.Eof(); plan.Next())
        stany.push_back(plan.FieldByName("Ident").AsString() + "|" + plan.FieldByName("LP").AsString() + "|" +
                        plan.FieldByName("POWIADOMIC").AsString() + "|" + plan.FieldByName("OpisStanu").AsString());
    // 1 / 3.0 of a day is 08:00. Entry 4 came without a reminder and shows an empty text, and
    // being both done and withdrawn it shows both, joined by a comma. Entry 5 was taken in without
    // a title, which a user's own entry could not be.
    EXPECT_EQ(stany, (std::vector<std::string>{"50|3|" + Variant::FromDateTime(EncodeDate(2026, 9, 30) + 1 / 3.0).AsString() +
                                                   "|Wykonano 01-10-2026",
                                               "50|4||Wykonano 02-11-2026, Wycofano 03-11-2026", "50|5||Do realizacji"}));
    // Rows loaded from the service are not sent back to it.
    EXPECT_EQ(fake_.Wywolania().size(), przed);
    dane_->InicjujHarmonogramPac();
    EXPECT_FALSE(plan.Active());
    // The loading state has ended by now, also after the fill above.
    EXPECT_FALSE(dane_->Ladowanie());
    EXPECT_EQ(fake_.Naruszenia(), std::vector<std::string>{});
}

// Two independent parts: the stars worked out from points, and the list of prescription orders
// with its period, patient and user limits.
TEST_F(TeleDane, OpinionsOrdersAndTheirDescriptions)
{
    TQelClientDataSet& opinie = dane_->Opinie;
    opinie.CreateDataSet();
    std::vector<std::string> gwiazdki;
    // Halves go to the even neighbour: 4.5 gives four stars and 2.5 two, while 3.5 gives four.
    // Rounding halves up would turn the first into five and the third into three. 0.4 gives an
    // empty text.
    for (double punkty : {4.5, 3.6, 2.5, 3.5, 0.4, 5.0}) {
        opinie.Append();
        opinie.FieldByName("CZAS").SetAsDateTime(kDzisiaj);
        opinie.FieldByName("OSOBA").SetAsInteger(20);
        opinie.FieldByName("PUNKTY").SetAsFloat(punkty);
        opinie.Post();
        gwiazdki.push_back(opinie.FieldByName("OpisPunktow").AsString());
    }
    EXPECT_EQ(gwiazdki, (std::vector<std::string>{"****", "****", "**", "****", "", "*****"}));

    // DZIEN is 1 in these rows, so the period can be met just through UTWORZONY. 9003 belongs to
    // staff member 21, and 9004 lies exactly at midnight of the 29th.
    for (const char* sql :
         {"INSERT INTO KOMUNIKATY_PORTALU (KLUCZ, DZIEN, STATUS, RODZAJ, DOTYCZY, TYPDOTYCZY, PACJENT, OSOBA, "
          "OPISPACJENTA, UTWORZONY, ZAWARTOSC, ODCZYTANY) VALUES (9001, 1, 'N', 'RCP', 20, 'P', 50, 20, 'Wójcik Helena', "
          "'2026-12-27 09:15', 'J', 'T')",
          "INSERT INTO KOMUNIKATY_PORTALU (KLUCZ, DZIEN, STATUS, RODZAJ, DOTYCZY, TYPDOTYCZY, PACJENT, OSOBA, "
          "OPISPACJENTA, UTWORZONY, ZAWARTOSC, ODCZYTANY) VALUES (9002, 1, 'N', 'RCP', 20, 'P', 51, 20, 'Lis Ewa', "
          "'2026-12-28 08:05', 'J', 'N')",
          "INSERT INTO KOMUNIKATY_PORTALU (KLUCZ, DZIEN, STATUS, RODZAJ, DOTYCZY, TYPDOTYCZY, PACJENT, OSOBA, "
          "OPISPACJENTA, UTWORZONY, ZAWARTOSC, ODCZYTANY) VALUES (9003, 1, 'N', 'RCP', 21, 'P', 50, 21, 'Wójcik Helena', "
          "'2026-12-28 08:10', 'J', 'N')",
          "INSERT INTO KOMUNIKATY_PORTALU (KLUCZ, DZIEN, STATUS, RODZAJ, DOTYCZY, TYPDOTYCZY, PACJENT, OSOBA, "
          "OPISPACJENTA, UTWORZONY, ZAWARTOSC, ODCZYTANY) VALUES (9004, 1, 'N', 'RCP', 20, 'P', 50, 20, 'Wójcik Helena', "
          "'2026-12-29 00:00', 'J', 'N')"})
        Exec(sql);
    auto zamowienia = [&](TDateTime od, TDateTime doDnia, std::int64_t pacjent) {
        dane_->ZamowieniaReceptOtwarcie(od, doDnia, pacjent);
        std::vector<std::string> z;
        for (dane_->Zamowienia.First(); !dane_->Zamowienia.Eof(); dane_->Zamowienia.Next())
            z.push_back(dane_->Zamowienia.FieldByName("KLUCZ").AsString() + "|" +
                        dane_->Zamowienia.FieldByName("OpisUtworzony").AsString() + "|" +
                        dane_->Zamowienia.FieldByName("UtworzonoRecepte").AsString());
        return z;
    };
    // The last day counts whole but ends before the next midnight, which keeps 9004 out. 9003 is
    // missing because the list is that of user 20. The text about the recipe follows from
    // ODCZYTANY being 'T'.
    EXPECT_EQ(zamowienia(kDzisiaj - 1, kDzisiaj, 0),
              (std::vector<std::string>{"9001|27-12-2026 09:15|Utworzono opis recepty", "9002|28-12-2026 08:05|"}));
    // One day more lets 9004 in, and the limit to patient 50 drops 9002. 9003 is for patient 50
    // too but stays out, as it has another staff member.
    EXPECT_EQ(zamowienia(kDzisiaj - 1, kDzisiaj + 1, 50),
              (std::vector<std::string>{"9001|27-12-2026 09:15|Utworzono opis recepty", "9004|29-12-2026 00:00|"}));
}

} // namespace
