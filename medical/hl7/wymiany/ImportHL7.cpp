/*
 * Reads what the imaging systems sent back, one definition section after another. WymianaPACS
 * gives the section's exchange, and the Typ picks the reader that receives the view.
 * ZwolnijWymianyHL7 lets go of the three shared exchanges at the end.
 */
#include "ImportHL7.h"

#include "BadaniePACS.h"

#include "QelParamList.h"
#include "QelText.h"
#include "fAgfaHL7.h"
#include "fPixelHL7.h"
#include "fVuvidirHL7.h"

namespace qel::hl7 {

bool ImportHL7Wlaczony(const TQelParamList& systemIni)
{
    return UpperCase(Trim(systemIni.ReadAsString("PROGRAM", "IMPORTHL7"))) == "TAK";
}

void ImportHL7(const TQelParamList& definicje, WidokProcedurHL7* widok)
{
    for (int i = 0; i < definicje.Count(); ++i) {
        const std::string id = definicje.SectionName(i);
        const std::string typ = RodzajPACS(definicje, id);
        WymianaNaZadanie* wymiana = WymianaPACS(definicje, id);
        if (!wymiana || !wymiana->JestWymianaHL7())
            continue;
        // The try stands inside the loop, so a reader that throws does not keep the sections after
        // it from being read.
        try {
            if (typ == "AGFA")
                AgfaHL7()->CzytajAgfa(widok);
            else if (typ == "PIXEL")
                PixelHL7()->CzytajPixel(widok);
            else
                VuvidirHL7()->CzytajVuvidir(widok);
        } catch (const std::exception&) {
            // the timed import shows nothing; the next tick reads again
        }
    }
}

void ZwolnijWymianyHL7()
{
    frmAgfaHL7().Zwolnij();
    frmPixelHL7().Zwolnij();
    frmVuvidirHL7().Zwolnij();
}

} // namespace qel::hl7
