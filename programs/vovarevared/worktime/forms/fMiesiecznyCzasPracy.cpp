#include "fMiesiecznyCzasPracy.h"

#include "QelActions.h"
#include "QelClientDataSet.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelDateTime.h"
#include "QelDates.h"
#include "QelDialogs.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelMenuItems.h"
#include "QelNiedostepne.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "QelProgram.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dCzasPracy.h"
#include "dSystem.h"
#include "dZlecenia.h"
#include "sFirmy.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace qel {

namespace {

bool Jest(const TQelClientDataSet& ds)
{
    return ds.Active() && !ds.IsEmpty();
}

constexpr const char* kBrakSwiat =
    "Brak definicji świąt na bieżący miesiąc i następne\n\rMoże to spowodować wygenerowanie harmonogramu w dni "
    "wolne\n\rCzy kontynuować generowanie harmonogramu na podstawie kalendarza ?";

} // namespace

TfrmMiesiecznyCzasPracyLekPiel::TfrmMiesiecznyCzasPracyLekPiel(QWidget* parent) : TqelEditForm(parent)
{
    setObjectName("frmMiesiecznyCzasPracyLekPiel");
    setWindowTitle(QStringLiteral("Miesięczny czas pracy"));
    auto& p = ActionList()->Params();
    p.WriteAsString("USERRIGHTS", "ZAKLADKA", "MEDYCYNA");
    p.WriteAsString("USERRIGHTS", "PRAWO", "GRAFIKI");
    p.WriteAsString("USERRIGHTS", "RODZAJ", "F");
    p.WriteAsString("USERRIGHTS", "TYPDOTYCZY", "");
    TdmSystem* system = dmSystem();
    if (!system)
        throw Error("Brak połączenia z bazą danych");
    dm_ = std::make_unique<TdmCzasPracy>(*system);
    if (TQelProgram* program = TQelProgram::Current())
        WPortalu = program->WPortalu();
    Zbuduj();
    ZbudujAkcje();
    WybierzZaklad = [this]() -> std::int64_t {
        TQelOpenDataObject wybrany;
        FormOptions o;
        o.modal = true;
        o.masterForm = this;
        o.args = {Arg(rodzajDanych_ == "P" ? std::string("P") : std::string())};
        o.paramObject = &wybrany;
        if (!ExecuteForm(skZaklady_, o))
            return 0;
        return wybrany.IntOf("KLUCZ");
    };
}

TfrmMiesiecznyCzasPracyLekPiel::~TfrmMiesiecznyCzasPracyLekPiel()
{
    ReleaseForm(skZaklady_);
    for (int id : obserwatorzy_)
        dm_->Dyzur.RemoveDataObserver(id);
    dm_->Dyzur.AfterScroll = nullptr;
    dyzury_->SetDataSet(nullptr);
    for (TQelDBEdit* e : pola_)
        e->SetDataSource(nullptr, "");
    for (TQelDBComboBox* c : {rodzaj_, zaokraglenie_, usluga_})
        c->SetDataSource(nullptr, "");
    for (TQelDBCheckBox* c : {doPortalu_, wideo_})
        c->SetDataSource(nullptr, "");
    dm_->dmZnanyLekarz = nullptr;
    dm_.reset();
}

