#pragma once
// The Pixel RIS/PACS exchange: the study order (ORM O01) and the result
// messages, which carry the order status, the report and an address of the
// images, stored with the procedure (UWAGI and DANE [Pixel] Link). The file
// names "utf-8" and holds UTF-8 throughout.
#include "BadaniaHL7.h"

#include <string>

namespace qel::hl7 {

// The definition keys of the codes this exchange installs with, and their
// values when a definition names none.
inline constexpr const char* kPixelKodZewnetrzny = "PIXEL";
inline constexpr const char* kPixelAplikacjaZewnetrzna = "RURURA";

class TfrmPixelHL7 : public WymianaBadanHL7 {
public:
    explicit TfrmPixelHL7(KontekstHL7 kontekst);

    // Folders from section `id`; the codes KodZewnetrzny ("PIXEL"),
    // KodSystemu ("S.TARVEL") and AplikacjaZewnetrzna ("RURURA") of the
    // section, those values when it names none.
    void InstalacjaHL7(const TQelParamList& twPACS, const std::string& id);

    bool RejestracjaBadaniaPixel(const PacjentHL7& pacjent, const ZlecenieBadaniaHL7& zlecenie);

    void CzytajPixel(WidokProcedurHL7* AdmHistoria);
};

WymianaNaZadanie& frmPixelHL7();
TfrmPixelHL7* PixelHL7();

} // namespace qel::hl7
