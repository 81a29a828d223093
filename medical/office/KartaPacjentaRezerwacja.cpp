/*
 * Books an order for the current action of a patient's care card. Przygotuj checks the action,
 * then takes one of three paths: a laboratory order, a term in a duty schedule, or an order
 * without a term when no schedule has a free day. The windows behind OknaZlecen let the user
 * complete the order, and the resulting keys are kept in this object. Zapisz then writes them to
 * the action, so it has to follow a Przygotuj that returned true; Porzuc drops what was prepared.
 */
#include "KartaPacjentaRezerwacja.h"

#include "QelClientDataSet.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelNiedostepne.h"
#include "QelOpenData.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "dGrafiki.h"
#include "dKartaPacjenta.h"
#include "dPacjenci.h"
#include "dPobyty.h"
#include "dRuchPrzychodni.h"
#include "dSystem.h"
#include "dZlecenia.h"
#include "oVovarevared.h"

#include <algorithm>

namespace qel {

namespace {


// The order types of the booked kinds of action.
std::string TypZlecenia(const std::string& typ)
{
    if (typ == "DB")
        return "B";
    if (typ == "DG")
        return "G";
    if (typ == "DA")
        return "A";
    // Empty means no order type of this table. "DL" ends here too, which is why Przygotuj tests
    // for it before asking.
    return {};
}

} // namespace

// ------------------------------------------------------------ duty source

TDateTime ZrodloDyzurowGrafikow::PierwszaWolna(const TQelOpenDataObject& AFiltr, TDateTime AOd)
{
    return grafiki_.PierwszaWolna(AFiltr, AOd, tylkoTestIstnienia_, nullptr);
}

std::unique_ptr<TDyzurLekPiel> ZrodloDyzurowGrafikow::PierwszyDyzur(const TQelOpenDataObject& AFiltr)
{
    // The list is reopened with the filter on each call, and the first row that converts to a duty
    // wins; null means the period holds none.
    grafiki_.WykazGrafikowOtworz(AFiltr);
    TQelClientDataSet& w = grafiki_.WykazDyzorow;
    // The list holds the absences of the period too; a duty has a key.
    for (w.First(); !w.Eof(); w.Next())
        if (auto d = DyzurZWykazu(w))
            return d;
    return nullptr;
}

// ------------------------------------------------------------ stand-ins

bool OknaZlecenNiedostepne::RezerwacjaTerminu(TobjDaneWizyty&, const TDyzurLekPiel&, std::int64_t,
                                              const std::string&, RezerwacjaDyzuru&)
{
    FunkcjaNiedostepna("Zlecenie przyjęcia do dozodoru - rezerwacja terminów");
}

bool OknaZlecenNiedostepne::ZleceniePrzyjecia(TobjDaneWizyty&, TdmZlecenia&)
{
    FunkcjaNiedostepna("Zlecenie przyjęcia");
}

bool OknaZlecenNiedostepne::DoLaboratorium(TobjDaneWizyty&, TdmZlecenia&, std::int64_t, bool, bool)
{
    FunkcjaNiedostepna("Zlecenie do laboratorium");
}

bool OknaZlecenNiedostepne::WyborBadan(std::int64_t, std::string&)
{
    FunkcjaNiedostepna("Zlecenie do laboratorium");
}

OknaZlecenKarty& OknaZlecenKartyNiedostepne()
{
    // One shared instance, created on first use and kept until the program ends, so the returned
    // reference stays valid.
    static OknaZlecenNiedostepne okna;
    return okna;
}

// ------------------------------------------------------------ booking

TRezerwacjaKarty::TRezerwacjaKarty(TdmSystem& system, TdmPacjenci& karty, TdmZlecenia& zlecenia,
                                   TobjDaneWizyty& sesja)
    : system_(system), karty_(karty), zlecenia_(zlecenia), sesja_(sesja),
      filtr_(std::make_unique<TQelOpenDataObject>()), zapytanie_(std::make_unique<TQelClientDataSet>())
{
    provider_ = system_.NewProvider();
    zapytanie_->SetProvider(provider_);
}

TRezerwacjaKarty::~TRezerwacjaKarty()
{
    // The query lets go of the provider before the provider is handed back to the system that
    // issued it.
    zapytanie_->Close();
    zapytanie_->SetProvider(nullptr);
    system_.FreeProvider(provider_);
}

TDateTime TRezerwacjaKarty::Dzis() const { return DateOf(Zegar ? Zegar() : sesja_.Teraz()); }

OknaZlecenKarty& TRezerwacjaKarty::OknaZlecen() { return Okna ? *Okna : OknaZlecenKartyNiedostepne(); }

std::int64_t TRezerwacjaKarty::ZakladProcedury(std::int64_t procedura)
{
    DataSetField* f = zapytanie_->QuickExecSQL(
        std::vector<std::string>{"SELECT Zaklad FROM ProceduryZakladu", "WHERE Procedura = :proc"}, "ZAKLAD",
        {Variant(procedura)});
    // The value is copied out before Close, because the field belongs to the open result. No row
    // or a null unit gives 0.
    const std::int64_t zaklad = f && !zapytanie_->IsEmpty() && !f->IsNull() ? f->AsInteger() : 0;
    zapytanie_->Close();
    return zaklad;
}

void TRezerwacjaKarty::Porzuc()
{
    zlecenia_.ZleceniaAnuluj();
    klucz_ = zaklad_ = procedura_ = 0;
    dane_.clear();
    typ_.clear();
}

bool TRezerwacjaKarty::Przygotuj()
{
    // Whatever an earlier, unsaved preparation left is dropped first, so its keys cannot end up on
    // this action.
    Porzuc();
    TQelClientDataSet& s = karty_.SkladnikiKartyPac;
    if (!s.Active() || s.IsEmpty())
        throw Error("Brak działania karty pacjenta");
    typ_ = Trim(FieldTextIfPresent(s, "TYP"));
    if (typ_ == "DL") {
        if (Laboratorium <= 0)
            throw Error("Brak definicji laboratorium w systemie");
    } else if (TypZlecenia(typ_).empty()) {
        // Another kind of action has no order to book.
        throw Error("Brak zlecenia");
    }
    std::int64_t zaklad = 0;
    const std::int64_t procedura = FieldIntIfPresent(s, "PROCEDURA");
    if (typ_ != "DL") {
        // The action's own unit comes first, then the unit of its procedure. With DOZODOR 0 and
        // PROCEDURA 15 the unit is looked up for 15; with both 0 the booking is refused.
        zaklad = FieldIntIfPresent(s, "DOZODOR");
        if (zaklad == 0 && procedura > 0)
            zaklad = ZakladProcedury(procedura);
        if (zaklad == 0)
            throw Error("Brak danych o gabinecie");
    }
    // Asked while no order has been started, so an exception from here leaves nothing to abandon.
    sesja_.AkcjaBeforeEdit(sesja_.Pacjent(), sesja_.Pobyt(), sesja_.Wizyta(), true, true, 0, false, false, false,
                           std::string(), false);
    bool ok = false;
    try {
        ok = typ_ == "DL" ? PrzygotujLaboratorium() : PrzygotujDyzur(TypZlecenia(typ_), zaklad, procedura);
    } catch (...) {
        // A failure halfway may leave a new order in editing or keys already set; both are dropped
        // before the error goes on to the caller.
        Porzuc();
        throw;
    }
    // False means the booking was not completed, for example a window that returned false; it is
    // not reported as an error.
    if (!ok)
        Porzuc();
    return ok;
}

bool TRezerwacjaKarty::PrzygotujDyzur(const std::string& typ, std::int64_t zaklad, std::int64_t procedura)
{
    if (!Dyzury)
        FunkcjaNiedostepna("Grafiki pracy");
    TQelClientDataSet& s = karty_.SkladnikiKartyPac;
    sesja_.FieldByName("TypZleceniaGrafiku").SetAsString("R");
    filtr_ = std::make_unique<TQelOpenDataObject>();
    filtr_->FieldByName("ZakladGrafiku").SetAsInteger(zaklad);
    filtr_->FieldByName("BezNieobecnosciBlokad").SetAsBoolean(true);
    const TDateTime dzis = Dzis();
    const TDateTime planowana = s.FieldByName("DATA").IsNull() ? 0 : DateOf(s.FieldByName("DATA").AsDateTime());
    // The search never starts in the past: planned for the 10th with today the 14th it starts on
    // the 14th. An action without a date counts as 0 and so starts today.
    const TDateTime od = std::max(planowana, dzis);
    const TDateTime wolna = Dyzury->PierwszaWolna(*filtr_, od);
    if (wolna <= 0) {
        // Free days from today but none from the planned date mean that the date is the problem,
        // so it is refused. None from today either leads to an order without a term. When the
        // search already began today, a second one would only repeat it.
        if (od > dzis && Dyzury->PierwszaWolna(*filtr_, dzis) > 0)
            throw Error("Brak definicji grafików na podany termin");
        return PrzygotujBezTerminu(typ, zaklad, procedura);
    }
    // The duty is looked for from the first free day to 14 days later: free on the 3rd, the period
    // ends on the 17th.
    filtr_->FieldByName("PoczTygodniaGrafiku").SetAsDateTime(DateOf(wolna));
    filtr_->FieldByName("KonTygodniaGrafiku").SetAsDateTime(DateOf(wolna) + 14);
    dyzur_ = Dyzury->PierwszyDyzur(*filtr_);
    if (!dyzur_)
        throw Error("Brak wolnego dyżuru");
    RezerwacjaDyzuru wynik;
    if (!OknaZlecen().RezerwacjaTerminu(sesja_, *dyzur_, procedura, FieldTextIfPresent(s, "UWAGI"), wynik))
        return false;
    // An accepted window must also give the order's key, since Zapisz links the action by it.
    if (wynik.Zlecenie <= 0)
        throw Error("Brak zlecenia");
    klucz_ = wynik.Zlecenie;
    zaklad_ = wynik.Zaklad;
    procedura_ = wynik.Procedura;
    return true;
}

void TRezerwacjaKarty::NoweZlecenie(const std::string& typ, std::int64_t wykZaklad)
{
    TQelClientDataSet& s = karty_.SkladnikiKartyPac;
    // Null when the session is not a clinic one; the steps that need the clinic are then skipped
    // or, for a missing stay, refused.
    auto* przychodnia = dynamic_cast<TobjPrzychodni*>(&sesja_);
    // In variant "R" a patient without a stay is registered before the order is started. Pobyt()
    // is asked again further down, so a stay set by the registration goes on the order.
    if (Wariant == "R" && sesja_.Pobyt() <= 0) {
        if (!przychodnia)
            FunkcjaNiedostepna("Rejestracja pacjenta");
        przychodnia->PacjentRejestracji(sesja_.Pacjent(), 0, false, true, 0);
    }
    zlecenia_.ZleceniaAppend();
    TQelClientDataSet& z = zlecenia_.Zlecenia;
    z.FieldByName("PACJENT").SetAsInteger(sesja_.Pacjent());
    if (sesja_.Pobyt() > 0)
        z.FieldByName("POBYT").SetAsInteger(sesja_.Pobyt());
    if (sesja_.Zaklad() > 0)
        z.FieldByName("ZAKLAD").SetAsInteger(sesja_.Zaklad());
    if (sesja_.Wizyta() > 0)
        z.FieldByName("WIZYTA").SetAsInteger(sesja_.Wizyta());
    z.FieldByName("DATA").SetAsDateTime(Zegar ? Zegar() : sesja_.Teraz());
    // Runs before the fixed fields below, so the type, state, ordering person and units set there
    // win over what this call may put in the same fields.
    if (przychodnia) {
        if (Wariant == "R")
            przychodnia->ZlecenieZRejestracji(przychodnia->dmPobyty().Pobyty, z);
        else
            przychodnia->ZlecenieZDozodoru(przychodnia->dmRuchPrzychodni().RuchPrzychodni, z);
    }
    z.FieldByName("TYP").SetAsString(typ);
    z.FieldByName("RODZAJ").SetAsString("J");
    z.FieldByName("STAN").SetAsString("D");
    // Who orders depends on the variant: in "R" the logged-in user and the registration unit,
    // otherwise the person and unit of the session. A key of 0 leaves its field as it is.
    if (Wariant == "R") {
        if (sesja_.UserKey > 0)
            z.FieldByName("ZLC_OSOBA").SetAsInteger(sesja_.UserKey);
        if (const std::int64_t r = sesja_.IntOf("Rejestracja"); r > 0)
            z.FieldByName("ZLC_ZAKLAD").SetAsInteger(r);
    } else {
        if (sesja_.Osoba() > 0)
            z.FieldByName("ZLC_OSOBA").SetAsInteger(sesja_.Osoba());
        if (sesja_.Zaklad() > 0)
            z.FieldByName("ZLC_ZAKLAD").SetAsInteger(sesja_.Zaklad());
    }
    z.FieldByName("WYK_ZAKLAD").SetAsInteger(wykZaklad);
    const TDateTime planowana = s.FieldByName("DATA").IsNull() ? 0 : DateOf(s.FieldByName("DATA").AsDateTime());
    // The same rule as in the term search: the later of the planned day and today, so an overdue
    // action is ordered for today.
    z.FieldByName("NA_KIEDY").SetAsDateTime(std::max(planowana, Dzis()));
    if (const std::string uwagi = FieldTextIfPresent(s, "UWAGI"); !uwagi.empty())
        z.FieldByName("UWAGI").SetAsString(uwagi);
}

bool TRezerwacjaKarty::PrzygotujBezTerminu(const std::string& typ, std::int64_t zaklad, std::int64_t procedura)
{
    NoweZlecenie(typ, zaklad);
    TQelClientDataSet& z = zlecenia_.Zlecenia;
    if (procedura > 0)
        z.FieldByName("PROCEDURA").SetAsInteger(procedura);
    if (!OknaZlecen().ZleceniePrzyjecia(sesja_, zlecenia_))
        return false;
    // Read back from the row after the window closes, because the user may have changed the
    // procedure or the unit there. The order counts as booked only if it has a key by now.
    klucz_ = FieldIntIfPresent(z, "KLUCZ");
    procedura_ = FieldIntIfPresent(z, "PROCEDURA");
    zaklad_ = FieldIntIfPresent(z, "WYK_ZAKLAD");
    return klucz_ > 0;
}

bool TRezerwacjaKarty::PrzygotujLaboratorium()
{
    TQelClientDataSet& s = karty_.SkladnikiKartyPac;
    NoweZlecenie("L", Laboratorium);
    TQelClientDataSet& z = zlecenia_.Zlecenia;
    z.FieldByName("PILNOSC").SetAsString("R");
    if (const std::string dane = FieldTextIfPresent(s, "LABORATORIUM"); !dane.empty())
        z.FieldByName("DANE").SetAsString(dane);
    // The action's LABORATORIUM text goes into the order before this window opens, and the text it
    // leaves in DANE is kept for Zapisz to copy back.
    if (!OknaZlecen().DoLaboratorium(sesja_, zlecenia_, Laboratorium, false, false))
        return false;
    klucz_ = FieldIntIfPresent(z, "KLUCZ");
    dane_ = FieldTextIfPresent(z, "DANE");
    return klucz_ > 0;
}

void TRezerwacjaKarty::Zapisz()
{
    // Klucz_ is positive only after a completed preparation, so this refuses a save without one.
    if (klucz_ <= 0)
        throw Error("Brak zlecenia");
    // A window that left the new order unsaved has it stored with the action.
    if (Editing(zlecenia_.Zlecenia))
        zlecenia_.ZleceniaZapisz(true);
    TQelClientDataSet& s = karty_.SkladnikiKartyPac;
    // The action is edited only after the order was stored, so a failed order save leaves the
    // action without a link to it.
    s.Edit();
    s.FieldByName("ZLECENIE").SetAsInteger(klucz_);
    if (typ_ == "DL") {
        // An emptied order text clears the action's field, so an old list of tests does not remain
        // beside the new order.
        if (dane_.empty())
            s.FieldByName("LABORATORIUM").Clear();
        else
            s.FieldByName("LABORATORIUM").SetAsString(dane_);
    } else {
        // Written only when the booking gave another unit: DOZODOR 7 with 9 booked becomes 9,
        // while 0 booked leaves 7. The procedure follows the same rule.
        if (zaklad_ > 0 && zaklad_ != FieldIntIfPresent(s, "DOZODOR"))
            s.FieldByName("DOZODOR").SetAsInteger(zaklad_);
        if (procedura_ > 0 && procedura_ != FieldIntIfPresent(s, "PROCEDURA"))
            s.FieldByName("PROCEDURA").SetAsInteger(procedura_);
    }
    karty_.SkladnikiKartyPacZapisz();
}

void TRezerwacjaKarty::Wycofaj()
{
    TQelClientDataSet& s = karty_.SkladnikiKartyPac;
    if (!s.Active() || s.IsEmpty())
        return;
    s.Edit();
    // Only the link is removed here; the order record itself is not touched.
    s.FieldByName("ZLECENIE").Clear();
    karty_.SkladnikiKartyPacZapisz();
}

void TRezerwacjaKarty::PokazZlecenie()
{
    TQelClientDataSet& s = karty_.SkladnikiKartyPac;
    const std::int64_t zlecenie = FieldIntIfPresent(s, "ZLECENIE");
    if (zlecenie <= 0)
        throw Error("Brak zlecenia");
    zlecenia_.ZleceniaOtworz(zlecenie);
    TQelClientDataSet& z = zlecenia_.Zlecenia;
    if (!z.Active() || z.IsEmpty())
        throw Error("Brak zlecenia");
    // The stored order's own type picks the window, not the kind of the action. The laboratory
    // comes from the order too, so it may differ from the one set in Laboratorium.
    if (Trim(FieldTextIfPresent(z, "TYP")) == "L")
        OknaZlecen().DoLaboratorium(sesja_, zlecenia_, FieldIntIfPresent(z, "WYK_ZAKLAD"), false, true);
    else
        OknaZlecen().ZleceniePrzyjecia(sesja_, zlecenia_);
    // Showing an order saves nothing here: the window's answer is ignored and the order is
    // cancelled in the module afterwards.
    zlecenia_.ZleceniaAnuluj();
}

} // namespace qel
