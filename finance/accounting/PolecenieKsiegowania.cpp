/*
 * Prepares one accounting document and its booking lines in a data module owned by the voucher
 * object and, for report type "SUM", totals per account. UstawObiektyModulu copies the caller's
 * definition, yearly data and month into that module. Przygotuj then reads the public fields,
 * opens the document through the condition object and passes its lines to SumujPozycjePK.
 */
#include "PolecenieKsiegowania.h"

#include "QelIdentyfikatory.h"
#include "QelText.h"

namespace qel {

std::string WarunekZakresuPK(int zakres, const std::string& szablon)
{
    // Range 0 and values outside the array give no text, so the upper bound must follow the size
    // of kZakresyKontPK. Range 1 with template "401" yields "Bilansowe, szablon(-y) : 401".
    std::string wynik = zakres > 0 && zakres < 3 ? kZakresyKontPK[zakres] : "";
    if (!Trim(szablon).empty())
        wynik += (wynik.empty() ? "" : ", ") + std::string("szablon(-y) : ") + Trim(szablon);
    return wynik;
}

std::string PorzadekPozycjiPK(const std::string& typRaportu)
{
    if (typRaportu == "PKS")
        return "Symbol";
    if (typRaportu == "PKO")
        return "OpisPK";
    return {};
}

void SumujPozycjePK(TQelDataSumDataSet& sumy, TQelClientDataSet& pozycje, const std::string& szablonSum)
{
    if (sumy.Active())
        sumy.Close();
    if (sumy.FieldCount() == 0) {
        sumy.Name = "Sumy";
        sumy.AddField("Fragment", TFieldType::ftString, 40);
        sumy.AddField("SymbolKonta", TFieldType::ftString, 40);
        sumy.AddField("DOTYCZY", TFieldType::ftInteger);
        sumy.AddField("TYPDOTYCZY", TFieldType::ftString, 1);
        sumy.AddField("NazwaKonta", TFieldType::ftString, 200);
        sumy.AddField("Winien", TFieldType::ftFloat);
        sumy.AddField("Ma", TFieldType::ftFloat);
    }
    const std::string szablon = Trim(szablonSum);
    // The template is captured by value because the handler stays in the dataset after this
    // function returns.
    sumy.OnQelSumAppend = [szablon](TQelDataSumDataSet& d, TQelClientDataSet&) {
        d.FieldByName("Fragment")
            .SetAsString(szablon.empty() ? std::string() : NalozMaske(d.FieldByName("SymbolKonta").AsString(), szablon, '?'));
    };
    sumy.SetIndexFieldNames("");
    sumy.CreateDataSet();
    // With the lines closed, the sums are still created, but no rows are added.
    if (pozycje.Active())
        sumy.QelCalculateSum(true, false, "SymbolKonta;Dotyczy;TypDotyczy", "", "Winien=Winien;Ma=Ma", &pozycje);
    sumy.SetIndexFieldNames("Fragment;SymbolKonta");
    sumy.First();
}

TPolecenieKsiegowania::TPolecenieKsiegowania(TdmSystem& system, KontekstDokumentowKsiegowych kontekst)
    : modul_(std::make_unique<TdmDokumentyKsiegowe>(system, std::move(kontekst)))
{
    warunki_.SetState("WYKAZDOKUMENTOW");
}

void TPolecenieKsiegowania::UstawObiektyModulu(const TdmDokumentyKsiegowe& wywolujacy)
{
    if (wywolujacy.OpisDefDokksiegowego())
        modul_->UstawObiektyModulu(wywolujacy.OpisDefDokksiegowego(), wywolujacy.RoczneDaneFinansowe());
    else
        modul_->UstawObiektyModulu(wywolujacy.DefinicjaDokKsiegowego(), wywolujacy.RoczneDaneFinansowe());
    modul_->SetMiesiac(wywolujacy.Miesiac());
}

void TPolecenieKsiegowania::Przygotuj(const std::string& typRaportu)
{
    TdmDokumentyKsiegowe& m = *modul_;
    // A key whose document is gone still narrows the list: it stays empty.
    warunki_.FieldByName("WykazDokumentowKsiegowychKlucz").SetAsInteger(Dokument);
    if (Dokument > 0)
        m.WykazDokumentowOtworz(warunki_);
    else
        m.WykazDokumentow.Close();
    m.DokumentyWyczysc();
    m.PozDokumentowKsiegowych.Close();
    // The key is taken from the row found, not from Dokument, so a missing document gives 0 and
    // SetKluczDokumentu is skipped.
    const std::int64_t klucz =
        m.WykazDokumentow.Active() && !m.WykazDokumentow.IsEmpty() ? m.WykazDokumentow.FieldByName("KLUCZ").AsInteger() : 0;
    if (klucz > 0)
        m.SetKluczDokumentu(klucz);
    // Without the document its lines are open and empty.
    m.PozDokumentowOtworz(klucz, Zakres, Szablon, PorzadekPozycjiPK(typRaportu));
    // Other report types leave Sumy as it was, so its rows belong to the last "SUM" run.
    if (typRaportu == "SUM")
        SumujPozycjePK(Sumy, m.PozDokumentowKsiegowych, SzablonSum);
}

} // namespace qel