void TfrmMiesiecznyCzasPracyLekPiel::Zbuduj()
{
    auto* uklad = new QHBoxLayout;
    ClientLayout()->addLayout(uklad, 1);

    // The side menu: the month and the duty.
    menuBoczne_ = new QWidget(Client());
    menuBoczne_->setObjectName("pnlMenuBoczne");
    auto* boczne = new QVBoxLayout(menuBoczne_);
    boczne->setContentsMargins(0, 0, 0, 0);
    for (const char* nazwa : {"Harmonogram", "Pozycja grafiku"}) {
        auto* g = new QGroupBox(QString::fromUtf8(nazwa), menuBoczne_);
        g->setObjectName(nazwa[0] == 'H' ? "gbHarmonogram" : "gbPozycja");
        new QVBoxLayout(g);
        boczne->addWidget(g);
    }
    blokujNowe_ = new QCheckBox(QStringLiteral("Blokuj nowe"), menuBoczne_);
    blokujNowe_->setObjectName("cbBlokujNowe");
    menuBoczne_->findChild<QGroupBox*>("gbHarmonogram")->layout()->addWidget(blokujNowe_);
    boczne->addStretch(1);
    menuBoczne_->setFixedWidth(170);
    uklad->addWidget(menuBoczne_);

    auto* prawa = new QVBoxLayout;
    uklad->addLayout(prawa, 1);
    // The period.
    auto* okres = new QHBoxLayout;
    rok_ = new TQelComboBox(Client());
    rok_->setObjectName("ORok");
    miesiac_ = new TQelComboBox(Client());
    miesiac_->setObjectName("OMiesiac");
    odswiez_ = new QPushButton(QStringLiteral("Odśwież"), Client());
    odswiez_->setObjectName("btOdswiez");
    auto* etRok = new QLabel(QStringLiteral("Rok"), Client());
    etRok->setBuddy(rok_);
    auto* etMiesiac = new QLabel(QStringLiteral("Miesiąc"), Client());
    etMiesiac->setBuddy(miesiac_);
    okres->addWidget(etRok);
    okres->addWidget(rok_);
    okres->addWidget(etMiesiac);
    okres->addWidget(miesiac_);
    okres->addWidget(odswiez_);
    okres->addStretch(1);
    prawa->addLayout(okres);

    dyzury_ = new TQelDBGrid(Client());
    dyzury_->setObjectName("grdDyzury");
    dyzury_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dyzury_->SetColumns({{"OpisDoPortalu", "P", 24},
                         {"OpisWPortalu", "W", 24},
                         {"OpisVideo", "V", 24},
                         {"WskaznikBlokadyRezerwacji", "B", 24},
                         {"DZIEN_MIESIACA", "Dzień", 45},
                         {"OPIS_DNIA", "Opis dnia", 130},
                         {"GODZ", "Od", 55},
                         {"GODZ_DO", "Do", 55},
                         {"Ilosc_godz", "Godz", 50},
                         {"OPIS_TYPU_DYZURU", "Rodzaj pracy", 120},
                         {"OPIS_ZAKLADU", "Jednostka", 150},
                         {"IloscPacjentowSkrocony", "Pacjentów", 70},
                         {"OPIS_TYPU_NIEOBECNOSCI", "Nieobecność", 110},
                         {"OpisDlaZL", "Znany lekarz", 120}});
    prawa->addWidget(dyzury_, 1);

    // The editor of the current duty.
    edytor_ = new QWidget(Client());
    edytor_->setObjectName("pnlEdytor");
    auto* siatka = new QHBoxLayout(edytor_);
    siatka->setContentsMargins(0, 0, 0, 0);
    auto* lewa = new QFormLayout;
    auto* srodek = new QFormLayout;
    auto* prawy = new QFormLayout;
    siatka->addLayout(lewa);
    siatka->addLayout(srodek);
    siatka->addLayout(prawy, 1);
    auto* dzien = new QSpinBox(edytor_);
    dzien->setObjectName("edDzien");
    dzien->setRange(1, 31);
    auto* od = new QTimeEdit(edytor_);
    od->setObjectName("edGodzOd");
    od->setDisplayFormat("HH:mm");
    auto* doGodz = new QTimeEdit(edytor_);
    doGodz->setObjectName("edGodzDo");
    doGodz->setDisplayFormat("HH:mm");
    lewa->addRow(QStringLiteral("Dzień"), dzien);
    lewa->addRow(QStringLiteral("Godz od"), od);
    lewa->addRow(QStringLiteral("Godz do"), doGodz);
    rodzaj_ = new TQelDBComboBox(edytor_);
    rodzaj_->setObjectName("cbRodzajPracy");
    srodek->addRow(QStringLiteral("Rodzaj pracy"), rodzaj_);
    auto* wierszJednostki = new QHBoxLayout;
    jednostka_ = new QLabel(edytor_);
    jednostka_->setObjectName("lblJednostka");
    jednostka_->setMinimumWidth(160);
    wyborJednostki_ = new QPushButton(QStringLiteral("..."), edytor_);
    wyborJednostki_->setObjectName("btJednostka");
    wyborJednostki_->setToolTip(QStringLiteral("Wybór jednostki organizacyjnej"));
    wyborJednostki_->setFixedWidth(32);
    wierszJednostki->addWidget(jednostka_, 1);
    wierszJednostki->addWidget(wyborJednostki_);
    auto* etJednostki = new QLabel(QStringLiteral("Jednostka"), edytor_);
    etJednostki->setBuddy(jednostka_);
    srodek->addRow(etJednostki, wierszJednostki);
    usluga_ = new TQelDBComboBox(edytor_);
    usluga_->setObjectName("cbZnanyLekarz");
    etUslugi_ = new QLabel(QStringLiteral("Znany lekarz"), edytor_);
    etUslugi_->setBuddy(usluga_);
    srodek->addRow(etUslugi_, usluga_);
    auto pole = [&](const char* nazwa, const char* etykieta) {
        auto* e = new TQelDBEdit(edytor_);
        e->setObjectName(nazwa);
        e->setMaximumWidth(80);
        prawy->addRow(QString::fromUtf8(etykieta), e);
        pola_.push_back(e);
        // Typing starts the edit, so that it can be saved or cancelled.
        connect(e, &QLineEdit::textEdited, this, [this, e] {
            if (!Jest(dm_->Dyzur) || Editing(dm_->Dyzur))
                return;
            const QString wpisany = e->text();
            const int kursor = e->cursorPosition();
            try {
                dm_->Dyzur.Edit();
            } catch (const std::exception& ex) {
                ShowActionError(ex);
            }
            e->setText(wpisany);
            e->setCursorPosition(kursor);
            UpdateFormState();
        });
    };
    pole("edLimitW", "Czas wizyty [min]");
    pole("edJednorazowo", "Jednorazowo");
    pole("edLpStart", "Pocz.numer");
    zaokraglenie_ = new TQelDBComboBox(edytor_);
    zaokraglenie_->setObjectName("cbZaokraglenie");
    zaokraglenie_->SetLocalDictionary({"10=10 min", "15=15 min", "20=20 min", "30=30 min", "60=60 min"});
    prawy->addRow(QStringLiteral("Zaokrąglij do"), zaokraglenie_);
    // The online portal's marks, shown only where the clinic works with it.
    auto* znaczniki = new QHBoxLayout;
    doPortalu_ = new TQelDBCheckBox(edytor_);
    doPortalu_->setObjectName("cbDoPortalu");
    doPortalu_->SetCaption("Do portalu telemedycznego");
    wideo_ = new TQelDBCheckBox(edytor_);
    wideo_->setObjectName("cbVideo");
    wideo_->SetCaption("Wideo konsultacje");
    znaczniki->addWidget(doPortalu_);
    znaczniki->addWidget(wideo_);
    znaczniki->addStretch(1);
    prawy->addRow(znaczniki);
    prawa->addWidget(edytor_);

    // The hours typed go into the duty, which goes into edit.
    auto czas = [this, dzien, od, doGodz] {
        if (!Jest(dm_->Dyzur) || zmianaOkresu_)
            return;
        TQelClientDataSet& ds = dm_->Dyzur;
        const TDateTime dzienMiesiaca = EncodeDate(Rok(), Miesiac(), std::min(dzien->value(), DaysInMonth(Rok(), Miesiac())));
        const TDateTime nowyOd = dzienMiesiaca + (od->time().msecsSinceStartOfDay() / 60000) / 1440.0;
        const TDateTime nowyDo = dzienMiesiaca + (doGodz->time().msecsSinceStartOfDay() / 60000) / 1440.0;
        if (ds.FieldByName("DATA_OD").AsDateTime() == nowyOd && ds.FieldByName("DATA_DO").AsDateTime() == nowyDo)
            return;
        try {
            if (!Editing(ds))
                ds.Edit();
            ds.FieldByName("DATA_OD").SetAsDateTime(nowyOd);
            ds.FieldByName("DATA_DO").SetAsDateTime(nowyDo);
        } catch (const std::exception& e) {
            ShowActionError(e);
        }
        UpdateFormState();
    };
    connect(od, &QTimeEdit::timeChanged, this, czas);
    connect(doGodz, &QTimeEdit::timeChanged, this, czas);
    connect(dzien, &QSpinBox::valueChanged, this, czas);
    // The editor follows the current duty.
    wczytaj_ = [this, dzien, od, doGodz] {
        zmianaOkresu_ = true;
        const bool jest = Jest(dm_->Dyzur);
        const TDateTime odCzasu = jest ? dm_->Dyzur.FieldByName("DATA_OD").AsDateTime() : 0;
        const TDateTime doCzasu = jest ? dm_->Dyzur.FieldByName("DATA_DO").AsDateTime() : 0;
        auto minuty = [](TDateTime t) {
            const double czesc = t - static_cast<double>(static_cast<long long>(t));
            return static_cast<int>(czesc * 1440 + 0.5) % 1440;
        };
        dzien->setValue(jest ? static_cast<int>(dm_->Dyzur.FieldByName("DZIEN_MIESIACA").AsInteger()) : 1);
        od->setTime(QTime(0, 0).addSecs(minuty(odCzasu) * 60));
        doGodz->setTime(QTime(0, 0).addSecs(minuty(doCzasu) * 60));
        jednostka_->setText(jest ? QString::fromStdString(Trim(dm_->Dyzur.FieldByName("OPIS_ZAKLADU").AsString()))
                                 : QString());
        zmianaOkresu_ = false;
    };
    obserwatorzy_.push_back(dm_->Dyzur.AddDataObserver([this] {
        if (!Editing(dm_->Dyzur))
            wczytaj_();
        UpdateFormState();
    }));
    dm_->Dyzur.AfterScroll = [this](TQelClientDataSet&) {
        wczytaj_();
        UslugiZakladu();
        UpdateFormState();
    };
    connect(wyborJednostki_, &QPushButton::clicked, this, [this] {
        try {
            const std::int64_t klucz = WybierzZaklad ? WybierzZaklad() : 0;
            if (klucz <= 0 || !Jest(dm_->Dyzur))
                return;
            if (!Editing(dm_->Dyzur))
                dm_->Dyzur.Edit();
            dm_->Dyzur.FieldByName("ZAKLAD").SetAsInteger(klucz);
            jednostka_->setText(QString::fromStdString(dm_->OpisZakladu(klucz).Nazwa));
            UslugiZakladu();
            UpdateFormState();
        } catch (const std::exception& e) {
            ShowActionError(e);
        }
    });
    auto zmianaOkresu = [this] {
        if (zmianaOkresu_)
            return;
        try {
            OtwarcieMiesiaca();
        } catch (const std::exception& e) {
            ShowActionError(e);
        }
    };
    rok_->OnChange = [zmianaOkresu](TQelComboBox&) { zmianaOkresu(); };
    miesiac_->OnChange = [zmianaOkresu](TQelComboBox&) { zmianaOkresu(); };
    connect(odswiez_, &QPushButton::clicked, this, [this] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            OtwarcieMiesiaca();
        } catch (const std::exception& e) {
            QApplication::restoreOverrideCursor();
            ShowActionError(e);
            return;
        }
        QApplication::restoreOverrideCursor();
    });
}

