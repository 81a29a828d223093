// Received SMS against the "PLUS" fake on 127.0.0.1 (client certificate of
// the test CA): fetching, storing once per identifier, confirming, the
// call's limit and the matching of the sender.
#include "QelErrors.h"
#include "QelOpenData.h"
#include "QelSecret.h"
#include "support/ListyTestu.h"
#include "support/SmsFakes.h"

#include <gtest/gtest.h>

using namespace qel;
using namespace qel::test;

namespace {

// The same key protects the stored passwords and is handed to the module through Klucz; with two
// different keys the module could not read them back.
SecretKey Key()
{
    std::array<unsigned char, 32> bytes{};
    bytes.fill(0x5a);
    return SecretKey(bytes);
}

// The login part of a request body as the gateway receives it. The space and the ampersand in the
// password must arrive percent-encoded, since a bare ampersand would end the parameter.
const std::string kLogowanie = "login=poradnia&password=Plus%20Haslo%261";

// The gateway fake and the test CA are members, so they are built before SetUp runs.
// ListyTestu::SetUp calls the virtual Ustawienia() while making m_, and by then their address and
// certificate files can be read.
class Odbior : public ListyTestu {
protected:
    UstawieniaModuluSMSMail Ustawienia() override
    {
        UstawieniaModuluSMSMail u;
        u.Bramki.PlusUrl = plus_.Base();
        u.Tls.CaFile = ca_.CaFile();
        u.Klucz = [] { return Key(); };
        // The private key and the certificate go into one PEM text. The key's password, stored
        // protected on the next line, must be the one given to IssueClient.
        u.Certyfikat.CertWlasny = klient_.key + klient_.cert;
        u.Certyfikat.CertHasloZapisane = ProtectSecret("KluczHaslo1", "SYSTEMU_DANE.ZMIENNE", Key());
        return u;
    }
    void SetUp() override
    {
        // The base comes first because it makes m_; only then can the provider be set on it.
        ListyTestu::SetUp();
        Ustaw(*m_, "PLUS");
    }
    // The module is a parameter so that a test can give other modules an empty or different
    // provider and leave m_ as it is.
    void Ustaw(TdmSMSMailBaza& m, const std::string& dostawca)
    {
        m.UstawieniaSMS(dostawca, "SRV7", "Poradnia", "poradnia",
                        ProtectSecret("Plus Haslo&1", "SYSTEMU_DANE.ZMIENNE", Key()), true);
    }
    // The paths and bodies of the gateway requests, one per line.
    std::string Zadania()
    {
        std::string out;
        for (const ZadanieSMS& z : plus_.Zadania())
            out += z.sciezka + " " + z.tresc + "\n";
        return out;
    }
    // IDENT|ADRSMS|SMS|PACJENT|OD_KOGO|WYSYLKA of the stored rows by identifier.
    std::string Pobrane()
    {
        // Empty columns come out as "-". LIST over no rows gives null, which Tekst also turns into
        // "-", so a bare "-" means that nothing is stored.
        return Tekst("SELECT CAST(LIST(W, '#') AS VARCHAR(8000)) FROM (SELECT IDENT || '|' || ADRSMS || '|' || "
                     "CAST(SMS AS VARCHAR(2000)) || '|' || COALESCE(PACJENT, '-') || '|' || "
                     "COALESCE(CAST(OD_KOGO AS VARCHAR(2000)), '-') || '|' || "
                     "COALESCE(CAST(WYSYLKA AS VARCHAR(2000)), '-') AS W FROM POBRANE_SMS ORDER BY IDENT)");
    }

