/*
 * Builds and runs a frame for the basis of an admission: referral, insurance entitlements and
 * document, patient data, statement, and a line of remarks below. The constructor makes the
 * controls and notes in wiazania_ which field of which of three datasets each one shows; Install
 * supplies the datasets and Powiaz binds and observes them. Data changes, commands and new rights
 * lead to UpdateFormState, where TestForm derives the states behind actions, buttons and the
 * document page. Look-up commands write the chosen key and texts into a record they put in edit
 * mode. Datasets and the visit object are borrowed, so they must outlive their use here.
 */
#include "rPodstawaPrzyjecia.h"

#include "QelControls.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelNazwyKontrolek.h"
#include "QelNiedostepne.h"
#include "QelRights.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "RegisterForms.h"
#include "WybranyWiersz.h"
#include "dPacjenci.h"
#include "dPobyty.h"
#include "dRuchPrzychodni.h"
#include "dSystem.h"
#include "oDaneWizyty.h"
#include "sFirmy.h"
#include "sPacjenci.h"
#include "sUbezp_UE.h"
#include "tSeekKodTeryt.h"
#include "fFirmy.h"
#include "tmpFirmy.h"
#include "tmpOsoby.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qel {

namespace {

// The default ticker behind the remarks line, used when the constructor is given no TaktUwag of
// its own. The QTimer is a member, so destroying the ticker also ends its ticks.
class QtTaktUwag : public TaktUwag {
public:
    void Start(int ms, std::function<void()> takt) override
    {
        // Start may be called again on a running ticker. Without the stop and the disconnect, the
        // earlier callback would stay connected and each timeout would run both the old and the
        // new one.
        timer_.stop();
        QObject::disconnect(&timer_, nullptr, nullptr, nullptr);
        QObject::connect(&timer_, &QTimer::timeout, [takt = std::move(takt)] { takt(); });
        timer_.start(ms);
    }
    void Stop() override { timer_.stop(); }

private:
    QTimer timer_;
};

// True only when there is a current row to read: a null, closed or empty set gives false, so
// callers may pass a pointer that Install left null.
bool MaWiersz(const TQelClientDataSet* ds) { return ds && ds->Active() && !ds->IsEmpty(); }

// Enter in the contract code without shift, while the institution may be
// chosen.
class KontraktFilter : public QObject {
public:
    KontraktFilter(QObject* parent, std::function<void()> enter) : QObject(parent), enter_(std::move(enter)) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Plain Enter is consumed whether or not the look-up is allowed at that moment;
        // KontraktEnter itself checks the rights and simply returns if they are missing. Enter
        // with Shift, like other keys, goes on to the edit as usual.
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                !(key->modifiers() & Qt::ShiftModifier)) {
                // An exception must not escape from a Qt event handler, so the error for an
                // unknown contract code is shown here and the key still counts as handled.
                try {
                    enter_();
                } catch (const std::exception& e) {
                    ShowActionError(e);
                }
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> enter_;
};

// A page of the insurance document: the kinds it serves and its fields.
struct PoleStrony {
    const char* pole;
    const char* etykieta;
    const char* slownik;   // a dictionary makes a combo box
};
// In rodzaje each character is a separate one-letter document kind sharing the page, so "CP"
// serves kinds C and P. A kind code longer than one letter cannot be expressed this way. The texts
// in uwagi become labels below the fields.
struct OpisStrony {
    const char* rodzaje;
    std::vector<PoleStrony> pola;
    std::vector<const char*> uwagi;
};

const std::vector<OpisStrony>& StronyDokumentu()
{
    // The table is built once, on first use, and drives both the controls and the choice of page.
    // A kind with no entry here gets the blank page. The same field may stand on several pages
    // under different labels, such as DOK_UBEZP_NAZWA, which is a NIP number for kind U and the
    // issuer for kind B.
    static const std::vector<OpisStrony> strony = {
        {"K", {{"DOK_UBEZP_NUMER", "Numer", nullptr}}, {}},
        {"D",
         {{"DOK_UBEZP_NUMER", "Numer", nullptr},
          {"DOK_UBEZP_DATA_OD", "ważny od", nullptr},
          {"DOK_UBEZP_DATA_DO", "ważny do", nullptr}},
         {}},
        {"Z", {{"DOK_UBEZP_NUMER", "Numer", nullptr}, {"DOK_UBEZP_DATA_DO", "Ważny do", nullptr}}, {}},
        {"CP",
         {{"DOK_UBEZP_NUMER", "Numer", nullptr},
          {"DOK_UBEZP_DATA_WYST", "Wystawiony", nullptr},
          {"DOK_UBEZP_DATA_OD", "ważny od", nullptr},
          {"DOK_UBEZP_DATA_DO", "ważny do", nullptr}},
         {}},
        {"E",
         {{"DOK_UBEZP_RODZAJ_E", "Rodzaj druku", "DokUbezp_Formularze_E"},
          {"DOK_UBEZP_DATA_WYST", "Wystawiony", nullptr},
          {"DOK_UBEZP_DATA_OD", "ważny od", nullptr},
          {"DOK_UBEZP_DATA_DO", "ważny do", nullptr}},
         {}},
        {"I",
         {{"DOK_UBEZP_NUMER", "Numer", nullptr},
          {"DOK_UBEZP_DATA_WYST", "Wystawiony", nullptr},
          {"DOK_UBEZP_NAZWA", "Nazwa", nullptr},
          {"DOK_UBEZP_PODMIOT", "Podmiot wyst.", nullptr},
          {"DOK_UBEZP_NPWZ", "Nr pr.wyk.zawodu", nullptr}},
         {}},
        {"L", {{"DOK_UBEZP_NUMER", "Numer", nullptr}, {"DOK_UBEZP_DATA_DO", "Ważny do", nullptr}}, {}},
        {"RGS", {{"DOK_UBEZP_NAZWA", "Numer NIP", nullptr}}, {}},
        // The insurance card is checked for its number as well as its NIP.
        {"U", {{"DOK_UBEZP_NUMER", "Numer", nullptr}, {"DOK_UBEZP_NAZWA", "Numer NIP", nullptr}}, {}},
        {"M", {{"DOK_UBEZP_NUMER", "Numer", nullptr}, {"DOK_UBEZP_ZUS", "Instytucja", "DokUbezp_ZUS"}}, {}},
        {"N",
         {{"DOK_UBEZP_NUMER", "Numer", nullptr},
          {"DOK_UBEZP_DATA_WYST", "Wystawiony", nullptr},
          {"DOK_UBEZP_NAZWA", "Nazwa dokum.", nullptr},
          {"DOK_UBEZP_PODMIOT", "Podmiot wyst.", nullptr}},
         {}},
        {"W", {{"DOK_UBEZP_NUMER", "Identyfikator", nullptr}, {"DOK_UBEZP_DATA_WYST", "Sprawdzono", nullptr}}, {}},
        {"O",
         {{"DOK_UBEZP_NUMER", "Numer", nullptr},
          {"DOK_UBEZP_DATA_WYST", "Podpisano", nullptr},
          {"DOK_UBEZP_OSW_TYP", "Typ ośw.", "DokUbezp_osw_typ"},
          {"DOK_UBEZP_OSW_PDST", "Podstawa", "DokUbezp_osw_Pdst"},
          {"DOK_UBEZP_DATA_OD", "od", nullptr},
          {"DOK_UBEZP_DATA_DO", "do", nullptr}},
         {"Okres udzielenia świadczenia", "(jeśli oświadczenie podpisano w innym dniu niż wizyta - z opóźnieniem)"}},
        {"B",
         {{"DOK_UBEZP_NUMER", "Numer", nullptr},
          {"DOK_UBEZP_DATA_WYST", "data wystaw.", nullptr},
          {"DOK_UBEZP_DATA_DO", "ważny do", nullptr},
          {"DOK_UBEZP_NAZWA", "Wystawił", nullptr},
          {"DOK_UBEZP_PODMIOT", "Rodzaj zezwolenia", nullptr}},
         {}},
    };
    return strony;
}

// Decides by the field's name alone and with regard to case: DOK_UBEZP_DATA_OD gets a date edit,
// DOK_UBEZP_NUMER does not. A new date field whose name lacks DATA would be shown as plain text.
bool PoleDaty(const std::string& pole) { return pole.find("DATA") != std::string::npos; }

} // namespace

// A process-wide slot for the function that opens the patient form; it stays empty until a program
// assigns it. OtoczenieProgramu copies the value, so a later assignment reaches a frame only when
// its environment is read again.
std::function<bool(TdmPacjenci& modul, bool nowy)>& FormularzPacjentaProgramu()
{
    static std::function<bool(TdmPacjenci&, bool)> formularz;
    return formularz;
}

// Collects what the frame needs to know of the running program. With no current program only the
// patient form is filled in and the rest keeps its defaults; the empty Prawo then makes
// Uprawnienia refuse the rights to the registers of persons and firms.
OtoczeniePodstawy OtoczenieProgramu()
{
    OtoczeniePodstawy o;
    o.FormularzPacjenta = FormularzPacjentaProgramu();
    TQelProgram* p = TQelProgram::Current();
    if (!p)
        return o;
    // The function keeps the bare program pointer, so the program object has to live as long as
    // any frame holding this environment.
    o.Prawo = [p](const std::string& zakladka, const std::string& prawo, const std::string& wartosci) {
        return HasUserRight(*p, zakladka, prawo, 0, false, false, wartosci);
    };
    o.Program = p->ProgramId();
    o.Ewus = p->eWUS();
    // A program with no such variable gives 0, meaning that its own firm is unknown. UstawFirme
    // and WybierzJednostke then treat any chosen firm as a foreign one.
    o.WlasnaFirma = p->ProgramVariables().ReadAsInteger("Firma", "Klucz", 0);
    return o;
}

