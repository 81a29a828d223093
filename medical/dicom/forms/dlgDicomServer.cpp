#include "dlgDicomServer.h"

#include "PobieranieDicom.h"
#include "QelContentKinds.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelNiedostepne.h"
#include "QelProgram.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dHistoria.h"
#include "dPacjenci.h"
#include "oDaneWizyty.h"

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <filesystem>
#include <thread>

namespace qel {

namespace {

constexpr const char* kCzekaj = "Oczekuj na pobranie danych badania / przesłanie zdjęcia";
constexpr const char* kPrzerwij = "Przerwij oczekiwanie na pobranie danych / przesłanie zdjęcia";

std::string Pole(TQelClientDataSet& ds, const char* nazwa)
{
    DataSetField* f = ds.FindField(nazwa);
    return f && !f->IsNull() ? Trim(f->AsString()) : std::string();
}

TDateTime Data(TQelClientDataSet& ds, const char* nazwa)
{
    DataSetField* f = ds.FindField(nazwa);
    return f && !f->IsNull() ? f->AsDateTime() : 0;
}

BadanieDicom BadanieZWizyty(TQelOpenDataObject* obiekt)
{
    BadanieDicom b;
    auto* wizyta = dynamic_cast<TobjDaneWizyty*>(obiekt);
    if (!wizyta)
        return b;
    TQelClientDataSet& p = wizyta->dmPacjenci().Pacjenci;
    if (p.Active() && !p.IsEmpty()) {
        b.NaglowekPacjenta = Pole(p, "NazwImieAdres");
        b.Pesel = Pole(p, "PESEL");
        b.Dowod = Pole(p, "DOWOD");
        b.Numer = Pole(p, "NUMER");
        b.Nazwisko = Pole(p, "NAZWISKO");
        b.Imie = Pole(p, "IMIE");
        b.Plec = Pole(p, "PLEC");
        b.DataUrodzenia = Data(p, "DATAURODZENIA");
    }
    TQelClientDataSet& h = wizyta->dmHistoria().Historia;
    if (h.Active() && !h.IsEmpty()) {
        DataSetField* k = h.FindField("KLUCZ");
        b.Klucz = k && !k->IsNull() ? k->AsInteger() : 0;
        b.Mkpm = Pole(h, "MKPM");
        b.SymbolProcedury = Pole(h, "SYMBOLPROCEDURY");
        b.OpisProcedury = Pole(h, "OpisProcedury");
        b.Data = Data(h, "DATA");
    }
    if (TQelProgram* program = TQelProgram::Current()) {
        b.NazwaZakladu = program->OrgUnitName();
        b.Uzytkownik = program->UserName();
    }
    return b;
}

std::string Dzien(TDateTime t) { return t == 0 ? std::string() : FormatDateTime("yyyymmdd", t); }

void DoDziennika(const std::string& linia)
{
    if (TQelProgram* program = TQelProgram::Current())
        program->LogAppend(linia);
}


} // namespace

std::string IdentyfikatorPacjenta(const BadanieDicom& b)
{
    for (const std::string* id : {&b.Pesel, &b.Dowod, &b.Numer})
        if (!Trim(*id).empty())
            return Trim(*id);
    throw Error("Brak identyfikatora pacjenta");
}

DaneWorklisty DaneWorklistyBadania(const BadanieDicom& b, const std::string& korzenUid)
{
    DaneWorklisty d;
    d.AccessionNumber = std::to_string(b.Klucz);
    d.InstitutionName = b.NazwaZakladu;
    d.ReferringPhysician = b.Uzytkownik;
    d.PatientName = b.Nazwisko + "^" + b.Imie;
    d.PatientID = IdentyfikatorPacjenta(b);
    d.PatientBirthDate = Dzien(b.DataUrodzenia);
    d.PatientSex = b.Plec;
    d.StudyInstanceUID = StudyInstanceUid(korzenUid, b.Klucz);
    d.ProcedureDescription = b.OpisProcedury;
    d.ProcedureID = !b.Mkpm.empty() ? b.Mkpm : b.SymbolProcedury;
    d.StartDate = Dzien(b.Data);
    d.StartTime = b.Data == 0 ? std::string() : FormatDateTime("hhnnss", b.Data);
    return d;
}

std::function<BadanieDicom(TQelOpenDataObject*)>& TdlgDicomServer::ZrodloBadania()
{
    static std::function<BadanieDicom(TQelOpenDataObject*)> zrodlo = &BadanieZWizyty;
    return zrodlo;
}

std::function<std::string()>& TdlgDicomServer::KorzenUid()
{
    static std::function<std::string()> korzen = []() -> std::string {
        FunkcjaNiedostepna("korzeń identyfikatorów DICOM tej instalacji");
    };
    return korzen;
}


TdlgDicomServer::TdlgDicomServer(QWidget* parent) : TdlgDialogs(parent)
{
    setWindowTitle(QStringLiteral("Obsługa komunikacji DICOM"));
    setObjectName("dlgDicomServer");
    lbPacjent = new QLabel(DataArea());
    lbPacjent->setObjectName("lbPacjent");
    QFont bold = lbPacjent->font();
    bold.setBold(true);
    lbPacjent->setFont(bold);
    DataLayout()->addWidget(lbPacjent);
    auto* form = new QFormLayout;
    cbUrzadzenie = new QComboBox(DataArea());
    cbUrzadzenie->setObjectName("cbUrzadzenie");
    lbProcedura = new QLabel(DataArea());
    lbProcedura->setObjectName("lbProcedura");
    lbStatus = new QLabel(DataArea());
    lbStatus->setObjectName("lbStatus");
    lbPobrano = new QLabel(QStringLiteral("0"), DataArea());
    lbPobrano->setObjectName("lbPobrano");
    form->addRow(QStringLiteral("Urządzenie"), cbUrzadzenie);
    form->addRow(QStringLiteral("Procedura"), lbProcedura);
    form->addRow(QStringLiteral("Status badania"), lbStatus);
    form->addRow(QStringLiteral("Pobrano zdjęć"), lbPobrano);
    DataLayout()->addLayout(form);
    auto* przyciski = new QHBoxLayout;
    btnOczekiwanie = new QPushButton(QString::fromUtf8(kCzekaj), DataArea());
    btnOczekiwanie->setObjectName("btnOczekiwanie");
    btnPobierz = new QPushButton(QStringLiteral("Pobierz zdjęcia"), DataArea());
    btnPobierz->setObjectName("btnPobierz");
    przyciski->addWidget(btnOczekiwanie);
    przyciski->addWidget(btnPobierz);
    przyciski->addStretch(1);
    DataLayout()->addLayout(przyciski);
    DataLayout()->addStretch(1);

    btnOK->setText(QStringLiteral("Zapamiętaj"));
    acnOK->setText(QStringLiteral("Zapamiętaj"));
    acnOK->SetActionStates("[FORM]\n!OCZEKIWANIE\nSAOBRAZY");
    acnOK->OnExecute = [this](TQelAction&) {
        std::string wynik;
        for (const auto& p : pliki_)
            wynik += p + "\n";
        wynik_ = wynik;
        setProperty("PlikiDICOM", QString::fromStdString(wynik));
    };
    acnCancel->SetActionStates("[FORM]\n!OCZEKIWANIE");
    actPobierz = new TQelAction(QStringLiteral("Pobierz zdjęcia"), ActionList());
    actPobierz->setObjectName("actPobierz");
    actPobierz->SetActionStates("[FORM]\nURZADZENIE\n!OCZEKIWANIE");
    actPobierz->OnExecute = [this](TQelAction&) { PobierzZdjecia(); };
    actPobierz->LinkControl(btnPobierz);
    actOczekiwanie = new TQelAction(QString::fromUtf8(kCzekaj), ActionList());
    actOczekiwanie->setObjectName("actOczekiwanie");
    actOczekiwanie->OnExecute = [this](TQelAction&) { PrzelaczOczekiwanie(); };
    actUrzadzenie = new TQelAction(QString(), ActionList());
    actUrzadzenie->setObjectName("actUrzadzenie");
    actUrzadzenie->SetActionStates("[FORM]\n!OCZEKIWANIE");
    actUrzadzenie->LinkControl(cbUrzadzenie);
    connect(btnPobierz, &QPushButton::clicked, this, [this] { RunHandler([this] { actPobierz->Execute(); }); });
    connect(btnOczekiwanie, &QPushButton::clicked, this,
            [this] { RunHandler([this] { actOczekiwanie->Execute(); }); });
    connect(cbUrzadzenie, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int i) { RunHandler([this, i] { WybierzUrzadzenie(i); }); });
    resize(640, 300);
}

