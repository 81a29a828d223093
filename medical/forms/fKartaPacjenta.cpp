/*
 * Shows a patient's cards in a grid above tab pages with the card's planned and done actions, its
 * structured data and its notes. The constructor builds the controls and actions; the first
 * Install binds them to the data sets of dmPacjenci and hooks their scroll events and observers.
 * From then on OtworzKarty re-reads the cards, ZmianaKarty makes the pages and the action rows
 * follow the current card, and OpisyDzialania refreshes the unit and procedure boxes.
 * ActionListQelTestForm turns the state of the data into the state words that the action
 * conditions test, so code that changes data ends with UpdateFormState. Typ ("R", "B" or other)
 * chooses rights, form set and printout.
 */
#include "fKartaPacjenta.h"

#include "KartaPacjentaRezerwacja.h"
#include "KartyPacjenta.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelNiedostepne.h"
#include "QelOpenData.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "StronyMemo.h"
#include "dGrafiki.h"
#include "dKartaPacjenta.h"
#include "dLaboratorium.h"
#include "dPacjenci.h"
#include "dSystem.h"
#include "dZlecenia.h"
#include "oVovarevared.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qel {

// Builds what needs no data. The binding to data sets waits for Install, and the handlers fetch
// dmPacjenci() when they run, not here.
TfrmKartaPacjenta::TfrmKartaPacjenta(QWidget* parent) : TfrmKartaPacjentaTemplate(parent)
{
    setObjectName("frmKartaPacjenta");
    setWindowTitle(QStringLiteral("Karty pacjenta"));
    auto& p = ActionList()->Params();
    // The rights parameters of the general case; SetUserRights adjusts its request for the
    // variants "R" and "B".
    p.WriteAsString("USERRIGHTS", "ZAKLADKA", "DOZODORY");
    p.WriteAsString("USERRIGHTS", "PRAWO", "KARTAPAC");
    p.WriteAsString("USERRIGHTS", "RODZAJ", "F");
    p.WriteAsString("USERRIGHTS", "TYPDOTYCZY", "P");

    auto* body = new QWidget(this);
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    Tresc()->addWidget(body, 1);

    // The cards and the current card's box.
    auto* gora = new QWidget(body);
    auto* goraRow = new QHBoxLayout(gora);
    goraRow->setContentsMargins(0, 0, 0, 0);
    grdKarty = new TQelDBGrid(gora);
    grdKarty->setObjectName("grdKarty");
    goraRow->addWidget(grdKarty, 2);
    auto* kartaBox = new QGroupBox(QStringLiteral("Karta"), gora);
    kartaBox->setObjectName("gbKarta");
    auto* kartaForm = new QFormLayout(kartaBox);
    cbRodzaj = new TQelDBComboBox(kartaBox);
    cbRodzaj->setObjectName("cbRodzaj");
    edDataOd = new TQelDBDate(kartaBox);
    edDataOd->setObjectName("edDataOd");
    edDataDo = new TQelDBDate(kartaBox);
    edDataDo->setObjectName("edDataDo");
    mmUwagiDefinicji = new TQelDBMemo(kartaBox);
    mmUwagiDefinicji->setObjectName("mmUwagiDefinicji");
    mmUwagiDefinicji->setReadOnly(true);
    mmUwagiDefinicji->setMaximumHeight(60);
    SetControlLockable(mmUwagiDefinicji, false);
    kartaForm->addRow(QStringLiteral("Rodzaj"), cbRodzaj);
    kartaForm->addRow(QStringLiteral("Początek"), edDataOd);
    kartaForm->addRow(QStringLiteral("Koniec"), edDataDo);
    kartaForm->addRow(mmUwagiDefinicji);
    goraRow->addWidget(kartaBox, 1);
    auto* kartaPrzyciski = new QVBoxLayout();
    goraRow->addLayout(kartaPrzyciski);
    col->addWidget(gora);

    // The card's pages: the actions, the structured data, the notes last.
    pcStrony = new QTabWidget(body);
    pcStrony->setObjectName("pcStrony");
    col->addWidget(pcStrony, 1);
    tsDzialania = new QWidget(pcStrony);
    tsDzialania->setObjectName("tsDzialania");
    auto* dzRow = new QHBoxLayout(tsDzialania);
    grdDzialania = new TQelDBGrid(tsDzialania);
    grdDzialania->setObjectName("grdDzialania");
    dzRow->addWidget(grdDzialania, 3);
    auto* dzBox = new QWidget(tsDzialania);
    auto* dzCol = new QVBoxLayout(dzBox);
    dzCol->setContentsMargins(0, 0, 0, 0);
    auto* dzForm = new QFormLayout();
    edData = new TQelDBDate(dzBox);
    edData->setObjectName("edData");
    edNazwa = new TQelDBEdit(dzBox);
    edNazwa->setObjectName("edNazwa");
    cbTyp = new TQelDBComboBox(dzBox);
    cbTyp->setObjectName("cbTyp");
    // The codes before "=" are the values of TYP. "DL" matters beyond the caption: it hides the
    // unit in OpisyDzialania and makes WybierzProcedure pick laboratory tests instead of a
    // procedure key.
    cbTyp->SetLocalDictionary({"DB=Badanie lekarskie", "DG=Badanie diagnostyczne", "DL=Badanie laboratoryjne",
                               "DA=Zabieg"});
    cbTyp->SetInit("DB");
    edDozodor = new TQelButtonedEdit(dzBox);
    edDozodor->setObjectName("edDozodor");
    edProcedura = new TQelButtonedEdit(dzBox);
    edProcedura->setObjectName("edProcedura");
    mmUwagi = new TQelDBMemo(dzBox);
    mmUwagi->setObjectName("mmUwagi");
    dzForm->addRow(QStringLiteral("Data"), edData);
    dzForm->addRow(QStringLiteral("Nazwa"), edNazwa);
    dzForm->addRow(QStringLiteral("rodzaj"), cbTyp);
    dzForm->addRow(QStringLiteral("Dozodor"), edDozodor);
    dzForm->addRow(QStringLiteral("Procedura"), edProcedura);
    dzForm->addRow(QStringLiteral("Uwagi"), mmUwagi);
    dzCol->addLayout(dzForm);
    auto* rezerwacjaRow = new QHBoxLayout();
    dzCol->addLayout(rezerwacjaRow);
    auto* dzPrzyciski = new QHBoxLayout();
    dzCol->addLayout(dzPrzyciski);
    dzRow->addWidget(dzBox, 2);
    pcStrony->addTab(tsDzialania, QStringLiteral("Planowane i wykonane działania"));
    mmUwagiKarty = new TQelDBMemo(pcStrony);
    mmUwagiKarty->setObjectName("mmUwagiKarty");
    pcStrony->addTab(mmUwagiKarty, QStringLiteral("Uwagi"));

    // Ties a button to its action both ways: LinkControl attaches it to the action and a click
    // triggers the action. An empty `text` takes the caption of the action, so the button must be
    // made after the action.
    auto button = [&](TQelCustomAction* action, const char* name, QBoxLayout* where, const QString& text = {}) {
        auto* b = new QPushButton(text.isEmpty() ? action->text() : text, this);
        b->setObjectName(name);
        action->LinkControl(b);
        connect(b, &QPushButton::clicked, action, &QAction::trigger);
        where->addWidget(b);
        return b;
    };
    // `states` holds one condition per line, "!" negating it; [FORM] words describe the form and
    // [USER] words the user's rights. For example "!EDIT", "!DRUKOWANIE" and the user's "NEW" ask
    // for no edit in progress, no open printout and the right to create.
    auto zwykla = [this](const char* caption, const char* name, const char* states) {
        auto* a = new TQelAction(QString::fromUtf8(caption), ActionList());
        a->setObjectName(name);
        a->SetActionStates(states);
        return a;
    };
    // An action that runs in a database transaction. The handlers below put checks and questions
    // in BeforeTransaction, where SilentAbort ends the action before anything is written, and only
    // the writing in InsideTransaction.
    auto bazodanowa = [this](const char* caption, const char* name, const char* states) {
        auto* a = new TQelDBAction(QString::fromUtf8(caption), ActionList());
        a->setObjectName(name);
        a->SetActionStates(states);
        return a;
    };
    // Shared ending of the transactions. OtworzKarty leaves the data alone while a row is still
    // being edited, so a handler that has to drop an edit must cancel it before calling this.
    auto odswiez = [this](TQelDBAction&) {
        OtworzKarty();
        UpdateFormState();
    };

    // --- the card
    actKUtworz = zwykla("Utwórz", "actKUtworz", "[FORM]\n!EDIT\n!DRUKOWANIE\n[USER]\nNEW");
    actKUtworz->setToolTip(QStringLiteral("Utwórz nową kartę"));
    actKUtworz->OnExecute = [this](TQelAction&) {
        TdmPacjenci& m = *dmPacjenci();
        m.KartaPacjentaAppend(Pacjent, "D");
        // When only one kind of card exists, the new card gets it at once. Entries look like
        // "key=name": "12=Karta" is cut at "=" to "12" and stored as 12, and a text that is no
        // number gives 0.
        const auto rodzaje = FdmKarta->RodzajeKart(Typ == "R");
        if (rodzaje.size() == 1)
            m.KartaPacjenta.FieldByName("DEFINICJA").SetAsInteger(StrToIntDef(rodzaje[0].substr(0, rodzaje[0].find('=')), 0));
        // A card in insert state passes the same-card test of ZmianaKarty, so the previous card's
        // action rows are closed and do not show under the new one.
        ZmianaKarty();
        UpdateFormState();
    };
    actKZapisz = bazodanowa("&Zapisz", "actKZapisz", "[FORM]\nEDYCJAKARTY\n[USER]\nEDIT");
    actKZapisz->InsideTransaction = [this](TQelDBAction&) {
        TdmPacjenci& m = *dmPacjenci();
        // Read before saving, because the row is no longer in insert state afterwards. Only a new
        // card gets the actions of its definition, and in the same transaction, so the card and
        // its actions are stored or dropped together.
        const bool nowa = m.KartaPacjenta.State() == TDataSetState::dsInsert;
        m.KartaPacjentaZapisz();
        if (nowa)
            m.SkladnikiKartyPacUtworz(FieldIntIfPresent(m.KartaPacjenta, "KLUCZ"), FieldIntIfPresent(m.KartaPacjenta, "DEFINICJA"));
    };
    actKZapisz->AfterCommit = odswiez;
    actKAnuluj = zwykla("&Anuluj", "actKAnuluj", "[FORM]\nEDYCJAKARTY");
    actKAnuluj->OnExecute = [this](TQelAction&) {
        dmPacjenci()->KartaPacjentaAnuluj();
        // -1 matches no card key, so ZmianaKarty rebuilds the pages and actions even when the
        // cancel returns to the card that was shown before.
        karta_ = -1;
        ZmianaKarty();
        UpdateFormState();
    };
    actKUsun = bazodanowa("Usuń", "actKUsun", "[FORM]\n!EDIT\nJESTKARTA\n!DRUKOWANIE\n[USER]\nNEW");
    actKUsun->setToolTip(QStringLiteral("Usuń kartę pacjenta"));
    // The check comes before the question, so the user is not asked about a card whose deletion
    // the check has refused by an exception.
    actKUsun->BeforeTransaction = [this](TQelDBAction&) {
        FdmKarta->SprawdzUsuniecieKarty(FieldIntIfPresent(dmPacjenci()->KartaPacjenta, "KLUCZ"));
        if (!AskYesNo("Czy usunąć kartę pacjenta ?"))
            throw SilentAbort();
    };
    actKUsun->InsideTransaction = [this](TQelDBAction&) { dmPacjenci()->KartaPacjentaUsun(); };
    actKUsun->AfterCommit = odswiez;
    actKUsun->AfterRollback = odswiez;
    actWykonanie = zwykla("Wykonanie", "actWykonanie",
                          "[FORM]\nJESTKARTA\nJESTSKLADNIK\n!EDIT\n!DRUKOWANIE\n[USER]\nHISTORIACHOROBY");
    actWykonanie->setToolTip(QStringLiteral("Historia wykonanych działań"));
    actWykonanie->OnExecute = [this](TQelAction&) {
        // One history window at a time; a second trigger does nothing while the first exists.
        if (FHistoriaPacjenta)
            return;
        TQelClientDataSet& k = dmPacjenci()->KartaPacjenta;
        FormOptions o;
        o.modal = true;
        o.masterForm = this;
        o.releaseAfterClose = true;
        o.paramObject = objDaneWizyty;
        o.unitKey = objDaneWizyty ? static_cast<int>(objDaneWizyty->Zaklad()) : 0;
        o.args = {Arg(static_cast<int>(FieldIntIfPresent(k, "KLUCZ"))), Arg(FieldTextIfPresent(k, "OpisKarty"))};
        ExecuteFormByName("TfrmHistoriaPacjenta", FHistoriaPacjenta, o, "Historia wykonanych działań");
    };
    actDrukuj = zwykla("&Drukuj", "actDrukuj", "[FORM]\nJESTKARTA\n!EDIT\n!DRUKOWANIE");
    actDrukuj->setToolTip(QStringLiteral("&Drukuj kartę pacjenta"));
    actDrukuj->OnExecute = [this](TQelAction&) {
        // The printout is a floating window, so this form stays in use beside it; the test keeps a
        // second one from being opened over the first.
        if (FprnKartaPacjenta && FprnKartaPacjenta->isVisible())
            return;
        TQelClientDataSet& k = dmPacjenci()->KartaPacjenta;
        FormOptions o;
        o.floating = true;
        o.masterForm = this;
        o.releaseAfterClose = true;
        // Carries the patient module and the session object, which the first Install puts in under
        // the names "dmPacjenci" and "Sesja".
        o.paramObject = &drukParam_;
        o.unitKey = objDaneWizyty ? static_cast<int>(objDaneWizyty->Zaklad()) : 0;
        o.args = {Arg(std::string(Typ == "R" ? "DZN" : "KPC")), Arg(static_cast<int>(FieldIntIfPresent(k, "DEFINICJA"))),
                  Arg(Trim(FieldTextIfPresent(k, "Nazwa")))};
        ExecuteFormByName("TprnKartaPacjenta", FprnKartaPacjenta, o, "Karta pacjenta");
        // The card is locked while its printout is open.
        if (FprnKartaPacjenta)
            connect(FprnKartaPacjenta.data(), &QObject::destroyed, this, [this] { UpdateFormState(); });
        // Lets DRUKOWANIE take effect at once. The `destroyed` handler above evaluates the states
        // again when the printout goes, which unlocks the card.
        UpdateFormState();
    };

    // --- the actions
    actSNowy = zwykla("Nowy", "actSNowy", "[FORM]\nJESTKARTA\n!EDIT\n!DRUKOWANIE\n[USER]\nEDIT");
    actSNowy->setToolTip(QStringLiteral("Nowe działanie"));
    actSNowy->OnExecute = [this](TQelAction&) {
        dmPacjenci()->SkladnikiKartyPacAppend();
        OpisyDzialania();
        UpdateFormState();
    };
    actSZapisz = bazodanowa("&Zapisz", "actSZapisz", "[FORM]\nJESTKARTA\nJESTSKLADNIK\nEDYCJASKLADNIKA\n[USER]\nEDIT");
    actSZapisz->InsideTransaction = [this](TQelDBAction&) { dmPacjenci()->SkladnikiKartyPacZapisz(); };
    actSZapisz->AfterCommit = odswiez;
    actSAnuluj = zwykla("&Anuluj", "actSAnuluj", "[FORM]\nJESTKARTA\nJESTSKLADNIK\nEDYCJASKLADNIKA");
    actSAnuluj->OnExecute = [this](TQelAction&) {
        dmPacjenci()->SkladnikiKartyPacAnuluj();
        OpisyDzialania();
        UpdateFormState();
    };
    actSUsun = bazodanowa("Usuń", "actSUsun", "[FORM]\nJESTKARTA\nJESTSKLADNIK\n!EDIT\n!DRUKOWANIE\n[USER]\nEDIT");
    actSUsun->setToolTip(QStringLiteral("Usuń działanie"));
    // Each group of lines is a separate question, depending on the order and the execution linked
    // to the action. The first "no" stops the deletion; with no groups the row is deleted without
    // asking.
    actSUsun->BeforeTransaction = [this](TQelDBAction&) {
        TQelClientDataSet& s = dmPacjenci()->SkladnikiKartyPac;
        for (const auto& linie : PytaniaUsunieciaDzialania(FieldIntIfPresent(s, "ZLECENIE"), FieldIntIfPresent(s, "WYKONANIE")))
            if (!AskYesNoLines(linie))
                throw SilentAbort();
    };
    actSUsun->InsideTransaction = [this](TQelDBAction&) { dmPacjenci()->SkladnikiKartyPacUsun(); };
    actSUsun->AfterCommit = odswiez;
    actSUsun->AfterRollback = odswiez;

    // --- booking
    const char* bezZlecenia =
        "[FORM]\nJESTKARTA\nJESTSKLADNIK\n!EDIT\n!ZLECENIE\n!WYKONANE\n!DRUKOWANIE\n[USER]\nEDIT";
    // Differs from the condition above only in ZLECENIE, so booking and the actions on an existing
    // booking are never available together. An executed action (WYKONANE) allows neither.
    const char* zeZleceniem =
        "[FORM]\nJESTKARTA\nJESTSKLADNIK\n!EDIT\nZLECENIE\n!WYKONANE\n!DRUKOWANIE\n[USER]\nEDIT";
    actZlecenie = bazodanowa("Rezerwuj termin", "actZlecenie", bezZlecenia);
    // The sources are handed over at each run, not once in Install, so a change to Dyzury, Okna or
    // Zegar counts from the next booking. Without Dyzury the duties come from the schedules of the
    // visit. Przygotuj returning false ends the action before the transaction starts.
    actZlecenie->BeforeTransaction = [this](TQelDBAction&) {
        rezerwacja_->Dyzury = Dyzury ? Dyzury : dyzuryGrafikow_.get();
        rezerwacja_->Okna = Okna;
        rezerwacja_->Zegar = Zegar;
        rezerwacja_->Laboratorium = FLaboratorium;
        rezerwacja_->Wariant = Typ;
        if (!rezerwacja_->Przygotuj())
            throw SilentAbort();
    };
    actZlecenie->InsideTransaction = [this](TQelDBAction&) { rezerwacja_->Zapisz(); };
    actZlecenie->AfterCommit = odswiez;
    // The order matters: the booking is dropped, the row's edit cancelled and its pending changes
    // discarded, and only then are the cards re-read. With the row still in edit OtworzKarty would
    // return at once and the failed booking's values would stay on screen.
    actZlecenie->AfterRollback = [this, odswiez](TQelDBAction& a) {
        rezerwacja_->Porzuc();
        dmPacjenci()->SkladnikiKartyPacAnuluj();
        dmPacjenci()->SkladnikiKartyPac.CancelUpdates();
        odswiez(a);
    };
    actDaneZlecenia = zwykla("Dane rezerwacji", "actDaneZlecenia", zeZleceniem);
    actDaneZlecenia->OnExecute = [this](TQelAction&) {
        rezerwacja_->Okna = Okna;
        rezerwacja_->PokazZlecenie();
        // The order's window may have changed what the action row shows, so the cards are read
        // again although this form wrote nothing itself.
        OtworzKarty();
        UpdateFormState();
    };
    actWycofajZlecenie = bazodanowa("Wycofaj rezerwację", "actWycofajZlecenie", zeZleceniem);
    actWycofajZlecenie->BeforeTransaction = [](TQelDBAction&) {
        if (!AskYesNoLines({"Czy usunąć rezerwację z opisu działania ?", "", "UWAGA", "",
                            "Zlecenie nie zostanie usunięte z systemu",
                            "i trzeba je ewentualnie usunąć/wycofać oddzielnie"}))
            throw SilentAbort();
    };
    actWycofajZlecenie->InsideTransaction = [this](TQelDBAction&) { rezerwacja_->Wycofaj(); };
    actWycofajZlecenie->AfterCommit = odswiez;
    // As after a failed booking, the edit and the pending changes must go before the refresh can
    // re-read the rows.
    actWycofajZlecenie->AfterRollback = [this, odswiez](TQelDBAction& a) {
        dmPacjenci()->SkladnikiKartyPacAnuluj();
        dmPacjenci()->SkladnikiKartyPac.CancelUpdates();
        odswiez(a);
    };

    // --- what may be edited
    actKartaEditable = zwykla("", "actKartaEditable", "[FORM]\nJESTKARTA\n!EDYCJASKLADNIKA\n!DRUKOWANIE\n[USER]\nEDIT");
    actKartaEditable->SetAlterReadOnly(true);
    for (QWidget* w : std::initializer_list<QWidget*>{edDataOd, edDataDo, mmUwagiKarty})
        actKartaEditable->LinkControl(w);
    // The kind is open only on a new card, because saving that card creates its actions from the
    // chosen definition.
    actRodzajEditable = zwykla("", "actRodzajEditable", "[FORM]\nJESTKARTA\nNOWAKARTA\n!EDYCJASKLADNIKA\n[USER]\nNEW");
    actRodzajEditable->LinkControl(cbRodzaj);
    // Both grids are off during any edit, so the user cannot move to another row and leave the one
    // being edited.
    actGridEnabled = zwykla("", "actGridEnabled", "[FORM]\n!EDIT\n!DRUKOWANIE");
    actGridEnabled->LinkControl(grdKarty);
    actGridEnabled->LinkControl(grdDzialania);
    // The date is fixed once the action has an order or an execution. The name and notes below
    // have no such condition and stay editable.
    actSkladnikCanEdit = zwykla(
        "", "actSkladnikCanEdit",
        "[FORM]\nJESTKARTA\nJESTSKLADNIK\n!EDYCJAKARTY\n!ZLECENIE\n!WYKONANE\n!DRUKOWANIE\n[USER]\nEDIT");
    actSkladnikCanEdit->SetAlterReadOnly(true);
    actSkladnikCanEdit->LinkControl(edData);
    // The type can be chosen only on a new row, as it decides whether the action holds a procedure
    // key or laboratory tests and which units may be picked.
    actTypSkladnikaCanEdit = zwykla("", "actTypSkladnikaCanEdit",
                                    "[FORM]\nJESTKARTA\nJESTSKLADNIK\nNOWYSKLADNIK\n!EDYCJAKARTY\n[USER]\nEDIT");
    actTypSkladnikaCanEdit->LinkControl(cbTyp);
    actNazwaUwagiEditable = zwykla("", "actNazwaUwagiEditable",
                                   "[FORM]\nJESTKARTA\nJESTSKLADNIK\n!EDYCJAKARTY\n!DRUKOWANIE\n[USER]\nEDIT");
    actNazwaUwagiEditable->SetAlterReadOnly(true);
    actNazwaUwagiEditable->LinkControl(edNazwa);
    actNazwaUwagiEditable->LinkControl(mmUwagi);

    // The text in these two boxes is only a description set by OpisyDzialania. The values change
    // through the buttons, which ActionListQelTestForm shows or hides.
    edDozodor->setReadOnly(true);
    edProcedura->setReadOnly(true);
    edDozodor->OnLeftButtonClick = [this](TQelButtonedEdit&) { WybierzDozodor(); };
    edDozodor->OnRightButtonClick = [this](TQelButtonedEdit&) {
        TQelClientDataSet& s = dmPacjenci()->SkladnikiKartyPac;
        // The row may already be in edit or insert; Edit is called only when it is not. Clearing
        // the unit therefore starts an edit that the user still has to save or cancel.
        if (!Editing(s))
            s.Edit();
        s.FieldByName("DOZODOR").Clear();
        OpisyDzialania();
        UpdateFormState();
    };
    edProcedura->OnLeftButtonClick = [this](TQelButtonedEdit&) { WybierzProcedure(); };
    edProcedura->OnRightButtonClick = [this](TQelButtonedEdit&) { WyczyscProcedure(); };

    button(actKUtworz, "btnKUtworz", kartaPrzyciski);
    button(actKZapisz, "btnKZapisz", kartaPrzyciski);
    button(actKAnuluj, "btnKAnuluj", kartaPrzyciski);
    button(actKUsun, "btnKUsun", kartaPrzyciski);
    button(actWykonanie, "btnWykonanie", kartaPrzyciski);
    button(actDrukuj, "btnDrukuj", kartaPrzyciski);
    kartaPrzyciski->addStretch(1);
    button(actZlecenie, "btnZlecenie", rezerwacjaRow);
    button(actWycofajZlecenie, "btnWycofajZlecenie", rezerwacjaRow);
    button(actDaneZlecenia, "btnDaneZlecenia", rezerwacjaRow);
    button(actSNowy, "btnSNowy", dzPrzyciski, QStringLiteral("Nowe"));
    button(actSZapisz, "btnSZapisz", dzPrzyciski);
    button(actSAnuluj, "btnSAnuluj", dzPrzyciski);
    button(actSUsun, "btnSUsun", dzPrzyciski);
    connect(grdDzialania, &QAbstractItemView::doubleClicked, this, [this] { DzialanieDwuklik(); });

    // The card's structured data, pages before "Uwagi".
    strony_ = std::make_unique<TStronyMemo>(pcStrony);
    // Wraps the action of the card's own fields, so the structured pages can be edited under the
    // same conditions as the dates and the notes.
    akcjaMemo_ = std::make_unique<TMemoAkcjaQt>(actKartaEditable);
    memoEdit_.SetQeAction(akcjaMemo_.get());
    memoEdit_.SetPageControl(strony_.get());
    memoEdit_.SetQelMemoRecordDataSet(&kartaMemo_);
    // The form set is read through the session object, and only when that is a TobjPrzychodni;
    // with another object the handler does nothing.
    memoEdit_.OnOdczytZestawu = [this](TQelMemoEditObject& edytor) {
        if (auto* p = dynamic_cast<TobjPrzychodni*>(objDaneWizyty))
            p->OdczytZestawu(edytor);
    };
    kartaMemo_.Name = "KartaMemo";

    // Without a system module yet, the modules stay empty here and the first Install creates them.
    if (TdmSystem* s = dmSystem()) {
        FdmZlecenia = std::make_unique<TdmZlecenia>(*s);
        FdmKarta = std::make_unique<TdmKartaPacjenta>(*s);
        FdmLaboratorium = std::make_unique<TdmLaboratorium>(*s);
    }
}

