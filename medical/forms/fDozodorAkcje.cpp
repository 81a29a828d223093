// The visit actions of the visit form: create, save, cancel and delete the
// visit, its insurance, consultation scopes, treatment cycles and the
// windows that belong to one visit. Questions come in the check step, the
// writes in one transaction of the action; the session object does the work.
#include "fDozodor.h"

#include "QelFieldValues.h"
#include "QelMenuItems.h"
#include "QelForms.h"
#include "QelProg.h"
#include "QelDialogs.h"
#include "QelErrors.h"
#include "QelNiedostepne.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dHistoria.h"
#include "dPacjenci.h"
#include "dPobyty.h"
#include "dRuchPrzychodni.h"
#include "dZlecenia.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QTabWidget>

namespace qel {

// Builds the visit actions, wires their steps to the session object, then fills the popup menu and
// hooks it to the right click. The menu comes last because its lists take the action pointers by
// value, so an action created after them would enter as null. The state strings name the
// conditions per section, "!" standing for a condition that must not hold; the names under [FORM]
// are form states such as EDIT and CANEDIT, and those under [USER] are rights.
void TfrmDozodor::UtworzAkcjeWizyty()
{
    TQelActionList* lista = ActionList();
    // A plain action runs its work directly in OnExecute, with no transaction of its own. Work
    // that writes in one transaction goes through bazodanowa instead, whose callers fill in the
    // steps they need.
    auto zwykla = [&](const char* tytul, const char* nazwa, const char* stany, std::function<void()> praca) {
        auto* a = new TQelAction(tytul, lista);
        a->setObjectName(nazwa);
        a->SetActionStates(stany);
        a->OnExecute = [praca = std::move(praca)](TQelAction&) { praca(); };
        return a;
    };
    auto bazodanowa = [&](const char* tytul, const char* nazwa, const char* stany) {
        auto* a = new TQelDBAction(tytul, lista);
        a->setObjectName(nazwa);
        a->SetActionStates(stany);
        return a;
    };
    // Deleting and cancelling a visit ask for the same visit conditions and differ only in the
    // right: NEW for deleting, EDIT for cancelling. Both are off during an edit, so pending
    // changes have to be saved or dropped first.
    const char* kStanyUsuniecia =
        "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\nJESTWIZYTA\n!EDIT\n!ANULOWANA\n!EDYCJAZEWNETRZNA\n[USER]\nNEW";
    const char* kStanyAnulowania =
        "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\nJESTWIZYTA\n!EDIT\n!ANULOWANA\n!EDYCJAZEWNETRZNA\n[USER]\nEDIT";
    const char* kStanyUbezpieczenia = "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\nCANEDIT\n!ANULOWANA\n[USER]\nEDIT";
    // The two cycle strings differ only in JESTCYKL, so creating or joining a cycle is never
    // enabled together with editing or leaving one.
    const char* kStanyCyklu = "[FORM]\nCANEDIT\n!JESTCYKL\n!EDIT\n[USER]\nEDIT";
    const char* kStanyWCyklu = "[FORM]\nCANEDIT\nJESTCYKL\n!EDIT\n[USER]\nEDIT";

    // --- create, save, cancel, delete
    actUtworz = bazodanowa("Utwórz", "actUtworzWizyte",
                           "[FORM]\nJESTPACJENT\n!JESTWIZYTA\nJESTLEKARZPIEL\n!EDIT\n!EDYCJAZEWNETRZNA\n"
                           "!TYLKOZREJESTRACJI\n[USER]\nNEW");
    // The answers are kept in the member odpowiedzi_ because asking and writing are two separate
    // callbacks. The write step passes its address on, so the questions have to run first in the
    // same action; otherwise the answers of an earlier visit would be used.
    actUtworz->BeforeTransaction = [this](TQelDBAction&) {
        // The visit protocol's questions, before anything is written.
        odpowiedzi_ = FobjPrzychodni->PytaniaWizytyDozodoru(FobjPrzychodni->Pacjent(), 0, 0);
    };
    // The opener's OnNotModalOK, when set, runs inside the transaction and before the visit is
    // created. An exception from it therefore stops the creation.
    actUtworz->InsideTransaction = [this](TQelDBAction&) {
        if (OnNotModalOK)
            OnNotModalOK(*this);
        FobjPrzychodni->UtworzWizyteDozodoru(FobjPrzychodni->Pacjent(), false, 0, 0, false, &odpowiedzi_);
    };
    actUtworz->AfterCommit = [this](TQelDBAction&) {
        PokazRozpoznaniaIProcedury();
        StanyOknaGlownego();
    };

    actPowtornaWizyta =
        bazodanowa("Utwórz dodatkową wizytę", "actPowtornaWizyta",
                   "[FORM]\nJESTPACJENT\nJESTWIZYTA\nJESTLEKARZPIEL\n!EDIT\n!EDYCJAZEWNETRZNA\n!TYLKOZREJESTRACJI\n"
                   "POWTORNAWIZYTA\n[USER]\nNEW");
    actPowtornaWizyta->BeforeTransaction = [this](TQelDBAction&) { PowtornaWizytaPrzed(); };
    // These are copies of the callbacks of actUtworz, taken at this moment. Both must already be
    // assigned to it, and a later change to actUtworz would not reach this action. Only the check
    // step differs, since here the current visit has to be ended first.
    actPowtornaWizyta->InsideTransaction = actUtworz->InsideTransaction;
    actPowtornaWizyta->AfterCommit = actUtworz->AfterCommit;

    actZapisz = bazodanowa("&Zapisz", "actZapisz", "[FORM]\nEDIT\n[USER]\nEDIT");
    // The check runs before the transaction, so a visit refused here by an exception never reaches
    // the write step.
    actZapisz->BeforeTransaction = [this](TQelDBAction&) { FobjPrzychodni->SprawdzeniePobytuDozodoru(false); };
    actZapisz->InsideTransaction = [this](TQelDBAction&) {
        FobjPrzychodni->ZapiszPobytDozodoru(false);
        // The patient is written along with the visit only when both the patient row and its memo
        // record are in edit and the memo has fields. A patient row edited alone is not written by
        // this action. The visit goes first, and both writes share the one transaction.
        if (Editing(FdmPacjenci->Pacjenci) && Editing(FdmPacjenci->PacjenciMemo) &&
            FdmPacjenci->PacjenciMemo.FieldCount() > 0)
            FdmPacjenci->PacjenciZapisz();
    };
    actZapisz->AfterCommit = [this](TQelDBAction&) {
        PokazRozpoznaniaIProcedury();
        StanyOknaGlownego();
    };

    actAnuluj = zwykla("Anuluj", "actAnuluj", "[FORM]\nEDIT", [this] { AnulujZmiany(); });
    // The question belongs to the action, not to AnulujZmiany, so code that calls AnulujZmiany
    // directly drops the changes without asking. Answering no throws before OnExecute, and the
    // edits stay as they are.
    actAnuluj->BeforeExecute = [this](TQelAction&) {
        if (PotwierdzenieAnulowania && !AskYesNo("Czy anulować zmiany danych ?"))
            throw SilentAbort();
    };

    actUsun = bazodanowa("Usuń", "actUsun", kStanyUsuniecia);
    // Refusing throws SilentAbort out of the check step, so the write step is not run. The other
    // confirmations in this method work the same way.
    actUsun->BeforeTransaction = [](TQelDBAction&) {
        if (!AskYesNo("Czy usunąć dane wizyty ?"))
            throw SilentAbort();
    };
    actUsun->InsideTransaction = [this](TQelDBAction&) { FobjPrzychodni->UsunPobytDozodoru(); };

    actAnulujWizyte = bazodanowa("Anuluj wizytę", "actAnulujWizyte", kStanyAnulowania);
    actAnulujWizyte->BeforeTransaction = [](TQelDBAction&) {
        if (!AskYesNo("Czy anulować wizytę ?"))
            throw SilentAbort();
    };
    actAnulujWizyte->InsideTransaction = [this](TQelDBAction&) { FobjPrzychodni->AnulujWizyteDozodoru(); };

    // --- NFZ
    actHistoriaNFZ = zwykla("Historia komunikacji z NFZ", "actHistoriaNFZ", "[FORM]\nJESTWIZYTA\n!EDIT", [this] {
        FormRef<TqelForm> okno;
        FormOptions o;
        o.modal = true;
        o.masterForm = this;
        o.releaseAfterClose = true;
        // The dialog is opened by name, so its arguments are matched by position alone: a mode
        // letter, then the patient, stay and visit keys. The compiler cannot notice a changed
        // order.
        o.args = {Arg(std::string("A")), Arg(static_cast<int>(FobjPrzychodni->Pacjent())),
                  Arg(static_cast<int>(FobjPrzychodni->Pobyt())), Arg(static_cast<int>(FobjPrzychodni->Wizyta()))};
        ExecuteFormByName("TdlgHistoriaNFZ", okno, o, "Historia komunikacji z NFZ");
    });
    actBledyPortalu = zwykla("Błędy z portalu NFZ", "actBledyPortalu", "[FORM]\nJESTWIZYTA\n!EDIT", [this] {
        const std::vector<std::string> linie = FobjPrzychodni->BledyPortaluNFZ();
        std::string tekst;
        // The separator is put before a line only when there is already text, so "a" and "b" give
        // "a", a line break and "b", with no break at the end. An empty list gives an empty text,
        // and the window still opens.
        for (const auto& l : linie)
            tekst += (tekst.empty() ? "" : "\n") + l;
        ShowInfoOptions o;
        o.caption = "Błędy z portalu NFZ";
        o.onlyOK = true;
        ShowInfo(tekst, o);
    });

    // --- attachments, care cards
    actZalaczniki = zwykla("Załączniki", "actZalaczniki", "[FORM]\nJESTWIZYTA\n!EDIT\nZALACZNIKI", [this] {
        FormRef<TqelForm> okno;
        FormOptions o;
        o.modal = true;
        o.masterForm = this;
        o.releaseAfterClose = true;
        o.paramObject = FobjPrzychodni;
        TQelClientDataSet& h = FdmBadanie->Historia;
        // The examination's row supplies both keys, and the current CANEDIT state goes along as
        // the third argument.
        o.args = {Arg(static_cast<int>(FieldIntIfPresent(h, "GRAFIKA"))), Arg(static_cast<int>(FieldIntIfPresent(h, "KLUCZ"))),
                  Arg(GetFormState("CANEDIT"))};
        // The choice comes back through this callback, not through the return value. It hands the
        // selected key to ZalacznikWybrany, which passes it to the session object.
        o.onSetResult = [this](TqelForm&) { ZalacznikWybrany(SeekResultKey()); };
        ExecuteFormByName("TfrmZalacznikiRozne", okno, o, "Załączniki");
    });
    actBadaniaLaboratorium = zwykla("Badania laboratorium", "actBadaniaLaboratorium", "[FORM]\nJESTWIZYTA",
                                    [] { FunkcjaNiedostepna("Badania laboratorium"); });
    actKartyPacjenta = zwykla("Karty pacjenta", "actKartaPacjenta", "[FORM]\nJESTWIZYTA\n!EDIT\n[USER]\nKARTAPAC",
                              [this] {
                                  FormRef<TqelForm> okno;
                                  FormOptions o;
                                  o.floating = true;
                                  o.masterForm = this;
                                  o.unitKey = static_cast<int>(FobjPrzychodni->Zaklad());
                                  o.paramObject = FobjPrzychodni;
                                  o.args = {Arg(std::string("B"))};
                                  ExecuteFormByName("TfrmKartaPacjenta", okno, o, "Karty pacjenta");
                              });
    actDolaczDoKarty = bazodanowa("Dołącz wizytę do karty pacjenta", "actDolaczDoKarty",
                                  "[FORM]\nJESTWIZYTA\n!EDIT\n[USER]\nKARTAPAC");
    actDolaczDoKarty->InsideTransaction = [this](TQelDBAction&) { FobjPrzychodni->PobytDoKartyPacjenta(); };

    // --- treatment cycles
    actUtworzCykl = zwykla("Utwórz cykl leczenia", "actUtworzCykl", kStanyCyklu,
                           [this] { CyklLeczenia(0, "Utwórz cykl leczenia"); });
    actDolaczCykl = zwykla("Dołącz do cyklu leczenia", "actDolaczCykl", kStanyCyklu,
                           [this] { CyklLeczenia(1, "Dołącz do cyklu leczenia"); });
    actEdytujCykl = zwykla("Edytuj dane / zakończ cykl leczenia", "actEdytujCykl", kStanyWCyklu,
                           [this] { CyklLeczenia(2, "Edytuj dane / zakończ cykl leczenia"); });
    actOdlaczCykl = bazodanowa("Odłącz od cyklu leczenia", "actOdlaczCykl", kStanyWCyklu);
    actOdlaczCykl->BeforeTransaction = [](TQelDBAction&) {
        if (!AskYesNo("Czy odłączyć wizytę od cyklu leczenia ?"))
            throw SilentAbort();
    };
    actOdlaczCykl->InsideTransaction = [this](TQelDBAction&) { FobjPrzychodni->OdlaczWizyteOdCyklu(); };

    // --- entitlements and insurance
    actUprawnienia = zwykla("Wykaz uprawnień dodatkowych (za dłuższy okres)", "actUprawnienia",
                            "[FORM]\n!EDIT\nJESTWIZYTA", [this] {
                                // The time is cut from the visit's date and the whole day number
                                // is passed twice, as both day arguments, so the window starts
                                // from a range of that single day.
                                const int dzien = static_cast<int>(
                                    DateOf(FieldDateIfPresent(FdmRuchPrzychodni->RuchPrzychodni, "PRZ_DATA")));
                                FormRef<TqelForm> okno;
                                FormOptions o;
                                o.modal = true;
                                o.masterForm = this;
                                o.releaseAfterClose = true;
                                o.paramObject = FobjPrzychodni;
                                o.args = {Arg(GetFormState("CANEDIT")), Arg(dzien), Arg(dzien)};
                                ExecuteFormByName("TfrmUprawnieniaDodatkowe", okno, o, "Wykaz uprawnień pacjenta");
                            });
    actPodlaczEWUS = zwykla("Podłącz do wizyty e-WUŚ / oświadczenie", "actPodlaczEWUS",
                            "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\nBRAKUBEZPIECZENIA\nCANEDIT\n!ANULOWANA\n[USER]\nEDIT",
                            [this] {
                                // A false result means there was nothing to attach to the visit,
                                // and the user is told so.
                                if (!FobjPrzychodni->UbezpieczenieZEWUS())
                                    InfoMessage("Brak danych e-WUŚ / oświadczenia");
                            });
    actPoprzednieUbezpieczenie = zwykla("Ubezpieczenie z poprzedniej wizyty", "actPoprzednieUbezpieczenie",
                                        kStanyUbezpieczenia,
                                        [this] { FdmRuchPrzychodni->PobierzPoprzednieUbezpieczenie(); });
    actPobranieWynikow = zwykla("Pobranie wyników badań laboratoryjnych", "qelWynikiLabDoKarty", kStanyUbezpieczenia,
                                [this] {
                                    // The observations page is brought forward before the dialog
                                    // opens, so the user is already on it when the results are
                                    // appended.
                                    pcStrony->setCurrentWidget(tsObserwacje);
                                    FormRef<TqelForm> okno;
                                    FormOptions o;
                                    o.masterForm = this;
                                    o.paramObject = FobjPrzychodni;
                                    std::string tekst;
                                    // The callback writes into the local variable tekst by
                                    // reference, so it has to run before this function returns;
                                    // the text is read right after the call. The dialog hands its
                                    // text over in the dynamic property WynikTekstu.
                                    o.onDialogResult = [&tekst](QDialog& d) {
                                        tekst = d.property("WynikTekstu").toString().toStdString();
                                    };
                                    if (ExecuteFormByName("TdlgWynikiLabDoKarty", okno, o,
                                                          "Pobranie wyników badań laboratoryjnych") &&
                                        !tekst.empty())
                                        DopiszDoOpisu(tekst, "WynikiBadan");
                                });

    // --- consultation scopes
    actZakresNowy = zwykla("Nowy", "actZPNowy", "[FORM]\n!EDITZAKRES\n[USER]\nEDIT", [this] {
        pcStrony->setCurrentWidget(tsZakresyPorad);
        FdmRuchPrzychodni->ZakresyPoradAppend();
    });
    actZakresZapisz = bazodanowa("&Zapisz", "actZPZapisz", "[FORM]\nEDITZAKRES\n[USER]\nEDIT");
    actZakresZapisz->InsideTransaction = [this](TQelDBAction&) { FdmRuchPrzychodni->ZakresyPoradZapisz(); };
    actZakresAnuluj = zwykla("&Anuluj", "actZPAnuluj", "[FORM]\nEDITZAKRES\n[USER]\nEDIT",
                             [this] { FdmRuchPrzychodni->ZakresyPoradAnuluj(); });
    actZakresUsun = bazodanowa("Usuń", "actZPUsun", "[FORM]\n!EDITZAKRES\nJESTZAKRES\n[USER]\nEDIT");
    actZakresUsun->BeforeTransaction = [this](TQelDBAction&) {
        // The page is shown before the question, so the user sees the scope about to be deleted.
        pcStrony->setCurrentWidget(tsZakresyPorad);
        if (!AskYesNo("Czy usunąć zakres porady ?"))
            throw SilentAbort();
    };
    actZakresUsun->InsideTransaction = [this](TQelDBAction&) { FdmRuchPrzychodni->ZakresyPoradUsun(); };

    // The main popup menu: the visit first, then the rest.
    pmGlowne = new QMenu(this);
    pmGlowne->setObjectName("pmGlowne");
    // The menu item takes its name from the action's current one, so "actZapisz" gives
    // "actZapisz_menu"; the action must be named before it is added. The item itself is the
    // context of the connection, so the connection ends when the item is destroyed.
    auto pozycja = [&](TQelCustomAction* a, const char* tytul) {
        QAction* p = AddActionMenuItem(pmGlowne, a, QString::fromUtf8(tytul));
        p->setObjectName(a->objectName() + "_menu");
        // Shown only while the form offers the action, too.
        connect(a, &QAction::changed, p, [this, a, p] { p->setVisible(a->isVisible() && Oferowana(a)); });
    };
    pozycja(actUtworz, "Utwórz wizytę");
    pozycja(actZapisz, "&Zapisz zmiany");
    pozycja(actAnuluj, "Anuluj zmiany");
    pozycja(actUsun, "Usuń wizytę");
    pmGlowne->addSeparator();
    for (TQelCustomAction* a : std::initializer_list<TQelCustomAction*>{
             actPowtornaWizyta, actAnulujWizyte, actPodlaczEWUS, actPoprzednieUbezpieczenie, actPobranieWynikow,
             actUprawnienia, actHistoriaNFZ, actBledyPortalu, actZalaczniki, actKartyPacjenta, actDolaczDoKarty})
        pozycja(a, a->text().toUtf8().constData());
    pmGlowne->addSeparator();
    for (TQelCustomAction* a :
         std::initializer_list<TQelCustomAction*>{actUtworzCykl, actDolaczCykl, actEdytujCykl, actOdlaczCykl})
        pozycja(a, a->text().toUtf8().constData());
    // Qt emits customContextMenuRequested only under this policy. The signal carries a position in
    // the form's own coordinates, while popup wants screen coordinates, hence the mapping.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { pmGlowne->popup(mapToGlobal(p)); });
}

void TfrmDozodor::PowtornaWizytaPrzed()
{
    // Refusing here leaves the current visit untouched, because it is ended only by the callback
    // below. That callback comes before the protocol questions, so they are asked once the current
    // visit has been dealt with.
    if (!AskYesNo("Czy zamknąć bieżąca i utworzyć nową wizytę dnia ?"))
        throw SilentAbort();
    // Ending the current visit asks its own questions: here, before the
    // write transaction, and so do the new visit's protocol questions.
    if (OnNotModalCancel)
        OnNotModalCancel(*this);
    odpowiedzi_ = FobjPrzychodni->PytaniaWizytyDozodoru(FobjPrzychodni->Pacjent(), 0, 0);
}

void TfrmDozodor::CyklLeczenia(int tryb, const char* tytul)
{
    // The cycle dialog belongs to the program that offers it (by name); it
    // saves the visit itself and is freed when it closes.
    DialogOptions o;
    // The mode is 0 for creating a cycle, 1 for joining one and 2 for editing or ending it, as
    // passed by the three cycle actions. The states are recomputed only when the dialog reports
    // success.
    o.masterForm = this;
    o.release = true;
    o.paramObject = FobjPrzychodni;
    o.args = {Arg(tryb), Arg(std::string("C"))};
    if (ExecuteDialogByName("TfrmCyklLeczenia", o, tytul))
        UpdateFormState();
}

void TfrmDozodor::ZalacznikWybrany(std::int64_t AZalacznik)
{
    // The key is passed on unchecked, so 0, meaning no attachment, reaches the session object as
    // well. The states follow because the visit may have changed with it.
    FobjPrzychodni->ZalacznikBadania(AZalacznik);
    UpdateFormState();
}

// Drops the pending edits dataset by dataset, touching only those in edit, and then has the
// session set the patient, stay and visit again from the rows that remain. Nothing is asked here.
void TfrmDozodor::AnulujZmiany()
{
    TobjPrzychodni& o = *FobjPrzychodni;
    TQelClientDataSet& rp = FdmRuchPrzychodni->RuchPrzychodni;
    // Unlike saving, cancelling does not need the memo record to be in edit: the patient row in
    // edit and a memo with fields are enough.
    if (Editing(FdmPacjenci->Pacjenci) && FdmPacjenci->PacjenciMemo.FieldCount() > 0)
        FdmPacjenci->PacjenciAnuluj();
    if (Editing(FdmPobyty->Pobyty))
        FdmPobyty->PobytyAnuluj();
    if (Editing(FdmRuchPrzychodni->RuchPrzychodniMemo))
        FdmRuchPrzychodni->RuchPrzychodniMemo.Cancel();
    if (Editing(rp))
        rp.Cancel();
    if (Editing(FdmBadanie->Historia))
        FdmBadanie->HistoriaAnuluj();
    // The session's history module is checked besides the examination's one above, because the two
    // can be separate objects, each with its own pending edit.
    if (Editing(o.dmHistoria().Historia))
        o.dmHistoria().HistoriaAnuluj();
    // A new visit cancelled leaves no row: its stay goes with it.
    if (!Biezacy(rp)) {
        // Only when the opener asked for it and the session has a current order is that order
        // closed, its procedures before the order itself.
        if (TdmZlecenia* zlecenie = ZamkniecieZleceniaNowejWizyty ? o.dmZlecenieBiezace() : nullptr) {
            zlecenie->Procedury_zlecenia.Close();
            zlecenie->Zlecenia.Close();
        }
        FdmPobyty->PobytyWyczysc();
    }
    // The keys are read after the cancels, so they come from the restored rows. With no current
    // visit row the stay and visit are 0: cancelling a new visit of patient 12 passes 12, 0, 0,
    // which keeps the patient and leaves no visit chosen.
    o.UstawPacjentaPobytWizyte(FieldIntIfPresent(FdmPacjenci->Pacjenci, "KLUCZ"), Biezacy(rp) ? FieldIntIfPresent(rp, "POBYT") : 0,
                               Biezacy(rp) ? FieldIntIfPresent(rp, "WIZYTA") : 0);
    UpdateFormState();
}

// The main window's states follow a visit made or saved here: its visit
// panel ("Świadczenia NFZ") and the order buttons wait for no other click.
void TfrmDozodor::StanyOknaGlownego()
{
    // A main window gets its own states recomputed first, then those of the forms docked in it
    // except this one. A master that is an ordinary form is only asked to update itself. Without a
    // master both casts give null and nothing happens.
    if (auto* okno = qobject_cast<TqelProg*>(FMasterForm.data())) {
        okno->ActionList()->UpdateFormState(true, false);
        // The forms docked beside it (the orders' list among them) read the
        // visit's edit state too.
        if (QTabWidget* strony = okno->DockPageControl())
            for (int i = 0; i < strony->count(); ++i)
                if (auto* forma = qobject_cast<TqelForm*>(strony->widget(i)); forma && forma != this)
                    forma->UpdateFormState();
    } else if (auto* forma = qobject_cast<TqelForm*>(FMasterForm.data()))
        forma->UpdateFormState();
}

} // namespace qel
