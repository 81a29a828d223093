/*
 * Builds and runs the prescription form of a visit: a list of headers, a list of items and an
 * editor for each, with the actions that create, copy, number, print and send prescriptions. The
 * constructor builds the controls and actions, and Install then binds them to the datasets of a
 * module borrowed from the visit context. Database work sits in the hooks of DB actions, which
 * hand it to FdmRecepty and FPozycje. After a change, UpdateFormState leads to
 * ActionListQelTestForm, which recomputes stany_, the shared set of states that drives visibility,
 * read-only switches and the choice between saving an item or a header.
 */
#include "fRecepty.h"

#include "AkcjeP1Recept.h"
#include "QelActions.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelDateTime.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelMenuItems.h"
#include "QelNiedostepne.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "QelProgram.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dDataBase.h"
#include "dE_recepta.h"
#include "dPacjenci.h"
#include "dPobyty.h"
#include "dRecepty.h"
#include "dSystem.h"
#include "dlgPHI_OpisProduktu.h"
#include "dlgReceptury.h"
#include "dlgWystawioneRecepty.h"
#include "oDaneWizyty.h"
#include "prnRecepty.h"
#include "sBazaLekow.h"
#include "sPharmindex.h"
#include "tXML.h"

#include <QApplication>
#include <QEvent>
#include <QCheckBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

namespace qel {

namespace {

// A frameless panel of fields that scrolls down only.
QScrollArea* PrzewijanePola(QWidget* rodzic) { return VerticalScrollArea(rodzic); }

// The action table: name, caption, states.
struct AkcjaRecept {
    // Key of the action in the Akcje map and its object name; handlers, menus and buttons look the
    // action up by this exact text, so a rename has to be made in all those places.
    const char* nazwa;
    const char* tytul;
    // Conditions under section names, one per line, with "!" for a state that must not hold.
    // ActionListQelTestForm publishes WIZYTADOSTEPNA as a system state and the rest of its states
    // as form states, so a name has to stand under the matching section.
    const char* stany;
    // True builds a TQelDBAction, false a TQelAction. ZbudujAkcje casts by static_cast without
    // checking, so an entry whose handler is set through db() needs true and one set through
    // zwykla() needs false.
    bool db;
};

// Shared by the empty new item and the sources that open one first, so they are enabled under the
// same conditions. Adding an item needs a current prescription that is neither printed, cancelled
// nor sent to P1.
#define NOWA_POZYCJA_ZRODLA                                                                                            \
    "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\n!EDIT\nBIEZACARECEPTA\n!WYDRUKOWANA\n!ANULOWANA\n!ANULOWANAWIZYTA\n!WYSLANADOP1" \
    "\n[USER]\nNEW"
// Used for the 30 and 60 day copies. Unlike the plain copy, which asks for !BIEZACARECEPTA, these
// need the prescription to be the current one, and they refuse RPW.
#define KOPIA_NA_DNI "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\n!EDIT\nBIEZACARECEPTA\nSADANERECEPTY\n!ANULOWANAWIZYTA\n!RPW\n[USER]\nNEW"

// The order here is only the order of creation; menus list their own names. The entries with an
// empty caption are switches: they are not put in a menu or on a button, but their enabled state
// is passed on to linked controls or read in ActionListQelTestForm.
const AkcjaRecept kAkcje[] = {
    {"actNowaRecepta", "Nowa Rp", "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\n!EDIT\n!ANULOWANAWIZYTA\n[USER]\nNEW", true},
    {"actNowaRpw", "Nowa Rpw", "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\n!EDIT\n!ANULOWANAWIZYTA\n[USER]\nNEW", true},
    {"actZapiszRecepte", "Zapisz", "[FORM]\nNAGLOWEKEDIT\n!POZYCJAEDIT\n[USER]\nEDIT", true},
    {"actAnulujRecepte", "Anuluj", "[FORM]\nNAGLOWEKEDIT\n!POZYCJAEDIT", false},
    {"actUsunRecepte", "Usuń",
     "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\n!EDIT\nBIEZACARECEPTA\n!WYDRUKOWANA\n!SADANERECEPTY\n!ANULOWANAWIZYTA\n"
     "!WYSLANADOP1\n[USER]\nNEW",
     true},
    {"actNowaPozycja", "Nowa", NOWA_POZYCJA_ZRODLA, false},
    // The six item-creating sources refuse a prescription sent to P1, as
    // the empty new item does.
    {"actNZReceptariusza", "Z receptariusza", NOWA_POZYCJA_ZRODLA, false},
    {"actNPharmindex", "Z bazy Pharmindex", NOWA_POZYCJA_ZRODLA, false},
    {"actNZBazyLekow", "Z bazy leków BAZYL", NOWA_POZYCJA_ZRODLA, false},
    {"actNMZRefundacja", "Z wykazu leków refundowanych MZ", NOWA_POZYCJA_ZRODLA, false},
    {"actNProdLecz", "Z bazy produktów leczniczych CSIOZ", NOWA_POZYCJA_ZRODLA, false},
    {"actNReceptura", "Receptura", NOWA_POZYCJA_ZRODLA, false},
    {"actZapiszPozycje", "Zapisz", "[FORM]\nPOZYCJAEDIT\n[USER]\nEDIT", true},
    {"actAnulujPozycje", "Anuluj", "[FORM]\nPOZYCJAEDIT", false},
    {"actUsunPozycje", "Usuń",
     "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\n!EDIT\nBIEZACARECEPTA\nSADANERECEPTY\n!WYDRUKOWANA\n!ANULOWANA\n"
     "!ANULOWANAWIZYTA\n!WYSLANADOP1\n[USER]\nNEW",
     true},
    {"actZReceptariusza", "Z receptariusza", "", false},
    {"actPharmindex", "Z bazy Pharmindex", "", false},
    {"actZBazyLekow", "Z bazy leków BAZYL", "", false},
    {"actMZRefundacja", "Z wykazu leków refundowanych MZ", "", false},
    {"actProdLecz", "Z bazy produktów leczniczych CSIOZ", "", false},
    {"actReceptura", "Receptura", "[FORM]\nRECEPTURA", false},
    {"actOpisPharmindex", "Opis produktu z bazy Pharmindex", "[FORM]\n!EDIT\nPHARMINDEX", false},
    {"actKopiujRecepte", "Kopiuj receptę",
     "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\n!EDIT\n!BIEZACARECEPTA\nSADANERECEPTY\n!ANULOWANAWIZYTA\n[USER]\nNEW", true},
    {"actKopiujRecepte30", "Kopiuj receptę (30 dni)", KOPIA_NA_DNI, true},
    {"actKopiujRecepte60", "Kopiuj receptę (60 dni)", KOPIA_NA_DNI, true},
    {"actKopiujPozycje", "Kopiuj zaznaczone do bieżącej recepty",
     "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\n!EDIT\nZAZNACZONOPOZYCJE\nBIEZACARECEPTA\n!ANULOWANAWIZYTA\n[USER]\nNEW", true},
    {"actKopiujDoNowej", "Kopiuj zaznaczone do nowej recepty",
     "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\n!EDIT\nZAZNACZONOPOZYCJE\n!ANULOWANAWIZYTA\n[USER]\nNEW", true},
    {"actOdznaczPozycje", "Usuń zaznaczenie", "[FORM]\nZAZNACZONOPOZYCJE", false},
    {"actKopiujZamowienie", "Utwórz receptę z zamówienia pacjenta",
     "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\n!EDIT\nZAMOWIENIERECEPTY\n[USER]\nNEW", true},
    {"actDrukuj", "Drukuj", "[FORM]\n!EDIT\nSADANERECEPTY", false},
    // The e-prescription actions.
    {"actP1_wyslanieRecepty", "Wyślij receptę do systemu P1",
     "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\n!EDIT\nBIEZACARECEPTA\nSADANERECEPTY\n!ANULOWANAWIZYTA\n!ANULOWANA\n"
     "!WYSLANADOP1\n!BLEDYP1\nJESTLEKARZ\nP1\n[USER]\nNEW",
     true},
    {"actP1_ponowneWyslanie", "Pobieranie danych recepty przetworzonej w P1",
     "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\n!EDIT\nBIEZACARECEPTA\nSADANERECEPTY\n!ANULOWANAWIZYTA\n!ANULOWANA\n"
     "OCZEKUJACAWP1\nJESTLEKARZ\nP1\n[USER]\nNEW",
     true},
    {"actP1_OdczytPoBledzie", "Odczyt danych recepty po błędzie wysyłki",
     "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\n!EDIT\nBIEZACARECEPTA\nSADANERECEPTY\n!ANULOWANAWIZYTA\n!ANULOWANA\n"
     "BLEDYP1\nJESTLEKARZ\nP1\n[USER]\nNEW",
     true},
    {"actP1_odczytStatusow", "Odczyt statusów recepty w P1",
     "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\n!EDIT\nSADANERECEPTY\nWYSLANADOP1\n!OCZEKUJACAWP1\nJESTLEKARZ\nP1\n"
     "[USER]\nNEW",
     true},
    {"actAnulowanieRecepty", "Anulowanie recepty",
     "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\n!EDIT\nLEKARZRECEPTY\nSADANERECEPTY\n!ANULOWANA\n!OCZEKUJACAWP1\n!BLEDYP1\n"
     "[USER]\nEDIT",
     true},
    {"actP1_PokazProg", "Pokaż e-receptę w programie", "[FORM]\n!EDIT\nSADANERECEPTY\n!OCZEKUJACAWP1\nP1\nXML", false},
    {"actP1_PokazPrzegladarka", "Pokaż e-receptę w przeglądarce",
     "[FORM]\n!EDIT\nSADANERECEPTY\n!OCZEKUJACAWP1\nP1\nXML", false},
    {"actP1_Zapisz", "Zapisz e-receptę do pliku", "[FORM]\n!EDIT\nSADANERECEPTY\n!OCZEKUJACAWP1\nP1\nXML", false},
    {"actP1_RZapisz", "Zapisz odpowiedź P1 do pliku",
     "[FORM]\n!EDIT\nSADANERECEPTY\n!OCZEKUJACAWP1\nP1\nRESPONSE", false},
    {"actP1_PinDoSMS", "Wyślij PIN recepty SMS-em",
     "[FORM]\n!EDIT\nSADANERECEPTY\nDOSTEPNYSMS\nWYSLANADOP1\n!OCZEKUJACAWP1\nP1", false},
    {"actP1_Historia", "Historia", "[FORM]\n!EDIT\nJESTLEKARZ\nP1", false},
    {"actGridEnabled", "", "[FORM]\n!EDIT", false},
    {"actNaglowekEditable", "",
     "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\nBIEZACARECEPTA\n!WYDRUKOWANA\n!ANULOWANA\n!ANULOWANAWIZYTA\n!WYSLANADOP1\n"
     "[USER]\nEDIT",
     false},
    {"actPozycjaEditable", "",
     "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\nBIEZACARECEPTA\n!WYDRUKOWANA\n!ANULOWANA\nSADANERECEPTY\n!ANULOWANAWIZYTA\n"
     "!WYSLANADOP1\n[USER]\nEDIT",
     false},
    {"actDataRealizacji", "",
     "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\n!POZYCJAEDIT\nBIEZACARECEPTA\n!WYDRUKOWANA\n!ANULOWANA\n!ANULOWANAWIZYTA\n"
     "!WYSLANADOP1\n!RPW\n[USER]\nEDIT",
     false},
};

// The e-prescription actions of both pop-up menus, "Historia" apart.
const char* const kAkcjeP1Menu[] = {"actP1_wyslanieRecepty", "actP1_ponowneWyslanie", "actP1_OdczytPoBledzie",
                                    "actP1_odczytStatusow",  "actAnulowanieRecepty",  "actP1_PokazProg",
                                    "actP1_PokazPrzegladarka", "actP1_Zapisz",        "actP1_RZapisz",
                                    "actP1_PinDoSMS"};

} // namespace

// Returns the one stored factory by reference, so the program installs its exchange module by
// assigning to the result. It has to be filled before the first form is created, because the
// constructor throws when it is empty.
std::function<std::unique_ptr<TdmE_recepta>()>& TfrmRecepty::FabrykaWymiany()
{
    static std::function<std::unique_ptr<TdmE_recepta>()> fabryka;
    return fabryka;
}

// A shared setting in milliseconds, 5000 or five seconds until somebody writes another value
// through the returned reference. The change holds for all forms, as the variable is static.
int& TfrmRecepty::PrzerwaOczekiwaniaP1()
{
    static int ms = 5000;
    return ms;
}

// A replaceable picker of a product: it gets the form and a callback to call with the dataset of
// the chosen product. The default only reports that the function is not available and does not
// call the callback, so no item is filled from it.
TfrmRecepty::WyborProduktu& TfrmRecepty::Receptariusz()
{
    static WyborProduktu wybor = [](TfrmRecepty&, const std::function<void(TQelClientDataSet&)>&) {
        FunkcjaNiedostepna("Z receptariusza");
    };
    return wybor;
}

// Order matters: the exchange module comes first because the certificate date is read from it, and
// Zbuduj goes before ZbudujAkcje, which connects and links the controls made there. No
// prescription data is touched yet; that waits for Install.
TfrmRecepty::TfrmRecepty(QWidget* parent) : TqelEditForm(parent)
{
    setObjectName("frmRecepty");
    setWindowTitle(QStringLiteral("Recepty"));
    // Starting rights for a form opened without a recognised kind. SetUserRights later overwrites
    // the tab and the subject type according to the first argument, and the right itself for one
    // user group.
    auto& p = ActionList()->Params();
    p.WriteAsString("USERRIGHTS", "ZAKLADKA", "DOZODORY");
    p.WriteAsString("USERRIGHTS", "PRAWO", "RECEPTY");
    p.WriteAsString("USERRIGHTS", "RODZAJ", "F");
    p.WriteAsString("USERRIGHTS", "TYPDOTYCZY", "P");

    // 1. The exchange module, for the form's whole life.
    if (!FabrykaWymiany())
        throw Error("Brak modułu wymiany recept z P1");
    FdmE_recepta = FabrykaWymiany()();
    // 2. The settings: the drug sources and whether notices can be sent
    // (the passwords are read only when a notice goes).
    TQelProgram* program = TQelProgram::Current();
    // Without a running program the members keep their initial values. Notices by SMS need only a
    // non-blank provider, while mail needs both the host and the address: a host with an address
    // of two spaces leaves FDostepnyMail false, because the text is trimmed first.
    if (program) {
        TQelParamList& zmienne = program->ProgramVariables();
        FTypBazyLekow = static_cast<int>(zmienne.ReadAsInteger("Domyslne", "TypBazyLekow", 0));
        FDostepnySMS = !Trim(zmienne.ReadAsString("Powiadomienia", "PowSMSDostawca", "")).empty();
        FDostepnyMail = !Trim(zmienne.ReadAsString("Powiadomienia", "PowMailHost", "")).empty() &&
                        !Trim(zmienne.ReadAsString("Powiadomienia", "PowMailAdres", "")).empty();
    }
    Zbuduj();
    ZbudujAkcje();
    // Held as a function object, so the choice of a file can be replaced without opening a dialog.
    // An empty string means the user gave up. The default suffix is added when none is typed, so
    // "recepta" comes back as "recepta.xml".
    WybierzPlikXML = [this] {
        QFileDialog dialog(this);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("xml"));
        dialog.setNameFilters({QStringLiteral("Pliki XML (*.xml)"), QStringLiteral("Wszystkie pliki (*.*)")});
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::string();
        return dialog.selectedFiles().front().toStdString();
    };
    // 3. The signing certificate's end of validity.
    const TDateTime waznosc = FdmE_recepta ? FdmE_recepta->CertWSSValidDate() : 0;
    lblCertyfikat->setText(QString::fromStdString(OpisWaznosciCertyfikatu(waznosc)));
    if (CertyfikatBliskiKonca(waznosc, Now()))
        lblCertyfikat->setStyleSheet(QStringLiteral("color: red"));
}

