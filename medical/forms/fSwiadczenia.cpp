/*
 * Builds and runs the page that lists a patient's services and edits the current one together with
 * its settlement, chemotherapy and special-settlement data. The constructor creates unbound
 * controls and actions; the first Install finds the visit object and its data module, binds
 * controls to dataset fields through their object names, and opens the list. A data observer then
 * passes row changes to PoZmianieWiersza, which refreshes the texts and the form states. Action
 * conditions are written as names of those states, so ActionListQelTestForm decides what the user
 * can do. Changes run through transactional actions or RunTransaction, then refresh the states or
 * notify the visit object. The list filter is held in fields of the visit object, not in the form.
 */
#include "fSwiadczenia.h"

#include "Chemioterapia.h"
#include "QelActions.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelIdentyfikatory.h"
#include "QelMenuItems.h"
#include "QelNiedostepne.h"
#include "QelOpenData.h"
#include "QelProg.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "SwiadczeniaDozodoru.h"
#include "TestyNFZ.h"
#include "SlownikiFinansowe.h"
#include "ZapytanieSystemu.h"
#include "dSwiadczeniaPacjenta.h"
#include "dSystem.h"
#include "dZaklady.h"
#include "dPacjenci.h"
#include "dlgChemioterapia.h"
#include "oDaneWizyty.h"
#include "oDaneWizytyPrzychodni.h"
#include "sSwiadczenia.h"

#include <QApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qel {

namespace {

// Returns 0 for a closed or empty dataset, a missing field or a null value, so callers can pass a
// field that may not exist and treat "> 0" as "a date is present".
TDateTime Data(TQelClientDataSet& ds, const char* pole)
{
    if (!ds.Active() || ds.IsEmpty())
        return 0;
    DataSetField* f = ds.FindField(pole);
    return f && !f->IsNull() ? f->AsDateTime() : 0;
}

// Shows the wait cursor for as long as the object lives. Qt keeps override cursors on a stack, so
// every set needs exactly one restore; the destructor gives it even when an exception leaves the
// block, and the deleted copy operations prevent a second restore.
struct Klepsydra {
    Klepsydra() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Klepsydra() { QApplication::restoreOverrideCursor(); }
    Klepsydra(const Klepsydra&) = delete;
    Klepsydra& operator=(const Klepsydra&) = delete;
};

// The name is more than a label: PowiazDane cuts the "ed" prefix and binds the box to the field
// that remains, so "edILOSC" shows ILOSC. A misspelt name therefore means a wrong field, not a
// compile error.
TQelDBEdit* Pole(QWidget* parent, const char* name, bool tylkoOdczyt = false)
{
    auto* e = new TQelDBEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(tylkoOdczyt);
    return e;
}

// A given dictionary name wins and the fixed entries are then ignored; with no name the entries,
// written as "code=label", become the list. The object name follows the same rule as in Pole, with
// the prefix "cb".
TQelDBComboBox* Lista(QWidget* parent, const char* name, const std::vector<std::string>& pozycje,
                      const std::string& slownik = {})
{
    auto* c = new TQelDBComboBox(parent);
    c->setObjectName(name);
    if (!slownik.empty())
        c->SetDictionary(slownik);
    else
        c->SetLocalDictionary(pozycje);
    return c;
}

// Every data control of the page takes the dataset's field it is named for
// (the part of the object name after the control prefix).
struct Powiazanie {
    QWidget* control;
    std::string field;
};

const char* const kTakNie = "TakNie";

} // namespace

// The pages must exist before the actions: ZbudujAkcje looks up the two group boxes by name, links
// the grid and inserts a button row into the layout of tsChemia. No data is touched here, as the
// visit object is not known before Install.
TfrmSwiadczeniaTemplate::TfrmSwiadczeniaTemplate(QWidget* parent) : TqelEditForm(parent)
{
    setObjectName("frmSwiadczeniaTemplate");
    setWindowTitle(QStringLiteral("Wykaz świadczeń pacjenta"));
    ZbudujStrony();
    ZbudujAkcje();
}

// The datasets belong to the visit's data module, not to the form, while the child widgets are
// destroyed only after this body ends. Grids and data controls are therefore detached first.
TfrmSwiadczeniaTemplate::~TfrmSwiadczeniaTemplate()
{
    grdSwiadczenia->SetDataSet(nullptr);
    grdFaktury->SetDataSet(nullptr);
    grdSpecRozl->SetDataSet(nullptr);
    for (TQelDBEdit* e : findChildren<TQelDBEdit*>())
        e->SetDataSource(nullptr, {});
    for (TQelDBComboBox* c : findChildren<TQelDBComboBox*>())
        c->SetDataSource(nullptr, {});
    for (TQelDBDate* d : findChildren<TQelDBDate*>())
        d->SetDataSource(nullptr, {});
    for (TQelDBCheckListBox* c : findChildren<TQelDBCheckListBox*>())
        c->SetDataSource(nullptr, {});
    // The observer's lambda holds this form's pointer, so leaving it registered would let the
    // dataset call a destroyed form. A zero identifier means that PowiazDane never registered one,
    // for example when Install failed early.
    if (FdmSwiadczeniaPacjenta && obserwator_)
        FdmSwiadczeniaPacjenta->SwiadczeniaPacjenta.RemoveDataObserver(obserwator_);
    ReleaseForm(skSpecRozliczenie);
    ReleaseForm(skSwiadczenia);
}

