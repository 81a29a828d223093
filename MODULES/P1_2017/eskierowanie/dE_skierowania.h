#pragma once
// The e-referral exchange module: every exchange with the P1 e-referral
// service. On the issuing side it builds the e-referral documents of the
// current order, has them signed, writes them to P1, reads their access data
// and status, and cancels them; on the receiving side it reads a referral for
// fulfilment by its key or code, and reports acceptance, refusal, missing
// documentation, resignation and the end of fulfilment. The forms, the end
// of a visit and the e-referral download only call it; P1 is asked with no
// transaction open and the callers write the results afterwards.
#include "P1ObslugaSkierowania.h"
#include "P1Ustawienia.h"
#include "P1_Skierowania.h"
#include "QelSoap.h"

#include <memory>
#include <string>
#include <vector>

namespace qel {

class TQelClientDataSet;
class TdmSystem;

inline constexpr const char* kBrakTelefonuSkierowania = "Brak telefonu lekarza i zakładu";
inline constexpr const char* kPodpisSkierowania = "Skierowanie do podpisu";
inline constexpr const char* kPodpisAnulowaniaSkierowania = "Anulowanie skierowania do podpisu";
inline constexpr const char* kBrakPodpisuSkierowania = "Brak/błąd podpisu: ";
inline constexpr const char* kBrakPodpisuAnulowania = "Brak/błąd podpisu";
inline constexpr const char* kBladPodpisuWssSkierowania = "Błąd podpisu WS-Security : ";
inline constexpr const char* kNiepoprawnyDokumentSkierowania = "Niepoprawny dokument skierowania z P1";

class TdmE_skierowania {
public:
    // Reads the certificate settings (raises when they are incomplete) and
    // binds the service.
    TdmE_skierowania(TdmSystem& system, p1::UstawieniaWymianyP1 ustawienia);
    ~TdmE_skierowania();
    TdmE_skierowania(const TdmE_skierowania&) = delete;
    TdmE_skierowania& operator=(const TdmE_skierowania&) = delete;

    // Set by the caller: the order dataset on the referral's order, the
    // patient's rows, the diagnosis row of the visit or stay.
    TQelClientDataSet* dmZlecenia = nullptr;
    PacjentP1 dmPacjenci;
    TQelClientDataSet* DaneRozpoznania = nullptr;
    // The day a cancellation is made (0: today).
    TDateTime Dzis = 0;

    // The trees of the last document built or received.
    P1Document Skierowanie;
    P1Document Anulowanie;

    // --- issuing ---------------------------------------------------------------------
    std::string UtworzSkierSpecjalistyka();
    std::string UtworzSkierDiagZab(const std::string& ARodzaj);
    std::string UtworzSkierDoSzpitala();
    bool ZapisSkierowania(const std::string& ASkierowanie, std::string& AIdZadania, bool& AKoniec);
    bool OdczytDanychSkierowania();
    bool OdczytDokumentuSkierowania(const std::string& AId_root, const std::string& AId_extension);
    std::string UtworzAnulowanieSkierowania(std::string& ANrAnulowanegoSkierowaniaRoot,
                                            std::string& ANrAnulowanegoSkierowaniaExt);
    bool AnulowanieSkierowania(const std::string& AAnulowane, const std::string& ANrAnulowanegoSkierowaniaRoot,
                               const std::string& ANrAnulowanegoSkierowaniaExt);

    // --- receiving -------------------------------------------------------------------
    bool OdczytSkierowaniaDoRealizacji(const std::string& AKlucz, const std::string& AKod);
    bool OdmowaPrzyjeciaDoRealizacji(const std::string& AKlucz, const std::string& APrzyczyna);
    bool PrzyjecieDoRealizacji(const std::string& AKlucz, const std::string& AKomentarz, bool ARefundacja,
                               const std::string& AKodyZak);
    bool ZgloszenieBrakow(const std::string& ANrSkRoot, const std::string& ANrSkExt, const std::string& ABraki);
    bool RezygnacjaZRealizacji(const std::string& ANrSkRoot, const std::string& ANrSkExt, const std::string& APrzyczyna);
    bool ZakonczenieRealizacji(const std::string& ANrSkRoot, const std::string& ANrSkExt, const std::string& AOpis);

