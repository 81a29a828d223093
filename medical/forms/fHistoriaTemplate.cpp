/*
 * Edits one procedure record: an empty panel for a subclass's fields, notebook pages for the
 * description, and buttons for attachments and images. The record lives in a TdmHistoria, borrowed
 * from the office session or owned by the form, and UstawHistorie connects the controls to it. A
 * data observer calls UpdateFormState, while ActionListQelTestForm turns the record into the named
 * states that the actions' conditions use and loads the description's form set when it changes.
 * Odlacz undoes the connections before a module is replaced or the form dies.
 */
#include "fHistoriaTemplate.h"

#include "ProceduryDozodoru.h"
#include "StronyMemo.h"

#include "PolaRekordu.h"
#include "QelActions.h"
#include "QelControls.h"
#include "QelErrors.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dHistoria.h"
#include "dSystem.h"
#include "dZaklady.h"
#include "oVovarevared.h"
#include "tXML.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qel {

namespace {

using rekord::JestWiersz;
using rekord::Klepsydra;

} // namespace

// One object for the whole program, made on the first call; the reference lets a caller change the
// settings that later readers see.
UstawieniaProcedur& UstawieniaProcedurStanowiska()
{
    static UstawieniaProcedur ustawienia;
    return ustawienia;
}

// Does nothing without a current row. The attachment form gets GRAFIKA, KLUCZ and the edit flag in
// that order; the DICOM files come fourth, and only when given.
void OtworzZalacznikiHistorii(TdmHistoria& historia, QWidget* master, TQelOpenDataObject* obiekt, bool edycja,
                              const std::string& plikiDICOM)
{
    TQelClientDataSet& h = historia.Historia;
    if (!JestWiersz(h))
        return;
    FormRef<TqelForm> forma;
    FormOptions opcje;
    opcje.modal = true;
    opcje.masterForm = master;
    opcje.releaseAfterClose = true;
    opcje.paramObject = obiekt;
    opcje.args = {Arg(static_cast<int>(FieldIntIfPresent(h, "GRAFIKA"))), Arg(static_cast<int>(FieldIntIfPresent(h, "KLUCZ"))),
                  Arg(edycja)};
    if (!plikiDICOM.empty())
        opcje.args.push_back(Arg(plikiDICOM));
    TdmHistoria* modul = &historia;
    // The result comes back in the property KluczDokumentu; toLongLong gives 0 if it is absent or
    // not a number. The module is held by pointer and must outlive the attachment form.
    opcje.onSetResult = [modul](TqelForm& f) {
        UstawZalacznikiHistorii(*modul, f.property("KluczDokumentu").toLongLong());
    };
    ExecuteFormByName("TfrmZalacznikiRozne", forma, opcje, "Załączniki");
}

void PokazZdjecieHistorii(TdmHistoria& historia, const TQelParamList& definicje, bool altrs)
{
    TQelClientDataSet& h = historia.Historia;
    if (!JestWiersz(h))
        return;
    // The kind is the definition's Typ; a record naming no such definition
    // counts by its section's name.
    const std::string sekcja = TrimmedTextIfPresent(h, "TYPPACS");
    // Case and outer blanks do not matter: a Typ of "pixel " counts as PIXEL, and TYPPACS "agfa"
    // without a definition goes the AGFA way. A kind that fits no branch ends without a message.
    std::string typ = UpperCase(Trim(definicje.ReadAsString(sekcja, "Typ")));
    if (typ.empty())
        typ = UpperCase(sekcja);
    if (typ == "AGFA") {
        PokazZdjecieAgfa(LaczeAgfy(), FieldIntIfPresent(h, "PACJENT"), FieldIntIfPresent(h, "KLUCZ"));
    } else if (typ == "PIXEL") {
        const std::string adres =
            AdresZdjeciaPixel(h.FieldByName("DANE").AsString(), definicje.ReadAsString(sekcja, "Expacs"));
        PokazWPrzegladarce(adres, "", "");
    } else if (typ == "ALTRS" && altrs) {
        // Reached only when the caller passes altrs as true; otherwise an ALTRS record shows
        // nothing. A false result from the opener becomes an error for the user.
        const std::string adres = AdresZdjeciaAltrs(h.FieldByName("DANE").AsString());
        if (!OtworzStroneWPrzegladarce()(adres))
            throw Error("Nieprawidłowy adres zdjęcia");
    }
}

