/*
 * Runs a DICOM listener on a background thread for one configured device: it takes one association
 * after another, answers echo and worklist queries, and stores received objects as files. Incoming
 * data sets go as raw bytes through a size-limited stream into a work file, are checked for
 * structure, and only then reach the toolkit's parser. Start opens the port on the caller's thread
 * and hands a shared state object to the listener thread; Stop sets the atomic flag in it and
 * joins. Results leave through the event callback, which runs on the listener thread, so a handler
 * must not call Start or Stop.
 */
#include "OdbiorDicom.h"

#include "QelErrors.h"
#include "QelContentKinds.h"
#include "QelText.h"
#include "StrukturaDicom.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcostrma.h>
#include <dcmtk/dcmdata/dcuid.h>
#include <dcmtk/dcmdata/dcxfer.h>
#include <dcmtk/dcmnet/assoc.h>
#include <dcmtk/dcmnet/dimse.h>
#include <dcmtk/dcmnet/diutil.h>
#include <dcmtk/dcmnet/dul.h>
#include <dcmtk/oflog/oflog.h>

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <vector>

namespace qel {

namespace {

constexpr int kCzasSieci = 30;   // seconds a peer may stay silent inside an exchange
constexpr std::uint64_t kMaxZapytanie = 1024 * 1024;   // a worklist query is a few hundred bytes

// Writes a received data set to a file until the limit; beyond it the bytes
// are only counted, so an oversized object never fills the disk.
class LicznikZapisu : public DcmConsumer {
public:
    // Does not throw when the file cannot be opened: the failure is kept in blad_, and the caller
    // finds it after the transfer.
    LicznikZapisu(const std::string& plik, std::uint64_t limit) : limit_(limit)
    {
        plik_ = std::fopen(plik.c_str(), "wb");
        blad_ = plik_ == nullptr;
    }
    // The object owns the open file handle, so a copy would close it a second time.
    LicznikZapisu(const LicznikZapisu&) = delete;
    LicznikZapisu& operator=(const LicznikZapisu&) = delete;
    ~LicznikZapisu() override
    {
        if (plik_)
            std::fclose(plik_);
    }
    // Reports health even after a failed write or a passed limit. The toolkit then reads the data
    // set to its end, the association stays in step, and the sender can be given a proper refusal
    // instead of a broken connection.
    OFBool good() const override { return OFTrue; }
    OFCondition status() const override { return EC_Normal; }
    OFBool isFlushed() const override { return OFTrue; }
    // A constant figure: the free space claimed does not shrink with what has been written, as the
    // real limit is kept in write().
    offile_off_t avail() const override { return 0x7fffffff; }
    offile_off_t write(const void* buf, offile_off_t buflen) override
    {
        const auto n = static_cast<std::uint64_t>(buflen);
        // The total includes dropped bytes. With a limit of 100 and two blocks of 60, the first is
        // written (60), the second brings the total to 120 and is dropped whole, so the file ends
        // at 60 bytes. A total of exactly 100 still passes.
        razem_ += n;
        if (!przekroczony_ && razem_ > limit_) {
            przekroczony_ = true;
            Zamknij();
        }
        // A short write only marks the error; later blocks are still taken, and the caller judges
        // the result once the whole data set is in.
        if (!przekroczony_ && plik_ && std::fwrite(buf, 1, n, plik_) != n)
            blad_ = true;
        // Claims the full length for dropped bytes too, since a smaller number would tell the
        // toolkit that the stream is stuck.
        return buflen;
    }
    void flush() override
    {
        if (plik_)
            std::fflush(plik_);
    }
    // Call this before asking Blad(): buffered bytes may reach the disk only in fclose, so a full
    // disk can first show here. A second call does nothing, and writes after it are counted but
    // not stored.
    void Zamknij()
    {
        if (plik_) {
            if (std::fclose(plik_) != 0)
                blad_ = true;
            plik_ = nullptr;
        }
    }
    bool Przekroczony() const { return przekroczony_; }
    bool Blad() const { return blad_; }

private:
    std::FILE* plik_ = nullptr;
    std::uint64_t limit_;
    std::uint64_t razem_ = 0;
    bool przekroczony_ = false;
    bool blad_ = false;
};

// Holds the counter in a base class so that it exists before DcmOutputStream, whose constructor
// needs a pointer to it. A plain member of StrumienZLimitem would be built only after that base.
struct NosnikLicznika {
    NosnikLicznika(const std::string& plik, std::uint64_t limit) : licznik(plik, limit) {}
    LicznikZapisu licznik;
};

// Bases are built in the order listed here and destroyed in reverse, so NosnikLicznika must stay
// first: the counter then outlives the stream that writes into it.
class StrumienZLimitem : private NosnikLicznika, public DcmOutputStream {
public:
    StrumienZLimitem(const std::string& plik, std::uint64_t limit)
        : NosnikLicznika(plik, limit), DcmOutputStream(&licznik) {}
    LicznikZapisu& Licznik() { return licznik; }
};

// Errors are swallowed on purpose of the error_code overload; a file that does not exist is no
// error either.
void Usun(const std::string& plik)
{
    std::error_code ec;
    std::filesystem::remove(plik, ec);
}

// Resolves a host name to its IPv4 and IPv6 addresses in text form. A failed look-up gives an
// empty set, which leaves the caller of this function only its direct text comparison.
std::set<std::string> AdresyHosta(const std::string& host)
{
    std::set<std::string> adresy;
    addrinfo wskazowki{};
    wskazowki.ai_family = AF_UNSPEC;
    wskazowki.ai_socktype = SOCK_STREAM;
    addrinfo* lista = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &wskazowki, &lista) != 0)
        return adresy;
    for (addrinfo* a = lista; a; a = a->ai_next) {
        char tekst[INET6_ADDRSTRLEN] = {};
        // The two address families keep the address at different places in their structures, so
        // the pointer for inet_ntop has to be chosen by family.
        const void* adres = a->ai_family == AF_INET
                                ? static_cast<const void*>(&reinterpret_cast<sockaddr_in*>(a->ai_addr)->sin_addr)
                                : static_cast<const void*>(&reinterpret_cast<sockaddr_in6*>(a->ai_addr)->sin6_addr);
        if (inet_ntop(a->ai_family, adres, tekst, sizeof tekst))
            adresy.insert(tekst);
    }
    freeaddrinfo(lista);
    return adresy;
}

