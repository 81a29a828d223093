/*
 * Hosts the medical supervision workplace: one session object shared by four docked forms for the
 * visit, the procedures, the services and the patients. Install prepares that object once and then
 * sets the office from the first argument; FormActivate takes the stay, visit and patient from the
 * next three, opens them, and creates the forms the first time or refreshes them later. Because
 * the forms work on shared datasets, a pending edit in one of them holds back both re-reading and
 * closing. A half-second timer recomputes the states and the status line, and on destruction the
 * forms go before the session they read.
 */
#include "fDozodorFrame.h"

#include "GrupaZakladuFormatki.h"
#include "QelActions.h"
#include "QelClientDataSet.h"
#include "QelDateTime.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelOpenData.h"
#include "QelPoleNazwane.h"
#include "QelText.h"
#include "dHistoria.h"
#include "dPacjenci.h"
#include "dPobyty.h"
#include "dRuchPrzychodni.h"
#include "dSwiadczeniaPacjenta.h"
#include "dZaklady.h"
#include "fDozodor.h"
#include "fPacjenci.h"
#include "fProceduryDozodoru.h"
#include "fSwiadczeniaDozodoru.h"
#include "oVovarevared.h"
#include "rPodstawaPrzyjecia.h"

#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace qel {

namespace {

constexpr const char* kNajpierwZakonczEdycje = "Najpierw proszę zakończyć lub anulować edycję";

bool MaWiersz(const TQelClientDataSet& ds) { return ds.Active() && !ds.IsEmpty(); }

// Splits a semicolon list into trimmed codes and drops the blank parts, so "A1; ;B2" gives "A1"
// and "B2", and an empty text gives an empty list.
std::vector<std::string> Kody(const std::string& tekst)
{
    std::vector<std::string> kody;
    for (const std::string& k : SplitString(tekst, ";"))
        if (!Trim(k).empty())
            kody.push_back(Trim(k));
    return kody;
}

// The user's right of the office counts only as "YES" (SYSDBA has it).
bool PrawoTak(const std::string& prawo, int zaklad)
{
    FormEnvironment* env = CurrentFormEnvironment();
    if (!env)
        return false;
    if (env->IsSysdba())
        return true;
    // A right that is not stored counts as refused, as does a missing form environment above. Case
    // and surrounding spaces do not matter, so " yes " passes.
    const auto wartosc = env->UserRightValue("DOZODORY", prawo, zaklad);
    return wartosc && UpperCase(Trim(*wartosc)) == "YES";
}

// Keeps the page control from re-laying out while the forms dock one after
// another; restored also on failure.
class WstrzymanieUkladu {
public:
    explicit WstrzymanieUkladu(QWidget* w) : w_(w) { w_->setUpdatesEnabled(false); }
    // Updates are turned on without regard to their earlier state, so only one hold per widget may
    // exist at a time; an inner one would end the outer one early.
    ~WstrzymanieUkladu() { w_->setUpdatesEnabled(true); }

private:
    QWidget* w_;
};

} // namespace

// Collects what a frame needs from an already running session object. System is only a pointer to
// that object's data system, which therefore has to outlive the frame built from the result.
SrodowiskoRamkiDozodoru SrodowiskoJakWObiekcie(TobjPrzychodni& wzor, const std::string& nazwaUzytkownika)
{
    SrodowiskoRamkiDozodoru s;
    s.System = &wzor.SystemDanych();
    s.Kontekst = wzor.Kontekst();
    s.Polaczenie = wzor.Polaczenie();
    s.Uzytkownik = wzor.UserKey;
    s.ConnectionId = wzor.ConnectionId;
    s.NazwaUzytkownika = nazwaUzytkownika;
    return s;
}