    // --- results of the last call ------------------------------------------------------
    const std::string& OstatniBlad() const { return FOstatniBlad; }
    bool Blad() const { return FBlad; }
    bool Ostrzezenie() const { return FOstrzezenie; }
    const std::vector<std::string>& BledySkierowania() const { return FBledySkierowania; }
    const std::vector<std::string>& Komentarze() const { return FKomentarze; }
    const std::string& Response() const { return FResponse; }
    const std::string& KluczSkierowania() const { return FKluczSkierowania; }
    const std::string& KodSkierowania() const { return FKodSkierowania; }
    const std::string& StatusSkierowania() const { return FStatusSkierowania; }
    const std::string& DokumentSkierowania() const { return FDokumentSkierowania; }
    TDateTime CertWSSValidDate() const { return FCertWSS.waznosc; }
    const TP1_Firma* P1_firma() const { return FP1_firma.get(); }
    const TP1_zaklad* P1_zaklad() const { return FP1_zaklad.get(); }
    const TP1_LekarzPiel* P1_LekarzPiel() const { return FP1_LekarzPiel.get(); }

    // "lek. " / "piel./poł. " + the number, by the licence's root.
    static std::string OpisPracownika(const p1::IdentyfikatorOIDMT& id);
    static std::string OpisStatusuSkierowania(p1::eskierowanie::StatusSkierowaniaEnumMT status);

    // The envelope of an operation before it is signed (lines ended CR LF).
    std::string KopertaNiepodpisana(const std::string& operacja) const;

private:
    void PobierzDanePodstawowe(bool bezPacjenta, bool dowolnyPracownik);
    void ZwolnijPacjenta();
    std::string Utworz(RodzajSkierowania rodzaj, const std::string& tytul);
    std::string Podpisz(const std::string& dokument, bool anulowanie);
    std::string KopertaSOAP(const std::string& operacja) const;
    void Resetuj(bool komentarze = true);
    void SprawdzWynik(const p1::WynikMT& wynik);
    void OpisWeryfikacji(const p1::WynikWeryfikacjiZbioruRegulSkierowaniaMT& wynik);
    void CzytajKomentarze(const std::vector<p1::eskierowanie::KomentarzDoSkierowaniaMT>& komentarze);
    void PrzedWyslaniem(const std::string& operacja, std::string& request);
    void PoOdebraniu(const std::string& operacja, const std::string& reply);
    TP1_Zlecenie ZlecenieBiezace() const;

    TdmSystem& system_;
    p1::UstawieniaWymianyP1 ust_;
    P1Context context_;
    std::unique_ptr<SoapClient> klient_;
    std::unique_ptr<p1::eskierowanie::ObslugaSkierowaniaWS> FObslugaSkierowaniaWS;
    p1::KluczWssP1 FCertWSS;

    bool FPobranoPodstawoweDane = false;
    bool FDowolnyPracownik = false;   // the loaded practitioner was taken for any staff member
    P1Context FKontekstStron;
    std::unique_ptr<TP1_Firma> FP1_firma;
    std::unique_ptr<TP1_zaklad> FP1_zaklad;
    std::unique_ptr<TP1_LekarzPiel> FP1_LekarzPiel;
    std::unique_ptr<TP1_Pacjent> FP1_Pacjent;

    std::string FOstatniBlad;
    bool FBlad = false, FOstrzezenie = false;
    std::vector<std::string> FBledySkierowania, FKomentarze;
    std::string FResponse;
    std::string FKluczSkierowania, FKodSkierowania, FStatusSkierowania;
    std::string FDokumentSkierowania;
    std::string FKomentarz;
    bool FRefundacja = false;
    std::string FId_root, FId_extension;
    std::string FNumerRoot, FNumerExt;   // the current order's referral, for the reads
    std::string FSkierowanie, FIdZadania, FAnulowanie;
    std::string FNrAnulowanegoSkierowaniaRoot, FNrAnulowanegoSkierowaniaExt;
    std::string FNrSkierowaniaRoot, FNrSkierowaniaExt;
};

} // namespace qel
