/*
 * Lets the user choose what an NFZ invoice or correction is billed from, then has it created
 * inside a database transaction. Handlers copy the controls into one shared state, FStan, pass it
 * to FTworzenie, and show what comes back in labels, visibility and the enabled state of the
 * actions. Choices cascade downwards: the period and filters refill the contracts, the contract
 * refills the templates, and the template or settlement file completes the state. Install has to
 * run first, because it supplies the invoice form, the parameters and FTworzenie. Odswiez ends a
 * creation whether it was committed or rolled back.
 */
#include "gFakturyNFZ.h"

#include "ListaUmowNFZ.h"
#include "QelActions.h"
#include "QelControls.h"
#include "QelErrors.h"
#include "QelParamList.h"
#include "QelProgram.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "UslugiFakturyNFZ.h"
#include "dSystem.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QPushButton>

namespace qel {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Turns a missing data module into an error with a message, so callers can use the reference
// without testing it.
TdmSystem& System()
{
    TdmSystem* system = dmSystem();
    if (!system)
        throw Error("Brak połączenia z bazą danych");
    return *system;
}

// The description of the combo's chosen entry ("" none).
std::string Opis(const TQelComboBox* c) { return c->currentIndex() < 0 ? std::string() : c->GetName(); }

} // namespace

// FPuste is an empty parameter list that Install falls back on when no program is running.
// FTworzenie does not exist yet, so nothing here may call a handler that uses it.
TdlgFakturyNFZ::TdlgFakturyNFZ(QWidget* parent) : TdlgDialogs(parent), FPuste(std::make_unique<TQelParamList>())
{
    setObjectName("dlgFakturyNFZ");
    setWindowTitle(QStringLiteral("Faktury NFZ"));
    auto* grid = new QGridLayout;
    DataLayout()->addLayout(grid);
    // The three helpers parent their widgets to DataArea(), so Qt deletes them with it, and
    // disabling that area during creation disables them all at once.
    auto label = [&](const char* name, const char* text) {
        auto* l = new QLabel(QString::fromUtf8(text), DataArea());
        l->setObjectName(name);
        return l;
    };
    auto combo = [&](const char* name) {
        auto* c = new TQelComboBox(DataArea());
        c->setObjectName(name);
        return c;
    };
    auto check = [&](const char* name, const char* text) {
        auto* c = new QCheckBox(QString::fromUtf8(text), DataArea());
        c->setObjectName(name);
        return c;
    };
    QelLabel1 = label("QelLabel1", "Rozliczenie za miesiąc");
    Rok = combo("Rok");
    Rok->SetDictionary("Lata");
    Miesiac = combo("Miesiac");
    Miesiac->SetDictionary("Miesiace");
    OstatniaWersja = check("OstatniaWersja", "Ostatnie wersje umów");
    OstatniaWersja->setChecked(true);
    LKapitacja = label("LKapitacja", "Kapitacja");
    Kapitacja = combo("Kapitacja");
    Kapitacja->SetLocalDictionary({"N=Nie", "T=Tak - ilości", "D=Tak - szablon"});
    Kapitacja->SetInit("N");
    cbxRyczalt = check("cbxRyczalt", "Tylko produkty rozliczane ryczałtem");
    LTransportPOZ = label("LTransportPOZ", "Transport POZ");
    TransportPOZ = combo("TransportPOZ");
    TransportPOZ->SetDictionary("TakNie");
    TransportPOZ->SetInit("N");
    cbxReczna = check("cbxReczna", "Pusta f-ra do uzupełnienia ręcznego");
    cbxFktUzupelniajaca = check("cbxFktUzupelniajaca", "F-ra uzupełniająca");
    LUmowa = label("LUmowa", "Umowa z NFZ");
    Umowa = combo("Umowa");
    LSzablonRachunku = label("LSzablonRachunku", "Szablon rachunku");
    SzablonRachunku = combo("SzablonRachunku");
    SzablonTransportu = combo("SzablonTransportu");
    LPlikRozliczenia = label("LPlikRozliczenia", "Plik rozliczenia");
    PlikRozliczenia = combo("PlikRozliczenia");
    OpisPoprPlikuRozliczenia = label("OpisPoprPlikuRozliczenia", "");
    LOryginal = label("LOryginal", "Oryginał");
    OpisFakturyOrg = label("OpisFakturyOrg", "");
    QelLabel2 = label("QelLabel2", "Klasyfikacja");
    Klasyfikacja1 = combo("Klasyfikacja1");
    Klasyfikacja2 = combo("Klasyfikacja2");
    Klasyfikacja3 = combo("Klasyfikacja3");
    RodzajFaktury = combo("RodzajFaktury");
    QelLabel3 = label("QelLabel3", "Stawka VAT");
    StawkaVat = combo("StawkaVat");
    StawkaVat->SetDictionary("ProcentyVat");
    QelLabel4 = label("QelLabel4", "PKWiU");
    PKWiU = new QLineEdit(QStringLiteral("86"), DataArea());
    PKWiU->setObjectName("PKWiU");
    QelLabel5 = label("QelLabel5", "JM");
    JednMiary = combo("JednMiary");
    JednMiary->SetDictionary("JednostkiMiaryMaterialow");

    // The row number advances on the last widget of each row, so a widget added to the end of a
    // row has to take over the r++.
    int r = 0;
    grid->addWidget(QelLabel1, r, 0);
    grid->addWidget(Rok, r, 1);
    grid->addWidget(Miesiac, r, 2);
    grid->addWidget(OstatniaWersja, r++, 3);
    grid->addWidget(LKapitacja, r, 0);
    grid->addWidget(Kapitacja, r, 1);
    grid->addWidget(cbxRyczalt, r++, 2, 1, 2);
    grid->addWidget(LTransportPOZ, r, 0);
    grid->addWidget(TransportPOZ, r, 1);
    grid->addWidget(cbxReczna, r, 2);
    grid->addWidget(cbxFktUzupelniajaca, r++, 3);
    grid->addWidget(LUmowa, r, 0);
    grid->addWidget(Umowa, r++, 1, 1, 3);
    grid->addWidget(LSzablonRachunku, r, 0);
    // Both template combos occupy the same cells of this row. ActionListQelTestForm keeps their
    // visibility exclusive through TransportPOZ.
    grid->addWidget(SzablonRachunku, r, 1, 1, 3);
    grid->addWidget(SzablonTransportu, r++, 1, 1, 3);
    grid->addWidget(LPlikRozliczenia, r, 0);
    grid->addWidget(PlikRozliczenia, r, 1, 1, 2);
    grid->addWidget(OpisPoprPlikuRozliczenia, r++, 3);
    grid->addWidget(LOryginal, r, 0);
    grid->addWidget(OpisFakturyOrg, r++, 1, 1, 3);
    grid->addWidget(QelLabel2, r, 0);
    grid->addWidget(Klasyfikacja1, r, 1);
    grid->addWidget(Klasyfikacja2, r, 2);
    grid->addWidget(Klasyfikacja3, r++, 3);
    grid->addWidget(RodzajFaktury, r++, 1, 1, 3);
    grid->addWidget(QelLabel3, r, 0);
    grid->addWidget(StawkaVat, r, 1);
    grid->addWidget(QelLabel4, r, 2);
    grid->addWidget(PKWiU, r++, 3);
    grid->addWidget(QelLabel5, r, 0);
    grid->addWidget(JednMiary, r++, 1);
    DataLayout()->addStretch(1);

    acnUtworz = new TQelDBAction(QStringLiteral("Utwórz"), ActionList());
    acnUtworz->setObjectName("acnUtworz");
    // The action and the OK button depend on the same DATA_EXISTS state, which
    // ActionListQelTestForm sets from the completeness of FStan.
    acnUtworz->SetActionStates("[FORM]\nDATA_EXISTS");
    acnOK->SetActionStates("[FORM]\nDATA_EXISTS");
    btnOK->setText(QStringLiteral("Utwórz"));
    // A refusal leaves through SilentAbort before the step that disables the controls and creates
    // the document.
    acnUtworz->BeforeTransaction = [](TQelDBAction&) {
        if (!AskYesNo("Czy utworzyć fakturę ?"))
            throw SilentAbort();
    };
    acnUtworz->InsideTransaction = [this](TQelDBAction&) { acnUtworzInsideTransaction(); };
    // Both endings need Odswiez: without the rollback hook a failed creation would leave the
    // dialog disabled and the invoice form in its creation mode.
    acnUtworz->AfterCommit = [this](TQelDBAction&) { Odswiez(); };
    acnUtworz->AfterRollback = [this](TQelDBAction&) { Odswiez(); };
    // OK is the creation: it closes only when a document was made.
    acnOK->OnExecute = [this](TQelAction&) {
        if (!acnUtworz->Execute())
            throw SilentAbort();
    };
    ActionList()->OnQelTestForm = [this](TQelActionList&) { ActionListQelTestForm(); };

    // Handlers are attached only after the initial values are set above, so building the dialog
    // cannot start the cascade while FTworzenie is still null.
    Rok->OnChange = [this](TQelComboBox&) { RokChange(); };
    Miesiac->OnChange = [this](TQelComboBox&) { MiesiacChange(); };
    // clicked, unlike toggled, is not emitted by setChecked, so only the user's own click reloads
    // the list.
    connect(OstatniaWersja, &QCheckBox::clicked, this, [this] { WypelnijListeUmow(true); });
    Kapitacja->OnChange = [this](TQelComboBox&) { KapitacjaChange(); };
    TransportPOZ->OnChange = [this](TQelComboBox&) { KapitacjaChange(); };
    for (QCheckBox* c : {cbxRyczalt, cbxReczna, cbxFktUzupelniajaca})
        connect(c, &QCheckBox::clicked, this, [this] { KapitacjaChange(); });
    Umowa->OnChange = [this](TQelComboBox&) { UmowaChange(); };
    SzablonRachunku->OnChange = [this](TQelComboBox&) { SzablonRachunkuChange(); };
    SzablonTransportu->OnChange = [this](TQelComboBox&) { SzablonTransportuChange(); };
    PlikRozliczenia->OnChange = [this](TQelComboBox&) { PlikRozliczeniaChange(); };
    resize(720, 420);
}