// Builds the window and its actions. The lambdas read FdmHistoria when they run, so the module may
// be set or replaced after construction. In the state strings "!" asks for a state to be off.
TfrmHistoriaTemplate::TfrmHistoriaTemplate(QWidget* parent) : TqelEditForm(parent)
{
    setObjectName("frmHistoriaTemplate");
    setWindowTitle(QStringLiteral("Dane procedury"));

    auto* gora = new QHBoxLayout;
    dane_ = new QWidget(Client());
    dane_->setObjectName("pnlDane");
    gora->addWidget(dane_, 1);
    pnlProcedura = new QWidget(Client());
    pnlProcedura->setObjectName("pnlProcedura");
    auto* boczny = new QVBoxLayout(pnlProcedura);
    btnZalaczniki = new QPushButton(QStringLiteral("Załączniki"), pnlProcedura);
    btnZalaczniki->setObjectName("btnZalaczniki");
    btnPACS = new QPushButton(QStringLiteral("Zdjęcie"), pnlProcedura);
    btnPACS->setObjectName("btnPACS");
    lbTypPACS = new QLabel(QStringLiteral("PACS"), pnlProcedura);
    lbTypPACS->setObjectName("lbTypPACS");
    cbTypPACS = new TQelDBComboBox(pnlProcedura);
    cbTypPACS->setObjectName("cbTypPACS");
    boczny->addWidget(btnZalaczniki);
    boczny->addWidget(btnPACS);
    boczny->addWidget(lbTypPACS);
    boczny->addWidget(cbTypPACS);
    boczny->addStretch(1);
    gora->addWidget(pnlProcedura);
    ClientLayout()->addLayout(gora);
    pcOpis = new QTabWidget(Client());
    pcOpis->setObjectName("pcOpis");
    ClientLayout()->addWidget(pcOpis, 1);

    actZapisz = new TQelDBAction(QStringLiteral("Zapisz"), ActionList());
    actZapisz->SetActionStates("[FORM]\nISDATA\nEDIT\n[USER]\nEDIT");
    actZapisz->InsideTransaction = [this](TQelDBAction&) {
        Klepsydra k;
        FdmHistoria->HistoriaZapisz();
    };
    actZapisz->AfterCommit = [this](TQelDBAction&) {
        // The visit object is told only after the commit, when the change is final, and only if it
        // is also a TobjTestyNFZiPodpisu; for null or another type the cast gives null.
        if (auto* o = dynamic_cast<TobjTestyNFZiPodpisu*>(FobjDaneWizyty))
            o->Powiadom();
        UpdateFormState();
    };
    actZapisz->AfterRollback = [this](TQelDBAction&) { UpdateFormState(); };

    actAnuluj = new TQelAction(QStringLiteral("Anuluj"), ActionList());
    actAnuluj->SetActionStates("[FORM]\nISDATA\nEDIT");
    actAnuluj->OnExecute = [this](TQelAction&) {
        // The question is asked only if the workstation's settings demand it; answering no leaves
        // the edit open.
        if (UstawieniaProcedurStanowiska().PotwierdzAnulowanie && !AskYesNo("Czy anulować zmiany danych ?"))
            return;
        FdmHistoria->HistoriaAnuluj();
        UpdateFormState();
    };

    actUsun = new TQelDBAction(QStringLiteral("Usuń"), ActionList());
    actUsun->SetActionStates("[FORM]\nISDATA\n!EDIT\n[USER]\nNEW");
    actUsun->BeforeTransaction = [](TQelDBAction&) {
        // Throwing here stops the action before its transaction begins, so a refusal deletes
        // nothing.
        if (!AskYesNo("Czy usunąć dane procedury z systemu ?"))
            throw SilentAbort();
    };
    actUsun->InsideTransaction = [this](TQelDBAction&) { FdmHistoria->HistoriaUsun(); };
    actUsun->AfterCommit = [this](TQelDBAction&) {
        TQelClientDataSet& h = FdmHistoria->Historia;
        // Reloads the dataset so that the deleted row is gone from it. A modal form then closes
        // with OK, while any other stays open with new states.
        if (h.Active())
            h.Refresh();
        if (auto* o = dynamic_cast<TobjTestyNFZiPodpisu*>(FobjDaneWizyty))
            o->Powiadom();
        if (IsModalForm())
            SetModalResult(ModalResult::OK);
        else
            UpdateFormState();
    };

    // Not a command but a switch for dane_: with read-only on and the other two effects off, a
    // missing state locks the controls instead of hiding or greying them.
    actCanEdit = new TQelAction(QString(), ActionList());
    actCanEdit->SetActionStates("[FORM]\nISDATA\n[USER]\nEDIT");
    actCanEdit->SetAlterReadOnly(true);
    actCanEdit->SetAlterVisible(false);
    actCanEdit->SetAlterEnabled(false);
    actCanEdit->LinkControl(dane_);

    actZalaczniki = new TQelAction(QStringLiteral("Załączniki"), ActionList());
    // Not available during an edit, because the attachment form's result goes into the same
    // record. Without actCanEdit and the user's EDIT state the attachments are opened with the
    // edit flag false.
    actZalaczniki->SetActionStates("[FORM]\nISDATA\n!EDIT");
    actZalaczniki->OnExecute = [this](TQelAction&) {
        OtworzZalacznikiHistorii(*FdmHistoria, this, FobjDaneWizyty, actCanEdit->isEnabled() &&
                                                                          GetUserState("EDIT"));
        UpdateFormState();
    };
    actZalaczniki->LinkControl(btnZalaczniki);
    connect(btnZalaczniki, &QPushButton::clicked, actZalaczniki, &QAction::trigger);

    actPACS = new TQelAction(QStringLiteral("Zdjęcie"), ActionList());
    actPACS->SetActionStates("[FORM]\nISDATA\n!EDIT\nPACSSADANE\nPACSOBSLUGIWANE");
    actPACS->OnExecute = [this](TQelAction&) { PokazZdjecieHistorii(*FdmHistoria, definicjePACS_, true); };
    actPACS->LinkControl(btnPACS);
    connect(btnPACS, &QPushButton::clicked, actPACS, &QAction::trigger);

    actInitProcedura = new TQelAction(QStringLiteral("Inicjowanie danych procedury na zakładce"), ActionList());
    actInitProcedura->SetActionStates("[FORM]\nISDATA\n[USER]\nEDIT");
    actInitProcedura->OnExecute = [this](TQelAction&) {
        TQelClientDataSet& h = FdmHistoria->Historia;
        // A record at rest is put into edit first, so the initial values have an edit to go into;
        // one already being edited or added keeps its state.
        if (h.State() == TDataSetState::dsBrowse)
            h.Edit();
        memoEdit_.Inicjowanie();
        UpdateFormState();
    };

    // Closing saves a pending edit first.
    actKoniec->SetActionStates("");
    actKoniec->OnExecute = [this](TQelAction&) {
        // A save that does not succeed returns false and keeps the form open.
        if (GetFormState("EDIT") && !actZapisz->Execute())
            return;
        CloseButton()->setFocus();
        if (IsModalForm())
            SetModalResult(ModalResult::OK);
        else
            close();
    };

    strony_ = std::make_unique<TStronyMemo>(pcOpis);
    akcjaMemo_ = std::make_unique<TMemoAkcjaQt>(actCanEdit);
    pmOpis_ = new TMemoPopupMenu(this);
    // The list's type is spelled out because the actions belong to different classes, and the
    // compiler could not deduce a common one.
    for (QAction* a : std::initializer_list<QAction*>{actInitProcedura, actZapisz, actAnuluj, actUsun, actZalaczniki,
                                                      actPACS, actDokowanie, actOdlaczenie})
        pmOpis_->addAction(a);
    memoEdit_.SetQeAction(akcjaMemo_.get());
    memoEdit_.SetPageControl(strony_.get());
    memoEdit_.SetPopupMenu(pmOpis_);
    memoEdit_.SetQelMemoRecordDataSet(&HistoriaMemoDataSet);
    memoEdit_.OnOdczytZestawu = [this](TQelMemoEditObject& edytor) {
        if (auto* p = dynamic_cast<TobjPrzychodni*>(FobjDaneWizyty))
            p->OdczytZestawu(edytor);
    };
    HistoriaMemoDataSet.Name = "HistoriaMemoDataSet";
    UlozPrzyciski();
}

