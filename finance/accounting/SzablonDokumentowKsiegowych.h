#pragma once
// The headless side of the accounting documents form template: the
// registers of a type and year with the user's rights, the user states the
// rights give, the texts of the register resources and their reservation
// between workstations, the status description, the named form states of
// the current document and line, the corrections list, the count behind
// the duplicate-symbol warning and the posting definition's check list.
// Every value reaches the statements bound.
#include "QelDecimal.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace qel {

class Connection;
class TdmDokumentyKsiegowe;
class TPlanKont;
class TQelClientDataSet;
struct TOpisDefDokksiegowego;

// ---- rights
// No right yet: the rights of a register before one is chosen.
inline constexpr const char* kBrakPrawDoRejestru = "???";
// The value reaches the level "SEEK", "EDIT" or "NEW": it occurs within
// "SEEK;EDIT;NEW", "EDIT;NEW" or "NEW"; an empty value never does.
bool PrawoCoNajmniej(const std::string& wartosc, const std::string& poziom);

// One register (document definition) with the user's rights to it.
struct DefinicjaZPrawami {
    std::int64_t Klucz = 0, Zaklad = 0;
    std::string Rodzaj, PodRodzaj, Nazwa;
    std::string Uprawnienia, UprawnieniaAkcept, UprawnieniaDod;
    friend bool operator==(const DefinicjaZPrawami&, const DefinicjaZPrawami&) = default;
};

// The closed set of further conditions a form may narrow its registers by:
// none, or the registers of the given kinds (the fixed-asset document
// forms, whose rights then come from tab SRODKI). The kinds are bound.
struct WarunekDefinicji {
    std::vector<std::string> Rodzaje;
    bool Pusty() const { return Rodzaje.empty(); }
};

struct WarunkiWykazuDefinicji {
    std::int64_t Podmiot = 0;   // the form's financial entity
    std::string Typ;            // the register type letter
    int Rok = 0;
    WarunekDefinicji DodWar;
    int Osoba = 0;              // the logged-in user's key
    bool Administrator = false; // the user holds the administrator right
};

// The registers of the entity, type and year by name, each with the user's
// rights: none for types C, L, E and M; "NEW", "YES", "NEW" for the
// administrator; with a further condition the user's DEKRETACJA and
// AKCEPTACJA of tab SRODKI and "NEW"; else the user's "REJESTR_", "AKCEPT_"
// and "FAKTURY_" rights of the register's key. The rights rows are read also
// while the program works for a financial entity. Query: read on it, else on
// a query of the session.
std::vector<DefinicjaZPrawami> WykazDefinicjiZPrawami(const WarunkiWykazuDefinicji& w,
                                                      TQelClientDataSet* Query = nullptr);

// The register dictionary: "key=name" of the registers whose right or
// additional right reaches SEEK, in their order.
std::string SlownikRejestrowZWykazu(const std::vector<DefinicjaZPrawami>& wykaz);

// The user states the three rights of a register give.
std::map<std::string, bool> StanyUzytkownikaZPraw(const std::string& prawaDoRejestru,
                                                  const std::string& prawaDoAkceptacji,
                                                  const std::string& prawaDodatkowe);

// ---- register resources
// The text padded on the right with "|" to the width, a longer one cut.
std::string UzupelnijZasob(const std::string& tekst, std::size_t szerokosc);

struct ZadanieZasobow {
    int Rok = 0, Miesiac = 0;
    std::string Rodzaj, PodRodzaj;
    std::int64_t Zaklad = 0, Dokument = 0;
    friend bool operator==(const ZadanieZasobow&, const ZadanieZasobow&) = default;
};

struct UstawieniaZasobow {
    std::string NazwaZasobu, Typ;
    std::int64_t Podmiot = 0;
    bool Wielodostep = false;
};

struct TekstyZasobow {
    std::string PlanKont, Finanse, Rejestr;
    friend bool operator==(const TekstyZasobow&, const TekstyZasobow&) = default;
};

// The document part of the register resource: the document for cash and
// bank registers (types K and B) and multi-access registers, else 0.
std::int64_t DokumentZasobu(const UstawieniaZasobow& u, std::int64_t dokument);
// The chart of accounts, the financial period and the register resource;
// boBz: the entity's code of the month (section "MiesiaceBoBz"), d: the
// document part. No document's text begins another's; a register month's
// text begins those of its documents.
TekstyZasobow TekstyZasobowRejestru(const UstawieniaZasobow& u, const ZadanieZasobow& z, const std::string& boBz,
                                    std::int64_t d);

