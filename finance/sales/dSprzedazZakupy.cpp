/*
 * Keeps the lines of a sales or purchase document and carries what each line changes over to the
 * document's header, its VAT data and the warehouse. A change of a column runs the line rules, a
 * post compares the line with the snapshot taken when its edit began, and just the differences go
 * to the header. ZapisZDokumentem holds the lines, the register and the header in one transaction.
 * The work goes through the DocumentSprzedazy interface, but header and VAT updates need the
 * accounting module; without it the lines are simply stored.
 */
#include "dSprzedazZakupy.h"

#include "KsiegowaniaMagazynu.h"
#include "OpisyDefinicji.h"
#include "QelBezKontrolek.h"
#include "QelSqlProvider.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelKwoty.h"
#include "QelModuleWork.h"
#include "QelNiedostepne.h"
#include "QelParamList.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dDokumentyKsiegowe.h"
#include "dRejestryVAT.h"
#include "dSystem.h"
#include "oMagazynu.h"
#include "oSpecyfikacjaFaktury.h"

#include <tuple>

namespace qel {

namespace K = KomunikatySprzedazy;

// The accounting module as the document this module works on.
class TdmSprzedazZakupy::DokumentKsiegowy final : public DokumentSprzedazy {
public:
    // Holds a bare reference, so the accounting module must outlive the adapter or be replaced
    // first through one of the setters.
    explicit DokumentKsiegowy(TdmDokumentyKsiegowe& m) : m_(m) {}
    TQelClientDataSet& Naglowek() override { return m_.DokumentyKsiegowe; }
    int RokModulu() override { return m_.Rok(); }
    std::int64_t Podmiot() override { return m_.Podmiot(); }
    const TOpisDefDokksiegowego* Definicja() override { return m_.OpisDefDokksiegowego(); }
    Decimal ProcentKosztowVat(int rok) override { return m_.ProcentKosztowVat(rok); }
    void Zapisz() override { m_.DokumentyZapisz(); }

private:
    TdmDokumentyKsiegowe& m_;
};

namespace {

// The columns whose changes run a line rule.
const char* const kPolaRegul[] = {"CENNIK", "CENA",      "ILOSC",      "ILOSC_EWID", "TYPVAT", "NETTO",
                                  "VAT",    "BRUTTO",    "BONIFIKATA", "WLT_CENA",   "WLT_NETTO"};

// Restores a flag on every path.
struct Przywroc {
    bool& flaga;
    // The earlier value is restored, not a plain false, so a nested use does not switch off a flag
    // that an outer one still needs.
    bool poprzednia;
    Przywroc(bool& f, bool nowa) : flaga(f), poprzednia(f) { flaga = nowa; }
    ~Przywroc() { flaga = poprzednia; }
};

// A missing column and a null both give 0. The tests for -1, for 0 or more and for 1 or more below
// rely on this: a line without a price list counts as 0, not as the special -1.
std::int64_t Klucz(TQelClientDataSet& ds, const char* pole)
{
    DataSetField* f = ds.FindField(pole);
    return !f || f->IsNull() ? 0 : f->AsInteger();
}

} // namespace

TdmSprzedazZakupy::TdmSprzedazZakupy(TdmSystem& system, KontekstSprzedazy kontekst)
    : system_(system), kontekst_(std::move(kontekst)), FRekordSpecyfikacji(std::make_unique<TRekordSpecyfikacji>())
{
    prvSpecyfikacjaFaktury = system_.NewProvider();
    prvWykazDokumentow = system_.NewProvider();
    prvZapytanie_ = system_.NewProvider();
    zapytanie_.Name = "SprzedazZakupyZapytanie";
    zapytanie_.SetProvider(prvZapytanie_);
    prvObliczenia_ = system_.NewProvider();
    obliczenia_.Name = "SprzedazZakupyObliczenia";
    obliczenia_.SetProvider(prvObliczenia_);
    opisy_ = std::make_unique<TZrodlaOpisow>();
    opisy_->Zapytanie = &obliczenia_;
    opisy_->Parametry = kontekst_.Parametry;
    // Copied after the query and the parameters are set, so both sets of sources share them and
    // differ in WszystkieKorekty alone.
    opisyWykazu_ = std::make_unique<TZrodlaOpisow>(*opisy_);
    opisyWykazu_->WszystkieKorekty = true;
    PrzygotujSpecyfikacje();
    PrzygotujWykaz();
}

TdmSprzedazZakupy::~TdmSprzedazZakupy()
{
    // With no warehouse module set, the call below just takes the bookings back and cannot build
    // new ones while the object is going away.
    FdmDokumentyMagazynowe = nullptr;
    PrzekazKsiegowaniaMagazynowi();
    ReleaseModule(system_, {&WykazDokumentow, &SpecyfikacjaFaktury, &obliczenia_, &zapytanie_},
                  {&prvWykazDokumentow, &prvSpecyfikacjaFaktury, &prvObliczenia_, &prvZapytanie_});
}

// ---- binding

void TdmSprzedazZakupy::SetdmDokumentyKsiegowe(TdmDokumentyKsiegowe* value)
{
    // dokument_ points into ksiegowy_, so the two change together. A null value leaves no
    // document, and Dokument() then throws.
    FdmDokumentyKsiegowe = value;
    ksiegowy_ = value ? std::make_unique<DokumentKsiegowy>(*value) : nullptr;
    dokument_ = ksiegowy_.get();
    PrzekazKsiegowaniaMagazynowi();
}

void TdmSprzedazZakupy::SetDokument(DokumentSprzedazy* dokument)
{
    // A document set this way has no accounting module behind it, so saving and deleting lines
    // take their short paths, without header or VAT updates.
    FdmDokumentyKsiegowe = nullptr;
    ksiegowy_.reset();
    dokument_ = dokument;
    PrzekazKsiegowaniaMagazynowi();
}

void TdmSprzedazZakupy::SetobjMagazynu(TobjMagazynu* value)
{
    FobjMagazynu = value;
    FdmDokumentyMagazynowe = value ? &value->dmDokumentyMagazynowe() : nullptr;
    PrzekazKsiegowaniaMagazynowi();
}

void TdmSprzedazZakupy::SetOpisDefDokksiegowego(TOpisDefDokksiegowego* value)
{
    FOpisDefDokksiegowego = value;
    PrzekazKsiegowaniaMagazynowi();
}

void TdmSprzedazZakupy::PrzekazKsiegowaniaMagazynowi()
{
    // The old bookings are always taken down first, because they hold references to the previous
    // accounting module and definition.
    if (ksiegowaniaMagazynu_) {
        // The warehouse module is cleared just when it still points at the object made here.
        // magazynZKsiegowaniami_ remembers which module received it, since FdmDokumentyMagazynowe
        // may already be the new one.
        if (magazynZKsiegowaniami_ && magazynZKsiegowaniami_->dmDokumentyKsiegowe == ksiegowaniaMagazynu_.get())
            magazynZKsiegowaniami_->dmDokumentyKsiegowe = nullptr;
        ksiegowaniaMagazynu_.reset();
        magazynZKsiegowaniami_ = nullptr;
    }
    // Bookings need the accounting module, the definition and the warehouse together, which may be
    // set in any order, so each setter comes here. Bookings the warehouse got from elsewhere are
    // not replaced.
    if (!FdmDokumentyKsiegowe || !FOpisDefDokksiegowego || !FdmDokumentyMagazynowe ||
        FdmDokumentyMagazynowe->dmDokumentyKsiegowe)
        return;
    ksiegowaniaMagazynu_ = std::make_unique<TKsiegowaniaMagazynu>(*FdmDokumentyKsiegowe, *FOpisDefDokksiegowego);
    FdmDokumentyMagazynowe->dmDokumentyKsiegowe = ksiegowaniaMagazynu_.get();
    magazynZKsiegowaniami_ = FdmDokumentyMagazynowe;
}

DokumentSprzedazy& TdmSprzedazZakupy::Dokument() const
{
    if (!dokument_)
        throw Error("Brak dokumentu księgowego");
    return *dokument_;
}

TQelClientDataSet& TdmSprzedazZakupy::Naglowek() const { return Dokument().Naglowek(); }

std::string TdmSprzedazZakupy::TypDefinicji() const
{
    const TOpisDefDokksiegowego* d = Dokument().Definicja();
    return d ? Trim(d->Typ) : std::string();
}

std::string TdmSprzedazZakupy::PodRodzaj() const
{
    const TOpisDefDokksiegowego* d = Dokument().Definicja();
    return d ? Trim(d->PodRodzaj) : std::string();
}

// ---- the invoice lines

void TdmSprzedazZakupy::PrzygotujSpecyfikacje()
{
    TQelClientDataSet& s = SpecyfikacjaFaktury;
    s.Name = "SpecyfikacjaFaktury";
    s.TableName = "SpecyfikacjaFaktury";
    s.UpdateTableName = "SpecyfikacjaFaktury";
    s.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    s.SaveUserDataOnChanges = true;
    s.SetProvider(prvSpecyfikacjaFaktury);
    DodajPolaObliczaneLinii(s);
    for (const auto& [pole, typ, rozmiar] : std::vector<std::tuple<const char*, TFieldType, int>>{
             {"DlaUrzeduOpis", TFieldType::ftString, 30},   {"SP_netto", TFieldType::ftFloat, 0},
             {"SP_vat", TFieldType::ftFloat, 0},            {"SP_brutto", TFieldType::ftFloat, 0},
             {"OpisERozliczenia", TFieldType::ftString, 100}, {"RodzajRozliczenia", TFieldType::ftString, 10}})
        s.AddField(pole, typ, rozmiar, TFieldKind::fkCalculated);
    s.SetQelCalcDependency({"RokVatBiezacy=RokVat", "VatOpis=RokVat;TypVat", "VatProcent=RokVat;TypVat",
                            "OpisZakladu=Zaklad", "IdentPozCennika=PozycjaCennika",
                            "NazwaPozCennika=Cennik;PozycjaCennika;WMagazynie;Produkt;Procedura;Produkt_umowy;Swiadczenie",
                            "OpisKorekty=Dokument;Lp;LpOryginalu;Cennik"});
    s.OnCalcFields = [this](TQelFields& f) { PolaObliczanePozycji(f); };
    // Until SpecyfikacjaFakturyOtworz names a document, the statement asks for the key -1.
    s.CommandText = "SELECT * FROM SpecyfikacjaFaktury WHERE dokument = -1";
    s.AfterOpen = [this](TQelClientDataSet& ds) {
        UstawFormatDaty(ds, kontekst_.DateFormat);
        for (const char* f : {"CENA"})
            ds.FieldDefByName(f).DisplayFormat = "### ### ##0.00###";
        for (const char* f : {"NETTO", "VAT", "BRUTTO", "WLT_CENA", "WLT_NETTO", "NARZUTY", "EZAPLATA"})
            ds.FieldDefByName(f).DisplayFormat = "### ### ##0.00";
        for (const char* f : {"CenaNetto", "CenaBrutto", "CenaBezBonifikaty"})
            ds.FieldDefByName(f).DisplayFormat = "### ### ##0.00##";
        for (const char* p : kPolaRegul) {
            const std::string pole = p;
            // The name is captured by value because the handler is called long after this loop has
            // ended.
            ds.FieldByName(pole).SetOnChange([this, pole](DataSetField&) { ZmianaPola(pole); });
        }
    };
    s.BeforeInsert = [this](TQelClientDataSet&) {
        if (!FPrzenumerowywanieSpecyfikacji)
            ZapiszKluczeObliczen();
    };
    // The snapshot of a new line is taken while the line is still blank. Its VAT type is empty,
    // which tells AktualizujVatDokumentu that there is no earlier amount to take back.
    s.AfterInsert = [this](TQelClientDataSet&) {
        *FRekordSpecyfikacji = TRekordSpecyfikacji{};
        SpecyfikacjaDoRekordu(*FRekordSpecyfikacji);
    };
    s.BeforeEdit = [this](TQelClientDataSet&) { PrzedEdycja(); };
    s.BeforePost = [this](TQelClientDataSet&) { PrzedZapisem(); };
    s.BeforeDelete = [this](TQelClientDataSet&) { PrzedUsunieciem(); };
    s.AfterPost = [this](TQelClientDataSet& ds) {
        if (Klucz(ds, "CENNIK") != -1)
            OdswiezNaglowekZaliczki();
    };
    s.AfterDelete = [this](TQelClientDataSet& ds) {
        PoUsunieciuZMagazynu();
        // UsunSpecyfikacje has the header in edit at this point and refreshes it itself
        // afterwards, so this branch serves deletes made directly on the dataset.
        if (FdmDokumentyKsiegowe && PodRodzaj() == "ZAL" && Naglowek().State() == TDataSetState::dsBrowse) {
            if (ds.ChangeCount() > 0)
                system_.RunTransaction([&] { ds.ApplyUpdates(0); });
            OdswiezNaglowekZaliczki();
        }
    };
}

void TdmSprzedazZakupy::ZapiszKluczeObliczen()
{
    TQelParamList& stan = SpecyfikacjaFaktury.GetQelDataSetCustomState();
    TQelClientDataSet& h = Naglowek();
    // One test chooses both values, so year and month come from the same source: a document of
    // 2024/1 settled for 2023/12 gives 2023 and 12, not a mix of the two.
    const bool nfz = FieldInt(h, "ROK_ROZL_NFZ") > 0;
    stan.WriteAsInteger("CALCULATE", "ROKNFZ", FieldInt(h, nfz ? "ROK_ROZL_NFZ" : "ROK"));
    stan.WriteAsInteger("CALCULATE", "MIESIACNFZ", FieldInt(h, nfz ? "MIESIAC_ROZL_NFZ" : "MIESIAC"));
    stan.WriteAsString("CALCULATE", "PODRODZAJ", PodRodzaj());
}

void TdmSprzedazZakupy::SpecyfikacjaFakturyOtworz(std::int64_t AKlucz, bool ALast)
{
    TQelClientDataSet& s = SpecyfikacjaFaktury;
    s.Close();
    opisy_->Wyczysc();
    TQelParamList& stan = s.GetQelDataSetCustomState();
    // ClearAll empties the whole state, so the keys are written after it and before Open.
    // DokumentLinii later reads ROKDOKUMENTU back from here.
    stan.ClearAll();
    stan.WriteAsInteger("CALCULATE", "ROKDOKUMENTU", Dokument().RokModulu());
    ZapiszKluczeObliczen();
    s.CommandText = "SELECT * FROM SpecyfikacjaFaktury WHERE dokument = ? ORDER BY lp";
    s.Params = {Variant(AKlucz)};
    s.Open();
    if (ALast)
        s.Last();
}

int TdmSprzedazZakupy::BiezaceLpSpecyfikacji(std::int64_t dok)
{
    const Variant v =
        FirstValue(zapytanie_, "SELECT MAX(lp) FROM SpecyfikacjaFaktury WHERE dokument = ?", {Variant(dok)});
    return v.IsNull() ? 1 : static_cast<int>(v.AsInteger()) + 1;
}

void TdmSprzedazZakupy::NowaPozSpecyfikacji(int lp, bool DisableCalc)
{
    TQelClientDataSet& h = Naglowek();
    TQelClientDataSet& s = SpecyfikacjaFaktury;
    const std::int64_t dokument = FieldInt(h, "KLUCZ");
    const int numer = lp < 1 ? BiezaceLpSpecyfikacji(dokument) : lp;
    // Calculation stays off when this method returns; turning it on again is left to the caller.
    if (DisableCalc)
        s.QelCalculateDisable();
    // Append takes the blank snapshot through AfterInsert before the values below are set. None of
    // the columns set here is in kPolaRegul, so no line rule runs yet.
    s.Append();
    s.FieldByName("DOKUMENT").SetAsInteger(dokument);
    s.FieldByName("PODMIOT_FINANSOWY").SetAsInteger(Dokument().Podmiot());
    s.FieldByName("LP").SetAsInteger(numer);
    s.FieldByName("ROK").SetValue(h.FieldByName("ROK").Value());
    s.FieldByName("MIESIAC").SetValue(h.FieldByName("MIESIAC").Value());
    if (FieldInt(h, "ROKVAT") > 0)
        s.FieldByName("ROKVAT").SetAsInteger(FieldInt(h, "ROKVAT"));
    if (FieldInt(h, "ZAKLAD") > 0)
        s.FieldByName("ZAKLAD").SetAsInteger(FieldInt(h, "ZAKLAD"));
    s.FieldByName("TYPCENY").SetAsString("N");
    for (const char* k : {"KLASYFIKACJA1", "KLASYFIKACJA2", "KLASYFIKACJA3"})
        if (FieldInt(h, k) != 0)
            s.FieldByName(k).SetAsInteger(FieldInt(h, k));
    s.FieldByName("DO_FRY").SetAsString("T");
    s.FieldByName("VATTYP").SetValue(h.FieldByName("VATTYP").Value());
    const std::string typ = TypDefinicji();
    // Documents of type "F", and those of type "R" with the subkind "SSS", are marked "FP", the
    // others "ZP".
    s.FieldByName("DLAURZEDU").SetAsString(typ == "F" || (typ == "R" && PodRodzaj() == "SSS") ? "FP" : "ZP");
}

// Puts the header in edit before running zapis, so that the line handlers can change it several
// times and it is saved once, in the same transaction. If the caller was already editing the
// header, it stays in edit and unsaved, and saving it remains the caller's task. The accounting
// module must be set.
void TdmSprzedazZakupy::ZapisZDokumentem(const std::function<void()>& zapis)
{
    TQelClientDataSet& h = Naglowek();
    const bool edycja = Editing(h);
    if (!edycja)
        h.Edit();
    // AktualizujVatDokumentu raises this flag when a line really changes the header. If it stays
    // down, the header is not written and the edit opened here is cancelled.
    naglowekZmieniony_ = false;
    TdmRejestryVAT& r = FdmDokumentyKsiegowe->RejestryVAT();
    // A stored register whose rows the failed save wrote is read again: the
    // rows it held unchanged keep no copy to go back to.
    const std::int64_t rejestr = r.RejestryVAT.Active() && !r.RejestryVAT.IsEmpty() &&
                                         r.RejestryVAT.ChangeCount() == 0 && r.PozycjeRejestruVAT.ChangeCount() == 0
                                     ? Klucz(r.RejestryVAT, "KLUCZ")
                                     : 0;
    try {
        SaveOrKeepEditing({&h, &r.RejestryVAT, &r.PozycjeRejestruVAT}, [&] {
            system_.RunTransaction([&] {
                zapis();
                if (!edycja && naglowekZmieniony_)
                    Dokument().Zapisz();
            });
        });
    } catch (...) {
        // Just an edit begun here is dropped; one begun by the caller keeps what the user has
        // typed.
        if (!edycja && Editing(h))
            h.Cancel();
        if (rejestr > 0)
            r.RejestryVatOtworz(rejestr);
        // Booking lines a posting in the failed save wrote are read again.
        TQelClientDataSet& pozycje = FdmDokumentyKsiegowe->PozDokumentowKsiegowych;
        if (pozycje.Active() && FdmDokumentyKsiegowe->KluczDokumentu() > 0)
            FdmDokumentyKsiegowe->PozDokumentowOtworz(FdmDokumentyKsiegowe->KluczDokumentu(), false);
        throw;
    }
    if (!edycja && Editing(h))
        h.Cancel();
}

void TdmSprzedazZakupy::SpecyfikacjaFakturyZapisz() { ZapiszSpecyfikacje({}); }

void TdmSprzedazZakupy::ZapiszSpecyfikacje(const std::function<void()>& wTransakcji)
{
    TQelClientDataSet& s = SpecyfikacjaFaktury;
    // Noted before Post, which takes the dataset out of its insert or edit state.
    FSpecyfikacjaState = s.State();
    auto zapis = [&] {
        // Post runs PrzedZapisem, which works out the amounts and updates header and VAT. The line
        // is sent to the database after that, with its final values.
        if (Editing(s))
            s.Post();
        if (s.ChangeCount() > 0)
            s.ApplyUpdates(0);
        if (wTransakcji)
            wTransakcji();
    };
    // With nothing to save, the step passed in wTransakcji does not run either.
    if (!Editing(s) && s.ChangeCount() == 0)
        return;
    if (!FdmDokumentyKsiegowe) {
        if (Editing(s))
            s.Post();
        if (s.ChangeCount() > 0)
            system_.RunTransaction([&] { s.ApplyUpdates(0); });
        return;
    }
    s.SaveOrKeepEditing([&] { ZapisZDokumentem(zapis); });
    // The refresh in AfterPost is skipped while ZapisZDokumentem holds the header in edit, so it
    // is made up for here, once the header is back in browse state.
    if (s.Active() && !s.IsEmpty() && Klucz(s, "CENNIK") != -1)
        OdswiezNaglowekZaliczki();
}

void TdmSprzedazZakupy::OdswiezNaglowekZaliczki()
{
    // Applies to documents of the subkind "ZAL". A header in edit is left alone, since reading it
    // again would lose the changes.
    if (!FdmDokumentyKsiegowe || FPrzenumerowywanieSpecyfikacji || PodRodzaj() != "ZAL" ||
        Naglowek().State() != TDataSetState::dsBrowse)
        return;
    FdmDokumentyKsiegowe->OdswiezNaglowek();
}

void TdmSprzedazZakupy::SpecyfikacjaFakturyAnuluj()
{
    TQelClientDataSet& s = SpecyfikacjaFaktury;
    FSpecyfikacjaState = s.State();
    if (Editing(s))
        s.Cancel();
}

void TdmSprzedazZakupy::SpecyfikacjaFakturyUsun() { UsunSpecyfikacje({}); }

void TdmSprzedazZakupy::UsunSpecyfikacje(const std::function<void()>& przedUsunieciem)
{
    TQelClientDataSet& s = SpecyfikacjaFaktury;
    if (!FdmDokumentyKsiegowe) {
        s.Delete();
        system_.RunTransaction([&] { s.ApplyUpdates(0); });
        return;
    }
    // Remembered beforehand, because after a failed delete the dataset may no longer stand on a
    // line of this document.
    const std::int64_t dokument = Klucz(s, "DOKUMENT");
    try {
        ZapisZDokumentem([&] {
            // Runs in the same transaction while the line still exists, so the caller's step can
            // read it and is undone if the delete fails.
            if (przedUsunieciem)
                przedUsunieciem();
            s.Delete();
            s.ApplyUpdates(0);
        });
    } catch (...) {
        // The line the failed delete took out is read again with the others.
        SpecyfikacjaFakturyOtworz(dokument, false);
        throw;
    }
    OdswiezNaglowekZaliczki();
}

void TdmSprzedazZakupy::FakturaUsun(const std::function<void()>& przedUsunieciemPozycji)
{
    if (!FdmDokumentyKsiegowe)
        throw Error("Brak modułu dokumentów księgowych");
    TdmDokumentyKsiegowe& m = *FdmDokumentyKsiegowe;
    const std::int64_t dokument = m.KluczDokumentu();
    if (dokument <= 0 || !Biezacy(m.DokumentyKsiegowe))
        return;
    TQelClientDataSet& s = SpecyfikacjaFaktury;
    if (!s.Active())
        SpecyfikacjaFakturyOtworz(dokument, false);
    try {
        BezKontrolek bez(s);
        // The outer transaction spans the deletes of the lines and of the document, so a failure
        // at a late line does not leave an invoice with half its lines.
        system_.RunTransaction([&] {
            // Each delete removes the first line, so the loop starts from the first again until
            // none is left. Going line by line lets every one give back its VAT amounts, stock and
            // billed products.
            for (s.First(); !s.IsEmpty(); s.First())
                UsunSpecyfikacje(przedUsunieciemPozycji);
            m.DokumentyUsun();
        });
    } catch (...) {
        // The rolled-back database holds the invoice as it was.
        m.SetKluczDokumentu(dokument);
        SpecyfikacjaFakturyOtworz(dokument, false);
        throw;
    }
    SpecyfikacjaFakturyWyczysc();
}

void TdmSprzedazZakupy::AktualizacjaRejestruVAT()
{
    if (!FdmDokumentyKsiegowe)
        throw Error("Brak modułu dokumentów księgowych");
    TdmDokumentyKsiegowe& m = *FdmDokumentyKsiegowe;
    if (m.KluczDokumentu() <= 0 || !Biezacy(m.DokumentyKsiegowe))
        return;
    TQelClientDataSet& s = SpecyfikacjaFaktury;
    if (!s.Active())
        SpecyfikacjaFakturyOtworz(m.KluczDokumentu(), false);
    const bool zaliczka = PodRodzaj() == "ZAL";
    BezKontrolek bez(s);
    ZapisZDokumentem([&] {
        // The old register rows and VAT data are cleared before the lines are added up again,
        // otherwise each amount would count twice.
        m.RejestryVAT().UsunPozycjeRejestru();
        m.WyczyscDaneVAT();
        for (s.First(); !s.Eof(); s.Next()) {
            // The same choice as PozycjaLiczona makes: a "ZAL" document is counted by its lines
            // with price list -1 alone.
            if (zaliczka && FieldInt(s, "CENNIK") != -1)
                continue;
            // Counted as the line's own save and delete count it: a line
            // kept out of the VAT data stays out when the data are rebuilt.
            if (TrimmedText(s, "DO_FRY") == "N")
                continue;
            // A line with LPORYGINALU of 1 or more is counted with the opposite sign: net 100 on
            // such a line and 80 on its counterpart give -20.
            const bool przed = FieldInt(s, "LPORYGINALU") >= 1;
            auto zn = [przed](const Decimal& d) { return przed ? d.Negated() : d; };
            m.DoRozliczeniaVAT(static_cast<int>(FieldInt(s, "RokVatBiezacy")), TrimmedText(s, "TYPVAT"),
                               TrimmedText(s, "VATTYP"), TrimmedText(s, "DLAURZEDU"), TrimmedText(s, "WIERSZVAT7"),
                               zn(FieldDecimal(s, "NETTO")), zn(FieldDecimal(s, "VAT")), zn(FieldDecimal(s, "BRUTTO")),
                               zn(FieldDecimal(s, "VAT_KOSZTY")));
        }
        // The amounts did not pass through AktualizujVatDokumentu, so the flag is raised by hand;
        // without it the rebuilt header would be cancelled.
        naglowekZmieniony_ = true;
    });
}

void TdmSprzedazZakupy::SpecyfikacjaFakturyWyczysc()
{
    if (SpecyfikacjaFaktury.Active())
        SpecyfikacjaFaktury.Close();
}

void TdmSprzedazZakupy::PrzenumerowanieSpecyfikacji()
{
    TQelClientDataSet& s = SpecyfikacjaFaktury;
    BezKontrolek bez(s);
    // While the flag is up, the edit and post handlers return at once, so a new number neither
    // asks about automatic lines nor touches stock or VAT.
    Przywroc flaga(FPrzenumerowywanieSpecyfikacji, true);
    Przywroc audyt(s.SaveUserDataOnChanges, false);
    int pozycja = 0;
    for (s.First(); !s.Eof(); s.Next()) {
        ++pozycja;
        // Lines that already have their number are not written: 1, 3, 4 leaves the first alone and
        // turns the others into 2 and 3.
        if (FieldInt(s, "LP") == pozycja)
            continue;
        s.Edit();
        s.FieldByName("LP").SetAsInteger(pozycja);
        s.Post();
    }
    if (s.ChangeCount() > 0)
        system_.RunTransaction([&] { s.ApplyUpdates(0); });
}

void TdmSprzedazZakupy::UzgodnienieKwotDokumentu()
{
    TQelClientDataSet& s = SpecyfikacjaFaktury;
    Decimal netto(0, 2), vat(0, 2), brutto(0, 2);
    {
        // The inner block ends here on purpose: the hold on the controls is over before the header
        // is edited and saved.
        BezKontrolek bez(s);
        for (s.First(); !s.Eof(); s.Next()) {
            netto = Decimal::Sum(netto, FieldDecimal(s, "NETTO"), 2);
            vat = Decimal::Sum(vat, FieldDecimal(s, "VAT"), 2);
            brutto = Decimal::Sum(brutto, FieldDecimal(s, "BRUTTO"), 2);
        }
    }
    TQelClientDataSet& h = Naglowek();
    if (!Editing(h))
        h.Edit();
    h.FieldByName("NETTO").SetValue(Variant(netto));
    h.FieldByName("VAT").SetValue(Variant(vat));
    h.FieldByName("RAZEM").SetValue(Variant(brutto));
    Dokument().Zapisz();
}

// ---- the line rules over the dataset

Decimal TdmSprzedazZakupy::Stawka(int rok, const std::string& typVat) const
{
    // Without parameters or a VAT type the rate is 0.00, so the line rules go on with no tax
    // instead of failing.
    if (!kontekst_.Parametry || typVat.empty())
        return Decimal(0, 2);
    return ProcentVat(*kontekst_.Parametry, rok, typVat).Rescaled(2);
}

// Gathers what the line rules need to know of the document. Plain values are read now, while the
// functions look things up when a rule asks. They capture this object, so the result must not
// outlive it.
TDokumentLinii TdmSprzedazZakupy::DokumentLinii()
{
    TDokumentLinii d;
    const TOpisDefDokksiegowego* def = Dokument().Definicja();
    d.Typ = def ? Trim(def->Typ) : std::string();
    d.Waluta = def && def->Waluta;
    TQelClientDataSet& h = Naglowek();
    d.WltKurs = FieldDecimal(h, "WLT_KURS", kMiejscaCeny);
    const int rokDokumentu = static_cast<int>(
        SpecyfikacjaFaktury.GetQelDataSetCustomState().ReadAsInteger("CALCULATE", "ROKDOKUMENTU", 0));
    DataSetField& rv = SpecyfikacjaFaktury.FieldByName("ROKVAT");
    // The line's own VAT year wins when it is above 0, otherwise the document's year is used. The
    // rate function keeps the year found here, even if the line changes later.
    const int rokVat = !rv.IsNull() && rv.AsInteger() > 0 ? static_cast<int>(rv.AsInteger()) : rokDokumentu;
    d.Stawka = [this, rokVat](const std::string& typ) { return Stawka(rokVat, typ); };
    d.Cennik = [this](std::int64_t cennik) {
        zapytanie_.QuickExecSQL("SELECT TypCeny, zaklad FROM CennikiSprzedazy WHERE klucz = ?", {}, {Variant(cennik)});
        // The answer for a price list that is not found: price type "N" and no unit.
        std::pair<std::string, std::int64_t> w{"N", 0};
        if (!zapytanie_.IsEmpty())
            w = {TrimmedText(zapytanie_, "TYPCENY"), Klucz(zapytanie_, "ZAKLAD")};
        zapytanie_.Close();
        return w;
    };
    d.ProcentKosztow = [this] {
        TQelClientDataSet& n = Naglowek();
        // Tries the header's ROKVAT, then VATROK, then the module's year, and reads them at the
        // moment of the call.
        int rok = static_cast<int>(FieldInt(n, "ROKVAT"));
        if (rok <= 0)
            rok = static_cast<int>(FieldInt(n, "VATROK"));
        return Dokument().ProcentKosztowVat(rok > 0 ? rok : Dokument().RokModulu()).Rescaled(2);
    };
    d.Pytanie = [](const std::string& pytanie) { return AskYesNo(pytanie); };
    return d;
}

TRegulyLinii TdmSprzedazZakupy::WczytajLinie(TDokumentLinii dokument)
{
    TRegulyLinii linia(straze_, std::move(dokument));
    TQelClientDataSet& s = SpecyfikacjaFaktury;
    for (int i = 0; i < s.FieldCount(); ++i) {
        DataSetField& f = s.Fields(i);
        // Just stored columns are handed over; calculated ones are results of the line and not
        // input to its rules.
        if (f.FieldKind() == TFieldKind::fkData)
            linia.Wczytaj(f.FieldName(), f.Value());
    }
    // The discount before the edit and the price list's unit live outside the row, so they are
    // carried from one rule run to the next by hand. ZmianaPola stores them back.
    linia.BonifikataPrzedEdycja = FRekordSpecyfikacji->Bonifikata;
    linia.ZakladCennika = FZakladCennika;
    return linia;
}

void TdmSprzedazZakupy::ZapiszLinie(const TRegulyLinii& linia)
{
    // Setting a value fires the change handler of that column. The flag makes ZmianaPola ignore
    // it, so the rules do not start again on their own results.
    Przywroc zapis(zapisRegul_, true);
    for (const std::string& pole : linia.Zmienione())
        if (DataSetField* f = SpecyfikacjaFaktury.FindField(pole))
            f->SetValue(linia.Wartosc(pole));
}

// Reads the line into the rules object, lets the rule of the changed column work there and writes
// back just the columns it changed. A rule that throws therefore leaves the dataset without
// half-applied results.
void TdmSprzedazZakupy::ZmianaPola(const std::string& pole)
{
    TQelClientDataSet& s = SpecyfikacjaFaktury;
    if (zapisRegul_ || FPrzenumerowywanieSpecyfikacji || !Editing(s))
        return;
    TRegulyLinii linia = WczytajLinie(DokumentLinii());
    std::unique_ptr<BezWyliczen> bez;
    // A new price list changes several columns at once, so calculation is held back until they are
    // all written.
    if (pole == "CENNIK")
        bez = std::make_unique<BezWyliczen>(s);
    try {
        linia.Zmieniono(pole);
    } catch (...) {
        // A refused discount goes back to the one before the edit; nothing
        // else of what the rule began is kept.
        if (pole == "BONIFIKATA") {
            Przywroc zapis(zapisRegul_, true);
            s.FieldByName("BONIFIKATA").SetValue(linia.Wartosc("BONIFIKATA"));
        }
        throw;
    }
    ZapiszLinie(linia);
    FRekordSpecyfikacji->Bonifikata = linia.BonifikataPrzedEdycja;
    FZakladCennika = linia.ZakladCennika;
}

void TdmSprzedazZakupy::PrzedEdycja()
{
    if (FPrzenumerowywanieSpecyfikacji)
        return;
    TQelClientDataSet& s = SpecyfikacjaFaktury;
    // Lines marked as made automatically are edited only after a yes, unless the program itself is
    // creating them. A no stops the edit before the snapshot is replaced.
    if (TrimmedText(s, "AUTOMAT") == "T" && !FTworzenieSpecyfikacjiNFZ &&
        !AskYesNoLines({K::Uwaga, K::FakturaNFZ, K::CzyPoprawiac}))
        throw SilentAbort();
    *FRekordSpecyfikacji = TRekordSpecyfikacji{};
    // PrzedZapisem subtracts these values from the posted ones, so they have to be taken before
    // the first change of the edit.
    SpecyfikacjaDoRekordu(*FRekordSpecyfikacji);
    ZapiszKluczeObliczen();
}

void TdmSprzedazZakupy::PrzedZapisem()
{
    if (FPrzenumerowywanieSpecyfikacji)
        return;
    TQelClientDataSet& s = SpecyfikacjaFaktury;
    TRegulyLinii linia = WczytajLinie(DokumentLinii());
    {
        BezWyliczen bez(s);
        linia.PrzedZapisem();
    }
    ZapiszLinie(linia);
    // Stands after ZapiszLinie, so the stock movement sees the quantities and prices the rules
    // ended with.
    RuchMagazynowyLinii();
    if (!FdmDokumentyKsiegowe || !PozycjaLiczona())
        return;
    const TRekordSpecyfikacji& r = *FRekordSpecyfikacji;
    // Differences to the snapshot are sent, not the amounts: a line edited from net 100 to 120
    // adds 20 to the header.
    AktualizujVatDokumentu(1, Decimal::Difference(FieldDecimal(s, "NETTO", kMiejscaCeny), r.Netto, kMiejscaCeny),
                           Decimal::Difference(FieldDecimal(s, "VAT", kMiejscaCeny), r.Vat, kMiejscaCeny),
                           Decimal::Difference(FieldDecimal(s, "BRUTTO", kMiejscaCeny), r.Brutto, kMiejscaCeny),
                           Decimal::Difference(WartoscWalutowaPozycji(), r.WltNetto, kMiejscaCeny),
                           Decimal::Difference(WartoscPLNWaluty(), r.WltPLN, kMiejscaCeny));
}

void TdmSprzedazZakupy::PrzedUsunieciem()
{
    TQelClientDataSet& s = SpecyfikacjaFaktury;
    if (!FdmDokumentyKsiegowe)
        return;
    // Runs while the line is still there to be read, as do the steps below.
    PrzedUsunieciemZMagazynu();
    // The medical products billed on the line are free again.
    system_.GeneralProvider().Execute(
        "UPDATE Wykonania_prod_med SET faktura = NULL, lp = NULL, rozliczono = NULL WHERE faktura = ? AND lp = ?",
        {Variant(Klucz(s, "DOKUMENT")), Variant(FieldInt(s, "LP"))});
    if (!PozycjaLiczona())
        return;
    // A delete takes back the whole amounts, so they are negated in full and the snapshot is not
    // subtracted.
    AktualizujVatDokumentu(-1, FieldDecimal(s, "NETTO", kMiejscaCeny).Negated(),
                           FieldDecimal(s, "VAT", kMiejscaCeny).Negated(),
                           FieldDecimal(s, "BRUTTO", kMiejscaCeny).Negated(), WartoscWalutowaPozycji().Negated(),
                           WartoscPLNWaluty().Negated());
}

// ---- the line's effects on the document

bool TdmSprzedazZakupy::Waluta() const
{
    const TOpisDefDokksiegowego* d = Dokument().Definicja();
    return d && d->Waluta;
}

bool TdmSprzedazZakupy::PozycjaLiczona()
{
    // In a "ZAL" document the line with price list -1 carries the amounts, and counting the others
    // as well would double them.
    return PodRodzaj() != "ZAL" || Klucz(SpecyfikacjaFaktury, "CENNIK") == -1;
}

int TdmSprzedazZakupy::ZnakPozycji() { return Klucz(SpecyfikacjaFaktury, "LPORYGINALU") >= 1 ? -1 : 1; }

Decimal TdmSprzedazZakupy::WartoscWalutowaPozycji()
{
    TQelClientDataSet& s = SpecyfikacjaFaktury;
    // Lines with a negative price list, such as -1, add nothing in foreign currency; a line
    // without a price list reads as 0 and does count.
    if (Waluta() && Klucz(s, "CENNIK") >= 0)
        return FieldDecimal(s, "WLT_NETTO", kMiejscaCeny);
    return Decimal(0, kMiejscaCeny);
}

Decimal TdmSprzedazZakupy::WartoscPLNWaluty()
{
    TQelClientDataSet& s = SpecyfikacjaFaktury;
    if (TrimmedText(s, "DO_FRY") == "N" || !Waluta() || Klucz(s, "CENNIK") < 0)
        return Decimal(0, kMiejscaCeny);
    const std::string typ = TypDefinicji();
    // Purchases are valued by net and sales by gross; other types give 0.
    if (typ == "Z")
        return FieldDecimal(s, "NETTO", kMiejscaCeny);
    if (typ == "F")
        return FieldDecimal(s, "BRUTTO", kMiejscaCeny);
    return Decimal(0, kMiejscaCeny);
}

// The amounts passed in are signed changes for the header. The VAT data are updated from the line
// and the snapshot instead, because an amount may have to move from one VAT type to another. ATryb
// 1 means a saved line, another value a deleted one.
void TdmSprzedazZakupy::AktualizujVatDokumentu(int ATryb, const Decimal& pNetto, const Decimal& pVat,
                                               const Decimal& pBrutto, const Decimal& pWlt, const Decimal& pWltPLN)
{
    if (!FdmDokumentyKsiegowe)
        return;
    TdmDokumentyKsiegowe& m = *FdmDokumentyKsiegowe;
    TQelClientDataSet& s = SpecyfikacjaFaktury;
    TQelClientDataSet& h = Naglowek();
    // Compared even when the amounts are equal: a new VAT type with the same net still has to
    // regroup the VAT data.
    const TRekordSpecyfikacji& r = *FRekordSpecyfikacji;
    const std::int64_t rokVat = FieldInt(s, "ROKVAT");
    const int rok = static_cast<int>(rokVat > 0 ? rokVat : FieldInt(h, "ROK"));
    if (TrimmedText(s, "DO_FRY") == "N")
        return;
    const std::string typVat = TrimmedText(s, "TYPVAT"), rozliczenie = TrimmedText(s, "VATTYP"),
                      dlaUrzedu = TrimmedText(s, "DLAURZEDU"), wiersz = TrimmedText(s, "WIERSZVAT7");
    // A change of the PLN value alone counts too: otherwise it would never
    // reach WLT_PLN.
    if (pNetto.IsZero() && pVat.IsZero() && pBrutto.IsZero() && pWlt.IsZero() && pWltPLN.IsZero() &&
        typVat == r.TypVat && rozliczenie == r.RozliczenieVat && dlaUrzedu == r.DlaUrzedu && wiersz == r.WierszVat7)
        return;
    // Inside ZapisZDokumentem the header is already in edit and is saved there, once. Otherwise
    // this method opens the edit and saves the header itself at the end.
    const bool edycja = Editing(h);
    if (!edycja)
        h.Edit();
    naglowekZmieniony_ = true;
    const int znak = ZnakPozycji();
    auto zn = [znak](const Decimal& d) { return znak < 0 ? d.Negated() : d; };
    m.DoNaglowkaVAT(zn(pNetto), zn(pVat), zn(pBrutto), zn(pWlt), zn(pWltPLN));
    const Decimal netto = FieldDecimal(s, "NETTO"), vat = FieldDecimal(s, "VAT"), brutto = FieldDecimal(s, "BRUTTO"),
                  koszty = FieldDecimal(s, "VAT_KOSZTY");
    if (ATryb == 1) {
        // The earlier amounts leave under the earlier type and marks before the new ones are
        // added. If net 100 moves from one type to another, the header changes by 0, the old type
        // gets -100 and the new one +100. A new line has no earlier type and skips this.
        if (!r.TypVat.empty())
            m.DoRozliczeniaVAT(rok, r.TypVat, r.RozliczenieVat, r.DlaUrzedu, r.WierszVat7, zn(r.Netto).Negated(),
                               zn(r.Vat).Negated(), zn(r.Brutto).Negated(), zn(r.VatKoszty).Negated());
        m.DoRozliczeniaVAT(rok, typVat, rozliczenie, dlaUrzedu, wiersz, zn(netto), zn(vat), zn(brutto), zn(koszty));
        // The mark is passed on when a line carries it; a line without it does not clear the
        // header's.
        if (TrimmedText(s, "FRASPLITPAYMENT") == "T")
            h.FieldByName("FRASPLITPAYMENT").SetAsString("T");
    } else {
        m.DoRozliczeniaVAT(rok, typVat, rozliczenie, dlaUrzedu, wiersz, zn(netto).Negated(), zn(vat).Negated(),
                           zn(brutto).Negated(), zn(koszty).Negated());
    }
    if (!edycja)
        Dokument().Zapisz();
}

} // namespace qel
