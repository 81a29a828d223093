/*
 * Drives the accounting-document window: it builds the actions with their state conditions, leaves
 * the data work to the document module and tracks the current document, the register rights and
 * the reservation. Setting a year loads its data and clears the definition; a definition brings
 * the rights and must be set before a document can become current. Data observers and triggered
 * actions call for a state update, in which ActionListQelTestForm turns a snapshot of the fields
 * into the states named in the conditions. Database actions ask before their transaction, write
 * inside it and refresh the window after the commit.
 */
#include "tmpDokumentyKsiegowe.h"

#include "PlanKont.h"
#include "QelDialogs.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelProgram.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "QelWaitCursor.h"
#include "RoczneDaneFinansowe.h"
#include "dDokumentyKsiegowe.h"
#include "dSystem.h"
#include "oFinanse.h"
#include "pPK.h"
#include "WyborDokumentu.h"
#include "sDokumentyKsiegowe.h"

#include <QLabel>
#include <QStatusBar>
#include <QVBoxLayout>

#include <cmath>

namespace qel {

namespace {

constexpr const char* kWEdycji = "Najpierw proszę zakończyć lub anulować edycję";

// Collects what the module needs from the running program; without a program the context keeps its
// defaults. Parametry points into the program's own object, so the program must outlive the
// module.
KontekstDokumentowKsiegowych KontekstModulu()
{
    KontekstDokumentowKsiegowych k;
    if (TQelProgram* program = TQelProgram::Current()) {
        k.DateFormat = program->DisplayDateFormat();
        k.Parametry = &program->ProgramParams();
        // Asked at the moment of use, so the answer follows the environment in force then and not
        // the one at construction.
        k.Administrator = [] {
            FormEnvironment* env = CurrentFormEnvironment();
            return env && env->IsSysdba();
        };
    }
    return k;
}

bool Pytanie(std::initializer_list<const char*> linie)
{
    std::vector<std::string> l(linie.begin(), linie.end());
    return AskYesNoLines(l);
}

} // namespace

// The module can be created only with a database connection. Without one it stays null, which is
// why many methods test it, and Install makes another attempt.
TfrmDokumentyKsiegoweTemplate::TfrmDokumentyKsiegoweTemplate(QWidget* parent) : TqelEditForm(parent)
{
    if (TdmSystem* system = dmSystem())
        FdmDokumentyKsiegowe = std::make_unique<TdmDokumentyKsiegowe>(*system, KontekstModulu());
    if (FdmDokumentyKsiegowe)
        FObiektModulu = std::make_unique<TObiektDokumentowKsiegowych>(*FdmDokumentyKsiegowe);
    // An empty reservation is set up first because ZwolnienieZasobow uses FRezerwacja without a
    // null test, also from the destructor of a window that was never installed.
    FRezerwacja = std::make_unique<TRezerwacjaRejestru>(TRezerwacjaRejestru::Polaczenie{});
    statusBar_ = new QStatusBar(this);
    statusBar_->setObjectName("StatusBar");
    statusBar_->setSizeGripEnabled(false);
    status_ = new QLabel(statusBar_);
    status_->setObjectName("OpisStatusu");
    status_->setFixedWidth(500);
    statusBar_->addWidget(status_);
    // The bar goes below everything in the form's own vertical layout; a form with another layout
    // gets it inside the client area.
    if (auto* l = qobject_cast<QVBoxLayout*>(layout()))
        l->addWidget(statusBar_);
    else
        ClientLayout()->addWidget(statusBar_);
    // Has to come before the pop-up menu and Obserwuj, since both use the action pointers created
    // here.
    Akcje();
    // The acceptance's removal also in the form's pop-up menu.
    addAction(actOdblokowanie);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    Obserwuj();
}

// Does nothing without a module, so the call from Install after a late creation is the first to
// connect anything and no signal is connected twice.
void TfrmDokumentyKsiegoweTemplate::Obserwuj()
{
    if (!FdmDokumentyKsiegowe)
        return;
    // The observer numbers are kept so that the destructor can take the lambdas, which hold this
    // form, off the module's data sets. The symbol is tested before the states are refreshed.
    obserwatorSymbolu_ = FdmDokumentyKsiegowe->DokumentyKsiegowe.AddDataObserver([this] {
        TestSymbolu();
        OdswiezStany();
    });
    obserwatorPozycji_ = FdmDokumentyKsiegowe->PozDokumentowKsiegowych.AddDataObserver([this] { OdswiezStany(); });
    // The states follow what an action did.
    for (TQelCustomAction* a : AkcjeSzablonu())
        connect(a, &QAction::triggered, this, [this] { OdswiezStany(); });
}

// The flag drops calls that arrive while the states are being computed, so a data event raised by
// the update cannot start another one inside it. Before installation there is nothing to refresh.
void TfrmDokumentyKsiegoweTemplate::OdswiezStany()
{
    if (!Installed() || odswiezanie_)
        return;
    odswiezanie_ = true;
    RunHandler([this] { UpdateFormState(); });
    odswiezanie_ = false;
}

// The order matters: the print preview works on the module's object and goes first, the observers
// are removed while the data sets still exist, and the reservation is released before the module
// is destroyed.
TfrmDokumentyKsiegoweTemplate::~TfrmDokumentyKsiegoweTemplate()
{
    delete FprnPK.data();
    if (FdmDokumentyKsiegowe && obserwatorSymbolu_ >= 0)
        FdmDokumentyKsiegowe->DokumentyKsiegowe.RemoveDataObserver(obserwatorSymbolu_);
    if (FdmDokumentyKsiegowe && obserwatorPozycji_ >= 0)
        FdmDokumentyKsiegowe->PozDokumentowKsiegowych.RemoveDataObserver(obserwatorPozycji_);
    // Only a form that Install has registered is taken off the finance object's list.
    if (FZarejestrowana && FobjFinanse)
        FobjFinanse->WyRejestrujForme(this);
    // Releasing may touch the database and throw, and an exception leaving a destructor would end
    // the program.
    try {
        ZwolnienieZasobow();
    } catch (const std::exception&) {
        // The connection may be gone; the session's end frees its rows.
    }
    // The module was given yearly data taken from the finance object, so it is destroyed before
    // the form's own finance object.
    FdmDokumentyKsiegowe.reset();
    FWlasnyObjFinanse.reset();
}

// Throws instead of returning null, so callers can use the result without a test of their own.
TdmSystem& TfrmDokumentyKsiegoweTemplate::Baza() const
{
    TdmSystem* system = dmSystem();
    if (!system)
        throw Error("Brak połączenia z bazą danych");
    return *system;
}

// A missing environment counts as no administrator rights.
bool TfrmDokumentyKsiegoweTemplate::Administrator() const
{
    FormEnvironment* env = CurrentFormEnvironment();
    return env && env->IsSysdba();
}

// Creates the actions first and attaches their handlers afterwards. In a condition, [FORM] names
// states of the window and document, [USER] names states derived from rights, and a leading !
// requires that the state is off. EDIT under [FORM] thus means an edit in progress, while under
// [USER] it is a right.
void TfrmDokumentyKsiegoweTemplate::Akcje()
{
    auto akcja = [this](TQelAction*& a, const char* nazwa, const char* tekst, const char* stany) {
        a = new TQelAction(QString::fromUtf8(tekst), ActionList());
        a->setObjectName(nazwa);
        a->SetActionStates(stany);
    };
    // Database actions differ from plain ones in having handlers before, inside and after a
    // transaction instead of a single OnExecute.
    auto akcjaBazy = [this](TQelDBAction*& a, const char* nazwa, const char* tekst, const char* stany) {
        a = new TQelDBAction(QString::fromUtf8(tekst), ActionList());
        a->setObjectName(nazwa);
        a->SetActionStates(stany);
    };
    // Looking up a document stays possible while the register is blocked; the condition for new
    // documents adds !BLOKADAREJESTRU.
    const char* wybor = "[FORM]\nJESTDEFINICJA\n!EDIT\n!SEEKING\n!PRZETWARZANIE\n[USER]\nSEEK";
    const char* nowy = "[FORM]\nJESTDEFINICJA\n!BLOKADAREJESTRU\n!EDIT\n!SEEKING\n!PRZETWARZANIE\n[USER]\nNEW";
    // Shared by the three actions that delete postings, so they are enabled and disabled together.
    const char* dekretacja = "[FORM]\nJESTDOKUMENT\n!TYLKODOODCZYTU\nJESTPOZYCJA\n!EDIT\n!PRZETWARZANIE\n[USER]\nNEW\nPKNEW";
    akcja(actDokWybor, "actDokWybor", "Wyszukanie dokumentu z możliwością dokowania", wybor);
    akcja(actDokModalWybor, "actDokModalWybor", "Wyszukanie dokumentu bez dokowania", wybor);
    akcja(actDokNowy, "actDokNowy", "Nowy dokument", nowy);
    akcja(actDokKorekta, "actDokKorekta", "Korekta dokumentu", nowy);
    akcjaBazy(actDokZapisz, "actDokZapisz", "Zapisz zmiany dokumentu",
              "[FORM]\nEDYCJADOKUMENTU\n!TYLKODOODCZYTU\n!PRZETWARZANIE\n[USER]\nEDIT");
    akcja(actDokAnuluj, "actDokAnuluj", "Anuluj zmiany dokumentu", "[FORM]\nEDYCJADOKUMENTU\n!PRZETWARZANIE");
    akcjaBazy(actDokUsun, "actDokUsun", "Usuń dokument",
              "[FORM]\nJESTDOKUMENT\n!TYLKODOODCZYTU\n!JESTPARAGON\n!JESTKOREKTADODOKUMENTU\n!EDIT\n!SEEKING\n"
              "!JESTXML\n!PRZETWARZANIE\n[USER]\nNEW");
    akcjaBazy(actPKUsun, "actPKUsun", "Usuń dekretację dokumentu", dekretacja);
    akcjaBazy(actPKUsunAutomat, "actPKUsunAutomat", "Usuń automatyczną dekretację dokumentu", dekretacja);
    akcjaBazy(actUsunBezAutomatu, "actUsunBezAutomatu", "Usuń ręczną dekretację dokumentu", dekretacja);
    akcja(actPozDokNowa, "actPozDokNowa", "Nowa pozycja dekretacji",
          "[FORM]\nJESTDOKUMENT\n!TYLKODOODCZYTU\n!EDIT\n!PRZETWARZANIE\n[USER]\nEDIT\nPKEDIT");
    akcjaBazy(actPozDokZapisz, "actPozDokZapisz", "Zapisz zmiany pozycji dekretu",
              "[FORM]\nEDYCJAPOZYCJI\n!TYLKODOODCZYTU\n!PRZETWARZANIE\n[USER]\nEDIT\nPKEDIT");
    akcja(actPozDokAnuluj, "actPozDokAnuluj", "Anuluj zmiany pozycji dekretu", "[FORM]\nEDYCJAPOZYCJI\n!PRZETWARZANIE");
    akcjaBazy(actPozDokUsun, "actPozDokUsun", "Usuń pozycję dekretu",
              "[FORM]\nJESTDOKUMENT\nJESTPOZYCJA\n!TYLKODOODCZYTU\n!EDIT\n!AUTOMAT\n!PRZETWARZANIE\n[USER]\nEDIT\nPKEDIT");
    akcja(actWyczysc, "actWyczysc", "Wyczyść", "[FORM]\nJESTDOKUMENT\n!EDIT\n!SEEKING\n!PRZETWARZANIE");
    akcja(actDrukuj, "actDrukuj", "Drukuj dokument", "[FORM]\nJESTDOKUMENT\n!EDIT\n!PRZETWARZANIE");
    akcja(actDrukujPK, "actDrukujPK", "Drukuj PK", "[FORM]\nJESTDOKUMENT\nJESTPOZYCJA\n!EDIT\n!PRZETWARZANIE");
    akcja(actUtworzKorekte, "actUtworzKorekte", "Utwórz dane korekty",
          "[FORM]\nJESTDOKUMENT\nKOREKTA\nJESTKORYGOWANYDOK\n!TYLKODOODCZYTU\n!JESTKOREKTAZWYKLA\nJESTKONTRAHENT\n"
          "!EDIT\n!PRZETWARZANIE\n[USER]\nNEW\nDODNEW");
    akcjaBazy(actPrzenumerowaniePozycji, "actPrzenumerowaniePozycji", "Przenumerowanie pozycji dekretu",
              "[FORM]\nJESTDOKUMENT\nJESTPOZYCJA\n!EDIT\n!TYLKODOODCZYTU\n!PRZETWARZANIE\n[USER]\nEDIT\nPKEDIT");
    akcjaBazy(actUzgodnienieObrotow, "actUzgodnienieObrotow", "Uzgodnienie obrotów dokumentu",
              "[FORM]\nJESTDOKUMENT\n!EDIT\nUZGADNIANIEOBROTOW\n!PRZETWARZANIE\n[USER]\nEDIT\nPKEDIT");
    akcjaBazy(actOdblokowanie, "actOdblokowanie", "Usunięcie akceptacji dokumentu",
              "[FORM]\nJESTDOKUMENT\n!EDIT\nZATWIERDZONY\n!PRZETWARZANIE\nMIESIACDOZAPISU\n[USER]\nEDIT");
    akcjaBazy(actAkceptacja, "actAkceptacja", "Akceptacja",
              "[FORM]\nJESTDOKUMENT\n!TYLKODOODCZYTU\n!EDIT\n!SEEKING\n!ZATWIERDZONY\nDOZATWIERDZENIA\n"
              "!PRZETWARZANIE\n[USER]\nNEW\nAKCEPTACJA");
    akcja(actDefinicjaDekretacji, "actDefinicjaDekretacji", "Definicja dekretacji",
          "[FORM]\nJESTDEFINICJA\n!BLOKADAREJESTRU\n!EDIT\n!SEEKING\n!PRZETWARZANIE");
    akcja(actWykazKorekt, "actWykazKorekt", "Wykaz korekt dokumentu", "[FORM]\nJESTDOKUMENT\n!EDIT\n!PRZETWARZANIE");
    akcjaBazy(act4_5, "act4_5", "Księguj 4-ki z 5-tek",
              "[FORM]\nJESTDOKUMENT\n!TYLKODOODCZYTU\n!EDIT\n!PRZETWARZANIE\n[USER]\nEDIT\nPKEDIT");
    actKoniec->SetActionStates("[FORM]\n!EDIT\n!PRZETWARZANIE");

    // The actions from here on have no caption and get no handler; each only carries a condition
    // under which a part of the window is available.
    akcja(actSterowanieDostepne, "actSterowanieDostepne", "", "[FORM]\n!EDIT\n!SEEKING\n!JESTDOKUMENT\n!PRZETWARZANIE");
    akcja(actWykazyDostepne, "actWykazyDostepne", "", "[FORM]\n!EDIT\n!PRZETWARZANIE");
    akcja(actEdycjaDokumentuDostepna, "actEdycjaDokumentuDostepna", "",
          "[FORM]\nJESTDOKUMENT\n!TYLKODOODCZYTU\n!JESTPARAGON\n!JESTKOREKTADODOKUMENTU\n!EDYCJAPOZYCJI\n"
          "!EDYCJAZEWNETRZNA\n!JESTXML\n!PRZETWARZANIE\n[USER]\nEDIT");
    akcja(actEdycjaNowegoDokumentuDostepna, "actEdycjaNowegoDokumentuDostepna", "",
          "[FORM]\nJESTDOKUMENT\n!TYLKODOODCZYTU\n!EDYCJAPOZYCJI\n!EDYCJAZEWNETRZNA\nNOWYDOKUMENT\n!PRZETWARZANIE\n"
          "[USER]\nEDIT");
    akcja(actEdycjaPozycjiDostepna, "actEdycjaPozycjiDostepna", "",
          "[FORM]\nJESTDOKUMENT\nJESTPOZYCJA\n!TYLKODOODCZYTU\n!AUTOMAT\n!EDYCJADOKUMENTU\n!EDYCJAZEWNETRZNA\n"
          "!PRZETWARZANIE\n[USER]\nEDIT\nPKEDIT");
    akcja(actEdycjaPozycjiAutomatuDostepna, "actEdycjaPozycjiAutomatuDostepna", "",
          "[FORM]\nJESTDOKUMENT\nJESTPOZYCJA\n!TYLKODOODCZYTU\n!EDYCJADOKUMENTU\n!EDYCJAZEWNETRZNA\n!PRZETWARZANIE\n"
          "[USER]\nEDIT\nPKEDIT");
    akcja(actEdycjaNowejPozycjiDostepna, "actEdycjaNowejPozycjiDostepna", "",
          "[FORM]\nJESTDOKUMENT\nJESTPOZYCJA\n!TYLKODOODCZYTU\n!AUTOMAT\n!EDYCJADOKUMENTU\n!EDYCJAZEWNETRZNA\n"
          "NOWAPOZYCJA\n!PRZETWARZANIE\n[USER]\nEDIT\nPKEDIT");
    akcja(actEdycjaDanychKorekty, "actEdycjaDanychKorekty", "",
          "[FORM]\nJESTDOKUMENT\n!JESTPOZYCJA\n!TYLKODOODCZYTU\n!JESTPARAGON\n!JESTKOREKTADODOKUMENTU\n"
          "JESTKONTRAHENT\nKOREKTA\n!PRZETWARZANIE\n[USER]\nEDIT\nDODEDIT");
    for (TQelAction* a : {actEdycjaDokumentuDostepna, actEdycjaNowegoDokumentuDostepna, actEdycjaPozycjiDostepna,
                          actEdycjaPozycjiAutomatuDostepna, actEdycjaNowejPozycjiDostepna, actEdycjaDanychKorekty})
        a->SetAlterReadOnly(true);

    TdmDokumentyKsiegowe* m = FdmDokumentyKsiegowe.get();
    auto modul = [m]() -> TdmDokumentyKsiegowe& {
        if (!m)
            throw Error("Brak modułu dokumentów księgowych");
        return *m;
    };
    auto przerwij = [] { throw SilentAbort(); };
    // The action's one question before its transaction; No stops it.
    auto pytanie = [](TQelDBAction* a, const char* tekst) {
        // The lambda keeps only the pointer to the text, so the argument must be a string literal
        // or something else that lives as long as the action.
        a->BeforeTransaction = [tekst](TQelDBAction&) {
            if (!AskYesNo(tekst))
                throw SilentAbort();
        };
    };

    actDokWybor->OnExecute = [this](TQelAction&) { OtworzWybor(false); };
    actDokModalWybor->OnExecute = [this](TQelAction&) { OtworzWybor(true); };
    actDokNowy->OnExecute = [this](TQelAction&) { UtworzNowyDokument(); };
    // A correction starts as a new document with key 0. The flag is set after SetBiezacyDokument,
    // since that call opens the record the flag is written to, and PoZmianieDokumentu then sees it
    // already set.
    actDokKorekta->OnExecute = [this, modul](TQelAction&) {
        WyczyscDane();
        SetBiezacyDokument(0);
        modul().DokumentyKsiegowe.FieldByName("VATKOREKTA").SetAsString("T");
        PoZmianieDokumentu();
    };
    actDokZapisz->BeforeTransaction = [modul](TQelDBAction&) { modul().DokumentyPrzedZapisem(); };
    actDokZapisz->InsideTransaction = [modul](TQelDBAction&) { modul().DokumentyZapisz(); };
    actDokZapisz->AfterCommit = [this](TQelDBAction&) {
        // The key is read back from the module once the commit has succeeded, so the form points
        // at the stored document, also when it was a new one.
        FBiezacyDokument = FdmDokumentyKsiegowe->KluczDokumentu();
        OdswiezSzukanie();
        OpisStatusu();
    };
    actDokAnuluj->OnExecute = [this, modul](TQelAction&) {
        modul().DokumentyAnuluj();
        // The module decides which document remains after cancelling. Key 0 means none is left, so
        // a preview of its postings is closed too.
        FBiezacyDokument = modul().KluczDokumentu();
        if (FBiezacyDokument == 0)
            ZamknijPodgladPK();
    };
    actDokUsun->BeforeTransaction = [modul, przerwij](TQelDBAction&) {
        if (!AskYesNo("Czy usunąć bieżący dokument ?"))
            przerwij();
        // A document that has postings needs a second confirmation.
        if (Biezacy(modul().PozDokumentowKsiegowych) &&
            !AskYesNo("Dokument nie jest pusty, czy go na pewno usunąć ?"))
            przerwij();
    };
    actDokUsun->InsideTransaction = [this, modul](TQelDBAction&) {
        modul().DokumentyUsun();
        FBiezacyDokument = 0;
    };
    // The preview is closed after the commit, so a deletion that fails leaves it open.
    actDokUsun->AfterCommit = [this](TQelDBAction&) { ZamknijPodgladPK(); };
    pytanie(actPKUsun, "Czy usunąć dekretację dokumentu ?");
    // Removing the postings and zeroing the header totals share one transaction; otherwise WINIEN
    // and MA could keep the sums of postings that are gone.
    actPKUsun->InsideTransaction = [modul](TQelDBAction&) {
        TdmDokumentyKsiegowe& d = modul();
        d.PKUsun(false);
        TQelClientDataSet& h = d.DokumentyKsiegowe;
        // The header may already be in edit mode, so Edit is called only when it is not.
        if (!Editing(h))
            h.Edit();
        h.FieldByName("WINIEN").SetAsFloat(0);
        h.FieldByName("MA").SetAsFloat(0);
        d.DokumentyZapisz();
    };
    pytanie(actPKUsunAutomat, "Czy usunąć automatyczną dekretację dokumentu ?");
    actPKUsunAutomat->InsideTransaction = [modul](TQelDBAction&) {
        TQelWaitCursor klepsydra;
        // The first argument selects the kind of postings: true removes the automatic ones, false,
        // used by the next action, the manual ones.
        modul().PKUsunPozycje(true, 0);
    };
    pytanie(actUsunBezAutomatu, "Czy usunąć ręczną dekretację dokumentu ?");
    actUsunBezAutomatu->InsideTransaction = [modul](TQelDBAction&) {
        TQelWaitCursor klepsydra;
        modul().PKUsunPozycje(false, 0);
    };
    actPozDokNowa->OnExecute = [this, modul](TQelAction&) {
        TdmDokumentyKsiegowe& d = modul();
        d.NowaPozDok(true, 0);
        // Only the types F, Z, R and V get a proposed symbol. The length test is needed because
        // find would also accept an empty text or a sequence such as "FZ".
        if (Typ.size() == 1 && std::string("FZRV").find(Typ) != std::string::npos)
            d.PozDokumentowKsiegowych.FieldByName("SYMBOL").SetAsString(d.SymbolDekretacji());
    };
    actPozDokZapisz->BeforeTransaction = [modul](TQelDBAction&) { modul().PozycjePrzedZapisem(); };
    actPozDokZapisz->InsideTransaction = [modul](TQelDBAction&) { modul().PozDokumentowZapisz(); };
    actPozDokZapisz->AfterCommit = [this](TQelDBAction&) { OdswiezSzukanie(); };
    actPozDokAnuluj->OnExecute = [modul](TQelAction&) { modul().PozDokumentowAnuluj(); };
    pytanie(actPozDokUsun, "Czy usunąć pozycję dekretu ?");
    actPozDokUsun->InsideTransaction = [modul](TQelDBAction&) { modul().PozDokumentowUsun(); };
    actPozDokUsun->AfterCommit = [this](TQelDBAction&) { OdswiezSzukanie(); };
    actWyczysc->OnExecute = [this](TQelAction&) { WyczyscDane(); };
    actDrukujPK->OnExecute = [this](TQelAction&) {
        // A preview that is already open is left as it is and not opened again.
        if (FprnPK && TqelForm::FormIsVisible(FprnPK.data()))
            return;
        FormOptions o;
        o.args = {std::string(), 0, std::string(), static_cast<int>(FBiezacyDokument)};
        o.paramObject = FObiektModulu.get();
        // The preview is freed when it closes, so the other methods test FprnPK before using it.
        o.releaseAfterClose = true;
        o.masterForm = this;
        ExecuteForm(FprnPK, o);
    };
    pytanie(actPrzenumerowaniePozycji, "Czy przenumerować pozycje dokumentu ?");
    actPrzenumerowaniePozycji->InsideTransaction = [modul](TQelDBAction&) { modul().PrzenumerujPK(); };
    pytanie(actUzgodnienieObrotow, "Czy uzgodnić sumy dokumentu PK z sumą obrotów ?");
    actUzgodnienieObrotow->InsideTransaction = [modul](TQelDBAction&) {
        TQelWaitCursor klepsydra;
        modul().UzgodnijObroty();
    };
    actUzgodnienieObrotow->AfterCommit = [](TQelDBAction&) { InfoMessage("Uzgodniono"); };
    actOdblokowanie->BeforeTransaction = [this, przerwij](TQelDBAction&) {
        // The action is hidden from other users; its handler checks too.
        if (!Administrator())
            throw Error("Brak uprawnień");
        if (!AskYesNo("Czy usunąć akceptację dokumentu ?"))
            przerwij();
    };
    actOdblokowanie->InsideTransaction = [modul](TQelDBAction&) {
        TQelWaitCursor klepsydra;
        TdmDokumentyKsiegowe& d = modul();
        TQelClientDataSet& h = d.DokumentyKsiegowe;
        // Keeps bound controls from following the record between clearing the field and saving it.
        // The calls must be paired, so both the normal and the failing path enable them again.
        h.DisableControls();
        try {
            if (!Editing(h))
                h.Edit();
            // Null means not accepted: RezerwacjaZasobow and OpisStatusu test for null and not for
            // a particular number.
            h.FieldByName("ZATWIERDZIL").Clear();
            d.DokumentyZapisz();
        } catch (...) {
            h.EnableControls();
            // Passing the exception on lets the action see the failure; swallowing it here would
            // let the transaction go on to its commit.
            throw;
        }
        h.EnableControls();
    };
    actOdblokowanie->AfterCommit = [this](TQelDBAction&) {
        PoZmianieDokumentu();
        InfoMessage("Akceptacja usunieta");
    };
    // Acceptance locks the document, so it is confirmed twice, and a No to either question stops
    // the action before its transaction begins.
    actAkceptacja->BeforeTransaction = [przerwij](TQelDBAction&) {
        if (!Pytanie({"Akceptacja uniemożliwi zmiany dokumentu", "Czy akceptować bieżący dokument ?"}))
            przerwij();
        if (!AskYesNo("Czy na pewno akceptować bieżący dokument ?"))
            przerwij();
    };
    actAkceptacja->InsideTransaction = [modul](TQelDBAction&) {
        TdmDokumentyKsiegowe& d = modul();
        TQelClientDataSet& h = d.DokumentyKsiegowe;
        if (!Editing(h))
            h.Edit();
        TQelProgram* program = TQelProgram::Current();
        // Stores who accepted the document. Without a program the value is 0, which is still not
        // null, so the document counts as accepted.
        h.FieldByName("ZATWIERDZIL").SetAsInteger(program ? program->UserKey() : 0);
        d.DokumentyZapisz();
    };
    actAkceptacja->AfterCommit = [this](TQelDBAction&) {
        // Locks the open document at once, without waiting for the next reservation to work out
        // the read-only state.
        FTylkoDoOdczytu = true;
        OpisStatusu();
    };
    actDefinicjaDekretacji->OnExecute = [this](TQelAction&) { DefinicjaDekretacji(); };
    actWykazKorekt->OnExecute = [this](TQelAction&) { KorektyDokumentu(); };
    act4_5->BeforeTransaction = [przerwij](TQelDBAction&) {
        if (!Pytanie({"Czy księgować na kontach zespołu 4-tego", "na podstawie księgowań zespołu 5-tego ?"}))
            przerwij();
    };
    act4_5->InsideTransaction = [modul](TQelDBAction&) {
        TQelWaitCursor klepsydra;
        modul().Ksieguj_5_do_4();
    };
}

// Obserwuj connects the state refresh to the actions in this list, so a new command has to be
// added here to have the states recomputed after it runs. The actions without captions are left
// out because they are not executed.
std::vector<TQelCustomAction*> TfrmDokumentyKsiegoweTemplate::AkcjeSzablonu() const
{
    return {actDokWybor,        actDokModalWybor,       actDokNowy,
            actDokKorekta,      actDokZapisz,           actDokAnuluj,
            actDokUsun,         actPKUsun,              actPKUsunAutomat,
            actUsunBezAutomatu, actPozDokNowa,          actPozDokZapisz,
            actPozDokAnuluj,    actPozDokUsun,          actWyczysc,
            actDrukuj,          actDrukujPK,            actUtworzKorekte,
            actPrzenumerowaniePozycji, actUzgodnienieObrotow, actOdblokowanie,
            actAkceptacja,      actDefinicjaDekretacji, actWykazKorekt,
            act4_5};
}

// The arguments are read on each opening, while the finance object, the registration and the
// reservation are set up only on the first. The base class comes last, so Installed() is still
// false during that first run.
void TfrmDokumentyKsiegoweTemplate::Install()
{
    // Covers a form constructed before there was a connection; Baza() throws if there is still
    // none.
    if (!FdmDokumentyKsiegowe) {
        FdmDokumentyKsiegowe = std::make_unique<TdmDokumentyKsiegowe>(Baza(), KontekstModulu());
        FObiektModulu = std::make_unique<TObiektDokumentowKsiegowych>(*FdmDokumentyKsiegowe);
        Obserwuj();
    }
    const int dzien = ArgsAsInteger(0);
    // A day below 1 means today. floor drops the time of day, so 45000.75 becomes 45000.
    DataRozliczenia = dzien < 1 ? std::floor(Now()) : static_cast<TDateTime>(dzien);
    SetPacjent(ArgsAsInteger(1));
    SetFirma(ArgsAsInteger(2));
    FDomyslnyRejestr = ArgsAsInteger(3);
    FBezCzyszczeniaPacjentaFirmy = ArgsAsBoolean(4);
    actOdblokowanie->SetHidden(!Administrator());
    if (!Installed()) {
        // A finance object handed in by the caller is shared and stays the caller's. Otherwise the
        // form creates its own and holds it in FWlasnyObjFinanse, the only one it destroys.
        if (auto* finanse = dynamic_cast<TobjFinanse*>(ParamObject())) {
            FobjFinanse = finanse;
        } else {
            FWlasnyObjFinanse = std::make_unique<TobjFinanse>(Baza(), nullptr, nullptr);
            FWlasnyObjFinanse->SetPodmiot(0);
            FobjFinanse = FWlasnyObjFinanse.get();
        }
        // The callback lets the finance object ask whether this window is in the middle of an
        // edit.
        FobjFinanse->RejestrujForme(this, [this] { return GetFormState("EDIT"); });
        FZarejestrowana = true;
        FPodmiot = FobjFinanse->Podmiot();
        // Without a program the empty reservation from the constructor stays in place.
        if (TQelProgram* program = TQelProgram::Current())
            FRezerwacja = std::make_unique<TRezerwacjaRejestru>(
                TRezerwacjaRejestru::Polaczenie{program->Database(), program->UserKey(), program->ConnectionId()});
        UstawStanyModulu();
    }
    TqelEditForm::Install();
}

// The states are recomputed first, because GetFormState reads stored values that may lag behind
// the data. An unfinished edit then stops the closing by an exception, before any data is cleared.
void TfrmDokumentyKsiegoweTemplate::CheckClose()
{
    UpdateFormState();
    if (GetFormState("EDIT"))
        throw Error(kWEdycji);
    WyczyscDane();
}

void TfrmDokumentyKsiegoweTemplate::SaveFormMemory()
{
    TqelEditForm::SaveFormMemory();
    WyczyscDane();
    // WyczyscDane returns early when there is no module and then does not reach the preview, so it
    // is closed here as well.
    if (FprnPK && TqelForm::FormIsVisible(FprnPK.data()))
        TqelForm::CloseExternally(FprnPK.data());
}

// The data set passed in is not used; a choice made in the search window closes the old preview
// and announces the new document.
void TfrmDokumentyKsiegoweTemplate::ZmianaDokumentu(TQelClientDataSet&) { ZamknijPodgladPK(); }

// PoZmianieDokumentu runs even when no preview was open, so callers also use this method to
// announce that the document has changed.
void TfrmDokumentyKsiegoweTemplate::ZamknijPodgladPK()
{
    if (FprnPK && TqelForm::FormIsVisible(FprnPK.data()))
        TqelForm::CloseExternally(FprnPK.data());
    PoZmianieDokumentu();
}

void TfrmDokumentyKsiegoweTemplate::WyczyscDane()
{
    if (!FdmDokumentyKsiegowe)
        return;
    // The document being left is checked before it is cleared, unless the search window is visible
    // or there is no current record.
    if (!WyszukiwanieWidoczne() && Biezacy(FdmDokumentyKsiegowe->DokumentyKsiegowe))
        FdmDokumentyKsiegowe->TestPoprawnosciDanych();
    // Zeroed before the clearing, so that an observer called by it already finds no current
    // document.
    FBiezacyDokument = 0;
    FdmDokumentyKsiegowe->DokumentyWyczysc();
    ZamknijPodgladPK();
}

// PoZmianieDokumentu runs twice: first through WyczyscDane for the emptied data, then for the new
// record.
void TfrmDokumentyKsiegoweTemplate::UtworzNowyDokument()
{
    WyczyscDane();
    SetBiezacyDokument(0);
    PoZmianieDokumentu();
}

bool TfrmDokumentyKsiegoweTemplate::WyszukiwanieWidoczne() const
{
    return FskDokumentyKsiegowe && TqelForm::FormIsVisible(FskDokumentyKsiegowe.data());
}

// The current document is checked before another can be chosen. The modal flag is the only
// difference between the two look-up actions.
void TfrmDokumentyKsiegoweTemplate::OtworzWybor(bool modal)
{
    TdmDokumentyKsiegowe& d = *FdmDokumentyKsiegowe;
    if (Biezacy(d.DokumentyKsiegowe))
        d.TestPoprawnosciDanych();
    FormOptions o;
    // The search window reads these by position, so their order and types have to match what it
    // expects.
    o.args = {static_cast<int>(FPodmiot), Typ, FRok, FMiesiac, static_cast<int>(FDefinicjaDokKsiegowego),
              FPrawaDoBoBz, false, std::string(), 0, false};
    o.modal = modal;
    o.masterForm = this;
    o.paramObject = FObiektModulu.get();
    o.onSetResult = [this](TqelForm&) { ZmianaDokumentu(FdmDokumentyKsiegowe->WykazDokumentow); };
    ExecuteFormByName("TskDokumentyKsiegowe", FskDokumentyKsiegowe, o, "Wybór dokumentu");
    UpdateFormState();
}

void TfrmDokumentyKsiegoweTemplate::PobierzWykazDefinicji(int ARok, const std::string& ATyp,
                                                          const WarunekDefinicji& ADodWar)
{
    // The list is loaded again only when the year or the type changes; a different ADodWar alone
    // keeps the loaded one.
    if (ARok == FRok && ATyp == Typ)
        return;
    SetRok(ARok);
    Typ = ATyp;
    FWykazDefinicji.clear();
    TQelProgram* program = TQelProgram::Current();
    WarunkiWykazuDefinicji w;
    w.Podmiot = FPodmiot;
    w.Typ = ATyp;
    w.Rok = ARok;
    w.DodWar = ADodWar;
    // Definitions are listed together with this user's rights, which SetDefinicjaDokKsiegowego
    // later takes from the list instead of asking the database again.
    w.Osoba = program ? program->UserKey() : 0;
    w.Administrator = Administrator();
    FWykazDefinicji = WykazDefinicjiZPrawami(w);
}

std::string TfrmDokumentyKsiegoweTemplate::SlownikRejestrow() const { return SlownikRejestrowZWykazu(FWykazDefinicji); }

// The first entry that agrees in all three values is chosen. When none does, the definition is set
// to 0, which also takes away the rights.
void TfrmDokumentyKsiegoweTemplate::DefinicjaKsiegowaWgRodzaju(std::int64_t AZaklad, const std::string& ARodzaj,
                                                               const std::string& APodRodzaj)
{
    for (const DefinicjaZPrawami& d : FWykazDefinicji)
        if (d.Zaklad == AZaklad && d.Rodzaj == ARodzaj && d.PodRodzaj == APodRodzaj) {
            SetDefinicjaDokKsiegowego(d.Klucz);
            return;
        }
    SetDefinicjaDokKsiegowego(0);
}

void TfrmDokumentyKsiegoweTemplate::DokumentWgOryginalu(int ARok, int AMiesiac, std::int64_t AOryginal)
{
    if (FDefinicjaDokKsiegowego <= 0)
        return;
    // When no document is found for the original, the current one stays as it was.
    const std::int64_t klucz = KluczDokumentuWgOryginalu(FDefinicjaDokKsiegowego, ARok, AMiesiac, AOryginal);
    if (klucz > 0)
        SetBiezacyDokument(klucz);
}

// Gathers the names, rights and month checks for one reservation call. It is built anew each time,
// so changes to the type or the rights are picked up. Without a program the two month callbacks
// stay empty.
TRezerwacjaRejestru::Kontekst TfrmDokumentyKsiegoweTemplate::KontekstRezerwacji() const
{
    TRezerwacjaRejestru::Kontekst k;
    k.TypZasobu = TypZasobu;
    k.Zasoby = {NazwaZasobu, Typ, FPodmiot, FWielodostep};
    k.PrawaDoRejestru = PrawaDoRejestru;
    k.PrawaDodatkowe = PrawaDodatkowe;
    if (TQelProgram* program = TQelProgram::Current()) {
        k.MiesiacOtwarty = [program](int m, int r) { return program->IsMonthOpen(m, r); };
        // A local copy lets the lambda below hold a number and not the form itself.
        const int podmiot = static_cast<int>(FPodmiot);
        k.MiesiacBoBz = [program, podmiot](int m) {
            return program->ProgramParams(podmiot).ReadAsString("MiesiaceBoBz", std::to_string(m));
        };
    }
    return k;
}

// Returns true only when the document may be changed. If the reservation is granted but the
// document is accepted, the reservation is kept and the register is not blocked, yet the form
// becomes read-only and the result is false. A refusal also blocks the register, which disables
// new documents.
bool TfrmDokumentyKsiegoweTemplate::RezerwacjaZasobow(int ARok, int AMiesiac, const std::string& ARodzaj,
                                                      const std::string& APodRodzaj, std::int64_t AZaklad,
                                                      std::int64_t ADokument)
{
    FBlokadaRejestru = false;
    TQelClientDataSet& h = FdmDokumentyKsiegowe->DokumentyKsiegowe;
    const bool zatwierdzony = Biezacy(h) && !h.FieldByName("ZATWIERDZIL").IsNull();
    const bool przyznane =
        FRezerwacja->Rezerwuj(KontekstRezerwacji(), {ARok, AMiesiac, ARodzaj, APodRodzaj, AZaklad, ADokument});
    if (!przyznane) {
        FBlokadaRejestru = true;
        ZwolnienieZasobow();
    }
    const bool wynik = przyznane && !zatwierdzony;
    FTylkoDoOdczytu = !wynik;
    OpisStatusu();
    return wynik;
}

// Also called after a refusal and from the destructor, so it has to cope with nothing being
// reserved or no resource being named.
void TfrmDokumentyKsiegoweTemplate::ZwolnienieZasobow()
{
    if (!FRezerwacja->Zarezerwowane() || TypZasobu.empty() || NazwaZasobu.empty())
        return;
    FRezerwacja->Zwolnij(KontekstRezerwacji(), FZaklad);
    // Without a reservation the document may only be read.
    FTylkoDoOdczytu = true;
}

std::string TfrmDokumentyKsiegoweTemplate::TekstStatusu() const { return status_->text().toStdString(); }

void TfrmDokumentyKsiegoweTemplate::OpisStatusu()
{
    if (BlokadaOpisuStatusu)
        return;
    // Without a module the text rests on the two form flags alone. The lookups tolerate data sets
    // that lack a column, and a missing ZATWIERDZIL counts as not accepted, just like a null one.
    StanDoOpisu s;
    s.TylkoDoOdczytu = FTylkoDoOdczytu;
    s.BlokadaPoprzedniego = BlokadaPoprzedniego;
    if (FdmDokumentyKsiegowe) {
        TQelClientDataSet& h = FdmDokumentyKsiegowe->DokumentyKsiegowe;
        DataSetField* z = FieldIfPresent(h, "ZATWIERDZIL");
        s.Zatwierdzony = z && !z->IsNull();
        s.WyslanoXml = TrimmedTextIfPresent(h, "WYSLANO_XML") == "T";
        s.Paragon = FieldIntIfPresent(h, "PARAGON");
        s.Drukowal = FieldIntIfPresent(h, "DRUKOWAL");
    }
    status_->setText(QString::fromStdString(OpisStatusuDokumentu(s)));
}

// The copy has its own data sets and no document, so work in it does not disturb the window. It
// shares the yearly data by pointer and must not outlive them; the caller owns the copy.
std::unique_ptr<TdmDokumentyKsiegowe> TfrmDokumentyKsiegoweTemplate::KopiadmDokumentyKsiegowe() const
{
    auto kopia = std::make_unique<TdmDokumentyKsiegowe>(Baza(), KontekstModulu());
    kopia->SetRoczneDaneFinansowe(FRoczneDaneFinansowe);
    kopia->SetMiesiac(FMiesiac);
    return kopia;
}

void TfrmDokumentyKsiegoweTemplate::OdswiezSzukanie()
{
    // The cast of a null pointer gives null, so a search window that was never opened is skipped
    // just like a hidden one.
    if (auto* sk = qobject_cast<TskDokumentyKsiegowe*>(FskDokumentyKsiegowe.data());
        sk && TqelForm::FormIsVisible(sk))
        sk->OpenData(true);
}

void TfrmDokumentyKsiegoweTemplate::SetRok(int Value)
{
    if (Value == FRok)
        return;
    FRok = Value;
    if (FobjFinanse && Value > 0) {
        // The yearly data stay with the finance object; the form keeps only pointers to them, and
        // the chart and expressions are taken from the same year.
        FRoczneDaneFinansowe = &FobjFinanse->DaneRoczne(FPodmiot, Value);
        FPlanKont = &FRoczneDaneFinansowe->PlanKont();
        FdmWyrazenia = FRoczneDaneFinansowe->dmWyrazenia();
    } else {
        FRoczneDaneFinansowe = nullptr;
        FPlanKont = nullptr;
        FdmWyrazenia = nullptr;
    }
    // Also run with a null pointer, so the module does not go on using the data of the previous
    // year.
    if (FdmDokumentyKsiegowe) {
        FdmDokumentyKsiegowe->SetRoczneDaneFinansowe(FRoczneDaneFinansowe);
        FdmDokumentyKsiegowe->SetMiesiac(FMiesiac);
    }
    // SetDefinicjaDokKsiegowego returns at once for an unchanged value. If 0 was already set, the
    // call below would do nothing; -1 forces it to run.
    FDefinicjaDokKsiegowego = -1;   // reset below whatever was chosen
    SetDefinicjaDokKsiegowego(0);
}

void TfrmDokumentyKsiegoweTemplate::SetMiesiac(int Value)
{
    if (Value == FMiesiac)
        return;
    FMiesiac = Value;
    if (FdmDokumentyKsiegowe)
        FdmDokumentyKsiegowe->SetMiesiac(Value);
}

// Types E and M allow shared access and keep the rights as they are, C allows shared access but
// has its rights reset, and L only has them reset. The other types take their rights from the
// loaded list.
void TfrmDokumentyKsiegoweTemplate::SetDefinicjaDokKsiegowego(std::int64_t Value)
{
    if (Value == FDefinicjaDokKsiegowego)
        return;
    FDefinicjaDokKsiegowego = Value;
    FWielodostep = false;
    const bool bezPraw = Typ == "E" || Typ == "M";
    if (bezPraw) {
        FWielodostep = true;
    } else {
        // Resetting before the search means that a key absent from the list leaves the user
        // without rights instead of with those of the previous definition.
        PrawaDoRejestru = PrawaDoAkceptacji = PrawaDodatkowe = kBrakPrawDoRejestru;
        if (Typ == "C")
            FWielodostep = true;
    }
    Rodzaj.clear();
    Podrodzaj.clear();
    FZaklad = 0;
    if (FdmDokumentyKsiegowe) {
        // The -1 used by SetRok never reaches the module, which gets 0 for no definition.
        FdmDokumentyKsiegowe->SetDefinicjaDokKsiegowego(Value > 0 ? Value : 0);
        OpisDefDokksiegowego = FdmDokumentyKsiegowe->OpisDefDokksiegowego();
    }
    // For these types neither the list nor the user states below are touched.
    if (bezPraw || Typ == "C" || Typ == "L")
        return;
    if (Value > 0) {
        FWielodostep = OpisDefDokksiegowego && OpisDefDokksiegowego->Wielodostep;
        for (const DefinicjaZPrawami& d : FWykazDefinicji)
            if (d.Klucz == Value) {
                PrawaDoRejestru = d.Uprawnienia;
                PrawaDoAkceptacji = d.UprawnieniaAkcept;
                PrawaDodatkowe = d.UprawnieniaDod;
                Rodzaj = d.Rodzaj;
                Podrodzaj = d.PodRodzaj;
                FZaklad = d.Zaklad;
                break;
            }
    }
    // Turns the rights into the user states that the [USER] parts of the action conditions refer
    // to. With no definition they are worked out from the reset rights.
    for (const auto& [stan, wartosc] : StanyUzytkownikaZPraw(PrawaDoRejestru, PrawaDoAkceptacji, PrawaDodatkowe))
        SetUserState(stan, wartosc);
}

// Ignored without a definition. Setting the same key again does nothing, but 0 always goes
// through, because it asks for a new document even when the current key is 0 already.
void TfrmDokumentyKsiegoweTemplate::SetBiezacyDokument(std::int64_t Value)
{
    if (FDefinicjaDokKsiegowego <= 0 || (Value == FBiezacyDokument && Value != 0))
        return;
    FBiezacyDokument = Value;
    FdmDokumentyKsiegowe->SetKluczDokumentu(Value);
    // For a new document the key comes from the module, so the form does not stay at 0.
    if (Value == 0)
        FBiezacyDokument = FdmDokumentyKsiegowe->KluczDokumentu();
    // Forgetting the last pair makes TestSymbolu treat the first symbol of the opened document as
    // its starting value and not as a change to warn about.
    symbolFirma_.clear();
    PoOtwarciuDokumentu();
}

// Gives 0 when there is no document.
TDateTime TfrmDokumentyKsiegoweTemplate::GetDatyBiezacegoDokumentu() const
{
    if (!FdmDokumentyKsiegowe || FBiezacyDokument <= 0)
        return 0;
    return FieldDateIfPresent(FdmDokumentyKsiegowe->DokumentyKsiegowe, "DATA_REJ");
}

// Moves all five dates to one day. Only whole days are compared, so a value that differs just in
// its time of day changes nothing.
void TfrmDokumentyKsiegoweTemplate::SetDatyBiezacegoDokumentu(TDateTime Value)
{
    if (!FdmDokumentyKsiegowe || FBiezacyDokument <= 0)
        return;
    TQelClientDataSet& h = FdmDokumentyKsiegowe->DokumentyKsiegowe;
    if (!Biezacy(h) || std::floor(GetDatyBiezacegoDokumentu()) == std::floor(Value))
        return;
    // The record is saved only if this method opened the edit; an edit already going on is left
    // for its own save or cancel.
    const bool wEdycji = Editing(h);
    if (!wEdycji)
        h.Edit();
    for (const char* pole : {"DATA_REJ", "DATA_WYST", "DATA_PLAT", "DATA_OTRZ", "DATA_SPRZ"})
        h.FieldByName(pole).SetAsDateTime(Value);
    if (!wEdycji)
        FdmDokumentyKsiegowe->DokumentyZapisz();
}

// The value is kept in the form and passed on only if the module exists, as in the two setters
// below.
void TfrmDokumentyKsiegoweTemplate::SetPodTypZewnetrzny(const std::string& Value)
{
    FPodTypZewnetrzny = Value;
    if (FdmDokumentyKsiegowe)
        FdmDokumentyKsiegowe->PodTypZewnetrzny = Value;
}

void TfrmDokumentyKsiegoweTemplate::SetPacjent(std::int64_t Value)
{
    FPacjent = Value;
    if (FdmDokumentyKsiegowe)
        FdmDokumentyKsiegowe->Pacjent = Value;
}

void TfrmDokumentyKsiegoweTemplate::SetFirma(std::int64_t Value)
{
    FFirma = Value;
    if (FdmDokumentyKsiegowe)
        FdmDokumentyKsiegowe->Firma = Value;
}

// Null without a module, so callers have to test the result; the same holds for the two methods
// below.
TQelClientDataSet* TfrmDokumentyKsiegoweTemplate::dsDokumenty() const
{
    return FdmDokumentyKsiegowe ? &FdmDokumentyKsiegowe->DokumentyKsiegowe : nullptr;
}

TQelClientDataSet* TfrmDokumentyKsiegoweTemplate::dsPozycje() const
{
    return FdmDokumentyKsiegowe ? &FdmDokumentyKsiegowe->PozDokumentowKsiegowych : nullptr;
}

TQelClientDataSet* TfrmDokumentyKsiegoweTemplate::dsDokumentyMemo() const
{
    return FdmDokumentyKsiegowe ? &FdmDokumentyKsiegowe->DokumentyKsiegoweMemo : nullptr;
}

// Runs on each data event of the document, so it compares the symbol and firm with the last pair
// seen and asks the database only when they have changed during an edit.
void TfrmDokumentyKsiegoweTemplate::TestSymbolu()
{
    if (!isVisible() || !FdmDokumentyKsiegowe)
        return;
    TQelClientDataSet& h = FdmDokumentyKsiegowe->DokumentyKsiegowe;
    if (!Editing(h))
        return;
    const std::string symbol = TrimmedTextIfPresent(h, "SYMBOL");
    const std::int64_t firma = FieldIntIfPresent(h, "FIRMA");
    // The separator keeps different pairs apart: without it symbol "A1" with firm 23 and "A12"
    // with firm 3 would both give "A123".
    const std::string para = symbol + "\x1f" + std::to_string(firma);
    if (para == symbolFirma_)
        return;
    const bool pierwszy = symbolFirma_.empty();
    // Remembered before the query and the message, so further events for the same pair do not
    // repeat the warning. The first pair after opening is only remembered.
    symbolFirma_ = para;
    if (pierwszy || firma <= 0 || symbol.empty())
        return;
    if (DokumentyOSymbolu(FdmDokumentyKsiegowe->Podmiot(), FdmDokumentyKsiegowe->Rok(), FBiezacyDokument,
                          TrimmedTextIfPresent(h, "TYPDOTYCZY"), firma, symbol) > 0)
        InfoMessage("UWAGA\n\rWprowadzono już dokument o podanym symbolu");
}

void TfrmDokumentyKsiegoweTemplate::KorektyDokumentu()
{
    TQelClientDataSet& h = FdmDokumentyKsiegowe->DokumentyKsiegowe;
    // The qualified name is needed because this method hides the free function of the same name.
    const std::string tekst =
        qel::KorektyDokumentu(FBiezacyDokument, TrimmedTextIfPresent(h, "TYP"), FieldIntIfPresent(h, "ORYGINAL"));
    // An empty text means there are no corrections to show, which is reported as an error instead
    // of an empty window.
    if (tekst.empty())
        throw Error(kNieKorygowany);
    ShowInfoOptions o;
    o.caption = "Korekty dokumentu";
    o.onlyOK = true;
    ShowInfo("Korekty dla dokumentu : " + TrimmedTextIfPresent(h, "OpisDokumentu") + "\n\r\n\r" + tekst, o);
}

void TfrmDokumentyKsiegoweTemplate::DefinicjaDekretacji()
{
    // The module's description is changed in place, since the ticks chosen here are written back
    // into it.
    auto* opis = const_cast<TOpisDefDokksiegowego*>(OpisDefDokksiegowego);
    if (!opis)
        return;
    ListaSkladnikowDefinicji l = SkladnikiDefinicji(*opis, FPlanKont);
    // The list edits a copy, so cancelling leaves the definition's own ticks as they were.
    std::string zaznaczone = l.Zaznaczone;
    if (ChooseCheckList(l.Pozycje, zaznaczone, "Wykaz pozycji z automatu dekretacji"))
        ZaznaczSkladnikiDefinicji(*opis, zaznaczone);
}

// Copies the form's flags into a snapshot, lets the module fill in the rest and sets one state for
// each result. A field that influences an action's condition has to get into the snapshot, or
// changing it will not enable or disable anything.
void TfrmDokumentyKsiegoweTemplate::ActionListQelTestForm()
{
    TqelEditForm::ActionListQelTestForm();
    if (!Installed() || !FdmDokumentyKsiegowe)
        return;
    MigawkaDokumentu m;
    m.Seeking = WyszukiwanieWidoczne();
    m.Przetwarzanie = Przetwarzanie;
    m.BlokadaRejestru = FBlokadaRejestru;
    m.TylkoDoOdczytu = FTylkoDoOdczytu;
    m.BlokadaPoprzedniego = BlokadaPoprzedniego;
    m.ZatwierdzaniePustych = ZatwierdzaniePustych;
    TQelProgram* program = TQelProgram::Current();
    // Without a program the month counts as closed.
    m.MiesiacOtwarty = program && program->IsMonthOpen(FMiesiac, FRok);
    m.EdycjaZewnetrzna = EdycjaWModule();
    m.Definicja = FDefinicjaDokKsiegowego;
    m.BiezacyDokument = FBiezacyDokument;
    MigawkaZModulu(*FdmDokumentyKsiegowe, m);
    for (const auto& [stan, wartosc] : StanyFormyDokumentu(m))
        SetFormState(stan, wartosc);
    // Hidden unless the descendant's view shows postings and the user is an administrator; this is
    // separate from the condition that enables it.
    actDefinicjaDekretacji->SetHidden(!(WidokDekretacji && Administrator()));
}

} // namespace qel