TfrmDozodorFrame::TfrmDozodorFrame(SrodowiskoRamkiDozodoru srodowisko, QWidget* parent)
    : TqelFrame(parent), srodowisko_(std::move(srodowisko))
{
    // Checked before the session object is built, since that dereferences the pointer. A throw
    // from here skips this class's destructor, which relies on the timer existing.
    if (!srodowisko_.System)
        throw Error("Brak połączenia z bazą danych");
    setObjectName("frmDozodorFrame");
    setWindowTitle(QStringLiteral("Dozodor lekarski"));
    FCaption = windowTitle();
    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName("StatusBar");
    StatusBar->setSizeGripEnabled(false);
    // The cast is unchecked: the base frame has to keep a QVBoxLayout as its layout.
    static_cast<QVBoxLayout*>(layout())->addWidget(StatusBar);
    TQelParamList& p = ActionList()->Params();
    p.WriteAsString("USERRIGHTS", "ZAKLADKA", "DOZODORY");
    p.WriteAsString("USERRIGHTS", "PRAWO", "WIZYTY");
    p.WriteAsString("USERRIGHTS", "RODZAJ", "F");
    p.WriteAsString("USERRIGHTS", "TYPDOTYCZY", "P");
    FobjPrzychodni = std::make_unique<TobjPrzychodni>(*srodowisko_.System, srodowisko_.Kontekst);
    FUtworzonoFormy = false;
    // The state handler is the timer's, not the action list's.
    Timer = new QTimer(this);
    Timer->setObjectName("Timer");
    Timer->setInterval(500);
    connect(Timer, &QTimer::timeout, this, [this] { TimerTimer(); });
    // Ticks may come before Install or before the forms exist; ActionListQelTestForm returns early
    // in that time.
    Timer->start();
}

TfrmDozodorFrame::~TfrmDozodorFrame()
{
    niszczenie_ = true;
    Timer->stop();
    // The docked forms read the session object to their end: they go first.
    for (QPointer<TqelForm> f : std::initializer_list<QPointer<TqelForm>>{
             FPacjenci.data(), FSwiadczeniaDozodoru.data(), FProceduryDozodoru.data(), FDozodor.data()})
        delete f.data();
    if (FobjPrzychodni) {
        // The session drops both names before their wrappers are freed, otherwise it would keep
        // pointers to destroyed objects. The services module goes next, as it refers to the
        // session and its patients; the session goes last.
        FobjPrzychodni->SetQelObject("dmSwiadczeniaPacjenta", nullptr);
        FobjPrzychodni->SetQelObject("Choroba", nullptr);
    }
    swiadczeniaNazwa_.reset();
    chorobaNazwa_.reset();
    FdmSwiadczeniaPacjenta.reset();
    FobjPrzychodni.reset();
}

void TfrmDozodorFrame::Dziennik(const std::string& linia)
{
    if (srodowisko_.Kontekst.Log)
        srodowisko_.Kontekst.Log(linia);
}

// Finds the office's group before the base class works out the rights, because the request is
// adapted to that group. With no office key the group known so far is kept, and an empty group is
// not written to the action list.
void TfrmDozodorFrame::SetUserRights(const UserRightsRequest& request)
{
    const int zaklad = ArgsAsInteger(0);
    if (zaklad > 0) {
        TdmZaklady& z = FobjPrzychodni->zaklady();
        z.SetKluczZakladu(zaklad);
        FGrupaZakladu = TrimmedTextIfPresent(z.Zaklady, "GRUPA");
    }
    if (!FGrupaZakladu.empty())
        ZapiszGrupeZakladu(*ActionList(), FGrupaZakladu);
    TqelFrame::SetUserRights(PrawaGrupyZakladu(*ActionList(), request));
}

void TfrmDozodorFrame::PierwszaInstalacja()
{
    TobjPrzychodni& o = *FobjPrzychodni;
    o.TypInstalacji = "A";
    o.UserKey = srodowisko_.Uzytkownik;
    o.ConnectionId = srodowisko_.ConnectionId;
    o.UstawPolaczenie(srodowisko_.Polaczenie);
    // The examination gets a history module of its own, separate from the session's, and the
    // session takes ownership of it. The raw pointers below are taken afterwards, since FdmBadanie
    // comes from what is set here.
    auto badanie = std::make_unique<TdmHistoria>(*srodowisko_.System);
    badanie->Historia.QelDataSetCustomState().WriteAsBoolean("STAN", "BADANIE", true);
    o.UstawBadanie(std::move(badanie));
    o.SetState("DOZODORLEKARSKI");
    o.dmPobyty().TypWizyty = "R";
    o.SetOsoba(srodowisko_.Uzytkownik);
    FdmRuchPrzychodni = &o.dmRuchPrzychodni();
    FdmHistoria = &o.dmHistoria();
    FdmBadanie = o.dmBadanie();
    FdmSwiadczeniaPacjenta = std::make_unique<TdmSwiadczeniaPacjenta>(*srodowisko_.System);
    FdmSwiadczeniaPacjenta->SwiadczeniaPacjenta.QelDataSetCustomState().WriteAsBoolean("BLEDY", "NFZ", true);
    FdmSwiadczeniaPacjenta->SetObjDaneWizyty(&o);
    FdmSwiadczeniaPacjenta->Pacjenci = &o.dmPacjenci().Pacjenci;
    swiadczeniaNazwa_ = std::make_unique<ModulNazwany<TdmSwiadczeniaPacjenta>>(FdmSwiadczeniaPacjenta.get());
    o.SetQelObject("dmSwiadczeniaPacjenta", swiadczeniaNazwa_.get());
    chorobaNazwa_ = std::make_unique<PoleNazwane>(&FdmRuchPrzychodni->RuchPrzychodni, "CHOROBAZAS1");
    o.SetQelObject("Choroba", chorobaNazwa_.get());
    o.FieldByName("DataPrzyjecia").SetValue(Variant::FromDateTime(Today()));
    const std::string grupa = o.GrupaUzytkownika();
    // Only users of the groups L, P and O are preset as the receiving person. A user of another
    // group leaves the key 0 and the name empty.
    const bool przyjmuje = grupa == "L" || grupa == "P" || grupa == "O";
    o.FieldByName("OsobaPrzyjmujaca").SetAsInteger(przyjmuje ? srodowisko_.Uzytkownik : 0);
    o.FieldByName("NazwaOsobyPrzyjmujacej").SetAsString(przyjmuje ? srodowisko_.NazwaUzytkownika : std::string());
}