// Defined here, where the types owned by the smart pointer members are complete.
TdlgFakturyNFZ::~TdlgFakturyNFZ() = default;

// Takes the year, the month and the document kind from arguments 0, 1 and 2. FTworzenie and FStan
// are prepared before the controls get values and the lists are filled, because the code behind
// those steps reads both.
void TdlgFakturyNFZ::Install()
{
    if (Installed())
        return;
    // The cast gives null both for no object and for an object of another type, so either stops
    // here, before the base dialog is installed.
    FFaktury = dynamic_cast<UslugiFakturyNFZ*>(ParamObject);
    if (!FFaktury)
        throw Error("Brak formularza faktury");
    TdlgDialogs::Install();
    // The creation runs in the transaction of the program's session.
    if (!ActionList()->Runner())
        if (FormEnvironment* env = CurrentFormEnvironment())
            ActionList()->SetTransactionRunner(env->Runner());
    // Both pointers always refer to some list, possibly the same empty one, so later code
    // dereferences them without a test. They must be set before FTworzenie is built from
    // *FZmienne.
    FParametry = FPuste.get();
    FZmienne = FPuste.get();
    if (TQelProgram* program = TQelProgram::Current()) {
        FParametry = &program->ProgramParams();
        FZmienne = &program->ProgramVariables();
    }
    FTworzenie = std::make_unique<TworzenieFakturyNFZ>(System(), *FFaktury, *FZmienne);
    FRok = ArgsAsInteger(0);
    FMiesiac = ArgsAsInteger(1);
    FOrygKor = ArgsAsInteger(2);
    FStan = StanFakturyNFZ{};
    // Only 2 means a correction; 0, 1 or another value opens the dialog for ordinary invoices.
    FStan.Korekta = FOrygKor == 2;
    FStan.RokRozl = FRok;
    FStan.MiesiacRozl = FMiesiac;
    const std::string okres =
        IntToStr(FRok) + " " + FParametry->ReadAsString("Miesiace", IntToStr(FMiesiac), "");
    setWindowTitle(Q((FStan.Korekta ? "Korekty faktur NFZ - " : "Faktury NFZ - ") + okres));
    Rok->SetInit(IntToStr(FRok));
    Rok->SetIValue(FRok);
    Miesiac->SetInit(IntToStr(FMiesiac));
    Miesiac->SetIValue(FMiesiac);
    Kapitacja->SetValue("N");
    TransportPOZ->SetValue("N");
    const auto numery = FFaktury->NumerySlownikowKlasyfikacji();
    UstawSlownikKlasyfikacji(numery[0], Klasyfikacja1);
    UstawSlownikKlasyfikacji(numery[1], Klasyfikacja2);
    UstawSlownikKlasyfikacji(numery[2], Klasyfikacja3);
    RodzajFaktury->SetLocalDictionary(FFaktury->RodzajeFaktur());
    StawkaVat->SetGroup(IntToStr(FRok));
    StawkaVat->SetInit("E");
    StawkaVat->SetValue("E");
    WypelnijListeUmow(true);
    WypelnijListePlikow();
    ActionList()->UpdateFormState(true, true);
}