// The order matters: ZbudujAkcje links actions to widgets that Zbuduj has made, and
// NazwijKontrolki names the objects its pointers hold at that moment. The ticker starts last, and
// its ticks do nothing until Install has given a visit object.
TrmkPodstawaPrzyjecia::TrmkPodstawaPrzyjecia(QWidget* parent, std::unique_ptr<TaktUwag> takt)
    : QFrame(parent), takt_(takt ? std::move(takt) : std::make_unique<QtTaktUwag>())
{
    setObjectName(QStringLiteral("rmkPodstawaPrzyjecia"));
    actions_ = new TQelActionList(this);
    actions_->OnQelTestForm = [this](TQelActionList& list) { TestForm(list); };
    Zbuduj();
    ZbudujAkcje();
    NazwijKontrolki();
    takt_->Start(kTaktUwag, [this] { Timer1Timer(); });
}

// Every widget and action member by its own name (QelNazwyKontrolek.h).
void TrmkPodstawaPrzyjecia::NazwijKontrolki()
{
    qel::NazwijKontrolki({
        {"pcPodstawa", pcPodstawa},
        {"tsPodstawa", tsPodstawa},
        {"tsUprawnienia", tsUprawnienia},
        {"tsPacjent", tsPacjent},
        {"tsOswiadczenie", tsOswiadczenie},
        {"cbPlatnik", cbPlatnik},
        {"cbOddzial", cbOddzial},
        {"cbPodstawa", cbPodstawa},
        {"deSkrData", deSkrData},
        {"edLekarz", edLekarz},
        {"edLekNi", edLekNi},
        {"edLekNr", edLekNr},
        {"cbLekTp", cbLekTp},
        {"edKontrakt", edKontrakt},
        {"edFirma", edFirma},
        {"edJedn", edJedn},
        {"edJednVIII", edJednVIII},
        {"edZaklad", edZaklad},
        {"cbTypWizyty", cbTypWizyty},
        {"cbProgram", cbProgram},
        {"lbNumerZgl", lbNumerZgl},
        {"edNumerZgl", edNumerZgl},
        {"clbKryteria", clbKryteria},
        {"btnSkierowanieP1", btnSkierowanieP1},
        {"cbPlatnikU", cbPlatnikU},
        {"cbOddzialU", cbOddzialU},
        {"cbTytul", cbTytul},
        {"cbTypDokum", cbTypDokum},
        {"edGmina", edGmina},
        {"edGminaKod", edGminaKod},
        {"edGminaOrgan", edGminaOrgan},
        {"edFirmaKod", edFirmaKod},
        {"edFirmaAkronim", edFirmaAkronim},
        {"edFirmaCwu", edFirmaCwu},
        {"btnKodCwu", btnKodCwu},
        {"cbPanstwo", cbPanstwo},
        {"dePoczatek", dePoczatek},
        {"deKoniec", deKoniec},
        {"pcDokument", pcDokument},
        {"btnSprawdzUprawnienia", btnSprawdzUprawnienia},
        {"edUbezpieczyciel", edUbezpieczyciel},
        {"pnlOpiekun", pnlOpiekun},
        {"pnlDol", pnlDol},
        {"LUwagi", LUwagi},
        {"LUwagiSkr", LUwagiSkr},
        {"btnUbiegleSkierowania", btnUbiegleSkierowania},
        {"pmUbiegleSkierowania", pmUbiegleSkierowania},
        {"actSzukajLekarza", actSzukajLekarza},
        {"actNowyLekarz", actNowyLekarz},
        {"actEdycjaLekarza", actEdycjaLekarza},
        {"actSzukajFirmy", actSzukajFirmy},
        {"actNowaFirma", actNowaFirma},
        {"actEdycjaFirmy", actEdycjaFirmy},
        {"actKodCwu", actKodCwu},
        {"actWyborUbezpieczyciela", actWyborUbezpieczyciela},
        {"actNowyUbezpieczyciel", actNowyUbezpieczyciel},
        {"actDaneUbezpieczyciela", actDaneUbezpieczyciela},
        {"actUsunSkierowanie", actUsunSkierowanie},
        {"actZOdbytych", actZOdbytych},
        {"actZOdbytychIgnoruj", actZOdbytychIgnoruj},
        {"actZRezerwacji", actZRezerwacji},
        {"actZP1", actZP1},
        {"actUbiegleSkierowania", actUbiegleSkierowania},
        {"actSkierowanieP1", actSkierowanieP1},
        {"actCanEdit", actCanEdit},
        {"actOkres", actOkres}
    });
}

// Finds an action by the name NazwijKontrolki gave it, searching the children at all depths
// because the actions belong to the action list and not directly to the frame. An unknown name
// gives null.
TQelAction* TrmkPodstawaPrzyjecia::Akcja(const std::string& nazwa) const
{
    return findChild<TQelAction*>(QString::fromStdString(nazwa));
}

TrmkPodstawaPrzyjecia::~TrmkPodstawaPrzyjecia()
{
    // The ticker and the observers call back into this object, so both are cut off before anything
    // else is taken down. The observed datasets must still exist here, since the observers are
    // removed from them.
    takt_->Stop();
    OdlaczObserwatorow();
    // The look-ups and forms opened from here go with the frame.
    ReleaseForm(FtrSeekKodTeryt);
    ReleaseForm(skJednFirm);
    ReleaseForm(skOsoby);
    ReleaseForm(skFirmy);
    ReleaseForm(skZaklady);
    ReleaseForm(skPacjenci);
    ReleaseForm(skSkierowania);
    ReleaseForm(skUbezp_UE);
    ReleaseForm(frmOsoby);
    ReleaseForm(frmFirmy);
}

// --- building -------------------------------------------------------------

namespace {

// Adds a labelled row and hands the control back with its own type, so that it can be created and
// kept in one expression. The form's widget takes ownership of the control.
template <class T> T* Dodaj(QFormLayout* form, const char* etykieta, T* kontrolka)
{
    form->addRow(QString::fromUtf8(etykieta), kontrolka);
    return kontrolka;
}

} // namespace

// The four tabs are added in the order of these calls, which is the order the user sees. pnlDol is
// created by ZbudujDol, so it can be put into the layout only after that call.
void TrmkPodstawaPrzyjecia::Zbuduj()
{
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    pcPodstawa = new QTabWidget(this);
    main->addWidget(pcPodstawa, 1);
    ZbudujPodstawe();
    ZbudujUprawnienia();
    ZbudujPacjenta();
    ZbudujOswiadczenie();
    ZbudujDol();
    main->addWidget(pnlDol);
}

// Builds the referral page. The three helpers create a control and record its binding in one step;
// no call here passes zrodlo, so the controls bind to source 0, the dataset of the admission
// basis. Nothing is bound yet, as the datasets arrive with Install.
void TrmkPodstawaPrzyjecia::ZbudujPodstawe()
{
    tsPodstawa = new QWidget;
    tsPodstawa->setObjectName("tsPodstawa");
    auto* f = new QFormLayout(tsPodstawa);
    auto combo = [&](const char* etykieta, const char* pole, const char* slownik, int zrodlo = 0) {
        auto* c = Dodaj(f, etykieta, new TQelDBComboBox);
        c->SetDictionary(slownik);
        wiazania_.push_back({zrodlo, c, pole, {}});
        return c;
    };
    auto edit = [&](const char* etykieta, const char* pole, int zrodlo = 0) {
        auto* e = Dodaj(f, etykieta, new TQelDBEdit);
        wiazania_.push_back({zrodlo, e, pole, {}});
        return e;
    };
    // A buttoned edit is bound to two fields: the key that is stored, such as SKR_OSOBA, and the
    // description that goes with it, such as SKR_OSOBA_OPIS.
    auto wybor = [&](const char* etykieta, const char* pole, const char* opis, int zrodlo = 0) {
        auto* e = Dodaj(f, etykieta, new TQelDBButtonedEdit);
        wiazania_.push_back({zrodlo, e, pole, opis});
        return e;
    };
    cbPlatnik = combo("Płatnik", "DOK_UBEZP_TYP_INSTYTUCJI", "DokUbezp_TypPlatnika");
    cbPlatnik->SetInit("N");
    cbOddzial = combo("Oddział NFZ", "DOK_UBEZP_ODDZIAL_NFZ", "OddzialyNFZ_Min");
    cbPodstawa = combo("Podstawa", "PODSTAWA", "PodstawaSwiadczeniaDozodoru");
    deSkrData = Dodaj(f, "Data skierowania", new TQelDBDate);
    wiazania_.push_back({0, deSkrData, "SKR_DATA", {}});
    edLekarz = wybor("Lekarz kierujący", "SKR_OSOBA", "SKR_OSOBA_OPIS");
    edLekNi = edit("Nazwisko i imię", "SKR_LEK_NI");
    edLekNr = edit("Nr prawa wyk.zawodu", "SKR_LEK_NR");
    cbLekTp = combo("Typ personelu", "SKR_LEK_TP", "TypyPersonelu");
    edKontrakt = edit("Kod kontraktu", "SKR_KONTRAKT");
    // The filter is a child of the edit and goes with it, so the frame pointer in its callback is
    // not used after the frame is gone.
    edKontrakt->installEventFilter(new KontraktFilter(edKontrakt, [this] { KontraktEnter(); }));
    edFirma = wybor("Instytucja kierująca", "SKR_FIRMA", "SKR_FIRMA_OPIS");
    edJedn = edit("Kod jednostki (VII)", "SKR_JEDN");
    edJednVIII = edit("Kod komórki (VIII)", "SKR_JEDN_VIII");
    for (TQelDBEdit* e : {edJedn, edJednVIII})
        connect(e, &QLineEdit::editingFinished, this, [this] { OdswiezOpisJednostki(); });
    edZaklad = wybor("Jednostka kierująca", "SKR_ZAKLAD", "SKR_ZAKLAD_OPIS");
    cbTypWizyty = combo("Typ wizyty", "TYPWIZYTY", "TypWizytyWGabinecie");
    cbProgram = combo("Program / status", "PROGRAMMED", "ProgramyMed");
    lbNumerZgl = new QLabel(QStringLiteral("nr skierowania"));
    edNumerZgl = new TQelDBEdit;
    f->addRow(lbNumerZgl, edNumerZgl);
    wiazania_.push_back({0, edNumerZgl, "SKR_NUMERZGL", {}});
    clbKryteria = Dodaj(f, "Dodatkowe kryteria", new TQelDBCheckListBox);
    clbKryteria->SetDictionary("DodatkoweKryteriaUprawnien");
    wiazania_.push_back({0, clbKryteria, "DODATKOWE_KRYTERIUM", {}});
    btnSkierowanieP1 = new QPushButton(QStringLiteral("Skierowanie z P1"));
    f->addRow(btnSkierowanieP1);

    // On the buttoned edits the left button chooses and the right one clears. TestForm shows the
    // left one only with the right to edit, and the right one only when there is also something to
    // clear.
    edLekarz->OnLeftButtonClick = [this](TQelButtonedEdit&) { SzukajLekarza(); };
    edLekarz->OnRightButtonClick = [this](TQelButtonedEdit&) { WyczyscLekarza(); };
    edFirma->OnLeftButtonClick = [this](TQelButtonedEdit&) { SzukajFirmy(); };
    edFirma->OnRightButtonClick = [this](TQelButtonedEdit&) { WyczyscFirme(); };
    edZaklad->OnLeftButtonClick = [this](TQelButtonedEdit&) { WybierzJednostke(); };
    edZaklad->OnRightButtonClick = [this](TQelButtonedEdit&) { WyczyscJednostke(); };
    pcPodstawa->addTab(tsPodstawa, QString::fromUtf8("Podstawa przyjęcia"));
}

