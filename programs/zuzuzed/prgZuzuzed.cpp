#include "prgZuzuzed.h"
#include "ObslugaZuzuzed.h"
#include "GrupaZakladuFormatki.h"
#include "fDozodorZuzuzed.h"

namespace qel {

WariantDozodoru WariantZuzuzed()
{
    WariantDozodoru w;
    w.programId = "ZUZUZED";
    w.programName = "Dozodor zabiegowy / diagnostyczny";
    w.stan = kStanZabiegowoDiagnostyczny;
    w.grupyMenu = GrupyPokojowZuzuzed();
    w.zakladkaJednostki = ZakladkaUprawnienPokoju;
    // Technicians receive patients in their rooms themselves too.
    w.grupyPrzyjmujacych = {"L", "P", "O", "T", "F"};
    w.przyciskOsoby = "Lekarz / pielęgniarka / fizjoterapeuta / technik";
    w.bezOsobyPrzyjmujacej = "Lekarz / pielęgniarka / fizjoterapeuta / technik";
    return w;
}

TprgZuzuzed::TprgZuzuzed(QWidget* parent) : TprgDozodor(WariantZuzuzed(), parent)
{
    // The room's own visit form in place of the office's.
    zuzuzed::ZarejestrujWizytePokoju();
}

} // namespace qel
