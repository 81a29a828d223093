/*
 * Edits one medical device together with the periods when it is out of use, both held in datasets
 * of the form's data module. The constructor builds the editors and the actions, and observers on
 * both datasets ask for the form states to be refreshed. ActionListQelTestForm turns the dataset
 * states into named form states, and the actions' state strings refer to those names, so buttons
 * and field panels follow the data. Saving and deleting the device run inside a database
 * transaction, while the look-ups write a chosen key into the device's row. The system data module
 * has to exist before the form is created.
 */
#include "fAparaturaMedyczna.h"
#include "AkcjaOkna.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelProgram.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "RegisterForms.h"
#include "dAparaturaMedyczna.h"
#include "dSystem.h"
#include "sAparaturaMedyczna.h"
#include "sFirmy.h"
#include "sProcedury.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qel {

TfrmAparaturaMedyczna::TfrmAparaturaMedyczna(QWidget* parent) : TqelEditForm(parent)
{
    setObjectName("frmAparaturaMedyczna");
    setWindowTitle(QStringLiteral("Aparatura medyczna"));
    auto& p = ActionList()->Params();
    p.WriteAsString("USERRIGHTS", "ZAKLADKA", "KARTOTEKI");
    p.WriteAsString("USERRIGHTS", "PRAWO", "APARATYMEDYCZNE");
    p.WriteAsString("USERRIGHTS", "RODZAJ", "F");

    // Tested before dm_ is made, because the next step dereferences dmSystem().
    if (!dmSystem())
        throw Error("Brak połączenia z bazą danych");
    dm_ = std::make_unique<TdmAparaturaMedyczna>(*dmSystem());
    // With no current program the module keeps its own date format.
    if (TQelProgram* program = TQelProgram::Current())
        dm_->FormatDaty = program->ProgramVariables().ReadAsString("Display", "DateFormat", "");
    dm_->SynchronizacjaWylaczen = true;
    TQelClientDataSet* ds = &dm_->AparaturaMedyczna;
    TQelClientDataSet* wu = &dm_->WylaczeniaUzytkowania;

    // The device.
    pola_ = new QWidget(Client());
    pola_->setObjectName("pnlAparat");
    auto* form = new QFormLayout(pola_);
    // A width of 0 sets no length limit, as for JEDNORAZOWO, LIMIT_W, ILOSC and CENA. The dataset
    // is a parameter because the same helper serves the device's fields and the period's fields.
    auto edycja = [&](QWidget* parent, TQelClientDataSet* set, const char* name, const char* field, int width) {
        auto* e = new TQelDBEdit(parent);
        e->setObjectName(name);
        e->SetDataSource(set, field);
        if (width > 0)
            e->setMaxLength(width);
        EdycjaOdPierwszegoZnaku(*this, e, *set);
        return e;
    };
    auto wiersz = [](QFormLayout* layout, QWidget* parent, const QString& caption, QWidget* field) {
        auto* label = new QLabel(caption, parent);
        label->setBuddy(field);
        layout->addRow(label, field);
    };
    auto* rodzaj = new TQelDBComboBox(pola_);
    rodzaj->setObjectName("cbTyp");
    rodzaj->SetDictionary("RodzajeAparatowMedycznych");
    rodzaj->SetDataSource(ds, "TYP");
    wiersz(form, pola_, QStringLiteral("Rodzaj"), rodzaj);
    wiersz(form, pola_, QStringLiteral("Identyfikator"), edycja(pola_, ds, "edIdent", "IDENT", 15));
    wiersz(form, pola_, QStringLiteral("Nazwa"), edycja(pola_, ds, "edNazwa", "NAZWA", 60));
    auto* aktywny = new TQelDBComboBox(pola_);
    aktywny->setObjectName("cbAktywny");
    aktywny->SetLocalDictionary({"T=akTywny", "N=Nieaktywny"});
    aktywny->SetDataSource(ds, "AKTYWNY");
    wiersz(form, pola_, QStringLiteral("Aktywny"), aktywny);
    // Nothing can be typed into these two edits: the left button picks a key through a look-up and
    // the right button empties it.
    auto wybor = [&](const char* name, const char* key, const char* description) {
        auto* e = new TQelDBButtonedEdit(pola_);
        e->setObjectName(name);
        e->setReadOnly(true);
        e->SetDataField(ds, key, description);
        return e;
    };
    osoba_ = wybor("edOsoba", "OSOBA", "OpisOsoby");
    wiersz(form, pola_, QStringLiteral("Dyżury dla"), osoba_);
    wiersz(form, pola_, QStringLiteral("Jednocześnie na 1 aparat"),
           edycja(pola_, ds, "edJednorazowo", "JEDNORAZOWO", 0));
    wiersz(form, pola_, QStringLiteral("Czas obsługi w minutach"), edycja(pola_, ds, "edLimitW", "LIMIT_W", 0));
    wiersz(form, pola_, QStringLiteral("Ilość"), edycja(pola_, ds, "edIlosc", "ILOSC", 0));
    procedura_ = wybor("edProcedura", "PROCEDURA", "OpisProcedury");
    wiersz(form, pola_, QStringLiteral("Procedura"), procedura_);
    wiersz(form, pola_, QStringLiteral("Cena zabiegu"), edycja(pola_, ds, "edCena", "CENA", 0));
    ClientLayout()->addWidget(pola_);
    // The edits' buttons do not go through an action, so their errors are caught here: SilentAbort
    // ends quietly and other standard exceptions are shown. UpdateFormState runs after either
    // outcome, so the clearing button appears or goes with the key.
    auto obsluz = [this](std::function<void()> run) {
        try {
            run();
        } catch (const SilentAbort&) {
        } catch (const std::exception& e) {
            ShowActionError(e);
        }
        UpdateFormState();
    };
    // obsluz is captured by value, as it is a local of the constructor and the handlers outlive
    // it.
    osoba_->OnLeftButtonClick = [this, obsluz](TQelButtonedEdit&) { obsluz([this] { WybierzOsobe(); }); };
    osoba_->OnRightButtonClick = [this, obsluz](TQelButtonedEdit&) {
        // An empty Variant as the key removes the assigned person.
        obsluz([this] { osoba_->WriteData(Variant(), {}); });
    };
    procedura_->OnLeftButtonClick = [this, obsluz](TQelButtonedEdit&) { obsluz([this] { WybierzProcedure(); }); };
    procedura_->OnRightButtonClick = [this, obsluz](TQelButtonedEdit&) {
        obsluz([this] { procedura_->WriteData(Variant(), {}); });
    };

    // "Wyłączenia z użytkowania": the list and the current period's editors.
    auto* grupa = new QGroupBox(QStringLiteral("Wyłączenia z użytkowania"), Client());
    grupa->setObjectName("gbWylaczenia");
    auto* uklad = new QHBoxLayout(grupa);
    wylaczenia_ = new TQelDBGrid(grupa);
    wylaczenia_->setObjectName("grdWylaczenia");
    // The grid only shows the periods and selects one; the values are changed in the editors
    // beside it.
    wylaczenia_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    wylaczenia_->SetColumns({{"DATA_OD", "Od", 90}, {"DATA_DO", "Do", 90}, {"ILOSC", "Ilość", 50}, {"OPIS", "Opis", 260}});
    wylaczenia_->SetDataSet(wu);
    uklad->addWidget(wylaczenia_, 1);
    polaWylaczen_ = new QWidget(grupa);
    polaWylaczen_->setObjectName("pnlWylaczenie");
    auto* formWu = new QFormLayout(polaWylaczen_);
    auto data = [&](const char* name, const char* field) {
        auto* d = new TQelDBDate(polaWylaczen_);
        d->setObjectName(name);
        d->SetDataSource(wu, field);
        return d;
    };
    wiersz(formWu, polaWylaczen_, QStringLiteral("Od dnia"), data("dtDataOd", "DATA_OD"));
    wiersz(formWu, polaWylaczen_, QStringLiteral("Do dnia"), data("dtDataDo", "DATA_DO"));
    wiersz(formWu, polaWylaczen_, QStringLiteral("Ilość wyłączonych"), edycja(polaWylaczen_, wu, "edIloscWylaczonych", "ILOSC", 0));
    wiersz(formWu, polaWylaczen_, QStringLiteral("Opis wyłączenia"), edycja(polaWylaczen_, wu, "edOpis", "OPIS", 60));
    uklad->addWidget(polaWylaczen_);
    ClientLayout()->addWidget(grupa, 1);

    // The returned numbers are kept because the destructor needs them to remove the observers.
    observer_ = ds->AddDataObserver([this] { UpdateFormState(); });
    observerWylaczen_ = wu->AddDataObserver([this] { UpdateFormState(); });

    auto* actEdycjaAparatu = new TQelAction(QString(), ActionList());
    actEdycjaAparatu->setObjectName("actEdycjaAparatu");
    // The state names stand one to a line, and a leading exclamation mark asks for the state to be
    // off. The device's fields open only with a device present, no period in edit and the EDIT
    // right.
    actEdycjaAparatu->SetActionStates("[FORM]\nJESTAPARAT\n!EDITWYLACZENIA\n[USER]\nEDIT");
    actEdycjaAparatu->SetAlterReadOnly(true);
    actEdycjaAparatu->LinkControl(pola_);
    auto* actEdycjaWylaczen = new TQelAction(QString(), ActionList());
    actEdycjaWylaczen->setObjectName("actEdycjaWylaczen");
    // The mirror of the action above: the period's editors are closed while the device itself is
    // in edit. Together the two keep both edits from being open at once, so a change to one string
    // needs a look at the other.
    actEdycjaWylaczen->SetActionStates("[FORM]\nJESTAPARAT\n!EDITAPARAT\n[USER]\nEDIT");
    actEdycjaWylaczen->SetAlterReadOnly(true);
    actEdycjaWylaczen->LinkControl(polaWylaczen_);

    auto akcja = [this](const char* name, const QString& caption, const char* states, std::function<void()> run) {
        return AkcjaOkna(*this, name, caption, states, std::move(run));
    };
    auto* actNowy = akcja("actNowy", QStringLiteral("&Nowy"), "[FORM]\n!EDIT\n[USER]\nNEW",
                          [this] { dm_->SetKluczAparatu(0); });
    auto* actSzukaj = akcja("actSzukaj", QStringLiteral("&Szukaj"), "[FORM]\n!EDIT", [this] { Szukaj(); });
    // The transaction covers the whole save, so an exception from AparaturaZapisz leaves through
    // RunTransaction and not past it.
    auto* actZapisz = akcja("actZapisz", QStringLiteral("&Zapisz"), "[FORM]\nEDITAPARAT\n[USER]\nEDIT",
                            [this] { dmSystem()->RunTransaction([this] { dm_->AparaturaZapisz(); }); });
    auto* actAnuluj =
        akcja("actAnuluj", QStringLiteral("&Anuluj"), "[FORM]\nEDITAPARAT", [this] { dm_->AparaturaAnuluj(); });
    auto* actUsun =
        akcja("actUsun", QStringLiteral("Usuń"), "[FORM]\nJESTAPARAT\n!EDIT\n[USER]\nNEW", [this] { Usun(); });
    auto* actWyczysc = akcja("actWyczysc", QStringLiteral("Wyczyść"), "[FORM]\nJESTAPARAT\n!EDIT",
                             [this] { dm_->AparaturaWyczysc(); });
    int pozycja = 0;
    // The order of this list is the order of the buttons, as each one takes the next position.
    for (auto [a, name] : std::vector<std::pair<TQelAction*, const char*>>{{actNowy, "btNowy"},
                                                                          {actSzukaj, "btSzukaj"},
                                                                          {actZapisz, "btZapisz"},
                                                                          {actAnuluj, "btAnuluj"},
                                                                          {actUsun, "btUsun"},
                                                                          {actWyczysc, "btWyczysc"}})
        DodajPrzycisk(a, name, pozycja++);

    // The periods' navigator.
    const char* wolne = "[FORM]\nJESTAPARAT\n!EDITAPARAT\n!EDITWYLACZENIA\n[USER]\nEDIT";
    // Starting a new period needs both sides out of edit, while confirming or dropping one needs
    // only that a period is in edit.
    const char* edytowane = "[FORM]\nEDITWYLACZENIA";
    auto* actWuNowy = akcja("actWylaczenieNowe", QStringLiteral("Nowe wyłączenie"), wolne, [this] {
        // Append needs an open dataset, so the periods are connected first when they are not
        // active yet.
        if (!dm_->WylaczeniaUzytkowania.Active())
            dm_->PodlaczWylaczenia();
        dm_->WylaczeniaUzytkowania.Append();
    });
    auto* actWuPopraw = akcja("actWylaczeniePopraw", QStringLiteral("Popraw wyłączenie"),
                              "[FORM]\nJESTWYLACZENIE\n!EDITAPARAT\n!EDITWYLACZENIA\n[USER]\nEDIT",
                              [this] { dm_->WylaczeniaUzytkowania.Edit(); });
    auto* actWuUsun = akcja("actWylaczenieUsun", QStringLiteral("Usuń wyłączenie"),
                            "[FORM]\nJESTWYLACZENIE\n!EDITAPARAT\n!EDITWYLACZENIA\n[USER]\nEDIT", [this] {
                                if (AskYesNo("Czy usunąć wyłączenie z użytkowania ?"))
                                    dm_->WylaczeniaUsun();
                            });
    auto* actWuZapisz = akcja("actWylaczenieZapisz", QStringLiteral("Zatwierdź wyłączenie"), edytowane,
                              [this] { dm_->WylaczeniaZapisz(); });
    auto* actWuAnuluj = akcja("actWylaczenieAnuluj", QStringLiteral("Porzuć wyłączenie"), edytowane,
                              [this] { dm_->WylaczeniaUzytkowania.Cancel(); });
    auto* nawigator = new QVBoxLayout;
    for (auto [a, name] : std::vector<std::pair<TQelAction*, const char*>>{{actWuNowy, "btWylaczenieNowe"},
                                                                          {actWuPopraw, "btWylaczeniePopraw"},
                                                                          {actWuUsun, "btWylaczenieUsun"},
                                                                          {actWuZapisz, "btWylaczenieZapisz"},
                                                                          {actWuAnuluj, "btWylaczenieAnuluj"}}) {
        auto* b = new QPushButton(a->text(), grupa);
        b->setObjectName(name);
        a->LinkControl(b);
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
        nawigator->addWidget(b);
    }
    nawigator->addStretch(1);
    uklad->addLayout(nawigator);
    resize(1000, 640);
}

