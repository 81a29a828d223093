#pragma once
// The base of the visit context objects: the guard that medical data
// already reported to NFZ, settled or signed is not changed silently, and
// the listeners told after patient or visit data were saved. The statuses
// come from the XML history of the stay (`HistoriaXML`, `PozycjeHistoriXML`),
// cached per patient, stay and visit; a permitted change is stamped back
// there so that the data are reported again.
#include "QelDateTime.h"
#include "QelOpenData.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qel {

class TdmNumeryKsiag;
class TdmSystem;
class TQelClientDataSet;
class TQelSqlProvider;

// One signed data item of a history row: the item (0: the whole visit),
// its visit, position, data type, when it was signed and last changed.
struct TOpisPodpisu {
    std::int64_t klucz = 0;
    std::int64_t wizyta = 0;
    std::int64_t lp = 0;
    std::string typ_danych;
    TDateTime ZmianaPE = 0;
    TDateTime ZmianaDanych = 0;
};

// The state of one `HistoriaXML` row of the stay.
struct TOpisStatusu {
    std::int64_t Wizyta = 0;
    std::string StatusNFZ, StatusPE, StatusJGP;
    std::int64_t Historia = 0;
    std::int64_t Lp_NFZ = 0, Lp_PE = 0, Lp_JGP = 0;
    TDateTime ZmianaNFZ = 0, ZmianaPE = 0, ZmianaDanych = 0, ZmianaDanychRozl = 0, ZmianaJGP = 0;
    bool Poprawnosc = true;
    // "item;visit" name with its signature (one per item, visit and type).
    std::vector<std::pair<std::string, TOpisPodpisu>> StatusyPodpisow;
    bool JestPodpisWizyty = false;
    bool SaPodpisyCzastkowe = false;
};

// The question of the confirmation dialog asked before data reported to NFZ
// are changed: 0 cancelled, 1 confirmed with "Zmiany nie dotyczą NFZ"
// ticked, 2 confirmed without. The windows layer installs the dialog; tests
// script the answers. Without one installed the answer is 0 (a batch run
// never changes reported data by itself). Returns the previous one.
using PytanieZmianDlaNFZ = std::function<int(const std::string& Typ)>;
PytanieZmianDlaNFZ UstawPytanieZmianDlaNFZ(PytanieZmianDlaNFZ pytanie);

class TobjTestyNFZiPodpisu : public TQelOpenDataObject {
public:
    TobjTestyNFZiPodpisu();
    ~TobjTestyNFZiPodpisu() override;

    // The database the statuses are read from and the stamps written to;
    // without it there are no statuses: nothing is refused or stamped.
    void UstawSystem(TdmSystem* system);

    // Installation type: "S" ward, "A" office, "I" admission room, "R"
    // registration desk (see PobierzStatusyPobytu).
    std::string TypInstalacji;
    bool EdycjaZNFZ = false;
    // Group letter of the context's organisational unit ("R": registration desk).
    std::string GrupaZakladow;
    // Tests suspended: the owner sets it around its own saves; AkcjaAfterPost
    // clears it.
    bool TestyWToku = false;
    // The user's rights to change data after signing / sending / settlement.
    bool ZmianyPoPodpisie = false;
    bool ZmianyPoWysylceNFZ = false;
    bool ZmianyPoRozliczeniuNFZ = false;
    // The user declared that the change does not concern NFZ.
    bool BlokadaZapisuZmianDlaNFZ = false;

    // The visit's main diagnosis as the service checks read it (field
    // "Rozpoznanie"), the only place that writes it: CHOROBAZAS1 of the
    // visit's current row, trimmed; empty without a visit.
    void RozpoznanieWizyty(TQelClientDataSet* wizyta);

    const std::vector<TOpisStatusu>& ListaStatusow() const { return statusy_; }
    bool JestStatusPobytu() const { return jestStatus_; }
    bool SaPodpisyWizyt() const { return saPodpisyWizyt_; }
    bool SaPodpisyCzastkowe() const { return saPodpisyCzastkowe_; }
    const std::string& StatusNFZ() const { return statusNFZ_; }
    bool PoprawnoscNFZ() const { return poprawnoscNFZ_; }
    TDateTime ZmianaNFZ() const { return zmianaNFZ_; }
    TDateTime ZmianaPE() const { return zmianaPE_; }
    TDateTime ZmianaDanych() const { return zmianaDanych_; }
    TDateTime ZmianaDanychRozl() const { return zmianaDanychRozl_; }
    TDateTime ZmianaJGP() const { return zmianaJGP_; }
    TDateTime ZmianaDanychPE() const { return zmianaDanychPE_; }

