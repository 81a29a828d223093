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
    prvSpecyfikacja_ = system_.NewProvider();
    numeracja_ = std::make_unique<TdmDokumentyKsiegowe>(system_);
    dokumenty_.SetProvider(prvDokumenty_);
    dokumenty_.TableName = "DokumentyKsiegowe";
    // The number keeps its leading blanks, so that the text order of a
    // series is its numeric order.
    dokumenty_.DisableStringTrim = true;
    specyfikacja_.SetProvider(prvSpecyfikacja_);
    specyfikacja_.TableName = "SpecyfikacjaFaktury";
    specyfikacja_.UpdateTableName = "SpecyfikacjaFaktury";
    // The lines are told apart by document and number.
    specyfikacja_.CommandText = "SELECT * FROM SpecyfikacjaFaktury WHERE dokument = -1";
}

HostFakturyNFZ::~HostFakturyNFZ()
{
    ReleaseModule(system_, {&dokumenty_, &specyfikacja_}, {&prvDokumenty_, &prvSpecyfikacja_});
}

void HostFakturyNFZ::UtworzNowyDokument()
{
    if (Editing(dokumenty_))
        dokumenty_.Cancel();
    if (Editing(specyfikacja_))
        specyfikacja_.Cancel();
    const std::int64_t klucz = FirstValue(specyfikacja_, "SELECT KLUCZ FROM DAJ_DOKUMENTYKSIEGOWE").AsInteger();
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
    specyfikacja_.QuickExecSQL("SELECT * FROM SpecyfikacjaFaktury WHERE dokument = ? ORDER BY lp", {}, {Variant(klucz)});
    for (const char* n : {"ILOSC", "CENA"})
        specyfikacja_.FieldByName(n).SetOnChange([this](DataSetField&) { Licz(); });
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
    if (Editing(specyfikacja_))
        specyfikacja_.Cancel();
    Variant klucz(std::int64_t{-1});
    if (dokumenty_.Active() && !dokumenty_.IsEmpty())
        klucz = dokumenty_.FieldByName("KLUCZ").Value();
    dokumenty_.QuickExecSQL("SELECT * FROM DokumentyKsiegowe WHERE klucz = ?", {}, {klucz});
    specyfikacja_.QuickExecSQL("SELECT * FROM SpecyfikacjaFaktury WHERE dokument = ? ORDER BY lp", {}, {klucz});
}

std::string HostFakturyNFZ::SymbolDokumentuKsiegowego(std::int64_t klucz)
{
    return "FNFZ/" + IntToStr(klucz) + "/" + IntToStr(rok_);
}

void HostFakturyNFZ::NowaPozSpecyfikacji(int lp, bool bezLiczenia)
{
    const std::int64_t dokument = dokumenty_.FieldByName("KLUCZ").AsInteger();
    int numer = lp;
    if (numer < 1) {
        numer = 0;
        for (specyfikacja_.First(); !specyfikacja_.Eof(); specyfikacja_.Next())
            numer = std::max<int>(numer, static_cast<int>(specyfikacja_.FieldByName("LP").AsInteger()));
        ++numer;
    }
    specyfikacja_.Append();
    specyfikacja_.FieldByName("DOKUMENT").SetAsInteger(dokument);
    specyfikacja_.FieldByName("LP").SetAsInteger(numer);
    specyfikacja_.FieldByName("ROK").SetAsInteger(rok_);
    specyfikacja_.FieldByName("MIESIAC").SetAsInteger(miesiac_);
    specyfikacja_.FieldByName("TYPCENY").SetAsString("N");
    specyfikacja_.FieldByName("DO_FRY").SetAsString("T");
    specyfikacja_.FieldByName("DLAURZEDU").SetAsString("FP");
    liczeniePozycji_ = !bezLiczenia;
}