// The data sets belong to the patient module and not to this form, so the controls, handlers and
// observers that point here are detached before the members are destroyed. A handler left behind
// would call into a form that no longer exists.
TfrmKartaPacjenta::~TfrmKartaPacjenta()
{
    memoEdit_.SetZestaw("");
    memoEdit_.SetQeAction(nullptr);
    kartaMemo_.SetDataSource(nullptr);
    grdKarty->SetDataSet(nullptr);
    grdDzialania->SetDataSet(nullptr);
    cbRodzaj->SetDataSource(nullptr, {});
    cbTyp->SetDataSource(nullptr, {});
    for (TQelDBDate* d : {edDataOd, edDataDo, edData})
        d->SetDataSource(nullptr, {});
    edNazwa->SetDataSource(nullptr, {});
    for (TQelDBMemo* m : {mmUwagiDefinicji, mmUwagi, mmUwagiKarty})
        m->SetDataSource(nullptr, {});
    if (TdmPacjenci* p = dmPacjenci()) {
        p->KartaPacjenta.AfterScroll = nullptr;
        p->SkladnikiKartyPac.AfterScroll = nullptr;
        // The function holds a bare pointer to FdmLaboratorium, which goes away with this form.
        p->OpisLaboratorium = nullptr;
        // The observers are registered together in the first Install; zero means it did not get
        // that far and there is nothing to remove.
        if (obserwatorKart_) {
            p->KartaPacjenta.RemoveDataObserver(obserwatorKart_);
            p->SkladnikiKartyPac.RemoveDataObserver(obserwatorDzialan_);
        }
    }
    // The booking object was given FdmZlecenia by reference, so it goes before that module.
    rezerwacja_.reset();
    // Modules whose system module is gone (logged out) are left behind.
    if (dmSystem() != System()) {
        (void)FdmZlecenia.release();
        (void)FdmKarta.release();
        (void)FdmLaboratorium.release();
    }
}

