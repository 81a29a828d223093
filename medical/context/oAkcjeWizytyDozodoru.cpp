// The writes behind the visit form's visit actions: cancelling a visit with
// everything recorded in it, leaving a treatment cycle, the attachment of
// the examination record and the insurance taken from eWUŚ. Questions are
// asked by the form before these run.
#include "QelCodePages.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "dHistoria.h"
#include "dRuchPrzychodni.h"
#include "oVovarevared.h"

namespace qel {

void TobjPrzychodni::AnulujWizyteDozodoru()
{
    TQelClientDataSet& rp = FdmRuchPrzychodni->RuchPrzychodni;
    if (!Biezacy(rp))
        throw Error("Brak wizyty");
    // The save below stores the whole row, so pending changes of the user would be written
    // together with the cancellation.
    if (Editing(rp))
        throw Error("Najpierw proszę zapisać lub anulować zmiany wizyty");
    const Variant pobyt(FieldIntIfPresent(rp, "POBYT"));
    const Variant zaklad(FieldIntIfPresent(rp, "ZAKLAD"));
    const Variant wizyta(FieldIntIfPresent(rp, "WIZYTA"));
    // One transaction marks the visit and its orders, history entries and services together. Rows
    // are flagged with ANULOWANO and not deleted.
    system_.RunTransaction([&] {
        rp.Edit();
        rp.FieldByName("ANULOWANO").SetAsString("T");
        FdmRuchPrzychodni->RuchPrzychodniZapisz();
        for (const char* tabela : {"UPDATE zlecenia ", "UPDATE historia ", "UPDATE swiadczenia_pacjenta "})
            Zapytanie().QuickExecSQL(std::string(tabela) + "SET anulowano = 'T' " +
                                         "WHERE pobyt = ? AND zaklad = ? AND wizyta = ?",
                                     {}, {pobyt, zaklad, wizyta});
    });
    // Reached only when the transaction has returned without an exception, so a failed
    // cancellation leaves the flag as it was.
    WizytaAnulowana = true;
}

void TobjPrzychodni::OdlaczWizyteOdCyklu()
{
    TQelClientDataSet& rp = FdmRuchPrzychodni->RuchPrzychodni;
    if (!Biezacy(rp))
        throw Error("Brak wizyty");
    if (Editing(rp))
        throw Error("Najpierw proszę zapisać lub anulować zmiany wizyty");
    // Both keys are read before the field is cleared, because the count and the delete below still
    // need the cycle's number.
    const std::int64_t sesja = FieldIntIfPresent(rp, "SESJA_LECZENIA");
    const std::int64_t pacjent = FieldIntIfPresent(rp, "PACJENT");
    if (sesja <= 0)
        return;   // not in a cycle: nothing to detach
    system_.RunTransaction([&] {
        rp.Edit();
        rp.FieldByName("SESJA_LECZENIA").Clear();
        // The save has to come before the count, or this visit would still be counted and the
        // cycle would never reach zero. With two visits in cycle 12, detaching the first leaves 1
        // and the cycle stays; detaching the second leaves 0 and deletes it.
        FdmRuchPrzychodni->RuchPrzychodniZapisz();
        // The cycle stays while any visit of the patient is still in it.
        const std::int64_t pozostale =
            Wartosc("SELECT COUNT(sesja_leczenia) FROM RuchPrzychodni WHERE pacjent = ? AND sesja_leczenia = ?",
                    {Variant(pacjent), Variant(sesja)})
                .AsInteger();
        if (pozostale == 0)
            Zapytanie().QuickExecSQL("DELETE FROM Sesje_leczenia WHERE klucz = ?", {}, {Variant(sesja)});
    });
}

std::vector<std::string> TobjPrzychodni::BledyPortaluNFZ()
{
    TQelClientDataSet& q = Zapytanie();
    q.QuickExecSQL("SELECT * FROM BLEDY_PORTALU WHERE pobyt = ? AND wizyta = ?", {},
                   {Variant(Pobyt()), Variant(Wizyta())});
    std::vector<std::string> linie;
    for (q.First(); !q.Eof(); q.Next()) {
        DataSetField* opis = q.FindField("OPIS");
        // A row without a description still adds an empty line, so there are as many lines as rows
        // found.
        linie.push_back(opis && !opis->IsNull() ? TranslateDOS852(opis->AsString(), false) : std::string());
    }
    // Closed before the test, so the shared query is not left open when the empty result raises.
    q.Close();
    if (linie.empty())
        throw Error("Brak błędów z portalu NFZ");
    return linie;
}

void TobjPrzychodni::ZalacznikBadania(std::int64_t AZalacznik)
{
    TdmHistoria* badanie = dmBadanie();
    if (!badanie || !Biezacy(badanie->Historia))
        throw Error("Brak danych badania wizyty");
    TQelClientDataSet& h = badanie->Historia;
    system_.RunTransaction([&] {
        // An edit already under way is continued, so its other changes are saved along with the
        // attachment. A key of 0 or less removes the attachment.
        if (!Editing(h))
            h.Edit();
        if (AZalacznik > 0)
            h.FieldByName("GRAFIKA").SetAsInteger(AZalacznik);
        else
            h.FieldByName("GRAFIKA").Clear();
        badanie->HistoriaZapisz();
    });
}

bool TobjPrzychodni::UbezpieczenieZEWUS()
{
    TQelClientDataSet& rp = FdmRuchPrzychodni->RuchPrzychodni;
    if (!Biezacy(rp))
        return false;
    // A missing visit date is passed on as 0, for which no answer is looked up and the result is
    // false. The row is put into edit only once an answer has been found.
    DataSetField* data = rp.FindField("PRZ_DATA");
    if (!Pobierz_EWUS(FieldIntIfPresent(rp, "PACJENT"), data && !data->IsNull() ? data->AsDateTime() : 0))
        return false;
    if (!Editing(rp))
        rp.Edit();
    FdmRuchPrzychodni->DaneZEwusDoDozodoru();
    return true;
}

} // namespace qel
