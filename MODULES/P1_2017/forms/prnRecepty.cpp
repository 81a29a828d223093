/*
 * Prints either the prescriptions of a visit or blank numbered prescriptions from a doctor's pool,
 * in one window shared by two openers. Install builds a prescriptions module of the window's own,
 * druk_, and points the reports at its data sets. When a report begins, its handler opens the
 * data, raises an Error if there is nothing to print and then hands the sets to the engine. The
 * engine calls ZmienneRecepty before each master record, and scrolling the headers keeps the
 * doctor's record in step. After RC1 the prescriptions are marked as printed; the mail path checks
 * the address first and sends the finished file later.
 */
#include "prnRecepty.h"

#include "PolaRekordu.h"
#include "QelPostepOkna.h"
#include "QelContact.h"
#include "QelControls.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelParamList.h"
#include "QelProgram.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "ReceptyPola.h"
#include "SMSMail.h"
#include "UkladyRecept.h"
#include "dOsoby.h"
#include "dPacjenci.h"
#include "dRecepty.h"
#include "dSystem.h"
#include "dZaklady.h"
#include "oDaneWizyty.h"
#include "oDaneWizytyPrzychodni.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <cmath>

namespace qel {

namespace {

// The order matters: PoczatekRecept tests for index 0, and the constructor preselects index 1.
const std::vector<std::string> kZakresy = {"Bieżąca recepta", "Wszystkie z bieżącej wizyty"};
const char* const kUwaga =
    "UWAGA : Każdorazowo wydruk/podgląd generuje puste recepty pobierając numery recept z dostępnej puli. Aby "
    "uniknąć ponownego generowania należy wpisać zerową ilość recept - w takim przypadku wydruk/podgląd będzie "
    "dotyczył poprzednio wygenerowanych recept";

// Gives the display text, not the stored value, so a coded field prints as its description. A
// closed or empty set and an absent field all give an empty text.
std::string Opis(TQelClientDataSet& ds, const char* pole)
{
    if (!ds.Active() || ds.IsEmpty())
        return {};
    DataSetField* f = ds.FindField(pole);
    return f ? Trim(f->DisplayText()) : std::string();
}

// Zero stands for a closed or empty set, an absent field and a null alike, so callers treat a key
// of 0 as no record.
std::int64_t Calkowita(TQelClientDataSet& ds, const char* pole)
{
    if (!ds.Active() || ds.IsEmpty())
        return 0;
    DataSetField* f = ds.FindField(pole);
    return f && !f->IsNull() ? f->Value().AsDecimal(0).Units() : 0;
}

// A date of zero counts as not filled in and gives an empty text, just like a null.
std::string Dzien(TQelClientDataSet& ds, const char* pole)
{
    if (!ds.Active() || ds.IsEmpty())
        return {};
    DataSetField* f = ds.FindField(pole);
    if (!f || f->IsNull() || f->AsDateTime() == 0)
        return {};
    return FormatDateTime("dd.mm.yyyy", f->AsDateTime());
}

} // namespace

// Works without variables too: a null list and a blank entry both lead to the default address.
std::string AdresPortaluPacjenta(const TQelParamList* zmienne)
{
    const std::string adres = zmienne ? Trim(zmienne->ReadAsString("Recepty", "AdresPortaluPacjenta")) : std::string();
    return adres.empty() ? std::string("https://pacjent.gov.pl") : adres;
}

TprnRecepty::TprnRecepty(QWidget* parent) : TqelReportForm(parent)
{
    setObjectName("prnRecepty");
    setWindowTitle(QStringLiteral("Drukowanie recept"));
    DefinitionType = "RECEPTY";
    auto& p = ActionList()->Params();
    p.WriteAsString("USERRIGHTS", "ZAKLADKA", "MEDYCYNA");
    p.WriteAsString("USERRIGHTS", "PRAWO", "PRNRECEPTY");
    p.WriteAsString("USERRIGHTS", "DOMYSLNIE", "SEEK");
    p.WriteAsString("USERRIGHTS", "RODZAJ", "R");
    p.WriteAsString("USERRIGHTS", "TYPDOTYCZY", "");
    TdmSystem* system = dmSystem();
    if (!system)
        throw Error("Brak połączenia z bazą danych");
    osoby_ = std::make_unique<TdmOsoby>(*system);
    smsMail_ = UtworzSMSMail(system);

    tsWarunki_ = new QWidget(this);
    tsWarunki_->setWindowTitle(QStringLiteral("Warunki ogólne"));
    auto* uklad = new QVBoxLayout(tsWarunki_);
    rgZakres = new TQelRadioGroup(tsWarunki_);
    rgZakres->setObjectName("rgZakres");
    rgZakres->SetCaption("Zakres");
    rgZakres->SetItems(kZakresy);
    // The whole visit is the default scope; the user narrows it to the current prescription.
    rgZakres->SetItemIndex(1);
    uklad->addWidget(rgZakres);
    wierszIlosci_ = new QWidget(tsWarunki_);
    auto* ilosc = new QFormLayout(wierszIlosci_);
    edIloscRecept = new QLineEdit(wierszIlosci_);
    edIloscRecept->setObjectName("edIloscRecept");
    // At most four digits or nothing can be typed, so the conversion in PoczatekPST meets 0 to
    // 9999 and cannot overflow.
    edIloscRecept->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")),
                                                                edIloscRecept));
    ilosc->addRow(QStringLiteral("Ilość recept"), edIloscRecept);
    uklad->addWidget(wierszIlosci_);
    lbUwaga = new QLabel(QString::fromUtf8(kUwaga), tsWarunki_);
    lbUwaga->setObjectName("lbUwaga");
    lbUwaga->setWordWrap(true);
    uklad->addWidget(lbUwaga);
    wierszDat_ = new QWidget(tsWarunki_);
    auto* daty = new QFormLayout(wierszDat_);
    edPocz = new TQelDate(wierszDat_);
    edPocz->setObjectName("edPocz");
    edKon = new TQelDate(wierszDat_);
    edKon->setObjectName("edKon");
    daty->addRow(QStringLiteral("Pocz"), edPocz);
    daty->addRow(QStringLiteral("Kon"), edKon);
    uklad->addWidget(wierszDat_);
    uklad->addStretch(1);

    struct Rodzaj {
        const char* kod;
        const char* nazwa;
        std::string uklad;
        std::function<void()> poczatek;
    };
    // The begin handlers differ by report: RC1 and RP1 respect the reprint lock, RPC passes true
    // and ignores it, and the last two work on the pool.
    const Rodzaj rodzaje[] = {
        {"RC1", "Wydruk recepty", UkladRC1(), [this] { PoczatekRecept(false); }},
        {"RPC", "DLA PACJENTA", UkladRPC(), [this] { PoczatekRecept(true); }},
        {"RP1", "Informacja o receptach elektronicznych", UkladRP1(), [this] { PoczatekRecept(false); }},
        {"PST", "Wydruk pustych recept", UkladPST(), [this] { PoczatekPST(); }},
        {"WKZ", "Wykaz pustych recept", UkladWKZ(), [this] { PoczatekWKZ(); }},
    };
    for (const Rodzaj& r : rodzaje) {
        auto report = std::make_unique<TQelReport>();
        report->ReportType = r.kod;
        report->Caption = r.nazwa;
        report->Report = r.uklad;
        // All five reports share one conditions page; Stany shows the rows that belong to the
        // selected type.
        report->ConditionTab = tsWarunki_;
        report->StandardVisible = false;
        report->SqlVisible = false;
        // Copied out because rodzaje is local to the constructor, while the handler is called long
        // after it has ended.
        const std::function<void()> poczatek = r.poczatek;
        report->OnBegin = [this, poczatek](TQelReport&) { poczatek(); };
        report->OnSelect = [this](TQelReport&) { Stany(); };
        // Only the paper form is marked as printed; the patient's copy and the information sheet
        // leave the marks alone.
        if (std::string(r.kod) == "RC1")
            report->AfterPrint = [this](TQelReport&) { KoniecRC1(); };
        AddReport(std::move(report));
    }
    Engine().OnBeforeMasterRecord = [this](TQelClientDataSet&) { ZmienneRecepty(); };
}

