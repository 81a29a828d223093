/*
 * Fills one shared filter and opens four lists with it: stays, procedures, clinic visits and ward
 * stays. A caller sets the filter first and then opens the lists, together or one at a time. As
 * the current row moves, its keys bring the stays list to the matching stay and open the
 * examination of the visit or ward stay, each in a module of its own. Throughout, a key of 0
 * stands for no record.
 */
#include "HistoriaPacjenta.h"

#include "QelErrors.h"
#include "WykazRuchuOddzialowego.h"
#include "ZapytanieSystemu.h"

namespace qel {

namespace {

constexpr const char* kStan = "HISTORIAPACJENTA";

bool JestWiersz(const TQelClientDataSet& ds) { return ds.Active() && !ds.IsEmpty(); }

} // namespace

DaneHistoriiPacjenta::DaneHistoriiPacjenta(TdmSystem& system, KontekstHistoriiPacjenta kontekst) : system_(system)
{
    PobytyProgramContext p;
    p.Params = kontekst.Params;
    p.Formats = kontekst.Formats;
    p.Variables = kontekst.Variables;
    pobyty_ = std::make_unique<TdmPobyty>(system, p);
    HistoriaContext h;
    h.Formats = kontekst.Formats;
    h.Params = kontekst.Params;
    historia_ = std::make_unique<TdmHistoria>(system, h);
    RuchPrzychodniContext r;
    r.Params = kontekst.Params;
    r.Formats = kontekst.Formats;
    r.Variables = kontekst.Variables;
    ruch_ = std::make_unique<TdmRuchPrzychodni>(system, r);
    // A module apart from the procedures list and from the ward stay's examination, so opening one
    // record does not replace another.
    badanie_ = std::make_unique<TdmHistoria>(system, h);
    oddzialy_ = NowyRuchOddzialowyPacjenta()();
    badanieOddzialu_ = std::make_unique<TdmHistoria>(system, h);

    historia_->WykazHistorii.QelDataSetCustomState().WriteAsBoolean("STATE", kStan, true);
    oddzialy_->WykazRuchuOddzialowego().QelDataSetCustomState().WriteAsBoolean("STATE", kStan, true);
    for (TdmHistoria* b : {badanie_.get(), badanieOddzialu_.get()})
        b->Historia.QelDataSetCustomState().WriteAsBoolean("STAN", "BADANIE", true);

    Warunki.SetState(kStan);
    Warunki.FieldByName("RuchOddzialuZakres").SetAsInteger(3);
    for (const char* pole : {"pacjent", "RuchOddzialuPacjentArchiwalny", "KartaPacjenta", "zaklad"})
        Warunki.FieldByName(pole).SetAsInteger(0);
    Warunki.FieldByName("WarunkiHistorii").SetAsString("");
    Warunki.FieldByName("OpisWarunkow").SetAsString("");

    WizytaMemo.Name = "WizytaMemo";
    WizytaMemo.QelMemoStructure = StrukturaRuchuPrzychodniMemo();
    WizytaMemo.QelCreateRecordFields();
    // The memo reads DANE from the visits set, which belongs to ruch_, so ruch_ has to be created
    // before this.
    WizytaMemo.SetDataSource(&ruch_->WykazRuchuPrzychodni);
    WizytaMemo.SetDataField("DANE");
}

// Members are destroyed in reverse order of declaration, so ruch_ goes before WizytaMemo.
// Detaching here keeps the memo from pointing at a destroyed data set.
DaneHistoriiPacjenta::~DaneHistoriiPacjenta() { WizytaMemo.SetDataSource(nullptr); }

std::int64_t DaneHistoriiPacjenta::Klucz(TQelClientDataSet& ds, const char* pole)
{
    // No open list, no row, a missing column and a null value all give 0, so callers need one test
    // only.
    if (!JestWiersz(ds))
        return 0;
    DataSetField* f = ds.FindField(pole);
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

void DaneHistoriiPacjenta::Ustaw(std::int64_t pacjent, std::int64_t karta, std::int64_t zaklad)
{
    Warunki.FieldByName("pacjent").SetAsInteger(pacjent);
    Warunki.FieldByName("RuchOddzialuPacjentArchiwalny").SetAsInteger(pacjent);
    Warunki.FieldByName("KartaPacjenta").SetAsInteger(karta > 0 ? karta : 0);
    UstawZaklad(zaklad);
}

void DaneHistoriiPacjenta::UstawZaklad(std::int64_t zaklad)
{
    Warunki.FieldByName("zaklad").SetAsInteger(zaklad > 0 ? zaklad : 0);
}

void DaneHistoriiPacjenta::OtworzListy()
{
    OtworzPobyty();
    OtworzProcedury();
    OtworzWizyty();
    OtworzOddzialy();
}

void DaneHistoriiPacjenta::OtworzPobyty() { pobyty_->WykazPobytowOtworz(Warunki); }

void DaneHistoriiPacjenta::OtworzProcedury()
{
    historia_->WykazHistoriiOtworz(Warunki);
    if (historia_->WykazHistorii.Active())
        historia_->WykazHistorii.Last();
}

void DaneHistoriiPacjenta::OtworzWizyty()
{
    ruch_->WykazRuchuPrzychodniOtworz(Warunki);
    if (ruch_->WykazRuchuPrzychodni.Active())
        ruch_->WykazRuchuPrzychodni.Last();
}

void DaneHistoriiPacjenta::OtworzOddzialy()
{
    // Cleared first, so an error from an earlier opening does not outlive a successful one.
    bladOddzialow_.clear();
    TQelClientDataSet& w = oddzialy_->WykazRuchuOddzialowego();
    try {
        oddzialy_->WykazRuchuOddzialowegoOtworz(Warunki);
    } catch (const Error& e) {
        // A list that failed is closed, so Klucz reads 0 from it and the later steps find no ward
        // stay. Exceptions not derived from Error still reach the caller.
        w.Close();
        bladOddzialow_ = e.what();
        return;
    }
    if (w.Active())
        w.Last();
}

void DaneHistoriiPacjenta::PobytWgListy(ListaHistorii lista)
{
    TQelClientDataSet* prowadzaca = nullptr;
    switch (lista) {
    case ListaHistorii::Procedury: prowadzaca = &historia_->WykazHistorii; break;
    case ListaHistorii::Wizyty: prowadzaca = &ruch_->WykazRuchuPrzychodni; break;
    case ListaHistorii::Oddzialy: prowadzaca = &oddzialy_->WykazRuchuOddzialowego(); break;
    }
    const std::int64_t pobyt = Klucz(*prowadzaca, "POBYT");
    TQelClientDataSet& pobyty = pobyty_->WykazPobytow;
    // Moves only when the stays list is on another stay: with POBYT 12 and the stays list already
    // on 12 nothing happens. A row without a stay gives 0 and leaves the list where it is.
    if (pobyt > 0 && pobyty.Active() && Klucz(pobyty, "KLUCZ") != pobyt)
        pobyty.Locate("KLUCZ", {Variant(pobyt)});
}

std::int64_t DaneHistoriiPacjenta::OtworzBadanie(TdmHistoria& modul, std::int64_t klucz)
{
    if (klucz > 0) {
        // A record the module already holds is not read again, so repeated calls for the same row
        // are cheap.
        if (modul.KluczHistorii() != klucz)
            modul.HistoriaOtworz(klucz);
        if (JestWiersz(modul.Historia))
            return klucz;
    }
    // Reached with key 0 and with a key that brought no row; clearing keeps the previous row's
    // examination from showing beside the new one.
    modul.HistoriaWyczysc();
    return 0;
}

std::int64_t DaneHistoriiPacjenta::OtworzBadanieWizyty()
{
    TQelClientDataSet& w = ruch_->WykazRuchuPrzychodni;
    std::int64_t klucz = Klucz(w, "BADANIE");
    // The search runs only when the row has no BADANIE of its own.
    if (klucz == 0 && JestWiersz(w))
        klucz = badanie_->KluczBadaniaWizyty(Klucz(w, "PACJENT"), Klucz(w, "POBYT"), Klucz(w, "WIZYTA"),
                                             Klucz(w, "ZAKLAD"));
    return OtworzBadanie(*badanie_, klucz);
}

std::int64_t DaneHistoriiPacjenta::OtworzBadanieOddzialu()
{
    TQelClientDataSet& w = oddzialy_->WykazRuchuOddzialowego();
    std::int64_t klucz = 0;
    if (JestWiersz(w))
        klucz = badanieOddzialu_->KluczBadaniaWizyty(Klucz(w, "PACJENT"), Klucz(w, "POBYT"), Klucz(w, "WIZYTA"),
                                                     Klucz(w, "ZAKLAD"));
    return OtworzBadanie(*badanieOddzialu_, klucz);
}

bool DaneHistoriiPacjenta::WizytaRehabilitacyjna()
{
    const std::int64_t zaklad = Klucz(ruch_->WykazRuchuPrzychodni, "ZAKLAD");
    if (zaklad <= 0)
        return false;
    // An entry is added only after the kind was read, so a read that throws is tried again next
    // time.
    auto it = typyZakladow_.find(zaklad);
    if (it == typyZakladow_.end())
        it = typyZakladow_.emplace(zaklad, TypOddzialuZakladu(system_, zaklad)).first;
    return it->second == "R";
}

bool DaneHistoriiPacjenta::WizytaDlaKierujacego()
{
    TQelClientDataSet& w = ruch_->WykazRuchuPrzychodni;
    if (!JestWiersz(w))
        return false;
    DataSetField* f = w.FindField("INFORMACJADLAKIERUJACEGO");
    return f && !f->IsNull() && Trim(f->AsString()) == "T";
}

} // namespace qel
