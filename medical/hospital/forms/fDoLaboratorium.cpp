/*
 * Edits one laboratory order: the tests are ticked in a list, while the urgency, payer,
 * institution and material details sit in bound fields beside it. The constructor builds the
 * controls and actions without data, and Install then binds them to the order's data set, creates
 * the laboratory module and fills the list. The choice of tests travels as text in the field DANE:
 * WczytajWybor turns it into FZleceniaDane and ticks, Zaznacz changes FZleceniaDane tick by tick,
 * and saving writes it back. The flag wypelnianie_ separates ticks set by code from those made by
 * the user. Which buttons and edits are open is worked out again in ActionListQelTestForm from the
 * order, the visit and the lock argument.
 */
#include "fDoLaboratorium.h"

#include "GrupaZakladuFormatki.h"
#include "QelActions.h"
#include "QelControls.h"
#include "QelDates.h"
#include "QelDialogs.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelProgram.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "StanyZlecenia.h"
#include "StanyZleceniaPrzyjecia.h"
#include "dLaboratorium.h"
#include "dRuchPrzychodni.h"
#include "dSystem.h"
#include "dZaklady.h"
#include "dZlecenia.h"
#include "oVovarevared.h"
#include "sFirmy.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace qel {

namespace {

// Background of the search field while its text matches no test.
const QColor kKolorOstrzezenia(Qt::red);

// Lines are trimmed and blank ones dropped, so positions in the result count the filled lines
// alone: "A", an empty line and " B " give {"A", "B"}, with B at index 1.
std::vector<std::string> Linie(const std::string& tekst)
{
    std::vector<std::string> out;
    for (const std::string& l : SplitString(tekst, "\n"))
        if (!Trim(l).empty())
            out.push_back(Trim(l));
    return out;
}

} // namespace