TfrmHistoriaTemplate::~TfrmHistoriaTemplate() { Odlacz(); }

void TfrmHistoriaTemplate::Odlacz()
{
    memoEdit_.SetZestaw("");
    memoEdit_.SetDataSource(nullptr);
    memoEdit_.SetQeAction(nullptr);
    cbTypPACS->SetDataSource(nullptr, {});
    HistoriaMemoDataSet.SetDataSource(nullptr);
    // The callback holds this form, so it must come off while the module is alive, above all when
    // a borrowed module outlives the form.
    if (FdmHistoria && obserwator_)
        FdmHistoria->Historia.RemoveDataObserver(obserwator_);
    obserwator_ = 0;
    // Only an owned module is deleted. The resets that follow keep a later call, such as the
    // destructor's, from releasing it twice.
    if (FWlasnyModul)
        delete FdmHistoria;
    FdmHistoria = nullptr;
    FWlasnyModul = false;
}

// Takes a module; wlasny says whether the form will delete it. Passing the module already held
// changes only the ownership, since going through Odlacz could delete the very object being set.
// Null leaves the form without data.
void TfrmHistoriaTemplate::UstawHistorie(TdmHistoria* historia, bool wlasny)
{
    if (historia == FdmHistoria) {
        FWlasnyModul = wlasny;
        return;
    }
    Odlacz();
    FdmHistoria = historia;
    FWlasnyModul = wlasny;
    if (!FdmHistoria)
        return;
    TQelClientDataSet& h = FdmHistoria->Historia;
    HistoriaMemoDataSet.SetDataSource(&h);
    HistoriaMemoDataSet.SetDataField("DANE");
    memoEdit_.SetDataSource(&h);
    memoEdit_.SetDataField("ZESTAW");
    cbTypPACS->SetDataSource(&h, "TYPPACS");
    // Odlacz needs this number to take the observer off; 0 stands for none.
    obserwator_ = h.AddDataObserver([this] { UpdateFormState(); });
}

