/*
 * Drives the data module through the steps of editing an asset document: new header, item appended
 * or put into edit, item saved or deleted, or all cancelled. The only state held here is
 * edytowana_, which lets an item be saved once per edit. Saving and deleting recalculate first and
 * write the header last, inside one transaction.
 */
#include "DokumentSrodkaSerwis.h"

#include "QelErrors.h"
#include "QelFieldValues.h"
#include "dSrodki.h"

namespace qel {

namespace {
constexpr const char* kPozycjaNieEdytowana = "Pozycja nie była edytowana";
} // namespace

void DokumentSrodkaSerwis::NowyDokument(std::int64_t zaklad, bool korekta)
{
    // A pending item belongs to the previous header, so it is dropped before the new one is
    // appended.
    dm_.PozycjeDokSrodkowAnuluj();
    dm_.DokumentySrodkowAppend(zaklad, korekta);
    edytowana_ = false;
}

bool DokumentSrodkaSerwis::ZapiszDokument()
{
    if (!dm_.DokumentySrodkowPotwierdz())
        return false;
    dm_.DokumentySrodkowZapisz();
    return true;
}

void DokumentSrodkaSerwis::NowaPozycja(std::int64_t pozycja)
{
    TQelClientDataSet& h = dm_.DokumentySrodkow;
    dm_.PozycjeDokSrodkowAppend(FieldInt(h, "KLUCZ"), TrimmedText(h, "KOREKTA") == "T", pozycja);
    edytowana_ = true;
}

void DokumentSrodkaSerwis::EdytujPozycje()
{
    TQelClientDataSet& p = dm_.PozycjeDokSrodkow;
    // An item already in edit keeps its typed values.
    if (!Editing(p))
        p.Edit();
    edytowana_ = true;
}

bool DokumentSrodkaSerwis::ZapiszPozycje()
{
    if (!edytowana_)
        throw Error(kPozycjaNieEdytowana);
    // The header's question comes before the write transaction.
    if (!dm_.DokumentySrodkowPotwierdz())
        return false;
    // The asset is current before the step starts, so that a failure takes
    // back what the step did to it.
    dm_.AktywujSrodekPozycji();
    SaveOrKeepEditing({&dm_.PozycjeDokSrodkow, &dm_.SrodkiTrwale, &dm_.DokumentySrodkow, &dm_.SrodekPrzeniesiony},
                      [&] {
                          dm_.SrodkiTransakcja([&] {
                              // The recalculation changes the item, asset and header, so it must
                              // precede their saves.
                              dm_.PozycjeDokSrodkowTestujIPrzelicz(dm_.DokumentySrodkow);
                              dm_.PozycjeDokSrodkowZapisz();
                              if (dm_.SrodkiTrwale.Active() && Editing(dm_.SrodkiTrwale))
                                  dm_.SrodkiZapisz();
                              dm_.DokumentySrodkowZapisz();
                          });
                      });
    // Reached only on success: after an exception or a No the flag stays set and the save can be
    // repeated.
    edytowana_ = false;
    return true;
}

void DokumentSrodkaSerwis::UsunPozycje(bool bezDokumentu, bool zawszeDoSrodka)
{
    TQelClientDataSet& p = dm_.PozycjeDokSrodkow;
    if (!p.Active() || p.IsEmpty())
        return;
    // Pending edits are dropped, since the totals hold the stored amounts and those must come out.
    if (Editing(p))
        p.Cancel();
    // What the removal takes out: the item as stored.
    dm_.ZapamietajPozycje();
    dm_.AktywujSrodekPozycji();
    SaveOrKeepEditing({&p, &dm_.SrodkiTrwale, &dm_.DokumentySrodkow, &dm_.SrodekPrzeniesiony}, [&] {
        dm_.SrodkiTransakcja([&] {
            // The recalculation reads the current item, so it runs before the row is deleted.
            dm_.PozycjeDokSrodkowPrzeliczUsuniecie(dm_.DokumentySrodkow, bezDokumentu, zawszeDoSrodka);
            dm_.PozycjeDokSrodkowUsun();
            dm_.DokumentySrodkowZapisz();
        });
    });
    edytowana_ = false;
}

void DokumentSrodkaSerwis::Anuluj()
{
    dm_.PozycjeDokSrodkowAnuluj();
    dm_.DokumentySrodkowAnuluj();
    dm_.SrodkiAnuluj();
    edytowana_ = false;
}

} // namespace qel
