/*
 * Edits the definitions of patient cards and the planned actions each one contains. Both live in
 * datasets of one TdmZlecenia, created in the constructor before the controls are bound to them.
 * Wczytaj opens the definitions and brings the actions in line with the current one, while the
 * commands append, save, cancel and delete through the data module. Data observers and control
 * changes request a state update, and ActionListQelTestForm turns the dataset states into the
 * flags that enable commands and panels. Those flags let either a definition or an action be
 * edited, not both at once.
 */
#include "fDefinicjeKartPacjenta.h"

#include "AkcjaOkna.h"
#include "KartaPacjentaRezerwacja.h"
#include "KartyPacjenta.h"
#include "QelComboNavigator.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelProgram.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dLaboratorium.h"
#include "dSystem.h"
#include "dZlecenia.h"
#include "sProcedury.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSizePolicy>
#include <QVBoxLayout>

namespace qel {

namespace {

// Lines of "code=text" for cbTyp. The codes are also tested in code: "DL" switches to laboratory
// tests and hides the unit, "DS" switches to stay types, so a changed code has to be changed there
// too.
const std::vector<std::string> kRodzaje{"DB=Badanie lekarskie", "DG=Badanie diagnostyczne",
                                        "DL=Badanie laboratoryjne", "DA=Zabieg",
                                        "DS=Pobyt w szpitalu",      "DI=Inne"};

// The unit group the unit look-up offers for a kind: a hospital stay
// ("DS", and "SZ" of older definitions) on a ward; "" every unit.
std::string GrupaJednostki(const std::string& typ)
{
    return typ == "SZ" || typ == "DS" ? std::string("O") : GrupaJednostkiDzialania(typ);
}

// The stay types of the program's parameters: "code;name;..." lines.
std::vector<std::string> TypyPobytow()
{
    // Turns each parameter line into "code=name" for a local dictionary. "A;Ward;1" gives
    // "A=Ward", a bare "A" gives "A=A", and a line with a blank code is skipped. Without a running
    // program or without the section the list is empty.
    std::vector<std::string> out;
    TQelProgram* program = TQelProgram::Current();
    const ParamSection* s = program ? program->ProgramParams().FindSection("TypyPobytowSzpitalnych") : nullptr;
    if (!s)
        return out;
    for (const std::string& line : s->Lines()) {
        const std::vector<std::string> items = SplitString(line, ";");
        if (!items.empty() && !Trim(items[0]).empty())
            out.push_back(Trim(items[0]) + "=" + (items.size() > 1 ? Trim(items[1]) : Trim(items[0])));
    }
    return out;
}

TQelDBEdit* Pole(QWidget* parent, const char* name, TQelClientDataSet& ds, const char* field, bool readOnly = false)
{
    auto* e = new TQelDBEdit(parent);
    e->setObjectName(name);
    e->SetDataSource(&ds, field);
    // Used for the looked-up descriptions: the user cannot type into them, and the keys behind
    // them are set by WybierzJednostke and WybierzProcedure.
    if (readOnly) {
        e->setReadOnly(true);
        SetControlLockable(e, false);
    }
    return e;
}

} // namespace

TfrmDefinicjeKartPacjenta::TfrmDefinicjeKartPacjenta(QWidget* parent) : TqelEditForm(parent)
{
    setObjectName("frmDefinicjeKartPacjenta");
    setWindowTitle(QStringLiteral("Definicje kart pacjenta"));
    // Checked before anything is built, because both data modules are constructed on this
    // connection.
    TdmSystem* system = dmSystem();
    if (!system)
        throw Error("Brak połączenia z bazą danych");
    auto& p = ActionList()->Params();
    p.WriteAsString("USERRIGHTS", "ZAKLADKA", "KARTOTEKI");
    p.WriteAsString("USERRIGHTS", "PRAWO", "KARTYPACJENTA");
    p.WriteAsString("USERRIGHTS", "RODZAJ", "F");
    p.WriteAsString("USERRIGHTS", "TYPDOTYCZY", "");
    // FdmZlecenia receives a bare pointer to the laboratory module, so that module is created
    // first and must stay alive while the pointer is in use.
    FdmLaboratorium = std::make_unique<TdmLaboratorium>(*system);
    FdmZlecenia = std::make_unique<TdmZlecenia>(*system);
    FdmZlecenia->dmLaboratorium = FdmLaboratorium.get();
    // A value of 0 or less means that no laboratory is set up. The form still opens, and
    // WybierzProcedure raises the error when tests are to be chosen for a "DL" action.
    FLaboratorium = FdmLaboratorium->LaboratoriumInstalacji();
    if (FLaboratorium > 0)
        FdmLaboratorium->SetLaboratorium(FLaboratorium);
    TQelClientDataSet& d = FdmZlecenia->DefinicjeKartPacjenta;
    TQelClientDataSet& s = FdmZlecenia->SklDefinicjiKartPacjenta;

    // The definition, its actions and their panels at the left, the
    // commands at the right.
    auto* rzad = new QHBoxLayout;
    auto* lewa = new QVBoxLayout;
    auto* boki = new QVBoxLayout;
    rzad->addLayout(lewa, 1);
    rzad->addLayout(boki);
    ClientLayout()->addLayout(rzad, 1);

    WykazDefinicji = new TQelComboNavigator(Client());
    WykazDefinicji->setObjectName("WykazDefinicji");
    WykazDefinicji->setMaxVisibleItems(20);
    WykazDefinicji->DataSource = &d;
    WykazDefinicji->KeyDataField = "Klucz";
    WykazDefinicji->NameDataField = "Nazwa";
    WykazDefinicji->OnChange = [this](TQelComboNavigator&) { UpdateFormState(); };
    lewa->addWidget(WykazDefinicji);

    auto* definicja = new QGroupBox(QStringLiteral("Definicja"), Client());
    definicja->setObjectName("pnDefinicja");
    auto* fd = new QGridLayout(definicja);
    edNazwa = Pole(definicja, "edNazwa", d, "NAZWA");
    cbZestaw = new TQelDBComboBox(definicja);
    cbZestaw->setObjectName("cbZestaw");
    cbZestaw->SetDictionary("ZestawyFormatek");
    cbZestaw->SetDataSource(&d, "ZESTAW");
    chWRejestracji = new TQelDBCheckBox(definicja);
    chWRejestracji->setObjectName("chWRejestracji");
    chWRejestracji->setText(QStringLiteral("W rejestracji"));
    chWRejestracji->SetValues("T", "N");
    chWRejestracji->SetDataSource(&d, "WREJESTRACJI");
    lbZestawRej = new QLabel(QStringLiteral("Zestaw rejestracji"), definicja);
    cbZestawRej = new TQelDBComboBox(definicja);
    cbZestawRej->setObjectName("cbZestawRej");
    cbZestawRej->SetDictionary("ZestawyFormatek");
    cbZestawRej->SetDataSource(&d, "ZESTAW_REJ");
    lbZestawRej->setBuddy(cbZestawRej);
    auto* lbNazwa = new QLabel(QStringLiteral("Nazwa"), definicja);
    lbNazwa->setBuddy(edNazwa);
    auto* lbZestaw = new QLabel(QStringLiteral("Zestaw lekarza"), definicja);
    lbZestaw->setBuddy(cbZestaw);
    fd->addWidget(lbNazwa, 0, 0);
    fd->addWidget(edNazwa, 0, 1);
    fd->addWidget(lbZestaw, 0, 2);
    fd->addWidget(cbZestaw, 0, 3);
    fd->addWidget(chWRejestracji, 1, 1);
    fd->addWidget(lbZestawRej, 1, 2);
    fd->addWidget(cbZestawRej, 1, 3);
    fd->setColumnStretch(1, 2);
    fd->setColumnStretch(3, 1);
    lewa->addWidget(definicja);

    grdSkladniki = new TQelDBGrid(Client());
    grdSkladniki->setObjectName("grdSkladniki");
    grdSkladniki->SetColumns({{"OpisAktywne", " ", 24},
                              {"ROK", "Rok", 50},
                              {"MIESIAC", "M-c", 50},
                              {"DZIEN", "Dzień", 50},
                              {"NAZWA", "Nazwa", 230},
                              {"OpisTypu", "Rodzaj", 150},
                              {"OpisProcedury", "Procedura", 220},
                              {"OpisDozodoru", "Dozodor", 200}});
    grdSkladniki->setMinimumHeight(120);
    lewa->addWidget(grdSkladniki, 1);

    pnSkladnik = new QGroupBox(QStringLiteral("Działanie"), Client());
    pnSkladnik->setObjectName("pnSkladnik");
    auto* fs = new QGridLayout(pnSkladnik);
    // The three numbers are an offset, not a calendar date: 0, 6, 0 reads as six months from the
    // day the card is created.
    edRok = Pole(pnSkladnik, "edRok", s, "ROK");
    edMiesiac = Pole(pnSkladnik, "edMiesiac", s, "MIESIAC");
    edDzien = Pole(pnSkladnik, "edDzien", s, "DZIEN");
    auto* termin = new QHBoxLayout;
    for (auto [caption, edit] : {std::pair{"Rok", edRok}, std::pair{"M-c", edMiesiac}, std::pair{"Dzień", edDzien}}) {
        auto* l = new QLabel(QString::fromUtf8(caption), pnSkladnik);
        l->setBuddy(edit);
        edit->setMaximumWidth(60);
        termin->addWidget(l);
        termin->addWidget(edit);
    }
    termin->addWidget(new QLabel(QStringLiteral("od daty utworzenia karty"), pnSkladnik));
    termin->addStretch(1);
    fs->addLayout(termin, 0, 0, 1, 2);
    edNazwaSkladnika = Pole(pnSkladnik, "edNazwaSkladnika", s, "NAZWA");
    auto* lbNazwaS = new QLabel(QStringLiteral("Nazwa"), pnSkladnik);
    lbNazwaS->setBuddy(edNazwaSkladnika);
    fs->addWidget(lbNazwaS, 0, 2);
    fs->addWidget(edNazwaSkladnika, 0, 3, 1, 2);
    cbTyp = new TQelDBComboBox(pnSkladnik);
    cbTyp->setObjectName("cbTyp");
    cbTyp->SetLocalDictionary(kRodzaje);
    cbTyp->SetDataSource(&s, "TYP");
    auto* lbTyp = new QLabel(QStringLiteral("Rodzaj"), pnSkladnik);
    lbTyp->setBuddy(cbTyp);
    fs->addWidget(lbTyp, 1, 0);
    fs->addWidget(cbTyp, 1, 1);
    lbTypWizyty = new QLabel(QStringLiteral("Typ wizyty"), pnSkladnik);
    // Two combos share the field TYPWIZYTY, because visits and hospital stays take their codes
    // from different dictionaries. ActionListQelTestForm shows the one that fits the action's kind
    // and hides the other, or both for "DL".
    TypWizytyP = new TQelDBComboBox(pnSkladnik);
    TypWizytyP->setObjectName("TypWizytyP");
    TypWizytyP->SetDictionary("TypWizytyWGabinecie");
    TypWizytyP->SetDataSource(&s, "TYPWIZYTY");
    TypWizytyS = new TQelDBComboBox(pnSkladnik);
    TypWizytyS->setObjectName("TypWizytyS");
    TypWizytyS->SetLocalDictionary(TypyPobytow());
    TypWizytyS->SetDataSource(&s, "TYPWIZYTY");
    lbTypWizyty->setBuddy(TypWizytyP);
    auto* typy = new QHBoxLayout;
    typy->setContentsMargins(0, 0, 0, 0);
    typy->addWidget(TypWizytyP);
    typy->addWidget(TypWizytyS);
    fs->addWidget(lbTypWizyty, 1, 2);
    fs->addLayout(typy, 1, 3, 1, 2);
    lbDozodor = new QLabel(QStringLiteral("Dozodor"), pnSkladnik);
    edDozodor = Pole(pnSkladnik, "edDozodor", s, "OpisDozodoru", true);
    lbDozodor->setBuddy(edDozodor);
    btDozodor = new QPushButton(QStringLiteral("..."), pnSkladnik);
    btDozodor->setObjectName("btDozodor");
    btDozodor->setToolTip(QStringLiteral("Wybór jednostki organizacyjnej"));
    auto* dozodor = new QHBoxLayout;
    dozodor->setContentsMargins(0, 0, 0, 0);
    dozodor->addWidget(edDozodor, 1);
    dozodor->addWidget(btDozodor);
    fs->addWidget(lbDozodor, 2, 0);
    fs->addLayout(dozodor, 2, 1);
    auto* lbProcedura = new QLabel(QStringLiteral("Procedura"), pnSkladnik);
    edProcedura = Pole(pnSkladnik, "edProcedura", s, "OpisProcedury", true);
    lbProcedura->setBuddy(edProcedura);
    btProcedura = new QPushButton(QStringLiteral("..."), pnSkladnik);
    btProcedura->setObjectName("btProcedura");
    btProcedura->setToolTip(QStringLiteral("Wybór procedury"));
    auto* procedura = new QHBoxLayout;
    procedura->setContentsMargins(0, 0, 0, 0);
    procedura->addWidget(edProcedura, 1);
    procedura->addWidget(btProcedura);
    fs->addWidget(lbProcedura, 2, 2);
    fs->addLayout(procedura, 2, 3);
    chNieaktywny = new TQelDBCheckBox(pnSkladnik);
    chNieaktywny->setObjectName("chNieaktywny");
    chNieaktywny->setText(QStringLiteral("Nieaktywny"));
    // The pair is reversed compared with chWRejestracji: the box says "inactive" but the field
    // says "active", so a tick stores "N" in AKTYWNE.
    chNieaktywny->SetValues("N", "T");
    chNieaktywny->SetDataSource(&s, "AKTYWNE");
    fs->addWidget(chNieaktywny, 2, 4);
    fs->setColumnStretch(1, 1);
    fs->setColumnStretch(3, 1);
    // The panels keep the height they need; the grid takes the rest.
    for (QWidget* panel : {static_cast<QWidget*>(definicja), pnSkladnik})
        panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    lewa->addWidget(pnSkladnik);
    // These are plain buttons, not actions of the form, so the handlers catch errors themselves:
    // an exception must not leave a slot and run through Qt's event loop.
    connect(btDozodor, &QPushButton::clicked, this, [this] {
        try {
            WybierzJednostke();
        } catch (const std::exception& e) {
            ShowActionError(e);
        }
    });
    connect(btProcedura, &QPushButton::clicked, this, [this] {
        try {
            WybierzProcedure();
        } catch (const std::exception& e) {
            ShowActionError(e);
        }
    });
    // Typing puts the record into editing at the first key.
    EdycjaOdPierwszegoZnaku(*this, edNazwa, d);
    for (TQelDBEdit* e : {edRok, edMiesiac, edDzien, edNazwaSkladnika})
        EdycjaOdPierwszegoZnaku(*this, e, s);
    // Ticking the box shows or hides the registration set, which happens in ActionListQelTestForm.
    connect(chWRejestracji, &QCheckBox::toggled, this, [this] { UpdateFormState(); });
    connect(cbTyp, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { UpdateFormState(); });

    // In the state text each line after "[FORM]" is a flag that must be set, or must be clear when
    // it starts with "!". The flags come from ActionListQelTestForm, so a name has to match there.
    // Closing the action dataset keeps the previous definition's actions from showing under the
    // new one.
    auto* actDNowa = AkcjaOkna(*this, "actDNowa", QStringLiteral("Nowa"), "[FORM]\n!EDIT", [this] {
        FdmZlecenia->DefinicjeKartPacjentaAppend("P");
        FdmZlecenia->SklDefinicjiKartPacjenta.Close();
    });
    auto* actDZapisz = AkcjaOkna(*this, "actDZapisz", QStringLiteral("Zapisz"), "[FORM]\nEDYCJADEFINICJI", [this] {
        TQelClientDataSet& d = FdmZlecenia->DefinicjeKartPacjenta;
        // Read before saving, because the save ends the insert state. A new definition needs the
        // full reload, since actDNowa closed the action dataset and the list does not hold the new
        // line yet; the key for finding it is read after the save.
        const bool nowa = d.State() == TDataSetState::dsInsert;
        FdmZlecenia->DefinicjeKartPacjentaZapisz();
        const std::string klucz = d.FieldByName("KLUCZ").AsString();
        if (nowa)
            Wczytaj(klucz);
        else {
            // Only the saved definition's line changes.
            WykazDefinicji->LoadDictionary();
            FdmZlecenia->SynchronizujDefKartyPac();
        }
    });
    auto* actDAnuluj = AkcjaOkna(*this, "actDAnuluj", QStringLiteral("Anuluj"), "[FORM]\nEDYCJADEFINICJI", [this] {
        // Also read before the call that ends the insert. Cancelling a new definition has to
        // reload, because the action dataset was closed when it was started; cancelling a change
        // to an existing one leaves its actions open.
        const bool nowa = FdmZlecenia->DefinicjeKartPacjenta.State() == TDataSetState::dsInsert;
        FdmZlecenia->DefinicjeKartPacjentaAnuluj();
        if (nowa)
            Wczytaj({});
    });
    auto* actDUsun = AkcjaOkna(*this, "actDUsun", QStringLiteral("Usuń"), "[FORM]\n!EDIT\nJESTDEFINICJA", [this] {
        if (!AskYesNo("Czy usunąć definicję karty pacjenta ?"))
            return;
        // The reload passes no key, as the deleted definition can no longer be searched for.
        FdmZlecenia->DefinicjeKartPacjentaUsun();
        Wczytaj({});
    });
    auto* actSNowy = AkcjaOkna(*this, "actSNowy", QStringLiteral("&Nowy"), "[FORM]\n!EDIT\nJESTDEFINICJA",
                               [this] { FdmZlecenia->SklDefinicjiKartPacjentaAppend(); });
    auto* actSZapisz = AkcjaOkna(*this, "actSZapisz", QStringLiteral("&Zapisz"), "[FORM]\nEDYCJASKLADNIKA",
                                 [this] { FdmZlecenia->SklDefinicjiKartPacjentaZapisz(); });
    auto* actSAnuluj = AkcjaOkna(*this, "actSAnuluj", QStringLiteral("&Anuluj"), "[FORM]\nEDYCJASKLADNIKA",
                                 [this] { FdmZlecenia->SklDefinicjiKartPacjentaAnuluj(); });
    // Needs a current action besides the definition, unlike actSNowy, which must also work on a
    // definition that has no actions yet.
    auto* actSUsun = AkcjaOkna(*this, "actSUsun", QStringLiteral("Usuń"), "[FORM]\n!EDIT\nJESTDEFINICJA\nJESTSKLADNIK",
                               [this] {
                                   if (!AskYesNo("Czy usunąć działanie z karty pacjenta ?"))
                                       return;
                                   FdmZlecenia->SklDefinicjiKartPacjentaUsun();
                               });

    // Side panels: the definition's and the actions' commands.
    auto panel = [&](const char* title, const char* name, std::initializer_list<std::pair<TQelCustomAction*, const char*>> akcje) {
        auto* g = new QGroupBox(QString::fromUtf8(title), Client());
        g->setObjectName(name);
        auto* l = new QVBoxLayout(g);
        for (auto [a, name] : akcje)
            l->addWidget(ActionButton(a, name, g));
        boki->addWidget(g);
    };
    panel("Definicja", "pnKomendyDefinicji", {{actDNowa, "btDNowa"}, {actDZapisz, "btDZapisz"}, {actDAnuluj, "btDAnuluj"}, {actDUsun, "btDUsun"}});
    panel("Działania", "pnKomendyDzialan", {{actSNowy, "btSNowy"}, {actSZapisz, "btSZapisz"}, {actSAnuluj, "btSAnuluj"}, {actSUsun, "btSUsun"}});
    boki->addStretch(1);

    auto* menu = new QMenu(this);
    // The menu gets its own QAction objects because its captions differ: "Nowa" is clear under a
    // panel title but not in a menu. A click is forwarded to the form's action, and the enabled
    // state is copied over whenever that action changes.
    auto pozycja = [menu](TQelCustomAction* a, const char* caption) {
        QAction* m = menu->addAction(QString::fromUtf8(caption));
        QObject::connect(m, &QAction::triggered, a, &QAction::trigger);
        QObject::connect(a, &QAction::changed, m, [a, m] { m->setEnabled(a->isEnabled()); });
    };
    pozycja(actDNowa, "Nowa definicja");
    pozycja(actDZapisz, "&Zapisz zmiany");
    pozycja(actDAnuluj, "&Anuluj zmiany");
    pozycja(actDUsun, "Usuń definicję");
    menu->addSeparator();
    pozycja(actSNowy, "&Nowe działanie");
    pozycja(actSZapisz, "&Zapisz zmiany");
    pozycja(actSAnuluj, "&Anuluj zmiany");
    pozycja(actSUsun, "Usuń działanie");
    grdSkladniki->setContextMenuPolicy(Qt::CustomContextMenu);
    // The grid reports the position in viewport coordinates, so the viewport must do the mapping;
    // mapping from the grid itself would shift the menu by the header and frame.
    connect(grdSkladniki, &QWidget::customContextMenuRequested, menu,
            [this, menu](const QPoint& pt) { menu->popup(grdSkladniki->viewport()->mapToGlobal(pt)); });
    resize(1100, 680);
}

TfrmDefinicjeKartPacjenta::~TfrmDefinicjeKartPacjenta()
{
    // Child widgets are deleted by the QWidget base destructor, after the members of this class.
    // The grid therefore has to let go of its dataset here, while FdmZlecenia still exists.
    grdSkladniki->SetDataSet(nullptr);
}

// Reopens the definitions and moves to the one with the given key. An empty key keeps the position
// the opening left, and an unknown key falls back to the first record. The actions are
// synchronized after the positioning, because they depend on the current definition.
void TfrmDefinicjeKartPacjenta::Wczytaj(const std::string& klucz)
{
    TQelClientDataSet& d = FdmZlecenia->DefinicjeKartPacjenta;
    FdmZlecenia->DefinicjeKartPacjentaOtworz("P");
    if (!klucz.empty()) {
        for (d.First(); !d.Eof(); d.Next())
            if (d.FieldByName("KLUCZ").AsString() == klucz)
                break;
        // A match breaks out before Next, so reaching the end here means that the key was not
        // found.
        if (d.Eof())
            d.First();
    }
    FdmZlecenia->SynchronizujDefKartyPac();
    WykazDefinicji->LoadDictionary();
}

void TfrmDefinicjeKartPacjenta::Install()
{
    // The setup must run once: a second pass would register the observers again and repeat each
    // state update. They are added after the first load, so that load does not call them. The base
    // class is called on each pass.
    if (!Installed()) {
        Wczytaj({});
        grdSkladniki->SetDataSet(&FdmZlecenia->SklDefinicjiKartPacjenta);
        FdmZlecenia->SklDefinicjiKartPacjenta.AddDataObserver([this] { UpdateFormState(); });
        FdmZlecenia->DefinicjeKartPacjenta.AddDataObserver([this] { UpdateFormState(); });
    }
    TqelEditForm::Install();
}

void TfrmDefinicjeKartPacjenta::CheckClose()
{
    // Closing is refused while either dataset is being edited, so the user has to save or cancel
    // first; the base class adds its own checks afterwards.
    if (Editing(FdmZlecenia->DefinicjeKartPacjenta) || Editing(FdmZlecenia->SklDefinicjiKartPacjenta))
        throw Error("Dane w trakcie edycji");
    TqelEditForm::CheckClose();
}

// Reads the kind from the dataset, not from cbTyp, and trims it so that padded codes still compare
// equal. With no action it returns "", which matches neither "DL" nor "DS", so the controls for
// ordinary visits are shown.
std::string TfrmDefinicjeKartPacjenta::Typ() const
{
    TQelClientDataSet& s = FdmZlecenia->SklDefinicjiKartPacjenta;
    return s.Active() && !s.IsEmpty() ? Trim(FieldTextIfPresent(s, "TYP")) : std::string();
}

void TfrmDefinicjeKartPacjenta::ActionListQelTestForm()
{
    TqelEditForm::ActionListQelTestForm();
    // Before installation the definitions have not been loaded, so just the base class's states
    // are set.
    if (!FdmZlecenia || !Installed())
        return;
    TQelClientDataSet& d = FdmZlecenia->DefinicjeKartPacjenta;
    TQelClientDataSet& s = FdmZlecenia->SklDefinicjiKartPacjenta;
    const bool jestDef = Biezacy(d), edDef = Editing(d);
    const bool jestSkl = Biezacy(s), edSkl = Editing(s);
    const bool nowySkl = s.Active() && s.State() == TDataSetState::dsInsert;
    SetFormState("JESTDEFINICJA", jestDef);
    SetFormState("EDYCJADEFINICJI", edDef);
    SetFormState("JESTSKLADNIK", jestSkl);
    SetFormState("EDYCJASKLADNIKA", edSkl);
    SetFormState("NOWYSKLADNIK", nowySkl);
    // EDIT covers both datasets. While an action is being edited, for example, the commands with
    // "!EDIT" are off for definitions as well, and only EDYCJASKLADNIKA enables its Save and
    // Cancel.
    SetFormState("EDIT", edDef || edSkl);

    // Each side is locked while the other is being edited: an open action edit disables the
    // definition's fields, and an open definition edit disables the whole action panel.
    const bool definicjaEdytowalna = jestDef && !edSkl;
    for (QWidget* w : std::initializer_list<QWidget*>{edNazwa, cbZestaw, chWRejestracji, cbZestawRej})
        w->setEnabled(definicjaEdytowalna);
    const bool skladnikEdytowalny = jestDef && jestSkl && !edDef;
    pnSkladnik->setEnabled(skladnikEdytowalny);
    // Kind and type are chosen only before the action's first save.
    const bool typEdytowalny = skladnikEdytowalny && nowySkl;
    cbTyp->setEnabled(typEdytowalny);
    TypWizytyP->setEnabled(typEdytowalny);
    TypWizytyS->setEnabled(typEdytowalny);
    // The definition list and the grid are locked during any edit, because choosing another line
    // would move the dataset away from the record being edited.
    WykazDefinicji->setEnabled(!(edDef || edSkl));
    grdSkladniki->setEnabled(!(edDef || edSkl));

    const bool wRejestracji = chWRejestracji->isChecked();
    lbZestawRej->setVisible(wRejestracji);
    cbZestawRej->setVisible(wRejestracji);
    const std::string typ = Typ();
    const bool lab = typ == "DL";
    lbDozodor->setVisible(!lab);
    edDozodor->setVisible(!lab);
    // The picker needs both conditions: laboratory actions have no unit to choose, and on a locked
    // record the button is hidden instead of disabled.
    btDozodor->setVisible(!lab && skladnikEdytowalny);
    btProcedura->setVisible(skladnikEdytowalny);
    lbTypWizyty->setText(typ == "DS" ? QStringLiteral("Typ pobytu") : QStringLiteral("Typ wizyty"));
    lbTypWizyty->setVisible(!lab);
    TypWizytyS->setVisible(typ == "DS");
    TypWizytyP->setVisible(!lab && typ != "DS");
    // The label's shortcut has to lead to the combo that is visible at the moment.
    lbTypWizyty->setBuddy(typ == "DS" ? static_cast<QWidget*>(TypWizytyS) : TypWizytyP);
}

// Opens the unit look-up limited to the group for the action's kind, for example "O" for "DS", and
// stores the chosen key in DOZODOR. The look-up returns its result through the local parameter
// object, which must exist until the modal window closes.
void TfrmDefinicjeKartPacjenta::WybierzJednostke()
{
    TQelClientDataSet& s = FdmZlecenia->SklDefinicjiKartPacjenta;
    if (!Biezacy(s))
        return;
    FormRef<TqelForm> okno;
    TQelOpenDataObject wybor;
    FormOptions o;
    o.modal = true;
    o.masterForm = this;
    o.releaseAfterClose = true;
    o.paramObject = &wybor;
    o.args = {Arg(GrupaJednostki(Typ()))};
    if (!ExecuteFormByName("TskZaklady", okno, o, "Wybór jednostki organizacyjnej"))
        return;
    const std::int64_t zaklad = wybor.IntOf("KLUCZ");
    // No key means that nothing was chosen. The record enters editing after this test, so a
    // look-up without a choice does not leave it in edit mode.
    if (zaklad <= 0)
        return;
    if (!Editing(s))
        s.Edit();
    s.FieldByName("DOZODOR").SetAsInteger(zaklad);
    UpdateFormState();
}

// A "DL" action gets a list of laboratory tests in LABORATORIUM, other kinds a single procedure
// key in PROCEDURA. In both cases the record enters editing once a choice has been made, and NAZWA
// is filled just when blank, so a name typed by the user is kept.
void TfrmDefinicjeKartPacjenta::WybierzProcedure()
{
    TQelClientDataSet& s = FdmZlecenia->SklDefinicjiKartPacjenta;
    if (!Biezacy(s))
        return;
    if (Typ() == "DL") {
        if (FLaboratorium <= 0)
            throw Error("Brak definicji laboratorium w systemie");
        std::string dane = FieldTextIfPresent(s, "LABORATORIUM");
        // dane goes in with the stored selection and is written back to the record after
        // confirmation. Without a supplied Okna the substitute from OknaZlecenKartyNiedostepne is
        // called.
        if (!(Okna ? *Okna : OknaZlecenKartyNiedostepne()).WyborBadan(FLaboratorium, dane))
            return;
        if (!Editing(s))
            s.Edit();
        s.FieldByName("LABORATORIUM").SetAsString(dane);
        if (Trim(FieldTextIfPresent(s, "NAZWA")).empty())
            s.FieldByName("NAZWA").SetAsString("Badanie laboratoryjne");
    } else {
        std::int64_t procedura = 0;
        std::string nazwa;
        FormRef<TqelForm> okno;
        FormOptions o;
        o.modal = true;
        o.masterForm = this;
        o.releaseAfterClose = true;
        // The look-up starts from the unit already set for the action; without one the key passed
        // is 0.
        o.args = {Arg(static_cast<int>(FieldIntIfPresent(s, "DOZODOR"))), Arg(FieldTextIfPresent(s, "OpisDozodoru"))};
        // The key and name are copied while the look-up still exists, because it is released after
        // closing. If the form is not a seek form or has no record, procedura stays 0 and the
        // method ends without touching the action.
        o.onSetResult = [&procedura, &nazwa](TqelForm& form) {
            auto* seek = qobject_cast<TqelSeekForm*>(&form);
            TQelClientDataSet* ds = seek ? seek->DataSet() : nullptr;
            if (ds && ds->Active() && !ds->IsEmpty()) {
                procedura = ds->FieldByName("KLUCZ").AsInteger();
                nazwa = Trim(FieldTextIfPresent(*ds, "NAZWA"));
            }
        };
        ExecuteFormByName("TskProcedury", okno, o, "Wybór procedury");
        if (procedura <= 0)
            return;
        if (!Editing(s))
            s.Edit();
        s.FieldByName("PROCEDURA").SetAsInteger(procedura);
        if (Trim(FieldTextIfPresent(s, "NAZWA")).empty())
            s.FieldByName("NAZWA").SetAsString(nazwa.substr(0, 40));
    }
    UpdateFormState();
}

// May be called repeatedly: a name that already has a factory is skipped. The procedure look-up is
// registered as well, because WybierzProcedure opens it by name.
void ZarejestrujDefinicjeKartPacjenta()
{
    if (!FormFactoryRegistered("TfrmDefinicjeKartPacjenta"))
        RegisterFormFactory("TfrmDefinicjeKartPacjenta", [] { return new TfrmDefinicjeKartPacjenta(); });
    if (!FormFactoryRegistered("TskProcedury"))
        RegisterFormFactory("TskProcedury", [] { return new TskProcedury(); });
}

} // namespace qel