// Creates the filter, the grid, the tabs and the side panels with no dataset behind them. The
// object names given here are a contract with PowiazDane, ZbudujAkcje and Install, which find
// controls or fields by them.
void TfrmSwiadczeniaTemplate::ZbudujStrony()
{
    lblPacjent = new QLabel(Client());
    lblPacjent->setObjectName("lblPacjent");
    ClientLayout()->addWidget(lblPacjent);

    // The list filter.
    auto* filtr = new QWidget(Client());
    auto* fl = new QHBoxLayout(filtr);
    fl->setContentsMargins(0, 0, 0, 0);
    rgSwiadczenia = new TQelRadioGroup(filtr);
    rgSwiadczenia->setObjectName("rgSwiadczenia");
    rgSwiadczenia->SetCaption("Świadczenia");
    rgSwiadczenia->SetColumns(3);
    rgSwiadczenia->SetItems({"Bieżące", "Wszystko", "Za okres"});
    fl->addWidget(rgSwiadczenia);
    auto* lblOd = new QLabel(QStringLiteral("Od"), filtr);
    fl->addWidget(lblOd);
    deOd = new TQelDate(filtr);
    deOd->setObjectName("deOd");
    lblOd->setBuddy(deOd);
    fl->addWidget(deOd);
    auto* lblDo = new QLabel(QStringLiteral("Do"), filtr);
    fl->addWidget(lblDo);
    deDo = new TQelDate(filtr);
    deDo->setObjectName("deDo");
    lblDo->setBuddy(deDo);
    fl->addWidget(deDo);
    // The labels are shown with their date boxes.
    lblOd->setObjectName("lblOd");
    // Install finds both labels by these object names, because the form keeps no member for them.
    // After a rename the look-up would give null and the label would stay visible when its date
    // box is hidden.
    lblDo->setObjectName("lblDo");
    cbTylkoBiezacej = new TQelCheckBox(filtr);
    cbTylkoBiezacej->setObjectName("cbTylkoBiezacej");
    cbTylkoBiezacej->setText(QStringLiteral("Tylko z bieżącej jednostki"));
    fl->addWidget(cbTylkoBiezacej);
    fl->addStretch(1);
    ClientLayout()->addWidget(filtr);

    auto* split = new QSplitter(Qt::Vertical, Client());
    ClientLayout()->addWidget(split, 1);
    grdSwiadczenia = new TQelDBGrid(split);
    grdSwiadczenia->setObjectName("grdSwiadczenia");

    auto* dol = new QWidget(split);
    auto* dl = new QHBoxLayout(dol);
    dl->setContentsMargins(0, 0, 0, 0);
    pcStrony = new QTabWidget(dol);
    pcStrony->setObjectName("pcStrony");
    dl->addWidget(pcStrony, 1);

    // "Dane ogólne i rozliczenie".
    tsOgolne = new QWidget(pcStrony);
    tsOgolne->setObjectName("tsOgolne");
    {
        auto* g = new QGridLayout(tsOgolne);
        int r = 0;
        // Adds one row: the caption in column 0 and the controls from column 1 to the right. The
        // row counter is captured by reference and shared with the direct addWidget calls below,
        // which must advance it themselves.
        auto wiersz = [&](const char* etykieta, std::initializer_list<QWidget*> pola) {
            g->addWidget(new QLabel(QString::fromUtf8(etykieta), tsOgolne), r, 0);
            int c = 1;
            for (QWidget* w : pola)
                g->addWidget(w, r, c++);
            ++r;
        };
        wiersz("Świadczenie", {Pole(tsOgolne, "edSYMBOL", true), Pole(tsOgolne, "edNAZWASWIADCZENIA", true)});
        wiersz("Produkt", {Pole(tsOgolne, "edNazwa_prod", true)});
        wiersz("Wyróżnik", {Pole(tsOgolne, "edWYROZNIK", true)});
        wiersz("NFZ", {Lista(tsOgolne, "cbDOKASY", {}, kTakNie)});
        wiersz("Św.ratujące życie", {Lista(tsOgolne, "cbFL_RATUJACE_ZYCIE", {}, kTakNie)});
        // A plain label, so the binding by name passes it over; PoZmianieWiersza writes its text
        // from OpisStatusuSwiadczenia.
        lblStatus = new QLabel(tsOgolne);
        lblStatus->setObjectName("lblOpisStatusuSwiadczenia");
        lblStatus->setStyleSheet(QStringLiteral("color: red;"));
        g->addWidget(lblStatus, r++, 1, 1, 3);
        auto* od = new TQelDBDate(tsOgolne);
        od->setObjectName("deDATA_OD");
        auto* do_ = new TQelDBDate(tsOgolne);
        do_->setObjectName("deDATA_DO");
        wiersz("Realizacja od", {od, new QLabel(QStringLiteral("do"), tsOgolne), do_});
        wiersz("Ilość", {Pole(tsOgolne, "edILOSC"), Pole(tsOgolne, "edILOSC_ROZL", true), Pole(tsOgolne, "edPUNKTY", true),
                         Pole(tsOgolne, "edPunktyRazem", true)});
        wiersz("Opł.pac.", {Pole(tsOgolne, "edOPLATA_PACJENTA")});
        wiersz("Rozliczenie", {Pole(tsOgolne, "edSPEC_ROZL", true)});
        wiersz("Współczynnik", {Pole(tsOgolne, "edWSPOLCZYNNIK")});
        wiersz("Koszt UE", {Pole(tsOgolne, "edKOSZT_UE")});
        // The list starts empty because its entries depend on the product and the end date of the
        // current row; UstawUmowyNFZ fills it when the row changes.
        cbUmowaNFZ = Lista(tsOgolne, "cbUMOWA_NFZ", {});
        wiersz("Umowa NFZ", {cbUmowaNFZ});
        wiersz("Tydzień ciąży", {Pole(tsOgolne, "edTYDZ_CIAZY")});
        wiersz("Zgoda indywid.", {Pole(tsOgolne, "edNFZ_ZGODA_PLATNIKA")});
        wiersz("Typ zgody", {Lista(tsOgolne, "cbNFZ_ZGODA_PLATNIKA_TYP", {}, "ZgodaPlatnikaTyp")});
        wiersz("Id.dokumentacji", {Pole(tsOgolne, "edDOD_DOKUMENTACJA")});
        wiersz("Kod dokumentacji", {Pole(tsOgolne, "edDOD_DOKUMENTACJA_KOD")});
        cbWersjaGrupera = Lista(tsOgolne, "cbWERSJA_GRUPERA", {"CHEMIA=Św.chemioterapii /prog.lekowe"});
        wiersz("Chemia/prog.lek.", {cbWersjaGrupera});
        lblDILO = new QLabel(
            QStringLiteral("UWAGA : dla pacjenta z DILO należy w pole kod powyżej wpisać DILO a jego numer w pole Id"),
            tsOgolne);
        lblDILO->setObjectName("lblDILO");
        g->addWidget(lblDILO, r++, 0, 1, 4);
        // This box and edSTOMATOLOGIA_KOD on the dental page give the same field name once the
        // prefix is cut, so both show and edit STOMATOLOGIA_KOD of the current row.
        wiersz("Miejsce wykonania - strona", {Lista(tsOgolne, "cbSTOMATOLOGIA_KOD", {"L=lewa", "P=prawa", "O=obie"})});
        auto* upraw = Pole(tsOgolne, "edID_UPRAW", true);
        // Hidden but still bound: PowiazDane finds controls by type and name, whether they are
        // visible or not.
        upraw->setVisible(false);
        cbModyfikator = Lista(tsOgolne, "cbMODYFIKATOR", {}, "ModyfikatorJGP");
        cbModyfikator->setVisible(false);
        // The two hidden controls share the last row, so the counter is not advanced; the stretch
        // goes to row r + 1, below them, and keeps the visible rows together at the top.
        g->addWidget(upraw, r, 1);
        g->addWidget(cbModyfikator, r, 2);
        g->setRowStretch(r + 1, 1);
    }
    pcStrony->addTab(tsOgolne, QStringLiteral("Dane ogólne i rozliczenie"));

    // "Chemioterapia / prog.lekowe".
    tsChemia = new QWidget(pcStrony);
    tsChemia->setObjectName("tsChemia");
    {
        auto* v = new QVBoxLayout(tsChemia);
        auto* f = new QFormLayout();
        f->addRow(QStringLiteral("Produkt leczniczy"), Pole(tsChemia, "edEAN", true));
        f->addRow(QStringLiteral("Schemat leczenia"), Pole(tsChemia, "edSCHEMAT_CHEM"));
        f->addRow(QStringLiteral("dzień"), Pole(tsChemia, "edDZIEN_PODANIA_CHEM"));
        f->addRow(QStringLiteral("typ parametru"), Lista(tsChemia, "cbTYP_PARAM_CHEM", {}, "TypParamChemioterapii"));
        f->addRow(QStringLiteral("powierzchnia"), Pole(tsChemia, "edWART_PARAM_CHEM"));
        f->addRow(QStringLiteral("masa"), Pole(tsChemia, "edWART_PARAM_CHEM_MASA"));
        f->addRow(QStringLiteral("Leki do domu"), Lista(tsChemia, "cbFL_LEK_DO_DOMU", {}, kTakNie));
        f->addRow(QStringLiteral("na dni"), Pole(tsChemia, "edDNI_LEK_DO_DOMU"));
        f->addRow(QStringLiteral("gr.subst.lecz"), Pole(tsChemia, "edGRUPA_SUBST_CHEM"));
        f->addRow(QStringLiteral("il.subst.czynnej"), Pole(tsChemia, "edILOSC_SUBST_CHEM"));
        v->addLayout(f);
        grdFaktury = new TQelDBGrid(tsChemia);
        grdFaktury->setObjectName("grdFaktury");
        v->addWidget(grdFaktury, 1);
    }
    pcStrony->addTab(tsChemia, QStringLiteral("Chemioterapia / prog.lekowe"));

    tsStomatologia = new QWidget(pcStrony);
    tsStomatologia->setObjectName("tsStomatologia");
    {
        auto* f = new QFormLayout(tsStomatologia);
        f->addRow(QStringLiteral("Typ kodu"), Lista(tsStomatologia, "cbSTOMATOLOGIA_TYP",
                                                    {"1=kody uzębienia", "2=oznaczenie strony (L/P/O)"}));
        f->addRow(QStringLiteral("kod"), Pole(tsStomatologia, "edSTOMATOLOGIA_KOD"));
        auto* pow = new TQelDBCheckListBox(tsStomatologia);
        pow->setObjectName("clbSTOMATOLOGIA_POW");
        pow->SetLocalDictionary({"O=zgryzowa", "M=mezjalna", "D=dystalna", "V=przedsionkowa ", "L=językowa",
                                 "G=korzenia", "B=policzkowa"});
        f->addRow(QStringLiteral("Powierzchnia"), pow);
    }
    pcStrony->addTab(tsStomatologia, QStringLiteral("Stomatologia"));

    tsDializa = new QWidget(pcStrony);
    tsDializa->setObjectName("tsDializa");
    {
        auto* f = new QFormLayout(tsDializa);
        f->addRow(new QLabel(QStringLiteral("Dane dodatkowe dla zabiegów hemodializy"), tsDializa));
        f->addRow(QStringLiteral("Typ pacjenta"),
                  Lista(tsDializa, "cbDIALIZA_PAC_TYP",
                        {"0=pacjent stale leczony w stacji dializ", "1=pacjent gościnny"}));
        f->addRow(QStringLiteral("Stężenie hemoglobiny"), Pole(tsDializa, "edDIALIZA_HEMOGL"));
        f->addRow(QStringLiteral("Podano lek"), Lista(tsDializa, "cbLEK_RODZAJ",
                                                      {" =nie podano leku", "1=Epoetinum", "2=Darbepoetinum",
                                                       "3=Mircera"}));
        f->addRow(QStringLiteral("JM"), Lista(tsDializa, "cbLEK_JM", {"1=j.m.", "2=mg"}));
        f->addRow(QStringLiteral("Ilość leku"), Pole(tsDializa, "edLEK_ILOSC"));
    }
    pcStrony->addTab(tsDializa, QStringLiteral("Dializa i leki"));

    tsPOZ = new QWidget(pcStrony);
    tsPOZ->setObjectName("tsPOZ");
    {
        auto* f = new QFormLayout(tsPOZ);
        f->addRow(new QLabel(QStringLiteral("Kwalifikacja pacjenta do objęcia opieka środowiskową"), tsPOZ));
        f->addRow(QStringLiteral("Wg zmodyfikowanej skali Barthel"), Pole(tsPOZ, "edPOZ_BARTHEL"));
        f->addRow(QStringLiteral("zakwalifikowany do opieki śr."), Lista(tsPOZ, "cbPOZ_KWALIFIKACJA", {}, kTakNie));
        auto* doDnia = new TQelDBDate(tsPOZ);
        doDnia->setObjectName("dePOZ_OPIEKA_DO");
        f->addRow(QStringLiteral("do dnia"), doDnia);
        clbEfektyPOZ = new TQelDBCheckListBox(tsPOZ);
        clbEfektyPOZ->setObjectName("clbPOZ_EFEKTY_PROG");
        clbEfektyPOZ->SetDictionary("POZ_EfektyProgramu");
        f->addRow(QStringLiteral("Efekt udziału w programie profilaktycznym"), clbEfektyPOZ);
    }
    pcStrony->addTab(tsPOZ, QStringLiteral("POZ"));

    tsPielegnacja = new QWidget(pcStrony);
    tsPielegnacja->setObjectName("tsPielegnacja");
    {
        auto* f = new QFormLayout(tsPielegnacja);
        f->addRow(QStringLiteral("Kwalifikacja wg skali Barthel (nie dotyczy dzieci do 3 r. życia)"),
                  Pole(tsPielegnacja, "edSPO_BARTHEL"));
        f->addRow(QStringLiteral("Kwalifikacja wg skali Glasgow (nie dotyczy dzieci do 4 r. życia)"),
                  Pole(tsPielegnacja, "edSPO_GLASGOW"));
    }
    pcStrony->addTab(tsPielegnacja, QStringLiteral("Św. pielęgnacyjne i opiekuńcze"));

    tsAOiIT = new QWidget(pcStrony);
    tsAOiIT->setObjectName("tsAOiIT");
    {
        auto* f = new QFormLayout(tsAOiIT);
        auto* cechy = new TQelDBCheckListBox(tsAOiIT);
        cechy->setObjectName("clbCECHY_OAIIT");
        cechy->SetDictionary("Cechy_AOiIT");
        f->addRow(QStringLiteral("Cechy pobytu na AOiIT"), cechy);
    }
    pcStrony->addTab(tsAOiIT, QStringLiteral("AOiIT"));

    tsOkulistyka = new QWidget(pcStrony);
    tsOkulistyka->setObjectName("tsOkulistyka");
    {
        auto* g = new QGridLayout(tsOkulistyka);
        g->addWidget(new QLabel(QStringLiteral("Oko lewe"), tsOkulistyka), 0, 1);
        g->addWidget(new QLabel(QStringLiteral("Oko prawe"), tsOkulistyka), 0, 2);
        const std::pair<const char*, const char*> pola[] = {{"Pęknięcie torebki tylnej", "OK_PEKNIECIE"},
                                                             {"Skorygowana ostrość wzroku do dali", "OK_DIOPTRIE"},
                                                             {"Zapalenie wnętrza gałki ocznej", "OK_ZAPALENIE"},
                                                             {"Zabieg usunięcia zaćmy", "OK_ZACMA"}};
        int r = 1;
        for (const auto& [etykieta, pole] : pola) {
            g->addWidget(new QLabel(QString::fromUtf8(etykieta), tsOkulistyka), r, 0);
            // Builds the names of a left and right pair from one field name: "OK_ZACMA" gives
            // "cbOK_ZACMA" and "cbOK_ZACMA_PRAWE", which PowiazDane later binds to the fields
            // OK_ZACMA and OK_ZACMA_PRAWE.
            const std::string lewe = std::string("cb") + pole;
            const std::string prawe = lewe + "_PRAWE";
            g->addWidget(Lista(tsOkulistyka, lewe.c_str(), {}, kTakNie), r, 1);
            g->addWidget(Lista(tsOkulistyka, prawe.c_str(), {}, kTakNie), r, 2);
            ++r;
        }
        g->setRowStretch(r, 1);
    }
    pcStrony->addTab(tsOkulistyka, QStringLiteral("Okulistyka"));

    tsSpecRozl = new QWidget(pcStrony);
    tsSpecRozl->setObjectName("tsSpecRozl");
    {
        auto* v = new QHBoxLayout(tsSpecRozl);
        grdSpecRozl = new TQelDBGrid(tsSpecRozl);
        grdSpecRozl->setObjectName("grdSpecRozl");
        v->addWidget(grdSpecRozl, 1);
        auto* f = new QFormLayout();
        // The "edSR_" prefix sends a box to the SpecjalneRozliczenia dataset, so it follows the
        // row of the grid beside it. edSUMA_WSPOLCZYNNIKOW below has no such prefix and takes its
        // value from the service row.
        f->addRow(QStringLiteral("Kod"), Pole(tsSpecRozl, "edSR_SPECJ_ROZLICZENIE", true));
        f->addRow(QStringLiteral("Współczynnik"), Pole(tsSpecRozl, "edSR_WSPOLCZYNNIK", true));
        f->addRow(QStringLiteral("Współczynniki łącznie"), Pole(tsSpecRozl, "edSUMA_WSPOLCZYNNIKOW", true));
        v->addLayout(f);
    }
    pcStrony->addTab(tsSpecRozl, QStringLiteral("Specjalne rozliczenia"));

    // Beside the pages: the NFZ errors of the service and its statuses.
    auto* bok = new QWidget(dol);
    auto* bl = new QVBoxLayout(bok);
    bl->setContentsMargins(0, 0, 0, 0);
    bl->addWidget(new QLabel(QStringLiteral(" Błędy świadczenia dla NFZ"), bok));
    mmBledyNFZ = new QPlainTextEdit(bok);
    mmBledyNFZ->setObjectName("mmBledyNFZ");
    mmBledyNFZ->setReadOnly(true);
    bl->addWidget(mmBledyNFZ, 1);
    lblOpisStatusuNFZ = new QLabel(bok);
    lblOpisStatusuNFZ->setObjectName("lblOpisStatusuNFZ");
    lblOpisStatusuNFZ->setWordWrap(true);
    bl->addWidget(lblOpisStatusuNFZ);
    dl->addWidget(bok);

    // The side panel "Świadczenie" and "Specj.rozliczenia".
    auto* panel = new QWidget(dol);
    panel->setObjectName("pnSwiadczenie");
    auto* pl = new QVBoxLayout(panel);
    pl->setContentsMargins(0, 0, 0, 0);
    // Both group boxes get a name and an empty layout and nothing else. ZbudujAkcje finds them by
    // name and appends buttons through box->layout(), which would be null without the layout
    // created here.
    auto* gbSw = new QGroupBox(QStringLiteral("Świadczenie"), panel);
    gbSw->setObjectName("gbSwiadczenie");
    new QVBoxLayout(gbSw);
    pl->addWidget(gbSw);
    auto* gbSR = new QGroupBox(QStringLiteral("Specj.rozliczenia"), panel);
    gbSR->setObjectName("gbSpecRozl");
    new QVBoxLayout(gbSR);
    pl->addWidget(gbSR);
    pl->addStretch(1);
    dl->addWidget(panel);
}

