/*
 * Gathers the conditions of a group send to the central queues and starts the run once the user
 * agrees. Install builds the data modules from the session object and must come before
 * ExecuteWork, which refuses to go on while dm_ is empty. Warunki() turns the controls into one
 * value, and both the run and the look of the form are worked out from it. Handlers that change a
 * condition the look depends on end in UpdateFormState, while ActionListQelTestForm sets the
 * captions and the visible rows.
 */
#include "wrkAP_KOLCE.h"

#include "QelActions.h"
#include "QelControls.h"
#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelProgram.h"
#include "QelUserInteraction.h"
#include "dPacjenci.h"
#include "dSystem.h"
#include "dZlecenia.h"
#include "oDaneWizyty.h"
#include "sFirmy.h"
#include "sProcedury.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qel {

namespace {

// A null key becomes 0, so 0 means "nothing chosen" in the conditions and callers test for a key
// above 0.
std::int64_t Klucz(const TQelButtonedEdit* edit)
{
    return edit->KeyValue().IsNull() ? 0 : edit->KeyValue().AsInteger();
}

} // namespace

TwrkAP_KOLCE::TwrkAP_KOLCE(QWidget* parent) : TqelWorkForm(parent)
{
    setObjectName("wrkAP_KOLCE");
    setWindowTitle(QString::fromUtf8("Grupwe wysyłanie danych do kolejek centralnych "));
    TekstPytania = "Czy rozpocząć wysyłkę ?";

    // The cast is unchecked: the base constructor must already have given the form a QVBoxLayout.
    auto* lay = static_cast<QVBoxLayout*>(layout());
    auto* box = new QGroupBox(this);
    auto* wiersz = new QHBoxLayout(box);
    Zakres = new TQelRadioGroup(box);
    Zakres->setObjectName("Zakres");
    Zakres->SetCaption("Zakres");
    Zakres->SetItems(ZakresyGrupowegoKolce());
    // Selected before OnChange is assigned, so this first choice cannot reach the handler while
    // the controls below are still null. The run button starts with the caption of the same
    // kWykonane.
    Zakres->SetItemIndex(kWykonane);
    Zakres->OnChange = [this](TQelRadioGroup&) { UpdateFormState(); };
    wiersz->addWidget(Zakres, 1);

    auto* pola = new QWidget(box);
    form_ = new QFormLayout(pola);
    Data_od = new TQelDate(pola);
    Data_od->setObjectName("Data_od");
    Data_do = new TQelDate(pola);
    Data_do->setObjectName("Data_do");
    // Wide enough for a click into the text to land on the text.
    Data_od->setMinimumWidth(130);
    Data_do->setMinimumWidth(130);
    Data_od->OnChange = [this](TQelDate&) { UpdateFormState(); };
    Data_do->OnChange = [this](TQelDate&) { UpdateFormState(); };
    LWedlug = new QLabel(pola);
    LWedlug->setObjectName("LWedlug");
    auto* okres = new QHBoxLayout;
    okres->addWidget(Data_od);
    auto* doDnia = new QLabel(QStringLiteral("do"), pola);
    doDnia->setBuddy(Data_do);
    okres->addWidget(doDnia);
    okres->addWidget(Data_do);
    okres->addWidget(LWedlug, 1);
    form_->addRow(QStringLiteral("Za okres od"), okres);

    Zaklad = new TQelButtonedEdit(pola);
    Zaklad->setObjectName("Zaklad");
    // Read-only, because the name must come together with its key: typed text would leave
    // KeyValue() pointing at something else.
    Zaklad->setReadOnly(true);
    Zaklad->OnLeftButtonClick = [this](TQelButtonedEdit&) { ZakladLeftButtonClick(); };
    Zaklad->OnRightButtonClick = [this](TQelButtonedEdit&) { ZakladRightButtonClick(); };
    form_->addRow(QStringLiteral("Jednostka"), Zaklad);

    // The field and its code share one widget, so that the form layout can show or hide them as a
    // single row.
    auto* procedura = new QWidget(pola);
    procedura->setObjectName("WierszProcedury");
    auto* procLay = new QHBoxLayout(procedura);
    procLay->setContentsMargins(0, 0, 0, 0);
    Procedura = new TQelButtonedEdit(procedura);
    Procedura->setObjectName("Procedura");
    Procedura->setReadOnly(true);
    Procedura->OnLeftButtonClick = [this](TQelButtonedEdit&) { ProceduraLeftButtonClick(); };
    Procedura->OnRightButtonClick = [this](TQelButtonedEdit&) { ProceduraRightButtonClick(); };
    KodProcedury = new QLineEdit(procedura);
    KodProcedury->setObjectName("KodProcedury");
    KodProcedury->setReadOnly(true);
    KodProcedury->setMaximumWidth(120);
    procLay->addWidget(Procedura, 1);
    procLay->addWidget(KodProcedury);
    form_->addRow(QStringLiteral("Procedura"), procedura);

    Uzasadnienie = new QPlainTextEdit(pola);
    Uzasadnienie->setObjectName("Uzasadnienie");
    Uzasadnienie->setMaximumHeight(60);
    form_->addRow(QStringLiteral("Uzasadnienie przy braku rozpoznania"), Uzasadnienie);
    form_->setRowVisible(Uzasadnienie, false);

    BezKolejek = new QCheckBox(QStringLiteral("Także pacjenci do NFZ ale nie wpisani do kolejki"), pola);
    BezKolejek->setObjectName("BezKolejek");
    connect(BezKolejek, &QCheckBox::toggled, this, [this] { UpdateFormState(); });
    form_->addRow(BezKolejek);
    UwzgledniacSerie = new QCheckBox(QString::fromUtf8("Uwzględniać pozycje serii zapisów"), pola);
    UwzgledniacSerie->setObjectName("UwzgledniacSerie");
    form_->addRow(UwzgledniacSerie);
    TylkoBledy = new QCheckBox(QString::fromUtf8("Pokazuj tylko błędy"), pola);
    TylkoBledy->setObjectName("TylkoBledy");
    form_->addRow(TylkoBledy);
    wiersz->addWidget(pola, 2);
    lay->insertWidget(0, box);

    // The run button takes the place of the template's transaction action.
    if (auto* przyciski = qobject_cast<QHBoxLayout*>(lay->itemAt(lay->count() - 1)->layout())) {
        // The template's button is recognised by its caption, so this search has to run before the
        // new button exists. It is hidden and not deleted, as the form still owns it.
        for (auto* b : findChildren<QPushButton*>())
            if (b->text() == actDBExecute->text())
                b->hide();
        btnWyslij_ = new QPushButton(QString::fromStdString(PrzyciskZakresu(kWykonane)), this);
        btnWyslij_->setObjectName("btnWyslij");
        actExecute->setObjectName("actWyslij");
        // The click goes through actExecute, so the button and the action share one caption and
        // one way of starting the run.
        actExecute->LinkControl(btnWyslij_);
        connect(btnWyslij_, &QPushButton::clicked, actExecute, &QAction::trigger);
        przyciski->insertWidget(0, btnWyslij_);
        auto* zamknij = new TQelAction(QStringLiteral("Zamknij"), ActionList());
        zamknij->setObjectName("actZamknij");
        zamknij->OnExecute = [this](TQelAction&) {
            if (IsModalForm())
                SetModalResult(ModalResult::OK);
            else
                close();
        };
        auto* przycisk = new QPushButton(zamknij->text(), this);
        przycisk->setObjectName("btnZamknij");
        zamknij->LinkControl(przycisk);
        connect(przycisk, &QPushButton::clicked, zamknij, &QAction::trigger);
        przyciski->addWidget(przycisk);
    }
    // The period starts as one day, yesterday: opened on the 15th, it runs from the 14th to the
    // 14th. The dates are set last, when every control that a change handler may read exists.
    Data_od->SetDate(Today() - 1);
    Data_do->SetDate(Today() - 1);
    resize(1000, 640);
}