// Qt sends ActivationChange on losing activation too, hence the isActiveWindow test. The Installed
// test keeps the reload away from a null FTworzenie.
void TdlgFakturyNFZ::changeEvent(QEvent* event)
{
    TdlgDialogs::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && Installed())
        FormActivate();
}

void TdlgFakturyNFZ::FormActivate() { WypelnijListePlikow(); }

// Runs on each activation as well as on a change of period, so the entry shown can differ from
// FStan.Plik, the last one checked. acnUtworzInsideTransaction compares the two before billing.
void TdlgFakturyNFZ::WypelnijListePlikow()
{
    const auto wpisy = FTworzenie->ListaPlikow(FStan);
    // Selecting the first entry is no new choice: the handler does not run.
    const QSignalBlocker blokada(PlikRozliczenia);
    PlikRozliczenia->SetLocalDictionary(wpisy);
    PlikRozliczenia->setCurrentIndex(wpisy.empty() ? -1 : 0);
}

// Checks the chosen settlement file against the chosen contract. No selection, or a value that is
// not a number, is passed on as file 0.
void TdlgFakturyNFZ::PlikRozliczeniaChange()
{
    Wybory();
    FStan.OpisUmowy = Opis(Umowa);
    const std::string umowa = Umowa->currentIndex() < 0 ? std::string() : Umowa->GetValue();
    const std::int64_t plik = PlikRozliczenia->currentIndex() < 0 ? 0 : StrToIntDef(PlikRozliczenia->GetValue(), 0);
    // Cleared before the check, so an exception cannot leave the approval of the previous file
    // standing and keep the creation enabled.
    FStan.PlikDlaUmowy = false;
    OpisPoprPlikuRozliczenia->setText(QStringLiteral(" "));
    // A failed check still shows the description gathered so far and refreshes the actions before
    // the error goes on to the caller.
    try {
        FTworzenie->PlikWybrany(FStan, umowa, plik);
    } catch (...) {
        OpisPoprPlikuRozliczenia->setText(Q(FStan.OpisPoprPliku));
        ActionList()->UpdateFormState(true, false);
        throw;
    }
    OpisPoprPlikuRozliczenia->setText(Q(FStan.OpisPoprPliku));
    if (FStan.Korekta)
        OpisFakturyOrg->setText(Q(FStan.OpisFakturyOrg));
    ActionList()->UpdateFormState(true, false);
}

