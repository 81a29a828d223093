/*
 * Edits one medical procedure on the first page and lists the units that carry it out on the
 * second. Both pages share the data module: Procedury holds the procedure and ProceduryZakladu its
 * units, which have to be reopened whenever another procedure arrives or none is left. Key 0
 * stands for an empty unit list. The actions are steered by states set in ActionListQelTestForm,
 * among them szukanie_ during a look-up and zewnetrzna_ when the form was opened for a given
 * procedure.
 */
#include "fProcedury.h"
#include "AkcjaOkna.h"
#include "QelActions.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelOpenData.h"
#include "QelProgram.h"
#include "QelUserInteraction.h"
#include "RegisterForms.h"
#include "dProcedury.h"
#include "dSystem.h"
#include "sFirmy.h"
#include "sProcedury.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qel {

TfrmProcedury::TfrmProcedury(QWidget* parent) : TqelEditForm(parent)
{
    setObjectName("frmProcedury");
    setWindowTitle(QStringLiteral("Procedury medyczne"));
    // The right for this form is described in the action list's parameters before the actions with
    // [USER] states are created.
    auto& p = ActionList()->Params();
    p.WriteAsString("USERRIGHTS", "ZAKLADKA", "KARTOTEKI");
    p.WriteAsString("USERRIGHTS", "PRAWO", "PROCEDURY");
    p.WriteAsString("USERRIGHTS", "RODZAJ", "F");

    if (!dmSystem())
        throw Error("Brak połączenia z bazą danych");
    dm_ = std::make_unique<TdmProcedury>(*dmSystem());
    TQelClientDataSet* ds = &dm_->Procedury;

    strony_ = new QTabWidget(Client());
    strony_->setObjectName("pcProcedury");
    ClientLayout()->addWidget(strony_, 1);

    // "Dane ogólne": the procedure's fields, scrolled when the page is low.
    QScrollArea* przewijane = VerticalScrollArea(strony_);
    pola_ = new QWidget;
    pola_->setObjectName("pnlDaneOgolne");
    przewijane->setWidget(pola_);
    strony_->addTab(przewijane, QStringLiteral("Dane ogólne"));
    auto* form = new QFormLayout(pola_);
    // A width of 0 leaves the length unlimited, as for the price and the points; 15 stops a code
    // after fifteen characters.
    auto edycja = [&](const char* name, const char* field, int width) {
        auto* e = new TQelDBEdit(pola_);
        e->setObjectName(name);
        e->SetDataSource(ds, field);
        if (width > 0)
            e->setMaxLength(width);
        EdycjaOdPierwszegoZnaku(*this, e, dm_->Procedury);
        return e;
    };
    auto wiersz = [&](const QString& caption, QWidget* field) {
        auto* label = new QLabel(caption, pola_);
        label->setBuddy(field);
        form->addRow(label, field);
    };
    auto lista = [&](const char* name, const char* field) {
        auto* c = new TQelDBComboBox(pola_);
        c->setObjectName(name);
        c->SetDataSource(ds, field);
        return c;
    };
    // checked and unchecked are the values kept in the field, not captions. Most boxes here use
    // "T" and "N", but GLOWNA holds "G" or a single space.
    auto pole = [&](const char* name, const char* field, const std::string& caption, const char* checked,
                    const char* unchecked) {
        auto* c = new TQelDBCheckBox(pola_);
        c->setObjectName(name);
        c->SetCaption(caption);
        c->SetValues(checked, unchecked);
        c->SetDataSource(ds, field);
        return c;
    };

    auto* kody = new QHBoxLayout;
    auto* mkpm = edycja("edMKPM", "MKPM", 15);
    auto* wersja = edycja("edWersja", "WERSJA", 0);
    // The version is shown and never typed. Being not lockable keeps it out of the read-only
    // switching that actCanEdit does on the whole panel.
    wersja->setReadOnly(true);
    SetControlLockable(wersja, false);
    wersja->setMaximumWidth(80);
    auto* mkpmNfz = edycja("edMKPM_NFZ", "MKPM_NFZ", 15);
    kody->addWidget(mkpm);
    kody->addWidget(wersja);
    kody->addWidget(mkpmNfz);
    auto* kodyLabel = new QLabel(QStringLiteral("ICD-9 / wersja / dla NFZ"), pola_);
    kodyLabel->setBuddy(mkpm);
    form->addRow(kodyLabel, kody);
    wiersz(QStringLiteral("Symbol procedury"), edycja("edSymbol", "SYMBOL", 30));
    wiersz(QStringLiteral("Kod badania  dla NFZ"), edycja("edKodBadaniaNFZ", "KODBADANIANFZ", 15));
    auto* znaczniki = new QHBoxLayout;
    znaczniki->addWidget(pole("chNFZ", "NFZ", "NFZ", "T", "N"));
    znaczniki->addWidget(pole("chAktywna", "AKTYWNA", "Aktywna", "T", "N"));
    znaczniki->addStretch(1);
    form->addRow(QString(), znaczniki);
    auto* rodzaj = lista("cbTyp", "TYP");
    // The program's dictionary of kinds is used when its parameters have that section; with no
    // program or no section the built-in list steps in, so the box is not left without choices.
    if (TQelProgram* program = TQelProgram::Current();
        program && program->ProgramParams().FindSection("TypyProcedur"))
        rodzaj->SetDictionary("TypyProcedur");
    else
        rodzaj->SetLocalDictionary(DomyslneTypyProcedur());
    wiersz(QStringLiteral("Rodzaj"), rodzaj);
    wiersz(QStringLiteral("Nazwa procedury"), edycja("edNazwa", "NAZWA", 250));
    wiersz(QStringLiteral("Stara nazwa"), edycja("edStaraNazwa", "STARA_NAZWA", 250));
    wiersz(QStringLiteral("Cena"), edycja("edCena", "CENA", 0));
    wiersz(QStringLiteral("Punkty"), edycja("edPunkty", "PUNKTY", 0));
    auto* zestaw = lista("cbZestaw", "ZESTAW");
    zestaw->SetDictionary("ZestawyFormatek");
    wiersz(QStringLiteral("Edycja"), zestaw);
    auto* internet = lista("cbInternet", "INTERNET");
    // The part before the equals sign is the key stored in the field, the rest is what the user
    // sees: choosing "Ankieta" stores A.
    internet->SetLocalDictionary({"N=Nie", "T=Pomiar", "A=Ankieta"});
    wiersz(QStringLiteral("W internecie"), internet);
    wiersz(QStringLiteral("Nagłówek ankiety"), edycja("edHTML", "HTML", 50));
    wiersz(QStringLiteral("Koniec ankiety"), edycja("edHTMLK", "HTMLK", 50));
    auto* kolejki = lista("cbKolejki", "KOLEJKI_OCZ");
    kolejki->SetDictionary("WskaznikKolejek");
    wiersz(QStringLiteral("Kolejki oczekujących"), kolejki);
    auto* poz = pole("chDoZestawowPOZ", "DO_ZESTAWOW_POZ", "Z.badań POZ", "T", "N");
    poz->setToolTip(QStringLiteral("Procedura wysyłana do NFZ w ramach zestawów badań POZ indywidualnie na pacjenta"));
    auto* glowna = pole("chGlowna", "GLOWNA", "Główna", "G", " ");
    glowna->setToolTip(QStringLiteral("Na oddziale szpitalnym"));
    auto* inne = new QHBoxLayout;
    inne->addWidget(poz);
    inne->addWidget(glowna);
    inne->addStretch(1);
    form->addRow(QString(), inne);
    auto* uwagi = new TQelDBMemo(pola_);
    uwagi->setObjectName("mmUwagi");
    uwagi->SetDataSource(ds, "UWAGI");
    uwagi->setMinimumHeight(60);
    uwagi->setMaximumHeight(90);
    wiersz(QStringLiteral("Uwagi"), uwagi);

    // "Jednostki wykonujące": the units linked to the procedure.
    auto* stronaJednostek = new QWidget(strony_);
    stronaJednostek->setObjectName("tsJednostki");
    auto* uklad = new QVBoxLayout(stronaJednostek);
    jednostki_ = new TQelDBGrid(stronaJednostek);
    jednostki_->setObjectName("grdJednostki");
    jednostki_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    jednostki_->SetColumns({{"IdentZakladu", "Identyfikator", 120}, {"NazwaZakladu", "Nazwa jednostki", 420}});
    jednostki_->SetDataSet(&dm_->ProceduryZakladu);
    uklad->addWidget(jednostki_);
    strony_->addTab(stronaJednostek, QStringLiteral("Jednostki wykonujące"));

    // Both tokens are kept for the destructor. The units are watched as well, because JESTZAKLAD
    // depends on their list being empty or not.
    observer_ = dm_->Procedury.AddDataObserver([this] { UpdateFormState(); });
    observerJednostek_ = dm_->ProceduryZakladu.AddDataObserver([this] { UpdateFormState(); });

    // Linking the page's panel governs its fields together: they open for editing when a procedure
    // is present and the user has the EDIT right.
    auto* actCanEdit = new TQelAction(QString(), ActionList());
    actCanEdit->setObjectName("actCanEdit");
    actCanEdit->SetActionStates("[FORM]\nISDATA\n[USER]\nEDIT");
    actCanEdit->SetAlterReadOnly(true);
    actCanEdit->LinkControl(pola_);

    auto akcja = [this](const char* name, const QString& caption, const char* states, std::function<void()> run) {
        return AkcjaOkna(*this, name, caption, states, std::move(run));
    };
    // The unit list is emptied first, since a new procedure has no stored units and the previous
    // one's must not stay beside it. The first page is brought up for typing.
    auto* actNowa = akcja("actNowa", QStringLiteral("&Nowa"), "[FORM]\n!EDIT\n!SEEKING\n!ZEWNETRZNA\n[USER]\nNEW",
                          [this] {
                              dm_->JednostkiProceduryOtworz(0);
                              dm_->ProceduryAppend();
                              strony_->setCurrentIndex(0);
                          });
    auto* actSzukaj =
        akcja("actSzukaj", QStringLiteral("&Szukaj"), "[FORM]\n!EDIT\n!SEEKING\n!ZEWNETRZNA", [this] { Szukaj(); });
    auto* actZapisz =
        akcja("actZapisz", QStringLiteral("&Zapisz"), "[FORM]\nEDIT\n[USER]\nEDIT", [this] { Zapisz(); });
    // Cancelling a new procedure can leave no record at all, and then the unit list is emptied
    // too. Cancelling changes to an existing one leaves its units in place.
    auto* actAnuluj = akcja("actAnuluj", QStringLiteral("&Anuluj"), "[FORM]\nEDIT", [this] {
        dm_->ProceduryAnuluj();
        if (!JestProcedura())
            dm_->JednostkiProceduryOtworz(0);
    });
    auto* actUsun = akcja("actUsun", QStringLiteral("Usuń"),
                          "[FORM]\n!EDIT\nISDATA\n!SEEKING\n!ZEWNETRZNA\n[USER]\nNEW", [this] { Usun(); });
    auto* actWyczysc = akcja("actWyczysc", QStringLiteral("Wyczyść"), "[FORM]\n!EDIT\n!SEEKING\nISDATA\n!ZEWNETRZNA",
                             [this] {
                                 dm_->JednostkiProceduryOtworz(0);
                                 dm_->ProceduryWyczysc();
                             });
    auto* actDolacz = akcja("actDolaczZaklad", QStringLiteral("Dołącz zakład wykonujący"),
                            "[FORM]\n!EDIT\nISDATA\n!ZEWNETRZNA\n[USER]\nEDIT", [this] { DolaczZaklad(); });
    auto* actOdlacz =
        akcja("actOdlaczZaklad", QStringLiteral("Odłącz zakład wykonujący"),
              "[FORM]\n!EDIT\nISDATA\nJESTZAKLAD\n!ZEWNETRZNA\n[USER]\nEDIT", [this] { OdlaczZaklad(); });
    // !ISDATA makes the import available just while no procedure is open; "Wyczyść" brings the
    // form to that state.
    auto* actImport = akcja("actImportProcedur", QStringLiteral("Import procedur"),
                            "[FORM]\n!EDIT\n!ISDATA\n!SEEKING\n!ZEWNETRZNA\n[USER]\nNEW",
                            [this] { ImportProcedur(); });
    // The counter gives the buttons positions 0 to 6 in the order of this list, so reordering the
    // list reorders the bar.
    int pozycja = 0;
    for (auto [a, name] : std::vector<std::pair<TQelAction*, const char*>>{{actNowa, "btNowa"},
                                                                          {actSzukaj, "btSzukaj"},
                                                                          {actZapisz, "btZapisz"},
                                                                          {actAnuluj, "btAnuluj"},
                                                                          {actUsun, "btUsun"},
                                                                          {actWyczysc, "btWyczysc"},
                                                                          {actImport, "btImportProcedur"}})
        DodajPrzycisk(a, name, pozycja++);
    // The links' own buttons stand above their list.
    auto* przyciski = new QHBoxLayout;
    // These buttons are made by hand because they belong on the units page, not on the form's
    // button bar. LinkControl ties them to the action's state and the click triggers the action.
    for (auto [a, name] : std::vector<std::pair<TQelAction*, const char*>>{{actDolacz, "btDolaczZaklad"},
                                                                          {actOdlacz, "btOdlaczZaklad"}}) {
        auto* b = new QPushButton(a->text(), stronaJednostek);
        b->setObjectName(name);
        a->LinkControl(b);
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
        przyciski->addWidget(b);
    }
    przyciski->addStretch(1);
    // The grid is already in the layout, so index 0 puts the button row above it.
    uklad->insertLayout(0, przyciski);
}

