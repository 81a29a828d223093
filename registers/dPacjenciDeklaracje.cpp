// The patient register's declaration services, answered by the
// declarations' own routines on the query the module hands in.
#include "dDeklaracjeNFZ.h"
#include "QelNiedostepne.h"
#include "dPacjenci.h"

#include "QelErrors.h"

namespace qel {

namespace {
TQelClientDataSet& Query(TQelClientDataSet* query)
{
    if (!query)
        FunkcjaNiedostepna("deklaracje NFZ bez zapytania modułu pacjentów");
    return *query;
}
} // namespace

int PatientNeighbourServices::ActiveDeclarationsAt(std::int64_t pacjent, TDateTime data)
{
    return AktywneDeklaracjeNaDzien(Query(query_), pacjent, data);
}

void PatientNeighbourServices::CloseDeclarationsAt(std::int64_t pacjent, TDateTime data)
{
    ZamknijDeklaracjeNaDzien(Query(query_), pacjent, data);
}

void PatientNeighbourServices::FillDeclarationFields(TQelFields& fields, std::int64_t pacjent)
{
    PolaDeklaracjiPacjenta(fields, Query(query_), pacjent);
}

} // namespace qel
