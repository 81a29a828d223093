/*
 * Records medicines given to a patient: each administration is a row of the visit's medical
 * record, and each medicine taken for it is an item of a daily stock-issue document. Choosing a
 * kit and a day first settles whether that month is open and the document not yet posted to
 * accounts; a picked or scanned stock row then becomes an item, and its value is added to the
 * administration's cost. Item and cost are saved in one transaction, and a failure restores the
 * old cost in memory. The record is either an own one or, for operations, the visit's, so the
 * history must be chosen before the lists are opened.
 */
#include "Farmakoterapia.h"

#include "KodyOpakowan.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelNumbers.h"
#include "QelParamList.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dHistoria.h"
#include "dSystem.h"
#include "oDaneWizyty.h"
#include "oFinanse.h"

#include <algorithm>
#include <cctype>

namespace qel {

namespace {

// The visit object the finance context was made by.
TobjDaneWizyty& DaneWizytyFinansow(TobjFinanse& finanse)
{
    // The pointer form of dynamic_cast gives null both for a missing visit object and for one of
    // another type, so either case ends in the same error. The constructor calls this in its
    // initializer list, before any hook or form is registered.
    auto* wizyta = dynamic_cast<TobjDaneWizyty*>(finanse.objDaneWizyty());
    if (!wizyta)
        throw Error("Brak danych wizyty w kontekście finansowym");
    return *wizyta;
}

// Stricter than an active set: a row being edited or inserted makes this false, which keeps
// Synchronizacja from moving the cursor off unsaved input.
bool Browsing(const TQelClientDataSet& ds) { return ds.Active() && ds.State() == TDataSetState::dsBrowse; }

bool HasRow(const TQelClientDataSet& ds) { return ds.Active() && !ds.IsEmpty(); }

bool SameCyfry(const std::string& s)
{
    // The empty test is needed because all_of is true for an empty range. The lambda takes
    // unsigned char since isdigit is undefined for negative char values, as letters outside ASCII
    // can be.
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// A visit key of 0 is stored as 1 in the medical record.
std::int64_t WizytaZapisu(std::int64_t wizyta) { return wizyta == 0 ? 1 : wizyta; }

} // namespace

std::string ZnakGrupyKodu(std::string tekst)
{
    // 0x1D is the ASCII group separator that scanners send between variable-length fields; it
    // becomes a visible caret. Text that already has carets passes unchanged, so applying this
    // twice does no harm.
    std::replace(tekst.begin(), tekst.end(), '\x1d', '^');
    return tekst;
}

// Turns typed or scanned text into a product code and a batch. Thirteen or fourteen digits alone
// are taken as the product code with an empty batch; everything else must parse as a package code
// that names a product, or an error is thrown.
KodPodania OdczytajKodPodania(const std::string& tekst)
{
    const std::string kod = Trim(ZnakGrupyKodu(tekst));
    if ((kod.size() == 13 || kod.size() == 14) && SameCyfry(kod))
        return {kod, {}};
    KodOpakowania odczyt;
    if (!OdczytKoduOpakowania(kod, odczyt) || odczyt.KodProduktu.empty())
        throw Error("Nie rozpoznano kodu");
    return {odczyt.KodProduktu, odczyt.Partia};
}

// Compares whole days, and a bound of 0 means no bound. With an admission on 10 May at 14:00, an
// administration on 10 May at 08:00 passes, while one on 9 May at 23:00 is refused; the discharge
// day itself is still accepted.
void SprawdzDatePodaniaNaOddziale(TDateTime data, TDateTime przyjecie, TDateTime wypis)
{
    if (przyjecie != 0 && DateOf(data) < DateOf(przyjecie))
        throw Error("Data wykonania wcześniejsza od daty przyjęcia na oddiał");
    if (wypis != 0 && DateOf(data) > DateOf(wypis))
        throw Error("Data wykonania późniejsza od wypisu z oddziału");
}

// Sets up the own history, the query and the stock object for medicine issues, then hooks into the
// shared stock documents. Lists stay closed and no kit is chosen until Install runs.
Farmakoterapia::Farmakoterapia(TobjFinanse& finanse, TobjMagazynu& magazyn, KontekstFarmakoterapii kontekst,
                               bool operacji)
    : finanse_(finanse), wizyta_(DaneWizytyFinansow(finanse)), magazyn_(magazyn), system_(finanse.SystemDanych()),
      kontekst_(std::move(kontekst)), operacji_(operacji)
{
    own_ = std::make_unique<TdmHistoria>(system_, HistoriaContext{kontekst_.Formats, kontekst_.Params});
    own_->Historia.GetQelDataSetCustomState().WriteAsBoolean("STAN", "FARMAKOTERAPIA", true);
    historia_ = own_.get();
    ObjFarmakoterapii.SetState("FARMAKOTERAPIA");
    ObjFarmakoterapii.FieldByName("WarunkiFarmakoterapii").SetAsInteger(0);
    ObjFarmakoterapii.FieldByName("TylkoBiezacyZakladFarmakoterapii").SetAsBoolean(true);
    provider_ = system_.NewProvider();
    query_ = std::make_unique<TQelClientDataSet>();
    query_->Name = "FarmakoterapiaZapytanie";
    query_->SetProvider(provider_);

    magazyn_.SetTypMaterialu("L");
    magazyn_.SetPrzych_rozch("-");
    magazyn_.SetTyp_dokum("RW");
    magazyn_.SetPodTyp_dokum("PLP");
    TdmDokumentyMagazynowe& dm = Dokumenty();
    // These handlers capture this and live in an object that is not owned here, so the destructor
    // has to clear them. They tie each change of an item to the visit's own checks before and
    // after it.
    dm.PodanieLekowBeforeEdit = [this] { ZmianaTestu(false); };
    dm.PodanieLekowBeforeDelete = [this] { ZmianaTestu(true); };
    dm.PodanieLekowAfterPost = [this] { wizyta_.AkcjaAfterPost(false, 0, false, false, ""); };
    // The finance context gets a predicate, not a value, so it sees the editing state at the
    // moment it asks.
    finanse_.RejestrujForme(this, [this] { return Stany().EDYCJAPODANIAMAGAZYNU; });
}

// Undoes the constructor and Install in the shared objects first, because their callbacks and the
// named module point into this object. The query lets go of its provider before the provider is
// freed.
Farmakoterapia::~Farmakoterapia()
{
    finanse_.WyRejestrujForme(this);
    TdmDokumentyMagazynowe& dm = Dokumenty();
    dm.PodanieLekowBeforeEdit = nullptr;
    dm.PodanieLekowBeforeDelete = nullptr;
    dm.PodanieLekowAfterPost = nullptr;
    // Cleared only while the visit still holds this object's module; one registered later by
    // somebody else stays in place.
    if (wizyta_.GetQelObject("HistoriaFarmakoterapii") == nazwaHistorii_.get())
        wizyta_.SetQelObject("HistoriaFarmakoterapii", nullptr);
    query_->Close();
    query_->SetProvider(nullptr);
    system_.FreeProvider(provider_);
}

// The administrations in use: the own set, or the visit's after UstawHistorieFarmakoterapii in
// operation mode. Take it afresh after that call, since an earlier reference may belong to the
// other history.
TQelClientDataSet& Farmakoterapia::Podanie() const { return historia_->Historia; }

// The second stage of set-up. Kit and day come first, then the choice of history, then the opening
// of the lists, which works on the chosen history.
void Farmakoterapia::Install()
{
    own_->objDaneWizyty = &wizyta_;
    nazwaHistorii_ = std::make_unique<ModulNazwany<TdmHistoria>>(own_.get());
    wizyta_.SetQelObject("HistoriaFarmakoterapii", nazwaHistorii_.get());
    std::int64_t kit = wizyta_.Zaklad();
    TDateTime dzien = wizyta_.Teraz();
    // For this installation type the kit is that of IzbaPrzyjec and the day comes from ZGL_DATA,
    // instead of the visit's Zaklad and the current time.
    if (wizyta_.TypInstalacji == "I") {
        kit = wizyta_.IntOf("IzbaPrzyjec");
        dzien = wizyta_.DateTimeOf("ZGL_DATA");
    }
    ObjFarmakoterapii.FieldByName("ZakladFarmakoterapii").SetAsInteger(wizyta_.Zaklad());
    Podajacy = kontekst_.Uzytkownik;
    SetMagazyn(kit);
    SetDataPodania(dzien);
    UstawHistorieFarmakoterapii();
    OtwarcieFarmakoterapii();
    // The operation's date can be read only once the history points at the visit's record, so it
    // replaces the provisional day at the end.
    if (operacji_)
        SetDataPodania(DataOperacji());
}

// True only in operation mode, when the ward stay, the supervision or the administration row
// itself is being edited.
bool Farmakoterapia::EdycjaPobytu() const
{
    if (!operacji_)
        return false;
    return wizyta_.EdycjaOddzialu() || wizyta_.EdycjaDozodoru() || Editing(Podanie());
}

void Farmakoterapia::UstawHistorieFarmakoterapii()
{
    historia_ = operacji_ ? &wizyta_.dmHistoria() : own_.get();
}

// The time of day is dropped, so a change from 08:00 to 15:00 on one day leaves everything as it
// is; another day has the period and posting state worked out again.
void Farmakoterapia::SetDataPodania(TDateTime dzien)
{
    dzien = DateOf(dzien);
    if (dzien == dataPodania_)
        return;
    dataPodania_ = dzien;
    OcenaApteczki();
}

void Farmakoterapia::SetMagazyn(std::int64_t zaklad)
{
    magazyn_.SetMagazyn(zaklad);
    OcenaApteczki();
}

// Refreshes the two flags that decide whether items may be written for the current kit and day. It
// runs after each change of either, and DokumentFarmakoterapii and Stany rely on the result.
// Without a day both flags are false, which blocks writing as a closed month does.
void Farmakoterapia::OcenaApteczki()
{
    if (dataPodania_ == 0) {
        otwartyMiesiac_ = jestDekretacja_ = false;
        return;
    }
    int rok = 0, miesiac = 0, dzien = 0;
    DecodeDate(dataPodania_, rok, miesiac, dzien);
    const std::int64_t kit = Magazyn();
    // With no period callback set, each month counts as open.
    otwartyMiesiac_ = !kontekst_.OkresOtwarty || kontekst_.OkresOtwarty(miesiac, rok, std::to_string(kit));
    // Counts accounting entries made from this kit's medicine issues of the day. The date range is
    // half open: for 15 March it takes values from 15 March 00:00 up to, but not including, 16
    // March 00:00, so stored times do not matter.
    DataSetField* n = query_->QuickExecSQL(
        "SELECT COUNT(OM.Klucz) AS ILE FROM ObrotyMagazynu OM, DokumentyKsiegowe DK, PozDokumentowKsiegowych PD "
        "WHERE DK.Oryginal = OM.Klucz AND DK.Typ = 'E' AND PD.Dokument = DK.Klucz AND OM.zaklad = ? "
        "AND OM.rok = ? AND OM.miesiac = ? AND OM.przych_rozch = ? AND OM.typ_dokum = ? "
        "AND OM.PodTyp_dokum = ? AND OM.data_wyst >= ? AND OM.data_wyst < ?",
        "ILE",
        {Variant(kit), Variant(rok), Variant(miesiac), Variant("-"), Variant("RW"), Variant("PLP"),
         Variant::FromDateTime(dataPodania_), Variant::FromDateTime(dataPodania_ + 1)});
    jestDekretacja_ = n && !n->IsNull() && n->AsInteger() > 0;
    query_->Close();
}

// Fills the parameter row from the visit and opens the lists by it. In operation mode the record
// is already open in the visit, so only the items are opened, by the operation's key; otherwise
// both the administrations and their items are read.
void Farmakoterapia::OtwarcieFarmakoterapii()
{
    if (zmianaWarunkow_)
        return;
    TdmDokumentyMagazynowe& dm = Dokumenty();
    if (operacji_) {
        const std::int64_t klucz = KluczOperacji();
        ObjFarmakoterapii.FieldByName("HistoriaFarmakoterapii").SetAsInteger(klucz > 0 ? klucz : 0);
        ObjFarmakoterapii.FieldByName("PacjentFarmakoterapii").SetAsInteger(wizyta_.Pacjent());
        ObjFarmakoterapii.FieldByName("PobytFarmakoterapii").SetAsInteger(wizyta_.Pobyt());
        // An operation that has no positive key yet has no items to read, so the list is closed
        // rather than left showing those of another one.
        if (klucz > 0)
            dm.PozycjaObrotuOtworz(ObjFarmakoterapii);
        else
            dm.PozycjaObrotu.Close();
        SetMagazyn(ApteczkaOperacji());
        return;
    }
    if (wizyta_.Pobyt() <= 0)
        return;
    ObjFarmakoterapii.FieldByName("PacjentFarmakoterapii").SetAsInteger(wizyta_.Pacjent());
    ObjFarmakoterapii.FieldByName("PobytFarmakoterapii").SetAsInteger(wizyta_.Pobyt());
    if (wizyta_.TypInstalacji == "I")
        ObjFarmakoterapii.FieldByName("ZakladFarmakoterapii").SetAsInteger(wizyta_.IntOf("IzbaPrzyjec"));
    else if (wizyta_.TypInstalacji == "S")
        ObjFarmakoterapii.FieldByName("ZakladFarmakoterapii").SetAsInteger(wizyta_.IntOf("OddzialSzpitala"));
    ObjFarmakoterapii.FieldByName("WizytaFarmakoterapii").SetAsInteger(wizyta_.Wizyta());
    ObjFarmakoterapii.FieldByName("HistoriaFarmakoterapii").SetAsInteger(0);
    historia_->HistoriaOtworz(ObjFarmakoterapii);
    dm.PozycjaObrotuOtworz(ObjFarmakoterapii);
    // Starts on the last administration, then brings the item list to a row that belongs to it.
    if (Podanie().Active())
        Podanie().Last();
    Synchronizacja("H");
}

void Farmakoterapia::ZamkniecieFarmakoterapii()
{
    // In operation mode the record belongs to the visit and stays open; only the item list is
    // closed.
    if (!operacji_)
        Podanie().Close();
    Dokumenty().PozycjaObrotu.Close();
}

// Moves condition 2 back to 0 and limits the list to the current Zaklad again; other conditions
// stay. While the flag is set, OtwarcieFarmakoterapii returns at once, so the lists are reopened
// once, after both fields have their new values.
void Farmakoterapia::DomyslneWarunki()
{
    zmianaWarunkow_ = true;
    try {
        if (ObjFarmakoterapii.IntOf("WarunkiFarmakoterapii") == 2) {
            ObjFarmakoterapii.FieldByName("WarunkiFarmakoterapii").SetAsInteger(0);
            ObjFarmakoterapii.FieldByName("TylkoBiezacyZakladFarmakoterapii").SetAsBoolean(true);
        }
    } catch (...) {
        zmianaWarunkow_ = false;
        throw;
    }
    zmianaWarunkow_ = false;
    OtwarcieFarmakoterapii();
}

// Keeps the two lists on the same administration: "H" moves the items to the current
// administration, "P" moves the administrations to the current item's one. The flag stops a cursor
// move from starting the opposite one, and it is reset on an exception too, or synchronization
// would stay off.
void Farmakoterapia::Synchronizacja(const std::string& kierunek)
{
    TQelClientDataSet& podanie = Podanie();
    TQelClientDataSet& pozycje = Dokumenty().PozycjaObrotu;
    if (synchronizacja_ || kierunek.empty() || !Browsing(podanie) || !Browsing(pozycje) || podanie.IsEmpty() ||
        pozycje.IsEmpty())
        return;
    const std::int64_t historia = FieldIntIfPresent(pozycje, "HISTORIA");
    const std::int64_t klucz = FieldIntIfPresent(podanie, "KLUCZ");
    if (historia == klucz)
        return;
    synchronizacja_ = true;
    try {
        if (kierunek == "H")
            pozycje.Locate("HISTORIA", {Variant(klucz)});
        else if (kierunek == "P")
            podanie.Locate("KLUCZ", {Variant(historia)});
    } catch (...) {
        synchronizacja_ = false;
        throw;
    }
    synchronizacja_ = false;
}

// Makes the day's issue document of the kit current, creating it if needed, so that an item can be
// appended. It throws for a closed month or a posted document before the document set is touched.
void Farmakoterapia::DokumentFarmakoterapii(std::int64_t zaklad, TDateTime data)
{
    const TDateTime dzien = DateOf(data);
    if (zaklad != Magazyn())
        SetMagazyn(zaklad);
    SetDataPodania(dzien);
    if (!otwartyMiesiac_)
        throw Error("Miesiąc apteczki jesyt już zamknięty");
    if (jestDekretacja_)
        throw Error("Dokument rozchodowy jest już zadekretowany");
    int rok = 0, miesiac = 0, d = 0;
    DecodeDate(dzien, rok, miesiac, d);
    TdmDokumentyMagazynowe& dm = Dokumenty();
    dm.SetMagazyn(zaklad);
    dm.Przych_rozch = "-";
    dm.Typ_dokum = "RW";
    dm.PodTyp_dokum = "PLP";
    magazyn_.SetMagazyn(zaklad);
    magazyn_.SetTypMaterialu("L");
    magazyn_.SetRok(rok);
    magazyn_.SetMiesiac(miesiac);
    TQelClientDataSet& om = dm.ObrotyMagazynu;
    // A document already open for this kit and day is kept, which saves a query for each further
    // item. One being edited does not qualify and is looked up again.
    if (HasRow(om) && !Editing(om) && FieldIntIfPresent(om, "ZAKLAD") == zaklad && DateOf(FieldDateIfPresent(om, "DATA_WYST")) == dzien)
        return;
    // MIN returns one row even when nothing matches, with a null key that becomes 0 below. If
    // several documents exist for the day, the one with the lowest key is used.
    DataSetField* k = query_->QuickExecSQL(
        "SELECT MIN(KLUCZ) AS KLUCZ FROM ObrotyMagazynu WHERE zaklad = ? AND rok = ? AND miesiac = ? AND "
        "przych_rozch = ? AND typ_dokum = ? AND PodTyp_dokum = ? AND data_wyst >= ? AND data_wyst < ?",
        "KLUCZ",
        {Variant(zaklad), Variant(rok), Variant(miesiac), Variant("-"), Variant("RW"), Variant("PLP"),
         Variant::FromDateTime(dzien), Variant::FromDateTime(dzien + 1)});
    const std::int64_t klucz = k && !k->IsNull() ? k->AsInteger() : 0;
    query_->Close();
    if (klucz > 0) {
        dm.ObrotyMagazynuOtworz(klucz);
        return;
    }
    dm.ObrotyMagazynuAppend(true);
    // The document carries the plain day without a time, and is saved at once so that items can be
    // attached to it.
    om.FieldByName("DATA_WYST").SetAsDateTime(dzien);
    dm.ObrotyMagazynuZapisz();
}

// Appends an administration for the current visit and saves it through ZapiszPodanie, so the ward
// date check applies here as well. A visit key of 0 is written as 1, and OSOBA is set only when a
// person giving the medicine is known.
void Farmakoterapia::NowePodanie(TDateTime data)
{
    TdmHistoria& h = *historia_;
    h.HistoriaAppend();
    TQelClientDataSet& ds = h.Historia;
    ds.FieldByName("PACJENT").SetAsInteger(wizyta_.Pacjent());
    ds.FieldByName("POBYT").SetAsInteger(wizyta_.Pobyt());
    ds.FieldByName("ZAKLAD").SetAsInteger(wizyta_.Zaklad());
    ds.FieldByName("WIZYTA").SetAsInteger(WizytaZapisu(wizyta_.Wizyta()));
    ds.FieldByName("DATA").SetAsDateTime(data);
    ds.FieldByName("RODZAJ").SetAsString("L");
    if (Podajacy > 0)
        ds.FieldByName("OSOBA").SetAsInteger(Podajacy);
    ZapiszPodanie();
    // The earlier administrations of the visit now have a later one.
    ds.ClearCalcData();
}

// Does nothing unless the row is being edited. The date is checked against the ward stay only for
// installation type "S"; an error leaves the row in edit for correction.
void Farmakoterapia::ZapiszPodanie()
{
    TQelClientDataSet& ds = Podanie();
    if (!Editing(ds))
        return;
    if (wizyta_.TypInstalacji == "S")
        SprawdzDatePodaniaNaOddziale(FieldDateIfPresent(ds, "DATA"), wizyta_.DateTimeOf("NaOddzialeOd"),
                                     wizyta_.DateTimeOf("NaOddzialeDo"));
    historia_->HistoriaZapisz();
}

// A stored cost of 12.50 and an amount of 3.25 give 15.75; a negated amount takes value off, and a
// null cost counts as 0.00. With zapisz the row is posted and sent to the database; without it the
// edit stays open, so several amounts can gather before one save.
void Farmakoterapia::DodajKosztPodania(bool zapisz, const Decimal& kwota)
{
    TQelClientDataSet& ds = Podanie();
    if (!Editing(ds))
        ds.Edit();
    DataSetField& koszt = ds.FieldByName("KOSZT");
    // The exact issue value added to the cost as stored, at two decimals.
    const Decimal dotad = koszt.IsNull() ? Decimal(0, 2) : DziesietnaZWartosci(koszt.Value(), 2);
    koszt.SetValue(Variant(Decimal::Sum(dotad, kwota, 2)));
    if (zapisz) {
        ds.Post();
        system_.RunTransaction([&] { ds.ApplyUpdates(0); });
    }
}

// Takes a fresh snapshot of the conditions on which actions depend. Nothing is cached here, so
// call it again after each change.
StanyFarmakoterapii Farmakoterapia::Stany() const
{
    StanyFarmakoterapii s;
    TQelClientDataSet& podanie = Podanie();
    TdmDokumentyMagazynowe& dm = Dokumenty();
    TQelClientDataSet& om = dm.ObrotyMagazynu;
    TQelClientDataSet& po = dm.PozycjaObrotu;
    s.JESTPACJENT = wizyta_.Pacjent() > 0;
    s.JESTWIZYTA = wizyta_.Pobyt() > 0;
    s.ANULOWANA = wizyta_.WizytaAnulowana;
    s.EDYCJAPOBYTU = EdycjaPobytu();
    s.EDYCJAPODANIA = Editing(podanie);
    s.JESTOBROTMAGAZYNU = HasRow(om);
    s.JESTPOZYCJAOBROTU = HasRow(po);
    s.NOWAPOZYCJAOBROTU = po.Active() && po.State() == TDataSetState::dsInsert;
    s.EDYCJAOBROTMAGAZYNU = Editing(om);
    s.EDYCJAPOZYCJAOBROTU = Editing(po);
    s.EDYCJASTANU = magazyn_.ProduktMagazynuEdit() || magazyn_.StanMagazynuEdit();
    s.EDYCJAMAGAZYNU = s.EDYCJAOBROTMAGAZYNU || s.EDYCJAPOZYCJAOBROTU || s.EDYCJASTANU;
    s.EDYCJAPODANIAMAGAZYNU = s.EDYCJAPODANIA || s.EDYCJAOBROTMAGAZYNU || s.EDYCJAPOZYCJAOBROTU;
    s.JESTPODANIELEKOW = HasRow(podanie);
    if (s.JESTPODANIELEKOW) {
        // Compared through the same mapping that NowePodanie writes with; otherwise a visit with
        // key 0 would never match its own rows, stored with 1.
        const std::int64_t wizyta = WizytaZapisu(wizyta_.Wizyta());
        s.BIEZACEPODANIELEKOW = FieldIntIfPresent(podanie, "PACJENT") == wizyta_.Pacjent() &&
                                FieldIntIfPresent(podanie, "POBYT") == wizyta_.Pobyt() &&
                                FieldIntIfPresent(podanie, "ZAKLAD") == wizyta_.Zaklad() && FieldIntIfPresent(podanie, "WIZYTA") == wizyta;
        s.BIEZACAPOZYCJAPODANIALEKOW =
            s.BIEZACEPODANIELEKOW && s.JESTPOZYCJAOBROTU && FieldIntIfPresent(po, "HISTORIA") == FieldIntIfPresent(podanie, "KLUCZ");
    }
    s.APTECZKADOZAPISU = otwartyMiesiac_;
    s.APTECZKAZADEKRETOWANA = jestDekretacja_;
    s.PHARMINDEX = s.JESTPOZYCJAOBROTU && !Trim(FieldTextIfPresent(po, "PHI_KOD")).empty();
    return s;
}

std::string Farmakoterapia::TekstStatusu() const
{
    if (!otwartyMiesiac_)
        return "Miesiąc apteczki jest zamknięty";
    if (jestDekretacja_)
        return "Dokument apteczki jest zadekretowany";
    return {};
}

std::int64_t Farmakoterapia::KluczOperacji() const { return FieldIntIfPresent(Podanie(), "KLUCZ"); }

TDateTime Farmakoterapia::DataOperacji() const { return FieldDateIfPresent(Podanie(), "DATA"); }

// The kit written on the current administration, or the visit's Zaklad when the field is empty or
// not positive. The ordinary medicine choice uses it too, not just operations.
std::int64_t Farmakoterapia::ApteczkaOperacji() const
{
    const std::int64_t apteczka = FieldIntIfPresent(Podanie(), "APTECZKA");
    return apteczka > 0 ? apteczka : wizyta_.Zaklad();
}

// To be called when another operation becomes current. The kit is set only if it differs, which
// avoids a needless posting query; SetDataPodania makes the same test for the day.
void Farmakoterapia::ZmianaOperacji()
{
    if (const std::int64_t kit = ApteczkaOperacji(); kit != Magazyn())
        SetMagazyn(kit);
    SetDataPodania(DataOperacji());
}

// Accepts a unit as kit only if it exists, has module "T" and is in group "B" or "O". The choice
// is put on the administration row, which is left in edit, and the stock object follows it.
void Farmakoterapia::WyborApteczki(std::int64_t zaklad)
{
    query_->QuickExecSQL("SELECT NAZWA, MODULOBSLUGI, GRUPA FROM ZAKLADY WHERE KLUCZ = ?", {}, {Variant(zaklad)});
    const bool jest = !query_->IsEmpty();
    // The values are copied before the shared query is closed, since they are needed afterwards
    // for the test and the message.
    const std::string nazwa = jest ? Trim(FieldTextIfPresent(*query_, "NAZWA")) : std::string();
    const std::string modul = jest ? Trim(FieldTextIfPresent(*query_, "MODULOBSLUGI")) : std::string();
    const std::string grupa = jest ? Trim(FieldTextIfPresent(*query_, "GRUPA")) : std::string();
    query_->Close();
    if (!jest || modul != "T" || (grupa != "B" && grupa != "O"))
        throw Error(nazwa + " - nie obsługuje apteczki dla operacji");
    TQelClientDataSet& ds = Podanie();
    if (!Editing(ds))
        ds.Edit();
    ds.FieldByName("APTECZKA").SetAsInteger(zaklad);
    SetMagazyn(zaklad);
}

void Farmakoterapia::WyczyscApteczke()
{
    TQelClientDataSet& ds = Podanie();
    if (!Editing(ds))
        ds.Edit();
    ds.FieldByName("APTECZKA").Clear();
    // With the field cleared, ApteczkaOperacji falls back to the visit's Zaklad, so the stock
    // object returns to that kit.
    SetMagazyn(ApteczkaOperacji());
}

// Lets the visit check, and throw if it must, before an item or its administration is changed or
// deleted.
void Farmakoterapia::ZmianaTestu(bool usuwanie)
{
    if (usuwanie)
        wizyta_.AkcjaBeforeDelete(wizyta_.Pacjent(), wizyta_.Pobyt(), wizyta_.Wizyta(), false, false, 0, false, "");
    else
        wizyta_.AkcjaBeforeEdit(wizyta_.Pacjent(), wizyta_.Pobyt(), wizyta_.Wizyta(), false, true, 0, false, false,
                                false, "", false);
}

void Farmakoterapia::UstawPozycje(const WybranyStan& stan)
{
    TQelClientDataSet& po = Dokumenty().PozycjaObrotu;
    po.FieldByName("MATERIAL").SetAsInteger(stan.Material);
    po.FieldByName("WMAGAZYNIE").SetAsInteger(stan.Klucz);
    po.FieldByName("ILOSC_DAWEK").SetAsFloat(1);
}

// Puts the chosen stock row on an item. An item still being inserted is reused when only the batch
// changes; in all other cases the day's document is made ready and a new item appended, even with
// nowaPozycja false. The item stays unsaved.
void Farmakoterapia::StanWybrany(const WybranyStan& stan, bool nowaPozycja)
{
    TdmDokumentyMagazynowe& dm = Dokumenty();
    TQelClientDataSet& po = dm.PozycjaObrotu;
    if (nowaPozycja || !(po.Active() && po.State() == TDataSetState::dsInsert)) {
        DokumentFarmakoterapii(ApteczkaOperacji(), DataOperacji());
        dm.PozycjaObrotuAppend(wizyta_.Pacjent(), wizyta_.Pobyt(), KluczOperacji());
    }
    UstawPozycje(stan);
}

namespace {

// Shared arguments of the stock choice: medicines of one kit, nonzero stock only, a single row.
// WyborLekowDozodoru turns on the multiple choice for new items.
ArgumentyStanow ArgumentyWyboru(TobjDaneWizyty& wizyta, std::int64_t kit)
{
    ArgumentyStanow a;
    a.TypMaterialu = "L";
    a.Magazyn = kit;
    a.TylkoNiezerowe = true;
    a.Pacjent = wizyta.Pacjent();
    a.Pobyt = wizyta.Pobyt();
    a.WielePozycji = false;
    a.NiezeroweDoZmiany = false;
    a.TypWizyty = wizyta.RodzajWizyty();
    return a;
}

} // namespace

void Farmakoterapia::Wybierz(const ArgumentyStanow& argumenty,
                             const std::function<void(const std::vector<WybranyStan>&)>& wynik)
{
    // The selection is supplied from outside; a missing one is reported instead of calling an
    // empty function. The callbacks passed here take the first row, so the selection must hand
    // over at least one.
    if (!WyborStanow)
        throw Error("Brak wyboru stanu magazynowego");
    WyborStanow(argumenty, wynik);
}

void Farmakoterapia::NowaPozycja()
{
    ZmianaTestu(false);
    Wybierz(ArgumentyWyboru(wizyta_, ApteczkaOperacji()),
            [this](const std::vector<WybranyStan>& stany) { StanWybrany(stany.front(), true); });
}

void Farmakoterapia::ZmianaPartii()
{
    Wybierz(ArgumentyWyboru(wizyta_, ApteczkaOperacji()),
            [this](const std::vector<WybranyStan>& stany) { StanWybrany(stany.front(), false); });
}

// The scanning path from code to saved item without further questions. When several stock rows
// match the product and batch, the first in the list's order is taken, with one dose.
void Farmakoterapia::KodWpisany(const std::string& tekst)
{
    KodSkanowany = OdczytajKodPodania(tekst);
    if (KodSkanowany.EAN.empty())
        return;
    ZmianaTestu(false);
    TdmStanyMagazynowe& stany = magazyn_.dmStanyMagazynowe();
    stany.WykazStanowOtworz(ApteczkaOperacji(), wizyta_.Pacjent(), wizyta_.Pobyt(), KodSkanowany.EAN,
                            KodSkanowany.Seria, DataOperacji());
    TQelClientDataSet& ws = stany.WykazStanow;
    if (!HasRow(ws))
        throw Error("Brak na stanie wskazanego produktu");
    ws.First();
    StanWybrany({FieldIntIfPresent(ws, "KLUCZ"), FieldIntIfPresent(ws, "MATERIAL")}, true);
    ZapiszPozycje();
}

// Changes the cost in memory without leaving a pending change that a later ApplyUpdates would
// send. If the row is already being edited, the value is only set and the edit stays open.
void Farmakoterapia::KosztWPamieci(const Variant& koszt)
{
    TQelClientDataSet& ds = Podanie();
    if (!HasRow(ds))
        return;
    const bool edycja = Editing(ds);
    if (!edycja)
        ds.Edit();
    ds.FieldByName("KOSZT").SetValue(koszt);
    if (!edycja) {
        ds.Post();
        ds.MergeChangeLog();
    }
}

void Farmakoterapia::PoNieudanymZapisie(const Variant& koszt)
{
    // The database kept neither change; the lists show what it holds.
    KosztWPamieci(koszt);
    TQelClientDataSet& po = Dokumenty().PozycjaObrotu;
    // An item still in edit keeps the user's input, so the list is read again only when there is
    // none to lose.
    if (!Editing(po))
        Dokumenty().PozycjaObrotuOtworz(ObjFarmakoterapii);
}

// Saves the item and adds the change in its issue value to the administration's cost in one
// transaction, so the two cannot drift apart. ObslugaApteczki is on only for the duration and gets
// its former value back on both paths.
void Farmakoterapia::ZapiszPozycje()
{
    TdmDokumentyMagazynowe& dm = Dokumenty();
    TQelClientDataSet& po = dm.PozycjaObrotu;
    // Read before saving, because afterwards the item is no longer in edit. Without an edit no
    // cost is added, so a repeated save cannot count the same issue twice.
    const bool edycja = Editing(po);
    // The cost before the change, kept for PoNieudanymZapisie: a rollback restores the database
    // but not the row in memory.
    const Variant koszt = HasRow(Podanie()) ? Podanie().FieldByName("KOSZT").Value() : Variant();
    const bool flaga = historia_->ObslugaApteczki;
    historia_->ObslugaApteczki = true;
    try {
        system_.RunTransaction([&] {
            dm.PozycjaObrotuZapisz(true);
            if (edycja) {
                DodajKosztPodania(true, dm.ZmianaRozchoduPozycji());
            }
        });
        Podanie().MergeChangeLog();
    } catch (...) {
        PoNieudanymZapisie(koszt);
        historia_->ObslugaApteczki = flaga;
        throw;
    }
    historia_->ObslugaApteczki = flaga;
}

void Farmakoterapia::AnulujPozycje()
{
    Dokumenty().PozycjaObrotuAnuluj();
    Dokumenty().ObrotyMagazynuAnuluj();
}

// Deletes the current item after a confirmation and takes its issue value off the cost in the same
// transaction. For a cost of 15.75 and an item worth 3.25, 12.50 remains.
void Farmakoterapia::UsunPozycje()
{
    TdmDokumentyMagazynowe& dm = Dokumenty();
    if (!HasRow(dm.PozycjaObrotu))
        return;
    if (!AskYesNo("Czy usunąć podanie leku ?"))
        return;
    const Variant koszt = HasRow(Podanie()) ? Podanie().FieldByName("KOSZT").Value() : Variant();
    const bool flaga = historia_->ObslugaApteczki;
    historia_->ObslugaApteczki = true;
    try {
        system_.RunTransaction([&] {
            // The value is taken while the item still exists, so this step has to come before the
            // deletion.
            if (HasRow(Podanie()))
                DodajKosztPodania(true, dm.RozchodPozycji().Negated());
            dm.PozycjaObrotuUsun(true);
        });
        Podanie().MergeChangeLog();
    } catch (...) {
        PoNieudanymZapisie(koszt);
        historia_->ObslugaApteczki = flaga;
        throw;
    }
    historia_->ObslugaApteczki = flaga;
}

void Farmakoterapia::TestWizytyDozodoru(bool wykonajAfterPost)
{
    wizyta_.AkcjaBeforeEdit(wizyta_.Pacjent(), wizyta_.Pobyt(), wizyta_.Wizyta(), false, true, 0, false,
                            wykonajAfterPost, false, "", false);
}

// Replaces the three handlers set by the constructor with the supervision variants; the destructor
// clears these as well. Here deletion also goes through AkcjaBeforeEdit, with wykonajAfterPost
// true.
void Farmakoterapia::PodlaczStrazDozodoru()
{
    TdmDokumentyMagazynowe& dm = Dokumenty();
    dm.PodanieLekowBeforeEdit = [this] { TestWizytyDozodoru(false); };
    dm.PodanieLekowBeforeDelete = [this] { TestWizytyDozodoru(true); };
    dm.PodanieLekowAfterPost = [this] { wizyta_.AkcjaAfterPost(false, 0, false, true, ""); };
}

void Farmakoterapia::ZapiszPodanieWTransakcji()
{
    system_.RunTransaction([this] { historia_->HistoriaZapisz(); });
}

void Farmakoterapia::UsunPodanie()
{
    system_.RunTransaction([this] { historia_->HistoriaUsun(); });
    // An earlier administration may have lost its later one.
    historia_->Historia.ClearCalcData();
}

// The supervision unit's key as kit, or the visit's Zaklad when there is none.
std::int64_t Farmakoterapia::ApteczkaDozodoru() const
{
    const std::int64_t dozodor = wizyta_.IntOf("Dozodor");
    return dozodor > 0 ? dozodor : wizyta_.Zaklad();
}

// Several rows may be marked only for a new item. Two or more are saved at once as a batch; a
// single one opens an item that the user can still complete before saving.
void Farmakoterapia::WyborLekowDozodoru(bool nowaPozycja)
{
    ArgumentyStanow a = ArgumentyWyboru(wizyta_, ApteczkaDozodoru());
    a.WielePozycji = nowaPozycja;
    Wybierz(a, [this, nowaPozycja](const std::vector<WybranyStan>& stany) {
        if (nowaPozycja && stany.size() > 1)
            StanyZaznaczoneDozodoru(stany);
        else
            StanWybranyDozodoru(stany.front(), nowaPozycja);
    });
}

void Farmakoterapia::StanWybranyDozodoru(const WybranyStan& stan, bool nowaPozycja)
{
    TdmDokumentyMagazynowe& dm = Dokumenty();
    TQelClientDataSet& po = dm.PozycjaObrotu;
    // A new item needs the day's document first. A change of batch instead edits the current item,
    // saved or not, and needs no document lookup.
    if (nowaPozycja) {
        DokumentFarmakoterapii(wizyta_.Zaklad(), FieldDateIfPresent(Podanie(), "DATA"));
        dm.PozycjaObrotuAppend(wizyta_.Pacjent(), wizyta_.Pobyt(), FieldIntIfPresent(Podanie(), "KLUCZ"));
    } else if (!Editing(po)) {
        po.Edit();
    }
    UstawPozycje(stan);
}

// Adds one item per marked stock row, all in one transaction. Items and cost are gathered first,
// and the document and the administration are saved once at the end: a cost of 10.00 with items
// worth 2.50 and 3.25 is written as 15.75.
void Farmakoterapia::StanyZaznaczoneDozodoru(const std::vector<WybranyStan>& zaznaczone)
{
    TdmDokumentyMagazynowe& dm = Dokumenty();
    TQelClientDataSet& po = dm.PozycjaObrotu;
    const Variant koszt = HasRow(Podanie()) ? Podanie().FieldByName("KOSZT").Value() : Variant();
    // Read once before the loop, so each item of the batch is tied to the same administration.
    const std::int64_t klucz = FieldIntIfPresent(Podanie(), "KLUCZ");
    const bool flaga = historia_->ObslugaApteczki;
    historia_->ObslugaApteczki = true;
    try {
        system_.RunTransaction([&] {
            DokumentFarmakoterapii(wizyta_.Zaklad(), FieldDateIfPresent(Podanie(), "DATA"));
            for (const WybranyStan& stan : zaznaczone) {
                dm.PozycjaObrotuAppend(wizyta_.Pacjent(), wizyta_.Pobyt(), klucz);
                UstawPozycje(stan);
                dm.PozycjaObrotuZapisz(false);
                DodajKosztPodania(false, dm.ZmianaRozchoduPozycji());
            }
            dm.ObrotyMagazynuZapisz();
            historia_->HistoriaZapisz();
        });
        Podanie().MergeChangeLog();
    } catch (...) {
        // Nothing of the batch stayed: the item being added is dropped, the
        // day's document is read again and the lists show what is stored.
        if (Editing(po))
            dm.PozycjaObrotuAnuluj();
        dm.ObrotyMagazynuAnuluj();
        dm.ObrotyMagazynu.Close();
        // The cost gathered so far sits in an open edit; it is cancelled first so that
        // PoNieudanymZapisie can restore the old cost as a settled value.
        if (Editing(Podanie()))
            Podanie().Cancel();
        PoNieudanymZapisie(koszt);
        historia_->ObslugaApteczki = flaga;
        throw;
    }
    historia_->ObslugaApteczki = flaga;
    // Reads the items again so that the list shows the whole batch as stored.
    Dokumenty().PozycjaObrotuOtworz(ObjFarmakoterapii);
}

} // namespace qel
