#include "dlgKopiowanieBazy.h"
#include "QelErrors.h"
#include "QelProgram.h"
#include "QelUserInteraction.h"
#include "RegisterForms.h"
#include "dDataBase.h"
#include "QelKopiowanieBazy.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace qel {

namespace {

const QString kFiltr = QStringLiteral("Skrypty SQL (*.sql);;Pliki textowe (*.txt);;Wszystkie pliki (*.*)");

QString Q(const std::string& s) { return QString::fromStdString(s); }

} // namespace

std::function<std::string()>& TdlgKopiowanieBazy::WybierzSkrypt()
{
    static std::function<std::string()> wybor = [] {
        return QFileDialog::getOpenFileName(nullptr, QString(), QString(), kFiltr).toStdString();
    };
    return wybor;
}

std::function<std::string()>& TdlgKopiowanieBazy::WybierzPlikZapisu()
{
    static std::function<std::string()> wybor = [] {
        QFileDialog d(nullptr, QString(), QString(), kFiltr);
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setDefaultSuffix(QStringLiteral("sql"));
        // The overwrite question is the dialog's own.
        d.setOption(QFileDialog::DontConfirmOverwrite);
        return d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty() ? d.selectedFiles().front().toStdString()
                                                                           : std::string();
    };
    return wybor;
}

TdlgKopiowanieBazy::TdlgKopiowanieBazy(QWidget* parent) : TdlgDialogs(parent)
{
    setObjectName("dlgKopiowanieBazy");
    setWindowTitle(QStringLiteral("Kopiowanie bazy danych - konwersja do ISO8859_2"));
    resize(900, 600);
    zakladki_ = new QTabWidget(DataArea());
    zakladki_->setObjectName("pcZakladki");
    DataLayout()->addWidget(zakladki_, 1);

    auto* strSkrypt = new QWidget(zakladki_);
    auto* us = new QVBoxLayout(strSkrypt);
    auto* przyciski = new QHBoxLayout;
    auto* btPobierz = new QPushButton(QStringLiteral("Pobierz skrypt"), strSkrypt);
    btPobierz->setObjectName("btPobierz");
    btKonwertuj_ = new QPushButton(QStringLiteral("Konwertuj skrypt do ISO8859_2"), strSkrypt);
    btKonwertuj_->setObjectName("btKonwertuj");
    btZapisz_ = new QPushButton(QStringLiteral("Zapisz skrypt"), strSkrypt);
    btZapisz_->setObjectName("btZapiszSkrypt");
    przyciski->addWidget(btPobierz);
    przyciski->addWidget(btKonwertuj_);
    przyciski->addWidget(btZapisz_);
    przyciski->addStretch(1);
    us->addLayout(przyciski);
    skrypt_ = new QPlainTextEdit(strSkrypt);
    skrypt_->setObjectName("Skrypt");
    skrypt_->setLineWrapMode(QPlainTextEdit::NoWrap);
    us->addWidget(skrypt_, 1);
    zakladki_->addTab(strSkrypt, QStringLiteral("Skrypt bazy danych"));

    auto* strKopia = new QWidget(zakladki_);
    auto* uk = new QVBoxLayout(strKopia);
    auto* pola = new QFormLayout;
    baza_ = new QLineEdit(strKopia);
    baza_->setObjectName("edBazaDocelowa");
    pola->addRow(QStringLiteral("Baza docelowa"), baza_);
    uzytkownik_ = new QLineEdit(strKopia);
    uzytkownik_->setObjectName("edUzytkownik");
    pola->addRow(QStringLiteral("Użytkownik"), uzytkownik_);
    haslo_ = new QLineEdit(strKopia);
    haslo_->setObjectName("edHaslo");
    haslo_->setEchoMode(QLineEdit::Password);
    pola->addRow(QStringLiteral("Hasło"), haslo_);
    rodzaj_ = new QComboBox(strKopia);
    rodzaj_->setObjectName("cbBaza");
    rodzaj_->addItem(QStringLiteral("Podstawowa"));
    pola->addRow(QStringLiteral("Baza"), rodzaj_);
    uk->addLayout(pola);
    auto* przyciskiKopii = new QHBoxLayout;
    btKopiuj_ = new QPushButton(QStringLiteral("Kopiuj"), strKopia);
    btKopiuj_->setObjectName("btKopiuj");
    btPrzerwij_ = new QPushButton(QStringLiteral("Przerwij"), strKopia);
    btPrzerwij_->setObjectName("btPrzerwij");
    przyciskiKopii->addWidget(btKopiuj_);
    przyciskiKopii->addWidget(btPrzerwij_);
    przyciskiKopii->addStretch(1);
    uk->addLayout(przyciskiKopii);
    postep_ = new QLabel(strKopia);
    postep_->setObjectName("lblPostep");
    uk->addWidget(postep_);
    wykonanie_ = new QPlainTextEdit(strKopia);
    wykonanie_->setObjectName("Wykonanie");
    wykonanie_->setReadOnly(true);
    uk->addWidget(wykonanie_, 1);
    zakladki_->addTab(strKopia, QStringLiteral("Kopiowanie bazy"));

    btnOK->setText(QStringLiteral("Zamknij"));
    btnCancel->hide();
    auto uruchom = [this](void (TdlgKopiowanieBazy::*f)()) {
        return [this, f] {
            try {
                (this->*f)();
            } catch (const SilentAbort&) {
            } catch (const std::exception& e) {
                ErrorMessage(e.what());
            }
            Stany();
        };
    };
    connect(btPobierz, &QPushButton::clicked, this, uruchom(&TdlgKopiowanieBazy::Pobierz));
    connect(btKonwertuj_, &QPushButton::clicked, this, uruchom(&TdlgKopiowanieBazy::Konwertuj));
    connect(btZapisz_, &QPushButton::clicked, this, uruchom(&TdlgKopiowanieBazy::Zapisz));
    connect(btKopiuj_, &QPushButton::clicked, this, uruchom(&TdlgKopiowanieBazy::Kopiuj));
    connect(btPrzerwij_, &QPushButton::clicked, this, [this] {
        if (kopiowanie_ && !przerwanie_ && AskYesNo("Czy przerwać kopiowanie ?"))
            przerwanie_ = true;
        Stany();
    });
    connect(skrypt_, &QPlainTextEdit::textChanged, this, [this] { Stany(); });
    Stany();
}

