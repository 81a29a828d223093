#pragma once
// E-referrals: the referral data of an order of type "S" (gathered from the
// order row, its memo of referral details and the diagnoses of the visit or
// stay, or read back from a received e-referral), the CDA e-referral in its
// three kinds, the CDA document that cancels an issued e-referral, and the
// routines that assemble each of them into the text that is signed and sent.
//
// Texts the order's users typed pass PlainXmlText before they are kept here;
// the line breaks the builders put into descriptions are written as real
// "br" elements and everything else as escaped text, so nothing stored ever
// becomes markup of the signed document.
#include "P1_Osoby.h"
#include "QelDateTime.h"
#include "QelParamList.h"

#include <array>
#include <cstdint>
#include <string>

namespace qel {

class TQelClientDataSet;

// The texts of the referral data and the documents.
inline constexpr const char* kBrakDanychRozpoznania = "Brak danych rozpoznania";
inline constexpr const char* kBrakRozpoznaniaZasadniczego = "Brak rozpoznania zasadniczego";
inline constexpr const char* kBrakGdzieSkierowanie = "Brak danych gdzie / do kogo jest skierowanie ";
inline constexpr const char* kBrakOpisuSkierowania = "Brak rodzaju / opisu skierowania ";
inline constexpr const char* kTytulSkierSpecjalistyka = "Skierowanie do poradni specjalistycznej";
inline constexpr const char* kTytulSkierBadanie = "Skierowanie na badanie diagnostyczne";
inline constexpr const char* kTytulSkierRehabilitacja = "Skierowanie na rehabilitację";
inline constexpr const char* kTytulSkierZabieg = "Skierowanie na zabieg";
inline constexpr const char* kTytulSkierDoSzpitala = "Skierowanie do szpitala";
inline constexpr const char* kTytulAnulowania = "Dokument anulujący";
inline constexpr const char* kKlasaBadanieLeczenie = "Skierowanie na badanie lub leczenie";
inline constexpr const char* kKlasaKonsultacja = "Skierowanie na konsultację";
inline constexpr const char* kPilneOdczytane = " (PILNE !)";
inline constexpr const char* kPilne = "PILNE!";
inline constexpr const char* kWersjaSkierowania = "1.3.1";

// The referral data of one order.
class TP1_Zlecenie : public TP1_DataObject {
public:
    // The order row AZlecenie (the order dataset positioned on it) with the
    // diagnosis row ARozpoznania (the visit row of a clinic visit or the ward
    // movement of a stay; null or a missing column reads as empty). Data
    // errors go to the error list; nothing is raised.
    TP1_Zlecenie(TQelClientDataSet& AZlecenie, TQelClientDataSet* ARozpoznania);
    // The referral data of a received e-referral; what the document lacks
    // stays empty. The tree must come from P1Document::LoadFromXML.
    explicit TP1_Zlecenie(const P1Document& ADocument);