// Creates the controls only. The widgets without a member of their own are reached later through
// the two binding functions or by object name, so the names given here are part of the form's
// contract, for example "edDataRealizacji", which ZbudujAkcje looks up.
void TfrmRecepty::Zbuduj()
{
    auto* gora = new QHBoxLayout;
    lblPacjent = new QLabel(Client());
    lblPacjent->setObjectName("lblPacjent");
    lblUbezpieczenie = new QLabel(Client());
    lblUbezpieczenie->setObjectName("lblUbezpieczenie");
    lblUbezpieczenie->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    gora->addWidget(lblPacjent, 1);
    gora->addWidget(lblUbezpieczenie, 1);
    ClientLayout()->addLayout(gora);

    auto* filtr = new QHBoxLayout;
    rgRecepty = new TQelRadioGroup(Client());
    rgRecepty->setObjectName("rgRecepty");
    rgRecepty->SetCaption("Recepty");
    // The index is stored in the visit context as WarunkiReceptPacjenta and index 2 is what makes
    // PokazFiltr show the dates. Reordering these captions would change the meaning of stored
    // filters.
    rgRecepty->SetItems({"Bieżące", "Wszystko", "Za okres"});
    rgRecepty->SetColumns(3);
    rgRecepty->SetItemIndex(0);
    DataOd = new TQelDate(Client());
    DataOd->setObjectName("DataOd");
    DataDo = new TQelDate(Client());
    DataDo->setObjectName("DataDo");
    cbTylkoBiezacego = new TQelCheckBox(Client());
    cbTylkoBiezacego->setObjectName("cbTylkoBiezacego");
    cbTylkoBiezacego->setText(QStringLiteral("Tylko z bieżącej jednostki"));
    lblCertyfikat = new QLabel(Client());
    lblCertyfikat->setObjectName("lblCertyfikat");
    filtr->addWidget(rgRecepty);
    filtr->addWidget(new QLabel(QStringLiteral("Od"), Client()));
    filtr->addWidget(DataOd);
    filtr->addWidget(new QLabel(QStringLiteral("Do"), Client()));
    filtr->addWidget(DataDo);
    filtr->addWidget(cbTylkoBiezacego);
    filtr->addStretch(1);
    // The panel "e-recepta": the main P1 actions over the certificate label
    // and the status line of a P1 call.
    pnlERecepta = new QGroupBox(QStringLiteral("e-recepta"), Client());
    pnlERecepta->setObjectName("pnlERecepta");
    auto* panel = new QVBoxLayout(pnlERecepta);
    auto* przyciskiPanelu = new QHBoxLayout;
    const std::pair<const char*, const char*> przyciskiP1[] = {{"btnP1Wyslij", "Wyślij"},
                                                              {"btnP1PoBledzie", "Po błędzie"},
                                                              {"btnP1Powtorz", "Powtórz wysyłkę"},
                                                              {"btnP1Statusy", "Statusy w P1"},
                                                              {"btnP1Historia", "Historia"}};
    for (const auto& [nazwa, tytul] : przyciskiP1) {
        auto* b = new QPushButton(QString::fromUtf8(tytul), pnlERecepta);
        b->setObjectName(nazwa);
        // The size hint as a minimum keeps the caption whole when the filter row gets narrow; the
        // group box gets the same treatment below, after its contents are in place, because its
        // hint depends on them.
        b->setMinimumWidth(b->sizeHint().width());
        przyciskiPanelu->addWidget(b);
    }
    panel->addLayout(przyciskiPanelu);
    // The label was created on the client area; adding it to this layout makes the group box its
    // parent.
    panel->addWidget(lblCertyfikat);
    lblStatusP1 = new QLabel(pnlERecepta);
    lblStatusP1->setObjectName("lblStatusP1");
    panel->addWidget(lblStatusP1);
    pnlERecepta->setMinimumWidth(pnlERecepta->sizeHint().width());
    filtr->addWidget(pnlERecepta);
    ClientLayout()->addLayout(filtr);

    auto* podzial = new QSplitter(Qt::Vertical, Client());
    grdNaglowki = new TQelDBGrid(podzial);
    grdNaglowki->setObjectName("grdNaglowki");
    // Nothing is edited in the grid cells. Changes go through the panels beside and below, where
    // the read-only switches apply.
    grdNaglowki->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdNaglowki->SetColumns({{"OpisAnulowania1", " "},
                             {"DATAWYSTAWIENIA", "Data"},
                             {"LP", "Lp"},
                             {"Choroba", "Ch.zas"},
                             {"OsobyNazwImie", "Lekarz"},
                             {"NazwaZakladu", "Jednostka"},
                             {"NUMER", "Numer"}});
    pcNaglowek = new QTabWidget(podzial);
    pcNaglowek->setObjectName("pcNaglowek");
    tsNaglowek = new QWidget(pcNaglowek);
    tsNaglowek->setObjectName("tsNaglowek");
    pcNaglowek->addTab(tsNaglowek, QStringLiteral("Nagłówek recepty"));
    tsUwagi = new QWidget(pcNaglowek);
    tsUwagi->setObjectName("tsUwagi");
    pcNaglowek->addTab(tsUwagi, QStringLiteral("Błędy i ostrzeżenia systemu P1"));
    // The page starts hidden and ActionListQelTestForm shows it once the current header has a
    // non-blank UWAGI. It acts only when uwagiWidoczne_ changes, so the flag and this first state
    // have to agree.
    pcNaglowek->setTabVisible(pcNaglowek->indexOf(tsUwagi), false);
    auto* uwagi = new QVBoxLayout(tsUwagi);
    auto* mmUwagi = new TQelDBMemo(tsUwagi);
    mmUwagi->setObjectName("mmUwagi");
    mmUwagi->setReadOnly(true);
    uwagi->addWidget(mmUwagi);

    auto* naglowek = new QHBoxLayout(tsNaglowek);
    // The header's and the item's fields scroll when the page is short
    // rather than being squeezed below their height.
    auto* przewijanieNaglowka = PrzewijanePola(tsNaglowek);
    pnlNaglowek = new QWidget(przewijanieNaglowka);
    pnlNaglowek->setObjectName("pnlNaglowek");
    przewijanieNaglowka->setWidget(pnlNaglowek);
    naglowek->addWidget(przewijanieNaglowka, 1);
    auto* polaN = new QFormLayout(pnlNaglowek);
    auto* edData = new TQelDBDate(pnlNaglowek);
    edData->setObjectName("edDataWystawienia");
    polaN->addRow(QStringLiteral("Data wyst."), edData);
    auto* cbUprawnienia = new TQelDBComboBox(pnlNaglowek);
    cbUprawnienia->setObjectName("cbUprawnienia");
    cbUprawnienia->SetDictionary("UprawnieniaRecept");
    cbUprawnienia->SetInit("X");
    polaN->addRow(QStringLiteral("Uprawnienia"), cbUprawnienia);
    auto* cbKasa = new TQelDBComboBox(pnlNaglowek);
    cbKasa->setObjectName("cbKasaChorych");
    polaN->addRow(QStringLiteral("NFZ/płatnik"), cbKasa);
    auto* edRealizacji = new TQelDBDate(pnlNaglowek);
    edRealizacji->setObjectName("edDataRealizacji");
    polaN->addRow(QStringLiteral("Data real."), edRealizacji);
    auto* cbCito = new TQelDBComboBox(pnlNaglowek);
    cbCito->setObjectName("cbCito");
    cbCito->SetLocalDictionary({"X=Brak", "IB", "IW", "ZK", "AZ", "WP", "PO", "CN", "DN", "IN"});
    polaN->addRow(QStringLiteral("Cito"), cbCito);
    auto* edDokument = new TQelDBEdit(pnlNaglowek);
    edDokument->setObjectName("edDokument");
    edDokument->setReadOnly(true);
    auto* cbKoordynacja = new TQelDBComboBox(pnlNaglowek);
    cbKoordynacja->setObjectName("cbKoordynacja");
    cbKoordynacja->SetLocalDictionary({"P=Pesel", "1=Dowód", "2=Paszport", "3=Nr id.koord.", "5=prawo jazdy",
                                       "9=zaśw.cudzoz", "4=Inne"});
    // Kept disabled, like the read-only document field next to it: both only display what the
    // header record holds.
    cbKoordynacja->setEnabled(false);
    auto* wierszDok = new QHBoxLayout;
    wierszDok->addWidget(cbKoordynacja);
    wierszDok->addWidget(edDokument, 1);
    polaN->addRow(QString(), wierszDok);
    auto* edLekarz = new TQelDBEdit(pnlNaglowek);
    edLekarz->setObjectName("edLekarz");
    edLekarz->setReadOnly(true);
    polaN->addRow(QStringLiteral("Lekarz"), edLekarz);
    auto* edChoroba = new TQelDBEdit(pnlNaglowek);
    edChoroba->setObjectName("edChoroba");
    edChoroba->setReadOnly(true);
    polaN->addRow(QStringLiteral("Ch.zas"), edChoroba);
    auto* edPin = new TQelDBEdit(pnlNaglowek);
    edPin->setObjectName("edPin");
    edPin->setReadOnly(true);
    polaN->addRow(QStringLiteral("PIN"), edPin);
    auto* edNumer = new TQelDBEdit(pnlNaglowek);
    edNumer->setObjectName("edNumer");
    edNumer->setReadOnly(true);
    btnPobierzNumer = new QPushButton(QStringLiteral("Pobierz numer"), pnlNaglowek);
    btnPobierzNumer->setObjectName("btnPobierzNumer");
    btnUsunNumer = new QPushButton(QStringLiteral("Usuń numer"), pnlNaglowek);
    btnUsunNumer->setObjectName("btnUsunNumer");
    auto* wierszNumeru = new QHBoxLayout;
    wierszNumeru->addWidget(edNumer, 1);
    wierszNumeru->addWidget(btnPobierzNumer);
    wierszNumeru->addWidget(btnUsunNumer);
    polaN->addRow(QString(), wierszNumeru);
    auto* lblOpisy = new QLabel(pnlNaglowek);
    lblOpisy->setObjectName("lblOpisyNaglowka");
    polaN->addRow(QString(), lblOpisy);
    btnUprawnienia = new QPushButton(QStringLiteral("?"), tsNaglowek);
    btnUprawnienia->setObjectName("btnUprawnienia");
    btnUprawnienia->setToolTip(QStringLiteral("Kategorie dodatkowych uprawnień"));
    naglowek->addWidget(btnUprawnienia, 0, Qt::AlignTop);

    auto* dol = new QWidget(podzial);
    auto* dolUklad = new QHBoxLayout(dol);
    dolUklad->setContentsMargins(0, 0, 0, 0);
    grdPozycje = new TQelDBGrid(dol);
    grdPozycje->setObjectName("grdPozycje");
    grdPozycje->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Several rows can be marked, also from different prescriptions. Their bookmarks feed
    // KopiujZaznaczone, and their number goes into the states as Zaznaczone.
    grdPozycje->SetMultiSelect(true);
    grdPozycje->SetColumns({{"OpisAnulowania1", " "},
                            {"DATAWYSTAWIENIA", "Data"},
                            {"OpisLp", "Lp"},
                            {"NAZWAIOPIS", "Produkt"},
                            {"ILOSC", "Ilość"},
                            {"JM", "JM"},
                            {"ODPLATNOSC", "Odpł."},
                            {"NZ", "NZ"},
                            {"Senior", " "},
                            {"KOD_KRESKOWY", "Kod kreskowy"}});
    dolUklad->addWidget(grdPozycje, 3);
    auto* przewijaniePozycji = PrzewijanePola(dol);
    pnlPozycja = new QWidget(przewijaniePozycji);
    pnlPozycja->setObjectName("pnlPozycja");
    przewijaniePozycji->setWidget(pnlPozycja);
    dolUklad->addWidget(przewijaniePozycji, 2);
    auto* polaP = new QFormLayout(pnlPozycja);
    edNazwa = new TQelDBEdit(pnlPozycja);
    edNazwa->setObjectName("edNazwa");
    btnZrodla = new QToolButton(pnlPozycja);
    btnZrodla->setObjectName("btnZrodla");
    btnZrodla->setText(QStringLiteral("..."));
    btnZrodla->setPopupMode(QToolButton::InstantPopup);
    auto* wierszNazwy = new QHBoxLayout;
    wierszNazwy->addWidget(edNazwa, 1);
    wierszNazwy->addWidget(btnZrodla);
    polaP->addRow(QStringLiteral("Produkt"), wierszNazwy);
    auto* edIlosc = new TQelDBEdit(pnlPozycja);
    edIlosc->setObjectName("edIlosc");
    auto* cbJm = new TQelDBComboBox(pnlPozycja);
    cbJm->setObjectName("cbJm");
    cbJm->SetDictionary("JednostkiMiaryLekow");
    auto* wierszIlosci = new QHBoxLayout;
    wierszIlosci->addWidget(edIlosc, 1);
    wierszIlosci->addWidget(cbJm, 1);
    polaP->addRow(QStringLiteral("Ilość"), wierszIlosci);
    auto* mmDawkowanie = new TQelDBMemo(pnlPozycja);
    mmDawkowanie->setObjectName("mmDawkowanie");
    mmDawkowanie->setMaximumHeight(60);
    polaP->addRow(QStringLiteral("Dawkowanie"), mmDawkowanie);
    auto* cbOdplatnosc = new TQelDBComboBox(pnlPozycja);
    cbOdplatnosc->setObjectName("cbOdplatnosc");
    cbOdplatnosc->SetDictionary("OdplatnoscRecepty");
    cbOdplatnosc->SetInit("100");
    polaP->addRow(QStringLiteral("Odpłatność"), cbOdplatnosc);
    auto* cbNZ = new TQelDBComboBox(pnlPozycja);
    cbNZ->setObjectName("cbNZ");
    cbNZ->SetDictionary("NZRecepty");
    polaP->addRow(QStringLiteral("Nie zamieniać"), cbNZ);
    cbSenior = new QCheckBox(QStringLiteral("Dla seniora"), pnlPozycja);
    cbSenior->setObjectName("cbSenior");
    cbCiaza = new QCheckBox(QStringLiteral("Kobieta w ciąży"), pnlPozycja);
    cbCiaza->setObjectName("cbCiaza");
    cbR365 = new QCheckBox(QStringLiteral("Realizacja do 365 dni"), pnlPozycja);
    cbR365->setObjectName("cbR365");
    auto* znaczniki = new QHBoxLayout;
    znaczniki->addWidget(cbSenior);
    znaczniki->addWidget(cbCiaza);
    znaczniki->addWidget(cbR365);
    polaP->addRow(QString(), znaczniki);
    auto* edSubst = new TQelDBEdit(pnlPozycja);
    edSubst->setObjectName("edSubstancja");
    auto* cbSubstJedn = new TQelDBComboBox(pnlPozycja);
    cbSubstJedn->setObjectName("cbSubstancjaJednostka");
    cbSubstJedn->SetLocalDictionary({"mg", "ml", "g"});
    cbSubstJedn->SetInit("mg");
    auto* wierszSubst = new QHBoxLayout;
    wierszSubst->addWidget(edSubst, 1);
    wierszSubst->addWidget(cbSubstJedn);
    polaP->addRow(QStringLiteral("Substancji czynnej"), wierszSubst);
    auto* edPsycho = new TQelDBEdit(pnlPozycja);
    edPsycho->setObjectName("edPsychotropy");
    polaP->addRow(QStringLiteral("Psychotropy"), edPsycho);
    auto* mmReceptura = new TQelDBMemo(pnlPozycja);
    mmReceptura->setObjectName("mmReceptura");
    mmReceptura->setReadOnly(true);
    mmReceptura->setMaximumHeight(50);
    polaP->addRow(QString(), mmReceptura);
    auto* edStatus = new QLabel(pnlPozycja);
    edStatus->setObjectName("lblStatusPozycji");
    polaP->addRow(QString(), edStatus);
    auto* przyciski = new QHBoxLayout;
    btnNowa = new QPushButton(QStringLiteral("Nowa"), dol);
    btnNowa->setObjectName("btnNowa");
    przyciski->addWidget(btnNowa);
    polaP->addRow(QString(), przyciski);

    // The three panes are put in a fixed order because the stretch factors and sizes below address
    // them by position: 0 the headers, 1 the header editor, 2 the items with their editor.
    podzial->addWidget(grdNaglowki);
    podzial->addWidget(pcNaglowek);
    podzial->addWidget(dol);
    // Spare height goes to the editors, not to the short list of headers.
    podzial->setStretchFactor(0, 0);
    podzial->setStretchFactor(1, 1);
    podzial->setStretchFactor(2, 1);
    // The splitter shares out the real height in these proportions, so of 700 pixels the headers
    // get about 100 and each editor about 300.
    podzial->setSizes({100, 300, 300});
    ClientLayout()->addWidget(podzial, 1);

    // One function binds and unbinds the header controls. Install passes the dataset; the
    // destructor passes null, which also empties the field names. The lambda holds copies of the
    // local widget pointers, so it may be called only while those widgets exist. A new header
    // field belongs in here, or it stays bound when the form closes.
    wiazaniaNaglowka_ = [=, this](TQelClientDataSet* ds) {
        const bool z = ds != nullptr;
        edData->SetDataSource(ds, z ? "DATAWYSTAWIENIA" : "");
        cbUprawnienia->SetDataSource(ds, z ? "UPRAWNIENIA" : "");
        cbKasa->SetDataSource(ds, z ? "KASACHORYCH" : "");
        edRealizacji->SetDataSource(ds, z ? "DATAREALIZACJI" : "");
        cbCito->SetDataSource(ds, z ? "CITO" : "");
        edDokument->SetDataSource(ds, z ? "DOKUMENT" : "");
        cbKoordynacja->SetDataSource(ds, z ? "KOORDYNACJA" : "");
        edLekarz->SetDataSource(ds, z ? "OsobyNazwImie" : "");
        edChoroba->SetDataSource(ds, z ? "Choroba" : "");
        edPin->SetDataSource(ds, z ? "P1_PIN" : "");
        edNumer->SetDataSource(ds, z ? "NUMER" : "");
        mmUwagi->SetDataSource(ds, z ? "UWAGI" : "");
        grdNaglowki->SetDataSet(ds);
    };
    // The counterpart for the item editor. The three check boxes are missing here on purpose of
    // their design: they are plain Qt boxes, read by OdswiezCheckBoxy and written by
    // UstawZnacznik.
    wiazaniaPozycji_ = [=, this](TQelClientDataSet* ds) {
        const bool z = ds != nullptr;
        // The member has a more general type than the object it holds; the cast is valid because
        // Zbuduj created it as a TQelDBEdit.
        static_cast<TQelDBEdit*>(edNazwa)->SetDataSource(ds, z ? "NAZWAIOPIS" : "");
        edIlosc->SetDataSource(ds, z ? "ILOSC" : "");
        cbJm->SetDataSource(ds, z ? "JM" : "");
        mmDawkowanie->SetDataSource(ds, z ? "DAWKOWANIE" : "");
        cbOdplatnosc->SetDataSource(ds, z ? "ODPLATNOSC" : "");
        cbNZ->SetDataSource(ds, z ? "NZ" : "");
        edSubst->SetDataSource(ds, z ? "SUBST_CZ_ILOSC" : "");
        cbSubstJedn->SetDataSource(ds, z ? "SUBST_CZ_JEDN" : "");
        edPsycho->SetDataSource(ds, z ? "OPIS_PSYCHO" : "");
        mmReceptura->SetDataSource(ds, z ? "OpisReceptury" : "");
        grdPozycje->SetDataSet(ds);
    };
    // The payer list, with the program parameters' branches and states.
    std::vector<std::string> platnicy{"X=Pełnopłatne"};
    if (TQelProgram* program = TQelProgram::Current()) {
        // The lines of both sections are appended unchanged after the full-payment entry, in this
        // order. A section absent from the parameters adds nothing, so the list then has at least
        // "X".
        for (const char* sekcja : {"OddzialyNFZ", "DokUbezp_Panstwa"})
            if (const ParamSection* s = program->GetParams().FindSection(sekcja))
                for (const std::string& l : s->Lines())
                    platnicy.push_back(l);
    }
    cbKasa->SetLocalDictionary(platnicy);
    cbKasa->SetInit("X");
    // The signal clicked comes from the user's action and not from setChecked, so refreshing the
    // boxes from the record does not write back to it or start an edit. The last two arguments are
    // the values stored for checked and unchecked.
    connect(cbSenior, &QCheckBox::clicked, this, [this] { UstawZnacznik(cbSenior, "SENIOR", "S", " "); });
    connect(cbCiaza, &QCheckBox::clicked, this, [this] { UstawZnacznik(cbCiaza, "CIAZA", "C", " "); });
    connect(cbR365, &QCheckBox::clicked, this, [this] { UstawZnacznik(cbR365, "R365", "T", "N"); });
}