// The form's day: from Zegar when one is set, otherwise today's date. DateOf cuts the time, so a
// clock at 14:30 gives that day's midnight.
TDateTime TfrmKartaPacjenta::Dzis() const { return DateOf(Zegar ? Zegar() : Today()); }

// Works on a copy of the request. "R" asks for the registration's visit right; "B" asks in the tab
// DOZODORY, and for the visit right only when the user's group is "L". For other variants the
// request passes on unchanged.
void TfrmKartaPacjenta::SetUserRights(const UserRightsRequest& request)
{
    // The variant's rights, known once the arguments and the visit are given.
    UserRightsRequest r = request;
    const std::string typ = ArgsAsString(0);
    if (typ == "R") {
        r.Zakladka = "REJESTRACJA";
        r.Prawo = "WIZYTY";
        r.TypDotyczy = "R";
    } else if (typ == "B") {
        r.Zakladka = "DOZODORY";
        r.TypDotyczy = "P";
        auto* przychodnia = dynamic_cast<TobjPrzychodni*>(ParamObject());
        if (przychodnia && przychodnia->GrupaUzytkownika() == "L")
            r.Prawo = "WIZYTY";
    }
    TfrmKartaPacjentaTemplate::SetUserRights(r);
}

// Runs at each installation, but binds the data only the first time; later runs just re-read the
// cards and go to the last one. The flag is cleared after the template's Install, so if that
// throws, the first-time part is still due at the next attempt.
void TfrmKartaPacjenta::Install()
{
    const bool pierwsza = pierwszaInstalacja_;
    if (pierwsza) {
        if (!FdmZlecenia) {
            TdmSystem* s = dmSystem();
            if (!s)
                throw Error("Brak połączenia z bazą danych");
            FdmZlecenia = std::make_unique<TdmZlecenia>(*s);
            FdmKarta = std::make_unique<TdmKartaPacjenta>(*s);
            FdmLaboratorium = std::make_unique<TdmLaboratorium>(*s);
        }
        cbRodzaj->SetLocalDictionary(FdmKarta->RodzajeKart(ArgsAsString(0) == "R"));
    }
    TfrmKartaPacjentaTemplate::Install();
    TdmPacjenci& p = *dmPacjenci();
    if (pierwsza) {
        pierwszaInstalacja_ = false;
        // Zero or less means that no laboratory is defined; WybierzProcedure then refuses to pick
        // tests.
        FLaboratorium = FdmLaboratorium->LaboratoriumInstalacji();
        if (FLaboratorium > 0)
            FdmLaboratorium->SetLaboratorium(FLaboratorium);
        p.ObslugaKartyPac = true;
        TdmLaboratorium* lab = FdmLaboratorium.get();
        p.OpisLaboratorium = [lab](const std::string& dane) { return lab->OpisWybranychProcedur(dane); };
        if (!objDaneWizyty)
            throw Error("Brak danych wizyty");
        rezerwacja_ = std::make_unique<TRezerwacjaKarty>(*System(), p, *FdmZlecenia, *objDaneWizyty);
        dyzuryGrafikow_ = std::make_unique<ZrodloDyzurowGrafikow>(objDaneWizyty->dmGrafiki());
        // Lends the patient module to the printout under a name; the printout shows this form's
        // own data and not a second copy of the module.
        drukLent_ = std::make_unique<ModulNazwany<TdmPacjenci>>(&p);
        drukParam_.SetQelObject("dmPacjenci", drukLent_.get());
        drukParam_.SetQelObject("Sesja", objDaneWizyty);

        grdKarty->SetDataSet(&p.KartaPacjenta);
        grdKarty->SetColumns({{"Nazwa", "Nazwa karty", 220}, {"DATA_OD", "Początek", 90}, {"DATA_DO", "Koniec", 90}});
        cbRodzaj->SetDataSource(&p.KartaPacjenta, "DEFINICJA");
        edDataOd->SetDataSource(&p.KartaPacjenta, "DATA_OD");
        edDataDo->SetDataSource(&p.KartaPacjenta, "DATA_DO");
        mmUwagiDefinicji->SetDataSource(&p.KartaPacjenta, "UwagiKarty");
        mmUwagiKarty->SetDataSource(&p.KartaPacjenta, "UWAGI");
        kartaMemo_.SetDataSource(&p.KartaPacjenta);
        kartaMemo_.SetDataField("DANE");
        grdDzialania->SetDataSet(&p.SkladnikiKartyPac);
        grdDzialania->SetColumns({{"DATA", "Data", 90},
                                  {"NAZWA", "Nazwa", 180},
                                  {"OpisTypu", "Rodzaj", 130},
                                  {"NaKiedy", "Na kiedy", 90},
                                  {"Wykonano", "Wykonano", 90},
                                  {"OpisProcedury", "Procedura", 180},
                                  {"OpisDozodoru", "Dozodor", 160}});
        edData->SetDataSource(&p.SkladnikiKartyPac, "DATA");
        edNazwa->SetDataSource(&p.SkladnikiKartyPac, "NAZWA");
        cbTyp->SetDataSource(&p.SkladnikiKartyPac, "TYP");
        mmUwagi->SetDataSource(&p.SkladnikiKartyPac, "UWAGI");
        // Moving in the cards' grid ends up here. Both handlers capture the form, so the
        // destructor has to clear them.
        p.KartaPacjenta.AfterScroll = [this](TQelClientDataSet&) { ZmianaKarty(); };
        p.SkladnikiKartyPac.AfterScroll = [this](TQelClientDataSet&) { OpisyDzialania(); };
        obserwatorKart_ = p.KartaPacjenta.AddDataObserver([this] { UpdateFormState(); });
        // The unit and procedure boxes are not bound to fields, so a change within the same row,
        // which causes no scroll, has to refresh them as well.
        obserwatorDzialan_ = p.SkladnikiKartyPac.AddDataObserver([this] {
            OpisyDzialania();
            UpdateFormState();
        });
        actWykonanie->setVisible(Typ == "B");
        if (QPushButton* b = findChild<QPushButton*>("btnWykonanie"))
            b->setVisible(Typ == "B");
        auto* przychodnia = dynamic_cast<TobjPrzychodni*>(objDaneWizyty);
        // Group "L" may see the history without further checks. Other users need the right
        // HISTORIACHOROBY with the value "YES", blanks and case ignored, so " yes " counts too.
        // With no form environment the answer stays no, and outside variant "B" the state is
        // always off.
        bool historia = przychodnia && przychodnia->GrupaUzytkownika() == "L";
        if (!historia && Typ == "B") {
            if (FormEnvironment* env = CurrentFormEnvironment()) {
                const auto v = env->UserRightValue("DOZODORY", "HISTORIACHOROBY",
                                                   static_cast<int>(objDaneWizyty->Zaklad()));
                historia = v && UpperCase(Trim(*v)) == "YES";
            }
        }
        SetUserState("HISTORIACHOROBY", Typ == "B" && historia);
    }
    OtworzKarty();
    if (p.KartaPacjenta.Active() && !p.KartaPacjenta.IsEmpty())
        p.KartaPacjenta.Last();
    // Last may already have run ZmianaKarty through AfterScroll; resetting the key makes the call
    // below rebuild everything for the card now current.
    karta_ = -1;
    ZmianaKarty();
    UpdateFormState();
}