// Compares the text first, so a device configured by its numeric address needs no look-up.
// Otherwise the name is resolved anew at each call, and a changed name entry takes effect with the
// next association.
bool TenSamHost(const std::string& wzywajacy, const std::string& host)
{
    if (UpperCase(Trim(wzywajacy)) == UpperCase(Trim(host)))
        return true;
    const auto dozwolone = AdresyHosta(host);
    if (dozwolone.count(wzywajacy))
        return true;
    // An IPv4 caller may be reported in its IPv6-mapped form.
    const std::string mapowany = "::ffff:";
    // The prefix is stripped, seven characters, and the rest is looked up among the resolved IPv4
    // addresses.
    return wzywajacy.rfind(mapowany, 0) == 0 && dozwolone.count(wzywajacy.substr(mapowany.size()));
}

// The order is the order of preference: of the syntaxes a caller offers for a context, the first
// one found in this list is accepted. Explicit little endian therefore wins whenever it is
// offered.
const char* const kSkladnie[] = {
    UID_LittleEndianExplicitTransferSyntax, UID_LittleEndianImplicitTransferSyntax,
    UID_BigEndianExplicitTransferSyntax, UID_DeflatedExplicitVRLittleEndianTransferSyntax,
    UID_JPEGProcess1TransferSyntax, UID_JPEGProcess2_4TransferSyntax, UID_JPEGProcess14SV1TransferSyntax,
    UID_JPEGProcess14TransferSyntax, UID_JPEGLSLosslessTransferSyntax, UID_JPEGLSLossyTransferSyntax,
    UID_JPEG2000LosslessOnlyTransferSyntax, UID_JPEG2000TransferSyntax, UID_RLELosslessTransferSyntax,
    UID_MPEG2MainProfileAtMainLevelTransferSyntax, UID_MPEG4HighProfileLevel4_1TransferSyntax,
};

} // namespace

