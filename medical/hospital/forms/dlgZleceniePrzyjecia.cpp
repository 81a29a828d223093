#include "dlgZleceniePrzyjecia.h"

#include "QelDates.h"
#include "QelDialogs.h"
#include "QelErrors.h"
#include "QelNiedostepne.h"
#include "QelUserInteraction.h"
#include "QelProgram.h"
#include "QelText.h"
#include "dZaklady.h"
#include "oVovarevared.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace qel {

namespace {

// The duty-list columns the grid shows: field and title.
const std::pair<const char*, const char*> kKolumny[] = {
    {"Data", "Data"},       {"Nazwa_dnia", "Dzień"},           {"Godz_od_do", "Godziny"},
    {"Opis_dyzuru", "Dyżur"}, {"PacjenciOgolem", "Pacjentów"}, {"NormaPacjentow", "Norma"},
    {"OpisZaznaczenia", "Zaznaczenie"}};

QToolButton* Przycisk(TQelAction* a, QWidget* rodzic)
{
    auto* b = new QToolButton(rodzic);
    b->setDefaultAction(a);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

} // namespace

TdlgZleceniePrzyjecia::TdlgZleceniePrzyjecia(QWidget* parent) : TdlgDialogs(parent)
{
    setObjectName("TdlgZleceniePrzyjecia");
    setWindowTitle(QString::fromUtf8(kTytul));
    LokalnyWykazDyzorow.Name = "LokalnyWykazDyzorow";

    auto akcja = [this](const char* nazwa, const char* tekst) {
        auto* a = new TQelAction(QString::fromUtf8(tekst), ActionList());
        a->setObjectName(nazwa);
        return a;
    };
    actRezerwacja = akcja("actRezerwacja", "&Rezerwacja");
    actDoRezerwy = akcja("actDoRezerwy", "&Do rezerwy na");
    actOdswiez = akcja("actOdswiez", "Zastosuj / odśwież");
    actPierwszaWolna = akcja("actPierwszaWolna", "Pierwszy wolny termin");
    actZaznaczWszystko = akcja("actZaznaczWszystko", "Zaznacz wszystko");
    actOdznaczWszystko = akcja("actOdznaczWszystko", "Odznacz wszystko");
    // Saving the marks as orders and the reserve list come with the
    // booking's save.
    for (TQelAction* a : {actRezerwacja, actDoRezerwy})
        a->OnExecute = [](TQelAction& self) { FunkcjaNiedostepna(self.text().toStdString()); };
    actRezerwacja->SetActionStates("[FORM]\nZAZNACZONO");
    actOdswiez->OnExecute = [this](TQelAction&) { LoadData(); };
    actPierwszaWolna->OnExecute = [this](TQelAction&) { PierwszaWolna(); };
    actZaznaczWszystko->OnExecute = [this](TQelAction&) {
        const bool ok = zaznaczenia_->ZaznaczWszystko();
        PokazWykaz();
        if (!ok)
            InfoMessage(TZaznaczeniaDyzurow::kNieObsluzono);
    };
    actOdznaczWszystko->OnExecute = [this](TQelAction&) {
        zaznaczenia_->OdznaczWszystko();
        PokazWykaz();
    };

    lbTyp = new QLabel(DataArea());
    lbTyp->setObjectName("lbTyp");
    auto* gora = new QHBoxLayout();
    gora->addWidget(lbTyp);
    gora->addWidget(new QLabel(QStringLiteral("Na kiedy"), DataArea()));
    dtOd = new QDateEdit(DataArea());
    dtOd->setObjectName("dtOd");
    dtDo = new QDateEdit(DataArea());
    dtDo->setObjectName("dtDo");
    for (QDateEdit* d : {dtOd, dtDo}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        gora->addWidget(d);
    }
    btnZaklad = new QPushButton(DataArea());
    btnZaklad->setObjectName("btnZaklad");
    menuZakladow = new QMenu(btnZaklad);
    btnZaklad->setMenu(menuZakladow);
    btnOsoba = new QPushButton(DataArea());
    btnOsoba->setObjectName("btnOsoba");
    menuOsob = new QMenu(btnOsoba);
    btnOsoba->setMenu(menuOsob);
    gora->addWidget(btnZaklad);
    gora->addWidget(btnOsoba);
    gora->addWidget(Przycisk(actOdswiez, DataArea()));
    gora->addWidget(Przycisk(actPierwszaWolna, DataArea()));
    gora->addStretch(1);
    DataLayout()->addLayout(gora);

    chWarunek = new QCheckBox(QStringLiteral("Pokaż warunek na dni tygodnia i godziny"), DataArea());
    chWarunek->setObjectName("chWarunek");
    DataLayout()->addWidget(chWarunek);
    pnWarunek = new QWidget(DataArea());
    pnWarunek->setObjectName("pnWarunek");
    auto* lw = new QHBoxLayout(pnWarunek);
    clbDniTygodnia = new QListWidget(pnWarunek);
    clbDniTygodnia->setObjectName("clbDniTygodnia");
    clbDniTygodnia->setFlow(QListView::LeftToRight);
    clbDniTygodnia->setMaximumHeight(28);
    for (const char* d : {"Poniedziałek", "Wtorek", "Środa", "Czwartek", "Piątek", "Sobota"}) {
        auto* w = new QListWidgetItem(QString::fromUtf8(d), clbDniTygodnia);
        w->setFlags(w->flags() | Qt::ItemIsUserCheckable);
        w->setCheckState(Qt::Unchecked);
    }
    lw->addWidget(clbDniTygodnia, 1);
    chWGodz = new QCheckBox(QStringLiteral("W godz"), pnWarunek);
    chWGodz->setObjectName("chWGodz");
    lw->addWidget(chWGodz);
    teOd = new QTimeEdit(QTime(8, 0), pnWarunek);
    teOd->setObjectName("teOd");
    teDo = new QTimeEdit(QTime(16, 0), pnWarunek);
    teDo->setObjectName("teDo");
    for (QTimeEdit* t : {teOd, teDo}) {
        t->setDisplayFormat(QStringLiteral("HH:mm"));
        lw->addWidget(t);
    }
    pnWarunek->setVisible(false);
    DataLayout()->addWidget(pnWarunek);
    connect(chWarunek, &QCheckBox::toggled, pnWarunek, &QWidget::setVisible);

    auto* srodek = new QHBoxLayout();
    grdDyzury = new QTableWidget(DataArea());
    grdDyzury->setObjectName("grdDyzury");
    grdDyzury->setColumnCount(static_cast<int>(std::size(kKolumny)));
    QStringList tytuly;
    for (const auto& k : kKolumny)
        tytuly << QString::fromUtf8(k.second);
    grdDyzury->setHorizontalHeaderLabels(tytuly);
    grdDyzury->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdDyzury->setSelectionMode(QAbstractItemView::SingleSelection);
    grdDyzury->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDyzury->verticalHeader()->hide();
    grdDyzury->horizontalHeader()->setStretchLastSection(true);
    srodek->addWidget(grdDyzury, 3);

    pcStrony = new QTabWidget(DataArea());
    pcStrony->setObjectName("pcStrony");
    auto* strGodzin = new QWidget(pcStrony);
    auto* lg = new QVBoxLayout(strGodzin);
    clbGodziny = new QListWidget(strGodzin);
    clbGodziny->setObjectName("clbGodziny");
    lg->addWidget(clbGodziny, 1);
    lg->addWidget(new QLabel(QStringLiteral("Ilość zleceń jednorazowo"), strGodzin));
    cbJednorazowo = new QComboBox(strGodzin);
    cbJednorazowo->setObjectName("cbJednorazowo");
    cbJednorazowo->addItems({"1", "2", "3"});
    lg->addWidget(cbJednorazowo);
    chNaKoncu = new QCheckBox(QStringLiteral("Dopisz na końcu kolejki"), strGodzin);
    chNaKoncu->setObjectName("chNaKoncu");
    lg->addWidget(chNaKoncu);
    pcStrony->addTab(strGodzin, QStringLiteral("Godziny"));
    auto* strAparatow = new QWidget(pcStrony);
    auto* la = new QVBoxLayout(strAparatow);
    la->addWidget(new QLabel(QStringLiteral("Aparat"), strAparatow));
    clbAparaty = new QListWidget(strAparatow);
    clbAparaty->setObjectName("clbAparaty");
    la->addWidget(clbAparaty, 1);
    lbRezerwacje = new QListWidget(strAparatow);
    lbRezerwacje->setObjectName("lbRezerwacje");
    la->addWidget(lbRezerwacje, 1);
    clbGodzinyAparatu = new QListWidget(strAparatow);
    clbGodzinyAparatu->setObjectName("clbGodzinyAparatu");
    la->addWidget(clbGodzinyAparatu, 2);
    pcStrony->addTab(strAparatow, QStringLiteral("Rezerwacje aparatury"));
    srodek->addWidget(pcStrony, 2);
    DataLayout()->addLayout(srodek, 1);

    auto* dol = new QHBoxLayout();
    lbZaznaczono = new QLabel(DataArea());
    lbZaznaczono->setObjectName("lbZaznaczono");
    dol->addWidget(lbZaznaczono);
    dol->addWidget(Przycisk(actZaznaczWszystko, DataArea()));
    dol->addWidget(Przycisk(actOdznaczWszystko, DataArea()));
    dol->addStretch(1);
    dol->addWidget(Przycisk(actRezerwacja, DataArea()));
    dol->addWidget(Przycisk(actDoRezerwy, DataArea()));
    DataLayout()->addLayout(dol);

    connect(dtOd, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        if (odswiezanie_)
            return;
        ZmienOdGrafiku(okres_, FromQDate(d));
        PokazOkres();
        LoadData();
    });
    connect(dtDo, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        if (odswiezanie_)
            return;
        ZmienDoGrafiku(okres_, FromQDate(d));
        PokazOkres();
        LoadData();
    });
    connect(grdDyzury, &QTableWidget::currentCellChanged, this, [this](int r, int, int, int) {
        if (!odswiezanie_ && r >= 0)
            PokazWiersz(r);
    });
    connect(grdDyzury, &QTableWidget::cellDoubleClicked, this, [this](int r, int) {
        PokazWiersz(r);
        const bool ok = zaznaczenia_->PodwojneKlikniecie();
        PokazWykaz();
        if (!ok)
            InfoMessage(TZaznaczeniaDyzurow::kNieObsluzono);
    });
    connect(clbGodziny, &QListWidget::itemChanged, this, [this](QListWidgetItem* i) {
        if (odswiezanie_)
            return;
        zaznaczenia_->ZaznaczGodzine(clbGodziny->row(i), i->checkState() == Qt::Checked);
        PokazZaznaczenia();
    });
    connect(cbJednorazowo, &QComboBox::currentIndexChanged, this, [this](int k) {
        if (odswiezanie_ || k < 0)
            return;
        zaznaczenia_->UstawIloscJednorazowo(k);
        PokazZaznaczenia();
    });
    connect(chNaKoncu, &QCheckBox::clicked, this, [this](bool v) {
        zaznaczenia_->UstawNaKoncu(v);
        PokazZaznaczenia();
    });
    connect(clbAparaty, &QListWidget::itemChanged, this, [this](QListWidgetItem* i) {
        if (odswiezanie_)
            return;
        zaznaczenia_->WybierzAparat(clbAparaty->row(i), i->checkState() == Qt::Checked);
        PokazZaznaczenia();
    });
    connect(lbRezerwacje, &QListWidget::currentRowChanged, this, [this](int r) {
        if (odswiezanie_ || r < 0)
            return;
        zaznaczenia_->WybierzRezerwacje(r);
        PokazZaznaczenia();
    });
    connect(clbGodzinyAparatu, &QListWidget::itemChanged, this, [this](QListWidgetItem* i) {
        if (odswiezanie_)
            return;
        try {
            zaznaczenia_->ZaznaczGodzineAparatu(clbGodzinyAparatu->row(i), i->checkState() == Qt::Checked);
        } catch (const Error& e) {
            PokazZaznaczenia();
            ErrorMessage(e.what());
            return;
        }
        PokazZaznaczenia();
    });
    resize(1100, 640);
}