// The members, druk_ and osoby_ among them, are destroyed before the base class part. The hook and
// the data sets are therefore taken from the engine first, so that it keeps no pointers to them.
TprnRecepty::~TprnRecepty()
{
    Engine().OnBeforeMasterRecord = nullptr;
    Engine().ClearDataSets();
}

// The module travels in the visit context under its name. Null means that there is no context or
// that it carries no such module, and callers must check for it.
TdmRecepty* TprnRecepty::BiezaceRecepty() const
{
    TQelOpenDataObject* o = ParamObject();
    auto* m = o ? o->GetQelObjectAs<ModulNazwany<TdmRecepty>>("dmRecepty") : nullptr;
    return m ? m->modul : nullptr;
}

TdmPacjenci* TprnRecepty::Pacjenci() const
{
    TQelOpenDataObject* o = ParamObject();
    auto* m = o ? o->GetQelObjectAs<ModulNazwany<TdmPacjenci>>("dmPacjenci") : nullptr;
    return m ? m->modul : nullptr;
}

TdmZaklady* TprnRecepty::Zaklady() const
{
    TQelOpenDataObject* o = ParamObject();
    auto* m = o ? o->GetQelObjectAs<ModulNazwany<TdmZaklady>>("dmZaklady") : nullptr;
    return m ? m->modul : nullptr;
}