// A number of zero or less means no dictionary is assigned, and the combo is emptied instead of
// being looked up.
void TdlgFakturyNFZ::UstawSlownikKlasyfikacji(int numer, TQelComboBox* combo)
{
    combo->SetLocalDictionary(numer > 0 ? FFaktury->SlownikKlasyfikacji(numer) : std::vector<std::string>{});
    combo->LocalRefresh();
}

// The choices of the controls into the state the work reads.
void TdlgFakturyNFZ::Wybory()
{
    // An empty value counts as "N", since later rules compare with "N", "D" and "T" and an empty
    // string would match none of them. The period is not read here; RokChange and MiesiacChange
    // keep it.
    FStan.Kapitacja = Kapitacja->GetValue().empty() ? "N" : Kapitacja->GetValue();
    FStan.TransportPOZ = TransportPOZ->GetValue() == "T";
    FStan.Ryczalt = cbxRyczalt->isChecked();
    FStan.Reczna = cbxReczna->isChecked();
    FStan.Uzupelniajaca = cbxFktUzupelniajaca->isChecked();
}

void TdlgFakturyNFZ::RokChange()
{
    // The new year has to be in FStan before the two refills, which both select by it. Text that
    // is not a number becomes 0.
    FStan.RokRozl = static_cast<int>(StrToIntDef(Rok->GetValue(), 0));
    WypelnijListeUmow(true);
    WypelnijListePlikow();
}