TdlgZleceniePrzyjecia::~TdlgZleceniePrzyjecia() = default;

void TdlgZleceniePrzyjecia::Install()
{
    if (Installed())
        return;
    obj_ = dynamic_cast<TobjPrzychodni*>(ParamObject);
    if (!obj_)
        throw Error("Brak danych sesji dla zlecenia przyjęcia");
    grafiki_ = std::make_unique<TdmGrafiki>(obj_->SystemDanych());
    aparatura_ = std::make_unique<TdmAparaturaMedyczna>(obj_->SystemDanych());
    ZbudujWykaz();
    zaznaczenia_ = std::make_unique<TZaznaczeniaDyzurow>(LokalnyWykazDyzorow, *grafiki_);
    zakladGrafiku_ = ArgsAsInteger(0) > 0 ? ArgsAsInteger(0) : obj_->Zaklad();
    zakladWykonujacy_ = zakladGrafiku_;
    lbTyp->setText(QString::fromStdString(OpisTypuZlecenia(ArgsAsString(2))));
    if (TQelProgram* program = TQelProgram::Current())
        grafiki_->ProgramParams.SetParamText(program->ProgramParams().GetParamText());
    TdlgDialogs::Install();
    // The unit's group and whether a booking may move to another unit of
    // it, from the unit's settings.
    TdmZaklady zaklady(obj_->SystemDanych());
    zaklady.SetKluczZakladu(zakladGrafiku_);
    std::string nazwaZakladu;
    if (zaklady.Zaklady.RecordCount() > 0) {
        grupa_ = Trim(zaklady.Zaklady.FieldByName("GRUPA").AsString());
        nazwaZakladu = Trim(zaklady.Zaklady.FieldByName("NAZWA").AsString());
        zmianaZakladu_ = zaklady.ZakladyMemo.Active() &&
                         zaklady.ZakladyMemo.FieldByName("DopuszczacZmianeZakladuGrafiku").AsBoolean();
    }
    btnZaklad->setVisible(zmianaZakladu_);
    // The unit menu: the units of the served group the booking may move to.
    menuZakladow->clear();
    for (const TdmGrafiki::PozycjaMenu& p : zmianaZakladu_ ? grafiki_->ZakladyGrafiku(grupa_)
                                                            : std::vector<TdmGrafiki::PozycjaMenu>{}) {
        if (p.klucz == zakladGrafiku_)
            nazwaZakladu = p.nazwa;
        const std::int64_t k = p.klucz;
        menuZakladow->addAction(QString::fromStdString(p.nazwa), this, [this, k] { WybierzZaklad(k); });
    }
    btnZaklad->setText(QString::fromStdString(nazwaZakladu));
    osoba_ = -1;
    okres_ = UstawOkresGrafiku(Now(), Now(), 0);
    UstawOkres(Now());
    WybierzOsobe(ArgsAsInteger(1));
    modul_ = std::make_unique<TModulZleceniaPrzyjecia>(obj_->Wtyczki, LokalnyWykazDyzorow, zakladWykonujacy_,
                                                       obj_->FormatDatyProgramu());
    modul_->Podlacz(this, &Warunki);
}

