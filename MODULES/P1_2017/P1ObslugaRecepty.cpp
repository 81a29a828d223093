/*
 * Gives the e-prescription enumerations their texts and sends the service's six typed operations.
 * Each operation passes its name and request to Wywolaj, which has Wywolanie build the call from
 * the namespaces and the call context and then sends it through the bound SOAP client.
 * GetObslugaReceptyWS prepares that client before it creates the service.
 */
#include "P1ObslugaRecepty.h"

#include "QelText.h"

namespace qel::p1 {

std::vector<std::string> EnumP1<StatusReceptyEnumMT>::Teksty(Usluga)
{
    // Texts stand in enumerator order: CZESCIOWO_ZREALIZOWANA is value 3 and the text at index 3.
    // A new status goes to the same place in both.
    return {"WYSTAWIONA", "ZABLOKOWANA", "ZREALIZOWANA", "CZESCIOWO_ZREALIZOWANA", "ANULOWANA"};
}

std::vector<std::string> EnumP1<PrzyczynaZablokowaniaReceptyEnumMT>::Teksty(Usluga)
{
    // Six texts for six enumerators, in the same order and with the same spelling.
    return {"W_REALIZACJI",
            "WYDANIE_ZAGRAZA_ZYCIU_LUB_ZDROWIU",
            "PRODUKT_MOZE_ZOSTAC_UZYTY_W_CELU_POZAMEDYCZNYNM",
            "ZMIANA_SKLADU_LEKU_RECEPTUROWEGO",
            "PRZETERMINOWANIE_LEKU",
            "WIEK_OSOBY_DLA_KTOREJ_JEST_WYSTAWIONA_RECEPTA"};
}

std::vector<std::string> EnumP1<RodzajLekuEnumMT>::Teksty(Usluga)
{
    return {"GOTOWY", "RECEPTUROWY", "SSSPZ", "WYROB_MEDYCZNY"};
}

std::vector<std::string> EnumP1<KierunekSortowaniaEnumMT>::Teksty(Usluga) { return {"ROSNACO", "MALEJACO"}; }

// Keeps a reference to the client and takes over the namespaces; the call context starts
// default-built, to be filled through Kontekst().
ObslugaReceptyWS::ObslugaReceptyWS(SoapClient& klient, PrzestrzenieP1 ns) : klient_(klient), ns_(std::move(ns)) {}

template <class Resp, class Req>
std::unique_ptr<Resp> ObslugaReceptyWS::Wywolaj(const char* operacja, const Req& r)
{
    // Resp cannot be deduced from the arguments, so each operation names it; Req follows from the
    // request passed.
    return WywolajUslugeP1<Resp>(klient_, Wywolanie(operacja, r));
}

std::unique_ptr<ZapisPakietuReceptResponse> ObslugaReceptyWS::zapisPakietuRecept(const ZapisPakietuReceptRequest& r)
{
    return Wywolaj<ZapisPakietuReceptResponse>("zapisPakietuRecept", r);
}

std::unique_ptr<OdczytPakietuReceptResponse> ObslugaReceptyWS::odczytPakietuRecept(const OdczytPakietuReceptRequest& r)
{
    return Wywolaj<OdczytPakietuReceptResponse>("odczytPakietuRecept", r);
}

std::unique_ptr<ZapisDokumentuAnulowaniaReceptyResponse>
ObslugaReceptyWS::zapisDokumentuAnulowaniaRecepty(const ZapisDokumentuAnulowaniaReceptyRequest& r)
{
    return Wywolaj<ZapisDokumentuAnulowaniaReceptyResponse>("zapisDokumentuAnulowaniaRecepty", r);
}

std::unique_ptr<WyszukanieReceptWystawiajacegoResponse>
ObslugaReceptyWS::wyszukanieReceptWystawiajacego(const WyszukanieReceptWystawiajacegoRequest& r)
{
    return Wywolaj<WyszukanieReceptWystawiajacegoResponse>("wyszukanieReceptWystawiajacego", r);
}

std::unique_ptr<OdczytDanychDostepowychPakietuReceptResponse>
ObslugaReceptyWS::odczytDanychDostepowychPakietuRecept(const OdczytDanychDostepowychPakietuReceptRequest& r)
{
    return Wywolaj<OdczytDanychDostepowychPakietuReceptResponse>("odczytDanychDostepowychPakietuRecept", r);
}

std::unique_ptr<RozszerzoneWyszukiwanieReceptUslugobiorcyResponse>
ObslugaReceptyWS::rozszerzoneWyszukiwanieReceptUslugobiorcy(const RozszerzoneWyszukiwanieReceptUslugobiorcyRequest& r)
{
    return Wywolaj<RozszerzoneWyszukiwanieReceptUslugobiorcyResponse>("rozszerzoneWyszukiwanieReceptUslugobiorcy", r);
}

std::unique_ptr<ObslugaReceptyWS> GetObslugaReceptyWS(const std::string& adres, SoapClient& transport,
                                                      const UstawieniaUslugP1& ustawienia)
{
    // Changes the caller's own client, so a client shared with another service would be redirected
    // to this address.
    transport.SetUrl(AdresUslugiP1(adres, ustawienia, kSciezkaObslugiRecepty));
    UstawKlientaP1(transport);
    return std::make_unique<ObslugaReceptyWS>(transport, PrzestrzenieUslugi(Usluga::ERecepta, ustawienia.BazaPrzestrzeni));
}

} // namespace qel::p1
