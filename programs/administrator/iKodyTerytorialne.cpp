/*
 * Imports the territorial codes from an XML file over the system's database connection, counting
 * districts and communes as it goes. Importuj sets pracuje_, Stany turns that into enabled and
 * disabled buttons, and the progress callback keeps the window alive. The Przerwij button only
 * sets przerwij_, which the callback reports to the running import.
 */
#include "iKodyTerytorialne.h"
#include "AdministratorForms.h"
#include "ImportTERC.h"
#include "QelErrors.h"
#include "QelSqlProvider.h"
#include "QelUserInteraction.h"
#include "dSystem.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qel {

// One chooser shared by all instances; the reference lets a caller replace it, and Plik takes an
// empty function as no file chosen.
std::function<std::string()>& TdlgKodyTerytorialne::WybierzPlik()
{
    static std::function<std::string()> wybor = WybierzPlikXml;
    return wybor;
}

TdlgKodyTerytorialne::TdlgKodyTerytorialne(QWidget* parent) : TdlgDialogs(parent)
{
    setObjectName("dlgKodyTerytorialne");
    setWindowTitle(QStringLiteral("Import kodów terytorialnych GUS"));
    auto* g = new QGridLayout;
    btnPlik_ = new QPushButton(QStringLiteral("Plik danych"), DataArea());
    btnPlik_->setObjectName("btnPlik");
    plik_ = new QLineEdit(DataArea());
    plik_->setObjectName("edPlik");
    plik_->setReadOnly(true);
    plik_->setMinimumWidth(420);
    g->addWidget(btnPlik_, 0, 0);
    g->addWidget(plik_, 0, 1, 1, 2);
    btnImport_ = new QPushButton(QStringLiteral("Importuj"), DataArea());
    btnImport_->setObjectName("btnImport");
    btnPrzerwij_ = new QPushButton(QStringLiteral("Przerwij"), DataArea());
    btnPrzerwij_->setObjectName("btnPrzerwij");
    g->addWidget(btnImport_, 1, 0);
    g->addWidget(btnPrzerwij_, 1, 2, Qt::AlignRight);
    powiaty_ = new QLabel(DataArea());
    powiaty_->setObjectName("lblPowiaty");
    gminy_ = new QLabel(DataArea());
    gminy_->setObjectName("lblGminy");
    g->addWidget(powiaty_, 2, 1);
    g->addWidget(gminy_, 3, 1);
    DataLayout()->addLayout(g);
    DataLayout()->addStretch(1);
    btnOK->setText(QStringLiteral("Zamknij"));
    btnCancel->hide();
    Liczniki(0, 0);
    connect(btnPlik_, &QPushButton::clicked, this, [this] { Plik(); });
    // The click can arrive during an import only because the progress callback processes events;
    // the run ends through the callback's result, not here.
    connect(btnPrzerwij_, &QPushButton::clicked, this, [this] { przerwij_ = true; });
    connect(btnImport_, &QPushButton::clicked, this, [this] {
        try {
            Importuj();
        } catch (const SilentAbort&) {
        } catch (const std::exception& e) {
            ErrorMessage(e.what());
        }
    });
    Stany();
}

void TdlgKodyTerytorialne::Liczniki(int powiaty, int gminy)
{
    powiaty_->setText(QString::fromStdString("Powiatów : " + std::to_string(powiaty)));
    gminy_->setText(QString::fromStdString("Gmin : " + std::to_string(gminy)));
}

void TdlgKodyTerytorialne::Stany()
{
    // Przerwij is the reverse of the other buttons: it works only during a run, while choosing a
    // file, starting again and closing are blocked.
    btnPlik_->setEnabled(!pracuje_);
    btnImport_->setEnabled(!pracuje_ && !plik_->text().isEmpty());
    btnPrzerwij_->setEnabled(pracuje_);
    btnOK->setEnabled(!pracuje_);
}

void TdlgKodyTerytorialne::Plik()
{
    // When the choice is cancelled the earlier path stays and can still be imported.
    const std::string plik = WybierzPlik() ? WybierzPlik()() : std::string();
    if (!plik.empty())
        plik_->setText(QString::fromStdString(plik));
    Stany();
}

void TdlgKodyTerytorialne::Importuj()
{
    // Tested before any state changes, so this error leaves the buttons and the cursor as they
    // were.
    if (!dmSystem())
        throw Error("Brak połączenia z bazą danych");
    ImportTERCOpcje opcje;
    opcje.Pytanie = [](const std::string& q) { return AskYesNo(q); };
    // Events are processed before the flag is read, so a click on Przerwij handled in this very
    // call already makes it return false.
    opcje.Postep = [this](int powiaty, int gminy) {
        Liczniki(powiaty, gminy);
        QApplication::processEvents();
        return !przerwij_;
    };
    Liczniki(0, 0);
    pracuje_ = true;
    // Cleared for each run; otherwise an interruption of the previous import would stop the next
    // one at its first progress call.
    przerwij_ = false;
    Stany();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor runs on return and on an exception alike, before the button's handler shows
    // the error, so the cursor and buttons are already restored by then. It is declared after
    // setOverrideCursor, so each restore matches one set.
    struct Koniec {
        TdlgKodyTerytorialne& okno;
        ~Koniec()
        {
            okno.pracuje_ = false;
            QApplication::restoreOverrideCursor();
            okno.Stany();
        }
    } koniec{*this};
    const WynikImportuTERC w =
        ImportujTERC(dmSystem()->GeneralProvider().GetConnection(), plik_->text().toStdString(), opcje);
    // If the import was not carried out, the labels keep the figures of the last progress call.
    if (w.Wykonano)
        Liczniki(w.Powiaty, w.Gminy);
}

void ZarejestrujImportKodowTerytorialnych()
{
    if (!DialogFactoryRegistered("TdlgKodyTerytorialne"))
        RegisterDialogFactory("TdlgKodyTerytorialne", [] { return new TdlgKodyTerytorialne(); });
}

} // namespace qel