// Registers a new DB action in Akcje under its name. The map holds plain pointers and a second
// action of the same name would replace the first in it, so names have to be unique over the table
// and the actions added by hand.
TQelDBAction* TfrmRecepty::AkcjaDB(const char* nazwa, const char* tytul, const char* stany)
{
    auto* a = new TQelDBAction(QString::fromUtf8(tytul), ActionList());
    a->setObjectName(nazwa);
    a->setProperty("Category", "Tarvel");
    a->SetActionStates(stany);
    Akcje[nazwa] = a;
    return a;
}

// As AkcjaDB, but for an action that runs without transaction hooks; the caller sets OnExecute on
// it.
TQelCustomAction* TfrmRecepty::AkcjaZwykla(const char* nazwa, const char* tytul, const char* stany)
{
    auto* a = new TQelAction(QString::fromUtf8(tytul), ActionList());
    a->setObjectName(nazwa);
    a->setProperty("Category", "Tarvel");
    a->SetActionStates(stany);
    Akcje[nazwa] = a;
    return a;
}

// Remembers each menu entry under its action, since one action may appear in several menus.
// Install uses this record to take a source that is not offered out of all of them.
void TfrmRecepty::PozycjaMenu(QMenu* menu, TQelCustomAction* akcja, const QString& tytul)
{
    pozycjeMenu_[akcja].push_back(AddActionMenuItem(menu, akcja, tytul));
}