// A clinic visit answers from its facility settings; other contexts are read from the facility's
// memo record. With no module, a closed set, an absent field or a null the lock is off.
bool TprnRecepty::BlokadaPonownegoDruku() const
{
    if (auto* wizyta = dynamic_cast<DaneWizytyPrzychodni*>(ParamObject()))
        return UstawienieZakladu(wizyta, "BlokadaWielokrotnegoDrRecept");
    TdmZaklady* z = Zaklady();
    DataSetField* f = z && z->ZakladyMemo.Active() ? z->ZakladyMemo.FindField("BlokadaWielokrotnegoDrRecept") : nullptr;
    return f && !f->IsNull() && f->AsBoolean();
}

void TprnRecepty::SetUserRights(const UserRightsRequest& request)
{
    // The general rights go first, so that the grant to group L below has the last word.
    TqelReportForm::SetUserRights(request);
    TQelProgram* program = TQelProgram::Current();
    // Doctors always print their prescriptions.
    if (GrupaDlaUprawnien(program ? program->UserGroup() : std::string(), ParamObject()) == "L")
        SetUserState("SEEK", true);
}

// Makes a separate module with the context and visit of wzor, so that opening and scrolling the
// printout does not move the record shown in the form it came from. A null wzor gives an empty
// context. The reports keep pointers into druk_, so they are set again here whenever it is
// replaced.
void TprnRecepty::PrzygotujDruk(TdmRecepty* wzor)
{
    TdmSystem* system = dmSystem();
    if (!system)
        throw Error("Brak połączenia z bazą danych");
    druk_ = std::make_unique<TdmRecepty>(*system, wzor ? wzor->Kontekst() : ReceptyContext{});
    if (wzor)
        druk_->Wizyta = wzor->Wizyta;
    // "Lekarz" follows the prescription printed.
    auto poprzedni = druk_->NaglowekRecepty.AfterScroll;
    // The handler found on the data set is called first rather than replaced, so its own work on
    // scrolling is kept.
    druk_->NaglowekRecepty.AfterScroll = [this, poprzedni](TQelClientDataSet& ds) {
        if (poprzedni)
            poprzedni(ds);
        LekarzRecepty();
    };
    // The main set decides what one printed record is: a blank for PST and WKZ, a prescription
    // line for the others.
    for (const auto& r : Reports())
        r->MainDataSet = r->ReportType == "PST" || r->ReportType == "WKZ" ? &druk_->PusteRecepty : &druk_->Recepty;
    const UstawieniaPowiadomien u = UstawieniaPowiadomien::Czytaj(druk_->Kontekst().Variables);
    smsMail_->Ustaw(u);
    dostepnySMS_ = u.DostepnySMS();
    dostepnyMail_ = u.DostepnyMail();
}

