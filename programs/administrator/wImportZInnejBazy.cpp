#include "wImportZInnejBazy.h"

#include "QelErrors.h"
#include "QelImportZInnejBazy.h"
#include "QelPasswordHash.h"
#include "QelProgram.h"
#include "QelRights.h"
#include "QelText.h"
#include "dDataBase.h"

#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qel {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

std::vector<std::string> Linie(const QPlainTextEdit* memo)
{
    std::vector<std::string> lines;
    for (const QString& line : memo->toPlainText().split(QLatin1Char('\n')))
        lines.push_back(line.toStdString());
    return lines;
}

} // namespace

void SprawdzPrawoNarzedziSerwisowych()
{
    TQelProgram* program = TQelProgram::Current();
    TdmDataBase* db = dmDataBase();
    if (!program || !db || !db->Connected() ||
        !HasUserRight(*program, "ADMINISTRACYJNE", "SYSTEM", 0, false, false, "YES"))
        throw Error("Brak uprawnień");
}

std::function<std::string()>& TwrkImportZInnejBazy::WybierzBaze()
{
    static std::function<std::string()> wybor = [] {
        return QFileDialog::getOpenFileName(nullptr, QStringLiteral("Baza danych"), QString(),
                                            QStringLiteral("Baza Firebird (*.fdb);;Wszystkie pliki (*.*)"))
            .toStdString();
    };
    return wybor;
}

TwrkImportZInnejBazy::TwrkImportZInnejBazy(QWidget* parent) : TqelWorkForm(parent)
{
    setObjectName("wrkImportZInnejBazy");
    setWindowTitle(QStringLiteral("Import z innej bazy danych"));

    auto* pola = new QWidget(this);
    auto* form = new QFormLayout(pola);
    auto* wierszAdresu = new QHBoxLayout;
    adres_ = new QLineEdit(pola);
    adres_->setObjectName("AdresBazy");
    auto* wybierz = new QPushButton(QStringLiteral("..."), pola);
    wybierz->setObjectName("btAdresBazy");
    wybierz->setFixedWidth(30);
    wierszAdresu->addWidget(adres_, 1);
    wierszAdresu->addWidget(wybierz);
    form->addRow(QStringLiteral("Adres bazy"), wierszAdresu);
    uzytkownik_ = new QLineEdit(pola);
    uzytkownik_->setObjectName("User");
    form->addRow(QStringLiteral("Użytkownik"), uzytkownik_);
    haslo_ = new QLineEdit(pola);
    haslo_->setObjectName("Password");
    haslo_->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Hasło"), haslo_);
    sqlWynik_ = new QPlainTextEdit(pola);
    sqlWynik_->setObjectName("SqlWynik");
    sqlWynik_->setFixedHeight(90);
    form->addRow(QStringLiteral("SQL otwierający tabelę wynikową"), sqlWynik_);
    sqlQuery_ = new QPlainTextEdit(pola);
    sqlQuery_->setObjectName("SqlQuery");
    sqlQuery_->setFixedHeight(120);
    form->addRow(QStringLiteral("SQL pobierający dane z tabeli źródłowej w zewnętrznej bazie"), sqlQuery_);
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, pola);
    resize(900, 640);

    connect(wybierz, &QPushButton::clicked, this, [this] {
        const std::string plik = WybierzBaze()();
        if (!plik.empty())
            adres_->setText(Q(plik));
    });
    for (QLineEdit* e : {adres_, uzytkownik_, haslo_})
        connect(e, &QLineEdit::textChanged, this, [this] { UpdateFormState(); });
    for (QPlainTextEdit* e : {sqlWynik_, sqlQuery_})
        connect(e, &QPlainTextEdit::textChanged, this, [this] { UpdateFormState(); });
    actDBExecute->SetActionStates("[FORM]\nSADANE\n!WORKING");
}

void TwrkImportZInnejBazy::Install()
{
    const bool first = !Installed();
    SprawdzPrawoNarzedziSerwisowych();
    TqelWorkForm::Install();
    // The logged-in user's name; the password is typed, never taken from the login.
    if (first)
        if (TQelProgram* program = TQelProgram::Current())
            uzytkownik_->setText(Q(Trim(program->UserId())));
    UpdateFormState();
}

void TwrkImportZInnejBazy::ActionListQelTestForm()
{
    TqelWorkForm::ActionListQelTestForm();
    ImportZInnejBazyDane dane{adres_->text().toStdString(), uzytkownik_->text().toStdString(),
                              haslo_->text().toStdString(), Linie(sqlWynik_), Linie(sqlQuery_)};
    SetFormState("SADANE", ImportZInnejBazyKompletny(dane));
    WipeString(dane.Password);
}

void TwrkImportZInnejBazy::ExecuteDBWork()
{
    TdmDataBase* db = dmDataBase();
    if (!db)
        throw Error("Brak połączenia z bazą danych");
    ImportZInnejBazyDane dane{adres_->text().toStdString(), uzytkownik_->text().toStdString(),
                              haslo_->text().toStdString(), Linie(sqlWynik_), Linie(sqlQuery_)};
    ImportZInnejBazyOpcje opcje;
    opcje.Uwaga = [this](const std::string& s) { DoUwag(s); };
    opcje.Przerwac = [this] { return Cancel(); };
    opcje.Wiersz = [this] { PlusLicznik(); };
    try {
        ImportZInnejBazy(*db, dane, opcje);
    } catch (...) {
        WipeString(dane.Password);
        throw;
    }
    WipeString(dane.Password);
}

void ZarejestrujImportZInnejBazy()
{
    if (!FormFactoryRegistered("TwrkImportZInnejBazy"))
        RegisterFormFactory("TwrkImportZInnejBazy", [] { return new TwrkImportZInnejBazy(); });
}

} // namespace qel
