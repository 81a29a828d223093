// The send lists in the database: packages of at most 100 recipients, the
// counters and the status they give, the checks of a recipient before it is
// stored and before it is queued, two workstations adding to one list.
#include "QelErrors.h"
#include "QelOpenData.h"
#include "support/ListyTestu.h"

#include <gtest/gtest.h>

using namespace qel;
using namespace qel::test;

namespace {

// The subclass adds nothing of its own. It gives these cases their suite name, while the set-up
// and the helpers come from ListyTestu.
class Listy : public ListyTestu {};

TEST_F(Listy, TheHundredAndFirstRecipientOpensASecondPackageAndTheLastOneOfAPackageTakesItAlong)
{
    // NowaLista leaves the saved list current, and Odbiorca appends to that list, so the list must
    // be made first.
    const std::int64_t lista = NowaLista("S", "Wizyta jutro o 10:00");
    std::int64_t ostatni = 0;
    // Each pass is a separate save through the module, so the package is chosen anew for each
    // recipient: patients 1000 to 1099 fill the first one and patient 1100 opens the second.
    for (int i = 0; i < 101; ++i)
        ostatni = Odbiorca(1000 + i, "600100200", "");
    EXPECT_EQ(m_->Wysylki_pacjenta().FieldByName("KLUCZ").AsInteger(), ostatni) << "the saved one stays current";
    EXPECT_EQ(Paczki(lista), "100,1");
    // Paczki reads the stored ILOSC and this counts the rows that point at each package. Expecting
    // the same text from both catches a stored count that drifts from its rows.
    EXPECT_EQ(OdbiorcyPaczek(lista), "100,1");
    EXPECT_EQ(Liczniki(lista), "0|101|0|0|0");
    // The open datasets must agree with the database as well, with no reopening by the test in
    // between.
    EXPECT_EQ(m_->Paczki_wysylek.RecordCount(), 2);
    EXPECT_EQ(m_->Wysylki_pacjenta().RecordCount(), 101);
    EXPECT_EQ(m_->Lista_wysylek().FieldByName("DOWYSLANIA").AsInteger(), 101);

    // The deletion takes the current row, hence the Locate. This row is alone in the second
    // package, so the package goes too and the first one keeps its 100.
    ASSERT_TRUE(m_->Wysylki_pacjenta().Locate("KLUCZ", {Variant(ostatni)}));
    m_->Wysylki_pacjentaUsun();
    EXPECT_EQ(Paczki(lista), "100");
    EXPECT_EQ(Liczniki(lista), "0|100|0|0|0");
    EXPECT_EQ(m_->Paczki_wysylek.RecordCount(), 1);

    // A failed one lowers the failed count when it goes; the list goes with
    // its packages and recipients.
    Exec("UPDATE WYSYLKI_PACJENTA SET STATUS = '3' WHERE PACJENT = 1000");
    // The failure is written by plain SQL, so the counters have to be brought into line by hand:
    // of the 100 rows one moves from waiting to failed, giving 99 and 1.
    Exec("UPDATE LISTA_WYSYLEK SET DOWYSLANIA = 99, BLEDNE = 1, STATUS = '3'");
    // Read again, because the open dataset still holds the row as it was before the updates.
    m_->Wysylki_pacjentaOtwarcie(lista);
    ASSERT_TRUE(m_->Wysylki_pacjenta().Locate("PACJENT", {Variant(1000)}));
    m_->Wysylki_pacjentaUsun();
    // The failed row is taken off BLEDNE and not off DOWYSLANIA, which stays 99. With no failure
    // left and nothing sent, the status falls back from 3 to 0.
    EXPECT_EQ(Liczniki(lista), "0|99|0|0|0");
    m_->Lista_wysylekOtwarcie("G", "", Now() - 1, Now(), 5);
    ASSERT_EQ(m_->Lista_wysylek().FieldByName("KLUCZ").AsInteger(), lista);
    m_->Lista_wysylekUsun();
    // RDB$DATABASE is Firebird's one-row table, so the three counts come back as a single row.
    EXPECT_EQ(Tekst("SELECT (SELECT COUNT(*) FROM LISTA_WYSYLEK) || '|' || (SELECT COUNT(*) FROM PACZKI_WYSYLEK) "
                    "|| '|' || (SELECT COUNT(*) FROM WYSYLKI_PACJENTA) FROM RDB$DATABASE"),
              "0|0|0");
}

TEST_F(Listy, TheStatusOfAListFollowsItsCountersAtEverySaveAndAListNeedsAHeading)
{
    struct Przypadek {
        int doWyslania, wyslane, bledne;
        const char* status;
        const char* opis;
    };
    // The order of precedence shows in the rows: one failure gives 3 even beside five sent,
    // otherwise one sent gives 2 even with four still waiting, otherwise the status is 0.
    const Przypadek przypadki[] = {
        {0, 5, 1, "3", "Z błędami"},
        {4, 1, 0, "2", "Poprawnie wysłane"},
        {3, 0, 0, "0", "Do wysłania"},
    };
    const std::int64_t lista = NowaLista("S", "Tekst");
    for (const Przypadek& p : przypadki) {
        // STATUS is deliberately not set here. In the second round it is still 3 from the first,
        // and only the save can turn it into 2.
        Exec("UPDATE LISTA_WYSYLEK SET DOWYSLANIA = ?, WYSLANE = ?, BLEDNE = ?",
             {Variant(p.doWyslania), Variant(p.wyslane), Variant(p.bledne)});
        m_->Lista_wysylekOtwarcie("G", "", Now(), Now(), 5);
        m_->Lista_wysylek().Edit();
        m_->Lista_wysylek().FieldByName("OPIS").SetAsString(std::string("Lista ") + p.status);
        m_->Lista_wysylekZapisz();
        EXPECT_EQ(Tekst("SELECT STATUS FROM LISTA_WYSYLEK WHERE KLUCZ = ?", {Variant(lista)}), p.status);
        EXPECT_EQ(m_->Lista_wysylek().FieldByName("OpisStatusu").AsString(), p.opis);
        EXPECT_EQ(m_->Lista_wysylek().FieldByName("WskBledu").AsString(), std::string(p.status) == "3" ? "B" : "");
    }
    // Counters another workstation changed after the list was read count.
    Exec("UPDATE LISTA_WYSYLEK SET BLEDNE = 1");
    // The dataset still holds BLEDNE as 0 while the row now has 1. The save has to take the status
    // from the stored counters and must not write its old 0 over them.
    m_->Lista_wysylek().Edit();
    // This is the heading the last round already stored, so the status has to be worked out even
    // when the text does not change.
    m_->Lista_wysylek().FieldByName("OPIS").SetAsString("Lista 0");
    m_->Lista_wysylekZapisz();
    EXPECT_EQ(Liczniki(lista), "3|3|0|1|0");
    EXPECT_EQ(m_->Lista_wysylek().FieldByName("OpisStatusu").AsString(), "Z błędami");
    m_->Lista_wysylek().Edit();
    // Two spaces count as no heading. The refused save must leave the stored heading, "Lista 0",
    // as it was.
    m_->Lista_wysylek().FieldByName("OPIS").SetAsString("  ");
    EXPECT_EQ(ErrorMessage([&] { m_->Lista_wysylekZapisz(); }), "Brak nagłówka / opisu listy");
    EXPECT_EQ(Tekst("SELECT OPIS FROM LISTA_WYSYLEK WHERE KLUCZ = ?", {Variant(lista)}), "Lista 0");
    m_->Lista_wysylekAnuluj();
    m_->ListaWysylekOtwarciePustej("G", 5);
    // Here the heading was never set at all. The message is the same as for spaces, and the count
    // of 1 shows that no second list was inserted.
    m_->Lista_wysylekAppend("S");
    EXPECT_EQ(ErrorMessage([&] { m_->Lista_wysylekZapisz(); }), "Brak nagłówka / opisu listy");
    EXPECT_EQ(Tekst("SELECT COUNT(*) FROM LISTA_WYSYLEK"), "1");
}

TEST_F(Listy, ARecipientOfAListOfBothChannelsTakesTheChannelItsAddressesAllow)
{
    struct Przypadek {
        const char* nazwa;
        const char* typ;
        const char* sms;
        const char* mail;
        std::size_t dlugosc;   // of its own text
        const char* wiersz;
    };
    // A row without its own address moves to the other channel if it has the address for it. The
    // move to SMS also needs an own text of at most 400 characters: 400 moves, 401 stays "M" with
    // the error. The list's 13-character text does not count towards that limit, or the 400 case
    // would fail.
    const Przypadek przypadki[] = {
        {"SMS without a number, with an address", "S", "", "jan@example.com", 10, "M|0|-|0"},
        {"mail without an address, with a number, 400 characters", "M", "600100200", "", 400, "S|0|-|0"},
        {"mail without an address, with a number, 401 characters", "M", "600100200", "", 401,
         "M|0|Brak adresu e-mail|0"},
        {"SMS with neither", "S", "", "", 10, "S|0|Brak numeru telefonu|0"},
        {"SMS with a number", "S", "600100200", "jan@example.com", 10, "S|0|-|0"},
    };
    // The kind "O" is what lets a row change channel; the list of kind "M" below does not.
    NowaLista("O", "Wspólny tekst");
    for (const Przypadek& p : przypadki) {
        const std::int64_t w = Odbiorca(7, p.sms, p.mail, std::string(p.dlugosc, 'x'), p.typ);
        EXPECT_EQ(Wiersz(w), p.wiersz) << p.nazwa;
    }
    // A list of one channel keeps it; the missing address is recorded, the
    // row stored.
    NowaLista("M", "Tekst");
    EXPECT_EQ(Wiersz(Odbiorca(7, "600100200", "")), "M|0|Brak adresu e-mail|0");
    // The mark shows although the STATUS is still 0, so a recorded BLAD is enough to set it.
    EXPECT_EQ(m_->Wysylki_pacjenta().FieldByName("WskBledu").AsString(), "B");
}

TEST_F(Listy, QueueingChecksTheNumberTheAddressAndTheTextAndRecordsWhatIsWrong)
{
    struct Przypadek {
        const char* typ;
        const char* adres;
        std::string wlasny;
        bool wKolejce;
        const char* numer;   // as sent
        const char* blad;
    };
    // A bare nine-digit number is trimmed and gets "48" in front, and one with "+48" goes out as
    // typed. Eleven digits without the plus, inner spaces or a letter are refused. An own text
    // passes at 400 characters and fails at 401.
    const Przypadek przypadki[] = {
        {"S", "600100200", "", true, "48600100200", "-"},
        {"S", " 600100200 ", "", true, "48600100200", "-"},
        {"S", "+48600100200", "", true, "+48600100200", "-"},
        {"S", "48600100200", "", false, "", "Brak numeru telefonu"},
        {"S", "600 100 200", "", false, "", "Brak numeru telefonu"},
        {"S", "60010020a", "", false, "", "Brak numeru telefonu"},
        {"S", "600100200", std::string(400, 'x'), true, "48600100200", "-"},
        {"S", "600100200", std::string(401, 'x'), false, "", "Za długi komunikat dla SMS"},
        {"M", "jan@example.com", "", true, "", "-"},
        {"M", "@example.com", "", false, "", "Brak adresu e-mail"},
        {"M", "jan@b.pl", "", false, "", "Brak adresu e-mail"},
        {"M", "jan@examplecom", "", false, "", "Brak adresu e-mail"},
    };
    const std::int64_t lista = NowaLista("S", "Wizyta jutro");
    for (const Przypadek& p : przypadki) {
        const bool sms = std::string(p.typ) == "S";
        // The address goes only into the field of the row's channel, so a check that read the
        // other field would find it empty.
        const std::int64_t w = Odbiorca(7, sms ? p.adres : "", sms ? "" : p.adres, p.wlasny, p.typ);
        // The queue starts empty each time: the size expected below is 0 or 1, however many rows
        // earlier rounds queued.
        m_->InicjowanieWysylki();
        // BiezaceDoWysylki works on the current recipient, so the row just added is sought first.
        ASSERT_TRUE(m_->Wysylki_pacjenta().Locate("KLUCZ", {Variant(w)}));
        EXPECT_EQ(m_->BiezaceDoWysylki(), p.wKolejce) << p.adres;
        // A refusal is stored in the row's BLAD and leaves its STATUS at 0; an accepted row keeps
        // BLAD empty.
        EXPECT_EQ(Wiersz(w), std::string(p.typ) + "|0|" + p.blad + "|0") << p.adres;
        ASSERT_EQ(m_->DoWysylki().size(), p.wKolejce ? 1u : 0u) << p.adres;
        if (p.wKolejce) {
            const PozycjaDoWysylki& q = m_->DoWysylki().front();
            EXPECT_EQ(q.telefon, p.numer);
            EXPECT_EQ(q.Typ, p.typ);
            EXPECT_EQ(q.WlasnaTresc, !p.wlasny.empty());
            // An own text takes the place of the list's text in Tresc, and WlasnaTresc tells which
            // of the two it is.
            EXPECT_EQ(q.Tresc, p.wlasny.empty() ? std::string("Wizyta jutro") : p.wlasny);
            EXPECT_EQ(q.Etap, "S");
            EXPECT_FALSE(q.OK);
        }
    }
    // No text at all; the counters never moved.
    NowaLista(*m_, "S", "");
    const std::int64_t bez = Odbiorca(7, "600100200", "");
    m_->InicjowanieWysylki();
    EXPECT_FALSE(m_->BiezaceDoWysylki());
    EXPECT_EQ(Wiersz(bez), "S|0|Brak treści wiadomości|0");
    // The first list still counts its twelve rows as waiting: neither queueing nor refusing moves
    // a counter. The thirteenth recipient belongs to the second list.
    EXPECT_EQ(Liczniki(lista), "0|12|0|0|0");
    EXPECT_EQ(ErrorMessage([&] { m_->WyslijDoWysylki(); }), "Brak powiadomień do wysyłki");
}

TEST_F(Listy, APatientAndAFirmAreNamedWithTheirAddresses)
{
    Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, ADRKODPOCZTOWY, ADRMIEJSCOWOSC, ADRULICA, ADRDOM, "
         "ADRLOKAL) VALUES (7, 'Nowak', 'Jan', '80010112357', '00-001', 'Warszawa', 'Długa', '5', '2')");
    Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, NIP, ADRKODPOCZTOWY, ADRMIEJSCOWOSC, ADRULICA, ADRDOM) "
         "VALUES (9, 'Zakład Pracy', '1234567890', '30-002', 'Kraków', 'Rynek', '1')");
    const std::int64_t lista = NowaLista("S", "Tekst");
    Odbiorca(7, "600100200", "");
    // The sign of PACJENT chooses the table: 7 is the patient with that key, -9 is the firm with
    // the key 9.
    Odbiorca(-9, "", "");
    m_->Wysylki_pacjentaOtwarcie(lista);
    TQelClientDataSet& w = m_->Wysylki_pacjenta();
    w.First();
    // The flat number follows "m." only when there is one; the firm below has none and its address
    // ends with the house number.
    EXPECT_EQ(w.FieldByName("NazwImieAdres").AsString(), "Nowak Jan, 00-001 Warszawa Długa 5 m. 2");
    EXPECT_EQ(w.FieldByName("PESEL").AsString(), "80010112357");
    EXPECT_EQ(w.FieldByName("OpisStatusu").AsString(), "Do wysłania");
    EXPECT_EQ(w.FieldByName("WskBledu").AsString(), "");
    w.Next();
    EXPECT_EQ(w.FieldByName("NazwImieAdres").AsString(), "Zakład Pracy, 30-002 Kraków Rynek 1");
    EXPECT_EQ(w.FieldByName("NIP").AsString(), "1234567890");
    // The firm was stored with neither number nor address, which already recorded an error.
    EXPECT_EQ(w.FieldByName("WskBledu").AsString(), "B");

    // The patient's history: by patient and status, closed without either.
    TQelOpenDataObject warunki;
    // With neither patient nor status given the dataset stays closed, instead of listing
    // everybody's messages.
    m_->WykazWysylekOtworz(warunki);
    EXPECT_FALSE(m_->WykazWysylek.Active());
    warunki.FieldByName("WysylkiPacjent").SetAsInteger(7);
    warunki.FieldByName("WysylkiStatusPacjenta").SetAsString("0");
    m_->WykazWysylekOtworz(warunki);
    ASSERT_EQ(m_->WykazWysylek.RecordCount(), 1);
    EXPECT_EQ(m_->WykazWysylek.FieldByName("L_OPIS").AsString(), "Przypomnienie o wizycie");
    EXPECT_EQ(m_->WykazWysylek.FieldByName("ADRSMS").AsString(), "600100200");
    // A status that no row has gives an open dataset with no rows, unlike the closed one above.
    warunki.FieldByName("WysylkiStatusPacjenta").SetAsString("2");
    m_->WykazWysylekOtworz(warunki);
    EXPECT_EQ(m_->WykazWysylek.RecordCount(), 0);
}