void PrzygotujBibliotekeDicom()
{
    // A function-local static runs its initialiser once per process, also when two threads arrive
    // together, so both Start and ZapiszOdebranyObiekt may call this freely.
    static const bool raz = [] {
        // The toolkit's own console messages are of no use to the user; our
        // program log gets what matters.
        OFLog::configure(OFLogger::ERROR_LOG_LEVEL);
        // Callers are compared by address, not by a reverse look-up.
        dcmDisableGethostbyaddr.set(OFTrue);
        // Without it every exchange waits for the delayed acknowledgement
        // (ten times slower on loopback); the toolkit reads it per socket.
        setenv("TCP_NODELAY", "1", 0);
        return true;
    }();
    (void)raz;
}

std::string KomunikatNasluchu(int port, const std::string& powod)
{
    return "Nie można nasłuchiwać na porcie " + std::to_string(port) + " : " + powod;
}

PrzyjecieObiektu ZapiszOdebranyObiekt(const std::string& plikSurowy, const std::string& transferSyntax,
                                      std::uint64_t maxRozmiar, const std::string& plikDocelowy)
{
    // Needed here as well, because this function can be used without a listener having been
    // started.
    PrzygotujBibliotekeDicom();
    PrzyjecieObiektu wynik;
    // Every refusal goes through here and removes the target, which also clears a file left half
    // written by a failed save. A file that was at plikDocelowy before the call is lost too. The
    // raw file is left to the caller.
    auto odmowa = [&](std::uint16_t status, std::string powod) {
        Usun(plikDocelowy);
        wynik.Przyjety = false;
        wynik.Status = status;
        wynik.Powod = std::move(powod);
        return wynik;
    };
    std::error_code ec;
    const auto rozmiar = std::filesystem::file_size(plikSurowy, ec);
    // The error code is tested first, as the size means nothing when the file could not be read.
    if (ec || rozmiar == 0)
        return odmowa(STATUS_STORE_Error_CannotUnderstand, "pusty obiekt");
    if (rozmiar > maxRozmiar)
        return odmowa(STATUS_STORE_Refused_OutOfResources, "obiekt większy niż dopuszczalny");
    // An empty transferSyntax says that the raw file is a complete DICOM file with its own header;
    // otherwise it holds a bare data set as it came over the network, whose encoding only the
    // association knew.
    const bool plikDicom = transferSyntax.empty();
    // For a complete file this syntax only gets past the test below; the real one is read from the
    // file's header while loading.
    const DcmXfer skladnia(plikDicom ? UID_LittleEndianExplicitTransferSyntax : transferSyntax.c_str());
    if (skladnia.getXfer() == EXS_Unknown)
        return odmowa(STATUS_STORE_Error_CannotUnderstand, "nieznana składnia transferu " + transferSyntax);
    // Before the toolkit's reader, which an object nested deep enough kills.
    const std::string struktura =
        plikDicom ? SprawdzStruktureDicom(plikSurowy) : SprawdzStruktureZbioru(plikSurowy, transferSyntax);
    if (!struktura.empty())
        return odmowa(STATUS_STORE_Error_CannotUnderstand, struktura);
    DcmFileFormat plik;
    // ERM_fileOnly insists on the file header, ERM_dataset reads bare bytes in the given syntax.
    // Values longer than DCM_MaxReadLength are not loaded yet but fetched from the raw file later,
    // so that file must stay in place until saveFile is done.
    OFCondition c = plikDicom ? plik.loadFile(plikSurowy.c_str(), EXS_Unknown, EGL_noChange, DCM_MaxReadLength, ERM_fileOnly)
                              : plik.loadFile(plikSurowy.c_str(), skladnia.getXfer(), EGL_noChange, DCM_MaxReadLength,
                                              ERM_dataset);
    if (c.bad())
        return odmowa(STATUS_STORE_Error_CannotUnderstand, std::string("nieczytelny obiekt : ") + c.text());
    DcmDataset* dane = plik.getDataset();
    OFString klasa, instancja;
    // The results of both calls can be ignored: a missing tag leaves its string empty, and the
    // test below covers missing and empty alike.
    dane->findAndGetOFString(DCM_SOPClassUID, klasa);
    dane->findAndGetOFString(DCM_SOPInstanceUID, instancja);
    if (klasa.empty() || instancja.empty())
        return odmowa(STATUS_STORE_Error_CannotUnderstand, "obiekt bez identyfikatora SOP");
    // Saved in the encoding in which it came, so compressed images are not recoded. Explicit
    // little endian steps in only for a file whose own syntax stayed unknown.
    const E_TransferSyntax zapis = plikDicom && dane->getOriginalXfer() != EXS_Unknown ? dane->getOriginalXfer()
                                                                                      : skladnia.getXfer();
    c = plik.saveFile(plikDocelowy.c_str(), zapis, EET_ExplicitLength);
    if (c.bad())
        return odmowa(STATUS_STORE_Refused_OutOfResources, std::string("zapis pliku : ") + c.text());
    wynik.Przyjety = true;
    wynik.Status = STATUS_Success;
    return wynik;
}

