/*
 * Builds the common import window on top of TqelWorkForm and carries an input file from selection
 * through checks to a counted run. A chosen path goes through OtworzPlik and OtworzWejscie into
 * the data set plik_, which grid_ and mapping_ use through plain pointers and must release before
 * it is reset. Schemas come from dm_, created by OtworzSchematy; the selected one is loaded into
 * mapping_ and decides, with the structure check, whether the run may start. The laduje_ flag
 * keeps code that fills widgets from setting off their handlers. Button and widget availability is
 * recomputed from these fields in ActionListQelTestForm.
 */
#include "tmpQelImportForm.h"

#include "QelActions.h"
#include "QelCodePages.h"
#include "QelDBGrid.h"
#include "QelErrors.h"
#include "QelFilterExpression.h"
#include "QelImportInput.h"
#include "QelProgram.h"
#include "QelRights.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dImport.h"
#include "dSystem.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace qel {

namespace {

// Both directions go through UTF-8, which is what Qt uses for std::string conversions.
QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

// The code pages offered for text files, in the order of the drop-down.
constexpr int kKodowania[] = {kCodePageNone, kCodePageWindows1250, kCodePageDos852, kCodePageIso8859_2,
                              kCodePageMazovia};

} // namespace

// Returns a reference to one process-wide function object, so assigning to the result replaces the
// file dialog for every import form. A replacement must return an empty string for a cancelled
// choice, because Wybierz tests for that.
std::function<std::string(const std::string&, const std::string&)>& TqelImportForm::WybierzPlik()
{
    static std::function<std::string(const std::string&, const std::string&)> wybor =
        [](const std::string& filtr, const std::string& folder) {
            return S(QFileDialog::getOpenFileName(nullptr, QString(), Q(folder), Q(filtr)));
        };
    return wybor;
}