void TfrmKartaPacjenta::changeEvent(QEvent* event)
{
    // Qt sends ActivationChange when the window loses activation too, hence isActiveWindow. Before
    // Install there is nothing to refresh.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && Installed())
        Aktywacja();
    TfrmKartaPacjentaTemplate::changeEvent(event);
}

// Re-reads the cards when the user comes back to the window. It stays out while an action is
// running, since closing a dialog opened by that action activates this window in the middle of its
// work, and while an action row is being edited.
void TfrmKartaPacjenta::Aktywacja()
{
    TdmPacjenci* p = dmPacjenci();
    if (!p || ActionList()->Running() || !p->SkladnikiKartyPac.Active() || Editing(p->SkladnikiKartyPac))
        return;
    RunHandler([this] { OtworzKarty(); });
    UpdateFormState();
}

// Re-reads the patient's cards and returns to the same card and action. It does nothing during an
// edit, because closing the data sets would lose the input. Without a patient key the cards are
// not reopened, but the pages and descriptions are still refreshed.
void TfrmKartaPacjenta::OtworzKarty()
{
    TdmPacjenci& p = *dmPacjenci();
    if (Editing(p.KartaPacjenta) || Editing(p.SkladnikiKartyPac))
        return;
    // Both keys are taken before Close, while the rows are still there. With card 12 and action 40
    // current, the cursor goes back to 12, ZmianaKarty opens the actions of 12, and only then can
    // 40 be located among them.
    const std::int64_t biezaca = FieldIntIfPresent(p.KartaPacjenta, "KLUCZ");
    const std::int64_t dzialanie = FieldIntIfPresent(p.SkladnikiKartyPac, "DOTYCZY");
    if (Pacjent > 0) {
        p.KartaPacjenta.Close();
        p.KartaPacjentaOtworz(Pacjent, "D");
        if (biezaca > 0)
            p.KartaPacjenta.Locate("KLUCZ", {Variant(biezaca)});
    }
    // Reopening can already have set karta_ through AfterScroll; -1 makes sure that the actions
    // are read afresh even for the same card.
    karta_ = -1;
    ZmianaKarty();
    if (dzialanie > 0 && p.SkladnikiKartyPac.Active())
        p.SkladnikiKartyPac.Locate("DOTYCZY", {Variant(dzialanie)});
    OpisyDzialania();
}