TwrkAP_KOLCE::~TwrkAP_KOLCE()
{
    // Users go before what they use: dm_ was built on a reference to *FdmAP_KOLCE, and FdmAP_KOLCE
    // holds plain pointers to FdmPacjenci and FdmZlecenia, which the members' own destruction
    // frees afterwards.
    ReleaseForm(skZaklady);
    ReleaseForm(skProcedury);
    dm_.reset();
    FdmAP_KOLCE.reset();
}

void TwrkAP_KOLCE::Install()
{
    // The modules are made once, on the first call; a later call only repeats the base Install and
    // the refresh. Both checks throw before anything is created.
    if (!Installed()) {
        auto* obj = dynamic_cast<TobjDaneWizyty*>(ParamObject());
        if (!obj)
            throw Error("Brak danych wizyty");
        TdmSystem* system = dmSystem();
        if (!system)
            throw Error("Brak połączenia z bazą danych");
        FRodzajObiektu = obj->RodzajObiektu();
        FdmPacjenci = std::make_unique<TdmPacjenci>(*system, obj->KontekstPacjentow());
        FdmZlecenia = std::make_unique<TdmZlecenia>(*system);
        // A supplied KontekstKolejek wins over the running program; with neither, the exchange
        // gets a default-constructed context.
        KolceProgramContext kontekst;
        if (KontekstKolejek)
            kontekst = KontekstKolejek();
        else if (TQelProgram* program = TQelProgram::Current())
            kontekst = KolceProgramContext::ZProgramu(*program);
        FdmAP_KOLCE = std::make_unique<TdmAP_KOLCE>(*system, std::move(kontekst));
        // Plain pointers without ownership: the two modules stay members of this form and have to
        // outlive FdmAP_KOLCE.
        FdmAP_KOLCE->dmPacjenci = FdmPacjenci.get();
        FdmAP_KOLCE->dmZlecenia = FdmZlecenia.get();
        dm_ = std::make_unique<TdmGrupoweKolce>(*system, *FdmAP_KOLCE);
    }
    TqelWorkForm::Install();
    UpdateFormState();
}

