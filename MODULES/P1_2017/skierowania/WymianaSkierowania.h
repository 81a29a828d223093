#pragma once
// What the referral forms ask of the e-referral exchange, and its answer
// copied out before anything is written. WymianaSkierowaniaP1 is the
// program's: it works through TdmE_skierowania on the order module's
// current order.
#include "QelDateTime.h"

#include <memory>
#include <string>
#include <vector>

namespace qel {

class TdmE_skierowania;

// The answer of the last exchange call.
struct WynikP1 {
    bool Blad = false;
    bool Ostrzezenie = false;
    std::vector<std::string> Bledy;        // the error and warning lines
    std::vector<std::string> Komentarze;   // comments read from P1
    std::string Klucz, Kod, Status;        // access key and code, status
    std::string BledyTekst() const;        // the lines joined by line feeds
};

// The referral's number in P1: the provider's root + ".4.1" and the
// extension built from the order.
struct NumerSkierowaniaP1 {
    std::string Root, Extension;
};

class WymianaSkierowania {
public:
    virtual ~WymianaSkierowania() = default;
    // --- issuing, on the current order
    // "SPC", "DGN", "ZBG", "REH" or "SZP".
    virtual std::string UtworzSkierowanie(const std::string& rodzaj) = 0;
    // The number of the document just built.
    virtual NumerSkierowaniaP1 NumerSkierowania() = 0;
    virtual bool ZapisSkierowania(const std::string& dokument, std::string& idZadania, bool& koniec) = 0;
    virtual bool OdczytDanychSkierowania() = 0;
    // Empty parts: the referral numbered after the current order.
    virtual bool OdczytDokumentuSkierowania(const std::string& root, const std::string& extension) = 0;
    // Builds the cancellation of the current order's referral and sends it.
    virtual bool AnulowanieSkierowania() = 0;
    // --- receiving (root without its ".4.1" branch)
    virtual bool ZgloszenieBrakow(const std::string& root, const std::string& extension, const std::string& tekst) = 0;
    virtual bool RezygnacjaZRealizacji(const std::string& root, const std::string& extension,
                                       const std::string& tekst) = 0;
    virtual bool ZakonczenieRealizacji(const std::string& root, const std::string& extension,
                                       const std::string& tekst) = 0;
    virtual WynikP1 Wynik() const = 0;
    // End of validity of the WS-Security certificate (0: not known).
    virtual TDateTime WaznoscCertyfikatu() const { return 0; }
};

// The certificate's date is shown in red: it ends within 15 days of today.
bool CertyfikatKonczySie(TDateTime waznosc, TDateTime dzis);

class WymianaSkierowaniaP1 : public WymianaSkierowania {
public:
    explicit WymianaSkierowaniaP1(TdmE_skierowania& modul);
    // Owns the module.
    explicit WymianaSkierowaniaP1(std::unique_ptr<TdmE_skierowania> modul);
    ~WymianaSkierowaniaP1() override;
    TdmE_skierowania& Modul() { return m_; }
    std::string UtworzSkierowanie(const std::string& rodzaj) override;
    NumerSkierowaniaP1 NumerSkierowania() override;
    bool ZapisSkierowania(const std::string& dokument, std::string& idZadania, bool& koniec) override;
    bool OdczytDanychSkierowania() override;
    bool OdczytDokumentuSkierowania(const std::string& root, const std::string& extension) override;
    bool AnulowanieSkierowania() override;
    bool ZgloszenieBrakow(const std::string& root, const std::string& extension, const std::string& tekst) override;
    bool RezygnacjaZRealizacji(const std::string& root, const std::string& extension,
                               const std::string& tekst) override;
    bool ZakonczenieRealizacji(const std::string& root, const std::string& extension,
                               const std::string& tekst) override;
    WynikP1 Wynik() const override;
    TDateTime WaznoscCertyfikatu() const override;

private:
    std::unique_ptr<TdmE_skierowania> wlasny_;
    TdmE_skierowania& m_;
};

} // namespace qel
