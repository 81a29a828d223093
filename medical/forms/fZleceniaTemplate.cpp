#include "fZleceniaTemplate.h"

#include "QelActions.h"
#include "QelControls.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelNiedostepne.h"
#include "QelProgram.h"
#include "QelUserInteraction.h"
#include "StanyZlecenia.h"
#include "dSystem.h"
#include "dZlecenia.h"
#include "oDaneWizyty.h"
#include "sFirmy.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qel {

namespace {

constexpr const char* kNajpierwZakonczEdycje = "Najpierw proszę zakończyć lub anulować edycję";

} // namespace

TfrmZleceniaTemplate::TfrmZleceniaTemplate(QWidget* parent) : TqelEditForm(parent)
{
    setObjectName("frmZleceniaTemplate");
    setWindowTitle(QStringLiteral("Dane zlecenia"));
    auto& p = ActionList()->Params();
    p.WriteAsString("USERRIGHTS", "ZAKLADKA", "DOZODORY");
    p.WriteAsString("USERRIGHTS", "PRAWO", "WIZYTY");
    p.WriteAsString("USERRIGHTS", "RODZAJ", "F");
    p.WriteAsString("USERRIGHTS", "TYPDOTYCZY", "P");

    Strony = new QTabWidget(Client());
    Strony->setObjectName("pcZlecenie");
    ClientLayout()->addWidget(Strony, 1);

    StronaOpisu = new QWidget(Strony);
    StronaOpisu->setObjectName("tsOpis");
    auto* opis = new QVBoxLayout(StronaOpisu);
    PanelOpisu = new QWidget(StronaOpisu);
    PanelOpisu->setObjectName("pnlOpis");
    opis->addWidget(PanelOpisu);
    opis->addStretch(1);
    UkladOpisu = new QFormLayout(PanelOpisu);
    UkladOpisu->setContentsMargins(0, 0, 0, 0);
    Strony->addTab(StronaOpisu, QStringLiteral("Opis zlecenia"));

    auto pole = [this](const char* name, const QString& label, const char* field, bool readOnly) {
        auto* e = new TQelDBEdit(PanelOpisu);
        e->setObjectName(name);
        e->setReadOnly(readOnly);
        if (readOnly)
            e->SetLockable(false);
        UkladOpisu->addRow(label, e);
        const std::string f = field;
        wiazania_.push_back([e, f](TQelClientDataSet* ds) { e->SetDataSource(ds, ds ? f : ""); });
        return e;
    };
    pole("edData", QStringLiteral("Wystawione"), "DATA", true);
    zlcZaklad_ = pole("edZlcZaklad", QStringLiteral("w"), "zlc_NazwaZakladu", true);
    zlcOsoba_ = pole("edZlcOsoba", QStringLiteral("przez"), "Zlc_OsobyNazwImie", true);
    naKiedy_ = pole("edNaKiedy", QStringLiteral("Na kiedy"), "NA_KIEDY", true);
    wykZaklad_ = pole("edWykZaklad", QStringLiteral("do"), "wyk_NazwaZakladu", true);
    DoKogo = new TQelDBButtonedEdit(PanelOpisu);
    DoKogo->setObjectName("edDoKogo");
    UkladOpisu->addRow(QStringLiteral("do kogo"), DoKogo);
    wiazania_.push_back([this](TQelClientDataSet* ds) {
        DoKogo->SetDataField(ds, ds ? "DO_KOGO" : "", ds ? "Do_OsobyNazwImie" : "");
    });
    DoKogo->OnLeftButtonClick = [this](TQelButtonedEdit&) { RunHandler([this] { WybierzOsobe(); }); };
    DoKogo->OnRightButtonClick = [this](TQelButtonedEdit&) {
        RunHandler([this] {
            if (FdmZlecenia && Biezacy(FdmZlecenia->Zlecenia))
                DoKogo->WriteData(Variant(), {});
        });
    };

    StronaUwag = new QWidget(Strony);
    StronaUwag->setObjectName("tsUwagi");
    auto* uwagi = new QVBoxLayout(StronaUwag);
    uwagi->addWidget(new QLabel(QStringLiteral("Uwagi do zlecenia"), StronaUwag));
    Uwagi = new TQelDBMemo(StronaUwag);
    Uwagi->setObjectName("mmUwagi");
    uwagi->addWidget(Uwagi, 1);
    wiazania_.push_back([this](TQelClientDataSet* ds) { Uwagi->SetDataSource(ds, ds ? "UWAGI" : ""); });
    Strony->addTab(StronaUwag, QStringLiteral("Uwagi"));

    actCanEdit = new TQelAction(QString(), ActionList());
    actCanEdit->setObjectName("actCanEdit");
    actCanEdit->SetActionStates(akcje_zlecenia::kCanEdit);
    actCanEdit->SetAlterReadOnly(true);
    actCanEdit->LinkControl(PanelOpisu);
    actCanEdit->LinkControl(Uwagi);

    actZapisz = new TQelDBAction(QStringLiteral("&Zapisz"), ActionList());
    actZapisz->setObjectName("actZapisz");
    actZapisz->SetActionStates(akcje_zlecenia::kZapisz);
    actZapisz->InsideTransaction = [this](TQelDBAction&) { ZapiszWTransakcji(); };
    actZapisz->AfterCommit = [this](TQelDBAction&) {
        FZleceniaState = TDataSetState::dsBrowse;
        UpdateFormState();
    };

    actAnuluj = new TQelAction(QStringLiteral("&Anuluj"), ActionList());
    actAnuluj->setObjectName("actAnuluj");
    actAnuluj->SetActionStates(akcje_zlecenia::kAnuluj);
    actAnuluj->OnExecute = [this](TQelAction&) {
        FdmZlecenia->ZleceniaAnuluj();
        if (IsModalForm() && FZleceniaState == TDataSetState::dsInsert) {
            FZamknieciePoAnulowaniu = true;
            UpdateFormState();
            SetModalResult(ModalResult::Cancel);
            return;
        }
        UpdateFormState();
    };

    actUsun = new TQelDBAction(QStringLiteral("Usuń"), ActionList());
    actUsun->setObjectName("actUsun");
    actUsun->SetActionStates(akcje_zlecenia::kUsun);
    actUsun->BeforeTransaction = [](TQelDBAction&) {
        if (!AskYesNo("Czy usunąć dane zlecenia z systemu ?"))
            throw SilentAbort();
    };
    actUsun->InsideTransaction = [this](TQelDBAction&) { FdmZlecenia->ZleceniaUsun(); };
    actUsun->AfterCommit = [this](TQelDBAction&) {
        UpdateFormState();
        if (IsModalForm())
            SetModalResult(ModalResult::OK);
    };

    actDrukuj = new TQelAction(QStringLiteral("Drukuj"), ActionList());
    actDrukuj->setObjectName("actDrukuj");
    actDrukuj->SetActionStates(akcje_zlecenia::kDrukuj);
    actDrukuj->setVisible(false);
    actDrukuj->OnExecute = [this](TQelAction&) { Drukuj(); };

    // Closing an order being edited saves it first.
    actKoniec->SetActionStates(ActionStateLists());
    actKoniec->BeforeExecute = [this](TQelAction&) {
        UpdateFormState();
        if (FdmZlecenia && Editing(FdmZlecenia->Zlecenia) && !actZapisz->Execute())
            throw SilentAbort();
    };

    DodajPrzycisk(actZapisz, "btZapisz", 0);
    DodajPrzycisk(actAnuluj, "btAnuluj", 1);
    DodajPrzycisk(actUsun, "btUsun", 2);
    DodajPrzycisk(actDrukuj, "btDrukuj", 3);
}