// Brings the pages and the action rows in line with the current card. Repeated calls for the same
// card stop at the key test, so callers that need a full rebuild set karta_ to -1 first; a card in
// insert state is not stopped.
void TfrmKartaPacjenta::ZmianaKarty()
{
    TdmPacjenci& p = *dmPacjenci();
    TQelClientDataSet& k = p.KartaPacjenta;
    const std::int64_t karta = FieldIntIfPresent(k, "KLUCZ");
    const bool nowa = k.State() == TDataSetState::dsInsert;
    if (karta == karta_ && !nowa)
        return;
    karta_ = karta;
    // The structured pages of the card's form set, "Uwagi" always last and
    // the page in use kept when it is still there.
    const int aktywna = pcStrony->currentIndex();
    const std::string zestaw = Trim(FieldTextIfPresent(k, Typ == "B" ? "Zestaw" : "Zestaw_rej"));
    // The pages are rebuilt only when the form set differs, so moving between cards with the same
    // set keeps them.
    if (zestaw != zestaw_) {
        zestaw_ = zestaw;
        memoEdit_.SetZestaw(zestaw);
    }
    // Pages added for the form set can land behind the notes, which are then moved back to the
    // end.
    const int uwagi = pcStrony->indexOf(mmUwagiKarty);
    if (uwagi >= 0 && uwagi != pcStrony->count() - 1)
        pcStrony->tabBar()->moveTab(uwagi, pcStrony->count() - 1);
    // The index is kept while it is in range. Going from page 3 of five to a card with three
    // pages, 3 is out of range and page 1, the first structured one, is shown; with only the
    // actions and the notes (two pages) it would be page 0.
    if (aktywna >= 0 && aktywna < pcStrony->count())
        pcStrony->setCurrentIndex(aktywna);
    else
        pcStrony->setCurrentIndex(pcStrony->count() < 3 ? 0 : 1);
    // A card without a stored key has no actions to read; closing the set removes the previous
    // card's rows and switches off the states that depend on a current action.
    if (karta > 0 && !nowa) {
        p.SkladnikiKartyPacOtwarcie(karta);
    } else {
        p.SkladnikiKartyPac.Close();
    }
    OpisyDzialania();
}