    // The order of these members matters: they are initialised as declared, and both the client
    // certificate and the fake need the CA.
    TestCa ca_;
    TestCa::ClientPem klient_ = ca_.IssueClient("Poradnia", 4343, "KluczHaslo1");
    PlusFake plus_{ca_, "poradnia", "Plus Haslo&1"};
};

TEST(DekodujSMS, BothCodingsGiveThePolishLettersAndAMalformedTextIsKeptAsFarAsItReads)
{
    // Coding "1" is percent-encoded with "+" for a space, and its bytes are read as UTF-8 or,
    // failing that, as Windows-1250: C5 82 and B3 both give "ł". Codings "0" and "2" are pairs of
    // hexadecimal digits in Windows-1250. In the damaged one the pair "7X" and the last "7" are
    // dropped and the rest still reads.
    struct {
        std::string kodowanie, tekst, wynik;
    } cases[] = {
        {"1", "Zg%C5%82aszam+si%C4%99", "Zgłaszam się"},   // UTF-8
        {"1", "Zg%B3aszam+si%EA", "Zgłaszam się"},         // Windows-1250
        {"1", "100%+%ZZ", "100% %ZZ"},                     // a "%" without two digits stays
        {"0", "5A67B361737A616D", "Zgłaszam"},
        {"2", "5A67B3617X737A616D7", "Zgłaszam"},          // a pair that is not hexadecimal and the odd digit go
        {"1", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DekodujSMS(c.kodowanie, c.tekst), c.wynik) << c.tekst;
}

TEST_F(Odbior, NothingWaitingStoresNothingAfterOneFetch)
{
    EXPECT_EQ(m_->OdczytSMS(), 0);
    // One fetch and no confirmation: an empty answer ends the call at once.
    EXPECT_EQ(Zadania(), "/getsms.aspx " + kLogowanie + "&serviceId=SRV7&timeout=3000&manualconfirm=true\n");
    EXPECT_EQ(Pobrane(), "-");
}

TEST_F(Odbior, NewMessagesAreStoredDecodedAndConfirmedOneByOneAndAStoredOneOnlyConfirmed)
{
    // A0 is in the database before the gateway offers it, as if an earlier call had stored it
    // without the confirmation getting through.
    Exec("INSERT INTO POBRANE_SMS (KLUCZ, IDENT, ADRSMS, SMS) VALUES (900001, 'A0', '600100900', 'Wcześniejszy')");
    plus_.Przychodzaca("A1", "48600100901", "1", "Potwierdzam+wizyt%C4%99+%C5%BC%C3%B3%C5%82t%C4%85");
    plus_.Przychodzaca("A0", "600100900", "1", "Wcze%C5%9Bniejszy");
    // Adjacent literals join into one text of hexadecimal pairs, which reads "Odwołuję wizytę".
    plus_.Przychodzaca("A2", "600100902", "0", "4F6477" "6FB375" "6AEA20" "77697A" "7974EA");
    plus_.Przychodzaca("A3", "600100903", "1", "100%25+OK");
    // The result counts newly stored messages only: four were offered, and A0 was there already.
    EXPECT_EQ(m_->OdczytSMS(), 3);

    const std::string pobierz = "/getsms.aspx " + kLogowanie + "&serviceId=SRV7&timeout=3000&manualconfirm=true\n";
    auto potwierdz = [](const std::string& id) { return "/confirmsms.aspx " + kLogowanie + "&smsId=" + id + "\n"; };
    // Each message is confirmed before the next one is fetched. Four messages take five fetches,
    // because only an empty answer tells that nothing more waits.
    EXPECT_EQ(Zadania(), pobierz + potwierdz("A1") + pobierz + potwierdz("A0") + pobierz + potwierdz("A2") + pobierz +
                             potwierdz("A3") + pobierz);
    EXPECT_EQ(plus_.Potwierdzone(), (std::vector<std::string>{"A1", "A0", "A2", "A3"}));
    EXPECT_EQ(Pobrane(), "A0|600100900|Wcześniejszy|-|-|-#"
                         "A1|48600100901|Potwierdzam wizytę żółtą|-|-|-#"
                         "A2|600100902|Odwołuję wizytę|-|-|-#"
                         "A3|600100903|100% OK|-|-|-");
    // The dataset stands on the first new message, not read yet.
    TQelClientDataSet& p = m_->Pobrane_sms;
    // A0 is skipped here although it sorts first, because it was not new in this call.
    EXPECT_EQ(p.FieldByName("IDENT").AsString(), "A1");
    EXPECT_EQ(p.FieldByName("OpisPrzeczytania").AsString(), "Do odczytu");

    // Nothing more waits: the next call only asks.
    EXPECT_EQ(m_->OdczytSMS(), 0);
}

TEST_F(Odbior, OneCallTakesAtMostFiveHundredMessagesTheRestWaitForTheNext)
{
    for (int i = 1; i <= 501; ++i)
        plus_.Przychodzaca("M" + std::to_string(i), "600200300", "1", "Tak");
    // The 501st message is neither stored nor confirmed, so the gateway still has it for the next
    // call.
    EXPECT_EQ(m_->OdczytSMS(), 500);
    EXPECT_EQ(plus_.Potwierdzone().size(), 500u);
    EXPECT_EQ(Tekst("SELECT COUNT(*) FROM POBRANE_SMS WHERE IDENT = 'M501'"), "0");
    EXPECT_EQ(m_->OdczytSMS(), 1);
    EXPECT_EQ(plus_.Potwierdzone().back(), "M501");
    // Equal counts of distinct identifiers and of rows show that no message was stored twice
    // across the two calls.
    EXPECT_EQ(Tekst("SELECT COUNT(DISTINCT IDENT) || '/' || COUNT(*) FROM POBRANE_SMS"), "501/501");
}

TEST_F(Odbior, RefusalsComeAsTheirMessagesAndWhatWasStoredBeforeStays)
{
    // B1 waits throughout the refusals below, so a module that did send a request would be
    // noticed.
    plus_.Przychodzaca("B1", "600100901", "1", "Tak");
    TdmSMSMailBaza bezKodu(*system_, Ustawienia());
    Ustaw(bezKodu, "");
    TdmSMSMailBaza smsApi(*system_, Ustawienia());
    Ustaw(smsApi, "SMSAPI");
    UstawieniaModuluSMSMail brakCertyfikatu = Ustawienia();
    // The certificate is part of the settings a module is built with, so it is cleared in a copy
    // before this module is made.
    brakCertyfikatu.Certyfikat.CertWlasny.clear();
    TdmSMSMailBaza bezCertyfikatu(*system_, brakCertyfikatu);
    Ustaw(bezCertyfikatu, "PLUS");
    struct {
        TdmSMSMailBaza* modul;
        std::string komunikat;
    } cases[] = {{&bezKodu, "SMS - brak kodu dostawcy"},
                 {&smsApi, "SMS - dostawca nie obsługuje odbioru SMS"},
                 {&bezCertyfikatu, "SMS - brak certyfikatu własnego dla serwisu"}};
    for (const auto& c : cases)
        EXPECT_EQ(ErrorMessage([&] { c.modul->OdczytSMS(); }), c.komunikat);
    // All three refusals come before any request leaves; the gateway has seen nothing.
    EXPECT_EQ(Zadania(), "");

    // A refused confirmation: the message stays stored, and is not stored
    // again when offered once more.
    plus_.OdmawiajPotwierdzenia("-7");
    // The message is stored before it is confirmed, so a refused confirmation loses nothing: the
    // gateway offers it again and the identifier prevents a second row.
    EXPECT_EQ(ErrorMessage([&] { m_->OdczytSMS(); }), "Błąd potwierdzenia odbioru SMS : -7");
    EXPECT_EQ(Pobrane(), "B1|600100901|Tak|-|-|-");
    plus_.OdmawiajPotwierdzenia("");
    // B1 is fetched once more, recognised as stored and only confirmed, hence 0 new messages.
    EXPECT_EQ(m_->OdczytSMS(), 0);
    EXPECT_EQ(plus_.Potwierdzone(), std::vector<std::string>{"B1"});

    // The gateway reports an error as a negative number on the first line with a text under it.
    // Only the number reaches the message.
    plus_.Odpowiadaj("-2\r\nBledne dane logowania\r\n");
    EXPECT_EQ(ErrorMessage([&] { m_->OdczytSMS(); }), "Błąd odbioru SMS : -2");
    EXPECT_EQ(Pobrane(), "B1|600100901|Tak|-|-|-");
}

TEST_F(Odbior, TheSenderIsMatchedByPhonesThenSentThenEarlierReceivedMessages)
{
    Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, ADRKODPOCZTOWY, ADRMIEJSCOWOSC, ADRULICA, ADRDOM) "
         "VALUES (7, 'Nowak', 'Jan', '00-001', 'Warszawa', 'Długa', '5')");
    Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (8, 'Kowalska', 'Anna')");
    Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (9, 'Wiśniewska', 'Ewa')");
    // The phones cover a number stored with nine digits, one stored with "48" in front, one shared
    // by patients 7 and 8, and one whose TYPDOTYCZY is not a patient's.
    Exec("INSERT INTO TELEFONY (KLUCZ, TELEFON, DOTYCZY, TYPDOTYCZY) VALUES (1, '600100200', 7, 'C')");
    Exec("INSERT INTO TELEFONY (KLUCZ, TELEFON, DOTYCZY, TYPDOTYCZY) VALUES (2, '48600100300', 8, 'C')");
    Exec("INSERT INTO TELEFONY (KLUCZ, TELEFON, DOTYCZY, TYPDOTYCZY) VALUES (3, '600100400', 7, 'C')");
    Exec("INSERT INTO TELEFONY (KLUCZ, TELEFON, DOTYCZY, TYPDOTYCZY) VALUES (4, '600100400', 8, 'C')");
    Exec("INSERT INTO TELEFONY (KLUCZ, TELEFON, DOTYCZY, TYPDOTYCZY) VALUES (5, '600100700', 3, 'K')");
    // Ewa's number is only on two of her SMS: the older one failed, the
    // newer one was sent with the list's text and her own.
    NowaLista("S", "Przypomnienie: wizyta jutro");
    const std::int64_t starsza = Odbiorca(9, "600100500", "", "Gabinet 1");
    const std::int64_t nowsza = Odbiorca(9, "600100500", "", "Gabinet 12");
    Exec("UPDATE WYSYLKI_PACJENTA SET STATUS = '3' WHERE KLUCZ = ?", {Variant(starsza)});
    Exec("UPDATE WYSYLKI_PACJENTA SET STATUS = '2', DATA_WYSYLKI = '2026-12-20 10:15:30' WHERE KLUCZ = ?",
         {Variant(nowsza)});
    // This earlier message names its patient only by key. It is the sole trace of the number, so a
    // later SMS from it can be matched in no other way.
    Exec("INSERT INTO POBRANE_SMS (KLUCZ, IDENT, ADRSMS, SMS, PACJENT) VALUES (900001, 'S0', '600100600', 'Tak', 8)");