TdlgDicomServer::~TdlgDicomServer() { nasluch_.Stop(); }

void TdlgDicomServer::Install()
{
    if (!Installed()) {
        badanie_ = ZrodloBadania()(ParamObject);
        urzadzenia_ = CzytajOpisUrzadzen(ArgsAsString(0));
        {
            const QSignalBlocker blokada(cbUrzadzenie);
            cbUrzadzenie->clear();
            for (const auto& u : urzadzenia_)
                cbUrzadzenie->addItem(QString::fromStdString(PozycjaUrzadzenia(u)));
        }
        WybierzUrzadzenie(urzadzenia_.empty() ? -1 : 0);
        lbPacjent->setText(QString::fromStdString(badanie_.NaglowekPacjenta));
        lbProcedura->setText(QString::fromStdString(badanie_.OpisProcedury));
    }
    TdlgDialogs::Install();
    idPacjenta_ = IdentyfikatorPacjenta(badanie_);
    Stany();
}

void TdlgDicomServer::WybierzUrzadzenie(int index)
{
    jestUrzadzenie_ = index >= 0 && index < static_cast<int>(urzadzenia_.size());
    urzadzenie_ = jestUrzadzenie_ ? urzadzenia_[static_cast<std::size_t>(index)] : UrzadzenieDicom{};
    if (cbUrzadzenie->currentIndex() != index) {
        const QSignalBlocker blokada(cbUrzadzenie);
        cbUrzadzenie->setCurrentIndex(index);
    }
    Stany();
}