// Creates the actions, then the buttons and the menu that share them. An action's condition text
// lists form states under [FORM] and user rights under [USER]; "!" asks for a state to be off. The
// form names must match those set in ActionListQelTestForm, as nothing checks the spelling at
// compile time.
void TfrmSwiadczeniaTemplate::ZbudujAkcje()
{
    TQelActionList* al = ActionList();
    auto* gbSw = findChild<QGroupBox*>("gbSwiadczenie");
    auto* gbSR = findChild<QGroupBox*>("gbSpecRozl");
    // The button is linked to the action, so it follows the action's state, and its click only
    // triggers the action. All conditions and transaction steps thus stay in one place for the
    // button and the menu.
    auto przycisk = [](QGroupBox* box, TQelCustomAction* action, const char* name) {
        auto* b = new QPushButton(action->text(), box);
        b->setObjectName(name);
        action->LinkControl(b);
        connect(b, &QPushButton::clicked, action, &QAction::trigger);
        box->layout()->addWidget(b);
        return b;
    };
    // Gives an action its name, category, optional tooltip and condition text. A null tooltip
    // leaves the action's default one.
    auto akcja = [&](TQelCustomAction* a, const char* nazwa, const char* podpowiedz, const char* stany) {
        a->setObjectName(nazwa);
        a->setProperty("Category", QStringLiteral("Tarvel"));
        if (podpowiedz)
            a->setToolTip(QString::fromUtf8(podpowiedz));
        a->SetActionStates(stany);
    };
    // The conditions shared by actions that change the current service: it exists, belongs to the
    // current visit and nothing is being edited or blocked. The text has no section header and
    // ends with a line break, so it must follow "[FORM]\n" and may be continued with further state
    // names.
    const char* const zmiana = "JESTSWIADCZENIE\n!EDIT\n!EDYCJAZEWNETRZNA\n!BLOKADAZEWNETRZNA\nBIEZACESWIADCZENIE\n";

    actSzukaj = new TQelAction(QStringLiteral("szu&Kaj"), al);
    akcja(actSzukaj, "actSzukaj", "szu&Kaj świadczenie NFZ",
          "[FORM]\n!EDIT\n!EDYCJAZEWNETRZNA\n!BLOKADAZEWNETRZNA\n[USER]\nEDIT");
    actSzukaj->OnExecute = [this](TQelAction&) {
        edSymbol->clear();
        std::string symbol;
        // The unit's default symbol only at the look-up's first use.
        if (FOpenDataObject && !FOpenDataObject->BoolOf("WyborSwiadczenNFZ")) {
            // The flag marking the first use is kept in the visit object, so closing and reopening
            // this form does not bring the default symbol back. Later look-ups start with an empty
            // symbol.
            symbol = TekstUstawieniaZakladu("SymbolSwiadczeniaNFZ");
            FOpenDataObject->FieldByName("WyborSwiadczenNFZ").SetAsBoolean(true);
        }
        // The list is first put back to the current visit's services; otherwise a user browsing
        // another period would add a service to a list that might not show it.
        UstawBiezaceSwiadczenia();
        SzukajSwiadczenia(symbol, [this](TQelClientDataSet& w) { DodajSwiadczenie(w); });
    };

    actPodmienDaneSwiadczenia = new TQelAction(QStringLiteral("Podmień dane świadczenia"), al);
    akcja(actPodmienDaneSwiadczenia, "actPodmienDaneSwiadczenia", nullptr,
          (std::string("[FORM]\n") + zmiana + "WNFZ\n!ANULOWANE\n[USER]\nEDIT").c_str());
    // Overwrites the current service in place with the row picked in the look-up, without making a
    // new record. Giving up in the look-up means the callback is not called and the record stays
    // as it was; the states are refreshed in both cases.
    actPodmienDaneSwiadczenia->OnExecute = [this](TQelAction&) {
        if (!AskYesNoLines({"Czy na pewno PODMIENIĆ dane świadczenia ?", "",
                            "to działanie można wykonać tylko wtedy, gdy nie można",
                            "anulować i wprowadzić nowego świadczenia z powodu blokady NFZ"}))
            return;
        SzukajSwiadczenia("", [this](TQelClientDataSet& w) {
            PodmienDaneSwiadczenia(*FdmSwiadczeniaPacjenta, WierszWykazu(w));
        });
        UpdateFormState();
    };

    actZapisz = new TQelDBAction(QStringLiteral("&Zapisz"), al);
    akcja(actZapisz, "actZapisz", "&Zapisz zmiany", "[FORM]\nEDIT\n[USER]\nEDIT");
    // Saving runs inside the action's transaction and the other forms are told only after the
    // commit, so they cannot react to data that may still be rolled back.
    actZapisz->InsideTransaction = [this](TQelDBAction&) { FdmSwiadczeniaPacjenta->SwiadczeniaZapisz(); };
    actZapisz->AfterCommit = [this](TQelDBAction&) { Powiadom(); };

    actAnuluj = new TQelAction(QStringLiteral("&Anuluj"), al);
    // There is no [USER] section: dropping an edit is possible whenever one is open, without
    // testing the EDIT right.
    akcja(actAnuluj, "actAnuluj", "&Anuluj zmiany", "[FORM]\nEDIT");
    actAnuluj->OnExecute = [this](TQelAction&) {
        FdmSwiadczeniaPacjenta->SwiadczeniaAnuluj();
        UpdateFormState();
    };

    actUsun = new TQelDBAction(QStringLiteral("Usuń"), al);
    akcja(actUsun, "actUsun", "Usuń świadczenie",
          (std::string("[FORM]\n") + zmiana + "!WNFZ\n[USER]\nEDIT").c_str());
    // Runs before the transaction opens. A service that still has special settlements is refused
    // with a message and the page holding them is brought to the front; this test comes before the
    // question, so the user does not confirm a deletion that cannot follow.
    actUsun->BeforeTransaction = [this](TQelDBAction&) {
        TQelClientDataSet& r = FdmSwiadczeniaPacjenta->SpecjalneRozliczenia;
        if (r.Active() && !r.IsEmpty()) {
            pcStrony->setCurrentWidget(tsSpecRozl);
            throw Error("Najpierw prosze usunąć dane o specjalnych rozliczeniach");
        }
        // SilentAbort ends the action without an error message, as the user's own "no" needs no
        // explanation.
        if (!AskYesNo("Czy usunąć świadczenie z systemu ?"))
            throw SilentAbort();
    };
    actUsun->InsideTransaction = [this](TQelDBAction&) {
        Klepsydra k;
        UsunSwiadczenie(*FdmSwiadczeniaPacjenta);
    };
    actUsun->AfterCommit = [this](TQelDBAction&) { Powiadom(); };
    // After a failed deletion the list is read again, so that rows changed before the failure do
    // not stay on the screen.
    actUsun->AfterRollback = [this](TQelDBAction&) { OtwarcieSwiadczen(); };

    // Builds one yes/no flag action. The questions are asked in turn before the transaction, and
    // the first "no" ends the action; the change itself runs inside it. The questions and the
    // change are captured by value, because the action uses them long after this function has
    // returned.
    auto znacznik = [&](TQelDBAction*& a, const char* caption, const char* nazwa, const std::string& stany,
                        std::vector<std::vector<std::string>> pytania, std::function<void()> zmien) {
        a = new TQelDBAction(QString::fromUtf8(caption), al);
        akcja(a, nazwa, nullptr, stany.c_str());
        a->BeforeTransaction = [pytania](TQelDBAction&) {
            for (const auto& p : pytania)
                if (!AskYesNoLines(p))
                    throw SilentAbort();
        };
        a->InsideTransaction = [zmien](TQelDBAction&) { zmien(); };
        a->AfterCommit = [this](TQelDBAction&) { UpdateFormState(); };
        a->AfterRollback = [this](TQelDBAction&) { UpdateFormState(); };
    };
    // The common start of the two cancelling actions, which make sense only for a service with the
    // WNFZ state. One adds "!ANULOWANE" and the other "ANULOWANE", so for a given row at most one
    // of them can be used.
    const std::string wnfz = std::string("[FORM]\n") + zmiana + "WNFZ\n";
    znacznik(actAnulowanieSwiadczenia, "Anulowanie świadczenia", "actAnulowanieSwiadczenia",
             wnfz + "!ANULOWANE\n[USER]\nEDIT",
             {{"Czy anulować świadczenie ?"},
              {"Czy na pewno anulować świadczenie", "", "to działanie jest nieodwracalne i spowoduje",
               "wysłanie stosownych danych do NFZ"}},
             [this] { UstawAnulowanieSwiadczenia(*FdmSwiadczeniaPacjenta, true); });
    znacznik(actWycofanieAnulowania, "Wycofanie anulowania", "actWycofanieAnulowania",
             wnfz + "ANULOWANE\n[USER]\nEDIT",
             {{"Czy wycofać anulowanie świadczenia ?"},
              {"Czy na pewno WYCOFAĆ anulowanie świadczenia ?", "",
               "to działanie można wykonać tylko wtedy, gdy anulowanie nie zostało",
               "zrealizowane w NFZ - nie było wysyłki lub anulowanie się nie udało", "z powodu blokady NFZ"}},
             [this] { UstawAnulowanieSwiadczenia(*FdmSwiadczeniaPacjenta, false); });
    // Blocking and unblocking exclude each other through ZABLOKOWANE in the same way, but they do
    // not ask for WNFZ, so a service without that state can be blocked too.
    znacznik(actBlokadaWysylki, "Blokada wysyłki do NFZ", "actBlokadaWysylki",
             std::string("[FORM]\n") + zmiana + "!ZABLOKOWANE\n[USER]\nEDIT",
             {{"Czy zablokować świadczenie do wysyłki ?"}},
             [this] { UstawBlokadeWysylki(*FdmSwiadczeniaPacjenta, true); });
    znacznik(actOdblokowanieWysylki, "Odblokowanie wysyłki do NFZ", "actOdblokowanieWysylki",
             std::string("[FORM]\n") + zmiana + "ZABLOKOWANE\n[USER]\nEDIT",
             {{"Czy odblokować świadczenie do wysyłki ?"}},
             [this] { UstawBlokadeWysylki(*FdmSwiadczeniaPacjenta, false); });

    actUprawnienia = new TQelAction(QStringLiteral("Wykaz uprawnień dodatkowych (za dłuższy okres)"), al);
    akcja(actUprawnienia, "actUprawnienia", nullptr, "[FORM]\n!EDIT\nJESTSWIADCZENIE");
    actUprawnienia->OnExecute = [this](TQelAction&) {
        TQelClientDataSet& s = FdmSwiadczeniaPacjenta->SwiadczeniaPacjenta;
        FormRef<TqelForm> form;
        FormOptions o;
        o.modal = true;
        o.masterForm = this;
        o.releaseAfterClose = true;
        o.paramObject = FOpenDataObject;
        // The arguments are positional: the right to edit, then the first and last day of the
        // service as whole day numbers. A missing date is passed as 0. CANEDIT is the value worked
        // out at the last refresh of the form states.
        o.args = {Arg(GetFormState("CANEDIT")), Arg(static_cast<int>(DateOf(Data(s, "DATA_OD")))),
                  Arg(static_cast<int>(DateOf(Data(s, "DATA_DO"))))};
        ExecuteFormByName("TfrmUprawnieniaDodatkowe", form, o, "Wykaz uprawnień pacjenta");
    };

    actJGP = new TQelAction(QStringLiteral("&JGP"), al);
    akcja(actJGP, "actJGP", "Jednorodne grupy pacjentów",
          "[FORM]\nJGP\n!EDIT\n!EDYCJAZEWNETRZNA\n!BLOKADAZEWNETRZNA\n[USER]\nEDIT");
    actPodmienJGP = new TQelAction(QStringLiteral("Podmień jednorodną grupę pacjentów"), al);
    akcja(actPodmienJGP, "actPodmienJGP", nullptr,
          (std::string("[FORM]\n") + zmiana + "JGP\nWNFZ\n!ANULOWANE\n[USER]\nEDIT").c_str());

    actSRNowy = new TQelDBAction(QStringLiteral("Szukaj"), al);
    akcja(actSRNowy, "actSRNowy", nullptr, "[FORM]\n!EDIT_SPECROZL\nJESTSWIADCZENIE\n[USER]\nEDIT");
    // The look-up is shown before the transaction opens: no transaction is
    // held while the user chooses.
    struct WyborSR {
        std::string kod, sposob;
        double wsp = 0;
    };
    // Carries the choice from the step before the transaction to the step inside it. It is shared
    // by pointer because both lambdas run after this function has ended and must see the same
    // object.
    auto wybor = std::make_shared<WyborSR>();
    // The choice is cleared first, so an abandoned look-up cannot leave the previous code to be
    // added. Each way out without a code throws, and the transaction is then not opened.
    actSRNowy->BeforeTransaction = [this, wybor](TQelDBAction&) {
        *wybor = {};
        TQelClientDataSet& s = FdmSwiadczeniaPacjenta->SwiadczeniaPacjenta;
        // The patient's age on the first day of the service, not today's age. It stays 0 when
        // there is no visit object or the birth date is missing.
        int wiek = 0;
        if (FOpenDataObject) {
            TQelClientDataSet& p = FOpenDataObject->dmPacjenci().Pacjenci;
            if (const TDateTime ur = Data(p, "DATAURODZENIA"); ur > 0)
                wiek = LiczbaLat(ur, Data(s, "DATA_OD"));
        }
        pcStrony->setCurrentWidget(tsSpecRozl);
        FormOptions o;
        o.modal = true;
        o.masterForm = this;
        o.paramObject = FOpenDataObject;
        o.args = {Arg(static_cast<int>(DateOf(Data(s, "DATA_DO")))), Arg(wiek)};
        if (!ExecuteForm(skSpecRozliczenie, o) || !skSpecRozliczenie)
            throw SilentAbort();
        // The look-up form hands nothing back directly: the chosen code and its coefficient are
        // read from the current rows of these two datasets of the data module.
        TQelClientDataSet& kody = FdmSwiadczeniaPacjenta->SpecRozliczenie;
        TQelClientDataSet& wsp = FdmSwiadczeniaPacjenta->SpecRozliczenieWsp;
        wybor->kod = TrimmedTextIfPresent(kody, "KOD");
        wybor->sposob = TrimmedTextIfPresent(kody, "SPOSOB");
        // No coefficient row, no such field or a null value gives 0, which is accepted; only an
        // empty code stops the action.
        DataSetField* w = wsp.Active() && !wsp.IsEmpty() ? wsp.FindField("WSPOLCZYNNIK") : nullptr;
        wybor->wsp = w && !w->IsNull() ? w->AsFloat() : 0;
        if (wybor->kod.empty())
            throw SilentAbort();
    };
    actSRNowy->InsideTransaction = [this, wybor](TQelDBAction&) {
        DodajSpecjalneRozliczenie(*FdmSwiadczeniaPacjenta, wybor->kod, wybor->wsp, wybor->sposob);
    };
    actSRNowy->AfterCommit = [this](TQelDBAction&) { UpdateFormState(); };

    actSRUsun = new TQelDBAction(QStringLiteral("Usuń"), al);
    akcja(actSRUsun, "actSRUsun", nullptr, "[FORM]\n!EDIT_SPECROZL\nJEST_SPECROZL\n[USER]\nEDIT");
    actSRUsun->BeforeTransaction = [this](TQelDBAction&) {
        // The page is shown before the question, so the user sees the row that is about to be
        // deleted.
        pcStrony->setCurrentWidget(tsSpecRozl);
        if (!AskYesNo("Czy usunąć współczynnik specjalnego rozliczenia z systemu ?"))
            throw SilentAbort();
    };
    actSRUsun->InsideTransaction = [this](TQelDBAction&) { FdmSwiadczeniaPacjenta->SpecjalneRozliczeniaUsun(); };
    actSRUsun->AfterCommit = [this](TQelDBAction&) { UpdateFormState(); };

    actZakwaterowanie = new TQelAction(QStringLiteral("Zakwaterowanie i ocena sprawności"), al);
    akcja(actZakwaterowanie, "actZakwaterowanie", nullptr,
          "[FORM]\n!EDIT\n!EDYCJAZEWNETRZNA\n!BLOKADAZEWNETRZNA\nJESTSWIADCZENIE\n[USER]\nEDIT");
    actZakwaterowanie->OnExecute = [this](TQelAction&) {
        // The list is a member shared with the dialog and the reading and saving methods. It is
        // emptied before use, so no entries remain from an earlier service, and again only after
        // saving, which may still need it.
        FListaZakwaterowan.clear();
        std::string ocena = WczytajZakwaterowanie();
        TQelClientDataSet& s = FdmSwiadczeniaPacjenta->SwiadczeniaPacjenta;
        // A refused dialog skips the saving, so the changes made in it are dropped together with
        // the list.
        const bool ok = PodajDaneZakwaterowania(FListaZakwaterowan, ocena, Data(s, "DATA_DO"), Data(s, "DATA_OD"));
        if (ok)
            ZapiszZakwaterowanie(ocena);
        FListaZakwaterowan.clear();
    };

    actPobierzProdukt = new TQelDBAction(QStringLiteral("Pobierz produkt"), al);
    akcja(actPobierzProdukt, "actPobierzProdukt", nullptr,
          "[FORM]\n!EDIT\n!EDYCJAZEWNETRZNA\n!BLOKADAZEWNETRZNA\n!SAFAKTURYZAKUPU\nJESTSWIADCZENIE\n[USER]\nEDIT");
    // The drug and its invoices are chosen before the transaction opens; the
    // allocation locks the purchase lines and reads them again inside.
    actPobierzProdukt->BeforeTransaction = [this](TQelDBAction&) {
        if (!WybierzProduktChemii(*FdmSwiadczeniaPacjenta))
            throw SilentAbort();
    };
    actPobierzProdukt->InsideTransaction = [this](TQelDBAction&) {
        // The choice made in BeforeTransaction is not held by the form; OstatniProduktChemii
        // returns it here. The two steps therefore belong together, and this one relies on
        // WybierzProduktChemii having just succeeded.
        PobierzProduktChemii(*dmSystem(), *FdmSwiadczeniaPacjenta, OstatniProduktChemii());
    };
    actPobierzProdukt->AfterCommit = [this](TQelDBAction&) { UpdateFormState(); };
    actPobierzProdukt->AfterRollback = [this](TQelDBAction&) {
        // A failed allocation may leave the service row in edit mode with values that were rolled
        // back in the database, so the local changes are cancelled before the states are worked
        // out again.
        FdmSwiadczeniaPacjenta->SwiadczeniaAnuluj();
        UpdateFormState();
    };

    actUsunProdukt = new TQelDBAction(QStringLiteral("Usuń produkt"), al);
    akcja(actUsunProdukt, "actUsunProdukt", nullptr,
          "[FORM]\n!EDIT\n!EDYCJAZEWNETRZNA\n!BLOKADAZEWNETRZNA\nSAFAKTURYZAKUPU\n[USER]\nEDIT");
    actUsunProdukt->BeforeTransaction = [](TQelDBAction&) {
        if (!AskYesNo("Czy usunąć dane o produkcie ?"))
            throw SilentAbort();
    };
    actUsunProdukt->InsideTransaction = [this](TQelDBAction&) { UsunProduktChemii(*FdmSwiadczeniaPacjenta); };
    actUsunProdukt->AfterCommit = [this](TQelDBAction&) { UpdateFormState(); };
    // A rollback needs the same refresh as a commit, so the handler is copied. The line must stay
    // below the assignment of AfterCommit, or it would copy an empty function.
    actUsunProdukt->AfterRollback = actUsunProdukt->AfterCommit;

    // Holds a condition rather than a command: it has no caption and no handler, and PowiazDane
    // links the editing controls of five pages to it. Unlike the other actions it does not ask for
    // "!EDIT", as the controls must stay usable once an edit has begun.
    actCanEdit = new TQelAction(QString(), al);
    actCanEdit->setObjectName("actCanEdit");
    actCanEdit->SetActionStates(
        "[FORM]\nJESTSWIADCZENIE\nBIEZACESWIADCZENIE\n!EDYCJAZEWNETRZNA\n!BLOKADAZEWNETRZNA\n[USER]\nEDIT");
    actCanEdit->SetAlterReadOnly(true);
    // Links the grid to the condition "no edit open", so the user cannot move to another service
    // while the current one has unsaved changes.
    actGridEnabled = new TQelAction(QString(), al);
    actGridEnabled->setObjectName("actGridEnabled");
    actGridEnabled->SetActionStates("[FORM]\n!EDIT");
    actGridEnabled->LinkControl(grdSwiadczenia);

    przycisk(gbSw, actJGP, "btnJGP");
    przycisk(gbSw, actSzukaj, "btnSzukaj");
    przycisk(gbSw, actZapisz, "btnZapisz");
    przycisk(gbSw, actAnuluj, "btnAnuluj");
    przycisk(gbSw, actUsun, "btnUsun");
    auto* lblSymbol = new QLabel(QStringLiteral("szukaj wg s&Ymbolu"), gbSw);
    gbSw->layout()->addWidget(lblSymbol);
    // A plain QLineEdit, not a TQelDBEdit, although its name begins with "ed": the binding loop
    // looks for data controls only, so this search box is never tied to a field.
    edSymbol = new QLineEdit(gbSw);
    edSymbol->setObjectName("edSymbol");
    lblSymbol->setBuddy(edSymbol);
    // The form's eventFilter watches the box for Enter, which starts the look-up, and for loss of
    // focus, which clears it.
    edSymbol->installEventFilter(this);
    gbSw->layout()->addWidget(edSymbol);
    przycisk(gbSR, actSRNowy, "btnSRNowy");
    przycisk(gbSR, actSRUsun, "btnSRUsun");
    // The row goes in at index 0, above the fields built earlier. The cast checks that the page
    // still has a vertical layout; with another layout the three buttons would not be created.
    if (auto* v = qobject_cast<QVBoxLayout*>(tsChemia->layout())) {
        auto* row = new QHBoxLayout();
        for (auto [a, n] : {std::pair<TQelCustomAction*, const char*>{actPobierzProdukt, "btnPobierzProdukt"},
                            {actUsunProdukt, "btnUsunProdukt"},
                            {actZakwaterowanie, "btnZakwaterowanie"}}) {
            auto* b = new QPushButton(a->text(), tsChemia);
            b->setObjectName(n);
            a->LinkControl(b);
            connect(b, &QPushButton::clicked, a, &QAction::trigger);
            row->addWidget(b);
        }
        row->addStretch(1);
        v->insertLayout(0, row);
    }
    // The pop-up menu of the grid, with the longer captions.
    auto* menu = new QMenu(this);
    menu->setObjectName("pmSwiadczenia");
    // The menu entries use the same actions as the buttons, so they obey the same conditions. A
    // null caption means that the action's own text is used.
    for (auto [a, t] : std::initializer_list<std::pair<TQelCustomAction*, const char*>>{
             {actSzukaj, "szu&Kaj świadczenie NFZ"},
             {actPodmienDaneSwiadczenia, nullptr},
             {actZapisz, "&Zapisz zmiany"},
             {actAnuluj, "&Anuluj zmiany"},
             {actUsun, "Usuń świadczenie"},
             {actAnulowanieSwiadczenia, nullptr},
             {actWycofanieAnulowania, nullptr},
             {actBlokadaWysylki, nullptr},
             {actOdblokowanieWysylki, nullptr},
             {actUprawnienia, nullptr},
             {actJGP, "Jednorodne grupy pacjentów"},
             {actPodmienJGP, nullptr},
             {actZakwaterowanie, nullptr}})
        AddActionMenuItem(menu, a, t ? QString::fromUtf8(t) : a->text());
    grdSwiadczenia->setContextMenuPolicy(Qt::CustomContextMenu);
    // The requested position is relative to the grid's viewport, not to its outer frame, so it is
    // mapped from the viewport to place the menu under the pointer.
    connect(grdSwiadczenia, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& at) { menu->popup(grdSwiadczenia->viewport()->mapToGlobal(at)); });
}