// Opens the person only when the key changes: for headers with doctors 12, 12 and 15 it opens 12
// once and then 15.
void TprnRecepty::LekarzRecepty()
{
    TQelClientDataSet& h = druk_->NaglowekRecepty;
    const std::int64_t lekarz = Calkowita(h, "LEKARZ");
    if (lekarz > 0 && (!osoby_->Osoby.Active() || Calkowita(osoby_->Osoby, "KLUCZ") != lekarz))
        osoby_->OsobyOtworz(lekarz);
}

void TprnRecepty::Install()
{
    trybPustych_ = ArgsAsBoolean(3);
    // Prepared once per window. A repeated Install keeps druk_, and with it the blanks already
    // generated, which a count of zero prints again.
    if (!przygotowany_) {
        if (trybPustych_) {
            PrzygotujDruk(pule_);
            edIloscRecept->setText(QStringLiteral("10"));
            // The floor drops the time of day: 45000.6 becomes 45000 and the period starts as
            // 44970 to 45000. A context without a day falls back to the system's.
            const TDateTime dzis = std::floor(druk_->Kontekst().Today != 0 ? druk_->Kontekst().Today : Today());
            edPocz->SetDate(dzis - 30);
            edKon->SetDate(dzis);
        } else {
            PrzygotujDruk(BiezaceRecepty());
        }
        przygotowany_ = true;
    }
    TqelReportForm::Install();
    // Blank mode is opened without a visit context, so there is no patient to send to.
    if (actMail)
        actMail->setVisible(!trybPustych_ && dostepnyMail_);
    Stany();
}

void TprnRecepty::Stany()
{
    const std::string typ = GetReportType();
    const bool puste = typ == "PST" || typ == "WKZ";
    rgZakres->setVisible(!puste);
    wierszIlosci_->setVisible(typ == "PST");
    lbUwaga->setVisible(typ == "PST");
    wierszDat_->setVisible(typ == "WKZ");
}

// The names are those under which the layouts find their data. Each begin handler calls this last,
// once its sets are open. The patient and the facility are added only if the context carries them.
void TprnRecepty::DodajZbiory()
{
    EnsureOwnerFirmFields(OwnerDataSet(),
                          {"NAZWA", "NAZWA1", "NAZWA2", "NAZWA3", "ADRES", "ADRTELEFON", "REGON", "NIP"});
    TQelReportEngine& e = Engine();
    e.AddDataSet("NagłówekRecepty", &druk_->NaglowekRecepty);
    e.AddDataSet("PozycjeRecepty", &druk_->Recepty);
    e.AddDataSet("PusteRecepty", &druk_->PusteRecepty);
    e.AddDataSet("Lekarz", &osoby_->Osoby);
    if (TdmPacjenci* p = Pacjenci())
        e.AddDataSet("Pacjent", &p->Pacjenci);
    if (TdmZaklady* z = Zaklady())
        e.AddDataSet("BiezacyZaklad", &z->Zaklady);
}

// The patient's copy may be repeated at will, so the lock is not even read for it. For the other
// two reports an empty result may also mean that everything was printed before, hence the longer
// message.
void TprnRecepty::PoczatekRecept(bool rpc)
{
    TQelOpenDataObject* wizyta = ParamObject();
    const bool blokada = !rpc && BlokadaPonownegoDruku();
    const std::string brak = rpc ? "Brak danych recepty" : "Brak danych recepty lub została już wydrukowana";
    if (!wizyta)
        throw Error(brak);
    // The conditions are written to a copy, so the visit's own context stays as the caller left
    // it.
    kontekst_.Copy(*wizyta);
    kontekst_.FieldByName("TylkoReceptyBiezacegoZakladu").SetAsBoolean(true);
    if (rgZakres->ItemIndex() == 0) {
        TdmRecepty* biezace = BiezaceRecepty();
        // With no current prescription the key is 0.
        kontekst_.FieldByName("KluczRecepty").SetAsInteger(biezace ? Calkowita(biezace->NaglowekRecepty, "KLUCZ") : 0);
        kontekst_.FieldByName("WarunkiReceptPacjenta").SetAsInteger(3);
    } else {
        kontekst_.FieldByName("WarunkiReceptPacjenta").SetAsInteger(0);
    }
    druk_->ReceptyPacjentaOtworz(kontekst_, false, "P", true, blokada, true);
    if (!druk_->Recepty.Active() || druk_->Recepty.IsEmpty())
        throw Error(brak);
    druk_->Recepty.First();
    DodajZbiory();
}