// The observers are removed first, so that clearing the module does not call UpdateFormState on a
// form being destroyed. The grid is a child widget, deleted by the QWidget destructor after the
// member dm_ is gone, so it has to let go of the dataset here.
TfrmAparaturaMedyczna::~TfrmAparaturaMedyczna()
{
    if (dm_) {
        dm_->AparaturaMedyczna.RemoveDataObserver(observer_);
        dm_->WylaczeniaUzytkowania.RemoveDataObserver(observerWylaczen_);
        wylaczenia_->SetDataSet(nullptr);
        dm_->AparaturaWyczysc();
    }
}

// False for a closed dataset as well as for an empty one, so callers may read the row's fields
// after a true result.
bool TfrmAparaturaMedyczna::JestAparat() const
{
    return dm_ && dm_->AparaturaMedyczna.Active() && !dm_->AparaturaMedyczna.IsEmpty();
}

// Refuses to close by throwing while the device or a period is in edit. The periods' dataset may
// be closed, so it is asked about editing only when active.
void TfrmAparaturaMedyczna::CheckClose()
{
    if (dm_ && (Editing(dm_->AparaturaMedyczna) ||
                (dm_->WylaczeniaUzytkowania.Active() && Editing(dm_->WylaczeniaUzytkowania))))
        throw Error("Dane w trakcie edycji");
    TqelEditForm::CheckClose();
}