// Builds the entitlements page from source 1, the insurance dataset: fixed fields on top and below
// them a stack with one page per entry of StronyDokumentu. All pages are created and bound at
// once; PokazDokument merely switches between them.
void TrmkPodstawaPrzyjecia::ZbudujUprawnienia()
{
    tsUprawnienia = new QWidget;
    tsUprawnienia->setObjectName("tsUprawnienia");
    auto* v = new QVBoxLayout(tsUprawnienia);
    auto* f = new QFormLayout;
    v->addLayout(f);
    auto combo = [&](const char* etykieta, const char* pole, const char* slownik) {
        auto* c = Dodaj(f, etykieta, new TQelDBComboBox);
        c->SetDictionary(slownik);
        wiazania_.push_back({1, c, pole, {}});
        return c;
    };
    auto edit = [&](const char* etykieta, const char* pole) {
        auto* e = Dodaj(f, etykieta, new TQelDBEdit);
        wiazania_.push_back({1, e, pole, {}});
        return e;
    };
    cbPlatnikU = combo("Płatnik", "DOK_UBEZP_TYP_INSTYTUCJI", "DokUbezp_TypPlatnika");
    cbOddzialU = combo("Oddział NFZ", "DOK_UBEZP_ODDZIAL_NFZ", "OddzialyNFZ_Min");
    cbTytul = combo("Tytuł ubezpieczenia", "DOK_UBEZP_TYTUL_UBEZP", "DokUbezp_Tytul_ubezp");
    cbTypDokum = combo("Dokument", "DOK_UBEZP_TYP_DOKUM", "DokUbezp_TypDokumentu");
    cbTypDokum->OnChange = [this](TQelComboBox&) { PokazDokument(); };
    edGmina = Dodaj(f, "Gmina", new TQelDBButtonedEdit);
    // This edit and edGminaKod below it share the field DOK_UBEZP_GMINA: here the description
    // accompanies the code, there the code stands by itself. A choice from the tree therefore
    // shows in both.
    wiazania_.push_back({1, edGmina, "DOK_UBEZP_GMINA", "OPIS_DOK_UBEZP_GMINA"});
    edGmina->OnLeftButtonClick = [this](TQelButtonedEdit&) { WybierzGmine(); };
    edGmina->OnRightButtonClick = [this](TQelButtonedEdit&) { WyczyscGmine(); };
    edGminaKod = edit("Kod gminy", "DOK_UBEZP_GMINA");
    edGminaOrgan = edit("Organ gminy", "DOK_UBEZP_GMINA_ORGAN");
    edFirmaKod = edit("Kod instytucji", "DOK_UBEZP_FIRMA_KOD");
    edFirmaAkronim = edit("Akronim", "DOK_UBEZP_FIRMA_AKRONIM");
    edFirmaCwu = edit("CWU", "DOK_UBEZP_FIRMA_CWU");
    btnKodCwu = new QPushButton(QStringLiteral("Kod/akronim/CWU"));
    f->addRow(btnKodCwu);
    cbPanstwo = combo("Państwo", "DOK_UBEZP_PANSTWO", "DokUbezp_Panstwa");
    // The country is for display: WybierzUbezpieczycielaUE writes it together with the
    // institution's code and CWU, so that the three come from the same choice.
    SetControlLockable(cbPanstwo, false);
    cbPanstwo->setEnabled(false);
    dePoczatek = Dodaj(f, "Uprawnienia od", new TQelDBDate);
    wiazania_.push_back({1, dePoczatek, "DOK_UBEZP_POCZATEK", {}});
    deKoniec = Dodaj(f, "Uprawnienia do", new TQelDBDate);
    wiazania_.push_back({1, deKoniec, "DOK_UBEZP_KONIEC", {}});

    pcDokument = new QStackedWidget;
    v->addWidget(pcDokument);
    // The blank page must stay at index 0. PokazDokument falls back to it for an empty or unlisted
    // kind, and StronaDokumentu recognises it by that index.
    auto* pusta = new QWidget;
    pusta->setObjectName("tsBrakDokumentu");
    pcDokument->addWidget(pusta);
    for (const OpisStrony& s : StronyDokumentu()) {
        auto* strona = new QWidget;
        strona->setObjectName(QString("tsDokument_") + s.rodzaje);
        auto* sf = new QFormLayout(strona);
        for (const PoleStrony& p : s.pola) {
            QWidget* k = nullptr;
            if (p.slownik) {
                auto* c = new TQelDBComboBox;
                c->SetDictionary(p.slownik);
                k = c;
            } else if (PoleDaty(p.pole)) {
                k = new TQelDBDate;
            } else {
                k = new TQelDBEdit;
            }
            // The object name is the field name, and it repeats across pages: DOK_UBEZP_NUMER is
            // on many of them. To find a particular control by name, search from its page and not
            // from the frame.
            k->setObjectName(QString::fromUtf8(p.pole));
            sf->addRow(QString::fromUtf8(p.etykieta), k);
            wiazania_.push_back({1, k, p.pole, {}});
        }
        for (const char* uwaga : s.uwagi)
            sf->addRow(new QLabel(QString::fromUtf8(uwaga)));
        pcDokument->addWidget(strona);
        // One entry per letter, all pointing to the same page: "RGS" yields R, G and S, each with
        // the page tsDokument_RGS.
        for (const char* r = s.rodzaje; *r; ++r)
            stronyDokumentu_.emplace_back(std::string(1, *r), strona);
    }
    pcPodstawa->addTab(tsUprawnienia, QString::fromUtf8("Szczegółowe uprawnienia"));
}