TfrmProcedury::~TfrmProcedury()
{
    // The observers capture this and the grid outlives dm_, so both are detached while the
    // datasets still exist.
    if (dm_) {
        dm_->Procedury.RemoveDataObserver(observer_);
        dm_->ProceduryZakladu.RemoveDataObserver(observerJednostek_);
        jednostki_->SetDataSet(nullptr);
    }
}

void TfrmProcedury::Install()
{
    const bool first = !Installed();
    TqelEditForm::Install();
    if (first)
        strony_->setCurrentIndex(0);
    // A positive first argument is the key of a procedure to show. From then on ZEWNETRZNA blocks
    // new, search, delete, clear, import and the linking of units, while editing and saving that
    // procedure stay possible.
    const std::int64_t klucz = ArgsAsInteger(0);
    if (klucz > 0) {
        zewnetrzna_ = true;
        dm_->ProceduryOtworz(klucz);
        JednostkiOtworz();
    }
    UpdateFormState();
}

void TfrmProcedury::CheckClose()
{
    // The states are brought up to date before the base class decides whether the form may close.
    UpdateFormState();
    TqelEditForm::CheckClose();
}

// True when the dataset is open and has a record, which includes a new one not yet stored.
bool TfrmProcedury::JestProcedura() const
{
    return dm_ && dm_->Procedury.Active() && !dm_->Procedury.IsEmpty();
}

