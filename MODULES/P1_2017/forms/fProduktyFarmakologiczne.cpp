/*
 * Builds the editing page for drugs on top of the warehouse product template and adds the codes,
 * the tariffs, the unit's formulary entry and a personal product list. The constructors create
 * widgets and actions without touching data, and the first Install ties them to the datasets held
 * by FProduktyMagazynu. From then on each state test goes through ActionListQelTestForm, which
 * redraws the formulary part and sets the states that the code actions wait for. Codes come from
 * two picker forms whose chosen row is handed back through a callback. Two flags,
 * FZmianaReceptariusza and FObslugaMinOpk, keep dataset changes and widget updates from triggering
 * each other in a circle.
 */
#include "fProduktyFarmakologiczne.h"

#include "QelActions.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelNumbers.h"
#include "QelVariant.h"
#include "QelProgram.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dOsoby.h"
#include "dProduktyMagazynu.h"
#include "dStanyMagazynowe.h"
#include "dlgPHI_OpisProduktu.h"
#include "oFinanse.h"
#include "oMagazynu.h"
#include "prnStanyMagazynoweApteczne.h"
#include "sBazaLekow.h"
#include "sPharmindex.h"
#include "sProdukty.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QPushButton>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>

namespace qel {

namespace {

const char* const kKodTegoTypu = "Produkt posiada już kod wybranego typu";

// Gives 0 for a closed or empty set, a missing field and a null alike. Callers take 0 as "no
// record", which is why they test for keys above zero before using the result.
std::int64_t Klucz(TQelClientDataSet& ds, const char* pole)
{
    if (!ds.Active() || ds.IsEmpty())
        return 0;
    DataSetField* f = ds.FindField(pole);
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

bool Edycja(const TQelClientDataSet& ds)
{
    return ds.State() == TDataSetState::dsEdit || ds.State() == TDataSetState::dsInsert;
}

// Whether the product's code list holds a code of the type (the cursor is kept).
bool MaKodTypu(TQelClientDataSet& kody, const std::string& typ)
{
    // Leaves before the bookmark is taken, as there is no row to return to.
    if (!kody.Active() || kody.IsEmpty())
        return false;
    const TBookmark miejsce = kody.GetBookmark();
    bool jest = false;
    // The step to the next row runs before the loop condition is checked, so after a match the
    // cursor already stands one row further. The bookmark puts it back, and the grid keeps the
    // user's row. Only the stored type is trimmed, so the caller must pass a trimmed one.
    for (kody.First(); !kody.Eof() && !jest; kody.Next())
        jest = Trim(kody.FieldByName("TYP").AsString()) == typ;
    kody.GotoBookmark(miejsce);
    return jest;
}

} // namespace

// Picks the rights tab from the unit's group letter. The letter is trimmed but the case counts: "
// P " gives DOZODORY, while "p", "T" or an empty group falls through to MEDYCYNA.
std::string ZakladkaPrawMedycznych(const std::string& grupa)
{
    static const std::pair<const char*, const char*> kZakladki[] = {
        {"R", "REJESTRACJA"}, {"I", "IZBYPRZYJEC"}, {"O", "ODDZIALY"},   {"B", "BLOKOPERACYJNY"},
        {"P", "DOZODORY"},    {"D", "DIAGNOSTYKA"}, {"Z", "ZUZUZED"},
    };
    const std::string g = Trim(grupa);
    for (const auto& [litera, zakladka] : kZakladki)
        if (g == litera)
            return zakladka;
    return "MEDYCYNA";
}

// Turns a minimum typed in packages into single units: 2.5 packages of 30 give 75. PrzeliczMinimum
// calls it only when the package contents are above zero.
double MinimumZOpakowan(double opakowan, double iloscWOpak) { return RoundValue(4, opakowan * iloscWOpak); }

// Asks for the two dictionary files of the chemotherapy import. The paths are read-only text,
// filled through the file chooser, and OK depends on both being present.
TdlgPlikiChemii::TdlgPlikiChemii(QWidget* parent) : TdlgDialogs(parent)
{
    setObjectName("dlgPlikiChemii");
    setWindowTitle(QStringLiteral("Pobranie słowników produktów chemioterapii"));
    auto* g = new QGridLayout();
    auto wiersz = [this, g](int nr, const char* etykieta, const char* nazwa, QLineEdit*& edycja, QPushButton*& przycisk) {
        // Each entry takes two grid rows, the label above and the path with its button below:
        // entry 1 lands in rows 2 and 3. That is why the note further down starts at row 4.
        g->addWidget(new QLabel(QString::fromUtf8(etykieta), DataArea()), nr * 2, 0, 1, 2);
        edycja = new QLineEdit(DataArea());
        edycja->setObjectName(nazwa);
        edycja->setReadOnly(true);
        g->addWidget(edycja, nr * 2 + 1, 0);
        przycisk = new QPushButton(QStringLiteral("Pobierz"), DataArea());
        przycisk->setObjectName(QString("btn") + nazwa);
        g->addWidget(przycisk, nr * 2 + 1, 1);
        // The handler copies the pointer held in edycja at this moment, so the connection has to
        // come after the line edit is created.
        connect(przycisk, &QPushButton::clicked, this, [this, edycja] { Pobierz(edycja); });
    };
    wiersz(0, "Słownik dla produktów chemioterapii *.xml (mniejszy)", "edSlownik", edSlownik, btnSlownik);
    wiersz(1, "Wykaz produktów chemioterapii *.xml lub *.prh  (większy)", "edWykaz", edWykaz, btnWykaz);
    lUwaga = new QLabel(
        QString::fromUtf8("UWAGA : *.prh to jest spakowany *.xml. Jak prh nie daje się odczytać to należy go "
                          "rozpakować do xml"),
        DataArea());
    lUwaga->setObjectName("lUwaga");
    lUwaga->setWordWrap(true);
    g->addWidget(lUwaga, 4, 0, 1, 2);
    DataLayout()->addLayout(g);
    acnOK->SetActionStates("[FORM]\nSAPLIKI");
    // The chooser is kept as a replaceable function, and Pobierz copes with it being unset. An
    // empty result stands for a cancelled choice.
    WybierzPlik = [this] {
        return QFileDialog::getOpenFileName(this, QString(), QString(),
                                            QStringLiteral("Pliki XML (*.xml);;Plik produktów (*.prh);;Wszystkie pliki (*)"))
            .toStdString();
    };
    // Sets the state once at the start, so that OK begins disabled while both paths are empty.
    UstawStan();
}

std::string TdlgPlikiChemii::PlikSlownika() const { return edSlownik->text().toStdString(); }
std::string TdlgPlikiChemii::PlikWykazu() const { return edWykaz->text().toStdString(); }

// A cancelled choice keeps the path picked before. The state is recomputed either way.
void TdlgPlikiChemii::Pobierz(QLineEdit* cel)
{
    const std::string plik = WybierzPlik ? WybierzPlik() : std::string();
    if (!plik.empty())
        cel->setText(QString::fromStdString(plik));
    UstawStan();
}

void TdlgPlikiChemii::UstawStan()
{
    SetFormState("SAPLIKI", !edSlownik->text().isEmpty() && !edWykaz->text().isEmpty());
    ActionList()->UpdateFormState(true, false);
}

// Lays out the page and its actions. The object name of each edit and dictionary box is also the
// name of its dataset field, because Install binds them by that name; renaming a widget therefore
// changes what it shows and writes.
TfrmProduktyFarmakologiczne::TfrmProduktyFarmakologiczne(QWidget* parent) : TfrmProduktyMagazynuTemplate(parent)
{
    setObjectName("frmProduktyFarmakologiczne");
    setWindowTitle(QStringLiteral("Produkty farmakologiczne"));
    FTypMaterialu = "L";
    auto& p = ActionList()->Params();
    // Starting values for the rights query. ZAKLADKA and TYPDOTYCZY are overwritten in
    // PrawaWgGrupyJednostki once the rights are set for the unit's group; PRAWO and RODZAJ are not
    // changed there.
    p.WriteAsString("USERRIGHTS", "ZAKLADKA", "MEDYCYNA");
    p.WriteAsString("USERRIGHTS", "PRAWO", "RECEPTARIUSZ");
    p.WriteAsString("USERRIGHTS", "RODZAJ", "F");
    p.WriteAsString("USERRIGHTS", "TYPDOTYCZY", "T");

    auto* strona = new QHBoxLayout(tsOpis);
    auto* lewa = new QFormLayout();
    auto* prawa = new QVBoxLayout();
    strona->addLayout(lewa, 1);
    strona->addLayout(prawa, 1);
    auto edycja = [this, lewa](const char* nazwa, const char* etykieta) {
        auto* e = new TQelDBEdit(tsOpis);
        e->setObjectName(nazwa);
        lewa->addRow(new QLabel(QString::fromUtf8(etykieta), tsOpis), e);
        Edycje.push_back(e);
        return e;
    };
    // Without a dictionary name the box gets no dictionary here, and the caller supplies a local
    // list through the returned pointer, as the two T/N and T/I fields do.
    auto slownik = [this, lewa](const char* nazwa, const char* etykieta, const char* nazwaSlownika) {
        auto* c = new TQelDBComboBox(tsOpis);
        c->setObjectName(nazwa);
        if (nazwaSlownika)
            c->SetDictionary(nazwaSlownika);
        lewa->addRow(new QLabel(QString::fromUtf8(etykieta), tsOpis), c);
        Slowniki.push_back(c);
        return c;
    };
    edycja("NAZWA", "Nazwa");
    edycja("NAZWA_MNAR", "N. międzynarodowa");
    slownik("GRUPA", "Rodzaj", "GrupyLeku");
    slownik("JM", "JM", "JednostkiMiaryLekow");
    edycja("SYMBOL", "Symbol");
    edycja("NAZWA_HANDLOWA", "Nazwa handlowa");
    edycja("PRODUCENT", "Producent");
    edycja("OPIS", "Opis produktu");
    slownik("POSTAC", "Postać", "PostacieLekow");
    edycja("DAWKA", "Podstawowa dawka leku");
    slownik("JM_EWID", "Jednostka ewidencyjna", "JednostkiMiaryLekow");
    edycja("ILOSC_DAWEK", "Ilość dawek");
    edycja("ILOSC_J_MIARY", "Ilość w jednostce");
    slownik("JM_OPAK", "Opakowanie", "Opakowania");
    edycja("ILOSC_W_OPAK", "Ilość w opakowaniu");
    slownik("ODPLATNOSC", "Odpłatność", "OdplatnoscRecepty");
    slownik("KRAJ_KOD", "Kraj", "DokUbezp_Panstwa");
    edycja("KOD_KRESKOWY", "Kod kresk. EAN");
    edycja("BladEAN", "")->setReadOnly(true);
    edycja("KOD_NFZ", "Kod NFZ");
    slownik("DO_ZSMOPL", "Sprawozdawany do ZSMOPL", nullptr)->SetLocalDictionary({"T=Tak", "N=Nie"});
    slownik("CHEMIOTERAPIA", "Chemioterapia", nullptr)->SetLocalDictionary({"T=Chemioterapia", "I=Inne rozliczane"});

    cbReceptariusz = new QCheckBox(QStringLiteral("W receptariuszu jednostki"), tsOpis);
    cbReceptariusz->setObjectName("cbReceptariusz");
    prawa->addWidget(cbReceptariusz);
    gbReceptariusz = new QGroupBox(tsOpis);
    gbReceptariusz->setObjectName("gbReceptariusz");
    auto* rec = new QFormLayout(gbReceptariusz);
    MINIMUM = new TQelDBEdit(gbReceptariusz);
    MINIMUM->setObjectName("MINIMUM");
    rec->addRow(new QLabel(QStringLiteral("&Minimalny stan"), gbReceptariusz), MINIMUM);
    edMinimumOpk = new QLineEdit(gbReceptariusz);
    edMinimumOpk->setObjectName("edMinimumOpk");
    lMinimumOpk = new QLabel(gbReceptariusz);
    lMinimumOpk->setObjectName("lMinimumOpk");
    rec->addRow(lMinimumOpk, edMinimumOpk);
    PARTIA = new TQelDBEdit(gbReceptariusz);
    PARTIA->setObjectName("PARTIA");
    rec->addRow(new QLabel(QStringLiteral("Partia dostawy"), gbReceptariusz), PARTIA);
    prawa->addWidget(gbReceptariusz);
    // Created hidden and without a caption. Install gives it the person's name and shows it when a
    // personal list applies.
    cbOsoby = new QCheckBox(tsOpis);
    cbOsoby->setObjectName("cbOsoby");
    cbOsoby->hide();
    prawa->addWidget(cbOsoby);
    grKody = new TQelDBGrid(tsOpis);
    grKody->setObjectName("grKody");
    grKody->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grKody->SetColumns({{"TYP", "Typ"}, {"KOD", "Kod"}, {"BLOZ7", "BLOZ7"}, {"Opis", "Opis produktu"}});
    prawa->addWidget(grKody, 1);
    // The code actions act on the grid above: their buttons stand under it,
    // which also keeps the form's own button row within a 1366 px screen.
    auto* przyciskiKodow = new QHBoxLayout();
    prawa->addLayout(przyciskiKodow);
    grTaryfy = new TQelDBGrid(tsOpis);
    grTaryfy->setObjectName("grTaryfy");
    grTaryfy->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grTaryfy->SetColumns({{"KOD_KATALOGU", "Katalog"},
                          {"DATA_OD", "Od"},
                          {"DATA_DO", "do"},
                          {"LB_ROZ_JEDNOSTEK", "Jednostek"},
                          {"TARYFA_BAZOWA", "Taryfa bazowa"}});
    prawa->addWidget(grTaryfy, 1);

    grStany->SetColumns({{"NAZWAZAKLADU", "Jednostka"},
                         {"SERIA", "Seria"},
                         {"DATA_WAZNOSCI", "Ważność do"},
                         {"ILOSC", "Ilość"},
                         {"IloscOpak", "Opakowań"},
                         {"WARTOSC", "Wartość"},
                         {"NazwImieAdres", "Pacjent"}});
    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName("StatusBar");
    ClientLayout()->addWidget(StatusBar);

    // The clicked signal comes from the user and not from setChecked, so refreshing the box from
    // data does not start a change. Errors are caught here because an exception must not leave a
    // Qt slot, and the following state update brings the box back in line with the data.
    connect(cbReceptariusz, &QCheckBox::clicked, this, [this] {
        try {
            ZmianaReceptariusza();
        } catch (const std::exception& e) {
            ShowActionError(e);
        }
        UpdateFormState();
    });
    connect(cbOsoby, &QCheckBox::clicked, this, [this] {
        try {
            ZmianaListyOsoby();
        } catch (const std::exception& e) {
            ShowActionError(e);
        }
        UpdateFormState();
    });
    // Typing in the package box puts the unit's row into edit mode, so the form knows of a pending
    // change. The flag is held meanwhile, because a refresh caused by Edit would otherwise
    // overwrite the text being typed.
    connect(edMinimumOpk, &QLineEdit::textEdited, this, [this] {
        if (FObslugaMinOpk || !FProduktyMagazynu)
            return;
        FObslugaMinOpk = true;
        TQelClientDataSet& z = FProduktyMagazynu->ZakladyProduktow;
        if (ZakladBiezacegoProduktu() && !Edycja(z))
            z.Edit();
        FObslugaMinOpk = false;
        UpdateFormState();
    });
    // The conversion waits until the entry is finished, as a number that is still being typed may
    // not parse yet.
    connect(edMinimumOpk, &QLineEdit::editingFinished, this, [this] {
        try {
            PrzeliczMinimum();
        } catch (const std::exception& e) {
            ShowActionError(e);
        }
    });
    ZbudujAkcjeLekow(przyciskiKodow);
}

// The two grids let go of their datasets before the rest of the form is torn down, and then the
// picker forms are released.
TfrmProduktyFarmakologiczne::~TfrmProduktyFarmakologiczne()
{
    grKody->SetDataSet(nullptr);
    grTaryfy->SetDataSet(nullptr);
    ReleaseForm(skPharmindex);
    ReleaseForm(FskBazaLekow);
}

// Creates the code and import actions and hooks into the template's save. In the state lists "!"
// demands that a state is off; JESTKOD, POBRANIEKODU and PHARMINDEX are computed in
// ActionListQelTestForm.
void TfrmProduktyFarmakologiczne::ZbudujAkcjeLekow(QBoxLayout* przyciskiKodow)
{
    auto dodaj = [this](TQelCustomAction* a, const char* nazwa, const char* stany) {
        a->setObjectName(nazwa);
        a->SetActionStates(stany);
    };
    auto* pobierz = new TQelAction(QStringLiteral("&Pobierz"), ActionList());
    dodaj(pobierz, "actKodPobierz", "[FORM]\nJESTPRODUKT\nPOBRANIEKODU\n[USER]\nEDIT");
    pobierz->setToolTip(QStringLiteral("&Pobierz nowy kod"));
    pobierz->OnExecute = [this](TQelAction&) {
        FormOptions o;
        o.modal = true;
        o.masterForm = this;
        // The type preselected in the picker comes from the program's variables, and stays 0 when
        // no program object exists.
        int typ = 0;
        if (TQelProgram* program = TQelProgram::Current())
            typ = static_cast<int>(program->ProgramVariables().ReadAsInteger("Domyslne", "TypBazyLekow", 0));
        o.args = {Arg(typ)};
        // The callback receives the form run by ExecuteForm just below, so the cast to the
        // picker's type holds. A picker without a dataset adds no code.
        o.onSetResult = [this](TqelForm& f) {
            if (TQelClientDataSet* ds = static_cast<TskBazaLekow&>(f).DataSet())
                KodZBazyLekow(*ds);
        };
        ExecuteForm(FskBazaLekow, o);
        UpdateFormState();
    };

    auto* phi = new TQelAction(QStringLiteral("Pharmindex"), ActionList());
    dodaj(phi, "actPharmindex", "[FORM]\nJESTPRODUKT\nPOBRANIEKODU\n[USER]\nEDIT");
    phi->OnExecute = [this](TQelAction&) {
        FormOptions o;
        o.modal = true;
        o.masterForm = this;
        o.onSetResult = [this](TqelForm& f) {
            auto& sk = static_cast<TskPharmindex&>(f);
            if (TQelClientDataSet* ds = sk.DataSet())
                KodZPharmindex(*ds, sk.OdplatnoscWyboru());
        };
        ExecuteForm(skPharmindex, o);
        UpdateFormState();
    };

    auto* usun = new TQelDBAction(QStringLiteral("Usuń"), ActionList());
    // Deletion is a transaction of its own, so it is barred while the product is being edited.
    dodaj(usun, "actKodUsun", "[FORM]\nJESTPRODUKT\n!EDIT\nJESTKOD\n[USER]\nEDIT");
    usun->setToolTip(QStringLiteral("Usuń kod produktu"));
    // Answering "No" throws SilentAbort here, ahead of the step that deletes the code.
    usun->BeforeTransaction = [](TQelDBAction&) {
        if (!AskYesNo("Czy usunąć kod z opisu produktu ?"))
            throw SilentAbort();
    };
    usun->InsideTransaction = [this](TQelDBAction&) { FProduktyMagazynu->KodProduktuUsun(); };
    usun->AfterCommit = [this](TQelDBAction&) { UpdateFormState(); };

    auto* opis = new TQelAction(QStringLiteral("Opis produktu z bazy Pharmindex"), ActionList());
    // The PHARMINDEX state requires the current code row to be of type PHI, so the KOD passed on
    // belongs to that database and not to another code type.
    dodaj(opis, "actOpisPharmindex", "[FORM]\n!EDIT\nPHARMINDEX");
    opis->OnExecute = [this](TQelAction&) {
        PokazOpisProduktuPharmindex(TrimmedTextIfPresent(FProduktyMagazynu->KodyProduktow, "KOD"), this);
    };

    auto* import = new TQelDBAction(QStringLiteral("Import produktów chemioterapii"), ActionList());
    dodaj(import, "actImportChemioterapii", "[FORM]\n!EDIT\n!JESTPRODUKT\n!WYWOLANIEDLAPRODUKTU");
    // Carries the two paths from the dialog step to the import step. It is shared because both
    // handlers outlive this method and must see the same pair.
    auto pliki = std::make_shared<std::pair<std::string, std::string>>();
    import->BeforeTransaction = [this, pliki](TQelDBAction&) {
        DialogOptions o;
        o.masterForm = this;
        if (!ExecuteDialog(dlgPlikiChemii, o))
            throw SilentAbort();
        *pliki = {dlgPlikiChemii->PlikSlownika(), dlgPlikiChemii->PlikWykazu()};
    };
    import->InsideTransaction = [this, pliki](TQelDBAction&) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Restores the cursor in its destructor, so the wait cursor also goes away when the import
        // throws.
        struct Kursor {
            ~Kursor() { QApplication::restoreOverrideCursor(); }
        } kursor;
        FProduktyMagazynu->OdczytChemioterapii(pliki->first, pliki->second, [this](const std::string& tekst) {
            StatusBar->showMessage(QString::fromStdString(tekst));
            // Lets the status text repaint during the long import but holds back clicks and keys,
            // so the user cannot start another action in the middle of the transaction.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    };
    import->AfterCommit = [this](TQelDBAction&) {
        StatusBar->clearMessage();
        InfoMessage("Wykaz produktów odczytano");
        UpdateFormState();
    };
    import->AfterRollback = [this](TQelDBAction&) { StatusBar->clearMessage(); };

    // The button name is the action name with "act" replaced by "btn": actKodUsun becomes
    // btnKodUsun. Action names here must keep a three-letter prefix.
    for (TQelCustomAction* a : std::initializer_list<TQelCustomAction*>{pobierz, phi, usun, opis})
        przyciskiKodow->addWidget(ActionButton(a, ("btn" + a->objectName().toStdString().substr(3)).c_str(), tsOpis));
    przyciskiKodow->addStretch(1);
    DodajPrzycisk(import, "btnImportChemioterapii", 7);

    // The save: the template's check, then the minimum typed in packages.
    if (auto* zapisz = dynamic_cast<TQelDBAction*>(Akcja("actZapisz"))) {
        // The template's handler is copied before being replaced, so its check still runs and runs
        // first.
        auto test = zapisz->BeforeTransaction;
        zapisz->BeforeTransaction = [this, test](TQelDBAction& a) {
            if (test)
                test(a);
            // Repeats the conversion for a save started while the package box still has the focus
            // and its entry has not been finished. Text that is not a number throws here, ahead of
            // the save itself.
            PrzeliczMinimum();
        };
    }
}

// Fits a rights request to the group of the program's current unit. Group "P" gives the tab
// DOZODORY and the type "P", and the form takes over the program's unit. Without a program the
// group is empty, the tab is MEDYCYNA and the form's unit stays as it was. The other fields of the
// request pass through unchanged.
UserRightsRequest PrawaWgGrupyJednostki(TqelForm& form, const UserRightsRequest& request)
{
    TQelProgram* program = TQelProgram::Current();
    const std::string grupa = program ? Trim(program->OrgUnitGroup()) : std::string();
    auto& p = form.ActionList()->Params();
    p.WriteAsString("USERRIGHTS", "ZAKLADKA", ZakladkaPrawMedycznych(grupa));
    p.WriteAsString("USERRIGHTS", "TYPDOTYCZY", grupa);
    // Group "T" keeps whatever unit the form already has.
    if (grupa != "T" && program) {
        form.FZakladOrg = program->OrgUnitKey();
        form.FNazwaZakladuOrg = program->OrgUnitName();
    }
    UserRightsRequest r = request;
    r.Zakladka = p.ReadAsString("USERRIGHTS", "ZAKLADKA");
    r.TypDotyczy = grupa;
    return r;
}

void TfrmProduktyFarmakologiczne::SetUserRights(const UserRightsRequest& request)
{
    TfrmProduktyMagazynuTemplate::SetUserRights(PrawaWgGrupyJednostki(*this, request));
}

// May run again on the same form: widgets are bound once, while the person and the personal list
// are worked out afresh each time.
void TfrmProduktyFarmakologiczne::Install()
{
    // Has to be read before the template's Install, after which the form counts as installed and
    // the binding below would be skipped.
    const bool pierwszy = !Installed();
    TfrmProduktyMagazynuTemplate::Install();
    TQelClientDataSet& produkty = FProduktyMagazynu->Produkty;
    TQelClientDataSet& indeks = FProduktyMagazynu->Indeks;
    if (pierwszy) {
        // These five fields live in the index record and all others in the product record. JM is
        // therefore bound to Indeks, but JM_EWID and JM_OPAK to Produkty. A field missing from
        // this list is looked for in Produkty.
        static const char* const kPolaIndeksu[] = {"NAZWA", "NAZWA_MNAR", "GRUPA", "JM", "SYMBOL"};
        auto zIndeksu = [](const QString& nazwa) {
            return std::any_of(std::begin(kPolaIndeksu), std::end(kPolaIndeksu),
                               [&](const char* p) { return nazwa == QLatin1String(p); });
        };
        for (TQelDBEdit* e : Edycje)
            e->SetDataSource(zIndeksu(e->objectName()) ? &indeks : &produkty, e->objectName().toStdString());
        for (TQelDBComboBox* c : Slowniki) {
            c->SetDataSource(zIndeksu(c->objectName()) ? &indeks : &produkty, c->objectName().toStdString());
            c->LocalRefresh();
        }
        MINIMUM->SetDataSource(&FProduktyMagazynu->ZakladyProduktow, "MINIMUM");
        PARTIA->SetDataSource(&FProduktyMagazynu->ZakladyProduktow, "PARTIA");
        grKody->SetDataSet(&FProduktyMagazynu->KodyProduktow);
        grTaryfy->SetDataSet(&FProduktyMagazynu->TaryfyProduktow);
    }
    // Cleared first, so that a list from an earlier opening does not remain when the conditions
    // below no longer hold.
    FOsoba = 0;
    FProduktyOsoby.clear();
    cbOsoby->hide();
    TQelProgram* program = TQelProgram::Current();
    TdmOsoby* osoby = FobjFinanse ? FobjFinanse->dmOsoby : nullptr;
    // The personal list needs a unit of group "P", a known user and the persons module of the
    // finance object. If one is missing, FOsoba stays 0 and ZmianaListyOsoby does nothing.
    if (program && Trim(program->OrgUnitGroup()) == "P" && osoby && program->UserKey() > 0) {
        FOsoba = program->UserKey();
        cbOsoby->setText(QString::fromStdString(Trim(program->UserFirstName()) + " " + Trim(program->UserLastName())));
        cbOsoby->show();
        // Loads the person only if the dataset stands on someone else.
        if (Klucz(osoby->Osoby, "KLUCZ") != FOsoba)
            osoby->SetKluczOsoby(FOsoba);
        // The person's list is stored inside the PRAWA text as a parameter holding product keys.
        // It is kept in FProduktyOsoby, so that moving between products needs no new reading.
        const TQelParamList prawa(osoby->Osoby.FieldByName("PRAWA").AsString());
        FProduktyOsoby = KluczeReceptariusza(prawa.ReadAsMemo(kSekcjaReceptariusza, kKluczReceptariusza));
    }
    SynchronizujReceptariusz();
    ZaznaczListeOsoby();
    UpdateFormState();
}

// Shows whether the open product is on the person's list. With no product the key is 0 and the box
// is cleared, whatever the list holds.
void TfrmProduktyFarmakologiczne::ZaznaczListeOsoby()
{
    const std::int64_t produkt = Klucz(FProduktyMagazynu->Produkty, "KLUCZ");
    const QSignalBlocker cisza(cbOsoby);
    cbOsoby->setChecked(produkt > 0 &&
                        std::find(FProduktyOsoby.begin(), FProduktyOsoby.end(), produkt) != FProduktyOsoby.end());
}

// The template goes first, since the tariffs and both check boxes depend on the product it has
// opened.
void TfrmProduktyFarmakologiczne::PoOtwarciuProduktu()
{
    TfrmProduktyMagazynuTemplate::PoOtwarciuProduktu();
    SynchronizujReceptariusz();
    const std::int64_t produkt = Klucz(FProduktyMagazynu->Produkty, "KLUCZ");
    FProduktyMagazynu->TaryfyProduktowOtworz(produkt);
    ZaznaczListeOsoby();
}

// A product just being added cannot be on the personal list yet, so the mark left by the previous
// one is removed.
void TfrmProduktyFarmakologiczne::PoNowymProdukcie()
{
    TfrmProduktyMagazynuTemplate::PoNowymProdukcie();
    const QSignalBlocker cisza(cbOsoby);
    cbOsoby->setChecked(false);
}

void TfrmProduktyFarmakologiczne::WyczyscProdukt()
{
    TfrmProduktyMagazynuTemplate::WyczyscProdukt();
    const QSignalBlocker cisza(cbOsoby);
    cbOsoby->setChecked(false);
}

// Tells whether the unit's row belongs to the product on screen, which guards against writing a
// minimum to another product's row. The test for a key above zero matters: with both sets empty, 0
// would equal 0.
bool TfrmProduktyFarmakologiczne::ZakladBiezacegoProduktu() const
{
    if (!FProduktyMagazynu)
        return false;
    const std::int64_t produkt = Klucz(FProduktyMagazynu->Produkty, "KLUCZ");
    return produkt > 0 && Klucz(FProduktyMagazynu->ZakladyProduktow, "PRODUKT") == produkt;
}

// Draws the formulary part from the data: the product is in the formulary exactly when the unit's
// set has a row. It runs at each state test, and the flag stops it from entering itself or cutting
// into ZmianaReceptariusza.
void TfrmProduktyFarmakologiczne::SynchronizujReceptariusz()
{
    if (FZmianaReceptariusza || !FProduktyMagazynu)
        return;
    FZmianaReceptariusza = true;
    TQelClientDataSet& z = FProduktyMagazynu->ZakladyProduktow;
    const bool jest = z.Active() && !z.IsEmpty();
    {
        const QSignalBlocker cisza(cbReceptariusz);
        cbReceptariusz->setChecked(jest);
    }
    gbReceptariusz->setVisible(jest);
    const double wOpak = FieldNumberIfPresent(FProduktyMagazynu->Produkty, "ILOSC_W_OPAK");
    // Packages make sense only with a known content, so both the box and its label vanish when
    // ILOSC_W_OPAK is not above zero.
    edMinimumOpk->setVisible(wOpak > 0);
    lMinimumOpk->setVisible(wOpak > 0);
    lMinimumOpk->setText(QString::fromStdString("Minimum w opakowaniach (" +
                                                TrimmedTextIfPresent(FProduktyMagazynu->Produkty, "OpisJMOpk") + ")"));
    // While the row is being edited the box holds what the user typed, so it is not refilled from
    // the data.
    if (!Edycja(z))
        PokazMinimumOpk();
    FZmianaReceptariusza = false;
}

// Shows the minimum in packages. If MINIMUM is null the box is left empty, so "no minimum" does
// not look like a minimum of zero.
void TfrmProduktyFarmakologiczne::PokazMinimumOpk()
{
    if (FObslugaMinOpk)
        return;
    FObslugaMinOpk = true;
    TQelClientDataSet& z = FProduktyMagazynu->ZakladyProduktow;
    QString tekst;
    if (z.Active() && !z.IsEmpty() && !z.FieldByName("MINIMUM").IsNull() && !z.FieldByName("MinimumOpk").IsNull())
        tekst = QString::fromStdString(FloatToText(z.FieldByName("MinimumOpk").AsFloat()));
    // Written only on a difference, because setText moves the caret to the end.
    if (edMinimumOpk->text() != tekst)
        edMinimumOpk->setText(tekst);
    FObslugaMinOpk = false;
}

// Writes the minimum typed in packages to MINIMUM in single units: "3" with 20 in a package stores
// 60. An empty box clears the field to null. Outside edit mode, or when the row belongs to another
// product, it returns without a change, so merely leaving the box alters nothing.
void TfrmProduktyFarmakologiczne::PrzeliczMinimum()
{
    if (FObslugaMinOpk || !FProduktyMagazynu)
        return;
    TQelClientDataSet& z = FProduktyMagazynu->ZakladyProduktow;
    const double wOpak = FieldNumberIfPresent(FProduktyMagazynu->Produkty, "ILOSC_W_OPAK");
    if (!Edycja(z) || !ZakladBiezacegoProduktu() || wOpak <= 0)
        return;
    FObslugaMinOpk = true;
    const std::string tekst = Trim(edMinimumOpk->text().toStdString());
    double opakowan = 0;
    if (tekst.empty())
        z.FieldByName("MINIMUM").Clear();
    else if (TryParseFloat(tekst, opakowan))
        z.FieldByName("MINIMUM").SetAsFloat(MinimumZOpakowan(opakowan, wOpak));
    else {
        // The flag must be lowered before the throw, otherwise later conversions and refreshes
        // would return at once.
        FObslugaMinOpk = false;
        throw Error("'" + tekst + "' nie jest poprawną liczbą");
    }
    FObslugaMinOpk = false;
}

// Adds the product to the unit's formulary or removes it, and stores the change straight away
// without the form's save.
void TfrmProduktyFarmakologiczne::ZmianaReceptariusza()
{
    if (FZmianaReceptariusza)
        return;
    FZmianaReceptariusza = true;
    // Runs on every way out, including the answer "No" and an exception, and sets the box back to
    // what the data says. The flag has to fall first, as SynchronizujReceptariusz returns at once
    // while it is raised.
    struct Koniec {
        TfrmProduktyFarmakologiczne* f;
        ~Koniec()
        {
            f->FZmianaReceptariusza = false;
            f->SynchronizujReceptariusz();
        }
    } koniec{this};
    TQelClientDataSet& z = FProduktyMagazynu->ZakladyProduktow;
    // The direction follows from whether a row exists and not from the check box, which the click
    // has already flipped.
    if (z.Active() && !z.IsEmpty()) {
        if (!AskYesNo("Czy usunąć produkt z receptariusza ?"))
            return;
        FProduktyMagazynu->ZakladyProduktowUsun();
    } else {
        FProduktyMagazynu->ZakladyProduktowAppend(objMagazynu()->Magazyn(), Klucz(FProduktyMagazynu->Produkty, "KLUCZ"));
        FProduktyMagazynu->ZakladyProduktowZapisz();
    }
}

// Here the direction does come from the box. The list returned by ZmienReceptariuszOsoby replaces
// the one in memory, and the mark is then drawn from it.
void TfrmProduktyFarmakologiczne::ZmianaListyOsoby()
{
    TdmOsoby* osoby = FobjFinanse ? FobjFinanse->dmOsoby : nullptr;
    const std::int64_t produkt = Klucz(FProduktyMagazynu->Produkty, "KLUCZ");
    if (FOsoba <= 0 || !osoby || produkt <= 0)
        return;
    FProduktyOsoby = ZmienReceptariuszOsoby(*osoby, FOsoba, produkt, cbOsoby->isChecked());
    ZaznaczListeOsoby();
}

// Attaches the code chosen in the drug database. For a product being inserted the code is only
// created, with no separate save; for an existing one it is checked for a duplicate type and saved
// at once. The insert path needs no such check, because POBRANIEKODU allows fetching there only
// while the code list is empty.
void TfrmProduktyFarmakologiczne::KodZBazyLekow(TQelClientDataSet& wiersz)
{
    TdmProduktyMagazynu& p = *FProduktyMagazynu;
    const std::string typ = TrimmedTextIfPresent(wiersz, "TYP");
    const std::int64_t produkt = Klucz(p.Produkty, "KLUCZ");
    if (p.Produkty.State() == TDataSetState::dsInsert)
        p.KodProduktuUtworz(typ, TrimmedTextIfPresent(wiersz, "BAZYL"), TrimmedTextIfPresent(wiersz, "BLOZ7"), produkt, 0);
    else {
        if (MaKodTypu(p.KodyProduktow, typ))
            throw Error(kKodTegoTypu);
        p.KodProduktuUtworz(typ, TrimmedTextIfPresent(wiersz, "BAZYL"), TrimmedTextIfPresent(wiersz, "BLOZ7"), produkt, 0);
        p.KodProduktuZapisz();
    }
    // Reached only after the code was accepted, so a rejected duplicate leaves the description as
    // it was.
    objMagazynu()->OpiszProduktZBazyLekow(wiersz);
}

// Works like KodZBazyLekow with the fixed type "PHI", but a new product also receives its payment
// level and reporting mark. For an existing product those two fields are not set here.
void TfrmProduktyFarmakologiczne::KodZPharmindex(TQelClientDataSet& wiersz, const std::string& odplatnosc)
{
    TdmProduktyMagazynu& p = *FProduktyMagazynu;
    const std::int64_t produkt = Klucz(p.Produkty, "KLUCZ");
    const std::string kod = TrimmedTextIfPresent(wiersz, "PACKAGEID"), bloz7 = TrimmedTextIfPresent(wiersz, "BLOZ7");
    if (p.Produkty.State() == TDataSetState::dsInsert) {
        p.KodProduktuUtworz("PHI", kod, bloz7, produkt, 0);
        objMagazynu()->OpiszProduktZPharmindex(wiersz, odplatnosc);
        // Set after the description step, so the payment level chosen in the picker has the last
        // word.
        p.Produkty.FieldByName("ODPLATNOSC").SetAsString(odplatnosc);
        if (FieldNumberIfPresent(wiersz, "zsmopl") > 0)
            p.Produkty.FieldByName("DO_ZSMOPL").SetAsString("T");
        return;
    }
    if (MaKodTypu(p.KodyProduktow, "PHI"))
        throw Error(kKodTegoTypu);
    p.KodProduktuUtworz("PHI", kod, bloz7, produkt, 0);
    p.KodProduktuZapisz();
    objMagazynu()->OpiszProduktZPharmindex(wiersz, odplatnosc);
}

void TfrmProduktyFarmakologiczne::ActionListQelTestForm()
{
    TfrmProduktyMagazynuTemplate::ActionListQelTestForm();
    // State tests can come before Install, when there are no datasets to read.
    if (!Installed() || !FProduktyMagazynu)
        return;
    SynchronizujReceptariusz();
    const bool edit = GetFormState("EDIT");
    // The edit right's action state, read from the states themselves: the
    // actions are enabled only after this test.
    const bool wolno = GetFormState("JESTPRODUKT") && GetUserState("EDIT") && !edit;
    // Both boxes change stored data immediately, so they are locked during an edit of the product
    // and without the edit right.
    cbReceptariusz->setEnabled(wolno);
    cbOsoby->setEnabled(wolno);
    TQelClientDataSet& kody = FProduktyMagazynu->KodyProduktow;
    const bool jestKod = kody.Active() && !kody.IsEmpty();
    SetFormState("JESTKOD", jestKod);
    // Fetching is allowed when nothing is being edited, or while inserting a product that has no
    // code yet. Editing an existing product blocks it, and so does an insert that already received
    // its code.
    SetFormState("POBRANIEKODU",
                 !edit || (FProduktyMagazynu->Produkty.State() == TDataSetState::dsInsert && !jestKod));
    SetFormState("PHARMINDEX", jestKod && TrimmedTextIfPresent(kody, "TYP") == "PHI");
}

// Opens the stock printouts with the warehouse object and the current unit; without a finance
// object the unit key is 0. The print form is created at the first use and kept for later calls.
void TfrmProduktyFarmakologiczne::Drukuj()
{
    FormOptions o;
    o.masterForm = this;
    o.paramObject = objMagazynu();
    o.args = {std::string("WDP;SPP")};
    o.unitKey = FobjFinanse ? static_cast<int>(FobjFinanse->Zaklad()) : 0;
    o.unitName = FNazwaZakladuOrg;
    if (!prnStanyMagazynowe)
        prnStanyMagazynowe = new TprnStanyMagazynoweApteczne();
    ExecuteForm(prnStanyMagazynowe, o);
}

} // namespace qel