bool TfrmMiesiecznyCzasPracyLekPiel::Praca(const std::function<void()>& krok)
{
    praca_ = true;
    UpdateFormState();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::processEvents();
    try {
        krok();
    } catch (...) {
        QApplication::restoreOverrideCursor();
        praca_ = false;
        UpdateFormState();
        throw;
    }
    QApplication::restoreOverrideCursor();
    praca_ = false;
    UpdateFormState();
    return true;
}

void TfrmMiesiecznyCzasPracyLekPiel::ZbudujAkcje()
{
    TQelActionList* lista = ActionList();
    auto zwykla = [&](const char* tytul, const char* nazwa, const char* stany) {
        auto* a = new TQelAction(QString::fromUtf8(tytul), lista);
        a->setObjectName(nazwa);
        a->SetActionStates(stany);
        return a;
    };
    auto bazodanowa = [&](const char* tytul, const char* nazwa, const char* stany) {
        auto* a = new TQelDBAction(QString::fromUtf8(tytul), lista);
        a->setObjectName(nazwa);
        a->SetActionStates(stany);
        a->AfterRollback = [this](TQelDBAction&) { UpdateFormState(); };
        return a;
    };

    actHarmonogramUtworz =
        bazodanowa("Utwórz", "actHarmonogramUtworz", "[FORM]\nJESTOSOBA\nUTWORZ\n!EDIT\n!PRACA\n[USER]\nNEW");
    actHarmonogramUtworz->setToolTip(QStringLiteral("Utwórz miesięczny harmonogram pracy"));
    actHarmonogramUtworz->BeforeTransaction = [this](TQelDBAction&) {
        if (!AskYesNo("Czy utworzyć miesięczny harmonogram pracy ?"))
            throw SilentAbort();
        if (!dm_->SaSwietaOd(Rok(), Miesiac()) && !AskYesNo(kBrakSwiat))
            throw SilentAbort();
    };
    actHarmonogramUtworz->InsideTransaction = [this](TQelDBAction&) {
        Praca([this] {
            TdmZnanyLekarz* znl = znl_;
            // One office in the portal: the month's slots go in one batch.
            const std::vector<std::pair<std::string, std::string>> biura =
                znl ? DozodoryZnanegoLekarza(*znl) : std::vector<std::pair<std::string, std::string>>{};
            const bool paczka = znl && znl->SaDaneZNL && znl->SaDaneDoktora && biura.size() == 1;
            if (paczka)
                znl->CreateDoctorSlots();
            try {
                dm_->DyzurUtworzMiesiac(kluczOsoby_, 0, Rok(), Miesiac(), blokujNowe_->isChecked());
                if (paczka) {
                    bool wyslano = false;
                    try {
                        wyslano = znl->SendDoctorSlots(biura.front().first);
                    } catch (const std::exception& e) {
                        znl->ErrorText = e.what();
                    }
                    if (!wyslano)
                        dm_->BledyZnanegoLekarza.push_back(znl->ErrorText);
                }
            } catch (...) {
                if (paczka)
                    znl->FreeDoctorSlots();
                throw;
            }
            if (paczka)
                znl->FreeDoctorSlots();
        });
    };
    actHarmonogramUtworz->AfterCommit = [this](TQelDBAction&) {
        std::vector<std::string> linie = dm_->BledyZnanegoLekarza;
        for (const TdmCzasPracy::PominietyDyzur& p : dm_->PominieteDyzury)
            linie.push_back(FormatDateTime("dd-mm-yyyy hh:nn", p.Od) + " - " + FormatDateTime("hh:nn", p.Do) +
                            " -> " + p.Powod);
        if (!linie.empty()) {
            ShowInfoOptions o;
            o.caption = "Błędy zapisu do Znanego Lekarza";
            o.onlyOK = true;
            ShowInfo(JoinStrings(linie, "\n"), o);
        }
        UpdateFormState();
    };
    actHarmonogramUsun =
        bazodanowa("Usuń", "actHarmonogramUsun", "[FORM]\nJESTOSOBA\nUSUN\n!EDIT\n!PRACA\n[USER]\nNEW");
    actHarmonogramUsun->setToolTip(QStringLiteral("Usuń miesięczny harmonogram pracy"));
    actHarmonogramUsun->BeforeTransaction = [this](TQelDBAction&) {
        if (!AskYesNo("Czy usunąć miesięczny harmonogram pracy ?"))
            throw SilentAbort();
        dm_->SprawdzUsuniecieMiesiaca();
    };
    actHarmonogramUsun->InsideTransaction = [this](TQelDBAction&) { Praca([this] { dm_->DyzurUsunMiesiac(); }); };

    actDyzurNowy = zwykla("&Nowa", "actDyzurNowy", "[FORM]\nJESTOSOBA\n!EDIT\nNOWA\n!PRACA\n[USER]\nNEW");
    actDyzurNowy->setToolTip(QStringLiteral("&Nowa pozycja grafiku"));
    actDyzurNowy->OnExecute = [this](TQelAction&) {
        dm_->DyzurAppend();
        // The new duty's day and hours are set after it was appended: the
        // editor shows them now.
        wczytaj_();
        UslugiZakladu();
        UpdateFormState();
    };
    actDyzurZapisz = bazodanowa("&Zapisz", "actDyzurZapisz", "[FORM]\nJESTOSOBA\nZAPISZANULUJ\n!PRACA\n[USER]\nEDIT");
    actDyzurZapisz->BeforeTransaction = [this](TQelDBAction&) {
        for (TQelDBEdit* e : pola_)
            e->UpdateRecord();
    };
    actDyzurZapisz->InsideTransaction = [this](TQelDBAction&) { dm_->DyzurZapisz(); };
    actDyzurAnuluj = zwykla("&Anuluj", "actDyzurAnuluj", "[FORM]\nZAPISZANULUJ\n!PRACA");
    actDyzurAnuluj->OnExecute = [this](TQelAction&) {
        dm_->DyzurAnuluj();
        UpdateFormState();
    };
    actDyzurUsun = bazodanowa("Usuń", "actDyzurUsun",
                              "[FORM]\nJESTOSOBA\nJESTDYZUR\nUSUN\n!EDIT\n!WPORTALU\n!PRACA\n[USER]\nNEW");
    actDyzurUsun->setToolTip(QStringLiteral("Usuń pozycję grafiku"));
    actDyzurUsun->BeforeTransaction = [](TQelDBAction&) {
        if (!AskYesNo("Czy usunąć pozycję harmonogramu ?"))
            throw SilentAbort();
    };
    actDyzurUsun->InsideTransaction = [this](TQelDBAction&) { dm_->DyzurUsun(); };

    auto blokadaDyzuru = [this](bool blokada) {
        return [this, blokada](TQelDBAction&) {
            dm_->PodczasBlokowania = true;
            try {
                dm_->Dyzur.Edit();
                if (blokada)
                    dm_->Dyzur.FieldByName("BLOKUJREZERWACJE").SetAsString("T");
                else
                    dm_->Dyzur.FieldByName("BLOKUJREZERWACJE").Clear();
                dm_->DyzurZapisz();
            } catch (...) {
                dm_->PodczasBlokowania = false;
                if (Editing(dm_->Dyzur))
                    dm_->DyzurAnuluj();
                throw;
            }
            dm_->PodczasBlokowania = false;
        };
    };
    actDyzurBlokuj = bazodanowa("Zablokuj możliwość rezerwacji wizyt dla dyżuru", "actDyzurBlokuj",
                                "[FORM]\nJESTDYZUR\nJESTOSOBA\n!EDIT\n!BLOKADA\n!PRACA\n[USER]\nEDIT");
    actDyzurBlokuj->InsideTransaction = blokadaDyzuru(true);
    actDyzurOdblokuj = bazodanowa("Odblokuj możliwość rezerwacji wizyt dla dyżuru", "actDyzurOdblokuj",
                                  "[FORM]\nJESTDYZUR\nJESTOSOBA\n!EDIT\nBLOKADA\n!PRACA\n[USER]\nEDIT");
    actDyzurOdblokuj->InsideTransaction = blokadaDyzuru(false);
    auto blokadaMiesiaca = [this](bool blokada, const char* pytanie) {
        return std::make_pair(
            [pytanie](TQelDBAction&) {
                if (!AskYesNo(pytanie))
                    throw SilentAbort();
            },
            [this, blokada](TQelDBAction&) { dm_->DyzurBlokadaMiesiaca(blokada); });
    };
    const char* miesiac = "[FORM]\nJESTDYZUR\nJESTOSOBA\n!EDIT\n!PRACA\n[USER]\nEDIT";
    actGrafikBlokuj = bazodanowa("Zablokuj możliwość rezerwacji wizyt w miesiącu", "actGrafikBlokuj", miesiac);
    auto [pytajB, blokujM] = blokadaMiesiaca(true, "Czy zablokować wszystkie dyżury miesiąca ?");
    actGrafikBlokuj->BeforeTransaction = pytajB;
    actGrafikBlokuj->InsideTransaction = blokujM;
    actGrafikOdblokuj = bazodanowa("Odblokuj możliwość rezerwacji wizyt w miesiącu", "actGrafikOdblokuj", miesiac);
    auto [pytajO, odblokujM] = blokadaMiesiaca(false, "Czy odblokować wszystkie dyżury miesiąca ?");
    actGrafikOdblokuj->BeforeTransaction = pytajO;
    actGrafikOdblokuj->InsideTransaction = odblokujM;

    // The publication of the duties to the online portal and the booking
    // portal: their states now, the work itself once that exchange exists.
    auto publikacja = [&](const char* tytul, const char* nazwa, const char* stany) {
        TQelAction* a = zwykla(tytul, nazwa, stany);
        a->OnExecute = [tytul](TQelAction&) { FunkcjaNiedostepna(tytul); };
        return a;
    };
    const char* biezacy = "[FORM]\n!PRACA\n!EDIT\nJESTDYZUR\nDOPORTALU";
    actDoPortaluBiezacy =
        publikacja("Eksport do portalu telemedycznego bieżącej pozycji", "actDoPortaluBiezacy", biezacy);
    actBlokadaWPortaluBiezacy = publikacja("Eksport do portalu telemedycznego danych o blokadzie bieżącej pozycji",
                                           "actBlokadaWPortaluBiezacy",
                                           "[FORM]\n!PRACA\n!EDIT\nJESTDYZUR\nDOPORTALU\nWPORTALU");
    actZPortaluBiezacy = publikacja("Usunięcie z portalu telemedycznego bieżącej pozycji", "actZPortaluBiezacy",
                                    "[FORM]\n!PRACA\n!EDIT\nJESTDYZUR\nDOPORTALU\nWPORTALU");
    const char* miesiacPortalu = "[FORM]\n!PRACA\n!EDIT\nJESTDYZUR";
    actDoPortaluMiesiac = publikacja("Eksport do portalu telemedycznego harmonogramu miesięcznego",
                                     "actDoPortaluMiesiac", miesiacPortalu);
    actBlokadaWPortaluMiesiac = publikacja("Eksport do portalu telemedycznego danych o blokadzie za miesiąc",
                                           "actBlokadaWPortaluMiesiac", miesiacPortalu);
    actZPortaluMiesiac = publikacja("Usunięcie z portalu telemedycznego harmonogramu miesięcznego",
                                    "actZPortaluMiesiac", miesiacPortalu);
    actRezerwacjeDoZL = publikacja("Wyślij rezerwacje dyżuru do ZL", "actRezerwacjeDoZL", "[FORM]\n!PRACA");
    actUsunZNL = publikacja("Usuń ze Znanego Lekarza opis dyżuru", "actUsunZNL",
                            "[FORM]\nJESTDYZUR\nJESTOSOBA\n!EDIT\n!PRACA\nZNANYLEKARZ\n[USER]\nEDIT");
    const char* miesiacZL = "[FORM]\nJESTDYZUR\nJESTOSOBA\n!EDIT\n!PRACA\n[USER]\nEDIT";
    actUsunMiesiacZNL = publikacja("Usuń grafiki w Znanym Lekarzu za miesiac", "actUsunMiesiacZNL", miesiacZL);
    actNieobecnosciZNL =
        publikacja("Usuń grafiki w Znanym Lekarzu za czas nieobecności", "actNieobecnosciZNL", miesiacZL);

    // The side menu's buttons.
    auto przycisk = [this](const char* grupa, TQelCustomAction* a, const char* nazwa) {
        auto* g = menuBoczne_->findChild<QGroupBox*>(grupa);
        auto* b = new QPushButton(a->text(), g);
        b->setObjectName(nazwa);
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
        a->LinkControl(b);
        g->layout()->addWidget(b);
    };
    przycisk("gbHarmonogram", actHarmonogramUtworz, "btUtworz");
    przycisk("gbHarmonogram", actHarmonogramUsun, "btUsunHarmonogram");
    przycisk("gbPozycja", actDyzurNowy, "btNowa");
    przycisk("gbPozycja", actDyzurZapisz, "btZapisz");
    przycisk("gbPozycja", actDyzurAnuluj, "btAnuluj");
    przycisk("gbPozycja", actDyzurUsun, "btUsun");
    // The list's pop-up menu, in its groups.
    auto* menu = new QMenu(this);
    menu->setObjectName("pmDyzury");
    AddActionMenuItem(menu, actHarmonogramUtworz, QStringLiteral("Utwórz miesięczny harmonogram pracy"));
    AddActionMenuItem(menu, actHarmonogramUsun, QStringLiteral("Usuń miesięczny harmonogram pracy"));
    menu->addSeparator();
    AddActionMenuItem(menu, actDyzurBlokuj, actDyzurBlokuj->text());
    AddActionMenuItem(menu, actDyzurOdblokuj, actDyzurOdblokuj->text());
    menu->addSeparator();
    AddActionMenuItem(menu, actGrafikBlokuj, actGrafikBlokuj->text());
    AddActionMenuItem(menu, actGrafikOdblokuj, actGrafikOdblokuj->text());
    menu->addSeparator();
    AddActionMenuItem(menu, actDoPortaluBiezacy, actDoPortaluBiezacy->text());
    AddActionMenuItem(menu, actZPortaluBiezacy, actZPortaluBiezacy->text());
    menu->addSeparator();
    AddActionMenuItem(menu, actDoPortaluMiesiac, actDoPortaluMiesiac->text());
    AddActionMenuItem(menu, actZPortaluMiesiac, actZPortaluMiesiac->text());
    menu->addSeparator();
    for (TQelAction* a : {actRezerwacjeDoZL, actUsunZNL, actUsunMiesiacZNL, actNieobecnosciZNL})
        AddActionMenuItem(menu, a, a->text());
    dyzury_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(dyzury_, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& at) { menu->popup(dyzury_->viewport()->mapToGlobal(at)); });
    // The editor while the duty may be changed; the list and the period
    // outside editing.
    auto* edycja = new TQelAction(QString(), lista);
    edycja->setObjectName("actEdycjaDyzuru");
    edycja->SetActionStates("[FORM]\nJESTDYZUR\nJESTOSOBA\n!PRACA\n[USER]\nEDIT");
    edycja->SetAlterReadOnly(true);
    for (QWidget* w : edytor_->findChildren<QWidget*>())
        if (w != usluga_ && w != jednostka_)
            edycja->LinkControl(w);
    auto* okres = new TQelAction(QString(), lista);
    okres->setObjectName("actOkres");
    okres->SetActionStates("[FORM]\n!EDIT\nJESTOSOBA\n!PRACA");
    for (QWidget* w : std::initializer_list<QWidget*>{odswiez_, dyzury_})
        okres->LinkControl(w);
    auto* usluga = new TQelAction(QString(), lista);
    usluga->setObjectName("actUsluga");
    usluga->SetActionStates("[FORM]\nJESTDYZUR\n!BLOKADAZL\n!PRACA\n[USER]\nEDIT");
    usluga->SetAlterReadOnly(true);
    usluga->LinkControl(usluga_);
}