// The line's amount from quantity and price (times the weight when there
// is one), its VAT by a numeric rate and the gross.
void HostFakturyNFZ::Licz()
{
    if (!liczeniePozycji_ || !Editing(specyfikacja_))
        return;
    auto f = [this](const char* n) {
        DataSetField& x = specyfikacja_.FieldByName(n);
        return x.IsNull() ? 0.0 : x.AsFloat();
    };
    const double waga = f("WAGA_NFZ");
    const double cena = waga != 0 ? RoundValue(2, f("CENA") * waga) : f("CENA");
    const double netto = RoundValue(2, f("ILOSC") * cena);
    double stawka = 0;
    TryParseFloat(Trim(specyfikacja_.FieldByName("TYPVAT").AsString()), stawka);
    const double vat = RoundValue(2, netto * stawka / 100);
    specyfikacja_.FieldByName("NETTO").SetAsFloat(netto);
    specyfikacja_.FieldByName("VAT").SetAsFloat(vat);
    specyfikacja_.FieldByName("BRUTTO").SetAsFloat(RoundValue(2, netto + vat));
}

void HostFakturyNFZ::SpecyfikacjaFakturyZapisz()
{
    if (Editing(specyfikacja_))
        specyfikacja_.Post();
    system_.RunTransaction([this] { specyfikacja_.ApplyUpdates(0); });
    // The document's gross total: its lines' gross, a restated line's with a
    // minus sign, so that a correction's total is current less first.
    double razem = 0;
    const int biezacy = specyfikacja_.RecNo();
    for (specyfikacja_.First(); !specyfikacja_.Eof(); specyfikacja_.Next()) {
        const DataSetField& lp = specyfikacja_.FieldByName("LPORYGINALU");
        const DataSetField& brutto = specyfikacja_.FieldByName("BRUTTO");
        const double kwota = brutto.IsNull() ? 0.0 : brutto.AsFloat();
        razem = RoundValue(2, razem + (!lp.IsNull() && lp.AsInteger() >= 1 ? -kwota : kwota));
    }
    if (biezacy > 0)
        specyfikacja_.SetRecNo(biezacy);
    if (!Editing(dokumenty_))
        dokumenty_.Edit();
    dokumenty_.FieldByName("RAZEM").SetAsFloat(razem);
}

void HostFakturyNFZ::SpecyfikacjaFakturyAnuluj()
{
    if (Editing(specyfikacja_))
        specyfikacja_.Cancel();
}

void HostFakturyNFZ::KopiujSpecyfikacjeFaktury(bool, int, bool)
{
    const DataSetField& org = dokumenty_.FieldByName("VATORYGKLUCZ");
    if (org.IsNull())
        return;
    const std::int64_t zrodlo = org.AsInteger();
    ScopedProvider provider(system_);
    TQelClientDataSet q;
    q.SetProvider(&*provider);
    q.QuickExecSQL("SELECT * FROM DokumentyKsiegowe WHERE klucz = ?", {}, {Variant(zrodlo)});
    if (!q.IsEmpty() && !q.FieldByName("UMOWA_NFZ").IsNull()) {
        if (!Editing(dokumenty_))
            dokumenty_.Edit();
        for (const char* n : {"UMOWA_NFZ", "KAPITACJA", "ROK_ROZL_NFZ", "MIESIAC_ROZL_NFZ", "TYP_RACH_NFZ", "ODDZIAL_NFZ"})
            dokumenty_.FieldByName(n).SetValue(q.FieldByName(n).Value());
    }
    q.Close();
    // The corrected document's own lines (not its restated ones), in line
    // order, as the lines before the change.
    q.QuickExecSQL("SELECT * FROM SpecyfikacjaFaktury WHERE dokument = ? AND LPORYGINALU IS NULL ORDER BY lp", {},
                   {Variant(zrodlo)});
    for (q.First(); !q.Eof(); q.Next()) {
        NowaPozSpecyfikacji(0, true);
        for (int i = 0; i < q.FieldCount(); ++i) {
            const std::string& nazwa = q.Fields(i).FieldName();
            if (nazwa == "DOKUMENT" || nazwa == "LP" || nazwa == "LPORYGINALU" || nazwa == "KLUCZ")
                continue;
            if (DataSetField* f = specyfikacja_.FindField(nazwa))
                f->SetValue(q.Fields(i).Value());
        }
        specyfikacja_.FieldByName("LPORYGINALU").SetAsInteger(q.FieldByName("LP").AsInteger());
        SpecyfikacjaFakturyZapisz();
    }
    q.Close();
    liczeniePozycji_ = true;
}

} // namespace qel
