/*
 * Works out which firm fields the administrator's form shows, lists the chambers, and sets or
 * clears a firm's P1 certificates. The first two functions depend on their arguments or on
 * constant data alone. The certificate functions change the current record through TdmFirmy and
 * leave posting to the caller. Both certificate kinds share one password, P1_HASLO, so loading
 * either may set it.
 */
#include "dFirmyAdministratora.h"

#include "QelFieldValues.h"
#include "QelPasswordHash.h"
#include "QelText.h"
#include "dCertyfikatySystemu.h"
#include "dFirmy.h"

namespace qel {

WidocznoscFirmy WidocznoscPolFirmy(const std::string& grupa, const std::string& typSwd, bool wlasciciel,
                                   bool prowadziJednostki)
{
    WidocznoscFirmy w;
    w.KodUrzedu = Trim(grupa) == "U";
    w.IzbaLekarska = Trim(typSwd) == "PR";
    w.EtykietaKsiegi = w.IzbaLekarska ? "Nr rejestr. praktyki lekarskiej w Izbie Lekarskiej"
                                      : "Nr rejestr. podmiotów wyk.działalność leczniczą (cz. I kodu MZ)";
    w.DaneP1 = wlasciciel || prowadziJednostki;
    w.Certyfikaty = prowadziJednostki;
    return w;
}

const std::vector<std::string>& IzbyLekarskie()
{
    static const std::vector<std::string> izby = [] {
        // The numbers are written out because they skip 71 and 73, so a chamber's number can't be
        // counted from its position.
        const std::pair<int, const char*> kIzby[] = {
            {50, "Izba Lekarska w Białymstoku"},      {51, "Izba Lekarska w Bielsku-Białej"},
            {52, "Izba Lekarska w Bydgoszczy"},       {53, "Izba Lekarska w Gdańsku"},
            {54, "Izba Lekarska w Gorzowie Wielkopolskim"}, {55, "Izba Lekarska w Katowicach"},
            {56, "Izba Lekarska w Kielcach"},         {57, "Izba Lekarska w Krakowie"},
            {58, "Izba Lekarska w Lublinie"},         {59, "Izba Lekarska w Łodzi"},
            {60, "Izba Lekarska w Olsztynie"},        {61, "Izba Lekarska w Opolu"},
            {62, "Izba Lekarska w Płocku"},           {63, "Izba Lekarska w Poznaniu"},
            {64, "Izba Lekarska w Rzeszowie"},        {65, "Izba Lekarska w Szczecinie"},
            {66, "Izba Lekarska w Tarnowie"},         {67, "Izba Lekarska w Toruniu"},
            {68, "Izba Lekarska w Warszawie"},        {69, "Izba Lekarska we Wrocławiu"},
            {70, "Izba Lekarska w Zielonej Górze"},   {72, "Wojskowa Izba Lekarska"},
            {74, "Izba Lekarska w Koszalinie"},       {75, "Izba Lekarska w Częstochowie"},
        };
        std::vector<std::string> out;
        // Number 50 gives "2.16.840.1.113883.3.4424.2.4.50=Izba Lekarska w Białymstoku".
        for (const auto& [numer, nazwa] : kIzby)
            out.push_back("2.16.840.1.113883.3.4424.2.4." + std::to_string(numer) + "=" + nazwa);
        return out;
    }();
    return izby;
}

void WczytajCertyfikatFirmy(TdmFirmy& dm, const std::string& plik, const std::string& zawartosc, bool tls,
                            const std::string& hasloDomyslne)
{
    // Read once up front: whether it was empty also decides below if a password has to be stored.
    const std::string haslo = dm.OdczytajSekret("P1_HASLO");
    // Refused (no password, a wrong one, a damaged file) before anything changes.
    CertyfikatP1 c = PrzygotujCertyfikatP1(plik, zawartosc, haslo, tls, hasloDomyslne);
    if (tls) {
        dm.ZapiszSekret("P1_CERT_TLS", c.pem);
        dm.Firmy.FieldByName("P1_TLS_NUMER").SetAsString(c.numer);
    } else {
        dm.ZapiszSekret("P1_CERT_P1", c.pem);
    }
    // A password already stored is never replaced; the default goes in only when the prepared
    // certificate brings none.
    if (haslo.empty())
        dm.ZapiszSekret("P1_HASLO", c.haslo.empty() ? hasloDomyslne : c.haslo);
    // Stays last, since the writes above still read both strings.
    WipeString(c.pem);
    WipeString(c.haslo);
}

void UsunCertyfikatFirmy(TdmFirmy& dm, bool tls)
{
    // P1_HASLO is left alone because the other certificate may depend on it.
    dm.ZapiszSekret(tls ? "P1_CERT_TLS" : "P1_CERT_P1", "");
    if (tls)
        dm.Firmy.FieldByName("P1_TLS_NUMER").Clear();
}

} // namespace qel
