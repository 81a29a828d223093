#include "P1UslugiZgod.h"

#include "QelText.h"

#include <cctype>

namespace qel::p1 {

namespace {

std::string Baza(const std::string& baza)
{
    std::string b = Trim(baza);
    while (!b.empty() && b.back() == '/')
        b.pop_back();
    return b;
}

void Czytaj(const TQelParamList& ini, const char* klucz, std::string& pole)
{
    const std::string v = Trim(ini.ReadAsString("P1", klucz));
    if (!v.empty())
        pole = v;
}

} // namespace

SciezkiZgodP1 SciezkiZgodP1ZIni(const TQelParamList& ini)
{
    SciezkiZgodP1 s;
    Czytaj(ini, "ZgodyWs", s.ZgodyWs);
    Czytaj(ini, "ZgodyMt", s.ZgodyMt);
    Czytaj(ini, "ZgodyWspolne", s.ZgodyWspolne);
    Czytaj(ini, "ZgodyKontekst", s.ZgodyKontekst);
    Czytaj(ini, "ZgodyWyjatki", s.ZgodyWyjatki);
    Czytaj(ini, "ZgodyAdres", s.ZgodyAdres);
    Czytaj(ini, "UprawnieniaWs", s.UprawnieniaWs);
    Czytaj(ini, "UprawnieniaMt", s.UprawnieniaMt);
    Czytaj(ini, "UprawnieniaWspolne", s.UprawnieniaWspolne);
    Czytaj(ini, "UprawnieniaKontekst", s.UprawnieniaKontekst);
    Czytaj(ini, "UprawnieniaWyjatki", s.UprawnieniaWyjatki);
    Czytaj(ini, "UprawnieniaAdres", s.UprawnieniaAdres);
    Czytaj(ini, "ZgodaNaSwiadczenie", s.ZgodaNaSwiadczenie);
    return s;
}

PrzestrzenieP1 PrzestrzenieZgod(const SciezkiZgodP1& s, const std::string& baza)
{
    const std::string b = Baza(baza);
    PrzestrzenieP1 ns;
    ns.ws = b + s.ZgodyWs;
    ns.mt = b + s.ZgodyMt;
    ns.wspolne = b + s.ZgodyWspolne;
    ns.kontekst = b + s.ZgodyKontekst;
    ns.wyjatki = b + s.ZgodyWyjatki;
    ns.wsu = kWsuNamespace;
    return ns;
}

PrzestrzenieP1 PrzestrzenieUprawnien(const SciezkiZgodP1& s, const std::string& baza)
{
    const std::string b = Baza(baza);
    PrzestrzenieP1 ns;
    ns.ws = b + s.UprawnieniaWs;
    ns.mt = b + s.UprawnieniaMt;
    ns.wspolne = b + s.UprawnieniaWspolne;
    ns.kontekst = b + s.UprawnieniaKontekst;
    ns.wyjatki = b + s.UprawnieniaWyjatki;
    ns.wsu = kWsuNamespace;
    return ns;
}

std::string PrzestrzenZgodyNaSwiadczenie(const SciezkiZgodP1& s, const std::string& baza)
{
    return Baza(baza) + s.ZgodaNaSwiadczenie;
}

std::vector<std::string> EnumP1<StatusZgodyNaSwiadczenieMedyczneEnumMT>::Teksty(Usluga)
{
    return {"WYSTAWIONA", "PODPISANA", "ODEBRANA", "WYCOFANA"};
}

std::string ElementZadania(const std::string& operacja)
{
    std::string e = operacja;
    if (!e.empty())
        e[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(e[0])));
    return e + "Request";
}

std::string ElementOdpowiedzi(const std::string& operacja)
{
    std::string e = operacja;
    if (!e.empty())
        e[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(e[0])));
    return e + "Response";
}

namespace {

// The request goes out empty: the before-send hook puts the envelope in place.
template <class Resp>
std::unique_ptr<Resp> Wywolaj(SoapClient& klient, const PrzestrzenieP1& ns, const char* operacja)
{
    WywolanieP1 w;
    w.usluga = Usluga::ESkierowanie;   // the codes of the v2018 family
    w.ns = ns;
    w.operacja = operacja;
    w.elementOdpowiedzi = ElementOdpowiedzi(operacja);
    w.tresc = "<ws:" + ElementZadania(operacja) + "/>";
    const OdpowiedzP1 odpowiedz = WyslijP1(klient, w);
    return std::make_unique<Resp>(CzytajOdpowiedzP1<Resp>(w, odpowiedz));
}

std::string Adres(const UstawieniaUslugP1& u, const std::string& sciezka)
{
    std::string host = Trim(u.Host);
    while (!host.empty() && host.back() == '/')
        host.pop_back();
    return host + sciezka;
}

} // namespace