TfrmZleceniaTemplate::~TfrmZleceniaTemplate()
{
    ZwolnijPrzyNiszczeniu(skOsoby_);
    ZwolnijPrzyNiszczeniu(prnHistoria_);
    ZwolnijPrzyNiszczeniu(prnSzpitala_);
    Odlacz();
}

std::int64_t TfrmZleceniaTemplate::ZakladFormy() const
{
    if (FZakladOrg > 0)
        return FZakladOrg;
    return FobjDaneWizyty ? FobjDaneWizyty->Zaklad() : 0;
}

std::int64_t TfrmZleceniaTemplate::Uzytkownik() const
{
    TQelProgram* program = TQelProgram::Current();
    return program ? program->UserKey() : 0;
}

void TfrmZleceniaTemplate::Install()
{
    if (!Installed()) {
        FobjDaneWizyty = dynamic_cast<TobjDaneWizyty*>(ParamObject());
        if (ZleceniaOtwierajacego) {
            FdmZlecenia = ZleceniaOtwierajacego;
            FZleceniaZewnetrzne = true;
        } else if (FobjDaneWizyty) {
            FdmZlecenia = &FobjDaneWizyty->dmZlecenia();
            FZleceniaZewnetrzne = true;
        } else {
            TdmSystem* system = dmSystem();
            if (!system)
                throw Error("Brak połączenia z bazą danych");
            wlasne_ = std::make_unique<TdmZlecenia>(*system);
            FdmZlecenia = wlasne_.get();
            FZleceniaZewnetrzne = false;
        }
        Podlacz();
        const std::string stan = TrimmedTextIfPresent(FdmZlecenia->Zlecenia, "STAN");
        if (stan == "E" || stan == "F" || stan == "G")
            UkryjNaKiedy();
        if (IsModalForm())
            setWindowFlags(windowFlags() & ~(Qt::WindowMinMaxButtonsHint | Qt::WindowSystemMenuHint));
    }
    TqelEditForm::Install();
    FZleceniaState = FdmZlecenia->Zlecenia.State();
    UpdateFormState();
}