// Returns a copy, so a run keeps the conditions it was started with even if a control changes
// later. Rows are read whether they are shown or not.
WarunkiGrupowegoKolce TwrkAP_KOLCE::Warunki() const
{
    WarunkiGrupowegoKolce w;
    w.Zakres = Zakres->ItemIndex();
    w.DataOd = Data_od->GetDate();
    w.DataDo = Data_do->GetDate();
    w.RodzajObiektu = FRodzajObiektu;
    w.Zaklad = Klucz(Zaklad);
    w.Procedura = Klucz(Procedura);
    w.KodProcedury = KodProcedury->text().toStdString();
    w.Uzasadnienie = Uzasadnienie->toPlainText().toStdString();
    w.BezKolejek = BezKolejek->isChecked();
    w.UwzgledniacSerie = UwzgledniacSerie->isChecked();
    w.TylkoBledy = TylkoBledy->isChecked();
    return w;
}

void TwrkAP_KOLCE::ZakladLeftButtonClick()
{
    TQelOpenDataObject wybrany;
    FormOptions o;
    o.modal = true;
    o.masterForm = this;
    // Any kind other than "P" is passed on as "O", so the chooser gets just these two values.
    o.args = {Arg(std::string(FRodzajObiektu == "P" ? "P" : "O"))};
    o.paramObject = &wybrany;
    // Leaving the chooser without a pick keeps the previous unit. The local object can carry the
    // result because the modal call returns before it goes out of scope.
    if (!ExecuteForm(skZaklady, o))
        return;
    const std::int64_t klucz = wybrany.IntOf("KLUCZ");
    if (klucz > 0)
        Zaklad->SetData(Variant(klucz), dm_->NazwaZakladu(klucz));
    UpdateFormState();
}

void TwrkAP_KOLCE::ZakladRightButtonClick()
{
    // The empty Variant makes Klucz() return 0 again, which also hides the clearing button at the
    // next state test.
    Zaklad->SetData(Variant(), {});
    UpdateFormState();
}