bool TfrmSwiadczeniaTemplate::JestSwiadczenie() const
{
    return FdmSwiadczeniaPacjenta && FdmSwiadczeniaPacjenta->SwiadczeniaPacjenta.Active() &&
           !FdmSwiadczeniaPacjenta->SwiadczeniaPacjenta.IsEmpty();
}

// Returns a unit setting as trimmed text, or an empty text when the unit module is absent, its
// dataset is closed, or the field is missing or null. The caller cannot tell these cases apart
// from an empty setting.
std::string TfrmSwiadczeniaTemplate::TekstUstawieniaZakladu(const std::string& nazwa) const
{
    if (!FdmZaklady || !FdmZaklady->ZakladyMemo.Active())
        return {};
    DataSetField* f = FdmZaklady->ZakladyMemo.FindField(nazwa);
    return f && !f->IsNull() ? Trim(f->AsString()) : std::string();
}

// Joins the controls to the datasets of the data module. Install calls it once, after the module
// is known; a second call would register another observer and lose the identifier of the first.
void TfrmSwiadczeniaTemplate::PowiazDane()
{
    TdmSwiadczeniaPacjenta& m = *FdmSwiadczeniaPacjenta;
    TQelClientDataSet* s = &m.SwiadczeniaPacjenta;
    grdSwiadczenia->SetDataSet(s);
    grdSwiadczenia->SetColumns({{"DATA_OD", "Od", 90},
                                {"DATA_DO", "Do", 90},
                                {"SYMBOL", "Kod", 90},
                                {"NAZWASWIADCZENIA", "Nazwa", 300},
                                {"ILOSC", "Ilość", 60},
                                {"PunktyRazem", "P-kty", 70},
                                {"NAZWAZAKLADU", "Jednostka", 160}});
    grdFaktury->SetDataSet(&m.FakturyZakupu);
    grdFaktury->SetColumns({{"NrFaktury", "Nr faktury", 110},
                            {"Data_wyst", "Z dnia", 90},
                            {"Seria", "Seria", 80},
                            {"ILOSC_SUBST_CZ", "Podano", 70},
                            {"Ilosc_jm", "Subst.cz.", 70},
                            {"Wartosc", "Wartość", 80},
                            {"Pozostalo", "Pozostało", 70},
                            {"NazwaSprzedawcy", "Nazwa sprzedawcy", 200},
                            {"NIP", "NIP", 100},
                            {"NrPZ", "Nr PZ", 80},
                            {"Lp", "Lp", 40}});
    grdSpecRozl->SetDataSet(&m.SpecjalneRozliczenia);
    grdSpecRozl->SetColumns({{"SPECJ_ROZLICZENIE", "Kod", 80},
                             {"OpisKodu", "Opis", 250},
                             {"WSPOLCZYNNIK", "Współczynnik", 90},
                             {"Sposob", "Sposób", 60}});
    // Each data control is named after its field.
    for (TQelDBEdit* e : findChildren<TQelDBEdit*>()) {
        const std::string n = e->objectName().toStdString();
        // The longer prefix is tested first, as "edSR_" also begins with "ed". So
        // "edSR_WSPOLCZYNNIK" shows WSPOLCZYNNIK of the special settlement, while "edWSPOLCZYNNIK"
        // shows the field of the same name in the service.
        if (n.rfind("edSR_", 0) == 0)
            e->SetDataSource(&m.SpecjalneRozliczenia, n.substr(5));
        else if (n.rfind("ed", 0) == 0)
            e->SetDataSource(s, n.substr(2));
    }
    for (TQelDBComboBox* c : findChildren<TQelDBComboBox*>())
        c->SetDataSource(s, c->objectName().toStdString().substr(2));
    for (TQelDBDate* d : findChildren<TQelDBDate*>())
        d->SetDataSource(s, d->objectName().toStdString().substr(2));
    // The prefix is three characters long here: "clbPOZ_EFEKTY_PROG" gives the field
    // POZ_EFEKTY_PROG.
    for (TQelDBCheckListBox* c : findChildren<TQelDBCheckListBox*>())
        c->SetDataSource(s, c->objectName().toStdString().substr(3));
    // Pages tied to the right to change the current service.
    for (QWidget* strona : {tsOgolne, tsChemia, tsDializa, tsPOZ, tsPielegnacja})
        for (QWidget* w : strona->findChildren<QWidget*>())
            if (qobject_cast<TQelDBEdit*>(w) || qobject_cast<TQelDBComboBox*>(w) || qobject_cast<TQelDBDate*>(w) ||
                qobject_cast<TQelDBCheckListBox*>(w))
                actCanEdit->LinkControl(w);
    // Opening the list moves the cursor and may notify several times; the flag silences those
    // calls, and OtwarcieSwiadczen does the refresh once at the end. The identifier is kept so
    // that the destructor can remove the observer.
    obserwator_ = s->AddDataObserver([this] {
        if (!otwieranie_)
            PoZmianieWiersza();
    });
}