// ---------------------------------------------------------------------------

struct NasluchDicom::Stan {
    UstawieniaNasluchu ustawienia;
    Zdarzenia zdarzenia;
    // Opened by Start and dropped by the listener thread when its loop ends, or by Start itself
    // when opening fails.
    T_ASC_Network* siec = nullptr;
    // Atomic because Stop sets it from another thread; koniec and statusKonca are touched by the
    // listener thread alone and need no protection.
    std::atomic<bool> stop{false};
    bool koniec = false;        // ends after the current association
    std::string statusKonca;

    // The handler runs in the middle of the exchange, so a slow one holds up the device; an empty
    // callback is allowed.
    void Powiedz(ZdarzenieNasluchu::Rodzaj rodzaj, std::string tekst)
    {
        if (zdarzenia)
            zdarzenia({rodzaj, std::move(tekst)});
    }
    // Only marks the end. The current association is served until it closes, then Petla leaves its
    // loop and reports the status; a second call replaces the text of the first.
    void Zakoncz(std::string status)
    {
        koniec = true;
        statusKonca = std::move(status);
    }

    void Obsluz(T_ASC_Association* assoc);
    bool Przyjmij(T_ASC_Association* assoc);
    std::unique_ptr<DcmDataset> OdbierzZapytanie(T_ASC_Association* assoc, T_ASC_PresentationContextID presID,
                                                 bool& odebrane, std::string& powod);
    void Zapytanie(T_ASC_Association* assoc, T_ASC_PresentationContextID presID, T_DIMSE_C_FindRQ& rq);
    void Zapis(T_ASC_Association* assoc, T_ASC_PresentationContextID presID, T_DIMSE_C_StoreRQ& rq);
    void Petla();
};

