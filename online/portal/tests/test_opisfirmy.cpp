// The firm's description for the online portal without a database: the
// checks before a send in their order, the JSON shape the portal takes and
// its reading back, the reminder's minutes and time, the registration's
// checks and request.
#include "QelErrors.h"
#include "dTeleFirma.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace qel;

namespace {

constexpr const char* kKonto = "61109010140000071219812874";

OpisFirmyPortalu Poprawny()
{
    OpisFirmyPortalu o = OpisFirmyPortalu::Pusty("TARVEL");
    o.Firma["NAZWA"] = "Przychodnia Zdrowie";
    o.Firma["NIP"] = "5260001246";
    o.Firma["REGON"] = "012345678";
    o.Firma["MAIL"] = "biuro@zdrowie.pl";
    o.Firma["KONTO"] = kKonto;
    o.Telefony = {{"601234567", "Rejestracja", "T", "T", "T"}, {"226001122", "Sekretariat", "N", "T", "N"}};
    return o;
}

TEST(OpisFirmy, TheSendChecksRefuseInTheirOrder)
{
    struct Przypadek {
        const char* opis;
        bool filia;
        std::function<void(OpisFirmyPortalu&)> zmiana;
        std::string wynik;
    };
    auto status = [](const char* godzina, const char* rez, const char* przed) {
        return [=](OpisFirmyPortalu& o) {
            o.Firma["POW_WIZYT_STATUS"] = "T";
            o.Firma["POW_WIZYT_TGODZ"] = godzina;
            o.Firma["POW_WIZYT_REZ"] = rez;
            o.Firma["POW_WIZYT_PRZED"] = przed;
        };
    };
    const std::vector<Przypadek> przypadki{
        {"as typed", false, [](OpisFirmyPortalu&) {}, ""},
        {"no SMS phone", false, [](OpisFirmyPortalu& o) { o.Telefony[0].Smsy = "N"; }, "Brak telefonu z SMS"},
        {"no phone at all", false, [](OpisFirmyPortalu& o) { o.Telefony.clear(); }, "Brak telefonu z SMS"},
        {"two SMS phones", false, [](OpisFirmyPortalu& o) { o.Telefony[1].Smsy = "T"; },
         "Może wystąpić tylko jeden telefon z SMS"},
        {"reminder 05:59", false, status("05:59", "7", "1"), "W nocy powiadomienia o wizycie nie są przekazywane"},
        {"reminder 22:00", false, status("22:00", "7", "1"), "W nocy powiadomienia o wizycie nie są przekazywane"},
        {"reminder 06:00", false, status("06:00", "7", "1"), ""},
        {"reminder 21:59", false, status("21:59", "7", "1"), ""},
        {"reminder 0 days after", false, status("16:00", "0", "1"),
         "Powiadomienia o wizycie minimum dzień po rezerwacji"},
        {"reminder 0 days before", false, status("16:00", "7", "0"),
         "Powiadomienia o wizycie minimum dzień przed wizytą"},
        {"reminder off, time at night", false,
         [](OpisFirmyPortalu& o) {
             o.Firma["POW_WIZYT_STATUS"] = "N";
             o.Firma["POW_WIZYT_TGODZ"] = "00:00";
         },
         ""},
        {"no NIP", false, [](OpisFirmyPortalu& o) { o.Firma["NIP"] = ""; }, "Brak nazwy/Nip/Regon"},
        {"no REGON", false, [](OpisFirmyPortalu& o) { o.Firma["REGON"] = " "; }, "Brak nazwy/Nip/Regon"},
        {"no name", false, [](OpisFirmyPortalu& o) { o.Firma["NAZWA"] = ""; }, "Brak nazwy/Nip/Regon"},
        {"branch: no NIP nor REGON", true,
         [](OpisFirmyPortalu& o) {
             o.Firma["NIP"] = "";
             o.Firma["REGON"] = "";
         },
         ""},
        {"branch: no name", true, [](OpisFirmyPortalu& o) { o.Firma["NAZWA"] = ""; }, "Brak nazwy filii"},
        {"no mail", false, [](OpisFirmyPortalu& o) { o.Firma["MAIL"] = ""; }, "Brak/błędny mail"},
        {"wrong mail", false, [](OpisFirmyPortalu& o) { o.Firma["MAIL"] = "biuro@pl"; }, "Brak/błędny mail"},
        {"no account", false, [](OpisFirmyPortalu& o) { o.Firma["KONTO"] = ""; }, ""},
        {"wrong account", false, [](OpisFirmyPortalu& o) { o.Firma["KONTO"] = "61109010140000071219812875"; },
         "Błędna budowa konta bankowego"},
        {"two faults: the first counts", false,
         [](OpisFirmyPortalu& o) {
             o.Telefony.clear();
             o.Firma["MAIL"] = "";
         },
         "Brak telefonu z SMS"},
    };
    for (const Przypadek& p : przypadki) {
        OpisFirmyPortalu o = Poprawny();
        p.zmiana(o);
        EXPECT_EQ(SprawdzOpisFirmy(o, p.filia), p.wynik) << p.opis;
    }
}

TEST(OpisFirmy, APhoneIsAnOptionalPrefixAndNineDigits)
{
    for (const auto& [numer, wynik] : std::vector<std::pair<std::string, std::string>>{
             {"601234567", ""},
             {"+48601234567", ""},
             {"60123456", "Błędny numer telefonu"},
             {"601 234 567", "Błędny numer telefonu"},
             {"", "Błędny numer telefonu"}}) {
        TelefonFirmy t;
        t.Telefon = numer;
        EXPECT_EQ(SprawdzTelefonFirmy(t), wynik) << numer;
    }
}

std::string Plik(const std::string& nazwa)
{
    std::ifstream in(std::string(QEL_PORTAL_DATA) + "/" + nazwa);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(OpisFirmy, TheDescriptionHasThePortalsShapeAndReadsBackAsItWas)
{
    OpisFirmyPortalu o = Poprawny();
    o.Firma["ADRMIEJSCOWOSC"] = "Łódź";
    o.Firma["HOST"] = "serwer.zdrowie.pl";
    o.Firma["PORT"] = "3050";
    o.Firma["UZYTKOWNIK"] = "PORTAL";
    o.Firma["HASLO"] = "Serwer#1";
    o.Firma["PING"] = "T";
    UstawStatusPrzypomnien(o, "T");
    o.Wskazniki["rezerwacja_wizyty"] = "SMS";
    o.Wskazniki["zamowienie_recepty"] = "OBA";
    const TeleJson j = ZbudujOpisFirmy(o);
    EXPECT_EQ(j.dump(2), TeleJson::parse(Plik("opis_firmy.json")).dump(2));
    EXPECT_EQ(CzytajOpisFirmy(j, "TARVEL"), o);
}

TEST(OpisFirmy, ADownloadedDescriptionMayLackItsPartsAndCarryOthers)
{
    const TeleJson dane = TeleJson::parse(R"({"nazwa":"Filia Bałuty","pow_wizyt_godz":"1035","obce":"x",
        "pow_wizyt_status":"T","pow_wizyt_rez":7,"nip":null})");
    OpisFirmyPortalu oczekiwany = OpisFirmyPortalu::Pusty("TARVEL");
    oczekiwany.Firma["NAZWA"] = "Filia Bałuty";
    oczekiwany.Firma["POW_WIZYT_STATUS"] = "T";
    oczekiwany.Firma["POW_WIZYT_GODZ"] = "1035";
    oczekiwany.Firma["POW_WIZYT_TGODZ"] = "17:15";
    oczekiwany.Firma["POW_WIZYT_REZ"] = "7";
    EXPECT_EQ(CzytajOpisFirmy(dane, "TARVEL"), oczekiwany);
}

TEST(OpisFirmy, TheReminderTimeAndItsMinutesFollowEachOther)
{
    EXPECT_EQ(GodzinaZMinut(0), "00:00");
    EXPECT_EQ(GodzinaZMinut(959), "15:59");
    EXPECT_EQ(MinutyZGodziny("06:00"), 360);
    EXPECT_EQ(MinutyZGodziny("21:59:00"), 1319);
    for (const char* zla : {"", "25:00", "7", "12:60", "ab:cd"})
        EXPECT_THROW(MinutyZGodziny(zla), Error) << zla;

    OpisFirmyPortalu o = OpisFirmyPortalu::Pusty("TARVEL");
    UstawStatusPrzypomnien(o, "T");
    EXPECT_EQ((std::vector<std::string>{o.Pole("POW_WIZYT_TGODZ"), o.Pole("POW_WIZYT_GODZ"), o.Pole("POW_WIZYT_PRZED"),
                                        o.Pole("POW_WIZYT_REZ")}),
              (std::vector<std::string>{"16:00", "960", "1", "7"}));
    UstawGodzinePrzypomnienia(o, "8:05");
    o.Firma["POW_WIZYT_PRZED"] = "2";
    UstawStatusPrzypomnien(o, "T");   // a set time and counts stay
    EXPECT_EQ((std::vector<std::string>{o.Pole("POW_WIZYT_TGODZ"), o.Pole("POW_WIZYT_GODZ"), o.Pole("POW_WIZYT_PRZED"),
                                        o.Pole("POW_WIZYT_REZ")}),
              (std::vector<std::string>{"08:05", "485", "2", "7"}));
    UstawStatusPrzypomnien(o, "N");
    EXPECT_EQ((std::vector<std::string>{o.Pole("POW_WIZYT_TGODZ"), o.Pole("POW_WIZYT_GODZ"), o.Pole("POW_WIZYT_PRZED"),
                                        o.Pole("POW_WIZYT_REZ")}),
              (std::vector<std::string>{"00:00", "0", "", ""}));
}

TEST(OpisFirmy, TheRegistrationChecksAndRequest)
{
    std::map<std::string, std::string> d{{"NAZWA", "Przychodnia Zdrowie"}, {"NIP", "5260001246"},
                                         {"REGON", "012345678"},           {"MAIL", "biuro@zdrowie.pl"},
                                         {"ADRTELEFON", "601234567"},      {"KONTO", ""}};
    struct Przypadek {
        const char* pole;
        const char* wartosc;
        std::string wynik;
    };
    for (const Przypadek& p : std::vector<Przypadek>{
             {"KONTO", "", ""},
             {"KONTO", kKonto, ""},
             {"KONTO", "1234", "Błędna budowa konta bankowego"},
             {"ADRTELEFON", "60123456", "Brak/błędne mail lub telefon dla SMS"},
             {"MAIL", "biuro", "Brak/błędne mail lub telefon dla SMS"},
             {"REGON", "", "Brak nazwy/Nip/Regon"},
         }) {
        auto kopia = d;
        kopia[p.pole] = p.wartosc;
        EXPECT_EQ(SprawdzRejestracjeFirmy(kopia), p.wynik) << p.pole << "=" << p.wartosc;
    }
    d["ADRMIEJSCOWOSC"] = "Łódź";
    EXPECT_EQ(ZbudujRejestracjeFirmy(d).dump(), TeleJson::parse(Plik("rejestracja_firmy.json")).dump());
}

} // namespace