void TfrmDozodorFrame::Install()
{
    // The flag is cleared only after the setup succeeds, so an exception makes the next Install
    // repeat it. The office part below runs on each Install and may switch to another office.
    if (pierwsza_) {
        PierwszaInstalacja();
        pierwsza_ = false;
    }
    TqelFrame::Install();
    TobjPrzychodni& o = *FobjPrzychodni;
    FZaklad = ArgsAsInteger(0);
    o.FieldByName("Dozodor").SetAsInteger(FZaklad);
    o.SetZaklad(FZaklad);
    TdmZaklady& z = o.zaklady();
    // SetUserRights may have set the same office already; then it is not set a second time.
    if (z.KluczZakladu() != FZaklad)
        z.SetKluczZakladu(FZaklad);
    FNazwaZakladu = TrimmedTextIfPresent(z.Zaklady, "NAZWA");
    o.FieldByName("NazwaDozodoru").SetAsString(FNazwaZakladu);
    setWindowTitle(QString::fromStdString(FNazwaZakladu.empty() ? FCaption.toStdString() : FNazwaZakladu));
    const int zaklad = static_cast<int>(FZaklad);
    o.ZmianyPoPodpisie = PrawoTak("ZMIANYPODPISU", zaklad);
    o.ZmianyPoWysylceNFZ = PrawoTak("ZMIANYWYSYLKI", zaklad);
    o.ZmianyPoRozliczeniuNFZ = PrawoTak("ZMIANYROZLICZ", zaklad);
}

// True when a docked form reports an edit or one of the shared datasets has one pending. The
// services module is tested for null because it exists only after the first Install.
bool TfrmDozodorFrame::EdycjaWRamce()
{
    if (TestujEdycje())
        return true;
    TobjPrzychodni& o = *FobjPrzychodni;
    return o.EdycjaDozodoru() || Editing(o.dmPacjenci().Pacjenci) || Editing(o.dmPacjenci().PacjenciPoradni) ||
           Editing(o.dmHistoria().Historia) ||
           (FdmSwiadczeniaPacjenta && Editing(FdmSwiadczeniaPacjenta->SwiadczeniaPacjenta));
}

void TfrmDozodorFrame::CheckClose()
{
    TqelFrame::CheckClose();
    // An edit refuses the close by an exception, after its form has been brought forward. The
    // patient's data are closed only once nothing is pending.
    if (EdycjaWRamce()) {
        UstawNaEdycje();
        throw Error(kNajpierwZakonczEdycje);
    }
    ZamknijPacjenta();
}

void TfrmDozodorFrame::ZamknijPacjenta()
{
    FobjPrzychodni->ZamknijWszystko(false);
    if (FdmSwiadczeniaPacjenta)
        FdmSwiadczeniaPacjenta->SwiadczeniaPacjenta.Close();
}

