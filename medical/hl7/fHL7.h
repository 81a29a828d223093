#pragma once
// HL7 v2 message files of the procedures program: open a file and walk its
// messages and segments, build a message segment by segment, read and write
// field components, save. The text form is our own (Er7.h); the installation
// still takes the definition's standard, version and definitions folder,
// and the version is written into MSH-12.
#include "Er7.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "QelDateTime.h"

namespace qel {
class ProgramLog;
}

namespace qel::hl7 {

// The name this program gives itself in the message header (MSH-3 or
// MSH-4) unless the definition names another.
inline constexpr const char* kNazwaAplikacji = "S.TARVEL";

class TfrmHL7 {
public:
    // Progress of opening a file ("<file> : <percent>%", empty when done).
    using StatusBar = std::function<void(const std::string&)>;

    // Error lines go to FErrorBuf when set, otherwise to the log (may be null).
    explicit TfrmHL7(ProgramLog* log = nullptr);

    std::vector<std::string>* FErrorBuf = nullptr;
    Er7Limits FLimity;
    // Our application name in the header (the definition's key).
    std::string FNazwaAplikacji = kNazwaAplikacji;
    // The peer is the RIS kind (Pixel, Vuvidir) whose header asks for no
    // acknowledgements (no MSH-15 and MSH-16), whatever code it is
    // installed with; also so for the external codes "PIXEL" and "VUVIDIR".
    bool FBezPotwierdzen = false;

    void InstalacjaHL7(const std::string& definicje, const std::string& standard, const std::string& wersja,
                       const std::string& KodZewnetrzny, const std::string& KodSystemu,
                       const std::string& AplikacjaZewnetrzna);

    // Reading. Only regular files are read (a link is refused), whole, up to
    // the size limit.
    bool OtwarciePlikuHL7(const std::string& plik, std::string& blad, StatusBar sb = {});
    // The same over bytes already read (at most the size limit is taken).
    void OtwarcieTekstuHL7(std::string_view bajty);
    bool KoniecHL7() const;
    bool NastepnyKomunikat(std::string& blad);
    bool KoniecKomunikatu() const;
    bool NastepnySegment(std::string& blad);
    std::string NazwaSegmentuHL7() const;
    std::string WartoscPolaHL7(int pole, int komponent) const;
    TDateTime WartoscDatyHL7(int pole, int komponent) const;

    // The header check of an incoming message.
    bool KomunikatPrzyjety(const Er7Message& komunikat) const;

    // Writing.
    bool NowyKomunikatHL7(std::string& blad, const std::string& stronaKodowa);
    // NowyKomunikatHL7, then MSH-7 = teraz, MSH-9 = kod^zdarzenie^struktura
    // and MSH-10 = klucz in decimal.
    bool NaglowekHL7(std::string& blad, const std::string& stronaKodowa, const std::string& kod,
                     const std::string& zdarzenie, const std::string& struktura, std::int64_t klucz,
                     TDateTime teraz);
    bool NowySegmentHL7(const std::string& nazwa, std::string& blad);
    void DoPolaHl7(int pole, int komponent, const std::string& wart);
    static std::string DataHl7(TDateTime data, bool czas);
    void DoDatyHl7(int pole, int komponent, TDateTime data);
    static std::string PlecHL7(const std::string& pl);
    // Written under a temporary name in the same folder and renamed when
    // complete, so a reader never sees half a message.
    bool ZapisKomunikatuHL7(const std::string& plik, std::string& blad);

    void ZapiszBladHL7(const std::string& tekst);

    const Er7Message& Komunikat() const { return komunikat_; }
    const std::string& Wersja() const { return FWersja; }
    const std::string& Definicje() const { return FDefinicje; }

private:
    ProgramLog* log_;
    std::string FDefinicje, FStandard, FWersja, FKodZewnetrzny, FKodSystemu, FAplikacjaZewnetrzna;

    std::vector<Er7Chunk> plik_;
    std::size_t FOstatniKomunikat = 1;      // 1-based index of the next message
    Er7Message komunikat_;
    std::size_t FIloscSegmentow = 0;
    std::size_t FNrBiezacegoSegmentu = 1;   // 1-based; past the count: none
};

// A non-empty folder with a path separator at its end.
std::string FolderZSeparatorem(std::string folder);

// Creation and release; a failure of creation is logged as
// "Błąd otwarcia HL7 : <message>" and gives null.
std::unique_ptr<TfrmHL7> UtworzHL7(ProgramLog* log);
void ZwolnijHL7(std::unique_ptr<TfrmHL7>& hl7);

} // namespace qel::hl7
