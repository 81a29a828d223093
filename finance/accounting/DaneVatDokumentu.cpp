// The VAT data of an accounting document: the amounts by rate letter in the
// header's DANE text, the header totals and the lines of the VAT register.
#include "dDokumentyKsiegowe.h"

#include "QelFieldValues.h"
#include "QelKwoty.h"
#include "QelParamList.h"
#include "QelText.h"
#include "RoczneDaneFinansowe.h"

#include <string>
#include <vector>

namespace qel {

namespace {

constexpr int kMiejsca = 2;

Decimal Liczba(const std::string& tekst)
{
    const std::optional<Decimal> d = Decimal::Parse(Trim(tekst));
    return d ? d->Rescaled(kMiejsca) : Decimal(0, kMiejsca);
}

Decimal R(const Decimal& d) { return d.Rescaled(kMiejsca); }

// Stored with "." as the mark, whatever the workstation's locale.
void Zapisz(TQelParamList& dane, const std::string& sekcja, const std::string& klucz, const Decimal& d)
{
    dane.WriteAsString(sekcja, klucz, R(d).ToString());
}

const char* const kZnacznikiVat[] = {"KlasGTU", "KlasJPK", "KlasExport", "TypDokum", "KorPdstOpod"};

} // namespace

Decimal TdmDokumentyKsiegowe::KwotaDanych(const std::string& sekcja, const std::string& klucz)
{
    const TQelParamList dane(FieldText(DokumentyKsiegowe, "DANE"));
    return Liczba(dane.ReadAsString(sekcja, klucz));
}

int TdmDokumentyKsiegowe::RokStawkiVatDokumentu()
{
    TQelClientDataSet& h = DokumentyKsiegowe;
    if (Biezacy(h)) {
        if (const std::int64_t r = FieldInt(h, "ROKVAT"); r > 0)
            return static_cast<int>(r);
        if (const std::int64_t r = FieldInt(h, "VATROK"); r > 0)
            return static_cast<int>(r);
    }
    return rok_;
}

Decimal TdmDokumentyKsiegowe::ProcentKosztowVat(int rok)
{
    TQelClientDataSet& h = DokumentyKsiegowe;
    if (Biezacy(h)) {
        const Decimal wlasny = FieldDecimal(h, "VATKOSZTOWY");
        if (Decimal(0, kMiejsca) < wlasny)
            return wlasny;
    }
    if (rok == rok_ && roczne_)
        return roczne_->ProcentKosztow();
    // Another year's share: from the finance context's cache of yearly data;
    // a module without one reads that year's parameters alone.
    if (roczne_ && roczne_->DaneRoczneKontekstu)
        return roczne_->DaneRoczneKontekstu(podmiot_, rok).ProcentKosztow();
    const TRoczneDaneFinansowe inny(system_, podmiot_, rok, roczne_ ? roczne_->Program() : nullptr);
    return inny.ProcentKosztow();
}

void TdmDokumentyKsiegowe::DoRozliczeniaVAT(int rokStawki, const std::string& stawka, const std::string& rozliczenie,
                                            std::string dlaUrzedu, const std::string& wierszVat7,
                                            const Decimal& netto, const Decimal& vat, const Decimal& brutto,
                                            const Decimal& vatKoszty)
{
    TQelClientDataSet& h = DokumentyKsiegowe;
    const Decimal n = R(netto), v = R(vat), b = R(brutto), k = R(vatKoszty);
    TQelParamList dane(FieldText(h, "DANE"));
    const Decimal sumaN = Decimal::Sum(Liczba(dane.ReadAsString("Netto", stawka)), n, kMiejsca);
    const Decimal sumaV = Decimal::Sum(Liczba(dane.ReadAsString("Vat", stawka)), v, kMiejsca);
    Zapisz(dane, "Netto", stawka, sumaN);
    Zapisz(dane, "Vat", stawka, sumaV);
    Zapisz(dane, "Brutto", stawka, Decimal::Sum(sumaN, sumaV, kMiejsca));
    h.FieldByName("DANE").SetAsString(dane.ParamText());
    if (dlaUrzedu.empty())
        dlaUrzedu = opis_ && opis_->DotyczySprzedazy() ? "FP" : "ZP";
    if (!rejestry_->RejestryVAT.Active())
        return;
    // The cost share is asked for only where it counts: kind "P" without an
    // amount of VAT to costs.
    const Decimal procent =
        rozliczenie == "P" && k.IsZero() ? ProcentKosztowVat(rokStawki) : Decimal(0, kMiejsca);
    rejestry_->DoRejestruVAT(static_cast<int>(FieldInt(h, "VATROK")), static_cast<int>(FieldInt(h, "VATMIESIAC")),
                             rokStawki, stawka, rozliczenie, dlaUrzedu, wierszVat7, n, v, b, procent, k);
}

void TdmDokumentyKsiegowe::DoNaglowkaVAT(const Decimal& netto, const Decimal& vat, const Decimal& brutto,
                                         const Decimal& wlt, const Decimal& wltPln)
{
    TQelClientDataSet& h = DokumentyKsiegowe;
    h.QelCalculateDisable();
    struct Wlacz {
        TQelClientDataSet& h;
        ~Wlacz() { h.QelCalculateEnable(); }
    } wlacz{h};
    const std::pair<const char*, const Decimal*> pola[] = {
        {"NETTO", &netto}, {"VAT", &vat}, {"RAZEM", &brutto}, {"WLT_RAZEM", &wlt}, {"WLT_PLN", &wltPln}};
    for (const auto& [pole, d] : pola)
        h.FieldByName(pole).SetValue(Variant(Decimal::Sum(FieldDecimal(h, pole), *d, kMiejsca)));
}

void TdmDokumentyKsiegowe::WyczyscDaneVAT()
{
    TQelClientDataSet& h = DokumentyKsiegowe;
    TQelParamList dane(FieldText(h, "DANE"));
    std::vector<std::string> znaczniki;
    for (const char* z : kZnacznikiVat)
        znaczniki.push_back(dane.ReadAsString("VAT", z));
    for (const char* s : {"Netto", "Vat", "Brutto"})
        dane.DelSection(s);
    for (std::size_t i = 0; i < znaczniki.size(); ++i)
        if (!Trim(znaczniki[i]).empty())
            dane.WriteAsString("VAT", kZnacznikiVat[i], znaczniki[i]);
    h.FieldByName("DANE").SetAsString(dane.ParamText());
}

// Rate letters whose net, VAT and gross are all 0 leave [Netto]; the zero
// entries of [Vat] and [Brutto] stay.
void TdmDokumentyKsiegowe::UsunZeroweStawki()
{
    TQelClientDataSet& h = DokumentyKsiegowe;
    if (!Editing(h))
        return;
    TQelParamList dane(FieldText(h, "DANE"));
    const ParamSection* netto = dane.FindSection("Netto");
    if (!netto)
        return;
    std::vector<std::string> zerowe;
    for (int i = 0; i < netto->Count(); ++i) {
        const std::string litera = Trim(netto->Names(i));
        if (litera.empty())
            continue;
        if (Liczba(netto->ValueFromIndex(i)).IsZero() && Liczba(dane.ReadAsString("Vat", litera)).IsZero() &&
            Liczba(dane.ReadAsString("Brutto", litera)).IsZero())
            zerowe.push_back(litera);
    }
    if (zerowe.empty())
        return;
    ParamSection& s = dane.GetSection("Netto");
    for (const std::string& litera : zerowe)
        if (const int i = s.IndexOfName(litera); i >= 0)
            s.Delete(i);
    h.FieldByName("DANE").SetAsString(dane.ParamText());
}

void TdmDokumentyKsiegowe::UstawTabeleStawek()
{
    TQelMemoFileDataSet& t = DKNettoVatBrutto;
    t.Name = "DKNettoVatBrutto";
    t.SectionName = "Netto";
    t.Delimiter = "=";
    t.KeyField = "Stawka";
    t.AddField("Stawka", TFieldType::ftString, 1);
    t.AddField("Netto", TFieldType::ftFloat, 0);
    t.AddField("Opis", TFieldType::ftString, 7, TFieldKind::fkCalculated);
    t.AddField("Procent", TFieldType::ftFloat, 0, TFieldKind::fkCalculated);
    t.AddField("Vat", TFieldType::ftFloat, 0, TFieldKind::fkCalculated);
    t.AddField("Brutto", TFieldType::ftFloat, 0, TFieldKind::fkCalculated);
    t.OnCalcFields = [this](TQelFields& f) {
        TQelClientDataSet& h = DokumentyKsiegowe;
        const std::string litera = Trim(f.TextOf("Stawka"));
        const Decimal netto = Liczba(f.TextOf("Netto"));
        int rok = 0;
        if (Biezacy(h)) {
            rok = static_cast<int>(FieldInt(h, "ROKVAT"));
            if (rok == 0)
                rok = static_cast<int>(FieldInt(h, "VATROK"));
        }
        std::string opis;
        Decimal vat(0, kMiejsca);
        if (rok > 0 && !litera.empty() && kontekst_.Parametry) {
            ProcentVatTekst(*kontekst_.Parametry, rok, litera, opis);
            const Decimal procent = ProcentVat(*kontekst_.Parametry, rok, litera);
            if (Decimal(0, 0) < procent) {
                f.FieldByName("Procent").SetAsFloat(procent.ToDouble());
                vat = KwotaDanych("Vat", litera);
            }
        }
        f.FieldByName("Opis").SetAsString(opis);
        f.FieldByName("Vat").SetAsFloat(vat.ToDouble());
        f.FieldByName("Brutto").SetAsFloat(Decimal::Sum(netto, vat, kMiejsca).ToDouble());
    };
    t.CreateDataSet();
    t.SetDataField("DANE");
    t.SetDataSource(&DokumentyKsiegowe);
}

} // namespace qel
