#include "wImportySlownikowNFZ.h"

#include "QelActions.h"
#include "QelDBGrid.h"
#include "QelErrors.h"
#include "QelForms.h"
#include "QelProg.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "RegisterForms.h"
#include "dBrokerWyrMed.h"
#include "dImportKodSpecRozl.h"
#include "dImportUbezpUE.h"
#include "dKodyTerytorialne.h"
#include "dSwiadczeniaPacjenta.h"
#include "dSystem.h"

#include <QClipboard>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qel {

namespace {

// The NFZ page of the dictionaries for providers.
constexpr const char* kSlownikiNFZ = "https://www.nfz.gov.pl/dla-swiadczeniodawcy/slowniki/";

// The imports' right (ADMINISTRACYJNE.IMPORTYROZNE "YES"), checked when the
// wizard is installed, whatever opens it: the menu and a call by name alike.
void PrawoImportow()
{
    FormEnvironment* env = CurrentFormEnvironment();
    if (env && env->IsSysdba())
        return;
    const std::optional<std::string> v = env ? env->UserRightValue("ADMINISTRACYJNE", "IMPORTYROZNE", 0) : std::nullopt;
    if (!v || UpperCase(Trim(*v)) != "YES")
        throw Error("Brak uprawnień");
}

// A step started from a widget: its error shown by the global handler.
void Wykonaj(const std::function<void()>& krok)
{
    try {
        krok();
    } catch (const std::exception& e) {
        HandleException(e);
    }
}

TdmSystem& System()
{
    TdmSystem* system = dmSystem();
    if (!system)
        throw Error("Brak połączenia z bazą danych");
    return *system;
}

// The download link keeps its address in the clipboard, with the note
// under it.
void LinkDoSchowka(TwrkImportRejestru& form, QGridLayout* pola)
{
    auto* link = form.findChild<QLabel*>("lblAdres");
    if (!link)
        return;
    QObject::disconnect(link, &QLabel::linkActivated, nullptr, nullptr);
    QObject::connect(link, &QLabel::linkActivated, &form, [](const QString& url) {
        QGuiApplication::clipboard()->setText(url);
        InfoMessage("Adres zapamiętany");
    });
    auto* uwaga = new QLabel(QStringLiteral("UWAGA : Kliknięcie na powyższy link zapamiętuje adres w schowku"), &form);
    uwaga->setObjectName("lblUwagaLink");
    pola->addWidget(uwaga, 2, 1, 1, 2);
}

} // namespace

// ---- EU insurance institutions

TwrkImportUbezpUE::TwrkImportUbezpUE(QWidget* parent) : TwrkImportRejestru({}, parent)
{
    setObjectName("wrkImportUbezpUE");
    setWindowTitle(QStringLiteral("Import danych o ubezpieczycielach UE"));
}

TwrkImportUbezpUE::~TwrkImportUbezpUE() = default;

void TwrkImportUbezpUE::Install()
{
    PrawoImportow();
    dm_ = std::make_unique<TdmKodyTerytorialne>(System());
    TwrkImportRejestru::Install();
}

void TwrkImportUbezpUE::ExecuteDBWork()
{
    TImportUbezpUE import(*dm_);
    import.OnLicznik = [this](std::int64_t) { PlusLicznik(); };
    import.Przerwano = [this] { return Cancel(); };
    Importuj([&] { import.Importuj(PlikWejsciowy()); });
}

// ---- medical devices

TwrkImportWyrMed::TwrkImportWyrMed(QWidget* parent) : TwrkImportRejestru(kSlownikiNFZ, parent)
{
    setObjectName("wrkImportWyrMed");
    setWindowTitle(QStringLiteral("Import wyrobów medycznych"));
    LinkDoSchowka(*this, Pola());
}

TwrkImportWyrMed::~TwrkImportWyrMed() = default;

void TwrkImportWyrMed::Install()
{
    PrawoImportow();
    dm_ = std::make_unique<TdmBrokerWyrMed>(System());
    TwrkImportRejestru::Install();
}

void TwrkImportWyrMed::ExecuteDBWork()
{
    Importuj([&] { dm_->ImportSlownikow(PlikWejsciowy()); });
}

// ---- special settlement codes

TwrkImportKodSpecRozl::TwrkImportKodSpecRozl(QWidget* parent) : TwrkImportRejestru(kSlownikiNFZ, parent)
{
    setObjectName("wrkImportKodSpecRozl");
    setWindowTitle(QStringLiteral("Import słownika kodów specjalnego rozliczenia"));
    LinkDoSchowka(*this, Pola());
    Pola()->addWidget(new QLabel(QStringLiteral("W wykazie kodów można podać zakres wieku pacjenta dla poszczególnych "
                                                "współczynników"),
                                 this),
                      3, 0, 1, 3);

    auto* gb = new QGroupBox(QStringLiteral("Wykaz kodów"), this);
    gb->setObjectName("gbWykazKodow");
    auto* v = new QVBoxLayout(gb);
    btnOtworz_ = new QPushButton(QStringLiteral("Otwórz wykaz kodów"), gb);
    btnOtworz_->setObjectName("btnOtworzWykaz");
    v->addWidget(btnOtworz_, 0, Qt::AlignLeft);
    auto* h = new QHBoxLayout;
    grdKody_ = new TQelDBGrid(gb);
    grdKody_->setObjectName("grdKody");
    grdKody_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdKody_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdWsp_ = new TQelDBGrid(gb);
    grdWsp_->setObjectName("grdWspolczynniki");
    grdWsp_->installEventFilter(this);
    h->addWidget(grdKody_, 2);
    h->addWidget(grdWsp_, 3);
    v->addLayout(h, 1);
    Pola()->addWidget(gb, 4, 0, 1, 3);
    Pola()->setRowStretch(4, 1);
    connect(btnOtworz_, &QPushButton::clicked, this, [this] { Wykonaj([this] { OtworzWykaz(); }); });

    const auto pytanie = actDBExecute->BeforeTransaction;
    actDBExecute->BeforeTransaction = [this, pytanie](TQelDBAction& a) {
        pytanie(a);
        grdKody_->SetDataSet(nullptr);
        grdWsp_->SetDataSet(nullptr);
        dm_->SpecRozliczenie.Close();
        dm_->SpecRozliczenieWsp.Close();
    };
}