void TdlgFakturyNFZ::MiesiacChange()
{
    FStan.MiesiacRozl = static_cast<int>(StrToIntDef(Miesiac->GetValue(), 0));
    WypelnijListeUmow(true);
    WypelnijListePlikow();
}

// With odswiez the refill continues into UmowaChange, so templates and the original follow the new
// contract. KapitacjaChange passes false because it makes that call itself.
void TdlgFakturyNFZ::WypelnijListeUmow(bool odswiez)
{
    Wybory();
    WyborUmowNFZ w;
    w.RokRozl = FStan.RokRozl;
    w.MiesiacRozl = FStan.MiesiacRozl;
    w.Korekta = FStan.Korekta;
    w.OstatniaWersja = OstatniaWersja->isChecked();
    w.Kapitacja = FStan.Kapitacja;
    w.TransportPOZ = FStan.TransportPOZ;
    w.Ryczalt = FStan.Ryczalt;
    w.Reczna = FStan.Reczna;
    w.Uzupelniajaca = FStan.Uzupelniajaca;
    const auto lista = ListaUmowNFZ(System(), w, *FParametry);
    Umowa->SetLocalDictionary(lista);
    if (!lista.empty()) {
        Umowa->setCurrentIndex(0);
        if (odswiez)
            UmowaChange();
    } else if (odswiez) {
        // With no contract left, index -1 makes UmowaChange see an empty key and clear the
        // description of the original.
        Umowa->setCurrentIndex(-1);
        SzablonRachunku->SetLocalDictionary({});
        UmowaChange();
    }
    ActionList()->UpdateFormState(true, false);
}

// Shared by every filter that narrows the contracts. The refill comes first because it also copies
// the controls into FStan, whose Kapitacja is tested next.
void TdlgFakturyNFZ::KapitacjaChange()
{
    WypelnijListeUmow(false);
    if (FStan.Kapitacja == "T") {
        SzablonRachunku->SetLocalDictionary({});
        SzablonTransportu->SetLocalDictionary({});
    }
    UmowaChange();
}

