#include "wrkGrupowyEWUS.h"

#include "GrupowyEwus.h"
#include "HarmonogramEwus.h"
#include "QelActions.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelNiedostepne.h"
#include "QelProgram.h"
#include "dPacjenci.h"
#include "dSAOAP_NFZ.h"
#include "dSystem.h"
#include "oDaneWizyty.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qel {

namespace {

const std::vector<std::string> kDzialania = {
    "Weryfikacja w e-WUŚ zapisanych na dzisiaj pacjentów przychodni",
    "Weryfikacja w e-WUŚ dzisiejszych pacjentów przychodni",
    "Weryfikacja w e-WUŚ bieżących pacjentów szpitala",
    "Uzupełnienie braków opisu uprawnień dla wizyt w dozodorach na podstawie e-WUŚ lub oświadczeń",
    "Uzupełnienie opisu uprawnień dla zakończonych pobytów szpitalnych",
    "Uzupełnienie opisu uprawnień dla odmów izby przyjęć",
    "Weryfikacja w e-WUŚ stałych pacjentów poradni",
};

} // namespace

TwrkGrupowyEWUS::TwrkGrupowyEWUS(QWidget* parent) : TqelWorkForm(parent)
{
    setObjectName("wrkGrupowyEWUS");
    setWindowTitle(QStringLiteral("Grupowa obsługa systemu e-WUŚ"));
    TekstPytania = "Czy rozpocząć pracę ?";

    auto* lay = static_cast<QVBoxLayout*>(layout());
    rgDzialanie_ = new TQelRadioGroup(this);
    rgDzialanie_->setObjectName("rgDzialanie");
    rgDzialanie_->SetCaption("Działanie");
    rgDzialanie_->SetItems(kDzialania);
    rgDzialanie_->SetColumns(2);
    rgDzialanie_->SetItemIndex(0);
    lay->insertWidget(0, rgDzialanie_);
    chkTylkoNFZ_ = new QCheckBox(QStringLiteral("Weryfikacja tylko dla pobytów finansowanych z NFZ"), this);
    chkTylkoNFZ_->setObjectName("TylkoNFZ");
    lay->insertWidget(1, chkTylkoNFZ_);

    // The list is a page beside the remarks.
    auto* strony = findChild<QTabWidget*>();
    grdWykaz_ = new TQelDBGrid(strony);
    grdWykaz_->setObjectName("grdWykaz");
    strony->insertTab(0, grdWykaz_, QStringLiteral("Wykaz"));
    strony->setCurrentIndex(0);

    // The template's row of buttons ends with the closing one.
    auto* zamknij = new TQelAction(QStringLiteral("Zamknij"), ActionList());
    zamknij->setObjectName("actZamknij");
    zamknij->SetActionStates("[FORM]\n!WORKING");
    zamknij->OnExecute = [this](TQelAction&) {
        if (IsModalForm())
            SetModalResult(ModalResult::OK);
        else
            close();
    };
    if (auto* przyciski = qobject_cast<QHBoxLayout*>(lay->itemAt(lay->count() - 1)->layout())) {
        auto* przycisk = new QPushButton(zamknij->text(), this);
        przycisk->setObjectName("btnZamknij");
        zamknij->LinkControl(przycisk);
        connect(przycisk, &QPushButton::clicked, zamknij, &QAction::trigger);
        przyciski->addWidget(przycisk);
    }

    // Changing the action empties the list.
    rgDzialanie_->OnChange = [this](TQelRadioGroup&) {
        if (dm_)
            dm_->Wykaz.EmptyDataSet();
        UpdateFormState();
    };
    resize(1100, 680);
}

TwrkGrupowyEWUS::~TwrkGrupowyEWUS() = default;

void TwrkGrupowyEWUS::Install()
{
    const bool pierwszy = !Installed();
    TqelWorkForm::Install();
    if (!pierwszy)
        return;
    TdmSystem* system = dmSystem();
    if (!system || !dynamic_cast<TobjDaneWizyty*>(ParamObject()))
        throw Error("Brak danych wizyty");
    usr_ = ArgsAsString(0);
    psw_ = ArgsAsString(1);
    dm_ = std::make_unique<TdmGrupowyEwus>(*system);
    grdWykaz_->SetDataSet(&dm_->Wykaz);
    grdWykaz_->SetColumns({{"PESEL", "PESEL"},
                           {"NazwImieBaza", "Pacjent", 180},
                           {"NazwImieEWUS", "Nazwisko i imię z potwierdzenia", 220},
                           {"Blad", " ", 24},
                           {"OpisStatusu", "Status", 260},
                           {"Uwagi", " ", 160},
                           {"ozn_rec", "Rec", 50},
                           {"Prz_data", "Data przyjęcia"},
                           {"Wyp_data", "Data wypisu"},
                           {"Jednostki", "Jednostki", 200}});
    UpdateFormState();
}

void TwrkGrupowyEWUS::Uwaga(const std::string& tekst) { DoUwag(UwagaCzasowa(Now(), tekst)); }

void TwrkGrupowyEWUS::ExecuteDBWork()
{
    auto* obj = dynamic_cast<TobjDaneWizyty*>(ParamObject());
    TQelProgram* program = TQelProgram::Current();
    if (!obj || !program || !dm_)
        throw Error("Brak danych wizyty");
    const int dzialanie = rgDzialanie_->ItemIndex();
    if (dzialanie != 0 && dzialanie != 1)
        FunkcjaNiedostepna(kDzialania[static_cast<std::size_t>(dzialanie)]);
    WarunkiGrupowegoEwus w;
    w.Dzialanie = dzialanie;
    w.TylkoNFZ = chkTylkoNFZ_->isChecked();
    w.Dzis = Today();
    Uwaga("Pobieranie danych");
    for (const std::string& u : dm_->Wybierz(w))
        DoUwag(u);
    Uwaga("Weryfikacja w e-WUŚ");
    TdmPacjenci& pacjenci = obj->dmPacjenci();
    if (!pacjenci.NadawcaSprawdzenia)
        throw Error("Brak lub błędny oddział NFZ w danych instalacji");
    const NadawcaEWUS n = pacjenci.NadawcaSprawdzenia();
    const std::string lekarz = n.Typ == "LEK" ? program->eWUS().idntLek : std::string();
    SprawdzUprawnieniaGrupowoEWUS(KontekstEWUSProgramu(*program), usr_, psw_, n.Oddzial, n.Typ, n.Ident, lekarz,
                                  dm_->Wykaz, false, false);
    Uwaga("Zapamietywanie wyników");
    for (const std::string& u : dm_->ZapiszOdpowiedzi(pacjenci, Now()))
        DoUwag(u);
    dm_->Wykaz.First();
}

void TwrkGrupowyEWUS::ActionListQelTestForm()
{
    TqelWorkForm::ActionListQelTestForm();
    chkTylkoNFZ_->setEnabled(!Working() && rgDzialanie_->ItemIndex() <= 2);
    rgDzialanie_->setEnabled(!Working());
}

} // namespace qel
