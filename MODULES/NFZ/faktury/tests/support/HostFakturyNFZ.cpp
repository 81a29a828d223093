#include "HostFakturyNFZ.h"

#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelModuleWork.h"
#include "QelNiedostepne.h"
#include "QelNumbers.h"
#include "QelSessions.h"
#include "QelText.h"
#include "dDokumentyKsiegowe.h"
#include "dSystem.h"

#include <algorithm>

namespace qel {

HostFakturyNFZ::HostFakturyNFZ(TdmSystem& system, int rok, int miesiac) : system_(system), rok_(rok), miesiac_(miesiac)
{
    prvDokumenty_ = system_.NewProvider();
    numeracja_ = std::make_unique<TdmDokumentyKsiegowe>(system_);
    definicja_.Typ = "F";
    definicja_.Rodzaj = kRodzajDokumentu;
    definicja_.Rok = rok_;
    sprzedaz_ = std::make_unique<TdmSprzedazZakupy>(system_);
    sprzedaz_->SetDokument(this);
    dokumenty_.SetProvider(prvDokumenty_);
    dokumenty_.TableName = "DokumentyKsiegowe";
    // The number keeps its leading blanks, so that the text order of a
    // series is its numeric order.
    dokumenty_.DisableStringTrim = true;
}

HostFakturyNFZ::~HostFakturyNFZ()
{
    sprzedaz_.reset();
    ReleaseModule(system_, {&dokumenty_}, {&prvDokumenty_});
}

void HostFakturyNFZ::UtworzNowyDokument()
{
    if (Editing(dokumenty_))
        dokumenty_.Cancel();
    sprzedaz_->SpecyfikacjaFakturyAnuluj();
    const std::int64_t klucz = FirstValue(dokumenty_, "SELECT KLUCZ FROM DAJ_DOKUMENTYKSIEGOWE").AsInteger();
    dokumenty_.QuickExecSQL("SELECT * FROM DokumentyKsiegowe WHERE klucz = ?", {}, {Variant(klucz)});
    dokumenty_.Append();
    dokumenty_.FieldByName("KLUCZ").SetAsInteger(klucz);
    dokumenty_.FieldByName("ROK").SetAsInteger(rok_);
    dokumenty_.FieldByName("MIESIAC").SetAsInteger(miesiac_);
    dokumenty_.FieldByName("VATROK").SetAsInteger(rok_);
    dokumenty_.FieldByName("VATMIESIAC").SetAsInteger(miesiac_);
    dokumenty_.FieldByName("RAZEM").SetAsFloat(0);
    // The issue date of a new document is the day it is made.
    dokumenty_.FieldByName("DATA_WYST").SetAsDateTime(Today());
    dokumenty_.FieldByName("TYP").SetAsString(kTypDokumentu);
    dokumenty_.FieldByName("TYP_DOKUM").SetAsString(kRodzajDokumentu);
    sprzedaz_->SpecyfikacjaFakturyOtworz(klucz, false);
}

void HostFakturyNFZ::DokumentyZapisz()
{
    if (!Editing(dokumenty_))
        dokumenty_.Edit();
    DataSetField& numer = dokumenty_.FieldByName("NR_DOKUM");
    const bool nowyNumer = Trim(numer.AsString()).empty();
    try {
        dokumenty_.SaveOrKeepEditing([&] {
            system_.RunTransaction([&] {
                // The next number of the document's series, drawn by the
                // accounting document module under the series' lock held
                // until this transaction ends.
                if (nowyNumer)
                    numeracja_->PobierzNumerDokumentu(dokumenty_);
                dokumenty_.Post();
                dokumenty_.ApplyUpdates(0);
            });
        });
    } catch (...) {
        // A number drawn in a transaction that rolled back is drawn afresh.
        if (nowyNumer && Editing(dokumenty_))
            numer.Clear();
        throw;
    }
}

void HostFakturyNFZ::OdswiezDane()
{
    if (Editing(dokumenty_))
        dokumenty_.Cancel();
    sprzedaz_->SpecyfikacjaFakturyAnuluj();
    Variant klucz(std::int64_t{-1});
    if (dokumenty_.Active() && !dokumenty_.IsEmpty())
        klucz = dokumenty_.FieldByName("KLUCZ").Value();
    dokumenty_.QuickExecSQL("SELECT * FROM DokumentyKsiegowe WHERE klucz = ?", {}, {klucz});
    sprzedaz_->SpecyfikacjaFakturyOtworz(klucz.AsInteger(), false);
}

std::string HostFakturyNFZ::SymbolDokumentuKsiegowego(std::int64_t klucz)
{
    return "FNFZ/" + IntToStr(klucz) + "/" + IntToStr(rok_);
}

void HostFakturyNFZ::NowaPozSpecyfikacji(int lp, bool bezLiczenia)
{
    sprzedaz_->SetImportSpecyfikacji(bezLiczenia);
    sprzedaz_->NowaPozSpecyfikacji(lp, false);
}

void HostFakturyNFZ::SpecyfikacjaFakturyZapisz()
{
    sprzedaz_->SpecyfikacjaFakturyZapisz();
    PrzeliczRazem();
}

void HostFakturyNFZ::PrzeliczRazem()
{
    TQelClientDataSet& linie = sprzedaz_->SpecyfikacjaFaktury;
    // The document's gross total: its lines' gross, a restated line's with a
    // minus sign, so that a correction's total is current less first.
    double razem = 0;
    const int biezacy = linie.RecNo();
    for (linie.First(); !linie.Eof(); linie.Next()) {
        const DataSetField& lp = linie.FieldByName("LPORYGINALU");
        const DataSetField& brutto = linie.FieldByName("BRUTTO");
        const double kwota = brutto.IsNull() ? 0.0 : brutto.AsFloat();
        razem = RoundValue(2, razem + (!lp.IsNull() && lp.AsInteger() >= 1 ? -kwota : kwota));
    }
    if (biezacy > 0)
        linie.SetRecNo(biezacy);
    if (!Editing(dokumenty_))
        dokumenty_.Edit();
    dokumenty_.FieldByName("RAZEM").SetAsFloat(razem);
}

void HostFakturyNFZ::SpecyfikacjaFakturyAnuluj() { sprzedaz_->SpecyfikacjaFakturyAnuluj(); }

void HostFakturyNFZ::KopiujSpecyfikacjeFaktury(bool zerujKorekte, int kopiowanie, bool tylkoOryginal)
{
    // The sales module's own copy, as the invoice form lends it.
    sprzedaz_->KopiujSpecyfikacjeFaktury(zerujKorekte, kopiowanie != 0, tylkoOryginal, kopiowanie);
    PrzeliczRazem();
}

} // namespace qel
