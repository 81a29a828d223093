#include "PobieranieDicom.h"

#include "OdbiorDicom.h"
#include "QelContentKinds.h"
#include "QelErrors.h"
#include "StrukturaDicom.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcuid.h>
#include <dcmtk/dcmnet/scu.h>

#include <filesystem>
#include <memory>
#include <mutex>

namespace qel {

namespace {

constexpr int kCzasSieci = 30;

const char* const kNiePobrano = "Brak danych na serwerze";

OFList<OFString> SkladnieTransferu()
{
    OFList<OFString> lista;
    lista.push_back(UID_LittleEndianExplicitTransferSyntax);
    lista.push_back(UID_LittleEndianImplicitTransferSyntax);
    lista.push_back(UID_BigEndianExplicitTransferSyntax);
    return lista;
}

void Przygotuj(DcmSCU& scu, const std::string& host, int port, const std::string& wywolujacy,
               const std::string& wywolywany)
{
    PrzygotujBibliotekeDicom();
    scu.setAETitle(wywolujacy.c_str());
    scu.setPeerHostName(host.c_str());
    scu.setPeerPort(static_cast<Uint16>(port));
    scu.setPeerAETitle(wywolywany.c_str());
    scu.setACSETimeout(kCzasSieci);
    scu.setDIMSETimeout(kCzasSieci);
    scu.setConnectionTimeout(kCzasSieci);
}

void Polacz(DcmSCU& scu)
{
    OFCondition c = scu.initNetwork();
    if (c.good())
        c = scu.negotiateAssociation();
    if (c.bad())
        throw Error(std::string("Błąd połączenia DICOM : ") + c.text());
}

// The patient's images of the day, every UID left to the device.
DcmDataset Zapytanie(const std::string& idPacjenta, const std::string& dzien)
{
    DcmDataset zapytanie;
    zapytanie.putAndInsertString(DCM_QueryRetrieveLevel, "IMAGE");
    zapytanie.putAndInsertString(DCM_PatientID, idPacjenta.c_str());
    zapytanie.putAndInsertString(DCM_StudyInstanceUID, "");
    zapytanie.putAndInsertString(DCM_SeriesInstanceUID, "");
    zapytanie.putAndInsertString(DCM_SOPInstanceUID, "");
    zapytanie.putAndInsertString(DCM_StudyDate, (dzien + "-" + dzien).c_str());
    return zapytanie;
}

struct Obraz {
    std::string Study, Series, Instance;
};

std::string TekstTagu(DcmDataset& d, const DcmTagKey& tag)
{
    OFString v;
    d.findAndGetOFString(tag, v);
    return v.c_str();
}

// The images the device lists for the query. A device may match the study
// date only at the study level; an image it lists with another date is not
// of that day and is left out.
std::vector<Obraz> ZnajdzObrazy(DcmSCU& scu, DcmDataset& zapytanie, const std::string& dzien)
{
    const T_ASC_PresentationContextID id = scu.findPresentationContextID(UID_FINDPatientRootQueryRetrieveInformationModel, "");
    if (id == 0)
        throw Error("Urządzenie DICOM nie przyjmuje zapytań o obrazy pacjenta");
    OFList<QRResponse*> odpowiedzi;
    OFCondition c = scu.sendFINDRequest(id, &zapytanie, &odpowiedzi);
    std::vector<Obraz> obrazy;
    for (QRResponse* r : odpowiedzi) {
        if (r && r->m_dataset && r->m_status == STATUS_Pending) {
            Obraz o{TekstTagu(*r->m_dataset, DCM_StudyInstanceUID), TekstTagu(*r->m_dataset, DCM_SeriesInstanceUID),
                    TekstTagu(*r->m_dataset, DCM_SOPInstanceUID)};
            const std::string data = TekstTagu(*r->m_dataset, DCM_StudyDate);
            if (!o.Instance.empty() && (data.empty() || data == dzien))
                obrazy.push_back(std::move(o));
        }
        delete r;
    }
    if (c.bad())
        throw Error(std::string("Błąd zapytania DICOM : ") + c.text());
    return obrazy;
}

// One image by its unique keys at image level.
DcmDataset Klucze(const std::string& idPacjenta, const Obraz& o)
{
    DcmDataset d;
    d.putAndInsertString(DCM_QueryRetrieveLevel, "IMAGE");
    d.putAndInsertString(DCM_PatientID, idPacjenta.c_str());
    d.putAndInsertString(DCM_StudyInstanceUID, o.Study.c_str());
    d.putAndInsertString(DCM_SeriesInstanceUID, o.Series.c_str());
    d.putAndInsertString(DCM_SOPInstanceUID, o.Instance.c_str());
    return d;
}

int LiczbaWyslanych(OFList<RetrieveResponse*>& odpowiedzi)
{
    int wynik = 0;
    for (RetrieveResponse* r : odpowiedzi)
        if (r)
            wynik = r->m_numberOfCompletedSubops;
    return wynik;
}

void Zwolnij(OFList<RetrieveResponse*>& odpowiedzi)
{
    for (RetrieveResponse* r : odpowiedzi)
        delete r;
    odpowiedzi.clear();
}

// C-GET: the images arrive on the same association, received as bytes and
// checked before the toolkit reads them (as the listener does).
class PobieranieGet : public DcmSCU {
public:
    PobieranieGet(std::function<std::string()> nowyPlik, std::uint64_t limit)
        : nowyPlik_(std::move(nowyPlik)), limit_(limit)
    {
        setStorageMode(DCMSCU_STORAGE_BIT_PRESERVING);
    }
    std::vector<std::string> Pliki;