void TwrkAP_KOLCE::ProceduraLeftButtonClick()
{
    FormOptions o;
    o.modal = true;
    o.masterForm = this;
    // Emptied before the chooser opens, so that a key left by an earlier search is not taken for
    // this one's result.
    LastSeek() = {};
    if (!ExecuteForm(skProcedury, o))
        return;
    const std::int64_t klucz = SeekResultKey();
    if (klucz > 0) {
        // Name and code are read in one call and set together, since Warunki() passes on the key
        // and the code side by side.
        const auto [nazwa, kod] = dm_->Procedura(klucz);
        Procedura->SetData(Variant(klucz), nazwa);
        KodProcedury->setText(QString::fromStdString(kod));
    }
    UpdateFormState();
}

void TwrkAP_KOLCE::ProceduraRightButtonClick()
{
    Procedura->SetData(Variant(), {});
    // The code sits in a field of its own and would otherwise stay in the conditions after the
    // procedure is gone.
    KodProcedury->clear();
    UpdateFormState();
}

void TwrkAP_KOLCE::DopiszWynik(const std::string& uwaga) { DoUwag(uwaga); }

void TwrkAP_KOLCE::ExecuteWork()
{
    if (!dm_)
        throw Error("Brak danych wizyty");
    // The conditions are read once: what is checked here is exactly what Wykonaj receives after
    // the question.
    const WarunkiGrupowegoKolce w = Warunki();
    SprawdzGrupoweKolce(w, Now());
    if (!AskYesNo(TekstPytania))
        return;
    // The remarks' print and save follow what the run wrote, also when it
    // stopped.
    struct PoPracy {
        TwrkAP_KOLCE& okno;
        // Runs on every exit from here on, an exception from Wykonaj included. After a full run it
        // comes once the closing message has been dismissed; a "no" to the question returns before
        // this object exists.
        ~PoPracy()
        {
            okno.RefreshCounter();
            okno.UpdateFormState();
        }
    } poPracy{*this};
    // Wykonaj knows nothing of the window: remarks come back through the first function and the
    // progress count through the second.
    dm_->Wykonaj(
        w, [this](const std::string& u) { DopiszWynik(u); }, [this] { PlusLicznik(); });
    InfoMessage("Koniec");
}

void TwrkAP_KOLCE::ActionListQelTestForm()
{
    TqelWorkForm::ActionListQelTestForm();
    // Zakres stays null until the constructor body makes it, and Warunki() would dereference it,
    // so an earlier state test stops here.
    if (!Zakres)
        return;
    const WarunkiGrupowegoKolce w = Warunki();
    const bool rezerwacje = ZakresRezerwacji(w.Zakres);
    // Only what changed is touched: the state is tested at every key typed.
    const QString wedlug = QString::fromStdString(WedlugDatyZakresu(w.Zakres));
    if (LWedlug->text() != wedlug)
        LWedlug->setText(wedlug);
    const QString przycisk = QString::fromStdString(PrzyciskZakresu(w.Zakres));
    if (actExecute->text() != przycisk)
        actExecute->setText(przycisk);
    if (btnWyslij_ && btnWyslij_->text() != przycisk)
        btnWyslij_->setText(przycisk);
    // isVisibleTo(this) tells whether the row would show once the window does; isVisible() would
    // be false for every row of an unopened form and defeat the comparison. Inside the lambda w is
    // the widget, not the conditions.
    auto pokaz = [this](QWidget* w, bool widoczny) {
        if (w->isVisibleTo(this) != widoczny)
            form_->setRowVisible(w, widoczny);
    };
    // The parent is the widget holding both the procedure and its code, the one the form layout
    // knows as the row.
    pokaz(Procedura->parentWidget(), rezerwacje);
    pokaz(BezKolejek, rezerwacje);
    pokaz(UwzgledniacSerie, PokazSerie(w));
    // The clearing button appears only while there is a key to clear.
    Zaklad->SetRightButtonVisible(w.Zaklad > 0);
    Procedura->SetRightButtonVisible(w.Procedura > 0);
}

} // namespace qel