void TfrmZleceniaTemplate::Podlacz()
{
    for (auto& w : wiazania_)
        w(&FdmZlecenia->Zlecenia);
    observer_ = FdmZlecenia->Zlecenia.AddDataObserver([this] { UpdateFormState(); });
    podlaczony_ = true;
}

void TfrmZleceniaTemplate::Odlacz()
{
    if (!podlaczony_ || !FdmZlecenia)
        return;
    podlaczony_ = false;
    FdmZlecenia->Zlecenia.RemoveDataObserver(observer_);
    for (auto& w : wiazania_)
        w(nullptr);
}

void TfrmZleceniaTemplate::ActionListQelTestForm()
{
    TqelEditForm::ActionListQelTestForm();
    FormStateFlags& f = ActionList()->States();
    if (!podlaczony_ || !FdmZlecenia) {
        UstawStanyZlecenia(nullptr, 0, 0, f);
        return;
    }
    const DaneStanuZlecenia d = DaneStanuZlecenia::Z(&FdmZlecenia->Zlecenia);
    UstawStanyZlecenia(&d, ZakladFormy(), Uzytkownik(), f);
    DoKogo->SetLeftButtonVisible(ActionStateLists::Parse(akcje_zlecenia::kCanEdit).Holds(f));
    DoKogo->SetRightButtonVisible(DoKogo->LeftButtonVisible() && FieldIntIfPresent(FdmZlecenia->Zlecenia, "DO_KOGO") > 0);
}

void TfrmZleceniaTemplate::ZapiszWTransakcji() { FdmZlecenia->ZleceniaZapisz(); }

void TfrmZleceniaTemplate::CheckClose()
{
    UpdateFormState();
    if (FdmZlecenia && Editing(FdmZlecenia->Zlecenia) && !FZamknieciePoAnulowaniu)
        throw Error(kNajpierwZakonczEdycje);
    TqelEditForm::CheckClose();
}

void TfrmZleceniaTemplate::SaveFormMemory()
{
    if (!FZleceniaZewnetrzne && FdmZlecenia)
        FdmZlecenia->ZleceniaWyczysc();
}

