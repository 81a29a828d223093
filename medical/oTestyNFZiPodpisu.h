#pragma once
// The base of the visit context objects: the guard that medical data
// already reported to NFZ, settled or signed is not changed, and the
// listeners told after patient or visit data were saved. The NFZ and
// signature statuses come with the NFZ report history; until then the
// actions of this base let every change through and stamp nothing.
#include "QelDateTime.h"
#include "QelOpenData.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qel {

class TdmNumeryKsiag;

class TobjTestyNFZiPodpisu : public TQelOpenDataObject {
public:
    TobjTestyNFZiPodpisu();
    ~TobjTestyNFZiPodpisu() override;

    std::string TypInstalacji;
    // Group letter of the context's organisational unit ("R": registration desk).
    std::string GrupaZakladow;
    // Set by a caller after a before-edit question was answered, so further
    // edits of the same record are not asked again; cleared by
    // AkcjaAfterPost and by the caller after a cancel.
    bool TestyWToku = false;

    using Powiadomienie = std::function<void(QelObject* sender)>;
    void RejestrujPowiadamianie(QelObject* sender, Powiadomienie zdarzenie);
    void Powiadom();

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

private:
    struct Sluchacz {
        QelObject* sender;
        Powiadomienie zdarzenie;
    };
    std::vector<Sluchacz> sluchacze_;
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