    std::int64_t Klucz() const { return FKlucz; }
    TDateTime Data() const { return FData; }
    const std::string& NrSkierowania() const { return FNrSkierowania; }
    const std::string& NrSkierowaniaRoot() const { return FNrSkierowaniaRoot; }
    const std::string& Tytul() const { return FTytul; }
    const std::string& RodzajKod() const { return FRodzajKod; }
    const std::string& RodzajOpisTarvel() const { return FRodzajOpisTarvel; }
    const std::string& RodzajOpis() const { return FRodzajOpis; }
    const std::string& Zlec() const { return FZlec; }
    const std::string& Zas1() const { return FZas1; }
    const std::string& Wsp(int i) const { return FWsp[static_cast<std::size_t>(i - 1)]; }
    const std::string& OpisZlec() const { return FOpisZlec; }
    const std::string& OpisZas1() const { return FOpisZas1; }
    const std::string& OpisWsp(int i) const { return FOpisWsp[static_cast<std::size_t>(i - 1)]; }
    const std::string& Proc() const { return FProc; }
    const std::string& OpisProc() const { return FOpisProc; }
    const std::string& VIII_szp() const { return FVIII_szp; }
    const std::string& VIII_spec() const { return FVIII_spec; }
    const std::string& VIII_diag() const { return FVIII_diag; }
    const std::string& VIII_szp_nazwa() const { return FVIII_szp_nazwa; }
    const std::string& VIII_spec_nazwa() const { return FVIII_spec_nazwa; }
    const std::string& VIII_diag_nazwa() const { return FVIII_diag_nazwa; }
    const std::string& Opis_szp() const { return FOpis_szp; }
    const std::string& Opis_spec() const { return FOpis_spec; }
    const std::string& Opis_diag() const { return FOpis_diag; }
    const std::string& Cel_spec() const { return FCel_spec; }
    const std::string& Cel_diag() const { return FCel_diag; }
    const std::string& Wykonano_spec() const { return FWykonano_spec; }
    const std::string& Wykonano_diag() const { return FWykonano_diag; }
    const std::string& Pilnosc_spec() const { return FPilnosc_spec; }
    const std::string& Pilnosc_diag() const { return FPilnosc_diag; }
    const std::string& Pilnosc_szp() const { return FPilnosc_szp; }
    const TQelParamList& Rehab_dane() const { return FRehab_dane; }
    int Rehab_ilosc() const { return FRehab_ilosc; }
    const std::string& Rozpoznania() const { return FRozpoznania; }
    const std::string& OpisyRozpoznan() const { return FOpisyRozpoznan; }
    const std::string& Ubezp() const { return FUbezp; }
    bool Pelnoplatne() const { return FPelnoplatne; }
    const std::string& VIII() const { return FVIII; }
    const std::string& VIII_nazwa() const { return FVIII_nazwa; }
    const std::string& Opis() const { return FOpis; }
    const std::string& CelWykonano() const { return FCelWykonano; }
    bool ZlecPilne() const { return FZlecPilne; }

    // "S" and the key left-padded with "0" to 21 digits.
    static std::string NumerSkierowania(std::int64_t AKlucz);

private:
    std::int64_t FKlucz = 0;
    TDateTime FData = 0;
    std::string FNrSkierowania;
    std::string FNrSkierowaniaRoot;
    std::string FTytul;
    std::string FRodzajKod;
    std::string FRodzajOpisTarvel;
    std::string FRodzajOpis;
    std::string FZlec;
    std::string FZas1;
    std::array<std::string, 5> FWsp;
    std::string FOpisZlec;
    std::string FOpisZas1;
    std::array<std::string, 5> FOpisWsp;
    std::string FProc;
    std::string FOpisProc;
    std::string FVIII_szp, FVIII_spec, FVIII_diag;
    std::string FVIII_szp_nazwa, FVIII_spec_nazwa, FVIII_diag_nazwa;
    std::string FOpis_szp, FOpis_spec, FOpis_diag;
    std::string FCel_spec, FCel_diag;
    std::string FWykonano_spec, FWykonano_diag;
    std::string FPilnosc_spec, FPilnosc_diag, FPilnosc_szp;
    TQelParamList FRehab_dane;
    int FRehab_ilosc = 0;
    std::string FRozpoznania;
    std::string FOpisyRozpoznan;
    std::string FUbezp;
    bool FPelnoplatne = false;
    std::string FVIII;
    std::string FVIII_nazwa;
    std::string FOpis;
    std::string FCelWykonano;
    bool FZlecPilne = false;
};

// The e-referral document being built on the caller's tree.
class TP1_DokumentSkierowania : public TP1_ClinicalDocument {
public:
    // Empties the tree and writes the header elements.
    TP1_DokumentSkierowania(P1Document& ADocument, const TP1_Firma& AFirma, const TP1_Zlecenie& AZlecenie,
                            const std::string& ATitle, const std::string& AWersja);

