#pragma once
// The content of one monthly NFZ waiting-list report in memory: the
// statistics of every list (unit x procedure x case category), the persons
// on the lists, the first free dates and the admissions by admission
// category, each statistics and free-date row with the confirmation text
// NFZ returned; read from a report kept in the NFZ message register and its
// confirmation, or counted from the clinic's own orders. Besides the memory
// datasets it opens the stored monthly table KolejkiNFZMiesiecznie. Headless.
#include "QelClientDataSet.h"
#include "QelDateTime.h"
#include "QelParamList.h"

#include <cstdint>
#include <functional>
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

    // The program variables, the running program's at creation: the
    // default minimum gap between two counted entries of one patient.
    TQelParamList ProgramVariables;
    // Shows a status text; empty: no status bar.
    using TStatus = std::function<void(const std::string&)>;

    TdmKomunikacjaNFZ& dmKomunikacjaNFZ() { return *FdmKomunikacjaNFZ; }

    // The monthly report counted from the clinic's own orders ("Rok",
    // "Miesiac", "DataPrzygotowania", "InstalacjaNFZ",
    // "PilneZPierwszegoTerminu" of AOpenDataObject): 0 statistics,
    // admissions and free dates, 1 without the free dates, 2 the free dates
    // only. ARodzajePracy: the work kinds whose duties give the free dates.
    void KolejkiOtworz(std::string& Pesele, const TQelOpenDataObject& AOpenDataObject, const TStatus& AStatusBar,
                       int ARodzajWysylki, const std::string& ARodzajePracy);
    // The list of persons of the oncology diagnosis-and-treatment queues of
    // the month (of unit AZaklad, every unit when below 1): ABezDilo leaves
    // out the orders with an oncology card, otherwise they are added.
    // ARodzajWysylki and ARodzajePracy are not used.
    void KolejkiDILOOtworz(const TQelOpenDataObject& AOpenDataObject, std::int64_t AZaklad, const TStatus& AStatusBar,
                           int ARodzajWysylki, const std::string& ARodzajePracy, bool ABezDilo);
    // The examination codes of the oncology procedures
    // (Domyslne/ProceduryDoKolejek, ";"-separated; the eleven defaults).
    std::vector<std::string> ProceduryDoKolejek() const;
    // The default gap in days (Firma/MinimalnyOdstepKolejki, 7 when unset).
    int MinOdstepKolejki() const;
    // One more row read; every 50th shows "Odczytano pozycji kolejek : N".
    static void PostepOdczytu(int& licznik, const TStatus& AStatusBar);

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
    // A confirmation read by the version its message gives (wersja below 7:
    // 6.1.7, otherwise 7.1.7).
    void PotwierdzenieWgWersjiOtworz(const std::string& xml);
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

    struct ListaKolejki;
    struct ZlecenieKolejki;
    void StatystykaDopisz(const ListaKolejki& l, const std::string& kategoria);
    void ObsluzeniPolicz(const ListaKolejki& l, const std::string& kategoria, int rok, int miesiac);
    void HarmonogramDopisz(const ListaKolejki& l, const std::string& kategoria);
    void WolneTerminyDopisz(const ListaKolejki& l, const std::string& kategoria);
    void ZleceniaPolicz(const std::vector<ZlecenieKolejki>& zlecenia, int& licznik, const TStatus& AStatusBar);
    // One person row per counted order row (the columns of the person
    // queries); an execution on or after AGranica counts as after the report.
    void WykazOsobDopisz(const std::vector<std::vector<Variant>>& wiersze, const TStatus& AStatusBar,
                         TDateTime AGranica, int& licznik);
    void PrzyjeciaPolicz(const std::vector<std::vector<Variant>>& wiersze, int& licznik, const TStatus& AStatusBar);
    // Stands on the statistics or admission row of the unit, procedure and
    // category; false when there is none.
    static bool Znajdz(TQelClientDataSet& ds, const char* poleKategorii, std::int64_t zaklad, std::int64_t procedura,
                       const std::string& kategoria);

    // The start of a count: its month and installation read, the datasets
    // emptied and opened, "Otwieranie ..." shown, the controls of sterowane
    // disabled; the end: each of them out of edit, on its first row and its
    // controls enabled again.
    void PoczatekLiczenia(const TQelOpenDataObject& AOpenDataObject, const TStatus& AStatusBar,
                          const std::vector<TQelClientDataSet*>& sterowane);
    void KoniecLiczenia(const std::vector<TQelClientDataSet*>& sterowane);

    // The state of a count.
    TDateTime fM0 = 0, fM1 = 0, vDataPrzygotowania = 0;
    int fRok = 0, fMiesiac = 0, fInstalacja = 0, fOdstep = 7;
    bool fPilneZPierwszego = false;
    std::string fRodzajePracy;

    TdmSystem& system_;
    TQelSqlProvider* prvKolejkiNFZMiesiecznie = nullptr;
    std::unique_ptr<TdmKomunikacjaNFZ> FdmKomunikacjaNFZ;
};

} // namespace qel
