// The sending run against the gateways' fakes on 127.0.0.1: "SMSAPI" over
// HTTPS, mail over SMTP with STARTTLS, the "CSV" file. Every result is in
// the database as soon as it is known.
#include "QelEncoding.h"
#include "QelErrors.h"
#include "QelSecret.h"
#include "support/ListyTestu.h"
#include "support/SmsFakes.h"
#include "support/SmtpFake.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace qel;
using namespace qel::test;

namespace {

SecretKey Key()
{
    std::array<unsigned char, 32> bytes{};
    bytes.fill(0x3c);
    return SecretKey(bytes);
}

std::string Czytaj(const std::string& plik)
{
    std::ifstream in(plik, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The value of one "name=value" line of a gateway request.
std::string Pole(const std::string& zadanie, const std::string& nazwa)
{
    const auto od = zadanie.find(nazwa + "=");
    if (od == std::string::npos)
        return {};
    const auto start = od + nazwa.size() + 1;
    return zadanie.substr(start, zadanie.find("\r\n", start) - start);
}

// The bytes of the message's attachment of that name ("-" without one).
std::string Zalacznik(const std::string& dane, const std::string& nazwa)
{
    const auto naglowek = dane.find("Content-Disposition: attachment; filename=\"" + nazwa + "\"\r\n\r\n");
    if (naglowek == std::string::npos)
        return "-";
    const auto od = dane.find("\r\n\r\n", naglowek) + 4;
    std::string base64 = dane.substr(od, dane.find("\r\n--", od) - od);
    std::erase(base64, '\r');
    std::erase(base64, '\n');
    return DecodeBase64(base64);
}

class Wysylka : public ListyTestu {
protected:
    UstawieniaModuluSMSMail Ustawienia() override
    {
        UstawieniaModuluSMSMail u;
        u.Bramki.SmsApiUrl = sms_.Url();
        u.Bramki.SmsApiPartnerId = "";
        u.Klucz = [] { return Key(); };
        u.Poczta.CaFile = ca_.CaFile();
        return u;
    }
    void SetUp() override
    {
        ListyTestu::SetUp();
        m_->UstawieniaSMS("SMSAPI", "", "", "poradnia", ProtectSecret("Sms#Haslo1", "SYSTEMU_DANE.ZMIENNE", Key()),
                          true);
        m_->UstawieniaMail("127.0.0.1", "rejestracja@poradnia.example.pl", smtp_.Port(), "");
    }
    bool Wyslij(const std::function<void(const std::string&)>& status = {})
    {
        m_->InicjowanieWysylki();
        m_->CaloscDoWysylki();
        return m_->WyslijDoWysylki(status);
    }
    std::string Statusy(std::int64_t lista)
    {
        return Tekst("SELECT CAST(LIST(STATUS, '') AS VARCHAR(400)) FROM (SELECT W.STATUS FROM WYSYLKI_PACJENTA W "
                     "JOIN PACZKI_WYSYLEK P ON P.KLUCZ = W.PACZKA WHERE P.LISTA = ? ORDER BY W.KLUCZ)",
                     {Variant(lista)});
    }

    TestCa ca_;
    SmsApiFake sms_{ca_, "poradnia", "Sms#Haslo1"};
    SmtpFake smtp_{ca_};
    TarvelHttpTestu http_{ca_};
};

TEST_F(Wysylka, RecipientsOfTwoPackagesWithTheCommonTextGoInOneRequestPerPackage)
{
    const std::int64_t lista = NowaLista("S", "Wizyta jutro o 10:00");
    for (int i = 0; i < 101; ++i)
        Odbiorca(1000 + i, std::to_string(600100000 + i), "");
    std::vector<std::string> postep;
    EXPECT_TRUE(Wyslij([&](const std::string& t) { postep.push_back(t); }));

    const auto zadania = sms_.Zadania();
    ASSERT_EQ(zadania.size(), 2u);
    std::string pierwsza;
    for (int i = 0; i < 100; ++i)
        pierwsza += (i ? "," : "") + std::string("48") + std::to_string(600100000 + i);
    EXPECT_EQ(Pole(zadania[0].tresc, "to"), pierwsza);
    EXPECT_EQ(zadania[1].tresc, "username=poradnia\r\npassword=" + MD5("Sms#Haslo1") +
                                    "\r\nto=48600100100\r\nencoding=utf-8\r\nmessage=Wizyta jutro o 10:00\r\nnormalize=1\r\n");
    EXPECT_EQ(Statusy(lista), std::string(101, '2'));
    EXPECT_EQ(Liczniki(lista), "2|0|101|0|1");
    EXPECT_DOUBLE_EQ(Value("SELECT PUNKTY FROM LISTA_WYSYLEK").AsFloat(), 101 * 0.16);
    EXPECT_EQ(Tekst("SELECT IDENT || '|' || LP_WYSYLKI FROM WYSYLKI_PACJENTA WHERE PACJENT = 1100"), "1100|1");
    EXPECT_DOUBLE_EQ(Value("SELECT PUNKTY FROM WYSYLKI_PACJENTA WHERE PACJENT = 1100").AsFloat(), 0.16);
    EXPECT_EQ(Tekst("SELECT COUNT(*) FROM WYSYLKI_PACJENTA WHERE DATA_WYSYLKI IS NULL OR BLAD IS NOT NULL"), "0");
    ASSERT_GE(postep.size(), 4u);
    EXPECT_EQ(postep[0], "SMS-y zbiorczo");
    EXPECT_EQ(postep[1], "SMS-y zbiorczo");
    EXPECT_EQ(postep[2], "Rejestracja potwierdzeń wysłania SMS-ów");
    EXPECT_EQ(postep[3], "Wysłano SMS : ");
    EXPECT_EQ(m_->Wysylki_pacjenta().FieldByName("STATUS").AsString(), "2");
    EXPECT_EQ(m_->Lista_wysylek().FieldByName("WYSLANE").AsInteger(), 101);

    // Sent recipients are not queued again.
    m_->InicjowanieWysylki();
    EXPECT_TRUE(m_->CaloscDoWysylki());
    EXPECT_TRUE(m_->DoWysylki().empty());
}

TEST_F(Wysylka, TwoQueuedRowsOfOneNumberAreConfirmedOneByOneByTwoAnswerItems)
{
    Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (7, 'Nowak', 'Jan')");
    Exec("INSERT INTO FIRMY (KLUCZ, NAZWA) VALUES (8, 'Zakład Pracy')");
    const std::int64_t lista = NowaLista("S", "Wizyta jutro");
    const std::int64_t a = Odbiorca(7, "600100200", "");
    const std::int64_t b = Odbiorca(-8, "600100200", "");
    std::vector<std::string> postep;
    EXPECT_TRUE(Wyslij([&](const std::string& t) { postep.push_back(t); }));
    EXPECT_EQ(postep, (std::vector<std::string>{"SMS-y zbiorczo", "Rejestracja potwierdzeń wysłania SMS-ów",
                                                "Wysłano SMS : Nowak Jan", "Wysłano SMS : Zakład Pracy"}));
    ASSERT_EQ(sms_.Zadania().size(), 1u);
    EXPECT_EQ(Pole(sms_.Zadania()[0].tresc, "to"), "48600100200,48600100200");
    EXPECT_EQ(Tekst("SELECT IDENT FROM WYSYLKI_PACJENTA WHERE KLUCZ = ?", {Variant(a)}), "1000");
    EXPECT_EQ(Tekst("SELECT IDENT FROM WYSYLKI_PACJENTA WHERE KLUCZ = ?", {Variant(b)}), "1001");
    EXPECT_EQ(Liczniki(lista), "2|0|2|0|1");
    ASSERT_EQ(m_->DoWysylki().size(), 2u);
    for (const PozycjaDoWysylki& p : m_->DoWysylki())
        EXPECT_EQ(p.Etap + (p.OK ? "+" : "-"), "K+");
}

TEST_F(Wysylka, AFailedOwnTextSmsMarksThatRecipientAndTheRunGoesOn)
{
    const std::int64_t lista = NowaLista("S", "Wspólny");
    const std::int64_t a = Odbiorca(7, "600100200", "", "Pan Jan: wizyta o 10");
    const std::int64_t b = Odbiorca(8, "600100300", "", "Pani Anna: wizyta o 11");
    int zadanie = 0;
    sms_.Odpowiadaj("ERROR:13");
    sms_.PodczasZadania = [&] {
        if (++zadanie == 2)
            sms_.Odpowiadaj("");
    };
    EXPECT_TRUE(Wyslij());
    EXPECT_EQ(Wiersz(a), "S|3|Błąd wysyłki SMS : 13|1");
    EXPECT_EQ(Wiersz(b), "S|2|-|1");
    EXPECT_EQ(Pole(sms_.Zadania()[1].tresc, "message"), "Pani Anna: wizyta o 11");
    EXPECT_EQ(Liczniki(lista), "3|0|1|1|1");
    EXPECT_EQ(m_->BladWysylkiSMS(), "");

    // Sent again it lowers the failed count and raises the sent one.
    EXPECT_TRUE(Wyslij());
    EXPECT_EQ(Wiersz(a), "S|2|-|2");
    EXPECT_EQ(Liczniki(lista), "2|0|2|0|2");
    EXPECT_EQ(sms_.Zadania().size(), 3u);
}

TEST_F(Wysylka, AFailedPackageRequestStopsTheRunFailsTheSmsRowsAndLeavesTheMailNotReached)
{
    const std::int64_t lista = NowaLista("O", "Wizyta jutro");
    for (int i = 0; i < 100; ++i)
        Odbiorca(1000 + i, "600100200", "");
    const std::int64_t sms = Odbiorca(2000, "600100300", "");
    const std::int64_t mail = Odbiorca(2001, "", "jan@example.com");
    sms_.Odpowiadaj("ERROR:13");
    EXPECT_FALSE(Wyslij());
    EXPECT_EQ(m_->BladWysylkiSMS(), "Błąd wysyłki SMS : 13");
    EXPECT_EQ(sms_.Zadania().size(), 1u);
    EXPECT_TRUE(smtp_.Wiadomosci().empty());
    EXPECT_EQ(Statusy(lista), std::string(101, '3') + "0");
    EXPECT_EQ(Wiersz(sms), "S|3|SMS nie został wysłany/zaakceptowany|1");
    EXPECT_EQ(Wiersz(mail), "M|0|-|0");
    EXPECT_EQ(Liczniki(lista), "3|1|0|101|1");

    // The next run sends them all.
    sms_.Odpowiadaj("");
    EXPECT_TRUE(Wyslij());
    EXPECT_EQ(Statusy(lista), std::string(102, '2'));
    EXPECT_EQ(Liczniki(lista), "2|0|102|0|2");
    ASSERT_EQ(smtp_.Wiadomosci().size(), 1u);
    EXPECT_EQ(smtp_.Wiadomosci()[0].do_, std::vector<std::string>{"jan@example.com"});
    EXPECT_TRUE(smtp_.Wiadomosci()[0].tls);
}

TEST_F(Wysylka, AnAbortStopsQueueingAndSendingBeforeTheNextRowAndLeavesUnconfirmedRowsUnmarked)
{
    const std::int64_t lista = NowaLista("S", "Wspólny");
    std::vector<std::int64_t> w;
    for (int i = 0; i < 4; ++i)
        w.push_back(Odbiorca(7 + i, "60010020" + std::to_string(i), "", "Tekst " + std::to_string(i)));

    m_->InicjowanieWysylki();
    m_->Wysylki_pacjenta().AfterScroll = [&](TQelClientDataSet& ds) {
        if (ds.RecNo() == 3)
            m_->Przerwij();
    };
    EXPECT_FALSE(m_->CaloscDoWysylki());
    m_->Wysylki_pacjenta().AfterScroll = nullptr;
    EXPECT_EQ(m_->DoWysylki().size(), 2u);

    m_->InicjowanieWysylki();
    EXPECT_TRUE(m_->CaloscDoWysylki());
    std::vector<std::string> postep;
    EXPECT_TRUE(m_->WyslijDoWysylki([&](const std::string& t) {
        postep.push_back(t);
        if (t.rfind("SMS : ", 0) == 0 && postep.size() == 2)
            m_->Przerwij();
    }));
    EXPECT_EQ(sms_.Zadania().size(), 2u);
    EXPECT_EQ(Wiersz(w[0]), "S|2|-|1");
    EXPECT_EQ(Wiersz(w[1]), "S|2|-|1");
    EXPECT_EQ(Wiersz(w[2]), "S|0|-|0");
    EXPECT_EQ(Wiersz(w[3]), "S|0|-|0");
    EXPECT_EQ(Liczniki(lista), "2|2|2|0|1");
}

TEST_F(Wysylka, ARunKilledAfterThreeMailsLeavesThoseThreeSentWhateverTheCallersTransactionDoes)
{
    const std::int64_t lista = NowaLista("M", "Wyniki badań do odbioru");
    for (int i = 0; i < 10; ++i)
        Odbiorca(100 + i, "", "pacjent" + std::to_string(i) + "@example.com");
    work_ = std::make_unique<Transaction>(db_->Db());
    int maile = 0;
    const std::string blad = ErrorMessage([&] {
        Wyslij([&](const std::string& t) {
            if (t.rfind("Mail : ", 0) == 0 && ++maile == 4)
                throw Error("Program przerwany");
        });
    });
    EXPECT_EQ(blad, "Program przerwany");
    work_->Rollback();
    work_.reset();
    EXPECT_EQ(smtp_.Wiadomosci().size(), 3u);
    EXPECT_EQ(Statusy(lista), "2220000000");
    EXPECT_EQ(Liczniki(lista), "2|7|3|0|1");
}

TEST_F(Wysylka, TheCsvChannelWritesItsLinesToTheGivenFileOnly)
{
    m_->UstawieniaSMS("CSV", "", "Poradnia", "", "", false);
    const std::int64_t lista = NowaLista("S", "Wizyta; jutro");
    Odbiorca(7, "600100200", "");
    Odbiorca(8, "+48600100300", "", "Własny tekst");
    m_->InicjowanieWysylki();
    m_->CaloscDoWysylki();
    EXPECT_EQ(ErrorMessage([&] { m_->WyslijDoWysylki(); }), "Brak nazwy pliku CSV dla wysyłki SMS");
    EXPECT_EQ(Liczniki(lista), "0|2|0|0|0");

    const std::string plik = (std::filesystem::temp_directory_path() / "wysylka_sms.csv").string();
    m_->AdresPlikuCSV = plik;
    EXPECT_TRUE(m_->WyslijDoWysylki());
    EXPECT_EQ(Czytaj(plik), "Poradnia;+48600100300;Własny tekst\r\nPoradnia;48600100200;Wizyta, jutro\r\n");
    std::filesystem::remove(plik);
    EXPECT_EQ(Liczniki(lista), "2|0|2|0|1");
    EXPECT_EQ(Tekst("SELECT CAST(LIST(IDENT, ',') AS VARCHAR(100)) FROM WYSYLKI_PACJENTA"), "CSV,CSV");
    EXPECT_TRUE(sms_.Zadania().empty());
}

TEST_F(Wysylka, AMailedPrintoutArrivesWithItsFileAndAnSmsEntryGoesToTheGateway)
{
    const std::string plik = (std::filesystem::temp_directory_path() / "recepta_wydruk.pdf").string();
    {
        std::ofstream out(plik, std::ios::binary);
        out << "%PDF-1.4 wydruk\n";
    }
    WydrukDoWysylki w;
    w.Zaklad = 5;
    w.Temat = "Recepta";
    w.Tresc = "W załączniku recepta.";
    w.Plik = plik;
    w.Pacjent = 7;
    w.AdrMail = "jan@example.com";
    const WynikWysylki wynik = WyslijWydruk(*m_, w);
    std::filesystem::remove(plik);
    EXPECT_TRUE(wynik.Wyslano);
    EXPECT_EQ(wynik.Komunikat, "Wydruk wysłany");
    const auto wiadomosci = smtp_.Wiadomosci();
    ASSERT_EQ(wiadomosci.size(), 1u);
    EXPECT_EQ(wiadomosci[0].do_, std::vector<std::string>{"jan@example.com"});
    EXPECT_EQ(Zalacznik(wiadomosci[0].dane, "recepta_wydruk.pdf"), "%PDF-1.4 wydruk\n");

    WydrukDoWysylki pin;
    pin.Typ = "S";
    pin.Zaklad = 5;
    pin.Temat = "Kod recepty";
    pin.Tresc = "Kod recepty: 1234";
    pin.Pacjent = 7;
    pin.AdrSMS = "600100200";
    EXPECT_TRUE(WyslijWydruk(*m_, pin).Wyslano);
    ASSERT_EQ(sms_.Zadania().size(), 1u);
    EXPECT_EQ(Pole(sms_.Zadania()[0].tresc, "to"), "48600100200");
    EXPECT_EQ(Pole(sms_.Zadania()[0].tresc, "message"), "Kod recepty: 1234");
    EXPECT_EQ(Tekst("SELECT CAST(LIST(RODZAJ || NUMER || TYP || STATUS, ',') AS VARCHAR(100)) FROM "
                    "(SELECT * FROM LISTA_WYSYLEK ORDER BY KLUCZ)"),
              "G5M2,G5S2");
}

} // namespace
