#include "TfrmAktualizator.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "QelErrors.h"
#include "QelSqlScript.h"
#include "QelUserInteraction.h"

namespace qel {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

QLineEdit* ReadOnlyEdit(QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

// Hourglass for the length of a block, also when it ends by an error.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

TfrmAktualizator::TfrmAktualizator(const std::string& iniPath, const std::string& scriptFolder, QWidget* parent,
                                   UpdaterPresenter::ConnectionFactory factory)
    : QWidget(parent), presenter_(std::move(factory)), scriptFolder_(scriptFolder) {
    setObjectName("frmAktualizator");
    setWindowTitle("Aktualizacja bazy danych");

    cbBazy_ = new QComboBox(this);
    edUzytkownik_ = new QLineEdit(this);
    edHaslo_ = new QLineEdit(this);
    edHaslo_->setEchoMode(QLineEdit::Password);
    edWersja_ = ReadOnlyEdit(this);
    edProgramy_ = ReadOnlyEdit(this);
    edZakres_ = ReadOnlyEdit(this);

    auto* login = new QFormLayout;
    login->addRow("Baza danych", cbBazy_);
    login->addRow("Użytkownik", edUzytkownik_);
    login->addRow("Hasło", edHaslo_);
    auto* versions = new QFormLayout;
    versions->addRow("Wersja bazy danych", edWersja_);
    versions->addRow("Wersja programów", edProgramy_);
    versions->addRow("Skrypty", edZakres_);
    auto* top = new QHBoxLayout;
    top->addLayout(login, 3);
    top->addSpacing(16);
    top->addLayout(versions, 2);

    gridSkrypty_ = new QTableWidget(0, 1, this);
    gridSkrypty_->setHorizontalHeaderLabels({"Skrypt"});
    gridSkrypty_->horizontalHeader()->setStretchLastSection(true);
    gridSkrypty_->verticalHeader()->setVisible(false);
    gridSkrypty_->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridSkrypty_->setSelectionMode(QAbstractItemView::SingleSelection);
    gridSkrypty_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    memoSql_ = new QPlainTextEdit(this);
    memoSql_->setReadOnly(true);
    memoSql_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memoSql_->setFont(QFont("Monospace"));
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(gridSkrypty_);
    splitter->addWidget(memoSql_);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 3);

    btnLogowanie_ = new QPushButton("Logowanie", this);
    btnWylogowanie_ = new QPushButton("Wylogowanie", this);
    btnPobierz_ = new QPushButton("Pobierz skrypty", this);
    btnWykonaj_ = new QPushButton("Wykonaj skrypty", this);
    btnKoniec_ = new QPushButton("Koniec", this);
    btnDoPliku_ = new QPushButton("Skrypty do pliku", this);
    btnDoPliku_->setVisible(false);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnLogowanie_, btnWylogowanie_, btnPobierz_, btnWykonaj_, btnDoPliku_}) buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(btnKoniec_);

    status_ = new QLabel(this);
    status_->setFrameShape(QFrame::StyledPanel);
    status_->setTextFormat(Qt::PlainText);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(splitter, 1);
    layout->addLayout(buttons);
    layout->addWidget(status_);
    resize(860, 560);

    presenter_.onStatus = [this](const std::string& line) {
        status_->setText(Q(line));
        QCoreApplication::processEvents();
    };
    presenter_.onRunStarted = [this] {
        UpdateButtons();
        QCoreApplication::processEvents();
    };

    connect(cbBazy_, &QComboBox::currentIndexChanged, this, [this](int index) { presenter_.selectedProfile = index; });
    connect(edUzytkownik_, &QLineEdit::textChanged, this,
            [this](const QString& text) { presenter_.userName = text.toStdString(); });
    connect(edHaslo_, &QLineEdit::textChanged, this,
            [this](const QString& text) { presenter_.password = text.toStdString(); });
    connect(gridSkrypty_, &QTableWidget::currentCellChanged, this, [this] { ShowSelectedSql(); });
    connect(btnLogowanie_, &QPushButton::clicked, this, [this] { Logowanie(); });
    connect(btnWylogowanie_, &QPushButton::clicked, this, [this] { Wylogowanie(); });
    connect(btnPobierz_, &QPushButton::clicked, this, [this] { ChooseScripts(); });
    connect(btnWykonaj_, &QPushButton::clicked, this, [this] { WykonajSkrypty(); });
    connect(btnKoniec_, &QPushButton::clicked, this, [this] { close(); });
    connect(btnDoPliku_, &QPushButton::clicked, this, [this] { ChoosePacketFile(); });

    presenter_.LoadIni(iniPath);
    for (const DatabaseProfile& profile : presenter_.Profiles()) cbBazy_->addItem(Q(profile.name));
    cbBazy_->setCurrentIndex(presenter_.selectedProfile);

    timer_ = new QTimer(this);
    timer_->setInterval(300);
    connect(timer_, &QTimer::timeout, this, [this] { UpdateButtons(); });
    timer_->start();
}