// Builds the patient page from source 2, the patient dataset of the visit object. The fields in
// the table are shown read-only and take their object names from the fields, so a further one
// needs just a new pair.
void TrmkPodstawaPrzyjecia::ZbudujPacjenta()
{
    tsPacjent = new QWidget;
    tsPacjent->setObjectName("tsPacjent");
    auto* f = new QFormLayout(tsPacjent);
    const std::pair<const char*, const char*> pola[] = {
        {"KASACHORYCH", "Oddział NFZ"},
        {"DeklaracjaLekarzaOpis", "Deklaracja lekarza"},
        {"DeklaracjaLekarzaData", "z dnia"},
        {"DeklaracjaPielegniarkiOpis", "Deklaracja pielęgniarki"},
        {"DeklaracjaPielegniarkiData", "z dnia"},
        {"DeklaracjaPoloznejOpis", "Deklaracja położnej"},
        {"DeklaracjaPoloznejData", "z dnia"},
        {"DeklaracjaSzkolaOpis", "Medycyna szkolna"},
        {"DeklaracjaSzkolaData", "z dnia"},
        {"NIEPELNOSPRAWNOSC", "Niepełnosprawność"},
        {"NIESPRAWNOSCPOCZ", "od"},
        {"NIESPRAWNOSCKON", "do"},
        {"UBEZPIECZENIE", "Ubezpieczenie"},
        {"UBEZPWAZNOSC", "Ważność"},
        {"NRUBEZPIECZ", "Nr ubezpieczenia"},
        {"DOK_PO_NUMER", "Karta Polaka"},
        {"DOK_PO_NAZWA", "Wystawca"},
        {"DOK_PO_DATA_WYST", "Wystawiona"},
        {"OpisUbezpieczyciela", "Ubezpieczyciel"},
        {"DPSLUBDOMDZIECKA", "DPS / dom dziecka"},
        {"NAUKA", "Nauka"},
        {"CUDZTYP2", "Cudzoziemiec"},
        {"ADRPANSTWO", "Państwo"},
        {"CUDZTYP", "Dokument cudzoziemca"},
        {"CUDZDOKUMENT", "Numer dokumentu"},
    };
    for (const auto& [pole, etykieta] : pola) {
        auto* e = Dodaj(f, etykieta, new TQelDBEdit);
        e->setObjectName(pole);
        e->SetReadOnly(true);
        e->SetLockable(false);
        wiazania_.push_back({2, e, pole, {}});
    }
    auto* uchodzca = Dodaj(f, "Uchodźca", new TQelDBComboBox);
    uchodzca->setObjectName("UCHODZCA");
    uchodzca->SetDictionary("TakNie");
    wiazania_.push_back({2, uchodzca, "UCHODZCA", {}});
    auto* cwu = new QHBoxLayout;
    auto* opisCwu = new TQelDBEdit;
    opisCwu->setObjectName("Opis_cwu");
    opisCwu->SetReadOnly(true);
    opisCwu->SetLockable(false);
    wiazania_.push_back({2, opisCwu, "Opis_cwu", {}});
    btnSprawdzUprawnienia = new QPushButton(QStringLiteral("eWUŚ"));
    // The click handler catches everything derived from std::exception, as nothing may be thrown
    // through Qt's signal code. SilentAbort is caught first and ends the command without a
    // message.
    connect(btnSprawdzUprawnienia, &QPushButton::clicked, this, [this] {
        try {
            SprawdzUprawnienia();
        } catch (const SilentAbort&) {
        } catch (const std::exception& e) {
            ShowActionError(e);
        }
    });
    cwu->addWidget(opisCwu, 1);
    cwu->addWidget(btnSprawdzUprawnienia);
    f->addRow(QString::fromUtf8("Ostatnie sprawdzenie"), cwu);
    pcPodstawa->addTab(tsPacjent, QString::fromUtf8("Deklaracje, ubezpieczenie i inne dane pacjenta"));
}

// Builds the statement page. The statement's own fields belong to the insurance dataset (source
// 1), while the guardian is stored with the patient (source 2), so choosing one puts the patient
// record into edit mode. PokazDokument shows this tab for document kind O only.
void TrmkPodstawaPrzyjecia::ZbudujOswiadczenie()
{
    tsOswiadczenie = new QWidget;
    tsOswiadczenie->setObjectName("tsOswiadczenie");
    auto* f = new QFormLayout(tsOswiadczenie);
    auto combo = [&](QFormLayout* l, const char* etykieta, const char* pole, const char* slownik) {
        auto* c = Dodaj(l, etykieta, new TQelDBComboBox);
        c->setObjectName(pole);
        c->SetDictionary(slownik);
        wiazania_.push_back({1, c, pole, {}});
        return c;
    };
    combo(f, "Potwierdzenie tożsamości", "DOK_UBEZP_SP_POTW_TOZSAM", "Oswiadczenie_PotwierdzenieTozsamosci");
    combo(f, "Rodzaj oświadczenia", "DOK_UBEZP_RODZAJ_OSW", "OswiadczenieRodzaj");
    combo(f, "Sposób złożenia", "DOK_UBEZP_SP_ZLOZENIA", "Oswiadczenie_SposobZlozenia");
    // The guardian's rows sit in a panel of their own so that TestForm can hide them together;
    // they are shown while DOK_UBEZP_OSW_TYP is O.
    pnlOpiekun = new QWidget;
    auto* o = new QFormLayout(pnlOpiekun);
    o->setContentsMargins(0, 0, 0, 0);
    edUbezpieczyciel = Dodaj(o, "Opiekun", new TQelDBButtonedEdit);
    wiazania_.push_back({2, edUbezpieczyciel, "UBEZPIECZYCIEL", "OpisUbezpieczyciela"});
    edUbezpieczyciel->OnLeftButtonClick = [this](TQelButtonedEdit&) { WyborUbezpieczyciela(); };
    edUbezpieczyciel->OnRightButtonClick = [this](TQelButtonedEdit&) { WyczyscUbezpieczyciela(); };
    combo(o, "Potwierdzenie tożsamości opiekuna", "DOK_UBEZP_SP_POTW_TOZSAM_OP",
          "Oswiadczenie_PotwierdzenieTozsamosci");
    f->addRow(pnlOpiekun);
    pcPodstawa->addTab(tsOswiadczenie, QString::fromUtf8("Dane oświadczenia"));
}

void TrmkPodstawaPrzyjecia::ZbudujDol()
{
    pnlDol = new QWidget(this);
    pnlDol->setObjectName("pnlDol");
    auto* h = new QHBoxLayout(pnlDol);
    h->setContentsMargins(0, 0, 0, 0);
    LUwagi = new QLabel;
    LUwagi->setObjectName("LUwagi");
    LUwagi->setStyleSheet("color: red; font-weight: bold");
    // A QLabel has no click signal, so the frame watches the label's events and eventFilter turns
    // a mouse release into LUwagiClick.
    LUwagi->installEventFilter(this);
    LUwagiSkr = new QLabel;
    LUwagiSkr->setObjectName("LUwagiSkr");
    btnUbiegleSkierowania = new QPushButton(QString::fromUtf8("Ubiegłe skierowania"));
    pmUbiegleSkierowania = new QMenu(btnUbiegleSkierowania);
    h->addWidget(LUwagi, 1);
    h->addWidget(LUwagiSkr);
    h->addWidget(btnUbiegleSkierowania);
}

// Creates the commands and ties them to buttons and menus. The state strings name what an action
// needs: under [FORM] the states set by TestForm, under [USER] the rights set by Uprawnienia. A
// name must match its SetFormState or SetUserState call letter for letter.
void TrmkPodstawaPrzyjecia::ZbudujAkcje()
{
    auto akcja = [this](const char* tytul, const char* stany, std::function<void()> co) {
        auto* a = new TQelAction(QString::fromUtf8(tytul), actions_);
        a->SetActionStates(stany);
        a->OnExecute = [co = std::move(co)](TQelAction&) { co(); };
        return a;
    };
    actSzukajLekarza = akcja("Szukaj lekarza", "[FORM]\nSADANE\nCANEDIT", [this] { SzukajLekarza(); });
    actNowyLekarz = akcja("Nowy lekarz", "[FORM]\nSADANE\nCANEDIT\n[USER]\nOSOBYNEW", [this] { NowyLekarz(); });
    actEdycjaLekarza = akcja("Edycja danych lekarza", "[FORM]\nSADANE\nCANEDIT\nJESTLEKARZ\n[USER]\nOSOBYEDIT",
                             [this] { EdycjaLekarza(); });
    actSzukajFirmy = akcja("Szukaj firmę", "[FORM]\nSADANE\nCANEDIT", [this] { SzukajFirmy(); });
    actNowaFirma = akcja("Nowa firma", "[FORM]\nSADANE\nCANEDIT\n[USER]\nFIRMYNEW", [this] { NowaFirma(); });
    actEdycjaFirmy = akcja("Edycja danych firmy", "[FORM]\nSADANE\nCANEDIT\nJESTFIRMA\n[USER]\nFIRMYEDIT",
                           [this] { EdycjaFirmy(); });
    actKodCwu = akcja("Kod/akronim/CWU", "[FORM]\nCANEDIT", [this] { WybierzUbezpieczycielaUE(); });
    actWyborUbezpieczyciela = akcja("Wybór ubezpieczyciela", "[FORM]\nUBEZPIECZYCIELDOSTEPNY",
                                    [this] { WyborUbezpieczyciela(); });
    actNowyUbezpieczyciel = akcja("Nowy ubezpieczyciel", "[FORM]\nUBEZPIECZYCIELDOSTEPNY",
                                  [this] { NowyUbezpieczyciel(); });
    actDaneUbezpieczyciela = akcja("Dane ubezpieczyciela", "[FORM]\nJESTUBEZPIECZYCIEL",
                                   [this] { DaneUbezpieczyciela(); });
    actUsunSkierowanie = akcja("Usuń dane skierowania", "[FORM]\nSADANE\nCANEDIT", [this] { UsunSkierowanie(); });
    actZOdbytych = akcja("Z odbytych wizyt w dozodorach", "[FORM]\nSADANE\nCANEDIT",
                         [this] { UbiegleSkierowania(0, false); });
    actZOdbytychIgnoruj = akcja("Z odbytych wizyt w dozodorach - ignoruj wydanie informacji dla kierującego",
                                "[FORM]\nSADANE\nCANEDIT", [this] { UbiegleSkierowania(0, true); });
    actZRezerwacji = akcja("Z wystawionych rezerwacji", "[FORM]\nSADANE\nCANEDIT",
                           [this] { UbiegleSkierowania(1, false); });
    actZP1 = akcja("Ze skierowań pobranych z P1", "[FORM]\nSADANE\nCANEDIT",
                   [this] { UbiegleSkierowania(2, false); });
    // Repeats the list with the mode and the flag of the last use, which UbiegleSkierowania
    // stores. After Install that is mode 0 without ignoring the information for the referrer.
    actUbiegleSkierowania = akcja("Ubiegłe skierowania", "[FORM]\nSADANE\nCANEDIT", [this] {
        UbiegleSkierowania(FTrybUbSkierowania, FIgnorujInformacjeDlaKierujacego);
    });
    actSkierowanieP1 = akcja("Skierowanie z P1", "[FORM]\nSADANE\nCANEDIT",
                             [] { FunkcjaNiedostepna("skierowanie z P1"); });
    // The data pages turn read-only without the right to edit.
    actCanEdit = akcja("", "[FORM]\nCANEDIT", [] {});
    actCanEdit->SetAlterReadOnly(true);
    // The entitlement period is the check's own after an eWUŚ check.
    actOkres = akcja("", "[FORM]\nCANEDIT\n!EWUS", [] {});
    actOkres->SetAlterReadOnly(true);

    for (QAction* a : {static_cast<QAction*>(actZOdbytych), static_cast<QAction*>(actZOdbytychIgnoruj),
                       static_cast<QAction*>(actZRezerwacji), static_cast<QAction*>(actZP1)})
        pmUbiegleSkierowania->addAction(a);
    // Both insertions go before actZOdbytych, so the menu reads: remove the referral, separator,
    // finished visits, finished visits ignoring the information, bookings, P1. Install relies on
    // actZP1 being in the menu as the place before which the bookings go.
    pmUbiegleSkierowania->insertAction(actZOdbytych, actUsunSkierowanie);
    pmUbiegleSkierowania->insertSeparator(actZOdbytych);
    btnUbiegleSkierowania->setMenu(pmUbiegleSkierowania);
    actUbiegleSkierowania->LinkControl(btnUbiegleSkierowania);
    actKodCwu->LinkControl(btnKodCwu);
    connect(btnKodCwu, &QPushButton::clicked, actKodCwu, &QAction::trigger);
    actSkierowanieP1->LinkControl(btnSkierowanieP1);
    connect(btnSkierowanieP1, &QPushButton::clicked, actSkierowanieP1, &QAction::trigger);
    for (QWidget* strona : {tsPodstawa, tsUprawnienia, tsOswiadczenie})
        actCanEdit->LinkControl(strona);
    for (QWidget* data : {static_cast<QWidget*>(dePoczatek), static_cast<QWidget*>(deKoniec)})
        actOkres->LinkControl(data);
    // The doctor's and the institution's commands on their edits' menus.
    for (auto [edit, lista] :
         {std::pair<QWidget*, std::vector<QAction*>>{edLekarz, {actSzukajLekarza, actNowyLekarz, actEdycjaLekarza}},
          {edFirma, {actSzukajFirmy, actNowaFirma, actEdycjaFirmy}},
          {edUbezpieczyciel, {actWyborUbezpieczyciela, actNowyUbezpieczyciel, actDaneUbezpieczyciela}}}) {
        edit->setContextMenuPolicy(Qt::ActionsContextMenu);
        for (QAction* a : lista)
            edit->addAction(a);
    }
}