TEST_F(Listy, TimesShowInTheUsersDateFormatWithHoursAndMinutes)
{
    UstawieniaModuluSMSMail u;
    u.FormatDaty = "dd.mm.yyyy";
    // The date format is handed over when the module is built, so the fixture's m_, made with
    // default settings, cannot serve here.
    TdmSMSMailBaza m(*system_, u);
    const std::int64_t lista = NowaLista(m, "S", "Tekst");
    m.Wysylki_pacjentaOtwarcie(lista);
    TQelOpenDataObject warunki;
    // Without a condition WykazWysylek would stay closed, so a patient is given even though he has
    // no rows.
    warunki.FieldByName("WysylkiPacjent").SetAsInteger(7);
    m.WykazWysylekOtworz(warunki);
    EXPECT_EQ(m.Lista_wysylek().FieldDefByName("DATA").DisplayFormat, "dd.mm.yyyy HH:nn");
    EXPECT_EQ(m.Wysylki_pacjenta().FieldDefByName("DATA_WYSYLKI").DisplayFormat, "dd.mm.yyyy HH:nn");
    EXPECT_EQ(m.WykazWysylek.FieldDefByName("L_DATA").DisplayFormat, "dd.mm.yyyy HH:nn");
    EXPECT_EQ(m.WykazWysylek.FieldDefByName("DATA_WYSYLKI").DisplayFormat, "dd.mm.yyyy HH:nn");
}

TEST_F(Listy, TwoWorkstationsAddingSixtyRecipientsEachToOneListKeepThePackagesAndCountersRight)
{
    const std::int64_t lista = NowaLista("S", "Wizyta jutro");
    // Each desk builds its own module on the system it is handed and opens the same list. One
    // error text comes back per desk, empty when nothing failed.
    const std::vector<std::string> bledy = RunDesksAtOnce(2, [&](int stanowisko, TdmSystem& system) {
        TdmSMSMailBaza m(system);
        m.Lista_wysylekOtwarcie("G", "", Now(), Now(), 5);
        m.Wysylki_pacjentaOtwarcie(lista);
        for (int i = 0; i < 60; ++i)
            Odbiorca(m, 100 * (stanowisko + 1) + i, "600100200", "");
    });
    EXPECT_EQ(bledy, (std::vector<std::string>{"", ""}));
    // The 120 recipients must fill one package before the next is opened. Desks that each counted
    // only their own rows would give 60 and 60, or lose part of the counter.
    EXPECT_EQ(Paczki(lista), "100,20");
    EXPECT_EQ(OdbiorcyPaczek(lista), "100,20");
    EXPECT_EQ(Liczniki(lista), "0|120|0|0|0");
}

} // namespace