// Fills the unit and procedure boxes from the current action row. They have no data source, so
// each change of DOZODOR, PROCEDURA, LABORATORIUM or of the row itself must be followed by this
// call. Without a row both are emptied.
void TfrmKartaPacjenta::OpisyDzialania()
{
    TQelClientDataSet& s = dmPacjenci()->SkladnikiKartyPac;
    const bool jest = s.Active() && !s.IsEmpty();
    const std::string typ = jest ? Trim(FieldTextIfPresent(s, "TYP")) : std::string();
    edDozodor->SetData(jest && FieldIntIfPresent(s, "DOZODOR") > 0 ? Variant(FieldIntIfPresent(s, "DOZODOR")) : Variant(),
                       jest ? FieldTextIfPresent(s, "OpisDozodoru") : std::string());
    // Either a procedure key or a list of laboratory tests counts as a filled box, so a "DL" row
    // with tests shows its description without a procedure key.
    const bool procedura = jest && (FieldIntIfPresent(s, "PROCEDURA") > 0 || !Trim(FieldTextIfPresent(s, "LABORATORIUM")).empty());
    edProcedura->SetData(procedura ? Variant(FieldIntIfPresent(s, "PROCEDURA")) : Variant(),
                         jest ? FieldTextIfPresent(s, "OpisProcedury") : std::string());
    // A laboratory test has no unit.
    edDozodor->setVisible(typ != "DL");
    // The label is found by position: the form layout has to remain the first item in the layout
    // of the action box. With another item put before it the cast gives null and the label would
    // no longer follow the field.
    if (auto* form = qobject_cast<QFormLayout*>(edDozodor->parentWidget()->layout()->itemAt(0)->layout()))
        if (QWidget* label = form->labelForField(edDozodor))
            label->setVisible(typ != "DL");
}