void TfrmAparaturaMedyczna::ActionListQelTestForm()
{
    TqelEditForm::ActionListQelTestForm();
    // The insert state counts as a device too, so a new one can be filled in even when
    // JestAparat() is false for it.
    const bool aparat = JestAparat() || (dm_ && dm_->AparaturaMedyczna.State() == TDataSetState::dsInsert);
    const bool edycjaAparatu = dm_ && Editing(dm_->AparaturaMedyczna);
    const TQelClientDataSet* wu = dm_ ? &dm_->WylaczeniaUzytkowania : nullptr;
    const bool edycjaWylaczen = wu && wu->Active() && Editing(*wu);
    SetFormState("JESTAPARAT", aparat);
    SetFormState("EDITAPARAT", edycjaAparatu);
    SetFormState("EDITWYLACZENIA", edycjaWylaczen);
    // EDIT joins both edits. With only a period in edit, EDITAPARAT is off while EDITWYLACZENIA
    // and EDIT are on: New, Search and Delete are disabled, the device's fields are locked, and
    // confirming the period is possible.
    SetFormState("EDIT", edycjaAparatu || edycjaWylaczen);
    SetFormState("JESTWYLACZENIE", wu && wu->Active() && !wu->IsEmpty());
    const bool prawo = GetUserState("EDIT");
    // The same condition as the state string of actEdycjaAparatu, repeated because the look-up
    // buttons are shown and hidden here by hand. Change both together.
    const bool wolny = aparat && !edycjaWylaczen && prawo;
    if (osoba_) {
        osoba_->SetLeftButtonVisible(wolny);
        // There is something to clear only when a key above 0 is set.
        osoba_->SetRightButtonVisible(wolny && osoba_->KeyValue().AsInteger() > 0);
        procedura_->SetLeftButtonVisible(wolny);
        procedura_->SetRightButtonVisible(wolny && procedura_->KeyValue().AsInteger() > 0);
    }
    QString tytul = QStringLiteral("Aparatura medyczna");
    // A device named USG gives the title "Aparatura medyczna - USG"; a blank name leaves the plain
    // title.
    if (JestAparat()) {
        const std::string nazwa = Trim(const_cast<TQelClientDataSet&>(dm_->AparaturaMedyczna).FieldByName("NAZWA").AsString());
        if (!nazwa.empty())
            tytul += QStringLiteral(" - ") + QString::fromStdString(nazwa);
    }
    setWindowTitle(tytul);
}

