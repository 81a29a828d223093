/*
 * Holds together the data of one hospital stay on top of the general visit object: it creates the
 * hospital, clinic and benefit modules and registers them by name for lookup elsewhere. The
 * current state, such as admission room or ward, decides which dates are offered as defaults.
 * PobierzBledyNFZ leaves its list of codes in bledyPobytu_, and ZamknijPobyt later compares the
 * ward row with it and saves the difference. Outside programs are attached for the current unit,
 * and from then on events reach them only by the function names they announced. The registered
 * names must be withdrawn before the modules behind them are destroyed.
 */
#include "oSzpitala.h"

#include "QelDates.h"
#include "QelDocumentTemplates.h"
#include "QelFieldValues.h"
#include "QelFields.h"
#include "QelParamList.h"
#include "QelText.h"
#include "SprawdzeniaNFZ.h"
#include "TestyNFZ.h"
#include "dHistoria.h"
#include "dPacjenci.h"
#include "dPobyty.h"
#include "dRecepty.h"
#include "dRuchPrzychodni.h"
#include "dRuchSzpitalny.h"
#include "dSwiadczeniaPacjenta.h"
#include "dZaklady.h"
#include "dZlecenia.h"
#include "oDaneWizytyPrzychodni.h"

#include <utility>

namespace qel {

namespace {

// Date values count in days, so one second is 1/86400.
constexpr double kSekunda = 1.0 / 86400.0;

// A saved NFZ result of a record that differs from the new list: written
// with the record's save (the caller raised the module's NFZ-error flag).
void ZapiszBledy(TQelClientDataSet& ds, const std::string& bledy, TDateTime teraz, const std::function<void()>& zapisz)
{
    // Without a current row, or when the trimmed lists are equal, nothing is written, so repeating
    // a check does not cause another save.
    if (!Biezacy(ds) || TrimmedText(ds, "BLEDY_NFZ") == Trim(bledy))
        return;
    ds.Edit();
    ds.FieldByName("BLEDY_NFZ").SetAsString(bledy);
    // The check time is put five seconds after the given moment: a check at 12:00:00 is stored as
    // 12:00:05.
    ds.FieldByName("SPRAWDZONO_NFZ").SetAsDateTime(teraz + 5 * kSekunda);
    zapisz();
}

} // namespace

// The context is moved into the base, so the body must read kontekst_ and not the parameter.
TobjSzpitala::TobjSzpitala(TdmSystem& system, KontekstWizyty kontekst) : TobjDaneWizyty(system, std::move(kontekst))
{
    FRodzajObiektu.assign(1, 'S');
    dmPacjenci().Pacjenci.QelDataSetCustomState().WriteAsBoolean("DODSTAN", "SZPITAL", true);
    // Each name is also remembered, because the destructor walks this list to withdraw it.
    auto zarejestruj = [this](const std::string& nazwa, QelObject* obiekt) {
        SetQelObject(nazwa, obiekt);
        zarejestrowane_.push_back(nazwa);
    };
    // The wrapper is owned by nazwy_ and the registry gets a plain pointer, so a wrapper must not
    // be dropped while its name is registered.
    auto nazwany = [this](std::unique_ptr<QelObject> obiekt) {
        nazwy_.push_back(std::move(obiekt));
        return nazwy_.back().get();
    };

    RuchSzpitalnyContext ruch;
    ruch.Params = kontekst_.Params;
    ruch.Formats = kontekst_.Formats;
    ruch.Variables = kontekst_.Variables;
    ruch.Nfz = kontekst_.Nfz;
    ruch.Zegar = kontekst_.Zegar;
    FdmRuchSzpitalny = std::make_unique<TdmRuchSzpitalny>(system_, ruch);
    zarejestruj("dmRuchSzpitalny", nazwany(std::make_unique<ModulNazwany<TdmRuchSzpitalny>>(FdmRuchSzpitalny.get())));
    // This name leads to the stay dataset of dmPobyty; there is no separate insurance dataset
    // behind it.
    zarejestruj("DaneUbezpieczenia",
                nazwany(std::make_unique<ModulNazwany<TQelClientDataSet>>(&dmPobyty().Pobyty)));
    FdmRuchSzpitalny->objDaneWizyty = this;
    FdmRuchSzpitalny->Pacjenci = &dmPacjenci().Pacjenci;
    DodajDoKolejnosci("dmRuchSzpitalny");

    RuchPrzychodniContext przychodnia;
    przychodnia.Params = kontekst_.Params;
    przychodnia.Formats = kontekst_.Formats;
    przychodnia.Variables = kontekst_.Variables;
    przychodnia.Nfz = kontekst_.Nfz;
    // The clinic module gets a fixed date, taken once here, while the hospital module gets the
    // clock itself.
    if (kontekst_.Zegar)
        przychodnia.Today = DateOf(kontekst_.Zegar());
    FdmRuchPrzychodni = std::make_unique<TdmRuchPrzychodni>(system_, przychodnia);
    FdmRuchPrzychodni->objDaneWizyty = this;
    FdmRuchPrzychodni->Pacjenci = &dmPacjenci().Pacjenci;
    zarejestruj("dmRuchPrzychodni", FdmRuchPrzychodni.get());
    DodajDoKolejnosci("dmRuchPrzychodni");

    // Zero means that no date was set, and DataPobytu then works one out from the state.
    FDataPobytu = 0;
    FdmSwiadczeniaPacjenta = std::make_unique<TdmSwiadczeniaPacjenta>(system_);
    zarejestruj("dmSwiadczeniaPacjenta",
                nazwany(std::make_unique<ModulNazwany<TdmSwiadczeniaPacjenta>>(FdmSwiadczeniaPacjenta.get())));
    FdmSwiadczeniaPacjenta->SetObjDaneWizyty(this);
    FdmSwiadczeniaPacjenta->Pacjenci = &dmPacjenci().Pacjenci;
    DodajDoKolejnosci("dmSwiadczeniaPacjenta");

    // The datasets offered to document templates, by letter.
    const std::pair<const char*, TQelClientDataSet*> zrodla[] = {
        {"P", &dmPacjenci().Pacjenci},
        {"X", &dmPacjenci().PacjenciMemo},
        {"B", &dmPobyty().Pobyty},
        {"Y", &dmPobyty().PobytyMemo},
        {"S", &FdmRuchSzpitalny->DaneRuchuSzpitalnego},
        {"N", &FdmRuchSzpitalny->NumeryRuchuSzpitalnego},
        {"O", &FdmRuchSzpitalny->RuchOddzialowy},
        {"V", &FdmRuchSzpitalny->RuchOddzialowyMemo},
        {"Z", &dmZlecenia().Zlecenia},
        {"H", &dmHistoria().Historia},
        {"J", &zaklady().Zaklady},
    };
    // Letter "P" gives the name "PlikDoWorda_P". The wrappers point at datasets owned by the
    // modules and hold no rows of their own.
    for (const auto& [litera, ds] : zrodla) {
        std::string nazwa = "PlikDoWorda_";
        nazwa.append(litera);
        zarejestruj(nazwa, nazwany(std::make_unique<DocumentDataSetObject>(ds)));
    }
}

TobjSzpitala::~TobjSzpitala()
{
    // The names go first, so that no lookup can return a module that is being destroyed. The
    // modules are then reset here, while the base's patient dataset they point to still exists.
    for (const std::string& nazwa : zarejestrowane_)
        SetQelObject(nazwa, nullptr);
    FdmRuchSzpitalny.reset();
    FdmSwiadczeniaPacjenta.reset();
    FdmRuchPrzychodni.reset();
    dmObserwacje.reset();
    dmPielegniarka.reset();
}

const std::vector<std::string>& TobjSzpitala::NazwyObiektow() const { return zarejestrowane_; }

TDateTime TobjSzpitala::Serwer()
{
    // An injected clock wins over the database. The local time is used only when the query gives
    // null.
    if (CzasSerwera)
        return CzasSerwera();
    const Variant v = Wartosc("SELECT CURRENT_TIMESTAMP FROM RDB$DATABASE", {});
    return v.IsNull() ? Teraz() : v.AsDateTime();
}

double TobjSzpitala::DobaSzpitalna() const
{
    // The value is added to a date, so it is a fraction of a day: 0.25 means 06:00. Without
    // variables or without the setting it is 0, which is midnight.
    return kontekst_.Variables ? kontekst_.Variables->ReadAsFloat("Domyslne", "DobaSzpitalna", 0) : 0;
}

// A date set explicitly comes first. In states other than the two handled here the result is 0,
// meaning no date.
TDateTime TobjSzpitala::DataPobytu()
{
    if (FDataPobytu != 0)
        return FDataPobytu;
    const std::string tryb = UpperCase(State());
    if (tryb == "IZBAPRZYJEC") {
        const TDateTime przyjecie = DateTimeOf("DataPrzyjecia");
        const TDateTime teraz = Serwer();
        // With an admission on 10 May at 14:00 and the server at 18:30 the same day, the result is
        // 18:30. On 12 May it would be 10 May at the hour of the hospital day.
        if (DateOf(teraz) == DateOf(przyjecie))
            return teraz;
        // Tolerates a server clock slightly behind around midnight: server 23:58 on 9 May and
        // admission 00:01 on 10 May differ by three minutes, so the admission time is returned.
        // From four minutes on, the last return applies.
        if (DateOf(teraz) < DateOf(przyjecie) && przyjecie - teraz < 4.0 / (24 * 60))
            return przyjecie;
        return DateOf(przyjecie) + DobaSzpitalna();
    }
    if (tryb == "STATYSTYKASZPITALA")
        return DateTimeOf("DataPrzyjecia");
    return 0;
}

bool TobjSzpitala::PobytZakonczony()
{
    // Without a current hospital row the stay counts as not finished.
    TQelClientDataSet& d = FdmRuchSzpitalny->DaneRuchuSzpitalnego;
    return Biezacy(d) && TrimmedText(d, "STAN") == "Z";
}

TDateTime TobjSzpitala::DomyslnaDataZlecenia()
{
    if (UpperCase(State()) != "ODDZIAL")
        return TobjDaneWizyty::DomyslnaDataZlecenia();
    TQelClientDataSet& d = FdmRuchSzpitalny->DaneRuchuSzpitalnego;
    // On a ward, an order defaults to the discharge date once that has been reached. A missing or
    // future discharge gives today.
    const TDateTime wypis = Biezacy(d) ? FieldDate(d, "WYP_DATA") : 0;
    if (wypis > 0 && wypis <= Dzis())
        return wypis;
    return Dzis();
}

bool TobjSzpitala::EdycjaIzbyPrzyjec()
{
    // Patient edits count only when a stay is current; changes to the stay or to an order count in
    // any case.
    if (Biezacy(dmPobyty().Pobyty) && (Editing(dmPacjenci().Pacjenci) || Editing(dmPacjenci().PacjenciPoradni)))
        return true;
    if (Editing(dmPobyty().Pobyty) || Editing(dmZlecenia().Zlecenia))
        return true;
    // dmBadanie() may be null, so it is tested before its history is looked at.
    return dmBadanie() && Editing(dmBadanie()->Historia);
}

bool TobjSzpitala::EdycjaOddzialu()
{
    TdmRuchSzpitalny& r = *FdmRuchSzpitalny;
    // On the ward, patient edits count only with a current ward row, not with a current stay as in
    // the admission room.
    if (Biezacy(r.RuchOddzialowy) && Editing(dmPacjenci().Pacjenci))
        return true;
    const TQelClientDataSet* edytowane[] = {&dmPobyty().Pobyty, &r.RuchOddzialowy, &r.NumeryRuchuSzpitalnego,
                                            &r.DaneRuchuSzpitalnego, &dmZlecenia().Zlecenia};
    for (const TQelClientDataSet* ds : edytowane)
        if (Editing(*ds))
            return true;
    return dmBadanie() && Editing(dmBadanie()->Historia);
}

void TobjSzpitala::PobierzBledyNFZ()
{
    // The lists are cleared before the early return, so a missing hospital row does not leave the
    // previous patient's errors on show.
    BledyDlaNFZ_pacjent.clear();
    OpisBledowDlaNFZ_pacjent.clear();
    BledyDlaNFZ_wizyta.clear();
    OpisBledowDlaNFZ_wizyta.clear();
    TdmRuchSzpitalny& r = *FdmRuchSzpitalny;
    if (!Biezacy(r.DaneRuchuSzpitalnego))
        return;
    // The plain checker serves when the context brings none. It is a local of the whole function
    // because the reference below may refer to it.
    SprawdzeniaNFZ podstawowe;
    SprawdzeniaNFZ& nfz = kontekst_.Nfz ? *kontekst_.Nfz : podstawowe;
    TQelFields pacjent, pobyt, ruch, szpital;
    // A dataset without a current row leaves its field set empty, and the stay check still
    // receives all four sets.
    for (const auto& [ds, pola] : {std::pair<TQelClientDataSet*, TQelFields*>{&dmPacjenci().Pacjenci, &pacjent},
                                   {&dmPobyty().Pobyty, &pobyt},
                                   {&r.RuchOddzialowy, &ruch},
                                   {&r.DaneRuchuSzpitalnego, &szpital}})
        if (Biezacy(*ds))
            ds->CopyCurrentRecord(*pola);
    if (kontekst_.UslugiPacjenta && Biezacy(dmPacjenci().Pacjenci)) {
        BledyDlaNFZ_pacjent = kontekst_.UslugiPacjenta->TestNFZPacjenta(pacjent);
        OpisBledowDlaNFZ_pacjent = nfz.OpisyBledowNFZ(BledyDlaNFZ_pacjent, "SZ", "\n");
    }
    std::string kody = nfz.TestNFZPobytu(pacjent, pobyt, ruch, szpital);
    // The unit's setting removes code 5006 here, before the list is stored, described or written
    // to the rows.
    if (UstawienieZakladu(this, "TestowanieICD9DoNFZ"))
        kody = PominBledyNFZ(kody, "5006");
    bledyPobytu_ = kody;
    BledyDlaNFZ_wizyta = kody;
    OpisBledowDlaNFZ_wizyta = nfz.OpisyBledowNFZ(kody, "SZ", "\n");
    // The results are already in the fields at this point; only the writing is skipped. Saving
    // during an edit would also post what the user has not finished, and a raised flag means a
    // save of this kind is already running.
    if (EdycjaOddzialu() || r.ObslugaBledowDlaNFZ)
        return;
    r.ObslugaBledowDlaNFZ = true;
    try {
        ZapiszBledy(r.RuchOddzialowy, kody, Teraz(), [&r] { r.RuchOddzialowyZapisz(); });
        ZapiszBledy(r.DaneRuchuSzpitalnego, kody, Teraz(), [&r] { r.DaneRuchuSzpitalnegoZapisz(); });
    } catch (...) {
        // The flag must drop on failure too, or later checks would stop at the test above and
        // never save again.
        r.ObslugaBledowDlaNFZ = false;
        throw;
    }
    r.ObslugaBledowDlaNFZ = false;
}

void TobjSzpitala::UstawLekarzaModulow(std::int64_t lekarz)
{
    // The modules are looked up by name at call time, and one that is not registered is passed
    // over.
    if (auto* recepty = GetQelObjectAs<ModulNazwany<TdmRecepty>>("dmRecepty"))
        recepty->modul->Lekarz = lekarz;
    if (auto* zwolnienia = GetQelObjectAs<ModulNazwany<ModulZwolnien>>("dmZwolnienia"))
        zwolnienia->modul->Lekarz = lekarz;
}

void TobjSzpitala::DaneIzbyDoModulow()
{
    TQelClientDataSet& pobyty = dmPobyty().Pobyty;
    // A user of group "L" becomes the doctor. Otherwise it is the person in the stay's ZGL_OSOBA,
    // or 0 when no stay is current.
    const std::int64_t lekarz = Trim(kontekst_.GrupaUzytkownika) == "L" ? UserKey
                                : Biezacy(pobyty)                      ? FieldIntIfPresent(pobyty, "ZGL_OSOBA")
                                                                       : 0;
    UstawLekarzaModulow(lekarz);
}

void TobjSzpitala::DaneOddzialuDoModulow()
{
    TQelClientDataSet& ruch = FdmRuchSzpitalny->RuchOddzialowy;
    const bool jest = Biezacy(ruch);
    // The same choice as for the admission room, but from the ward row. The result is also kept in
    // LekarzOddzialu, where DomyslnyLekarz falls back on it.
    LekarzOddzialu = Trim(kontekst_.GrupaUzytkownika) == "L" ? UserKey : jest ? FieldIntIfPresent(ruch, "LEKARZ") : 0;
    UstawLekarzaModulow(LekarzOddzialu);
    const TDateTime przyjecie = jest ? FieldDate(ruch, "PRZ_DATA") : 0;
    const TDateTime wypis = jest ? FieldDate(ruch, "WYP_DATA") : 0;
    for (const char* pole : {"DataPrzyjecia", "PoczatekPobytu"})
        FieldByName(pole).SetAsDateTime(przyjecie);
    // A stay without a discharge date is taken to last until now, so the end is filled even for a
    // patient still on the ward.
    FieldByName("KoniecPobytu").SetAsDateTime(wypis > 0 ? wypis : Teraz());
}

std::int64_t TobjSzpitala::DomyslnyLekarz(const std::string& ATypy)
{
    const std::string grupa = Trim(kontekst_.GrupaUzytkownika);
    // ATypy is searched for the user's group, so "L" is found in "LP" and gives the user's key.
    // The test for an empty group is needed because find would match an empty text at position 0.
    if (!grupa.empty() && ATypy.find(grupa) != std::string::npos)
        return UserKey;
    TQelClientDataSet& ruch = FdmRuchSzpitalny->RuchOddzialowy;
    // Only a positive key from the ward row counts; otherwise the doctor remembered from the last
    // DaneOddzialuDoModulow is returned.
    if (const std::int64_t lekarz = Biezacy(ruch) ? FieldIntIfPresent(ruch, "LEKARZ") : 0; lekarz > 0)
        return lekarz;
    return LekarzOddzialu;
}

// The order matters: each dataset is saved before it is cleared, and the ward row is dealt with
// while it is still current.
void TobjSzpitala::ZamknijPobyt()
{
    TdmRuchSzpitalny& r = *FdmRuchSzpitalny;
    // 1. and 2.
    r.NumeryRuchuSzpitalnegoZapisz();
    r.NumeryRuchuSzpitalnegoWyczysc();
    r.DaneRuchuSzpitalnegoZapisz();
    r.DaneRuchuSzpitalnegoWyczysc();
    // 3. The ward row: its edits, or the changed NFZ list without a new
    // change stamp.
    if (Editing(r.RuchOddzialowy)) {
        r.RuchOddzialowyZapisz();
    } else if (Biezacy(r.RuchOddzialowy) && TrimmedText(r.RuchOddzialowy, "BLEDY_NFZ") != Trim(bledyPobytu_)) {
        // The former values are remembered and put back on both ways out, because the caller may
        // itself have raised the flag or switched the stamping off.
        const bool flaga = r.ObslugaBledowDlaNFZ;
        const bool audyt = r.RuchOddzialowy.SaveUserDataOnChanges;
        r.ObslugaBledowDlaNFZ = true;
        r.RuchOddzialowy.SaveUserDataOnChanges = false;
        try {
            r.RuchOddzialowy.Edit();
            r.RuchOddzialowy.FieldByName("BLEDY_NFZ").SetAsString(bledyPobytu_);
            r.RuchOddzialowyZapisz();
        } catch (...) {
            r.ObslugaBledowDlaNFZ = flaga;
            r.RuchOddzialowy.SaveUserDataOnChanges = audyt;
            throw;
        }
        r.ObslugaBledowDlaNFZ = flaga;
        r.RuchOddzialowy.SaveUserDataOnChanges = audyt;
    }
    r.RuchOddzialowyWyczysc();
    // 4.
    dmPobyty().PobytyWyczysc();
    dmPobyty().WykazPobytowWyczysc();
    // The patient stays selected; only the stay and the visit go back to 0.
    UstawPacjentaPobytWizyte(Pacjent(), 0, 0);
    // Some of these history modules may not exist, hence the null test in the loop.
    for (TdmHistoria* h : {&dmHistoria(), dmBadanie(), dmObserwacje.get(), dmPielegniarka.get()})
        if (h) {
            h->Historia.Close();
            h->WykazHistorii.Close();
        }
    dmZlecenia().Zlecenia.Close();
    dmZlecenia().WykazZlecen.Close();
    if (TdmZlecenia* biezace = dmZlecenieBiezace())
        biezace->Zlecenia.Close();
    // 5.
    WyczyscStatusyPobytu();
    // Notifying comes last, so that listeners find the datasets closed and the keys reset.
    Powiadom();
}

void TobjSzpitala::ZamknijWszystko()
{
    dmPacjenci().Pacjenci.Close();
    // The patient key is zeroed before ZamknijPobyt, which passes Pacjent() on and would otherwise
    // select the old patient again.
    SetPacjent(0);
    ZamknijPobyt();
}

// --- outside software ---------------------------------------------------------

void TobjSzpitala::PodlaczZewnetrzneOprogramowanie(void* AForm, const std::string& AProgram)
{
    std::string zestaw, zestaw1, zestawPac, ident;
    Zapytanie().QuickExecSQL("SELECT ZESTAW, ZESTAW1, ZESTAWPAC, IDENT FROM ZAKLADY WHERE KLUCZ = ?", {},
                             {Variant(Zaklad())});
    if (!Zapytanie().IsEmpty()) {
        zestaw = TrimmedText(Zapytanie(), "ZESTAW");
        zestaw1 = TrimmedText(Zapytanie(), "ZESTAW1");
        zestawPac = TrimmedText(Zapytanie(), "ZESTAWPAC");
        ident = TrimmedText(Zapytanie(), "IDENT");
    }
    Zapytanie().Close();
    const std::string program = Trim(AProgram);
    // Programs "O" and "I" use ZESTAW. Others use ZESTAW1, and fall back on ZESTAW when it is
    // empty.
    const std::string badanie = program == "O" || program == "I" || zestaw1.empty() ? zestaw : zestaw1;
    // With "A" as the examination set and "B" as the patient set the identifier is "A;B"; without
    // the first it is ";B". The semicolon keeps the patient set in second place. IDENT is used
    // only when both are empty.
    if (!badanie.empty())
        FIdentZewnetrzny = badanie + ";" + zestawPac;
    else if (!zestawPac.empty())
        FIdentZewnetrzny = ";" + zestawPac;
    else
        FIdentZewnetrzny = ident;
    FFunkcjeZewnetrzne.clear();
    if (!Wtyczki)
        return;
    // The plugin receives two callbacks that capture this object, one for reading data and one for
    // calls. The function names it returns are trimmed and put in upper case, because Zdarzenie
    // compares them exactly.
    for (const std::string& f : Wtyczki->Podlacz(
             FIdentZewnetrzny, AForm, this,
             [this](const std::string& p, const std::string& a) { return PobranieDanychZewnetrzne(p, a); },
             [this](const std::string& p, const std::string& a) { return WywolanieZewnetrzne(p, a); }))
        if (!Trim(f).empty())
            FFunkcjeZewnetrzne.push_back(UpperCase(Trim(f)));
    // A plugin that announces no functions gets no patient hook, and
    // OdlaczZewnetrzneOprogramowanie then has nothing to undo.
    if (FFunkcjeZewnetrzne.empty())
        return;
    FFormaWywolujaca = AForm;
    dmPacjenci().OZ_PoUtworzeniuPacjenta = nullptr;
    dmPacjenci().OZ_PrzedZapisemPacjenta = [this](TQelClientDataSet& ds) { OZ_PrzedZapisemPacjenta(ds); };
}

void TobjSzpitala::OdlaczZewnetrzneOprogramowanie()
{
    if (FFunkcjeZewnetrzne.empty())
        return;
    // Detaching needs the identifier and the form used for attaching, so both are cleared only
    // afterwards.
    if (Wtyczki)
        Wtyczki->Odlacz(FIdentZewnetrzny, FFormaWywolujaca);
    dmPacjenci().OZ_PoUtworzeniuPacjenta = nullptr;
    dmPacjenci().OZ_PrzedZapisemPacjenta = nullptr;
    FIdentZewnetrzny.clear();
    FFunkcjeZewnetrzne.clear();
    FFormaWywolujaca = nullptr;
}

void TobjSzpitala::Zdarzenie(const char* nazwa)
{
    // An event goes out only if its name was announced, and once even if it is listed twice. Names
    // passed in must be in upper case.
    for (const std::string& f : FFunkcjeZewnetrzne)
        if (f == nazwa) {
            if (Wtyczki)
                Wtyczki->Wywolaj(FIdentZewnetrzny, nazwa, FFormaWywolujaca);
            return;
        }
}

void TobjSzpitala::OZ_PobraniePobytu() { Zdarzenie("POBRANIEPOBYTU"); }
void TobjSzpitala::OZ_PrzedZapisemPobytu() { Zdarzenie("PRZEDZAPISEMPOBYTU"); }
void TobjSzpitala::OZ_PrzedZapisemPacjenta(TQelClientDataSet&) { Zdarzenie("PRZEDZAPISEMPACJENTA"); }

std::string TobjSzpitala::PobranieDanychZewnetrzne(const std::string& polecenie, const std::string& argumentyJson)
{
    // Commands are matched without regard to case or outer spaces. An unknown command, or a field
    // request with fewer than two arguments, is answered with the text "null".
    const std::string p = UpperCase(Trim(polecenie));
    if (p == "ZAKLAD")
        return IntToStr(Zaklad());
    if (p != "POLEDANYCH")
        return "null";
    const std::vector<std::string> a = ArgumentyModulu(argumentyJson);
    if (a.size() < 2)
        return "null";
    return WartoscDlaModulu(PobierzPoleDanychObiektu(*this, a[0], a[1]), FormatDaty());
}

std::string TobjSzpitala::WywolanieZewnetrzne(const std::string& polecenie, const std::string& argumentyJson)
{
    if (UpperCase(Trim(polecenie)) == "POLEDANYCH") {
        const std::vector<std::string> a = ArgumentyModulu(argumentyJson);
        // Writing takes three arguments, the first two naming the field as in the reading call and
        // the third giving the value. With fewer, nothing is written.
        if (a.size() >= 3)
            ZapiszPoleDanychObiektu(*this, a[0], a[1], a[2]);
    }
    return "false";
}

} // namespace qel