TQelCustomAction* TfrmRecepty::Akcja(const std::string& nazwa) const
{
    auto it = Akcje.find(nazwa);
    return it == Akcje.end() ? nullptr : it->second;
}

// Creates all actions from the table before any handler or menu refers to them, since a lookup of
// a missing name throws. The handlers only run later, when Install has set FdmRecepty and
// FPozycje, so they may use both without this method needing them.
void TfrmRecepty::ZbudujAkcje()
{
    for (const AkcjaRecept& a : kAkcje) {
        if (a.db)
            AkcjaDB(a.nazwa, a.tytul, a.stany);
        else
            AkcjaZwykla(a.nazwa, a.tytul, a.stany);
    }
    auto db = [this](const char* n) { return static_cast<TQelDBAction*>(Akcje.at(n)); };
    // Wraps the work so that the form's states are recomputed after it. If the work throws, the
    // recomputation is skipped. The name is looked up now, the work is moved into the action and
    // kept there.
    auto zwykla = [this](const char* n, std::function<void()> praca) {
        static_cast<TQelAction*>(Akcje.at(n))->OnExecute = [this, praca = std::move(praca)](TQelAction&) {
            praca();
            UpdateFormState();
        };
    };
    auto poZapisie = [this](TQelDBAction&) { UpdateFormState(); };
    for (const char* n : {"actNowaRecepta", "actNowaRpw"}) {
        // Type "8" goes with actNowaRecepta and "9" with actNowaRpw; KopiujZamowienie also creates
        // type "8".
        const std::string typ = std::string(n) == "actNowaRecepta" ? "8" : "9";
        db(n)->InsideTransaction = [this, typ](TQelDBAction&) { NowaRecepta(typ); };
        // The header is already committed at this point and the item is only opened, so cancelling
        // the item cannot take the header back by itself. The key kept in nowaRecepta_ lets
        // UsunPustaNowaRecepte find it.
        db(n)->AfterCommit = [this](TQelDBAction&) {
            // Until its first item is saved, the new header goes again with
            // a cancelled item.
            nowaRecepta_ = FieldIntIfPresent(FdmRecepty->NaglowekRecepty, "KLUCZ");
            NowaPozycja();
            UpdateFormState();
        };
    }
    db("actZapiszRecepte")->InsideTransaction = [this](TQelDBAction&) { FdmRecepty->NaglowekZapisz(); };
    db("actZapiszRecepte")->AfterCommit = poZapisie;
    zwykla("actAnulujRecepte", [this] { FdmRecepty->NaglowekAnuluj(); });
    // The question is asked before the transaction starts, so no transaction stays open while the
    // user thinks. SilentAbort ends the action on "no" without going on to the delete.
    db("actUsunRecepte")->BeforeTransaction = [](TQelDBAction&) {
        if (!AskYesNo("Czy usunąć receptę ?"))
            throw SilentAbort();
    };
    db("actUsunRecepte")->InsideTransaction = [this](TQelDBAction&) {
        // Marks go first: a bookmark of an item that disappears with its prescription would
        // otherwise stay in the selection.
        Odznacz();
        FdmRecepty->NaglowekUsun();
    };
    db("actUsunRecepte")->AfterCommit = poZapisie;
    zwykla("actNowaPozycja", [this] { NowaPozycja(); });
    const std::pair<const char*, const char*> zrodla[] = {{"actNZReceptariusza", "actZReceptariusza"},
                                                          {"actNPharmindex", "actPharmindex"},
                                                          {"actNZBazyLekow", "actZBazyLekow"},
                                                          {"actNMZRefundacja", "actMZRefundacja"},
                                                          {"actNProdLecz", "actProdLecz"}};
    for (const auto& [nowa, zrodlo] : zrodla) {
        const std::string z = zrodlo;
        // The empty item has to be open before the source is shown, because the chosen product is
        // written into the current item. The same source without "N" in its name skips the first
        // step and fills the item already there.
        zwykla(nowa, [this, z] {
            NowaPozycja();
            Zrodlo(z);
        });
        zwykla(zrodlo, [this, z] { Zrodlo(z); });
    }
    zwykla("actNReceptura", [this] {
        NowaPozycja();
        Receptura();
    });
    zwykla("actReceptura", [this] { Receptura(); });
    // The header is saved before the item and both in one transaction, so a failure of the second
    // does not leave the first committed. The headers are read again only after both saves, to
    // show what the new item changed.
    db("actZapiszPozycje")->InsideTransaction = [this](TQelDBAction&) {
        FdmRecepty->NaglowekZapisz();
        FdmRecepty->ReceptyZapisz();
        FdmRecepty->NaglowekReceptyOdswiez();
    };
    db("actZapiszPozycje")->AfterCommit = [this](TQelDBAction&) {
        // With an item saved the prescription is no longer empty, so a later cancel must not
        // remove it.
        nowaRecepta_ = 0;
        UpdateFormState();
    };
    // Both pending edits are dropped before the check for an empty new prescription, because that
    // check counts the items that remain. A cancelled item would otherwise still be in the
    // dataset.
    zwykla("actAnulujPozycje", [this] {
        FdmRecepty->NaglowekAnuluj();
        FdmRecepty->ReceptyAnuluj();
        UsunPustaNowaRecepte();
    });
    // One save and one cancel for the header and the item, on the form's
    // buttons (and their Alt keys), reachable while the lists are locked.
    auto* zapisz = AkcjaZwykla("actZapisz", "&Zapisz", "[FORM]\nEDIT\n[USER]\nEDIT");
    static_cast<TQelAction*>(zapisz)->OnExecute = [this](TQelAction&) {
        // The states decide which pair of actions is meant. With an item in edit the item's save
        // runs, and it saves the header as well; with only the header in edit the header's save
        // runs. The cancel button below chooses in the same way.
        Akcje.at(Stan(stany_, "POZYCJAEDIT") ? "actZapiszPozycje" : "actZapiszRecepte")->Execute();
    };
    auto* anuluj = AkcjaZwykla("actAnuluj", "&Anuluj", "[FORM]\nEDIT");
    static_cast<TQelAction*>(anuluj)->OnExecute = [this](TQelAction&) {
        Akcje.at(Stan(stany_, "POZYCJAEDIT") ? "actAnulujPozycje" : "actAnulujRecepte")->Execute();
    };
    DodajPrzycisk(Akcje.at("actNowaRecepta"), "btnNowaRecepta", 0);
    DodajPrzycisk(zapisz, "btnZapisz", 1);
    DodajPrzycisk(anuluj, "btnAnuluj", 2);
    DodajPrzycisk(Akcje.at("actDrukuj"), "btnDrukuj", 3);
    db("actUsunPozycje")->BeforeTransaction = [](TQelDBAction&) {
        if (!AskYesNo("Czy usunąć pozycję recepty ?"))
            throw SilentAbort();
    };
    db("actUsunPozycje")->InsideTransaction = [this](TQelDBAction&) {
        Odznacz();
        FdmRecepty->ReceptyUsun();
    };
    db("actUsunPozycje")->AfterCommit = poZapisie;
    zwykla("actOpisPharmindex", [this] { PokazOpisProduktuPharmindex(TrimmedTextIfPresent(FdmRecepty->Recepty, "KOD"), this); });

    db("actKopiujRecepte")->BeforeTransaction = [](TQelDBAction&) {
        if (!AskYesNo("Czy kopiować wskazaną receptę ?"))
            throw SilentAbort();
    };
    // These copy the function object just assigned, so they have to come after the assignment
    // above; placed earlier they would copy an empty hook and ask nothing.
    db("actKopiujRecepte30")->BeforeTransaction = db("actKopiujRecepte")->BeforeTransaction;
    db("actKopiujRecepte60")->BeforeTransaction = db("actKopiujRecepte")->BeforeTransaction;
    db("actKopiujRecepte")->InsideTransaction = [this](TQelDBAction&) { KopiujRecepte(0); };
    db("actKopiujRecepte30")->InsideTransaction = [this](TQelDBAction&) { KopiujRecepte(30); };
    db("actKopiujRecepte60")->InsideTransaction = [this](TQelDBAction&) { KopiujRecepte(60); };
    db("actKopiujPozycje")->BeforeTransaction = [](TQelDBAction&) {
        if (!AskYesNo("Czy kopiować wskazane pozycje do bieżącej recepty ?"))
            throw SilentAbort();
    };
    db("actKopiujPozycje")->InsideTransaction = [this](TQelDBAction&) { KopiujZaznaczone(false); };
    db("actKopiujDoNowej")->BeforeTransaction = [](TQelDBAction&) {
        if (!AskYesNo("Czy kopiować wskazane pozycje do nowej recepty ?"))
            throw SilentAbort();
    };
    db("actKopiujDoNowej")->InsideTransaction = [this](TQelDBAction&) { KopiujZaznaczone(true); };
    db("actKopiujZamowienie")->BeforeTransaction = [](TQelDBAction&) {
        if (!AskYesNo("Czy utworzyć receptę na podstawie zamówienia pacjenta ?"))
            throw SilentAbort();
    };
    db("actKopiujZamowienie")->InsideTransaction = [this](TQelDBAction&) { KopiujZamowienie(); };
    for (const char* n : {"actKopiujRecepte", "actKopiujRecepte30", "actKopiujRecepte60", "actKopiujPozycje",
                          "actKopiujDoNowej", "actKopiujZamowienie"}) {
        // The remarks collected while pasting are shown only after the commit, so no message box
        // holds the transaction open.
        db(n)->AfterCommit = [this](TQelDBAction&) { PokazUwagi(); };
        // Copying may have switched the synchronisation off, and an exception skips the line that
        // turns it on again. This puts it back to "N", and drops remarks about a copy that did not
        // take place.
        db(n)->AfterRollback = [this](TQelDBAction&) {
            uwagi_.clear();
            FdmRecepty->Synchronizuj("N");
            UpdateFormState();
        };
    }
    zwykla("actOdznaczPozycje", [this] { Odznacz(); });
    zwykla("actDrukuj", [this] { DrukujReceptyWizyty(this, *FOpenDataObject); });

    ZbudujAkcjeP1();

    // The number buttons.
    auto* pobierz = AkcjaDB("actPobierzNumer", "Pobierz numer", "");
    pobierz->BeforeTransaction = [](TQelDBAction&) {
        if (!AskYesNo("Czy pobrać numer recepty ?"))
            throw SilentAbort();
    };
    pobierz->InsideTransaction = [this](TQelDBAction&) { FdmRecepty->PobierzNumerRecepty(); };
    pobierz->AfterCommit = poZapisie;
    auto* usun = AkcjaDB("actUsunNumer", "Usuń numer", "");
    usun->BeforeTransaction = [](TQelDBAction&) {
        if (!AskYesNo("Czy usunąć numer recepty ?"))
            throw SilentAbort();
    };
    usun->InsideTransaction = [this](TQelDBAction&) { FdmRecepty->UsunNumerRecepty(); };
    usun->AfterCommit = poZapisie;
    connect(btnPobierzNumer, &QPushButton::clicked, pobierz, &QAction::trigger);
    connect(btnUsunNumer, &QPushButton::clicked, usun, &QAction::trigger);
    connect(btnUprawnienia, &QPushButton::clicked, this, [this] {
        RunHandler([this] {
            // The window is opened without waiting for it to close, so it lives on the heap and
            // deletes itself on closing; a local object would be gone at once.
            auto* okno = new TtekstXML(this);
            okno->setAttribute(Qt::WA_DeleteOnClose);
            okno->setWindowTitle(QStringLiteral("Przeglądarka"));
            okno->WebBrowser->setHtml(QString::fromStdString(OpisUprawnien()));
            okno->open();
        });
    });

    // The read-only switches and the lists.
    Akcje.at("actGridEnabled")->LinkControl(grdNaglowki);
    Akcje.at("actGridEnabled")->LinkControl(grdPozycje);
    // Together with LinkControl this ties the panel to the action's enabled state by way of
    // read-only instead of disabling, so the fields can still be read when the prescription may
    // not be changed.
    Akcje.at("actNaglowekEditable")->SetAlterReadOnly(true);
    Akcje.at("actNaglowekEditable")->LinkControl(pnlNaglowek);
    Akcje.at("actPozycjaEditable")->SetAlterReadOnly(true);
    Akcje.at("actPozycjaEditable")->LinkControl(pnlPozycja);
    // The realisation date within the header editor: its own switch.
    Akcje.at("actDataRealizacji")->SetAlterReadOnly(true);
    // The field is a local variable of Zbuduj and is found by its object name. It needs its own
    // switch because its conditions are stricter than the header's: the date is also locked for
    // RPW and while an item is in edit.
    Akcje.at("actDataRealizacji")->LinkControl(findChild<QWidget*>("edDataRealizacji"));

    // Menus and drop-downs.
    auto* nowaMenu = new QMenu(btnNowa);
    nowaMenu->setObjectName("pmNowa");
    for (const char* n : {"actNowaPozycja", "actNReceptura", "actNZReceptariusza", "actNPharmindex",
                          "actNZBazyLekow", "actNMZRefundacja", "actNProdLecz"})
        PozycjaMenu(nowaMenu, Akcje.at(n), Akcje.at(n)->text());
    btnNowa->setMenu(nowaMenu);
    auto* zrodlaMenu = new QMenu(btnZrodla);
    for (const char* n : {"actZReceptariusza", "actPharmindex", "actZBazyLekow", "actMZRefundacja", "actProdLecz"})
        PozycjaMenu(zrodlaMenu, Akcje.at(n), Akcje.at(n)->text());
    btnZrodla->setMenu(zrodlaMenu);

    pmRecepty = new QMenu(this);
    // The pop-up menus share action objects with the buttons and drop-downs, so enabling, captions
    // and handlers need no care here; only the order and the separators are decided.
    pmRecepty->setObjectName("pmRecepty");
    for (const char* n : {"actNowaRecepta", "actNowaRpw", "actZapiszRecepte", "actAnulujRecepte", "actUsunRecepte"})
        PozycjaMenu(pmRecepty, Akcje.at(n), Akcje.at(n)->text());
    pmRecepty->addSeparator();
    for (const char* n : {"actKopiujRecepte", "actKopiujRecepte30", "actKopiujRecepte60", "actKopiujZamowienie"})
        PozycjaMenu(pmRecepty, Akcje.at(n), Akcje.at(n)->text());
    pmRecepty->addSeparator();
    PozycjaMenu(pmRecepty, Akcje.at("actDrukuj"), Akcje.at("actDrukuj")->text());
    pmRecepty->addSeparator();
    for (const char* n : kAkcjeP1Menu)
        PozycjaMenu(pmRecepty, Akcje.at(n), Akcje.at(n)->text());
    PozycjaMenu(pmRecepty, Akcje.at("actP1_Historia"), QStringLiteral("Historia wystawionych recept"));

    grdNaglowki->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdNaglowki, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmRecepty->popup(grdNaglowki->viewport()->mapToGlobal(at)); });
    pmPozycje = new QMenu(this);
    pmPozycje->setObjectName("pmPozycje");
    PozycjaMenu(pmPozycje, Akcje.at("actDrukuj"), Akcje.at("actDrukuj")->text());
    QMenu* nowaPozycja = pmPozycje->addMenu(QStringLiteral("Nowa pozycja recepty"));
    for (const char* n : {"actNZReceptariusza", "actNPharmindex", "actNZBazyLekow", "actNMZRefundacja",
                          "actNProdLecz", "actNReceptura"})
        PozycjaMenu(nowaPozycja, Akcje.at(n), Akcje.at(n)->text());
    for (const char* n : {"actZapiszPozycje", "actAnulujPozycje", "actUsunPozycje", "actReceptura",
                          "actOpisPharmindex", "actKopiujPozycje", "actKopiujDoNowej", "actOdznaczPozycje"})
        PozycjaMenu(pmPozycje, Akcje.at(n), Akcje.at(n)->text());
    pmPozycje->addSeparator();
    for (const char* n : kAkcjeP1Menu)
        PozycjaMenu(pmPozycje, Akcje.at(n), Akcje.at(n)->text());
    PozycjaMenu(pmPozycje, Akcje.at("actP1_Historia"), QStringLiteral("Historia wystawionych recept"));
    grdPozycje->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdPozycje, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmPozycje->popup(grdPozycje->viewport()->mapToGlobal(at)); });
    // The double click bypasses the menu, so the enabled state is checked by hand; for an item
    // that is not from Pharmindex, or during an edit, nothing happens.
    connect(grdPozycje, &QAbstractItemView::doubleClicked, this, [this] {
        if (Akcje.at("actOpisPharmindex")->isEnabled())
            Akcje.at("actOpisPharmindex")->trigger();
    });
    for (TQelDBGrid* g : {grdNaglowki, grdPozycje})
        g->OnTitleClick = [](TQelDBGrid& grid, int column) { grid.OpenColumnDialog(column); };
    // Both lists report focus to eventFilter, which decides from it which list drives the other.
    grdNaglowki->installEventFilter(this);
    grdPozycje->installEventFilter(this);
    // The copy actions depend on the number of marked rows, and marking a row need not touch the
    // dataset, so the observers would not notice it. The connection is to the selection model the
    // grid has now; a view given another model gets a new one and would need connecting again.
    connect(grdPozycje->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { UpdateFormState(); });

    // A change of any filter reloads the list. While the form is being installed these handlers do
    // no harm: Przeladuj returns at once until installed_ is set, so registering the controls does
    // not load the data several times.
    rgRecepty->OnChange = [this](TQelRadioGroup&) { RunHandler([this] { Przeladuj(); }); };
    cbTylkoBiezacego->OnChange = [this](TQelCheckBox&) { RunHandler([this] { Przeladuj(); }); };
    DataOd->OnChange = [this](TQelDate&) { RunHandler([this] { Przeladuj(); }); };
    DataDo->OnChange = [this](TQelDate&) { RunHandler([this] { Przeladuj(); }); };
}