    const std::string nowak = "Nowak Jan, 00-001 Warszawa Długa 5";
    // The text of the matched SMS has its sending time cut to minutes, then the list's text and
    // the recipient's own, with blank lines between. "Gabinet 1" of the failed one must not turn
    // up.
    const std::string ewa = "Wysłano -> 20-12-2026 10:15\r\n\r\nPrzypomnienie: wizyta jutro\r\n\r\nGabinet 12";
    struct {
        std::string numer, pacjent, odKogo, wysylka;
    } cases[] = {
        {"600100200", "7", nowak, "-"},                          // nine digits, itself
        {"48600100200", "7", nowak, "-"},                        // its last nine digits
        {"600100300", "8", "Kowalska Anna", "-"},                // "48" in front
        {"48600100300", "8", "Kowalska Anna", "-"},              // itself
        {"600100400", "-", nowak + "\r\nKowalska Anna", "-"},    // two patients
        {"48600100500", "9", "Wiśniewska Ewa", ewa},             // a sent SMS
        {"600100600", "8", "Kowalska Anna", "-"},                // an earlier received one
        {"600100700", "-", "-", "-"},                            // a firm's phone only
    };
    // The counter names the messages S1 to S8 in the order of the cases. It is set back to 0 below
    // so that the expected rows get the same identifiers.
    int n = 0;
    for (const auto& c : cases)
        plus_.Przychodzaca("S" + std::to_string(++n), c.numer, "1", "Tak");
    EXPECT_EQ(m_->OdczytSMS(), n);
    std::string oczekiwane = "S0|600100600|Tak|8|-|-";
    n = 0;
    for (const auto& c : cases)
        oczekiwane += "#S" + std::to_string(++n) + "|" + c.numer + "|Tak|" + c.pacjent + "|" + c.odKogo + "|" + c.wysylka;
    EXPECT_EQ(Pobrane(), oczekiwane);

