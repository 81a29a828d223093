// The services the invoice form template lends the NFZ invoice generator:
// its period and register, its accounting module's current document, the
// classification and kind dictionaries of its register, the contractor and
// the posting, and its sales module's specification lines.
#include "tmpFakturyZakupy.h"

#include "OpisyDefinicji.h"
#include "QelFieldValues.h"
#include "SymboleDokumentow.h"
#include "SzablonFakturZakupow.h"
#include "dDokumentyKsiegowe.h"
#include "dSprzedazZakupy.h"

namespace qel {

void TfrmFakturyZakupyTemplate::UtworzNowyDokument() { TfrmDokumentyKsiegoweTemplate::UtworzNowyDokument(); }

void TfrmFakturyZakupyTemplate::DokumentyZapisz() { dmDokumentyKsiegowe()->DokumentyZapisz(); }

void TfrmFakturyZakupyTemplate::OdswiezDane()
{
    TQelClientDataSet& h = Naglowek();
    const std::int64_t klucz = h.Active() && !h.IsEmpty() ? FieldInt(h, "KLUCZ") : BiezacyDokument();
    if (Editing(h))
        h.Cancel();
    FdmSprzedazZakupy->SpecyfikacjaFakturyAnuluj();
    if (klucz <= 0)
        return;
    dmDokumentyKsiegowe()->SetKluczDokumentu(klucz);
    // A document whose creation rolled back is gone: the form is cleared.
    if (!h.Active() || h.IsEmpty()) {
        WyczyscDane();
        return;
    }
    FdmSprzedazZakupy->SpecyfikacjaFakturyOtworz(klucz, true);
    PodlaczDaneKontrahenta();
    FRekordNaglowka = {};
    FdmSprzedazZakupy->NaglowekDoRekordu(FRekordNaglowka);
    UpdateFormState();
}

void TfrmFakturyZakupyTemplate::UstawDateSprzed() { dmDokumentyKsiegowe()->UstawDateSprzed(); }

TDateTime TfrmFakturyZakupyTemplate::DataSprzedazy() const { return dmDokumentyKsiegowe()->Data_sprzed(); }

void TfrmFakturyZakupyTemplate::SetFakturaNFZ(bool on) { dmDokumentyKsiegowe()->FakturaNFZ = on; }

std::array<int, 3> TfrmFakturyZakupyTemplate::NumerySlownikowKlasyfikacji() const
{
    const TOpisDefDokksiegowego* d = OpisDefDokksiegowego;
    if (!d)
        return {0, 0, 0};
    return {static_cast<int>(d->Klasyfikacja1), static_cast<int>(d->Klasyfikacja2),
            static_cast<int>(d->Klasyfikacja3)};
}

std::vector<std::string> TfrmFakturyZakupyTemplate::SlownikKlasyfikacji(int numer) const
{
    return SlownikKlasyfikacjiFaktur(PlanKont(), numer);
}

std::vector<std::string> TfrmFakturyZakupyTemplate::RodzajeFaktur() const
{
    return OpisDefDokksiegowego ? RodzajeFakturRejestru(*OpisDefDokksiegowego) : std::vector<std::string>{};
}

std::string TfrmFakturyZakupyTemplate::SymbolDokumentuKsiegowego(std::int64_t klucz)
{
    return SymbolDokumentuKsiegowegoZKlucza(klucz);
}

TQelClientDataSet& TfrmFakturyZakupyTemplate::SpecyfikacjaFaktury() { return FdmSprzedazZakupy->SpecyfikacjaFaktury; }

void TfrmFakturyZakupyTemplate::NowaPozSpecyfikacji(int lp, bool bezLiczenia)
{
    FdmSprzedazZakupy->SetImportSpecyfikacji(bezLiczenia);
    FdmSprzedazZakupy->NowaPozSpecyfikacji(lp, false);
}

// The line rules run unless the lines are filled as they are.
void TfrmFakturyZakupyTemplate::SetLiczeniePozycji(bool on) { FdmSprzedazZakupy->SetImportSpecyfikacji(!on); }

void TfrmFakturyZakupyTemplate::SpecyfikacjaFakturyZapisz() { FdmSprzedazZakupy->SpecyfikacjaFakturyZapisz(); }

void TfrmFakturyZakupyTemplate::SpecyfikacjaFakturyAnuluj() { FdmSprzedazZakupy->SpecyfikacjaFakturyAnuluj(); }

void TfrmFakturyZakupyTemplate::KopiujSpecyfikacjeFaktury(bool zerujKorekte, int kopiowanie, bool tylkoOryginal)
{
    FdmSprzedazZakupy->KopiujSpecyfikacjeFaktury(zerujKorekte, kopiowanie != 0, tylkoOryginal, kopiowanie);
}

void TfrmFakturyZakupyTemplate::SetTworzenieSpecyfikacjiNFZ(bool on)
{
    FdmSprzedazZakupy->SetTworzenieSpecyfikacjiNFZ(on);
}

} // namespace qel
