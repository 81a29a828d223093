/*
 * Scans pages on a worker thread and collects them as working files that the opener takes over
 * when the dialog closes. Skanuj starts the thread, which touches no widget itself: it queues
 * every page to Strona and the end of the scan to Koniec, both run by the dialog's own thread.
 * Strona writes the page to a file and lists it. przerwij_ is the stop signal for the scanner and
 * also makes Strona drop pages still queued. Stany turns the flags and the list into form states
 * that enable the actions. Both accept and reject hand the list over through OddajWykaz.
 */
#include "dlgSkanowanie.h"

#include "QelContentKinds.h"
#include "QelErrors.h"
#include "QelOpenData.h"
#include "QelUserInteraction.h"
#include "dDokumenty.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QImage>
#include <QImageWriter>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <filesystem>

namespace qel {

namespace {

const char* const kBrakUrzadzen = " ---> brak danych o urządzeniach skanujących !!!";
const char* const kUwaga =
    "UWAGA : W zależności od instalacji oraz wybranego sterownika część formatów wymienionych wyżej może być "
    "niedostępna lub ich wybranie może spowodować błąd. Zawsze powinien być dostępny format *.bmp";

struct FormatSkanu {
    const char* Etykieta;
    const char* Rodzaj;   // content kind of the stored page
    const char* Zapis;    // the picture writer's format
};
// The position in this table is the id of the radio button, so the loop in the constructor and the
// range check in UstawFormat must follow when an entry is added or removed.
const FormatSkanu kFormaty[] = {{"*.bmp", "B", "bmp"}, {"*.jpeg", "3", "jpeg"}, {"*.png", "1", "png"},
                                {"*.tiff", "6", "tiff"}};

} // namespace

TdlgSkanowanie::TdlgSkanowanie(QWidget* parent) : TdlgDialogs(parent)
{
    setObjectName("dlgSkanowanie");
    setWindowTitle(QStringLiteral("Skanowanie dokumentów"));
    skaner_ = FabrykaSkanera()();
    // The library is loaded with the dialog: without it the dialog does not open.
    const std::vector<std::string> zrodla = skaner_->Zrodla();

    auto* l = DataLayout();
    auto* gora = new QHBoxLayout;
    cbZrodla = new QComboBox(DataArea());
    cbZrodla->setObjectName("cbZrodla");
    // The source's index travels as item data, and Skanuj passes it to the scanner.
    for (std::size_t i = 0; i < zrodla.size(); ++i)
        cbZrodla->addItem(QString::fromStdString(zrodla[i]), static_cast<int>(i));
    // Without sources the dialog still opens, but its title says so and the ISTWAIN state stays
    // off.
    if (zrodla.empty())
        setWindowTitle(windowTitle() + QString::fromUtf8(kBrakUrzadzen));
    gora->addWidget(cbZrodla, 1);
    auto* btnSkanuj = new QPushButton(DataArea());
    btnSkanuj->setObjectName("btnSkanuj");
    auto* btnPrzerwij = new QPushButton(DataArea());
    btnPrzerwij->setObjectName("btnPrzerwij");
    gora->addWidget(btnSkanuj);
    gora->addWidget(btnPrzerwij);
    l->addLayout(gora);
    auto* formaty = new QHBoxLayout;
    formaty->addWidget(new QLabel(QStringLiteral("Format"), DataArea()));
    rgFormat = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        auto* r = new QRadioButton(QString::fromUtf8(kFormaty[i].Etykieta), DataArea());
        r->setObjectName(QStringLiteral("rbFormat%1").arg(i));
        rgFormat->addButton(r, i);
        formaty->addWidget(r);
    }
    rgFormat->button(0)->setChecked(true);
    formaty->addStretch(1);
    l->addLayout(formaty);
    lbUwaga = new QLabel(QString::fromUtf8(kUwaga), DataArea());
    lbUwaga->setObjectName("lbUwaga");
    lbUwaga->setWordWrap(true);
    l->addWidget(lbUwaga);
    auto* srodek = new QHBoxLayout;
    Wykaz = new QListWidget(DataArea());
    Wykaz->setObjectName("Wykaz");
    Wykaz->setMaximumWidth(220);
    auto* przewijanie = new QScrollArea(DataArea());
    imStrona = new QLabel;
    imStrona->setObjectName("imStrona");
    przewijanie->setWidget(imStrona);
    przewijanie->setWidgetResizable(true);
    srodek->addWidget(Wykaz);
    srodek->addWidget(przewijanie, 1);
    l->addLayout(srodek, 1);
    cbDopasowanie = new QCheckBox(QStringLiteral("Dopasowanie"), DataArea());
    cbDopasowanie->setObjectName("cbDopasowanie");
    cbDopasowanie->setChecked(true);
    l->addWidget(cbDopasowanie);

