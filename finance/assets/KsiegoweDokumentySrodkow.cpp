/*
 * Carries one asset item's posting between the posting code and the accounting document module.
 * PostingDocument and PostingLines copy the open document and the definition's lines into plain
 * structures; Dane, Suma and Wpis then receive the results and write them into the booking data
 * that the definition holds for each line. A line is known only by its position, so Skladniki must
 * keep its order and size from PostingLines until the last of those calls. Post finally hands the
 * definition to the module. Auxiliary records are read through a query and provider of the
 * object's own.
 */
#include "KsiegoweDokumentySrodkow.h"

#include "OpisyDefinicji.h"
#include "QelDates.h"
#include "QelEwidencjaPomocnicza.h"
#include "QelFieldValues.h"
#include "QelText.h"
#include "dDokumentyKsiegowe.h"
#include "dSystem.h"

namespace qel {

TKsiegoweDokumentySrodkow::TKsiegoweDokumentySrodkow(TdmSystem& system, TdmDokumentyKsiegowe& modul,
                                                     TOpisDefDokksiegowego& definicja)
    : AssetAccountingVat(modul), system_(system), modul_(modul), definicja_(definicja)
{
    provider_ = system_.NewProvider();
    query_.SetProvider(provider_);
}

TKsiegoweDokumentySrodkow::~TKsiegoweDokumentySrodkow()
{
    // The destructor body runs before query_ is destroyed, so the query is detached first;
    // otherwise it would still refer to a provider already given back.
    query_.SetProvider(nullptr);
    system_.FreeProvider(provider_);
}

std::string TKsiegoweDokumentySrodkow::DefinitionData() { return definicja_.Dane.GetParamText(); }

bool TKsiegoweDokumentySrodkow::HasDocument()
{
    // IsEmpty is asked only of an open dataset, because a closed one already ends the test at
    // Active.
    return modul_.DokumentyKsiegowe.Active() && !modul_.DokumentyKsiegowe.IsEmpty();
}

std::int64_t TKsiegoweDokumentySrodkow::DocumentOriginal() { return FieldInt(modul_.DokumentyKsiegowe, "ORYGINAL"); }

std::string TKsiegoweDokumentySrodkow::DocumentNumber() { return FieldText(modul_.DokumentyKsiegowe, "NR_DOKUM"); }

bool TKsiegoweDokumentySrodkow::DocumentEditing() { return Editing(modul_.DokumentyKsiegowe); }

void TKsiegoweDokumentySrodkow::EditDocument() { modul_.DokumentyKsiegowe.Edit(); }

void TKsiegoweDokumentySrodkow::SetDocumentNumber(const std::string& number)
{
    modul_.DokumentyKsiegowe.FieldByName("NR_DOKUM").SetAsString(number);
}

void TKsiegoweDokumentySrodkow::SaveDocument() { modul_.DokumentyZapisz(); }

srodki::DokumentDekretu TKsiegoweDokumentySrodkow::PostingDocument()
{
    TQelClientDataSet& d = modul_.DokumentyKsiegowe;
    // Rodzaj, OpisDokumentu, Zaklad, ZakladPoch and Firma belong to the asset document and keep
    // their defaults here.
    srodki::DokumentDekretu w;
    w.Rok = static_cast<int>(FieldInt(d, "ROK"));
    w.Miesiac = static_cast<int>(FieldInt(d, "MIESIAC"));
    w.Okres = PeriodFirstDay(w.Rok, w.Miesiac);
    w.OkresVat = PeriodFirstDay(static_cast<int>(FieldInt(d, "VATROK")), static_cast<int>(FieldInt(d, "VATMIESIAC")));
    w.VatTyp = TrimmedText(d, "VATTYP");
    // Only the text "T" marks a correction; an empty field or another letter leaves it off.
    w.KorektaVat = TrimmedText(d, "VATKOREKTA") == "T";
    w.Symbol = TrimmedText(d, "SYMBOL");
    w.VatOrygSymbol = TrimmedText(d, "VATORYGSYMBOL");
    return w;
}

std::vector<srodki::LiniaDekretu> TKsiegoweDokumentySrodkow::PostingLines()
{
    std::vector<srodki::LiniaDekretu> linie;
    // Lines with DoKsiegowania off are copied too: skipping one would shift the indexes that Dane,
    // Suma and Wpis look up in Skladniki.
    for (const std::unique_ptr<TOpisPozDefDokksiegowego>& s : definicja_.Skladniki) {
        srodki::LiniaDekretu l;
        l.DoKsiegowania = s->DoKsiegowania;
        l.Operacja = s->Operacja;
        l.TypKwoty = s->TypKwoty;
        l.Znak = s->Znak;
        // The double becomes a six-place decimal, the scale of the line's share, so 33.3333333 is
        // passed on as 33.333333.
        l.Procent = Decimal::FromDouble(s->Procent, 6);
        l.TypVatu = s->TypVatu;
        l.DotyczyVat = s->DotyczyVat;
        l.TypDotyczy = s->TypDotyczy;
        l.Dotyczy = s->Dotyczy;
        l.Klucze = s->Klucze;
        l.Szablon = s->Szablon;
        l.Ewidencja = s->Ewidencja;
        l.Dane = s->Dane.GetParamText();
        linie.push_back(std::move(l));
    }
    return linie;
}

void TKsiegoweDokumentySrodkow::ClearBookings() { definicja_.WyczyscKsiegowania(true); }

void TKsiegoweDokumentySrodkow::Post(const std::function<void(const std::string&)>& progress)
{
    modul_.Dekretuj(definicja_, 0, true, progress);
}

void TKsiegoweDokumentySrodkow::Dane(std::size_t linia, const srodki::DaneLiniiDekretu& dane)
{
    // The reference leads into the definition's own booking data, so the assignments last after
    // the call; at() throws on an index outside Skladniki.
    TDaneDoKsiegowania& d = definicja_.DaneDoKsiegowania(*definicja_.Skladniki.at(linia));
    d.SrodekTrwaly = dane.Srodek;
    d.Symbol = dane.Symbol;
    d.Opis = dane.Opis;
}

void TKsiegoweDokumentySrodkow::Suma(std::size_t linia, const Decimal& kwota)
{
    TDaneDoKsiegowania& d = definicja_.DaneDoKsiegowania(*definicja_.Skladniki.at(linia));
    // Adds to the total already held, at two places: 10.25 and then 0.75 give 11.00. Repeating an
    // item without clearing would count it twice.
    d.Kwota = Decimal::Sum(d.Kwota, kwota, 2);
}

void TKsiegoweDokumentySrodkow::Wpis(std::size_t linia, const srodki::WpisDekretu& w)
{
    TDaneDoKsiegowania& d = definicja_.DaneDoKsiegowania(*definicja_.Skladniki.at(linia));
    // The weight is passed before the amount, the reverse of their order in WpisDekretu.
    d.PozycjaKsiegowania(w.TypDotyczy, w.Dotyczy, w.Klucze, 0, 0, 0, w.Waga, w.Kwota, "", "", 0, Decimal(0, 2), "",
                         w.Strona);
}

std::vector<std::pair<std::int64_t, Decimal>> TKsiegoweDokumentySrodkow::Ewidencja(const std::string& ident, int rok,
                                                                                   int miesiacOd, int miesiacDo)
{
    return WierszeEwidencjiPomocniczej(query_, ident, rok, miesiacOd, miesiacDo);
}

Decimal TKsiegoweDokumentySrodkow::WartoscEwidencji(const std::string& ident, std::int64_t dotyczy, TDateTime od,
                                                    TDateTime doDnia)
{
    return Decimal::FromDouble(WartoscEwidencjiPomocniczej(query_, ident, dotyczy, true, od, doDnia), 6);
}

} // namespace qel
