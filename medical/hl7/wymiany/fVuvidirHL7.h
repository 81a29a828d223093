#pragma once
// The Vuvidir RIS exchange: the study order (ORM O01, with the patient's
// payer) and the result messages, which carry the order status, a report
// text or a reference to a report document, and an address of the images,
// stored with the procedure (UWAGI and DANE [Vuvidir] Link). The header
// names "CP1250" while the texts are ISO 8859-2: that peer reads them so.
#include "BadaniaHL7.h"

#include <string>

namespace qel::hl7 {

inline constexpr const char* kVuvidirKodZewnetrzny = "VUVIDIR";
inline constexpr const char* kVuvidirAplikacjaZewnetrzna = "VUVIDIR";

class TfrmVuvidirHL7 : public WymianaBadanHL7 {
public:
    explicit TfrmVuvidirHL7(KontekstHL7 kontekst);

    // Folders from section `id`; the codes KodZewnetrzny ("VUVIDIR"),
    // KodSystemu ("S.TARVEL") and AplikacjaZewnetrzna ("VUVIDIR") of the
    // section, those values when it names none.
    void InstalacjaHL7(const TQelParamList& twPACS, const std::string& id);

    bool RejestracjaBadaniaVuvidir(const PacjentHL7& pacjent, const ZlecenieBadaniaHL7& zlecenie);

    void CzytajVuvidir(WidokProcedurHL7* AdmHistoria);
};

// The program's instance, made at its start and counting as not installed
// until a definition installs it.
WymianaNaZadanie& frmVuvidirHL7();
TfrmVuvidirHL7* VuvidirHL7();

} // namespace qel::hl7
