#include "gDaneDoImportu.h"

#include "QelDBGrid.h"
#include "QelDbfDataSet.h"
#include "QelErrors.h"
#include "QelFilterExpression.h"
#include "QelPrzegladanieBazy.h"
#include "QelUserInteraction.h"
#include "wImportZInnejBazy.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qel {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// A list with its caption above it, as the driver finds it.
QWidget* ZPodpisem(const QString& podpis, QWidget* lista, QWidget* parent)
{
    auto* w = new QWidget(parent);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(podpis, w);
    label->setBuddy(lista);
    l->addWidget(label);
    l->addWidget(lista, 1);
    return w;
}

} // namespace

std::string& TdlgDaneDoImportu::FolderPoczatkowy()
{
    static std::string folder;
    return folder;
}

TdlgDaneDoImportu::TdlgDaneDoImportu(QWidget* parent)
    : TdlgDialogs(parent), dbf_(std::make_unique<TQelDbfDataSet>()), baza_(std::make_unique<TdmPrzegladanieBazy>())
{
    setObjectName("dlgDaneDoImportu");
    setWindowTitle(QStringLiteral("Przeglądanie danych do importu"));
    resize(1100, 680);
    zakladki_ = new QTabWidget(DataArea());
    zakladki_->setObjectName("pcZakladki");
    DataLayout()->addWidget(zakladki_, 1);

    // dBase files.
    auto* strDbf = new QWidget(zakladki_);
    auto* ud = new QHBoxLayout(strDbf);
    auto* lewa = new QVBoxLayout;
    dyski_ = new QComboBox(strDbf);
    dyski_->setObjectName("cbDyski");
    for (const QFileInfo& d : QDir::drives())
        dyski_->addItem(d.absolutePath());
    auto* wierszDysku = new QFormLayout;
    wierszDysku->addRow(QStringLiteral("Dysk"), dyski_);
    lewa->addLayout(wierszDysku);
    foldery_ = new QListWidget(strDbf);
    foldery_->setObjectName("lbFoldery");
    lewa->addWidget(ZPodpisem(QStringLiteral("Foldery"), foldery_, strDbf), 1);
    pliki_ = new QListWidget(strDbf);
    pliki_->setObjectName("lbPliki");
    lewa->addWidget(ZPodpisem(QStringLiteral("Pliki *.dbf"), pliki_, strDbf), 1);
    ud->addLayout(lewa, 1);
    auto* prawa = new QVBoxLayout;
    auto* wierszFiltru = new QHBoxLayout;
    filtrowanie_ = new QCheckBox(QStringLiteral("Filtrowanie"), strDbf);
    filtrowanie_->setObjectName("chkFiltrowanie");
    filtr_ = new QLineEdit(strDbf);
    filtr_->setObjectName("edFiltr");
    filtr_->setPlaceholderText(QStringLiteral("pole1 = 'abc' and (pole2 like 'x%' or pole3 > 5) ..."));
    filtr_->setToolTip(filtr_->placeholderText());
    wierszFiltru->addWidget(filtrowanie_);
    wierszFiltru->addWidget(filtr_, 1);
    prawa->addLayout(wierszFiltru);
    gridDbf_ = new TQelDBGrid(strDbf);
    gridDbf_->setObjectName("gridDbf");
    gridDbf_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridDbf_->SetDataSet(dbf_.get());
    prawa->addWidget(gridDbf_, 1);
    ud->addLayout(prawa, 3);
    zakladki_->addTab(strDbf, QStringLiteral("Pliki dbf"));

    // Another Firebird database.
    auto* strFrb = new QWidget(zakladki_);
    auto* uf = new QHBoxLayout(strFrb);
    auto* lewaF = new QVBoxLayout;
    auto* pola = new QFormLayout;
    adres_ = new QLineEdit(strFrb);
    adres_->setObjectName("edAdresBazy");
    pola->addRow(QStringLiteral("Adres bazy"), adres_);
    uzytkownik_ = new QLineEdit(QStringLiteral("sysdba"), strFrb);
    uzytkownik_->setObjectName("edUzytkownik");
    pola->addRow(QStringLiteral("Użytkownik"), uzytkownik_);
    haslo_ = new QLineEdit(strFrb);
    haslo_->setObjectName("edHaslo");
    haslo_->setEchoMode(QLineEdit::Password);
    pola->addRow(QStringLiteral("Hasło"), haslo_);
    lewaF->addLayout(pola);
    auto* przyciski = new QHBoxLayout;
    btOtworz_ = new QPushButton(QStringLiteral("Otwórz"), strFrb);
    btOtworz_->setObjectName("btOtworz");
    btZamknij_ = new QPushButton(QStringLiteral("Zamknij"), strFrb);
    btZamknij_->setObjectName("btZamknijBaze");
    przyciski->addWidget(btOtworz_);
    przyciski->addWidget(btZamknij_);
    lewaF->addLayout(przyciski);
    tabele_ = new QListWidget(strFrb);
    tabele_->setObjectName("lbTabele");
    lewaF->addWidget(ZPodpisem(QStringLiteral("Tabele"), tabele_, strFrb), 1);
    uf->addLayout(lewaF, 1);
    auto* prawaF = new QVBoxLayout;
    sql_ = new QPlainTextEdit(strFrb);
    sql_->setObjectName("memSQL");
    sql_->setFixedHeight(90);
    prawaF->addWidget(ZPodpisem(QStringLiteral("SQL"), sql_, strFrb));
    btWykonaj_ = new QPushButton(QStringLiteral("Wykonaj SQL"), strFrb);
    btWykonaj_->setObjectName("btWykonajSQL");
    auto* wierszWykonaj = new QHBoxLayout;
    wierszWykonaj->addWidget(btWykonaj_);
    wierszWykonaj->addStretch(1);
    prawaF->addLayout(wierszWykonaj);
    gridWynik_ = new TQelDBGrid(strFrb);
    gridWynik_->setObjectName("gridWynik");
    gridWynik_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridWynik_->SetDataSet(&baza_->Wynik());
    prawaF->addWidget(gridWynik_, 1);
    auto* wierszMemo = new QFormLayout;
    polaMemo_ = new QComboBox(strFrb);
    polaMemo_->setObjectName("cbPolaMemo");
    wierszMemo->addRow(QStringLiteral("Pola memo tabeli"), polaMemo_);
    prawaF->addLayout(wierszMemo);
    memo_ = new QPlainTextEdit(strFrb);
    memo_->setObjectName("memPole");
    memo_->setReadOnly(true);
    memo_->setFixedHeight(100);
    prawaF->addWidget(memo_);
    uf->addLayout(prawaF, 3);
    zakladki_->addTab(strFrb, QStringLiteral("Firebird"));

    btnOK->setText(QStringLiteral("Zamknij okno"));
    btnCancel->hide();

    auto uruchom = [this](auto f) {
        return [this, f] {
            try {
                f();
            } catch (const SilentAbort&) {
            } catch (const std::exception& e) {
                ErrorMessage(e.what());
            }
            Stany();
        };
    };
    connect(dyski_, &QComboBox::activated, this,
            uruchom([this] { PokazFolder(dyski_->currentText().toStdString()); }));
    connect(foldery_, &QListWidget::itemDoubleClicked, this, [this, uruchom](QListWidgetItem* item) {
        const std::string nazwa = item->text().toStdString();
        uruchom([this, nazwa] {
            PokazFolder(QDir::cleanPath(Q(folder_) + "/" + Q(nazwa)).toStdString());
        })();
    });
    connect(pliki_, &QListWidget::itemDoubleClicked, this, [this, uruchom](QListWidgetItem* item) {
        const std::string plik = QDir(Q(folder_)).filePath(item->text()).toStdString();
        uruchom([this, plik] { OtworzPlik(plik); })();
    });
    connect(filtrowanie_, &QCheckBox::clicked, this, uruchom([this] { Filtruj(); }));
    connect(btOtworz_, &QPushButton::clicked, this, uruchom([this] { Otworz(); }));
    connect(btZamknij_, &QPushButton::clicked, this, uruchom([this] { Zamknij(); }));
    connect(tabele_, &QListWidget::itemClicked, this, uruchom([this] { WybierzTabele(); }));
    connect(btWykonaj_, &QPushButton::clicked, this, uruchom([this] { WykonajSql(); }));
    connect(polaMemo_, &QComboBox::currentIndexChanged, this, [this] { PokazMemo(); });
    for (QLineEdit* e : {uzytkownik_, haslo_})
        connect(e, &QLineEdit::textChanged, this, [this] { Stany(); });
    obserwator_ = baza_->Wynik().AddDataObserver([this] { PokazMemo(); });
    Stany();
}