void TfrmDozodorFrame::FormActivate()
{
    TqelFrame::FormActivate();
    // Re-reading closes the visit, which would save or drop what a docked
    // form is editing: the editing form is shown instead.
    if (FUtworzonoFormy && EdycjaWRamce()) {
        UstawNaEdycje();
        return;
    }
    // The new keys are taken only after the edit check, so a refused activation leaves the fields
    // matching the visit that is still open.
    FPobyt = ArgsAsInteger(1);
    FWizyta = ArgsAsInteger(2);
    FPacjent = ArgsAsInteger(3);
    ZamknijPacjenta();
    TobjPrzychodni& o = *FobjPrzychodni;
    o.SetZaklad(FZaklad);
    o.FieldByName("Dozodor").SetAsInteger(FZaklad);
    o.FieldByName("NazwaDozodoru").SetAsString(FNazwaZakladu);
    o.dmPacjenci().PacjenciOtworz(FPacjent);
    o.PacjentDozodoru(FPacjent, FPobyt, FWizyta, 0, 0, false);
    if (FUtworzonoFormy)
        OdswiezFormy();
    else
        UtworzFormy();
    UpdateFormState();
}

// The visit's day without its time, or 0 when there is no visit row, no such field or no date in
// it. It needs the first Install to have run, which sets the module pointer.
TDateTime TfrmDozodorFrame::DzienWizyty() const
{
    TQelClientDataSet& rp = FdmRuchPrzychodni->RuchPrzychodni;
    DataSetField* data = MaWiersz(rp) ? rp.FindField("PRZ_DATA") : nullptr;
    return data && !data->IsNull() ? DateOf(data->AsDateTime()) : 0;
}

void TfrmDozodorFrame::OdswiezFormy()
{
    // The office's key, name and group, then the rights they give.
    auto zaklad = [this](auto& forma, bool grupa) {
        forma.FZakladOrg = static_cast<int>(FZaklad);
        forma.FNazwaZakladuOrg = FNazwaZakladu;
        // The requires test lets one helper serve forms without SetGrupaZakladu: for them the call
        // is not compiled at all. The cast below reaches the base class's overload without
        // arguments, which an override in the form's class could hide.
        if constexpr (requires { forma.SetGrupaZakladu(FGrupaZakladu); })
            if (grupa && !FGrupaZakladu.empty())
                forma.SetGrupaZakladu(FGrupaZakladu);
        static_cast<TqelForm&>(forma).SetUserRights();
    };
    if (FDozodor) {
        zaklad(*FDozodor, true);
        if (TrmkPodstawaPrzyjecia* r = FDozodor->PodstawaPrzyjecia()) {
            // Read after the helper above has set the rights for this office; earlier it would
            // give those of the previous one.
            r->Uprawnienia(FDozodor->GetUserState("EDIT"));
            r->SkierowaniaDlaZakladu = FZaklad;
        }
        FDozodor->UstawieniaDozodoru();
        FDozodor->UpdateFormState();
    }
    if (FProceduryDozodoru) {
        zaklad(*FProceduryDozodoru, true);
        FProceduryDozodoru->UpdateFormState();
    }
    if (FSwiadczeniaDozodoru) {
        TfrmSwiadczeniaDozodoru& s = *FSwiadczeniaDozodoru;
        s.SetZaklad(FZaklad);
        s.SetNazwaZakladu(FNazwaZakladu);
        zaklad(s, false);
        // The office and the visit's day are set before the services are opened, so opening them
        // already finds the new values.
        s.SetBiezacaData(DzienWizyty());
        s.OtwarcieSwiadczen();
        s.UprawnieniaJGP();
    }
}

void TfrmDozodorFrame::UtworzFormy()
{
    WstrzymanieUkladu wstrzymanie(DockPageControl);
    TobjPrzychodni& o = *FobjPrzychodni;
    auto opcje = [&](Args args) {
        FormOptions f;
        f.args = std::move(args);
        f.unitKey = static_cast<int>(FZaklad);
        f.unitName = FNazwaZakladu;
        f.paramObject = &o;
        return f;
    };
    // A form the user has no right to is left out: the others dock and the
    // refusal is told once, not at every activation.
    std::string odmowa;
    auto zadokuj = [&](TqelForm* forma, const FormOptions& o) {
        try {
            OtworzWRamce(forma, o);
        } catch (const Error& e) {
            // Only the first refusal is kept for the message. Exceptions other than Error are not
            // caught here and end the whole creation.
            if (odmowa.empty())
                odmowa = e.what();
        }
    };
    // The visit and the procedures: only the basic data, the office's group.
    FDozodor = new TfrmDozodor();
    zadokuj(FDozodor.data(), opcje({Arg(true), Arg(FGrupaZakladu)}));
    FProceduryDozodoru = new TfrmProceduryDozodoru();
    zadokuj(FProceduryDozodoru.data(), opcje({Arg(true), Arg(FGrupaZakladu)}));
    // The pointer is tested again after docking, because a form that was left out may already have
    // been destroyed.
    if (FProceduryDozodoru) {
        FProceduryDozodoru->UstawieniaDICOM();
        FProceduryDozodoru->UstawieniaPACS();
    }
    const int dzien = static_cast<int>(DzienWizyty());
    FSwiadczeniaDozodoru = new TfrmSwiadczeniaDozodoru();
    zadokuj(FSwiadczeniaDozodoru.data(), opcje({Arg('G'), Arg(static_cast<int>(FZaklad)), Arg(FNazwaZakladu), Arg(dzien)}));
    if (FSwiadczeniaDozodoru)
        FSwiadczeniaDozodoru->SetBlokadaZamykania(true);
    FPacjenci = new TfrmPacjenci();
    FormOptions pacjenci = opcje({Arg(false)});
    // The patients form is opened without an office, so the key and name filled in by opcje are
    // cleared.
    pacjenci.unitKey = 0;
    pacjenci.unitName.clear();
    zadokuj(FPacjenci.data(), pacjenci);
    if (FPacjenci)
        FPacjenci->SetBlokadaZamykania(true);
    DockPageControl->setCurrentIndex(0);
    // Set before the refusal is thrown, so the next activation refreshes the docked forms instead
    // of creating them a second time.
    FUtworzonoFormy = true;
    if (!odmowa.empty())
        throw Error(odmowa);
}