// Detaches the form from objects that outlive it. FdmRecepty and the visit context are borrowed,
// so the observers, which capture this form, and the bindings have to be taken off them here. The
// objects the form owns follow, users before the things they use.
TfrmRecepty::~TfrmRecepty()
{
    if (installed_ && FOpenDataObject) {
        // The filter is kept in the visit context for the next opening.
        TQelOpenDataObject& w = *FOpenDataObject;
        // The values are taken while the controls are still registered, then the controls are
        // detached, and only then is the context written. Nothing written there can reach the
        // controls any more. No selection, index -1, is kept as 0, "Bieżące".
        const int indeks = rgRecepty->ItemIndex();
        const bool tylko = cbTylkoBiezacego->isChecked();
        const TDateTime od = DataOd->GetDate();
        const TDateTime doDnia = DataDo->GetDate();
        rgRecepty->RegisterOpenDataObject("", "", nullptr);
        cbTylkoBiezacego->RegisterOpenDataObject("", nullptr);
        DataOd->RegisterOpenDataObject("", nullptr);
        DataDo->RegisterOpenDataObject("", nullptr);
        w.FieldByName("WarunkiReceptPacjenta").SetAsInteger(indeks < 0 ? 0 : indeks);
        w.FieldByName("TylkoReceptyBiezacegoZakladu").SetAsBoolean(tylko);
        w.FieldByName("DataOdReceptPacjenta").SetAsDateTime(od);
        w.FieldByName("DataDoReceptPacjenta").SetAsDateTime(doDnia);
    }
    if (FdmRecepty) {
        // A zero handle means that no observer was added, as when the form is destroyed without
        // having been installed.
        if (obserwatorNaglowka_)
            FdmRecepty->NaglowekRecepty.RemoveDataObserver(obserwatorNaglowka_);
        if (obserwatorPozycji_)
            FdmRecepty->Recepty.RemoveDataObserver(obserwatorPozycji_);
        wiazaniaNaglowka_(nullptr);
        wiazaniaPozycji_(nullptr);
    }
    // A selection form that was never opened leaves a null pointer, and deleting null does
    // nothing. They go before FPozycje because their result handlers call it.
    for (TqelForm* f : std::initializer_list<TqelForm*>{skBazaLekow.data(), skMZRefundacja.data(),
                                                          skPharmindex.data(), skProdLecz.data()})
        delete f;
    // The dialog works with the exchange module lent by this form, so it has to go before
    // FdmE_recepta is released below.
    delete dlgWystawioneRecepty.data();
    UsunWidokPrzegladarki();
    FPozycje.reset();
    // FAkcjeP1 was built on references to the recipe module and the exchange module, so it is
    // destroyed before the latter.
    FAkcjeP1.reset();
    FdmE_recepta.reset();
}