void TdlgDicomServer::Stany()
{
    SetFormState("URZADZENIE", jestUrzadzenie_);
    SetFormState("OCZEKIWANIE", oczekiwanie_);
    SetFormState("SAOBRAZY", !pliki_.empty());
    ActionList()->UpdateFormState(true, false);
}

std::string TdlgDicomServer::Status() const { return lbStatus->text().toStdString(); }

void TdlgDicomServer::UstawStatus(const std::string& status) { lbStatus->setText(QString::fromStdString(status)); }

void TdlgDicomServer::PrzelaczOczekiwanie()
{
    if (!oczekiwanie_) {
        if (!jestUrzadzenie_)
            throw Error("Nie wybrano urządzenia DICOM");
        UstawieniaNasluchu u;
        u.Port = urzadzenie_.LocalPort;
        u.HostUrzadzenia = urzadzenie_.RemoteHost;
        u.TytulWywolywany = urzadzenie_.LocalAE;
        u.MaxRozmiar = urzadzenie_.MaxRozmiar;
        u.Dane = DaneWorklistyBadania(badanie_, urzadzenie_.UidRoot.empty() ? KorzenUid()() : urzadzenie_.UidRoot);
        u.NowyPlik = [] { return NowyPlikRoboczy("D"); };
        QPointer<TdlgDicomServer> ja(this);
        nasluch_.Start(u, [ja](const ZdarzenieNasluchu& z) {
            QMetaObject::invokeMethod(
                ja.data(),
                [ja, z] {
                    if (ja)
                        ja->Zdarzenie(z);
                },
                Qt::QueuedConnection);
        });
        odpowiedzDana_ = false;
        oczekiwanie_ = true;
        UstawStatus("Oczekiwanie");
        btnOczekiwanie->setText(QString::fromUtf8(kPrzerwij));
        Stany();
        return;
    }
    nasluch_.Stop();
    KoniecOczekiwania(odpowiedzDana_ ? Status() : "Dane pacjenta i badania nie zostały pobrane");
}