// Runs before each master record, so every value is read from the rows current at that moment. WKZ
// needs no variables, and PST takes its three from the blank itself, as it has no header.
void TprnRecepty::ZmienneRecepty()
{
    const std::string typ = GetReportType();
    if (typ == "WKZ")
        return;
    if (typ == "PST") {
        TQelClientDataSet& b = druk_->PusteRecepty;
        SetReportVariable("NumerRecepty", Variant(TrimmedTextIfPresent(b, "NUMER")));
        SetReportVariable("KodWystawcy", Variant(TrimmedTextIfPresent(b, "KodWystawcy")));
        SetReportVariable("NumerLekarza", Variant(TrimmedTextIfPresent(b, "KodLekarza")));
        return;
    }
    TQelClientDataSet& h = druk_->NaglowekRecepty;
    TQelClientDataSet& r = druk_->Recepty;
    const bool rpw = TrimmedTextIfPresent(h, "TYPRECEPTY") == "9";
    SetReportVariable("NumerRecepty", Variant(TrimmedTextIfPresent(h, "NUMER")));
    SetReportVariable("KodWystawcy", Variant(TrimmedTextIfPresent(h, "KodWystawcy")));
    SetReportVariable("DataWystawienia", Variant(Dzien(h, "DATAWYSTAWIENIA")));
    const std::string realizacja = Dzien(h, "DATAREALIZACJI");
    // An X is printed when there is no fulfilment date, and for type 9 even when there is one.
    SetReportVariable("DataRealizacji", Variant(rpw || realizacja.empty() ? std::string("X") : realizacja));
    SetReportVariable("NumerLekarza", Variant(typ == "RP1" ? TrimmedTextIfPresent(h, "OSOBYSYMBOL") : TrimmedTextIfPresent(h, "KodLekarza")));
    SetReportVariable("Uprawnienia",
                      Variant(UprawnieniaDodatkowe(TrimmedTextIfPresent(h, "UPRAWNIENIA"), TrimmedTextIfPresent(h, "Senior"), TrimmedTextIfPresent(h, "Ciaza"))));
    SetReportVariable("OpisLekarza", Variant(TrimmedTextIfPresent(h, "OsobyNazwImie")));
    // The bar code of the patient's document only for a PESEL.
    const std::string koordynacja = TrimmedTextIfPresent(h, "KOORDYNACJA");
    SetReportVariable("KodDokumentuPacjenta",
                      Variant(koordynacja.empty() || koordynacja == "P" ? TrimmedTextIfPresent(h, "DokumentZKodem") : std::string()));
    // Only the first four characters of the access code reach the printout.
    SetReportVariable("KodDostepu", Variant(LeftChars(TrimmedTextIfPresent(h, "P1_KOD_DOSTEPU"), 4)));
    SetReportVariable("OpisCito", Variant(Opis(h, "CITO")));
    SetReportVariable("OpisOdplatnosci", Variant(Opis(r, "ODPLATNOSC")));
    SetReportVariable("OpisNZ", Variant(Opis(r, "NZ")));
    SetReportVariable("AdresPortaluPacjenta", Variant(AdresPortaluPacjenta(druk_->Kontekst().Variables)));
}

// The user is asked only when the lock is on, because marked prescriptions are then no longer
// offered for printing. Answering no leaves them unmarked, so a spoiled sheet can be repeated.
// Without the lock the marks are written at once.
void TprnRecepty::KoniecRC1()
{
    // The question comes before the marks are written.
    if (BlokadaPonownegoDruku() && !AskYesNo("Czy wydruk jest poprawny ?"))
        return;
    // The marks go through the print module, so the visit form's own headers are refreshed to show
    // them.
    if (druk_->OznaczWydrukowane())
        if (TdmRecepty* biezace = BiezaceRecepty())
            biezace->NaglowekReceptyOdswiez();
}

