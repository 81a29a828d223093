// A patient's own records exchanged with the portal, on a main and a
// documents database of their own: measurements and photos sent in, a
// prescription order, and the medical history sent out through the fake
// service, each reply asserted whole.
#include "QelDates.h"
#include "QelEncoding.h"
#include "IdentyfikatoryTele.h"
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
using qel::portal::TdmTeleSerwer;

namespace {

// The refusal in the form the actions return it. The checks compare whole objects, so a reply with
// a further member would not match.
FakeJson Blad(const std::string& opis)
{
    return {{"poprawnosc", "N"}, {"opis_bledu", opis}};
}

// The plain success reply; actions that return data add members to it.
FakeJson Poprawnie(const std::string& opis)
{
    return {{"poprawnosc", "T"}, {"opis_dzialania", opis}};
}

// A record object of the history, decoded.
FakeJson Rekord(const FakeJson& historia, const std::string& rodzaj, const std::string& nazwa)
{
    // A record travels as base64 of its JSON text, so it is decoded and then parsed. at() throws
    // when the kind or the record is missing, which ends the test at that spot.
    return FakeJson::parse(DecodeBase64(historia.at(rodzaj).at(nazwa).get<std::string>()));
}

// Members compared without their order.
nlohmann::json BezKolejnosci(const FakeJson& o)
{
    // FakeJson compares its members in order. Written out and read back as nlohmann::json, which
    // sorts members by name, two objects differ just in content.
    return nlohmann::json::parse(o.dump());
}

// Expected times pass through the formatter used for dates sent to the service, so no offset from
// UTC is written into the tests.
std::string Iso(TDateTime t)
{
    return DateTimeToIsoUtc("+", ":", t);
}

// Two databases stand behind one system_: main_ for patients, folders and messages, docs_ for the
// bytes of documents. Tests reach agent_ in two ways, through Uruchom(), which queues an action at
// the fake service and has the agent fetch, run and report it, or by calling the action directly
// and comparing its return value.
class DokumentacjaPortalu : public ::testing::Test {
protected:
    DokumentacjaPortalu()
        : main_(DbTarget::Embedded, OpcjeBazyPortalu(DbSchema::Main)),
          docs_(DbTarget::Embedded, OpcjeBazyPortalu(DbSchema::Documents)), system_(main_.Db(), {}, &docs_.Db(), {}), fake_(ca_)
    {
        // The agent logs in with the institution's account, not with that of a staff member; the
        // patient's own credentials come inside each action.
        fake_.Konto("firma", "tajne-haslo");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (50, 'Wójcik', 'Helena', '56071412365')");
        // The second patient serves for mismatched idents and as one who has no folder yet.
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (51, 'Lis', 'Ewa')");
        // The rows stored later show that this environment's clock stands at 14:00 on 28 December
        // 2026.
        SrodowiskoSerwera s = SrodowiskoPortaluTest(fake_, ca_, identyfikatory_);
        agent_ = std::make_unique<TdmTeleSerwer>(system_, "firma", "tajne-haslo", std::move(s));
    }

    void Exec(const std::string& sql) { qel::test::Exec(main_.Db(), sql); }
    std::vector<std::string> Wiersze(const std::string& sql) { return Rows(main_.Db(), sql); }
    // A table named DOKUMENTY_TECZKI exists in both databases with different columns, so it
    // matters which of the two helpers a query goes through.
    std::vector<std::string> WierszeDokumentow(const std::string& sql) { return Rows(docs_.Db(), sql); }

    std::string Kod(std::int64_t klucz) const { return identyfikatory_.IdentWithCheckDigit(klucz); }
    // Login and password are made with the same identyfikatory_ the agent works with, so they are
    // accepted without an account at the fake service.
    std::string Haslo(std::int64_t klucz) const
    {
        return identyfikatory_.HasloPoczatkowePacjenta(Kod(klucz), klucz);
    }
    // The action's info with the patient's credentials and "ident".
    FakeJson Info(const FakeJson& dane, std::int64_t pacjent = 50, const std::string& ident = "50") const
    {
        // The credentials come first and the action's own data after them. The prescription test
        // compares the stored text character by character, so this order matters. A member of the
        // same name in dane would replace the one set here.
        FakeJson i = {{"logowanie", "T"}, {"login", Kod(pacjent)}, {"haslo", Haslo(pacjent)}, {"ident", ident}};
        i.update(dane);
        return i;
    }

    // One run of the agent with one action; what the service was told.
    std::vector<FakeTeleSerwis::Wywolanie> Uruchom(const std::string& kod, const FakeJson& info)
    {
        // One action under the key "A1"; the agent's report and the history package name it by the
        // same key.
        fake_.Dodaj("PobierzDzialania",
                    {{"dzialania_do_realizacji", {{"A1", {{"dzialanie", kod}, {"info", info}}}}}});
        // Taken before the run, so the result holds this run's calls and not those of an earlier
        // one.
        const std::size_t przed = fake_.Wywolania().size();
        agent_->WykonajDzialaniaZSerwera(true, false);
        EXPECT_FALSE(agent_->Blad) << agent_->OstatniBlad;
        const auto w = fake_.Wywolania();
        // w is a local copy, and the new vector takes its tail: with 4 calls before and 8 now, it
        // returns the last 4.
        return {w.begin() + static_cast<std::ptrdiff_t>(przed), w.end()};
    }