// The first call finds the data, binds the controls and sets up the filter. Every call, the first
// included, then reads the arguments and reopens the list, so the same form object can be shown
// again for another unit or visit.
void TfrmSwiadczeniaTemplate::Install()
{
    if (pierwszaInstalacja_) {
        FOpenDataObject = dynamic_cast<TobjDaneWizyty*>(ParamObject());
        auto* modul =
            FOpenDataObject ? FOpenDataObject->GetQelObjectAs<SwiadczeniaPacjentaObiekt>("dmSwiadczeniaPacjenta") : nullptr;
        // The form cannot work without the visit object and its services module, and the lines
        // below use both pointers without a further test.
        if (!FOpenDataObject || !modul)
            FunkcjaNiedostepna("świadczenia pacjenta wizyty");
        FdmSwiadczeniaPacjenta = modul->modul;
        // A unit module registered in the visit object under this name takes precedence; the
        // object's own dmZaklady is the fallback.
        if (auto* z = FOpenDataObject->GetQelObjectAs<ModulNazwany<TdmZaklady>>("dmZaklady"))
            FdmZaklady = z->modul;
        else
            FdmZaklady = FOpenDataObject->dmZaklady();
        PowiazDane();
        tsChemia->setVisible(true);
        // The filter lives in the visit object until logout.
        TobjDaneWizyty& o = *FOpenDataObject;
        const TDateTime dzis = DateOf(Today());
        // Only unset values get a default, today for both dates and 0 for the conditions, so a
        // filter chosen earlier in the same visit object survives reopening the form. This is done
        // before the controls are registered with these fields.
        if (o.DateTimeOf("DataOdSwiadczenPacjenta") <= 0)
            o.FieldByName("DataOdSwiadczenPacjenta").SetAsDateTime(dzis);
        if (o.DateTimeOf("DataDoSwiadczenPacjenta") <= 0)
            o.FieldByName("DataDoSwiadczenPacjenta").SetAsDateTime(dzis);
        if (o.FindField("WarunkiSwiadczenPacjenta") == nullptr || o.FieldByName("WarunkiSwiadczenPacjenta").IsEmpty())
            o.FieldByName("WarunkiSwiadczenPacjenta").SetAsInteger(0);
        rgSwiadczenia->RegisterOpenDataObject("OpisWarunkowSwiadczenPacjenta", "WarunkiSwiadczenPacjenta", &o);
        deOd->RegisterOpenDataObject("DataOdSwiadczenPacjenta", &o);
        deDo->RegisterOpenDataObject("DataDoSwiadczenPacjenta", &o);
        cbTylkoBiezacej->RegisterOpenDataObject("TylkoSwiadczeniaBiezacegoZakladu", &o);
        // The first argument changes nothing but the caption of the check box here; whatever its
        // value, the box is tied to the same filter field. Other values leave the caption set by
        // ZbudujStrony.
        const std::string rodzaj = ArgsAsChar(0);
        if (rodzaj == "G")
            cbTylkoBiezacej->setText(QStringLiteral("Tylko z bieżącego dozodoru"));
        else if (rodzaj == "O")
            cbTylkoBiezacej->setText(QStringLiteral("Tylko z bieżącego oddziału"));
        else if (rodzaj == "I")
            cbTylkoBiezacej->setText(QStringLiteral("Tylko z bieżącei izby przyjęć"));
        // Shows the date boxes and their labels only for the third choice, "Za okres", which has
        // index 2 because the items are counted from 0.
        auto okres = [this] {
            const bool zaOkres = rgSwiadczenia->ItemIndex() == 2;
            for (QWidget* w : std::initializer_list<QWidget*>{deOd, deDo, findChild<QLabel*>("lblOd"),
                                                              findChild<QLabel*>("lblDo")})
                if (w)
                    w->setVisible(zaOkres);
        };
        auto ponownie = [this, okres] {
            okres();
            OtwarcieSwiadczen();
        };
        // The handlers are attached after the defaults and the registration. Even if one were
        // called during the rest of the set-up, OtwarcieSwiadczen would return at once, because
        // pierwszaInstalacja_ is still set.
        rgSwiadczenia->OnChange = [ponownie](TQelRadioGroup&) { ponownie(); };
        deOd->OnChange = [ponownie](TQelDate&) { ponownie(); };
        deDo->OnChange = [ponownie](TQelDate&) { ponownie(); };
        cbTylkoBiezacej->OnChange = [ponownie](TQelCheckBox&) { ponownie(); };
        okres();
        connect(pcStrony, &QTabWidget::currentChanged, this, [this] {
            if (pcStrony->currentWidget() == tsPOZ)
                OdswiezEfektyPOZ();
        });
        pcStrony->setCurrentIndex(0);
        // Cleared at the very end, so a set-up stopped by an exception counts as not done: the
        // list stays unopened and showEvent leaves the page alone.
        pierwszaInstalacja_ = false;
    }
    TqelEditForm::Install();
    // The arguments are read on every Install, not just on the first: the unit, its name and the
    // current date as a day number. SzukajSwiadczenia passes them on to the look-up.
    FZaklad = ArgsAsInteger(1);
    FNazwaZakladu = ArgsAsString(2);
    FBiezacaData = ArgsAsInteger(3);
    OtwarcieSwiadczen();
}