// Middle step of the cascade. With Kapitacja "N", no transport and two templates, the first is
// selected, its key goes to OryginalUmowy, and SzablonRachunkuChange then loads it. With an empty
// contract key the fetched templates are not used and only the label is cleared.
void TdlgFakturyNFZ::UmowaChange()
{
    Wybory();
    SzablonRachunku->SetLocalDictionary({});
    SzablonTransportu->SetLocalDictionary({});
    const std::string klucz = Umowa->currentIndex() < 0 ? std::string() : Umowa->GetValue();
    FStan.OpisUmowy = Opis(Umowa);
    const auto wpisy = FTworzenie->SzablonyUmowy(FStan, klucz);
    TQelComboBox* cel = FStan.TransportPOZ ? SzablonTransportu : SzablonRachunku;
    if (!klucz.empty()) {
        cel->SetLocalDictionary(wpisy);
        // Zeroed so that a contract without templates does not keep the template and bill type of
        // the one chosen before.
        FStan.Szablon = 0;
        FStan.TypRach = 0;
        std::string wybrany;
        // Ryczalt and Reczna invoices do not start from a template: even when templates exist none
        // is selected, and OryginalUmowy receives an empty key.
        if (!wpisy.empty() || FStan.Ryczalt || FStan.Reczna) {
            if (!FStan.Ryczalt && !FStan.Reczna && !wpisy.empty()) {
                cel->setCurrentIndex(0);
                wybrany = cel->GetValue();
            }
            FTworzenie->OryginalUmowy(FStan, wybrany);
        } else
            FTworzenie->OryginalUmowy(FStan, "");
        OpisFakturyOrg->setText(Q(FStan.OpisFakturyOrg));
        if ((FStan.Kapitacja == "N" || FStan.Kapitacja == "D") && !FStan.TransportPOZ &&
            SzablonRachunku->currentIndex() >= 0)
            SzablonRachunkuChange();
        else if (FStan.Kapitacja == "N" && FStan.TransportPOZ && SzablonTransportu->currentIndex() >= 0)
            SzablonTransportuChange();
        // Comes after the template handlers, so the limits are read for a state that already holds
        // the contract and template.
        if (FStan.Uzupelniajaca)
            FTworzenie->WczytajLimityProduktow(FStan);
        // The file was approved for the previous contract, so the same file has to be checked
        // again against the new one.
        if (FStan.Kapitacja == "T" && PlikRozliczenia->currentIndex() >= 0)
            PlikRozliczeniaChange();
    } else
        OpisFakturyOrg->clear();
    ActionList()->UpdateFormState(true, false);
}

// Reached both from the user's choice and from UmowaChange, so a template selected automatically
// goes through the same loading. No selection is passed as an empty key.
void TdlgFakturyNFZ::SzablonRachunkuChange()
{
    Wybory();
    FTworzenie->SzablonWybrany(FStan, SzablonRachunku->currentIndex() < 0 ? "" : SzablonRachunku->GetValue());
    OpisFakturyOrg->setText(Q(FStan.OpisFakturyOrg));
    ActionList()->UpdateFormState(true, false);
}

void TdlgFakturyNFZ::SzablonTransportuChange()
{
    Wybory();
    FTworzenie->SzablonWybrany(FStan, SzablonTransportu->currentIndex() < 0 ? "" : SzablonTransportu->GetValue());
    OpisFakturyOrg->setText(Q(FStan.OpisFakturyOrg));
    ActionList()->UpdateFormState(true, false);
}

// Derives the DATA_EXISTS state and the visibility of controls from FStan. Before Install there is
// no meaningful state to derive them from, hence the early return.
void TdlgFakturyNFZ::ActionListQelTestForm()
{
    if (!Installed())
        return;
    Wybory();
    SetFormState("DATA_EXISTS", TworzenieFakturyNFZ::DaneKompletne(FStan, FStan.PlikDlaUmowy));
    // True for the two modes billed from a template; "T" is billed from a settlement file and
    // shows the file controls instead.
    const bool nd = FStan.Kapitacja == "N" || FStan.Kapitacja == "D";
    LOryginal->setVisible(FStan.Korekta);
    OpisFakturyOrg->setVisible(FStan.Korekta);
    LSzablonRachunku->setVisible(nd && !FStan.Uzupelniajaca);
    SzablonRachunku->setVisible(nd && !FStan.TransportPOZ && !FStan.Uzupelniajaca);
    SzablonTransportu->setVisible(nd && FStan.TransportPOZ);
    // The casts give the braced list one element type, without which the loop would not compile.
    for (QWidget* w : {static_cast<QWidget*>(LPlikRozliczenia), static_cast<QWidget*>(PlikRozliczenia),
                       static_cast<QWidget*>(OpisPoprPlikuRozliczenia)})
        w->setVisible(FStan.Kapitacja == "T");
    LTransportPOZ->setVisible(FStan.Kapitacja == "N");
    TransportPOZ->setVisible(FStan.Kapitacja == "N");
    cbxReczna->setVisible(!FStan.Korekta);
    cbxFktUzupelniajaca->setVisible(!FStan.Korekta);
}