TdlgDaneDoImportu::~TdlgDaneDoImportu()
{
    baza_->Wynik().RemoveDataObserver(obserwator_);
    gridWynik_->SetDataSet(nullptr);
    gridDbf_->SetDataSet(nullptr);
}

void TdlgDaneDoImportu::Install()
{
    SprawdzPrawoNarzedziSerwisowych();
    const bool first = !Installed();
    TdlgDialogs::Install();
    if (first)
        PokazFolder(FolderPoczatkowy().empty() ? QDir::currentPath().toStdString() : FolderPoczatkowy());
}

void TdlgDaneDoImportu::PokazFolder(const std::string& folder)
{
    QDir dir(Q(folder));
    if (!dir.exists())
        throw Error("Brak folderu " + folder);
    folder_ = dir.absolutePath().toStdString();
    foldery_->clear();
    if (!dir.isRoot())
        foldery_->addItem(QStringLiteral(".."));
    foldery_->addItems(dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name));
    pliki_->clear();
    pliki_->addItems(dir.entryList({QStringLiteral("*.dbf"), QStringLiteral("*.DBF")}, QDir::Files, QDir::Name));
}

void TdlgDaneDoImportu::OtworzPlik(const std::string& plik)
{
    gridDbf_->CloseFilter();
    filtrowanie_->setChecked(false);
    dbf_->QelOpenDBF(plik);
}