void TdlgKopiowanieBazy::Install()
{
    TdlgDialogs::Install();
    zakladki_->setCurrentIndex(0);
    if (TdmDataBase* db = dmDataBase(); db && db->Connected()) {
        const BazaDocelowa b = DomyslnaBazaDocelowa(*db);
        baza_->setText(Q(b.Adres));
        uzytkownik_->setText(Q(b.Uzytkownik));
        if (db->DokumentyConnected())
            rodzaj_->addItem(QStringLiteral("Dokumenty"));
    }
}

void TdlgKopiowanieBazy::Stany()
{
    const bool jestSkrypt = !skrypt_->document()->isEmpty();
    btKonwertuj_->setEnabled(jestSkrypt && !kopiowanie_);
    btZapisz_->setEnabled(jestSkrypt && !kopiowanie_);
    btKopiuj_->setEnabled(!kopiowanie_);
    btPrzerwij_->setEnabled(kopiowanie_ && !przerwanie_);
    btnOK->setEnabled(!kopiowanie_);
}

void TdlgKopiowanieBazy::Pobierz()
{
    const std::string plik = WybierzSkrypt() ? WybierzSkrypt()() : std::string();
    if (plik.empty())
        return;
    std::ifstream in(std::filesystem::path(plik), std::ios::binary);
    if (!in)
        throw Error("Nie można otworzyć pliku " + plik);
    std::ostringstream tekst;
    tekst << in.rdbuf();
    skrypt_->setPlainText(Q(tekst.str()));
}

void TdlgKopiowanieBazy::Konwertuj()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    skrypt_->setPlainText(Q(KonwertujSkrypt(skrypt_->toPlainText().toStdString())));
    QApplication::restoreOverrideCursor();
    InfoMessage("Konwersja wykonana");
}

void TdlgKopiowanieBazy::Zapisz()
{
    const std::string plik = WybierzPlikZapisu() ? WybierzPlikZapisu()() : std::string();
    if (plik.empty())
        return;
    const std::filesystem::path p(plik);
    std::error_code ec;
    if (std::filesystem::exists(p, ec) && !AskYesNo("Plik już istnieje\n\rCzy nadpisać jego zawartość ?"))
        return;
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << skrypt_->toPlainText().toStdString();
    if (!out)
        throw Error("Nie można zapisać pliku " + plik);
}

void TdlgKopiowanieBazy::Kopiuj()
{
    if (!AskYesNo("Czy rozpocząć kopiowanie ?"))
        return;
    TdmDataBase* db = dmDataBase();
    if (!db || !db->Connected())
        throw Error("Brak połączenia z bazą danych");
    const bool dokumenty = rodzaj_->currentText() == QStringLiteral("Dokumenty");
    kopiowanie_ = true;
    przerwanie_ = false;
    wykonanie_->clear();
    Stany();
    auto koniec = [this] {
        kopiowanie_ = false;
        przerwanie_ = false;
        Stany();
    };
    try {
        KopiowanieBazyOpcje opcje;
        opcje.Dokumenty = dokumenty;
        opcje.Dziennik = [this](const std::string& s) { wykonanie_->appendPlainText(Q(s)); };
        opcje.Postep = [this](const std::string& s) {
            postep_->setText(Q(s));
            QApplication::processEvents();
        };
        opcje.Przerwac = [this] {
            QApplication::processEvents();
            return przerwanie_;
        };
        KopiujBazeDo(*db, dokumenty,
                     {baza_->text().toStdString(), uzytkownik_->text().toStdString(), haslo_->text().toStdString()},
                     opcje);
    } catch (...) {
        koniec();
        throw;
    }
    koniec();
    InfoMessage("KOPIOWANIE ZAKOŃCZONE");
}

void ZarejestrujKopiowanieBazy()
{
    if (!DialogFactoryRegistered("TdlgKopiowanieBazy"))
        RegisterDialogFactory("TdlgKopiowanieBazy", [] { return new TdlgKopiowanieBazy(); });
}

} // namespace qel