// Collects the choices that have no handler of their own, makes the last check of the file, then
// creates the document. Exceptions are left to the action, whose rollback hook restores the
// dialog.
void TdlgFakturyNFZ::acnUtworzInsideTransaction()
{
    Wybory();
    FStan.StawkaVat = StawkaVat->GetValue();
    FStan.PKWiU = PKWiU->text().toStdString();
    FStan.JednMiary = JednMiary->GetValue();
    TQelComboBox* klasyfikacje[] = {Klasyfikacja1, Klasyfikacja2, Klasyfikacja3};
    // A classification left unselected is stored as 0.
    for (std::size_t i = 0; i < 3; ++i)
        FStan.Klasyfikacja[i] = klasyfikacje[i]->currentIndex() < 0 ? 0 : klasyfikacje[i]->GetIValue();
    FStan.RodzajDok = RodzajFaktury->currentIndex() < 0 ? std::string() : RodzajFaktury->GetValue();
    // The message billed is the one shown. A refill of the list selects its
    // first entry without checking it, so one other than the last checked
    // is checked now: an unchecked message is never billed.
    if (FStan.Kapitacja == "T") {
        const std::int64_t plik =
            PlikRozliczenia->currentIndex() < 0 ? 0 : StrToIntDef(PlikRozliczenia->GetValue(), 0);
        // If file 12 was checked and a refill now shows 15, then 15 is checked here and refused
        // unless it belongs to the contract. An unchanged 12 is not checked again.
        if (plik != FStan.Plik) {
            FStan.OpisUmowy = Opis(Umowa);
            FTworzenie->PlikWybrany(FStan, Umowa->currentIndex() < 0 ? std::string() : Umowa->GetValue(), plik);
            // A description of a single space means no explanation was given, so the general
            // message is thrown in its place.
            if (!FStan.PlikDlaUmowy)
                throw Error(FStan.OpisPoprPliku == " " ? std::string(kPlikInnejUmowy) : FStan.OpisPoprPliku);
        }
    }
    if (FStan.Uzupelniajaca) {
        FStan.RokRozl = static_cast<int>(StrToIntDef(Rok->GetValue(), 0));
        FStan.MiesiacRozl = static_cast<int>(StrToIntDef(Miesiac->GetValue(), 0));
    }
    // Follows the file check, so a refused file throws while the controls and switches are still
    // in their normal setting.
    DataArea()->setEnabled(false);
    btnOK->setEnabled(false);
    btnCancel->setEnabled(false);
    // Odswiez sets each of these four switches to the opposite value; one added here needs its
    // counterpart there.
    FFaktury->SetAutomatyczneLiczenie(false);
    FFaktury->SetFakturaNFZ(true);
    FFaktury->SetLiczeniePozycji(false);
    FFaktury->SetTworzenieSpecyfikacjiNFZ(true);
    // The period the creation settles is the dialog's again when it fails.
    const StanFakturyNFZ przed = FStan;
    try {
        FTworzenie->Utworz(FStan);
    } catch (...) {
        // The copy was taken after the choices were collected, so a retry starts from them and not
        // from a half-advanced state. Rethrowing lets the action see the failure.
        FStan = przed;
        throw;
    }
}

// Whatever the creation ended with: the controls and switches back and
// both datasets of the invoice form refreshed.
void TdlgFakturyNFZ::Odswiez()
{
    // Fixed values are set, not remembered ones, so the result is the same when the creation
    // failed before it had changed anything.
    DataArea()->setEnabled(true);
    btnOK->setEnabled(true);
    btnCancel->setEnabled(true);
    FFaktury->SetAutomatyczneLiczenie(true);
    FFaktury->SetFakturaNFZ(false);
    FFaktury->SetLiczeniePozycji(true);
    FFaktury->SetTworzenieSpecyfikacjiNFZ(false);
    // The reload follows the switches, so it runs with automatic counting already back on.
    FFaktury->OdswiezDane();
    ActionList()->UpdateFormState(true, true);
}

// Can be called repeatedly: the factory is registered only if the name is not taken yet. The
// dialog it makes has no parent and is unusable until Install.
void ZarejestrujFakturyNFZ()
{
    if (!DialogFactoryRegistered("TdlgFakturyNFZ"))
        RegisterDialogFactory("TdlgFakturyNFZ", [] { return new TdlgFakturyNFZ(); });
}

} // namespace qel
