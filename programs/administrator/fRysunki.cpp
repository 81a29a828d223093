/*
 * Shows the logo or the dictionary's current picture, with loading, clearing and saving to a file,
 * and keeps no picture data of its own: rows, logo and edit state live in dm_. A button or field
 * changes dm_, then Pokaz draws the current picture again, or Lista refills the grid first and
 * ends in Pokaz. Pokaz also settles jestRysunek_, which ActionListQelTestForm turns into a form
 * state, so the drawing has to come before the last UpdateFormState. Install opens the module
 * before the first Lista, and the two file choosers are replaceable functions shared by all
 * windows of this class.
 */
#include "fRysunki.h"
#include "fZmienneSystemu.h"
#include "AkcjaOkna.h"
#include "QelActions.h"
#include "QelEncoding.h"
#include "QelErrors.h"
#include "QelProgram.h"
#include "QelUserInteraction.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qel {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// FiltrDoZapisu returns single entries of this list and the save dialog selects them by text, so a
// changed entry must be changed there in the same wording.
const QString kFiltr = QStringLiteral("Wszystkie (*.jpg *.jpeg *.bmp);;JPEG Image File (*.jpg);;"
                                      "JPEG Image File (*.jpeg);;Bitmaps (*.bmp)");

// The connection is looked up at each use and not kept. With no current program or no database
// this throws, so callers can use the reference without a test of their own.
Connection& Baza()
{
    TQelProgram* p = TQelProgram::Current();
    if (!p || !p->Database())
        throw Error("Brak połączenia z bazą danych");
    return *p->Database();
}

} // namespace

// Returns a reference to the one static function, so an assignment through it replaces the file
// dialog for later calls from any window. Pobierz treats an empty function like a cancelled
// dialog.
std::function<std::string()>& TfrmRysunki::WybierzPlikGrafiki()
{
    static std::function<std::string()> wybor = [] {
        return QFileDialog::getOpenFileName(nullptr, QString(), QString(), kFiltr).toStdString();
    };
    return wybor;
}

std::function<std::string(const QString&, const QString&)>& TfrmRysunki::WybierzPlikDoZapisu()
{
    static std::function<std::string(const QString&, const QString&)> wybor = [](const QString& filtr,
                                                                                 const QString& rozszerzenie) {
        // The dialog offers the whole of kFiltr and filtr only preselects one entry. The default
        // suffix is added when the typed name has none: "logo" with "jpg" becomes "logo.jpg". The
        // file list is tested before front(), which must not be called on an empty list.
        QFileDialog d(nullptr, QString(), QString(), kFiltr);
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setOption(QFileDialog::DontConfirmOverwrite);  // the window asks its own question
        d.selectNameFilter(filtr);
        d.setDefaultSuffix(rozszerzenie);
        return d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty() ? d.selectedFiles().front().toStdString()
                                                                               : std::string();
    };
    return wybor;
}

// Kind "B" gives the bitmap filter with "bmp" and "G" the JPEG filter with "jpg". Another kind
// gets the general filter and an empty extension, so the dialog then adds no suffix of its own.
std::pair<QString, QString> TfrmRysunki::FiltrDoZapisu(const std::string& rodzaj)
{
    if (rodzaj == "B")
        return {QStringLiteral("Bitmaps (*.bmp)"), QStringLiteral("bmp")};
    if (rodzaj == "G")
        return {QStringLiteral("JPEG Image File (*.jpg)"), QStringLiteral("jpg")};
    return {QStringLiteral("Wszystkie (*.jpg *.jpeg *.bmp)"), QString()};
}