void TdlgZleceniePrzyjecia::ZbudujWykaz()
{
    // The roster's duty-list columns and those of the marks.
    for (const TQelFieldDef& d : grafiki_->WykazDyzorow.FieldDefs())
        LokalnyWykazDyzorow.AddFieldDef(d);
    TZaznaczeniaDyzurow::DodajPola(LokalnyWykazDyzorow);
    LokalnyWykazDyzorow.CreateDataSet();
    LokalnyWykazDyzorow.SetLogChanges(false);
}

void TdlgZleceniePrzyjecia::UstawOkres(TDateTime ADzien)
{
    okres_ = UstawOkresGrafiku(ADzien, Now(), grafiki_->SwietaWOkresie(ADzien, 14));
    PokazOkres();
}

void TdlgZleceniePrzyjecia::PokazOkres()
{
    const QSignalBlocker b1(dtOd), b2(dtDo);
    dtOd->setMinimumDate(ToQDate(okres_.minOd));
    dtDo->setMinimumDate(ToQDate(okres_.minDo));
    dtOd->setDate(ToQDate(okres_.od));
    dtDo->setDate(ToQDate(okres_.doKiedy));
}

void TdlgZleceniePrzyjecia::WybierzOsobe(std::int64_t AOsoba)
{
    osoba_ = AOsoba;
    zaznaczenia_->Aparaty.clear();
    if (AOsoba > 0)
        for (const TOpisAparatu& a : aparatura_->AparatyOsoby(AOsoba))
            zaznaczenia_->Aparaty.push_back({a, false});
    zaznaczenia_->TrybAparatow = !zaznaczenia_->Aparaty.empty();
    {
        const QSignalBlocker b(clbAparaty);
        clbAparaty->clear();
        for (const AparatOsoby& a : zaznaczenia_->Aparaty) {
            auto* w = new QListWidgetItem(QString::fromStdString(a.opis.nazwa), clbAparaty);
            w->setFlags(w->flags() | Qt::ItemIsUserCheckable);
            w->setCheckState(Qt::Unchecked);
        }
    }
    pcStrony->setTabVisible(0, !zaznaczenia_->TrybAparatow);
    pcStrony->setTabVisible(1, zaznaczenia_->TrybAparatow);
    WypelnijMenuOsob();
    LoadData();
}