    // The patient's messages, the oldest first, with the calculated texts.
    Exec("UPDATE POBRANE_SMS SET PRZECZYTANE = 'T' WHERE IDENT = 'S0'");
    // S5 names Kowalska too but was left without a PACJENT, as two patients share its number, so
    // it is not among her messages.
    m_->Pobrane_SMSPacjenta(8);
    TQelClientDataSet& p = m_->Pobrane_sms;
    std::string lista;
    for (p.First(); !p.Eof(); p.Next())
        lista += p.FieldByName("IDENT").AsString() + ":" + p.FieldByName("OpisPrzeczytania").AsString() + ":" +
                 p.FieldByName("OpisOdKogo").AsString() + ";";
    EXPECT_EQ(lista, "S0:Przeczytane:;S3:Do odczytu:Kowalska Anna;S4:Do odczytu:Kowalska Anna;"
                     "S7:Do odczytu:Kowalska Anna;");
}

TEST_F(Odbior, TheScreensSelectionTakesTheDaysAndTheUnreadAndStoresTheReadMark)
{
    // The four rows stand at the edges of the range: a second before its first day, that day's
    // midnight, the last second of its final day, and the midnight after.
    Exec("INSERT INTO POBRANE_SMS (KLUCZ, IDENT, SMS, DATA_OTRZYMANIA, PRZECZYTANE, OD_KOGO) VALUES "
         "(1, 'D1', 'a', '2026-12-19 23:59:59', NULL, NULL)");
    Exec("INSERT INTO POBRANE_SMS (KLUCZ, IDENT, SMS, DATA_OTRZYMANIA, PRZECZYTANE, OD_KOGO) VALUES "
         "(2, 'D2', 'b', '2026-12-20 00:00:00', 'T', 'Nowak Jan\r\nKowalska Anna')");
    Exec("INSERT INTO POBRANE_SMS (KLUCZ, IDENT, SMS, DATA_OTRZYMANIA, PRZECZYTANE) VALUES "
         "(3, 'D3', 'c', '2026-12-21 23:59:59', 'N')");
    Exec("INSERT INTO POBRANE_SMS (KLUCZ, IDENT, SMS, DATA_OTRZYMANIA) VALUES (4, 'D4', 'd', '2026-12-22 00:00:00')");
    TQelClientDataSet& p = m_->Pobrane_sms;
    auto wykaz = [&] {
        std::string out;
        for (p.First(); !p.Eof(); p.Next())
            out += p.FieldByName("IDENT").AsString() + ":" + p.FieldByName("OpisPrzeczytania").AsString() + ":" +
                   p.FieldByName("OpisOdKogo").AsString() + ";";
        return out;
    };
    // The upper bound is given as noon, yet D3 from just before midnight is expected: the times
    // are ignored and whole days taken.
    const TDateTime od = EncodeDate(2026, 12, 20), do_ = EncodeDate(2026, 12, 21) + 0.5;
    m_->Pobrane_SMSOtwarcie(od, do_, false);
    // The line break between two possible senders shows as a comma in OpisOdKogo.
    EXPECT_EQ(wykaz(), "D2:Przeczytane:Nowak Jan, Kowalska Anna;D3:Do odczytu:;");
    m_->Pobrane_SMSOtwarcie(od, do_, true);
    EXPECT_EQ(wykaz(), "D3:Do odczytu:;");
    // The walk in wykaz ends on the only row left, so the edit takes D3.
    p.Edit();
    p.FieldByName("PRZECZYTANE").SetAsString("T");
    m_->Pobrane_SMSZapisz();
    EXPECT_EQ(Tekst("SELECT PRZECZYTANE FROM POBRANE_SMS WHERE KLUCZ = 3"), "T");
}

} // namespace