    acnSkanuj = new TQelAction(QStringLiteral("Skanuj"), ActionList());
    acnSkanuj->setObjectName("acnSkanuj");
    // The names here must match those that Stany sets with SetFormState.
    acnSkanuj->SetActionStates("[FORM]\n!WORKING\nISTWAIN");
    acnSkanuj->OnExecute = [this](TQelAction&) { Skanuj(); };
    acnPrzerwij = new TQelAction(QStringLiteral("Przerwij"), ActionList());
    acnPrzerwij->setObjectName("acnPrzerwij");
    acnPrzerwij->SetActionStates("[FORM]\nWORKING");
    acnPrzerwij->OnExecute = [this](TQelAction&) { Przerwij(); };
    acnOK->setText(QStringLiteral("Zapamiętaj"));
    acnOK->SetActionStates("[FORM]\n!WORKING\nSCANCOMPLETED\nISSCAN");
    acnCancel->SetActionStates("[FORM]\n!WORKING");
    connect(btnSkanuj, &QPushButton::clicked, acnSkanuj, &QAction::trigger);
    connect(btnPrzerwij, &QPushButton::clicked, acnPrzerwij, &QAction::trigger);
    acnSkanuj->LinkControl(btnSkanuj);
    acnPrzerwij->LinkControl(btnPrzerwij);
    btnSkanuj->setText(acnSkanuj->text());
    btnPrzerwij->setText(acnPrzerwij->text());
    connect(Wykaz, &QListWidget::currentRowChanged, this, [this](int w) { PokazStrone(w); });
    // Toggling the fit shows the current page again, since the scaling is applied only in
    // PokazStrone.
    connect(cbDopasowanie, &QCheckBox::toggled, this, [this] { PokazStrone(Wykaz->currentRow()); });
    connect(rgFormat, &QButtonGroup::idClicked, this, [this](int i) { UstawFormat(i); });
    // Comes last, as it reads the source box and the page list and updates the actions created
    // above.
    Stany();
}

// The stop flag is set before waiting, so the scanner can end early. The join is required:
// destroying a joinable std::thread terminates the program, and the thread still uses skaner_ and
// przerwij_ of this object.
TdlgSkanowanie::~TdlgSkanowanie()
{
    przerwij_ = true;
    if (watek_.joinable())
        watek_.join();
}

bool TdlgSkanowanie::Wykonaj(TdmDokumenty& dokumenty, QWidget* master)
{
    DialogOptions o;
    o.args = {Arg(true)};
    o.masterForm = master;
    o.paramObject = nullptr;
    o.release = true;
    FormRef<TdlgSkanowanie> dlg;
    dlg = new TdlgSkanowanie();
    // Set before the dialog runs, so Install keeps this module and does not look for a lent one.
    dlg->FdmDokumenty = &dokumenty;
    return ExecuteDialog(dlg, o);
}

void TdlgSkanowanie::Install()
{
    TdlgDialogs::Install();
    // Opened by name, the dialog takes the documents module its opener lends
    // on the parameter object and leaves the pages there.
    if (!FdmDokumenty && ParamObject)
        if (auto* lent = ParamObject->GetQelObjectAs<ModulNazwany<TdmDokumenty>>("dmDokumenty"))
            FdmDokumenty = lent->modul;
    Stany();
}