    OFCondition handleSTORERequestFile(T_ASC_PresentationContextID* presID, const OFString&,
                                       T_DIMSE_C_StoreRQ* request) override
    {
        // The toolkit writes the bytes as they come, behind a meta header.
        UsuwanyPlikRoboczy odebrany(nowyPlik_());
        OFCondition c = DcmSCU::handleSTORERequestFile(presID, odebrany.Plik().c_str(), request);
        if (c.bad())
            return c;
        const std::string plik = nowyPlik_();
        const PrzyjecieObiektu wynik = ZapiszOdebranyObiekt(odebrany.Plik(), "", limit_, plik);
        if (!wynik.Przyjety) {
            // The toolkit answers "cannot understand" and ends this C-GET;
            // the association is given up after it.
            Odrzucenie = wynik.Powod;
            return makeOFCondition(OFM_dcmnet, 0xC0DE, OF_error, wynik.Powod.c_str());
        }
        Pliki.push_back(plik);
        return EC_Normal;
    }
    std::string Odrzucenie;   // why an image was refused

private:
    std::function<std::string()> nowyPlik_;
    std::uint64_t limit_;
};

WynikPobrania PrzezGet(const UrzadzenieDicom& u, const std::string& idPacjenta, const std::string& dzien,
                       const std::function<std::string()>& nowyPlik)
{
    PobieranieGet scu(nowyPlik, u.MaxRozmiar);
    Przygotuj(scu, u.RemoteHost, u.RemotePort, u.LocalAE, u.RemoteAE);
    const OFList<OFString> skladnie = SkladnieTransferu();
    scu.addPresentationContext(UID_FINDPatientRootQueryRetrieveInformationModel, skladnie);
    scu.addPresentationContext(UID_GETPatientRootQueryRetrieveInformationModel, skladnie);
    // The images come back as stores to us: every common storage class.
    for (int i = 0; i < numberOfDcmShortSCUStorageSOPClassUIDs; ++i)
        scu.addPresentationContext(dcmShortSCUStorageSOPClassUIDs[i], skladnie, ASC_SC_ROLE_SCP);
    Polacz(scu);
    WynikPobrania wynik;
    OFCondition c = EC_Normal;
    try {
        DcmDataset zapytanie = Zapytanie(idPacjenta, dzien);
        const std::vector<Obraz> obrazy = ZnajdzObrazy(scu, zapytanie, dzien);
        const T_ASC_PresentationContextID id =
            scu.findPresentationContextID(UID_GETPatientRootQueryRetrieveInformationModel, "");
        if (!obrazy.empty() && id == 0)
            throw Error("Urządzenie DICOM nie wydaje obrazów przez C-GET");
        for (const Obraz& o : obrazy) {
            DcmDataset klucze = Klucze(idPacjenta, o);
            OFList<RetrieveResponse*> odpowiedzi;
            c = scu.sendCGETRequest(id, &klucze, &odpowiedzi);
            wynik.LiczbaZgloszona += LiczbaWyslanych(odpowiedzi);
            Zwolnij(odpowiedzi);
            if (c.bad() || !scu.Odrzucenie.empty())
                break;
        }
    } catch (...) {
        scu.releaseAssociation();
        throw;
    }
    // After a refused image the device's last answer is still on its way.
    if (scu.Odrzucenie.empty())
        scu.releaseAssociation();
    else
        scu.abortAssociation();
    wynik.Pliki = std::move(scu.Pliki);
    if (wynik.Pliki.empty() && !scu.Odrzucenie.empty())
        throw Error("Odrzucono obiekt DICOM : " + scu.Odrzucenie);
    if (c.bad() && wynik.Pliki.empty())
        throw Error(std::string("Błąd pobierania DICOM : ") + c.text());
    return wynik;
}

WynikPobrania PrzezMove(const UrzadzenieDicom& u, const std::string& idPacjenta, const std::string& dzien,
                        const std::function<std::string()>& nowyPlik)
{
    // The device opens its own association to DESTINATION on LOCALPORT.
    std::mutex blokada;
    WynikPobrania wynik;
    NasluchDicom odbior;
    UstawieniaNasluchu ustawienia;
    ustawienia.Port = u.LocalPort;
    ustawienia.HostUrzadzenia = u.RemoteHost;
    ustawienia.TytulWywolywany = u.Destination;
    ustawienia.MaxRozmiar = u.MaxRozmiar;
    ustawienia.Worklista = false;
    ustawienia.NowyPlik = nowyPlik;
    odbior.Start(ustawienia, [&](const ZdarzenieNasluchu& z) {
        if (z.rodzaj == ZdarzenieNasluchu::Rodzaj::Obraz) {
            std::lock_guard<std::mutex> l(blokada);
            wynik.Pliki.push_back(z.Tekst);
        }
    });
    DcmSCU scu;
    Przygotuj(scu, u.RemoteHost, u.RemotePort, u.LocalAE, u.RemoteAE);
    scu.addPresentationContext(UID_FINDPatientRootQueryRetrieveInformationModel, SkladnieTransferu());
    scu.addPresentationContext(UID_MOVEPatientRootQueryRetrieveInformationModel, SkladnieTransferu());
    Polacz(scu);
    int zgloszone = 0;
    OFCondition c = EC_Normal;
    try {
        DcmDataset zapytanie = Zapytanie(idPacjenta, dzien);
        const std::vector<Obraz> obrazy = ZnajdzObrazy(scu, zapytanie, dzien);
        const T_ASC_PresentationContextID id =
            scu.findPresentationContextID(UID_MOVEPatientRootQueryRetrieveInformationModel, "");
        if (!obrazy.empty() && id == 0)
            throw Error("Urządzenie DICOM nie przesyła obrazów przez C-MOVE");
        for (const Obraz& o : obrazy) {
            DcmDataset klucze = Klucze(idPacjenta, o);
            OFList<RetrieveResponse*> odpowiedzi;
            c = scu.sendMOVERequest(id, u.Destination.c_str(), &klucze, &odpowiedzi);
            zgloszone += LiczbaWyslanych(odpowiedzi);
            Zwolnij(odpowiedzi);
            if (c.bad())
                break;
        }
    } catch (...) {
        scu.releaseAssociation();
        odbior.Stop();
        throw;
    }
    scu.releaseAssociation();
    odbior.Stop();
    std::lock_guard<std::mutex> l(blokada);
    wynik.LiczbaZgloszona = zgloszone;
    if (c.bad() && wynik.Pliki.empty())
        throw Error(std::string("Błąd pobierania DICOM : ") + c.text());
    return wynik;
}

} // namespace

WynikPobrania PobierzObrazy(const UrzadzenieDicom& urzadzenie, const std::string& idPacjenta,
                            const std::string& dzien, const std::function<std::string()>& nowyPlik)
{
    WynikPobrania wynik = urzadzenie.RetrieveMethod == 2 ? PrzezMove(urzadzenie, idPacjenta, dzien, nowyPlik)
                                                         : PrzezGet(urzadzenie, idPacjenta, dzien, nowyPlik);
    if (wynik.Pliki.empty())
        throw Error(kNiePobrano);
    return wynik;
}

bool JestZakodowanymPdf(const std::string& plik)
{
    PrzygotujBibliotekeDicom();
    if (!SprawdzStruktureDicom(plik).empty())
        return false;
    DcmFileFormat format;
    if (format.loadFileUntilTag(plik.c_str(), EXS_Unknown, EGL_noChange, 4096, ERM_fileOnly, DCM_SOPInstanceUID).bad())
        return false;
    OFString klasa;
    format.getDataset()->findAndGetOFString(DCM_SOPClassUID, klasa);
    return klasa == UID_EncapsulatedPDFStorage;
}

WynikWyslania WyslijPlikDicom(const std::string& plik, const std::string& host, int port,
                              const std::string& tytulWywolujacy, const std::string& tytulWywolywany)
{
    PrzygotujBibliotekeDicom();
    const std::string struktura = SprawdzStruktureDicom(plik);
    if (!struktura.empty())
        throw Error("Nieczytelny plik DICOM " + plik + " : " + struktura);
    DcmFileFormat format;
    OFCondition c = format.loadFile(plik.c_str(), EXS_Unknown, EGL_noChange, DCM_MaxReadLength, ERM_fileOnly);
    if (c.bad())
        throw Error("Nieczytelny plik DICOM " + plik + " : " + c.text());
    OFString klasa;
    format.getDataset()->findAndGetOFString(DCM_SOPClassUID, klasa);
    if (klasa.empty())
        throw Error("Plik DICOM bez klasy SOP : " + plik);
    DcmSCU scu;
    Przygotuj(scu, host, port, tytulWywolujacy, tytulWywolywany);
    OFList<OFString> skladnie;
    const E_TransferSyntax wlasna = format.getDataset()->getOriginalXfer();
    if (wlasna != EXS_Unknown)
        skladnie.push_back(DcmXfer(wlasna).getXferID());
    for (const OFString& s : SkladnieTransferu())
        if (wlasna == EXS_Unknown || s != DcmXfer(wlasna).getXferID())
            skladnie.push_back(s);
    scu.addPresentationContext(klasa, skladnie);
    Polacz(scu);
    const T_ASC_PresentationContextID id = scu.findAnyPresentationContextID(klasa, "");
    if (id == 0) {
        scu.releaseAssociation();
        throw Error("Węzeł DICOM nie przyjmuje obiektów klasy " + std::string(klasa.c_str()));
    }
    WynikWyslania wynik;
    Uint16 status = 0;
    c = scu.sendSTORERequest(id, "", format.getDataset(), status);
    scu.releaseAssociation();
    if (c.bad())
        throw Error(std::string("Błąd wysyłania DICOM : ") + c.text());
    wynik.Status = status;
    return wynik;
}

} // namespace qel