// Translates the kind of place the form was opened for into the tab and subject type used for the
// rights check. An unknown kind leaves the parameters as they stand, which are the constructor's
// defaults until a known kind has been seen.
void TfrmRecepty::SetUserRights(const UserRightsRequest& request)
{
    auto& p = ActionList()->Params();
    // The first argument may arrive as a string or as a single character; the string wins when it
    // is not empty. Install reads it by the same rule, and the two should stay alike.
    const std::string rodzaj = ArgsAsString(0).empty() ? ArgsAsChar(0) : ArgsAsString(0);
    if (rodzaj == "G") {
        p.WriteAsString("USERRIGHTS", "ZAKLADKA", "DOZODORY");
        p.WriteAsString("USERRIGHTS", "TYPDOTYCZY", "P");
    } else if (rodzaj == "O") {
        p.WriteAsString("USERRIGHTS", "ZAKLADKA", "ODDZIALY");
        p.WriteAsString("USERRIGHTS", "TYPDOTYCZY", "O");
    } else if (rodzaj == "Z") {
        p.WriteAsString("USERRIGHTS", "ZAKLADKA", "ZUZUZED");
        p.WriteAsString("USERRIGHTS", "TYPDOTYCZY", "Z");
    } else if (rodzaj == "I") {
        p.WriteAsString("USERRIGHTS", "ZAKLADKA", "IZBYPRZYJEC");
        p.WriteAsString("USERRIGHTS", "TYPDOTYCZY", "I");
    }
    TQelProgram* program = TQelProgram::Current();
    // For user group "L" the right checked is WIZYTY instead of the RECEPTY set in the
    // constructor.
    if (program && Trim(program->UserGroup()) == "L")
        p.WriteAsString("USERRIGHTS", "PRAWO", "WIZYTY");
    // A copy is changed because the request is constant. Only these three fields are replaced; the
    // rest of what the caller asked for reaches the base class untouched.
    UserRightsRequest r = request;
    r.Zakladka = p.ReadAsString("USERRIGHTS", "ZAKLADKA");
    r.Prawo = p.ReadAsString("USERRIGHTS", "PRAWO");
    r.TypDotyczy = p.ReadAsString("USERRIGHTS", "TYPDOTYCZY");
    TqelEditForm::SetUserRights(r);
}

// Runs on each opening, but binding, observers and filters belong to the first one only. The
// arguments for the place and the reload are taken every time, so an already installed form shows
// the data of its new call.
void TfrmRecepty::Install()
{
    TQelOpenDataObject* w = ParamObject();
    if (!w)
        throw Error("Brak danych wizyty");
    if (!Installed()) {
        FOpenDataObject = w;
        // The context gives the module wrapped in a named object. Both the wrapper and the pointer
        // in it are checked, as nothing below can work without the module.
        auto* recepty = w->GetQelObjectAs<ModulNazwany<TdmRecepty>>("dmRecepty");
        if (!recepty || !recepty->modul)
            throw Error("Brak modułu recept");
        FdmRecepty = recepty->modul;
        // Null when the context is not a visit object. The form still opens then, with the patient
        // taken from the module, but the visit states passed to WyliczStanyRecept are false.
        FobjDaneWizyty = dynamic_cast<TobjDaneWizyty*>(w);
        if (FobjDaneWizyty)
            FdmPacjenci = &FobjDaneWizyty->dmPacjenci();
        if (FdmE_recepta) {
            FdmE_recepta->dmRecepty = FdmRecepty;
            if (FdmPacjenci)
                FdmE_recepta->dmPacjenci = PacjentP1{&FdmPacjenci->Pacjenci};
            FAkcjeP1 = std::make_unique<TdmAkcjeP1Recept>(*FdmRecepty, *FdmE_recepta);
            // Hands the P1 actions a way to run their calls through this form's WywolanieP1, so
            // they need not know the form.
            FAkcjeP1->wywolanie = [this](const char* opis, const std::function<void()>& praca) {
                WywolanieP1(opis, praca);
            };
        }
        if (TdmSystem* s = dmSystem())
            FPozycje = std::make_unique<TdmPozycjeRecept>(*s, *FdmRecepty);
        // Bindings can be made only now, when the datasets are known; Zbuduj prepared the
        // functions.
        wiazaniaNaglowka_(&FdmRecepty->NaglowekRecepty);
        wiazaniaPozycji_(&FdmRecepty->Recepty);
        // During a reload the datasets report many changes. The flag odswiezanie_ silences both
        // observers, and Przeladuj does the refresh once at the end.
        obserwatorNaglowka_ = FdmRecepty->NaglowekRecepty.AddDataObserver([this] {
            if (!odswiezanie_)
                UpdateFormState();
        });
        obserwatorPozycji_ = FdmRecepty->Recepty.AddDataObserver([this] {
            if (!odswiezanie_) {
                OdswiezCheckBoxy();
                UpdateFormState();
            }
        });
        // The filter from the context.
        if (w->FieldByName("DataOdReceptPacjenta").AsDateTime() == 0)
            w->FieldByName("DataOdReceptPacjenta").SetAsDateTime(Today() - 180);
        // A date of 0 counts as not set. The defaults give the last 180 days up to today, and they
        // are written before the controls are registered so that the controls start with them.
        // Dates kept by an earlier form's destructor are left alone.
        if (w->FieldByName("DataDoReceptPacjenta").AsDateTime() == 0)
            w->FieldByName("DataDoReceptPacjenta").SetAsDateTime(Today());
        rgRecepty->RegisterOpenDataObject("OpisWarunkowReceptPacjenta", "WarunkiReceptPacjenta", w);
        DataOd->RegisterOpenDataObject("DataOdReceptPacjenta", w);
        DataDo->RegisterOpenDataObject("DataDoReceptPacjenta", w);
        cbTylkoBiezacego->RegisterOpenDataObject("TylkoReceptyBiezacegoZakladu", w);
        const std::string rodzaj = ArgsAsString(0).empty() ? ArgsAsChar(0) : ArgsAsString(0);
        if (rodzaj == "G" || rodzaj == "Z")
            cbTylkoBiezacego->setText(QStringLiteral("Tylko z bieżącego dozodoru"));
        else if (rodzaj == "O")
            cbTylkoBiezacego->setText(QStringLiteral("Tylko z bieżącego oddziału"));
        else if (rodzaj == "I")
            cbTylkoBiezacego->setText(QStringLiteral("Tylko z bieżącej izby przyjęć"));
        // The sources by the default drug database.
        const bool receptariusz = FTypBazyLekow < 2 || FTypBazyLekow == 3;
        // With the condition above: types 0 and 1 offer both groups, type 3 offers the formulary
        // but not the registers, and type 2 or above 3 offers neither. Pharmindex and the
        // medicinal products list stay in the menus for all types.
        const bool rejestry = FTypBazyLekow < 2;
        // A source not offered leaves the menus and drop-downs.
        auto nieOferuj = [this](const char* n) {
            // Deleting a QAction removes it from the menu that shows it. Only the menu entries go;
            // the action itself stays in Akcje, so lookups by name keep working. The record is
            // then erased, as its pointers no longer point to anything.
            for (QAction* pozycja : pozycjeMenu_[Akcje.at(n)])
                delete pozycja;
            pozycjeMenu_.erase(Akcje.at(n));
        };
        if (!receptariusz)
            for (const char* n : {"actZReceptariusza", "actNZReceptariusza"})
                nieOferuj(n);
        if (!rejestry)
            for (const char* n : {"actZBazyLekow", "actMZRefundacja", "actNZBazyLekow", "actNMZRefundacja"})
                nieOferuj(n);
    }
    FZaklad = ArgsAsInteger(1);
    FNazwaZakladu = ArgsAsString(2);
    // The base class goes before the reload, because Przeladuj does nothing on a form that is not
    // installed yet.
    TqelEditForm::Install();
    Przeladuj();
}

