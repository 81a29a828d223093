#pragma once
// The content of one monthly NFZ waiting-list report in memory: the
// statistics of every list (unit x procedure x case category), the persons
// on the lists, the first free dates and the admissions by admission
// category, each statistics and free-date row with the confirmation text
// NFZ returned; read from a report kept in the NFZ message register and its
// confirmation. Besides the memory datasets it opens the stored monthly
// table KolejkiNFZMiesiecznie. Headless.
#include "QelClientDataSet.h"
#include "QelDateTime.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qel {

class TdmKomunikacjaNFZ;
class TdmSystem;
class TQelOpenDataObject;
class TQelSqlProvider;
class TXMLNode;

// The texts of the codes the lists show.
std::string OpisKategoriiKolejki(const std::string& kategoria);
std::string OpisDokladnosciPlanu(const std::string& dokladnosc);
std::string OpisTypuDowodu(const std::string& typ, const std::string& numer);
std::string OpisKategoriiPrzyjecia(const std::string& kategoria);
std::string OpisSkresleniaZListy(const std::string& kod, TDateTime dataSkreslenia);
// Whole days between the days of entry and of removal; -1 without a removal.
int DniOczekiwaniaNaLiscie(TDateTime dataWpisu, TDateTime dataSkreslenia);

class TdmKolejkiOczekujacych {
public:
    explicit TdmKolejkiOczekujacych(TdmSystem& system);
    ~TdmKolejkiOczekujacych();
    TdmKolejkiOczekujacych(const TdmKolejkiOczekujacych&) = delete;
    TdmKolejkiOczekujacych& operator=(const TdmKolejkiOczekujacych&) = delete;

    TQelClientDataSet Kolejki;
    TQelClientDataSet KolejkiWykazOsob;
    TQelClientDataSet KolejkiWolneTerminy;
    TQelClientDataSet HarmonogramPrzyjec;
    TQelClientDataSet KolejkiNFZMiesiecznie;

    // While reading a stored report the unit checks before post raise
    // nothing; once set it stays set.
    bool FWCzasieOdczytu = false;
    // The conditions of the last count ("Rok", "miesiac"), when bound.
    const TQelOpenDataObject* OpenDataObject = nullptr;

    TdmKomunikacjaNFZ& dmKomunikacjaNFZ() { return *FdmKomunikacjaNFZ; }

    // Opens a closed memory dataset, change logging off, for the first
    // append (an append needs an open dataset).
    static void OtworzDoDopisania(TQelClientDataSet& ds);

    // The stored monthly rows of a year and month.
    void KolejkiMiesieczneOtworz(int ARok, int AMiesiac);
    // Every open memory dataset emptied (a pending edit cancelled first);
    // closed ones stay closed.
    void KolejkiZamknij();

    // A stored report (the text kept in the message register) into Kolejki,
    // KolejkiWykazOsob and KolejkiWolneTerminy, each list "Lista
    // niepotwierdzona". A text that does not load raises its message and
    // leaves the datasets empty.
    void KolejkiOtworzZXML(const std::string& xml);
    // A confirmation of version 6.1.7 or 7.1.7 applied to the lists loaded.
    void PotwierdzenieOtworz(const std::string& xml);
    void Potwierdzenie_7_1_7Otworz(const std::string& xml);
    // The rows of the last report left out, each with why: a number that
    // is not one, or out of range for its field.
    std::vector<std::string> Problemy;

private:
    void Zdefiniuj();
    void KolejkiBeforePost(TQelClientDataSet& ds, bool harmonogram);
    void KolejkiCalcFields(TQelFields& f);
    // Sets the text on the rows of ds whose unit and procedure codes match.
    static void UstawPotwierdzenie(TQelClientDataSet& ds, const std::string& kod, const std::string& kodProc,
                                   const std::string& tekst);
    static void UstawWszystkim(TQelClientDataSet& ds, const std::string& tekst);
    void WczytajListe(TXMLNode* lista);
    void WczytajOsobe(TXMLNode* osoba);
    void WczytajTerminy(TXMLNode* lista);

    TdmSystem& system_;
    TQelSqlProvider* prvKolejkiNFZMiesiecznie = nullptr;
    std::unique_ptr<TdmKomunikacjaNFZ> FdmKomunikacjaNFZ;
};

} // namespace qel
