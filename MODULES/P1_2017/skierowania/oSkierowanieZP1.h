#pragma once
// A received e-referral (an order of type "T" whose first P1 history row
// holds the document downloaded from P1): its data read from the document,
// the three notices the fulfilling provider sends (missing documentation,
// resignation, completion), the status read and the summary row printed by
// the "SP1" report. P1 is asked with no transaction open; its answer is
// then written in one transaction.
#include "P1_func.h"
#include "QelDateTime.h"
#include "WymianaSkierowania.h"

#include <functional>
#include <string>
#include <vector>

namespace qel {

class TdmZlecenia;
class TQelClientDataSet;

inline constexpr const char* kKrotkiKomentarz = "Brak/krótki komentarz (min 5 znaków)";
inline constexpr const char* kPierwotnePilne = "Pierwotne zlecenie ma priorytet PILNE";

// What the form shows of the document; all empty for a document that is
// missing or not well-formed (Blad then names it).
struct DaneSkierowaniaZP1 {
    bool Jest = false;             // a document was read
    std::string Blad;              // "Niepoprawny dokument skierowania z P1"
    std::string FPodmiot, FNazwa, FTelefon, FMiejscowosc, FKodPoczt, FUlica, FDom, FLokal, FNFZIdent;
    std::string ZNazwa, ZKod_I, ZKod_V, ZKod_VII, ZKod_VIII, ZTelefon;
    std::string RolaBiznesowa, LTytul, LNazwisko, LImiona, LNrPrawa, LKodSpec, LNazwaSpec;
    TDateTime SData = 0;
    std::string STytul, SRodzaj, Ubezp, SGdzie, SGdzieNazwa, SRozpoznania, SOpisyRozpoznan, SProc, SOpisProc;
    std::vector<std::string> SOpis;   // the narrative's lines
    std::string IdRoot, IdExtension;  // the document's id
    std::string NrRoot, NrExtension;  // the number the notices name (root without ".4.1")
};

// The provider kind's label: "PODMIOT WYKONUJĄCY DZIAŁALNOŚĆ LECZNICZĄ"
// for "PL", "PRAKTYKA LEKARSKA" for "PR", nothing otherwise.
std::string OpisRodzajuPodmiotu(const std::string& kod);

DaneSkierowaniaZP1 CzytajSkierowanieZP1(const P1Context& kontekst, const std::string& dokument);

enum class PowiadomienieP1 { Braki, Rezygnacja, Zakonczenie };

struct TekstyPowiadomienia {
    const char* Pytanie;
    const char* PierwszaLinia;   // of the text sent
    const char* Tytul;           // inside KOMENTARZE
    const char* Operacja;        // the history row's code
    const char* Komunikat;       // after commit
};
const TekstyPowiadomienia& Teksty(PowiadomienieP1 p);

class TobjSkierowanieZP1 {
public:
    struct Uzytkownik {
        std::string Nazwa;    // NAZWIMIE_WYSTAWCY
        std::string Grupa;    // the author's prefix in KOMENTARZE
        std::string Symbol;   // Osoby.SYMBOL
    };
    TobjSkierowanieZP1(TdmZlecenia& zlecenia, WymianaSkierowania& wymiana, P1Context kontekst, Uzytkownik uzytkownik,
                       std::function<TDateTime()> zegar = {});

    // Saves the edited order inside the write; null: ZleceniaZapisz.
    std::function<void()> ZapiszZlecenie;

    // Opens the order's P1 history: its first row's document is read, its
    // last row's comments are the earlier ones.
    void Przygotuj();
    const std::string& Dokument() const { return dokument_; }
    const DaneSkierowaniaZP1& Dane() const { return dane_; }
    const std::string& WczesniejszeKomentarze() const { return wczesniejsze_; }

    // The comment joined by blanks is shorter than 5 characters.
    static bool KrotkiKomentarz(const std::vector<std::string>& komentarz);
    // The text sent: the first line, an empty line and the comment's lines,
    // each ended by CR LF.
    static std::string TekstPowiadomienia(PowiadomienieP1 p, const std::vector<std::string>& komentarz);
    // Before the write: refuses a short comment for the first two notices
    // (the completion's question is the caller's) and a document that could
    // not be read, then sends.
    WynikP1 WyslijPowiadomienie(PowiadomienieP1 p, const std::vector<std::string>& komentarz);
    static std::vector<std::string> KomunikatBleduPowiadomienia(const WynikP1& w);
    // Inside the write: the order columns and the history row.
    void ZapiszPowiadomienie(PowiadomienieP1 p, const std::vector<std::string>& komentarz, const WynikP1& w);

    WynikP1 OdczytStatusu();
    void ZapiszStatus(const WynikP1& w);
    static std::vector<std::string> KomunikatStatusu(const WynikP1& w);

    // Fills the one row of the order module's DaneSkierowania from the
    // document (the patient too), the order and the form's texts.
    void WypelnijDaneSkierowania(const std::string& nazwaOddzialuNFZ);

private:
    void Zapisz();
    TDateTime Teraz() const;

    TdmZlecenia& zlecenia_;
    WymianaSkierowania& wymiana_;
    P1Context kontekst_;
    Uzytkownik uzytkownik_;
    std::function<TDateTime()> zegar_;
    std::string dokument_;
    DaneSkierowaniaZP1 dane_;
    std::string wczesniejsze_;
};

} // namespace qel