// Nothing is bound to data here; that waits for Install. The handlers look FdmZlecenia up when
// they run, so they can be set this early.
TfrmDoLaboratorium::TfrmDoLaboratorium(QWidget* parent) : TfrmZleceniaTemplate(parent)
{
    setObjectName("frmDoLaboratorium");
    setWindowTitle(QString::fromUtf8(kTytul));
    auto& p = ActionList()->Params();
    // Starting values for the rights check. SetUserRights later replaces ZAKLADKA and TYPDOTYCZY
    // according to the session; PRAWO and RODZAJ keep these values.
    p.WriteAsString("USERRIGHTS", "ZAKLADKA", "DOZODORY");
    p.WriteAsString("USERRIGHTS", "PRAWO", "WIZYTY");
    p.WriteAsString("USERRIGHTS", "RODZAJ", "F");
    p.WriteAsString("USERRIGHTS", "TYPDOTYCZY", "P");
    UkryjNaKiedy();

    // Adds a labelled row to the description panel and returns its combo, still without a data
    // source. Rows appear in the order of the calls.
    auto combo = [this](const char* nazwa, const char* etykieta) {
        auto* c = new TQelDBComboBox(PanelOpisu);
        c->setObjectName(nazwa);
        UkladOpisu->addRow(QString::fromUtf8(etykieta), c);
        return c;
    };
    cbPilnosc = combo("cbPilnosc", "Pilność / rodzaj");
    cbPilnosc->SetLocalDictionary(DomyslnySlownikZlecen("PilnoscZlecenia"));
    cbRodzaj = combo("cbRodzaj", "");
    cbRodzaj->SetLocalDictionary({"J=Jednorazowe", "S=Stałe"});
    edNaKiedy = new TQelDBDate(PanelOpisu);
    edNaKiedy->setObjectName("edNaKiedyLab");
    lbNaKiedy = new QLabel(QStringLiteral("na kiedy"), PanelOpisu);
    UkladOpisu->addRow(lbNaKiedy, edNaKiedy);
    cbPlatnik = combo("cbPlatnik", "Płatnik");
    cbPlatnik->SetDictionary("DokUbezp_TypPlatnika");
    edInstytucja = new TQelDBButtonedEdit(PanelOpisu);
    edInstytucja->setObjectName("edInstytucja");
    UkladOpisu->addRow(QStringLiteral("Instytucja"), edInstytucja);
    edInstytucja->OnLeftButtonClick = [this](TQelButtonedEdit&) { RunHandler([this] { WybierzInstytucje(); }); };
    // Empties the institution's key and its description together. The payer type that
    // WybierzInstytucje sets along with a firm is not touched by this handler.
    edInstytucja->OnRightButtonClick = [this](TQelButtonedEdit&) {
        RunHandler([this] {
            if (Biezacy(FdmZlecenia->Zlecenia))
                edInstytucja->WriteData(Variant(), {});
        });
    };
    // The material rows share a panel of their own so that Install can show or hide them with one
    // call.
    pnMaterial = new QWidget(PanelOpisu);
    pnMaterial->setObjectName("pnMaterial");
    auto* lm = new QFormLayout(pnMaterial);
    lm->setContentsMargins(0, 0, 0, 0);
    edPobrano = new TQelDBEdit(pnMaterial);
    edPobrano->setObjectName("edPobrano");
    edPobrano->setReadOnly(true);
    lm->addRow(QStringLiteral("Materiał pobrany"), edPobrano);
    edPobral = new TQelDBButtonedEdit(pnMaterial);
    edPobral->setObjectName("edPobral");
    lm->addRow(QStringLiteral("przez"), edPobral);
    edPobral->OnLeftButtonClick = [this](TQelButtonedEdit&) { RunHandler([this] { WybierzPobierajacego(); }); };
    edPobral->OnRightButtonClick = [this](TQelButtonedEdit&) {
        RunHandler([this] {
            TQelClientDataSet& z = FdmZlecenia->Zlecenia;
            if (!Biezacy(z))
                return;
            if (!Editing(z))
                z.Edit();
            // The person and the time of collection are cleared as a pair, just as
            // WybierzPobierajacego fills them as a pair.
            z.FieldByName("MAT_LAB_POBRAL").Clear();
            z.FieldByName("MAT_LAB_POBRANO").Clear();
        });
    };
    edNrZlecenia = new TQelDBEdit(pnMaterial);
    edNrZlecenia->setObjectName("edNrZlecenia");
    edNrZlecenia->setReadOnly(true);
    lm->addRow(QStringLiteral("Nr zlecenia"), edNrZlecenia);
    edKodKreskowy = new TQelDBEdit(pnMaterial);
    edKodKreskowy->setObjectName("edKodKreskowy");
    lm->addRow(QStringLiteral("Kod kreskowy"), edKodKreskowy);
    UkladOpisu->addRow(pnMaterial);
    cbEksport = combo("cbEksport", "Import wyników");

    auto* stronaBadan = new QWidget(Strony);
    stronaBadan->setObjectName("tsBadania");
    auto* lb = new QVBoxLayout(stronaBadan);
    Szukanie = new QLineEdit(stronaBadan);
    Szukanie->setObjectName("Szukanie");
    lb->addWidget(Szukanie);
    WykazBadan = new QListWidget(stronaBadan);
    WykazBadan->setObjectName("WykazBadan");
    lb->addWidget(WykazBadan, 1);
    lb->addWidget(new QLabel(QStringLiteral("Wybrano"), stronaBadan));
    Wybrane = new QPlainTextEdit(stronaBadan);
    Wybrane->setObjectName("Wybrane");
    Wybrane->setReadOnly(true);
    Wybrane->setMaximumHeight(90);
    lb->addWidget(Wybrane);
    Strony->insertTab(0, stronaBadan, QStringLiteral("&Wykaz badań"));
    // Qt sends itemChanged for changes made by code as well as by the user. Without the
    // wypelnianie_ test, filling the list or restoring ticks would be taken for user edits and
    // call Zaznacz again.
    connect(WykazBadan, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (!wypelnianie_)
            RunHandler([&] { Zaznacz(WykazBadan->row(item), item->checkState() == Qt::Checked); });
    });
    connect(Szukanie, &QLineEdit::textChanged, this, [this](const QString& t) {
        // The names are collected afresh from the list at each change of the text, so the row
        // found is also the row in the widget.
        std::vector<std::string> nazwy;
        for (int i = 0; i < WykazBadan->count(); ++i)
            nazwy.push_back(WykazBadan->item(i)->text().toStdString());
        const int wiersz = SzukajBadania(nazwy, t.toStdString());
        if (wiersz >= 0)
            WykazBadan->setCurrentRow(wiersz);
        QPalette paleta = Szukanie->palette();
        // Blank text counts as no search rather than a failed one, so clearing the field brings
        // back the application's normal background.
        const bool brak = wiersz < 0 && !Trim(t.toStdString()).empty();
        paleta.setColor(QPalette::Base, brak ? kKolorOstrzezenia : QApplication::palette().color(QPalette::Base));
        Szukanie->setPalette(paleta);
    });
    connect(Szukanie, &QLineEdit::returnPressed, WykazBadan, [this] { WykazBadan->setFocus(); });

    actUsun->SetActionStates(akcje_zlecenia_lab::kUsun);
    actCanEdit->SetActionStates("[FORM]\nCANEDIT");
    // Printing only in the office's variant.
    actDrukuj->SetActionStates(std::string(akcje_zlecenia::kDrukuj) + "\nPOKAZDRUKUJ");
    actDrukuj->SetAlterVisible(true);
    // Ticks made in the list live in FZleceniaDane until this point; this step carries them into
    // DANE before the order is stored. Without it, changes made through Zaznacz would be missing
    // from the saved record.
    actZapisz->BeforeTransaction = [this](TQelDBAction&) {
        TQelClientDataSet& z = FdmZlecenia->Zlecenia;
        if (!Editing(z))
            z.Edit();
        z.FieldByName("DANE").SetAsString(FZleceniaDane.Tekst());
    };
    // The question is asked only when the program reports UserPotwAnuluj; with no current program
    // the cancel goes straight on. Answering no throws SilentAbort, which stops the action before
    // it executes.
    actAnuluj->BeforeExecute = [](TQelAction&) {
        TQelProgram* program = TQelProgram::Current();
        if (program && program->UserPotwAnuluj() && !AskYesNo("Czy anulować zmiany danych ?"))
            throw SilentAbort();
    };
    // Cancelling restores the record but not the ticks, so they are read again from DANE. This is
    // skipped when the form closes after the cancel.
    actAnuluj->AfterExecute = [this](TQelAction&) {
        if (!FZamknieciePoAnulowaniu)
            WczytajWybor();
    };

    actDomyslne = new TQelAction(QStringLiteral("Domyślne"), ActionList());
    actDomyslne->setObjectName("actDomyslne");
    actDomyslne->SetActionStates(akcje_zlecenia_lab::kDomyslne);
    actDomyslne->OnExecute = [this](TQelAction&) { Domyslne(); };
    actWyczysc = new TQelAction(QStringLiteral("Wyczyść"), ActionList());
    actWyczysc->setObjectName("actWyczysc");
    actWyczysc->SetActionStates(akcje_zlecenia_lab::kDomyslne);
    actWyczysc->OnExecute = [this](TQelAction&) {
        TQelClientDataSet& z = FdmZlecenia->Zlecenia;
        if (!Editing(z))
            z.Edit();
        // Clearing the field and reading it back empties FZleceniaDane and the ticks in one go.
        // The record stays in edit, so the change still has to be saved.
        z.FieldByName("DANE").Clear();
        WczytajWybor();
    };
    // Makes an action that closes the order by writing STAN "W" in a transaction, after a
    // question. Both actions built with it write the same state; they differ in the wording, the
    // conditions and whether the time of execution is recorded.
    auto stan = [this](const char* nazwa, const char* tekst, const char* stany, const char* pytanie,
                       bool zCzasem) {
        auto* a = new TQelDBAction(QString::fromUtf8(tekst), ActionList());
        a->setObjectName(nazwa);
        a->SetActionStates(stany);
        const std::string q = pytanie;
        // Asked before the transaction, so a refusal leaves the record untouched.
        a->BeforeTransaction = [q](TQelDBAction&) {
            if (!AskYesNo(q))
                throw SilentAbort();
        };
        a->InsideTransaction = [this, zCzasem](TQelDBAction&) {
            TQelClientDataSet& z = FdmZlecenia->Zlecenia;
            z.Edit();
            z.FieldByName("STAN").SetAsString("W");
            // The session's clock is preferred, with the computer's own time used when there is no
            // visit session. For closing a permanent order zCzasem is false and WYK_DATA keeps its
            // value.
            if (zCzasem)
                z.FieldByName("WYK_DATA").SetAsDateTime(FobjDaneWizyty ? FobjDaneWizyty->Teraz() : Now());
            FdmZlecenia->ZleceniaZapisz();
        };
        a->AfterCommit = [this](TQelDBAction&) { UpdateFormState(); };
        // A failed save can leave the record in edit with STAN already "W"; cancelling the edit
        // keeps the form from showing a state that was not stored.
        a->AfterRollback = [this](TQelDBAction&) {
            if (Editing(FdmZlecenia->Zlecenia))
                FdmZlecenia->ZleceniaAnuluj();
        };
        return a;
    };
    actWykonane = stan("actWykonane", "Zaznacz jako wykonane", akcje_zlecenia_lab::kWykonane,
                       "Czy zaznaczyć zlecenie jako wykonane ?\n\r\n\rZlecenia nie będzie mozna już poprawić\n\ri nie "
                       "zostanie pobrane w laboratorium\n\rBędzie je mozna tylko wydrukować",
                       true);
    actZamknij = stan("actZamknij", "Zamknij", akcje_zlecenia_lab::kZamknij, "Czy zamknąć zlecenie stałe ?", false);
    actZamknij->setToolTip(QStringLiteral("Zamknij zlecenie stałe"));
    // The four buttons take positions 4 to 7 in the order of these calls, so inserting one shifts
    // those after it.
    int pozycja = 4;
    DodajPrzycisk(actDomyslne, "btDomyslne", pozycja++);
    DodajPrzycisk(actWyczysc, "btWyczysc", pozycja++);
    DodajPrzycisk(actWykonane, "btWykonane", pozycja++);
    DodajPrzycisk(actZamknij, "btZamknij", pozycja++);
}