void TfrmHistoriaTemplate::SetDrukowanie(bool value)
{
    FDrukowanie = value;
    UlozPrzyciski();
}

void TfrmHistoriaTemplate::UlozPrzyciski()
{
    // A print button of the subclass takes the top of the panel; a hidden
    // button leaves no gap (the layout skips it).
    auto* l = qobject_cast<QVBoxLayout*>(pnlProcedura->layout());
    l->setContentsMargins(0, FDrukowanie ? 30 : 0, 0, 0);
}

void TfrmHistoriaTemplate::Install()
{
    TqelEditForm::Install();
    FobjDaneWizyty = dynamic_cast<TobjDaneWizyty*>(ParamObject());
    // A module set before Install is kept. With neither a session nor a system module FdmHistoria
    // stays null, which the state test, CheckClose and ZestawZmieniony allow for.
    if (!FdmHistoria) {
        // The office session's record is the one edited; any other opener
        // gets a module of the form's own.
        if (auto* p = dynamic_cast<TobjPrzychodni*>(ParamObject()))
            UstawHistorie(&p->dmHistoria(), false);
        else if (TdmSystem* s = dmSystem())
            UstawHistorie(new TdmHistoria(*s), true);
    }
    if (pierwsza_) {
        pierwsza_ = false;
        std::string ustawienia;
        if (auto* p = dynamic_cast<TobjDaneWizyty*>(FobjDaneWizyty))
            if (JestWiersz(p->zaklady().Zaklady))
                ustawienia = p->zaklady().Zaklady.FieldByName("DANE").AsString();
        // Read on the first Install only, from PlikPACS and the DANE of the current Zaklady row,
        // if there is one. An empty dictionary hides the label, the list and the image button
        // together.
        definicjePACS_.SetParamText(DefinicjePACS(UstawieniaProcedurStanowiska().PlikPACS, ustawienia));
        const std::vector<std::string> slownik = SlownikPACS(definicjePACS_);
        cbTypPACS->SetLocalDictionary(slownik);
        const bool saDefinicje = !slownik.empty();
        lbTypPACS->setVisible(saDefinicje);
        cbTypPACS->setVisible(saDefinicje);
        btnPACS->setVisible(saDefinicje);
        btnZalaczniki->setVisible(PolaczonaBazaDokumentow);
        if (!IsModalForm())
            setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
    }
    UpdateFormState();
}