// An index outside 0 to 3 is ignored. setChecked does not emit idClicked, so the call coming from
// that signal does not start a loop.
void TdlgSkanowanie::UstawFormat(int indeks)
{
    if (indeks < 0 || indeks > 3)
        return;
    if (rgFormat->button(indeks) && !rgFormat->button(indeks)->isChecked())
        rgFormat->button(indeks)->setChecked(true);
}

// Returns the numbered form, such as "1=" followed by the path, from its own item role; the bare
// path is under Qt::UserRole.
std::vector<std::string> TdlgSkanowanie::Linie() const
{
    std::vector<std::string> linie;
    for (int i = 0; i < Wykaz->count(); ++i)
        linie.push_back(Wykaz->item(i)->data(Qt::UserRole + 1).toString().toStdString());
    return linie;
}

// Has to be called after each change of working_, scanCompleted_ or the page list, because the
// actions do not watch these fields.
void TdlgSkanowanie::Stany()
{
    SetFormState("ISTWAIN", cbZrodla->count() > 0);
    SetFormState("WORKING", working_);
    SetFormState("SCANCOMPLETED", scanCompleted_);
    SetFormState("ISSCAN", Wykaz->count() > 0);
    cbZrodla->setEnabled(!working_);
    ActionList()->UpdateFormState(true, false);
}

void TdlgSkanowanie::Skanuj()
{
    if (working_ || cbZrodla->currentIndex() < 0)
        return;
    working_ = true;
    scanCompleted_ = false;
    // The stop flag is cleared only here, so a stop stays in force until the next scan begins.
    przerwij_ = false;
    sourceIndex_ = cbZrodla->currentData().toInt();
    Stany();
    // Assigning to a std::thread that is still joinable terminates the program, so an earlier
    // thread is joined first.
    if (watek_.joinable())
        watek_.join();
    QPointer<TdlgSkanowanie> ja(this);
    watek_ = std::thread([this, ja, zrodlo = sourceIndex_] {
        std::string blad;
        try {
            skaner_->Skanuj(
                zrodlo,
                [this, ja](StronaSkanu&& s) {
                    // The shared pointer lets the queued call be copied without copying the
                    // pixels.
                    auto strona = std::make_shared<StronaSkanu>(std::move(s));
                    QMetaObject::invokeMethod(
                        this, [this, ja, strona] { if (ja) Strona(std::move(*strona)); }, Qt::QueuedConnection);
                },
                przerwij_);
        } catch (const std::exception& e) {
            // An exception leaving the thread function would terminate the program, so its text is
            // carried to Koniec and shown there.
            blad = e.what();
        }
        // Queued after the pages, so Koniec runs once they have been handled.
        QMetaObject::invokeMethod(this, [this, ja, blad] { if (ja) Koniec(blad); }, Qt::QueuedConnection);
    });
}

void TdlgSkanowanie::Strona(StronaSkanu strona)
{
    // Pages that were already queued when the scan was stopped are dropped before a file is made
    // for them.
    if (przerwij_)
        return;
    // checkedId is -1 when no button is checked, which falls back to the first format.
    const int indeks = std::max(0, rgFormat->checkedId());
    const FormatSkanu& f = kFormaty[indeks];
    format_ = f.Rodzaj;
    plik_ = NowyPlikRoboczy(format_);
    QImage obraz(strona.Szerokosc, strona.Wysokosc, strona.Kolor ? QImage::Format_RGB888 : QImage::Format_Grayscale8);
    const int bajtyWiersza = strona.Szerokosc * (strona.Kolor ? 3 : 1);
    // Rows are copied one by one because QImage pads each to a multiple of 4 bytes while the page
    // is packed: a colour row 3 pixels wide has 9 bytes in the page but 12 in the image.
    for (int y = 0; y < strona.Wysokosc; ++y)
        std::copy_n(strona.Piksele.data() + static_cast<std::size_t>(y) * bajtyWiersza, bajtyWiersza, obraz.scanLine(y));
    QImageWriter zapis(QString::fromStdString(plik_), f.Zapis);
    if (!zapis.canWrite() || !zapis.write(obraz)) {
        // A partly written file is removed and never listed, so the opener does not receive it.
        std::error_code ec;
        std::filesystem::remove(plik_, ec);
        plik_.clear();
        // The format cannot be written: scanning ends for this source.
        przerwij_ = true;
        ErrorMessage("Wybrany format nie jest obsługiwany");
        return;
    }
    // setCurrentItem fires currentRowChanged while the page is being added. The flag makes that
    // call of PokazStrone only clear the view, and the explicit call below loads the page once.
    odbieranie_ = true;
    const std::string linia = std::to_string(Wykaz->count() + 1) + "=" + plik_;
    auto* item = new QListWidgetItem(QString::fromStdString(linia), Wykaz);
    item->setData(Qt::UserRole + 1, QString::fromStdString(linia));
    item->setData(Qt::UserRole, QString::fromStdString(plik_));
    Wykaz->setCurrentItem(item);
    odbieranie_ = false;
    PokazStrone(Wykaz->currentRow());
    Stany();
}

