// The operations of the online service client: one server function each,
// the members in the order the service reads them.
#include "QelDates.h"
#include "QelEncoding.h"
#include "QelErrors.h"
#include "TdmTeleClient.h"

namespace qel {

namespace {

const TeleJson& Pole(const TeleJson& r, const char* name)
{
    const auto m = r.find(name);
    if (m == r.end())
        throw Error(std::string("Odpowiedź serwera nie zawiera pola \"") + name + "\"");
    return *m;
}

std::string Tekst(const TeleJson& r, const char* name)
{
    const TeleJson& v = Pole(r, name);
    if (!v.is_string())
        throw Error(std::string("Pole \"") + name + "\" odpowiedzi serwera nie jest tekstem");
    return v.get<std::string>();
}

std::int64_t Liczba(const TeleJson& r, const char* name) { return TeleLiczba(Tekst(r, name)); }

TeleJson Obiekt(const TeleJson& r, const char* name)
{
    const TeleJson& v = Pole(r, name);
    if (!v.is_object())
        throw Error(std::string("Pole \"") + name + "\" odpowiedzi serwera nie jest obiektem");
    return v;
}

TeleJson Tablica(const TeleJson& r, const char* name)
{
    const TeleJson& v = Pole(r, name);
    if (!v.is_array())
        throw Error(std::string("Pole \"") + name + "\" odpowiedzi serwera nie jest tablicą");
    return v;
}

double Ulamek(const TeleJson& r, const char* name)
{
    const TeleJson& v = Pole(r, name);
    if (!v.is_number())
        throw Error(std::string("Pole \"") + name + "\" odpowiedzi serwera nie jest liczbą");
    return v.get<double>();
}

std::string Utc(TDateTime t) { return DateTimeToIsoUtc("+", ":", t); }

// Request members: "filia" alone, one member holding the caller's object,
// or "filia" followed by such a member.
using Czlonki = std::function<void(TeleJson&)>;
Czlonki Filia(int filia)
{
    return [filia](TeleJson& q) { q["filia"] = std::to_string(filia); };
}
Czlonki Czlon(const char* name, const TeleJson& data)
{
    return [name, &data](TeleJson& q) { q[name] = data; };
}
Czlonki FiliaICzlon(int filia, const char* name, const TeleJson& data)
{
    return [filia, name, &data](TeleJson& q) {
        q["filia"] = std::to_string(filia);
        q[name] = data;
    };
}
// The reply's object member into the caller's.
std::function<void(const TeleJson&)> DoObiektu(const char* name, TeleJson& out)
{
    return [name, &out](const TeleJson& r) { out = Obiekt(r, name); };
}

} // namespace

// --- firm, branches, terms and password

bool TdmTeleClient::RejestracjaFirmy(TeleJson& AData)
{
    return Operacja(
        "RejestracjaFirmy",
        [&](TeleJson& q) {
            TeleJson dane = AData.is_object() ? AData : TeleJson::object();
            dane.erase("partnermp");
            dane["partnermp"] = ustawienia_.Partner;
            q["dane_firmy"] = std::move(dane);
        },
        {}, false);
}

bool TdmTeleClient::WyrejestrowanieFirmy(int AFilia)
{
    if (!Zalogowany()) {
        ostatniBlad_.clear();
        ostatniWynik_.clear();
        return false;
    }
    const bool ok = Operacja("WyrejestrowanieFirmy", [&](TeleJson& q) { q["filia"] = std::to_string(AFilia); });
    // The whole firm left the service: its session ends whatever the verdict.
    if (AFilia == 0) {
        zalogowany_ = false;
        Sesja.clear();
    }
    return ok;
}

bool TdmTeleClient::PrzywrocenieFilii(int AFilia)
{
    return Operacja("PrzywrocenieFilii", Filia(AFilia));
}

bool TdmTeleClient::NowaFiliaFirmy(int& AFilia)
{
    return Operacja("NowaFiliaFirmy", {}, [&](const TeleJson& r) { AFilia = static_cast<int>(Liczba(r, "filia")); });
}

bool TdmTeleClient::ZmianaHasla(const std::string& AStare, const std::string& ANowe)
{
    return Operacja("ZmianaHaslaFirmy", [&](TeleJson& q) {
        q["stare_haslo"] = AStare;
        q["nowe_haslo"] = ANowe;
    });
}

bool TdmTeleClient::PobierzDaneFirmy(TeleJson& AData, int AFilia)
{
    return Operacja("PobierzDaneFirmy", Filia(AFilia), DoObiektu("dane_firmy", AData));
}

bool TdmTeleClient::ZapiszDaneFirmy(TeleJson& AData, int AFilia)
{
    return Operacja("ZapiszDaneFirmy", [&](TeleJson& q) {
        q["dane_firmy"] = AData;
        q["filia"] = std::to_string(AFilia);
    });
}

bool TdmTeleClient::PobierzRegulaminFirmy(std::string& ADomyslny, std::string& ARegulamin, int AFilia)
{
    return Operacja(
        "PobierzRegulaminFirmy",
        [&](TeleJson& q) {
            q["domyslny"] = ADomyslny;
            q["filia"] = std::to_string(AFilia);
        },
        [&](const TeleJson& r) {
            ARegulamin = DecodeBase64Utf8(Tekst(r, "regulamin"));
            ADomyslny = Tekst(r, "domyslny");
        });
}

bool TdmTeleClient::ZapiszRegulaminFirmy(const std::string& ARegulamin, int AFilia)
{
    return Operacja("ZapiszRegulaminFirmy", [&](TeleJson& q) {
        q["regulamin"] = EncodeBase64Utf8(ARegulamin);
        q["filia"] = std::to_string(AFilia);
    });
}

// --- units and staff

bool TdmTeleClient::PobierzWykazZakladow(TeleJson& AData, int AFilia)
{
    return Operacja("PobierzZaklady", Filia(AFilia), DoObiektu("lista_zakladow", AData));
}

std::int64_t TdmTeleClient::DolaczZaklad(const std::string& ANazwa, const std::string& AIdent,
                                         const std::string& AGrupa, int AFilia)
{
    std::int64_t klucz = 0;
    bool czytany = false;
    const bool ok = Operacja(
        "DolaczZaklad",
        [&](TeleJson& q) {
            q["filia"] = std::to_string(AFilia);
            q["nazwa"] = ANazwa;
            q["ident"] = AIdent;
            q["grupa"] = AGrupa;
        },
        [&](const TeleJson& r) {
            klucz = Liczba(r, "kluczzakladu");
            czytany = true;
        });
    return ok && czytany ? klucz : 0;
}

bool TdmTeleClient::AktualizacjaZakladow(TeleJson& AData, int AFilia)
{
    return Operacja("AktualizujZaklady", FiliaICzlon(AFilia, "lista_zakladow", AData));
}

bool TdmTeleClient::UsunZaklady(TeleJson& AData, int AFilia)
{
    return Operacja("UsunZaklady", FiliaICzlon(AFilia, "lista_zakladow", AData));
}

bool TdmTeleClient::PobierzWykazOsob(TeleJson& AData, int AFilia)
{
    return Operacja("PobierzOsoby", Filia(AFilia), DoObiektu("lista_osob", AData));
}

bool TdmTeleClient::DopiszOsobe(const TeleJson& AOsoba, TeleJson& AWPortalu, bool& ANowa, int AFilia)
{
    return Operacja(
        "DopiszOsobe",
        [&](TeleJson& q) {
            q["filia"] = std::to_string(AFilia);
            q["osoba"] = AOsoba;
        },
        [&](const TeleJson& r) {
            AWPortalu = Obiekt(r, "osoba");
            ANowa = Tekst(r, "nowa") == "T";
        });
}

bool TdmTeleClient::AktualizacjaOsob(TeleJson& AData, int AFilia)
{
    return Operacja("AktualizujOsoby", FiliaICzlon(AFilia, "lista_osob", AData));
}

bool TdmTeleClient::UsunOsobe(TeleJson& AData, int AFilia)
{
    return Operacja("UsunOsoby", FiliaICzlon(AFilia, "lista_osob", AData));
}

// --- contracts and statistics

bool TdmTeleClient::PobierzWykazUmow(TeleJson& AData, int AFilia)
{
    return Operacja("PobierzWykazUmow", Filia(AFilia), DoObiektu("wykaz_umow", AData));
}

bool TdmTeleClient::NowaWersjaUmowy(TDateTime APoczatek, int AFilia)
{
    return Operacja("NowaWersjaUmowy", [&](TeleJson& q) {
        q["filia"] = std::to_string(AFilia);
        q["poczatekumowy"] = Utc(APoczatek);
    });
}

bool TdmTeleClient::PobierzPozycjeUmowy(int AWersja, TeleJson& AData, int AFilia)
{
    return Operacja(
        "PobierzPozycjeUmowy",
        [&](TeleJson& q) {
            q["filia"] = std::to_string(AFilia);
            q["wersjaumowy"] = std::to_string(AWersja);
        },
        [&](const TeleJson& r) { AData = Obiekt(r, "pozycje_umowy"); });
}

bool TdmTeleClient::DopiszPozycjeUmowy(int AWersja, TeleJson& AData, int AFilia)
{
    return Operacja("DopiszPozycjeUmowy", [&](TeleJson& q) {
        q["filia"] = std::to_string(AFilia);
        q["wersjaumowy"] = std::to_string(AWersja);
        q["pozycje_umowy"] = AData;
    });
}

bool TdmTeleClient::AktualizujPozycjeUmowy(int AWersja, TeleJson& AData, int AFilia)
{
    return Operacja("AktualizujPozycjeUmowy", [&](TeleJson& q) {
        q["filia"] = std::to_string(AFilia);
        q["wersjaumowy"] = std::to_string(AWersja);
        q["pozycje_umowy"] = AData;
    });
}

bool TdmTeleClient::UsunPozycjeUmowy(int AWersja, const std::string& AData, int AFilia)
{
    return Operacja("UsunPozycjeUmowy", [&](TeleJson& q) {
        q["filia"] = std::to_string(AFilia);
        q["wersjaumowy"] = std::to_string(AWersja);
        q["pozycje_umowy"] = AData;
    });
}

bool TdmTeleClient::PobierzDaneStatystyczne(int ARok, int AMiesiac, TeleJson& AData, int AFilia)
{
    return Operacja(
        "PobierzDaneStatystyczne",
        [&](TeleJson& q) {
            q["filia"] = std::to_string(AFilia);
            q["rok"] = std::to_string(ARok);
            q["miesiac"] = std::to_string(AMiesiac);
        },
        [&](const TeleJson& r) { AData = Tablica(r, "statystyka"); });
}

// --- actions queued by the service, messages and opinions

bool TdmTeleClient::PobierzDzialaniaZSerwera(TeleJson& AData)
{
    return Operacja("PobierzDzialania", {},
                    [&](const TeleJson& r) { AData = Obiekt(r, "dzialania_do_realizacji"); });
}

bool TdmTeleClient::WykonaneDzialaniaZSerwera(TeleJson& AData)
{
    return Operacja("WykonaneDzialania", Czlon("dzialania_wykonane", AData));
}

bool TdmTeleClient::DaneHistoriiPacjenta(const std::string& ASesja, const std::string& AWynik)
{
    ostatniBlad_.clear();
    ostatniWynik_.clear();
    if (!Zalogowany())
        return false;
    std::int64_t klucz = 0;
    try {
        TeleJson wynik = TeleJson::object();
        wynik["poprawnosc"] = "T";
        wynik["historia"] = AWynik;
        wynik["koniec"] = "T";
        TeleJson paczka = TeleJson::object();
        paczka[ASesja] = std::move(wynik);
        klucz = WyslijPrzesylke(EncodeBase64Utf8(paczka.dump()));
    } catch (const std::exception& e) {
        ostatniBlad_ = e.what();
        Zapisz("Przesylka : " + ostatniBlad_);
        return false;
    }
    if (klucz == 0) {
        ostatniBlad_ = kTeleOdpowiedzSerwera + std::to_string(responseCode_) + " " + responseText_;
        Zapisz("Przesylka : " + std::to_string(responseCode_));
        return false;
    }
    return Operacja("WykonaneDzialania", [&](TeleJson& q) { q["kluczprzesylki"] = std::to_string(klucz); });
}

bool TdmTeleClient::OsobaDoPacjenta(TeleJson& AData)
{
    return Operacja(
        "OsobaDoPacjenta", [&](TeleJson& q) { q["komunikat"] = AData; },
        [&](const TeleJson& r) {
            KluczKomunikatu = Liczba(r, "kluczkomunikatu");
            SesjaKomunikatu = Liczba(r, "kluczsesji");
            LpKomunikatu = Liczba(r, "lpsesji");
        });
}

bool TdmTeleClient::PobierzKomunikatyDoOsoby(TeleJson& AData)
{
    return Operacja("PobierzKomunikatyDoOsoby", {}, [&](const TeleJson& r) { AData = Obiekt(r, "komunikaty"); });
}

bool TdmTeleClient::OdebranoKomunikatyDoOsoby(const std::string& AKomunikaty, TeleJson& AOdrzucone)
{
    return Operacja("OdebranoKomunikatyDoOsoby", [&](TeleJson& q) {
        q["odebrane_komunikaty"] = AKomunikaty;
        q["odrzucone_komunikaty"] = AOdrzucone;
    });
}

bool TdmTeleClient::PobierzOpinieOsoby(int AMaxKlucz, int& AIlosc, double& ASrednia, TeleJson& AData)
{
    return Operacja(
        "OpinieDlaOsoby", [&](TeleJson& q) { q["maxklucz"] = std::to_string(AMaxKlucz); },
        [&](const TeleJson& r) {
            AIlosc = static_cast<int>(Liczba(r, "ilosc_opinii"));
            ASrednia = Ulamek(r, "srednia_punktow");
            AData = Tablica(r, "wykaz_opinii");
        });
}

// --- duties, absences and reservations

bool TdmTeleClient::RejestracjaDyzurow(TeleJson& AData, TeleJson& AWynik)
{
    return Operacja("RejestracjaDyzurow", Czlon("nowe_dyzury", AData), DoObiektu("utworzone_dyzury", AWynik));
}

bool TdmTeleClient::AktualizacjaDyzurow(TeleJson& AData)
{
    return Operacja("AktualizacjaDyzurow", Czlon("aktualizowane_dyzury", AData));
}

bool TdmTeleClient::UsuniecieDyzurow(TeleJson& AData)
{
    return Operacja("UsuniecieDyzurow", Czlon("usuwane_dyzury", AData));
}

bool TdmTeleClient::PamietajNieobecnosc(TeleJson& AData, std::int64_t& AKluczNieobecnosci)
{
    return Operacja(
        "PamietajNieobecnosc", [&](TeleJson& q) { q["nowa_nieobecnosc"] = AData; },
        [&](const TeleJson& r) { AKluczNieobecnosci = Liczba(r, "klucznieobecnosci"); });
}

bool TdmTeleClient::UsunNieobecnosc(TeleJson& AData)
{
    return Operacja("UsunNieobecnosc", Czlon("usuwana_nieobecnosc", AData));
}

bool TdmTeleClient::DopisanieRezerwacji(TeleJson& AData, TeleJson& AWynik)
{
    AWynik = TeleJson();
    return Operacja("DopisanieRezerwacji", Czlon("nowe_rezerwacje", AData), DoObiektu("wykaz_rezerwacji", AWynik));
}

bool TdmTeleClient::UsuniecieRezerwacji(TeleJson& AData, TeleJson& AWynik)
{
    return Operacja("UsuniecieRezerwacji", Czlon("usuwane_rezerwacje", AData), DoObiektu("wykaz_rezerwacji", AWynik));
}

// --- payments

bool TdmTeleClient::UtworzeniePlatnosciPacjenta(int AFilia, TeleJson& AData, std::int64_t& AKluczPlatnosci)
{
    return Operacja(
        "UtworzeniePlatnosciPacjenta",
        [&](TeleJson& q) {
            if (AFilia > 0)
                q["filia"] = std::to_string(AFilia);
            q["dane_platnosci"] = AData;
        },
        [&](const TeleJson& r) {
            AKluczPlatnosci = 0;
            AKluczPlatnosci = Liczba(r, "klucz_platnosci");
        });
}

bool TdmTeleClient::CennikiPacjentaDlaFirmy(std::int64_t APacjent, int AFilia, TeleJson& AOdpowiedz)
{
    return Operacja(
        "CennikiPacjentaDlaFirmy",
        [&](TeleJson& q) {
            q["ident"] = std::to_string(APacjent);
            if (AFilia > 0)
                q["filia"] = std::to_string(AFilia);
        },
        [&](const TeleJson& r) { AOdpowiedz = Tablica(r, "cenniki_pacjenta"); });
}

// The three below let every fault reach the caller; "ident" goes before
// the session keys.
bool TdmTeleClient::RabatPacjentaDlaFirmy(std::int64_t APacjent, TeleJson& AData, double& ARabat)
{
    ostatniBlad_.clear();
    ostatniWynik_.clear();
    ARabat = 0;
    TeleJson q = TeleJson::object();
    q["ident"] = std::to_string(APacjent);
    DodajSesje(q);
    q["dane_zaplaty"] = AData;
    const TeleJson r = Wywolaj("RabatPacjentaDlaFirmy", q);
    if (!SprawdzOdpowiedz(r))
        return false;
    // A reply without a readable "rabat" leaves it 0.
    const auto m = r.find("rabat");
    if (m != r.end() && m->is_number())
        ARabat = m->get<double>();
    return true;
}

bool TdmTeleClient::ZlecenieZaplatyPacjentaDlaFirmy(std::int64_t APacjent, TeleJson& AData, TeleJson& AOdpowiedz)
{
    ostatniBlad_.clear();
    ostatniWynik_.clear();
    TeleJson q = TeleJson::object();
    q["ident"] = std::to_string(APacjent);
    DodajSesje(q);
    q["dane_zaplaty"] = AData;
    const TeleJson r = Wywolaj("ZlecenieZaplatyPacjentaDlaFirmy", q);
    if (!SprawdzOdpowiedz(r))
        return false;
    AOdpowiedz = Obiekt(r, "opis_zaplaty");
    return true;
}

bool TdmTeleClient::AnulowanieZaplatyPacjentaDlaFirmy(std::int64_t APacjent, std::int64_t AKlucz)
{
    ostatniBlad_.clear();
    ostatniWynik_.clear();
    TeleJson q = TeleJson::object();
    q["ident"] = std::to_string(APacjent);
    q["klucz"] = std::to_string(AKlucz);
    DodajSesje(q);
    return SprawdzOdpowiedz(Wywolaj("AnulowanieZaplatyPacjentaDlaFirmy", q));
}

// --- patient plan entries

bool TdmTeleClient::HarmonogramPacDlaOsoby(const std::string& ident, TDateTime pocz, TDateTime kon, TeleJson& AData)
{
    return Operacja(
        "HarmonogramPacDlaOsoby",
        [&](TeleJson& q) {
            q["ident"] = ident;
            q["poczatek"] = Utc(pocz);
            q["koniec"] = Utc(kon);
        },
        [&](const TeleJson& r) { AData = Tablica(r, "harmonogram"); });
}

bool TdmTeleClient::HarmonogramPacNowy(const std::string& ident, TDateTime NaKiedy, TDateTime Powiadomic,
                                       const std::string& rodzaj, const std::string& tytul,
                                       const std::string& trescl, const std::string& wycofano,
                                       const std::string& powzmian, const std::string& powwykonania,
                                       std::int64_t& lp)
{
    return Operacja(
        "HarmonogramPacNowy",
        [&](TeleJson& q) {
            q["ident"] = ident;
            q["nakiedy"] = Utc(NaKiedy);
            q["powiadomic"] = Utc(Powiadomic);
            q["rodzaj"] = rodzaj;
            q["powzmian"] = powzmian;
            q["powwykonania"] = powwykonania;
            q["tytul"] = tytul;
            q["trescl"] = trescl;
            q["wycofano"] = wycofano;
        },
        [&](const TeleJson& r) {
            lp = 0;
            lp = Liczba(r, "lpharmonogramu");
        });
}

bool TdmTeleClient::HarmonogramPacZmianaOsoba(const std::string& ident, TDateTime NaKiedy, TDateTime Powiadomic,
                                              const std::string& rodzaj, const std::string& tytul,
                                              const std::string& trescl, const std::string& wycofano,
                                              const std::string& powzmian, const std::string& powwykonania,
                                              std::int64_t lp)
{
    return Operacja("HarmonogramPacZmianaOsoba", [&](TeleJson& q) {
        q["ident"] = ident;
        q["lpharmonogramu"] = std::to_string(lp);
        q["nakiedy"] = Utc(NaKiedy);
        q["powiadomic"] = Utc(Powiadomic);
        q["rodzaj"] = rodzaj;
        q["powzmian"] = powzmian;
        q["powwykonania"] = powwykonania;
        q["tytul"] = tytul;
        q["trescl"] = trescl;
        q["wycofano"] = wycofano;
    });
}

bool TdmTeleClient::HarmonogramPacUsunOsoba(const std::string& ident, std::int64_t lp)
{
    return Operacja("HarmonogramPacUsunOsoba", [&](TeleJson& q) {
        q["ident"] = ident;
        q["lpharmonogramu"] = std::to_string(lp);
    });
}

} // namespace qel