// The search hands its choice to cel, which passes it to the module. Both wybor and cel are
// locals, so the search has to be modal: it must end before this method returns.
void TfrmAparaturaMedyczna::Szukaj()
{
    TQelOpenDataObject wybor;
    AparatDoModulu cel(*dm_);
    wybor.SetQelObject("Aparatura", &cel);
    WyszukajModalnie(*this, "TskAparaturaMedyczna", "Wybór aparatu medycznego", wybor);
}

void TfrmAparaturaMedyczna::Usun()
{
    // Asked before the transaction starts, so none is held open while the user decides.
    if (!AskYesNo("Czy usunąć opis aparatu ?"))
        return;
    dmSystem()->RunTransaction([this] { dm_->AparaturaUsun(); });
}

// Works in two steps: WriteData stores the new key, then SetData shows it with the description
// read back from the dataset. Reading OpisOsoby before the write would give the text belonging to
// the earlier key.
void TfrmAparaturaMedyczna::WybierzOsobe()
{
    const std::int64_t klucz =
        WybranyKluczRejestru("TskOsoby", this, "Wybór osoby", {Arg(false), Arg(true)});
    // Zero or less means that nothing was chosen, and the present person stays.
    if (klucz <= 0)
        return;
    osoba_->WriteData(Variant(klucz), {});
    osoba_->SetData(Variant(klucz), dm_->AparaturaMedyczna.FieldByName("OpisOsoby").AsString());
}