// Qt deletes child widgets later, in the base QWidget destructor, so the controls still exist
// here. They are detached from the order's data set first, so that none keeps a binding to data
// that is going away.
TfrmDoLaboratorium::~TfrmDoLaboratorium()
{
    ZwolnijPrzyNiszczeniu(skFirmy_);
    for (TQelDBComboBox* c : {cbPilnosc, cbRodzaj, cbPlatnik, cbEksport})
        c->SetDataSource(nullptr, "");
    edNaKiedy->SetDataSource(nullptr, "");
    edInstytucja->SetDataField(nullptr, "", "");
    edPobral->SetDataField(nullptr, "", "");
    for (TQelDBEdit* e : {edPobrano, edNrZlecenia, edKodKreskowy})
        e->SetDataSource(nullptr, "");
}

// The caller's Prawo and Rodzaj are overridden with fixed values, while Zakladka and TypDotyczy
// come from PrawaFormyZleceniaLab, given the session's state, unit group and installation type and
// argument 2. Without a visit session those texts are empty.
void TfrmDoLaboratorium::SetUserRights(const UserRightsRequest& request)
{
    UserRightsRequest r = request;
    r.Zakladka = "DOZODORY";
    r.Prawo = "WIZYTY";
    r.Rodzaj = "F";
    r.TypDotyczy = "P";
    auto* obj = dynamic_cast<TobjDaneWizyty*>(ParamObject());
    const PrawaZleceniaPrzyjecia p = PrawaFormyZleceniaLab(obj ? obj->State() : std::string(),
                                                           obj ? GrupaZakladuSesji(obj) : std::string(),
                                                           ArgsAsBoolean(2), obj ? obj->TypInstalacji : std::string());
    r.Zakladka = p.Zakladka;
    r.TypDotyczy = p.TypDotyczy;
    // The action list keeps its own copy of the rights parameters, first written in the
    // constructor, so it is brought into line with the request passed on.
    auto& params = ActionList()->Params();
    params.WriteAsString("USERRIGHTS", "ZAKLADKA", r.Zakladka);
    params.WriteAsString("USERRIGHTS", "TYPDOTYCZY", r.TypDotyczy);
    TfrmZleceniaTemplate::SetUserRights(r);
}