// Decides whether an association is served; true means it was acknowledged with at least one
// accepted context. After false the caller does nothing more with it, and Petla cleans up.
bool NasluchDicom::Stan::Przyjmij(T_ASC_Association* assoc)
{
    const std::string wzywajacy = assoc->params->DULparams.callingPresentationAddress;
    // Application titles travel padded with spaces, so they are trimmed before the comparison,
    // which is case-sensitive.
    const std::string tytul = Trim(assoc->params->DULparams.calledAPTitle);
    const std::string nadawca = Trim(assoc->params->DULparams.callingAPTitle);
    if (!TenSamHost(wzywajacy, ustawienia.HostUrzadzenia) || tytul != ustawienia.TytulWywolywany) {
        // A wrong title is named as the reason even when the host is wrong too; a wrong host alone
        // gets no reason. Either way the listener goes on waiting for the next caller.
        T_ASC_RejectParameters odrzucenie = {ASC_RESULT_REJECTEDPERMANENT, ASC_SOURCE_SERVICEUSER,
                                             tytul != ustawienia.TytulWywolywany
                                                 ? ASC_REASON_SU_CALLEDAETITLENOTRECOGNIZED
                                                 : ASC_REASON_SU_NOREASON};
        ASC_rejectAssociation(assoc, &odrzucenie);
        Powiedz(ZdarzenieNasluchu::Rodzaj::Dziennik, "Odrzucono połączenie DICOM z " + wzywajacy + " (" + nadawca
                                                         + " -> " + tytul + ")");
        return false;
    }
    // Contexts of DICOM's own abstract syntaxes only; the rest get "abstract
    // syntax not supported".
    std::vector<std::string> skladnie;
    const int ile = ASC_countPresentationContexts(assoc->params);
    for (int i = 0; i < ile; ++i) {
        T_ASC_PresentationContext pc;
        // The 14 characters compared include the final dot, so a root that merely begins with the
        // same digits does not match.
        if (ASC_getPresentationContext(assoc->params, i, &pc).good()
            && std::strncmp(pc.abstractSyntax, "1.2.840.10008.", 14) == 0)
            skladnie.emplace_back(pc.abstractSyntax);
    }
    // The pointers refer into the strings of skladnie, so they are collected only after that
    // vector is complete; adding to it later could move the strings.
    std::vector<const char*> wskazniki;
    for (const auto& s : skladnie)
        wskazniki.push_back(s.c_str());
    std::vector<const char*> skladnieTransferu(std::begin(kSkladnie), std::end(kSkladnie));
    if (!wskazniki.empty())
        ASC_acceptContextsWithPreferredTransferSyntaxes(assoc->params, wskazniki.data(),
                                                        static_cast<int>(wskazniki.size()), skladnieTransferu.data(),
                                                        static_cast<int>(skladnieTransferu.size()));
    // Whatever the list above did not take is refused as not supported.
    for (int i = 0; i < ile; ++i) {
        T_ASC_PresentationContext pc;
        if (ASC_getPresentationContext(assoc->params, i, &pc).good() && pc.resultReason != ASC_P_ACCEPTANCE
            && std::strncmp(pc.abstractSyntax, "1.2.840.10008.", 14) != 0)
            ASC_refusePresentationContext(assoc->params, pc.presentationContextID, ASC_P_ABSTRACTSYNTAXNOTSUPPORTED);
    }
    if (ASC_acknowledgeAssociation(assoc).bad())
        return false;
    // Unlike a rejected host or title, an association without any usable context ends the whole
    // waiting with a status for the user.
    if (ASC_countAcceptedPresentationContexts(assoc->params) == 0) {
        Zakoncz("Otrzymano nierozpoznane pytanie");
        return false;
    }
    return true;
}

// Has three outcomes: odebrane false means the transfer failed and no answer is due; a null result
// with odebrane true means a refusal, explained in powod; otherwise the caller owns the returned
// query.
std::unique_ptr<DcmDataset> NasluchDicom::Stan::OdbierzZapytanie(T_ASC_Association* assoc,
                                                                T_ASC_PresentationContextID presID, bool& odebrane,
                                                                std::string& powod)
{
    // Received as bytes first, checked, then read: the toolkit's in-memory
    // receiver would parse whatever nesting the caller sends.
    T_ASC_PresentationContext pc;
    const std::string skladnia =
        ASC_findAcceptedPresentationContext(assoc->params, presID, &pc).good() ? pc.acceptedTransferSyntax : "";
    // Without a configured source of file names the general work-file function supplies one.
    UsuwanyPlikRoboczy surowy(ustawienia.NowyPlik ? ustawienia.NowyPlik() : NowyPlikRoboczy("D"));
    {
        StrumienZLimitem strumien(surowy.Plik(), kMaxZapytanie);
        // Passed in filled, so the data set must arrive on the same presentation context as its
        // command; another one counts as a failed transfer.
        T_ASC_PresentationContextID idDanych = presID;
        odebrane = DIMSE_receiveDataSetInFile(assoc, DIMSE_BLOCKING, kCzasSieci, &idDanych, &strumien, nullptr, nullptr)
                       .good();
        // Closed before the checks and before the file is read back, so that the last buffered
        // bytes are on disk and a late write error is known.
        strumien.Licznik().Zamknij();
        if (!odebrane)
            return nullptr;
        if (strumien.Licznik().Przekroczony() || strumien.Licznik().Blad()) {
            powod = "zapytanie większe niż dopuszczalne";
            return nullptr;
        }
    }
    powod = SprawdzStruktureZbioru(surowy.Plik(), skladnia);
    if (!powod.empty())
        return nullptr;
    DcmFileFormat plik;
    const DcmXfer x(skladnia.c_str());
    if (plik.loadFile(surowy.Plik().c_str(), x.getXfer(), EGL_noChange, DCM_MaxReadLength, ERM_dataset).bad()) {
        powod = "nieczytelne zapytanie";
        return nullptr;
    }
    // Detaches the data set from the local file object, which would otherwise delete it on return.
    return std::unique_ptr<DcmDataset>(plik.getAndRemoveDataset());
}