// Writes the check box and both dates back to the visit object, from which the next Install takes
// its filter. The look-up of special settlements is released too, and actSRNowy opens it again
// when needed.
void TfrmSwiadczeniaTemplate::SaveFormMemory()
{
    if (FOpenDataObject) {
        FOpenDataObject->FieldByName("TylkoSwiadczeniaBiezacegoZakladu").SetAsBoolean(cbTylkoBiezacej->isChecked());
        FOpenDataObject->FieldByName("DataOdSwiadczenPacjenta").SetAsDateTime(deOd->GetDate());
        FOpenDataObject->FieldByName("DataDoSwiadczenPacjenta").SetAsDateTime(deDo->GetDate());
    }
    TqelEditForm::SaveFormMemory();
    ReleaseForm(skSpecRozliczenie);
}

// Reads the list again under the filter kept in the visit object and stops on its last row.
// Callers that need another row must locate it afterwards, as ZarejestrujSwiadczenie does. It does
// nothing until the first Install is complete.
void TfrmSwiadczeniaTemplate::OtwarcieSwiadczen()
{
    if (pierwszaInstalacja_ || !FdmSwiadczeniaPacjenta || !FOpenDataObject)
        return;
    otwieranie_ = true;
    try {
        FdmSwiadczeniaPacjenta->SwiadczeniaPacjentaOtworz(*FOpenDataObject);
        FdmSwiadczeniaPacjenta->SwiadczeniaPacjenta.Last();
    } catch (...) {
        // The flag must be cleared on failure as well; if it stayed set, the observer would ignore
        // row changes until the next successful opening.
        otwieranie_ = false;
        throw;
    }
    otwieranie_ = false;
    ostatniKlucz_ = -1;
    lblPacjent->setText(QString::fromStdString(OpisPacjenta()));
    // Row changes were ignored during the opening, so the texts, contracts and states are brought
    // up to date here in one step.
    PoZmianieWiersza();
    OdswiezEfektyPOZ();
}