void TfrmHistoriaTemplate::CheckClose()
{
    TqelEditForm::CheckClose();
    // Throwing refuses the close. actKoniec saves beforehand and so normally passes; closing in
    // another way during an edit stops here.
    if (FdmHistoria && Editing(FdmHistoria->Historia))
        throw Error("Najpierw proszę zakończyć lub anulować edycję");
}

void TfrmHistoriaTemplate::SaveFormMemory()
{
    TqelEditForm::SaveFormMemory();
    // Only the form's own module is emptied; a borrowed one still holds the session's record.
    if (FWlasnyModul && FdmHistoria)
        FdmHistoria->HistoriaWyczysc();
}

void TfrmHistoriaTemplate::ZestawZmieniony()
{
    if (!FdmHistoria)
        return;
    const std::string zestaw = TrimmedTextIfPresent(FdmHistoria->Historia, "ZESTAW");
    // This runs at every state test, so the set is loaded only when its name differs from the last
    // one loaded; otherwise each data change would repeat the load.
    if (zestaw != zestaw_) {
        zestaw_ = zestaw;
        memoEdit_.SetZestaw(zestaw);
    }
}

void TfrmHistoriaTemplate::ActionListQelTestForm()
{
    TqelEditForm::ActionListQelTestForm();
    TQelClientDataSet* h = FdmHistoria ? &FdmHistoria->Historia : nullptr;
    const bool wiersz = h && JestWiersz(*h);
    SetFormState("ISDATA", wiersz);
    SetFormState("EDIT", h && Editing(*h));
    // Without a row the states take the defaults of StanyPACS, so nothing remains from an earlier
    // record. Testing wiersz first also keeps a null h from being read.
    const StanyPACS p = wiersz ? WyliczStanyPACS(TrimmedTextIfPresent(*h, "TYPPACS"), TrimmedTextIfPresent(*h, "ETAPPACS"), definicjePACS_)
                               : StanyPACS{};
    SetFormState("PACSOBSLUGIWANE", p.Obslugiwane);
    SetFormState("PACSNOWE", p.Nowe);
    SetFormState("PACSROBOCZO", p.Robocze);
    SetFormState("PACSSADANE", p.Sadane);
    SetFormState("PACSZATWIERDZONE", p.Zatwierdzone);
    ZestawZmieniony();
}

} // namespace qel
