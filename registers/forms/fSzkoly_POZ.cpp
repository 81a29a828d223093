/*
 * Shows and edits one school record through fields bound to a data set in the form's own data
 * module. The constructor builds the fields and actions; Install fills two of the lists. A data
 * observer then refreshes the form states on changes, and the state names set in
 * ActionListQelTestForm decide through the actions' condition strings what the user may do. Saving
 * and deleting run inside a transaction of the shared system module, which must exist before the
 * form is created.
 */
#include "fSzkoly_POZ.h"

#include "AkcjaOkna.h"
#include "QelControls.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelProgram.h"
#include "QelUserInteraction.h"
#include "dSystem.h"
#include "dSzkoly_POZ.h"
#include "sSzkoly_POZ.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>

namespace qel {

TfrmSzkoly_POZ::TfrmSzkoly_POZ(QWidget* parent) : TqelEditForm(parent)
{
    setObjectName("frmSzkoly_POZ");
    setWindowTitle(QStringLiteral("Szkoły (do deklaracji POZ)"));
    auto& p = ActionList()->Params();
    p.WriteAsString("USERRIGHTS", "ZAKLADKA", "KARTOTEKI");
    p.WriteAsString("USERRIGHTS", "PRAWO", "SZKOLY_POZ");
    p.WriteAsString("USERRIGHTS", "RODZAJ", "F");
    // The data module takes the system module by reference, so a missing connection has to stop
    // the construction here, before the dereference below.
    if (!dmSystem())
        throw Error("Brak połączenia z bazą danych");
    dm_ = std::make_unique<TdmSzkoly_POZ>(*dmSystem());
    TQelClientDataSet* ds = &dm_->Szkoly_POZ;

    QScrollArea* przewijane = VerticalScrollArea(Client());
    pola_ = new QWidget;
    pola_->setObjectName("pnlSzkola");
    przewijane->setWidget(pola_);
    ClientLayout()->addWidget(przewijane, 1);
    auto* form = new QFormLayout(pola_);
    // The helpers bind each control to its column of the same data set. A width of 0 sets no
    // length limit, as for OSTATNIA_KLASA; a width of 6 stops typing after six characters.
    auto edycja = [&](const char* name, const char* field, int width) {
        auto* e = new TQelDBEdit(pola_);
        e->setObjectName(name);
        e->SetDataSource(ds, field);
        if (width > 0)
            e->setMaxLength(width);
        EdycjaOdPierwszegoZnaku(*this, e, *ds);
        return e;
    };
    auto lista = [&](const char* name, const char* field) {
        auto* c = new TQelDBComboBox(pola_);
        c->setObjectName(name);
        c->SetDataSource(ds, field);
        return c;
    };
    auto wiersz = [&](const QString& caption, QWidget* field) {
        auto* label = new QLabel(caption, pola_);
        label->setBuddy(field);
        form->addRow(label, field);
    };
    auto* aktywna = lista("cbAktywna", "AKTYWNA");
    aktywna->SetLocalDictionary({"T=akTywna", "N=Nieaktywna"});
    wiersz(QStringLiteral("Aktywna"), aktywna);
    wiersz(QStringLiteral("Nazwa firmy"), edycja("edNazwa", "NAZWA", 60));
    wiersz(QStringLiteral("Regon"), edycja("edRegon", "REGON", 14));
    // This list and the men_ one are kept as members because their entries are only filled in
    // Install; the others get their dictionary right here.
    placowka_ = lista("cbPlacowka", "PLACOWKA");
    wiersz(QStringLiteral("Placówka"), placowka_);
    men_ = lista("cbTypMen", "SZKOLA_TYP");
    wiersz(QStringLiteral("Typ wg MEN"), men_);
    auto* nfz = lista("cbTypNfz", "SZKOLA_TYP_PLAT");
    nfz->SetDictionary("Dekl_TypSzkolyNFZ");
    wiersz(QStringLiteral("Typ wg NFZ"), nfz);
    auto* fluor = lista("cbFluor", "SZKOLA_PROF_FLUOR");
    fluor->SetDictionary("TakNie");
    wiersz(QStringLiteral("Profilaktyka fluorkowa"), fluor);
    wiersz(QStringLiteral("Ost. klasa"), edycja("edOstatniaKlasa", "OSTATNIA_KLASA", 0));
    wiersz(QStringLiteral("Kod pocztowy"), edycja("edKodPocztowy", "ADRKODPOCZTOWY", 6));
    wiersz(QStringLiteral("Miejscowość"), edycja("edMiejscowosc", "ADRMIEJSCOWOSC", 40));
    wiersz(QStringLiteral("Ulica"), edycja("edUlica", "ADRULICA", 25));
    // Two edits share one form row, so the wiersz helper does not fit. The label is made by hand,
    // and its buddy is the house number, since a layout cannot be a buddy.
    auto* dom = new QHBoxLayout;
    auto* nrDomu = edycja("edDom", "ADRDOM", 10);
    dom->addWidget(nrDomu);
    dom->addWidget(new QLabel(QStringLiteral("/"), pola_));
    dom->addWidget(edycja("edLokal", "ADRLOKAL", 5));
    auto* domLabel = new QLabel(QStringLiteral("Dom / lokal"), pola_);
    domLabel->setBuddy(nrDomu);
    form->addRow(domLabel, dom);
    auto* uwagi = new TQelDBMemo(pola_);
    uwagi->setObjectName("mmUwagi");
    uwagi->SetDataSource(ds, "UWAGI");
    uwagi->setMinimumHeight(60);
    uwagi->setMaximumHeight(120);
    wiersz(QStringLiteral("Uwagi :"), uwagi);

    // The returned number is needed again in the destructor to take the observer off.
    observer_ = ds->AddDataObserver([this] { UpdateFormState(); });
    // This action has no caption and gets no button. It ties the whole field panel to two
    // conditions: a school is present and the user holds the EDIT right.
    auto* actCanEdit = new TQelAction(QString(), ActionList());
    actCanEdit->setObjectName("actCanEdit");
    actCanEdit->SetActionStates("[FORM]\nJESTSZKOLA\n[USER]\nEDIT");
    actCanEdit->SetAlterReadOnly(true);
    actCanEdit->LinkControl(pola_);

    // The window is free for another record: nothing is being edited and no docked form is
    // visible. Actions that would replace the current school carry these two conditions, so
    // unsaved data cannot be swapped away.
    const char* wolny = "[FORM]\n!EDIT\n!DOCKEDFORMVISIBLE";
    // Key 0 stands for a school not yet stored. Besides a free window the action asks for the
    // user's NEW right, which deleting needs as well.
    auto* actNowa = AkcjaOkna(*this, "actNowa", QStringLiteral("&Nowa"),
                          "[FORM]\n!EDIT\n!DOCKEDFORMVISIBLE\n[USER]\nNEW", [this] { dm_->SetKluczSzkoly(0); });
    auto* actSzukaj = AkcjaOkna(*this, "actSzukaj", QStringLiteral("&Szukaj"), wolny, [this] { Szukaj(); });
    auto* actZapisz = AkcjaOkna(*this, "actZapisz", QStringLiteral("&Zapisz"), "[FORM]\nEDIT\n[USER]\nEDIT",
                            [this] { dmSystem()->RunTransaction([this] { dm_->SzkolyZapisz(); }); });
    auto* actAnuluj =
        AkcjaOkna(*this, "actAnuluj", QStringLiteral("&Anuluj"), "[FORM]\nEDIT", [this] { dm_->SzkolyAnuluj(); });
    auto* actUsun = AkcjaOkna(*this, "actUsun", QStringLiteral("Usuń"),
                          "[FORM]\nJESTSZKOLA\n!EDIT\n!DOCKEDFORMVISIBLE\n[USER]\nNEW", [this] { Usun(); });
    auto* actWyczysc = AkcjaOkna(*this, "actWyczysc", QStringLiteral("&Wyczyść"),
                             "[FORM]\nJESTSZKOLA\n!EDIT\n!DOCKEDFORMVISIBLE", [this] { dm_->SzkolyWyczysc(); });
    // The counter gives the buttons positions 0 to 5 in the order of this list, so moving a pair
    // moves its button.
    int pozycja = 0;
    for (auto [a, name] : std::vector<std::pair<TQelAction*, const char*>>{{actNowa, "btNowa"},
                                                                          {actSzukaj, "btSzukaj"},
                                                                          {actZapisz, "btZapisz"},
                                                                          {actAnuluj, "btAnuluj"},
                                                                          {actUsun, "btUsun"},
                                                                          {actWyczysc, "btWyczysc"}})
        DodajPrzycisk(a, name, pozycja++);
    resize(760, 600);
}

TfrmSzkoly_POZ::~TfrmSzkoly_POZ()
{
    // The observer goes first: clearing the module changes the data set, and a notification now
    // would call UpdateFormState on a form already being destroyed.
    if (dm_) {
        dm_->Szkoly_POZ.RemoveDataObserver(observer_);
        dm_->SzkolyWyczysc();
    }
}

// The two lists are filled at the first Install only, before the base class runs; the states are
// computed last, when everything they depend on is in place.
void TfrmSzkoly_POZ::Install()
{
    if (!Installed()) {
        // The primary-care units; the empty entry leaves the school without one.
        std::vector<std::string> placowki{"0="};
        const std::vector<std::string> jednostki = dm_->PlacowkiPOZ("P");
        placowki.insert(placowki.end(), jednostki.begin(), jednostki.end());
        placowka_->SetLocalDictionary(placowki);
        // The ministry's kinds read by their code and name.
        std::vector<std::string> rodzaje;
        // Without a running program, or without this section in its parameters, the list simply
        // stays empty.
        if (TQelProgram* program = TQelProgram::Current())
            if (const ParamSection* section = program->ProgramParams().FindSection("Dekl_TypSzkolyMen"))
                for (const std::string& line : section->Lines()) {
                    // The line is cut at its first equals sign and the code is repeated in the
                    // shown text: "A=B" becomes "A=A B". A line without the sign is skipped.
                    const std::size_t eq = line.find('=');
                    if (eq != std::string::npos)
                        rodzaje.push_back(line.substr(0, eq) + "=" + line.substr(0, eq) + " " + line.substr(eq + 1));
                }
        men_->SetLocalDictionary(rodzaje);
    }
    TqelEditForm::Install();
    UpdateFormState();
}

// A new school counts from the moment of insertion, although the data set may still hold no record
// then.
bool TfrmSzkoly_POZ::JestSzkola() const
{
    return dm_ && dm_->Szkoly_POZ.Active() &&
           (!dm_->Szkoly_POZ.IsEmpty() || dm_->Szkoly_POZ.State() == TDataSetState::dsInsert);
}

// Closing is refused by an exception while a record is being edited, so changes must first be
// saved or cancelled. The base class is asked only afterwards.
void TfrmSzkoly_POZ::CheckClose()
{
    if (dm_ && Editing(dm_->Szkoly_POZ))
        throw Error("Dane w trakcie edycji");
    TqelEditForm::CheckClose();
}

// The names set here must match those under [FORM] in the action strings exactly. EDIT under
// [FORM] means an edit in progress, while EDIT under [USER] is a right.
void TfrmSzkoly_POZ::ActionListQelTestForm()
{
    TqelEditForm::ActionListQelTestForm();
    SetFormState("JESTSZKOLA", JestSzkola());
    SetFormState("EDIT", dm_ && Editing(dm_->Szkoly_POZ));
}

// Both objects live on this stack and wybor holds a pointer to cel, so the look-up has to be
// finished with them when the call returns.
void TfrmSzkoly_POZ::Szukaj()
{
    TQelOpenDataObject wybor;
    SzkolaDoModulu cel(*dm_);
    wybor.SetQelObject("Szkoly", &cel);
    WyszukajModalnie(*this, "TskSzkoly_POZ", "Wybór szkoły", wybor);
}

// The question comes before the transaction, so none is held open while the user makes up his
// mind.
void TfrmSzkoly_POZ::Usun()
{
    if (!AskYesNo("Czy usunąć opis szkoły ?"))
        return;
    dmSystem()->RunTransaction([this] { dm_->SzkolyUsun(); });
}

// Each name is tested before it is registered, so repeated calls do no harm. The second name must
// stay the one that Szukaj passes to the look-up.
void ZarejestrujSzkolyPOZ()
{
    if (!FormFactoryRegistered("TfrmSzkoly_POZ"))
        RegisterFormFactory("TfrmSzkoly_POZ", [] { return new TfrmSzkoly_POZ(); });
    if (!FormFactoryRegistered("TskSzkoly_POZ"))
        RegisterFormFactory("TskSzkoly_POZ", [] { return new TskSzkoly_POZ(); });
}

} // namespace qel