// Returns early when the filter already shows the current visit's services of the current unit,
// which saves a reading and keeps the row the user stands on. Otherwise both fields are set and
// the list is reopened.
void TfrmSwiadczeniaTemplate::UstawBiezaceSwiadczenia()
{
    if (!FOpenDataObject)
        return;
    TobjDaneWizyty& o = *FOpenDataObject;
    if (o.IntOf("WarunkiSwiadczenPacjenta") == 0 && o.BoolOf("TylkoSwiadczeniaBiezacegoZakladu"))
        return;
    o.FieldByName("WarunkiSwiadczenPacjenta").SetAsInteger(0);
    o.FieldByName("TylkoSwiadczeniaBiezacegoZakladu").SetAsBoolean(true);
    OtwarcieSwiadczen();
}

// Opens the modal look-up and passes the chosen row to the given function. The function is called
// only when the form is a seek form with an open, non-empty dataset; when the user gives up, the
// caller simply gets no call.
void TfrmSwiadczeniaTemplate::SzukajSwiadczenia(const std::string& symbol,
                                                const std::function<void(TQelClientDataSet&)>& wynik)
{
    FormOptions o;
    o.modal = true;
    o.masterForm = this;
    o.paramObject = FOpenDataObject;
    // The order is fixed by position: the kind of unit, the unit, its name, the date as a whole
    // day number, the starting symbol and the setting about showing points.
    o.args = {Arg(ArgsAsString(0)), Arg(static_cast<int>(FZaklad)), Arg(FNazwaZakladu),
              Arg(static_cast<int>(DateOf(FBiezacaData))), Arg(symbol),
              Arg(FOpenDataObject && qel::UstawienieZakladu(FOpenDataObject, "BezPunktowSwiadczen"))};
    // The function is captured by value, so the handler stored in the form options does not depend
    // on the lifetime of the caller's argument.
    o.onSetResult = [wynik](TqelForm& f) {
        auto* seek = qobject_cast<TqelSeekForm*>(&f);
        TQelClientDataSet* ds = seek ? seek->DataSet() : nullptr;
        if (ds && ds->Active() && !ds->IsEmpty())
            wynik(*ds);
    };
    ExecuteForm(skSwiadczenia, o);
}

// Runs the check for the patient, stay and visit before anything is registered. Its result is not
// used, so only an exception from it can stop the addition. The visit object must exist, as it is
// dereferenced without a test.
void TfrmSwiadczeniaTemplate::DodajSwiadczenie(TQelClientDataSet& wiersz)
{
    TobjDaneWizyty& o = *FOpenDataObject;
    FdmSwiadczeniaPacjenta->SwiadczeniaTestNFZiPodpisuBeforeInsert(o.Pacjent(), o.Pobyt(), o.Wizyta());
    ZarejestrujSwiadczenie(wiersz);
}

void TfrmSwiadczeniaTemplate::ZarejestrujSwiadczenie(TQelClientDataSet& wiersz)
{
    // The needed values are taken from the look-up row at the start; the rest of the method works
    // on this structure and not on the look-up's dataset.
    const WierszWykazuSwiadczen w = WierszWykazu(wiersz);
    // The question comes before the transaction, so none is held open while the user decides, and
    // a refusal leaves nothing to undo.
    if (!PotwierdzRejestracje(*FdmSwiadczeniaPacjenta, w))
        return;
    std::int64_t klucz = 0;
    // The lambda fills the key by reference. An exception inside leaves the method before the list
    // is reopened and before anyone is notified.
    dmSystem()->RunTransaction([&] { klucz = UtworzSwiadczenieZWykazu(*FdmSwiadczeniaPacjenta, *FOpenDataObject, w); });
    OtwarcieSwiadczen();
    // Reopening ends on the last row, which need not be the new service under the list's sort
    // order, so the row is found by its key and its purchase invoices are then opened for that
    // key.
    FdmSwiadczeniaPacjenta->SwiadczeniaPacjenta.Locate("KLUCZ", {Variant(klucz)});
    FdmSwiadczeniaPacjenta->FakturyZakupuOtworz(klucz, 0);
    Powiadom();
}

// Prefers the ready description from the patient record and otherwise joins surname and first
// name. With one of them missing the joined text has a stray space at one end, which the outer
// Trim removes.
std::string TfrmSwiadczeniaTemplate::OpisPacjenta()
{
    if (!FOpenDataObject)
        return {};
    TQelClientDataSet& p = FOpenDataObject->dmPacjenci().Pacjenci;
    std::string opis = TrimmedTextIfPresent(p, "NazwImieAdres");
    if (opis.empty())
        opis = Trim(TrimmedTextIfPresent(p, "NAZWISKO") + " " + TrimmedTextIfPresent(p, "IMIE"));
    return opis;
}

std::string TfrmSwiadczeniaTemplate::WczytajZakwaterowanie() { return {}; }

void TfrmSwiadczeniaTemplate::ZapiszZakwaterowanie(const std::string& ocena) { (void)ocena; }

// Used after saving, deleting and registering a service, when other users of the visit object must
// learn of the change. Actions that only switch a flag or change a special settlement refresh this
// form's states instead.
void TfrmSwiadczeniaTemplate::Powiadom()
{
    if (FOpenDataObject)
        FOpenDataObject->Powiadom();
    UpdateFormState();
}