TwrkImportKodSpecRozl::~TwrkImportKodSpecRozl()
{
    grdKody_->SetDataSet(nullptr);
    grdWsp_->SetDataSet(nullptr);
}

void TwrkImportKodSpecRozl::Install()
{
    PrawoImportow();
    dm_ = std::make_unique<TdmSwiadczeniaPacjenta>(System());
    dm_->SpecRozliczenie.AfterScroll = [this](TQelClientDataSet&) {
        if (!praca_ && !GetFormState("WORKING"))
            BiezacyKod();
    };
    TwrkImportRejestru::Install();
}

void TwrkImportKodSpecRozl::ActionListQelTestForm()
{
    TwrkImportRejestru::ActionListQelTestForm();
    const bool wolne = !GetFormState("WORKING");
    btnOtworz_->setEnabled(wolne);
    grdKody_->setEnabled(wolne);
    grdWsp_->setEnabled(wolne);
}

void TwrkImportKodSpecRozl::ExecuteDBWork()
{
    TImportKodSpecRozl import(*dm_);
    import.Przerwano = [this] { return Cancel(); };
    Importuj([&] { import.Importuj(PlikWejsciowy()); });
    praca_ = true;
    OtworzWykazKodow(*dm_);
    praca_ = false;
}

void TwrkImportKodSpecRozl::OtworzWykaz()
{
    ZapiszZakresy();
    grdKody_->SetDataSet(nullptr);
    praca_ = true;
    OtworzWykazKodow(*dm_);
    praca_ = false;
    grdKody_->SetDataSet(&dm_->SpecRozliczenie);
    grdKody_->SetColumns({{"KOD", "Kod", 80}, {"SPOSOB", "", 30}, {"NAZWA", "Opis", 300}});
    dm_->SpecRozliczenie.First();
    BiezacyKod();
}

void TwrkImportKodSpecRozl::BiezacyKod()
{
    grdWsp_->SetDataSet(nullptr);
    const std::string kod =
        dm_->SpecRozliczenie.Active() && !dm_->SpecRozliczenie.Eof() ? dm_->SpecRozliczenie.FieldByName("KOD").AsString()
                                                                       : std::string();
    OtworzWspolczynnikiKodu(*dm_, kod);
    grdWsp_->SetDataSet(&dm_->SpecRozliczenieWsp);
    grdWsp_->SetColumns({{"DATA_OD", "Ważne od", 80},
                         {"DATA_DO", "Ważne do", 80},
                         {"WSPOLCZYNNIK", "Wsp.", 50},
                         {"WIEK_OD", "Wiek od", 55},
                         {"WIEK_DO", "Wiek do", 55},
                         {"WSKAZNIK1_OD", "Wsk1 od", 60},
                         {"WSKAZNIK1_DO", "Wsk1 do", 60},
                         {"WSKAZNIK2_OD", "Wsk2 od", 60},
                         {"WSKAZNIK2_DO", "Wsk2 do", 60}});
}

void TwrkImportKodSpecRozl::ZapiszZakresy()
{
    if (!dm_ || !dm_->SpecRozliczenieWsp.Active())
        return;
    dm_->SpecRozliczenieWsp.CheckBrowseMode();
    if (dm_->SpecRozliczenieWsp.ChangeCount() == 0)
        return;
    System().RunTransaction([this] { ZapiszWspolczynniki(*dm_); });
}

bool TwrkImportKodSpecRozl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grdWsp_ && event->type() == QEvent::FocusOut && !grdWsp_->isAncestorOf(QWidget::focusWidget()))
        Wykonaj([this] { ZapiszZakresy(); });
    return TwrkImportRejestru::eventFilter(watched, event);
}

void ZarejestrujImportySlownikowNFZ()
{
    if (!FormFactoryRegistered("TwrkImportUbezpUE"))
        RegisterFormFactory("TwrkImportUbezpUE", [] { return new TwrkImportUbezpUE(); });
    if (!FormFactoryRegistered("TwrkImportWyrMed"))
        RegisterFormFactory("TwrkImportWyrMed", [] { return new TwrkImportWyrMed(); });
    if (!FormFactoryRegistered("TwrkImportKodSpecRozl"))
        RegisterFormFactory("TwrkImportKodSpecRozl", [] { return new TwrkImportKodSpecRozl(); });
}

} // namespace qel