    // Built from top to bottom and destroyed in reverse. system_ is given both databases and
    // agent_ uses system_, identyfikatory_ and fake_, so agent_ has to stay behind them.
    IdentyfikatoryTele identyfikatory_{UstawieniaIdPortalu()};
    TempDatabase main_;
    TempDatabase docs_;
    TdmSystem system_;
    TestCa ca_;
    FakeTeleSerwis fake_;
    std::unique_ptr<TdmTeleSerwer> agent_;
};

// The same set of credentials is put to three actions, to show that they share one check of the
// patient.
TEST_F(DokumentacjaPortalu, TheProvenPatientOnly)
{
    // An empty list of measurements is valid and stores nothing, so the accepted case can be
    // repeated without leaving rows.
    const FakeJson dane = {{"wykaz_pomiarow", FakeJson::object()}};
    FakeJson bezLogowania = Info(dane);
    bezLogowania.erase("logowanie");
    FakeJson zleHaslo = Info(dane);
    zleHaslo["haslo"] = "zgadywane";
    struct Case {
        const char* nazwa;
        FakeJson info;
        FakeJson odpowiedz;
    };
    // The login is checked before the ident: key 77 has no patient and gives "Błędny login"
    // although its ident matches. An empty ident is refused like a foreign one.
    const std::vector<Case> cases = {
        {"the patient's own", Info(dane), {{"poprawnosc", "T"}, {"opis_dzialania", "Pomiary zostały zapisane"},
                                           {"zapisane_pomiary", FakeJson::object()}}},
        {"another patient's ident", Info(dane, 50, "51"), Blad("Błedne dane pacjenta")},
        {"no ident", Info(dane, 50, ""), Blad("Błedne dane pacjenta")},
        {"no credentials", bezLogowania, Blad("Błedne dane pacjenta")},
        {"a wrong password", zleHaslo, Blad("Błędne hasło")},
        {"an unknown login", Info(dane, 77, "77"), Blad("Błędny login")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(agent_->PomiaryDoFirmy(c.info), c.odpowiedz) << c.nazwa;
        // The accepted patient gets past the credentials here as well but has sent no "zdjecie",
        // so the reply is about the photo. The other cases must end with the same refusal as for
        // measurements.
        EXPECT_EQ(agent_->ZdjecieDoFirmy(c.info), c.nazwa == std::string("the patient's own")
                                                      ? Blad("Błędne dane zdjęcia")
                                                      : c.odpowiedz)
            << c.nazwa;
        // Just the outcome is compared, because this reply also carries "wykaz_historii"; the full
        // form is checked after the loop.
        EXPECT_EQ(agent_->ImportHistorii(c.info, "serwer").value("poprawnosc", ""),
                  c.odpowiedz.value("poprawnosc", ""))
            << c.nazwa;
    }
    EXPECT_EQ(agent_->ImportHistorii(Info(dane, 50, "51"), "serwer"),
              FakeJson({{"poprawnosc", "N"}, {"opis_bledu", "Błedne dane pacjenta"},
                        {"wykaz_historii", FakeJson::object()}}));
    // Without the second argument the caller gets the bare history, and a refusal is then an empty
    // object with no text.
    EXPECT_EQ(agent_->ImportHistorii(Info(dane, 50, "51")), FakeJson::object());
}

// The patient numbers the measurements, the clinic gives them keys, and the reply maps one to the
// other. Sending the same list again must lead to the same map.
TEST_F(DokumentacjaPortalu, AMeasurementIsStoredOnceAndMappedToItsKey)
{
    // "7" is the patient's own number and is stored as UPACJENTA. "x" is not a number and becomes
    // 0, also in the reply. The second measurement leaves out "opis" and "automat", which are
    // stored as NULL.
    const FakeJson pomiary = {
        {"wykaz_pomiarow",
         {{"7",
           {{"czas", "2026-12-27T08:30:00"},
            {"rodzaj", "CIS"},
            {"opis", "Ciśnienie rano"},
            {"automat", "N"},
            {"dane", {{"skurczowe", 130}, {"rozkurczowe", 85}}},
            // Never taken from the patient: key, patient, number, audit.
            {"klucz", "1"},
            {"pacjent", "51"},
            {"upacjenta", "99"},
            {"utworzyl", "5"}}},
          {"x", {{"czas", "2026-12-27T09:00:00"}, {"rodzaj", "TET"}, {"dane", {{"tetno", 64}}}}}}}};
    const auto w = Uruchom("CF_PMR", Info(pomiary));
    // The higher number first, so klucze[0] belongs to "7" and klucze[1] to "x".
    const std::vector<std::string> klucze = Wiersze("SELECT KLUCZ FROM POMIARY_PACJENTOW ORDER BY UPACJENTA DESC");
    // Stops here since both keys are used below. The agent's report is printed if there is one,
    // which tells why nothing was stored.
    ASSERT_EQ(klucze.size(), 2u) << (w.size() > 2 ? w[2].Koperta.dump() : std::string());
    const FakeJson oczekiwana = {{"poprawnosc", "T"},
                                 {"opis_dzialania", "Pomiary zostały zapisane"},
                                 {"zapisane_pomiary", {{"7", klucze[0]}, {"0", klucze[1]}}}};
    // Index 2 is the report of the finished action; the size is asserted first because w[2] is
    // read next.
    ASSERT_EQ(w.size(), 4u);
    EXPECT_EQ(w[2].Funkcja, "WykonaneDzialania");
    EXPECT_EQ(w[2].Koperta.at("dzialania_wykonane"), FakeJson({{"A1", oczekiwana}}));
    // PACJENT is 50 and not the 51 that was sent. UTWORZYL is the patient's key made negative,
    // -50, which sets a patient's entry apart from one made by staff. DANE keeps the inner object
    // as compact JSON text.
    EXPECT_EQ(Wiersze("SELECT KLUCZ, UPACJENTA, PACJENT, CZAS, RODZAJ, OPIS, DANE, AUTOMAT, UTWORZYL, UTWORZONO "
                      "FROM POMIARY_PACJENTOW ORDER BY UPACJENTA DESC"),
              (std::vector<std::string>{
                  klucze[0] + "|7|50|2026-12-27 08:30:00|CIS|Ciśnienie rano|{\"skurczowe\":130,\"rozkurczowe\":85}"
                              "|N|-50|2026-12-28 14:00:00",
                  klucze[1] + "|0|50|2026-12-27 09:00:00|TET|-|{\"tetno\":64}|-|-50|2026-12-28 14:00:00"}));

    // Sent again: nothing new, the same keys.
    EXPECT_EQ(agent_->PomiaryDoFirmy(Info(pomiary)), oczekiwana);
    // The measurement with number 0 is recognised as well, although "x" gives no usable number.
    EXPECT_EQ(Wiersze("SELECT COUNT(*) FROM POMIARY_PACJENTOW"), std::vector<std::string>{"2"});

    // A list is not an object; a measurement that is not one stores nothing.
    for (const FakeJson& zle : {FakeJson{{"wykaz_pomiarow", FakeJson::array({1, 2})}},
                                FakeJson{{"wykaz_pomiarow", {{"8", {{"czas", "2026-12-27T10:00:00"}}}, {"9", "x"}}}},
                                FakeJson{{"wykaz_pomiarow", {{"8", {{"dane", "130/85"}}}}}}})
        EXPECT_EQ(agent_->PomiaryDoFirmy(Info(zle)), Blad("Dane JSON nie są obiektem")) << zle.dump();
    // The faulty lists have left nothing, not even entry "8" that stood before the faulty "9".
    EXPECT_EQ(Wiersze("SELECT COUNT(*) FROM POMIARY_PACJENTOW"), std::vector<std::string>{"2"});
    EXPECT_EQ(fake_.Naruszenia(), std::vector<std::string>{});
}

// A photo touches three places: a folder in the main database, a document row in that folder, and
// the bytes in the documents database. The two document rows point at each other, and the test
// follows both links.
TEST_F(DokumentacjaPortalu, APhotoGoesIntoThePatientsFolderWithItsBytes)
{
    // Includes a zero and the top value 255, so that cutting at a zero byte or a signed conversion
    // would show.
    const FakeJson bajty = FakeJson::array({137, 80, 78, 71, 0, 255, 13, 10});
    // The length has to be given: built from the literal alone, the string would end before its
    // zero byte, after 4 of 8 bytes.
    const std::string surowe("\x89PNG\x00\xff\r\n", 8);
    EXPECT_EQ(agent_->ZdjecieDoFirmy(Info({{"zdjecie", bajty}})), Poprawnie("Zdjęcie zostało zapisane"));
    const std::vector<std::string> teczki =
        Wiersze("SELECT KLUCZ, DOTYCZY, TYPDOTYCZY, TYP, DATA, OPIS, UTWORZYL FROM TECZKI_DOKUMENTOW");
    ASSERT_EQ(teczki.size(), 1u);
    // The key is given by the database, so it is read from the row, up to the first "|", and used
    // in the expected text.
    const std::string teczka = teczki[0].substr(0, teczki[0].find('|'));
    // Without a description sent, the patient's name serves as one, both for the folder and for
    // the document below.
    EXPECT_EQ(teczki[0], teczka + "|50|C|M|2026-12-28 14:00:00|Wójcik Helena|-50");

    // A second one, described, in the same folder.
    EXPECT_EQ(agent_->ZdjecieDoFirmy(Info({{"zdjecie", FakeJson::array({1, 2, 3})}, {"opiszdjecia", "Wysypka"}})),
              Poprawnie("Zdjęcie zostało zapisane"));
    const std::vector<std::string> dokumenty = Wiersze(
        "SELECT KLUCZ, KLUCZ_DOKUMENTU, TECZKA, ZAWARTOSC, OPIS, DATA, UTWORZYL FROM DOKUMENTY_TECZKI ORDER BY KLUCZ");
    // Both rows are indexed in the loop, so a different count must end the test here.
    ASSERT_EQ(dokumenty.size(), 2u);
    std::vector<std::string> oczekiwane, dane;
    for (std::size_t i = 0; i < 2; ++i) {
        const std::string d = dokumenty[i];
        const std::string klucz = d.substr(0, d.find('|'));
        // Cuts out the second column. For "12|34|5" klucz is "12", the search starts at 3 and
        // finds the next bar at 5, and the length is 5 - 2 - 1 = 2, giving "34".
        const std::string daneKlucz = d.substr(klucz.size() + 1, d.find('|', klucz.size() + 1) - klucz.size() - 1);
        const std::string opis = i == 0 ? "Wójcik Helena" : "Wysypka";
        // Main row: its own key, then the key of the row with the bytes, then the folder. Both
        // documents name the folder found above, so the second photo made no new one.
        oczekiwane.push_back(klucz + "|" + daneKlucz + "|" + teczka + "|1|" + opis + "|2026-12-28 14:00:00|-50");
        // The other direction: the row's key is the KLUCZ_DOKUMENTU from the main database, and
        // ORYGINAL leads back to the main row.
        dane.push_back(daneKlucz + "|1|" + klucz + "|1|" + opis + "|-50");
    }
    EXPECT_EQ(dokumenty, oczekiwane);
    EXPECT_EQ(WierszeDokumentow("SELECT KLUCZ, LP, ORYGINAL, ZAWARTOSC, OPIS, UTWORZYL FROM DOKUMENTY_TECZKI "
                                "ORDER BY ORYGINAL"),
              dane);
    // Checks the stored length apart from the content, so a padded or shortened picture is seen
    // directly.
    EXPECT_EQ(WierszeDokumentow("SELECT OCTET_LENGTH(DANE) FROM DOKUMENTY_TECZKI ORDER BY ORYGINAL"),
              (std::vector<std::string>{"8", "3"}));
    EXPECT_EQ(WierszeDokumentow("SELECT DANE FROM DOKUMENTY_TECZKI ORDER BY ORYGINAL"),
              (std::vector<std::string>{surowe, std::string("\x01\x02\x03")}));

    // A byte out of range or not a whole number: refused before anything is
    // written, also for a patient without a folder.
    for (const FakeJson& zle : {FakeJson::array({1, 256}), FakeJson::array({-1}), FakeJson::array({1.5}),
                                FakeJson::array({"12"}), FakeJson(FakeJson::object())}) {
        // Patient 51 has no folder, patient 50 has one. The counts at the end prove that the
        // refusal did not create a folder for 51 on the way.
        EXPECT_EQ(agent_->ZdjecieDoFirmy(Info({{"zdjecie", zle}}, 51, "51")), Blad("Błędne dane zdjęcia")) << zle.dump();
        EXPECT_EQ(agent_->ZdjecieDoFirmy(Info({{"zdjecie", zle}})), Blad("Błędne dane zdjęcia")) << zle.dump();
    }
    // Larger than a photo may be.
    FakeJson duze = FakeJson::array();
    // One element more than the limit, made in one step through the underlying array. The values
    // are 0, valid bytes, so the size alone can be the reason for the refusal.
    duze.get_ref<FakeJson::array_t&>().resize(TdmTeleSerwer::kNajwiekszeZdjecie + 1, FakeJson(0));
    EXPECT_EQ(agent_->ZdjecieDoFirmy(Info({{"zdjecie", std::move(duze)}}, 51, "51")), Blad("Zdjęcie jest zbyt duże"));
    // One folder and two documents in either database, as before the refused photos.
    EXPECT_EQ(Wiersze("SELECT COUNT(*) FROM TECZKI_DOKUMENTOW"), std::vector<std::string>{"1"});
    EXPECT_EQ(Wiersze("SELECT COUNT(*) FROM DOKUMENTY_TECZKI"), std::vector<std::string>{"2"});
    EXPECT_EQ(WierszeDokumentow("SELECT COUNT(*) FROM DOKUMENTY_TECZKI"), std::vector<std::string>{"2"});
}

// The agent is built here and not taken from the fixture, because it needs a system without a
// documents database.
TEST_F(DokumentacjaPortalu, APhotoThatCannotBeStoredLeavesNoFolderOfItsMaking)
{
    // Without the documents database the picture has nowhere to go.
    TdmSystem bezDokumentow(main_.Db(), {});
    // The connection settings stay at their defaults, as the action is called directly and no
    // service is contacted. A clock and the identifiers are enough.
    SrodowiskoSerwera s;
    s.Zegar = [] { return EncodeDate(2026, 12, 28) + 14 / 24.0; };
    s.Identyfikatory = &identyfikatory_;
    TdmTeleSerwer agent(bezDokumentow, "firma", "tajne-haslo", std::move(s));
    const FakeJson odpowiedz = agent.ZdjecieDoFirmy(Info({{"zdjecie", FakeJson::array({1, 2, 3})}}));
    // The failure comes back as an ordinary refusal with a text; no exception reaches the caller.
    EXPECT_EQ(odpowiedz, Blad("Baza dokumentów nie jest podłączona"));
    // Patient 50 has no folder at the start, so storing would need a new one. Neither it nor a
    // document row may remain after the failure.
    EXPECT_EQ(Wiersze("SELECT COUNT(*) FROM TECZKI_DOKUMENTOW"), std::vector<std::string>{"0"});
    EXPECT_EQ(Wiersze("SELECT COUNT(*) FROM DOKUMENTY_TECZKI"), std::vector<std::string>{"0"});
}

// The order takes the path of a chat message into the same table, but as kind RCP, with its whole
// content as JSON and without a series.
TEST_F(DokumentacjaPortalu, APrescriptionOrderIsKeptAsAMessageOfItsDoctor)
{
    // The order names its doctor by symbol, so this row turns "AN" into key 20 in OSOBA and
    // DOTYCZY.
    Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, SYMBOL) VALUES (20, 'Nowak', 'Adam', 'AN')");
    // "komunikat" becomes the KLUCZ of the message, "kluczsesji" its SESJA and "lpsesji" its LP.
    const FakeJson zamowienie = {{"kluczsesji", "31"}, {"lpsesji", "2"},        {"komunikat", "9001"},
                                 {"symbol", "AN"},     {"utworzono", "2026-12-28T09:15:00"},
                                 {"leki", {{"1", "Amlodipina 5 mg"}}}};
    const auto w = Uruchom("CF_RCP", Info(zamowienie));
    ASSERT_EQ(w.size(), 4u);
    EXPECT_EQ(w[2].Koperta.at("dzialania_wykonane"), FakeJson({{"A1", Poprawnie("Zamówienie zostało odebrane")}}));
    // Kept as received, but for the patient's password.
    FakeJson tresc = Info(zamowienie);
    // Only the password is taken out; the login and the rest stay in the stored text in their
    // original order.
    tresc.erase("haslo");
    // INFO is compared with the dump of the expected object, so a changed member order would fail
    // too. UTWORZONY is the time the patient gave, ODEBRANY the agent's clock.
    EXPECT_EQ(Wiersze("SELECT KLUCZ, DZIEN, SESJA, LP, STATUS, RODZAJ, PODRODZAJ, DOTYCZY, TYPDOTYCZY, PACJENT, OSOBA, "
                      "OPISPACJENTA, NAZWISKOIMIE, UTWORZONY, ODEBRANY, BLAD, INFO, ZAWARTOSC, ZALACZNIK, ODCZYTANY "
                      "FROM KOMUNIKATY_PORTALU"),
              std::vector<std::string>{"9001|" + std::to_string(static_cast<int>(EncodeDate(2026, 12, 28))) +
                                       "|31|2|N|RCP|PAC|20|P|50|20|Wójcik Helena|Wójcik Helena|2026-12-28 09:15:00|"
                                       "2026-12-28 14:00:00|-|" + tresc.dump() + "|J|-|N"});
    EXPECT_EQ(Wiersze("SELECT COUNT(*) FROM SERIE_KOM_PORTALU"), std::vector<std::string>{"0"});

    struct Case {
        const char* nazwa;
        FakeJson zmiana;
        std::string blad;
    };
    // The first four fail on the order's own data, a blank symbol included. The last has valid
    // data and a key of its own, as 9001 is stored by now, and fails when the doctor is looked up.
    const std::vector<Case> cases = {
        {"message 0", {{"komunikat", "0"}}, "Błędne dane komunikatu zamówienia"},
        {"no conversation", {{"kluczsesji", "x"}}, "Błędne dane komunikatu zamówienia"},
        {"no line", {{"lpsesji", ""}}, "Błędne dane komunikatu zamówienia"},
        {"no symbol", {{"symbol", " "}}, "Błędne dane komunikatu zamówienia"},
        {"an unknown symbol", {{"komunikat", "9002"}, {"symbol", "ZZ"}}, "Brak danych lekarza"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so a change made for one does not reach the next.
        FakeJson z = zamowienie;
        z.update(c.zmiana);
        EXPECT_EQ(agent_->ZamowienieRecepty(Info(z)), Blad(c.blad)) << c.nazwa;
    }
    // Just the accepted order from the first part is in the table.
    EXPECT_EQ(Wiersze("SELECT COUNT(*) FROM KOMUNIKATY_PORTALU"), std::vector<std::string>{"1"});
}

// The model patient's records: visits, a hospital stay, laboratory and
// diagnostic entries and prescriptions.
class HistoriaPacjenta : public DokumentacjaPortalu {
protected:
    // The rows are chosen so that each kind of record has something to include and, for visits and
    // prescriptions, something to leave out. The dates lie between 5 November and 14 December
    // 2026, which the period cases rely on.
    HistoriaPacjenta()
    {
        // GRUPA separates outpatient units, 'P', from wards, 'O'. Visit 303 below is left out of
        // the history for its ward unit 11.
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (10, 'Poradnia ogólna', 'P')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (11, 'Oddział wewnętrzny', 'O')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (12, 'Poradnia kardiologiczna', 'P')");
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, SYMBOL) VALUES (20, 'Nowak', 'Adam', 'AN')");
        Exec("INSERT INTO ICD_10 (KOD, KOD4, ODNOSNIK, ETYKIETA) VALUES ('I10', NULL, '', 'Samoistne nadciśnienie')");
        // The parts come together as code "J18.9", and the mark '+' is put in front of the label.
        Exec("INSERT INTO ICD_10 (KOD, KOD4, ODNOSNIK, ETYKIETA) VALUES ('J18', '9', '+', 'Zapalenie płuc')");
        // Visits: two in outpatient units, one in a ward (not a visit), one
        // of another patient.
        Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, PACJENT, ZAKLAD, ROK, NUMER, PRZ_DATA, PRZ_OSOBA, CHOROBAZAS1, "
             "DANE) VALUES (301, 1, 50, 10, 2026, 1, '2026-12-10 09:00', 20, 'I10', "
             "'[Inne.Rozpoznanie]' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'Nadciśnienie' || ASCII_CHAR(13) || "
             "ASCII_CHAR(10) || '[Inne.Zalecenia]' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'Mniej soli')");
        // No doctor, diagnosis or text, to show what a record looks like when the joined rows are
        // missing.
        Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, PACJENT, ZAKLAD, ROK, NUMER, PRZ_DATA) "
             "VALUES (302, 2, 50, 12, 2026, 2, '2026-11-05 10:00')");
        Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, PACJENT, ZAKLAD, ROK, NUMER, PRZ_DATA) "
             "VALUES (303, 3, 50, 11, 2026, 3, '2026-12-11 10:00')");
        Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, PACJENT, ZAKLAD, ROK, NUMER, PRZ_DATA) "
             "VALUES (304, 4, 51, 10, 2026, 4, '2026-12-11 10:00')");
        // A stay of two ward movements; the last one is the stay's record.
        Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, DANE) VALUES (400, 50, '[Inne.Rozpoznanie]' || ASCII_CHAR(10) || "
             "'Zapalenie płuc' || ASCII_CHAR(10) || '[Inne.Leczenie]' || ASCII_CHAR(10) || 'Antybiotyk')");
        // The earlier movement has no diagnosis and other dates, so a record built from it instead
        // of the later one would be noticed.
        Exec("INSERT INTO RUCHODDZIALOWY (POBYT, WIZYTA, ZAKLAD, ROK, NUMER, PACJENT, PRZ_DATA, WYP_DATA, LEKARZ) "
             "VALUES (400, 1, 11, 2026, 1, 50, '2026-12-01 12:00', '2026-12-03 08:00', 20)");
        Exec("INSERT INTO RUCHODDZIALOWY (POBYT, WIZYTA, ZAKLAD, ROK, NUMER, PACJENT, PRZ_DATA, WYP_DATA, LEKARZ, "
             "CHOROBAZAS1, CHOROBAWSP1) VALUES (400, 2, 11, 2026, 2, 50, '2026-12-03 08:00', '2026-12-08 11:00', 20, 'J18.9', 'I10')");
        // The discharge summary is kept apart from the stay, in a row tied to its second movement,
        // and comes out as "epikryza".
        Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, TYP, RODZAJ, DANE) VALUES "
             "(500, 50, 400, 2, 11, 'B', 'B', '[MEMDANE.Epik]' || ASCII_CHAR(10) || 'Wypisana w stanie dobrym')");
        Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA) VALUES (600, 'Morfologia')");
        Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA) VALUES (601, 'USG jamy brzusznej')");
        // TYP 'L' makes this a laboratory record, and 'G' in the next row a diagnostic one.
        Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, PROCEDURA, TYP, DATA, UWAGI) "
             "VALUES (501, 50, 600, 'L', '2026-12-12 08:00', 'Hb 13,5 g/dl')");
        Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, PROCEDURA, TYP, DATA, UWAGI) "
             "VALUES (502, 50, 601, 'G', '2026-12-14 08:00', 'Bez zmian')");
        // Prescriptions: one with a drug, a position without a product and a
        // compounded drug; one cancelled.
        Exec("INSERT INTO NAGLOWEKRECEPTY (KLUCZ, POBYT, LP, PACJENT, ZAKLAD, LEKARZ, DATAWYSTAWIENIA, P1_KOD_DOSTEPU, P1_KLUCZ) "
             "VALUES (700, 1, 1, 50, 10, 20, '2026-12-10 09:20', '1234', 'RX-0001')");
        Exec("INSERT INTO NAGLOWEKRECEPTY (KLUCZ, POBYT, LP, PACJENT, ZAKLAD, LEKARZ, DATAWYSTAWIENIA, WYDRUKOWANA) "
             "VALUES (701, 1, 2, 50, 10, 20, '2026-12-10 09:30', 'A')");
        // Product, code type and code are filled here and come out joined as "812;EAN;5909990".
        Exec("INSERT INTO RECEPTY (RECEPTA, POZYCJA, POBYT, PRODUKT, TYPKODU, KOD, NAZWAIOPIS, ILOSC, JM, DAWKOWANIE, "
             "ODPLATNOSC, NZ, SENIOR, CIAZA) VALUES (700, 1, 0, 812, 'EAN', '5909990', 'Amlodipina 5 mg', '1', 'op.', "
             "'1 x dziennie', '50%', 'N', 'N', 'N')");
        Exec("INSERT INTO RECEPTY (RECEPTA, POZYCJA, POBYT, NAZWAIOPIS, ILOSC) VALUES (700, 2, 0, 'Wata', '1')");
        // The recipe uses sections like the visit texts. The ingredient line 'Mentol=0,5=g=x' has
        // a fourth part that does not appear in the result, and the free lines start with a dot
        // that is removed.
        Exec("INSERT INTO RECEPTY (RECEPTA, POZYCJA, POBYT, NAZWAIOPIS, ILOSC, RECEPTURA) VALUES (700, 3, 0, 'Maść', "
             "'1', '[Dane]' || ASCII_CHAR(10) || 'WielkoscOpakowania=30' || ASCII_CHAR(10) || 'JednostkaMiary=g' || "
             "ASCII_CHAR(10) || '[Skladniki]' || ASCII_CHAR(10) || 'Wazelina=20=g' || ASCII_CHAR(10) || "
             "'Mentol=0,5=g=x' || ASCII_CHAR(10) || '[Podsumowanie]' || ASCII_CHAR(10) || '.M.f. ung.' || "
             "ASCII_CHAR(10) || '[Info]' || ASCII_CHAR(10) || '.Stosować 2 razy dziennie')");
    }

    // Wraps the conditions under the member ImportHistorii() reads them from.
    static FakeJson Warunki(const FakeJson& w) { return {{"warunki_importu", w}}; }

    // What the service received for the action: the history object.
    FakeJson PrzeslanaHistoria(const FakeJson& info)
    {
        // The history goes out as a separate post and not in the envelope of the report, so posts
        // are counted here apart from the calls.
        const std::size_t przed = fake_.Posty().size();
        const auto w = Uruchom("CF_HST", info);
        const auto posty = fake_.Posty();
        EXPECT_EQ(posty.size(), przed + 1);
        // Without exactly one new post, posty.back() would be missing or belong to something else,
        // so the helper returns an empty value after the failed check.
        if (posty.size() != przed + 1)
            return {};
        const FakeJson paczka = posty.back().Przesylka;
        EXPECT_EQ(paczka.size(), 1u);
        EXPECT_EQ(paczka.at("A1").at("poprawnosc"), "T");
        EXPECT_EQ(paczka.at("A1").at("koniec"), "T");
        // The history is a JSON text inside a JSON string, hence the second parse. Its records are
        // encoded once more and are opened with Rekord().
        return FakeJson::parse(paczka.at("A1").at("historia").get<std::string>());
    }
};

