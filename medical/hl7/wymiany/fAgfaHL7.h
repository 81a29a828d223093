#pragma once
// The Agfa PACS exchange: the patient (ADT A01 for a patient new to the
// PACS, A08 otherwise), the study order (ORM O01) and the study's
// description as a draft or approved report (ORU R01), and the order-status
// messages the PACS leaves in the input folder, which move the study's stage
// on. Texts go into the file as plain Latin letters or ISO 8859-2 ("8859/2").
#include "BadaniaHL7.h"

#include <string>
#include <vector>

namespace qel::hl7 {

// The definition key of the ordering application in ORC-17.
inline constexpr const char* kKluczZleceniodawcyAgfa = "Zleceniodawca";
inline constexpr const char* kZleceniodawcaAgfa = "TARVEL";

class TfrmAgfaHL7 : public WymianaBadanHL7 {
public:
    explicit TfrmAgfaHL7(KontekstHL7 kontekst);

    // Folders and codes from section `id` (the codes KodZewnetrzny and
    // KodSystemu of the section; no external application).
    void InstalacjaHL7(const TQelParamList& twPACS, const std::string& id);

    bool PacjentDoAgfa(std::int64_t pacjent, const std::string& pesel, const std::string& imie,
                       const std::string& nazwisko, const std::string& plec, TDateTime dataUr, bool nowy);
    bool RejestracjaBadania(std::int64_t pacjent, const std::string& pesel, const std::string& imie,
                            const std::string& nazwisko, const std::string& plec, TDateTime dataUr,
                            const std::string& dicom_nr, std::int64_t procedura, const std::string& icd,
                            const std::string& nazwaProc, TDateTime dataProc, const std::string& ZakladZlecajacy,
                            const std::string& lek_symbol, const std::string& lek_imie,
                            const std::string& lek_nazwisko);
    bool OpisDoAgfa(std::int64_t pacjent, const std::string& pesel, const std::string& imie,
                    const std::string& nazwisko, const std::string& plec, TDateTime dataUr, const std::string& dicom_nr,
                    std::int64_t procedura, const std::string& icd, const std::string& nazwaProc, TDateTime dataProc,
                    const std::vector<std::string>& opis, bool zatwierdzony, const std::string& ZakladZlecajacy,
                    const std::string& lek_symbol, const std::string& lek_imie, const std::string& lek_nazwisko,
                    const std::string& opis_lek_symbol, const std::string& opis_lek_imie,
                    const std::string& opis_lek_nazwisko, TDateTime opis_data);

    // Reads the input folder; a study shown in the view is changed there.
    void CzytajAgfa(WidokProcedurHL7* AdmHistoria);

private:
    struct Badanie {
        std::int64_t pacjent;
        std::string pesel, imie, nazwisko, plec;
        TDateTime dataUr;
        std::string dicom_nr;
        std::int64_t procedura;
        std::string icd, nazwaProc;
        TDateTime dataProc;
        std::string ZakladZlecajacy, lek_symbol, lek_imie, lek_nazwisko;
    };
    void PID(TfrmHL7& hl7, const Badanie& b);
    bool OrcObr(TfrmHL7& hl7, const Badanie& b, bool opis, bool zatwierdzony, std::string& blad);
    std::string zleceniodawca_ = kZleceniodawcaAgfa;
};

// The exchange's one instance, created on demand in the running program.
WymianaNaZadanie& frmAgfaHL7();
TfrmAgfaHL7* AgfaHL7();

} // namespace qel::hl7