void TfrmProcedury::ActionListQelTestForm()
{
    TqelEditForm::ActionListQelTestForm();
    SetFormState("SEEKING", szukanie_);
    SetFormState("ZEWNETRZNA", zewnetrzna_);
    SetFormState("ISDATA", JestProcedura());
    SetFormState("JESTZAKLAD", dm_ && dm_->ProceduryZakladu.Active() && !dm_->ProceduryZakladu.IsEmpty());
    SetFormState("EDIT", dm_ && Editing(dm_->Procedury));
}

// Opens the units of the current procedure, or an empty list through key 0 when there is none.
void TfrmProcedury::JednostkiOtworz()
{
    const std::int64_t klucz = JestProcedura() ? dm_->Procedury.FieldByName("KLUCZ").AsInteger() : 0;
    dm_->JednostkiProceduryOtworz(klucz);
}

void TfrmProcedury::Szukaj()
{
    // The look-up opens the chosen procedure in this form's dataset.
    TQelOpenDataObject wybor;
    // Wraps the form's own dataset, so the choice arrives there directly and no key has to be
    // passed back. The wrapper and wybor are locals, which suffices because the look-up is modal.
    ProceduraDoZbioru cel(dm_->Procedury);
    wybor.SetQelObject("Procedura", &cel);
    FormRef<TqelForm> okno;
    FormOptions o;
    o.modal = true;
    o.masterForm = this;
    o.releaseAfterClose = true;
    o.paramObject = &wybor;
    // SEEKING holds while the look-up is open, so a second search or a new procedure cannot be
    // started meanwhile. The flag is lowered on both ways out; left raised after an exception it
    // would keep those actions blocked.
    szukanie_ = true;
    UpdateFormState();
    try {
        ExecuteFormByName("TskProcedury", okno, o, "Wybór procedury");
    } catch (...) {
        szukanie_ = false;
        throw;
    }
    szukanie_ = false;
    // Runs after a cancelled look-up as well; the units are then read again for whatever procedure
    // the dataset holds.
    JednostkiOtworz();
}