// Called from the reload and from each recomputation of states, so the date fields follow the
// filter even when it is set by code.
void TfrmRecepty::PokazFiltr()
{
    const bool okres = rgRecepty->ItemIndex() == 2;
    DataOd->setVisible(okres);
    DataDo->setVisible(okres);
}

// Reopens the patient's prescriptions under the current filter. The conditions travel through the
// visit context, so the index is written there before the call. Does nothing before installation
// or without a module.
void TfrmRecepty::Przeladuj()
{
    if (!installed_ || !FdmRecepty)
        return;
    const int indeks = rgRecepty->ItemIndex();
    FOpenDataObject->FieldByName("WarunkiReceptPacjenta").SetAsInteger(indeks < 0 ? 0 : indeks);
    PokazFiltr();
    // Reopening the datasets makes bookmarks of the old rows worthless, so the marks are dropped
    // first.
    Odznacz();
    odswiezanie_ = true;
    try {
        FdmRecepty->ReceptyPacjentaOtworz(*FOpenDataObject, true, "N", true, false, false);
    } catch (...) {
        // The flag has to fall on failure too, or the observers would stay silent and the form
        // would stop following the data.
        odswiezanie_ = false;
        throw;
    }
    odswiezanie_ = false;
    OdswiezCheckBoxy();
    UpdateFormState();
}

int TfrmRecepty::Zaznaczone() const { return grdPozycje ? grdPozycje->SelectedCount() : 0; }

void TfrmRecepty::Odznacz()
{
    if (grdPozycje)
        grdPozycje->ClearSelectedRows();
}

// When the visit's date requires it, goes back to the "Bieżące" filter and reloads. The reload is
// called directly, so it happens even if the filter already stood at 0. Callers that add a header
// do this first, as a reload afterwards would discard the record being added.
void TfrmRecepty::UwzglednijDate()
{
    if (UwzglednijDateWizyty(*FOpenDataObject)) {
        rgRecepty->SetItemIndex(0);
        Przeladuj();
    }
}

void TfrmRecepty::NowaRecepta(const std::string& typ)
{
    Odznacz();
    UwzglednijDate();
    FPozycje->NowyNaglowek(*FOpenDataObject, typ);
}

// Removes the header created by actNowaRecepta or actNowaRpw when its first item is cancelled.
// Example: the new header has key 120 and the user cancels; if 120 is still the current header and
// SADANERECEPTY is false, it is deleted. If the user has moved to another header, or an item
// exists, nothing is deleted.
void TfrmRecepty::UsunPustaNowaRecepte()
{
    const std::int64_t klucz = nowaRecepta_;
    // Cleared before any check, so the key is used for one attempt at most.
    nowaRecepta_ = 0;
    if (klucz <= 0 || FieldIntIfPresent(FdmRecepty->NaglowekRecepty, "KLUCZ") != klucz)
        return;
    // The states still describe the moment before the cancel; SADANERECEPTY is read from them two
    // lines down, so they are recomputed first.
    UpdateFormState();
    if (!Stan(stany_, "SADANERECEPTY"))
        FdmRecepty->NaglowekUsun();
}

// Opens an empty item in the current prescription. The boxes are not bound to data and are
// refreshed by hand. The focus comes last, since the name field becomes writable only when the
// states see the item in edit.
void TfrmRecepty::NowaPozycja()
{
    Odznacz();
    FdmRecepty->ReceptyAppend();
    OdswiezCheckBoxy();
    UpdateFormState();
    edNazwa->setFocus();
}

// The same closing steps as in NowaPozycja, for an item that a source has just filled.
void TfrmRecepty::PozycjaWEdycji()
{
    OdswiezCheckBoxy();
    UpdateFormState();
    edNazwa->setFocus();
}

// Opens the source named by the action and writes the user's choice into the current item. A name
// outside the five does nothing. In each branch the cast has to match the form kept in that
// pointer, as it is not checked at run time.
void TfrmRecepty::Zrodlo(const std::string& nazwa)
{
    FormOptions o;
    o.modal = true;
    o.masterForm = this;
    if (nazwa == "actZReceptariusza") {
        Receptariusz()(*this, [this](TQelClientDataSet& p) {
            FPozycje->PozycjaZProduktu(p);
            PozycjaWEdycji();
        });
    } else if (nazwa == "actZBazyLekow") {
        int typ = 0;
        // Read again at each opening, unlike FTypBazyLekow, which was fixed in the constructor and
        // governs the menus.
        if (TQelProgram* program = TQelProgram::Current())
            typ = static_cast<int>(program->ProgramVariables().ReadAsInteger("Domyslne", "TypBazyLekow", 0));
        o.args = {Arg(typ)};
        o.onSetResult = [this](TqelForm& f) {
            // A form may return without a dataset; the item is then left as it was.
            if (TQelClientDataSet* ds = static_cast<TskBazaLekow&>(f).DataSet()) {
                FPozycje->PozycjaZBazyLekow(*ds);
                PozycjaWEdycji();
            }
        };
        ExecuteForm(skBazaLekow, o);
    } else if (nazwa == "actMZRefundacja") {
        o.onSetResult = [this](TqelForm& f) {
            if (TQelClientDataSet* ds = static_cast<TskMZRefundacja&>(f).DataSet()) {
                FPozycje->PozycjaZBazyLekow(*ds);
                PozycjaWEdycji();
            }
        };
        ExecuteForm(skMZRefundacja, o);
    } else if (nazwa == "actPharmindex") {
        o.onSetResult = [this](TqelForm& f) {
            auto& sk = static_cast<TskPharmindex&>(f);
            if (TQelClientDataSet* ds = sk.DataSet()) {
                // Besides the product's record this source also hands over the payment level
                // chosen in its form, which is why the form object itself is kept in a variable.
                FPozycje->PozycjaZPharmindex(*ds, FdmRecepty->Recepty, sk.OdplatnoscWyboru());
                PozycjaWEdycji();
            }
        };
        ExecuteForm(skPharmindex, o);
    } else if (nazwa == "actProdLecz") {
        o.onSetResult = [this](TqelForm& f) {
            if (TQelClientDataSet* ds = static_cast<TskProduktyLecznicze&>(f).DataSet()) {
                FPozycje->PozycjaZProduktuLeczniczego(*ds);
                PozycjaWEdycji();
            }
        };
        ExecuteForm(skProdLecz, o);
    }
}

void TfrmRecepty::Receptura()
{
    // Called right after NowaPozycja or from the menu; the states are refreshed so that the
    // editability read next belongs to the present item.
    UpdateFormState();
    // A prescription that may not be changed still opens the compound's text, but for viewing.
    const bool edycja = Akcje.at("actPozycjaEditable")->isEnabled();
    const std::optional<WynikReceptury> wynik =
        EdytujRecepture(edycja, TrimmedTextIfPresent(FdmRecepty->Recepty, "RECEPTURA"), this);
    if (!wynik)
        return;
    FPozycje->PozycjaZReceptury(wynik->Nazwa, wynik->Tekst);
    PozycjaWEdycji();
}

// The frame common to the copying actions: wait cursor, still grids, empty buffer and remarks,
// then the work, then fresh headers. It runs inside the transaction of the calling action, so an
// exception from the work passes on and the action's rollback hook tidies up.
void TfrmRecepty::Kopiowanie(const std::function<void()>& praca)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    grdNaglowki->setUpdatesEnabled(false);
    grdPozycje->setUpdatesEnabled(false);
    // Restores the screen on leaving the function in any way. Override cursors form a stack in Qt,
    // so one missed restore would leave the wait cursor on for the whole program.
    struct Koniec {
        TfrmRecepty* f;
        ~Koniec()
        {
            f->grdNaglowki->setUpdatesEnabled(true);
            f->grdPozycje->setUpdatesEnabled(true);
            QApplication::restoreOverrideCursor();
        }
    } koniec{this};
    uwagi_.clear();
    FPozycje->KopiaWyczysc();
    praca();
    FdmRecepty->NaglowekReceptyOdswiez();
}

// Copies the whole current prescription into a new header of the same type. The type and the items
// are read before UwzglednijDate, which may reload the list and lose the position.
void TfrmRecepty::KopiujRecepte(int dni)
{
    Kopiowanie([&] {
        TQelClientDataSet& n = FdmRecepty->NaglowekRecepty;
        const std::string typ = TrimmedTextIfPresent(n, "TYPRECEPTY");
        Odznacz();
        // Headers drive the items here, so the item dataset follows the header being copied.
        FdmRecepty->Synchronizuj("N");
        FPozycje->DodajRecepteDoKopii();
        UwzglednijDate();
        FdmRecepty->NaglowekAppend(*FOpenDataObject, FdmRecepty->Pacjenci, FdmRecepty->Ubezpieczenie, typ);
        // The realisation date counts from the issue date of the new header: issued on 10 March
        // with 30 days gives 9 April. With 0 days the date stays as NaglowekAppend left it.
        if (dni > 0)
            n.FieldByName("DATAREALIZACJI").SetAsDateTime(n.FieldByName("DATAWYSTAWIENIA").AsDateTime() + dni);
        // The header is saved before the items are pasted, since they are to belong to it.
        FdmRecepty->NaglowekZapisz();
        uwagi_ = FPozycje->WklejKopie(*FOpenDataObject);
    });
}

// Copies the marked items into the current prescription or, with doNowej, into a new one of the
// current header's type.
void TfrmRecepty::KopiujZaznaczone(bool doNowej)
{
    Kopiowanie([&] {
        const bool synchro = FdmRecepty->SynchronizacjaNaglowka;
        // With neither list driving the other, walking over the bookmarks leaves the header where
        // it is. If items drove headers, each jump would move it, and the current prescription,
        // which is the target when doNowej is false, would be lost.
        FdmRecepty->Synchronizuj("");
        TQelClientDataSet& r = FdmRecepty->Recepty;
        const std::string typ = TrimmedTextIfPresent(FdmRecepty->NaglowekRecepty, "TYPRECEPTY");
        for (TBookmark b : grdPozycje->SelectedBookmarks()) {
            r.GotoBookmark(b);
            FPozycje->DodajDoKopii();
        }
        // Only after the loop: clearing the marks earlier would leave nothing to collect.
        Odznacz();
        if (doNowej) {
            UwzglednijDate();
            FPozycje->NowyNaglowek(*FOpenDataObject, typ);
        }
        uwagi_ = FPozycje->WklejKopie(*FOpenDataObject);
        (void)synchro;
        FdmRecepty->Synchronizuj("N");
    });
}