TfrmRysunki::TfrmRysunki(QWidget* parent) : TqelEditForm(parent)
{
    setObjectName("frmRysunki");
    setWindowTitle(QStringLiteral("Słownik grafiki"));

    auto* wiersz = new QHBoxLayout();
    ClientLayout()->addLayout(wiersz, 1);
    auto* lewa = new QVBoxLayout();
    wiersz->addLayout(lewa, 2);
    grid_ = new QTableWidget(0, 3, Client());
    grid_->setObjectName("grdRysunki");
    grid_->setHorizontalHeaderLabels({QStringLiteral("ID"), QStringLiteral("Nazwa"), QStringLiteral("Typ grafiki")});
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->verticalHeader()->hide();
    lewa->addWidget(grid_, 1);
    auto* zrodlo = new QGroupBox(QStringLiteral("Źródło grafiki"), Client());
    zrodlo->setObjectName("rgZrodlo");
    auto* zl = new QHBoxLayout(zrodlo);
    logo_ = new QRadioButton(QStringLiteral("Logo"), zrodlo);
    slownik_ = new QRadioButton(QStringLiteral("Słownik"), zrodlo);
    slownik_->setChecked(true);
    zl->addWidget(logo_);
    zl->addWidget(slownik_);
    lewa->addWidget(zrodlo);
    auto* pola = new QWidget(Client());
    pola->setObjectName("pnlPola");
    auto* fl = new QFormLayout(pola);
    ident_ = new QLineEdit(pola);
    ident_->setObjectName("edIdent");
    ident_->setMaxLength(15);
    nazwa_ = new QLineEdit(pola);
    nazwa_->setObjectName("edNazwa");
    nazwa_->setMaxLength(40);
    fl->addRow(QStringLiteral("Identyfikator"), ident_);
    fl->addRow(QStringLiteral("Nazwa"), nazwa_);
    lewa->addWidget(pola);

    auto* prawa = new QVBoxLayout();
    wiersz->addLayout(prawa, 3);
    auto* opcje = new QHBoxLayout();
    centralnie_ = new QCheckBox(QStringLiteral("Centralnie"), Client());
    centralnie_->setChecked(true);
    dopasowanie_ = new QCheckBox(QStringLiteral("Dopasowanie"), Client());
    opcje->addWidget(centralnie_);
    opcje->addWidget(dopasowanie_);
    opcje->addStretch(1);
    prawa->addLayout(opcje);
    obraz_ = new QLabel(Client());
    obraz_->setObjectName("imgRysunek");
    obraz_->setFrameShape(QFrame::StyledPanel);
    obraz_->setMinimumSize(360, 300);
    // With the Ignored policy a large pixmap does not push the window wider through the label's
    // size hint; the label takes the space the layout gives it, from 360 by 300 up.
    obraz_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    prawa->addWidget(obraz_, 1);

    // Of the signal's arguments only the new current row is taken. The guard drops changes made by
    // Lista while it fills the grid, changes during an edit, which would move the module off the
    // edited row, and row -1, which means no current cell.
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (wypelnianie_ || dm_.Edycja() || row < 0)
            return;
        dm_.Przejdz(row);
        Pokaz();
        UpdateFormState();
    });
    // One switch between the sources emits toggled twice, once for the button going off and once
    // for the one going on. Acting on the latter alone draws the picture once.
    for (QRadioButton* r : {logo_, slownik_})
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on) {
                Pokaz();
                UpdateFormState();
            }
        });
    for (QCheckBox* c : {centralnie_, dopasowanie_})
        connect(c, &QCheckBox::toggled, this, [this] { Pokaz(); });
    // textEdited comes from the user's typing and not from setText, so Pokaz can fill both fields
    // without writing the values back into the module.
    connect(ident_, &QLineEdit::textEdited, this, [this](const QString& t) {
        dm_.UstawIdent(t.toStdString());
        UpdateFormState();
    });
    connect(nazwa_, &QLineEdit::textEdited, this, [this](const QString& t) {
        dm_.UstawNazwe(t.toStdString());
        UpdateFormState();
    });

    // The state names in these strings are the ones ActionListQelTestForm sets; a name changed in
    // one place must be changed in the other. The list and the source choice are tied to !EDIT, so
    // that the row being edited stays the current one.
    auto* actLista = new TQelAction(QString(), ActionList());
    actLista->setObjectName("actLista");
    actLista->SetActionStates("[FORM]\n!EDIT");
    actLista->LinkControl(grid_);
    auto* actZrodlo = new TQelAction(QString(), ActionList());
    actZrodlo->setObjectName("actZrodlo");
    actZrodlo->SetActionStates("[FORM]\n!EDIT");
    actZrodlo->LinkControl(zrodlo);
    auto* actPola = new TQelAction(QString(), ActionList());
    actPola->setObjectName("actPola");
    actPola->SetActionStates("[FORM]\n!LOGO\nJESTSLOWNIK");
    actPola->SetAlterReadOnly(true);
    actPola->LinkControl(pola);

    auto akcja = [this](const char* name, const QString& caption, const char* states, std::function<void()> run) {
        return AkcjaOkna(*this, name, caption, states, std::move(run));
    };
    // The grid is not refilled here. The new row is shown through the fields, and Lista brings the
    // grid into line after the save or the cancel.
    auto* actNowy = akcja("actNowyRysunek", QStringLiteral("&Nowy rysunek"), "[FORM]\n!LOGO\n!EDIT", [this] {
        dm_.RysunkiAppend();
        Pokaz();
        ident_->setFocus();
    });
    auto* actZapisz = akcja("actZapisz", QStringLiteral("&Zapisz"), "[FORM]\n!LOGO\nEDIT", [this] {
        const Rysunek* w = dm_.Wiersz();
        // A text of spaces alone counts as missing: for "   " as for "" the search for a non-space
        // gives npos. The error is thrown before RysunkiZapisz, so nothing is written and the list
        // is not refilled.
        if (!w || w->ident.find_first_not_of(' ') == std::string::npos ||
            w->nazwa.find_first_not_of(' ') == std::string::npos)
            throw Error(kBrakIdentyfikatoraLubNazwy);
        dm_.RysunkiZapisz(Baza());
        Lista();
    });
    auto* actAnuluj = akcja("actAnuluj", QStringLiteral("&Anuluj"), "[FORM]\nEDIT", [this] {
        dm_.RysunkiAnuluj();
        Lista();
    });
    auto* actUsun = akcja("actUsun", QStringLiteral("Usuń rysunek"), "[FORM]\n!LOGO\n!EDIT\nJESTSLOWNIK", [this] {
        if (!AskYesNo("Czy usunąć rysunek z systemu ?"))
            return;
        dm_.RysunkiUsun(Baza());
        Lista();
    });
    auto* actPobierz = akcja("actPobierz", QStringLiteral("&Pobierz grafikę"), "[FORM]\nPOBIERANIE", [this] { Pobierz(); });
    auto* actWyczysc = akcja("actWyczysc", QStringLiteral("Wyczyść"), "[FORM]\nJESTRYSUNEK", [this] { Wyczysc(); });
    auto* actDoPliku = akcja("actDoPliku", QStringLiteral("Do pliku"), "[FORM]\nJESTRYSUNEK\n!EDIT", [this] { DoPliku(); });
    int i = 0;
    DodajPrzycisk(actNowy, "btNowy", i++);
    DodajPrzycisk(actZapisz, "btZapisz", i++);
    DodajPrzycisk(actAnuluj, "btAnuluj", i++);
    DodajPrzycisk(actUsun, "btUsun", i++);
    DodajPrzycisk(actPobierz, "btPobierz", i++);
    DodajPrzycisk(actWyczysc, "btWyczysc", i++);
    DodajPrzycisk(actDoPliku, "btDoPliku", i++);
    resize(1000, 620);
}

