/*
 * Holds what a group of cooperating forms is working on and moves the data modules along whenever
 * one of the keys changes. Both constructors go through Utworz, which makes or borrows the modules
 * and registers them as named objects before any key is set. The patient, firm and person setters
 * also copy the key into a field of the object, so the two have to change together. DaneRoczne
 * fills the yearly cache and marks the item it returns as current; SetPodmiot and the destructor
 * empty that cache, which ends references handed out earlier.
 */
#include "oFinanse.h"

#include "PlanKont.h"
#include "QelDocumentTemplates.h"
#include "QelFieldValues.h"
#include "QelModuleWork.h"
#include "QelNiedostepne.h"
#include "QelProgram.h"
#include "QelSalda.h"
#include "QelText.h"
#include "RoczneDaneFinansowe.h"
#include "SymboleDokumentow.h"
#include "dFirmy.h"
#include "dOdsetki.h"
#include "dOsoby.h"
#include "dPacjenci.h"
#include "dSystem.h"
#include "dZaklady.h"

#include <algorithm>

namespace qel {

TobjFinanse::TobjFinanse(TdmSystem& system, TdmPacjenci* AdmPacjenci, TdmOsoby* AdmOsoby) : system_(system)
{
    Utworz(AdmPacjenci, AdmOsoby);
}

TobjFinanse::TobjFinanse(TdmSystem& system, QelObject* daneWizyty, std::int64_t zaklad) : system_(system)
{
    Utworz(nullptr, nullptr);
    if (daneWizyty)
        SetQelObject("objDaneWizyty", daneWizyty);
    if (zaklad > 0)
        SetZaklad(zaklad);
}

void TobjFinanse::Utworz(TdmPacjenci* AdmPacjenci, TdmOsoby* AdmOsoby)
{
    // The name gets a plain pointer, taken before the move empties obiekt; nazwane_ is what keeps
    // the wrapper alive.
    auto zarejestruj = [this](const char* nazwa, std::unique_ptr<QelObject> obiekt) {
        SetQelObject(nazwa, obiekt.get());
        nazwane_.push_back(std::move(obiekt));
    };
    // Noted before the null pointer is replaced below, after which borrowed and own could no
    // longer be told apart.
    zewnetrzniPacjenci_ = AdmPacjenci != nullptr;
    if (!AdmPacjenci) {
        wlasniPacjenci_ = std::make_unique<TdmPacjenci>(system_);
        AdmPacjenci = wlasniPacjenci_.get();
    }
    dmPacjenci_ = AdmPacjenci;
    zarejestruj("dmPacjenci", std::make_unique<ModulNazwany<TdmPacjenci>>(dmPacjenci_));
    dmFirmy_ = std::make_unique<TdmFirmy>(system_);
    zarejestruj("dmFirmy", std::make_unique<ModulNazwany<TdmFirmy>>(dmFirmy_.get()));
    zewnetrzneOsoby_ = AdmOsoby != nullptr;
    if (!AdmOsoby) {
        wlasneOsoby_ = std::make_unique<TdmOsoby>(system_);
        AdmOsoby = wlasneOsoby_.get();
    }
    dmOsoby = AdmOsoby;
    zarejestruj("dmOsoby", std::make_unique<ModulNazwany<TdmOsoby>>(dmOsoby));
    dmOdsetki_ = std::make_unique<TdmOdsetki>(system_);
    zarejestruj("PlikDoWorda_P", std::make_unique<DocumentDataSetObject>(&dmPacjenci_->Pacjenci));
    zarejestruj("PlikDoWorda_F", std::make_unique<DocumentDataSetObject>(&dmFirmy_->Firmy));
}

TobjFinanse::~TobjFinanse()
{
    // The yearly data first (each frees its chart, expression module and
    // picker), then the modules; borrowed ones and a lent units module are
    // left alone, and the registered forms are not touched.
    UsunDaneRoczne(0, 0);
    // The wrappers in nazwane_ are destroyed before the base class part, so the names are cleared
    // while their pointers still hold.
    for (const char* nazwa : {"objDaneWizyty", "dmPacjenci", "dmFirmy", "dmOsoby", "PlikDoWorda_P", "PlikDoWorda_F"})
        SetQelObject(nazwa, nullptr);
    wlasneZaklady_.reset();
    dmOdsetki_.reset();
    wlasniPacjenci_.reset();
    dmFirmy_.reset();
    wlasneOsoby_.reset();
}

// ---- the current entity, patient, firm, person and unit ----------------------

void TobjFinanse::SetPodmiot(std::int64_t value)
{
    // Mapped before the comparison: with entity 0 current, a firm without its own books also maps
    // to 0 and the cache stays.
    value = PodmiotFinansowyFirmy(value);
    if (value == podmiot_)
        return;
    UsunDaneRoczne(0, 0);
    podmiot_ = value;
    if (dmZaklady)
        dmZaklady->Podmiot = value;
}

void TobjFinanse::SetPacjent(std::int64_t value)
{
    if (value == pacjent_)
        return;
    pacjent_ = value;
    FieldByName("pacjent").SetAsInteger(value);
    if (value == 0) {
        dmPacjenci_->PacjenciWyczysc();
    } else if (value < 0) {
        dmPacjenci_->SetKluczPacjenta(0);
        // Replaces the negative value stored above with the real key. A second call with -1
        // therefore differs from pacjent_ and starts another patient instead of returning early.
        pacjent_ = dmPacjenci_->KluczPacjenta();
        FieldByName("pacjent").SetAsInteger(pacjent_);
    } else if (!Biezacy(dmPacjenci_->Pacjenci) || FieldInt(dmPacjenci_->Pacjenci, "KLUCZ") != value) {
        // Skipped when the data set already stands on this patient, so a record opened directly
        // through the module is not opened again.
        dmPacjenci_->SetKluczPacjenta(value);
    }
}

void TobjFinanse::SetFirma(std::int64_t value)
{
    if (value == firma_)
        return;
    firma_ = value;
    FieldByName("firma").SetAsInteger(value);
    if (value == 0) {
        dmFirmy_->FirmyWyczysc();
    } else if (value < 0) {
        dmFirmy_->SetKluczFirmy(0);
        firma_ = dmFirmy_->KluczFirmy();
        FieldByName("firma").SetAsInteger(firma_);
    } else if (!Biezacy(dmFirmy_->Firmy) || FieldInt(dmFirmy_->Firmy, "KLUCZ") != value) {
        dmFirmy_->SetKluczFirmy(value);
    }
}

void TobjFinanse::SetOsoba(std::int64_t value)
{
    if (value == osoba_)
        return;
    osoba_ = value;
    FieldByName("osoba").SetAsInteger(value);
    // Clearing comes first for every new value, so 0 or a negative key leaves the person data
    // cleared; no new record is started here.
    dmOsoby->OsobyWyczysc();
    if (value > 0)
        dmOsoby->SetKluczOsoby(value);
}

void TobjFinanse::SetZaklad(std::int64_t value)
{
    zaklad_ = value;
    if (TQelProgram* program = TQelProgram::Current())
        program->SetOrgUnitKey(static_cast<int>(value));
    if (!dmZaklady) {
        wlasneZaklady_ = std::make_unique<TdmZaklady>(system_);
        // SetPodmiot passes the entity on only to a units module that exists at that moment, so
        // one made later has to be given it here.
        wlasneZaklady_->Podmiot = podmiot_;
        dmZaklady = wlasneZaklady_.get();
    }
    // Emptied first, so a unit that is not found, or key 0, does not keep the previous unit's
    // group and ward type.
    grupa_.clear();
    typOddzialu_.clear();
    if (value != 0) {
        dmZaklady->SetKluczZakladu(value);
        if (Biezacy(dmZaklady->Zaklady)) {
            grupa_ = TrimmedText(dmZaklady->Zaklady, "GRUPA");
            typOddzialu_ = TrimmedTextIfPresent(dmZaklady->Zaklady, "TYPODDZIALU");
        }
    } else {
        dmZaklady->ZakladyWyczysc();
    }
}

// ---- registered forms -----------------------------------------------------------

bool TobjFinanse::Edycja() const
{
    return std::any_of(formatki_.begin(), formatki_.end(), [](const Formatka& f) { return f.wEdycji && f.wEdycji(); });
}

void TobjFinanse::RejestrujForme(const void* forma, std::function<bool()> wEdycji)
{
    // Dropping an earlier entry keeps at most one per form, which is why WyRejestrujForme can stop
    // at the first match.
    WyRejestrujForme(forma);
    formatki_.push_back({forma, std::move(wEdycji)});
}

void TobjFinanse::WyRejestrujForme(const void* forma)
{
    auto it = std::find_if(formatki_.begin(), formatki_.end(), [forma](const Formatka& f) { return f.forma == forma; });
    if (it != formatki_.end())
        formatki_.erase(it);
}

// ---- the yearly data ------------------------------------------------------------

TRoczneDaneFinansowe& TobjFinanse::DaneRoczne(std::int64_t APodmiot, int ARok)
{
    for (const auto& d : daneRoczne_)
        if (d->PlanKont().Rok() == ARok && d->PlanKont().Podmiot() == APodmiot) {
            // A hit changes the current item too, not just a newly made one.
            biezace_ = d.get();
            return *d;
        }
    auto nowe = std::make_unique<TRoczneDaneFinansowe>(system_, APodmiot, ARok);
    nowe->objFinanse = this;
    nowe->DaneRoczneKontekstu = [this](std::int64_t p, int r) -> TRoczneDaneFinansowe& { return DaneRoczne(p, r); };
    // Taken before the move below. The vector holds pointers, so its growth does not move the
    // items and earlier references stay good.
    biezace_ = nowe.get();
    daneRoczne_.push_back(std::move(nowe));
    return *biezace_;
}

void TobjFinanse::UsunDaneRoczne(std::int64_t APodmiot, int ARok)
{
    if (ARok == 0) {
        // With year 0 the entity is ignored and everything goes; the current pointer is cleared
        // before its target is freed.
        biezace_ = nullptr;
        while (!daneRoczne_.empty())
            daneRoczne_.pop_back();
        return;
    }
    for (auto it = daneRoczne_.rbegin(); it != daneRoczne_.rend(); ++it)
        if ((*it)->Rok() == ARok && (*it)->Podmiot() == APodmiot) {
            if (biezace_ == it->get())
                biezace_ = nullptr;
            // A reverse iterator's base lies one element further on. With three items and a match
            // on the last, it.base() is the end, while std::next(it).base() is the matched item.
            daneRoczne_.erase(std::next(it).base());
            return;
        }
}

int TobjFinanse::OstatniPlanKont(std::int64_t APodmiot)
{
    TQelClientDataSet q;
    q.SetProvider(&system_.GeneralProvider());
    DataSetField* f =
        q.QuickExecSQL("SELECT MAX(rok) FROM SkladnikiKont WHERE " + WarunekPodmiotuFinansowego(APodmiot), "MAX");
    // MAX over no rows still gives one row holding null, which becomes year 0.
    const int rok = f && !f->IsNull() ? static_cast<int>(f->AsInteger()) : 0;
    q.Close();
    return rok;
}

void TobjFinanse::UtworzNastepnyPlanKont(std::int64_t APodmiot)
{
    const int rok = OstatniPlanKont(APodmiot);
    // The next year may have been cached while it had no chart; dropping it makes the next
    // DaneRoczne call build it anew.
    UsunDaneRoczne(APodmiot, rok + 1);
    TRoczneDaneFinansowe& dane = DaneRoczne(APodmiot, rok);
    system_.RunTransaction([&] { dane.PlanKont().KopiujDoNastepnegoRoku(0); });
}

TobjFinanse::TOtwieraczWyboruKonta& TobjFinanse::OtwieraczWyboruKonta()
{
    // One opener shared by all contexts, empty until something is assigned through the returned
    // reference.
    static TOtwieraczWyboruKonta otwieracz;
    return otwieracz;
}

bool TobjFinanse::WyborKonta(TRoczneDaneFinansowe& ARoczneDaneFinansowe, const std::string& symbol, bool flaga)
{
    const TOtwieraczWyboruKonta& otwieracz = OtwieraczWyboruKonta();
    if (!otwieracz)
        FunkcjaNiedostepna("wybór konta z planu kont");
    return otwieracz(*this, ARoczneDaneFinansowe, symbol, flaga);
}

} // namespace qel