// Adds the import widgets to the window the base constructor has built, then defines the actions
// and finally connects the signals. Connecting last means that filling the drop-downs above does
// not reach the handlers.
TqelImportForm::TqelImportForm(QWidget* parent) : TqelWorkForm(parent)
{
    setObjectName("qelImportForm");
    TekstLicznika = "Odczytano";
    TekstPytania = "Czy rozpocząć odczyt danych ?";
    // The layout and the tab widget come from the base form; both must exist at this point, since
    // the rest of the constructor uses them directly.
    auto* main = qobject_cast<QVBoxLayout*>(layout());
    strony_ = findChild<QTabWidget*>();

    // The input: file, text options, schema and filter.
    auto* g = new QGridLayout;
    auto* btnPlik = new QPushButton(QStringLiteral("Plik z danymi"), this);
    btnPlik->setObjectName("PlikWejsciowy");
    edPlik_ = new QLineEdit(this);
    edPlik_->setObjectName("edPlik");
    edPlik_->setReadOnly(true);
    g->addWidget(btnPlik, 0, 0);
    g->addWidget(edPlik_, 0, 1, 1, 5);

    g->addWidget(new QLabel(QStringLiteral("Ogranicznik"), this), 1, 0);
    // The position matters, not the text: OtworzWejscie takes index 1 as a comma and any other
    // index as a semicolon.
    cbOgranicznik_ = new QComboBox(this);
    cbOgranicznik_->setObjectName("CSVOgranicznik");
    cbOgranicznik_->addItem(QStringLiteral(";=Średnik ogranicznikiem"));
    cbOgranicznik_->addItem(QStringLiteral(",=Przecinek ogranicznikiem"));
    g->addWidget(cbOgranicznik_, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Kodowanie"), this), 1, 2);
    cbKodowanie_ = new QComboBox(this);
    cbKodowanie_->setObjectName("cbKodowanie");
    // Keep these names in step with kKodowania, because the index chosen here is used directly as
    // the index there. For example, "DOS 852" is entry 2 and so selects kCodePageDos852.
    for (const char* k : {"UTF-8", "Windows-1250", "DOS 852", "ISO 8859-2", "Mazovia"})
        cbKodowanie_->addItem(QString::fromUtf8(k));
    g->addWidget(cbKodowanie_, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Format CSV"), this), 1, 4);
    cbTrybCsv_ = new QComboBox(this);
    cbTrybCsv_->setObjectName("cbTrybCsv");
    // Index 1 selects qelcsvContinued in OtworzWejscie and any other index qelcsvStandard, so a
    // reordering here must be repeated there.
    cbTrybCsv_->addItem(QStringLiteral("Standardowy (cudzysłowy RFC 4180)"));
    cbTrybCsv_->addItem(QStringLiteral("Dawny (wiersze z kropką i cudzysłowem łączone)"));
    g->addWidget(cbTrybCsv_, 1, 5);
    chNaglowki_ = new QCheckBox(QStringLiteral("Nazwy pól z pierwszego wiersza"), this);
    chNaglowki_->setObjectName("NaglowkiExcela");
    g->addWidget(chNaglowki_, 2, 1, 1, 2);
    lblFaktura_ = new QLabel(QStringLiteral("Faktura"), this);
    cbFaktura_ = new QComboBox(this);
    cbFaktura_->setObjectName("cbFaktura");
    g->addWidget(lblFaktura_, 2, 4);
    g->addWidget(cbFaktura_, 2, 5);

    g->addWidget(new QLabel(QStringLiteral("Schemat"), this), 3, 0);
    cbSchematy_ = new QComboBox(this);
    cbSchematy_->setObjectName("WykazSchematow");
    cbSchematy_->setMinimumWidth(260);
    g->addWidget(cbSchematy_, 3, 1, 1, 2);
    chFiltrowanie_ = new QCheckBox(QStringLiteral("Filtrowanie"), this);
    chFiltrowanie_->setObjectName("Filtrowanie");
    edWarunek_ = new QLineEdit(this);
    edWarunek_->setObjectName("WarunekFiltrowania");
    edWarunek_->setPlaceholderText(QStringLiteral("pole1 = 'abc' and (pole2 like 'x%' or pole3 > 5) ..."));
    edWarunek_->setToolTip(edWarunek_->placeholderText());
    g->addWidget(chFiltrowanie_, 4, 0);
    g->addWidget(edWarunek_, 4, 1, 1, 5);
    g->setColumnStretch(5, 1);
    // The grid has to stay item 0 of the main layout, because DodajNadpisywanie looks it up there
    // to place its check box.
    main->insertLayout(0, g);
    lblZapisano_ = new QLabel(this);
    lblZapisano_->setObjectName("lblZapisano");
    main->insertWidget(2, lblZapisano_);

    // The input's records before the remarks.
    grid_ = new TQelDBGrid(strony_);
    grid_->setObjectName("grdPlik");
    strony_->insertTab(0, grid_, QStringLiteral("Dane"));

    // The schema page.
    stronaSchematu_ = new QWidget(strony_);
    stronaSchematu_->setObjectName("tsSchemat");
    auto* sg = new QGridLayout(stronaSchematu_);
    sg->addWidget(new QLabel(QStringLiteral("Nazwa schematu"), stronaSchematu_), 0, 0);
    edNazwa_ = new QLineEdit(stronaSchematu_);
    edNazwa_->setObjectName("edNazwaSchematu");
    edNazwa_->setMaxLength(40);
    sg->addWidget(edNazwa_, 0, 1, 1, 2);
    chUsuwanie_ = new QCheckBox(QStringLiteral("Usuwaj plik po odczycie"), stronaSchematu_);
    chUsuwanie_->setObjectName("chUsuwanie");
    sg->addWidget(chUsuwanie_, 1, 1);
    sg->addWidget(new QLabel(QStringLiteral("Format daty"), stronaSchematu_), 2, 0);
    cbFormatDaty_ = new QComboBox(stronaSchematu_);
    cbFormatDaty_->setObjectName("cbFormatDaty");
    // The index itself is the stored FORMATDATY value: choosing an entry writes its number and
    // PokazSchemat reads the number back as an index. A new format therefore goes at the end and
    // also needs the upper bound of 2 raised in PokazSchemat.
    for (const char* f : {"0=Domyślnie", "1=RokMiesiącDzień", "2=DzieńMiesiącRok"})
        cbFormatDaty_->addItem(QString::fromUtf8(f));
    sg->addWidget(cbFormatDaty_, 2, 1);
    polaczenia_ = new QTableWidget(0, 2, stronaSchematu_);
    polaczenia_->setObjectName("grdPolaczenia");
    polaczenia_->setHorizontalHeaderLabels({QStringLiteral("Pole docelowe"), QStringLiteral("Pole źródłowe")});
    polaczenia_->horizontalHeader()->setStretchLastSection(true);
    // Cells are not edited in place, so that a changed source passes through UstawZrodlo, which
    // updates dm_ and mapping_ together with the cell.
    polaczenia_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    polaczenia_->setSelectionBehavior(QAbstractItemView::SelectRows);
    polaczenia_->setSelectionMode(QAbstractItemView::SingleSelection);
    sg->addWidget(polaczenia_, 3, 0, 1, 3);
    sg->addWidget(new QLabel(QStringLiteral("Źródło pola"), stronaSchematu_), 4, 0);
    edZrodlo_ = new QLineEdit(stronaSchematu_);
    edZrodlo_->setObjectName("edZrodlo");
    sg->addWidget(edZrodlo_, 4, 1);
    sg->addWidget(new QLabel(QStringLiteral("Kolumna pliku"), stronaSchematu_), 5, 0);
    cbKolumna_ = new QComboBox(stronaSchematu_);
    cbKolumna_->setObjectName("cbKolumna");
    sg->addWidget(cbKolumna_, 5, 1);
    auto* uwaga = new QLabel(QStringLiteral("Pola źródłowe wskazujemy z listy. Można także wpisać wartość, "
                                            "opcjonalnie w apostrofach \"...\""),
                             stronaSchematu_);
    uwaga->setWordWrap(true);
    sg->addWidget(uwaga, 6, 0, 1, 3);
    auto* przyciski = new QHBoxLayout;
    sg->addLayout(przyciski, 7, 0, 1, 3);
    sg->setColumnStretch(2, 1);
    strony_->addTab(stronaSchematu_, QStringLiteral("Schemat importu"));
    // The page stays hidden until OtworzSchematy has found out whether the user may edit schemas.
    strony_->setTabVisible(strony_->indexOf(stronaSchematu_), false);
    strony_->setCurrentIndex(0);

    // The run.
    actDBExecute->setText(QStringLiteral("&Wczytaj dane"));
    // These names must match the states set in ActionListQelTestForm. The run needs an open input
    // and a positive result from the schema, structure and input checks.
    actDBExecute->SetActionStates("[FORM]\n!WORKING\n!EDIT\nINPUTOPENED\nSTRUCTUREOK\nSCHEMAOK\nINPUTOK");
    // The button is recognised by its default caption, so this depends on the base form still
    // using exactly that text.
    for (QPushButton* b : findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("&Wykonaj"))
            b->setText(actDBExecute->text());
    // The handler already installed is copied first and called after ZapiszPrzebieg, so it is
    // extended rather than lost. Deleting the input file belongs in this step because the imported
    // data must be committed before its source may disappear.
    const auto poZapisie = actDBExecute->AfterCommit;
    actDBExecute->AfterCommit = [this, poZapisie](TQelDBAction& a) {
        ZapiszPrzebieg();
        if (poZapisie)
            poZapisie(a);
    };

    // The schema actions.
    auto przycisk = [&](TQelCustomAction* a, const char* name) {
        auto* b = new QPushButton(a->text(), stronaSchematu_);
        b->setObjectName(name);
        a->LinkControl(b);
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
        przyciski->addWidget(b);
    };
    auto* actNowy = new TQelAction(QStringLiteral("Nowy"), ActionList());
    actNowy->setObjectName("actNowy");
    actNowy->SetActionStates("[FORM]\n!WORKING\n!EDIT\nINPUTOPENED\nPRAWADOSCHEMATU");
    actNowy->OnExecute = [this](TQelAction&) { Nowy(); };
    przycisk(actNowy, "btnNowy");

    auto* actZapisz = new TQelDBAction(QStringLiteral("Zapisz"), ActionList());
    actZapisz->setObjectName("actZapisz");
    actZapisz->SetActionStates("[FORM]\n!WORKING\nEDIT\nPRAWADOSCHEMATU");
    actZapisz->InsideTransaction = [this](TQelDBAction&) { dm_->SchematyImportuZapisz(); };
    actZapisz->AfterCommit = [this](TQelDBAction&) {
        // The key is read before WczytajWykaz reopens the list in the same data module and moves
        // its cursor. With it the saved schema is selected again, and zmieniony_ forces a new
        // check even though the key may equal the one already applied.
        const std::int64_t k = dm_->Klucz();
        WczytajWykaz(k);
        zmieniony_ = true;
        WybranySchemat();
    };
    przycisk(actZapisz, "btnZapisz");

    auto* actAnuluj = new TQelAction(QStringLiteral("Anuluj"), ActionList());
    actAnuluj->setObjectName("actAnuluj");
    actAnuluj->SetActionStates("[FORM]\n!WORKING\nEDIT");
    actAnuluj->OnExecute = [this](TQelAction&) {
        dm_->SchematyImportuAnuluj();
        // Nowy does not touch the drop-down, so its current data is still the schema selected
        // before the edit, and that one is shown again.
        WczytajWykaz(cbSchematy_->currentData().toLongLong());
        WybranySchemat();
    };
    przycisk(actAnuluj, "btnAnuluj");

    auto* actUsun = new TQelDBAction(QStringLiteral("Usuń"), ActionList());
    actUsun->setObjectName("actUsun");
    actUsun->SetActionStates("[FORM]\n!WORKING\n!EDIT\nJESTSCHEMAT\nPRAWADOSCHEMATU");
    // A refusal is signalled by throwing SilentAbort, the type that the widget handlers below drop
    // without a message.
    actUsun->BeforeTransaction = [](TQelDBAction&) {
        if (!AskYesNo("Czy usunąć opis schematu importu ?"))
            throw SilentAbort();
    };
    actUsun->InsideTransaction = [this](TQelDBAction&) { dm_->SchematyImportuUsun(); };
    actUsun->AfterCommit = [this](TQelDBAction&) {
        // Zero stands for no particular schema, so the first remaining one becomes selected, or
        // none when the list is empty.
        WczytajWykaz(0);
        WybranySchemat();
    };
    przycisk(actUsun, "btnUsun");

    auto* actAktualizuj = new TQelDBAction(QStringLiteral("Aktualizacja schematu"), ActionList());
    actAktualizuj->setObjectName("actAktualizacjaSchematu");
    actAktualizuj->SetActionStates("[FORM]\n!WORKING\n!EDIT\nJESTSCHEMAT\nPRAWADOSCHEMATU");
    actAktualizuj->BeforeTransaction = [](TQelDBAction&) {
        if (!AskYesNo("Czy aktualizować opis schematu importu ?"))
            throw SilentAbort();
    };
    // The present target fields are passed in so the stored schema can be matched to them. The key
    // stays the same, hence zmieniony_ is set afterwards to have the schema checked again.
    actAktualizuj->InsideTransaction = [this](TQelDBAction&) { dm_->SchematyImportuAktualizuj(PolaDocelowe()); };
    actAktualizuj->AfterCommit = [this](TQelDBAction&) {
        zmieniony_ = true;
        WybranySchemat();
    };
    {
        auto* b = new QPushButton(QStringLiteral("Aktualizuj"), stronaSchematu_);
        b->setObjectName("btnAktualizuj");
        actAktualizuj->LinkControl(b);
        // Set again after LinkControl so that the short caption stands even if linking copies the
        // action's longer text.
        b->setText(QStringLiteral("Aktualizuj"));
        connect(b, &QPushButton::clicked, actAktualizuj, &QAction::trigger);
        przyciski->addWidget(b);
    }
    przyciski->addStretch(1);

    // What the widgets do; each handler shows its error.
    auto bezpiecznie = [this](const std::function<void()>& f) {
        try {
            f();
        } catch (const SilentAbort&) {
        } catch (const std::exception& e) {
            ErrorMessage(e.what());
        }
        UpdateFormState();
    };
    connect(btnPlik, &QPushButton::clicked, this, [this, bezpiecznie] { bezpiecznie([this] { Wybierz(); }); });
    // Text options take effect by reading the file again, which matters just for CSV and KMS. The
    // comparison relies on OtworzPlik having put InputType in upper case.
    auto ponownie = [this, bezpiecznie] {
        if (!laduje_ && plik_ && (InputType == "CSV" || InputType == "KMS"))
            bezpiecznie([this] { OtworzWejscie(); });
    };
    connect(cbOgranicznik_, &QComboBox::currentIndexChanged, this, ponownie);
    connect(cbKodowanie_, &QComboBox::currentIndexChanged, this, ponownie);
    connect(cbTrybCsv_, &QComboBox::currentIndexChanged, this, ponownie);
    connect(chNaglowki_, &QCheckBox::toggled, this, ponownie);
    connect(chFiltrowanie_, &QCheckBox::toggled, this, [this, bezpiecznie](bool on) {
        if (!laduje_)
            bezpiecznie([this, on] { Filtruj(on); });
    });
    connect(edWarunek_, &QLineEdit::textChanged, this, [this] { UpdateFormState(); });
    connect(cbSchematy_, &QComboBox::currentIndexChanged, this, [this, bezpiecznie] {
        if (!laduje_)
            bezpiecznie([this] { WybranySchemat(); });
    });
    // textEdited, clicked and activated report user actions and stay silent when code sets the
    // value. PokazSchemat can therefore fill these widgets without writing back to dm_, and no
    // laduje_ test is needed here.
    connect(edNazwa_, &QLineEdit::textEdited, this, [this, bezpiecznie](const QString& t) {
        bezpiecznie([this, t] { dm_->SetNazwa(S(t)); });
    });
    connect(chUsuwanie_, &QCheckBox::clicked, this, [this, bezpiecznie](bool on) {
        bezpiecznie([this, on] { dm_->SetOpcja("USUWANIEPOODCZYCIE", on ? "T" : "N"); });
    });
    connect(cbFormatDaty_, &QComboBox::activated, this, [this, bezpiecznie](int i) {
        bezpiecznie([this, i] { dm_->SetOpcja("FORMATDATY", std::to_string(i)); });
    });
    connect(cbFaktura_, &QComboBox::activated, this, [this, bezpiecznie] {
        bezpiecznie([this] {
            if (dm_ && dm_->JestSchemat())
                dm_->SetOpcja("SYMBOLFAKTURY", S(cbFaktura_->currentText()));
        });
    });
    // Copies the source of the row just entered into the edit box; with no current row (-1) or no
    // item yet the box is emptied.
    connect(polaczenia_, &QTableWidget::currentCellChanged, this, [this](int row) {
        edZrodlo_->setText(row >= 0 && polaczenia_->item(row, 1) ? polaczenia_->item(row, 1)->text() : QString());
    });
    // A column chosen, or a source typed (a column's name or a literal).
    connect(cbKolumna_, &QComboBox::activated, this, [this, bezpiecznie] {
        bezpiecznie([this] { UstawZrodlo(cbKolumna_->currentText()); });
    });
    // editingFinished also comes when the box merely loses focus, so UstawZrodlo ignores a text
    // that has not changed.
    connect(edZrodlo_, &QLineEdit::editingFinished, this, [this, bezpiecznie] {
        bezpiecznie([this] { UstawZrodlo(edZrodlo_->text()); });
    });
    lblFaktura_->hide();
    cbFaktura_->hide();
    resize(1100, 680);
}

// The grid is a child widget, destroyed by the QWidget base after the members are gone. It and the
// mapping must let go of the data set here, before plik_ is freed.
TqelImportForm::~TqelImportForm()
{
    grid_->SetDataSet(nullptr);
    mapping_.PlikImportu = nullptr;
}

// ---------------------------------------------------------------------------
// The input

void TqelImportForm::Wybierz()
{
    // The dialog opens in the folder of the last chosen file; before the first choice the folder
    // is empty.
    const std::string folder = InputFileName.empty() ? std::string() : S(QFileInfo(Q(InputFileName)).absolutePath());
    const std::string path = WybierzPlik()(FiltrPlikow, folder);
    // A cancelled dialog leaves the open input as it was.
    if (path.empty())
        return;
    OtworzPlik(path);
}

// Replaces the current input with the file at the given path. ZamknijPlik must come first, because
// it clears InputType, which is then set for the new file and needed by OtworzWejscie.
void TqelImportForm::OtworzPlik(const std::string& path)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor restores the cursor on every way out, including an exception from opening the
    // file.
    struct Kursor {
        ~Kursor() { QApplication::restoreOverrideCursor(); }
    } kursor;
    ZamknijPlik();
    // The path is kept as chosen: names are case-sensitive here.
    InputFileName = path;
    edPlik_->setText(Q(path));
    InputType = UpperCase(InputTypeOfExtension(QelInputTypeOfFile(path)));
    OtworzWejscie();
}

// Opens InputFileName with the options now shown in the widgets; used for a new file and to read
// the same one again. If opening throws, the old data set is already released, so the form is left
// without an input rather than with outdated records.
void TqelImportForm::OtworzWejscie()
{
    if (plik_) {
        grid_->SetDataSet(nullptr);
        mapping_.PlikImportu = nullptr;
        plik_.reset();
    }
    // The filter belonged to the data set just dropped. The flag keeps unticking the box from
    // calling Filtruj.
    laduje_ = true;
    chFiltrowanie_->setChecked(false);
    laduje_ = false;
    TQelImportInputOptions o;
    o.CsvDelimiter = cbOgranicznik_->currentIndex() == 1 ? ',' : ';';
    o.CsvHeader = chNaglowki_->isChecked();
    o.CsvMode = cbTrybCsv_->currentIndex() == 1 ? TQelCsvMode::qelcsvContinued : TQelCsvMode::qelcsvStandard;
    // currentIndex is -1 when nothing is selected; the maximum turns that into entry 0, the UTF-8
    // choice.
    o.TextCodePage = kKodowania[std::max(0, cbKodowanie_->currentIndex())];
    o.PlikiTekstowe = PlikiTekstowe;
    o.PlikiProste = PlikiProste;
    o.PlikProsty = PlikProsty;
    TQelImportInput input = QelOpenImportInput(InputFileName, InputType, o,
                                               [this](const std::string& f, const std::string& k) {
                                                   return OpenOtherInput(f, k);
                                               });
    // The form owns the data set from here on; the mapping and the grid receive the bare pointer
    // and have to be detached before each reset.
    plik_ = std::move(input.DataSet);
    mapping_.PlikImportu = plik_.get();
    cbFaktura_->clear();
    for (const std::string& h : input.HeaderFields)
        cbFaktura_->addItem(Q(h));
    lblFaktura_->setVisible(InputType == "KMS");
    cbFaktura_->setVisible(InputType == "KMS");
    grid_->SetDataSet(plik_.get());
    PoOtwarciu();
}

std::unique_ptr<TQelClientDataSet> TqelImportForm::OpenOtherInput(const std::string&, const std::string&)
{
    // Supplies no data set of its own when the opener asks for another kind of input.
    return nullptr;
}

// Runs the checks on a freshly opened input, schema first and structure after it, since the
// structure is judged only under an accepted schema. Without dm_ there is no schema to test, and
// SchemaOk keeps the value it had.
void TqelImportForm::PoOtwarciu()
{
    ClearResults();
    // The column drop-down serves schema editing, so it is filled just for users with that right;
    // sorting makes a column easier to find than file order.
    if (PrawaDoSchematu) {
        std::vector<std::string> kolumny;
        for (int i = 0; i < plik_->FieldCount(); ++i)
            kolumny.push_back(plik_->Fields(i).FieldName());
        std::sort(kolumny.begin(), kolumny.end());
        cbKolumna_->clear();
        for (const std::string& k : kolumny)
            cbKolumna_->addItem(Q(k));
    }
    if (dm_) {
        SchemaOk = CheckSchema();
        if (!SchemaOk) {
            UpdateFormState();
            return;
        }
    }
    AfterInputOpened();
    StructureOK = CheckStructure();
    AfterChecks();
    OznaczKolumny();
    UpdateFormState();
}

// Releases the input and resets what depends on it. AfterInputClosed is called only if something
// was open, and after the data set is gone, so it must not use plik_. InputFileName is kept, which
// lets the next dialog start in the same folder.
void TqelImportForm::ZamknijPlik()
{
    laduje_ = true;
    chFiltrowanie_->setChecked(false);
    laduje_ = false;
    if (!plik_)
        return;
    grid_->SetDataSet(nullptr);
    mapping_.PlikImportu = nullptr;
    plik_.reset();
    AfterInputClosed();
    InputType.clear();
    lblFaktura_->hide();
    cbFaktura_->hide();
    UpdateFormState();
}

void TqelImportForm::Filtruj(bool on)
{
    if (!plik_)
        return;
    if (on) {
        try {
            QelSetFilterExpression(*plik_, S(edWarunek_->text()));
        } catch (...) {
            // A rejected expression must not leave the box ticked. It is unticked under laduje_,
            // so that this does not start Filtruj(false), and the error is passed on for the
            // calling handler to show.
            laduje_ = true;
            chFiltrowanie_->setChecked(false);
            laduje_ = false;
            throw;
        }
    } else {
        QelClearFilterExpression(*plik_);
    }
    // The set of visible records has changed, so the cursor goes to the first of them.
    plik_->First();
}

// ---------------------------------------------------------------------------
// Schemas

void TqelImportForm::OtworzSchematy(const std::string& typ, const std::string& rodzaj)
{
    // The data module is created on the first call and reused when another type or kind is opened.
    // Without a running program the user key is 0.
    if (!dm_) {
        TdmSystem* system = dmSystem();
        if (!system)
            throw Error("Brak połączenia z bazą danych");
        TQelProgram* program = TQelProgram::Current();
        dm_ = std::make_unique<TdmImport>(*system, program ? program->UserKey() : 0);
    }
    dm_->SchematyImportuOtworz(typ, rodzaj);
    TypSchematu = typ;
    RodzajSchematu = rodzaj;
    // This name is the parameter section PolaDocelowe reads, so it has to be set before the
    // selection below starts the checks.
    NaglowekSchematu = NazwaBiezacegoSchematu();
    TQelProgram* program = TQelProgram::Current();
    // With no program object the right is refused. The result governs the schema page, the column
    // drop-down and the PRAWADOSCHEMATU state of the actions.
    PrawaDoSchematu =
        program && HasUserRight(*program, "ADMINISTRACYJNE", "SCHEMATYIMPORTU", 0, false, false, "YES");
    strony_->setTabVisible(strony_->indexOf(stronaSchematu_), PrawaDoSchematu);
    // Loading the list keeps the selection handler quiet, so the chosen schema has to be applied
    // by an explicit call.
    WczytajWykaz(0);
    WybranySchemat();
}

// Computes the target fields of an import and stores them as lines of a parameter section. The
// section is named as in NazwaBiezacegoSchematu, for example "A.B" for type "A" and kind "B" or
// just "A" without a kind, so PolaDocelowe finds it once that schema type is opened.
void TqelImportForm::UtworzSchemat(const TQelClientDataSet* ds, const std::string& typ, const std::string& rodzaj,
                                   const std::string& wykluczenie, const std::string& dodatkowo, bool dopisanie,
                                   bool sort, const std::string& prefix)
{
    const std::string sekcja = rodzaj.empty() ? typ : typ + "." + rodzaj;
    TQelParamList& p = ActionList()->Params();
    const ParamSection* obecna = p.FindSection(sekcja);
    // The qel:: prefix selects the free function, as the plain name would find this method. The
    // result is complete before the section is cleared, because the existing lines used as input
    // live in that same section.
    const std::vector<std::string> cele = qel::UtworzSchemat(
        ds, obecna ? obecna->Lines() : std::vector<std::string>{}, wykluczenie, dodatkowo, dopisanie, sort, prefix);
    ParamSection& s = p.GetSection(sekcja);
    s.Clear();
    for (const std::string& c : cele)
        s.Add(c);
}

// Gives the section's lines trimmed and without blank ones; a missing section gives an empty list.
std::vector<std::string> TqelImportForm::PolaDocelowe() const
{
    const ParamSection* s = ActionList()->GetParams().FindSection(NaglowekSchematu);
    std::vector<std::string> out;
    if (s)
        for (const std::string& l : s->Lines())
            if (!Trim(l).empty())
                out.push_back(Trim(l));
    return out;
}

bool TqelImportForm::JestSchemat() const { return dm_ && dm_->JestSchemat(); }

std::string TqelImportForm::NazwaBiezacegoSchematu() const
{
    return RodzajSchematu.empty() ? TypSchematu : TypSchematu + "." + RodzajSchematu;
}

// Refills the drop-down and selects the schema with the given key, or the first one if the key is
// not found. With keys 3, 7 and 9, key 7 selects index 1 and key 0 selects index 0; an empty list
// gives -1. The caller must follow with WybranySchemat, since laduje_ suppresses the change
// signal.
void TqelImportForm::WczytajWykaz(std::int64_t klucz)
{
    laduje_ = true;
    cbSchematy_->clear();
    int wybrany = -1;
    TQelClientDataSet& ds = dm_->SchematyImportu;
    // A pending edit is cancelled before the data set is opened again.
    if (dm_->Edycja())
        dm_->SchematyImportuAnuluj();
    dm_->SchematyImportuOtworz(TypSchematu, RodzajSchematu);
    for (ds.First(); !ds.Eof(); ds.Next()) {
        const std::int64_t k = ds.FieldByName("KLUCZ").AsInteger();
        if (k == klucz)
            wybrany = cbSchematy_->count();
        cbSchematy_->addItem(Q(Trim(ds.FieldByName("NAZWA").AsString())), QVariant::fromValue<qlonglong>(k));
    }
    cbSchematy_->setCurrentIndex(wybrany >= 0 ? wybrany : (cbSchematy_->count() > 0 ? 0 : -1));
    laduje_ = false;
}

// Applies the drop-down's selection, with key 0 meaning none. The mapping receives the schema text
// before OcenZmianeSchematu, so the checks started there work with the new schema.
void TqelImportForm::WybranySchemat()
{
    const std::int64_t k = cbSchematy_->currentIndex() >= 0 ? cbSchematy_->currentData().toLongLong() : 0;
    if (k > 0)
        dm_->Pokaz(k);
    // With no file open the box shows the source remembered in the schema. This is for display:
    // InputFileName does not change and nothing is opened.
    if (k > 0 && !plik_) {
        edPlik_->setText(Q(Trim(dm_->SchematyImportu.FieldByName("ZRODLO").AsString())));
    }
    if (k > 0)
        mapping_.SetSchema(dm_->SchematText());
    else
        mapping_.ClearSchema();
    PokazSchemat();
    OcenZmianeSchematu();
    UpdateFormState();
}

// Checks the schema again if another key was selected or the same one was modified. Going from 0
// to 7 runs the check; selecting 7 again does not, unless zmieniony_ is set. Earlier results are
// cleared in every case, and no selection makes SchemaOk false when it replaces a schema.
void TqelImportForm::OcenZmianeSchematu()
{
    ClearResults();
    const std::int64_t k = cbSchematy_->currentIndex() >= 0 ? cbSchematy_->currentData().toLongLong() : 0;
    bool ocenione = false;
    if (k != zastosowany_) {
        zastosowany_ = k;
        SchemaOk = k > 0 && CheckSchema();
        OznaczKolumny();
        ocenione = true;
    } else if (zmieniony_) {
        SchemaOk = CheckSchema();
        OznaczKolumny();
        ocenione = true;
    }
    zmieniony_ = false;
    if (ocenione && SchemaOk) {
        StructureOK = CheckStructure();
        AfterChecks();
    }
}

void TqelImportForm::PokazSchemat()
{
    laduje_ = true;
    const bool jest = JestSchemat() && cbSchematy_->currentIndex() >= 0;
    edNazwa_->setText(jest ? Q(dm_->Nazwa()) : QString());
    chUsuwanie_->setChecked(jest && dm_->Opcja("USUWANIEPOODCZYCIE") == "T");
    // Text that is not a number gives 0 and other values are forced into the list's range, so "1"
    // stays 1, an absent option becomes 0 and "7" becomes 2.
    cbFormatDaty_->setCurrentIndex(jest ? std::clamp(std::atoi(dm_->Opcja("FORMATDATY").c_str()), 0, 2) : 0);
    polaczenia_->setRowCount(0);
    // A new schema begun while the list is empty has no drop-down index, so the edit state alone
    // is enough to show its links.
    if (jest || (dm_ && dm_->Edycja())) {
        const auto links = dm_->Polaczenia();
        polaczenia_->setRowCount(static_cast<int>(links.size()));
        for (int i = 0; i < static_cast<int>(links.size()); ++i) {
            polaczenia_->setItem(i, 0, new QTableWidgetItem(Q(links[i].first)));
            polaczenia_->setItem(i, 1, new QTableWidgetItem(Q(links[i].second)));
        }
        // Moving to the first row also fills the source box, through the currentCellChanged
        // handler.
        if (!links.empty())
            polaczenia_->setCurrentCell(0, 0);
    }
    laduje_ = false;
}

// Rebuilds the grid's column titles from the field definitions and the applied schema, so it must
// be called after either changes. Names are compared in upper case. A field CENA with the caption
// Netto that the schema reads is titled "CENA (Netto) *"; a caption equal to the name is not
// repeated.
void TqelImportForm::OznaczKolumny()
{
    if (!plik_)
        return;
    std::vector<std::string> zrodla;
    if (zastosowany_ > 0 && JestSchemat())
        for (const auto& [cel, zrodlo] : dm_->Polaczenia())
            if (!Trim(zrodlo).empty())
                zrodla.push_back(UpperCase(Trim(zrodlo)));
    // Each column under its name and the file's caption; the columns the
    // schema reads are marked "*".
    std::vector<TQelGridColumn> kolumny;
    for (const auto& def : plik_->FieldDefs()) {
        std::string tytul = def.Name;
        if (!def.DisplayLabel.empty() && def.DisplayLabel != def.Name)
            tytul += " (" + def.DisplayLabel + ")";
        if (std::find(zrodla.begin(), zrodla.end(), UpperCase(def.Name)) != zrodla.end())
            tytul += " *";
        kolumny.push_back({def.Name, tytul});
    }
    grid_->SetColumns(std::move(kolumny));
    // Keeps one long text column from pushing the others out of view.
    for (int c = 0; c < grid_->model()->columnCount(); ++c)
        if (grid_->columnWidth(c) > 450)
            grid_->setColumnWidth(c, 450);
}

// Assigns a source to the target field in the current row and brings the cell, the edit box and
// mapping_ in line with dm_. It does nothing while widgets are being filled, without a current row
// or schema, or when the trimmed text equals the present one, so leaving the box unchanged starts
// no edit.
void TqelImportForm::UstawZrodlo(const QString& source)
{
    const int row = polaczenia_->currentRow();
    if (laduje_ || row < 0 || !dm_ || !dm_->JestSchemat() || !polaczenia_->item(row, 1))
        return;
    if (polaczenia_->item(row, 1)->text() == source.trimmed())
        return;
    dm_->SetZrodlo(S(polaczenia_->item(row, 0)->text()), S(source));
    polaczenia_->item(row, 1)->setText(source.trimmed());
    edZrodlo_->setText(source.trimmed());
    mapping_.SetSchema(dm_->SchematText());
}

// Starts a new schema with the present target fields and the current file name, and stays in edit
// until it is saved or cancelled. Focus is set last, since a disabled box cannot take it and the
// state refresh may first have to enable it.
void TqelImportForm::Nowy()
{
    if (!dm_)
        return;
    dm_->SchematyImportuAppend(PolaDocelowe(), InputFileName);
    mapping_.SetSchema(dm_->SchematText());
    PokazSchemat();
    strony_->setCurrentWidget(stronaSchematu_);
    UpdateFormState();
    edNazwa_->setFocus();
}

// ---------------------------------------------------------------------------
// Typed access and the run

void TqelImportForm::PrzepiszWgSchematu(TQelClientDataSet& ds, const std::string& prefix, const std::string& pola,
                                        bool tylkoDlaPrefiksu) const
{
    mapping_.PrzepiszWgSchematu(ds, PolaDocelowe(), prefix, pola, tylkoDlaPrefiksu);
}

// Returns the mapping's verdict and passes each problem it collected to the remarks.
bool TqelImportForm::CheckRequiredFields(const std::string& list, bool convert)
{
    std::vector<std::string> uwagi;
    const bool ok = mapping_.CheckRequiredFields(list, convert, uwagi);
    for (const std::string& u : uwagi)
        DoUwag(u);
    return ok;
}

void TqelImportForm::PlusOdczytano() { run_.PlusOdczytano(); }
void TqelImportForm::PlusZapisano() { run_.PlusZapisano(); }

// Runs the record function over the open input, with the form supplying cancellation, remarks and
// counters. The callbacks are set anew for each run, so changed texts and steps take effect.
void TqelImportForm::Przebieg(const std::function<bool(TQelClientDataSet&)>& record)
{
    if (!plik_)
        throw Error("Brak danych w pliku");
    run_.SkokZapisano = SkokZapisano;
    run_.TekstZapisano = TekstZapisano;
    run_.Cancelled = [this] { return Cancel(); };
    run_.OnRemark = [this](const std::string& t) { DoUwag(t); };
    run_.OnOdczytano = [this](int) { PlusLicznik(); };
    run_.OnZapisano = [this](const std::string& t) {
        lblZapisano_->setText(Q(t));
        lblZapisano_->repaint();
        // The run occupies the GUI thread; handling events here lets the window repaint and a
        // click on cancel get through.
        QCoreApplication::processEvents();
    };
    try {
        run_.Run(*plik_, record);
    } catch (const SilentAbort&) {
        DoUwag("Przerwanie użytkownika - zapisy anulowano");
        // Rethrown after the remark, so that the caller does not go on as if the run had finished.
        throw;
    }
}

// Returns the system module or throws, so callers need no null test.
TdmSystem& TqelImportForm::SystemImportu()
{
    TdmSystem* system = dmSystem();
    if (!system)
        throw Error("Brak połączenia z bazą danych");
    return *system;
}

// Sets up an import that has a type but no kind. The target fields are stored first, since opening
// the schemas already starts checks that may read them. The qualified call to Install bypasses any
// override in a derived form.
void TqelImportForm::ZainstalujImport(const TQelClientDataSet* ds, const std::string& typ,
                                      const std::string& wykluczenie, const std::string& dodatkowo, bool sort)
{
    UtworzSchemat(ds, typ, "", wykluczenie, dodatkowo, false, sort, "");
    TqelImportForm::Install();
    OtworzSchematy(typ, "");
}

// Tests groups of fields against the schema or the file. If the file holds A but not B, the group
// {A, B} passes when any field suffices and fails when wszystkie is set. Every group is tested
// even after a failure, so the user gets all remarks at once. Without a schema, or with no records
// in the file, the answer is false and no remark is made.
bool TqelImportForm::SprawdzGrupy(const std::vector<GrupaPolImportu>& grupy, bool wSchemacie)
{
    if (wSchemacie ? !JestSchemat() : (!plik_ || plik_->IsEmpty()))
        return false;
    bool ok = true;
    for (const GrupaPolImportu& g : grupy) {
        const auto jest = [&](const std::string& pole) {
            return wSchemacie ? JestPoleZrodlowe(pole) : IsInputField(pole);
        };
        const bool spelniona = g.wszystkie ? std::all_of(g.pola.begin(), g.pola.end(), jest)
                                           : std::any_of(g.pola.begin(), g.pola.end(), jest);
        if (!spelniona) {
            DoUwag((wSchemacie ? "W schemacie " : "W pliku ") + g.uwaga);
            ok = false;
        }
    }
    return ok;
}

// Hands one register record to the shared routine; a missing connection throws before the work is
// started.
void TqelImportForm::RekordRejestru(const std::string& opis, const std::function<void()>& anuluj,
                                    const std::function<void()>& work)
{
    RekordRejestruImportu(SystemImportu(), opis, anuluj, work);
}

QCheckBox* TqelImportForm::DodajNadpisywanie()
{
    auto* ch = new QCheckBox(QStringLiteral("Nadpisywanie istniejących danych"), this);
    ch->setObjectName("Nadpisywanie");
    // Item 0 is the input grid that the constructor put at the top. The box belongs to the form as
    // its parent, so the caller must not delete it.
    if (auto* top = qobject_cast<QVBoxLayout*>(layout()))
        if (auto* g = qobject_cast<QGridLayout*>(top->itemAt(0)->layout()))
            g->addWidget(ch, 2, 3, 1, 2);
    return ch;
}

// Removes the input file after a committed run if the schema asks for it. The name is copied and
// the data set closed first, so the file is no longer in use by the form when it is deleted. The
// options are read into a separate mapping that has no tie to the data set being closed.
void TqelImportForm::ZapiszPrzebieg()
{
    if (!plik_ || InputFileName.empty())
        return;
    const std::string file = InputFileName;
    TQelImportMapping m;
    m.SetSchema(JestSchemat() ? dm_->SchematText() : std::string());
    if (JestSchemat() && m.UsuwaniePoOdczycie()) {
        ZamknijPlik();
        QelUsunPlikPoOdczycie(file, m);
    }
}

// The run's own counters and the saved-records label are cleared along with the base form's
// results, so no figures from an earlier input remain.
void TqelImportForm::ClearResults()
{
    TqelWorkForm::ClearResults();
    run_.ClearResults();
    lblZapisano_->clear();
}

void TqelImportForm::RefreshCounter()
{
    TqelWorkForm::RefreshCounter();
    lblZapisano_->setText(Q(run_.ZapisanoText()));
}

// Publishes the state names used by the SetActionStates strings in the constructor, then sets the
// widgets that are not tied to an action. A new condition for an action needs its SetFormState
// call here.
void TqelImportForm::ActionListQelTestForm()
{
    TqelWorkForm::ActionListQelTestForm();
    const bool edit = dm_ && dm_->Edycja();
    SetFormState("INPUTOPENED", plik_ != nullptr);
    SetFormState("STRUCTUREOK", StructureOK);
    SetFormState("SCHEMAOK", SchemaOk);
    SetFormState("INPUTOK", InputOk());
    SetFormState("EDIT", edit);
    SetFormState("JESTSCHEMAT", JestSchemat());
    SetFormState("PRAWADOSCHEMATU", PrawaDoSchematu);
    // Choosing a file or another schema is blocked during a run and while a schema is being
    // edited, as either would replace data in use.
    const bool wolny = !Working() && !edit;
    findChild<QPushButton*>("PlikWejsciowy")->setVisible(wolny);
    cbSchematy_->setEnabled(wolny);
    chNaglowki_->setEnabled(wolny);
    // The filter can be switched on only with an expression present, and the expression is locked
    // while the filter is on, so the text shown is the one in force.
    chFiltrowanie_->setEnabled(plik_ && !edWarunek_->text().trimmed().isEmpty() && !Working());
    edWarunek_->setEnabled(plik_ && !chFiltrowanie_->isChecked());
    const bool edycjaSchematu = plik_ && !Working() && JestSchemat() && PrawaDoSchematu;
    // The list type is written out because these pointers have different classes and a plain
    // braced list would have no common type to deduce.
    for (QWidget* w : std::initializer_list<QWidget*>{edNazwa_, chUsuwanie_, cbFormatDaty_, polaczenia_, edZrodlo_, cbKolumna_})
        w->setEnabled(edycjaSchematu);
}

} // namespace qel