void TfrmAparaturaMedyczna::WybierzProcedure()
{
    // The procedures' look-up hands its choice over as the last result.
    FormRef<TqelForm> okno;
    FormOptions o;
    o.modal = true;
    o.masterForm = this;
    o.releaseAfterClose = true;
    // Cleared first, since SeekResultKey() reads this shared result: otherwise a look-up closed
    // without a choice could hand over the key of an earlier search.
    LastSeek() = {};
    if (!ExecuteFormByName("TskProcedury", okno, o, "Wybór procedury"))
        return;
    const std::int64_t klucz = SeekResultKey();
    if (klucz <= 0)
        return;
    // The same order as for the person: the key first, then its description from the dataset.
    procedura_->WriteData(Variant(klucz), {});
    procedura_->SetData(Variant(klucz), dm_->AparaturaMedyczna.FieldByName("OpisProcedury").AsString());
}

// Registers the form along with the look-ups it opens by name. Each name is checked separately,
// because another form may have registered the shared look-ups of persons and procedures before.
void ZarejestrujAparatureMedyczna()
{
    if (!FormFactoryRegistered("TfrmAparaturaMedyczna"))
        RegisterFormFactory("TfrmAparaturaMedyczna", [] { return new TfrmAparaturaMedyczna(); });
    if (!FormFactoryRegistered("TskAparaturaMedyczna"))
        RegisterFormFactory("TskAparaturaMedyczna", [] { return new TskAparaturaMedyczna(); });
    if (!FormFactoryRegistered("TskOsoby"))
        RegisterFormFactory("TskOsoby", [] { return new TskOsoby(); });
    if (!FormFactoryRegistered("TskProcedury"))
        RegisterFormFactory("TskProcedury", [] { return new TskProcedury(); });
}

} // namespace qel