// Builds a prescription from the patient's order. Its text was read from the visit context at the
// last recomputation of states, the same one that enabled the action through ZAMOWIENIERECEPTY.
void TfrmRecepty::KopiujZamowienie()
{
    Kopiowanie([&] {
        FdmRecepty->Synchronizuj("");
        FPozycje->ZamowienieDoKopii(FZamowienieRecepty);
        UwzglednijDate();
        FPozycje->NowyNaglowek(*FOpenDataObject, "8");
        uwagi_ = FPozycje->WklejKopie(*FOpenDataObject);
        FdmRecepty->Synchronizuj("N");
    });
}

// Runs after the commit of a copy. The text is taken out and the member cleared before the message
// appears, so the same remarks cannot be shown twice if something else runs while it is open.
void TfrmRecepty::PokazUwagi()
{
    FdmRecepty->Synchronizuj("N");
    UpdateFormState();
    if (!uwagi_.empty()) {
        const std::string tekst = std::string("UWAGA") + kNowaLiniaRecept + uwagi_;
        uwagi_.clear();
        InfoMessage(tekst);
    }
}

// Writes the state of a box into the item. SENIOR takes "S" or a space, CIAZA "C" or a space, R365
// "T" or "N". A dataset already in edit or insert is left in that mode, so a mark on a new item
// does not disturb it.
void TfrmRecepty::UstawZnacznik(QCheckBox* box, const char* pole, const char* tak, const char* nie)
{
    RunHandler([&] {
        TQelClientDataSet& r = FdmRecepty->Recepty;
        if (!Biezacy(r))
            return;
        if (!Editing(r))
            r.Edit();
        r.FieldByName(pole).SetAsString(box->isChecked() ? tak : nie);
        UpdateFormState();
    });
    // Outside the handler on purpose of the logic: with no current item, or when the write failed,
    // Qt has already flipped the box, and this returns it to what the record says.
    OdswiezCheckBoxy();
}

// The value is trimmed, so the stored space reads as empty and leaves the box unchecked. The
// letters compared here must match those passed to UstawZnacznik in Zbuduj.
void TfrmRecepty::OdswiezCheckBoxy()
{
    if (!FdmRecepty)
        return;
    TQelClientDataSet* r = &FdmRecepty->Recepty;
    cbSenior->setChecked(TrimmedTextIfPresent(*r, "SENIOR") == "S");
    cbCiaza->setChecked(TrimmedTextIfPresent(*r, "CIAZA") == "C");
    cbR365->setChecked(TrimmedTextIfPresent(*r, "R365") == "T");
}

// Gathers the facts about the visit, user, datasets and marks, lets WyliczStanyRecept turn them
// into states, publishes these and adjusts the controls that no action governs. Code that calls
// UpdateFormState and then reads stany_ depends on the refresh done here.
void TfrmRecepty::ActionListQelTestForm()
{
    TqelEditForm::ActionListQelTestForm();
    if (!installed_ || !FdmRecepty)
        return;
    TQelOpenDataObject& w = *FOpenDataObject;
    FZamowienieRecepty = w.TextOf("Recepta_pozycje");
    FPacjentZamowienia = w.IntOf("Recepta_pacjent");
    DaneStanowRecept d;
    d.Naglowek = &FdmRecepty->NaglowekRecepty;
    d.Pozycje = &FdmRecepty->Recepty;
    d.Wizyta = FobjDaneWizyty != nullptr;
    // Evaluated only if the visit object exists; the test on the left protects the call on the
    // right.
    d.WizytaDostepna = FobjDaneWizyty && Biezacy(FobjDaneWizyty->dmPobyty().Pobyty);
    d.WizytaAnulowana = FobjDaneWizyty && FobjDaneWizyty->WizytaAnulowana;
    d.LekarzModulu = FdmRecepty->Lekarz;
    if (TQelProgram* program = TQelProgram::Current()) {
        d.GrupaUzytkownika = program->UserGroup();
        d.OsobaUzytkownika = program->UserKey();
    }
    d.Pacjent = w.IntOf("Pacjent");
    d.Pobyt = w.IntOf("Pobyt");
    d.Zaklad = w.IntOf("Zaklad");
    d.ZamowienieRecepty = FZamowienieRecepty;
    d.PacjentZamowienia = FPacjentZamowienia;
    d.BiezacyPacjent = FdmPacjenci && Biezacy(FdmPacjenci->Pacjenci)
                           ? FdmPacjenci->Pacjenci.FieldByName("KLUCZ").AsInteger()
                           : 0;
    d.Zaznaczone = Zaznaczone();
    d.P1 = true;
    d.DostepnySMS = FDostepnySMS;
    stany_ = WyliczStanyRecept(d);
    // The section names in the action table rely on this split: a state published on the wrong
    // side would not be found by the actions that ask for it.
    for (const auto& [nazwa, wartosc] : stany_) {
        if (nazwa == "WIZYTADOSTEPNA")
            SetSystemState(nazwa, wartosc);
        else
            SetFormState(nazwa, wartosc);
    }
    // The number buttons, the product drop-down and the senior mark.
    const bool edycja = Stan(stany_, "EDIT");
    const bool naglowekEditable = Akcje.at("actNaglowekEditable")->isEnabled();
    const bool numer = !TrimmedTextIfPresent(FdmRecepty->NaglowekRecepty, "NUMER").empty();
    // At most one of the two buttons shows: fetching when the header has no number, removing when
    // it has one. Both disappear during an edit or when the header is locked.
    btnPobierzNumer->setVisible(naglowekEditable && !numer && !edycja);
    btnUsunNumer->setVisible(naglowekEditable && numer && !edycja);
    // An item being edited counts as editable even if the action's own conditions, such as
    // SADANERECEPTY, do not hold at that moment.
    const bool pozycjaEditable = Akcje.at("actPozycjaEditable")->isEnabled() || Stan(stany_, "POZYCJAEDIT");
    btnZrodla->setVisible(pozycjaEditable);
    edNazwa->setReadOnly(!pozycjaEditable);
    // The mark is open from the age of 75: at 74 the box is disabled, at 75 enabled. Without
    // FPozycje the age is not asked for and the box stays disabled.
    cbSenior->setEnabled(pozycjaEditable && FPozycje && FPozycje->WiekPacjenta() >= 75);
    cbCiaza->setEnabled(pozycjaEditable);
    cbR365->setEnabled(pozycjaEditable);
    // The P1 page only with remarks.
    const bool uwagi = !TrimmedTextIfPresent(FdmRecepty->NaglowekRecepty, "UWAGI").empty();
    // Acting only on a change matters: the states are recomputed often, and going back to the
    // header page each time would throw the user off the remarks being read.
    if (uwagi != uwagiWidoczne_) {
        uwagiWidoczne_ = uwagi;
        pcNaglowek->setTabVisible(pcNaglowek->indexOf(tsUwagi), uwagi);
        pcNaglowek->setCurrentWidget(tsNaglowek);
    }
    // The insurance description: red while insurance is not confirmed for a payer.
    TQelClientDataSet* n = &FdmRecepty->NaglowekRecepty;
    const std::string opis = TrimmedTextIfPresent(*n, "Opis_cwu_rec");
    lblUbezpieczenie->setText(QString::fromStdString(opis));
    const std::string kasa = TrimmedTextIfPresent(*n, "KASACHORYCH");
    long long platnik = 0;
    try {
        std::size_t koniec = 0;
        // Only a text that is a number to its end counts as a payer. "7" gives 7; "7R" stops after
        // one character of two and gives 0; "X" or a number too long throws and also ends as 0.
        platnik = kasa.empty() ? 0 : std::stoll(kasa, &koniec);
        if (koniec != kasa.size())
            platnik = 0;
    } catch (...) {
        platnik = 0;
    }
    // Full payment, "X", gives payer 0 and so never turns the label red, whatever the description
    // says.
    const bool brak = opis.find("BRAK DANYCH UBEZPIECZENIA") != std::string::npos && platnik > 0;
    lblUbezpieczenie->setStyleSheet(brak ? QStringLiteral("color: red") : QStringLiteral("color: navy"));
    // The visit's patient is preferred; without a visit the module's own dataset serves, and with
    // neither the label is empty.
    TQelClientDataSet* pac = FdmPacjenci ? &FdmPacjenci->Pacjenci : FdmRecepty->Pacjenci;
    lblPacjent->setText(QString::fromStdString(pac ? TrimmedTextIfPresent(*pac, "NazwiskoImieWiek") : std::string()));
    PokazFiltr();
}

// Only observes the focus and passes the event on, so the grids behave as usual. During an edit
// the direction is not switched, because that could move a dataset that has unsaved changes.
bool TfrmRecepty::eventFilter(QObject* watched, QEvent* event)
{
    // Entering the header list makes headers drive items, the item list
    // items drive headers.
    if (event->type() == QEvent::FocusIn && FdmRecepty && !Stan(stany_, "EDIT")) {
        if (watched == grdNaglowki)
            RunHandler([this] { FdmRecepty->Synchronizuj("N"); });
        else if (watched == grdPozycje)
            RunHandler([this] { FdmRecepty->Synchronizuj("P"); });
    }
    return TqelEditForm::eventFilter(watched, event);
}

// Fixed HTML for the window opened by the "?" button. It is not built from the UprawnieniaRecept
// dictionary used by the combo box, so a change in the one has to be carried over to the other by
// hand.
std::string TfrmRecepty::OpisUprawnien()
{
    return "<html><body><h3>KATEGORIE DODATKOWYCH UPRAWNIEŃ PRZYSŁUGUJĄCYCH PACJENTOM UPRZYWILEJOWANYM</h3>"
           "<p><b>IB</b> - inwalidzi wojenni i wojskowi, osoby represjonowane oraz członkowie ich rodzin.</p>"
           "<p><b>BW</b> - pacjenci uprawnieni na podstawie decyzji wójta (burmistrza, prezydenta miasta).</p>"
           "<p><b>IW</b> - inwalidzi wojskowi.</p>"
           "<p><b>ZK</b> - zasłużeni honorowi dawcy krwi i dawcy przeszczepów.</p>"
           "<p><b>PO</b> - uprawnieni żołnierze lub pracownicy poszkodowani w misjach poza granicami państwa.</p>"
           "<p><b>AZ</b> - pracownicy narażeni na działanie azbestu.</p>"
           "<p><b>WP</b> - żołnierze i osoby objęte ustawą o obronie Ojczyzny.</p>"
           "<p><b>IN</b> - osoby nieubezpieczone uprawnione do bezpłatnych świadczeń.</p>"
           "<p><b>S</b> - pacjenci powyżej 75 roku życia.</p>"
           "<p><b>C</b> - kobiety w ciąży.</p>"
           "<p>Pacjent uprzywilejowany powinien okazać lekarzowi wystawiającemu receptę dokument potwierdzający "
           "uprawnienie.</p></body></html>";
}

// May be called repeatedly, as the name is registered only once. Registration does not create a
// form, so FabrykaWymiany can be set after it, but before the first form is made.
void ZarejestrujRecepty()
{
    if (!FormFactoryRegistered("TfrmRecepty"))
        RegisterFormFactory("TfrmRecepty", [] { return new TfrmRecepty(); });
}

} // namespace qel