void TdlgZleceniePrzyjecia::WybierzZaklad(std::int64_t AZaklad)
{
    zakladWykonujacy_ = AZaklad;
    for (const TdmGrafiki::PozycjaMenu& p : grafiki_->ZakladyGrafiku(grupa_))
        if (p.klucz == AZaklad)
            btnZaklad->setText(QString::fromStdString(p.nazwa));
}

void TdlgZleceniePrzyjecia::WypelnijMenuOsob()
{
    menuOsob->clear();
    menuOsob->addAction(QStringLiteral("Wszyscy"), this, [this] {
        QMetaObject::invokeMethod(this, [this] { WybierzOsobe(0); }, Qt::QueuedConnection);
    });
    std::string nazwa = "Wszyscy";
    for (const TdmGrafiki::PozycjaMenu& p : grafiki_->OsobyGrafiku(zakladGrafiku_, okres_.od)) {
        if (p.klucz == osoba_)
            nazwa = p.nazwa;
        const std::int64_t k = p.klucz;
        // The menu is rebuilt by the choice: it runs once the menu's action returned.
        menuOsob->addAction(QString::fromStdString(p.nazwa), this, [this, k] {
            QMetaObject::invokeMethod(this, [this, k] { WybierzOsobe(k); }, Qt::QueuedConnection);
        });
    }
    btnOsoba->setText(QString::fromStdString(nazwa));
}