// The module is opened on the first call alone, while the grid is filled on each one. Otworz has
// to precede Lista, which reads the module's rows.
void TfrmRysunki::Install()
{
    if (!Installed())
        dm_.Otworz(Baza());
    TqelEditForm::Install();
    Lista();
}

// The states are worked out again first, so that EDIT reflects the module now and not at the last
// refresh. An edit in progress ends in the exception, before the base class is asked.
void TfrmRysunki::CheckClose()
{
    UpdateFormState();
    if (GetFormState("EDIT"))
        throw Error("Dane w trakcie edycji");
    TqelEditForm::CheckClose();
}

// JESTRYSUNEK comes from the last Pokaz and means that the picture was decoded, not merely that
// bytes exist. POBIERANIE needs no row when the logo is chosen; in the dictionary there must be a
// current row to take the picture.
void TfrmRysunki::ActionListQelTestForm()
{
    TqelEditForm::ActionListQelTestForm();
    const bool logo = Logo();
    SetFormState("LOGO", logo);
    SetFormState("EDIT", dm_.Edycja());
    SetFormState("JESTSLOWNIK", dm_.Wiersz() != nullptr);
    SetFormState("JESTRYSUNEK", jestRysunek_);
    SetFormState("POBIERANIE", logo || dm_.Wiersz() != nullptr);
}

// Before the constructor has made the button logo_ is null, and the answer is then false.
bool TfrmRysunki::Logo() const { return logo_ && logo_->isChecked(); }

// The result points to the module's own data and is not a copy, so fetch it again after a change
// in the module. It is null when the dictionary is chosen and has no current row; for an empty
// logo it is a valid pointer to empty data.
const Grafika* TfrmRysunki::Pokazywana() const
{
    if (Logo())
        return &dm_.Logo();
    const Rysunek* w = dm_.Wiersz();
    return w ? &w->grafika : nullptr;
}

void TfrmRysunki::Lista()
{
    // Setting the row count and the current cell can emit currentCellChanged. Without this flag
    // its handler would call Przejdz and move the module's row in the middle of the filling.
    wypelnianie_ = true;
    const auto& rysunki = dm_.Rysunki();
    TQelProgram* program = TQelProgram::Current();
    grid_->setRowCount(static_cast<int>(rysunki.size()));
    for (int r = 0; r < static_cast<int>(rysunki.size()); ++r) {
        const Rysunek& w = rysunki[r];
        // The kind's description from the program's data list.
        const std::string opis = program && !w.grafika.rodzaj.empty()
                                     ? program->ProgramParams().ReadAsString("Rodzaje_zawartosci_dokumentow",
                                                                             w.grafika.rodzaj)
                                     : std::string();
        grid_->setItem(r, 0, new QTableWidgetItem(Q(w.ident)));
        grid_->setItem(r, 1, new QTableWidgetItem(Q(w.nazwa)));
        grid_->setItem(r, 2, new QTableWidgetItem(Q(opis)));
    }
    // A negative Biezacy means no current row, and the grid's own current cell is then left alone.
    if (dm_.Biezacy() >= 0)
        grid_->setCurrentCell(dm_.Biezacy(), 0);
    wypelnianie_ = false;
    Pokaz();
    UpdateFormState();
}