// May run more than once for the same form: binding, the laboratory module and the test list are
// set up the first time only, while the ticks and states are refreshed on each call. Arguments: 0
// the laboratory, 1 whether the material panel shows, 2 whether the institution shows, 3 the lock
// passed to the state rules.
void TfrmDoLaboratorium::Install()
{
    // Taken before the template's Install runs, so it still tells whether this is the first call.
    const bool pierwsza = !Installed();
    FWskaznikBlokady = ArgsAsBoolean(3);
    TfrmZleceniaTemplate::Install();
    TQelClientDataSet& z = FdmZlecenia->Zlecenia;
    if (pierwsza) {
        cbPilnosc->SetDataSource(&z, "PILNOSC");
        cbRodzaj->SetDataSource(&z, "RODZAJ");
        edNaKiedy->SetDataSource(&z, "NA_KIEDY");
        cbPlatnik->SetDataSource(&z, "DOK_UBEZP_TYP_INSTYTUCJI");
        edInstytucja->SetDataField(&z, "SKR_FIRMA", "Skr_firma_opis");
        edPobrano->SetDataSource(&z, "MAT_LAB_POBRANO");
        edPobral->SetDataField(&z, "MAT_LAB_POBRAL", "Mat_lab_pobral_opis");
        edNrZlecenia->SetDataSource(&z, "KLUCZ");
        edKodKreskowy->SetDataSource(&z, "KODKRESKOWY");
        cbEksport->SetDataSource(&z, "EKSPORT");
        edInstytucja->setVisible(ArgsAsBoolean(2));
        // The layout's label is a separate widget, so hiding the field alone would leave its
        // caption behind.
        if (QWidget* l = UkladOpisu->labelForField(edInstytucja))
            l->setVisible(ArgsAsBoolean(2));
        pnMaterial->setVisible(ArgsAsBoolean(1));
        UkryjDoKogo();
        TdmSystem* system = dmSystem();
        if (!system)
            throw Error("Brak połączenia z bazą danych");
        LaboratoriumContext kontekst;
        if (TQelProgram* program = TQelProgram::Current())
            kontekst.Params = &program->ProgramParams();
        FdmLaboratorium = std::make_unique<TdmLaboratorium>(*system, kontekst);
        FdmLaboratorium->SetLaboratorium(ArgsAsInteger(0));
        // The import schemes are loaded only with a visit session; without one the whole row is
        // hidden below.
        if (FobjDaneWizyty)
            cbEksport->SetLocalDictionary(FdmLaboratorium->SlownikSchematowImportu());
        cbEksport->setVisible(FobjDaneWizyty != nullptr);
        if (QWidget* l = UkladOpisu->labelForField(cbEksport))
            l->setVisible(FobjDaneWizyty != nullptr);
        // The session unit's settings: its allowed tests, default sets and
        // the urgency of a new order.
        std::vector<std::string> dozwolone;
        if (FobjDaneWizyty && FobjDaneWizyty->Zaklad() > 0) {
            TdmZaklady zaklady(*system);
            zaklady.SetKluczZakladu(FobjDaneWizyty->Zaklad());
            if (zaklady.Zaklady.RecordCount() > 0) {
                const TQelParamList dane(zaklady.Zaklady.FieldByName("DANE").AsString());
                dozwolone = Linie(dane.ReadAsMemo("BadaniaLaboratorium"));
                naCito_ = dane.ReadAsBoolean("Domyslne", "LabNaCito");
                zestawyNazwy_ = dane.ReadAsMemo("BadaniaLabDoZleceniaNames");
                zestawyWartosci_ = dane.ReadAsMemo("BadaniaLabDoZleceniaValues");
                zestaw_ = dane.ReadAsMemo("BadaniaLabDoZlecenia");
            }
        }
        // Each item is already in the list while its key and check state are set, and every such
        // change signals itemChanged; the guard keeps Zaznacz out meanwhile.
        wypelnianie_ = true;
        WykazBadan->clear();
        for (const std::string& poz : PozycjeBadan(FdmLaboratorium->SkladnikiZlecenia, dozwolone)) {
            // An entry has the form key=name: "12=Glukoza" shows "Glukoza" and keeps "12" as the
            // item's user data, by which WczytajWybor and Zaznacz find the test. An entry with no
            // equals sign serves whole as both key and name.
            const std::size_t rowne = poz.find('=');
            auto* item = new QListWidgetItem(QString::fromStdString(poz.substr(rowne + 1)), WykazBadan);
            item->setData(Qt::UserRole, QString::fromStdString(poz.substr(0, rowne)));
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
        wypelnianie_ = false;
        // Limited to a record being inserted, so opening an existing order does not change its
        // urgency.
        if (naCito_ && z.State() == TDataSetState::dsInsert)
            z.FieldByName("PILNOSC").SetAsString("C");
    }
    WczytajWybor();
    UpdateFormState();
}

// Makes FZleceniaDane and the ticks follow the text in DANE; ticks not yet carried into DANE are
// lost. It does nothing until Install has created the laboratory module.
void TfrmDoLaboratorium::WczytajWybor()
{
    if (!FdmLaboratorium)
        return;
    FZleceniaDane.Ustaw(FieldTextIfPresent(FdmZlecenia->Zlecenia, "DANE"));
    // The qualifier is needed because this method hides the namespace function of the same name.
    // That function returns the chosen keys joined by semicolons: "5;12" ticks the items whose
    // keys are "5" and "12". Keys are compared as text, not as numbers.
    const std::vector<std::string> procedury =
        SplitString(qel::WczytajWybor(FdmLaboratorium->SkladnikiZlecenia, FZleceniaDane), ";");
    wypelnianie_ = true;
    for (int i = 0; i < WykazBadan->count(); ++i) {
        QListWidgetItem* item = WykazBadan->item(i);
        const std::string klucz = item->data(Qt::UserRole).toString().toStdString();
        item->setCheckState(std::find(procedury.begin(), procedury.end(), klucz) != procedury.end() ? Qt::Checked
                                                                                                   : Qt::Unchecked);
    }
    wypelnianie_ = false;
    PokazWybrane();
}

// Applies one tick to the order's choice. It ignores a row outside the list, a missing current
// order and calls made before Install has created the laboratory module.
void TfrmDoLaboratorium::Zaznacz(int AWiersz, bool AWybrane)
{
    TQelClientDataSet& z = FdmZlecenia->Zlecenia;
    if (!FdmLaboratorium || AWiersz < 0 || AWiersz >= WykazBadan->count() || !Biezacy(z))
        return;
    if (!GetFormState("CANEDIT")) {
        // A read-only order keeps its ticks.
        WczytajWybor();
        return;
    }
    // DANE itself is written only on saving; entering edit now makes the order count as changed.
    if (!Editing(z))
        z.Edit();
    QListWidgetItem* item = WykazBadan->item(AWiersz);
    ZaznaczBadanie(FdmLaboratorium->SkladnikiZlecenia, FZleceniaDane,
                   StrToIntDef(item->data(Qt::UserRole).toString().toStdString(), 0), AWybrane);
    // After a click the item already shows the wanted state. When the call comes from code the
    // item is brought into line here, guarded so that this does not start another round.
    if ((item->checkState() == Qt::Checked) != AWybrane) {
        wypelnianie_ = true;
        item->setCheckState(AWybrane ? Qt::Checked : Qt::Unchecked);
        wypelnianie_ = false;
    }
    PokazWybrane();
    UpdateFormState();
}

// Replaces the whole choice with a default one, since wybor starts empty and earlier ticks are not
// carried over. Named sets are used when the unit has both names and values for them; otherwise
// the unit's single list applies. A negative AZestaw asks the user which named set to take, and
// giving up the question changes nothing.
void TfrmDoLaboratorium::Domyslne(int AZestaw)
{
    TWyborBadan wybor;
    const std::vector<std::string> nazwy = Linie(zestawyNazwy_);
    const std::vector<std::string> wartosci = SplitString(zestawyWartosci_, "\n");
    if (!nazwy.empty() && !Trim(zestawyWartosci_).empty()) {
        if (AZestaw < 0) {
            std::vector<std::string> pozycje;
            // The index serves as the key of the choice: names A and B are offered as "0=A" and
            // "1=B", and picking B returns "1", which becomes AZestaw 1.
            for (std::size_t i = 0; i < nazwy.size(); ++i)
                pozycje.push_back(std::to_string(i) + "=" + nazwy[i]);
            std::string wybrany;
            if (!ChooseFromList(pozycje, "0", "Wybór domyślnego zestawu", wybrany))
                return;
            AZestaw = static_cast<int>(StrToIntDef(wybrany, 0));
        }
        // An index with no matching value yields an empty text instead of reading past the end:
        // with two values, AZestaw 2 gives an empty set.
        const std::string w = AZestaw >= 0 && static_cast<std::size_t>(AZestaw) < wartosci.size()
                                  ? Trim(wartosci[static_cast<std::size_t>(AZestaw)])
                                  : std::string();
        WybierzProcedury(FdmLaboratorium->SkladnikiZlecenia, wybor, ProceduryZestawu(w));
    } else {
        WybierzBadaniaDoZlecenia(wybor, Linie(zestaw_));
    }
    TQelClientDataSet& z = FdmZlecenia->Zlecenia;
    if (!Editing(z))
        z.Edit();
    // The new choice goes through DANE because WczytajWybor rebuilds FZleceniaDane and the ticks
    // from that field; the reverse order would bring back the old choice.
    z.FieldByName("DANE").SetAsString(wybor.Tekst());
    WczytajWybor();
    UpdateFormState();
}

// Reads the chosen names from the laboratory module's data set, so it must follow the call that
// updates the choice there. It does not test for the module; WczytajWybor and Zaznacz do so before
// calling it.
void TfrmDoLaboratorium::PokazWybrane()
{
    std::string tekst;
    for (const std::string& n : NazwyWybranychBadan(FdmLaboratorium->SkladnikiZlecenia))
        tekst += (tekst.empty() ? "" : "\n") + n;
    Wybrane->setPlainText(QString::fromStdString(tekst));
}

// The template works first, and ISDATA is read from the flags after it. States can be tested
// before the order's data exists, hence the early return.
void TfrmDoLaboratorium::ActionListQelTestForm()
{
    TfrmZleceniaTemplate::ActionListQelTestForm();
    FormStateFlags& f = ActionList()->States();
    if (!FdmZlecenia)
        return;
    TQelClientDataSet& z = FdmZlecenia->Zlecenia;
    const bool jest = f.Get(StateSection::Form, "ISDATA");
    bool anulowanaWizyta = false;
    // Only an outpatient session has a visit record to look at; with any other session, or none,
    // the visit counts as not cancelled.
    if (auto* sesja = dynamic_cast<TobjPrzychodni*>(FobjDaneWizyty)) {
        TQelClientDataSet& rp = sesja->dmRuchPrzychodni().RuchPrzychodni;
        anulowanaWizyta = Biezacy(rp) && TrimmedTextIfPresent(rp, "ANULOWANO") == "T";
    }
    const DataSetField* pochodne = z.FindField("SaPochodne");
    // The field SaPochodne may be absent, which counts as no derived data. The order's own flags
    // are considered only when there is a record.
    UstawStanyZleceniaLab(FWskaznikBlokady, jest && pochodne && pochodne->AsBoolean(), anulowanaWizyta,
                          jest && TrimmedTextIfPresent(z, "ANULOWANO") == "T", f);
    // The printing action lists POKAZDRUKUJ among its conditions, so this flag decides whether the
    // form's variant offers it.
    f.Set(StateSection::Form, "POKAZDRUKUJ", Drukowanie);
    // Read only after UstawStanyZleceniaLab has worked on the flags, so the field buttons below
    // agree with the final right to edit.
    const bool canEdit = f.Get(StateSection::Form, "CANEDIT");
    edInstytucja->SetLeftButtonVisible(canEdit);
    // The clearing button is offered only when there is something to clear, that is a key above
    // zero; the same goes for the collecting person.
    edInstytucja->SetRightButtonVisible(canEdit && jest && FieldIntIfPresent(z, "SKR_FIRMA") > 0);
    edPobral->SetLeftButtonVisible(canEdit);
    edPobral->SetRightButtonVisible(canEdit && jest && FieldIntIfPresent(z, "MAT_LAB_POBRAL") > 0);
    // For a permanent order (RODZAJ "S") the same date field holds the end of validity, so its
    // caption changes with the kind.
    lbNaKiedy->setText(TrimmedTextIfPresent(z, "RODZAJ") == "S" ? QStringLiteral("ważne do ")
                                                                : QStringLiteral("na kiedy"));
}

// Records who collected the material and stamps the current time with it, by the session's clock
// when there is one. Giving up the choice leaves both fields as they were.
void TfrmDoLaboratorium::WybierzPobierajacego()
{
    std::int64_t osoba = 0;
    std::string nazwa;
    if (!WyborOsobyWykonawcy(osoba, nazwa))
        return;
    edPobral->WriteData(Variant(osoba), nazwa);
    FdmZlecenia->Zlecenia.FieldByName("MAT_LAB_POBRANO").SetAsDateTime(FobjDaneWizyty ? FobjDaneWizyty->Teraz()
                                                                                      : Now());
    UpdateFormState();
}

// Opens the firm register as a modal window over this form; the result arrives through the
// callback, not as a return value.
void TfrmDoLaboratorium::WybierzInstytucje()
{
    if (!Biezacy(FdmZlecenia->Zlecenia))
        return;
    FormOptions opcje;
    opcje.modal = true;
    opcje.masterForm = this;
    // The firm taken is written at once, with the institution as the payer.
    opcje.onSetResult = [this](TqelForm& forma) {
        auto* wybor = qobject_cast<TskFirmy*>(&forma);
        TQelClientDataSet* firmy = wybor ? wybor->DataSet() : nullptr;
        // A result without a current firm or with a key of zero or less is dropped, and the
        // institution already entered stays.
        if (!firmy || !Biezacy(*firmy) || FieldIntIfPresent(*firmy, "KLUCZ") <= 0)
            return;
        edInstytucja->WriteData(Variant(FieldInt(*firmy, "KLUCZ")), TrimmedTextIfPresent(*firmy, "NAZWA"));
        FdmZlecenia->Zlecenia.FieldByName("DOK_UBEZP_TYP_INSTYTUCJI").SetAsString("P");
    };
    // The register is held in skFirmy_, which the destructor releases.
    ExecuteForm(skFirmy_, opcje);
    UpdateFormState();
}

// The variant with printing. Drukowanie is read each time the states are tested, so setting it
// after the base constructor has run is early enough.
TfrmDoLaboratoriumDozodoru::TfrmDoLaboratoriumDozodoru(QWidget* parent) : TfrmDoLaboratorium(parent)
{
    setObjectName("frmDoLaboratoriumDozodoru");
    Drukowanie = true;
}

} // namespace qel
