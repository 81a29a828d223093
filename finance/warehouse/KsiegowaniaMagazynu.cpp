/*
 * Lets a warehouse posting work on an accounting document definition without knowing the
 * accounting module. The posting reads the definition's lines, then edits symbols and descriptions
 * and adds entries under a line's index, and at last posts. Edited texts live in a cache keyed by
 * that index and are copied into the definition's booking data with each entry and again just
 * before posting.
 */
#include "KsiegowaniaMagazynu.h"

#include "OpisyDefinicji.h"
#include "RoczneDaneFinansowe.h"
#include "dDokumentyKsiegowe.h"
#include "dWyrazenia.h"

namespace qel {

// The yearly data's expressions: a new calculation, the key of an
// identifier and the value of an expression (all documents, no callback).
class TKsiegowaniaMagazynu::Wyrazenia : public AccountingExpressions {
public:
    explicit Wyrazenia(TdmWyrazenia& modul) : modul_(modul) {}
    void StartCalculation() override { modul_.NoweObliczenia(); }
    std::int64_t FindExpressionKey(const std::string& identifier) override
    {
        return modul_.WyszukajKluczWyrazenia(identifier, "");
    }
    Decimal ExpressionValue(std::int64_t key, TDateTime from, TDateTime to, int monthFrom, int monthTo,
                            const std::string& subjectType, std::int64_t subject) override
    {
        return modul_.WartoscWyrazenia(key, from, to, monthFrom, monthTo, subjectType, subject, 0);
    }

private:
    TdmWyrazenia& modul_;
};

TKsiegowaniaMagazynu::TKsiegowaniaMagazynu(TdmDokumentyKsiegowe& modul, TOpisDefDokksiegowego& definicja)
    : modul_(modul), definicja_(definicja)
{
}

TKsiegowaniaMagazynu::~TKsiegowaniaMagazynu() = default;

std::int64_t TKsiegowaniaMagazynu::DefinitionKey() { return definicja_.Klucz; }

const std::vector<PostingDefinitionLine>& TKsiegowaniaMagazynu::DefinitionLines()
{
    // The list is rebuilt on each call, so references into an earlier result must not be kept. An
    // element's position equals its index in Skladniki, which is the number LineData and AddEntry
    // expect.
    linie_.clear();
    for (const std::unique_ptr<TOpisPozDefDokksiegowego>& s : definicja_.Skladniki) {
        PostingDefinitionLine l;
        l.DoKsiegowania = s->DoKsiegowania;
        l.GrupaMaterialow = s->GrupaMaterialow;
        l.PodtypyRwZw = s->PodtypyRwZw;
        l.TypWizyty = s->TypWizyty;
        l.Platnik = s->Platnik;
        l.Zaklad = s->Zaklad;
        l.TypKwoty = s->TypKwoty;
        l.Znak = s->Znak;
        l.ProcZWyr = s->ProcZWyr;
        l.TypDotyczy = s->TypDotyczy;
        l.Dotyczy = s->Dotyczy;
        l.Klucze = s->Klucze;
        linie_.push_back(std::move(l));
    }
    return linie_;
}

PostingLineData& TKsiegowaniaMagazynu::LineData(std::size_t line)
{
    // The first request for a line copies its texts from the definition; later ones return the
    // same cached copy, edits included. Map nodes do not move, so the reference holds until
    // ClearBookings. An index past the last line throws from at().
    auto it = dane_.find(line);
    if (it == dane_.end()) {
        const TDaneDoKsiegowania& d = definicja_.DaneDoKsiegowania(*definicja_.Skladniki.at(line));
        it = dane_.emplace(line, PostingLineData{d.Symbol, d.Opis, d.Operacja}).first;
    }
    return it->second;
}

void TKsiegowaniaMagazynu::AddEntry(std::size_t line, const PostingEntry& e)
{
    const PostingLineData& opis = LineData(line);
    TDaneDoKsiegowania& d = definicja_.DaneDoKsiegowania(*definicja_.Skladniki.at(line));
    d.Symbol = opis.Symbol;
    d.Opis = opis.Opis;
    d.PozycjaKsiegowania(e.TypDotyczy, e.Dotyczy, e.Klucze, 0, 0, 0, Decimal(0, kSkalaPozycji), e.Kwota, "", "", 0,
                         Decimal(0, 2), "", "");
}

void TKsiegowaniaMagazynu::ClearBookings()
{
    // The cache goes together with the bookings, otherwise texts edited for the old bookings would
    // be written over the new ones.
    definicja_.WyczyscKsiegowania(true);
    dane_.clear();
}

AccountingExpressions* TKsiegowaniaMagazynu::YearlyExpressions()
{
    TRoczneDaneFinansowe* roczne = modul_.RoczneDaneFinansowe();
    TdmWyrazenia* w = roczne ? roczne->Wyrazenia() : nullptr;
    if (!w)
        return nullptr;
    // The adapter is built once and stays owned by this object; it keeps a reference to the module
    // found then. Callers must expect null when there is no yearly data.
    if (!wyrazenia_)
        wyrazenia_ = std::make_unique<Wyrazenia>(*w);
    return wyrazenia_.get();
}

// The symbols and descriptions the posting gave each line's booking data.
void TKsiegowaniaMagazynu::PrzeniesOpisy()
{
    for (const auto& [line, opis] : dane_) {
        TDaneDoKsiegowania& d = definicja_.DaneDoKsiegowania(*definicja_.Skladniki.at(line));
        d.Symbol = opis.Symbol;
        d.Opis = opis.Opis;
    }
}

void TKsiegowaniaMagazynu::Post(std::int64_t, int clearingMode)
{
    // The caller may have changed a text through LineData after the last AddEntry, so the texts
    // are copied once more. The definition posted is the one given at construction, not the key
    // passed in.
    PrzeniesOpisy();
    modul_.Dekretuj(definicja_, clearingMode, false);
}

} // namespace qel