ObslugaZgodPacjentaWS::ObslugaZgodPacjentaWS(SoapClient& klient, PrzestrzenieP1 ns) : klient_(klient), ns_(std::move(ns)) {}

std::unique_ptr<OdczytZgodyNaDostepResponse> ObslugaZgodPacjentaWS::odczytZgodyNaDostepDoInformacjiOStanieZdrowiaPacjenta()
{
    return Wywolaj<OdczytZgodyNaDostepResponse>(klient_, ns_, kOpInformacje);
}

std::unique_ptr<OdczytZgodyNaDostepResponse> ObslugaZgodPacjentaWS::odczytZgodyNaDostepDoDokumentacjiMedycznejPacjenta()
{
    return Wywolaj<OdczytZgodyNaDostepResponse>(klient_, ns_, kOpDokumentacja);
}

std::unique_ptr<OdczytZgodyNaDostepResponse>
ObslugaZgodPacjentaWS::odczytZgodyNaDostepDoDokumentacjiMedycznejPacjentaDlaPracownikaPodmiotu()
{
    return Wywolaj<OdczytZgodyNaDostepResponse>(klient_, ns_, kOpDokumentacjaP1);
}

std::unique_ptr<ZapisZgodyNaSwiadczenieMedyczneResponse> ObslugaZgodPacjentaWS::zapisZgodyNaSwiadczenieMedyczne()
{
    return Wywolaj<ZapisZgodyNaSwiadczenieMedyczneResponse>(klient_, ns_, kOpZapisZgody);
}

std::unique_ptr<OdczytZgodyNaSwiadczenieMedyczneResponse> ObslugaZgodPacjentaWS::odczytZgodyNaSwiadczenieMedyczne()
{
    return Wywolaj<OdczytZgodyNaSwiadczenieMedyczneResponse>(klient_, ns_, kOpOdczytZgody);
}

std::unique_ptr<WyszukiwanieZgodyNaSwiadczenieMedyczneResponse>
ObslugaZgodPacjentaWS::wyszukiwanieZgodyNaSwiadczenieMedyczne()
{
    return Wywolaj<WyszukiwanieZgodyNaSwiadczenieMedyczneResponse>(klient_, ns_, kOpWyszukiwanieZgody);
}

ObslugaUprawnienDoDokMedWS::ObslugaUprawnienDoDokMedWS(SoapClient& klient, PrzestrzenieP1 ns)
    : klient_(klient), ns_(std::move(ns))
{
}

std::unique_ptr<OdczytKanalowKomunikacjiUslugobiorcyResponse>
ObslugaUprawnienDoDokMedWS::odczytKanalowKomunikacjiUslugobiorcy()
{
    return Wywolaj<OdczytKanalowKomunikacjiUslugobiorcyResponse>(klient_, ns_, kOpKanaly);
}

std::unique_ptr<WniosekONadanieUprawnienResponse> ObslugaUprawnienDoDokMedWS::zlozWniosekONadanieUprawnienDoDanychPacjenta()
{
    return Wywolaj<WniosekONadanieUprawnienResponse>(klient_, ns_, kOpZlozWniosek);
}

std::unique_ptr<WniosekONadanieUprawnienResponse>
ObslugaUprawnienDoDokMedWS::autoryzujWniosekONadanieUprawnienDoDanychPacjenta()
{
    return Wywolaj<WniosekONadanieUprawnienResponse>(klient_, ns_, kOpAutoryzujWniosek);
}

std::unique_ptr<ObslugaZgodPacjentaWS> GetObslugaZgodPacjentaWS(SoapClient& klient, const UstawieniaUslugP1& u,
                                                                const SciezkiZgodP1& s)
{
    klient.SetUrl(Adres(u, s.ZgodyAdres));
    UstawKlientaP1(klient);
    return std::make_unique<ObslugaZgodPacjentaWS>(klient, PrzestrzenieZgod(s, u.BazaPrzestrzeni));
}

std::unique_ptr<ObslugaUprawnienDoDokMedWS> GetObslugaUprawnienDoDokMedWS(SoapClient& klient,
                                                                          const UstawieniaUslugP1& u,
                                                                          const SciezkiZgodP1& s)
{
    klient.SetUrl(Adres(u, s.UprawnieniaAdres));
    UstawKlientaP1(klient);
    return std::make_unique<ObslugaUprawnienDoDokMedWS>(klient, PrzestrzenieUprawnien(s, u.BazaPrzestrzeni));
}

} // namespace qel::p1
