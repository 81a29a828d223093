#include "P1ObslugaSkierowania.h"

namespace qel::p1 {

std::vector<std::string> EnumP1<eskierowanie::StatusSkierowaniaEnumMT>::Teksty(Usluga)
{
    return {"WYSTAWIONE", "U_REALIZATORA", "ZREALIZOWANE", "ANULOWANE"};
}

} // namespace qel::p1

namespace qel::p1::eskierowanie {

KontekstMT KontekstSkierowania(const WartosciKontekstuSkierowania& w)
{
    const std::array<const std::string*, 7> values = {&w.idPodmiotuOidRoot,     &w.idPodmiotuOidExt,
                                                       &w.idUzytkownikaOidRoot,  &w.idUzytkownikaOidExt,
                                                       &w.idMiejscaPracyOidRoot, &w.idMiejscaPracyOidExt,
                                                       &w.rolaBiznesowa};
    KontekstMT k;
    for (std::size_t i = 0; i < values.size(); ++i)
        k.Dodaj(kAtrybutyKontekstuSkierowania[i], *values[i]);
    return k;
}

ObslugaSkierowaniaWS::ObslugaSkierowaniaWS(SoapClient& klient, PrzestrzenieP1 ns) : klient_(klient), ns_(std::move(ns))
{
}

template <class Resp, class Req>
std::unique_ptr<Resp> ObslugaSkierowaniaWS::Wywolaj(const char* operacja, const Req& r)
{
    return WywolajUslugeP1<Resp>(klient_, Wywolanie(operacja, r));
}

std::unique_ptr<ZapisDokumentuAnulowaniaSkierowaniaResponse>
ObslugaSkierowaniaWS::zapisDokumentuAnulowaniaSkierowania(const ZapisDokumentuAnulowaniaSkierowaniaRequest& r)
{
    return Wywolaj<ZapisDokumentuAnulowaniaSkierowaniaResponse>("zapisDokumentuAnulowaniaSkierowania", r);
}

std::unique_ptr<OdczytDanychDostepowychSkierowaniaResponse>
ObslugaSkierowaniaWS::odczytDanychDostepowychSkierowania(const OdczytDanychDostepowychSkierowaniaRequest& r)
{
    return Wywolaj<OdczytDanychDostepowychSkierowaniaResponse>("odczytDanychDostepowychSkierowania", r);
}

std::unique_ptr<OdczytDokumentuSkierowaniaResponse>
ObslugaSkierowaniaWS::odczytDokumentuSkierowania(const OdczytDokumentuSkierowaniaRequest& r)
{
    return Wywolaj<OdczytDokumentuSkierowaniaResponse>("odczytDokumentuSkierowania", r);
}

std::unique_ptr<OdczytDokumentuSkierowaniaDoRealizacjiResponse>
ObslugaSkierowaniaWS::odczytDokumentuSkierowaniaDoRealizacji(const OdczytDokumentuSkierowaniaDoRealizacjiRequest& r)
{
    return Wywolaj<OdczytDokumentuSkierowaniaDoRealizacjiResponse>("odczytDokumentuSkierowaniaDoRealizacji", r);
}

std::unique_ptr<OdmowaPrzyjeciaDoRealizacjiSkierowaniaResponse>
ObslugaSkierowaniaWS::odmowaPrzyjeciaDoRealizacjiSkierowania(const OdmowaPrzyjeciaDoRealizacjiSkierowaniaRequest& r)
{
    return Wywolaj<OdmowaPrzyjeciaDoRealizacjiSkierowaniaResponse>("odmowaPrzyjeciaDoRealizacjiSkierowania", r);
}

std::unique_ptr<PrzekazanieInformacjiOBrakachDokumentacjiSkierowaniaResponse>
ObslugaSkierowaniaWS::przekazanieInformacjiOBrakachDokumentacjiSkierowania(
    const PrzekazanieInformacjiOBrakachDokumentacjiSkierowaniaRequest& r)
{
    return Wywolaj<PrzekazanieInformacjiOBrakachDokumentacjiSkierowaniaResponse>(
        "przekazanieInformacjiOBrakachDokumentacjiSkierowania", r);
}

std::unique_ptr<PrzyjecieDoRealizacjiSkierowaniaResponse>
ObslugaSkierowaniaWS::przyjecieDoRealizacjiSkierowania(const PrzyjecieDoRealizacjiSkierowaniaRequest& r)
{
    return Wywolaj<PrzyjecieDoRealizacjiSkierowaniaResponse>("przyjecieDoRealizacjiSkierowania", r);
}

std::unique_ptr<RezygnacjaZRealizacjiSkierowaniaResponse>
ObslugaSkierowaniaWS::rezygnacjaZRealizacjiSkierowania(const RezygnacjaZRealizacjiSkierowaniaRequest& r)
{
    return Wywolaj<RezygnacjaZRealizacjiSkierowaniaResponse>("rezygnacjaZRealizacjiSkierowania", r);
}

std::unique_ptr<ZakonczenieRealizacjiSkierowaniaResponse>
ObslugaSkierowaniaWS::zakonczenieRealizacjiSkierowania(const ZakonczenieRealizacjiSkierowaniaRequest& r)
{
    return Wywolaj<ZakonczenieRealizacjiSkierowaniaResponse>("zakonczenieRealizacjiSkierowania", r);
}

std::unique_ptr<ZapisDokumentuSkierowaniaResponse>
ObslugaSkierowaniaWS::zapisDokumentuSkierowania(const ZapisDokumentuSkierowaniaRequest& r)
{
    return Wywolaj<ZapisDokumentuSkierowaniaResponse>("zapisDokumentuSkierowania", r);
}

std::unique_ptr<ObslugaSkierowaniaWS> GetObslugaSkierowaniaWS(const std::string& adres, SoapClient& transport,
                                                              const UstawieniaUslugP1& ustawienia)
{
    transport.SetUrl(AdresUslugiP1(adres, ustawienia, kSciezkaObslugiSkierowania));
    UstawKlientaP1(transport);
    return std::make_unique<ObslugaSkierowaniaWS>(transport,
                                                  PrzestrzenieUslugi(Usluga::ESkierowanie, ustawienia.BazaPrzestrzeni));
}

} // namespace qel::p1::eskierowanie