void TfrmMiesiecznyCzasPracyLekPiel::Install()
{
    if (!Installed()) {
        rodzajDanych_ = ArgsAsChar(0);
        kluczOsoby_ = ArgsAsInteger(1);
        dyzury_->SetDataSet(&dm_->Dyzur);
        const char* pola[] = {"LIMIT_W", "JEDNORAZOWO", "LP_START"};
        for (std::size_t i = 0; i < pola_.size(); ++i)
            pola_[i]->SetDataSource(&dm_->Dyzur, pola[i]);
        if (const ParamSection* s = dm_->ProgramParams.FindSection("TypyDyzurow"))
            rodzaj_->SetLocalDictionary(s->Lines());
        rodzaj_->SetDataSource(&dm_->Dyzur, "TYP_DYZURU");
        zaokraglenie_->SetDataSource(&dm_->Dyzur, "ZAOKRAGLENIEMINUT");
        usluga_->SetDataSource(&dm_->Dyzur, "ZNANYLEKARZ");
        doPortalu_->SetDataSource(&dm_->Dyzur, "DOPORTALU");
        wideo_->SetDataSource(&dm_->Dyzur, "VIDEO_LIVI");
        doPortalu_->setVisible(WPortalu);
        wideo_->setVisible(WPortalu);
        for (TQelAction* a : {actDoPortaluBiezacy, actZPortaluBiezacy, actDoPortaluMiesiac, actZPortaluMiesiac})
            a->setVisible(WPortalu);
        // The years of the program's list and the ten after it; the months
        // by their names.
        zmianaOkresu_ = true;
        const int biezacy = QDate::currentDate().year();
        std::vector<int> lata;
        if (const ParamSection* s = dm_->ProgramParams.FindSection("Lata"))
            for (const std::string& l : s->Lines())
                if (const int r = std::atoi(l.substr(0, l.find('=')).c_str()); r > 1900)
                    lata.push_back(r);
        const int ostatni = lata.empty() ? biezacy - 1 : *std::max_element(lata.begin(), lata.end());
        for (int r = ostatni + 1; r <= ostatni + 10; ++r)
            lata.push_back(r);
        if (std::find(lata.begin(), lata.end(), biezacy) == lata.end())
            lata.push_back(biezacy);
        std::sort(lata.begin(), lata.end());
        lata.erase(std::unique(lata.begin(), lata.end()), lata.end());
        std::vector<std::string> linie;
        for (int r : lata)
            linie.push_back(std::to_string(r) + "=" + std::to_string(r));
        rok_->SetLocalDictionary(linie);
        rok_->SetIValue(biezacy);
        linie.clear();
        for (int m = 1; m <= 12; ++m) {
            const std::string nazwa = Trim(dm_->ProgramParams.ReadAsString("Miesiace", std::to_string(m), ""));
            linie.push_back(std::to_string(m) + "=" + (nazwa.empty() ? std::to_string(m) : nazwa));
        }
        miesiac_->SetLocalDictionary(linie);
        miesiac_->SetIValue(QDate::currentDate().month());
        zmianaOkresu_ = false;
        if (kluczOsoby_ <= 0) {
            menuBoczne_->hide();
            if (CloseButton())
                CloseButton()->hide();
        }
    }
    TqelEditForm::Install();
    if (!dm_->Dyzur.Active())
        OtwarcieMiesiaca();
}

