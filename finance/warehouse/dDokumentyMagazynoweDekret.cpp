// Posting of a warehouse document into its accounting document: each item's
// posting record is offered to the lines of the accounting document's
// definition, each matching line adds its amount (or its percentage share,
// the shares of consecutive lines of one amount type adding up to the whole)
// to its booking data, and the accounting module writes the booking lines.
#include "dDokumentyMagazynowe.h"

#include "QelDateTime.h"
#include "QelDates.h"
#include "QelErrors.h"

namespace qel {

namespace {

// Picks the receipt (+) or issue (-) amount by the line's amount type: gross, net or VAT. An
// unknown type gives zero, and the caller books nothing for a zero amount.
Decimal KwotaRekordu(const TRekordPozycjiObrotu& r, const std::string& typ)
{
    if (typ == "_D+")
        return r.PrzychodBrutto;
    if (typ == "_DN+")
        return r.PrzychodNetto;
    if (typ == "_DV+")
        return r.PrzychodVat;
    if (typ == "_D-")
        return r.RozchodBrutto;
    if (typ == "_DN-")
        return r.RozchodNetto;
    if (typ == "_DV-")
        return r.RozchodVat;
    return Decimal(0, kCyfryWartosci);
}

// An empty payer on the line accepts every record, "P" only a record with "P", and "N" every other
// record, one without a payer included. Any other line value matches nothing.
bool PasujePlatnik(const std::string& linia, const std::string& rekord)
{
    if (linia.empty())
        return true;
    if (linia == "P")
        return rekord == "P";
    if (linia == "N")
        return rekord != "P";
    return false;
}

} // namespace

// Runs once per item, walking the definition lines in order. The order matters, because
// consecutive percentage lines of one amount type share the running sums below.
void TdmDokumentyMagazynowe::DekretujPozycjeObrotu(int tryb, const TRekordPozycjiObrotu& r)
{
    if (!dmDokumentyKsiegowe)
        return;
    AccountingDocuments& dk = *dmDokumentyKsiegowe;
    // Null when there is no expression module; lines without an expression still post, but the
    // first matching line with one throws.
    wyrazenia_ = dk.YearlyExpressions();
    if (wyrazenia_)
        wyrazenia_->StartCalculation();
    constexpr int kCyfryProcentu = 6;
    const Decimal sto(100, 0), zero(0, 0);
    // s is the percentage already given out and a the amount already booked for it. Both start at
    // zero for each item, so a split never runs across items.
    Decimal s(0, kCyfryProcentu), a(0, kCyfryWartosci);
    std::string poprzedni;
    const bool rwZw = Typ_dokum == "RW" || Typ_dokum == "ZW";
    const std::vector<PostingDefinitionLine>& linie = dk.DefinitionLines();
    for (std::size_t i = 0; i < linie.size(); ++i) {
        const PostingDefinitionLine& l = linie[i];
        if (!l.DoKsiegowania)
            continue;
        if (!l.GrupaMaterialow.empty() && l.GrupaMaterialow != r.Grupa)
            continue;
        // "---" on the line asks for a record with no visit type, while an empty value sets no
        // condition.
        if (!l.TypWizyty.empty() && !(l.TypWizyty == "---" ? r.TypWizyty.empty() : l.TypWizyty == r.TypWizyty))
            continue;
        if (!PasujePlatnik(l.Platnik, r.Platnik))
            continue;
        if (l.Zaklad != 0 && l.Zaklad != r.Zaklad)
            continue;
        if (rwZw && !l.PodtypyRwZw.empty() && l.PodtypyRwZw != r.TypRwZw)
            continue;
        // The signs multiply: a "-" line posted with tryb -1 comes out positive again.
        const int znak = (l.Znak == "-" ? -1 : 1) * tryb;
        Decimal kwota = Decimal::Product(KwotaRekordu(r, l.TypKwoty), Decimal(znak, 0), kCyfryWartosci);
        if (l.TypKwoty != poprzedni || l.ProcZWyr.empty()) {
            s = Decimal(0, kCyfryProcentu);
            a = Decimal(0, kCyfryWartosci);
        }
        // Only lines that passed the filters get here, so a skipped line of another type does not
        // break a run of shares.
        poprzedni = l.TypKwoty;
        if (!l.ProcZWyr.empty()) {
            const std::int64_t klucz = wyrazenia_ ? wyrazenia_->FindExpressionKey(l.ProcZWyr) : 0;
            if (klucz == 0)
                throw Error(kBrakWyrazeniaKsiegowania);
            // The period's month (months 0 and 13 within their year).
            const int m = miesiac_ < 1 ? 1 : (miesiac_ > 12 ? 12 : miesiac_);
            const TDateTime od = EncodeDate(rok_, m, 1);
            // The end is the first day of the next month: month 13 of 2024 is taken as December
            // and gives 1 December 2024 to 1 January 2025. The expression still receives the
            // unclamped miesiac_.
            const TDateTime doo = m == 12 ? EncodeDate(rok_ + 1, 1, 1) : EncodeDate(rok_, m + 1, 1);
            const Decimal w = wyrazenia_->ExpressionValue(klucz, od, doo, miesiac_, miesiac_, "M", magazyn_);
            if (zero < w && w < sto) {
                // A share that would take the sum past 100 starts a new split: 50 after 60 is
                // booked as a fresh 50 percent.
                if (sto < Decimal::Sum(w, s, kCyfryProcentu)) {
                    s = Decimal(0, kCyfryProcentu);
                    a = Decimal(0, kCyfryWartosci);
                }
                // The share that completes 100 takes the remainder instead of its own percentage,
                // so rounding cannot leave a difference. For 200 split 30, 30, 40 the lines get
                // 60, 60 and 200 - 120 = 80.
                if (!(Decimal::Sum(w, s, kCyfryProcentu) < sto)) {
                    kwota = Decimal::Difference(kwota, a, kCyfryWartosci);
                    s = Decimal(0, kCyfryProcentu);
                    a = Decimal(0, kCyfryWartosci);
                } else {
                    kwota = Decimal::Quotient(Decimal::Product(kwota, w, 10), sto, kCyfryWartosci);
                    s = Decimal::Sum(s, w, kCyfryProcentu);
                    a = Decimal::Sum(a, kwota, kCyfryWartosci);
                }
            }
        }
        // Tested before LineData, which would otherwise make booking data for a line with nothing
        // to book.
        if (kwota.IsZero())
            continue;
        PostingLineData& d = dk.LineData(i);
        d.Symbol = r.Symbol;
        std::string opis;
        if (!l.GrupaMaterialow.empty() && l.GrupaMaterialow == r.Grupa)
            opis = r.OpisGrupy;
        if (!l.PodtypyRwZw.empty() && l.PodtypyRwZw == r.TypRwZw && !r.OpisTypuRwZw.empty())
            opis += (opis.empty() ? "" : ", ") + r.OpisTypuRwZw;
        d.Opis = opis;
        // The symbol and description are set for any operation, but only "Ksg" lines receive an
        // entry.
        if (d.Operacja != "Ksg")
            continue;
        PostingEntry e;
        e.Klucze = l.Klucze;
        e.Kwota = kwota;
        // A key fixed on the line wins over the record's own unit, firm or employee. A line that
        // names a type but finds no positive key adds no entry.
        if (l.TypDotyczy.empty()) {
            e.Dotyczy = 0;
        } else if (l.Dotyczy > 0) {
            e.TypDotyczy = l.TypDotyczy;
            e.Dotyczy = l.Dotyczy;
        } else if (l.TypDotyczy == "M" && r.Zaklad > 0) {
            e.TypDotyczy = "M";
            e.Dotyczy = r.Zaklad;
        } else if (l.TypDotyczy == "K" && r.Firma > 0) {
            e.TypDotyczy = "K";
            e.Dotyczy = r.Firma;
        } else if (l.TypDotyczy == "P" && r.Pracownik > 0) {
            e.TypDotyczy = "P";
            e.Dotyczy = r.Pracownik;
        } else {
            continue;
        }
        dk.AddEntry(i, e);
    }
}

void TdmDokumentyMagazynowe::DekretujDokumentObrotu()
{
    if (!dmDokumentyKsiegowe)
        return;
    AccountingDocuments& dk = *dmDokumentyKsiegowe;
    const std::int64_t definicja = dk.DefinitionKey();
    if (definicja <= 0)
        return;
    TQelClientDataSet& p = PozycjaObrotu;
    try {
        work_.Run([&] {
            // Entries are added to the booking data, so whatever an earlier posting left must go
            // first or it would be written again.
            dk.ClearBookings();
            if (p.Active() && !p.IsEmpty()) {
                TRekordPozycjiObrotu rekord;
                p.DisableControls();
                try {
                    for (p.First(); !p.Eof(); p.Next()) {
                        PozycjaObrotuDoRekordu(rekord);
                        DekretujPozycjeObrotu(1, rekord);
                    }
                } catch (...) {
                    p.EnableControls();
                    throw;
                }
                p.EnableControls();
            }
            // Runs after all items have added their entries, and also when the document has no
            // items.
            dk.Post(definicja, 1);
        });
    } catch (...) {
        // Entries added before the failure are dropped here, then the error goes on to the caller.
        dk.ClearBookings();
        throw;
    }
}

} // namespace qel
