/*
 * Builds the list of insurance titles for a statement, with two titles for minors added in the
 * middle for a carer.
 */
#include "OswiadczenieUbezpieczenia.h"

namespace qel {

std::vector<std::string> TytulyOswiadczenia(const std::string& Typ)
{
    // Any kind other than exactly "OSW" counts as a carer's, an empty one too.
    const bool opiekun = Typ != "OSW";
    std::vector<std::string> t = {
        "1;U=z tytułu objęcia ubezpieczeniem zdrowotnym",
        "2;N=decyzja wójta/burmistrza",
        "5;BU=obyw.polski w okr.30dni od wygaśn.obow.ubezp.- art.67 ust.4",
        "5;UC=obyw.polski po ukończeniu szkoły - art.67 ust.5",
        "5;CH=obyw.polski pobierający zas. chor./wyp. - art.67 ust.6",
        "5;EM=obyw.polski ubiegający się o emeryt./rentę - art.67 ust.7",
    };
    // Adding these two here, between 5 and 8, keeps the basis numbers in ascending order.
    if (opiekun) {
        t.push_back("6;IA=obyw.polski przed ukończeniem 18 roku życia");
        t.push_back("7;IAU=uchodźca przed ukończeniem 18 roku życia");
    }
    t.push_back("8;IB=obyw.polska w okresie ciąży, porodu lub połogu");
    t.push_back("9;IBU=uchodźca w okresie ciąży, porodu lub połogu");
    return t;
}

} // namespace qel