void TfrmZleceniaTemplate::UkryjWiersz(QWidget* pole)
{
    if (!pole)
        return;
    pole->setVisible(false);
    if (QWidget* label = UkladOpisu->labelForField(pole))
        label->setVisible(false);
}

void TfrmZleceniaTemplate::UkryjNaKiedy() { UkryjWiersz(naKiedy_); }
void TfrmZleceniaTemplate::UkryjWykZaklad() { UkryjWiersz(wykZaklad_); }
void TfrmZleceniaTemplate::UkryjDoKogo() { UkryjWiersz(DoKogo); }
void TfrmZleceniaTemplate::UkryjZlecajacego()
{
    UkryjWiersz(zlcZaklad_);
    UkryjWiersz(zlcOsoba_);
}

bool TfrmZleceniaTemplate::WyborOsobyWykonawcy(std::int64_t& AOsoba, std::string& ANazwa)
{
    TQelClientDataSet& z = FdmZlecenia->Zlecenia;
    if (!Biezacy(z))
        return false;
    FormOptions opcje;
    opcje.modal = true;
    opcje.masterForm = this;
    opcje.args = {false, true, std::string(), 'Z', static_cast<int>(FieldIntIfPresent(z, "WYK_ZAKLAD")),
                  TrimmedTextIfPresent(z, "wyk_NazwaZakladu")};
    if (!ExecuteForm(skOsoby_, opcje) || SeekResultKey() <= 0)
        return false;
    AOsoba = SeekResultKey();
    TQelClientDataSet* wynik = SeekResultDataSet();
    ANazwa = wynik && Biezacy(*wynik) ? TrimmedTextIfPresent(*wynik, "NazwImie") : std::string();
    return true;
}

void TfrmZleceniaTemplate::WybierzOsobe()
{
    std::int64_t osoba = 0;
    std::string nazwa;
    if (WyborOsobyWykonawcy(osoba, nazwa))
        DoKogo->WriteData(Variant(osoba), nazwa);
}

std::string TfrmZleceniaTemplate::RodzajeWydruku()
{
    TQelClientDataSet& z = FdmZlecenia->Zlecenia;
    return RodzajeWydrukuZlecenia(TrimmedText(z, "TYP"), FieldIntIfPresent(z, "PODTYP"));
}

void TfrmZleceniaTemplate::Drukuj()
{
    if (!FobjDaneWizyty || !FdmZlecenia || !Biezacy(FdmZlecenia->Zlecenia))
        return;
    TQelClientDataSet& z = FdmZlecenia->Zlecenia;
    const std::string rodzaje = RodzajeWydruku();
    // A hospital ward prints through the stay's printout, for the ward;
    // an office through its own, for the office.
    const bool szpital = FobjDaneWizyty->FRodzajObiektu != "P";
    const std::int64_t jednostka =
        FobjDaneWizyty->FieldByName(szpital ? "OddzialSzpitala" : "dozodor").AsInteger();
    const std::string nazwa =
        FobjDaneWizyty->FieldByName(szpital ? "NazwaOddzialuSzpitala" : "NazwaDozodoru").AsString();
    const int zlecenie = static_cast<int>(FieldInt(z, "KLUCZ"));
    FormOptions opcje;
    opcje.masterForm = this;
    opcje.paramObject = FobjDaneWizyty;
    opcje.unitKey = static_cast<int>(jednostka);
    opcje.unitName = nazwa;
    opcje.modal = true;
    if (szpital) {
        // The stay's printout takes a procedure entry's key before the
        // order's: none here.
        opcje.args = {rodzaje, static_cast<int>(jednostka), nazwa, 0, zlecenie};
        ExecuteFormByName("TprnSzpitalnaHistoriaChoroby", prnSzpitala_, opcje, kSzpitalnaHistoriaChoroby);
        return;
    }
    opcje.args = {rodzaje, static_cast<int>(jednostka), nazwa, zlecenie};
    ExecuteFormByName("TprnHistoriaChoroby", prnHistoria_, opcje, "Drukowanie historii choroby");
}

} // namespace qel