    // The body with two sections, or three.
    void CreateComponent(bool ASect3);
    // Section 1: the diagnoses.
    void Rozpoznanie(const TP1_Zlecenie& AZlecenie);
    // Section 2 (target, description, purpose, tests done, procedure) and,
    // with rehabilitation entries, section 3. Raises for a missing target or
    // description.
    void GdzieOpis(const std::string& AGdzieKod, const std::string& AGdzieNazwa, const std::string& AOpis,
                   const std::string& AProc, const std::string& AOpisProc, const std::string& ACel,
                   const std::string& AWykonano, const TQelParamList* ARehab);
    // The ordering document with the priority "UR".
    void UstawPilnosc(const TP1_Firma& AFirma, const TP1_Zlecenie& AZlecenie);

    P1Node Code() const { return FCode; }
    P1Node RecordTarget() const { return FRecordTarget; }
    P1Node Component() const { return FComponent; }
    P1Node StructuredBody() const { return FStructuredBody; }
    P1Node Section1() const { return FSection1; }
    P1Node Section2() const { return FSection2; }
    P1Node Section3() const { return FSection3; }

private:
    P1Node FCode;
    P1Node FRecordTarget;
    P1Node FComponent;
    P1Node FStructuredBody;
    P1Node FSection1;
    P1Node FSection2;
    P1Node FSection3;
};

class TP1_SkierSpecjalistyka : public TP1_DokumentSkierowania {
public:
    TP1_SkierSpecjalistyka(P1Document& ADocument, const TP1_Firma& AFirma, const TP1_Zlecenie& AZlecenie);
};

class TP1_SkierDiagZab : public TP1_DokumentSkierowania {
public:
    TP1_SkierDiagZab(P1Document& ADocument, const TP1_Firma& AFirma, const TP1_Zlecenie& AZlecenie,
                     const std::string& ATitle);
};

class TP1_SkierDoSzpitala : public TP1_DokumentSkierowania {
public:
    TP1_SkierDoSzpitala(P1Document& ADocument, const TP1_Firma& AFirma, const TP1_Zlecenie& AZlecenie);
};

// The document that cancels an issued e-referral; ADzis is the day it is made.
class TP1_AnulowanieSkierowania : public TP1_ClinicalDocument {
public:
    TP1_AnulowanieSkierowania(P1Document& ADocument, const TP1_Firma& AFirma, const TP1_Zlecenie& AZlecenie,
                              TDateTime ADzis);

    P1Node Code() const { return FCode; }
    P1Node RecordTarget() const { return FRecordTarget; }

private:
    P1Node FCode;
    P1Node FRecordTarget;
};

// --- assembly -------------------------------------------------------------------------

enum class RodzajSkierowania { Specjalistyka, DiagZab, DoSzpitala };

// The title of a test, procedure or rehabilitation referral by its kind:
// "DGN" a diagnostic test, "REH" rehabilitation, any other a procedure.
std::string TytulSkierowaniaDiagZab(const std::string& ARodzaj);

// The parties of a document, loaded by the caller.
struct StronySkierowania {
    const TP1_Firma& Firma;
    const TP1_zaklad& Zaklad;
    const TP1_LekarzPiel& Lekarz;
    const TP1_Pacjent& Pacjent;
};

// Builds the e-referral of the kind on the caller's tree and returns its text
// (UTF-8, the text that is signed). Every data error of the order and the
// parties, a missing target and a missing description raise before the tree
// is touched. ATitle is the title of a DiagZab referral (TytulSkierowaniaDiagZab).
std::string ZbudujSkierowanie(P1Document& ADocument, RodzajSkierowania ARodzaj, const StronySkierowania& AStrony,
                              const TP1_Zlecenie& AZlecenie, const std::string& ATitle = {});

// Builds the cancellation of the order's e-referral, made on ADzis.
std::string ZbudujAnulowanieSkierowania(P1Document& ADocument, const StronySkierowania& AStrony,
                                        const TP1_Zlecenie& AZlecenie, TDateTime ADzis);

// The number of the referral a cancellation withdraws: provider root + ".4.1"
// and the referral number.
struct NumerAnulowanegoSkierowania {
    std::string root;
    std::string extension;
};
NumerAnulowanegoSkierowania NumerSkierowaniaDoAnulowania(const TP1_Firma& AFirma, const TP1_Zlecenie& AZlecenie);

} // namespace qel