int TfrmMiesiecznyCzasPracyLekPiel::Rok() const
{
    return static_cast<int>(rok_->GetIValue());
}

int TfrmMiesiecznyCzasPracyLekPiel::Miesiac() const
{
    return static_cast<int>(miesiac_->GetIValue());
}

void TfrmMiesiecznyCzasPracyLekPiel::OtwarcieMiesiaca()
{
    if (kluczOsoby_ > 0)
        dm_->DyzurOtwarcie(kluczOsoby_, 0, Rok(), Miesiac());
    else
        dm_->DyzurWyczysc();
    UslugiZakladu();
    UpdateFormState();
}

void TfrmMiesiecznyCzasPracyLekPiel::SetKluczOsoby(std::int64_t klucz)
{
    kluczOsoby_ = klucz;
    menuBoczne_->setVisible(klucz > 0);
    OtwarcieMiesiaca();
}

void TfrmMiesiecznyCzasPracyLekPiel::UstawZnanyLekarz(TdmZnanyLekarz* znl)
{
    if (znl_)
        znl_->WyrejestrujPowiadamianie(this);
    znl_ = znl;
    dm_->dmZnanyLekarz = znl;
    auto czytaj = [this] {
        dm_->SpecjalnosciDoktora = znl_ ? znl_->SpecjalnosciDoktora : std::string();
        UslugiZakladu();
        UpdateFormState();
    };
    if (znl_)
        znl_->RejestrujPowiadamianie(this, czytaj);
    czytaj();
}