// A count above zero takes that many new numbers from the pool at every preview or printout; zero
// or an empty box reuses the blanks still held in druk_. The pool is checked before anything is
// taken.
void TprnRecepty::PoczatekPST()
{
    if (!pule_ || !pule_->NumeryRecept.Active() || pule_->NumeryRecept.IsEmpty())
        throw Error("Brak wystarczającej puli numerów");
    TQelClientDataSet& pula = pule_->NumeryRecept;
    const std::string tekst = Trim(edIloscRecept->text().toStdString());
    const long long n = tekst.empty() ? 0 : std::stoll(tekst);
    // Both ends count: with the next free number 101 and the last 110 there are 10 left, so a
    // count of 10 passes and 11 is refused.
    const std::int64_t wolne = Calkowita(pula, "NR_END") - Calkowita(pula, "NR_WOLNY") + 1;
    if (wolne < n)
        throw Error("Brak wystarczającej puli numerów");
    if (n == 0 && (!druk_->PusteRecepty.Active() || druk_->PusteRecepty.IsEmpty()))
        throw Error("Brak ilości recept do wygenerowania");
    if (n > 0) {
        // Read once before the loop, so that all blanks of the run carry the same doctor, fund and
        // type.
        const std::int64_t lekarz = Calkowita(pula, "LEKARZ");
        const std::string kasa = TrimmedTextIfPresent(pula, "KASACHORYCH");
        const std::string typ = TrimmedTextIfPresent(pula, "TYPRECEPTY");
        druk_->PusteReceptyOtworzPuste();
        try {
            for (long long i = 0; i < n; ++i)
                druk_->PustaReceptaGeneruj(lekarz, kasa, typ);
        } catch (...) {
            // The counters show what was taken before the failure.
            try {
                pule_->NumeryReceptOdswiez();
            } catch (const std::exception&) {
                // The failure of the take is the one to show.
            }
            // The inner handler has finished by now, so this passes on the failure of the take and
            // not that of the refresh.
            throw;
        }
        pule_->NumeryReceptOdswiez();
    }
    druk_->PusteRecepty.First();
    DodajZbiory();
}

// Lists the blanks of the pool's doctor and prescription type for the chosen period. A period
// without any is not refused here.
void TprnRecepty::PoczatekWKZ()
{
    if (!pule_ || !pule_->NumeryRecept.Active() || pule_->NumeryRecept.IsEmpty())
        throw Error("Brak danych do drukowania");
    TQelClientDataSet& pula = pule_->NumeryRecept;
    const std::int64_t lekarz = Calkowita(pula, "LEKARZ");
    std::string nazwisko = TrimmedTextIfPresent(pula, "OsobyNazwImie");
    // The pool row may lack the name, in which case it is put together from the person's record;
    // the trim covers a missing half.
    if (nazwisko.empty() && lekarz > 0) {
        osoby_->OsobyOtworz(lekarz);
        nazwisko = Trim(TrimmedTextIfPresent(osoby_->Osoby, "NAZWISKO") + " " + TrimmedTextIfPresent(osoby_->Osoby, "IMIE"));
    }
    const TQelParamList* formaty = druk_->Kontekst().Formats;
    std::string format = formaty ? Trim(formaty->ReadAsString("Display", "DateFormat")) : std::string();
    if (format.empty())
        format = "dd.mm.yyyy";
    // These two texts only describe the conditions; the selection itself uses the key, the type
    // and the dates passed below.
    WarunekZakresu = nazwisko;
    WarunekOkresu = FormatDateTime(format, edPocz->GetDate()) + "   -    " + FormatDateTime(format, edKon->GetDate());
    druk_->PusteReceptyOtworz(lekarz, TrimmedTextIfPresent(pula, "TYPRECEPTY"), edPocz->GetDate(), edKon->GetDate());
    DodajZbiory();
}

