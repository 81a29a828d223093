/*
 * Holds the register's built-in dictionaries as one text of bracketed sections with code=caption
 * lines, and registers it as the defaults of "SrodkiTrwale".
 */
#include "SlownikiSrodkow.h"

#include "QelProgram.h"

namespace qel {

std::string SlownikiSrodkowTekst()
{
    // The captions are only shown, but the codes left of "=" are compared elsewhere:
    // WartosciPozycji branches on "P", "U", "-" and "K", and OpisRodzaju on kind "0", so changing
    // a code here means changing those tests and the stored records. Codes are unique only within
    // a section: "N" appears under the state, the value class and the method. Adjacent literals
    // are joined into one string, so each entry needs its own line break or it would run into the
    // next.
    return "[PodzialSrodkowKsiegowy]\n"
           "0=Srodki trwałe\n"
           "1=Wartości niematerialne i prawne\n"
           "2=Wyposażenie\n"
           "3=Rozliczenie kosztów w czasie\n"
           "[GrupySrodkow]\n"
           "0=Grunty\n"
           "1=Budynki i lokale\n"
           "2=Obiekty inżynierii lądowej i wodnej\n"
           "3=Kotły i maszyny energetyczne\n"
           "4=Maszyny ogólnie stosowane\n"
           "5=Specjalistyczne maszyny, urządzenia\n"
           "6=Urządzenia techniczne\n"
           "7=Środki transportu\n"
           "8=Narzędzia, przyrządy, ruchomości, wyposażenie\n"
           "9=Inwentarz żywy\n"
           "[StanSrodka]\n"
           "C=Czynny\n"
           "N=Nieczynny\n"
           "L=Zlikwidowany\n"
           "[CennoscSrodka]\n"
           "W=Wysokowartościowy\n"
           "N=Niskowartościowy\n"
           "[SezonowoscSrodka]\n"
           "C=Całoroczny\n"
           "S=Sezonowy\n"
           "[AmortyzacjaSrodka]\n"
           "L=Liniowa\n"
           "D=Degresywna\n"
           "P=Przyśpieszona\n"
           "S=Spowolniona\n"
           "N=Nieamortyzowany\n"
           "[TypAmortyzacji]\n"
           "A=Amortyzacja\n"
           "U=Umorzenie\n"
           "[NaliczeniaSrodkow]\n"
           "P=Przyjęcie do ewidencji\n"
           "U=Usunięcie z ewidencji\n"
           "-=Przeniesienie środka\n"
           "A=Odpis amortyzacyjny\n"
           "W=Wyłączenie z użytkowania\n"
           "R=Przekazanie do użytkowania\n"
           "K=Korekty\n"
           "[Procent_kup]\n"
           "Proc_kup=KUP\n"
           "Proc_nkup=NKUP\n"
           "Proc_nkup8=NKUP art 8\n"
           "Proc_reszta=bez powyższych\n"
           "Proc_kup_reszta=bez KUP\n"
           "Proc_nkup_reszta=bez NKUP\n"
           "Proc_nkup8_reszta=bez NKUP art 8\n";
}

void ZarejestrujSlownikiSrodkow()
{
    TQelProgram::RegisterDefaultParams("SrodkiTrwale", SlownikiSrodkowTekst());
}

} // namespace qel