// Picks the unit of an action from the group that suits its type; a type without a group offers no
// choice. WyborJednostki, when set, replaces the selection window.
void TfrmKartaPacjenta::WybierzDozodor()
{
    TQelClientDataSet& s = dmPacjenci()->SkladnikiKartyPac;
    const std::string grupa = GrupaJednostkiDzialania(Trim(FieldTextIfPresent(s, "TYP")));
    if (grupa.empty())
        return;
    std::int64_t zaklad = 0;
    if (WyborJednostki) {
        zaklad = WyborJednostki(grupa);
    } else {
        FormRef<TqelForm> okno;
        TQelOpenDataObject wybor;
        FormOptions o;
        o.modal = true;
        o.masterForm = this;
        o.releaseAfterClose = true;
        o.paramObject = &wybor;
        o.args = {Arg(grupa)};
        // The window returns the chosen key in `wybor`; when it reports no success the key stays
        // 0.
        if (ExecuteFormByName("TskZaklady", okno, o, "Wybór jednostki organizacyjnej"))
            zaklad = wybor.IntOf("KLUCZ");
    }
    // The edit starts only after a real choice, so closing the window without one leaves the row
    // untouched.
    if (zaklad <= 0)
        return;
    if (!Editing(s))
        s.Edit();
    s.FieldByName("DOZODOR").SetAsInteger(zaklad);
    OpisyDzialania();
    UpdateFormState();
}