// The join is short, as queuing this call was the thread's last step. A scan that failed or was
// stopped also counts as completed, so the pages received so far can still be accepted. The states
// are updated before the message, so the dialog is no longer marked as working while it shows.
void TdlgSkanowanie::Koniec(const std::string& blad)
{
    if (watek_.joinable())
        watek_.join();
    working_ = false;
    scanCompleted_ = true;
    Stany();
    if (!blad.empty())
        ErrorMessage(blad);
}

void TdlgSkanowanie::Przerwij()
{
    if (!working_ || !AskYesNo("Czy przerwać skanowanie ?"))
        return;
    // Only asks the scanner to stop; working_ stays set until Koniec arrives, and the pages
    // already listed are kept.
    przerwij_ = true;
}

// Row -1, sent when nothing is selected, clears the view. The page is read from its file each
// time, so the working files must stay in place while the dialog is open.
void TdlgSkanowanie::PokazStrone(int wiersz)
{
    if (odbieranie_ || wiersz < 0 || wiersz >= Wykaz->count()) {
        imStrona->clear();
        return;
    }
    const QImage obraz(Wykaz->item(wiersz)->data(Qt::UserRole).toString());
    const bool dopasuj = cbDopasowanie->isChecked();
    imStrona->setScaledContents(dopasuj);
    imStrona->setPixmap(QPixmap::fromImage(obraz));
}

// The properties are set before the test for a module, so an opener without one still gets the
// paths, joined by line breaks. The module's list is replaced, not extended.
void TdlgSkanowanie::OddajWykaz()
{
    // An opener by name reads the pages from the dialog itself.
    QStringList pliki;
    for (int i = 0; i < Wykaz->count(); ++i)
        pliki << Wykaz->item(i)->data(Qt::UserRole).toString();
    setProperty("WykazPlikow", pliki.join('\n'));
    setProperty("FormatSkanu", QString::fromStdString(format_));
    if (!FdmDokumenty)
        return;
    // The caller stores (or deletes) the files by their paths.
    FdmDokumenty->FWykazPlikow.clear();
    for (int i = 0; i < Wykaz->count(); ++i)
        FdmDokumenty->FWykazPlikow.push_back(Wykaz->item(i)->data(Qt::UserRole).toString().toStdString());
    FdmDokumenty->FormatSkanu = format_;
}

void TdlgSkanowanie::accept()
{
    if (working_)
        return;
    // Handed over before the base class closes the dialog, so the result is ready when the opener
    // continues.
    OddajWykaz();
    TdlgDialogs::accept();
}

void TdlgSkanowanie::reject()
{
    // Closing during a scan waits here until the scanner returns, which blocks the window
    // meanwhile. Pages still queued are dropped by Strona because przerwij_ stays set.
    if (working_) {
        przerwij_ = true;
        if (watek_.joinable())
            watek_.join();
        working_ = false;
    }
    // The files are handed over on cancel too, since this dialog does not delete the listed pages
    // itself.
    OddajWykaz();
    TdlgDialogs::reject();
}

} // namespace qel
