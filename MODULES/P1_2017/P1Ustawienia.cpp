/*
 * Holds the diagnostic dump folder and loads the certificates for an exchange. A folder that fails
 * the usability check leaves the path empty, which turns writing off. Certificate setup fills a
 * local holder and swaps it into the caller's only after the checks have passed and the client has
 * its transport.
 */
#include "P1Ustawienia.h"

#include "P1Zrzuty.h"
#include "QelErrors.h"
#include "QelPasswordHash.h"
#include "dXMLSecure.h"
#include "QelText.h"

namespace qel::p1 {

ZrzutyP1::ZrzutyP1(const std::string& katalog)
{
    std::string k = Trim(katalog);
    while (k.size() > 1 && (k.back() == '/' || k.back() == '\\'))
        k.pop_back();
    if (KatalogZrzutowUzywalny(k))
        katalog_ = k + "/";
}

ZrzutyP1 ZrzutyP1::ZIni(const TQelParamList& ini) { return ZrzutyP1(KatalogZrzutowP1(ini)); }

void ZrzutyP1::Zapisz(const std::string& nazwa, const std::string& tekst) const
{
    if (!Wlaczone())
        return;
    if (!ZapiszZrzutP1(katalog_, nazwa, tekst))
        throw Error("Nie można zapisać pliku diagnostycznego P1 : " + katalog_ + nazwa);
}

KluczWssP1::~KluczWssP1()
{
    WipeString(cert);
    WipeString(haslo);
}

void PodlaczCertyfikatyP1(const P1Context& context, const SecretKey& klucz, const UstawieniaMagazynu& magazyn,
                          const HttpOptions& http, SoapClient& klient, KluczWssP1& wss)
{
    const CertyfikatyP1 c = OdczytajCertyfikatyP1(context.SessionOrCurrent(), context.OrgUnitOwner);
    // An exception before the swaps leaves `wss` unchanged, and the destructor wipes what `nowy`
    // already holds.
    KluczWssP1 nowy;
    nowy.cert = CertyfikatWssP1(c, klucz);
    nowy.haslo = HasloP1(c, klucz);
    if (Trim(nowy.cert).empty() || nowy.haslo.empty())
        throw Error(kBrakCertyfikatuWssP1);
    if (Trim(c.numerTls).empty())
        throw Error(kBrakNumeruTlsP1);
    nowy.waznosc = DataWaznosciCert(nowy.cert, nowy.haslo);
    HttpOptions o = http;
    o.ClientCertificate = ZrodloCertyfikatuTlsP1(UstawieniaTls(c, klucz, magazyn));
    klient.SetTransport(std::make_shared<CurlHttpTransport>(o));
    // Swapping hands the caller's previous secrets to `nowy`, so they are wiped on return.
    std::swap(wss.cert, nowy.cert);
    std::swap(wss.haslo, nowy.haslo);
    wss.waznosc = nowy.waznosc;
}

} // namespace qel::p1