// --- install --------------------------------------------------------------

void TrmkPodstawaPrzyjecia::Install(TobjDaneWizyty* AobjDaneWizyty, TQelClientDataSet* APodstawa,
                                    TQelClientDataSet* AUbezpieczenie, bool AUserEdit, bool AVovarevared,
                                    bool AUprawnieniaDodatkowe)
{
    // With wlasneOtoczenie_ set, the environment already held is kept; otherwise each Install
    // reads the program afresh, so a changed own firm or changed eWUŚ credentials are picked up
    // here.
    if (!wlasneOtoczenie_)
        otoczenie_ = OtoczenieProgramu();
    FobjDaneWizyty = AobjDaneWizyty;
    // The patient dataset is not a parameter but comes from the visit object. Without that object
    // the patient controls have no source and SADANE stays false while there is an admission
    // basis.
    pacjenci_ = AobjDaneWizyty ? &AobjDaneWizyty->dmPacjenci().Pacjenci : nullptr;
    LUwagiSkr->clear();
    podstawa_ = APodstawa;
    // Without an admission basis the frame shrinks to the insurance part: the first and the
    // patient tab disappear, as does the bottom panel with the remarks and the earlier referrals.
    const bool bezPodstawy = APodstawa == nullptr;
    pcPodstawa->setTabVisible(pcPodstawa->indexOf(tsPodstawa), !bezPodstawy);
    pcPodstawa->setTabVisible(pcPodstawa->indexOf(tsPacjent), !bezPodstawy);
    pnlDol->setVisible(!bezPodstawy);
    ubezpieczenie_ = AUbezpieczenie;
    FVovarevared = AVovarevared;
    FUprawnieniaDodatkowe = AUprawnieniaDodatkowe;
    btnUbiegleSkierowania->setVisible(AVovarevared);
    FTrybUbSkierowania = 0;
    FIgnorujInformacjeDlaKierujacego = false;
    // Bookings are issued only by the clinic variant of Vovarevared.
    pmUbiegleSkierowania->removeAction(actZRezerwacji);
    if (AVovarevared && otoczenie_.Program == "VOVAREVARED")
        pmUbiegleSkierowania->insertAction(actZP1, actZRezerwacji);
    btnSkierowanieP1->setVisible(otoczenie_.Program == "IZBAPRZYJEC");
    FdmRuchPrzychodni =
        AobjDaneWizyty ? AobjDaneWizyty->GetQelObjectAs<TdmRuchPrzychodni>("dmRuchPrzychodni") : nullptr;
    // Rules of an earlier Install belong to records that are no longer edited here, so they are
    // dropped even when no new ones follow.
    regulyPodstawy_.clear();
    regulyUbezpieczenia_.clear();
    if (AVovarevared && FdmRuchPrzychodni) {
        // The referral list's change rules hold for the records edited here.
        if (podstawa_)
            regulyPodstawy_ = FdmRuchPrzychodni->RegulySkierowanDla(*podstawa_);
        if (ubezpieczenie_ && ubezpieczenie_ != podstawa_)
            regulyUbezpieczenia_ = FdmRuchPrzychodni->RegulySkierowanDla(*ubezpieczenie_);
    }
    Powiaz();
    // This also covers additional entitlements opened with an admission basis present: only the
    // insurance tabs remain, but the bottom panel is left visible. The current tab is chosen last,
    // once it is settled which tabs can be seen.
    if (AUprawnieniaDodatkowe || bezPodstawy) {
        pcPodstawa->setTabVisible(pcPodstawa->indexOf(tsPodstawa), false);
        pcPodstawa->setTabVisible(pcPodstawa->indexOf(tsPacjent), false);
        pcPodstawa->setCurrentWidget(tsUprawnienia);
    } else {
        pcPodstawa->setCurrentWidget(tsPodstawa);
    }
    Uprawnienia(AUserEdit);
    // Install resets the unit to 0, so a caller who wants the referrals of one unit has to set it
    // afterwards.
    SkierowaniaDlaZakladu = 0;
}

// Points the controls at the current datasets: source 0 is the admission basis, 1 the insurance,
// any other the patient. A missing dataset is passed on as null and not skipped. It may run many
// times, because the bindings are kept and the old observers are removed first.
void TrmkPodstawaPrzyjecia::Powiaz()
{
    for (const Wiazanie& w : wiazania_) {
        TQelClientDataSet* ds = w.zrodlo == 0 ? podstawa_ : w.zrodlo == 1 ? ubezpieczenie_ : pacjenci_;
        if (auto* c = qobject_cast<TQelDBComboBox*>(w.kontrolka))
            c->SetDataSource(ds, w.pole);
        else if (auto* b = qobject_cast<TQelDBButtonedEdit*>(w.kontrolka))
            b->SetDataField(ds, w.pole, w.opis);
        else if (auto* e = qobject_cast<TQelDBEdit*>(w.kontrolka))
            e->SetDataSource(ds, w.pole);
        else if (auto* d = qobject_cast<TQelDBDate*>(w.kontrolka))
            d->SetDataSource(ds, w.pole);
        else if (auto* l = qobject_cast<TQelDBCheckListBox*>(w.kontrolka))
            l->SetDataSource(ds, w.pole);
    }
    OdlaczObserwatorow();
    // A dataset is observed once even if it serves as two sources; otherwise one change would be
    // reported twice.
    for (TQelClientDataSet* ds : {podstawa_, ubezpieczenie_, pacjenci_})
        if (ds && std::none_of(obserwatorzy_.begin(), obserwatorzy_.end(), [ds](const auto& o) { return o.first == ds; }))
            obserwatorzy_.emplace_back(ds, ds->AddDataObserver([this] {
                // One recomputation after a burst of changes.
                if (!stan_)
                    QTimer::singleShot(0, this, [this] { UpdateFormState(); });
                stan_ = true;
            }));
    UpdateFormState();
}

// Clearing the list makes a second call harmless. The removal goes through the stored pointers, so
// a dataset has to be alive until the next Install or the frame's destruction.
void TrmkPodstawaPrzyjecia::OdlaczObserwatorow()
{
    for (const auto& [ds, id] : obserwatorzy_)
        ds->RemoveDataObserver(id);
    obserwatorzy_.clear();
}

// Sets the user states the actions ask for. Either of the values EDIT and NEW is named in the
// check for changing a firm or person, only NEW in the one for adding. Without a Prawo function
// those four states are false, while EDIT depends on the argument alone.
void TrmkPodstawaPrzyjecia::Uprawnienia(bool AUserEdit)
{
    actions_->SetUserState("EDIT", AUserEdit);
    auto prawo = [this](const char* prawo, const char* wartosci) {
        return otoczenie_.Prawo && otoczenie_.Prawo("KARTOTEKI", prawo, wartosci);
    };
    actions_->SetUserState("FIRMYEDIT", prawo("FIRMY", "EDIT;NEW"));
    actions_->SetUserState("FIRMYNEW", prawo("FIRMY", "NEW"));
    actions_->SetUserState("OSOBYEDIT", prawo("OSOBY", "EDIT;NEW"));
    actions_->SetUserState("OSOBYNEW", prawo("OSOBY", "NEW"));
    UpdateFormState();
}

// --- states -----------------------------------------------------------------

