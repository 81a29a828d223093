/*
 * Stores a person's certificate and its password, or clears both. The constructor wires the
 * actions, Install creates the data module once and selects the person, and picking or removing
 * hands new values to that module until the OK action saves the record. Before that save, the
 * password is tried against the certificate, and a pair that does not open is refused. Odswiez
 * follows these steps and turns the record's state into the form states the actions depend on.
 */
#include "gCertOsoby.h"

#include "QelActions.h"
#include "QelErrors.h"
#include "QelPasswordHash.h"
#include "QelProgram.h"
#include "QelSecret.h"
#include "QelUserInteraction.h"
#include "dOsoby.h"
#include "dSystem.h"
#include "dXMLSecure.h"

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qel {

namespace {

bool Edytowany(const TQelClientDataSet& d)
{
    return d.State() == TDataSetState::dsEdit || d.State() == TDataSetState::dsInsert;
}

} // namespace

TdlgCertOsoby::TdlgCertOsoby(QWidget* parent) : TdlgDialogs(parent)
{
    setObjectName("dlgCertOsoby");
    setWindowTitle(QString::fromUtf8("Zapamiętanie/usunięcie certyfikatu"));
    resize(460, 190);
    auto* g = new QGridLayout();
    g->addWidget(new QLabel(QString::fromUtf8("Hasło"), DataArea()), 0, 0);
    HCert = new QLineEdit(DataArea());
    HCert->setObjectName("HCert");
    HCert->setEchoMode(QLineEdit::Password);
    g->addWidget(HCert, 0, 1);
    PokazHaslo = new QCheckBox(QString::fromUtf8("Pokaż hasło"), DataArea());
    PokazHaslo->setObjectName("PokazHaslo");
    g->addWidget(PokazHaslo, 0, 2);
    acnPobierz = new TQelAction(QString::fromUtf8("Pobierz certyfikat"), ActionList());
    acnPobierz->setObjectName("acnPobierz");
    // Picking is tied to there being no certificate and removal to there being one, so replacing a
    // certificate means removing the old one first.
    acnPobierz->SetActionStates("[FORM]\n!JESTCERT");
    acnUsun = new TQelAction(QString::fromUtf8("Usuń certyfikat"), ActionList());
    acnUsun->setObjectName("acnUsun");
    acnUsun->SetActionStates("[FORM]\nJESTCERT");
    btnPobierz = ActionButton(acnPobierz, "btnPobierz", DataArea());
    btnUsun = ActionButton(acnUsun, "btnUsun", DataArea());
    g->addWidget(btnPobierz, 1, 1);
    g->addWidget(btnUsun, 1, 2);
    lbUwaga = new QLabel(QString::fromUtf8("UWAGA : Hasło jest zapamiętywane w postaci zaszyfrowanej"), DataArea());
    lbUwaga->setObjectName("lbUwaga");
    g->addWidget(lbUwaga, 2, 0, 1, 3);
    DataLayout()->addLayout(g);
    btnOK->setText(QStringLiteral("Zapisz"));
    acnOK->setText(QStringLiteral("Zapisz"));
    acnOK->SetActionStates("[FORM]\nEDYCJA");

    connect(PokazHaslo, &QCheckBox::toggled,
            [this](bool v) { HCert->setEchoMode(v ? QLineEdit::Normal : QLineEdit::Password); });
    WybierzPlik = [this] {
        return QFileDialog::getOpenFileName(this, QString(), QString(), QString::fromUtf8(kFiltrCertyfikatow))
            .toStdString();
    };
    acnPobierz->OnExecute = [this](TQelAction&) {
        // An unset function counts as a cancelled choice, because calling an empty std::function
        // would throw.
        const std::string plik = WybierzPlik ? WybierzPlik() : std::string();
        if (plik.empty())
            return;
        QFile f(QString::fromStdString(plik));
        if (!f.open(QIODevice::ReadOnly))
            throw Error("Nie można odczytać pliku " + plik);
        const QByteArray b = f.readAll();
        // The length is passed explicitly because a certificate file can be binary, and a
        // conversion ending at the first zero byte would cut it short.
        std::string dane(b.constData(), static_cast<std::size_t>(b.size()));
        FdmOsoby->ZapiszCert(dane);
        WipeString(dane);
        Odswiez();
    };
    acnUsun->OnExecute = [this](TQelAction&) {
        FdmOsoby->ZapiszCert("");
        FdmOsoby->ZapiszHCert("");
        HCert->clear();
        Odswiez();
    };
    acnOK->OnExecute = [this](TQelAction&) { Zapisz(); };
}

TdlgCertOsoby::~TdlgCertOsoby()
{
    // Closing without a save drops the pending edit. The pointer is tested because the dialog can
    // go before Install has made the module.
    if (FdmOsoby && Edytowany(FdmOsoby->Osoby))
        FdmOsoby->Osoby.Cancel();
}

void TdlgCertOsoby::Install()
{
    if (!FdmOsoby) {
        TdmSystem* system = dmSystem();
        if (!system)
            throw Error("Brak połączenia z bazą danych");
        SecretKey klucz;
        if (TQelProgram* program = TQelProgram::Current()) {
            try {
                klucz = LoadSecretKey(program->IniFile());
            } catch (const std::exception&) {
                // Without the installation's key nothing can be stored: the
                // save says so.
            }
        }
        FdmOsoby = std::make_unique<TdmOsoby>(*system, klucz);
    }
    TdlgDialogs::Install();
    FdmOsoby->SetKluczOsoby(ArgsAsInteger(0));
    // The stored password is never shown.
    HCert->clear();
    Odswiez();
}

void TdlgCertOsoby::Odswiez()
{
    TQelClientDataSet& d = FdmOsoby->Osoby;
    // The short circuit keeps CERT from being read on a closed or empty dataset, which then counts
    // as having no certificate.
    const bool jest = d.Active() && !d.IsEmpty() && !d.FieldByName("CERT").AsString().empty();
    SetFormState("EDYCJA", Edytowany(d));
    SetFormState("JESTCERT", jest);
    ActionList()->UpdateFormState(true, true);
}

// The trial comes before both writes, so a wrong password leaves the stored record as it was. With
// no certificate the password is cleared and the record is still saved, which is how a removal
// reaches the database.
void TdlgCertOsoby::Zapisz()
{
    std::string cert = FdmOsoby->OdczytajCert();
    std::string haslo = HCert->text().toStdString();
    if (cert.empty()) {
        FdmOsoby->ZapiszHCert("");
    } else {
        bool dobry = false;
        try {
            WczytajCert(cert, haslo);
            dobry = JestPamietanyCert();
        } catch (const std::exception&) {
            dobry = false;
        }
        // The trial load is remembered outside this method, so it is forgotten after success and
        // failure alike.
        ZapomnijCert();
        WipeString(cert);
        if (!dobry) {
            WipeString(haslo);
            throw Error(kBlednyCertyfikat);
        }
        FdmOsoby->ZapiszHCert(haslo);
    }
    WipeString(haslo);
    FdmOsoby->OsobyZapisz();
    Odswiez();
}

} // namespace qel