StanWizytyRamki TfrmDozodorFrame::StanWizyty()
{
    TobjPrzychodni& o = *FobjPrzychodni;
    StanWizytyRamki s;
    if (!MaWiersz(o.dmPobyty().Pobyty))
        return s;
    const TQelParamList* formaty = srodowisko_.Kontekst.Formats;
    std::string format = formaty ? formaty->ReadAsString("Display", "DateTimeFormat", "") : std::string();
    if (format.empty())
        format = "dd.mm.yyyy hh:nn";
    if (o.SaPodpisyWizyt()) {
        for (const auto& status : o.ListaStatusow()) {
            // Entries of other visits and those without a signature time are passed over. If
            // several entries match, the last one sets the times.
            if (status.Wizyta != o.Wizyta() || status.ZmianaPE <= 0)
                continue;
            s.Podpisana = true;
            s.CzasPodpisu = FormatDateTime(format, status.ZmianaPE);
            // Only a change strictly later than the signature counts: signed at 100.50 and changed
            // at 100.75 is marked as altered, equal times are not.
            s.ZmienianaPoPodpisie = status.ZmianaDanych > status.ZmianaPE;
            if (s.ZmienianaPoPodpisie)
                s.CzasZmiany = FormatDateTime(format, status.ZmianaDanych);
        }
    }
    if (o.JestStatusPobytu() && !o.StatusNFZ().empty()) {
        const TQelParamList* parametry = srodowisko_.Kontekst.Params;
        s.StatusNfz = parametry ? parametry->ReadAsString("StatusRozliczeniaNFZ", o.StatusNFZ(), "") : std::string();
        // A status without a description in the parameters is shown by its bare code.
        if (s.StatusNfz.empty())
            s.StatusNfz = o.StatusNFZ();
        s.DaneNfzPoprawne = o.PoprawnoscNFZ();
    }
    s.BledyWizyty = Kody(o.BledyDlaNFZ_wizyta);
    s.BledyPacjenta = Kody(o.BledyDlaNFZ_pacjent);
    s.Zablokowana = !o.WizytaDostepna();
    if (s.Zablokowana)
        s.Blokujacy = o.BlokujeWizyte();
    return s;
}

void TfrmDozodorFrame::ActionListQelTestForm()
{
    if (!Installed() || !FUtworzonoFormy)
        return;
    // EDIT covers the whole frame, so an edit in one docked form sets it here too. The status line
    // is rebuilt on the same occasion, timer ticks included.
    SetFormState("EDIT", EdycjaWRamce());
    StatusBar->showMessage(QString::fromStdString(LiniaStatusuRamki(StanWizyty())));
}

void TfrmDozodorFrame::TimerTimer()
{
    if (niszczenie_)
        return;
    try {
        UpdateFormState();
        ostatniBlad_.clear();
    } catch (const std::exception& e) {
        // The timer keeps running; one line per new error, not one per tick.
        const std::string linia = std::string("Dozodor lekarski, stan formularza : ") + e.what();
        // The same error on ten ticks in a row gives one log line. A successful tick clears the
        // remembered text, so the error is logged again if it returns later.
        if (linia != ostatniBlad_)
            Dziennik(linia);
        ostatniBlad_ = linia;
    }
}

} // namespace qel
