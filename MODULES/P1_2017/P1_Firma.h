#pragma once
// The organisation parties of a P1 document: the healthcare provider (the
// firm of the register of healthcare providers) with its NFZ reimbursement
// block, and the organisational unit where the author works, written as the
// author's represented organisation with the provider above it. Each is
// loaded from the database for a document to be sent or read back from a
// received one.
#include "P1_func.h"

#include <cstdint>
#include <string>

namespace qel {

class TP1_LekarzPiel;
class TP1_zaklad;

// A party with an address.
class TP1_PodmiotObject : public TP1_DataObject {
public:
    explicit TP1_PodmiotObject(const P1Context& context = {}) : context_(context) {}

    // Writes the party's "addr" under the node; raises "Brak kodu pocztowego /
    // miejscowości / nr domu" for a partial address.
    P1Node Adress(P1Node ANode) const;
    // Reads the address from an "addr" element (null: nothing read).
    void GetAdress(P1Node ANode);

    const std::string& Kraj() const { return FKraj; }
    const std::string& NazwaKraju() const { return FNazwaKraju; }
    const std::string& Poczta() const { return FPoczta; }
    const std::string& KodPoczt() const { return FKodPoczt; }
    const std::string& Miejscowosc() const { return FMiejscowosc; }
    const std::string& Ulica() const { return FUlica; }
    const std::string& Dom() const { return FDom; }
    const std::string& Lokal() const { return FLokal; }
    const std::string& Teryt() const { return FTeryt; }

protected:
    const P1Context& Context() const { return context_; }

    std::string FKraj;
    // Set by Adress to the name it wrote.
    mutable std::string FNazwaKraju;
    std::string FPoczta;
    std::string FKodPoczt;
    std::string FMiejscowosc;
    std::string FUlica;
    std::string FDom;
    std::string FLokal;
    std::string FTeryt;

private:
    P1Context context_;
};

// The healthcare provider.
class TP1_Firma : public TP1_PodmiotObject {
public:
    // Loads the firm that owns the user's current organisational unit (or the
    // installation's firm of [Firma] Klucz); gaps go to DoBledu.
    explicit TP1_Firma(const P1Context& context, std::int64_t AOrgUnitOwner = 0);
    // Reads the provider from a received document.
    TP1_Firma(const P1Context& context, const P1Document& ADocument);

    // The reimbursement block under the author's assignedAuthor; nothing
    // (null) for a patient paying in full or without an NFZ branch.
    P1Node boundedBy(P1Node ANode, const TP1_zaklad* AZaklad, bool APelnoplatne) const;

    std::int64_t Klucz() const { return FKlucz; }
    const std::string& Typ_swd() const { return FTyp_swd; }
    const std::string& Id_podmiot() const { return FId_podmiot; }
    const std::string& Id_podmiotu_root() const { return FId_podmiotu_root; }
    const std::string& Id_podmiotu_ext() const { return FId_podmiotu_ext; }
    const std::string& NFZOddzial() const { return FNFZOddzial; }
    const std::string& NFZOID() const { return FNFZOID; }
    const std::string& NFZIdent() const { return FNFZIdent; }
    bool Komorka() const { return FKomorka; }
    const std::string& Regon9() const { return FRegon9; }
    const std::string& Regon14() const { return FRegon14; }
    const std::string& Nazwa() const { return FNazwa; }
    const std::string& Telefon() const { return FTelefon; }

    // The street with its prefix as documents write it: the first word
    // compared whole with the items of "UL.;UL;U.;U;ULICA" ("ul. ") and
    // "PL.;PL;P.;P;PLAC" ("pl. "); any other street gets "ul. " in front of
    // it whole; an empty street stays empty.
    static std::string UlicaZPrzedrostkiem(const std::string& street);

private:
    void Load(std::int64_t AOrgUnitOwner);
    void UstawNFZOID();

    std::int64_t FKlucz = 0;
    std::string FTyp_swd;
    std::string FId_podmiot;
    std::string FId_podmiotu_root;
    std::string FId_podmiotu_ext;
    std::string FNFZOddzial;
    std::string FNFZOID;
    std::string FNFZIdent;
    bool FKomorka = false;
    std::string FRegon9;
    std::string FRegon14;
    std::string FNazwa;
    std::string FTelefon;
};

// The organisational unit.
class TP1_zaklad : public TP1_PodmiotObject {
public:
    // Loads the user's current organisational unit of the provider.
    TP1_zaklad(const P1Context& context, const TP1_Firma& AFirma, std::int64_t AOrgUnitKey = 0);
    // Reads the unit from a received document.
    TP1_zaklad(const P1Context& context, const P1Document& ADocument, const TP1_Firma& AFirma);

    // Replaces the short identifier by "<part V>|<part VII>" codes.
    void KodyZakladu(const std::string& AKody, const TP1_Firma& AFirma);
    // The author's representedOrganization under assignedAuthor.
    P1Node RepresentedOrganization(P1Node ANode, const TP1_LekarzPiel& AP1_LekarzPiel, bool ASkierowanie) const;

    const TP1_Firma& Firma() const { return *FFirma; }
    std::int64_t Klucz() const { return FKlucz; }
    const std::string& Id_miejscepracy_root() const { return FId_miejscepracy_root; }
    const std::string& Id_miejscepracy_root_skr() const { return FId_miejscepracy_root_skr; }
    const std::string& Id_miejscepracy_V() const { return FId_miejscepracy_V; }
    const std::string& Id_miejscepracy_VII() const { return FId_miejscepracy_VII; }
    const std::string& Id_miejscepracy_VIII() const { return FId_miejscepracy_VIII; }
    const std::string& Nazwa_miejscepracy_VIII() const { return FNazwa_miejscepracy_VIII; }
    const std::string& Id_miejscepracy_ext() const { return FId_miejscepracy_ext; }
    const std::string& Id_miejscepracy_ext_skr() const { return FId_miejscepracy_ext_skr; }
    const std::string& UmowaNFZ() const { return FUmowaNFZ; }
    const std::string& Regon14() const { return FRegon14; }
    const std::string& Nazwa() const { return FNazwa; }
    const std::string& Telefon() const { return FTelefon; }
    const std::string& NadrzednaRegon() const { return FNadrzednaRegon; }
    const std::string& NadrzednaNazwa() const { return FNadrzednaNazwa; }
    const std::string& Id_nadrzedna_root() const { return FId_nadrzedna_root; }
    const std::string& Id_nadrzedna_ext() const { return FId_nadrzedna_ext; }

private:
    void WholeOrganization(P1Node ANode) const;

    const TP1_Firma* FFirma;
    std::int64_t FKlucz = 0;
    std::string FId_miejscepracy_root;
    std::string FId_miejscepracy_root_skr;
    std::string FId_miejscepracy_V;
    std::string FId_miejscepracy_VII;
    std::string FId_miejscepracy_VIII;
    std::string FNazwa_miejscepracy_VIII;
    std::string FId_miejscepracy_ext;
    std::string FId_miejscepracy_ext_skr;
    std::string FUmowaNFZ;
    std::string FRegon14;
    std::string FNazwa;
    std::string FTelefon;
    std::string FNadrzednaRegon;
    std::string FNadrzednaNazwa;
    std::string FId_nadrzedna_root;
    std::string FId_nadrzedna_ext;
};

// The texts of the kinds of practice written under asOrganizationPartOf.
inline constexpr const char* kPraktykaLekarska = "Praktyka lekarska";
inline constexpr const char* kPraktykaPielegniarska = "Praktyka pielęgniarska lub położnicza";

} // namespace qel