void TdlgZleceniePrzyjecia::UstawWarunki()
{
    // Days 1 (Monday) to 6 (Saturday) as the roster counts them from Sunday.
    std::string dni;
    const bool warunek = chWarunek->isChecked();
    for (int i = 0; warunek && i < clbDniTygodnia->count(); ++i)
        if (clbDniTygodnia->item(i)->checkState() == Qt::Checked)
            dni += (dni.empty() ? "" : ",") + std::to_string(i + 1);
    Warunki.FieldByName("DniTygodniaGrafiku").SetAsString(dni);
    const bool godziny = warunek && chWGodz->isChecked();
    const auto czas = [](const QTime& t) { return EncodeTime(t.hour(), t.minute(), 0, 0); };
    Warunki.FieldByName("WarunekGodzinGrafiku").SetAsBoolean(godziny);
    Warunki.FieldByName("GodzinaOdGrafiku").SetAsDateTime(czas(teOd->time()));
    Warunki.FieldByName("GodzinaDoGrafiku").SetAsDateTime(czas(teDo->time()));
    zaznaczenia_->FiltrGodzin = godziny;
    zaznaczenia_->FiltrOd = czas(teOd->time());
    zaznaczenia_->FiltrDo = czas(teDo->time());
}

void TdlgZleceniePrzyjecia::LoadData()
{
    UstawWarunki();
    Warunki.FieldByName("ZakladGrafiku").SetAsInteger(zakladGrafiku_);
    Warunki.FieldByName("OsobaGrafiku").SetAsInteger(osoba_ > 0 ? osoba_ : 0);
    Warunki.FieldByName("PoczTygodniaGrafiku").SetAsDateTime(okres_.od);
    Warunki.FieldByName("KonTygodniaGrafiku").SetAsDateTime(okres_.doKiedy);
    grafiki_->WykazGrafikowOtworz(Warunki);
    zaznaczenia_->Wyczysc();
    LokalnyWykazDyzorow.EmptyDataSet();
    TQelClientDataSet& zrodlo = grafiki_->WykazDyzorow;
    for (zrodlo.First(); !zrodlo.Eof(); zrodlo.Next()) {
        LokalnyWykazDyzorow.Append();
        for (const TQelFieldDef& d : zrodlo.FieldDefs())
            if (d.Kind == TFieldKind::fkData)
                LokalnyWykazDyzorow.FieldByName(d.Name).SetValue(zrodlo.FieldByName(d.Name).Value());
        for (const char* n : {"Zaznaczone", "Zaznaczone1", "zaznaczone2"})
            LokalnyWykazDyzorow.FieldByName(n).SetAsInteger(0);
        LokalnyWykazDyzorow.Post();
    }
    LokalnyWykazDyzorow.First();
    PokazWykaz();
    if (LokalnyWykazDyzorow.RecordCount() > 0)
        PokazWiersz(0);
    else
        PokazZaznaczenia();
}

