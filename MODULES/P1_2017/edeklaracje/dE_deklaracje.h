#pragma once
// The e-declarations exchange module: the client side of the P1 service of
// primary-care e-declarations. It searches the e-declarations addressed to
// the provider page by page into the memory list WykazDek, reads the details
// of the list's current declaration (its document decoded and its values
// taken into the row, the patient and the professional matched in the
// registers), and accepts or refuses the declaration at P1. Every request is
// signed with WS-Security over its call context and goes out over TLS with
// the provider's client certificate. The module changes nothing in the
// database.
#include "P1DeklaracjaPoz.h"
#include "P1Ustawienia.h"
#include "P1_Firma.h"
#include "P1_Osoby.h"
#include "QelClientDataSet.h"
#include "QelSoap.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qel {

class TdmSystem;

inline constexpr const char* kBladPodpisuWssDeklaracji = "Błąd podpisu WS-Security : ";
inline constexpr const char* kNiepoprawnyDokumentDeklaracji = "Niepoprawny dokument deklaracji z P1";

// The display texts of the platform's statuses and declaration types.
std::string OpisStatusuDeklaracji(p1::edeklaracje::StatusDeklaracjiEnumMT status);
std::string OpisTypuDeklaracji(p1::edeklaracje::typDeklaracji typ);
// The list letter of a type's display text: "L", "P" (PIELĘGNIARKA), "O" (POŁOŻNA).
std::string ListaTypuDeklaracji(const std::string& opisTypu);

// The row fields taken from the declaration document by dotted paths, in order.
struct SciezkaDeklaracji {
    const char* pole;
    const char* sciezka;
};
const std::vector<SciezkaDeklaracji>& SciezkiDeklaracji();

// The value of each dotted path in a declaration document: every step the
// first element of that name (in the document element's namespace) inside
// the element of the step before; an absent element gives an empty text.
// The document is read as outside XML (no DTD, no entities, size and depth
// limits); one that does not read raises "Niepoprawny dokument deklaracji z P1".
std::vector<std::string> WartosciSciezekDeklaracji(const std::string& dokument, const std::vector<std::string>& sciezki);

// The declaration document of a details reply: the bytes of tresc, decoded
// once more when they do not hold "DeklaracjaPOZ" (the platform encodes it
// once or twice). Text that is not Base64 raises.
std::string DokumentDeklaracji(const std::string& tresc);

class TdmE_deklaracje {
public:
    TdmE_deklaracje(TdmSystem& system, p1::UstawieniaWymianyP1 ustawienia);
    ~TdmE_deklaracje();
    TdmE_deklaracje(const TdmE_deklaracje&) = delete;
    TdmE_deklaracje& operator=(const TdmE_deklaracje&) = delete;

    // One page of the search, in memory only.
    TQelClientDataSet WykazDek;

    // Each loads the base data first (certificates and parties; a missing
    // one raises); then true on success, false with OstatniBlad on failure.
    // ATypDekl -1 any, 0 doctor, 1 nurse, 2 midwife; AStatusDekl -1 any,
    // 0 "ANULOWANA", 1 "WYSTAWIONA", 2 "ZAAKCEPTOWANA"; the patient's
    // identifier only when both parts are given; the page from 0. The dates
    // are days: each is sent as the start of its day.
    bool OdczytWykazuDeklaracji(TDateTime ADataOd, TDateTime ADataDo, int ATypDekl, int AStatusDekl,
                                const std::string& APacRoot, const std::string& APacExt, int ARozmStrony, int AStrona);
    // Reads the declaration of WykazDek's current row and completes that row.
    bool SzczegolyDeklaracji();
    // Accepts / refuses the declaration of the current row at P1.
    bool AkceptacjaDeklaracji();
    bool OdmowaAkceptacjaDeklaracji(const std::string& APowod);

    const std::string& OstatniBlad() const { return FOstatniBlad; }
    bool Blad() const { return FBlad; }
    const std::string& Response() const { return FResponse; }
    int WyszukanoIlosc() const { return FWyszukanoIlosc; }
    int WyszukanoStron() const { return FWyszukanoStron; }
    int WyszukanoNaStronie() const { return FWyszukanoNaStronie; }
    const std::string& SzczNumerDek() const { return FSzczNumerDek; }
    const std::string& SzczStatusDek() const { return FSzczStatusDek; }
    const std::string& SzczKomAnulowania() const { return FSzczKomAnulowania; }
    const std::string& TrescXML() const { return FTrescXML; }
    const TP1_Firma* P1_firma() const { return FP1_firma.get(); }
    const TP1_zaklad* P1_zaklad() const { return FP1_zaklad.get(); }
    const TP1_LekarzPiel* P1_LekarzPiel() const { return FP1_LekarzPiel.get(); }

    // The port (its call context as the next call sends it).
    p1::edeklaracje::DeklaracjaPozWS& Port() { return *FDeklaracjaPozWS; }

    // The request records of the last criteria, number and comment.
    p1::edeklaracje::OdczytDeklaracjiPozRequest ZadanieWykazu() const;
    p1::edeklaracje::OdczytSzczegolowDeklaracjiPozRequest ZadanieSzczegolow() const;
    p1::edeklaracje::RealizacjaDeklaracjiPozRequest ZadanieAkceptacji() const;
    p1::edeklaracje::OdmowaRealizacjiDeklaracjiPozRequest ZadanieOdmowy() const;

private:
    void DefiniujWykaz();
    void ObliczWykaz(TQelFields& f);
    void PobierzDanePodstawowe();
    void SprawdzWynik(const p1::WynikMT& wynik);
    template <class F>
    bool Operacja(F&& f);
    void Zrzut(const std::string& nazwa, const std::string& tekst) const;
    void PrzedWyslaniem(const std::string& operacja, std::string& request);
    void PoOdebraniu(const std::string& operacja, const std::string& reply);
    std::string NumerBiezacy() const;

    TdmSystem& system_;
    p1::UstawieniaWymianyP1 ust_;
    P1Context context_;
    // The patient and person registers, read by key, PESEL and licence number.
    TQelClientDataSet query_;
    std::unique_ptr<SoapClient> klient_;
    std::unique_ptr<p1::edeklaracje::DeklaracjaPozWS> FDeklaracjaPozWS;
    // The certificate settings as stored (protected): revealed for each signature only.
    p1::CertyfikatyP1 FCertyfikaty;

    bool FPobranoPodstawoweDane = false;
    std::unique_ptr<TP1_Firma> FP1_firma;
    std::unique_ptr<TP1_zaklad> FP1_zaklad;
    std::unique_ptr<TP1_LekarzPiel> FP1_LekarzPiel;

    std::string FOstatniBlad;
    bool FBlad = false;
    std::string FResponse;
    TDateTime FDataOd = 0, FDataDo = 0;
    int FTypDekl = -1, FStatusDekl = -1;
    std::string FPacRoot, FPacExt;
    int FRozmStrony = 10, FStrona = 0;
    int FWyszukanoIlosc = 0, FWyszukanoStron = 0, FWyszukanoNaStronie = 0;
    std::string FSzczNumerDek, FSzczStatusDek, FSzczKomAnulowania, FTrescXML;
};

} // namespace qel