// Runs the full path through the agent and the fake service and compares the content of every
// record returned. The period and kind limits are left to the next test, which calls the action
// directly.
TEST_F(HistoriaPacjenta, EveryKindWithItsRecordObjects)
{
    const FakeJson h = PrzeslanaHistoria(Info(Warunki({{"rodzaje_historii", "AMB;SZP;LAB;DGN;RCP"},
                                                       {"poczatek", "2026-11-01"},
                                                       {"koniec", "2026-12-31"}})));
    // Every kind, each with its records named by kind and id.
    std::vector<std::string> nazwy;
    for (const auto& [rodzaj, rekordy] : h.items())
        for (const auto& [nazwa, r] : rekordy.items())
            nazwy.push_back(nazwa);
    // Visits come by date and not by key: 302 of November stands before 301 of December. Missing
    // on purpose are the ward visit 303, patient 51's visit 304 and the cancelled prescription
    // 701.
    EXPECT_EQ(nazwy, (std::vector<std::string>{"AMB_302", "AMB_301", "SZP_400/11/2", "LAB_501", "DGN_502", "RCP_700"}));

    // Minutes of the day over 1440.0: 9:20 is 560 / 1440. The divisor must be floating point,
    // otherwise the time would be lost.
    const auto czas = [](int m, int d, int g, int n) { return Iso(EncodeDate(2026, m, d) + (g * 60 + n) / 1440.0); };
    // Sections absent from the visit's text come out as "", not as null and not left out. The line
    // ends in this text are CR LF, those of the stay below LF alone; both are read.
    EXPECT_EQ(BezKolejnosci(Rekord(h, "AMB", "AMB_301")),
              nlohmann::json({{"czas", czas(12, 10, 9, 0)}, {"chorobazas", "I10"}, {"z_nazwa", "Poradnia ogólna"},
                              {"nazwisko", "Nowak"}, {"imie", "Adam"}, {"symbol", "AN"}, {"z_ident", "10"},
                              {"chorobazas_opis", "Samoistne nadciśnienie"}, {"rodzaj", "AMB"},
                              {"rozpoznanie", "Nadciśnienie"}, {"wywiad_lekarski", ""}, {"badanie_lekarskie", ""},
                              {"wyniki_badan", ""}, {"leczenie", ""}, {"zalecenia", "Mniej soli"}}));
    // Empty columns give null, whereas the diagnosis label and the text sections give "".
    EXPECT_EQ(BezKolejnosci(Rekord(h, "AMB", "AMB_302")),
              nlohmann::json({{"czas", czas(11, 5, 10, 0)}, {"chorobazas", nullptr},
                              {"z_nazwa", "Poradnia kardiologiczna"}, {"nazwisko", nullptr}, {"imie", nullptr},
                              {"symbol", nullptr}, {"z_ident", "12"}, {"chorobazas_opis", ""}, {"rodzaj", "AMB"},
                              {"rozpoznanie", ""}, {"wywiad_lekarski", ""}, {"badanie_lekarskie", ""},
                              {"wyniki_badan", ""}, {"leczenie", ""}, {"zalecenia", ""}}));
    // Dates and diagnoses are those of the last movement, so the admission is 3 December and not
    // the 1st. The texts come from the stay's own row and the summary from HISTORIA.
    EXPECT_EQ(BezKolejnosci(Rekord(h, "SZP", "SZP_400/11/2")),
              nlohmann::json({{"przyjecie", czas(12, 3, 8, 0)}, {"wypis", czas(12, 8, 11, 0)},
                              {"chorobazas", "J18.9"}, {"chorobawsp", "I10"}, {"z_nazwa", "Oddział wewnętrzny"},
                              {"nazwisko", "Nowak"}, {"imie", "Adam"}, {"symbol", "AN"},
                              {"chorobazas_opis", "+Zapalenie płuc"}, {"chorobawsp_opis", "Samoistne nadciśnienie"},
                              {"rodzaj", "SZP"}, {"rozpoznanie", "Zapalenie płuc"}, {"wyniki_badan", ""},
                              {"leczenie", "Antybiotyk"}, {"zalecenia", ""}, {"skierowania", ""},
                              {"epikryza", "Wypisana w stanie dobrym"}}));
    // Laboratory results are encoded and marked with "base64"; the record as a whole is encoded on
    // top of that. The diagnostic result below is plain text and has no such mark.
    EXPECT_EQ(BezKolejnosci(Rekord(h, "LAB", "LAB_501")),
              nlohmann::json({{"czas", czas(12, 12, 8, 0)}, {"nazwaprocedury", "Morfologia"},
                              {"wyniki", EncodeBase64Utf8("Hb 13,5 g/dl")}, {"base64", "T"}, {"rodzaj", "LAB"}}));
    EXPECT_EQ(BezKolejnosci(Rekord(h, "DGN", "DGN_502")),
              nlohmann::json({{"czas", czas(12, 14, 8, 0)}, {"nazwaprocedury", "USG jamy brzusznej"},
                              {"wyniki", "Bez zmian"}, {"rodzaj", "DGN"}}));
    // A position with its columns unset: null for each but the dosage, which is "". The two
    // positions below add what they have.
    const nlohmann::json pusta = {{"nazwaiopis", nullptr}, {"ilosc", nullptr}, {"jm", nullptr}, {"dawkowanie", ""},
                                  {"odplatnosc", nullptr}, {"nz", nullptr}, {"senior", nullptr}, {"ciaza", nullptr}};
    nlohmann::json wata = pusta, masc = pusta;
    wata.update({{"nazwaiopis", "Wata"}, {"ilosc", "1"}, {"produkt", ""}});
    // Package, ingredients and free lines are joined into one text, one per line: 'Wazelina=20=g'
    // becomes "- Wazelina : 20 g". A recipe has no product, so "produkt" is empty as for the plain
    // item.
    masc.update({{"nazwaiopis", "Maść"}, {"ilosc", "1"}, {"produkt", ""},
                 {"receptura", "Opakowanie 30 g\n- Wazelina : 20 g\n- Mentol : 0,5 g\nM.f. ung.\n"
                               "Stosować 2 razy dziennie"}});
    // Positions are members named by their number beside the header data, and not a list.
    EXPECT_EQ(BezKolejnosci(Rekord(h, "RCP", "RCP_700")),
              nlohmann::json({{"czas", czas(12, 10, 9, 20)}, {"p1_kod_dostepu", "1234"}, {"p1_klucz", "RX-0001"},
                              {"z_nazwa", "Poradnia ogólna"}, {"nazwisko", "Nowak"}, {"imie", "Adam"},
                              {"symbol", "AN"}, {"rodzaj", "RCP"},
                              {"1", {{"nazwaiopis", "Amlodipina 5 mg"}, {"ilosc", "1"}, {"jm", "op."},
                                     {"dawkowanie", "1 x dziennie"}, {"odplatnosc", "50%"}, {"nz", "N"},
                                     {"senior", "N"}, {"ciaza", "N"}, {"produkt", "812;EAN;5909990"}}},
                              {"2", wata}, {"3", masc}}));
    EXPECT_EQ(fake_.Naruszenia(), std::vector<std::string>{});
}

