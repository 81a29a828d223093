#pragma once
// The e-prescription exchange module: builds the documents of the items of
// a prescription with the parties the exchange loaded, as the UTF-8 text
// that is signed and sent. The signing, the envelopes and the calls of the
// P1 service build on it.
#include "P1_Recepta.h"

#include <string>

namespace qel {

class TQelClientDataSet;

class TdmE_recepta {
public:
    explicit TdmE_recepta(const P1Context& context = {});
    TdmE_recepta(const TdmE_recepta&) = delete;
    TdmE_recepta& operator=(const TdmE_recepta&) = delete;

    // The parties, loaded (and checked) by the exchange before any document.
    const TP1_Firma* Firma = nullptr;
    const TP1_zaklad* Zaklad = nullptr;
    const TP1_LekarzPiel* Lekarz = nullptr;
    const TP1_Pacjent* Pacjent = nullptr;
    // The prescription module's header and items, standing on the
    // prescription and the item.
    TQelClientDataSet* Naglowek = nullptr;
    TQelClientDataSet* Recepty = nullptr;
    // The day a cancellation is dated (0: today).
    TDateTime Dzis = 0;

    // The trees of the last documents built.
    P1Document Recepta;
    P1Document Anulowanie;

    // The e-prescription document of the current item, finished.
    std::string DokumentPozycji();
    // The document cancelling the current item, finished.
    std::string DokumentAnulowania();

private:
    void Sprawdz() const;

    P1Context context_;
};

} // namespace qel