void NasluchDicom::Stan::Zapytanie(T_ASC_Association* assoc, T_ASC_PresentationContextID presID, T_DIMSE_C_FindRQ& rq)
{
    bool odebrane = false;
    std::string powod;
    // The query is read whole before its class is looked at, even if it will be refused: bytes
    // left unread would be taken for the next command.
    std::unique_ptr<DcmDataset> zapytanie = OdbierzZapytanie(assoc, presID, odebrane, powod);
    if (!odebrane)
        return;
    T_DIMSE_C_FindRSP rsp;
    // Zeroed first, as just some fields are filled; opts tells the toolkit which optional ones to
    // send.
    std::memset(&rsp, 0, sizeof rsp);
    rsp.MessageIDBeingRespondedTo = rq.MessageID;
    OFStandard::strlcpy(rsp.AffectedSOPClassUID, rq.AffectedSOPClassUID, sizeof rsp.AffectedSOPClassUID);
    rsp.opts = O_FIND_AFFECTEDSOPCLASSUID;
    if (!zapytanie) {
        // An unreadable query is only answered with a failure; the association and the waiting
        // both go on.
        rsp.DimseStatus = STATUS_FIND_Failed_UnableToProcess;
        rsp.DataSetType = DIMSE_DATASET_NULL;
        DIMSE_sendFindResponse(assoc, presID, &rq, &rsp, nullptr, nullptr);
        Powiedz(ZdarzenieNasluchu::Rodzaj::Dziennik, "Odrzucono zapytanie DICOM : " + powod);
        return;
    }
    const bool worklista = ustawienia.Worklista
                           && std::strcmp(rq.AffectedSOPClassUID, UID_FINDModalityWorklistInformationModel) == 0;
    if (!worklista) {
        rsp.DimseStatus = STATUS_FIND_Refused_SOPClassNotSupported;
        rsp.DataSetType = DIMSE_DATASET_NULL;
        DIMSE_sendFindResponse(assoc, presID, &rq, &rsp, nullptr, nullptr);
        // A query of another kind, or any query while the worklist is switched off, also ends the
        // waiting once this association closes.
        Zakoncz("Otrzymane pytanie nie dotyczy worklisty");
        return;
    }
    // The answer is a single data set: one pending response carries it, then a success response
    // without data closes the query. The same rsp is reused, so status and data set type must both
    // be changed between the two.
    std::unique_ptr<DcmDataset> odpowiedz = OdpowiedzWorklisty(*zapytanie, ustawienia.Dane);
    rsp.DimseStatus = STATUS_Pending;
    rsp.DataSetType = DIMSE_DATASET_PRESENT;
    if (DIMSE_sendFindResponse(assoc, presID, &rq, &rsp, odpowiedz.get(), nullptr).bad())
        return;
    rsp.DimseStatus = STATUS_Success;
    rsp.DataSetType = DIMSE_DATASET_NULL;
    if (DIMSE_sendFindResponse(assoc, presID, &rq, &rsp, nullptr, nullptr).bad())
        return;
    // Reported only when both responses went out, so a connection lost halfway is not shown as
    // fetched data.
    Powiedz(ZdarzenieNasluchu::Rodzaj::Odpowiedz, "Dane pacjenta i badania zostały pobrane");
}