void TdlgDicomServer::KoniecOczekiwania(const std::string& status)
{
    oczekiwanie_ = false;
    btnOczekiwanie->setText(QString::fromUtf8(kCzekaj));
    UstawStatus(status);
    Stany();
}

void TdlgDicomServer::Zdarzenie(const ZdarzenieNasluchu& z)
{
    switch (z.rodzaj) {
    case ZdarzenieNasluchu::Rodzaj::Odpowiedz:
        odpowiedzDana_ = true;
        UstawStatus(z.Tekst);
        break;
    case ZdarzenieNasluchu::Rodzaj::Obraz:
        DodajPlik(z.Tekst);
        break;
    case ZdarzenieNasluchu::Rodzaj::KoniecOczekiwania:
        nasluch_.Stop();
        if (oczekiwanie_)
            KoniecOczekiwania(z.Tekst);
        break;
    case ZdarzenieNasluchu::Rodzaj::Dziennik:
        DoDziennika(z.Tekst);
        break;
    }
}

void TdlgDicomServer::DodajPlik(const std::string& plik)
{
    pliki_.push_back(plik);
    lbPobrano->setText(QString::number(pliki_.size()));
    Stany();
}

void TdlgDicomServer::PobierzZdjecia()
{
    const UrzadzenieDicom urzadzenie = urzadzenie_;
    const std::string id = idPacjenta_;
    const std::string dzien = Dzien(badanie_.Data);
    WynikPobrania wynik;
    std::exception_ptr blad;
    QEventLoop petla;
    QPointer<QEventLoop> wskaznik(&petla);
    // The network work runs apart; the window keeps painting meanwhile, its
    // controls closed until the answer is in.
    setEnabled(false);
    pobieranie_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::thread watek([&] {
        try {
            wynik = PobierzObrazy(urzadzenie, id, dzien, [] { return NowyPlikRoboczy("D"); });
        } catch (...) {
            blad = std::current_exception();
        }
        QMetaObject::invokeMethod(&petla, &QEventLoop::quit, Qt::QueuedConnection);
    });
    petla.exec();
    watek.join();
    pobieranie_ = false;
    QApplication::restoreOverrideCursor();
    setEnabled(true);
    if (blad)
        std::rethrow_exception(blad);
    for (const auto& p : wynik.Pliki)
        DodajPlik(p);
    liczbaZgloszona_ = wynik.LiczbaZgloszona;
    InfoMessage("Ilość pobranych zdjęć : " + std::to_string(wynik.LiczbaZgloszona));
}

void TdlgDicomServer::UsunPliki()
{
    for (const auto& p : pliki_) {
        std::error_code ec;
        std::filesystem::remove(p, ec);
    }
    pliki_.clear();
    lbPobrano->setText(QStringLiteral("0"));
}

void TdlgDicomServer::reject()
{
    // Neither while waiting nor while a retrieval is under way.
    if (oczekiwanie_ || pobieranie_)
        return;
    if (!pliki_.empty()
        && !AskYesNoLines({"Pobrano zdjęcia i nie zostały zapamiętane", "Czy zrezygnować z zapamiętania ?"}))
        return;
    UsunPliki();
    TdlgDialogs::reject();
}

void ZarejestrujDicomServer()
{
    RegisterDialogFactory("TdlgDicomServer", [] { return new TdlgDicomServer(); });
}

} // namespace qel
