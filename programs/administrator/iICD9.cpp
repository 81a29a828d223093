/*
 * Imports the ICD-9 procedure dictionary from an XML file into a procedures module, borrowed from
 * the opener or owned by the dialog. Plik stores the chosen path and the version read from it, and
 * Stany allows the import only when both are present. Importuj passes the path and options to the
 * module and shows its counters, with pracuje_ locking the buttons until the run ends.
 */
#include "iICD9.h"
#include "AdministratorForms.h"
#include "QelActions.h"
#include "QelErrors.h"
#include "QelOpenData.h"
#include "QelUserInteraction.h"
#include "RegisterForms.h"
#include "dProcedury.h"
#include "dSystem.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qel {

// Returned by reference, so the chooser can be replaced for all instances of the dialog. Plik
// treats an empty function like a cancelled choice.
std::function<std::string()>& TimpICD9::WybierzPlik()
{
    static std::function<std::string()> wybor = WybierzPlikXml;
    return wybor;
}

TimpICD9::TimpICD9(QWidget* parent) : TdlgDialogs(parent)
{
    setObjectName("impICD9");
    setWindowTitle(QStringLiteral("Import wykazu procedur ICD-9"));
    auto* g = new QGridLayout;
    auto* btnPlik = new QPushButton(QStringLiteral("Plik danych"), DataArea());
    btnPlik->setObjectName("btnPlik");
    plik_ = new QLineEdit(DataArea());
    plik_->setObjectName("edPlik");
    plik_->setReadOnly(true);
    plik_->setMinimumWidth(420);
    g->addWidget(btnPlik, 0, 0);
    g->addWidget(plik_, 0, 1);
    tylkoNowe_ = new QCheckBox(QStringLiteral("Tylko nowe procedury (bez aktualizacji istniejących)"), DataArea());
    tylkoNowe_->setObjectName("chTylkoNowe");
    g->addWidget(tylkoNowe_, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Wersja procedur"), DataArea()), 2, 0);
    wersja_ = new QLineEdit(DataArea());
    wersja_->setObjectName("edWersja");
    wersja_->setReadOnly(true);
    g->addWidget(wersja_, 2, 1);
    auto* btnImport = new QPushButton(QStringLiteral("Importuj"), DataArea());
    btnImport->setObjectName("btnImport");
    g->addWidget(btnImport, 3, 0);
    odczytano_ = new QLabel(QStringLiteral("Odczytano : 0"), DataArea());
    odczytano_->setObjectName("lblOdczytano");
    zapisano_ = new QLabel(QStringLiteral("Zapisano : 0"), DataArea());
    zapisano_->setObjectName("lblZapisano");
    g->addWidget(odczytano_, 4, 1);
    g->addWidget(zapisano_, 5, 1);
    auto* uwaga = new QLabel(
        QStringLiteral("UWAGA : Zapisanych może być więcej, bo kilka procedur laboratoryjnych może mieć wspólny kod"),
        DataArea());
    uwaga->setWordWrap(true);
    g->addWidget(uwaga, 6, 0, 1, 2);
    DataLayout()->addLayout(g);
    DataLayout()->addStretch(1);
    // The import has its own button, so OK only closes the dialog and there is nothing to cancel.
    btnOK->setText(QStringLiteral("Zamknij"));
    btnCancel->hide();
    connect(btnPlik, &QPushButton::clicked, this, [this] { Plik(); });
    connect(btnImport, &QPushButton::clicked, this, [this] {
        // Exceptions are stopped here because they must not pass through Qt's event loop.
        // SilentAbort ends the run without a message.
        try {
            Importuj();
        } catch (const SilentAbort&) {
        } catch (const std::exception& e) {
            ErrorMessage(e.what());
        }
    });
    Stany();
}

TimpICD9::~TimpICD9() = default;

void TimpICD9::Install()
{
    // A module set beforehand wins, then the one lent through the parameter object, then a new
    // one. Only the last is held by wlasny_ and destroyed with the dialog; a borrowed module must
    // outlive its use here.
    if (!FdmProcedury && ParamObject) {
        auto* lent = ParamObject->GetQelObjectAs<ModulNazwany<TdmProcedury>>("dmProcedury");
        FdmProcedury = lent ? lent->modul : nullptr;
    }
    if (!FdmProcedury) {
        if (!dmSystem())
            throw Error("Brak połączenia z bazą danych");
        wlasny_ = std::make_unique<TdmProcedury>(*dmSystem());
        FdmProcedury = wlasny_.get();
    }
    TdlgDialogs::Install();
}

void TimpICD9::Stany()
{
    findChild<QPushButton*>("btnPlik")->setEnabled(!pracuje_);
    // The version must be above 0, so a path alone does not enable the import. During a run the
    // closing button is disabled as well.
    findChild<QPushButton*>("btnImport")->setEnabled(!pracuje_ && !plik_->text().isEmpty() && wersjaPliku_ > 0);
    btnOK->setEnabled(!pracuje_);
}

void TimpICD9::Plik()
{
    // A cancelled choice returns early and keeps the previous file and version.
    const std::string plik = WybierzPlik() ? WybierzPlik()() : std::string();
    if (plik.empty())
        return;
    plik_->setText(QString::fromStdString(plik));
    try {
        // The version is read at once, so an unreadable file is reported before any import. On
        // failure the path, the text and the number are cleared together, which makes Stany
        // disable the import.
        wersjaPliku_ = WersjaWykazuICD9(plik);
        wersja_->setText(QString::number(wersjaPliku_));
    } catch (const std::exception& e) {
        plik_->clear();
        wersja_->clear();
        wersjaPliku_ = 0;
        ErrorMessage(e.what());
    }
    Stany();
}

void TimpICD9::Importuj()
{
    ImportICD9Opcje opcje;
    opcje.TylkoNowe = tylkoNowe_->isChecked();
    opcje.Pytanie = [](const std::string& q) { return AskYesNo(q); };
    // processEvents repaints the counters while the import holds the main thread. It also delivers
    // clicks, which is why Stany must have disabled the buttons beforehand. The constant true
    // means this dialog never asks the import to stop.
    opcje.Postep = [this](int odczytano, int zapisano) {
        odczytano_->setText(QString::fromStdString("Odczytano : " + std::to_string(odczytano)));
        zapisano_->setText(QString::fromStdString("Zapisano : " + std::to_string(zapisano)));
        QApplication::processEvents();
        return true;
    };
    odczytano_->setText(QStringLiteral("Odczytano : 0"));
    zapisano_->setText(QStringLiteral("Zapisano : 0"));
    pracuje_ = true;
    Stany();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    WynikImportuICD9 w;
    try {
        // On failure the state and the cursor are restored before the exception goes on, so the
        // message appears over a usable dialog with a normal cursor.
        w = FdmProcedury->ImportujWykazICD9(plik_->text().toStdString(), opcje);
    } catch (...) {
        pracuje_ = false;
        QApplication::restoreOverrideCursor();
        Stany();
        throw;
    }
    pracuje_ = false;
    QApplication::restoreOverrideCursor();
    Stany();
    // The final figures come from the returned result and replace those of the last progress call.
    odczytano_->setText(QString::fromStdString("Odczytano " + std::to_string(w.Odczytano)));
    zapisano_->setText(QString::fromStdString("Zapisano " + std::to_string(w.Zapisano)));
}

void ZarejestrujImportICD9()
{
    if (!DialogFactoryRegistered("TimpICD9"))
        RegisterDialogFactory("TimpICD9", [] { return new TimpICD9(); });
}

} // namespace qel