namespace {

// The data set of a C-STORE received as bytes into a file of `nowyPlik` (at
// most `maxRozmiar`, beyond it only counted), then checked and written to
// another file of `nowyPlik`, named in `plik` when accepted. `odebrany` is
// false when the association failed before the data set was whole.
PrzyjecieObiektu OdbierzObiekt(T_ASC_Association* assoc, T_ASC_PresentationContextID presID, std::uint64_t maxRozmiar,
                               const std::function<std::string()>& nowyPlik, std::string& plik, bool& odebrany)
{
    T_ASC_PresentationContext pc;
    const std::string skladnia =
        ASC_findAcceptedPresentationContext(assoc->params, presID, &pc).good() ? pc.acceptedTransferSyntax : "";
    UsuwanyPlikRoboczy surowy(nowyPlik());
    PrzyjecieObiektu wynik;
    plik.clear();
    {
        StrumienZLimitem strumien(surowy.Plik(), maxRozmiar);
        T_ASC_PresentationContextID idDanych = presID;
        // A good result says only that the whole data set came through; whether it was also stored
        // is told by the counter below.
        odebrany = DIMSE_receiveDataSetInFile(assoc, DIMSE_BLOCKING, kCzasSieci, &idDanych, &strumien, nullptr, nullptr)
                       .good();
        strumien.Licznik().Zamknij();
        if (strumien.Licznik().Przekroczony())
            wynik = {false, STATUS_STORE_Refused_OutOfResources, "obiekt większy niż dopuszczalny"};
        else if (strumien.Licznik().Blad())
            wynik = {false, STATUS_STORE_Refused_OutOfResources, "zapis pliku roboczego"};
    }
    // A non-empty Powod is the sign of a refusal at this point, so the refusals set above must
    // carry a text.
    if (!odebrany || !wynik.Powod.empty())
        return wynik;
    plik = nowyPlik();
    wynik = ZapiszOdebranyObiekt(surowy.Plik(), skladnia, maxRozmiar, plik);
    // The refused file has already been removed, so its name must not reach the caller.
    if (!wynik.Przyjety)
        plik.clear();
    return wynik;
}

} // namespace

void NasluchDicom::Stan::Zapis(T_ASC_Association* assoc, T_ASC_PresentationContextID presID, T_DIMSE_C_StoreRQ& rq)
{
    std::string plik;
    bool odebrany = false;
    const PrzyjecieObiektu wynik = OdbierzObiekt(assoc, presID, ustawienia.MaxRozmiar, ustawienia.NowyPlik, plik, odebrany);
    // The association failed during the transfer, so there is nobody to answer.
    if (!odebrany)
        return;
    if (wynik.Przyjety)
        Powiedz(ZdarzenieNasluchu::Rodzaj::Obraz, plik);
    else
        Powiedz(ZdarzenieNasluchu::Rodzaj::Dziennik, "Odrzucono obiekt DICOM : " + wynik.Powod);
    T_DIMSE_C_StoreRSP rsp;
    std::memset(&rsp, 0, sizeof rsp);
    rsp.MessageIDBeingRespondedTo = rq.MessageID;
    OFStandard::strlcpy(rsp.AffectedSOPClassUID, rq.AffectedSOPClassUID, sizeof rsp.AffectedSOPClassUID);
    OFStandard::strlcpy(rsp.AffectedSOPInstanceUID, rq.AffectedSOPInstanceUID, sizeof rsp.AffectedSOPInstanceUID);
    rsp.opts = O_STORE_AFFECTEDSOPCLASSUID | O_STORE_AFFECTEDSOPINSTANCEUID;
    rsp.DataSetType = DIMSE_DATASET_NULL;
    // A refusal is an ordinary response with its own status; the association stays open and the
    // device may send its next object.
    rsp.DimseStatus = wynik.Status;
    DIMSE_sendStoreResponse(assoc, presID, &rq, &rsp, nullptr);
}

