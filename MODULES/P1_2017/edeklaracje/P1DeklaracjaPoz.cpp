/*
 * Supplies the texts, namespaces, call context and port of the POZ declaration service on top of
 * the shared P1 SOAP runtime. GetDeklaracjaPozWS prepares the caller's client and ties a port to
 * it; the caller then fills Kontekst() before the first operation. The four operations differ just
 * in record types and in the name taken from kOperacjeDeklaracjiPoz, and go through Wywolaj to the
 * shared call.
 */
#include "P1DeklaracjaPoz.h"

#include "QelText.h"

namespace qel::p1 {

// The texts stand in the order of the enumerators, ANULOWANA first, so a new status must be added
// at the same position in both lists.
std::vector<std::string> EnumP1<edeklaracje::StatusDeklaracjiEnumMT>::Teksty(Usluga)
{
    return {"ANULOWANA", "WYGASLA", "WYCOFANA", "WYSTAWIONA", "ZAAKCEPTOWANA"};
}

std::vector<std::string> EnumP1<edeklaracje::typDeklaracji>::Teksty(Usluga)
{
    return {"LEKARZ", "PIELEGNIARKA_PIELEGNIARZ", "POLOZNA_POLOZNY"};
}

std::vector<std::string> EnumP1<edeklaracje::KierunekSortowaniaEnumMT>::Teksty(Usluga)
{
    return {"ROSNACO", "MALEJACO"};
}

} // namespace qel::p1

namespace qel::p1::edeklaracje {

PrzestrzenieP1 PrzestrzenieDeklaracjiPoz(const UstawieniaDeklaracjiPoz& u)
{
    std::string b = Trim(u.uslugi.BazaPrzestrzeni);
    // Trailing slashes go, since the paths below start with one: "base//" becomes "base" and ws
    // begins "base/p1/".
    while (!b.empty() && b.back() == '/')
        b.pop_back();
    // A blank or whitespace version falls back to the constant, so no namespace ends in a bare
    // slash.
    const std::string w = Trim(u.wersja).empty() ? std::string(kWersjaDeklaracjiPoz) : Trim(u.wersja);
    const std::string ww =
        Trim(u.wersjaWspolnych).empty() ? std::string(kWersjaWspolnychDeklaracjiPoz) : Trim(u.wersjaWspolnych);
    PrzestrzenieP1 ns;
    ns.ws = b + "/p1/eDeklaracjaPoz/ws/" + w;
    ns.mt = b + "/p1/eDeklaracjaPoz/mt/" + w;
    ns.wspolne = b + "/p1/wspolne/mt/" + ww;
    ns.kontekst = b + "/p1/kontekst/mt/" + ww;
    ns.wyjatki = b + "/p1/wyjatki/mt/" + ww;
    ns.wsu = kWsuNamespace;
    return ns;
}

KontekstMT KontekstDeklaracji(const WartosciKontekstuDeklaracji& w)
{
    // The order must match the first six names of kAtrybutyKontekstuDeklaracji, because the loop
    // pairs them by index.
    const std::array<const std::string*, 6> values = {&w.idPodmiotuOidRoot,     &w.idPodmiotuOidExt,
                                                       &w.idUzytkownikaOidRoot,  &w.idUzytkownikaOidExt,
                                                       &w.idMiejscaPracyOidRoot, &w.idMiejscaPracyOidExt};
    KontekstMT k;
    for (std::size_t i = 0; i < values.size(); ++i)
        k.Dodaj(kAtrybutyKontekstuDeklaracji[i], *values[i]);
    k.Dodaj(kAtrybutyKontekstuDeklaracji[6], kRolaDeklaracji);
    return k;
}

DeklaracjaPozWS::DeklaracjaPozWS(SoapClient& klient, PrzestrzenieP1 ns) : klient_(klient), ns_(std::move(ns)) {}

template <class Resp, class Req>
std::unique_ptr<Resp> DeklaracjaPozWS::Wywolaj(const char* operacja, const Req& r)
{
    return WywolajUslugeP1<Resp>(klient_, Wywolanie(operacja, r));
}

std::unique_ptr<RealizacjaDeklaracjiPozResponse>
DeklaracjaPozWS::realizacjaDeklaracjiPoz(const RealizacjaDeklaracjiPozRequest& r)
{
    return Wywolaj<RealizacjaDeklaracjiPozResponse>(kOperacjeDeklaracjiPoz[0], r);
}

std::unique_ptr<OdmowaRealizacjiDeklaracjiPozResponse>
DeklaracjaPozWS::odmowaRealizacjiDeklaracjiPoz(const OdmowaRealizacjiDeklaracjiPozRequest& r)
{
    return Wywolaj<OdmowaRealizacjiDeklaracjiPozResponse>(kOperacjeDeklaracjiPoz[1], r);
}

std::unique_ptr<OdczytSzczegolowDeklaracjiPozResponse>
DeklaracjaPozWS::odczytSzczegolowDeklaracjiPoz(const OdczytSzczegolowDeklaracjiPozRequest& r)
{
    return Wywolaj<OdczytSzczegolowDeklaracjiPozResponse>(kOperacjeDeklaracjiPoz[2], r);
}

std::unique_ptr<OdczytDeklaracjiPozResponse> DeklaracjaPozWS::odczytDeklaracjiPoz(const OdczytDeklaracjiPozRequest& r)
{
    return Wywolaj<OdczytDeklaracjiPozResponse>(kOperacjeDeklaracjiPoz[3], r);
}

std::unique_ptr<DeklaracjaPozWS> GetDeklaracjaPozWS(const std::string& adres, SoapClient& transport,
                                                    const UstawieniaDeklaracjiPoz& ustawienia)
{
    // The caller's client itself is changed here, and the port returned below keeps a reference to
    // it.
    transport.SetUrl(AdresUslugiP1(adres, ustawienia.uslugi, kSciezkaDeklaracjaPoz));
    UstawKlientaP1(transport);
    return std::make_unique<DeklaracjaPozWS>(transport, PrzestrzenieDeklaracjiPoz(ustawienia));
}

} // namespace qel::p1::edeklaracje