void TfrmMiesiecznyCzasPracyLekPiel::UslugiZakladu()
{
    std::vector<std::string> linie;
    if (!dm_->SpecjalnosciDoktora.empty() && Jest(dm_->Dyzur)) {
        const TQelParamList uslugi(dm_->SpecjalnosciDoktora);
        const std::string zaklad = std::to_string(dm_->Dyzur.FieldByName("ZAKLAD").AsInteger());
        if (const ParamSection* s = uslugi.FindSection(zaklad))
            linie = s->Lines();
        // A service the new unit does not offer is cleared.
        if (Editing(dm_->Dyzur)) {
            const std::string usluga = std::to_string(dm_->Dyzur.FieldByName("ZNANYLEKARZ").AsInteger());
            const bool jest = std::any_of(linie.begin(), linie.end(), [&](const std::string& l) {
                return l.substr(0, l.find('=')) == usluga;
            });
            if (!jest && dm_->Dyzur.FieldByName("ZNANYLEKARZ").AsInteger() > 0)
                dm_->Dyzur.FieldByName("ZNANYLEKARZ").Clear();
        }
    }
    usluga_->SetLocalDictionary(linie);
}

void TfrmMiesiecznyCzasPracyLekPiel::ActionListQelTestForm()
{
    TqelEditForm::ActionListQelTestForm();
    if (!dm_)
        return;
    TQelClientDataSet& ds = dm_->Dyzur;
    const bool jest = Jest(ds);
    const bool edycja = ds.Active() && Editing(ds);
    SetFormState("JESTDYZUR", jest);
    SetFormState("EDITDYZUR", edycja);
    SetFormState("JESTOSOBA", kluczOsoby_ > 0);
    SetFormState("BLOKADA", jest && Trim(ds.FieldByName("BLOKUJREZERWACJE").AsString()) == "T");
    SetFormState("JESTGODZPRACY", false);
    SetFormState("EDITGODZPRACY", false);
    SetFormState("UTWORZ", ds.Active() && ds.IsEmpty());
    SetFormState("USUN", jest);
    SetFormState("ZAPISZANULUJ", edycja);
    SetFormState("NOWA", true);
    SetFormState("EDIT", edycja);
    SetFormState("PRACA", praca_);
    SetFormState("DOPORTALU", jest && Trim(ds.FieldByName("DOPORTALU").AsString()) == "T");
    SetFormState("WPORTALU", jest && ds.FieldByName("WPORTALU").AsInteger() > 0);
    SetFormState("ZNANYLEKARZ", jest && ds.FieldByName("ZNANYLEKARZ").AsInteger() > 0);
    SetFormState("BLOKADAZL", edycja ? dm_->DyzurZnanyLekarzBefore > 0
                                     : jest && ds.FieldByName("ZNANYLEKARZ").AsInteger() > 0);
    const bool okres = !edycja && kluczOsoby_ > 0 && !praca_;
    if (rok_->isEnabled() != okres) {
        rok_->setEnabled(okres);
        miesiac_->setEnabled(okres);
    }
    const bool jednostka = jest && GetUserState("EDIT") && !praca_;
    if (wyborJednostki_->isVisibleTo(edytor_) != jednostka)
        wyborJednostki_->setVisible(jednostka);
    const bool uslugi = !dm_->SpecjalnosciDoktora.empty();
    const int zl = dyzury_->ColumnByFieldName("OpisDlaZL");
    if (zl >= 0)
        dyzury_->setColumnHidden(zl, !uslugi);
    if (usluga_->isVisibleTo(edytor_) != uslugi) {
        usluga_->setVisible(uslugi);
        etUslugi_->setVisible(uslugi);
    }
    if (PoZmianieStanu)
        PoZmianieStanu();
}

void ZarejestrujMiesiecznyCzasPracyLekPiel()
{
    if (!FormFactoryRegistered("TfrmMiesiecznyCzasPracyLekPiel"))
        RegisterFormFactory("TfrmMiesiecznyCzasPracyLekPiel", [] { return new TfrmMiesiecznyCzasPracyLekPiel(); });
}

} // namespace qel
