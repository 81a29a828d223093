#pragma once
// The person parties of a P1 document: the practitioner who issues and signs
// it (author and legal authenticator) and the patient it concerns, with a
// guardian for a patient without an identifier of his own (patientRole).
#include "P1_Firma.h"
#include "QelDateTime.h"

#include <cstdint>
#include <string>

namespace qel {

class TQelClientDataSet;
class TQelParamList;

class TP1_LekarzPiel : public TP1_PodmiotObject {
public:
    // An empty practitioner.
    explicit TP1_LekarzPiel(const P1Context& context = {});
    // Reads the practitioner from a received document.
    TP1_LekarzPiel(const P1Context& context, const P1Document& ADocument);

    void Inicjowanie();
    // Loads the person (0: the logged-in user) of the rights group (empty:
    // the person's own); ADowolnyPrac admits an administrative employee.
    void PobierzDane(std::int64_t AKlucz, const std::string& AGrupa, bool ADowolnyPrac);

    P1Node Osoba(P1Node ANode) const;
    P1Node Author(P1Node ANode, const std::string& ATemplate, TDateTime ADataWyst, bool ASpecjalnosc) const;
    P1Node LegalAuthenticator(P1Node ANode, TDateTime ADataWyst) const;

    std::int64_t Klucz() const { return FKlucz; }
    const std::string& Id_uzytkownika_root() const { return FId_uzytkownika_root; }
    const std::string& Id_uzytkownika_ext() const { return FId_uzytkownika_ext; }
    const std::string& Id_rolabiznesowa() const { return FId_rolabiznesowa; }
    const std::string& Typ_personelu() const { return FTyp_personelu; }
    const std::string& Kod() const { return FKod; }
    const std::string& Nazwa() const { return FNazwa; }
    const std::string& Tytul() const { return FTytul; }
    const std::string& Imie() const { return FImie; }
    const std::string& Nazwisko() const { return FNazwisko; }
    const std::string& Telefon() const { return FTelefon; }
    const std::string& KodSpecjalnosci() const { return FKodSpecjalnosci; }
    const std::string& NazwaSpecjalnosci() const { return FNazwaSpecjalnosci; }

private:
    std::int64_t FKlucz = 0;
    std::string FId_uzytkownika_root;
    std::string FId_uzytkownika_ext;
    std::string FId_rolabiznesowa;
    std::string FTyp_personelu;
    std::string FKod;
    std::string FNazwa;
    std::string FTytul;
    std::string FImie;
    std::string FNazwisko;
    std::string FTelefon;
    std::string FKodSpecjalnosci;
    std::string FNazwaSpecjalnosci;
};

inline constexpr const char* kRolaLekarz = "LEKARZ_LEK_DENTYSTA_FELCZER";
inline constexpr const char* kRolaPielegniarka = "PIELEGNIARKA_POLOZNA";
inline constexpr const char* kRolaAdministracja = "PRACOWNIK_ADMINISTRACYJNY";

// The patient module's current rows a P1 exchange reads the patient from:
// Pacjenci and its memo (may be null).
struct PacjentP1 {
    TQelClientDataSet* Pacjenci = nullptr;
    TQelClientDataSet* Memo = nullptr;
};

class TP1_Pacjent : public TP1_PodmiotObject {
public:
    // Loads the patient from the current rows of the patient dataset (columns
    // of Pacjenci), the patient's memo dataset (Legitymacja; may be null) and
    // the prescription header (KASACHORYCH, UPRAWNIENIA; null for other
    // documents). The guardian is read from the database.
    TP1_Pacjent(const P1Context& context, TQelClientDataSet& APacjenci, TQelClientDataSet* APacMemo,
                TQelClientDataSet* ANaglowek);
    // Reads the patient from a received document.
    TP1_Pacjent(const P1Context& context, const P1Document& ADocument);

    P1Node Osoba(P1Node ANode) const;
    P1Node Opiekun(P1Node ANode) const;
    // patientRole under recordTarget; raises "Brak Pesel/dowod/prawo
    // jazdy/paszport/koordynacja/zaświadczenie pacjenta oraz opiekuna" when
    // neither the patient nor the guardian has a usable identifier.
    P1Node PatientRole(P1Node ANode, const TP1_Firma& AFirma, bool AProvider) const;

    std::int64_t Klucz() const { return FKlucz; }
    const std::string& TypIdent() const { return FTypIdent; }
    const std::string& TypIdentOpis() const { return FTypIdentOpis; }
    const std::string& Ident() const { return FIdent; }
    const std::string& Panstwo() const { return FPanstwo; }
    const std::string& PanstwoKod() const { return FPanstwoKod; }
    const std::string& Ubezp() const { return FUbezp; }
    const std::string& UprDod() const { return FUprDod; }
    const std::string& NrLeg() const { return FNrLeg; }
    const std::string& Root() const { return FRoot; }
    const std::string& Extension() const { return FExtension; }
    const std::string& Nazwisko() const { return FNazwisko; }
    const std::string& Imie1() const { return FImie1; }
    const std::string& Imie2() const { return FImie2; }
    TDateTime DataUr() const { return FDataUr; }
    const std::string& Plec() const { return FPlec; }
    const std::string& OpNazwisko() const { return FOpNazwisko; }
    const std::string& OpImie1() const { return FOpImie1; }
    const std::string& OpImie2() const { return FOpImie2; }
    const std::string& OpTypIdent() const { return FOpTypIdent; }
    const std::string& OpIdent() const { return FOpIdent; }
    const std::string& OpPanstwo() const { return FOpPanstwo; }
    const std::string& OpPanstwoKod() const { return FOpPanstwoKod; }
    const std::string& OpRoot() const { return FOpRoot; }
    const std::string& OpExtension() const { return FOpExtension; }
    const std::string& Gender() const { return FGender; }
    const std::string& BirthDate() const { return FBirthDate; }

private:
    void Opiekun(std::int64_t klucz);

    std::int64_t FKlucz = 0;
    std::string FTypIdent;
    std::string FTypIdentOpis;
    std::string FIdent;
    std::string FPanstwo;
    std::string FPanstwoKod;
    std::string FUbezp;
    std::string FUprDod;
    std::string FNrLeg;
    std::string FRoot;
    std::string FExtension;
    std::string FNazwisko;
    std::string FImie1;
    std::string FImie2;
    TDateTime FDataUr = 0;
    std::string FPlec;
    std::string FOpNazwisko;
    std::string FOpImie1;
    std::string FOpImie2;
    std::string FOpTypIdent;
    std::string FOpIdent;
    std::string FOpPanstwo;
    std::string FOpPanstwoKod;
    std::string FOpRoot;
    std::string FOpExtension;
    std::string FGender;
    std::string FBirthDate;
};

// The root of an identifier of that kind and numeric country code; empty
// when the kind's condition (number, country) does not hold.
std::string RootIdentyfikatora(const std::string& kind, const std::string& number, const std::string& country);

// The ISO letter code of the first line of "KodyPanstwISO" whose value is the
// numeric code; empty when none.
std::string KodISOPanstwa(const TQelParamList& params, const std::string& numeric);

} // namespace qel