TfrmAktualizator::~TfrmAktualizator() = default;

template <class Action>
void TfrmAktualizator::Guarded(Action action) {
    try {
        action();
    } catch (const SilentAbort&) {
    } catch (const SqlScriptSyntaxError& e) {
        ErrorMessage(std::string(e.what()) + kMessageLineBreak + e.detail());
    } catch (const std::exception& e) {
        ErrorMessage(e.what());
    }
}

void TfrmAktualizator::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (presenter_.Started()) return;
    Guarded([this] { presenter_.FirstActivation(scriptFolder_); });
    ShowScripts();
    UpdateButtons();
}

void TfrmAktualizator::closeEvent(QCloseEvent* event) {
    if (presenter_.Running())
        event->ignore();
    else
        QWidget::closeEvent(event);
}

void TfrmAktualizator::ShowScripts() {
    const std::vector<UpdateScript> shown = presenter_.ShownScripts();
    gridSkrypty_->setUpdatesEnabled(false);
    gridSkrypty_->setRowCount(static_cast<int>(shown.size()));
    for (int row = 0; row < static_cast<int>(shown.size()); ++row)
        gridSkrypty_->setItem(row, 0, new QTableWidgetItem(Q(shown[static_cast<size_t>(row)].Skrypt)));
    gridSkrypty_->setUpdatesEnabled(true);
    if (!shown.empty())
        gridSkrypty_->setCurrentCell(0, 0);
    ShowSelectedSql();
    edZakres_->setText(Q(ScriptRangeText(shown)));
}

void TfrmAktualizator::ShowVersion() {
    if (presenter_.Connected()) {
        edWersja_->setText(Q(FormatVersion(presenter_.Version().wersja)));
        edProgramy_->setText(Q(FormatVersion(presenter_.Version().programy)));
    } else {
        edWersja_->clear();
        edProgramy_->clear();
    }
}

void TfrmAktualizator::ShowSelectedSql() {
    const std::vector<UpdateScript> shown = presenter_.ShownScripts();
    const int row = gridSkrypty_->currentRow();
    if (row >= 0 && row < static_cast<int>(shown.size()) &&
        gridSkrypty_->item(row, 0) && gridSkrypty_->item(row, 0)->text() == Q(shown[static_cast<size_t>(row)].Skrypt))
        memoSql_->setPlainText(Q(shown[static_cast<size_t>(row)].SQL));
    else
        memoSql_->clear();
}

void TfrmAktualizator::Logowanie() {
    Guarded([this] {
        try {
            presenter_.Login();
        } catch (...) {
            ShowVersion();
            ShowScripts();
            throw;
        }
        ShowVersion();
        ShowScripts();
    });
    UpdateButtons();
}

void TfrmAktualizator::Wylogowanie() {
    presenter_.Logout();
    ShowVersion();
    ShowScripts();
    UpdateButtons();
}

void TfrmAktualizator::WykonajSkrypty() {
    Guarded([this] {
        try {
            presenter_.RunScripts();
        } catch (...) {
            ShowVersion();
            ShowScripts();
            UpdateButtons();
            throw;
        }
        ShowVersion();
        ShowScripts();
        UpdateButtons();
    });
}

void TfrmAktualizator::PobierzSkrypty(const std::string& pickedFile) {
    Guarded([&] {
        WaitCursor wait;
        presenter_.LoadScriptsBesideFile(pickedFile);
    });
    ShowScripts();
}

void TfrmAktualizator::SkryptyDoPliku(const std::string& fileName) {
    Guarded([&] { SaveScriptPacket(fileName, presenter_.AllScripts()); });
}

void TfrmAktualizator::ChooseScripts() {
    const QString file = QFileDialog::getOpenFileName(this, "Pobierz skrypty", QString(), "Pliki SQL (*.sql)");
    if (!file.isEmpty()) PobierzSkrypty(file.toStdString());
}

void TfrmAktualizator::ChoosePacketFile() {
    const QString file = QFileDialog::getSaveFileName(this, "Skrypty do pliku", QString(), "Pliki xml (*.xml)");
    if (!file.isEmpty()) SkryptyDoPliku(file.toStdString());
}

void TfrmAktualizator::UpdateButtons() {
    if (!presenter_.Started()) return;
    const UpdaterButtons b = presenter_.Buttons();
    btnLogowanie_->setEnabled(b.logowanie);
    btnWylogowanie_->setEnabled(b.wylogowanie);
    btnPobierz_->setEnabled(b.pobierzSkrypty);
    btnWykonaj_->setEnabled(b.wykonajSkrypty);
    btnKoniec_->setEnabled(b.koniec);
    btnDoPliku_->setEnabled(b.pobierzSkrypty);
}

} // namespace qel