    using Powiadomienie = std::function<void(QelObject* sender)>;
    void RejestrujPowiadamianie(QelObject* sender, Powiadomienie zdarzenie);
    // Removes every listener of that sender.
    void WyrejestrujPowiadamianie(QelObject* sender);
    void Powiadom();

    // Reads the statuses of the stay unless they are cached for the same
    // keys; whether the stay has history rows when read, false when cached.
    bool PobierzStatusyPobytu(std::int64_t APacjent, std::int64_t APobyt, std::int64_t AWizyta, bool AZawszeCzytaj);
    void WyczyscStatusyPobytu();

    // Whether the current stay is finished.
    virtual bool PobytZakonczony();
    // Asked before medical data of a stay or visit is changed or added;
    // raises (or ends silently) when the change is not allowed.
    virtual void AkcjaBeforeEdit(std::int64_t APacjent, std::int64_t APobyt, std::int64_t AWizyta, bool ADotyczyNFZ,
                                 bool APytanieDlaDopuszczalnych, int ADotyczyPE, bool ABezPodpisu,
                                 bool WykonajAfterPost, bool ARozliczenie, const std::string& ATypDanychPE,
                                 bool ADanePobytu);
    // Asked before medical data is deleted; raises when it may not be.
    virtual void AkcjaBeforeDelete(std::int64_t APacjent, std::int64_t APobyt, std::int64_t AWizyta,
                                   bool ADotyczyNFZ, bool ARozliczenie, int ADotyczyPE, bool ABezPodpisu,
                                   const std::string& ATypDanychPE);
    // After medical data was saved: stamps the change for NFZ.
    virtual void AkcjaAfterPost(bool ARozliczenie, int ADotyczyPE, bool ABezPodpisu, bool AOdswiezanie,
                                const std::string& ATypDanychPE);
    void ZapiszZmianyDlaNFZ(std::int64_t APacjent, std::int64_t APobyt, std::int64_t AWizyta);
    // 0, 1 or 2 as the confirmation dialog answers.
    int ZapytajOZmianyDlaNFZ(const std::string& Typ);

private:
    struct Sluchacz {
        QelObject* sender;
        Powiadomienie zdarzenie;
    };
    // The signature of the item (any type when ATyp is empty); changed tells
    // whether it was changed after signing.
    const TOpisPodpisu* Podpis(const TOpisStatusu& status, std::int64_t AWizyta, const std::string& ATyp,
                               std::int64_t AKlucz, bool& zmieniony) const;

    std::vector<Sluchacz> sluchacze_;
    std::vector<TOpisStatusu> statusy_;
    TdmSystem* system_ = nullptr;
    TQelSqlProvider* provider_ = nullptr;
    std::unique_ptr<TQelClientDataSet> query_;
    std::int64_t LPacjent = 0, LPobyt = 0, LWizyta = 0;
    std::int64_t HWizyta = 0, PWizyta = 0;
    bool jestStatus_ = false;
    bool saPodpisyWizyt_ = false, saPodpisyCzastkowe_ = false;
    std::string statusNFZ_;
    bool poprawnoscNFZ_ = true;
    TDateTime zmianaNFZ_ = 0, zmianaPE_ = 0, zmianaDanych_ = 0, zmianaDanychRozl_ = 0, zmianaJGP_ = 0;
    TDateTime zmianaDanychPE_ = 0;
};

// An insurance answer remembered by the visit object (eWUŚ check or the
// patient's statement).
struct OdpowiedzEWUS {
    std::string Rodzaj;          // "11" eWUŚ confirmation, "OSW", "OSO" statements; other: none
    std::string Numer;
    TDateTime Data = 0;
    std::string TytulUbezpieczenia;
    std::string PodstawaOswiadczenia;
};

// What the stay module asks of the full visit object beyond the NFZ guard:
// the stay lock and its holder, its register-book numbering and the
// remembered insurance answer. The visit data object implements it.
class DaneWizytyPobytu {
public:
    virtual ~DaneWizytyPobytu() = default;
    // False when another user holds the lock of the current stay.
    virtual bool PobytDostepny() = 0;
    // Surname and first name of the user holding the stay's lock.
    virtual std::string BlokujacyPobyt() = 0;
    virtual TdmNumeryKsiag& NumeryKsiag() = 0;
    virtual OdpowiedzEWUS OdpowiedzUbezpieczenia() = 0;
};

} // namespace qel