// The reservation of one form's register resources on one connection:
// the period and register it holds, renewed in one framework transaction
// that releases the previous texts.
class TRezerwacjaRejestru {
public:
    struct Polaczenie {
        Connection* connection = nullptr;
        int userKey = 0;
        int connectionId = 0;
    };
    struct Kontekst {
        std::string TypZasobu;   // the work-description action letter
        UstawieniaZasobow Zasoby;
        std::string PrawaDoRejestru, PrawaDodatkowe;
        // The month of the year is open in the program; null: open.
        std::function<bool(int miesiac, int rok)> MiesiacOtwarty;
        // The entity's code of the month; null: empty.
        std::function<std::string(int miesiac)> MiesiacBoBz;
        int Proby = 3;
    };
    explicit TRezerwacjaRejestru(Polaczenie p) : p_(p) {}
    // Granted: nothing to reserve (no resource type or name), the same six
    // values as last time, or the resources taken. Refused: no EDIT right
    // (outside types C, L and T), a closed month, a conflicting holder or an
    // error; what was held is then released.
    bool Rezerwuj(const Kontekst& k, const ZadanieZasobow& z);
    // Releases what is held (action "G", the unit given); nothing held is
    // no error.
    void Zwolnij(const Kontekst& k, std::int64_t zaklad);
    bool Zarezerwowane() const { return !teksty_.PlanKont.empty() && !teksty_.Finanse.empty() && !teksty_.Rejestr.empty(); }
    const TekstyZasobow& Teksty() const { return teksty_; }
    const ZadanieZasobow& Zadanie() const { return zadanie_; }

private:
    Polaczenie p_;
    bool zapamietane_ = false;
    ZadanieZasobow zadanie_;
    TekstyZasobow teksty_;
};

// The status description: "Tylko do odczytu" (read-only or later
// documents, not approved), "Tylko do odczytu, zatwierdzony" (approved) or
// "Do odczytu i zapisu", with the notes of the XML sent, the receipt and
// invoice printed and the later documents.
struct StanDoOpisu {
    bool TylkoDoOdczytu = true, BlokadaPoprzedniego = false, Zatwierdzony = false;
    bool WyslanoXml = false;
    std::int64_t Paragon = 0, Drukowal = 0;
};
std::string OpisStatusuDokumentu(const StanDoOpisu& s);

// ---- form states
// What the named form states are computed from: the form's properties, its
// current document and its current posting line.
struct MigawkaDokumentu {
    bool Seeking = false, Przetwarzanie = false, BlokadaRejestru = false, TylkoDoOdczytu = true,
         BlokadaPoprzedniego = false, ZatwierdzaniePustych = false, MiesiacOtwarty = false,
         EdycjaZewnetrzna = false;
    std::int64_t Definicja = 0, BiezacyDokument = 0;
    // The document.
    bool EdycjaDokumentu = false, NowyDokument = false;
    std::string VatKorekta, WyslanoXml, OpisKorekty, TypDotyczy;
    bool KorektaZwykla = false, KorektaVat = false, Zatwierdzony = false;
    std::int64_t VatOrygKlucz = 0, Paragon = 0, Firma = 0, Pacjent = 0;
    Decimal Winien{0, 2}, Ma{0, 2};
    // The lines.
    bool JestPozycja = false, EdycjaPozycji = false, NowaPozycja = false;
    std::int64_t LpDefinicji = 0, PozDotyczy = 0;
    std::string PozTypDotyczy, PozKlucze;
};
// Every named state of the template, set or not.
std::map<std::string, bool> StanyFormyDokumentu(const MigawkaDokumentu& m);
// The document part of the snapshot from the module's current document and
// line (nothing open: no document, no line).
void MigawkaZModulu(TdmDokumentyKsiegowe& modul, MigawkaDokumentu& m);

// ---- the current document
// The key of the document of the definition, year and month made from that
// original; 0 when none.
std::int64_t KluczDokumentuWgOryginalu(std::int64_t definicja, int rok, int miesiac, std::int64_t oryginal,
                                       TQelClientDataSet* Query = nullptr);
// Other documents of the entity and year with the subject and the symbol
// (compared in upper case).
std::int64_t DokumentyOSymbolu(std::int64_t podmiot, int rok, std::int64_t klucz, const std::string& typDotyczy,
                               std::int64_t firma, const std::string& symbol, TQelClientDataSet* Query = nullptr);

// The corrections of a document: "KOREKTY DOKUMENTU" with the chain of
// documents correcting it one after another, then after an empty line
// "KOREKTY VAT" with the documents of its VAT register's later versions;
// lines joined by LF CR; empty when it was never corrected. A chain that
// comes back to a document already listed ends there.
std::string KorektyDokumentu(std::int64_t klucz, const std::string& typ, std::int64_t oryginal,
                             TQelClientDataSet* Query = nullptr);
inline constexpr const char* kNieKorygowany = "Dokument nie był korygowany";

// ---- the posting definition's check list
struct ListaSkladnikowDefinicji {
    std::vector<std::string> Pozycje;   // "|i|=ident : side account"
    std::string Zaznaczone;             // "|i|" of those to post, ";"-joined
};
ListaSkladnikowDefinicji SkladnikiDefinicji(const TOpisDefDokksiegowego& opis, TPlanKont* plan);
// The marks to post become whether each component's key is checked.
void ZaznaczSkladnikiDefinicji(TOpisDefDokksiegowego& opis, const std::string& zaznaczone);

} // namespace qel