void TdlgDaneDoImportu::Filtruj()
{
    if (!dbf_->Active()) {
        filtrowanie_->setChecked(false);
        return;
    }
    if (!filtrowanie_->isChecked()) {
        QelClearFilterExpression(*dbf_);
        return;
    }
    try {
        QelSetFilterExpression(*dbf_, filtr_->text().toStdString());
    } catch (...) {
        filtrowanie_->setChecked(false);
        throw;
    }
}

void TdlgDaneDoImportu::Otworz()
{
    polaMemo_->clear();
    baza_->Otworz(adres_->text().toStdString(), uzytkownik_->text().toStdString(), haslo_->text().toStdString());
    tabele_->clear();
    for (const std::string& t : baza_->Tabele())
        tabele_->addItem(Q(t));
    sql_->clear();
}

void TdlgDaneDoImportu::Zamknij()
{
    polaMemo_->clear();
    gridWynik_->CloseFilter();
    baza_->Zamknij();
    tabele_->clear();
    sql_->clear();
}

void TdlgDaneDoImportu::WybierzTabele()
{
    if (!baza_->Polaczona() || !tabele_->currentItem())
        return;
    QStringList linie;
    for (const std::string& l : TdmPrzegladanieBazy::SqlTabeli(tabele_->currentItem()->text().toStdString()))
        linie << Q(l);
    sql_->setPlainText(linie.join(QLatin1Char('\n')));
    WykonajSql();
}

void TdlgDaneDoImportu::WykonajSql()
{
    std::vector<std::string> linie;
    for (const QString& l : sql_->toPlainText().split(QLatin1Char('\n')))
        linie.push_back(l.toStdString());
    polaMemo_->clear();
    gridWynik_->CloseFilter();
    baza_->Wykonaj(linie);
    PoOtwarciuWyniku();
}

void TdlgDaneDoImportu::PoOtwarciuWyniku()
{
    polaMemo_->clear();
    for (const std::string& p : baza_->PolaMemo())
        polaMemo_->addItem(Q(p));
    PokazMemo();
}

void TdlgDaneDoImportu::PokazMemo()
{
    TQelClientDataSet& w = baza_->Wynik();
    const std::string pole = polaMemo_->currentText().toStdString();
    DataSetField* f = w.Active() && !pole.empty() && !w.IsEmpty() ? w.FindField(pole) : nullptr;
    memo_->setPlainText(f ? Q(f->AsString()) : QString());
}

void TdlgDaneDoImportu::Stany()
{
    const bool polaczona = baza_->Polaczona();
    btOtworz_->setEnabled(!polaczona && !uzytkownik_->text().isEmpty() && !haslo_->text().isEmpty());
    btZamknij_->setEnabled(polaczona);
    btWykonaj_->setEnabled(polaczona);
    adres_->setReadOnly(polaczona);
}

void ZarejestrujDaneDoImportu()
{
    if (!DialogFactoryRegistered("TdlgDaneDoImportu"))
        RegisterDialogFactory("TdlgDaneDoImportu", [] { return new TdlgDaneDoImportu(); });
}

} // namespace qel