void NasluchDicom::Stan::Obsluz(T_ASC_Association* assoc)
{
    if (!Przyjmij(assoc))
        return;
    while (true) {
        T_DIMSE_Message msg;
        T_ASC_PresentationContextID presID = 0;
        // Waits at most a second for a command, so an idle association notices Stop within about
        // that time. A transfer already begun is handled to its end first.
        OFCondition c = DIMSE_receiveCommand(assoc, DIMSE_NONBLOCKING, 1, &presID, &msg, nullptr);
        if (c == DIMSE_NODATAAVAILABLE) {
            if (stop) {
                ASC_abortAssociation(assoc);
                return;
            }
            continue;
        }
        if (c == DUL_PEERREQUESTEDRELEASE) {
            ASC_acknowledgeRelease(assoc);
            return;
        }
        // Covers an abort by the caller and network errors; Petla releases the association after
        // the return.
        if (c.bad())
            return;
        switch (msg.CommandField) {
        case DIMSE_C_ECHO_RQ:
            DIMSE_sendEchoResponse(assoc, presID, &msg.msg.CEchoRQ, STATUS_Success, nullptr);
            break;
        case DIMSE_C_FIND_RQ:
            Zapytanie(assoc, presID, msg.msg.CFindRQ);
            break;
        case DIMSE_C_STORE_RQ:
            Zapis(assoc, presID, msg.msg.CStoreRQ);
            break;
        default:
            // Nothing else is served: a caller asking for it is cut off.
            Powiedz(ZdarzenieNasluchu::Rodzaj::Dziennik, "Nieobsługiwane polecenie DICOM");
            ASC_abortAssociation(assoc);
            return;
        }
    }
}

void NasluchDicom::Stan::Petla()
{
    while (!stop && !koniec) {
        T_ASC_Association* assoc = nullptr;
        // The one-second wait lets the loop look at stop between callers. Associations are served
        // in this same thread, one at a time.
        OFCondition c = ASC_receiveAssociation(siec, &assoc, ASC_DEFAULTMAXPDU, nullptr, nullptr, OFFalse, DUL_NOBLOCK, 1);
        if (c.good())
            Obsluz(assoc);
        // Outside the success branch, because a failed receive may also leave an association
        // behind that has to be freed.
        if (assoc) {
            ASC_dropSCPAssociation(assoc);
            ASC_destroyAssociation(&assoc);
        }
    }
    // Sent only when the listener ended itself; a plain Stop ends silently. The port is still open
    // and dziala_ still true while this handler runs.
    if (koniec)
        Powiedz(ZdarzenieNasluchu::Rodzaj::KoniecOczekiwania, statusKonca);
}

// The thread uses this object, and destroying a joinable std::thread ends the program, so it must
// be joined first.
NasluchDicom::~NasluchDicom() { Stop(); }

void NasluchDicom::Start(UstawieniaNasluchu ustawienia, Zdarzenia zdarzenia)
{
    // Frees the port of an earlier run and joins its thread, even one that has already finished:
    // assigning to a joinable std::thread would end the program.
    Stop();
    PrzygotujBibliotekeDicom();
    auto stan = std::make_shared<Stan>();
    stan->ustawienia = std::move(ustawienia);
    stan->zdarzenia = std::move(zdarzenia);
    // Opened here rather than in the thread, so that a port in use reaches the caller as an
    // exception.
    OFCondition c = ASC_initializeNetwork(NET_ACCEPTOR, stan->ustawienia.Port, kCzasSieci, &stan->siec);
    if (c.bad()) {
        if (stan->siec)
            ASC_dropNetwork(&stan->siec);
        throw Error(KomunikatNasluchu(stan->ustawienia.Port, c.text()));
    }
    stan_ = stan;
    // Set before the thread starts; set afterwards, it could overwrite the false of a listener
    // that ended at once.
    dziala_ = true;
    // The thread keeps its own shared pointer to the state, but reaches dziala_ through this, so
    // the object must live until the join.
    watek_ = std::thread([this, stan] {
        stan->Petla();
        ASC_dropNetwork(&stan->siec);
        dziala_ = false;
    });
}

// May be called repeatedly or without a Start. It returns only when the thread has ended, which
// can take as long as the exchange in progress.
void NasluchDicom::Stop()
{
    if (stan_)
        stan_->stop = true;
    if (watek_.joinable())
        watek_.join();
    stan_.reset();
    dziala_ = false;
}

} // namespace qel