// Laboratory actions keep their tests as text in LABORATORIUM, the others a key in PROCEDURA. In
// both branches a cancelled choice returns before the row is put into edit.
void TfrmKartaPacjenta::WybierzProcedure()
{
    TQelClientDataSet& s = dmPacjenci()->SkladnikiKartyPac;
    if (Trim(FieldTextIfPresent(s, "TYP")) == "DL") {
        if (FLaboratorium <= 0)
            throw Error("Brak definicji laboratorium w systemie");
        // Goes in with the present choice and comes back with the new one, and is stored only when
        // the window confirms.
        std::string dane = FieldTextIfPresent(s, "LABORATORIUM");
        if (!(Okna ? *Okna : OknaZlecenKartyNiedostepne()).WyborBadan(FLaboratorium, dane))
            return;
        if (!Editing(s))
            s.Edit();
        s.FieldByName("LABORATORIUM").SetAsString(dane);
    } else {
        std::int64_t procedura = 0;
        if (WyborProcedury) {
            procedura = WyborProcedury(FieldIntIfPresent(s, "DOZODOR"));
        } else {
            FormRef<TqelForm> okno;
            FormOptions o;
            o.modal = true;
            o.masterForm = this;
            o.releaseAfterClose = true;
            o.args = {Arg(static_cast<int>(FieldIntIfPresent(s, "DOZODOR"))), Arg(FieldTextIfPresent(s, "OpisDozodoru"))};
            // The key is read while the selection window still exists, as it is released after
            // closing. Capturing the local by reference works because the modal call returns
            // before the local goes out of scope. A closed or empty list gives 0, which counts as
            // no choice.
            o.onSetResult = [&procedura](TqelForm& form) {
                auto* seek = qobject_cast<TqelSeekForm*>(&form);
                TQelClientDataSet* ds = seek ? seek->DataSet() : nullptr;
                procedura = ds && ds->Active() && !ds->IsEmpty() ? ds->FieldByName("KLUCZ").AsInteger() : 0;
            };
            ExecuteFormByName("TskProcedury", okno, o, "Wybór procedury");
        }
        if (procedura <= 0)
            return;
        if (!Editing(s))
            s.Edit();
        s.FieldByName("PROCEDURA").SetAsInteger(procedura);
    }
    OpisyDzialania();
    UpdateFormState();
}

// Clears both fields whatever the type, since either of them alone would make the box count as
// filled.
void TfrmKartaPacjenta::WyczyscProcedure()
{
    TQelClientDataSet& s = dmPacjenci()->SkladnikiKartyPac;
    if (!Editing(s))
        s.Edit();
    s.FieldByName("PROCEDURA").Clear();
    s.FieldByName("LABORATORIUM").Clear();
    OpisyDzialania();
    UpdateFormState();
}

void TfrmKartaPacjenta::DzialanieDwuklik()
{
    // The double click may have just changed the row, so the states are brought up to date before
    // they are asked. An unbooked action starts a booking, a booked one shows its order; an
    // executed one, or a row in edit, does nothing.
    UpdateFormState();
    if (actZlecenie->isEnabled())
        actZlecenie->trigger();
    else if (actDaneZlecenia->isEnabled())
        actDaneZlecenia->trigger();
}

// Derives the [FORM] words from the action rows. The template runs first because EDYCJAKARTY and
// JESTKARTA are read back below.
void TfrmKartaPacjenta::ActionListQelTestForm()
{
    TfrmKartaPacjentaTemplate::ActionListQelTestForm();
    TdmPacjenci* p = dmPacjenci();
    if (!p)
        return;
    TQelClientDataSet& s = p->SkladnikiKartyPac;
    const bool skladnik = s.Active() && !s.IsEmpty();
    const bool edycjaSkladnika = Editing(s);
    SetFormState("JESTSKLADNIK", skladnik);
    SetFormState("EDYCJASKLADNIKA", edycjaSkladnika);
    SetFormState("NOWYSKLADNIK", s.Active() && s.State() == TDataSetState::dsInsert);
    SetFormState("ZLECENIE", skladnik && FieldIntIfPresent(s, "ZLECENIE") > 0);
    SetFormState("WYKONANE", skladnik && FieldIntIfPresent(s, "WYKONANIE") > 0);
    SetFormState("DRUKOWANIE", FprnKartaPacjenta && FprnKartaPacjenta->isVisible());
    // Covers an edit of the card or of an action, and must be set after both. While only an action
    // is edited, EDYCJASKLADNIKA allows its save and cancel, and EDIT turns off the grids and the
    // new and delete actions.
    SetFormState("EDIT", GetFormState("EDYCJAKARTY") || edycjaSkladnika);
    // The look-up buttons show while the action box is editable.
    {
        // The same conditions as actSkladnikCanEdit, repeated because these buttons are not linked
        // to an action; a change in one place has to be made in the other. The clear buttons also
        // need a value to clear.
        const bool edytowalny = GetFormState("JESTKARTA") && skladnik && !GetFormState("EDYCJAKARTY") &&
                                !GetFormState("ZLECENIE") && !GetFormState("WYKONANE") &&
                                !GetFormState("DRUKOWANIE") && GetUserState("EDIT");
        edDozodor->SetLeftButtonVisible(edytowalny);
        edDozodor->SetRightButtonVisible(edytowalny && FieldIntIfPresent(s, "DOZODOR") > 0);
        edProcedura->SetLeftButtonVisible(edytowalny);
        edProcedura->SetRightButtonVisible(edytowalny && (FieldIntIfPresent(s, "PROCEDURA") > 0 ||
                                                          !Trim(FieldTextIfPresent(s, "LABORATORIUM")).empty()));
    }
}

void TfrmKartaPacjenta::SaveFormMemory()
{
    TfrmKartaPacjentaTemplate::SaveFormMemory();
    // The printout works with drukParam_ and the lent patient module, both held by this form, so
    // it is released here together with the form's memory.
    ReleaseForm(FprnKartaPacjenta);
}

} // namespace qel
