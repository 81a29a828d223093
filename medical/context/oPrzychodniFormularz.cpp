// The reads the office visit form asks of the clinic visit controller.
#include "oVovarevared.h"

#include "QelClientDataSet.h"
#include "QelText.h"
#include "ZestawyMemo.h"

namespace qel {

std::string TobjPrzychodni::KodyProcedurWizyty()
{
    // Without both a stay and a visit key the answer is an empty text and no query runs.
    if (FPobyt <= 0 || FWizyta <= 0)
        return {};
    TQelClientDataSet& q = Zapytanie();
    q.QuickExecSQL("SELECT P.MKPM FROM Procedury P, Historia H WHERE H.pobyt = ? AND H.Wizyta = ? AND "
                   "P.Klucz = H.Procedura AND P.MKPM IS NOT NULL AND P.MKPM <> '' ORDER BY P.MKPM",
                   {}, {Variant(FPobyt), Variant(FWizyta)});
    std::string wynik;
    // The separator goes in only once something has been collected, so rows A and B give "A, B".
    // The query does not remove duplicates: a procedure recorded twice in the visit is listed
    // twice.
    for (q.First(); !q.Eof(); q.Next())
        wynik += (wynik.empty() ? "" : ", ") + Trim(q.Fields(0).AsString());
    q.Close();
    return wynik;
}

std::string TobjPrzychodni::UwagiZlecenia(std::int64_t AZlecenie)
{
    return Wartosc("SELECT uwagi FROM Zlecenia WHERE klucz = ?", {Variant(AZlecenie)}).AsString();
}

void TobjPrzychodni::OdczytZestawu(TQelMemoEditObject& AMemoEdit)
{
    OdczytZestawuMemo(AMemoEdit, 0, Zapytanie(), kontekst_.Params);
}

} // namespace qel