// Redraws fields and picture from the module. Everything is reset first, so a missing, empty or
// undecodable picture leaves no trace of the previous one and jestRysunek_ stays false.
void TfrmRysunki::Pokaz()
{
    const Rysunek* w = dm_.Wiersz();
    ident_->setText(w ? Q(w->ident) : QString());
    nazwa_->setText(w ? Q(w->nazwa) : QString());
    obraz_->clear();
    jestRysunek_ = false;
    obraz_->setAlignment(centralnie_->isChecked() ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
    // Scaled contents stretch the pixmap over the whole label, so the alignment set above shows
    // only while "Dopasowanie" is off.
    obraz_->setScaledContents(dopasowanie_->isChecked());
    const Grafika* g = Pokazywana();
    if (g && !g->dane.empty()) {
        QImage image;
        // Only "G" selects the JPEG reader; every other result is read as a bitmap.
        const char* format = RodzajDoPokazania(g->rodzaj) == "G" ? "JPG" : "BMP";
        if (image.loadFromData(reinterpret_cast<const uchar*>(g->dane.data()), static_cast<int>(g->dane.size()),
                               format)) {
            obraz_->setPixmap(QPixmap::fromImage(image));
            jestRysunek_ = true;
        } else {
            obraz_->setText(QStringLiteral("Nie można pokazać rysunku"));
        }
    }
    UpdateFormState();
}

// Choosing, reading and decoding all come before the storing, so a cancelled dialog or a refused
// file leaves the present picture as it was.
void TfrmRysunki::Pobierz()
{
    const std::string plik = WybierzPlikGrafiki() ? WybierzPlikGrafiki()() : std::string();
    if (plik.empty())
        return;
    const Grafika g = WczytajGrafike(plik);
    // The image reader decodes it: a file that only starts like a picture
    // is refused too.
    QImage image;
    if (!image.loadFromData(reinterpret_cast<const uchar*>(g.dane.data()), static_cast<int>(g.dane.size()),
                            g.rodzaj == "G" ? "JPG" : "BMP"))
        throw Error(kTylkoBmpJpg);
    // The logo goes straight to the database, hence the connection. A dictionary picture is handed
    // to the module alone and waits for RysunkiZapisz.
    if (Logo())
        dm_.ZapiszLogo(Baza(), g);
    else
        dm_.UstawRysunek(g);
    Pokaz();
}

// The logo is cleared by storing an empty Grafika at once, so the question is asked there. A row's
// picture is cleared in the module without a connection, and no question is needed.
void TfrmRysunki::Wyczysc()
{
    if (Logo()) {
        if (!AskYesNo("Czy usunąć logo z systemu ?"))
            return;
        dm_.ZapiszLogo(Baza(), {});
    } else {
        dm_.WyczyscRysunek();
    }
    Pokaz();
}

// The stored bytes are written unchanged. The filter follows the picture's kind, but picking
// another extension in the dialog does not convert the picture.
void TfrmRysunki::DoPliku()
{
    const Grafika* g = Pokazywana();
    if (!g || g->dane.empty())
        return;
    const auto [filtr, rozszerzenie] = FiltrDoZapisu(RodzajDoPokazania(g->rodzaj));
    const std::string plik = WybierzPlikDoZapisu() ? WybierzPlikDoZapisu()(filtr, rozszerzenie) : std::string();
    if (plik.empty())
        return;
    if (QFileInfo::exists(Q(plik)) && !AskYesNo("Wskazany plik istnieje, zapisać dane na jego miejsce ?"))
        return;
    WriteFileBytes(plik, g->dane);
}

void OtworzSlownikGrafiki(TQelProgram& program)
{
    OtworzModalniePodBlokada(program, kSlownikGrafikiNiedostepny, "TfrmRysunki", "Grafika i logo");
}

// The test lets this be called more than once without registering the factory again. The factory
// makes a window without a parent, so whoever calls it takes charge of the object.
void ZarejestrujRysunki()
{
    if (!FormFactoryRegistered("TfrmRysunki"))
        RegisterFormFactory("TfrmRysunki", [] { return new TfrmRysunki(); });
}

} // namespace qel