TEST_F(HistoriaPacjenta, TheKindsAndPeriodAsked)
{
    // Without "serwer" the result is the bare history, so its kinds can be walked directly.
    // historia has to be a named variable: items() refers to the object, and a temporary would be
    // gone before the loop starts.
    auto nazwy = [&](const FakeJson& warunki) {
        std::vector<std::string> n;
        const FakeJson historia = agent_->ImportHistorii(Info(Warunki(warunki)));
        for (const auto& [rodzaj, rekordy] : historia.items())
            for (const auto& [nazwa, r] : rekordy.items())
                n.push_back(nazwa);
        return n;
    };
    struct Case {
        const char* nazwa;
        FakeJson warunki;
        std::vector<std::string> rekordy;
    };
    // Kinds may be separated by "," as well as by ";". Without kinds the result is empty, not
    // complete. The stay is measured by its discharge on 8 December, so a period ending on the 7th
    // leaves it out although it began inside. The visit of 10 December at 09:00 shows that the end
    // day runs to its end.
    const std::vector<Case> cases = {
        {"laboratory and prescriptions", {{"rodzaje_historii", "LAB,RCP"}}, {"LAB_501", "RCP_700"}},
        {"no kinds", {{"poczatek", "2026-01-01"}}, {}},
        {"a kind without records", {{"rodzaje_historii", "DGN"}, {"koniec", "2026-12-13"}}, {}},
        {"one day: the end day counts whole", {{"rodzaje_historii", "AMB"}, {"poczatek", "2026-12-10"},
                                               {"koniec", "2026-12-10"}}, {"AMB_301"}},
        {"one unit", {{"rodzaje_historii", "AMB"}, {"z_ident", "12"}}, {"AMB_302"}},
        {"the stay ends after the period", {{"rodzaje_historii", "SZP"}, {"koniec", "2026-12-07"}}, {}},
        {"no start: no lower bound", {{"rodzaje_historii", "AMB"}, {"koniec", "2026-11-30"}}, {"AMB_302"}},
        {"no end: today", {{"rodzaje_historii", "AMB"}, {"poczatek", "2026-11-06"}}, {"AMB_301"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nazwy(c.warunki), c.rekordy) << c.nazwa;
    // A record of the future is past today's end.
    Exec("UPDATE RUCHPRZYCHODNI SET PRZ_DATA = '2026-12-29 08:00' WHERE ID_NFZ = 301");
    // Visit 301 now lies on 29 December while the clock says the 28th. With no end given the
    // period stops with today, so just the November visit is left.
    EXPECT_EQ(nazwy({{"rodzaje_historii", "AMB"}}), std::vector<std::string>{"AMB_302"});
    // The whole reply for the application server.
    const FakeJson pelna = agent_->ImportHistorii(Info(Warunki({{"rodzaje_historii", "LAB"}})), "serwer");
    // The record's content is taken from the reply itself, since the earlier test compares it.
    // What is checked here is the wrapping, and that LAB_501 is the one record in it.
    EXPECT_EQ(pelna, FakeJson({{"poprawnosc", "T"}, {"opis_dzialania", "Historia została przekazana"},
                               {"wykaz_historii", {{"LAB", {{"LAB_501", pelna.at("wykaz_historii").at("LAB").at(
                                                                            "LAB_501")}}}}}}));
}

} // namespace