void TdlgZleceniePrzyjecia::PokazWykaz()
{
    const int biezacy = LokalnyWykazDyzorow.RecNo();
    odswiezanie_ = true;
    grdDyzury->setRowCount(LokalnyWykazDyzorow.RecordCount());
    int r = 0;
    for (LokalnyWykazDyzorow.First(); !LokalnyWykazDyzorow.Eof(); LokalnyWykazDyzorow.Next(), ++r)
        for (int c = 0; c < static_cast<int>(std::size(kKolumny)); ++c) {
            const DataSetField& f = LokalnyWykazDyzorow.FieldByName(kKolumny[c].first);
            grdDyzury->setItem(r, c, new QTableWidgetItem(QString::fromStdString(f.DisplayText())));
        }
    grdDyzury->resizeColumnsToContents();
    if (biezacy > 0) {
        LokalnyWykazDyzorow.SetRecNo(biezacy);
        grdDyzury->setCurrentCell(biezacy - 1, 0);
    }
    odswiezanie_ = false;
    PokazZaznaczenia();
}

void TdlgZleceniePrzyjecia::PokazWiersz(int r)
{
    if (r < 0 || r >= LokalnyWykazDyzorow.RecordCount())
        return;
    LokalnyWykazDyzorow.SetRecNo(r + 1);
    zaznaczenia_->PokazDyzur();
    odswiezanie_ = true;
    grdDyzury->setCurrentCell(r, grdDyzury->currentColumn() < 0 ? 0 : grdDyzury->currentColumn());
    odswiezanie_ = false;
    PokazZaznaczenia();
}

void TdlgZleceniePrzyjecia::Wypelnij(QListWidget* lista, const std::vector<PozycjaWyboru>& pozycje)
{
    lista->clear();
    for (const PozycjaWyboru& p : pozycje) {
        auto* w = new QListWidgetItem(QString::fromStdString(p.tekst), lista);
        Qt::ItemFlags f = w->flags() | Qt::ItemIsUserCheckable;
        if (!p.wlaczona)
            f &= ~Qt::ItemIsEnabled;
        w->setFlags(f);
        w->setCheckState(p.zaznaczona ? Qt::Checked : Qt::Unchecked);
    }
}

void TdlgZleceniePrzyjecia::PokazZaznaczenia()
{
    odswiezanie_ = true;
    Wypelnij(clbGodziny, zaznaczenia_->Godziny());
    cbJednorazowo->setCurrentIndex(zaznaczenia_->IloscJednorazowo());
    chNaKoncu->setEnabled(zaznaczenia_->NaKoncuWlaczone());
    chNaKoncu->setChecked(zaznaczenia_->NaKoncuZaznaczone());
    clbAparaty->setEnabled(!zaznaczenia_->AparatyZablokowane());
    for (int i = 0; i < clbAparaty->count() && i < static_cast<int>(zaznaczenia_->Aparaty.size()); ++i)
        clbAparaty->item(i)->setCheckState(zaznaczenia_->Aparaty[static_cast<std::size_t>(i)].wybrany ? Qt::Checked
                                                                                                    : Qt::Unchecked);
    Wypelnij(lbRezerwacje, zaznaczenia_->RezerwacjeAparatow());
    lbRezerwacje->setCurrentRow(zaznaczenia_->WybranaRezerwacja());
    Wypelnij(clbGodzinyAparatu, zaznaczenia_->GodzinyAparatu());
    // The row's mark text follows the marks.
    if (const int r = LokalnyWykazDyzorow.RecNo(); r > 0 && r <= grdDyzury->rowCount()) {
        const int c = static_cast<int>(std::size(kKolumny)) - 1;
        grdDyzury->setItem(r - 1, c, new QTableWidgetItem(QString::fromStdString(
                                          LokalnyWykazDyzorow.FieldByName(kKolumny[c].first).DisplayText())));
    }
    odswiezanie_ = false;
    lbZaznaczono->setText(QString::fromStdString(zaznaczenia_->OpisLicznika()));
    SetFormState("ZAZNACZONO", zaznaczenia_->IloscZaznaczona() > 0);
    ActionList()->UpdateFormState(false, true);
}

void TdlgZleceniePrzyjecia::PierwszaWolna()
{
    const TDateTime dzien = zaznaczenia_->PierwszaWolna(Warunki, okres_.od);
    if (dzien == 0) {
        InfoMessage(TZaznaczeniaDyzurow::kBrakTerminu);
        return;
    }
    UstawOkres(dzien);
    LoadData();
}

} // namespace qel