void TfrmProcedury::Zapisz()
{
    // Asked before the save, which ends the insert. A new procedure's units are opened afterwards,
    // by the key of the stored record; for an existing one the list is already right.
    const bool nowa = dm_->Procedury.State() == TDataSetState::dsInsert;
    dm_->ProceduryZapisz();
    if (nowa)
        JednostkiOtworz();
}

void TfrmProcedury::Usun()
{
    if (!AskYesNo("Czy usunąć procedurę z systemu ?"))
        return;
    dm_->ProceduryUsun();
    // Checked after the deletion: if no procedure is left, the units of the deleted one must not
    // stay on the second page.
    if (!JestProcedura())
        dm_->JednostkiProceduryOtworz(0);
}

void TfrmProcedury::DolaczZaklad()
{
    // A result of 0 or less means no unit was chosen, and nothing is linked.
    const std::int64_t zaklad = WybranyKluczRejestru("TskZaklady", this, "Wybór jednostki organizacyjnej");
    if (zaklad <= 0)
        return;
    dm_->DolaczZakladWykonujacy(zaklad);
    // Shows the units page, so the user sees the unit just added.
    strony_->setCurrentIndex(1);
}

void TfrmProcedury::OdlaczZaklad()
{
    if (!AskYesNo("Czy usunąć zakład z wykazu wykonawców procedury ?"))
        return;
    dm_->OdlaczProcedureZakladu();
}

void TfrmProcedury::ImportProcedur()
{
    // Hands this form's data module to the import dialog under a name, so the import works on the
    // same module. The wrapper is held in a member and therefore outlives this call; another
    // import replaces it.
    pozyczony_ = std::make_unique<ModulNazwany<TdmProcedury>>(dm_.get());
    TQelOpenDataObject modul;
    modul.SetQelObject("dmProcedury", pozyczony_.get());
    DialogOptions o;
    o.masterForm = this;
    o.paramObject = &modul;
    ExecuteDialogByName("TimpICD9", o, "Import wykazu procedur ICD-9");
}

void ZarejestrujProcedury()
{
    if (!FormFactoryRegistered("TfrmProcedury"))
        RegisterFormFactory("TfrmProcedury", [] { return new TfrmProcedury(); });
    // The two look-ups are registered along with the form because it opens them by name, in Szukaj
    // and DolaczZaklad. Each name is tested separately, so one registered earlier is kept.
    if (!FormFactoryRegistered("TskProcedury"))
        RegisterFormFactory("TskProcedury", [] { return new TskProcedury(); });
    if (!FormFactoryRegistered("TskZaklady"))
        RegisterFormFactory("TskZaklady", [] { return new TskZaklady(); });
}

} // namespace qel