// Brings everything outside the bound controls into line with the current row. The observer calls
// it on data notifications, not just on a move to another row, so it must be cheap when little has
// changed.
void TfrmSwiadczeniaTemplate::PoZmianieWiersza()
{
    if (!FdmSwiadczeniaPacjenta)
        return;
    TQelClientDataSet& s = FdmSwiadczeniaPacjenta->SwiadczeniaPacjenta;
    const std::int64_t klucz = FieldIntIfPresent(s, "KLUCZ");
    // Joins the values on which the contract list depends. Key 15, product 204, end day 45500 and
    // contract A1 give "15|204|45500|A1"; the query runs again only when this text differs from
    // the last one, so changing the quantity does not cause it.
    const std::string umowy = IntToStr(klucz) + "|" + TrimmedTextIfPresent(s, "PRODUKT") + "|" +
                              IntToStr(static_cast<std::int64_t>(DateOf(Data(s, "DATA_DO")))) + "|" +
                              TrimmedTextIfPresent(s, "UMOWA_NFZ");
    if (umowy != ostatnieUmowy_) {
        // Remembered before the call, so a data notification raised while the list is being filled
        // finds equal texts and does not start the query again.
        ostatnieUmowy_ = umowy;
        UstawUmowyNFZ();
    }
    ostatniKlucz_ = klucz;
    PokazBledyNFZ();
    lblStatus->setText(QString::fromStdString(TrimmedTextIfPresent(s, "OpisStatusuSwiadczenia")));
    // The line break is added only when there is an error description, so a status standing alone
    // does not begin with an empty line.
    lblOpisStatusuNFZ->setText(QString::fromStdString(
        TrimmedTextIfPresent(s, "OpisBledu") + (TrimmedTextIfPresent(s, "OpisBledu").empty() ? "" : "\n") + TrimmedTextIfPresent(s, "OpisStatusuNFZ")));
    UpdateFormState();
}

// Fills the contract box with the contracts that include the product in the month of the service's
// end date. With no service or no system module the list is emptied, so no contracts of the
// previous row remain to be chosen.
void TfrmSwiadczeniaTemplate::UstawUmowyNFZ()
{
    TQelClientDataSet& s = FdmSwiadczeniaPacjenta->SwiadczeniaPacjenta;
    std::vector<std::string> linie;
    if (JestSwiadczenie() && dmSystem()) {
        // Without an end date the year and month stay 0, and a product that is missing or not a
        // number is passed as 0; the query is still made with these values.
        int rok = 0, miesiac = 0, dzien = 0;
        if (const TDateTime d = Data(s, "DATA_DO"); d > 0)
            DecodeDate(d, rok, miesiac, dzien);
        ZapytanieSystemu z(*dmSystem());
        const std::string tekst = UmowyNFZZProduktem(z.q, rok, miesiac, StrToIntDef(TrimmedTextIfPresent(s, "PRODUKT"), 0));
        // Empty pieces are dropped, so a line break at the end of the text does not add a blank
        // entry to the box.
        for (const std::string& l : SplitString(tekst, "\r\n"))
            if (!l.empty())
                linie.push_back(l);
    }
    cbUmowaNFZ->SetLocalDictionary(linie);
    // The value is set again from the record after the entries were replaced, so the box shows the
    // contract of the current row against the new list.
    cbUmowaNFZ->SetValue(TrimmedTextIfPresent(s, "UMOWA_NFZ"));
}

// Turns the error codes stored in the row into readable lines.
void TfrmSwiadczeniaTemplate::PokazBledyNFZ()
{
    if (!FdmSwiadczeniaPacjenta)
        return;
    TQelClientDataSet& s = FdmSwiadczeniaPacjenta->SwiadczeniaPacjenta;
    // The codes come from the stored field and not from a check of the values being typed, so
    // during an edit the box is left empty.
    if (Editing(s)) {
        mmBledyNFZ->clear();
        return;
    }
    std::string kody = TrimmedTextIfPresent(s, "BLEDY_NFZ");
    // This unit setting hides code 3007 from the display. Only the local text is filtered; the
    // BLEDY_NFZ field keeps all its codes.
    if (FOpenDataObject && qel::UstawienieZakladu(FOpenDataObject, "BezKontroliDaty"))
        kody = PominBledyNFZ(kody, "3007");
    mmBledyNFZ->setPlainText(QString::fromStdString(kody.empty() ? std::string() : OpisyBledowNFZ(kody, "", "\n")));
}

// Makes the programme-effects list read its field again. It is called when the list is opened,
// when the form is shown and when the POZ tab is chosen.
void TfrmSwiadczeniaTemplate::OdswiezEfektyPOZ()
{
    if (clbEfektyPOZ)
        clbEfektyPOZ->ReadData();
}

void TfrmSwiadczeniaTemplate::showEvent(QShowEvent* event)
{
    TqelEditForm::showEvent(event);
    // A show event can arrive before the first Install, when the list is not bound yet, so the
    // refresh is skipped until the set-up is complete.
    if (!pierwszaInstalacja_)
        OdswiezEfektyPOZ();
}

// Enter without Shift in the symbol box starts the look-up with the typed text and is not passed
// on. With an empty box, or with Shift, the key goes to the base class as usual.
bool TfrmSwiadczeniaTemplate::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edSymbol) {
        if (event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !(k->modifiers() & Qt::ShiftModifier) &&
                !Trim(edSymbol->text().toStdString()).empty()) {
                try {
                    // Typing a symbol must not get round the conditions of "szu&Kaj", so the
                    // action itself is asked. When it is not active the key is swallowed and
                    // nothing is opened.
                    if (!actSzukaj->QelActionActive())
                        return true;
                    UstawBiezaceSwiadczenia();
                    // The text is copied into the argument before the modal window opens. That
                    // window takes the focus, and the FocusOut branch below then clears the box.
                    SzukajSwiadczenia(Trim(edSymbol->text().toStdString()),
                                      [this](TQelClientDataSet& w) { DodajSwiadczenie(w); });
                } catch (const std::exception& e) {
                    // Qt does not support exceptions leaving an event handler, so a failed check
                    // or registration is reported here instead of passing through the event loop.
                    HandleException(e);
                }
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            edSymbol->clear();
        }
    }
    return TqelEditForm::eventFilter(watched, event);
}

// Works out the form states from the current data on each refresh. The names set here are the ones
// used in the action conditions, so a new condition needs its state set in this method.
void TfrmSwiadczeniaTemplate::ActionListQelTestForm()
{
    TqelEditForm::ActionListQelTestForm();
    KluczeWizyty k;
    bool izba = false;
    if (FOpenDataObject) {
        // The keys of the current visit, with which StanyBiezacegoSwiadczenia decides whether the
        // selected service belongs to it. The admission flag is set when the unit's GRUPA is "I".
        k.Pacjent = FOpenDataObject->Pacjent();
        k.Pobyt = FOpenDataObject->Pobyt();
        k.Zaklad = FOpenDataObject->Zaklad();
        k.Wizyta = FOpenDataObject->Wizyta();
        if (FdmZaklady)
            izba = TrimmedTextIfPresent(FdmZaklady->Zaklady, "GRUPA") == "I";
    }
    k.IzbaPrzyjec = izba;
    StanySwiadczenia st;
    bool edycja = false, edycjaSR = false, saSR = false, saFaktury = false;
    if (FdmSwiadczeniaPacjenta) {
        TdmSwiadczeniaPacjenta& m = *FdmSwiadczeniaPacjenta;
        st = StanyBiezacegoSwiadczenia(m.SwiadczeniaPacjenta, k);
        edycja = Editing(m.SwiadczeniaPacjenta);
        edycjaSR = Editing(m.SpecjalneRozliczenia);
        // Both flags also require a current service, so rows left in a detail dataset do not
        // enable an action while the service list is empty.
        saSR = st.JestSwiadczenie && m.SpecjalneRozliczenia.Active() && !m.SpecjalneRozliczenia.IsEmpty();
        saFaktury = st.JestSwiadczenie && m.FakturyZakupu.Active() && !m.FakturyZakupu.IsEmpty();
    }
    SetFormState("JESTSWIADCZENIE", st.JestSwiadczenie);
    SetFormState("JESTUBEZPIECZENIE", st.JestUbezpieczenie);
    SetFormState("WNFZ", st.WNFZ);
    SetFormState("ANULOWANE", st.Anulowane);
    SetFormState("ZABLOKOWANE", st.Zablokowane);
    SetFormState("BIEZACESWIADCZENIE", st.BiezaceSwiadczenie);
    SetFormState("SAFAKTURYZAKUPU", saFaktury);
    SetFormState("EDIT", edycja);
    SetFormState("EDYCJAZEWNETRZNA", FEdycjaZewnetrzna);
    SetFormState("BLOKADAZEWNETRZNA", FBlokadaZewnetrzna);
    SetFormState("EDIT_SPECROZL", edycjaSR);
    SetFormState("JEST_SPECROZL", saSR);
    // Repeats the conditions of actCanEdit as a single value, because the two boxes below and the
    // argument of actUprawnienia need a plain yes or no. A change to one of the two places has to
    // be made in the other.
    const bool canEdit = st.BiezaceSwiadczenie && st.JestSwiadczenie && GetUserState("EDIT") && !FEdycjaZewnetrzna &&
                         !FBlokadaZewnetrzna;
    SetFormState("CANEDIT", canEdit);
    SetFormState("JGP", FJGP);
    if (FdmSwiadczeniaPacjenta) {
        const std::string wersja = TrimmedTextIfPresent(FdmSwiadczeniaPacjenta->SwiadczeniaPacjenta, "WERSJA_GRUPERA");
        // The two boxes exclude each other. With WERSJA_GRUPERA empty or "CHEMIA" the version can
        // be chosen and the modifier is off; with any other text the version is locked and the
        // modifier is on. Both are off when the service cannot be edited.
        cbWersjaGrupera->setEnabled(canEdit && (wersja.empty() || wersja == "CHEMIA"));
        cbModyfikator->setEnabled(canEdit && !wersja.empty() && wersja != "CHEMIA");
        lblDILO->setVisible(wersja == "CHEMIA");
    }
    // The dental tab depends on the unit, not on the service: it is shown when TYPODDZIALU is "D"
    // and hidden when the unit module is missing. The index is looked up from the page, so
    // reordering the tabs does no harm.
    pcStrony->setTabVisible(pcStrony->indexOf(tsStomatologia),
                            FdmZaklady && TrimmedTextIfPresent(FdmZaklady->Zaklady, "TYPODDZIALU") == "D");
}

} // namespace qel