// Runs before SendMail and leaves the subject and the body in fields for it. A missing or
// malformed address stops the sending before the user is asked for anything.
void TprnRecepty::BeforeMail()
{
    TdmPacjenci* p = Pacjenci();
    const std::string adres = p ? TrimmedTextIfPresent(p->Pacjenci, "ADRMAIL") : std::string();
    if (!IsEmailAddress(adres))
        throw Error("Brak adresu mailowego pacjenta");
    // The report's caption serves as the first proposal for the subject.
    tematMaila_ = CurrentReport() ? CurrentReport()->Caption : std::string();
    trescMaila_ = "Mail z receptą z systemu S.TARVEL";
    if (!smsMail_->DaneDoMaila(tematMaila_, trescMaila_))
        throw SilentAbort();
}

void TprnRecepty::SendMail(const std::string& fileName)
{
    TdmPacjenci* p = Pacjenci();
    if (!p)
        throw Error("Brak adresu mailowego pacjenta");
    WydrukDoWysylki w;
    if (TQelProgram* program = TQelProgram::Current())
        w.Zaklad = program->OrgUnitKey();
    // The program's current unit comes first; the facility of the print context stands in when
    // that key is not positive.
    if (w.Zaklad <= 0)
        w.Zaklad = druk_->Kontekst().Zaklad;
    w.Temat = tematMaila_;
    w.Tresc = trescMaila_;
    w.Plik = fileName;
    w.Pacjent = Calkowita(p->Pacjenci, "KLUCZ");
    w.AdrSMS = p->TelefonSMS();
    w.AdrMail = TrimmedTextIfPresent(p->Pacjenci, "ADRMAIL");
    const WynikWysylki wynik = WyslijWydruk(
        *smsMail_, w,
        [](const std::function<bool()>& wyslij) {
            // Lives until wyslij returns, so it covers the whole sending, also when that throws.
            rekord::Klepsydra k;
            return wyslij();
        },
        PostepWPaskuStanu(this));
    if (wynik.Wyslano)
        InfoMessage(wynik.Komunikat);
    else
        ErrorMessage(wynik.Komunikat);
}

// The reference is created on first use and is the same for both openers, which is how each can
// find the window left by the other.
FormRef<TqelForm>& OknoDrukowaniaRecept()
{
    static FormRef<TqelForm> okno;
    return okno;
}

// The check makes repeated calls harmless, so both openers simply call it each time.
void ZarejestrujDrukowanieRecept()
{
    if (!FormFactoryRegistered("TprnRecepty"))
        RegisterFormFactory("TprnRecepty", [] { return new TprnRecepty(); });
}

// A window left in blank mode is released first, since its module was built from the pools. The
// context is passed by address and must stay alive while the window uses it.
void DrukujReceptyWizyty(QWidget* master, TQelOpenDataObject& kontekst)
{
    ZarejestrujDrukowanieRecept();
    FormRef<TqelForm>& okno = OknoDrukowaniaRecept();
    if (auto* prn = qobject_cast<TprnRecepty*>(okno.data()); prn && prn->TrybPustych())
        ReleaseForm(okno);
    FormOptions o;
    o.args = {Arg(std::string("RC1;RPC;RP1"))};
    o.paramObject = &kontekst;
    o.masterForm = master;
    o.releaseAfterClose = true;
    ExecuteFormByName("TprnRecepty", okno, o, "Drukowanie recept");
}

void DrukujPusteRecepty(QWidget* master, TdmRecepty& pule)
{
    ZarejestrujDrukowanieRecept();
    FormRef<TqelForm>& okno = OknoDrukowaniaRecept();
    // One printout at a time: the other mode's window gives way.
    if (auto* prn = qobject_cast<TprnRecepty*>(okno.data()); prn && !prn->TrybPustych())
        ReleaseForm(okno);
    // The window is created here instead of by the factory, because the pools' module has to be
    // set before Install builds druk_ from it.
    if (!okno)
        okno = new TprnRecepty();
    if (auto* prn = qobject_cast<TprnRecepty*>(okno.data()))
        prn->UstawModulPul(&pule);
    FormOptions o;
    // The flag must stay in fourth place, where Install reads it as argument 3; the two before it
    // only hold their positions.
    o.args = {Arg(std::string("PST;WKZ")), Arg(0), Arg(std::string()), Arg(true)};
    o.masterForm = master;
    o.releaseAfterClose = true;
    ExecuteFormByName("TprnRecepty", okno, o, "Drukowanie recept");
}

} // namespace qel