std::int64_t TrmkPodstawaPrzyjecia::Int(TQelClientDataSet* ds, const char* pole) const
{
    // Gives 0 for a missing row, an unknown field and a null value alike, so callers test keys
    // with "> 0". A set being edited is read even if it still counts as empty, as with a first
    // record being entered.
    if (!MaWiersz(ds) && !Editing(ds))
        return 0;
    DataSetField* f = ds->FindField(pole);
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// Editing needs both the user state EDIT and an unset Blokada. Blokada is read at the moment of
// the call, so a change to it shows on the controls only after the next UpdateFormState.
bool TrmkPodstawaPrzyjecia::CanEdit() const { return !Blokada && actions_->GetUserState("EDIT"); }

void TrmkPodstawaPrzyjecia::UpdateFormState()
{
    // The flag is cleared before the work, so a data change made during the update can queue
    // another pass instead of being lost.
    stan_ = false;
    actions_->UpdateFormState(true, false);
}

// Called by the action list on each update; it sets the form states first and then the buttons and
// panels that depend on them. It must set each state on both branches, or a value from an earlier
// dataset would remain in force.
void TrmkPodstawaPrzyjecia::TestForm(TQelActionList& l)
{
    const bool canEdit = CanEdit();
    const auto wiersz = [](TQelClientDataSet* ds) { return MaWiersz(ds) || Editing(ds); };
    if (podstawa_) {
        // With an admission basis, SADANE requires a row in all three datasets; without one, the
        // insurance row is enough. The form state EDIT tells that a record is being edited, and is
        // distinct from the user state EDIT, which is a right.
        l.SetFormState("SADANE", wiersz(podstawa_) && wiersz(ubezpieczenie_) && wiersz(pacjenci_));
        l.SetFormState("EDIT", Editing(podstawa_) || Editing(ubezpieczenie_));
        l.SetFormState("JESTLEKARZ", Int(podstawa_, "SKR_OSOBA") > 0);
        l.SetFormState("JESTFIRMA", Int(podstawa_, "SKR_FIRMA") > 0);
        l.SetFormState("JESTZAKLAD", Int(podstawa_, "SKR_ZAKLAD") > 0);
    } else {
        l.SetFormState("SADANE", wiersz(ubezpieczenie_));
        l.SetFormState("EDIT", Editing(ubezpieczenie_));
        l.SetFormState("JESTLEKARZ", false);
        l.SetFormState("JESTFIRMA", false);
        l.SetFormState("JESTZAKLAD", false);
    }
    l.SetFormState("CANEDIT", canEdit);
    l.SetFormState("JESTGMINA", !TrimmedTextIfPresent(ubezpieczenie_, "DOK_UBEZP_GMINA").empty());
    const std::string rodzaj = TrimmedTextIfPresent(ubezpieczenie_, "DOK_UBEZP_TYP_DOKUM");
    l.SetFormState("EWUS", rodzaj == "W");
    // A guardian can be chosen only when the patient's insurance is of kind B and editing is
    // allowed. The choose and new commands follow this state; the command for the guardian's data
    // also needs a key.
    const bool ubezpieczyciel = canEdit && TrimmedTextIfPresent(pacjenci_, "UBEZPIECZENIE") == "B";
    l.SetFormState("UBEZPIECZYCIELDOSTEPNY", ubezpieczyciel);
    l.SetFormState("JESTUBEZPIECZYCIEL", ubezpieczyciel && Int(pacjenci_, "UBEZPIECZYCIEL") > 0);

    edLekarz->SetLeftButtonVisible(canEdit);
    edLekarz->SetRightButtonVisible(canEdit && l.GetFormState("JESTLEKARZ"));
    edFirma->SetLeftButtonVisible(canEdit);
    edFirma->SetRightButtonVisible(canEdit && l.GetFormState("JESTFIRMA"));
    edZaklad->SetLeftButtonVisible(canEdit);
    edZaklad->SetRightButtonVisible(canEdit && l.GetFormState("JESTZAKLAD"));
    edGmina->SetLeftButtonVisible(canEdit);
    edGmina->SetRightButtonVisible(canEdit && l.GetFormState("JESTGMINA"));
    edUbezpieczyciel->SetLeftButtonVisible(ubezpieczyciel);
    edUbezpieczyciel->SetRightButtonVisible(Int(pacjenci_, "UBEZPIECZYCIEL") > 0 && ubezpieczyciel);
    // The eWUŚ check is offered only with a user name and password, a patient with a PESEL and a
    // patient record in browse state, so it is not started in the middle of unsaved changes to the
    // patient.
    btnSprawdzUprawnienia->setVisible(!FUprawnieniaDodatkowe && canEdit && !otoczenie_.Ewus.usr.empty() &&
                                      !otoczenie_.Ewus.psw.empty() && pacjenci_ &&
                                      pacjenci_->State() == TDataSetState::dsBrowse &&
                                      !TrimmedTextIfPresent(pacjenci_, "PESEL").empty());
    lbNumerZgl->setText(TrimmedTextIfPresent(podstawa_, "PODSTAWA") == "D" ? QStringLiteral("nr karty DILO")
                                                             : QStringLiteral("nr skierowania"));
    PokazDokument();
    pnlOpiekun->setVisible(TrimmedTextIfPresent(ubezpieczenie_, "DOK_UBEZP_OSW_TYP") == "O");
}

// Reads the kind from the dataset, not from the combo box. For kind G the entry made from "RGS" is
// found and that page shown; an empty kind leaves the blank page. The visibility of the statement
// tab depends on the same value.
void TrmkPodstawaPrzyjecia::PokazDokument()
{
    const std::string rodzaj = TrimmedTextIfPresent(ubezpieczenie_, "DOK_UBEZP_TYP_DOKUM");
    QWidget* strona = pcDokument->widget(0);
    for (const auto& [kod, s] : stronyDokumentu_)
        if (kod == rodzaj)
            strona = s;
    pcDokument->setCurrentWidget(strona);
    pcPodstawa->setTabVisible(pcPodstawa->indexOf(tsOswiadczenie), rodzaj == "O");
}

// Returns the object name of the shown page, for example tsDokument_CP for kinds C and P, and an
// empty text for the blank page.
std::string TrmkPodstawaPrzyjecia::StronaDokumentu() const
{
    QWidget* w = pcDokument->currentWidget();
    return w && w != pcDokument->widget(0) ? w->objectName().toStdString() : std::string();
}

// --- referral commands ----------------------------------------------------------

TQelClientDataSet& TrmkPodstawaPrzyjecia::PodstawaDoEdycji()
{
    if (!podstawa_)
        throw Error("Brak danych podstawy przyjęcia");
    if (podstawa_->State() == TDataSetState::dsBrowse)
        podstawa_->Edit();
    return *podstawa_;
}

TdmPodstawaPrzyjecia& TrmkPodstawaPrzyjecia::Dane()
{
    // The module is made on first need, as only the contract code look-up and the list of earlier
    // referrals use it.
    if (!dane_)
        dane_ = std::make_unique<TdmPodstawaPrzyjecia>(LookUpSystem());
    return *dane_;
}

// Copies the chosen person into the referral. A key of 0 or below or a failed load returns before
// the record is touched. The name, licence number and personnel type are stored beside the key, so
// after the person's data have been edited they are written again.
void TrmkPodstawaPrzyjecia::UstawOsobe(std::int64_t klucz)
{
    if (klucz <= 0)
        return;
    TQelOpenDataObject osoba;
    if (!ZaladujWybranyWiersz(LookUpSystem(), RejestrWiersza::Osoby, klucz, osoba))
        return;
    TQelClientDataSet& ds = PodstawaDoEdycji();
    // Trim removes the joining space when one of the two parts is empty.
    ds.FieldByName("Skr_lek_ni").SetAsString(Trim(osoba.TextOf("NAZWISKO") + " " + osoba.TextOf("IMIE")));
    ds.FieldByName("Skr_lek_nr").SetAsString(osoba.TextOf("SYMBOL"));
    ds.FieldByName("Skr_lek_tp").SetAsString(osoba.TextOf("TYP_PERSONELU"));
    ds.FieldByName("Skr_osoba").SetAsInteger(klucz);
    // Choosing a referring doctor makes the basis of kind S. The referral date becomes the visit
    // object's current day only if it is empty, so a date already entered is kept.
    ds.FieldByName("Podstawa").SetAsString("S");
    if (ds.FieldByName("skr_data").IsNull() && FobjDaneWizyty)
        ds.FieldByName("skr_data").SetAsDateTime(FobjDaneWizyty->Dzis());
    UpdateFormState();
}

void TrmkPodstawaPrzyjecia::SzukajLekarza()
{
    TQelClientDataSet& ds = PodstawaDoEdycji();
    Args args = {Arg(false), Arg(true), Arg(std::string())};
    // The list is narrowed by the unit if one is set, otherwise by the firm, otherwise not at all.
    // With unit 12 and firm 5 the arguments are false, true, an empty text, 'Z' and 12; the firm
    // is then not passed.
    if (Int(&ds, "SKR_ZAKLAD") > 0) {
        args.push_back(Arg('Z'));
        args.push_back(Arg(static_cast<int>(Int(&ds, "SKR_ZAKLAD"))));
    } else if (Int(&ds, "SKR_FIRMA") > 0) {
        args.push_back(Arg('F'));
        args.push_back(Arg(static_cast<int>(Int(&ds, "SKR_FIRMA"))));
    }
    TQelOpenDataObject wybor;
    FormOptions options;
    options.modal = true;
    options.args = args;
    options.paramObject = &wybor;
    // The look-up leaves the chosen row in wybor. If it is cancelled, UstawOsobe is not called and
    // the doctor stays as before.
    if (ExecuteForm(skOsoby, options))
        UstawOsobe(wybor.IntOf("KLUCZ"));
}

void TrmkPodstawaPrzyjecia::NowyLekarz()
{
    // Called before the form opens, so that a missing admission basis is reported at once and not
    // after the user has entered a new person.
    PodstawaDoEdycji();
    FormOptions options;
    options.modal = true;
    options.args = {Arg(0), Arg('L')};
    if (ExecuteForm(frmOsoby, options))
        UstawOsobe(TfrmOsobyTemplate::KluczWyniku());
}

void TrmkPodstawaPrzyjecia::EdycjaLekarza()
{
    TQelClientDataSet& ds = PodstawaDoEdycji();
    FormOptions options;
    options.modal = true;
    options.args = {Arg(static_cast<int>(Int(&ds, "SKR_OSOBA")))};
    if (ExecuteForm(frmOsoby, options))
        UstawOsobe(TfrmOsobyTemplate::KluczWyniku());
}

void TrmkPodstawaPrzyjecia::WyczyscLekarza()
{
    TQelClientDataSet& ds = PodstawaDoEdycji();
    for (const char* pole : {"Skr_lek_ni", "Skr_lek_nr", "Skr_lek_tp", "Skr_osoba"})
        ds.FieldByName(pole).Clear();
    UpdateFormState();
}

// Copies the chosen firm into the referral: its provider code goes into the contract field and its
// key into Skr_firma. As in UstawOsobe, nothing is written for a key of 0 or below or when the row
// cannot be loaded.
void TrmkPodstawaPrzyjecia::UstawFirme(std::int64_t klucz)
{
    if (klucz <= 0)
        return;
    TQelOpenDataObject firma;
    if (!ZaladujWybranyWiersz(LookUpSystem(), RejestrWiersza::Firmy, klucz, firma))
        return;
    TQelClientDataSet& ds = PodstawaDoEdycji();
    ds.FieldByName("Skr_kontrakt").SetAsString(firma.TextOf("KOD_SWIADCZ"));
    ds.FieldByName("Skr_firma").SetAsInteger(klucz);
    // A unit of another firm is no unit of ours.
    if (klucz != otoczenie_.WlasnaFirma)
        ds.FieldByName("Skr_zaklad").Clear();
    UpdateFormState();
}

void TrmkPodstawaPrzyjecia::SzukajFirmy()
{
    PodstawaDoEdycji();
    TQelOpenDataObject wybor;
    FormOptions options;
    options.modal = true;
    options.paramObject = &wybor;
    if (ExecuteForm(skFirmy, options))
        UstawFirme(wybor.IntOf("KLUCZ"));
}

void TrmkPodstawaPrzyjecia::NowaFirma()
{
    PodstawaDoEdycji();
    FormOptions options;
    options.modal = true;
    options.args = {Arg(0)};
    if (ExecuteForm(frmFirmy, options))
        UstawFirme(TfrmFirmyTemplate::KluczWyniku());
}

void TrmkPodstawaPrzyjecia::EdycjaFirmy()
{
    TQelClientDataSet& ds = PodstawaDoEdycji();
    FormOptions options;
    options.modal = true;
    options.args = {Arg(static_cast<int>(Int(&ds, "SKR_FIRMA")))};
    if (ExecuteForm(frmFirmy, options))
        UstawFirme(TfrmFirmyTemplate::KluczWyniku());
}

void TrmkPodstawaPrzyjecia::WyczyscFirme()
{
    TQelClientDataSet& ds = PodstawaDoEdycji();
    ds.FieldByName("Skr_kontrakt").Clear();
    ds.FieldByName("Skr_firma").Clear();
    OdswiezOpisJednostki();
    UpdateFormState();
}

void TrmkPodstawaPrzyjecia::KontraktEnter()
{
    if (!podstawa_ || !CanEdit() || !actSzukajFirmy->QelActionActive())
        return;
    // Enter is caught by the filter before the edit handles it, so the typed text has to be
    // written to the field first; otherwise the look-up would use the previous contract code.
    edKontrakt->UpdateRecord();
    TQelClientDataSet& ds = PodstawaDoEdycji();
    // The firm is found by the provider code taken out of the contract code. If none matches, the
    // error goes to KontraktFilter, which shows it, and Skr_firma is not changed.
    const std::string kod = KodSwiadczeniodawcyZKontraktu(TrimmedTextIfPresent(&ds, "SKR_KONTRAKT"));
    const std::int64_t firma = Dane().FirmaWgKodu(kod);
    if (firma <= 0)
        throw Error("Brak firmy o kodzie świadczeniodawcy : " + kod);
    ds.FieldByName("Skr_firma").SetAsInteger(firma);
    ds.FieldByName("podstawa").SetAsString("S");
    UpdateFormState();
}

void TrmkPodstawaPrzyjecia::OdswiezOpisJednostki()
{
    // The unit's description is a calculated field that follows the code
    // fields as they are written; the record is never posted from here.
    UpdateFormState();
}

// Chooses the referring unit from one of two lists. With own firm 3, a referral from firm 8 opens
// the units of firm 8, while firm 3 or no firm opens our own units. Only an own unit has a key in
// Skr_zaklad; a foreign one is kept as its two codes.
void TrmkPodstawaPrzyjecia::WybierzJednostke()
{
    TQelClientDataSet& ds = PodstawaDoEdycji();
    const std::int64_t firma = Int(&ds, "SKR_FIRMA");
    if (firma > 0 && firma != otoczenie_.WlasnaFirma) {
        TQelOpenDataObject opis;
        ZaladujWybranyWiersz(LookUpSystem(), RejestrWiersza::Firmy, firma, opis);
        FormOptions options;
        options.modal = true;
        options.args = {Arg(static_cast<int>(firma)), Arg(opis.TextOf("NAZWA")), Arg(false)};
        // The codes are handed over through a shared object, so it is emptied first to keep an
        // earlier choice from being taken for this one.
        ChosenFirmUnitCodes() = {};
        if (ExecuteForm(skJednFirm, options)) {
            ds.FieldByName("Skr_jedn").SetAsString(ChosenFirmUnitCodes().KodVII);
            ds.FieldByName("Skr_jedn_VIII").SetAsString(ChosenFirmUnitCodes().KodVIII);
            ds.FieldByName("Skr_zaklad").Clear();
        }
        UpdateFormState();
        return;
    }
    TQelOpenDataObject wybor;
    FormOptions options;
    options.modal = true;
    options.paramObject = &wybor;
    if (!ExecuteForm(skZaklady, options) || wybor.IntOf("KLUCZ") <= 0)
        return;
    ds.FieldByName("Skr_jedn").SetAsString(wybor.TextOf("NRJEDNOSTKI"));
    ds.FieldByName("Skr_jedn_VIII").SetAsString(wybor.TextOf("SYMBOL"));
    ds.FieldByName("Skr_zaklad").SetAsInteger(wybor.IntOf("KLUCZ"));
    // An own unit implies the own firm, which is filled in when none was set. UstawFirme clears
    // Skr_zaklad only for other firms, so the unit key written just above survives this call.
    if (firma == 0 && otoczenie_.WlasnaFirma > 0)
        UstawFirme(otoczenie_.WlasnaFirma);
    UpdateFormState();
}

void TrmkPodstawaPrzyjecia::WyczyscJednostke()
{
    TQelClientDataSet& ds = PodstawaDoEdycji();
    for (const char* pole : {"Skr_jedn", "Skr_jedn_VIII", "Skr_zaklad"})
        ds.FieldByName(pole).Clear();
    UpdateFormState();
}

void TrmkPodstawaPrzyjecia::WybierzGmine()
{
    if (!ubezpieczenie_)
        return;
    std::string kod;
    // The code is written only when the tree was closed with a choice; the insurance record enters
    // edit mode no earlier than that, so a cancelled look-up leaves it alone.
    if (ExecuteTreeSeekArgs(FtrSeekKodTeryt, kod, {}, true)) {
        if (ubezpieczenie_->State() == TDataSetState::dsBrowse)
            ubezpieczenie_->Edit();
        ubezpieczenie_->FieldByName("dok_ubezp_gmina").SetAsString(kod);
    }
    UpdateFormState();
}

void TrmkPodstawaPrzyjecia::WyczyscGmine()
{
    if (!ubezpieczenie_)
        return;
    if (ubezpieczenie_->State() == TDataSetState::dsBrowse)
        ubezpieczenie_->Edit();
    ubezpieczenie_->FieldByName("dok_ubezp_gmina").Clear();
    UpdateFormState();
}

// Fills in the foreign insurer from its register. The present country, acronym and code are passed
// to the look-up as arguments, and nothing is changed if it is cancelled.
void TrmkPodstawaPrzyjecia::WybierzUbezpieczycielaUE()
{
    if (!ubezpieczenie_)
        return;
    FormOptions options;
    options.modal = true;
    options.args = {Arg(TrimmedTextIfPresent(ubezpieczenie_, "DOK_UBEZP_PANSTWO")), Arg(TrimmedTextIfPresent(ubezpieczenie_, "DOK_UBEZP_FIRMA_AKRONIM")),
                    Arg(TrimmedTextIfPresent(ubezpieczenie_, "DOK_UBEZP_FIRMA_KOD"))};
    if (!ExecuteForm(skUbezp_UE, options))
        return;
    const EuInsurerChoice& w = ChosenEuInsurer();
    if (ubezpieczenie_->State() == TDataSetState::dsBrowse)
        ubezpieczenie_->Edit();
    // Code, CWU and country are replaced by the choice, but an acronym already present is kept;
    // the institution's name goes into that field only when it was blank.
    const bool bezAkronimu = TrimmedTextIfPresent(ubezpieczenie_, "DOK_UBEZP_FIRMA_AKRONIM").empty();
    ubezpieczenie_->FieldByName("DOK_UBEZP_FIRMA_KOD").SetAsString(w.KodInst);
    ubezpieczenie_->FieldByName("DOK_UBEZP_FIRMA_CWU").SetAsString(w.Id);
    ubezpieczenie_->FieldByName("DOK_UBEZP_PANSTWO").SetAsString(w.Kraj);
    if (bezAkronimu)
        ubezpieczenie_->FieldByName("DOK_UBEZP_FIRMA_AKRONIM").SetAsString(w.Nazwa);
    UpdateFormState();
}

void TrmkPodstawaPrzyjecia::SprawdzUprawnienia()
{
    if (!FobjDaneWizyty)
        return;
    if (!AskYesNo("Czy sprawdzić uprawnienia pacjenta ?"))
        return;
    // The check runs on the visit's own patient module with the credentials read at Install. The
    // states are refreshed afterwards, since the result may alter what is shown and what can be
    // edited.
    FobjDaneWizyty->dmPacjenci().WeryfikacjaEWUS(otoczenie_.Ewus.usr, otoczenie_.Ewus.psw, otoczenie_.Ewus.idntLek,
                                                 true);
    UpdateFormState();
}

void TrmkPodstawaPrzyjecia::WyborUbezpieczyciela()
{
    if (!pacjenci_)
        return;
    TQelOpenDataObject wybor;
    FormOptions options;
    options.modal = true;
    options.paramObject = &wybor;
    if (!ExecuteForm(skPacjenci, options))
        return;
    const std::int64_t klucz = wybor.IntOf("KLUCZ");
    if (klucz <= 0)
        return;
    // A patient cannot be their own guardian. The test comes before Edit, so the patient record is
    // untouched when the error is thrown.
    if (klucz == Int(pacjenci_, "KLUCZ"))
        throw Error("To jest ten sam pacjent");
    if (pacjenci_->State() == TDataSetState::dsBrowse)
        pacjenci_->Edit();
    pacjenci_->FieldByName("UBEZPIECZYCIEL").SetAsInteger(klucz);
    UpdateFormState();
}

void TrmkPodstawaPrzyjecia::NowyUbezpieczyciel()
{
    if (!pacjenci_ || !FobjDaneWizyty)
        return;
    if (!otoczenie_.FormularzPacjenta)
        FunkcjaNiedostepna("formularz pacjenta");
    // A separate module with key 0 stands for a new patient, so the visit's own patient module
    // keeps its current record while the guardian is entered. Only the new key is carried over,
    // and only if the form was accepted and gave a key above 0.
    TdmPacjenci modul(LookUpSystem());
    modul.Pacjenci.GetQelDataSetCustomState().WriteAsBoolean("STAN", "MEDYCZNE", true);
    modul.SynchronizacjaTelefonow = true;
    modul.SetKluczPacjenta(0);
    if (!otoczenie_.FormularzPacjenta(modul, true))
        return;
    const std::int64_t klucz = modul.KluczPacjenta();
    if (klucz <= 0)
        return;
    if (pacjenci_->State() == TDataSetState::dsBrowse)
        pacjenci_->Edit();
    pacjenci_->FieldByName("UBEZPIECZYCIEL").SetAsInteger(klucz);
    UpdateFormState();
}

void TrmkPodstawaPrzyjecia::DaneUbezpieczyciela()
{
    if (!pacjenci_)
        return;
    if (!otoczenie_.FormularzPacjenta)
        FunkcjaNiedostepna("formularz pacjenta");
    TdmPacjenci modul(LookUpSystem());
    modul.Pacjenci.GetQelDataSetCustomState().WriteAsBoolean("STAN", "MEDYCZNE", true);
    modul.SynchronizacjaTelefonow = true;
    // The guardian's record is opened by key in a module of its own. The form's result is not
    // needed: the patient keeps the same guardian key, and only the states are refreshed.
    modul.SetKluczPacjenta(Int(pacjenci_, "UBEZPIECZYCIEL"));
    otoczenie_.FormularzPacjenta(modul, false);
    UpdateFormState();
}

void TrmkPodstawaPrzyjecia::WyczyscUbezpieczyciela()
{
    if (!pacjenci_)
        return;
    if (pacjenci_->State() == TDataSetState::dsBrowse)
        pacjenci_->Edit();
    pacjenci_->FieldByName("UBEZPIECZYCIEL").Clear();
    UpdateFormState();
}

// After a confirmation the clearing is left to UsunDaneSkierowania, which gets both records and
// the visit object. The insurance dataset goes in as a pointer because it may be absent.
void TrmkPodstawaPrzyjecia::UsunSkierowanie()
{
    if (!podstawa_ || !FobjDaneWizyty)
        return;
    if (!AskYesNo("Czy usunąć dane skierowania ?"))
        return;
    UsunDaneSkierowania(*podstawa_, ubezpieczenie_, *FobjDaneWizyty);
    UpdateFormState();
}

// Offers earlier referrals and takes over the chosen one. Mode 0 lists finished visits, 1 issued
// bookings and 2 referrals fetched from P1. Mode and flag are stored first, so the button's action
// repeats them even if this call finds nothing.
void TrmkPodstawaPrzyjecia::UbiegleSkierowania(int tryb, bool ignorujInformacje)
{
    FTrybUbSkierowania = tryb;
    FIgnorujInformacjeDlaKierujacego = ignorujInformacje;
    if (!podstawa_ || !FobjDaneWizyty)
        return;
    if (!FdmRuchPrzychodni)
        throw Error("Brak modułu wizyt przychodni");
    const int dni = Dane().DniWstecz(SkierowaniaDlaZakladu);
    // A TDateTime counts in days, so the subtraction goes back whole days: with dni equal to 30
    // the list starts thirty days before the visit object's current day.
    const TDateTime od = FobjDaneWizyty->Dzis() - dni;
    if (!FobjDaneWizyty->UtworzSkierowania(FobjDaneWizyty->Pacjent(), od, SkierowaniaDlaZakladu, false, tryb,
                                           ignorujInformacje))
        throw Error("Brak wcześniejszych skierowań");
    TQelClientDataSet& lista = FdmRuchPrzychodni->Skierowania;
    ZbiorDlaWyboru zbior(lista);
    TQelOpenDataObject wybor;
    wybor.SetQelObject("Skierowania", &zbior);
    FormOptions options;
    options.modal = true;
    options.paramObject = &wybor;
    const bool wybrany = ExecuteForm(skSkierowania, options);
    // zbior is a local object that wybor knows only by pointer, so it is taken out as soon as the
    // form has closed.
    wybor.SetQelObject("Skierowania", nullptr);
    if (!wybrany || !MaWiersz(&lista))
        return;
    // The choice is the row on which the list's cursor was left, not a key in wybor. For that
    // reason the list must have a row here and must not be moved or reopened between the form and
    // this call.
    PrzejmijSkierowanie(lista, *podstawa_, ubezpieczenie_, *FobjDaneWizyty);
    UpdateFormState();
}

// --- warnings line ------------------------------------------------------------

void TrmkPodstawaPrzyjecia::Timer1Timer()
{
    if (!FobjDaneWizyty)
        return;
    // Flipped on each tick and passed on as Widac, which lets the line alternate between two
    // appearances.
    FUwagiWidac = !FUwagiWidac;
    StanLiniiUwag s;
    s.StanWizyty = FobjDaneWizyty->State();
    // isHidden reports only that the panel itself was hidden, as Install does without an admission
    // basis. isVisible would also be false while the whole frame or its window is not on screen.
    s.PanelWidoczny = !pnlDol->isHidden();
    s.Widac = FUwagiWidac;
    s.Pacjent = Int(pacjenci_, "KLUCZ");
    // Passed as a function, so the remarks are gathered only if WyliczLinieUwag asks for them and
    // not necessarily on each tick.
    s.KompletUwag = [this] {
        std::string t;
        FobjDaneWizyty->dmPacjenci().KompletUwagPacjenta(t);
        return t;
    };
    s.Podstawa = podstawa_;
    s.Wizyta = FdmRuchPrzychodni ? &FdmRuchPrzychodni->RuchPrzychodni : nullptr;
    s.Pobyt = &FobjDaneWizyty->dmPobyty().Pobyty;
    const LiniaUwag l = WyliczLinieUwag(s);
    // Each text is optional: a missing value leaves the label as it was, while an empty text
    // clears it.
    if (l.Uwagi)
        LUwagi->setText(QString::fromStdString(*l.Uwagi));
    if (l.UwagiSkr)
        LUwagiSkr->setText(QString::fromStdString(*l.UwagiSkr));
}

void TrmkPodstawaPrzyjecia::LUwagiClick()
{
    // The full remarks open on a click only while the visit object is in this one state; in others
    // the click has no effect.
    if (!FobjDaneWizyty || FobjDaneWizyty->State() != "REJESTRACJAPRZYCHODNI")
        return;
    std::string t;
    FobjDaneWizyty->dmPacjenci().KompletUwagPacjenta(t);
    if (!t.empty())
        InfoMessage(t);
}

// Serves the label registered in ZbudujDol. The release is consumed after the click, and errors
// are shown here because they must not pass through Qt's event dispatch. Other events go to the
// base class.
bool TrmkPodstawaPrzyjecia::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == LUwagi && event->type() == QEvent::MouseButtonRelease) {
        try {
            LUwagiClick();
        } catch (const std::exception& e) {
            ShowActionError(e);
        }
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace qel
